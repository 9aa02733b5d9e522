/*
 * Tests the fluid property class by giving it small closed-form equations, so every getter can be
 * checked against a value worked out by hand. TestSolution has mass/volume concentration,
 * TestProduct depends on temperature alone, and KinkedFreezingCurve has a freezing curve with a
 * flat start. The fixture registers the standard conversions once per suite. SelectNonDefaultUnits
 * switches every quantity away from its default unit, which lets a getter's result be compared
 * with the internal-unit result passed through ConvertValue. The cases cover range checks under
 * Validate, concentration bases, inverting the freezing curve, unit resolution checked bit for bit
 * against the registry, the pipe formulas, Assign, and degenerate inputs.
 */
#include "core/CvlkQuelvorFluid.h"

#include "core/CvlkColebrook.h"
#include "core/UvlkConvUtils.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace quelvor {
namespace {

// Non-default units of the standard table.
constexpr ConvTypeNumber kFahrenheit = 115;
// Each code is used only through the setters, and SelectNonDefaultUnits asserts that every one is
// accepted for its quantity.
constexpr ConvTypeNumber kPoundPerCubicFoot = 147;
constexpr ConvTypeNumber kPsi = 194;
constexpr ConvTypeNumber kBtuPerPoundF = 275;
constexpr ConvTypeNumber kBtuPerPound = 299;
constexpr ConvTypeNumber kBtuPerHourFootF = 306;
constexpr ConvTypeNumber kPoundPerFootHour = 323;
constexpr ConvTypeNumber kSquareFootPerHour = 330;
constexpr ConvTypeNumber kBtuPerHourSquareFootF = 333;
constexpr ConvTypeNumber kFootPerSecond = 361;

// A glycol-like solution in mass %, convertible to volume % (vol = 0.9 mass).
// Freezing point -0.5 K per %; valid 0..60 % and -50..100 °C.
class TestSolution : public TvlkQuelvorFluid {
 public:
  // The equations take mass % (EqConcBase), and ConcBaseChange lets callers work in volume %
  // instead. With these limits the freezing curve runs from 0 °C at 0 % down to -30 °C at 60 %,
  // which is what the range tests expect.
  TestSolution() {
    FluidKind = fkSolution;
    FluidName = "Test glycol";
    TradeName = "Test solution";
    EqConcBase = cbMass;
    ConcBaseChange = true;
    ConcMin = 0;
    ConcMax = 60;
    TempMin = -50;
    TempMax = 100;
  }
  // For example, 30 mass % gives 27 vol %; the reverse division gives 30 again.
  double ConcMassToVol(double X) override { return 0.9 * X; }
  double ConcVolToMass(double X) override { return X / 0.9; }
  // At 30 % this gives -15 °C, the exact lower edge used in SolutionRangeChecksFollowValidate.
  double FreezingPointEq(double X) override { return -0.5 * X; }
  // At 20 °C and 30 % this gives 1000 + 60 - 6 = 1054 kg/m^3.
  double DensityEq(double T, double X) override { return 1000 + 2 * X - 0.3 * T; }
  double SpecificHeatEq(double T, double X) override { return 4200 - 20 * X + T; }
  double ConductivityEq(double T, double X) override { return 0.6 - 0.003 * X + 0.001 * T; }
  // The result is read as centipoise, since PropertyFormulas multiplies by 1e-3 to get Pa·s.
  double ViscosityEq(double T, double X) override { return (1 + 0.05 * X) * std::exp(-0.02 * T); }
};

// A ready-mixed product: properties of T only, freezes at -20 °C.
class TestProduct : public TvlkQuelvorFluid {
 public:
  // FluidKind keeps its default, and TFreeze equals TempMin, so the freezing point is also the
  // lowest valid temperature.
  TestProduct() {
    TradeName = "Test product";
    TFreeze = -20;
    TempMin = -20;
    TempMax = 40;
  }
  double DensityEqT(double T) override { return 1200 - 0.5 * T; }
  double SpecificHeatEqT(double T) override { return 3000 + 2 * T; }
  double ConductivityEqT(double T) override { return 0.5 + 0.001 * T; }
  double ViscosityEqT(double T) override { return 5 * std::exp(-0.03 * T); }
};

// Freezing point 0 °C up to `flatUntil` %, falling 2 K per % above it.
class KinkedFreezingCurve : public TestSolution {
 public:
  // ConcMax is raised to 100 so the curve can fall as far as -2·(100 - flatUntil) °C.
  explicit KinkedFreezingCurve(double flatUntil) : flatUntil_(flatUntil) { ConcMax = 100; }
  // With flatUntil 51, X = 51.5 gives -2·0.5 = -1 °C, the case checked in
  // ConcentrationFromFreezingPoint.
  double FreezingPointEq(double X) override { return X <= flatUntil_ ? 0.0 : -2.0 * (X - flatUntil_); }

 private:
  double flatUntil_;
};

class QuelvorFluid : public ::testing::Test {
 protected:
  // Conversions and unit setters need the standard registry filled before any test of the suite
  // runs.
  static void SetUpTestSuite() { EnsureStdConversions(); }

