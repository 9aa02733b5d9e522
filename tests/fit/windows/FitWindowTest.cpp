// The data-fit window driven as a user drives it: clipboard tables pasted,
// cells typed, buttons and commands clicked; the document behind it checked.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../GlycolFixture.h"
#include "controls/CvlkItemGrid.h"
#include "controls/CvlkNumInp.h"
#include "controls/CvlkSpin.h"
#include "controls/vlkQtText.h"
#include "controls/vlkRecordingPageSurface.h"
#include "core/vlkFileUtil.h"
#include "fit/DFluidNames.h"
#include "fit/FPolyFrame.h"
#include "fit/DPlotRes.h"
#include "fit/MQuelvorFit.h"
#include "fit/MQuelvorFitPages.h"
#include "core/vlkStrUtil.h"
#include "tests/controls/RecordingMessageBoxes.h"
#include "tests/core/HeldDescriptors.h"
#include "tests/core/ScratchFolder.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

struct FakePrompts : TFitDocumentPrompts {
  TSaveAnswer answer = TSaveAnswer::No;
  std::string openName;
  std::string saveName;
  std::vector<std::string> errors;
  std::vector<std::string> informations;
  std::function<void()> onAsk;  // what the user sees when asked to save

  TSaveAnswer AskSaveChanges(const std::string&) override {
    if (onAsk) onAsk();
    return answer;
  }
  std::string AskOpenFileName(const std::string&) override { return openName; }
  TChosenFileName AskSaveFileName(const std::string&, const std::string&) override { return {saveName, {}}; }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowInformation(const std::string& text) override { informations.push_back(text); }
  std::vector<std::string> questions;
  bool confirm = false;
  bool Confirm(const std::string& question) override {
    questions.push_back(question);
    return confirm;
  }
};

struct FakeDesktop : TFitDesktop {
  std::optional<QString> savePath;
  QString proposedName;
  TvlkRecordingPageSurface printed;
  std::vector<QString> opened;

  std::optional<TvlkChosenFile> SaveTextFileName(QWidget*, const QString& proposed) override {
    proposedName = proposed;
    if (!savePath) return std::nullopt;
    TvlkChosenFile chosen = TvlkChosenFile::Take(*savePath);
    if (afterChoosing) afterChoosing();
    return chosen;
  }
  // What happens between the choice of a name and the write.
  std::function<void()> afterChoosing;
  void Print(QWidget*, const QString&, const std::function<void(TvlkPageSurface&)>& job) override { job(printed); }
  bool OpenDocument(const QString& path) override {
    opened.push_back(path);
    return true;
  }
};

class FitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "program");
    folders_ = DefaultFitFolders((root_ / "program").string(), (root_ / "user").string());
    fs::create_directories(folders_.FluidData);
  }

  std::unique_ptr<TFormQuelvorFit> MakeWindow() {
    auto window = std::make_unique<TFormQuelvorFit>(folders_, "window test phrase", &prompts_, &desktop_);
    window->ShowResults = [this](const TFitPlotRequest& request) { plots_.push_back(request); };
    window->RunDialog = [](QDialog&) { return false; };
    window->show();
    return window;
  }
  // A window the focus moves in, as on the desktop.
  std::unique_ptr<TFormQuelvorFit> MakeActiveWindow() {
    auto window = MakeWindow();
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
  }

  testing::ScratchFolder scratch_;
  fs::path root_{scratch_.Path()};
  TFitFolders folders_;
  FakePrompts prompts_;
  FakeDesktop desktop_;
  std::vector<TFitPlotRequest> plots_;
};

QPushButton* PasteButton(TFormQuelvorFit& window, TFitPage page) {
  if (page <= fpMu) return window.PropertyPage(page)->PasteBtn;
  return (page == fpFreeze ? window.FreezingPage() : window.ConversionPage())->PasteBtn;
}

void Paste(TFormQuelvorFit& window, TFitPage page, const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
  window.DataPages()->setCurrentIndex(page);
  QTest::mouseClick(PasteButton(window, page), Qt::LeftButton);
}

// Types the text as a user does; a count or a degree is then entered with Return.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  if (qobject_cast<TvlkSpinEdit*>(edit)) QTest::keyClick(edit, Qt::Key_Return);
}

QStringList GridTexts(TvlkItemGrid& grid) {
  QStringList texts;
  for (int r = 0; r < grid.RowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < grid.ColCount(); ++c) row << ToQString(grid.GetCells(c, r));
    texts << row.join('|');
  }
  return texts;
}

// Presses the cell and returns the editor that opened over it (nullptr if none).
QWidget* ClickCell(TvlkItemGrid& grid, int col, int row) {
  const TvlkGridRect r = grid.Grid().CellBounds(col, row);
  QTest::mouseClick(grid.Grid().viewport(), Qt::LeftButton, {},
                    QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  return grid.OpenEditor();
}

// A density table; cell (1, 3) holds 1020.06, cell (1, 4) 1014.78.
const char* const kDensityBlock =
    "T\\X\t10\t20\t30\n-10\t1030.5\t1040.2\t1050.1\n0\t1025.3\t1035\t1045.2\n10\t1020.06\t1030.9\t1040.4\n"
    "20\t1014.78\t1025.6\t1035.8\n";

// Opens the cell's editor and types into it without storing.
QWidget* TypeIntoCell(TvlkItemGrid& grid, int col, int row, const char* text) {
  QWidget* editor = ClickCell(grid, col, row);
  if (editor) QTest::keyClicks(editor, text);
  return editor;
}

void FillGlycolThroughTheWindow(TFormQuelvorFit& window, FakePrompts& prompts) {
  using namespace glycol;
  TypeInto(window.FluidTypeEdit(), "Propylene glycol");
  TypeInto(window.CASNrEdit(), "57-55-6");
  TypeInto(window.TradeNameEdit(), "Window glycol 49");
  TypeInto(window.ReferenceEdit(), "Synthetic table");
  TypeInto(window.FormulaEdit(), "C3H8O2");
  Paste(window, fpRho, Table(Rho, 1));
  Paste(window, fpCp, Table(Cp, 0.001));  // kJ/kg-K, the page's first unit
  Paste(window, fpCond, Table(Cond, 1));
  Paste(window, fpMu, Table(Mu, 1e-3 / DefaultViscosityUnit));
  Paste(window, fpFreeze, FreezingTable);
  Paste(window, fpConversion, ConversionTable);
  // The caption lines of the last two are said to be no data.
  EXPECT_EQ(prompts.informations.size(), 2u);
  prompts.informations.clear();
  for (int k = fpRho; k <= fpMu; ++k) {
    TPolyFrame& frame = *window.PropertyPage(static_cast<TFitPage>(k))->Frame;
    TypeInto(frame.EditIMax, "3");
    TypeInto(frame.EditJMax, "2");
    TypeInto(frame.EditIJMax, "4");
  }
}

TEST_F(FitWindow, PastedGlycolFitsSavesReopensIdenticallyAndLoadsInTheLibrary) {
  auto window = MakeWindow();
  FillGlycolThroughTheWindow(*window, prompts_);
  TFitDocument& doc = window->Document();
  EXPECT_EQ(doc.Header().TradeName, "Window glycol 49");
  EXPECT_EQ(doc.Frame(fpMu).Degrees(), (TPolyDegrees{3, 2, 4}));
  TFitPropertyPage& density = *window->PropertyPage(fpRho);
  EXPECT_EQ(density.ConcCount->Value(), 5);
  EXPECT_EQ(density.TempCount->Value(), 11);
  EXPECT_EQ(window->ConversionPage()->Count->Value(), 6);
  EXPECT_EQ(window->Grid(fpRho)->GetCells(0, 0), "T\\X");
  EXPECT_EQ(window->Grid(fpRho)->GetCells(1, 0), "10");
  EXPECT_EQ(window->Grid(fpFreeze)->GetCells(1, 3), "-14.5");

  window->Action("FitAllCmd")->trigger();
  EXPECT_TRUE(prompts_.errors.empty()) << prompts_.errors.front();
  EXPECT_TRUE(prompts_.informations.empty());
  for (int k = 0; k < NumFitFluidFits; ++k) {
    const auto index = static_cast<TFitIndex>(k);
    EXPECT_TRUE(doc.Fit(index).Succeeded()) << k;
    EXPECT_FALSE(window->ResultPanel(index)->Memo->toPlainText().isEmpty()) << k;
    EXPECT_EQ(window->ReportPage(index)->Memo->toPlainText().split('\n').size(),
              static_cast<qsizetype>(doc.Report(index).size()))
        << k;
  }
  EXPECT_EQ(window->ResultPanel(fiTf)->From->text(), "6.00");
  EXPECT_EQ(window->ResultPanel(fiTf)->To->text(), "54.00");

  QTest::mouseClick(window->ResultPanel(fiCp)->PlotBtn, Qt::LeftButton);
  ASSERT_EQ(plots_.size(), 1u);
  EXPECT_EQ(plots_[0].Fit, fiCp);
  EXPECT_EQ(plots_[0].FreezeFit, fiTf);
  EXPECT_EQ(plots_[0].XFrom, -400);
  EXPECT_EQ(plots_[0].YTitle, "Specific heat [J/kg-K]");
  EXPECT_EQ(plots_[0].Reference, "Synthetic table. Concentration in mass %");

  prompts_.saveName = folders_.FluidData + "Glycol";
  window->Action("FileSaveCmd")->trigger();
  const std::string path = folders_.FluidData + "Glycol.quelvorfld";
  ASSERT_TRUE(fs::exists(path)) << (prompts_.errors.empty() ? "" : prompts_.errors.back());
  EXPECT_FALSE(doc.Modified());
  EXPECT_TRUE(window->windowTitle().endsWith("[" + ToQString(path) + "]")) << ToUtf8(window->windowTitle());
  const std::string fitFile = folders_.FitFluids + "Glycol.quelvorfit";
  ASSERT_TRUE(fs::exists(fitFile));

  prompts_.confirm = true;  // open in a second window all the same
  auto reopened = MakeWindow();
  ASSERT_TRUE(reopened->OpenFile(path)) << (prompts_.errors.empty() ? "" : prompts_.errors.back());
  EXPECT_TRUE(reopened->Document().SameContent(doc));
  EXPECT_FALSE(reopened->Document().Modified());
  for (int page = 0; page < NumFitPages; ++page)
    EXPECT_EQ(GridTexts(*reopened->Grid(static_cast<TFitPage>(page))), GridTexts(*window->Grid(static_cast<TFitPage>(page))))
        << page;
  EXPECT_EQ(reopened->TradeNameEdit()->text(), "Window glycol 49");
  EXPECT_EQ(reopened->PropertyPage(fpMu)->Frame->EditJMax->Value(), 2);
  EXPECT_EQ(reopened->PropertyPage(fpRho)->TempCount->Value(), 11);

  // Saving the reopened document fits what it holds again and shows the fits.
  reopened->SaveFluid();
  ASSERT_EQ(prompts_.informations.size(), 1u);
  EXPECT_TRUE(prompts_.informations[0].find(fitFile) != std::string::npos) << prompts_.informations[0];
  for (int k = 0; k < NumFitFluidFits; ++k)
    EXPECT_FALSE(reopened->ResultPanel(static_cast<TFitIndex>(k))->Memo->toPlainText().isEmpty()) << k;

  glycol::EqnsHost host(root_ / "host", fitFile);
  ASSERT_TRUE(host.Loaded()) << ::dlerror();
  const auto number = host.Function<std::int32_t(const char*)>("GetFluidNumber")("Window glycol 49");
  ASSERT_GE(number, 0);
  host.Function<void(std::int32_t)>("SetFluidNumber")(number);
  EXPECT_NEAR(host.Function<double(double, double)>("RhoTX")(20, 20), glycol::Rho(20, 20), 1e-3 * glycol::Rho(20, 20));
  EXPECT_NEAR(host.Function<double(double, double)>("CpTX")(0, 30), glycol::Cp(0, 30), 5e-3 * glycol::Cp(0, 30));
  EXPECT_NEAR(host.Function<double(double, double)>("MuTX")(35, 45), glycol::Mu(35, 45), 3e-2 * glycol::Mu(35, 45));
}

// Plot hands its request to the Results dialog, which plots the document's fit.
TEST_F(FitWindow, PlotShowsTheResultsDialogWithTheFit) {
  auto window = MakeWindow();
  FillGlycolThroughTheWindow(*window, prompts_);
  window->Action("FitAllCmd")->trigger();
  QTest::mouseClick(window->ResultPanel(fiCp)->PlotBtn, Qt::LeftButton);
  ASSERT_EQ(plots_.size(), 1u);

  TPlotResDlg* shown = nullptr;
  window->RunDialog = [&shown](QDialog& dialog) {
    shown = qobject_cast<TPlotResDlg*>(&dialog);
    if (shown) shown->BuildPlot();
    return false;
  };
  window->ShowResultsDialog(plots_[0]);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->TradeName, "Window glycol 49");
  EXPECT_GT(shown->PagePlotControl().Curves().GetCount(), 0);

  // A lowered count leaves the fit one of rows the grid no longer shows.
  window->DataPages()->setCurrentIndex(fpCp);
  TypeInto(window->PropertyPage(fpCp)->TempCount, "3");
  ASSERT_EQ(window->Document().Grid(fpCp).RowCount(), 4);
  prompts_.errors.clear();
  QTest::mouseClick(window->ResultPanel(fiCp)->PlotBtn, Qt::LeftButton);
  EXPECT_EQ(plots_.size(), 1u);
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(QString::fromStdString(prompts_.errors[0]).contains("\"Specific heat\"")) << prompts_.errors[0];
  QTest::mouseClick(window->PropertyPage(fpCp)->FitBtn, Qt::LeftButton);
  QTest::mouseClick(window->ResultPanel(fiCp)->PlotBtn, Qt::LeftButton);
  EXPECT_EQ(plots_.size(), 2u);
}

