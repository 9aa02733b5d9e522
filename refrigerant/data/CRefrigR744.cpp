/*
 * Carbon dioxide: fixed constants, PTV3 coefficients and transport fits. Liquid viscosity and
 * conductivity are cubics in T. Vapor viscosity and conductivity each compute a dilute-gas value
 * X1 and a saturated-vapor value Xs, then hand both to JoinedVaporValue with a linear pressure
 * join.
 */
#include "refrigerant/data/CRefrigR744.h"

#include <cmath>

#include "refrigerant/CReynoldsEquationPTV2.h"
#include "refrigerant/data/ReynoldsData.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr double MolarMass = 44.01;

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 11,
    .RNumber = "R744",
    .Formula = "CO2",
    .ChemicalName = "Carbon dioxide",
    .Group = 9,
    .MolarMass = MolarMass,
    .CriticalTemperature = 304.21,
    .CriticalPressure = 7383400,
    .CriticalVolume = 0.002155172,
    .TripleTemperature = 216.58,
    .MaxTemperature = 1273.15,
    .MaxPressure = 20000000,
    .H0 = 400115.1058844,
    .S0 = 2653.2646875,
    .EquationReference = ReynoldsEquations,
    .Reference = ReynoldsEquations};

constexpr TReynoldsPTV3Coefficients Coefficients{
    .Coef = {{{0.22488558, -137.17965, -14430.214, -2963049.1, -206060390, 4.5554393e-05, 0.07704284, 40.602371,
               4.0029509e-07, -0.00039436077, 1.2115286e-10, 1.0783386e-07, 4.3962336e-11, -36505.545, 19490511,
               -2918671800, 0.024358627, -37.54653, 11898.141}}},
    .Gamma = 5e-06,
    .GasConstant = RefrigMolarGasConstant / MolarMass,
    .VapPress = {{{-6.541261, -0.27914636, -3.4716202, -3.4989637, -19.770948, 139.22839, -276.70389, -7051.0251}}},
    .VapPressTp = 250,
    .LiqDensity = {{{464.00009, 679.38129, 1477.6836, -3126.7676, 3639.7656, -1343.7098}}},
    .Cv0 = {{{8726.361, 184.004, 1.914025, -0.001667825, 7.30595e-07, -1.25529e-10, 0, 0}}}};

}  // namespace

TRefrigR744::TRefrigR744() {
  SetConstants(Constants);
  T0 = 216.54;
  SetCoefficients(Coefficients);
}

double TRefrigR744::IdealGasIntegral(std::uint8_t Kind, double T) {
  // Integrates the Cv0 polynomial from T0 to T with the shared PTV2 routine; Kind selects energy
  // or entropy.
  return TReynoldsEquationPTV2::IdealGasIntegralOf(Cv0, Kind, T, T0);
}

double TRefrigR744::SatLiquidViscosity(double T) {
  // The cubic is scaled by 1/1000. At 250 K the cubic is about 0.1331, so the result is about
  // 1.33e-4.
  return Cubic(T, 15.332896, -0.1642056, 0.00059350117, -7.1950272e-7) / 1000;
}

double TRefrigR744::SatLiquidConductivity(double T) { return Cubic(T, 0.77501, -0.00542169, 1.77897e-5, -2.50323e-8); }

double TRefrigR744::VaporViscosity(double T, double P) {
  // Up to and including 500 K a rational fit in T is used; above 500 K the shared dilute-gas form
  // is used.
  const double X1 = T <= 500 ? 1e-6 * std::sqrt(T) / (144.833 / T + 0.64883 + 5559.13 / (T * T) - 1029337 / (T * T * T))
                             : DiluteGasViscosity(T, 0.63901, 158.228, -848.31);
  // The saturated-vapor viscosity is also a cubic in T scaled by 1/1000, the same as the liquid
  // fit.
  const double Xs = 0.001 * Cubic(T, -0.5576, 0.00691154, -2.81036e-5, 3.83723e-8);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

// The dilute-gas fit is in Rankine and Fahrenheit and Btu/(h ft F); its
// Fahrenheit offset is 457.67, as fitted.
double TRefrigR744::VaporConductivity(double T, double P) {
  // tR is the Rankine temperature; the subtracted 0.0005 barely changes it.
  const double tR = 1.8 * T - 0.0005;
  const double tF = 1.8 * T - 457.67;
  double X1;
  // The branches switch at tF 100 (T ≈ 309.8 K) and tF 500 (T ≈ 532.0 K). At 300 K, tF ≈ 82.3, so
  // the first fit applies.
  if (tF < 100)
    X1 = std::sqrt(tR) / (1559.05 / tR - 0.12812 - 99028.2 / (tR * tR));
  else if (tF < 500)
    X1 = std::sqrt(tF) / (0.97627 + 105.739 / tF - 19793.2 / (tF * tF) + 936092 / (tF * tF * tF));
  else
    X1 = std::sqrt(tF) / (1.03025 - 369.806 / tF + 405666 / (tF * tF) - 1.00877e8 / (tF * tF * tF));
  // The fitted dilute value is scaled by 1.72958e-3 before the join, just as Xs below is divided
  // by 1000.
  X1 *= 1.72958 / 1000;
  const double Xs =
      (3.162260317 - 0.001882066 * T - 2.52625e-5 * T * T) / (1 - 0.005756698 * T + 8.17013e-6 * T * T) / 1000;
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

}  // namespace quelvor
