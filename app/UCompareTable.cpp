/*
 * Computes three quantities: the flow velocity a flow specification gives in a pipe, the pump
 * power for water at the reference state, and the diameter at which a fluid's pressure drop meets
 * a reference value. The diameter solver's residual calls VelocityFromFlowSpec for each trial
 * diameter. It tries Newton first and falls back to bracketing and bisection.
 */
#include "app/UCompareTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/CvlkColebrook.h"
#include "core/CvlkNewtonRaphson.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/vlkNumeric.h"

namespace quelvor {
namespace {

// Water at the table's reference state.
constexpr double WaterViscosity = 0.00130759374;  // Pa s
constexpr double WaterDensity = 999.79415;        // kg/m^3

constexpr double NewtonStart = 0.001;      // m
constexpr double NewtonRestart = 1e-6;     // m
constexpr int NewtonIterations = 100;
// Bounds and step count of the bracket search, used when Newton gives no positive diameter.
constexpr double SmallestDiameter = 1e-7;  // m
constexpr double LargestDiameter = 1e3;    // m
constexpr int BisectionSteps = 400;

// Rejects both the NA marker and infinite or NaN values.
bool Usable(double value) { return std::isfinite(value) && !IsNA(value); }

double Area(double D) { return D * D * std::numbers::pi / 4; }

}  // namespace

double VelocityFromFlowSpec(const TCompareFlow& flow, double D, double rho, double cp) {
  double u = NAValue;
  switch (flow.Spec) {
    case TCompareFlowSpec::Velocity: u = flow.Velocity; break;
    case TCompareFlowSpec::MassFlow: u = flow.MassFlow / rho / Area(D); break;
    case TCompareFlowSpec::VolumeFlow: u = flow.VolumeFlow / Area(D); break;
    case TCompareFlowSpec::CapacityFlow: u = flow.Capacity / (flow.DT * cp) / rho / Area(D); break;
  }
  const bool inputsUsable = Usable(D) && (flow.Spec == TCompareFlowSpec::Velocity || D > 0) &&
                            (flow.Spec != TCompareFlowSpec::MassFlow || Usable(rho)) &&
                            (flow.Spec != TCompareFlowSpec::CapacityFlow || (Usable(rho) && Usable(cp)));
  return inputsUsable && Usable(u) ? u : NAValue;
}

// Water's power is volume flow (area times u) times pressure gradient times length.
double WaterPumpPower(double D, double L, double u, double eps) {
  const double gradient = PressureGradient(WaterDensity, u, D, WaterViscosity, eps);
  if (!Usable(gradient) || !Usable(L)) return NAValue;
  return NAIfNotFinite(Area(D) * u * gradient * L);
}

TDiameterSolution SolveDiameterForPressureDrop(TvlkQuelvorFluid& fluid, const TCompareFlow& flow, double dpRef,
                                               double eps, double L, double mu, double cp, double rho) {
  TDiameterSolution solution;
  if (!Usable(dpRef) || dpRef <= 0) return solution;
  double lastVelocity = NAValue;
  // Each call also stores the velocity of its diameter in lastVelocity, so the returned velocity
  // comes from the last evaluated diameter.
  const auto residual = [&](double D) {
    lastVelocity = VelocityFromFlowSpec(flow, D, rho, cp);
    const double dp = fluid.PressureDrop(rho, mu, lastVelocity, L, D, eps);
    return Usable(dp) ? dp - dpRef : NAValue;
  };

  // Newton as the table always did it: from 1 mm, and once more from 1 µm
  // when it ran to a negative diameter.
  double D = NewtonStart;
  int iterations = NewtonIterations;
  bool solved = SolveNewtonRaphson(D, iterations, DiameterSolverTolerance, residual);
  if (solved && D < 0) {
    D = NewtonRestart;
    solved = SolveNewtonRaphson(D, iterations, DiameterSolverTolerance, residual);
  }
  if (solved && Usable(D) && D > 0) {
    // Re-evaluated so lastVelocity belongs to D and not to the last Newton trial.
    residual(D);
    return {true, D, lastVelocity};
  }

  // Bracket: a too small diameter gives too much pressure drop.
  double low = SmallestDiameter, high = NewtonStart;
  const auto above = [&](double d) {
    const double r = residual(d);
    return Usable(r) && r > 0;
  };
  if (!above(low)) return solution;
  // Doubles from 1 mm while the drop stays too high; after 20 doublings high is about 1049 m, past
  // the limit, and the search gives up.
  while (above(high)) {
    low = high;
    high *= 2;
    if (high > LargestDiameter) return solution;
  }
  for (int step = 0; step < BisectionSteps && high - low > 0; ++step) {
    const double middle = low + (high - low) / 2;
    if (middle <= low || middle >= high) break;
    (above(middle) ? low : high) = middle;
  }
  // The end whose pressure drop lies nearer the reference.
  const double rLow = residual(low), rHigh = residual(high);
  D = std::fabs(rLow) < std::fabs(rHigh) ? low : high;
  const double r = residual(D);
  // Accepts the larger of the solver tolerance and 1e-12 of dpRef, e.g. 1e-7 Pa for dpRef = 1e5
  // Pa.
  if (!Usable(r) || std::fabs(r) > std::max(DiameterSolverTolerance, 1e-12 * dpRef)) return solution;
  return {true, D, lastVelocity};
}

}  // namespace quelvor
