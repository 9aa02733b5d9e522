/*
 * Tests for TvlkItemGrid, a grid whose columns carry an editor kind from TColumnKinds (text,
 * float, integer, button, combo, check box or time) and whose cells open the matching in-place
 * editor. The fixtures build grids in a FocusWindow: FittingsGrid with a text, a float and an
 * integer column, LongFittingsGrid with 40 rows in a view much shorter than that and its error
 * boxes recorded, and DataTable, an all-float table that starts empty. Tests press cell centres,
 * type into whichever widget has focus and send wheel notches, then read back through the typed
 * getters, GetCells, the change callbacks and the recorded messages. Some tests change the
 * program-wide decimal separator and set it again at their end.
 */
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QStyle>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FocusWindow.h"
#include "RecordingMessageBoxes.h"
#include "controls/CvlkItemGrid.h"
#include "controls/CvlkNumInp.h"
#include "controls/CvlkSpin.h"
#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

// The cell's centre in the inner grid's viewport coordinates, where Press sends its click.
QPoint CellCentre(const TvlkItemGrid& grid, int col, int row) {
  const TvlkGridRect r = grid.Grid().CellBounds(col, row);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// A left click on the cell's centre; on an editable cell this opens its editor in these tests.
void Press(TvlkItemGrid& grid, int col, int row) {
  QTest::mouseClick(grid.Grid().viewport(), Qt::LeftButton, {}, CellCentre(grid, col, row));
}

TEST(ItemGrid, ColumnKindsStreamMoveAndAssign) {
  TColumnKinds kinds;
  // Three integers per column, editor code first, so nine values make three kinds and Streamed
  // gives them back unchanged.
  kinds.LoadStreamed({1, 0, 0, 2, 0, 0, 3, 0, 0});
  EXPECT_EQ(kinds.Count(), 3);
  EXPECT_EQ(kinds.GetKind(1), (TColumnKind{ceFloat, erDataRows, 0}));
  EXPECT_EQ(kinds.GetKind(7), TColumnKind{}) << "beyond the records: all zero";
  EXPECT_EQ(kinds.Streamed(), (std::vector<std::int32_t>{1, 0, 0, 2, 0, 0, 3, 0, 0}));
  kinds.Value(1, 2).FloatValue = 4.5;
  kinds.Value(1, 5).FloatValue = 7;
  // Row 5's value goes to row 2 and rows 2 to 4 move down one, so the 4.5 from row 2 ends in row
  // 3.
  kinds.MoveRow(5, 2);
  EXPECT_EQ(kinds.GetValue(1, 2)->FloatValue, 7);
  EXPECT_EQ(kinds.GetValue(1, 3)->FloatValue, 4.5) << "the rows between shift by one";
  kinds.MoveColumn(1, 0);
  EXPECT_EQ(kinds.GetKind(0).Editor, ceFloat);
  EXPECT_EQ(kinds.GetValue(0, 2)->FloatValue, 7) << "the values travel with their column";
  TColumnKinds copy;
  copy.Value(0, 0).TextValue = "dropped";
  // Assign copies the kinds only; the value the copy held at (0, 0) is gone and none of the
  // source's values arrive.
  copy.Assign(kinds);
  EXPECT_EQ(copy.Streamed(), kinds.Streamed());
  EXPECT_EQ(copy.GetValue(0, 2), nullptr) << "values are not copied";
  EXPECT_EQ(copy.GetValue(0, 0), nullptr);
}

// DefaultFloat and the default combo index fill the data rows of the float and combo columns as
// soon as SetRowCount changes the count, even before the grid is shown; the fixed row and the
// plain column stay empty.
TEST(ItemGrid, DefaultsFillNewRowsWhenTheCountsChangeAndNotAfterClear) {
  TvlkItemGrid grid;
  TColumnKinds kinds;
  kinds.LoadStreamed({2, 0, 0, 5, 0, 0, 0, 0, 0});
  grid.DefaultFloat = -1;
  grid.DefaultComboItems = {"Elbow", "Tee", "Valve"};
  grid.SetDefaultComboIndex(2);
  grid.SetDefaultComboIndex(3);  // not below the item count: ignored
  grid.SetColumnKinds(kinds);
  grid.SetRowCount(3);
  EXPECT_EQ(grid.GetCells(0, 2), "-1") << "a hidden grid is filled too";
  EXPECT_EQ(grid.GetFloat(0, 2), -1);
  EXPECT_EQ(grid.GetCells(1, 1), "Valve");
  EXPECT_EQ(grid.GetCells(0, 0), "") << "fixed row";
  EXPECT_EQ(grid.GetCells(2, 1), "") << "a column without editor";

  // After Clear the cells stay empty until a count changes again, though GetFloat still answers
  // the default.
  grid.Clear();
  grid.grab();
  EXPECT_EQ(grid.GetCells(0, 1), "") << "no fill until a count changes";
  EXPECT_EQ(grid.GetFloat(0, 1), -1) << "the getters answer the defaults";
  grid.SetRowCount(4);
  EXPECT_EQ(grid.GetCells(0, 3), "-1");

  grid.SetFloat(0, 3, std::numeric_limits<long double>::infinity());
  EXPECT_EQ(grid.GetCells(0, 3), "NA") << "a non-finite value shows as not available";
}

// ComboItemText uses the default list for a column without its own; past that list it answers the
// default index's item, while past a column's own list it answers empty.
TEST(ItemGrid, ComboItemTextsAndEditRows) {
  TvlkItemGrid grid;
  grid.DefaultComboItems = {"a", "b"};
  grid.SetDefaultComboIndex(1);
  EXPECT_EQ(grid.ComboItemText(0, 5), "b") << "beyond the default list: the default index";
  grid.ColumnComboItems(3).push_back("c");
  EXPECT_EQ(grid.ComboItemText(3, 2), "c");
  EXPECT_EQ(grid.ComboItemText(3, 9), "") << "beyond a column's own list";
  // Each editRows code paired with which of rows 0 to 2 is editable in column 0; the unknown code
  // 9 allows none.
  const std::vector<std::pair<std::uint8_t, std::vector<bool>>> rows = {
      {erDataRows, {false, true, true}}, {erFirstRow, {true, false, false}},
      {erFixedRows, {true, false, false}}, {erAllRows, {true, true, true}}, {9, {false, false, false}}};
  grid.SetRowCount(3);
  for (const auto& [editRows, editable] : rows) {
    // SetKind replaces column 0's kind before the three rows are checked.
    grid.SetKind(0, {ceText, editRows, 0});
    for (int r = 0; r < 3; ++r) EXPECT_EQ(grid.IsEditableCell(0, r), editable[static_cast<std::size_t>(r)]) << int(editRows) << r;
  }
}

// A fittings table: name, loss coefficient, count.
struct FittingsGrid {
  // Declared before the grid is made, so the window is destroyed after it.
  FocusWindow window;
  TvlkItemGrid* grid = new TvlkItemGrid;
  FittingsGrid() {
    TColumnKinds kinds;
    kinds.LoadStreamed({1, 0, 0, 2, 0, 0, 3, 0, 0});
    grid->SetColumnKinds(kinds);
    // No fixed column, so column 0 is the text column that takes input.
    grid->SetFixedCols(0);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->resize(400, 200);
  }
};

// With the default Enter direction Return stores the editor's text and moves right, opening the
// next cell's editor, so the text, float and integer editors open in turn along row 1. In the last
// column Return reopens the same cell; with edDown it moves down until the last row, where it
// reopens in place as well.
TEST(ItemGrid, TypedKeystrokesReachTheTypedGettersAndEnterMovesAsSet) {
  FittingsGrid f;
  ASSERT_TRUE(f.window.Show(f.grid));
  TvlkItemGrid& grid = *f.grid;
  Press(grid, 0, 1);
  ASSERT_EQ(grid.OpenEditor(), grid.TextEditor());
  QTest::keyClicks(grid.TextEditor(), "Elbow 90");
  QTest::keyClick(grid.TextEditor(), Qt::Key_Return);
  EXPECT_EQ(grid.GetText(0, 1), "Elbow 90");
  EXPECT_EQ(grid.GetCells(0, 1), "Elbow 90");
  ASSERT_EQ(grid.OpenEditor(), grid.FloatEditor()) << "Enter moved right and opened the float cell";
  QTest::keyClicks(grid.FloatEditor(), "0.75");
  QTest::keyClick(grid.FloatEditor(), Qt::Key_Return);
  EXPECT_EQ(grid.GetFloat(1, 1), 0.75L);
  ASSERT_EQ(grid.OpenEditor(), grid.IntEditor());
  QTest::keyClicks(grid.IntEditor(), "4");
  QTest::keyClick(grid.IntEditor(), Qt::Key_Return);
  EXPECT_EQ(grid.GetInt(2, 1), 4);
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{2, 1})) << "at the last column the same cell opens again";

  grid.EnterDirection = TEnterDirection::edDown;
  QTest::keyClick(grid.IntEditor(), Qt::Key_Return);
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{2, 2}));
  QTest::keyClick(grid.IntEditor(), Qt::Key_Return);
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{2, 2})) << "the last row reopens the same cell";
}

