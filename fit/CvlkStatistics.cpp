/*
 * Fits a model to data points by the Marquardt method and turns the result into text reports.
 * CurveFit saves the caller's x and y values. RunFit then may center the independents and take
 * logs of y, and repeats MarquardtStep until the parameters or chi-square settle. Each step builds
 * the weighted normal matrix from OnFunction and OnDerivatives, scales it, adds lambda to its
 * diagonal, inverts it with InvertMatrix, and keeps a trial step only when chi-square does not
 * rise. CalcStatistics then fills Stats from Y_ and YFit_. WriteReport and WriteSummary format
 * Stats, Params_ and ParamSigma_ through the number texts at the top, with F and t probabilities
 * from FProbability and TProbability.
 */
#include "fit/CvlkStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <utility>

#include "core/vlkTranslate.h"
#include "fit/vlkFitTexts.h"

namespace quelvor {

namespace {

// Lambda starts at this value for each fit. Each accepted step divides it by ten, but not below
// MinLambda. Each rejected trial multiplies it by ten, and the step fails once lambda passes
// MaxLambda or after the 101st rejected trial.
constexpr double StartLambda = 0.001;
constexpr double MinLambda = 1e-34;
constexpr double MaxLambda = 1e36;
constexpr int MaxTries = 100;

// ---------------------------------------------------------------------------
// Number texts

// Decimal digits of |v| rounded to `keep` significant digits (half away from
// zero): v = 0.d1d2... * 10^exponent. No digits means zero.
struct DecimalDigits {
  bool negative = false;
  // Significant digits without trailing zeros, with exponent so that 0.0456 is held as "456" and
  // -1, and 123.4 as "1234" and 3.
  std::string digits;
  int exponent = 0;
};

// keepFor gets the decimal exponent and returns how many leading digits to keep, so the count can
// depend on magnitude. FixedText uses this to stop at a decimal place. A negative count gives
// zero, and a count of zero rounds on the first digit alone.
template <typename KeepDigits>
DecimalDigits RoundedDigits(double v, KeepDigits keepFor) {
  DecimalDigits result;
  // The sign comes from signbit, so -0.0 is negative with no digits; callers print a minus only
  // when digits exist.
  result.negative = std::signbit(v);
  const double magnitude = std::fabs(v);
  if (magnitude == 0) return result;
  char buffer[64];
  // %e gives one digit, a point, 17 digits and an exponent, so all holds 18 digits with the first
  // one non-zero.
  std::snprintf(buffer, sizeof buffer, "%.17e", magnitude);  // 18 digits: more than a double holds
  std::string all;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') all.push_back(*p);
  // %e's exponent is for the form d.ddd; adding one gives the 0.ddd form, so 1.5e+02 becomes
  // exponent 3.
  int exponent = std::atoi(p + 1) + 1;
  const int keep = keepFor(exponent);
  if (keep < 0) return result;
  // With nothing to keep, the first digit alone decides: for 0.006 to two decimals the exponent is
  // -2, keep is 0, and '6' rounds up to digits "1" with exponent -1, which is 0.01.
  if (keep == 0) {
    if (all[0] >= '5') {
      result.digits = "1";
      result.exponent = exponent + 1;
    }
    return result;
  }
  std::string kept = all.substr(0, std::min(static_cast<std::size_t>(keep), all.size()));
  // Example of the carry: 9.96 kept to two digits gives "99" followed by '6'. Both nines become
  // zeros, a leading '1' is inserted and the last digit dropped ("10"), and the exponent rises
  // from 1 to 2. After trimming this is "1" with exponent 2, which is 10.
  if (static_cast<std::size_t>(keep) < all.size() && all[static_cast<std::size_t>(keep)] >= '5') {
    // Half away from zero, carrying into a new leading digit when needed.
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i > 0) {
      ++kept[i - 1];
    } else {
      // Inserting the new leading digit and dropping the last one keeps the digit count at keep.
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    }
  }
  while (!kept.empty() && kept.back() == '0') kept.pop_back();
  result.digits = kept;
  // An empty digit string stands for zero and always carries exponent 0.
  result.exponent = result.digits.empty() ? 0 : exponent;
  return result;
}

// Positions before the first digit or past the last read as '0'. This lets FixedText place digits
// by position: 0.01 (digits "1", exponent -1) gives '0','1' at positions -1 and 0 for two
// decimals.
char DigitAt(const DecimalDigits& d, int position) {
  return position >= 0 && position < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(position)]
                                                                        : '0';
}

std::string NonFiniteText(double v) {
  if (std::isnan(v)) return "NAN";
  return v > 0 ? "INF" : "-INF";
}

// Mantissa of precision digits, one before the point, then E, a sign and the exponent zero-padded
// to exponentDigits. ExponentText(12345, 3, 2) keeps "123" with exponent 5 and gives "1.23E+04";
// zero gives "0.00E+00".
std::string ExponentText(double v, int precision, int exponentDigits) {
  precision = std::clamp(precision, 1, 18);
  const DecimalDigits d = RoundedDigits(v, [precision](int) { return precision; });
  std::string text = d.negative && !d.digits.empty() ? "-" : "";
  text.push_back(DigitAt(d, 0));
  if (precision > 1) {
    text.push_back('.');
    for (int i = 1; i < precision; ++i) text.push_back(DigitAt(d, i));
  }
  const int exponent = d.digits.empty() ? 0 : d.exponent - 1;
  text += exponent < 0 ? "E-" : "E+";
  std::string expText = std::to_string(std::abs(exponent));
  if (static_cast<int>(expText.size()) < exponentDigits)
    expText.insert(0, static_cast<std::size_t>(exponentDigits) - expText.size(), '0');
  return text + expText;
}

// Keeps at most precision significant digits and none past decimals places, then pads with zeros.
// FixedText(1234.5678, 6, 3) keeps "123457" and prints "1234.570".
std::string FixedText(double v, int precision, int decimals) {
  precision = std::clamp(precision, 1, 18);
  decimals = std::clamp(decimals, 0, 18);
  const DecimalDigits d =
      RoundedDigits(v, [precision, decimals](int exponent) { return std::min(precision, exponent + decimals); });
  // When the integer part needs more than precision digits, the value falls back to exponent form
  // with two exponent digits.
  if (d.exponent > precision) return ExponentText(v, precision, 2);
  std::string text = d.negative && !d.digits.empty() ? "-" : "";
  // Values below one print a single 0 before the point; the decimals then read zeros from negative
  // positions.
  if (d.exponent <= 0) {
    text.push_back('0');
  } else {
    for (int i = 0; i < d.exponent; ++i) text.push_back(DigitAt(d, i));
  }
  if (decimals > 0) {
    text.push_back('.');
    for (int i = 0; i < decimals; ++i) text.push_back(DigitAt(d, d.exponent + i));
  }
  return text;
}

// Characters after the decimal separator once leading zeros are removed.
int FractionDigits(const std::string& text) {
  // Only leading zeros of the fraction are dropped and trailing ones count, so "0.0120" gives 3. A
  // text without a point is counted whole.
  const std::size_t separator = text.find('.');
  std::string fraction = separator == std::string::npos ? text : text.substr(separator + 1);
  const std::size_t first = fraction.find_first_not_of('0');
  return first == std::string::npos ? 0 : static_cast<int>(fraction.size() - first);
}

