/*
 * Tests the log/linear plot axis by drawing it onto a recording canvas and reading back the
 * recorded lines and texts. Ticks turns line operations into positions and lengths, so a test can
 * tell 8-pixel majors from 4-pixel minors and check their spacing. Texts gives the labels in
 * drawing order. The worked numbers rest on the test surface's 7 pixels per character and 16
 * pixels per text line.
 */
#include "plot/CvlkLogLinAxis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestSurface.h"
#include "plot/vlkRecordingCanvas.h"

namespace quelvor {
namespace {

// One tick line: its coordinate along the axis and its length outward.
struct Tick {
  int pos;
  int length;
};

// Tick lines of a drawn axis: from the axis outward.
std::vector<Tick> Ticks(const TvlkRecordingCanvas& canvas, const TvlkLogLinAxis& axis) {
  std::vector<Tick> ticks;
  // A horizontal axis keeps lines that start on PlotBottom and run straight down. A vertical axis
  // keeps lines that start on PlotLeft and run straight left. Every other line is skipped.
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOp::Kind::Line)) {
    const TPoint from = op.points[0];
    const TPoint to = op.points[1];
    if (axis.IsHorizontal() && from.Y == axis.PlotBottom && to.Y > from.Y && from.X == to.X)
      ticks.push_back({from.X, to.Y - from.Y});
    if (!axis.IsHorizontal() && from.X == axis.PlotLeft && to.X < from.X && from.Y == to.Y)
      ticks.push_back({from.Y, from.X - to.X});
  }
  return ticks;
}

std::vector<std::string> Texts(const TvlkRecordingCanvas& canvas) {
  std::vector<std::string> texts;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOp::Kind::Text)) texts.push_back(op.text);
  return texts;
}

TEST(LogLinAxis, AutoRangeHorizontalAndVertical) {
  TvlkLogLinAxis horizontal(0);
  // 0 to 37.2 rounds out to 0 to 40, with a step of 5, four minors per step and no decimals. The
  // vertical axis starts one step lower, at -5.
  horizontal.SetAutoRange(0, 37.2);
  EXPECT_EQ(horizontal.cMin.Value, 0);
  EXPECT_EQ(horizontal.cMax.Value, 40);
  EXPECT_EQ(horizontal.MajorTickSpace.Value, 5);
  EXPECT_EQ(horizontal.MinorTickPrMajor.IntValue, 4);
  EXPECT_EQ(horizontal.LabelNumDec.IntValue, 0);
  TvlkLogLinAxis vertical(1);
  vertical.SetAutoRange(0, 37.2);
  EXPECT_EQ(vertical.cMin.Value, -5);

  TvlkLogLinAxis time(0);
  time.LabelType.Value = TLabelType::ltTimeAxis;
  // Seconds 100 to 4000 give 600-second steps over 0 to 4200, which is seven steps, labelled in
  // hours and minutes.
  time.SetAutoRange(100, 4000);
  EXPECT_EQ(time.cMin.Value, 0);
  EXPECT_EQ(time.cMax.Value, 4200);
  EXPECT_EQ(time.MajorTickSpace.Value, 600);
  EXPECT_EQ(time.TimeOptions, (TTimeOptions{TTimeOption::toHour, TTimeOption::toMin}));

  TvlkLogLinAxis unchanged(0);
  unchanged.cMax.Value = 7;
  unchanged.SetAutoRange(0, std::numeric_limits<double>::infinity());
  EXPECT_EQ(unchanged.cMax.Value, 7);
}