TEST_F(FitWindow, TypedCellsReachTheDocumentAndEmptyCellsStayEmpty) {
  auto window = MakeWindow();
  TFitDocument& doc = window->Document();
  TFitPropertyPage& density = *window->PropertyPage(fpRho);
  TypeInto(density.TempCount, "3");
  TvlkItemGrid& grid = *window->Grid(fpRho);
  ASSERT_EQ(grid.RowCount(), 4);

  EXPECT_EQ(ClickCell(grid, 0, 0), nullptr) << "the corner is no cell to edit";
  QWidget* editor = ClickCell(grid, 1, 1);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "1030.5");
  QTest::keyClick(editor, Qt::Key_Return);  // stores, opens the cell below
  QApplication::processEvents();
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(1, 1), 1030.5);
  EXPECT_EQ(grid.GetCells(1, 1), "1030.5");

  // The cell below opened by Return and left untouched stays empty.
  ASSERT_NE(grid.OpenEditor(), nullptr);
  QTest::keyClick(grid.OpenEditor(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(doc.Grid(fpRho).HasValue(1, 2));
  EXPECT_EQ(grid.GetCells(1, 2), "");

  // A typed header cell: the concentration.
  editor = ClickCell(grid, 1, 0);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "25");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(1, 0), 25);

  // A value typed away empties the cell; so does Delete on a chosen cell.
  editor = ClickCell(grid, 1, 1);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(doc.Grid(fpRho).HasValue(1, 1));
  doc.SetCell(fpRho, 1, 3, 999);
  ClickCell(grid, 0, 0);  // leaves the editor Return opened
  grid.Grid().setFocus();
  grid.Grid().SetCurrentCell(1, 3, true, true);
  QTest::keyClick(&grid.Grid(), Qt::Key_Delete);
  EXPECT_FALSE(doc.Grid(fpRho).HasValue(1, 3));
  EXPECT_TRUE(doc.Modified());
}

// A table typed cell by cell with the keys a user types it with: an empty
// cell opened and left with Escape stays empty, keys typed on the closed
// editor go into the cell, Tab and Return move within the grid, and every
// value lands in its own cell.
TEST_F(FitWindow, ATableTypedCellByCellKeepsEveryValueInItsCell) {
  auto window = MakeActiveWindow();
  TFitPropertyPage& density = *window->PropertyPage(fpRho);
  TypeInto(density.ConcCount, "2");
  TypeInto(density.TempCount, "2");
  TvlkItemGrid& grid = *window->Grid(fpRho);
  const TFitGridData& data = window->Document().Grid(fpRho);
  // Keys go where the focus is, as on the desktop.
  const auto type = [](const char* keys) { QTest::keyClicks(static_cast<QWidget*>(nullptr), keys); };
  const auto key = [](Qt::Key k) { QTest::keyClick(static_cast<QWidget*>(nullptr), k); };

  QWidget* editor = ClickCell(grid, 1, 0);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(grid.FloatEditor()->text(), "") << "an empty cell opens without a number";
  key(Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(grid.GetCells(1, 0), "");
  EXPECT_FALSE(data.HasValue(1, 0));

  ASSERT_NE(ClickCell(grid, 1, 0), nullptr);
  type("10");
  key(Qt::Key_Tab);
  type("20");
  key(Qt::Key_Tab);  // wraps to the first temperature
  for (const char* row : {"-10", "1030.5", "1040.25"}) {
    type(row);
    key(Qt::Key_Tab);
  }
  type("0");
  key(Qt::Key_Tab);
  type("1025");
  key(Qt::Key_Escape);
  type("1025.5");  // the editor is closed: the keys open the cell
  key(Qt::Key_Tab);
  type("1035");
  key(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(GridTexts(grid), (QStringList{"T\\X|10|20", "-10|1030.5|1040.25", "0|1025.5|1035"}));
  const double stored[3][3] = {{0, 10, 20}, {-10, 1030.5, 1040.25}, {0, 1025.5, 1035}};
  for (int r = 0; r < 3; ++r)
    for (int c = r > 0 ? 0 : 1; c < 3; ++c) EXPECT_EQ(data.StoredValue(c, r), stored[r][c]) << "cell " << c << "," << r;
  EXPECT_EQ(window->Document().Frame(fpRho).Degrees(), (TPolyDegrees{3, 5, 5})) << "no value went into a degree";
  EXPECT_TRUE(grid.isAncestorOf(QApplication::focusWidget()));
}

// The viscosity unit typed key by key is the one the fit uses: a table in
// mPa s with 0.001 Pa s per cell fits as the same table in Pa s with 1.
// The tool bar takes no focus: an editor left open is ended by the command
// itself, into the document it was opened on, before the question to save.
TEST_F(FitWindow, NewFluidStoresAnOpenEditorFirstAndLeavesNoneOverTheNewGrid) {
  auto window = MakeActiveWindow();
  TFitDocument& doc = window->Document();
  Paste(*window, fpRho, kDensityBlock);
  TvlkItemGrid& grid = *window->Grid(fpRho);
  QWidget* editor = TypeIntoCell(grid, 1, 3, "777");
  ASSERT_NE(editor, nullptr);
  const QPoint box = editor->mapTo(window.get(), editor->rect().center());
  std::optional<double> cellWhenAsked;
  prompts_.onAsk = [&] { cellWhenAsked = doc.Grid(fpRho).StoredValue(1, 3); };

  window->Action("FileNewCmd")->trigger();
  EXPECT_EQ(cellWhenAsked, 777.0);
  EXPECT_EQ(grid.OpenEditor(), nullptr);
  // The user clicks where the box was and presses Return.
  QWidget* under = window->childAt(box);
  ASSERT_NE(under, nullptr);
  QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window.get(), box));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(prompts_.errors.empty()) << prompts_.errors.front();
  EXPECT_EQ(doc.Grid(fpRho).RowCount(), 2);
  EXPECT_FALSE(doc.Grid(fpRho).HasValue(1, 1));
}

