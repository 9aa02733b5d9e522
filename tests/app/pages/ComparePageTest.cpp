// The compare tab in the main window: the table of every fluid with its
// header, sorting and outputs, bad input, and the compare plots remembered
// and replayed (ice slurries only after a Yes).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QRegularExpression>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/dialogs/DLanguage.h"
#include "app/dialogs/DPipes.h"
#include "app/dialogs/DUnitSystem.h"
#include "app/engine/UInputDocument.h"
#include "app/engine/UQuelvorStartup.h"
#include "app/engine/UTranslationCatalogues.h"
#include "app/MQuelvor.h"
#include "app/pages/UComparePage.h"
#include "app/pages/UPlotModule.h"
#include "app/UPropertyViews.h"
#include "app/widgets/UEditValues.h"
#include "controls/CvlkGrids.h"
#include "controls/CvlkMathLabel.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkRecordingPageSurface.h"
#include "core/CvlkQuelvor.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "plot/CvlkPagePlotControl.h"
#include "plot/CvlkPlot.h"
#include "plot/CvlkPlotTabSheet.h"
#include "tests/app/ProgramFixture.h"

namespace quelvor {
namespace {

// A pipe given in the default units, as the catalogue or a document gives one.
TPipeGeometry GivenPipe(double diameter, double roughness, double length) {
  TPipeGeometry pipe;
  pipe.Give(diameter, roughness, length, TUnitSelection{});
  return pipe;
}

class RecordingBoxes : public TvlkMessageBoxes {
 public:
  void Error(QWidget*, const QString& text) override { errors.push_back(text); }
  std::vector<QString> errors;
};

class ComparePage : public ::testing::Test {
 protected:
  ComparePage() : window(testing::ProgramFolders()), page(window.PropertyViews().ComparePage()) {
    page.Messages = &boxes;
    page.ConfirmIceSlurry = [this] {
      ++iceQuestions;
      return iceAnswer;
    };
  }
  void SetEdit(const char* name, const QString& text) { page.findChild<TvlkNumInp*>(name)->setText(text); }
  std::vector<std::string> Column(int col) {
    std::vector<std::string> cells;
    for (int row = CompareHeaderRows; row < page.Grid().RowCount(); ++row) cells.push_back(page.Grid().GetCells(col, row));
    return cells;
  }
  TvlkPagePlotControl& Plots() { return page.PlotsTab().PlotControl(); }
  // A document of this text opened in the window, as File > Open does.
  void OpenDocumentText(const char* name, const std::string& text) {
    const QString file = folder.filePath(name);
    std::ofstream(file.toStdString()) << text;
    window.Documents().LoadInputFile(file);
  }

  QTemporaryDir folder;
  TFormQuelvor window;
  TComparePage& page;
  RecordingBoxes boxes;
  int iceQuestions = 0;
  bool iceAnswer = false;
};

TEST_F(ComparePage, TableOfEveryLiquidAtTheSameDiameterSortsByTheClickedHeader) {
  ASSERT_TRUE(page.CalcCompBtnClick());
  const TvlkStringGrid& grid = page.Grid();
  EXPECT_EQ(grid.ColCount(), CompareColumnCount);
  EXPECT_EQ(grid.GetCells(0, 0), "Fluid");
  EXPECT_EQ(grid.GetCells(6, 1), "[mm]");
  const std::vector<std::string> names = Column(0);
  ASSERT_GT(names.size(), 10u);
  EXPECT_EQ(grid.RowCount(), CompareHeaderRows + static_cast<int>(names.size()));
  for (const std::string& name : names) EXPECT_EQ(name.find("Ice slurry"), std::string::npos);
  // Nor is one offered as the reference.
  auto* references = page.findChild<QComboBox*>("CBFluids");
  ASSERT_GT(references->count(), 10);
  for (int i = 0; i < references->count(); ++i) EXPECT_FALSE(references->itemText(i).startsWith("Ice slurry"));
  // Same diameter in every row.
  for (const std::string& diameter : Column(6)) EXPECT_EQ(diameter, Column(6).front());
  EXPECT_TRUE(page.InputMemory().HasCompTable());

  const auto numbers = [this](int col) {
    std::vector<double> values;
    for (const std::string& cell : Column(col)) values.push_back(TextToFloat(cell, DecimalSeparator()).value_or(-1e100));
    return values;
  };
  page.GridClicked(1, 0);  // HTEF: best first
  std::vector<double> htef = numbers(1);
  EXPECT_TRUE(std::is_sorted(htef.rbegin(), htef.rend()));
  page.GridClicked(5, 1);  // pressure drop: least first
  EXPECT_TRUE(std::ranges::is_sorted(numbers(5)));
  const std::vector<std::string> before = Column(0);
  page.GridClicked(0, 0);   // the fluid column does not sort
  page.GridClicked(17, 1);  // nor does the concentration
  page.GridClicked(1, 4);   // nor a data row
  EXPECT_EQ(Column(0), before);
}

TEST_F(ComparePage, DiameterRoughnessAndLengthAreThePressureDropPagesToo) {
  auto* diameter = page.findChild<TvlkNumInp*>("EditDiameter");
  diameter->setText("25.00");
  EXPECT_EQ(window.PipeGeometry().Get(TPipeDimension::Diameter).Typed, "25.00");
  EXPECT_EQ(window.PipeGeometry().In(TPipeDimension::Diameter, cuMillimeters), 25);
  window.SetPipeGeometry(GivenPipe(32.5, 0.05, 12));
  EXPECT_EQ(page.GetCompTableInputs().DComp, 32.5);
  EXPECT_EQ(page.GetCompTableInputs().L, 12);
}

// A roughness of a few thousandths is shown, calculated and stored in full;
// a text typed over it counts as typed.
TEST_F(ComparePage, RoughnessIsShownAndCalculatedInFull) {
  const struct {
    const char* typed;  // nullptr: the shown text is left alone
    double eps;
  } cases[] = {{nullptr, 0.0018}, {"0.01", 0.01}, {"0.00", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed != nullptr ? c.typed : "untouched");
    // As the pressure-drop page passes on a pipe chosen there.
    window.SetPipeGeometry(GivenPipe(16, 0.0018, 10));
    EXPECT_EQ(page.findChild<TvlkNumInp*>("EditEps")->text(), "0.0018") << "not a rounded 0.00";
    if (c.typed != nullptr) {
      SetEdit("EditEps", c.typed);
      emit page.findChild<TvlkNumInp*>("EditEps")->textEdited(c.typed);
    }
    ASSERT_TRUE(page.CalcCompBtnClick());
    EXPECT_DOUBLE_EQ(page.InputMemory().CompTable().Eps, c.eps);
    EXPECT_DOUBLE_EQ(page.GetCompTableInputs().Eps, c.eps);
    EXPECT_EQ(window.PipeGeometry().Get(TPipeDimension::Roughness).Typed.has_value(), c.typed != nullptr);
  }
}

TEST_F(ComparePage, ATextThatIsNoNumberStopsTheCalculationBeforeAnythingIsStored) {
  SetEdit("EditL", "ten");
  EXPECT_FALSE(page.CalcCompBtnClick());
  ASSERT_EQ(boxes.errors.size(), 1u);
  EXPECT_TRUE(boxes.errors[0].contains("ten"));
  EXPECT_FALSE(page.InputMemory().HasCompTable());
}

TEST_F(ComparePage, OutputsCarryTheReportLines) {
  SetEdit("EditDiameter", "25");
  ASSERT_TRUE(page.CalcCompBtnClick());
  const std::vector<std::string> lines = page.ReportLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Input:");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Pipe diameter [mm] = 25.00"), lines.end());

  QTemporaryDir folder;
  const QString file = folder.filePath("compare.csv");
  page.AskCsvFile = [&] { return std::optional<TvlkChosenFile>(TvlkChosenFile::Take(file)); };
  page.ExportCSVCompBtnClick();
  std::ifstream in(file.toStdString());
  std::string first, text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text.rfind("Input:\r\n", 0), 0u);
  EXPECT_NE(text.find("Fluid,HTEF,"), std::string::npos);

  TvlkRecordingPageSurface surface;
  int pageNo = 1;
  page.PrintCompareTable(surface, pageNo);
  EXPECT_NE(surface.FindText("Compare"), nullptr);
  EXPECT_NE(surface.FindText("Input:"), nullptr);
  EXPECT_NE(surface.FindText("Propylene glycol - water"), nullptr);
  EXPECT_GT(pageNo, 1);
}

// For a capacity the two-phase coolant is left out, and a line under the
// table, on screen and in every output, says where it is compared; the flow
// modes list it without the line.
TEST_F(ComparePage, ForACapacityTheTwoPhaseCoolantIsLeftOutAndALineUnderTheTableSaysWhere) {
  const std::vector<std::string> note = {"Two-phase coolants are not listed for a capacity.",
                                         "They are compared by capacity on the “Calculate dP & Q” page, where the "
                                         "recirculation number is an input."};
  auto* notes = page.findChild<QLabel*>("LblCompareNotes");
  ASSERT_NE(notes, nullptr);
  SetEdit("EditTCompTable", "-6");
  SetEdit("EditTfCompTable", "-15");
  SetEdit("EditQ", "150");
  SetEdit("EditDT", "4");
  QTemporaryDir folder;
  const QString file = folder.filePath("compare.csv");
  page.AskCsvFile = [&] { return std::optional<TvlkChosenFile>(TvlkChosenFile::Take(file)); };
  for (const char* mode : {"RBCapacity", "RBV"}) {
    SCOPED_TRACE(mode);
    const bool capacity = std::string(mode) == "RBCapacity";
    page.findChild<QRadioButton*>(mode)->setChecked(true);
    ASSERT_TRUE(page.CalcCompBtnClick());
    const std::vector<std::string> names = Column(0);
    ASSERT_GT(names.size(), 10u);
    EXPECT_EQ(std::ranges::count(names, "ASHRAE, Carbon dioxide"), capacity ? 0 : 1);
    EXPECT_EQ(!notes->isHidden(), capacity);
    EXPECT_EQ(notes->text().toStdString(), capacity ? note[0] + "\n" + note[1] : "");

    page.findChild<QPushButton*>("CopyCompBtn")->click();
    const QString copied = QGuiApplication::clipboard()->text();
    page.findChild<QPushButton*>("ExportCSVCompBtn")->click();
    std::ifstream in(file.toStdString());
    const std::string csv((std::istreambuf_iterator<char>(in)), {});
    for (const std::string& line : note) {
      EXPECT_EQ(copied.contains(QString::fromStdString(line + "\r\n")), capacity);
      EXPECT_EQ(csv.find(line) != std::string::npos, capacity);
    }
    TvlkRecordingPageSurface surface;
    int pageNo = 1;
    page.PrintCompareTable(surface, pageNo);
    EXPECT_EQ(std::ranges::any_of(surface.Texts(),
                                  [](const TRecordedPageOp& op) { return op.text.startsWith("Two-phase coolants"); }),
              capacity);
    // Printed whole, not split into columns at a colon, and inside the right margin.
    const TPrinterPageInfo paper = surface.PageInfo();
    const int rightEdge = paper.PhysicalWidth - static_cast<int>(15 * paper.PixelsPerMMX);
    for (const QString& line : notes->text().split('\n', Qt::SkipEmptyParts)) {
      const TRecordedPageOp* printed = surface.FindText(line);
      ASSERT_NE(printed, nullptr) << line.toStdString();
      EXPECT_LE(printed->rect.Right, rightEdge) << line.toStdString();
    }
  }
}

