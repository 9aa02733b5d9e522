#include "refrigerant/data/CvlkSaturationTable.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/UvlkStdConvs.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"

namespace quelvor {
namespace {

constexpr double KelvinOffset = 273.15;

const char* Name(TSaturationQuantity q) {
  static const char* const names[] = {"liquid volume", "vapour volume", "liquid cp", "vapour cp",
                                      "liquid conductivity", "vapour conductivity", "liquid viscosity",
                                      "vapour viscosity", "pressure", "latent heat"};
  return names[static_cast<std::size_t>(q)];
}

class CarbonDioxideTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureStdConversions(); }
  TvlkQuelvorCO2 co2;
  const TvlkSaturationTable& table = CarbonDioxideSaturation();
};

// The table stands in for the equation of state over the coolant's whole
// range: it must agree with the direct solution everywhere, not only at its
// nodes, for every saturated quantity.
TEST_F(CarbonDioxideTable, AgreesWithTheEquationOfStateAcrossTheRange) {
  const double lo = co2.TempMin + KelvinOffset;
  const double hi = co2.TempMax + KelvinOffset;
  ASSERT_TRUE(table.Covers(lo));
  ASSERT_TRUE(table.Covers(hi));
  constexpr int Temperatures = 10000;
  for (std::size_t q = 0; q < SaturationQuantityCount; ++q) {
    const auto which = static_cast<TSaturationQuantity>(q);
    double worst = 0;
    double worstT = 0;
    for (int i = 0; i < Temperatures; ++i) {
      const double TK = lo + (hi - lo) * i / (Temperatures - 1);
      const double direct = SaturatedFromWrapper(co2.Wrapper, TK, which);
      ASSERT_GT(direct, 0) << Name(which) << " at " << TK;
      const double deviation = std::fabs(table.Value(TK, which) - direct) / direct;
      if (deviation > worst) {
        worst = deviation;
        worstT = TK;
      }
    }
    EXPECT_LE(worst, 1e-9) << Name(which) << " at " << worstT << " K";
  }
}

// Inside its range the coolant answers from the table, outside it from the
// equation: both agree where they meet, and a state the table does not
// cover (the last kelvins before the critical point) is still answered.
TEST_F(CarbonDioxideTable, TheCoolantFallsBackToTheEquationOutsideTheTable) {
  const double inside = -20.0;
  EXPECT_NEAR(co2.DensityEq(inside, 1), 1 / co2.Wrapper.SatVaporVolume(inside + KelvinOffset, -1),
              1e-9 * co2.DensityEq(inside, 1));
  EXPECT_NEAR(co2.BubblePressure(inside, 0), co2.Wrapper.BubblePressure(inside + KelvinOffset) / 1e5,
              1e-9 * co2.BubblePressure(inside, 0));
  EXPECT_NEAR(co2.EnthalpyEvap(inside, 0), co2.Wrapper.LatentHeat(inside + KelvinOffset),
              1e-9 * co2.EnthalpyEvap(inside, 0));

  const double nearCritical = co2.Wrapper.GetCriticalTemperature() - 2.0;
  ASSERT_FALSE(table.Covers(nearCritical));
  EXPECT_DOUBLE_EQ(co2.DensityEq(nearCritical - KelvinOffset, 1), 1 / co2.Wrapper.SatVaporVolume(nearCritical, -1));
}

TEST(SaturationTable, ChebyshevSumIsTheSeriesOfChebyshevPolynomials) {
  const double c[] = {0.5, -1.25, 2.0, 0.75};
  for (double t : {-1.0, -0.3, 0.0, 0.6, 1.0}) {
    const double series = c[0] + c[1] * t + c[2] * (2 * t * t - 1) + c[3] * (4 * t * t * t - 3 * t);
    EXPECT_NEAR(ChebyshevSum(c, t), series, 1e-14) << t;
  }
}

}  // namespace
}  // namespace quelvor
