/*
 * Gives chlorodifluoromethane its UK Martin-Hou coefficients, with a nonzero Cv0F, and its own
 * transport fits. Vapour viscosity and conductivity each pass a low-pressure value X1 and a
 * saturated-vapour value Xs to JoinedVaporValue. Viscosity is joined logarithmically and
 * conductivity linearly.
 */
#include "refrigerant/data/CRefrigR22.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 2,
    .RNumber = "R22",
    .Formula = "CHClF2",
    .ChemicalName = "Chlorodifluoromethane",
    .Group = 3,
    .MolarMass = 86.48,
    .CriticalTemperature = 369.15,
    .CriticalPressure = 4977400,
    .CriticalVolume = 0.001906,
    .TripleTemperature = 123.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 30000000,
    .H0 = -300.7027573886,
    .S0 = -0.0871418666,
    .EquationReference = DowningEquations,
    .Reference = DowningEquations};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -4.353547, -0.017464, 0.002310142, -3.724044e-05, 136338700}}},
    .CoefB = {{{0, 0.002407252, 7.62789e-05, -3.605723e-06, 5.355465e-08, -167261.2}}},
    .CoefC = {{{0, -44.066868, 1.483763, 0, -0.0001845051, 0}}},
    .GasConstant = 0.124098,
    .CoVolume = 0.002,
    .ExpK = 4.2,
    .Alpha = 548.2,
    .CPrime = 0,
    .Cv0 = {{{0.02812836, 0.0002255408, -6.509607e-08, 0}}},
    .Cv0F = 257.341,
    .TOffset = 459.69,
    .TcRankine = 664.5,
    .LiqDensity = {{{32.76, 54.634409, 36.74892, -22.2925657, 20.4732886, 0, 0}}},
    .VapPress = {{{29.35754453, -3845.193152, -7.86103122, 0.002190939, 0.445746703, 686.1}}}};

}  // namespace

TRefrigR22::TRefrigR22() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

double TRefrigR22::SatLiquidViscosity(double T) {
  // 310 K itself takes the exponential. There it gives 1.870e-4 and the quadratic gives 1.862e-4,
  // so the branches nearly meet.
  if (T <= 310) return std::exp(532.855 / T - 3.39554) / 1000;
  return (-1.65108 + 0.0124147 * T - 2.09286e-05 * T * T) / 1000;
}

// Linear in Celsius temperature: 0.1001 at 0 °C, falling 0.000495 per kelvin.
double TRefrigR22::SatLiquidConductivity(double T) { return 0.1001 - 0.000495 * (T - 273.15); }

double TRefrigR22::VaporViscosity(double T, double P) {
  const double X1 = DiluteGasViscosity(T, 0.61943, 239.551, -7605.74);
  // Only Xs carries the 0.001 factor; X1 is used as DiluteGasViscosity returns it.
  const double Xs = 0.001 * Cubic(T, -0.031501, 0.000420115, -1.5084e-06, 2.02506e-09);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Logarithmic);
}

double TRefrigR22::VaporConductivity(double T, double P) {
  // At 273.15 K, X1 = 0.009389 and Xs = 0.009414.
  const double X1 = 6e-05 * T - 0.007;
  const double Xs = 6.2306e-05 * T - 0.007605;
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

}  // namespace quelvor
