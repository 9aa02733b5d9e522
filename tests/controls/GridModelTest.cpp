/*
 * Tests the window-independent grid model: default geometry, count and fixed-band checks with
 * rollback, hit testing, keyboard navigation, border sizing, column and row moving, timer-driven
 * selection, the editor's life cycle, scroll bar mapping and inserting or deleting runs of rows.
 * Most cases use the default geometry of 64-pixel columns, 19-pixel rows and 1-pixel lines, with
 * 320 x 95 pixels of client area, so each expected pixel and cell can be worked out by hand.
 * FakeGrid overrides the window-side hooks to record calls, store cell texts and run a test-chosen
 * action on size changes. ErrorOf turns an EvlkInvalidGridOperation into its message, so checks
 * compare the exact text.
 */
#include "controls/CvlkGridModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quelvor {
namespace {

// A grid with an editor and a focus, recording what the window side is asked to do.
class FakeGrid : public TvlkGridModel {
 public:
  // Cell texts keyed by (column, row), read and written by the editor hooks.
  std::map<std::pair<int, int>, std::string> texts;
  std::string editorText;
  bool editorShown = false;
  bool timerRunning = false;
  bool caretAtEnd = false;
  int clicks = 0;
  std::vector<std::pair<int, int>> columnMoves;
  // Run from SizeChanged; a test sets it to throw to check rollback.
  std::function<void()> onSizeChanged;

  using TvlkGridModel::StepSelectionEnd;

 protected:
  std::string GetEditText(std::int32_t col, std::int32_t row) override { return texts[{col, row}]; }
  void SetEditText(std::int32_t col, std::int32_t row, const std::string& value) override { texts[{col, row}] = value; }
  void ColumnMoved(std::int32_t from, std::int32_t to) override { columnMoves.emplace_back(from, to); }
  void SizeChanged(std::int32_t, std::int32_t) override {
    if (onSizeChanged) onSizeChanged();
  }
  void Click() override { ++clicks; }
  bool HasWindow() const override { return true; }
  bool IsActiveControl() const override { return true; }
  void StartTimer() override { timerRunning = true; }
  void StopTimer() override { timerRunning = false; }
  // Returns true only on the first call, when the editor is newly made; later calls report it
  // already exists.
  bool EnsureEditor() override { return !std::exchange(editorMade_, true); }
  bool EditorExists() const override { return editorMade_; }
  std::string EditorText() const override { return editorText; }
  // Loading resets the caret flag, so `caretAtEnd` shows whether EditorCaretToEnd came after the
  // latest load.
  void LoadEditorContents(const std::string& text, const std::string&, std::int32_t) override {
    editorText = text;
    caretAtEnd = false;
  }
  void ShowEditorAt(const TvlkGridRect&) override { editorShown = true; }
  void HideEditorWindow() override { editorShown = false; }
  void EditorCaretToEnd() override { caretAtEnd = true; }

 private:
  bool editorMade_ = false;
};

std::string What(const EvlkInvalidGridOperation& e) { return e.what(); }

template <class F>
std::string ErrorOf(F&& call) {
  try {
    call();
  } catch (const EvlkInvalidGridOperation& e) {
    return What(e);
  }
  return "no error";
}

TEST(GridModel, NewGridHasTheDefaultGeometry) {
  TvlkGridModel grid;
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.ColCount() * grid.DefaultColWidth(), 320);
  // Five rows of 19 pixels give 95, the default client height.
  EXPECT_EQ(grid.RowCount() * grid.RowHeight(3), 95);
  EXPECT_EQ(grid.Options(), goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);
  EXPECT_EQ(grid.Current(), (TvlkCellCoord{1, 1}));
  EXPECT_EQ(grid.SelectionAnchor(), (TvlkCellCoord{1, 1}));
  EXPECT_EQ(grid.FirstVisibleCell(), (TvlkCellCoord{1, 1}));
  EXPECT_FALSE(grid.Editing());
  EXPECT_FALSE(grid.HasColWidths()) << "no per-column storage until a width is set";
  // 320 x 95 with 1-pixel lines: columns 1..3 and rows 1..3 fit fully
  EXPECT_EQ(grid.VisibleColCount(), 3);
  // The fixed column takes 65 pixels, leaving 255; each column needs 65, so 3 fit (195) and a 4th
  // would need 260. Rows work the same way: 95 - 20 = 75 leaves room for 3 rows of 20.
  EXPECT_EQ(grid.VisibleRowCount(), 3);
}

