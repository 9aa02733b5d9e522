#pragma once
// What the drawable items (axes, curves, texts) see of the surface they draw
// on: data <-> pixel conversion, the device's pixels per millimetre, and the
// line and text services built on them. The plot surface implements the
// conversions; tests use a plain linear view.

#include <string_view>

#include "plot/vlkPlotCanvas.h"

namespace quelvor {

struct TDataPoint {
  double X = 0;
  double Y = 0;
};

class TvlkSurfaceView {
 public:
  virtual ~TvlkSurfaceView() = default;

  virtual TPoint DataToPixel(double x, double y) const = 0;
  virtual TDataPoint PixelToData(TPoint pixel) const = 0;
  virtual double PixelsPerMMX() const = 0;
  virtual double PixelsPerMMY() const = 0;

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

  // Text reading upward with its bottom-left corner at the pixel.
  void DrawVerticalText(TvlkCanvas& canvas, TPoint pixel, std::string_view text);
  void DrawTextLeftMiddle(TvlkCanvas& canvas, TPoint pixel, std::string_view text);
  void DrawTextBottomCenter(TvlkCanvas& canvas, TPoint pixel, std::string_view text);

 protected:
  TvlkSurfaceView() = default;
  TvlkSurfaceView(const TvlkSurfaceView&) = default;
  TvlkSurfaceView& operator=(const TvlkSurfaceView&) = default;

 private:
  bool lineStarted_ = false;
};

}  // namespace quelvor
