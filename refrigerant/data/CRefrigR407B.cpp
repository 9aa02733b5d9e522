/*
 * Defines R407B through the Peng-Robinson base, using R407A's three components and interaction
 * parameters in other mole fractions; molar mass and critical data come from CalcMixtureConstants.
 * Liquid viscosity and conductivity are evaluated at the glide-mean temperature. The vapour
 * properties join a dilute and a saturated correlation in T through JoinedVaporValue,
 * logarithmically for viscosity and linearly for conductivity.
 */
#include "refrigerant/data/CRefrigR407B.h"

#include <cmath>

#include "refrigerant/data/CubicBlendData.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

// Molar mass and critical data are the mole-fraction means of the components.
constexpr TRefrigerantConstants Constants{
    .InternalNumber = 19,
    .RNumber = "R407B",
    .Formula = "R32/125/134a (10/70/20)",
    .ChemicalName = "R407B",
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

}  // namespace

TRefrigR407B::TRefrigR407B() {
  SetConstants(Constants);
  ComponentCount = 3;
  SetComposition(cubic::MoleFractions(0.19788494034, 0.60033176853, 0.20178329112));
  SetInteractions(-0.00028, -0.00815, -0.0024);
  SetComponent(1, cubic::PrR32InR407AB);
  SetComponent(2, cubic::PrR125);
  SetComponent(3, cubic::PrR134a);
  CalcMixtureConstants();
}

// The liquid correlations take the middle of the glide at the bubble pressure.
double TRefrigR407B::SatLiquidViscosity(double T) {
  const double Tm = cubic::GlideMeanTemperature(*this, T);
  // RefrigNA from the glide-mean step is returned unchanged.
  if (IsNA(Tm)) return RefrigNA;
  return RefrigResult(std::exp(2.414924 - 92.6496 / Tm - 0.013405 * Tm) / 1000);
}

double TRefrigR407B::SatLiquidConductivity(double T) {
  const double Tm = cubic::GlideMeanTemperature(*this, T);
  if (IsNA(Tm)) return RefrigNA;
  const double X = cubic::DensitySeriesVariable(Tm, CriticalTemperature);
  // Only a quadratic in the series variable, one term shorter than R407A's cubic.
  return RefrigResult(0.082225 + X * (-0.165834 + 0.281248 * X));
}

double TRefrigR407B::VaporViscosity(double T, double P) {
  // Has no constant term. At T = 300: (-5.104e-7 + 4.5476e-5) × 300 / 1000 ≈ 1.349e-5.
  const double dilute = (-1.70142e-09 * T + 4.5476e-05) * T / 1000;
  const double saturated = (((7.43034e-09 * T - 5.76314e-06) * T + 0.00154016) * T - 0.129443) / 1000;
  return RefrigResult(JoinedVaporValue(*this, T, P, dilute, saturated, TPressureJoin::Logarithmic));
}

double TRefrigR407B::VaporConductivity(double T, double P) {
  const double dilute = (5.30682e-08 * T + 4.8505e-05) * T - 0.004553;
  const double saturated = ((8.04722e-09 * T - 6.25783e-06) * T + 0.0017068) * T - 0.150144;
  return RefrigResult(JoinedVaporValue(*this, T, P, dilute, saturated, TPressureJoin::Linear));
}

}  // namespace quelvor
