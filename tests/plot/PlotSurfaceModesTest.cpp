/*
 * Tests the mouse and keyboard modes of TvlkPlotSurface using a Plot fixture that draws a small
 * two-curve plot with scripted dialogs and recorded messages. Each test feeds mouse moves, presses
 * and keys into the surface and checks selections, mode flags, axis ranges, dialog calls and event
 * callbacks. The modes exclude one another and need a drawn plot, so the fixture calls DrawPlot
 * before any input. FakeDialogs answers every dialog with one shared flag, and its accepted edits
 * leave marks the tests look for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingMessages.h"
#include "plot/CvlkPlotSurface.h"
#include "plot/vlkRecordingCanvas.h"

namespace quelvor {
namespace {

// Records each dialog request; answer decides whether the dialog is accepted, and accepted edits
// turn the curve green or set the axis maximum to 20 so tests can see them.
class FakeDialogs : public TvlkPlotDialogs {
 public:
  bool ConfirmWarning(const std::string& text) override {
    questions.push_back(text);
    return answer;
  }
  bool MouseSelect(TMouseSelectValues& values) override {
    selects.push_back(values);
    return answer;
  }
  bool EditCurve(TvlkCurve& curve, const TDialogHelp&) override {
    if (answer) curve.SetColor(0x00FF00);
    ++curveEdits;
    return answer;
  }
  bool EditPlotSettings(TvlkPlotSettings&, TTextExtent, const TDialogHelp&) override { return answer; }
  bool EditAxis(TvlkLogLinAxis& axis, const TDialogHelp&) override {
    editedAxis = &axis;
    if (answer) axis.cMax.Value = 20;
    return answer;
  }
  // The text is set whatever the answer, so a placed text always reads "placed".
  bool EditText(TvlkTextSettings& text, const TDialogHelp&) override {
    text.Text.Value = "placed";
    return answer;
  }

  bool answer = true;
  std::vector<std::string> questions;
  std::vector<TMouseSelectValues> selects;
  int curveEdits = 0;
  TvlkLogLinAxis* editedAxis = nullptr;
};

// Field order is shift, alt, ctrl, as the constants below show.
constexpr TShiftState kNone{};
constexpr TShiftState kShift{true, false, false};
constexpr TShiftState kAlt{false, true, false};
constexpr TShiftState kCtrl{false, false, true};
constexpr TShiftState kShiftCtrl{true, false, true};

// A drawn 400 x 300 plot, both axes 0..10, a rising and a falling curve and
// one free text at (8, 2).
struct Plot {
  // Both axes run 0..10 with major ticks every 2 units; the curves cross at (5, 5), so (3, 3) lies
  // only on curve 1 and (3, 7) only on curve 2.
  Plot() {
    surface.SetDialogs(&dialogs);
    surface.Resize(400, 300);
    for (TvlkLogLinAxis* axis : {&surface.XAxis(), &surface.YAxis()}) {
      axis->cMin.Value = 0;
      axis->cMax.Value = 10;
      axis->MajorTickSpace.Value = 2;
    }
    AddCurve({{1, 1}, {9, 9}});
    AddCurve({{1, 9}, {9, 1}});
    TvlkTextSettings text(surface);
    text.Text.Value = "note";
    text.SetLayout(surface.GetLayout(), 8, 2);
    surface.Texts().Add(text);
    // Drawn here once because the modes and the pixel conversions need a drawn plot.
    surface.DrawPlot(canvas);
  }
  void AddCurve(std::initializer_list<TCoordinateSet> points) {
    TvlkCurve curve(&surface);
    for (const TCoordinateSet& point : points) curve.AddCoordinate(point);
    surface.GetCurves().AddCurve(&surface, curve);
  }
  // Converts with the current scale; data values outside 0..10 land in the margins, so y = -1 lies
  // below the plot.
  TPoint At(double x, double y) const { return surface.DataToPixel(x, y); }
  void Press(TPoint p, TShiftState shift = kNone, TMouseButton button = TMouseButton::mbLeft) {
    // The move comes first so the surface has the cursor position before the press, as with a real
    // mouse.
    surface.HandleMouseMove(shift, p.X, p.Y);
    surface.HandleMouseDown(button, shift, p.X, p.Y);
  }
  void Drag(TPoint from, TPoint to, TShiftState shift) {
    Press(from, shift);
    surface.HandleMouseMove(shift, to.X, to.Y);
    surface.HandleMouseUp(to.X, to.Y);
  }
  TvlkCurve* Curve(int number) { return surface.GetCurves().GetCurve(number); }

  TvlkRecordingCanvas canvas;
  RecordingMessages messages;
  FakeDialogs dialogs;
  // Declared after canvas, messages and dialogs, so those members already exist when the surface
  // is constructed with them.
  TvlkPlotSurface surface{canvas, nullptr, &messages};
};

TEST(PlotSurfaceModes, ModesAreExclusiveAndNeedADrawnPlot) {
  TvlkRecordingCanvas canvas;
  TvlkPlotSurface fresh(canvas);
  // A surface that was never drawn refuses measure mode.
  fresh.SetMeasureMode(true);
  EXPECT_FALSE(fresh.MeasureMode());

  Plot plot;
  plot.surface.SetSelectCurveMode(true);
  // Turning measure mode on turns select-curve mode off, and select-text mode then turns measure
  // mode off.
  plot.surface.SetMeasureMode(true);
  EXPECT_TRUE(plot.surface.MeasureMode());
  EXPECT_FALSE(plot.surface.SelectCurveMode());
  plot.surface.SetSelectTextMode(true);
  EXPECT_TRUE(plot.surface.SelectTextMode());
  EXPECT_FALSE(plot.surface.MeasureMode());

  // With no texts left, select-text mode is refused, and the refused request does not end
  // draw-text mode.
  plot.surface.Texts().Clear();
  plot.surface.SetDrawTextMode(true);
  plot.surface.SetSelectTextMode(true);  // no text: nothing at all
  EXPECT_TRUE(plot.surface.DrawTextMode());
  EXPECT_FALSE(plot.surface.SelectTextMode());
}

TEST(PlotSurfaceModes, PolylineHandsItsCurveOverOnlyWithPoints) {
  Plot plot;
  int handed = 0;
  plot.surface.SetDrawPolylineMode(true);
  // Switching polyline mode off with no points adds no curve.
  plot.surface.SetDrawPolylineMode(false);
  EXPECT_EQ(plot.surface.GetCurves().GetCount(), 2);

  plot.surface.SetDrawPolylineMode(true);
  // First point at (2, 2); the Shift press at (6, 3) keeps the last X, so the second point is (2,
  // 3).
  plot.Press(plot.At(2, 2));
  plot.Press(plot.At(6, 3), kShift);  // Shift: straight up from the last point
  plot.Press({1, 1});                 // in the margin
  EXPECT_EQ(plot.messages.shown, std::vector<std::string>{"You can´t draw point outside plot!"});
  EXPECT_TRUE(plot.surface.DrawPolylineMode());
  // Alt + right button with points ends the polyline and ranges nothing.
  const double xMax = plot.surface.XAxis().cMax.Value;
  plot.Press(plot.At(5, -1), kAlt, TMouseButton::mbRight);
  EXPECT_FALSE(plot.surface.DrawPolylineMode());
  EXPECT_EQ(plot.surface.XAxis().cMax.Value, xMax);
  // The two points became curve 3, added to the list.
  ASSERT_EQ(plot.surface.GetCurves().GetCount(), 3);
  TvlkCurve& drawn = *plot.Curve(3);
  ASSERT_EQ(drawn.GetCount(), 2);
  EXPECT_NEAR(drawn.Last().X, drawn.First().X, 1e-9);
  EXPECT_NEAR(drawn.Last().Y, 3, 0.05);

  // With a handler the handler takes the curve instead.
  plot.surface.OnAddDrawnCurve = [&](TvlkPlotSurface&, TvlkCurve& curve) { handed += curve.GetCount(); };
  plot.surface.SetDrawPolylineMode(true);
  plot.Press(plot.At(3, 3));
  plot.surface.HandleKey(TPlotKey::Escape, kNone);
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(plot.surface.GetCurves().GetCount(), 3);
}

TEST(PlotSurfaceModes, MeasuringTakesTwoPointsAndReportsThemOnce) {
  Plot plot;
  std::vector<std::vector<double>> reports;
  plot.surface.OnMeasure = [&](double x1, double y1, double x2, double y2) { reports.push_back({x1, y1, x2, y2}); };
  // Each press adds a measured point; after the second press OnMeasure gets both points once and
  // measure mode ends, so a third press reports nothing.
  plot.surface.SetMeasureMode(true);
  plot.Press(plot.At(2, 4));
  EXPECT_EQ(plot.surface.MeasureCount(), 1);
  plot.Press(plot.At(7, 5));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NEAR(reports[0][0], 2, 0.05);
  EXPECT_NEAR(reports[0][1], 4, 0.05);
  EXPECT_NEAR(reports[0][2], 7, 0.05);
  EXPECT_NEAR(reports[0][3], 5, 0.05);
  EXPECT_FALSE(plot.surface.MeasureMode());
  plot.Press(plot.At(8, 8));
  EXPECT_EQ(reports.size(), 1u);
}

TEST(PlotSurfaceModes, CtrlClickSelectsACurveAndASecondClickUnselectsIt) {
  Plot plot;
  // Ctrl-click picks the curve under the cursor; Ctrl-clicking the selected curve again clears the
  // selection.
  plot.Press(plot.At(3, 3), kCtrl);
  EXPECT_EQ(plot.surface.SelectedCurve, plot.Curve(1));
  EXPECT_EQ(plot.surface.SelectedCurveIndex, 1);
  plot.Press(plot.At(3, 7), kCtrl);
  EXPECT_EQ(plot.surface.SelectedCurve, plot.Curve(2));
  plot.Press(plot.At(3, 7), kCtrl);
  EXPECT_EQ(plot.surface.SelectedCurve, nullptr);
}

TEST(PlotSurfaceModes, ShiftClickInCurveModeSelectsTheTextOnly) {
  Plot plot;
  plot.surface.SetSelectCurveMode(true);
  // (8.5, 2.5) lies inside the box of the text placed at (8, 2); Shift selects the text even in
  // select-curve mode and leaves no curve selected.
  plot.Press(plot.At(8.5, 2.5), kShift);
  ASSERT_NE(plot.surface.SelectedText, nullptr);
  EXPECT_EQ(plot.surface.SelectedText->Text.Value, "note");
  EXPECT_EQ(plot.surface.SelectedCurve, nullptr);
}

TEST(PlotSurfaceModes, ShiftCtrlDragMovesTheSelectedTextWithItsData) {
  Plot plot;
  plot.Press(plot.At(8.5, 2.5), kShift);
  ASSERT_NE(plot.surface.SelectedText, nullptr);
  TvlkTextSettings* text = plot.surface.SelectedText;
  const TPoint corner = text->TextBox[1];
  // A Shift+Ctrl press on corner 1 of the selected text's box starts the drag; dropping it at (3,
  // 6) sets the position to (3, 6), so corner 1 is where PosX and PosY sit.
  plot.Press(corner, kShiftCtrl);
  EXPECT_TRUE(plot.surface.DraggingText());
  const TPoint to = plot.At(3, 6);
  plot.surface.HandleMouseMove(kShiftCtrl, to.X, to.Y);
  EXPECT_EQ(plot.surface.DragCorners()[1], to);
  // Releasing ends the drag, stores the new data position and clears the text selection.
  plot.surface.HandleMouseUp(to.X, to.Y);
  EXPECT_FALSE(plot.surface.DraggingText());
  EXPECT_NEAR(text->PosX, 3, 0.05);
  EXPECT_NEAR(text->PosY, 6, 0.05);
  EXPECT_EQ(plot.surface.SelectedText, nullptr);
}

TEST(PlotSurfaceModes, AltDragZoomsToARoundedRangeOnThePreselectedAxes) {
  struct Case {
    TDataPoint from, to;
    TZoomAxes axes;
  };
  // The start point decides the axes: with both ends inside, both axes zoom; a start below the
  // plot (y = -1) zooms only X and a start left of it (x = -1) only Y. The ranges round to whole
  // units, 2.13..6.71 to 2..7 and 3.3..8.2 to 3..8.
  const Case cases[] = {{{2.13, 3.3}, {6.71, 8.2}, TZoomAxes::zaBoth},
                        {{2.13, -1}, {6.71, 4}, TZoomAxes::zaX},
                        {{-1, 3.3}, {4, 8.2}, TZoomAxes::zaY}};
  for (const Case& c : cases) {
    Plot plot;
    plot.Drag(plot.At(c.from.X, c.from.Y), plot.At(c.to.X, c.to.Y), kAlt);
    // Each drag opens the mouse-select dialog once, with the preselected axes.
    ASSERT_EQ(plot.dialogs.selects.size(), 1u);
    EXPECT_EQ(plot.dialogs.selects[0].Axes, c.axes);
    const TvlkLogLinAxis& x = plot.surface.XAxis();
    const TvlkLogLinAxis& y = plot.surface.YAxis();
    if (c.axes == TZoomAxes::zaY) {
      EXPECT_EQ(x.cMax.Value, 10);
    } else {
      EXPECT_DOUBLE_EQ(x.cMin.Value, 2);
      EXPECT_DOUBLE_EQ(x.cMax.Value, 7);
    }
    if (c.axes == TZoomAxes::zaX) {
      EXPECT_EQ(y.cMax.Value, 10);
    } else {
      EXPECT_DOUBLE_EQ(y.cMin.Value, 3);
      EXPECT_DOUBLE_EQ(y.cMax.Value, 8);
    }
  }
  // A drag that ends where it started asks nothing.
  Plot plot;
  plot.Drag(plot.At(5, 5), plot.At(5, 5), kAlt);
  EXPECT_TRUE(plot.dialogs.selects.empty());
  // A mode takes the press: no rectangle.
  plot.surface.SetSelectCurveMode(true);
  plot.Drag(plot.At(2, 2), plot.At(6, 6), kAlt);
  EXPECT_TRUE(plot.dialogs.selects.empty());
}

// A linear range rounds to the power of its width (an end rounded up to
// zero is 0, never the "-0" the dialog would show); a logarithmic one rounds
// each end outward to a whole digit, so it holds the rectangle.
TEST(PlotSurfaceModes, ZoomRangeRoundsWithinTheAxis) {
  struct Case {
    double lo, hi, min, max;
    bool log = false;
    double axisMin = 0, axisMax = 10;
  };
  // Traces: 2.13..6.71 is 4.58 wide, power 1, so each end rounds to the nearest unit, 2 and 7;
  // 0.213..0.271 is 0.058 wide, power 0.01, giving 0.21 and 0.27; -3..9.96 is 12.96 wide, power
  // 10, so the ends become 0 and 10. Reversed ends come back in order. On log axes 2.31..17.6 goes
  // out to 2..20, 0.0096..0.0104 to 0.009..0.02, and 0.3..1500 is held to the axis limits
  // 0.5..1000.
  for (const Case c : {Case{2.13, 6.71, 2, 7}, Case{6.71, 2.13, 2, 7}, Case{0.213, 0.271, 0.21, 0.27},
                       Case{-3, 9.96, 0, 10}, Case{-0.3, 9.6, 0, 10, false, -10}, Case{-9.6, -0.3, -10, 0, false, -10},
                       Case{2, 20, 2, 20, true, 0.5, 1000},
                       Case{2.31, 17.6, 2, 20, true, 0.5, 1000}, Case{0.3, 1500, 0.5, 1000, true, 0.5, 1000},
                       Case{1e-4, 1e-2, 1e-4, 1e-2, true, 1e-8, 1}, Case{0.0096, 0.0104, 0.009, 0.02, true, 1e-8, 1}}) {
    Plot plot;
    TvlkLogLinAxis& axis = plot.surface.XAxis();
    axis.cMin.Value = c.axisMin;
    axis.cMax.Value = c.axisMax;
    if (c.log) axis.SetAxisType(TAxisType::atLog);
    double lo = c.lo;
    double hi = c.hi;
    // 'x' selects the X axis, whose limits and type were just set.
    plot.surface.RoundZoomRange(lo, hi, 'x');
    EXPECT_NEAR(lo, c.min, 1e-12) << c.lo;
    EXPECT_NEAR(hi, c.max, 1e-12) << c.hi;
    EXPECT_FALSE(lo == 0 && std::signbit(lo)) << c.lo;
    EXPECT_FALSE(hi == 0 && std::signbit(hi)) << c.hi;
  }
}

// Zoomed, a logarithmic axis keeps decade ticks and labels its lower end.
TEST(PlotSurfaceModes, AltDragOnALogarithmicAxis) {
  Plot plot;
  TvlkLogLinAxis& y = plot.surface.YAxis();
  y.cMin.Value = 0.001;
  y.cMax.Value = 10;
  y.SetAxisType(TAxisType::atLog);
  // Redrawn so the pixel positions below use the logarithmic scale.
  plot.surface.DrawPlot(plot.canvas);
  plot.Drag(plot.At(-1, 0.0023), plot.At(3, 0.35), kAlt);  // from left of the plot: y alone
  ASSERT_EQ(plot.dialogs.selects.size(), 1u);
  // 0.0023 rounds down to 0.002 and 0.35 up to 0.4, each to one whole leading digit.
  EXPECT_NEAR(y.cMin.Value, 0.002, 1e-15);
  EXPECT_NEAR(y.cMax.Value, 0.4, 1e-15);
  EXPECT_EQ(y.MinorTickPrMajor.IntValue, 8);
  EXPECT_EQ(y.LabelNumDec.IntValue, 3);
}

TEST(PlotSurfaceModes, AltRightClickRangesTheAxisBesideTheCursor) {
  Plot plot;
  // Y max is 50, well above the curves' top of 9, so ranging Y visibly lowers it.
  plot.surface.YAxis().cMax.Value = 50;
  plot.Press(plot.At(5, -1), kAlt, TMouseButton::mbRight);  // below the plot: X
  EXPECT_EQ(plot.surface.YAxis().cMax.Value, 50);
  plot.Press(plot.At(-1, 5), kAlt, TMouseButton::mbRight);  // left of it: Y
  // Left of the plot the Y axis is ranged to the curves, which reach 9, so the new max lies
  // between 9 and 50.
  EXPECT_LT(plot.surface.YAxis().cMax.Value, 50);
  EXPECT_GE(plot.surface.YAxis().cMax.Value, 9);
}

TEST(PlotSurfaceModes, DeletingTheLastCurveClearsPlottedUntilTheNextPaint) {
  Plot plot;
  // With the dialog answering No, Delete leaves both curves and the selection.
  plot.dialogs.answer = false;
  plot.Press(plot.At(3, 3), kCtrl);
  plot.surface.HandleKey(TPlotKey::Delete, kNone);
  EXPECT_EQ(plot.surface.GetCurves().GetCount(), 2);
  plot.dialogs.answer = true;
  std::vector<TvlkCurve*> deleted;
  // OnBeforeDelete receives the curve that is about to be removed.
  plot.surface.OnBeforeDelete = [&](TvlkPlotSurface&, TvlkCurve& curve) { deleted.push_back(&curve); };
  TvlkCurve* first = plot.Curve(1);
  EXPECT_EQ(plot.surface.SelectedCurve, first);  // still selected after No
  EXPECT_TRUE(plot.surface.HandleKey(TPlotKey::Delete, kNone));
  EXPECT_EQ(deleted, std::vector<TvlkCurve*>{first});
  EXPECT_EQ(plot.surface.SelectedCurve, nullptr);
  // One curve remains, so the plot still counts as drawn; deleting the last curve clears Plotted.
  EXPECT_TRUE(plot.surface.Plotted());
  plot.surface.DeleteCurveAt(1);
  EXPECT_FALSE(plot.surface.Plotted());
  // Three confirmations: the refused delete, the accepted one and DeleteCurveAt.
  EXPECT_EQ(plot.dialogs.questions.size(), 3u);
  plot.surface.DrawPlot(plot.canvas);
  EXPECT_TRUE(plot.surface.Plotted());

  plot.Curve(1);  // none left: reported, nothing selected
  // With no curves and no selection, the key and the direct call end with the message that a curve
  // must be selected first.
  plot.surface.HandleKey(TPlotKey::Delete, kNone);
  plot.surface.DeleteSelectedCurve();
  EXPECT_EQ(plot.messages.shown.back(), "First select a curve");
}

TEST(PlotSurfaceModes, MouseReadoutHoldsItsLastValueOverTheMargins) {
  Plot plot;
  const TPoint inside = plot.At(4, 6);
  plot.surface.HandleMouseMove(kNone, inside.X, inside.Y);
  EXPECT_NEAR(plot.surface.GetMouseX(), 4, 0.05);
  EXPECT_NEAR(plot.surface.GetMouseY(), 6, 0.05);
  // Pixel (2, 2) is in the margin, so the readout keeps the last value from inside the plot, (4,
  // 6).
  plot.surface.HandleMouseMove(kNone, 2, 2);
  EXPECT_NEAR(plot.surface.GetMouseX(), 4, 0.05);
  EXPECT_NEAR(plot.surface.GetMouseY(), 6, 0.05);
}

TEST(PlotSurfaceModes, KeyTable) {
  Plot plot;
  std::vector<std::pair<int, int>> moves;
  plot.surface.OnMoveCursor = [&](int dx, int dy) { moves.push_back({dx, dy}); };
  plot.surface.PlotSettings().SetKeyIntX(3);
  // Left moves by -KeyIntX; the Down move of (0, 2) shows that Add raised KeyIntY to 2, and three
  // Subtracts leave both intervals at the floor of 1. Only the arrow keys call OnMoveCursor.
  EXPECT_TRUE(plot.surface.HandleKey(TPlotKey::Left, kNone));
  EXPECT_TRUE(plot.surface.HandleKey(TPlotKey::Add, kNone));
  EXPECT_TRUE(plot.surface.HandleKey(TPlotKey::Down, kNone));
  EXPECT_TRUE(plot.surface.HandleKey(TPlotKey::Subtract, kNone));
  EXPECT_TRUE(plot.surface.HandleKey(TPlotKey::Subtract, kNone));
  EXPECT_TRUE(plot.surface.HandleKey(TPlotKey::Subtract, kNone));
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{-3, 0}, {0, 2}}));
  EXPECT_EQ(plot.surface.PlotSettings().KeyIntX(), 1);
  EXPECT_EQ(plot.surface.PlotSettings().KeyIntY(), 1);
  EXPECT_FALSE(plot.surface.HandleKey(TPlotKey::Other, kNone));

  // While a zoom is pending, Delete is not handled, and Return, Escape and Space are taken without
  // opening an axis dialog.
  plot.surface.ZoomPending = true;
  EXPECT_FALSE(plot.surface.HandleKey(TPlotKey::Delete, kNone));
  for (TPlotKey key : {TPlotKey::Return, TPlotKey::Escape, TPlotKey::Space})
    EXPECT_TRUE(plot.surface.HandleKey(key, kNone));
  EXPECT_EQ(plot.dialogs.editedAxis, nullptr);
}

TEST(PlotSurfaceModes, ReturnBelowTheAxisFormatsItAndReportsTheOldLimits) {
  Plot plot;
  std::vector<double> reported;
  plot.surface.OnFormatAxis = [&](TvlkPlotSurface&, int axis, double oldMax, double oldMin) {
    reported = {double(axis), oldMax, oldMin};
  };
  const TPoint below = plot.At(5, -1);
  // The cursor rests below the plot, so Return edits the X axis; OnFormatAxis gets axis 0 with old
  // max 10 and old min 0, and the dialog then sets max 20.
  plot.surface.HandleMouseMove(kNone, below.X, below.Y);
  EXPECT_TRUE(plot.surface.HandleKey(TPlotKey::Return, kNone));
  EXPECT_EQ(plot.dialogs.editedAxis, &plot.surface.XAxis());
  EXPECT_EQ(reported, (std::vector<double>{0, 10, 0}));
  EXPECT_EQ(plot.surface.XAxis().cMax.Value, 20);
}

TEST(PlotSurfaceModes, FormattingTheSelectedCurveReportsOldAndNewAndSurvivesAThrowingHandler) {
  Plot plot;
  // With nothing selected, formatting is refused with a message.
  EXPECT_FALSE(plot.surface.FormatSelectedCurve());
  EXPECT_EQ(plot.messages.shown.back(), "First select a curve");
  ColorValue oldColor = -1;
  // The handler sees the curve as it was before the edit, then throws.
  plot.surface.OnCurveFormat = [&](TvlkPlotSurface&, TvlkCurve& before, TvlkCurve&) {
    oldColor = before.GetColor();
    throw std::runtime_error("handler failed");
  };
  // SelectCurve opens the format dialog; the test expects true, the dialog's green kept and the
  // selection cleared even though the handler threw.
  EXPECT_TRUE(plot.surface.SelectCurve(plot.Curve(2)));
  EXPECT_EQ(oldColor, plotcolor::Black);
  EXPECT_EQ(plot.Curve(2)->GetColor(), 0x00FF00);
  EXPECT_EQ(plot.surface.SelectedCurve, nullptr);
}

TEST(PlotSurfaceModes, PlacingATextAddsItWhereClickedAndEndsTheMode) {
  Plot plot;
  plot.surface.SetDrawTextMode(true);
  // One click in draw-text mode asks for the text, adds it at the clicked data point and leaves
  // the mode.
  plot.Press(plot.At(2, 7));
  EXPECT_FALSE(plot.surface.DrawTextMode());
  ASSERT_EQ(plot.surface.Texts().Count(), 2);
  // SetCursor(2) followed by Next() gives the second text, the one just placed.
  plot.surface.Texts().SetCursor(2);
  const TvlkTextSettings* placed = plot.surface.Texts().Next();
  EXPECT_EQ(placed->Text.Value, "placed");
  EXPECT_NEAR(placed->PosX, 2, 0.05);
  EXPECT_NEAR(placed->PosY, 7, 0.05);
}

}  // namespace
}  // namespace quelvor
