/*
 * Checks how the built-in coolants register and behave. UnitsInto wires three registration units,
 * plus an optional carbon-dioxide step, into a registry owned by the test. RegisterBuiltInFluids
 * must then lay the entries out in the trade-name order of each registration order. Each entry's
 * FluidClass factory must build a fluid whose names match the entry. The PropertySweep fixture
 * walks every registered fluid over its temperature and concentration ranges: getters must give
 * finite, plausible values inside the range and NAValue outside it. EnsureStdConversions is called
 * before any fluid is built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/CvlkQuelvorPure.h"
#include "core/CvlkQuelvorSolution.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"

namespace quelvor {
namespace {

// The same text is used for the test's own carbon-dioxide entry and in both expected orders, so an
// entry in the wrong slot shows up as a mismatch of names.
const char* const CarbonDioxide = "ASHRAE, Carbon dioxide";

// The three built-in units registering into a registry of the test's own; the
// carbon-dioxide step is the slot its own unit fills.
TBuiltInFluidUnits UnitsInto(TFluidsList& registry, bool withCarbonDioxide) {
  TBuiltInFluidUnits units;
  // Every lambda captures the registry by reference, so the returned units may run only while that
  // registry lives. Each caller here passes them straight into RegisterBuiltInFluids within the
  // same statement.
  units.IceSlurries = [&registry] { RegisterIceSlurryFluids(registry); };
  units.Solutions = [&registry] { RegisterSolutionFluids(registry); };
  units.PureProducts = [&registry] { RegisterPureFluids(registry); };
  // Without carbon dioxide the slot is left default-constructed, and the liquids-only
  // registrations below depend on RegisterBuiltInFluids coping with that.
  if (withCarbonDioxide)
    units.CarbonDioxide = [&registry] {
      registry.AddFluid(FluidInfoBuiltIn, "Carbon dioxide", "", CarbonDioxide, "", "", nullptr);
    };
  return units;
}

std::vector<std::string> TradeNames(const TFluidsList& registry) {
  std::vector<std::string> names;
  for (int i = 0; i < registry.Count(); ++i) names.push_back(registry.Entry(i).TradeName);
  return names;
}

// The main program starts with the three ice slurries, puts carbon dioxide fourth, then Freezium
// and the ten brines. That makes fifteen names.
const std::vector<std::string> MainProgramOrder{
    "Ice slurry, Propylene Glycol", "Ice slurry, Ethanol", "Ice slurry, NaCl", CarbonDioxide, "Freezium",
    "Aspen Temper -10", "Aspen Temper -20", "Aspen Temper -30", "Aspen Temper -40", "Aspen Temper -55",
    "HYCOOL 20", "HYCOOL 30", "HYCOOL 40", "HYCOOL 45", "HYCOOL 50"};
// The library order holds the same fifteen names, with the brines first, then Freezium, carbon
// dioxide and the ice slurries last.
const std::vector<std::string> LibraryOrder{
    "Aspen Temper -10", "Aspen Temper -20", "Aspen Temper -30", "Aspen Temper -40", "Aspen Temper -55",
    "HYCOOL 20", "HYCOOL 30", "HYCOOL 40", "HYCOOL 45", "HYCOOL 50", "Freezium", CarbonDioxide,
    "Ice slurry, Propylene Glycol", "Ice slurry, Ethanol", "Ice slurry, NaCl"};

// The list is taken by value, so erasing from it leaves the shared expected orders untouched.
// std::erase drops every equal entry.
std::vector<std::string> Without(std::vector<std::string> names, const std::string& name) {
  std::erase(names, name);
  return names;
}

TEST(BuiltInCoolants, RegisterAtTheirPositionsInBothOrders) {
  struct Case {
    TFluidRegistrationOrder order;
    // This refers to the namespace-scope vectors, which outlive the loop.
    const std::vector<std::string>& expected;
  };
  for (const Case& c : {Case{TFluidRegistrationOrder::MainProgram, MainProgramOrder},
                        Case{TFluidRegistrationOrder::Library, LibraryOrder}}) {
    TFluidsList withCarbonDioxide;
    RegisterBuiltInFluids(c.order, UnitsInto(withCarbonDioxide, true));
    EXPECT_EQ(TradeNames(withCarbonDioxide), c.expected);

    // Until carbon dioxide registers, the others keep their relative order.
    TFluidsList liquidsOnly;
    RegisterBuiltInFluids(c.order, UnitsInto(liquidsOnly, false));
    EXPECT_EQ(TradeNames(liquidsOnly), Without(c.expected, CarbonDioxide));

    // Registering again adds nothing.
    RegisterBuiltInFluids(c.order, UnitsInto(liquidsOnly, false));
    // Fifteen names minus carbon dioxide leaves 14. Running the same units a second time must
    // leave that count as it is, so an entry that is already present is not appended again.
    EXPECT_EQ(liquidsOnly.Count(), 14);
  }
}

// Each entry's names match the fluid its class creates.
TEST(BuiltInCoolants, EntriesDescribeTheirClasses) {
  EnsureStdConversions();
  TFluidsList registry;
  RegisterBuiltInFluids(TFluidRegistrationOrder::MainProgram, UnitsInto(registry, false));
  for (int i = 0; i < registry.Count(); ++i) {
    const TFluidInfo& entry = registry.Entry(i);
    SCOPED_TRACE(entry.TradeName);
    EXPECT_EQ(entry.Kind, FluidInfoBuiltIn);
    EXPECT_TRUE(entry.FileName.empty());
    EXPECT_TRUE(entry.Formula.empty());
    // Only the Aspen Temper -10 entry carries a CAS text; every other entry must leave it empty.
    EXPECT_EQ(entry.CASNr, entry.TradeName == "Aspen Temper -10" ? "CAS 127-08-2 590-29-4" : "");
    ASSERT_NE(entry.FluidClass, nullptr);
    // FluidClass is a factory, so each entry builds its own fresh fluid here.
    const auto fluid = entry.FluidClass();
    EXPECT_EQ(fluid->TradeName, entry.TradeName);
    EXPECT_EQ(fluid->FluidName, entry.FluidName);
  }
}

// Every getter over a 1 K grid inside the valid area, at concentrations across
// the range: finite, physically ordered values; not available outside.
class PropertySweep : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureStdConversions();
    RegisterBuiltInFluids(TFluidRegistrationOrder::MainProgram, UnitsInto(registry, false));
  }

  // A pure fluid is sampled only at concentration 0. Other kinds get four points; for example, a
  // range of 0 to 0.4 gives 0, 0.1, 0.2 and 0.4.
  static std::vector<double> Concentrations(TvlkQuelvorFluid& fluid) {
    if (fluid.FluidKind == fkPure) return {0};
    double lo = 0, hi = 0;
    fluid.XMinMax(lo, hi);
    return {lo, lo + 0.25 * (hi - lo), 0.5 * (lo + hi), hi};
  }

  // previousMu is NAValue on the first step of a sweep, which skips the viscosity-ordering check.
  static void ExpectPhysical(TvlkQuelvorFluid& fluid, double T, double X, double previousMu) {
    const double rho = fluid.RhoTX(T, X);
    const double cp = fluid.CpTX(T, X);
    const double k = fluid.CondTX(T, X);
    const double mu = fluid.MuTX(T, X);
    const double nu = fluid.NuTX(T, X);
    for (const double v : {rho, cp, k, mu, nu, fluid.HTEFTX(T, X), fluid.PrandtlTX(T, X)}) {
      ASSERT_FALSE(IsNA(v));
      ASSERT_GT(v, 0);
    }
    EXPECT_GT(rho, 900);
    EXPECT_LT(rho, 1400);
    EXPECT_GT(cp, 2000);
    EXPECT_LT(cp, 4500);
    EXPECT_LT(k, 1.0);
    // The kinematic viscosity must equal 1000 * mu / rho to a relative 1e-9. For example, mu 0.005
    // and rho 1000 give nu 0.005.
    EXPECT_NEAR(nu, 1000 * mu / rho, 1e-9 * nu);
    if (fluid.FluidKind != fkIceSlurry) {
      EXPECT_GT(rho, 1000);  // the brines are denser than water
    }
    if (!IsNA(previousMu)) {
      EXPECT_GT(mu, previousMu);  // thicker as the temperature falls
    }
    EXPECT_FALSE(IsNA(fluid.HTX(T, X)));
    // An ice slurry's freezing functions take the carrier's concentration, not the ice fraction.
    if (fluid.FluidKind != fkIceSlurry) {
      EXPECT_FALSE(IsNA(fluid.TFreezeX(X)));
    }
    if (fluid.FluidKind == fkPure) {
      // For a pure fluid, the T-only getters must return exactly what the TX getters return.
      EXPECT_EQ(fluid.RhoT(T), rho);
      EXPECT_EQ(fluid.MuT(T), mu);
    }
  }

  TFluidsList registry;
};

TEST_F(PropertySweep, EveryBuiltInFluidInsideItsValidArea) {
  for (int i = 0; i < registry.Count(); ++i) {
    auto fluid = registry.Entry(i).FluidClass();
    SCOPED_TRACE(fluid->TradeName);
    for (const double X : Concentrations(*fluid)) {
      SCOPED_TRACE(X);
      double lo = 0, hi = 0;
      fluid->TMinMaxX(X, lo, hi);
      ASSERT_LT(lo, hi);
      double previousMu = NAValue;
      // The sweep steps down from hi in 1 K steps. It reaches lo only when hi - lo is a whole
      // number, so lo is checked again afterwards.
      for (double T = hi; T >= lo; T -= 1.0) {
        SCOPED_TRACE(T);
        ExpectPhysical(*fluid, T, X, previousMu);
        // The value is stored after the check, so each step is compared with the step 1 K warmer.
        previousMu = fluid->MuTX(T, X);
      }
      // NAValue skips the ordering check, because the last step of the loop may already have been
      // at lo.
      ExpectPhysical(*fluid, lo, X, NAValue);
    }
  }
}

TEST_F(PropertySweep, NotAvailableOutsideTheValidArea) {
  for (int i = 0; i < registry.Count(); ++i) {
    auto fluid = registry.Entry(i).FluidClass();
    SCOPED_TRACE(fluid->TradeName);
    double lo = 0, hi = 0;
    fluid->TMinMax(lo, hi);
    double xlo = 0, xhi = 0;
    fluid->XMinMax(xlo, xhi);
    const double X = 0.5 * (xlo + xhi);
    if (fluid->FluidKind == fkIceSlurry) {
      // No T-only equations; the ice fraction is range-checked like a concentration.
      EXPECT_EQ(fluid->RhoT(0.5 * (lo + hi)), NAValue);
      EXPECT_EQ(fluid->RhoTX(0.5 * (lo + hi), xhi + 1), NAValue);
      EXPECT_EQ(fluid->RhoTX(0.5 * (lo + hi), xlo - 1), NAValue);
    }
    // Each case sits one kelvin outside either end of the fluid's overall temperature range.
    for (const double T : {lo - 1, hi + 1}) {
      for (const double v : {fluid->RhoTX(T, X), fluid->CpTX(T, X), fluid->CondTX(T, X), fluid->MuTX(T, X),
                             fluid->NuTX(T, X), fluid->HTEFTX(T, X)})
        EXPECT_EQ(v, NAValue) << T;
    }
    if (fluid->FluidKind == fkSolution) {
      EXPECT_EQ(fluid->RhoTX(0, xhi + 1), NAValue);
      EXPECT_EQ(fluid->RhoTX(0, xlo - 1), NAValue);
      // One kelvin below the freezing point at the middle concentration must already be outside
      // the valid area.
      EXPECT_EQ(fluid->MuTX(fluid->TFreezeX(X) - 1, X), NAValue);
    }
  }
}

}  // namespace
}  // namespace quelvor
