// The plot control's own dialogs, reached as a user reaches them: a double
// click on an axis, a zoom rectangle, the Delete key and the right-click menu.

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTemporaryFile>
#include <QTest>

#include "PlotDialogHarness.h"
#include "plot/DvlkAxisset.h"
#include "plot/DvlkMousel.h"
#include "plot/DvlkPlotSet.h"
#include "plot/DvlkPrinset.h"

namespace quelvor {
namespace {

using testing::DialogPlot;
using testing::OnNextModal;

// Converts data coordinates to the surface widget's pixels, so events land on the same data point
// however the plot is laid out.
QPoint Pixel(TvlkPlotSurface& surface, double x, double y) {
  const TPoint p = surface.DataToPixel(x, y);
  return {p.X, p.Y};
}

TEST(PlotDialogsQt, DoubleClickBelowTheXAxisOpensTheAxisDialog) {
  DialogPlot p;
  // The handler is queued before the click because the dialog runs modally inside the click and
  // returns only once a button in it is pressed.
  OnNextModal<TvlkAxisOptionsDlg>([](TvlkAxisOptionsDlg& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "X-axis options");
    d.Controls().title->setText("Time");
    d.Controls().ok->click();
  });
  QWidget* widget = &p.plot.SurfaceWidget();
  // Ten pixels below the x axis at x = 5, where y = 0 is the lower axis limit; screen y grows
  // downwards.
  const QPoint below = Pixel(p.Surface(), 5, 0) + QPoint(0, 10);
  QTest::mouseMove(widget, below);
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, below);
  EXPECT_EQ(p.Surface().XAxis().Title.Value, "Time");
}

TEST(PlotDialogsQt, ZoomRectangleAsksForTheLimitsAndTheAxes) {
  DialogPlot p;
  OnNextModal<TvlkMouseselectDlg>([](TvlkMouseselectDlg& d) {
    // Both axes are offered, and the limits are the dragged corners rounded, so 2.2 is offered as
    // 2.
    EXPECT_TRUE(d.BothOption->isChecked());
    EXPECT_EQ(d.XMin->text().toStdString(), "2");
    d.XMax->setText("6.5");
    // Choosing x only leaves the y limits untouched.
    d.XOption->click();
    d.OkButton->click();
  });
  QWidget* widget = &p.plot.SurfaceWidget();
  const QPoint from = Pixel(p.Surface(), 2.2, 3.3);
  const QPoint to = Pixel(p.Surface(), 6.7, 8.2);
  QTest::mouseMove(widget, from);
  // Holding Alt from press to release makes the drag a zoom rectangle.
  QTest::mousePress(widget, Qt::LeftButton, Qt::AltModifier, from);
  QTest::mouseMove(widget, to);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::AltModifier, to);
  EXPECT_DOUBLE_EQ(p.Surface().XAxis().cMin.Value, 2);
  EXPECT_DOUBLE_EQ(p.Surface().XAxis().cMax.Value, 6.5);
  EXPECT_DOUBLE_EQ(p.Surface().YAxis().cMin.Value, 0);  // x only
  EXPECT_DOUBLE_EQ(p.Surface().YAxis().cMax.Value, 10);
}

TEST(PlotDialogsQt, DeletingACurveAsksFirst) {
  DialogPlot p;
  p.Surface().SelectedCurve = &p.Curve(1);
  // Index 1 is the first curve, the one from (1, 1) to (9, 9).
  p.Curve(1).Deletable = true;
  // Answering No keeps both curves; the selection is set again before the round answered with Yes.
  OnNextModal<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
  p.Surface().DeleteSelectedCurve();
  EXPECT_EQ(p.Surface().GetCurves().GetCount(), 2);
  p.Surface().SelectedCurve = &p.Curve(1);
  OnNextModal<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  p.Surface().DeleteSelectedCurve();
  EXPECT_EQ(p.Surface().GetCurves().GetCount(), 1);
}

TEST(PlotDialogsQt, RightClickMenuOpensFormatAndPageSetup) {
  DialogPlot p;
  QMenu menu;
  p.plot.AddCommands(menu);
  // Looks up an action by its exact menu text and records a failure when none matches.
  const auto action = [&](const char* text) -> QAction* {
    for (QAction* a : menu.actions())
      if (a->text() == text) return a;
    ADD_FAILURE() << text;
    return nullptr;
  };
  // Each handler is queued just before its trigger, because triggering runs the dialog modally and
  // one handler serves only the first dialog it finds.
  OnNextModal<TvlkPlotOptionsDlg>([](TvlkPlotOptionsDlg& d) { d.Controls().cancel->click(); });
  action("Plot format...")->trigger();
  OnNextModal<TvlkPagePrintSetupDlg>([](TvlkPagePrintSetupDlg& d) { d.Controls().cancel->click(); });
  action("Page setup...")->trigger();
  OnNextModal<TvlkAxisOptionsDlg>([](TvlkAxisOptionsDlg& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Y-axis options");
    d.Controls().cancel->click();
  });
  action("Y-axis format...")->trigger();
  QImage copied;
  // The copy goes to the callback instead of the system clipboard and has the surface widget's
  // size.
  p.plot.CopyToClipboard([&](const QImage& image) { copied = image; });
  EXPECT_EQ(copied.size(), p.plot.SurfaceWidget().size());
}

TEST(PlotDialogsQt, HelpButtonOnlyWhileTheManualExists) {
  // QTemporaryFile creates the file when it is opened, which gives a manual that exists on disk.
  QTemporaryFile manual;
  ASSERT_TRUE(manual.open());
  TvlkPlotOptionsDlg plotFormat;
  TvlkAxisOptionsDlg axis;
  // An empty name, and a name with no file behind it in the working folder, both hide the help
  // button.
  plotFormat.SetHelp("", 100);
  axis.SetHelp("Morvik.hlp", 110);
  EXPECT_TRUE(plotFormat.Controls().help->isHidden());
  EXPECT_TRUE(axis.Controls().help->isHidden());
  plotFormat.SetHelp(manual.fileName().toStdString(), 100);
  axis.SetHelp(manual.fileName().toStdString(), 110);
  EXPECT_FALSE(plotFormat.Controls().help->isHidden());
  EXPECT_FALSE(axis.Controls().help->isHidden());
}

}  // namespace
}  // namespace quelvor
