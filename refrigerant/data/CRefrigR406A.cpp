/*
 * Gives R406A a Martin-Hou model whose coefficient table, stated in bar and kJ, the constructor
 * scales once to Pa and J. Saturation is closed-form: Antoine-type dew and bubble pressures, their
 * exact inverses for temperature, and exponential fits for liquid enthalpy and entropy shifted by
 * HOffset and SOffset. DewPressureSlope is unavailable, so LatentHeat is built from these fits.
 * Every transport property reports RefrigNA.
 */
#include "refrigerant/data/CRefrigR406A.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 28,
    .RNumber = "R406A",
    .Formula = "R22/142b/600a (55/41/4)",
    .ChemicalName = "R406A",
    .Group = 102,
    .MolarMass = 89.86,
    .CriticalTemperature = 387.64,
    .CriticalPressure = 4581000,
    .CriticalVolume = 0.002195,
    .TripleTemperature = 183.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 3000000,
    .H0 = 292593,
    .S0 = 822.7560333,
    .EquationReference = DataSheetEquations,
    .Reference = "N/A"};

// Pressures in bar and heat capacities in kJ; the coefficient values are not published.
constexpr TMartinHouCoefficients BarCoefficients{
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

TRefrigR406A::TRefrigR406A() {
  SetConstants(Constants);
  SetCoefficients(BarCoefficients);
  // Only indices 2 to 5 of each pressure coefficient array are scaled by 100000, along with the
  // gas constant. Cp0 entries 1 to 5 are scaled by 1000.
  for (int i = 2; i <= 5; ++i) {
    CoefA[i] *= 100000;
    CoefB[i] *= 100000;
    CoefC[i] *= 100000;
  }
  GasConstant *= 100000;
  for (int j = 1; j <= 5; ++j) Cp0[j] *= 1000;
  HasEquationOfState = false;
}

double TRefrigR406A::DewPressure(double T) { return 100000 * std::exp(9.931376 - 2261.115 / (T - 22.0412)); }
double TRefrigR406A::BubblePressure(double T) { return 100000 * std::exp(9.559264 - 2096.669 / (T - 21.3515)); }

double TRefrigR406A::DewTemperature(double P, double /*TGuess*/) {
  // Solves DewPressure's expression for T from ln(P/100000) = 9.931376 - 2261.115/(T - 22.0412).
  // At P = 100000 the log is 0 and T ≈ 227.674 + 22.0412 ≈ 249.72. P must be positive.
  return 2261.115 / (9.931376 - std::log(P / 100000)) + 22.0412;
}

double TRefrigR406A::BubbleTemperature(double P, double /*TGuess*/) {
  return 2096.669 / (9.559264 - std::log(P / 100000)) + 21.3515;
}

double TRefrigR406A::DewPressureSlope(double) { return RefrigNA; }

double TRefrigR406A::SatLiquidVolume(double T) {
  // At T = Tc, y = 0 and the ratio is 1, so the result is CriticalVolume.
  const double y = Power(1 - T / CriticalTemperature, 1.0 / 3.0);
  const double ratio = 1 + y * (-0.2879257 + y * (6.979558 + y * (-4.247804 + y * (-2.08e-06 + y * 0.1151038))));
  return 1 / ((1 / CriticalVolume) * ratio);
}

double TRefrigR406A::SatLiquidEnthalpy(double T, double /*VGuess*/) {
  return 1000 * std::exp(10.38185 - 4008.492 / (T + 515.0599)) + HOffset;
}

double TRefrigR406A::SatLiquidEntropy(double T, double /*VGuess*/) {
  return 1000 * std::exp(1.818092 - 702.0696 / (T + 113.0783)) + SOffset;
}

double TRefrigR406A::LatentHeat(double T) {
  const double Pd = DewPressure(T);
  // Takes the bubble point at the dew pressure, so both enthalpies refer to one pressure across
  // the glide.
  const double Tb = BubbleTemperature(Pd, -1.0);
  return EnthalpyPT(true, T, Pd, -1.0) - SatLiquidEnthalpy(Tb, -1.0);
}

double TRefrigR406A::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR406A::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR406A::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR406A::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