// The fittings table, taller than its view, with its error boxes recorded.
struct LongFittingsGrid : FittingsGrid {
  // Takes the float and integer editors' messages, so a refused number lands in errors instead of
  // a shown box.
  RecordingMessageBoxes boxes;
  LongFittingsGrid() {
    grid->SetRowCount(40);
    // Four default column widths by eight default row heights, far fewer than the 40 rows, so the
    // vertical bar can scroll.
    grid->setFixedSize(4 * grid->Grid().DefaultColWidth(), 8 * grid->Grid().DefaultRowHeight());
    grid->FloatEditor()->SetMessageBoxes(boxes);
    grid->IntEditor()->SetMessageBoxes(boxes);
  }
  // The data rows of the float column that hold `value`.
  std::vector<int> RowsHolding(long double value) const {
    // Scans the float column, column 1, from the first data row.
    std::vector<int> rows;
    for (int r = 1; r < grid->RowCount(); ++r)
      if (grid->GetFloat(1, r) == value) rows.push_back(r);
    return rows;
  }
  // Types 99 and Down into whatever has the focus, to see where keys go once the editor has been
  // left.
  void TypeIntoTheGrid() const {
    QTest::keyClicks(QApplication::focusWidget(), "99");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  }
};

// One notch of the wheel over the grid: down (towards the user), or up.
void Wheel(TvlkItemGrid& grid, bool down = true) {
  QWidget* viewport = grid.Grid().viewport();
  const QPoint at = CellCentre(grid, 0, 1);
  // A vertical angle delta of -120, one standard notch, scrolls down and +120 up; sendEvent
  // delivers it straight to the viewport.
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
}

