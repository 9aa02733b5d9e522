/*
 * Declares R152a on TRefrigerant itself, so it supplies its own pressure, enthalpy and entropy
 * from temperature and specific volume. It also supplies its dew pressure and slope, saturated
 * liquid volume and the four transport properties.
 */
#pragma once
// R152a on a molar virial-type equation in MPa, m3/kmol and kJ/kmol.

#include "refrigerant/CRefrigerant.h"

namespace quelvor {

class TRefrigR152a : public TRefrigerant {
 public:
  TRefrigR152a();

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
