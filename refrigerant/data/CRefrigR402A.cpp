/*
 * Defines the R402A blend for the Peng-Robinson base with a constants table, fitted dew and bubble
 * pressure curves and a liquid density series. The constructor loads three components and their
 * mole fractions and lets CalcMixtureConstants blend them. It then puts back the tabulated
 * critical data. The saturation and liquid-volume overrides evaluate the fits directly instead of
 * the equation of state.
 */
#include "refrigerant/data/CRefrigR402A.h"

#include "refrigerant/data/CubicBlendData.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 15,
    .RNumber = "R402A",
    .Formula = "R125/290/22 (60/2/38)",
    .ChemicalName = "R402A",
    .Group = 38,
    .MolarMass = 101.55,
    .CriticalTemperature = 348.65,
    .CriticalPressure = 4134700,
    .CriticalVolume = 0.00184604,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 5000000,
    .H0 = 0,
    .S0 = 0,
    .EquationReference = cubic::PengRobinsonReference,
    .Reference = "N/A"};
// The dew and bubble sets differ only in value, and both go through the same
// FittedSaturationPressure.
constexpr cubic::TSaturationFit DewFit{
    .K = 1000,
    .A = 68.4431,
    .B = -4046.59,
    .C = -8.62823,
    .D = 1.6459e-05,
    .n = 2};
constexpr cubic::TSaturationFit BubbleFit{
    .K = 1000,
    .A = 51.0069,
    .B = -3438.29,
    .C = -5.84437,
    .D = 1.15066e-05,
    .n = 2};
// Ideal-gas constants of the components without their own (kJ/kmol,
// kJ/(kmol K)): they put the blend's saturated liquid at 0 degC at
// 200 kJ/kg and 1 kJ/(kg K).
constexpr double FreeH0 = 36769.56797;
constexpr double FreeS0 = 278.4596208;

}  // namespace

TRefrigR402A::TRefrigR402A() {
  SetConstants(Constants);
  ComponentCount = 3;
  SetComposition(cubic::MoleFractions(0.50766, 0.04606, 0.44628));
  SetInteractions(0.1478, 0.0158, 0.0839);
  SetComponent(1, cubic::PrR125);
  SetComponent(2, cubic::WithIdealGasConstants(cubic::PrR290, FreeH0, FreeS0));
  SetComponent(3, cubic::WithIdealGasConstants(cubic::PrR22, FreeH0, FreeS0));
  CalcMixtureConstants();
  // Runs after CalcMixtureConstants so that the critical data from Constants, not blended values,
  // are the ones left set.
  SetCriticalData(Constants);
}

double TRefrigR402A::DewPressure(double T) { return cubic::FittedSaturationPressure(DewFit, T); }

double TRefrigR402A::BubblePressure(double T) { return cubic::FittedSaturationPressure(BubbleFit, T); }

double TRefrigR402A::SatLiquidVolume(double T) {
  // 348.65 is the same Tc as in Constants. At y = 0 the bracket is 2.256102, so rho ≈ 1222.13 and
  // v ≈ 0.000818.
  const double y = cubic::DensitySeriesVariable(T, 348.65) - 0.5735863;
  const double rho = 541.7 * (2.256102 + y * (2.805985 + y * (1.878483 + y * (-1.975586 - 5.888184 * y))));
  return RefrigResult(1 / rho);
}

}  // namespace quelvor
