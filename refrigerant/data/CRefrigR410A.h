/*
 * Declares R410A on the DuPont Martin-Hou base, overriding only the four transport properties,
 * which the implementation reports as unavailable.
 */
#pragma once

#include "refrigerant/CMartinHouDuPont.h"

namespace quelvor {

class TRefrigR410A : public TMartinHouDuPont {
 public:
  TRefrigR410A();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
