/*
 * Tests TRefrigerantWrapper, which holds at most one built-in refrigerant chosen from a numbered
 * table. The refrigerant can be chosen by row number or by any of four key texts, and key matching
 * ignores case. With no refrigerant every text reads "N/A" and every property reads RefrigNA. Unit
 * setters convert both inputs and results, while not-available values pass through unchanged. A
 * request to switch into the SetRefProp mode is refused unless its fluid files exist. The
 * OnRefrigerantChange hook lets a test count how many refrigerants have been created.
 */
#include "refrigerant/data/CRefrigWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/vlkStrUtil.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

// Each byte passes through unsigned char so that negative char values never reach std::tolower.
// The tests use the lowered text to show that key lookup ignores case.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Table rows are indexed from 0 and refrigerant numbers from 1, so number 1 reads Rows[0].
bool Available(int number) { return BuiltInRefrigerantTable().Rows[static_cast<std::size_t>(number - 1)].Available; }

// A wrapper that counts its refrigerant creations.
struct CountingWrapper : TRefrigerantWrapper {
  // Counts every call of OnRefrigerantChange, including creations that leave no refrigerant.
  int creations = 0;
  CountingWrapper() {
    OnRefrigerantChange = [this](TRefrigerantWrapper&) { ++creations; };
  }
};

TEST(RefrigWrapper, NewWrapperHasNoRefrigerantAndAnswersNotAvailable) {
  TRefrigerantWrapper w;
  EXPECT_EQ(w.GetInternalNumber(), RefrigNANumber);
  for (const std::string& text :
       {w.GetRNumber(), w.GetFormula(), w.GetChemicalName(), w.GetFullName(), w.GetReference()})
    EXPECT_EQ(text, "N/A");
  // The table size is reported even when no refrigerant is held.
  EXPECT_EQ(w.FluidCount(), BuiltInRefrigerantCount);
  EXPECT_FALSE(w.GetRefProp());

  const std::vector<std::function<double()>> operations{
      [&] { return w.GetCriticalTemperature(); },     [&] { return w.GetTripleTemperature(); },
      [&] { return w.SatLiquidVolume(250, -1); },     [&] { return w.SatLiquidViscosity(250, -1); },
      [&] { return w.SatLiquidConductivity(250, -1); }, [&] { return w.LatentHeat(250); },
      [&] { return w.SatVaporVolume(250, -1); },      [&] { return w.SatLiquidCp(250, -1); },
      [&] { return w.SatVaporCp(250, -1); },          [&] { return w.SatVaporViscosity(250, -1); },
      [&] { return w.SatVaporConductivity(250, -1); }, [&] { return w.BubbleTemperature(1e5, -1); },
      [&] { return w.BubblePressure(250); },          [&] { return w.TwoPhaseEnthalpy(1e5, 0.5, -1); }};
  // Each operation must answer RefrigNA rather than throw or return a number while nothing is
  // selected.
  for (const auto& op : operations) EXPECT_EQ(op(), RefrigNA);
}

TEST(RefrigWrapper, FactoryNumbersMatchTheClassesAndNothingElse) {
  for (int n = 1; n <= BuiltInRefrigerantCount; ++n) {
    const auto r = CreateBuiltInRefrigerant(n);
    ASSERT_NE(r, nullptr) << n;
    EXPECT_EQ(r->GetInternalNumber(), n);
  }
  // 48 lies just past the 47 rows that FluidCount reports in the last test, and the N/A number is
  // refused like any other out-of-range value.
  for (int n : {0, -1, 48, 1001, RefrigNANumber}) EXPECT_EQ(CreateBuiltInRefrigerant(n), nullptr) << n;
}

