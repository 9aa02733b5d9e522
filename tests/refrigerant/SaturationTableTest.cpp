#include "refrigerant/data/CvlkSaturationTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"
#include "tests/core/UlpDistance.h"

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

// Temperatures where the table's evaluation may part from the series: every
// border between pieces with the doubles either side, the table's ends, and
// points across each piece.
std::vector<double> TableTemperatures(const TvlkSaturationTable& table) {
  std::vector<double> temperatures;
  for (const TSaturationPiece& piece : table.Pieces()) {
    for (const double border : {piece.Low, piece.High}) {
      double T = border;
      for (int i = 0; i < 4; ++i) T = std::nextafter(T, 0.0);
      for (int i = 0; i < 9; ++i, T = std::nextafter(T, 1e9))
        if (table.Covers(T)) temperatures.push_back(T);
    }
    for (int i = 1; i < 25; ++i) temperatures.push_back(piece.Low + (piece.High - piece.Low) * i / 25);
  }
  return temperatures;
}

// The expansion of the piece that holds T, summed by the plain recurrence:
// the piece found by walking them, the first that ends above T (at a border
// the upper one), the last at the end.
double Series(const TvlkSaturationTable& table, double TK, TSaturationQuantity which) {
  const std::span<const TSaturationPiece> pieces = table.Pieces();
  const TSaturationPiece* piece = &pieces.back();
  for (const TSaturationPiece& p : pieces)
    if (TK < p.High) {
      piece = &p;
      break;
    }
  const double t = (2.0 * TK - piece->Low - piece->High) / (piece->High - piece->Low);
  return ChebyshevSum(std::span<const double>(piece->Coef[static_cast<std::size_t>(which)]), t);
}

// The table sums each expansion in another order than the recurrence; its
// answers stay within 2 ulp of the recurrence's for every quantity, at the
// borders and across the range; a liquid and its vapour mixed at once are
// mixed from the doubles each gives alone.
TEST_F(CarbonDioxideTable, EveryQuantityIsWithinTwoUlpOfThePiecesSeries) {
  ASSERT_GT(table.Pieces().size(), 1u);
  std::vector<double> temperatures = TableTemperatures(table);
  const std::size_t borderPoints = temperatures.size();
  std::mt19937_64 random(101);
  std::uniform_real_distribution<double> across(table.LowestTemperature(), table.HighestTemperature());
  for (int i = 0; i < 100000; ++i) temperatures.push_back(across(random));
  for (std::size_t q = 0; q < SaturationQuantityCount; ++q) {
    const auto which = static_cast<TSaturationQuantity>(q);
    std::uint64_t worst = 0;
    double worstT = 0;
    for (const double TK : temperatures) {
      const std::uint64_t apart = UlpDistance(table.Value(TK, which), Series(table, TK, which));
      if (apart > worst) {
        worst = apart;
        worstT = TK;
      }
    }
    EXPECT_LE(worst, 2u) << Name(which) << " at " << worstT << " K";
  }
  for (std::size_t i = 0; i < borderPoints; ++i) {
    const double TK = temperatures[i];
    for (std::size_t q = 0; q < SaturationQuantityCount; q += 2) {
      const auto liquid = static_cast<TSaturationQuantity>(q);
      const double vapor = table.Value(TK, static_cast<TSaturationQuantity>(q + 1));
      for (const double X : {0.0, 1.0, 0.013, 0.5, 0.81, -0.2, 1.25})
        ASSERT_EQ(table.QualityMean(TK, liquid, X), X * vapor + (1.0 - X) * table.Value(TK, liquid))
            << Name(liquid) << " at " << TK << " K, x " << X;
    }
  }
}

// What the coolant answers from its table, as the mixture any thread may
// share and through its own equations: the phases' values mixed by quality
// (the density through the specific volumes), a quality of 0 or 1 its phase
// alone; nothing where the table does not answer.
TEST_F(CarbonDioxideTable, TheMixtureIsThePhasesValuesMixedByQuality) {
  const std::optional<TSaturatedMixture> mixture = co2.TableMixture();
  ASSERT_TRUE(mixture.has_value());
  using Q = TSaturationQuantity;
  struct Property {
    const char* name;
    Q vapor;
    Q liquid;
    double (TSaturatedMixture::*mixed)(double, double) const;
    double (TvlkQuelvorFluid::*equation)(double, double);
  };
  const Property properties[] = {
      {"density", Q::VaporVolume, Q::LiquidVolume, &TSaturatedMixture::Density, &TvlkQuelvorFluid::DensityEq},
      {"cp", Q::VaporCp, Q::LiquidCp, &TSaturatedMixture::SpecificHeat, &TvlkQuelvorFluid::SpecificHeatEq},
      {"conductivity", Q::VaporConductivity, Q::LiquidConductivity, &TSaturatedMixture::Conductivity,
       &TvlkQuelvorFluid::ConductivityEq},
      {"viscosity", Q::VaporViscosity, Q::LiquidViscosity, &TSaturatedMixture::Viscosity, &TvlkQuelvorFluid::ViscosityEq},
  };
  for (const double TK : TableTemperatures(table)) {
    const double T = TK - KelvinOffset;
    if (!mixture->Covers(T)) continue;
    for (const Property& p : properties) {
      const double vapor = table.Value(T + KelvinOffset, p.vapor);
      const double liquid = table.Value(T + KelvinOffset, p.liquid);
      for (const double X : {0.0, 1.0, 0.013, 0.5, 0.81, -0.2, 1.25}) {
        double expected = X == 0.0 ? liquid : X == 1.0 ? vapor : X * vapor + (1.0 - X) * liquid;
        if (p.vapor == Q::VaporVolume) expected = 1.0 / expected;
        if (p.vapor == Q::VaporViscosity) expected = 1000.0 * expected;
        const double shared = (*mixture.*p.mixed)(T, X);
        EXPECT_EQ(shared, expected) << p.name << " at " << T << " °C, x " << X;
        EXPECT_EQ((co2.*p.equation)(T, X), shared) << p.name << " at " << T << " °C, x " << X;
      }
    }
  }
  for (const double T : {co2.Wrapper.GetCriticalTemperature() - 2.0 - KelvinOffset, co2.TempMin - 1.0, NAValue,
                         std::numeric_limits<double>::quiet_NaN()})
    EXPECT_FALSE(mixture->Covers(T)) << T;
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
