/*
 * Describes R123 from data-sheet correlations, with HasEquationOfState cleared. The Martin-Hou
 * table arrives all zero, in kPa and kJ units, and the constructor scales it to Pa and J.
 * Saturation uses an explicit dew-pressure formula, and its slope comes from a central difference.
 * Liquid volume is a polynomial in (1 - T/Tc)^(1/3), and the volume from T and s comes from a
 * bisection. Transport queries return RefrigNA.
 */
#include "refrigerant/data/CRefrigR123.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 37,
    .RNumber = "R123",
    .Formula = "CHCl2CF3",
    .ChemicalName = "Dichlorotrifluoroethane",
    .Group = 3,
    .MolarMass = 152.93,
    .CriticalTemperature = 456.83,
    .CriticalPressure = 3668000,
    .CriticalVolume = 0.00182,
    .TripleTemperature = 213.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 3000000,
    .H0 = 1232609.02667067,
    .S0 = 25560.0719547067,
    .EquationReference = DataSheetEquations,
    .Reference = "N/A"};

// Pressures in kPa and ideal-gas cv in kJ; the coefficient values are not published.
constexpr TMartinHouCoefficients KiloCoefficients{
    .CoefA = {},
    .CoefB = {},
    .CoefC = {},
    .GasConstant = 0,
    .CoVolume = 0,
    .ExpK = 0,
    .Alpha = 0,
    .CPrime = 0,
    .Cp0 = {}};

}  // namespace

TRefrigR123::TRefrigR123() {
  SetConstants(Constants);
  SetCoefficients(KiloCoefficients);
  // Entry 1 of each coefficient row is left unscaled.
  for (int i = 2; i <= 5; ++i) {
    CoefA[i] *= 1000;
    CoefB[i] *= 1000;
    CoefC[i] *= 1000;
  }
  GasConstant *= 1000;
  for (int j = 1; j <= 7; ++j) Cp0[j] *= 1000;
  // Adding R/M after the scaling keeps it out of the factor of 1000; it turns the first cv entry
  // into a cp entry.
  Cp0[1] += RefrigMolarGasConstant / MolarMass;  // cv0 to cp0
  HasEquationOfState = false;
}

double TRefrigR123::DewPressure(double T) {
  // The last term needs T below 1666.667 K, where the argument of its logarithm is positive.
  return std::exp(17.92522 * std::log(T) - 5711753.437734449 / T + 3820.755430113089 - 0.20420199587006535 * T +
                  461.7861 * ((1666.667 - T) / T) * std::log(1666.667 - T));
}

double TRefrigR123::DewPressureSlope(double T) { return (DewPressure(T + 1e-05) - DewPressure(T - 1e-05)) / 2e-05; }

double TRefrigR123::SatLiquidVolume(double T) {
  // At T = Tc, y is 0, so the volume is 1/464.3358.
  const double y = Power(1 - T / CriticalTemperature, 1.0 / 3.0);
  return 1 / (464.3358 + y * (1625.985 + y * (-1333.543 + y * (1986.142 + y * -717.243))));
}

double TRefrigR123::VolumeFromTS(bool /*Vapor*/, double T, double s, double /*VGuess*/) {
  // Vapor and VGuess are ignored; the result comes from the bisection alone.
  return VolumeFromTSBisection(T, s, 51);
}

double TRefrigR123::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR123::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR123::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR123::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
