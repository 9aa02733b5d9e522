/*
 * Exercises the tabbed plot control through its public calls: pages and captions, the shared curve
 * list and per-page check flags, the linked double-check list box and its menu, hold curves,
 * measuring, data windows on the x axis, printing to PDF, loading data files and ticking curves by
 * name pattern. Most tests build a shown control through ShownControl or ThreePages, so widgets
 * have geometry before anything reads them. Printed output is checked with the pdfinfo, pdftotext
 * and pdftoppm command-line tools. Message boxes and dialogs are replaced by recording objects or
 * by the callbacks in TPrintPlotsAsk and TCurveFileImport, so no test waits for user input.
 */
#include "plot/CvlkPagePlotControl.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "controls/CvlkDoubleCheckListBox.h"
#include "controls/vlkMessageBoxes.h"
#include "plot/DvlkPrinset.h"
#include "InkBox.h"
#include "core/vlkFileUtil.h"
#include "tests/core/FileSizeLimit.h"
#include "tests/core/Unprivileged.h"
#include "tests/plot/RecordingMessages.h"

namespace quelvor {
namespace {

// Resizes and shows the control, then drains the event queue, so tab bars, list item rectangles
// and surface sizes exist before a test reads them.
struct ShownControl {
  ShownControl() {
    control.resize(640, 480);
    control.show();
    QApplication::processEvents();
  }
  // Creates a curve with the next cycle colour, gives it the points (0,0) and (xEnd,5), and
  // returns the reference AddCurve hands back. The curve is ticked only on the page active at the
  // time, as the first test asserts.
  TvlkCurve& Add(const std::string& name, double xEnd = 10) {
    auto curve = control.CreateCurve(name, true, CycleColorRequest, 1);
    curve->AddPoint(0, 0);
    curve->AddPoint(xEnd, 5);
    return control.AddCurve(*curve);
  }
  TvlkPagePlotControl control;
};

// Captions number pages by count ("Plot 1", "Plot 2") unless a caption is passed. A new page
// becomes active, and its flags already hold one slot per existing curve: one here, for "a".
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

  // With page 1 active, "b" is ticked only there: flag index 1 (0-based) is true on page 1 and
  // false on pages 0 and 2. Visibility takes 1-based curve numbers, so curve 2 is "b".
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

// A program fills its plots before the window shows them.
TEST(PagePlotControlTest, AControlNeverShownHasItsFirstPage) {
  // Nothing is shown before the curves are filled in, so the first page and its plot must already
  // exist and draw from the control's curve list.
  TvlkPagePlotControl control;
  auto curve = control.CreateCurve("a", true, CycleColorRequest, 1);
  ASSERT_EQ(control.GetPageCount(), 1);
  EXPECT_EQ(control.tabText(0), "Plot 1");
  curve->AddPoint(0, 0);
  curve->AddPoint(10, 5);
  control.AddCurve(*curve);
  control.AutoScale();
  EXPECT_EQ(&control.GetActivePlot().Surface().GetCurves(), &control.Curves());
  EXPECT_TRUE(control.Curves().IsCurveVisible(nullptr, 1));
  control.show();
  QApplication::processEvents();
  EXPECT_EQ(control.GetPageCount(), 1) << "showing adds no second page";
}

// List rows mirror the curves. Row text is the curve name, GetCurveIndex maps a 0-based row to a
// 1-based curve number (row 1 gives curve 2), and the check colour is the curve's colour.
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
  // The new page starts with no ticks, and switching back puts page 0's ticks into the list again.
  EXPECT_FALSE(list.GetChecked(0));
  control.SetActivePageIndex(0);
  EXPECT_TRUE(list.GetChecked(0));

  // Holding curve 1 twice adds two hold curves that are both named "T_1", so the suffix does not
  // count up per copy. Hold curves get CurveType 3.
  control.HoldCurve(1);
  control.HoldCurve(1);
  EXPECT_EQ(control.HoldCurves().GetCurve(1)->Name.Value, "T_1");
  EXPECT_EQ(control.HoldCurves().GetCurve(2)->Name.Value, "T_1");
  EXPECT_EQ(control.HoldCurves().GetCurve(1)->CurveType, 3);
  EXPECT_EQ(control.Curves().GetCount(), 2);  // held curves stay in the curve list

