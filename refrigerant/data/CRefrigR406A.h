/*
 * Declares R406A on the Martin-Hou base, replacing its saturation, liquid, latent-heat and
 * transport methods. The temperature inverses accept a TGuess and the liquid enthalpy and entropy
 * a VGuess, though the implementation ignores all of them.
 */
#pragma once

#include "refrigerant/CMartinHou.h"

namespace quelvor {

class TRefrigR406A : public TMartinHou {
 public:
  TRefrigR406A();

  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double SatLiquidVolume(double T) override;
  double LatentHeat(double T) override;
  double DewTemperature(double P, double TGuess) override;
  double SatLiquidEnthalpy(double T, double VGuess) override;
  double SatLiquidEntropy(double T, double VGuess) override;
  double BubbleTemperature(double P, double TGuess) override;
  double BubblePressure(double T) override;
  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
