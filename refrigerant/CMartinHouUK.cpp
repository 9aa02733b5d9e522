/*
 * Evaluates a Martin-Hou equation of state whose coefficients are in English units, taking K and
 * m3/kg at the interface and returning Pa, J/kg and J/(kg K). Each property call converts T to
 * Rankine with TOffset and v to ft3/lb, works in psia and Btu, then converts back. The sixth A, B
 * and C coefficients multiply a volume-exponential term built from Alpha, CPrime and the English
 * volume. SetCoefficients must run before any property call, since all fields start at zero.
 */
#include "refrigerant/CMartinHouUK.h"

#include <cmath>

#include "refrigerant/CMartinHou.h"

namespace quelvor {

void TMartinHouUK::SetCoefficients(const TMartinHouUKCoefficients& c) {
  CoefA = c.CoefA;
  CoefB = c.CoefB;
  CoefC = c.CoefC;
  GasConstant = c.GasConstant;
  CoVolume = c.CoVolume;
  ExpK = c.ExpK;
  Alpha = c.Alpha;
  CPrime = c.CPrime;
  Cv0 = c.Cv0;
  Cv0F = c.Cv0F;
  TOffset = c.TOffset;
  TcRankine = c.TcRankine;
  LiqDensity = c.LiqDensity;
  VapPress = c.VapPress;
}

double TMartinHouUK::Pressure(bool /*Vapor*/, double T, double v) {
  const double TR = Rankine(T);
  // Dividing by the m3/kg-per-ft3/lb factor turns m3/kg into ft3/lb.
  const double vE = v / CubicMetrePerKgPerCubicFootPerLb;
  const double w = vE - CoVolume;
  const double E = std::exp(-ExpK * TR / TcRankine);
  const TMartinHouSums sums = MartinHouSums(CoefA, CoefB, CoefC, w, TR, E, 0);
  const TMartinHouVolumeTerm term(Alpha, CPrime, vE);
  return PascalPerPsia * (GasConstant * TR / w + sums.Pressure +
                          (CoefA[6] + CoefB[6] * TR + CoefC[6] * E) * term.PressureFactor(CPrime));
}

double TMartinHouUK::Enthalpy(bool /*Vapor*/, double T, double v) {
  const double TR = Rankine(T);
  const double vE = v / CubicMetrePerKgPerCubicFootPerLb;
  const double w = vE - CoVolume;
  const double E = std::exp(-ExpK * TR / TcRankine);
  // kE is (1 + k T/Tc) E, the form the C6 term takes in the energy sum.
  const double kE = (1.0 + ExpK * TR / TcRankine) * E;
  // Back in psia so that P v, in psia ft3/lb, can share the Btu factor below.
  const double Ppsia = Pressure(true, T, v) / PascalPerPsia;
  const TMartinHouVolumeTerm term(Alpha, CPrime, vE);
  const double sum =
      MartinHouSums(CoefA, CoefB, CoefC, w, TR, E, ExpK * TR / TcRankine).Energy + (CoefA[6] + CoefC[6] * kE) * term.m;
  double ideal = 0;
  double Tj = 1;
  // Tj is multiplied before use, so j = 1 adds Cv0[1] TR and j = 3 adds Cv0[3] TR^3/3.
  for (int j = 1; j <= 4; ++j) {
    Tj *= TR;
    ideal += Cv0[j] * Tj / j;
  }
  ideal -= Cv0F / TR;
  // BtuPerPsiaCubicFoot turns psia ft3/lb terms into Btu/lb; the ideal part and H0 are already in
  // Btu/lb.
  const double btu = BtuPerPsiaCubicFoot * sum + BtuPerPsiaCubicFoot * Ppsia * vE + ideal + H0;
  // Besides HOffset, a fixed 1000000 J/kg is added to every enthalpy.
  return JPerKgPerBtuPerLb * btu + 1000000 + HOffset;
}

double TMartinHouUK::Entropy(bool /*Vapor*/, double T, double v) {
  const double TR = Rankine(T);
  const double vE = v / CubicMetrePerKgPerCubicFootPerLb;
  const double w = vE - CoVolume;
  const double E = std::exp(-ExpK * TR / TcRankine);
  const TMartinHouVolumeTerm term(Alpha, CPrime, vE);
  const TMartinHouSums sums = MartinHouSums(CoefA, CoefB, CoefC, w, TR, E, 0);
  const double residual = GasConstant * std::log(w) - sums.EntropyB - CoefB[6] * term.m +
                          (ExpK / TcRankine) * E * (sums.EntropyC + CoefC[6] * term.m);
  double ideal = Cv0[1] * std::log(TR);
  double Tj = 1;
  for (int j = 2; j <= 4; ++j) {
    // Tj is updated inside the expression: j = 2 adds Cv0[2] TR, j = 3 adds Cv0[3] TR^2/2.
    ideal += Cv0[j] * (Tj *= TR) / (j - 1);
  }
  ideal -= Cv0F / (2 * TR * TR);
  const double btu = BtuPerPsiaCubicFoot * residual + ideal + S0;
  // As for enthalpy, a fixed 1000 J/(kg K) is added on top of SOffset.
  return JPerKgKPerBtuPerLbR * btu + 1000 + SOffset;
}

double TMartinHouUK::DewPressure(double T) {
  const double TR = Rankine(T);
  const auto& V = VapPress;
  // L is log10 of the pressure in psia, and exp(2.302585093 L) equals 10^L.
  double L = V[1] + V[2] / TR + V[3] * Log10(TR) + V[4] * TR;
  // The fifth term is used only when V[6] is positive; its log needs TR below V[6].
  if (V[6] > 0) L += V[5] * ((V[6] - TR) / TR) * Log10(V[6] - TR);
  return std::exp(2.302585093 * L) * PascalPerPsia;
}

double TMartinHouUK::DewPressureSlope(double T) {
  const double TR = Rankine(T);
  const double ln10 = std::log(10.0);
  const auto& V = VapPress;
  const double P = DewPressure(T);
  // g is dL/dTR, the V[5] term differentiated by the product rule; ln10 P g is dP/dTR, and the
  // factor 1.8 makes it per K.
  double g = V[3] / (TR * ln10) - V[2] / (TR * TR) + V[4];
  if (V[6] > 0) g -= V[5] * (1 / (TR * ln10) + V[6] * Log10(V[6] - TR) / (TR * TR));
  return ln10 * P * g * 1.8;
}

double TMartinHouUK::SatLiquidVolume(double T) {
  const double ratio = Rankine(T) / TcRankine;
  const auto& L = LiqDensity;
  double rho = L[1];
  // Within 1e-6 of the critical ratio rho stays at L[1], the series' value at x = 0, which also
  // keeps the roots away from negative x.
  if (ratio <= 0.999999) {
    const double x = 1 - ratio;
    const double c = Power(x, 1.0 / 3.0);
    rho = L[1] + c * (L[2] + c * (L[3] + c * (L[4] + c * L[5]))) + L[6] * std::sqrt(x) + L[7] * x * x;
  }
  // Converts lb/ft3 to kg/m3 and inverts to a specific volume in m3/kg.
  return 1.0 / (KgPerCubicMetrePerLbPerCubicFoot * rho);
}

}  // namespace quelvor
