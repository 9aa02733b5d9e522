/*
 * Checks the comparison-table helpers: VelocityFromFlowSpec for each flow specification and its
 * not-available cases, WaterPumpPower against PressureGradient, and SolveDiameterForPressureDrop
 * across the catalogue. The catalogue test loads the fluids from the source tree's data folder in
 * base units. It takes propylene glycol - water at 50 mm as the reference, then requires every
 * liquid with a state at -15 °C (freezing point -20 °C) to find a diameter that gives the
 * reference's pressure drop.
 */
#include "app/UCompareTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/CvlkColebrook.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/CvlkQuelvorPure.h"
#include "core/CvlkQuelvorSolution.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"

namespace quelvor {
namespace {

// pi * 0.05^2 / 4 ≈ 1.9635e-3 m^2.
constexpr double Area50mm = 0.05 * 0.05 * std::numbers::pi / 4;

TEST(CompareTable, FlowSpecificationsGiveTheirVelocity) {
  TCompareFlow flow;
  flow.Velocity = 1.5;
  flow.MassFlow = 2.0;
  flow.VolumeFlow = 0.003;
  flow.Capacity = 100000;
  flow.DT = 3;
  const struct {
    TCompareFlowSpec spec;
    double expected;
  } cases[] = {{TCompareFlowSpec::Velocity, 1.5},
               {TCompareFlowSpec::MassFlow, 2.0 / 1000 / Area50mm},
               {TCompareFlowSpec::VolumeFlow, 0.003 / Area50mm},
               {TCompareFlowSpec::CapacityFlow, 100000.0 / (3 * 4000) / 1000 / Area50mm}};  // 8.33 kg/s
  for (const auto& c : cases) {
    flow.Spec = c.spec;
    // Diameter 0.05, density 1000, cp 4000. Capacity: 100000 / (3 * 4000) ≈ 8.33 kg/s, /1000 ≈
    // 0.00833 m^3/s, / area ≈ 4.24 m/s; mass flow 2 kg/s gives ≈ 1.02 m/s.
    EXPECT_NEAR(VelocityFromFlowSpec(flow, 0.05, 1000, 4000), c.expected, 1e-12 * c.expected);
  }
  flow.Spec = TCompareFlowSpec::MassFlow;
  // A zero diameter, a not-available density and, below, a zero temperature difference each yield
  // NAValue.
  EXPECT_EQ(VelocityFromFlowSpec(flow, 0, 1000, 4000), NAValue);
  EXPECT_EQ(VelocityFromFlowSpec(flow, 0.05, NAValue, 4000), NAValue);
  flow.Spec = TCompareFlowSpec::CapacityFlow;
  flow.DT = 0;
  EXPECT_EQ(VelocityFromFlowSpec(flow, 0.05, 1000, 4000), NAValue);
}

TEST(CompareTable, WaterPumpPowerIsFlowTimesWatersPressureDrop) {
  // 50 mm, 1.5 m/s: Re = 999.79 * 1.5 * 0.05 / 0.0013076 = 57346, turbulent.
  const double gradient = PressureGradient(999.79415, 1.5, 0.05, 0.00130759374, 4.5e-5);
  EXPECT_GT(gradient, 400);
  EXPECT_LT(gradient, 900);
  // Power is volume flow times the gradient over 10 m: 1.9635e-3 * 1.5 * gradient * 10.
  EXPECT_NEAR(WaterPumpPower(0.05, 10, 1.5, 4.5e-5), Area50mm * 1.5 * gradient * 10, 1e-12);
  EXPECT_EQ(WaterPumpPower(0, 10, 1.5, 0), NAValue);
}

// Every liquid of the catalogue (built-in products and Freezium, shipped water
// solutions) at a freezing point of -20 °C and -15 °C, for the pressure drop
// of a reference fluid at 50 mm: each gets a diameter that reproduces it.
TEST(CompareTable, EveryLiquidFindsTheDiameterOfTheReferencePressureDrop) {
  EnsureStdConversions();
  TFluidsList registry;
  RegisterPureFluids(registry);
  RegisterSolutionFluids(registry);
  TvlkQuelvor fluids(registry, std::string(QUELVOR_SOURCE_DIR) + "/data/Fluids", 0);
  fluids.UseBaseUnits();
  const double T = -15, Tf = -20, L = 10, eps = 4.5e-5;

  struct State {
    double x, rho, cp, mu;
  };
  // Rejects a fluid when -15 is outside its range, when the concentration for a -20 freezing point
  // is not available or outside 0..100, or when any property is not available; pure fluids take
  // concentration 0.
  const auto stateOf = [&](TvlkQuelvorFluid& fluid, State& s) {
    double lo, hi;
    fluid.TMinMax(lo, hi);
    if (T < lo || T > hi) return false;
    s.x = fluid.FluidKind == fkPure ? 0 : fluid.XTFreeze(Tf);
    if (IsNA(s.x) || s.x < 0 || s.x > 100) return false;
    s.rho = fluid.RhoTX(T, s.x);
    s.cp = fluid.CpTX(T, s.x);
    s.mu = fluid.MuTX(T, s.x);
    return !IsNA(s.rho) && !IsNA(s.cp) && !IsNA(s.mu);
  };

  // The first flow is a fixed 1.5 m/s; the second is a 100 kW duty at 3 K.
  TCompareFlow flows[2];
  flows[0].Velocity = 1.5;
  flows[1].Spec = TCompareFlowSpec::CapacityFlow;
  flows[1].Capacity = 100000;
  flows[1].DT = 3;
  for (const TCompareFlow& flow : flows) {
    // Chosen again for each flow because the inner loop leaves the index on the last fluid.
    fluids.SetFluidIndex(registry.FluidIndexByName("Propylene glycol - water"));
    State ref;
    ASSERT_TRUE(stateOf(*fluids.Fluid(), ref));
    const double uRef = VelocityFromFlowSpec(flow, 0.05, ref.rho, ref.cp);
    const double dpRef = fluids.Fluid()->PressureDrop(ref.rho, ref.mu, uRef, L, 0.05, eps);
    ASSERT_GT(dpRef, 0);

    int evaluated = 0;
    for (int i = 0; i < fluids.GetFluidCount(); ++i) {
      fluids.SetFluidIndex(i);
      TvlkQuelvorFluid& fluid = *fluids.Fluid();
      State s;
      if (!stateOf(fluid, s)) continue;
      ++evaluated;
      SCOPED_TRACE(fluid.TradeName + (flow.Spec == TCompareFlowSpec::Velocity ? " at 1.5 m/s" : " at 100 kW, 3 K"));
      const TDiameterSolution solution = SolveDiameterForPressureDrop(fluid, flow, dpRef, eps, L, s.mu, s.cp, s.rho);
      ASSERT_TRUE(solution.Found);
      EXPECT_GT(solution.D, 0.01);
      EXPECT_LT(solution.D, 0.2);
      // Exact equality: the solver's velocity must be the very double VelocityFromFlowSpec gives
      // at the diameter it found.
      EXPECT_EQ(solution.u, VelocityFromFlowSpec(flow, solution.D, s.rho, s.cp));
      // The allowed miss is the larger of the solver's tolerance and 1e-12 of the reference drop.
      EXPECT_LE(std::fabs(fluid.PressureDrop(s.rho, s.mu, solution.u, L, solution.D, eps) - dpRef),
                std::max(DiameterSolverTolerance, 1e-12 * dpRef));
      // At a fixed velocity the smooth laminar-turbulent blend makes the
      // pressure drop rise with the diameter over part of the transition, so
      // a smaller diameter can give the same drop; with a fixed duty the drop
      // falls steadily and the reference gets its own diameter back.
      if (fluid.TradeName == "Propylene glycol - water" && flow.Spec != TCompareFlowSpec::Velocity) {
        EXPECT_NEAR(solution.D, 0.05, 1e-9);
      }
    }
    // A lower bound on the fluids compared, so that stateOf rejecting too many fails the test
    // instead of leaving it nearly empty.
    EXPECT_GE(evaluated, 15);
  }
  fluids.RestoreUnits();
}

TEST(CompareTable, NoPositivePressureDropGivesNoDiameter) {
  EnsureStdConversions();
  TFluidsList registry;
  RegisterSolutionFluids(registry);
  TvlkQuelvor fluids(registry, "", 0);
  fluids.UseBaseUnits();
  TCompareFlow flow;
  // A zero, a negative and a not-available drop each give Found false; the other arguments are
  // ordinary liquid values.
  for (const double dpRef : {0.0, -5.0, NAValue})
    EXPECT_FALSE(SolveDiameterForPressureDrop(*fluids.Fluid(), flow, dpRef, 0, 10, 5, 3500, 1050).Found);
  fluids.RestoreUnits();
}

}  // namespace
}  // namespace quelvor
