/*
 * Builds, counts, evaluates and prints polynomial fit models of one or two independents. Terms are
 * numbered from 1 row by row: row i is the power of the first independent, from 0 to TopRow, and
 * within a row j is the power of the second, from 0 to RowTop. For {iMax 2, jMax 1, ijMax 2} this
 * gives A1, A2*X1, A3*T1, A4*T1*X1 and A5*T1^2. TPolyFrameModel turns spin values into degrees and
 * formula lines. TVlkPolyFit takes them by AssignFrame or AssignGroup, then SetupFit installs the
 * evaluation, derivative and text callbacks; DesignRefusal checks the data can carry the degrees.
 */
#include "fit/FPolynomial.h"

#include <algorithm>
#include <array>

#include "fit/vlkFitTexts.h"

namespace quelvor {

namespace {

// Highest power of X1 in row i, negative when the row has no term.
int RowTop(const TPolyDegrees& d, int i) { return std::min(d.jMax, d.ijMax - i); }

// Rows above ijMax are empty.
int TopRow(const TPolyDegrees& d) { return std::min(d.iMax, d.ijMax); }

// A missing independent reads as 0, so a one-independent point evaluates as though its second
// value were 0.
double XAt(const TvlkDoubleList& x, int j) { return x.Has(j) ? x.Get(j) : 0.0; }

// A power of 1 stays bare; for example, ("T1", 2) gives "T1^2".
std::string PowerText(const char* variable, int power) {
  if (power == 1) return variable;
  return std::string(variable) + "^" + std::to_string(power);
}

std::string CoefText(int k) { return "A[" + std::to_string(k) + "]"; }

struct OneIndepText {
  const char* centring;
  const char* dependent;
  const char* variable;
};

// Indexed by the group's numeric value, so the entries must keep that order.
constexpr std::array<OneIndepText, 4> OneIndepTexts{{
    {"X1 = X-X_m", "Tf = ", "X1"},
    {"Tf1 = Tf-T_m", "X = ", "Tf1"},
    {"M1 = M-M_m", "Vol% = ", "M1"},
    {"V1 = V-V_m", "Mass% = ", "V1"},
}};

// The text is nested Horner form; for example, degree 2 with "X1" gives
// "((A[3])*X1+A[2])*X1+A[1]", and degree 0 gives "A[1]".
std::string OneIndepExpression(int degree, const std::string& variable) {
  std::string text = CoefText(degree + 1);
  for (int m = degree; m >= 1; --m) text = "(" + text + ")*" + variable + "+" + CoefText(m);
  return text;
}

// Each row is a Horner text in X1 over that row's coefficients, and the rows are then nested in T1
// from the last. For the five-term example, rows "(A[2])*X1+A[1]", "(A[4])*X1+A[3]" and "A[5]"
// give "((A[5])*T1+(A[4])*X1+A[3])*T1+(A[2])*X1+A[1]".
std::string TwoIndepExpression(const TPolyDegrees& d) {
  std::string expression;
  int k = 1;
  std::vector<std::string> rows;
  for (int i = 0; i <= TopRow(d); ++i) {
    const int top = RowTop(d, i);
    std::string q = CoefText(k + top);
    for (int j = top - 1; j >= 0; --j) q = "(" + q + ")*X1+" + CoefText(k + j);
    rows.push_back(q);
    k += top + 1;
  }
  if (rows.empty()) return expression;
  expression = rows.back();
  for (int i = static_cast<int>(rows.size()) - 2; i >= 0; --i)
    expression = "(" + expression + ")*T1+" + rows[static_cast<std::size_t>(i)];
  return expression;
}

// Powers of independents 1 and 2 in each term, in term order (a model of one
// independent is a single row of powers of independent 1).
std::vector<std::array<int, 2>> TermPowers(const TPolyDegrees& d) {
  std::vector<std::array<int, 2>> powers;
  for (int i = 0; i <= TopRow(d); ++i)
    for (int j = 0; j <= RowTop(d, i); ++j) powers.push_back({i, j});
  return powers;
}

// Rows 1 to numPoints are read, and a missing row counts as 0. Values are compared exactly after
// sorting, so 1.0 and 1.0000001 count as two.
int DistinctValues(const TvlkDoubleMatrix& data, int numPoints, int indep) {
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(numPoints));
  for (int i = 1; i <= numPoints; ++i) {
    const TvlkDoubleList* row = data.FindRow(i);
    values.push_back(row ? XAt(*row, indep) : 0.0);
  }
  std::sort(values.begin(), values.end());
  return static_cast<int>(std::unique(values.begin(), values.end()) - values.begin());
}

// Terms of the model, counted only up to one past the limit: a model of
// billions of terms is known to be too large after a thousand.
long long BoundedTermCount(const TPolyDegrees& d) {
  long long count = 0;
  for (int i = 0; i <= TopRow(d) && count <= MaxPolyParams; ++i) count += RowTop(d, i) + 1;
  return count;
}

std::string TooManyTermsText() {
  return TranslateWith("The polynomial has more than %1 terms: lower the degrees", {std::to_string(MaxPolyParams)});
}

}  // namespace

