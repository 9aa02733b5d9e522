/*
 * Gives tetrafluoromethane its UK Martin-Hou coefficients and transport fits. Saturated liquid
 * viscosity answers RefrigNA, and vapour viscosity is the dilute-gas value alone. Vapour
 * conductivity joins a low-pressure line and a saturated-vapour quadratic, both in theta, linearly
 * in pressure through JoinedVaporValue.
 */
#include "refrigerant/data/CRefrigR14.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 30,
    .RNumber = "R14",
    .Formula = "CF4",
    .ChemicalName = "Tetrafluoromethane",
    .Group = 3,
    .MolarMass = 88.01,
    .CriticalTemperature = 227.45,
    .CriticalPressure = 3741000,
    .CriticalVolume = 0.001598,
    .TripleTemperature = 88.25,
    .MaxTemperature = 1273.15,
    .MaxPressure = 20000000,
    .H0 = -298.5130332165,
    .S0 = 0.0126485197,
    .EquationReference = DowningEquations,
    .Reference = DowningEquations};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -2.162959, 0.004404057, 0.0001921072, -4.481049e-06, 58388230.0}}},
    .CoefB = {{{0, 0.002135114, 1.282818e-05, -3.918263e-07, 9.062318e-09, -92639.23}}},
    .CoefC = {{{0, -18.941131, 0.539776, 0, -4.836678e-05, 0}}},
    .GasConstant = 0.1219336,
    .CoVolume = 0.0015,
    .ExpK = 4.0,
    .Alpha = 661.199997,
    .CPrime = 0,
    .Cv0 = {{{0.0300559282, 0.00023704335, -2.85660077e-08, -2.95338805e-11}}},
    .Cv0F = 0,
    .TOffset = 459.69,
    .TcRankine = 409.5,
    .LiqDensity = {{{39.06, 69.568489, 4.5866114, 36.1716662, -8.058986, 0, 0}}},
    .VapPress = {{{20.71545389, -2467.505285, -4.69017025, 0.00064798076, 0.770707795, 424.0}}}};

}  // namespace

TRefrigR14::TRefrigR14() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

double TRefrigR14::SatLiquidViscosity(double T) {
  (void)T;
  // No saturated-liquid viscosity fit is given for this fluid.
  return RefrigNA;
}

// Linear in Celsius temperature; at 150 K it gives −0.0008 + 0.000792 × 123.15 = 0.0967.
double TRefrigR14::SatLiquidConductivity(double T) { return -0.0008 - 0.000792 * (T - 273.15); }

double TRefrigR14::VaporViscosity(double T, double P) {
  (void)P;
  // P is ignored, so the result depends only on temperature.
  return DiluteGasViscosity(T, 0.64625, 103, -3.42714);
}

double TRefrigR14::VaporConductivity(double T, double P) {
  // theta is 1.8 T less 457.67; at 200 K, theta = −97.67, X1 = 0.00860 and Xs = 0.00937.
  const double theta = 1.8 * T - 457.67;
  const double X1 = 0.012619 + 4.11395e-05 * theta;
  const double Xs = 0.017134227 + 9.4572032e-05 * theta + 1.5452946e-07 * theta * theta;
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

}  // namespace quelvor
