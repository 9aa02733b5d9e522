#pragma once
// Paged printing of tables and of text lines through the print object. A
// printed table has a title block (title, file name, a rule), info lines in
// two columns, the cells in tab columns sized from their texts (the font
// shrinks from 10 down to 6 pt to fit the page; a table wider still prints
// its normal columns in runs, one after another, each run beside the fixed
// columns at 8 pt, so no text is cut), the fixed rows again at the top of
// every further page, and a footer with the print date and the page
// number. Several tables can share one job; the page counter the caller owns
// carries the page numbers on across tables and jobs.

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "controls/CvlkGridModel.h"
#include "controls/CvlkGrids.h"
#include "controls/vlkPrnObj.h"
#include "controls/vlkQtColor.h"

class QDateTime;
class QPlainTextEdit;

namespace quelvor {

// A table as it is printed: cell texts, fixed bands, merged ranges (the first
// range holding a cell counts), the alignment of each column's fixed and
// normal cells (0 left, 1 right, 2 centred; a column without an entry is
// left-aligned) and the two cell colours.
class TvlkPrintTable {
 public:
  TvlkPrintTable() = default;
  // Negative counts count as 0; the fixed bands are cut to the counts.
  TvlkPrintTable(int colCount, int rowCount, int fixedCols = 0, int fixedRows = 0);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  bool IsFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }

  // Empty outside the table; a cell outside the table is not stored.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);

  const TvlkCellRange* FindMergedRange(int col, int row) const;
  // The text of the top-left cell of the cell's merged range, else its own.
  QString MergedCellText(int col, int row) const;
  int ColumnAlignment(int col, int row) const;

  // The table with columns and rows exchanged, the fixed rows becoming fixed
  // columns; it keeps the colours and nothing else (no merges, left-aligned).
  TvlkPrintTable Transposed() const;

  std::vector<TvlkCellRange> MergedRanges;
  std::vector<int> ColumnAlign;       // normal cells, by column
  std::vector<int> FixedColumnAlign;  // fixed cells, by column
  ColorValue Color = clWindow;
  ColorValue FixedColor = clBtnFace;

 private:
  bool Contains(int col, int row) const { return col >= 0 && row >= 0 && col < colCount_ && row < rowCount_; }

  int colCount_ = 0;
  int rowCount_ = 0;
  int fixedCols_ = 0;
  int fixedRows_ = 0;
  std::vector<QString> cells_;  // row by row
};

// The string grid's texts, fixed bands, merged ranges, alignment lists and
// colours as printed.
TvlkPrintTable PrintTableOf(const TvlkStringGrid& grid);

struct TvlkTablePrintOptions {
  bool ColorFixedCells = false;  // fill fixed cells with the fixed colour, frames silver
  bool ColorCells = false;       // fill normal cells with the table's colour
  bool ColorEmptyCells = false;  // with ColorCells: empty normal cells too
  bool DrawFrames = false;       // a frame round every cell
  bool Transpose = false;        // print columns as rows
};

// Layout values of a printed table, millimetres and points.
namespace tableprint {
inline constexpr double kLeftMargin = 25;
inline constexpr double kRightMargin = 15;
inline constexpr double kTopMargin = 15;
inline constexpr double kBottomMargin = 15;
inline constexpr int kTableFontSize = 10;
inline constexpr int kSmallestFontSize = 6;
// A table wider than the page at the smallest size continues its columns on
// further sheets at this size; a column keeps at least this width there.
inline constexpr int kBandFontSize = 8;
inline constexpr double kMinimumBandWidth = 20;
inline constexpr int kSmallFontSize = 8;
inline constexpr int kHeadingFontSize = 12;
inline constexpr double kCellPadding = 3;
inline constexpr double kCellInset = 1;
inline constexpr const char* kFontName = "Arial";
}  // namespace tableprint

// One complete print job of the table on the surface. pageCounter is the
// number of the first page when page numbers are shown; on return it holds
// the number of the page that would follow (1 + the pages printed when page
// numbers are hidden).
void PrintStringGrid(TvlkPageSurface& surface, const TvlkPrintTable& table, const QStringList& infoLines,
                     bool showPageNumber, int& pageCounter, const QString& title, const QString& subtitle,
                     const QString& fileName, const TvlkTablePrintOptions& options);

// The same into a job already begun, which stays open. The job's page
// callback repeats this table's fixed rows afterwards: a caller that starts
// a page between two tables keeps the callback aside for that NewPage, so the
// finished table's header rows do not open the new page.
void AddStringGridToPrint(TvlkPrintObject& job, const TvlkPrintTable& table, const QStringList& infoLines,
                          bool showPageNumber, int& pageCounter, bool startAtTop, const QString& title,
                          const QString& subtitle, const QString& fileName, const TvlkTablePrintOptions& options);

// The same for a string grid.
void PrintStringGrid(TvlkPageSurface& surface, const TvlkStringGrid& grid, const QStringList& infoLines,
                     bool showPageNumber, int& pageCounter, const QString& title, const QString& subtitle,
                     const QString& fileName, const TvlkTablePrintOptions& options);
void AddStringGridToPrint(TvlkPrintObject& job, const TvlkStringGrid& grid, const QStringList& infoLines,
                          bool showPageNumber, int& pageCounter, bool startAtTop, const QString& title,
                          const QString& subtitle, const QString& fileName, const TvlkTablePrintOptions& options);

// The page callback that repeats the table's fixed rows at the top of a page:
// the fixed rows print once per page even when they fill it.
TvlkPageCallback RepeatHeaderRows(const TvlkPrintTable& table, const TvlkTablePrintOptions& options, int fontSize);

// Text lines as one job: the title over a rule at the top, the footer under a
// rule at the bottom, long lines wrapped, and a new page at every line equal
// to the page-break marker (letter case aside; an empty marker marks nothing).
void PrintStrings(TvlkPageSurface& surface, const QStringList& lines, const QString& title, const QString& footer,
                  bool showPageNumber, const QString& pageWord, int& pageCounter, const QString& marker,
                  const std::string& fontName, int fontSize, int smallFontSize);

// The print date as every printed page of a report states it: the
// desktop's short date and long time, without the time zone.
QString PrintedDateTime(const QDateTime& moment);

// PrintStrings of the memo's lines.
void PrintMemo(TvlkPageSurface& surface, const QPlainTextEdit& memo, const QString& title, const QString& footer,
               bool showPageNumber, const QString& pageWord, int& pageCounter, const QString& marker,
               const std::string& fontName, int fontSize, int smallFontSize);

}  // namespace quelvor