  TvlkPlotSurface& surface = control.GetActivePlot().Surface();
  // Each curve drawn on the surface goes into the hold list, named "UserCurve 1" and "UserCurve 2"
  // while taking hold positions 3 and 4.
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
  // OnBeforeDelete runs before DeleteCurve, so the list row and the flag slot for curve 1 are
  // removed. Afterwards "P" is row 0, maps to curve 1, and page 0 keeps a single ticked slot.
  surface.OnBeforeDelete(surface, first);
  control.Curves().DeleteCurve(1);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.item(0)->text(), "P");
  EXPECT_EQ(control.GetCurveIndex(0), 1);
  EXPECT_EQ(control.GetPage(0).Flags().CurveChecked.Count(), 1);
  EXPECT_TRUE(control.GetPage(0).Flags().CurveChecked.Get(0));
}

TEST(PagePlotControlTest, CurveListShowsAsManyColumnsAsFitItsWidth) {
  ShownControl shown;
  TvlkPagePlotControl& control = shown.control;
  TvlkDoubleCheckListBox list;
  list.resize(420, 90);
  list.show();
  control.SetCurveListBox(&list);
  for (const char* name : {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"}) shown.Add(name);
  // The column count is the list width divided by the width one item needs, using integer
  // division. At 420 px at least three columns must fit for the layout checks below.
  const int columns = list.width() / list.GetRequiredWidth();
  ASSERT_GT(columns, 2);
  EXPECT_EQ(list.Columns(), columns);
  QApplication::processEvents();
  // Filled top to bottom, the next column a share of the width further right.
  const QRect first = list.visualItemRect(list.item(0));
  // Counts the rows that share the first item's left edge. The first item further right starts
  // column two, which must lie one share of the viewport (viewport width / columns) right of
  // column one.
  int rows = 1;
  while (rows < list.count() && list.visualItemRect(list.item(rows)).left() == first.left()) ++rows;
  ASSERT_LT(rows, list.count());
  EXPECT_GT(list.visualItemRect(list.item(1)).top(), first.top());
  EXPECT_EQ(list.visualItemRect(list.item(rows)).left(), first.left() + list.viewport()->width() / columns);

  // A long name needs a wider column: fewer fit.
  shown.Add("Dynamic viscosity at the outlet");
  // A long name raises the required width, so the column count is recomputed and never drops below
  // one.
  EXPECT_EQ(list.Columns(), std::max(1, list.width() / list.GetRequiredWidth()));
  EXPECT_LT(list.Columns(), columns);
  // OneColumnCurveList takes effect on the next add, forcing one column so every item shares the
  // first item's left edge.
  control.OneColumnCurveList = true;
  shown.Add("T10");
  EXPECT_EQ(list.Columns(), 1);
  QApplication::processEvents();
  for (int i = 1; i < list.count(); ++i) EXPECT_EQ(list.visualItemRect(list.item(i)).left(), first.left()) << i;
}

// The list menu has four actions. Index 0 ticks all, index 1 unticks all and so hides the curves,
// and index 3 holds the selected rows.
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

  // A check click is signalled through clickCheck. Afterwards the active sheet's flags match the
  // list: row 1 is unticked there and row 0 stays ticked.
  list.setCurrentRow(1);
  list.SetChecked(1, false);
  emit list.clickCheck();
  QApplication::processEvents();
  EXPECT_FALSE(control.GetActiveSheet().Flags().CurveChecked.Get(1));
  EXPECT_TRUE(control.GetActiveSheet().Flags().CurveChecked.Get(0));

  // Hold acts on selected rows, not on checked ones. Only row 0 is selected, so exactly one hold
  // curve, "a_1", results.
  list.clearSelection();
  list.item(0)->setSelected(true);
  actions[3]->trigger();  // hold
  ASSERT_EQ(control.HoldCurves().GetCount(), 1);
  EXPECT_EQ(control.HoldCurves().GetCurve(1)->Name.Value, "a_1");
}

// ClearCurves empties the curves, hold curves and list, collapses to one page captioned "Plot1"
// without a space, and restarts the colour cycle at 0x000000. After pages 1 to 3 existed, the next
// new caption is still "Plot 4".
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
  // AddPlotPage returns the new page widget, whose window title stays empty; only the tab text
  // carries the caption.
  EXPECT_EQ(control.AddPlotPage().windowTitle(), "");
  EXPECT_EQ(control.tabText(1), "Plot 4");  // the page counter goes on
}

