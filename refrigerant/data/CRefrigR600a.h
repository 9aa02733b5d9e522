#pragma once

#include "refrigerant/CReynoldsEquationPTV2.h"

namespace quelvor {

// Isobutane. No published coefficient set: the equation of state and the
// saturation forms answer RefrigNA, the liquid transport correlations work.
class TRefrigR600a : public TReynoldsEquationPTV2 {
 public:
  TRefrigR600a();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
