#pragma once
// Building blocks shared by the three Reynolds equation forms.
//
// Each form writes its pressure as rho R T plus terms c T^p rho^k, some of
// them times E = exp(-gamma rho^2). Summing P, the residual energy and the
// residual entropy over one table of such terms keeps the three consistent by
// construction:
//   polynomial term c T^p rho^k:         U_r += rho^(k-1) (1 - p) f / (k - 1)
//                                        S_r -= rho^(k-1) f' / (k - 1)
//   exponential term c T^p rho^(2n+3) E: U_r += I_n (1 - p) f,  S_r -= I_n f'
// with f = c T^p, f' = p f / T and I_n the integral from 0 to rho of
// r^(2n+1) exp(-gamma r^2) dr.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "refrigerant/CRefrigerant.h"

namespace quelvor::reynolds {

struct TTermShape {
  int RhoPower;        // k, or 2n + 3 for an exponential term
  bool Exponential;    // times exp(-gamma rho^2)
  int TwiceTExponent;  // 2 p, so that T^(1/2) is representable
};

struct TResidualParts {
  double Energy = 0;   // U_r, J/kg
  double Entropy = 0;  // S_r, J/(kg K)
};

// Highest n of an exponential term (rho^13 E).
inline constexpr int MaxExponentialOrder = 5;

// Powers of rho, 0 to 13, by repeated multiplication.
class TDensityPowers {
 public:
  static constexpr int Max = 13;
  explicit TDensityPowers(double rho) {
    pow_[0] = 1;
    for (int k = 1; k <= Max; ++k) pow_[static_cast<std::size_t>(k)] = pow_[static_cast<std::size_t>(k - 1)] * rho;
  }
  double operator()(int k) const { return pow_[static_cast<std::size_t>(k)]; }

 private:
  std::array<double, Max + 1> pow_{};
};

// T^(twice/2) for the exponents of the forms, -4 to 1 in halves.
class TTemperaturePowers {
 public:
  static constexpr int MinTwice = -8;
  static constexpr int MaxTwice = 2;
  explicit TTemperaturePowers(double T) {
    const double root = std::sqrt(T);
    const double inverse = 1 / T;
    double even = 1;  // T^0, then T^-1, T^-2, ...
    for (int twice = 0; twice >= MinTwice; twice -= 2) {
      at(twice) = even;
      if (twice + 1 <= MaxTwice) at(twice + 1) = even * root;
      even *= inverse;
    }
    at(2) = T;
  }
  double operator()(int twice) const { return pow_[static_cast<std::size_t>(twice - MinTwice)]; }

 private:
  double& at(int twice) { return pow_[static_cast<std::size_t>(twice - MinTwice)]; }
  std::array<double, MaxTwice - MinTwice + 1> pow_{};
};

// I_0 .. I_nMax. The highest is summed as the series of the lower incomplete
// gamma function (all terms positive), the others follow by the downward
// recursion I_(n-1) = (gamma I_n + rho^(2n) E / 2) / n, which only adds
// positive numbers. The upward closed form I_n = (n I_(n-1) - rho^(2n) E/2) /
// gamma is the same function but cancels catastrophically at vapour densities.
inline std::array<double, MaxExponentialOrder + 1> ExponentialIntegrals(double gamma, double rho, int nMax) {
  std::array<double, MaxExponentialOrder + 1> I{};
  const double rho2 = rho * rho;
  const double x = gamma * rho2;
  const double E = std::exp(-x);
  double term = 1.0 / (nMax + 1);
  double sum = term;
  for (int k = 1; k < 2000 && term > 1e-17 * sum; ++k) {
    term *= x / (nMax + 1 + k);
    sum += term;
  }
  double rho2n = 1;  // rho^(2 nMax)
  for (int n = 0; n < nMax; ++n) rho2n *= rho2;
  I[static_cast<std::size_t>(nMax)] = 0.5 * rho2n * rho2 * E * sum;
  for (int n = nMax; n >= 1; --n) {
    I[static_cast<std::size_t>(n - 1)] = (gamma * I[static_cast<std::size_t>(n)] + 0.5 * rho2n * E) / n;
    rho2n /= rho2;
  }
  return I;
}

// Sum of the non-ideal pressure terms (everything but rho R T), Pa.
template <std::size_t N>
double TermPressure(const std::array<TTermShape, N>& shapes, const std::array<double, N>& coef, double gamma, double T,
                    double rho) {
  const double E = std::exp(-gamma * rho * rho);
  const TDensityPowers rhoPow(rho);
  const TTemperaturePowers TPow(T);
  double P = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const TTermShape& s = shapes[i];
    const double value = coef[i] * TPow(s.TwiceTExponent) * rhoPow(s.RhoPower);
    P += s.Exponential ? value * E : value;
  }
  return P;
}