std::string TrimMantissaZeros(std::string text) {
  const std::size_t e = text.find('E');
  // Trailing zeros of the mantissa shrink to one: "1.2300E+05" becomes "1.230E+05" and "1.000E+05"
  // becomes "1.0E+05". A text without E or without a zero before it is returned as it is.
  if (e == std::string::npos || e == 0 || text[e - 1] != '0') return text;
  const std::size_t separator = text.find('.');
  std::size_t start = e;
  while (start > 0 && text[start - 1] == '0' && (separator == std::string::npos || start - 1 > separator)) --start;
  text.erase(start, e - start);
  text.insert(start, "0");
  return text;
}

// The report's three column formats: FV for values, FP for probabilities with seven decimals, FI
// for whole numbers such as counts and point numbers.
std::string FV(double v) { return FormatStatValue(TvlkFloatFormat::Exponent, 7, 2, v); }
std::string FP(double v) { return FormatStatValue(TvlkFloatFormat::Fixed, 9, 7, v); }
std::string FI(double v) { return FormatStatValue(TvlkFloatFormat::Fixed, 10, 0, v); }

// Every code not listed here, feOtherExit among them, reads as "other exit".
std::string ExitText(std::uint8_t code) {
  switch (code) {
    case feParamsConverged: return TranslateText("Successful fit - parameters converged.");
    case feChiSqrConverged: return TranslateText("Successful fit - chi squared converged.");
    case feLambdaOverflow: return TranslateText("Failure - Flamda overflow.");
    case feFloatingPointError: return TranslateText("Failure - floating point error.");
    case feTooFewPoints: return TranslateText("Failure - not enough data points for the free parameters.");
    case feTooFewDistinctValues:
      return TranslateText("Failure - too few distinct values of an independent for the model's degree.");
    case feRankDeficient:
      return TranslateText("Failure - the data cannot determine every parameter (singular normal matrix).");
    default: return TranslateText("Failure - other exit.");
  }
}

// Rows "label....= value" of one report block: the labels in the current
// language, filled to one place past the longest, so that the values line up
// whatever the language; lines of their own may stand between the rows.
class TLabelledRows {
 public:
  explicit TLabelledRows(char fill) : fill_(fill) {}
  // Labels are translated when added; values are taken as already formatted.
  void Row(const char* label, std::string value) { entries_.push_back({TranslateText(label), std::move(value), true}); }
  void Line(std::string text) { entries_.push_back({std::move(text), {}, false}); }
  template <class Add>
  void Write(const Add& add) const {
    // The width is the longest row label plus one, so even that label gets one fill character
    // before "= "; text-only lines do not count. With '.', "Bias" and "Variance" give width 9,
    // "Bias.....= " and "Variance.= ".
    std::size_t width = 0;
    for (const Entry& e : entries_)
      if (e.row) width = std::max(width, TextWidth(e.text) + 1);
    for (const Entry& e : entries_)
      add(e.row ? e.text + std::string(width - TextWidth(e.text), fill_) + "= " + e.value : e.text);
  }

 private:
  struct Entry {
    std::string text;
    std::string value;
    bool row;
  };
  char fill_;
  std::vector<Entry> entries_;
};

// The parameter table's heading: each title ends where its column ends.
std::string ParamHeading(bool withProbability) {
  struct Column {
    std::string title;
    std::size_t end;
  };
  // Each title is placed to end at its column end, measured from the heading's start.
  std::vector<Column> columns{{TranslateText("Param value"), 19}, {TranslateText("Std error"), 32},
                              {TranslateText("t-value"), 46}};
  if (withProbability) columns.push_back({"P(A=0)", 59});
  std::string heading;
  for (const Column& c : columns) {
    const std::size_t at = TextWidth(heading);
    const std::size_t width = TextWidth(c.title);
    // A title too wide to end at its column still gets one space before it, and later columns move
    // right with it.
    heading += std::string(c.end > at + width ? c.end - at - width : 1, ' ') + c.title;
  }
  return heading;
}

// A title between rows of stars, `width` characters in all.
std::string StarredTitle(const std::string& title, std::size_t width) {
  const std::string text = " " + title + " ";
  const std::size_t length = TextWidth(text);
  // A text that fills the width gets no stars. When the stars do not split evenly, the extra one
  // goes on the right: width 10 and text length 5 give two stars left and three right.
  if (length >= width) return text;
  const std::size_t left = (width - length) / 2;
  return std::string(left, '*') + text + std::string(width - length - left, '*');
}

std::string ParamLabel(int k, int numParams) {
  // Labels are padded to the width of the largest parameter number. With 12 parameters "A1"
  // becomes "A1  " and "A12" becomes "A12 ", so the '=' signs line up.
  std::string label = "A" + std::to_string(k);
  const std::size_t width = 1 + std::to_string(numParams).size();
  if (label.size() < width) label.append(width - label.size(), ' ');
  return label + " ";
}

}  // namespace

// A leading space marks values that are not negative, so columns of signed values line up.
std::string FormatStatValue(TvlkFloatFormat format, int precision, int digits, double v) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  const double magnitude = std::fabs(v);
  std::string text;
  // Exponent format prints values from 1e-4 to 1e4 in fixed form, with two more significant digits
  // and fewer decimals as magnitude grows. FV(3.14159) gives " 3.1415900000". Zero falls outside
  // that range and prints " 0.000000E+00".
  if (format == TvlkFloatFormat::Fixed) {
    text = FixedText(v, precision, digits);
  } else if (magnitude >= 1e-4 && magnitude <= 1e4) {
    const int decimals = magnitude < 10 ? 10 : magnitude < 100 ? 9 : magnitude < 1000 ? 8 : 7;
    text = FixedText(v, precision + 2, decimals);
  } else {
    text = ExponentText(v, precision, digits);
  }
  // -0.0 also counts as not negative here and gets the space.
  return v >= 0 ? " " + text : text;
}

std::string FormatSignificant(double v, int wantedDigits, int lowDecade, int highDecade, int maxDecimals) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  const double magnitude = std::fabs(v);
  // Inside the decade range, decimals grow until wantedDigits significant places follow the point
  // or maxDecimals is reached. For 0.012345 and three wanted digits the texts run "0.0", "0.01",
  // "0.012", "0.0123", and the last one is returned.
  if (magnitude >= std::pow(10.0, lowDecade) && magnitude <= std::pow(10.0, highDecade)) {
    std::string text;
    for (int decimals = 1;; ++decimals) {
      text = FixedText(v, 15, decimals);
      if (FractionDigits(text) >= wantedDigits || decimals >= maxDecimals) break;
    }
    // A value with no significant place within maxDecimals, such as 1234, prints as a whole number
    // with no point.
    if (FractionDigits(text) == 0) return FixedText(v, 15, 0);
    // Trailing zeros shrink to one: 2.5 with three wanted digits comes out as "2.500" and is
    // returned as "2.50".
    if (text.back() == '0') {
      while (text.back() == '0') text.pop_back();
      text.push_back('0');
    }
    return text;
  }
  // Outside the range the exponent form gets one more digit than wanted and an unpadded exponent,
  // then trailing zeros shrink: 1.5e6 with three wanted digits gives "1.500E+6" and then
  // "1.50E+6".
  return TrimMantissaZeros(ExponentText(v, wantedDigits + 1, 0));
}

