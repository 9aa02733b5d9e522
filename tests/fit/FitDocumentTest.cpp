#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "core/vlkStrUtil.h"
#include "fit/vlkDocumentOpenMark.h"
#include "fit/vlkFitDocument.h"
#include "GlycolFixture.h"
#include "tests/core/AllocationMeter.h"
#include "tests/core/HeldDescriptors.h"
#include "tests/core/ReaderBudget.h"
#include "tests/core/ScratchFolder.h"
#include "tests/core/TeamFolder.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

struct FakePrompts : TFitDocumentPrompts {
  TSaveAnswer answer = TSaveAnswer::Cancel;
  std::string openName;
  std::string saveName;
  int saveQuestions = 0;
  int saveDialogs = 0;
  std::string proposedName;
  std::vector<std::string> errors;
  std::vector<std::string> informations;
  std::vector<std::string> questions;
  bool confirm = false;
  // Set: the three answers of the fluid-file question; unset: Confirm's two.
  std::optional<TSaveAnswer> replaceAnswer;

  TSaveAnswer AskSaveChanges(const std::string&) override {
    ++saveQuestions;
    return answer;
  }
  std::string AskOpenFileName(const std::string&) override { return openName; }
  TChosenFileName AskSaveFileName(const std::string&, const std::string& proposed) override {
    ++saveDialogs;
    proposedName = proposed;
    TChosenFileName chosen{saveName, {}};
    if (takePlace) takePlace(chosen);
    return chosen;
  }
  // Takes the place of the name chosen, as the dialog does; unset: the save takes it.
  std::function<void(TChosenFileName&)> takePlace;
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowInformation(const std::string& text) override { informations.push_back(text); }
  bool Confirm(const std::string& question) override {
    questions.push_back(question);
    return confirm;
  }
  // Set: the answer when the document's file was renamed or moved; unset: Confirm's.
  std::optional<TMovedAnswer> movedAnswer;
  TMovedAnswer AskMovedDocument(const std::string& question) override {
    if (!movedAnswer) return TFitDocumentPrompts::AskMovedDocument(question);
    questions.push_back(question);
    return *movedAnswer;
  }
  TSaveAnswer AskReplaceFluidFile(const std::string& question) override {
    if (!replaceAnswer) return TFitDocumentPrompts::AskReplaceFluidFile(question);
    questions.push_back(question);
    return *replaceAnswer;
  }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A grid cell and what it holds (nothing: empty).
struct Cell {
  int col, row;
  std::optional<double> value;
};

class FitDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "program");
    folders_ = DefaultFitFolders((root_ / "program").string(), (root_ / "user").string());
    fs::create_directories(folders_.FluidData);
  }
  std::string DataFile(const std::string& name) const { return folders_.FluidData + name; }

  testing::ScratchFolder scratch_;
  fs::path root_{scratch_.Path()};
  TFitFolders folders_;
  FakePrompts prompts_;
};

using namespace glycol;

void FillGlycol(TFitDocument& doc) {
  doc.SetFluidName("Propylene glycol");
  doc.SetCASNr("57-55-6");
  doc.SetTradeName("Test glycol 49");
  doc.SetReference("Synthetic table");
  doc.SetFormula("C3H8O2");
  doc.SetPureFluid(false);
  doc.PasteText(fpRho, Table(Rho, 1));
  doc.PasteText(fpCp, Table(Cp, 0.001));  // kJ/kg-K, the page's default unit
  doc.PasteText(fpCond, Table(Cond, 1));
  doc.PasteText(fpMu, Table(Mu, 1e-3 / DefaultViscosityUnit));  // grid unit 1e-5 Pa s
  doc.PasteText(fpFreeze, FreezingTable);
  doc.PasteText(fpConversion, ConversionTable);
  for (int k = fpRho; k <= fpMu; ++k) doc.SetFrameDegrees(static_cast<TFitPage>(k), 3, 2, 4);
}

// A per-user folder that cannot be written, where the fluid files go: the
// save names the fluid file, its folder and the cause, not a file missing.
TEST_F(FitDocument, AFluidFileFolderThatCannotBeMadeIsNamedWithTheCause) {
  const std::string user = (root_ / "user-readonly").string();
  fs::create_directories(user);
  testing::GiveToUnprivilegedUser(root_.string());
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    ::chmod(user.c_str(), 0500);
    TFitFolders folders = folders_;
    folders.FitFluids = user + "/Fluids/";
    TFitDocument doc(folders, prompts_);
    FillGlycol(doc);
    prompts_.saveName = DataFile("Glycol");
    const bool saved = doc.Save();
    const std::string error = prompts_.errors.empty() ? std::string() : prompts_.errors.back();
    std::fprintf(stderr, "%s\n", error.c_str());
    return !saved && fs::exists(DataFile("Glycol.quelvorfld")) &&
           Contains(error, "\"" + user + "/Fluids/Glycol.quelvorfit\": its folder \"" + user +
                               "/Fluids\" cannot be written: Permission denied");
  }));
}

// What QuelvorFit says at start is what holds for it: a per-user folder it
// only reads from is no matter, unless the fluid files would go there; one
// it cannot use leaves the language and the pass phrase at their defaults.
TEST_F(FitDocument, TheStartNoticeSaysWhatTheFoldersMeanForQuelvorFit) {
  const std::string blocked = scratch_.Write("blocked", "a file, not a folder");
  struct Case {
    const char* what;
    UserDataFolder user;
    std::string fitFluids;
    std::vector<std::string> said;  // empty: nothing is said
  } cases[] = {
      {"read-only, fluid files beside the program", {root_.string() + "/user/", TUserFolderAccess::ReadOnly, EACCES},
       folders_.FitFluids, {}},
      {"read-only, fluid files in it", {root_.string() + "/user/", TUserFolderAccess::ReadOnly, EACCES},
       blocked + "/Fluids/", {"The folder " + blocked + "/Fluids/ for fluid files cannot be written: Not a directory",
                               "no fluid file is written"}},
      {"unusable", {root_.string() + "/other/", TUserFolderAccess::Unusable, EACCES}, folders_.FitFluids,
       {"The per-user folder \"" + root_.string() + "/other/\" cannot be used: Permission denied",
        "language of the environment", "default pass phrase"}},
  };
  for (const Case& c : cases) {
    TFitFolders folders = folders_;
    folders.FitFluids = c.fitFluids;
    const std::string notice = FitFoldersNotice(c.user, folders);
    if (c.said.empty()) {
      EXPECT_EQ(notice, "") << c.what;
    }
    for (const std::string& part : c.said) EXPECT_TRUE(Contains(notice, part)) << c.what << ": " << notice;
    EXPECT_FALSE(Contains(notice, "link")) << c.what << ": " << notice;
  }
}

TEST_F(FitDocument, PastedGlycolFitsSavesReopensIdenticallyAndLoadsInTheLibrary) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  EXPECT_EQ(doc.Grid(fpRho).ColCount(), 6);
  EXPECT_EQ(doc.Grid(fpRho).RowCount(), 12);
  EXPECT_FALSE(doc.Grid(fpRho).HasValue(0, 0)) << "the header text is no number";
  EXPECT_TRUE(doc.FitAll().empty());
  EXPECT_EQ(doc.PlotRange(fiRho), (TPlotRange{-15, 45}));
  EXPECT_EQ(doc.PlotRange(fiTf), (TPlotRange{6, 54}));
  for (TFitIndex k : {fiRho, fiCp, fiCond, fiMu, fiTf, fiX, fiMass, fiVol}) {
    EXPECT_TRUE(doc.Fit(k).Succeeded()) << k << ", exit code " << int(doc.Fit(k).ExitCode);
    EXPECT_FALSE(doc.Summary(k).empty()) << k;
  }

  prompts_.saveName = DataFile("Glycol");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(prompts_.proposedName, "Test glycol 49.quelvorfld");
  EXPECT_EQ(doc.FileName(), DataFile("Glycol.quelvorfld"));
  EXPECT_FALSE(doc.Modified());
  const std::string fitFile = folders_.FitFluids + "Glycol.quelvorfit";
  ASSERT_EQ(doc.FitFluidPath(), fitFile);
  ASSERT_TRUE(fs::exists(fitFile));

  TFitDocument reopened(folders_, prompts_);
  ASSERT_TRUE(reopened.OpenFile(doc.FileName())) << (prompts_.errors.empty() ? "" : prompts_.errors.back());
  EXPECT_TRUE(reopened.SameContent(doc));
  EXPECT_FALSE(reopened.Modified());
  EXPECT_EQ(reopened.Frame(fpMu).FormulaLines(), doc.Frame(fpMu).FormulaLines());

  EqnsHost host(root_ / "host", fitFile);
  ASSERT_TRUE(host.Loaded()) << ::dlerror();
  const auto number = host.Function<std::int32_t(const char*)>("GetFluidNumber")("Test glycol 49");
  ASSERT_GE(number, 0);
  host.Function<void(std::int32_t)>("SetFluidNumber")(number);
  using PropertyTX = double(double, double);
  struct Row {
    const char* name;
    double (*expected)(double, double);
    double tolerance;  // relative
  };
  for (const Row& row : {Row{"RhoTX", Rho, 1e-3}, Row{"CpTX", Cp, 5e-3}, Row{"CondTX", Cond, 5e-3},
                         Row{"MuTX", Mu, 3e-2}}) {
    auto* property = host.Function<PropertyTX>(row.name);
    ASSERT_NE(property, nullptr) << row.name;
    for (const auto& [t, x] : {std::pair{0.0, 30.0}, std::pair{20.0, 20.0}, std::pair{35.0, 45.0}})
      EXPECT_NEAR(property(t, x), row.expected(t, x), row.tolerance * row.expected(t, x)) << row.name << " " << t;
  }
  EXPECT_NEAR(host.Function<double(double)>("TFreezeX")(30), -14.5, 0.5);
}

TEST_F(FitDocument, EmptyCellsStayEmptyThroughSaveAndOpen) {
  TFitDocument doc(folders_, prompts_);
  doc.SetTemperatureCount(fpRho, 3);
  doc.SetCell(fpRho, 0, 1, -10);
  doc.SetCell(fpRho, 1, 1, 1030.5);
  doc.SetCell(fpRho, 1, 2, -1);  // a value equal to the empty value is a value
  doc.SetCell(fpFreeze, 1, 1, -299.99);
  doc.SetFluidName("Brine");
  prompts_.saveName = DataFile("cells.quelvorfld");
  ASSERT_TRUE(doc.SaveAs());
  TFitDocument reopened(folders_, prompts_);
  ASSERT_TRUE(reopened.OpenFile(doc.FileName()));
  const TFitGridData& grid = reopened.Grid(fpRho);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.StoredValue(1, 1), 1030.5);
  EXPECT_EQ(grid.StoredValue(1, 2), -1);
  EXPECT_FALSE(grid.HasValue(1, 3));
  EXPECT_FALSE(grid.HasValue(0, 2));
  EXPECT_EQ(grid.Value(1, 3), -1) << "an empty cell reads as the empty value in fits";
  EXPECT_EQ(reopened.Grid(fpFreeze).StoredValue(1, 1), -299.99);
  EXPECT_TRUE(reopened.SameContent(doc));
}

// Values a smaller count cuts off are kept aside, not part of the grid
// (saves, comparisons), and come back when the count grows again; another
// document starts without them, a paste keeps those beyond its table.
TEST_F(FitDocument, ASmallerCountKeepsTheCutValuesForWhenTheGridGrowsAgain) {
  const char* const table = "T\\X\t10\t20\t30\n-10\t1030.5\t1040.2\t1050.1\n0\t1025.3\t1035\t1045.2\n";
  TFitDocument pasted(folders_, prompts_);
  pasted.PasteText(fpRho, table);
  TFitDocument doc(folders_, prompts_);
  doc.SetFluidName("Brine");
  doc.PasteText(fpRho, table);
  doc.SetConcentrationCount(fpRho, 1);
  doc.SetTemperatureCount(fpRho, 1);
  EXPECT_EQ(doc.Grid(fpRho).ColCount(), 2);
  EXPECT_EQ(doc.Grid(fpRho).RowCount(), 2);
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(1, 1), 1030.5);
  EXPECT_FALSE(doc.Grid(fpRho).HasValue(2, 2)) << "a cut cell is no cell of the grid";

  // A save asks before the fits and the fluid file leave them out, naming
  // how many and where; No saves nothing, at Exit too.
  prompts_.saveName = DataFile("cut.quelvorfld");
  EXPECT_FALSE(doc.SaveAs());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], "Density: 5 values (row 3, columns 3 to 4)")) << prompts_.questions[0];
  EXPECT_FALSE(fs::exists(prompts_.saveName));
  prompts_.answer = TSaveAnswer::Yes;
  EXPECT_FALSE(doc.CanClose());
  EXPECT_EQ(prompts_.questions.size(), 2u);
  EXPECT_FALSE(fs::exists(prompts_.saveName));
  prompts_.confirm = true;
  ASSERT_TRUE(doc.SaveAs());
  doc.SetReference("saved again");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(prompts_.questions.size(), 3u) << "asked once for the same values";
  TFitDocument reopened(folders_, prompts_);
  ASSERT_TRUE(reopened.OpenFile(doc.FileName()));
  EXPECT_TRUE(reopened.SameContent(doc)) << "saved as shown";
  // The document keeps what was cut: a larger count shows it again.
  reopened.SetTemperatureCount(fpRho, 2);
  reopened.SetConcentrationCount(fpRho, 3);
  EXPECT_TRUE(reopened.Grid(fpRho) == pasted.Grid(fpRho));

  doc.SetTemperatureCount(fpRho, 5);
  doc.SetConcentrationCount(fpRho, 3);
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(3, 2), 1045.2);
  EXPECT_FALSE(doc.Grid(fpRho).HasValue(3, 3));
  doc.SetTemperatureCount(fpRho, 2);
  EXPECT_TRUE(doc.Grid(fpRho) == pasted.Grid(fpRho));

  doc.SetTemperatureCount(fpRho, 1);
  doc.PasteText(fpRho, "T\\X\t10\n-10\t1\n");
  doc.SetTemperatureCount(fpRho, 2);
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(1, 1), 1) << "the pasted table where it lies";
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(1, 2), 1025.3) << "what was cut beyond it stays kept";
}

// The freezing-point and conversion pages are two columns: a wider table
// pasted there keeps them, and the paste first asks, naming the columns
// beyond and how many cells it leaves out there (captions are none: the
// page keeps its own). No leaves the page as it was.
TEST_F(FitDocument, AWideTablePastedOnACurvePageKeepsItsTwoColumnsAndSaysWhatItLeavesOut) {
  struct Case {
    const char* name;
    TFitPage page;
    const char* before;  // the page's table before, if any
    const char* table;
    std::string question;  // empty: none asked
    std::vector<double> column1;
  };
  const std::string paste = "\nPaste all the same?";
  const Case cases[] = {
      {"a third column", fpFreeze, nullptr, "X\tTf\tRho\n10\t-3.4\t1010\n20\t-7.9\t1020\n30\t-14.5\t1030\n",
       "The pasted table becomes the page's data: 3 rows and 1 column of values.\n"
       "This page takes two columns: column 3 of the pasted table is left out (3 cells)." + paste,
       {-3.4, -7.9, -14.5}},
      {"ragged columns without captions, a word among them", fpConversion, nullptr,
       "10\t9.4\t8\n20\t18.9\t\tgood\n30\t28.6\n",
       "The pasted table becomes the page's data: 3 rows and 1 column of values.\n"
       "This page takes two columns: columns 3 to 4 of the pasted table are left out (2 cells)." + paste,
       {9.4, 18.9, 28.6}},
      {"with values of the page outside the table", fpFreeze, FreezingTable,
       "X\tTf\tRho\n10\t-3.4\t1010\n20\t-7.9\t1020\n",
       "The pasted table becomes the page's data: 2 rows and 1 column of values.\n"
       "This page takes two columns: column 3 of the pasted table is left out (2 cells).\n"
       "Values of the page lie outside it:\nFreezing point: 3 values (rows 4 to 6)\n"
       "The fits and the fluid file leave them out; the document keeps them, and a larger count shows them again "
       "beside the captions they were measured at." + paste,
       {-3.4, -7.9}},
      {"a caption beyond and no data there", fpFreeze, nullptr, "X\tTf\tRho\n10\t-3.4\n20\t-7.9\n", "", {-3.4, -7.9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFitDocument doc(folders_, prompts_);
    doc.SetPureFluid(false);
    if (c.before) doc.PasteText(c.page, c.before);
    const TFitGridData before = doc.Grid(c.page);
    prompts_.questions.clear();
    prompts_.confirm = false;
    const bool declined = !doc.PasteText(c.page, c.table).Taken;
    ASSERT_EQ(prompts_.questions.size(), c.question.empty() ? 0u : 1u);
    if (!c.question.empty()) {
      EXPECT_EQ(prompts_.questions[0], c.question);
      EXPECT_TRUE(declined);
      EXPECT_TRUE(doc.Grid(c.page) == before) << "No leaves the page as it was";
      prompts_.confirm = true;
      ASSERT_TRUE(doc.PasteText(c.page, c.table).Taken);
    }
    const TFitGridData& grid = doc.Grid(c.page);
    ASSERT_EQ(grid.ColCount(), 2);
    ASSERT_EQ(grid.RowCount(), static_cast<int>(c.column1.size()) + 1);
    for (int r = 1; r < grid.RowCount(); ++r) EXPECT_EQ(grid.StoredValue(1, r), c.column1[r - 1]) << r;
    EXPECT_EQ(doc.LeftOutValuesNote(c.page), "");
  }
}

// "Paste data" makes the table the page's data: values of the page outside
// it are asked about first, then kept as a lowered count keeps them.
TEST_F(FitDocument, APasteSmallerThanThePageAsksAndKeepsTheValuesOutsideIt) {
  const char* const table = "T\\X\t10\t20\t30\n-10\t1030.5\t1040.2\t1050.1\n0\t1025.3\t1035\t1045.2\n";
  TFitDocument doc(folders_, prompts_);
  doc.PasteText(fpRho, table);
  EXPECT_TRUE(prompts_.questions.empty()) << "nothing was there to keep";
  const TFitGridData before = doc.Grid(fpRho);
  const char* const small = "T\\X\t10\n-10\t1\n";

  const TPasteOutcome declined = doc.PasteText(fpRho, small);
  ASSERT_EQ(prompts_.questions.size(), 1u);
  const std::string& question = prompts_.questions[0];
  EXPECT_TRUE(Contains(question, "1 row and 1 column of values") &&
              Contains(question, "Density: 5 values (row 3, columns 3 to 4)") &&
              Contains(question, "larger count shows them again"))
      << question;
  EXPECT_FALSE(declined.Taken);
  EXPECT_TRUE(doc.Grid(fpRho) == before) << "No leaves the page as it was";

  prompts_.confirm = true;
  EXPECT_TRUE(doc.PasteText(fpRho, small).Taken);
  EXPECT_EQ(doc.Grid(fpRho).ColCount(), 2);
  EXPECT_EQ(doc.Grid(fpRho).RowCount(), 2);
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(1, 1), 1);
  doc.SetConcentrationCount(fpRho, 3);
  doc.SetTemperatureCount(fpRho, 2);
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(1, 1), 1) << "the table's value where it lies";
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(2, 1), 1040.2) << "the page's values outside it, kept";
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(3, 2), 1045.2);
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(0, 2), 0);

  doc.PasteText(fpRho, table);
  EXPECT_EQ(prompts_.questions.size(), 2u) << "a table that covers the page asks nothing";
}

