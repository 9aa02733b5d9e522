#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

#include "refrigerant/data/CRefrigR407B.h"
#include "refrigerant/data/CRefrigR407C.h"
#include "refrigerant/data/CRefrigR409A.h"
#include "refrigerant/data/CubicBlendData.h"
#include "tests/refrigerant/ConsistencyHarness.h"

namespace quelvor {
namespace {

double Sum(const TComposition& x) { return std::accumulate(x.Items.begin(), x.Items.end(), 0.0); }

// One Peng-Robinson component (R134a) on its own, or a three-component blend
// of given fractions and interaction coefficients; exposes the working state.
class TestPengRobinson : public TPengRobinson {
 public:
  explicit TestPengRobinson(const TComposition& z, int n = 1, double k = 0) {
    ComponentCount = n;
    TripleTemperature = 170;
    MaxTemperature = 600;
    SetComposition(z);
    const TPengRobinsonComponent components[] = {cubic::PrR134a, cubic::PrR32, cubic::PrR125};
    for (int i = 1; i <= n; ++i) SetComponent(i, components[i - 1]);
    if (n == 3) SetInteractions(k, -k, 2 * k);
    CalcMixtureConstants();
  }
  static TComposition Pure() {
    TComposition z{};
    z[1] = 1;
    return z;
  }
  double WorkingA() const { return MixA; }
  double ComponentAttraction(int i, double T) { return Alpha(i, T) * ComponentAc[i]; }
  double IdealCp(double T) const {
    double cp = 0;
    for (int j = 6; j >= 1; --j) cp = cp * T + ComponentCp[1][j];
    return cp * 1000;  // J/(kmol K)
  }
};

// Two copies of one component: a mixture by its fractions, yet its bubble
// and dew lines coincide.
class TwinPengRobinson : public TPengRobinson {
 public:
  TwinPengRobinson() {
    ComponentCount = 2;
    TripleTemperature = 170;
    MaxTemperature = 600;
    TComposition z{};
    z[1] = 0.5;
    z[2] = 0.5;
    SetComposition(z);
    SetComponent(1, cubic::PrR134a);
    SetComponent(2, cubic::PrR134a);
    CalcMixtureConstants();
  }
};

class TestRedlichKwongSoave : public TRedlichKwongSoave {
 public:
  explicit TestRedlichKwongSoave(double fractionSum) {
    ComponentCount = 1;
    TComposition z{};
    z[1] = fractionSum;
    SetComposition(z);
    SetComponent(1, cubic::RksR22);
    BlendCp[6] = 40;
    BlendCp[7] = 0.05;
    CalcMixtureConstants();
    H0 = 26000;
    S0 = 130;
  }
};

TEST(CubicFamilies, AlphaSlopesAreTheDerivativesOfAlpha) {
  TestPengRobinson pr(TestPengRobinson::Pure());
  TRefrigR409A rks;
  // Below and above Tr = 0.7, where the Stryjek-Vera kappa switches form.
  for (double T : {200.0, 250.0, 300.0, 370.0}) {
    const double h = 1e-4;
    EXPECT_NEAR(pr.AlphaSlope(1, T), (pr.Alpha(1, T + h) - pr.Alpha(1, T - h)) / (2 * h), 1e-8) << T;
    for (int i = 1; i <= 3; ++i)
      EXPECT_NEAR(rks.AlphaSlope(i, T), (rks.Alpha(i, T + h) - rks.Alpha(i, T - h)) / (2 * h), 1e-8) << T;
  }
  // Both kappa branches meet at Tr = 0.7.
  const double T07 = 0.7 * cubic::PrR134a.Tc;
  EXPECT_NEAR(pr.Alpha(1, T07 - 1e-9), pr.Alpha(1, T07 + 1e-9), 1e-9);
}

TEST(CubicFamilies, MixingRuleOfTheAttraction) {
  const TComposition z = cubic::MoleFractions(0.3, 0.5, 0.2);
  TestPengRobinson noInteraction(z, 3, 0.0);
  TestPengRobinson withInteraction(z, 3, 0.05);
  const double T = 280;
  double rootSum = 0;
  for (int i = 1; i <= 3; ++i) rootSum += z[i] * std::sqrt(noInteraction.ComponentAttraction(i, T));
  EXPECT_NEAR(noInteraction.MixtureA(z, 3, T), rootSum * rootSum, 1e-9 * rootSum * rootSum);

  withInteraction.CalcParameters(z, 3, T);
  EXPECT_DOUBLE_EQ(withInteraction.MixtureA(z, 3, T), withInteraction.WorkingA());
  EXPECT_LT(withInteraction.MixtureA(z, 3, T), noInteraction.MixtureA(z, 3, T) * 1.0001);
  const double h = 1e-3;
  const double numeric = (withInteraction.MixtureA(z, 3, T + h) - withInteraction.MixtureA(z, 3, T - h)) / (2 * h);
  EXPECT_NEAR(withInteraction.MixtureASlope(z, 3, T), numeric, 1e-7 * std::fabs(numeric));
}

TEST(CubicFamilies, RedlichKwongSoaveScalesItsIdealGasPartsByTheFractionSum) {
  TestRedlichKwongSoave whole(1.0);
  TestRedlichKwongSoave scaled(0.8);
  TComposition one{}, part{};
  one[1] = 1.0;
  part[1] = 0.8;
  EXPECT_NEAR(scaled.IdealGasEnthalpy(part, 1, 320), 0.8 * whole.IdealGasEnthalpy(one, 1, 320), 1e-6);
  EXPECT_NEAR(scaled.IdealGasEntropy(part, 1, 320), 0.8 * whole.IdealGasEntropy(one, 1, 320), 1e-9);
}

// Integrating cp into the ideal-gas energy (instead of cp - R) would make
// enthalpy and entropy disagree by R: the heat-capacity identity and the
// dilute-gas cp both catch it.
TEST(CubicFamilies, IdealGasPartsAgreeWithTheHeatCapacity) {
  TRefrigR409A rks;
  TestPengRobinson pr(TestPengRobinson::Pure());
  for (TRefrigerant* r : std::initializer_list<TRefrigerant*>{&rks, &pr}) {
    for (const consistency::TVState& state : {consistency::TVState{300, 0.2}, consistency::TVState{250, 0.0008}}) {
      EXPECT_TRUE(consistency::HeatCapacityIdentity(*r, state.T, state.v)) << r->GetRNumber();
      EXPECT_TRUE(consistency::MaxwellRelation(*r, state.T, state.v)) << r->GetRNumber();
      EXPECT_TRUE(consistency::EnergyIdentity(*r, state.T, state.v)) << r->GetRNumber();
      EXPECT_TRUE(consistency::ResidualEnergy(*r, state.T, state.v, 1e-3)) << r->GetRNumber();
    }
  }
  // A nearly ideal gas has the polynomial's cp.
  const double T = 400;
  EXPECT_NEAR(pr.Cp(T, 100, -1), pr.IdealCp(T + 0.025) / pr.GetMolarMass(), 0.01);
}

// A one-component fluid: its saturation from the equality of fugacities is the
// state where both roots have the same Gibbs energy; it is no mixture.
TEST(CubicMixture, PureFluidSaturation) {
  TestPengRobinson pure(TestPengRobinson::Pure());
  for (double T : {230.0, 280.0, 340.0}) {
    const double P = pure.DewPressure(T);
    ASSERT_FALSE(IsNA(P)) << T;
    EXPECT_NEAR(pure.BubblePressure(T), P, 200) << T;
    const double vl = pure.LiquidVolume(T, P, -1);
    const double vv = pure.Volume(true, T, P, -1);
    ASSERT_LT(vl * 2, vv);
    const double gl = pure.Enthalpy(true, T, vl) - T * pure.Entropy(true, T, vl);
    const double gv = pure.Enthalpy(true, T, vv) - T * pure.Entropy(true, T, vv);
    EXPECT_NEAR(gl, gv, 1e-4 * pure.LatentHeat(T)) << T;
  }
  const double T = 280;
  const double Pd = pure.DewPressure(T);
  const double Pb = pure.BubblePressure(T);
  const double lo = std::min(Pd, Pb), hi = std::max(Pd, Pb);
  if (hi - lo > 1) {
    EXPECT_DOUBLE_EQ(pure.QualityFromTP(T, (lo + hi) / 2), 0.5);
  }
  EXPECT_EQ(pure.QualityFromTP(T, hi + 1000), RefrigNA);
  EXPECT_EQ(pure.QualityFromTP(T, lo - 1000), RefrigNA);

  // In the two-phase range the flash reports the bubble temperature.
  const double P = 5e5;
  const double Tb = pure.BubbleTemperature(P, -1);
  const double hMid = (pure.SatLiquidEnthalpyP(P, -1, -1) + pure.SatVaporEnthalpyP(P, -1, -1)) / 2;
  const TQualityAtT flash = pure.QualityFromPH(P, hMid, -1);
  EXPECT_DOUBLE_EQ(flash.T, Tb);
  EXPECT_NEAR(flash.x, 0.5, 0.01);
}

TEST(CubicMixture, BubbleAndDewPointsOfAZeotrope) {
  TRefrigR407B blend;
  const TComposition z = blend.GetComposition();
  const double P = 5e5;
  const double Tb = blend.BubbleTemperature(P, -1);
  const TComposition vapor = blend.GetVaporComposition();
  const double Td = blend.DewTemperature(P, -1);
  const TComposition liquid = blend.GetLiquidComposition();
  ASSERT_FALSE(IsNA(Tb));
  ASSERT_FALSE(IsNA(Td));
  EXPECT_GT(Td, Tb + 1);
  EXPECT_NEAR(Sum(vapor), 1, 1e-12);
  EXPECT_NEAR(Sum(liquid), 1, 1e-12);
  // The volatile R32 enriches the incipient vapour and leaves the incipient liquid.
  EXPECT_GT(vapor[1], z[1] + 0.01);
  EXPECT_LT(liquid[1], z[1] - 0.01);
  // Pressures and temperatures describe the same lines.
  EXPECT_NEAR(blend.BubblePressure(Tb), P, 0.01 * P);
  EXPECT_NEAR(blend.DewPressure(Td), P, 0.01 * P);
  // No saturation above the critical region: the Newton fails within its passes.
  EXPECT_EQ(blend.DewTemperature(2e7, -1), RefrigNA);
  EXPECT_EQ(blend.BubblePressure(RefrigNA), RefrigNA);
}

TEST(CubicMixture, AnAzeotropeHasNoPhaseSplit) {
  TwinPengRobinson twin;
  const TComposition z = twin.GetComposition();
  const double T = 280;
  const double Pb = twin.BubblePressure(T);
  const double Pd = twin.DewPressure(T);
  ASSERT_FALSE(IsNA(Pb));
  ASSERT_NEAR(Pb, Pd, 100);
  // No quality between lines less than 100 Pa apart.
  EXPECT_EQ(twin.QualityFromTP(T, (Pb + Pd) / 2), RefrigNA);
  EXPECT_EQ(twin.GetVaporComposition(), z);
  // At a pressure the collapsed two-phase range is one temperature; the
  // quality is the lever's.
  const double P = Pb;
  const double hl = twin.SatLiquidEnthalpyP(P, -1, -1);
  const double hv = twin.SatVaporEnthalpyP(P, -1, -1);
  const TQualityAtT flash = twin.QualityFromPH(P, 0.7 * hl + 0.3 * hv, -1);
  EXPECT_NEAR(flash.T, T, 0.05);
  EXPECT_NEAR(flash.x, 0.3, 0.01);
  EXPECT_EQ(twin.GetLiquidComposition(), z);
}

TEST(CubicMixture, FlashesAtPressure) {
  TRefrigR407B blend;
  const TComposition z = blend.GetComposition();
  const double P = 5e5;
  const double Tb = blend.BubbleTemperature(P, -1);
  const double Td = blend.DewTemperature(P, -1);

  for (double x : {0.25, 0.5, 0.9}) {
    const double h = blend.TwoPhaseEnthalpy(P, x, -1);
    const TQualityAtT byH = blend.QualityFromPH(P, h, -1);
    EXPECT_NEAR(byH.x, x, 0.001) << x;
    EXPECT_GT(byH.T, Tb);
    EXPECT_LT(byH.T, Td);
    // The phases balance to the blend.
    const TComposition& xl = blend.GetLiquidComposition();
    const TComposition& yv = blend.GetVaporComposition();
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR((1 - byH.x) * xl[i] + byH.x * yv[i], z[i], 2e-3) << i;

    const double s = blend.TwoPhaseEntropy(P, x, -1);
    const TQualityAtT byS = blend.QualityFromPS(P, s, -1);
    EXPECT_NEAR(byS.x, x, 0.001) << x;
    EXPECT_NEAR(byS.T, byH.T, 0.05) << x;
  }
  // Quality 0 needs no bisection: the saturated liquid.
  EXPECT_DOUBLE_EQ(blend.TwoPhaseEnthalpy(P, 0, -1), blend.SatLiquidEnthalpyP(P, -1, -1));

  // Subcooled liquid: quality below 0, both phases z, a temperature below Tb.
  const double hl = blend.SatLiquidEnthalpy(Tb, -1);
  const TQualityAtT liquid = blend.QualityFromPH(P, hl - 20000, -1);
  EXPECT_LT(liquid.x, 0);
  EXPECT_LT(liquid.T, Tb - 5);
  EXPECT_EQ(blend.GetLiquidComposition(), z);
  EXPECT_EQ(blend.GetVaporComposition(), z);
  EXPECT_NEAR(blend.Enthalpy(true, liquid.T, blend.LiquidVolume(liquid.T, P, -1)), hl - 20000, 50);

  // Superheated vapour: above 1, the temperature where the vapour has h.
  const double hv = blend.SatVaporEnthalpyP(P, -1, -1);
  const TQualityAtT vapor = blend.QualityFromPH(P, hv + 20000, -1);
  EXPECT_GT(vapor.x, 1);
  EXPECT_NEAR(blend.EnthalpyPT(true, vapor.T, P, -1), hv + 20000, 50);
}

TEST(CubicMixture, AFlashAtTheBubblePointEnthalpyIsTheBubblePoint) {
  TRefrigR407B blend;
  const double P = 5e5;
  const double Tb = blend.BubbleTemperature(P, -1);
  // The flash's own saturated-liquid enthalpy: the liquid root at (Tb, P).
  const double hl = blend.Enthalpy(true, Tb, blend.LiquidVolume(Tb, P, -1));
  const TQualityAtT flash = blend.QualityFromPH(P, hl, -1);
  EXPECT_DOUBLE_EQ(flash.T, Tb);
  EXPECT_EQ(flash.x, 0);
  EXPECT_EQ(blend.GetLiquidComposition(), blend.GetComposition());
  EXPECT_EQ(blend.GetVaporComposition(), blend.GetComposition());
}

TEST(CubicMixture, FlashesAtTemperature) {
  TRefrigR407B blend;
  const TComposition z = blend.GetComposition();
  const double T = 270;
  const double Pd = blend.DewPressure(T);
  const double Pb = blend.BubblePressure(T);
  ASSERT_GT(Pb - Pd, 1000);

  // (T, h) and (P, h) flashes name the same two-phase state.
  const double h = blend.TwoPhaseEnthalpy((Pb + Pd) / 2, 0.4, -1);
  const TQualityAtP byT = blend.QualityFromTH(T, h);
  ASSERT_FALSE(IsNA(byT.P));
  EXPECT_GT(byT.P, Pd);
  EXPECT_LT(byT.P, Pb);
  const TQualityAtT byP = blend.QualityFromPH(byT.P, h, -1);
  EXPECT_NEAR(byP.T, T, 0.05);
  EXPECT_NEAR(byP.x, byT.x, 0.005);

  const double P = (Pb + Pd) / 2;
  const double beta = blend.QualityFromTP(T, P);
  ASSERT_GT(beta, 0);
  ASSERT_LT(beta, 1);
  const TComposition& x = blend.GetLiquidComposition();
  const TComposition& y = blend.GetVaporComposition();
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR((1 - beta) * x[i] + beta * y[i], z[i], 1e-3) << i;
  // Outside the two-phase range there is no phase split.
  EXPECT_EQ(blend.QualityFromTP(T, Pb + 1000), RefrigNA);
  EXPECT_EQ(blend.QualityFromTP(T, Pd - 1000), RefrigNA);
  EXPECT_EQ(blend.GetLiquidComposition(), z);
}

TEST(CubicMixture, TwoPhaseVolumeRestoresTheComposition) {
  TRefrigR407B blend;
  const TComposition z = blend.GetComposition();
  const double P = 5e5;
  const double v = blend.TwoPhaseVolume(P, 0.5, -1);
  EXPECT_EQ(blend.GetComposition(), z);
  EXPECT_GT(v, blend.SatLiquidVolumeP(P, -1));
  EXPECT_LT(v, blend.SatVaporVolumeP(P, -1, -1));
  // Half the vapour's volume, give or take the liquid and the molar quality.
  EXPECT_NEAR(v / blend.SatVaporVolumeP(P, -1, -1), 0.5, 0.05);
  // A failing flash leaves it unchanged as well.
  EXPECT_EQ(blend.TwoPhaseVolume(3e7, 0.5, -1), RefrigNA);
  EXPECT_EQ(blend.GetComposition(), z);
}

TEST(CubicMixture, SinglePhaseOperations) {
  TRefrigR407C blend;
  const double T = 300, P = 2e5;
  // The vapour takes the largest root, the liquid the smallest (near
  // saturation the cubic has both); a liquid request never gets the vapour root.
  const double P3 = 0.9 * blend.DewPressure(T);
  EXPECT_EQ(blend.Volume(false, T, P3, -1), blend.LiquidVolume(T, P3, -1));
  EXPECT_LT(blend.LiquidVolume(T, P3, -1) * 10, blend.Volume(true, T, P3, -1));
  // Speed of sound is a function of (T, P) only.
  EXPECT_EQ(blend.SpeedOfSound(T, 0.1, P), blend.SpeedOfSound(T, 0.5, P));
  EXPECT_NEAR(blend.SpeedOfSound(T, 0.1, P), 175, 15);
  EXPECT_GT(blend.Cp(T, P, -1), blend.Cv(T, blend.Volume(true, T, P, -1)));
  EXPECT_GT(blend.SatLiquidCp(260, -1), 1000);
  EXPECT_EQ(blend.DewPressureSlope(T), RefrigNA);

  // States from (P, h) and (P, s) give back the state they came from.
  const double v = blend.Volume(true, T, P, -1);
  const TStateTV fromH = blend.StateFromPH(blend.Enthalpy(true, T, v), P, true, -1, -1);
  EXPECT_NEAR(fromH.T, T, 0.05);
  EXPECT_NEAR(fromH.v, v, 1e-3 * v);
  const TStateTV fromS = blend.StateFromPS(blend.Entropy(true, T, v), P, true, -1, -1);
  EXPECT_NEAR(fromS.T, T, 0.05);
  EXPECT_NEAR(fromS.v, v, 1e-3 * v);

  // Mass fractions: the formula's 23/25/52, nothing beyond the components.
  const TComposition w = blend.GetMassFractions();
  EXPECT_NEAR(w[1], 0.23, 2e-3);
  EXPECT_NEAR(w[2], 0.25, 2e-3);
  EXPECT_NEAR(w[3], 0.52, 2e-3);
  EXPECT_NEAR(Sum(w), 1, 1e-3);
  EXPECT_EQ(w[4], 0);
}

TEST(CubicMixture, ReferenceStateOffsetsReachTheOverrides) {
  TRefrigR407B blend;
  blend.SetReferenceState({TReferenceStateKind::rsASHRAE});
  EXPECT_NEAR(blend.SatLiquidEnthalpy(233.15, -1), 0, 1);
  EXPECT_NEAR(blend.SatLiquidEntropy(233.15, -1), 0, 0.01);
  // QualityFromPH takes the offset off again.
  const double P = 3e5;
  const double h = blend.TwoPhaseEnthalpy(P, 0.5, -1);
  EXPECT_NEAR(blend.QualityFromPH(P, h, -1).x, 0.5, 0.001);
}

}  // namespace
}  // namespace quelvor
