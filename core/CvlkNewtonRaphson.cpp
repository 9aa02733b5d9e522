/*
 * Finds a root of F by Newton iteration with a forward-difference slope, stopping once |F(x)|
 * falls below Tol or after MaxIter + 1 steps. One search routine serves both variants, with
 * damping chosen at compile time. SolveNewtonRaphson writes X and MaxIter only on success, so on
 * failure the damped search starts from the caller's unchanged start value and limit.
 */
#include "core/CvlkNewtonRaphson.h"

#include <climits>
#include <cmath>

namespace quelvor {
namespace {

struct TNewtonStep {
  double x;      // new value, the old one when no step could be computed
  double slope;  // forward-difference slope at the old value
};

TNewtonStep NewtonStep(double xold, double h, const TNewtonFunction& F) {
  const double f0 = F(xold);
  // The difference step comes from Search as 0.1 * Tol, so a tighter tolerance also narrows the
  // slope estimate.
  const double slope = (F(xold + h) - f0) / h;
  const double x = xold - f0 / slope;
  // A flat or non-finite slope gives no step: x stays at xold, and the slope is still returned so
  // the damped search can test it.
  if (slope == 0.0 || !std::isfinite(slope) || !std::isfinite(x)) return {xold, slope};
  return {x, slope};
}

// Damping weight of the fall-back by iteration number.
double DampingWeight(long long iteration) { return iteration <= 2 ? 0.4 : 0.5; }

struct TSearchResult {
  double x;
  long long iterations;
  bool converged;
};

template <bool Damped>
TSearchResult Search(double start, int maxIter, double tol, const TNewtonFunction& F) {
  const double h = 0.1 * tol;
  double x = start;
  // Kept as long long because up to maxIter + 1 iterations run, and with maxIter at INT_MAX that
  // count does not fit an int.
  long long i = 0;
  double r = 0.0;
  do {
    ++i;
    const double xold = x;
    const TNewtonStep step = NewtonStep(xold, h, F);
    x = step.x;
    if constexpr (Damped) {
      if (step.slope != 1.0 && std::isfinite(step.slope)) {
        // Example: slope 3 in iteration 1 gives d = -0.4 / 2 = -0.2, so x becomes -0.2 * x + 1.2 *
        // xold.
        const double d = -DampingWeight(i) / (step.slope - 1.0);
        const double blended = d * x + (1.0 - d) * xold;
        if (std::isfinite(blended)) x = blended;
      }
    }
    r = std::fabs(F(x));
  } while (!(r < tol) && i <= maxIter);
  return {x, i, r < tol};
}

int ClampIterations(long long i) { return i > INT_MAX ? INT_MAX : static_cast<int>(i); }

}  // namespace

bool SolveNewtonRaphson(double& X, int& MaxIter, double Tol, const TNewtonFunction& F) {
  if (!F) return false;
  const TSearchResult result = Search<false>(X, MaxIter, Tol, F);
  if (result.converged) {
    X = result.x;
    MaxIter = ClampIterations(result.iterations);
    return true;
  }
  return SolveDampedNewton(X, MaxIter, Tol, F);
}

bool SolveDampedNewton(double& X, int& MaxIter, double Tol, const TNewtonFunction& F) {
  if (!F) return false;
  const TSearchResult result = Search<true>(X, MaxIter, Tol, F);
  X = result.x;
  MaxIter = ClampIterations(result.iterations);
  return result.converged;
}

}  // namespace quelvor
