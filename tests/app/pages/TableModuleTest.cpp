// Property tables: the 5 K by 5 % grid, the empty cells below a
// concentration's freezing point, the tables and titles by fluid kind, and
// the copy, CSV and print outputs with their note lines.

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

#include "app/pages/UTableModule.h"
#include "controls/CvlkGrids.h"
#include "controls/vlkRecordingPageSurface.h"
#include "core/CvlkQuelvor.h"
#include "core/vlkStrUtil.h"
#include "tests/app/ProgramFixture.h"

namespace quelvor {
namespace {

using testing::OwnCatalogue;

// The headers checked below (°C, mass %, kg/m^3, cP, cSt) are the ones produced under this default
// unit selection.
const TPlotUnits kUnits = PlotUnitsOf(TUnitSelection{});

TEST(PropertyTables, SolutionGridOfFiveKelvinAndFivePercentWithCellsBelowFreezingLeftEmpty) {
  auto fluids = OwnCatalogue("Propylene glycol - water");
  TvlkQuelvorFluid& fluid = *fluids->Fluid();
  const TTableTexts table = PropertyTable(*fluids, 0, kUnits);
  EXPECT_EQ(table.At(0, 0), "T [°C] / X [mass %]");
  double cLo = 0, cHi = 0, cStep = 0;
  fluids->GetConcAxisRange(cLo, cHi, cStep, 5);
  double tLo = 0, tHi = 0, tStep = 0;
  // The temperature span is taken at the highest concentration cHi, and the table's rows are
  // expected to cover exactly that span.
  fluids->GetTempAxisRange(tLo, tHi, cHi, tStep, 5);
  ASSERT_EQ(cStep, 5);
  // Each axis has one header cell plus one cell per 5-step value, both ends included. For example,
  // concentrations 0 to 60 would give 60/5 + 1 = 13 values and 14 columns.
  ASSERT_EQ(table.ColCount, static_cast<int>((cHi - cLo) / 5) + 2);
  ASSERT_EQ(table.RowCount, static_cast<int>((tHi - tLo) / 5) + 2);
  EXPECT_EQ(table.At(1, 0), FormatNumberNA(cLo));
  EXPECT_EQ(table.At(table.ColCount - 1, 0), FormatNumberNA(cHi));
  EXPECT_EQ(table.At(0, 1), FormatNumberNA(tLo));
  EXPECT_EQ(table.At(0, table.RowCount - 1), FormatNumberNA(tHi));
  // The lowest concentration freezes high: its column starts further down.
  double lo = 0, hi = 0, step = 0;
  // This asks for the temperature span at the lowest concentration. Its lower end must lie above
  // tLo, or column 1 would have no empty cells to check.
  fluids->GetTempAxisRange(lo, hi, cLo, step, 5);
  ASSERT_GT(lo, tLo);
  // Row 1 holds tLo and each later row is 5 K further. With tLo = -30 and lo = -10, for example,
  // lo falls on row 5 and row 4 (-15) stays empty.
  const int firstRow = static_cast<int>((lo - tLo) / 5) + 1;
  EXPECT_EQ(table.At(1, firstRow - 1), "");
  EXPECT_EQ(table.At(1, firstRow), FormatNumberNA(fluid.RhoTX(lo, cLo)));
  // Top row of the highest concentration: the density there.
  EXPECT_EQ(table.At(table.ColCount - 1, 1), FormatNumberNA(fluid.RhoTX(tLo, cHi)));
  // The fluid's Validate flag is expected to still be true once the table has been built from it.
  EXPECT_TRUE(fluid.Validate);
}

// Table index 5 is the sixth table. Kinds with five tables or none get an empty table for it.
TEST(PropertyTables, TablesByKind) {
  struct Case {
    const char* fluid;
    int count;
    std::string firstCell5;  // "" when the kind has no sixth table
  };
  const Case cases[] = {{"Propylene glycol - water", 6, "X [mass %]"},
                        {"ASHRAE, Carbon dioxide", 6, "T [°C]"},
                        {"Ice slurry, Propylene Glycol", 5, ""},
                        {"Aspen Temper -20", 0, ""}};
  for (const Case& c : cases) {
    auto fluids = OwnCatalogue(c.fluid);
    EXPECT_EQ(PropertyTableCountOf(fluids->Fluid()->FluidKind), c.count) << c.fluid;
    const TTableTexts sixth = PropertyTable(*fluids, 5, kUnits);
    // The ColCount guard keeps At from being called on a table with no cells, which stands for the
    // expected "".
    EXPECT_EQ(sixth.ColCount > 0 ? sixth.At(0, 0) : "", c.firstCell5) << c.fluid;
  }
  // Carbon dioxide: qualities 0 and 1 across; heat of evaporation over temperature.
  auto co2 = OwnCatalogue("ASHRAE, Carbon dioxide");
  const TTableTexts density = PropertyTable(*co2, 0, kUnits);
  // One column is the temperature header and the other two hold the qualities 0 and 1.
  EXPECT_EQ(density.ColCount, 3);
  EXPECT_EQ(density.At(0, 0), "T [°C] / X [-]");
  EXPECT_EQ(PropertyTable(*co2, 5, kUnits).At(1, 0), "H_evap");
  // The freezing table: concentrations down, the lowest first.
  auto glycol = OwnCatalogue("Propylene glycol - water");
  const TTableTexts freezing = PropertyTable(*glycol, 5, kUnits);
  double cLo = 0, cHi = 0, cStep = 0;
  glycol->GetConcAxisRange(cLo, cHi, cStep, 5);
  EXPECT_EQ(freezing.At(1, 0), "T freeze");
  EXPECT_EQ(freezing.At(0, 1), FormatNumberNA(cLo));
  // The last row belongs to cHi, so it carries the freezing point at the highest concentration.
  EXPECT_EQ(freezing.At(1, freezing.RowCount - 1), FormatNumberNA(glycol->Fluid()->TFreezeX(cHi)));
}

// The row count comes from (30 - (-20)) / 5 + 1 = 11 temperatures plus the header row.
TEST(PropertyTables, FixedProductTableOverTemperature) {
  auto fluids = OwnCatalogue("Aspen Temper -20");
  const TTableTexts table = PureFluidTable(*fluids, kUnits);
  ASSERT_EQ(table.ColCount, 6);
  EXPECT_EQ(table.At(0, 0), "T [°C]");
  EXPECT_EQ(table.At(1, 0), "Density [kg/m^3]");
  EXPECT_EQ(table.At(5, 0), "Kinematic visc. [cSt]");
  // -20 .. 30 in 5 K steps.
  ASSERT_EQ(table.RowCount, 12);
  EXPECT_EQ(table.At(0, 1), FormatNumberNA(-20));
  EXPECT_EQ(table.At(0, 11), FormatNumberNA(30));
  // Row 1 is -20, row 2 is -15 and row 3 is -10, so this cell is the heat capacity at -10 °C.
  EXPECT_EQ(table.At(2, 3), FormatNumberNA(fluids->Fluid()->CpT(-10)));
}

// The fixture owns the catalogue while module.Fluids only points at it. BuildPropertyTables must
// run after that pointer is set, because it reads the fluid from it.
struct TableFixture {
  TTableModule module;
  std::unique_ptr<TvlkQuelvor> fluids;
  explicit TableFixture(const char* fluid) : fluids(OwnCatalogue(fluid)) {
    module.Fluids = fluids.get();
    module.BuildPropertyTables(kUnits);
  }
};

TEST(TableModule, TitlesAndNoteLinesFollowTheKind) {
  {
    TableFixture ice("Ice slurry, Propylene Glycol");
    // Ice slurry has five tables, so the sixth tab stays hidden.
    EXPECT_FALSE(ice.module.TablePages()->isTabVisible(5));
    EXPECT_EQ(ice.module.GetTableTitle(1), "Heat of fusion [kJ/kg]");
  }
  {
    TableFixture co2("ASHRAE, Carbon dioxide");
    EXPECT_TRUE(co2.module.TablePages()->isTabVisible(5));
    EXPECT_EQ(co2.module.GetTableTitle(5), "Heat of evaporation [kJ/kg]");
  }
  TableFixture glycol("Propylene glycol - water");
  EXPECT_EQ(glycol.module.GetTableTitle(5), "Freezing point [°C]");
  glycol.module.TablePages()->setCurrentIndex(3);
  // FrontGrid follows the current tab, here the fourth grid.
  EXPECT_EQ(glycol.module.FrontGrid(), glycol.module.Grid(3));
  // For a solution fluid the note lines are its name, a second line and the table title. The fixed
  // product gets only two.
  const std::vector<std::string> notes = glycol.module.NoteLines(3);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0], "Propylene glycol - water");
  EXPECT_EQ(notes[2], "Dynamic viscosity [cP]");
  TableFixture pure("Aspen Temper -20");
  EXPECT_EQ(pure.module.FrontGrid(), pure.module.PureGrid());
  EXPECT_EQ(pure.module.NoteLines(0).size(), 2u);
}

