#pragma once
// Redlich-Kwong-Soave family of the cubic blend model (c = 0): Soave's alpha
// with the polar correction of Mathias, and one ideal-gas heat capacity for
// the whole blend.

#include "refrigerant/CMixture.h"

namespace quelvor {

// Published data of one component as a blend class stores it.
struct TRedlichKwongSoaveComponent {
  double Tc;     // K
  double Pc;     // Pa
  double Vc;     // m3/kg
  double M;      // kg/kmol
  double Omega;  // acentric factor
  double Polar;  // polar parameter p
};

class TRedlichKwongSoave : public TMixture {
 public:
  void CalcParameters(const TComposition& x, int n, double T) override;
  double IdealGasEnthalpy(const TComposition& x, int n, double T) override;
  double Alpha(int i, double T) override;
  double AlphaSlope(int i, double T) override;
  double MixtureA(const TComposition& x, int n, double T) override;
  double MixtureASlope(const TComposition& x, int n, double T) override;
  double IdealGasEntropy(const TComposition& x, int n, double T) override;

 protected:
  // Stores component i: its data, Ac = 0.42747 (R Tc)^2 / Pc,
  // b = 0.08664 R Tc / Pc and c = 0.
  void SetComponent(int i, const TRedlichKwongSoaveComponent& c);
  // H0 = hk M, S0 = sk M (per kmol, with the blend's molar mass) at T0 = 273.15 K.
  void SetIdealGasConstants(double hk, double sk);

  TComponentTable ComponentOmega{};   // acentric factor
  TComponentTable ComponentPolar{};   // polar parameter p_i
  // cp(T) = sum of BlendCp_j T^(j - 6), kJ/(kmol K). H0, S0 (kJ/kmol,
  // kJ/(kmol K)) and T0 of the base are the blend's integration constants.
  OneBasedArray<double, 11> BlendCp{};

 private:
  double SoaveFactor(int i, double T) const;
  double SoaveM(int i) const;
};

}  // namespace quelvor
