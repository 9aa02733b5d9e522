/*
 * Gives chlorotrifluoromethane its UK Martin-Hou coefficients and its own transport fits. Each
 * vapour property forms a low-pressure value X1 and a saturated-vapour value Xs at the same
 * temperature and hands both to JoinedVaporValue, which sets the result from the pressure P.
 * Viscosity is joined logarithmically and conductivity linearly.
 */
#include "refrigerant/data/CRefrigR13.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 29,
    .RNumber = "R13",
    .Formula = "CClF3",
    .ChemicalName = "Chlorotrifluoromethane",
    .Group = 3,
    .MolarMass = 104.47,
    .CriticalTemperature = 301.95,
    .CriticalPressure = 3865000,
    .CriticalVolume = 0.001729,
    .TripleTemperature = 92.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 20000000,
    .H0 = -341.8610837378,
    .S0 = -0.0970469576,
    .EquationReference = DowningEquations,
    .Reference = DowningEquations};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -3.083417, 0.058854, -0.001026061, 5.290649e-06, 73786010.0}}},
    .CoefB = {{{0, 0.002341695, -5.671268e-05, 1.338679e-06, -7.395111e-09, -74355.65}}},
    .CoefC = {{{0, -18.212643, 0.571958, 0, -3.874233e-05, 0}}},
    .GasConstant = 0.102728,
    .CoVolume = 0.0048,
    .ExpK = 4.0,
    .Alpha = 625.0,
    .CPrime = 0,
    .Cv0 = {{{0.01602, 0.0002823, -1.159e-07, 0}}},
    .Cv0F = 0,
    .TOffset = 459.67,
    .TcRankine = 543.6,
    .LiqDensity = {{{36.06996, 54.395124, 0, 8.512776, 0, 25.879906, 9.589006}}},
    .VapPress = {{{25.967975, -2709.538217, -7.17234391, 0.002545154, 0.280301091, 546.0}}}};

}  // namespace

TRefrigR13::TRefrigR13() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

double TRefrigR13::SatLiquidViscosity(double T) {
  // The switch is at 270 K, and 270 itself takes the polynomial. At 270 K the exponential gives
  // 1.366e-4 and the polynomial 1.336e-4, so the two branches nearly meet.
  if (T < 270) return std::exp(564.472 / T - 4.08106) / 1000;
  // Above the switch the fit is the polynomial itself, which continues the
  // lower form; its exponential would be eight times too large.
  return (-2.27223 + 0.019373 * T - 3.875e-05 * T * T) / 1000;
}

double TRefrigR13::SatLiquidConductivity(double T) { return 0.0497 - 0.000522 * (T - 273.15); }

double TRefrigR13::VaporViscosity(double T, double P) {
  // Only Xs carries the 0.001 factor; X1 is used as DiluteGasViscosity returns it.
  const double X1 = DiluteGasViscosity(T, 0.41108, 328.51, -27963);
  const double Xs = 0.001 * Cubic(T, -0.071136, 0.00103016, -4.47949e-06, 6.82401e-09);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Logarithmic);
}

double TRefrigR13::VaporConductivity(double T, double P) {
  // Tq is 1.8 T and theta is 1.8 T less 457.67; at 300 K, Tq = 540, theta = 82.33 and Xs =
  // 0.01275.
  const double Tq = 1.8 * T;
  const double theta = 1.8 * T - 457.67;
  const double X1 = std::sqrt(Tq) / (529.2954 + 405567.1 / Tq + 184449000 / (Tq * Tq));
  const double Xs = 0.00963774 + 3.78286e-05 * theta;
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

}  // namespace quelvor
