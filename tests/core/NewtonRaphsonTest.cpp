#include "core/CvlkNewtonRaphson.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quelvor {
namespace {

TEST(NewtonRaphson, FindsRootAndReportsIterations) {
  double x = 1.0;
  int iterations = 50;
  ASSERT_TRUE(SolveNewtonRaphson(x, iterations, 1e-10, [](double v) { return v * v - 2.0; }));
  EXPECT_NEAR(x, std::sqrt(2.0), 1e-9);
  EXPECT_GE(iterations, 3);
  EXPECT_LE(iterations, 8);
}

TEST(NewtonRaphson, ZeroIterationLimitStillRunsOneIteration) {
  int calls = 0;
  double x = 0.0;
  int iterations = 0;
  EXPECT_TRUE(SolveNewtonRaphson(x, iterations, 1e-6, [&](double v) {
    ++calls;
    return 3.0 * v - 6.0;
  }));
  EXPECT_NEAR(x, 2.0, 1e-9);
  EXPECT_EQ(iterations, 1);
  EXPECT_EQ(calls, 3);  // value, slope probe, residual of the new value
}

TEST(NewtonRaphson, FlatResidualKeepsStartValueAndFails) {
  double x = 7.5;
  int iterations = 4;
  EXPECT_FALSE(SolveNewtonRaphson(x, iterations, 1e-6, [](double) { return 1.0; }));
  EXPECT_EQ(x, 7.5);
  EXPECT_EQ(iterations, 5);  // the damped search ran MaxIter + 1 iterations
}

TEST(NewtonRaphson, FailedSearchRestartsDampedFromStartValue) {
  // Plain Newton on atan diverges from |x0| > 1.39.
  const auto f = [](double v) { return std::atan(v); };
  double plain = 2.0, damped = 2.0;
  int plainIter = 6, dampedIter = 6;
  const bool ok = SolveNewtonRaphson(plain, plainIter, 1e-8, f);
  EXPECT_EQ(ok, SolveDampedNewton(damped, dampedIter, 1e-8, f));
  EXPECT_EQ(plain, damped);
  EXPECT_EQ(plainIter, dampedIter);
  EXPECT_EQ(ok, std::fabs(f(plain)) < 1e-8);
}

TEST(NewtonRaphson, DampedStepsBlendByWeightAndSlope) {
  // Residual with slope 2: every Newton value is the root 2, blended with
  // d = -w/(slope - 1), w = 0.4 in iterations 1 and 2 and 0.5 from 3 on.
  const auto f = [](double v) { return 2.0 * v - 4.0; };
  struct Case { int maxIter; double expected; };
  for (const Case c : {Case{0, -0.8}, Case{1, -1.92}, Case{2, -3.88}}) {
    double x = 0.0;
    int iterations = c.maxIter;
    EXPECT_FALSE(SolveDampedNewton(x, iterations, 1e-3, f));
    EXPECT_NEAR(x, c.expected, 1e-9) << c.maxIter;
    EXPECT_EQ(iterations, c.maxIter + 1);
  }
  // A gentle slope is damped towards the root and converges.
  double x = 0.0;
  int iterations = 200;
  EXPECT_TRUE(SolveDampedNewton(x, iterations, 1e-9, [](double v) { return -0.5 * v + 1.0; }));
  EXPECT_NEAR(x, 2.0, 1e-8);
}

TEST(NewtonRaphson, EmptyResidualFailsQuietly) {
  double x = 1.0;
  int iterations = 3;
  EXPECT_FALSE(SolveNewtonRaphson(x, iterations, 1e-6, TNewtonFunction{}));
  EXPECT_EQ(x, 1.0);
}

}  // namespace
}  // namespace quelvor
