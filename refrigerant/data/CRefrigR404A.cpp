/*
 * Defines the R404A blend for the Peng-Robinson base and adds closed-form correlations on top of
 * it. The constructor sets the constants, three components and interactions, blends them, then
 * restores the tabulated critical data that SatLiquidVolume reads through CriticalTemperature. Dew
 * and bubble pressures come from fitted curves. The liquid volume and the four transport
 * properties are polynomials in T, each passed through RefrigResult.
 */
#include "refrigerant/data/CRefrigR404A.h"

#include "refrigerant/data/CubicBlendData.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 17,
    .RNumber = "R404A",
    .Formula = "R125/143a/134a (44/52/4)",
    .ChemicalName = "R404A",
    .Group = 38,
    .MolarMass = 97.6,
    .CriticalTemperature = 345.22,
    .CriticalPressure = 3731500,
    .CriticalVolume = 0.002063983,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 4000000,
    .H0 = 0,
    .S0 = 0,
    .EquationReference = cubic::PengRobinsonReference,
    .Reference = "N/A"};
constexpr cubic::TSaturationFit DewFit{
    .K = 1000,
    .A = 68.9227,
    .B = -4061.71,
    .C = -8.71773,
    .D = 1.68264e-05,
    .n = 2};
constexpr cubic::TSaturationFit BubbleFit{
    .K = 1000,
    .A = 55.6487,
    .B = -3623.85,
    .C = -6.58061,
    .D = 1.27711e-05,
    .n = 2};
// Ideal-gas constants of the components without their own (kJ/kmol,
// kJ/(kmol K)): they put the blend's saturated liquid at 0 degC at
// 200 kJ/kg and 1 kJ/(kg K).
constexpr double FreeH0 = 35152.0596;
constexpr double FreeS0 = 268.6903638;

}  // namespace

TRefrigR404A::TRefrigR404A() {
  SetConstants(Constants);
  ComponentCount = 3;
  SetComposition(cubic::MoleFractions(0.35782, 0.60392, 0.03826));
  SetInteractions(-0.0111, -0.0024, 0.0013);
  SetComponent(1, cubic::PrR125);
  // Only R143a takes FreeH0 and FreeS0. R125 and R134a keep their own ideal-gas constants.
  SetComponent(2, cubic::WithIdealGasConstants(cubic::PrR143a, FreeH0, FreeS0));
  SetComponent(3, cubic::PrR134a);
  CalcMixtureConstants();
  SetCriticalData(Constants);
}

double TRefrigR404A::DewPressure(double T) { return cubic::FittedSaturationPressure(DewFit, T); }

double TRefrigR404A::BubblePressure(double T) { return cubic::FittedSaturationPressure(BubbleFit, T); }

double TRefrigR404A::SatLiquidVolume(double T) {
  // CriticalTemperature is 345.22 here, because SetCriticalData ran last in the constructor.
  const double X = cubic::DensitySeriesVariable(T, CriticalTemperature);
  const double rho = 484.5 * (1.0002 + X * (0.193 + X * (9.0829 + X * (-13.781 + 7.6142 * X))));
  return RefrigResult(1 / rho);
}

// The four transport properties are plain functions of T.
double TRefrigR404A::VaporViscosity(double T, double /*P*/) {
  // P is ignored. At T = 300 this gives (0.010527 - 0.0026634 + 0.0048333) / 1000 ≈ 1.27e-5.
  return RefrigResult((0.010527 - 0.799031 / T + 5.37031e-08 * T * T) / 1000);
}

double TRefrigR404A::VaporConductivity(double T, double /*P*/) {
  // At T = 300: 90000 × 1.5476e-7 ≈ 0.01393.
  return RefrigResult(T * T * (2.03903e-07 - 1.63795e-10 * T));
}

double TRefrigR404A::SatLiquidViscosity(double T) {
  return RefrigResult((10.6798 + T * (-0.0615909 + T * (0.000148015 - 1.29711e-07 * T)) - 567.2323 / T) / 1000);
}

double TRefrigR404A::SatLiquidConductivity(double T) {
  return RefrigResult(0.220049 + T * (-0.00065352 + T * (1.18271e-06 - 2.28648e-09 * T)));
}

}  // namespace quelvor
