/*
 * Tests layout, coordinate conversion, drawing and content handling of TvlkPlotSurface by drawing
 * onto a recording canvas and inspecting the recorded operations. The Fixture provides a 400 x 300
 * surface, and helpers find lines drawn in either direction and collect drawn text. Layout tests
 * check how UpdateMetrics, DrawPlot and ComputeScale settle margins, axis ranges and scales;
 * drawing tests check callback order, fills, watermark, page frame and selection colour; the rest
 * cover curve lists, logo lines, symbols and point labels. Margins and scales are read back after
 * drawing, because labels can widen the margins.
 */
#include "plot/CvlkPlotSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "plot/vlkRecordingCanvas.h"

namespace quelvor {
namespace {

// A 400 x 300 surface on the recording canvas (4 pixels per mm, characters
// 7 pixels wide and lines 16 pixels high at size 10).
struct Fixture {
  Fixture() { surface.Resize(400, 300); }

  // Returns the curve stored in the surface's list, not the local copy, so tests can change what
  // gets drawn.
  TvlkCurve& AddCurve(std::initializer_list<TCoordinateSet> points, ColorValue color = 0x0000FF) {
    TvlkCurve curve(&surface);
    for (const TCoordinateSet& point : points) curve.AddCoordinate(point);
    curve.SetColor(color);
    return surface.GetCurves().AddCurve(&surface, curve);
  }
  TMargins Margins() const { return surface.MarginPixels(); }