// At the same pressure drop a row that meets it at other diameters too is
// named with them under the table and in every output, in the units the
// table was computed in.
TEST_F(ComparePage, OtherDiametersOfTheReferenceDropAreNamedUnderTheTableAndInEveryOutput) {
  window.CompPipeLine().AddFitting({"Globe valve, fully open", 10, 1, false});
  window.CompPipeLine().AddFitting({"Angle valve, fully open", 2, 2, false});
  window.CompPipeLine().AddFitting({"90° elbow, flanged", 0.3, 18, false});
  SetEdit("EditTCompTable", "-5");
  SetEdit("EditTfCompTable", "-15");
  SetEdit("EditL", "20");
  SetEdit("EditRefDiameter", "20");
  page.findChild<QRadioButton*>("RBPressuredrop")->setChecked(true);
  auto* references = page.findChild<QComboBox*>("CBFluids");
  references->setCurrentIndex(references->findText("Propylene glycol - water"));
  ASSERT_TRUE(page.CalcCompBtnClick());
  const std::vector<std::string> names = Column(0);
  const auto ethanol = std::ranges::find(names, "Ethanol - water");
  ASSERT_NE(ethanol, names.end());
  EXPECT_EQ(Column(6)[static_cast<std::size_t>(ethanol - names.begin())], "17.43");
  const std::string line = "  Ethanol - water [mm] = 16.71; 23.11";
  auto* notes = page.findChild<QLabel*>("LblCompareNotes");
  EXPECT_FALSE(notes->isHidden());
  EXPECT_TRUE(notes->text().contains(QString::fromStdString("\n" + line + "\n"))) << notes->text().toStdString();
  EXPECT_EQ(std::ranges::count(page.ReportLines(), line), 1);
  page.findChild<QPushButton*>("CopyCompBtn")->click();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QString::fromStdString(line + "\r\n")));
  TvlkRecordingPageSurface surface;
  int pageNo = 1;
  page.PrintCompareTable(surface, pageNo);
  EXPECT_TRUE(std::ranges::any_of(surface.Texts(), [](const TRecordedPageOp& op) {
    return op.text.trimmed() == "Ethanol - water [mm] = 16.71; 23.11";
  }));
  window.Units() = UnitPreset(TUnitPreset::IP);
  window.UnitsChanged();
  ASSERT_TRUE(page.CalcCompBtnClick());
  EXPECT_TRUE(notes->text().contains("Ethanol - water [in] = ")) << notes->text().toStdString();
}

// A table that lists no fluid says why, under it and in its outputs; one
// that lists fluids says nothing of the kind.
TEST_F(ComparePage, ATableThatListsNoFluidSaysWhy) {
  const auto degrees = [](double value) { return FormatNumberNA(value) + " °C"; };
  struct Case {
    const char* tf;
    const char* t;
    std::string says;  // empty: fluids are listed
  };
  const Case cases[] = {
      {"-90", "-15", "No fluid is listed: no fluid freezes as low as " + degrees(-90)},
      {"-20", "400", "No fluid is listed: no fluid with the freezing point " + degrees(-20) +
                         " covers the temperature " + degrees(400) + "."},
      {"-20", "-15", ""},
  };
  auto* notes = page.findChild<QLabel*>("LblCompareNotes");
  ASSERT_NE(notes, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tf + std::string(" / ") + c.t);
    SetEdit("EditTfCompTable", c.tf);
    SetEdit("EditTCompTable", c.t);
    ASSERT_TRUE(page.CalcCompBtnClick());
    EXPECT_EQ(page.Rows().empty(), !c.says.empty());
    const std::vector<std::string> lines = page.ReportLines();
    if (c.says.empty()) {
      EXPECT_FALSE(notes->text().contains("No fluid is listed"));
      EXPECT_TRUE(std::ranges::none_of(lines, [](const std::string& line) { return line.starts_with("No fluid"); }));
      continue;
    }
    EXPECT_FALSE(notes->isHidden());
    EXPECT_TRUE(notes->text().startsWith(QString::fromStdString(c.says))) << notes->text().toStdString();
    // The limit the catalogue gives is a computed number: shown as the table's numbers, no noise digits.
    EXPECT_FALSE(notes->text().contains(QRegularExpression("\\d[.,]\\d{5,}"))) << notes->text().toStdString();
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) { return line.starts_with(c.says); }));
  }
}

TEST_F(ComparePage, PlotsAreRememberedAndReplayedIceSlurriesOnlyAfterAYes) {
  window.MainPages()->setCurrentWidget(&page);
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  ASSERT_TRUE(page.AddCompBtnClick());
  EXPECT_TRUE(page.ComparePlotsAdded());
  ASSERT_EQ(Plots().GetPageCount(), 6);
  EXPECT_EQ(Plots().Curves().GetCount(), 6);
  page.SelectCompFluid(testing::FluidIndex("Ice slurry, Propylene Glycol"));
  // The glycol's range lies above the slurry's: both ends were moved to its top.
  SetEdit("EditTFrom", "-20");
  SetEdit("EditTTo", "-10");
  EXPECT_FALSE(page.AddCompBtnClick());  // "No"
  EXPECT_EQ(iceQuestions, 1);
  iceAnswer = true;
  ASSERT_TRUE(page.AddCompBtnClick()) << (boxes.errors.empty() ? std::string() : boxes.errors.back().toStdString());
  ASSERT_EQ(page.InputMemory().CompPlots().size(), 2u);
  EXPECT_EQ(page.InputMemory().CompPlots()[0].TradeName, "Propylene glycol - water");
  EXPECT_EQ(Plots().Curves().GetCount(), 12);

  // A fluid the catalogue no longer has is skipped.
  TCompPlotInfo gone = page.InputMemory().CompPlots()[0];
  gone.TradeName = "No such fluid";
  page.InputMemory().AddCompPlot(gone);
  page.ClearCompBtnClick();
  EXPECT_EQ(Plots().Curves().GetCount(), 0);
  EXPECT_FALSE(page.ComparePlotsAdded());
  EXPECT_TRUE(page.InputMemory().CompPlots().empty());

  // A remembered ice slurry asks again; "No" skips it.
  TInputMemory remembered;
  remembered.AddCompPlot(gone);
  TCompPlotInfo glycol = gone;
  glycol.TradeName = "Propylene glycol - water";
  remembered.AddCompPlot(glycol);
  TCompPlotInfo slurry = glycol;
  slurry.TradeName = "Ice slurry, Propylene Glycol";
  remembered.AddCompPlot(slurry);
  page.InputMemory() = remembered;
  iceAnswer = false;
  page.ReplayComparePlots();
  EXPECT_EQ(iceQuestions, 3);
  EXPECT_EQ(Plots().Curves().GetCount(), 6);
  // The replay recorded nothing again.
  EXPECT_EQ(page.InputMemory().CompPlots().size(), 3u);
  EXPECT_FALSE(page.InputMemory().Replaying());
}

// "-20" is typed through "", "-" and "-2": the range of "-2" leaves From
// out, which is marked with the range and stays as typed; "-20" takes it in.
TEST_F(ComparePage, TypingAFreezingPointNeverMovesTheTemperatureRange) {
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  auto* from = page.findChild<TvlkNumInp*>("EditTFrom");
  auto* to = page.findChild<TvlkNumInp*>("EditTTo");
  auto* freeze = page.findChild<TvlkNumInp*>("EditTfComp");
  const auto type = [](TvlkNumInp* edit, const QString& text) {
    edit->setText(text);
    emit edit->textEdited(text);
  };
  type(from, "-15");
  type(to, "10");
  page.findChild<QRadioButton*>("RBTfComp")->setChecked(true);
  for (const char* text : {"", "-", "-2"}) type(freeze, text);
  EXPECT_EQ(from->text().toStdString(), "-15");
  EXPECT_THAT(from->toolTip().toStdString(), ::testing::StartsWith("Outside the valid range ")) << "too little glycol";
  EXPECT_FALSE(page.AddCompBtnClick());
  ASSERT_EQ(boxes.errors.size(), 1u);
  EXPECT_TRUE(boxes.errors[0].startsWith("From = -15\n\rOutside the valid range ")) << boxes.errors[0].toStdString();
  EXPECT_EQ(page.InputMemory().CompPlots().size(), 0u);
  type(freeze, "-20");
  EXPECT_EQ(from->toolTip().toStdString(), "");
  EXPECT_EQ(static_cast<double>(from->GetValue()), -15);
  EXPECT_EQ(static_cast<double>(to->GetValue()), 10);
  const TCompPlotInfo info = page.GetCompPlotInputs();
  EXPECT_EQ(info.TfValue, -20);
  EXPECT_EQ(info.TFrom, -15);
  EXPECT_TRUE(page.AddCompBtnClick());
}

