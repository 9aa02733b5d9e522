#pragma once

#include "refrigerant/CReynoldsEquationPTV2.h"

namespace quelvor {

// Ethane. No published coefficient set: the equation of state and the
// saturation forms answer RefrigNA; no transport correlations.
class TRefrigR170 : public TReynoldsEquationPTV2 {
 public:
  TRefrigR170();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
