/*
 * Declares R401A as a Peng-Robinson blend that replaces the dew and bubble pressures and the
 * saturated-liquid volume.
 */
#pragma once

#include "refrigerant/CPengRobinson.h"

namespace quelvor {

class TRefrigR401A : public TPengRobinson {
 public:
  TRefrigR401A();

  double DewPressure(double T) override;
  double BubblePressure(double T) override;
  double SatLiquidVolume(double T) override;
};

}  // namespace quelvor
