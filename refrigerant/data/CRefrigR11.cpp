/*
 * Describes R11 through a Martin-Hou coefficient table on the Rankine scale (TOffset, TcRankine),
 * plus transport fits. The constructor loads the shared constants first and then the coefficients.
 * Liquid viscosity and conductivity depend on T only. Each vapour property computes two values, X1
 * and Xs, and lets JoinedVaporValue join them across pressure with the linear join.
 */
#include "refrigerant/data/CRefrigR11.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 6,
    .RNumber = "R11",
    .Formula = "CCl3F",
    .ChemicalName = "Trichlorofluoromethane",
    .Group = 3,
    .MolarMass = 137.381222,
    .CriticalTemperature = 471.16,
    .CriticalPressure = 4402600,
    .CriticalVolume = 0.001824,
    .TripleTemperature = 203.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 7500000,
    .H0 = -308.0083744834,
    .S0 = -0.1239488098,
    .EquationReference = DowningEquations,
    .Reference = DowningEquations};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -3.126759, -0.025341, 0.001687277, -2.35893e-05, 105750400.0}}},
    .CoefB = {{{0, 0.001318523, 4.875121e-05, -1.805062e-06, 2.448303e-08, -94721.03}}},
    .CoefC = {{{0, -35.76999, 1.220367, 0, -0.0001478379, 0}}},
    .GasConstant = 0.078117,
    .CoVolume = 0.0019,
    .ExpK = 4.5,
    .Alpha = 580.0,
    .CPrime = 0,
    .Cv0 = {{{0.023815, 0.0002798823, -2.123734e-07, 5.999018e-11}}},
    .Cv0F = -336.80703,
    .TOffset = 459.67,
    .TcRankine = 848.07,
    .LiqDensity = {{{34.57, 57.63811, 43.6322, -42.82356, 36.70663, 0, 0}}},
    .VapPress = {{{42.14702865, -4344.343807, -12.84596753, 0.0040083725, 0.0313605356, 862.07}}}};

}  // namespace

TRefrigR11::TRefrigR11() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

double TRefrigR11::SatLiquidViscosity(double T) {
  // The two forms meet at 398.86 K; switching there, not at 440 K where they
  // are 27 % apart, keeps the curve continuous.
  constexpr double Switch = 398.86;
  // Worked check: at 398.86 K both exponents come to about -1.58, so either branch gives about
  // 2.06e-4.
  if (T < Switch) return std::exp(840.172 / T - 3.6859) / 1000;
  return std::exp(14409 / T - 21.6083 - 2560800 / (T * T)) / 1000;
}

// Linear in T - 273.15: 0.0945 at 273.15 K, falling 0.000281 per kelvin, so 0.0664 at 373.15 K.
double TRefrigR11::SatLiquidConductivity(double T) { return 0.0945 - 0.000281 * (T - 273.15); }

double TRefrigR11::VaporViscosity(double T, double P) {
  const double X1 = DiluteGasViscosity(T, 0.43547, 511.161, -50128);
  const double Xs = 0.001 * Cubic(T, -0.30672, 0.00266248, -7.43805e-06, 6.97587e-09);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

double TRefrigR11::VaporConductivity(double T, double P) {
  const double theta = 1.8 * T - 457.67;
  const double X1 = 0.00597101 + 2.28456e-05 * theta;
  // Xs switches at 425 K from a line in T to a cubic in theta; X1 stays linear in theta
  // throughout.
  const double Xs = T < 425 ? 4.771e-05 * T - 0.00649 : Cubic(theta, -0.631543, 0.00585935, -1.7771e-05, 1.80285e-08);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

}  // namespace quelvor
