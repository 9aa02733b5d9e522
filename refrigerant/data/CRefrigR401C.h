/*
 * Declares R401C as a Peng-Robinson blend that overrides only its constructor.
 */
#pragma once

#include "refrigerant/CPengRobinson.h"

namespace quelvor {

class TRefrigR401C : public TPengRobinson {
 public:
  TRefrigR401C();
};

}  // namespace quelvor
