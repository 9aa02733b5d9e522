#include "core/vlkFloatBoundary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quelvor {

namespace detail {
bool floatBoundaryWrites = false;
}  // namespace detail

TFloatBoundaryForm FloatBoundaryForm() noexcept {
  return detail::floatBoundaryWrites ? TFloatBoundaryForm::Write : TFloatBoundaryForm::Compare;
}

void SetFloatBoundaryForm(TFloatBoundaryForm form) noexcept {
  detail::floatBoundaryWrites = form == TFloatBoundaryForm::Write;
}

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
namespace {

// What a property call computes between entry and exit: a polynomial and an
// exponential, one dependent chain, so the arithmetic is in flight when the
// register is read or written on exit.
[[gnu::noinline]] double CallArithmetic(double t) {
  const double p = ((((((1.3e-9 * t + 2.1e-7) * t - 1.7e-5) * t + 4.4e-4) * t - 2.9e-2) * t + 0.31) * t) - 1.2;
  return std::exp(p) * 0.97;
}

// Time stamp counter ticks of `calls` boundaries of one form, each around
// the arithmetic, one after another as a host's loop makes them.
template <TFloatBoundaryForm form>
[[gnu::noinline]] std::uint64_t TicksOf(const std::array<double, 64>& arguments) {
  double sink = 0;
  const std::uint64_t start = __builtin_ia32_rdtsc();
  for (double t : arguments) {
    double value;
    {
      FloatEnvGuard guard(form);
      FloatEnvGuard::Enter(t);
      value = CallArithmetic(t);
      FloatEnvGuard::Settle(value);
    }
    sink += value;
  }
  const std::uint64_t end = __builtin_ia32_rdtsc();
  FloatEnvGuard::Settle(sink);
  return end - start;
}

}  // namespace

TFloatBoundaryForm CheaperFloatBoundaryForm() noexcept {
  // The timing's own arithmetic runs under the library's control too: the
  // host may trap on an inexact result.
  const FloatEnvGuard outer(TFloatBoundaryForm::Compare);
  std::array<double, 64> arguments{};
  for (std::size_t i = 0; i < arguments.size(); ++i) arguments[i] = -30.0 + 0.9 * static_cast<double>(i);
  // The fastest of a few interleaved rounds: an interruption only adds time.
  std::uint64_t compare = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t write = compare;
  for (int round = 0; round < 5; ++round) {
    compare = std::min(compare, TicksOf<TFloatBoundaryForm::Compare>(arguments));
    write = std::min(write, TicksOf<TFloatBoundaryForm::Write>(arguments));
  }
  return write < compare ? TFloatBoundaryForm::Write : TFloatBoundaryForm::Compare;
}
#else
TFloatBoundaryForm CheaperFloatBoundaryForm() noexcept { return TFloatBoundaryForm::Compare; }
#endif

}  // namespace quelvor