TEST(ItemGrid, AnEditorStaysOverItsOwnCellWhileTheRowsScroll) {
  LongFittingsGrid f;
  ASSERT_TRUE(f.window.Show(f.grid));
  TvlkItemGrid& grid = *f.grid;
  QScrollBar* bar = grid.Grid().verticalScrollBar();
  Press(grid, 1, 3);
  ASSERT_EQ(grid.OpenEditor(), grid.FloatEditor());
  QTest::keyClicks(grid.FloatEditor(), "5");
  // One row scrolled keeps row 3 in view, so the editor moves with it and stays over its cell.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_EQ(grid.OpenEditor(), grid.FloatEditor()) << "its cell is still in view";
  const TvlkGridRect cell = grid.Grid().CellBounds(1, 3);
  EXPECT_EQ(grid.FloatEditor()->geometry().topLeft(), grid.Grid().viewport()->mapTo(&grid, QPoint(cell.Left, cell.Top)));

  // Three page steps take row 3 out of view: the editor closes and stores the 5 typed into it.
  for (int i = 0; i < 3; ++i) bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(grid.OpenEditor(), nullptr) << "scrolled out of view, the editor is left";
  EXPECT_EQ(f.RowsHolding(5), std::vector<int>{3}) << "into the cell that was being edited";
  // With the editor closed this way, neither the digits nor Down put 99 into any float cell.
  f.TypeIntoTheGrid();
  EXPECT_TRUE(f.RowsHolding(99).empty());

  // The wheel scrolls the rows and never moves the cell being typed into:
  // out of view, the editor keeps the focus out of sight, and the next
  // digits go on into its own cell.
  int top = 1;
  while (grid.Grid().CellBounds(1, top).IsEmpty()) ++top;
  // The press is one row below the first data row in view. Typing 7, scrolling the cell out of
  // sight, typing 8 and scrolling back must give 78 in that one cell after Down, with no 7 or 8
  // anywhere and no message.
  Press(grid, 1, top + 1);
  ASSERT_EQ(grid.OpenEditor(), grid.FloatEditor());
  const int current = grid.CurrentRow();
  QTest::keyClicks(grid.FloatEditor(), "7");
  Wheel(grid);
  EXPECT_EQ(grid.OpenEditor(), grid.FloatEditor()) << "the wheel leaves no editor";
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{1, top + 1}));
  EXPECT_EQ(grid.CurrentRow(), current);
  EXPECT_GT(grid.Grid().FirstVisibleCell().Y, top + 1) << "the rows scrolled past the cell";
  EXPECT_FALSE(grid.rect().intersects(grid.FloatEditor()->geometry())) << "out of sight with its cell";
  EXPECT_TRUE(grid.FloatEditor()->hasFocus());
  QTest::keyClicks(grid.FloatEditor(), "8");
  Wheel(grid, false);
  const TvlkGridRect back = grid.Grid().CellBounds(1, top + 1);
  ASSERT_FALSE(back.IsEmpty());
  EXPECT_EQ(grid.FloatEditor()->geometry().topLeft(), grid.Grid().viewport()->mapTo(&grid, QPoint(back.Left, back.Top)))
      << "back over its cell";
  QTest::keyClick(grid.FloatEditor(), Qt::Key_Down);
  EXPECT_EQ(f.RowsHolding(78), std::vector<int>{top + 1});
  EXPECT_TRUE(f.RowsHolding(7).empty() && f.RowsHolding(8).empty());
  EXPECT_TRUE(f.boxes.errors.isEmpty());

  // Without an editor, too, the keys go on to the current cell.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // With the editor closed, the wheel scrolls by the application's wheelScrollLines per notch and
  // leaves the current cell where it was.
  ASSERT_EQ(grid.OpenEditor(), nullptr);
  const TvlkCellCoord before{grid.CurrentCol(), grid.CurrentRow()};
  const int topBefore = grid.Grid().FirstVisibleCell().Y;
  Wheel(grid);
  EXPECT_EQ(grid.Grid().FirstVisibleCell().Y, topBefore + QApplication::wheelScrollLines());
  EXPECT_EQ((TvlkCellCoord{grid.CurrentCol(), grid.CurrentRow()}), before);
}

// Ctrl+V where the owner pastes blocks: on the grid from the current cell;
// in an editor, a block (a TAB or a line break inside) leaves the editor
// into its cell and starts there, while a single value goes into its text.
TEST(ItemGrid, CtrlVHandsABlockToTheOwnerFromTheCellItStartsAt) {
  // OnPaste gets the cell a block paste starts at. The clipboard holds two TAB-separated lines, so
  // it counts as a block.
  LongFittingsGrid f;
  ASSERT_TRUE(f.window.Show(f.grid));
  TvlkItemGrid& grid = *f.grid;
  std::vector<std::pair<int, int>> pastes;
  grid.OnPaste = [&](std::int32_t col, std::int32_t row) { pastes.emplace_back(col, row); };
  QGuiApplication::clipboard()->setText("1\t2\n3\t4\n");
  Press(grid, 1, 3);
  ASSERT_EQ(grid.OpenEditor(), grid.FloatEditor());
  QTest::keyClicks(grid.FloatEditor(), "5");
  // In the editor the typed 5 is stored into (1, 3) first, then the editor closes and (1, 3) goes
  // to OnPaste.
  QTest::keySequence(grid.FloatEditor(), QKeySequence::Paste);
  EXPECT_EQ(grid.OpenEditor(), nullptr);
  EXPECT_EQ(f.RowsHolding(5), std::vector<int>{3}) << "what was typed is stored into its cell first";
  EXPECT_EQ(pastes, (std::vector<std::pair<int, int>>{{1, 3}}));
  // On the grid itself the block starts at the current cell.
  QTest::keySequence(&grid.Grid(), QKeySequence::Paste);
  EXPECT_EQ(pastes.size(), 2u);
  EXPECT_EQ(pastes.back(), (std::pair<int, int>{grid.CurrentCol(), grid.CurrentRow()}));

  // The trailing line break alone does not make a block: the text goes into the editor, which
  // stays open, and OnPaste is not called.
  QGuiApplication::clipboard()->setText("2.5\n");
  Press(grid, 1, 4);
  ASSERT_EQ(grid.OpenEditor(), grid.FloatEditor());
  QTest::keySequence(grid.FloatEditor(), QKeySequence::Paste);
  EXPECT_EQ(grid.FloatEditor()->text(), QString("2.5"));
  EXPECT_EQ(grid.OpenEditor(), grid.FloatEditor());
  EXPECT_EQ(pastes.size(), 2u);
}

