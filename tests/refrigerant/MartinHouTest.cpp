#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "refrigerant/CMartinHou.h"
#include "tests/refrigerant/ConsistencyHarness.h"
#include "refrigerant/CMartinHouUK.h"
#include "refrigerant/data/CRefrigR11.h"
#include "refrigerant/data/CRefrigR113.h"
#include "refrigerant/data/CRefrigR114.h"
#include "refrigerant/data/CRefrigR12.h"
#include "refrigerant/data/CRefrigR123.h"
#include "refrigerant/data/CRefrigR13.h"
#include "refrigerant/data/CRefrigR14.h"
#include "refrigerant/data/CRefrigR21.h"
#include "refrigerant/data/CRefrigR22.h"
#include "refrigerant/data/CRefrigR23.h"
#include "refrigerant/data/CRefrigR406A.h"
#include "refrigerant/data/CRefrigR410A.h"
#include "refrigerant/data/CRefrigR500.h"
#include "refrigerant/data/CRefrigR502.h"
#include "refrigerant/data/CRefrigR507.h"
#include "refrigerant/data/CRefrigR508A.h"
#include "refrigerant/data/CRefrigR508B.h"
#include "refrigerant/data/CRefrigRC318.h"

namespace quelvor {
namespace {

using Factory = std::function<std::unique_ptr<TRefrigerant>()>;

template <typename T>
Factory Make() {
  return [] { return std::make_unique<T>(); };
}

struct ClassCase {
  Factory make;
  int number;
  const char* rnumber;
};

TEST(MartinHouRefrigerants, EveryClassConstructsWithItsMemberData) {
  const std::vector<ClassCase> cases = {
      {Make<TRefrigR12>(), 1, "R12"},      {Make<TRefrigR22>(), 2, "R22"},      {Make<TRefrigR502>(), 3, "R502"},
      {Make<TRefrigR11>(), 6, "R11"},      {Make<TRefrigR410A>(), 21, "R410A"}, {Make<TRefrigR23>(), 24, "R23"},
      {Make<TRefrigR508A>(), 27, "R508A"}, {Make<TRefrigR406A>(), 28, "R406A"}, {Make<TRefrigR13>(), 29, "R13"},
      {Make<TRefrigR14>(), 30, "R14"},     {Make<TRefrigR21>(), 31, "R21"},     {Make<TRefrigR113>(), 32, "R113"},
      {Make<TRefrigR114>(), 33, "R114"},   {Make<TRefrigR500>(), 34, "R500"},   {Make<TRefrigRC318>(), 35, "RC318"},
      {Make<TRefrigR507>(), 36, "R507"},   {Make<TRefrigR123>(), 37, "R123"},   {Make<TRefrigR508B>(), 46, "R508B"},
  };
  for (const auto& c : cases) {
    const auto r = c.make();
    EXPECT_EQ(r->GetInternalNumber(), c.number);
    EXPECT_EQ(r->GetRNumber(), c.rnumber);
    EXPECT_EQ(r->GetComponentCount(), 1);
    EXPECT_EQ(r->GetMassFractions()[1], 1.0);
    EXPECT_DOUBLE_EQ(r->GetMaxTemperature(), 1273.15);
    EXPECT_DOUBLE_EQ(r->GetT0(), 273.15);
  }
}

// Saturation pressure, liquid density and vapour density of the published sets
// against reference data (vapour density from the equation of state at the
// reference saturation pressure).
struct SaturationCase {
  Factory make;
  double T, PsatKPa, rhoL, PrefKPa, rhoV;
};

TEST(MartinHouRefrigerants, PublishedSetsMatchReferenceSaturationData) {
  const std::vector<SaturationCase> cases = {
      {Make<TRefrigR11>(), 300.00, 113.12, 1471.8, 113.12, 6.481},
      {Make<TRefrigR12>(), 273.15, 308.18, 1395.9, 308.18, 17.873},
      {Make<TRefrigR13>(), 260.00, 1392.56, 1207.3, 1392.56, 89.839},
      {Make<TRefrigR14>(), 180.00, 702.96, 1396.7, 702.96, 48.511},
      {Make<TRefrigR21>(), 260.00, 39.63, 1452.1, 39.63, 1.911},
      {Make<TRefrigR23>(), 230.00, 627.52, 1284.3, 627.52, 26.614},
      {Make<TRefrigR113>(), 320.00, 98.88, 1511.3, 98.88, 7.261},
      {Make<TRefrigR114>(), 300.00, 227.48, 1449.7, 227.48, 16.899},
      {Make<TRefrigRC318>(), 300.00, 331.41, 1490.6, 331.41, 29.666},
      {Make<TRefrigR500>(), 273.15, 362.59, 1236.6, 362.59, 17.608},
      {Make<TRefrigR502>(), 273.15, 573.13, 1322.6, 573.13, 32.421},
  };
  for (const auto& c : cases) {
    const auto r = c.make();
    SCOPED_TRACE(r->GetRNumber());
    EXPECT_NEAR(r->DewPressure(c.T) / 1000, c.PsatKPa, 0.015 * c.PsatKPa);
    EXPECT_NEAR(1 / r->SatLiquidVolume(c.T), c.rhoL, 0.02 * c.rhoL);
    EXPECT_NEAR(1 / r->Volume(true, c.T, c.PrefKPa * 1000, -1), c.rhoV, 0.03 * c.rhoV);
  }
}

TEST(MartinHouRefrigerants, R22SaturationPressureAtZeroCelsius) {
  TRefrigR22 r22;
  EXPECT_NEAR(r22.DewPressure(273.15), 497600, 0.01 * 497600);
  EXPECT_NEAR(r22.DewTemperature(497600, -1), 273.15, 0.3);
}

TEST(MartinHouRefrigerants, LiquidViscositySwitchTemperatures) {
  TRefrigR22 r22;
  TRefrigR12 r12;
  TRefrigR11 r11;
  // R22 and R12 keep the exponential form at the switch value itself.
  EXPECT_DOUBLE_EQ(r22.SatLiquidViscosity(310), std::exp(532.855 / 310 - 3.39554) / 1000);
  EXPECT_DOUBLE_EQ(r12.SatLiquidViscosity(340), std::exp(681.713 / 340 - 3.81728) / 1000);
  EXPECT_DOUBLE_EQ(r22.SatLiquidViscosity(310.5), (-1.65108 + 0.0124147 * 310.5 - 2.09286e-05 * 310.5 * 310.5) / 1000);
  // Elsewhere the switch value belongs to the upper form; R11 switches where
  // its two forms meet (398.86 K), not 27 % apart at 440 K.
  EXPECT_DOUBLE_EQ(r11.SatLiquidViscosity(440), std::exp(14409.0 / 440 - 21.6083 - 2560800.0 / (440.0 * 440.0)) / 1000);
  EXPECT_DOUBLE_EQ(r11.SatLiquidViscosity(398.86), std::exp(14409.0 / 398.86 - 21.6083 - 2560800.0 / (398.86 * 398.86)) / 1000);
  EXPECT_DOUBLE_EQ(r11.SatLiquidViscosity(398.85), std::exp(840.172 / 398.85 - 3.6859) / 1000);
}

TEST(MartinHouRefrigerants, VapourTransportPressureJoins) {
  TRefrigR14 r14;
  EXPECT_DOUBLE_EQ(r14.VaporViscosity(200, 100000), r14.VaporViscosity(200, 1000000));

  TRefrigR11 r11;
  const double T = 320;
  const double Ps = r11.DewPressure(T);
  const double X1 = r11.VaporViscosity(T, 100000);
  const double Xs = r11.VaporViscosity(T, Ps);
  EXPECT_NEAR(r11.VaporViscosity(T, (100000 + Ps) / 2), (X1 + Xs) / 2, 1e-12);  // linear in P

  TRefrigR22 r22;
  const double Ps22 = r22.DewPressure(T);
  const double Pm = std::sqrt(100000 * Ps22);
  const double Y1 = r22.VaporViscosity(T, 100000);
  const double Ys = r22.VaporViscosity(T, Ps22);
  EXPECT_NEAR(r22.VaporViscosity(T, Pm), (Y1 + Ys) / 2, 1e-12);  // linear in ln P

  // From Tc up only the dilute value counts.
  EXPECT_DOUBLE_EQ(r22.VaporViscosity(400, 100000), r22.VaporViscosity(400, 5000000));
}

TEST(MartinHouRefrigerants, R507ConductivityRanges) {
  TRefrigR507 r507;
  const double T = 263.15;
  const double Ps = r507.DewPressure(T);
  EXPECT_EQ(r507.VaporConductivity(T, Ps - 101), RefrigNA);
  EXPECT_NEAR(r507.VaporConductivity(T, Ps), 0.001 * (12.791 - 1.0017 + 0.068586 - 0.011106 + 0.00050437), 1e-12);
  EXPECT_EQ(r507.VaporConductivity(220, r507.DewPressure(220)), RefrigNA);
  EXPECT_EQ(r507.SatLiquidConductivity(224), RefrigNA);
  EXPECT_EQ(r507.SatLiquidConductivity(335), RefrigNA);
  EXPECT_EQ(r507.VaporViscosity(T, Ps), RefrigNA);
}

TEST(MartinHouRefrigerants, OwnSaturationLinesInvert) {
  TRefrigR508A r508a;
  for (const double P : {50000.0, 100000.0, 1000000.0, 2500000.0}) {
    EXPECT_NEAR(r508a.DewPressure(r508a.DewTemperature(P, -1)), P, 1.0) << P;
    EXPECT_NEAR(r508a.BubblePressure(r508a.BubbleTemperature(P, -1)), P, 1.0) << P;
  }
  TRefrigR406A r406a;
  for (const double T : {230.0, 273.15, 330.0}) {
    EXPECT_NEAR(r406a.DewTemperature(r406a.DewPressure(T), -1), T, 1e-9);
    EXPECT_NEAR(r406a.BubbleTemperature(r406a.BubblePressure(T), -1), T, 1e-9);
  }
}

TEST(MartinHouRefrigerants, ClassesWithoutPublishedSetsAnswerNotAvailable) {
  TRefrigR508A r508a;
  TRefrigR406A r406a;
  TRefrigR123 r123;
  TRefrigR508B r508b;
  for (TRefrigerant* r : std::initializer_list<TRefrigerant*>{&r508a, &r406a, &r123, &r508b}) {
    SCOPED_TRACE(r->GetRNumber());
    EXPECT_EQ(r->Pressure(true, 250, 0.05), RefrigNA);
    EXPECT_LT(r->SatVaporEnthalpy(250, -1), -1e30);
    EXPECT_GT(r->SatLiquidVolume(250), 0);  // own correlations still answer
    EXPECT_GT(r->DewPressure(250), 0);
  }
  EXPECT_EQ(r406a.DewPressureSlope(250), RefrigNA);
  EXPECT_EQ(r123.SatLiquidViscosity(250), RefrigNA);
  EXPECT_EQ(r123.VolumeFromTS(true, 300, 1000, -1), RefrigNA);
}

// Exposes the converted family coefficients of the converting constructors.
struct R508AProbe : TRefrigR508A {
  double Gas() const { return GasConstant; }
};
struct R123Probe : TRefrigR123 {
  double FirstCp0() const { return Cp0[1]; }
};

TEST(MartinHouRefrigerants, ConvertingConstructors) {
  R508AProbe r508a;
  EXPECT_DOUBLE_EQ(r508a.Gas(), 3.4204723 * 4060000 * 0.001769912 / 296.15);
  R123Probe r123;
  EXPECT_DOUBLE_EQ(r123.FirstCp0(), 8314.3 / 152.93);
}

TEST(MartinHouRefrigerants, MakerFormEdges) {
  TRefrigR410A r410a;
  EXPECT_EQ(r410a.DewPressureSlope(273.15), RefrigNA);
  EXPECT_DOUBLE_EQ(r410a.SatLiquidVolume(345.28), r410a.GetCriticalVolume());
  EXPECT_LT(r410a.DewPressure(273.15), r410a.BubblePressure(273.15));
  EXPECT_EQ(r410a.SatLiquidViscosity(273.15), RefrigNA);
  // The latent heat is the vapour enthalpy less the liquid enthalpy at the bubble point.
  const double hfg = r410a.LatentHeat(273.15);
  EXPECT_GT(hfg, 180000);
  EXPECT_LT(hfg, 260000);
}

TEST(MartinHouRefrigerants, EnglishUnitFormEdges) {
  TRefrigR22 r22;
  // Near the critical point the liquid-density series is not evaluated: rho = L1.
  const double TcK = (664.5 - 459.69 - 32) / 1.8 + 273.15;
  EXPECT_DOUBLE_EQ(r22.SatLiquidVolume(TcK), 1 / (16.01891 * 32.76));
  // R12's vapour pressure has no E term (F = 0): its slope matches a central difference.
  TRefrigR12 r12;
  const double T = 260;
  EXPECT_NEAR(r12.DewPressureSlope(T), (r12.DewPressure(T + 0.01) - r12.DewPressure(T - 0.01)) / 0.02,
              1e-5 * r12.DewPressureSlope(T));
  EXPECT_NEAR(r22.DewPressureSlope(T), (r22.DewPressure(T + 0.01) - r22.DewPressure(T - 0.01)) / 0.02,
              1e-5 * r22.DewPressureSlope(T));
}

TEST(MartinHouFamilies, EquationsOfStateAreThermodynamicallyConsistent) {
  // The English-unit form mixes 6894.76 Pa/psia with 0.185053 Btu/(psia ft3):
  // P v and the energy terms disagree by 1.4e-4 of P v, inherent in its constants.
  const double englishTolerance = 1e-3;
  TRefrigR502 r502;  // volume-exponential term with C' not 0
  consistency::ExpectConsistent(r502, {{300, 0.02}, {360, 0.005}, {330, 0.0009}}, {250, 320}, englishTolerance);
  TRefrigR11 r11;  // volume-exponential term with C' = 0
  consistency::ExpectConsistent(r11, {{400, 0.02}, {450, 0.004}}, {300, 420}, englishTolerance);
  // R22's Rankine offset of 459.69 makes T_R not proportional to T, which shifts
  // its residual energy by 0.02 R ln(v ratio); the local identities still hold.
  TRefrigR22 r22;
  for (const consistency::TVState state : {consistency::TVState{300, 0.03}, {350, 0.008}, {400, 0.004}}) {
    EXPECT_TRUE(consistency::MaxwellRelation(r22, state.T, state.v, englishTolerance));
    EXPECT_TRUE(consistency::EnergyIdentity(r22, state.T, state.v, englishTolerance));
  }
  EXPECT_TRUE(consistency::VaporPressureSlope(r22, 260));
  TRefrigR507 r507;  // SI units
  consistency::ExpectConsistent(r507, {{280, 0.03}, {330, 0.006}, {400, 0.01}}, {250, 300, 330});
  TRefrigR410A r410a;  // data-sheet form: no slope of its own
  consistency::ExpectConsistent(r410a, {{280, 0.03}, {330, 0.006}}, {});
}

TEST(MartinHouVolumeTerm, GateAndIntegral) {
  EXPECT_FALSE(TMartinHouVolumeTerm(0, 0, 0.05).Active);
  EXPECT_FALSE(TMartinHouVolumeTerm(800, 0, 0.05).Active);  // Alpha v = 40
  const TMartinHouVolumeTerm plain(548.2, 0, 0.01);
  EXPECT_DOUBLE_EQ(plain.m, std::exp(-5.482) / 548.2);
  const double c = 7e-07;
  const TMartinHouVolumeTerm shifted(609, c, 0.01);
  EXPECT_DOUBLE_EQ(shifted.m, (std::exp(-6.09) - c * std::log(1 + std::exp(-6.09) / c)) / 609);
  // m is the volume integral of the pressure factor: -dm/dv = 1 / (X (1 + C' X)).
  const double h = 1e-7;
  const double dm = (TMartinHouVolumeTerm(609, c, 0.01 + h).m - TMartinHouVolumeTerm(609, c, 0.01 - h).m) / (2 * h);
  EXPECT_NEAR(-dm, shifted.PressureFactor(c), 1e-6 * shifted.PressureFactor(c));
}

}  // namespace
}  // namespace quelvor