TEST(LogLinAxis, LinearAxisTicksAndLabelsAtWholeSteps) {
  TestSurface surface;
  TvlkLogLinAxis axis(0);
  axis.PixelsPerMMX = axis.PixelsPerMMY = 1;
  // At 1 pixel per mm the plot spans 10 to 410. Steps of 5 over 0 to 40 put the majors 50 pixels
  // apart, and 8 intervals with 4 minors each give 32.
  axis.SetAutoRange(0, 37.2);
  TvlkRecordingCanvas canvas;
  axis.Draw(canvas, surface, surface.settings);
  EXPECT_EQ(axis.PlotLeft, 10);
  EXPECT_EQ(axis.PlotRight, 410);
  const std::vector<Tick> ticks = Ticks(canvas, axis);
  std::vector<int> majors;
  int minors = 0;
  for (const Tick& tick : ticks) {
    if (tick.length == 8) majors.push_back(tick.pos);
    if (tick.length == 4) ++minors;
  }
  EXPECT_EQ(majors, (std::vector<int>{10, 60, 110, 160, 210, 260, 310, 360, 410}));
  EXPECT_EQ(minors, 32) << "four between each pair of majors, none beyond 40";
  EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"0", "5", "10", "15", "20", "25", "30", "35", "40"}));
  // Label "5" is 7 pixels wide, so 7 / 2 truncates to 3 and its left edge lands at 57.
  const TCanvasOp label = canvas.OpsOf(TCanvasOp::Kind::Text)[1];
  // Bottom-centred at the tick, on the labels' line 8 + 16 pixels below the axis.
  EXPECT_EQ(label.points[0], (TPoint{60 - 7 / 2, 290 + 24 - 16}));
}

TEST(LogLinAxis, LogarithmicAxisFromHalfTo200) {
  TestSurface surface;
  TvlkLogLinAxis axis(0);
  axis.PixelsPerMMX = axis.PixelsPerMMY = 1;
  axis.SetAxisType(TAxisType::atLog);
  // The switch to a log type is refused while a limit is 0; with both limits at 1 it is taken.
  EXPECT_EQ(axis.AxisType().Value, TAxisType::atLinear) << "limits still 0";
  axis.cMin.Value = axis.cMax.Value = 1;
  axis.SetAxisType(TAxisType::atLog);
  // 0.5 stays the minimum, 120 rounds up to 200, and 8 minors per decade mark the values 2 to 9.
  axis.SetAutoRange(0.5, 120);
  EXPECT_EQ(axis.cMin.Value, 0.5);
  EXPECT_EQ(axis.cMax.Value, 200);
  EXPECT_EQ(axis.LabelNumDec.IntValue, 1);
  EXPECT_EQ(axis.MinorTickPrMajor.IntValue, 8);
  TvlkRecordingCanvas canvas;
  axis.Draw(canvas, surface, surface.settings);
  const std::vector<Tick> ticks = Ticks(canvas, axis);
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front().pos, 10) << "first tick at 0.5, the left end";
  EXPECT_EQ(ticks.front().length, 4) << "a minor tick";
  EXPECT_EQ(ticks.back().pos, 410) << "last tick at 200, the right end";
  EXPECT_EQ(ticks.back().length, 4);
  // The 25 ticks are: 5 minors for 0.5 to 0.9, a major plus 8 minors in each of the decades 1 and
  // 10, then 100 and 200. That is 5 + 9 + 9 + 2, and 1, 10 and 100 are the 3 majors.
  EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(), [](const Tick& t) { return t.length == 8; }), 3);
  EXPECT_EQ(ticks.size(), 25u) << "0.5 to 0.9, the decades 1, 10 and 100 with their minors, and 200";
  EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"0.5", "1.0", "10.0", "100.0", "200.0"}));
  // Decades lie at equal distances.
  std::vector<int> majors;
  for (const Tick& tick : ticks)
    if (tick.length == 8) majors.push_back(tick.pos);
  EXPECT_EQ(majors[1] - majors[0], majors[2] - majors[1]);
}