// The float editor holding only "-" cannot be stored: Down shows one message and keeps the editor
// on (1, 1) with its text.
TEST(ItemGrid, ANumberCellWhoseTextIsNoNumberKeepsItsEditorWithTheMessage) {
  LongFittingsGrid f;
  ASSERT_TRUE(f.window.Show(f.grid));
  TvlkItemGrid& grid = *f.grid;
  grid.SetFloat(1, 2, 4.5L);
  Press(grid, 1, 1);
  QTest::keyClicks(grid.FloatEditor(), "-");
  QTest::keyClick(grid.FloatEditor(), Qt::Key_Down);
  EXPECT_EQ(f.boxes.errors, QStringList{"'-' is not a valid numeric input."});
  EXPECT_EQ(grid.OpenEditor(), grid.FloatEditor());
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{1, 1}));
  EXPECT_EQ(grid.FloatEditor()->text(), QString("-"));
  const int current = grid.CurrentRow();
  // The wheel only scrolls; it neither moves the current row nor shows a message.
  Wheel(grid);
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{1, 1})) << "nor does the wheel move on";
  EXPECT_EQ(grid.CurrentRow(), current);
  Wheel(grid, false);
  // A press on another cell is a second way out, refused with a second message, and the editor
  // keeps the focus.
  Press(grid, 1, 3);
  EXPECT_EQ(f.boxes.errors.size(), 2) << "one message for each way out; the wheel only scrolls";
  EXPECT_TRUE(grid.FloatEditor()->hasFocus());
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{1, 1})) << "nor a press on another cell";
  EXPECT_EQ(grid.OpenEditor(), grid.FloatEditor());

  // A valid -2 replaces the text; Down stores it and opens (1, 2), whose editor loads that cell's
  // 4.5.
  grid.FloatEditor()->selectAll();
  QTest::keyClicks(grid.FloatEditor(), "-2");
  QTest::keyClick(grid.FloatEditor(), Qt::Key_Down);
  EXPECT_EQ(grid.GetFloat(1, 1), -2.0L);
  EXPECT_EQ(grid.FloatEditor()->text(), QString("4.5")) << "the next cell's editor shows its own value";

  // The integer editor refuses 1.5 and leaves 0 in the cell rather than cutting the text to 1 or
  // 15.
  Press(grid, 2, 1);
  ASSERT_EQ(grid.OpenEditor(), grid.IntEditor());
  QTest::keyClicks(grid.IntEditor(), "1.5");
  QTest::keyClick(grid.IntEditor(), Qt::Key_Down);
  EXPECT_EQ(f.boxes.errors.last(), QString("'1.5' is not a valid numeric input."));
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{2, 1}));
  EXPECT_EQ(grid.GetInt(2, 1), 0) << "neither 1 nor 15";
  struct Refused {
    const char* typed;
    const char* message;
  };
  // A letter O among digits and a value past the range of a 32-bit int are refused as well, each
  // with its own message, and the cell keeps 0.
  for (const auto& [typed, message] :
       {Refused{"1O", "'1O' is not a valid numeric input."},
        Refused{"99999999999", "Value= \n\r99999999999\n\rValue must be between -2147483648 and 2147483647"}}) {
    grid.IntEditor()->selectAll();
    QTest::keyClicks(grid.IntEditor(), typed);
    QTest::keyClick(grid.IntEditor(), Qt::Key_Down);
    EXPECT_EQ(f.boxes.errors.last(), QString(message));
    EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{2, 1}));
    EXPECT_EQ(grid.GetInt(2, 1), 0) << typed;
  }
}

// An editor never outlives its cell: the grid cleared or cut short under it
// closes it unstored, a hidden page ends it into its cell, and Return in no
// case reaches a cell the grid does not have.
TEST(ItemGrid, AnOpenEditorNeverOutlivesItsCell) {
  struct Case {
    const char* what;
    std::function<void(TvlkItemGrid&, QWidget& page)> change;
    long double stored;  // in (1, 3) afterwards
  };
  // 5 is typed into (1, 3) in each case; stored is what that cell reads afterwards. Cutting the
  // rows and Clear close the editor without storing, while hiding the page stores the 5.
  const Case cases[] = {
      {"rows cut short", [](TvlkItemGrid& g, QWidget&) { g.SetRowCount(3); }, 0},
      {"cleared", [](TvlkItemGrid& g, QWidget&) { g.Clear(); }, 0},
      {"its page hidden", [](TvlkItemGrid&, QWidget& page) { page.hide(); }, 5},
  };
  for (const Case& c : cases) {
    LongFittingsGrid f;
    // The grid's own messages are recorded too, so a report about a cell that is gone would fail
    // the last check.
    f.grid->SetMessageBoxes(f.boxes);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(f.grid);
    ASSERT_TRUE(f.window.Show(page)) << c.what;
    TvlkItemGrid& grid = *f.grid;
    Press(grid, 1, 3);
    ASSERT_EQ(grid.OpenEditor(), grid.FloatEditor()) << c.what;
    QTest::keyClicks(grid.FloatEditor(), "5");
    // The change runs with the editor open and its text not yet stored.
    c.change(grid, *page);
    EXPECT_EQ(grid.OpenEditor(), nullptr) << c.what;
    // Return into the closed editor must neither store nor move into a cell that is gone;
    // processEvents lets queued work run before the page is shown again.
    QTest::keyClick(grid.FloatEditor(), Qt::Key_Return);
    QApplication::processEvents();
    page->show();
    EXPECT_EQ(grid.OpenEditor(), nullptr) << c.what;
    EXPECT_EQ(grid.GetFloat(1, 3), c.stored) << c.what;
    EXPECT_TRUE(f.boxes.errors.isEmpty()) << c.what;
  }
}

// What a grid's event handler throws is reported, never passed to the event loop.
TEST(ItemGrid, AFailedGridOperationIsReportedByTheGrid) {
  // OnKeyDown throws on any key; the grid reports it through its message boxes, ending with the
  // exception's text, and the key click returns normally.
  LongFittingsGrid f;
  ASSERT_TRUE(f.window.Show(f.grid));
  f.grid->SetMessageBoxes(f.boxes);
  f.grid->OnKeyDown = [](int, Qt::KeyboardModifiers) { throw EvlkInvalidGridOperation("Grid index out of range"); };
  f.grid->Grid().setFocus();
  EXPECT_NO_THROW(QTest::keyClick(&f.grid->Grid(), Qt::Key_Down));
  ASSERT_EQ(f.boxes.errors.size(), 1);
  EXPECT_TRUE(f.boxes.errors[0].endsWith("Grid index out of range")) << f.boxes.errors[0].toStdString();
}

// Left only moves the caret inside the text; Right at the end of the text stores it and moves to
// the next column.
TEST(ItemGrid, ArrowKeysLeaveATextEditorOnlyAtItsEdges) {
  FittingsGrid f;
  ASSERT_TRUE(f.window.Show(f.grid));
  TvlkItemGrid& grid = *f.grid;
  Press(grid, 0, 1);
  QTest::keyClicks(grid.TextEditor(), "Tee");
  QTest::keyClick(grid.TextEditor(), Qt::Key_Left);
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{0, 1})) << "the caret moves inside";
  QTest::keyClick(grid.TextEditor(), Qt::Key_End);
  QTest::keyClick(grid.TextEditor(), Qt::Key_Right);
  EXPECT_EQ(grid.GetText(0, 1), "Tee");
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{1, 1}));
}

