#include "refrigerant/CRedlichKwongSoave.h"

#include <cmath>

namespace quelvor {

namespace {

// Gas constant of the ideal-gas integrals, kJ/(kmol K).
constexpr double IdealGasR = 8.3143;

// Omega_a R^2 and Omega_b R of the family, as the blend classes store them.
constexpr double OmegaAR2 = 29549968.5419403;
constexpr double OmegaBR = 720.350952;

}  // namespace

void TRedlichKwongSoave::SetComponent(int i, const TRedlichKwongSoaveComponent& c) {
  ComponentTc[i] = c.Tc;
  ComponentPc[i] = c.Pc;
  ComponentVc[i] = c.Vc;
  ComponentM[i] = c.M;
  ComponentOmega[i] = c.Omega;
  ComponentPolar[i] = c.Polar;
  ComponentAc[i] = OmegaAR2 * c.Tc * c.Tc / c.Pc;
  ComponentB[i] = OmegaBR * c.Tc / c.Pc;
  ComponentC[i] = 0;
}

void TRedlichKwongSoave::SetIdealGasConstants(double hk, double sk) {
  H0 = hk * MolarMass;
  S0 = sk * MolarMass;
  T0 = 273.15;
}

double TRedlichKwongSoave::SoaveM(int i) const {
  const double w = ComponentOmega[i];
  return 0.48508 + 1.55191 * w - 0.15613 * w * w;
}

// 1 + m (1 - sqrt(Tr)) - p (1 - Tr)(0.7 - Tr), the square root of alpha.
double TRedlichKwongSoave::SoaveFactor(int i, double T) const {
  const double Tr = T / ComponentTc[i];
  return 1 + SoaveM(i) * (1 - std::sqrt(Tr)) - ComponentPolar[i] * (1 - Tr) * (0.7 - Tr);
}

double TRedlichKwongSoave::Alpha(int i, double T) {
  const double f = SoaveFactor(i, T);
  return f * f;
}

double TRedlichKwongSoave::AlphaSlope(int i, double T) {
  const double Tc = ComponentTc[i];
  const double Tr = T / Tc;
  const double p = ComponentPolar[i];
  return 2 * SoaveFactor(i, T) * (-SoaveM(i) / (2 * std::sqrt(Tr)) + p * (0.7 - Tr) + p * (1 - Tr)) / Tc;
}

void TRedlichKwongSoave::CalcParameters(const TComposition& x, int n, double T) {
  MixA = MixAttraction(x, n, T, Aij);
  MixB = MixLinear(x, n, ComponentB);
  MixC = 0;
}

double TRedlichKwongSoave::MixtureA(const TComposition& x, int n, double T) {
  TComponentMatrix a{};
  return MixAttraction(x, n, T, a);
}

double TRedlichKwongSoave::MixtureASlope(const TComposition& x, int n, double T) {
  return MixAttractionSlope(x, n, T, true);
}

// The ideal-gas energy integrates cp - R: the mixture model adds P v, which
// supplies the R T of the ideal-gas enthalpy. (Integrating cp itself would put
// R into every heat capacity twice.)
double TRedlichKwongSoave::IdealGasEnthalpy(const TComposition& x, int n, double T) {
  double integral = 0;
  for (int j = 1; j <= 11; ++j) {
    const double c = j == 6 ? BlendCp[j] - IdealGasR : BlendCp[j];
    if (c == 0) continue;
    const int power = j - 5;  // exponent after integrating T^(j - 6)
    integral += power == 0 ? c * std::log(T / T0) : c / power * (std::pow(T, power) - std::pow(T0, power));
  }
  double sum = 0;
  for (int i = 1; i <= n; ++i) sum += x[i];
  return 1000 * sum * (H0 + integral);
}

double TRedlichKwongSoave::IdealGasEntropy(const TComposition& x, int n, double T) {
  double integral = 0;
  for (int j = 1; j <= 11; ++j) {
    const double c = BlendCp[j];
    if (c == 0) continue;
    const int power = j - 6;  // exponent after integrating T^(j - 7)
    integral += power == 0 ? c * std::log(T / T0) : c / power * (std::pow(T, power) - std::pow(T0, power));
  }
  double sum = 0;
  for (int i = 1; i <= n; ++i) sum += x[i];
  return 1000 * sum * (S0 + integral);
}

}  // namespace quelvor