TEST(GridModel, CountsAndFixedBandsAreChecked) {
  TvlkGridModel grid;
  // A count below 1 becomes 1, and the fixed band shrinks with it to stay below the count.
  grid.SetColCount(0);
  EXPECT_EQ(grid.ColCount(), 1);
  EXPECT_EQ(grid.FixedCols(), 0);
  // The refused change leaves both the fixed count and the column count as they were.
  EXPECT_EQ(ErrorOf([&] { grid.SetFixedCols(1); }), "Fixed column count must be less than column count");
  EXPECT_EQ(grid.FixedCols(), 0);
  EXPECT_EQ(grid.ColCount(), 1);
  EXPECT_EQ(ErrorOf([&] { grid.SetFixedRows(5); }), "Fixed row count must be less than row count");
  EXPECT_EQ(ErrorOf([&] { grid.SetFixedRows(-1); }), "Grid index out of range");
  // With 5 rows the valid indexes are 0..4.
  EXPECT_EQ(ErrorOf([&] { grid.SetRowHeight(5, 30); }), "Grid index out of range");
  EXPECT_EQ(ErrorOf([&] { grid.SetCurrentCell(0, 7, true, true); }), "Grid index out of range");

  grid.SetColCount(6);
  grid.SetFixedCols(2);
  EXPECT_EQ(grid.Current(), (TvlkCellCoord{2, 1})) << "a new fixed band resets the current cell";
  grid.SetColWidth(4, 30);
  EXPECT_EQ(grid.ColWidth(4), 30);
  EXPECT_EQ(grid.ColWidth(3), 64);
  EXPECT_EQ(grid.ColWidth(99), 64) << "beyond the count reads the default";
  grid.SetDefaultColWidth(40);
  // Setting a new default drops the per-column widths; column 4 reads 40, not 30.
  EXPECT_EQ(grid.ColWidth(4), 40) << "a new default drops the individual widths";
}

TEST(GridModel, FailedCountChangeRestoresTheOldCounts) {
  FakeGrid grid;
  grid.SetRowCount(10);
  grid.SetCurrentCell(3, 8, true, true);
  // The hook throws after the new count is applied, and the model must roll it back.
  grid.onSizeChanged = [] { throw EvlkInvalidGridOperation("refused"); };
  EXPECT_EQ(ErrorOf([&] { grid.SetRowCount(4); }), "refused");
  EXPECT_EQ(grid.RowCount(), 10);

  grid.onSizeChanged = nullptr;
  grid.SetColWidth(2, 33);  // the width array exists now
  // Too large a count fails before anything changes: the count stays 5, the width array keeps 33,
  // and the current column stays in range.
  EXPECT_EQ(ErrorOf([&] { grid.SetColCount(TvlkGridModel::kMaxExtentEntries + 1); }), "Grid too large for operation");
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.ColWidth(2), 33);
  EXPECT_LT(grid.CurrentCol(), grid.ColCount());

  grid.SetRowCount(3);
  // The current cell was (3, 8); with three rows the highest row is 2.
  EXPECT_EQ(grid.Current(), (TvlkCellCoord{3, 2})) << "the current cell is clamped into the smaller grid";
  EXPECT_EQ(grid.SelectionAnchor(), grid.Current());
}