// Escape in a cell editor ends that edit with the cell's value of before
// and goes no further: the dialog around the grid stays open. Only a second
// Escape, with no editor open, reaches the dialog.
TEST(ItemGrid, EscapeInAnEditorEndsTheEditOnlyAndTheCellKeepsItsValue) {
  // One case per editor kind: before sets the cell's value, typed is entered before Escape, shown
  // is the cell's text afterwards and kept checks the typed getter.
  struct Case {
    TColumnEditor editor;
    std::function<void(TvlkItemGrid&)> before;
    const char* typed;  // empty: Down changes the choice
    std::string shown;
    std::function<bool(const TvlkItemGrid&)> kept;
  };
  // Text, float, integer, combo and time editors in turn; the combo case presses Down instead of
  // typing.
  const Case cases[] = {
      {ceText, [](TvlkItemGrid& g) { g.SetText(0, 1, "Gate valve, 1/2 closed"); }, "Tee", "Gate valve, 1/2 closed",
       [](const TvlkItemGrid& g) { return g.GetText(0, 1) == "Gate valve, 1/2 closed"; }},
      {ceFloat, [](TvlkItemGrid& g) { g.SetFloat(0, 1, 2.1L); }, "-", "2.1",
       [](const TvlkItemGrid& g) { return g.GetFloat(0, 1) == 2.1L; }},
      {ceInteger, [](TvlkItemGrid& g) { g.SetInt(0, 1, 2); }, "7", "2",
       [](const TvlkItemGrid& g) { return g.GetInt(0, 1) == 2; }},
      {ceCombo, [](TvlkItemGrid& g) { g.SetComboIndex(0, 1, 0); }, "", "Elbow",
       [](const TvlkItemGrid& g) { return g.GetComboIndex(0, 1) == 0; }},
      {ceTime, [](TvlkItemGrid& g) { g.SetDate(0, 1, "12:45"); }, "0930", "12:45",
       [](const TvlkItemGrid& g) { return g.GetDate(0, 1) == "12:45"; }},
  };
  for (const Case& c : cases) {
    QDialog dialog;
    auto* grid = new TvlkItemGrid;
    RecordingMessageBoxes boxes;
    grid->SetMessageBoxes(boxes);
    grid->SetKind(0, {c.editor, erDataRows, 0});
    grid->SetFixedCols(0);
    grid->SetRowCount(3);
    grid->DefaultComboItems = {"Elbow", "Tee"};
    int changedEvents = 0;
    // Text and date callbacks share a signature, so one counting lambda serves both; changedEvents
    // must stay 0, as Escape stores nothing.
    grid->OnTextChanged = grid->OnDateChanged = [&](int, int, const std::string&) { ++changedEvents; };
    grid->OnFloatChanged = [&](int, int, long double) { ++changedEvents; };
    grid->OnIntChanged = [&](int, int, int) { ++changedEvents; };
    grid->OnComboChanged = [&](int, int, int) { ++changedEvents; };
    c.before(*grid);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    dialog.show();
    // The dialog must be the active window so the key clicks reach the editor.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)) << int(c.editor);
    Press(*grid, 0, 1);
    QWidget* editor = grid->OpenEditor();
    ASSERT_NE(editor, nullptr) << int(c.editor);
    // For the combo Down changes the chosen item; otherwise the text is typed.
    if (*c.typed) QTest::keyClicks(editor, c.typed);
    else QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible()) << int(c.editor) << ": the dialog stays open";
    EXPECT_EQ(grid->OpenEditor(), nullptr) << int(c.editor);
    EXPECT_TRUE(c.kept(*grid)) << int(c.editor) << ": the value of before";
    EXPECT_EQ(grid->GetCells(0, 1), c.shown) << int(c.editor);
    EXPECT_EQ(changedEvents, 0) << int(c.editor) << ": nothing was changed";
    EXPECT_TRUE(grid->Grid().hasFocus()) << int(c.editor);
    EXPECT_TRUE(boxes.errors.isEmpty()) << int(c.editor);

    // With no editor open, Escape on the grid reaches the dialog, which closes rejected.
    QTest::keyClick(&grid->Grid(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << int(c.editor) << ": a second Escape cancels the dialog";
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
}

// Column 0 holds check box cells and column 1 button cells, with no fixed column.
TEST(ItemGrid, CheckBoxAndButtonCellsReportTheirClicks) {
  FocusWindow window;
  auto* grid = new TvlkItemGrid;
  TColumnKinds kinds;
  kinds.LoadStreamed({6, 0, 0, 4, 0, 0});
  grid->SetColumnKinds(kinds);
  grid->SetFixedCols(0);
  ASSERT_TRUE(window.Show(grid));
  std::vector<bool> clicks;
  int buttons = 0;
  // Two presses on (0, 1) toggle it on and then off, so the callback gets true then false and the
  // cell reads False; the button cell's text is "..." and its press reports its own column and
  // row.
  grid->OnCheckBoxClick = [&](int, int, bool checked) { clicks.push_back(checked); };
  grid->OnButtonClick = [&](int col, int row) { buttons += col == 1 && row == 2; };
  Press(*grid, 0, 1);
  Press(*grid, 0, 1);
  EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
  EXPECT_EQ(grid->GetCells(0, 1), "False");
  EXPECT_EQ(grid->GetCells(1, 2), "...");
  Press(*grid, 1, 2);
  EXPECT_EQ(buttons, 1);
  // A grab after the clicks must leave the check box as the clicks left it.
  grid->grab();
  EXPECT_FALSE(grid->GetChecked(0, 1)) << "painting never flips a check box";
}

TEST(ItemGrid, ComboCellShowsAndStoresTheIndexTheOwnerReturns) {
  FocusWindow window;
  auto* grid = new TvlkItemGrid;
  grid->SetKind(1, {ceCombo, erDataRows, 0});
  grid->DefaultComboItems = {"Elbow", "Tee"};
  // The owner may extend the list and pick the index: Valve is appended after Elbow and Tee and
  // index 2 chosen, so the combo shows Valve and the cell stores 2.
  grid->OnComboGetItems = [](int, int, std::vector<std::string>& items, int& index) {
    items.push_back("Valve");
    index = 2;
  };
  ASSERT_TRUE(window.Show(grid));
  Press(*grid, 1, 1);
  ASSERT_EQ(grid->OpenEditor(), grid->ComboEditor());
  EXPECT_EQ(grid->ComboEditor()->currentText(), "Valve");
  EXPECT_EQ(grid->GetComboIndex(1, 1), 2);
}

// Three float columns whose second streamed value is 3; per the message below this makes the
// header row editable too. With edDown, Return goes down column 1 from row 0, and Up stores the
// third value and goes back to row 1.
TEST(ItemGrid, DataFitTableTakesFloatsTypedIntoItsColumns) {
  FocusWindow window;
  auto* grid = new TvlkItemGrid;
  TColumnKinds kinds;
  kinds.LoadStreamed({2, 0, 0, 2, 3, 0, 2, 3, 0});  // temperature column, then concentrations
  grid->SetColumnKinds(kinds);
  grid->SetColCount(3);
  grid->SetRowCount(4);
  grid->EnterDirection = TEnterDirection::edDown;
  ASSERT_TRUE(window.Show(grid));
  Press(*grid, 1, 0);
  ASSERT_EQ(grid->OpenEditor(), grid->FloatEditor()) << "the header row of a concentration column is editable";
  QTest::keyClicks(grid->FloatEditor(), "30");
  QTest::keyClick(grid->FloatEditor(), Qt::Key_Return);
  QTest::keyClicks(grid->FloatEditor(), "1045.25");
  QTest::keyClick(grid->FloatEditor(), Qt::Key_Return);
  QTest::keyClicks(grid->FloatEditor(), "-3e-2");
  QTest::keyClick(grid->FloatEditor(), Qt::Key_Up);
  EXPECT_EQ(grid->GetFloat(1, 0), 30.0L);
  EXPECT_EQ(grid->GetFloat(1, 1), 1045.25L);
  // -3e-2 has no exact binary value, so it is compared within a tolerance.
  EXPECT_NEAR(static_cast<double>(grid->GetFloat(1, 2)), -0.03, 1e-15);
  EXPECT_EQ(grid->GetCells(1, 1), "1045.25");
  EXPECT_EQ(grid->EditCell(), (TvlkCellCoord{1, 1})) << "Up moved back one row";
}

// A data table as the data-fit pages have it: temperatures in the fixed
// column 0, concentrations in the fixed row 0, all cells editable floats,
// empty until typed, Return going down and Tab kept in the grid.
struct DataTable {
  FocusWindow window;
  TvlkItemGrid* grid = new TvlkItemGrid;
  // Clear after setting the counts leaves every cell without a value; emptyAllowed decides whether
  // the float editor accepts an empty text.
  explicit DataTable(bool emptyAllowed = true) {
    TColumnKinds kinds;
    kinds.LoadStreamed({2, 3, 0, 2, 3, 0, 2, 3, 0});
    grid->SetColumnKinds(kinds);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    grid->SetFixedCols(1);
    grid->Clear();
    grid->EnterDirection = TEnterDirection::edDown;
    // goTabs keeps Tab moving from cell to cell inside the grid.
    grid->Grid().SetOptions(grid->Grid().Options() | goTabs);
    grid->FloatEditor()->SetEmptyAllowed(emptyAllowed);
  }
};

// A cell without a value shows no number, also after an editor that was
// opened on it and closed: a shown 0 is a stored 0.
TEST(ItemGrid, AFloatCellWithoutAValueStaysEmptyThroughItsEditor) {
  // opened is the editor's text on opening: an empty cell opens as 0 when empty text is not
  // allowed and as empty when it is.
  struct Case {
    const char* name;
    bool emptyAllowed;
    std::optional<long double> before;
    const char* opened;  // the editor's text
    bool typeEmpty;      // else Escape
  };
  const Case cases[] = {
      {"Escape, no empty text", false, std::nullopt, "0", false},
      {"Escape", true, std::nullopt, "", false},
      {"typed empty", true, 7.5L, "7.5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataTable t(c.emptyAllowed);
    if (c.before) t.grid->SetFloat(1, 1, *c.before);
    ASSERT_TRUE(t.window.Show(t.grid));
    Press(*t.grid, 1, 1);
    ASSERT_EQ(t.grid->OpenEditor(), t.grid->FloatEditor());
    EXPECT_EQ(t.grid->FloatEditor()->text(), QString(c.opened));
    // Either an emptied 7.5 stored with Return, or 4 typed and dropped with Escape; both must
    // leave the cell with no value, GetValue answering nullptr.
    if (c.typeEmpty) {
      t.grid->FloatEditor()->selectAll();
      QTest::keyClick(t.grid->FloatEditor(), Qt::Key_Backspace);
      QTest::keyClick(t.grid->FloatEditor(), Qt::Key_Return);
    } else {
      QTest::keyClicks(t.grid->FloatEditor(), "4");
      QTest::keyClick(t.grid->FloatEditor(), Qt::Key_Escape);
    }
    EXPECT_EQ(t.grid->GetCells(1, 1), "");
    EXPECT_EQ(t.grid->ColumnKinds().GetValue(1, 1), nullptr);
  }
}

// With the editor closed, a typed key starts the edit of the current cell,
// Tab moves on from cell to cell (headers included, wrapping) and stays in
// the grid; Ctrl+Tab leaves it.
TEST(ItemGrid, KeysTypedWithTheEditorClosedStartTheEditAndTabStaysInTheGrid) {
  DataTable t;
  ASSERT_TRUE(t.window.Show(t.grid));
  TvlkItemGrid& grid = *t.grid;
  // Keys go where the focus is, as on the desktop.
  const auto type = [](const char* keys) { QTest::keyClicks(static_cast<QWidget*>(nullptr), keys); };
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), k, modifiers);
  };
  Press(grid, 0, 1);
  // Typing opens the temperature cell (0, 1); Tab stores -10 and opens (1, 1), and Escape there
  // drops 1030.5.
  type("-10");
  key(Qt::Key_Tab);
  type("1030.5");
  key(Qt::Key_Escape);
  ASSERT_EQ(grid.OpenEditor(), nullptr);
  type("1031");
  ASSERT_EQ(grid.OpenEditor(), grid.FloatEditor()) << "the first key opened the cell Escape left";
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{1, 1}));
  key(Qt::Key_Tab);
  type("1040.25");
  // Tab from the row's last column wraps to column 0 of the next row; Shift+Tab goes back to (2,
  // 1).
  key(Qt::Key_Tab);
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{0, 2})) << "the row's end wraps to the next temperature";
  key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{2, 1}));
  // Return with edDown stores and opens the cell below, (2, 2).
  key(Qt::Key_Return);
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{2, 2}));
  key(Qt::Key_Escape);
  key(Qt::Key_Tab);
  EXPECT_EQ(grid.EditCell(), (TvlkCellCoord{0, 3})) << "Tab on the closed editor opens the next cell";
  EXPECT_EQ(grid.GetFloat(0, 1), -10.0L);
  EXPECT_EQ(grid.GetFloat(1, 1), 1031.0L);
  EXPECT_EQ(grid.GetFloat(2, 1), 1040.25L);
  EXPECT_EQ(grid.ColumnKinds().GetValue(1, 2), nullptr) << "nothing went a row too low or high";
  EXPECT_TRUE(grid.isAncestorOf(QApplication::focusWidget()));

  // Ctrl+Tab stores 20 into (0, 3) and takes the focus out of the grid to the window's other
  // field.
  type("20");
  key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(grid.GetFloat(0, 3), 20.0L);
  EXPECT_EQ(QApplication::focusWidget(), t.window.other) << "Ctrl+Tab went on to the next field";
}