TEST(TableModule, CsvExportWritesNotesThenTheGridAndACancelWritesNothing) {
  TableFixture glycol("Propylene glycol - water");
  QTemporaryDir folder;
  const QString file = folder.filePath("table.csv");
  // An empty optional stands for a cancelled dialog, and no file may appear after it.
  glycol.module.AskCsvFile = [] { return std::optional<TvlkChosenFile>(); };
  glycol.module.ExportCsvCmdExecute();
  EXPECT_FALSE(QFile::exists(file));
  glycol.module.AskCsvFile = [&] { return std::optional<TvlkChosenFile>(TvlkChosenFile::Take(file)); };
  glycol.module.ExportCsvCmdExecute();
  std::ifstream in(file.toStdString());
  std::string line;
  std::getline(in, line);
  // The trailing \r is there because getline splits only at \n, so each CR-LF line ending leaves
  // its \r behind.
  EXPECT_EQ(line, "Propylene glycol - water\r");
  std::getline(in, line);
  std::getline(in, line);
  // The title is that of table 0, the front tab by default.
  EXPECT_EQ(line, "Density [kg/m^3]\r");
  std::getline(in, line);
  // rfind with position 0 tests for a prefix: the header row begins with the corner cell, and the
  // concentration cells follow it.
  EXPECT_EQ(line.rfind("T [°C] / X [mass %]", 0), 0u) << line;
}

TEST(TableModule, PrintsTheChosenTablesOnePerPageWithRunningPageNumbers) {
  TableFixture glycol("Propylene glycol - water");
  TvlkRecordingPageSurface surface;
  int pageNo = 3;
  std::vector<bool> chosen = {true, false, false, true, false, false};
  // Tables 0 (density) and 3 (dynamic viscosity) are chosen. pageNo is passed by reference so that
  // numbering carries on from 3.
  glycol.module.PrintTables(chosen, pageNo, surface);
  EXPECT_NE(surface.FindText("Propylene glycol - water - Density [kg/m^3]"), nullptr);
  EXPECT_NE(surface.FindText("Propylene glycol - water - Dynamic viscosity [cP]"), nullptr);
  // Unchosen tables such as conductivity must leave no text on any page.
  for (const TRecordedPageOp& op : surface.Texts()) EXPECT_FALSE(op.text.contains("Conductivity")) << op.text.toStdString();
  // Each chosen table takes its own page, and both pages go out in one job. This moves pageNo from
  // 3 to 5.
  EXPECT_EQ(surface.Pages(), 2);
  EXPECT_EQ(surface.Jobs(), 1);
  EXPECT_EQ(pageNo, 5);
}

}  // namespace
}  // namespace quelvor