TEST_F(FitWindow, OpenFluidShowsTheOpenedDocumentAndNotTheTextTypedBefore) {
  auto window = MakeActiveWindow();
  TFitDocument& doc = window->Document();
  Paste(*window, fpRho, kDensityBlock);
  TypeInto(window->FluidTypeEdit(), "Brine");
  prompts_.saveName = folders_.FluidData + "Block";
  window->SaveFluid();
  const std::string copy = folders_.FluidData + "Block copy.quelvorfld";
  fs::copy_file(doc.FileName(), copy);
  TvlkItemGrid& grid = *window->Grid(fpRho);
  ASSERT_NE(TypeIntoCell(grid, 1, 4, "777"), nullptr);
  std::optional<double> cellWhenAsked;
  prompts_.onAsk = [&] { cellWhenAsked = doc.Grid(fpRho).StoredValue(1, 4); };

  prompts_.openName = copy;
  window->Action("FileOpenCmd")->trigger();
  EXPECT_EQ(cellWhenAsked, 777.0) << "the edit made the document one with changes";
  ASSERT_EQ(doc.FileName(), copy);
  EXPECT_EQ(grid.OpenEditor(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(1, 4), 1014.78);
  EXPECT_EQ(grid.GetCells(1, 4), "1014.78");
  EXPECT_FALSE(doc.Modified());
}

TEST_F(FitWindow, PasteReplacesTheGridAndNoOpenEditorWritesIntoIt) {
  struct Case {
    const char* what;
    const char* pasted;
    std::optional<double> cell;  // (1, 3) after the paste
  };
  const Case cases[] = {
      {"a table of the same shape", "T\\X\t10\t20\t30\n-10\t1\t2\t3\n0\t4\t5\t6\n10\t7\t8\t9\n20\t10\t11\t12\n", 7},
      {"a smaller table", "T\\X\t10\n-10\t1\n", std::nullopt},
  };
  prompts_.confirm = true;  // a smaller table keeps the values outside it aside
  for (const Case& c : cases) {
    auto window = MakeActiveWindow();
    Paste(*window, fpRho, kDensityBlock);
    TvlkItemGrid& grid = *window->Grid(fpRho);
    ASSERT_NE(TypeIntoCell(grid, 1, 3, "777"), nullptr) << c.what;
    Paste(*window, fpRho, c.pasted);
    QApplication::processEvents();
    EXPECT_EQ(grid.OpenEditor(), nullptr) << c.what;
    EXPECT_EQ(window->Document().Grid(fpRho).StoredValue(1, 3), c.cell) << c.what;
    EXPECT_TRUE(prompts_.errors.empty()) << c.what;
  }
}

// "Paste data" of a table smaller than the page asks before the values
// outside it leave the page's view; No leaves the page as it was.
TEST_F(FitWindow, PasteDataOfASmallerTableAsksAndNoKeepsThePage) {
  auto window = MakeActiveWindow();
  Paste(*window, fpRho, kDensityBlock);
  TvlkItemGrid& grid = *window->Grid(fpRho);
  const QStringList filled = GridTexts(grid);
  Paste(*window, fpRho, "T\\X\t10\n-10\t1\n");
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(QString::fromStdString(prompts_.questions[0]).contains("Density: 11 values (")) << prompts_.questions[0];
  EXPECT_EQ(GridTexts(grid), filled);
  EXPECT_EQ(window->PropertyPage(fpRho)->TempCount->Value(), 4);
  EXPECT_TRUE(prompts_.errors.empty() && prompts_.informations.empty());
}

// Ctrl+V on a cell pastes the clipboard's block from that cell on; what it
// cannot take, and an empty clipboard, are named, never passed over.
TEST_F(FitWindow, CtrlVOnACellPastesTheBlockFromThere) {
  auto window = MakeActiveWindow();
  Paste(*window, fpRho, kDensityBlock);
  TvlkItemGrid& grid = *window->Grid(fpRho);
  const TFitGridData& data = window->Document().Grid(fpRho);
  QGuiApplication::clipboard()->setText("1017.86\t1028.4\n1011.2\t1022.9\t1033.3\t1044.4\n");
  QWidget* editor = ClickCell(grid, 1, 3);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "5");
  QTest::keySequence(editor, QKeySequence::Paste);
  QApplication::processEvents();
  EXPECT_EQ(GridTexts(grid), (QStringList{"T\\X|10|20|30|", "-10|1030.5|1040.2|1050.1|", "0|1025.3|1035|1045.2|",
                                          "10|1017.86|1028.4|1040.4|", "20|1011.2|1022.9|1033.3|1044.4"}));
  EXPECT_EQ(data.StoredValue(4, 4), 1044.4);
  EXPECT_EQ(window->PropertyPage(fpRho)->ConcCount->Value(), 4) << "the grid grew to hold the block";
  EXPECT_EQ(grid.CurrentRow(), 3) << "the current cell stays where the block went in";
  EXPECT_TRUE(prompts_.errors.empty() && prompts_.informations.empty());
  EXPECT_TRUE(grid.isAncestorOf(QApplication::focusWidget()));

  QGuiApplication::clipboard()->setText("x\n");
  QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(QString::fromStdString(prompts_.errors[0]).contains("row 4, column 2: \"x\"")) << prompts_.errors[0];
  EXPECT_EQ(data.StoredValue(1, 3), 1017.86) << "a word pasted on a measured value keeps it";
  EXPECT_EQ(grid.GetCells(1, 3), "1017.86");
  QGuiApplication::clipboard()->clear();
  QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
  ASSERT_EQ(prompts_.errors.size(), 2u);
  EXPECT_EQ(prompts_.errors[1], "The clipboard holds no text to paste.");
}

