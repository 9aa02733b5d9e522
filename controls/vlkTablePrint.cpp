/*
 * Lays out and prints tables and plain text through a TvlkPrintObject job. A TvlkPrintTable holds
 * cells row by row with merged ranges, alignments and colours; AddStringGridToPrint puts a copy,
 * transposed when asked, in a TableState, shrinks the font until the columns fit the paper and, if
 * they never do, splits the normal columns into runs printed one after another beside the fixed
 * ones. The job's page callback shares that state and repeats the fixed header rows on each new
 * page. pageCounter carries the page number from one print call into the next.
 */
#include "controls/vlkTablePrint.h"

#include <QDateTime>
#include <QLocale>
#include <QPlainTextEdit>

#include <algorithm>
#include <numeric>
#include <utility>

#include "controls/vlkQtText.h"

namespace quelvor {

using namespace tableprint;

// ---- the table

TvlkPrintTable::TvlkPrintTable(int colCount, int rowCount, int fixedCols, int fixedRows)
    : colCount_(std::max(colCount, 0)),
      rowCount_(std::max(rowCount, 0)),
      fixedCols_(std::clamp(fixedCols, 0, colCount_)),
      fixedRows_(std::clamp(fixedRows, 0, rowCount_)),
      cells_(static_cast<std::size_t>(colCount_) * static_cast<std::size_t>(rowCount_)) {}

// Cells are stored row by row: with 4 columns, cell (2, 3) is at 3 * 4 + 2 = 14. Where Contains is
// false the text is empty.
QString TvlkPrintTable::Cells(int col, int row) const {
  return Contains(col, row) ? cells_[static_cast<std::size_t>(row) * colCount_ + col] : QString();
}

void TvlkPrintTable::SetCells(int col, int row, const QString& text) {
  // Writes where Contains is false are dropped.
  if (Contains(col, row)) cells_[static_cast<std::size_t>(row) * colCount_ + col] = text;
}

const TvlkCellRange* TvlkPrintTable::FindMergedRange(int col, int row) const {
  // When ranges overlap, the first listed that holds the cell wins.
  for (const TvlkCellRange& range : MergedRanges)
    if (range.Contains(col, row)) return &range;
  return nullptr;
}

QString TvlkPrintTable::MergedCellText(int col, int row) const {
  const TvlkCellRange* range = FindMergedRange(col, row);
  if (range == nullptr) return Cells(col, row);
  // A merged cell shows the text of its range's top-left cell; a negative Left or Top keeps the
  // cell's own column or row.
  return Cells(range->Left >= 0 ? range->Left : col, range->Top >= 0 ? range->Top : row);
}

int TvlkPrintTable::ColumnAlignment(int col, int row) const {
  // Fixed cells follow FixedColumnAlign; a column beyond the list gets alignment 0.
  const std::vector<int>& list = IsFixed(col, row) ? FixedColumnAlign : ColumnAlign;
  return col >= 0 && static_cast<std::size_t>(col) < list.size() ? list[static_cast<std::size_t>(col)] : 0;
}

TvlkPrintTable TvlkPrintTable::Transposed() const {
  // Columns and rows swap and so do the fixed counts: 3 columns by 5 rows with 1 fixed column
  // becomes 5 by 3 with 1 fixed row. Only cells and the two colours are copied.
  TvlkPrintTable result(rowCount_, colCount_, fixedRows_, fixedCols_);
  for (int row = 0; row < rowCount_; ++row)
    for (int col = 0; col < colCount_; ++col) result.SetCells(row, col, Cells(col, row));
  result.Color = Color;
  result.FixedColor = FixedColor;
  return result;
}

TvlkPrintTable PrintTableOf(const TvlkStringGrid& grid) {
  // Counts, cells, merged ranges, alignments and colours all come from the grid, its texts
  // converted from UTF-8.
  TvlkPrintTable table(grid.ColCount(), grid.RowCount(), grid.FixedCols(), grid.FixedRows());
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) table.SetCells(col, row, ToQString(grid.GetCells(col, row)));
  table.MergedRanges = grid.MergedRanges;
  table.ColumnAlign.assign(grid.ColumnAlign().begin(), grid.ColumnAlign().end());
  table.FixedColumnAlign.assign(grid.FixedColumnAlign().begin(), grid.FixedColumnAlign().end());
  table.Color = grid.Color();
  table.FixedColor = grid.FixedColor();
  return table;
}

