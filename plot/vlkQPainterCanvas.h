#pragma once
// The plot canvas on a QPainter: screen widgets, images, PDF and printers.
// The painter belongs to the caller and stays active while the canvas draws;
// the canvas sets its pen, brush and font on the painter for each call, so
// drawing outside it on the same painter does not disturb it.

#include <QFont>
#include <QPainter>

#include "plot/vlkPlotCanvas.h"

namespace quelvor {

class TvlkQPainterCanvas : public TvlkCanvas {
 public:
  explicit TvlkQPainterCanvas(QPainter& painter);

  void Rectangle(const TRect& rect) override;
  void Ellipse(const TRect& rect) override;
  void Polygon(std::span<const TPoint> points) override;
  void FillRect(const TRect& rect) override;
  void SetPixel(TPoint point, ColorValue color) override;
  void DrawFocusRect(const TRect& rect) override;
  void StretchDraw(const TRect& rect, const TvlkPicture& picture) override;
  void DrawText(TPoint topLeft, std::string_view text, double angleDegrees) override;
  TTextExtent TextExtent(std::string_view text) const override;
  std::optional<TPixelsPerMM> DevicePixelsPerMM() const override;

  // The Qt font of a plot font on this canvas's device.
  QFont ToQFont(const Font& font) const;

 protected:
  void DrawLine(TPoint from, TPoint to) override;

 private:
  // Pen, brush and raster mode of the canvas on the painter.
  void PreparePainter(bool withBrush);

  QPainter& painter_;
};

}  // namespace quelvor
