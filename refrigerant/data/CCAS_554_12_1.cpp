#include "refrigerant/data/CCAS_554_12_1.h"

#include "refrigerant/data/CubicBlendData.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{47, "CAS_554_12_1", "??", "Methylester propanoic acid", 3, 88.106,
                                          530.6, 4003958.7, 0.0032006900778607586, 185.65, 1273.15, 2200000, 0, 0,
                                          cubic::RedlichKwongSoaveReference, "N/A"};
constexpr TRedlichKwongSoaveComponent MethylPropanoate{530.6, 4003958.7, 0.0032006900778607586, 88.106, 0.3466, 0};
// Ideal-gas cp per kmol; element j multiplies T^(j - 6).
constexpr OneBasedArray<double, 11> BlendCpPerKmol{{{0, 0, 6475020600, -59611458.1, 187103.207, -210.066136,
                                                     0.449542615, -0.000152951772, 1.46489366e-08, 0, 0}}};
constexpr cubic::TSaturationFit DewFit{1, 70.717, -6439.7, -6.9845, 2.0129e-17, 6};

}  // namespace

TCAS_554_12_1::TCAS_554_12_1() {
  DenseFluid = false;
  SetConstants(Constants);
  ComponentCount = 1;
  TComposition z{};
  z[1] = 1;
  SetComposition(z);
  SetComponent(1, MethylPropanoate);
  BlendCp = BlendCpPerKmol;
  CalcMixtureConstants();
  SetIdealGasConstants(595.57590343, 3.2973919398);
}

double TCAS_554_12_1::DewPressure(double T) { return cubic::FittedSaturationPressure(DewFit, T); }

}  // namespace quelvor
