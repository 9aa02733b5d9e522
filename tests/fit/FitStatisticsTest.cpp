/*
 * Tests the fitting core. It compares F and t probabilities with closed forms and with a numerical
 * integral, and checks number formatting and centring, the default-filled matrix and list
 * containers, full-pivot inversion and numerical rank. It then checks how TVlkPolyFit refuses data
 * that cannot fix its parameters, the layout of its report and summary (also under a translation),
 * edge cases of the statistics, logarithmic fits, arithmetic errors, SwapXY and the iteration
 * trace. LineFit wraps a one-independent polynomial fit. HasLine and LineStarting search the
 * report lines. The translation test resets the translator before its assertions, so a failure
 * there does not leave other tests translated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/vlkTranslate.h"
#include "fit/CvlkStatistics.h"
#include "fit/FPolynomial.h"
#include "fit/vlkFitTexts.h"

namespace quelvor {
namespace {

// P(F' <= f) by integrating the F density, substituting F' = s^2 so that the
// integrand stays finite at 0.
double FDistributionByQuadrature(int m, int n, double f) {
  // The log of the F density's normalising constant, Γ((m+n)/2) / (Γ(m/2) Γ(n/2)) · (m/n)^(m/2).
  // It is computed through lgamma so large degrees do not overflow.
  const double logNorm = std::lgamma((m + n) / 2.0) - std::lgamma(m / 2.0) - std::lgamma(n / 2.0) +
                         m / 2.0 * std::log(static_cast<double>(m) / n);
  const auto integrand = [&](double s) {
    // With x = s², dx = 2s ds, so the integrand behaves like s^(m-1) near 0. At s = 0 it is 2·norm
    // for m = 1 and 0 for larger m, and this branch avoids taking log(0).
    if (s == 0) return m == 1 ? 2 * std::exp(logNorm) : 0.0;
    const double x = s * s;
    return 2 * s * std::exp(logNorm + (m / 2.0 - 1) * std::log(x) - (m + n) / 2.0 * std::log1p(m * x / n));
  };
  // Simpson's rule on [0, √f] needs an even number of steps: weights 1, 4, 2, …, 4, 1, with 4 on
  // odd i, and a final factor of h/3.
  const int steps = 200000;
  const double h = std::sqrt(f) / steps;
  double sum = integrand(0) + integrand(std::sqrt(f));
  for (int i = 1; i < steps; ++i) sum += integrand(i * h) * (i % 2 ? 4 : 2);
  return sum * h / 3;
}

TEST(FitProbabilities, ClosedFormsOfThePartExamples) {
  for (double f : {0.01, 0.5, 1.0, 3.7, 250.0}) {
    // Closed forms of the F distribution: F(2,2) has CDF f/(1+f), and F(1,1) has (2/π)·atan √f.
    EXPECT_NEAR(FProbability(2, 2, f), f / (1 + f), 1e-15) << f;
    EXPECT_NEAR(FProbability(1, 1, f), 2 / std::numbers::pi * std::atan(std::sqrt(f)), 1e-15) << f;
  }
  // Student's t with 2 degrees of freedom: P(|T| <= t) = t / sqrt(2 + t^2).
  for (double t : {0.3, 1.0, 4.0}) EXPECT_NEAR(TProbability(2, t), t / std::sqrt(2 + t * t), 1e-14) << t;
}

TEST(FitProbabilities, MatchTheFDistributionForEveryParityOfTheDegrees) {
  // m from 1 to 6 and n from 1 to 7 cover every mix of odd and even degrees. The 1e-8 bound allows
  // for the quadrature's own error.
  for (int m = 1; m <= 6; ++m)
    for (int n = 1; n <= 7; ++n)
      for (double f : {0.4, 2.0, 9.0})
        EXPECT_NEAR(FProbability(m, n, f), FDistributionByQuadrature(m, n, f), 1e-8) << m << " " << n << " " << f;
}

TEST(FitProbabilities, NotComputableGivesNaN) {
  // A zero statistic or zero degrees of freedom give NaN rather than 0. An infinite F gives
  // exactly 1.
  EXPECT_TRUE(std::isnan(FProbability(2, 3, 0.0)));
  EXPECT_TRUE(std::isnan(FProbability(0, 3, 1.0)));
  EXPECT_TRUE(std::isnan(FProbability(2, 0, 1.0)));
  EXPECT_TRUE(std::isnan(TProbability(3, 0.0)));
  EXPECT_EQ(FProbability(3, 4, INFINITY), 1.0);
}

TEST(FitNumberText, StatValuesSignificantValuesAndCentring) {
  struct Case {
    TvlkFloatFormat format;
    int precision, digits;
    double v;
    const char* text;
  };
  const Case stat[] = {
      {TvlkFloatFormat::Exponent, 7, 2, 998.2, " 998.20000000"},
      {TvlkFloatFormat::Exponent, 7, 2, 3.14159265358979, " 3.1415926500"},
      {TvlkFloatFormat::Exponent, 7, 2, -0.000123456789, "-0.0001234568"},
      {TvlkFloatFormat::Exponent, 7, 2, 12345.678, " 1.234568E+04"},
      {TvlkFloatFormat::Exponent, 7, 2, -2.5e-7, "-2.500000E-07"},
      {TvlkFloatFormat::Exponent, 7, 2, 0.0, " 0.000000E+00"},
      {TvlkFloatFormat::Exponent, 7, 2, 9.99999999e9, " 1.000000E+10"},
      {TvlkFloatFormat::Fixed, 9, 7, 0.99999999, " 1.0000000"},
      {TvlkFloatFormat::Fixed, 9, 7, 0.0123, " 0.0123000"},
      {TvlkFloatFormat::Fixed, 10, 0, 42, " 42"},
      {TvlkFloatFormat::Fixed, 7, 3, -12.3456, "-12.346"},
      {TvlkFloatFormat::Fixed, 7, 3, -0.0001, "0.000"},
  };
  // Non-negative values get a leading space in the sign position. Exponent switches to E notation
  // for large, tiny and zero values, and also when rounding reaches 1e10. Fixed -0.0001 rounds to
  // "0.000" with neither a sign nor a leading space.
  for (const Case& c : stat) EXPECT_EQ(FormatStatValue(c.format, c.precision, c.digits, c.v), c.text) << c.v;

  const std::pair<double, const char*> significant[] = {
      {1234.5, "1234.50"}, {0.000123, "0.00012"}, {3, "3"},        {2.5, "2.50"},
      {123456, "1.23E+5"}, {-7.25, "-7.25"},      {1e-6, "1.0E-6"}, {20.05, "20.050"},
  };
  // Whole numbers print without decimals (3), while 123456 and 1e-6 switch to E notation.
  for (const auto& [v, text] : significant) EXPECT_EQ(FormatSignificant(v), text) << v;

  // An odd leftover space goes on the right ("T" in 6 gives 2 spaces left and 3 right). Text
  // longer than the width comes back unchanged.
  EXPECT_EQ(CenterText("T", 6), "  T   ");
  EXPECT_EQ(CenterText("Data value", 16), "   Data value   ");
  EXPECT_EQ(CenterText("Relative residual [%]", 16), "Relative residual [%]");
}

TEST(FitContainers, MissingElementsReadAsTheirDefaults) {
  TvlkDoubleMatrix m(1, 1);
  // Put beyond the current size grows the matrix. The test expects new rows to read as the fill
  // value, missing columns of an existing row as 0, and rows beyond the size as the fill value.
  m.Put(2, 3, 7.5);
  EXPECT_EQ(m.RowCount(), 2);
  EXPECT_EQ(m.ColCount(), 3);
  EXPECT_EQ(m.Get(2, 3), 7.5);
  EXPECT_EQ(m.Get(2, 1), -1e21);  // grown with the fill value
  EXPECT_EQ(m.Get(1, 2), 0.0);    // existing row, missing column
  EXPECT_EQ(m.Get(5, 1), -1e21);  // missing row
  TvlkDoubleList list(1);
  // Indices start at 1: the first Add returns 1, Put(4, …) grows the list to 4 entries, and index
  // 0 throws std::out_of_range.
  EXPECT_EQ(list.Add(4), 1);
  list.Put(4, 2);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(3), -1e21);
  EXPECT_THROW(list.Get(0), std::out_of_range);
}

TEST(FitInversion, FullPivotingInvertsAndDetectsSingularity) {
  // Zero diagonal forces row and column exchanges.
  const std::vector<long double> a{0, 2, 1, 0, 3, 0, 0, 1, 1, 1, 0, 4, 0, 5, 2, 0};
  std::vector<long double> inv = a;
  // InvertMatrix replaces its argument with the inverse and returns the determinant.
  const long double det = TvlkFit::InvertMatrix(inv, 4);
  EXPECT_NE(det, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      long double sum = 0;
      // A · A⁻¹ must be the identity to within 1e-15.
      for (int k = 0; k < 4; ++k) sum += a[static_cast<std::size_t>(i * 4 + k)] * inv[static_cast<std::size_t>(k * 4 + j)];
      EXPECT_NEAR(static_cast<double>(sum), i == j ? 1.0 : 0.0, 1e-15) << i << "," << j;
    }
  std::vector<long double> singular{1, 2, 2, 4};
  // The rows {1, 2} and {2, 4} are proportional, so the determinant returned is exactly 0.
  EXPECT_EQ(TvlkFit::InvertMatrix(singular, 2), 0);
}

// A fit of y = A1 + A2*x (+ ...) through the polynomial model of degree n.
struct LineFit {
  TVlkPolyFit fit;
  // Points are numbered from 1, and independent 1 carries x.
  LineFit(int degree, const std::vector<double>& xs, const std::vector<double>& ys) {
    fit.AssignGroup(TOneIndepGroup::TfOfX, degree);
    fit.SetupFit(4, false, true);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      fit.SetX(static_cast<int>(i) + 1, 1, xs[i]);
      fit.SetY(static_cast<int>(i) + 1, ys[i]);
    }
  }
  std::vector<std::string> Report(const std::string& prefix = "") {
    std::vector<std::string> lines;
    fit.WriteReport(lines, prefix, true, true);
    return lines;
  }
};

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const std::string* LineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0) return &line;
  return nullptr;
}

TEST(FitReports, RefusedFitChangesNothingAndSaysFailure) {
  // Degree 2 means three parameters, and three points are too few: the fit needs more points than
  // parameters.
  LineFit line(2, {1, 2, 3}, {1, 4, 9});
  line.fit.Iterations = 17;
  line.fit.Stats.MeanY = 123;
  std::vector<std::string> messages;
  line.fit.OnMessage = [&](const std::string& text) { messages.push_back(text); };
  line.fit.CurveFit();
  EXPECT_EQ(messages, std::vector<std::string>{"ERROR: Nvar = 3 >= Npts = 3 in CurveFit"});
  EXPECT_FALSE(line.fit.Succeeded());
  EXPECT_EQ(line.fit.Iterations, 17);
  EXPECT_EQ(line.fit.Stats.MeanY, 123);
  // A refused fit leaves Iterations, Stats and the data unchanged. In particular x is not shifted
  // to its mean.
  EXPECT_EQ(line.fit.GetX(2, 1), 2.0);  // not left centred
  std::vector<std::string> summary;
  line.fit.WriteSummary(summary, " ");
  EXPECT_EQ(summary, std::vector<std::string>{" Failure"});
  EXPECT_FALSE(HasLine(line.Report(), "Successful fit - parameters converged."));
  // The next set-up tracks minimum and maximum again.
  line.fit.SetupFit(4, false, true);
  // The fit is set up again and then given two points. The range comes from these points alone (-2
  // to 5), not from the earlier data.
  line.fit.SetX(1, 1, 5);
  line.fit.SetX(2, 1, -2);
  EXPECT_EQ(line.fit.GetIndepMin(1), -2);
  EXPECT_EQ(line.fit.GetIndepMax(1), 5);
}

// Data that cannot fix the model's parameters are refused like too few
// points: a failure exit code, a clear message, nothing fitted. Without the
// refusal a degree-5 fit through three distinct x values "converged" with
// standard errors near 1e-13 and a model that was arbitrary between them.
TEST(FitReports, DataThatCannotFixTheParametersAreRefused) {
  struct Case {
    const char* name;
    TPolyDegrees degrees;  // one independent when jMax < 0
    std::vector<double> ts, xs;
    std::uint8_t exitCode;
    const char* message;
  };
  // Only three distinct x values exist, but degree 5 needs six.
  std::vector<double> threeValues;  // 21 points at x = 1, 2, 3
  for (int i = 0; i < 21; ++i) threeValues.push_back(1 + i % 3);
  std::vector<double> nearlyT{0, 1, 2, 3, 4};  // X = 2 T up to a last-digit wobble
  // X equals 2T times a relative wobble of ±1e-16, so the T and X columns agree to within rounding
  // and the normal matrix has rank 2.
  for (std::size_t i = 0; i < nearlyT.size(); ++i) nearlyT[i] = 2 * nearlyT[i] * (1 + (i % 2 ? 1e-16 : -1e-16));
  const std::vector<Case> cases{
      {"two values, degree 2", {2, -1, 0}, {0, 0, 1, 1}, {}, feTooFewDistinctValues,
       "ERROR: Only 2 distinct values of X for degree 2 in X (at least 3 needed)"},
      {"three values, degree 5", {5, -1, 0}, threeValues, {}, feTooFewDistinctValues,
       "ERROR: Only 3 distinct values of X for degree 5 in X (at least 6 needed)"},
      {"two concentrations, degree 2", {1, 2, 2}, {0, 1, 2, 3, 4, 5}, {10, 20, 10, 20, 10, 20}, feTooFewDistinctValues,
       "ERROR: Only 2 distinct values of X for degree 2 in X (at least 3 needed)"},
      {"X equal to T", {1, 1, 1}, {0, 1, 2, 3}, {0, 1, 2, 3}, feRankDeficient,
       "ERROR: The data determine only 2 of the 3 free parameters (singular normal matrix)"},
      {"X twice T within rounding", {1, 1, 1}, {0, 1, 2, 3, 4}, nearlyT, feRankDeficient,
       "ERROR: The data determine only 2 of the 3 free parameters (singular normal matrix)"},
  };
  for (const Case& c : cases) {
    const bool two = c.degrees.jMax >= 0;
    TVlkPolyFit fit;
    fit.iMax = c.degrees.iMax;
    fit.jMax = std::max(c.degrees.jMax, 0);
    fit.ijMax = c.degrees.ijMax;
    fit.SetupFit(two ? 0 : 4, false, !two);
    for (std::size_t i = 0; i < c.ts.size(); ++i) {
      const double t = c.ts[i];
      fit.SetX(static_cast<int>(i) + 1, 1, t);
      if (two) fit.SetX(static_cast<int>(i) + 1, 2, c.xs[i]);
      // y is 1 + t + … + t⁵, the same for every case, so only the t and x values decide whether a
      // fit is refused.
      fit.SetY(static_cast<int>(i) + 1, 1 + t + t * t + t * t * t + t * t * t * t + t * t * t * t * t);
    }
    fit.Iterations = 17;
    std::vector<std::string> messages;
    fit.OnMessage = [&](const std::string& text) { messages.push_back(text); };
    fit.CurveFit();
    EXPECT_EQ(fit.ExitCode, c.exitCode) << c.name;
    EXPECT_FALSE(fit.Succeeded()) << c.name;
    EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.name;
    // Refusal() holds the message without its "ERROR: " prefix. The report below shows it followed
    // by a period.
    EXPECT_EQ("ERROR: " + fit.Refusal(), c.message) << c.name;
    EXPECT_EQ(fit.Iterations, 17) << c.name;
    EXPECT_EQ(fit.GetX(2, 1), c.ts[1]) << c.name;  // not left centred
    std::vector<std::string> report, summary;
    fit.WriteReport(report, "", true, true);
    fit.WriteSummary(summary, "");
    EXPECT_TRUE(HasLine(report, fit.Refusal() + ".")) << c.name;
    EXPECT_EQ(summary, std::vector<std::string>{"Failure"}) << c.name;
  }
}

// A fixed top term lowers the degree the data must carry; enough distinct
// values for the free terms fit as usual.
TEST(FitReports, DistinctValuesAreCountedForTheFreeTermsOnly) {
  // x takes three distinct values (0, 1, 2), enough for degree 2, so the fit succeeds even though
  // points repeat.
  LineFit line(2, {0, 0, 1, 1, 2}, {1, 1, 3, 3, 5});
  line.fit.CurveFit();
  EXPECT_TRUE(line.fit.Succeeded());
  LineFit fixedTop(2, {0, 0, 1, 1}, {1, 1, 3, 3});
  // x takes only 0 and 1 here. Fixing the third parameter leaves two free terms, and two distinct
  // values are enough for them.
  fixedTop.fit.SetParamFix(3, -1);
  fixedTop.fit.CurveFit();
  EXPECT_TRUE(fixedTop.fit.Succeeded()) << int(fixedTop.fit.ExitCode);
  // 2 is the midpoint of the straight line through (0, 1) and (1, 3).
  EXPECT_NEAR(fixedTop.fit.ModelAt({0.5}), 2, 1e-9);
}

// The rank test on its own: pivots within rounding of zero end the count.
TEST(FitInversion, NumericalRankOfNormalMatrices) {
  // Builds the normal matrix AᵀA from the given columns, summed in long double.
  const auto gram = [](const std::vector<std::vector<double>>& columns) {
    const std::size_t n = columns.size();
    std::vector<long double> a(n * n);
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = 0; q < n; ++q)
        for (std::size_t i = 0; i < columns[p].size(); ++i)
          a[p * n + q] += static_cast<long double>(columns[p][i]) * columns[q][i];
    return a;
  };
  // In order: three independent columns give rank 3; a third column twice the second gives 2;
  // columns that differ by about 1e-16 count as equal, giving 1; a 1e-6 difference still counts,
  // giving 2; a third column equal to the second minus the first gives 3.
  EXPECT_EQ(TvlkFit::NumericalRank(gram({{1, 1, 1}, {0, 1, 2}, {0, 1, 4}}), 3), 3);
  EXPECT_EQ(TvlkFit::NumericalRank(gram({{1, 1, 1}, {0, 1, 2}, {0, 2, 4}}), 3), 2);
  EXPECT_EQ(TvlkFit::NumericalRank(gram({{1, 2, 3}, {1 + 1e-16, 2, 3 - 4e-16}}), 2), 1);
  EXPECT_EQ(TvlkFit::NumericalRank(gram({{1, 2, 3}, {1 + 1e-6, 2, 3}}), 2), 2);
  EXPECT_EQ(TvlkFit::NumericalRank(gram({{1, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 1, 1}, {0, 0, 1, 0}}), 4), 3);
}

TEST(FitReports, ExactLineConvergesWithUnitR2) {
  LineFit line(1, {0, 1, 2, 3, 4}, {1, 3, 5, 7, 9});
  line.fit.CurveFit();
  ASSERT_TRUE(line.fit.Succeeded());
  // Exit codes 0 and 1 are both success: the parameters converged or chi squared converged.
  EXPECT_LE(line.fit.ExitCode, 1);
  EXPECT_NEAR(line.fit.Stats.R2, 1.0, 1e-12);
  // y = 2x + 1. x is centred on its mean of 2, so A1 is the value at x = 2, which is 5.
  EXPECT_NEAR(line.fit.GetParam(1), 5.0, 1e-9);  // centred on x = 2
  EXPECT_NEAR(line.fit.GetParam(2), 2.0, 1e-9);
}

TEST(FitReports, FullReportOfASmallFit) {
  // Centred on x = 1.5, the points give Sxx = 5 and Sxy = 10.2, so the slope is 2.04. That is the
  // A2 value checked below.
  LineFit line(1, {0, 1, 2, 3}, {1.0, 3.1, 4.9, 7.2});
  line.fit.CurveFit();
  ASSERT_TRUE(line.fit.Succeeded());
  const std::vector<std::string> lines = line.Report("  ");
  const std::vector<std::string> head(lines.begin(), lines.begin() + 5);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "  " + std::string(62, '*'), "  *********************** Fit Statistics ***********************",
                      "  " + std::string(62, '*'), "  ",
                      line.fit.ExitCode == 0 ? "  Successful fit - parameters converged."
                                             : "  Successful fit - chi squared converged."}));
  EXPECT_TRUE(HasLine(lines, "  Independent variables are centered around:"));
  EXPECT_TRUE(HasLine(lines, "      X_m = 1.50"));
  EXPECT_TRUE(HasLine(lines, "  Number of datapoints                = 4"));
  EXPECT_TRUE(HasLine(lines, "  Fit expression:"));
  EXPECT_TRUE(HasLine(lines, "      X1 = X-X_m"));
  EXPECT_TRUE(HasLine(lines, "      Tf = A[1] + A[2]*X1"));
  // Two parameters: the wide table with the probability column.
  EXPECT_TRUE(HasLine(lines, "          Param value    Std error       t-value       P(A=0)"));
  const std::string* a2 = LineStarting(lines, "  A2 ");
  ASSERT_NE(a2, nullptr);
  EXPECT_EQ(a2->substr(0, 20), "  A2    2.0400000000");
  EXPECT_TRUE(HasLine(lines, "      TCoeffArray = array[1..2] of Double;"));
  EXPECT_TRUE(HasLine(lines, "      X_m =  1.5000000000;"));
  EXPECT_TRUE(HasLine(lines, "    begin"));
  EXPECT_TRUE(HasLine(lines, "      Result := (A[2])*X1+A[1];"));
  EXPECT_TRUE(HasLine(lines, "\\p"));
  const std::string* f = LineStarting(lines, "  F-value.....................................= ");
  ASSERT_NE(f, nullptr);
  const TvlkFitStatistics& s = line.fit.Stats;
  // F is the regression mean square divided by the residual variance, and P(use mean) is its upper
  // tail probability.
  EXPECT_NEAR(s.FValue, s.MSRegression / s.Variance, 1e-12 * s.FValue);
  EXPECT_TRUE(HasLine(lines, "  P(use mean).................................= " +
                                 FormatStatValue(TvlkFloatFormat::Fixed, 9, 7,
                                                 1 - FProbability(s.DFRegression, s.DFResidual, s.FValue))));
  // Residual table: heading, rule as long as the heading, one row per point.
  const auto heading = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.find("Data value") != std::string::npos; });
  ASSERT_NE(heading, lines.end());
  // The rule is as long as the heading text without the two-character prefix and carries the same
  // prefix.
  EXPECT_EQ(*(heading + 1), "  " + std::string(heading->size() - 2, '='));
  // The residual table is the last block, with one row for each of the four points.
  EXPECT_EQ(lines.end() - (heading + 2), 4);
}

// A straight line through five points, worked by hand: least squares about
// the mean of x, the parameters' t-values with N - NP = 3 degrees of freedom,
// whose two-sided probability has a closed form, and R^2 adjusted by
// (N - 1)/(N - NP).
TEST(FitReports, ProbabilitiesAndAdjustedR2OfAWorkedExample) {
  const std::vector<double> xs{0, 1, 2, 3, 4}, ys{2.0, 2.9, 2.1, 3.8, 3.5};
  // The ys sum to 14.3, so the mean is 2.86. Sxx = 10 and Sxy = 3.9, so the slope is 0.39.
  const double n = 5, meanX = 2, meanY = 14.3 / 5;
  double sxx = 0, sxy = 0, syy = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    sxx += (xs[i] - meanX) * (xs[i] - meanX);
    sxy += (xs[i] - meanX) * (ys[i] - meanY);
    syy += (ys[i] - meanY) * (ys[i] - meanY);
  }
  const double slope = sxy / sxx;
  const double ssResiduals = syy - slope * sxy;
  const double variance = ssResiduals / (n - 2);
  // Student's t with 3 degrees of freedom: P(|T| > t) = 1 - 2/pi (a + sin a cos a), a = atan(t/sqrt 3).
  const auto pOfT3 = [](double t) {
    const double a = std::atan(std::fabs(t) / std::sqrt(3.0));
    return 1 - 2 / std::numbers::pi * (a + std::sin(a) * std::cos(a));
  };
  // Because x is centred, A1 equals the mean of y, with standard error √(variance/n). A2 is the
  // slope, with standard error √(variance/Sxx).
  const double expectedT[] = {meanY / std::sqrt(variance / n), slope / std::sqrt(variance / sxx)};
  const double expectedP[] = {pOfT3(expectedT[0]), pOfT3(expectedT[1])};
  const double r2 = 1 - ssResiduals / syy;
  const double adjustedR2 = 1 - (1 - r2) * (n - 1) / (n - 2);
  ASSERT_NEAR(expectedP[0], 0.0017916, 1e-7);  // the hand computation itself
  ASSERT_NEAR(expectedP[1], 0.1333917, 1e-7);
  ASSERT_NEAR(adjustedR2, 0.4430832, 1e-7);

  LineFit line(1, xs, ys);
  line.fit.CurveFit();
  ASSERT_TRUE(line.fit.Succeeded());
  EXPECT_NEAR(line.fit.Stats.AdjustedR2, adjustedR2, 1e-9);
  const std::vector<std::string> lines = line.Report();
  EXPECT_TRUE(HasLine(lines, "DF adjustet Regression coefficient..........= " +
                                 FormatStatValue(TvlkFloatFormat::Exponent, 7, 2, line.fit.Stats.AdjustedR2)));
  // The iterative fitter's standard errors carry its damping, a few parts in
  // 1e5: the probability shown is checked at the t-value shown.
  for (int k = 1; k <= 2; ++k) {
    const std::string* row = LineStarting(lines, "A" + std::to_string(k) + " ");
    ASSERT_NE(row, nullptr);
    std::istringstream fields(*row);
    std::string name;
    double value = 0, sigma = 0, t = 0, p = 0;
    // Each row holds, separated by spaces: the name, the value, the standard error, the t-value
    // and the probability.
    ASSERT_TRUE(fields >> name >> value >> sigma >> t >> p) << *row;
    EXPECT_NEAR(t, expectedT[k - 1], 1e-3 * std::fabs(expectedT[k - 1])) << *row;
    EXPECT_NEAR(p, pOfT3(t), 1e-7) << *row;
    EXPECT_NEAR(p, expectedP[k - 1], 1e-4) << *row;
  }
}

// In another language the report's labels change length: the values still
// line up in one column per block, titles keep their frames, and the source
// code of the declaration stays code.
TEST(FitReports, TranslatedReportKeepsItsColumns) {
  // Replaces labels with German text of a different length. The longest replacement sets the width
  // of its block's value column.
  SetTextTranslator([](std::string_view, std::string_view text) {
    static const std::map<std::string, std::string, std::less<>> german{
        {"Fit Statistics", "Statistik der Anpassung"},
        {"Number of datapoints", "Anzahl der Datenpunkte"},
        {"Regression coefficient R^2", "Bestimmtheitsmaß R^2"},
        {"Mean sum of squares of residuals (variance)", "Mittlere Quadratsumme der Residuen (Varianz) – länger"},
        {"Param value", "Parameterwert (geschätzt)"},
        {"Data value", "Messwert"},
        {"Bias", "Verzerrung"}};
    const auto found = german.find(text);
    return found == german.end() ? std::string(text) : found->second;
  });
  LineFit line(1, {0, 1, 2, 3}, {1.0, 3.1, 4.9, 7.2});
  line.fit.CurveFit();
  std::vector<std::string> lines = line.Report("");
  std::vector<std::string> summary;
  line.fit.WriteSummary(summary, "");
  SetTextTranslator({});
  ASSERT_TRUE(line.fit.Succeeded());

  // The frame stays 62 wide: 18 stars, the 25-character title with its spaces, and 19 stars. The
  // odd extra star goes on the right.
  EXPECT_EQ(lines[1], std::string(18, '*') + " Statistik der Anpassung " + std::string(19, '*'));
  // The value column of a block: where "= " follows the label.
  const auto valueColumn = [](const std::vector<std::string>& in, const std::string& label) {
    const std::string* l = LineStarting(in, label);
    // Width is measured with TextWidth, not byte size, because the German labels contain
    // multi-byte characters.
    return l == nullptr ? std::string::npos : TextWidth(l->substr(0, l->find("= ")));
  };
  const std::string longest = "Mittlere Quadratsumme der Residuen (Varianz) – länger";
  // The value column sits one position past the longest label in its block.
  const std::size_t column = TextWidth(longest) + 1;
  // "Standard deviation" is not translated but still lines up with the translated labels of its
  // block.
  for (const char* label : {"Bestimmtheitsmaß R^2", "Verzerrung", "Standard deviation", "Mittlere Quadratsumme"})
    EXPECT_EQ(valueColumn(lines, label), column) << label;
  // Different blocks have their own columns. The datapoint count lines up with the function-call
  // count, not with the long variance label.
  EXPECT_EQ(valueColumn(lines, "Anzahl der Datenpunkte"), valueColumn(lines, "Number of evaluation function calls"));
  EXPECT_EQ(valueColumn(summary, "Verzerrung"), valueColumn(summary, "Mean of residuals"));
  // A title longer than its column still stands apart from the next one.
  EXPECT_NE(LineStarting(lines, " Parameterwert (geschätzt) Std error"), nullptr);
  // The generated source code stays untranslated and keeps its indentation.
  EXPECT_NE(LineStarting(lines, "    Result := (A[2])*X1+A[1];"), nullptr);
  const auto heading = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.find("Messwert") != std::string::npos; });
  ASSERT_NE(heading, lines.end());
  EXPECT_EQ(*(heading + 1), std::string(TextWidth(*heading), '='));
}

TEST(FitReports, EdgeCasesOfTheStatistics) {
  {  // all y equal: no R2
    LineFit line(1, {0, 1, 2, 3}, {5, 5, 5, 5});
    line.fit.CurveFit();
    ASSERT_TRUE(line.fit.Succeeded());
    const auto lines = line.Report();
    // With all y equal the total sum of squares is 0, so R² and adjusted R² are NaN.
    EXPECT_TRUE(HasLine(lines, "Regression coefficient R^2..................= NaN"));
    EXPECT_TRUE(HasLine(lines, "DF adjustet Regression coefficient..........= NaN"));
  }
  {  // y = 0: relative residual not computable, counts 0 in the maximum
    LineFit line(1, {0, 1, 2, 3}, {0, 2.2, 3.9, 6.1});
    line.fit.CurveFit();
    ASSERT_TRUE(line.fit.Succeeded());
    const auto lines = line.Report(">");
    EXPECT_TRUE(LineStarting(lines, ">") != nullptr);
    const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(">NaN"); });
    EXPECT_NE(row, lines.end());
    // The point where y = 0 has a NaN relative residual, so it cannot be reported as the maximum.
    EXPECT_NE(line.fit.Stats.MaxRelResidualAt, 1);
  }
  {  // one parameter: narrow table, no F-value
    LineFit line(0, {0, 1, 2, 3}, {1, 2, 1, 2});
    line.fit.CurveFit();
    ASSERT_TRUE(line.fit.Succeeded());
    const auto lines = line.Report();
    // With one parameter there are no regression degrees of freedom, so the table has no
    // probability column and there is no F-value, P(use mean) or regression mean square.
    EXPECT_TRUE(HasLine(lines, "        Param value    Std error       t-value"));
    EXPECT_TRUE(HasLine(lines, std::string(49, '=')));
    EXPECT_EQ(LineStarting(lines, "F-value"), nullptr);
    EXPECT_EQ(LineStarting(lines, "P(use mean)"), nullptr);
    EXPECT_EQ(LineStarting(lines, "Regression mean sum of squares"), nullptr);
    std::vector<std::string> summary;
    line.fit.WriteSummary(summary, "");
    EXPECT_EQ(LineStarting(summary, "F-value"), nullptr);
  }
  {  // exact fit: zero standard errors give short rows; F is infinite
    LineFit line(2, {0, 1, 2, 3, 4}, {0, 1, 4, 9, 16});
    line.fit.CurveFit();
    ASSERT_TRUE(line.fit.Succeeded());
    for (int k = 1; k <= 3; ++k) line.fit.SetParamFix(k, 0);  // standard errors of 0
    const auto lines = line.Report();
    const std::string* a1 = LineStarting(lines, "A1 ");
    ASSERT_NE(a1, nullptr);
    // With zero standard errors a row has only two fields, the value and the error, each 2 + 13
    // characters wide. The t-value and the probability are left out.
    EXPECT_EQ(a1->size(), std::string("A1 ").size() + 2 * (2 + 13));
  }
  {  // six parameters: two coefficient lines in the declaration
    std::vector<double> xs, ys;
    for (int i = 0; i < 9; ++i) {
      xs.push_back(i);
      ys.push_back(std::sin(i * 0.3) + 0.01 * (i % 3));
    }
    LineFit line(5, xs, ys);
    line.fit.CurveFit();
    ASSERT_TRUE(line.fit.Succeeded());
    const auto lines = line.Report();
    const auto open = std::find(lines.begin(), lines.end(), "    A : TCoeffArray = (");
    ASSERT_NE(open, lines.end());
    // The six coefficients are split over two lines: five values ending in commas on the first,
    // and the last value before ");" on the second.
    EXPECT_EQ(std::count((open + 1)->begin(), (open + 1)->end(), ','), 5);
    EXPECT_TRUE((open + 1)->ends_with(","));
    EXPECT_TRUE((open + 2)->ends_with(");"));
    EXPECT_EQ(std::count((open + 2)->begin(), (open + 2)->end(), ','), 0);
  }
}

TEST(FitReports, LogarithmicFitReportsOnTheDataScale) {
  const std::vector<double> ts{-10, 0, 10, 20, 30, 40};
  std::vector<double> mu;
  for (double t : ts) mu.push_back(std::exp(1.5 - 0.03 * t + 2e-4 * t * t) * (1 + 0.001 * std::sin(t)));
  TVlkPolyFit fit;
  fit.iMax = 2;
  // The fit is set up as logarithmic, and the test expects its results on the data scale.
  fit.SetupFit(3, true, true);
  for (std::size_t i = 0; i < ts.size(); ++i) {
    fit.SetX(static_cast<int>(i) + 1, 1, ts[i]);
    fit.SetY(static_cast<int>(i) + 1, mu[i]);
  }
  fit.CurveFit();
  ASSERT_TRUE(fit.Succeeded());
  double meanY = 0;
  for (double m : mu) meanY += m / static_cast<double>(mu.size());
  // MeanY is the mean of the raw viscosities, not of their logarithms.
  EXPECT_NEAR(fit.Stats.MeanY, meanY, 1e-12);
  for (std::size_t i = 0; i < ts.size(); ++i)
    EXPECT_NEAR(fit.GetYFit(static_cast<int>(i) + 1), static_cast<double>(fit.ModelAt({ts[i]})), 1e-12);
  // The fitted value at the first point lies within 0.1 % of the data, which carries a 0.1 % sine
  // scatter.
  EXPECT_NEAR(fit.GetYFit(1), mu[0], 1e-3 * mu[0]);
}

TEST(FitReports, ArithmeticFaultsRaiseAndLeaveNoFit) {
  {  // logarithm of a non-positive value
    TVlkPolyFit fit;
    fit.iMax = 1;
    fit.SetupFit(3, true, true);
    for (int i = 1; i <= 4; ++i) {
      fit.SetX(i, 1, i);
      fit.SetY(i, i == 3 ? -1.0 : 2.0 * i);
    }
    // The logarithm of -1 makes CurveFit throw and set feFloatingPointError.
    EXPECT_THROW(fit.CurveFit(), EvlkFitError);
    EXPECT_EQ(fit.ExitCode, feFloatingPointError);
    EXPECT_FALSE(fit.Succeeded());
  }
  {  // a solution measured at one concentration: the X1 terms have no derivative
    TVlkPolyFit fit;
    fit.iMax = 1;
    fit.jMax = 1;
    fit.ijMax = 2;
    // jMax is 1, but independent 2 is never set, so the concentration terms have no data to fit.
    fit.SetupFit(0, false, false);
    for (int i = 1; i <= 6; ++i) {
      fit.SetX(i, 1, i);
      fit.SetY(i, 1000 - i);
    }
    EXPECT_THROW(fit.CurveFit(), EvlkFitError);
    EXPECT_FALSE(fit.Succeeded());
  }
}

TEST(FitReports, SwapXYMovesTheDependentsRangeToIndependentOne) {
  TvlkFit fit;
  const double xs[] = {10, 20, 30};
  const double ys[] = {-3, -12, -7};
  for (int i = 1; i <= 3; ++i) {
    fit.SetX(i, 1, xs[i - 1]);
    fit.SetY(i, ys[i - 1]);
  }
  // SwapXY exchanges y with independent 1 and moves y's range along with it: the minimum becomes
  // -12 and the maximum -3.
  fit.SwapXY();
  EXPECT_EQ(fit.GetIndepMin(1), -12);
  EXPECT_EQ(fit.GetIndepMax(1), -3);
  EXPECT_EQ(fit.GetX(2, 1), -12);
  EXPECT_EQ(fit.GetY(2), 20);
}

TEST(FitReports, TraceListsEveryIteration) {
  LineFit line(1, {0, 1, 2, 3}, {1.0, 3.1, 4.9, 7.2});
  std::vector<std::string> trace;
  line.fit.Trace = true;
  line.fit.OnMessage = [&](const std::string& text) { trace.push_back(text); };
  line.fit.CurveFit();
  ASSERT_TRUE(line.fit.Succeeded());
  // Each iteration emits one 53-dash separator, and the iteration's lines begin with "Iter = n"
  // and parameter lines that show "+/-".
  EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string(53, '-')), line.fit.Iterations);
  EXPECT_EQ(trace.front(), "Iter = 1");
  EXPECT_EQ(trace[1].substr(0, 5), "A1 = ");
  EXPECT_NE(trace[1].find("  +/-  "), std::string::npos);
}

}  // namespace
}  // namespace quelvor
