/*
 * Declares R23 on the UK Martin-Hou base, replacing the dew pressure and its slope and the four
 * transport properties.
 */
#pragma once

#include "refrigerant/CMartinHouUK.h"

namespace quelvor {

class TRefrigR23 : public TMartinHouUK {
 public:
  TRefrigR23();

  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
