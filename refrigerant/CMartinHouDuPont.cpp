/*
 * Evaluates a Martin-Hou equation of state whose coefficients are in kPa, m3/kg and kJ, returning
 * Pa and J, plus polynomial correlations for the saturation pressures, saturated-liquid volume and
 * saturated-liquid enthalpy. SetCoefficients must run first, since every field starts at zero.
 * Pressure, Enthalpy and Entropy each form w = v - CoVolume and E = exp(-ExpK T/Tc), pass them to
 * MartinHouSums, and add an ideal-gas part to its sums.
 */
#include "refrigerant/CMartinHouDuPont.h"

#include "refrigerant/CMartinHou.h"

#include <cmath>

namespace quelvor {

void TMartinHouDuPont::SetCoefficients(const TMartinHouDuPontCoefficients& c) {
  GasConstant = c.GasConstant;
  CoVolume = c.CoVolume;
  ExpK = c.ExpK;
  CoefA = c.CoefA;
  CoefB = c.CoefB;
  CoefC = c.CoefC;
  Cp0 = c.Cp0;
  LiqDensityRatio = c.LiqDensityRatio;
  BubbleCoef = c.BubbleCoef;
  DewCoef = c.DewCoef;
  LiqEnthalpy = c.LiqEnthalpy;
}

double TMartinHouDuPont::Pressure(bool /*Vapor*/, double T, double v) {
  const double w = v - CoVolume;
  const double E = std::exp(-ExpK * T / CriticalTemperature);
  // The bracket is in kPa, so the factor 1000 gives Pa.
  return 1000 * (GasConstant * T / w + MartinHouSums(CoefA, CoefB, CoefC, w, T, E, 0).Pressure);
}

double TMartinHouDuPont::Enthalpy(bool /*Vapor*/, double T, double v) {
  const double Tc = CriticalTemperature;
  const double w = v - CoVolume;
  const double E = std::exp(-ExpK * T / Tc);
  // Pressure returns Pa; back in kPa, P v comes out in kJ/kg like the other terms.
  const double PkPa = Pressure(true, T, v) / 1000;
  double ideal = (Cp0[1] - GasConstant) * T;
  double Tj = T;
  // Tj starts at T and is multiplied before use, so j = 2 adds Cp0[2] T^2/2 and j = 4 adds Cp0[4]
  // T^4/4.
  for (int j = 2; j <= 4; ++j) {
    Tj *= T;
    ideal += Cp0[j] * Tj / j;
  }
  const double sum = MartinHouSums(CoefA, CoefB, CoefC, w, T, E, ExpK * T / Tc).Energy;
  // H0 joins before the kJ-to-J factor and HOffset after it, so H0 is in kJ/kg and HOffset in
  // J/kg.
  return 1000 * (ideal + PkPa * v + sum + H0) + HOffset;
}

double TMartinHouDuPont::Entropy(bool /*Vapor*/, double T, double v) {
  const double Tc = CriticalTemperature;
  const double w = v - CoVolume;
  const double E = std::exp(-ExpK * T / Tc);
  double ideal = (Cp0[1] - GasConstant) * std::log(T);
  // Here Tj starts at 1, so j = 2 adds Cp0[2] T and j = 3 adds Cp0[3] T^2/2.
  double Tj = 1;
  for (int j = 2; j <= 4; ++j) {
    Tj *= T;
    ideal += Cp0[j] * Tj / (j - 1);
  }
  const TMartinHouSums sums = MartinHouSums(CoefA, CoefB, CoefC, w, T, E, 0);
  return 1000 * (ideal + GasConstant * std::log(w) - sums.EntropyB + (ExpK / Tc) * E * sums.EntropyC + S0) + SOffset;
}

double TMartinHouDuPont::SaturationSeries(const OneBasedArray<double, 7>& c, double T) const {
  const double Tr = T / CriticalTemperature;
  // c[7] shifts the series variable: Tr = 0.8 with c[7] = 0.1 gives y = 0.1.
  const double y = 1 - Tr - c[7];
  const double series = c[1] + y * (c[2] + y * (c[3] + y * (c[4] + y * (c[5] + y * c[6]))));
  return CriticalPressure * std::exp(series / Tr);
}

double TMartinHouDuPont::DewPressure(double T) { return SaturationSeries(DewCoef, T); }

double TMartinHouDuPont::BubblePressure(double T) { return SaturationSeries(BubbleCoef, T); }

double TMartinHouDuPont::DewPressureSlope(double /*T*/) { return RefrigNA; }

double TMartinHouDuPont::SatLiquidVolume(double T) {
  const double Tr = T / CriticalTemperature;
  // Within 1e-6 of the critical temperature the critical volume is returned and no cube root is
  // taken.
  if (Tr > 0.999999) return CriticalVolume;
  const double y = Power(1 - Tr, 1.0 / 3.0);
  const auto& r = LiqDensityRatio;
  return CriticalVolume / (r[1] + y * (r[2] + y * (r[3] + y * (r[4] + y * r[5]))));
}

double TMartinHouDuPont::SatLiquidEnthalpy(double T, double /*VGuess*/) {
  const double Tr = T / CriticalTemperature;
  const auto& e = LiqEnthalpy;
  const double y = Power(1 - Tr, 1.0 / 3.0) - e[7];
  return 1000 * (e[1] + y * (e[2] + y * (e[3] + y * (e[4] + y * (e[5] + y * e[6]))))) + HOffset;
}

double TMartinHouDuPont::LatentHeat(double T) {
  const double P = DewPressure(T);
  // The liquid end is the saturated liquid at the bubble temperature of the dew pressure found for
  // T.
  const double Tb = BubbleTemperature(P, -1.0);
  return EnthalpyPT(true, T, P, -1.0) - SatLiquidEnthalpy(Tb, -1.0);
}

}  // namespace quelvor
