/*
 * Declares R404A as a Peng-Robinson blend that replaces the saturation pressures and liquid volume
 * and supplies all four transport properties; the two vapour ones also take P.
 */
#pragma once

#include "refrigerant/CPengRobinson.h"

namespace quelvor {

class TRefrigR404A : public TPengRobinson {
 public:
  TRefrigR404A();

  double DewPressure(double T) override;
  double BubblePressure(double T) override;
  double SatLiquidVolume(double T) override;
  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
