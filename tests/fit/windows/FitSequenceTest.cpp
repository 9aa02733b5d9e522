// Seeded sequences of what a user does in the data-fit window: cells typed
// one by one (captions too), tables pasted, Fit, Save, and the document
// opened again in a fresh window. After every step each grid shows the
// document's numbers, every number typed is held as the double it reads,
// and the grid's own copy of a cell is the document's. After a save the
// fluid file reads back to the fits' own coefficients, centres and ranges;
// a document opened again holds the same grids, and saving it writes the
// same fluid file. A failure names the seed and the steps that led to it;
// QUELVOR_SEQUENCE_SEED replays one seed, QUELVOR_SEQUENCE_SEEDS=N walks
// seeds 1 to N and QUELVOR_SEQUENCE_STEPS sets the steps of each.

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../GlycolFixture.h"
#include "controls/CvlkItemGrid.h"
#include "controls/CvlkNumInpModel.h"
#include "controls/CvlkSpin.h"
#include "controls/vlkQtText.h"
#include "core/CvlkQuelvorFit.h"
#include "core/vlkStrUtil.h"
#include "core/vlkUserNumber.h"
#include "fit/FPolyFrame.h"
#include "fit/MQuelvorFit.h"
#include "fit/MQuelvorFitPages.h"
#include "fit/vlkFitFluidWriter.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

// Questions answered as the step that meets them says; messages recorded.
struct SequencePrompts : TFitDocumentPrompts {
  // The file name the save dialog answers with. The constructor sets it to the fluid data folder
  // plus "Walk".
  std::string saveName;
  // The answer to every Confirm. PasteTable changes it for one paste and then restores true.
  bool confirm = true;
  std::vector<std::string> errors;
  std::vector<std::string> questions;

  TSaveAnswer AskSaveChanges(const std::string&) override { return TSaveAnswer::No; }
  std::string AskOpenFileName(const std::string&) override { return {}; }
  TChosenFileName AskSaveFileName(const std::string&, const std::string&) override { return {saveName, {}}; }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowInformation(const std::string&) override {}
  // Each question is recorded, so PasteTable can tell whether its paste asked one.
  bool Confirm(const std::string& question) override {
    questions.push_back(question);
    return confirm;
  }
};

// Desktop actions that would leave the process do nothing: no text file is chosen, printing is
// skipped, and opening a document reports success.
struct SequenceDesktop : TFitDesktop {
  std::optional<TvlkChosenFile> SaveTextFileName(QWidget*, const QString&) override { return std::nullopt; }
  void Print(QWidget*, const QString&, const std::function<void(TvlkPageSurface&)>&) override {}
  bool OpenDocument(const QString&) override { return true; }
};

// What a document holds of its data, to compare across Save and Open.
struct TGrids {
  // The stored value of every cell, or nullopt where a cell holds no number. Values are listed
  // page by page, each column from top to bottom.
  std::vector<std::vector<std::optional<double>>> Cells;  // page by page, column by column
  // The column and row count of each page, so documents with the same values laid out differently
  // still differ.
  std::vector<std::pair<int, int>> Sizes;
  friend bool operator==(const TGrids&, const TGrids&) = default;
};

// Reads every page in TFitPage order, casting k to TFitPage, so the pages are taken as numbered 0
// to NumFitPages - 1.
TGrids GridsOf(const TFitDocument& document) {
  TGrids grids;
  for (int k = 0; k < NumFitPages; ++k) {
    const TFitGridData& grid = document.Grid(static_cast<TFitPage>(k));
    grids.Sizes.emplace_back(grid.ColCount(), grid.RowCount());
    std::vector<std::optional<double>> cells;
    for (int c = 0; c < grid.ColCount(); ++c)
      for (int r = 0; r < grid.RowCount(); ++r) cells.push_back(grid.StoredValue(c, r));
    grids.Cells.push_back(std::move(cells));
  }
  return grids;
}

