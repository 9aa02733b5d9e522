/*
 * Tests for TvlkPlot, the scrolling window that shows a plot surface: WYSIWYG page mode, zooming
 * by click, key routing by cursor position and the fallback message box, plus two free helpers.
 * ShownPlot builds a shown 500 x 400 plot with one two-point curve and forces a paint, because a
 * requested page mode only takes hold once the surface has been painted. Zooming takes two steps:
 * BeginZoom leaves a factor pending, and the next Click applies it around the clicked surface
 * point.
 */
#include "plot/CvlkPlot.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

namespace quelvor {
namespace {

// US letter at 300 dpi.
class LetterPrinter : public TvlkPrinterPageMetrics {
 public:
  // 2550 x 3300 printer pixels at 300 dpi are 8.5 x 11 inches.
  TPrinterPageInfo GetPrinterPageInfo() const override {
    TPrinterPageInfo info;
    info.PhysicalWidth = 2550;
    info.PhysicalHeight = 3300;
    return info;
  }
};

// A shown 500 x 400 plot with one curve, drawn once.
struct ShownPlot {
  // The printer may be null; the plot itself gets no parent.
  explicit ShownPlot(const TvlkPrinterPageMetrics* printer = nullptr) : plot(nullptr, printer) {
    plot.resize(500, 400);
    TvlkCurve curve(&plot.Surface());
    curve.AddPoint(0, 0);
    curve.AddPoint(10, 5);
    plot.Surface().GetCurves().AddCurve(&plot.Surface(), curve);
    plot.show();
    Paint();
  }
  // processEvents delivers the pending show and resize events, and grab renders the surface
  // widget, which is the paint that switches a requested page mode on.
  void Paint() {
    QApplication::processEvents();
    plot.SurfaceWidget().grab();
  }
  QSize SurfaceSize() { return plot.SurfaceWidget().size(); }
  // A click in the middle of what the window shows of the surface.
  void ClickMiddle() {
    // Click takes surface-widget coordinates, so the viewport centre is mapped into the surface,
    // which may be scrolled or larger than the window.
    const QPoint middle = plot.viewport()->rect().center();
    plot.Click(plot.SurfaceWidget().mapFrom(plot.viewport(), middle));
  }

