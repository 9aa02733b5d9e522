#pragma once
// The floating-point boundary of a library call: the call computes under the
// library's own control (every exception masked, rounding to nearest, no
// flush to zero, denormals taken as they are), whatever the host set, so a
// host that rounds otherwise, flushes or traps gets the answers of one that
// does not; and the host gets its register back exactly, flags included. No
// exception leaves the boundary either.
//
// On x86 the SSE control and status register (and on 32-bit x86 the x87
// control word) are handled directly: the full environment save and load of
// <cfenv> costs more than a property call. Reading or writing the register
// waits for the floating-point operations before it, and which of the two
// waits depends on the processor, so a boundary takes one of two forms that
// leave the same state, chosen once when a library loads.

#include <cfenv>
#include <cstdint>
#include <type_traits>

namespace quelvor {

enum class TFloatBoundaryForm : std::uint8_t {
  // Reads the register on entry and sets the library's control only when the
  // host's differs; reads it again on exit and writes the host's back only
  // when the call changed it (a flag the host had not raised). For a
  // processor whose write waits for the call's arithmetic.
  Compare,
  // Reads the register on entry and sets the library's control without
  // looking at what was read; writes the host's back on exit without reading
  // again. Nothing waits for the one read until the exit: for a processor
  // whose read waits for the arithmetic before it.
  Write,
};

// The form this module's boundaries take (Compare until one is set). A
// library sets it while it loads, before a host can call it.
TFloatBoundaryForm FloatBoundaryForm() noexcept;
void SetFloatBoundaryForm(TFloatBoundaryForm form) noexcept;

// The cheaper form on the processor at hand: both timed around the same
// arithmetic for a few microseconds. The host's register is left as it was.
TFloatBoundaryForm CheaperFloatBoundaryForm() noexcept;

namespace detail {
// Read on every call: one predictable branch.
extern bool floatBoundaryWrites;
}  // namespace detail

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
class FloatEnvGuard {
 public:
  FloatEnvGuard() noexcept : FloatEnvGuard(detail::floatBoundaryWrites) {}
  explicit FloatEnvGuard(TFloatBoundaryForm form) noexcept : FloatEnvGuard(form == TFloatBoundaryForm::Write) {}
  ~FloatEnvGuard() {
    if constexpr (kGuardX87) {
      if (((ReadX87Status() ^ x87Status_) & kX87Flags) != 0) {
        RestoreX87();
      } else if (x87Control_ != kLibraryX87) {
        WriteX87Control(x87Control_);
      }
    }
    if (writes_) {
      WriteSse(sse_);
      return;
    }
    unsigned now;
    ReadSse(now);
    if (now != sse_) WriteSse(sse_);
  }
  FloatEnvGuard(const FloatEnvGuard&) = delete;
  FloatEnvGuard& operator=(const FloatEnvGuard&) = delete;

  // Whatever computes value is done before the host's register comes back:
  // the compiler may otherwise move a last comparison or multiply past it.
  template <typename T>
  static void Settle(T& value) noexcept {
    if constexpr (std::is_floating_point_v<T>)
      __asm__ volatile("" : "+x"(value));
    else
      __asm__ volatile("" : "+r"(value));
  }
  // The same for arguments: nothing computed from them before the library's
  // control is in place.
  template <typename... T>
  static void Enter(T&... values) noexcept {
    (Settle(values), ...);
  }

 private:
  explicit FloatEnvGuard(bool writes) noexcept : writes_(writes) {
    ReadSse(sse_);
    if (writes_ || (sse_ & kSseControl) != kLibrarySse) WriteSse(kLibrarySse);
    if constexpr (kGuardX87) {
      x87Control_ = ReadX87Control();
      x87Status_ = ReadX87Status();
      if (x87Control_ != kLibraryX87) WriteX87Control(kLibraryX87);
    }
  }

  // On x86-64 doubles are computed and returned in SSE registers and this
  // code has no long double, so the x87 unit never runs between the host's
  // instructions; its state reads cost a third of a property call. 32-bit x86
  // returns every double through the x87 stack, and the C library's
  // exponentials and logarithms compute on it there.
#if defined(__x86_64__)
  static constexpr bool kGuardX87 = false;
#else
  static constexpr bool kGuardX87 = true;
#endif
  // Every exception masked, rounding to nearest, neither flush to zero nor
  // denormals as zero; the six flags below the control.
  static constexpr unsigned kLibrarySse = 0x1F80;
  static constexpr unsigned kSseControl = 0xFFC0;
  // Every exception masked, 64-bit precision, rounding to nearest.
  static constexpr unsigned short kLibraryX87 = 0x037F;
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
  static void WriteX87Control(const unsigned short& value) { __asm__ volatile("fldcw %0" : : "m"(value)); }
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
  bool writes_;
  // Set only where the x87 unit is guarded.
  unsigned short x87Control_;
  unsigned short x87Status_;
};
#else
// Elsewhere the C library's default environment is the library's control.
class FloatEnvGuard {
 public:
  FloatEnvGuard() noexcept {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
  }
  explicit FloatEnvGuard(TFloatBoundaryForm) noexcept : FloatEnvGuard() {}
  ~FloatEnvGuard() { std::fesetenv(&saved_); }
  FloatEnvGuard(const FloatEnvGuard&) = delete;
  FloatEnvGuard& operator=(const FloatEnvGuard&) = delete;

  template <typename T>
  static void Settle(T& value) noexcept {
    __asm__ volatile("" : "+m"(value));
  }
  template <typename... T>
  static void Enter(T&... values) noexcept {
    (Settle(values), ...);
  }

 private:
  std::fenv_t saved_{};
};
#endif

// Runs body at a C boundary: any exception becomes fallback, nothing escapes.
template <typename Result, typename Body>
Result CallAtBoundary(Result fallback, Body&& body) noexcept {
  FloatEnvGuard guard;
  Result result = fallback;
  try {
    result = body();
  } catch (...) {
    result = fallback;
  }
  FloatEnvGuard::Settle(result);
  return result;
}

}  // namespace quelvor
