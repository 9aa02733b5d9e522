#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/CvlkQuelvorSolution.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"

namespace quelvor {
namespace {

class Freezium : public ::testing::Test {
 protected:
  void SetUp() override { EnsureStdConversions(); }
  TFreezium fluid;
};

TEST_F(Freezium, IdentityAndRanges) {
  EXPECT_EQ(fluid.FluidKind, fkSolution);
  EXPECT_EQ(fluid.TradeName, "Freezium");
  EXPECT_EQ(fluid.FluidName, "Potassium Formate");
  EXPECT_EQ(fluid.Reference, "Kemira Chemicals OY");
  EXPECT_EQ(fluid.EqConcBase, cbMass);
  EXPECT_FALSE(fluid.ConcBaseChange);
  double lo = 0, hi = 0;
  fluid.TMinMax(lo, hi);
  EXPECT_EQ(lo, -40);
  EXPECT_EQ(hi, 40);
  fluid.XMinMax(lo, hi);
  EXPECT_EQ(lo, 19);
  EXPECT_EQ(hi, 50);
}

TEST_F(Freezium, PropertiesAtKnownStates) {
  struct Case {
    double T, X, rho, cp, k, mu;
  };
  const Case cases[] = {
      {0, 40, 1264.76, 2895.3567531947792, 0.49, 3.188659325139981},
      {-20, 45, 1313.115, 2711.253765062669, 0.4609, 7.671932310589282},
      {30, 19, 1105.4366, 3533.619529907223, 0.56638, 1.0251368368946288},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.T);
    EXPECT_NEAR(fluid.RhoTX(c.T, c.X), c.rho, 1e-9);
    EXPECT_NEAR(fluid.CpTX(c.T, c.X), c.cp, 1e-9);
    EXPECT_NEAR(fluid.CondTX(c.T, c.X), c.k, 1e-12);
    EXPECT_NEAR(fluid.MuTX(c.T, c.X), c.mu, 1e-12);
  }
}

TEST_F(Freezium, FreezingCurveIsClampedAtTheLowestTemperature) {
  EXPECT_NEAR(fluid.FreezingPointEq(19), -10.154458186488792, 1e-12);
  EXPECT_NEAR(fluid.FreezingPointEq(30), -20.815455025204024, 1e-12);
  EXPECT_NEAR(fluid.FreezingPointEq(43), -39.9636994836883, 1e-12);
  EXPECT_EQ(fluid.FreezingPointEq(44), -40.0);
  EXPECT_EQ(fluid.FreezingPointEq(50), -40.0);
  for (double X = 19; X <= 50; X += 0.01) EXPECT_GE(fluid.FreezingPointEq(X), -40.0) << X;
  double lo = 0, hi = 0;
  fluid.TFreezeMinMax(lo, hi);
  EXPECT_EQ(lo, -40);
  EXPECT_NEAR(hi, -10.154458186488792, 1e-12);
}

// A ceiling of the curve over an interval, as a range test takes it in place
// of the curve: never below a freezing point the curve answers in it (to
// the last double at its ends), and close enough above to decide most states.
TEST_F(Freezium, AFreezingCeilingIsNeverBelowTheCurveInItsInterval) {
  std::vector<std::pair<double, double>> intervals{{19, 20}, {43.5, 44.5}, {50, 50}};
  for (int i = 0; i < 64; ++i) intervals.emplace_back(19 + 31.0 * i / 64, 19 + 31.0 * (i + 1) / 64);
  for (const auto& [lo, hi] : intervals) {
    const double ceiling = fluid.FreezingPointCeiling(lo, hi);
    ASSERT_TRUE(std::isfinite(ceiling)) << lo << ".." << hi;
    double top = -40;
    constexpr int steps = 2000;
    for (int i = 0; i <= steps; ++i) {
      const double x = i == steps ? hi : lo + (hi - lo) * i / steps;
      for (const double at : {std::nextafter(x, lo), x, std::nextafter(x, hi)}) {
        const double value = fluid.FreezingPointEq(at);
        ASSERT_LE(value, ceiling) << lo << ".." << hi << " at " << at;
        top = std::max(top, value);
      }
    }
    EXPECT_LE(ceiling - top, 1.0) << lo << ".." << hi;
  }
  EXPECT_EQ(fluid.FreezingPointCeiling(30, 20), std::numeric_limits<double>::infinity()) << "reversed";
  EXPECT_EQ(fluid.FreezingPointCeiling(std::nan(""), 30), std::numeric_limits<double>::infinity());
}

// From the top of the freezing range down to the clamp: each freezing point
// gives a concentration that freezes there, including just above -40 °C where
// the Newton search stalls on the flat floor of the curve.
TEST_F(Freezium, ConcentrationFromEveryFreezingPointInRange) {
  const double top = fluid.FreezingPointEq(19);
  for (double T = top; T >= -40; T -= 0.01) {
    const double X = fluid.ConcFromFreezingPoint(T);
    ASSERT_FALSE(IsNA(X)) << T;
    ASSERT_GE(X, 19) << T;
    ASSERT_LE(X, 50) << T;
    ASSERT_NEAR(fluid.FreezingPointEq(X), T, 1e-5) << T;
  }
  const double atFloor = fluid.ConcFromFreezingPoint(-40);
  EXPECT_NEAR(fluid.FreezingPointEq(atFloor), -40, 1e-5);
  EXPECT_GT(atFloor, 43);
  // XTFreeze takes the search's answer to the last concentration still liquid.
  const double x = fluid.XTFreeze(-39.9);
  EXPECT_NEAR(x, fluid.ConcFromFreezingPoint(-39.9), 1e-5);
  EXPECT_LE(fluid.FreezingPointEq(x), -39.9);
  EXPECT_GT(fluid.FreezingPointEq(std::nextafter(x, 0.0)), -39.9);
}

TEST_F(Freezium, ConcentrationFromFreezingPointOutsideTheCurve) {
  EXPECT_EQ(fluid.ConcFromFreezingPoint(-5), NAValue);   // above the weakest solution
  EXPECT_EQ(fluid.ConcFromFreezingPoint(-45), NAValue);  // below the clamp
  EXPECT_EQ(fluid.XTFreeze(-45), NAValue);
  EXPECT_EQ(fluid.ConcFromFreezingPoint(NAValue), NAValue);
}

TEST_F(Freezium, GettersCheckTheState) {
  EXPECT_EQ(fluid.RhoTX(-30, 25), NAValue);  // frozen: 25 % freezes at about -15.6 °C
  EXPECT_FALSE(IsNA(fluid.RhoTX(-10, 25)));
  EXPECT_EQ(fluid.RhoTX(0, 55), NAValue);
  EXPECT_EQ(fluid.RhoTX(45, 30), NAValue);
  EXPECT_EQ(fluid.TFreezeX(55), NAValue);
  fluid.Validate = false;
  EXPECT_NEAR(fluid.RhoTX(-30, 25), 1000 * (1.015 + 0.462 * 0.25 + 0.406 * 0.0625 + 0.012), 1e-9);
}

}  // namespace
}  // namespace quelvor