// Crowded ticks beside a decade drop their labels rather than overlap it;
// the decades keep theirs.
TEST(LogLinAxis, LogarithmicLabelsNeverTouch) {
  struct Case {
    std::uint8_t kind;
    double min, max;
    std::vector<std::string> labels;
  };
  // Kind 0 is the horizontal axis and kind 1 the vertical, as in the tests above.
  const Case cases[] = {
      {1, 0.8, 300, {"1.0", "10.0", "100.0", "300.0"}},  // 0.8 sits 11 pixels below 1.0
      {1, 0.5, 300, {"0.5", "1.0", "10.0", "100.0", "300.0"}},
      {0, 0.9, 20000, {"1.0", "10.0", "100.0", "1000.0", "10000.0"}},  // wide labels 28 pixels apart
      {0, 0.5, 110, {"0.5", "1.0", "10.0", "100.0"}},  // 110 is 6 pixels beside 100
      // Majors at powers of ten only: 150 or 120 starts no decade.
      {0, 150, 5000, {"200.0", "1000.0", "5000.0"}},
      {0, 120, 5000, {"200.0", "1000.0", "5000.0"}},
      {0, 200, 5000, {"200.0", "1000.0", "5000.0"}},
  };
  for (const Case& c : cases) {
    TestSurface surface;
    TvlkLogLinAxis axis(c.kind);
    axis.PixelsPerMMX = axis.PixelsPerMMY = 1;
    // The log type is set while the limits are 1 and 10. The real limits are then written
    // directly, so Draw sees them without auto-ranging.
    axis.cMin.Value = 1;
    axis.cMax.Value = 10;
    axis.SetAxisType(TAxisType::atLog);
    axis.cMin.Value = c.min;
    axis.cMax.Value = c.max;
    axis.LabelNumDec.IntValue = 1;
    TvlkRecordingCanvas canvas;
    axis.Draw(canvas, surface, surface.settings);
    EXPECT_EQ(Texts(canvas), c.labels) << c.min << " to " << c.max;
  }
}

TEST(LogLinAxis, DrawingRepairsImpossibleSettings) {
  TestSurface surface;
  TvlkRecordingCanvas canvas;

  // Draw corrects settings it cannot use. A log axis gets 8 minors, a zero minimum turns the axis
  // back to linear, equal limits are pulled apart by 1e-11, and a tiny step cannot produce
  // unbounded ticks.
  TvlkLogLinAxis odd(0);
  odd.cMin.Value = 1;
  odd.cMax.Value = 1000;
  odd.SetAxisType(TAxisType::atLog);
  ASSERT_EQ(odd.AxisType().Value, TAxisType::atLog);
  odd.Draw(canvas, surface, surface.settings);
  EXPECT_EQ(odd.MinorTickPrMajor.IntValue, 8) << "9 is no logarithmic choice";

  TvlkLogLinAxis zero(0);
  zero.cMin.Value = 1;
  zero.cMax.Value = 100;
  zero.SetAxisType(TAxisType::atLog);
  zero.cMin.Value = 0;
  zero.Draw(canvas, surface, surface.settings);
  EXPECT_EQ(zero.AxisType().Value, TAxisType::atLinear);

  TvlkLogLinAxis flat(0);
  flat.cMin.Value = flat.cMax.Value = 3;
  flat.Draw(canvas, surface, surface.settings);
  EXPECT_DOUBLE_EQ(flat.cMax.Value, 3.00000000001);

  TvlkLogLinAxis tinyStep(0);
  tinyStep.cMax.Value = 1;
  tinyStep.MajorTickSpace.Value = 1e-9;
  tinyStep.MinorTickPrMajor.IntValue = 0;
  canvas.Clear();
  tinyStep.Draw(canvas, surface, surface.settings);
  // A step of 1e-9 over a range of 1 would mean a billion majors.
  EXPECT_LE(Ticks(canvas, tinyStep).size(), 20000u) << "a typed step far below the range is bounded";
}

