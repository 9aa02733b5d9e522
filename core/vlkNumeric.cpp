/*
 * Implements the rounding and power-of-ten helpers with the C math library.
 */
#include "core/vlkNumeric.h"

#include <cmath>

namespace quelvor {

// nearbyint follows the current rounding mode and never raises the inexact flag.
double RoundHalfEven(double value) { return std::nearbyint(value); }

double Pow10(int exponent) { return std::pow(10.0, exponent); }

}  // namespace quelvor
