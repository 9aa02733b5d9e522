/*
 * Octafluorocyclobutane: fixed constants, a TMartinHouUKCoefficients set whose temperatures are
 * Rankine-based (TOffset 459.69, TcRankine 699.27), and transport fits. Vapor viscosity joins a
 * dilute-gas value and a saturated value logarithmically in pressure, while vapor conductivity
 * depends on T alone.
 */
#include "refrigerant/data/CRefrigRC318.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 35,
    .RNumber = "RC318",
    .Formula = "C4F8",
    .ChemicalName = "Octafluorocyclobutane",
    .Group = 3,
    .MolarMass = 200.04,
    .CriticalTemperature = 388.45,
    .CriticalPressure = 2781000,
    .CriticalVolume = 0.001611,
    .TripleTemperature = 231.75,
    .MaxTemperature = 1273.15,
    .MaxPressure = 20000000,
    .H0 = -447.7588620031,
    .S0 = -1.4601988496,
    .EquationReference = DowningEquations,
    .Reference = DowningEquations};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -1.8947274, 0.026479892, -0.00024565234, 6.0887086e-07, 0}}},
    .CoefB = {{{0, 0.00098484745, -6.862101e-06, 0, 8.269634e-10, 0}}},
    .CoefC = {{{0, -28.542156, 0.66384636, 0, -3.849145e-05, 0}}},
    .GasConstant = 0.053645698,
    .CoVolume = 0.0060114165,
    .ExpK = 5.0,
    .Alpha = 0,
    .CPrime = 0,
    .Cv0 = {{{0.0225178157, 0.000369907814, -1.64842522e-07, 2.152780846e-11}}},
    .Cv0F = 0,
    .TOffset = 459.69,
    .TcRankine = 699.27,
    .LiqDensity = {{{38.7, 70.858318, 23.609759, 15.989182, -8.9243856, 0, 0}}},
    .VapPress = {{{15.63242, -4301.063, -2.128401, -0.00119759, 0.6625898, 714.0}}}};

}  // namespace

TRefrigRC318::TRefrigRC318() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

double TRefrigRC318::SatLiquidViscosity(double T) {
  // Two fits split at 310 K. At 300 K the first gives exp(3.7943 − 4.7890) / 1000 ≈ 3.70e-4.
  if (T < 310) return std::exp(1138.28 / T - 4.78902) / 1000;
  return std::exp(14974 / T - 25.93454 - 2261240 / (T * T)) / 1000;
}

// Linear in degrees Celsius: 0.0737 at 273.15 K and about 0.0646 at 300 K.
double TRefrigRC318::SatLiquidConductivity(double T) { return 0.0737 - 0.000338 * (T - 273.15); }

double TRefrigRC318::VaporViscosity(double T, double P) {
  const double X1 = DiluteGasViscosity(T, 0.88845, 161.484, 2275.92);
  const double Xs = 0.001 * Cubic(T, -0.16903, 0.00176418, -5.85025e-06, 6.60839e-09);
  // Unlike R744's linear join, this uses a logarithmic join between the dilute X1 and the
  // saturated Xs.
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Logarithmic);
}

// Only T enters the cubic, so every pressure gives the saturated-line value.
double TRefrigRC318::VaporConductivity(double T, double P) {
  (void)P;
  // The linear coefficient carries its factor 1e-4: as 1.158167 the result would be
  // about 347 W/(m K) at 300 K instead of near 0.013.
  return Cubic(T, -0.01135114, 1.158167e-4, -1.780429e-07, 1.883028e-10);
}

}  // namespace quelvor
