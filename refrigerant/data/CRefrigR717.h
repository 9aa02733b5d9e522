/*
 * Declares the ammonia refrigerant and its overrides of the TRefrigerant property methods; the
 * private IsLiquidSide is the test by which Enthalpy and Entropy return RefrigNA below Tc at
 * volumes under vc.
 */
#pragma once
// Ammonia on a reduced equation of state (tau = T/Tc, omega = vc/v).

#include "refrigerant/CRefrigerant.h"

namespace quelvor {

class TRefrigR717 : public TRefrigerant {
 public:
  TRefrigR717();

  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double Pressure(bool Vapor, double T, double v) override;
  double Enthalpy(bool Vapor, double T, double v) override;
  double Entropy(bool Vapor, double T, double v) override;
  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidVolume(double T) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;

 private:
  bool IsLiquidSide(double T, double v) const;
};

}  // namespace quelvor