// A fit as the fluid file keeps it.
struct TWrittenFit {
  std::vector<double> A, Mean, Min, Max;
  friend bool operator==(const TWrittenFit&, const TWrittenFit&) = default;
};

// Gives one entry per fit index, in order. A fit without a usable result stays empty, so it
// matches an empty section read from the file.
std::vector<TWrittenFit> FitsOf(const TFitDocument& document) {
  std::vector<TWrittenFit> fits;
  for (int k = 0; k < NumFitFluidFits; ++k) {
    const TVlkPolyFit& fit = document.Fit(static_cast<TFitIndex>(k));
    TWrittenFit written;
    if (HasUsableResult(fit)) {
      // Parameters and independents are counted from 1, and each independent adds its centre,
      // minimum and maximum.
      for (int i = 1; i <= fit.GetNumParams(); ++i) written.A.push_back(fit.GetParam(i));
      for (int m = 1; m <= fit.GetNumIndep(); ++m) {
        written.Mean.push_back(fit.GetIndepMean(m));
        written.Min.push_back(fit.GetIndepMin(m));
        written.Max.push_back(fit.GetIndepMax(m));
      }
    }
    fits.push_back(std::move(written));
  }
  return fits;
}

// Loads the fluid file with the program's reader and keeps, for each fit section in file order,
// the same four lists FitsOf builds, so the two compare with ==.
std::vector<TWrittenFit> FitsInFile(const std::string& path) {
  TvlkQuelvorFit read;
  read.LoadFromFile(path);
  std::vector<TWrittenFit> fits;
  for (const TvlkFitData& data : read.FitData) fits.push_back({data.A, data.Mean, data.Min, data.Max});
  return fits;
}

// Writes each fit's section name, coefficients and centres, leaving out the ranges. fits must have
// no more entries than FitFluidSectionNames, because the name is indexed by k.
std::string Describe(const std::vector<TWrittenFit>& fits) {
  std::string text;
  for (std::size_t k = 0; k < fits.size(); ++k) {
    text += "    " + std::string(FitFluidSectionNames[k]) + ":";
    for (const double a : fits[k].A) text += " " + FloatToText(a);
    text += " | centre";
    for (const double m : fits[k].Mean) text += " " + FloatToText(m);
    text += "\n";
  }
  return text;
}

class FitSequence {
 public:
  // Creates the program folder and the fluid data folder under root before the first window opens,
  // and points the save name into that data folder.
  FitSequence(unsigned seed, const fs::path& root) : random_(seed) {
    fs::create_directories(root / "program");
    folders_ = DefaultFitFolders((root / "program").string(), (root / "user").string());
    fs::create_directories(folders_.FluidData);
    // The saves go to FluidData plus "Walk". DocumentPath and FluidPath complete that name with
    // their extensions, the fluid file going to the FitFluids folder.
    prompts_.saveName = folders_.FluidData + "Walk";
    window_ = NewWindow();
    // A named fluid: a save asks nothing about its type.
    Type(window_->FluidTypeEdit(), "Propylene glycol");
    Type(window_->TradeNameEdit(), "Walk glycol " + std::to_string(seed));
    // The loop counts on fpRho to fpMu being consecutive. Each of those pages gets the same three
    // limits typed, as a user would type them.
    for (int k = fpRho; k <= fpMu; ++k) {
      TPolyFrame& frame = *window_->PropertyPage(static_cast<TFitPage>(k))->Frame;
      Type(frame.EditIMax, "3");
      Type(frame.EditJMax, "2");
      Type(frame.EditIJMax, "4");
    }
  }

  // Picks one of 28 outcomes. 0 to 13 type a cell, and 0 to 4 of those type a caption; 14 to 19
  // paste; 20 to 24 fit; 25 and 26 save; 27 saves and opens. Each step returns a line for the
  // failure history.
  std::string Step() {
    // Save and Open the rarest: they take longest.
    const int step = Pick(28);
    if (step < 14) return TypeCell(step < 5);
    if (step < 20) return PasteTable();
    if (step < 25) return Fit();
    if (step < 27) return Save();
    return SaveAndOpen();
  }

