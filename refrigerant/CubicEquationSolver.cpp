#include "refrigerant/CubicEquationSolver.h"

#include <array>
#include <cmath>
#include <numbers>

#include "refrigerant/CommonTypes.h"

namespace quelvor {

namespace {

double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// |x|^(1/3) as exp(ln|x| / 3); a zero argument has the cube root 0.
double CubeRootOfMagnitude(double x) { return x == 0 ? std::cbrt(0.0) : std::exp(std::log(std::fabs(x)) / 3); }

double SignedCubeRoot(double x) { return Sign(x) * CubeRootOfMagnitude(x); }

// Orders the roots by a scan from root 1 to 3 that starts with root 1 as the
// minimum and root 3 as the maximum; the middle is the remaining root.
TCubicRoots Sorted(const std::array<double, 3>& root) {
  int minIndex = 0;
  int maxIndex = 2;
  for (int i = 0; i < 3; ++i) {
    if (root[i] < root[minIndex])
      minIndex = i;
    else if (root[i] > root[maxIndex])
      maxIndex = i;
  }
  const int middleIndex = 3 - minIndex - maxIndex;
  return {root[minIndex], root[middleIndex], root[maxIndex]};
}

}  // namespace

TCubicRoots CubicRoots(double A3, double A2, double A1, double A0) {
  const TCubicRoots notAvailable{RefrigNA, RefrigNA, RefrigNA};
  if (A3 == 0) return notAvailable;
  const double a2 = A2 / A3;
  const double a1 = A1 / A3;
  const double a0 = A0 / A3;

  const double h = (a1 - a2 * a2 / 3) / 3;
  const double r = (2 * a2 * a2 * a2 / 27 - a1 * a2 / 3 + a0) / 2;
  const double D = r * r + h * h * h;
  const double shift = a2 / 3;

  std::array<double, 3> root{};
  if (D >= 0 && std::fabs(D) < 1e-10) {
    // Double root.
    const double u = std::fabs(r) <= 1e-6 ? 0.0 : -Sign(r) * CubeRootOfMagnitude(r);
    root = {2 * u - shift, -u - shift, -u - shift};
  } else if (D >= 1e-10) {
    // One real root.
    const double sqrtD = std::sqrt(D);
    const double x = SignedCubeRoot(sqrtD - r) + SignedCubeRoot(-sqrtD - r) - shift;
    root = {x, x, x};
  } else if (D < 0) {
    // Three real roots.
    const double pi = 4 * std::atan(1.0);
    const double theta = std::fabs(r) <= 1e-6 ? pi / 2 : std::acos(-r / std::sqrt(-h * h * h));
    const double m = 2 * std::sqrt(-h);
    root = {m * std::cos(theta / 3) - shift, -m * std::cos(theta / 3 + pi / 3) - shift,
            -m * std::cos(theta / 3 - pi / 3) - shift};
  } else {
    return notAvailable;  // NaN coefficients
  }
  for (double x : root)
    if (!std::isfinite(x)) return notAvailable;
  return Sorted(root);
}

}  // namespace quelvor