TEST(GridModel, HitTestsAndBoundsOutsideTheCells) {
  TvlkGridModel grid;
  grid.SetClientSize(400, 200);  // wider and higher than the 5 x 5 cells
  struct Case {
    int x, y;
    TvlkCellCoord cell;
  };
  // Column 0 spans pixels 0-63 with its line at 64, and row 0 spans 0-18 with its line at 19;
  // column 4 ends at 324 and row 4 at 99, so 330 and 150 miss every cell.
  for (const Case& c : {Case{10, 10, {0, 0}}, Case{64, 19, {0, 0}} /* the line belongs to the cell */,
                        Case{65, 20, {1, 1}}, Case{324, 99, {4, 4}}, Case{330, 25, {-1, -1}} /* right of columns */,
                        Case{70, 150, {-1, -1}} /* below rows */, Case{-1, 5, {-1, -1}}}) {
    EXPECT_EQ(grid.CellAtPoint(c.x, c.y), c.cell) << c.x << "," << c.y;
  }
  // Right and Bottom point at the grid lines after the cell (129 and 39).
  EXPECT_EQ(grid.CellBounds(1, 1), (TvlkGridRect{65, 20, 129, 39}));

  grid.SetClientSize(200, 60);
  grid.SetRowCount(20);
  // Row 5 now follows the fixed row directly, so rows 1-4 are scrolled away.
  grid.SetFirstVisibleCell({1, 5});
  EXPECT_TRUE(grid.CellBounds(1, 2).IsEmpty()) << "scrolled out of view";
  EXPECT_EQ(grid.CellBounds(1, 5), (TvlkGridRect{65, 20, 129, 39})) << "first scrollable row under the fixed one";
  // The range covers columns 0-1 and rows 0, 5 and 6, which are drawn next to each other: row 6
  // spans 40-58, so the bottom is 59.
  EXPECT_EQ(grid.RangeRect({0, 0, 1, 6}), (TvlkGridRect{0, 0, 129, 59}));
}

TEST(GridModel, DeleteColumnMovesItToTheEndFirst) {
  FakeGrid grid;
  grid.SetColCount(3);
  grid.SetColWidth(0, 10), grid.SetColWidth(1, 20), grid.SetColWidth(2, 30);
  grid.SetCurrentCell(2, 1, true, true);
  // The model reports moving column 0 to the last index (2) before dropping it, so the widths
  // shift left.
  grid.DeleteColumn(0);
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.ColWidth(0), 20);
  EXPECT_EQ(grid.ColWidth(1), 30);
  EXPECT_EQ(grid.columnMoves, (std::vector<std::pair<int, int>>{{0, 2}}));
  // Current column 2 becomes 1 because its column moved one place left.
  EXPECT_EQ(grid.CurrentCol(), 1) << "the current cell stays on its column";
}

struct KeyCase {
  const char* name;
  TvlkGridOptions extraOptions;
  TvlkCellCoord start;
  TvlkGridKey key;
  TvlkKeyModifiers modifiers;
  // Expected current cell, selection anchor and first visible cell after the key.
  TvlkCellCoord current, anchor, topLeft;
};

