#pragma once
// Built-in solutions with explicit correlations in concentration and
// temperature: the potassium formate brine Freezium.

#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"

namespace quelvor {

// Potassium formate brine, 19 to 50 mass %, -40 to 40 °C.
class TFreezium final : public TvlkQuelvorFluid {
 public:
  TFreezium();

  // The damped Newton search, with bisection on the monotonic freezing curve
  // where Newton stalls on the curve's flat floor at TempMin.
  double ConcFromFreezingPoint(double T) override;
  // Never below TempMin, where the correlation ends.
  double FreezingPointEq(double X) override;
  // A value FreezingPointEq never exceeds for X in [lo, hi], its rounding
  // included; infinite when there is none to give.
  double FreezingPointCeiling(double lo, double hi) const;
  double DensityEq(double T, double X) override;
  double SpecificHeatEq(double T, double X) override;
  double ConductivityEq(double T, double X) override;
  double ViscosityEq(double T, double X) override;

 private:
  double BisectFreezingCurve(double T);
};

// Registers Freezium.
void RegisterSolutionFluids(TFluidsList& registry = FluidsList());

}  // namespace quelvor
