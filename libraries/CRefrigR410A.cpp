#include "libraries/CRefrigR410A.h"

namespace quelvor::library {
namespace {

// Molar mass and critical data are the mole-fraction means of the components.
constexpr TRefrigerantConstants Constants{21, "R410A", "R32/125 (50/50)", "R410A", 38, 0, 0, 0, 0, 173.15,
                                          1273.15, 20000000, 0, 0, "Patel-Teja equation and DuPont SUVA 9100",
                                          "N/A"};

struct TPatelTejasComponent {
  double Tc, Pc, Vc, M, F, ZetaC, Ac, B, C;
  OneBasedArray<double, 7> Cp;  // kJ/(kmol K)
  double H0, S0, T0;
};

constexpr TPatelTejasComponent R32{351.56, 5857900, 0.002326, 52.02, 0.65097189, 0.28139765,
                                   712847.760676289, 0.034512960612104, 0.0776461307558138,
                                   {{{0, 0, 29.212743, 0.01929029, 8.914286e-05, 0, 0}}},
                                   22926.2839461317, 207.0584417007, 273.15};
// R125 carries no critical volume.
constexpr TPatelTejasComponent R125{339.19, 3595000, 0, 120.03, 0.80579056, 0.30526403,
                                    1017168.80511109, 0.0604589233871542, 0.0660973265426691,
                                    {{{0, 0, 22.65024, 0.2956679, -0.0001694896, 0, 0}}},
                                    44556.84, 324.02, 273.15};

}  // namespace

TRefrigR410A::TRefrigR410A() {
  SetConstants(Constants);
  ComponentCount = 2;
  TComposition z{};
  z[1] = 0.69764603313;
  z[2] = 0.30235396687;
  SetComposition(z);
  // The diagonal entries are 1 and those between components 0; neither enters
  // a result (the mixing rule uses k_ij between different components only).
  for (int i = 1; i <= MaxPatelTejasComponents; ++i)
    for (int j = 1; j <= MaxPatelTejasComponents; ++j) Kij[i][j] = i == j ? 1.0 : 0.0;
  int i = 1;
  for (const TPatelTejasComponent& c : {R32, R125}) {
    ComponentTc[i] = c.Tc;
    ComponentPc[i] = c.Pc;
    ComponentVc[i] = c.Vc;
    ComponentM[i] = c.M;
    ComponentF[i] = c.F;
    ComponentZetaC[i] = c.ZetaC;
    ComponentAc[i] = c.Ac;
    ComponentB[i] = c.B;
    ComponentC[i] = c.C;
    ComponentCp[i] = c.Cp;
    ComponentH0[i] = c.H0;
    ComponentS0[i] = c.S0;
    ComponentT0[i] = c.T0;
    ++i;
  }
  CalcMixtureConstants();
}

}  // namespace quelvor::library
