#include "plot/CvlkPagePlotControl.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/CvlkDoubleCheckListBox.h"

namespace quelvor {
namespace {

struct ShownControl {
  ShownControl() {
    control.resize(640, 480);
    control.show();
    QApplication::processEvents();
  }
  TvlkCurve& Add(const std::string& name, double xEnd = 10) {
    auto curve = control.CreateCurve(name, true, CycleColorRequest, 1);
    curve->AddPoint(0, 0);
    curve->AddPoint(xEnd, 5);
    return control.AddCurve(*curve);
  }
  TvlkPagePlotControl control;
};

TEST(PagePlotControlTest, PagesCaptionsAndCurvesOnTheActivePageOnly) {
  ShownControl shown;
  TvlkPagePlotControl& control = shown.control;
  ASSERT_EQ(control.GetPageCount(), 1);
  EXPECT_EQ(control.tabText(0), "Plot 1");
  shown.Add("a");
  control.AddPlotPage();
  control.AddPlotPage("Mine");
  EXPECT_EQ(control.tabText(1), "Plot 2");
  EXPECT_EQ(control.tabText(2), "Mine");
  EXPECT_EQ(control.GetActivePageIndex(), 2);
  EXPECT_EQ(control.GetPage(2).Flags().CurveChecked.Count(), 1);

  control.SetActivePageIndex(1);
  shown.Add("b");
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(control.GetPage(page).Flags().CurveChecked.Get(1), page == 1) << page;
  }
  EXPECT_TRUE(control.Curves().IsCurveVisible(nullptr, 2));
  EXPECT_FALSE(control.Curves().IsCurveVisible(nullptr, 1));
  control.setCurrentIndex(0);  // a tab click runs the same change handling
  EXPECT_TRUE(control.Curves().IsCurveVisible(nullptr, 1));
  EXPECT_FALSE(control.Curves().IsCurveVisible(nullptr, 2));
  // Every page draws from the shared list.
  EXPECT_EQ(&control.GetPage(2).Plot().Surface().GetCurves(), &control.Curves());
}

TEST(PagePlotControlTest, ListBoxItemsHoldNamesAndDrawnCurves) {
  ShownControl shown;
  TvlkPagePlotControl& control = shown.control;
  TvlkDoubleCheckListBox list;
  control.SetCurveListBox(&list);
  shown.Add("T");
  TvlkCurve& hidden = shown.Add("P");
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(1)->text(), "P");
  EXPECT_EQ(control.GetCurveIndex(1), 2);
  EXPECT_EQ(list.GetCheckColor(1), 0xFF0000);  // second colour of the cycle
  EXPECT_TRUE(list.GetChecked(0));

  // A new page shows its own (empty) flags in the list.
  control.AddPlotPage();
  EXPECT_FALSE(list.GetChecked(0));
  control.SetActivePageIndex(0);
  EXPECT_TRUE(list.GetChecked(0));

  control.HoldCurve(1);
  control.HoldCurve(1);
  EXPECT_EQ(control.HoldCurves().GetCurve(1)->Name.Value, "T_1");
  EXPECT_EQ(control.HoldCurves().GetCurve(2)->Name.Value, "T_1");
  EXPECT_EQ(control.HoldCurves().GetCurve(1)->CurveType, 3);
  EXPECT_EQ(control.Curves().GetCount(), 2);  // held curves stay in the curve list

  TvlkPlotSurface& surface = control.GetActivePlot().Surface();
  for (int i = 0; i < 2; ++i) {
    TvlkCurve drawn(&surface);
    drawn.AddPoint(1, 1);
    surface.OnAddDrawnCurve(surface, drawn);
  }
  EXPECT_EQ(control.HoldCurves().GetCurve(3)->Name.Value, "UserCurve 1");
  EXPECT_EQ(control.HoldCurves().GetCurve(4)->Name.Value, "UserCurve 2");

  // Deleting a listed curve takes its item and flags along.
  (void)hidden;
  TvlkCurve& first = *control.Curves().GetCurve(1);
  surface.OnBeforeDelete(surface, first);
  control.Curves().DeleteCurve(1);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.item(0)->text(), "P");
  EXPECT_EQ(control.GetCurveIndex(0), 1);
  EXPECT_EQ(control.GetPage(0).Flags().CurveChecked.Count(), 1);
  EXPECT_TRUE(control.GetPage(0).Flags().CurveChecked.Get(0));
}