  // The faults found after the last step, or none.
  std::string Check() {
    // Faults recorded during the step come first, and exchange leaves fault_ empty for the next
    // step. Errors the window showed also count as faults, and are then cleared.
    std::string faults = std::exchange(fault_, {});
    for (const std::string& error : prompts_.errors) faults += "  error: " + error + "\n";
    prompts_.errors.clear();
    const TFitDocument& document = window_->Document();
    for (int k = 0; k < NumFitPages; ++k) {
      const auto page = static_cast<TFitPage>(k);
      const TFitGridData& data = document.Grid(page);
      TvlkItemGrid& grid = *window_->Grid(page);
      // A page of the wrong size is reported without comparing its cells, since the cell indices
      // would not line up.
      if (grid.ColCount() != data.ColCount() || grid.RowCount() != data.RowCount()) {
        faults += "  page " + std::to_string(k) + " shows " + std::to_string(grid.ColCount()) + " x " +
                  std::to_string(grid.RowCount()) + " cells, the document holds " + std::to_string(data.ColCount()) +
                  " x " + std::to_string(data.RowCount()) + "\n";
        continue;
      }
      for (int c = 0; c < data.ColCount(); ++c)
        for (int r = 0; r < data.RowCount(); ++r) {
          const std::optional<double> held = data.StoredValue(c, r);
          // Only cells that hold a number are compared.
          if (!held) continue;
          const std::string shown = grid.GetCells(c, r);
          const std::string where = "  page " + std::to_string(k) + " cell (" + std::to_string(c) + ", " + std::to_string(r) + ")";
          // The grid writes a number with up to 15 significant digits.
          if (shown != FormatGeneral(*held, 15, 0, DecimalSeparator()))
            faults += where + " shows \"" + shown + "\" for " + FloatToText(*held) + "\n";
          // GetFloat's result is cast to double, so it must round to exactly the document's
          // double.
          if (static_cast<double>(grid.GetFloat(c, r)) != *held)
            faults += where + " keeps " + FloatToText(static_cast<double>(grid.GetFloat(c, r))) + " beside the document's " +
                      FloatToText(*held) + "\n";
        }
    }
    // Every typed number whose cell is still inside its page must still be stored as it was typed.
    // Cells outside a grid that has since shrunk are skipped.
    for (const auto& [cell, number] : typed_) {
      const auto [page, col, row] = cell;
      const TFitGridData& data = document.Grid(static_cast<TFitPage>(page));
      if (col >= data.ColCount() || row >= data.RowCount()) continue;
      if (data.StoredValue(col, row) != number)
        faults += "  page " + std::to_string(page) + " cell (" + std::to_string(col) + ", " + std::to_string(row) +
                  ") holds " + (data.StoredValue(col, row) ? FloatToText(*data.StoredValue(col, row)) : "nothing") +
                  ", typed " + FloatToText(number) + "\n";
    }
    return faults;
  }

 private:
  using TCell = std::tuple<int, int, int>;  // page, column, row

  // Every window gets the same folders, prompts and desktop. Result plots do nothing and dialogs
  // answer false. The window is shown at a fixed size, so the cell geometry used for clicks stays
  // the same.
  std::unique_ptr<TFormQuelvorFit> NewWindow() {
    auto window = std::make_unique<TFormQuelvorFit>(folders_, "sequence test phrase", &prompts_, &desktop_);
    window->ShowResults = [](const TFitPlotRequest&) {};
    window->RunDialog = [](QDialog&) { return false; };
    window->resize(1400, 1000);
    window->show();
    return window;
  }

  // Gives a whole number from 0 to count - 1. count must be at least 1, since the distribution
  // needs low <= high.
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

