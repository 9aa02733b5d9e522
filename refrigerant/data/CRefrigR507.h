/*
 * Declares R507 on TMartinHou, overriding the saturation correlations, liquid cp and the transport
 * properties with fits of its own.
 */
#pragma once

#include "refrigerant/CMartinHou.h"

namespace quelvor {

class TRefrigR507 : public TMartinHou {
 public:
  TRefrigR507();

  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double SatLiquidVolume(double T) override;
  double SatLiquidCp(double T, double VGuess) override;
  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
