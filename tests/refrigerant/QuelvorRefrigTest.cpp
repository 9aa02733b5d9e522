/*
 * Tests the two-phase refrigerant fluid, which reads saturated-state properties through its
 * Wrapper and reports them by temperature in °C and quality. The density mixes by volume, and the
 * other properties mix linearly in the quality. Any unavailable state or input gives NAValue, and
 * unit selections apply to the getters and to the pipe pressure drop. The pipe drop is
 * single-phase at the quality ends and two-phase between, and its friction factor is kept on the
 * fluid. The later tests cover carbon dioxide: its registration, its place in the built-in
 * catalogue, and the ends of its saturation curve. A counting R744 subclass, supplied through a
 * refrigerant factory, shows that saturated states are kept per temperature and computed one phase
 * at a time.
 */
#include "refrigerant/data/CvlkQuelvorRefrig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/CvlkQuelvorPure.h"
#include "core/CvlkQuelvorSolution.h"
#include "core/USteinhagenHeck.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"
#include "refrigerant/data/CRefrigR744.h"

namespace quelvor {
namespace {

// The fluid takes temperatures in °C by default, while the wrapper takes kelvin; the two constants
// name the same point.
constexpr double T0 = 0.0;  // °C
constexpr double TK0 = 273.15;

class QuelvorRefrig : public ::testing::Test {
 protected:
  // Conversions are set up once per suite, before any getter in chosen units runs.
  static void SetUpTestSuite() { EnsureStdConversions(); }
  // A two-phase fluid on a refrigerant that computes every property used here.
  QuelvorRefrig() { fluid.Wrapper.SetRNumber("R22"); }

