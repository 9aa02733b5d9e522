/*
 * Factors a square matrix in place by Crout's method with scaled partial pivoting, then solves for
 * one right-hand side. LUDecomposition must run first, and its A and Index then go unchanged to
 * LUBackSubstitution, which can be called again for each new B. Both treat an N outside
 * 1..MaxLinearSystemSize as a failure: the decomposition sets Singular, and back substitution
 * returns with B untouched.
 */
#include "refrigerant/LinearEquationsSolver.h"

#include <cmath>
#include <utility>

namespace quelvor {

namespace {

// Stands in for a zero pivot so the elimination can go on.
constexpr double Tiny = 1e-20;

}  // namespace

void LUDecomposition(TLUMatrix& A, int N, int /*NP*/, TLUIndexVector& Index, double& D, bool& Singular) {
  Singular = false;
  D = 1;
  if (N < 1 || N > MaxLinearSystemSize) {
    Singular = true;
    return;
  }
  // scale[i] is 1 over the largest magnitude in row i, so pivots are compared as if each row were
  // normalised: 50 in a row whose largest entry is 1000 scores 0.05, below 0.5 in a row whose
  // largest is 0.5, which scores 1.
  TLUVector scale{};
  for (int i = 1; i <= N; ++i) {
    double big = 0;
    for (int j = 1; j <= N; ++j) big = std::fmax(big, std::fabs(A[i][j]));
    if (big == 0) {
      Singular = true;
      return;
    }
    scale[i] = 1 / big;
  }

  for (int j = 1; j <= N; ++j) {
    for (int i = 1; i < j; ++i) {
      double sum = A[i][j];
      for (int k = 1; k < i; ++k) sum -= A[i][k] * A[k][j];
      A[i][j] = sum;
    }
    double big = 0;
    int pivot = j;
    for (int i = j; i <= N; ++i) {
      double sum = A[i][j];
      for (int k = 1; k < j; ++k) sum -= A[i][k] * A[k][j];
      A[i][j] = sum;
      const double candidate = scale[i] * std::fabs(sum);
      if (candidate > big) {
        big = candidate;
        pivot = i;
      }
    }
    if (pivot != j) {
      for (int k = 1; k <= N; ++k) std::swap(A[pivot][k], A[j][k]);
      D = -D;
      // After the swap, row pivot holds what was row j, so its scale goes with it; scale[j] is not
      // read again.
      scale[pivot] = scale[j];
    }
    Index[j] = pivot;
    if (j < N) {
      // A zero pivot becomes Tiny so that the divisions below still run; Singular stays false in
      // that case.
      if (A[j][j] == 0) A[j][j] = Tiny;
      for (int i = j + 1; i <= N; ++i) A[i][j] /= A[j][j];
    }
  }
  if (A[N][N] == 0) A[N][N] = Tiny;
}

void LUBackSubstitution(const TLUMatrix& A, const TLUIndexVector& Index, int N, int /*NP*/, TLUVector& B) {
  if (N < 1 || N > MaxLinearSystemSize) return;
  // ii marks the first row whose permuted B is nonzero; before it, every forward sum would
  // subtract only zeros. Each step also swaps B[p] into place, applying Index in the order the
  // decomposition chose it.
  int ii = 0;
  for (int i = 1; i <= N; ++i) {
    const int p = Index[i];
    double sum = B[p];
    B[p] = B[i];
    if (ii != 0) {
      for (int j = ii; j < i; ++j) sum -= A[i][j] * B[j];
    } else if (sum != 0) {
      ii = i;
    }
    B[i] = sum;
  }
  for (int i = N; i >= 1; --i) {
    double sum = B[i];
    for (int j = i + 1; j <= N; ++j) sum -= A[i][j] * B[j];
    B[i] = sum / A[i][i];
  }
}

}  // namespace quelvor
