#pragma once
// Weighted least-squares fit of a caller-supplied model by the Marquardt
// (gradient-expansion) method, with fit statistics and text reports.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fit/CvlkDoubleList.h"

namespace quelvor {

// An arithmetic fault during a fit (logarithm of a non-positive value, a
// division by zero, a singular matrix). The fit is left unusable.
class EvlkFitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the last fit ended.
enum TvlkFitExit : std::uint8_t {
  feParamsConverged = 0,
  feChiSqrConverged = 1,
  feLambdaOverflow = 2,
  feFloatingPointError = 3,
  feOtherExit = 4,
  feTooFewPoints = 5,  // refused: no more points than free parameters
  feTooFewDistinctValues = 6,  // refused: an independent has no more distinct values than the model's degree in it
  feRankDeficient = 7,         // refused: the normal matrix is singular or numerically rank-deficient
};

using TvlkFitFunction = std::function<long double(const TvlkDoubleList& x, const TvlkDoubleList& params)>;
using TvlkFitDerivatives =
    std::function<void(const TvlkDoubleList& x, const TvlkDoubleList& params, TvlkDoubleList& derivatives)>;
using TvlkFitParamsEvent = std::function<void(const TvlkDoubleList& params)>;
using TvlkFitMessageEvent = std::function<void(const std::string& text)>;
using TvlkFitLineEvent = std::function<bool(std::string& line)>;

struct TvlkFitStatistics {
  double MeanY = 0;
  double MeanResidual = 0;
  double MaxResidual = 0;
  std::int32_t MaxResidualAt = 0;
  double MaxRelResidual = 0;
  std::int32_t MaxRelResidualAt = 0;
  std::int32_t DFTotal = 0;
  std::int32_t DFRegression = 0;
  std::int32_t DFResidual = 0;
  double SumResiduals = 0;
  double SSResiduals = 0;
  double SSTotal = 0;
  double SSRegression = 0;
  double Variance = 0;
  double MSRegression = 0;
  double R2 = 0;
  double AdjustedR2 = 0;
  double StdDeviation = 0;
  double FValue = 0;
  double Bias = 0;
};

class TvlkFit {
 public:
  TvlkFit();
  virtual ~TvlkFit() = default;
  // Callbacks of descendants are bound to the object itself.
  TvlkFit(const TvlkFit&) = delete;
  TvlkFit& operator=(const TvlkFit&) = delete;

  // Empties data, parameters and names; callbacks, switches, counts, exit
  // code and statistics stay, but the fit no longer counts as fitted.
  void Clear();

  void SetX(int point, int indep, double x);
  void SetY(int point, double y);
  double GetX(int point, int indep) const { return Data_.Get(point, indep); }
  double GetY(int point) const { return Y_.Get(point); }
  double GetYFit(int point) const { return YFit_.Get(point); }
  void SetWeight(int point, double w) { Weights_.Put(point, w); }
  void SetParam(int k, double a) { Params_.Put(k, a); }
  double GetParam(int k) const { return Params_.Get(k); }
  // Negative marks a fixed parameter; 0 or more a free one.
  void SetParamFix(int k, double mark) { ParamSigma_.Put(k, mark); }
  double GetParamSigma(int k) const { return ParamSigma_.Get(k); }
  void SetIndepName(int j, const std::string& name);
  std::string GetIndepName(int j) const;

  int GetNumPoints() const { return Y_.Count(); }
  int GetNumParams() const { return Params_.Count(); }
  int GetNumIndep() const { return Data_.ColCount(); }
  double GetIndepMin(int j) const { return IndepMin_.Get(j); }
  double GetIndepMax(int j) const { return IndepMax_.Get(j); }
  double GetIndepMean(int j) const { return IndepMean_.Get(j); }
  bool HasIndepRange(int j) const { return IndepMin_.Has(j) && IndepMax_.Has(j); }
  bool HasIndepMean(int j) const { return IndepMean_.Has(j); }

  const TvlkDoubleMatrix& Data() const { return Data_; }
  const TvlkDoubleList& Params() const { return Params_; }

  // Exchanges independent 1 and the dependent at every point.
  void SwapXY();

  // Runs the fit. Throws EvlkFitError on an arithmetic fault (exit code 3).
  // Whatever the outcome, the data are left as the caller set them.
  void CurveFit();