  // A failed ASSERT here returns only from this helper, so the calling test goes on with whatever
  // units were already set.
  static void SelectNonDefaultUnits(TvlkQuelvorFluid& f) {
    ASSERT_TRUE(f.SetTemperatureUnit(kFahrenheit));
    ASSERT_TRUE(f.SetDensityUnit(kPoundPerCubicFoot));
    ASSERT_TRUE(f.SetSpecificHeatUnit(kBtuPerPoundF));
    ASSERT_TRUE(f.SetConductivityUnit(kBtuPerHourFootF));
    ASSERT_TRUE(f.SetDynamicViscosityUnit(kPoundPerFootHour));
    ASSERT_TRUE(f.SetKinematicViscosityUnit(kSquareFootPerHour));
    ASSERT_TRUE(f.SetEnthalpyUnit(kBtuPerPound));
    ASSERT_TRUE(f.SetPressureUnit(kPsi));
    ASSERT_TRUE(f.SetPressureDropUnit(kPsi));
    ASSERT_TRUE(f.SetHeatTransferCoeffUnit(kBtuPerHourSquareFootF));
    ASSERT_TRUE(f.SetDiameterUnit(cuInches));
    ASSERT_TRUE(f.SetRoughnessUnit(cuInches));
    ASSERT_TRUE(f.SetLengthUnit(cuFeet));
    ASSERT_TRUE(f.SetVelocityUnit(kFootPerSecond));
  }
};

// An NA expectation needs exactly NAValue. Otherwise the tolerance is relative, e.g. expected 1000
// allows 1e-7, and the added 1e-12 covers an expected zero.
void ExpectSameValue(double expected, double actual, const std::string& what) {
  if (IsNA(expected)) {
    EXPECT_EQ(actual, NAValue) << what;
  } else {
    EXPECT_NEAR(actual, expected, 1e-10 * std::fabs(expected) + 1e-12) << what;
  }
}

TEST_F(QuelvorFluid, DefaultsOfANewFluid) {
  TvlkQuelvorFluid f;
  EXPECT_EQ(f.FluidKind, fkPure);
  EXPECT_TRUE(f.Validate);
  EXPECT_EQ(f.GetConcBase(), cbNone);
  EXPECT_EQ(f.ConcMin, 0);
  EXPECT_EQ(f.ConcMax, 100);
  EXPECT_EQ(f.TempMin, -273.15);
  EXPECT_EQ(f.TempMax, 1000);
  EXPECT_EQ(f.TemperatureUnit(), cuCelsius);
  EXPECT_EQ(f.DynamicViscosityUnit(), cuCentipoise);
  EXPECT_EQ(f.KinematicViscosityUnit(), cuCentistokes);
  EXPECT_EQ(f.PressureUnit(), cuBar);
  EXPECT_EQ(f.PressureDropUnit(), cuKiloPascal);
  // Equations a fluid does not define are not available, not a crash.
  EXPECT_EQ(f.RhoT(20), NAValue);
  EXPECT_EQ(f.PressureDropT(20, 1, 10, 0.05, 1e-5), NAValue);
  EXPECT_EQ(f.ConcFromFreezingPoint(-10), NAValue);
}

// With Validate on, RhoTX must give the raw equation inside the range and NAValue outside it; with
// it off, it always gives the raw equation.
TEST_F(QuelvorFluid, SolutionRangeChecksFollowValidate) {
  TestSolution f;
  struct Case { double T, X; bool valid; };
  const Case cases[] = {
      {20, 30, true},
      {-15, 30, true},    // exactly at the freezing point of 30 %
      {-16, 30, false},   // below it
      {20, -1, false},    // concentration below the range
      {20, 61, false},    // above it
      {101, 10, false},   // temperature above the range
      {-60, 0, false},    // below it
  };
  for (const Case& c : cases) {
    // The expectation comes from the equation itself, so it does not depend on the getter under
    // test.
    const double equation = f.DensityEq(c.T, c.X);
    f.Validate = true;
    EXPECT_EQ(f.RhoTX(c.T, c.X), c.valid ? equation : NAValue) << c.T << ", " << c.X;
    f.Validate = false;
    EXPECT_EQ(f.RhoTX(c.T, c.X), equation) << c.T << ", " << c.X;
  }
}

TEST_F(QuelvorFluid, ProductIgnoresConcentration) {
  TestProduct f;
  // A concentration far outside any range is ignored for a product, while the temperature is still
  // checked against TempMin -20.
  EXPECT_EQ(f.RhoTX(10, 999), f.RhoT(10));
  EXPECT_EQ(f.MuTX(10, -5), f.MuT(10));
  EXPECT_EQ(f.NuTX(10, 50), f.NuT(10));
  EXPECT_EQ(f.RhoTX(-21, 0), NAValue);  // temperature still checked
  EXPECT_EQ(f.TFreezeX(77), -20);
  EXPECT_EQ(f.XTFreeze(-5), NAValue);  // one freezing point, no concentration to choose
  double lo = 0, hi = 0;
  f.TFreezeMinMax(lo, hi);
  EXPECT_EQ(lo, -20);
  EXPECT_EQ(hi, -20);
  EXPECT_EQ(f.MassToVol(42), 42);
  EXPECT_EQ(f.VolToMass(42), 42);
  ASSERT_TRUE(f.SetTemperatureUnit(kFahrenheit));
  // -20 °C is -4 °F, so TFreezeX reports in the selected temperature unit.
  EXPECT_NEAR(f.TFreezeX(0), -4, 1e-12);
}

// A refrigerant's concentration is a quality limited here to 0..1. It is not converted from the
// volume base, but it is still range-checked.
TEST_F(QuelvorFluid, OtherKindsSkipBaseConversionButNotTheRangeCheck) {
  TestSolution f;
  f.FluidKind = fkRefrigerant;
  f.ConcMin = 0;
  f.ConcMax = 1;
  f.SetConcBase(cbVolume);
  EXPECT_EQ(f.RhoTX(20, 0.8), f.DensityEq(20, 0.8));  // no conversion from volume %
  // FreezingPointEq(0.5) is -0.25 °C, so -40 °C lies below it.
  EXPECT_EQ(f.RhoTX(-40, 0.5), NAValue);              // below the freezing point
  EXPECT_EQ(f.RhoTX(20, 80), NAValue);                // a quality above 1
  EXPECT_EQ(f.PBubTX(20, 80), NAValue);
  EXPECT_EQ(f.XTFreeze(-10), NAValue);  // a quality has no freezing point
  EXPECT_EQ(f.MassToVol(0.4), 0.4);
  f.FluidKind = fkIceSlurry;
  EXPECT_EQ(f.TFreezeX(80), NAValue);
  // An ice slurry does invert its freezing curve: -0.25 °C = -0.5·X gives X = 0.5.
  EXPECT_NEAR(f.XTFreeze(-0.25), 0.5, 1e-5);
  f.Validate = false;
  EXPECT_EQ(f.RhoTX(20, 80), f.DensityEq(20, 80));
  // Unchecked, the equation is used even at 80: -0.5·80 = -40.
  EXPECT_EQ(f.TFreezeX(80), -40);
}

// Inputs and results follow the selected base. Volume % is turned into mass % before the equations
// and back again for concentration results.
TEST_F(QuelvorFluid, ConcentrationBases) {
  TestSolution f;
  EXPECT_EQ(f.GetConcBase(), cbMass);
  f.SetConcBase(cbVolume);
  EXPECT_EQ(f.GetConcBase(), cbVolume);
  f.SetConcBase(static_cast<TConcBase>(7));  // not a base: ignored
  EXPECT_EQ(f.GetConcBase(), cbVolume);
  // 27 vol % is 30 mass %.
  EXPECT_DOUBLE_EQ(f.RhoTX(20, 27), f.DensityEq(20, 27 / 0.9));
  // 27 vol % is 30 mass %, whose freezing point is -15 °C.
  EXPECT_DOUBLE_EQ(f.TFreezeX(27), -15);
  EXPECT_NEAR(f.XTFreeze(-15), 27, 1e-4);
  double lo = 0, hi = 0;
  // The upper limit 60 mass % reads as 0.9·60 = 54 vol %.
  f.XMinMax(lo, hi);
  EXPECT_DOUBLE_EQ(hi, 54);
  // At -10 °C the lowest concentration that is not frozen is 20 mass %, which is 18 vol %.
  f.XMinMaxT(-10, lo, hi);
  EXPECT_NEAR(lo, 18, 1e-5);
  EXPECT_DOUBLE_EQ(hi, 54);
  // At 27 vol % the lower temperature limit is the freezing point -15 °C, and the upper one is
  // TempMax.
  f.TMinMaxX(27, lo, hi);
  EXPECT_DOUBLE_EQ(lo, -15);
  EXPECT_DOUBLE_EQ(hi, 100);

  // Each twin tests its input in its own base: 58 mass % is valid although
  // 58 vol % would lie outside the range.
  EXPECT_DOUBLE_EQ(f.MassToVol(58), 52.2);
  // 62 mass % lies above ConcMax 60, so the conversion is refused while Validate is on.
  EXPECT_EQ(f.MassToVol(62), NAValue);
  EXPECT_DOUBLE_EQ(f.VolToMass(52.2), 58);
  // 55 vol % is above the 54 vol % equivalent of ConcMax.
  EXPECT_EQ(f.VolToMass(55), NAValue);
  f.Validate = false;
  EXPECT_DOUBLE_EQ(f.MassToVol(62), 55.8);

  // With ConcBaseChange off, the volume base cannot be chosen and mass/volume conversion is not
  // available.
  TestSolution single;
  single.ConcBaseChange = false;
  single.SetConcBase(cbVolume);
  EXPECT_EQ(single.GetConcBase(), cbMass);
  EXPECT_EQ(single.MassToVol(30), NAValue);
}

TEST_F(QuelvorFluid, RangesAndFreezingCurve) {
  TestSolution f;
  double lo = 0, hi = 0;
  // ConcMin 0 % freezes at 0 °C, so at 5 °C the full range 0..60 is open.
  f.GetConcRangeAtTemp(5, lo, hi);  // above the freezing point of ConcMin
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 60);
  f.GetConcRangeAtTemp(0, lo, hi);  // at it
  EXPECT_EQ(lo, 0);
  // At -10 °C everything below 20 % would be frozen (-0.5·20 = -10).
  f.GetConcRangeAtTemp(-10, lo, hi);
  EXPECT_NEAR(lo, 20, 1e-5);
  // The curve's extremes are -30 °C at 60 % and 0 °C at 0 %.
  f.TFreezeMinMax(lo, hi);
  EXPECT_EQ(lo, -30);
  EXPECT_EQ(hi, 0);
  // 70 % is outside the concentration range, so neither temperature limit exists.
  f.TMinMaxX(70, lo, hi);
  EXPECT_EQ(lo, NAValue);
  EXPECT_EQ(hi, NAValue);
  // 150 °C is above TempMax 100, so no concentration is valid there.
  f.XMinMaxT(150, lo, hi);
  EXPECT_EQ(lo, NAValue);
  EXPECT_EQ(f.TFreezeX(61), NAValue);
  EXPECT_EQ(f.XTFreeze(-60), NAValue);
  f.Validate = false;
  // Unchecked, 61 % gives -0.5·61 = -30.5 °C.
  EXPECT_EQ(f.TFreezeX(61), -30.5);
}