int NumPolyTerms(const TPolyDegrees& d) {
  // Checked first, since negative degrees make RowTop negative and the count meaningless.
  if (d.iMax < 0 || d.jMax < 0 || d.ijMax < 0) throw EvlkFitError("Polynomial degrees must not be negative");
  const long long count = BoundedTermCount(d);
  if (count > MaxPolyParams) throw EvlkFitError(TooManyTermsText());
  return static_cast<int>(count);
}

int NumPolyTerms1D(int degree) {
  if (degree < 0) throw EvlkFitError("Polynomial degrees must not be negative");
  // A degree of MaxPolyParams or more needs more than MaxPolyParams terms.
  if (degree >= MaxPolyParams) throw EvlkFitError(TooManyTermsText());
  return degree + 1;
}

long double EvalPoly2D(const TPolyDegrees& d, const TvlkDoubleList& x, const TvlkDoubleList& A) {
  const long double x1 = XAt(x, 1);
  const long double x2 = XAt(x, 2);
  // For example, with 5 terms rowEnd starts at 6. Row 2 takes A5; row 1 takes A3 and A4; row 0
  // takes A1 and A2. Each row is Horner in x2 and is added into y by Horner in x1. NumPolyTerms
  // throws on bad degrees before any coefficient is read.
  int rowEnd = NumPolyTerms(d) + 1;  // term number after the current row
  long double y = 0;
  // Rows above the top one have no term: a degree of 65535 with one term
  // costs one step, not 65535.
  for (int i = TopRow(d); i >= 0; --i) {
    const int top = RowTop(d, i);
    long double p = 0;
    if (top >= 0) {
      const int first = rowEnd - (top + 1);
      p = A.Get(first + top);
      for (int j = top - 1; j >= 0; --j) p = p * x2 + A.Get(first + j);
      rowEnd = first;
    }
    y = y * x1 + p;
  }
  return y;
}

// The model is linear in its coefficients, so the derivative for A_k is the monomial x1^i*x2^j,
// written in the same term order EvalPoly2D reads.
void BasisPoly2D(const TPolyDegrees& d, const TvlkDoubleList& x, TvlkDoubleList& dA) {
  const long double x1 = XAt(x, 1);
  const long double x2 = XAt(x, 2);
  int k = 1;
  long double powerT = 1;
  for (int i = 0; i <= TopRow(d); ++i) {
    long double term = powerT;
    for (int j = 0; j <= RowTop(d, i); ++j) {
      dA.Put(k++, static_cast<double>(term));
      term *= x2;
    }
    powerT *= x1;
  }
}

long double EvalPoly1D(int degree, const TvlkDoubleList& x, const TvlkDoubleList& A) {
  const long double x1 = XAt(x, 1);
  // Horner from A[degree+1] down to A[1], so A[k] multiplies x1^(k-1).
  long double y = A.Get(degree + 1);
  for (int k = degree; k >= 1; --k) y = y * x1 + A.Get(k);
  return y;
}

void BasisPoly1D(int degree, const TvlkDoubleList& x, TvlkDoubleList& dA) {
  const long double x1 = XAt(x, 1);
  long double power = 1;
  for (int k = 1; k <= degree + 1; ++k) {
    // dA[k] = x1^(k-1), the derivative of EvalPoly1D with respect to A[k].
    dA.Put(k, static_cast<double>(power));
    power *= x1;
  }
}