template <std::size_t N>
TResidualParts TermResiduals(const std::array<TTermShape, N>& shapes, const std::array<double, N>& coef, double gamma,
                             double T, double rho) {
  int nMax = 0;
  for (const TTermShape& s : shapes)
    if (s.Exponential) nMax = std::max(nMax, (s.RhoPower - 3) / 2);
  const auto I = ExponentialIntegrals(gamma, rho, nMax);
  const TDensityPowers rhoPow(rho);
  const TTemperaturePowers TPow(T);
  TResidualParts r;
  for (std::size_t i = 0; i < N; ++i) {
    const TTermShape& s = shapes[i];
    const double p = s.TwiceTExponent / 2.0;
    const double f = coef[i] * TPow(s.TwiceTExponent);
    const double fPrime = p * f / T;
    const double weight =
        s.Exponential ? I[static_cast<std::size_t>((s.RhoPower - 3) / 2)] : rhoPow(s.RhoPower - 1) / (s.RhoPower - 1);
    r.Energy += weight * (1 - p) * f;
    r.Entropy -= weight * fPrime;
  }
  return r;
}

// The caloric functions of a term-table form: h = constants + u0(T) + u_res + P v
// and s = constants + s0(T) - R ln rho + s_res, with constants = H0 + HOffset
// (S0 + SOffset); RefrigNA when P or the ideal-gas part is not available.
template <std::size_t N>
double TermEnthalpy(const std::array<TTermShape, N>& shapes, const std::array<double, N>& coef, double gamma, double T,
                    double v, double P, double idealEnergy, double constants) {
  if (!(v > 0) || IsNA(P) || IsNA(idealEnergy)) return RefrigNA;
  return RefrigResult(constants + idealEnergy + TermResiduals(shapes, coef, gamma, T, 1 / v).Energy + P * v);
}

template <std::size_t N>
double TermEntropy(const std::array<TTermShape, N>& shapes, const std::array<double, N>& coef, double gamma, double R,
                   double T, double v, double idealEntropy, double constants) {
  if (!(v > 0) || IsNA(idealEntropy)) return RefrigNA;
  const double rho = 1 / v;
  return RefrigResult(constants + idealEntropy - R * std::log(rho) + TermResiduals(shapes, coef, gamma, T, rho).Entropy);
}

// Saturation forms of PTV2 and PTV3; the liquid density form of all three.
// Each is capped at T/Tc = 0.999999 (Pc, zero slope, critical density).
inline constexpr double CriticalCap = 0.999999;

inline double VaporPressureSeries(const OneBasedArray<double, 8>& F, double z) {
  double sum = 0;
  for (int i = 8; i >= 1; --i) sum = sum * z + F[i];
  return sum;
}

inline double VaporPressure(const OneBasedArray<double, 8>& F, double Tp, double Tc, double Pc, double T) {
  if (T / Tc > CriticalCap) return Pc;
  const double z = T / Tp - 1;
  return Pc * std::exp((Tc / T - 1) * VaporPressureSeries(F, z));
}

// P is the saturation pressure at T (the refrigerant's own DewPressure).
inline double VaporPressureSlope(const OneBasedArray<double, 8>& F, double Tp, double Tc, double P, double T) {
  if (T / Tc > CriticalCap) return 0;
  const double z = T / Tp - 1;
  double S2 = 0;
  for (int i = 8; i >= 2; --i) S2 = S2 * z + (i - 1) * F[i];
  return P * (-(Tc / (T * T)) * VaporPressureSeries(F, z) + ((Tc / T - 1) / Tp) * S2);
}

inline double LiquidVolume(const OneBasedArray<double, 6>& D, double Tc, double T) {
  if (T / Tc > CriticalCap) return 1 / D[1];
  const double y = TRefrigerant::Power(1 - T / Tc, 1.0 / 3.0);
  double rho = 0;
  for (int i = 6; i >= 1; --i) rho = rho * y + D[i];
  return 1 / rho;
}

}  // namespace quelvor::reynolds
