#include "refrigerant/data/CRefrigR408A.h"

#include "refrigerant/data/CubicBlendData.h"

namespace quelvor {
namespace {

// Molar mass, Pc and vc are the mole-fraction means of the components; Tc is fixed.
constexpr TRefrigerantConstants Constants{
    .InternalNumber = 25,
    .RNumber = "R408A",
    .Formula = "R22/143a/125 (47/46/7)",
    .ChemicalName = "R408A",
    .Group = 38,
    .MolarMass = 0,
    .CriticalTemperature = 356.83,
    .CriticalPressure = 0,
    .CriticalVolume = 0,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 5400000,
    .H0 = 0,
    .S0 = 0,
    .EquationReference = cubic::RedlichKwongSoaveReference,
    .Reference = "N/A"};
// Ideal-gas cp of the blend per kg: the mole-fraction mixture of the
// component polynomials divided by the blend's molar mass.
constexpr OneBasedArray<double, 11> BlendCpPerKg{{{0, 0, 0, 0, 0, 0.2755060326, 0.001695915512, 7.484898121e-07,
                                                   -2.629049108e-09, 1.288003316e-12, 0}}};
constexpr cubic::TSaturationFit DewFit{
    .K = 100000,
    .A = 73.8129,
    .B = -4036.913,
    .C = -11.13038,
    .D = 0.0187284,
    .n = 1};
constexpr cubic::TSaturationFit BubbleFit{
    .K = 100000,
    .A = 67.72347,
    .B = -3855.733,
    .C = -10.0804,
    .D = 0.0170862,
    .n = 1};
// Saturated-liquid density: value at the critical point, then X^1..X^4.
constexpr double LiquidDensity[] = {480.4, 584.8379, 1700.013, -2311.861, 1456.608};

}  // namespace

TRefrigR408A::TRefrigR408A() {
  SetConstants(Constants);
  ComponentCount = 3;
  SetComposition(cubic::MoleFractions(0.47293712725, 0.47631364173, 0.05074923102));
  SetInteractions(-0.0186, 0.0504, -0.0124);
  SetComponent(1, cubic::RksR22);
  SetComponent(2, cubic::RksR143a);
  SetComponent(3, cubic::RksR125);
  BlendCp = BlendCpPerKg;
  CalcMixtureConstants();
  CriticalTemperature = Constants.CriticalTemperature;
  SetIdealGasConstants(380.0887244661, 2.9265235883);
  for (int j = 1; j <= 11; ++j) BlendCp[j] *= MolarMass;
}

double TRefrigR408A::DewPressure(double T) { return cubic::FittedSaturationPressure(DewFit, T); }

double TRefrigR408A::BubblePressure(double T) { return cubic::FittedSaturationPressure(BubbleFit, T); }

double TRefrigR408A::SatLiquidVolume(double T) {
  const double X = cubic::DensitySeriesVariable(T, CriticalTemperature);
  const double* c = LiquidDensity;
  const double rho = c[0] + X * (c[1] + X * (c[2] + X * (c[3] + X * c[4])));
  return RefrigResult(1 / rho);
}

}  // namespace quelvor