// A range that is empty or runs backwards would add a name to the legend
// without a curve: it is refused, and a good range after it adds only its own.
TEST_F(ComparePage, AnEmptyOrBackwardTemperatureRangeIsRefused) {
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  auto* from = page.findChild<TvlkNumInp*>("EditTFrom");
  auto* to = page.findChild<TvlkNumInp*>("EditTTo");
  const auto type = [](TvlkNumInp* edit, const QString& text) {
    edit->setText(text);
    emit edit->textEdited(text);
  };
  page.findChild<QRadioButton*>("RBConcComp")->setChecked(true);
  type(page.findChild<TvlkNumInp*>("EditConcComp"), "30");  // valid from -12.7 degC
  const struct {
    const char *from, *to;
  } refused[] = {{"0", "-10"}, {"5", "5"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(std::string(r.from) + " to " + r.to);
    boxes.errors.clear();
    type(from, r.from);
    type(to, r.to);
    EXPECT_FALSE(page.AddCompBtnClick());
    ASSERT_EQ(boxes.errors.size(), 1u);
    EXPECT_EQ(boxes.errors[0].toStdString(), std::string("From = ") + r.from + " must be below To = " + r.to);
    EXPECT_EQ(Plots().Curves().GetCount(), 0);
    EXPECT_TRUE(page.InputMemory().CompPlots().empty());
  }
  type(from, "-10");
  type(to, "0");
  ASSERT_TRUE(page.AddCompBtnClick());
  ASSERT_EQ(Plots().Curves().GetCount(), 6);
  for (int number = 1; number <= 6; ++number) EXPECT_GT(Plots().Curves().GetCurve(number)->GetCount(), 1);
}

// A legend states the composition as its field shows it: qualities and
// concentrations that one decimal would make alike stay apart, a
// concentration computed from a freezing point reads as its field shows it,
// and a document's replay names them alike.
TEST_F(ComparePage, ALegendStatesTheCompositionAsItsFieldShowsIt) {
  auto* conc = page.findChild<TvlkNumInp*>("EditConcComp");
  // Typed and left, as a click on "Add ->" leaves it.
  const auto type = [](TvlkNumInp* edit, const QString& text) {
    edit->setText(text);
    emit edit->textEdited(text);
    QFocusEvent leave(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &leave);
  };
  const auto local = [](QString text) { return text.replace('.', QChar(DecimalSeparator())); };
  std::vector<std::string> expected;
  const auto add = [&](const std::string& name, const QString& typed) {
    ASSERT_TRUE(page.AddCompBtnClick()) << typed.toStdString();
    if (!typed.isEmpty()) {
      EXPECT_EQ(conc->text(), typed) << "a typed value stays as typed";
    }
    expected.push_back(name + conc->text().toStdString());
  };
  page.SelectCompFluid(testing::FluidIndex("ASHRAE, Carbon dioxide"));
  for (const char* quality : {"0.125", "0.1", "0.149"}) {
    type(conc, local(quality));
    add("ASHRAE, Carbon dioxide, ", quality == std::string("0.1") ? QString() : local(quality));
  }
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  type(page.findChild<TvlkNumInp*>("EditTFrom"), "-10");
  type(page.findChild<TvlkNumInp*>("EditTTo"), "10");
  page.findChild<QRadioButton*>("RBConcComp")->click();
  for (const char* percent : {"30.125", "30.149"}) {
    type(conc, local(percent));
    add("Propylene glycol - water, ", local(percent));
  }
  // Computed from a freezing point: as the concentration field shows it.
  page.findChild<QRadioButton*>("RBTfComp")->click();
  type(page.findChild<TvlkNumInp*>("EditTfComp"), local("-15.5"));
  add("Propylene glycol - water, ", QString());
  for (std::string* name : {&expected[3], &expected[4], &expected[5]}) *name += "% mass";

  const auto names = [this] {
    std::vector<std::string> shown;
    for (int number = 1; number <= Plots().Curves().GetCount(); number += PlotPageCount)
      shown.push_back(Plots().Curves().GetCurve(number)->Name.Value);
    return shown;
  };
  EXPECT_EQ(names(), expected);
  EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()).size(), expected.size()) << "all told apart";
  const TInputMemory document = page.InputMemory();
  page.ClearCompBtnClick();
  page.InputMemory() = document;
  EXPECT_TRUE(page.ReplayComparePlots().empty());
  EXPECT_EQ(names(), expected) << "reopened alike";
}

// Outside its range a concentration has no counterpart in the other basis:
// the switch empties the edit and its mark names the number and why, "Add ->"
// refuses it, a document keeps it as given, and the unit it was typed in
// brings it back.
TEST_F(ComparePage, AConcentrationThatCannotBeConvertedIsNamedNotRelabelled) {
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  auto* conc = page.findChild<TvlkNumInp*>("EditConcComp");
  auto* unit = page.findChild<QComboBox*>("CBConcUnitComp");
  const auto choose = [unit](int index) {
    unit->setCurrentIndex(index);
    emit unit->activated(index);
  };
  const auto type = [conc](const QString& text) {
    conc->setText(text);
    emit conc->textEdited(text);
  };
  page.findChild<QRadioButton*>("RBConcComp")->setChecked(true);
  const struct {
    int from;
    const char* typed;
    const char* named;
  } cases[] = {
      {0, "4.9", "4.9 Mass % cannot be converted into Vol %"},
      {1, "59.5", "59.5 Vol % cannot be converted into Mass %"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // As the desktop writes numbers.
    std::string typed = c.typed;
    std::ranges::replace(typed, '.', DecimalSeparator());
    const std::string named = typed + std::string(c.named).substr(std::string(c.typed).size());
    boxes.errors.clear();
    choose(c.from);
    type(QString::fromStdString(typed));
    const std::string rangeHint = conc->toolTip().toStdString();
    ASSERT_THAT(rangeHint, ::testing::StartsWith("Outside the valid range"));
    choose(1 - c.from);
    EXPECT_EQ(conc->text().toStdString(), "");
    EXPECT_TRUE(HasRangeMark(*conc));
    EXPECT_EQ(conc->toolTip().toStdString(), named + "\n" + rangeHint);
    EXPECT_FALSE(page.AddCompBtnClick());
    ASSERT_EQ(boxes.errors.size(), 1u);
    EXPECT_EQ(boxes.errors[0].toStdString(), "Concentration\n\r" + named + "\n" + rangeHint);
    EXPECT_TRUE(page.InputMemory().CompPlots().empty());
    const TCompPlotInfo kept = page.GetCompPlotInputs();
    EXPECT_EQ(kept.ConcUnit, c.from);
    EXPECT_EQ(kept.ConcValue, std::stod(c.typed));
    choose(c.from);
    EXPECT_EQ(conc->text().toStdString(), typed);
    EXPECT_EQ(conc->toolTip().toStdString(), rangeHint);
  }
  // Typing ends the mark; a number inside converts.
  choose(0);
  type("30");
  EXPECT_FALSE(HasRangeMark(*conc));
  choose(1);
  EXPECT_NEAR(static_cast<double>(conc->GetValue()), testing::OwnCatalogue("Propylene glycol - water")->Fluid()->MassToVol(30),
              0.005);
  EXPECT_FALSE(HasRangeMark(*conc));
}

// A fit fluid without a freezing curve offers no freezing point as the input,
// and says why; a fluid with one offers it again.
TEST(ComparePageFitFluid, WithoutAFreezingCurveOffersNoFreezingPoint) {
  const std::filesystem::path folder = std::filesystem::path(testing::ScratchDataHome()) / "CompareNoFreezingCurve";
  std::filesystem::create_directories(folder);
  const std::string tradeName = "Compared brine without freezing curve";
  {
    // The salt's file less its freezing curves, under a name of its own.
    std::ifstream in(std::filesystem::path(ProgramFluidsFolder(testing::ProgramFolders())) /
                     "sodium-chloride.quelvorfit");
    std::ofstream out(folder / "compared-brine.quelvorfit");
    std::string line;
    bool skipping = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind('[', 0) == 0) skipping = line == "[Tf]" || line == "[X]";
      if (line.rfind("TradeName=", 0) == 0) line = "TradeName=" + tradeName;
      if (!skipping) out << line << '\n';
    }
  }
  if (testing::FluidIndex(tradeName) < 0) FluidsList().AddFitFile((folder / "compared-brine.quelvorfit").string());
  ASSERT_GE(testing::FluidIndex(tradeName), 0);
  TFormQuelvor window(testing::ProgramFolders());
  TComparePage& page = window.PropertyViews().ComparePage();
  auto* freezeRadio = page.findChild<QRadioButton*>("RBTfComp");
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  freezeRadio->setChecked(true);
  page.SelectCompFluid(testing::FluidIndex(tradeName));
  EXPECT_FALSE(freezeRadio->isEnabled());
  EXPECT_EQ(freezeRadio->toolTip().toStdString(), "No freezing points are known for this fluid.");
  EXPECT_TRUE(page.findChild<QRadioButton*>("RBConcComp")->isChecked());
  EXPECT_TRUE(page.findChild<TvlkNumInp*>("EditConcComp")->isEnabled());
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  EXPECT_TRUE(freezeRadio->isEnabled());
  EXPECT_EQ(freezeRadio->toolTip().toStdString(), "");
}

// Each kind proposes its own concentration input and keeps the one given:
// carbon dioxide starts as saturated liquid, an ice slurry chosen after it
// with 20 % ice; a quality typed comes back with carbon dioxide, and a
// solution shows its own concentration again, never a quality or an ice
// fraction.
TEST_F(ComparePage, EachKindKeepsItsOwnConcentration) {
  auto* conc = page.findChild<TvlkNumInp*>("EditConcComp");
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  conc->setText("35");
  emit conc->textEdited("35");
  const struct {
    const char* fluid;
    const char* typed;  // nullptr: nothing typed
    double shown;
  } steps[] = {{"ASHRAE, Carbon dioxide", nullptr, 0},     {"ASHRAE, Carbon dioxide", "0.125", 0.125},
               {"Ice slurry, Propylene Glycol", nullptr, 20}, {"ASHRAE, Carbon dioxide", nullptr, 0.125},
               {"Propylene glycol - water", nullptr, 35},     {"ASHRAE, Carbon dioxide", nullptr, 0.125}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.fluid);
    page.SelectCompFluid(testing::FluidIndex(step.fluid));
    if (step.typed != nullptr) {
      conc->setText(step.typed);
      emit conc->textEdited(step.typed);
    }
    EXPECT_EQ(static_cast<double>(conc->GetValue()), step.shown);
  }
  EXPECT_EQ(conc->text(), "0.125");
}

