/*
 * Tests the table and text printing routines. Most run on a TvlkRecordingPageSurface, which keeps
 * each text and rectangle with its page, pixel rectangle, font, pen and brush. This lets positions
 * be compared with values worked out from millimetres on the 300 dpi fall-back page, with 65
 * subtracted from every expected pixel position. PrintedTable wraps one AddStringGridToPrint call
 * between BeginDoc and EndDoc and keeps the page counter the call advances; PrintedLines does the
 * same for PrintStrings. The last tests convert a TvlkStringGrid to a print table and print two
 * hundred rows through TvlkQtPageSurface onto a QPdfWriter, then count the pages in the file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

#include "controls/vlkQtPageSurface.h"
#include "controls/vlkRecordingPageSurface.h"
#include "controls/vlkTablePrint.h"

namespace quelvor {
namespace {

// The fall-back page (A4, 300 dpi); the recording surface's characters are
// trunc(size * 300 / 144) pixels wide: 20 at 10 pt, 18 at 9 pt, 12 at 6 pt.
double CharMM(int size) { return static_cast<int>(size * 300 / 144.0) / 300.0 * 25.4; }

QString Repeated(char c, int count) { return QString(count, QLatin1Char(c)); }

// One row of columns, each holding a text of the given length.
TvlkPrintTable RowOfTexts(const std::vector<int>& lengths) {
  // Column c holds the letter 'a' + c repeated lengths[c] times, so a printed text shows its
  // column by its first letter and its length by its size.
  TvlkPrintTable table(static_cast<int>(lengths.size()), 1);
  for (std::size_t c = 0; c < lengths.size(); ++c)
    table.SetCells(static_cast<int>(c), 0, Repeated(static_cast<char>('a' + c), lengths[c]));
  return table;
}

// A table with header rows "H<r>" in column 0 and body rows "R<r>C<c>".
TvlkPrintTable Numbered(int cols, int rows, int fixedRows, int fixedCols = 0) {
  // TvlkPrintTable takes the fixed columns before the fixed rows, the reverse of this helper's
  // parameters. Every text names its own row and column, with H for header cells and R for body
  // cells.
  TvlkPrintTable table(cols, rows, fixedCols, fixedRows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      table.SetCells(c, r, r < fixedRows ? QStringLiteral("H%1C%2").arg(r).arg(c) : QStringLiteral("R%1C%2").arg(r).arg(c));
  return table;
}

struct PrintedTable {
  TvlkRecordingPageSurface surface;
  // job keeps a reference to surface, which is declared first and so built first.
  TvlkPrintObject job{surface};
  int pageCounter = 1;

  explicit PrintedTable(const TvlkPrintTable& table, const TvlkTablePrintOptions& options = {},
                        const QStringList& info = {}, bool showPageNumber = true, int firstPage = 1) {
    // The print routine advances pageCounter, and the tests read it afterwards.
    pageCounter = firstPage;
    job.BeginDoc();
    AddStringGridToPrint(job, table, info, showPageNumber, pageCounter, true, "Title", "", "", options);
    job.EndDoc();
  }
  const TRecordedPageOp& Text(const QString& text) const {
    const TRecordedPageOp* op = surface.FindText(text);
    // Throws, so a missing text fails the test instead of dereferencing null.
    if (op == nullptr) throw std::runtime_error("not printed: " + text.toStdString());
    return *op;
  }
};

TEST(TablePrint, FontShrinksFrom10To6ToFitThePage) {
  // 170.06 mm between the margins; a table fits when its columns take at most 160.06 mm.
  struct Case {
    std::vector<int> lengths;
    int size;
  };
  // Trace for 22 characters: at 10 pt a character is 20 px or 1.693 mm, so a column is 22 × 1.693
  // + 3 = 40.25 mm and four take 161.0 mm, over 160.06. At 9 pt (18 px, 1.524 mm) four take 146.1
  // mm and fit. For 36 characters only 6 pt fits: 4 × (36 × 1.016 + 3) = 158.3 mm.
  for (const Case& c : {Case{{20, 20, 20, 20}, 10}, Case{{22, 22, 22, 22}, 9}, Case{{26, 26, 26, 26}, 8},
                        Case{{36, 36, 36, 36}, 6}}) {
    PrintedTable printed(RowOfTexts(c.lengths));
    const std::vector<TRecordedPageOp> texts = printed.surface.Texts();
    // The first text starting with 'a' is taken as the cell of column 1.
    const auto first = std::find_if(texts.begin(), texts.end(),
                                    [](const TRecordedPageOp& op) { return op.text.startsWith(QLatin1Char('a')); });
    ASSERT_NE(first, texts.end());
    EXPECT_EQ(first->font.size, c.size) << c.lengths[0];
    EXPECT_EQ(first->text.size(), c.lengths[0]);
    double total = 0;
    // Printed columns are numbered from 1.
    for (int k = 1; k <= 4; ++k) total += printed.job.GetColumnWidthMM(k);
    EXPECT_NEAR(printed.job.GetColumnWidthMM(1), c.lengths[0] * CharMM(c.size) + 3, 1e-9);
    // 2481 / 11.811 is the page width in mm, 210.06; minus 40 gives the 170.06 mm between the
    // margins, and minus 10 more gives the 160.06 mm limit.
    EXPECT_LE(total, 2481 / 11.811 - 40 - 10);
    EXPECT_EQ(printed.surface.Pages(), 1);
    // Column starts are in inches, and each column starts where the one before it ends.
    EXPECT_NEAR(printed.job.Column(2).Start, printed.job.Column(1).Start + printed.job.GetColumnWidthMM(1) / 25.4,
                1e-12);
    // The first column starts 25 mm from the page edge.
    EXPECT_NEAR(printed.job.Column(1).Start * 25.4, 25, 1e-9);
  }
}

// A table wider than the page at 6 pt: one fixed column, two header rows and
// eleven normal columns of 20 characters, so long that each run of columns
// fills two pages.
TEST(TablePrint, TooWideTableContinuesItsColumnsOnFurtherSheets) {
  constexpr int kCols = 12;
  constexpr int kRows = 100;
  // One fixed column and two fixed rows, in the constructor's order.
  TvlkPrintTable table(kCols, kRows, 1, 2);
  const auto cell = [](int c, int r) {
    const QString head = r < 2 ? QStringLiteral("H%1C%2").arg(r).arg(c) : QStringLiteral("R%1C%2").arg(r).arg(c);
    // Normal cells are padded with 'x' to 20 characters; the fixed column keeps its short texts.
    return c == 0 ? head : head.leftJustified(20, QLatin1Char('x'));
  };
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) table.SetCells(c, r, cell(c, r));
  TvlkTablePrintOptions options;
  options.DrawFrames = true;
  // Two info lines, with page numbers starting at 3.
  PrintedTable printed(table, options, {"Compare", "Diameter: 20 mm"}, true, 3);

  // At 8 pt the fixed column takes 8.8 mm and a normal one 30.1 mm: five of
  // them fit beside it, so the runs are columns 1-5, 6-10 and 11.
  const auto runOf = [](int c) { return c == 0 ? -1 : (c - 1) / 5; };
  // The right margin at 195 mm in pixels, with the same 65 subtracted.
  const int rightEdge = static_cast<int>((210 - 15) / 25.4 * 300) - 65;
  const int pages = printed.surface.Pages();
  EXPECT_EQ(pages, 6) << "two sheets per run";
  // Six pages counted from 3 leave the counter at 9.
  EXPECT_EQ(printed.pageCounter, 3 + pages) << "the page numbers run on";
  int lastRun = 0;
  for (int page = 1; page <= pages; ++page) {
    std::set<int> runs;
    std::set<QString> onPage;
    for (const TRecordedPageOp& op : printed.surface.Texts(page)) {
      onPage.insert(op.text);
      // Only used for cell texts, after the filter below.
      const qsizetype at = op.text.indexOf(QLatin1Char('C'));
      // Skips the title, page number and info lines.
      if (!op.text.startsWith(QLatin1Char('R')) && !op.text.startsWith(QLatin1Char('H'))) continue;
      EXPECT_EQ(op.font.size, 8) << op.text.toStdString();
      EXPECT_LE(op.rect.Right, rightEdge) << op.text.toStdString();
      // Reads the two characters after 'C' and drops the padding: "R5C7xxxx" gives "7x" and so 7,
      // while "R5C11xxx" gives 11.
      const int c = op.text.mid(at + 1, 2).remove(QLatin1Char('x')).toInt();
      if (c > 0) runs.insert(runOf(c));
    }
    ASSERT_EQ(runs.size(), 1U) << "one run of columns on page " << page;
    EXPECT_GE(*runs.begin(), lastRun) << "runs follow one another";
    lastRun = *runs.begin();
    // Both header rows appear on every sheet, shown by the fixed-column cells H0C0 and H1C0.
    EXPECT_EQ(onPage.count("H0C0") + onPage.count("H1C0"), 2U) << "header rows open page " << page;
    // Page numbers follow the counter, so sheet 1 reads "Page: 3".
    EXPECT_EQ(onPage.count(QStringLiteral("Page: %1").arg(2 + page)), 1U) << page;
  }
  EXPECT_EQ(lastRun, 2);
  // Every cell, including those in rows that spill onto a run's second sheet, is printed somewhere
  // with its full text.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      EXPECT_NE(printed.surface.FindText(cell(c, r)), nullptr) << "whole text of " << c << "," << r;
  EXPECT_EQ(printed.surface.Texts(1).front().text, "Compare") << "the notes open the first run only";
  int notes = 0;
  // "Diameter: 20 mm" is printed split at its colon, so its key is counted on its own.
  for (const TRecordedPageOp& op : printed.surface.Texts()) notes += op.text == "Diameter:" ? 1 : 0;
  EXPECT_EQ(notes, 1);
}

TEST(TablePrint, MergedCellsSplitBetweenRunsShowTheirTextInEachRun) {
  // At 8 pt two normal columns fit beside the fixed one: runs 1-2, 3-4, 5.
  TvlkPrintTable table(6, 2, 1, 1);
  for (int c = 0; c < 6; ++c) table.SetCells(c, 1, Repeated(static_cast<char>('a' + c), 30));
  table.SetCells(1, 0, "Across");
  table.SetCells(3, 0, "hidden");
  // The range covers columns 1-4 of the header row, so it reaches into runs 1 and 2 but not run 3.
  table.MergedRanges = {{1, 0, 4, 0}};
  TvlkTablePrintOptions options;
  options.DrawFrames = true;
  PrintedTable printed(table, options);
  ASSERT_EQ(printed.surface.Pages(), 3);
  // The text of a covered cell is never printed.
  EXPECT_EQ(printed.surface.FindText("hidden"), nullptr);
  for (int page = 1; page <= 3; ++page) {
    int shown = 0;
    for (const TRecordedPageOp& op : printed.surface.Texts(page)) shown += op.text == "Across" ? 1 : 0;
    EXPECT_EQ(shown, page < 3 ? 1 : 0) << page;
  }
  for (int c = 0; c < 6; ++c)
    EXPECT_NE(printed.surface.FindText(Repeated(static_cast<char>('a' + c), 30)), nullptr) << c;
}

TEST(TablePrint, LongNormalCellsAreCutAndFixedCellsPrintWhole) {
  // Two columns, no fixed column and one fixed row.
  TvlkPrintTable table(2, 2, 0, 1);
  table.SetCells(0, 0, "Key");
  table.SetCells(1, 0, Repeated('h', 200));
  table.SetCells(0, 1, "k");
  // The trailing spaces must be gone from the cut text, as the last check shows.
  table.SetCells(1, 1, Repeated('n', 200) + "   ");
  PrintedTable printed(table);
  EXPECT_NE(printed.surface.FindText(Repeated('h', 200)), nullptr) << "fixed text is not clipped";
  const std::vector<TRecordedPageOp> texts = printed.surface.Texts();
  const auto cut = std::find_if(texts.begin(), texts.end(),
                                [](const TRecordedPageOp& op) { return op.text.startsWith(QLatin1Char('n')); });
  ASSERT_NE(cut, texts.end());
  // A column wider than the page by itself is cut even where columns continue on further sheets.
  const double room = printed.job.GetColumnWidthMM(2);
  const double charMM = CharMM(cut->font.size);
  // The cut text is the longest run of 'n' that fits the column with its 3 mm of padding: n ×
  // charMM + 3 ≤ room < (n + 1) × charMM + 3.
  EXPECT_LE(cut->text.size() * charMM + 3, room);
  EXPECT_GT((cut->text.size() + 1) * charMM + 3, room) << "only as much as needed is cut";
  EXPECT_EQ(cut->text, Repeated('n', static_cast<int>(cut->text.size())));
}

TEST(TablePrint, TransposedTableSwapsColumnsRowsAndFixedBands) {
  // Three columns, twenty rows and one fixed row; transposed, it prints twenty columns.
  const TvlkPrintTable table = Numbered(3, 20, 1);
  TvlkTablePrintOptions options;
  options.Transpose = true;
  options.ColorFixedCells = true;
  PrintedTable printed(table, options);
  EXPECT_EQ(printed.job.MaxColumn, 20);
  // All texts R<r>C1 share one top and move right as r grows.
  const int rowOne = printed.Text("R1C1").rect.Top;
  for (int r = 2; r < 20; ++r) {
    EXPECT_EQ(printed.Text(QStringLiteral("R%1C1").arg(r)).rect.Top, rowOne) << "a source column is a printed row";
    EXPECT_GT(printed.Text(QStringLiteral("R%1C1").arg(r)).rect.Left,
              printed.Text(QStringLiteral("R%1C1").arg(r - 1)).rect.Left);
  }
  EXPECT_EQ(printed.Text("R5C2").rect.Left, printed.Text("R5C0").rect.Left) << "a source row is a printed column";
  EXPECT_EQ(printed.Text("H0C2").rect.Left, printed.Text("H0C0").rect.Left);
  // The header row became a fixed column: its cells are filled, the others not.
  int fills = 0;
  // Every recorded rectangle is counted as a fill and is expected at the left edge of the first
  // column, 25 mm in pixels.
  for (const TRecordedPageOp& op : printed.surface.Ops())
    if (op.kind == TRecordedPageOp::Kind::Rectangle) {
      ++fills;
      EXPECT_EQ(op.rect.Left, static_cast<int>(25 / 25.4 * 300) - 65) << "fixed column 1";
    }
  // One fill per source column: 3.
  EXPECT_EQ(fills, 3);
}

TEST(TablePrint, InfoLinesSplitAtTheKeysColon) {
  struct Case {
    QString line, key, value;
  };
  // The cases show the rule: a colon followed by a space ends the key and stays with it, while a
  // colon inside a path or at the end of the line does not split.
  const std::vector<Case> cases = {
      {"Fluid: Water", "Fluid:", "Water"},
      {"File: C:\\Data\\fluids.txt", "File:", "C:\\Data\\fluids.txt"},
      {"D:\\Other\\path", "D:\\Other\\path", ""},
      {"No colon here", "No colon here", ""},
      {"Ends in a colon:", "Ends in a colon:", ""},
  };
  // "Heading" is the first line and has no colon; it is printed larger and in bold.
  QStringList info{"Heading"};
  for (const Case& c : cases) info << c.line;
  PrintedTable printed(Numbered(1, 2, 1), {}, info);
  const TRecordedPageOp& heading = printed.Text("Heading");
  EXPECT_EQ(heading.font.size, 12);
  EXPECT_TRUE(heading.font.styles.bold);
  const int column1 = heading.rect.Left;
  // Values start 36 mm (35 + 1) from the page edge, converted to pixels with 65 subtracted.
  const int column3 = static_cast<int>((35 + 1) / 25.4 * 300) - 65;
  int y = heading.rect.Top + 60;  // the 12 pt line
  for (const Case& c : cases) {
    const TRecordedPageOp& key = printed.Text(c.key);
    EXPECT_EQ(key.rect.Left, column1) << c.line.toStdString();
    EXPECT_EQ(key.rect.Top, y) << c.line.toStdString();
    EXPECT_EQ(key.font.size, 10);
    if (!c.value.isEmpty()) {
      EXPECT_EQ(printed.Text(c.value).rect.Left, column3) << c.line.toStdString();
      EXPECT_EQ(printed.Text(c.value).rect.Top, y);
    }
    // Each 10 pt line is 50 pixels high.
    y += 50;
  }
  // One blank line follows the last info line before the header row.
  EXPECT_EQ(printed.Text("H0C0").rect.Top, y + 50) << "an empty line before the table";
}

TEST(TablePrint, HeaderRowsRepeatAndPagesAreNumberedFromTheCounter) {
  // Three columns, 200 rows and two header rows, numbered from 5.
  PrintedTable printed(Numbered(3, 200, 2), {}, {}, true, 5);
  const int pages = printed.surface.Pages();
  ASSERT_GE(pages, 4);
  EXPECT_EQ(printed.pageCounter, 5 + pages);
  const int top = printed.Text("H0C0").rect.Top;
  for (int page = 1; page <= pages; ++page) {
    std::vector<TRecordedPageOp> texts = printed.surface.Texts(page);
    std::set<QString> onPage;
    for (const TRecordedPageOp& op : texts) {
      onPage.insert(op.text);
      if (op.text == "H0C1") {
        // The header rows sit at the same height on every page, 50 pixels apart.
        EXPECT_EQ(op.rect.Top, top) << page;
      }
      if (op.text == "H1C1") {
        EXPECT_EQ(op.rect.Top, top + 50) << page;
      }
    }
    // H0C1 and H1C2 come one from each header row.
    EXPECT_EQ(onPage.count("H0C1") + onPage.count("H1C2"), 2U) << "header rows on page " << page;
    // Sheet 1 reads "Page: 5".
    EXPECT_EQ(onPage.count(QStringLiteral("Page: %1").arg(4 + page)), 1U) << page;
    EXPECT_EQ(onPage.count("Title"), 1U) << page;
  }
  for (int r = 2; r < 200; ++r) EXPECT_NE(printed.surface.FindText(QStringLiteral("R%1C2").arg(r)), nullptr) << r;
  const std::vector<TRecordedPageOp> firstPage = printed.surface.Texts(1);
  // The footer line is the second-last text on page 1.
  const TRecordedPageOp& footer = firstPage.at(firstPage.size() - 2);
  EXPECT_TRUE(footer.text.startsWith("Printed: ")) << footer.text.toStdString();
  EXPECT_EQ(footer.font.size, 8);

  PrintedTable hidden(Numbered(3, 200, 2), {}, {}, false, 5);
  EXPECT_EQ(hidden.pageCounter, 1 + pages) << "without page numbers: 1 + the pages printed";
}

TEST(TablePrint, TitleKeepsTheFileNamesCase) {
  TvlkRecordingPageSurface surface;
  int counter = 1;
  // PrintStringGrid opens and closes a job of its own on the surface; the title parts are joined
  // by ". ", and the file part is prefixed with "File: " with its letter case kept.
  PrintStringGrid(surface, Numbered(2, 3, 1), {}, false, counter, "Table", "Density", "/home/Ann/Brine.qdoc", {});
  EXPECT_NE(surface.FindText("Table. Density. File: /home/Ann/Brine.qdoc"), nullptr);
  EXPECT_EQ(surface.Title(), "Table. Density. File: /home/Ann/Brine.qdoc");
  EXPECT_EQ(surface.Jobs(), 1);
  EXPECT_FALSE(surface.Printing());
  // One page without page numbers: 1 + 1.
  EXPECT_EQ(counter, 2);
}

TEST(TablePrint, CellColoursAndFrames) {
  TvlkPrintTable table = Numbered(2, 3, 1);
  // Two spaces count as an empty cell.
  table.SetCells(1, 2, "  ");
  // Color fills normal cells and FixedColor fills fixed ones. The ColumnAlign entries 1 and 2 make
  // source column 0 right-aligned and source column 1 centred, as the checks at the end show.
  table.Color = 0x00FFFF;
  table.FixedColor = 0xFF0000;
  table.ColumnAlign = {1, 2};
  TvlkTablePrintOptions options;
  options.ColorFixedCells = true;
  options.ColorCells = true;
  options.DrawFrames = true;
  for (bool emptyToo : {false, true}) {
    options.ColorEmptyCells = emptyToo;
    PrintedTable printed(table, options);
    std::multiset<ColorValue> fills;
    std::multiset<ColorValue> frames;
    for (const TRecordedPageOp& op : printed.surface.Ops()) {
      if (op.kind != TRecordedPageOp::Kind::Rectangle) continue;
      // A rectangle with a clear brush is a frame; any other is a fill.
      if (op.brush.style == BrushStyle::Clear) frames.insert(op.pen.color);
      else fills.insert(op.brush.color);
    }
    // Two header cells, plus two body rows of two cells with one cell empty: 3 body fills, or 4
    // when empty cells are coloured too.
    EXPECT_EQ(fills.count(0xFF0000), 2U);
    EXPECT_EQ(fills.count(0x00FFFF), emptyToo ? 4U : 3U) << "the empty cell is filled only when asked";
    // Silver frames go around the 2 fixed cells and black frames around the 4 body cells.
    EXPECT_EQ(frames.count(0xC0C0C0), 2U) << "fixed cells framed in silver";
    EXPECT_EQ(frames.count(0x000000), 4U);
  }
  PrintedTable printed(table);
  // Column Start and Width multiplied by 300 give pixels, so here both are in inches.
  const double column2Right = (printed.job.Column(2).Start + printed.job.Column(2).Width) * 300;
  // Right-aligned text ends 1 mm (300 / 25.4 px) inside the right edge of printed column 1.
  EXPECT_NEAR(printed.Text("R1C0").rect.Right, (printed.job.Column(1).Start + printed.job.Column(1).Width) * 300 -
                                                   300 / 25.4 - 65, 2) << "right-aligned";
  EXPECT_NEAR((printed.Text("R1C1").rect.Left + printed.Text("R1C1").rect.Right) / 2.0,
              (printed.job.Column(2).Start * 300 + column2Right) / 2 - 65, 2) << "centred";
  EXPECT_EQ(printed.Text("H0C1").rect.Left, static_cast<int>((printed.job.Column(2).Start + 1 / 25.4) * 300) - 65)
      << "fixed cells have no alignment entries: inset left";
}

TEST(TablePrint, MergedCellsSpanTheirColumns) {
  // Three columns, three rows, no fixed column and one fixed row.
  TvlkPrintTable table(3, 3, 0, 1);
  table.SetCells(0, 0, "Merged over two");
  table.SetCells(1, 0, "hidden");
  table.SetCells(2, 0, "c");
  table.SetCells(0, 1, "x");
  table.MergedRanges = {{0, 0, 1, 0}};
  // Alignment 2 on the fixed row centres the merged text, as checked below.
  table.FixedColumnAlign = {2};
  TvlkTablePrintOptions options;
  options.DrawFrames = true;
  PrintedTable printed(table, options);
  EXPECT_EQ(printed.surface.FindText("hidden"), nullptr);
  const TRecordedPageOp& merged = printed.Text("Merged over two");
  const double left = printed.job.Column(1).Start * 300;
  const double right = (printed.job.Column(2).Start + printed.job.Column(2).Width) * 300;
  // The text's centre lies within 2 pixels of the middle of printed columns 1 and 2 taken
  // together.
  EXPECT_NEAR((merged.rect.Left + merged.rect.Right) / 2.0, (left + right) / 2 - 65, 2);
  bool spanning = false;
  // Adding 1e-6 keeps a product such as 299.9999 from truncating one pixel short.
  for (const TRecordedPageOp& op : printed.surface.Ops())
    if (op.kind == TRecordedPageOp::Kind::Rectangle && op.rect.Left == static_cast<int>(left + 1e-6) - 65 &&
        op.rect.Right == static_cast<int>(right + 1e-6) - 65)
      spanning = true;
  EXPECT_TRUE(spanning) << "one frame over both columns";
}

TEST(TablePrint, DegenerateTablesEnd) {
  // Header rows that fill more than a page, and a table of fixed columns only.
  PrintedTable tall(Numbered(2, 90, 80));
  EXPECT_GE(tall.surface.Pages(), 2);
  EXPECT_LE(tall.surface.Pages(), 4);
  EXPECT_NE(tall.surface.FindText("R89C1"), nullptr);

  // Three columns, all fixed, and no fixed rows, so there is no normal column to split into runs.
  TvlkPrintTable fixedOnly(3, 2, 3, 0);
  fixedOnly.SetCells(0, 0, Repeated('w', 150));
  PrintedTable wide(fixedOnly);
  EXPECT_NE(wide.surface.FindText(Repeated('w', 150)), nullptr);

  // Braces avoid the most vexing parse: with parentheses this line would declare a function.
  PrintedTable empty{TvlkPrintTable()};
  // Even an empty table makes one page.
  EXPECT_EQ(empty.surface.Pages(), 1);
}

// ---- text lines

struct PrintedLines {
  TvlkRecordingPageSurface surface;
  int counter;
  // Uses the title "Notes", the footer "Printed today", the page label "Page", the marker "\p" and
  // Courier New at 8 pt; the counter starts at firstPage.
  PrintedLines(const QStringList& lines, bool showPageNumber, int firstPage) : counter(firstPage) {
    PrintStrings(surface, lines, "Notes", "Printed today", showPageNumber, "Page", counter, "\\p", "Courier New", 8,
                 6);
  }
};

TEST(PrintStrings, MarkersStartPagesAndTheCounterRunsOn) {
  // Markers match regardless of case, so "\P" and "\p" each start a page: three pages.
  const QStringList lines{"one", "\\P", "two", "\\p", "three"};
  PrintedLines shown(lines, true, 5);
  EXPECT_EQ(shown.surface.Pages(), 3);
  // Three pages counted from 5 leave the counter at 8.
  EXPECT_EQ(shown.counter, 8);
  for (int page = 1; page <= 3; ++page) {
    std::set<QString> texts;
    for (const TRecordedPageOp& op : shown.surface.Texts(page)) texts.insert(op.text);
    EXPECT_EQ(texts.count(QStringLiteral("Page %1").arg(4 + page)), 1U) << page;
    EXPECT_EQ(texts.count("Notes") + texts.count("Printed today"), 2U) << page;
  }
  EXPECT_EQ(shown.surface.FindText("\\P"), nullptr) << "a marker is not printed, whatever its case";
  EXPECT_EQ(shown.surface.Texts(2).front().text, "two");

  PrintedLines hidden(lines, false, 5);
  // Without page numbers the counter ends at 1 + 3 pages, not at 5 + 3.
  EXPECT_EQ(hidden.counter, 4);
  EXPECT_EQ(hidden.surface.FindText("Page 5"), nullptr);
}

TEST(PrintStrings, FullPagesContinueOneLineHigherThanMarkedPages) {
  QStringList lines;
  for (int i = 0; i < 100; ++i) lines << QStringLiteral("line %1").arg(i);
  // The 100 numbered lines overflow a page; then a marker starts a page for one line and a
  // 400-character line that has to wrap.
  lines << "\\p" << "after the marker" << QString(400, QLatin1Char('z'));
  PrintedLines printed(lines, true, 1);
  ASSERT_GE(printed.surface.Pages(), 3);
  const TRecordedPageOp* first = printed.surface.FindText("line 0");
  const TRecordedPageOp& marked = *printed.surface.FindText("after the marker");
  int overflowTop = -1;
  // Finds the first numbered line on page 2, where the overflow continues.
  for (const TRecordedPageOp& op : printed.surface.Texts(2))
    if (op.text.startsWith("line ")) {
      overflowTop = op.rect.Top;
      break;
    }
  const int line = 40;  // 8 pt
  // A page opened by a marker starts at the same height as page 1, while a page continued from a
  // full one starts one line (40 px at 8 pt) higher.
  EXPECT_EQ(first->rect.Top, marked.rect.Top);
  EXPECT_EQ(overflowTop + line, marked.rect.Top);
  EXPECT_EQ(first->font.name, "Courier New");
  QString wrapped;
  // The wrapped pieces, joined in order, give back the whole line.
  for (const TRecordedPageOp& op : printed.surface.Texts())
    if (op.text.startsWith(QLatin1Char('z'))) wrapped += op.text;
  EXPECT_EQ(wrapped, QString(400, QLatin1Char('z'))) << "long lines wrap";
}

TEST(PrintStrings, EmptyMarkerMarksNothingAndTheMemoPrintsItsLines) {
  QPlainTextEdit memo;
  memo.setPlainText("first\n\nthird");
  TvlkRecordingPageSurface surface;
  int counter = 1;
  // An empty marker marks nothing, so the memo's blank line prints as a blank line.
  PrintMemo(surface, memo, "Memo", "", true, "Page", counter, "", "Courier New", 8, 8);
  EXPECT_EQ(surface.Pages(), 1);
  EXPECT_EQ(counter, 2);
  // The blank line keeps its height, so "third" is two 8 pt lines below "first".
  EXPECT_EQ(surface.FindText("third")->rect.Top - surface.FindText("first")->rect.Top, 2 * 40);
}

// ---- on a PDF

int PdfPageCount(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  // Latin-1 maps every byte to one character, so binary streams cannot break the search.
  const QString data = QString::fromLatin1(file.readAll());
  // [^s] leaves out "/Pages" tree nodes, so only page objects are counted.
  return static_cast<int>(data.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

TEST(TablePrint, StringGridPrintsAsItsTable) {
  TvlkStringGrid grid;
  grid.SetColCount(3);
  grid.SetRowCount(4);
  grid.SetFixedRows(1);
  grid.SetFixedCols(0);
  grid.SetCells(0, 0, "Name");
  grid.SetCells(2, 3, "Ümlaut");
  // Merges columns 0 and 1 of the first body row.
  grid.MergedRanges = {{0, 1, 1, 1}};
  grid.SetColumnAlign({caLeft, caRight, caCenter});
  grid.SetFixedColumnAlign({caCenter});
  grid.SetColor(0x00FFFF);
  // PrintTableOf copies the counts, texts, alignments, merged ranges and colours; these are
  // checked below cell by cell against the grid's own lookups.
  const TvlkPrintTable table = PrintTableOf(grid);
  EXPECT_EQ(table.ColCount(), 3);
  EXPECT_EQ(table.RowCount(), 4);
  EXPECT_EQ(table.FixedRows(), 1);
  EXPECT_EQ(table.FixedCols(), 0);
  EXPECT_EQ(table.Cells(2, 3), QStringLiteral("Ümlaut"));
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(table.ColumnAlignment(col, row), grid.ColumnAlignment(col, row)) << col << "," << row;
      EXPECT_EQ(table.MergedCellText(col, row).toStdString(), grid.MergedCellText(col, row)) << col << "," << row;
    }
  EXPECT_EQ(table.Color, 0x00FFFF);
  EXPECT_EQ(table.FixedColor, grid.FixedColor());
}

TEST(TablePrintPdf, TwoHundredRowsMakeSeveralPages) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("table.pdf");
  int counter = 1;
  {
    // The writer lives in the inner block, so the file is finished when it is destroyed, before
    // its pages are counted.
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // With no margins, the surface's physical width is the whole A4 width, about 2480 pixels at
    // 300 dpi.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    TvlkQtPageSurface surface(writer);
    EXPECT_NEAR(surface.PageInfo().PhysicalWidth, 2480, 1) << "A4 at 300 dpi";
    TvlkStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(200);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    const TvlkPrintTable table = Numbered(4, 200, 1);
    // Fills the grid from Numbered, so its cells read R<r>C<c> below one header row.
    for (int r = 0; r < 200; ++r)
      for (int c = 0; c < 4; ++c) grid.SetCells(c, r, table.Cells(c, r).toStdString());
    PrintStringGrid(surface, grid, {"Water", "Fluid: Water"}, true, counter, "Table", "", "", {});
  }
  const int pages = PdfPageCount(path);
  EXPECT_GE(pages, 4);
  // Page numbers were shown, so the counter ends one past the number of pages in the file.
  EXPECT_EQ(counter, 1 + pages);
}

}  // namespace
}  // namespace quelvor
