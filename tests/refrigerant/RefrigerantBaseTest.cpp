/*
 * Tests the property methods that TRefrigerant derives from a small set of equation overrides. Two
 * analytic fluids serve as test cases: an ideal gas and a virial gas. Both share a
 * Clausius-Clapeyron vapour pressure, and each adds its own pressure, enthalpy and entropy. Closed
 * forms computed on the test classes serve as the expected values for saturation, single-phase,
 * inversion and two-phase results. Further sections cover reference-state offsets, the consistency
 * harness, the RefrigNA answer for failed, NaN, throwing or not-available input, and plain
 * accessors. Tolerances match how closely each derived value follows its closed form.
 */
#include "refrigerant/CRefrigerant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "tests/refrigerant/ConsistencyHarness.h"

namespace quelvor {
namespace {

// Both test fluids share a Clausius-Clapeyron vapour pressure with a constant
// latent heat L0 through (Tc, Pc), held at Pc above Tc, and constant ideal-gas
// heat capacities. Constants are SI; H0 and S0 in kJ as in the SI families.
struct FluidConstants {
  double M = 50;  // kg/kmol
  double Tc = 400;
  double Pc = 4e6;
  double vc = 0.005;
  double Ttriple = 200;
  double Tmax = 600;
  double Pmax = 1e7;
  double L0 = 2.5e5;   // J/kg
  double cp0 = 800;    // J/(kg K)
  double H0 = 10;      // kJ/kg
  double S0 = 0.05;    // kJ/(kg K)
};

// The reference pressure in the entropy forms: for the ideal gas, s(T0, P0) reduces to 1000 * S0 +
// SOffset.
constexpr double P0 = 101325;

// Sets the base-class fields from the constants and overrides only the saturation curve and the
// transport properties; subclasses supply the equation of state.
class ClapeyronFluid : public TRefrigerant {
 public:
  explicit ClapeyronFluid(const FluidConstants& k) : k_(k) {
    // ConstructionDefaultsAndAccessors reads these values back, and the full name joins RNumber,
    // Formula and ChemicalName.
    InternalNumber = 901;
    RNumber = "RT1";
    Formula = "XY";
    ChemicalName = "Test fluid";
    Reference = "Closed forms";
    Group = 3;
    MolarMass = k.M;
    CriticalTemperature = k.Tc;
    CriticalPressure = k.Pc;
    CriticalVolume = k.vc;
    TripleTemperature = k.Ttriple;
    MaxTemperature = k.Tmax;
    MaxPressure = k.Pmax;
    H0 = k.H0;
    S0 = k.S0;
  }

  double R() const { return SpecificGasConstant(); }
  // Ideal-gas relation cv0 = cp0 - R.
  double cv0() const { return k_.cp0 - R(); }
  // Gives tests access to the protected DenseFluid flag.
  void SetDenseFluid(bool on) { DenseFluid = on; }

  double DewPressure(double T) override {
    // min(T, Tc) makes the exponent zero at and above Tc, so for example T = 450 gives exactly Pc
    // = 4e6.
    return k_.Pc * std::exp(k_.L0 / R() * (1 / k_.Tc - 1 / std::min(T, k_.Tc)));
  }
  double DewPressureSlope(double T) override {
    // Derivative of DewPressure, P * L0 / (R T^2), and zero at and above Tc, where the curve is
    // flat.
    return T < k_.Tc ? DewPressure(T) * k_.L0 / (R() * T * T) : 0.0;
  }
  // Linear in T and P, so the saturated transport values can be checked with exact equality
  // against these at Psat.
  double VaporViscosity(double T, double P) override { return 1e-5 + 4e-8 * (T - 250) + 1e-13 * P; }
  double VaporConductivity(double T, double P) override { return 0.01 + 8e-5 * (T - 250) + 2e-10 * P; }
  double SatLiquidViscosity(double T) override { return 3e-4 - 1e-6 * (T - 250); }
  double SatLiquidConductivity(double T) override { return 0.1 - 2e-4 * (T - 250); }

 protected:
  FluidConstants k_;
};

// Ideal gas: P v = R T; the liquid volume grows linearly with T.
class IdealGasFluid : public ClapeyronFluid {
 public:
  using ClapeyronFluid::ClapeyronFluid;
  static constexpr double vl0 = 0.001;

  // Both Pressure and Enthalpy ignore the phase flag; the enthalpy depends on T only, with 1000 *
  // H0 turning kJ into J and HOffset carrying the reference state.
  double Pressure(bool, double T, double v) override { return R() * T / v; }
  double Enthalpy(bool, double T, double) override { return k_.cp0 * (T - T0) + 1000 * H0 + HOffset; }
  double Entropy(bool, double T, double v) override {
    // Entropy in (T, v) form. With v = R T / P it reduces to s(T, P) below, since cv0 + R = cp0.
    return cv0() * std::log(T / T0) + R() * std::log(v * P0 / (R() * T0)) + 1000 * S0 + SOffset;
  }
  double SatLiquidVolume(double T) override { return vl0 * (1 + 0.002 * (T - 250)); }

