/*
 * Computes each phase's frictional pressure gradient as if it carried the whole mass flux alone,
 * then blends the two over the vapour quality x, either at one point or integrated in closed form.
 * Both public functions start from SinglePhaseGradients. An NA property or quality, or a phase
 * gradient that is not finite, gives NAValue.
 */
#include "core/USteinhagenHeck.h"

#include "core/vlkNumeric.h"

#include <cmath>

namespace quelvor {
namespace {

// The laminar 64/Re and the Blasius 0.3164·Re^-0.25 both come to about 0.0539 at this Reynolds
// number, so the friction factor hardly jumps at the switch.
constexpr double BlasiusFromReynolds = 1187.0;
constexpr double NineFourteenths = 0.6428571428571429;

double PhaseFrictionFactor(double Re) {
  if (Re < BlasiusFromReynolds) return 64.0 / Re;
  return 0.3164 / std::pow(Re, 0.25);
}

// Like single-phase friction, the gradient does not depend on the flow
// direction. No flow has no gradient (the laminar factor would be infinite).
double PhaseGradient(double G, double D, double rho, double mu) {
  if (G == 0.0) return 0.0;
  const double Re = std::fabs(G * D / mu);
  return NAIfNotFinite(PhaseFrictionFactor(Re) * G * G / (2.0 * rho * D));
}

// Closed-form antiderivative of the two-phase gradient in x.
double Antiderivative(const TSinglePhaseGradients& g, double x) {
  const double rest = 1.0 - x;
  // Differentiating gives back TwoPhaseGradient's integrand: the λ term's derivative leaves
  // -1.5·(dpG-dpL)·(1-x)^(4/3), and the 9/14 term's derivative cancels it.
  return -0.75 * std::pow(rest, 4.0 / 3.0) * (g.dpL + 2.0 * (g.dpG - g.dpL) * x) +
         0.25 * g.dpG * std::pow(x, 4) - NineFourteenths * (g.dpG - g.dpL) * std::pow(rest, 7.0 / 3.0);
}

}  // namespace

TSinglePhaseGradients SinglePhaseGradients(double G, double D, double rhoL, double muL, double rhoG,
                                           double muG) {
  if (AnyNA({G, D, rhoL, muL, rhoG, muG})) return {NAValue, NAValue};
  return {PhaseGradient(G, D, rhoL, muL), PhaseGradient(G, D, rhoG, muG)};
}

double TwoPhaseGradient(double G, double D, double rhoL, double muL, double rhoG, double muG, double x) {
  const TSinglePhaseGradients g = SinglePhaseGradients(G, D, rhoL, muL, rhoG, muG);
  if (IsNA(g.dpL) || IsNA(g.dpG) || IsNA(x)) return NAValue;
  const double lambda = g.dpL + 2.0 * (g.dpG - g.dpL) * x;
  // At x = 0 this gives dpL, and at x = 1 the (1-x)^(1/3) factor is zero, which leaves dpG.
  return NAIfNotFinite(lambda * std::pow(1.0 - x, 1.0 / 3.0) + g.dpG * x * x * x);
}

double TwoPhaseGradientIntegral(double G, double D, double rhoL, double muL, double rhoG, double muG,
                                double x1, double x2) {
  const TSinglePhaseGradients g = SinglePhaseGradients(G, D, rhoL, muL, rhoG, muG);
  if (IsNA(g.dpL) || IsNA(g.dpG) || IsNA(x1) || IsNA(x2)) return NAValue;
  return NAIfNotFinite(Antiderivative(g, x2) - Antiderivative(g, x1));
}

}  // namespace quelvor
