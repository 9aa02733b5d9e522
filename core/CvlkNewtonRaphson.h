#pragma once
// One-dimensional root finder: Newton with a forward-difference slope, and a
// damped variant it falls back on. Tol is both the limit on |F| and the
// scale of the difference step.

#include <functional>

namespace quelvor {

// Residual bound to the caller's object.
using TNewtonFunction = std::function<double(double)>;

// X: start value in, root out. MaxIter: iteration limit in, iterations used
// out (at most MaxIter + 1 are run). True when |F(X)| < Tol was reached; on
// failure the damped search runs from the start value and gives the answer.
bool SolveNewtonRaphson(double& X, int& MaxIter, double Tol, const TNewtonFunction& F);

// Damped search; always stores its last value in X.
bool SolveDampedNewton(double& X, int& MaxIter, double Tol, const TNewtonFunction& F);

}  // namespace quelvor