  // Closed forms of the derived operations.
  double h(double T) const { return k_.cp0 * (T - T0) + 1000 * H0 + HOffset; }
  double s(double T, double P) const {
    return k_.cp0 * std::log(T / T0) - R() * std::log(P / P0) + 1000 * S0 + SOffset;
  }
  // Same curve as DewPressure but without the clamp at Tc.
  double Psat(double T) const { return k_.Pc * std::exp(k_.L0 / R() * (1 / k_.Tc - 1 / T)); }
  // Solves Psat(T) = P for T.
  double Tsat(double P) const { return 1 / (1 / k_.Tc - R() / k_.L0 * std::log(P / k_.Pc)); }
  double vl(double T) const { return vl0 * (1 + 0.002 * (T - 250)); }
  // Clapeyron with vapour volume R T / P: L = T * dP/dT * (R T / P - vl) = L0 * (1 - P vl / (R
  // T)).
  double latent(double T) const { return k_.L0 * (1 - Psat(T) * vl(T) / (R() * T)); }
  // Liquid lies one latent heat below the vapour, and its entropy lies L / T below.
  double hl(double T) const { return h(T) - latent(T); }
  double sl(double T) const { return s(T, Psat(T)) - latent(T) / T; }
};

// Virial gas P = R T / v (1 + B(T) / v), B = b0 - b1 / T: the volume at
// given (T, P) is a root of P v^2 - R T v - R T B = 0, the larger one for the
// vapour and the smaller one for the liquid.
class VirialFluid : public ClapeyronFluid {
 public:
  using ClapeyronFluid::ClapeyronFluid;
  static constexpr double b0 = 0.001;
  // B(T) = b0 - b1 / T is negative over the tested range; for example, B(300) = 0.001 - 0.003 =
  // -0.002.
  static constexpr double b1 = 0.9;

  double B(double T) const { return b0 - b1 / T; }
  double Pressure(bool, double T, double v) override { return R() * T / v * (1 + B(T) / v); }
  double Enthalpy(bool, double T, double v) override {
    // Internal energy cv0 (T - T0) - R b1 / v follows from (T dP/dT - P) = R b1 / v^2, integrated
    // from infinite volume; adding P v gives the enthalpy.
    return cv0() * (T - T0) - R() * b1 / v + Pressure(true, T, v) * v + 1000 * H0 + HOffset;
  }
  double Entropy(bool, double T, double v) override {
    // The residual term -R b0 / v comes from integrating dP/dT - R/v = R b0 / v^2, using B + T B'
    // = b0.
    return cv0() * std::log(T / T0) + R() * std::log(v * P0 / (R() * T0)) - R() * b0 / v + 1000 * S0 + SOffset;
  }
  // The liquid volume is the smaller quadratic root at the dew pressure.
  double SatLiquidVolume(double T) override { return Root(T, DewPressure(T), false); }