  TvlkRecordingCanvas canvas;
  TvlkPlotSurface surface{canvas};
};

// A line matches in either direction.
bool HasLine(const TvlkRecordingCanvas& canvas, TPoint from, TPoint to) {
  const auto lines = canvas.OpsOf(TCanvasOp::Kind::Line);
  return std::any_of(lines.begin(), lines.end(), [&](const TCanvasOp& op) {
    return (op.points[0] == from && op.points[1] == to) || (op.points[0] == to && op.points[1] == from);
  });
}

std::vector<std::string> Texts(const TvlkRecordingCanvas& canvas) {
  std::vector<std::string> texts;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOp::Kind::Text)) texts.push_back(op.text);
  return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(PlotSurfaceLayout, EmptyPlotIsDrawnCompletelyWithLabelsWideningTheMarginsFirst) {
  Fixture f;
  TvlkTextSettings text(f.surface);
  text.Text.Value = "free text";
  text.PosX = 5;
  text.PosY = 5;
  f.surface.Texts().Add(text);
  TvlkLogoList logo;
  logo.AddLine({"Title block", nullptr});
  f.surface.SetLogo(true, logo, 0, plotcolor::Black, BrushStyle::Solid);
  // UpdateMetrics alone leaves the left and bottom pixel margins at 10; only DrawPlot widens them
  // for labels.
  f.surface.UpdateMetrics(f.canvas);
  EXPECT_EQ(f.Margins().Left, 10);
  EXPECT_EQ(f.Margins().Bottom, 10);

  f.surface.DrawPlot(f.canvas);

  EXPECT_TRUE(f.surface.Plotted());
  // Labels "10.00" and the letter room widen the pixel margins; the
  // millimetre ones stay 10 mm.
  const TMargins m = f.Margins();
  EXPECT_GT(m.Left, 10);
  EXPECT_GT(m.Bottom, 10);
  // Top and right are 10 mm margins: 10 x 4 px/mm = 40.
  EXPECT_EQ(m.Right, 40);
  EXPECT_EQ(m.Top, 40);
  // The empty plot spans the curves' fall-back 0..10, scaled on the new margins.
  EXPECT_DOUBLE_EQ(f.surface.XScale(), (400 - m.Left - m.Right) / 10.0);
  EXPECT_DOUBLE_EQ(f.surface.YScale(), (300 - m.Bottom - m.Top) / 10.0);
  // The very first line drawn is the X axis on the widened margins.
  const auto lines = f.canvas.OpsOf(TCanvasOp::Kind::Line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().points[0], (TPoint{m.Left, 300 - m.Bottom}));
  EXPECT_EQ(lines.front().points[1], (TPoint{400 - m.Right, 300 - m.Bottom}));
  EXPECT_TRUE(HasLine(f.canvas, {m.Left, m.Top}, {m.Left, 300 - m.Bottom}));
  // Border: top and right edges.
  EXPECT_TRUE(HasLine(f.canvas, {m.Left, m.Top}, {400 - m.Right, m.Top}));
  EXPECT_TRUE(HasLine(f.canvas, {400 - m.Right, 300 - m.Bottom}, {400 - m.Right, m.Top}));
  const auto texts = Texts(f.canvas);
  EXPECT_TRUE(Contains(texts, "Title block"));
  EXPECT_TRUE(Contains(texts, "free text"));
  EXPECT_TRUE(Contains(texts, "10.00"));
}

TEST(PlotSurfaceLayout, NoBorderWithoutDrawBorder) {
  Fixture f;
  f.surface.PlotSettings().DrawBorder.Value = false;
  f.surface.DrawPlot(f.canvas);
  const TMargins m = f.Margins();
  EXPECT_FALSE(HasLine(f.canvas, {m.Left, m.Top}, {400 - m.Right, m.Top}));
}

TEST(PlotSurfaceLayout, AxisWithEqualLimitsTakesTheCurvesExtentOrATinyRange) {
  struct Case {
    double y1, y2;
    double min, max;
  };
  // With equal limits of 5..5, curve Y from 2 to 7 gives 2..7; a flat curve at 3 has no extent, so
  // the axis gets 3..3 + 1e-11. Either way the major tick space is a tenth of the range, with one
  // minor tick per major.
  for (const Case c : {Case{2, 7, 2, 7}, Case{3, 3, 3, 3 + 1e-11}}) {
    Fixture f;
    f.AddCurve({{0, c.y1}, {1, c.y2}});
    TvlkLogLinAxis& y = f.surface.YAxis();
    y.cMin.Value = y.cMax.Value = 5;
    f.surface.UpdateMetrics(f.canvas);
    f.surface.ComputeScale();
    EXPECT_DOUBLE_EQ(y.cMin.Value, c.min) << c.y1;
    EXPECT_DOUBLE_EQ(y.cMax.Value, c.max) << c.y1;
    EXPECT_DOUBLE_EQ(y.MajorTickSpace.Value, (c.max - c.min) / 10) << c.y1;
    EXPECT_EQ(y.MinorTickPrMajor.IntValue, 1);
    const TMargins m = f.Margins();
    EXPECT_DOUBLE_EQ(f.surface.YScale(), (300 - m.Top - m.Bottom) / (c.max - c.min));
  }
}

TEST(PlotSurfaceLayout, LogarithmicAxisReachingZeroTurnsLinearAndStaysSo) {
  Fixture f;
  TvlkLogLinAxis& x = f.surface.XAxis();
  x.cMin.Value = 1;
  x.cMax.Value = 100;
  x.SetAxisType(TAxisType::atLog);
  ASSERT_EQ(x.AxisType().Value, TAxisType::atLog);
  f.surface.UpdateMetrics(f.canvas);
  f.surface.ComputeScale();
  const TMargins m = f.Margins();
  // 1..100 on a log scale spans two decades, so XScale is the plot width over 2.
  EXPECT_DOUBLE_EQ(f.surface.XScale(), (400 - m.Left - m.Right) / 2.0);  // two decades
  // 0 has no logarithm: ComputeScale switches the axis to linear, 100 units wide, and a positive
  // minimum later does not switch it back.
  x.cMin.Value = 0;
  f.surface.ComputeScale();
  EXPECT_EQ(x.AxisType().Value, TAxisType::atLinear);
  EXPECT_DOUBLE_EQ(f.surface.XScale(), (400 - m.Left - m.Right) / 100.0);
  x.cMin.Value = 1;
  f.surface.ComputeScale();
  EXPECT_EQ(x.AxisType().Value, TAxisType::atLinear);
}

TEST(PlotSurfaceLayout, AutoRangeFollowsTheCurvesWithoutRepaintingAndRelayoutRepaints) {
  Fixture f;
  int repaints = 0;
  f.surface.OnRepaint = [&] { ++repaints; };
  f.AddCurve({{0, 0.3}, {10, 7.6}});
  // AutoScaleY fits 0.3..7.6 and recomputes the scale without a repaint; the relayout variant
  // fires exactly one.
  f.surface.AutoScaleY();
  EXPECT_LE(f.surface.YAxis().cMin.Value, 0.3);
  EXPECT_GE(f.surface.YAxis().cMax.Value, 7.6);
  EXPECT_LT(f.surface.YAxis().cMax.Value, 10);
  const TMargins m = f.Margins();
  EXPECT_DOUBLE_EQ(f.surface.YScale(),
                   (300 - m.Top - m.Bottom) / (f.surface.YAxis().cMax.Value - f.surface.YAxis().cMin.Value));
  EXPECT_EQ(repaints, 0);
  f.surface.AutoScaleYAndRelayout();
  EXPECT_EQ(repaints, 1);
}

TEST(PlotSurfaceLayout, FallbackResolutionWhenTheDeviceCannotTell) {
  // A canvas that reports no resolution makes the surface use 20 pixels per mm, passed on to the
  // axes.
  TvlkRecordingCanvas blind(std::nullopt);
  TvlkPlotSurface surface(blind);
  surface.UpdateMetrics(blind);
  EXPECT_DOUBLE_EQ(surface.PixelsPerMMX(), 20);
  EXPECT_DOUBLE_EQ(surface.PixelsPerMMY(), 20);
  EXPECT_DOUBLE_EQ(surface.XAxis().PixelsPerMMY, 20);
}

TEST(PlotSurfaceLayout, SizeIsRaisedToTheMinimum) {
  Fixture f;
  f.surface.SetMinimumSize(150, 120);
  // Only the width is below the minimum: 100 becomes 150, and 200 stays because it is above 120.
  f.surface.Resize(100, 200);
  EXPECT_EQ(f.surface.Width(), 150);
  EXPECT_EQ(f.surface.Height(), 200);
  EXPECT_EQ(f.surface.GetPlotSize(), (TTextExtent{150, 200}));
}

TEST(PlotSurfaceCoordinates, DataAndPixelsBothWaysOnLinearAndLogarithmicAxes) {
  Fixture f;
  f.AddCurve({{0, 1}, {10, 1000}});
  TvlkLogLinAxis& x = f.surface.XAxis();
  TvlkLogLinAxis& y = f.surface.YAxis();
  x.cMin.Value = 0;
  x.cMax.Value = 10;
  y.cMin.Value = 1;
  y.cMax.Value = 1000;
  y.SetAxisType(TAxisType::atLog);
  f.surface.DrawPlot(f.canvas);
  const TMargins m = f.Margins();
  const double xs = f.surface.XScale();
  const double ys = f.surface.YScale();
  // Log 1..1000 is three decades, so YScale is the plot height over 3.
  EXPECT_DOUBLE_EQ(ys, (300 - m.Top - m.Bottom) / 3.0);
  // y = 10 is one decade above 1, so it lies round(ys) pixels above the bottom; x = 2.5 lies
  // round(2.5 xs) right of the left margin.
  EXPECT_EQ(f.surface.DataToPixel(2.5, 10), (TPoint{m.Left + static_cast<int>(std::nearbyint(2.5 * xs)),
                                                    300 - m.Bottom - static_cast<int>(std::nearbyint(ys))}));
  EXPECT_EQ(f.surface.DataToPixel(10, 1000), (TPoint{400 - m.Right, m.Top}));
  // The other way round, 60 pixels up on the log axis is 10 to the power 60 / ys.
  const TDataPoint back = f.surface.PixelToData({m.Left + 50, 300 - m.Bottom - 60});
  EXPECT_NEAR(back.X, 50 / xs, 1e-12);
  EXPECT_NEAR(back.Y, std::pow(10.0, 60 / ys), 1e-9);
  // Far outside or without a logarithm: clamped pixels, no overflow.
  EXPECT_EQ(f.surface.DataToPixel(1e300, 0).Y, std::numeric_limits<int>::max());
  EXPECT_TRUE(f.surface.IsInsidePlot(5, 10));
  // 0.5 is below the log axis minimum of 1, so it is outside.
  EXPECT_FALSE(f.surface.IsInsidePlot(5, 0.5));
}

TEST(PlotSurfaceDrawing, EventsFrameThePassOnTheScreen) {
  Fixture f;
  f.AddCurve({{0, 0}, {10, 10}});
  std::vector<std::pair<size_t, TDrawTo>> calls;
  // OnBeforePlot runs before any operation is recorded and OnAfterPlot after the last one, both
  // with dtScreen; Plotted is set only after OnAfterPlot returns.
  f.surface.OnBeforePlot = [&](TvlkPlotSurface& sender, TvlkCanvas& canvas, TDrawTo to) {
    EXPECT_EQ(&sender, &f.surface);
    EXPECT_EQ(&canvas, &f.canvas);
    calls.push_back({f.canvas.Ops().size(), to});
  };
  f.surface.OnAfterPlot = [&](TvlkPlotSurface&, TvlkCanvas&, TDrawTo to) {
    calls.push_back({f.canvas.Ops().size(), to});
    EXPECT_FALSE(f.surface.Plotted());  // set after the last event
  };
  f.surface.DrawPlot(f.canvas);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (std::pair<size_t, TDrawTo>{0, TDrawTo::dtScreen}));
  EXPECT_EQ(calls[1], (std::pair<size_t, TDrawTo>{f.canvas.Ops().size(), TDrawTo::dtScreen}));
  EXPECT_GT(calls[1].first, 0u);
}

