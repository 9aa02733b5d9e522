/*
 * Tests for TvlkCurve and TvlkCurves, drawn on a TestSurface into a TvlkRecordingCanvas whose
 * logged lines, rectangles and texts are inspected by kind. They check the pixels reached,
 * clipping at the plot border, crossing indices, Y ranges, distances, print preparation, legends
 * and curve labels. A TvlkCurves list can chain a second list. Reads, ranges, nearest-curve picks,
 * legends and labels then run through both lists as one sequence, while Clear leaves the chained
 * list alone. Label tests draw the curve, clear the canvas and then draw the label, so only label
 * operations remain and a curve that was not drawn gets no label.
 */
#include "plot/CvlkCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "RecordingMessages.h"
#include "TestSurface.h"
#include "plot/vlkRecordingCanvas.h"

namespace quelvor {
namespace {

// The test surface maps data 0..10 on both axes to pixels 10..110.

TvlkCurve CurveOf(std::initializer_list<TCoordinateSet> points) {
  // Points are added in the order given, so the index of a point in the curve is its place in the
  // braces.
  TvlkCurve curve;
  for (const TCoordinateSet& point : points) curve.AddCoordinate(point);
  return curve;
}

// Each line operation keeps its two end points as points[0] and points[1].
std::vector<std::pair<TPoint, TPoint>> Lines(const TvlkRecordingCanvas& canvas) {
  std::vector<std::pair<TPoint, TPoint>> lines;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOp::Kind::Line)) lines.push_back({op.points[0], op.points[1]});
  return lines;
}

// True for a pixel inside the test surface's plot rectangle, with the borders counted as inside.
bool InPlot(TPoint p) { return p.X >= 10 && p.X <= 110 && p.Y >= 10 && p.Y <= 110; }

TEST(Curve, OnePointDrawsNothingAndHasNoRange) {
  TestSurface surface;
  TvlkRecordingCanvas canvas;
  TvlkCurve curve = CurveOf({{5, 5}});
  curve.Draw(surface, canvas);
  EXPECT_FALSE(curve.Drawn);
  EXPECT_TRUE(canvas.Ops().empty());
  // max and min start at 0 so the test can see that the call writes the fall-back values even
  // though it returns false.
  double max = 0;
  double min = 0;
  EXPECT_FALSE(curve.GetMaxMinY(max, min));
  EXPECT_EQ(max, 10);
  EXPECT_EQ(min, 0);
}

TEST(Curve, InsidePolylineWithSymbolsAtTheFirstEveryThirdAndTheLastPoint) {
  TestSurface surface;
  TvlkRecordingCanvas canvas;
  TvlkCurve curve;
  // Points with x from 1 to 8 and y = 5 map to pixels x 20 to 90 at y 60.
  for (int i = 0; i < 8; ++i) curve.AddPoint(i + 1, 5);
  curve.LineStyle.Symbols.Value = true;
  curve.LineStyle.SymFreq.IntValue = 3;
  curve.Draw(surface, canvas);
  EXPECT_TRUE(curve.Drawn);
  EXPECT_FALSE(curve.NoInsidePoint);
  std::vector<int> symbolX;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOp::Kind::Rectangle))
    symbolX.push_back((op.points[0].X + op.points[1].X) / 2);
  // With SymFreq 3, symbols go at points 1, 4 and 7 (pixels 20, 50 and 80) plus the last point at
  // 90. Each symbol's centre is the middle of its rectangle.
  EXPECT_EQ(symbolX, (std::vector<int>{20, 50, 80, 90})) << "points 1, 4, 7 and the last";
  int drawnLength = 0;
  for (const auto& [from, to] : Lines(canvas))
    if (from.Y == 60 && to.Y == 60) drawnLength += to.X - from.X;
  // The horizontal lengths at y 60 add up to 90 - 20 = 70, so the points are joined once, with no
  // gap and no overlap.
  EXPECT_EQ(drawnLength, 70) << "one polyline from the first point to the last";
  EXPECT_EQ(curve.StartCrossing.Index, 1);
  EXPECT_EQ(curve.EndCrossing.Index, 8);
}