TEST_F(QuelvorFluid, ConcentrationFromFreezingPoint) {
  struct Case { double flatUntil, target, expected; };
  const Case cases[] = {
      {0, -10, 5},        // straight curve
      {51, -1, 51.5},     // flat around the start: creeps up by 0.01 until the slope shows
      {52, -1, NAValue},  // too long a creep for the iteration limit
      {0, -250, NAValue}, // below the curve's range: clamped at ConcMax, never reached
  };
  for (const Case& c : cases) {
    // A fresh fluid for each case, since the curve's kink depends on flatUntil.
    KinkedFreezingCurve f(c.flatUntil);
    const double x = f.ConcFromFreezingPoint(c.target);
    if (IsNA(c.expected)) {
      EXPECT_EQ(x, NAValue) << c.flatUntil << ", " << c.target;
    } else {
      EXPECT_NEAR(x, c.expected, 1e-5) << c.flatUntil << ", " << c.target;
    }
  }
}

// si keeps the internal units except pressure drop, which is set to Pascal to match the internal
// column. us uses SelectNonDefaultUnits and gets every input converted, so each getter must equal
// the si result converted from internal to the selected unit.
TEST_F(QuelvorFluid, GettersInOtherUnitsAgreeWithInternalUnits) {
  TestSolution si, us;
  SelectNonDefaultUnits(us);
  si.SetPressureDropUnit(cuPascal);
  const double T = 15, X = 25, u = 1.3, L = 20, D = 0.032, eps = 4.5e-5;
  const double Tf = ConvertValue(T, cuCelsius, kFahrenheit);
  const double uf = ConvertValue(u, cuMeterPerSecond, kFootPerSecond);
  const double Lf = ConvertValue(L, cuMeters, cuFeet);
  const double Din = ConvertValue(D, cuMeters, cuInches);
  const double epsIn = ConvertValue(eps, cuMeters, cuInches);

  struct Getter {
    std::string name;
    std::function<double(TvlkQuelvorFluid&, bool)> call;  // bool: in US units
    // Code 0 marks a dimensionless result, which is compared without conversion.
    ConvTypeNumber internal, selected;                     // 0: dimensionless
  };
  // Chooses the temperature in the unit of the fluid being called: 15 °C or its Fahrenheit value.
  const auto t = [&](bool us) { return us ? Tf : T; };
  const std::vector<Getter> getters = {
      {"RhoTX", [&](auto& f, bool b) { return f.RhoTX(t(b), X); }, cuKilogramPerCubicMeter, kPoundPerCubicFoot},
      {"CpTX", [&](auto& f, bool b) { return f.CpTX(t(b), X); }, cuJoulePerKilogramKelvin, kBtuPerPoundF},
      {"CondTX", [&](auto& f, bool b) { return f.CondTX(t(b), X); }, cuWattPerMeterKelvin, kBtuPerHourFootF},
      {"MuTX", [&](auto& f, bool b) { return f.MuTX(t(b), X); }, cuCentipoise, kPoundPerFootHour},
      {"NuTX", [&](auto& f, bool b) { return f.NuTX(t(b), X); }, cuCentistokes, kSquareFootPerHour},
      {"HTX", [&](auto& f, bool b) { return f.HTX(t(b), X); }, cuJoulePerKilogram, kBtuPerPound},
      {"DHTX", [&](auto& f, bool b) { return f.DHTX(t(b), X, 40); }, cuJoulePerKilogram, kBtuPerPound},
      {"TFreezeX", [&](auto& f, bool) { return f.TFreezeX(X); }, cuCelsius, kFahrenheit},
      {"XTFreeze", [&](auto& f, bool b) { return f.XTFreeze(b ? ConvertValue(-8, cuCelsius, kFahrenheit) : -8); },
       0, 0},
      {"HTEFTX", [&](auto& f, bool b) { return f.HTEFTX(t(b), X); }, 0, 0},
      {"PrandtlTX", [&](auto& f, bool b) { return f.PrandtlTX(t(b), X); }, 0, 0},
      {"ReynoldsTX", [&](auto& f, bool b) { return f.ReynoldsTX(t(b), X, b ? uf : u, b ? Din : D); }, 0, 0},
      {"PressureDropTX",
       [&](auto& f, bool b) { return f.PressureDropTX(t(b), X, b ? uf : u, b ? Lf : L, b ? Din : D, b ? epsIn : eps); },
       cuPascal, kPsi},
      {"HeatTransferCoefTX",
       [&](auto& f, bool b) {
         return f.HeatTransferCoefTX(t(b), X, b ? uf : u, b ? Lf : L, b ? Din : D, b ? epsIn : eps);
       },
       cuWattPerSquareMeterKelvin, kBtuPerHourSquareFootF},
      {"TMinMaxX.lo",
       [&](auto& f, bool) {
         double lo, hi;
         f.TMinMaxX(X, lo, hi);
         return lo;
       },
       cuCelsius, kFahrenheit},
      {"TFreezeMinMax.hi",
       [&](auto& f, bool) {
         double lo, hi;
         f.TFreezeMinMax(lo, hi);
         return hi;
       },
       cuCelsius, kFahrenheit},
  };
  for (const Getter& g : getters) {
    const double internal = g.call(si, false);
    // An NA internal result would make the comparison empty, so each case must lie in range.
    ASSERT_FALSE(IsNA(internal)) << g.name;
    const double expected = g.internal ? ConvertValue(internal, g.internal, g.selected) : internal;
    ExpectSameValue(expected, g.call(us, true), g.name);
  }
  // FrictionFactor is dimensionless and was last set by the pressure-drop getter;
  // HeatTransferCoefT leaves it alone, as PressureDropStoresFrictionFactor shows. It must
  // therefore match across unit sets.
  EXPECT_DOUBLE_EQ(us.FrictionFactor, si.FrictionFactor);

  // Product getters of T only, in Kelvin.
  TestProduct c, k;
  ASSERT_TRUE(k.SetTemperatureUnit(cuKelvin));
  // 20 °C is 293.15 K.
  const double TK = 293.15;
  ExpectSameValue(c.RhoT(20), k.RhoT(TK), "RhoT");
  ExpectSameValue(c.CpT(20), k.CpT(TK), "CpT");
  ExpectSameValue(c.CondT(20), k.CondT(TK), "CondT");
  ExpectSameValue(c.MuT(20), k.MuT(TK), "MuT");
  ExpectSameValue(c.NuT(20), k.NuT(TK), "NuT");
  ExpectSameValue(c.HTEFT(20), k.HTEFT(TK), "HTEFT");
  ExpectSameValue(c.PrandtlT(20), k.PrandtlT(TK), "PrandtlT");
  ExpectSameValue(c.ReynoldsT(20, 2, 0.05), k.ReynoldsT(TK, 2, 0.05), "ReynoldsT");
  ExpectSameValue(c.PressureDropT(20, 2, 10, 0.05, 1e-5), k.PressureDropT(TK, 2, 10, 0.05, 1e-5), "PressureDropT");
  ExpectSameValue(c.HeatTransferCoefT(20, 2, 10, 0.05, 1e-5), k.HeatTransferCoefT(TK, 2, 10, 0.05, 1e-5),
                  "HeatTransferCoefT");
  double lo = 0, hi = 0;
  // The product's range -20..40 °C reads as 253.15..313.15 K.
  k.TMinMax(lo, hi);
  EXPECT_DOUBLE_EQ(lo, 253.15);
  EXPECT_DOUBLE_EQ(hi, 313.15);
}