// After a header cell was opened and left with Escape, Delete, a typed
// number, Ctrl+V and the arrows act on that cell, not on the data cell
// opened before it.
TEST_F(FitWindow, KeysGoToTheCellClickedLastAHeaderCellToo) {
  struct Case {
    const char* what;
    TFitPage page;
    const char* table;
    int dataCol, dataRow;      // opened first
    int headerCol, headerRow;  // opened last
    std::function<void(QWidget*)> keys;
    std::vector<std::tuple<int, int, std::optional<double>>> cells;  // afterwards
  };
  const auto paste = [](const char* text) {
    return [text](QWidget* grid) {
      QGuiApplication::clipboard()->setText(text);
      QTest::keySequence(grid, QKeySequence::Paste);
    };
  };
  const char* const freezing = "X\tTf\n10\t-3.4\n20\t-7.9\n30\t-14.5\n";
  const Case cases[] = {
      {"Delete on a temperature", fpRho, kDensityBlock, 2, 2, 0, 3, [](QWidget* g) { QTest::keyClick(g, Qt::Key_Delete); },
       {{0, 3, {}}, {2, 2, 1035}}},
      {"a number typed over a concentration", fpRho, kDensityBlock, 2, 2, 3, 0,
       [](QWidget* g) {
         QTest::keyClick(g, '3');  // opens the editor, which takes the rest
         QTest::keyClicks(QApplication::focusWidget(), "5");
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       },
       {{3, 0, 35}, {2, 2, 1035}}},
      {"Ctrl+V of a block on the freezing page's concentration", fpFreeze, freezing, 1, 1, 0, 2, paste("25\t-11\n"),
       {{0, 2, 25}, {1, 2, -11}, {1, 1, -3.4}, {2, 1, {}}}},
      {"an arrow from a temperature, then Delete", fpRho, kDensityBlock, 2, 2, 0, 3,
       [](QWidget* g) {
         QTest::keyClick(g, Qt::Key_Down);
         QTest::keyClick(g, Qt::Key_Right);
         QTest::keyClick(g, Qt::Key_Delete);
       },
       {{0, 4, 20}, {1, 4, {}}, {0, 3, 10}, {2, 2, 1035}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto window = MakeActiveWindow();
    Paste(*window, c.page, c.table);
    prompts_.informations.clear();
    TvlkItemGrid& grid = *window->Grid(c.page);
    for (const auto& [col, row] : {std::pair(c.dataCol, c.dataRow), std::pair(c.headerCol, c.headerRow)}) {
      QWidget* editor = ClickCell(grid, col, row);
      ASSERT_NE(editor, nullptr) << col << "," << row;
      QTest::keyClick(editor, Qt::Key_Escape);
    }
    ASSERT_EQ(grid.OpenEditor(), nullptr);
    EXPECT_EQ(grid.KeyCell(), (TvlkCellCoord{c.headerCol, c.headerRow}));
    c.keys(&grid.Grid());
    QApplication::processEvents();
    const TFitGridData& data = window->Document().Grid(c.page);
    for (const auto& [col, row, value] : c.cells) EXPECT_EQ(data.StoredValue(col, row), value) << col << "," << row;
    EXPECT_TRUE(prompts_.errors.empty()) << prompts_.errors.front();
  }
}

// Delete empties exactly the cells the grid shows as chosen: after a value,
// a caption and a Shift+click on another value, each opened and left with
// Escape, the value clicked first belongs to the chosen range and is drawn so.
TEST_F(FitWindow, DeleteEmptiesExactlyTheCellsShownAsChosen) {
  auto window = MakeActiveWindow();
  Paste(*window, fpRho, kDensityBlock);
  TvlkItemGrid& grid = *window->Grid(fpRho);
  const auto clickAndLeave = [&grid](int col, int row, Qt::KeyboardModifiers modifiers) {
    const TvlkGridRect r = grid.Grid().CellBounds(col, row);
    QTest::mouseClick(grid.Grid().viewport(), Qt::LeftButton, modifiers,
                      QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    if (QWidget* editor = grid.OpenEditor()) QTest::keyClick(editor, Qt::Key_Escape);
  };
  clickAndLeave(1, 2, {});  // 1025.3
  clickAndLeave(2, 0, {});  // the concentration 20
  clickAndLeave(1, 3, Qt::ShiftModifier);  // 1020.06
  ASSERT_EQ(grid.OpenEditor(), nullptr);
  ASSERT_TRUE(grid.Grid().hasFocus());
  // The data cells drawn as chosen, read off the grid as painted.
  const QImage shown = grid.Grid().viewport()->grab().toImage();
  const QColor chosen = grid.Grid().palette().color(QPalette::Highlight);
  std::set<std::pair<int, int>> drawnChosen;
  const TFitGridData& data = window->Document().Grid(fpRho);
  for (int col = 1; col < data.ColCount(); ++col)
    for (int row = 1; row < data.RowCount(); ++row) {
      const TvlkGridRect r = grid.Grid().CellBounds(col, row);
      if (shown.pixelColor(r.Left + 3, r.Bottom - 3) == chosen) drawnChosen.insert({col, row});
    }
  EXPECT_EQ(drawnChosen, (std::set<std::pair<int, int>>{{1, 2}, {1, 3}}));

  QTest::keyClick(&grid.Grid(), Qt::Key_Delete);
  for (int col = 1; col < data.ColCount(); ++col)
    for (int row = 1; row < data.RowCount(); ++row)
      EXPECT_EQ(data.HasValue(col, row), !drawnChosen.contains({col, row})) << col << "," << row;
}

// The wheel over a grid with a cell being typed scrolls the rows; the next
// digits go on into that cell, never into another.
TEST_F(FitWindow, TheWheelScrollsAndTheNextDigitsStayInTheCellBeingTyped) {
  auto window = MakeActiveWindow();
  std::string table = "T\\X\t10\n";
  for (int r = 0; r < 80; ++r) table += std::to_string(r) + "\t" + std::to_string(1000 + r) + "\n";
  Paste(*window, fpRho, table);
  TvlkItemGrid& grid = *window->Grid(fpRho);
  const TFitGridData& data = window->Document().Grid(fpRho);
  QWidget* editor = TypeIntoCell(grid, 1, 2, "55");
  ASSERT_NE(editor, nullptr);
  QWidget* viewport = grid.Grid().viewport();
  const QPoint at = viewport->rect().center();
  for (int notch = 0; notch < 5; ++notch) {
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
  }
  EXPECT_GT(grid.Grid().FirstVisibleCell().Y, 2);
  QTest::keyClicks(QApplication::focusWidget(), "5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(data.StoredValue(1, 2), 555);
  for (int r = 3; r <= 80; ++r) EXPECT_EQ(data.StoredValue(1, r), 1000 + r - 1) << "row " << r;
  EXPECT_TRUE(prompts_.errors.empty());
}

// A page switch or a changed count ends an open editor into its own cell;
// a cell the grid no longer has takes nothing.
TEST_F(FitWindow, APageSwitchOrAChangedCountEndsTheOpenEditor) {
  struct Case {
    const char* what;
    std::function<void(TFormQuelvorFit&)> change;
    std::optional<double> cell;  // (1, 3) afterwards
  };
  const Case cases[] = {
      {"another page", [](TFormQuelvorFit& w) { w.DataPages()->setCurrentIndex(fpCp); }, 777},
      {"more temperatures", [](TFormQuelvorFit& w) { TypeInto(w.PropertyPage(fpRho)->TempCount, "6"); }, 777},
      {"fewer temperatures", [](TFormQuelvorFit& w) { TypeInto(w.PropertyPage(fpRho)->TempCount, "2"); },
       std::nullopt},
  };
  for (const Case& c : cases) {
    auto window = MakeActiveWindow();
    Paste(*window, fpRho, kDensityBlock);
    TvlkItemGrid& grid = *window->Grid(fpRho);
    ASSERT_NE(TypeIntoCell(grid, 1, 3, "777"), nullptr) << c.what;
    c.change(*window);
    QApplication::processEvents();
    EXPECT_EQ(window->Document().Grid(fpRho).StoredValue(1, 3), c.cell) << c.what;
    window->DataPages()->setCurrentIndex(fpRho);
    EXPECT_EQ(grid.OpenEditor(), nullptr) << c.what;
    EXPECT_TRUE(prompts_.errors.empty()) << c.what;
  }
}

// The top left cols x rows cells as shown.
QStringList ShownBlock(TvlkItemGrid& grid, int cols, int rows) {
  QStringList texts;
  for (int r = 0; r < rows; ++r) {
    QStringList row;
    for (int c = 0; c < cols; ++c) row << ToQString(grid.GetCells(c, r));
    texts << row.join('|');
  }
  return texts;
}

// A count acts once it is entered (Return, leaving the field), never at a
// keystroke on the way: the "1" of "12" cuts no row. A larger count adds
// empty rows or columns beside every value; a refused text changes nothing.
TEST_F(FitWindow, ACountTypedKeyByKeyActsWhenEnteredAndKeepsEveryValue) {
  struct Case {
    const char* typed;
    bool concentrations;
    Qt::Key enter;
    int cols, rows;  // afterwards
    const char* error;
  };
  const Case cases[] = {
      {"12", false, Qt::Key_Return, 4, 13, nullptr},
      {"10", true, Qt::Key_Tab, 11, 5, nullptr},
      {"1.5", false, Qt::Key_Tab, 4, 5, "'1.5' is not a valid numeric input."},
      {"1O", false, Qt::Key_Tab, 4, 5, "'1O' is not a valid numeric input."},
      {"70000", false, Qt::Key_Return, 4, 5, "Value= \n\r70000\n\rValue must be between 1 and 65535"},
      {"-1", false, Qt::Key_Tab, 4, 5, "Value= \n\r-1\n\rValue must be between 1 and 65535"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto window = MakeActiveWindow();
    TypeInto(window->FluidTypeEdit(), "Brine");
    Paste(*window, fpRho, kDensityBlock);  // 3 concentrations, 4 temperatures
    prompts_.saveName = folders_.FluidData + "Counts" + std::to_string(&c - cases);
    window->SaveFluid();
    ASSERT_FALSE(window->Document().Modified());
    TvlkItemGrid& grid = *window->Grid(fpRho);
    const QStringList filled = GridTexts(grid);
    TFitPropertyPage& density = *window->PropertyPage(fpRho);
    TvlkSpinEdit* count = c.concentrations ? density.ConcCount : density.TempCount;
    RecordingMessageBoxes boxes;
    count->SetMessageBoxes(boxes);
    count->setFocus();
    count->selectAll();
    for (const QChar key : QString(c.typed)) {
      QTest::keyClicks(count, QString(key));
      EXPECT_EQ(GridTexts(grid), filled) << "after " << key.toLatin1();
      EXPECT_FALSE(window->Document().Modified()) << "after " << key.toLatin1();
    }
    QTest::keyClick(count, c.enter);
    QApplication::processEvents();
    EXPECT_EQ(grid.ColCount(), c.cols);
    EXPECT_EQ(grid.RowCount(), c.rows);
    EXPECT_EQ(ShownBlock(grid, 4, 5), filled);
    if (c.error) {
      EXPECT_EQ(boxes.errors, QStringList{c.error});
      EXPECT_EQ(count->text(), QString("4")) << "the count of before";
      EXPECT_FALSE(window->Document().Modified());
    } else {
      EXPECT_TRUE(boxes.errors.isEmpty());
      EXPECT_EQ(grid.GetCells(c.cols - 1, c.rows - 1), "") << "added cells are empty";
      EXPECT_TRUE(window->Document().Modified());
    }
  }
}

// The toolbar's commands and shortcuts take no focus: a count or a degree
// typed and neither entered nor left is entered first, as leaving it would,
// so what is saved or fitted is what the field shows. A refused text is
// named, the value of before comes back and the command goes on with it.
TEST_F(FitWindow, ACommandEntersTheCountOrDegreeStillBeingTyped) {
  struct Case {
    const char* command;
    const char* typed;
    int rows;  // of the grid saved or fitted
    const char* error;
  };
  const Case cases[] = {
      {"FileSaveCmd", "12", 13, nullptr},
      {"FitAllCmd", "12", 13, nullptr},
      {"FileExitCmd", "12", 13, nullptr},  // asked to save: yes
      {"FileSaveCmd", "1.5", 5, "'1.5' is not a valid numeric input."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " after " + c.typed);
    auto window = MakeActiveWindow();
    TypeInto(window->FluidTypeEdit(), "Brine");
    Paste(*window, fpRho, kDensityBlock);  // 4 temperatures
    TvlkItemGrid& grid = *window->Grid(fpRho);
    const QStringList filled = GridTexts(grid);
    TvlkSpinEdit* count = window->PropertyPage(fpRho)->TempCount;
    RecordingMessageBoxes boxes;
    count->SetMessageBoxes(boxes);
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, c.typed);
    prompts_.saveName = folders_.FluidData + "Typed" + std::to_string(&c - cases);
    prompts_.answer = TSaveAnswer::Yes;

    window->Action(c.command)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(boxes.errors, c.error ? QStringList{c.error} : QStringList{});
    EXPECT_EQ(count->text(), QString::number(c.rows - 1));
    EXPECT_EQ(window->Document().Grid(fpRho).RowCount(), c.rows);
    EXPECT_EQ(ShownBlock(grid, 4, 5), filled);
    if (std::string(c.command) == "FitAllCmd") continue;
    EXPECT_FALSE(window->Document().Modified()) << "saved";
    prompts_.confirm = true;  // open in a second window all the same
    auto reopened = MakeWindow();
    ASSERT_TRUE(reopened->OpenFile(window->Document().FileName()));
    TvlkItemGrid& saved = *reopened->Grid(fpRho);
    EXPECT_EQ(saved.RowCount(), c.rows);
    EXPECT_EQ(ShownBlock(saved, 4, 5), filled);
  }

  // A degree the same way: Fit All fits the degree shown.
  auto window = MakeActiveWindow();
  Paste(*window, fpRho, kDensityBlock);
  TvlkSpinEdit* degree = window->PropertyPage(fpRho)->Frame->EditIMax;
  degree->setFocus();
  degree->selectAll();
  QTest::keyClicks(degree, "2");
  window->Action("FitAllCmd")->trigger();
  EXPECT_EQ(window->Document().Frame(fpRho).IMaxSpin(), 2);
  EXPECT_TRUE(window->PropertyPage(fpRho)->Frame->Formula->toPlainText().contains("^2"));
}

// A smaller count never throws measured values away: they come back when the
// count grows again, by an arrow or typed. A save writes the grid as shown.
TEST_F(FitWindow, ASmallerCountKeepsTheCutValuesForWhenItGrowsAgain) {
  auto window = MakeActiveWindow();
  TypeInto(window->FluidTypeEdit(), "Brine");
  Paste(*window, fpRho, kDensityBlock);
  TvlkItemGrid& grid = *window->Grid(fpRho);
  const QStringList filled = GridTexts(grid);
  TFitPropertyPage& density = *window->PropertyPage(fpRho);
  density.TempCount->setFocus();
  QTest::keyClick(density.TempCount, Qt::Key_Down);
  EXPECT_EQ(grid.RowCount(), 4);
  QTest::keyClick(density.TempCount, Qt::Key_Up);
  EXPECT_EQ(GridTexts(grid), filled) << "the row comes back with its values";

  TypeInto(density.ConcCount, "1");
  TypeInto(density.TempCount, "2");
  const QStringList shown = GridTexts(grid);
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 3);
  prompts_.saveName = folders_.FluidData + "Cut";
  window->SaveFluid();
  ASSERT_EQ(prompts_.questions.size(), 1u) << "the save asks before leaving values out";
  EXPECT_TRUE(QString::fromStdString(prompts_.questions[0]).contains("Density: ")) << prompts_.questions[0];
  EXPECT_FALSE(window->Document().Named()) << "No saves nothing";
  prompts_.confirm = true;  // leave them out, and open in a second window all the same
  window->SaveFluid();
  auto reopened = MakeWindow();
  ASSERT_TRUE(reopened->OpenFile(window->Document().FileName()));
  EXPECT_EQ(GridTexts(*reopened->Grid(fpRho)), shown);

  TypeInto(density.ConcCount, "3");
  TypeInto(density.TempCount, "4");
  EXPECT_EQ(GridTexts(grid), filled);
  EXPECT_TRUE(window->Document().Modified());
}

// A degree acts once entered as a whole number: the keystrokes of "1.5" and
// its refusal leave the field, the formula and the fit's degree as before.
TEST_F(FitWindow, ARefusedDegreeLeavesTheDegreeOfBefore) {
  auto window = MakeActiveWindow();
  const TFitDocument& doc = window->Document();
  TPolyFrame& density = *window->PropertyPage(fpRho)->Frame;
  TFitDegreeGroup& tfOfX = *window->FreezingPage()->Groups[0];
  struct Field {
    TFitPage page;
    TvlkSpinEdit* spin;
    QPlainTextEdit* formula;
    std::function<int()> degree;
  };
  const Field fields[] = {
      {fpRho, density.EditIMax, density.Formula, [&] { return doc.Frame(fpRho).IMaxSpin(); }},
      {fpFreeze, tfOfX.Degree, tfOfX.Formula, [&] { return doc.GroupDegree(TOneIndepGroup::TfOfX); }},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.page);
    window->DataPages()->setCurrentIndex(f.page);
    RecordingMessageBoxes boxes;
    f.spin->SetMessageBoxes(boxes);
    const QString text = f.spin->text();
    const QString formula = f.formula->toPlainText();
    const int degree = f.degree();
    const QString range =
        QString("Value must be between %1 and %2").arg(f.spin->MinValue()).arg(f.spin->MaxValue());
    f.spin->setFocus();
    struct Refused {
      const char* typed;
      QString message;
    };
    for (const auto& [typed, message] :
         {Refused{"1.5", "'1.5' is not a valid numeric input."}, Refused{"1O", "'1O' is not a valid numeric input."},
          Refused{"99999", "Value= \n\r99999\n\r" + range}, Refused{"-1", "Value= \n\r-1\n\r" + range}}) {
      SCOPED_TRACE(typed);
      f.spin->selectAll();
      for (const QChar key : QString(typed)) {
        QTest::keyClicks(f.spin, QString(key));
        EXPECT_EQ(f.formula->toPlainText(), formula) << "after " << key.toLatin1();
      }
      QTest::keyClick(f.spin, Qt::Key_Tab);
      ASSERT_EQ(boxes.errors.size(), 1);
      EXPECT_EQ(boxes.errors.takeLast(), message);
      EXPECT_EQ(f.spin->text(), text);
      EXPECT_EQ(f.formula->toPlainText(), formula);
      EXPECT_EQ(f.degree(), degree);
    }

    QTest::keyClicks(f.spin, "4");  // over the selected degree of before
    QTest::keyClick(f.spin, Qt::Key_Return);
    EXPECT_EQ(f.degree(), 4);
    EXPECT_TRUE(f.formula->toPlainText().contains("^4")) << f.formula->toPlainText().toStdString();
  }
}

// A cell typed key by key keeps every character: a text that is no number
// (a letter O for a zero, a hexadecimal, one a double cannot hold) is named
// as typed and the cell keeps its value.
TEST_F(FitWindow, ACellTextThatIsNoNumberIsNamedAndStoresNothing) {
  auto window = MakeActiveWindow();
  Paste(*window, fpRho, kDensityBlock);
  TvlkItemGrid& grid = *window->Grid(fpRho);
  RecordingMessageBoxes boxes;
  grid.SetMessageBoxes(boxes);
  grid.FloatEditor()->SetMessageBoxes(boxes);
  for (const char* typed : {"1O20.08", "0x10", "1e400", "1e-400"}) {
    SCOPED_TRACE(typed);
    QWidget* editor = ClickCell(grid, 1, 3);
    ASSERT_EQ(editor, grid.FloatEditor());
    grid.FloatEditor()->selectAll();
    QTest::keyClicks(editor, typed);
    EXPECT_EQ(grid.FloatEditor()->text(), QString(typed));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_EQ(boxes.errors.takeLast(), QString("'%1' is not a valid numeric input.").arg(typed));
    EXPECT_EQ(window->Document().Grid(fpRho).StoredValue(1, 3), 1020.06);
    QTest::keyClick(editor, Qt::Key_Escape);
  }
  EXPECT_TRUE(boxes.errors.isEmpty());
}

// Text that is no number, left open in a cell when the user saves, is named:
// the cell keeps its number and the user knows why.
TEST_F(FitWindow, ANonNumberLeftInACellIsNamedWhenASaveEndsTheEditor) {
  auto window = MakeActiveWindow();
  Paste(*window, fpRho, kDensityBlock);
  TvlkItemGrid& grid = *window->Grid(fpRho);
  RecordingMessageBoxes boxes;
  grid.SetMessageBoxes(boxes);
  const std::optional<double> before = window->Document().Grid(fpRho).StoredValue(1, 3);
  ASSERT_NE(TypeIntoCell(grid, 1, 3, "-"), nullptr);
  prompts_.saveName = folders_.FluidData + "Dash";
  window->SaveFluid();
  EXPECT_EQ(window->Document().Grid(fpRho).StoredValue(1, 3), before);
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_TRUE(boxes.errors.front().endsWith("' is not a valid numeric input.")) << boxes.errors.front().toStdString();
}

TEST_F(FitWindow, TheTypedViscosityUnitScalesTheFit) {
  struct Case {
    const char* unit;
    double cellsPerMilliPascalSecond;
  };
  std::vector<std::vector<double>> params;
  for (const Case& c : {Case{"0.001", 1}, Case{"1", 1e-3}}) {
    SCOPED_TRACE(c.unit);
    auto window = MakeWindow();
    Paste(*window, fpMu, glycol::Table(glycol::Mu, c.cellsPerMilliPascalSecond));
    TFitPropertyPage& page = *window->PropertyPage(fpMu);
    TypeInto(page.Frame->EditIMax, "3");
    TypeInto(page.Frame->EditJMax, "2");
    TypeInto(page.Frame->EditIJMax, "4");
    TypeInto(page.ViscosityUnit, c.unit);
    EXPECT_EQ(window->Document().ViscosityUnit(), std::stod(c.unit));
    QTest::mouseClick(page.FitBtn, Qt::LeftButton);
    const TVlkPolyFit& fit = window->Document().Fit(fiMu);
    ASSERT_TRUE(fit.Succeeded()) << (prompts_.errors.empty() ? "" : prompts_.errors.back());
    params.emplace_back();
    for (int k = 1; k <= fit.GetNumParams(); ++k) params.back().push_back(fit.GetParam(k));
  }
  ASSERT_EQ(params.size(), 2u);
  ASSERT_EQ(params[0].size(), params[1].size());
  for (std::size_t k = 0; k < params[0].size(); ++k)
    EXPECT_NEAR(params[0][k], params[1][k], 1e-9 * std::max(1.0, std::fabs(params[1][k]))) << k;
}

// On a comma desktop a typed or pasted point is the decimal separator in the
// edits and the cells; the degree and count fields, whole numbers, report it.
TEST_F(FitWindow, CommaDesktopTakesPointsInEditsAndCellsAndRefusesThemInDegrees) {
  struct Comma {
    Comma() { SetDecimalSeparator(','); }
    ~Comma() { SetDecimalSeparator('.'); }
  } comma;
  auto window = MakeWindow();
  TFitDocument& doc = window->Document();
  TFitPropertyPage& mu = *window->PropertyPage(fpMu);
  window->DataPages()->setCurrentIndex(fpMu);
  TypeInto(mu.ViscosityUnit, "0.001");
  EXPECT_EQ(mu.ViscosityUnit->text(), QString("0.001")) << "as typed";
  EXPECT_EQ(doc.ViscosityUnit(), 0.001) << "mPa s cells, not a thousand times as many";

  TypeInto(mu.TempCount, "2");
  TvlkItemGrid& grid = *window->Grid(fpMu);
  for (const auto& [col, row, pasted, expected] :
       {std::tuple{1, 1, false, 2.5}, std::tuple{1, 2, true, -12.5}}) {
    QWidget* editor = ClickCell(grid, col, row);
    ASSERT_NE(editor, nullptr);
    if (pasted) {
      QGuiApplication::clipboard()->setText("-12.5");
      QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(editor, "2.5");
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(doc.Grid(fpMu).StoredValue(col, row), expected);
    EXPECT_EQ(grid.GetCells(col, row), pasted ? "-12,5" : "2,5");
  }
  ClickCell(grid, 0, 0);  // leaves the editor Return opened

  RecordingMessageBoxes boxes;
  TPolyFrame& frame = *mu.Frame;
  for (TvlkSpinEdit* spin : {frame.EditIMax, frame.EditJMax, frame.EditIJMax, mu.ConcCount}) {
    for (const auto& [text, pasted] : {std::pair{"1.5", false}, std::pair{"2.5", true}}) {
      SCOPED_TRACE(text);
      spin->SetMessageBoxes(boxes);
      spin->setFocus();
      spin->selectAll();
      if (pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
      } else {
        QTest::keyClicks(spin, text);
      }
      EXPECT_EQ(spin->text(), QString(text)) << "not cut to its digits";
      QTest::keyClick(spin, Qt::Key_Tab);
      ASSERT_FALSE(boxes.errors.isEmpty());
      EXPECT_EQ(boxes.errors.takeLast(), QString("'%1' is not a valid numeric input.").arg(text));
      EXPECT_TRUE(spin->hasFocus());
      spin->selectAll();
      QTest::keyClicks(spin, "2");
    }
  }
}

TEST_F(FitWindow, PureFluidModeShowsItsCellsAndHidesTheSolutionParts) {
  auto window = MakeWindow();
  TFitDocument& doc = window->Document();
  Paste(*window, fpRho, "T\\X\t30\n-10\t1040\n0\t1035\n");
  QTest::mouseClick(window->PureFluidButton(), Qt::LeftButton);
  ASSERT_TRUE(doc.Header().PureFluid);
  EXPECT_FALSE(window->DataPages()->isTabVisible(fpConversion));
  for (int k = fiTf; k <= fiVol; ++k) EXPECT_FALSE(window->ReportPages()->isTabVisible(k)) << k;
  EXPECT_TRUE(window->ResultPanel(fiRho)->From->isVisibleTo(window.get()));
  EXPECT_FALSE(window->PropertyPage(fpRho)->ConcCount->isEnabled());
  EXPECT_FALSE(window->ConcUnitBox()->isEnabled());
  EXPECT_FALSE(window->FreezingPage()->FitBtn->isVisibleTo(window.get()));

  TvlkItemGrid& density = *window->Grid(fpRho);
  EXPECT_EQ(density.GetCells(1, 0), "Rho");
  window->DataPages()->setCurrentIndex(fpRho);
  EXPECT_EQ(ClickCell(density, 1, 0), nullptr) << "the property's name is no cell to edit";
  TvlkItemGrid& freezing = *window->Grid(fpFreeze);
  ASSERT_EQ(freezing.RowCount(), 1);
  EXPECT_EQ(freezing.GetCells(0, 0), "Tf = ");
  window->DataPages()->setCurrentIndex(fpFreeze);
  QWidget* editor = ClickCell(freezing, 1, 0);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "-12.5");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(doc.Grid(fpFreeze).StoredValue(1, 0), -12.5);

  QTest::mouseClick(window->SolutionButton(), Qt::LeftButton);
  EXPECT_FALSE(doc.Header().PureFluid);
  EXPECT_EQ(density.GetCells(1, 0), "30") << "the concentration comes back";
  EXPECT_TRUE(window->DataPages()->isTabVisible(fpConversion));
  EXPECT_FALSE(window->ResultPanel(fiRho)->From->isVisibleTo(window.get()));
}

TEST_F(FitWindow, CountsResizeGridsAndATooLargeGridIsRefused) {
  auto window = MakeWindow();
  TFitPropertyPage& cp = *window->PropertyPage(fpCp);
  TypeInto(cp.ConcCount, "4");
  TypeInto(cp.TempCount, "100");
  EXPECT_EQ(window->Grid(fpCp)->ColCount(), 5);
  EXPECT_EQ(window->Grid(fpCp)->RowCount(), 101);
  EXPECT_EQ(window->Document().Grid(fpCp).ColCount(), 5);
  TypeInto(cp.ConcCount, "60000");  // 60001 x 101 cells
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_EQ(cp.ConcCount->Value(), 4);
  EXPECT_EQ(window->Grid(fpCp)->ColCount(), 5);

  window->ConcUnitBox()->setCurrentIndex(cuVolume);
  emit window->ConcUnitBox()->activated(cuVolume);
  EXPECT_EQ(window->Grid(fpConversion)->GetCells(0, 0), "Vol%");
  EXPECT_EQ(window->DataPages()->tabText(fpConversion), "Vol to Mass");
}

TEST_F(FitWindow, PastesSayWhatTheyTookAndRefuseWhatIsTooLarge) {
  auto window = MakeWindow();
  TvlkItemGrid& freezing = *window->Grid(fpFreeze);
  Paste(*window, fpFreeze, "10\t-3.0\n20\t-7.9\n30\t-13.8\n40\t-21.3\n50\t-31\n");
  EXPECT_EQ(window->FreezingPage()->Count->Value(), 5);
  EXPECT_EQ(GridTexts(freezing).mid(0, 2), (QStringList{"X|Tf", "10|-3"})) << "the first line is data";
  EXPECT_TRUE(prompts_.informations.empty() && prompts_.errors.empty());

  prompts_.confirm = true;  // the last three lines are kept aside
  Paste(*window, fpFreeze, "Conc\tFreezing point\n10\t-3.0\n20\t-7.9\n");
  EXPECT_EQ(prompts_.questions.size(), 1u);
  EXPECT_EQ(window->FreezingPage()->Count->Value(), 2);
  ASSERT_EQ(prompts_.informations.size(), 1u);
  EXPECT_EQ(prompts_.informations[0], "Line 1 was taken as the captions, not as data: \"Conc  Freezing point\"");

  // 60 columns by 2000 lines: refused before the grid changes.
  const QStringList before = GridTexts(freezing);
  QString wide = "1";
  for (int c = 1; c < 60; ++c) wide += "\t2";
  QString table;
  for (int r = 0; r < 2000; ++r) table += wide + "\n";
  Paste(*window, fpFreeze, ToUtf8(table));
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_NE(prompts_.errors[0].find("A page takes at most 10000 lines and 20000 cells"), std::string::npos)
      << prompts_.errors[0];
  EXPECT_EQ(GridTexts(freezing), before);
  EXPECT_EQ(window->FreezingPage()->Count->Value(), 2);
}

// The reason and the advice are read in full where they stand: no part of a
// line lies beyond the memo's right edge, also in the narrow panels of the
// freezing-point page.
TEST_F(FitWindow, TheSummaryBesideTheGridSaysWhyAFitCannotBeMade) {
  const char* const density =
      "T\\X\t10\t20\t30\n-10\t1030\t1040\t1050\n0\t1025\t1035\t1045\n10\t1020\t1030\t1040\n20\t1014\t1025\t1035\n"
      "30\t1008\t1019\t1029\n35\t1005\t1016\t1026\n";
  struct Case {
    const char* what;
    TFitPage page;
    const char* pasted;
    const char* temperatureDegree;  // of the density page; nullptr keeps the default
    TFitIndex fit;
    const char* summary;
  };
  const Case cases[] = {
      {"more parameters than points", fpRho, density, nullptr, fiRho,
       " Failure\n 18 data points for 18 parameters.\n Lower the degrees or add data points."},
      {"too few concentrations for the degree", fpRho, density, "1", fiRho,
       " Failure\n Only 3 distinct values of X for degree 5 in X (at least 6 needed).\n"
       " Lower the degrees or add data points."},
      {"a freezing curve of three points", fpFreeze, "10\t-3\n20\t-7.2\n30\t-12.8\n", nullptr, fiX,
       " Failure\n 3 data points for 4 parameters.\n Lower the degree or add data points."},
  };
  for (const Case& c : cases) {
    auto window = MakeWindow();
    Paste(*window, c.page, c.pasted);
    if (c.temperatureDegree) TypeInto(window->PropertyPage(fpRho)->Frame->EditIMax, c.temperatureDegree);
    QTest::mouseClick(c.page == fpFreeze ? window->FreezingPage()->FitBtn : window->PropertyPage(c.page)->FitBtn,
                      Qt::LeftButton);
    QApplication::processEvents();
    QPlainTextEdit& memo = *window->ResultPanel(c.fit)->Memo;
    EXPECT_EQ(memo.toPlainText(), c.summary) << c.what;
    EXPECT_EQ(memo.horizontalScrollBar()->maximum(), 0) << c.what << ": a line runs past the memo's edge";
  }
}

TEST_F(FitWindow, FitAndPlotMessagesAndTheirKinds) {
  auto window = MakeWindow();
  QTest::mouseClick(window->PropertyPage(fpRho)->FitBtn, Qt::LeftButton);
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_EQ(prompts_.errors[0], "Not enough data in Rho-grid");
  QTest::mouseClick(window->ConversionPage()->FitBtn, Qt::LeftButton);
  ASSERT_EQ(prompts_.informations.size(), 1u);
  EXPECT_EQ(prompts_.informations[0], ConversionNotPossibleMessage());
  QTest::mouseClick(window->ResultPanel(fiVol)->PlotBtn, Qt::LeftButton);
  EXPECT_EQ(prompts_.errors.back(), "Fit data before trying to plot");
  EXPECT_TRUE(plots_.empty());
  EXPECT_TRUE(window->Document().Modified()) << "every fit attempt marks the document";
}

// Fit of the freezing-point and conversion pages names the values it leaves
// out beside an empty concentration, as the property pages do.
TEST_F(FitWindow, TheCurvePagesFitNamesWhatItLeavesOut) {
  auto window = MakeWindow();
  Paste(*window, fpFreeze, "X\tTf\n10\t-3.4\n\t-7.9\n30\t-14.5\n40\t-23.8\n50\t-35.9\n");
  Paste(*window, fpConversion, "Mass%\tVol%\n10\t9.4\n20\t18.9\n\t28.6\n40\t38.4\n50\t48.3\n");
  prompts_.informations.clear();
  QTest::mouseClick(window->FreezingPage()->FitBtn, Qt::LeftButton);
  QTest::mouseClick(window->ConversionPage()->FitBtn, Qt::LeftButton);
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_EQ(prompts_.informations,
            (std::vector<std::string>{
                "Freezing point: the freezing point of row 3 has no concentration and is left out of the fits",
                "Mass to Vol: the value of row 4 has no concentration in Mass% and is left out of the fits"}));
  EXPECT_EQ(window->Document().Fit(fiTf).GetNumPoints(), 4);
}

// A fit refused for too little data leaves nothing of the fit before: no
// statistics, no coefficients, no plot of other data.
TEST_F(FitWindow, AFitRefusedForTooLittleDataLeavesNoResultOfBefore) {
  auto window = MakeWindow();
  FillGlycolThroughTheWindow(*window, prompts_);
  window->Action("FitAllCmd")->trigger();
  struct Case {
    TFitPage page;
    TvlkSpinEdit* count;
    QPushButton* fit;
    std::vector<TFitIndex> fits;
    std::string reason;
  };
  const Case cases[] = {
      {fpCond, window->PropertyPage(fpCond)->TempCount, window->PropertyPage(fpCond)->FitBtn, {fiCond},
       "Not enough data in Cond-grid"},
      {fpFreeze, window->FreezingPage()->Count, window->FreezingPage()->FitBtn, {fiTf, fiX},
       "Not enough data in TFreeze-grid"},
      {fpConversion, window->ConversionPage()->Count, window->ConversionPage()->FitBtn, {fiMass, fiVol},
       "Not enough data in Mass to Vol-grid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    for (const TFitIndex k : c.fits)
      ASSERT_TRUE(window->ResultPanel(k)->Memo->toPlainText().startsWith(" Successful fit"));
    window->DataPages()->setCurrentIndex(c.page);
    TypeInto(c.count, "1");
    QTest::mouseClick(c.fit, Qt::LeftButton);
    for (const TFitIndex k : c.fits) {
      EXPECT_EQ(window->ResultPanel(k)->Memo->toPlainText(), ToQString(" Failure\n " + c.reason + "."));
      EXPECT_EQ(window->ReportPage(k)->Memo->toPlainText(), ToQString("  Failure\n  " + c.reason + "."));
      plots_.clear();
      prompts_.errors.clear();
      QTest::mouseClick(window->ResultPanel(k)->PlotBtn, Qt::LeftButton);
      EXPECT_TRUE(plots_.empty()) << "no plot of the data before";
      EXPECT_EQ(prompts_.errors, std::vector<std::string>{"Fit data before trying to plot"});
    }
  }
}

// After a count, a degree or a cell changes, the summary and the report of
// the fit made before say first that they are out of date, until the page
// is fitted again; the other pages' fits are not marked.
TEST_F(FitWindow, TheSummaryAndReportOfAFitSayWhenTheyAreOutOfDate) {
  auto window = MakeWindow();
  FillGlycolThroughTheWindow(*window, prompts_);
  window->Action("FitAllCmd")->trigger();
  struct Case {
    const char* what;
    TFitPage page;
    std::function<void()> change;
    std::vector<TFitIndex> fits;
    QPushButton* fit;
  };
  const Case cases[] = {
      {"a count", fpCp, [&] { TypeInto(window->PropertyPage(fpCp)->TempCount, "8"); }, {fiCp},
       window->PropertyPage(fpCp)->FitBtn},
      {"a degree of the frame", fpRho, [&] { TypeInto(window->PropertyPage(fpRho)->Frame->EditIMax, "2"); }, {fiRho},
       window->PropertyPage(fpRho)->FitBtn},
      {"a degree of a curve", fpFreeze, [&] { TypeInto(window->FreezingPage()->Groups[1]->Degree, "2"); },
       {fiTf, fiX}, window->FreezingPage()->FitBtn},
      {"a cell", fpCond,
       [&] {
         QWidget* editor = TypeIntoCell(*window->Grid(fpCond), 1, 2, "0.5");
         ASSERT_NE(editor, nullptr);
         QTest::keyClick(editor, Qt::Key_Return);
       },
       {fiCond}, window->PropertyPage(fpCond)->FitBtn},
  };
  const auto noted = [&](TFitIndex k) {
    return window->ResultPanel(k)->Memo->toPlainText().startsWith(" Out of date: ") &&
           window->ReportPage(k)->Memo->toPlainText().startsWith("  Out of date: ");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window->DataPages()->setCurrentIndex(c.page);
    c.change();
    QApplication::processEvents();
    for (int k = 0; k < NumFitFluidFits; ++k) {
      const auto fit = static_cast<TFitIndex>(k);
      EXPECT_EQ(noted(fit), std::count(c.fits.begin(), c.fits.end(), fit) == 1) << k;
    }
    EXPECT_TRUE(window->ResultPanel(c.fits[0])->Memo->toPlainText().contains("Successful fit")) << "the fit stays shown";
    QTest::mouseClick(c.fit, Qt::LeftButton);
    for (const TFitIndex k : c.fits) EXPECT_FALSE(noted(k)) << k;
  }
}

// A switch of the concentration unit renames the conversion page: its
// fits' notes name it by the caption its tab now shows.
TEST_F(FitWindow, AnOutOfDateNoteNamesThePageByItsCaptionAfterAUnitSwitch) {
  auto window = MakeWindow();
  FillGlycolThroughTheWindow(*window, prompts_);
  window->Action("FitAllCmd")->trigger();
  for (const int unit : {cuVolume, cuMass}) {
    SCOPED_TRACE(unit);
    window->ConcUnitBox()->setCurrentIndex(unit);
    emit window->ConcUnitBox()->activated(unit);
    QApplication::processEvents();
    const QString caption = window->DataPages()->tabText(fpConversion);
    EXPECT_EQ(caption, unit == cuVolume ? "Vol to Mass" : "Mass to Vol");
    int noted = 0;
    for (const TFitIndex k : {fiMass, fiVol}) {
      const QString summary = window->ResultPanel(k)->Memo->toPlainText();
      if (!summary.startsWith(" Out of date: ")) continue;  // a fit of no result has no note
      ++noted;
      EXPECT_TRUE(summary.contains("\"" + caption + "\"")) << summary.toStdString();
      EXPECT_TRUE(window->ReportPage(k)->Memo->toPlainText().contains("\"" + caption + "\""));
    }
    EXPECT_GT(noted, 0);
  }
}

// Degrees no fit can take give the fit's reason in place of a formula at
// once, where the formula of half a million terms held the window for
// seconds (of 65535 each, for good).
TEST_F(FitWindow, DegreesNoFitCanTakeShowTheReasonAtOnce) {
  auto window = MakeWindow();
  const QString reason = "The polynomial has more than 1000 terms: lower the degrees";
  TPolyFrame& frame = *window->PropertyPage(fpRho)->Frame;
  QElapsedTimer typing;
  typing.start();
  for (TvlkSpinEdit* degree : {frame.EditIMax, frame.EditJMax, frame.EditIJMax}) TypeInto(degree, "1000");
  TFitDegreeGroup& tfOfX = *window->FreezingPage()->Groups[0];
  TypeInto(tfOfX.Degree, "65535");
  EXPECT_LT(typing.elapsed(), 1000);
  EXPECT_EQ(frame.Formula->toPlainText(), "T1 = T-T_m\nX1 = X-X_m\n" + reason);
  EXPECT_EQ(tfOfX.Formula->toPlainText(), "X1 = X-X_m\n" + reason);
}

TEST_F(FitWindow, ClosingAsksAndCancelKeepsTheWindow) {
  auto window = MakeWindow();
  TypeInto(window->ReferenceEdit(), "changed");
  prompts_.answer = TSaveAnswer::Cancel;
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  prompts_.answer = TSaveAnswer::No;
  EXPECT_TRUE(window->close());
}

// Exit lets go of the document's folder and file, as New does, and of the
// folder of the fluid files.
TEST_F(FitWindow, ExitLetsGoOfTheFolderAndFileTheDocumentHeld) {
  auto window = MakeWindow();
  TypeInto(window->FluidTypeEdit(), "Brine");
  TypeInto(window->TradeNameEdit(), "Held");
  const std::string drive = folders_.FluidData + "drive";
  fs::create_directories(drive);
  prompts_.saveName = drive + "/held.quelvorfld";
  window->SaveFluid();
  ASSERT_TRUE(fs::exists(prompts_.saveName));
  EXPECT_FALSE(testing::DescriptorsInto(drive).empty()) << "held while open";
  const std::string fluids = StripTrailingBackslash(folders_.FitFluids);
  const auto heldInFluids = [&] {
    std::vector<std::string> held;
    for (const std::string& path : testing::DescriptorsInto(fluids))
      if (!path.starts_with(StripTrailingBackslash(folders_.FluidData))) held.push_back(path);
    return held;
  };
  EXPECT_FALSE(heldInFluids().empty()) << "the folder of the fluid files held while open";
  window->Action("FileExitCmd")->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(testing::DescriptorsInto(drive), std::vector<std::string>{});
  EXPECT_EQ(heldInFluids(), std::vector<std::string>{});
}

TEST_F(FitWindow, ADamagedDocumentIsReportedAndTheOpenOneStays) {
  auto window = MakeWindow();
  TypeInto(window->FluidTypeEdit(), "Brine");
  TypeInto(window->TradeNameEdit(), "Kept");
  prompts_.saveName = folders_.FluidData + "whole.quelvorfld";
  window->SaveFluid();
  std::string bytes = ReadFileBytes(prompts_.saveName);
  const std::string cut = folders_.FluidData + "cut.quelvorfld";
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  EXPECT_FALSE(window->OpenFile(cut));
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_NE(prompts_.errors[0].find("cut.quelvorfld"), std::string::npos) << prompts_.errors[0];
  EXPECT_EQ(window->TradeNameEdit()->text(), "Kept");
  EXPECT_EQ(window->Document().FileName(), prompts_.saveName);
}

TEST_F(FitWindow, ReportsPrintSaveAndCopy) {
  auto window = MakeWindow();
  Paste(*window, fpCond, glycol::Table(glycol::Cond, 1));
  for (QLineEdit* edit : {static_cast<QLineEdit*>(window->PropertyPage(fpCond)->Frame->EditJMax),
                          static_cast<QLineEdit*>(window->PropertyPage(fpCond)->Frame->EditIJMax)})
    TypeInto(edit, "2");
  QTest::mouseClick(window->PropertyPage(fpCond)->FitBtn, Qt::LeftButton);
  ASSERT_TRUE(window->Document().Fit(fiCond).Succeeded());
  TFitReportPage& page = *window->ReportPage(fiCond);
  const QString report = page.Memo->toPlainText();

  QTest::mouseClick(page.CopyBtn, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), report);

  desktop_.savePath = ToQString((root_ / "cond report.txt").string());
  QTest::mouseClick(page.SaveBtn, Qt::LeftButton);
  EXPECT_EQ(desktop_.proposedName, "Cond.txt");
  EXPECT_EQ(ToQString(ReadFileBytes(ToUtf8(*desktop_.savePath))), report + "\n");

  QTest::mouseClick(page.PrintBtn, Qt::LeftButton);
  EXPECT_EQ(desktop_.printed.Jobs(), 1);
  const auto texts = desktop_.printed.Texts(1);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const TRecordedPageOp& op) {
    return op.text.startsWith("Conductivity [W/m-K]") && op.text.contains("Printed: ");
  }));
  EXPECT_NE(desktop_.printed.FindText("Page 1"), nullptr);
  EXPECT_NE(desktop_.printed.FindText(report.split('\n').value(3)), nullptr);
}