TEST(Curve, LeavingAtTheTopAndComingBackDrawsToAndFromTheBorderOnly) {
  TestSurface surface;
  TvlkRecordingCanvas canvas;
  // The point (5, 12) lies above the plot. The segment from (3, 8) to (5, 12) reaches y = 10 at x
  // = 4, and the segment back down to (7, 8) reaches it at x = 6.
  TvlkCurve curve = CurveOf({{1, 5}, {3, 8}, {5, 12}, {7, 8}, {9, 5}});
  curve.Draw(surface, canvas);
  const auto lines = Lines(canvas);
  for (const auto& [from, to] : lines) {
    EXPECT_TRUE(InPlot(from)) << from.X << "," << from.Y;
    EXPECT_TRUE(InPlot(to)) << to.X << "," << to.Y;
  }
  // The same crossings in pixels: (3, 8) is (40, 30) and the border point (4, 10) is (50, 10); on
  // the way back, (6, 10) is (70, 10) and (7, 8) is (80, 30).
  const std::pair<TPoint, TPoint> toBorder{{40, 30}, {50, 10}};
  const std::pair<TPoint, TPoint> fromBorder{{70, 10}, {80, 30}};
  EXPECT_NE(std::find(lines.begin(), lines.end(), toBorder), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), fromBorder), lines.end());
  // The crossing indices name the first and last points of the drawn run, here points 1 and 5.
  EXPECT_EQ(curve.StartCrossing.Index, 1);
  EXPECT_EQ(curve.EndCrossing.Index, 5);
}

TEST(Curve, SegmentsBetweenTwoOutsidePointsAreCutToThePlot) {
  struct Case {
    TCoordinateSet p, q;
    bool drawn;
    TPoint from, to;
  };
  // Each case gives two points outside the plot and the expected line in pixels. In the second
  // case, y = 15 - 5(x + 1)/3 reaches 10 at x = 2 (pixel 30) and 0 at x = 8 (pixel 90). In the
  // last case, the line is at y 10.67 when x is 0, so it stays above the corner.
  const Case cases[] = {
      {{-5, 5}, {15, 5}, true, {10, 60}, {110, 60}},     // left to right
      {{-1, 15}, {11, -5}, true, {30, 10}, {90, 110}},   // in at the top, out at the bottom
      {{5, -5}, {5, 15}, true, {60, 110}, {60, 10}},     // vertical, bottom to top
      {{-5, -5}, {-1, 20}, false, {}, {}},               // wholly left of the plot
      {{-1, 9}, {2, 14}, false, {}, {}},                 // passes above the corner
  };
  for (const Case& c : cases) {
    TestSurface surface;
    TvlkRecordingCanvas canvas;
    TvlkCurve curve = CurveOf({c.p, c.q});
    curve.LineStyle.LineBetweenPts.Value = false;
    curve.Draw(surface, canvas);
    EXPECT_EQ(curve.Drawn, c.drawn) << c.p.X << "," << c.p.Y;
    // Neither end lies in the plot, so NoInsidePoint holds whether or not a piece is drawn.
    EXPECT_TRUE(curve.NoInsidePoint);
    const auto lines = Lines(canvas);
    if (!c.drawn) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, c.from);
    EXPECT_EQ(lines[0].second, c.to);
    // A single clipped segment still reports the indices of its own two points.
    EXPECT_EQ(curve.StartCrossing.Index, 1);
    EXPECT_EQ(curve.EndCrossing.Index, 2);
  }
}

TEST(Curve, DistanceBesideAVerticalSegmentIsHorizontalWhicheverEndIsHigher) {
  TestSurface surface;
  // Both point orders of one vertical segment: x pixel 60, y pixels from 90 to 30.
  for (const auto& curve : {CurveOf({{5, 2}, {5, 8}}), CurveOf({{5, 8}, {5, 2}})}) {
    TvlkCurve copy;
    copy.Assign(curve);
    int segment = 0;
    // The point (65, 60) lies beside the segment, 5 pixels away horizontally, and segment 1 is
    // reported.
    EXPECT_DOUBLE_EQ(copy.DistanceToCurve(surface, 65, 60, segment), 5);
    EXPECT_EQ(segment, 1);
    // The point (60, 0) lies above the upper end (60, 30), so the distance is measured to that
    // end: 30 pixels.
    EXPECT_DOUBLE_EQ(copy.DistanceToCurve(surface, 60, 0, segment), 30) << "beyond the end: to the end";
  }
  TvlkCurve single = CurveOf({{5, 5}});
  int segment = 0;
  // A single point gives the largest int as the distance.
  EXPECT_EQ(single.DistanceToCurve(surface, 0, 0, segment), 2147483647);
  TvlkCurve outside = CurveOf({{-5, -5}, {-1, -1}});
  // A curve with no point inside the plot gives 10000.
  EXPECT_EQ(outside.DistanceToCurve(surface, 0, 0, segment), 10000);
}

TEST(Curve, RangeSkipsValuesThatAreNotAvailable) {
  // -1.7e308 and NaN are skipped, so the range comes only from 4 and -2.
  TvlkCurve curve = CurveOf({{1, -1.7e308}, {2, std::numeric_limits<double>::quiet_NaN()}, {3, 4}, {4, -2}});
  double max = 0;
  double min = 0;
  EXPECT_TRUE(curve.GetMaxMinY(max, min));
  EXPECT_EQ(max, 4);
  EXPECT_EQ(min, -2);
  TvlkCurve invalid = CurveOf({{1, -1.7e308}, {2, std::numeric_limits<double>::infinity()}});
  // Infinity is skipped as well, which leaves no value at all, so the call returns false.
  EXPECT_FALSE(invalid.GetMaxMinY(max, min)) << "a curve without a valid value takes no part";
}

