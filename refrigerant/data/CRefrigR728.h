#pragma once

#include "refrigerant/CReynoldsEquationPTV4.h"

namespace quelvor {

// Nitrogen's ideal-gas cv0 in the PTV4 form (C1..C9); air mixes it in too.
inline constexpr OneBasedArray<double, 9> NitrogenIdealGasCv0{
    {{-218203.473713518, 10157.3580096247, -165.50472165724, 743.17599919043, -0.00514605623546025,
      5.18347156760489e-06, -1.05922170493616e-09, 298.389393363817, 3353.4061}}};

// Nitrogen; no transport correlations.
class TRefrigR728 : public TReynoldsEquationPTV4 {
 public:
  TRefrigR728();

  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
};

}  // namespace quelvor
