#pragma once
// R410B, a blend modelled as one pseudo-pure fluid: Martin-Hou equation in kPa and kJ
// with data-sheet saturation series.

#include "refrigerant/CRefrigerant.h"

namespace quelvor {

class TRefrigR410B : public TRefrigerant {
 public:
  TRefrigR410B();

  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double Pressure(bool Vapor, double T, double v) override;
  double Enthalpy(bool Vapor, double T, double v) override;
  double Entropy(bool Vapor, double T, double v) override;
  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidVolume(double T) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
  double LatentHeat(double T) override;
  double SatLiquidEnthalpy(double T, double VGuess) override;
  double BubblePressure(double T) override;
};

}  // namespace quelvor
