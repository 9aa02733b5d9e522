/*
 * Peng-Robinson family: SetComponent turns one component's published data into the base tables,
 * and CalcParameters stores the mixture a, b and c = b that the base routines read. Kappa adds a
 * kappa1 term below Tr = 0.7, and Alpha and AlphaSlope share it. Ideal-gas enthalpy and entropy
 * integrate each component's cp polynomial from T0, weight the results by mole fraction and return
 * J/kmol.
 */
#include "refrigerant/CPengRobinson.h"

#include <algorithm>
#include <cmath>

namespace quelvor {

namespace {

// Gas constant of the ideal-gas integrals, kJ/(kmol K).
constexpr double IdealGasR = 8.3143;

// Omega_a R^2 and Omega_b R of the family, as the blend classes store them.
constexpr double OmegaAR2 = 31607551.09428515;
constexpr double OmegaBR = 646.8192828;
constexpr double JoulePerCalorie = 4.184;

}  // namespace

void TPengRobinson::SetComponent(int i, const TPengRobinsonComponent& c) {
  ComponentTc[i] = c.Tc;
  ComponentPc[i] = c.Pc;
  ComponentVc[i] = c.Vc;
  ComponentM[i] = c.M;
  ComponentOmega[i] = c.Omega;
  ComponentKappa1[i] = c.Kappa1;
  ComponentAc[i] = OmegaAR2 * c.Tc * c.Tc / c.Pc;
  ComponentB[i] = OmegaBR * c.Tc / c.Pc;
  ComponentC[i] = ComponentB[i];
  // Multiplying cal/(mol K) by 4.184 gives J/(mol K), which equals kJ/(kmol K).
  for (int k = 1; k <= 6; ++k) ComponentCp[i][k] = c.CpCal[k] * JoulePerCalorie;
  ComponentH0[i] = c.H0;
  ComponentS0[i] = c.S0;
  ComponentT0[i] = 273.15;
}

double TPengRobinson::Kappa(int i, double T) const {
  const double w = ComponentOmega[i];
  const double kappa0 = 0.378893 + 1.4897153 * w - 0.17131848 * w * w + 0.019655 * w * w * w;
  const double Tr = T / ComponentTc[i];
  // The kappa1 term vanishes at Tr = 0.7, so kappa stays continuous there.
  if (Tr < 0.7) return kappa0 + ComponentKappa1[i] * (1 + std::sqrt(Tr)) * (0.7 - Tr);
  return kappa0;
}

double TPengRobinson::Alpha(int i, double T) {
  const double f = 1 + Kappa(i, T) * (1 - std::sqrt(T / ComponentTc[i]));
  return f * f;
}

double TPengRobinson::AlphaSlope(int i, double T) {
  const double Tc = ComponentTc[i];
  const double Tr = T / Tc;
  const double sqrtTr = std::sqrt(Tr);
  const double kappa = Kappa(i, T);
  const double kappaSlope =
      Tr < 0.7 ? ComponentKappa1[i] * ((0.7 - Tr) / (2 * sqrtTr * Tc) - (1 + sqrtTr) / Tc) : 0.0;
  // By the chain rule, d(f^2)/dT = 2 f df/dT, where f depends on T through both kappa and sqrt Tr.
  return 2 * (1 + kappa * (1 - sqrtTr)) * ((1 - sqrtTr) * kappaSlope - kappa / (2 * sqrtTr * Tc));
}

void TPengRobinson::CalcParameters(const TComposition& x, int n, double T) {
  MixA = MixAttraction(x, n, T, Aij);
  MixB = MixLinear(x, n, ComponentB);
  MixC = MixB;
}

double TPengRobinson::MixtureA(const TComposition& x, int n, double T) {
  // A scratch matrix keeps Aij from the last CalcParameters intact.
  TComponentMatrix a{};
  return MixAttraction(x, n, T, a);
}

double TPengRobinson::MixtureASlope(const TComposition& x, int n, double T) {
  return MixAttractionSlope(x, n, T, true);
}

double TPengRobinson::IdealGasEnthalpy(const TComposition& x, int n, double T) {
  double sum = 0;
  for (int i = 1; i <= std::min(n, MaxPengRobinsonComponents); ++i) {
    const double T0i = ComponentT0[i];
    // The constant term integrates cp - R because the base adds P v, which supplies R T.
    double h = ComponentH0[i] + (T - T0i) * (ComponentCp[i][1] - IdealGasR);
    // Integrating c_j T^(j-1) from T0 to T gives c_j / j (T^j - T0^j).
    for (int j = 2; j <= 6; ++j) h += ComponentCp[i][j] / j * (std::pow(T, j) - std::pow(T0i, j));
    sum += x[i] * h;
  }
  // Converts kJ/kmol to J/kmol.
  return 1000 * sum;
}

double TPengRobinson::IdealGasEntropy(const TComposition& x, int n, double T) {
  double sum = 0;
  for (int i = 1; i <= std::min(n, MaxPengRobinsonComponents); ++i) {
    const double T0i = ComponentT0[i];
    // Entropy integrates cp / T in full, with no R subtracted.
    double s = ComponentS0[i] + ComponentCp[i][1] * std::log(T / T0i);
    for (int j = 2; j <= 6; ++j) s += ComponentCp[i][j] / (j - 1) * (std::pow(T, j - 1) - std::pow(T0i, j - 1));
    sum += x[i] * s;
  }
  return 1000 * sum;
}

}  // namespace quelvor
