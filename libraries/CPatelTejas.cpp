/*
 * Patel-Teja pieces of the blend model: the alpha function and its temperature slope per
 * component, the mixture parameters, and ideal-gas enthalpy and entropy from each component's heat
 * capacity, weighted by mole fraction over at most six components.
 */
#include "libraries/CPatelTejas.h"

#include <algorithm>
#include <cmath>

namespace quelvor {

namespace {

// Gas constant of the ideal-gas integrals, kJ/(kmol K).
constexpr double IdealGasR = 8.3143;

}  // namespace

double TPatelTejas::Alpha(int i, double T) {
  const double f = 1 + ComponentF[i] * (1 - std::sqrt(T / ComponentTc[i]));
  return f * f;
}

// The derivative of Alpha: with f the bracket, dalpha/dT = -f F / (sqrt(T/Tc) Tc); at T = Tc,
// where f is 1, this is -F/Tc.
double TPatelTejas::AlphaSlope(int i, double T) {
  const double Tc = ComponentTc[i];
  const double sqrtTr = std::sqrt(T / Tc);
  const double F = ComponentF[i];
  return -(1 + F * (1 - sqrtTr)) * F / (sqrtTr * Tc);
}

void TPatelTejas::CalcParameters(const TComposition& x, int n, double T) {
  MixA = MixAttraction(x, n, T, Aij);
  MixB = MixLinear(x, n, ComponentB);
  MixC = MixLinear(x, n, ComponentC);
}

double TPatelTejas::MixtureA(const TComposition& x, int n, double T) {
  // A local zeroed matrix is passed instead of the member Aij that CalcParameters hands over.
  TComponentMatrix a{};
  return MixAttraction(x, n, T, a);
}

double TPatelTejas::MixtureASlope(const TComposition& x, int n, double T) {
  return MixAttractionSlope(x, n, T, false);
}

double TPatelTejas::IdealGasEnthalpy(const TComposition& x, int n, double T) {
  double sum = 0;
  for (int i = 1; i <= std::min(n, MaxPatelTejasComponents); ++i) {
    const auto& C = ComponentCp[i];
    const double T0i = ComponentT0[i];
    // h is H0 plus the integral from T0 to T of cp minus R; each C_j T^(j-3) term integrates to
    // C_j/(j-2) (T^(j-2) - T0^(j-2)).
    double h = ComponentH0[i] - C[1] * (1 / T - 1 / T0i) + C[2] * std::log(T / T0i) + (C[3] - IdealGasR) * (T - T0i);
    for (int j = 4; j <= 7; ++j) h += C[j] / (j - 2) * (std::pow(T, j - 2) - std::pow(T0i, j - 2));
    sum += x[i] * h;
  }
  return 1000 * sum;
}

double TPatelTejas::IdealGasEntropy(const TComposition& x, int n, double T) {
  double sum = 0;
  for (int i = 1; i <= std::min(n, MaxPatelTejasComponents); ++i) {
    const auto& C = ComponentCp[i];
    const double T0i = ComponentT0[i];
    const double logRatio = std::log(T / T0i);
    // The two R terms cancel, so s is S0 plus the integral of cp/T with the full C3.
    double s = ComponentS0[i] - C[1] * (1 / (2 * T * T) - 1 / (2 * T0i * T0i)) - C[2] * (1 / T - 1 / T0i) +
               (C[3] - IdealGasR) * logRatio + IdealGasR * logRatio;
    for (int j = 4; j <= 7; ++j) s += C[j] / (j - 3) * (std::pow(T, j - 3) - std::pow(T0i, j - 3));
    sum += x[i] * s;
  }
  return 1000 * sum;
}

}  // namespace quelvor
