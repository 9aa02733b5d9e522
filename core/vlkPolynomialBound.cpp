#include "core/vlkPolynomialBound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace quelvor {

namespace {

// In place: coefficients of p(m + u) in powers of u from those of p(d) in
// powers of d.
void TaylorShift(std::span<double> c, double m) {
  const std::size_t n = c.size();
  for (std::size_t i = 0; i + 1 < n; ++i)
    for (std::size_t k = n - 1; k-- > i;) c[k] += m * c[k + 1];
}

// Above p(d) for every d in [dlo, dhi]: p at the midpoint plus the largest
// rise its other terms may add within half the width. work holds as many
// values as c.
double PieceCeiling(std::span<const double> c, std::span<double> work, double dlo, double dhi) {
  const double mid = 0.5 * (dlo + dhi);
  const double half = std::max(dhi - mid, mid - dlo);
  std::copy(c.begin(), c.end(), work.begin());
  TaylorShift(work, mid);
  double rise = 0.0;
  for (std::size_t k = work.size(); k-- > 1;) rise = (rise + std::fabs(work[k])) * half;
  return work[0] + rise;
}

}  // namespace

// The polynomial re-centred on short pieces of the interval (tight where it
// bends), widened by far more than the rounding of the scheme and of this
// bound.
double PolynomialCeiling(std::span<const double> c, double shift, double lo, double hi, int pieces) {
  constexpr double none = std::numeric_limits<double>::infinity();
  if (c.empty() || !std::isfinite(lo) || !std::isfinite(hi) || lo > hi || pieces < 1) return none;
  // A short curve's working copy on the stack: a state's range test takes
  // hundreds of bounds when it is built.
  std::array<double, 16> shortWork;
  std::vector<double> longWork;
  if (c.size() > shortWork.size()) longWork.resize(c.size());
  const std::span<double> work =
      c.size() > shortWork.size() ? std::span<double>(longWork) : std::span<double>(shortWork).first(c.size());
  const double reach = std::max(std::fabs(lo - shift), std::fabs(hi - shift));
  double magnitude = 0.0;
  for (std::size_t k = c.size(); k-- > 0;) magnitude = magnitude * reach + std::fabs(c[k]);
  double ceiling = -none;
  for (int i = 0; i < pieces; ++i) {
    const double a = lo + (hi - lo) * i / pieces;
    const double b = i + 1 == pieces ? hi : lo + (hi - lo) * (i + 1) / pieces;
    ceiling = std::max(ceiling, PieceCeiling(c, work, a - shift, b - shift));
  }
  const auto n = static_cast<double>(c.size() + 2);
  const double slack = 16.0 * n * n * std::numeric_limits<double>::epsilon() * magnitude;
  const double bound = ceiling + slack + std::numeric_limits<double>::min();
  return std::isfinite(bound) ? bound : none;
}

}  // namespace quelvor