// A set resolves its conversions when a unit is set; what they give is what
// ConvertValue gives through the registry, to the bit, for every unit of
// every quantity's family (edges of the double range and not-available
// values included).
TEST_F(QuelvorFluid, ResolvedConversionsGiveTheRegistrysBits) {
  // The values mix signed zeros, the smallest subnormal, magnitudes near the double limit whose
  // conversions can overflow, and ordinary numbers.
  const double values[] = {0.0, -0.0, 1.0, -40.0, 32.0, 17.125, -273.15, 491.67, 1e-300, 3.7e12, -1.7e308,
                           1.7e307, 0.1, -459.67, 1e30, -1e30, 123456.789, 5e-324};
  for (std::size_t i = 0; i < FluidQuantityCount; ++i) {
    const auto q = static_cast<TFluidQuantity>(i);
    const ConvTypeNumber internal = TFluidUnits::InternalUnit(q), si = TFluidUnits::SIUnit(q);
    // Every standard code is tried for every quantity; codes outside the quantity's family must be
    // refused by Set.
    for (ConvTypeNumber code = 1; code <= StdConvTypeCount; ++code) {
      TFluidUnits units;
      if (!SameConvFamily(code, internal)) {
        EXPECT_FALSE(units.Set(q, code));
        continue;
      }
      ASSERT_TRUE(units.Set(q, code));
      // IsInternal must hold exactly when the chosen code is the internal unit.
      EXPECT_EQ(units.IsInternal(q), code == internal) << code;
      for (const double v : values) {
        const auto registry = [&](ConvTypeNumber from, ConvTypeNumber to) {
          // The registry lambda maps NA input, non-finite output and thrown errors all to NAValue,
          // the same convention expected from the resolved set.
          if (IsNA(v)) return NAValue;
          try {
            return NAIfNotFinite(ConvertValue(v, from, to));
          } catch (const std::exception&) {
            return NAValue;  // the dates' range
          }
        };
        const auto resolved = [&](auto convert) {
          try {
            return convert();
          } catch (const std::exception&) {
            return NAValue;
          }
        };
        const std::string what = "quantity " + std::to_string(i) + ", unit " + std::to_string(code) + ", " +
                                 std::to_string(v);
        const auto same = [&](double expected, double actual) {
          // Comparing bit patterns separates -0.0 from 0.0 and demands identical rounding, which
          // EXPECT_EQ on doubles would not.
          EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected)) << what;
        };
        // When the code already is the internal unit, the value must come back unchanged rather
        // than pass through the registry.
        same(code == internal ? (IsNA(v) ? NAValue : v) : registry(code, internal),
             resolved([&] { return units.ToInternal(v, q); }));
        same(code == internal ? (IsNA(v) ? NAValue : v) : registry(internal, code),
             resolved([&] { return units.FromInternal(v, q); }));
        same(code == si ? (IsNA(v) ? NAValue : v) : registry(code, si), resolved([&] { return units.ToSI(v, q); }));
        same(code == si ? (IsNA(v) ? NAValue : v) : registry(si, code), resolved([&] { return units.FromSI(v, q); }));
      }
    }
  }
}

