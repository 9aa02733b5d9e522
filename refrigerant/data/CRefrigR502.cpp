/*
 * Supplies R502 data: the constant table and a Martin-Hou coefficient set that, unlike R500's, has
 * nonzero Alpha and CPrime, plus fitted transport correlations. Liquid viscosity and conductivity
 * come straight from T. Vapour viscosity and conductivity each build a dilute-gas value X1 and a
 * saturated-vapour value Xs. They then let JoinedVaporValue combine the two with the Linear
 * pressure join.
 */
#include "refrigerant/data/CRefrigR502.h"

#include <cmath>

#include "refrigerant/data/MartinHouReferences.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 3,
    .RNumber = "R502",
    .Formula = "R22/115 (48.8/51.2)",
    .ChemicalName = "R502",
    .Group = 22,
    .MolarMass = 111.6,
    .CriticalTemperature = 355.35,
    .CriticalPressure = 4081800,
    .CriticalVolume = 0.001783,
    .TripleTemperature = 203.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 7500000,
    .H0 = -326.7780679593,
    .S0 = -0.1138041505,
    .EquationReference = DowningEquations,
    .Reference = DowningEquations};

constexpr TMartinHouUKCoefficients Coefficients{
    .CoefA = {{{0, -3.2613344, 0.034866748, -0.00085765677, 8.8368967e-06, -38257766.0}}},
    .CoefB = {{{0, 0.0020576287, -8.6791313e-06, 7.0240549e-07, -7.9168095e-09, 55816.094}}},
    .CoefC = {{{0, -24.24879, 0.33274779, 0.022412368, -0.00037167231, 1537837700.0}}},
    .GasConstant = 0.096125,
    .CoVolume = 0.00167,
    .ExpK = 4.2,
    .Alpha = 609.0,
    .CPrime = 7e-07,
    .Cv0 = {{{0.020419, 0.0002996802, -1.409043e-07, 2.210861e-11}}},
    .Cv0F = 0,
    .TOffset = 459.67,
    .TcRankine = 639.56,
    .LiqDensity = {{{35.0, 53.48437, 63.86417, -70.08066, 48.47901, 0, 0}}},
    .VapPress = {{{10.644955, -3671.153813, -0.369835, -0.001746352, 0.8161139, 654.0}}}};

}  // namespace

TRefrigR502::TRefrigR502() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

// The fits are for ln(viscosity): in 1/T below 270 K, and with an added 1/T^2 term from 270 K up.
double TRefrigR502::SatLiquidViscosity(double T) {
  if (T < 270) return std::exp(666.021 / T - 3.88835) / 1000;
  return std::exp(6104.13 / T - 13.586 - 763533 / (T * T)) / 1000;
}

// Linear in the Celsius temperature: 0.0742 at 273.15 K, dropping 0.000391 per kelvin.
double TRefrigR502::SatLiquidConductivity(double T) { return 0.0742 - 0.000391 * (T - 273.15); }

double TRefrigR502::VaporViscosity(double T, double P) {
  const double X1 = DiluteGasViscosity(T, 0.6997, 192.77, 20.394);
  const double Xs = 0.001 * Cubic(T, -0.085173, 0.00102897, -3.80282e-06, 4.89888e-09);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

double TRefrigR502::VaporConductivity(double T, double P) {
  const double X1 = Cubic(T, -0.01118, 0.000125755, -2.68221e-07, 3.44533e-10);
  // theta2 is the temperature in Fahrenheit. The saturated-vapour fit is linear in theta2 below
  // 120 F (about 322.04 K) and cubic above. At 273.15 K, theta2 = 32 and Xs = 1.73073 × 0.00590044
  // ≈ 0.010212.
  const double theta2 = 1.8 * T - 459.67;
  const double Xs = theta2 < 120 ? 1.73073 * (0.00532444 + 1.8e-05 * theta2)
                                 : 1.73073 * Cubic(theta2, -0.17636, 0.00391717, -2.7775e-05, 6.58333e-08);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

}  // namespace quelvor