// A float cell keeps every character typed: a number in the desktop's format
// is stored as the desktop reads it; another text is named as typed, the
// editor stays on it and the cell keeps its value.
TEST(ItemGrid, AFloatCellStoresATextOnlyAsItsDesktopReadsIt) {
  struct Case {
    char separator;
    const char* typed;
    std::optional<double> stored;  // nothing: named, the cell keeps 998
    const char* shown;             // in the cell once stored
  };
  // With '.', a comma or a thousands point is refused; with ',', a point is refused in 1.500 and
  // 1.031,5 but 12.5 is taken as 12.5 and shown with a comma. Hexadecimal, the letter O among
  // digits and exponents past the range of double in either direction are refused under both.
  const Case cases[] = {{'.', "0,4285", {}, nullptr}, {'.', "1026,4", {}, nullptr}, {'.', "1.500", 1.5, "1.5"},
                        {',', "1.500", {}, nullptr},  {',', "1.031,5", {}, nullptr}, {',', "12.5", 12.5, "12,5"},
                        {',', "0,4285", 0.4285, "0,4285"}, {'.', "1O20.08", {}, nullptr}, {'.', "0x10", {}, nullptr},
                        {',', "1e400", {}, nullptr},  {'.', "1e-400", {}, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " with " + c.separator);
    // Set before the grid is built, so its editor and cells use it from the start.
    SetDecimalSeparator(c.separator);
    FocusWindow window;
    auto* grid = new TvlkItemGrid;
    RecordingMessageBoxes boxes;
    grid->FloatEditor()->SetMessageBoxes(boxes);
    TColumnKinds kinds;
    kinds.LoadStreamed({2, 0, 0, 2, 3, 0});
    grid->SetColumnKinds(kinds);
    grid->SetColCount(2);
    grid->SetRowCount(3);
    grid->EnterDirection = TEnterDirection::edDown;
    grid->SetFloat(1, 1, 998);
    ASSERT_TRUE(window.Show(grid));
    Press(*grid, 1, 1);
    ASSERT_EQ(grid->OpenEditor(), grid->FloatEditor());
    grid->FloatEditor()->selectAll();
    QTest::keyClicks(grid->FloatEditor(), c.typed);
    EXPECT_EQ(grid->FloatEditor()->text(), QString(c.typed));
    QTest::keyClick(grid->FloatEditor(), Qt::Key_Return);
    // A refused text leaves the 998 set above, so value_or(998) covers both outcomes in one
    // comparison.
    EXPECT_EQ(static_cast<double>(grid->GetFloat(1, 1)), c.stored.value_or(998));
    if (c.stored) {
      EXPECT_TRUE(boxes.errors.isEmpty());
      EXPECT_EQ(grid->GetCells(1, 1), c.shown);
    } else {
      EXPECT_EQ(boxes.errors, QStringList{QString("'%1' is not a valid numeric input.").arg(c.typed)});
      EXPECT_EQ(grid->EditCell(), (TvlkCellCoord{1, 1})) << "the editor stays on the text";
    }
  }
  // Ends with '.' as the separator for the tests that follow.
  SetDecimalSeparator('.');
}