TEST(Curve, LastSegmentOrANewRange) {
  TestSurface surface;
  TvlkRecordingCanvas canvas;
  TvlkCurve curve = CurveOf({{1, 1}, {2, 2}});
  curve.DrawLastSegment(surface, canvas);
  // Only the newest segment is drawn, from (1, 1) to (2, 2): pixels (20, 100) to (30, 90).
  EXPECT_EQ(Lines(canvas), (std::vector<std::pair<TPoint, TPoint>>{{{20, 100}, {30, 90}}}));
  curve.AddPoint(3, 50);
  // y = 50 lies far outside the shown 0 to 10, and the surface's auto-scale is called once.
  curve.DrawLastSegment(surface, canvas);
  EXPECT_EQ(surface.autoScales, 1);
}

TEST(Curve, LabelledCurvesDrawWiderAndPrintingKeepsSizes) {
  TestSurface surface;
  TvlkRecordingCanvas canvas;
  TvlkCurve curve = CurveOf({{1, 1}, {2, 2}});
  curve.LineStyle.Width.IntValue = 2;
  curve.LineStyle.LabeledAddWidth.IntValue = 3;
  curve.CurveLabel.LabelType().Value = TCurveLabelType::ltOnlyText;
  curve.Draw(surface, canvas);
  // A labelled curve is drawn with Width plus LabeledAddWidth: 2 + 3 = 5.
  EXPECT_EQ(canvas.OpsOf(TCanvasOp::Kind::Line).at(0).pen.width, 5);

  curve.LineStyle.Color.Value = 0x0000FF;
  curve.LineStyle.SymSize = TvlkUnitValue(8, TUnitType::utPix);
  // After the call the width is 3 and the colour black. The pixel symbol size becomes millimetres:
  // 8 pixels at 4 and at 2 give 2 and 4, and the larger, 4, is kept.
  curve.PrepareForPrint(4, 2, 1, true);
  EXPECT_EQ(curve.LineStyle.Width.IntValue, 3);
  EXPECT_EQ(curve.GetColor(), plotcolor::Black);
  EXPECT_EQ(curve.LineStyle.SymSize.UnitType, TUnitType::utmm);
  EXPECT_EQ(curve.LineStyle.SymSize.UnitValue, 4) << "the larger of 8/4 and 8/2 mm";
  // The call brings back the width, colour and symbol size that were in place before printing.
  curve.RestoreAfterPrint(true);
  EXPECT_EQ(curve.LineStyle.Width.IntValue, 2);
  EXPECT_EQ(curve.GetColor(), 0x0000FF);
  EXPECT_EQ(curve.LineStyle.SymSize.UnitType, TUnitType::utPix);
  EXPECT_EQ(curve.LineStyle.SymSize.UnitValue, 8);
}

TEST(Curves, ChainedListsReadAsOneSequenceAndNameTheirOwnNumberInErrors) {
  RecordingMessages messages;
  TvlkCurves list(&messages);
  TvlkCurves hold(&messages);
  // Each curve is a vertical pair at x = i, so a curve's first X tells its position across both
  // lists.
  for (int i = 1; i <= 3; ++i) list.AddCurve(nullptr, CurveOf({{double(i), 0}, {double(i), 1}}));
  for (int i = 4; i <= 5; ++i) hold.AddCurve(nullptr, CurveOf({{double(i), 0}, {double(i), 1}}));
  // After chaining, list reads its curves 1 to 3 from itself and curves 4 and 5 from hold.
  ASSERT_TRUE(list.ChainList(&hold));
  EXPECT_FALSE(hold.ChainList(&list)) << "a loop is refused";
  ASSERT_NE(list.GetCurve(5), nullptr);
  EXPECT_EQ(list.GetCurve(5)->First().X, 5);
  // Index 6 lies past all five curves of both lists.
  EXPECT_EQ(list.GetCurve(6), nullptr);
  TCoordinateSet point{-1, -1};
  EXPECT_FALSE(list.GetCurveCoordinate(7, 1, point));
  EXPECT_FALSE(list.DeleteCurve(6));
  // Each error text shows the index inside the list where the lookup ended: 6 becomes 3 in hold,
  // and 7 becomes 4.
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"Error in getting curve: 3", "Error in getting data from array: 4",
                                                      "Error in removing data from array: 3"}));
  EXPECT_TRUE(list.GetCurveCoordinate(4, 2, point));
  EXPECT_EQ(point, (TCoordinateSet{4, 1}));
  // Curve 4 is hold's first curve, so deleting it leaves hold with one curve.
  EXPECT_TRUE(list.DeleteCurve(4));
  EXPECT_EQ(hold.GetCount(), 1);
  list.Clear();
  EXPECT_EQ(hold.GetCount(), 1) << "a chained list is not cleared with the list that chains it";
}