std::string CenterText(const std::string& text, int width) {
  // A text wider than width is returned unchanged; an odd leftover space goes on the right.
  const int length = static_cast<int>(TextWidth(text));
  if (length > width) return text;
  const int left = (width - length) / 2;
  return std::string(static_cast<std::size_t>(left), ' ') + text +
         std::string(static_cast<std::size_t>(width - length - left), ' ');
}

// ---------------------------------------------------------------------------
// F and t distributions

double FProbability(int m, int n, double f) {
  // Returns the probability that an F variable with m and n degrees of freedom lies below f;
  // reports print 1 minus it. It builds a start term for the parity of m and n, then raises each
  // degree count by two in turn. Degrees below one, a non-positive f or NaN give NaN.
  if (m < 1 || n < 1 || !(f > 0)) return std::numeric_limits<double>::quiet_NaN();
  if (std::isinf(f)) return 1.0;
  const long double pi = std::numbers::pi_v<long double>;
  // x = m·f/n and w = 1/(1+x); each branch below starts t and r for one of the four odd/even cases
  // of m and n.
  long double x = static_cast<long double>(m) * f / n;
  long double w = 1 / (1 + x);
  // a and b are 1 for an odd and 2 for an even count of degrees of freedom; the loops step from
  // them up to m and n by two.
  const int a = m % 2 == 1 ? 1 : 2;
  const int b = n % 2 == 1 ? 1 : 2;
  long double s = 0, t = 0, r = 0;
  if (a == 1 && b == 1) {
    s = std::sqrt(x);
    t = w / (pi * s);
    r = 2 / pi * std::atan(s);
  } else if (a == 1) {
    s = std::sqrt(x * w);
    t = s * w / (2 * x);
    r = s;
  } else if (b == 1) {
    s = std::sqrt(w);
    t = w * s / 2;
    r = 1 - s;
  } else {
    t = w * w;
    r = x * w;
  }
  long double z = 2 * x / w;
  if (a == 1) {
    for (int i = b + 2; i <= n; i += 2) {
      t = (1 + 1.0L / (i - 2)) * t * w;
      r += t * z / (i - 1);
    }
  } else {
    // The exponent is an integer division: the series needs whole powers.
    const long double d = std::pow(w, static_cast<long double>((n - 1) / 2));
    t = n * d * t / b;
    // w is 1 only when x rounds to zero, and the next line divides by w - 1.
    if (w == 1) return std::numeric_limits<double>::quiet_NaN();
    r = r * d + x * w * (d - 1) / (w - 1);
  }
  // This second series raises the first degree count from a to m with the second one already at n.
  z = x * w;
  w = 2 / w;
  for (int i = a + 2; i <= m; i += 2) {
    t = (n - 2 + i) * z * t / (i - 2);
    r -= w * t / (n - 2 + i);
  }
  // Rounding can push the sum a little outside [0, 1], so it is clamped; a non-finite sum gives
  // NaN.
  if (!std::isfinite(static_cast<double>(r))) return std::numeric_limits<double>::quiet_NaN();
  return std::clamp(static_cast<double>(r), 0.0, 1.0);
}

// T squared with n degrees of freedom is F with 1 and n, so this is the probability that |T| lies
// below t; callers pass |t| and print 1 minus it.
double TProbability(int n, double t) { return FProbability(1, n, t * t); }

// ---------------------------------------------------------------------------
// Fit object

struct TvlkFit::StepState {
  int numPoints = 0;
  // Parameter numbers of the free parameters, in increasing order; their positions index the rows
  // of the step's matrices.
  std::vector<int> freeParams;  // parameter numbers of the free parameters
  // S: the sum of the weights, or the point count when WeightMode is 2 or more.
  long double weightSum = 0;    // S
  double lambda = StartLambda;
  // Set after the first step has checked the design, so the check runs once per fit.
  bool designChecked = false;
  TvlkDoubleList derivatives{1};
  TvlkDoubleList trial{1};
};

TvlkFit::TvlkFit() = default;

// Empties data, bounds, means, parameters, results and names. Settings such as Centered, LogY and
// WeightMode stay, and so do Stats, ExitCode and the counters.
void TvlkFit::Clear() {
  Data_.Clear();
  Y_.Clear();
  YFit_.Clear();
  Weights_.Clear();
  IndepMax_.Clear();
  IndepMin_.Clear();
  IndepMean_.Clear();
  Params_.Clear();
  ParamSigma_.Clear();
  IndepNames_.clear();
  succeeded_ = false;
}

void TvlkFit::SetX(int point, int indep, double x) {
  Data_.Put(point, indep, x);
  if (!TrackMinMax) return;
  // While only one row exists, or the independent has no bounds yet, x starts its range; after
  // that values only widen it.
  if (Data_.RowCount() == 1 || !IndepMax_.Has(indep) || !IndepMin_.Has(indep)) {
    IndepMax_.Put(indep, x);
    IndepMin_.Put(indep, x);
    return;
  }
  if (x >= IndepMax_.Get(indep)) IndepMax_.Put(indep, x);
  if (x <= IndepMin_.Get(indep)) IndepMin_.Put(indep, x);
}

void TvlkFit::SetY(int point, double y) { Y_.Put(point, y); }

void TvlkFit::SetIndepName(int j, const std::string& name) {
  // Names are numbered from 1, and numbers below 1 are ignored. The list grows with empty names,
  // which GetIndepName shows in their default form.
  if (j < 1) return;
  if (static_cast<int>(IndepNames_.size()) < j) IndepNames_.resize(static_cast<std::size_t>(j));
  IndepNames_[static_cast<std::size_t>(j - 1)] = name;
}

std::string TvlkFit::GetIndepName(int j) const {
  if (j >= 1 && j <= static_cast<int>(IndepNames_.size()) && !IndepNames_[static_cast<std::size_t>(j - 1)].empty())
    return IndepNames_[static_cast<std::size_t>(j - 1)];
  // An unnamed or out-of-range independent j reads as "X[j]", such as "X[2]".
  return "X[" + std::to_string(j) + "]";
}

void TvlkFit::SwapXY() {
  // Only the first independent trades places with y. Its bounds become the range of the old y
  // values, restarting at point 1 or when a bound is missing.
  for (int i = 1; i <= GetNumPoints(); ++i) {
    const double y = Y_.Get(i);
    if (i == 1 || !IndepMax_.Has(1) || !IndepMin_.Has(1)) {
      IndepMax_.Put(1, y);
      IndepMin_.Put(1, y);
    } else {
      IndepMax_.Put(1, std::max(IndepMax_.Get(1), y));
      IndepMin_.Put(1, std::min(IndepMin_.Get(1), y));
    }
    const double x = Data_.Get(i, 1);
    Data_.Put(i, 1, y);
    Y_.Put(i, x);
  }
}

