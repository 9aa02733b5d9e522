#pragma once
// What the drawable items (axes, curves, texts) see of the surface they draw
// on: data <-> pixel conversion, the device's pixels per millimetre, and the
// line and text services built on them. The plot surface implements the
// conversions; tests use a plain linear view.

#include <string_view>

#include "plot/vlkPlotCanvas.h"

namespace quelvor {

class TvlkCoordinate;

struct TDataPoint {
  double X = 0;
  double Y = 0;
};

// The axis ranges and the plot rectangle in pixels of the drawing pass.
struct TPlotArea {
  double XMin = 0;
  double XMax = 0;
  double YMin = 0;
  double YMax = 0;
  bool XLog = false;
  bool YLog = false;
  int PlotLeft = 0;
  int PlotRight = 0;
  int PlotTop = 0;
  int PlotBottom = 0;
};

class TvlkSurfaceView {
 public:
  virtual ~TvlkSurfaceView() = default;

  virtual TPoint DataToPixel(double x, double y) const = 0;
  virtual TDataPoint PixelToData(TPoint pixel) const = 0;
  virtual double PixelsPerMMX() const = 0;
  virtual double PixelsPerMMY() const = 0;
  virtual TPlotArea PlotArea() const = 0;
  virtual ColorValue CurveSelectColor() const = 0;
  // The Y axis ranged to the curves and the plot laid out again.
  virtual void AutoScaleYAndRelayout() = 0;

  // Pen to a pixel; a line is started.
  void MoveToPixel(TvlkCanvas& canvas, TPoint pixel);
  void LineToPixel(TvlkCanvas& canvas, TPoint pixel);
  void EndLine() { lineStarted_ = false; }
  void MoveToData(TvlkCanvas& canvas, double x, double y);
  // A line to the point's pixel while a line is started, else a move that
  // starts one.
  void LineToData(TvlkCanvas& canvas, double x, double y);
  bool LineStarted() const { return lineStarted_; }
  void SetDataPixel(TvlkCanvas& canvas, ColorValue color, double x, double y);
  // A symbol of the given size (pixels) at the point: 0 square, 1 circle,
  // 2 triangle, 3 star, 4 to 6 the first three filled. The canvas's brush and
  // pen colour are kept.
  void DrawSymbol(TvlkCanvas& canvas, ColorValue color, double x, double y, int size, int symbolType);

  // Text reading upward with its bottom-left corner at the pixel.
  void DrawVerticalText(TvlkCanvas& canvas, TPoint pixel, std::string_view text);
  void DrawTextLeftMiddle(TvlkCanvas& canvas, TPoint pixel, std::string_view text);
  void DrawTextBottomCenter(TvlkCanvas& canvas, TPoint pixel, std::string_view text);

  // The point's label in its font on an opaque background, on the side its
  // direction names; with mark, a circle round the point. The canvas's font
  // and brush style are kept.
  void DrawPointLabel(TvlkCanvas& canvas, const TvlkCoordinate& point, bool mark);

 protected:
  // Radii (x, y) of the circle round a marked point: 3 pixels on the screen.
  virtual TPoint PointMarkRadii() const { return {3, 3}; }

  TvlkSurfaceView() = default;
  TvlkSurfaceView(const TvlkSurfaceView&) = default;
  TvlkSurfaceView& operator=(const TvlkSurfaceView&) = default;

 private:
  bool lineStarted_ = false;
};

}  // namespace quelvor