  double Root(double T, double P, bool vapor) const {
    const double RT = R() * T;
    const double disc = std::sqrt(RT * RT + 4 * P * RT * B(T));
    // With B < 0, disc is smaller than RT, so both roots are positive; a negative radicand gives
    // NaN.
    return (RT + (vapor ? disc : -disc)) / (2 * P);
  }
  double h(double T, double v) const {
    // Same value as Enthalpy, with P v written as R T (1 + B / v).
    return cv0() * (T - T0) + R() * T * (1 + B(T) / v) - R() * b1 / v + 1000 * H0 + HOffset;
  }
  double s(double T, double v) const {
    return cv0() * std::log(T / T0) + R() * std::log(v * P0 / (R() * T0)) - R() * b0 / v + 1000 * S0 + SOffset;
  }
  double P(double T, double v) const { return R() * T / v * (1 + B(T) / v); }
  // Analytic derivative of P, used for the sound-speed and stability checks.
  double dPdv(double T, double v) const { return -R() * T / (v * v) - 2 * R() * T * B(T) / (v * v * v); }
};

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Relative tolerance of 1e-4; for example, Rel(2e5) = 20.
double Rel(double expected) { return std::fabs(expected) * 1e-4; }

class IdealGasTest : public ::testing::Test {
 protected:
  IdealGasFluid fluid{FluidConstants{}};
};

class VirialTest : public ::testing::Test {
 protected:
  VirialFluid fluid{FluidConstants{}};
};

// ---------------------------------------------------------------------------
// Saturation on the ideal gas.

TEST_F(IdealGasTest, SaturationPropertiesMatchClosedForms) {
  for (double T : {210.0, 250.0, 300.0, 360.0}) {
    SCOPED_TRACE(T);
    const double P = fluid.Psat(T);
    // The dew temperature must converge both from the default start (-1) and from a guess 15 K
    // high.
    EXPECT_NEAR(fluid.DewTemperature(P, -1), T, 0.02);
    EXPECT_NEAR(fluid.DewTemperature(P, T + 15), T, 0.02);
    EXPECT_NEAR(fluid.BubbleTemperature(P, -1), T, 0.02);
    // For this pure fluid, the bubble pressure equals the dew pressure exactly.
    EXPECT_DOUBLE_EQ(fluid.BubblePressure(T), P);
    EXPECT_NEAR(fluid.SatVaporVolume(T, -1), fluid.R() * T / P, Rel(fluid.R() * T / P));
    EXPECT_NEAR(fluid.LatentHeat(T), fluid.latent(T), Rel(fluid.latent(T)));
    EXPECT_NEAR(fluid.SatVaporEnthalpy(T, -1), fluid.h(T), 1e-6);
    EXPECT_NEAR(fluid.SatVaporEntropy(T, -1), fluid.s(T, P), 1e-3);
    EXPECT_NEAR(fluid.SatLiquidEnthalpy(T, -1), fluid.hl(T), Rel(fluid.latent(T)));
    EXPECT_NEAR(fluid.SatLiquidEntropy(T, -1), fluid.sl(T), Rel(fluid.latent(T) / T));
    // The saturated vapour cp equals cp0 = 800 because the ideal-gas enthalpy does not depend on
    // pressure.
    EXPECT_NEAR(fluid.SatVaporCp(T), 800, 1e-6);
    EXPECT_DOUBLE_EQ(fluid.SatVaporViscosity(T), fluid.VaporViscosity(T, P));
    EXPECT_DOUBLE_EQ(fluid.SatVaporConductivity(T), fluid.VaporConductivity(T, P));
    // The backward difference of the liquid enthalpy over 0.05 K.
    EXPECT_NEAR(fluid.SatLiquidCp(T, -1), (fluid.hl(T) - fluid.hl(T - 0.05)) / 0.05, 1e-3);
  }
}

TEST_F(IdealGasTest, SaturationByPressureUsesTheDewTemperature) {
  const double P = 5e5;
  const double T = fluid.Tsat(P);
  EXPECT_NEAR(fluid.SatVaporVolumeP(P, -1, -1), fluid.R() * T / P, 1e-3 * fluid.R() * T / P);
  // 800 * 0.02 allows the enthalpy error of a 0.02 K miss in the dew temperature.
  EXPECT_NEAR(fluid.SatVaporEnthalpyP(P, -1, -1), fluid.h(T), 800 * 0.02);
  EXPECT_NEAR(fluid.SatVaporEntropyP(P, -1, -1), fluid.s(T, P), 0.1);
  EXPECT_NEAR(fluid.SatLiquidEnthalpyP(P, -1, -1), fluid.hl(T), 50);
  EXPECT_NEAR(fluid.SatLiquidEntropyP(P, -1, -1), fluid.sl(T), 0.2);
  EXPECT_NEAR(fluid.SatLiquidVolumeP(P, -1), fluid.vl(T), 1e-7);
}

TEST_F(IdealGasTest, SaturationTemperatureInversions) {
  for (double T : {220.0, 280.0, 350.0}) {
    SCOPED_TRACE(T);
    EXPECT_NEAR(fluid.SatTemperatureFromVolume(fluid.R() * T / fluid.Psat(T), -1), T, 0.01);
    EXPECT_NEAR(fluid.SatTemperatureFromLiquidEnthalpy(fluid.hl(T), -1), T, 0.05);
    EXPECT_NEAR(fluid.SatTemperatureFromLiquidEntropy(fluid.sl(T), -1), T, 0.05);
    // The vapour entropy has its minimum at L0 / cp0 = 312.5 K: a guess picks the branch.
    const TSatVaporState sat = fluid.SatVaporStateFromEntropy(fluid.s(T, fluid.Psat(T)), T + 10);
    EXPECT_NEAR(sat.T, T, 0.05);
    // Pressure and volume belong to the returned temperature.
    EXPECT_DOUBLE_EQ(sat.P, fluid.Psat(sat.T));
    EXPECT_NEAR(sat.v, fluid.R() * sat.T / sat.P, 1e-4 * sat.v);
  }
  // The default start must land on the upper branch for 340 K, above the 312.5 K minimum.
  const TSatVaporState fromDefaultStart = fluid.SatVaporStateFromEntropy(fluid.s(340, fluid.Psat(340)), -1);
  EXPECT_NEAR(fromDefaultStart.T, 340, 0.05);

  // The liquid-volume secant is exact on a linear volume, and stops without
  // a pass once the start (0.9 Tc = 360 K) is within 0.01 vc of the target.
  EXPECT_NEAR(fluid.SatTemperatureFromLiquidVolume(fluid.vl(220), -1), 220, 1e-6);
  EXPECT_NEAR(fluid.SatTemperatureFromLiquidVolume(fluid.vl(280), -1), 280, 1e-6);
  // From the 360 K start, vl(350) = 0.0012 and vl(360) = 0.00122. They differ by 2e-5, which is
  // below 0.01 vc = 5e-5, so 360 comes back unchanged.
  EXPECT_NEAR(fluid.SatTemperatureFromLiquidVolume(fluid.vl(350), -1), 360, 1e-9);
  EXPECT_NEAR(fluid.SatTemperatureFromLiquidVolume(fluid.vl(350), 300), 350, 1e-6);
}

// ---------------------------------------------------------------------------
// Single-phase states on the ideal gas.

TEST_F(IdealGasTest, CaloricPropertiesAndSound) {
  const double T = 320, P = 2e5;
  const double v = fluid.R() * T / P;
  // cp0 / cv0; the speed of sound and the isentropic exponent below follow from this ratio.
  const double gamma = 800 / fluid.cv0();
  EXPECT_NEAR(fluid.Volume(true, T, P, -1), v, 1e-4 * v);
  EXPECT_NEAR(fluid.EnthalpyPT(true, T, P, -1), fluid.h(T), 1e-6);
  EXPECT_NEAR(fluid.EntropyPT(true, T, P, -1), fluid.s(T, P), 0.02);
  EXPECT_NEAR(fluid.Cp(T, P, -1), 800, 1e-6);
  EXPECT_NEAR(fluid.Cv(T, v), fluid.cv0(), 1e-6);
  EXPECT_NEAR(fluid.SpeedOfSound(T, v, P), std::sqrt(gamma * fluid.R() * T), 1e-3 * std::sqrt(gamma * fluid.R() * T));
  EXPECT_NEAR(fluid.IsentropicExponent(T, v), gamma, 2e-3 * gamma);
  EXPECT_NEAR(fluid.DPDT(T, v), fluid.R() / v, 1e-6);
  EXPECT_NEAR(fluid.DPDv(T, v), -P / v, 2e-3 * P / v);
  EXPECT_NEAR(fluid.DhDT(T, v), 800, 1e-6);
  EXPECT_NEAR(fluid.DhDv(T, v), 0, 1e-6);
  EXPECT_NEAR(fluid.DsDT(T, v), fluid.cv0() / T, 1e-3 * fluid.cv0() / T);
  EXPECT_NEAR(fluid.DsDv(T, v), fluid.R() / v, 1e-3 * fluid.R() / v);
}

TEST(HeatCapacity, CpDiffersForwardAndSatLiquidCpBackward) {
  // A curved enthalpy tells the two differences apart by 100 * 0.1 J/(kg K).
  class CurvedEnthalpy : public IdealGasFluid {
   public:
    using IdealGasFluid::IdealGasFluid;
    double Enthalpy(bool vapor, double T, double v) override {
      return IdealGasFluid::Enthalpy(vapor, T, v) + 100 * (T - T0) * (T - T0);
    }
  } fluid{FluidConstants{}};
  const double T = 300;
  // A forward difference over 0.05 K gives 800 + 100 * (2 (T - T0) + 0.05); at T = 300 this is 800
  // + 100 * 53.75 = 6175.
  EXPECT_NEAR(fluid.Cp(T, 1e5, -1), 800 + 100 * (2 * (T - 273.15) + 0.05), 1e-5);
  const double curvature = 100 * 0.05 * 0.05;
  const double forward = fluid.SatLiquidEnthalpy(T + 0.05, -1) - fluid.SatLiquidEnthalpy(T, -1);
  const double backward = fluid.SatLiquidEnthalpy(T, -1) - fluid.SatLiquidEnthalpy(T - 0.05, -1);
  ASSERT_GT(std::fabs(forward - backward), curvature);
  // SatLiquidCp must match the backward difference, not the forward one.
  EXPECT_NEAR(fluid.SatLiquidCp(T, -1), backward / 0.05, 1e-6);
}

TEST_F(IdealGasTest, TemperatureAndVolumeInversions) {
  const double T = 330, v = 0.2;
  const double P = fluid.R() * T / v;
  const double s = fluid.s(T, P);
  EXPECT_NEAR(fluid.TemperatureFromPV(true, v, P, -1), T, 0.1);
  EXPECT_NEAR(fluid.TemperatureFromVS(s, v, -1), T, 0.05);
  EXPECT_NEAR(fluid.TemperatureFromVH(fluid.h(T), v, -1), T, 0.05);
  EXPECT_NEAR(fluid.VolumeFromTS(true, T, s, -1), v, 1e-3 * v);
}

TEST_F(IdealGasTest, StatesFromTwoPropertiesRoundTrip) {
  struct Case {
    double T, v;
  };
  // The last case, at 450 K, lies above Tc = 400.
  for (const Case c : {Case{260, 0.5}, Case{330, 0.05}, Case{450, 0.02}}) {
    SCOPED_TRACE(c.T);
    const double P = fluid.R() * c.T / c.v;
    const double h = fluid.h(c.T);
    const double s = fluid.s(c.T, P);
    for (const TStateTV state : {fluid.StateFromPS(s, P, true, -1, -1), fluid.StateFromPH(h, P, true, -1, -1),
                                 fluid.StateFromHS(h, s, true, -1, -1)}) {
      EXPECT_NEAR(state.T, c.T, 0.02);
      EXPECT_NEAR(state.v, c.v, 1e-3 * c.v);
    }
  }
}

TEST_F(IdealGasTest, QualityAndTwoPhaseMixtures) {
  const double P = 8e5;
  const double T = fluid.Tsat(P);
  const double L = fluid.latent(T);
  const double hl = fluid.hl(T), hv = fluid.h(T);
  const double sl = fluid.sl(T), sv = fluid.s(T, P);

  // Quality is not limited to 0..1.
  for (double x : {-0.2, 0.0, 0.35, 1.0, 1.3}) {
    SCOPED_TRACE(x);
    const TQualityAtT byH = fluid.QualityFromPH(P, hl + x * L, -1);
    EXPECT_NEAR(byH.T, T, 0.02);
    EXPECT_NEAR(byH.x, x, 2e-3);
    const TQualityAtT byS = fluid.QualityFromPS(P, sl + x * L / T, -1);
    EXPECT_NEAR(byS.x, x, 2e-3);
    const TQualityAtP byTH = fluid.QualityFromTH(T, hl + x * L);
    // QualityFromTH takes its pressure straight from the curve, so it matches with exact equality.
    EXPECT_DOUBLE_EQ(byTH.P, fluid.Psat(T));
    EXPECT_NEAR(byTH.x, x, 1e-6);
  }
  // T and P alone do not fix a quality.
  EXPECT_EQ(fluid.QualityFromTP(T, P), RefrigNA);

  // At x = 0 and x = 1, the two-phase enthalpy must reproduce the saturation values at P.
  EXPECT_NEAR(fluid.TwoPhaseEnthalpy(P, 0, 0), fluid.SatLiquidEnthalpyP(P, -1, -1), 1e-9);
  EXPECT_NEAR(fluid.TwoPhaseEnthalpy(P, 1, 0), fluid.SatVaporEnthalpyP(P, -1, -1), 1e-9);
  EXPECT_NEAR(fluid.TwoPhaseEnthalpy(P, 0.25, 0), 0.25 * hv + 0.75 * hl, 30);
  EXPECT_NEAR(fluid.TwoPhaseEntropy(P, 0.25, 0), 0.25 * sv + 0.75 * sl, 0.1);
  const double vv = fluid.R() * T / P;
  EXPECT_NEAR(fluid.TwoPhaseVolume(P, 0.25, 0), 0.25 * vv + 0.75 * fluid.vl(T), 1e-3 * vv);
}

// ---------------------------------------------------------------------------
// The virial gas: a non-ideal equation with a liquid root.

TEST_F(VirialTest, VolumesAreTheQuadraticRoots) {
  for (double T : {230.0, 300.0, 380.0}) {
    SCOPED_TRACE(T);
    const double P = fluid.DewPressure(T);
    const double vg = fluid.Root(T, P, true);
    const double vl = fluid.Root(T, P, false);
    EXPECT_NEAR(fluid.SatVaporVolume(T, -1), vg, 1e-4 * vg);
    // A vapour request below the saturation pressure returns the larger root.
    EXPECT_NEAR(fluid.Volume(true, T, 0.5 * P, -1), fluid.Root(T, 0.5 * P, true), 1e-4 * vg);
    // The smaller root lies where the isotherm rises (below v = -2B): no
    // liquid, so a liquid request answers not-available, never that root.
    EXPECT_GT(fluid.dPdv(T, fluid.Root(T, 2 * P, false)), 0);
    EXPECT_EQ(fluid.LiquidVolume(T, 2 * P, -1), RefrigNA);
    EXPECT_EQ(fluid.Volume(false, T, 2 * P, -1), RefrigNA);
    // Checks the Clapeyron relation L = T dP/dT (vg - vl) using the two roots.
    EXPECT_NEAR(fluid.LatentHeat(T), T * fluid.DewPressureSlope(T) * (vg - vl), 2e-4 * fluid.LatentHeat(T));
  }
}

TEST_F(VirialTest, CaloricPropertiesAndSound) {
  const double T = 310, P = 3e5;
  const double v = fluid.Root(T, P, true);
  const double v2 = fluid.Root(T + 0.05, P, true);
  // Forward difference at constant P, moving the vapour root to T + 0.05.
  const double cp = (fluid.h(T + 0.05, v2) - fluid.h(T, v)) / 0.05;
  EXPECT_NEAR(fluid.EnthalpyPT(true, T, P, -1), fluid.h(T, v), 0.01);
  EXPECT_NEAR(fluid.EntropyPT(true, T, P, -1), fluid.s(T, v), 1e-3);
  EXPECT_NEAR(fluid.Cp(T, P, -1), cp, 1e-3 * cp);
  EXPECT_NEAR(fluid.Cv(T, v), fluid.cv0(), 1e-6 * fluid.cv0());
  // Sound speed squared equals -v^2 (cp / cv) dP/dv.
  const double c = std::sqrt(-v * v * cp / fluid.cv0() * fluid.dPdv(T, v));
  EXPECT_NEAR(fluid.SpeedOfSound(T, v, P), c, 1e-3 * c);
  EXPECT_NEAR(fluid.IsentropicExponent(T, v), -v / P * cp / fluid.cv0() * fluid.dPdv(T, v), 2e-3 * cp / fluid.cv0());
}

TEST_F(VirialTest, InversionsRecoverTheState) {
  struct Case {
    double T, v;
    bool vapor;
  };
  for (const Case c : {Case{300, 0.08, true}, Case{420, 0.03, true}, Case{260, 0.0026, false}}) {
    SCOPED_TRACE(::testing::Message() << c.T << " " << c.v);
    const double P = fluid.P(c.T, c.v);
    const double h = fluid.h(c.T, c.v);
    const double s = fluid.s(c.T, c.v);
    // The liquid case needs a start near its temperature, so it passes T + 5 instead of -1.
    EXPECT_NEAR(fluid.TemperatureFromPV(c.vapor, c.v, P, c.vapor ? -1 : c.T + 5), c.T, 0.1);
    EXPECT_NEAR(fluid.TemperatureFromVS(s, c.v, -1), c.T, 0.05);
    EXPECT_NEAR(fluid.TemperatureFromVH(h, c.v, -1), c.T, 0.05);
    EXPECT_NEAR(fluid.VolumeFromTS(c.vapor, c.T, s, -1), c.v, 1e-3 * c.v);
    // The liquid-side case lies on the rising branch, where no liquid root exists.
    if (c.vapor)
      EXPECT_NEAR(fluid.PressureFromTH(c.vapor, h, c.T, -1), P, 1e-3 * P);
    else
      EXPECT_EQ(fluid.PressureFromTH(c.vapor, h, c.T, -1), RefrigNA);
    for (const TStateTV state : {fluid.StateFromPS(s, P, c.vapor, -1, -1), fluid.StateFromPH(h, P, c.vapor, -1, -1),
                                 fluid.StateFromHS(h, s, c.vapor, -1, -1)}) {
      EXPECT_NEAR(state.T, c.T, 0.02);
      EXPECT_NEAR(state.v, c.v, 1e-3 * c.v);
    }
  }
  // At twice the dew pressure, the smaller root serves as the liquid state recovered from (P, s).
  const double Tl = 280, Pl = 2 * fluid.DewPressure(Tl);
  const double vl = fluid.Root(Tl, Pl, false);
  const TStateTV liquid = fluid.LiquidStateFromPS(fluid.s(Tl, vl), Pl, -1, -1);
  EXPECT_NEAR(liquid.T, Tl, 0.02);
  EXPECT_NEAR(liquid.v, vl, 1e-3 * vl);
}

TEST_F(VirialTest, DenseStartIgnoresTheVolumeGuess) {
  // Above 1.05 Pc and below 1.1 Tc the vapour iteration starts at 0.5 vc and
  // so finds the dense root even when guessed at the dilute one.
  const double T = 300, P = 5e6;
  // At T = 300 < 1.1 Tc = 440 and P = 5e6 > 1.05 Pc = 4.2e6, the iteration starts at 0.5 vc =
  // 0.0025.
  const double dense = fluid.Root(T, P, false);
  EXPECT_NEAR(fluid.Volume(true, T, P, fluid.Root(T, P, true)), dense, 1e-4 * dense);
  // Just below that pressure the guess is honoured.
  const double P2 = 4.1e6;
  // P2 = 4.1e6 lies below 4.2e6, so the dilute guess is kept.
  EXPECT_NEAR(fluid.Volume(true, T, P2, fluid.Root(T, P2, true)), fluid.Root(T, P2, true), 1e-4 * 0.01);
}

TEST_F(VirialTest, LiquidVolumeAboveTcNeedsADenseFluid) {
  // 410 K is above Tc = 400; without DenseFluid the result is RefrigNA.
  EXPECT_EQ(fluid.LiquidVolume(410, 6e6, -1), RefrigNA);
  fluid.SetDenseFluid(true);
  // Above Tc the iteration starts at vc, here nearer the larger root.
  const double v = fluid.Root(410, 6e6, true);
  EXPECT_NEAR(fluid.LiquidVolume(410, 6e6, -1), v, 1e-4 * v);
}

TEST_F(VirialTest, ClosedFormsAreThermodynamicallyConsistent) {
  // The first list holds (T, v) points and the second holds saturation temperatures for the
  // harness checks.
  consistency::ExpectConsistent(fluid, {{250, 0.1}, {320, 0.01}, {380, 0.003}, {450, 0.05}}, {220, 300, 390});
  IdealGasFluid ideal{FluidConstants{}};
  consistency::ExpectConsistent(ideal, {{250, 0.1}, {450, 0.01}}, {250});
}

TEST(ConsistencyHarness, CatchesAnInconsistentEquation) {
  // An entropy whose volume term is 2 % off breaks the Maxwell relation only.
  class SkewedEntropy : public VirialFluid {
   public:
    using VirialFluid::VirialFluid;
    double Entropy(bool vapor, double T, double v) override {
      // Adds 0.02 R / v to ds/dv, so ds/dv no longer equals dP/dT.
      return VirialFluid::Entropy(vapor, T, v) + 0.02 * R() * std::log(v);
    }
  } skewed{FluidConstants{}};
  EXPECT_FALSE(consistency::MaxwellRelation(skewed, 300, 0.05));
  EXPECT_TRUE(consistency::EnergyIdentity(skewed, 300, 0.05));

  // An enthalpy missing its residual term fails the energy checks.
  class IdealEnthalpy : public VirialFluid {
   public:
    using VirialFluid::VirialFluid;
    double Enthalpy(bool, double T, double v) override {
      // Drops -R b1 / v and the H0 and HOffset terms.
      return cv0() * (T - T0) + Pressure(true, T, v) * v;
    }
  } ideal{FluidConstants{}};
  EXPECT_FALSE(consistency::EnergyIdentity(ideal, 300, 0.01));
  EXPECT_FALSE(consistency::ResidualEnergy(ideal, 300, 0.01));

  class WrongSlope : public VirialFluid {
   public:
    using VirialFluid::VirialFluid;
    // A slope 1 % off the true derivative of DewPressure.
    double DewPressureSlope(double T) override { return 1.01 * VirialFluid::DewPressureSlope(T); }
  } wrongSlope{FluidConstants{}};
  EXPECT_FALSE(consistency::VaporPressureSlope(wrongSlope, 300));
}

// ---------------------------------------------------------------------------
// Reference states.

TEST_F(IdealGasTest, ReferenceStatesSetTheirOffsets) {
  // IIR: the saturated liquid at 273.15 K has h = 200000 J/kg and s = 1000 J/(kg K).
  fluid.SetReferenceState({TReferenceStateKind::rsIIR});
  EXPECT_NEAR(fluid.SatLiquidEnthalpy(273.15, -1), 200000, 1e-6);
  EXPECT_NEAR(fluid.SatLiquidEntropy(273.15, -1), 1000, 1e-6);

  // ASHRAE: the saturated liquid at 233.15 K has zero enthalpy and zero entropy.
  fluid.SetReferenceState({TReferenceStateKind::rsASHRAE});
  EXPECT_NEAR(fluid.SatLiquidEnthalpy(233.15, -1), 0, 1e-6);
  EXPECT_NEAR(fluid.SatLiquidEntropy(233.15, -1), 0, 1e-6);

  // These tests fill TReferenceState as kind, enthalpy, entropy, temperature and pressure.
  fluid.SetReferenceState({TReferenceStateKind::rsSatLiquid, 5000, 20, 300, 0});
  EXPECT_NEAR(fluid.SatLiquidEnthalpy(300, -1), 5000, 1e-6);
  EXPECT_NEAR(fluid.SatLiquidEntropy(300, -1), 20, 1e-6);

  fluid.SetReferenceState({TReferenceStateKind::rsStatePoint, 4e5, 1800, 350, 1e5});
  EXPECT_NEAR(fluid.EnthalpyPT(true, 350, 1e5, -1), 4e5, 1e-6);
  EXPECT_NEAR(fluid.EntropyPT(true, 350, 1e5, -1), 1800, 1e-3);
  EXPECT_EQ(fluid.GetReferenceState().Kind, TReferenceStateKind::rsStatePoint);

  // Raw equation values come back with no reference state.
  fluid.SetReferenceState({TReferenceStateKind::rsNone});
  EXPECT_EQ(fluid.GetHOffset(), 0);
  EXPECT_EQ(fluid.GetSOffset(), 0);
  // 800 * 26.85 + 10000 = 31480 J/kg, with no offset added.
  EXPECT_NEAR(fluid.SatVaporEnthalpy(300, -1), 800 * (300 - 273.15) + 10000, 1e-6);
}

TEST(ReferenceState, OffsetsStayZeroWithoutAReferencePoint) {
  FluidConstants cold;
  cold.Tc = 200;
  cold.Ttriple = 100;
  IdealGasFluid coldFluid{cold};
  IdealGasFluid fluid{FluidConstants{}};
  struct Case {
    IdealGasFluid* target;
    TReferenceState ref;
  };
  // The cold fluid's Tc = 200 lies below the 233.15 K and 273.15 K reference points. The
  // rsSatLiquid cases use T = Tc and T > Tc. The last two cases pass raw kind values 0 and 6.
  for (const Case c : {Case{&coldFluid, {TReferenceStateKind::rsASHRAE}}, Case{&coldFluid, {TReferenceStateKind::rsIIR}},
                       Case{&fluid, {TReferenceStateKind::rsSatLiquid, 100, 1, 400, 0}},
                       Case{&fluid, {TReferenceStateKind::rsSatLiquid, 100, 1, 450, 0}},
                       Case{&fluid, {static_cast<TReferenceStateKind>(0)}},
                       Case{&fluid, {static_cast<TReferenceStateKind>(6)}}}) {
    // Nonzero offsets are preset so the test proves the call resets them to zero rather than
    // leaving them as they were.
    c.target->SetHOffset(123);
    c.target->SetSOffset(4);
    c.target->SetReferenceState(c.ref);
    EXPECT_EQ(c.target->GetHOffset(), 0) << int(c.ref.Kind);
    EXPECT_EQ(c.target->GetSOffset(), 0) << int(c.ref.Kind);
  }
}

TEST(ReferenceState, FailedEvaluationLeavesNoOffset) {
  // A state point the vapour iteration cannot reach gives no offsets.
  class NoVolume : public IdealGasFluid {
   public:
    using IdealGasFluid::IdealGasFluid;
    double Pressure(bool, double, double) override { return NaN; }
  } fluid{FluidConstants{}};
  fluid.SetReferenceState({TReferenceStateKind::rsStatePoint, 4e5, 1800, 350, 1e5});
  EXPECT_EQ(fluid.GetHOffset(), 0);
  EXPECT_EQ(fluid.GetSOffset(), 0);
  // A throwing equation is contained as well.
  class Throwing : public IdealGasFluid {
   public:
    using IdealGasFluid::IdealGasFluid;
    double DewPressure(double) override { throw std::runtime_error("no vapour pressure"); }
  } throwing{FluidConstants{}};
  // The exception must not escape SetReferenceState.
  throwing.SetReferenceState({TReferenceStateKind::rsIIR});
  EXPECT_EQ(throwing.GetHOffset(), 0);
}

// ---------------------------------------------------------------------------
// Failures give RefrigNA.

TEST_F(IdealGasTest, InputsThatCannotConvergeGiveRefrigNA) {
  // 1.2 Pc lies above the critical pressure, where there is no dew point.
  EXPECT_EQ(fluid.DewTemperature(1.2 * 4e6, -1), RefrigNA);
  EXPECT_EQ(fluid.SatVaporEnthalpyP(1.2 * 4e6, -1, -1), RefrigNA);
  const TQualityAtT above = fluid.QualityFromPH(1.2 * 4e6, 1e5, -1);
  EXPECT_EQ(above.T, RefrigNA);
  EXPECT_EQ(above.x, RefrigNA);
  // An ideal gas's enthalpy does not depend on pressure.
  EXPECT_EQ(fluid.PressureFromTH(true, fluid.h(300) + 1000, 300, -1), RefrigNA);
  // No saturated vapour is that dense.
  EXPECT_EQ(fluid.SatTemperatureFromVolume(1e-4, -1), RefrigNA);
  // Beyond the liquid line's range.
  EXPECT_EQ(fluid.SatTemperatureFromLiquidEnthalpy(fluid.hl(399) + 1e5, -1), RefrigNA);
  // This entropy is far below the liquid entropy just above the 200 K triple point.
  EXPECT_EQ(fluid.SatTemperatureFromLiquidEntropy(fluid.sl(201) - 1e3, -1), RefrigNA);
}

TEST(NotAvailable, NaNFromTheEquationNeverPassesAsConverged) {
  // An entropy that cannot be evaluated: every entropy-based operation fails,
  // the others are unaffected.
  class NoEntropy : public IdealGasFluid {
   public:
    using IdealGasFluid::IdealGasFluid;
    double Entropy(bool, double, double) override { return NaN; }
  } fluid{FluidConstants{}};
  const double T = 300, v = 0.1, P = fluid.Psat(T);
  for (const double result :
       {fluid.TemperatureFromVS(1000, v, -1), fluid.VolumeFromTS(true, T, 1000, -1), fluid.SatVaporEntropy(T, -1),
        fluid.SatLiquidEntropy(T, -1), fluid.SatLiquidEntropyP(P, -1, -1), fluid.SatTemperatureFromLiquidEntropy(10, -1),
        fluid.TwoPhaseEntropy(P, 0.5, 0), fluid.DsDT(T, v), fluid.DsDv(T, v), fluid.StateFromPS(1000, P, true, -1, -1).T,
        fluid.StateFromHS(1e5, 1000, true, -1, -1).v, fluid.LiquidStateFromPS(1000, P, -1, -1).v,
        fluid.SatVaporStateFromEntropy(1000, -1).P, fluid.QualityFromPS(P, 1000, -1).x})
    EXPECT_EQ(result, RefrigNA);
  // The temperature comes from P alone, so it survives the missing entropy.
  EXPECT_NEAR(fluid.QualityFromPS(P, 1000, -1).T, T, 0.02);
  EXPECT_NEAR(fluid.SatLiquidEnthalpy(T, -1), fluid.hl(T), 1);

  // A dense volume guess where the pressure is NaN: the volume fails.
  class NoDensePressure : public IdealGasFluid {
   public:
    using IdealGasFluid::IdealGasFluid;
    double Pressure(bool vapor, double T, double v) override {
      // -infinity below v = 0.01 covers the dense start 0.5 vc = 0.0025 that applies at 300 K and
      // 5e6 Pa.
      return v < 0.01 ? -std::numeric_limits<double>::infinity() : IdealGasFluid::Pressure(vapor, T, v);
    }
  } dense{FluidConstants{}};
  EXPECT_EQ(dense.Volume(true, 300, 5e6, -1), RefrigNA);
  EXPECT_EQ(dense.SpeedOfSound(300, 0.005, 5e6), RefrigNA);
}

TEST_F(IdealGasTest, NotAvailableInputsNeverBecomeNumbers) {
  // The ideal gas's enthalpy ignores v, so these would otherwise give numbers.
  for (const double result : {fluid.Cv(300, RefrigNA), fluid.DhDT(300, NaN), fluid.EnthalpyPT(true, 300, RefrigNA, -1),
                              fluid.SatVaporEnthalpy(RefrigNA, -1), fluid.BubblePressure(NaN),
                              fluid.QualityFromTH(RefrigNA, 1e5).P, fluid.QualityFromPH(1e5, RefrigNA, -1).x,
                              fluid.TwoPhaseEnthalpy(1e5, RefrigNA, 0), fluid.StateFromPH(RefrigNA, 1e5, true, -1, -1).T,
                              fluid.TemperatureFromVH(1e5, RefrigNA, -1)})
    EXPECT_EQ(result, RefrigNA);
}

TEST_F(IdealGasTest, SpeedOfSoundOfAnUnstableStateIsNotAvailable) {
  class Unstable : public IdealGasFluid {
   public:
    using IdealGasFluid::IdealGasFluid;
    // P grows with v, so dP/dv > 0 and the squared sound speed would be negative.
    double Pressure(bool, double T, double v) override { return R() * T * v; }
  } unstable{FluidConstants{}};
  EXPECT_EQ(unstable.SpeedOfSound(300, 0.1, 1e5), RefrigNA);
}

// ---------------------------------------------------------------------------
// Construction, names and plain state.

TEST_F(IdealGasTest, ConstructionDefaultsAndAccessors) {
  TComposition pure{};
  // A pure fluid holds its whole mass fraction at index 1.
  pure[1] = 1;
  EXPECT_EQ(fluid.GetMassFractions(), pure);
  EXPECT_EQ(fluid.GetComponentCount(), 1);
  EXPECT_EQ(fluid.GetT0(), 273.15);
  EXPECT_EQ(fluid.GetFullName(), "RT1, XY, Test fluid");
  EXPECT_EQ(fluid.GetInternalNumber(), 901);
  // The triple pressure is the curve's value at Ttriple = 200.
  EXPECT_DOUBLE_EQ(fluid.GetTriplePressure(), fluid.Psat(200));

  fluid.SetSOffset(7);
  fluid.SetHOffset(-3);
  EXPECT_EQ(fluid.GetSOffset(), 7);
  EXPECT_EQ(fluid.GetHOffset(), -3);
  fluid.SetH0(1);
  fluid.SetS0(2);
  fluid.SetT0(250);
  EXPECT_EQ(fluid.GetH0(), 1);
  EXPECT_EQ(fluid.GetS0(), 2);
  EXPECT_EQ(fluid.GetT0(), 250);
}

TEST(RefrigerantHelpers, PowerAndLog10) {
  EXPECT_NEAR(TRefrigerant::Power(8, 1.0 / 3), 2, 1e-14);
  EXPECT_NEAR(TRefrigerant::Log10(1000), 3, 1e-11);
  for (double bad : {0.0, -1.0}) {
    // Both helpers give NaN for a zero or negative argument.
    EXPECT_TRUE(std::isnan(TRefrigerant::Power(bad, 0.5)));
    EXPECT_TRUE(std::isnan(TRefrigerant::Log10(bad)));
  }
}

}  // namespace
}  // namespace quelvor
