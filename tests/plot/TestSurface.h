#pragma once
// A surface for the plot tests: 420 x 300 pixels at 1 pixel per mm whose plot
// area runs from x 10 to 410 and y 10 to 290 with the default margins, and a
// plain linear data view (10 pixels per unit from the plot's corner unless
// told otherwise).

#include "plot/CvlkLogLinAxis.h"
#include "plot/vlkSurfaceView.h"

namespace quelvor {

class TestSurface : public TvlkAxesOwner, public TvlkSurfaceView {
 public:
  TestSurface() : settings(this), yAxis(1) {
    settings.SetResolution(1, 1);
    settings.PlotWidth = 420;
    settings.PlotHeight = 300;
    area.XMax = area.YMax = 10;
    area.PlotLeft = area.PlotTop = 10;
    area.PlotRight = area.PlotBottom = 110;
  }
  int ControlWidth() const override { return 420; }
  int ControlHeight() const override { return 300; }
  ColorValue ControlColor() const override { return plotcolor::Window; }
  TvlkPlotSettings& PlotSettings() override { return settings; }
  TvlkLogLinAxis& VerticalAxis() override { return yAxis; }

  TPoint DataToPixel(double x, double y) const override {
    return {area.PlotLeft + RoundToInt((x - area.XMin) * Scale(area.PlotRight - area.PlotLeft, area.XMax - area.XMin)),
            area.PlotBottom - RoundToInt((y - area.YMin) * Scale(area.PlotBottom - area.PlotTop, area.YMax - area.YMin))};
  }
  TDataPoint PixelToData(TPoint pixel) const override {
    return {area.XMin + (pixel.X - area.PlotLeft) / Scale(area.PlotRight - area.PlotLeft, area.XMax - area.XMin),
            area.YMin + (area.PlotBottom - pixel.Y) / Scale(area.PlotBottom - area.PlotTop, area.YMax - area.YMin)};
  }
  double PixelsPerMMX() const override { return 1; }
  double PixelsPerMMY() const override { return 1; }
  TPlotArea PlotArea() const override { return area; }
  ColorValue CurveSelectColor() const override { return 0x00FF00; }
  void AutoScaleYAndRelayout() override { ++autoScales; }

  TvlkPlotSettings settings;
  TvlkLogLinAxis yAxis;
  TPlotArea area;
  int autoScales = 0;

 private:
  static double Scale(int pixels, double range) { return pixels / range; }
};

}  // namespace quelvor