  // Relative difference with b as the scale; b must not be zero.
  double Relative(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

  TvlkQuelvorRefrig fluid;
  // A reference into the fluid's own wrapper, so calls through w see the refrigerant chosen in the
  // constructor.
  TRefrigerantWrapper& w = fluid.Wrapper;
};

// The density is the mixture's mass over its volume; the other properties
// mix linearly in the quality.
TEST_F(QuelvorRefrig, QualityMixesTheSaturatedPhases) {
  // R22 is internal number 2.
  ASSERT_EQ(w.GetInternalNumber(), 2);
  EXPECT_EQ(fluid.FluidKind, fkRefrigerant);
  struct Property {
    const char* name;
    // A fluid method taking temperature and quality, called through the pointer for each row.
    double (TvlkQuelvorFluid::*eq)(double, double);
    double liquid;
    double vapor;
  };
  const Property properties[] = {
      {"density", &TvlkQuelvorFluid::DensityEq, 1 / w.SatLiquidVolume(TK0, -1), 1 / w.SatVaporVolume(TK0, -1)},
      {"specific heat", &TvlkQuelvorFluid::SpecificHeatEq, w.SatLiquidCp(TK0, -1), w.SatVaporCp(TK0, -1)},
      {"conductivity", &TvlkQuelvorFluid::ConductivityEq, w.SatLiquidConductivity(TK0, -1),
       w.SatVaporConductivity(TK0, -1)},
      {"viscosity", &TvlkQuelvorFluid::ViscosityEq, 1000 * w.SatLiquidViscosity(TK0, -1),
       1000 * w.SatVaporViscosity(TK0, -1)},
  };
  for (const Property& p : properties) {
    ASSERT_GT(p.liquid, 0) << p.name;
    ASSERT_GT(p.vapor, 0) << p.name;
    EXPECT_DOUBLE_EQ((fluid.*p.eq)(T0, 0), p.liquid) << p.name;
    EXPECT_DOUBLE_EQ((fluid.*p.eq)(T0, 1), p.vapor) << p.name;
    // Density mixes by volume. For example, ρl = 1000 and ρv = 10 give 1 / (0.025 + 0.00075) ≈
    // 38.8, far below the linear 752.5. Every other property uses the linear 0.25 / 0.75 blend.
    const double mixed = p.eq == &TvlkQuelvorFluid::DensityEq ? 1 / (0.25 / p.vapor + 0.75 / p.liquid)
                                                               : 0.25 * p.vapor + 0.75 * p.liquid;
    EXPECT_DOUBLE_EQ((fluid.*p.eq)(T0, 0.25), mixed) << p.name;
  }
  // Through the getters in selected units.
  fluid.SetDensityUnit(cuPoundPerCubicFoot);
  // One lb/ft³ is 16.01846337 kg/m³, so selecting that unit divides the SI density by this factor.
  EXPECT_NEAR(fluid.RhoTX(T0, 0), properties[0].liquid / 16.01846337, 1e-6 * properties[0].liquid);
}

TEST_F(QuelvorRefrig, SaturationPressureTemperatureAndEnthalpies) {
  const double P = w.BubblePressure(TK0);
  ASSERT_GT(P, 0);
  // The fluid reports the bubble pressure in bar (P / 1e5), and the quality does not change it.
  for (double x : {0.0, 0.4, 1.0}) EXPECT_DOUBLE_EQ(fluid.BubblePressure(T0, x), P / 1e5);
  // SatTemperature inverts BubblePressure to 1e-3 K over −30 to 40 °C.
  for (double T : {-30.0, 0.0, 40.0}) EXPECT_NEAR(fluid.SatTemperature(fluid.BubblePressure(T, 0)), T, 1e-3) << T;

  const double h0 = w.TwoPhaseEnthalpy(P, 0, -1);
  const double h1 = w.TwoPhaseEnthalpy(P, 1, -1);
  EXPECT_DOUBLE_EQ(fluid.EnthalpyDiff(T0, 0, 1), h1 - h0);
  EXPECT_DOUBLE_EQ(fluid.Enthalpy(T0, 0.5), w.TwoPhaseEnthalpy(P, 0.5, -1));
  // EnthalpyEvap gives the wrapper's latent heat whatever the quality. At the bubble pressure this
  // agrees with h1 − h0 to 0.1 %.
  EXPECT_DOUBLE_EQ(fluid.EnthalpyEvap(T0, 0.7), w.LatentHeat(TK0));
  EXPECT_NEAR(fluid.EnthalpyEvap(T0, 0), h1 - h0, 1e-3 * (h1 - h0));
  // The freezing point is the triple temperature in °C, and its argument has no effect on it.
  EXPECT_DOUBLE_EQ(fluid.FreezingPointEq(0.3), w.GetTripleTemperature() - 273.15);
}

TEST_F(QuelvorRefrig, ARefrigerantFailureIsNotAvailableNotAMixedNumber) {
  // Above the critical temperature the vapour side has no saturation state,
  // while the liquid correlations would still give numbers.
  const double hot = w.GetCriticalTemperature() - 273.15 + 50;
  // Precondition: the wrapper's saturated-vapour volume there lies below NALimit.
  ASSERT_LT(w.SatVaporVolume(hot + 273.15, -1), NALimit);
  for (double x : {0.0, 0.5}) {
    // Even at x = 0, where the liquid correlations alone would give a number, every result is
    // NAValue.
    EXPECT_EQ(fluid.DensityEq(hot, x), NAValue) << x;
    EXPECT_EQ(fluid.BubblePressure(hot, x), NAValue);
    EXPECT_EQ(fluid.PressureDropTX(hot, x, 1, 10, 0.02, 0), NAValue);
  }
  EXPECT_EQ(fluid.RhoTX(hot, 0.5), NAValue);

  // A fluid with no refrigerant set gives NAValue from every method. So does the configured fluid
  // when given a NaN temperature, a NaN quality or an NAValue quality.
  TvlkQuelvorRefrig none;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double v : {none.DensityEq(0, 0), none.SpecificHeatEq(0, 0), none.ConductivityEq(0, 0),
                   none.ViscosityEq(0, 0), none.BubblePressure(0, 0), none.Enthalpy(0, 0), none.EnthalpyDiff(0, 0, 1),
                   none.EnthalpyEvap(0, 0), none.FreezingPointEq(0), none.SatTemperature(1),
                   none.PressureDropTX(0, 0.5, 1, 1, 0.01, 0), none.PressureDropTXInOut(0, 0, 1, 1, 1, 0.01, 0),
                   fluid.DensityEq(nan, 0), fluid.DensityEq(0, nan), fluid.Enthalpy(0, NAValue),
                   fluid.SatTemperature(nan)})
    EXPECT_EQ(v, NAValue);
}

class QuelvorRefrigPipe : public QuelvorRefrig {
 protected:
  // Velocity, pipe length, inner diameter and roughness, all in SI.
  static constexpr double u = 1.5, L = 12, D = 0.025, eps = 1e-5;  // SI: the fluid's default units
  // Drops in pascal, so they compare directly with the SI gradient helpers.
  QuelvorRefrigPipe() { fluid.SetPressureDropUnit(cuPascal); }

