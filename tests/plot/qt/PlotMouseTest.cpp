// The mouse modes driven through the plot control with synthetic events.

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "plot/CvlkPlot.h"

namespace quelvor {
namespace {

// Confirms every question and dialog unchanged.
class YesDialogs : public TvlkPlotDialogs {
 public:
  // Every question is answered yes, so a delete goes ahead without a box.
  bool ConfirmWarning(const std::string&) override { return true; }
  // Each zoom proposal is recorded and accepted as offered, so the axes take the rounded values
  // the surface proposed.
  bool MouseSelect(TMouseSelectValues& values) override {
    selects.push_back(values);
    return true;
  }
  bool EditCurve(TvlkCurve&, const TDialogHelp&) override { return true; }
  bool EditPlotSettings(TvlkPlotSettings&, TTextExtent, const TDialogHelp&) override { return true; }
  bool EditAxis(TvlkLogLinAxis&, const TDialogHelp&) override { return true; }
  bool EditText(TvlkTextSettings&, const TDialogHelp&) override { return true; }
  std::vector<TMouseSelectValues> selects;
};

// A shown plot, both axes 0..10, two crossing curves.
struct MousePlot {
  MousePlot() {
    // The dialogs member is declared before plot, so it is built first and destroyed last,
    // outliving the pointer handed over here.
    plot.SetDialogs(&dialogs);
    plot.resize(500, 400);
    for (TvlkLogLinAxis* axis : {&Surface().XAxis(), &Surface().YAxis()}) {
      axis->cMin.Value = 0;
      axis->cMax.Value = 10;
      axis->MajorTickSpace.Value = 2;
    }
    for (const auto& points : {std::vector<TCoordinateSet>{{1, 1}, {9, 9}}, std::vector<TCoordinateSet>{{1, 9}, {9, 1}}}) {
      TvlkCurve curve(&Surface());
      for (const TCoordinateSet& point : points) curve.AddCoordinate(point);
      Surface().GetCurves().AddCurve(&Surface(), curve);
    }
    plot.show();
    // Processing events and grabbing the widget render the shown plot once, so DataToPixel works
    // on a laid-out plot area.
    QApplication::processEvents();
    plot.SurfaceWidget().grab();
  }
  TvlkPlotSurface& Surface() { return plot.Surface(); }
  QPoint At(double x, double y) {
    const TPoint p = Surface().DataToPixel(x, y);
    return {p.X, p.Y};
  }
  QWidget* Widget() { return &plot.SurfaceWidget(); }
  // Moves before pressing so the press arrives where the pointer already is, then moves again
  // while the button is held.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    QTest::mouseMove(Widget(), from);
    QTest::mousePress(Widget(), Qt::LeftButton, modifiers, from);
    QTest::mouseMove(Widget(), to);
    QTest::mouseRelease(Widget(), Qt::LeftButton, modifiers, to);
  }