TEST(GridModel, KeyTable) {
  const TvlkKeyModifiers none, shift{true, false, false}, ctrl{false, true, false};
  // The grid is 10 x 20 with 3 full columns and rows in view, so the top-left can go no further
  // than (7, 17). PageDown moves 3 rows and scrolls with them, Ctrl+PageDown goes to the last row
  // in view (3) without scrolling, and Ctrl+Right moves and scrolls by three columns.
  const std::vector<KeyCase> cases = {
      {"down", 0, {1, 1}, TvlkGridKey::Down, none, {1, 2}, {1, 2}, {1, 1}},
      {"shift+down extends", 0, {1, 1}, TvlkGridKey::Down, shift, {1, 2}, {1, 1}, {1, 1}},
      {"shift+down while editing moves", goEditing, {1, 1}, TvlkGridKey::Down, shift, {1, 2}, {1, 2}, {1, 1}},
      {"ctrl+down scrolls only", 0, {1, 1}, TvlkGridKey::Down, ctrl, {1, 1}, {1, 1}, {1, 2}},
      {"ctrl+up scrolls only", 0, {1, 6}, TvlkGridKey::Up, ctrl, {1, 6}, {1, 6}, {1, 5}},
      {"ctrl+home", 0, {3, 5}, TvlkGridKey::Home, ctrl, {1, 1}, {1, 1}, {1, 1}},
      {"ctrl+end", 0, {1, 1}, TvlkGridKey::End, ctrl, {9, 19}, {9, 19}, {7, 17}},
      {"home", 0, {3, 2}, TvlkGridKey::Home, none, {1, 2}, {1, 2}, {1, 1}},
      {"end", 0, {1, 2}, TvlkGridKey::End, none, {9, 2}, {9, 2}, {7, 1}},
      {"end by rows", goRowSelect, {1, 2}, TvlkGridKey::End, none, {1, 19}, {9, 19}, {1, 17}},
      {"home by rows", goRowSelect, {1, 9}, TvlkGridKey::Home, none, {1, 1}, {9, 1}, {1, 1}},
      {"right by rows", goRowSelect, {1, 2}, TvlkGridKey::Right, none, {1, 3}, {9, 3}, {1, 1}},
      {"left by rows", goRowSelect, {1, 2}, TvlkGridKey::Left, none, {1, 1}, {9, 1}, {1, 1}},
      {"left stops at the fixed column", 0, {1, 2}, TvlkGridKey::Left, none, {1, 2}, {1, 2}, {1, 1}},
      {"page down", 0, {1, 1}, TvlkGridKey::PageDown, none, {1, 4}, {1, 4}, {1, 4}},
      {"ctrl+page down", 0, {1, 1}, TvlkGridKey::PageDown, ctrl, {1, 3}, {1, 3}, {1, 1}},
      {"ctrl+right pages", 0, {1, 1}, TvlkGridKey::Right, ctrl, {4, 1}, {4, 1}, {4, 1}},
      {"tab wraps to the next row", 0, {9, 1}, TvlkGridKey::Tab, none, {1, 2}, {1, 2}, {1, 1}},
      {"shift+tab wraps to the last cell", 0, {1, 1}, TvlkGridKey::Tab, shift, {9, 19}, {9, 19}, {7, 17}},
  };
  for (const KeyCase& c : cases) {
    TvlkGridModel grid;
    grid.SetColCount(10);
    grid.SetRowCount(20);
    grid.SetOptions(grid.Options() | c.extraOptions);
    grid.SetCurrentCell(c.start.X, c.start.Y, true, true);
    // Only the Ctrl+Up case starts with row 6 at the top, so it has a row above it to scroll back
    // to.
    grid.SetFirstVisibleCell({1, c.start.Y == 6 ? 6 : 1});
    grid.KeyDown(c.key, c.modifiers);
    EXPECT_EQ(grid.Current(), c.current) << c.name;
    EXPECT_EQ(grid.SelectionAnchor(), c.anchor) << c.name;
    EXPECT_EQ(grid.FirstVisibleCell(), c.topLeft) << c.name;
  }
}

TEST(GridModel, KeysPassOverHiddenCellsAndNonTabStops) {
  TvlkGridModel grid;
  grid.SetColCount(6);
  // Column 2 gets zero width, so Right from column 1 passes over it.
  grid.SetColWidth(2, 0);
  grid.KeyDown(TvlkGridKey::Right, {});
  EXPECT_EQ(grid.CurrentCol(), 3) << "a zero-width column is passed over";
  grid.SetTabStop(4, false);
  grid.KeyDown(TvlkGridKey::Tab, {});
  EXPECT_EQ(grid.CurrentCol(), 5);
  for (int col = 1; col < 6; ++col) grid.SetTabStop(col, false);
  grid.KeyDown(TvlkGridKey::Tab, {});
  // With no tab stops left, Tab from (5, 1) wraps to the next row and stops once column 5 comes
  // round again, giving (5, 2).
  EXPECT_EQ(grid.Current(), (TvlkCellCoord{5, 2})) << "stops when the start column comes round again";
}

