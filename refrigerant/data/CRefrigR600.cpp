/*
 * Supplies butane's constant table and transport fits. The constructor sets T0 to 200 and sets
 * GasConstant directly instead of loading a coefficient set. Liquid viscosity and conductivity
 * depend on T alone. The vapour methods pass a dilute-gas value and a saturated-vapour value to
 * JoinedVaporValue with the Linear pressure join.
 */
#include "refrigerant/data/CRefrigR600.h"

#include <cmath>

#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 8,
    .RNumber = "R600",
    .Formula = "CH3CH2CH2CH3",
    .ChemicalName = "Butane",
    .Group = 9,
    .MolarMass = 58.12,
    .CriticalTemperature = 423.95,
    .CriticalPressure = 3718095.9,
    .CriticalVolume = 0.004902,
    .TripleTemperature = 134.86,
    .MaxTemperature = 1273.15,
    .MaxPressure = 5000000,
    .H0 = 453052.5333929,
    .S0 = 2147.2608786,
    .EquationReference = "N/A",
    .Reference = "N/A"};

}  // namespace

TRefrigR600::TRefrigR600() {
  SetConstants(Constants);
  T0 = 200;
  GasConstant = 143.0797;
}

double TRefrigR600::SatLiquidViscosity(double T) {
  // ln(viscosity) is a fit in 1/T and 1/T^2, with separate coefficients below and above 280 K.
  if (T < 280) return std::exp(667.788 / T - 3.99009 - 3083.53 / (T * T)) / 1000;
  return std::exp(4961.5 / T - 11.3668 - 629503 / (T * T)) / 1000;
}

double TRefrigR600::SatLiquidConductivity(double T) { return 0.234 - 3.9167e-4 * T; }

double TRefrigR600::VaporViscosity(double T, double P) {
  const double X1 = DiluteGasViscosity(T, 0.92242, 509.379, -29982.9);
  const double Xs = 0.001 * Cubic(T, -0.184254, 0.00177391, -5.50648e-6, 5.76271e-9);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

double TRefrigR600::VaporConductivity(double T, double P) {
  // X1 is sqrt(T) divided by a cubic in 1/T.
  const double X1 = std::sqrt(T) / Cubic(1 / T, 591.8723, -383027, 2.42217e8, -2.50008e10);
  // The saturated-vapour conductivity switches cubics at 400 K.
  const double Xs = T <= 400 ? Cubic(T, -0.0961581, 0.00102766, -3.47063e-6, 4.32544e-9)
                             : Cubic(T, -52.83254, 0.3884574, -9.52245e-4, 7.78831e-7);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

}  // namespace quelvor
