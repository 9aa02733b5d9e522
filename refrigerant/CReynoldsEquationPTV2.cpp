/*
 * Supplies the equation-of-state core for the Reynolds PTV2 form. SetCoefficients stores a
 * coefficient set, folds it into per-term coefficients and enables the class; until it runs, every
 * override here answers RefrigNA. Pressure, Enthalpy and Entropy pass TermShapes and TermCoef to
 * the shared reynolds term helpers.
 */
#include "refrigerant/CReynoldsEquationPTV2.h"

#include <cmath>

namespace quelvor {

// P = rho R T + rho^2 (B0 R T - A0 - C0/T^2 + D0/T^3 - E0/T^4)
//   + rho^3 (b R T - a - d/T) + alpha (a + d/T) rho^6
//   + (c rho^3 / T^2)(1 + gamma rho^2) E
// clang-format off
const std::array<reynolds::TTermShape, TReynoldsEquationPTV2::TermCount> TReynoldsEquationPTV2::TermShapes{{
    {2, false, 2}, {2, false, 0}, {2, false, -4}, {2, false, -6}, {2, false, -8},
    {3, false, 2}, {3, false, 0}, {3, false, -2},
    {6, false, 0}, {6, false, -2},
    {3, true, -4}, {5, true, -4},
}};
// clang-format on

TReynoldsEquationPTV2::TReynoldsEquationPTV2() { DenseFluid = true; }

// Must be called before any property call, because HasEquationOfState becomes true only at its
// end.
void TReynoldsEquationPTV2::SetCoefficients(const TReynoldsPTV2Coefficients& c) {
  GasConstant = c.GasConstant;
  BwrA0 = c.BwrA0;
  BwrB0 = c.BwrB0;
  BwrC0 = c.BwrC0;
  BwrD0 = c.BwrD0;
  BwrE0 = c.BwrE0;
  BwrA = c.BwrA;
  BwrB = c.BwrB;
  BwrC = c.BwrC;
  BwrD = c.BwrD;
  Alpha = c.Alpha;
  Gamma = c.Gamma;
  VapPress = c.VapPress;
  VapPressTp = c.VapPressTp;
  LiqDensity = c.LiqDensity;
  Cv0 = c.Cv0;
  const double R = GasConstant;
  // Entry i pairs with TermShapes entry i, so both lists must keep the same order; the first
  // entry, for example, is B0 times GasConstant, the rho^2 T coefficient.
  TermCoef = {BwrB0 * R, -BwrA0, -BwrC0,       BwrD0,        -BwrE0, BwrB * R,
              -BwrA,     -BwrD,  Alpha * BwrA, Alpha * BwrD, BwrC,   BwrC * Gamma};
  HasEquationOfState = true;
}

double TReynoldsEquationPTV2::DewPressure(double T) {
  if (!HasEquationOfState) return RefrigNA;
  return RefrigResult(reynolds::VaporPressure(VapPress, VapPressTp, CriticalTemperature, CriticalPressure, T));
}

double TReynoldsEquationPTV2::DewPressureSlope(double T) {
  if (!HasEquationOfState) return RefrigNA;
  // The slope helper needs the pressure itself, so an unavailable pressure ends the call here.
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  return RefrigResult(reynolds::VaporPressureSlope(VapPress, VapPressTp, CriticalTemperature, P, T));
}

double TReynoldsEquationPTV2::SatLiquidVolume(double T) {
  if (!HasEquationOfState) return RefrigNA;
  return RefrigResult(reynolds::LiquidVolume(LiqDensity, CriticalTemperature, T));
}

double TReynoldsEquationPTV2::Pressure(bool /*Vapor*/, double T, double v) {
  // !(v > 0) also rejects NaN. For example, v = 0.05 m3/kg gives rho = 20 kg/m3, so the ideal-gas
  // part is 20 R T.
  if (!HasEquationOfState || !(v > 0)) return RefrigNA;
  const double rho = 1 / v;
  return RefrigResult(rho * GasConstant * T + reynolds::TermPressure(TermShapes, TermCoef, Gamma, T, rho));
}

double TReynoldsEquationPTV2::Enthalpy(bool /*Vapor*/, double T, double v) {
  if (!HasEquationOfState || !(v > 0)) return RefrigNA;
  // Adds the Kind 1 integral of cv0 from T0 to T and HOffset + H0 to the residual terms.
  return reynolds::TermEnthalpy(TermShapes, TermCoef, Gamma, T, v, Pressure(true, T, v),
                                IdealGasIntegralOf(Cv0, 1, T, T0), HOffset + H0);
}

double TReynoldsEquationPTV2::Entropy(bool /*Vapor*/, double T, double v) {
  if (!HasEquationOfState) return RefrigNA;
  // Uses the Kind 2 integral, of cv0/T, together with SOffset + S0.
  return reynolds::TermEntropy(TermShapes, TermCoef, Gamma, GasConstant, T, v, IdealGasIntegralOf(Cv0, 2, T, T0),
                               SOffset + S0);
}

}  // namespace quelvor
