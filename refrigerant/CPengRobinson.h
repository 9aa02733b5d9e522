#pragma once
// Peng-Robinson family of the cubic blend model (c = b) with the
// Stryjek-Vera alpha, and one ideal-gas heat capacity per component. The
// per-component ideal-gas table limits a blend to 6 components.

#include "refrigerant/CMixture.h"

namespace quelvor {

inline constexpr int MaxPengRobinsonComponents = 6;

// Published data of one component as a blend class stores it.
struct TPengRobinsonComponent {
  double Tc;      // K
  double Pc;      // Pa
  double Vc;      // m3/kg
  double M;       // kg/kmol
  double Omega;   // acentric factor
  double Kappa1;  // Stryjek-Vera kappa1
  OneBasedArray<double, 6> CpCal;  // ideal-gas cp coefficients of T^0..T^5, cal/(mol K)
  double H0;      // kJ/kmol at 273.15 K
  double S0;      // kJ/(kmol K) at 273.15 K
};

class TPengRobinson : public TMixture {
 public:
  void CalcParameters(const TComposition& x, int n, double T) override;
  double IdealGasEnthalpy(const TComposition& x, int n, double T) override;
  double Alpha(int i, double T) override;
  double AlphaSlope(int i, double T) override;
  double MixtureA(const TComposition& x, int n, double T) override;
  double MixtureASlope(const TComposition& x, int n, double T) override;
  double IdealGasEntropy(const TComposition& x, int n, double T) override;

 protected:
  // Stores component i: its data, Ac = 0.457235 (R Tc)^2 / Pc,
  // b = c = 0.077796 R Tc / Pc, cp in kJ/(kmol K) and T0 = 273.15 K.
  void SetComponent(int i, const TPengRobinsonComponent& c);

  TComponentTable ComponentOmega{};   // acentric factor
  TComponentTable ComponentKappa1{};  // Stryjek-Vera kappa1
  // cp_i(T) = sum over j = 1..6 of ComponentCp[i][j] T^(j - 1), kJ/(kmol K);
  // the seventh coefficient is not read. ComponentH0, ComponentS0 and
  // ComponentT0 of the base are the integration constants.
  OneBasedArray<OneBasedArray<double, 7>, MaxPengRobinsonComponents> ComponentCp{};

 private:
  double Kappa(int i, double T) const;
};

}  // namespace quelvor
