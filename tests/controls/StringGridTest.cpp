/*
 * Tests TvlkStringGrid both as a model and as a widget. It covers the row height following the
 * font, sparse storage of texts and objects, row and column views, Clear, and the lookups for
 * alignment, custom colours and merged ranges. It also covers row sorting by several key kinds,
 * moving columns and rows, automatic column widths, painting checked by grabbing the widget into
 * an image, and the in-place editor. Column reads one column top to bottom. FillKeys builds a
 * two-column grid whose column 1 holds a letter for each row's starting position, so the order
 * after a sort shows where every row came from. Tests that change the default locale reset it to
 * the system locale, and the one that changes the decimal separator restores its saved value.
 */
#include <QDate>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FocusWindow.h"
#include "controls/CvlkGrids.h"
#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

// GetCells returns "" for cells never written, so every row up to RowCount gives an entry.
std::vector<std::string> Column(const TvlkStringGrid& grid, int col) {
  std::vector<std::string> texts;
  for (int r = 0; r < grid.RowCount(); ++r) texts.push_back(grid.GetCells(col, r));
  return texts;
}

// A grid without fixed bands holding one key per row in column 0 and the row's origin in column 1.
void FillKeys(TvlkStringGrid& grid, const std::vector<std::string>& keys) {
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  grid.SetColCount(2);
  grid.SetRowCount(static_cast<int>(keys.size()));
  for (int r = 0; r < grid.RowCount(); ++r) {
    grid.SetCells(0, r, keys[static_cast<std::size_t>(r)]);
    // 'a' + r gives one distinct letter per row for up to 26 rows.
    grid.SetCells(1, r, std::string(1, static_cast<char>('a' + r)));
  }
}

// At a large font the rows grow to hold a line of text; a height set above
// that stays.
TEST(StringGrid, RowsAreAtLeastALineOfTheFontHigh) {
  TvlkStringGrid grid;
  grid.SetDefaultRowHeight(40);
  QFont large = grid.font();
  large.setPointSize(28);
  grid.setFont(large);
  // At 28 pt the line plus 4 pixels may or may not exceed the 40 set before; the larger of the two
  // is kept.
  EXPECT_EQ(grid.DefaultRowHeight(), std::max(40, QFontMetrics(large).height() + 4));
  // A request below a line of the font is raised to the line height plus 4 at the next font
  // change.
  grid.SetDefaultRowHeight(10);
  large.setPointSize(30);
  grid.setFont(large);
  EXPECT_EQ(grid.DefaultRowHeight(), QFontMetrics(large).height() + 4);
}

TEST(StringGrid, CellsAndObjectsAreSparseAndEmptyTextWithoutObjectFreesTheCell) {
  TvlkStringGrid grid;
  int marker = 0;
  // Reading never creates a cell, even far beyond RowCount and ColCount.
  EXPECT_EQ(grid.GetCells(3, 4), "");
  EXPECT_EQ(grid.GetCells(1000, 100000), "") << "far outside the counts";
  grid.SetCells(2, 3, "x");
  grid.SetObjects(2, 3, &marker);
  // Emptying the text alone keeps the cell, because an object is still attached.
  grid.SetCells(2, 3, "");
  EXPECT_EQ(grid.GetObjects(2, 3), &marker) << "a cell with an object keeps it";
  grid.SetObjects(2, 3, nullptr);
  EXPECT_EQ(grid.GetCells(2, 3), "");
  // With both text and object gone, the item compares equal to a default one.
  EXPECT_EQ(grid.Rows(3).Items()[2], TvlkStringItem{});
  // Writing, unlike reading, checks the indices.
  EXPECT_THROW(grid.SetCells(0, -1, "x"), std::out_of_range);
}

