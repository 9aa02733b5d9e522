/*
 * Tests the unit conversions that UnitConversion returns for each temperature, pressure, volume,
 * enthalpy, entropy, specific-heat, viscosity, conductivity and velocity unit. AllMembers supplies
 * one known SI value per member, and the first test checks ToSI, FromSI and round trips through SI
 * against it, plus pass-through of not-available input. Other tests require exact results from
 * certain factors and offsets, RefrigNA for an enumerator outside the list, and symbol arrays
 * indexed by the enumerator's integer value.
 */
#include "refrigerant/vlkUnitConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "refrigerant/CommonTypes.h"

namespace quelvor {
namespace {

// One table row: a conversion pair plus a value given both in SI and in the member's unit, so one
// row checks both directions.
struct Member {
  std::string name;
  TUnitConversion pair;
  double si;       // a value in SI
  double inUnit;   // the same value in the member's unit
};

// One row per member of every enumeration.
std::vector<Member> AllMembers() {
  using T = TTemperatureUnit;
  using P = TPressureUnit;
  using V = TVolumeUnit;
  using E = TEnthalpyUnit;
  using S = TEntropyUnit;
  using C = TSpecificHeatUnit;
  using M = TViscosityUnit;
  using K = TConductivityUnit;
  using U = TVelocityUnit;
  // Temperature rows need an offset as well as a factor, so their pairs are not plain scalings:
  // tuC maps 0 to 273.15 rather than to 0.
  return {
      {"tuK", UnitConversion(T::tuK), 300, 300},
      {"tuC", UnitConversion(T::tuC), 273.15, 0},
      {"tuF", UnitConversion(T::tuF), 273.15, 32},
      {"tuR", UnitConversion(T::tuR), 273.15, 491.67},
      {"puPa", UnitConversion(P::puPa), 2e5, 2e5},
      {"puKPa", UnitConversion(P::puKPa), 2e5, 200},
      {"puBar", UnitConversion(P::puBar), 2e5, 2},
      {"puPsia", UnitConversion(P::puPsia), 6894.76, 1},
      {"vuMKg", UnitConversion(V::vuMKg), 0.2, 0.2},
      {"vuLKg", UnitConversion(V::vuLKg), 0.2, 200},
      {"vuFtLb", UnitConversion(V::vuFtLb), 1 / 16.0185, 1},
      {"euJKg", UnitConversion(E::euJKg), 4e5, 4e5},
      {"euKJKg", UnitConversion(E::euKJKg), 4e5, 400},
      {"euBtuLb", UnitConversion(E::euBtuLb), 2326.009, 1},
      {"euJKgK", UnitConversion(S::euJKgK), 1500, 1500},
      {"euKJKgK", UnitConversion(S::euKJKgK), 1500, 1.5},
      {"euBtuLbR", UnitConversion(S::euBtuLbR), 4186.816, 1},
      {"suJKgK", UnitConversion(C::suJKgK), 1500, 1500},
      {"suKJKgK", UnitConversion(C::suKJKgK), 1500, 1.5},
      {"suBtuLbR", UnitConversion(C::suBtuLbR), 4186.816, 1},
      {"vuPaS", UnitConversion(M::vuPaS), 1e-3, 1e-3},
      {"vuCP", UnitConversion(M::vuCP), 1e-3, 1},
      {"vuLbFtS", UnitConversion(M::vuLbFtS), 1.48816, 1},
      {"vuLbFtHr", UnitConversion(M::vuLbFtHr), 1 / 2419.0947, 1},
      {"cuWmK", UnitConversion(K::cuWmK), 0.1, 0.1},
      {"cuBtuHrFtR", UnitConversion(K::cuBtuHrFtR), 1.730742, 1},
      {"vuMS", UnitConversion(U::vuMS), 3, 3},
      {"vuFtS", UnitConversion(U::vuFtS), 1 / 3.28084, 1},
  };
}

TEST(RefrigerantUnits, EveryMemberConvertsAndRoundTrips) {
  for (const Member& m : AllMembers()) {
    SCOPED_TRACE(m.name);
    // The tolerance is relative, so it scales with magnitudes as far apart as 1e-3 and 4e5.
    EXPECT_NEAR(m.pair.ToSI(m.inUnit), m.si, 1e-12 * std::fabs(m.si));
    // The added absolute 1e-12 is needed because tuC's inUnit is 0, where a purely relative
    // tolerance would demand bit equality.
    EXPECT_NEAR(m.pair.FromSI(m.si), m.inUnit, 1e-12 * std::fabs(m.inUnit) + 1e-12);
    for (double x : {-40.0, 0.5, 1234.5})
      EXPECT_NEAR(m.pair.FromSI(m.pair.ToSI(x)), x, 1e-12 * std::fabs(x));
    // A not-available value is passed on, never converted into a number.
    EXPECT_EQ(m.pair.ToSI(RefrigNA), RefrigNA);
    // A NaN is also reported as RefrigNA, not returned as NaN.
    EXPECT_EQ(m.pair.FromSI(std::numeric_limits<double>::quiet_NaN()), RefrigNA);
  }
}

// EXPECT_EQ, not EXPECT_NEAR: ToSI(1) must give the literal's exact double, so the factor may not
// be rebuilt from other constants.
TEST(RefrigerantUnits, FactorsAreUsedAsWritten) {
  EXPECT_EQ(UnitConversion(TPressureUnit::puPsia).ToSI(1), 6894.76);
  EXPECT_EQ(UnitConversion(TViscosityUnit::vuCP).ToSI(1), 0.001);
  EXPECT_EQ(UnitConversion(TVolumeUnit::vuFtLb).ToSI(1), 1 / 16.0185);
  EXPECT_EQ(UnitConversion(TEnthalpyUnit::euBtuLb).ToSI(1), 2326.009);
  EXPECT_EQ(UnitConversion(TEntropyUnit::euBtuLbR).ToSI(1), 4186.816);
  EXPECT_EQ(UnitConversion(TTemperatureUnit::tuF).FromSI(273.15), 32);
  EXPECT_EQ(UnitConversion(TTemperatureUnit::tuC).ToSI(0), 273.15);
  EXPECT_EQ(UnitConversion(TTemperatureUnit::tuR).ToSI(491.67), 273.15);
  // 9 is not a member of the pressure enumeration; the pair must then yield RefrigNA.
  EXPECT_EQ(UnitConversion(static_cast<TPressureUnit>(9)).ToSI(1), RefrigNA);
}

// Each lookup casts an enumerator to int and indexes the array, so the array order must match the
// enumeration's declaration order.
TEST(RefrigerantUnits, SymbolListsFollowMemberOrder) {
  EXPECT_EQ(TemperatureUnitSymbols[static_cast<int>(TTemperatureUnit::tuC)], "°C");
  EXPECT_EQ(PressureUnitSymbols[static_cast<int>(TPressureUnit::puBar)], "Bar");
  EXPECT_EQ(VolumeUnitSymbols[static_cast<int>(TVolumeUnit::vuFtLb)], "ft^3/lb");
  EXPECT_EQ(EntropyUnitSymbols[static_cast<int>(TEntropyUnit::euBtuLbR)], "Btu/(lb R)");
  EXPECT_EQ(ViscosityUnitSymbols[static_cast<int>(TViscosityUnit::vuLbFtHr)], "lbm/(ft h)");
  EXPECT_EQ(ConductivityUnitSymbols[static_cast<int>(TConductivityUnit::cuBtuHrFtR)], "Btu/(h ft R)");
  EXPECT_EQ(VelocityUnitSymbols[static_cast<int>(TVelocityUnit::vuFtS)], "ft/s");
  // These three arrays are indexed with plain integers, so only their element positions are
  // checked.
  EXPECT_EQ(EnergyUnitSymbols[3], "ft lbf");
  EXPECT_EQ(PowerUnitSymbols[3], "hp");
  EXPECT_EQ(MassFlowUnitSymbols[1], "lb/s");
}

}  // namespace
}  // namespace quelvor
