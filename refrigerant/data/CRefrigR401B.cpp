#include "refrigerant/data/CRefrigR401B.h"

#include "refrigerant/data/CubicBlendData.h"

namespace quelvor {
namespace {

// Molar mass and critical data are the mole-fraction means of the components.
constexpr TRefrigerantConstants Constants{
    .InternalNumber = 13,
    .RNumber = "R401B",
    .Formula = "R22/152a/124 (61/11/28)",
    .ChemicalName = "R401B",
    .Group = 38,
    .MolarMass = 0,
    .CriticalTemperature = 0,
    .CriticalPressure = 0,
    .CriticalVolume = 0,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 3000000,
    .H0 = 0,
    .S0 = 0,
    .EquationReference = cubic::PengRobinsonReference,
    .Reference = "N/A"};
// Ideal-gas constants of the components without their own (kJ/kmol,
// kJ/(kmol K)): they put the blend's saturated liquid at 0 degC at
// 200 kJ/kg and 1 kJ/(kg K).
constexpr double FreeH0 = 36048.30732;
constexpr double FreeS0 = 263.403024;

}  // namespace

TRefrigR401B::TRefrigR401B() {
  SetConstants(Constants);
  ComponentCount = 3;
  SetComposition(cubic::MoleFractions(0.65488721933, 0.1546223338, 0.19049044687));
  SetInteractions(-0.02652, 0.00052, -0.01314);
  SetComponent(1, cubic::WithIdealGasConstants(cubic::PrR22, FreeH0, FreeS0));
  SetComponent(2, cubic::WithIdealGasConstants(cubic::PrR152a, FreeH0, FreeS0));
  SetComponent(3, cubic::WithIdealGasConstants(cubic::PrR124, FreeH0, FreeS0));
  CalcMixtureConstants();
}

}  // namespace quelvor