TEST(StringGrid, RowAndColumnViewsReadAndWriteTheCells) {
  TvlkStringGrid grid;  // 5 x 5
  TvlkStringGridStrings& row = grid.Rows(2);
  TvlkStringGridStrings& col = grid.Cols(1);
  // The views were taken before the count changed and still report the new counts, so they read
  // the grid live.
  grid.SetColCount(3);
  EXPECT_EQ(row.Count(), 3);
  EXPECT_EQ(col.Count(), 5);
  row.Put(1, "a");
  EXPECT_EQ(col.Get(2), "a");
  // Add fills the first empty position of the row; column 1 already holds "a", so "" goes to
  // column 0 and "c" then goes to column 2.
  EXPECT_EQ(row.Add(""), 0) << "an empty text is stored as one blank";
  EXPECT_EQ(grid.GetCells(0, 2), " ");
  EXPECT_EQ(row.Add("c"), 2);
  EXPECT_EQ(row.Add("d"), -1) << "a full row takes nothing";
  EXPECT_EQ(Column(grid, 2)[2], "c");
  // Views keep the grid's shape: inserting or deleting through one throws instead.
  EXPECT_THROW(row.Insert(0, "x"), EvlkInvalidGridOperation);
  EXPECT_THROW(col.Delete(0), EvlkInvalidGridOperation);

  // The fourth item has no column to go to among the three.
  grid.Rows(4).Assign({{"p", nullptr}, {"q", &grid}, {"r", nullptr}, {"beyond the count", nullptr}});
  EXPECT_EQ(grid.GetCells(1, 4), "q");
  EXPECT_EQ(grid.GetObjects(1, 4), &grid);
  EXPECT_EQ(grid.GetCells(3, 4), "") << "only ColCount positions are assigned";
  // Clearing column 1 removes its texts and objects in every row and leaves column 0 alone.
  col.Clear();
  EXPECT_EQ(grid.GetCells(1, 2), "");
  EXPECT_EQ(grid.GetObjects(1, 4), nullptr);
  EXPECT_EQ(grid.GetCells(0, 4), "p");
}

TEST(StringGrid, ClearEmptiesTheCellsAndShrinksToTheFixedBandsPlusOne) {
  TvlkStringGrid grid;
  grid.SetFixedCols(0);
  // With the default one fixed row and no fixed columns, Clear keeps the fixed row plus one normal
  // row: 2.
  grid.SetRowCount(8);
  grid.SetCells(4, 7, "gone");
  grid.SetCells(0, 0, "header");
  grid.Clear();
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.ColCount(), 5) << "no fixed columns: the column count stays";
  EXPECT_EQ(grid.GetCells(4, 7), "");
  // Fixed cells are emptied too.
  EXPECT_EQ(grid.GetCells(0, 0), "");
}

TEST(StringGrid, AlignmentColoursAndMergedRangeLookups) {
  TvlkStringGrid grid;  // one fixed row and column
  // Entries are indexed by column; normal cells read the SetColumnAlign list, and fixed cells,
  // whether in a fixed row or a fixed column, read the SetFixedColumnAlign list.
  grid.SetColumnAlign({caLeft, caRight});
  grid.SetFixedColumnAlign({caCenter, caCenter, caCenter});
  EXPECT_EQ(grid.ColumnAlignment(1, 2), caRight);
  EXPECT_EQ(grid.ColumnAlignment(2, 2), caLeft) << "no entry: left";
  EXPECT_EQ(grid.ColumnAlignment(2, 0), caCenter) << "fixed row";
  EXPECT_EQ(grid.ColumnAlignment(0, 3), caCenter) << "fixed column";

  // A cell counts as custom coloured when its column, its row or the cell itself is listed.
  grid.CustomColoredColumns = {3};
  grid.CustomColoredRows = {4};
  grid.CustomColoredCells = {{1, 2}};
  EXPECT_TRUE(grid.IsCustomColored(3, 1));
  EXPECT_TRUE(grid.IsCustomColored(0, 4));
  EXPECT_TRUE(grid.IsCustomColored(1, 2));
  EXPECT_FALSE(grid.IsCustomColored(2, 1));

  // Ranges are Left, Top, Right, Bottom; cell (2,2) lies in both.
  grid.MergedRanges = {{1, 1, 2, 2}, {2, 2, 3, 3}};
  grid.SetCells(1, 1, "top-left");
  grid.SetCells(2, 2, "own");
  // Both flags start true to show that each lookup overwrites them.
  bool topLeft = true, topRight = true;
  TvlkCellRange range;
  ASSERT_TRUE(grid.FindMergedRange(2, 2, topLeft, topRight, range));
  EXPECT_EQ(range, (TvlkCellRange{1, 1, 2, 2})) << "the first range in list order";
  // (2,2) is the bottom-right cell of the range found, not its top-left.
  EXPECT_FALSE(topLeft);
  EXPECT_TRUE(grid.FindMergedRange(2, 1, topLeft, topRight, range));
  // (2,1) is the top-right cell of the range 1,1-2,2.
  EXPECT_TRUE(topRight);
  EXPECT_FALSE(grid.FindMergedRange(4, 4, topLeft, topRight, range));
  // A miss clears both flags as well as returning false.
  EXPECT_FALSE(topLeft || topRight);
  // A cell inside a range reads the text of the range's top-left cell; a cell outside any range
  // reads its own text.
  EXPECT_EQ(grid.MergedCellText(2, 2), "top-left");
  EXPECT_EQ(grid.MergedCellText(4, 4), grid.GetCells(4, 4));
}