// A kept value comes back only beside the captions it was measured at:
// where a paste, Same T & X or a pasted block brought other temperatures or
// concentrations, it stays aside and the count's answer names it.
TEST_F(FitDocument, AKeptValueComesBackOnlyBesideTheCaptionsItWasMeasuredAt) {
  // Densities of 10 % and 40 %, measured at -10, -8 and -6 °C.
  const char* const measured = "T\\X\t10\t40\n-10\t1030\t1060\n-8\t1029\t1059\n-6\t1028\t1058\n";
  struct Case {
    const char* what;
    std::function<std::string(TFitDocument&)> steps;  // the message of the last
    std::vector<Cell> cells;
    std::vector<const char*> told;
  };
  const Case cases[] = {
      {"a smaller table pasted, then the count raised",
       [](TFitDocument& doc) {
         doc.PasteText(fpRho, "T\\X\t10\n0\t1025\n10\t1020\n20\t1015\n");
         return doc.SetConcentrationCount(fpRho, 2);
       },
       {{2, 0, 40}, {1, 1, 1025}, {2, 1, {}}, {2, 2, {}}, {2, 3, {}}},
       {"Density: these kept values", "row 2, column 3: 1060 (measured at -10, the grid shows 0)",
        "row 4, column 3: 1058 (measured at -6, the grid shows 20)"}},
      {"rows cut, a table of new concentrations pasted, the count raised",
       [](TFitDocument& doc) {
         doc.SetTemperatureCount(fpRho, 1);
         doc.PasteText(fpRho, "T\\X\t15\t45\n-10\t1031\t1061\n");
         return doc.SetTemperatureCount(fpRho, 3);
       },
       {{0, 2, -8}, {0, 3, -6}, {1, 1, 1031}, {1, 2, {}}, {2, 3, {}}},
       {"row 3, column 2: 1029 (measured at 10, the grid shows 15)", "row 4, column 3: 1058 (measured at 40, the grid "
                                                                     "shows 45)"}},
      {"the same captions again: everything comes back",
       [](TFitDocument& doc) {
         doc.SetTemperatureCount(fpRho, 1);
         doc.PasteText(fpRho, "T\\X\t10\t40\n-10\t1031\t1061\n");
         return doc.SetTemperatureCount(fpRho, 3);
       },
       {{1, 1, 1031}, {2, 2, 1059}, {2, 3, 1058}},
       {}},
      {"a block with other temperatures pasted where rows were cut",
       [](TFitDocument& doc) {
         doc.SetTemperatureCount(fpRho, 1);
         return doc.PasteBlock(fpRho, 0, 2, "0\t1025\n").Message;
       },
       {{0, 2, 0}, {1, 2, 1025}, {2, 2, {}}},
       {"row 3, column 3: 1059 (measured at -8, the grid shows 0)"}},
      {"Same T & X with other temperatures",
       [](TFitDocument& doc) {
         doc.PasteText(fpCp, "T\\X\t10\t40\n-10\t3.6\t3.3\n-8\t3.61\t3.31\n");
         doc.SetTemperatureCount(fpCp, 1);
         doc.SetCell(fpRho, 0, 2, -9);
         return doc.SameTAndX();
       },
       {},
       {"Specific heat: these kept values", "row 3, column 2: 3.61 (measured at -8, the grid shows -9)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFitDocument doc(folders_, prompts_);
    doc.PasteText(fpRho, measured);
    prompts_.confirm = true;
    const std::string told = c.steps(doc);
    for (const Cell& cell : c.cells)
      EXPECT_EQ(doc.Grid(fpRho).StoredValue(cell.col, cell.row), cell.value) << cell.col << "," << cell.row;
    for (const char* part : c.told) EXPECT_TRUE(Contains(told, part)) << told;
    if (c.told.empty()) {
      EXPECT_EQ(told, "");
    }
  }
}

// The captions a value was measured at go with it into the document: opened
// again, it still waits for its own temperatures, and comes back beside
// them.
TEST_F(FitDocument, KeptValuesKeepTheirCaptionsInTheDocument) {
  TFitDocument doc(folders_, prompts_);
  doc.SetFluidName("Brine");
  doc.PasteText(fpRho, "T\\X\t10\t40\n-10\t1030\t1060\n-8\t1029\t1059\n");
  prompts_.confirm = true;
  doc.PasteText(fpRho, "T\\X\t10\n0\t1025\n10\t1020\n");
  doc.SetConcentrationCount(fpRho, 2);
  prompts_.saveName = DataFile("kept.quelvorfld");
  prompts_.questions.clear();
  ASSERT_TRUE(doc.SaveAs());
  ASSERT_FALSE(prompts_.questions.empty());
  EXPECT_TRUE(Contains(prompts_.questions[0], "Density: 2 values (2 measured at other captions than the grid shows)"))
      << prompts_.questions[0];
  TFitDocument reopened(folders_, prompts_);
  ASSERT_TRUE(reopened.OpenFile(doc.FileName()));
  EXPECT_FALSE(reopened.Grid(fpRho).HasValue(2, 1));
  reopened.SetConcentrationCount(fpRho, 1);
  reopened.PasteBlock(fpRho, 0, 1, "-10\n-8\n");
  EXPECT_EQ(reopened.SetConcentrationCount(fpRho, 2), "");
  EXPECT_EQ(reopened.Grid(fpRho).StoredValue(2, 1), 1060);
  EXPECT_EQ(reopened.Grid(fpRho).StoredValue(2, 2), 1059);
  EXPECT_EQ(reopened.Grid(fpRho).StoredValue(1, 1), 1025) << "the pasted value beside the temperature typed over";

  // A document of a build that kept no captions: its kept values are taken
  // as measured at the captions their cells have there, and come back.
  TFitDocument cut(folders_, prompts_);
  cut.SetFluidName("Brine");
  cut.PasteText(fpRho, "T\\X\t10\t40\n-10\t1030\t1060\n-8\t1029\t1059\n");
  cut.SetTemperatureCount(fpRho, 1);
  prompts_.saveName = DataFile("older.quelvorfld");
  ASSERT_TRUE(cut.SaveAs());
  {
    TvlkIniFile ini(cut.FileName());
    ASSERT_TRUE(ini.ValueExists("Rho", "CutCaptions"));
    ini.DeleteKey("Rho", "CutCaptions");
    ini.UpdateFile();
  }
  TFitDocument older(folders_, prompts_);
  ASSERT_TRUE(older.OpenFile(cut.FileName()));
  EXPECT_EQ(older.SetTemperatureCount(fpRho, 2), "");
  EXPECT_EQ(older.Grid(fpRho).StoredValue(2, 2), 1059);
}

// Ctrl+V on a cell: the clipboard's block goes into the cells from that one
// on, the grid grows to hold it, and no other cell changes.
TEST_F(FitDocument, ABlockPastedAtACellChangesOnlyTheCellsItCovers) {
  const char* const table = "T\\X\t10\t20\t30\n-10\t1030.5\t1040.2\t1050.1\n0\t1025.3\t1035\t1045.2\n";
  struct Case {
    const char* what;
    bool pure;
    int col, row;
    const char* text;
    int cols, rows;  // of the grid afterwards
    std::vector<Cell> changed;
    const char* message;
  };
  const Case cases[] = {
      {"one value copied from a cell", false, 2, 1, "7.5\n", 4, 3, {{2, 1, 7.5}}, ""},
      {"a block that grows the grid", false, 3, 2, "1\t2\n3\t4\n", 5, 4, {{3, 2, 1}, {4, 2, 2}, {3, 3, 3}, {4, 3, 4}}, ""},
      {"headers too, from a temperature on", false, 0, 1, "-12\t999", 4, 3, {{0, 1, -12}, {1, 1, 999}}, ""},
      {"an empty field empties, a text is named and its cell kept", false, 1, 1, "\tx\n", 4, 3, {{1, 1, {}}},
       "These pasted cells are not numbers and were not taken; each cell keeps what it held:\nrow 2, column 3: \"x\""},
      {"beyond a pure fluid's two columns", true, 1, 1, "5\t6\n", 2, 3, {{1, 1, 5}},
       "These pasted cells fall outside the cells this page takes and were not taken:\nrow 2, column 3: \"6\""},
  };
  for (const Case& c : cases) {
    TFitDocument doc(folders_, prompts_);
    doc.PasteText(fpRho, table);
    doc.SetPureFluid(c.pure);
    const TFitGridData before = doc.Grid(fpRho);
    const TPasteOutcome outcome = doc.PasteBlock(fpRho, c.col, c.row, c.text);
    EXPECT_TRUE(outcome.Taken) << c.what;
    EXPECT_EQ(outcome.Message, c.message) << c.what;
    const TFitGridData& grid = doc.Grid(fpRho);
    EXPECT_EQ(grid.ColCount(), c.cols) << c.what;
    EXPECT_EQ(grid.RowCount(), c.rows) << c.what;
    for (int col = 0; col < grid.ColCount(); ++col)
      for (int row = 0; row < grid.RowCount(); ++row) {
        const auto it = std::find_if(c.changed.begin(), c.changed.end(),
                                     [&](const Cell& cell) { return cell.col == col && cell.row == row; });
        EXPECT_EQ(grid.StoredValue(col, row), it != c.changed.end() ? it->value : before.StoredValue(col, row))
            << c.what << ": cell " << col << "," << row;
      }
  }
  TFitDocument doc(folders_, prompts_);
  doc.PasteText(fpRho, table);
  const TPasteOutcome empty = doc.PasteBlock(fpRho, 1, 1, "");
  EXPECT_FALSE(empty.Taken);
  EXPECT_EQ(empty.Message, "The clipboard holds no text to paste.");
  EXPECT_EQ(doc.Grid(fpRho).StoredValue(1, 1), 1030.5);
  EXPECT_THROW(doc.PasteBlock(fpRho, 1, 1, std::string(MaxPastedLines + 1, '\n') + "1"), std::length_error);
}

// Plot draws a fit only of the data the grid shows: after a count was
// lowered (or a cell typed, or other degrees) it asks for the fit again.
TEST_F(FitDocument, PlotRefusesAFitOfDataTheGridNoLongerShows) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  ASSERT_TRUE(doc.FitAll().empty());
  EXPECT_EQ(doc.PlotRequest(fiRho).Error, "");
  doc.SetTemperatureCount(fpRho, doc.Grid(fpRho).RowCount() - 3);
  const std::string refused = doc.PlotRequest(fiRho).Error;
  EXPECT_TRUE(Contains(refused, "\"Density\"") && Contains(refused, "Fit it again")) << refused;
  EXPECT_EQ(doc.PlotRequest(fiCp).Error, "") << "another page's fit still plots";
  doc.FitProperty(fpRho);
  EXPECT_EQ(doc.PlotRequest(fiRho).Error, "");
  doc.SetGroupDegree(TOneIndepGroup::XOfTf, 2);
  for (const TFitIndex k : {fiTf, fiX})
    EXPECT_TRUE(Contains(doc.PlotRequest(k).Error, "\"Freezing point\"")) << doc.PlotRequest(k).Error;
}

TEST_F(FitDocument, ExtendedCellFormatRoundTripsDoubles) {
  for (const double value : {0.0, -0.0, 1.0, -2.5, 998.2071, 1e-310, -1.7e308, 4.9e-324}) {
    std::uint8_t bytes[10];
    PutExtended(bytes, value);
    EXPECT_EQ(GetExtended(bytes), value);
  }
  std::uint8_t one[10];
  PutExtended(one, 1.0);
  EXPECT_EQ(std::vector<std::uint8_t>(one, one + 10),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
  PutExtended(one, std::nullopt);
  EXPECT_EQ(GetExtended(one), std::nullopt);
}

TEST_F(FitDocument, EveryEditMarksTheDocumentModified) {
  const std::vector<std::pair<const char*, std::function<void(TFitDocument&)>>> edits{
      {"fluid type", [](TFitDocument& d) { d.SetFluidName("x"); }},
      {"CAS number", [](TFitDocument& d) { d.SetCASNr("x"); }},
      {"trade name", [](TFitDocument& d) { d.SetTradeName("x"); }},
      {"reference", [](TFitDocument& d) { d.SetReference("x"); }},
      {"formula", [](TFitDocument& d) { d.SetFormula("x"); }},
      {"mode", [](TFitDocument& d) { d.SetPureFluid(true); }},
      {"temperature unit", [](TFitDocument& d) { d.SetTempUnit(0); }},
      {"concentration unit", [](TFitDocument& d) { d.SetConcUnit(cuVolume); }},
      {"page unit", [](TFitDocument& d) { d.SetUnitIndex(fpCond, 1); }},
      {"viscosity unit", [](TFitDocument& d) { d.SetViscosityUnit(1e-3); }},
      {"frame degrees", [](TFitDocument& d) { d.SetFrameDegrees(fpCp, 2, 2, 2); }},
      {"group degree", [](TFitDocument& d) { d.SetGroupDegree(TOneIndepGroup::MassOfVol, 2); }},
      {"cell", [](TFitDocument& d) { d.SetCell(fpRho, 1, 1, 5); }},
      {"cell cleared", [](TFitDocument& d) { d.ClearCell(fpRho, 1, 1); }},
      {"concentrations", [](TFitDocument& d) { d.SetConcentrationCount(fpMu, 3); }},
      {"conversion rows", [](TFitDocument& d) { d.SetTemperatureCount(fpConversion, 3); }},
      {"same T and X", [](TFitDocument& d) { d.SameTAndX(); }},
      {"paste", [](TFitDocument& d) { d.PasteText(fpCp, "1\t2\n3\t4\n"); }},
      {"fit attempt", [](TFitDocument& d) { d.FitProperty(fpRho); }},
      {"conversion fit attempt", [](TFitDocument& d) { d.FitConversion(); }},
  };
  for (const auto& [name, edit] : edits) {
    TFitDocument doc(folders_, prompts_);
    ASSERT_FALSE(doc.Modified());
    edit(doc);
    EXPECT_TRUE(doc.Modified()) << name;
  }
}

TEST_F(FitDocument, SaveQuestionYesNoCancel) {
  struct Case {
    TSaveAnswer answer;
    std::string saveName;  // what the save dialog returns ("" = cancelled)
    bool proceeds;
    bool fileWritten;
  };
  const std::vector<Case> cases{
      {TSaveAnswer::Cancel, "", false, false},
      {TSaveAnswer::No, "", true, false},
      {TSaveAnswer::Yes, "asked.quelvorfld", true, true},
      {TSaveAnswer::Yes, "", false, false},  // Save As cancelled: nothing is lost
  };
  for (const Case& c : cases) {
    FakePrompts prompts;
    prompts.answer = c.answer;
    prompts.saveName = c.saveName.empty() ? "" : DataFile(c.saveName);
    TFitDocument doc(folders_, prompts);
    doc.SetFluidName("Brine");
    doc.SetTradeName("Edited");
    EXPECT_EQ(doc.CanClose(), c.proceeds);
    EXPECT_EQ(doc.New(), c.proceeds);
    EXPECT_EQ(doc.Header().TradeName.empty(), c.proceeds);
    EXPECT_EQ(doc.Modified(), !c.proceeds);
    EXPECT_EQ(fs::exists(DataFile("asked.quelvorfld")), c.fileWritten);
    fs::remove(DataFile("asked.quelvorfld"));
  }
  TFitDocument clean(folders_, prompts_);
  EXPECT_TRUE(clean.CanClose());
  EXPECT_EQ(prompts_.saveQuestions, 0) << "an unchanged document asks nothing";
}

TEST_F(FitDocument, SaveWritesInPlaceOnceNamedAndOpeningNeverRewrites) {
  TFitDocument doc(folders_, prompts_);
  doc.SetFluidName("Brine");
  doc.SetTradeName("In place");
  prompts_.saveName = DataFile("Unsaved.quelvorfld");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(prompts_.saveDialogs, 1);
  doc.SetReference("second save");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(prompts_.saveDialogs, 1) << "a named document is saved without a dialog";

  const std::string bytes = ReadFileBytes(doc.FileName());
  const auto time = fs::last_write_time(doc.FileName());
  TFitDocument reader(folders_, prompts_);
  prompts_.openName = doc.FileName();
  ASSERT_TRUE(reader.Open());
  EXPECT_EQ(reader.Header().Reference, "second save");
  EXPECT_TRUE(reader.CanClose());
  EXPECT_EQ(ReadFileBytes(doc.FileName()), bytes);
  EXPECT_EQ(fs::last_write_time(doc.FileName()), time);
}

TEST_F(FitDocument, DamagedOrForeignDocumentIsReportedAndTheOpenOneKept) {
  TFitDocument writer(folders_, prompts_);
  FillGlycol(writer);
  prompts_.saveName = DataFile("good.quelvorfld");
  ASSERT_TRUE(writer.Save());
  const std::string good = ReadFileBytes(writer.FileName());

  TFitDocument other(folders_, prompts_, "another pass phrase");
  const std::vector<std::pair<const char*, std::string>> files{
      {"cut.quelvorfld", good.substr(0, good.size() / 2)},
      {"garbled.quelvorfld", good.substr(0, 40) + std::string(8, '\x7F') + good.substr(48)},
      {"empty.quelvorfld", ""},
  };
  for (const auto& [name, bytes] : files) {
    WriteFileAtomically(DataFile(name), bytes, false);
    TFitDocument doc(folders_, prompts_);
    doc.SetTradeName("Open one");
    prompts_.answer = TSaveAnswer::No;
    prompts_.errors.clear();
    EXPECT_FALSE(doc.OpenFile(DataFile(name))) << name;
    ASSERT_EQ(prompts_.errors.size(), 1u) << name;
    EXPECT_NE(prompts_.errors[0].find(name), std::string::npos) << prompts_.errors[0];
    EXPECT_EQ(doc.Header().TradeName, "Open one");
    EXPECT_EQ(doc.FileName(), UnsavedDocumentName);
    EXPECT_EQ(ReadFileBytes(DataFile(name)), bytes) << "a failed open leaves the file";
  }
  TFitDocument sealed(folders_, prompts_, "one pass phrase");
  FillGlycol(sealed);
  sealed.SetTradeName("Sealed glycol");
  prompts_.saveName = DataFile("sealed.quelvorfld");
  ASSERT_TRUE(sealed.Save());
  prompts_.errors.clear();
  EXPECT_FALSE(other.OpenFile(sealed.FileName()));
  EXPECT_EQ(prompts_.errors.size(), 1u) << "another pass phrase cannot read it";
}

// A name where no file is opens nothing: the open document stays as it was,
// with its name, and its next save goes where it went before.
TEST_F(FitDocument, OpeningANameWhereNoFileIsRefusesItAndKeepsTheOpenDocument) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  prompts_.saveName = DataFile("Kept");
  ASSERT_TRUE(doc.Save());
  const std::string kept = doc.FileName();
  fs::create_symlink(DataFile("gone.quelvorfld"), DataFile("dangling.quelvorfld"));
  for (const std::string name : {"missing.quelvorfld", "no-folder/missing.quelvorfld", "dangling.quelvorfld"}) {
    SCOPED_TRACE(name);
    prompts_.errors.clear();
    EXPECT_FALSE(doc.OpenFile(DataFile(name)));
    ASSERT_EQ(prompts_.errors.size(), 1u);
    EXPECT_TRUE(Contains(prompts_.errors[0], "\"" + DataFile(name) + "\"") &&
                Contains(prompts_.errors[0], "No such file or directory"))
        << prompts_.errors[0];
    EXPECT_EQ(doc.FileName(), kept);
    EXPECT_EQ(doc.Header().TradeName, "Test glycol 49");
  }
  doc.SetReference("after the refused opens");
  ASSERT_TRUE(doc.Save());
  EXPECT_FALSE(fs::exists(DataFile("missing.quelvorfld")));
  TFitDocument reader(folders_, prompts_);
  ASSERT_TRUE(reader.OpenFile(kept));
  EXPECT_EQ(reader.Header().Reference, "after the refused opens");
}

// The user renames or moves the document's file, or its folder, in a file
// manager and saves: Save says where the file is now and asks; it writes no
// second copy at the old name unasked, and keeps the document where it is
// now when he says so.
TEST_F(FitDocument, SavingAfterTheUserMovedTheFileAsksWhereToSaveIt) {
  const std::string folder = DataFile("work"), moved = DataFile("moved");
  struct Case {
    const char* what;
    std::function<void(const std::string& doc)> move;  // where the file is afterwards: its return
    std::string now;
    std::optional<TMovedAnswer> answer;  // unset: a Yes/No question (the name leads nowhere now)
    bool yes;
    std::string savedAt;  // empty: nothing saved
    // A second question: a fluid file under the new name has the old one's trade name.
    bool tradeNameAsked = false;
  };
  const std::vector<Case> cases = {
      {"renamed, Cancel", [&](const std::string& doc) { fs::rename(doc, folder + "/renamed.quelvorfld"); },
       folder + "/renamed.quelvorfld", TMovedAnswer::Cancel, false, ""},
      {"renamed, saved at the old name", [&](const std::string& doc) { fs::rename(doc, folder + "/renamed.quelvorfld"); },
       folder + "/renamed.quelvorfld", TMovedAnswer::SaveAtName, false, folder + "/Doc.quelvorfld"},
      {"renamed, kept where it is", [&](const std::string& doc) { fs::rename(doc, folder + "/renamed.quelvorfld"); },
       folder + "/renamed.quelvorfld", TMovedAnswer::KeepWhereItIs, true, folder + "/renamed.quelvorfld", true},
      {"its folder renamed, kept where it is", [&](const std::string&) { fs::rename(folder, moved); },
       moved + "/Doc.quelvorfld", std::nullopt, true, moved + "/Doc.quelvorfld"},
      {"its folder renamed, No", [&](const std::string&) { fs::rename(folder, moved); }, moved + "/Doc.quelvorfld",
       std::nullopt, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& gone : {folder, moved, folders_.FitFluids}) fs::remove_all(gone);
    fs::create_directories(folder);
    TFitDocument doc(folders_, prompts_);
    FillGlycol(doc);
    prompts_.saveName = folder + "/Doc.quelvorfld";
    ASSERT_TRUE(doc.Save());
    c.move(doc.FileName());
    const std::string before = ReadFileBytes(c.now);
    prompts_.questions.clear();
    prompts_.movedAnswer = c.answer;
    prompts_.confirm = c.yes;
    doc.SetReference("after the move");
    prompts_.errors.clear();
    EXPECT_EQ(doc.Save(), !c.savedAt.empty()) << (prompts_.errors.empty() ? "" : prompts_.errors[0]);
    ASSERT_EQ(prompts_.questions.size(), c.tradeNameAsked ? 2u : 1u);
    EXPECT_TRUE(Contains(prompts_.questions[0], c.now)) << prompts_.questions[0];
    if (c.tradeNameAsked) {
      EXPECT_TRUE(Contains(prompts_.questions[1], "already the name of the fluid in " + folders_.FitFluids + "Doc"))
          << prompts_.questions[1];
    }
    EXPECT_EQ(ReadFileBytes(c.now) == before, c.savedAt != c.now) << "the moved file changes only where kept";
    if (c.savedAt.empty()) {
      EXPECT_FALSE(fs::exists(folder + "/Doc.quelvorfld")) << "no second copy at the old name";
      EXPECT_TRUE(doc.Modified());
      continue;
    }
    EXPECT_EQ(doc.FileName(), c.savedAt);
    TFitDocument reader(folders_, prompts_);
    ASSERT_TRUE(reader.OpenFile(c.savedAt));
    EXPECT_EQ(reader.Header().Reference, "after the move");
  }
  prompts_.movedAnswer.reset();
}

// A document holds its folder and file from its save or open on; New lets
// go of them, so a drive they are on is free again.
TEST_F(FitDocument, NewLetsGoOfTheFolderAndFileTheDocumentHeld) {
  const std::string drive = DataFile("drive");
  fs::create_directories(drive);
  prompts_.saveName = drive + "/Held.quelvorfld";
  prompts_.answer = TSaveAnswer::No;
  for (const bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "opened" : "saved");
    TFitDocument doc(folders_, prompts_);
    doc.SetMarksOpenDocument(true);
    FillGlycol(doc);
    if (opened)
      ASSERT_TRUE(doc.OpenFile(prompts_.saveName));
    else
      ASSERT_TRUE(doc.Save());
    EXPECT_FALSE(testing::DescriptorsInto(drive).empty()) << "held while open";
    ASSERT_TRUE(doc.New());
    EXPECT_EQ(testing::DescriptorsInto(drive), std::vector<std::string>{});
  }
}