// Each report (Rho.txt to Vol2Mass.txt) is saved into the folder its name
// led to when it was chosen: that folder renamed meanwhile and another put
// at its name, with a link to the user's private file at the report's name,
// the report goes where the folder went, the user is told so, and the link
// and the user's file stay as they were.
TEST_F(FitWindow, EveryReportIsSavedIntoTheFolderItsNameLedToWhenChosen) {
  auto window = MakeWindow();
  const std::string secret = (root_ / "secret.txt").string();
  std::ofstream(secret) << "the user's notes";
  for (int k = 0; k < NumFitFluidFits; ++k) {
    const std::string name = FitReports[k].FileName;
    SCOPED_TRACE(name);
    const std::string folder = (root_ / ("reports" + std::to_string(k))).string(), away = folder + "-away";
    fs::create_directory(folder);
    desktop_.savePath = ToQString(folder + "/" + name);
    desktop_.afterChoosing = [&] {
      fs::rename(folder, away);
      fs::create_directory(folder);
      fs::create_symlink(secret, folder + "/" + name);
    };
    prompts_.errors.clear();
    QTest::mouseClick(window->ReportPage(static_cast<TFitIndex>(k))->SaveBtn, Qt::LeftButton);
    ASSERT_EQ(prompts_.errors.size(), 1u);
    EXPECT_NE(prompts_.errors[0].find("\"" + away + "/" + name + "\", not to \"" + folder + "/" + name + "\""),
              std::string::npos)
        << prompts_.errors[0];
    EXPECT_TRUE(fs::is_regular_file(away + "/" + name));
    EXPECT_TRUE(fs::is_symlink(folder + "/" + name));
    EXPECT_EQ(ReadFileBytes(secret), "the user's notes");
  }
  desktop_.afterChoosing = nullptr;
}