TEST(GridModel, SizingAtBorderHotZones) {
  FakeGrid grid;
  grid.SetOptions(grid.Options() | goColSizing | goRowSizing);
  // column 1 spans 65..128, its border is at 129; the zone is 7 pixels from 126
  struct Case {
    int x, y;
    TvlkGridState state;
    int index;
  };
  // The zone covers 126..132. At y = 30 the point is below the fixed row, so there is no column
  // sizing; (30, 39) is on row 1's bottom line in the fixed column.
  for (const Case& c : {Case{126, 5, TvlkGridState::ColSizing, 1}, Case{132, 5, TvlkGridState::ColSizing, 1},
                        Case{133, 5, TvlkGridState::Normal, -1}, Case{127, 30, TvlkGridState::Normal, -1},
                        Case{30, 39, TvlkGridState::RowSizing, 1}, Case{62, 5, TvlkGridState::Normal, -1}}) {
    const TvlkSizingState sizing = grid.CalcSizingState(c.x, c.y);
    EXPECT_EQ(sizing.State, c.state) << c.x << "," << c.y;
    EXPECT_EQ(sizing.Index, c.index) << c.x << "," << c.y;
  }
  grid.SetOptions(kDefaultGridOptions);
  // Without goColSizing, a point inside the zone is Normal.
  EXPECT_EQ(grid.CalcSizingState(127, 5).State, TvlkGridState::Normal);
  grid.SetOptions(grid.Options() | goColSizing);

  // dragging the border: 1 pixel is refused, 2 pixels is accepted
  const auto drag = [&](int toX) {
    // The press is 2 pixels left of the border at 129, and that offset is kept while dragging.
    grid.MouseDown(127, 5, true, false, false);
    EXPECT_EQ(grid.GridState(), TvlkGridState::ColSizing);
    grid.MouseMove(toX, 5);
    grid.MouseUp(toX, 5);
    EXPECT_EQ(grid.GridState(), TvlkGridState::Normal);
  };
  drag(64);  // border at 64 + 2 = 66: 1 pixel
  EXPECT_EQ(grid.ColWidth(1), 64);
  drag(65);
  // 65 + 2 = 67 leaves a 2-pixel column starting at 65.
  EXPECT_EQ(grid.ColWidth(1), 2);
}

TEST(GridModel, MovingColumnsAndRowsInTheFixedBands) {
  FakeGrid grid;
  // x = 140 in the fixed row is the header of column 2 (130..193).
  grid.MouseDown(140, 5, true, false, false);
  EXPECT_EQ(grid.GridState(), TvlkGridState::Normal) << "no sizing or moving option: a press only focuses";
  EXPECT_EQ(grid.Current(), (TvlkCellCoord{1, 1}));

  grid.SetOptions(grid.Options() | goColMoving | goRowMoving);
  grid.MouseDown(140, 5, true, false, false);  // header of column 2
  EXPECT_EQ(grid.GridState(), TvlkGridState::ColMoving);
  // The timer runs while moving, for scrolling while the mouse is held.
  EXPECT_TRUE(grid.timerRunning);
  grid.MouseMove(270, 5);
  // x = 270 lies in column 4 (260..323).
  EXPECT_EQ(grid.MovePos(), 4);
  grid.MouseUp(270, 5);
  EXPECT_FALSE(grid.timerRunning);
  EXPECT_EQ(grid.columnMoves, (std::vector<std::pair<int, int>>{{2, 4}}));

  grid.SetCurrentCell(1, 3, true, true);
  // y = 65 is in row 3 (60..78); dragging to y = 25 drops it on row 1.
  grid.MouseDown(10, 65, true, false, false);  // fixed column of row 3
  EXPECT_EQ(grid.GridState(), TvlkGridState::RowMoving);
  grid.MouseMove(10, 25);
  grid.MouseUp(10, 25);
  EXPECT_EQ(grid.CurrentRow(), 1) << "the current row moved with its row";
}

