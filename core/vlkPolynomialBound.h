#pragma once
// Bounds of a polynomial as Horner's scheme computes it over an interval:
// what a range test may compare with in place of evaluating the polynomial.

#include <span>

namespace quelvor {

// A value Horner's scheme over c (ascending powers of x - shift) never
// exceeds for x in [lo, hi], taken over that many pieces of the interval;
// infinite when there is none to give.
double PolynomialCeiling(std::span<const double> c, double shift, double lo, double hi, int pieces);

}  // namespace quelvor
