/*
 * Turns a string grid into CSV text, clipboard text or an .xlsx workbook, and joins the string
 * grids of a page control into one workbook. Each public export first takes an ExportGuard, so
 * only the outermost of overlapping exports runs, and can show a progress window whose Stop is
 * checked between rows, columns or pages. The text exports share GridText, each with its own field
 * quoting. The workbook exports put note lines in column 0 above the grid rows and shift merged
 * ranges down by the same count. They then hand the book to SaveAndOpen, which picks an unused
 * file name, saves and opens the file, and turns any exception into an error box.
 */
#include "controls/vlkGridUtil.h"

#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>

#include "controls/CvlkGrids.h"
#include "controls/DvlkTableProgress.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "controls/vlkXlsxWorkbook.h"
#include "core/vlkFileUtil.h"
#include "core/vlkSHFolder.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {
namespace {

// Shared by every export in this file; TableExportRunning reads it.
bool exportRunning = false;

// Marks an export as running for its lifetime; a nested one sees it refused.
class ExportGuard {
 public:
  // Only the guard that found the flag clear owns it; a nested guard leaves the flag set when it
  // ends, so the outer export still counts as running.
  ExportGuard() : owner_(!exportRunning) { exportRunning = true; }
  ~ExportGuard() {
    if (owner_) exportRunning = false;
  }
  ExportGuard(const ExportGuard&) = delete;
  ExportGuard& operator=(const ExportGuard&) = delete;
  explicit operator bool() const { return owner_; }

 private:
  bool owner_;
};

class QtClipboard : public TvlkClipboard {
 public:
  void SetText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
};

// The platform's services, else the desktop's opener program started on its
// own (a platform without services, such as a display-less one); neither
// waits for the application.
class DesktopOpener : public TvlkDocumentOpener {
 public:
  // QDesktopServices is tried first; only when it answers false is xdg-open started detached with
  // the path as its one argument, and the answer is true if either succeeded.
  bool Open(const std::string& path) override {
    const QString file = ToQString(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file)) ||
           QProcess::startDetached(QStringLiteral("xdg-open"), {file});
  }
};

// The progress window has no parent: the window it would belong to may go while the export runs.
std::unique_ptr<TTableProgressDlg> MaybeProgress(bool show, bool singleBar, int max, const QString& caption) {
  return show ? ShowTableProgress(singleBar, max, caption) : nullptr;
}

// Note lines and rows, each line ended by CR LF; stops before a row when Stop was pressed.
std::string GridText(TvlkStringGrid& grid, const TvlkNoteLines& notes, const std::function<std::string(const std::string&)>& field,
                     char separator, TTableProgressDlg* dialog) {
  // A QPointer becomes null when the grid is destroyed, which ends the row loop; the rows
  // collected so far are still returned.
  const QPointer<TvlkStringGrid> alive(&grid);
  std::string text;
  for (const std::string& note : notes) text += field(note) + "\r\n";
  // The grid and the Stop button are checked before each row, so a stop keeps only whole rows.
  for (std::int32_t r = 0; alive && r < grid.RowCount() && !TableExportAborted(); ++r) {
    for (std::int32_t c = 0; c < grid.ColCount(); ++c) {
      if (c > 0) text += separator;
      text += field(grid.GetCells(c, r));
    }
    text += "\r\n";
    if (dialog) dialog->StepOverall();
  }
  return text;
}

std::string NewWorkbookPath(const TvlkWorkbookTarget& target) {
  std::string folder = target.Folder;
  // This is empty when the per-user folder cannot be had, which leads to the next fallback.
  if (folder.empty()) folder = GetUserDataFolder(std::string(UserDataSubPath) + "/Exports");
  // A per-user folder that cannot be written: a private folder of its own,
  // which stays for the application that opens the workbook.
  if (folder.empty()) folder = MakePrivateTemporaryFolder("quelvor-table-");
  // The trailing separator lets the file name be appended directly.
  folder = AddTrailingBackslash(folder);
  const std::string stamp = ToUtf8(QDateTime::currentDateTime().toString("yyyy-MM-dd HH.mm.ss"));
  std::string path = folder + "Table " + stamp + ".xlsx";
  // An existing file is never overwritten: a clash tries " (2)", then " (3)" and so on, with the
  // same time stamp.
  for (int n = 2; std::filesystem::exists(path); ++n) path = folder + "Table " + stamp + " (" + std::to_string(n) + ").xlsx";
  return path;
}