TEST_F(QuelvorFluid, UnitSettersRefuseCodesOfAnotherFamily) {
  TestSolution f;
  // Each refused code leaves the previous unit in place, as the checks below confirm.
  EXPECT_FALSE(f.SetDensityUnit(cuCelsius));
  EXPECT_FALSE(f.SetTemperatureUnit(IllegalConvType));
  EXPECT_FALSE(f.SetPressureDropUnit(60000));
  EXPECT_FALSE(f.SetDynamicViscosityUnit(cuCentistokes));
  EXPECT_EQ(f.DensityUnit(), cuKilogramPerCubicMeter);
  EXPECT_EQ(f.TemperatureUnit(), cuCelsius);
  EXPECT_EQ(f.PressureDropUnit(), cuKiloPascal);
  EXPECT_EQ(f.DynamicViscosityUnit(), cuCentipoise);
  // The fluid must stay usable after the refused calls.
  EXPECT_NO_THROW(f.RhoTX(20, 30));
  EXPECT_TRUE(f.SetPressureUnit(cuPascal));
  EXPECT_EQ(f.PressureUnit(), cuPascal);
}

TEST_F(QuelvorFluid, PropertyFormulas) {
  TestProduct f;
  const double T = 10;
  const double rho = f.DensityEqT(T), cp = f.SpecificHeatEqT(T), k = f.ConductivityEqT(T), mu = f.ViscosityEqT(T);
  // The kinematic viscosity is mu in cP divided by rho, times 1000, giving centistokes.
  EXPECT_DOUBLE_EQ(f.NuT(T), 1000 * mu / rho);
  EXPECT_DOUBLE_EQ(f.PrandtlT(T), cp * mu * 1e-3 / k);
  EXPECT_DOUBLE_EQ(f.ReynoldsT(T, 2, 0.05), rho * 2 * 0.05 / (mu * 1e-3));
  // At T = 10 the integral is 30000 + 100 = 30100.
  EXPECT_DOUBLE_EQ(f.HTX(T, 0), 3000 * T + T * T);  // the integral of cp = 3000 + 2 T from 0 °C

  // Water-like properties give the efficiency factor of a hand calculation.
  struct Water : TvlkQuelvorFluid {
    double DensityEqT(double) override { return 998.2; }
    double SpecificHeatEqT(double) override { return 4182; }
    double ConductivityEqT(double) override { return 0.598; }
    double ViscosityEqT(double) override { return 1.002; }
  } water;
  // Constant water-like properties at 20 °C must match a hand-worked factor of about 116.7.
  EXPECT_NEAR(water.HTEFT(20), 116.7, 0.2);

  TestSolution s;
  // With cp = 4200 - 20X + T, the enthalpy from 0 °C is (4200 - 20X)·T + T²/2. The T² terms
  // cancel, so the difference is -20·20·10 = -4000.
  EXPECT_NEAR(s.DHTX(10, 20, 40), -20 * (40 - 20) * 10, 1e-9);  // cp differs by -20 J/(kg K) per %
  EXPECT_EQ(s.DHTX(10, 20, 70), NAValue);  // specific heat of 70 % not available
  EXPECT_EQ(s.HEvapTX(10, 20), NAValue);
  // With no bubble-point equation the answer is NAValue in every pressure unit, never a converted
  // NA.
  for (const ConvTypeNumber unit : {cuBar, cuPascal, kPsi}) {
    ASSERT_TRUE(s.SetPressureUnit(unit));
    EXPECT_EQ(s.PBubTX(10, 20), NAValue);
  }
}

