#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "InkBox.h"
#include "plot/CvlkPlotSurface.h"
#include "plot/vlkQPainterCanvas.h"

namespace quelvor {
namespace {

constexpr ColorValue kRed = 0x0000FF;
constexpr ColorValue kBlue = 0xFF0000;

// Two curves over a logarithmic X axis (1..100) and a linear Y axis (0..10),
// a free text and a title block, drawn at 4 pixels per millimetre.
struct RenderedPlot {
  RenderedPlot() : image(600, 400, QImage::Format_RGB32) {
    image.setDotsPerMeterX(4000);
    image.setDotsPerMeterY(4000);
    image.fill(Qt::white);
    QPainter painter(&image);
    TvlkQPainterCanvas canvas(painter);
    TvlkPlotSurface surface(canvas);
    surface.Resize(image.width(), image.height());
    TvlkLogLinAxis& x = surface.XAxis();
    x.cMin.Value = 1;
    x.cMax.Value = 100;
    x.SetAxisType(TAxisType::atLog);
    x.Title.Value = "Temperature";
    TvlkLogLinAxis& y = surface.YAxis();
    y.cMin.Value = 0;
    y.cMax.Value = 10;
    y.MajorTickSpace.Value = 2;
    y.MinorTickPrMajor.IntValue = 1;
    y.Title.Value = "Density";
    AddCurve(surface, {{1, 2}, {100, 2}}, kRed);
    AddCurve(surface, {{1, 1}, {10, 9}, {100, 5}}, kBlue);
    TvlkTextSettings text(surface);
    text.Text.Value = "Note";
    text.PosX = 3;
    text.PosY = 6;
    surface.Texts().Add(text);
    TvlkLogoList logo;
    logo.AddLine({"Quelvor test", nullptr});
    surface.SetLogo(true, logo, 3, plotcolor::Black, BrushStyle::Solid);
    surface.DrawPlot(canvas);
    area = surface.PlotArea();
    redPixel = surface.DataToPixel(10, 2);
    bluePixel = surface.DataToPixel(10, 9);
    textPixel = surface.DataToPixel(3, 6);
    margins = surface.MarginPixels();
  }

  static void AddCurve(TvlkPlotSurface& surface, std::initializer_list<TCoordinateSet> points, ColorValue color) {
    TvlkCurve curve(&surface);
    for (const TCoordinateSet& point : points) curve.AddCoordinate(point);
    curve.SetColor(color);
    surface.GetCurves().AddCurve(&surface, curve);
  }
  QRgb Pixel(TPoint p) const { return image.pixel(p.X, p.Y); }

  QImage image;
  TPlotArea area;
  TMargins margins;
  TPoint redPixel;
  TPoint bluePixel;
  TPoint textPixel;
};

TEST(PlotSurfaceRender, LayoutRectanglesAxesAndCurvesInAnImage) {
  const RenderedPlot plot;
  if (qEnvironmentVariableIsSet("QUELVOR_SAVE_RENDER")) plot.image.save(qEnvironmentVariable("QUELVOR_SAVE_RENDER"));
  // Plot rectangle = image less the margins; the millimetre margins are 40
  // pixels, the pixel margins were widened to the labels and titles.
  EXPECT_EQ(plot.area.PlotLeft, plot.margins.Left);
  EXPECT_EQ(plot.area.PlotRight, 600 - 40);
  EXPECT_EQ(plot.area.PlotTop, 40);
  EXPECT_EQ(plot.area.PlotBottom, 400 - plot.margins.Bottom);
  EXPECT_GT(plot.margins.Left, 40);
  EXPECT_GT(plot.margins.Bottom, 40);
  EXPECT_TRUE(plot.area.XLog);

  const QRgb black = qRgb(0, 0, 0);
  const int midX = (plot.area.PlotLeft + plot.area.PlotRight) / 2;
  const int midY = (plot.area.PlotTop + plot.area.PlotBottom) / 2;
  EXPECT_EQ(plot.Pixel({midX, plot.area.PlotBottom}), black);  // X axis
  EXPECT_EQ(plot.Pixel({plot.area.PlotLeft, midY}), black);    // Y axis
  EXPECT_EQ(plot.Pixel({plot.area.PlotRight, plot.area.PlotTop + 10}), black);  // border
  EXPECT_EQ(plot.Pixel({midX, plot.area.PlotTop}), black);
  EXPECT_EQ(plot.Pixel({midX, plot.area.PlotTop + 1}), qRgb(255, 255, 255));

  // The log axis puts x = 10 in the middle of the plot.
  EXPECT_NEAR(plot.redPixel.X, midX, 1);
  EXPECT_EQ(plot.Pixel(plot.redPixel), qRgb(255, 0, 0));
  EXPECT_EQ(plot.Pixel(plot.bluePixel), qRgb(0, 0, 255));

  // The free text stands with its bottom-left corner at its data point.
  const QRect note = InkBox(plot.image.copy(plot.textPixel.X, plot.textPixel.Y - 30, 60, 30));
  EXPECT_FALSE(note.isEmpty());
  // The title block (corner 3) stands above the plot's top-right corner.
  const QRect logo = InkBox(plot.image.copy(plot.area.PlotLeft, 0, plot.area.PlotRight - plot.area.PlotLeft + 1,
                                            plot.area.PlotTop));
  ASSERT_FALSE(logo.isEmpty());
  EXPECT_NEAR(plot.area.PlotLeft + logo.right(), plot.area.PlotRight, 2);
}

}  // namespace
}  // namespace quelvor