// Evaluates the fitted model at x given in the caller's units: x[0] is independent 1. Means stored
// by a centered fit are subtracted first, and a LogY fit's value is returned through exp.
long double TvlkFit::ModelAt(const std::vector<double>& x) const {
  if (!OnFunction) throw EvlkFitError("The fit has no model function");
  TvlkDoubleList row(1);
  for (std::size_t j = 0; j < x.size(); ++j) {
    const int indep = static_cast<int>(j) + 1;
    const double mean = Centered && IndepMean_.Has(indep) ? IndepMean_.Get(indep) : 0.0;
    row.Add(x[j] - mean);
  }
  const long double value = OnFunction(row, Params_);
  return LogY ? std::exp(value) : value;
}

void TvlkFit::CurveFit() {
  succeeded_ = false;
  refusal_.clear();
  // TrackMinMax stays false during the fit and is true afterwards on every path, whatever it was
  // before.
  TrackMinMax = false;
  // RunFit centers Data_ and takes logs of Y_ in place, so the caller's values are copied here and
  // put back on success, on a refused fit and on every exception.
  const TvlkDoubleMatrix callerData = Data_;
  const TvlkDoubleList callerY = Y_;
  const auto restoreCallerData = [&] {
    Data_ = callerData;
    Y_ = callerY;
    TrackMinMax = true;
  };
  try {
    const bool fitted = RunFit();
    restoreCallerData();
    if (!fitted) return;
    // YFit_ was fitted on ln y; exp brings it back to the restored Y_ scale before the statistics
    // compare them.
    if (LogY)
      for (int i = 1; i <= YFit_.Count(); ++i) YFit_.Put(i, std::exp(YFit_.Get(i)));
    CalcStatistics();
    succeeded_ = true;
  } catch (const EvlkFitError&) {
    restoreCallerData();
    // A fit error is recorded as a floating-point failure before it is rethrown; other exceptions
    // leave ExitCode as it was.
    ExitCode = feFloatingPointError;
    throw;
  } catch (...) {
    restoreCallerData();
    throw;
  }
}

// Returns true only when the fit converged. It throws EvlkFitError for missing callbacks or
// weights, a non-positive y under LogY, or weights that sum to zero.
bool TvlkFit::RunFit() {
  if (!OnFunction || !OnDerivatives) throw EvlkFitError("The fit has no model function");
  StepState state;
  state.numPoints = GetNumPoints();
  const int n = state.numPoints;
  if (n > 0) Data_.Row(n);  // every point has a row of x values

  // Each independent is shifted by its mean over the n points: x values 1, 2, 3 have mean 2 and
  // become -1, 0, 1.
  if (Centered && n > 0) {
    for (int j = 1; j <= GetNumIndep(); ++j) {
      long double sum = 0;
      for (int i = 1; i <= n; ++i) sum += Data_.Get(i, j);
      const double mean = static_cast<double>(sum / n);
      IndepMean_.Put(j, mean);
      for (int i = 1; i <= n; ++i) Data_.Put(i, j, Data_.Get(i, j) - mean);
    }
  }
  if (LogY) {
    for (int i = 1; i <= n; ++i) {
      const double y = Y_.Get(i);
      if (!(y > 0))
        throw EvlkFitError(TranslateWith("The value %1 at data point %2 is not positive and has no logarithm",
                                         {FormatSignificant(y), std::to_string(i)}));
      Y_.Put(i, std::log(y));
    }
  }
  NumFunctionCalls = 0;
  NumDerivativeCalls = 0;
  // WeightMode 0 gives every point weight 1. Any other mode needs a finite weight from the caller
  // for each point.
  if (WeightMode == 0) {
    for (int i = 1; i <= n; ++i) Weights_.Put(i, 1.0);
  } else {
    for (int i = 1; i <= n; ++i)
      if (!Weights_.Has(i) || !std::isfinite(Weights_.Get(i)))
        throw EvlkFitError("Data point " + std::to_string(i) + " has no weight");
  }

  // A negative sigma set before the fit holds its parameter fixed; the trace prints such
  // parameters as "fixed".
  for (int k = 1; k <= GetNumParams(); ++k)
    if (!ParamSigma_.Has(k) || ParamSigma_.Get(k) >= 0) state.freeParams.push_back(k);
  const int numFree = static_cast<int>(state.freeParams.size());
  // There must be more points than free parameters, since ChiSquare divides by their difference: 3
  // free parameters and 3 points are refused.
  if (numFree >= n) {
    ExitCode = feTooFewPoints;
    if (OnMessage)
      OnMessage("ERROR: Nvar = " + std::to_string(numFree) + " >= Npts = " + std::to_string(n) + " in CurveFit");
    return false;
  }
  // Parameters without a sigma get 0, so every later ParamSigma_.Get finds a value.
  for (int k = 1; k <= GetNumParams(); ++k)
    if (!ParamSigma_.Has(k)) ParamSigma_.Put(k, 0.0);
  for (int i = 1; i <= n; ++i)
    state.weightSum += WeightMode >= 2 ? 1.0L : static_cast<long double>(Weights_.Get(i));
  if (!(state.weightSum > 0)) throw EvlkFitError("The weights of the data points sum to zero");

  state.lambda = StartLambda;
  // A refused design returns false with ExitCode and refusal_ already set by RefuseDesign.
  const StepOutcome first = MarquardtStep(state);
  if (first == StepOutcome::Refused) return false;
  bool failed = first == StepOutcome::Failed;
  Iterations = 1;
  WriteTrace(state.lambda);
  std::vector<double> oldParams = Params_.Items();
  double oldChiSqr = ChiSqr;
  bool paramsConverged = false;
  bool chiSqrConverged = false;
  // Stops at the first convergence, at a failed step or when Iterations reaches MaxIterations.
  while (!paramsConverged && !chiSqrConverged && !failed && Iterations < MaxIterations) {
    failed = MarquardtStep(state) != StepOutcome::Accepted;
    ++Iterations;
    WriteTrace(state.lambda);
    if (failed) break;
    paramsConverged = true;
    for (int k = 1; k <= GetNumParams(); ++k) {
      const double a = Params_.Get(k);
      // Every parameter must move by no more than ParamTolerance times its value. The negated test
      // counts a NaN as not converged. With tolerance 1e-5, a = 2.0 may move up to 2e-5.
      if (!(std::fabs(oldParams[static_cast<std::size_t>(k - 1)] - a) <= ParamTolerance * std::fabs(a))) {
        paramsConverged = false;
        break;
      }
    }
    // A step that no longer lowers chi-square has reached the minimum too.
    chiSqrConverged = ChiSqr <= oldChiSqr && std::fabs(oldChiSqr - ChiSqr) <= ChiSqrTolerance * ChiSqr;
    oldParams = Params_.Items();
    oldChiSqr = ChiSqr;
  }
  // Parameter convergence wins over chi-square convergence. A failed step gives feLambdaOverflow,
  // and running out of iterations gives feOtherExit.
  ExitCode = paramsConverged   ? feParamsConverged
             : chiSqrConverged ? feChiSqrConverged
             : failed          ? feLambdaOverflow
                               : feOtherExit;
  return ExitCode <= feChiSqrConverged;
}

namespace {
const TvlkDoubleList& EmptyRow() {
  // Points without a row get this empty list numbered from 1; it is static so a reference to it
  // can be returned.
  static const TvlkDoubleList empty(1);
  return empty;
}
}  // namespace