TEST(LogLinAxis, TimeTitleAndBlankTitle) {
  TvlkLogLinAxis time(0);
  time.Title.Value = "defaultTIME";
  time.LabelType.Value = TLabelType::ltTimeAxis;
  // On a time axis the "defaultTIME" title is replaced by one naming the time format, which is
  // built from TimeOptions.
  EXPECT_EQ(time.DrawnTitle(), "Time [hh:mm:ss]");
  time.TimeOptions = {TTimeOption::toDays, TTimeOption::toHour, TTimeOption::toMSec};
  EXPECT_EQ(time.DrawnTitle(), "Time [dd-hh.ms]");
  time.LabelType.Value = TLabelType::ltFixed;
  EXPECT_EQ(time.DrawnTitle(), "defaultTIME") << "a fixed-label axis draws the title as typed";

  TestSurface surface;
  TvlkLogLinAxis blank(0);
  blank.Title.Value = "   ";
  blank.PixelsPerMMX = blank.PixelsPerMMY = 1;
  EXPECT_EQ(blank.GetTitleLength(), 0);
  TvlkRecordingCanvas canvas;
  blank.Draw(canvas, surface, surface.settings);
  for (const std::string& text : Texts(canvas)) EXPECT_NE(text, "   ");
  EXPECT_TRUE(blank.FitMargin(canvas, surface.settings));
  // "A" (16) + tick (8) + "99" (16): no room for a title.
  EXPECT_EQ(surface.settings.YBottom.MarginValue(), 40);
  // A real title adds 4 pixels of spacing and one 16-pixel line to the 40-pixel margin.
  blank.Title.Value = "T";
  blank.FitMargin(canvas, surface.settings);
  EXPECT_EQ(surface.settings.YBottom.MarginValue(), 40 + 4 + 16) << "title margin and title height";
}

TEST(LogLinAxis, GridLinesAndTheVerticalAxisSkipsTheBottomLine) {
  TestSurface surface;
  // Steps of 5 over 0 to 10 put majors at 0, 5 and 10. The horizontal axis draws a grid line at
  // each of them, while the vertical one leaves out the line at the bottom, giving 2.
  for (std::uint8_t kind : {0, 1}) {
    TvlkLogLinAxis axis(kind);
    axis.cMax.Value = 10;
    axis.MajorTickSpace.Value = 5;
    axis.MinorTickPrMajor.IntValue = 0;
    axis.GridMajor.Value = true;
    axis.GridStyle.Color.Value = 0x00FF00;
    TvlkRecordingCanvas canvas;
    axis.Draw(canvas, surface, surface.settings);
    int gridLines = 0;
    for (const TCanvasOp& op : canvas.OpsOf(TCanvasOp::Kind::Line))
      if (op.pen.color == 0x00FF00) ++gridLines;
    EXPECT_EQ(gridLines, kind == 0 ? 3 : 2) << "kind " << int(kind);
  }
}

TEST(LogLinAxis, MarginsFitTheLabelsAndLinkedPlotsShareTheWiderOne) {
  TestSurface upper;
  TestSurface lower;
  upper.yAxis.cMax.Value = 100000;
  upper.yAxis.LabelNumDec.IntValue = 0;
  lower.yAxis.cMax.Value = 10;
  lower.yAxis.LabelNumDec.IntValue = 0;
  TvlkRecordingCanvas canvas;
  // FitMargin reports whether it changed a margin: true the first time, false on the repeat.
  EXPECT_TRUE(upper.yAxis.FitMargin(canvas, upper.settings));
  // "A" (7) + tick (8) + "100000" (42) + 2.
  EXPECT_EQ(upper.settings.XLeft.MarginValue(), 59);
  EXPECT_FALSE(upper.yAxis.FitMargin(canvas, upper.settings)) << "nothing changes the second time";

  // Linking lower to upper, with upper marked linked, raises lower's left margin from the narrower
  // one needed for "10" to the shared 59.
  lower.settings.LinkPlots(&upper, true);
  upper.settings.Linked = true;
  EXPECT_TRUE(lower.yAxis.FitMargin(canvas, lower.settings));
  EXPECT_EQ(lower.settings.XLeft.MarginValue(), 59) << "raised to the upper plot's margin";
  EXPECT_EQ(upper.settings.XLeft.MarginValue(), 59);
}