  double SinglePhase(double rho, double mu) {
    return fluid.PressureDrop(rho, 1000 * mu, u, L, D, eps);
  }
  double TwoPhase(double x) {
    const double rhoL = 1 / w.SatLiquidVolume(TK0, -1), rhoG = 1 / w.SatVaporVolume(TK0, -1);
    // The mass flux is the velocity times the volume-mixed density at quality x.
    const double G = u / (x / rhoG + (1 - x) / rhoL);
    // The expected two-phase drop is the local gradient times the length.
    return L * TwoPhaseGradient(G, D, rhoL, w.SatLiquidViscosity(TK0, -1), rhoG, w.SatVaporViscosity(TK0, -1), x);
  }
  double Drop(double x) { return fluid.PressureDropTX(T0, x, u, L, D, eps); }
};

TEST_F(QuelvorRefrigPipe, SinglePhaseAtTheEndsTwoPhaseBetweenAndContinuous) {
  const double dpL = SinglePhase(1 / w.SatLiquidVolume(TK0, -1), w.SatLiquidViscosity(TK0, -1));
  const double dpG = SinglePhase(1 / w.SatVaporVolume(TK0, -1), w.SatVaporViscosity(TK0, -1));
  ASSERT_GT(dpL, 0);
  ASSERT_GT(dpG, 0);
  // At x = 0 and x = 1 the drop matches the single-phase liquid or vapour drop to 0.1 %; at x =
  // 0.5 it matches the two-phase value to 1e-6.
  EXPECT_LT(Relative(Drop(0), dpL), 1e-3);
  EXPECT_LT(Relative(Drop(1), dpG), 1e-3);
  EXPECT_LT(Relative(Drop(0.5), TwoPhase(0.5)), 1e-6);
  // Halfway through each passage the drop lies between its two neighbours.
  const double at05 = Drop(0.05), at95 = Drop(0.95);
  EXPECT_GT(at05, std::min(dpL, TwoPhase(0.05)));
  EXPECT_LT(at05, std::max(dpL, TwoPhase(0.05)));
  EXPECT_GT(at95, std::min(dpG, TwoPhase(0.95)));
  EXPECT_LT(at95, std::max(dpG, TwoPhase(0.95)));

  // Continuous: a step of 0.0002 in the quality moves the drop by a small
  // part of its largest value, also where the 0.01-wide passages between the
  // correlations are steepest.
  std::vector<double> drops;
  // 5001 qualities in steps of 0.0002 from 0 to 1.
  for (int i = 0; i <= 5000; ++i) {
    const double x = i / 5000.0;
    drops.push_back(Drop(x));
    ASSERT_GT(drops.back(), 0) << x;
    // The stored friction factor reproduces the drop with the mixture density.
    const double rhoM = 1 / (x * w.SatVaporVolume(TK0, -1) + (1 - x) * w.SatLiquidVolume(TK0, -1));
    // The relation f = 2 ΔP D / (ρM u² L) is the Darcy–Weisbach form rearranged, with ρM mixed by
    // volume.
    EXPECT_NEAR(fluid.FrictionFactor, 2 * drops.back() * D / (u * u * L * rhoM), 1e-12) << x;
  }
  const double largest = *std::max_element(drops.begin(), drops.end());
  // No step may move the drop by 1 % or more of the largest drop.
  for (std::size_t i = 1; i < drops.size(); ++i)
    EXPECT_LT(std::fabs(drops[i] - drops[i - 1]), 0.01 * largest) << i / 5000.0;
}

TEST_F(QuelvorRefrigPipe, DropsFollowTheSelectedUnits) {
  const double inPa = Drop(0.3);
  const double inOutPa = fluid.PressureDropTXInOut(T0, 0.2, 0.6, u, L, D, eps);
  fluid.SetPressureDropUnit(cuKiloPascal);
  fluid.SetTemperatureUnit(cuKelvin);
  fluid.SetDiameterUnit(cuMillimeters);
  // Kilopascal divides the drop by 1000; kelvin and millimetres require TK0 and D · 1000 as inputs
  // for the same pipe.
  EXPECT_NEAR(fluid.PressureDropTX(TK0, 0.3, u, L, D * 1000, eps), inPa / 1000, 1e-9 * inPa);
  EXPECT_NEAR(fluid.PressureDropTXInOut(TK0, 0.2, 0.6, u, L, D * 1000, eps), inOutPa / 1000, 1e-9 * inOutPa);
}

TEST_F(QuelvorRefrigPipe, InletOutletDropIsTheMeanGradientTimesLength) {
  const auto inOut = [&](double xin, double xout) { return fluid.PressureDropTXInOut(T0, xin, xout, u, L, D, eps); };
  // With the quality fixed the inlet mass flux holds throughout.
  const double rhoL = 1 / w.SatLiquidVolume(TK0, -1), rhoG = 1 / w.SatVaporVolume(TK0, -1);
  const double muL = w.SatLiquidViscosity(TK0, -1), muG = w.SatVaporViscosity(TK0, -1);
  // The mixture density is taken at the inlet quality 0.2. The mass flux G = u · ρM then stays
  // fixed along the pipe.
  const double rhoM = 1 / (0.2 / rhoG + 0.8 / rhoL);
  const double G = u * rhoM;
  const double integral = TwoPhaseGradientIntegral(G, D, rhoL, muL, rhoG, muG, 0.2, 0.6);
  // The gradient integrated from x = 0.2 to 0.6 and divided by the 0.4 width is the mean gradient;
  // times L it gives the drop.
  EXPECT_NEAR(inOut(0.2, 0.6), L * integral / 0.4, 1e-9 * L * integral);
  // The friction factor uses the inlet mixture density.
  EXPECT_NEAR(fluid.FrictionFactor, 2 * inOut(0.2, 0.6) * D / (u * u * L * rhoM), 1e-12);

  // Coinciding qualities give the local gradient, and nearly coinciding ones approach it.
  EXPECT_LT(Relative(inOut(0.5, 0.5), TwoPhase(0.5)), 1e-12);
  EXPECT_LT(Relative(inOut(0.5, 0.5 + 1e-5), inOut(0.5, 0.5)), 1e-4);
  EXPECT_LT(Relative(inOut(0.5, 0.5 + 1e-7), inOut(0.5, 0.5)), 1e-6);
  // No single-phase blending at the ends.
  EXPECT_LT(Relative(inOut(0, 0), TwoPhase(0)), 1e-12);

  struct Pipe {
    double u, L, D;
  };
  // A zero velocity, length or diameter makes both drop methods return NAValue.
  for (const Pipe& p : {Pipe{0, L, D}, Pipe{u, 0, D}, Pipe{u, L, 0}}) {
    EXPECT_EQ(fluid.PressureDropTXInOut(T0, 0.2, 0.6, p.u, p.L, p.D, eps), NAValue);
    EXPECT_EQ(fluid.PressureDropTX(T0, 0.5, p.u, p.L, p.D, eps), NAValue);
  }
}

TEST(QuelvorRefrigCatalogue, CarbonDioxideRegistersOnceWithItsNames) {
  TFluidsList registry;
  RegisterRefrigerantFluids(registry);
  // A second registration adds no entry.
  RegisterRefrigerantFluids(registry);
  ASSERT_EQ(registry.Count(), 1);
  const TFluidInfo& info = registry.Entry(0);
  EXPECT_EQ(info.Kind, FluidInfoBuiltIn);
  EXPECT_EQ(info.FluidName, "Carbon dioxide");
  EXPECT_EQ(info.TradeName, "ASHRAE, Carbon dioxide");
  EXPECT_EQ(info.Formula, "CO2");
  EXPECT_EQ(info.CASNr, "124-38-9");
  EXPECT_TRUE(info.FileName.empty());
  // The created fluid carries the same names, formula and CAS number as its registry entry, with a
  // concentration range from 0 to 1.
  const auto fluid = info.FluidClass();
  EXPECT_EQ(fluid->FluidKind, fkRefrigerant);
  EXPECT_EQ(fluid->TradeName, info.TradeName);
  EXPECT_EQ(fluid->FluidName, info.FluidName);
  EXPECT_EQ(fluid->CASNr, info.CASNr);
  EXPECT_EQ(fluid->Formula, info.Formula);
  EXPECT_EQ(fluid->ConcMin, 0);
  EXPECT_EQ(fluid->ConcMax, 1);
}

}  // namespace
}  // namespace quelvor