TEST(Curves, AddStoresACopyAndSetCoordinateBeyondTheEndAddsCurves) {
  TvlkCurves list;
  TvlkCurve source = CurveOf({{1, 2}, {3, 4}});
  source.Name.Value = "Density";
  source.CurveType = 3;
  // AddCurve returns the stored copy, so the point added to source afterwards does not reach it.
  TvlkCurve& stored = list.AddCurve(nullptr, source);
  source.AddPoint(5, 6);
  EXPECT_EQ(stored.GetCount(), 2);
  EXPECT_EQ(stored.Name.Value, "Density");
  EXPECT_EQ(stored.CurveType, 3);
  // Setting point 2 of curve 3 on a one-curve list creates curves 2 and 3, and their points take
  // the pair {7, 8}.
  list.SetCurveCoordinate(nullptr, 3, {7, 8}, 2);
  ASSERT_EQ(list.GetCount(), 3);
  TCoordinateSet point;
  ASSERT_TRUE(list.GetCurveCoordinate(3, 2, point));
  EXPECT_EQ(point, (TCoordinateSet{7, 8}));
  EXPECT_TRUE(list.GetCurveCoordinate(2, 1, point));
  EXPECT_EQ(point, (TCoordinateSet{7, 8})) << "missing points take the same pair";
}

TEST(Curves, RangeOverVisibleCurvesOfBothListsAndTheFallBack) {
  TvlkCurves list;
  TvlkCurves hold;
  list.ChainList(&hold);
  double max = 0;
  double min = 0;
  // With no curves in either list, the range falls back to 0 to 10.
  list.GetMaxMinY(nullptr, max, min);
  EXPECT_EQ(max, 10);
  EXPECT_EQ(min, 0);
  list.AddCurve(nullptr, CurveOf({{0, 1}}));  // one point: takes no part
  list.AddCurve(nullptr, CurveOf({{0, 2}, {1, 3}}));
  TvlkCurve& hidden = list.AddCurve(nullptr, CurveOf({{0, 100}, {1, 200}}));
  hidden.SetVisible(false);
  hold.AddCurve(nullptr, CurveOf({{0, -4}, {1, std::numeric_limits<double>::quiet_NaN()}}));
  // The visible curves give 2 and 3 from list and -4 from hold, with NaN skipped. The hidden
  // curve's 100 to 200 is left out.
  list.GetMaxMinY(nullptr, max, min);
  EXPECT_EQ(max, 3);
  EXPECT_EQ(min, -4);
  // The event is asked for each index. Only index 3, the hidden curve, counts now, so its 200
  // becomes the maximum.
  list.OnIsVisible = [](const TvlkCurves&, TvlkSurfaceView*, int index) { return index == 3; };
  list.GetMaxMinY(nullptr, max, min);
  EXPECT_EQ(max, 200) << "the event decides over ShouldDraw";
}

TEST(Curves, NearestCurveByTypeWithTheChainedListCountedOn) {
  TestSurface surface;
  TvlkRecordingCanvas canvas;
  TvlkCurves list;
  TvlkCurves hold;
  list.ChainList(&hold);
  list.AddCurve(&surface, CurveOf({{2, 0}, {2, 10}}));   // x pixel 30
  list.AddCurve(&surface, CurveOf({{6, 0}, {6, 10}}));   // x pixel 70
  TvlkCurve held = CurveOf({{4.5, 0}, {4.5, 10}});       // x pixel 55
  held.CurveType = 3;
  hold.AddCurve(&surface, held);
  int segment = 0;
  int index = 0;
  // At (50, 60), curves 1 and 2 are each 20 pixels away. With the type arguments 1 and 7, none of
  // the three curves is returned.
  EXPECT_EQ(list.FindNearestCurve(surface, canvas, segment, index, 1, 7, 50, 60), nullptr);
  TvlkCurve* found = list.FindNearestCurve(surface, canvas, segment, index, 1, 1, 50, 60);
  // With 1 and 1, curve 3 is not returned even though it is 5 pixels away; of the two tied curves,
  // the first in list order wins.
  EXPECT_EQ(found, list.GetCurve(1)) << "equal distances: the first in list order";
  EXPECT_EQ(index, 1);
  const auto selected = canvas.OpsOf(TCanvasOp::Kind::Line);
  ASSERT_FALSE(selected.empty());
  // The found curve is drawn again, and its last line uses the selection colour.
  EXPECT_EQ(selected.back().pen.color, 0x00FF00) << "drawn in the selection colour";
  EXPECT_EQ(list.GetCurve(1)->GetColor(), plotcolor::Black) << "and its own colour kept";
  found = list.FindNearestCurve(surface, canvas, segment, index, 2, 1, 56, 60);
  EXPECT_EQ(found, list.GetCurve(3));
  // hold's first curve counts as 1 + 2, the two curves of list before it.
  EXPECT_EQ(index, 3) << "position in the chained list plus the first list's count";
  list.GetCurve(1)->CurveType = 0;
  // The point lies exactly on curve 1, yet once its type is 0 nothing is found.
  EXPECT_EQ(list.FindNearestCurve(surface, canvas, segment, index, 0, 0, 30, 60), nullptr) << "type 0 is never picked";
}

