/*
 * Stands in for the plot surface in the free-text tests. It keeps its plot area, margins, size and
 * resolution as public fields that tests change directly, and derives every answer the text code
 * asks for from them. The plot area's edges are computed only in `SetMargins`, so a size change
 * takes effect there only after `SetMargins` is called again. `DataToPixel` and `PixelToData` are
 * plain linear maps that ignore the log flags, which reach the text code only through `GetLayout`.
 * Focus marks are recorded rather than drawn.
 */
#pragma once
// A surface for the free-text tests: 500 x 360 pixels at 4 pixels per mm,
// margins 50/50/20/40 pixels, axes 0..100 both ways (4 pixels per unit across,
// 3 down), every figure changeable.

#include <vector>

#include "plot/CvlkTextSettings.h"
#include "plot/vlkComType.h"

namespace quelvor {

class TextSurface : public TvlkTextSurface {
 public:
  explicit TextSurface(TvlkCanvas& canvas) : canvas_(&canvas) {
    area.XMax = area.YMax = 100;
    // `size` is already 500 × 360 here, so the plot area becomes x 50..450 and y 20..320.
    SetMargins({50, 50, 20, 40});
  }
  // The right and bottom edges are taken from `size` at call time; tests set `size` first and then
  // call this.
  void SetMargins(TMargins m) {
    margins = m;
    area.PlotLeft = m.Left;
    area.PlotRight = size.Width - m.Right;
    area.PlotTop = m.Top;
    area.PlotBottom = size.Height - m.Bottom;
  }
  TPoint DataToPixel(double x, double y) const override {
    // The result is rounded to whole pixels: x 25 gives 50 + 25 × 400 / 100 = 150.
    return {area.PlotLeft + RoundToInt((x - area.XMin) * (area.PlotRight - area.PlotLeft) / (area.XMax - area.XMin)),
            area.PlotBottom - RoundToInt((y - area.YMin) * (area.PlotBottom - area.PlotTop) / (area.YMax - area.YMin))};
  }
  TDataPoint PixelToData(TPoint p) const override {
    // This is the unrounded inverse of `DataToPixel`, working on the same edges and ranges.
    return {area.XMin + (p.X - area.PlotLeft) * (area.XMax - area.XMin) / (area.PlotRight - area.PlotLeft),
            area.YMin + (area.PlotBottom - p.Y) * (area.YMax - area.YMin) / (area.PlotBottom - area.PlotTop)};
  }
  double PixelsPerMMX() const override { return ppmm; }
  double PixelsPerMMY() const override { return ppmm; }
  TPlotArea PlotArea() const override { return area; }
  ColorValue CurveSelectColor() const override { return 0; }
  void AutoScaleYAndRelayout() override {}
  // Margins go in left, right, top, bottom order, then height before width, then the axis ranges,
  // the log flags and the pixels per mm for each axis.
  TPlotLayout GetLayout() const override {
    return {margins.Left, margins.Right, margins.Top, margins.Bottom, size.Height, size.Width,
            area.XMin, area.XMax, area.YMin, area.YMax, area.XLog, area.YLog, ppmm, ppmm};
  }
  TMargins MarginPixels() const override { return margins; }
  TMargins MarginMM() const override { return marginsMM; }
  TTextExtent PlotSize() const override { return size; }
  TTextExtent ControlSize() const override { return size; }
  bool Printing() const override { return printing; }
  TvlkCanvas& SurfaceCanvas() override { return *canvas_; }
  void DrawFocusMark(TDataPoint point) override { focusMarks.push_back(point); }

  TPlotArea area;
  TMargins margins;
  TMargins marginsMM;
  TTextExtent size{500, 360};
  double ppmm = 4;
  bool printing = false;
  std::vector<TDataPoint> focusMarks;

 private:
  // The canvas is not owned. The fixture declares it before the surface, so it is built first and
  // outlives the surface.
  TvlkCanvas* canvas_;
};

}  // namespace quelvor
