/*
 * Supplies the equation-of-state core for the Reynolds PTV3 form. SetCoefficients copies A1..A19
 * as given and enables the class; until then every override answers RefrigNA. Pressure, Enthalpy
 * and Entropy evaluate the shared reynolds term helpers over TermShapes. The ideal-gas part comes
 * from the virtual IdealGasIntegral, so a derived class can change cv0.
 */
#include "refrigerant/CReynoldsEquationPTV3.h"

#include <cmath>

namespace quelvor {

// P = rho R T + rho^2 (A1 T + A2 + A3/T + A4/T^2 + A5/T^3) + rho^3 (A6 T + A7 + A8/T)
//   + rho^4 (A9 T + A10) + rho^5 (A11 T + A12) + rho^6 A13
//   + rho^3 (A14/T^2 + A15/T^3 + A16/T^4) E + rho^5 (A17/T^2 + A18/T^3 + A19/T^4) E
// clang-format off
const std::array<reynolds::TTermShape, 19> TReynoldsEquationPTV3::TermShapes{{
    {2, false, 2}, {2, false, 0}, {2, false, -2}, {2, false, -4}, {2, false, -6},
    {3, false, 2}, {3, false, 0}, {3, false, -2},
    {4, false, 2}, {4, false, 0},
    {5, false, 2}, {5, false, 0},
    {6, false, 0},
    {3, true, -4}, {3, true, -6}, {3, true, -8},
    {5, true, -4}, {5, true, -6}, {5, true, -8},
}};
// clang-format on

TReynoldsEquationPTV3::TReynoldsEquationPTV3() { DenseFluid = true; }

// Coef is stored without any products, so Coef.Items pairs index by index with TermShapes.
void TReynoldsEquationPTV3::SetCoefficients(const TReynoldsPTV3Coefficients& c) {
  Coef = c.Coef;
  Gamma = c.Gamma;
  GasConstant = c.GasConstant;
  VapPress = c.VapPress;
  VapPressTp = c.VapPressTp;
  LiqDensity = c.LiqDensity;
  Cv0 = c.Cv0;
  HasEquationOfState = true;
}

double TReynoldsEquationPTV3::DewPressure(double T) {
  if (!HasEquationOfState) return RefrigNA;
  return RefrigResult(reynolds::VaporPressure(VapPress, VapPressTp, CriticalTemperature, CriticalPressure, T));
}

double TReynoldsEquationPTV3::DewPressureSlope(double T) {
  if (!HasEquationOfState) return RefrigNA;
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  return RefrigResult(reynolds::VaporPressureSlope(VapPress, VapPressTp, CriticalTemperature, P, T));
}

double TReynoldsEquationPTV3::SatLiquidVolume(double T) {
  if (!HasEquationOfState) return RefrigNA;
  return RefrigResult(reynolds::LiquidVolume(LiqDensity, CriticalTemperature, T));
}

double TReynoldsEquationPTV3::Pressure(bool /*Vapor*/, double T, double v) {
  if (!HasEquationOfState || !(v > 0)) return RefrigNA;
  const double rho = 1 / v;
  // !(v > 0) in the guard also rejects NaN before 1/v is taken.
  return RefrigResult(rho * GasConstant * T + reynolds::TermPressure(TermShapes, Coef.Items, Gamma, T, rho));
}

double TReynoldsEquationPTV3::Enthalpy(bool /*Vapor*/, double T, double v) {
  if (!HasEquationOfState || !(v > 0)) return RefrigNA;
  // IdealGasIntegral is called virtually, so an override of cv0 also changes enthalpy.
  return reynolds::TermEnthalpy(TermShapes, Coef.Items, Gamma, T, v, Pressure(true, T, v), IdealGasIntegral(1, T),
                                HOffset + H0);
}

double TReynoldsEquationPTV3::Entropy(bool /*Vapor*/, double T, double v) {
  if (!HasEquationOfState) return RefrigNA;
  return reynolds::TermEntropy(TermShapes, Coef.Items, Gamma, GasConstant, T, v, IdealGasIntegral(2, T),
                               SOffset + S0);
}

// Returns RefrigNA when T or T0 is not positive, because the Kind 2 branch takes log(T/T0).
double TReynoldsEquationPTV3::IdealGasIntegral(std::uint8_t Kind, double T) {
  if (!(T > 0 && T0 > 0)) return RefrigNA;
  if (Kind == 1) {
    double sum = 0;
    // Integrates Gi T^(i-1) term by term. For example, with T0 = 273.15 and T = 300, the G2 term
    // is G2 (90000 - 74610.9225)/2 = 7694.54 G2.
    for (int i = 1; i <= 8; ++i) sum += Cv0[i] * (std::pow(T, i) - std::pow(T0, i)) / i;
    return sum;
  }
  // Dividing cv0 by T turns G1 into G1/T, whose integral is a logarithm; the later terms each lose
  // one power of T.
  double sum = Cv0[1] * std::log(T / T0);
  for (int i = 2; i <= 8; ++i) sum += Cv0[i] * (std::pow(T, i - 1) - std::pow(T0, i - 1)) / (i - 1);
  return sum;
}

}  // namespace quelvor
