/*
 * Declares R408A as a Redlich-Kwong-Soave blend with its own dew and bubble pressures and liquid
 * volume.
 */
#pragma once

#include "refrigerant/CRedlichKwongSoave.h"

namespace quelvor {

class TRefrigR408A : public TRedlichKwongSoave {
 public:
  TRefrigR408A();

  double DewPressure(double T) override;
  double BubblePressure(double T) override;
  double SatLiquidVolume(double T) override;
};

}  // namespace quelvor
