#pragma once

#include "refrigerant/CReynoldsEquationPTV3.h"

namespace quelvor {

// Carbon dioxide, the refrigerant behind the two-phase secondary coolant.
class TRefrigR744 : public TReynoldsEquationPTV3 {
 public:
  TRefrigR744();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
  // cv0 = G1/T + G2 + G3 T + G4 T^2 + G5 T^3 + G6 T^4 with G = Cv0[1..6].
  double IdealGasIntegral(std::uint8_t Kind, double T) override;
};

}  // namespace quelvor