TEST(RefrigWrapper, EveryKeyOfEveryRowSelectsItsRowWithoutRegardToCase) {
  for (int r = 1; r <= BuiltInRefrigerantCount; ++r) {
    TRefrigerantWrapper probe;
    probe.SetInternalNumber(r);
    ASSERT_EQ(probe.GetInternalNumber(), r);
    // Key kinds 1 to 4 are the R number, formula, chemical name and full name; the switch below
    // uses the same codes.
    const std::vector<std::pair<int, std::string>> keys{{1, probe.GetRNumber()},
                                                        {2, probe.GetFormula()},
                                                        {3, probe.GetChemicalName()},
                                                        {4, probe.GetFullName()}};
    for (const auto& [kind, key] : keys) {
      int row = 0;
      // FindFluid returns false on a hit and writes the matching row into row.
      ASSERT_FALSE(probe.FindFluid(Lower(key), row, kind)) << key;
      // The first row with that key: blends may share a formula text.
      EXPECT_LE(row, r) << key;
      // A fresh wrapper for each key, so every setter starts from the no-refrigerant state.
      TRefrigerantWrapper w;
      switch (kind) {
        case 1: w.SetRNumber(Lower(key)); break;
        case 2: w.SetFormula(Lower(key)); break;
        case 3: w.SetChemicalName(Lower(key)); break;
        case 4: w.SetFullName(Lower(key)); break;
      }
      EXPECT_EQ(w.GetInternalNumber(), row) << key;
    }
  }
}

TEST(RefrigWrapper, SelectionByRNumberGivesTheClassTexts) {
  TRefrigerantWrapper w;
  w.SetRNumber("r744");
  EXPECT_EQ(w.GetInternalNumber(), 11);
  EXPECT_EQ(w.GetFullName(), "R744, CO2, Carbon dioxide");

  w.SetRNumber("r12");
  EXPECT_EQ(w.GetInternalNumber(), 1);
  EXPECT_EQ(w.GetFullName(), "R12, CCl2F2, Dichlorodifluoromethane");
  // The Fluid* accessors read a row by number and agree with the getters for the row that is held.
  EXPECT_EQ(w.GetRNumber(), w.FluidRNumber(1));
  EXPECT_EQ(w.GetFormula(), w.FluidFormula(1));
  EXPECT_EQ(w.GetChemicalName(), w.FluidName(1));
  EXPECT_EQ(w.FluidGroup(1), 3);
  EXPECT_NE(w.GetReference(), "N/A");
}

TEST(RefrigWrapper, RefusedSelectionsChangeNothing) {
  CountingWrapper w;
  w.SetInternalNumber(2);
  ASSERT_EQ(w.GetInternalNumber(), 2);
  ASSERT_EQ(w.creations, 1);
  // In every call here the number stays 2 and no creation happens. The calls are out-of-range
  // numbers, re-selecting 2, unknown texts, a text with a trailing space, and a bare R number
  // passed as a full name.
  for (int n : {0, 48, -5, 2}) w.SetInternalNumber(n);
  for (const char* text : {"R9999", "", "r22 ", "R22"}) w.SetRNumber(text);
  w.SetFormula("no such formula");
  w.SetChemicalName("Unobtainium");
  w.SetFullName("R22");
  EXPECT_EQ(w.GetInternalNumber(), 2);
  EXPECT_EQ(w.creations, 1);

  int row = 0;
  // FindFluid reports a miss as true.
  EXPECT_TRUE(w.FindFluid("R22", row, 5)) << "an unknown key kind finds nothing";
  EXPECT_TRUE(w.FindFluid("R9999", row, 1));
  // On a miss, row ends one past the last row.
  EXPECT_EQ(row, w.FluidCount() + 1);
}

TEST(RefrigWrapper, CreatingAnUnknownNumberLeavesNoRefrigerant) {
  CountingWrapper w;
  w.CreateRefrigerant(1);
  // An unknown number still fires the hook, so the count reaches 2, but it drops row 1 and leaves
  // no refrigerant.
  w.CreateRefrigerant(99);
  EXPECT_EQ(w.creations, 2);
  EXPECT_EQ(w.GetInternalNumber(), RefrigNANumber);
  EXPECT_EQ(w.BubblePressure(250), RefrigNA);
}

