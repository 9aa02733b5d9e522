/*
 * Declares R401B as a Peng-Robinson blend that overrides only its constructor.
 */
#pragma once

#include "refrigerant/CPengRobinson.h"

namespace quelvor {

class TRefrigR401B : public TPengRobinson {
 public:
  TRefrigR401B();
};

}  // namespace quelvor
