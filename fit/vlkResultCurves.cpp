/*
 * Turns a finished fit into the curves of its result plot: data points, fitted curves and,
 * optionally, a freezing curve. With two independents the points are walked in order and split
 * into groups wherever the second independent changes. Each group gives a data curve and a fit
 * curve at its concentration, and between two groups a fit is drawn at the midway concentration.
 * ResultCurvesShown then picks which curves to show from their kinds and their order.
 */
#include "fit/vlkResultCurves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "core/vlkTranslate.h"
#include "fit/vlkFitTexts.h"

namespace quelvor {
namespace {

// A concentration as a name shows it: up to 15 significant digits, '.'.
std::string GeneralNumber(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

// A fit counts as having a model only with at least one parameter.
bool HasModel(const TvlkFit* fit) { return fit != nullptr && fit->GetNumParams() >= 1; }

// The model's value, 0 when it fails or gives no number.
double ValueOr0(const TvlkFit& fit, const std::vector<double>& x) {
  try {
    // An exception or a non-finite value gives 0, so one bad point cannot stop the plot.
    const auto value = static_cast<double>(fit.ModelAt(x));
    return std::isfinite(value) ? value : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

class TResultCurveBuilder {
 public:
  explicit TResultCurveBuilder(const TResultPlotData& data)
      : data_(data), fit_(*data.Fit), twoIndependents_(fit_.GetNumIndep() >= 2) {}

  std::vector<TResultCurve> Build() {
    NewCurvePair();
    const int n = fit_.GetNumPoints();
    double c = 0;
    for (int i = 1; i <= n; ++i) {
      const double x = fit_.GetX(i, 1);
      if (twoIndependents_) {
        const double pointConc = fit_.GetX(i, 2);
        // A new group starts at each change of more than 1e-10 from the current concentration;
        // points of one concentration that are not consecutive therefore form several groups.
        if (i == 1) {
          c = pointConc;
          tMin_ = tMax_ = x;
        } else if (std::fabs(pointConc - c) > 1e-10) {
          CloseGroup(c);
          // The midway fit lies at the average of the two concentrations and spans the ended
          // group's temperatures, because tMin_ and tMax_ are reset only afterwards.
          AddMidwayFit((pointConc + c) / 2);
          NewCurvePair();
          c = pointConc;
          tMin_ = tMax_ = x;
        }
      }
      tMin_ = std::min(tMin_, x);
      tMax_ = std::max(tMax_, x);
      dataCurve_.Points.emplace_back(x, fit_.GetY(i));
    }
    if (twoIndependents_) {
      CloseGroup(c);
    } else {
      dataCurve_.Name = TranslateText("Data");
      fitCurve_.Name = TranslateInContext("curve", "Fit");
      // With one independent c stays 0; it matters only for the freezing temperature when a freeze
      // fit is given.
      FitCurveAt(0);
      curves_.push_back(dataCurve_);
      curves_.push_back(fitCurve_);
    }
    if (HasModel(data_.FreezeFit)) AddFreezeCurve();
    return std::move(curves_);
  }

 private:
  std::string ConcText(double c) const { return fit_.GetIndepName(2) + " = " + GeneralNumber(c); }

  void NewCurvePair() {
    // In a solution each group's data take the group's colour; a single data curve is red. The
    // index then cycles through 1..NumResultColors, and the midway fit keeps the ended group's
    // colour.
    dataCurve_ = TResultCurve{TResultCurve::TKind::Data, {}, {}, twoIndependents_ ? colorIndex_ : ResultRedIndex, {}};
    fitCurve_ = TResultCurve{TResultCurve::TKind::Fit, {}, {}, colorIndex_, {}};
    colorIndex_ = colorIndex_ % NumResultColors + 1;
  }

  void NameFitCurve(double c) {
    fitCurve_.Name = TranslateWith("Fit (%1)", {ConcText(c)});
    fitCurve_.Label = ConcText(c);
  }

  // The data and fit curves of the group measured at c.
  void CloseGroup(double c) {
    dataCurve_.Name = TranslateWith("Data (%1)", {ConcText(c)});
    NameFitCurve(c);
    FitCurveAt(c);
    curves_.push_back(dataCurve_);
    curves_.push_back(fitCurve_);
  }

  // The fit between the group just ended and the next, over the ended
  // group's temperatures.
  void AddMidwayFit(double c) {
    NameFitCurve(c);
    FitCurveAt(c);
    curves_.push_back(fitCurve_);
  }

  double FreezeTempAt(double c) const { return ValueOr0(*data_.FreezeFit, {c}); }

  double FitValueAt(double c, double t) const { return twoIndependents_ ? ValueOr0(fit_, {t, c}) : ValueOr0(fit_, {t}); }

  void FitCurveAt(double c) {
    fitCurve_.Points.clear();
    // The curve starts at the freezing temperature at c when a freeze fit exists, else at XFrom
    // when it is above ResultRangeFromData, else at the lowest data temperature.
    const double t0 = HasModel(data_.FreezeFit) ? FreezeTempAt(c)
                      : data_.XFrom > ResultRangeFromData ? data_.XFrom
                                                          : tMin_;
    const double t1 = data_.XTo > ResultRangeFromData ? data_.XTo : tMax_;
    // Recorded before the range check, so the freeze curve gets a point at c even when no fit
    // curve is drawn.
    if (twoIndependents_) plottedConcentrations_.push_back(c);
    if (!std::isfinite(t0) || !std::isfinite(t1) || t0 > t1) return;
    // T0 and the steps to T1, the last point on T1 itself; a range of one
    // point gives one point.
    const double step = (t1 - t0) / ResultCurveSteps;
    // When t0 equals t1 the step is 0 and one point at t1 results. Otherwise ResultCurveSteps + 1
    // points are made, the last set to t1 exactly rather than summed from steps.
    const int steps = step > 0 ? ResultCurveSteps : 0;
    for (int k = 0; k <= steps; ++k) {
      const double t = k == steps ? t1 : t0 + k * step;
      fitCurve_.Points.emplace_back(t, FitValueAt(c, t));
    }
  }

  void AddFreezeCurve() {
    const std::string name = TranslateText("TFreeze");
    TResultCurve freeze{TResultCurve::TKind::Freeze, name, name, 0, {}};
    // One point per plotted concentration, at its freezing temperature; with one independent no
    // concentrations were recorded, so this curve is empty.
    for (const double c : plottedConcentrations_) {
      const double t = FreezeTempAt(c);
      freeze.Points.emplace_back(t, FitValueAt(c, t));
    }
    curves_.push_back(std::move(freeze));
  }

  const TResultPlotData& data_;
  const TvlkFit& fit_;
  const bool twoIndependents_;
  int colorIndex_ = 1;
  double tMin_ = 0;
  double tMax_ = 0;
  TResultCurve dataCurve_;
  TResultCurve fitCurve_;
  std::vector<double> plottedConcentrations_;
  std::vector<TResultCurve> curves_;
};

}  // namespace

std::vector<TResultCurve> BuildResultCurves(const TResultPlotData& data) {
  if (data.Fit == nullptr) return {};
  return TResultCurveBuilder(data).Build();
}

std::vector<bool> ResultCurvesShown(const TListedCurveKinds& kinds, bool data, bool fitAtData, bool other) {
  using TKind = TResultCurve::TKind;
  std::vector<bool> shown(kinds.size(), false);
  int fits = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (data && kinds[i] == TKind::Data) shown[i] = true;
    if (kinds[i] == TKind::Fit) {
      ++fits;
      // In Build's order the fit curves alternate: the 1st, 3rd and so on are at data
      // concentrations, and the 2nd, 4th and so on are the midway fits.
      if ((fits % 2 == 1 && fitAtData) || (fits % 2 == 0 && other)) shown[i] = true;
    }
  }
  // The last entry is always shown, whatever the flags.
  if (!shown.empty()) shown.back() = true;
  return shown;
}

}  // namespace quelvor
