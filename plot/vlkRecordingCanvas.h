#pragma once
// A canvas that draws nothing and records every drawing call with the pen,
// brush and font of that moment, so tests can check what a drawing pass
// drew. Text is measured with fixed metrics: each character of a font of size
// s is 7 s / 10 pixels wide and a line 16 s / 10 pixels high (truncated).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/vlkPlotCanvas.h"

namespace quelvor {

struct TCanvasOp {
  enum class Kind { Line, Rectangle, Ellipse, Polygon, FillRect, Pixel, FocusRect, Text, Picture };
  Kind kind = Kind::Line;
  // Line: from and to; Rectangle, Ellipse, FillRect, FocusRect, Picture: top-left and
  // bottom-right; Polygon: its corners; Pixel and Text: the point.
  std::vector<TPoint> points;
  std::string text;
  double angleDegrees = 0;
  ColorValue color = 0;  // of a pixel
  Pen pen;
  TPenMode penMode = TPenMode::Copy;
  Brush brush;
  Font font;
};

class TvlkRecordingCanvas : public TvlkCanvas {
 public:
  // A device resolution of 4 pixels per millimetre unless told otherwise.
  explicit TvlkRecordingCanvas(std::optional<TPixelsPerMM> pixelsPerMM = TPixelsPerMM{4, 4});

  void Rectangle(const TRect& rect) override;
  void Ellipse(const TRect& rect) override;
  void Polygon(std::span<const TPoint> points) override;
  void FillRect(const TRect& rect) override;
  void SetPixel(TPoint point, ColorValue color) override;
  void DrawFocusRect(const TRect& rect) override;
  void StretchDraw(const TRect& rect, const TvlkPicture& picture) override;
  void DrawText(TPoint topLeft, std::string_view text, double angleDegrees) override;
  TTextExtent TextExtent(std::string_view text) const override;
  std::optional<TPixelsPerMM> DevicePixelsPerMM() const override { return pixelsPerMM_; }

  const std::vector<TCanvasOp>& Ops() const { return ops_; }
  // The recorded operations of one kind, in drawing order.
  std::vector<TCanvasOp> OpsOf(TCanvasOp::Kind kind) const;
  void Clear() { ops_.clear(); }

 protected:
  void DrawLine(TPoint from, TPoint to) override;

 private:
  TCanvasOp MakeOp(TCanvasOp::Kind kind, std::vector<TPoint> points) const;
  void Record(TCanvasOp::Kind kind, const TRect& rect);

  std::optional<TPixelsPerMM> pixelsPerMM_;
  std::vector<TCanvasOp> ops_;
};

}  // namespace quelvor