// A concentration typed digit by digit ("3", then "30") limits the
// temperature range by the number it ends as: a From the 30 % allows but
// 3 % does not is taken without a message.
TEST_F(ComparePage, TheTemperatureRangeIsLimitedByTheConcentrationTypedNotItsFirstDigit) {
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  auto* conc = page.findChild<TvlkNumInp*>("EditConcComp");
  auto* from = page.findChild<TvlkNumInp*>("EditTFrom");
  page.findChild<QRadioButton*>("RBConcComp")->setChecked(true);
  for (const char* text : {"", "3", "30"}) {
    conc->setText(text);
    emit conc->textEdited(text);
  }
  emit conc->exited();
  from->setText("-10");
  emit from->textEdited("-10");
  EXPECT_EQ(from->toolTip().toStdString(), "") << "within the range of 30 %";
  EXPECT_EQ(static_cast<double>(from->GetValue()), -10);
  EXPECT_TRUE(boxes.errors.empty());
  EXPECT_EQ(page.GetCompPlotInputs().TFrom, -10);
}

// Until the first "Add ->" each compare fluid proposes its temperature
// range; after it the range stays as it is. A From or To the user typed is
// never replaced by a proposal (-5 and 35 came back as the -10 and 40 of
// propylene glycol after another fluid).
TEST_F(ComparePage, ATemperatureRangeIsProposedOnlyBeforeTheFirstPlotAndNeverOverATypedOne) {
  auto* from = page.findChild<TvlkNumInp*>("EditTFrom");
  auto* to = page.findChild<TvlkNumInp*>("EditTTo");
  const auto range = [&] { return std::pair{static_cast<double>(from->GetValue()), static_cast<double>(to->GetValue())}; };
  const auto type = [](TvlkNumInp* edit, const QString& text) {
    edit->setText(text);
    emit edit->textEdited(text);
  };
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  const auto proposed = range();
  page.SelectCompFluid(testing::FluidIndex("Ethanol - water"));
  const auto ethanol = range();
  EXPECT_NE(ethanol, proposed);
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  EXPECT_EQ(range(), proposed);
  ASSERT_TRUE(page.AddCompBtnClick());
  page.SelectCompFluid(testing::FluidIndex("Ethanol - water"));
  EXPECT_EQ(range(), proposed);
  page.ClearCompBtnClick();
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  page.SelectCompFluid(testing::FluidIndex("Ethanol - water"));
  EXPECT_EQ(range(), ethanol);

  // Typed, before a plot and after "Clear plots": the numbers stay, and so
  // does a proposal for the one not typed.
  for (const bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "after Clear plots" : "before a plot");
    if (cleared) {
      ASSERT_TRUE(page.AddCompBtnClick());
      page.ClearCompBtnClick();
    }
    type(from, "-5");
    type(to, "35");
    page.SelectCompFluid(testing::FluidIndex("Ethanol - water"));
    EXPECT_EQ(range(), std::pair(-5.0, 35.0));
    page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
    EXPECT_EQ(range(), std::pair(-5.0, 35.0));
    EXPECT_EQ(from->text(), "-5");
    EXPECT_EQ(to->text(), "35");
  }
}

// Each main tab keeps its plots' view: curve names and read-out decimals
// chosen on the properties plots come back after a visit to the compare tab.
TEST_F(ComparePage, EachMainTabKeepsItsPlotView) {
  TPlotModule& module = window.PropertyViews().PlotModule();
  QAction* names = module.Action("ViewCurveNamesCmd");
  window.PropertiesPages()->setCurrentWidget(&window.PropertyViews().PlotsTab());
  names->setChecked(false);
  module.SetXDecimals(1);
  window.MainPages()->setCurrentWidget(&page);
  // The compare plots start with curve names on and three decimals.
  EXPECT_TRUE(names->isChecked());
  EXPECT_EQ(module.XDecimals, 3);
  module.SetYDecimals(5);
  window.MainPages()->setCurrentIndex(0);
  EXPECT_FALSE(names->isChecked());
  EXPECT_EQ(module.XDecimals, 1);
  EXPECT_EQ(module.YDecimals, 3);
  TvlkPagePlotControl& properties = window.PropertyViews().PlotsTab().PlotControl();
  ASSERT_GT(properties.GetPageCount(), 1);
  properties.SetActivePageIndex(1);
  EXPECT_FALSE(properties.GetActivePlot().Surface().DisplayCurveNames()) << "every page follows the action";
  window.MainPages()->setCurrentWidget(&page);
  EXPECT_EQ(module.YDecimals, 5);
}

// The texts a widget draws, each run with where it starts and how high its
// font is: what the user reads, markup and all.
struct DrawnTexts {
  struct Run {
    QString text;
    QPointF at;
    qreal ascent;
  };
  std::vector<Run> runs;

  QString Joined() const {
    QString joined;
    for (const Run& run : runs) joined += run.text;
    return joined;
  }
  const Run* Find(const QString& text) const {
    for (const Run& run : runs)
      if (run.text == text) return &run;
    return nullptr;
  }
};

class TextRecordingDevice final : public QPaintDevice {
 public:
  explicit TextRecordingDevice(const QWidget& widget) : widget_(widget) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  DrawnTexts drawn;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return widget_.width();
      case PdmHeight: return widget_.height();
      case PdmWidthMM: return widget_.widthMM();
      case PdmHeightMM: return widget_.heightMM();
      case PdmNumColors: return widget_.colorCount();
      case PdmDepth: return widget_.depth();
      case PdmDpiX: return widget_.logicalDpiX();
      case PdmDpiY: return widget_.logicalDpiY();
      case PdmPhysicalDpiX: return widget_.physicalDpiX();
      case PdmPhysicalDpiY: return widget_.physicalDpiY();
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  class Engine final : public QPaintEngine {
   public:
    explicit Engine(DrawnTexts& drawn) : QPaintEngine(AllFeatures), drawn_(drawn) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
      if (state.state() & DirtyTransform) transform_ = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      drawn_.runs.push_back({item.text(), transform_.map(p), QFontMetricsF(item.font()).ascent()});
    }
    Type type() const override { return User; }

   private:
    DrawnTexts& drawn_;
    QTransform transform_;
  };

  const QWidget& widget_;
  mutable Engine engine_{drawn};
};

DrawnTexts TextsDrawnBy(QWidget& widget) {
  widget.ensurePolished();  // as when it is shown
  TextRecordingDevice device(widget);
  widget.render(&device);
  return device.drawn;
}

// The read-outs under the plots name the quantity of the page in front, its
// index drawn lower and smaller, never as markup.
TEST_F(ComparePage, ReadOutsNameTheQuantityOfThePageInFront) {
  TPlotTab& properties = window.PropertyViews().PlotsTab();
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  window.PropertiesPages()->setCurrentWidget(&properties);
  const auto drawn = [](TPlotTab& tab, int page) {
    tab.PlotControl().SetActivePageIndex(page);
    return std::pair{TextsDrawnBy(*tab.XReadOut()), TextsDrawnBy(*tab.YReadOut())};
  };
  const auto expectIndexed = [](const DrawnTexts& texts, const QString& letter, const QString& index) {
    EXPECT_EQ(texts.Joined(), letter + index + " = ");
    const DrawnTexts::Run* base = texts.Find(letter);
    const DrawnTexts::Run* lowered = texts.Find(index);
    ASSERT_TRUE(base && lowered) << texts.Joined().toStdString();
    EXPECT_GT(lowered->at.y(), base->at.y()) << "the index sits lower";
    EXPECT_LT(lowered->ascent, base->ascent) << "in a smaller font";
  };
  {
    const auto [x, y] = drawn(properties, 1);
    EXPECT_EQ(x.Joined(), "T = ");
    expectIndexed(y, "c", "p");
  }
  {
    const auto [x, y] = drawn(properties, 5);
    EXPECT_EQ(x.Joined(), "X = ");
    expectIndexed(y, "T", "f");
  }
  EXPECT_EQ(drawn(properties, 0).second.Joined(), "ρ = ");
  window.SelectPropFluid(testing::FluidIndex("Ice slurry, Propylene Glycol"));
  EXPECT_EQ(drawn(properties, 1).second.Joined(), "Δh = ") << "heat of fusion";
  window.MainPages()->setCurrentWidget(&page);
  expectIndexed(drawn(page.PlotsTab(), 1).second, "c", "p");
  const auto [x, y] = drawn(page.PlotsTab(), 5);
  EXPECT_EQ(x.Joined(), "T = ");
  EXPECT_EQ(y.Joined(), "HTEF = ");
}

// A table refused leaves none for a document to remember: opened again, the
// document shows the empty table and names nothing.
TEST_F(ComparePage, ARefusedTableIsNoTableOfTheDocument) {
  window.SetMessageBoxes(boxes);  // what the Open names
  ASSERT_TRUE(page.CalcCompBtnClick());
  SetEdit("EditL", "-5");
  EXPECT_FALSE(page.CalcCompBtnClick());
  ASSERT_EQ(boxes.errors.size(), 1u);
  const QString file = folder.filePath("refused.quelvor");
  window.Documents().SaveInputFile(file);
  window.Documents().LoadInputFile(file);
  EXPECT_EQ(boxes.errors.size(), 1u) << boxes.errors.back().toStdString();
  EXPECT_TRUE(page.Rows().empty());
}

// A freezing point the page proposes from the concentration is the number
// its field holds and a document keeps, after an Open and a unit switch too
// (a number kept beside the field from before had the same rounded text).
TEST_F(ComparePage, AProposedFreezingPointIsTheNumberItsFieldHolds) {
  page.SelectCompFluid(testing::FluidIndex("Ethanol - water"));
  window.Units() = UnitPreset(TUnitPreset::SI);
  window.UnitsChanged();
  const QString file = folder.filePath("proposed.quelvor");
  window.Documents().SaveInputFile(file);
  window.Documents().LoadInputFile(file);
  window.Units() = UnitPreset(TUnitPreset::IP);
  window.UnitsChanged();
  const auto* freezing = page.findChild<TvlkNumInp*>("EditTfComp");
  const std::optional<long double> held = freezing->Number();
  ASSERT_TRUE(held);
  EXPECT_EQ(EditValue(*freezing), static_cast<double>(*held));
  EXPECT_EQ(page.GetCompPlotInputs().TfValue, static_cast<double>(*held));
}

