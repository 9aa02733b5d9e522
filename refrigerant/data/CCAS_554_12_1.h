/*
 * Declares methyl propanoate on the Redlich-Kwong-Soave base; only the dew pressure is overridden.
 */
#pragma once

#include "refrigerant/CRedlichKwongSoave.h"

namespace quelvor {

class TCAS_554_12_1 : public TRedlichKwongSoave {
 public:
  TCAS_554_12_1();

  double DewPressure(double T) override;
};

}  // namespace quelvor