namespace quelvor {
namespace {

class QuelvorCO2 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureStdConversions(); }

  // The built-in coolants of a deliverable, registered into a registry of the test's own.
  static void RegisterBuiltIns(TFluidsList& registry, TFluidRegistrationOrder order) {
    // Each callback registers one group into the test's registry; RegisterBuiltInFluids runs them
    // in the given order.
    TBuiltInFluidUnits units;
    units.IceSlurries = [&] { RegisterIceSlurryFluids(registry); };
    units.CarbonDioxide = [&] { RegisterRefrigerantFluids(registry); };
    units.Solutions = [&] { RegisterSolutionFluids(registry); };
    units.PureProducts = [&] { RegisterPureFluids(registry); };
    RegisterBuiltInFluids(order, units);
  }
};

TEST_F(QuelvorCO2, SelectsCarbonDioxideAndItsRanges) {
  TvlkQuelvorCO2 co2;
  // R744 is internal number 11.
  EXPECT_EQ(co2.Wrapper.GetInternalNumber(), 11);
  EXPECT_EQ(co2.Wrapper.GetFullName(), "R744, CO2, Carbon dioxide");
  EXPECT_EQ(co2.Reference, co2.Wrapper.GetReference());
  EXPECT_NE(co2.Reference, "N/A");
  // The temperature limits are 216.58 − 273.15 = −56.57 °C and 304.21 − 273.15 − 5 = 26.06 °C.
  EXPECT_NEAR(co2.TempMin, 216.58 - 273.15, 1e-9);
  EXPECT_NEAR(co2.TempMax, 304.21 - 273.15 - 5, 1e-9);
  double lo = 0, hi = 0;
  co2.TMinMax(lo, hi);
  EXPECT_NEAR(lo, -56.57, 1e-9);
  EXPECT_NEAR(hi, 26.06, 1e-9);
  co2.XMinMax(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1);
}