TEST_F(ComparePage, TableInputsRoundTripAndReplay) {
  TCompTableInfo info;
  info.T = -5;
  info.Tf = -15;
  info.VelSpec = 3;
  info.Q = 7;
  info.CompD = false;
  info.RefTName = "Propylene glycol - water";
  info.DRef = 20;
  page.SetCompTableInputs(info);
  TCompTableInfo taken = page.GetCompTableInputs();
  EXPECT_EQ(taken.Shown.T.Text, "-5.00") << "as its field shows it";
  taken.Shown = info.Shown;
  EXPECT_EQ(taken, info);
  EXPECT_TRUE(page.findChild<TvlkNumInp*>("EditQ")->isEnabled());
  EXPECT_FALSE(page.findChild<TvlkNumInp*>("EditV")->isEnabled());
  // An unknown reference takes the first one, as a missing one does: never
  // the one the inputs of before left.
  info.RefTName = "No such fluid";
  page.SetCompTableInputs(info);
  EXPECT_EQ(page.GetCompTableInputs().RefTName, page.findChild<QComboBox*>("CBFluids")->itemText(0).toStdString());
  EXPECT_NE(page.GetCompTableInputs().RefTName, "Propylene glycol - water");

  info.RefTName = "Propylene glycol - water";
  page.InputMemory().SetCompTable(info);
  page.ReplayCompareTable();
  // Same pressure drop: the reference fluid's row shows the reference diameter.
  const std::vector<std::string> names = Column(0);
  const auto reference = std::find(names.begin(), names.end(), "Propylene glycol - water");
  ASSERT_NE(reference, names.end());
  const double diameter =
      TextToFloat(Column(6)[static_cast<std::size_t>(reference - names.begin())], DecimalSeparator()).value_or(0);
  EXPECT_NEAR(diameter, 20, 0.01);
}

// The one flow field stands beside the radio whose unit it is read in;
// while the capacity flow is chosen, greyed beside the kind it holds.
TEST_F(ComparePage, TheFlowValueStandsBesideTheFlowItIsReadAs) {
  window.MainPages()->setCurrentWidget(&page);
  page.Pages()->setCurrentIndex(1);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* value = page.findChild<TvlkNumInp*>("EditV");
  const auto radio = [this](const char* name) { return page.findChild<QRadioButton*>(name); };
  const auto besideOf = [&](const QRadioButton* flow) {
    QCoreApplication::processEvents();
    const QRect field = value->geometry(), caption = flow->geometry();
    return value->parentWidget() == flow->parentWidget() && field.left() > caption.left() &&
           field.top() < caption.center().y() && caption.center().y() < field.bottom();
  };
  for (const char* name : {"RBM", "RBF", "RBV", "RBF"}) {
    SCOPED_TRACE(name);
    radio(name)->click();
    EXPECT_TRUE(besideOf(radio(name)));
    EXPECT_TRUE(value->isEnabled());
  }
  radio("RBCapacity")->click();
  EXPECT_TRUE(besideOf(radio("RBF"))) << "the volume flow it holds";
  EXPECT_FALSE(value->isEnabled());
  // A document's table in capacity mode keeps the kind its flow was saved as.
  TCompTableInfo info;
  info.VelSpec = 3;
  info.VValueSpec = 1;
  page.SetCompTableInputs(info);
  EXPECT_TRUE(besideOf(radio("RBM")));
}

// A caption with its unit is translated whole, colon and all: French writes
// a space before it, as on the pressure-drop page ("Diamètre [mm] :").
TEST_F(ComparePage, UnitCaptionsAreTranslatedWithTheirColon) {
  TTranslationCatalogues french("Quelvor");
  french.AddDomain("VLKUnits");
  ASSERT_EQ(french.SelectLanguage(LocaleFolder(testing::ProgramFolders()), "fr"), "fr");
  SetTextTranslator([&french](std::string_view domain, std::string_view text) { return french.Translate(domain, text); });
  page.RetranslateUi();
  const auto caption = [this](const char* name) {
    if (const auto* button = page.findChild<QAbstractButton*>(name)) return button->text();
    return page.findChild<QLabel*>(name)->text();
  };
  const std::pair<const char*, const char*> captions[] = {
      {"LblTfCompTable", "Point de congélation [°C] :"}, {"LblTCompTable", "Température [°C] :"},
      {"LblL", "Longueur [m] :"},                       {"LblEps", "Rugosité [mm] :"},
      {"RBCapacity", "Débit calorifique (m*Cp) [kW/K] :"}, {"LblQ", "Puissance [kW] :"},
      {"LblDT", "ΔT [K] :"},                            {"RBDiameter", "Même diamètre [mm] :"},
      {"LblRefDiameter", "Diamètre [mm] :"},            {"RBTfComp", "Température de congélation [°C] :"}};
  for (const auto& [name, french] : captions) EXPECT_EQ(caption(name).toStdString(), french) << name;
  SetTextTranslator([](std::string_view domain, std::string_view text) {
    return testing::Program().Catalogues().Translate(domain, text);
  });
}

// The unit dialog answered with the units given.
class UnitsDesktop : public TQuelvorDesktop {
 public:
  int ExecDialog(QDialog& dialog) override {
    dynamic_cast<TUnitSystemDlg&>(dialog).SetUnits(units);
    return QDialog::Accepted;
  }
  TUnitSelection units;
};

// A unit change with compare plots and a table on screen, from the unit
// dialog or from a document saved in other units: every compare caption
// names the new unit, the plots drawn in the old ones are gone and the next
// table is computed in the units its captions name.
TEST_F(ComparePage, AUnitChangeReachesTheCaptionsClearsThePlotsAndTheNextTableIsComputedInIt) {
  UnitsDesktop desktop;
  window.SetDesktop(desktop);
  window.MainPages()->setCurrentWidget(&page);
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  ASSERT_TRUE(page.AddCompBtnClick());
  SetEdit("EditTCompTable", "-15");
  SetEdit("EditTfCompTable", "-20");
  SetEdit("EditDiameter", "16");
  ASSERT_TRUE(page.CalcCompBtnClick());
  const std::vector<std::string> htefInCelsius = Column(1), dpInCelsius = Column(5);
  ASSERT_GT(htefInCelsius.size(), 10u);

  const auto caption = [this](const char* name) -> QString {
    if (auto* label = page.findChild<QLabel*>(name)) return label->text();
    return page.findChild<QRadioButton*>(name)->text();
  };
  const auto expectCaptions = [&](const QString& temperature, const QString& diameter) {
    EXPECT_EQ(caption("LblTCompTable"), "Temperature " + temperature + ":");
    EXPECT_EQ(caption("LblTfCompTable"), "Freezing point " + temperature + ":");
    EXPECT_EQ(caption("RBTfComp"), "Freezing point temperature " + temperature + ":");
    EXPECT_EQ(caption("RBDiameter"), "Same diameter " + diameter + ":");
    EXPECT_EQ(caption("LblRefDiameter"), "Diameter " + diameter + ":");
    EXPECT_TRUE(Plots().GetPage(0).Plot().Surface().XAxis().Title.Value.ends_with(temperature.toStdString()))
        << Plots().GetPage(0).Plot().Surface().XAxis().Title.Value;
  };

  desktop.units.TemperatureUnit = cuKelvin;
  desktop.units.DiameterUnit = cuInches;
  window.OptionsUnitsCmdExecute();
  expectCaptions("[K]", "[in]");
  EXPECT_EQ(Plots().Curves().GetCount(), 0);
  EXPECT_TRUE(page.InputMemory().CompPlots().empty());
  EXPECT_GT(static_cast<double>(page.findChild<TvlkNumInp*>("EditTFrom")->GetValue()), 200)
      << "a temperature range proposed in kelvin";

  SetEdit("EditTCompTable", "258.15");
  SetEdit("EditTfCompTable", "253.15");
  SetEdit("EditDiameter", QString::number(16 / 25.4, 'g', 17));
  ASSERT_TRUE(page.CalcCompBtnClick());
  EXPECT_EQ(page.Grid().GetCells(6, 1), "[in]");
  EXPECT_EQ(Column(1), htefInCelsius);
  EXPECT_EQ(Column(5), dpInCelsius);
  ASSERT_TRUE(page.AddCompBtnClick());

  // The same from a document: another window in the default units, its own
  // plots on screen, opens the one saved in kelvin and inches.
  QTemporaryDir folder;
  const QString file = folder.filePath("kelvin.quelvor");
  window.Documents().SaveInputFile(file);
  TFormQuelvor other(testing::ProgramFolders());
  TComparePage& otherPage = other.PropertyViews().ComparePage();
  otherPage.Messages = &boxes;
  other.MainPages()->setCurrentWidget(&otherPage);
  otherPage.SelectCompFluid(testing::FluidIndex("Ethylene glycol - water"));
  ASSERT_TRUE(otherPage.AddCompBtnClick());
  ASSERT_TRUE(otherPage.AddCompBtnClick());
  other.Documents().LoadInputFile(file);
  ASSERT_TRUE(boxes.errors.empty()) << boxes.errors.front().toStdString();
  EXPECT_EQ(otherPage.findChild<QLabel*>("LblTCompTable")->text(), "Temperature [K]:");
  EXPECT_EQ(otherPage.findChild<QRadioButton*>("RBDiameter")->text(), "Same diameter [in]:");
  EXPECT_EQ(otherPage.PlotsTab().PlotControl().Curves().GetCount(), 6) << "the document's one fluid only";
  EXPECT_EQ(otherPage.Grid().GetCells(6, 1), "[in]");
  std::vector<std::string> otherHtef;
  for (int row = CompareHeaderRows; row < otherPage.Grid().RowCount(); ++row)
    otherHtef.push_back(otherPage.Grid().GetCells(1, row));
  EXPECT_EQ(otherHtef, htefInCelsius);
  std::filesystem::remove(window.DataFiles().Settings);
}