// A report printed to a file: a PDF at a plain name; another user's link at
// the name is refused, naming where it leads, and the user's file is kept.
TEST_F(FitWindow, AReportPrintedToAFileIsPlacedByTheWriter) {
  struct FileDesktop : TFitDesktop {
    std::string file;
    bool ChoosePrinter(QPrinter& printer, QWidget*, TDocumentPlace&) override {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(file));
      return true;
    }
  } desktop;
  TFormQuelvorFit window(folders_, "window test phrase", &prompts_, &desktop);
  window.show();
  TFitReportPage& page = *window.ReportPage(fiCond);
  page.Memo->setPlainText("Conductivity report");
  const testing::AnotherUsersLink planted("Cond.pdf", true);

  desktop.file = (root_ / "Cond.pdf").string();
  QTest::mouseClick(page.PrintBtn, Qt::LeftButton);
  EXPECT_TRUE(prompts_.errors.empty()) << prompts_.errors.front();
  const std::string pdf = ReadFileBytes(desktop.file);
  EXPECT_TRUE(pdf.starts_with("%PDF-") && pdf.find("%%EOF") != std::string::npos) << pdf.substr(0, 20);

  if (!planted.planted) GTEST_SKIP() << "another user's link needs root";
  desktop.file = planted.link;
  QTest::mouseClick(page.PrintBtn, Qt::LeftButton);
  EXPECT_EQ(testing::ReadAll(planted.notes), "the user's notes");
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_NE(prompts_.errors[0].find(planted.link), std::string::npos) << prompts_.errors[0];
  EXPECT_NE(prompts_.errors[0].find(planted.notes), std::string::npos) << prompts_.errors[0];
}