  TvlkPlot plot;
};

TEST(Plot, WysiwygShowsTheWholeSheetInPageModeOnceAndOnlyOnce) {
  LetterPrinter letter;
  ShownPlot shown(&letter);
  const QSizeF paper = shown.plot.PaperSizeOnScreen();
  const int dpi = shown.plot.SurfaceWidget().logicalDpiX();
  // The sheet is scaled from printer pixels to screen pixels, e.g. at 96 dpi 2550 * 96 / 300 =
  // 816.
  EXPECT_DOUBLE_EQ(paper.width(), 2550.0 * dpi / 300);
  shown.plot.SetWysiwyg(false);  // not in WYSIWYG: nothing
  EXPECT_FALSE(shown.plot.Surface().GetPageMode());

  shown.plot.SetWysiwyg(true);
  shown.Paint();
  EXPECT_TRUE(shown.plot.Surface().GetPageMode());
  // In page mode the surface widget takes the sheet's screen size, rounded to whole pixels.
  EXPECT_EQ(shown.SurfaceSize(), QSize(static_cast<int>(std::lround(paper.width())),
                                       static_cast<int>(std::lround(paper.height()))));
  shown.plot.BeginZoom(2);
  shown.ClickMiddle();
  EXPECT_DOUBLE_EQ(shown.plot.Surface().GetScaleFactor(), 2);
  shown.plot.SetWysiwyg(true);  // a second call keeps the zoom
  EXPECT_DOUBLE_EQ(shown.plot.Surface().GetScaleFactor(), 2);

  shown.plot.SetWysiwyg(false);
  shown.Paint();
  EXPECT_FALSE(shown.plot.Surface().GetPageMode());
  // Leaving page mode drops the zoom back to 1 and lets the surface fill the viewport again.
  EXPECT_DOUBLE_EQ(shown.plot.Surface().GetScaleFactor(), 1);
  EXPECT_EQ(shown.SurfaceSize(), shown.plot.viewport()->size());
}

TEST(Plot, WysiwygAskedBeforeTheFirstPaintTakesEffectAfterIt) {
  TvlkPlot plot;
  plot.resize(500, 400);
  plot.SetWysiwyg(true);
  EXPECT_FALSE(plot.Surface().GetPageMode());
  plot.show();
  plot.SurfaceWidget().grab();
  EXPECT_TRUE(plot.Surface().GetPageMode());
}

TEST(Plot, ZoomingInTwiceDoublesTwiceAndKeepsTheClickedPointInTheMiddle) {
  ShownPlot shown;
  const QSize before = shown.SurfaceSize();
  ASSERT_EQ(before, shown.plot.viewport()->size());
  shown.plot.BeginZoom(2);
  EXPECT_TRUE(shown.plot.ZoomPending());
  EXPECT_TRUE(shown.plot.Surface().ZoomPending);
  shown.ClickMiddle();
  EXPECT_FALSE(shown.plot.ZoomPending());
  EXPECT_FALSE(shown.plot.Surface().ZoomPending);
  // Recomputed after each zoom, because zooming scrolls the surface under the viewport.
  const auto middle = [&] {
    return shown.plot.SurfaceWidget().mapFrom(shown.plot.viewport(), shown.plot.viewport()->rect().center());
  };
  const QPoint clicked = middle();
  shown.plot.BeginZoom(2);
  shown.ClickMiddle();
  // Factors multiply: 2 then 2 gives 4.
  EXPECT_DOUBLE_EQ(shown.plot.Surface().GetScaleFactor(), 4);
  EXPECT_EQ(shown.SurfaceSize(), before * 4);
  // The clicked point of the surface is now in the middle of the window.
  EXPECT_NEAR(middle().x(), clicked.x() * 2, 2);
  EXPECT_NEAR(middle().y(), clicked.y() * 2, 2);
  // A click without a pending zoom changes nothing.
  shown.ClickMiddle();
  EXPECT_DOUBLE_EQ(shown.plot.Surface().GetScaleFactor(), 4);
}

TEST(Plot, ZoomingOutBelowTheWindowFitsTheSheetOrRealignsTheSurface) {
  ShownPlot normal;
  normal.plot.BeginZoom(0.5);
  normal.ClickMiddle();
  // In normal mode a zoom below 1 leaves the widget resizable, so the surface still fills the
  // viewport.
  EXPECT_TRUE(normal.plot.widgetResizable());
  EXPECT_EQ(normal.SurfaceSize(), normal.plot.viewport()->size());

  ShownPlot page;
  page.plot.SetWysiwyg(true);
  page.Paint();
  page.plot.BeginZoom(0.5);
  page.ClickMiddle();
  const QSize client = page.plot.maximumViewportSize();
  const QSize size = page.SurfaceSize();
  // In page mode the shrunken sheet fits inside the client area and touches it on at least one
  // side.
  EXPECT_TRUE(size.width() == client.width() || size.height() == client.height());
  EXPECT_LE(size.width(), client.width());
  EXPECT_LE(size.height(), client.height());
  EXPECT_LT(page.plot.Surface().GetScaleFactor(), 1);
}

TEST(Plot, KeysGoToTheSurfaceOnlyUnderTheCursorAndScrollAtTheEdge) {
  ShownPlot shown;
  int surfaceKeys = 0;
  shown.plot.OnSurfaceKey = [&](int, Qt::KeyboardModifiers) {
    ++surfaceKeys;
    return true;
  };
  QCursor::setPos(shown.plot.mapToGlobal(QPoint(-50, -50)));
  // Offscreen platforms may ignore cursor moves; the test then has nothing to check.
  if (QCursor::pos() != shown.plot.mapToGlobal(QPoint(-50, -50))) GTEST_SKIP() << "the platform cannot move the cursor";
  // With the cursor off the surface the key is refused and the callback never runs.
  EXPECT_FALSE(shown.plot.HandleKey(Qt::Key_Left, Qt::NoModifier));
  EXPECT_EQ(surfaceKeys, 0);

  shown.plot.BeginZoom(2);
  shown.ClickMiddle();
  shown.Paint();
  ASSERT_TRUE(shown.plot.horizontalScrollBar()->isVisible());
  // Sets the scroll step per key to 7 pixels.
  shown.plot.Surface().PlotSettings().SetKeyIntX(7);
  QScrollBar* horizontal = shown.plot.horizontalScrollBar();
  const int start = horizontal->value();
  // 3 pixels past the viewport's right edge, where a Right key scrolls.
  const QPoint edge(shown.plot.viewport()->width() + 3, 100);
  QCursor::setPos(shown.plot.viewport()->mapToGlobal(edge));
  EXPECT_TRUE(shown.plot.HandleKey(Qt::Key_Right, Qt::NoModifier));
  EXPECT_TRUE(shown.plot.HandleKey(Qt::Key_Right, Qt::NoModifier));
  // Two presses at 7 pixels each move the bar by 14.
  EXPECT_EQ(horizontal->value(), start + 2 * 7);
  EXPECT_EQ(surfaceKeys, 2);
  // The cursor is pulled back onto the viewport's last column.
  EXPECT_EQ(shown.plot.viewport()->mapFromGlobal(QCursor::pos()).x(), shown.plot.viewport()->width());
}

TEST(Plot, WithoutAnOwnersSinkItsMessagesShowInABox) {
  TvlkPlot plot(nullptr);
  QString shown;
  // The zero timer fires inside the message box's own event loop; closing the box lets FormatPlot
  // return.
  QTimer::singleShot(0, &plot, [&shown] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->close();
    }
  });
  // A plot with no curves cannot be formatted.
  EXPECT_FALSE(plot.FormatPlot());
  EXPECT_EQ(shown, "No curves on plot");
}

TEST(PlotHelpers, TimeOfDayInSecondsAndAsText) {
  // 1 h 2 min 3.5 s = 3723.5 s, written as a fraction of a day.
  const double oneTwoThree = (3600 + 2 * 60 + 3.5) / 86400;
  // Whole days are dropped, so 46000 days add nothing.
  EXPECT_DOUBLE_EQ(TimeToSeconds(46000 + oneTwoThree), 3723.5);
  EXPECT_DOUBLE_EQ(TimeToSeconds(oneTwoThree), 3723.5);
  // NaN yields 0 seconds.
  EXPECT_EQ(TimeToSeconds(std::nan("")), 0);
  EXPECT_FALSE(SecondsToTimeText(3723.5).empty());
}

TEST(PlotHelpers, MemoCopyKeepsTheCaretAndSelectsNothing) {
  QPlainTextEdit memo;
  memo.setPlainText("first line\nsecond");
  QTextCursor cursor = memo.textCursor();
  cursor.setPosition(4);
  memo.setTextCursor(cursor);
  // Copying must leave the caret at position 4 and must not leave the text selected.
  CopyMemoToClipboard(memo);
  EXPECT_EQ(memo.textCursor().position(), 4);
  EXPECT_FALSE(memo.textCursor().hasSelection());
}

}  // namespace
}  // namespace quelvor