// A right click opens the caption editor only on the active tab, here index 1, the page added
// last. While the editor is open, setCurrentIndex leaves the active page unchanged.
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

  // Return commits the text to the tab and calls OnPageCaptionChanged once. processEvents runs any
  // queued handling before the checks.
  control.CaptionEditor().setText("Pressure");
  QTest::keyClick(&control.CaptionEditor(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(control.CaptionEditorOpen());
  EXPECT_EQ(control.tabText(1), "Pressure");
  EXPECT_EQ(changed, 1);

  // A left double-click on the active tab opens the editor as well.
  QTest::mouseDClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center());
  EXPECT_TRUE(control.CaptionEditorOpen());
}

// ShowDelta receives the end point minus the start point: (4−1, 8−2) = (3, 6).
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
  // With DefaultMeasure off, ShowDelta is no longer called, so dx keeps 3. OnPlotMeasure is still
  // raised for both measures.
  control.DefaultMeasure = false;
  surface.OnMeasure(0, 0, 1, 1);
  EXPECT_DOUBLE_EQ(dx, 3);
  EXPECT_EQ(measured, 2);
}

// The single curve runs x from 0 to 20000, which is long enough for a one-hour window to scroll.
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

  // Setting the index and then emitting activated mimics a user's choice. The handler must receive
  // this page and dw1Hour exactly once.
  page.DataWindowBox().setCurrentIndex(static_cast<int>(TDataWindow::dw1Hour));
  emit page.DataWindowBox().activated(static_cast<int>(TDataWindow::dw1Hour));
  EXPECT_EQ(reported, 1);
  // A fixed window turns x autoscaling off and shows the scroll bar. The asserted numbers fit a
  // scroll value that counts 600-unit major ticks to the window's right edge: value 6 gives
  // 0..3600, and the maximum of at least 33 (19800) reaches data that ends at 20000.
  EXPECT_FALSE(page.AutoScaleX);
  EXPECT_TRUE(page.DataScrollBar().isVisible());
  EXPECT_EQ(page.DataScrollBar().minimum(), 6);
  EXPECT_GE(page.DataScrollBar().maximum(), 33);
  EXPECT_DOUBLE_EQ(x.cMax.Value - x.cMin.Value, 3600);
  EXPECT_DOUBLE_EQ(x.MajorTickSpace.Value, 600);
  EXPECT_EQ(x.MinorTickPrMajor.IntValue, 1);

  // Value 10 puts the right edge at 10 × 600 = 6000 and the left edge one hour earlier, at 2400.
  page.DataScrollBar().setValue(10);
  EXPECT_DOUBLE_EQ(x.cMin.Value, 2400);
  EXPECT_DOUBLE_EQ(x.cMax.Value, 6000);

  control.OnDataWindowChange = nullptr;
  // Four weeks is 28 × 86400 = 2419200, which is wider than all the data. The window therefore
  // starts at 0, and the scroll bar's minimum equals its maximum.
  page.SetDataWindow(TDataWindow::dw4Weeks);
  EXPECT_EQ(page.DataScrollBar().minimum(), page.DataScrollBar().maximum());
  EXPECT_DOUBLE_EQ(x.cMin.Value, 0);
  EXPECT_DOUBLE_EQ(x.cMax.Value, 2419200);

  // dwAuto turns x autoscaling back on and hides the scroll bar, so the range returns near the
  // data, below 100000.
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

// Runs pdfinfo on the file and reads its "Pages:" line, waiting up to 30 seconds. Returns −1 when
// no such line appears, for instance when the tool cannot start or the file cannot be read.
int PdfPageCount(const QString& file) {
  QProcess info;
  info.start("pdfinfo", {file});
  info.waitForFinished(30000);
  const QRegularExpressionMatch match =
      QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(info.readAllStandardOutput()));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Extracts the text of one 1-based page with pdftotext. Writing to standard output ("-") means no
