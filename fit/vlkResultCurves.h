#pragma once
// The curves of the results plot without a window: a fit's measured data
// against the fitted model, for a solution one pair of curves per measured
// concentration, a fit midway between neighbouring concentrations and the
// property along the freezing curve; for one independent a data and a fit
// curve. The results dialog turns them into plot curves.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fit/CvlkStatistics.h"

namespace quelvor {

// Range ends not above this are taken from the data.
inline constexpr double ResultRangeFromData = -300;
// Colour table of the results plot, entries 1 to 15 (see ResultColorIndex).
inline constexpr int NumResultColors = 15;
inline constexpr int ResultRedIndex = 3;
// Points of a fit curve: T0, then steps of (T1 - T0) / ResultCurveSteps to T1.
inline constexpr int ResultCurveSteps = 1000;

// Curve names are in the current language; the kind tells the curves apart.
struct TResultCurve {
  enum class TKind { Data, Fit, Freeze };
  TKind Kind = TKind::Data;
  std::string Name;
  std::string Label;   // the fit label's text; empty for data curves
  int ColorIndex = 1;  // 1..15 into the colour table; 0 for the freezing curve (blue)
  std::vector<std::pair<double, double>> Points;
};

struct TResultPlotData {
  const TvlkFit* Fit = nullptr;
  // Freezing temperature over the concentration, solutions only.
  const TvlkFit* FreezeFit = nullptr;
  double XFrom = ResultRangeFromData - 100;
  double XTo = ResultRangeFromData - 100;
};

// The curves in the order they are added to the plot.
std::vector<TResultCurve> BuildResultCurves(const TResultPlotData& data);

// Which of the listed curves the three buttons show, by the curves' kinds (none
// for a curve the user loaded): "Data" the data curves, "Fit at data" the 1st,
// 3rd, ... fit curve, "Other" the 2nd, 4th, ... (the midway fits); the last
// curve always.
using TListedCurveKinds = std::vector<std::optional<TResultCurve::TKind>>;
std::vector<bool> ResultCurvesShown(const TListedCurveKinds& kinds, bool data, bool fitAtData, bool other);

}  // namespace quelvor