  YesDialogs dialogs;
  TvlkPlot plot;
};

TEST(PlotMouse, AltDragAndTheContextMenuWayBothZoom) {
  MousePlot m;
  // The drag spans 2.2..6.7 and 3.3..8.2, which become 2..7 and 3..8: each limit is rounded to the
  // nearest whole number.
  m.Drag(m.At(2.2, 3.3), m.At(6.7, 8.2), Qt::AltModifier);
  ASSERT_EQ(m.dialogs.selects.size(), 1u);
  EXPECT_DOUBLE_EQ(m.Surface().XAxis().cMin.Value, 2);
  EXPECT_DOUBLE_EQ(m.Surface().XAxis().cMax.Value, 7);
  EXPECT_DOUBLE_EQ(m.Surface().YAxis().cMin.Value, 3);
  EXPECT_DOUBLE_EQ(m.Surface().YAxis().cMax.Value, 8);

  // ArmZoomRect makes the next plain drag a zoom rectangle; 3.1..5.9 then gives 3..6.
  m.plot.SurfaceWidget().ArmZoomRect();
  m.Drag(m.At(3.1, 4.2), m.At(5.9, 6.8), Qt::NoModifier);
  ASSERT_EQ(m.dialogs.selects.size(), 2u);
  EXPECT_DOUBLE_EQ(m.Surface().XAxis().cMin.Value, 3);
  EXPECT_DOUBLE_EQ(m.Surface().XAxis().cMax.Value, 6);
  // Armed once only: a plain drag afterwards opens nothing.
  m.Drag(m.At(4, 5), m.At(5, 6), Qt::NoModifier);
  EXPECT_EQ(m.dialogs.selects.size(), 2u);
}

TEST(PlotMouse, CtrlClickSelectsAndDeleteRemovesTheCurve) {
  MousePlot m;
  // The point (3, 3) lies on the first curve, from (1, 1) to (9, 9), so a Ctrl-click there selects
  // it.
  QTest::mouseClick(m.Widget(), Qt::LeftButton, Qt::ControlModifier, m.At(3, 3));
  ASSERT_EQ(m.Surface().SelectedCurve, m.Surface().GetCurves().GetCurve(1));
  QTest::mouseMove(m.Widget(), m.At(5, 5));
  // Key events carry no position, so the real cursor is also placed over the plot before Delete is
  // pressed.
  QCursor::setPos(m.Widget()->mapToGlobal(m.At(5, 5)));
  QTest::keyClick(&m.plot, Qt::Key_Delete);
  // YesDialogs confirms the delete, and removing the curve clears the selection.
  EXPECT_EQ(m.Surface().GetCurves().GetCount(), 1);
  EXPECT_EQ(m.Surface().SelectedCurve, nullptr);
}

TEST(PlotMouse, MeasuringWithTwoClicksAndTheReadout) {
  MousePlot m;
  std::vector<double> measured;
  // OnMeasure receives the start and end points as x1, y1, x2, y2 in data units.
  m.Surface().OnMeasure = [&](double x1, double y1, double x2, double y2) { measured = {x1, y1, x2, y2}; };
  std::vector<double> readouts;
  m.plot.SurfaceWidget().OnMouseMove = [&](QMouseEvent&) { readouts.push_back(m.Surface().GetMouseX()); };
  m.Surface().SetMeasureMode(true);
  QTest::mouseMove(m.Widget(), m.At(2, 2));
  ASSERT_FALSE(readouts.empty());
  // A tolerance of 0.05 allows for the data value of the nearest whole pixel.
  EXPECT_NEAR(readouts.back(), 2, 0.05);
  QTest::mouseClick(m.Widget(), Qt::LeftButton, Qt::NoModifier, m.At(2, 2));
  QTest::mouseMove(m.Widget(), m.At(6, 4));
  EXPECT_NEAR(m.Surface().GetMouseX(), 6, 0.05);
  // The second click ends the measurement: it reports the pair and leaves measure mode.
  QTest::mouseClick(m.Widget(), Qt::LeftButton, Qt::NoModifier, m.At(6, 4));
  ASSERT_EQ(measured.size(), 4u);
  EXPECT_NEAR(measured[2], 6, 0.05);
  EXPECT_NEAR(measured[3], 4, 0.05);
  EXPECT_FALSE(m.Surface().MeasureMode());
}

TEST(PlotMouse, PolylineByClicksEndsWithTheRightButton) {
  MousePlot m;
  m.Surface().SetDrawPolylineMode(true);
  for (const QPoint p : {m.At(2, 2), m.At(5, 6), m.At(8, 3)}) {
    QTest::mouseMove(m.Widget(), p);
    QTest::mouseClick(m.Widget(), Qt::LeftButton, Qt::NoModifier, p);
  }
  // After three left clicks the rubber line is still shown, so the polyline is still open.
  EXPECT_TRUE(m.Surface().RubberLine.Shown());
  // A right click ends the polyline, leaves the mode and appends the clicked points as a third
  // curve of three points.
  QTest::mouseClick(m.Widget(), Qt::RightButton, Qt::NoModifier, m.At(8, 3));
  EXPECT_FALSE(m.Surface().DrawPolylineMode());
  ASSERT_EQ(m.Surface().GetCurves().GetCount(), 3);
  EXPECT_EQ(m.Surface().GetCurves().GetCurve(3)->GetCount(), 3);
}

TEST(PlotMouse, PlacedTextIsSelectedWithShiftAndDraggedWithShiftCtrl) {
  MousePlot m;
  m.Surface().SetDrawTextMode(true);
  // In text mode a plain click places one text at the clicked data point.
  QTest::mouseClick(m.Widget(), Qt::LeftButton, Qt::NoModifier, m.At(2, 7));
  ASSERT_EQ(m.Surface().Texts().Count(), 1);
  // SetCursor(1) followed by Next yields the first text.
  m.Surface().Texts().SetCursor(1);
  TvlkTextSettings* text = m.Surface().Texts().Next();
  EXPECT_NEAR(text->PosX, 2, 0.05);

  // A Shift-click half a unit from the text's position selects it.
  QTest::mouseClick(m.Widget(), Qt::LeftButton, Qt::ShiftModifier, m.At(2.5, 7.5));
  ASSERT_EQ(m.Surface().SelectedText, text);
  // The drag starts on the text box corner TextBox[1] and, with Shift and Ctrl held, ends with the
  // text's position at the drop point.
  const QPoint corner(text->TextBox[1].X, text->TextBox[1].Y);
  m.Drag(corner, m.At(6, 4), Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_NEAR(text->PosX, 6, 0.05);
  EXPECT_NEAR(text->PosY, 4, 0.05);
}

}  // namespace
}  // namespace quelvor