// A document of the built-in pass phrase opened under the user's own one says
// that it was not protected, and its next save seals it.
TEST_F(FitDocument, OwnPassPhraseSealsOlderDocumentsOnTheirNextSave) {
  TFitDocument writer(folders_, prompts_);
  FillGlycol(writer);
  prompts_.saveName = DataFile("older.quelvorfld");
  ASSERT_TRUE(writer.Save());
  const std::string path = writer.FileName();
  ASSERT_EQ(ReadFileBytes(path).substr(0, 4), std::string("\5\0\0\0", 4));

  TFitDocument own(folders_, prompts_, "site secret");
  prompts_.informations.clear();
  ASSERT_TRUE(own.OpenFile(path));
  ASSERT_EQ(prompts_.informations.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.informations[0], path)) << prompts_.informations[0];
  EXPECT_FALSE(own.Modified());
  own.SetReference("sealed");
  prompts_.informations.clear();
  ASSERT_TRUE(own.Save());
  EXPECT_EQ(ReadFileBytes(path).substr(0, 4), std::string("\0\1\0\0", 4));

  TFitDocument again(folders_, prompts_, "site secret");
  prompts_.informations.clear();
  ASSERT_TRUE(again.OpenFile(path));
  EXPECT_TRUE(prompts_.informations.empty()) << "a sealed document needs no notice";
  EXPECT_EQ(again.Header().Reference, "sealed");
  EXPECT_TRUE(again.SameContent(own));

  TFitDocument builtIn(folders_, prompts_);
  prompts_.errors.clear();
  EXPECT_FALSE(builtIn.OpenFile(path));
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.errors[0], "another pass phrase")) << prompts_.errors[0];
}

// What a reader takes from each fit section: counts, ranges and parameters.
std::map<std::string, std::string> FitSectionValues(const std::string& path) {
  const IniStore file = IniStore::Load(path);
  std::map<std::string, std::string> values;
  for (const std::string_view section : FitFluidSectionNames)
    for (const std::string& key : file.KeyNames(section))
      if (key.starts_with("Num") || key.starts_with("Indep_") || key.starts_with("A_"))
        values[std::string(section) + "." + key] = file.ReadString(section, key, "");
  return values;
}

TEST_F(FitDocument, ReopeningAndSavingKeepsEveryFit) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  ASSERT_TRUE(doc.FitAll().empty());
  prompts_.saveName = DataFile("Glycol");
  ASSERT_TRUE(doc.Save());
  EXPECT_TRUE(prompts_.informations.empty()) << "every fit made: nothing to add";
  const std::string fluidFile = doc.FitFluidPath();
  const auto fitted = FitSectionValues(fluidFile);
  for (const std::string_view section : FitFluidSectionNames)
    ASSERT_NE(fitted.at(std::string(section) + ".NumFitParams"), "0") << section;

  struct Case {
    const char* name;
    std::function<bool(TFitDocument&)> save;
  };
  const Case cases[] = {
      {"Save after an edit", [](TFitDocument& d) { d.SetReference("edited"); return d.Save(); }},
      {"Save As onto itself",
       [this](TFitDocument& d) {
         prompts_.confirm = true;  // the file there is replaced, as the dialog asks
         const bool saved = d.SaveAs();
         prompts_.confirm = false;
         return saved;
       }},
      {"one property fitted again", [](TFitDocument& d) { d.FitProperty(fpCp); return d.Save(); }},
  };
  for (const Case& c : cases) {
    TFitDocument reopened(folders_, prompts_);
    ASSERT_TRUE(reopened.OpenFile(DataFile("Glycol.quelvorfld"))) << c.name;
    prompts_.informations.clear();
    ASSERT_TRUE(c.save(reopened)) << c.name;
    EXPECT_EQ(FitSectionValues(fluidFile), fitted) << c.name;
    ASSERT_EQ(prompts_.informations.size(), 1u) << c.name;
    EXPECT_TRUE(Contains(prompts_.informations[0], "Density")) << prompts_.informations[0];
    EXPECT_TRUE(Contains(prompts_.informations[0], fluidFile)) << prompts_.informations[0];
    EXPECT_FALSE(Contains(prompts_.informations[0], "without")) << prompts_.informations[0];
  }

  // Without data to fit, the save says which properties have no fit.
  TFitDocument empty(folders_, prompts_);
  empty.SetFluidName("Brine");
  empty.SetTradeName("No data");
  prompts_.saveName = DataFile("NoData");
  prompts_.informations.clear();
  ASSERT_TRUE(empty.Save());
  ASSERT_EQ(prompts_.informations.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.informations[0], "without a fit")) << prompts_.informations[0];
}

// The fluid file describes the data the document holds when it is saved: a
// page changed after its fit is fitted again, or written without a fit when
// too little data is left.
TEST_F(FitDocument, ASaveFitsAgainWhatChangedSinceItsFit) {
  const auto sectionOf = [](const std::map<std::string, std::string>& values, const std::string& section) {
    std::map<std::string, std::string> part;
    for (const auto& [key, value] : values)
      if (key.starts_with(section + ".")) part[key] = value;
    return part;
  };
  struct Case {
    const char* name;
    std::function<void(TFitDocument&)> change;
    std::string section;  // the fit the change concerns
    bool fitLeft;
  };
  const Case cases[] = {
      {"a paste", [](TFitDocument& d) { d.PasteText(fpRho, Table(Rho, 1.1)); }, "Rho", true},
      {"an edited cell", [](TFitDocument& d) { d.SetCell(fpCp, 2, 3, 2.5); }, "Cp", true},
      {"other degrees", [](TFitDocument& d) { d.SetFrameDegrees(fpCond, 2, 2, 3); }, "Cond", true},
      {"a freezing curve of other points",
       [](TFitDocument& d) { d.PasteText(fpFreeze, "X\tTf\n10\t-3\n20\t-8\n30\t-15\n40\t-25\n50\t-37\n"); }, "Tf", true},
      {"too few rows left", [](TFitDocument& d) { d.SetTemperatureCount(fpMu, 1); }, "Mu", false},
  };
  int saved = 0;
  prompts_.confirm = true;  // to leave out the values a smaller count cuts off
  for (const Case& c : cases) {
    TFitDocument doc(folders_, prompts_);
    FillGlycol(doc);
    ASSERT_TRUE(doc.FitAll().empty());
    doc.SetTradeName("Changed glycol " + std::to_string(++saved));
    prompts_.saveName = DataFile("Changed" + std::to_string(saved));
    ASSERT_TRUE(doc.Save());
    const auto before = FitSectionValues(doc.FitFluidPath());
    c.change(doc);
    prompts_.informations.clear();
    ASSERT_TRUE(doc.Save()) << c.name;
    const auto after = FitSectionValues(doc.FitFluidPath());
    ASSERT_EQ(prompts_.informations.size(), 1u) << c.name;
    const std::string& said = prompts_.informations[0];

    if (c.fitLeft) {
      // The fit a fresh document makes of the changed data.
      TFitDocument fresh(folders_, prompts_);
      FillGlycol(fresh);
      fresh.SetTradeName("Fresh glycol " + std::to_string(saved));
      c.change(fresh);
      fresh.FitAll();
      prompts_.saveName = DataFile("Fresh" + std::to_string(saved));
      ASSERT_TRUE(fresh.SaveAs());
      // Keys of a longer earlier fit may stay in the file; its count says what is read.
      for (const auto& [key, value] : sectionOf(FitSectionValues(fresh.FitFluidPath()), c.section))
        EXPECT_EQ(after.at(key), value) << c.name << ": " << key;
      EXPECT_NE(after.at(c.section + ".NumFitParams"), "0") << c.name;
      EXPECT_NE(sectionOf(after, c.section), sectionOf(before, c.section)) << c.name;
      EXPECT_TRUE(Contains(said, "on saving")) << said;
    } else {
      EXPECT_EQ(after.at(c.section + ".NumFitParams"), "0") << c.name;
      EXPECT_TRUE(Contains(said, "without a fit")) << said;
    }
    for (const std::string other : {"Rho", "Cp", "Cond", "Mu", "Tf"}) {
      if (other == c.section) continue;
      EXPECT_EQ(sectionOf(after, other), sectionOf(before, other)) << c.name << ": " << other;
    }
  }
}

TEST_F(FitDocument, AFluidFileThisDocumentDidNotWriteIsNeverReplacedUnasked) {
  // One of the program's own fluids, whatever the answer.
  const std::string shipped = folders_.ProgramFluids + "ethanol.quelvorfit";
  const std::string shippedText = "[General]\r\nFluidName=Ethanol\r\nTradeName=Ethanol - water\r\nShipped=1\r\n";
  WriteFileAtomically(shipped, shippedText, false);
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  prompts_.confirm = true;
  prompts_.saveName = DataFile("ethanol");
  EXPECT_FALSE(doc.Save());
  EXPECT_EQ(ReadFileBytes(shipped), shippedText);
  EXPECT_FALSE(fs::exists(DataFile("ethanol.quelvorfld"))) << "nothing written";
  EXPECT_FALSE(doc.Named());
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.errors[0], shipped) && Contains(prompts_.errors[0], "Ethanol - water"))
      << prompts_.errors[0];

  // Its own fluid file it replaces without a question.
  prompts_.saveName = DataFile("Brine");
  ASSERT_TRUE(doc.Save());
  doc.SetReference("again");
  ASSERT_TRUE(doc.Save());
  EXPECT_TRUE(prompts_.questions.empty());
  const std::string fluidFile = doc.FitFluidPath();
  const std::string firstFluid = ReadFileBytes(fluidFile);

  // A document of the same name in another folder asks first.
  fs::create_directories(root_ / "elsewhere");
  TFitDocument other(folders_, prompts_);
  FillGlycol(other);
  other.SetTradeName("Other brine");
  prompts_.saveName = (root_ / "elsewhere" / "Brine.quelvorfld").string();
  prompts_.confirm = false;
  EXPECT_FALSE(other.Save());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], fluidFile)) << prompts_.questions[0];
  EXPECT_EQ(ReadFileBytes(fluidFile), firstFluid);
  EXPECT_FALSE(fs::exists(prompts_.saveName));
  prompts_.confirm = true;
  EXPECT_TRUE(other.Save());
  EXPECT_EQ(IniStore::Load(fluidFile).ReadString("General", "TradeName", ""), "Other brine");

  // A fluid file that names no document (an older one) is asked about too.
  const std::string older = folders_.FitFluids + "Older.quelvorfit";
  const std::string olderText = "[General]\r\nTradeName=Older brine\r\n";
  WriteFileAtomically(older, olderText, false);
  prompts_.saveName = DataFile("Older");
  prompts_.confirm = false;
  prompts_.questions.clear();
  EXPECT_FALSE(other.SaveAs());
  EXPECT_EQ(prompts_.questions.size(), 1u);
  EXPECT_EQ(ReadFileBytes(older), olderText);
}

