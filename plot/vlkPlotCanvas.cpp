/*
 * Gives every canvas a fallback picture transfer: the stretch reaches the device through SetPixel
 * alone, so a device needs no image call to show a watermark.
 */
#include "plot/vlkPlotCanvas.h"

#include <algorithm>

namespace quelvor {

void TvlkCanvas::StretchDraw(const TRect& rect, const TvlkPicture& picture) {
  const int width = rect.Right - rect.Left;
  const int height = rect.Bottom - rect.Top;
  if (picture.IsEmpty() || width <= 0 || height <= 0) return;
  // Nearest source pixel for each target pixel.
  for (int y = 0; y < height; ++y) {
    // The source row is y scaled by picture height over target height, in 64 bits and clamped to
    // the last row; e.g. a 50-row picture on 200 target rows maps y 7 to row 1.
    const int sy = std::min(static_cast<int>(static_cast<long long>(y) * picture.Height / height), picture.Height - 1);
    for (int x = 0; x < width; ++x) {
      const int sx = std::min(static_cast<int>(static_cast<long long>(x) * picture.Width / width), picture.Width - 1);
      SetPixel({rect.Left + x, rect.Top + y}, picture.At(sx, sy));
    }
  }
}

}  // namespace quelvor