  // True after a fit that ended with exit code 0 or 1 and whose statistics
  // were computed; false after Clear, a refused, failed or faulted fit.
  bool Succeeded() const { return succeeded_; }
  // Why the last fit was refused for its data (exit codes 6 and 7); empty
  // otherwise.
  const std::string& Refusal() const { return refusal_; }

  // Model value at uncentred independents x (x[0] is independent 1): centred
  // on the fit's means when the fit is centred, exponentiated with LogY.
  long double ModelAt(const std::vector<double>& x) const;

  void WriteReport(std::vector<std::string>& lines, const std::string& prefix, bool residualTable,
                   bool declaration) const;
  void WriteSummary(std::vector<std::string>& lines, const std::string& prefix) const;

  // Gauss-Jordan inversion in place with full pivoting; a is n x n, row
  // major. Returns the determinant, 0 for a singular matrix (then a is
  // undefined).
  static long double InvertMatrix(std::vector<long double>& a, int n);
  // Numerical rank of a symmetric positive semi-definite matrix (n x n, row
  // major) with a positive diagonal: pivoted Cholesky on its correlation
  // form, where a pivot within rounding of zero ends the count.
  static int NumericalRank(const std::vector<long double>& a, int n);

  bool Trace = false;
  double ParamTolerance = 1e-7;
  double ChiSqr = 0;
  double ChiSqrTolerance = 1e-4;
  std::int32_t Iterations = 0;
  std::int32_t NumFunctionCalls = 0;
  std::int32_t NumDerivativeCalls = 0;
  std::uint8_t ExitCode = feParamsConverged;
  TvlkFitDerivatives OnDerivatives;
  TvlkFitParamsEvent OnIteration;
  TvlkFitFunction OnFunction;
  TvlkFitParamsEvent OnParameters;
  TvlkFitMessageEvent OnMessage;
  std::uint8_t WeightMode = 0;
  TvlkFitStatistics Stats;
  std::string Name;
  bool Centered = false;
  TvlkFitLineEvent OnFitExpression;
  TvlkFitLineEvent OnPascalLines;
  std::int32_t MaxIterations = 100;
  bool LogY = false;
  bool TrackMinMax = true;

 protected:
  // Why the data cannot fix the free parameters whatever their values (too
  // few distinct values of an independent for the model), empty when nothing
  // speaks against them. Asked once per fit, on the centred data; models
  // that know their degrees override it.
  virtual std::string DesignRefusal() const { return {}; }

 private:
  struct StepState;
  enum class StepOutcome { Accepted, Failed, Refused };
  bool RunFit();
  StepOutcome MarquardtStep(StepState& state);
  bool RefuseDesign(const std::vector<long double>& alpha, int numFree);
  long double ChiSquare(const StepState& state) const;
  void EvaluateAll(const TvlkDoubleList& params, StepState& state);
  void CalcStatistics();
  void WriteTrace(double lambda) const;
  void AddIndepLines(std::vector<std::string>& lines, const std::string& prefix, int point) const;
  int LongestIndepNameLength() const;

  std::vector<std::string> IndepNames_;
  TvlkDoubleMatrix Data_{1, 1};
  TvlkDoubleList Y_{1};
  TvlkDoubleList YFit_{1};
  TvlkDoubleList Weights_{1};
  TvlkDoubleList IndepMax_{1};
  TvlkDoubleList IndepMin_{1};
  TvlkDoubleList IndepMean_{1};
  TvlkDoubleList Params_{1};
  TvlkDoubleList ParamSigma_{1};
  bool succeeded_ = false;
  std::string refusal_;
};

// Cumulative Fisher F distribution P(F' <= F) for integer degrees of freedom
// m, n >= 1; NaN when it cannot be computed.
double FProbability(int m, int n, double f);
// P(|t'| <= t) of Student's t distribution with n degrees of freedom.
double TProbability(int n, double t);

// Number texts of the reports; the decimal separator is always '.'.
enum class TvlkFloatFormat { Fixed, Exponent };
std::string FormatStatValue(TvlkFloatFormat format, int precision, int digits, double v);
std::string FormatSignificant(double v, int wantedDigits = 2, int lowDecade = -4, int highDecade = 5,
                              int maxDecimals = 15);
std::string CenterText(const std::string& text, int width);

}  // namespace quelvor
