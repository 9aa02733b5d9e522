/*
 * Appends and overwrites little-endian fields. A float is stored as its raw IEEE bits, and a patch
 * rewrites bytes already present.
 */
#include "plot/vlkBinaryWriter.h"

#include <bit>

namespace quelvor {

void TvlkLittleEndianBuffer::F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

// at() throws std::out_of_range when the patched bytes lie beyond the buffer's end.
void TvlkLittleEndianBuffer::PatchU16(std::size_t offset, std::uint16_t value) {
  bytes_.at(offset) = static_cast<std::uint8_t>(value);
  bytes_.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void TvlkLittleEndianBuffer::PatchU32(std::size_t offset, std::uint32_t value) {
  PatchU16(offset, static_cast<std::uint16_t>(value));
  PatchU16(offset + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace quelvor
