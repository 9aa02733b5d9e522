/*
 * Supplies isobutane's constant table and transport fits, setting T0 and GasConstant directly in
 * the constructor, which loads no coefficient set. Liquid properties come from piecewise fits in
 * T. Vapour viscosity and conductivity each compute a dilute-gas value X1 and a saturated-vapour
 * value Xs. They join the two through JoinedVaporValue with the Linear pressure join.
 */
#include "refrigerant/data/CRefrigR600a.h"

#include <cmath>

#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 9,
    .RNumber = "R600a",
    .Formula = "CH(CH3)3",
    .ChemicalName = "2-methyl propane (isobutane)",
    .Group = 9,
    .MolarMass = 58.12,
    .CriticalTemperature = 409.07,
    .CriticalPressure = 3684547,
    .CriticalVolume = 0.0051412,
    .TripleTemperature = 113.55,
    .MaxTemperature = 1273.15,
    .MaxPressure = 5000000,
    .H0 = 432864.3340423,
    .S0 = 2135.8544102,
    .EquationReference = "N/A",
    .Reference = "N/A"};

}  // namespace

TRefrigR600a::TRefrigR600a() {
  SetConstants(Constants);
  T0 = 200;
  GasConstant = 143.0797;
}

double TRefrigR600a::SatLiquidViscosity(double T) {
  // Below 320 K, ln(viscosity) is linear in 1/T; from 320 K up, the viscosity itself is a cubic in
  // T.
  if (T < 320) return std::exp(801.1 / T - 4.50689) / 1000;
  return Cubic(T, 1.45668, -0.00984075, 2.59535e-5, -2.53367e-8) / 1000;
}

double TRefrigR600a::SatLiquidConductivity(double T) {
  // The liquid conductivity switches cubics at 350 K.
  if (T <= 350) return Cubic(T, 0.21544, -4.01145e-4, 2.32906e-7, -3.74087e-10);
  return Cubic(T, 9.55429, -0.076224, 2.0526e-4, -1.85018e-7);
}

double TRefrigR600a::VaporViscosity(double T, double P) {
  const double X1 = DiluteGasViscosity(T, 0.942511, 490.637, -26977);
  const double Xs = 0.001 * Cubic(T, -0.13451, 0.00135278, -4.35798e-6, 4.76981e-9);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

// The saturated-vapour fit is in Fahrenheit and Btu/(h ft F).
double TRefrigR600a::VaporConductivity(double T, double P) {
  const double X1 = std::sqrt(T) / Cubic(1 / T, 783.601, -575705, 2.98347e8, -3.02838e10);
  const double tF = 1.8 * (T - 273.15) + 32;
  // The branch changes at 215 F, about 374.82 K. At 273.15 K, tF = 32 and the cubic branch
  // applies.
  const double Xs = tF > 215 ? 1.72958 * (0.129 - 0.00105 * tF + 2.5e-6 * tF * tF)
                             : 1.72958 * Cubic(tF, 0.00695455, 3.47492e-5, -4.37063e-9, 4.07925e-10);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

}  // namespace quelvor
