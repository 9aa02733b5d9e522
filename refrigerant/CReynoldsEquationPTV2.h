#pragma once
// Reynolds PTV2 form: the 11-constant Benedict-Webb-Rubin-Starling equation
// with its vapour-pressure, liquid-density and ideal-gas forms. SI throughout.

#include <array>
#include <cmath>
#include <cstdint>

#include "refrigerant/CRefrigerant.h"
#include "refrigerant/ReynoldsTerms.h"

namespace quelvor {

struct TReynoldsPTV2Coefficients {
  double GasConstant;  // J/(kg K)
  double BwrA0, BwrB0, BwrC0, BwrD0, BwrE0, BwrA, BwrB, BwrC, BwrD, Alpha, Gamma;
  OneBasedArray<double, 8> VapPress;    // F1..F8
  double VapPressTp;                    // K
  OneBasedArray<double, 6> LiqDensity;  // D1..D6, D1 the critical density
  OneBasedArray<double, 6> Cv0;         // cv0 = G1/T + G2 + G3 T + ... + G6 T^4
};

class TReynoldsEquationPTV2 : public TRefrigerant {
 public:
  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double Pressure(bool Vapor, double T, double v) override;
  double Enthalpy(bool Vapor, double T, double v) override;
  double Entropy(bool Vapor, double T, double v) override;
  double SatLiquidVolume(double T) override;

  // Integrals from T0 to T of cv0 (Kind 1, J/kg) or of cv0/T (any other
  // Kind, J/(kg K)) for cv0 = G1/T + G2 + G3 T + G4 T^2 + G5 T^3 + G6 T^4,
  // G = the first six entries of Cv0.
  template <int N>
  static double IdealGasIntegralOf(const OneBasedArray<double, N>& G, std::uint8_t Kind, double T, double T0);

 protected:
  TReynoldsEquationPTV2();
  void SetCoefficients(const TReynoldsPTV2Coefficients& c);

  // False for a class whose coefficient set is not published: its
  // equation-of-state and saturation operations then answer RefrigNA.
  bool HasEquationOfState = false;

  double GasConstant = 0;
  double BwrA0 = 0, BwrB0 = 0, BwrC0 = 0, BwrD0 = 0, BwrE0 = 0;
  double BwrA = 0, BwrB = 0, BwrC = 0, BwrD = 0, Alpha = 0, Gamma = 0;
  OneBasedArray<double, 8> VapPress{};
  double VapPressTp = 0;
  OneBasedArray<double, 6> LiqDensity{};
  OneBasedArray<double, 6> Cv0{};

 private:
  static constexpr std::size_t TermCount = 12;
  static const std::array<reynolds::TTermShape, TermCount> TermShapes;
  // The coefficients in term form (products with R, alpha and gamma).
  std::array<double, TermCount> TermCoef{};
};

template <int N>
double TReynoldsEquationPTV2::IdealGasIntegralOf(const OneBasedArray<double, N>& G, std::uint8_t Kind, double T,
                                                 double T0) {
  static_assert(N >= 6);
  if (!(T > 0 && T0 > 0)) return RefrigNA;
  if (Kind == 1) {
    double sum = G[1] * std::log(T / T0);
    for (int i = 2; i <= 6; ++i) sum += G[i] * (std::pow(T, i - 1) - std::pow(T0, i - 1)) / (i - 1);
    return sum;
  }
  double sum = -G[1] * (1 / T - 1 / T0) + G[2] * std::log(T / T0);
  for (int i = 3; i <= 6; ++i) sum += G[i] * (std::pow(T, i - 2) - std::pow(T0, i - 2)) / (i - 2);
  return sum;
}

}  // namespace quelvor
