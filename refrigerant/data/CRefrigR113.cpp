/*
 * Describes R113 with a sparse Martin-Hou table: CoefC is all zero, and only the first two entries
 * of CoefA and CoefB are set. Transport follows the same pattern as R11, but the vapour viscosity
 * values are joined with the logarithmic join, and vapour conductivity ignores pressure.
 * SatLiquidVolume is overridden by a density that is quadratic in Rankine temperature.
 */
#include "refrigerant/data/CRefrigR113.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 32,
    .RNumber = "R113",
    .Formula = "CCl2FCClF2",
    .ChemicalName = "Trichlorotrifluoroethane",
    .Group = 3,
    .MolarMass = 187.39,
    .CriticalTemperature = 487.25,
    .CriticalPressure = 3437000,
    .CriticalVolume = 0.001736,
    .TripleTemperature = 238.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 20000000,
    .H0 = -333.228918749,
    .S0 = -0.4373577957,
    .EquationReference = DowningEquations,
    .Reference = DowningEquations};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -4.035, -0.0214, 0, 0, 0}}},
    .CoefB = {{{0, 0.002618, 5e-05, 0, 0, 0}}},
    .CoefC = {{{0, 0, 0, 0, 0, 0}}},
    .GasConstant = 0.05728,
    .CoVolume = 0,
    .ExpK = 0,
    .Alpha = 0,
    .CPrime = 0,
    .Cv0 = {{{0.07963, 0.0001159, 0, 0}}},
    .Cv0F = 0,
    .TOffset = 459.69,
    .TcRankine = 877.0,
    .LiqDensity = {{{122.872, -0.0128, -6.36e-05, 0, 0, 0, 0}}},
    .VapPress = {{{33.0655, -4330.98, -9.2635, 0.0020539, 0, 0}}}};

}  // namespace

TRefrigR113::TRefrigR113() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

double TRefrigR113::SatLiquidViscosity(double T) {
  // At the 390 K switch the exponential gives about 0.266 before the division by 1000.
  if (T < 390) return std::exp(1184.99 / T - 4.36098) / 1000;
  // The upper fit is the cubic itself, which continues the lower form; its
  // exponential would be five times too large.
  return Cubic(T, 11.95738, -0.0802662, 0.000186521, -1.4763e-07) / 1000;
}

// Linear: 0.0802 at 273.15 K, falling 0.000205 per kelvin, so 0.0597 at 373.15 K.
double TRefrigR113::SatLiquidConductivity(double T) { return 0.0802 - 0.000205 * (T - 273.15); }

double TRefrigR113::VaporViscosity(double T, double P) {
  const double X1 = DiluteGasViscosity(T, 1.35268, 102.528, -1935.51);
  const double Xs = 0.001 * Cubic(T, -0.18404, 0.00154214, -4.09574e-06, 3.68034e-09);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Logarithmic);
}

double TRefrigR113::VaporConductivity(double T, double P) {
  (void)P;
  // P is unused: the value is sqrt(T) over a cubic polynomial in 1/T.
  return std::sqrt(T) / (-5040.06 + 6059040 / T - 1966810000 / (T * T) + 241897000000 / (T * T * T));
}

// The quadratic coefficient is negative (-6.36e-05): with a positive sign the
// liquid densities come out 32-83 % too high.
double TRefrigR113::SatLiquidVolume(double T) {
  const double TR = Rankine(T);
  const auto& L = LiqDensity;
  // Only the first three LiqDensity entries are used; the density is converted with
  // KgPerCubicMetrePerLbPerCubicFoot and then inverted into a specific volume.
  return 1.0 / (KgPerCubicMetrePerLbPerCubicFoot * (L[1] + L[2] * TR + L[3] * TR * TR));
}

}  // namespace quelvor
