#pragma once
// Reynolds PTV3 form: a 19-coefficient modified Benedict-Webb-Rubin equation
// with its vapour-pressure, liquid-density and ideal-gas forms. SI throughout.

#include <array>
#include <cstdint>

#include "refrigerant/CRefrigerant.h"
#include "refrigerant/ReynoldsTerms.h"

namespace quelvor {

struct TReynoldsPTV3Coefficients {
  OneBasedArray<double, 19> Coef;  // A1..A19
  double Gamma;
  double GasConstant;                   // J/(kg K)
  OneBasedArray<double, 8> VapPress;    // F1..F8
  double VapPressTp;                    // K
  OneBasedArray<double, 6> LiqDensity;  // D1..D6, D1 the critical density
  OneBasedArray<double, 8> Cv0;         // cv0 = G1 + G2 T + ... + G8 T^7
};

class TReynoldsEquationPTV3 : public TRefrigerant {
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

 protected:
  TReynoldsEquationPTV3();
  void SetCoefficients(const TReynoldsPTV3Coefficients& c);

  // False for a class whose coefficient set is not published: its
  // equation-of-state and saturation operations then answer RefrigNA.
  bool HasEquationOfState = false;

  OneBasedArray<double, 19> Coef{};
  double Gamma = 0;
  double GasConstant = 0;
  OneBasedArray<double, 8> VapPress{};
  double VapPressTp = 0;
  OneBasedArray<double, 6> LiqDensity{};
  OneBasedArray<double, 8> Cv0{};

 private:
  static const std::array<reynolds::TTermShape, 19> TermShapes;
};

}  // namespace quelvor
