#pragma once
// Literature source and a small helper shared by the Reynolds refrigerant classes.

namespace quelvor {

inline constexpr const char* ReynoldsEquations =
    "W. C. Reynolds, Thermodynamic Properties in SI, Stanford University (1979)";

// A correlation continued past its last fitted point x0 (value y0, slope
// slope0) along the parabola that reaches y1 at x1.
inline double ContinuedParabola(double x, double x0, double y0, double slope0, double x1, double y1) {
  const double d1 = x1 - x0;
  const double curvature = (y1 - y0 - slope0 * d1) / (d1 * d1);
  const double d = x - x0;
  return y0 + d * (slope0 + d * curvature);
}

}  // namespace quelvor
