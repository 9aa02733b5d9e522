/*
 * Declares R407A as a Peng-Robinson blend that supplies its own vapour and saturated-liquid
 * viscosity and conductivity.
 */
#pragma once

#include "refrigerant/CPengRobinson.h"

namespace quelvor {

class TRefrigR407A : public TPengRobinson {
 public:
  TRefrigR407A();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