TEST_F(FitDocument, ATradeNameAnotherFluidHasIsWarnedAboutOnce) {
  const std::string shipped = folders_.ProgramFluids + "propylene-glycol.quelvorfit";
  WriteFileAtomically(shipped, std::string_view("[General]\r\nTradeName=Propylene glycol - water\r\n"), false);
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  doc.SetBuiltInTradeNames({"Freezium"});
  doc.SetTradeName("propylene glycol - WATER");
  prompts_.saveName = DataFile("My PG");
  EXPECT_FALSE(doc.Save());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], "Propylene glycol - water") && Contains(prompts_.questions[0], shipped))
      << prompts_.questions[0];
  EXPECT_FALSE(fs::exists(DataFile("My PG.quelvorfld"))) << "the user chooses another name";

  prompts_.confirm = true;
  ASSERT_TRUE(doc.Save());
  EXPECT_TRUE(doc.Save());
  EXPECT_EQ(prompts_.questions.size(), 2u) << "asked once for a name kept";

  doc.SetTradeName("FREEZIUM");
  prompts_.confirm = false;
  EXPECT_FALSE(doc.Save());
  ASSERT_EQ(prompts_.questions.size(), 3u);
  EXPECT_TRUE(Contains(prompts_.questions[2], "Freezium")) << prompts_.questions[2];

  doc.SetTradeName("A name of its own");
  EXPECT_TRUE(doc.Save());
  EXPECT_EQ(prompts_.questions.size(), 3u) << "its own fluid file is no clash";
}

TEST_F(FitDocument, AHostileDocumentIsOpenedOrRefusedInBoundedTimeAndMemory) {
  const auto declaring = [&](const std::string& name, int cols, int rows) {
    TvlkIniFile ini(DataFile(name));
    ini.WriteString("General", "TradeName", "Huge");
    for (const char* section : {"Rho", "Cp", "Cond", "Mu", "Tf", "MV"}) {
      ini.WriteInteger(section, "NRow", rows);
      ini.WriteInteger(section, "NCol", cols);
    }
    ini.UpdateFile();
    return DataFile(name);
  };
  // About 1 MB of cells that all hold values.
  const auto fullGrid = [&] {
    TFitDocument writer(folders_, prompts_);
    writer.SetFluidName("Brine");
    writer.SetConcentrationCount(fpRho, 299);
    writer.SetTemperatureCount(fpRho, 329);
    for (int r = 0; r < 330; ++r)
      for (int c = 0; c < 300; ++c) writer.SetCell(fpRho, c, r, r + c);
    prompts_.saveName = DataFile("full.quelvorfld");
    EXPECT_TRUE(writer.Save());
    return writer.FileName();
  };
  const std::string fifo = DataFile("pipe.quelvorfld");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = DataFile("huge.quelvorfld");
  std::ofstream(huge).close();
  fs::resize_file(huge, 3ull << 30);  // sparse: takes no disk
  struct Case {
    const char* what;
    std::string path;
    const char* refusal;  // part of the message; empty when the document opens
  };
  const std::vector<Case> cases = {
      {"six grids of 64 x 65536 cells without values", declaring("declared.quelvorfld", 64, 65536),
       "declares more cells than it holds values"},
      {"grids beyond the limits", declaring("beyond.quelvorfld", 65536, 65536), "more cells than this program can hold"},
      {"a small grid without values", declaring("small.quelvorfld", 10, 20), ""},
      {"pipe", fifo, "no file but a pipe or a device"},
      {"3 GB", huge, "huge.quelvorfld"},
      {"a grid full of values", fullGrid(), ""},
  };
  for (const Case& c : cases) {
    TFitDocument doc(folders_, prompts_);
    prompts_.errors.clear();
    bool opened = false;
    testing::ExpectWithinReaderBudget(c.what, [&] { opened = doc.OpenFile(c.path); });
    if (*c.refusal == '\0') {
      EXPECT_TRUE(opened) << c.what << ": " << (prompts_.errors.empty() ? "" : prompts_.errors[0]);
    } else {
      EXPECT_FALSE(opened) << c.what;
      ASSERT_EQ(prompts_.errors.size(), 1u) << c.what;
      EXPECT_NE(prompts_.errors[0].find(c.refusal), std::string::npos) << c.what << ": " << prompts_.errors[0];
      EXPECT_EQ(doc.Grid(fpCp).ColCount(), 2) << c.what;
    }
  }
}

TEST_F(FitDocument, AHostilePasteIsTakenOrRefusedInBoundedTimeAndMemoryAndARefusalKeepsTheGrid) {
  const auto repeated = [](const std::string& text, int times) {
    std::string copies;
    for (int i = 0; i < times; ++i) copies += text;
    return copies;
  };
  // Lines of text made by line(i) until the text holds about 1 MB.
  const auto lines = [](const std::function<std::string(int)>& line) {
    std::string text;
    for (int i = 0; text.size() < testing::HostileFileBytes; ++i) text += line(i);
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    const char* refusal;  // part of the message; empty when the table is taken
  };
  const std::vector<Case> cases = {
      {"10 columns once, then 1999 short lines", std::string(9, '\t') + "1\n" + repeated("1\n", 1999),
       "far more cells than it holds values"},
      {"60 columns once, then 60000 short lines", std::string(59, '\t') + "1\n" + repeated("1\n", 60000),
       "larger than a page takes"},
      {"more lines than a grid holds", std::string(70000, '\n'), "larger than a page takes"},
      {"1 MB of values", lines([&](int) { return "1" + repeated("\t1", 24) + "\n"; }), "larger than a page takes"},
      {"the most a page takes", repeated("1\t1\n", MaxPastedLines), ""},
  };
  for (const Case& c : cases) {
    TFitDocument doc(folders_, prompts_);
    doc.PasteText(fpCond, "T\tX\n1\t2\n");
    const TFitGridData before = doc.Grid(fpCond);
    std::string message;
    testing::ExpectWithinReaderBudget(c.what, [&] {
      try {
        doc.PasteText(fpCond, c.text);
      } catch (const std::length_error& error) {
        message = error.what();
      }
    });
    if (*c.refusal == '\0') {
      EXPECT_EQ(message, "") << c.what;
    } else {
      EXPECT_NE(message.find(c.refusal), std::string::npos) << c.what << ": " << message;
      EXPECT_TRUE(doc.Grid(fpCond) == before) << c.what;
    }
  }
}

TEST_F(FitDocument, PasteFollowsTheLongestLineAndNamesTheCellsThatAreNoNumbers) {
  TFitDocument doc(folders_, prompts_);
  const TPasteOutcome refused = doc.PasteText(fpCond, "T\\X\t10\t20\n-5\t0,5\n0\t0.52\tx\t0.6\n");
  EXPECT_EQ(refused.Message, "These pasted cells are not numbers and were left empty:\n"
                             "row 2, column 2: \"0,5\"\nrow 3, column 3: \"x\"")
      << "the corner's caption is not named";
  EXPECT_TRUE(refused.CellsRefused);
  const TFitGridData& grid = doc.Grid(fpCond);
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.StoredValue(2, 0), 20);
  EXPECT_EQ(grid.StoredValue(3, 2), 0.6);
  EXPECT_FALSE(grid.HasValue(1, 1)) << "another decimal separator is no number";
  EXPECT_FALSE(grid.HasValue(2, 2));
  EXPECT_FALSE(grid.HasValue(3, 1));
  prompts_.confirm = true;  // to put the values beyond two columns and rows aside
  EXPECT_EQ(doc.PasteText(fpCond, "1\t2\t3\n").Message,
            "A single line is no table and was not taken: \"1  2  3\"");
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_FALSE(grid.HasValue(0, 1));
}

// Pages whose first row holds captions take a first line of numbers as data
// below them; a first line with text is the captions, and the answer says so.
TEST_F(FitDocument, AFirstLineOfNumbersIsDataAndASkippedLineIsNamed) {
  struct Case {
    const char* what;
    TFitPage page;
    bool pure;
    const char* text;
    int rows;
    double firstData;  // cell (0, 1)
    const char* message;
  };
  const Case cases[] = {
      {"freezing points without captions", fpFreeze, false, "10\t-3.0\n20\t-7.9\n30\t-13.8\n40\t-21.3\n50\t-31\n", 6,
       10, ""},
      {"freezing points with captions", fpFreeze, false, "X\tTf\n10\t-3\n20\t-7.9\n", 3, 10,
       "Line 1 was taken as the captions, not as data: \"X  Tf\""},
      {"one line of freezing points", fpFreeze, false, "10\t-3\n", 2, 10, ""},
      {"a data sheet's minus signs", fpFreeze, false, "10\t\u22123.0\n20\t\u20137.9\n", 3, 10, ""},
      {"conversion without captions", fpConversion, false, "10\t10.4\n20\t20.7\n", 3, 10, ""},
      {"pure fluid without captions", fpRho, true, "0\t1000\n10\t999.7\n", 3, 0, ""},
      {"pure fluid with captions", fpRho, true, "T\tRho\n0\t1000\n10\t999.7\n", 3, 0,
       "Line 1 was taken as the captions, not as data: \"T  Rho\""},
      {"a solution's concentrations", fpRho, false, "0\t10\t20\n-5\t1000\t1010\n", 2, -5, ""},
  };
  for (const Case& c : cases) {
    TFitDocument doc(folders_, prompts_);
    doc.SetPureFluid(c.pure);
    const TPasteOutcome outcome = doc.PasteText(c.page, c.text);
    EXPECT_EQ(outcome.Message, c.message) << c.what;
    EXPECT_FALSE(outcome.CellsRefused) << c.what;
    EXPECT_EQ(doc.Grid(c.page).RowCount(), c.rows) << c.what;
    EXPECT_EQ(doc.Grid(c.page).StoredValue(0, 1), c.firstData) << c.what;
  }
  TFitDocument doc(folders_, prompts_);
  doc.PasteText(fpFreeze, "10\t-3.0\n20\t-7.9\n30\t-13.8\n40\t-21.3\n50\t-31\n");
  doc.SetGroupDegree(TOneIndepGroup::TfOfX, 3);
  doc.FitFreezingCurve();
  EXPECT_EQ(doc.Fit(fiTf).GetNumPoints(), 5) << "every pasted line is a point";
}

TEST_F(FitDocument, APasteBeyondThePageLimitsIsRefusedBeforeTheGridChanges) {
  TFitDocument doc(folders_, prompts_);
  prompts_.confirm = true;  // a small table after a large one keeps the rest aside
  doc.PasteText(fpCp, "T\\X\t10\n0\t4.1\n");
  const TFitGridData before = doc.Grid(fpCp);
  const auto table = [](int cols, int lines) {
    std::string line = "1";
    for (int c = 1; c < cols; ++c) line += "\t2";
    std::string text;
    for (int r = 0; r < lines; ++r) text += line + "\n";
    return text;
  };
  struct Case {
    int cols, lines;
    bool taken;
  };
  for (const Case& c : {Case{2, MaxPastedLines, true}, Case{2, MaxPastedLines + 1, false},
                        Case{20, 1000, true}, Case{21, 1000, false}, Case{60, 60000, false}}) {
    std::string message;
    try {
      doc.PasteText(fpCp, table(c.cols, c.lines));
    } catch (const std::length_error& error) {
      message = error.what();
    }
    EXPECT_EQ(message.empty(), c.taken) << c.cols << " x " << c.lines << ": " << message;
    if (c.taken) {
      EXPECT_EQ(doc.Grid(fpCp).RowCount(), c.lines) << c.cols << " x " << c.lines;
      doc.PasteText(fpCp, "T\\X\t10\n0\t4.1\n");
    } else {
      EXPECT_TRUE(Contains(message, "at most 10000 lines and 20000 cells")) << message;
      EXPECT_TRUE(doc.Grid(fpCp) == before) << c.cols << " x " << c.lines;
    }
  }

  // One line of numbers is data on the freezing-point page: as bounded.
  const TFitGridData freezing = doc.Grid(fpFreeze);
  EXPECT_THROW(doc.PasteText(fpFreeze, table(30000, 1)), std::length_error);
  EXPECT_TRUE(doc.Grid(fpFreeze) == freezing);
}

// The summary beside the grid gives the reason a fit could not be made and
// what to change.
TEST_F(FitDocument, AFitThatCannotBeMadeSaysWhyInItsSummary) {
  TFitDocument doc(folders_, prompts_);
  // Three concentrations by five temperatures for the default degrees' 18 terms.
  doc.PasteText(fpRho, "T\\X\t10\t20\t30\n-10\t1030\t1040\t1050\n0\t1025\t1035\t1045\n10\t1020\t1030\t1040\n"
                       "20\t1014\t1025\t1035\n30\t1008\t1019\t1029\n");
  doc.FitProperty(fpRho);
  EXPECT_EQ(doc.Summary(fiRho), (std::vector<std::string>{" Failure", " 15 data points for 18 parameters.",
                                                          " Lower the degrees or add data points."}));
  EXPECT_TRUE(std::find(doc.Report(fiRho).begin(), doc.Report(fiRho).end(),
                        "  Number of datapoints                = 15") != doc.Report(fiRho).end())
      << "the full report stays";
  doc.SetFrameDegrees(fpRho, 2, 2, 2);
  doc.FitProperty(fpRho);
  EXPECT_EQ(doc.Summary(fiRho).front(), " Successful fit");

  doc.PasteText(fpFreeze, "X\tTf\n10\t-3\n20\t-8\n");
  doc.FitFreezingCurve();
  EXPECT_EQ(doc.Summary(fiTf), (std::vector<std::string>{" Failure", " 2 data points for 4 parameters.",
                                                         " Lower the degree or add data points."}));

  // A fault clears the fit; its reason stays in both memos.
  doc.SetPureFluid(true);
  doc.SetFrameDegrees(fpMu, 1, 0, 0);
  doc.PasteText(fpMu, "T\tMu\n0\t200\n10\t0\n20\t120\n");
  doc.FitProperty(fpMu);
  ASSERT_EQ(doc.Summary(fiMu).size(), 2u);
  EXPECT_TRUE(Contains(doc.Summary(fiMu)[1], "not positive")) << doc.Summary(fiMu)[1];
  EXPECT_EQ(doc.Report(fiMu).size(), 2u);
}

// A fluid file tells which document wrote it by the document's identifier,
// not by a path that shows the user's folders; files of older builds, which
// name the path, still match their document.
TEST_F(FitDocument, AFluidFileNamesNoFolderAndStillKnowsItsDocument) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  prompts_.saveName = DataFile("Named");
  ASSERT_TRUE(doc.Save());
  const std::string fluidFile = doc.FitFluidPath();
  const std::string text = ReadFileBytes(fluidFile);
  EXPECT_FALSE(Contains(text, root_.string())) << text;
  const IniStore written = IniStore::Load(fluidFile);
  EXPECT_EQ(written.ReadString("General", "DocumentId", ""), doc.DocumentId());
  EXPECT_EQ(doc.DocumentId().size(), 32u);
  EXPECT_FALSE(written.ValueExists("General", "Document"));

  TFitDocument reopened(folders_, prompts_);
  ASSERT_TRUE(reopened.OpenFile(doc.FileName()));
  EXPECT_EQ(reopened.DocumentId(), doc.DocumentId());

  // The document and fluid file of an older build: no identifier, the path.
  {
    TvlkIniFile ini(doc.FileName());
    ini.DeleteKey("General", "DocumentId");
    ini.UpdateFile();
  }
  IniStore older = IniStore::Load(fluidFile);
  older.DeleteKey("General", "DocumentId");
  older.SetValue("General", "Document", doc.FileName());
  older.Save(fluidFile);
  TFitDocument opened(folders_, prompts_);
  ASSERT_TRUE(opened.OpenFile(doc.FileName()));
  opened.SetReference("saved again");
  ASSERT_TRUE(opened.Save());
  EXPECT_TRUE(prompts_.questions.empty()) << "its own fluid file, named by path";
  const IniStore rewritten = IniStore::Load(fluidFile);
  EXPECT_EQ(rewritten.ReadString("General", "DocumentId", ""), opened.DocumentId());
  EXPECT_FALSE(rewritten.ValueExists("General", "Document")) << "the path is gone";

  // Another document's fluid file of an older build is asked about, naming it.
  const std::string otherPath = (root_ / "elsewhere" / "Named.quelvorfld").string();
  older = IniStore::Load(fluidFile);
  older.DeleteKey("General", "DocumentId");
  older.SetValue("General", "Document", otherPath);
  older.Save(fluidFile);
  opened.SetReference("and again");
  EXPECT_FALSE(opened.Save());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], otherPath)) << prompts_.questions[0];
}