TEST(LogLinAxis, PrintingKeepsScreenLengthsAndCanPrintBlack) {
  TvlkLogLinAxis axis(0);
  axis.PixelsPerMMX = axis.PixelsPerMMY = 4;
  axis.AxisStyle.Color.Value = 0x0000FF;
  axis.GridStyle.Width.IntValue = 1;
  // Preparing for 12 px/mm turns pixel lengths into millimetres at the screen's 4 px/mm: 8 px
  // becomes 2 mm, which is drawn as 24 printer pixels. It also forces black and scales the grid
  // width by 12 / 4 = 3.
  axis.PrepareForPrinter(12, 12, true, 2);
  EXPECT_EQ(axis.MajorTickLength.UnitType, TUnitType::utmm);
  EXPECT_EQ(axis.MajorTickLength.UnitValue, 2) << "8 px at 4 px/mm";
  EXPECT_EQ(axis.MajorTickLength.ToPixels(axis.PixelsPerMMY), 24);
  EXPECT_EQ(axis.AxisStyle.Color.Value, plotcolor::Black);
  EXPECT_EQ(axis.GridStyle.Color.Value, plotcolor::Black);
  EXPECT_EQ(axis.GridStyle.Width.IntValue, 3);
  // Restoring at 4 px/mm gives back 8 pixels and the axis colour, and the grid colour comes back
  // as silver.
  axis.RestoreFromPrinter(4, 4, true, 2);
  EXPECT_EQ(axis.MajorTickLength.UnitType, TUnitType::utPix);
  EXPECT_EQ(axis.MajorTickLength.UnitValue, 8);
  EXPECT_EQ(axis.AxisStyle.Color.Value, 0x0000FF);
  EXPECT_EQ(axis.GridStyle.Color.Value, plotcolor::Silver);
  EXPECT_EQ(axis.GridStyle.Width.IntValue, 1);
}

TEST(LogLinAxis, LabelTextsAndEvents) {
  TvlkLogLinAxis axis(1);
  axis.LabelNumDec.IntValue = 2;
  // A label that rounds to zero loses its minus sign. Exponential labels keep two mantissa
  // decimals (1234.5 gives 1.23E3), and time labels read 3661 seconds as 1 h, 1 min and 1 s.
  EXPECT_EQ(axis.LabelText(-1e-17), "0.00") << "no sign on a label that rounds to zero";
  EXPECT_EQ(axis.LabelText(-1.5), "-1.50");
  axis.LabelType.Value = TLabelType::ltExponential;
  EXPECT_EQ(axis.LabelText(1234.5), "1.23E3");
  axis.LabelType.Value = TLabelType::ltTimeAxis;
  EXPECT_EQ(axis.LabelText(3661), "01:01:01");
  axis.LabelType.Value = TLabelType::ltFixed;
  axis.OnGetLabelText = [](const TvlkLogLinAxis&, double value) { return " v " + std::to_string(int(value)); };
  // The event returns " v 7" and LabelText gives "v7", so blanks are removed from its text.
  EXPECT_EQ(axis.LabelText(7), "v7");
  axis.OnGetMaxStr = [](const TvlkLogLinAxis&, TvlkCanvas&) { return std::string("123456789"); };
  TvlkRecordingCanvas canvas;
  // The string from OnGetMaxStr sets the widest label: 9 characters at 7 pixels give 63, plus the
  // 8-pixel tick and 2.
  EXPECT_EQ(axis.GetLabelWidth(canvas), 8 + 63 + 0 + 2);

  TvlkLogLinAxis copy(0);
  // AssignAxis copies settings such as kind and decimals but leaves the event handlers empty.
  copy.AssignAxis(axis);
  EXPECT_EQ(copy.AxisKind, 1);
  EXPECT_EQ(copy.LabelNumDec.IntValue, 2);
  EXPECT_FALSE(copy.OnGetLabelText) << "events are not copied";
}

}  // namespace
}  // namespace quelvor