TEST_F(QuelvorFluid, PressureDropStoresFrictionFactor) {
  TestProduct f;
  const double T = 20, u = 1.5, L = 12, D = 0.04, eps = 2e-5;
  // Viscosity is converted from cP to Pa·s to match the Colebrook helpers' SI arguments.
  const double rho = f.RhoT(T), muSI = f.MuT(T) * 1e-3;
  const double dp = f.PressureDropT(T, u, L, D, eps);
  EXPECT_DOUBLE_EQ(f.FrictionFactor, FrictionFactor(rho, u, D, muSI, eps));
  // The gradient in Pa/m times L, divided by 1000, gives the default kPa.
  EXPECT_NEAR(dp, PressureGradient(rho, u, D, muSI, eps) * L / 1000, 1e-12 * dp);  // kPa by default
  // The sign of the velocity does not change the drop.
  EXPECT_EQ(f.PressureDropT(T, -u, L, D, eps), dp);
  EXPECT_EQ(f.PressureDrop(rho, f.MuT(T), u, L, D, eps), dp);

  const double stored = f.FrictionFactor;
  // Laminar and turbulent heat-transfer calls both leave the stored factor untouched.
  f.HeatTransferCoefT(T, 0.1, L, D, eps);
  f.HeatTransferCoefT(T, 3, L, D, eps);
  EXPECT_EQ(f.FrictionFactor, stored);

  EXPECT_EQ(f.PressureDropT(-30, u, L, D, eps), NAValue);  // out of range
  // A rejected state sets the stored factor to NAValue rather than keeping the old one.
  EXPECT_EQ(f.FrictionFactor, NAValue);

  TestSolution s;
  // The result is computed at the inlet state; the outlet temperature 55 °C only has to be valid.
  EXPECT_EQ(s.PressureDropTXInOut(10, 30, 55, u, L, D, eps), s.PressureDropTX(10, 30, u, L, D, eps));
  EXPECT_EQ(s.PressureDropTXInOut(10, 30, -999, u, L, D, eps), NAValue);  // an outlet no state can have
  s.Validate = false;
  EXPECT_EQ(s.PressureDropTXInOut(10, 30, -999, u, L, D, eps), s.PressureDropTX(10, 30, u, L, D, eps));
}

