/*
 * Describes R508B by saturation correlations alone, since the constructor loads only the constant
 * table. Dew and bubble pressure share one reduced form with separate quintic series. Liquid
 * volume and enthalpy are cube-root fits in 1 - T/Tc, and latent heat is the difference of the
 * vapour and liquid enthalpies. Transport properties and the dew-pressure slope all return
 * RefrigNA.
 */
#include "refrigerant/data/CRefrigR508B.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 46,
    .RNumber = "R508B",
    .Formula = "R23/116 (46/54)",
    .ChemicalName = "R508B",
    .Group = 22,
    .MolarMass = 95.39,
    .CriticalTemperature = 287.15,
    .CriticalPressure = 3926000,
    .CriticalVolume = 0.00171,
    .TripleTemperature = 163.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 7500000,
    .H0 = 186059.2,
    .S0 = 770.275,
    .EquationReference = DataSheetEquations,
    .Reference = DataSheetEquations};

// Horner evaluation of c[0] + c[1] w + … + c[5] w^5. The series are centred, so callers shift w
// before the call.
double Quintic(double w, const double (&c)[6]) {
  return c[0] + w * (c[1] + w * (c[2] + w * (c[3] + w * (c[4] + w * c[5]))));
}

constexpr double DewSeries[6] = {-1.418424, -6.591629, -0.61203, -4.21582, -11.27539, -21.9375};
constexpr double BubbleSeries[6] = {-1.41801, -6.5762, -0.27991, -1.45324, -0.06623, -2.91797};

}  // namespace

// The equation-of-state coefficients are not published: the class answers
// from its saturation correlations only.
TRefrigR508B::TRefrigR508B() { SetConstants(Constants); }

double TRefrigR508B::DewPressure(double T) {
  const double Tr = T / CriticalTemperature;
  // ln(P/Pc) = Q(w)/Tr with w = 1 - Tr - 0.2152446. The dew and bubble lines differ only in their
  // series.
  return CriticalPressure * std::exp(Quintic(1 - Tr - 0.2152446, DewSeries) / Tr);
}

double TRefrigR508B::BubblePressure(double T) {
  const double Tr = T / CriticalTemperature;
  return CriticalPressure * std::exp(Quintic(1 - Tr - 0.2152446, BubbleSeries) / Tr);
}

double TRefrigR508B::DewPressureSlope(double) { return RefrigNA; }

double TRefrigR508B::SatLiquidVolume(double T) {
  const double y = Power(1 - T / CriticalTemperature, 1.0 / 3.0);
  return CriticalVolume / (1 + y * (-0.1670326 + y * (7.885847 + y * (-9.550139 + y * 4.713835))));
}

double TRefrigR508B::SatLiquidEnthalpy(double T, double /*VGuess*/) {
  // The series variable is e = (1 - T/Tc)^(1/3) - 0.5735279. The scaled result is then shifted by
  // HOffset.
  const double e = Power(1 - T / CriticalTemperature, 1.0 / 3.0) - 0.5735279;
  constexpr double series[6] = {141.0669, -356.2656, -349.375, 404.8125, 2480, 2840};
  return 1000 * Quintic(e, series) + HOffset;
}

// -1.0 is passed as VGuess, which SatLiquidEnthalpy ignores.
double TRefrigR508B::LatentHeat(double T) { return SatVaporEnthalpy(T, -1.0) - SatLiquidEnthalpy(T, -1.0); }

double TRefrigR508B::VolumeFromTS(bool /*Vapor*/, double T, double s, double /*VGuess*/) {
  return VolumeFromTSBisection(T, s, 151);
}

double TRefrigR508B::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR508B::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR508B::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR508B::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
