#pragma once
// Programmatic road from tabulated fluid data to a fit-fluid file: the same
// set-up, model and fit the data-fit window runs, without a window.
//
//   TFitFluidBuilder fluid(header);
//   fluid.FitProperty(fiRho, {3, 2, 4}, densityPoints);   // solution: T and X
//   fluid.FitFreezingCurve(3, 3, freezingPoints);          // solutions only
//   fluid.FitConversion(3, 3, massVolPairs);               // solutions only
//   fluid.WriteFitFile("Fluids/MyBrine.quelvorfit");
//
// Units of the points are the file's: °C, the header's concentration unit,
// kg/m^3, J/(kg K), W/(m K), and mPa s for the viscosity (fitted as its
// logarithm, so every viscosity must be positive).

#include <span>
#include <string>

#include "fit/vlkFitFluidWriter.h"

namespace quelvor {

struct TPropertyPoint {
  double T;      // temperature, °C
  double X;      // concentration (ignored for a pure fluid)
  double Value;  // property value
};

struct TCurvePoint {
  double X;
  double Y;
};

class TFitFluidBuilder {
 public:
  explicit TFitFluidBuilder(TFitFluidHeader header);

  // Fits property k (fiRho to fiMu). A solution uses the two-independent
  // model with `degrees`; a pure fluid the one-independent model of degree
  // degrees.iMax. True when the fit succeeded; otherwise the fit is cleared
  // and Error(k) says why.
  bool FitProperty(TFitIndex k, const TPolyDegrees& degrees, std::span<const TPropertyPoint> points);
  // From (concentration, freezing temperature) points: Tf(X) of degree
  // tfOfXDegree and X(Tf) of degree xOfTfDegree. True when both succeeded.
  bool FitFreezingCurve(int tfOfXDegree, int xOfTfDegree, std::span<const TCurvePoint> points);
  // From (mass %, volume %) pairs of one composition: volume % of mass %
  // ("Mass") and mass % of volume % ("Vol"). True when both succeeded.
  bool FitConversion(int volOfMassDegree, int massOfVolDegree, std::span<const TCurvePoint> massVolPairs);

  const TVlkPolyFit& Fit(TFitIndex k) const { return fits_[static_cast<std::size_t>(k)]; }
  // Why the last fit of k failed, in the current language; empty after a
  // success or before any fit.
  const std::string& Error(TFitIndex k) const { return errors_[static_cast<std::size_t>(k)]; }
  // What the user can change so that the fit can be made ("Lower the
  // degrees or add data points."); empty when Error says it all.
  const std::string& Advice(TFitIndex k) const { return advice_[static_cast<std::size_t>(k)]; }

  // documentId: the identifier of the fluid document saved with it, if any.
  void WriteFitFile(const std::string& path, std::string_view documentId = {}) const;
  // The same keys into ini, the file's keys of before (see FillFitFile).
  void FillFitFile(IniStore& ini, std::string_view documentId = {}) const;

  TFitFluidHeader Header;
  double TFreeze = EmptyFreezingPoint;  // pure fluid's freezing point, °C

 private:
  bool Run(TFitIndex k, bool logY, bool oneIndependent, std::span<const TCurvePoint> curve,
           std::span<const TPropertyPoint> property, bool swap);
  TFitFluidFits AllFits() const;

  std::array<TVlkPolyFit, NumFitFluidFits> fits_;
  std::array<std::string, NumFitFluidFits> errors_;
  std::array<std::string, NumFitFluidFits> advice_;
};

}  // namespace quelvor
