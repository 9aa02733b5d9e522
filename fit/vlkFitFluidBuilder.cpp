/*
 * Turns tabulated fluid points into the eight polynomial fits of a fluid file and writes them.
 * FitProperty, FitFreezingCurve and FitConversion each set up the model of one or two slots of
 * fits_ and pass the points to Run. Run loads the points and fits them; on failure it fills that
 * slot's error and advice texts. AllFits lends the writer pointers to the fits held here, so
 * WriteFitFile and FillFitFile write what each slot last holds, with Header and TFreeze as they
 * stand at that call.
 */
#include "fit/vlkFitFluidBuilder.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/vlkTranslate.h"
#include "fit/vlkFitTexts.h"

namespace quelvor {

namespace {

// Dependent names in TFitIndex order, indexed by k both for the frame model and for the fit's
// Name.
constexpr std::array<const char*, NumFitFluidFits> DependentNames{"Rho", "Cp", "Cond", "Mu", "Tf", "X", "V", "M"};

}  // namespace

TFitFluidBuilder::TFitFluidBuilder(TFitFluidHeader header) : Header(std::move(header)) {}

bool TFitFluidBuilder::FitProperty(TFitIndex k, const TPolyDegrees& degrees, std::span<const TPropertyPoint> points) {
  // Only indices 0 to 3 (fiRho to fiMu) take temperature–concentration points; the other four
  // slots are filled by the curve methods.
  if (k < fiRho || k > fiMu) throw std::invalid_argument("Not a property fit: " + std::to_string(k));
  TVlkPolyFit& fit = fits_[static_cast<std::size_t>(k)];
  TPolyFrameModel frame;
  frame.SetDependentName(DependentNames[static_cast<std::size_t>(k)]);
  frame.SetExponentialForm(k == fiMu);
  // A solution gets two independents (T, X), a pure fluid one.
  frame.SetTwoVariables(!Header.PureFluid);
  frame.SetSpinValues(degrees.iMax, degrees.jMax, degrees.ijMax);
  fit.AssignFrame(frame);
  // logY is true only for the viscosity, matching its exponential form; no curve points are
  // passed.
  return Run(k, k == fiMu, Header.PureFluid, {}, points, false);
}

bool TFitFluidBuilder::FitFreezingCurve(int tfOfXDegree, int xOfTfDegree, std::span<const TCurvePoint> points) {
  fits_[fiTf].AssignGroup(TOneIndepGroup::TfOfX, tfOfXDegree);
  // Both fits use the same points, and the second run swaps X and Y after loading. Both runs
  // happen even when the first fails, so each slot gets its own error.
  const bool tf = Run(fiTf, false, true, points, {}, false);
  fits_[fiX].AssignGroup(TOneIndepGroup::XOfTf, xOfTfDegree);
  const bool x = Run(fiX, false, true, points, {}, true);
  return tf && x;
}

bool TFitFluidBuilder::FitConversion(int volOfMassDegree, int massOfVolDegree,
                                     std::span<const TCurvePoint> massVolPairs) {
  fits_[fiMass].AssignGroup(TOneIndepGroup::VolOfMass, volOfMassDegree);
  // As for the freezing curve: the same pairs feed both slots, and the second slot is fitted on
  // the swapped pairs.
  const bool mass = Run(fiMass, false, true, massVolPairs, {}, false);
  fits_[fiVol].AssignGroup(TOneIndepGroup::MassOfVol, massOfVolDegree);
  const bool vol = Run(fiVol, false, true, massVolPairs, {}, true);
  return mass && vol;
}

bool TFitFluidBuilder::Run(TFitIndex k, bool logY, bool oneIndependent, std::span<const TCurvePoint> curve,
                           std::span<const TPropertyPoint> property, bool swap) {
  TVlkPolyFit& fit = fits_[static_cast<std::size_t>(k)];
  std::string& error = errors_[static_cast<std::size_t>(k)];
  std::string& advice = advice_[static_cast<std::size_t>(k)];
  // Cleared before anything else, so after a success both texts are empty.
  error.clear();
  advice.clear();
  try {
    fit.SetupFit(k, logY, oneIndependent);
    // Points are numbered from 1 and share one counter, so curve points come first and property
    // points follow.
    int i = 0;
    for (const TCurvePoint& p : curve) {
      fit.SetX(++i, 1, p.X);
      fit.SetY(i, p.Y);
    }
    for (const TPropertyPoint& p : property) {
      fit.SetX(++i, 1, p.T);
      if (!oneIndependent) fit.SetX(i, 2, p.X);
      fit.SetY(i, p.Value);
    }
    if (swap) fit.SwapXY();
    fit.Name = DependentNames[static_cast<std::size_t>(k)];
    fit.CurveFit();
  } catch (const EvlkFitError& e) {
    fit.Clear();
    error = e.what();
    return false;
  }
  if (fit.Succeeded()) return true;
  // Too little data for the model: fewer parameters or more data help; a
  // fit that went nowhere usually meets a wrong value.
  const std::string fewerTerms = oneIndependent ? TranslateText("Lower the degree or add data points.")
                                                : TranslateText("Lower the degrees or add data points.");
  // A failure without an exception: the exit code picks the texts. For example, 5 points for a
  // 10-parameter model gives "5 data points for 10 parameters" with the fewer-terms advice.
  switch (fit.ExitCode) {
    case feTooFewPoints:
      error = TranslateWith("%1 data points for %2 parameters",
                            {std::to_string(fit.GetNumPoints()), std::to_string(fit.GetNumParams())});
      advice = fewerTerms;
      break;
    case feTooFewDistinctValues:
    case feRankDeficient:
      error = fit.Refusal();
      advice = fewerTerms;
      break;
    case feLambdaOverflow:
      error = TranslateText("No step brought the fit closer to the data");
      advice = TranslateText("Check the data for a wrong value, or lower the degrees.");
      break;
    // Any other exit code is reported as not settling within MaxIterations.
    default:
      error = TranslateWith("The fit did not settle within %1 iterations", {std::to_string(fit.MaxIterations)});
      advice = TranslateText("Check the data for a wrong value, or lower the degrees.");
      break;
  }
  return false;
}

TFitFluidFits TFitFluidBuilder::AllFits() const {
  TFitFluidFits fits{};
  // The pointers lead into this builder's own fits_ and are valid only while the builder lives.
  for (std::size_t k = 0; k < fits.size(); ++k) fits[k] = &fits_[k];
  return fits;
}

void TFitFluidBuilder::WriteFitFile(const std::string& path, std::string_view documentId) const {
  quelvor::WriteFitFile(path, Header, TFreeze, AllFits(), documentId);
}

void TFitFluidBuilder::FillFitFile(IniStore& ini, std::string_view documentId) const {
  quelvor::FillFitFile(ini, Header, TFreeze, AllFits(), documentId);
}

}  // namespace quelvor
