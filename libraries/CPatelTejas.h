#pragma once
// Patel-Teja family of the cubic blend model (a free third parameter c), as
// the two property-function libraries use it. The component tables' Ac, b
// and c come from the blend class; the alpha function has one parameter F per
// component, and each component has its own ideal-gas heat capacity.

#include "refrigerant/CMixture.h"

namespace quelvor {

inline constexpr int MaxPatelTejasComponents = 6;

class TPatelTejas : public TMixture {
 public:
  void CalcParameters(const TComposition& x, int n, double T) override;
  double IdealGasEnthalpy(const TComposition& x, int n, double T) override;
  double Alpha(int i, double T) override;
  double AlphaSlope(int i, double T) override;
  double MixtureA(const TComposition& x, int n, double T) override;
  // No interaction coefficient enters the slope.
  double MixtureASlope(const TComposition& x, int n, double T) override;
  double IdealGasEntropy(const TComposition& x, int n, double T) override;

 protected:
  TComponentTable ComponentF{};
  // Critical compressibility parameter the blend's Ac, b and c derive from;
  // kept with the data, read by no operation.
  TComponentTable ComponentZetaC{};
  // cp_i(T) = C1/T^2 + C2/T + C3 + C4 T + C5 T^2 + C6 T^3 + C7 T^4, kJ/(kmol K).
  OneBasedArray<OneBasedArray<double, 7>, MaxPatelTejasComponents> ComponentCp{};
};

}  // namespace quelvor
