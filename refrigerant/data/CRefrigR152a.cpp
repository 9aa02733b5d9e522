/*
 * Implements 1,1-difluoroethane directly on TRefrigerant with a molar equation that stops at the
 * 1/vm³ term. Each state function turns v into the molar volume vm = MolarMass·v and works in MPa,
 * m3/kmol and kJ/kmol. It then divides by MolarMass to return per-kilogram values in pascals or
 * joules. Enthalpy calls Pressure for its Pv term.
 */
#include "refrigerant/data/CRefrigR152a.h"

#include <cmath>

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 10,
    .RNumber = "R152a",
    .Formula = "CH3CHF2",
    .ChemicalName = "1,1-difluoroethane",
    .Group = 3,
    .MolarMass = 66.05,
    .CriticalTemperature = 386.65,
    .CriticalPressure = 4495000,
    .CriticalVolume = 0.0027397,
    .TripleTemperature = 154.56,
    .MaxTemperature = 1273.15,
    .MaxPressure = 3400000,
    .H0 = 22684.9059154,
    .S0 = 51.3594851,
    .EquationReference = "Virial-type equation of state for 1,1-difluoroethane",
    .Reference = "Thermodynamic property tables of 1,1-difluoroethane"};

constexpr double RuPressure = 0.00831412155;  // MPa m3/(kmol K)
constexpr double RuEntropy = 8.31412155;      // kJ/(kmol K)
constexpr double A2 = -2.492595, A3 = 0.350458857;
constexpr double B2 = 0.0044688403331, B3 = -0.0007874096667;
constexpr double c2 = 0.3616072883, c3 = -0.001114680668, c4 = 2.606119688e-06, c6 = -2.235961702e-09;
// Vapour pressure, log10 of MPa: F1 + F2/T + F3/T^2 + F4 log10 T + F5 T + F6 T^2 + F7 T^3
// + F8 ((F9 - T)/T) log10((F9 - T) F10).
constexpr double F[11] = {0, 3.6034174691, -1140.95, 0, 0, 0, 0, 0, 0, 0, 1};

}  // namespace

TRefrigR152a::TRefrigR152a() { SetConstants(Constants); }

double TRefrigR152a::DewPressure(double T) {
  double L = F[1] + F[2] / T + F[3] / (T * T) + F[4] * Log10(T) + F[5] * T + F[6] * T * T + F[7] * T * T * T;
  if (F[8] != 0) L += F[8] * ((F[9] - T) / T) * Log10((F[9] - T) * F[10]);
  // exp(2.302585093 L) is 10^L. At 250 K, L = 3.60342 − 4.5638 = −0.9604, so the result is about
  // 0.1096 MPa, or 109600 Pa.
  return 1000000 * std::exp(2.302585093 * L);
}

double TRefrigR152a::DewPressureSlope(double T) {
  const double ln10 = std::log(10.0);
  // The slope carries no F[8] term, so it matches DewPressure only while F[8] is zero, as it is
  // here.
  return DewPressure(T) * ln10 *
         (-F[2] / (T * T) - 2 * F[3] / (T * T * T) + F[4] / (T * ln10) + F[5] + 2 * F[6] * T + 3 * F[7] * T * T);
}

double TRefrigR152a::Pressure(bool /*Vapor*/, double T, double v) {
  const double vm = MolarMass * v;
  // A zero molar volume would divide by zero, so RefrigNA is returned instead.
  if (vm == 0) return RefrigNA;
  const double P = 1000000 * (RuPressure * T / vm + (A2 + B2 * T) / (vm * vm) + (A3 + B3 * T) / (vm * vm * vm));
  return RefrigResult(P);
}

double TRefrigR152a::Enthalpy(bool /*Vapor*/, double T, double v) {
  const double vm = MolarMass * v;
  const double PMPa = Pressure(true, T, v) / 1000000;
  const double ideal = c2 * T * T / 2 + c3 * T * T * T / 3 + c4 * T * T * T * T / 4 + c6 * std::pow(T, 5) / 5;
  // The A terms, A2/vm + A3/(2 vm²), are the volume integral of the temperature-free part of the
  // non-ideal pressure and give the residual energy; the factor 1000 turns MPa·m3 into kJ.
  return 1000 * (ideal + 1000 * PMPa * vm + 1000 * (A2 / vm + A3 / (2 * vm * vm)) + H0) / MolarMass + HOffset;
}

double TRefrigR152a::Entropy(bool /*Vapor*/, double T, double v) {
  const double vm = MolarMass * v;
  const double ideal = c2 * T + c3 * T * T / 2 + c4 * T * T * T / 3 + c6 * T * T * T * T / 4;
  // The B terms, −(B2/vm + B3/(2 vm²)), integrate the temperature slope of the non-ideal pressure
  // and give the residual entropy. The ideal part integrates the enthalpy's polynomial derivative
  // divided by T.
  return 1000 * (ideal + RuEntropy * std::log(vm) - 1000 * (B2 / vm + B3 / (2 * vm * vm)) + S0) / MolarMass +
         SOffset;
}

double TRefrigR152a::SatLiquidVolume(double T) {
  // Above 371.15 K, which is still below CriticalTemperature, the fit is not used and RefrigNA is
  // returned.
  if (T > 371.15) return RefrigNA;
  const double x = 1 - T / CriticalTemperature;
  const double y = Power(x, -1.0 / 3.0);
  const double z = Power(x, 1.0 / 3.0);
  const double y6 = y * y * y * y * y * y;
  // With x = 1 − T/Tc, y⁶ is x⁻² and z¹² is x⁴.
  const double z12 = std::pow(z, 12);
  const double rr = y6 * y * y * (1.666665442e-05 * y * y - 0.0001603503399 * y + 0.0004507340845) -
                    0.001246643944 * y6 + 0.216819303 * y + 3.464116238 * z + z12 * (1.880454859 - 1.80065728 * z);
  return 0.18096 / (MolarMass * rr);
}

double TRefrigR152a::SatLiquidViscosity(double T) { return std::exp(753.013 / T - 4.28224) / 1000; }

double TRefrigR152a::SatLiquidConductivity(double T) { return 0.1165 - 0.000497 * (T - 273.15); }

double TRefrigR152a::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR152a::VaporConductivity(double, double) { return RefrigNA; }

}  // namespace quelvor
