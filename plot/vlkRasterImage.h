#pragma once
// A plot image in memory as the file writers want it: indexed pixels with a
// palette at 1, 4 or 8 bits per pixel, or RGB at 24 bits. Every pixel takes a
// byte (an index) or three (red, green, blue) here; the writers pack them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quelvor {

struct TRgb {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  friend bool operator==(const TRgb&, const TRgb&) = default;
};

class TvlkRasterImage {
 public:
  // bitsPerPixel 1, 4 or 8 (indexed: the palette holds at most 2^bits
  // colours, every pixel starts at index 0) or 24 (every pixel starts black).
  // Throws std::invalid_argument for another depth, a size below 1 pixel, a
  // size above kMaxSide or a palette that does not fit the depth.
  TvlkRasterImage(int width, int height, int bitsPerPixel, std::vector<TRgb> palette = {});

  // The largest side; every format written here can hold it.
  static constexpr int kMaxSide = 65535;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  bool IsIndexed() const { return bitsPerPixel_ != 24; }
  const std::vector<TRgb>& Palette() const { return palette_; }

  // Indexed images only; an index beyond the palette throws std::out_of_range.
  std::uint8_t Index(int x, int y) const;
  void SetIndex(int x, int y, std::uint8_t index);
  // The colour of a pixel (through the palette for indexed images); setting
  // one is for RGB images only.
  TRgb Pixel(int x, int y) const;
  void SetPixel(int x, int y, TRgb color);

  // One row: Width() indices, or Width() RGB triples.
  std::span<const std::uint8_t> Row(int y) const;
  std::span<std::uint8_t> Row(int y);

 private:
  std::size_t Offset(int x, int y) const;
  int BytesPerPixel() const { return IsIndexed() ? 1 : 3; }

  int width_;
  int height_;
  int bitsPerPixel_;
  std::vector<TRgb> palette_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace quelvor
