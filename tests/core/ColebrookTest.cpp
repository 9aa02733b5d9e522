/*
 * Tests the pipe-friction helpers: the Reynolds number, the Colebrook factor, a tanh transition
 * weight centred at Re 2200, the blended friction factor and the Darcy–Weisbach pressure gradient.
 * Laminar and blended values are compared with closed forms, and turbulent ones with Moody-chart
 * values. Sign of flow must not matter, and degenerate inputs must give finite numbers or exactly
 * NAValue.
 */
#include "core/CvlkColebrook.h"

#include "core/vlkNumeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quelvor {
namespace {

// With rho = D = mu = 1 the Reynolds number equals the velocity.
double FactorAtReynolds(double Re, double eps = 0.0) { return FrictionFactor(1.0, Re, 1.0, 1.0, eps); }

TEST(Colebrook, LaminarLimitsAndBlend) {
  EXPECT_EQ(FactorAtReynolds(50.0), 64.0 / 50.0);  // no turbulent part below Re 100
  EXPECT_EQ(FactorAtReynolds(0.5), 64.0);          // laminar factor capped below Re 1
  EXPECT_EQ(FactorAtReynolds(0.0), 64.0);

  // The weights checked in the next test fit (tanh((Re - 2200) / 100) + 1) / 2. At Re 1000 that is
  // (tanh(-12) + 1) / 2, about 3.8e-11.
  const double w = TransitionWeight(1000.0);
  EXPECT_NEAR(w, 3.8e-11, 0.1e-11);
  // The laminar part at Re 1000 is 64 / 1000 = 0.064, and the weight blends it with the Colebrook
  // factor.
  EXPECT_DOUBLE_EQ(FactorAtReynolds(1000.0), (1.0 - w) * 0.064 + w * ColebrookFactor(1000.0, 1.0, 0.0));
}

TEST(Colebrook, TransitionWeightAroundCentre) {
  EXPECT_DOUBLE_EQ(TransitionWeight(2200.0), 0.5);
  EXPECT_NEAR(TransitionWeight(1900.0), (std::tanh(-3.0) + 1.0) / 2.0, 1e-15);
  EXPECT_NEAR(TransitionWeight(2500.0), (std::tanh(3.0) + 1.0) / 2.0, 1e-15);
  // Far from the centre, tanh rounds to exactly plus or minus 1, so the weight is exactly 1 or 0.
  EXPECT_EQ(TransitionWeight(1e6), 1.0);
  EXPECT_EQ(TransitionWeight(-1e6), 0.0);
  EXPECT_EQ(TransitionWeight(1e300), 1.0);  // saturates instead of overflowing
}

TEST(Colebrook, TurbulentFactorsMatchMoodyValues) {
  EXPECT_NEAR(ColebrookFactor(1e5, 0.1, 0.0), 0.01799, 1e-5);         // smooth pipe
  EXPECT_NEAR(ColebrookFactor(1e5, 0.1, 0.0001), 0.0222, 0.0001);     // eps/D = 0.001
  EXPECT_NEAR(ColebrookFactor(1e7, 0.1, 0.001), 0.0379, 0.0002);      // eps/D = 0.01, fully rough
  // Far into turbulence the blend is the Colebrook factor itself.
  EXPECT_DOUBLE_EQ(FactorAtReynolds(1e5, 0.001), ColebrookFactor(1e5, 1.0, 0.001));
}

TEST(Colebrook, FlowDirectionDoesNotMatter) {
  for (const double u : {0.01, 0.3, 2.0, 15.0}) {
    // Only the sign of the velocity changes, and both results must be bit-identical.
    EXPECT_EQ(FrictionFactor(998.0, -u, 0.05, 1e-3, 4.5e-5), FrictionFactor(998.0, u, 0.05, 1e-3, 4.5e-5)) << u;
    EXPECT_EQ(PressureGradient(998.0, -u, 0.05, 1e-3, 4.5e-5), PressureGradient(998.0, u, 0.05, 1e-3, 4.5e-5))
        << u;
  }
}

TEST(Colebrook, PressureGradientIsDarcyWeisbach) {
  const double rho = 1050.0, u = 1.2, D = 0.04, mu = 4e-3, eps = 1e-5;
  // Here Re = 1050 * 1.2 * 0.04 / 4e-3 = 12600.
  EXPECT_NEAR(ReynoldsNumber(rho, u, D, mu), 12600.0, 1e-9);
  EXPECT_DOUBLE_EQ(PressureGradient(rho, u, D, mu, eps), FrictionFactor(rho, u, D, mu, eps) * rho * u * u / (2 * D));
}

TEST(Colebrook, DegenerateInputsGiveNumbersOrNotAvailable) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each special value replaces one of the five base arguments in turn, giving 30 cases.
  const double specials[] = {NAValue, 0.0, inf, -inf, nan, -1.0};
  const double base[] = {998.0, 1.5, 0.05, 1e-3, 4.5e-5};
  for (int arg = 0; arg < 5; ++arg) {
    for (const double s : specials) {
      double a[5];
      std::copy(std::begin(base), std::end(base), a);
      a[arg] = s;
      // TransitionWeight receives the special value itself, whichever argument it replaced.
      for (const double r : {ReynoldsNumber(a[0], a[1], a[2], a[3]), ColebrookFactor(a[0], a[2], a[4]),
                             TransitionWeight(a[arg]), FrictionFactor(a[0], a[1], a[2], a[3], a[4]),
                             PressureGradient(a[0], a[1], a[2], a[3], a[4])}) {
        EXPECT_TRUE(std::isfinite(r)) << "arg " << arg << " value " << s;
        if (IsNA(r)) {
          // Any not-available result must be exactly NAValue, not some other marker.
          EXPECT_EQ(r, NAValue);
        }
      }
    }
  }
  EXPECT_EQ(PressureGradient(998.0, 1.5, 0.0, 1e-3, 4.5e-5), NAValue);  // zero diameter
  EXPECT_EQ(PressureGradient(998.0, 0.0, 0.05, 1e-3, 4.5e-5), 0.0);    // no flow, no gradient
  EXPECT_GT(FrictionFactor(998.0, 1.5, 0.05, 1e-3, 0.0), 0.0);           // smooth wall
}

}  // namespace
}  // namespace quelvor