TEST_F(QuelvorCO2, SaturatedValuesAtZeroCelsiusThroughTheCatalogue) {
  // Both orders register 15 fluids. Carbon dioxide lands at position 3 in the main-program order
  // and at 11 in the library order.
  for (const auto& [order, position] : {std::pair{TFluidRegistrationOrder::MainProgram, 3},
                                        std::pair{TFluidRegistrationOrder::Library, 11}}) {
    TFluidsList registry;
    RegisterBuiltIns(registry, order);
    ASSERT_EQ(registry.Count(), 15);
    EXPECT_EQ(registry.Entry(position).TradeName, "ASHRAE, Carbon dioxide");
    // Selects the fluid at that position of the registry.
    TvlkQuelvor catalogue(registry, "", position);
    TvlkQuelvorFluid& co2 = *catalogue.Fluid();
    ASSERT_EQ(co2.TradeName, "ASHRAE, Carbon dioxide");
    EXPECT_NEAR(co2.RhoTX(0, 0), 928.81, 0.005);
    EXPECT_NEAR(co2.MuTX(0, 0), 0.09836, 5e-6);
    EXPECT_NEAR(co2.CondTX(0, 0), 0.11122, 5e-6);
    // The bubble pressure, about 34.86 bar at 0 °C, is the same at each quality.
    for (double x : {0.0, 0.5, 1.0}) EXPECT_NEAR(co2.PBubTX(0, x), 34.8567, 2e-5);
    // Saturated vapour is lighter than the half-vapour mixture.
    EXPECT_LT(co2.RhoTX(0, 1), co2.RhoTX(0, 0.5));
    EXPECT_GT(co2.HEvapTX(0, 0), 0);
  }
}

