/*
 * Gives dichlorofluoromethane its UK Martin-Hou coefficients, its own saturated liquid volume and
 * its own transport fits. Among the coefficients, only the first two A and B terms are nonzero,
 * with no C terms, co-volume or exponent. Vapour properties join a low-pressure value X1 with a
 * saturated-vapour value Xs through JoinedVaporValue.
 */
#include "refrigerant/data/CRefrigR21.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 31,
    .RNumber = "R21",
    .Formula = "CHCl2F",
    .ChemicalName = "Dichlorofluoromethane",
    .Group = 3,
    .MolarMass = 102.93,
    .CriticalTemperature = 451.65,
    .CriticalPressure = 5168000,
    .CriticalVolume = 0.001917,
    .TripleTemperature = 138.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 2500000,
    .H0 = -284.7742332469,
    .S0 = -0.1481183923,
    .EquationReference = DowningEquations,
    .Reference = DowningEquations};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -7.316, -0.20382376, 0, 0, 0}}},
    .CoefB = {{{0, 0.0046421, 0.0003593, 0, 0, 0}}},
    .CoefC = {{{0, 0, 0, 0, 0, 0}}},
    .GasConstant = 0.10427,
    .CoVolume = 0,
    .ExpK = 0,
    .Alpha = 0,
    .CPrime = 0,
    .Cv0 = {{{0.0427, 0.00014, 0, 0}}},
    .Cv0F = 0,
    .TOffset = 459.69,
    .TcRankine = 812.9,
    .LiqDensity = {{{116.37962, -0.03106808, -5.01e-05, 0, 0, 0, 0}}},
    .VapPress = {{{42.7908, -4261.34, -13.0295, 0.0039851, 0, 0}}}};

}  // namespace

TRefrigR21::TRefrigR21() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

double TRefrigR21::SatLiquidViscosity(double T) {
  // The switch is at 390 K; there the exponential gives 1.780e-4 and the cubic 1.770e-4.
  if (T < 390) return std::exp(731.876 / T - 3.60233) / 1000;
  // The upper fit is the cubic itself, which continues the lower form; its
  // exponential would be seven times too large.
  return Cubic(T, 6.82161, -0.0505821, 0.000131151, -1.15741e-07) / 1000;
}

double TRefrigR21::SatLiquidConductivity(double T) { return 0.1118 - 0.000381 * (T - 273.15); }

double TRefrigR21::VaporViscosity(double T, double P) {
  const double X1 = DiluteGasViscosity(T, 0.62124, 321.211, -18166);
  const double Xs = 0.001 * Cubic(T, -0.14336, 0.00130222, -3.71008e-06, 3.63562e-09);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Logarithmic);
}

double TRefrigR21::VaporConductivity(double T, double P) {
  // The two lines are nearly parallel; at 300 K, X1 = 0.008825 and Xs = 0.008835.
  const double X1 = 4.65e-05 * T - 0.005125;
  const double Xs = 4.673e-05 * T - 0.005184;
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

double TRefrigR21::SatLiquidVolume(double T) {
  const double TR = Rankine(T);
  const auto& L = LiqDensity;
  // Density in lb/ft3 is quadratic in TR, then converted to kg/m3 and inverted. At TR = 500 the
  // bracket is 116.380 − 15.534 − 12.525 = 88.32.
  return 1.0 / (KgPerCubicMetrePerLbPerCubicFoot * (L[1] + L[2] * TR + L[3] * TR * TR));
}

}  // namespace quelvor
