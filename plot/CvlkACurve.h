#pragma once
// A drawable curve: a point list that draws itself clipped to the plot
// rectangle, records where its visible part meets the border (for labels),
// gives its range and measures the pixel distance of a mouse position.

#include <cmath>
#include <cstdint>
#include <optional>

#include "plot/CvlkCurvebase.h"
#include "plot/vlkComType.h"
#include "plot/vlkPlotCanvas.h"
#include "plot/vlkSurfaceView.h"

namespace quelvor {

// Where the visible part of a curve meets the plot border.
struct TCurveCrossing {
  std::uint8_t Side = 0;  // 0 left, 1 top, 2 right, 3 bottom
  double X = 0;           // the visible end point, axis units
  double Y = 0;
  int CrossX = 0;  // crossing on the border, pixels
  int CrossY = 0;
  double Slope = 0;      // dy/dx in pixels, y downward
  double Intercept = 0;  // pixel y at x 0; pixel x of a vertical line, y of a horizontal one
  std::uint8_t LineKind = 0;  // 0 sloped, 1 vertical, 2 horizontal
  int Index = 0;              // 1-based point the record belongs to

  // Pixel y of the line at pixel x, pixel x at pixel y.
  int YAt(double x) const { return RoundToInt(x * Slope + Intercept); }
  int XAt(double y) const { return std::fabs(Slope) < 1e-100 ? 0 : RoundToInt((y - Intercept) / Slope); }
};

class TvlkACurve : public TCurveBase {
 public:
  // With a surface the axis ranges and plot rectangle are taken at once.
  explicit TvlkACurve(TvlkSurfaceView* surface = nullptr, TvlkPlotMessages* messages = nullptr);
  virtual ~TvlkACurve() = default;

  void AssignLineStyle(const TvlkLineStyle& style) { LineStyle.AssignValue(style); }
  ColorValue GetColor() const { return LineStyle.Color.Value; }
  void SetColor(ColorValue color) { LineStyle.Color.Value = color; }
  int GetWidth() const { return LineStyle.Width.ScaledValue(); }
  bool GetVisible() const { return LineStyle.ShouldDraw.Value; }
  void SetVisible(bool visible) { LineStyle.ShouldDraw.Value = visible; }
  // Points with labels, Deletable and the line style.
  void Assign(const TvlkACurve& source);
  // Both ends of both ranges included.
  bool IsInside(TCoordinateSet point) const;

  // The newest segment only; a last point beyond the Y range re-ranges the plot.
  virtual void DrawLastSegment(TvlkSurfaceView& surface, TvlkCanvas& canvas);
  // The whole curve clipped to the plot rectangle.
  virtual void Draw(TvlkSurfaceView& surface, TvlkCanvas& canvas);
  // Range of the valid (finite, available) values; false with fewer than two
  // points (10 and 0) or without any valid value.
  virtual bool GetMaxMinX(double& max, double& min) const { return GetMaxMin(max, 'x', min); }
  virtual bool GetMaxMinY(double& max, double& min) const { return GetMaxMin(max, 'y', min); }
  virtual bool GetMaxMin(double& max, char axis, double& min) const;

  // Smallest pixel distance from the mouse to a segment, and the 1-based
  // segment (k joins points k and k + 1) that first reaches it.
  double DistanceToCurve(TvlkSurfaceView& surface, int mouseX, int mouseY, int& segmentIndex);
  // Draw, in the surface's selection colour when selected.
  void DrawSelected(TvlkSurfaceView& surface, TvlkCanvas& canvas, bool selected);

  TvlkLineStyle LineStyle;
  bool Deletable = true;

  // Results of the last drawing pass, read by the label placement.
  TCurveCrossing StartCrossing;
  TCurveCrossing EndCrossing;
  bool Drawn = false;
  bool NoInsidePoint = false;
  bool HasPointLabels = false;

 protected:
  TvlkCanvas* Canvas() const { return canvas_; }
  const TPlotArea& Area() const { return area_; }

 private:
  struct PixelPoint {
    double X;
    double Y;
  };
  // Pixel position (unrounded) of a point; nothing when it has none (a
  // logarithm of a value <= 0 or an empty range).
  std::optional<PixelPoint> PixelOf(TCoordinateSet point) const;
  void LineThrough(TCoordinateSet p1, TCoordinateSet p2, TCurveCrossing& crossing) const;
  void BorderCrossing(TCoordinateSet from, TCoordinateSet towards, TCurveCrossing& crossing) const;
  void CrossingPointToData(TvlkSurfaceView& surface, TCurveCrossing& crossing) const;
  // The segment's part inside the plot rectangle, in pixels.
  std::optional<std::pair<PixelPoint, PixelPoint>> ClipToPlot(TCoordinateSet p, TCoordinateSet q) const;
  bool DrawCrossingSegment(TvlkSurfaceView& surface, TCoordinateSet p, TCoordinateSet q);
  void DrawEntry(TvlkSurfaceView& surface, TCurveCrossing& record, Points::const_iterator point, int index);
  void DrawExit(TvlkSurfaceView& surface, TCurveCrossing& record, Points::const_iterator point, bool leaving);
  void DrawMark(TvlkSurfaceView& surface, const TvlkCoordinate& point, bool symbol);
  double SegmentDistance(TvlkSurfaceView& surface, TCoordinateSet p1, TCoordinateSet p2, int mouseX,
                         int mouseY) const;

  TvlkCanvas* canvas_ = nullptr;
  TPlotArea area_;
};

}  // namespace quelvor
