/*
 * Declares R402B as a Peng-Robinson blend that overrides only its constructor.
 */
#pragma once

#include "refrigerant/CPengRobinson.h"

namespace quelvor {

class TRefrigR402B : public TPengRobinson {
 public:
  TRefrigR402B();
};

}  // namespace quelvor