TEST_F(FitWindow, FluidTypePickerListsFitFluidsOnceAndFillsTheHeader) {
  std::ofstream(folders_.FitFluids + "a.quelvorfit") << "[General]\nFluidName=Glycerol - water\nCASNr=56-81-5\n"
                                                        "Formula=C3H8O3\n";
  auto window = MakeWindow();
  int shown = 0;
  window->RunDialog = [&](QDialog& dialog) {
    ++shown;
    auto& names = dynamic_cast<TFluidNamesDlg&>(dialog);
    names.ListView()->selectRow(0);
    return true;
  };
  QTest::mouseClick(window->FluidTypeButton(), Qt::LeftButton);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(window->FluidTypeEdit()->text(), "Glycerol - water");
  EXPECT_EQ(window->CASNrEdit()->text(), "56-81-5");
  EXPECT_EQ(window->FormulaEdit()->text(), "C3H8O3");
  EXPECT_EQ(window->Document().Header().Formula, "C3H8O3");
  std::ofstream(folders_.FitFluids + "b.quelvorfit") << "[General]\nFluidName=Later\n";
  QTest::mouseClick(window->FluidTypeButton(), Qt::LeftButton);
  EXPECT_EQ(window->FluidNamesDialog().Types().Rows().size(), 1u) << "read once per run";
}

