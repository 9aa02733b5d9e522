#include "refrigerant/data/CRefrigR402B.h"

#include "refrigerant/data/CubicBlendData.h"

namespace quelvor {
namespace {

// Molar mass and critical data are the mole-fraction means of the components.
constexpr TRefrigerantConstants Constants{
    .InternalNumber = 16,
    .RNumber = "R402B",
    .Formula = "R125/290/22 (38/2/60)",
    .ChemicalName = "R402B",
    .Group = 38,
    .MolarMass = 0,
    .CriticalTemperature = 0,
    .CriticalPressure = 0,
    .CriticalVolume = 0,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 3500000,
    .H0 = 0,
    .S0 = 0,
    .EquationReference = cubic::PengRobinsonReference,
    .Reference = "N/A"};
// Ideal-gas constants of the components without their own (kJ/kmol,
// kJ/(kmol K)): they put the blend's saturated liquid at 0 degC at
// 200 kJ/kg and 1 kJ/(kg K).
constexpr double FreeH0 = 34455.34485;
constexpr double FreeS0 = 264.4686266;

}  // namespace

TRefrigR402B::TRefrigR402B() {
  SetConstants(Constants);
  ComponentCount = 3;
  SetComposition(cubic::MoleFractions(0.29986940608, 0.04296633061, 0.65716426332));
  SetInteractions(0.1478, 0.0158, 0.0839);
  SetComponent(1, cubic::PrR125);
  SetComponent(2, cubic::WithIdealGasConstants(cubic::PrR290, FreeH0, FreeS0));
  SetComponent(3, cubic::WithIdealGasConstants(cubic::PrR22, FreeH0, FreeS0));
  CalcMixtureConstants();
}

}  // namespace quelvor