// The legend on the test surface: 1 pixel per mm gives a 10-pixel sample,
// names in Times New Roman 10 are 7 pixels a character and 16 high.
struct LegendCase {
  // One name per curve; an empty name is an unnamed curve.
  std::vector<const char*> names;
  // The expected top-left pixel of each name text that is drawn, in drawing order.
  std::vector<TPoint> nameTopLefts;
};

TEST(CurveNames, LegendFillsColumnsThenRows) {
  // In the first case, "aaaa" is 4 x 7 = 28 pixels, plus the 10-pixel sample, so columns are 38
  // wide: 20, then 58. A third column would end past 110, so "cccc" moves to the next row, 16
  // pixels lower. In the last case, "aa" gives 14 + 10 = 24, so "cc" starts at 44.
  const LegendCase cases[] = {
      // Column width 28 + 10: two columns across 100 pixels.
      {{"aaaa", "bbbb", "cccc"}, {{20, 18}, {58, 18}, {20, 34}}},
      // Names wider than the plot: one column, every name on its own row.
      {{"aaaaaaaaaaaaaaaaaaaa", "b", "c"}, {{20, 18}, {20, 34}, {20, 50}}},
      // Unnamed curves take no place.
      {{"aa", "", "cc"}, {{20, 18}, {44, 18}}},
  };
  for (const LegendCase& c : cases) {
    TestSurface surface;
    TvlkRecordingCanvas canvas;
    TvlkCurves list;
    for (const char* name : c.names) {
      TvlkCurve curve = CurveOf({{0, 0}, {1, 1}});
      curve.Name.Value = name;
      list.AddCurve(&surface, curve);
    }
    list.DrawNames(surface, canvas);
    const auto texts = canvas.OpsOf(TCanvasOp::Kind::Text);
    ASSERT_EQ(texts.size(), c.nameTopLefts.size()) << c.names[0];
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].points[0], c.nameTopLefts[i]) << c.names[0] << i;
  }
}

TEST(CurveNames, SampleLinesSymbolsAndTheChainedList) {
  TestSurface surface;
  TvlkRecordingCanvas canvas;
  TvlkCurves list;
  TvlkCurves hold;
  list.ChainList(&hold);
  TvlkCurve shown = CurveOf({{0, 0}, {1, 1}});
  shown.Name.Value = "one";
  shown.LineStyle.Color.Value = 0x0000FF;
  shown.LineStyle.Symbols.Value = true;
  list.AddCurve(&surface, shown);
  // A copy of the first curve, renamed and hidden, so only its visibility differs.
  TvlkCurve hidden = shown;
  hidden.Name.Value = "hidden";
  hidden.SetVisible(false);
  list.AddCurve(&surface, hidden);
  TvlkCurve held = CurveOf({{0, 0}, {1, 1}});
  held.Name.Value = "two";
  hold.AddCurve(&surface, held);

  list.DrawNames(surface, canvas);
  const auto texts = canvas.OpsOf(TCanvasOp::Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "one");
  EXPECT_EQ(texts[1].text, "two");
  // "one" is 3 x 7 = 21 pixels plus the 10-pixel sample, which gives the 31.
  EXPECT_EQ(texts[1].points[0], (TPoint{20 + 31, 18}));  // "hidden" is not measured
  const auto lines = Lines(canvas);
  ASSERT_GE(lines.size(), 2u);
  // The first two lines drawn belong to the first curve's sample, at rows 26 and 27.
  EXPECT_EQ(lines[0], (std::pair<TPoint, TPoint>{{18, 26}, {15, 26}}));
  EXPECT_EQ(lines[1], (std::pair<TPoint, TPoint>{{18, 27}, {15, 27}}));
  EXPECT_EQ(canvas.OpsOf(TCanvasOp::Kind::Line).front().pen.color, 0x0000FFu);
  EXPECT_FALSE(canvas.OpsOf(TCanvasOp::Kind::Rectangle).empty()) << "square symbol of the first curve";
}

