/*
 * Declares R407B as a Peng-Robinson blend that supplies its own vapour and saturated-liquid
 * viscosity and conductivity.
 */
#pragma once

#include "refrigerant/CPengRobinson.h"

namespace quelvor {

class TRefrigR407B : public TPengRobinson {
 public:
  TRefrigR407B();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
