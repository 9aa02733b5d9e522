#pragma once

#include "refrigerant/CReynoldsEquationPTV4.h"

namespace quelvor {

// Methane: the PTV4 pressure equation with saturation, liquid-density and
// ideal-gas forms of its own.
class TRefrigR50 : public TReynoldsEquationPTV4 {
 public:
  TRefrigR50();

  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double SatLiquidVolume(double T) override;
  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
  // cv0 = G1 + G2 T^(1/3) + G3 T^(2/3) + G4 T + G5 u^2 e^u / (e^u - 1)^2, u = theta/T.
  double IdealGasIntegral(std::uint8_t Kind, double T) override;
};

}  // namespace quelvor
