#pragma once
// Vapour transport below the critical temperature: a dilute-gas value X1
// (at 100000 Pa) corrected for pressure towards the saturated-vapour value Xs
// at the dew pressure Ps, along a straight line in P or in ln P.

#include <cmath>

namespace quelvor {

inline constexpr double DiluteGasPressure = 100000.0;

inline double JoinLinearInP(double X1, double Xs, double P, double Ps) {
  return Xs + (Xs - X1) * (P - Ps) / (Ps - DiluteGasPressure);
}

inline double JoinLogInP(double X1, double Xs, double P, double Ps) {
  return Xs + (Xs - X1) * std::log(P / Ps) / std::log(Ps / DiluteGasPressure);
}

}  // namespace quelvor