TEST(StringGrid, SortingEqualKeysRotatesTheRows) {
  TvlkStringGrid grid;
  FillKeys(grid, {"k", "k", "k"});
  // Three equal keys in rows a, b, c come out as b, c, a, so equal keys do not keep their order.
  grid.SortRows(0, 2, 0, skText, false);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"b", "c", "a"}));
}

TEST(StringGrid, SortKindsOrderTheRows) {
  // The C locale makes reading numbers and dates independent of the machine.
  QLocale::setDefault(QLocale::c());
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::int32_t kind;
    bool descending;
    std::vector<std::string> sorted;
  };
  const std::vector<Case> cases = {
      {"text folds a-z only, a prefix first", {"b", "B2", "a", "Ab", "ä"}, skText, false, {"a", "Ab", "b", "B2", "ä"}},
      {"numbers, unreadable first", {"10", "x", "-2.5", "1e3"}, skNumber, false, {"x", "-2.5", "10", "1e3"}},
      {"numbers descending, unreadable last", {"10", "NA", "-2.5", "3"}, skNumber, true, {"10", "3", "-2.5", "NA"}},
      {"durations", {"2-01:00:00", "1-23:00:00", "01:00:00", "junk"}, skDuration, false,
       {"junk", "01:00:00", "1-23:00:00", "2-01:00:00"}},
  };
  for (const Case& c : cases) {
    TvlkStringGrid grid;
    FillKeys(grid, c.keys);
    // Sorts every row, since FillKeys sets no fixed rows.
    grid.SortRows(0, grid.RowCount() - 1, 0, c.kind, c.descending);
    EXPECT_EQ(Column(grid, 0), c.sorted) << c.name;
  }
  QLocale::setDefault(QLocale::system());
}

TEST(StringGrid, SortKeyComparisons) {
  QLocale::setDefault(QLocale::c());
  // Durations compare in days: one hour against zero gives 1/24.
  EXPECT_NEAR(TvlkStringGrid::CompareKeys("01:00:00", "0-00:00:00", skDuration, {}), 1.0 / 24, 1e-12);
  // Dates are written in the short format of the default locale, the C locale at this point, so
  // CompareKeys reads them back the same way.
  const auto date = [](int y, int m, int d) { return QLocale().toString(QDate(y, m, d), QLocale::ShortFormat).toStdString(); };
  EXPECT_EQ(TvlkStringGrid::CompareKeys("not a date", date(2024, 1, 2), skDate, {}), 0) << "unreadable dates are equal";
  // Differences are in days: 1 March and 28 February of 2024 are two days apart, since 2024 has a
  // 29 February.
  EXPECT_EQ(TvlkStringGrid::CompareKeys(date(2024, 3, 1), date(2024, 2, 28), skDate, {}), 2);
  EXPECT_EQ(TvlkStringGrid::CompareKeys("a", "b", skCustom, {}), 0) << "no function";
  EXPECT_EQ(TvlkStringGrid::CompareKeys("a", "b", skCustom, [](auto&, auto&) { return 7.0; }), 7.0);
  EXPECT_EQ(TvlkStringGrid::CompareKeys("a", "b", 4, {}), 0) << "unknown kind";
  QLocale::setDefault(QLocale::system());
  const char saved = DecimalSeparator();
  SetDecimalSeparator(',');
  EXPECT_EQ(TvlkStringGrid::CompareKeys("1,5", "1", skNumber, {}), 0.5) << "the program's decimal separator";
  EXPECT_EQ(TvlkStringGrid::CompareKeys("2.5", "1", skNumber, {}), 1.5) << "else a point";
  SetDecimalSeparator('.');
  // With a point as separator, "1,5" cannot be read, and an unreadable number compares as far
  // below any other. That is why unreadable keys sort first when ascending and last when
  // descending.
  EXPECT_LT(TvlkStringGrid::CompareKeys("1,5", "1", skNumber, {}), -1e99) << "a comma is no decimal point here";
  SetDecimalSeparator(saved);
}

TEST(StringGrid, SortingMovesWholeRowsOnlyInsideTheRun) {
  TvlkStringGrid grid;
  // Only rows 1 to 3 are sorted; "head" and "foot" stay where they are.
  FillKeys(grid, {"head", "3", "1", "2", "foot"});
  int marker = 0;
  grid.SetObjects(1, 1, &marker);
  grid.SortRows(1, 3, 0, skNumber, false);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"head", "1", "2", "3", "foot"}));
  // The row keyed "3" started at row 1 with origin "b" and the object; both end up in row 3 with
  // it.
  EXPECT_EQ(grid.GetCells(1, 3), "b") << "the rest of the row travels with its key";
  EXPECT_EQ(grid.GetObjects(1, 3), &marker);
}

