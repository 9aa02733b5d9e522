#pragma once
// Numeric rules shared by every subsystem: the fluid model's not-available
// value, half-to-even rounding, exact powers of ten, and the guard that keeps
// exceptions and floating-point state from crossing a C boundary.

#include <cfenv>
#include <cmath>
#include <exception>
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

// Saves the floating-point environment, masks exceptions and restores the
// environment on exit, so a host's state is left as it was. On x86 the SSE
// control/status register (and on 32-bit x86 the x87 control word) are
// handled directly: the full environment save and load of <cfenv> costs more
// than a property call. The register is read once, on entry, and written
// back on exit whatever it holds then: a read waits for every floating-point
// operation before it (it reports their flags), where a write that keeps the
// masks does not, so a read and a write cost less than two reads and a
// compare. Only a host with unmasked traps pays for changing the masks.
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
class FloatEnvGuard {
 public:
  FloatEnvGuard() noexcept {
    ReadSse(sse_);
    if ((sse_ & kSseMasks) != kSseMasks) WriteSse(sse_ | kSseMasks);
    if constexpr (kGuardX87) {
      x87Control_ = ReadX87Control();
      x87Status_ = ReadX87Status();
      if ((x87Control_ & kX87Masks) != kX87Masks) WriteX87Control(x87Control_ | kX87Masks);
    }
  }
  ~FloatEnvGuard() {
    if constexpr (kGuardX87) {
      if (((ReadX87Status() ^ x87Status_) & kX87Flags) != 0) {
        RestoreX87();
      } else if ((x87Control_ & kX87Masks) != kX87Masks) {
        WriteX87Control(x87Control_);
      }
    }
    WriteSse(sse_);
  }
  FloatEnvGuard(const FloatEnvGuard&) = delete;
  FloatEnvGuard& operator=(const FloatEnvGuard&) = delete;

 private:
  // On x86-64 doubles are computed and returned in SSE registers and this
  // code has no long double, so the x87 unit never runs between the host's
  // instructions; its state reads cost a third of a property call. 32-bit x86
  // returns every double through the x87 stack.
#if defined(__x86_64__)
  static constexpr bool kGuardX87 = false;
#else
  static constexpr bool kGuardX87 = true;
#endif
  static constexpr unsigned kSseMasks = 0x1F80;
  static constexpr unsigned short kX87Masks = 0x003F;
  static constexpr unsigned short kX87Flags = 0x00FF;  // exception flags, stack fault, summary

  // By reference: the register is stored into and loaded from the member
  // itself, with no copy kept in a register across the call.
  static void ReadSse(unsigned& value) { __asm__ volatile("stmxcsr %0" : "=m"(value)); }
  static void WriteSse(const unsigned& value) { __asm__ volatile("ldmxcsr %0" : : "m"(value)); }
  static unsigned short ReadX87Control() {
    unsigned short value;
    __asm__ volatile("fnstcw %0" : "=m"(value));
    return value;
  }
  static void WriteX87Control(unsigned short value) { __asm__ volatile("fldcw %0" : : "m"(value)); }
  static unsigned short ReadX87Status() {
    unsigned short value;
    __asm__ volatile("fnstsw %0" : "=am"(value));
    return value;
  }
  // Rare: x87 code raised flags. Put back the host's control word and flags.
  void RestoreX87() const {
    struct {
      unsigned short control, pad0, status, pad1, rest[10];
    } env;
    __asm__ volatile("fnstenv %0" : "=m"(env));
    env.control = x87Control_;
    env.status = static_cast<unsigned short>((env.status & ~kX87Flags) | (x87Status_ & kX87Flags));
    __asm__ volatile("fldenv %0" : : "m"(env));
  }

  unsigned sse_;
  // Set only where the x87 unit is guarded.
  unsigned short x87Control_;
  unsigned short x87Status_;
};
#else
class FloatEnvGuard {
 public:
  FloatEnvGuard() { std::feholdexcept(&saved_); }
  ~FloatEnvGuard() { std::fesetenv(&saved_); }
  FloatEnvGuard(const FloatEnvGuard&) = delete;
  FloatEnvGuard& operator=(const FloatEnvGuard&) = delete;

 private:
  std::fenv_t saved_{};
};
#endif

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
