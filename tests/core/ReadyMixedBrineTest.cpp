/*
 * Checks the ready-mixed brines, fluids sold at one fixed concentration. Each one reports its
 * names, freezing point and valid temperature range. One grade freezes below the bottom of its
 * valid range. The property correlations switch branch at set temperatures, and any concentration
 * argument is ignored. The fixture fills the conversion registry before each test, so the fluids
 * find it ready whatever order the tests run in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/CvlkQuelvorPure.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"

namespace quelvor {
namespace {

class ReadyMixedBrine : public ::testing::Test {
 protected:
  // EnsureStdConversions may run any number of times: a second call keeps the family numbers, as
  // the StdConvs tests check.
  void SetUp() override { EnsureStdConversions(); }
};

TEST_F(ReadyMixedBrine, NamesAndRanges) {
  // One row per fluid: its factory, the text fields it should report, its freeze point at zero
  // concentration and the two bounds of its valid range.
  struct Case {
    std::function<std::unique_ptr<TvlkQuelvorFluid>()> make;
    const char *trade, *type, *reference, *cas;
    double tFreeze, tMin, tMax;
  };
  const char* acetate = "Potassium acetate/formate";
  const char* formate = "Potassium Formate";
  // Only the first row expects a CAS text; the others expect it empty. In the -45 row the freeze
  // point is -45 but the range starts at -40, which the next test relies on.
  const Case cases[] = {
      {CreateFluid<TTemper_10>, "Aspen Temper -10", acetate, "Aspen Petroleum AB", "CAS 127-08-2 590-29-4", -10, -10,
       30},
      {CreateFluid<TTemper_20>, "Aspen Temper -20", acetate, "Aspen Petroleum AB", "", -20, -20, 30},
      {CreateFluid<TTemper_30>, "Aspen Temper -30", acetate, "Aspen Petroleum AB", "", -30, -30, 30},
      {CreateFluid<TTemper_40>, "Aspen Temper -40", acetate, "Aspen Petroleum AB", "", -40, -40, 30},
      {CreateFluid<TTemper_55>, "Aspen Temper -55", acetate, "Aspen Petroleum AB", "", -55, -55, 30},
      {CreateFluid<THyCool_20>, "HYCOOL 20", formate, "Hydro Chemicals", "", -20, -20, 50},
      {CreateFluid<THyCool_30>, "HYCOOL 30", formate, "Hydro Chemicals", "", -30, -30, 50},
      {CreateFluid<THyCool_40>, "HYCOOL 40", formate, "Hydro Chemicals", "", -40, -40, 20},
      {CreateFluid<THyCool_45>, "HYCOOL 45", formate, "Hydro Chemicals", "", -45, -40, 20},
      {CreateFluid<THyCool_50>, "HYCOOL 50", formate, "Hydro Chemicals", "", -50, -50, 20},
  };
  for (const Case& c : cases) {
    // Tags each failure with the trade name, so a failing row can be told from the others.
    SCOPED_TRACE(c.trade);
    auto fluid = c.make();
    EXPECT_EQ(fluid->FluidKind, fkPure);
    EXPECT_EQ(fluid->TradeName, c.trade);
    EXPECT_EQ(fluid->FluidName, c.type);
    EXPECT_EQ(fluid->Reference, c.reference);
    EXPECT_EQ(fluid->CASNr, c.cas);
    EXPECT_EQ(fluid->TFreezeX(0), c.tFreeze);
    // Neither bound of any row is 0, so a TMinMax that wrote nothing still fails.
    double lo = 0, hi = 0;
    fluid->TMinMax(lo, hi);
    EXPECT_EQ(lo, c.tMin);
    EXPECT_EQ(hi, c.tMax);
  }
}

TEST_F(ReadyMixedBrine, HyCool45FreezesBelowItsValidRange) {
  THyCool_45 fluid;
  // The freeze point at concentration 10 equals the one at 0, because the concentration is
  // ignored.
  EXPECT_EQ(fluid.TFreezeX(10), -45);
  double lo = 0, hi = 0;
  fluid.TFreezeMinMax(lo, hi);
  EXPECT_EQ(lo, -45);
  EXPECT_EQ(hi, -45);
  // -42 lies between the freeze point and the range bottom of -40. With Validate on, RhoT gives
  // NAValue there, while -40 itself is still in range.
  EXPECT_EQ(fluid.RhoT(-42), NAValue);
  EXPECT_FALSE(IsNA(fluid.RhoT(-40)));
  fluid.Validate = false;
  // With Validate off, the linear density is extrapolated: 1328.7 + 0.530754 × 42 = 1350.991668
  // kg/m³ at -42 °C.
  EXPECT_NEAR(fluid.RhoT(-42), 1328.7 + 0.530754 * 42, 1e-9);
}

TEST_F(ReadyMixedBrine, HyCoolBranches) {
  // HYCOOL 50 steps up by 0.2 cP just above -10 °C.
  THyCool_50 hycool50;
  const double below = hycool50.MuT(-10);
  EXPECT_NEAR(below, 0.0491 * std::exp(581.12 / 119.05), 1e-12);
  // nextafter(-10, 0) is the smallest double above -10, so the 0.2 step must occur strictly above
  // -10.
  EXPECT_NEAR(hycool50.MuT(std::nextafter(-10.0, 0.0)) - below, 0.2, 1e-9);

  // HYCOOL 20 and 30 change correlations above 20 °C; 20 °C itself is on the cold branch.
  THyCool_20 hycool20;
  // The 1e-15 tolerance needs the same arithmetic as the code: 0.5172 + 0.03956 = 0.55676 at 20 °C
  // on the cold branch, and 0.5368 + 0.025125 = 0.561925 at 25 °C.
  EXPECT_NEAR(hycool20.CondT(20), 0.5172 + 0.001978 * 20, 1e-15);
  EXPECT_NEAR(hycool20.CondT(25), 0.5368 + 0.001005 * 25, 1e-15);
  EXPECT_NEAR(hycool20.MuT(20), 0.0719 * std::exp(524.75 / 162.05), 1e-12);
  // The warm viscosity branch is quadratic in T: 625 is 25².
  EXPECT_NEAR(hycool20.MuT(25), 2.8536 - 0.06281 * 25 + 5.524e-4 * 625, 1e-12);
  THyCool_30 hycool30;
  // The same split holds for this grade: 0.498 + 0.0368 = 0.5348 at 20 °C and 0.514 + 0.025 =
  // 0.539 at 25 °C.
  EXPECT_NEAR(hycool30.CondT(20), 0.498 + 0.00184 * 20, 1e-15);
  EXPECT_NEAR(hycool30.CondT(25), 0.514 + 0.001 * 25, 1e-15);
  EXPECT_NEAR(hycool30.MuT(20), 0.111 * std::exp(408.17 / 143.15), 1e-12);
  EXPECT_NEAR(hycool30.MuT(25), 2.6836 - 0.0441 * 25 + 2.95e-4 * 625, 1e-12);
}

TEST_F(ReadyMixedBrine, ConcentrationIsIgnored) {
  TTemper_30 fluid;
  // Concentrations of 0 and 77 both give exactly the temperature-only results.
  EXPECT_EQ(fluid.RhoTX(-5, 0), fluid.RhoT(-5));
  EXPECT_EQ(fluid.MuTX(-5, 77), fluid.MuT(-5));
  // With no concentration to solve for, the inverse lookup from a freeze temperature yields
  // NAValue.
  EXPECT_EQ(fluid.XTFreeze(-12), NAValue);
}

}  // namespace
}  // namespace quelvor
