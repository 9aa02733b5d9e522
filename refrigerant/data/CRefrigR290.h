#pragma once

#include "refrigerant/CReynoldsEquationPTV2.h"

namespace quelvor {

// Propane.
class TRefrigR290 : public TReynoldsEquationPTV2 {
 public:
  TRefrigR290();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