TEST(PlotSurfaceDrawing, PlotColorFillsExactlyThePlotRectangleUnlessItIsTheWindowColour) {
  // The window colour means no fill; any other colour gives exactly one solid rectangle.
  for (const ColorValue color : {plotcolor::Window, ColorValue{0x00FF00}}) {
    Fixture f;
    f.surface.SetPlotColor(color);
    f.surface.DrawPlot(f.canvas);
    std::vector<TCanvasOp> fills;
    for (const TCanvasOp& op : f.canvas.OpsOf(TCanvasOp::Kind::Rectangle))
      if (op.brush.style == BrushStyle::Solid && op.brush.color == 0x00FF00) fills.push_back(op);
    if (color == plotcolor::Window) {
      EXPECT_TRUE(fills.empty());
      continue;
    }
    ASSERT_EQ(fills.size(), 1u);
    const TMargins m = f.Margins();
    // Right and bottom exclusive: the fill reaches the right and bottom edges.
    EXPECT_EQ(fills[0].points[0], (TPoint{m.Left, m.Top}));
    EXPECT_EQ(fills[0].points[1], (TPoint{400 - m.Right + 1, 300 - m.Bottom + 1}));
  }
}

TEST(PlotSurfaceDrawing, WaterMarkPlacement) {
  struct Case {
    TWaterMarkPos pos;
    TRect rect;
  };
  // A 100 x 50 picture in the 400 x 300 area: centred, it starts at ((400 - 100) / 2, (300 - 50) /
  // 2) = (150, 125); the other cases pin it to a corner or an edge.
  for (const Case c : {Case{TWaterMarkPos::wmCenter, {150, 125, 250, 175}}, Case{TWaterMarkPos::wmUpLeft, {0, 0, 100, 50}},
                       Case{TWaterMarkPos::wmRight, {300, 125, 400, 175}},
                       Case{TWaterMarkPos::wmDownCenter, {150, 250, 250, 300}}})
    EXPECT_EQ(TvlkPlotSurface::GetWaterMarkRect(c.pos, 0, 0, 400, 300, 100, 50), c.rect) << static_cast<int>(c.pos);

  Fixture f;
  // 5000 pixel colours for a 100 x 50 picture.
  f.surface.SetWaterMark(TvlkPicture{100, 50, std::vector<ColorValue>(5000, 0x808080)});
  f.surface.SetWaterMarkPos(TWaterMarkPos::wmCenter);
  f.surface.DrawPlot(f.canvas);
  const auto pictures = f.canvas.OpsOf(TCanvasOp::Kind::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].points[0], (TPoint{150, 125}));
  EXPECT_EQ(pictures[0].points[1], (TPoint{250, 175}));
}

