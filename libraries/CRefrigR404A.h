#pragma once
// R404A of the two property-function libraries: the main program's blend with
// curve fits in degrees Celsius for the dew pressure, the bubble temperature,
// the saturated-liquid enthalpy and the vapour's enthalpy, entropy, volume and
// state from (P, s); the saturated-liquid volume is the mixture model's. The
// fitted enthalpy and entropy carry no reference-state offsets. In namespace
// quelvor::library beside the main program's class of the same name.

#include "refrigerant/data/CRefrigR404A.h"

namespace quelvor::library {

class TRefrigR404A : public quelvor::TRefrigR404A {
 public:
  double DewPressure(double T) override;
  double SatLiquidVolume(double T) override;
  double BubbleTemperature(double P, double TGuess) override;
  double SatLiquidEnthalpy(double T, double VGuess) override;
  double Enthalpy(bool Vapor, double T, double v) override;
  double Entropy(bool Vapor, double T, double v) override;
  double Volume(bool Vapor, double T, double P, double VGuess) override;
  TStateTV StateFromPS(double s, double P, bool Vapor, double TGuess, double VGuess) override;
};

}  // namespace quelvor::library
