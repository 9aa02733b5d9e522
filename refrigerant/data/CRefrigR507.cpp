/*
 * Models R507 with the Martin-Hou pressure equation and cp0 polynomial that the constructor loads,
 * but replaces the saturation side with reduced-temperature correlations of its own: dew pressure,
 * its slope, liquid volume and liquid cp. Dew pressure and its slope share VaporPressureExponent,
 * so a change to one of its coefficients must be mirrored in dSdx. Transport properties are
 * range-limited fits in Celsius, and vapour viscosity has none.
 */
#include "refrigerant/data/CRefrigR507.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 36,
    .RNumber = "R507",
    .Formula = "R125/143a (50/50)",
    .ChemicalName = "R507",
    .Group = 22,
    .MolarMass = 98.9,
    .CriticalTemperature = 343.96,
    .CriticalPressure = 3717000,
    .CriticalVolume = 0.0020232675771370764,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 7500000,
    .H0 = 233243.20431006,
    .S0 = 618.0458966,
    .EquationReference = DataSheetEquations,
    .Reference = DataSheetEquations};

constexpr TMartinHouCoefficients Coefficients{
    .CoefA = {{{0, -129.2014, 0.1776088, -0.0001599522, 7.197863e-08, 0}}},
    .CoefB = {{{0, 0.1300074, -0.0001178195, 0, 6.303072e-11, 0}}},
    .CoefC = {{{0, -2833.159, 8.381426, 0, -8.14954e-06, 0}}},
    .GasConstant = 84.11154,
    .CoVolume = 0.0005732028,
    .ExpK = 5.475,
    .Alpha = 0,
    .CPrime = 0,
    .Cp0 = {{{195.2364, 2.585747, -0.0009585077, -5.599254e-07, 0, 0, 0, 0, 0}}}};

// S(x) uses x = 1 - T/Tc. Since S(0) = 0, DewPressure returns exactly CriticalPressure at Tc.
double VaporPressureExponent(double x) {
  return -7.342584 * x + 1.046268 * std::pow(x, 1.5) + 1.999693 * std::pow(x, 3.5) - 9.207652 * std::pow(x, 4);
}

}  // namespace

TRefrigR507::TRefrigR507() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

double TRefrigR507::DewPressure(double T) {
  const double Tr = T / CriticalTemperature;
  return CriticalPressure * std::exp(VaporPressureExponent(1 - Tr) / Tr);
}

double TRefrigR507::DewPressureSlope(double T) {
  const double Tc = CriticalTemperature;
  const double Tr = T / Tc;
  const double x = 1 - Tr;
  const double S = VaporPressureExponent(x);
  // dSdx holds minus dS/dx. Because dx/dT = -1/Tc, dividing it by Tc·Tr gives the x-part of d ln
  // P/dT. The second term comes from the 1/Tr factor.
  const double dSdx = 7.342584 - 1.5 * 1.046268 * std::sqrt(x) - 3.5 * 1.999693 * std::pow(x, 2.5) +
                      4 * 9.207652 * std::pow(x, 3);
  return DewPressure(T) * (dSdx / (Tc * Tr) - Tc * S / (T * T));
}

double TRefrigR507::SatLiquidVolume(double T) {
  const double y = Power(1 - T / CriticalTemperature, 1.0 / 3.0);
  // At Tc, y = 0 and the result is exactly CriticalVolume.
  return CriticalVolume / (1 + y * (1.471297 + y * (4.060475 + y * (-8.198662 + y * 6.189977))));
}

double TRefrigR507::SatLiquidCp(double T, double /*VGuess*/) {
  const double z = Power(1 - T / CriticalTemperature, 1.0 / 9.0);
  return 1000 * (1451.267 - 6005.056 * z + 8645.2715 * z * z - 4428.884 * z * z * z + 339.60396 * std::pow(z, 6));
}

double TRefrigR507::VaporViscosity(double, double) { return RefrigNA; }

double TRefrigR507::VaporConductivity(double T, double P) {
  // Answers only between 223.15 and 333.15 K, and only for pressures no more than 100 Pa below the
  // dew pressure. At 273.15 K it gives 0.012791.
  if (T < 223.15 || T > 333.15 || P < DewPressure(T) - 100) return RefrigNA;
  const double t = T - 273.15;
  return 0.001 * (12.791 + t * (0.10017 + t * (0.00068586 + t * (1.1106e-05 + t * 5.0437e-08))));
}

double TRefrigR507::SatLiquidViscosity(double T) {
  const double t = T - 273.15;
  return 0.001 * std::exp(-1.76262 - 0.0136 * t - 6.0177e-06 * t * t - 2.2129e-08 * t * t * t);
}

double TRefrigR507::SatLiquidConductivity(double T) {
  // Valid from 224.15 to 334.15 K, a range shifted one kelvin up from the vapour conductivity's.
  // At 273.15 K it returns 0.075115.
  if (T < 224.15 || T > 334.15) return RefrigNA;
  return 0.001 * (75.115 - 0.3999 * (T - 273.15));
}

}  // namespace quelvor
