#include "core/CvlkQuelvorIceSlurry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"

namespace quelvor {
namespace {

class IceSlurry : public ::testing::Test {
 protected:
  void SetUp() override { EnsureStdConversions(); }
};

struct SlurryCase {
  std::string name;
  std::function<std::unique_ptr<TvlkQuelvorIceSlurry>()> make;
  std::uint8_t carrierIndex;
  double carrierConcMin, carrierConcMax, tempMin, tempMax;
};

const SlurryCase Slurries[] = {
    {"Ice slurry, Ethanol", [] { return std::make_unique<TvlkQuelvorIceSlurryEthanol>(); }, 0, 5, 80, -36.10, -6.00},
    {"Ice slurry, NaCl", [] { return std::make_unique<TvlkQuelvorIceSlurryNaCl>(); }, 1, 5, 23, -20.66, -3.06},
    {"Ice slurry, Propylene Glycol", [] { return std::make_unique<TvlkQuelvorIceSlurryPG>(); }, 2, 15, 57, -45.66,
     -5.00},
};

TEST_F(IceSlurry, RangesComeFromTheCarrierFreezingCurve) {
  for (const SlurryCase& c : Slurries) {
    SCOPED_TRACE(c.name);
    auto slurry = c.make();
    EXPECT_EQ(slurry->TradeName, c.name);
    EXPECT_EQ(slurry->FluidName, "Ice slurry");
    EXPECT_EQ(slurry->FluidKind, fkIceSlurry);
    EXPECT_EQ(slurry->EqConcBase, cbMass);
    EXPECT_FALSE(slurry->ConcBaseChange);
    EXPECT_EQ(slurry->CarrierIndex, c.carrierIndex);
    EXPECT_EQ(slurry->CarrierConcMin, c.carrierConcMin);
    EXPECT_EQ(slurry->CarrierConcMax, c.carrierConcMax);
    double lo = 0, hi = 0;
    slurry->TMinMax(lo, hi);
    EXPECT_NEAR(lo, c.tempMin, 0.005);
    EXPECT_NEAR(hi, c.tempMax, 0.005);
    EXPECT_DOUBLE_EQ(slurry->TFreezeX(c.carrierConcMax), lo);
    slurry->XMinMax(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 35);
    // Whatever the temperature, the ice fraction may span its whole range.
    slurry->XMinMaxT(-15, lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 35);
    EXPECT_FALSE(slurry->IsStateInRange(c.tempMin - 1, 10));
    EXPECT_FALSE(slurry->IsStateInRange(c.tempMax - 0.5, 40));
    EXPECT_TRUE(slurry->IsStateInRange(c.tempMax - 0.5, 10));
  }
}

// The state of an ethanol slurry at -10 °C with 10 % ice, and its carrier's
// properties from the tables summed term by term at (19.0465 %, -10.0986 °C).
TEST_F(IceSlurry, EthanolStateAndCarrierProperties) {
  TvlkQuelvorIceSlurryEthanol slurry;
  slurry.SetCarrierState(-10, 10);
  EXPECT_NEAR(slurry.CarrierConc, 19.0465, 5e-5);
  EXPECT_NEAR(slurry.InitialConc, 17.142, 5e-4);
  EXPECT_EQ(slurry.IceFraction, 10);
  EXPECT_NEAR(slurry.FreezingPointEq(slurry.CarrierConc), -10.0986, 5e-5);
  EXPECT_NEAR(slurry.CarrierConductivity(), 0.4428579104450378, 1e-12);
  EXPECT_NEAR(slurry.CarrierDensity(), 978.1344189887024, 1e-9);
  EXPECT_NEAR(slurry.CarrierViscosity(), 9.273863160874162, 1e-10);
  EXPECT_NEAR(slurry.CarrierSpecificHeat(), 4368.864985838591, 1e-8);
  // A property call leaves its state behind for the caller to read.
  slurry.DensityEq(-20, 25);
  EXPECT_EQ(slurry.IceFraction, 25);
  EXPECT_DOUBLE_EQ(slurry.CarrierConc, slurry.ConcFromFreezingPoint(-20));
}

// Horner's scheme over rows of 6, 5, 4 and 3 coefficients must equal the plain
// double sum; every table of every carrier, at a point off both centres.
TEST(IceSlurryCarrier, PolynomialMatchesTermByTermSum) {
  const double dT = -7.3, dx = 4.1;
  for (const CarrierModel* carrier : {&EthanolCarrier(), &NaClCarrier(), &PropyleneGlycolCarrier()}) {
    for (const CarrierTable* table :
         {&carrier->Conductivity, &carrier->Density, &carrier->LnViscosity, &carrier->SpecificHeat}) {
      double sum = 0;
      std::size_t k = 0;
      for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 5 - i; ++j) sum += (*table)[k++] * std::pow(dT, i) * std::pow(dx, j);
      EXPECT_NEAR(CarrierPolynomial(*table, dT, dx), sum, 1e-12 * std::max(1.0, std::fabs(sum)));
    }
  }
}

TEST_F(IceSlurry, MixingRules) {
  for (const SlurryCase& c : Slurries) {
    SCOPED_TRACE(c.name);
    auto slurry = c.make();
    const double T = 0.5 * (c.tempMin + c.tempMax);
    // Without ice the slurry is its carrier (each call sets the state the carrier is read at).
    const double rho0 = slurry->DensityEq(T, 0);
    EXPECT_DOUBLE_EQ(rho0, slurry->CarrierDensity());
    const double k0 = slurry->ConductivityEq(T, 0);
    EXPECT_DOUBLE_EQ(k0, slurry->CarrierConductivity());
    const double mu0 = slurry->ViscosityEq(T, 0);
    EXPECT_DOUBLE_EQ(mu0, slurry->CarrierViscosity());
    // Ice lies between ice and carrier in density, conducts better and thickens.
    const double rho = slurry->DensityEq(T, 20);
    EXPECT_LT((rho - IceDensity(T)) * (rho - rho0), 0);
    EXPECT_GT(slurry->ConductivityEq(T, 20), k0);
    EXPECT_GT(slurry->ViscosityEq(T, 20), mu0);
    const double cp = slurry->SpecificHeatEq(T, 20);
    EXPECT_DOUBLE_EQ(cp, slurry->CarrierSpecificHeat());
  }
}

TEST_F(IceSlurry, EnthalpyIsZeroForLiquidAtZeroCelsius) {
  for (const SlurryCase& c : Slurries) {
    SCOPED_TRACE(c.name);
    auto slurry = c.make();
    EXPECT_EQ(slurry->Enthalpy(0, 0), 0.0);
    EXPECT_EQ(slurry->HTX(0, 0), NAValue);  // outside the slurry's temperatures and ice fractions
    slurry->Validate = false;
    EXPECT_EQ(slurry->HTX(0, 0), 0.0);
    // Ice lowers the enthalpy by its latent heat and sensible heat.
    EXPECT_LT(slurry->Enthalpy(-10, 20), slurry->Enthalpy(-10, 10));
  }
}

TEST_F(IceSlurry, EnthalpyDifferencesAndGlide) {
  TvlkQuelvorIceSlurryEthanol slurry;
  // Same ice fraction: nothing melts, whatever the mismatch of the carrier's
  // two fits (Tf(X(T)) is not T).
  for (const SlurryCase& c : Slurries) {
    SCOPED_TRACE(c.name);
    auto each = c.make();
    for (const double T : {-12.0, -10.0, -8.0}) {
      for (const double X : {5.0, 10.0, 20.0}) {
        EXPECT_EQ(each->DHTX(T, X, X), 0.0) << T << " " << X;
        EXPECT_EQ(each->TemperatureGlide, 0.0);
      }
    }
  }
  // A little less ice takes up a little heat: no step at equal fractions.
  const double small = slurry.DHTX(-10, 20, 19.999);
  EXPECT_GT(small, 0);
  EXPECT_LT(small, slurry.DHTX(-10, 20, 19.99));

  // Melting ice needs heat and raises the equilibrium temperature.
  EXPECT_GT(slurry.DHTX(-10, 20, 5), 0);
  EXPECT_GT(slurry.TemperatureGlide, 0);

  // All ice leaves no liquid to hold the solute.
  EXPECT_EQ(slurry.EnthalpyDiff(-10, 10, 100), NAValue);

  // Melting everything ends at the freezing point of the whole slurry.
  const double melt = slurry.HEvapTX(-10, 10);
  EXPECT_GT(melt, 0);
  EXPECT_NEAR(slurry.TemperatureGlide, slurry.FreezingPointEq(slurry.InitialConc) + 10, 1e-12);
  EXPECT_GT(slurry.TemperatureGlide, 0);
}

TEST(IceSlurryFriction, RegimesByIceFractionAndReynolds) {
  struct Case {
    const char* what;
    double Re, x, c, f;
  };
  // rho 1000 kg/m^3, mu 0.01 Pa s, D 0.05 m.
  const Case cases[] = {
      {"no ice, turbulent: Blasius", 5000, 1e-9, 20, 0.037626513118686096},
      {"no ice, laminar: Newtonian", 1000, 1e-9, 20, 0.064},
      {"much ice: Bingham laminar", 1000, 30, 20, 1.938641482666667},
      {"between: linear blend", 2500, 10, 20, 0.08155495279828001},
      {"negative yield stress clamped to 0", 50, -20, 0, 1.28},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(IceSlurryFrictionFactor(c.Re, 1000, 0.01, 0.05, c.x, c.c), c.f, 1e-12 * c.f) << c.what;
  EXPECT_EQ(IceSlurryYieldStress(-20, 0), 0.0);
  EXPECT_EQ(HedstromNumber(0.05, 0.0, 1000, 0.01), 0.0);
}

TEST_F(IceSlurry, PipePressureDrop) {
  TvlkQuelvorIceSlurryNaCl slurry;
  ASSERT_TRUE(slurry.SetPressureDropUnit(cuPascal));
  const double T = -10, X = 15, u = 1.2, L = 10, D = 0.04;
  const double dp = slurry.PressureDropTX(T, X, u, L, D, 1e-5);
  const double rho = slurry.DensityEq(T, X);
  const double mu = slurry.ViscosityEq(T, X);
  const double f = slurry.IceSlurryFrictionFactor(rho * u * D / (mu * 0.001), rho, mu * 0.001, D);
  EXPECT_DOUBLE_EQ(slurry.FrictionFactor, f);
  EXPECT_NEAR(dp, f * L * rho * u * u / (2 * D), 1e-9 * dp);

  // From the properties themselves (viscosity in cP, the selected unit) the same.
  slurry.FrictionFactor = 0;
  EXPECT_NEAR(slurry.PressureDrop(rho, mu, u, L, D, 1e-5), dp, 1e-9 * dp);
  EXPECT_DOUBLE_EQ(slurry.FrictionFactor, f);

  // In kPa and with the temperature in K.
  ASSERT_TRUE(slurry.SetPressureDropUnit(cuKiloPascal));
  ASSERT_TRUE(slurry.SetTemperatureUnit(cuKelvin));
  EXPECT_NEAR(slurry.PressureDropTX(T + 273.15, X, u, L, D, 1e-5), dp / 1000, 1e-9 * dp);
}

TEST_F(IceSlurry, PipePressureDropWithoutFlowIsNotAvailable) {
  TvlkQuelvorIceSlurryPG slurry;
  EXPECT_EQ(slurry.PressureDropTX(-10, 10, 0, 10, 0.04, 0), NAValue);
  EXPECT_EQ(slurry.PressureDropTX(-10, 10, 1, 10, 0, 0), NAValue);
  EXPECT_EQ(slurry.PressureDrop(1000, 5, 1, 10, 0.04, 0) > 0, true);
  EXPECT_EQ(slurry.PressureDrop(1000, 0, 1, 10, 0.04, 0), NAValue);
  EXPECT_EQ(slurry.PressureDrop(NAValue, 5, 1, 10, 0.04, 0), NAValue);
  EXPECT_EQ(slurry.PressureDropTX(NAValue, 10, 1, 10, 0.04, 0), NAValue);
}

// A point answers, without any state, bit for bit what the carrier's own
// operations give once SetCarrierState has placed the carrier, and the
// equations answer the same while recording that state: over each range, its
// ends, outside it (validation off) and at ice fractions from none to most.
TEST_F(IceSlurry, APointAnswersWhatTheCarrierOperationsGiveAndTheEquationsKeepTheirState) {
  for (const SlurryCase& c : Slurries) {
    SCOPED_TRACE(c.name);
    auto slurry = c.make();
    auto equations = c.make();
    const double lo = slurry->TempMin;
    const double hi = slurry->TempMax;
    std::vector<double> temperatures{lo, hi, std::nextafter(lo, -1e9), std::nextafter(hi, 1e9), lo - 10, hi + 5, 0.0};
    for (int i = 1; i < 40; ++i) temperatures.push_back(lo + (hi - lo) * i / 40);
    for (const double T : temperatures) {
      for (const double X : {0.0, 1.0, 12.5, 35.0, 60.0}) {
        SCOPED_TRACE("T " + std::to_string(T) + " X " + std::to_string(X));
        const TIceSlurryPoint point(slurry->Carrier(), T, X);
        slurry->SetCarrierState(T, X);
        const double iceDensity = IceDensity(T);
        const double carrierDensity = slurry->CarrierDensity();
        const double phi = IceVolumeFraction(X, iceDensity, carrierDensity);
        const double density = IceSlurryDensity(X, iceDensity, carrierDensity);
        const double cp = slurry->CarrierSpecificHeat();
        const double conductivity = IceSlurryConductivity(slurry->CarrierConductivity(), phi);
        const double viscosity = IceSlurryViscosity(slurry->CarrierViscosity(), slurry->Carrier().ViscosityFactor, phi);
        // The same double, not merely a close one.
        EXPECT_EQ(point.CarrierConc(), slurry->CarrierConc);
        EXPECT_EQ(point.Density(), density);
        EXPECT_EQ(point.SpecificHeat(), cp);
        EXPECT_EQ(point.Conductivity(), conductivity);
        EXPECT_EQ(point.Viscosity(), viscosity);

        EXPECT_EQ(equations->DensityEq(T, X), point.Density());
        EXPECT_EQ(equations->SpecificHeatEq(T, X), point.SpecificHeat());
        EXPECT_EQ(equations->ConductivityEq(T, X), point.Conductivity());
        EXPECT_EQ(equations->ViscosityEq(T, X), point.Viscosity());
        EXPECT_EQ(equations->CarrierConc, slurry->CarrierConc);
        EXPECT_EQ(equations->IceFraction, slurry->IceFraction);
        EXPECT_EQ(equations->InitialConc, slurry->InitialConc);
      }
    }
  }
}

}  // namespace
}  // namespace quelvor