std::string SaveAndOpen(const TvlkXlsxWorkbook& book, const TvlkWorkbookTarget& target) {
  try {
    const std::string path = NewWorkbookPath(target);
    book.Save(path);
    TvlkDocumentOpener& opener = target.Opener ? *target.Opener : PlatformDocumentOpener();
    // A failed open becomes an exception so that it reaches the same error box as a failed save.
    if (!opener.Open(path)) throw EvlkFileError(TranslateTextWith(N_("No application opened \"%1\""), path));
    return path;
  } catch (const std::exception& error) {
    TvlkMessageBoxes& messages = target.Messages ? *target.Messages : PlatformMessageBoxes();
    messages.Error(target.Parent, Tr("Error exporting to Excel") + "\n\r" + ToQString(error.what()));
    return {};
  }
}

}  // namespace

TvlkClipboard& PlatformClipboard() {
  static QtClipboard clipboard;
  return clipboard;
}

TvlkDocumentOpener& PlatformDocumentOpener() {
  static DesktopOpener opener;
  return opener;
}

bool TableExportRunning() { return exportRunning; }

// Example: with ',' as the decimal separator, a value "1,5" would split into two columns, so ';'
// separates them instead.
char ListSeparator() { return DecimalSeparator() == ',' ? ';' : ','; }

