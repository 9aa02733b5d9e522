/*
 * Checks the five refrigerants that compute their own properties: R134a, R152a, R410B, R717 and
 * R718. The tests cover their fixed identifiers and names, and the consistency of their equations
 * of state through the shared consistency harness. They also cover the ranges and branch joins of
 * the liquid-volume and vapour-transport correlations, and where each correlation returns
 * RefrigNA. R410B's latent heat is rebuilt from its dew and bubble states. Water is compared with
 * well-known values at the triple point and the normal boiling point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "refrigerant/data/CRefrigR134a.h"
#include "refrigerant/data/CRefrigR152a.h"
#include "refrigerant/data/CRefrigR410B.h"
#include "refrigerant/data/CRefrigR717.h"
#include "refrigerant/data/CRefrigR718.h"
#include "tests/refrigerant/ConsistencyHarness.h"

namespace quelvor {
namespace {

// Pins each class's internal number and a few fixed strings; R410B reports "N/A" as its reference.
TEST(OwnCorrelationRefrigerants, MemberData) {
  TRefrigR134a r134a;
  TRefrigR152a r152a;
  TRefrigR410B r410b;
  TRefrigR717 r717;
  TRefrigR718 r718;
  EXPECT_EQ(r134a.GetInternalNumber(), 4);
  EXPECT_EQ(r152a.GetInternalNumber(), 10);
  EXPECT_EQ(r410b.GetInternalNumber(), 22);
  EXPECT_EQ(r717.GetInternalNumber(), 5);
  EXPECT_EQ(r718.GetInternalNumber(), 23);
  EXPECT_EQ(r718.GetT0(), 273.16);
  EXPECT_EQ(r410b.GetReference(), "N/A");
  EXPECT_EQ(r717.GetFullName(), "R717, NH3, Ammonia");
}

TEST(OwnCorrelationRefrigerants, EquationsOfStateAreThermodynamicallyConsistent) {
  TRefrigR134a r134a;
  // Each pair is a temperature in K and a specific volume in m³/kg at which the harness checks the
  // equation of state. The second list holds temperatures for its other checks; R410B passes an
  // empty one.
  consistency::ExpectConsistent(r134a, {{300, 0.03}, {350, 0.005}, {280, 0.00078}}, {250, 300, 350});
  TRefrigR152a r152a;
  consistency::ExpectConsistent(r152a, {{300, 0.05}, {350, 0.01}}, {250, 320});
  TRefrigR410B r410b;
  consistency::ExpectConsistent(r410b, {{280, 0.03}, {320, 0.006}}, {});
  TRefrigR717 r717;
  consistency::ExpectConsistent(r717, {{300, 0.2}, {380, 0.03}}, {240, 300, 380});
  // At liquid densities the caloric part is checked above Tc (below it the
  // liquid side is not available); compare the energy integral on its own size.
  EXPECT_TRUE(consistency::MaxwellRelation(r717, 420, 0.0017));
  // 420 K is used because, as the next two checks show, the caloric functions give RefrigNA at
  // this liquid volume at 300 K.
  EXPECT_TRUE(consistency::EnergyIdentity(r717, 420, 0.0017));
  EXPECT_TRUE(consistency::ResidualEnergy(r717, 420, 0.0017, 1e-3));
  EXPECT_EQ(r717.Enthalpy(true, 300, 0.0017), RefrigNA);
  EXPECT_EQ(r717.Entropy(true, 300, 0.0017), RefrigNA);
  TRefrigR718 r718;
  consistency::ExpectConsistent(r718, {{400, 1.0}, {500, 0.1}, {600, 0.01}, {373.15, 0.00105}}, {300, 400, 550});
  // 260 K lies below the 273.16 K triple temperature, so the slope is checked on the sublimation
  // branch.
  EXPECT_TRUE(consistency::VaporPressureSlope(r718, 260));  // over ice
}

TEST(OwnCorrelationRefrigerants, LiquidVolumes) {
  TRefrigR152a r152a;
  EXPECT_NEAR(r152a.SatLiquidVolume(253.15), 0.000999, 0.000002);
  // 371.15 K still gives a volume while 371.16 K gives RefrigNA, so the correlation's upper limit
  // lies between the two.
  EXPECT_GT(r152a.SatLiquidVolume(371.15), 0);
  EXPECT_EQ(r152a.SatLiquidVolume(371.16), RefrigNA);

  TRefrigR717 r717;
  const double Tc = r717.GetCriticalTemperature();
  EXPECT_NEAR(r717.SatLiquidVolume(Tc - 0.35), 0.0036555, 2e-7);
  // Tc − 0.35 K is where two forms meet; a point 1e-9 K lower must agree within 2e-7, which checks
  // that the join is continuous.
  EXPECT_NEAR(r717.SatLiquidVolume(Tc - 0.35 - 1e-9), 0.0036555, 2e-7);  // series side
  // From 0.02 K below Tc upward, including above Tc, the saturated liquid volume is the critical
  // volume itself.
  EXPECT_DOUBLE_EQ(r717.SatLiquidVolume(Tc - 0.02), r717.GetCriticalVolume());
  EXPECT_DOUBLE_EQ(r717.SatLiquidVolume(Tc + 5), r717.GetCriticalVolume());
  EXPECT_NEAR(1 / r717.SatLiquidVolume(273.15), 638.6, 3);  // ammonia liquid at 0 C

  TRefrigR134a r134a;
  TRefrigR410B r410b;
  EXPECT_DOUBLE_EQ(r134a.SatLiquidVolume(r134a.GetCriticalTemperature()), r134a.GetCriticalVolume());
  EXPECT_DOUBLE_EQ(r410b.SatLiquidVolume(400), r410b.GetCriticalVolume());
  EXPECT_NEAR(1 / r134a.SatLiquidVolume(273.15), 1294.8, 3);
}

TEST(OwnCorrelationRefrigerants, VapourTransport) {
  TRefrigR134a r134a;
  const double T = 280;
  const double Ps = r134a.DewPressure(T);
  // At the dew pressure the viscosity follows the cubic in T; at 1e5 Pa it follows the linear
  // form. At 280 K the linear form gives (0.01052268 + 0.000720275) / 1000 ≈ 1.1243e-5. The 1e-15
  // tolerance demands the formula exactly.
  EXPECT_NEAR(r134a.VaporViscosity(T, Ps), (1.3599e-08 * T * T * T - 1.1836e-05 * T * T + 0.003456914 * T - 0.32671694) / 1000, 1e-15);
  EXPECT_NEAR(r134a.VaporViscosity(T, 100000), (3.7581e-05 * T + 0.000720275) / 1000, 1e-15);
  // Linear in T: 8.3646e-5 · 380 − 0.011484 ≈ 0.020301 W/(m K) at 3e6 Pa.
  EXPECT_DOUBLE_EQ(r134a.VaporConductivity(380, 3e6), 8.3646e-05 * 380 - 0.011484);

  TRefrigR717 r717;
  // At 410 K the ammonia vapour viscosity does not change between 1e5 and 5e6 Pa.
  EXPECT_DOUBLE_EQ(r717.VaporViscosity(410, 1e5), r717.VaporViscosity(410, 5e6));
  // The dilute conductivity changes form at 600 K with about 0.0658 and 0.0656 W/(m K).
  EXPECT_NEAR(r717.VaporConductivity(599.999, 1e5), 0.0658, 0.0002);
  EXPECT_NEAR(r717.VaporConductivity(600, 1e5), 0.0656, 0.0002);
  // The saturated-vapour conductivity joins continuously at theta = 240 (T = 387.59 K).
  const double Tjoin = (240 + 457.67) / 1.8;
  // Both sides are taken at their own dew pressure, so they lie on the saturated-vapour curve,
  // 2e-7 K apart.
  const double below = r717.VaporConductivity(Tjoin - 1e-7, r717.DewPressure(Tjoin - 1e-7));
  const double above = r717.VaporConductivity(Tjoin + 1e-7, r717.DewPressure(Tjoin + 1e-7));
  EXPECT_NEAR(below, above, 1e-7);
  EXPECT_NEAR(below, 0.0767, 0.0001);

  TRefrigR152a r152a;
  // Properties a class does not provide come back as RefrigNA rather than zero.
  EXPECT_EQ(r152a.VaporViscosity(300, 1e5), RefrigNA);
  TRefrigR410B r410b;
  EXPECT_EQ(r410b.DewPressureSlope(300), RefrigNA);
  EXPECT_EQ(r410b.SatLiquidConductivity(300), RefrigNA);
}

TEST(OwnCorrelationRefrigerants, R410BLatentHeatUsesTheBubblePoint) {
  TRefrigR410B r410b;
  const double T = 273.15;
  const double Pd = r410b.DewPressure(T);
  // The liquid end is taken at the bubble temperature of the dew pressure, not at T. LatentHeat(T)
  // must equal this difference exactly.
  const double expected = r410b.EnthalpyPT(true, T, Pd, -1) - r410b.SatLiquidEnthalpy(r410b.BubbleTemperature(Pd, -1), -1);
  EXPECT_DOUBLE_EQ(r410b.LatentHeat(T), expected);
  // Bounds only: the value must lie between 150 and 260 kJ/kg.
  EXPECT_GT(expected, 150000);
  EXPECT_LT(expected, 260000);
}

TEST(Water, TriplePointAndNormalBoilingPoint) {
  TRefrigR718 water;
  EXPECT_NEAR(water.DewPressure(273.16), 611.66, 3);
  // The normal boiling point is checked to 0.3 % of 101325 Pa, and its inverse to 0.1 K.
  EXPECT_NEAR(water.DewPressure(373.15), 101325, 0.003 * 101325);
  EXPECT_NEAR(water.DewTemperature(101325, -1), 373.15, 0.1);
  EXPECT_NEAR(1 / water.SatLiquidVolume(373.15), 958.4, 1.5);
  EXPECT_NEAR(1 / water.SatVaporVolume(373.15, -1), 0.5977, 0.006);
  EXPECT_NEAR(water.LatentHeat(373.15), 2256.5e3, 0.01 * 2256.5e3);
  EXPECT_NEAR(water.SatLiquidViscosity(293.15), 1.002e-3, 0.03e-3);
  EXPECT_NEAR(water.SatLiquidConductivity(300), 0.61, 0.01);
}

TEST(Water, BranchesAndLimits) {
  TRefrigR718 water;
  // The ice branch ends one hundredth of a kelvin above the triple temperature.
  EXPECT_NEAR(water.DewPressure(273.16 - 1e-9), water.DewPressure(273.16), 0.5);
  // Within 0.005 K of Tc the saturated liquid volume is the critical volume.
  EXPECT_DOUBLE_EQ(water.SatLiquidVolume(water.GetCriticalTemperature() - 0.005), water.GetCriticalVolume());
  // Each range limit returns RefrigNA: liquid viscosity at 272.9 K, liquid conductivity at 650 K,
  // vapour viscosity above 1000 K, and vapour conductivity at 172 K. Conductivity at 1500 K is
  // still given.
  EXPECT_EQ(water.SatLiquidViscosity(272.9), RefrigNA);
  EXPECT_EQ(water.SatLiquidConductivity(650), RefrigNA);
  EXPECT_EQ(water.VaporViscosity(1000.1, 1e5), RefrigNA);
  EXPECT_GT(water.VaporConductivity(1500, 1e5), 0);
  EXPECT_EQ(water.VaporConductivity(172, 100), RefrigNA);
  // Between 280 K and 373 K the viscosity is the low-pressure value, the
  // conductivity the saturated-vapour value, whatever the pressure.
  EXPECT_DOUBLE_EQ(water.VaporViscosity(330, 2000), SteamViscosityLowPressure(330));
  EXPECT_DOUBLE_EQ(water.VaporConductivity(330, 2000), SteamConductivitySaturated(330));
  // Above 373 K: logarithmic join for viscosity, linear for conductivity.
  const double T = 420;
  const double Ps = water.DewPressure(T);
  // The viscosity blends logarithmically in pressure between 1e5 Pa and Ps. At the geometric mean
  // sqrt(1e5 · Ps) it therefore equals the plain mean of the two end values. Conductivity blends
  // linearly, so its midpoint is the arithmetic mean pressure.
  const double Pm = std::sqrt(1e5 * Ps);
  EXPECT_NEAR(water.VaporViscosity(T, Pm), (SteamViscosityLowPressure(T) + SteamViscositySaturated(T)) / 2, 1e-12);
  EXPECT_NEAR(water.VaporConductivity(T, (1e5 + Ps) / 2),
              (SteamConductivityLowPressure(T) + SteamConductivitySaturated(T)) / 2, 1e-12);
  // Below 273 K the low-pressure rational form; from 273 K the saturated-vapour
  // value, whatever the pressure.
  EXPECT_NEAR(water.VaporConductivity(272.999, 100), 0.01706, 0.0002);
  EXPECT_DOUBLE_EQ(water.VaporConductivity(273.0, 100), SteamConductivitySaturated(273.0));
}

}  // namespace
}  // namespace quelvor
