/*
 * Supplies the R500 data: the constant table and Martin-Hou coefficient set that the constructor
 * loads, plus fitted correlations for saturated-liquid viscosity and conductivity and for vapour
 * viscosity. The vapour-viscosity method computes a dilute-gas value X1 and a saturated-vapour
 * value Xs from T and hands the pressure dependence to JoinedVaporValue. Vapour conductivity has
 * no correlation here.
 */
#include "refrigerant/data/CRefrigR500.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 34,
    .RNumber = "R500",
    .Formula = "R12/152a (73.8/26.2)",
    .ChemicalName = "R500",
    .Group = 22,
    .MolarMass = 99.31,
    .CriticalTemperature = 378.65,
    .CriticalPressure = 4423000,
    .CriticalVolume = 0.002016,
    .TripleTemperature = 114.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 20000000,
    .H0 = -315.0388605269,
    .S0 = -0.1284857836,
    .EquationReference = DowningEquations,
    .Reference = DowningEquations};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -4.549888, 0.08660634, -0.0008726016, -1.375958e-06, 0}}},
    .CoefB = {{{0, 0.002308415, -3.141665e-05, 0, 9.14957e-09, 0}}},
    .CoefC = {{{0, -92.90748, 2.742282, 0, -0.0002102661, 0}}},
    .GasConstant = 0.10805,
    .CoVolume = 0.006034229,
    .ExpK = 5.475,
    .Alpha = 0,
    .CPrime = 0,
    .Cv0 = {{{0.026803537, 0.00028373408, -9.7167893e-08, 0}}},
    .Cv0F = 0,
    .TOffset = 459.69,
    .TcRankine = 681.59,
    .LiqDensity = {{{31.0, 43.562, 74.709, -87.583, 56.483, 0, 0}}},
    .VapPress = {{{17.780935, -3422.69717, -3.63691, 0.00050272207, 0.4629401, 695.57}}}};

}  // namespace

TRefrigR500::TRefrigR500() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

// Three cubics in T are used: one below 250 K, one from 250 K up to 334.65 K, and one above. Each
// result is divided by 1000, like the other liquid viscosities in these files.
double TRefrigR500::SatLiquidViscosity(double T) {
  if (T < 250) return Cubic(T, 15.14758, -0.16897, 0.000653613, -8.60917e-07) / 1000;
  // The middle and upper fits meet at 334.65 K; switching there, not at 325 K
  // where they are 14 % apart, keeps the curve continuous.
  constexpr double UpperSwitch = 334.65;
  if (T < UpperSwitch) return Cubic(T, 5.5598, -0.048563, 0.000149874, -1.58812e-07) / 1000;
  return Cubic(T, 69.73516, -0.59149, 0.00167947, -1.59394e-06) / 1000;
}

double TRefrigR500::SatLiquidConductivity(double T) { return 0.0846 - 0.000394 * (T - 273.15); }

double TRefrigR500::VaporViscosity(double T, double P) {
  // X1 is a quadratic in T scaled by 1e-6, and Xs a cubic scaled by 0.001. Among the fluids here,
  // R500 alone joins the pair with TPressureJoin::Logarithmic.
  const double X1 = 1e-06 * (-2.22841 + 0.052918 * T - 1.57563e-05 * T * T);
  const double Xs = 0.001 * Cubic(T, -0.09247, 0.0010315, -3.55137e-06, 4.26522e-09);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Logarithmic);
}

// T and P are ignored, so every call returns RefrigNA.
double TRefrigR500::VaporConductivity(double T, double P) {
  (void)T;
  (void)P;
  return RefrigNA;
}

}  // namespace quelvor
