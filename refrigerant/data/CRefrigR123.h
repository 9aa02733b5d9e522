/*
 * Declares R123 on the TMartinHou base, replacing the dew-pressure curve and its slope, the
 * saturated liquid volume, the volume found from temperature and entropy, and the four transport
 * properties.
 */
#pragma once

#include "refrigerant/CMartinHou.h"

namespace quelvor {

class TRefrigR123 : public TMartinHou {
 public:
  TRefrigR123();

  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double SatLiquidVolume(double T) override;
  double VolumeFromTS(bool Vapor, double T, double s, double VGuess) override;
  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
