#pragma once

#include "refrigerant/CReynoldsEquationPTV4.h"

namespace quelvor {

// Oxygen's ideal-gas cv0 in the PTV4 form (C1..C9); air mixes it in too.
inline constexpr OneBasedArray<double, 9> OxygenIdealGasCv0{
    {{-1294427.11174062, 59823.1747005341, -897.850772730944, 655.2361769004, -0.011313125213157, 3.49810702442228e-06,
      4.21065222886885e-09, 267.997030050139, 2239.18105}}};

// Oxygen; no transport correlations.
class TRefrigR732 : public TReynoldsEquationPTV4 {
 public:
  TRefrigR732();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