namespace {

constexpr FontStyles kRegular{};
constexpr FontStyles kBold{true, false, false, false};

// Normal columns First .. End - 1, printed together beside the fixed ones.
struct TColumnBand {
  int First = 0;
  int End = 0;
};

// Runs of normal columns, each as many as fit within room beside the fixed
// columns (at least one per run).
std::vector<TColumnBand> ColumnBands(const std::vector<double>& widths, int fixedCols, double room) {
  // Width of the fixed columns, which every run sits beside.
  const double fixedWidth = std::accumulate(widths.begin(), widths.begin() + fixedCols, 0.0);
  std::vector<TColumnBand> bands;
  const int count = static_cast<int>(widths.size());
  // Each run starts with one column even if it alone overflows room, then takes the next while the
  // sum stays within room. Fixed 20 and widths 30, 50, 40 with room 100: a run of columns 1 and 2
  // (20 + 30 + 50 = 100), then one of column 3.
  for (int col = fixedCols; col < count;) {
    TColumnBand band{col, col + 1};
    double used = fixedWidth + widths[col];
    while (band.End < count && used + widths[band.End] <= room) used += widths[band.End++];
    bands.push_back(band);
    col = band.End;
  }
  return bands;
}

// One table being printed: the table in use (a transposed copy when asked),
// its options and the font size its columns were sized with.
struct TableState {
  TvlkPrintTable table;
  TvlkTablePrintOptions options;
  // The size currently in use; rememberedSize is the size the last sizing started from, and
  // printing and setup return to it.
  int fontSize = kTableFontSize;
  int rememberedSize = kTableFontSize;
  // Set while header rows are being repeated, so a page break among them does not repeat them
  // again.
  bool repeatingHeader = false;
  // Column widths (mm) at fontSize; the runs of normal columns printed one
  // after another beside the fixed columns, and the run being printed. No
  // runs: every column at once.
  std::vector<double> widths;
  std::vector<TColumnBand> bands;
  std::size_t band = 0;

