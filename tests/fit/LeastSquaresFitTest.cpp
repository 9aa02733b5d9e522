/*
 * Tests the least-squares polynomial fit against an exact reference solution and check its special
 * cases. SolutionData draws noisy points from a fixed surface, Load copies them into the fit,
 * CurveFit runs, and Reference rebuilds the basis from the fit's own degrees and centring means
 * and solves it with test::SolveLeastSquares, so fitted values, residual sum, coefficients and
 * their sigmas can be compared. Further tests cover convergence on a short table, a fixed
 * parameter with user callbacks, and the caller's data surviving success, refusal and an
 * exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "fit/CvlkStatistics.h"
#include "fit/FPolynomial.h"
#include "tests/fit/ExactLeastSquares.h"

namespace quelvor {
namespace {

// One sample: temperature t, concentration x (left at 0 for one-variable data) and measured y.
struct Point {
  double t;
  double x;
  double y;
};

// Noisy samples of a smooth property surface over a temperature/concentration grid.
std::vector<Point> SolutionData(bool twoVariables, double noise, unsigned seed) {
  // Seeding with the caller's seed makes every run of a case draw the same points, which keeps the
  // tolerances below stable.
  std::mt19937 random(seed);
  std::normal_distribution<double> scatter(0.0, noise);
  std::vector<Point> points;
  // One-variable data use the single concentration 0, so x terms vanish; two-variable data give 6
  // concentrations × 21 temperatures (-10 to 40 in steps of 2.5) = 126 points.
  const std::vector<double> concentrations = twoVariables ? std::vector<double>{10, 20, 30, 40, 50, 60}
                                                          : std::vector<double>{0};
  for (double x : concentrations)
    for (double t = -10; t <= 40; t += 2.5) {
      const double y = 1050 + 1.2 * x - 0.4 * t + 0.003 * t * t - 0.01 * t * x + 4e-4 * x * x + 2e-5 * t * t * t;
      points.push_back({t, x, y + scatter(random)});
    }
  return points;
}

// Points are numbered from 1; independent 2 is only set for two-variable data so a one-variable
// fit sees a single independent.
void Load(TvlkFit& fit, const std::vector<Point>& points, bool twoVariables) {
  int i = 0;
  for (const Point& p : points) {
    ++i;
    fit.SetX(i, 1, p.t);
    if (twoVariables) fit.SetX(i, 2, p.x);
    fit.SetY(i, p.y);
  }
}

// The exact solution of the model the fit was set up with, on the fit's centring.
test::ExactSolution Reference(const TVlkPolyFit& fit, const std::vector<Point>& points, bool logY,
                              const std::vector<long double>& weights = {}) {
  std::vector<std::vector<long double>> rows;
  std::vector<long double> y;
  // The model is taken from the fit, not from the case, so the reference solves exactly the
  // problem SetupFit built.
  const bool two = !fit.ModelOneIndependent();
  for (const Point& p : points) {
    TvlkDoubleList x(1), basis(1);
    // Subtracting the fit's own means gives the same centred columns as the fit; coefficients are
    // only comparable on the same centring.
    x.Add(p.t - fit.GetIndepMean(1));
    if (two) x.Add(p.x - fit.GetIndepMean(2));
    if (two)
      BasisPoly2D(fit.ModelDegrees(), x, basis);
    else
      BasisPoly1D(fit.ModelDegrees().iMax, x, basis);
    rows.emplace_back(basis.Items().begin(), basis.Items().end());
    // With logY the reference is fitted to log y, so its fitted values are logarithms and are
    // exponentiated before comparison.
    y.push_back(logY ? std::log(static_cast<long double>(p.y)) : p.y);
  }
  return test::SolveLeastSquares(rows, y, weights);
}

struct FitCase {
  const char* name;
  bool twoVariables;
  TPolyDegrees degrees;  // iMax only for one independent
  bool logY;
  bool weighted;
  bool compareCoefficients;
};

TEST(LeastSquaresFit, MatchesExactSolutionOnNoisyData) {
  const FitCase cases[] = {
      {"cubic in T", false, {3, 0, 0}, false, false, true},
      {"quintic in T, logarithmic", false, {5, 0, 0}, true, false, true},
      {"T and X, 3/2/4", true, {3, 2, 4}, false, false, true},
      {"T and X, ijMax below iMax", true, {4, 3, 2}, false, false, true},
      {"T and X, 5/5/10", true, {5, 5, 10}, false, false, false},
      {"T and X, weighted", true, {2, 2, 3}, false, true, true},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Point> points = SolutionData(c.twoVariables, 0.3, 7);
    TVlkPolyFit fit;
    fit.iMax = c.degrees.iMax;
    fit.jMax = c.degrees.jMax;
    fit.ijMax = c.degrees.ijMax;
    // A failing ASSERT later in this loop returns from the whole test, so the remaining cases are
    // then not run.
    fit.SetupFit(c.twoVariables ? 0 : 3, c.logY, !c.twoVariables);
    Load(fit, points, c.twoVariables);
    std::vector<long double> weights;
    if (c.weighted) {
      // The same weights (0.5, 1.5, 2.5, 3.5 repeating) go to the fit and to Reference, so both
      // solve one weighted problem.
      fit.WeightMode = 1;
      for (std::size_t i = 0; i < points.size(); ++i) {
        weights.push_back(0.5L + static_cast<long double>(i % 4));
        fit.SetWeight(static_cast<int>(i) + 1, static_cast<double>(weights.back()));
      }
    }
    fit.CurveFit();
    ASSERT_TRUE(fit.Succeeded()) << "exit code " << int(fit.ExitCode);
    const test::ExactSolution exact = Reference(fit, points, c.logY, weights);

    long double ssr = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const long double expected = c.logY ? std::exp(exact.fitted[i]) : exact.fitted[i];
      EXPECT_NEAR(fit.GetYFit(static_cast<int>(i) + 1), expected, 1e-9 * std::fabs(expected)) << "point " << i + 1;
      // Residuals are taken in y units even for the logarithmic cases, so the fit's SSResiduals is
      // expected in those units too.
      const long double r = points[i].y - expected;
      ssr += r * r;
    }
    EXPECT_NEAR(fit.Stats.SSResiduals, ssr, 1e-7 * ssr);
    if (!c.compareCoefficients) continue;
    for (int k = 1; k <= fit.GetNumParams(); ++k) {
      const long double a = exact.coefficients[static_cast<std::size_t>(k - 1)];
      const long double sigma = exact.standardErrors[static_cast<std::size_t>(k - 1)];
      // Tolerances scale with each coefficient's standard error, so poorly determined terms get
      // room in proportion.
      EXPECT_NEAR(fit.GetParam(k), a, 1e-5 * sigma) << "A" << k;
      EXPECT_NEAR(fit.GetParamSigma(k), sigma, 2e-4 * sigma) << "sigma A" << k;
    }
  }
}

// A measured density table of six temperatures and a cubic: once chi-square
// stops falling (it stays equal from step to step) the fit has converged; it
// ran into the iteration limit and reported a failure before.
TEST(LeastSquaresFit, ConvergesWhenChiSquareStopsFalling) {
  // Six points against a cubic's four parameters leave two degrees of freedom.
  const double table[][2] = {{-20, 1012.4}, {-10, 1008.1}, {0, 1003.3}, {10, 998.0}, {20, 992.2}, {30, 985.9}};
  TVlkPolyFit fit;
  fit.iMax = 3;
  fit.SetupFit(0, false, true);
  int point = 0;
  for (const auto& [t, rho] : table) {
    fit.SetX(++point, 1, t);
    fit.SetY(point, rho);
  }
  fit.CurveFit();
  EXPECT_TRUE(fit.Succeeded()) << "exit code " << int(fit.ExitCode);
  // Success alone would not show convergence; staying below MaxIterations does.
  EXPECT_LT(fit.Iterations, fit.MaxIterations);
  for (int i = 1; i <= point; ++i) EXPECT_NEAR(fit.GetYFit(i), fit.GetY(i), 0.05) << i;
}

// Worked numbers: Σx² = 55 and Σx(y−1) = 180.4, so the expected slope is 180.4/55 ≈ 3.28.
TEST(LeastSquaresFit, FixedParameterKeepsItsValue) {
  // y = 2 + 3x + noise, with the intercept fixed at 1: the slope is the exact
  // solution of the reduced problem.
  const std::vector<double> xs{0, 1, 2, 3, 4, 5};
  const std::vector<double> ys{2.1, 4.9, 8.2, 10.9, 14.1, 17.0};
  TvlkFit fit;
  // Model a1 + a2·x; its derivatives with respect to a1 and a2 are 1 and x.
  fit.OnFunction = [](const TvlkDoubleList& x, const TvlkDoubleList& a) {
    return static_cast<long double>(a.Get(1)) + a.Get(2) * x.Get(1);
  };
  fit.OnDerivatives = [](const TvlkDoubleList& x, const TvlkDoubleList&, TvlkDoubleList& d) {
    d.Put(1, 1);
    d.Put(2, x.Get(1));
  };
  fit.SetParam(1, 1);
  // A negative fix flag holds A1 at its set value; A2 with flag 0 stays free.
  fit.SetParamFix(1, -1);
  fit.SetParam(2, 0);
  fit.SetParamFix(2, 0);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    fit.SetX(static_cast<int>(i) + 1, 1, xs[i]);
    fit.SetY(static_cast<int>(i) + 1, ys[i]);
  }
  fit.CurveFit();
  ASSERT_TRUE(fit.Succeeded());
  long double sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    sxy += xs[i] * (ys[i] - 1.0L);
    sxx += xs[i] * xs[i];
  }
  EXPECT_EQ(fit.GetParam(1), 1.0);
  EXPECT_LT(fit.GetParamSigma(1), 0);  // still marked fixed
  EXPECT_NEAR(fit.GetParam(2), static_cast<double>(sxy / sxx), 1e-9);
}

TEST(LeastSquaresFit, DataStayAsTheCallerSetThem) {
  // Centring and the logarithm are undone bit for bit after success, after a
  // refused fit, and after a fault.
  const std::vector<Point> points = SolutionData(false, 0.3, 3);
  // Scenario 0 succeeds; 1 asks for 61 terms from 21 points and is refused; 2 puts a zero y under
  // the logarithmic form, which makes CurveFit throw.
  for (int scenario = 0; scenario < 3; ++scenario) {
    SCOPED_TRACE(scenario);
    TVlkPolyFit fit;
    fit.iMax = scenario == 1 ? 60 : 2;
    fit.SetupFit(3, true, true);
    Load(fit, points, false);
    if (scenario == 2) fit.SetY(5, 0.0);
    if (scenario == 2)
      EXPECT_THROW(fit.CurveFit(), EvlkFitError);
    else
      fit.CurveFit();
    EXPECT_EQ(fit.Succeeded(), scenario == 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      EXPECT_EQ(fit.GetX(n, 1), points[i].t);
      // Point 5 keeps the zero the test itself wrote.
      EXPECT_EQ(fit.GetY(n), scenario == 2 && n == 5 ? 0.0 : points[i].y);
    }
    EXPECT_TRUE(fit.TrackMinMax);
  }
}

}  // namespace
}  // namespace quelvor