std::vector<std::string> PolyFormulaLines(const TPolyDegrees& d, bool twoVariables, bool exponentialForm,
                                          const std::string& dependentName) {
  std::vector<std::string> lines{"T1 = T-T_m"};
  if (twoVariables) lines.emplace_back("X1 = X-X_m");
  // Terms are counted before any text is built: a model no fit can take
  // gets no formula, only the fit's own reason.
  const long long fitTerms = twoVariables ? BoundedTermCount(d) : static_cast<long long>(d.iMax) + 1;
  if (fitTerms > MaxPolyParams) {
    lines.push_back(TooManyTermsText());
    return lines;
  }
  std::string terms;
  int k = 1;
  for (int i = 0; i <= TopRow(d); ++i) {
    for (int j = 0; j <= RowTop(d, i); ++j) {
      std::string term = "A";
      term += std::to_string(k++);
      std::string monomial;
      if (i > 0) monomial = PowerText("T1", i);
      if (j > 0) {
        if (!monomial.empty()) monomial += '*';
        monomial += PowerText("X1", j);
      }
      if (!monomial.empty()) {
        term += '*';
        term += monomial;
      }
      if (!terms.empty()) terms += " + ";
      terms += term;
    }
  }
  // For the five-term example, this gives "A1 + A2*X1 + A3*T1 + A4*T1*X1 + A5*T1^2", wrapped in
  // exp( ) for the exponential form.
  lines.push_back(exponentialForm ? dependentName + " = exp(" + terms + ")" : dependentName + " = " + terms);
  return lines;
}

std::vector<std::string> OneIndepFormulaLines(TOneIndepGroup group, int degree) {
  const OneIndepText& text = OneIndepTexts[static_cast<std::size_t>(group)];
  if (degree >= MaxPolyParams) return {text.centring, TooManyTermsText()};
  std::string line = std::string(text.dependent) + CoefText(1);
  // For example, group 0 with degree 2 gives "Tf = A[1] + A[2]*X1 + A[3]*X1^2".
  for (int p = 1; p <= degree; ++p) line += " + " + CoefText(p + 1) + "*" + PowerText(text.variable, p);
  return {text.centring, line};
}

std::vector<std::string> PolyPascalLines(int fitIndex, bool twoVariables, const TPolyDegrees& d, bool logY) {
  static constexpr std::array<const char*, 8> centring{
      "  T1 := T-T_m;", "  T1 := T-T_m;", "  T1 := T-T_m;", "  T1 := T-T_m;",
      "  X1 := X-X_m;", "  Tf1 := Tf-T_m;", "  M1 := M-M_m;", "  V1 := V-V_m;"};
  static constexpr std::array<const char*, 8> variable{"T1", "T1", "T1", "T1", "X1", "Tf1", "M1", "V1"};
  // Indices below 0 or above 7 fall back to the nearest entry. Indices 0 to 3 centre T, and 4 to 7
  // their own variable.
  const std::size_t index = static_cast<std::size_t>(std::clamp(fitIndex, 0, 7));
  std::vector<std::string> lines{"begin", centring[index]};
  std::string expression;
  if (twoVariables) {
    lines.emplace_back("  X1 := X-X_m;");
    expression = TwoIndepExpression(d);
  } else {
    expression = OneIndepExpression(d.iMax, variable[index]);
  }
  lines.push_back(logY ? "  Result := exp(" + expression + ");" : "  Result := " + expression + ";");
  lines.emplace_back("end;");
  return lines;
}

// ---------------------------------------------------------------------------

TPolyFrameModel::TPolyFrameModel() = default;

// Each setter recomputes the degrees and formula, so the values may be set in any order.
void TPolyFrameModel::SetSpinValues(int iMaxSpin, int jMaxSpin, int ijMaxSpin) {
  iMaxSpin_ = iMaxSpin;
  jMaxSpin_ = jMaxSpin;
  ijMaxSpin_ = ijMaxSpin;
  UpdateFormula();
}

void TPolyFrameModel::SetTwoVariables(bool on) {
  twoVariables_ = on;
  UpdateFormula();
}

void TPolyFrameModel::SetExponentialForm(bool on) {
  exponentialForm_ = on;
  UpdateFormula();
}

void TPolyFrameModel::SetDependentName(const std::string& name) {
  dependentName_ = name;
  UpdateFormula();
}

void TPolyFrameModel::UpdateFormula() {
  // Two variables take the three spin values; one variable keeps only the first.
  degrees_ = twoVariables_ ? TPolyDegrees{iMaxSpin_, jMaxSpin_, ijMaxSpin_} : OneIndepDegrees(iMaxSpin_);
  formula_ = PolyFormulaLines(degrees_, twoVariables_, exponentialForm_, dependentName_);
}

// ---------------------------------------------------------------------------

void TVlkPolyFit::AssignFrame(const TPolyFrameModel& frame) {
  iMax = frame.Degrees().iMax;
  jMax = frame.Degrees().jMax;
  ijMax = frame.Degrees().ijMax;
  // Degrees and formula are copied, so later edits of the frame model do not reach the fit until
  // the next assignment.
  FormulaLines = frame.FormulaLines();
}