// A table computed before a unit change is in the old units while the edits
// beside it were converted: it goes, on screen and in the document, so that
// no number stands beside inputs or under captions in other units.
TEST_F(ComparePage, AUnitChangeClearsTheTableComputedInTheUnitsOfBefore) {
  UnitsDesktop desktop;
  window.SetDesktop(desktop);
  window.MainPages()->setCurrentWidget(&page);
  SetEdit("EditTCompTable", "-15");
  SetEdit("EditTfCompTable", "-20");
  ASSERT_TRUE(page.CalcCompBtnClick());
  ASSERT_FALSE(Column(1).front().empty());

  desktop.units.TemperatureUnit = cuFahrenheit;
  desktop.units.DiameterUnit = cuInches;
  window.OptionsUnitsCmdExecute();
  EXPECT_EQ(page.Grid().GetCells(6, 1), "[in]");
  EXPECT_THAT(Column(0), ::testing::Each(""));
  EXPECT_THAT(Column(1), ::testing::Each(""));

  QTemporaryDir folder;
  const QString file = folder.filePath("fahrenheit.quelvor");
  window.Documents().SaveInputFile(file);
  TFormQuelvor other(testing::ProgramFolders());
  TComparePage& otherPage = other.PropertyViews().ComparePage();
  otherPage.Messages = &boxes;
  other.Documents().LoadInputFile(file);
  ASSERT_TRUE(boxes.errors.empty()) << boxes.errors.front().toStdString();
  EXPECT_EQ(otherPage.Grid().GetCells(1, CompareHeaderRows), "") << "-15 computed as °F";
  EXPECT_NEAR(EditValue(*otherPage.findChild<TvlkNumInp*>("EditTCompTable")).value_or(0), 5, 1e-9);
  std::filesystem::remove(window.DataFiles().Settings);
}

// The table's pressure drop includes the pipe line's fittings: the notes on
// screen and the input block of every output name them. Each number of the
// block is stated as its field shows it (a length converted to feet to the
// field's decimals, calculated with in full); and a velocity converted there
// and back shows as before.
TEST_F(ComparePage, NotesNameTheFittingsAndEveryNumberCalculatedWith) {
  UnitsDesktop desktop;
  window.SetDesktop(desktop);
  window.MainPages()->setCurrentWidget(&page);
  window.CompPipeLine().SetNumber(4, 2);  // two gate valves half closed, K 2.1 each
  SetEdit("EditL", "60");
  ASSERT_TRUE(page.CalcCompBtnClick());
  const std::string fittings = "Fittings (sum of loss coefficients) = 4.200";
  EXPECT_EQ(page.findChild<QLabel*>("LblCompareNotes")->text().toStdString(), fittings);
  const auto block = [this] {
    const std::vector<std::string> lines = page.ReportLines();
    return std::vector<std::string>(lines.begin() + 3, lines.begin() + 6);  // length, fittings, roughness
  };
  EXPECT_EQ(block(), (std::vector<std::string>{"  Length [m] = 60.00", "  " + fittings, "  Pipe roughness [mm] = 0"}));
  page.findChild<QPushButton*>("CopyCompBtn")->click();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QString::fromStdString("  " + fittings + "\r\n")));
  TvlkRecordingPageSurface surface;
  int pageNo = 1;
  page.PrintCompareTable(surface, pageNo);
  EXPECT_NE(surface.FindText(QString::fromStdString("  " + fittings)), nullptr) << "printed whole";

  desktop.units = UnitPreset(TUnitPreset::IP);
  window.OptionsUnitsCmdExecute();
  ASSERT_TRUE(page.CalcCompBtnClick());
  EXPECT_EQ(page.findChild<TvlkNumInp*>("EditL")->text(), "196.85") << "as shown and stated";
  EXPECT_EQ(block()[0], "  Length [ft] = 196.85");
  desktop.units = UnitPreset(TUnitPreset::SI);
  window.OptionsUnitsCmdExecute();
  ASSERT_TRUE(page.CalcCompBtnClick());
  EXPECT_EQ(block()[0], "  Length [m] = 60.00");
  EXPECT_EQ(page.findChild<TvlkNumInp*>("EditV")->text(), "1.00");
  EXPECT_THAT(Column(7), ::testing::Each("1.00")) << "the velocity typed before, as its field shows it";
  std::filesystem::remove(window.DataFiles().Settings);
}

// The table's flow of another kind is a new quantity: the number stands in
// the new kind's unit and a unit switch converts it as that kind, the greyed
// flow of the capacity mode too (it ended the program: "Incompatible
// conversion types [...]").
TEST_F(ComparePage, AFlowChosenBetweenTwoUnitSwitchesIsANewQuantityOfItsKind) {
  const auto switchTo = [this](TUnitPreset preset) {
    window.Units() = UnitPreset(preset);
    window.UnitsChanged();
  };
  const auto click = [this](const char* radio) { page.findChild<QRadioButton*>(radio)->click(); };
  auto* flow = page.findChild<TvlkNumInp*>("EditV");
  const struct {
    std::vector<const char*> radios;  // the last one's kind is the flow's
    ConvTypeNumber TUnitSelection::*unit;
  } cases[] = {{{"RBM"}, &TUnitSelection::MassFlowUnit},
               {{"RBF"}, &TUnitSelection::VolumeFlowUnit},
               {{"RBM", "RBCapacity"}, &TUnitSelection::MassFlowUnit}};
  for (const auto& c : cases) {
    for (const TUnitPreset back : {TUnitPreset::Default, TUnitPreset::SI}) {
      SCOPED_TRACE(std::string(c.radios.front()) + " back to " + std::to_string(static_cast<int>(back)));
      switchTo(TUnitPreset::Default);
      click("RBV");
      flow->selectAll();
      QTest::keyClicks(flow, "1");
      switchTo(TUnitPreset::IP);
      const QString shown = flow->text();  // 3.28 ft/s
      const std::optional<double> held = EditValue(*flow);
      ASSERT_TRUE(held);
      for (const char* radio : c.radios) click(radio);
      EXPECT_EQ(flow->text(), shown) << "the number stands, now of the new kind";
      switchTo(back);
      const double expected = ConvertValue(*held, UnitPreset(TUnitPreset::IP).*c.unit, UnitPreset(back).*c.unit);
      ASSERT_TRUE(EditValue(*flow));
      EXPECT_NEAR(*EditValue(*flow), expected, std::abs(expected) * 1e-12);
      switchTo(TUnitPreset::IP);
      EXPECT_EQ(flow->text(), shown);
    }
  }
  switchTo(TUnitPreset::Default);
  click("RBM");
  ASSERT_TRUE(page.CalcCompBtnClick()) << (boxes.errors.empty() ? "" : boxes.errors.front().toStdString());
  EXPECT_EQ(page.InputMemory().CompTable().VelSpec, 1);
  EXPECT_EQ(page.InputMemory().CompTable().VValue, EditValue(*flow).value_or(0)) << "the mass flow shown";
}

