/*
 * Gives trifluoromethane its UK Martin-Hou coefficients but its own vapour-pressure curve. Its six
 * VapPress terms form a cubic in Rankine temperature plus a log10 term. DewPressure and
 * DewPressureSlope share these terms, and the four transport properties answer RefrigNA.
 */
#include "refrigerant/data/CRefrigR23.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 24,
    .RNumber = "R23",
    .Formula = "CHF3",
    .ChemicalName = "Trifluoromethane",
    .Group = 3,
    .MolarMass = 70.01,
    .CriticalTemperature = 299.05,
    .CriticalPressure = 4830000,
    .CriticalVolume = 0.001905,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 10000000,
    .H0 = -328.1720642289,
    .S0 = -0.3110476854,
    .EquationReference = DowningEquations,
    .Reference = "N/A"};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -4.679499, 0.012475, 0.002068042, -3.868546e-05, 75023570.0}}},
    .CoefB = {{{0, 0.003472778, 7.733388e-05, -3.684238e-06, 6.455643e-08, -111420.2}}},
    .CoefC = {{{0, -159.775232, 5.941212, 0, -0.0007394214, 0}}},
    .GasConstant = 0.15327,
    .CoVolume = 0.00125,
    .ExpK = 5.5,
    .Alpha = 520.0,
    .CPrime = 0,
    .Cv0 = {{{0.07628087, -7.561805e-06, 3.9065696e-07, -2.454905e-10}}},
    .Cv0F = 0,
    .TOffset = 459.69,
    .TcRankine = 538.33,
    .LiqDensity = {{{32.7758, 63.37784, -25.30533, 144.16182, -106.1328, 0, 0}}},
    .VapPress = {{{328.90853, -7952.76913, -144.5142304, 0.24211502, -0.00021280665, 9.434955e-08}}}};

}  // namespace

TRefrigR23::TRefrigR23() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

// Cubic vapour-pressure polynomial in degrees Rankine.
double TRefrigR23::DewPressure(double T) {
  const double TR = Rankine(T);
  const auto& V = VapPress;
  // L is log10 of the pressure in psia; exp(2.302585093 L) equals 10^L, and PascalPerPsia turns it
  // into pascals.
  const double L = V[1] + V[2] / TR + V[3] * Log10(TR) + V[4] * TR + V[5] * TR * TR + V[6] * TR * TR * TR;
  return PascalPerPsia * std::exp(2.302585093 * L);
}

double TRefrigR23::DewPressureSlope(double T) {
  const double TR = Rankine(T);
  const double ln10 = std::log(10.0);
  const auto& V = VapPress;
  const double P = DewPressure(T);
  // The bracket is dL/dTR, and ln10 · P turns it into dP/dTR. The trailing 1.8 converts per degree
  // Rankine to per kelvin. V[3]/(TR ln10) is the derivative of V[3] log10 TR.
  return ln10 * P * (V[3] / (TR * ln10) - V[2] / (TR * TR) + V[4] + 2 * V[5] * TR + 3 * V[6] * TR * TR) * 1.8;
}

// No transport correlation is given for this fluid, whatever the arguments.
double TRefrigR23::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR23::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR23::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR23::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