// Fills YFit_ for trial parameters without touching Params_, counting each model call.
void TvlkFit::EvaluateAll(const TvlkDoubleList& params, StepState& state) {
  for (int i = 1; i <= state.numPoints; ++i) {
    const TvlkDoubleList* row = Data_.FindRow(i);
    const long double value = OnFunction(row ? *row : EmptyRow(), params);
    ++NumFunctionCalls;
    YFit_.Put(i, static_cast<double>(value));
  }
}

long double TvlkFit::ChiSquare(const StepState& state) const {
  // Reduced chi-square: n/S times the weighted sum of squared residuals, divided by n minus the
  // free parameters. With unit weights S = n, so 5 points, 2 free parameters and a sum of 3 give
  // 1.
  long double sum = 0;
  for (int i = 1; i <= state.numPoints; ++i) {
    const long double r = static_cast<long double>(Y_.Get(i)) - YFit_.Get(i);
    sum += Weights_.Get(i) * r * r;
  }
  const int numFree = static_cast<int>(state.freeParams.size());
  return state.numPoints / state.weightSum * sum / (state.numPoints - numFree);
}

bool TvlkFit::RefuseDesign(const std::vector<long double>& alpha, int numFree) {
  // The model's own refusal from DesignRefusal comes first. Only when it gives none is the
  // numerical rank of the normal matrix checked.
  std::string why = DesignRefusal();
  std::uint8_t code = feTooFewDistinctValues;
  if (why.empty()) {
    const int rank = NumericalRank(alpha, numFree);
    if (rank < numFree) {
      code = feRankDeficient;
      why = TranslateWith("The data determine only %1 of the %2 free parameters (singular normal matrix)",
                          {std::to_string(rank), std::to_string(numFree)});
    }
  }
  if (why.empty()) return false;
  ExitCode = code;
  refusal_ = why;
  if (OnMessage) OnMessage("ERROR: " + why);
  return true;
}

// alpha holds the weighted products of derivatives over the free parameters and beta the weighted
// derivatives times residuals, both at the current Params_. Trials with growing lambda follow
// until one does not raise chi-square.
TvlkFit::StepOutcome TvlkFit::MarquardtStep(StepState& state) {
  const std::vector<int>& free = state.freeParams;
  const int nf = static_cast<int>(free.size());
  // Row-major index into the nf by nf matrices.
  const auto at = [nf](int p, int q) { return static_cast<std::size_t>(p * nf + q); };
  std::vector<long double> alpha(static_cast<std::size_t>(nf * nf), 0.0L);
  std::vector<long double> beta(static_cast<std::size_t>(nf), 0.0L);
  // OnParameters sees the current parameters here and each trial's parameters below; OnIteration
  // sees them once per step.
  if (OnParameters) OnParameters(Params_);
  if (OnIteration) OnIteration(Params_);

  for (int i = 1; i <= state.numPoints; ++i) {
    const TvlkDoubleList* found = Data_.FindRow(i);
    const TvlkDoubleList& row = found ? *found : EmptyRow();
    const long double value = OnFunction(row, Params_);
    ++NumFunctionCalls;
    YFit_.Put(i, static_cast<double>(value));
    state.derivatives.Clear();
    // One zero per parameter, numbered from 1, so Get(k) is the derivative by parameter k even
    // when OnDerivatives fills only some.
    for (int k = 1; k <= GetNumParams(); ++k) state.derivatives.Add(0.0);
    OnDerivatives(row, Params_, state.derivatives);
    ++NumDerivativeCalls;
    const long double w = Weights_.Get(i);
    const long double residual = static_cast<long double>(Y_.Get(i)) - value;
    for (int p = 0; p < nf; ++p) {
      const long double dp = state.derivatives.Get(free[static_cast<std::size_t>(p)]);
      beta[static_cast<std::size_t>(p)] += w * residual * dp;
      // Only the lower triangle is summed here; it is mirrored below.
      for (int q = 0; q <= p; ++q) alpha[at(p, q)] += w * dp * state.derivatives.Get(free[static_cast<std::size_t>(q)]);
    }
  }
  for (int p = 0; p < nf; ++p) {
    // Scaling divides by the square root of each diagonal entry, so a zero or non-finite one stops
    // the fit.
    if (!(alpha[at(p, p)] > 0) || !std::isfinite(static_cast<double>(alpha[at(p, p)])))
      throw EvlkFitError(TranslateWith("Parameter A%1 has no derivative at any data point (singular normalisation)",
                                       {std::to_string(free[static_cast<std::size_t>(p)])}));
    for (int q = 0; q < p; ++q) alpha[at(q, p)] = alpha[at(p, q)];
  }
  // A linear model's normal matrix is the same at every step: one look at
  // the first tells whether the data can fix the parameters at all.
  if (!state.designChecked) {
    state.designChecked = true;
    if (RefuseDesign(alpha, nf)) return StepOutcome::Refused;
  }
  // YFit_ was just filled at the current parameters, so chi1 is the value a trial must not exceed.
  const long double chi1 = ChiSquare(state);
  const long double weightsPerPoint = state.weightSum / state.numPoints;

  std::vector<long double> array(alpha.size());
  for (int tries = 1;; ++tries) {
    // The matrix is scaled to unit diagonal and then gets 1 + lambda on it. It is rebuilt on each
    // try because InvertMatrix overwrites it.
    for (int p = 0; p < nf; ++p)
      for (int q = 0; q < nf; ++q)
        array[at(p, q)] = alpha[at(p, q)] / std::sqrt(alpha[at(p, p)] * alpha[at(q, q)]);
    for (int p = 0; p < nf; ++p) array[at(p, p)] = 1 + static_cast<long double>(state.lambda);
    const long double det = InvertMatrix(array, nf);
    if (det == 0 || !std::isfinite(static_cast<double>(det))) throw EvlkFitError(TranslateText("Singular matrix in the fit"));

    // Each free parameter shifts by the inverse's row times beta, with the scaling undone by
    // dividing by the square roots of the diagonal; fixed parameters keep their values.
    state.trial = Params_;
    for (int p = 0; p < nf; ++p) {
      long double shift = 0;
      for (int q = 0; q < nf; ++q)
        shift += beta[static_cast<std::size_t>(q)] * array[at(p, q)] / std::sqrt(alpha[at(p, p)] * alpha[at(q, q)]);
      const int k = free[static_cast<std::size_t>(p)];
      state.trial.Put(k, static_cast<double>(state.trial.Get(k) + shift));
    }
    if (OnParameters) OnParameters(state.trial);
    EvaluateAll(state.trial, state);
    const long double chi = ChiSquare(state);
    // ChiSqr takes every trial's value, so after a failed step it holds the last rejected one.
    ChiSqr = static_cast<double>(chi);
    // An equal chi-square is accepted too, which lets a flat minimum end the loop through
    // chi-square convergence.
    if (chi <= chi1) {
      for (int p = 0; p < nf; ++p) {
        const int k = free[static_cast<std::size_t>(p)];
        Params_.Put(k, state.trial.Get(k));
        // A parameter's error comes from its diagonal of the scaled inverse over its alpha
        // diagonal. With WeightMode 2 or more it is taken as it stands; otherwise it is scaled by
        // chi-square times S/n.
        const long double ratio = array[at(p, p)] / alpha[at(p, p)];
        const long double sigma =
            WeightMode >= 2 ? std::sqrt(std::fabs(ratio)) : std::sqrt(std::fabs(ratio * chi * weightsPerPoint));
        ParamSigma_.Put(k, static_cast<double>(sigma));
      }
      state.lambda = std::max(state.lambda / 10, MinLambda);
      return StepOutcome::Accepted;
    }
    state.lambda *= 10;
    if (state.lambda > MaxLambda || tries > MaxTries) return StepOutcome::Failed;
  }
}

