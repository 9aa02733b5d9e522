/*
 * Checks the numeric helpers: which values count as not available, half-even rounding, exact
 * powers of ten, and the floating-point boundary that wraps a call. Each boundary test first puts
 * the host's floating-point state in place. It then runs a call through CallAtBoundary or a
 * FloatEnvGuard and reads the state back. This shows that a thrown exception becomes the fallback
 * value, that host traps are masked inside, and that flags, traps and the SSE control register
 * come back as they were.
 */
#include "core/vlkFloatBoundary.h"
#include "core/vlkNumeric.h"

#include <fenv.h>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace quelvor {
namespace {

TEST(Numeric, NotAvailableRules) {
  EXPECT_TRUE(IsNA(NAValue));
  // Values as far below zero as -1.1e38 already count as not available, while -1e29 is still an
  // ordinary number.
  EXPECT_TRUE(IsNA(-1.1e38));
  EXPECT_TRUE(IsNA(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(IsNA(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(IsNA(-1e29));
  EXPECT_FALSE(IsNA(0.0));
  EXPECT_EQ(NAIfNotFinite(-std::numeric_limits<double>::infinity()), NAValue);
  EXPECT_EQ(NAIfNotFinite(2.5), 2.5);
}

TEST(Numeric, RoundsHalvesToEven) {
  struct Case { double in, out; };
  for (const Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-2.5, -2}, Case{3.5000001, 4}, Case{-0.4, 0}})
    EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Numeric, PowersOfTenAreExact) {
  EXPECT_EQ(Pow10(0), 1.0);
  EXPECT_EQ(Pow10(3), 1000.0);
  EXPECT_EQ(Pow10(-3), 0.001);
  EXPECT_EQ(Pow10(22), 1e22);
}

TEST(Numeric, BoundaryCatchesAndRestoresFloatEnvironment) {
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile double three = 3.0;
  // This division raises the inexact flag before the call; the callee clears every flag and
  // throws, so the check below sees the flag only if the boundary puts the host's flags back.
  volatile double third = 1.0 / three;  // the host's own inexact result
  (void)third;
  const double result = CallAtBoundary(NAValue, []() -> double {
    std::feclearexcept(FE_ALL_EXCEPT);
    throw std::runtime_error("boom");
  });
  EXPECT_EQ(result, NAValue);
  EXPECT_TRUE(std::fetestexcept(FE_INEXACT)) << "the host's flags must survive the call";
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Numeric, BoundaryMasksTheHostsTrapsAndRestoresThem) {
  std::feclearexcept(FE_ALL_EXCEPT);
  // With these traps unmasked, 1/0 outside a boundary would raise a floating-point signal; the
  // call below can only return infinity if the boundary masks them while it runs.
  feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  volatile double zero = 0.0;
  const double result = CallAtBoundary(NAValue, [&] {
#if defined(__x86_64__)
    return 1.0 / zero;
#else
    volatile long double zeroLong = 0.0L;
    const long double viaX87 = 1.0L / zeroLong;  // every double passes the x87 unit here
    return 1.0 / zero + static_cast<double>(viaX87);
#endif
  });
  // The traps are read before they are disabled, so the check sees what the boundary restored;
  // disabling them afterwards keeps later tests from trapping.
  const int enabled = fegetexcept();
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_TRUE(std::isinf(result));
  EXPECT_EQ(enabled, FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));
}

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
unsigned ReadMxcsr() {
  unsigned value;
  __asm__ volatile("stmxcsr %0" : "=m"(value));
  return value;
}

void WriteMxcsr(unsigned value) { __asm__ volatile("ldmxcsr %0" : : "m"(value)); }

// Host registers: default, flags already raised, each rounding, flush to zero
// with denormals as zero, every trap unmasked.
constexpr unsigned kHostRegisters[] = {0x1F80, 0x1FBF, 0x7F80, 0x3F80, 0x5F80 | 0x21, 0x9FC0, 0x0000};

TEST(Numeric, EachBoundaryFormComputesUnderTheLibrarysControlAndGivesTheRegisterBack) {
  const unsigned before = ReadMxcsr();
  for (const TFloatBoundaryForm form : {TFloatBoundaryForm::Compare, TFloatBoundaryForm::Write})
    for (const unsigned host : kHostRegisters) {
      unsigned inside = 0;
      WriteMxcsr(host);
      {
        const FloatEnvGuard guard(form);
        inside = ReadMxcsr();
        volatile double huge = 1e308;
        volatile double overflow = huge * 10;  // raises overflow and inexact
        (void)overflow;
      }
      const unsigned after = ReadMxcsr();
      WriteMxcsr(before);
      // The six status flag bits, which the overflow inside raises, are left out of the
      // comparison; the rest must be the library's setting whatever the host had.
      EXPECT_EQ(inside & 0xFFC0, 0x1F80u) << "form " << static_cast<int>(form) << ", host " << std::hex << host;
      EXPECT_EQ(after, host) << "form " << static_cast<int>(form) << ", host " << std::hex << host;
    }
}

TEST(Numeric, ChoosingTheBoundaryFormLeavesTheRegisterAsItWas) {
  const unsigned before = ReadMxcsr();
  for (const unsigned host : kHostRegisters) {
    WriteMxcsr(host);
    CheaperFloatBoundaryForm();
    const unsigned after = ReadMxcsr();
    WriteMxcsr(before);
    EXPECT_EQ(after, host) << std::hex << host;
  }
}
#endif

}  // namespace
}  // namespace quelvor