  // Focus, select all, then key clicks, so the typed text replaces what the edit held. A spin edit
  // also gets Return so that it takes the value.
  static void Type(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, ToQString(text));
    if (qobject_cast<TvlkSpinEdit*>(edit)) QTest::keyClick(edit, Qt::Key_Return);
  }

  // A number as the user writes it: short, or every digit of a double.
  std::string NumberText(double value) {
    // Half the time the value is written with 6 significant digits, for example 1032.2548 as
    // 1032.25. Otherwise it is the shortest text that reads back as the same double. Each dot then
    // becomes the decimal separator in use.
    char buffer[64];
    const auto end = Pick(2) == 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr
                                  : std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    for (char& c : text)
      if (c == '.') c = DecimalSeparator();
    return text;
  }

  // A value of the page's quantity at a temperature and concentration, a
  // little scattered; a caption is a temperature or a concentration.
  double PageValue(TFitPage page, double t, double x) {
    // The value is scattered by up to 0.1 % either way.
    const double scatter = 1 + Uniform(-1e-3, 1e-3);
    switch (page) {
      case fpRho: return glycol::Rho(t, x) * scatter;
      case fpCp: return glycol::Cp(t, x) * 0.001 * scatter;
      case fpCond: return glycol::Cond(t, x) * scatter;
      case fpMu: return glycol::Mu(t, x) * 1e-3 / DefaultViscosityUnit * scatter;
      // The freezing page gives a line through 0 that falls 0.7 per unit of x, and any other page
      // gives 0.97 x.
      case fpFreeze: return -0.7 * x * scatter;
      default: return 0.97 * x * scatter;
    }
  }

  // A cell clicked, typed into and entered; a caption (a temperature or a
  // concentration) when asked.
  std::string TypeCell(bool caption) {
    const auto page = static_cast<TFitPage>(Pick(NumFitPages));
    window_->DataPages()->setCurrentIndex(page);
    TvlkItemGrid& grid = *window_->Grid(page);
    // Pages after fpMu are taken as two-column curves. The other pages are tables with their
    // captions in row 0 and column 0.
    const bool curve = page > fpMu;
    int col = Pick(grid.ColCount());
    // The row runs from 1 to RowCount - 1, never the caption row. std::max keeps Pick's count
    // positive on a grid of one row.
    int row = 1 + Pick(std::max(1, grid.RowCount() - 1));
    // A caption step moves the cell onto column 0 or row 0, each with even odds.
    if (caption && !curve) {
      if (Pick(2) == 0) col = 0;
      else row = 0;
    }
    // A cell the document does not let the user edit is skipped, and the step is logged as a skip.
    if (!window_->Document().IsEditableCell(page, col, row)) return "skip cell " + std::to_string(col) + "," + std::to_string(row);
    double value = 0;
    // Table column 0 gets a whole temperature from -20 to 60. Row 0, and a curve's column 0, get a
    // concentration: a multiple of 5 from 5 to 60. Any other cell gets a page value.
    if (!curve && col == 0) value = std::round(Uniform(-20, 60));
    else if (!curve && row == 0) value = 5 * (1 + Pick(12));
    else if (curve && col == 0) value = 5 * (1 + Pick(12));
    else value = PageValue(page, Uniform(-20, 60), Uniform(5, 60));
    const std::string text = NumberText(value);
    // Scrolled into view as the user scrolls a cell out of sight.
    TvlkGridRect r = grid.Grid().CellBounds(col, row);
    if (!grid.Grid().viewport()->rect().contains(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top))) {
      grid.Grid().SetFirstVisibleCell({col, row});
      r = grid.Grid().CellBounds(col, row);
    }
    QTest::mouseClick(grid.Grid().viewport(), Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    // No editor over the clicked cell is a fault, and the step ends there.
    QWidget* editor = grid.OpenEditor();
    if (editor == nullptr) {
      fault_ += "  no editor opened over cell (" + std::to_string(col) + ", " + std::to_string(row) + ")\n";
      return "click cell";
    }
    QTest::keyClicks(editor, ToQString(text));
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets queued events run, so the entered text reaches the document before Check looks.
    QApplication::processEvents();
    // Only text that reads as a number is remembered as typed.
    if (const std::optional<double> number = UserTextToFloat(text, DecimalSeparator()))
      typed_[{page, col, row}] = *number;
    return "page " + std::to_string(page) + " cell (" + std::to_string(col) + ", " + std::to_string(row) + ") " + text;
  }

  // A table with its caption row and column, as a spreadsheet copies it:
  // the page becomes its data, or keeps its own after a No.
  std::string PasteTable() {
    const auto page = static_cast<TFitPage>(Pick(NumFitPages));
    const char tab = '\t';
    std::ostringstream text;
    std::vector<std::vector<double>> values;  // rows of the table's data, captions first
    if (page <= fpMu) {
      std::set<int> concentrations;
      // Draws 3 to 5 distinct concentrations, multiples of 5 from 5 to 60, which the set keeps
      // sorted, and 5 to 10 rows of T in steps of 5, starting at -20, -15, -10 or -5.
      const int columns = 3 + Pick(3);
      while (static_cast<int>(concentrations.size()) < columns) concentrations.insert(5 * (1 + Pick(12)));
      const int rows = 5 + Pick(6);
      const int start = -20 + 5 * Pick(4);
      // The corner cell holds text and is never compared.
      text << "T\\X";
      std::vector<double> captions{0};
      for (const int x : concentrations) {
        text << tab << x;
        captions.push_back(x);
      }
      values.push_back(captions);
      text << "\r\n";
      for (int i = 0; i < rows; ++i) {
        const double t = start + 5 * i;
        std::vector<double> row{t};
        text << NumberText(t);
        for (const int x : concentrations) {
          row.push_back(PageValue(page, t, x));
          text << tab << NumberText(row.back());
        }
        values.push_back(row);
        text << "\r\n";
      }
    } else {
      // A curve page gets a header line, then 5 to 9 rows with x at 5, 10, 15 and on.
      text << (page == fpFreeze ? "X\tTf" : "Mass%\tVol%") << "\n";
      // Placeholder captions keep values[r] lined up with line r of the pasted text.
      values.push_back({0, 0});
      const int rows = 5 + Pick(5);
      for (int i = 0; i < rows; ++i) {
        const double x = 5 + 5 * i;
        values.push_back({x, PageValue(page, 0, x)});
        text << NumberText(x) << tab << NumberText(values.back()[1]) << "\n";
      }
    }
    // Read back as the text shows them.
    std::string pasted = text.str();
    // One paste in four is answered No, and the answer goes back to true after the click.
    prompts_.confirm = Pick(4) != 0;
    const std::size_t asked = prompts_.questions.size();
    const TGrids before = GridsOf(window_->Document());
    QGuiApplication::clipboard()->setText(ToQString(pasted));
    window_->DataPages()->setCurrentIndex(page);
    QPushButton* paste = page <= fpMu ? window_->PropertyPage(page)->PasteBtn
                                      : (page == fpFreeze ? window_->FreezingPage() : window_->ConversionPage())->PasteBtn;
    QTest::mouseClick(paste, Qt::LeftButton);
    prompts_.confirm = true;
    // A paste counts as refused only when a question was asked and every grid is unchanged. This
    // tells a No apart from a paste the document took.
    const bool refused = prompts_.questions.size() > asked && GridsOf(window_->Document()) == before;
    // Numbers typed on the pasted page are forgotten unless the paste was refused, because the
    // table replaced them.
    for (auto cell = typed_.begin(); cell != typed_.end();)
      cell = std::get<0>(cell->first) == page && !refused ? typed_.erase(cell) : std::next(cell);
    if (refused) return "paste on page " + std::to_string(page) + ", No";
    // Every number of the table in its place.
    const TFitGridData& data = window_->Document().Grid(page);
    for (std::size_t r = 0; r < values.size(); ++r)
      for (std::size_t c = 0; c < values[r].size(); ++c) {
        // Skipped are row 0's corner cell, and on a curve page the whole of row 0, which is its
        // header line.
        if (r == 0 && (c == 0 || page > fpMu)) continue;
        const std::optional<double> held = data.StoredValue(static_cast<int>(c), static_cast<int>(r));
        // The expected number is read from the pasted text, not from values, so the cell must hold
        // what the text shows, 6-digit rounding included.
        const std::string cellText = CellOf(pasted, r, c);
        const std::optional<double> expected = UserTextToFloat(cellText, DecimalSeparator());
        if (held != expected)
          fault_ += "  pasted on page " + std::to_string(page) + ", cell (" + std::to_string(c) + ", " + std::to_string(r) +
                    ") holds " + (held ? FloatToText(*held) : "nothing") + ", the table \"" + cellText + "\"\n";
      }
    return "paste " + std::to_string(values.size() - 1) + " rows on page " + std::to_string(page);
  }

  // Returns the col-th tab-separated field of the row-th line, dropping the carriage return a CRLF
  // table leaves at the line's end.
  static std::string CellOf(const std::string& table, std::size_t row, std::size_t col) {
    std::istringstream lines(table);
    std::string line;
    for (std::size_t r = 0; r <= row; ++r) std::getline(lines, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream cells(line);
    std::string cell;
    for (std::size_t c = 0; c <= col; ++c) std::getline(cells, cell, '\t');
    return cell;
  }

  // A page's Fit or Fit All; what it cannot fit it says (the user's to mend).
  std::string Fit() {
    std::string what;
    // Fit All runs one time in three; otherwise a random page's own Fit button is clicked.
    if (Pick(3) == 0) {
      window_->Action("FitAllCmd")->trigger();
      what = "fit all";
    } else {
      const auto page = static_cast<TFitPage>(Pick(NumFitPages));
      window_->DataPages()->setCurrentIndex(page);
      QPushButton* fit = page <= fpMu ? window_->PropertyPage(page)->FitBtn
                                      : (page == fpFreeze ? window_->FreezingPage() : window_->ConversionPage())->FitBtn;
      QTest::mouseClick(fit, Qt::LeftButton);
      what = "fit page " + std::to_string(page);
    }
    // Fit refusals are noted in the step's line and then cleared, so Check does not report them as
    // faults.
    if (!prompts_.errors.empty()) what += " (" + std::to_string(prompts_.errors.size()) + " refused)";
    prompts_.errors.clear();
    return what;
  }

  std::string DocumentPath() const { return folders_.FluidData + "Walk.quelvorfld"; }
  std::string FluidPath() const { return folders_.FitFluids + "Walk.quelvorfit"; }

  // Save: the fluid file holds the fits the document made, number for number.
  std::string Save() {
    window_->Action("FileSaveCmd")->trigger();
    // A document still marked modified means the save did not complete, and the fluid file is not
    // compared.
    if (window_->Document().Modified()) {
      fault_ += "  the document was not saved\n";
      return "save";
    }
    // Every fit, with or without a result, is compared section by section with the file read back.
    const std::vector<TWrittenFit> made = FitsOf(window_->Document());
    const std::vector<TWrittenFit> read = FitsInFile(FluidPath());
    if (read != made) fault_ += "  the fluid file reads\n" + Describe(read) + "  the document fitted\n" + Describe(made);
    return "save";
  }

  // Save, then Open in a fresh window: the same grids, and a save of the
  // document opened writes the same fluid file.
  std::string SaveAndOpen() {
    std::string what = Save();
    // A save that already left a fault ends the step before Open.
    if (!fault_.empty()) return what;
    // The fluid file as first written, kept to compare with the file that saving the opened
    // document writes.
    const std::vector<TWrittenFit> written = FitsInFile(FluidPath());
    auto opened = NewWindow();
    if (!opened->OpenFile(DocumentPath())) {
      fault_ += "  the document saved does not open\n";
      return what + ", open";
    }
    // Both the document's own content comparison and the grids must agree.
    if (!opened->Document().SameContent(window_->Document()) || GridsOf(opened->Document()) != GridsOf(window_->Document()))
      fault_ += "  the document opened holds other data than the one saved\n";
    // The opened window replaces the first, and typed_ is kept, since the grids must match.
    window_ = std::move(opened);
    what += ", open in a fresh window";
    // Half the time the step ends after Open; otherwise the opened document is saved once more.
    if (Pick(2) == 0) return what;
    what += ", save";
    window_->Action("FileSaveCmd")->trigger();
    if (const std::vector<TWrittenFit> again = FitsInFile(FluidPath()); again != written)
      fault_ += "  saved again after Open, the fluid file reads\n" + Describe(again) + "  before\n" + Describe(written);
    return what;
  }

  // Seeded in the constructor, so a seed always gives the same steps.
  std::mt19937 random_;
  TFitFolders folders_;
  SequencePrompts prompts_;
  SequenceDesktop desktop_;
  std::unique_ptr<TFormQuelvorFit> window_;
  // Numbers typed into cells, keyed by page, column and row. Typing into the same cell again
  // overwrites the entry.
  std::map<TCell, double> typed_;
  // Faults found during a step, handed over and emptied by Check.
  std::string fault_;
};