  bool Shows(int col) const {
    // Fixed columns are in every run.
    if (col < table.FixedCols() || bands.empty()) return true;
    const TColumnBand& run = bands[band];
    return col >= run.First && col < run.End;
  }
};

void SetTableFont(TvlkPrintObject& job, int size, FontStyles style = kRegular) {
  job.SetFont(kFontName, size, style, clBlack);
}

double LineHeightMMAt(TvlkPrintObject& job, const std::string& fontName, int size) {
  // Leaves the job's font at this size; callers set the font they need afterwards.
  job.SetFont(fontName, size, kRegular, clBlack);
  return job.LineHeightMM();
}

TPrinterPageInfoMM PaperMM(const TvlkPrintObject& job) { return GetPrinterPageInfoMM(job.Surface().PageInfo()); }

// A cell's share of its column: its text plus padding, half of it again
// for a merged cell.
double CellWidthMM(const TvlkPrintObject& job, const TvlkPrintTable& table, int col, int row) {
  const double width = job.TextWidthMM(table.MergedCellText(col, row)) + kCellPadding;
  // A merged cell counts half of its text plus twice the padding, since its text spreads over
  // several columns: a 40 mm text gives (40 + 2 * kCellPadding) / 2 = 20 + kCellPadding.
  return table.FindMergedRange(col, row) != nullptr ? (kCellPadding + width) / 2 : width;
}

// A fixed first column keeps twice the inset instead of the padding.
void NarrowFixedFirstColumn(const TvlkPrintTable& table, std::vector<double>& widths) {
  if (table.FixedCols() > 0 && !widths.empty()) widths[0] = widths[0] - kCellPadding + 2 * kCellInset;
}

std::vector<double> ColumnWidths(const TvlkPrintObject& job, const TvlkPrintTable& table,
                                 std::vector<int>* widestRow = nullptr) {
  const auto columns = static_cast<std::size_t>(table.ColCount());
  std::vector<double> widths(columns, 0);
  // widestRow gets, for each column, the row of its widest cell, so resizing at another font
  // remeasures only that cell.
  if (widestRow != nullptr) widestRow->assign(columns, 0);
  for (int col = 0; col < table.ColCount(); ++col) {
    for (int row = 0; row < table.RowCount(); ++row) {
      const double width = CellWidthMM(job, table, col, row);
      // On equal widths the earlier row is kept.
      if (width > widths[col]) {
        widths[col] = width;
        if (widestRow != nullptr) (*widestRow)[col] = row;
      }
    }
  }
  NarrowFixedFirstColumn(table, widths);
  return widths;
}

// Puts the fixed columns and the current run of normal columns side by side
// from the left margin; tab column k holds table column k - 1.
void PlaceColumns(TvlkPrintObject& job, const TableState& state) {
  // Columns outside the current run take no room, so the run starts right after the fixed columns.
  job.ClearColumns();
  double x = kLeftMargin;
  for (int col = 0; col < state.table.ColCount(); ++col) {
    if (!state.Shows(col)) continue;
    job.SetColumnMM(col + 1, x, state.widths[col]);
    x += state.widths[col];
  }
}

// A table too wide for the page even at the smallest size keeps its texts
// whole: its normal columns continue on further sheets, each run beside the
// fixed columns, at a size that reads well.
void SplitIntoBands(TvlkPrintObject& job, TableState& state, double room) {
  const TvlkPrintTable& table = state.table;
  // The band size replaces whatever size the shrinking reached.
  state.fontSize = kBandFontSize;
  SetTableFont(job, state.fontSize);
  state.widths = ColumnWidths(job, table);
  const int fixedCols = table.FixedCols();
  const double fixedWidth = std::accumulate(state.widths.begin(), state.widths.begin() + fixedCols, 0.0);
  state.bands = ColumnBands(state.widths, fixedCols, room);
  // Only a column wider than the page beside the fixed ones is still cut.
  const double widest = std::max(room - fixedWidth, kMinimumBandWidth);
  // Capped at the room left beside the fixed columns, or at kMinimumBandWidth when they leave
  // less; a normal cell's text that does not fit is shortened when printed.
  for (int col = fixedCols; col < table.ColCount(); ++col) state.widths[col] = std::min(state.widths[col], widest);
}

void SizeTableColumns(TvlkPrintObject& job, TableState& state) {
  const TvlkPrintTable& table = state.table;
  // The size sizing starts from, so the next setup and the end of the table go back to it rather
  // than to a size shrunk here.
  state.rememberedSize = state.fontSize;
  // Runs of an earlier sizing are dropped; this sizing decides anew whether to split.
  state.bands.clear();
  state.band = 0;
  SetTableFont(job, state.fontSize);
  const double paperWidth = PaperMM(job).PhysicalWidth;
  job.SetCellInsetMM(kCellInset);

  std::vector<int> widestRow;
  std::vector<double>& widths = state.widths;
  widths = ColumnWidths(job, table, &widestRow);

  const double available = paperWidth - kLeftMargin - kRightMargin;
  const auto total = [&widths] { return std::accumulate(widths.begin(), widths.end(), 0.0); };
  // One point smaller at a time until the columns leave at least 10 mm of the width between the
  // margins, or kSmallestFontSize is reached; only each column's widest cell is remeasured.
  while (total() > available - 10 && state.fontSize > kSmallestFontSize) {
    SetTableFont(job, --state.fontSize);
    for (int col = 0; col < table.ColCount(); ++col) widths[col] = CellWidthMM(job, table, col, widestRow[col]);
    NarrowFixedFirstColumn(table, widths);
  }
  // Without normal columns there is nothing to continue elsewhere.
  if (total() > available - 10 && table.ColCount() > table.FixedCols()) SplitIntoBands(job, state, available - 10);
  PlaceColumns(job, state);
}

void PrintTableCell(TvlkPrintObject& job, const TableState& state, int col, int row, int align) {
  const TvlkPrintTable& table = state.table;
  const TvlkTablePrintOptions& options = state.options;
  // A column outside the current run prints nothing.
  if (!state.Shows(col)) return;
  // first and last are tab columns, one above table columns; a plain cell spans its own only.
  int first = col + 1;
  int last = col + 1;
  const TvlkCellRange* range = table.FindMergedRange(col, row);
  if (range != nullptr) {
    // A range split between runs prints its part in each run, with its text.
    int left = range->Left;
    while (left < range->Right && !state.Shows(left)) ++left;
    int right = range->Right;
    while (right > left && !state.Shows(right)) --right;
    if (left != col || range->Top != row) return;
    first = left + 1;
    last = right + 1;
  }
  const bool fixed = table.IsFixed(col, row);
  QString text = table.MergedCellText(col, row).trimmed();

  if (fixed && options.ColorFixedCells)
    job.FillCells(first, last, PenStyle::Clear, clBlack, BrushStyle::Solid, table.FixedColor);
  // An empty normal cell is coloured only with ColorEmptyCells.
  if (!fixed && options.ColorCells && (!text.isEmpty() || options.ColorEmptyCells))
    job.FillCells(first, last, PenStyle::Clear, clBlack, BrushStyle::Solid, table.Color);
  // A plain normal cell loses characters from its end until the rest plus padding fits its column;
  // fixed and merged cells print their whole text.
  if (!fixed && range == nullptr) {
    const double room = job.GetColumnWidthMM(first);
    while (!text.isEmpty() && job.TextWidthMM(text) + kCellPadding > room) text.chop(1);
  }
  if (!text.isEmpty()) {
    // Right puts the text at the right of the last column, centre across first to last, anything
    // else at the left with the cell inset.
    switch (align) {
      case caRight: job.ColumnTextRightMM(last, text, kCurrentLine); break;
      case caCenter: job.ColumnsTextCenterMM(first, last, text, kCurrentLine); break;
      default: job.ColumnTextInsetMM(first, text, kCurrentLine); break;
    }
  }
  if (options.DrawFrames)
    job.FrameCells(first, last, PenStyle::Solid, fixed && options.ColorFixedCells ? clSilver : clBlack);
}

void PrintRow(TvlkPrintObject& job, const TableState& state, int row) {
  for (int col = 0; col < state.table.ColCount(); ++col)
    PrintTableCell(job, state, col, row, state.table.ColumnAlignment(col, row));
  // One line on after every column of the row has printed.
  job.NextLine();
}

void RepeatRows(TvlkPrintObject& job, TableState& state) {
  // Header rows that fill a page start a new page themselves: they are not
  // repeated on it, or the pages would never end.
  if (state.repeatingHeader) return;
  state.repeatingHeader = true;
  // The header rows start from the top of the page's text area.
  job.GoToTop();
  try {
    for (int row = 0; row < state.table.FixedRows(); ++row) PrintRow(job, state, row);
  } catch (...) {
    state.repeatingHeader = false;
    throw;
  }
  state.repeatingHeader = false;
}

TvlkPageCallback RepeatCallback(std::shared_ptr<TableState> state) {
  // The lambda holds the state by shared_ptr, so it outlives AddStringGridToPrint as long as the
  // job keeps the callback.
  return [state = std::move(state)](TvlkPrintObject& job) { RepeatRows(job, *state); };
}

void PrepareTableGrid(TvlkPrintObject& job, const std::shared_ptr<TableState>& state) {
  // Columns sized and placed, then the state shared with the page callback so each new page
  // repeats the header rows.
  SizeTableColumns(job, *state);
  job.PageCallback = RepeatCallback(state);
  job.SetTransparent(true);
}

void SetupTablePage(TvlkPrintObject& job, const TableState& state, bool showPageNumber, int pageCounter,
                    const QString& title, const QString& fileName) {
  const TPrinterPageInfoMM paper = PaperMM(job);
  const double height = paper.PhysicalHeight;
  const double width = paper.PhysicalWidth;
  job.SetMarginsMM(kTopMargin, kBottomMargin, kLeftMargin, kRightMargin);
  const double tableLine = LineHeightMMAt(job, kFontName, state.fontSize);
  const double smallLine = LineHeightMMAt(job, kFontName, kSmallFontSize);
  SetTableFont(job, state.fontSize);

  // Text starts 2.5 table lines below the top margin, below the title and its rule at 1.5 lines,
  // and ends 5 mm above the footer line.
  job.SetTextAreaMM(kTopMargin + 2.5 * tableLine, height - kBottomMargin - smallLine - 5);
  // Tab columns of the title block: 1 at the left margin, 2 and 3 indented by 5 and 10 mm, 4 from
  // the middle; PrintInfoLines puts keys in 1 and values in 3.
  job.SetColumnMM(1, kLeftMargin, width / 2 - kLeftMargin);
  job.SetColumnMM(2, kLeftMargin + 5, width / 2 - kLeftMargin);
  job.SetColumnMM(3, kLeftMargin + 10, width / 2 - kLeftMargin);
  job.SetColumnMM(4, width / 2, width / 4);

  const double ruleY = kTopMargin + 1.5 * tableLine;
  job.SetHeaderFrameMM(kLeftMargin, ruleY, width - kRightMargin, ruleY, 0, true, PenStyle::Solid);
  const QString titleText = fileName.isEmpty() ? title : title + ". " + Tr("File") + ": " + fileName;
  job.SetTitle(titleText);
  job.SetHeaderMM(1, titleText, kTopMargin, paLeft, kFontName, kSmallFontSize, kRegular, clBlack);

  const double footerY = height - kBottomMargin - smallLine;
  job.SetFooterFrameMM(kLeftMargin, footerY, width - kRightMargin, footerY, 0, true, PenStyle::Solid);
  job.SetFooterMM(1, Tr("Printed:") + " " + PrintedDateTime(QDateTime::currentDateTime()), footerY + 1, paLeft,
                  kFontName, kSmallFontSize, kRegular, clBlack);
  if (showPageNumber) {
    // The offset makes PageCount plus the offset equal pageCounter now; FinishTable later sets
    // pageCounter one past the last such number.
    job.PageNumberOffset = pageCounter - job.PageCount;
    job.SetPageNumberMM(Tr("Page:") + " %d", paRight, footerY + 1, kFontName, kSmallFontSize, kRegular, clBlack);
  }
}

void SetupGridPage(TvlkPrintObject& job, const std::shared_ptr<TableState>& state, bool showPageNumber,
                   int pageCounter, const QString& title, const QString& subtitle, const QString& fileName) {
  SetupTablePage(job, *state, showPageNumber, pageCounter, subtitle.isEmpty() ? title : title + ". " + subtitle,
                 fileName);
  // Back to the starting size before sizing again, since setup measured its lines at the size the
  // first sizing reached.
  state->fontSize = state->rememberedSize;
  // Sizing again puts the table's columns over the title block's.
  PrepareTableGrid(job, state);
}

// A key, its colon and a value; a colon at the end or before a backslash (a
// drive letter) splits nothing.
std::pair<QString, QString> SplitInfoLine(const QString& line) {
  // "Rows: 12" gives "Rows:" and "12"; "Path: C:\x" splits at its first colon, while "C:\x" alone
  // or "Note:" stays whole.
  const qsizetype colon = line.indexOf(QLatin1Char(':'));
  if (colon < 0 || colon + 1 >= line.size() || line.at(colon + 1) == QLatin1Char('\\')) return {line, QString()};
  return {line.left(colon + 1).trimmed(), line.mid(colon + 1).trimmed()};
}

void PrintInfoLines(TvlkPrintObject& job, const TableState& state, const QStringList& lines) {
  if (lines.isEmpty()) return;
  // The first line is a bold heading in column 1; the rest key and value at the table's size, then
  // a blank line.
  SetTableFont(job, kHeadingFontSize, kBold);
  job.ColumnTextMM(1, lines.front(), kCurrentLine);
  job.NextLine();
  SetTableFont(job, state.fontSize);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const auto [key, value] = SplitInfoLine(lines.at(i));
    job.ColumnTextMM(1, key, kCurrentLine);
    job.ColumnTextInsetMM(3, value, kCurrentLine);
    job.NextLine();
  }
  job.NextLine();
}