TEST(StringGrid, MovingColumnsAndRowsMovesTheirCells) {
  TvlkStringGrid grid;
  grid.SetCells(1, 1, "x");
  grid.SetCells(3, 2, "y");
  // Column 1 goes to position 3, and columns 2 and 3 close up one to the left, so "y" moves from
  // column 3 to column 2.
  grid.RelocateColumn(1, 3);
  EXPECT_EQ(grid.GetCells(3, 1), "x");
  EXPECT_EQ(grid.GetCells(2, 2), "y");
  // Likewise, row 1 goes to position 4 and row 2 moves up to row 1.
  grid.RelocateRow(1, 4);
  EXPECT_EQ(grid.GetCells(3, 4), "x");
  EXPECT_EQ(grid.GetCells(2, 1), "y");
}

TEST(StringGrid, AutoSizeColumnsFitsTheWidestTextAndMergedRanges) {
  TvlkStringGrid grid;
  const QFontMetrics metrics(grid.font());
  const auto width = [&](const char* text) { return metrics.horizontalAdvance(QString(text)); };
  grid.SetColWidth(0, 500);
  grid.SetCells(1, 3, "a rather long text");
  grid.SetCells(1, 1, "short");
  // true lets columns only grow, so column 0 keeps its 500.
  grid.AutoSizeColumns(true);
  EXPECT_EQ(grid.ColWidth(0), 500) << "growing only";
  // A column takes its widest text plus 6 pixels.
  EXPECT_EQ(grid.ColWidth(1), width("a rather long text") + 6);
  grid.AutoSizeColumns(false);
  EXPECT_EQ(grid.ColWidth(0), 6) << "an empty column";

  int fontCalls = 0;
  // The callback may change the font for one cell; the expected width of column 2 shows the font
  // is set back for every other cell.
  grid.OnGetCellFont = [&](int, int row, const std::string&, bool, QFont& font) {
    ++fontCalls;
    if (row == 1) font.setBold(true);  // must not widen the cells after it
  };
  grid.SetCells(2, 2, "wide");
  grid.AutoSizeColumns(false);
  EXPECT_EQ(grid.ColWidth(2), width("wide") + 6);
  EXPECT_GT(fontCalls, 0);
  grid.OnGetCellFont = nullptr;

  // A merged range over columns 3 and 4: both take the range's mean width,
  // or the widest text outside the range when that is wider.
  grid.MergedRanges = {{3, 0, 4, 0}};
  grid.SetCells(3, 0, "a long merged heading");
  grid.SetCells(4, 2, "mid");
  grid.AutoSizeColumns(false);
  // std::nearbyint rounds the mean of the two columns' own widths under the current rounding mode,
  // which rounds half to even by default.
  const int mean = static_cast<int>(std::nearbyint((width("a long merged heading") + 6 + width("mid") + 6) / 2.0));
  EXPECT_EQ(grid.ColWidth(3), mean);
  EXPECT_EQ(grid.ColWidth(4), mean);
  // This text lies in column 3 outside the range and is wider than the mean; column 4, which holds
  // only "mid" outside the range, takes its width as well.
  grid.SetCells(3, 3, "the widest text of all outside the range");
  grid.AutoSizeColumns(false);
  EXPECT_EQ(grid.ColWidth(4), width("the widest text of all outside the range") + 6);
}

// ---- painting ----

QColor PixelAt(const TvlkStringGrid& grid, const QImage& image, int col, int row, int dx = 0, int dy = 0) {
  // Samples the cell's centre, optionally shifted; CellBounds is in viewport coordinates while
  // grab() images the whole widget, so the viewport's position is added.
  const TvlkGridRect r = grid.CellBounds(col, row);
  return image.pixelColor(QPoint((r.Left + r.Right) / 2 + dx, (r.Top + r.Bottom) / 2 + dy) + grid.viewport()->pos());
}