// A file manager's copy carries the document's identifier: it is another
// document all the same, and the two never replace each other's fluid file
// without a question.
TEST_F(FitDocument, ACopyOfADocumentNeverReplacesTheOriginalsFluidFileUnasked) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  doc.SetTradeName("Brine A");
  prompts_.saveName = DataFile("A");
  ASSERT_TRUE(doc.Save());
  const std::string fluidFile = doc.FitFluidPath();
  const auto fluidTradeName = [&] { return IniStore::Load(fluidFile).ReadString("General", "TradeName", ""); };
  const std::string copy = (root_ / "Y" / "A.quelvorfld").string();
  fs::create_directories(root_ / "Y");
  fs::copy_file(doc.FileName(), copy);

  // The original, opened where it was saved, is still the fluid file's own.
  TFitDocument original(folders_, prompts_);
  ASSERT_TRUE(original.OpenFile(doc.FileName()));
  original.SetReference("edited where it was saved");
  ASSERT_TRUE(original.Save());
  EXPECT_TRUE(prompts_.questions.empty());

  TFitDocument copied(folders_, prompts_);
  ASSERT_TRUE(copied.OpenFile(copy));
  EXPECT_EQ(copied.FitFluidPath(), fluidFile);
  copied.SetTradeName("Brine A variant");
  EXPECT_FALSE(copied.Save());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], fluidFile) && Contains(prompts_.questions[0], "copy"))
      << prompts_.questions[0];
  EXPECT_EQ(fluidTradeName(), "Brine A");
  prompts_.confirm = true;
  ASSERT_TRUE(copied.Save());
  EXPECT_EQ(fluidTradeName(), "Brine A variant");
  copied.SetReference("saved again");
  ASSERT_TRUE(copied.Save());
  EXPECT_EQ(prompts_.questions.size(), 2u) << "the copy's own fluid file now";

  // Nor does the original flip it back.
  prompts_.confirm = false;
  original.SetReference("edited again");
  EXPECT_FALSE(original.Save());
  EXPECT_EQ(prompts_.questions.size(), 3u);
  EXPECT_EQ(fluidTradeName(), "Brine A variant");

  // Saved as a file of the same name elsewhere, the question names where it was.
  fs::create_directories(root_ / "Z");
  prompts_.saveName = (root_ / "Z" / "A.quelvorfld").string();
  EXPECT_FALSE(copied.SaveAs());
  ASSERT_EQ(prompts_.questions.size(), 4u);
  EXPECT_TRUE(Contains(prompts_.questions[3], copy)) << prompts_.questions[3];
}

// The same document in two windows: the later save asks before it replaces
// what the other saved, in the document and in the fluid file.
TEST_F(FitDocument, ASaveOverFilesChangedSinceTheyWereReadAsksFirst) {
  TFitDocument first(folders_, prompts_);
  FillGlycol(first);
  prompts_.saveName = DataFile("Shared");
  ASSERT_TRUE(first.Save());
  const std::string path = first.FileName(), fluidFile = first.FitFluidPath();
  TFitDocument second(folders_, prompts_);
  ASSERT_TRUE(second.OpenFile(path));
  const auto storedReference = [&] {
    TFitDocument reader(folders_, prompts_);
    EXPECT_TRUE(reader.OpenFile(path));
    return reader.Header().Reference;
  };
  const auto fluidReference = [&] { return IniStore::Load(fluidFile).ReadString("General", "Reference", ""); };

  first.SetReference("first");
  ASSERT_TRUE(first.Save());
  second.SetReference("second");
  EXPECT_FALSE(second.Save());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], path) && Contains(prompts_.questions[0], "changed on disk"))
      << prompts_.questions[0];
  EXPECT_EQ(storedReference(), "first");
  EXPECT_EQ(fluidReference(), "first");
  prompts_.confirm = true;
  ASSERT_TRUE(second.Save());
  EXPECT_EQ(prompts_.questions.size(), 2u) << "the fluid file of that same save is not asked about again";
  EXPECT_EQ(storedReference(), "second");
  EXPECT_EQ(fluidReference(), "second");
  second.SetReference("unasked");
  ASSERT_TRUE(second.Save());
  EXPECT_EQ(prompts_.questions.size(), 2u) << "as this window left them";

  // The fluid file alone changed elsewhere: replace, keep it (the document
  // alone is saved, and the message says so) or save nothing.
  const auto touchFluidFile = [&] {
    IniStore fluid = IniStore::Load(fluidFile);
    fluid.SetValue("General", "Reference", "elsewhere");
    fluid.Save(fluidFile);
  };
  touchFluidFile();
  prompts_.replaceAnswer = TSaveAnswer::Cancel;
  second.SetReference("third");
  EXPECT_FALSE(second.Save());
  ASSERT_EQ(prompts_.questions.size(), 3u);
  EXPECT_TRUE(Contains(prompts_.questions[2], fluidFile) && Contains(prompts_.questions[2], "changed since"))
      << prompts_.questions[2];
  EXPECT_EQ(storedReference(), "unasked");
  prompts_.replaceAnswer = TSaveAnswer::No;
  prompts_.informations.clear();
  ASSERT_TRUE(second.Save());
  EXPECT_FALSE(second.Modified());
  EXPECT_EQ(storedReference(), "third");
  EXPECT_EQ(fluidReference(), "elsewhere");
  ASSERT_EQ(prompts_.informations.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.informations[0], fluidFile) && Contains(prompts_.informations[0], "left as it is"))
      << prompts_.informations[0];
  prompts_.replaceAnswer = TSaveAnswer::Yes;
  second.SetReference("fourth");
  ASSERT_TRUE(second.Save());
  EXPECT_EQ(fluidReference(), "fourth");
}

// A document of an earlier build holds its identifier but no note of where
// it was saved: the question says what may be, and the document's data can
// still be saved without the fluid file.
TEST_F(FitDocument, ADocumentOfAnEarlierBuildIsAskedAboutTrulyAndCanBeSavedAlone) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  prompts_.saveName = DataFile("Earlier");
  ASSERT_TRUE(doc.Save());
  const std::string fluidFile = doc.FitFluidPath();
  {
    TvlkIniFile ini(doc.FileName());
    ini.DeleteKey("General", "SavedAt");
    ini.UpdateFile();
  }
  TFitDocument opened(folders_, prompts_);
  ASSERT_TRUE(opened.OpenFile(doc.FileName()));
  opened.SetReference("edited");
  prompts_.replaceAnswer = TSaveAnswer::No;
  ASSERT_TRUE(opened.Save());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  const std::string& question = prompts_.questions[0];
  EXPECT_TRUE(Contains(question, fluidFile) && Contains(question, "earlier version") && Contains(question, "copy") &&
              Contains(question, "moved"))
      << question;
  EXPECT_FALSE(Contains(question, "did not write")) << question;
  EXPECT_EQ(IniStore::Load(fluidFile).ReadString("General", "Reference", ""), "Synthetic table");
  ASSERT_FALSE(prompts_.informations.empty());
  EXPECT_TRUE(Contains(prompts_.informations.back(), "Save Fluid As")) << prompts_.informations.back();
  TFitDocument reread(folders_, prompts_);
  ASSERT_TRUE(reread.OpenFile(doc.FileName()));
  EXPECT_EQ(reread.Header().Reference, "edited");

  // Leaving the fluid file as it is settles nothing: every later save, in
  // the same window or after reopening, asks the same, never calls the file
  // another document's; replacing it makes it the document's own.
  const auto savedAgain = [&](TFitDocument& document, const std::string& reference) {
    document.SetReference(reference);
    const std::size_t asked = prompts_.questions.size();
    EXPECT_TRUE(document.Save()) << reference;
    return prompts_.questions.size() == asked ? std::string() : prompts_.questions.back();
  };
  const auto asksAsBefore = [&](TFitDocument& document) {
    const std::string again = savedAgain(document, "again");
    EXPECT_TRUE(Contains(again, "earlier version") && Contains(again, fluidFile)) << again;
    EXPECT_FALSE(Contains(again, "did not write") || Contains(again, "another document")) << again;
  };
  asksAsBefore(opened);
  asksAsBefore(opened);
  TFitDocument later(folders_, prompts_);
  ASSERT_TRUE(later.OpenFile(doc.FileName()));
  asksAsBefore(later);
  EXPECT_EQ(IniStore::Load(fluidFile).ReadString("General", "Reference", ""), "Synthetic table");
  prompts_.replaceAnswer = TSaveAnswer::Yes;
  EXPECT_FALSE(savedAgain(later, "replaced").empty());
  EXPECT_EQ(IniStore::Load(fluidFile).ReadString("General", "Reference", ""), "replaced");
  EXPECT_EQ(savedAgain(later, "its own"), "") << "the fluid file is this document's now";
  TFitDocument settled(folders_, prompts_);
  ASSERT_TRUE(settled.OpenFile(doc.FileName()));
  EXPECT_EQ(savedAgain(settled, "reopened"), "");
  EXPECT_EQ(IniStore::Load(fluidFile).ReadString("General", "Reference", ""), "reopened");
}

// Quelvor lists no fluid without a trade name: the save's message says so.
TEST_F(FitDocument, AFluidFileWithoutATradeNameIsReportedAsNotListed) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  doc.SetTradeName("");
  prompts_.saveName = DataFile("Nameless");
  ASSERT_TRUE(doc.Save());
  EXPECT_TRUE(fs::exists(doc.FitFluidPath()));
  ASSERT_EQ(prompts_.informations.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.informations[0], doc.FitFluidPath()) &&
              Contains(prompts_.informations[0], "no trade name") &&
              Contains(prompts_.informations[0], "does not list"))
      << prompts_.informations[0];
}

// A second window opening a document another one has open asks first; the
// mark goes with the window that held it.
TEST_F(FitDocument, ASecondWindowOpeningTheSameDocumentAsksFirst) {
  TFitDocument first(folders_, prompts_);
  first.SetMarksOpenDocument(true);
  FillGlycol(first);
  prompts_.saveName = DataFile("Marked");
  ASSERT_TRUE(first.Save());
  TFitDocument second(folders_, prompts_);
  second.SetMarksOpenDocument(true);
  EXPECT_FALSE(second.OpenFile(first.FileName()));
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], first.FileName()) && Contains(prompts_.questions[0], "another"))
      << prompts_.questions[0];
  EXPECT_FALSE(second.Named());

  // Saved as that file from elsewhere, it asks too.
  TFitDocument third(folders_, prompts_);
  third.SetMarksOpenDocument(true);
  FillGlycol(third);
  prompts_.saveName = first.FileName();
  EXPECT_FALSE(third.SaveAs());
  EXPECT_EQ(prompts_.questions.size(), 2u);

  ASSERT_TRUE(first.New());
  EXPECT_TRUE(second.OpenFile(prompts_.saveName));
  EXPECT_EQ(prompts_.questions.size(), 2u);
}

// A fluid file that is a link is named with where it leads, and a file
// that is no fluid file is not called one: a text file, a bare [General],
// names outside it; a file with the fluid's names in [General] is one.
TEST_F(FitDocument, TheReplaceQuestionNamesWhereALinkLeadsAndWhatIsNoFluidFile) {
  struct Case {
    const char* content;
    bool fluidFile;
  };
  const Case cases[] = {{"chapter one\n", false},
                        {"[General]\n", false},
                        {"[General]\nPureFluid=0\n[Rho]\nTradeName=Other\n", false},
                        {"[General]\nTradeName=Other\n", true}};
  fs::create_directories(folders_.FitFluids);
  const std::string fluidFile = folders_.FitFluids + "A.quelvorfit";
  prompts_.saveName = DataFile("A.quelvorfld");
  prompts_.replaceAnswer = TSaveAnswer::Cancel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TFitDocument doc(folders_, prompts_);
    FillGlycol(doc);
    const std::string target = scratch_.Write("home/target.txt", c.content);
    fs::remove(fluidFile);
    fs::create_symlink(target, fluidFile);
    prompts_.questions.clear();
    EXPECT_FALSE(doc.Save());
    ASSERT_EQ(prompts_.questions.size(), 1u);
    const std::string& question = prompts_.questions[0];
    EXPECT_TRUE(Contains(question, fluidFile + " (a link to " + target + ")")) << question;
    EXPECT_EQ(Contains(question, "is no fluid file QuelvorFit can read"), !c.fluidFile) << question;
    EXPECT_EQ(Contains(question, "\"Other\", which this document did not write"), c.fluidFile) << question;
    EXPECT_EQ(testing::ReadAll(target), c.content);
  }
}

// A document's name that became a link since this window opened or saved it
// is asked about naming where it leads, not taken for a change on disk; a
// link another user made is refused before any question.
TEST_F(FitDocument, ADocumentNameThatBecameALinkIsAskedAboutOrRefused) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  prompts_.saveName = DataFile("Linked");
  ASSERT_TRUE(doc.Save());
  const std::string path = doc.FileName();
  const std::string thesis = scratch_.Write("home/thesis.txt", "chapter one\n");
  fs::remove(path);
  fs::create_symlink(thesis, path);
  prompts_.questions.clear();
  prompts_.errors.clear();
  doc.SetReference("changed");
  EXPECT_FALSE(doc.Save());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  const std::string& question = prompts_.questions[0];
  EXPECT_TRUE(Contains(question, path + " was a file") && Contains(question, "link to " + thesis) &&
              !Contains(question, "changed on disk"))
      << question;
  EXPECT_EQ(testing::ReadAll(thesis), "chapter one\n");

  if (::geteuid() != 0) return;  // another user's link needs root
  ASSERT_EQ(::lchown(path.c_str(), testing::kUnprivilegedUser, testing::kUnprivilegedUser), 0);
  EXPECT_FALSE(doc.Save());
  EXPECT_EQ(prompts_.questions.size(), 1u);
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.errors[0], "\"" + path + "\"") && Contains(prompts_.errors[0], "\"" + thesis + "\"") &&
              Contains(prompts_.errors[0], "another user"))
      << prompts_.errors[0];
  EXPECT_EQ(testing::ReadAll(thesis), "chapter one\n");
}

// What another program or a member of the user's group put at the document's
// name since this window saved it: a question is asked only where its Yes can
// be carried out, and Yes carries it out; what no save can replace (a pipe,
// a device, the member's file he lets nobody replace, his link) is refused
// at once with its reason. Nothing waits on a pipe, reads a device, or reads
// a byte of a huge file.
TEST_F(FitDocument, ASaveAsksOnlyWhereYesCanBeCarriedOutAndRefusesTheRestAtOnce) {
  const bool asRoot = ::geteuid() == 0;  // the member's cases need a second user
  ::chmod(root_.c_str(), 0755);
  const std::string team = asRoot ? (root_ / "T").string() : DataFile("T");
  if (asRoot) testing::MakeTeamFolder(team);
  fs::create_directories(team);
  const std::string notes = scratch_.Write("home/notes.txt", "the user's notes");
  if (asRoot) ::chown(notes.c_str(), testing::kTeamUser, testing::kTeamGroup);
  ::chmod(notes.c_str(), 0600);
  TFitFolders folders = folders_;
  folders.FitFluids = team + "/fluids/";
  struct Case {
    const char* what;
    bool member;  // needs the second user
    std::function<void(const std::string& doc)> put;
    std::string refused;  // the reason said at once; empty: asked, and Yes saves
    std::string asked;
  };
  const std::vector<Case> cases = {
      {"a pipe", false,
       [](const std::string& doc) {
         fs::remove(doc), ::mkfifo(doc.c_str(), 0666);
         testing::GiveToTeamUser(doc);
       },
       "it is no file but a pipe or a device", ""},
      {"the user's own link, now to a device", false,
       [](const std::string& doc) {
         fs::remove(doc), fs::create_symlink("/dev/zero", doc);
         testing::GiveToTeamUser(doc);
       },
       "\"/dev/zero\": it is no file but a pipe or a device", ""},
      {"the user's own file, now 20 GB", false, [](const std::string& doc) { ::truncate(doc.c_str(), 20ll << 30); }, "",
       "is now a file of more than 256 MiB"},
      {"the member's pipe", true,
       [](const std::string& doc) {
         fs::remove(doc), ::mkfifo(doc.c_str(), 0666);
         testing::GiveToMember(doc, 0666);
       },
       "it is no file but a pipe or a device", ""},
      {"the member's read-only file", true,
       [](const std::string& doc) {
         fs::remove(doc), std::ofstream(doc) << "his";
         testing::GiveToMember(doc, 0644);
       },
       "the file belongs to the user nobody", ""},
      {"the member's 20 GB file", true,
       [](const std::string& doc) {
         fs::remove(doc), std::ofstream(doc) << "his";
         ::truncate(doc.c_str(), 20ll << 30);
         testing::GiveToMember(doc, 0644);
       },
       "the file belongs to the user nobody", ""},
      {"the member's file anyone may write", true,
       [](const std::string& doc) {
         fs::remove(doc), std::ofstream(doc) << "his";
         testing::GiveToMember(doc, 0666);
       },
       "", "The file there belongs to the user nobody"},
      {"the member's link to the user's notes", true,
       [&](const std::string& doc) {
         fs::remove(doc), fs::create_symlink(notes, doc);
         testing::GiveToMember(doc, 0);
       },
       "is a symbolic link to \"" + notes + "\" that another user made", ""},
  };
  std::vector<std::function<void()>> puts;
  std::vector<const Case*> run;
  for (const Case& c : cases) {
    if (c.member && !asRoot) continue;
    run.push_back(&c);
    puts.push_back([&c, doc = team + "/" + std::to_string(puts.size()) + ".quelvorfld"] { c.put(doc); });
  }
  const auto said = testing::RunAsTeamUserAndPut(
      [&](const testing::TeamPut& put) {
        std::string failures;
        for (std::size_t k = 0; k < run.size(); ++k) {
          const Case& c = *run[k];
          const std::string doc = team + "/" + std::to_string(k) + ".quelvorfld";
          const auto fail = [&](const std::string& why) { failures += std::string(c.what) + ": " + why + "\n"; };
          TFitDocument window(folders, prompts_);
          FillGlycol(window);
          window.SetTradeName("Glycol " + std::to_string(k));
          prompts_.saveName = doc;
          if (!window.Save()) fail("first save: " + (prompts_.errors.empty() ? "" : prompts_.errors.back()));
          put(static_cast<int>(k));
          prompts_.questions.clear();
          prompts_.errors.clear();
          prompts_.confirm = false;
          window.SetReference("changed");
          // In a child of its own, so that a save waiting on a pipe fails here.
          const bool answered = testing::ReturnsWithin(5, [&] {
            const bool saved = window.Save();
            const std::string& said = c.refused.empty() ? c.asked : c.refused;
            const std::vector<std::string>& shown = c.refused.empty() ? prompts_.questions : prompts_.errors;
            const std::size_t others = c.refused.empty() ? prompts_.errors.size() : prompts_.questions.size();
            for (const std::string& text : shown) std::fprintf(stderr, "%s: %s\n", c.what, text.c_str());
            return !saved && others == 0 && shown.size() == 1 && Contains(shown[0], said);
          });
          if (!answered) fail(c.refused.empty() ? "not asked as expected" : "not refused as expected");
          if (!c.refused.empty()) continue;
          prompts_.confirm = true;
          if (!window.Save()) fail("Yes did not save: " + (prompts_.errors.empty() ? "" : prompts_.errors.back()));
          struct stat info {};
          if (::lstat(doc.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            fail("not the user's file now");
          TFitDocument reader(folders, prompts_);
          if (!reader.OpenFile(doc) || reader.Header().Reference != "changed") fail("not what was saved");
        }
        if (testing::ReadAll(notes) != "the user's notes") failures += "the notes were written\n";
        return failures;
      },
      puts);
  ASSERT_TRUE(said.has_value());
  EXPECT_EQ(*said, "");
}

// A document keeps values aside by their cells: one with 100,000 of them
// opens as fast as any of its size and in memory proportional to them, all
// kept; a count no grid can hold is refused, naming the grid.
TEST_F(FitDocument, KeptValuesOpenInTimeProportionalToTheirNumberAndACountNoGridHoldsIsRefused) {
  const auto keeping = [&](const std::string& name, std::size_t count) {
    std::vector<std::uint8_t> bytes(count * 18);
    for (std::size_t i = 0; i < count; ++i) {
      std::uint8_t* at = bytes.data() + i * 18;
      const std::uint32_t cell[2] = {static_cast<std::uint32_t>(2 + i % 1000), static_cast<std::uint32_t>(2 + i / 1000)};
      for (int k = 0; k < 8; ++k) at[k] = static_cast<std::uint8_t>(cell[k / 4] >> (8 * (k % 4)));
      PutExtended(at + 8, static_cast<double>(i));
    }
    TvlkIniFile ini(DataFile(name));
    ini.Cipher = false;  // a plain image: quicker to write and read
    ini.WriteString("General", "TradeName", "Kept");
    ini.WriteInteger("Rho", "NRow", 2);
    ini.WriteInteger("Rho", "NCol", 2);
    ini.WriteBinary("Rho", "CutValues", bytes);  // without captions, as earlier builds wrote
    ini.UpdateFile();
    return DataFile(name);
  };
  TFitDocument doc(folders_, prompts_);
  const std::string many = keeping("many.quelvorfld", 100000);
  bool opened = false;
  std::size_t peak = 0;
  testing::ExpectWithinReaderBudget("100,000 kept values", [&] {
    const testing::AllocationMeter meter;
    opened = doc.OpenFile(many);
    peak = meter.Peak();
  });
  // The values as read, sorted into cell order, and a table of positions: no
  // node and no further copy per kept value (the file holds 18 bytes each).
  EXPECT_LT(peak / 100000, 150u) << "bytes in use per kept value while opening";
  ASSERT_TRUE(opened) << (prompts_.errors.empty() ? "" : prompts_.errors[0]);
  const auto& kept = doc.Grid(fpRho).CutValues();
  ASSERT_EQ(kept.size(), 100000u);
  EXPECT_EQ(kept.back().Value, 99999);

  prompts_.errors.clear();
  EXPECT_FALSE(doc.OpenFile(keeping("beyond.quelvorfld", MaxGridCells + 1)));
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.errors[0], "keeps more values aside in its Rho grid than a grid can hold") &&
              Contains(prompts_.errors[0], std::to_string(MaxGridCells + 1)))
      << prompts_.errors[0];
  EXPECT_EQ(doc.Grid(fpRho).CutValues().size(), 100000u) << "the open document stays";
}