TEST_F(QuelvorFluid, HeatTransferLaminarLimitAndTransition) {
  TestProduct f;
  const double T = 20, rho = f.RhoT(T), cp = f.CpT(T), k = f.CondT(T), mu = f.MuT(T);
  const double D = 0.02, eps = 1e-5;
  // Inverts Re = rho·u·D/mu_SI to get the velocity that gives a chosen Reynolds number.
  const auto velocityFor = [&](double Re) { return Re * mu * 1e-3 / (rho * D); };
  const double Pr = f.Prandtl(cp, k, mu);

  // Long pipe, Re 500: (Re·Pr·D/L)^(1/3) < 2 gives Nu = 3.66.
  const double longPipe = 500 * Pr * D / 1.0;  // length where G = 1
  EXPECT_NEAR(f.HeatTransferCoef(rho, cp, k, mu, velocityFor(500), longPipe, D, eps), 3.66 * k / D, 1e-9);
  // Short pipe: developing flow, Nu = 1.86·G.
  const double shortPipe = 500 * Pr * D / 27.0;  // G = 3
  // G = 3 gives Nu = 1.86·3 = 5.58, so h = 5.58·k/D.
  EXPECT_NEAR(f.HeatTransferCoef(rho, cp, k, mu, velocityFor(500), shortPipe, D, eps), 1.86 * 3 * k / D, 1e-9);

  // At Re 1900 the turbulent correlation enters with weight about 0.0025
  // (rho 1900 kg/m^3, mu 1 Pa·s, u 1 m/s, D 1 m: Re exactly 1900; Pr 8000).
  const double rhoT = 1900, cpT = 4000, kT = 0.5, muT = 1000, L = 1e9;
  const double f8 = FrictionFactor(rhoT, 1, 1, 1, eps) / 8;
  // The turbulent Nusselt number uses Re - 1000 = 900 and Pr = 8000, with f/8 from the Colebrook
  // helper.
  const double turbulent = f8 * 900 * 8000 / (1 + 12.7 * std::sqrt(f8) * (std::pow(8000.0, 2.0 / 3.0) - 1));
  const double w = TransitionWeight(1900);
  EXPECT_NEAR(w, 0.0025, 0.0001);
  const double h = f.HeatTransferCoef(rhoT, cpT, kT, muT, 1, L, 1, eps);
  // With D = 1 m, h = Nu·kT, blending laminar and turbulent numbers by the transition weight.
  EXPECT_NEAR(h, ((1 - w) * 3.66 + w * turbulent) * kT, 1e-9 * h);
  EXPECT_EQ(f.HeatTransferCoef(rhoT, cpT, kT, muT, -1, L, 1, eps), h);  // flow direction
  // At Re 10000 the turbulent correlation dominates and h grows more than tenfold.
  EXPECT_GT(f.HeatTransferCoef(rhoT, cpT, kT, muT, 10000.0 / 1900, L, 1, eps), 10 * h);
}

TEST_F(QuelvorFluid, AssignCopiesIdentityBasesAndUnits) {
  TestSolution source;
  source.CASNr = "CAS 1";
  source.Reference = "ref";
  source.Formula = "C2H6O2";
  source.TFreeze = -3;
  source.Validate = false;
  source.SetFileName("/tmp/x.quelvorfit");
  source.SetConcBase(cbVolume);
  SelectNonDefaultUnits(source);
  source.FrictionFactor = 0.03;

  TvlkQuelvorFluid target;
  // Assign copies identity, bases, Validate, TFreeze, file name and units. The pressure-drop unit
  // keeps the target's kPa, and the ranges and FrictionFactor keep the target's own defaults.
  target.Assign(source);
  EXPECT_EQ(target.FluidKind, fkSolution);
  EXPECT_EQ(target.FluidName, source.FluidName);
  EXPECT_EQ(target.TradeName, source.TradeName);
  EXPECT_EQ(target.CASNr, "CAS 1");
  EXPECT_EQ(target.Reference, "ref");
  EXPECT_EQ(target.Formula, "C2H6O2");
  EXPECT_EQ(target.EqConcBase, cbMass);
  EXPECT_TRUE(target.ConcBaseChange);
  EXPECT_EQ(target.GetConcBase(), cbVolume);
  EXPECT_EQ(target.TFreeze, -3);
  EXPECT_FALSE(target.Validate);
  EXPECT_EQ(target.GetFileName(), "/tmp/x.quelvorfit");
  for (std::size_t q = 0; q < FluidQuantityCount; ++q) {
    const auto quantity = static_cast<TFluidQuantity>(q);
    if (quantity == TFluidQuantity::PressureDrop) {
      EXPECT_EQ(target.Unit(quantity), cuKiloPascal);
    } else {
      EXPECT_EQ(target.Unit(quantity), source.Unit(quantity)) << q;
    }
  }
  EXPECT_EQ(target.ConcMax, 100);  // ranges stay
  EXPECT_EQ(target.TempMin, -273.15);
  EXPECT_EQ(target.FrictionFactor, 0);
}

