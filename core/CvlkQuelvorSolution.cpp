#include "core/CvlkQuelvorSolution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <span>

#include "core/vlkNumeric.h"
#include "core/vlkPolynomialBound.h"

namespace quelvor {

namespace {

// Freezing curve as a rational function of the mass % X: 100 N(X)/D(X).
constexpr std::array FreezeNumerator{0.03422039835160944, -0.007991085555390727, 0.0003268582531827402,
                                     -4.841293026057464e-06, 2.41704396074865e-08};
constexpr std::array FreezeDenominator{1.0, -0.05425629002714395, 0.001036937163846157, -7.721483884155585e-06,
                                       1.216929917247388e-08, 4.314861246570078e-11};

double Horner(std::span<const double> coeffs, double z) {
  double sum = 0;
  for (auto it = coeffs.rbegin(); it != coeffs.rend(); ++it) sum = sum * z + *it;
  return sum;
}

}  // namespace

double TFreezium::FreezingPointEq(double X) {
  const double Tf = 100.0 * Horner(FreezeNumerator, X) / Horner(FreezeDenominator, X);
  // The correlation is not valid below the product's lowest temperature.
  return Tf < TempMin ? TempMin : Tf;
}

double TFreezium::FreezingPointCeiling(double lo, double hi) const {
  constexpr double none = std::numeric_limits<double>::infinity();
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return none;
  // Floors of the denominator as ceilings of its negation (whose Horner
  // rounds to the negated values exactly).
  std::array<double, FreezeDenominator.size()> negated{};
  std::transform(FreezeDenominator.begin(), FreezeDenominator.end(), negated.begin(), std::negate<>());
  // Numerator and denominator bounded apart, on pieces short enough that
  // both stay close to their values together.
  constexpr int pieces = 4;
  double ceiling = -none;
  for (int i = 0; i < pieces; ++i) {
    const double a = lo + (hi - lo) * i / pieces;
    const double b = i + 1 == pieces ? hi : lo + (hi - lo) * (i + 1) / pieces;
    const double numeratorCeiling = PolynomialCeiling(FreezeNumerator, 0.0, a, b, 1);
    const double denominatorFloor = -PolynomialCeiling(negated, 0.0, a, b, 1);
    const double denominatorCeiling = PolynomialCeiling(FreezeDenominator, 0.0, a, b, 1);
    if (!(denominatorFloor > 0) || !std::isfinite(numeratorCeiling) || !std::isfinite(denominatorCeiling))
      return none;
    // With the denominator above zero, the quotient is largest at the
    // numerator's ceiling over the denominator's floor (or, below zero, its
    // ceiling).
    ceiling = std::max(ceiling, 100.0 * numeratorCeiling / (numeratorCeiling >= 0 ? denominatorFloor : denominatorCeiling));
  }
  // The quotient's rounding here and in the equation: a few units in the last place.
  const double bound =
      ceiling + 8 * std::numeric_limits<double>::epsilon() * std::fabs(ceiling) + std::numeric_limits<double>::min();
  return std::isfinite(bound) ? std::max(bound, TempMin) : none;
}

double TFreezium::DensityEq(double T, double X) {
  const double w = X / 100.0;
  const double t = T / 100.0;
  return 1000.0 * (1.015 + 0.462 * w + 0.406 * w * w - 0.04 * t);
}

double TFreezium::SpecificHeatEq(double T, double X) {
  const double w = X / 100.0;
  const double t = T / 100.0;
  return 1000.0 * (4.15 * std::exp(-0.9 * w) + 0.63 * t * w);
}

double TFreezium::ConductivityEq(double T, double X) {
  const double w = X / 100.0;
  const double t = T / 100.0;
  return 0.55 - 0.15 * w + 0.18 * t - 0.16 * w * t;
}

double TFreezium::ViscosityEq(double T, double X) {
  const double w = X / 100.0;
  const double t = T / 100.0;
  // The power of ten is the kinematic viscosity in mm^2/s.
  const double nu = std::pow(10.0, 0.32 - 0.7 * w + 2.26 * w * w - 1.26 * t + 1.12 * t * t - 0.894 * t * t * t);
  return nu * DensityEq(T, X) * 0.001;
}

TFreezium::TFreezium() {
  FluidKind = fkSolution;
  EqConcBase = cbMass;
  ConcBaseChange = false;
  SetConcBase(cbMass);
  FluidName = "Potassium Formate";
  TradeName = "Freezium";
  Reference = "Kemira Chemicals OY";
  TempMin = -40;
  TempMax = 40;
  ConcMin = 19;
  ConcMax = 50;
}

double TFreezium::ConcFromFreezingPoint(double T) {
  const double x = TvlkQuelvorFluid::ConcFromFreezingPoint(T);
  return IsNA(x) ? BisectFreezingCurve(T) : x;
}

double TFreezium::BisectFreezingCurve(double T) {
  // The freezing point falls with concentration; keep Tf(lo) > T >= Tf(hi) and
  // close in on the lowest concentration that freezes at T.
  constexpr double Tolerance = 1e-5;  // K, as the Newton search
  double lo = ConcMin;
  double hi = ConcMax;
  if (IsNA(T) || T > FreezingPointEq(lo) || T < FreezingPointEq(hi)) return NAValue;
  if (std::fabs(FreezingPointEq(lo) - T) < Tolerance) return lo;
  for (int i = 0; i < 100 && hi - lo > 1e-12; ++i) {
    const double mid = 0.5 * (lo + hi);
    (FreezingPointEq(mid) > T ? lo : hi) = mid;
  }
  return std::fabs(FreezingPointEq(hi) - T) < Tolerance ? hi : NAValue;
}

void RegisterSolutionFluids(TFluidsList& registry) {
  registry.AddFluid(FluidInfoBuiltIn, "Potassium Formate", "", "Freezium", "", "", FluidClassOf<TFreezium>);
}

}  // namespace quelvor