// Curve labels on the test surface (data 0..10 to pixels 10..110, y down).
// "ab" in the default label font is 14 x 16 pixels.
struct LabelFixture {
  TestSurface surface;
  TvlkRecordingCanvas canvas;

  // Sets a text-only label "ab" (14 x 16 pixels) at the given end, position and orientation. Tick
  // length and tick space are fixed in pixels, 3 and 2, so offsets can be checked exactly.
  TvlkCurve& Labelled(TvlkCurve& curve, TLabelEnd end, TLabelPos pos, TLabelOrientation orientation) {
    curve.CurveLabel.LabelType().Value = TCurveLabelType::ltOnlyText;
    curve.CurveLabel.FrontText().Value = "ab";
    curve.CurveLabel.SetLabelEnd(end);
    curve.CurveLabel.SetLabelPos(pos);
    curve.CurveLabel.Orientation().Value = orientation;
    curve.CurveLabel.TickLength() = TvlkUnitValue{3, TUnitType::utPix};
    curve.CurveLabel.TickSpace() = TvlkUnitValue{2, TUnitType::utPix};
    return curve;
  }
  // Draws the curve and its label; the label's text operation, if any.
  std::optional<TCanvasOp> DrawWithLabel(TvlkCurve& curve, bool transparent = false) {
    curve.Draw(surface, canvas);
    // Clears the curve's own operations so the label's are the only ones left.
    canvas.Clear();
    curve.DrawLabel(surface, canvas, transparent);
    const auto texts = canvas.OpsOf(TCanvasOp::Kind::Text);
    if (texts.empty()) return std::nullopt;
    return texts.front();
  }
};

TEST(CurveLabel, NoLabelForOnePointOrANotDrawnCurve) {
  LabelFixture f;
  TvlkCurve one = CurveOf({{5, 5}});
  // A single point draws nothing, so it gets no label.
  EXPECT_FALSE(f.DrawWithLabel(f.Labelled(one, TLabelEnd::leFirst, TLabelPos::lpInside, TLabelOrientation::loHorz)));
  TvlkCurve away = CurveOf({{20, 20}, {30, 30}});
  // Both points lie beyond 10 on both axes; the curve is not drawn, so it gets no label.
  EXPECT_FALSE(f.DrawWithLabel(f.Labelled(away, TLabelEnd::leFirst, TLabelPos::lpInside, TLabelOrientation::loHorz)));
  TvlkCurve none = CurveOf({{2, 5}, {6, 5}});
  // The curve has no label settings, so no label text is drawn.
  EXPECT_FALSE(f.DrawWithLabel(none));
}

TEST(CurveLabel, InsideLabelStandsOnTheFirstPointRaisedByHalfThePen) {
  // The raise above the line grows with the pen width: 2 for widths 1 and 2, and 3 for widths 3
  // and 4.
  const struct {
    int penWidth;
    int raise;
  } cases[] = {{1, 2}, {2, 2}, {3, 3}, {4, 3}};
  for (const auto& c : cases) {
    LabelFixture f;
    TvlkCurve curve = CurveOf({{2, 5}, {6, 5}});  // first point at pixel (30, 60)
    curve.LineStyle.Width.IntValue = c.penWidth;
    const auto text =
        f.DrawWithLabel(f.Labelled(curve, TLabelEnd::leFirst, TLabelPos::lpInside, TLabelOrientation::loAngular));
    ASSERT_TRUE(text);
    EXPECT_EQ(curve.LabelX, 30);
    EXPECT_EQ(curve.LabelY, 60 - c.raise) << c.penWidth;
    // The text's top is LabelY minus the 16-pixel text height, so its lower edge sits on LabelY.
    EXPECT_EQ(text->points[0], (TPoint{30, 60 - c.raise - 16}));
    // Without transparency the text is drawn on a solid brush.
    EXPECT_EQ(text->brush.style, BrushStyle::Solid);
  }
}

TEST(CurveLabel, RisingCurveGivesAPositiveAngle) {
  LabelFixture f;
  // In pixels, (20, 90) to (60, 50) rises to the right by equal amounts, so the angle is pi/4.
  TvlkCurve curve = CurveOf({{2, 2}, {6, 6}});
  const auto text =
      f.DrawWithLabel(f.Labelled(curve, TLabelEnd::leFirst, TLabelPos::lpInside, TLabelOrientation::loAngular), true);
  ASSERT_TRUE(text);
  EXPECT_NEAR(curve.LabelAngle, std::numbers::pi / 4, 1e-12);
  EXPECT_DOUBLE_EQ(text->angleDegrees, 45);
  EXPECT_EQ(text->brush.style, BrushStyle::Clear) << "transparent";
}

