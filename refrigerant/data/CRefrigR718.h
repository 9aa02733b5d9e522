#pragma once
// Water: Helmholtz-type equation of state with a residual function Q of
// density and inverse temperature, a vapour-pressure equation with a branch
// over ice, and piecewise transport correlations. SI throughout.

#include "refrigerant/CRefrigerant.h"

namespace quelvor {

class TRefrigR718 : public TRefrigerant {
 public:
  TRefrigR718();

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

  // rho in kg/m3, T in K.
  double QFunction(double T, double rho) const;
  double QDRho(double T, double rho) const;
  double QDT(double T, double rho) const;
  // Integrals of cv0 dT and cv0/T dT from T0 to T.
  double IdealGasEnergyIntegral(double T) const;
  double IdealGasEntropyIntegral(double T) const;
};

// Transport of steam as functions of temperature alone.
double SteamViscosityLowPressure(double T);
double SteamViscositySaturated(double T);
double SteamConductivityLowPressure(double T);
double SteamConductivitySaturated(double T);

}  // namespace quelvor