TEST(GridModel, HeldMouseBelowTheRowsExtendsTheSelectionEveryTick) {
  FakeGrid grid;
  grid.SetRowCount(8);
  grid.MouseDown(70, 25, true, false, false);
  EXPECT_EQ(grid.GridState(), TvlkGridState::Selecting);
  EXPECT_TRUE(grid.timerRunning);
  // y = 200 is below all rows; each tick moves the selection end one row, stopping at row 7, the
  // last of 8.
  for (int tick = 0; tick < 10; ++tick) grid.TimerTick(70, 200);
  EXPECT_EQ(grid.SelectionAnchor(), (TvlkCellCoord{1, 7})) << "one row per tick up to the last";
  // With 3 rows in view, showing row 7 puts row 5 at the top.
  EXPECT_EQ(grid.FirstVisibleCell().Y, 5) << "scrolled to keep the selection end in view";
  EXPECT_EQ(grid.SelectedRange(), (TvlkCellRange{1, 1, 1, 7}));
  grid.MouseUp(70, 200);
  EXPECT_FALSE(grid.timerRunning);
  EXPECT_EQ(grid.GridState(), TvlkGridState::Normal);
  // The press and release count as a single click.
  EXPECT_EQ(grid.clicks, 1);

  grid.SetFirstVisibleCell({1, 1});
  // Shift keeps the current cell at (1, 1) and moves the other end to (2, 1).
  grid.MouseDown(140, 25, true, true, false);  // shift: the anchor moves
  grid.MouseUp(140, 25);
  EXPECT_EQ(grid.SelectedRange(), (TvlkCellRange{1, 1, 2, 1}));
}

TEST(GridModel, EditorOpensStoresAndClosesByTheRules) {
  FakeGrid grid;
  grid.SetOptions(grid.Options() | goEditing);
  grid.texts[{1, 1}] = "old";
  EXPECT_EQ(grid.KeyPress(U'x'), TvlkKeyPressResult::StartsEditing);
  EXPECT_TRUE(grid.Editing());
  EXPECT_TRUE(grid.editorShown);
  // The editor is loaded with the old text; replacing it by the typed letter is left to the editor
  // window.
  EXPECT_EQ(grid.editorText, "old") << "loaded; the typed letter replaces the selected text";
  grid.editorText = "x";
  grid.EditorTextChanged("x");
  EXPECT_EQ((grid.texts[{1, 1}]), "x") << "every change is stored at once";

  // Escape arrives as TvlkGridKey::Other and leaves the editor open.
  grid.KeyDown(TvlkGridKey::Other, {});  // Escape
  EXPECT_TRUE(grid.editorShown) << "Escape changes nothing";
  EXPECT_EQ(grid.KeyPress(U'\r'), TvlkKeyPressResult::Consumed);
  EXPECT_FALSE(grid.Editing());
  EXPECT_FALSE(grid.editorShown);

  grid.KeyDown(TvlkGridKey::F2, {});
  EXPECT_TRUE(grid.editorShown);
  // F2 opens the editor with the caret after the text rather than replacing it.
  EXPECT_TRUE(grid.caretAtEnd);
  grid.editorText = "typed";
  grid.KeyDown(TvlkGridKey::Down, {});
  EXPECT_EQ((grid.texts[{1, 1}]), "typed") << "moving the current cell stores the text";
  EXPECT_FALSE(grid.Editing());
  // Leaving the cell stores the editor's text, closes it and clears the editor cell.
  EXPECT_EQ(grid.EditorCell(), (TvlkCellCoord{-1, -1}));

  // y = 45 is in row 2 (40..58), the cell Down moved to.
  grid.MouseDown(70, 45, true, false, false);  // the current cell (1, 2)
  EXPECT_TRUE(grid.Editing()) << "a click on the current cell opens the editor";

  grid.SetOptions(grid.Options() | goAlwaysShowEditor);
  EXPECT_EQ(grid.KeyPress(U'\r'), TvlkKeyPressResult::Ignored) << "always shown: Enter stays in the editor";
  grid.SetOptions(grid.Options() | goRowSelect);
  // Row select removes the always-shown editor option.
  EXPECT_FALSE(grid.HasOption(goAlwaysShowEditor));
  EXPECT_EQ(grid.SelectedRange(), (TvlkCellRange{1, 2, 4, 2})) << "row select spans every column";
}

