#pragma once

#include "refrigerant/CReynoldsEquationPTV3.h"

namespace quelvor {

// Propylene. No published coefficient set: the equation of state and the
// saturation forms answer RefrigNA; no transport correlations.
class TRefrigR1270 : public TReynoldsEquationPTV3 {
 public:
  TRefrigR1270();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