// The input block states each input as calculated with: numbers typed with
// more decimals than their fields have, shown and taken as typed.
TEST_F(ComparePage, TheNotesStateEachInputAsCalculatedWith) {
  window.SetPipeGeometry(GivenPipe(16, 0.0018, 10));
  for (const auto& [name, typed] : {std::pair{"EditL", "12.345"}, std::pair{"EditTCompTable", "-15.125"}}) {
    auto* edit = page.findChild<TvlkNumInp*>(name);
    SetEdit(name, typed);
    emit edit->textEdited(typed);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &leave);
    EXPECT_EQ(edit->text(), typed) << "shown as typed, not with the field's two decimals";
  }
  ASSERT_TRUE(page.CalcCompBtnClick());
  EXPECT_DOUBLE_EQ(page.InputMemory().CompTable().T, -15.125);
  EXPECT_DOUBLE_EQ(page.InputMemory().CompTable().L, 12.345);
  const std::vector<std::string> lines = page.ReportLines();
  for (const char* line : {"  Temperature [°C] = -15.125", "  Length [m] = 12.345", "  Pipe roughness [mm] = 0.0018",
                           "  Pipe diameter [mm] = 16.00"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

// The unit dialog takes units; the pipe dialog is looked at and cancelled.
class UnitsAndPipesDesktop : public TQuelvorDesktop {
 public:
  int ExecDialog(QDialog& dialog) override {
    if (auto* pipes = dynamic_cast<TPipesDlg*>(&dialog)) {
      pipeLength = pipes->findChild<TvlkNumInp*>("EditLength")->text();
      return QDialog::Rejected;
    }
    dynamic_cast<TUnitSystemDlg&>(dialog).SetUnits(units);
    return QDialog::Accepted;
  }
  TUnitSelection units;
  QString pipeLength;
};

// A length typed in feet and shown in metres is held as typed (65.6168 ft)
// and shown by the field's rule, "20.00": the notes of every output and the
// pipe dialog state it so, never with the conversion's digits (20.00000064).
TEST_F(ComparePage, AConvertedInputIsStatedAsItsFieldShowsIt) {
  UnitsAndPipesDesktop desktop;
  window.SetDesktop(desktop);
  window.MainPages()->setCurrentWidget(&page);
  desktop.units = UnitPreset(TUnitPreset::IP);
  window.OptionsUnitsCmdExecute();
  auto* length = page.findChild<TvlkNumInp*>("EditL");
  SetEdit("EditL", "65.6168");
  emit length->textEdited("65.6168");
  length->CheckInput();
  desktop.units = UnitPreset(TUnitPreset::Default);
  window.OptionsUnitsCmdExecute();
  ASSERT_EQ(length->text(), "20.00");
  EXPECT_EQ(EditValue(*length), ConvertValue(65.6168, cuFeet, cuMeters)) << "the quantity typed";
  ASSERT_TRUE(page.CalcCompBtnClick());
  const std::vector<std::string> lines = page.ReportLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Length [m] = 20.00"), lines.end());
  QTemporaryDir folder;
  const QString file = folder.filePath("length.csv");
  page.AskCsvFile = [&] { return std::optional<TvlkChosenFile>(TvlkChosenFile::Take(file)); };
  page.ExportCSVCompBtnClick();
  std::ifstream in(file.toStdString());
  const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(csv.find("Length [m] = 20.00"), std::string::npos);
  EXPECT_EQ(csv.find("20.00000064"), std::string::npos);
  page.findChild<QPushButton*>("PipesCompareBtn")->click();
  EXPECT_EQ(desktop.pipeLength, "20.00");
  EXPECT_EQ(window.findChild<TvlkNumInp*>("EditLDp")->text(), "20.00") << "the pipe the pages share";
  std::filesystem::remove(window.DataFiles().Settings);
}

// A velocity given is every row's, and each states it as its field shows
// it, compared at the same diameter or the same pressure drop ("0.90", not
// the table's "0.9000").
TEST_F(ComparePage, EveryRowStatesTheVelocityGivenAsItsFieldShowsIt) {
  auto* velocity = page.findChild<TvlkNumInp*>("EditV");
  SetEdit("EditV", "0.9");
  emit velocity->textEdited("0.9");
  velocity->CheckInput();
  ASSERT_EQ(velocity->text(), "0.90");
  for (const char* mode : {"RBDiameter", "RBPressuredrop"}) {
    SCOPED_TRACE(mode);
    page.findChild<QRadioButton*>(mode)->setChecked(true);
    ASSERT_TRUE(page.CalcCompBtnClick());
    ASSERT_GT(Column(7).size(), 5u);
    EXPECT_THAT(Column(7), ::testing::Each("0.90"));
  }
}

// A document without a compare table shows none: neither the table computed
// before it nor that table's inputs in the outputs' input block.
TEST_F(ComparePage, OpeningADocumentWithoutATableEmptiesTheTable) {
  SetEdit("EditDiameter", "25");
  ASSERT_TRUE(page.CalcCompBtnClick());
  ASSERT_FALSE(page.Rows().empty());
  TInputDocument document;
  document.PropInputs = StartPropInputs(TUnitSelection{});
  document.PropInputs.TradeName = "Propylene glycol - water";
  QTemporaryDir folder;
  const QString file = folder.filePath("no-table.quelvor");
  SaveInputFile(file.toStdString(), document);

  window.Documents().LoadInputFile(file);
  ASSERT_TRUE(boxes.errors.empty()) << boxes.errors.front().toStdString();
  EXPECT_TRUE(page.Rows().empty());
  EXPECT_EQ(Column(0), std::vector<std::string>{""});
  EXPECT_FALSE(page.InputMemory().HasCompTable());
  const std::vector<std::string> notes = page.ReportLines();
  EXPECT_NE(std::find(notes.begin(), notes.end(), "  Pipe diameter [mm] = 10.00"), notes.end()) << "the document's";
  EXPECT_EQ(std::find(notes.begin(), notes.end(), "  Pipe diameter [mm] = 25.00"), notes.end());
}

// A document whose table was computed at 16 mm and 10 m while the pipe of
// its pages was 25 mm and 20 m: after opening, the table and its notes name
// 16 and 10, the fields of both pages the pipe of 25 and 20.
TEST_F(ComparePage, AfterOpeningADocumentTheNotesNameWhatTheTableWasComputedWith) {
  TInputDocument document;
  TCompTableInfo table = page.GetCompTableInputs();
  table.CompD = true;
  table.DComp = 16;
  table.L = 10;
  document.Memory.SetCompTable(table);
  document.CurrentCompTable = table;
  document.PropInputs.TradeName = "Propylene glycol - water";
  document.PropInputs.DCap = 25;
  document.PropInputs.LDp = 20;
  QTemporaryDir folder;
  const QString file = folder.filePath("table.quelvor");
  SaveInputFile(file.toStdString(), document);

  window.Documents().LoadInputFile(file);
  ASSERT_TRUE(boxes.errors.empty()) << boxes.errors.front().toStdString();
  const std::vector<std::string> notes = page.ReportLines();
  EXPECT_NE(std::find(notes.begin(), notes.end(), "  Pipe diameter [mm] = 16.00"), notes.end());
  EXPECT_NE(std::find(notes.begin(), notes.end(), "  Length [m] = 10.00"), notes.end());
  EXPECT_EQ(EditValue(*page.findChild<TvlkNumInp*>("EditDiameter")), 25);
  EXPECT_EQ(EditValue(*page.findChild<TvlkNumInp*>("EditL")), 20);
  EXPECT_EQ(EditValue(*window.findChild<TvlkNumInp*>("EditDCap")), 25);
  EXPECT_EQ(Column(6).front(), "16.00");
}

// A table computed at 80 m with fittings of K 4.2, then another pipe on the
// page both share (20 m, other fittings), saved and opened: the table has the
// numbers it had and its notes the inputs and fittings it was computed with;
// the fields show the pipe of the pages.
TEST_F(ComparePage, ASavedTableReopensWithTheNumbersAndFittingsItWasComputedWith) {
  window.MainPages()->setCurrentWidget(&page);
  for (TvlkPipeLine* line : {&window.PropPipeLine(), &window.CompPipeLine()}) line->SetNumber(4, 2);
  SetEdit("EditL", "80");
  ASSERT_TRUE(page.CalcCompBtnClick());
  std::vector<TCompareRowTexts> computed;
  for (const TCompareRow& row : page.Rows()) computed.push_back(row.Cells);
  const std::vector<std::string> notes = page.ReportLines();
  ASSERT_NE(std::find(notes.begin(), notes.end(), "  Fittings (sum of loss coefficients) = 4.200"), notes.end());

  for (TvlkPipeLine* line : {&window.PropPipeLine(), &window.CompPipeLine()}) {
    line->SetNumber(4, 0);
    line->SetNumber(0, 1);
  }
  window.SetPipeGeometry(GivenPipe(16, 0, 20));
  QTemporaryDir folder;
  const QString file = folder.filePath("study.quelvor");
  window.Documents().SaveInputFile(file);

  TFormQuelvor other(testing::ProgramFolders());
  other.SetMessageBoxes(boxes);
  TComparePage& otherPage = other.PropertyViews().ComparePage();
  otherPage.Messages = &boxes;
  other.Documents().LoadInputFile(file);
  ASSERT_TRUE(boxes.errors.empty()) << boxes.errors.front().toStdString();
  std::vector<TCompareRowTexts> reopened;
  for (const TCompareRow& row : otherPage.Rows()) reopened.push_back(row.Cells);
  EXPECT_EQ(reopened, computed);
  EXPECT_EQ(otherPage.ReportLines(), notes);
  EXPECT_EQ(EditValue(*otherPage.findChild<TvlkNumInp*>("EditL")), 20) << "the pipe the pages share";
}

// A text-form document with a table but none of its inputs: the fields, the
// table and its notes all stand on the program's defaults, not on the
// inputs of the document opened before.
TEST_F(ComparePage, ATableWithoutItsKeysIsComputedFromTheDefaultsItsFieldsShow) {
  window.SetMessageBoxes(boxes);
  SetEdit("EditL", "150.125");
  SetEdit("EditV", "4.125");
  ASSERT_TRUE(page.CalcCompBtnClick());
  OpenDocumentText("bare.quelvor", "[CmpInput]\r\nTblHasCompTable=1\r\n[CmpCurrent]\r\nTblHasCompTable=1\r\n");
  ASSERT_TRUE(boxes.errors.empty()) << boxes.errors.front().toStdString();
  const TCompTableInfo defaults;
  const TCompTableInfo shown = page.GetCompTableInputs();
  EXPECT_EQ(std::tuple(shown.L, shown.VValue, shown.DComp), std::tuple(defaults.L, defaults.VValue, defaults.DComp));
  EXPECT_EQ(page.InputMemory().CompTable().L, defaults.L);
  const std::vector<std::string> notes = page.ReportLines();
  EXPECT_NE(std::find(notes.begin(), notes.end(), "  Length [m] = 10.00"), notes.end());
  EXPECT_THAT(Column(7), ::testing::Each("1.00")) << "the table's velocity, as its field shows it";
}

// A table compared for the same pressure drop as a reference not installed
// is not computed, and the reference is named once, as the reference.
TEST_F(ComparePage, AReferenceNotInstalledIsNamedOnceAsTheReference) {
  window.SetMessageBoxes(boxes);
  ASSERT_TRUE(page.CalcCompBtnClick());
  const std::string table = "TblHasCompTable=1\r\nTblCompD=0\r\nTblDRef=20\r\nTblRefTName=Brine of another office\r\n";
  OpenDocumentText("reference.quelvor", "[CmpInput]\r\n" + table + "[CmpCurrent]\r\n" + table);
  ASSERT_EQ(boxes.errors.size(), 1u);
  const QStringList lines = boxes.errors[0].split("\n\r");
  ASSERT_EQ(lines.size(), 1) << boxes.errors[0].toStdString();
  EXPECT_TRUE(lines[0].startsWith("Compare table: the reference fluid \"Brine of another office\" is not installed; "
                                  "the table is not computed, the page shows \""))
      << lines[0].toStdString();
  EXPECT_THAT(Column(0), ::testing::Each("")) << "no rows of the table of before";
}

// A count beyond the records a document holds invents no compare fluid, and
// whatever the document gets wrong comes in one message.
TEST_F(ComparePage, ADocumentsFaultsAreNamedInOneMessage) {
  window.SetMessageBoxes(boxes);
  OpenDocumentText("faulty.quelvor", "[CmpInput]\r\nPltNumComp=1000000000\r\n"
                                     "PltTradeName_1=Propylene glycol - water\r\nPltConc_1=1\r\n"
                                     "PltConcValue_1=30\r\nPltTFrom_1=10\r\nPltTTo_1=0\r\n"
                                     "PltTradeName_2=Ethylene glycol - water\r\nPltConc_2=1\r\n"
                                     "PltConcValue_2=abc\r\nPltTFrom_2=-10\r\nPltTTo_2=10\r\n"
                                     "[CmpCurrent]\r\n");
  ASSERT_EQ(boxes.errors.size(), 1u);
  const QStringList lines = boxes.errors[0].split("\n\r");
  EXPECT_EQ(page.InputMemory().CompPlots().size(), 2u);
  EXPECT_TRUE(
      lines.contains("[CmpInput] PltNumComp=1000000000: compare fluids in the document: 2; only those are read"))
      << boxes.errors[0].toStdString();
  EXPECT_TRUE(boxes.errors[0].contains("PltConcValue_2=abc: must be a number")) << boxes.errors[0].toStdString();
  EXPECT_TRUE(boxes.errors[0].contains("Propylene glycol - water: From = ")) << boxes.errors[0].toStdString();
}

// A compare fluid the catalogue lacks is named in the one message with the
// document's other faults; its curve is left out and the document keeps it.
TEST_F(ComparePage, ACompareFluidNotInstalledIsNamedAndKept) {
  window.SetMessageBoxes(boxes);
  OpenDocumentText("foreign.quelvor", "[CmpInput]\r\nPltNumComp=4\r\n"
                                      "PltTradeName_1=Brine of another office\r\nPltConc_1=1\r\n"
                                      "PltConcValue_1=30\r\nPltTFrom_1=-10\r\nPltTTo_1=10\r\n"
                                      "PltTradeName_2=Propylene glycol - water\r\nPltConc_2=1\r\n"
                                      "PltConcValue_2=30\r\nPltTFrom_2=-10\r\nPltTTo_2=10\r\n"
                                      "PltTradeName_3=Brine of another office\r\nPltConc_3=1\r\n"
                                      "PltConcValue_3=40\r\nPltTFrom_3=-10\r\nPltTTo_3=10\r\n"
                                      "PltTradeName_4=Brine of a third office\r\nPltConc_4=1\r\n"
                                      "PltConcValue_4=40\r\nPltTFrom_4=-10\r\nPltTTo_4=10\r\n"
                                      "[CmpCurrent]\r\n[Units]\r\nLengthUnit=99999\r\n");
  ASSERT_EQ(boxes.errors.size(), 1u);
  // Each fluid once, with the curves it had.
  EXPECT_EQ(boxes.errors[0].split("\n\r"),
            (QStringList{"[Units] LengthUnit=99999: not a unit of this quantity; the unit is kept",
                         "Compare plots: the fluid \"Brine of another office\" of curves 1, 3 is not installed; the "
                         "curves are not shown (the document keeps them)",
                         "Compare plots: the fluid \"Brine of a third office\" of curve 4 is not installed; the curve "
                         "is not shown (the document keeps it)"}));
  EXPECT_EQ(Plots().Curves().GetCount(), 6) << "the glycol's curves";

  const QString saved = folder.filePath("saved.quelvor");
  window.Documents().SaveInputFile(saved);
  TInputDocument reopened;
  LoadInputFile(saved.toStdString(), reopened);
  ASSERT_EQ(reopened.Memory.CompPlots().size(), 4u);
  EXPECT_EQ(reopened.Memory.CompPlots()[0].TradeName, "Brine of another office");
}

// Table inputs without a reference fluid (a document lacking the key) take
// the program's first one, not the one the previous document left.
TEST_F(ComparePage, ADocumentWithoutAReferenceFluidTakesTheProgramsFirst) {
  window.SetMessageBoxes(boxes);
  auto* reference = page.findChild<QComboBox*>("CBFluids");
  ASSERT_GT(reference->count(), 1);
  const QString first = reference->itemText(0);
  reference->setCurrentIndex(reference->count() - 1);
  OpenDocumentText("no reference.quelvor", "[CmpCurrent]\r\nTblCompD=0\r\nTblDRef=20\r\n");
  EXPECT_TRUE(boxes.errors.empty());
  EXPECT_EQ(reference->currentText(), first);
  EXPECT_EQ(page.GetCompTableInputs().RefTName, first.toStdString());
}


// not chosen shows the counterpart of a concentration that counts, else "-";
// a quality of a document never becomes a glycol's concentration; choosing
// the unit again keeps a number that could not be converted.
TEST_F(ComparePage, PlotInputsFollowThePropertiesPagesRules) {
  auto* conc = page.findChild<TvlkNumInp*>("EditConcComp");
  auto* freeze = page.findChild<TvlkNumInp*>("EditTfComp");
  const auto type = [conc](const QString& text) {
    conc->setText(text);
    emit conc->textEdited(text);
  };
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  page.findChild<QRadioButton*>("RBConcComp")->click();
  const QString separator(DecimalSeparator());
  for (const QString& typed : {QString("4") + separator + "9", QString(), QString("abc")}) {
    type(typed);
    EXPECT_EQ(freeze->text(), "-") << typed.toStdString();
  }
  type("30");
  EXPECT_LT(EditValue(*freeze).value_or(0), -5);
  type("");
  page.findChild<QRadioButton*>("RBTfComp")->click();
  EXPECT_EQ(freeze->text(), "") << "chosen, the dash leaves an empty input";
  page.findChild<QRadioButton*>("RBConcComp")->click();
  type("35");

  TCompPlotInfo carbonDioxide;
  carbonDioxide.TradeName = "ASHRAE, Carbon dioxide";
  carbonDioxide.Conc = true;
  carbonDioxide.TFrom = -20;
  carbonDioxide.TTo = 10;
  ASSERT_TRUE(page.ApplyCompPlotInputs(carbonDioxide));
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  EXPECT_EQ(EditValue(*conc), 35) << conc->text().toStdString();

  auto* unit = page.findChild<QComboBox*>("CBConcUnitComp");
  const auto choose = [unit](int index) {
    unit->setCurrentIndex(index);
    emit unit->activated(index);
  };
  choose(0);
  type(QString("4") + separator + "9");
  choose(1);
  ASSERT_EQ(conc->text(), "");
  choose(1);
  choose(0);
  EXPECT_EQ(conc->text(), QString("4") + separator + "9") << "brought back by its own unit";

  const TCompPlotInfo glycol{"Propylene glycol - water", true, 0, 30, 0, -10, 10, {}};
  ASSERT_TRUE(page.ApplyCompPlotInputs(glycol));
  EXPECT_LT(EditValue(*freeze).value_or(0), -5) << "the counterpart of 30 %, not the record's freezing point";
}

// The window's options answered: the language dialog picks code, the unit
// dialog SI; the pipe dialog's tab captions are kept, and it is cancelled.
class OptionsDesktop : public TQuelvorDesktop {
 public:
  int ExecDialog(QDialog& dialog) override {
    if (auto* languages = dynamic_cast<TLanguageDlg*>(&dialog)) {
      languages->SelectLanguage(code);
      return QDialog::Accepted;
    }
    if (auto* units = dynamic_cast<TUnitSystemDlg*>(&dialog)) {
      units->SelectPreset(TUnitPreset::SI);
      return QDialog::Accepted;
    }
    if (auto* pipes = dynamic_cast<TPipesDlg*>(&dialog)) {
      for (int i = 0; i < pipes->PipeTabs()->count(); ++i) pipeTabs << pipes->PipeTabs()->tabText(i);
    }
    return QDialog::Rejected;
  }
  std::string code;
  QStringList pipeTabs;
};

// Every translated text recognisable: "‹text›".
std::string Marked(std::string_view, std::string_view text) { return "\u2039" + std::string(text) + "\u203a"; }
std::string Unmarked(std::string text) {
  for (const std::string mark : {"\u2039", "\u203a"})
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, mark.size());
  return text;
}

// A language change translates the table's words but computes nothing: the
// numbers, the units of the calculation, the sort
// order and the reference fluid stay; the plot pages are titled anew and
// their curves renamed, not sampled again. The pipe dialog shows the pipe
// descriptions in the new language.
TEST_F(ComparePage, ALanguageChangeTranslatesTheTableAndPlotsWithoutComputingThemAgain) {
  OptionsDesktop desktop;
  window.SetDesktop(desktop);
  window.MainPages()->setCurrentWidget(&page);
  auto* reference = page.findChild<QComboBox*>("CBFluids");
  reference->setCurrentIndex(3);
  const QString referenceName = reference->currentText();
  window.OptionsUnitsCmdExecute();  // SI: diameters in m
  ASSERT_TRUE(page.CalcCompBtnClick());
  page.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  ASSERT_TRUE(page.AddCompBtnClick());
  page.GridClicked(1, 0);
  const TvlkStringGrid& grid = page.Grid();
  EXPECT_EQ(grid.GetCells(6, 1), "[m]") << "sorting keeps the calculation's units";
  const auto cells = [&grid] {
    std::vector<std::string> all;
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col) all.push_back(grid.GetCells(col, row));
    return all;
  };
  const std::vector<std::string> before = cells();

  std::string current;
  window.CurrentLanguage = [&current] { return current; };
  window.SelectLanguage = [&current](const std::string& code) {
    current = code;
    SetTextTranslator(Marked);
  };
  desktop.code = "de";
  window.OptionsLanguageCmdExecute();
  std::vector<std::string> after = cells();
  for (std::string& cell : after) cell = Unmarked(cell);
  EXPECT_EQ(after, before);
  EXPECT_EQ(grid.GetCells(0, 0), "\u2039Fluid\u203a");
  const std::vector<std::string> names = Column(0);
  const auto glycol = std::find(names.begin(), names.end(), "Propylene glycol - water") - names.begin();
  ASSERT_LT(glycol, static_cast<std::ptrdiff_t>(names.size()));
  EXPECT_TRUE(Column(17)[static_cast<std::size_t>(glycol)].ends_with("\u2039% mass\u203a"));
  EXPECT_EQ(reference->currentText(), referenceName);
  EXPECT_EQ(Plots().tabText(0).toStdString(), "\u2039Density\u203a");
  EXPECT_EQ(Plots().GetPage(5).Plot().Surface().YAxis().Title.Value, "\u2039Heat Transfer Efficiency Factor\u203a");
  ASSERT_EQ(Plots().Curves().GetCount(), 6);
  for (int number = 1; number <= 6; ++number) {
    const std::string& name = Plots().Curves().GetCurve(number)->Name.Value;
    EXPECT_TRUE(name.starts_with("Propylene glycol - water, ") && name.ends_with("\u2039% mass\u203a")) << name;
  }

  page.findChild<QPushButton*>("PipesCompareBtn")->click();
  EXPECT_TRUE(desktop.pipeTabs.join('\n').contains("Stahlrohr")) << desktop.pipeTabs.join('\n').toStdString();

  SetTextTranslator([](std::string_view domain, std::string_view text) {
    return testing::Program().Catalogues().Translate(domain, text);
  });
  ReregisterStdConversions();
  std::filesystem::remove(window.DataFiles().Settings);
}

}  // namespace
}  // namespace quelvor
