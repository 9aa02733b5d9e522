#pragma once
// R134a on a Martin-Hou equation in kPa, m3/kg and kJ, with its own
// saturation and transport correlations.

#include "refrigerant/CRefrigerant.h"

namespace quelvor {

class TRefrigR134a : public TRefrigerant {
 public:
  TRefrigR134a();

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
};

}  // namespace quelvor