TEST_F(QuelvorCO2, SaturationTemperatureInvertsTheBubblePressure) {
  TvlkQuelvorCO2 co2;
  for (double T : {-50.0, -20.0, 0.0, 20.0}) EXPECT_NEAR(co2.SatTemperature(co2.BubblePressure(T, 0.3)), T, 1e-3) << T;
}

// The saturation curve ends at the triple point (below it the fluid is
// solid) and at the critical point; its formulas run on past both, but no
// saturated state lies there.
TEST_F(QuelvorCO2, SaturationTemperatureOnlyAlongTheSaturationCurve) {
  TvlkQuelvorCO2 co2;
  // The saturation curve's end pressures, in bar.
  const TvlkQuelvorRefrig::TSaturationPressures ends = co2.SaturationPressures();
  EXPECT_NEAR(ends.Triple, 5.18, 0.01);
  EXPECT_NEAR(ends.Critical, 73.8, 0.1);
  EXPECT_NEAR(co2.SatTemperature(ends.Triple), co2.TempMin, 1e-6);
  // Pressures below the triple pressure, above the critical pressure, and negative pressures all
  // give NA.
  for (const double P : {ends.Triple * 0.999, 4.0, 0.5, -1.0, ends.Critical * 1.001, 100.0})
    EXPECT_TRUE(IsNA(co2.SatTemperature(P))) << P;
}

TEST_F(QuelvorCO2, PipeDropAcrossTheQualities) {
  TvlkQuelvorCO2 co2;
  co2.SetPressureDropUnit(cuPascal);
  std::vector<double> drops;
  for (double x : {0.0, 0.05, 0.5, 0.95, 1.0}) {
    drops.push_back(co2.PressureDropTX(-10, x, 1.0, 10, 0.02, 1e-5));
    EXPECT_GT(drops.back(), 0) << x;
  }
  // MuTX is passed as it stands, while SinglePhase scales the wrapper's viscosity by 1000, so both
  // reach PressureDrop in the fluid's units.
  const double liquid = co2.PressureDrop(co2.RhoTX(-10, 0), co2.MuTX(-10, 0), 1.0, 10, 0.02, 1e-5);
  const double vapor = co2.PressureDrop(co2.RhoTX(-10, 1), co2.MuTX(-10, 1), 1.0, 10, 0.02, 1e-5);
  EXPECT_NEAR(drops.front(), liquid, 1e-3 * liquid);
  EXPECT_NEAR(drops.back(), vapor, 1e-3 * vapor);
}

