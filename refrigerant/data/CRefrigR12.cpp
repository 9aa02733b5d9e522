/*
 * Describes R12 with a Martin-Hou table on the Rankine scale and transport fits in the same
 * pattern as R11. Liquid viscosity and conductivity depend on T only. Both vapour properties
 * combine X1 and Xs through JoinedVaporValue with the linear join. The constructor loads the
 * shared constants first and then the coefficients.
 */
#include "refrigerant/data/CRefrigR12.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 1,
    .RNumber = "R12",
    .Formula = "CCl2F2",
    .ChemicalName = "Dichlorodifluoromethane",
    .Group = 3,
    .MolarMass = 120.92,
    .CriticalTemperature = 385.15,
    .CriticalPressure = 4157600,
    .CriticalVolume = 0.001792,
    .TripleTemperature = 183.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 7500000,
    .H0 = -319.8789723215,
    .S0 = -0.0504302682,
    .EquationReference = DowningEquations,
    .Reference = DowningEquations};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -3.40972713, 0.0602394465, -0.00054873701, 0, 0}}},
    .CoefB = {{{0, 0.00159434848, -1.87961843e-05, 0, 3.468834e-09, 0}}},
    .CoefC = {{{0, -56.7627671, 1.31139908, 0, -2.54390678e-05, 0}}},
    .GasConstant = 0.088734,
    .CoVolume = 0.0065093886,
    .ExpK = 5.475,
    .Alpha = 0,
    .CPrime = 0,
    .Cv0 = {{{0.0080945, 0.000332662, -2.413896e-07, 6.72363e-11}}},
    .Cv0F = 0,
    .TOffset = 459.7,
    .TcRankine = 693.3,
    .LiqDensity = {{{34.84, 53.341187, 0, 18.69137, 0, 21.98396, -3.150994}}},
    .VapPress = {{{39.88381727, -3436.632228, -12.47152228, 0.00473044244, 0, 0}}}};

}  // namespace

TRefrigR12::TRefrigR12() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

double TRefrigR12::SatLiquidViscosity(double T) {
  // A T of exactly 340 K takes the exponential form, which gives about 0.163 there before the
  // division by 1000; above 340 K a quadratic in T takes over.
  if (T <= 340) return std::exp(681.713 / T - 3.81728) / 1000;
  return (-2.3601 + 0.01591 * T - 2.5e-05 * T * T) / 1000;
}

// Linear: 0.0783 at 273.15 K, falling 0.000366 per kelvin, so 0.0417 at 373.15 K.
double TRefrigR12::SatLiquidConductivity(double T) { return 0.0783 - 0.000366 * (T - 273.15); }

double TRefrigR12::VaporViscosity(double T, double P) {
  const double X1 = DiluteGasViscosity(T, 0.75309, 188.969, -803.786);
  const double Xs = 0.001 * Cubic(T, -0.16244, 0.0017545, -5.99112e-06, 6.96937e-09);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

double TRefrigR12::VaporConductivity(double T, double P) {
  // Tq is T scaled by 1.8, and theta is Tq - 457.67. X1 is sqrt(Tq) over a quadratic in 1/Tq, and
  // Xs is a quadratic in theta.
  const double Tq = 1.8 * T;
  const double theta = 1.8 * T - 457.67;
  const double X1 = std::sqrt(Tq) / (420.391 + 716749.2 / Tq + 188680200 / (Tq * Tq));
  const double Xs = 0.00744906 + 2.67941e-05 * theta + 2.7736e-08 * theta * theta;
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

}  // namespace quelvor