// Inverts the n by n row-major matrix in place by Gauss-Jordan elimination with full pivoting and
// returns the product of the pivots. On an exchange one of the two lines is negated, so that
// product stays the determinant. Returns 0 when the remaining block is all zero, leaving a partly
// changed.
long double TvlkFit::InvertMatrix(std::vector<long double>& a, int n) {
  const auto at = [n](int i, int j) -> std::size_t { return static_cast<std::size_t>(i * n + j); };
  std::vector<int> pivotRow(static_cast<std::size_t>(n)), pivotCol(static_cast<std::size_t>(n));
  long double det = 1;
  for (int k = 0; k < n; ++k) {
    long double amax = 0;
    int row = k, col = k;
    for (int i = k; i < n; ++i)
      for (int j = k; j < n; ++j)
        if (std::fabs(a[at(i, j)]) >= std::fabs(amax)) {  // the later of equal magnitudes wins
          amax = a[at(i, j)];
          row = i;
          col = j;
        }
    // The matrix is already partly transformed when this returns; the caller throws on a zero
    // result.
    if (amax == 0) return 0;
    pivotRow[static_cast<std::size_t>(k)] = row;
    pivotCol[static_cast<std::size_t>(k)] = col;
    if (row > k)
      for (int j = 0; j < n; ++j) {
        const long double saved = a[at(k, j)];
        a[at(k, j)] = a[at(row, j)];
        a[at(row, j)] = -saved;
      }
    if (col > k)
      for (int i = 0; i < n; ++i) {
        const long double saved = a[at(i, k)];
        a[at(i, k)] = a[at(i, col)];
        a[at(i, col)] = -saved;
      }
    // The pivot column is scaled by -1/pivot, the rest updated by the rank-one product, the pivot
    // row divided, and the pivot replaced by its reciprocal.
    for (int i = 0; i < n; ++i)
      if (i != k) a[at(i, k)] = -a[at(i, k)] / amax;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (i != k && j != k) a[at(i, j)] += a[at(i, k)] * a[at(k, j)];
    for (int j = 0; j < n; ++j)
      if (j != k) a[at(k, j)] /= amax;
    a[at(k, k)] = 1 / amax;
    det *= amax;
  }
  // Exchanges are undone in reverse order. A column exchange of the matrix becomes a row exchange
  // of its inverse and a row exchange a column exchange, with the opposite sign.
  for (int k = n - 1; k >= 0; --k) {
    const int col = pivotCol[static_cast<std::size_t>(k)];
    if (col > k)
      for (int j = 0; j < n; ++j) {
        const long double saved = a[at(k, j)];
        a[at(k, j)] = -a[at(col, j)];
        a[at(col, j)] = saved;
      }
    const int row = pivotRow[static_cast<std::size_t>(k)];
    if (row > k)
      for (int i = 0; i < n; ++i) {
        const long double saved = a[at(i, k)];
        a[at(i, k)] = -a[at(i, row)];
        a[at(i, row)] = saved;
      }
  }
  return det;
}

// Pivoted Cholesky on a copy scaled to unit diagonal, taking the largest remaining diagonal each
// time; returns the number of pivots above the tolerance. Two identical derivative columns give
// [[1,1],[1,1]], whose remainder after the first pivot is 0, so the rank is 1.
int TvlkFit::NumericalRank(const std::vector<long double>& a, int n) {
  const auto at = [n](int i, int j) -> std::size_t { return static_cast<std::size_t>(i * n + j); };
  std::vector<long double> c(a.size());
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) c[at(i, j)] = a[at(i, j)] / std::sqrt(a[at(i, i)] * a[at(j, j)]);
  // The derivatives arrive as doubles: a remainder within their rounding,
  // summed over the columns, is no information.
  const long double tolerance = n * static_cast<long double>(std::numeric_limits<double>::epsilon());
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    for (int j = k + 1; j < n; ++j)
      if (c[at(j, j)] > c[at(pivot, pivot)]) pivot = j;
    if (!(c[at(pivot, pivot)] > tolerance)) return k;
    for (int j = 0; j < n; ++j) std::swap(c[at(k, j)], c[at(pivot, j)]);
    for (int i = 0; i < n; ++i) std::swap(c[at(i, k)], c[at(i, pivot)]);
    const long double root = std::sqrt(c[at(k, k)]);
    for (int i = k + 1; i < n; ++i) c[at(i, k)] /= root;
    for (int i = k + 1; i < n; ++i)
      for (int j = k + 1; j <= i; ++j) {
        c[at(i, j)] -= c[at(i, k)] * c[at(j, k)];
        c[at(j, i)] = c[at(i, j)];
      }
  }
  return n;
}

// Works from the restored Y_ and the fitted YFit_ in the caller's units. It starts from a copy of
// Stats, so MSRegression and FValue keep old values when DFRegression is not positive. Stats
// changes only at the end, so a throw leaves it as it was.
void TvlkFit::CalcStatistics() {
  const int n = GetNumPoints();
  const int np = GetNumParams();
  TvlkFitStatistics s = Stats;
  long double sumY = 0, sumR = 0, sumR2 = 0;
  double maxResidual = 0, maxRel = 0;
  int maxAt = 0, maxRelAt = 0;
  for (int i = 1; i <= n; ++i) {
    const double y = Y_.Get(i);
    const double r = y - YFit_.Get(i);
    if (!std::isfinite(r)) throw EvlkFitError(TranslateWith("The fitted value at data point %1 is not finite", {std::to_string(i)}));
    sumY += y;
    sumR += r;
    sumR2 += static_cast<long double>(r) * r;
    // The largest absolute residual keeps its sign; on ties the earlier point stays.
    if (i == 1 || std::fabs(r) > std::fabs(maxResidual)) {
      maxResidual = r;
      maxAt = i;
    }
    // Relative residual in percent of y; a zero y counts as 0.
    const double rel = y != 0 ? r / y * 100 : 0.0;
    if (i == 1 || std::fabs(rel) > std::fabs(maxRel)) {
      maxRel = rel;
      maxRelAt = i;
    }
  }
  s.MeanY = static_cast<double>(sumY / n);
  s.MeanResidual = static_cast<double>(sumR / n);
  s.SumResiduals = static_cast<double>(sumR);
  s.Bias = s.MeanResidual;
  s.SSResiduals = static_cast<double>(sumR2);
  s.MaxResidual = maxResidual;
  s.MaxResidualAt = maxAt;
  s.MaxRelResidual = maxRel;
  s.MaxRelResidualAt = maxRelAt;
  // Degrees of freedom count all parameters, fixed ones too: 10 points and 3 parameters give 9
  // total, 7 residual and 2 regression.
  s.DFTotal = n - 1;
  s.DFResidual = n - np;
  s.DFRegression = s.DFTotal - s.DFResidual;
  long double ssTotal = 0;
  for (int i = 1; i <= n; ++i) {
    const long double d = Y_.Get(i) - static_cast<long double>(s.MeanY);
    ssTotal += d * d;
  }
  s.SSTotal = static_cast<double>(ssTotal);
  s.SSRegression = s.SSTotal - s.SSResiduals;
  // This works out to n minus the parameter count, so 10 points and 3 parameters give 7; it is
  // zero when points equal parameters.
  const int varianceDF = n - s.DFRegression - 1;
  if (varianceDF == 0) throw EvlkFitError("No degrees of freedom left for the variance");
  s.Variance = s.SSResiduals / varianceDF;
  // -1 marks R^2 as undefined when all y are equal, and the adjusted value then is -1 too.
  // Otherwise R^2 0.9 with 9 and 7 degrees of freedom adjusts to 1 - 0.1·9/7 ≈ 0.871.
  s.R2 = s.SSTotal != 0 ? s.SSRegression / s.SSTotal : -1.0;
  // Each of the NP parameters costs a degree of freedom, the mean among them.
  s.AdjustedR2 = s.R2 >= 0 && s.DFResidual > 0 ? 1 - (1 - s.R2) * s.DFTotal / s.DFResidual : -1.0;
  s.StdDeviation = std::sqrt(s.Variance);
  if (s.DFRegression > 0) {
    s.MSRegression = s.SSRegression / s.DFRegression;
    // An exact fit has no residual variance: its F-value is infinite.
    s.FValue = s.Variance != 0 ? s.MSRegression / s.Variance : std::numeric_limits<double>::infinity();
  }
  Stats = s;
}