TEST(PagePlotControlTest, ListMenuSelectsAllAndCheckClicksFollowTheList) {
  ShownControl shown;
  TvlkPagePlotControl& control = shown.control;
  TvlkDoubleCheckListBox list;
  control.SetCurveListBox(&list);
  shown.Add("a");
  shown.Add("b");
  QList<QAction*> actions = control.CurveListMenu().actions();
  ASSERT_EQ(actions.size(), 4);
  actions[1]->trigger();  // deselect all
  EXPECT_FALSE(list.GetChecked(0));
  EXPECT_FALSE(control.Curves().IsCurveVisible(nullptr, 2));
  actions[0]->trigger();
  EXPECT_TRUE(list.GetChecked(1));

  list.setCurrentRow(1);
  list.SetChecked(1, false);
  emit list.clickCheck();
  QApplication::processEvents();
  EXPECT_FALSE(control.GetActiveSheet().Flags().CurveChecked.Get(1));
  EXPECT_TRUE(control.GetActiveSheet().Flags().CurveChecked.Get(0));

  list.clearSelection();
  list.item(0)->setSelected(true);
  actions[3]->trigger();  // hold
  ASSERT_EQ(control.HoldCurves().GetCount(), 1);
  EXPECT_EQ(control.HoldCurves().GetCurve(1)->Name.Value, "a_1");
}

TEST(PagePlotControlTest, ClearCurvesLeavesOnePagePlot1AndRestartsTheCycle) {
  ShownControl shown;
  TvlkPagePlotControl& control = shown.control;
  TvlkDoubleCheckListBox list;
  control.SetCurveListBox(&list);
  shown.Add("a");
  control.AddPlotPage();
  control.AddPlotPage();
  control.HoldCurve(1);
  control.ClearCurves();
  EXPECT_EQ(control.GetPageCount(), 1);
  EXPECT_EQ(control.tabText(0), "Plot1");
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(control.Curves().GetCount(), 0);
  EXPECT_EQ(control.HoldCurves().GetCount(), 0);
  EXPECT_EQ(control.CreateCurve("x", true, CycleColorRequest, 1)->GetColor(), 0x000000);
  EXPECT_EQ(control.AddPlotPage().windowTitle(), "");
  EXPECT_EQ(control.tabText(1), "Plot 4");  // the page counter goes on
}

