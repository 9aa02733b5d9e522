#pragma once
// Little-endian fields appended to a byte buffer, for the binary image and
// metafile formats, which all store their numbers least significant byte first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quelvor {

class TvlkLittleEndianBuffer {
 public:
  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
  }
  // Signed values in two's complement.
  void I16(int value) { U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
  void I32(int value) { U32(static_cast<std::uint32_t>(value)); }
  void F32(float value);
  void Bytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  // Zeros up to the next multiple of alignment.
  void Pad(std::size_t alignment) {
    while (bytes_.size() % alignment != 0) U8(0);
  }

  // Overwrites a field written before, at a byte offset.
  void PatchU16(std::size_t offset, std::uint16_t value);
  void PatchU32(std::size_t offset, std::uint32_t value);

  std::size_t Size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& Data() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace quelvor