// ---------------------------------------------------------------------------
// Reports

int TvlkFit::LongestIndepNameLength() const {
  // Name lengths in bytes, used to pad names so the '=' signs line up.
  int longest = 0;
  for (int j = 1; j <= GetNumIndep(); ++j) longest = std::max(longest, static_cast<int>(GetIndepName(j).size()));
  return longest;
}

// One line per independent with its x at point, padded to the longest name plus one. Data_ is back
// in the caller's units after a fit.
void TvlkFit::AddIndepLines(std::vector<std::string>& lines, const std::string& prefix, int point) const {
  const int longest = LongestIndepNameLength();
  for (int j = 1; j <= GetNumIndep(); ++j) {
    const std::string name = GetIndepName(j);
    const std::string pad(static_cast<std::size_t>(longest - static_cast<int>(name.size()) + 1), ' ');
    lines.push_back(prefix + "    " + name + pad + "= " + FormatSignificant(Data_.Get(point, j)));
  }
}

void TvlkFit::WriteTrace(double lambda) const {
  // Writes one block per step, and only when Trace is set and OnMessage exists.
  if (!Trace || !OnMessage) return;
  OnMessage("Iter = " + std::to_string(Iterations));
  for (int k = 1; k <= GetNumParams(); ++k) {
    const double sigma = ParamSigma_.Has(k) ? ParamSigma_.Get(k) : 0.0;
    std::string line = ParamLabel(k, GetNumParams()) + "= " + ExponentText(Params_.Get(k), 7, 2);
    line += sigma < 0 ? "  fixed" : "  +/-  " + ExponentText(sigma, 7, 2);
    OnMessage(line);
  }
  OnMessage("Sqrt(ChiSqr) = " + ExponentText(std::sqrt(std::fabs(ChiSqr)), 7, 2) +
            "     Flamda = " + ExponentText(lambda, 7, 2));
  OnMessage(std::string(53, '-'));
}

