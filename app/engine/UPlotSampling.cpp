/*
 * Turns fluid-model getters into point lists for the plot page, with no plotting here. SampleSteps
 * produces every axis value; each sampler disables the fluid's range check through TRangeCheckOff
 * for its whole scope, so getters extrapolate, and restores it on return. AddSample evaluates a
 * getter and drops results that are non-finite, at or below -1e30, or thrown. SamplePropertyCurves
 * yields one curve for a pure fluid, otherwise one named curve per concentration step, plus the
 * freezing line for a solution.
 */
#include "app/engine/UPlotSampling.h"

#include <cmath>
#include <exception>

#include "controls/CvlkNumInpModel.h"
#include "core/CvlkQuelvor.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

// Cap on the number of steps; for example lo 0, hi 2e6, step 1 gives 2e6 steps and SampleSteps
// returns an empty list.
constexpr double kMostSteps = 1e6;

// NaN, infinities and values at or below -1e30 all count as no value.
bool Available(double value) { return std::isfinite(value) && value > -1e30; }

// The getter at (T, X); nothing for a value the fluid does not give.
void AddSample(TSampledCurve& curve, TvlkQuelvorFluid& fluid, TPropertyGetter getter, double x, double T, double X) {
  // A getter that throws leaves only that point out, so one bad temperature does not end the
  // curve.
  try {
    const double value = (fluid.*getter)(T, X);
    if (Available(value)) curve.Points.emplace_back(x, value);
  } catch (const std::exception&) {
    // A point the fluid cannot give is left out.
  }
}

std::string GeneralNumber(double value) { return FormatGeneral(value, 15, 0, DecimalSeparator()); }

}  // namespace

std::vector<double> SampleSteps(double lo, double hi, double step, double slack) {
  std::vector<double> steps;
  // The negated comparison also rejects a NaN step, and lo beyond hi + slack yields an empty list.
  if (!Available(lo) || !Available(hi) || !(step > 0) || lo > hi + slack) return steps;
  // A range no plot or table could show is no range.
  if ((hi - lo) / step > kMostSteps) return steps;
  for (long i = 0;; ++i) {
    // From lo by whole steps, so a long run collects no rounding.
    const double value = lo + static_cast<double>(i) * step;
    // With lo 0, hi 2.5, step 1 and slack 1 the values are 0, 1, 2 and then 3 clamped to 2.5; 4
    // fails 4 < 3.5 and ends the loop, while with hi 2 the loop stops at 3, so hi appears once.
    if (!(value < hi + slack)) break;
    steps.push_back(value > hi ? hi : value);
  }
  return steps;
}

std::vector<TSampledCurve> SamplePropertyCurves(TvlkQuelvor& fluids, TPropertyGetter getter) {
  std::vector<TSampledCurve> curves;
  TvlkQuelvorFluid* fluid = fluids.Fluid();
  if (fluid == nullptr) return curves;
  const TRangeCheckOff rangeCheckOff(*fluid);
  if (fluid->FluidKind == fkPure) {
    TSampledCurve curve;
    double tLo = 0, tHi = 0;
    fluid->TMinMax(tLo, tHi);
    for (const double T : SampleSteps(tLo, tHi, 1, 1)) AddSample(curve, *fluid, getter, T, T, 0);
    curves.push_back(std::move(curve));
    return curves;
  }
  double cLo = 0, cHi = 0, cStep = 0;
  // Concentration steps use slack cStep, so a last partial step is clamped onto cHi.
  fluids.GetConcAxisRange(cLo, cHi, cStep, -1);
  const std::string prefix = fluid->FluidKind == fkIceSlurry ? "X_ice = " : "X = ";
  for (const double c : SampleSteps(cLo, cHi, cStep, cStep)) {
    TSampledCurve curve;
    curve.Name = prefix + GeneralNumber(c);
    double tLo = 0, tHi = 0;
    fluid->TMinMaxX(c, tLo, tHi);
    for (const double T : SampleSteps(tLo, tHi, 1, 1)) AddSample(curve, *fluid, getter, T, T, c);
    curves.push_back(std::move(curve));
  }
  if (fluid->FluidKind == fkSolution) {
    TSampledCurve line;
    line.FreezingLine = true;
    // The freezing line steps the concentration by 1 and plots each point at its own freezing
    // temperature, so its x axis is temperature like the other curves.
    for (const double c : SampleSteps(cLo, cHi, 1, 1)) {
      const double T = fluid->TFreezeX(c);
      if (Available(T)) AddSample(line, *fluid, getter, T, T, c);
    }
    curves.push_back(std::move(line));
  }
  return curves;
}

TSampledCurve SampleFreezingCurve(TvlkQuelvorFluid& fluid) {
  const TRangeCheckOff rangeCheckOff(fluid);
  TSampledCurve curve;
  double cLo = 0, cHi = 0;
  fluid.XMinMax(cLo, cHi);
  for (const double c : SampleSteps(cLo, cHi, 1, 0.999)) {
    try {
      const double T = fluid.TFreezeX(c);
      if (Available(T)) curve.Points.emplace_back(c, T);
    } catch (const std::exception&) {
    }
  }
  return curve;
}

TSampledCurve SampleLatentHeatCurve(TvlkQuelvorFluid& fluid) {
  const TRangeCheckOff rangeCheckOff(fluid);
  TSampledCurve curve;
  double tLo = 0, tHi = 0;
  // Concentration 0 fixes the temperature range and every sample point.
  fluid.TMinMaxX(0, tLo, tHi);
  for (const double T : SampleSteps(tLo, tHi, 1, 1)) {
    AddSample(curve, fluid, &TvlkQuelvorFluid::HEvapTX, T, T, 0);
  }
  return curve;
}

std::string CompareCurveName(const std::string& tradeName, TFluidKind kind, TConcBase base,
                             const std::string& compositionText) {
  std::string name = tradeName;
  if (kind == fkPure) return name;
  name += ", " + compositionText;
  // Only solutions and ice slurries get the mass or volume suffix; other non-pure kinds end at the
  // composition text.
  if (kind == fkSolution || kind == fkIceSlurry) {
    name += base == cbMass ? TranslateText("% mass") : TranslateText("% vol");
  }
  return name;
}

TSampledCurve SampleCompareCurve(TvlkQuelvorFluid& fluid, TPropertyGetter getter, double conc, double tFrom,
                                 double tTo) {
  const TRangeCheckOff rangeCheckOff(fluid);
  TSampledCurve curve;
  for (const double T : SampleSteps(tFrom, tTo, 1, 1)) AddSample(curve, fluid, getter, T, T, conc);
  return curve;
}

TPlotUnits PlotUnitsOf(const TUnitSelection& units) {
  // Aggregate initialisation, so this order must match the order of TPlotUnits' fields.
  return {units.TemperatureUnit,      units.DensityUnit,           units.SpecificHeatUnit, units.ConductivityUnit,
          units.DynamicViscosityUnit, units.KinematicViscosityUnit, units.EnthalpyUnit};
}

}  // namespace quelvor
