#pragma once
// Martin-Hou equation of state with coefficients in English units (psia,
// ft3/lb, degrees Rankine, Btu/lb), with its own vapour-pressure and
// saturated-liquid density correlations. SI at the interface.

#include "refrigerant/CRefrigerant.h"

namespace quelvor {

struct TMartinHouUKCoefficients {
  OneBasedArray<double, 6> CoefA;  // [2..6], psia and ft3/lb
  OneBasedArray<double, 6> CoefB;
  OneBasedArray<double, 6> CoefC;
  double GasConstant;  // psia ft3/(lb R)
  double CoVolume;     // ft3/lb
  double ExpK;
  double Alpha;  // lb/ft3; 0 switches the volume-exponential term off
  double CPrime;
  OneBasedArray<double, 4> Cv0;  // Btu/(lb R)
  double Cv0F;                   // the 1/T_R^2 coefficient of cv0
  double TOffset;                // Rankine temperature of 0 F
  double TcRankine;
  OneBasedArray<double, 7> LiqDensity;  // lb/ft3
  OneBasedArray<double, 6> VapPress;    // A..F
};

class TMartinHouUK : public TRefrigerant {
 public:
  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double Pressure(bool Vapor, double T, double v) override;
  double Enthalpy(bool Vapor, double T, double v) override;
  double Entropy(bool Vapor, double T, double v) override;
  double SatLiquidVolume(double T) override;

  // Conversion constants of the family, used exactly.
  static constexpr double CubicMetrePerKgPerCubicFootPerLb = 0.062437961;
  static constexpr double PascalPerPsia = 6894.76;
  static constexpr double BtuPerPsiaCubicFoot = 0.185053;
  static constexpr double JPerKgPerBtuPerLb = 2326;
  static constexpr double JPerKgKPerBtuPerLbR = 4186.8;
  static constexpr double KgPerCubicMetrePerLbPerCubicFoot = 16.01891;

 protected:
  void SetCoefficients(const TMartinHouUKCoefficients& c);
  // Degrees Rankine of a temperature in K, with the class's TOffset.
  double Rankine(double T) const { return (T - 273.15) * 1.8 + 32 + TOffset; }

  OneBasedArray<double, 6> CoefA{};
  OneBasedArray<double, 6> CoefB{};
  OneBasedArray<double, 6> CoefC{};
  double GasConstant = 0;
  double CoVolume = 0;
  double ExpK = 0;
  double Alpha = 0;
  double CPrime = 0;
  OneBasedArray<double, 4> Cv0{};
  double Cv0F = 0;
  double TOffset = 0;
  double TcRankine = 0;
  OneBasedArray<double, 7> LiqDensity{};
  OneBasedArray<double, 6> VapPress{};
};

}  // namespace quelvor
