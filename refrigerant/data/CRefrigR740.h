#pragma once

#include "refrigerant/CReynoldsEquationPTV3.h"

namespace quelvor {

// Ideal-gas integral of argon's constant cv0 from T0 to T: energy (Kind 1,
// J/kg) or entropy (any other Kind, J/(kg K)).
inline constexpr double ArgonIdealGasCv = 312.192;
double ArgonIdealGasIntegral(std::uint8_t Kind, double T, double T0);

// Argon. No published coefficient set: the equation of state and the
// saturation forms answer RefrigNA; no transport correlations.
class TRefrigR740 : public TReynoldsEquationPTV3 {
 public:
  TRefrigR740();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
  // Constant cv0 of 312.192 J/(kg K).
  double IdealGasIntegral(std::uint8_t Kind, double T) override;
};

}  // namespace quelvor
