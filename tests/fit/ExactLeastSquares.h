/*
 * Computes a weighted linear least-squares fit exactly, in long double, and returns the
 * coefficients, fitted values, residual sum of squares and standard errors in an ExactSolution.
 * Each row and its y are scaled by the square root of its weight. Householder reflections then
 * reduce the design to an upper-triangular R and apply the same steps to the right side. Back
 * substitution gives the coefficients, and the inverse of R gives the diagonal of (X'WX)^-1 used
 * for the standard errors.
 */
#pragma once
// Reference solution of a linear least-squares problem by Householder QR in
// long double, for checking the iterative fitter.

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace quelvor::test {

struct ExactSolution {
  std::vector<long double> coefficients;
  std::vector<long double> fitted;          // design * coefficients
  std::vector<long double> standardErrors;  // sqrt(s^2 (X'WX)^-1_kk), s^2 = sum w r^2 / (n - p)
  long double residualSumOfSquares = 0;     // unweighted
};

// rows: design rows (n x p); weights may be empty (all 1).
inline ExactSolution SolveLeastSquares(const std::vector<std::vector<long double>>& rows,
                                       const std::vector<long double>& y, const std::vector<long double>& weights = {}) {
  const std::size_t n = rows.size();
  const std::size_t p = rows.empty() ? 0 : rows[0].size();
  // n must exceed p so that n - p, the divisor of the variance, is positive; an empty row list
  // gives n = p = 0 and throws.
  if (n <= p) throw std::invalid_argument("need more rows than columns");
  std::vector<std::vector<long double>> a(n, std::vector<long double>(p));
  std::vector<long double> b(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Scaling by sqrt(w) makes the unweighted QR minimise sum w r^2; a non-empty weights vector
    // needs one entry per row.
    const long double s = weights.empty() ? 1.0L : std::sqrt(weights[i]);
    for (std::size_t k = 0; k < p; ++k) a[i][k] = rows[i][k] * s;
    b[i] = y[i] * s;
  }
  for (std::size_t k = 0; k < p; ++k) {
    long double norm = 0;
    for (std::size_t i = k; i < n; ++i) norm += a[i][k] * a[i][k];
    norm = std::sqrt(norm);
    // The sign is chosen against a[k][k] so that v[k] = a[k][k] - alpha adds magnitudes and does
    // not cancel: for the column (3, 4), norm 5, alpha -5, v (8, 4).
    const long double alpha = a[k][k] > 0 ? -norm : norm;
    std::vector<long double> v(n, 0.0L);
    for (std::size_t i = k; i < n; ++i) v[i] = a[i][k];
    v[k] -= alpha;
    long double vv = 0;
    for (std::size_t i = k; i < n; ++i) vv += v[i] * v[i];
    // A column that is all zero from row k down gives v = 0, and no reflection is applied.
    if (vv == 0) continue;
    for (std::size_t c = k; c < p; ++c) {
      long double dot = 0;
      for (std::size_t i = k; i < n; ++i) dot += v[i] * a[i][c];
      for (std::size_t i = k; i < n; ++i) a[i][c] -= 2 * dot / vv * v[i];
    }
    long double dot = 0;
    for (std::size_t i = k; i < n; ++i) dot += v[i] * b[i];
    for (std::size_t i = k; i < n; ++i) b[i] -= 2 * dot / vv * v[i];
  }
  ExactSolution result;
  result.coefficients.assign(p, 0.0L);
  // Back substitution runs from the last row upward, because each coefficient needs the later
  // ones.
  for (std::size_t k = p; k-- > 0;) {
    long double sum = b[k];
    for (std::size_t c = k + 1; c < p; ++c) sum -= a[k][c] * result.coefficients[c];
    result.coefficients[k] = sum / a[k][k];
  }
  // (R'R)^-1 diagonal from R^-1.
  std::vector<std::vector<long double>> rInv(p, std::vector<long double>(p, 0.0L));
  for (std::size_t c = 0; c < p; ++c) {
    rInv[c][c] = 1 / a[c][c];
    for (std::size_t r = c; r-- > 0;) {
      long double sum = 0;
      for (std::size_t m = r + 1; m <= c; ++m) sum += a[r][m] * rInv[m][c];
      rInv[r][c] = -sum / a[r][r];
    }
  }
  long double weightedSS = 0;
  result.fitted.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    long double f = 0;
    for (std::size_t k = 0; k < p; ++k) f += rows[i][k] * result.coefficients[k];
    result.fitted[i] = f;
    const long double r = y[i] - f;
    result.residualSumOfSquares += r * r;
    weightedSS += (weights.empty() ? 1.0L : weights[i]) * r * r;
  }
  const long double variance = weightedSS / static_cast<long double>(n - p);
  for (std::size_t k = 0; k < p; ++k) {
    long double diag = 0;
    // (R'R)^-1 = R^-1 R^-T, so diagonal k is the squared norm of row k of R^-1, which holds
    // nothing left of column k.
    for (std::size_t c = k; c < p; ++c) diag += rInv[k][c] * rInv[k][c];
    result.standardErrors.push_back(std::sqrt(variance * diag));
  }
  return result;
}

}  // namespace quelvor::test
