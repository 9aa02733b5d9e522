#pragma once
// Windows bitmap (BMP) and PC Paintbrush (PCX) files of a raster image,
// written from the published layouts of the two formats. Indexed images keep
// their depth (1, 4 or 8 bits, palette padded to the full 2^bits colours);
// RGB images are written with 24 bits.

#include <cstdint>
#include <vector>

#include "plot/vlkRasterImage.h"

namespace quelvor {

// Uncompressed, bottom-up rows padded to 4 bytes; the resolution is stored in
// pixels per metre.
std::vector<std::uint8_t> EncodeBmp(const TvlkRasterImage& image, int dotsPerInch = 96);

// Version 5, run-length encoded: 1 bit in one plane, 4 bits as four 1-bit
// planes with the palette in the header, 8 bits in one plane with the
// 256-colour palette after the pixels, 24 bits as three 8-bit planes.
std::vector<std::uint8_t> EncodePcx(const TvlkRasterImage& image, int dotsPerInch = 96);

}  // namespace quelvor
