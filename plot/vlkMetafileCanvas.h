#pragma once
// A canvas that records a drawing pass and writes it as a metafile: the
// placeable Windows metafile (WMF) or the enhanced metafile (EMF), from the
// published record layouts. Text is measured on another canvas (the screen's),
// since a metafile has no device of its own; so the picture keeps the screen
// layout. Coordinates are logical units of one pixel each.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "plot/vlkRecordingCanvas.h"

namespace quelvor {

enum class TMetafileKind { Wmf, Emf };

// A colour value as the 0x00BBGGRR colour the file stores; system colours
// need the caller's desktop.
using TMetafileColorResolver = std::function<std::uint32_t(ColorValue)>;

// Plain colours as they are; the window colour white, other system colours black.
std::uint32_t ResolvePlainColor(ColorValue color);

class TvlkMetafileCanvas : public TvlkRecordingCanvas {
 public:
  // A picture of width x height pixels. measure stays the caller's and must
  // outlive this canvas; its font is restored after each measurement.
  TvlkMetafileCanvas(int width, int height, TvlkCanvas& measure,
                     TMetafileColorResolver resolveColor = ResolvePlainColor);

  TTextExtent TextExtent(std::string_view text) const override;
  // Pictures become pixels of the metafile.
  void StretchDraw(const TRect& rect, const TvlkPicture& picture) override {
    TvlkCanvas::StretchDraw(rect, picture);
  }

  // The whole file. A WMF stores 16-bit coordinates: points beyond them are
  // clamped.
  std::vector<std::uint8_t> FileBytes(TMetafileKind kind) const;

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
  TvlkCanvas& measure_;
  TMetafileColorResolver resolveColor_;
};

}  // namespace quelvor
