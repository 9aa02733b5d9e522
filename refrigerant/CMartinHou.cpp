/*
 * Evaluates Martin-Hou pressure, enthalpy and entropy from temperature and specific volume. The
 * coefficients come from SetCoefficients, and until it runs all three functions return RefrigNA.
 * Each evaluation combines MartinHouSums, the i = 2..5 terms in w = v - b, with
 * TMartinHouVolumeTerm, the exponential sixth term. VolumeFromTSBisection inverts Entropy on the
 * vapour side by halving a volume interval.
 */
#include "refrigerant/CMartinHou.h"

#include <cmath>

namespace quelvor {

TMartinHouVolumeTerm::TMartinHouVolumeTerm(double Alpha, double CPrime, double v) {
  // Outside this range the term stays inactive, with X and m at 0, so the sixth term adds nothing.
  // exp(40) is about 2.35e17.
  if (!(Alpha > 0 && Alpha * v < 40)) return;
  Active = true;
  X = std::exp(Alpha * v);
  const double e = std::exp(-Alpha * v);
  // With C' = 0 the logarithm drops out and m is exp(-Alpha v) / Alpha.
  m = CPrime != 0 ? (e - CPrime * std::log(1.0 + e / CPrime)) / Alpha : e / Alpha;
}

void TMartinHou::SetCoefficients(const TMartinHouCoefficients& c) {
  CoefA = c.CoefA;
  CoefB = c.CoefB;
  CoefC = c.CoefC;
  GasConstant = c.GasConstant;
  CoVolume = c.CoVolume;
  ExpK = c.ExpK;
  Alpha = c.Alpha;
  CPrime = c.CPrime;
  Cp0 = c.Cp0;
  HasEquationOfState = true;
}

double TMartinHou::VolumeFromTSBisection(double T, double s, int maxPasses) {
  // The bracket runs from the vapour volume at the dew point for MaxPressure to the vapour volume
  // at MaxTemperature and the triple-point pressure.
  const double Tsat = DewTemperature(MaxPressure, -1.0);
  double va = Volume(true, Tsat, MaxPressure, -1.0);
  double vb = Volume(true, MaxTemperature, GetTriplePressure(), -1.0);
  for (int pass = 0; pass < maxPasses; ++pass) {
    const double v = (va + vb) / 2;
    const double f = Entropy(true, T, v) - s;
    const double fa = Entropy(true, T, va) - s;
    // If entropy is unavailable at the midpoint or at va, the search ends with RefrigNA.
    if (IsNA(f) || IsNA(fa)) return RefrigNA;
    if (std::fabs(f) < 1e-7) return v;
    // If v and va give the same sign, the root lies between v and vb, so the lower end moves up to
    // v.
    if (f * fa > 0)
      va = v;
    else
      vb = v;
  }
  return RefrigNA;
}

double TMartinHou::Pressure(bool /*Vapor*/, double T, double v) {
  if (!HasEquationOfState) return RefrigNA;
  const double w = v - CoVolume;
  // E is exp(-k T / Tc) and scales the C coefficients.
  const double E = std::exp(-ExpK * T / CriticalTemperature);
  const TMartinHouSums sums = MartinHouSums(CoefA, CoefB, CoefC, w, T, E, 0);
  const TMartinHouVolumeTerm term(Alpha, CPrime, v);
  // The ideal-gas part R T / w, plus the sums for i = 2..5, plus the sixth term, whose coefficient
  // is A6 + B6 T + C6 E.
  return GasConstant * T / w + sums.Pressure + (CoefA[6] + CoefB[6] * T + CoefC[6] * E) * term.PressureFactor(CPrime);
}

double TMartinHou::Enthalpy(bool /*Vapor*/, double T, double v) {
  if (!HasEquationOfState) return RefrigNA;
  const double Tc = CriticalTemperature;
  const double w = v - CoVolume;
  const double E = std::exp(-ExpK * T / Tc);
  const double kE = (1.0 + ExpK * T / Tc) * E;
  const double P = Pressure(true, T, v);
  double Ih = 0;
  double Tj = 1;
  // This integrates the ideal-gas cp, which is Cp0[1..5] times T^0..T^4 plus Cp0[6..9] over
  // T^1..T^4. Term by term: Cp0[j] T^j / j, then a logarithm and negative powers of T.
  for (int j = 1; j <= 5; ++j) {
    Tj *= T;
    Ih += Cp0[j] * Tj / j;
  }
  Ih += Cp0[6] * std::log(T) - Cp0[7] / T - Cp0[8] / (2 * T * T) - Cp0[9] / (3 * T * T * T);
  const TMartinHouVolumeTerm term(Alpha, CPrime, v);
  const double sum = MartinHouSums(CoefA, CoefB, CoefC, w, T, E, ExpK * T / Tc).Energy + (CoefA[6] + CoefC[6] * kE) * term.m;
  // P v - R T adds the non-ideal part of P v to the internal energy. HOffset and H0 set the
  // reference point.
  return HOffset + H0 + (P * v - GasConstant * T) + Ih + sum;
}

double TMartinHou::Entropy(bool /*Vapor*/, double T, double v) {
  if (!HasEquationOfState) return RefrigNA;
  const double Tc = CriticalTemperature;
  const double w = v - CoVolume;
  const double E = std::exp(-ExpK * T / Tc);
  // Is is the integral of cp / T for the same cp polynomial that Enthalpy integrates.
  const double Is = Cp0[1] * std::log(T) + Cp0[2] * T + Cp0[3] * T * T / 2 + Cp0[4] * T * T * T / 3 +
                    Cp0[5] * T * T * T * T / 4 - Cp0[6] / T - Cp0[7] / (2 * T * T) - Cp0[8] / (3 * T * T * T) -
                    Cp0[9] / (4 * T * T * T * T);
  const TMartinHouVolumeTerm term(Alpha, CPrime, v);
  const TMartinHouSums sums = MartinHouSums(CoefA, CoefB, CoefC, w, T, E, 0);
  return SOffset + S0 + GasConstant * std::log(w / T) + Is - sums.EntropyB - CoefB[6] * term.m +
         (ExpK / Tc) * E * (sums.EntropyC + CoefC[6] * term.m);
}

}  // namespace quelvor