// The folder of a saved document that another user swapped for his link to
// the user's private folder is refused naming his link, not asked about as a
// change on disk; a document a member of a group folder replaced by his own
// file is asked about naming him, and saved with the mode the user's own
// file has now; a document under his link is not opened.
TEST_F(FitDocument, ASaveOverASwappedFolderOrAReplacedDocumentNamesWhoseItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  constexpr uid_t other = testing::kUnprivilegedUser;
  const mode_t oldMask = ::umask(022);
  const std::string shared = (root_ / "shared").string(), proj = shared + "/proj";
  const std::string privateCopy = scratch_.Write("home/work/x.quelvorfld", "private");
  fs::create_directories(proj);
  ::chmod(root_.c_str(), 0755);
  for (const std::string& folder : {shared, proj}) {
    ASSERT_EQ(::chown(folder.c_str(), 0, other), 0);
    ::chmod(folder.c_str(), 02775);
  }
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  prompts_.saveName = proj + "/x.quelvorfld";
  ASSERT_TRUE(doc.Save());
  const std::string path = doc.FileName();
  ASSERT_TRUE(doc.OpenFile(path));
  ::chmod(path.c_str(), 0600);
  prompts_.questions.clear();

  ASSERT_TRUE(testing::RunUnprivileged([&] {
    ::umask(002);
    if (::unlink(path.c_str()) != 0) return false;
    std::ofstream(path) << "his";
    return true;
  }));
  doc.SetReference("after his file");
  EXPECT_FALSE(doc.Save());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], "belongs to the user nobody") &&
              Contains(prompts_.questions[0], "replace " + path + "?") &&
              !Contains(prompts_.questions[0], "changed on disk"))
      << prompts_.questions[0];
  EXPECT_EQ(testing::ReadAll(path), "his");
  prompts_.confirm = true;
  ASSERT_TRUE(doc.Save());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_uid, 0u);

  ASSERT_TRUE(testing::RunUnprivileged([&] {
    return ::rename(proj.c_str(), (shared + "/old").c_str()) == 0 &&
           ::symlink((root_ / "home/work").c_str(), proj.c_str()) == 0;
  }));
  prompts_.questions.clear();
  prompts_.errors.clear();
  doc.SetReference("after his link");
  EXPECT_FALSE(doc.Save());
  EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions[0];
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.errors[0], "\"" + proj + "\" is a symbolic link to \"" + (root_ / "home/work").string() +
                                               "\" that another user made"))
      << prompts_.errors[0];
  EXPECT_EQ(testing::ReadAll(privateCopy), "private");

  // Opened under his link: the user's private document is not read, and no mark is made beside it.
  const fs::path own = root_ / "home/work/own.quelvorfld";
  fs::copy_file(path, own);
  prompts_.errors.clear();
  TFitDocument reader(folders_, prompts_);
  reader.SetMarksOpenDocument(true);
  EXPECT_FALSE(reader.OpenFile(proj + "/own.quelvorfld"));
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.errors[0], "\"" + proj + "\" is a symbolic link to \"" + (root_ / "home/work").string() +
                                               "\" that another user made"))
      << prompts_.errors[0];
  EXPECT_FALSE(fs::exists(root_ / "home/work/.own.quelvorfld.open"));
  ::umask(oldMask);
}

// What stands at the fluid file's name in a folder of fluid files the team
// shares: a pipe, or a member's fluid file he lets nobody replace, is
// refused at once with a write error (a pipe is not read); his fluid file he
// lets the user write is asked about, and Replace replaces it.
TEST_F(FitDocument, AFluidFileNoSaveCanReplaceIsRefusedAtOnceAndTheRestAsked) {
  const bool asRoot = ::geteuid() == 0;
  ::chmod(root_.c_str(), 0755);
  const std::string team = asRoot ? (root_ / "T").string() : DataFile("T");
  const std::string fluids = team + "/fluids";
  if (asRoot) {
    testing::MakeTeamFolder(fluids);  // leaves the team folder 0755: made after
    testing::MakeTeamFolder(team);
  }
  fs::create_directories(fluids);
  TFitFolders folders = folders_;
  folders.FitFluids = fluids + "/";
  struct Case {
    const char* what;
    bool member;
    std::function<void(const std::string& fluidFile)> put;
    std::string refused;  // empty: asked, and Replace writes it
  };
  const auto his = [](mode_t mode) {
    return [mode](const std::string& fluidFile) {
      std::ofstream(fluidFile) << "[General]\nTradeName=His brine\nDocumentId=0123456789abcdef0123456789abcdef\n";
      testing::GiveToMember(fluidFile, mode);
    };
  };
  const std::vector<Case> cases = {
      {"a pipe", false,
       [](const std::string& fluidFile) {
         ::mkfifo(fluidFile.c_str(), 0666);
         testing::GiveToTeamUser(fluidFile);
       },
       "it is no file but a pipe or a device"},
      {"the member's read-only fluid file", true, his(0644), "the file belongs to the user nobody"},
      {"the member's fluid file anyone may write", true, his(0666), ""},
  };
  std::vector<std::function<void()>> puts;
  std::vector<const Case*> run;
  for (const Case& c : cases) {
    if (c.member && !asRoot) continue;
    run.push_back(&c);
    puts.push_back([&c, fluidFile = fluids + "/" + std::to_string(puts.size()) + ".quelvorfit"] { c.put(fluidFile); });
  }
  const auto said = testing::RunAsTeamUserAndPut(
      [&](const testing::TeamPut& put) {
        std::string failures;
        for (std::size_t k = 0; k < run.size(); ++k) {
          const Case& c = *run[k];
          const auto fail = [&](const std::string& why) { failures += std::string(c.what) + ": " + why + "\n"; };
          put(static_cast<int>(k));
          const std::string fluidFile = fluids + "/" + std::to_string(k) + ".quelvorfit";
          TFitDocument doc(folders, prompts_);
          FillGlycol(doc);
          prompts_.saveName = team + "/" + std::to_string(k) + ".quelvorfld";
          prompts_.replaceAnswer = TSaveAnswer::Cancel;
          prompts_.questions.clear();
          prompts_.errors.clear();
          const bool answered = testing::ReturnsWithin(5, [&] {
            const bool saved = doc.Save();
            const std::vector<std::string>& shown = c.refused.empty() ? prompts_.questions : prompts_.errors;
            const std::size_t others = c.refused.empty() ? prompts_.errors.size() : prompts_.questions.size();
            for (const std::string& text : shown) std::fprintf(stderr, "%s: %s\n", c.what, text.c_str());
            return !saved && others == 0 && shown.size() == 1 &&
                   Contains(shown[0], c.refused.empty() ? "which this document did not write"
                                                        : "Cannot write \"" + fluidFile + "\": " + c.refused) &&
                   !Contains(shown[0], "Cannot read");
          });
          if (!answered) fail(c.refused.empty() ? "not asked as expected" : "not refused as expected");
          if (fs::exists(prompts_.saveName)) fail("the document saved before the answer");
          if (!c.refused.empty()) continue;
          prompts_.replaceAnswer = TSaveAnswer::Yes;
          if (!doc.Save()) fail("Replace did not save");
          struct stat info {};
          if (::lstat(fluidFile.c_str(), &info) != 0 || info.st_uid != ::geteuid()) fail("not the user's fluid file");
          if (IniStore::Load(fluidFile).ReadString("General", "TradeName", "") != "Test glycol 49")
            fail("not the fluid saved");
        }
        return failures;
      },
      puts);
  prompts_.replaceAnswer.reset();
  ASSERT_TRUE(said.has_value());
  EXPECT_EQ(*said, "");
}

// The fluid files' folder is held from the start: the trade-name check of a
// save reads the fluid files in it, not those of a folder put at its path
// since (a member's, his own folder swapped in for the user's).
TEST_F(FitDocument, TheTradeNameCheckReadsTheFluidFilesInTheFolderHeld) {
  const fs::path fluids = root_ / "fluids";
  folders_.FitFluids = fluids.string() + "/";
  fs::create_directories(fluids);
  std::ofstream(fluids / "users.quelvorfit") << "[General]\nFluidName=Glycerol\nTradeName=User glycol\n";
  TFitDocument doc(folders_, prompts_);
  fs::rename(fluids, fluids.string() + "-away");
  fs::create_directory(fluids);
  std::ofstream(fluids / "his.quelvorfit") << "[General]\nFluidName=Glycerol\nTradeName=His glycol\n";
  FillGlycol(doc);
  for (const std::string name : {"User glycol", "His glycol"}) {
    SCOPED_TRACE(name);
    prompts_.questions.clear();
    prompts_.saveName = DataFile(name);
    doc.SetTradeName(name);
    doc.SaveAs();
    const bool clash = std::any_of(prompts_.questions.begin(), prompts_.questions.end(),
                                   [](const std::string& q) { return Contains(q, "is already the name of the fluid"); });
    EXPECT_EQ(clash, name == "User glycol");
  }
}

// The document's folder is renamed after its name was chosen, while it is
// written: for a moment (back at its name before the next save), or for
// good with another folder at the name. As in Quelvor, the document keeps
// the name the user gave and the file written, the user is told once where
// it went, and the next Save asks only where the name then leads elsewhere.
TEST_F(FitDocument, AFolderRenamedWhileTheDocumentIsWrittenKeepsItsNameAndIsToldOnce) {
  for (const bool back : {true, false}) {
    SCOPED_TRACE(back ? "the folder back at its name" : "another folder at the name for good");
    const std::string top = (root_ / (back ? "back" : "gone")).string();
    const std::string proj = top + "/proj", away = top + "/away";
    // A fluid file of its own each.
    const std::string name = back ? "/back.quelvorfld" : "/gone.quelvorfld";
    const std::string doc = proj + name, went = away + name;
    fs::create_directories(proj);
    prompts_ = FakePrompts();
    prompts_.saveName = doc;
    prompts_.takePlace = [&](TChosenFileName& chosen) {
      chosen.Place.Choose(chosen.Path);
      fs::rename(proj, away);
      fs::create_directory(proj);
    };
    TFitDocument fit(folders_, prompts_);
    FillGlycol(fit);
    fit.SetTradeName(back ? "Glycol back" : "Glycol gone");
    ASSERT_TRUE(fit.SaveAs()) << (prompts_.questions.empty() ? "" : prompts_.questions[0]);
    prompts_.takePlace = nullptr;
    EXPECT_EQ(fit.FileName(), doc);
    EXPECT_FALSE(fit.Modified());
    ASSERT_EQ(prompts_.errors.size(), 1u);
    EXPECT_TRUE(Contains(prompts_.errors[0], "\"" + went + "\", not to \"" + doc + "\"")) << prompts_.errors[0];
    EXPECT_TRUE(fs::exists(went));
    EXPECT_TRUE(fs::is_empty(proj)) << "nothing in the folder at the name";
    EXPECT_TRUE(prompts_.questions.empty());
    fit.SetReference("saved again");
    if (back) {
      fs::remove(proj);
      fs::rename(away, proj);
      ASSERT_TRUE(fit.Save());
      EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions[0];
      EXPECT_EQ(fit.FileName(), doc);
      EXPECT_EQ(TvlkIniFile(doc).ReadString("General", "Reference", ""), "saved again");
    } else {
      // Asked once, naming where the file is; kept there, nothing is asked again.
      prompts_.movedAnswer = TMovedAnswer::KeepWhereItIs;
      ASSERT_TRUE(fit.Save());
      ASSERT_EQ(prompts_.questions.size(), 1u);
      EXPECT_TRUE(Contains(prompts_.questions[0], "it is now " + went)) << prompts_.questions[0];
      EXPECT_EQ(fit.FileName(), went);
      ASSERT_TRUE(fit.Save());
      EXPECT_EQ(prompts_.questions.size(), 1u);
      EXPECT_EQ(TvlkIniFile(went).ReadString("General", "Reference", ""), "saved again");
      EXPECT_TRUE(fs::is_empty(proj));
    }
    EXPECT_EQ(prompts_.errors.size(), 1u) << "told once";
  }
}

// In a team folder a member of the user's group swaps the user's folders for
// his own again and again: the folder he saves documents in under new names
// and the one of the fluid files. Nothing of the user's lands in the
// member's folders, and every save reported done has its document and its
// fluid file where their names lead.
TEST_F(FitDocument, AMemberSwappingTheTeamFoldersGetsNothingAndNoSaveIsReportedDoneElsewhere) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  ::chmod(root_.c_str(), 0755);
  const std::string team = (root_ / "T").string();
  testing::MakeTeamFolder(team);
  const std::string proj = testing::MakeUsersFolder(team + "/proj");
  const std::string fluids = testing::MakeUsersFolder(team + "/fluids");
  TFitFolders folders = folders_;
  folders.FluidData = proj + "/";
  folders.FitFluids = fluids + "/";
  constexpr int kSaves = 30;
  std::optional<std::string> said;
  long swaps = 0;
  {
    testing::SwappingMember member({proj, fluids});
    said = testing::RunAsTeamUserAndPut([&](const testing::TeamPut&) {
      // The name is chosen while it leads where the user means.
      prompts_.takePlace = [&](TChosenFileName& chosen) {
        member.Pause();
        chosen.Place.Choose(chosen.Path);
        member.Resume();
      };
      member.Pause();
      TFitDocument doc(folders, prompts_);
      member.Resume();
      FillGlycol(doc);
      std::string reported;
      for (int k = 0; k < kSaves; ++k) {
        const std::string name = "doc" + std::to_string(k);
        prompts_.saveName = proj + "/" + name + ".quelvorfld";
        prompts_.errors.clear();
        doc.SetTradeName("Glycol " + name);  // a fluid of its own
        doc.SetReference("saved as " + name);
        if (doc.SaveAs() && prompts_.errors.empty()) reported += name + " as\n";
        for (int again = 0; again < 3; ++again) {
          prompts_.errors.clear();
          doc.SetReference("saved again " + name);
          if (doc.Save() && prompts_.errors.empty()) reported += name + " again\n";
        }
        // Asked only where the name leads elsewhere now, never as if the file had changed.
        for (const std::string& question : prompts_.questions)
          if (Contains(question, "changed on disk")) reported += "changed " + name + "\n";
        // Named as the user named it, never after where his folder was for a moment.
        if (doc.FileName() != prompts_.saveName) reported += "renamed " + doc.FileName() + "\n";
        prompts_.questions.clear();
      }
      return reported;
    });
    swaps = member.Swaps();
  }
  ASSERT_TRUE(said.has_value());
  EXPECT_GT(swaps, kSaves) << "the member swapped while the user saved";
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(team)) {
    struct stat info {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
    const std::string folder = entry.path().parent_path().string();
    if (info.st_uid == testing::kTeamUser && entry.path() != proj && entry.path() != fluids) {
      EXPECT_TRUE(folder == proj || folder == fluids) << entry.path() << " of the user's in the member's folder";
    }
  }
  // What a save reported done is at its name: the last save reported of
  // each document, or the save after it, which was not reported done where
  // it was written whole.
  std::map<std::string, std::set<std::string>> stored;
  std::istringstream lines(*said);
  for (std::string name, how; lines >> name >> how;) {
    EXPECT_NE(name, "changed") << how << ": asked whether it changed on disk";
    EXPECT_NE(name, "renamed") << "the document named " << how;
    stored[name] = {"saved again " + name};
    if (how == "as") stored[name].insert("saved as " + name);
  }
  EXPECT_FALSE(stored.empty()) << "no save was reported done";
  for (const auto& [name, references] : stored) {
    SCOPED_TRACE(name);
    const std::string document = proj + "/" + name + ".quelvorfld", fluidFile = fluids + "/" + name + ".quelvorfit";
    ASSERT_TRUE(fs::exists(document));
    EXPECT_EQ(references.count(TvlkIniFile(document).ReadString("General", "Reference", "")), 1u);
    ASSERT_TRUE(fs::exists(fluidFile));
    EXPECT_EQ(references.count(IniStore::Load(fluidFile).ReadString("General", "Reference", "")), 1u);
  }
}

