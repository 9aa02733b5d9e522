/*
 * Argon's fixed constants, a constant-cv0 ideal-gas integral, and transport properties that all
 * answer RefrigNA. The integral is a free function that takes T0 explicitly; the class calls it
 * with its own T0.
 */
#include "refrigerant/data/CRefrigR740.h"

#include <cmath>

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 41,
    .RNumber = "R740",
    .Formula = "A",
    .ChemicalName = "Argon",
    .Group = 9,
    .MolarMass = 39.948,
    .CriticalTemperature = 150.7,
    .CriticalPressure = 4864920,
    .CriticalVolume = 0.001949318,
    .TripleTemperature = 83.85,
    .MaxTemperature = 1273.15,
    .MaxPressure = 50000000,
    .H0 = 300408.1852958421,
    .S0 = 2801.5529295555,
    .EquationReference = "N/A",
    .Reference = "N/A"};

}  // namespace

double ArgonIdealGasIntegral(std::uint8_t Kind, double T, double T0) {
  // The negated test also rejects NaN, because every comparison with NaN is false.
  if (!(T > 0 && T0 > 0)) return RefrigNA;
  // With T0 = 83.8 and T = 300: energy is 312.192 × 216.2 ≈ 67496 J/kg, and entropy is 312.192 ×
  // ln(300/83.8) ≈ 398.2 J/(kg K).
  return Kind == 1 ? ArgonIdealGasCv * (T - T0) : ArgonIdealGasCv * std::log(T / T0);
}

TRefrigR740::TRefrigR740() {
  SetConstants(Constants);
  T0 = 83.8;
  GasConstant = 208.128;
}

double TRefrigR740::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR740::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR740::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR740::SatLiquidConductivity(double) { return RefrigNA; }

double TRefrigR740::IdealGasIntegral(std::uint8_t Kind, double T) { return ArgonIdealGasIntegral(Kind, T, T0); }

}  // namespace quelvor