// text file is made, and an empty string comes back if the tool prints nothing.
QString PdfPageText(const QString& file, int page) {
  QProcess text;
  text.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), file, "-"});
  text.waitForFinished(30000);
  return QString::fromUtf8(text.readAllStandardOutput());
}

// Each page holds its own curve. Page 1 is made active so the test can check that printing brings
// it back.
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
    // One flag per page, all true: three pages print, each as one PDF page, and the active page is
    // back at 1 afterwards.
    control.PrintPages({true, true, true}, printed, job);
    job.Finish();
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(control.GetActivePageIndex(), 1);
  }
  ASSERT_EQ(PdfPageCount(file), 3);
  // Each sheet shows its page's own curve in the legend.
  const char* names[] = {"first", "second", "third"};
  // pdftotext numbers pages from 1, so PDF page p must contain names[p − 1] and neither of the
  // other two names.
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
  // The flags {false, true} cover pages 0 and 1 only. Page 1 alone prints, and page 2, which lies
  // past the list, is skipped.
  control.PrintPages({false, true}, printed, job);
  job.Finish();
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(PdfPageCount(two), 1);
}

}  // namespace
}  // namespace quelvor

namespace quelvor {
namespace {

// Three pages, each with its own curve named like the page.
struct ThreePages : ShownControl {
  // Adds each curve while its page is active, so each page ticks only its own curve. The middle
  // page is left active at the end.
  ThreePages() {
    Add("first");
    control.AddPlotPage();
    Add("second");
    control.AddPlotPage();
    Add("third");
    control.SetActivePageIndex(1);
  }
};

// A printer's portrait paper at 300 dpi, its unprintable strips 3 mm on the
// left and right, 5.5 mm at the top and 6 mm at the bottom.
class PaperPrinter : public TvlkPrinterPageMetrics {
 public:
  // Fills in the page info in 300-dpi pixels, rounding each length with lround(mm × 300 / 25.4).
  // A4's 210 mm becomes 2480, the 3 mm strips 35, 5.5 mm 65 and 6 mm 71. The printable sizes are
  // the physical ones less those strips.
  PaperPrinter(double widthMM, double heightMM) {
    const auto pixels = [](double mm) { return static_cast<int>(std::lround(mm * 300 / 25.4)); };
    info_.PhysicalWidth = pixels(widthMM);
    info_.PhysicalHeight = pixels(heightMM);
    info_.OffsetX = info_.RightMargin = pixels(3);
    info_.OffsetY = pixels(5.5);
    info_.BottomMargin = pixels(6);
    info_.PrintableWidth = info_.PhysicalWidth - 2 * pixels(3);
    info_.PrintableHeight = info_.PhysicalHeight - pixels(5.5) - pixels(6);
    info_.PixelsPerMMX = info_.PixelsPerMMY = 300 / 25.4F;
    info_.DpiX = info_.DpiY = 300;
  }
  TPrinterPageInfo GetPrinterPageInfo() const override { return info_; }

