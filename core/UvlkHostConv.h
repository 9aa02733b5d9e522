#pragma once
// A unit conversion as a host's property call does it: one multiply and one
// add, with the factor and offset worked out when the unit is set.

#include "core/UvlkConvUtils.h"

namespace quelvor {

// From one unit to another of its family, resolved from the units' rules:
// (x + Offset) * Scale. The registry's shifts come first and its products
// and quotients become one factor, so a value lands within 2 ulp of
// ConvertValue's; a shift the registry adds after scaling would cancel near
// a zero result, so such a conversion (and one of a unit without rules)
// keeps the registry's arithmetic: IsAffine() is false.
class THostConversion {
 public:
  static THostConversion Between(ConvTypeNumber from, ConvTypeNumber to);

  bool IsAffine() const { return affine_; }
  double Offset() const { return offset_; }
  double Scale() const { return scale_; }
  // The divisor where the registry's whole arithmetic is one division (its
  // bits kept where a host's answers must not move); 0 otherwise.
  double Divisor() const { return divisor_; }

  // The value in `to`; only for an affine conversion.
  double operator()(double x) const { return (x + offset_) * scale_; }

 private:
  bool affine_ = true;
  double offset_ = -0.0;
  double scale_ = 1.0;
  double divisor_ = 0.0;
};

}  // namespace quelvor