TEST(StringGrid, BlankAndCustomColoursWinOverTheSelection) {
  TvlkStringGrid grid;
  grid.resize(400, 140);
  grid.SetColorBlanks(true);
  grid.SetBlankColor(clYellow);
  grid.SetCustomFixedColor(clAqua);
  grid.CustomColoredCells = {{3, 2}};
  grid.SetCells(2, 2, "text");
  // The two calls leave a selection that covers row 2 from column 1 to column 3, as the checks
  // below assume.
  grid.SetCurrentCell(1, 1, true, true);
  grid.SetCurrentCell(3, 3, false, true);
  int drawEvents = 0;
  // Counts draw events only for the custom-coloured cell.
  grid.OnDrawCell = [&](int col, int row, const QRect&, TvlkGridDrawState, QPainter&) {
    if (col == 3 && row == 2) ++drawEvents;
  };
  const QImage image = grid.grab().toImage();
  const QPalette& palette = grid.palette();
  EXPECT_EQ(PixelAt(grid, image, 1, 2), ToQColor(clYellow, palette)) << "empty selected normal cell";
  EXPECT_EQ(PixelAt(grid, image, 2, 2), ToQColor(clHighlight, palette)) << "selected cell with text";
  EXPECT_EQ(PixelAt(grid, image, 2, 0), ToQColor(clBtnFace, palette)) << "fixed cells are never blank-coloured";
  EXPECT_EQ(PixelAt(grid, image, 3, 2), ToQColor(clAqua, palette)) << "custom colour over the selection";
  EXPECT_EQ(drawEvents, 0) << "OnDrawCell is not fired for a custom-coloured cell";
}

TEST(StringGrid, MergedRangeDrawsOneBoxWithTheTopLeftTextCentred) {
  TvlkStringGrid grid;
  grid.resize(400, 140);
  // The current cell is moved away so the box is not drawn as selected.
  grid.SetCurrentCell(4, 4, true, true);
  grid.MergedRanges = {{1, 1, 2, 2}};
  grid.SetCells(1, 1, "M");
  grid.SetCells(2, 2, "hidden");
  const QImage image = grid.grab().toImage();
  const QPalette& palette = grid.palette();
  const TvlkGridRect box = grid.RangeRect(grid.MergedRange(0));
  const QPoint offset = grid.viewport()->pos();
  // The bounds start reversed, so the first ink pixel sets both.
  int inkLeft = box.Right, inkRight = box.Left;
  for (int x = box.Left; x < box.Right; ++x) {
    for (int y = box.Top; y < box.Bottom; ++y) {
      const QColor c = image.pixelColor(QPoint(x, y) + offset);
      // Background pixels are skipped; anything else counts as ink.
      if (c == ToQColor(clWindow, palette)) continue;
      // A silver pixel on the right or bottom edge of cell (1,1) would be the grid line between
      // the merged cells.
      if (c == ToQColor(clSilver, palette) && (x == grid.CellBounds(1, 1).Right || y == grid.CellBounds(1, 1).Bottom))
        FAIL() << "grid line inside the merged box at " << x << "," << y;
      inkLeft = std::min(inkLeft, x);
      inkRight = std::max(inkRight, x);
    }
  }
  ASSERT_LT(inkLeft, inkRight) << "the text is drawn";
  EXPECT_NEAR((inkLeft + inkRight) / 2.0, (box.Left + box.Right) / 2.0, 2.0) << "centred in the box";
  // Narrower than "hidden" means only the one-letter top-left text was drawn.
  EXPECT_LT(inkRight - inkLeft, QFontMetrics(grid.font()).horizontalAdvance("hidden")) << "only the top-left text";
}

TEST(StringGrid, StoringAnEditAndSettingTheCurrentCell) {
  FocusWindow window;
  TvlkStringGrid grid;
  // The window must be shown for key presses to reach the grid and its editor.
  ASSERT_TRUE(window.Show(&grid));
  grid.SetOptions(grid.Options() | goEditing);
  grid.SetCells(1, 1, "12");
  std::vector<std::string> stored;
  grid.OnSetEditText = [&](int, int, const std::string& value) { stored.push_back(value); };
  grid.setFocus();
  // F2 opens the editor on the current cell, here (1,1).
  QTest::keyClick(&grid, Qt::Key_F2);
  ASSERT_TRUE(grid.InplaceEditor() && grid.InplaceEditor()->isVisible());
  EXPECT_EQ(grid.InplaceEditor()->text(), "12");
  QTest::keyClick(grid.InplaceEditor(), Qt::Key_End);
  QTest::keyClick(grid.InplaceEditor(), Qt::Key_5);
  // The typed key is stored in the cell at once and reported once through OnSetEditText.
  EXPECT_EQ(grid.GetCells(1, 1), "125");
  EXPECT_EQ(stored, (std::vector<std::string>{"125"}));
  grid.SetCells(1, 1, "from the owner");
  EXPECT_EQ(grid.InplaceEditor()->text(), "from the owner") << "the open editor reloads";
}

}  // namespace
}  // namespace quelvor