TEST(ItemGrid, TimeCellsTakeHoursAndMinutesAndRefusedCellsOpenNothing) {
  FocusWindow window;
  auto* grid = new TvlkItemGrid;
  grid->SetKind(1, {ceTime, erDataRows, 0});
  grid->SetKind(2, {ceText, erDataRows, 0});
  // OnCanEdit refuses column 2 only.
  grid->OnCanEdit = [](int col, int, bool& canEdit) { canEdit = col != 2; };
  std::vector<std::string> changed;
  grid->OnDateChanged = [&](int, int, const std::string& value) { changed.push_back(value); };
  ASSERT_TRUE(window.Show(grid));
  Press(*grid, 1, 1);
  ASSERT_EQ(grid->OpenEditor(), grid->TimeEditor());
  QTest::keyClicks(grid->TimeEditor(), "1245");
  QTest::keyClick(grid->TimeEditor(), Qt::Key_Down);
  EXPECT_EQ(grid->GetDate(1, 1), "12:45");
  EXPECT_EQ(changed, std::vector<std::string>{"12:45"});
  // 1245 typed into the time mask becomes 12:45, stored once with one OnDateChanged. Up then
  // leaves the cell below untouched, and it stores and shows nothing.
  QTest::keyClick(grid->TimeEditor(), Qt::Key_Up);
  EXPECT_EQ(grid->GetDate(1, 2), "") << "an untouched mask stores no separator";
  EXPECT_EQ(grid->GetCells(1, 2), "");

  Press(*grid, 2, 1);
  EXPECT_EQ(grid->OpenEditor(), nullptr) << "OnCanEdit refused the cell";
  EXPECT_EQ(grid->EditCell(), (TvlkCellCoord{2, 1}));
}

// Asked for 10, the default row height ends at the float editor's size hint height.
TEST(ItemGrid, RowsAreAtLeastAsHighAsTheEditors) {
  TvlkItemGrid grid;
  grid.SetKind(1, {ceFloat, erDataRows, 0});
  grid.SetDefaultRowHeight(10);
  EXPECT_EQ(grid.Grid().DefaultRowHeight(), grid.FloatEditor()->sizeHint().height());
}