TEST(GridModel, OneColumnGridScrollsByPixels) {
  TvlkGridModel grid;
  grid.SetColCount(1);
  grid.SetColWidth(0, 500);
  // The single column is scrollable and 500 pixels wide in a 320-pixel view: 500 - 320 = 180.
  EXPECT_EQ(grid.ScrollBarMax(false), 180);
  grid.Scroll(false, TvlkScrollCode::LineDown);
  // A line step scrolls 8 pixels, so the column starts 8 pixels left of the edge.
  EXPECT_EQ(grid.ColumnOffset(), 8);
  EXPECT_EQ(grid.CellBounds(0, 1).Left, -8);
  grid.Scroll(false, TvlkScrollCode::Bottom);
  EXPECT_EQ(grid.ColumnOffset(), 180);
  EXPECT_EQ(grid.FirstVisibleCell().X, 0);
}

TEST(GridModel, ScrollBarPositionsMapOntoZeroTo127) {
  TvlkGridModel grid;
  grid.SetRowCount(101);
  const int maxRow = grid.MaxTopLeft().Y;
  // 101 rows minus the 3 in view gives a top row of at most 98.
  EXPECT_EQ(maxRow, 98);
  // Both bars use the range 0..127 whatever the number of rows; sideways, the 5 columns still
  // leave something to scroll.
  EXPECT_EQ(grid.ScrollBarMax(true), 127);
  EXPECT_EQ(grid.ScrollBarMax(false), 127);
  grid.Scroll(true, TvlkScrollCode::ThumbPosition, 127);
  EXPECT_EQ(grid.FirstVisibleCell().Y, maxRow);
  EXPECT_EQ(grid.ScrollBarPos(true), 127);
  grid.Scroll(true, TvlkScrollCode::ThumbTrack, 0);
  EXPECT_EQ(grid.FirstVisibleCell().Y, maxRow) << "no tracking without goThumbTracking";
  grid.Scroll(true, TvlkScrollCode::PageUp);
  // PageUp moves the top row back by the 3 rows in view: 98 becomes 95.
  EXPECT_EQ(grid.FirstVisibleCell().Y, maxRow - 3);
  grid.Scroll(true, TvlkScrollCode::Top);
  EXPECT_EQ(grid.ScrollBarPos(true), 0);
  grid.SetColCount(3);
  // With 3 columns, the fixed one plus 2 scrollable ones fit in view.
  EXPECT_EQ(grid.ScrollBarMax(false), 0) << "nothing to scroll sideways";
}

TEST(GridModel, RunsOfRowsCarryTheirHeightsAndTheCurrentRow) {
  TvlkGridModel grid;
  grid.SetRowCount(6);
  grid.SetRowHeight(3, 40);
  grid.SetCurrentCell(1, 4, true, true);
  // Inserting two rows at index 2 moves row 3 (height 40) to row 5 and the current row from 4 to
  // 6; the new rows take the default 19.
  grid.ChangeRun(true, 2, 2);
  EXPECT_EQ(grid.RowCount(), 8);
  EXPECT_EQ(grid.RowHeight(5), 40);
  EXPECT_EQ(grid.RowHeight(2), 19);
  EXPECT_EQ(grid.CurrentRow(), 6);
  // Deleting rows 2..4 brings row 5, with its height of 40, to index 2 and the current row from 6
  // to 3.
  grid.ChangeRun(true, 2, -3);
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.RowHeight(2), 40);
  EXPECT_EQ(grid.CurrentRow(), 3);
  // Five rows remain, so deleting three from index 3 would go past the last row.
  EXPECT_EQ(ErrorOf([&] { grid.ChangeRun(true, 3, -3); }), "Too many rows or columns deleted");
  // With 5 columns, index 9 is out of range.
  EXPECT_EQ(ErrorOf([&] { grid.ChangeRun(false, 9, 1); }), "Grid index out of range");
}

TEST(GridModel, MouseWheelStepsTheCurrentRowWithinTheScrollableRows) {
  TvlkGridModel grid;
  // Wheel up at row 1, the first scrollable row, leaves the current row where it is; the call
  // still returns true.
  EXPECT_TRUE(grid.MouseWheel(false));
  EXPECT_EQ(grid.CurrentRow(), 1);
  for (int i = 0; i < 6; ++i) grid.MouseWheel(true);
  // Six steps down stop at row 4, the last row.
  EXPECT_EQ(grid.CurrentRow(), 4);
}

}  // namespace
}  // namespace quelvor