TEST(PlotSurfaceDrawing, PageModeRequestedBeforeTheFirstPaintFollowsItWithTheSheetFrame) {
  Fixture f;
  int repaints = 0;
  f.surface.OnRepaint = [&] { ++repaints; };
  // Page mode requested before the first paint is held back: the first DrawPlot turns it on and
  // requests one repaint.
  f.surface.SetPageMode(true);
  EXPECT_FALSE(f.surface.GetPageMode());
  f.surface.DrawPlot(f.canvas);
  EXPECT_TRUE(f.surface.GetPageMode());
  EXPECT_EQ(repaints, 1);

  f.canvas.Clear();
  f.surface.DrawPlot(f.canvas);
  // 10 mm print margins at 4 pixels per mm, scale 1: the sheet's frame.
  const auto frames = f.canvas.OpsOf(TCanvasOp::Kind::Rectangle);
  const bool framed = std::any_of(frames.begin(), frames.end(), [](const TCanvasOp& op) {
    return op.points[0] == TPoint{40, 40} && op.points[1] == TPoint{360, 260} && op.brush.style == BrushStyle::Clear &&
           op.pen.color == plotcolor::Black;
  });
  EXPECT_TRUE(framed);
  // The plot margins now start at the page margins.
  EXPECT_GE(f.Margins().Right, 40);

  // Once the plot has been drawn, page mode switches off at once.
  f.surface.SetPageMode(false);
  EXPECT_FALSE(f.surface.GetPageMode());
}

