#pragma once
// Exports of a string grid: a CSV file, text on the clipboard, and an .xlsx
// workbook opened with the desktop's application for it; a page control of
// tables to one workbook with a sheet per chosen page. Every export writes all
// rows and columns, fixed ones included, note lines first. A shown progress
// window can stop an export: what was written so far is kept.

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/DvlkTablesExport.h"
#include "controls/vlkQtColor.h"
#include "core/vlkFilePlace.h"

class QPalette;
class QTabWidget;
class QWidget;

namespace quelvor {

class TvlkMessageBoxes;
class TvlkStringGrid;

using TvlkNoteLines = std::vector<std::string>;

// The platform's clipboard as a seam.
class TvlkClipboard {
 public:
  virtual ~TvlkClipboard() = default;
  virtual void SetText(const QString& text) = 0;
};
TvlkClipboard& PlatformClipboard();

// Opens a written file with the desktop's application for its type, without
// waiting for the application.
class TvlkDocumentOpener {
 public:
  virtual ~TvlkDocumentOpener() = default;
  virtual bool Open(const std::string& path) = 0;
};
TvlkDocumentOpener& PlatformDocumentOpener();

// Where a workbook export goes and who hears of it.
struct TvlkWorkbookTarget {
  std::string Folder;                       // empty: the per-user "Exports" folder
  TvlkDocumentOpener* Opener = nullptr;     // null: the desktop's
  TvlkMessageBoxes* Messages = nullptr;     // null: the desktop's
  QWidget* Parent = nullptr;                // of the error box
};

// The CSV column separator: ';' where the program's decimal separator is ',', else ','.
char ListSeparator();

// A CSV field: as it is, or quoted (quotes doubled) when it holds the separator, a quote or a line break.
std::string CsvField(const std::string& text, char separator);

// Note lines, then one line per row (CR LF), cells joined by the list separator.
// Throws EvlkFileError when the file cannot be written (the old one stays).
// With place (the one the name got when the user chose it), the file goes
// into the folder it holds; EvlkWrittenElsewhere when the name no longer
// leads there.
void ExportToCSV(TvlkStringGrid& grid, const std::string& fileName, bool showProgress,
                 const TvlkNoteLines& notes = {}, TDocumentPlace* place = nullptr);
void WriteGridText(TvlkStringGrid& grid, const std::string& fileName, bool showProgress, char separator,
                   const TvlkNoteLines& notes = {}, TDocumentPlace* place = nullptr);

// Note lines, then the rows with cells joined by TAB, every line ended by CR LF;
// a cell holding a TAB, a quote or a line break is quoted as in CSV.
void CopyToClipboard(TvlkStringGrid& grid, bool showProgress, const TvlkNoteLines& notes = {},
                     TvlkClipboard& clipboard = PlatformClipboard());

// The grid to a new workbook with the grid's colours, fonts, alignment and
// merged ranges, saved into the target folder and opened. Answers the file
// written, or empty after a failure (reported as "Error exporting to Excel").
std::string ExportToExcel(TvlkStringGrid& grid, bool showProgress, const TvlkNoteLines& notes = {},
                          const TvlkWorkbookTarget& target = {});

// The grids of the chosen pages (all, or asked for with the table chooser) to
// one workbook, a sheet per page in page order; pages are visited last to
// first. Answers the file written, empty after Cancel or a failure.
std::string ExportPagesToExcel(QTabWidget& pages, bool allPages, bool showProgress,
                               const std::vector<TvlkNoteLines>& notes = {}, const TvlkWorkbookTarget& target = {},
                               const TTablesChooserRun& chooser = {});

// The first string grid among the direct children of a page.
TvlkStringGrid* FindStringGrid(QTabWidget& pages, int index);

// 0 -> A, 25 -> Z, 26 -> AA, 701 -> ZZ, 702 -> AAA.
std::string ExcelColumnName(std::int32_t index);
// A caption of 30 characters or more cut to 29; / \ ? * [ ] : become _.
std::string ExcelSheetName(const std::string& caption);
// One valid, unique sheet name per caption (duplicates get "_1", "_2", ...).
std::vector<std::string> ExcelSheetNames(const std::vector<std::string>& captions);
// A colour as 0xRRGGBB, system colours resolved against the palette.
std::uint32_t ExcelColor(ColorValue color, const QPalette& palette);

// True while an export runs: a second one started meanwhile does nothing.
bool TableExportRunning();

}  // namespace quelvor