std::string CsvField(const std::string& text, char separator) {
  // The field stays unquoted unless it holds the separator, a quote, CR or LF.
  if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    // Example with separator ',': a"b becomes "a""b", with each quote doubled and the whole field
    // wrapped in quotes.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

void ExportToCSV(TvlkStringGrid& grid, const std::string& fileName, bool showProgress, const TvlkNoteLines& notes,
                 TDocumentPlace* place) {
  WriteGridText(grid, fileName, showProgress, ListSeparator(), notes, place);
}

void WriteGridText(TvlkStringGrid& grid, const std::string& fileName, bool showProgress, char separator,
                   const TvlkNoteLines& notes, TDocumentPlace* place) {
  const ExportGuard guard;
  // Another export is running, so this one returns without writing anything.
  if (!guard) return;
  // The row count sets the bar's maximum because GridText steps once per row.
  const auto dialog = MaybeProgress(showProgress, true, grid.RowCount(), Tr("Export to CSV"));
  const auto field = [separator](const std::string& text) { return CsvField(text, separator); };
  WriteFileAtomically(fileName, GridText(grid, notes, field, separator, dialog.get()), false, TFileAccess::Inherit,
                      place);
  // The check runs only after the write has finished, against the folder the place holds.
  if (place != nullptr) CheckWrittenAt(fileName, *place);
}

void CopyToClipboard(TvlkStringGrid& grid, bool showProgress, const TvlkNoteLines& notes, TvlkClipboard& clipboard) {
  const ExportGuard guard;
  if (!guard) return;
  const auto dialog = MaybeProgress(showProgress, true, grid.RowCount(), Tr("Copy to clipboard"));
  // Quoted as in CSV, so a cell holding a tab or a line break stays one cell when pasted.
  const auto field = [](const std::string& text) { return CsvField(text, '\t'); };
  clipboard.SetText(ToQString(GridText(grid, notes, field, '\t', dialog.get())));
}

std::string ExportToExcel(TvlkStringGrid& grid, bool showProgress, const TvlkNoteLines& notes,
                          const TvlkWorkbookTarget& target) {
  const ExportGuard guard;
  if (!guard) return {};
  // The pointer is taken before the loops so that a grid destroyed during the export ends the
  // column loop and skips the merges.
  const QPointer<TvlkStringGrid> alive(&grid);
  // The column count sets the maximum here because the outer loop steps once per column.
  const auto dialog = MaybeProgress(showProgress, true, grid.ColCount(), Tr("Export to Excel"));
  TvlkXlsxWorkbook book;
  TvlkXlsxSheet& sheet = book.Sheets.emplace_back();
  // Note lines fill rows 0 to m-1 of column 0, so each grid row r lands on sheet row m + r.
  const auto m = static_cast<std::int32_t>(notes.size());
  for (std::int32_t i = 0; i < m; ++i) sheet.Cell(i, 0).Text = notes[static_cast<std::size_t>(i)];
  const QPalette palette = grid.palette();
  for (std::int32_t c = 0; alive && c < grid.ColCount() && !TableExportAborted(); ++c) {
    for (std::int32_t r = 0; r < grid.RowCount(); ++r) {
      TvlkXlsxCell cell;
      cell.Text = grid.GetCells(c, r);
      if (grid.OnGetCellFont) {
        // Every cell starts from the grid's font: a style set for one cell never leaks into the next.
        const QFont font = grid.CellFont(c, r, cell.Text, grid.FindMergedRange(c, r), grid.font());
        cell.Bold = font.bold();
        cell.Italic = font.italic();
      }
      // Fixed cells take the fill first, then custom-coloured cells, then empty cells when blanks
      // are coloured; any other cell gets no fill.
      if (c < grid.FixedCols() || r < grid.FixedRows()) cell.Fill = ExcelColor(grid.FixedColor(), palette);
      else if (grid.IsCustomColored(c, r)) cell.Fill = ExcelColor(grid.CustomFixedColor(), palette);
      else if (grid.ColorBlanks() && cell.Text.empty()) cell.Fill = ExcelColor(grid.BlankColor(), palette);
      const std::int32_t align = grid.ColumnAlignment(c, r);
      // Only these three alignments are copied; any other value leaves the cell's default.
      if (align == caLeft || align == caRight || align == caCenter) cell.Align = align;
      sheet.Cells[{m + r, c}] = std::move(cell);
    }
    if (dialog) dialog->StepOverall();
  }
  // Merged ranges move down by the number of note lines so that they match the cells.
  if (alive)
    for (const TvlkCellRange& range : grid.MergedRanges)
      sheet.Merges.push_back({range.Left, range.Top + m, range.Right, range.Bottom + m});
  return SaveAndOpen(book, target);
}

TvlkStringGrid* FindStringGrid(QTabWidget& pages, int index) {
  QWidget* page = pages.widget(index);
  if (!page) return nullptr;
  // Only direct children are searched, so a grid nested deeper in the page is not found.
  for (QObject* child : page->children())
    if (auto* grid = qobject_cast<TvlkStringGrid*>(child)) return grid;
  return nullptr;
}

std::string ExportPagesToExcel(QTabWidget& pages, bool allPages, bool showProgress,
                               const std::vector<TvlkNoteLines>& notes, const TvlkWorkbookTarget& target,
                               const TTablesChooserRun& chooser) {
  const ExportGuard guard;
  if (!guard) return {};
  const QPointer<QTabWidget> alive(&pages);
  const int count = pages.count();
  // With allPages every page starts chosen and no chooser is shown.
  std::vector<bool> choices(static_cast<std::size_t>(count), allPages);
  if (!allPages && !ChooseTables(pages, Tr("Export to Excel"), Tr("Select tables to export:"), choices, chooser))
    return {};
  // The page control is checked again after the chooser, since it may have been destroyed while
  // the chooser ran.
  if (!alive) return {};
  std::vector<std::string> captions;
  for (int k = 0; k < count; ++k) captions.push_back(ToUtf8(PageCaption(pages, k)));
  // Every page gets a name, chosen or not, so a page's sheet name never depends on which other
  // pages were chosen.
  const std::vector<std::string> names = ExcelSheetNames(captions);
  const auto dialog = MaybeProgress(showProgress, false, count, Tr("Export to Excel"));

  std::vector<TvlkXlsxSheet> visited;  // last page first
  // Sheets are collected from the last page to the first and reversed after the loop, which puts
  // them in page order in the workbook.
  for (int k = count - 1; k >= 0 && alive; --k) {
    const auto index = static_cast<std::size_t>(k);
    // A chosen page without a string grid adds no sheet.
    const QPointer<TvlkStringGrid> grid = choices[index] ? FindStringGrid(pages, k) : nullptr;
    if (grid) {
      TvlkXlsxSheet& sheet = visited.emplace_back();
      sheet.Name = names[index];
      if (dialog) {
        dialog->SetDetailText(Tr("Exporting %1").arg(ToQString(captions[index])));
        dialog->SetDetailMax(grid ? grid->ColCount() : 0);
      }
      std::int32_t m = 0;
      // Notes are indexed by page; a page beyond the end of the notes gets none, and its grid
      // starts at row 0.
      if (index < notes.size()) {
        m = static_cast<std::int32_t>(notes[index].size());
        for (std::int32_t i = 0; i < m; ++i) sheet.Cell(i, 0).Text = notes[index][static_cast<std::size_t>(i)];
      }
      for (std::int32_t c = 0; grid && c < grid->ColCount() && !TableExportAborted(); ++c) {
        for (std::int32_t r = 0; r < grid->RowCount(); ++r)
          if (std::string text = grid->GetCells(c, r); !text.empty()) sheet.Cell(m + r, c).Text = std::move(text);
        if (dialog) dialog->StepDetail();
      }
      if (grid)
        for (const TvlkCellRange& range : grid->MergedRanges)
          sheet.Merges.push_back({range.Left, range.Top + m, range.Right, range.Bottom + m});
    }
    if (dialog) dialog->StepOverall();
    // A stop ends the page loop, but the sheets built so far are still saved.
    if (TableExportAborted()) break;
  }
  TvlkXlsxWorkbook book;
  book.Sheets.assign(visited.rbegin(), visited.rend());
  return SaveAndOpen(book, target);
}

std::string ExcelColumnName(std::int32_t index) {
  if (index < 0) return {};
  std::string name;
  // Bijective base 26, with n decremented before each digit. Example: index 26 gives n = 27; 26 %
  // 26 = 0 gives 'A'; then n = 1 gives another 'A', so the result is "AA". The 64-bit n keeps
  // index + 1 from overflowing.
  for (std::int64_t n = std::int64_t{index} + 1; n > 0; n /= 26) {
    --n;
    name.insert(name.begin(), static_cast<char>('A' + n % 26));
  }
  return name;
}

std::string ExcelSheetName(const std::string& caption) {
  QString name = ToQString(caption);
  // Example: a 35-character caption keeps its first 29 characters, while a 29-character one stays
  // whole.
  if (name.size() >= 30) name.truncate(29);
  for (QChar& c : name)
    if (QStringLiteral("/\\?*[]:").contains(c)) c = QLatin1Char('_');
  return ToUtf8(name);
}

std::vector<std::string> ExcelSheetNames(const std::vector<std::string>& captions) {
  constexpr qsizetype kMaxLength = 31;
  std::vector<QString> taken;
  const auto isTaken = [&taken](const QString& name) {
    return std::any_of(taken.begin(), taken.end(),
                       [&name](const QString& t) { return t.compare(name, Qt::CaseInsensitive) == 0; });
  };
  std::vector<std::string> names;
  for (const std::string& caption : captions) {
    QString base = ToQString(ExcelSheetName(caption));
    // An empty caption becomes "Sheet", which then goes through the same clash handling as any
    // other name.
    if (base.isEmpty()) base = QStringLiteral("Sheet");
    // A sheet name may neither start nor end with an apostrophe.
    if (base.startsWith(QLatin1Char('\''))) base[0] = QLatin1Char('_');
    if (base.endsWith(QLatin1Char('\''))) base[base.size() - 1] = QLatin1Char('_');
    QString name = base;
    // Names are compared without regard to case. Example: "Data", "data" and "DATA" give "Data",
    // "data_1" and "DATA_2", because "DATA_1" clashes with "data_1".
    for (int n = 1; isTaken(name); ++n) {
      const QString suffix = QStringLiteral("_%1").arg(n);
      // The base is cut so that the base and its suffix together stay within 31 characters.
      name = base.left(kMaxLength - suffix.size()) + suffix;
    }
    taken.push_back(name);
    names.push_back(ToUtf8(name));
  }
  return names;
}

std::uint32_t ExcelColor(ColorValue color, const QPalette& palette) {
  const QColor q = ToQColor(color, palette);
  // An invalid colour becomes white.
  if (!q.isValid()) return 0xFFFFFF;
  // Example: red 255, green 128 and blue 0 give 0xFF8000.
  return static_cast<std::uint32_t>(q.red()) << 16 | static_cast<std::uint32_t>(q.green()) << 8 |
         static_cast<std::uint32_t>(q.blue());
}

}  // namespace quelvor
