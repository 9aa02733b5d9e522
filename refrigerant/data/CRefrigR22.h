/*
 * Declares R22 on the UK Martin-Hou base, replacing only the four transport properties.
 */
#pragma once

#include "refrigerant/CMartinHouUK.h"

namespace quelvor {

class TRefrigR22 : public TMartinHouUK {
 public:
  TRefrigR22();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
