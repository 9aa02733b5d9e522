/*
 * Declares R21 on the UK Martin-Hou base, replacing the saturated liquid volume and all four
 * transport properties.
 */
#pragma once

#include "refrigerant/CMartinHouUK.h"

namespace quelvor {

class TRefrigR21 : public TMartinHouUK {
 public:
  TRefrigR21();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
  double SatLiquidVolume(double T) override;
};

}  // namespace quelvor
