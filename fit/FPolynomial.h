#pragma once
// Polynomial models of the data-fit program: linear models in centred
// independents, their terms, values, derivatives and texts, the headless rules
// of the polynomial frame, and the fit object that carries a model's degrees.

#include <string>
#include <vector>

#include "fit/CvlkDoubleList.h"
#include "fit/CvlkStatistics.h"

namespace quelvor {

// Largest model a fit accepts; the fit's normal matrix grows with its square.
inline constexpr int MaxPolyParams = 1000;

// Terms T1^i * X1^j for i = 0..iMax, j = 0..jMax, i + j <= ijMax, numbered
// from 1 with i outer and j inner.
struct TPolyDegrees {
  int iMax = 0;
  int jMax = 0;
  int ijMax = 0;
  bool operator==(const TPolyDegrees&) const = default;
};

// Degrees of a one-independent model of the given degree, as the frame and
// the fit-fluid file express them.
inline TPolyDegrees OneIndepDegrees(int degree) { return {degree, 0, 100}; }

// Number of terms; throws EvlkFitError for negative degrees or more than
// MaxPolyParams terms.
int NumPolyTerms(const TPolyDegrees& degrees);
int NumPolyTerms1D(int degree);

// x holds the centred independents from index 1 (a missing one reads as 0);
// A and dA are counted from 1.
long double EvalPoly2D(const TPolyDegrees& degrees, const TvlkDoubleList& x, const TvlkDoubleList& A);
void BasisPoly2D(const TPolyDegrees& degrees, const TvlkDoubleList& x, TvlkDoubleList& dA);
long double EvalPoly1D(int degree, const TvlkDoubleList& x, const TvlkDoubleList& A);
void BasisPoly1D(int degree, const TvlkDoubleList& x, TvlkDoubleList& dA);

// Formula of a property frame: centring lines, then the dependent's line;
// for a model of more terms than a fit takes, the reason in its place.
std::vector<std::string> PolyFormulaLines(const TPolyDegrees& degrees, bool twoVariables, bool exponentialForm,
                                          const std::string& dependentName);

// The one-independent fits of a solution, in fit-index order 4 to 7.
enum class TOneIndepGroup { TfOfX, XOfTf, VolOfMass, MassOfVol };
// The centring line and the formula, bounded as the frame's.
std::vector<std::string> OneIndepFormulaLines(TOneIndepGroup group, int degree);

// Code text of a fit (index 0 to 7) printed in the report's declaration.
std::vector<std::string> PolyPascalLines(int fitIndex, bool twoVariables, const TPolyDegrees& degrees, bool logY);

// Rules of a property's polynomial frame without its widgets: the spin
// values go in, the degrees used by the fit and the formula text come out.
class TPolyFrameModel {
 public:
  TPolyFrameModel();

  void SetSpinValues(int iMaxSpin, int jMaxSpin, int ijMaxSpin);
  void SetTwoVariables(bool on);
  void SetExponentialForm(bool on);
  void SetDependentName(const std::string& name);
  // Reads the degrees from the spin values and rebuilds the formula.
  void UpdateFormula();

  bool TwoVariables() const { return twoVariables_; }
  bool ExponentialForm() const { return exponentialForm_; }
  const TPolyDegrees& Degrees() const { return degrees_; }
  const std::vector<std::string>& FormulaLines() const { return formula_; }
  int IMaxSpin() const { return iMaxSpin_; }
  int JMaxSpin() const { return jMaxSpin_; }
  int IJMaxSpin() const { return ijMaxSpin_; }

 private:
  bool twoVariables_ = true;
  TPolyDegrees degrees_{5, 5, 10};
  bool exponentialForm_ = false;
  std::string dependentName_ = "y";
  int iMaxSpin_ = 3;
  int jMaxSpin_ = 5;
  int ijMaxSpin_ = 5;
  std::vector<std::string> formula_;
};

class TVlkPolyFit : public TvlkFit {
 public:
  // Takes the frame's degrees and formula for the next property fit.
  void AssignFrame(const TPolyFrameModel& frame);
  // Takes a one-independent group's degree and formula (fits 4 to 7).
  void AssignGroup(TOneIndepGroup group, int degree);

  // Prepares fit `fitIndex` (0 to 7) before its data are loaded: model
  // callbacks bound to the current degrees, texts, names, free parameters
  // starting at 0, centring on. Throws EvlkFitError for a model that is too
  // large or has negative degrees.
  void SetupFit(int fitIndex, bool logY, bool oneIndependent);

  // Degrees of the model the last set-up bound (what a file must store).
  bool HasModel() const { return hasModel_; }
  const TPolyDegrees& ModelDegrees() const { return modelDegrees_; }
  bool ModelOneIndependent() const { return modelOneIndependent_; }
  const std::vector<std::string>& PascalText() const { return pascal_; }

  int iMax = 0;
  int jMax = 0;
  int ijMax = 0;
  std::vector<std::string> FormulaLines;

 protected:
  // A polynomial of degree d in an independent needs more than d distinct
  // values of it; fixed terms do not count towards d.
  std::string DesignRefusal() const override;

 private:
  bool NextFormulaLine(std::string& line);
  bool NextPascalLine(std::string& line);

  bool hasModel_ = false;
  TPolyDegrees modelDegrees_{};
  bool modelOneIndependent_ = false;
  std::vector<std::string> modelFormula_;
  std::vector<std::string> pascal_;
  std::size_t formulaLine_ = 0;
  std::size_t pascalLine_ = 0;
};

}  // namespace quelvor
