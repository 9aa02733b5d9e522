#include "refrigerant/CReynoldsEquationPTV4.h"

#include <cmath>

namespace quelvor {

// P = rho R T + rho^2 (G1 T + G2 T^(1/2) + G3 + G4/T + G5/T^2)
//   + rho^3 (G6 T + G7 + G8/T + G9/T^2) + rho^4 (G10 T + G11 + G12/T) + rho^5 G13
//   + rho^6 (G14/T + G15/T^2) + rho^7 G16/T + rho^8 (G17/T + G18/T^2) + rho^9 G19/T^2
//   + E [rho^3 (G20/T^2 + G21/T^3) + rho^5 (G22/T^2 + G23/T^4) + rho^7 (G24/T^2 + G25/T^3)
//      + rho^9 (G26/T^2 + G27/T^4) + rho^11 (G28/T^2 + G29/T^3)
//      + rho^13 (G30/T^2 + G31/T^3 + G32/T^4)]
// clang-format off
const std::array<reynolds::TTermShape, 32> TReynoldsEquationPTV4::TermShapes{{
    {2, false, 2},  {2, false, 1},  {2, false, 0},  {2, false, -2}, {2, false, -4},
    {3, false, 2},  {3, false, 0},  {3, false, -2}, {3, false, -4},
    {4, false, 2},  {4, false, 0},  {4, false, -2},
    {5, false, 0},
    {6, false, -2}, {6, false, -4},
    {7, false, -2},
    {8, false, -2}, {8, false, -4},
    {9, false, -4},
    {3, true, -4},  {3, true, -6},
    {5, true, -4},  {5, true, -8},
    {7, true, -4},  {7, true, -6},
    {9, true, -4},  {9, true, -8},
    {11, true, -4}, {11, true, -6},
    {13, true, -4}, {13, true, -6}, {13, true, -8},
}};
// clang-format on

TReynoldsEquationPTV4::TReynoldsEquationPTV4() { DenseFluid = true; }

void TReynoldsEquationPTV4::SetCoefficients(const TReynoldsPTV4Coefficients& c) {
  Coef = c.Coef;
  Gamma = c.Gamma;
  GasConstant = c.GasConstant;
  VapPress = c.VapPress;
  LiqDensity = c.LiqDensity;
  Cv0 = c.Cv0;
  HasEquationOfState = true;
}

// ln P = F1/T + F2 + F3 T + F4 (Tc - T)^F10 + F5 T^3 + F6 T^4 + F7 T^5 + F8 T^6 + F9 ln T;
// the fractional power has no value at or above Tc.
double TReynoldsEquationPTV4::DewPressure(double T) {
  if (!HasEquationOfState || !(T > 0)) return RefrigNA;
  const OneBasedArray<double, 10>& F = VapPress;
  const double T3 = T * T * T;
  const double lnP = F[1] / T + F[2] + F[3] * T + F[4] * Power(CriticalTemperature - T, F[10]) + F[5] * T3 +
                     F[6] * T3 * T + F[7] * T3 * T * T + F[8] * T3 * T3 + F[9] * std::log(T);
  return RefrigResult(std::exp(lnP));
}

double TReynoldsEquationPTV4::DewPressureSlope(double T) {
  if (!HasEquationOfState || !(T > 0)) return RefrigNA;
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  const OneBasedArray<double, 10>& F = VapPress;
  const double T2 = T * T;
  const double dlnP = -F[1] / T2 + F[3] - F[4] * F[10] * Power(CriticalTemperature - T, F[10] - 1) + 3 * F[5] * T2 +
                      4 * F[6] * T2 * T + 5 * F[7] * T2 * T2 + 6 * F[8] * T2 * T2 * T + F[9] / T;
  return RefrigResult(P * dlnP);
}

double TReynoldsEquationPTV4::SatLiquidVolume(double T) {
  if (!HasEquationOfState) return RefrigNA;
  return RefrigResult(reynolds::LiquidVolume(LiqDensity, CriticalTemperature, T));
}

double TReynoldsEquationPTV4::Pressure(bool /*Vapor*/, double T, double v) {
  if (!HasEquationOfState || !(v > 0)) return RefrigNA;
  const double rho = 1 / v;
  return RefrigResult(rho * GasConstant * T + reynolds::TermPressure(TermShapes, Coef.Items, Gamma, T, rho));
}

double TReynoldsEquationPTV4::Enthalpy(bool /*Vapor*/, double T, double v) {
  if (!HasEquationOfState || !(v > 0)) return RefrigNA;
  return reynolds::TermEnthalpy(TermShapes, Coef.Items, Gamma, T, v, Pressure(true, T, v), IdealGasIntegral(1, T),
                                HOffset + H0);
}

double TReynoldsEquationPTV4::Entropy(bool /*Vapor*/, double T, double v) {
  if (!HasEquationOfState) return RefrigNA;
  return reynolds::TermEntropy(TermShapes, Coef.Items, Gamma, GasConstant, T, v, IdealGasIntegral(2, T),
                               SOffset + S0);
}

double TReynoldsEquationPTV4::IdealGasIntegral(std::uint8_t Kind, double T) {
  return IdealGasIntegralOf(Cv0, Kind, T, T0);
}

double TReynoldsEquationPTV4::IdealGasIntegralOf(const OneBasedArray<double, 9>& C, std::uint8_t Kind, double T,
                                                 double T0) {
  if (!(T > 0 && T0 > 0)) return RefrigNA;
  const double u = C[9] / T;
  const double u0 = C[9] / T0;
  // 1/(e^u - 1) and ln(1 - e^-u) without cancellation; no Einstein term when C9 = 0.
  auto bose = [](double x) { return x > 0 ? 1 / std::expm1(x) : 0.0; };
  auto lnOneMinus = [](double x) { return x > 0 ? std::log(-std::expm1(-x)) : 0.0; };
  if (Kind == 1) {
    return -(C[1] / 2) * (1 / (T * T) - 1 / (T0 * T0)) - C[2] * (1 / T - 1 / T0) + C[3] * std::log(T / T0) +
           C[4] * (T - T0) + (C[5] / 2) * (T * T - T0 * T0) + (C[6] / 3) * (T * T * T - T0 * T0 * T0) +
           (C[7] / 4) * (T * T * T * T - T0 * T0 * T0 * T0) + C[8] * C[9] * (bose(u) - bose(u0));
  }
  return -(C[1] / 3) * (1 / (T * T * T) - 1 / (T0 * T0 * T0)) - (C[2] / 2) * (1 / (T * T) - 1 / (T0 * T0)) -
         C[3] * (1 / T - 1 / T0) + C[4] * std::log(T / T0) + C[5] * (T - T0) + (C[6] / 2) * (T * T - T0 * T0) +
         (C[7] / 3) * (T * T * T - T0 * T0 * T0) +
         C[8] * ((u * bose(u) - u0 * bose(u0)) - (lnOneMinus(u) - lnOneMinus(u0)));
}

}  // namespace quelvor