// Every run of columns prints all rows; a further run starts a sheet of its
// own, opened by its own header rows rather than the callback's.
void PrintTableRows(TvlkPrintObject& job, TableState& state) {
  // At least one pass, for a table that was not split.
  const std::size_t runs = std::max<std::size_t>(state.bands.size(), 1);
  for (state.band = 0; state.band < runs; ++state.band) {
    if (state.band > 0) {
      // The new run's columns are placed before its sheet begins.
      PlaceColumns(job, state);
      // The callback is off for this page break only and put back, so later pages of the run still
      // repeat the header.
      const TvlkPageCallback callback = std::exchange(job.PageCallback, nullptr);
      job.NewPage();
      job.GoToTop();
      job.PageCallback = callback;
    }
    for (int row = 0; row < state.table.RowCount(); ++row) PrintRow(job, state, row);
  }
  // band would otherwise be one past the last run, beyond bands for Shows.
  state.band = runs - 1;
}

void FinishTable(const TvlkPrintObject& job, TableState& state, int& pageCounter) {
  state.fontSize = state.rememberedSize;
  // One past the last page number: PageCount 3 with offset 2 makes the next job start at 6.
  pageCounter = job.PageCount + job.PageNumberOffset + 1;
}

}  // namespace

TvlkPageCallback RepeatHeaderRows(const TvlkPrintTable& table, const TvlkTablePrintOptions& options, int fontSize) {
  // For a table printed by other code: no runs, so every column shows in the repeated rows.
  auto state = std::make_shared<TableState>();
  state->table = table;
  state->options = options;
  state->fontSize = state->rememberedSize = fontSize;
  return RepeatCallback(std::move(state));
}