// A window whose document another user has open says whose it is.
TEST_F(FitDocument, ADocumentAnotherUserHasOpenIsNamedWithHisName) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  const std::string shared = (root_ / "shared").string();
  fs::create_directory(shared);
  ::chmod(root_.c_str(), 0755);
  ::chmod(shared.c_str(), 01777);
  TFitDocument first(folders_, prompts_);
  FillGlycol(first);
  prompts_.saveName = shared + "/Shared.quelvorfld";
  ASSERT_TRUE(first.Save());
  ::chmod(first.FileName().c_str(), 0644);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const testing::UnprivilegedNeighbour neighbour([&] {
    TDocumentOpenMark held;
    (void)!::write(ready[1], held.Take(first.FileName()) == TOpenMarkState::Taken ? "T" : "F", 1);
    ::pause();
    return 0;
  });
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ASSERT_EQ(state, 'T');
  TFitDocument second(folders_, prompts_);
  second.SetMarksOpenDocument(true);
  EXPECT_FALSE(second.OpenFile(first.FileName()));
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], first.FileName()) && Contains(prompts_.questions[0], "the user nobody"))
      << prompts_.questions[0];
  ::close(ready[0]);
  ::close(ready[1]);
}

// The mark holds no data: another user who opens the document sees it held
// and by whom, whatever the holder's umask.
TEST(DocumentOpenMark, AnotherUserSeesTheMarkAndWhoseItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  const testing::ScratchFolder scratch;
  ::chmod(scratch.Path().c_str(), 01777);
  const std::string document = scratch.Write("doc.quelvorfld", "[General]\n");
  ::chmod(document.c_str(), 0644);
  const mode_t oldMask = ::umask(077);
  TDocumentOpenMark held;
  ASSERT_EQ(held.Take(document), TOpenMarkState::Taken);
  ::umask(oldMask);
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    TDocumentOpenMark probe;
    return probe.Take(document) == TOpenMarkState::HeldElsewhere && probe.OtherUser() == "root";
  }));
}

// A mark is made only in the folder the path leads to by the user's own
// links: never through another user's link at a folder of the path.
TEST(DocumentOpenMark, NoMarkIsMadeThroughAnotherUsersLinkAtAFolderOfThePath) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  const testing::ScratchFolder shared, home;
  ::chmod(shared.Path().c_str(), 01777);
  ::chmod(home.Path().c_str(), 0700);
  const std::string privateDocument = home.Write("priv.quelvorfld", "[General]\n");
  const std::string hisLink = shared.File("nbl");
  ASSERT_TRUE(testing::PlantLinkAsUnprivilegedUser(home.Path(), hisLink));
  TDocumentOpenMark mark;
  EXPECT_EQ(mark.Take(hisLink + "/priv.quelvorfld"), TOpenMarkState::Unavailable);
  EXPECT_FALSE(fs::exists(TDocumentOpenMark::MarkPath(privateDocument)));
  // The user's own link is followed, as readers and the writer follow it.
  const std::string ownLink = shared.File("mine");
  fs::create_directory_symlink(home.Path(), ownLink);
  EXPECT_EQ(mark.Take(ownLink + "/priv.quelvorfld"), TOpenMarkState::Taken);
  EXPECT_TRUE(fs::exists(TDocumentOpenMark::MarkPath(privateDocument)));
  mark.Release();
  EXPECT_FALSE(fs::exists(TDocumentOpenMark::MarkPath(privateDocument)));
}

// Another name of the same file (a hard link) is the same document.
TEST(DocumentOpenMark, AHardLinkedNameIsTheSameDocument) {
  const testing::ScratchFolder scratch;
  const std::string document = scratch.Write("doc.quelvorfld", "[General]\n");
  const std::string alias = scratch.File("alias.quelvorfld");
  fs::create_hard_link(document, alias);
  TDocumentOpenMark first, second;
  ASSERT_EQ(first.Take(document), TOpenMarkState::Taken);
  EXPECT_TRUE(first.Holds(alias));
  EXPECT_EQ(second.Take(alias), TOpenMarkState::HeldElsewhere);
  first.Release();
  EXPECT_EQ(second.Take(alias), TOpenMarkState::Taken);
}

TEST(DocumentOpenMark, HeldByOneAtATimeAndGoneWithAKilledHolder) {
  const testing::ScratchFolder scratch;
  const std::string document = scratch.File("doc.quelvorfld");
  TDocumentOpenMark first, second;
  EXPECT_EQ(first.Take(document), TOpenMarkState::Taken);
  EXPECT_TRUE(first.Holds(document));
  EXPECT_EQ(second.Take(document), TOpenMarkState::HeldElsewhere);
  first.Release();
  EXPECT_FALSE(fs::exists(TDocumentOpenMark::MarkPath(document)));
  EXPECT_EQ(second.Take(document), TOpenMarkState::Taken);
  second.Release();

  // A holder killed keeps nothing blocked.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TDocumentOpenMark held;
    const char state = held.Take(document) == TOpenMarkState::Taken ? 'T' : 'F';
    (void)!::write(ready[1], &state, 1);
    ::pause();
    ::_exit(0);
  }
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  EXPECT_EQ(state, 'T');
  EXPECT_EQ(first.Take(document), TOpenMarkState::HeldElsewhere);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(fs::exists(TDocumentOpenMark::MarkPath(document)));
  EXPECT_EQ(first.Take(document), TOpenMarkState::Taken);
  first.Release();
  ::close(ready[0]);
  ::close(ready[1]);

  // A link planted at the mark's name is never written through.
  const std::string target = scratch.File("target.txt");
  WriteFileAtomically(target, "kept", false);
  fs::create_symlink(target, TDocumentOpenMark::MarkPath(document));
  EXPECT_EQ(first.Take(document), TOpenMarkState::Unavailable);
  EXPECT_EQ(ReadFileBytes(target), "kept");
}

// Quelvor sorts its fluids by type: a save without one is asked about once.
TEST_F(FitDocument, AnEmptyFluidTypeIsAskedAboutBeforeTheFirstSave) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  doc.SetFluidName(" ");
  prompts_.saveName = DataFile("Untyped");
  EXPECT_FALSE(doc.Save());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], "fluid type")) << prompts_.questions[0];
  EXPECT_FALSE(fs::exists(DataFile("Untyped.quelvorfld")));
  EXPECT_FALSE(fs::exists(folders_.FitFluids + "Untyped.quelvorfit"));

  prompts_.confirm = true;
  ASSERT_TRUE(doc.Save());
  doc.SetReference("again");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(prompts_.questions.size(), 2u) << "asked once";

  TFitDocument typed(folders_, prompts_);
  FillGlycol(typed);
  typed.SetTradeName("Typed glycol");
  prompts_.saveName = DataFile("Typed");
  ASSERT_TRUE(typed.Save());
  EXPECT_EQ(prompts_.questions.size(), 2u);
}

TEST_F(FitDocument, APasteTooLargeForAGridLeavesItAsItWas) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  const TFitGridData before = doc.Grid(fpRho);
  std::string manyLines, manyColumns = "T";
  for (int i = 0; i < 70000; ++i) {
    manyLines += "1\t2\n";
    manyColumns += "\t1";
  }
  manyColumns += "\n1\t2\n";
  for (const std::string& text : {manyLines, manyColumns}) {
    try {
      doc.PasteText(fpRho, text);
    } catch (const std::length_error&) {
    }
    EXPECT_TRUE(doc.Grid(fpRho) == before);
  }
}

TEST_F(FitDocument, ATableWithDecimalCommasFitsLikeThePointTable) {
  const char saved = DecimalSeparator();
  SetDecimalSeparator(',');
  std::string commaTable = Table(Rho, 1);
  std::replace(commaTable.begin(), commaTable.end(), '.', ',');
  TFitDocument comma(folders_, prompts_), point(folders_, prompts_);
  EXPECT_EQ(comma.PasteText(fpRho, commaTable).Message, "");
  EXPECT_EQ(point.PasteText(fpRho, Table(Rho, 1)).Message, "") << "a point has no other reading";
  EXPECT_EQ(comma.PasteText(fpFreeze, "X\tTf\n10\t-3,4\n20\t1.020\n").Message,
            "Line 1 was taken as the captions, not as data: \"X  Tf\"\n"
            "These pasted cells are not numbers and were left empty:\nrow 3, column 2: \"1.020\"")
      << "a point that may group thousands is not guessed; the caption row is not named";
  for (TFitDocument* doc : {&comma, &point}) {
    doc->SetFrameDegrees(fpRho, 3, 2, 4);
    EXPECT_EQ(doc->FitProperty(fpRho), "");
  }
  SetDecimalSeparator(saved);
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 12; ++r)
      EXPECT_EQ(comma.Grid(fpRho).StoredValue(c, r), point.Grid(fpRho).StoredValue(c, r)) << c << "," << r;
  EXPECT_TRUE(comma.Grid(fpRho).HasValue(5, 11));
  EXPECT_EQ(comma.Summary(fiRho), point.Summary(fiRho));
  EXPECT_TRUE(comma.Fit(fiRho).Succeeded());
  std::string shown;
  for (const auto* lines : {&comma.Summary(fiRho), &comma.Report(fiRho)})
    for (const std::string& line : *lines) shown += line + "\n";
  EXPECT_NE(shown.find_first_of(','), std::string::npos) << "the summary and report show decimal commas";
  for (std::size_t i = 1; i + 1 < shown.size(); ++i)
    EXPECT_FALSE(shown[i] == '.' && std::isdigit(static_cast<unsigned char>(shown[i - 1])) &&
                 std::isdigit(static_cast<unsigned char>(shown[i + 1])))
        << shown.substr(i > 20 ? i - 20 : 0, 40);
}

TEST_F(FitDocument, ATradeNameWithASlashProposesAFileNameInTheDataFolder) {
  TFitDocument doc(folders_, prompts_);
  doc.SetTradeName("Water/glycol 30");
  EXPECT_FALSE(doc.Save()) << "the save dialog was cancelled";
  EXPECT_EQ(prompts_.proposedName, "Water_glycol 30.quelvorfld");
}

// Without a trade name the dialog proposes the untitled name in the user's
// language, as the window's caption shows it.
TEST_F(FitDocument, ANewDocumentProposesTheUntitledNameInTheUsersLanguage) {
  SetTextTranslator([](std::string_view, std::string_view text) {
    return text == "Unsaved.quelvorfld" ? std::string("Unbenannt.quelvorfld") : std::string(text);
  });
  TFitDocument doc(folders_, prompts_);
  const bool saved = doc.Save();
  const std::string caption = doc.DisplayName();
  SetTextTranslator({});
  EXPECT_FALSE(saved) << "the save dialog was cancelled";
  EXPECT_EQ(prompts_.proposedName, "Unbenannt.quelvorfld");
  EXPECT_EQ(caption, "Unbenannt.quelvorfld");
}

TEST_F(FitDocument, SameTAndXCopiesTheDensityHeaders) {
  TFitDocument doc(folders_, prompts_);
  doc.SetConcentrationCount(fpRho, 3);
  doc.SetTemperatureCount(fpRho, 5);
  for (int c = 1; c <= 3; ++c) doc.SetCell(fpRho, c, 0, 10.0 * c);
  for (int r = 1; r <= 5; ++r) doc.SetCell(fpRho, 0, r, -20.0 + 5 * r);
  doc.SameTAndX();
  for (TFitPage page : {fpCp, fpCond, fpMu}) {
    EXPECT_EQ(doc.Grid(page).ColCount(), 4);
    EXPECT_EQ(doc.Grid(page).RowCount(), 6);
    EXPECT_EQ(doc.Grid(page).StoredValue(2, 0), 20);
    EXPECT_EQ(doc.Grid(page).StoredValue(0, 5), 5);
  }
  EXPECT_EQ(doc.Grid(fpFreeze).RowCount(), 4);
  EXPECT_EQ(doc.Grid(fpFreeze).StoredValue(0, 3), 30);
}

// Same T & X gives the other pages the density page's captions: measured
// values that would stand beside other captions (freezing points measured
// at 10/20/30 % beside 20/30/40 %) are named first, and No changes nothing.
TEST_F(FitDocument, SameTAndXAsksBeforeItRelabelsMeasuredValues) {
  const auto filled = [&] {
    auto doc = std::make_unique<TFitDocument>(folders_, prompts_);
    doc->PasteText(fpRho, "T\\X\t20\t30\t40\n-10\t1030\t1040\t1050\n");
    doc->PasteText(fpCp, "T\\X\t20\t30\t40\n-10\t3.6\t3.5\t3.4\n");  // the density page's captions
    doc->PasteText(fpFreeze, "X\tTf\n10\t-3.4\n20\t-7.9\n30\t-14.5\n");
    return doc;
  };
  prompts_.confirm = false;
  const std::unique_ptr<TFitDocument> kept = filled();
  const std::array<TFitGridData, NumFitPages> before = {kept->Grid(fpRho), kept->Grid(fpCp), kept->Grid(fpCond),
                                                        kept->Grid(fpMu), kept->Grid(fpFreeze),
                                                        kept->Grid(fpConversion)};
  prompts_.questions.clear();
  EXPECT_EQ(kept->SameTAndX(), "");
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], "\nFreezing point: 3 values (concentration 10 becomes 20, concentration "
                                              "20 becomes 30, concentration 30 becomes 40)\n"))
      << prompts_.questions[0];
  EXPECT_FALSE(Contains(prompts_.questions[0], "Specific heat")) << "its values keep their captions";
  for (int k = fpRho; k < NumFitPages; ++k) EXPECT_EQ(kept->Grid(static_cast<TFitPage>(k)), before[k]) << k;

  prompts_.confirm = true;
  const std::unique_ptr<TFitDocument> relabelled = filled();
  relabelled->SameTAndX();
  EXPECT_EQ(relabelled->Grid(fpFreeze).StoredValue(0, 1), 20);
  EXPECT_EQ(relabelled->Grid(fpFreeze).StoredValue(1, 1), -3.4);

  // Nothing to relabel, nothing asked.
  prompts_.questions.clear();
  relabelled->SameTAndX();
  EXPECT_TRUE(prompts_.questions.empty());
}

// The question tells the temperatures from the concentrations of a property
// grid: "20 becomes 15" beside "20 becomes 0" told neither.
TEST_F(FitDocument, SameTAndXNamesWhichCaptionsAreTemperaturesAndWhichConcentrations) {
  TFitDocument doc(folders_, prompts_);
  doc.PasteText(fpRho, "T\\X\t15\t30\n0\t1030\t1040\n20\t1025\t1035\n");
  doc.PasteText(fpCp, "T\\X\t20\t30\n0\t3.6\t3.5\n15\t3.7\t3.6\n");
  prompts_.confirm = false;
  doc.SameTAndX();
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0],
                       "\nSpecific heat: 3 values (concentration 20 becomes 15, temperature 15 becomes 20)\n"))
      << prompts_.questions[0];
}

// A save's question counts the measured values a lowered count hides, not
// the captions beside them; captions alone ask nothing.
TEST_F(FitDocument, TheQuestionCountsValuesNotCaptions) {
  TFitDocument doc(folders_, prompts_);
  doc.SetFluidName("Brine");
  doc.PasteText(fpRho, "T\\X\t10\t20\n-10\t1030.5\t\n0\t1025.3\t\n");
  doc.SetConcentrationCount(fpRho, 1);
  prompts_.saveName = DataFile("captions.quelvorfld");
  prompts_.confirm = true;
  ASSERT_TRUE(doc.SaveAs());
  EXPECT_TRUE(prompts_.questions.empty()) << "only the caption 20 is hidden: " << prompts_.questions[0];
  doc.SetTemperatureCount(fpRho, 1);
  ASSERT_TRUE(doc.Save());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], "Density: 1 value (row 3)")) << prompts_.questions[0];
}

