/*
 * Tests the two-phase pressure gradient functions against hand-worked single-phase values and
 * against numerical integration, all for one fixed fluid and pipe. First the liquid and gas
 * gradients are checked in each friction regime. Then the quality curve is checked at its ends,
 * and its closed-form integral is compared with Simpson quadrature. Last, each input in turn is
 * replaced by a special value to check that every result stays finite, or is exactly NAValue.
 */
#include "core/USteinhagenHeck.h"

#include "core/vlkNumeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quelvor {
namespace {

// Saturated carbon dioxide near -10 °C in a 20 mm pipe.
constexpr double G = 300.0, D = 0.02, rhoL = 983.0, muL = 1.2e-4, rhoG = 71.0, muG = 1.4e-5;

// Fixes every input but the quality x, so Simpson can integrate one variable.
double Gradient(double x) { return TwoPhaseGradient(G, D, rhoL, muL, rhoG, muG, x); }

// Composite Simpson rule over n intervals, which needs an even n. When b < a, h is negative and
// the sum changes sign, just as a reversed range of the integral does.
double Simpson(double a, double b, int n) {
  const double h = (b - a) / n;
  double sum = Gradient(a) + Gradient(b);
  for (int i = 1; i < n; ++i) sum += Gradient(a + i * h) * (i % 2 ? 4.0 : 2.0);
  return sum * h / 3.0;
}

TEST(SteinhagenHeck, SinglePhaseGradientsByRegime) {
  // ReL = 50000 and ReG = 428571: both Blasius.
  const TSinglePhaseGradients g = SinglePhaseGradients(G, D, rhoL, muL, rhoG, muG);
  // ReL = G*D/muL = 300*0.02/1.2e-4 = 50000; the gradient is the Blasius factor 0.3164/Re^0.25
  // times G^2/(2*rho*D).
  EXPECT_NEAR(g.dpL, 0.3164 / std::pow(50000.0, 0.25) * G * G / (2 * rhoL * D), 1e-9);
  EXPECT_NEAR(g.dpG, 0.3164 / std::pow(G * D / muG, 0.25) * G * G / (2 * rhoG * D), 1e-9);
  // Laminar below Re 1187, Blasius from 1187 on.
  EXPECT_DOUBLE_EQ(SinglePhaseGradients(1.0, 1.0, 2.0, 0.01, 2.0, 1.0).dpL, 64.0 / 100.0 / 4.0);
  // Re = 1187*1/1 = 1187 exactly: the boundary value itself already takes Blasius.
  EXPECT_DOUBLE_EQ(SinglePhaseGradients(1187.0, 1.0, 2.0, 1.0, 2.0, 1.0).dpL,
                   0.3164 / std::pow(1187.0, 0.25) * 1187.0 * 1187.0 / 4.0);
}

TEST(SteinhagenHeck, GradientEndsAreTheSinglePhaseGradients) {
  const TSinglePhaseGradients g = SinglePhaseGradients(G, D, rhoL, muL, rhoG, muG);
  EXPECT_DOUBLE_EQ(Gradient(0.0), g.dpL);
  EXPECT_DOUBLE_EQ(Gradient(1.0), g.dpG);
  EXPECT_GT(Gradient(0.8), g.dpG);  // the correlation peaks before pure vapour
}

TEST(SteinhagenHeck, IntegralEqualsQuadrature) {
  struct Range { double x1, x2; };
  // Covers the full range, an inner range, a reversed range and an empty one; the absolute 1e-9
  // keeps the tolerance above zero for the empty range.
  for (const Range r : {Range{0.0, 1.0}, Range{0.2, 0.7}, Range{0.9, 0.1}, Range{0.5, 0.5}}) {
    const double closed = TwoPhaseGradientIntegral(G, D, rhoL, muL, rhoG, muG, r.x1, r.x2);
    EXPECT_NEAR(closed, Simpson(r.x1, r.x2, 20000), 1e-6 * std::fabs(closed) + 1e-9) << r.x1 << ".." << r.x2;
  }
  // Equal bounds must give exactly zero, not just a near-zero result.
  EXPECT_EQ(TwoPhaseGradientIntegral(G, D, rhoL, muL, rhoG, muG, 0.3, 0.3), 0.0);
}

TEST(SteinhagenHeck, DegenerateInputsGiveNumbersOrNotAvailable) {
  const double inf = std::numeric_limits<double>::infinity();
  // 1.5 lies outside 0..1, so in slots 6 and 7 it is a quality past pure vapour.
  const double specials[] = {NAValue, 0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(), 1.5};
  const double base[] = {G, D, rhoL, muL, rhoG, muG, 0.3, 0.6};
  for (int arg = 0; arg < 8; ++arg) {
    for (const double s : specials) {
      double a[8];
      std::copy(std::begin(base), std::end(base), a);
      a[arg] = s;
      const TSinglePhaseGradients g = SinglePhaseGradients(a[0], a[1], a[2], a[3], a[4], a[5]);
      // NA is finite, so it passes isfinite, but any NA must be exactly NAValue.
      for (const double r : {g.dpL, g.dpG, TwoPhaseGradient(a[0], a[1], a[2], a[3], a[4], a[5], a[6]),
                             TwoPhaseGradientIntegral(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7])}) {
        EXPECT_TRUE(std::isfinite(r)) << "arg " << arg << " value " << s;
        if (IsNA(r)) {
          EXPECT_EQ(r, NAValue);
        }
      }
    }
  }
  // Zero mass flux must give a zero gradient, not NA.
  EXPECT_EQ(Gradient(0.0) * 0.0, TwoPhaseGradient(0.0, D, rhoL, muL, rhoG, muG, 0.4));  // no flow
}

}  // namespace
}  // namespace quelvor