// Every getter and pipe operation, with each argument in turn replaced by a
// degenerate value, answers a finite number or exactly NAValue.
TEST_F(QuelvorFluid, DegenerateInputsNeverGiveNaNOrThrow) {
  using Call = std::function<double(TvlkQuelvorFluid&, const double*)>;
  struct Op { std::string name; Call call; };
  // Wraps a min/max getter so that it returns lo, after checking that hi is finite and is exactly
  // NAValue whenever IsNA flags it.
  const auto lo = [](auto f) {
    return [f](TvlkQuelvorFluid& fl, const double* a) {
      double l = 0, h = 0;
      f(fl, a, l, h);
      // Any value IsNA flags must be the NAValue constant itself, not some other marker.
      EXPECT_TRUE(std::isfinite(h) && (!IsNA(h) || h == NAValue));
      return l;
    };
  };
  // Argument positions are fixed: a[0] is T or rho, a[1] X or cp, then u, L, D and eps, with
  // conductivity and viscosity at 6 and 7. T-only calls skip a[1].
  const std::vector<Op> ops = {
      {"RhoT", [](auto& f, auto a) { return f.RhoT(a[0]); }},
      {"RhoTX", [](auto& f, auto a) { return f.RhoTX(a[0], a[1]); }},
      {"CpT", [](auto& f, auto a) { return f.CpT(a[0]); }},
      {"CpTX", [](auto& f, auto a) { return f.CpTX(a[0], a[1]); }},
      {"CondT", [](auto& f, auto a) { return f.CondT(a[0]); }},
      {"CondTX", [](auto& f, auto a) { return f.CondTX(a[0], a[1]); }},
      {"MuT", [](auto& f, auto a) { return f.MuT(a[0]); }},
      {"MuTX", [](auto& f, auto a) { return f.MuTX(a[0], a[1]); }},
      {"NuT", [](auto& f, auto a) { return f.NuT(a[0]); }},
      {"NuTX", [](auto& f, auto a) { return f.NuTX(a[0], a[1]); }},
      {"HTEFT", [](auto& f, auto a) { return f.HTEFT(a[0]); }},
      {"HTEFTX", [](auto& f, auto a) { return f.HTEFTX(a[0], a[1]); }},
      {"HEvapTX", [](auto& f, auto a) { return f.HEvapTX(a[0], a[1]); }},
      {"DHTX", [](auto& f, auto a) { return f.DHTX(a[0], a[1], a[2]); }},
      {"HTX", [](auto& f, auto a) { return f.HTX(a[0], a[1]); }},
      {"PBubTX", [](auto& f, auto a) { return f.PBubTX(a[0], a[1]); }},
      {"MassToVol", [](auto& f, auto a) { return f.MassToVol(a[0]); }},
      {"VolToMass", [](auto& f, auto a) { return f.VolToMass(a[0]); }},
      {"TFreezeX", [](auto& f, auto a) { return f.TFreezeX(a[0]); }},
      {"XTFreeze", [](auto& f, auto a) { return f.XTFreeze(a[0]); }},
      {"TMinMaxX", lo([](auto& f, auto a, double& l, double& h) { f.TMinMaxX(a[0], l, h); })},
      {"XMinMaxT", lo([](auto& f, auto a, double& l, double& h) { f.XMinMaxT(a[0], l, h); })},
      {"Prandtl", [](auto& f, auto a) { return f.Prandtl(a[0], a[1], a[2]); }},
      {"PrandtlTX", [](auto& f, auto a) { return f.PrandtlTX(a[0], a[1]); }},
      {"Reynolds", [](auto& f, auto a) { return f.Reynolds(a[0], a[1], a[2], a[3]); }},
      {"ReynoldsTX", [](auto& f, auto a) { return f.ReynoldsTX(a[0], a[1], a[2], a[3]); }},
      {"PressureDrop", [](auto& f, auto a) { return f.PressureDrop(a[0], a[1], a[2], a[3], a[4], a[5]); }},
      {"PressureDropT", [](auto& f, auto a) { return f.PressureDropT(a[0], a[2], a[3], a[4], a[5]); }},
      {"PressureDropTX", [](auto& f, auto a) { return f.PressureDropTX(a[0], a[1], a[2], a[3], a[4], a[5]); }},
      {"HeatTransferCoef",
       [](auto& f, auto a) { return f.HeatTransferCoef(a[0], a[1], a[6], a[7], a[2], a[3], a[4], a[5]); }},
      {"HeatTransferCoefT", [](auto& f, auto a) { return f.HeatTransferCoefT(a[0], a[2], a[3], a[4], a[5]); }},
      {"HeatTransferCoefTX",
       [](auto& f, auto a) { return f.HeatTransferCoefTX(a[0], a[1], a[2], a[3], a[4], a[5]); }},
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Each special is an NA marker, a huge negative, zero, an infinity, NaN, or 1e308, whose
  // products overflow.
  const double specials[] = {NAValue, -1e31, 0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(), 1e308};
  // Reasonable arguments by position: T or rho, X or cp, u, L, D, eps, cond, mu.
  const double base[] = {10, 20, 1.2, 10, 0.04, 1e-5, 0.5, 3};

  TestSolution solution;
  TestProduct product;
  TestSolution solutionUS;
  TestProduct productUS;
  SelectNonDefaultUnits(solutionUS);
  SelectNonDefaultUnits(productUS);
  // Both fluid types are tried in default and non-default units, so the conversion paths also face
  // the degenerate values.
  TvlkQuelvorFluid* fluids[] = {&solution, &product, &solutionUS, &productUS};
  for (const bool validate : {true, false}) {
    for (TvlkQuelvorFluid* fluid : fluids) {
      fluid->Validate = validate;
      for (const Op& op : ops) {
        // Every position is replaced in turn, even ones an op ignores, so all 8·7 variants run for
        // each op.
        for (int arg = 0; arg < 8; ++arg) {
          for (const double s : specials) {
            double a[8];
            std::copy(std::begin(base), std::end(base), a);
            a[arg] = s;
            double r = 0;
            ASSERT_NO_THROW(r = op.call(*fluid, a)) << op.name << " arg " << arg << " = " << s;
            EXPECT_TRUE(std::isfinite(r) && (!IsNA(r) || r == NAValue))
                << op.name << " arg " << arg << " = " << s << " gave " << r << " (" << fluid->TradeName
                << (validate ? ", checked)" : ", unchecked)");
            // FrictionFactor must stay finite, so even a rejected pressure drop may store only
            // NAValue, never NaN or infinity.
            EXPECT_TRUE(std::isfinite(fluid->FrictionFactor));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quelvor
