#pragma once
// Thermodynamic consistency checks for any TRefrigerant.
//
// The checks use only the core a refrigerant class supplies, evaluated with
// Vapor = true: Pressure(T, v), Enthalpy(T, v), Entropy(T, v), DewPressure(T)
// and DewPressureSlope(T). Derivatives are central differences taken here, so
// the checks are sharper than the base's forward-difference operations.
//
//   MaxwellRelation     (ds/dv)_T = (dP/dT)_v
//   EnergyIdentity      (du/dv)_T = T (dP/dT)_v - P, with u = h - P v
//   VaporPressureSlope  DewPressureSlope(T) = dDewPressure/dT
//   ResidualEnergy      u(T, v) - u(T, v -> infinity) equals the integral
//                       over density of (P - T (dP/dT)_rho) / rho^2
//   HeatCapacityIdentity (du/dT)_v = T (ds/dT)_v: enthalpy and entropy
//                       integrate the same heat capacity (a check the
//                       others cannot make, as the ideal-gas parts depend
//                       on T alone)
//
// Each returns a gtest AssertionResult, so a failure names the state and both
// sides: EXPECT_TRUE(consistency::MaxwellRelation(fluid, 300, 0.05));
// ExpectConsistent runs all four at a list of states and temperatures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

#include "refrigerant/CRefrigerant.h"

namespace quelvor::consistency {

struct TVState {
  double T;
  double v;
};

namespace detail {

inline double PressureSlopeInT(TRefrigerant& r, double T, double v, double dT = 0.01) {
  return (r.Pressure(true, T + dT, v) - r.Pressure(true, T - dT, v)) / (2 * dT);
}

inline double InternalEnergy(TRefrigerant& r, double T, double v) {
  return r.Enthalpy(true, T, v) - r.Pressure(true, T, v) * v;
}

inline ::testing::AssertionResult Compare(const char* what, double T, double v, double lhs, double rhs,
                                          double scale, double relTol) {
  const double difference = std::fabs(lhs - rhs);
  if (std::isfinite(lhs) && std::isfinite(rhs) && difference <= relTol * scale)
    return ::testing::AssertionSuccess();
  std::ostringstream text;
  text.precision(10);
  text << what << " at T = " << T << " K";
  if (v > 0) text << ", v = " << v << " m3/kg";
  text << ": " << lhs << " vs " << rhs << " (difference " << difference << ", allowed " << relTol * scale << ")";
  return ::testing::AssertionFailure() << text.str();
}

}  // namespace detail

// (ds/dv)_T = (dP/dT)_v.
inline ::testing::AssertionResult MaxwellRelation(TRefrigerant& r, double T, double v, double relTol = 1e-4) {
  const double dv = 1e-4 * v;
  const double dsdv = (r.Entropy(true, T, v + dv) - r.Entropy(true, T, v - dv)) / (2 * dv);
  const double dPdT = detail::PressureSlopeInT(r, T, v);
  return detail::Compare("Maxwell relation", T, v, dsdv, dPdT, std::fabs(dPdT), relTol);
}

// (du/dv)_T = T (dP/dT)_v - P; scaled by the larger of P and T (dP/dT)_v.
inline ::testing::AssertionResult EnergyIdentity(TRefrigerant& r, double T, double v, double relTol = 1e-4) {
  const double dv = 1e-4 * v;
  const double dudv =
      (detail::InternalEnergy(r, T, v + dv) - detail::InternalEnergy(r, T, v - dv)) / (2 * dv);
  const double P = r.Pressure(true, T, v);
  const double TdPdT = T * detail::PressureSlopeInT(r, T, v);
  return detail::Compare("Energy identity", T, v, dudv, TdPdT - P, std::max(std::fabs(P), std::fabs(TdPdT)),
                         relTol);
}

// DewPressureSlope against a central difference of DewPressure.
inline ::testing::AssertionResult VaporPressureSlope(TRefrigerant& r, double T, double relTol = 1e-4) {
  const double dT = 0.01;
  const double numeric = (r.DewPressure(T + dT) - r.DewPressure(T - dT)) / (2 * dT);
  return detail::Compare("Vapour-pressure slope", T, 0, r.DewPressureSlope(T), numeric, std::fabs(numeric),
                         relTol);
}

// u(T, v) - u(T, v_dilute) against Simpson's rule over density from a dilute
// state (1e-6 of the density) to 1/v. Scaled by R T, the natural energy scale.
inline ::testing::AssertionResult ResidualEnergy(TRefrigerant& r, double T, double v, double relTol = 1e-4,
                                                 int intervals = 2000) {
  const double rho = 1 / v;
  const double rhoDilute = 1e-6 * rho;
  auto integrand = [&](double density) {
    const double vi = 1 / density;
    return (r.Pressure(true, T, vi) - T * detail::PressureSlopeInT(r, T, vi)) / (density * density);
  };
  const int n = intervals + intervals % 2;
  const double step = (rho - rhoDilute) / n;
  double sum = integrand(rhoDilute) + integrand(rho);
  for (int i = 1; i < n; ++i) sum += (i % 2 == 1 ? 4 : 2) * integrand(rhoDilute + i * step);
  const double integral = sum * step / 3;
  const double closedForm = detail::InternalEnergy(r, T, v) - detail::InternalEnergy(r, T, 1 / rhoDilute);
  const double RT = RefrigMolarGasConstant / r.GetMolarMass() * T;
  return detail::Compare("Residual energy", T, v, closedForm, integral, RT, relTol);
}

// (du/dT)_v = T (ds/dT)_v, both cv; scaled by the larger of the two.
inline ::testing::AssertionResult HeatCapacityIdentity(TRefrigerant& r, double T, double v, double relTol = 1e-4) {
  const double dT = 0.01;
  const double dudT =
      (detail::InternalEnergy(r, T + dT, v) - detail::InternalEnergy(r, T - dT, v)) / (2 * dT);
  const double TdsdT = T * (r.Entropy(true, T + dT, v) - r.Entropy(true, T - dT, v)) / (2 * dT);
  return detail::Compare("Heat-capacity identity", T, v, dudT, TdsdT, std::max(std::fabs(dudT), std::fabs(TdsdT)),
                         relTol);
}

// All four checks: the equation-of-state ones at every (T, v) state, the
// vapour-pressure slope at every saturation temperature.
inline void ExpectConsistent(TRefrigerant& r, std::initializer_list<TVState> states,
                             std::initializer_list<double> saturationTemperatures, double relTol = 1e-4) {
  for (const TVState& state : states) {
    EXPECT_TRUE(MaxwellRelation(r, state.T, state.v, relTol));
    EXPECT_TRUE(EnergyIdentity(r, state.T, state.v, relTol));
    EXPECT_TRUE(ResidualEnergy(r, state.T, state.v, relTol));
  }
  for (double T : saturationTemperatures) EXPECT_TRUE(VaporPressureSlope(r, T, relTol));
}

}  // namespace quelvor::consistency
