#include "refrigerant/data/CRefrigR508A.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 27,
    .RNumber = "R508A",
    .Formula = "R23/116 (39/61)",
    .ChemicalName = "R508A",
    .Group = 22,
    .MolarMass = 100.0964319,
    .CriticalTemperature = 296.15,
    .CriticalPressure = 4060000,
    .CriticalVolume = 0.001769912,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 2000000,
    .H0 = 140094.3610542,
    .S0 = -1103.5783914,
    .EquationReference = DataSheetEquations,
    .Reference = DataSheetEquations};

// Reduced coefficients (P/Pc, v/vc, T/Tc). Only the gas constant and the
// co-volume are published; the pressure-equation and cp0 terms are not.
constexpr TMartinHouCoefficients ReducedCoefficients{
    .CoefA = {},
    .CoefB = {},
    .CoefC = {},
    .GasConstant = 3.4204723,
    .CoVolume = 0,
    .ExpK = 0,
    .Alpha = 0,
    .CPrime = 0,
    .Cp0 = {}};

// Saturation temperature as a cubic in ln(P / 1 bar).
struct TSaturationCubic {
  double d, c, b, a;  // constant, linear, quadratic, cubic
  double Temperature(double P) const {
    const double u = std::log(P / 100000);
    return d + u * (c + u * (b + u * a));
  }
  // Chebyshev's third-order iteration for the pressure in bar; the result is
  // the iterate the last pass started from.
  double Pressure(double T) const {
    double x = 1;
    double start = x;
    for (int pass = 0; pass < 51; ++pass) {
      start = x;
      const double L = std::log(x);
      const double F = a * L * L * L + b * L * L + c * L + d - T;
      const double F1 = (3 * a * L * L + 2 * b * L + c) / x;
      const double F2 = (2 * b * (1 - L) + 3 * a * L * (2 - L) - c) / (x * x);
      const double next = x - F / F1 - F * F * F2 / (2 * F1 * F1 * F1);
      if (!std::isfinite(next)) return RefrigNA;
      if (std::fabs(x - next) < 1e-05) break;
      x = next;
    }
    return start * 100000;
  }
};

constexpr TSaturationCubic DewLine{.d = 187.245, .c = 17.28334, .b = 1.595542, .a = 0.275846};
constexpr TSaturationCubic BubbleLine{.d = 187.2326, .c = 17.31382, .b = 1.522047, .a = 0.289615};

}  // namespace

TRefrigR508A::TRefrigR508A() {
  SetConstants(Constants);
  SetCoefficients(ReducedCoefficients);
  const double Tc = CriticalTemperature;
  const double Pc = CriticalPressure;
  const double vc = CriticalVolume;
  double vci = vc;
  for (int i = 2; i <= 5; ++i) {
    vci *= vc;
    CoefA[i] *= Pc * vci;
    CoefB[i] *= Pc * vci / Tc;
    CoefC[i] *= Pc * vci;
  }
  CoVolume *= vc;
  GasConstant *= Pc * vc / Tc;
  for (int j = 1; j <= 5; ++j) Cp0[j] *= 1000;
  HasEquationOfState = false;
}

double TRefrigR508A::DewTemperature(double P, double /*TGuess*/) { return DewLine.Temperature(P); }
double TRefrigR508A::BubbleTemperature(double P, double /*TGuess*/) { return BubbleLine.Temperature(P); }
double TRefrigR508A::DewPressure(double T) { return DewLine.Pressure(T); }
double TRefrigR508A::BubblePressure(double T) { return BubbleLine.Pressure(T); }
double TRefrigR508A::DewPressureSlope(double) { return RefrigNA; }

double TRefrigR508A::SatLiquidVolume(double T) {
  const double y = Power(1 - T / CriticalTemperature, 1.0 / 3.0);
  const double v = 1 / (198.9094 + y * (3052.538 + y * (-3288.66 + y * 2334.815)));
  // The fit ends at a density of 199 kg/m3, far below the critical one: within
  // a kelvin of Tc it leaves the liquid side, and there is no liquid value.
  return v <= CriticalVolume ? v : RefrigNA;
}

double TRefrigR508A::LatentHeat(double T) {
  const double y = Power(1 - T / CriticalTemperature, 1.0 / 3.0);
  return 1000 * (-249.986 + y * (1085.776 + y * (-946.618 + y * 329.5361)));
}

double TRefrigR508A::SatLiquidViscosity(double T) {
  return (3.777924 - 0.0399992 * T + 0.000148327 * T * T - 1.885509e-07 * T * T * T) / 1000;
}

double TRefrigR508A::SatLiquidConductivity(double T) {
  return 0.001076552 * T - 6.353104e-06 * T * T + 1.007624e-08 * T * T * T + 10.760998 / T;
}

double TRefrigR508A::VaporViscosity(double T, double /*P*/) {
  return (0.01077659 + 7.468496e-08 * T * T - 0.71422286 / T) / 1000;
}

double TRefrigR508A::VaporConductivity(double T, double /*P*/) {
  return 0.006956163 + 1.03923e-07 * T * T - 0.664503 / T;
}

}  // namespace quelvor
