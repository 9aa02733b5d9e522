#pragma once
// GIF, PNG and JPEG files of a raster image, through giflib, libpng and
// libjpeg. Each encoder returns the whole file, so the caller can replace the
// target in one step; a library failure throws EvlkFileError.

#include <cstdint>
#include <vector>

#include "plot/vlkRasterImage.h"

namespace quelvor {

// GIF holds palette images only: an RGB image throws std::invalid_argument.
std::vector<std::uint8_t> EncodeGif(const TvlkRasterImage& image);

struct TPngOptions {
  int CompressionLevel = 7;  // 0..9, clamped
  bool Interlaced = false;   // Adam7
  int DotsPerInch = 96;
};

// Palette images keep their depth, RGB images are 8 bits per channel.
std::vector<std::uint8_t> EncodePng(const TvlkRasterImage& image, const TPngOptions& options);

struct TJpegOptions {
  int Quality = 90;  // 1..100, clamped
  bool Progressive = false;
  bool Grayscale = false;  // one channel of luminance instead of three colours
  int DotsPerInch = 96;
};

// Palette images are written as the colours their indices stand for.
std::vector<std::uint8_t> EncodeJpeg(const TvlkRasterImage& image, const TJpegOptions& options);

}  // namespace quelvor
