/*
 * Sets up methyl propanoate as a pure Redlich-Kwong-Soave fluid: a one-component mixture whose
 * only component carries the critical data. It has an ideal-gas cp table per kmol and a dew
 * pressure taken from a fitted formula, not from the equation of state. The constructor sets the
 * constants, the composition, the component and the cp table before it calls CalcMixtureConstants.
 */
#include "refrigerant/data/CCAS_554_12_1.h"

#include "refrigerant/data/CubicBlendData.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 47,
    .RNumber = "CAS_554_12_1",
    .Formula = "??",
    .ChemicalName = "Methylester propanoic acid",
    .Group = 3,
    .MolarMass = 88.106,
    .CriticalTemperature = 530.6,
    .CriticalPressure = 4003958.7,
    .CriticalVolume = 0.0032006900778607586,
    .TripleTemperature = 185.65,
    .MaxTemperature = 1273.15,
    .MaxPressure = 2200000,
    .H0 = 0,
    .S0 = 0,
    .EquationReference = cubic::RedlichKwongSoaveReference,
    .Reference = "N/A"};
constexpr TRedlichKwongSoaveComponent MethylPropanoate{
    .Tc = 530.6,
    .Pc = 4003958.7,
    .Vc = 0.0032006900778607586,
    .M = 88.106,
    .Omega = 0.3466,
    .Polar = 0};
// Ideal-gas cp per kmol; element j multiplies T^(j - 6).
constexpr OneBasedArray<double, 11> BlendCpPerKmol{{{0, 0, 6475020600, -59611458.1, 187103.207, -210.066136,
                                                     0.449542615, -0.000152951772, 1.46489366e-08, 0, 0}}};
constexpr cubic::TSaturationFit DewFit{.K = 1, .A = 70.717, .B = -6439.7, .C = -6.9845, .D = 2.0129e-17, .n = 6};

}  // namespace

TCAS_554_12_1::TCAS_554_12_1() {
  DenseFluid = false;
  SetConstants(Constants);
  ComponentCount = 1;
  // Mole fraction 1 for component 1 and 0 for the other eleven slots.
  TComposition z{};
  z[1] = 1;
  SetComposition(z);
  SetComponent(1, MethylPropanoate);
  BlendCp = BlendCpPerKmol;
  CalcMixtureConstants();
  SetIdealGasConstants(595.57590343, 3.2973919398);
}

// The value comes from DewFit alone, not from the equation of state.
double TCAS_554_12_1::DewPressure(double T) { return cubic::FittedSaturationPressure(DewFit, T); }

}  // namespace quelvor