 private:
  TPrinterPageInfo info_;
};

// Plot pages print landscape: the WYSIWYG sheet and the page set-up show the
// printer's paper turned so.
TEST(PagePlotControlTest, PagesShowThePrintersPaperInLandscape) {
  struct Case {
    const char* paper;
    double width, height;
  };
  // Both Letter and A4 are checked, each with its own control built on these printer metrics.
  for (const Case c : {Case{"Letter", 215.9, 279.4}, Case{"A4", 210, 297}}) {
    SCOPED_TRACE(c.paper);
    const PaperPrinter printer(c.width, c.height);
    TvlkPagePlotControl control(nullptr, &printer);
    control.resize(640, 480);
    control.show();
    QApplication::processEvents();
    auto curve = control.CreateCurve("a", true, CycleColorRequest, 1);
    curve->AddPoint(0, 0);
    curve->AddPoint(10, 5);
    control.AddCurve(*curve);
    TvlkPlot& plot = control.GetActivePlot();
    plot.SurfaceWidget().grab();
    plot.SetWysiwyg(true);
    const QWidget& sheet = plot.SurfaceWidget();
    // In WYSIWYG mode the sheet is sized to the paper turned landscape, so the paper's height
    // becomes the sheet's width. At 96 logical dpi, A4 gives 297 / 25.4 × 96 ≈ 1123 by 210 / 25.4
    // × 96 ≈ 794 pixels.
    EXPECT_EQ(sheet.width(), std::lround(c.height / 25.4 * sheet.logicalDpiX()));
    EXPECT_EQ(sheet.height(), std::lround(c.width / 25.4 * sheet.logicalDpiY()));

    // The page set-up dialog previews the paper in whole millimetres with width and height
    // swapped: Letter shows 279 by 216 and A4 shows 297 by 210.
    TvlkPagePrintSetupDlg dialog(plot.Surface().Printer());
    dialog.SetPrintSettings(plot.Surface().PrintSettings());
    dialog.show();
    EXPECT_EQ(dialog.PreviewGeometry().Width, std::lround(c.height));
    EXPECT_EQ(dialog.PreviewGeometry().Height, std::lround(c.width));
    EXPECT_TRUE(dialog.PreviewGeometry().Landscape);
    EXPECT_EQ(dialog.Controls().left->minimum(), 6) << "the 5.5 mm top strip is on the left";
  }
}

// Printed to a PDF printer set to portrait, a plot page comes out landscape
// with its page set-up's margins of 15, 15, 25 and 15 mm.
TEST(PagePlotControlTest, APlotPagePrintsLandscapeWithItsMargins) {
  // std::system returns non-zero when pdftoppm cannot run, and the test is then skipped.
  if (std::system("pdftoppm -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils are not installed";
  ShownControl shown;
  shown.Add("a");
  QTemporaryDir folder;
  const QString file = folder.filePath("page.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  // The printer is set to A4 portrait, yet the plot page must come out landscape.
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  TvlkQtPrinter job(printer);
  ASSERT_TRUE(shown.control.GetActivePlot().Print(&job));
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  QProcess info;
  info.start("pdfinfo", {file});
  info.waitForFinished(30000);
  const QString pageInfo = QString::fromUtf8(info.readAllStandardOutput());
  // A4 landscape in PDF points is about 841.9 by 595, so a width of 841 or 842 with any decimals
  // is accepted.
  EXPECT_TRUE(pageInfo.contains(QRegularExpression(R"(Page size:\s+84[12](\.\d+)? x 595)"))) << pageInfo.toStdString();
  // Rendering at 25.4 dpi makes one pixel one millimetre, so the image is about 297 × 210 and ink
  // positions read directly as millimetres.
  QProcess::execute("pdftoppm", {"-r", "25.4", "-png", "-singlefile", file, folder.filePath("page")});
  const QImage page(folder.filePath("page.png"));
  ASSERT_NEAR(page.width(), 297, 1);
  ASSERT_NEAR(page.height(), 210, 1);
  // The edges of InkBox's rectangle must sit at the 15 mm side and bottom margins and at the 25 mm
  // top margin, each within one pixel.
  const QRect ink = InkBox(page);
  EXPECT_NEAR(ink.left(), 15, 1);
  EXPECT_NEAR(ink.top(), 25, 1);
  EXPECT_NEAR(ink.right(), 297 - 15, 1);
  EXPECT_NEAR(ink.bottom(), 210 - 15, 1);
}

TEST(PagePlotControlTest, PrintPlotsPrintsThePagesTickedInTheChooser) {
  ThreePages shown;
  TvlkPagePlotControl& control = shown.control;
  // "&&" in a tab text is an escaped ampersand, so the chooser lists this page as "Last & best".
  control.setTabText(2, "Last && best");
  QTemporaryDir folder;
  const QString file = folder.filePath("chosen.pdf");
  QStringList items;
  QString title, prompt;
  TvlkPagePlotControl::TPrintPlotsAsk ask;
  ask.ChoosePages = [&](TTablesExportDlg& dialog) {
    title = dialog.windowTitle();
    prompt = dialog.findChild<QLabel*>()->text();
    for (int i = 0; i < dialog.List()->count(); ++i) {
      QListWidgetItem* item = dialog.List()->item(i);
      items << item->text() + (item->checkState() == Qt::Checked ? "+" : "-");
    }
    // Every page starts ticked in the chooser. Unticking item 1 leaves pages 0 and 2 to print,
    // which gives two PDF pages.
    dialog.List()->item(1)->setCheckState(Qt::Unchecked);
    return true;
  };
  ask.ChoosePrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
  };
  EXPECT_EQ(control.PrintPlots(ask), 2);
  EXPECT_EQ(title, "Print");
  EXPECT_EQ(prompt, "Select plots to print");
  EXPECT_EQ(items, QStringList({"Plot 1+", "Plot 2+", "Last & best+"}));
  EXPECT_EQ(control.GetActivePageIndex(), 1);
  ASSERT_EQ(PdfPageCount(file), 2);
  EXPECT_TRUE(PdfPageText(file, 1).contains("first"));
  EXPECT_FALSE(PdfPageText(file, 1).contains("second"));
  EXPECT_TRUE(PdfPageText(file, 2).contains("third"));
}

// Another user's link at the chosen file leads no plot onto the user's own
// file: nothing counts as printed, and the message names where it leads.
TEST(PagePlotControlTest, PrintPlotsToAnotherUsersLinkIsRefusedNamingWhereItLeads) {
  // The helper plants a symlink owned by another user that leads to a notes file. Without root it
  // cannot do so, and the test is skipped.
  const testing::AnotherUsersLink planted("plots.pdf", false);
  if (!planted.planted) GTEST_SKIP() << "another user's link needs root";
  ThreePages shown;
  RecordingMessages messages;
  shown.control.GetActivePlot().Surface().SetMessages(&messages);
  TvlkPagePlotControl::TPrintPlotsAsk ask;
  ask.ChoosePages = [](TTablesExportDlg&) { return true; };
  ask.ChoosePrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(planted.link));
    return true;
  };
  // The refusal counts zero pages, leaves the notes file's content unchanged, keeps the link a
  // symlink, and produces one message that names both the link and the file it leads to.
  EXPECT_EQ(shown.control.PrintPlots(ask), 0);
  EXPECT_EQ(testing::ReadAll(planted.notes), "the user's notes");
  EXPECT_TRUE(std::filesystem::is_symlink(planted.link));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find(planted.link), std::string::npos) << messages.shown[0];
  EXPECT_NE(messages.shown[0].find(planted.notes), std::string::npos) << messages.shown[0];
}

// The temporary folder fills up while the pages print (here: a file-size
// limit): the print stops with one message naming the cause, the old file
// stays, nothing counts as printed, and the page in front stays.
TEST(PagePlotControlTest, PrintPlotsIntoAFullTemporaryFolderNamesTheCauseAndKeepsTheOldFile) {
  // Two file-size limits are tried, 0 bytes and 4 KiB.
  for (const rlim_t room : {rlim_t{0}, rlim_t{4 * 1024}}) {
    SCOPED_TRACE(room);
    ThreePages shown;
    shown.control.SetActivePageIndex(1);
    RecordingMessages messages;
    // Every page's surface reports through the one recorder, so a message from any page is
    // counted.
    for (int i = 0; i < shown.control.count(); ++i) shown.control.GetPage(i).Plot().Surface().SetMessages(&messages);
    const testing::ScratchFolder chosen;
    const std::string old = chosen.Write("plots.pdf", "%PDF- the good old print");
    TvlkPagePlotControl::TPrintPlotsAsk ask;
    ask.ChoosePages = [](TTablesExportDlg&) { return true; };
    ask.ChoosePrinter = [&](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(old));
      return true;
    };
    int printed = -1;
    {
      // The limit is lifted when the block ends, before the old file is read back.
      const testing::FileSizeLimit limit(room);
      printed = shown.control.PrintPlots(ask);
    }
    // A failed print counts zero pages, leaves the old PDF unchanged, keeps page 1 active, and
    // gives one message with the file path and the EFBIG text.
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(testing::ReadAll(old), "%PDF- the good old print");
    EXPECT_EQ(shown.control.GetActivePageIndex(), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find(old), std::string::npos) << messages.shown[0];
    EXPECT_NE(messages.shown[0].find(ErrnoText(EFBIG)), std::string::npos) << messages.shown[0];
  }
}

