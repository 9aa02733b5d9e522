/*
 * Defines R407A entirely through the Peng-Robinson base, whose CalcMixtureConstants supplies molar
 * mass and critical data, and adds transport correlations. Liquid viscosity and conductivity are
 * evaluated at the glide-mean temperature. The vapour properties each compute a dilute-gas and a
 * saturated value in T and pass both, with the pressure, to JoinedVaporValue: logarithmically for
 * viscosity, linearly for conductivity.
 */
#include "refrigerant/data/CRefrigR407A.h"

#include <cmath>

#include "refrigerant/data/CubicBlendData.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

// Molar mass and critical data are the mole-fraction means of the components.
constexpr TRefrigerantConstants Constants{
    .InternalNumber = 18,
    .RNumber = "R407A",
    .Formula = "R32/125/134a (20/40/40)",
    .ChemicalName = "R407A",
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

TRefrigR407A::TRefrigR407A() {
  SetConstants(Constants);
  ComponentCount = 3;
  SetComposition(cubic::MoleFractions(0.34644231893, 0.3002904179, 0.35326726317));
  SetInteractions(-0.00028, -0.00815, -0.0024);
  SetComponent(1, cubic::PrR32InR407AB);
  SetComponent(2, cubic::PrR125);
  SetComponent(3, cubic::PrR134a);
  CalcMixtureConstants();
}

// The liquid correlations take the middle of the glide at the bubble pressure.
double TRefrigR407A::SatLiquidViscosity(double T) {
  const double Tm = cubic::GlideMeanTemperature(*this, T);
  // A failed glide-mean lookup returns RefrigNA before the exponential sees it.
  if (IsNA(Tm)) return RefrigNA;
  return RefrigResult(std::exp(3.148664 - 181.9098 / Tm - 0.014712 * Tm) / 1000);
}

double TRefrigR407A::SatLiquidConductivity(double T) {
  const double Tm = cubic::GlideMeanTemperature(*this, T);
  if (IsNA(Tm)) return RefrigNA;
  // CriticalTemperature here is the blend's mean from CalcMixtureConstants, and nothing resets it
  // afterwards.
  const double X = cubic::DensitySeriesVariable(Tm, CriticalTemperature);
  return RefrigResult(0.060963 + X * (-0.03076 + X * (0.067795 + 0.124905 * X)));
}

double TRefrigR407A::VaporViscosity(double T, double P) {
  // At T = 300: ((-4.545e-6 + 5.3791e-5) × 300 - 0.001349) / 1000 ≈ 1.342e-5.
  const double dilute = ((-1.51515e-08 * T + 5.3791e-05) * T - 0.001349) / 1000;
  const double saturated = (((4.57707e-09 * T - 3.53236e-06) * T + 0.00095884) * T - 0.079123) / 1000;
  return RefrigResult(JoinedVaporValue(*this, T, P, dilute, saturated, TPressureJoin::Logarithmic));
}

double TRefrigR407A::VaporConductivity(double T, double P) {
  const double dilute = (6.29925e-08 * T + 4.3505e-05) * T - 0.004366;
  const double saturated = ((5.2215e-09 * T - 3.98761e-06) * T + 0.00110069) * T - 0.096854;
  return RefrigResult(JoinedVaporValue(*this, T, P, dilute, saturated, TPressureJoin::Linear));
}

}  // namespace quelvor
