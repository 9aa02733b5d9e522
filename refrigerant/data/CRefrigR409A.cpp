#include "refrigerant/data/CRefrigR409A.h"

#include "refrigerant/data/CubicBlendData.h"

namespace quelvor {
namespace {

// Molar mass, Pc and vc are the mole-fraction means of the components; Tc is fixed.
constexpr TRefrigerantConstants Constants{
    .InternalNumber = 26,
    .RNumber = "R409A",
    .Formula = "R22/124/142b (60/25/15)",
    .ChemicalName = "R409A",
    .Group = 38,
    .MolarMass = 0,
    .CriticalTemperature = 379.95,
    .CriticalPressure = 0,
    .CriticalVolume = 0,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 3200000,
    .H0 = 0,
    .S0 = 0,
    .EquationReference = cubic::RedlichKwongSoaveReference,
    .Reference = "N/A"};
// Ideal-gas cp of the blend per kg; element j multiplies T^(j - 6).
constexpr OneBasedArray<double, 11> BlendCpPerKg{{{55663230000, -1266910400, 7508299.5, 10729.095, -256.99073,
                                                   1.04370555, 0.000726223089, -6.79228509e-07, 2.2916602e-10, 0,
                                                   0}}};
// Saturated-liquid density: value at the critical point, then X^1..X^4.
constexpr double LiquidDensity[] = {514.25, 788.3629, 1221.612, -1639.051, 1110.175};

}  // namespace

TRefrigR409A::TRefrigR409A() {
  SetConstants(Constants);
  ComponentCount = 3;
  SetComposition(cubic::MoleFractions(0.67605807215, 0.17850535551, 0.14543657234));
  SetInteractions(0.0312, -0.0169, -0.003);
  SetComponent(1, cubic::RksR22);
  SetComponent(2, cubic::RksR124);
  SetComponent(3, cubic::RksR142b);
  BlendCp = BlendCpPerKg;
  CalcMixtureConstants();
  CriticalTemperature = Constants.CriticalTemperature;
  SetIdealGasConstants(378.7130279235, 2.7493392808);
  for (int j = 1; j <= 11; ++j) BlendCp[j] *= MolarMass;
}

double TRefrigR409A::SatLiquidVolume(double T) {
  const double X = cubic::DensitySeriesVariable(T, CriticalTemperature);
  const double* c = LiquidDensity;
  const double rho = c[0] + X * (c[1] + X * (c[2] + X * (c[3] + X * c[4])));
  return RefrigResult(1 / rho);
}

}  // namespace quelvor