TEST(PagePlotControlTest, PrintPlotsCancelledOrEmptyPrintsNothing) {
  struct Case {
    const char* name;
    bool chooserOk;
    bool untickAll;
    bool printerOk;
    bool printerAsked;
  };
  // Cancelling the chooser or unticking every page stops before the printer callback runs.
  // Cancelling the printer choice happens after it. In no case is the file created or the active
  // page moved.
  const Case cases[] = {{"chooser cancelled", false, false, true, false},
                        {"nothing ticked", true, true, true, false},
                        {"print dialog cancelled", true, false, false, true}};
  // One control serves all the cases, so each case also shows that the case before it left page 1
  // active.
  ThreePages shown;
  for (const Case& c : cases) {
    QTemporaryDir folder;
    const QString file = folder.filePath("none.pdf");
    bool printerAsked = false;
    TvlkPagePlotControl::TPrintPlotsAsk ask;
    ask.ChoosePages = [&](TTablesExportDlg& dialog) {
      if (c.untickAll) dialog.SetAllChecked(false);
      return c.chooserOk;
    };
    ask.ChoosePrinter = [&](QPrinter& printer) {
      printerAsked = true;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(file);
      return c.printerOk;
    };
    EXPECT_EQ(shown.control.PrintPlots(ask), 0) << c.name;
    EXPECT_EQ(printerAsked, c.printerAsked) << c.name;
    EXPECT_FALSE(QFile::exists(file)) << c.name;
    EXPECT_EQ(shown.control.GetActivePageIndex(), 1) << c.name;
  }
}

}  // namespace
}  // namespace quelvor

