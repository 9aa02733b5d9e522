/*
 * Implements R410B's Martin-Hou equation of state directly, keeping its coefficients as file-level
 * constants instead of a table handed to the base. Pressure, enthalpy and entropy each rebuild w =
 * v - b and E = exp(-kT/Tc) and take coefficient sums from MartinHouSums; enthalpy calls Pressure
 * for its Pv term. Saturation pressures and liquid enthalpy are shifted quintics, and liquid
 * volume is a cube-root series.
 */
#include "refrigerant/data/CRefrigR410B.h"

#include <cmath>

#include "refrigerant/CMartinHou.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 22,
    .RNumber = "R410B",
    .Formula = "R32/125 (45/55)",
    .ChemicalName = "R410B",
    .Group = 102,
    .MolarMass = 75.57,
    .CriticalTemperature = 344.18,
    .CriticalPressure = 4779500,
    .CriticalVolume = 0.002018204,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 4000000,
    .H0 = 288.4621,
    .S0 = 0.8235,
    .EquationReference = "Manufacturer's thermodynamic property data sheet",
    .Reference = "N/A"};

constexpr double RPressure = 0.110022;  // kJ/(kg K), as the data sheet gives it in the pressure equation
constexpr double RCaloric = 0.110023;   // and in the enthalpy and entropy
constexpr double b = 0.0004482622;
constexpr double k = 4.4;
constexpr OneBasedArray<double, 5> A{{0, -0.1349489, 0.000273075, -4.026524e-07, -1.056043e-10}};
constexpr OneBasedArray<double, 5> B{{0, 9.647504e-05, -1.407458e-07, 0, 2.654888e-12}};
constexpr OneBasedArray<double, 5> C{{0, -2.268511, 0.004745174, 0, -4.534062e-08}};
constexpr double c0 = 0.2552746, c1 = 0.002182053, c2 = -1.119279e-06, c3 = 1.313189e-10;
constexpr double r[5] = {1, 1.600138, 2.164267, -2.587872, 1.920352};
constexpr double DewSeries[6] = {-1.446592, -6.884918, -0.5839844, -3.773438, -3.532227, -9.652};
constexpr double BubbleSeries[6] = {-1.443437, -6.890285, -0.5182417, -3.914321, -6.066162, -1.497563};
constexpr double SaturationShift = 0.2091543;
constexpr double LiquidEnthalpySeries[6] = {215.6073, -512.9453, -624.1875, -196.3125, 1017, 1330};
constexpr double LiquidEnthalpyShift = 0.5615892;

// Horner form of c[0] + c[1]y + ... + c[5]y^5.
double Quintic(double y, const double (&c)[6]) {
  return c[0] + y * (c[1] + y * (c[2] + y * (c[3] + y * (c[4] + y * c[5]))));
}

}  // namespace

// Loads only the constants; every equation below reads its own file-level coefficients.
TRefrigR410B::TRefrigR410B() { SetConstants(Constants); }

double TRefrigR410B::Pressure(bool /*Vapor*/, double T, double v) {
  const double w = v - b;
  const double E = std::exp(-k * T / CriticalTemperature);
  // R T / w and the sums come out in kPa, so the total is multiplied by 1000 to give Pa. The Vapor
  // flag plays no part.
  return 1000 * (RPressure * T / w + MartinHouSums(A, B, C, w, T, E, 0).Pressure);
}

double TRefrigR410B::Enthalpy(bool /*Vapor*/, double T, double v) {
  const double w = v - b;
  const double E = std::exp(-k * T / CriticalTemperature);
  const double PkPa = Pressure(true, T, v) / 1000;
  // Integral of cp - R with cp = c0 + c1 T + c2 T^2 + c3 T^3, giving the ideal-gas internal energy
  // in kJ/kg.
  const double ideal = (c0 - RCaloric) * T + c1 * T * T / 2 + c2 * T * T * T / 3 + c3 * T * T * T * T / 4;
  const double residual = MartinHouSums(A, B, C, w, T, E, k * T / CriticalTemperature).Energy;
  // u + Pv + residual + H0 in kJ/kg, scaled to J/kg and shifted by HOffset.
  return 1000 * (ideal + PkPa * v + residual + H0) + HOffset;
}

double TRefrigR410B::Entropy(bool /*Vapor*/, double T, double v) {
  const double Tc = CriticalTemperature;
  const double w = v - b;
  const double E = std::exp(-k * T / Tc);
  // Integral of (cp - R)/T for the ideal-gas part; R ln w below carries the volume dependence.
  const double ideal = (c0 - RCaloric) * std::log(T) + c1 * T + c2 * T * T / 2 + c3 * T * T * T / 3;
  const TMartinHouSums sums = MartinHouSums(A, B, C, w, T, E, 0);
  return 1000 * (ideal + RCaloric * std::log(w) - sums.EntropyB + (k / Tc) * E * sums.EntropyC + S0) + SOffset;
}

double TRefrigR410B::DewPressure(double T) {
  const double Tr = T / CriticalTemperature;
  // At T = Tc, Tr = 1 and the quintic at y = -0.2091543 is about -0.0005, so P ≈ 0.9995 Pc ≈
  // 4.777e6 Pa.
  return CriticalPressure * std::exp(Quintic(1 - Tr - SaturationShift, DewSeries) / Tr);
}

double TRefrigR410B::BubblePressure(double T) {
  const double Tr = T / CriticalTemperature;
  return CriticalPressure * std::exp(Quintic(1 - Tr - SaturationShift, BubbleSeries) / Tr);
}

double TRefrigR410B::SatLiquidVolume(double T) {
  // Returns vc at and just below Tc, so the cube root never sees a negative 1 - T/Tc. The series
  // also gives vc at y = 0, since r[0] is 1.
  if (T / CriticalTemperature > 0.999999) return CriticalVolume;
  const double y = Power(1 - T / CriticalTemperature, 1.0 / 3.0);
  return CriticalVolume / (r[0] + y * (r[1] + y * (r[2] + y * (r[3] + y * r[4]))));
}

double TRefrigR410B::SatLiquidEnthalpy(double T, double /*VGuess*/) {
  // The cube root is taken before the shift, and the quintic's kJ/kg result is then scaled to
  // J/kg.
  const double y = Power(1 - T / CriticalTemperature, 1.0 / 3.0) - LiquidEnthalpyShift;
  return 1000 * Quintic(y, LiquidEnthalpySeries) + HOffset;
}

// Vapour at the dew pressure against the liquid at the bubble point of the
// same pressure: the slope, and so Clapeyron, is not available.
double TRefrigR410B::LatentHeat(double T) {
  const double Pd = DewPressure(T);
  const double Tb = BubbleTemperature(Pd, -1.0);
  return EnthalpyPT(true, T, Pd, -1.0) - SatLiquidEnthalpy(Tb, -1.0);
}

// Each of these returns RefrigNA: the dew-pressure slope and all four transport properties.
double TRefrigR410B::DewPressureSlope(double) { return RefrigNA; }
double TRefrigR410B::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR410B::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR410B::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR410B::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
