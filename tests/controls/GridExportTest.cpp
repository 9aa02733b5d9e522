/*
 * Exercises the grid export paths: clipboard text, delimited text files, Excel workbooks from one
 * grid or from the pages of a tab widget, the page chooser, stopping through the progress window,
 * and the desktop document opener. Recording doubles for the clipboard, opener and message boxes
 * collect what each export hands to the system so results can be checked without side effects.
 * Written files are read back by python3, either with its csv module or with the workbook summary
 * script, and compared as JSON. WhenProgressReaches installs its hook from a zero-delay timer, so
 * it only acts if the export processes events while its progress window is visible.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QThread>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingMessageBoxes.h"
#include "controls/CvlkGrids.h"
#include "controls/DvlkTableProgress.h"
#include "controls/DvlkTablesExport.h"
#include "controls/vlkGridUtil.h"
#include "controls/vlkQtText.h"
#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

// Keeps every text in order, so a test can check both the content and how many copies were made.
struct RecordingClipboard : TvlkClipboard {
  void SetText(const QString& text) override { texts << text; }
  QStringList texts;
};

// Records each path and reports success without launching anything.
struct RecordingOpener : TvlkDocumentOpener {
  bool Open(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  std::vector<std::string> opened;
};

struct ScratchFolder {
  // The process id keeps concurrent test runs apart, and the object's address keeps two folders
  // that are alive at the same time in one process apart.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("quelvor-export-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  // The folder and everything written into it are removed when the object goes out of scope.
  ScratchFolder() { std::filesystem::create_directories(path); }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

// A grid without fixed bands holding rows of texts.
void Fill(TvlkStringGrid& grid, const std::vector<std::vector<std::string>>& rows) {
  // The fixed bands drop to zero before the counts change, because a fixed count must stay below
  // its total; every row of `rows` then becomes a data row.
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  grid.SetRowCount(static_cast<int>(rows.size()));
  // `rows` must not be empty: the column count comes from the first row, and every other row must
  // be at least that long.
  grid.SetColCount(static_cast<int>(rows[0].size()));
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColCount(); ++c)
      grid.SetCells(c, r, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
}

// Once a bar of the shown progress window reaches `steps`, runs `action` (by default: presses Stop).
void WhenProgressReaches(bool detailBar, int steps, std::function<void(TTableProgressDlg&)> action = {}) {
  if (!action) action = [](TTableProgressDlg& dialog) { dialog.StopButton()->click(); };
  // Everything is captured by value, so `steps`, `detailBar` and `action` outlive this call until
  // the timer fires.
  QTimer::singleShot(0, [=] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<TTableProgressDlg*>(w);
      // Only a visible progress dialog gets the hook; any other top-level widget is passed over.
      if (!dialog || !dialog->isVisible()) continue;
      QProgressBar* bar = detailBar ? dialog->DetailBar() : dialog->OverallBar();
      // Using the dialog as the context object ends the connection with the dialog; `action` runs
      // only when the value equals `steps` exactly, not on later values.
      QObject::connect(bar, &QProgressBar::valueChanged, dialog, [=](int value) {
        if (value == steps) action(*dialog);
      });
    }
  });
}

// Returns the script's JSON array, which holds one object per sheet with "name", "merges" and
// "cells". A failed run is recorded as a test failure, but the parsed output (possibly empty) is
// still returned.
QJsonArray ReadWorkbook(const std::string& path) {
  QProcess python;
  python.start("python3", {QUELVOR_XLSX_SUMMARY, ToQString(path)});
  EXPECT_TRUE(python.waitForFinished(60000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// Each note comes first on its own line, cells are separated by tabs, and every line ends with CR
// LF, including the last one.
TEST(GridExport, ClipboardTextHasNotesFirstAndCrLfAfterEveryLine) {
  TvlkStringGrid grid;
  Fill(grid, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
  RecordingClipboard clipboard;
  CopyToClipboard(grid, false, {"T"}, clipboard);
  EXPECT_EQ(clipboard.texts, QStringList{"T\r\na\tb\r\nc\td\r\ne\tf\r\n"});
}

TEST(GridExport, StopEndsTheCopyAfterTheRowInProgressAndASecondExportMeanwhileDoesNothing) {
  TvlkStringGrid grid;
  Fill(grid, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
  RecordingClipboard clipboard, nested;
  // At 1 on the overall bar the first row has been copied. The nested copy is attempted while the
  // first export is still running, and only then is Stop pressed.
  WhenProgressReaches(false, 1, [&](TTableProgressDlg& dialog) {
    CopyToClipboard(grid, false, {}, nested);
    dialog.StopButton()->click();
  });
  CopyToClipboard(grid, true, {"T"}, clipboard);
  // Only the notes and the first row arrive; rows "c d" and "e f" are never copied.
  EXPECT_EQ(clipboard.texts, QStringList{"T\r\na\tb\r\n"});
  EXPECT_TRUE(nested.texts.isEmpty()) << "refused while the first export runs";
  // The abort flag set by Stop must not outlive the progress window, or the next export would stop
  // at once.
  EXPECT_FALSE(TableExportAborted()) << "cleared with the progress window";
  EXPECT_FALSE(TableExportRunning());
}

// The rows a spreadsheet-like reader (Python's csv module) sees in the text.
QJsonArray ReadDelimited(const std::string& file, char separator) {
  QProcess python;
  // newline='' lets the csv module see quoted line breaks exactly as written; the separator is
  // passed as the second script argument. Unlike ReadWorkbook, the exit code is not checked here.
  python.start("python3", {"-c",
                           "import csv, json, sys\n"
                           "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), "
                           "delimiter=sys.argv[2]))\n"
                           "print(json.dumps(rows))",
                           ToQString(file), QString(QLatin1Char(separator))});
  EXPECT_TRUE(python.waitForFinished(60000));
  return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

TEST(GridExport, CsvAndClipboardCellsWithSeparatorsQuotesAndLineBreaksReadBackAsTheSameTable) {
  ScratchFolder folder;
  // The cells hold the three separators, double quotes, CR LF and LF inside a cell, a tab, leading
  // and trailing spaces, an empty cell and non-ASCII text, so every quoting rule is needed to read
  // the table back.
  const std::vector<std::vector<std::string>> table = {
      {"Fluid", "Density; kg/m³", "Note"},
      {"Ethanol, 20 %", "972.4", "said \"ok\""},
      {"two\r\nlines", "", " padded "},
      {"a\ttab", "line\nbreak", "x"},
  };
  TvlkStringGrid grid;
  Fill(grid, table);
  // The comma in the second note has to be quoted when the comma is the separator.
  const TvlkNoteLines notes = {"Property table", "with, a comma"};
  for (const char separator : {',', ';', '\t'}) {
    // The same path is overwritten on each pass of the loop.
    const std::string file = folder.File("table.csv");
    // With a tab the clipboard text is what is tested; it goes to a file so the same reader can
    // check it.
    if (separator == '\t') {
      RecordingClipboard clipboard;
      CopyToClipboard(grid, false, notes, clipboard);
      ASSERT_EQ(clipboard.texts.size(), 1);
      WriteFileAtomically(file, ToUtf8(clipboard.texts.front()), false);
    } else {
      WriteGridText(grid, file, false, separator, notes);
    }
    const QJsonArray rows = ReadDelimited(file, separator);
    // Six records are 2 notes plus 4 table rows; an embedded line break that split a record would
    // raise the count.
    ASSERT_EQ(rows.size(), 6) << separator;
    EXPECT_EQ(rows[0].toArray(), QJsonArray{"Property table"});
    EXPECT_EQ(rows[1].toArray(), QJsonArray{"with, a comma"});
    for (std::size_t r = 0; r < table.size(); ++r)
      for (std::size_t c = 0; c < 3; ++c)
        EXPECT_EQ(rows[static_cast<int>(r) + 2].toArray()[static_cast<int>(c)].toString().toStdString(), table[r][c])
            << separator << " row " << r << " column " << c;
  }
  EXPECT_EQ(CsvField("1.5", ','), "1.5") << "ordinary cells stay as they are";
  EXPECT_THROW(WriteGridText(grid, folder.File("missing/table.csv"), false, ',', {}), EvlkFileError);
  EXPECT_FALSE(TableExportRunning());
}

TEST(GridExport, CsvColumnsAreNeverSplitByTheDecimalSeparator) {
  // The decimal separator is a shared setting, so it is saved and put back for the other tests.
  const char saved = DecimalSeparator();
  SetDecimalSeparator(',');
  // With a comma as the decimal separator the list separator becomes ';', so a value such as 1,5
  // stays in one column.
  EXPECT_EQ(ListSeparator(), ';');
  SetDecimalSeparator('.');
  EXPECT_EQ(ListSeparator(), ',');
  SetDecimalSeparator(saved);
}

TEST(GridExport, ColumnAndSheetNames) {
  // Bijective base-26: index 26 is the first two-letter name, and the 26 + 26 * 26 = 702 names of
  // up to two letters end at 701 "ZZ", so 702 is "AAA".
  const std::vector<std::pair<int, std::string>> columns = {{0, "A"},  {25, "Z"},  {26, "AA"},  {51, "AZ"},
                                                            {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
  for (const auto& [index, name] : columns) EXPECT_EQ(ExcelColumnName(index), name) << index;

  const std::string long35 = "Dynamic viscosity: water/glycol mix";  // 35 characters
  // ':' and '/' become '_' and the 35-character caption is cut to 29 characters.
  EXPECT_EQ(ExcelSheetName(long35), "Dynamic viscosity_ water_glyc");
  // Names that differ only in case, or that become equal after replacement, get "_1"; an empty
  // caption becomes "Sheet".
  EXPECT_EQ(ExcelSheetNames({"Density", "density", "a:b/c", "a?b*c", "", ""}),
            (std::vector<std::string>{"Density", "density_1", "a_b_c", "a_b_c_1", "Sheet", "Sheet_1"}));
  // Eleven pages of one long caption: every name unique and at most 31 characters.
  const std::vector<std::string> names = ExcelSheetNames(std::vector<std::string>(11, long35));
  // 29 characters plus "_1" is 31. For "_10" the base loses one more character, so the total stays
  // 31.
  EXPECT_EQ(names[1], "Dynamic viscosity_ water_glyc_1");
  EXPECT_EQ(names[10], "Dynamic viscosity_ water_gly_10");
  for (const std::string& name : names) EXPECT_LE(name.size(), 31u);
}

TEST(GridExport, WorkbookHoldsValuesFormatsMergesAndNoteOffset) {
  ScratchFolder folder;
  RecordingOpener opener;
  RecordingMessageBoxes messages;
  TvlkStringGrid grid;
  grid.SetColCount(4);
  // After the resize the grid keeps its single fixed row and column, as the fill checks on A4
  // below show.
  grid.SetRowCount(4);  // one fixed row and column
  grid.SetCells(1, 0, "Merged heading");
  grid.SetCells(1, 2, "1045.2");
  grid.SetCells(2, 2, "=1+1");
  grid.SetCells(3, 2, "NA");
  grid.SetCells(1, 3, "bold");
  grid.SetCells(2, 3, "plain");
  // Columns 1-2 and rows 0-1; with two note lines above, grid row r becomes sheet row r + 3, so
  // this range is B3:C4.
  grid.MergedRanges = {{1, 0, 2, 1}};
  // The last entry, 7, has no meaning as an alignment, and D5 then gets no alignment at all.
  grid.SetColumnAlign({caLeft, caRight, caCenter, 7});
  // Cell (col 2, row 3) is sheet cell C6, which is checked for the yellow fill.
  grid.CustomColoredCells = {{2, 3}};
  grid.SetCustomFixedColor(clYellow);
  grid.SetColorBlanks(true);
  grid.SetBlankColor(clAqua);
  // The font hook makes only (1, 3), sheet cell B6, bold; C6 is checked to show the font is not
  // carried over.
  grid.OnGetCellFont = [](int col, int row, const std::string&, bool, QFont& font) {
    if (col == 1 && row == 3) font.setBold(true);
  };
  const std::string path = ExportToExcel(grid, true, {"Ethanol - water", "Property table"},
                                         {folder.path.string(), &opener, &messages, nullptr});
  ASSERT_FALSE(path.empty()) << messages.errors.join("|").toStdString();
  // On success the opener is called exactly once, with the returned path.
  EXPECT_EQ(opener.opened, std::vector<std::string>{path});

  const QJsonArray sheets = ReadWorkbook(path);
  ASSERT_EQ(sheets.size(), 1);
  const QJsonObject sheet = sheets[0].toObject();
  EXPECT_EQ(sheet["name"].toString(), "Sheet1");
  EXPECT_EQ(sheet["merges"].toArray(), QJsonArray{"B3:C4"}) << "grid rows 0-1 below two note lines";
  const QJsonObject cells = sheet["cells"].toObject();
  const auto cell = [&](const char* ref) { return cells[ref].toObject(); };
  EXPECT_EQ(cell("A1")["value"].toString(), "Ethanol - water");
  EXPECT_EQ(cell("A2")["value"].toString(), "Property table");
  EXPECT_EQ(cell("B3")["value"].toString(), "Merged heading");
  EXPECT_EQ(cell("B3")["align"].toString(), "center");
  // B5 is grid cell (1, 2): "1045.2" is stored as a number, while "=1+1" in C5 stays text.
  EXPECT_EQ(cell("B5")["type"].toString(), "n");
  EXPECT_EQ(cell("B5")["value"].toString(), "1045.2");
  EXPECT_EQ(cell("C5")["type"].toString(), "s") << "never a formula";
  EXPECT_EQ(cell("C5")["value"].toString(), "=1+1");
  EXPECT_EQ(cell("D5")["value"].toString(), "NA");
  EXPECT_EQ(cell("B5")["align"].toString(), "right");
  EXPECT_EQ(cell("C5")["align"].toString(), "center");
  EXPECT_TRUE(cell("D5")["align"].isNull()) << "an alignment value of no meaning sets nothing";
  EXPECT_TRUE(cell("B6")["bold"].toBool());
  EXPECT_FALSE(cell("C6")["bold"].toBool()) << "the font starts again for every cell";
  EXPECT_EQ(cell("C6")["fill"].toString(), "FFFF00") << "custom-coloured";
  // The fixed column is filled with the button-face colour converted by ExcelColor, written as six
  // uppercase hex digits, as the script reports it.
  EXPECT_EQ(cell("A4")["fill"].toString(),
            QString::number(ExcelColor(clBtnFace, grid.palette()), 16).toUpper().rightJustified(6, '0'))
      << "fixed column";
  EXPECT_EQ(cell("D6")["fill"].toString(), "00FFFF") << "empty cell with ColorBlanks";
}

TEST(GridExport, WorkbookFailureIsReportedAndNothingOpens) {
  RecordingOpener opener;
  RecordingMessageBoxes messages;
  TvlkStringGrid grid;
  // The folder cannot be created, so the export returns an empty path, opens nothing and reports
  // exactly one error.
  const std::string path = ExportToExcel(grid, false, {}, {"/proc/no-such-folder", &opener, &messages, nullptr});
  EXPECT_TRUE(path.empty());
  EXPECT_TRUE(opener.opened.empty());
  ASSERT_EQ(messages.errors.size(), 1);
  EXPECT_TRUE(messages.errors[0].startsWith("Error exporting to Excel"));
}

TEST(GridExport, GridDestroyedDuringTheExportEndsItCleanly) {
  ScratchFolder folder;
  RecordingOpener opener;
  RecordingMessageBoxes messages;
  auto* grid = new TvlkStringGrid;
  Fill(*grid, {{"a", "b", "c"}, {"d", "e", "f"}});
  // Deleting the grid when the overall bar first reaches 1 ends the export; the test does not
  // touch the grid pointer afterwards.
  WhenProgressReaches(false, 1, [grid](TTableProgressDlg&) { delete grid; });
  const std::string path = ExportToExcel(*grid, true, {}, {folder.path.string(), &opener, &messages, nullptr});
  ASSERT_FALSE(path.empty());
  const QJsonObject cells = ReadWorkbook(path)[0].toObject()["cells"].toObject();
  // The overall bar counts columns here: column A is written, and column C never is.
  EXPECT_EQ(cells["A1"].toObject()["value"].toString(), "a") << "the column in progress is kept";
  EXPECT_FALSE(cells.contains("C1"));
}

// A page control of three tables and a page without a grid.
struct Pages {
  // Each page owns its grid and the tab widget owns the pages; `grids` only points at them.
  QTabWidget tabs;
  std::vector<TvlkStringGrid*> grids;

  Pages() {
    // The duplicate caption tests sheet-name suffixes, "Plot" gets no grid, and the last caption
    // tests character replacement.
    for (const char* caption : {"Density", "Density", "Plot", "Visc/T: 1"}) {
      auto* page = new QWidget;
      if (std::string(caption) != "Plot") {
        auto* grid = new TvlkStringGrid(page);
        Fill(*grid, {{caption, "x"}, {"1", "2"}});
        // Merges grid row 1 across columns 0-1.
        grid->MergedRanges = {{0, 1, 1, 1}};
        grids.push_back(grid);
      }
      tabs.addTab(page, caption);
    }
  }
};

TEST(GridExport, PagesBecomeSheetsInPageOrderWithTheirNotes) {
  ScratchFolder folder;
  RecordingOpener opener;
  RecordingMessageBoxes messages;
  Pages pages;
  EXPECT_EQ(FindStringGrid(pages.tabs, 0), pages.grids[0]);
  // Page 2 ("Plot") has no grid, so nothing is found.
  EXPECT_EQ(FindStringGrid(pages.tabs, 2), nullptr);
  const std::string path =
      ExportPagesToExcel(pages.tabs, true, true, {{"first"}, {}, {}, {"n1", "n2"}},
                         {folder.path.string(), &opener, &messages, nullptr});
  ASSERT_FALSE(path.empty()) << messages.errors.join("|").toStdString();
  const QJsonArray sheets = ReadWorkbook(path);
  ASSERT_EQ(sheets.size(), 3);
  EXPECT_EQ(sheets[0].toObject()["name"].toString(), "Density");
  EXPECT_EQ(sheets[1].toObject()["name"].toString(), "Density_1");
  EXPECT_EQ(sheets[2].toObject()["name"].toString(), "Visc_T_ 1");
  const QJsonObject last = sheets[2].toObject()["cells"].toObject();
  // The two notes take A1 and A2, so grid row 0 (the caption cell) lands on A3 and the merge of
  // grid row 1 lands on A4:B4.
  EXPECT_EQ(last["A2"].toObject()["value"].toString(), "n2");
  EXPECT_EQ(last["A3"].toObject()["value"].toString(), "Visc/T: 1");
  EXPECT_EQ(sheets[2].toObject()["merges"].toArray(), QJsonArray{"A4:B4"});
  EXPECT_EQ(sheets[0].toObject()["cells"].toObject()["A2"].toObject()["value"].toString(), "Density");
}

TEST(GridExport, ChooserPicksPagesAndCancelExportsNothing) {
  ScratchFolder folder;
  RecordingOpener opener;
  RecordingMessageBoxes messages;
  Pages pages;
  // After hiding one of the four tabs, the chooser has three entries; the tick callback checks
  // only the last one.
  pages.tabs.setTabVisible(1, false);
  int items = -1;
  const auto tickLastOnly = [&](TTablesExportDlg& dialog) {
    items = dialog.List()->count();
    dialog.NoneButton()->click();
    dialog.List()->item(items - 1)->setCheckState(Qt::Checked);
    // Returning true accepts the chooser, as OK would.
    return true;
  };
  const TvlkWorkbookTarget target{folder.path.string(), &opener, &messages, nullptr};
  const std::string path = ExportPagesToExcel(pages.tabs, false, false, {}, target, tickLastOnly);
  EXPECT_EQ(items, 3) << "the hidden page is not offered";
  const QJsonArray sheets = ReadWorkbook(path);
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_EQ(sheets[0].toObject()["name"].toString(), "Visc_T_ 1");

  // Returning false cancels: the result is empty, and the opener count stays at the single
  // workbook from the accepted run.
  EXPECT_EQ(ExportPagesToExcel(pages.tabs, false, false, {}, target, [](TTablesExportDlg&) { return false; }), "");
  EXPECT_EQ(opener.opened.size(), 1u) << "Cancel makes no workbook";
}

TEST(GridExport, StopDuringAPageExportKeepsThePagesVisitedSoFar) {
  ScratchFolder folder;
  RecordingOpener opener;
  RecordingMessageBoxes messages;
  Pages pages;
  // Presses Stop when the detail bar first reaches 1, during the first page visited.
  WhenProgressReaches(true, 1);
  const std::string path =
      ExportPagesToExcel(pages.tabs, true, true, {}, {folder.path.string(), &opener, &messages, nullptr});
  const QJsonArray sheets = ReadWorkbook(path);
  // Pages are visited from last to first, so only the last page's sheet exists, holding just its
  // first column.
  ASSERT_EQ(sheets.size(), 1) << "the last page is visited first";
  EXPECT_EQ(sheets[0].toObject()["name"].toString(), "Visc_T_ 1");
  const QJsonObject cells = sheets[0].toObject()["cells"].toObject();
  EXPECT_TRUE(cells.contains("A1"));
  EXPECT_FALSE(cells.contains("B1")) << "ended after the column in progress";
  EXPECT_EQ(opener.opened.size(), 1u) << "the workbook is shown";
}

TEST(GridExport, ChooserWithSingleSelectKeepsOneTick) {
  Pages pages;
  std::vector<bool> choices = {true, false, true, false};
  pages.tabs.setTabVisible(0, false);
  // `choices` has one entry per tab; the list shows only visible tabs, so with tab 0 hidden list
  // item i stands for page i + 1.
  const bool ok = ChooseTables(pages.tabs, "Print", "Select tables to print:", choices, [](TTablesExportDlg& dialog) {
    dialog.SetSingleSelect(true);
    EXPECT_TRUE(dialog.AllButton()->isHidden());
    EXPECT_TRUE(dialog.NoneButton()->isHidden());
    dialog.List()->item(0)->setCheckState(Qt::Checked);  // page 1
    dialog.List()->item(2)->setCheckState(Qt::Checked);  // page 3 unticks page 1
    dialog.List()->item(2)->setCheckState(Qt::Unchecked);
    dialog.List()->item(2)->setCheckState(Qt::Checked);
    return true;
  });
  ASSERT_TRUE(ok);
  // Page 3 is the only visible tick left; page 2 lost its initial tick, and the hidden page 0
  // keeps true.
  EXPECT_EQ(choices, (std::vector<bool>{true, false, false, true})) << "the hidden page keeps its choice";
}

// The desktop's opener hands the file to the opener program and returns at
// once, while the program (here one that keeps running, as a spreadsheet
// application does) is still at work. Without the platform's services (the
// display-less platform of the tests) it starts the program itself.
TEST(GridExport, DesktopOpenerDoesNotWaitForTheApplication) {
  ScratchFolder folder;
  const std::string script = folder.File("xdg-open");
  const std::string record = folder.File("opened.txt");
  {
    // The fake xdg-open writes its first argument to a ".part" file and then renames it, so the
    // reader never sees a half-written record. It then sleeps 3 seconds, like a program that keeps
    // running.
    std::ofstream out(script);
    out << "#!/bin/sh\necho \"$1\" > '" << record << ".part'\nmv '" << record << ".part' '" << record
        << "'\nsleep 3\n";
  }
  // The script must be executable to be found on PATH.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const QByteArray path = qgetenv("PATH");
  // The scratch folder comes first on PATH, so its script runs in place of any installed xdg-open.
  qputenv("PATH", QByteArray::fromStdString(folder.path.string()) + ":" + path);
  QElapsedTimer clock;
  clock.start();
  const bool opened = PlatformDocumentOpener().Open(folder.File("book.xlsx"));
  const qint64 took = clock.elapsed();
  // PATH is restored before any expectation can end the test.
  qputenv("PATH", path);
  EXPECT_TRUE(opened);
  // 1500 ms is half the script's 3-second sleep, so an opener that waited for the script fails.
  EXPECT_LT(took, 1500) << "the opener waited for the application";
  while (!std::filesystem::exists(record) && clock.elapsed() < 10000) QThread::msleep(20);
  // The polling loop above gives the script up to 10 seconds to leave its record.
  std::ifstream in(record);
  std::string line;
  std::getline(in, line);
  EXPECT_NE(line.find("book.xlsx"), std::string::npos) << line;
}

}  // namespace
}  // namespace quelvor