TEST(CurveLabel, LabelCrossingTheRightBorderSlidesBackAlongTheCurve) {
  LabelFixture f;
  // Last point at pixel 100: "abcd" would end at 128, past 108. Two points
  // back (pixel 80) it fits.
  TvlkCurve curve = CurveOf({{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}});
  f.Labelled(curve, TLabelEnd::leLast, TLabelPos::lpInside, TLabelOrientation::loHorz);
  curve.CurveLabel.FrontText().Value = "abcd";
  ASSERT_TRUE(f.DrawWithLabel(curve));
  // The x of 80 is the point two steps back. LabelY 58 is the line's y 60 raised by 2, as for pen
  // widths 1 and 2 above.
  EXPECT_EQ(curve.LabelX, 80);
  EXPECT_EQ(curve.LabelY, 58);

  // With only one point to move to, the label is pushed inside the border.
  TvlkCurve shortCurve = CurveOf({{2, 5}, {9, 5}});
  ASSERT_TRUE(
      f.DrawWithLabel(f.Labelled(shortCurve, TLabelEnd::leLast, TLabelPos::lpInside, TLabelOrientation::loHorz)));
  // With only one point to go back to, the text's left edge is set 14 pixels before 108.
  EXPECT_EQ(shortCurve.LabelX, 108 - 14);
  EXPECT_EQ(shortCurve.LabelY, 58);
}

TEST(CurveLabel, InsideLabelOnASegmentBetweenOutsidePointsIsPushedInside) {
  LabelFixture f;
  TvlkCurve curve = CurveOf({{-5, 5}, {15, 5}});
  ASSERT_TRUE(f.DrawWithLabel(f.Labelled(curve, TLabelEnd::leFirst, TLabelPos::lpInside, TLabelOrientation::loHorz)));
  EXPECT_TRUE(curve.NoInsidePoint);
  // The line is clipped at pixel 10, and the label stands at 12, 2 pixels inside the left border.
  EXPECT_EQ(curve.LabelX, 12);
  EXPECT_EQ(curve.LabelY, 58);
}

// Clipped curves: the tick leaves the border at the crossing, the text stands
// beyond the tick and its space, on the crossed side.
TEST(CurveLabel, OutsideLabelsStandBeyondTheTickOnTheCrossedSide) {
  // Right border: the tick runs from (110, 60) 3 pixels out to 113, and the text starts 2 further
  // at 115, with its top at 60 - 8 to centre the 16-pixel height. Left border: the text ends at 7
  // - 2 = 5, so it starts at 5 - 14 = -9. Top border: turned 90 degrees, with y at 7 - 2 and x at
  // 60 - 8. Bottom border: the top is at 113 + 2, and x is 60 - 7 to centre the 14-pixel width.
  const struct {
    std::vector<TCoordinateSet> points;
    TLabelEnd end;
    TLabelOrientation orientation;
    TPoint tickFrom, tickTo, textTopLeft;
    double degrees;
  } cases[] = {
      {{{5, 5}, {15, 5}}, TLabelEnd::leLast, TLabelOrientation::loHorz, {110, 60}, {113, 60}, {115, 52}, 0},
      {{{-5, 5}, {5, 5}}, TLabelEnd::leFirst, TLabelOrientation::loHorz, {10, 60}, {7, 60}, {-9, 52}, 0},
      {{{5, 5}, {5, 15}}, TLabelEnd::leLast, TLabelOrientation::loVert, {60, 10}, {60, 7}, {52, 5}, 90},
      {{{5, -5}, {5, 5}}, TLabelEnd::leFirst, TLabelOrientation::loHorz, {60, 110}, {60, 113}, {53, 115}, 0},
  };
  for (const auto& c : cases) {
    LabelFixture f;
    TvlkCurve curve;
    for (const TCoordinateSet& p : c.points) curve.AddCoordinate(p);
    const auto text = f.DrawWithLabel(f.Labelled(curve, c.end, TLabelPos::lpOutside, c.orientation));
    ASSERT_TRUE(text);
    const auto lines = Lines(f.canvas);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, c.tickFrom);
    EXPECT_EQ(lines[0].second, c.tickTo);
    EXPECT_EQ(text->points[0], c.textTopLeft);
    EXPECT_DOUBLE_EQ(text->angleDegrees, c.degrees);
    // Outside labels get a clear brush even though transparent is false here.
    EXPECT_EQ(text->brush.style, BrushStyle::Clear);
  }
}

