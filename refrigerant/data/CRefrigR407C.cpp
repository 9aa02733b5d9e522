/*
 * Defines R407C for the Peng-Robinson base, restoring tabulated critical data after blending and
 * adding fitted dew and bubble pressures, a saturated-liquid density series and transport
 * correlations. Liquid viscosity and conductivity are taken at the glide-mean temperature and
 * return RefrigNA if that fails. The vapour properties join a dilute-gas value and a saturated
 * value in T through JoinedVaporValue at the given pressure.
 */
#include "refrigerant/data/CRefrigR407C.h"

#include <cmath>

#include "refrigerant/data/CubicBlendData.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 20,
    .RNumber = "R407C",
    .Formula = "R32/125/134a (23/25/52)",
    .ChemicalName = "R407C",
    .Group = 38,
    .MolarMass = 86.2,
    .CriticalTemperature = 359.89,
    .CriticalPressure = 4619100,
    .CriticalVolume = 0.0019,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 5500000,
    .H0 = 0,
    .S0 = 0,
    .EquationReference = cubic::PengRobinsonReference,
    .Reference = "N/A"};
constexpr cubic::TSaturationFit DewFit{
    .K = 1000,
    .A = 74.6912,
    .B = -4500.59,
    .C = -9.51789,
    .D = 1.73528e-05,
    .n = 2};
constexpr cubic::TSaturationFit BubbleFit{
    .K = 1000,
    .A = 42.7103,
    .B = -3344.6,
    .C = -4.39387,
    .D = 6.86997e-06,
    .n = 2};

}  // namespace

TRefrigR407C::TRefrigR407C() {
  SetConstants(Constants);
  ComponentCount = 3;
  SetComposition(cubic::MoleFractions(0.3811, 0.17956, 0.43934));
  SetInteractions(-0.00028, -0.00815, -0.0024);
  // Uses plain PrR32 here, not the PrR32InR407AB set that R407A and R407B use.
  SetComponent(1, cubic::PrR32);
  SetComponent(2, cubic::PrR125);
  SetComponent(3, cubic::PrR134a);
  CalcMixtureConstants();
  // Runs after CalcMixtureConstants so CriticalTemperature is 359.89 for the liquid series.
  SetCriticalData(Constants);
}

double TRefrigR407C::DewPressure(double T) { return cubic::FittedSaturationPressure(DewFit, T); }

double TRefrigR407C::BubblePressure(double T) { return cubic::FittedSaturationPressure(BubbleFit, T); }

double TRefrigR407C::SatLiquidVolume(double T) {
  const double X = cubic::DensitySeriesVariable(T, CriticalTemperature);
  // Where the series variable is 0, rho = 527.3 and v ≈ 0.0018965, close to CriticalVolume 0.0019.
  const double rho = 527.3 * (1 + X * (2.350274 + X * (-2.029024 + 2.74646 * X)));
  return RefrigResult(1 / rho);
}

// The liquid correlations take the middle of the glide at the bubble pressure.
double TRefrigR407C::SatLiquidViscosity(double T) {
  const double Tm = cubic::GlideMeanTemperature(*this, T);
  if (IsNA(Tm)) return RefrigNA;
  return RefrigResult(std::exp(15.66442 - 1283.053 / Tm - 0.061504 * Tm + 5.81907e-05 * Tm * Tm) / 1000);
}

double TRefrigR407C::SatLiquidConductivity(double T) {
  const double Tm = cubic::GlideMeanTemperature(*this, T);
  if (IsNA(Tm)) return RefrigNA;
  // Uses Tm directly, not the density-series variable that the R407A and R407B conductivities use.
  return RefrigResult(0.11898 + 9.039943 / Tm - 6.71955e-07 * Tm * Tm);
}

double TRefrigR407C::VaporViscosity(double T, double P) {
  const double dilute = ((-1.53122e-08 * T + 5.359e-05) * T - 0.0013724) / 1000;
  // At T = 300: (-0.2503 + 0.375554 - 0.11125) / 1000 ≈ 1.40e-5.
  const double saturated = ((1.77845e-06 * T - 0.00136789) * T + 0.375554 - 33.3749 / T) / 1000;
  return RefrigResult(JoinedVaporValue(*this, T, P, dilute, saturated, TPressureJoin::Logarithmic));
}

double TRefrigR407C::VaporConductivity(double T, double P) {
  const double dilute = (7.74837e-08 * T + 3.5848e-05) * T - 0.0035565;
  const double saturated = (2.08498e-06 * T - 0.00156445) * T + 0.42538 - 38.54645 / T;
  // Conductivity is joined linearly, whereas viscosity is joined logarithmically.
  return RefrigResult(JoinedVaporValue(*this, T, P, dilute, saturated, TPressureJoin::Linear));
}

}  // namespace quelvor