namespace quelvor {
namespace {

// Collects error texts instead of showing boxes, so the test can compare them.
class RecordedBoxes : public TvlkMessageBoxes {
 public:
  void Error(QWidget*, const QString& text) override { errors << text; }
  QStringList errors;
};

// Copies each coordinate's X and Y into pairs that EXPECT_EQ can compare.
std::vector<std::pair<double, double>> PointsOf(const TvlkCurve& curve) {
  std::vector<std::pair<double, double>> points;
  for (const TvlkCoordinate& point : curve) points.emplace_back(point.X, point.Y);
  return points;
}

TEST(PagePlotControlTest, LoadsDataFilesAsHoldCurvesInTheChosenOrder) {
  ShownControl shown;
  TvlkPagePlotControl& control = shown.control;
  RecordedBoxes boxes;
  QStringList asked;
  const std::map<std::string, std::vector<TImportColumn>> files = {
      {"two.dat", {{{"T"}, {1, 2, 3}}, {{"rho"}, {10, 20}}}},
      {"one.dat", {{{}, {5, 6, 7, 8}}}},
      {"three.dat", {{{}, {1, 2}}, {{}, {7, 9}}, {{}, {0, 0}}}},
  };
  // A red curve on the page: the cycle's red is passed over.
  control.AddCurve(*control.CreateCurve("shown", true, 0x0000FF, 1));
  TCurveFileImport& import = control.CurveImport;
  import.Messages = &boxes;
  import.ChooseFiles = [] { return std::vector<std::string>{"two.dat", "sheet.XLS", "one.dat", "bad.dat", "three.dat"}; };
  import.ReadColumns = [&](const std::string& file) -> std::optional<std::vector<TImportColumn>> {
    asked << QString::fromStdString("read " + file);
    const auto found = files.find(file);
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
  import.SelectColumns = [&](const std::string& file, const std::vector<TImportColumn>& columns) {
    asked << QString::fromStdString("select " + file + " " + std::to_string(columns.size()));
    // Column numbers are 1-based here: 2 picks three.dat's second column {7, 9} for both axes, so
    // the points lie on y = x.
    return std::pair{2, 2};  // the same column for x and y
  };
  import.SpecifyXValues = [&](const std::string& file) {
    asked << QString::fromStdString("x values " + file);
    // The pair is a start and a step, so one.dat's four values get x = 10, 10.5, 11 and 11.5.
    return std::pair{10.0, 0.5};
  };
  // Of five chosen files, "sheet.XLS" is skipped unread and "bad.dat" reads as nothing and gives a
  // "Wrong file type" error. Two columns pair x and y directly, one column asks for x values, and
  // three columns ask which to use.
  control.LoadCurvesDlg();

  EXPECT_EQ(asked, QStringList({"read two.dat", "read one.dat", "x values one.dat", "read bad.dat", "read three.dat",
                                "select three.dat 3"}))
      << "a spreadsheet is passed over unread; two columns need no dialog";
  EXPECT_EQ(boxes.errors, QStringList({"Wrong file type:\n\rbad.dat"}));
  TvlkCurves& hold = control.HoldCurves();
  ASSERT_EQ(hold.GetCount(), 3);
  using Points = std::vector<std::pair<double, double>>;
  EXPECT_EQ(PointsOf(*hold.GetCurve(1)), (Points{{1, 10}, {2, 20}})) << "as many points as the shorter column";
  EXPECT_EQ(PointsOf(*hold.GetCurve(2)), (Points{{10, 5}, {10.5, 6}, {11, 7}, {11.5, 8}}));
  EXPECT_EQ(PointsOf(*hold.GetCurve(3)), (Points{{7, 7}, {9, 9}})) << "on the diagonal";
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(hold.GetCurve(i)->Name.Value, "UserCurve");
    EXPECT_EQ(hold.GetCurve(i)->CurveType, 3);
    EXPECT_TRUE(control.HoldCurves().IsCurveVisible(nullptr, i));
  }
  EXPECT_EQ(hold.GetCurve(1)->GetColor(), 0xFF0000) << "the colour cycle goes on";
  EXPECT_EQ(hold.GetCurve(2)->GetColor(), 0x008000) << "red is shown already";
  EXPECT_EQ(hold.GetCurve(3)->GetColor(), 0x800080);
  // After loading, the x axis spans at least 1 to 11.5, the smallest and largest x among the three
  // loaded curves.
  const TvlkLogLinAxis& x = control.GetActivePlot().Surface().XAxis();
  EXPECT_LE(x.cMin.Value, 1);
  EXPECT_GE(x.cMax.Value, 11.5) << "the plot is auto-ranged over the loaded curves";
}

TEST(PagePlotControlTest, CheckHelpersTickCurvesByNamePattern) {
  ShownControl shown;
  TvlkPagePlotControl& control = shown.control;
  TvlkDoubleCheckListBox list;
  control.SetCurveListBox(&list);
  const QStringList names = {"Data", "Data 2", "Fit", "DATA FIT", "FIT AT DATA"};
  for (const QString& name : names) shown.Add(name.toStdString());
  // A second page is added and page 0 made active again, so the last assertion can show that page
  // 1's flags stay untouched.
  control.AddPlotPage();
  control.SetActivePageIndex(0);
  // Returns the ticked row names and checks along the way that each list tick equals the active
  // sheet's flag.
  const auto checked = [&] {
    QStringList ticked;
    for (int i = 0; i < list.count(); ++i) {
      EXPECT_EQ(list.GetChecked(i), control.GetActiveSheet().Flags().CurveChecked.Get(i)) << i;
      if (list.GetChecked(i)) ticked << list.item(i)->text();
    }
    return ticked;
  };
  control.UncheckAllCurves();
  EXPECT_EQ(checked(), QStringList());
  const struct {
    const char* pattern;
    QStringList ticked;
  } cases[] = {
      {"*fit", {"Fit", "DATA FIT"}},
      {"data", {"Data", "Data 2", "DATA FIT"}},
      {"*", names},
      {"", names},
      {"*data", {"Data", "FIT AT DATA"}},
  };
  for (const auto& c : cases) {
    // Each call sets the ticks to exactly the matching names, ignoring case. A leading "*" matches
    // names ending in the rest ("*fit" gives "Fit" and "DATA FIT"), a bare word matches names
    // starting with it ("data" gives "Data", "Data 2" and "DATA FIT"), and "*" or "" tick all.
    control.CheckCurvesByName(c.pattern);
    EXPECT_EQ(checked(), c.ticked) << c.pattern;
  }
  EXPECT_FALSE(control.GetPage(1).Flags().CurveChecked.Get(0)) << "only the active page's flags";
}

}  // namespace
}  // namespace quelvor
