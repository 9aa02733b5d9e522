/*
 * Describes R114 with a Martin-Hou table and the same transport pattern as R113. The liquid fits
 * depend on T only. Vapour viscosity joins X1 and Xs across pressure with the logarithmic join,
 * and vapour conductivity ignores pressure and is chosen by temperature band. The constructor
 * loads the shared constants first and then the coefficients.
 */
#include "refrigerant/data/CRefrigR114.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 33,
    .RNumber = "R114",
    .Formula = "CClF2CClF2",
    .ChemicalName = "Dichlorotetrafluoroethane",
    .Group = 3,
    .MolarMass = 170.94,
    .CriticalTemperature = 418.85,
    .CriticalPressure = 3259000,
    .CriticalVolume = 0.001717,
    .TripleTemperature = 179.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 20000000,
    .H0 = -334.1335047658,
    .S0 = -0.1492017796,
    .EquationReference = DowningEquations,
    .Reference = DowningEquations};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -2.3856704, 0.034055687, -0.0003857481, 1.6017659e-06, 0}}},
    .CoefB = {{{0, 0.0010801207, -5.3336494e-06, 0, 6.2632341e-10, 0}}},
    .CoefC = {{{0, -6.5643648, 0.16366057, 0, -1.0165314e-05, 0}}},
    .GasConstant = 0.062780807,
    .CoVolume = 0.005914907,
    .ExpK = 3.0,
    .Alpha = 0,
    .CPrime = 0,
    .Cv0 = {{{0.0175, 0.000349, -1.67e-07, 0}}},
    .Cv0F = 0,
    .TOffset = 459.69,
    .TcRankine = 753.95,
    .LiqDensity = {{{36.32, 61.146414, 0, 16.418015, 0, 17.476838, 1.119828}}},
    .VapPress = {{{27.071306, -5113.7021, -6.3086761, 0.0006913003, 0.78142111, 768.35}}}};

}  // namespace

TRefrigR114::TRefrigR114() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

double TRefrigR114::SatLiquidViscosity(double T) {
  // Worked check: at the 360 K switch the exponential form gives about 0.191 before the division
  // by 1000.
  if (T < 360) return std::exp(1011.47 / T - 4.4636) / 1000;
  // The upper fit is the cubic itself, which continues the lower form; its
  // exponential would be six times too large.
  return Cubic(T, 8.98644, -0.07248, 0.000202802, -1.92593e-07) / 1000;
}

// Linear: 0.071 at 273.15 K, falling 0.000261 per kelvin, so 0.0449 at 373.15 K.
double TRefrigR114::SatLiquidConductivity(double T) { return 0.071 - 0.000261 * (T - 273.15); }

double TRefrigR114::VaporViscosity(double T, double P) {
  const double X1 = DiluteGasViscosity(T, 0.51357, 434.124, -41996);
  const double Xs = 0.001 * Cubic(T, -0.14274, 0.0014201, -4.43555e-06, 4.73144e-09);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Logarithmic);
}

double TRefrigR114::VaporConductivity(double T, double P) {
  (void)P;
  const double root = std::sqrt(T);
  // Three bands of T, each sqrt(T) over a polynomial in 1/T. The bands below 408 K and from 473 K
  // up are cubic; the one in between is quadratic. A T of exactly 408 or 473 K falls in the higher
  // band.
  if (T < 408) return root / (-2716.32 + 3302260 / T - 971911000 / (T * T) + 112280000000 / (T * T * T));
  if (T < 473) return root / (-67.4606 + 426815 / T + 17802300 / (T * T));
  return root / (3796.36 - 6305570 / T + 3858250000 / (T * T) - 718839000000 / (T * T * T));
}

}  // namespace quelvor