// The fluid files' folder is held from the start: the picker reads the
// fluid files in it, not those of a folder put at its path since (a
// member's, his own folder swapped in for the user's).
TEST_F(FitWindow, TheFluidTypePickerReadsTheFolderHeldSinceTheStart) {
  const fs::path fluids = root_ / "fluids";
  folders_.FitFluids = fluids.string() + "/";
  fs::create_directories(fluids);
  std::ofstream(fluids / "a.quelvorfit") << "[General]\nFluidName=Glycerol - water\n";
  auto window = MakeWindow();
  fs::rename(fluids, fluids.string() + "-away");
  fs::create_directory(fluids);
  std::ofstream(fluids / "b.quelvorfit") << "[General]\nFluidName=His type\n";
  window->RunDialog = [](QDialog&) { return false; };
  QTest::mouseClick(window->FluidTypeButton(), Qt::LeftButton);
  QStringList names;
  for (const TFluidType& type : window->FluidNamesDialog().Types().Rows()) names << type.Name;
  EXPECT_EQ(names, QStringList{"Glycerol - water"}) << names.join(", ").toStdString();
}

// Tab walks the header and the density page in reading order.
TEST_F(FitWindow, TabFollowsTheReadingOrder) {
  auto window = MakeWindow();
  std::vector<QWidget*> chain;
  for (QWidget* w = window->nextInFocusChain(); w != window.get(); w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && !w->isHidden()) chain.push_back(w);  // cell editors wait hidden
  const auto position = [&](const QWidget* widget) {
    const auto found =
        std::find_if(chain.begin(), chain.end(), [&](QWidget* w) { return w == widget || widget->isAncestorOf(w); });
    return found - chain.begin();
  };
  TFitPropertyPage& density = *window->PropertyPage(fpRho);
  const QWidget* const reading[] = {window->FluidTypeEdit(), window->FluidTypeButton(), window->CASNrEdit(),
                                    window->FormulaEdit(),   density.Frame->EditIMax,  density.Frame->EditIJMax,
                                    density.Frame->Formula,  density.PasteBtn,         density.FitBtn,
                                    density.SameTXBtn,       density.ConcCount,        density.Units,
                                    density.Grid,            density.Results->Memo,    density.Results->PlotBtn};
  for (std::size_t i = 1; i < std::size(reading); ++i)
    EXPECT_LT(position(reading[i - 1]), position(reading[i])) << "stop " << i << " "
                                                              << reading[i]->metaObject()->className();
}

TEST_F(FitWindow, AboutShowsTheSharedAboutBox) {
  auto window = MakeWindow();
  QString shown;
  window->RunDialog = [&](QDialog& dialog) {
    shown = dialog.metaObject()->className();
    return true;
  };
  window->Action("AboutCmd")->trigger();
  EXPECT_EQ(shown, "quelvor::TAboutQuelvorDlg");
}

TEST_F(FitWindow, HelpOpensTheManualOrSaysItIsMissing) {
  auto window = MakeWindow();
  window->ShowHelp();
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_NE(prompts_.errors[0].find(FitManualFileName), std::string::npos);
  std::ofstream(folders_.Program + FitManualFileName) << "%PDF-1.4\n";
  window->ShowHelp();
  ASSERT_EQ(desktop_.opened.size(), 1u);
  EXPECT_TRUE(desktop_.opened[0].endsWith(FitManualFileName));
}

// The first save of a new fluid, in a program folder without Fluids/FluidData,
// proposes a full path in a folder that exists.
TEST_F(FitWindow, SaveDialogProposesAFullPathInAFolderThatExists) {
  const TFitFolders fresh = DefaultFitFolders((root_ / "fresh").string(), (root_ / "user").string());
  const QString proposed = ProposedSavePath(fresh.FluidData, "Lab PG - water.quelvorfld");
  EXPECT_EQ(proposed, ToQString(fresh.FluidData + "Lab PG - water.quelvorfld"));
  EXPECT_TRUE(QFileInfo(proposed).isAbsolute());
  EXPECT_TRUE(QFileInfo(proposed).dir().exists());
  EXPECT_EQ(ProposedSavePath((root_ / "missing").string(), "a.quelvorfld"), QDir::home().absoluteFilePath("a.quelvorfld"));
}

}  // namespace
}  // namespace quelvor