void AddStringGridToPrint(TvlkPrintObject& job, const TvlkPrintTable& table, const QStringList& infoLines,
                          bool showPageNumber, int& pageCounter, bool startAtTop, const QString& title,
                          const QString& subtitle, const QString& fileName, const TvlkTablePrintOptions& options) {
  auto state = std::make_shared<TableState>();
  state->table = options.Transpose ? table.Transposed() : table;
  state->options = options;
  // Sized first so setup measures its title lines at the size the table will use.
  PrepareTableGrid(job, state);
  SetupGridPage(job, state, showPageNumber, pageCounter, title, subtitle, fileName);
  // Otherwise the table follows whatever the job has already printed.
  if (startAtTop) job.GoToTop();
  PrintInfoLines(job, *state, infoLines);
  PrintTableRows(job, *state);
  FinishTable(job, *state, pageCounter);
}

void PrintStringGrid(TvlkPageSurface& surface, const TvlkPrintTable& table, const QStringList& infoLines,
                     bool showPageNumber, int& pageCounter, const QString& title, const QString& subtitle,
                     const QString& fileName, const TvlkTablePrintOptions& options) {
  TvlkPrintObject job(surface);
  // One job for one table, ended here.
  job.BeginDoc();
  AddStringGridToPrint(job, table, infoLines, showPageNumber, pageCounter, true, title, subtitle, fileName, options);
  job.EndDoc();
}

