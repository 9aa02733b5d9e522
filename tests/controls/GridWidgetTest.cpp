/*
 * Tests for TvlkDrawGrid: its default size, which cells it asks its owner to draw and in what
 * state, the colours it paints, the in-place editor that typing, F2 or a click opens, and how its
 * scroll bars follow the first visible cell. TextGrid backs the edit texts with a map, so a test
 * can see each text the grid loads and stores. CellCentre turns a cell's bounds into a point for
 * mouse clicks and pixel reads. Tests that need keyboard focus show the grid in a FocusWindow
 * declared before the grid, so the window is destroyed after it.
 */
#include "controls/CvlkGrids.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "FocusWindow.h"

namespace quelvor {
namespace {

// A draw grid whose edit texts live in a map.
struct TextGrid {
  // Wired in the constructor to read and write texts below.
  TvlkDrawGrid grid;
  // Edit texts keyed by (column, row).
  std::map<std::pair<int, int>, std::string> texts;
  // Counts OnSetEditText calls, one per store of a cell's text.
  int stores = 0;

  TextGrid() {
    // Reads through operator[], so a cell never written loads a default-constructed string and
    // gains an entry in texts.
    grid.OnGetEditText = [this](int col, int row, std::string& value) { value = texts[{col, row}]; };
    grid.OnSetEditText = [this](int col, int row, const std::string& value) {
      texts[{col, row}] = value;
      ++stores;
    };
  }
};

// The integer midpoint of the cell's bounds, in the coordinates CellBounds uses; the tests use it
// as a viewport point for clicks and, shifted by the viewport's position, for pixel reads.
QPoint CellCentre(const TvlkGridModel& grid, int col, int row) {
  const TvlkGridRect r = grid.CellBounds(col, row);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// One grab after the resize paints the grid once into the map, whose size counts distinct (column,
// row) pairs. The fixed cell (0, 0) gets gdFixed, the current cell (1, 1) is drawn as selected
// though the grid has no focus, and a plain scrollable cell gets no state bits.
TEST(GridWidget, NewGridIs320By95AndAsksForEveryVisibleCell) {
  TvlkDrawGrid grid;
  EXPECT_EQ(grid.size(), QSize(320, 95));
  std::map<std::pair<int, int>, TvlkGridDrawState> drawn;
  grid.OnDrawCell = [&](int col, int row, const QRect&, TvlkGridDrawState state, QPainter&) {
    drawn[{col, row}] = state;
  };
  grid.resize(400, 140);
  grid.grab();
  EXPECT_EQ(drawn.size(), 25u);
  EXPECT_EQ((drawn[{0, 0}]), gdFixed);
  EXPECT_EQ((drawn[{1, 1}]), gdSelected) << "current cell of an unfocused grid";
  EXPECT_EQ((drawn[{2, 2}]), 0);
}

TEST(GridWidget, PaintsFixedCellsSelectionAndLines) {
  TvlkDrawGrid grid;
  grid.resize(400, 140);
  // The test expects (3, 3) still painted in the highlight colour afterwards, so this second call,
  // with false as its third argument, does not take the highlight away from it.
  grid.SetCurrentCell(3, 3, true, true);
  grid.SetCurrentCell(2, 2, false, true);
  const QImage image = grid.grab().toImage();
  // grab covers the whole widget, frame included, so viewport-relative points are shifted by the
  // viewport's position before a pixel is read.
  const QPoint offset = grid.viewport()->pos();
  const auto at = [&](const QPoint& p) { return image.pixelColor(p + offset); };
  const QPalette& palette = grid.palette();
  EXPECT_EQ(at(CellCentre(grid, 0, 2)), ToQColor(clBtnFace, palette));
  EXPECT_EQ(at(CellCentre(grid, 3, 3)), ToQColor(clHighlight, palette));
  EXPECT_EQ(at(CellCentre(grid, 4, 4)), ToQColor(clWindow, palette));
  EXPECT_EQ(at(QPoint(64, 50)), QColor(Qt::black)) << "line of the fixed column";
  EXPECT_EQ(at(QPoint(129, 50)), ToQColor(clSilver, palette)) << "line between scrollable cells";
}

TEST(GridWidget, TypingOpensTheEditorWhichStoresEveryChange) {
  FocusWindow window;  // outlives the grid it holds
  TextGrid t;
  t.texts[{1, 1}] = "12.5";
  ASSERT_TRUE(window.Show(&t.grid));
  t.grid.SetOptions(t.grid.Options() | goEditing);
  t.grid.setFocus();
  // With goEditing a printable key opens the editor on the current cell, and the typed character
  // replaces the text OnGetEditText loaded.
  QTest::keyClick(&t.grid, Qt::Key_7);
  ASSERT_TRUE(t.grid.InplaceEditor());
  EXPECT_TRUE(t.grid.InplaceEditor()->isVisible());
  EXPECT_EQ(t.grid.InplaceEditor()->text(), "7") << "the letter replaces the loaded text";
  EXPECT_EQ((t.texts[{1, 1}]), "7");
  // Each keystroke is passed to OnSetEditText at once, not only when the edit ends.
  QTest::keyClick(t.grid.InplaceEditor(), Qt::Key_5);
  EXPECT_EQ((t.texts[{1, 1}]), "75") << "stored at once";

  // Escape neither closes the editor nor restores the loaded text; only Return ends the edit
  // below.
  QTest::keyClick(t.grid.InplaceEditor(), Qt::Key_Escape);
  EXPECT_TRUE(t.grid.InplaceEditor()->isVisible()) << "Escape changes nothing";
  EXPECT_EQ(t.grid.InplaceEditor()->text(), "75");
  QTest::keyClick(t.grid.InplaceEditor(), Qt::Key_Return);
  EXPECT_FALSE(t.grid.Editing());
  EXPECT_FALSE(t.grid.InplaceEditor()->isVisible());
  EXPECT_TRUE(t.grid.hasFocus()) << "the grid takes the focus back";

  // Down moves the current cell to row 2 of column 1; F2 then reopens the editor there, at that
  // cell's top-left.
  QTest::keyClick(&t.grid, Qt::Key_Down);
  QTest::keyClick(&t.grid, Qt::Key_F2);
  EXPECT_TRUE(t.grid.InplaceEditor()->isVisible());
  EXPECT_EQ(t.grid.EditorCell(), (TvlkCellCoord{1, 2}));
  EXPECT_EQ(t.grid.InplaceEditor()->geometry().topLeft(), QPoint(65, 40)) << "placed on the current cell";
  // Down inside the editor moves the current row on, and the move closes the editor.
  QTest::keyClick(t.grid.InplaceEditor(), Qt::Key_Down);
  EXPECT_FALSE(t.grid.Editing()) << "moving the current cell closes the editor";
  EXPECT_EQ(t.grid.CurrentRow(), 3);
}

TEST(GridWidget, ReadOnlyCellsRefuseModification) {
  FocusWindow window;
  TextGrid t;
  t.texts[{1, 1}] = "fixed";
  ASSERT_TRUE(window.Show(&t.grid));
  t.grid.SetOptions(t.grid.Options() | goEditing);
  // The callback gets the column; after Right the current cell is in column 2, which it refuses,
  // so F2 opens nothing. The editor may never have been made, so either no editor or a hidden one
  // passes.
  t.grid.OnCanEditCell = [](int col, int) { return col != 2; };
  t.grid.setFocus();
  QTest::keyClick(&t.grid, Qt::Key_Right);
  QTest::keyClick(&t.grid, Qt::Key_F2);
  EXPECT_TRUE(!t.grid.InplaceEditor() || !t.grid.InplaceEditor()->isVisible()) << "OnCanEditCell refused";
}

TEST(GridWidget, ClickOnTheEditorSoonAfterTheOpeningClickIsADoubleClick) {
  FocusWindow window;
  TextGrid t;
  ASSERT_TRUE(window.Show(&t.grid));
  t.grid.SetOptions(t.grid.Options() | goEditing);
  QSignalSpy doubleClicks(&t.grid, &TvlkCustomGrid::doubleClicked);
  // The first click lands on the current cell (1, 1) and opens its editor; the second click, on
  // the editor soon after, is reported once as the grid's doubleClicked signal.
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, CellCentre(t.grid, 1, 1));
  ASSERT_TRUE(t.grid.InplaceEditor() && t.grid.InplaceEditor()->isVisible()) << "a click on the current cell edits";
  QTest::mouseClick(t.grid.InplaceEditor(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(doubleClicks.count(), 1);
}

TEST(GridWidget, ScrollBarsFollowTheFirstVisibleCell) {
  TvlkDrawGrid grid;
  grid.SetRowCount(50);
  grid.resize(400, 200);
  grid.show();
  QScrollBar* bar = grid.verticalScrollBar();
  EXPECT_EQ(bar->maximum(), 127);
  // With 50 rows in a 400 by 200 view, one single step makes row 2 the first visible one.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(grid.FirstVisibleCell().Y, 2);
  // At the bar's maximum the first visible cell is MaxTopLeft and the bar reads that same maximum;
  // the horizontal bar has no range at all.
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(grid.FirstVisibleCell(), grid.MaxTopLeft());
  EXPECT_EQ(bar->value(), 127);
  EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << "all five columns fit";
}

}  // namespace
}  // namespace quelvor