void TVlkPolyFit::AssignGroup(TOneIndepGroup group, int degree) {
  const TPolyDegrees degrees = OneIndepDegrees(degree);
  iMax = degrees.iMax;
  jMax = degrees.jMax;
  ijMax = degrees.ijMax;
  FormulaLines = OneIndepFormulaLines(group, degree);
}

void TVlkPolyFit::SetupFit(int fitIndex, bool logY, bool oneIndependent) {
  // Both line cursors restart, so the next report prints each text from its first line.
  formulaLine_ = 0;
  pascalLine_ = 0;
  Clear();
  const TPolyDegrees degrees = oneIndependent ? OneIndepDegrees(iMax) : TPolyDegrees{iMax, jMax, ijMax};
  // The count may throw, and it does so before any model state below is set.
  const int numParams = oneIndependent ? NumPolyTerms1D(degrees.iMax) : NumPolyTerms(degrees);
  hasModel_ = true;
  modelDegrees_ = degrees;
  modelOneIndependent_ = oneIndependent;
  if (oneIndependent) {
    const int degree = degrees.iMax;
    // The degree is captured by value, so changing iMax later does not alter the installed model
    // until SetupFit runs again.
    OnFunction = [degree](const TvlkDoubleList& x, const TvlkDoubleList& A) { return EvalPoly1D(degree, x, A); };
    OnDerivatives = [degree](const TvlkDoubleList& x, const TvlkDoubleList&, TvlkDoubleList& dA) {
      BasisPoly1D(degree, x, dA);
    };
  } else {
    OnFunction = [degrees](const TvlkDoubleList& x, const TvlkDoubleList& A) { return EvalPoly2D(degrees, x, A); };
    OnDerivatives = [degrees](const TvlkDoubleList& x, const TvlkDoubleList&, TvlkDoubleList& dA) {
      BasisPoly2D(degrees, x, dA);
    };
  }
  // The formula is copied, so changing FormulaLines later does not change the reports of this
  // setup.
  modelFormula_ = FormulaLines;
  OnFitExpression = [this](std::string& line) { return NextFormulaLine(line); };
  OnPascalLines = [this](std::string& line) { return NextPascalLine(line); };
  LogY = logY;
  pascal_ = PolyPascalLines(fitIndex, !oneIndependent, degrees, logY);
  static constexpr std::array<const char*, 8> firstIndep{"T", "T", "T", "T", "X", "Tf", "M", "V"};
  SetIndepName(1, firstIndep[static_cast<std::size_t>(std::clamp(fitIndex, 0, 7))]);
  if (!oneIndependent) SetIndepName(2, "X");
  // Every parameter starts at 0 and not fixed.
  for (int k = 1; k <= numParams; ++k) {
    SetParam(k, 0);
    SetParamFix(k, 0);
  }
  Centered = true;
}

std::string TVlkPolyFit::DesignRefusal() const {
  if (!hasModel_) return {};
  // Holds the highest power per independent among terms whose sigma is not negative.
  std::array<int, 2> degree{0, 0};
  int k = 1;
  for (const auto& powers : TermPowers(modelDegrees_)) {
    if (k > GetNumParams()) break;
    if (!(GetParamSigma(k++) < 0))
      for (std::size_t v = 0; v < degree.size(); ++v) degree[v] = std::max(degree[v], powers[v]);
  }
  for (int indep = 1; indep <= (modelOneIndependent_ ? 1 : 2); ++indep) {
    const int d = degree[static_cast<std::size_t>(indep - 1)];
    const int distinct = DistinctValues(Data(), GetNumPoints(), indep);
    // A degree of d in one independent needs at least d + 1 distinct values; for example, degree 3
    // in T with only three distinct T values is refused.
    if (distinct <= d) {
      const std::string name = GetIndepName(indep);
      return TranslateWith("Only %1 distinct values of %2 for degree %3 in %2 (at least %4 needed)",
                           {std::to_string(distinct), name, std::to_string(d), std::to_string(d + 1)});
    }
  }
  return {};
}

namespace {
// Gives line `next` and advances; after the last line the text starts over,
// so every report of the fit prints it whole.
bool NextLine(const std::vector<std::string>& lines, std::size_t& next, std::string& line) {
  // An empty list yields an empty line and false.
  line = next < lines.size() ? lines[next++] : std::string();
  const bool more = next < lines.size();
  // For example, three lines give true, true, then false on the third, and the cursor returns to
  // 0.
  if (!more) next = 0;
  return more;
}
}  // namespace

bool TVlkPolyFit::NextFormulaLine(std::string& line) { return NextLine(modelFormula_, formulaLine_, line); }

bool TVlkPolyFit::NextPascalLine(std::string& line) { return NextLine(pascal_, pascalLine_, line); }

}  // namespace quelvor