void PrintStringGrid(TvlkPageSurface& surface, const TvlkStringGrid& grid, const QStringList& infoLines,
                     bool showPageNumber, int& pageCounter, const QString& title, const QString& subtitle,
                     const QString& fileName, const TvlkTablePrintOptions& options) {
  PrintStringGrid(surface, PrintTableOf(grid), infoLines, showPageNumber, pageCounter, title, subtitle, fileName,
                  options);
}

void AddStringGridToPrint(TvlkPrintObject& job, const TvlkStringGrid& grid, const QStringList& infoLines,
                          bool showPageNumber, int& pageCounter, bool startAtTop, const QString& title,
                          const QString& subtitle, const QString& fileName, const TvlkTablePrintOptions& options) {
  AddStringGridToPrint(job, PrintTableOf(grid), infoLines, showPageNumber, pageCounter, startAtTop, title, subtitle,
                       fileName, options);
}

void PrintStrings(TvlkPageSurface& surface, const QStringList& lines, const QString& title, const QString& footer,
                  bool showPageNumber, const QString& pageWord, int& pageCounter, const QString& marker,
                  const std::string& fontName, int fontSize, int smallFontSize) {
  TvlkPrintObject job(surface);
  job.BeginDoc();
  job.WordWrap = true;
  job.SetMarginsMM(kTopMargin, kBottomMargin, kLeftMargin, kRightMargin);
  const double textLine = LineHeightMMAt(job, fontName, fontSize);
  const double smallLine = LineHeightMMAt(job, fontName, smallFontSize);
  job.SetFont(fontName, fontSize, kRegular, clBlack);

  const TPrinterPageInfoMM paper = PaperMM(job);
  const double height = paper.PhysicalHeight;
  const double width = paper.PhysicalWidth;
  job.SetTextAreaMM(kTopMargin + 1.75 * textLine, height - kBottomMargin - smallLine - 5);
  // The title's rule sits 1.5 text lines below 10 mm, where the title is set.
  const double ruleY = 10 + 1.5 * textLine;
  job.SetHeaderFrameMM(kLeftMargin, ruleY, width - kRightMargin, ruleY, 0, true, PenStyle::Solid);
  job.SetHeaderMM(1, title, 10, paLeft, fontName, fontSize, kRegular, clBlack);
  const double footerRuleY = height - kBottomMargin - smallLine;
  job.SetFooterFrameMM(kLeftMargin, footerRuleY, width - kRightMargin, footerRuleY, 0, true, PenStyle::Solid);
  job.SetFooterMM(1, footer, footerRuleY + 1, paLeft, fontName, smallFontSize, kRegular, clBlack);
  if (showPageNumber) {
    job.PageNumberOffset = pageCounter - job.PageCount;
    job.SetPageNumberMM(pageWord + " %d", paRight, footerRuleY + 1, fontName, smallFontSize, kRegular, clBlack);
  }

  job.GoToTop();
  for (const QString& line : lines) {
    // A line equal to the marker, case ignored, is not printed but starts a new page; an empty
    // marker never matches.
    if (!marker.isEmpty() && line.compare(marker, Qt::CaseInsensitive) == 0) {
      job.NewPage();
      job.GoToTop();
    } else {
      job.TextOutMM(line, -1, kNextLine);
    }
  }
  // Updated before EndDoc, from the job's counts while it is still running.
  pageCounter = job.PageCount + job.PageNumberOffset + 1;
  job.EndDoc();
}

void PrintMemo(TvlkPageSurface& surface, const QPlainTextEdit& memo, const QString& title, const QString& footer,
               bool showPageNumber, const QString& pageWord, int& pageCounter, const QString& marker,
               const std::string& fontName, int fontSize, int smallFontSize) {
  // Split on '\n' with empty parts kept, so blank lines print as blank lines and an empty memo
  // prints one blank line.
  PrintStrings(surface, memo.toPlainText().split(QLatin1Char('\n')), title, footer, showPageNumber, pageWord,
               pageCounter, marker, fontName, fontSize, smallFontSize);
}

QString PrintedDateTime(const QDateTime& moment) {
  const QLocale locale = QLocale::system();
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  timeFormat.remove(QLatin1Char('t'));  // no time zone
  // The date in the locale's short form; the time format is trimmed of spaces left where its zone
  // field stood.
  return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(moment.time(), timeFormat.trimmed());
}

}  // namespace quelvor
