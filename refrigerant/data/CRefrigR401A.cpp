/*
 * Builds the three-component blend R401A from cubic-equation component data. It has separate
 * fitted dew and bubble pressure curves and its own saturated liquid density series.
 */
#include "refrigerant/data/CRefrigR401A.h"

#include "refrigerant/data/CubicBlendData.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 12,
    .RNumber = "R401A",
    .Formula = "R22/152a/124 (53/13/34)",
    .ChemicalName = "R401A",
    .Group = 38,
    .MolarMass = 94.44,
    .CriticalTemperature = 381.16,
    .CriticalPressure = 4603800,
    .CriticalVolume = 0.00196,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 6000000,
    .H0 = 0,
    .S0 = 0,
    .EquationReference = cubic::PengRobinsonReference,
    .Reference = "N/A"};
constexpr cubic::TSaturationFit DewFit{
    .K = 1000,
    .A = 75.2641,
    .B = -4635.81,
    .C = -9.58694,
    .D = 1.58459e-05,
    .n = 2};
constexpr cubic::TSaturationFit BubbleFit{
    .K = 1000,
    .A = 56.2796,
    .B = -3860.68,
    .C = -6.60554,
    .D = 1.07509e-05,
    .n = 2};
// Ideal-gas constants of the components without their own (kJ/kmol,
// kJ/(kmol K)): they put the blend's saturated liquid at 0 degC at
// 200 kJ/kg and 1 kJ/(kg K).
constexpr double FreeH0 = 36632.41661;
constexpr double FreeS0 = 264.6613878;

}  // namespace

// CalcMixtureConstants is called only once all three components are set, and SetCriticalData after
// it. SetInteractions takes three values, one for each pair of the three components.
TRefrigR401A::TRefrigR401A() {
  SetConstants(Constants);
  ComponentCount = 3;
  // The three mole fractions sum to 0.57885 + 0.18587 + 0.23528 = 1.00000.
  SetComposition(cubic::MoleFractions(0.57885, 0.18587, 0.23528));
  SetInteractions(-0.02652, 0.00052, -0.01314);
  SetComponent(1, cubic::WithIdealGasConstants(cubic::PrR22, FreeH0, FreeS0));
  SetComponent(2, cubic::WithIdealGasConstants(cubic::PrR152a, FreeH0, FreeS0));
  SetComponent(3, cubic::WithIdealGasConstants(cubic::PrR124, FreeH0, FreeS0));
  CalcMixtureConstants();
  SetCriticalData(Constants);
}

// Dew and bubble pressures use separate fits, so at one temperature the two differ across the
// blend's glide.
double TRefrigR401A::DewPressure(double T) { return cubic::FittedSaturationPressure(DewFit, T); }

double TRefrigR401A::BubblePressure(double T) { return cubic::FittedSaturationPressure(BubbleFit, T); }

double TRefrigR401A::SatLiquidVolume(double T) {
  // 381.16 equals the blend's CriticalTemperature. The series is centred by subtracting 0.5891813
  // and scaled by 510.6, and the density is inverted to a specific volume through RefrigResult.
  const double y = cubic::DensitySeriesVariable(T, 381.16) - 0.5891813;
  const double rho = 510.6 * (2.301857 + y * (2.833603 + y * (1.826214 + y * (-1.362305 - 4.522461 * y))));
  return RefrigResult(1 / rho);
}

}  // namespace quelvor