int EnvironmentNumber(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  // atoi gives 0 for text that is not a number, so such a value means no seeds or no steps.
  return value != nullptr ? std::atoi(value) : otherwise;
}

std::vector<unsigned> Seeds() {
  // A set QUELVOR_SEQUENCE_SEED wins over the count and runs alone; otherwise the count defaults
  // to 2 seeds.
  if (const char* seed = std::getenv("QUELVOR_SEQUENCE_SEED")) return {static_cast<unsigned>(std::strtoul(seed, nullptr, 10))};
  std::vector<unsigned> seeds;
  for (int seed = 1; seed <= EnvironmentNumber("QUELVOR_SEQUENCE_SEEDS", 2); ++seed) seeds.push_back(static_cast<unsigned>(seed));
  return seeds;
}

TEST(FitSequence, NoSequenceLosesACellOrWritesAnotherFit) {
  // Each seed runs 50 steps unless the variable says otherwise.
  const int steps = EnvironmentNumber("QUELVOR_SEQUENCE_STEPS", 50);
  for (const unsigned seed : Seeds()) {
    // Each seed works in its own scratch folder, so no saved file carries over to the next seed.
    testing::ScratchFolder scratch;
    FitSequence sequence(seed, scratch.Path());
    std::vector<std::string> done;
    const auto history = [&] {
      std::string text;
      // Only the last 25 steps go into a failure message, numbered from 1.
      for (std::size_t i = done.size() > 25 ? done.size() - 25 : 0; i < done.size(); ++i)
        text += "  " + std::to_string(i + 1) + ": " + done[i] + "\n";
      return text;
    };
    for (int i = 0; i < steps; ++i) {
      try {
        done.push_back(sequence.Step());
      } catch (const std::exception& error) {
        // FAIL returns from the test body, so the first failure ends every seed still to come.
        FAIL() << "seed " << seed << " (QUELVOR_SEQUENCE_SEED=" << seed << "), step " << i + 1 << " threw: " << error.what()
               << "\n" << history();
      }
      // Check runs after every step, so a fault is reported with the step that caused it.
      const std::string faults = sequence.Check();
      if (!faults.empty())
        FAIL() << "seed " << seed << " (QUELVOR_SEQUENCE_SEED=" << seed << "), after step " << i + 1 << ":\n" << faults
               << "steps:\n" << history();
    }
  }
}

}  // namespace
}  // namespace quelvor