TEST(RefrigWrapper, FluidOrderSortsTheRowsByRNumberBytes) {
  // "CAS_554_12_1", "R11", "R113", "R114", "R1150", "R12", "R123", "R1270", ..., "R744", "RC318".
  const std::vector<int> expected{47, 6,  32, 33, 39, 1,  37, 38, 29, 4,  30, 10, 40, 31, 2,  24,
                                  7,  12, 13, 14, 15, 16, 17, 28, 18, 19, 20, 25, 26, 21, 22, 45,
                                  34, 3,  36, 27, 46, 8,  9,  5,  23, 42, 44, 43, 41, 11, 35};
  TRefrigerantWrapper w;
  std::vector<int> order;
  // FluidOrder(i) gives the row number at sorted position i. The sort compares bytes, so "CAS_..."
  // comes before the R numbers because 'C' < 'R', and "R1150" comes before "R12" because '1' <
  // '2'.
  for (int i = 1; i <= w.FluidCount(); ++i) order.push_back(w.FluidOrder(i));
  EXPECT_EQ(order, expected);
  for (int r = 1; r <= w.FluidCount(); ++r) EXPECT_TRUE(Available(r)) << r;
}

TEST(RefrigWrapper, SortIsStableAndTreatsAPrefixAsLess) {
  std::vector<TRefrigerantTableRow> rows(5);
  const char* texts[] = {"R12", "R113", "Rc318", "R12", "R11"};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].RNumber = texts[i];
  // Traced by bytes: "R11"(5) is a prefix of "R113"(2) and so comes first. The two "R12" keep
  // their input order (1 then 4). "Rc318"(3) is last because 'c' sorts above every digit. The
  // returned numbers start at 1.
  EXPECT_EQ(SortedRowOrder(rows), (std::vector<std::int32_t>{5, 2, 1, 4, 3}));
}

