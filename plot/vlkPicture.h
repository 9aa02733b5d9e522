#pragma once
// A picture held as plain pixels, so the plot core can keep a watermark and
// stretch it onto any canvas without a toolkit's image class.

#include <vector>

#include "core/CvlkSafeIniFile.h"

namespace quelvor {

struct TvlkPicture {
  int Width = 0;
  int Height = 0;
  // Row by row from the top-left, colour values as everywhere in the plot.
  std::vector<ColorValue> Pixels;

  bool IsEmpty() const { return Width <= 0 || Height <= 0 || Pixels.size() < static_cast<size_t>(Width) * Height; }
  ColorValue At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

}  // namespace quelvor