// Carbon dioxide whose saturated-state operations count their calls.
struct StateCounts {
  // Shared by all instances; each check resets it before counting.
  int liquidVolume = 0;
  int vaporVolume = 0;
  int liquidViscosity = 0;
};
StateCounts counts;

class CountingR744 : public TRefrigR744 {
 public:
  // Each override counts the call and returns the base class's result unchanged.
  double SatLiquidVolume(double T) override {
    ++counts.liquidVolume;
    return TRefrigR744::SatLiquidVolume(T);
  }
  double SatVaporVolume(double T, double VGuess) override {
    ++counts.vaporVolume;
    return TRefrigR744::SatVaporVolume(T, VGuess);
  }
  double SatLiquidViscosity(double T) override {
    ++counts.liquidViscosity;
    return TRefrigR744::SatLiquidViscosity(T);
  }
};

TRefrigerantFactory::TCreators WithCountingR744() {
  TRefrigerantFactory::TCreators creators = BuiltInRefrigerantFactory().Creators();
  // The creator for internal number 11 sits at index 10, so the table is indexed by internal
  // number minus one.
  creators[11 - 1] = &TRefrigerantFactory::Make<CountingR744>;
  return creators;
}

TEST_F(QuelvorRefrig, SaturatedStatesAreKeptPerTemperatureAndOnlyTheNeededPhaseIsEvaluated) {
  static const TRefrigerantFactory factory(WithCountingR744());
  TvlkQuelvorCO2 co2(factory);
  TvlkQuelvorCO2 reference;
  ASSERT_EQ(co2.Wrapper.GetInternalNumber(), 11);
  const double T = -10;

  // A quality of 0 or 1 needs one phase only, and gives that phase's value.
  counts = {};
  // Quality 0 evaluates only the liquid volume.
  EXPECT_DOUBLE_EQ(co2.RhoTX(T, 0), 1 / reference.Wrapper.SatLiquidVolume(T + TK0, -1));
  EXPECT_EQ(counts.liquidVolume, 1);
  EXPECT_EQ(counts.vaporVolume, 0);
  counts = {};
  // The vapour check uses T + 1, so the state already kept for T cannot hide the call.
  EXPECT_DOUBLE_EQ(co2.RhoTX(T + 1, 1), 1 / reference.Wrapper.SatVaporVolume(T + 1 + TK0, -1));
  EXPECT_EQ(counts.liquidVolume, 0);
  EXPECT_EQ(counts.vaporVolume, 1);

  // Several properties and qualities at one temperature pay for each state once.
  // (The reference answers from its saturation table, the counting class
  // from the equation.)
  const auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); };
  counts = {};
  for (const double X : {0.2, 0.5, 0.8}) {
    EXPECT_PRED2(same, co2.RhoTX(T, X), reference.RhoTX(T, X)) << X;
    EXPECT_PRED2(same, co2.MuTX(T, X), reference.MuTX(T, X)) << X;
    EXPECT_PRED2(same, co2.NuTX(T, X), reference.NuTX(T, X)) << X;
  }
  // Nine calls at one temperature evaluate each saturated property exactly once.
  EXPECT_EQ(counts.liquidVolume, 1);
  EXPECT_EQ(counts.vaporVolume, 1);
  EXPECT_EQ(counts.liquidViscosity, 1);

  // Another temperature, or another refrigerant, computes afresh.
  counts = {};
  // A new temperature triggers one new liquid-volume evaluation.
  EXPECT_PRED2(same, co2.RhoTX(T - 5, 0.5), reference.RhoTX(T - 5, 0.5));
  EXPECT_EQ(counts.liquidVolume, 1);
  co2.Wrapper.SetRNumber("R22");
  reference.Wrapper.SetRNumber("R22");
  // After the switch to R22 both fluids agree exactly, so no kept CO2 state is reused.
  EXPECT_DOUBLE_EQ(co2.DensityEq(T - 5, 0.5), reference.DensityEq(T - 5, 0.5));
}

}  // namespace
}  // namespace quelvor
