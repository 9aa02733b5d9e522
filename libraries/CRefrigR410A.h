#pragma once
// R410A of the two property-function libraries: a Patel-Teja blend of R32
// and R125 with bubble and dew lines. The main program's R410A (same factory
// number and class name, a pseudo-pure fluid) lives in refrigerant/data; this
// one is in namespace quelvor::library so both can be linked together.

#include "libraries/CPatelTejas.h"

namespace quelvor::library {

class TRefrigR410A : public TPatelTejas {
 public:
  TRefrigR410A();
};

}  // namespace quelvor::library
