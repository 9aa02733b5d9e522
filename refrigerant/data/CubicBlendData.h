#pragma once
// Component records and shared correlation forms of the cubic-equation
// blends. Components listed with a blend's worked data keep those values;
// the others are published critical constants, acentric factors and
// ideal-gas heat capacities, with kappa1 and the polar parameter fitted to
// reference vapour pressures at Tr = 0.6.

#include <cmath>

#include "refrigerant/CPengRobinson.h"
#include "refrigerant/CRedlichKwongSoave.h"

namespace quelvor::cubic {

// Ideal-gas integration constants of R125 and R134a. Together with those of
// R32 they put the saturated liquid of R407C at 0 degC at 200 kJ/kg and
// 1 kJ/(kg K). The other components carry no constants of their own: each
// blend gives its other components one common pair that puts the blend's
// saturated liquid at 0 degC at the same values (WithIdealGasConstants).
inline constexpr double CommonH0 = 33863.67;    // kJ/kmol
inline constexpr double CommonS0 = 257.54836;   // kJ/(kmol K)

// Peng-Robinson-Stryjek-Vera components.
inline constexpr TPengRobinsonComponent PrR32{
    .Tc = 351.6,
    .Pc = 5830000,
    .Vc = 0.002326,
    .M = 52.02,
    .Omega = 0.2763,
    .Kappa1 = -0.025,
    .CpCal = {{{12.2688, -0.0699113, 0.000394642, -8.37462e-07, 8.59548e-10, 0}}},
    .H0 = 34176.6919401859,
    .S0 = 252.4500172179};
// R407A and R407B carry R32 with a critical temperature of 350.6 K: their
// critical means (R407B 348.512 K) come from it.
inline constexpr TPengRobinsonComponent PrR32InR407AB = [] {
  TPengRobinsonComponent c = PrR32;
  c.Tc = 350.6;
  return c;
}();
inline constexpr TPengRobinsonComponent PrR125{
    .Tc = 339.19,
    .Pc = 3595000,
    .Vc = 0.00185,
    .M = 120.03,
    .Omega = 0.3023,
    .Kappa1 = 0.031,
    .CpCal = {{{11.7014, 0.0216411, 8.68526e-05, -1.12776e-07, 0, 0}}},
    .H0 = CommonH0,
    .S0 = CommonS0};
inline constexpr TPengRobinsonComponent PrR134a{
    .Tc = 374.2,
    .Pc = 4056000,
    .Vc = 0.0019523,
    .M = 102.03,
    .Omega = 0.3266,
    .Kappa1 = -0.006,
    .CpCal = {{{4.63685, 0.0617904, -3.09907e-05, 0, 0, 0}}},
    .H0 = CommonH0,
    .S0 = CommonS0};
inline constexpr TPengRobinsonComponent PrR22{
    .Tc = 369.28,
    .Pc = 4986000,
    .Vc = 0.001919785354,
    .M = 86.468,
    .Omega = 0.221,
    .Kappa1 = 0.029,
    .CpCal = {{{6.287514274, 0.02071064278, 2.342913821e-05, -5.266091285e-08, 2.428363604e-11, 0}}},
    .H0 = 0,
    .S0 = 0};
inline constexpr TPengRobinsonComponent PrR152a{
    .Tc = 386.41,
    .Pc = 4516000,
    .Vc = 0.002740306733,
    .M = 66.051,
    .Omega = 0.276,
    .Kappa1 = -0.005,
    .CpCal = {{{6.541876419, 0.02334766283, 5.633724073e-05, -9.230563781e-08, 3.857163466e-11, 0}}},
    .H0 = 0,
    .S0 = 0};
inline constexpr TPengRobinsonComponent PrR124{
    .Tc = 395.6,
    .Pc = 3634000,
    .Vc = 0.001786394677,
    .M = 136.476,
    .Omega = 0.288,
    .Kappa1 = 0.0386,
    .CpCal = {{{6.00533127, 0.0712094774, -3.465684227e-05, -2.406504357e-08, 1.975281033e-11, 0}}},
    .H0 = 0,
    .S0 = 0};
inline constexpr TPengRobinsonComponent PrR290{
    .Tc = 369.83,
    .Pc = 4248000,
    .Vc = 0.004535455927,
    .M = 44.097,
    .Omega = 0.152,
    .Kappa1 = 0.0252,
    .CpCal = {{{7.644774783, 0.01019634505, 0.000119450848, -1.568500321e-07, 6.118601912e-11, 0}}},
    .H0 = 0,
    .S0 = 0};
inline constexpr TPengRobinsonComponent PrR143a{
    .Tc = 346.3,
    .Pc = 3792000,
    .Vc = 0.00230363751,
    .M = 84.041,
    .Omega = 0.259,
    .Kappa1 = 0.0097,
    .CpCal = {{{5.121025374, 0.04715039544, 9.538580441e-06, -5.611864826e-08, 2.859586928e-11, 0}}},
    .H0 = 0,
    .S0 = 0};

// Redlich-Kwong-Soave components (Mathias polar correction).
inline constexpr TRedlichKwongSoaveComponent RksR22{
    .Tc = 369.16,
    .Pc = 4977000,
    .Vc = 0.001904,
    .M = 86.48,
    .Omega = 0.22141,
    .Polar = 0.03409};
inline constexpr TRedlichKwongSoaveComponent RksR124{
    .Tc = 395.35,
    .Pc = 3620000,
    .Vc = 0.001768,
    .M = 136.47,
    .Omega = 0.28975,
    .Polar = 0.06355};
inline constexpr TRedlichKwongSoaveComponent RksR142b{
    .Tc = 410.25,
    .Pc = 4200000,
    .Vc = 0.002297,
    .M = 100.5,
    .Omega = 0.25297,
    .Polar = 0.12205};
inline constexpr TRedlichKwongSoaveComponent RksR143a{
    .Tc = 346.3,
    .Pc = 3792000,
    .Vc = 0.00230363751,
    .M = 84.041,
    .Omega = 0.259,
    .Polar = 0.054};
inline constexpr TRedlichKwongSoaveComponent RksR125{
    .Tc = 339.17,
    .Pc = 3615000,
    .Vc = 0.001760510573,
    .M = 120.022,
    .Omega = 0.305,
    .Polar = 0.0189};

constexpr TPengRobinsonComponent WithIdealGasConstants(TPengRobinsonComponent c, double H0, double S0) {
  c.H0 = H0;
  c.S0 = S0;
  return c;
}

inline constexpr const char* PengRobinsonReference = "Peng-Robinson-Stryjek-Vera equation of state";
inline constexpr const char* RedlichKwongSoaveReference =
    "Redlich-Kwong-Soave equation of state with the polar correction of Mathias";

// Three mole fractions as a composition.
inline TComposition MoleFractions(double z1, double z2, double z3) {
  TComposition z{};
  z[1] = z1;
  z[2] = z2;
  z[3] = z3;
  return z;
}

// Fitted saturation pressure K exp(A + B/T + C ln T + D T^n), Pa.
struct TSaturationFit {
  double K, A, B, C, D;
  int n;
};

inline double FittedSaturationPressure(const TSaturationFit& f, double T) {
  if (IsNA(T) || !(T > 0)) return RefrigNA;
  return RefrigResult(f.K * std::exp(f.A + f.B / T + f.C * std::log(T) + f.D * std::pow(T, f.n)));
}

// Middle of the glide at the bubble pressure of T, the temperature of the
// R407 liquid correlations; RefrigNA when the dew temperature is not available.
inline double GlideMeanTemperature(TRefrigerant& blend, double T) {
  if (IsNA(T)) return RefrigNA;
  const double P = blend.BubblePressure(T);
  if (IsNA(P)) return RefrigNA;
  const double Td = blend.DewTemperature(P, -1);
  if (IsNA(Td)) return RefrigNA;
  return (T + Td) / 2;
}

// Cube root of 1 - T/Tc through Power: not a number at and above Tc.
inline double DensitySeriesVariable(double T, double Tc) { return TRefrigerant::Power(1 - T / Tc, 1.0 / 3.0); }

}  // namespace quelvor::cubic
