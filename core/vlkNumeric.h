#pragma once
// Numeric rules shared by every subsystem: the fluid model's not-available
// value, half-to-even rounding, exact powers of ten, and the guard that keeps
// exceptions and floating-point state from crossing a C boundary.

#include <cfenv>
#include <cmath>
#include <exception>

namespace quelvor {

// Not-available value of the fluid model.
inline constexpr double NAValue = -1.7e308;
// Any value below this is not available (fluid model and refrigerant library alike).
inline constexpr double NALimit = -1e30;

inline bool IsNA(double value) { return !(value >= NALimit) || !std::isfinite(value); }

// NaN and infinities never become numbers: they map to the not-available value.
inline double NAIfNotFinite(double value) { return std::isfinite(value) ? value : NAValue; }

// Rounds halves to even, as the original's Round did (default rounding mode).
double RoundHalfEven(double value);

// Exact power of ten for an integer exponent.
double Pow10(int exponent);

// Saves the floating-point environment, masks exceptions and restores the
// environment on exit, so a host's state is left as it was.
class FloatEnvGuard {
 public:
  FloatEnvGuard() { std::feholdexcept(&saved_); }
  ~FloatEnvGuard() { std::fesetenv(&saved_); }
  FloatEnvGuard(const FloatEnvGuard&) = delete;
  FloatEnvGuard& operator=(const FloatEnvGuard&) = delete;

 private:
  std::fenv_t saved_{};
};

// Runs body at a C boundary: any exception becomes fallback, nothing escapes.
template <typename Result, typename Body>
Result CallAtBoundary(Result fallback, Body&& body) noexcept {
  FloatEnvGuard guard;
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

}  // namespace quelvor
