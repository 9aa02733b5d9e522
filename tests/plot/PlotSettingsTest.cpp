/*
 * Tests TvlkPlotSettings, TvlkMarginValue and TvlkPrintSettings using a fake owner surface of
 * fixed size and colour and an optional fake printer. Each FakeSurface builds its settings with
 * itself as owner, so the control size, colour and printer page metrics the settings read all come
 * from the fakes. The tests cover margins turned into pixels at a given resolution, page mode with
 * scale factors and print margins, copying through Assign and AssignValue, key-interval clamping,
 * background painting on a recording canvas, and saving and restoring margins around printing.
 */
#include "plot/CvlkPlotSettings.h"

#include <gtest/gtest.h>

#include "plot/vlkRecordingCanvas.h"

namespace quelvor {
namespace {

// A 400 x 300 control with colour 0x00FFFF; the settings it owns read these values back through
// the owner interface, and the tests check them.
class FakeSurface : public TvlkPlotSettingsOwner {
 public:
  // The settings get this object as owner and the given printer; without a printer the tests
  // expect a fall-back A4 page.
  FakeSurface(const TvlkPrinterPageMetrics* printer = nullptr) : settings(this, printer) {}
  int ControlWidth() const override { return 400; }
  int ControlHeight() const override { return 300; }
  ColorValue ControlColor() const override { return 0x00FFFF; }
  TvlkPlotSettings& PlotSettings() override { return settings; }
  TvlkPlotSettings settings;
};

// A printer whose four unprintable borders are 4.2 mm at 10 pixels per mm.
class FakePrinter : public TvlkPrinterPageMetrics {
 public:
  // 2016 x 2886 printable pixels with 42-pixel borders; at 10 pixels per mm each border is 4.2 mm,
  // which the margin tests below see as 4 whole mm.
  TPrinterPageInfo GetPrinterPageInfo() const override {
    TPrinterPageInfo info;
    info.PrintableWidth = 2016;
    info.PrintableHeight = 2886;
    info.OffsetX = info.RightMargin = info.OffsetY = info.BottomMargin = 42;
    info.PixelsPerMMX = info.PixelsPerMMY = 10;
    return info;
  }
};

TEST(PlotSettings, NewPlotsMarginsInPixelsAtAnyResolution) {
  FakeSurface surface;
  TvlkPlotSettings& settings = surface.settings;
  EXPECT_EQ(settings.XLeft.ToPixels(), 0) << "no resolution yet: about 0";
  EXPECT_EQ(settings.XRight.ToPixels(), 0);
  // Left and bottom are 10-pixel margins, so they stay 10 at every resolution.
  for (double resolution : {3.78, 11.811, 20.0}) {
    settings.SetResolution(resolution, resolution);
    EXPECT_EQ(settings.XLeft.ToPixels(), 10) << resolution;
    EXPECT_EQ(settings.YBottom.ToPixels(), 10) << resolution;
  }
  // Right and top are millimetre margins: 10 mm x 3.78 px/mm = 37.8, rounded to 38.
  settings.SetResolution(3.78, 3.78);
  EXPECT_EQ(settings.XRight.ToPixels(), 38);
  EXPECT_EQ(settings.YTop.ToPixels(), 38);
  EXPECT_EQ(settings.PlotWidth, 400);
  EXPECT_EQ(settings.PlotHeight, 300);
  EXPECT_EQ(settings.BackColor, 0x00FFFF) << "the surface's colour";
}

TEST(MarginValue, PageModeAddsThePrintMarginAndScales) {
  struct Case {
    int value;
    TUnitType unit;
    int pixels;
  };
  // Scale factor 2, print margin 15 mm, 4 pixels per mm.
  const Case cases[] = {
      {10, TUnitType::utmm, 200},  // 2 x (15 + 10) mm
      {10, TUnitType::utPix, 140},  // 2 x (10 px + 15 mm)
  };
  for (const Case& c : cases) {
    TvlkMarginValue margin(c.value, c.unit);
    margin.PixelsPerMM = 4;
    margin.PrintMargin.UnitValue = 15;
    // SetScaling is expected to pass scaling on to the embedded PrintMargin as well, as the check
    // below asserts.
    margin.SetScaling(true);
    margin.SetScaleFactor(2);
    EXPECT_EQ(margin.ToPixels(), c.pixels);
    EXPECT_EQ(margin.CurrentValue(), 10) << "page value starts at the margin";
    EXPECT_TRUE(margin.PrintMargin.Scaling);
  }
  // With scaling on, SetPixels writes the page value in the margin's unit, 48 px / 4 px per mm =
  // 12 mm, and leaves the margin value at 10.
  TvlkMarginValue margin(10, TUnitType::utmm);
  margin.PixelsPerMM = 4;
  margin.SetScaling(true);
  margin.SetPixels(48);
  EXPECT_EQ(margin.PageValue(), 12) << "pixels go to the page value in its unit";
  EXPECT_EQ(margin.MarginValue(), 10);
  EXPECT_EQ(margin.ToMMValue(), 12);
  // ResetPageValue copies the margin value back into the page value.
  margin.ResetPageValue();
  EXPECT_EQ(margin.PageValue(), 10);
  // With scaling off, 40 px equals the 10 mm at 4 px/mm, so the margin value stays 10 and
  // ScaledPixels gives 40.
  margin.SetScaling(false);
  margin.SetPixels(40);
  EXPECT_EQ(margin.MarginValue(), 10);
  EXPECT_EQ(margin.ScaledPixels(), 40);
}

TEST(MarginValue, AssignGoesThroughTheSetters) {
  TvlkMarginValue source(12, TUnitType::utPix);
  source.PixelsPerMM = 5;
  source.SetScaling(true);
  source.SetScaleFactor(3);
  source.Visible = false;
  TvlkMarginValue target(1, TUnitType::utmm);
  // AssignValue is expected to copy unit, value, scaling, scale factor, resolution and visibility,
  // and to set the scale factor on the target's PrintMargin too.
  target.AssignValue(source);
  EXPECT_EQ(target.MarginValue(), 12);
  EXPECT_EQ(target.PageValue(), 12);
  EXPECT_EQ(target.UnitType, TUnitType::utPix);
  EXPECT_TRUE(target.Scaling());
  EXPECT_EQ(target.ScaleFactor(), 3);
  EXPECT_EQ(target.PrintMargin.ScaleFactor, 3);
  EXPECT_EQ(target.PixelsPerMM, 5);
  EXPECT_FALSE(target.Visible);
  // A plain TvlkUnitValue is not a margin value; the test expects AssignValue to reject it with
  // std::bad_cast.
  TvlkUnitValue other;
  EXPECT_THROW(target.AssignValue(other), std::bad_cast);
}

TEST(PlotSettings, PrintMarginsFromThePaperEdgeOnScreenAndFromThePrintableAreaWhenPrinting) {
  struct Case {
    int pageMargin;
    bool printPage;
    int added;
  };
  // On screen the print margin counts from the paper edge, so it is at least the 4 mm border: 10
  // stays 10 and 3 becomes 4. When printing it counts from the printable area, so the border is
  // taken off: 10 - 4 = 6, and 3 - 4 stops at 0.
  const Case cases[] = {{10, false, 10}, {10, true, 6}, {3, false, 4}, {3, true, 0}};
  FakePrinter printer;
  for (const Case& c : cases) {
    // A new surface for each case, so no margin from an earlier case carries over.
    FakeSurface surface(&printer);
    TvlkPrintSettings page;
    page.XLeft.IntValue = page.XRight.IntValue = page.YTop.IntValue = page.YBottom.IntValue = c.pageMargin;
    surface.settings.PrintPage = c.printPage;
    surface.settings.SetPrintMargins(page);
    for (const TvlkMarginValue* margin :
         {&surface.settings.XLeft, &surface.settings.XRight, &surface.settings.YTop, &surface.settings.YBottom})
      EXPECT_EQ(margin->PrintMargin.UnitValue, c.added) << c.pageMargin << (c.printPage ? " printing" : " on screen");
  }
  // Printing also takes the plot size and resolution from the printer page and passes the
  // resolution on to each margin.
  FakeSurface printing(&printer);
  printing.settings.PrintPage = true;
  printing.settings.SetPrintMargins(TvlkPrintSettings{});
  EXPECT_EQ(printing.settings.PlotWidth, 2016);
  EXPECT_EQ(printing.settings.PlotHeight, 2886);
  EXPECT_EQ(printing.settings.PixelsPerMMX(), 10);
  EXPECT_EQ(printing.settings.XLeft.PixelsPerMM, 10);
}

TEST(PlotSettings, WithoutAPrinterTheFallBackA4PageIsUsed) {
  FakeSurface surface;
  surface.settings.PrintPage = true;
  // With the default 10 mm page margins each print margin is 10 minus a border in whole mm: 65 px
  // / 11.811 = 5.5, rounded to 6, leaves 4; 58 px is 4.9, so 5 leaves 5; 50 px is 4.2, so 4 leaves
  // 6.
  surface.settings.SetPrintMargins(TvlkPrintSettings{});
  // Borders of 65, 58, 50 and 50 pixels at 11.811 pixels per mm.
  EXPECT_EQ(surface.settings.XLeft.PrintMargin.UnitValue, 4);
  EXPECT_EQ(surface.settings.XRight.PrintMargin.UnitValue, 5);
  EXPECT_EQ(surface.settings.YTop.PrintMargin.UnitValue, 6);
  EXPECT_EQ(surface.settings.YBottom.PrintMargin.UnitValue, 6);
  EXPECT_EQ(surface.settings.PlotWidth, 2358);
  EXPECT_EQ(surface.settings.PlotHeight, 3407);
  EXPECT_FLOAT_EQ(static_cast<float>(surface.settings.PixelsPerMMY()), 11.811F) << "the record holds single precision";
}

TEST(PlotSettings, KeyIntervalsStayBetweenOneAndTheControlSize) {
  FakeSurface surface;
  struct Case {
    int value, x, y;
  };
  // Values below 1 become 1, and values above the 400 x 300 control become its width for X and its
  // height for Y, so 350 fits X but is cut to 300 for Y.
  const Case cases[] = {{0, 1, 1}, {-5, 1, 1}, {7, 7, 7}, {350, 350, 300}, {1000, 400, 300}};
  for (const Case& c : cases) {
    surface.settings.SetKeyIntX(c.value);
    surface.settings.SetKeyIntY(c.value);
    EXPECT_EQ(surface.settings.KeyIntX(), c.x) << c.value;
    EXPECT_EQ(surface.settings.KeyIntY(), c.y) << c.value;
  }
}

TEST(PlotSettings, BackgroundFillsThePlotRectangleUnlessItIsTheWindowColour) {
  FakeSurface surface;
  TvlkPlotSettings& settings = surface.settings;
  settings.SetResolution(3.78, 3.78);
  TvlkRecordingCanvas canvas;
  // A distinct brush on the canvas lets the test see whether PaintBackground puts it back.
  canvas.SetBrush(Brush{BrushStyle::Clear, 0x123456});
  // The plot colour is still the window colour here, so nothing is painted.
  settings.PaintBackground(canvas);
  EXPECT_TRUE(canvas.Ops().empty());

  settings.PlotColor = 0x00FF00;
  settings.PaintBackground(canvas);
  ASSERT_EQ(canvas.Ops().size(), 1u);
  const TCanvasOp& fill = canvas.Ops()[0];
  EXPECT_EQ(fill.kind, TCanvasOp::Kind::Rectangle);
  // Left 10 px, top 10 mm = 38 px, right 38 px, bottom 10 px of 400 x 300.
  EXPECT_EQ(fill.points, (std::vector<TPoint>{{10, 38}, {363, 291}}));
  EXPECT_EQ(fill.brush, (Brush{BrushStyle::Solid, 0x00FF00}));
  EXPECT_EQ(fill.pen.style, PenStyle::Clear);
  EXPECT_EQ(canvas.GetBrush(), (Brush{BrushStyle::Clear, 0x123456})) << "brush restored";
  EXPECT_EQ(canvas.GetPen().style, PenStyle::Solid);
}

TEST(PlotSettings, MarginsKeepTheirPhysicalSizeWhilePrinting) {
  FakeSurface surface;
  TvlkPlotSettings& settings = surface.settings;
  settings.SetResolution(4, 4);
  // SaveMarginsForPrint converts every margin to millimetres at the current 4 px/mm, so a later
  // change of resolution keeps the physical size.
  settings.SaveMarginsForPrint();
  EXPECT_EQ(settings.XLeft.UnitType, TUnitType::utmm);
  EXPECT_EQ(settings.XLeft.MarginValue(), 2) << "10 px at 4 px/mm: 2.5 rounds to even";
  EXPECT_EQ(settings.XRight.MarginValue(), 10);
  // At printer resolution the 10 mm right margin is 10 x 11.811 = 118.11, so 118 pixels.
  settings.SetResolution(11.811, 11.811);
  EXPECT_EQ(settings.XRight.ToPixels(), 118);
  // RestoreMargins brings back the saved pixel unit, value and resolution.
  settings.RestoreMargins();
  EXPECT_EQ(settings.XLeft.UnitType, TUnitType::utPix);
  EXPECT_EQ(settings.XLeft.MarginValue(), 10);
  EXPECT_EQ(settings.XLeft.PixelsPerMM, 4);
}

TEST(PlotSettings, AssignLinkAndPageMode) {
  FakeSurface first;
  FakeSurface second;
  first.settings.XLeft.SetMarginValue(25);
  first.settings.PlotColor = 0x0000FF;
  first.settings.DisplayCurveNames = true;
  first.settings.SetResolution(5, 6);
  first.settings.SetKeyIntX(9);
  // Assign is expected to copy margins, flags, resolution and key interval, but not the plot
  // colour.
  second.settings.Assign(first.settings);
  EXPECT_EQ(second.settings.XLeft.MarginValue(), 25);
  EXPECT_TRUE(second.settings.DisplayCurveNames);
  // The resolution reaches the margins too, and YTop takes the Y value, 6.
  EXPECT_EQ(second.settings.PixelsPerMMY(), 6);
  EXPECT_EQ(second.settings.YTop.PixelsPerMM, 6);
  EXPECT_EQ(second.settings.KeyIntX(), 9);
  EXPECT_EQ(second.settings.PlotColor, plotcolor::Window) << "the plot colour is not copied";

  FakeSurface third;
  // LinkPlots links both sides, so each settings object points at the other's surface.
  third.settings.LinkPlots(&first, true);
  EXPECT_TRUE(third.settings.Linked);
  EXPECT_EQ(third.settings.LinkedSurface, &first);
  EXPECT_EQ(first.settings.LinkedSurface, &third);

  // Page mode and scale factor set on the settings are expected to reach each margin; YBottom is
  // checked here.
  third.settings.SetPageMode(true);
  third.settings.SetScaleFactor(1.5);
  EXPECT_TRUE(third.settings.YBottom.Scaling());
  EXPECT_EQ(third.settings.YBottom.ScaleFactor(), 1.5);
}

TEST(PrintSettings, AssignCopiesAllNine) {
  TvlkPrintSettings source;
  source.XLeft.IntValue = 20;
  source.YBottom.IntValue = 15;
  source.FramePlot.Value = false;
  source.IndicateHoles.Visible = false;
  source.AddWidth.IntValue = 2;
  source.AllBlack.Value = true;
  TvlkPrintSettings target;
  target.Assign(source);
  EXPECT_EQ(target.XLeft.IntValue, 20);
  // XRight was not set on the source, so its default of 10 comes through.
  EXPECT_EQ(target.XRight.IntValue, 10);
  EXPECT_EQ(target.YBottom.IntValue, 15);
  EXPECT_FALSE(target.FramePlot.Value);
  EXPECT_FALSE(target.IndicateHoles.Visible);
  EXPECT_EQ(target.AddWidth.IntValue, 2);
  EXPECT_TRUE(target.AllBlack.Value);
  EXPECT_EQ(target.PaperOrientation.Value(), TPrinterOrientation::poPortrait);
}

}  // namespace
}  // namespace quelvor
