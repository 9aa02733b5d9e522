#pragma once
// Numeric rules shared by every subsystem: the fluid model's not-available
// value, half-to-even rounding and exact powers of ten.

#include <cmath>
#include <initializer_list>
#include <limits>

namespace quelvor {

// Not-available value of the fluid model.
inline constexpr double NAValue = -1.7e308;
// Any value below this is not available (fluid model and refrigerant library alike).
inline constexpr double NALimit = -1e30;

// Two comparisons: NaN fails both, the infinities one each.
inline bool IsNA(double value) { return !(value >= NALimit && value <= std::numeric_limits<double>::max()); }

// True when any of the values is not available.
inline bool AnyNA(std::initializer_list<double> values) {
  for (const double value : values)
    if (IsNA(value)) return true;
  return false;
}

// NaN and infinities never become numbers: they map to the not-available value.
inline double NAIfNotFinite(double value) { return std::isfinite(value) ? value : NAValue; }

// Rounds halves to even (default rounding mode): 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
double RoundHalfEven(double value);

// Exact power of ten for an integer exponent.
double Pow10(int exponent);

}  // namespace quelvor
