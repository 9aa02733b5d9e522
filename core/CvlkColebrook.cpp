/*
 * Computes the Darcy friction factor and the frictional pressure gradient from fluid properties,
 * carrying NAValue through every stage. PressureGradient calls FrictionFactor, which takes the
 * Reynolds number of |u| and blends the laminar factor 64/Re with the Colebrook factor by
 * TransitionWeight. ColebrookFactor starts from an explicit estimate and repeats ColebrookStep
 * until two successive factors differ by at most the tolerance.
 */
#include "core/CvlkColebrook.h"

#include "core/vlkNumeric.h"

#include <cmath>

namespace quelvor {
namespace {

constexpr double LaminarConstant = 64.0;
constexpr double ColebrookTolerance = 1e-4;
// The loop runs at most this many steps after the first and then returns the last step's factor,
// converged or not.
constexpr int ColebrookExtraSteps = 15;
// Beyond this the hyperbolic tangent is ±1 in any precision.
constexpr double TanhSaturation = 5678.22249441322;

// Base-10 logarithm; NAValue for a non-positive argument.
double Log10(double x) {
  if (!(x > 0.0)) return NAValue;
  return std::log(x) / std::log(10.0);
}

// b^e as exp(e·ln b); a base below 1e-100 counts as zero.
double Power(double b, double e) {
  if (b < 1e-100) return 0.0;
  return std::exp(e * std::log(b));
}

double Tanh(double x) {
  if (x > TanhSaturation) return 1.0;
  if (x < -TanhSaturation) return -1.0;
  const double ex = std::exp(x);
  const double e2x = ex * ex;
  // For e2x, exp overflows long before the saturation bound, so an infinite square is taken as the
  // limit 1; a very negative x underflows to 0 and the formula gives -1.
  if (!std::isfinite(e2x)) return 1.0;
  return (e2x - 1.0) / (e2x + 1.0);
}

// One Colebrook step from the factor f; NAValue when it cannot be taken.
double ColebrookStep(double r, double Re, double f) {
  const double root = std::sqrt(f);
  const double lg = Log10(r + 2.51 / (Re * root));
  // A zero logarithm would divide by zero in the next line.
  if (IsNA(lg) || lg == 0.0) return NAValue;
  const double inv = 1.0 / (-2.0 * lg);
  return NAIfNotFinite(inv * inv);
}

}  // namespace

double ReynoldsNumber(double rho, double u, double D, double mu) {
  if (IsNA(rho) || IsNA(u) || IsNA(D) || IsNA(mu)) return NAValue;
  return NAIfNotFinite(rho * u * D / mu);
}

double ColebrookFactor(double Re, double D, double eps) {
  if (IsNA(Re) || IsNA(D) || IsNA(eps) || !(Re > 0.0)) return NAValue;
  const double r = eps / D / 3.7;
  // A negative eps, or a zero D that makes r infinite, cannot give a factor.
  if (!std::isfinite(r) || r < 0.0) return NAValue;
  // Explicit start value (Swamee-Jain form).
  const double lg = Log10(r + 5.74 / Power(Re, 0.9));
  if (IsNA(lg) || lg == 0.0) return NAValue;
  double f = 0.25 / (lg * lg);
  double next = ColebrookStep(r, Re, f);
  for (int step = 0; !IsNA(next) && std::fabs(f - next) > ColebrookTolerance && step < ColebrookExtraSteps;
       ++step) {
    f = next;
    next = ColebrookStep(r, Re, f);
  }
  return next;
}

double TransitionWeight(double Re) {
  if (IsNA(Re)) return NAValue;
  return (Tanh((Re - TransitionCentre) / TransitionWidth) + 1.0) / 2.0;
}

double FrictionFactor(double rho, double u, double D, double mu, double eps) {
  if (AnyNA({rho, u, D, mu, eps})) return NAValue;
  const double Re = ReynoldsNumber(rho, std::fabs(u), D, mu);
  if (IsNA(Re)) return NAValue;
  // Below Re 1 the laminar factor is held at 64 instead of growing without bound.
  const double laminar = Re >= 1.0 ? LaminarConstant / Re : LaminarConstant;
  const double w = TransitionWeight(Re);
  // Here w is practically 0: at Re 100, tanh((100 - 2200) / 100) = tanh(-21) ≈ -1. Colebrook is
  // skipped and only the laminar share is returned.
  if (Re < 100.0) return (1.0 - w) * laminar;
  const double turbulent = ColebrookFactor(Re, D, eps);
  if (IsNA(turbulent)) return NAValue;
  return NAIfNotFinite((1.0 - w) * laminar + w * turbulent);
}

double PressureGradient(double rho, double u, double D, double mu, double eps) {
  const double f = FrictionFactor(rho, u, D, mu, eps);
  if (IsNA(f)) return NAValue;
  return NAIfNotFinite(f * rho * u * u / (2.0 * D));
}

}  // namespace quelvor
