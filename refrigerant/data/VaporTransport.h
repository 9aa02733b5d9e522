#pragma once
// Vapour transport below the critical temperature: a dilute-gas value X1
// (at 100000 Pa) corrected for pressure towards the saturated-vapour value Xs
// at the dew pressure Ps, along a straight line in P or in ln P.

#include <cmath>

#include "refrigerant/CRefrigerant.h"

namespace quelvor {

inline constexpr double DiluteGasPressure = 100000.0;

inline double JoinLinearInP(double X1, double Xs, double P, double Ps) {
  return Xs + (Xs - X1) * (P - Ps) / (Ps - DiluteGasPressure);
}

inline double JoinLogInP(double X1, double Xs, double P, double Ps) {
  return Xs + (Xs - X1) * std::log(P / Ps) / std::log(Ps / DiluteGasPressure);
}

}  // namespace quelvor

namespace quelvor {

enum class TPressureJoin { Linear, Logarithmic };

// Where a saturated-vapour fit holds. Fits made from the normal boiling point
// up start where the dew pressure reaches 1 bar; some start higher still.
struct TSaturatedFit {
  bool BelowOneBar = false;       // true: the fit also holds below 1 bar
  double LowestTemperature = 0;   // K; below it the fit is not used
};

// Below Tc the dilute value X1 (at 1 bar) is joined to the saturated value Xs
// at the refrigerant's dew pressure; from Tc up the result is X1. The join is
// never extrapolated below 1 bar, where a vapour is a dilute gas, nor is Xs
// used outside its fit: there the result is X1.
inline double JoinedVaporValue(TRefrigerant& refrigerant, double T, double P, double X1, double Xs,
                               TPressureJoin join, TSaturatedFit fit = {}) {
  if (!(T < refrigerant.GetCriticalTemperature())) return RefrigResult(X1);
  const double Ps = refrigerant.DewPressure(T);
  // A class without a saturation line (or a correlation out of its range)
  // must not turn into a number here.
  if (IsNA(Ps) || IsNA(X1) || IsNA(Xs)) return RefrigNA;
  if (Ps <= DiluteGasPressure) return RefrigResult(fit.BelowOneBar ? Xs : X1);
  if (T < fit.LowestTemperature || P <= DiluteGasPressure) return RefrigResult(X1);
  return RefrigResult(join == TPressureJoin::Linear ? JoinLinearInP(X1, Xs, P, Ps) : JoinLogInP(X1, Xs, P, Ps));
}

// Dilute-gas viscosity 1e-6 sqrt(T) / (a + b/T + c/T^2), Pa s.
inline double DiluteGasViscosity(double T, double a, double b, double c) {
  return 1e-6 * std::sqrt(T) / (a + b / T + c / (T * T));
}

// c0 + c1 x + c2 x^2 + c3 x^3.
inline double Cubic(double x, double c0, double c1, double c2, double c3) {
  return c0 + x * (c1 + x * (c2 + x * c3));
}

}  // namespace quelvor
