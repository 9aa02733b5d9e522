// Concentrations by freezing point through both libraries: every freezing
// point of a solution's freezing range has the concentration that freezes
// there, also where it lies below the temperatures the fluid was measured at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>

#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

// A propylene glycol measured from -10 °C on (10..50 mass %) whose freezing
// points reach -20.6 °C. Its inverse fit is a little off the freezing curve
// and covers only the warmer part of it, as fits of data do.
std::string MeasuredAboveItsFreezingPoints() {
  std::string text = "[General]\nFluidName=Propylene glycol\nTradeName=Lab PG - water\nPureFluid=0\nConcUnit=0\n";
  for (const char* section : {"Rho", "Cp", "Cond", "Mu"}) {
    const char* a1 = std::string(section) == "Rho" ? "1030" : std::string(section) == "Cp" ? "3800" : "0.4";
    text += std::string("[") + section +
            "]\nNumFitParams=3\nNumIndependent=2\nIndep_1_min=-10\nIndep_1_mean=15\nIndep_1_max=40\n"
            "Indep_2_min=10\nIndep_2_mean=30\nIndep_2_max=50\nA_1=" +
            a1 + "\nA_2=-0.01\nA_3=0.002\niMax=1\njMax=1\nijMax=1\n";
  }
  // Tf = -14 - 0.33 (X - 30); its inverse would be X = 30 - (T + 14)/0.33.
  text += "[Tf]\nNumFitParams=2\nNumIndependent=1\nIndep_1_min=10\nIndep_1_mean=30\nIndep_1_max=50\n"
          "A_1=-14\nA_2=-0.33\n";
  text += "[X]\nNumFitParams=2\nNumIndependent=1\nIndep_1_min=-15\nIndep_1_mean=-14\nIndep_1_max=-7.4\n"
          "A_1=30\nA_2=-3.1\n";
  return text;
}

const fs::path& FluidsFixture() {
  static const TempFolder folder;
  static const bool written = [] {
    for (const auto& entry : fs::directory_iterator(kProgramDir / "Fluids"))
      if (entry.path().extension() == ".quelvorfit")
        fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
    std::ofstream(folder.Path() / "zz-lab-pg.quelvorfit", std::ios::binary) << MeasuredAboveItsFreezingPoints();
    return true;
  }();
  (void)written;
  return folder.Path();
}

class FreezingRange : public ::testing::Test {
 protected:
  FreezingRange()
      : eqns_(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture, FluidsFixture()),
        ees_(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture, FluidsFixture()) {}

  // An EES function of the fluid number and one argument.
  double Ees(const char* name, int32_t fluid, double arg) const {
    EesValueNode second{arg, nullptr};
    EesValueNode first{static_cast<double>(fluid), &second};
    return ees_.Function(name)(nullptr, 0, &first);
  }
  int32_t Select(const char* tradeName) const {
    const int32_t number = QUELVOR_EQNS(eqns_, GetFluidNumber)(tradeName);
    QUELVOR_EQNS(eqns_, SetFluidNumber)(number);
    return number;
  }
  std::pair<double, double> FreezingPoints() const {
    double lo = 0, hi = 0;
    QUELVOR_EQNS(eqns_, TFreezeMinMax)(&lo, &hi);
    return {lo, hi};
  }

  LoadedLibrary eqns_;
  LoadedLibrary ees_;
};

TEST_F(FreezingRange, EverySolutionFreezesAtTheConcentrationFoundForAFreezingPoint) {
  const int32_t count = Select("Lab PG - water") + 1;
  ASSERT_GT(count, 20);
  int solutions = 0;
  for (int32_t fluid = 0; fluid < count; ++fluid) {
    QUELVOR_EQNS(eqns_, SetFluidNumber)(fluid);
    if (QUELVOR_EQNS(eqns_, GetFluidKind)() != 1) continue;
    ++solutions;
    const auto [lo, hi] = FreezingPoints();
    SCOPED_TRACE("fluid " + std::to_string(fluid) + ", freezing points " + std::to_string(lo) + " .. " +
                 std::to_string(hi));
    ASSERT_FALSE(IsNA(lo));
    for (int i = 0; i <= 40; ++i) {
      const double t = i == 40 ? hi : lo + i * (hi - lo) / 40;
      const double x = QUELVOR_EQNS(eqns_, XTFreeze)(t);
      ASSERT_FALSE(IsNA(x)) << "XTFreeze(" << t << ")";
      EXPECT_NEAR(QUELVOR_EQNS(eqns_, TFreezeX)(x), t, 0.05) << "at X " << x;
      EXPECT_EQ(Ees("XTFreeze", fluid, t), x) << "the EES library at " << t;
    }
    // Just outside the range no concentration freezes.
    EXPECT_EQ(QUELVOR_EQNS(eqns_, XTFreeze)(lo - 0.1), NAValue);
    EXPECT_EQ(QUELVOR_EQNS(eqns_, XTFreeze)(hi + 0.1), NAValue);
  }
  EXPECT_GE(solutions, 15);
}

TEST_F(FreezingRange, FreezingPointBelowTheMeasuredTemperatures) {
  Select("Lab PG - water");
  const auto [lo, hi] = FreezingPoints();
  EXPECT_NEAR(lo, -20.6, 1e-9);
  EXPECT_NEAR(hi, -7.4, 1e-9);
  // On the freezing curve, inside the inverse fit's range and beyond it.
  EXPECT_NEAR(QUELVOR_EQNS(eqns_, XTFreeze)(-12.68), 30 - 1.32 / 0.33, 1e-4);
  EXPECT_NEAR(QUELVOR_EQNS(eqns_, XTFreeze)(-15), 30 + 1 / 0.33, 1e-4);
  EXPECT_NEAR(QUELVOR_EQNS(eqns_, XTFreeze)(-18), 30 + 4 / 0.33, 1e-4);
  const double x = QUELVOR_EQNS(eqns_, XTFreeze)(-15);
  EXPECT_FALSE(IsNA(QUELVOR_EQNS(eqns_, RhoTX)(-5, x))) << "and its properties above -10 degC";
}

TEST_F(FreezingRange, ProductsHaveNoConcentrationAndColdRangesOnlyTheLiquidOnes) {
  for (const double t : {-50.0, -10.0, 20.0}) {
    Select("Aspen Temper -10");
    EXPECT_EQ(QUELVOR_EQNS(eqns_, XTFreeze)(t), NAValue) << t;
    EXPECT_EQ(Ees("XTFreeze", 0, t), NAValue) << t;
  }
  // At its lowest temperature, -45 °C, only the strongest calcium chloride
  // brines are liquid (the strongest freezes at -48 °C): the range is theirs.
  Select("Calcium chloride - water");
  double xLo = 0, xHi = 0;
  QUELVOR_EQNS(eqns_, XMinMaxT)(-45, &xLo, &xHi);
  EXPECT_EQ(xLo, QUELVOR_EQNS(eqns_, XTFreeze)(-45));
  EXPECT_NEAR(xLo, 29.3745, 1e-4);
  EXPECT_EQ(xHi, 30);
  EXPECT_NE(QUELVOR_EQNS(eqns_, RhoTX)(-45, xLo), NAValue);
  QUELVOR_EQNS(eqns_, XMinMaxT)(-20, &xLo, &xHi);
  EXPECT_LT(xLo, xHi);
}

}  // namespace
}  // namespace quelvor::testing
