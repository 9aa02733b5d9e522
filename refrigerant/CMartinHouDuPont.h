#pragma once
// Martin-Hou equation with coefficients in kPa and kJ (no volume-exponential
// term), plus data-sheet correlations for the saturation pressures, the
// saturated-liquid density and the saturated-liquid enthalpy. SI at the interface.

#include "refrigerant/CRefrigerant.h"

namespace quelvor {

struct TMartinHouDuPontCoefficients {
  double GasConstant;  // kJ/(kg K)
  double CoVolume;     // m3/kg
  double ExpK;
  OneBasedArray<double, 5> CoefA;  // [2..5], kPa and m3/kg
  OneBasedArray<double, 5> CoefB;
  OneBasedArray<double, 5> CoefC;
  OneBasedArray<double, 4> Cp0;              // kJ/(kg K)
  OneBasedArray<double, 5> LiqDensityRatio;  // liquid over critical density
  OneBasedArray<double, 7> BubbleCoef;       // [7] shifts the series variable
  OneBasedArray<double, 7> DewCoef;
  OneBasedArray<double, 7> LiqEnthalpy;  // kJ/kg
};

class TMartinHouDuPont : public TRefrigerant {
 public:
  double DewPressure(double T) override;
  // Not defined for this form: RefrigNA.
  double DewPressureSlope(double T) override;
  double Pressure(bool Vapor, double T, double v) override;
  double Enthalpy(bool Vapor, double T, double v) override;
  double Entropy(bool Vapor, double T, double v) override;
  double SatLiquidVolume(double T) override;
  double LatentHeat(double T) override;
  double SatLiquidEnthalpy(double T, double VGuess) override;
  double BubblePressure(double T) override;

 protected:
  void SetCoefficients(const TMartinHouDuPontCoefficients& c);

  double GasConstant = 0;
  double CoVolume = 0;
  double ExpK = 0;
  OneBasedArray<double, 5> CoefA{};
  OneBasedArray<double, 5> CoefB{};
  OneBasedArray<double, 5> CoefC{};
  OneBasedArray<double, 4> Cp0{};
  OneBasedArray<double, 5> LiqDensityRatio{};
  OneBasedArray<double, 7> BubbleCoef{};
  OneBasedArray<double, 7> DewCoef{};
  OneBasedArray<double, 7> LiqEnthalpy{};

 private:
  double SaturationSeries(const OneBasedArray<double, 7>& c, double T) const;
};

}  // namespace quelvor
