#pragma once
// The curves of the property plots as sampled from the fluid model, without a
// plot: the properties fluid every 1 K at each concentration step (and its
// freezing line), the freezing point and heat of evaporation curves, and the
// compare curves of one fluid after another. The plot page draws them.

#include <string>
#include <utility>
#include <vector>

#include "app/engine/UUnitSelection.h"
#include "core/CvlkQuelvorFluid.h"

namespace quelvor {

class TvlkQuelvor;

// A fluid getter of (temperature, concentration) in the catalogue's units.
using TPropertyGetter = double (TvlkQuelvorFluid::*)(double T, double X);

// lo, lo + step, ... while below hi + slack; a value past hi becomes hi.
std::vector<double> SampleSteps(double lo, double hi, double step, double slack);

// One curve as sampled: its name (empty: unnamed), its points, and blue
// rather than the next colour of the cycle (the freezing line).
struct TSampledCurve {
  std::string Name;
  std::vector<std::pair<double, double>> Points;
  bool FreezingLine = false;
};

// Switches the fluid's range check off for its lifetime, so the getters
// extrapolate outside the valid area.
class TRangeCheckOff {
 public:
  explicit TRangeCheckOff(TvlkQuelvorFluid& fluid) : fluid_(fluid), previous_(fluid.Validate) {
    fluid_.Validate = false;
  }
  ~TRangeCheckOff() { fluid_.Validate = previous_; }
  TRangeCheckOff(const TRangeCheckOff&) = delete;
  TRangeCheckOff& operator=(const TRangeCheckOff&) = delete;

 private:
  TvlkQuelvorFluid& fluid_;
  bool previous_;
};

// The curves of one property page of the catalogue's current fluid: one per
// concentration step (kinds 1 to 3), the freezing line (kind 1), or the one
// curve over the whole temperature range (kind 0).
std::vector<TSampledCurve> SamplePropertyCurves(TvlkQuelvor& fluids, TPropertyGetter getter);
// Freezing point over the whole concentration range, in steps of 1.
TSampledCurve SampleFreezingCurve(TvlkQuelvorFluid& fluid);
// Heat of evaporation over the temperature range at concentration 0.
TSampledCurve SampleLatentHeatCurve(TvlkQuelvorFluid& fluid);
// "Trade name, 30.125% mass": the curve name of a compare addition, with the
// composition (concentration, ice fraction or quality) as its field shows it.
std::string CompareCurveName(const std::string& tradeName, TFluidKind kind, TConcBase base,
                             const std::string& compositionText);
// One unnamed compare curve at conc over tFrom .. tTo in 1 K steps.
TSampledCurve SampleCompareCurve(TvlkQuelvorFluid& fluid, TPropertyGetter getter, double conc, double tFrom,
                                 double tTo);

// The units the page titles show.
struct TPlotUnits {
  ConvTypeNumber Temperature = 0, Density = 0, SpecificHeat = 0, Conductivity = 0, DynVisc = 0, KinVisc = 0,
                 Enthalpy = 0;
};
TPlotUnits PlotUnitsOf(const TUnitSelection& units);

}  // namespace quelvor
