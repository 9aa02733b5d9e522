#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "refrigerant/data/CRefrigR744.h"
#include "tests/refrigerant/ConsistencyHarness.h"

namespace quelvor {
namespace {

double NumericCv0(TReynoldsEquationPTV3& r, double T) {
  const double dT = 1e-3;
  return (r.IdealGasIntegral(1, T + dT) - r.IdealGasIntegral(1, T - dT)) / (2 * dT);
}

TEST(CarbonDioxide, PublishedValuesAtZeroCelsius) {
  TRefrigR744 co2;
  const double T = 273.15;
  EXPECT_NEAR(co2.DewPressure(T), 3485670, 1.0);
  EXPECT_NEAR(1 / co2.SatLiquidVolume(T), 928.81, 0.01);
  EXPECT_NEAR(co2.SatLiquidViscosity(T), 9.836e-5, 0.001e-5);
  EXPECT_NEAR(co2.SatLiquidConductivity(T), 0.11122, 0.00001);
  EXPECT_NEAR(NumericCv0(co2, 300), 655.90, 0.01);
  // The equation of state's own liquid root agrees with the liquid-density form.
  EXPECT_NEAR(co2.LiquidVolume(T, co2.DewPressure(T), -1) * 928.81, 1.0, 0.002);
  EXPECT_NEAR(co2.LatentHeat(T), 231e3, 1.5e3);
}

TEST(CarbonDioxide, ConstructsWithItsMemberData) {
  TRefrigR744 co2;
  EXPECT_EQ(co2.GetInternalNumber(), 11);
  EXPECT_EQ(co2.GetFullName(), "R744, CO2, Carbon dioxide");
  EXPECT_EQ(co2.GetGroup(), 9);
  EXPECT_DOUBLE_EQ(co2.GetCriticalTemperature(), 304.21);
  EXPECT_DOUBLE_EQ(co2.GetCriticalPressure(), 7383400);
  EXPECT_DOUBLE_EQ(co2.GetT0(), 216.54);
  EXPECT_DOUBLE_EQ(co2.GetH0(), 400115.1058844);
  // Dense fluid: the liquid root is found above Tc too.
  EXPECT_FALSE(IsNA(co2.LiquidVolume(320, 1.2e7, -1)));
}

TEST(CarbonDioxide, EquationOfStateIsThermodynamicallyConsistent) {
  TRefrigR744 co2;
  // Dilute and saturated vapour, compressed liquid, supercritical dense and light.
  consistency::ExpectConsistent(co2, {{300, 0.5}, {273.15, 0.0103}, {250, 0.00095}, {320, 0.0025}, {400, 0.01}},
                                {220, 250, 273.15, 300});
}

TEST(CarbonDioxide, IdealGasIntegralVanishesAtT0AndIsEntropyForAnyOtherKind) {
  TRefrigR744 co2;
  EXPECT_DOUBLE_EQ(co2.IdealGasIntegral(1, co2.GetT0()), 0);
  EXPECT_DOUBLE_EQ(co2.IdealGasIntegral(2, co2.GetT0()), 0);
  EXPECT_DOUBLE_EQ(co2.IdealGasIntegral(0, 350), co2.IdealGasIntegral(2, 350));
  EXPECT_DOUBLE_EQ(co2.IdealGasIntegral(7, 350), co2.IdealGasIntegral(2, 350));
  // ds0/dT = cv0/T.
  const double dT = 1e-3;
  EXPECT_NEAR((co2.IdealGasIntegral(2, 300 + dT) - co2.IdealGasIntegral(2, 300 - dT)) / (2 * dT) * 300,
              NumericCv0(co2, 300), 1e-4);
}

TEST(CarbonDioxide, SaturationFormsHoldAtTheCriticalPoint) {
  TRefrigR744 co2;
  const double Tc = co2.GetCriticalTemperature();
  EXPECT_EQ(co2.DewPressure(Tc), co2.GetCriticalPressure());
  EXPECT_EQ(co2.DewPressureSlope(Tc), 0);
  EXPECT_DOUBLE_EQ(co2.SatLiquidVolume(Tc), 1 / 464.00009);
  EXPECT_EQ(co2.DewPressure(Tc * 1.0000005), co2.GetCriticalPressure());
  // Just below the cap the series still runs and lands near Pc.
  EXPECT_NEAR(co2.DewPressure(Tc * 0.999999) / co2.GetCriticalPressure(), 1.0, 1e-4);
}

TEST(CarbonDioxide, VapourTransportJoinsDiluteAndSaturatedValues) {
  TRefrigR744 co2;
  for (double T : {230.0, 273.15, 300.0}) {
    SCOPED_TRACE(T);
    const double Ps = co2.DewPressure(T);
    EXPECT_NEAR(co2.VaporViscosity(T, Ps), 0.001 * (0.00691154 * T - 0.5576 - 2.81036e-5 * T * T + 3.83723e-8 * T * T * T),
                1e-15);
    EXPECT_DOUBLE_EQ(co2.SatVaporViscosity(T), co2.VaporViscosity(T, Ps));
    // Linear in P between the two anchors.
    const double mid = co2.VaporConductivity(T, (Ps + 1e5) / 2);
    EXPECT_NEAR(mid, (co2.VaporConductivity(T, 1e5) + co2.VaporConductivity(T, Ps)) / 2, 1e-12);
  }
  // At and above Tc the dilute value holds for any pressure.
  EXPECT_DOUBLE_EQ(co2.VaporViscosity(320, 1e5), co2.VaporViscosity(320, 1e7));
  EXPECT_DOUBLE_EQ(co2.VaporConductivity(600, 1e5), co2.VaporConductivity(600, 1e7));
  // Plausible magnitudes of the dilute gas at room temperature.
  EXPECT_NEAR(co2.VaporViscosity(300, 1e5), 1.50e-5, 0.05e-5);
  EXPECT_NEAR(co2.VaporConductivity(300, 1e5), 0.0167, 0.001);
}

TEST(CarbonDioxide, ReferenceStatesApplyToTheEquationOfState) {
  TRefrigR744 co2;
  co2.SetReferenceState({TReferenceStateKind::rsASHRAE, 0, 0, 0, 0});
  EXPECT_NEAR(co2.SatLiquidEnthalpy(233.15, -1), 0, 50);
  EXPECT_NEAR(co2.SatLiquidEntropy(233.15, -1), 0, 0.2);
}

}  // namespace
}  // namespace quelvor
