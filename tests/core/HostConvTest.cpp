// A host's conversion is one multiply-add: every unit's, to and from every
// other unit of its family, stays within 2 ulp of the registry's arithmetic.

#include "core/UvlkHostConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/UvlkStdConvs.h"
#include "tests/core/UlpDistance.h"

namespace quelvor {
namespace {

// Values of every size and full mantissas (a fixed sequence), and those
// whose result is near zero: where a shift cancels.
std::vector<double> Inputs(ConvTypeNumber from, ConvTypeNumber to) {
  std::vector<double> values;
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 4000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double mantissa = 1.0 + static_cast<double>(state >> 11) * 0x1p-53;
    const int exponent = static_cast<int>(state % 81) - 40;
    values.push_back((i % 2 != 0 ? -1 : 1) * std::ldexp(mantissa, exponent));
  }
  // A pure scale's zero is 0 (its neighbours underflow in the registry's steps).
  const double zero = ConvertValue(0.0, to, from);
  double up = zero, down = zero;
  for (int i = 0; i < 200 && zero != 0.0; ++i) {
    values.insert(values.end(), {up, down, zero + i * 1e-9, zero - i * 1e-6});
    up = std::nextafter(up, 1e300);
    down = std::nextafter(down, -1e300);
  }
  for (const double v : {0.0, -0.0, 1.0, 32.0, 100.0, -40.0, 273.15, 459.67, 491.67, 1e-200, 1e200})
    values.push_back(v);
  return values;
}

class HostConversions : public ::testing::Test {
 protected:
  void SetUp() override {
    UnregisterStdConversions();
    ResetConvRegistry();
    RegisterStdConversions();
  }
  void TearDown() override {
    UnregisterStdConversions();
    ResetConvRegistry();
  }
};

TEST_F(HostConversions, EveryUnitsOneMultiplyAddIsWithinTwoUlpOfTheRegistry) {
  std::map<StdConvFamily, std::vector<ConvTypeNumber>> families;
  for (const StdConvRow& row : StdConvTable()) families[row.family].push_back(row.code);
  std::ostringstream failures;
  int affine = 0, kept = 0;
  for (const auto& [family, codes] : families) {
    for (const ConvTypeNumber from : codes) {
      for (const ConvTypeNumber to : codes) {
        if (from == to) continue;
        const THostConversion conversion = THostConversion::Between(from, to);
        if (!conversion.IsAffine()) {
          ++kept;
          continue;
        }
        ++affine;
        std::uint64_t worst = 0;
        double at = 0;
        for (const double x : Inputs(from, to)) {
          const double expected = ConvertValue(x, from, to);
          // Far from underflow, where the registry's intermediate steps round as doubles.
          if (!std::isfinite(expected) || std::fabs(expected) < 1e-250) continue;
          const double answered = conversion(x);
          const std::uint64_t distance = std::isfinite(answered) ? UlpDistance(answered, expected) : ~0u;
          if (distance > worst) {
            worst = distance;
            at = x;
          }
        }
        if (worst > 2)
          failures << from << " -> " << to << ": " << worst << " ulp at " << std::hexfloat << at << std::defaultfloat
                   << "\n";
      }
    }
  }
  EXPECT_TRUE(failures.str().empty()) << failures.str();
  // Every linear unit of the table resolves to one: Reaumur and the dates keep the registry.
  EXPECT_GT(affine, 10 * kept) << affine << " affine, " << kept << " kept";
}

// The conversions a host meets most: the shift first keeps the registry's
// subtraction (a zero result stays exact), the units a host's answers must
// not move in keep their one division, a shift after a scale is refused.
TEST_F(HostConversions, ShiftFirstAndTheKeptArithmetic) {
  const THostConversion fahrenheit = THostConversion::Between(cuFahrenheit, cuCelsius);
  ASSERT_TRUE(fahrenheit.IsAffine());
  EXPECT_EQ(fahrenheit.Offset(), -32.0);
  EXPECT_EQ(fahrenheit.Scale(), 5.0 / 9.0);
  EXPECT_EQ(fahrenheit(32.0), 0.0);
  EXPECT_EQ(fahrenheit(std::nextafter(32.0, 0.0)), ConvertValue(std::nextafter(32.0, 0.0), cuFahrenheit, cuCelsius));
  const THostConversion rankine = THostConversion::Between(cuRankine, cuCelsius);
  ASSERT_TRUE(rankine.IsAffine());
  EXPECT_EQ(rankine(491.67), ConvertValue(491.67, cuRankine, cuCelsius));
  EXPECT_EQ(rankine(std::nextafter(491.67, 0.0)), ConvertValue(std::nextafter(491.67, 0.0), cuRankine, cuCelsius));
  const THostConversion kelvin = THostConversion::Between(cuKelvin, cuCelsius);
  EXPECT_EQ(kelvin.Scale(), 1.0);
  EXPECT_EQ(kelvin.Offset(), -273.15);

  EXPECT_FALSE(THostConversion::Between(cuCelsius, cuFahrenheit).IsAffine());
  EXPECT_FALSE(THostConversion::Between(cuCelsius, cuRankine).IsAffine());
  EXPECT_FALSE(THostConversion::Between(cuCelsius, cuReaumur).IsAffine());

  const THostConversion kilo = THostConversion::Between(cuJoulePerKilogramKelvin, cuKilojoulePerKilogramKelvin);
  EXPECT_EQ(kilo.Divisor(), 1000.0);
  EXPECT_EQ(THostConversion::Between(cuKilogramPerCubicMeter, cuPoundPerCubicFoot).Divisor(),
            ConvertValue(1.0, cuPoundPerCubicFoot, cuKilogramPerCubicMeter));
  EXPECT_EQ(THostConversion::Between(cuCentipoise, cuPoundPerFootSecond).Divisor(), 0.0);
  const THostConversion same = THostConversion::Between(cuCentipoise, cuCentipoise);
  EXPECT_TRUE(same.IsAffine());
  for (const double x : {-0.0, 0.0, 1.5, -std::numeric_limits<double>::infinity()}) {
    const double y = same(x);
    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << x;
  }
}

}  // namespace
}  // namespace quelvor