// The label's lower edge stands on the raised middle, centred along the
// text: the curve passes under the text, not through it.
TEST(CurveLabel, MiddleLabelStandsCentredOnTheMiddleOfTheVisiblePart) {
  LabelFixture f;
  TvlkCurve curve = CurveOf({{1, 5}, {3, 5}, {9, 5}});  // from pixel 20 to 100
  ASSERT_TRUE(f.DrawWithLabel(f.Labelled(curve, TLabelEnd::leMiddle, TLabelPos::lpInside, TLabelOrientation::loHorz)));
  EXPECT_FALSE(curve.LabelFailed);
  // The visible part runs from pixel 20 to 100, so its middle is 60.
  EXPECT_EQ(curve.MiddleCrossing.CrossX, 60);
  EXPECT_EQ(curve.MiddleCrossing.CrossY, 60);
  // The 14-pixel text is centred on the middle: 60 - 7.
  EXPECT_EQ(curve.LabelX, 60 - 7);
  EXPECT_EQ(curve.LabelY, 58);

  // Along a rising curve: half the 14-pixel text back along 45 degrees.
  TvlkCurve rising = CurveOf({{2, 2}, {6, 6}});
  ASSERT_TRUE(
      f.DrawWithLabel(f.Labelled(rising, TLabelEnd::leMiddle, TLabelPos::lpInside, TLabelOrientation::loAngular)));
  // Half the text is 7 pixels; along 45 degrees that is about 4.95, rounded to 5 on each axis.
  // Going back along a rising curve raises pixel y, so LabelY is the 2-pixel raise plus 5.
  EXPECT_EQ(rising.LabelX, rising.MiddleCrossing.CrossX - 5);
  EXPECT_EQ(rising.LabelY, rising.MiddleCrossing.CrossY - 2 + 5);
}

TEST(CurveLabel, LabelsOfTheChainedListAreDrawnToo) {
  LabelFixture f;
  TvlkCurves list;
  TvlkCurves hold;
  list.ChainList(&hold);
  TvlkCurve curve = CurveOf({{2, 5}, {6, 5}});
  f.Labelled(curve, TLabelEnd::leFirst, TLabelPos::lpInside, TLabelOrientation::loHorz);
  list.AddCurve(&f.surface, curve);
  hold.AddCurve(&f.surface, curve);
  list.Draw(f.surface, f.canvas, 1);
  f.canvas.Clear();
  list.DrawLabels(f.surface, f.canvas, false);
  // One label for the curve in list and one for the copy in hold.
  EXPECT_EQ(f.canvas.OpsOf(TCanvasOp::Kind::Text).size(), 2u);
}

}  // namespace
}  // namespace quelvor

namespace quelvor {
namespace {

// Close curves (one pixel apart) with labels in the middle: each label moves
// along its curve until it covers none drawn before, and stays in the plot.
TEST(CurveLabel, LabelsOfCloseCurvesDoNotCoverEachOther) {
  for (const TLabelEnd end : {TLabelEnd::leMiddle, TLabelEnd::leFirst}) {
    TestSurface surface;
    TvlkRecordingCanvas canvas;
    TvlkCurves list;
    for (int k = 0; k < 4; ++k) {
      TvlkCurve curve;
      // Four curves at y 5.0 to 5.3 map to pixel rows 60, 59, 58 and 57. The 17 points, half a
      // unit apart from x 1 to 9, leave room for each label to move.
      for (int i = 0; i <= 16; ++i) curve.AddCoordinate({1 + i * 0.5, 5 + k * 0.1});
      curve.CurveLabel.LabelType().Value = TCurveLabelType::ltOnlyText;
      curve.CurveLabel.FrontText().Value = "ab";
      curve.CurveLabel.SetLabelEnd(end);
      curve.CurveLabel.Orientation().Value = TLabelOrientation::loHorz;
      list.AddCurve(&surface, curve);
    }
    list.Draw(surface, canvas, 1);
    canvas.Clear();
    list.DrawLabels(surface, canvas, true);
    const auto texts = canvas.OpsOf(TCanvasOp::Kind::Text);
    ASSERT_EQ(texts.size(), 4u);
    // "ab" is 14 x 16 pixels from its top-left corner.
    for (std::size_t a = 0; a < texts.size(); ++a) {
      const TPoint p = texts[a].points[0];
      // Each label's 14 x 16 box must lie wholly inside the plot.
      EXPECT_TRUE(p.X >= 10 && p.X + 14 <= 110 && p.Y >= 10 && p.Y + 16 <= 110) << a;
      for (std::size_t b = 0; b < a; ++b) {
        const TPoint q = texts[b].points[0];
        // Two boxes overlap only when both of their offsets are smaller than the text size.
        EXPECT_FALSE(std::abs(p.X - q.X) < 14 && std::abs(p.Y - q.Y) < 16) << "labels " << b << " and " << a;
      }
    }
  }
}

}  // namespace
}  // namespace quelvor