TEST(PlotSurfaceDrawing, SelectedCurveIsDrawnAgainInTheSelectionColour) {
  Fixture f;
  TvlkCurve& curve = f.AddCurve({{1, 1}, {9, 9}});
  f.surface.SelectedCurve = &curve;
  // The selected curve is drawn again with the ActiveCaption pen.
  f.surface.DrawPlot(f.canvas);
  const auto lines = f.canvas.OpsOf(TCanvasOp::Kind::Line);
  const auto selected = std::count_if(lines.begin(), lines.end(),
                                      [](const TCanvasOp& op) { return op.pen.color == plotcolor::ActiveCaption; });
  EXPECT_GT(selected, 0);

  // ClearPlot empties the curve list, drops the selection and clears Plotted.
  f.surface.ClearPlot();
  EXPECT_FALSE(f.surface.Plotted());
  EXPECT_EQ(f.surface.SelectedCurve, nullptr);
  EXPECT_TRUE(f.surface.GetCurves().IsEmpty());
}

TEST(PlotSurfaceContent, HandedInCurveListsStayTheCallers) {
  Fixture f;
  TvlkCurves first;
  TvlkCurves second;
  // The surface uses the caller's list without taking it over; setting the same list twice and
  // then another one leaves the first list alive and usable.
  f.surface.SetCurves(&first);
  EXPECT_EQ(&f.surface.GetCurves(), &first);
  EXPECT_TRUE(f.surface.CurvesHandedIn());
  f.surface.SetCurves(&first);
  f.surface.SetCurves(&second);
  EXPECT_EQ(&f.surface.GetCurves(), &second);
  // The first list is still the caller's and usable.
  TvlkCurve curve;
  curve.AddPoint(1, 1);
  first.AddCurve(nullptr, curve);
  EXPECT_EQ(first.GetCount(), 1);
}

TEST(PlotSurfaceContent, LogoLinesAreAppendedAndAnInvisibleLogoIsEmptied) {
  Fixture f;
  TvlkLogoList lines;
  lines.AddLine({"one", nullptr});
  // SetLogo appends the given lines, so passing one line twice gives two; passing the surface's
  // own list adds nothing, and an invisible logo empties the list.
  f.surface.SetLogo(true, lines, 2, 0, BrushStyle::Solid);
  f.surface.SetLogo(true, lines, 2, 0, BrushStyle::Solid);
  EXPECT_EQ(f.surface.GetLogoList().Count(), 2);
  EXPECT_EQ(f.surface.GetLogoList().Corner, 2);
  f.surface.SetLogo(true, f.surface.GetLogoList(), 2, 0, BrushStyle::Solid);
  EXPECT_EQ(f.surface.GetLogoList().Count(), 2);
  f.surface.SetLogo(false, lines, 0, 0, BrushStyle::Solid);
  EXPECT_EQ(f.surface.GetLogoList().Count(), 0);
}

