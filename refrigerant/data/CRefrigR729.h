#pragma once

#include "refrigerant/CReynoldsEquationPTV4.h"

namespace quelvor {

// Air, a fixed-composition mixture with its own dew and bubble lines. No
// published coefficient set for its pressure equation: the equation-of-state
// operations, the liquid volume and what builds on them answer RefrigNA.
class TRefrigR729 : public TReynoldsEquationPTV4 {
 public:
  TRefrigR729();

  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double BubblePressure(double T) override;
  // Damped Newton on BubblePressure from 0.7 Tc; TGuess is not used.
  double BubbleTemperature(double P, double TGuess) override;
  // Enthalpy step from the bubble point to the dew point at the dew pressure.
  double LatentHeat(double T) override;
  double SatLiquidEnthalpy(double T, double VGuess) override;
  double SatLiquidEntropy(double T, double VGuess) override;
  // Mole-weighted nitrogen, argon and oxygen integrals, all from air's T0.
  double IdealGasIntegral(std::uint8_t Kind, double T) override;
  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
