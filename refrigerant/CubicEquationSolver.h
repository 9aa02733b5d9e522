#pragma once
// Real roots of a cubic in closed form (Cardano, trigonometric form for three
// real roots), as the cubic equations of state need them.

namespace quelvor {

struct TCubicRoots {
  double Smallest;
  double Middle;
  double Largest;
};

// Roots of A3 x^3 + A2 x^2 + A1 x + A0 = 0. With one real root all three
// outputs hold it. A zero A3 (no cubic) gives RefrigNA in all three.
TCubicRoots CubicRoots(double A3, double A2, double A1, double A0);

}  // namespace quelvor
