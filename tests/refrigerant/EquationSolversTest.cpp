#include <gtest/gtest.h>

#include <cmath>

#include "refrigerant/CommonTypes.h"
#include "refrigerant/CubicEquationSolver.h"
#include "refrigerant/LinearEquationsSolver.h"

namespace quelvor {
namespace {

TEST(CubicRoots, OrdersTheRealRoots) {
  struct Case {
    double a3, a2, a1, a0;
    double smallest, middle, largest;
  };
  for (const Case c : {
           Case{1, -6, 11, -6, 1, 2, 3},           // three real roots
           Case{2, -12, 22, -12, 1, 2, 3},         // normalised by the leading coefficient
           Case{1, 0, -3, 2, -2, 1, 1},            // double root, D = 0
           Case{1, -3, 3, -1, 1, 1, 1},            // triple root
           Case{1, 0, -1, 0, -1, 0, 1},            // r = 0 takes the right angle
           Case{-1, 6, -11, 6, 1, 2, 3},           // negative leading coefficient
           Case{1, 0, 0, -8, 2, 2, 2},             // one real root with h = 0
       }) {
    SCOPED_TRACE(::testing::Message() << c.a3 << " " << c.a2 << " " << c.a1 << " " << c.a0);
    const TCubicRoots roots = CubicRoots(c.a3, c.a2, c.a1, c.a0);
    EXPECT_NEAR(roots.Smallest, c.smallest, 1e-9);
    EXPECT_NEAR(roots.Middle, c.middle, 1e-9);
    EXPECT_NEAR(roots.Largest, c.largest, 1e-9);
  }
}

TEST(CubicRoots, OneRealRootFillsAllOutputs) {
  const TCubicRoots roots = CubicRoots(1, 0, 1, 1);
  EXPECT_NEAR(roots.Smallest, -0.6823278038280193, 1e-12);
  EXPECT_EQ(roots.Middle, roots.Smallest);
  EXPECT_EQ(roots.Largest, roots.Smallest);
}

TEST(CubicRoots, CompressibilityCubicGivesLiquidAndVapourRoots) {
  // Z^3 - Z^2 + (A - B - B^2) Z - A B of a van der Waals-like state with
  // three roots; each output solves the cubic.
  const double A = 0.3, B = 0.05;
  const double a1 = A - B - B * B, a0 = -A * B;
  const TCubicRoots z = CubicRoots(1, -1, a1, a0);
  for (double root : {z.Smallest, z.Middle, z.Largest})
    EXPECT_NEAR(((root - 1) * root + a1) * root + a0, 0, 1e-12);
  EXPECT_LT(z.Smallest, z.Middle);
  EXPECT_LT(z.Middle, z.Largest);
}

TEST(CubicRoots, NoCubicIsNotAvailable) {
  const TCubicRoots roots = CubicRoots(0, 1, 2, 3);
  EXPECT_EQ(roots.Smallest, RefrigNA);
  EXPECT_EQ(roots.Middle, RefrigNA);
  EXPECT_EQ(roots.Largest, RefrigNA);
  EXPECT_EQ(CubicRoots(1, std::nan(""), 0, 0).Largest, RefrigNA);
}

TLUMatrix MatrixOf(std::initializer_list<std::initializer_list<double>> rows) {
  TLUMatrix a{};
  int i = 1;
  for (const auto& row : rows) {
    int j = 1;
    for (double value : row) a[i][j++] = value;
    ++i;
  }
  return a;
}

TEST(LUDecomposition, SolvesSystemsWithAndWithoutInterchanges) {
  struct Case {
    TLUMatrix a;
    int n;
    TLUVector b, x;
    double parity;
  };
  TLUVector b1{}, x1{};
  b1[1] = 10;
  x1[1] = 2.5;
  TLUVector b2{}, x2{};
  b2[1] = 3, b2[2] = 5;  // 0 x + y = 3, 2 x + y = 5: one interchange
  x2[1] = 1, x2[2] = 3;
  TLUVector b3{}, x3{};
  b3[1] = 3, b3[2] = -2, b3[3] = 6;  // well conditioned, diagonally dominant
  x3[1] = 1, x3[2] = -1, x3[3] = 2;
  for (const Case& c : {
           Case{MatrixOf({{4}}), 1, b1, x1, 1},
           Case{MatrixOf({{0, 1}, {2, 1}}), 2, b2, x2, -1},
           Case{MatrixOf({{4, 1, 0}, {1, 5, 1}, {0, 1, 3.5}}), 3, b3, x3, 1},
       }) {
    SCOPED_TRACE(c.n);
    TLUMatrix a = c.a;
    TLUIndexVector index{};
    double parity = 0;
    bool singular = true;
    LUDecomposition(a, c.n, c.n, index, parity, singular);
    ASSERT_FALSE(singular);
    EXPECT_EQ(parity, c.parity);
    TLUVector b = c.b;
    LUBackSubstitution(a, index, c.n, c.n, b);
    for (int i = 1; i <= c.n; ++i) EXPECT_NEAR(b[i], c.x[i], 1e-12) << i;
  }
}

TEST(LUDecomposition, ScaledPivotingPicksTheRelativelyLargestRow) {
  // Row 2's entry is the larger in absolute terms, but row 1's is larger
  // relative to its own row: implicit pivoting keeps row 1.
  TLUMatrix a = MatrixOf({{1, 1}, {2, 1000}});
  TLUIndexVector index{};
  double parity = 0;
  bool singular = false;
  LUDecomposition(a, 2, 2, index, parity, singular);
  EXPECT_EQ(index[1], 1);
  EXPECT_EQ(parity, 1);

  // Two interchanges restore the parity; one decomposition serves two
  // right-hand sides.
  TLUMatrix p = MatrixOf({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}});
  LUDecomposition(p, 3, 3, index, parity, singular);
  EXPECT_EQ(parity, 1);
  for (double k : {1.0, -2.0}) {
    TLUVector b{};
    b[1] = 3 * k, b[2] = 1 * k, b[3] = 2 * k;
    LUBackSubstitution(p, index, 3, 3, b);
    EXPECT_NEAR(b[1], 1 * k, 1e-15);
    EXPECT_NEAR(b[2], 2 * k, 1e-15);
    EXPECT_NEAR(b[3], 3 * k, 1e-15);
  }
}

TEST(LUDecomposition, ZeroRowIsSingularAndZeroPivotIsReplaced) {
  TLUMatrix zeroRow = MatrixOf({{1, 2}, {0, 0}});
  TLUIndexVector index{};
  double parity = 0;
  bool singular = false;
  LUDecomposition(zeroRow, 2, 2, index, parity, singular);
  EXPECT_TRUE(singular);
  EXPECT_EQ(zeroRow[1][1], 1);  // untouched

  // Dependent rows: no zero row, the vanishing last pivot becomes 1e-20.
  TLUMatrix dependent = MatrixOf({{1, 2}, {2, 4}});
  LUDecomposition(dependent, 2, 2, index, parity, singular);
  EXPECT_FALSE(singular);
  EXPECT_EQ(dependent[2][2], 1e-20);

  TLUMatrix any = MatrixOf({{1}});
  LUDecomposition(any, 13, 13, index, parity, singular);
  EXPECT_TRUE(singular);
}

}  // namespace
}  // namespace quelvor