// Each column's width is its widest text plus 6, with the kind's minimum (50 for a float, 20 for a
// button) used when the text is narrower. A combo column measures its widest item plus 25 for the
// drop-down, and a check box column adds the indicator width plus 6 to the text beside the box.
TEST(ItemGrid, AutoSizeColumnsFitsTheWidestTextWithTheKindsMinimums) {
  TvlkItemGrid grid;
  TColumnKinds kinds;
  // text, float, integer, button, combo, check box, time, plain
  kinds.LoadStreamed({1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0, 7, 0, 0, 0, 0, 0});
  grid.DefaultComboItems = {"Welded", "Flanged and bolted"};
  grid.SetColumnKinds(kinds);
  grid.SetFixedCols(0);
  grid.SetRowCount(3);
  grid.SetText(0, 1, "Tee");
  grid.SetText(0, 2, "Elbow of ninety degrees");
  grid.SetFloat(1, 1, 0.75);
  grid.SetCells(2, 0, "Number of fittings");  // a header wider than the minimum
  grid.SetComboIndex(4, 1, 0);
  grid.SetDate(6, 1, "12:45");
  grid.SetCells(5, 2, "Checked twice");  // beside its box in a data row
  grid.AutoSizeColumns();
  const QFontMetrics metrics(grid.Grid().font());
  const auto w = [&](const char* text) { return metrics.horizontalAdvance(QString::fromUtf8(text)); };
  // The room a check box takes beside its text.
  const int box = grid.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &grid.Grid()) + 6;
  const struct {
    int col;
    int width;
  } expected[] = {
      {0, w("Elbow of ninety degrees") + 6},
      {1, 50 + 6},  // "0.75" is narrower than the minimum
      {2, w("Number of fittings") + 6},
      {3, 20 + 6},  // the "..." caption is narrower than a button's minimum
      {4, w("Flanged and bolted") + 25 + 6},  // the widest item, not the shown one, plus the drop-down
      {5, w("Checked twice") + box + 6},
      {6, w("12:45") + 6},  // time: no minimum
      {7, 6},  // plain and empty
  };
  // The font must keep these texts on the expected side of the minimums, or the expected widths
  // above would not hold.
  ASSERT_LT(w("0.75"), 50);
  ASSERT_LT(w("..."), 20);
  ASSERT_GT(w("Number of fittings"), 50);
  for (const auto& e : expected) EXPECT_EQ(grid.Grid().ColWidth(e.col), e.width) << "column " << e.col;
}

// The check box cell at (0, 1) as painted, checked or not.
QImage CheckCellImage(TvlkItemGrid& grid, bool checked) {
  // Grabs the whole item grid and cuts out cell (0, 1), its viewport bounds mapped into the item
  // grid's coordinates.
  grid.SetChecked(0, 1, checked);
  const QImage image = grid.grab().toImage();
  const TvlkGridRect r = grid.Grid().CellBounds(0, 1);
  const QPoint at = grid.Grid().viewport()->mapTo(&grid, QPoint(r.Left, r.Top));
  return image.copy(QRect(at, QSize(r.Right - r.Left, r.Bottom - r.Top)));
}

TEST(ItemGrid, FlatLookTakesTheEditorsBordersAndKeepsTheTickVisible) {
  TvlkItemGrid grid;
  TColumnKinds kinds;
  kinds.LoadStreamed({6, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 5, 0, 0, 7, 0, 0});
  grid.SetColumnKinds(kinds);
  grid.SetFixedCols(0);
  grid.SetDefaultRowHeight(10);
  grid.resize(400, 120);
  const QImage raisedOff = CheckCellImage(grid, false);
  const int raisedHeight = grid.Grid().DefaultRowHeight();

  // SetFlat passes the flat look to the inner grid and the integer editor, drops the frames of the
  // line edits and the combo, and gives the item grid a Box frame; the rows grow no taller.
  grid.SetFlat(true);
  EXPECT_TRUE(grid.Grid().Flat());
  EXPECT_TRUE(grid.IntEditor()->Flat());
  for (const QLineEdit* edit : {static_cast<QLineEdit*>(grid.FloatEditor()), grid.TextEditor(), grid.TimeEditor()})
    EXPECT_FALSE(edit->hasFrame());
  EXPECT_FALSE(grid.ComboEditor()->hasFrame());
  EXPECT_EQ(grid.frameShape(), QFrame::Box);
  EXPECT_LE(grid.Grid().DefaultRowHeight(), raisedHeight) << "the rows follow the frameless editors";
  const QImage flatOff = CheckCellImage(grid, false);
  const QImage flatOn = CheckCellImage(grid, true);
  EXPECT_NE(flatOff, raisedOff) << "the flat box is drawn differently";
  EXPECT_NE(flatOn, flatOff) << "the tick shows in the flat box";

  // Turning it off gives back the frames, the row height and the very same pixels of the unchecked
  // box.
  grid.SetFlat(false);
  EXPECT_TRUE(grid.TextEditor()->hasFrame());
  EXPECT_FALSE(grid.IntEditor()->Flat());
  EXPECT_EQ(grid.Grid().DefaultRowHeight(), raisedHeight);
  EXPECT_EQ(CheckCellImage(grid, false), raisedOff);
}

// Under each separator, "1", the separator and "5" typed is read as 1.5 and shown back with that
// separator, as is -0.25 set directly; the separator in force before the test is restored at its
// end.
TEST(ItemGrid, FloatCellsTakeAndShowTheProgramsDecimalSeparator) {
  const char initial = DecimalSeparator();
  for (const char separator : {',', '.'}) {
    SetDecimalSeparator(separator);
    FocusWindow window;
    auto* grid = new TvlkItemGrid;
    TColumnKinds kinds;
    kinds.LoadStreamed({2, 0, 0});  // one float column
    grid->SetColumnKinds(kinds);
    grid->SetRowCount(3);
    grid->EnterDirection = TEnterDirection::edDown;
    ASSERT_TRUE(window.Show(grid));
    Press(*grid, 0, 1);
    ASSERT_EQ(grid->OpenEditor(), grid->FloatEditor());
    QTest::keyClicks(grid->FloatEditor(), QString("1") + separator + "5");
    QTest::keyClick(grid->FloatEditor(), Qt::Key_Return);
    EXPECT_EQ(grid->GetFloat(0, 1), 1.5L) << separator;
    EXPECT_EQ(grid->GetCells(0, 1), std::string("1") + separator + "5");
    grid->SetFloat(0, 2, -0.25L);
    EXPECT_EQ(grid->GetCells(0, 2), std::string("-0") + separator + "25");
  }
  SetDecimalSeparator(initial);
}

}  // namespace
}  // namespace quelvor