TEST(RefrigWrapper, UnitSelectionsConvertInputsAndResults) {
  TRefrigerantWrapper si;
  TRefrigerantWrapper w;
  si.SetRNumber("R22");
  w.SetRNumber("R22");
  w.SetTemperatureUnit(TTemperatureUnit::tuC);
  w.SetPressureUnit(TPressureUnit::puBar);
  w.SetVolumeUnit(TVolumeUnit::vuLKg);
  w.SetEnthalpyUnit(TEnthalpyUnit::euKJKg);
  w.SetSpecificHeatUnit(TSpecificHeatUnit::suKJKgK);
  w.SetViscosityUnit(TViscosityUnit::vuCP);
  w.SetConductivityUnit(TConductivityUnit::cuBtuHrFtR);
  EXPECT_EQ(w.GetTemperatureUnit(), TTemperatureUnit::tuC);
  EXPECT_EQ(w.GetConductivityUnit(), TConductivityUnit::cuBtuHrFtR);

  // The wrapper w reads temperatures in °C, so an input of 0 is compared against si at 273.15 K.
  const double TK = 273.15;
  const double P = si.BubblePressure(TK);
  ASSERT_GT(P, 0);
  struct Case {
    const char* name;
    double converted;
    double expected;
  };
  // The divisors and factors follow the chosen units: bar = 1e5 Pa, kJ = 1000 J, L/kg = 1000 ×
  // m3/kg, cP = 1000 × Pa·s, and W/(m K) / 1.730742 for Btu/(hr ft R).
  const Case cases[] = {
      {"BubblePressure", w.BubblePressure(0), P / 1e5},
      {"LatentHeat", w.LatentHeat(0), si.LatentHeat(TK) / 1000},
      {"SatLiquidVolume", w.SatLiquidVolume(0, -1), si.SatLiquidVolume(TK, -1) * 1000},
      {"SatVaporVolume", w.SatVaporVolume(0, -1), si.SatVaporVolume(TK, -1) * 1000},
      {"SatLiquidCp", w.SatLiquidCp(0, -1), si.SatLiquidCp(TK, -1) / 1000},
      {"SatVaporCp", w.SatVaporCp(0, -1), si.SatVaporCp(TK, -1) / 1000},
      {"SatLiquidViscosity", w.SatLiquidViscosity(0, -1), si.SatLiquidViscosity(TK, -1) * 1000},
      {"SatVaporViscosity", w.SatVaporViscosity(0, -1), si.SatVaporViscosity(TK, -1) * 1000},
      {"SatLiquidConductivity", w.SatLiquidConductivity(0, -1), si.SatLiquidConductivity(TK, -1) / 1.730742},
      {"SatVaporConductivity", w.SatVaporConductivity(0, -1), si.SatVaporConductivity(TK, -1) / 1.730742},
      {"BubbleTemperature", w.BubbleTemperature(P / 1e5, -1), si.BubbleTemperature(P, -1) - 273.15},
      {"TwoPhaseEnthalpy", w.TwoPhaseEnthalpy(P / 1e5, 0.3, -1), si.TwoPhaseEnthalpy(P, 0.3, -1) / 1000},
      {"CriticalTemperature", w.GetCriticalTemperature(), si.GetCriticalTemperature() - 273.15},
      {"TripleTemperature", w.GetTripleTemperature(), si.GetTripleTemperature() - 273.15},
  };
  for (const Case& c : cases) {
    EXPECT_GT(c.expected, NALimit) << c.name;
    // The tolerance is relative, at 1e-9 of the expected value.
    EXPECT_NEAR(c.converted, c.expected, 1e-9 * std::fabs(c.expected)) << c.name;
  }
  // Round trip: at the bubble pressure of 0 °C, given in bar, the bubble temperature comes back as
  // 0 °C.
  EXPECT_NEAR(w.BubbleTemperature(P / 1e5, -1), 0.0, 1e-3);
}

TEST(RefrigWrapper, NotAvailableInputsAndResultsStayNotAvailableInAnyUnit) {
  TRefrigerantWrapper w;
  w.SetRNumber("R22");
  w.SetTemperatureUnit(TTemperatureUnit::tuF);
  w.SetPressureUnit(TPressureUnit::puPsia);
  // NaN, infinity and the RefrigNA marker itself must not be turned into numbers by the °F and
  // psia conversions.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), RefrigNA}) {
    EXPECT_EQ(w.BubblePressure(bad), RefrigNA);
    EXPECT_EQ(w.SatLiquidVolume(bad, -1), RefrigNA);
    EXPECT_EQ(w.BubbleTemperature(bad, -1), RefrigNA);
  }
  // Far above the critical point there is no saturation state.
  EXPECT_EQ(w.BubblePressure(5000), RefrigNA);
}

TEST(RefrigWrapper, AModeSwitchWithoutItsFilesIsRefused) {
  const testing::ScratchFolder scratch;
  const std::filesystem::path folder = scratch.File("refprop");
  std::filesystem::create_directories(folder);
  TRefrigerantWrapper w;
  w.SetRNumber("R12");
  w.SetMixFile("HMX.BNC");

  // A folder that does not exist is refused.
  w.SetFluidsDir((folder / "missing").string());
  w.SetRefProp(true);
  EXPECT_FALSE(w.GetRefProp());

  // A folder that exists but holds no fluid files is refused as well; the stored path gains a
  // trailing '/'.
  w.SetFluidsDir(folder.string());
  w.SetRefProp(true);
  EXPECT_FALSE(w.GetRefProp());
  EXPECT_EQ(w.GetFluidsDir(), folder.string() + "/");
  EXPECT_EQ(w.FluidCount(), 47);
  EXPECT_EQ(w.GetInternalNumber(), 1) << "a refused switch keeps the refrigerant";
}

}  // namespace
}  // namespace quelvor