TEST(PagePlotControlTest, CaptionEditorOnTheActiveTabOnly) {
  ShownControl shown;
  TvlkPagePlotControl& control = shown.control;
  control.AddPlotPage();
  QTabBar& bar = *control.tabBar();
  int changed = 0;
  control.OnPageCaptionChanged = [&] { ++changed; };

  QTest::mouseClick(&bar, Qt::RightButton, {}, bar.tabRect(0).center());
  EXPECT_FALSE(control.CaptionEditorOpen());
  QTest::mouseClick(&bar, Qt::RightButton, {}, bar.tabRect(1).center());
  ASSERT_TRUE(control.CaptionEditorOpen());
  EXPECT_EQ(control.CaptionEditor().text(), "Plot 2");
  // No page change while editing.
  control.setCurrentIndex(0);
  EXPECT_EQ(control.GetActivePageIndex(), 1);

  control.CaptionEditor().setText("Pressure");
  QTest::keyClick(&control.CaptionEditor(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(control.CaptionEditorOpen());
  EXPECT_EQ(control.tabText(1), "Pressure");
  EXPECT_EQ(changed, 1);

  QTest::mouseDClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center());
  EXPECT_TRUE(control.CaptionEditorOpen());
}

TEST(PagePlotControlTest, MeasureShowsTheDeltasAndRaisesTheEvent) {
  ShownControl shown;
  TvlkPagePlotControl& control = shown.control;
  double dx = 0;
  double dy = 0;
  int measured = 0;
  control.ShowDelta = [&](double x, double y) { dx = x; dy = y; };
  control.OnPlotMeasure = [&](TvlkPlotSurface&, double, double, double, double) { ++measured; };
  TvlkPlotSurface& surface = control.GetActivePlot().Surface();
  surface.OnMeasure(1, 2, 4, 8);
  EXPECT_DOUBLE_EQ(dx, 3);
  EXPECT_DOUBLE_EQ(dy, 6);
  control.DefaultMeasure = false;
  surface.OnMeasure(0, 0, 1, 1);
  EXPECT_DOUBLE_EQ(dx, 3);
  EXPECT_EQ(measured, 2);
}

TEST(PlotTabSheetTest, DataWindowsOnTheXAxis) {
  ShownControl shown;
  TvlkPagePlotControl& control = shown.control;
  shown.Add("long", 20000);
  TvlkPlotTabSheet& page = control.GetActiveSheet();
  TvlkLogLinAxis& x = page.Plot().Surface().XAxis();
  int reported = 0;
  control.OnDataWindowChange = [&](TvlkPlotTabSheet& sender, TDataWindow window) {
    EXPECT_EQ(&sender, &page);
    EXPECT_EQ(window, TDataWindow::dw1Hour);
    ++reported;
  };

  page.DataWindowBox().setCurrentIndex(static_cast<int>(TDataWindow::dw1Hour));
  emit page.DataWindowBox().activated(static_cast<int>(TDataWindow::dw1Hour));
  EXPECT_EQ(reported, 1);
  EXPECT_FALSE(page.AutoScaleX);
  EXPECT_TRUE(page.DataScrollBar().isVisible());
  EXPECT_EQ(page.DataScrollBar().minimum(), 6);
  EXPECT_GE(page.DataScrollBar().maximum(), 33);
  EXPECT_DOUBLE_EQ(x.cMax.Value - x.cMin.Value, 3600);
  EXPECT_DOUBLE_EQ(x.MajorTickSpace.Value, 600);
  EXPECT_EQ(x.MinorTickPrMajor.IntValue, 1);

  page.DataScrollBar().setValue(10);
  EXPECT_DOUBLE_EQ(x.cMin.Value, 2400);
  EXPECT_DOUBLE_EQ(x.cMax.Value, 6000);

  control.OnDataWindowChange = nullptr;
  page.SetDataWindow(TDataWindow::dw4Weeks);
  EXPECT_EQ(page.DataScrollBar().minimum(), page.DataScrollBar().maximum());
  EXPECT_DOUBLE_EQ(x.cMin.Value, 0);
  EXPECT_DOUBLE_EQ(x.cMax.Value, 2419200);

  page.SetDataWindow(TDataWindow::dwAuto);
  EXPECT_TRUE(page.AutoScaleX);
  EXPECT_FALSE(page.DataScrollBar().isVisible());
  EXPECT_LT(x.cMax.Value, 100000);

  control.SetShowDataWindow(false);
  EXPECT_FALSE(page.DataWindowBar().isVisible());
}

}  // namespace
}  // namespace quelvor

namespace quelvor {
namespace {

int PdfPageCount(const QString& file) {
  QProcess info;
  info.start("pdfinfo", {file});
  info.waitForFinished(30000);
  const QRegularExpressionMatch match =
      QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(info.readAllStandardOutput()));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PdfPageText(const QString& file, int page) {
  QProcess text;
  text.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), file, "-"});
  text.waitForFinished(30000);
  return QString::fromUtf8(text.readAllStandardOutput());
}

TEST(PagePlotControlTest, PrintsTheFlaggedPagesIntoOnePdf) {
  ShownControl shown;
  TvlkPagePlotControl& control = shown.control;
  shown.Add("first");
  control.AddPlotPage();
  shown.Add("second");
  control.AddPlotPage();
  shown.Add("third");
  control.SetActivePageIndex(1);

  QTemporaryDir folder;
  const QString file = folder.filePath("pages.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    TvlkPagesPrintJob job(printer);
    int printed = 0;
    control.PrintPages({true, true, true}, printed, job);
    job.Finish();
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(control.GetActivePageIndex(), 1);
  }
  ASSERT_EQ(PdfPageCount(file), 3);
  // Each sheet shows its page's own curve in the legend.
  const char* names[] = {"first", "second", "third"};
  for (int page = 1; page <= 3; ++page) {
    const QString text = PdfPageText(file, page);
    for (int name = 0; name < 3; ++name) {
      EXPECT_EQ(text.contains(names[name]), name == page - 1) << page << text.toStdString();
    }
  }

  // Pages beyond a shorter flag list are not printed.
  const QString two = folder.filePath("two.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(two);
  TvlkPagesPrintJob job(printer);
  int printed = 0;
  control.PrintPages({false, true}, printed, job);
  job.Finish();
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(PdfPageCount(two), 1);
}

}  // namespace
}  // namespace quelvor
