/*
 * Holds a raster image as one byte per pixel (a palette index) or three (red, green, blue), stored
 * row after row with no padding. The constructor checks depth, size and palette, then fills every
 * pixel with zero. Every accessor goes through Offset, which bounds-checks the coordinates and
 * turns them into a byte position, so a pixel outside the image throws std::out_of_range before
 * any access. Index calls are for indexed images and colour writes are for RGB images; the wrong
 * kind throws std::logic_error.
 */
#include "plot/vlkRasterImage.h"

#include <stdexcept>
#include <string>

namespace quelvor {

namespace {

bool IsSupportedDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

}  // namespace

TvlkRasterImage::TvlkRasterImage(int width, int height, int bitsPerPixel, std::vector<TRgb> palette)
    : width_(width), height_(height), bitsPerPixel_(bitsPerPixel), palette_(std::move(palette)) {
  if (!IsSupportedDepth(bitsPerPixel))
    throw std::invalid_argument("Unsupported image depth of " + std::to_string(bitsPerPixel) + " bits");
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    throw std::invalid_argument("Image size " + std::to_string(width) + " x " + std::to_string(height) +
                                " out of range");
  // Example: at 4 bits a palette needs 1 to 16 colours, so 17 colours throws. The check needs at
  // least one colour because pixels start at index 0.
  if (IsIndexed() && (palette_.empty() || palette_.size() > (std::size_t{1} << bitsPerPixel)))
    throw std::invalid_argument("An indexed image of " + std::to_string(bitsPerPixel) + " bits needs 1 to " +
                                std::to_string(1 << bitsPerPixel) + " palette colours");
  if (!IsIndexed() && !palette_.empty()) throw std::invalid_argument("An RGB image has no palette");
  // The size is computed in size_t because 65535 × 65535 × 3 bytes overflows int.
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel(), 0);
}

std::size_t TvlkRasterImage::Offset(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("Pixel outside the image");
  // Example: an RGB image of width 10, pixel (2, 1), starts at byte (1 × 10 + 2) × 3 = 36.
  return (static_cast<std::size_t>(y) * width_ + x) * BytesPerPixel();
}

std::uint8_t TvlkRasterImage::Index(int x, int y) const {
  if (!IsIndexed()) throw std::logic_error("An RGB image has no pixel indices");
  return pixels_[Offset(x, y)];
}

void TvlkRasterImage::SetIndex(int x, int y, std::uint8_t index) {
  if (!IsIndexed()) throw std::logic_error("An RGB image has no pixel indices");
  // Every stored index stays below the palette size, so Pixel can look it up in the palette
  // without a check.
  if (index >= palette_.size()) throw std::out_of_range("Pixel index beyond the palette");
  pixels_[Offset(x, y)] = index;
}

TRgb TvlkRasterImage::Pixel(int x, int y) const {
  const std::size_t at = Offset(x, y);
  if (IsIndexed()) return palette_[pixels_[at]];
  return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
}

void TvlkRasterImage::SetPixel(int x, int y, TRgb color) {
  if (IsIndexed()) throw std::logic_error("An indexed image takes palette indices");
  const std::size_t at = Offset(x, y);
  pixels_[at] = color.R;
  pixels_[at + 1] = color.G;
  pixels_[at + 2] = color.B;
}

std::span<const std::uint8_t> TvlkRasterImage::Row(int y) const {
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * BytesPerPixel();
  // Offset(0, y) bounds-checks the row. The span is Width() bytes for an indexed image and 3 ×
  // Width() bytes for an RGB image.
  return {pixels_.data() + Offset(0, y), rowBytes};
}

std::span<std::uint8_t> TvlkRasterImage::Row(int y) {
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * BytesPerPixel();
  return {pixels_.data() + Offset(0, y), rowBytes};
}

}  // namespace quelvor
