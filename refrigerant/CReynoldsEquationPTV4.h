#pragma once
// Reynolds PTV4 form: the 32-coefficient modified Benedict-Webb-Rubin
// equation with its vapour-pressure, liquid-density and ideal-gas forms.

#include <array>
#include <cstdint>

#include "refrigerant/CRefrigerant.h"
#include "refrigerant/ReynoldsTerms.h"

namespace quelvor {

struct TReynoldsPTV4Coefficients {
  OneBasedArray<double, 32> Coef;  // G1..G32 of the pressure equation
  double Gamma;
  double GasConstant;                   // J/(kg K)
  OneBasedArray<double, 10> VapPress;   // F1..F10
  OneBasedArray<double, 6> LiqDensity;  // D1..D6, D1 the critical density
  OneBasedArray<double, 9> Cv0;         // C1..C9
};

class TReynoldsEquationPTV4 : public TRefrigerant {
 public:
  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double Pressure(bool Vapor, double T, double v) override;
  double Enthalpy(bool Vapor, double T, double v) override;
  double Entropy(bool Vapor, double T, double v) override;
  double SatLiquidVolume(double T) override;

  // Integral from T0 to T of cv0 (Kind 1, J/kg) or of cv0/T (any other Kind,
  // J/(kg K)). Enthalpy and Entropy call it, so a class may replace cv0.
  virtual double IdealGasIntegral(std::uint8_t Kind, double T);

  // The same integral for any set C of this form, from T0 to T:
  // cv0 = C1/T^3 + C2/T^2 + C3/T + C4 + C5 T + C6 T^2 + C7 T^3
  //     + C8 u^2 e^u / (e^u - 1)^2, u = C9/T.
  static double IdealGasIntegralOf(const OneBasedArray<double, 9>& C, std::uint8_t Kind, double T, double T0);

 protected:
  TReynoldsEquationPTV4();
  void SetCoefficients(const TReynoldsPTV4Coefficients& c);

  // False for a class whose coefficient set is not published: its
  // equation-of-state and saturation operations then answer RefrigNA.
  bool HasEquationOfState = false;

  OneBasedArray<double, 32> Coef{};
  double Gamma = 0;
  double GasConstant = 0;
  OneBasedArray<double, 10> VapPress{};
  OneBasedArray<double, 6> LiqDensity{};
  OneBasedArray<double, 9> Cv0{};

 private:
  static const std::array<reynolds::TTermShape, 32> TermShapes;
};

}  // namespace quelvor
