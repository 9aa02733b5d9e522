#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "refrigerant/data/CCAS_554_12_1.h"
#include "refrigerant/data/CRefrigR401A.h"
#include "refrigerant/data/CRefrigR401B.h"
#include "refrigerant/data/CRefrigR401C.h"
#include "refrigerant/data/CRefrigR402A.h"
#include "refrigerant/data/CRefrigR402B.h"
#include "refrigerant/data/CRefrigR404A.h"
#include "refrigerant/data/CRefrigR407A.h"
#include "refrigerant/data/CRefrigR407B.h"
#include "refrigerant/data/CRefrigR407C.h"
#include "refrigerant/data/CRefrigR408A.h"
#include "refrigerant/data/CRefrigR409A.h"

namespace quelvor {
namespace {

using Factory = std::function<std::unique_ptr<TMixture>()>;

template <typename T>
Factory Make() {
  return [] { return std::make_unique<T>(); };
}

struct MemberCase {
  Factory make;
  int number;
  const char* rnumber;
  const char* formula;
  int components;
  double maxPressure;
};

TEST(CubicBlends, EveryClassConstructsWithItsMemberData) {
  const std::vector<MemberCase> cases = {
      {Make<TRefrigR401A>(), 12, "R401A", "R22/152a/124 (53/13/34)", 3, 6000000},
      {Make<TRefrigR401B>(), 13, "R401B", "R22/152a/124 (61/11/28)", 3, 3000000},
      {Make<TRefrigR401C>(), 14, "R401C", "R22/152a/124 (33/15/52)", 3, 2500000},
      {Make<TRefrigR402A>(), 15, "R402A", "R125/290/22 (60/2/38)", 3, 5000000},
      {Make<TRefrigR402B>(), 16, "R402B", "R125/290/22 (38/2/60)", 3, 3500000},
      {Make<TRefrigR404A>(), 17, "R404A", "R125/143a/134a (44/52/4)", 3, 4000000},
      {Make<TRefrigR407A>(), 18, "R407A", "R32/125/134a (20/40/40)", 3, 3000000},
      {Make<TRefrigR407B>(), 19, "R407B", "R32/125/134a (10/70/20)", 3, 3000000},
      {Make<TRefrigR407C>(), 20, "R407C", "R32/125/134a (23/25/52)", 3, 5500000},
      {Make<TRefrigR408A>(), 25, "R408A", "R22/143a/125 (47/46/7)", 3, 5400000},
      {Make<TRefrigR409A>(), 26, "R409A", "R22/124/142b (60/25/15)", 3, 3200000},
      {Make<TCAS_554_12_1>(), 47, "CAS_554_12_1", "??", 1, 2200000},
  };
  for (const auto& c : cases) {
    const auto r = c.make();
    SCOPED_TRACE(c.rnumber);
    EXPECT_EQ(r->GetInternalNumber(), c.number);
    EXPECT_EQ(r->GetRNumber(), c.rnumber);
    EXPECT_EQ(r->GetFormula(), c.formula);
    EXPECT_EQ(r->GetComponentCount(), c.components);
    EXPECT_EQ(r->GetMaxPressure(), c.maxPressure);
    EXPECT_EQ(r->GetReference(), "N/A");
    // Both phase compositions start as the blend's.
    EXPECT_EQ(r->GetVaporComposition(), r->GetComposition());
    EXPECT_EQ(r->GetLiquidComposition(), r->GetComposition());
    // Mass fractions cover the components and sum to 1.
    const TComposition w = r->GetMassFractions();
    EXPECT_NEAR(std::accumulate(w.Items.begin(), w.Items.end(), 0.0), 1, 2e-4);
    EXPECT_EQ(w[c.components + 1], 0);
  }
  TCAS_554_12_1 methyl;
  EXPECT_EQ(methyl.GetFullName(), "CAS_554_12_1, ??, Methylester propanoic acid");
  EXPECT_EQ(methyl.GetGroup(), 3);
}

TEST(CubicBlends, CriticalDataFixedOrMean) {
  struct Case {
    Factory make;
    double M, Tc, Pc, vc;
  };
  // Fixed values, and means of the components the class stores.
  const std::vector<Case> cases = {
      {Make<TRefrigR401A>(), 94.44, 381.16, 4603800, 0.00196},
      {Make<TRefrigR404A>(), 97.6, 345.22, 3731500, 0.002063983},
      {Make<TRefrigR407C>(), 86.2, 359.89, 4619100, 0.0019},
      {Make<TRefrigR407A>(), 90.1096, 355.511, 4532155, 0.00205105},
      {Make<TRefrigR407B>(), 102.9397, 348.512, 4130295, 0.00196484},
  };
  for (const auto& c : cases) {
    const auto r = c.make();
    SCOPED_TRACE(r->GetRNumber());
    EXPECT_NEAR(r->GetMolarMass(), c.M, 1e-4);
    EXPECT_NEAR(r->GetCriticalTemperature(), c.Tc, 1e-3);
    EXPECT_NEAR(r->GetCriticalPressure(), c.Pc, 1);
    EXPECT_NEAR(r->GetCriticalVolume(), c.vc, 1e-8);
  }
  // R408A and R409A fix Tc alone.
  EXPECT_EQ(TRefrigR408A().GetCriticalTemperature(), 356.83);
  EXPECT_EQ(TRefrigR409A().GetCriticalTemperature(), 379.95);
  EXPECT_NEAR(TRefrigR409A().GetMolarMass(), 97.4425, 1e-4);
}

TEST(CubicBlends, SaturationAndLiquidDensityAt0C) {
  struct Case {
    Factory make;
    double dew, bubble, density;
  };
  const std::vector<Case> cases = {
      {Make<TRefrigR407C>(), 452017, 560381, 1233.23}, {Make<TRefrigR404A>(), 602806, 612358, 1151.70},
      {Make<TRefrigR402A>(), 633991, 659068, 1263.77}, {Make<TRefrigR401A>(), 296420, 361621, 1277.21},
      {Make<TRefrigR408A>(), 551675, 560411, 1156.03},
  };
  const double T = 273.15;
  for (const auto& c : cases) {
    const auto r = c.make();
    SCOPED_TRACE(r->GetRNumber());
    EXPECT_NEAR(r->DewPressure(T), c.dew, 1);
    EXPECT_NEAR(r->BubblePressure(T), c.bubble, 1);
    EXPECT_NEAR(1 / r->SatLiquidVolume(T), c.density, 0.01);
    // Fitted pressures leave the phase compositions alone.
    EXPECT_EQ(r->GetLiquidComposition(), r->GetComposition());
  }
  EXPECT_NEAR(1 / TRefrigR409A().SatLiquidVolume(T), 1298.57, 0.01);
  EXPECT_NEAR(TCAS_554_12_1().DewPressure(352.8), 101957, 1);

  // The density series have no value at and above their critical temperature.
  EXPECT_EQ(TRefrigR402A().SatLiquidVolume(348.65), RefrigNA);
  EXPECT_EQ(TRefrigR401A().SatLiquidVolume(390), RefrigNA);
}

// A fitted bubble pressure feeds the model's saturated-liquid state.
TEST(CubicBlends, FittedPressuresFeedTheMixtureModel) {
  TRefrigR407C blend;
  const double T = 260;
  const double Pb = blend.BubblePressure(T);
  const double v = blend.LiquidVolume(T, Pb, -1);
  EXPECT_DOUBLE_EQ(blend.SatLiquidEnthalpy(T, -1), blend.Enthalpy(true, T, v));
  // The equilibrium bubble point lies near the fitted one.
  EXPECT_NEAR(blend.BubbleTemperature(Pb, -1), T, 3);
}

// Each blend's reference constants put its saturated liquid at 0 degC at
// 200 kJ/kg and 1 kJ/(kg K) without offsets.
TEST(CubicBlends, PengRobinsonBlendsSitAtTheIirReference) {
  for (const Factory& make : {Make<TRefrigR401A>(), Make<TRefrigR401B>(), Make<TRefrigR401C>(),
                              Make<TRefrigR402A>(), Make<TRefrigR402B>(), Make<TRefrigR404A>(),
                              Make<TRefrigR407C>()}) {
    const auto r = make();
    SCOPED_TRACE(r->GetRNumber());
    EXPECT_NEAR(r->SatLiquidEnthalpy(273.15, -1), 200000, 500);
    EXPECT_NEAR(r->SatLiquidEntropy(273.15, -1), 1000, 2);
  }
}

TEST(CubicBlends, TransportProperties) {
  // R404A: plain functions of T, whatever the pressure.
  TRefrigR404A r404a;
  for (double P : {1e4, 1e5, 1e6}) {
    EXPECT_NEAR(r404a.VaporViscosity(300, P), 1.2697e-5, 1e-9);
    EXPECT_NEAR(r404a.VaporConductivity(300, P), 0.013929, 1e-6);
  }

  // R407C vapour: the dilute value at 1 bar, the saturated one at the dew
  // pressure, the dilute one above Tc.
  TRefrigR407C r407c;
  const double T = 280;
  const double dilute = ((-1.53122e-08 * T + 5.359e-05) * T - 0.0013724) / 1000;
  const double saturated = ((1.77845e-06 * T - 0.00136789) * T + 0.375554 - 33.3749 / T) / 1000;
  EXPECT_NEAR(r407c.VaporViscosity(T, 100000), dilute, 1e-12);
  EXPECT_NEAR(r407c.VaporViscosity(T, r407c.DewPressure(T)), saturated, 1e-12);
  const double Thot = 380;
  const double diluteHot = ((-1.53122e-08 * Thot + 5.359e-05) * Thot - 0.0013724) / 1000;
  EXPECT_NEAR(r407c.VaporViscosity(Thot, 3e6), diluteHot, 1e-12);
  EXPECT_NEAR(r407c.VaporViscosity(Thot, 1e5), diluteHot, 1e-12);

  // Liquid correlations at the middle of the glide: between the values at
  // the bubble and the dew temperature of the bubble pressure.
  TRefrigR407B r407b;
  const double mu = r407b.SatLiquidViscosity(260);
  const double Td = r407b.DewTemperature(r407b.BubblePressure(260), -1);
  const double Tm = (260 + Td) / 2;
  EXPECT_NEAR(mu, std::exp(2.414924 - 92.6496 / Tm - 0.013405 * Tm) / 1000, 1e-12);
  EXPECT_GT(r407b.SatLiquidConductivity(260), 0.05);
  EXPECT_GT(TRefrigR407A().SatLiquidViscosity(260), 1e-4);
  // Without a glide the correlations have no temperature.
  EXPECT_EQ(r407b.SatLiquidViscosity(400), RefrigNA);

  // Blends without correlations report none.
  for (const Factory& make : {Make<TRefrigR401B>(), Make<TRefrigR401C>(), Make<TRefrigR402B>(),
                              Make<TRefrigR408A>(), Make<TRefrigR409A>(), Make<TCAS_554_12_1>()}) {
    const auto r = make();
    SCOPED_TRACE(r->GetRNumber());
    EXPECT_EQ(r->VaporViscosity(300, 1e5), RefrigNA);
    EXPECT_EQ(r->VaporConductivity(300, 1e5), RefrigNA);
    EXPECT_EQ(r->SatLiquidViscosity(260), RefrigNA);
    EXPECT_EQ(r->SatLiquidConductivity(260), RefrigNA);
  }
}

TEST(CubicBlends, MethylPropanoateIsAOneComponentFluid) {
  TCAS_554_12_1 fluid;
  EXPECT_EQ(fluid.GetMassFractions()[1], 1.0);
  const double T = 352.8;
  const double P = fluid.DewPressure(T);
  // The model's own saturation lies near the fitted one.
  EXPECT_NEAR(fluid.BubblePressure(T), P, 0.05 * P);
  EXPECT_GT(fluid.LatentHeat(T), 2e5);
  EXPECT_LT(fluid.LatentHeat(T), 5e5);
}

}  // namespace
}  // namespace quelvor
