/*
 * Declares R409A as a Redlich-Kwong-Soave blend that overrides only the saturated-liquid volume.
 */
#pragma once

#include "refrigerant/CRedlichKwongSoave.h"

namespace quelvor {

class TRefrigR409A : public TRedlichKwongSoave {
 public:
  TRefrigR409A();

  double SatLiquidVolume(double T) override;
};

}  // namespace quelvor