void TvlkFit::WriteReport(std::vector<std::string>& lines, const std::string& prefix, bool residualTable,
                          bool declaration) const {
  // Every line gets the prefix except the page marker of the residual table.
  const auto add = [&](const std::string& text) { lines.push_back(prefix + text); };
  const std::string stars(62, '*');
  const int n = GetNumPoints();
  const int np = GetNumParams();
  const int longest = LongestIndepNameLength();
  const auto pad = [&](const std::string& name) {
    return std::string(static_cast<std::size_t>(longest - static_cast<int>(name.size()) + 1), ' ');
  };
  const TvlkFitStatistics& s = Stats;

  add(stars);
  add(StarredTitle(TranslateText("Fit Statistics"), stars.size()));
  add(stars);
  add("");
  // When succeeded_ is false but ExitCode still names a converged fit, whether no fit ran or its
  // statistics failed, the report says it was not fitted.
  add(succeeded_ || ExitCode > feChiSqrConverged ? ExitText(ExitCode) : TranslateText("Failure - not fitted."));
  if (!refusal_.empty()) add(refusal_ + ".");
  if (succeeded_) {
    add(TranslateText("Max relative residual [%]") + " = " +
        FormatStatValue(TvlkFloatFormat::Fixed, 7, 3, s.MaxRelResidual));
    add("  " + TranslateText("Occured at:"));
    AddIndepLines(lines, prefix, s.MaxRelResidualAt);
  }
  if (Centered) {
    add(TranslateText("Independent variables are centered around:"));
    for (int j = 1; j <= GetNumIndep(); ++j) {
      const std::string name = GetIndepName(j);
      if (IndepMean_.Has(j)) add("    " + name + "_m" + pad(name) + "= " + FormatSignificant(IndepMean_.Get(j)));
    }
  }
  TLabelledRows counts(' ');
  counts.Row(N_("Number of datapoints"), std::to_string(n));
  counts.Row(N_("Number of iterations"), std::to_string(Iterations));
  counts.Row(N_("Number of evaluation function calls"), std::to_string(NumFunctionCalls));
  counts.Row(N_("Number of derivative function calls"), std::to_string(NumDerivativeCalls));
  counts.Write(add);
  add("");
  // A failed fit's report ends after the counts.
  if (!succeeded_) return;

  if (OnFitExpression) {
    add(TranslateText("Fit expression:"));
    bool more = true;
    // OnFitExpression gives one line per call until it returns false; the line of that last call
    // is written too.
    while (more) {
      std::string line;
      more = OnFitExpression(line);
      add("    " + line);
    }
  }
  add(TranslateText("Fit parameters:"));
  // With no regression degrees of freedom the table drops the probability column and its rule is
  // 49 characters wide instead of 62.
  const bool narrow = s.DFRegression < 1;
  const std::string heading = ParamHeading(!narrow);
  add(heading);
  // The rule is never narrower than the heading, which translated titles can widen.
  add(std::string(std::max<std::size_t>(narrow ? 49 : 62, TextWidth(heading)), '='));
  for (int k = 1; k <= np; ++k) {
    const double a = Params_.Get(k);
    const double sigma = ParamSigma_.Get(k);
    std::string row = ParamLabel(k, np) + "  " + FV(a) + "  " + FV(sigma);
    // A zero sigma gives no t-value, and the row ends after the sigma.
    if (sigma != 0) {
      const double t = a / sigma;
      if (narrow) {
        row += "  " + FV(t);
      } else {
        // The t-value of a parameter has the residual degrees of freedom.
        const double p = TProbability(s.DFResidual, std::fabs(t));
        // A non-finite probability drops both the t-value and P from the row.
        if (std::isfinite(p)) row += "  " + FV(t) + "  " + FP(1 - p);
      }
    }
    add(row);
  }
  add("");
  const std::string error = TranslateText("ERROR");
  TLabelledRows stats('.');
  // A negative value marks R^2 as undefined, printed as NaN.
  stats.Row(N_("Regression coefficient R^2"), s.R2 < 0 ? std::string("NaN") : FV(s.R2));
  stats.Row(N_("DF adjustet Regression coefficient"), s.AdjustedR2 < 0 ? std::string("NaN") : FV(s.AdjustedR2));
  stats.Row(N_("Max residual"), FV(s.MaxResidual));
  stats.Row(N_("Max residual at data-point"), FI(s.MaxResidualAt));
  // Text-only lines stand between the rows without changing the label width.
  stats.Line("  " + TranslateText("Where:"));
  std::vector<std::string> where;
  AddIndepLines(where, "", s.MaxResidualAt);
  for (std::string& line : where) stats.Line(std::move(line));
  stats.Row(N_("Max relative residual [%]"), FV(s.MaxRelResidual));
  stats.Row(N_("Max relative residual at data-point"), FI(s.MaxRelResidualAt));
  stats.Row(N_("Standard deviation"), FV(s.StdDeviation));
  if (s.DFRegression > 0) {
    stats.Row(N_("F-value"), FV(s.FValue));
    const double p = FProbability(s.DFRegression, s.DFResidual, s.FValue);
    // 1 - p is the chance of an F this large or larger; a non-finite p prints the error text.
    stats.Row(N_("P(use mean)"), std::isfinite(p) ? FP(1 - p) : error);
  }
  stats.Row(N_("Bias"), FV(s.Bias));
  stats.Row(N_("Total degree of freedom"), FI(s.DFTotal));
  stats.Row(N_("Degree of freedom for regression"), FI(s.DFRegression));
  stats.Row(N_("Degree of freedom for residuals"), FI(s.DFResidual));
  stats.Row(N_("Sum of residuals"), FV(s.SumResiduals));
  stats.Row(N_("Sum of squares of residuals"), FV(s.SSResiduals));
  stats.Row(N_("Total corrected sum of squares"), FV(s.SSTotal));
  stats.Row(N_("Regression sum of squares"), FV(s.SSRegression));
  stats.Row(N_("Mean sum of squares of residuals (variance)"), FV(s.Variance));
  if (s.DFRegression > 0) stats.Row(N_("Regression mean sum of squares"), FV(s.MSRegression));
  stats.Row(N_("Mean value of y-values"), FV(s.MeanY));
  stats.Row(N_("Mean value of residuals"), FV(s.MeanResidual));
  stats.Write(add);
  add("");

  // The declaration is source code: only its heading is report text.
  if (declaration) {
    // Values go five to a line with commas and the last one closes the list: 7 parameters give A1
    // to A5 on one line and A6, A7 and ");" on the next.
    add(TranslateText("Pascal declaration:"));
    add("  type");
    add("    TCoeffArray = array[1.." + std::to_string(np) + "] of Double;");
    add("  const");
    add("    A : TCoeffArray = (");
    std::string line = "      ";
    for (int k = 1; k < np; ++k) {
      line += FV(Params_.Get(k)) + ",";
      if (k % 5 == 0) {
        add(line);
        line = "      ";
      }
    }
    if (np >= 1) line += FV(Params_.Get(np));
    add(line + ");");
    if (Centered)
      for (int j = 1; j <= GetNumIndep(); ++j)
        if (IndepMean_.Has(j)) add("    " + GetIndepName(j) + "_m" + " = " + FV(IndepMean_.Get(j)) + ";");
    // OnPascalLines gives one code line per call until it returns false; the line of that last
    // call is written too.
    if (OnPascalLines) {
      bool more = true;
      while (more) {
        std::string code;
        more = OnPascalLines(code);
        add("  " + code);
      }
    }
    add("");
  }

  if (residualTable) {
    // The marker line goes in without the prefix.
    lines.push_back("\\p");
    add(TranslateText("Residual calculated as: (Data minus Calculated)"));
    add(TranslateText("Relative residual calculated as: (Data minus Calculated)/Data"));
    add("");
    // The first column is narrowed by the prefix's length; the others are 16 wide.
    std::string heading = "  " + CenterText(GetIndepName(1), 15 - static_cast<int>(prefix.size()));
    for (int j = 2; j <= GetNumIndep(); ++j) heading += CenterText(GetIndepName(j), 16);
    for (const char* title : {N_("Data value"), N_("Calculated value"), N_("Residual"), N_("Relative residual [%]")})
      heading += CenterText(TranslateText(title), 16);
    add(heading);
    add(std::string(TextWidth(heading), '='));
    for (int i = 1; i <= n; ++i) {
      std::string row;
      for (int j = 1; j <= GetNumIndep(); ++j) row += FV(Data_.Get(i, j)) + "   ";
      const double y = Y_.Get(i);
      const double yfit = YFit_.Get(i);
      row += FV(y) + "   " + FV(yfit) + "   " + FV(y - yfit) + "   ";
      // A zero y has no relative residual and prints NaN.
      row += y != 0 ? FV((y - yfit) / y * 100) : prefix + "NaN";
      add(row);
    }
  }
}

// Shorter report of a successful fit, with labels lined up by dots.
void TvlkFit::WriteSummary(std::vector<std::string>& lines, const std::string& prefix) const {
  const auto add = [&](const std::string& text) { lines.push_back(prefix + text); };
  if (!succeeded_) {
    add(TranslateText("Failure"));
    return;
  }
  const TvlkFitStatistics& s = Stats;
  std::string maxRel = FormatStatValue(TvlkFloatFormat::Fixed, 7, 3, s.MaxRelResidual);
  // The leading space of a positive value is dropped, since the value follows " = ".
  if (!maxRel.empty() && maxRel.front() == ' ') maxRel.erase(0, 1);
  add(TranslateText("Successful fit"));
  add(TranslateText("Max residual [%]") + " = " + maxRel);
  add("  " + TranslateText("Occured at:"));
  AddIndepLines(lines, prefix, s.MaxRelResidualAt);
  add("");
  TLabelledRows stats('.');
  stats.Row(N_("R^2"), FV(s.R2));
  stats.Row(N_("Max abs residual"), FV(s.MaxResidual));
  stats.Row(N_("Std. deviation"), FV(s.StdDeviation));
  if (s.DFRegression > 0) {
    stats.Row(N_("F-value"), FV(s.FValue));
    const double p = FProbability(s.DFRegression, s.DFResidual, s.FValue);
    stats.Row(N_("P(use mean)"), std::isfinite(p) ? FP(1 - p) : TranslateText("ERROR"));
  }
  stats.Row(N_("Bias"), FV(s.Bias));
  stats.Row(N_("Variance"), FV(s.Variance));
  stats.Row(N_("Mean of y-values"), FV(s.MeanY));
  stats.Row(N_("Mean of residuals"), FV(s.MeanResidual));
  stats.Write(add);
}

}  // namespace quelvor