TEST(PlotSurfaceServices, SymbolHalfSizeIsAtLeastOne) {
  struct Case {
    int size;
    int half;
  };
  // Half size is size / 2 but at least 1: 0 and 1 give 1, 2 gives 1 and 7 gives 3.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{7, 3}}) {
    Fixture f;
    f.surface.DrawPlot(f.canvas);
    // Cleared so the only recorded rectangle is the symbol.
    f.canvas.Clear();
    f.surface.DrawSymbol(f.canvas, 0x0000FF, 5, 5, c.size, 0);
    const TPoint at = f.surface.DataToPixel(5, 5);
    const auto squares = f.canvas.OpsOf(TCanvasOp::Kind::Rectangle);
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0].points[0], (TPoint{at.X - c.half, at.Y - c.half})) << c.size;
    EXPECT_EQ(squares[0].pen.color, 0x0000FF);
  }
}

TEST(PlotSurfaceServices, PointLabelsStandOnTheirSideAndMarkedPointsGetACircle) {
  // Text "ab": w 14, h 16, n 7.
  struct Case {
    TPointLabelDirection direction;
    int dx, dy;
  };
  // Offsets of the label's start from the point: East begins 7 right and 8 up, half the 16-pixel
  // height, so it is centred vertically; the western ones start 21 = 14 + 7 to the left; North
  // stands 25 = 16 + 9 above.
  const Case cases[] = {{TPointLabelDirection::pldNorth, -7, -25},   {TPointLabelDirection::pldNorthEast, 7, -17},
                        {TPointLabelDirection::pldEast, 7, -8},      {TPointLabelDirection::pldSouthEast, 7, 1},
                        {TPointLabelDirection::pldSouth, -7, 8},     {TPointLabelDirection::pldSouthWest, -21, 1},
                        {TPointLabelDirection::pldWest, -21, -8},    {TPointLabelDirection::pldNorthWest, -21, -17}};
  for (const Case c : cases) {
    Fixture f;
    TvlkCurve& curve = f.AddCurve({{2, 2}, {5, 5}, {8, 3}});
    auto point = std::next(curve.begin());
    point->ShowPointLabel.Value = true;
    point->MarkPoint.Value = true;
    point->PointLabelText.Value = "ab";
    point->PointDirection.Value = c.direction;
    f.surface.DrawPlot(f.canvas);
    const TPoint at = f.surface.DataToPixel(5, 5);
    const auto texts = f.canvas.OpsOf(TCanvasOp::Kind::Text);
    const auto label = std::find_if(texts.begin(), texts.end(), [](const TCanvasOp& op) { return op.text == "ab"; });
    ASSERT_NE(label, texts.end());
    EXPECT_EQ(label->points[0], (TPoint{at.X + c.dx, at.Y + c.dy})) << static_cast<int>(c.direction);
    EXPECT_EQ(label->brush.style, BrushStyle::Solid);
    const auto circles = f.canvas.OpsOf(TCanvasOp::Kind::Ellipse);
    ASSERT_EQ(circles.size(), 1u);
    // A marked point gets a circle of radius 3 around it.
    EXPECT_EQ(circles[0].points[0], (TPoint{at.X - 3, at.Y - 3}));
    EXPECT_EQ(circles[0].points[1], (TPoint{at.X + 3, at.Y + 3}));
  }
}

TEST(PlotSurfaceServices, PointLabelsScaleWithThePageLikeOtherTexts) {
  Fixture f;
  TvlkCurve& curve = f.AddCurve({{2, 2}, {5, 5}});
  curve.begin()->ShowPointLabel.Value = true;
  curve.begin()->PointLabelText.Value = "p";
  f.surface.DrawPlot(f.canvas);
  // Page mode at scale 0.5 halves the label font from size 10 to 5.
  f.surface.SetPageMode(true);
  f.surface.SetScaleFactor(0.5);
  f.canvas.Clear();
  f.surface.DrawPlot(f.canvas);
  const auto texts = f.canvas.OpsOf(TCanvasOp::Kind::Text);
  const auto label = std::find_if(texts.begin(), texts.end(), [](const TCanvasOp& op) { return op.text == "p"; });
  ASSERT_NE(label, texts.end());
  EXPECT_EQ(label->font.size, 5);
}

}  // namespace
}  // namespace quelvor