// Values in a row without a temperature (or a column without a
// concentration) are no data points: the fit runs without them, and they
// are named.
TEST_F(FitDocument, ValuesWithoutTheirCaptionAreNamedAsLeftOutOfTheFit) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  ASSERT_TRUE(doc.FitAll().empty());
  EXPECT_EQ(doc.LeftOutValuesNote(fpRho), "");
  doc.ClearCell(fpRho, 0, 2);
  EXPECT_EQ(doc.LeftOutValuesNote(fpRho), "Density: the values of row 3 have no temperature and are left out of the fit");
  doc.ClearCell(fpRho, 2, 0);
  EXPECT_EQ(doc.LeftOutValuesNote(fpRho), "Density: the values of row 3 have no temperature and are left out of the fit\n"
                                          "Density: the values of column 3 have no concentration and are left out of the "
                                          "fit");
  const std::vector<std::string> messages = doc.FitAll();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), doc.LeftOutValuesNote(fpRho)), 1);
  EXPECT_EQ(doc.LeftOutValuesNote(fpCp), "") << "the other pages keep their captions";
}

// A note says "value" where a single value is left out and "values" where
// more are, by the values the fit would take (a wide grid takes no property
// of 0), whatever the grid's width.
TEST_F(FitDocument, TheLeftOutNoteFollowsTheNumberOfValuesLeftOut) {
  struct Case {
    const char* name;
    const char* table;
    std::string note;
  };
  const Case cases[] = {
      {"one value in a row", "T\\X\t10\t20\t30\n-10\t1030\t1040\t1050\n\t1025\t0\t\n10\t1020\t1030\t1040\n",
       "Density: the value of row 3 has no temperature and is left out of the fit"},
      {"two values in a row", "T\\X\t10\t20\t30\n-10\t1030\t1040\t1050\n\t1025\t\t1045\n10\t1020\t1030\t1040\n",
       "Density: the values of row 3 have no temperature and are left out of the fit"},
      {"one value in each of two rows", "T\\X\t10\t20\n-10\t1030\t1040\n\t1025\t\n\t\t1030\n",
       "Density: the values of rows 3, 4 have no temperature and are left out of the fit"},
      {"one value in a column", "T\\X\t10\t\t30\n-10\t1030\t\t1050\n0\t1025\t1035\t1045\n10\t1020\t\t1040\n",
       "Density: the value of column 3 has no concentration and is left out of the fit"},
      {"values in a column", "T\\X\t10\t\t30\n-10\t1030\t1040\t1050\n0\t1025\t1035\t1045\n",
       "Density: the values of column 3 have no concentration and are left out of the fit"},
      {"one value without either caption", "T\\X\t10\t\t30\n-10\t1030\t\t1050\n\t\t1035\t\n10\t1020\t\t1040\n",
       "Density: the value of row 3 has no temperature and is left out of the fit\n"
       "Density: the value of column 3 has no concentration and is left out of the fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFitDocument doc(folders_, prompts_);
    doc.SetPureFluid(false);
    doc.PasteText(fpRho, c.table);
    EXPECT_EQ(doc.LeftOutValuesNote(fpRho), c.note);
  }
}

// Every fit reads its grid by one rule, and what it leaves out beside an
// empty caption is named wherever it is fitted: by the page's Fit, by Fit All
// and by a save that fits the document's data itself.
TEST_F(FitDocument, EveryFitNamesTheValuesItLeavesOutBesideAnEmptyCaption) {
  struct Case {
    const char* name;
    TFitPage page;
    std::vector<std::pair<int, int>> emptied;  // (column, row) of captions
    TConcUnit unit;
    TFitIndex fit;
    int points;  // the fit's points left
    std::string note;
  };
  const Case cases[] = {
      {"a property's row", fpRho, {{0, 2}, {0, 5}}, cuMass, fiRho, 45,
       "Density: the values of rows 3, 6 have no temperature and are left out of the fit"},
      {"a property's column", fpCond, {{2, 0}}, cuMass, fiCond, 44,
       "Conductivity: the values of column 3 have no concentration and are left out of the fit"},
      {"a freezing point", fpFreeze, {{0, 3}}, cuMass, fiTf, 4,
       "Freezing point: the freezing point of row 4 has no concentration and is left out of the fits"},
      {"two freezing points", fpFreeze, {{0, 1}, {0, 5}}, cuMass, fiX, 3,
       "Freezing point: the freezing points of rows 2, 6 have no concentration and are left out of the fits"},
      {"a conversion", fpConversion, {{0, 2}}, cuMass, fiMass, 5,
       "Mass to Vol: the value of row 3 has no concentration in Mass% and is left out of the fits"},
      {"a conversion by volume", fpConversion, {{0, 2}, {0, 4}}, cuVolume, fiVol, 4,
       "Vol to Mass: the values of rows 3, 5 have no concentration in Vol% and are left out of the fits"},
  };
  prompts_.confirm = true;
  int saved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto prepare = [&](TFitDocument& doc) {
      FillGlycol(doc);
      doc.SetConcUnit(c.unit);
      doc.SetTradeName("Glycol " + std::to_string(++saved));
      for (const auto& [col, row] : c.emptied) doc.ClearCell(c.page, col, row);
    };
    // Fit All, and the page's own fit (the window shows its note after it).
    TFitDocument doc(folders_, prompts_);
    prepare(doc);
    const std::vector<std::string> messages = doc.FitAll();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), c.note), 1) << ::testing::PrintToString(messages);
    EXPECT_EQ(doc.LeftOutValuesNote(c.page), c.note);
    EXPECT_EQ(doc.Fit(c.fit).GetNumPoints(), c.points);
    for (int k = fpRho; k < NumFitPages; ++k)
      EXPECT_TRUE(k == c.page || doc.LeftOutValuesNote(static_cast<TFitPage>(k)).empty()) << k;

    // A save that makes the fits itself says what they left out.
    TFitDocument unfitted(folders_, prompts_);
    prepare(unfitted);
    prompts_.saveName = DataFile("LeftOut" + std::to_string(saved));
    prompts_.informations.clear();
    ASSERT_TRUE(unfitted.Save());
    ASSERT_EQ(prompts_.informations.size(), 1u);
    EXPECT_TRUE(Contains(prompts_.informations[0], "Fitted from the document's data on saving:"))
        << prompts_.informations[0];
    EXPECT_TRUE(Contains(prompts_.informations[0], "\n" + c.note)) << prompts_.informations[0];
    EXPECT_EQ(unfitted.Fit(c.fit).GetNumPoints(), c.points);
  }
}

// Values without a caption that no fit would take anyway (a property of 0
// in a grid of several concentrations, a freezing point at the grid's empty
// value) are not named as left out for their caption.
TEST_F(FitDocument, OnlyValuesAFitWouldTakeAreNamedAsLeftOut) {
  TFitDocument doc(folders_, prompts_);
  doc.SetPureFluid(false);
  doc.PasteText(fpRho, "T\\X\t10\t20\n-10\t1030\t1040\n\t0\t0\n0\t1025\t1035\n10\t1020\t1030\n");
  doc.PasteText(fpFreeze, "X\tTf\n10\t-3.4\n\t-300\n20\t-7.9\n30\t-14.5\n");
  EXPECT_TRUE(doc.FitAll().size() == 4u) << "Cp, Cond, Mu and the conversion have no data";
  EXPECT_EQ(doc.LeftOutValuesNote(fpRho), "");
  EXPECT_EQ(doc.LeftOutValuesNote(fpFreeze), "");
  EXPECT_EQ(doc.Fit(fiRho).GetNumPoints(), 6);
  EXPECT_EQ(doc.Fit(fiTf).GetNumPoints(), 3);
}

// A paste smaller than the page asks first, counting the table's data (its
// captions' row and column are none), and says truly what larger counts do
// with the values outside it: those beside the captions they were measured
// at come back, those whose row the table gives another temperature stay
// aside, and a save asks about the latter as they are.
TEST_F(FitDocument, TheKeptValuesQuestionsSayWhatALargerCountShowsAgain) {
  const char* const page = "T\\X\t10\t20\t30\n-10\t1030.5\t1040.2\t1050.1\n0\t1025.3\t1035\t1045.2\n"
                           "10\t1020\t1030\t1040\n";
  const std::string shownAgain = "and a larger count shows them again beside the captions they were measured at.";
  const std::string noneShown = "but a larger count does not show them again: they were measured at other captions "
                                "than the grid shows beside their cells.";
  const std::string someShown = "A larger count shows those again that were measured at the captions the grid shows "
                                "beside their cells; the others stay aside.";
  struct Case {
    const char* name;
    const char* table;
    std::string line;
    std::string ending;
    std::array<std::optional<double>, 3> column4;  // once the count shows it again
  };
  const Case cases[] = {
      {"the table's temperatures", "T\\X\t10\t20\n-10\t1\t2\n0\t3\t4\n10\t5\t6\n", "Density: 3 values (column 4)",
       shownAgain, {1050.1, 1045.2, 1040}},
      {"one temperature other", "T\\X\t10\t20\n-10\t1\t2\n5\t3\t4\n10\t5\t6\n",
       "Density: 3 values (column 4, 1 measured at other captions than the grid shows)", someShown,
       {1050.1, std::nullopt, 1040}},
      {"every temperature other", "T\\X\t10\t20\n-5\t1\t2\n5\t3\t4\n15\t5\t6\n",
       "Density: 3 values (column 4, 3 measured at other captions than the grid shows)", noneShown, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFitDocument doc(folders_, prompts_);
    doc.SetFluidName("Brine");
    doc.PasteText(fpRho, page);
    prompts_.questions.clear();
    prompts_.confirm = true;
    ASSERT_TRUE(doc.PasteText(fpRho, c.table).Taken);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    const std::string& question = prompts_.questions[0];
    EXPECT_TRUE(Contains(question, "The pasted table becomes the page's data: 3 rows and 2 columns of values.\n"))
        << question;
    EXPECT_TRUE(Contains(question, "\n" + c.line + "\n")) << question;
    EXPECT_TRUE(Contains(question, c.ending)) << question;

    doc.SetConcentrationCount(fpRho, 3);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(doc.Grid(fpRho).StoredValue(3, r), c.column4[r - 1]) << r;
  }

  // The value left aside inside the grid: a save asks about it as it is, and
  // no larger count shows it.
  TFitDocument doc(folders_, prompts_);
  doc.SetFluidName("Brine");
  doc.PasteText(fpRho, page);
  doc.PasteText(fpRho, cases[1].table);
  doc.SetConcentrationCount(fpRho, 3);
  prompts_.questions.clear();
  prompts_.confirm = false;
  prompts_.saveName = DataFile("aside.quelvorfld");
  EXPECT_FALSE(doc.SaveAs());
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_TRUE(Contains(prompts_.questions[0], "\nDensity: 1 value (1 measured at other captions than the grid shows)\n"))
      << prompts_.questions[0];
  EXPECT_TRUE(Contains(prompts_.questions[0], noneShown)) << prompts_.questions[0];
  doc.SetTemperatureCount(fpRho, 9);
  doc.SetConcentrationCount(fpRho, 9);
  EXPECT_FALSE(doc.Grid(fpRho).HasValue(3, 2));
}

// A Ctrl+V block that takes no cell (words only, or cells beyond the page)
// or gives each cell what it holds leaves the page as it was, its fit
// current.
TEST_F(FitDocument, ABlockPastedThatTakesNothingKeepsTheFitCurrent) {
  TFitDocument doc(folders_, prompts_);
  FillGlycol(doc);
  ASSERT_TRUE(doc.FitAll().empty());
  const TFitGridData before = doc.Grid(fpRho);
  const std::string value = FloatToText(*before.StoredValue(1, 1));
  for (const std::string& block : {std::string("x\ty\n"), value + "\n"}) {
    SCOPED_TRACE(block);
    const TPasteOutcome outcome = doc.PasteBlock(fpRho, 1, 1, block);
    EXPECT_FALSE(outcome.Taken);
    EXPECT_EQ(doc.Grid(fpRho), before);
    EXPECT_EQ(doc.PlotRequest(fiRho).Error, "");
  }
  const TPasteOutcome words = doc.PasteBlock(fpRho, 1, 1, "x\ty\n");
  EXPECT_TRUE(Contains(words.Message, "\"x\"")) << "the cells not taken are still named";
}

TEST_F(FitDocument, FitMessagesAndGridReadingRules) {
  TFitDocument doc(folders_, prompts_);
  EXPECT_EQ(doc.FitProperty(fpMu), "Not enough data in Mu-grid");
  EXPECT_EQ(doc.FitFreezingCurve(), "Not enough data in TFreeze-grid");
  EXPECT_EQ(doc.FitConversion().rfind("Non-critical error:", 0), 0u);

  // A pure fluid: two columns, every value above -1 is data, a row without a
  // temperature is not; the viscosity unit scales the cells.
  doc.SetPureFluid(true);
  doc.SetFrameDegrees(fpRho, 1, 5, 5);
  doc.PasteText(fpRho, "T\tRho\n0\t1000\n10\t990.1\n\t5000\n20\t980\n30\t0\n");
  EXPECT_TRUE(doc.FitProperty(fpRho).empty());
  ASSERT_TRUE(doc.Fit(fiRho).Succeeded());
  EXPECT_EQ(doc.Fit(fiRho).GetNumPoints(), 4) << "0 is data, the row without temperature is not";
  EXPECT_EQ(doc.LeftOutValuesNote(fpRho), "Density: the value of row 4 has no temperature and is left out of the fit");
  EXPECT_EQ(doc.Fit(fiRho).GetNumParams(), 2);

  doc.SetViscosityUnit(1);  // the grid holds Pa s: the fit sees mPa s
  doc.SetFrameDegrees(fpMu, 1, 0, 0);
  doc.PasteText(fpMu, "T\tMu\n0\t0.002\n10\t0.0015\n20\t0.00101\n");
  doc.FitProperty(fpMu);
  ASSERT_TRUE(doc.Fit(fiMu).Succeeded());
  EXPECT_NEAR(doc.Fit(fiMu).ModelAt({10}), 1.5, 0.1);

  // Fit All on a pure fluid runs the freezing curve without data, no conversion.
  doc.SetCell(fpFreeze, 1, 0, -114.1);
  const std::vector<std::string> messages = doc.FitAll();
  ASSERT_EQ(messages.size(), 3u) << "Cp and Cond have no data";
  EXPECT_EQ(messages[0], "Density: the value of row 4 has no temperature and is left out of the fit");
  doc.SetFluidName("Ethanol");
  prompts_.saveName = DataFile("Pure.quelvorfld");
  ASSERT_TRUE(doc.Save());
  const IniStore fitFile = IniStore::Load(doc.FitFluidPath());
  EXPECT_EQ(fitFile.ReadString("TFreeze", "TFreeze", ""), "-114.1");
  EXPECT_EQ(fitFile.ReadString("General", "PureFluid", ""), "1");
}

TEST(FitPlotRanges, WidenedByATenthCutToOneDecimalAndBounded) {
  struct Case {
    bool concentration;
    double min, max;
    TPlotRange expected;
  };
  for (const Case& c : std::vector<Case>{{false, -10, 40, {-15, 45}},
                                         {true, 10, 60, {5, 65}},
                                         {true, 0, 100, {0, 100}},
                                         {false, -270, -250, {-272, -248}},
                                         {false, -272, -200, {-273, -192.8}},
                                         {false, 0.05, 0.38, {0, 0.4}}}) {
    const TPlotRange range = c.concentration ? ConcentrationPlotRange(c.min, c.max) : TemperaturePlotRange(c.min, c.max);
    EXPECT_NEAR(range.From, c.expected.From, 1e-12) << c.min << " " << c.max;
    EXPECT_NEAR(range.To, c.expected.To, 1e-12) << c.min << " " << c.max;
  }
}

TEST(FitFolders, ProgramFluidsFolderWhenWritableElseThePerUserOne) {
  const fs::path root = fs::temp_directory_path() / ("quelvor-fitfolders-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "program");
  TFitFolders folders = DefaultFitFolders((root / "program").string(), (root / "user").string());
  EXPECT_EQ(folders.FitFluids, (root / "program" / "Fluids").string() + "/");
  EXPECT_EQ(folders.FluidData, (root / "program" / "Fluids" / "FluidData").string() + "/");
  EXPECT_TRUE(fs::is_directory(folders.FitFluids));
  EXPECT_TRUE(fs::is_directory(folders.FluidData)) << "the document dialogs start in a folder that exists";
  if (::geteuid() != 0) {  // root writes anywhere
    fs::remove_all(root / "program" / "Fluids" / "FluidData");
    fs::permissions(root / "program" / "Fluids", fs::perms::owner_read | fs::perms::owner_exec);
    folders = DefaultFitFolders((root / "program").string(), (root / "user").string());
    EXPECT_EQ(folders.FitFluids, (root / "user" / "Fluids").string() + "/");
    EXPECT_TRUE(fs::is_directory(folders.FitFluids));
    EXPECT_EQ(folders.FluidData, (root / "user" / "Fluids" / "FluidData").string() + "/");
    EXPECT_TRUE(fs::is_directory(folders.FluidData));
    fs::permissions(root / "program" / "Fluids", fs::perms::owner_all);
  }
  fs::remove_all(root);
}

TEST(FitSettings, PassPhraseFromTheSettingsFileOrTheDefault) {
  const fs::path file = fs::temp_directory_path() / ("quelvor-fitsettings-" + std::to_string(::getpid()) + ".ini");
  EXPECT_EQ(ReadDocumentPassPhrase(file.string()), DefaultDocumentPassPhrase);
  WriteFileAtomically(file.string(), std::string_view("[Documents]\r\nPassPhrase=site secret\r\n"));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  std::string notice;
  EXPECT_EQ(ReadDocumentPassPhrase(file.string(), &notice), "site secret");
  EXPECT_EQ(notice, "");
  // Others could read the phrase: now only the user can.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  fs::remove(file);

  // A settings file that cannot be read (here a folder of that name): the
  // default, and a message naming the file and the cause.
  fs::create_directories(file);
  EXPECT_EQ(ReadDocumentPassPhrase(file.string(), &notice), DefaultDocumentPassPhrase);
  EXPECT_TRUE(Contains(notice, file.string())) << notice;
  EXPECT_TRUE(Contains(notice, std::strerror(EISDIR))) << notice;
  fs::remove(file);
}

}  // namespace
}  // namespace quelvor
