#include "refrigerant/data/CvlkSaturationTable.h"

namespace quelvor {

namespace {

// The numerator of a piece's argument at TK, rounded as the argument's.
double PieceNumerator(const TSaturationPolynomialPiece& piece, double TK) { return 2.0 * TK - piece.Low - piece.High; }

// Estrin's scheme on u^1 .. u^15: pairs, then pairs of pairs by u^2, u^4 and
// u^8, the powers made beside them. The constant comes last, its rest first.
// Inlined, so two sums run side by side.
[[gnu::always_inline]] inline double PolynomialSum(const TSaturationPolynomial& p, double u, double u2, double u4, double u8) {
  const std::array<double, SaturationTableDegree>& a = p.Rising;
  const double p0 = a[0] + a[1] * u;
  const double p1 = a[2] + a[3] * u;
  const double p2 = a[4] + a[5] * u;
  const double p3 = a[6] + a[7] * u;
  const double p4 = a[8] + a[9] * u;
  const double p5 = a[10] + a[11] * u;
  const double p6 = a[12] + a[13] * u;
  const double q0 = p0 + p1 * u2;
  const double q1 = p2 + p3 * u2;
  const double q2 = p4 + p5 * u2;
  const double q3 = p6 + a[14] * u2;
  const double r0 = q0 + q1 * u4;
  const double r1 = q2 + q3 * u4;
  return p.Constant + (p.ConstantRest + u * (r0 + r1 * u8));
}

}  // namespace

double ChebyshevSum(std::span<const double> c, double t) {
  double b1 = 0.0;
  double b2 = 0.0;
  for (std::size_t j = c.size() - 1; j > 0; --j) {
    const double b0 = 2.0 * t * b1 - b2 + c[j];
    b2 = b1;
    b1 = b0;
  }
  return t * b1 - b2 + c[0];
}

// The guess of the temperature's cell, then the pieces' ends: any guess
// gives the same piece.
inline const TSaturationPolynomialPiece& TvlkSaturationTable::PieceAt(double TK) const {
  const double cell = (TK - pieces_.front().Low) * cellsPerKelvin_;
  const int guess = cell >= 0.0 && cell < static_cast<double>(Cells) ? static_cast<int>(cell) : cell >= 0.0 ? Cells - 1 : 0;
  std::size_t piece = firstGuess_[static_cast<std::size_t>(guess)];
  const std::size_t last = polynomials_.size() - 1;
  while (piece < last && !(TK < polynomials_[piece].High)) ++piece;
  while (piece > 0 && TK < polynomials_[piece - 1].High) --piece;
  return polynomials_[piece];
}

double TvlkSaturationTable::Value(double TK, TSaturationQuantity which) const {
  const TSaturationPolynomialPiece& piece = PieceAt(TK);
  const double u = PieceNumerator(piece, TK);
  const double u2 = u * u;
  const double u4 = u2 * u2;
  return PolynomialSum(piece.Of[static_cast<std::size_t>(which)], u, u2, u4, u4 * u4);
}

// Both sums share the powers; each is what Value gives.
std::array<double, 2> TvlkSaturationTable::Values(double TK, TSaturationQuantity first,
                                                  TSaturationQuantity second) const {
  const TSaturationPolynomialPiece& piece = PieceAt(TK);
  const double u = PieceNumerator(piece, TK);
  const double u2 = u * u;
  const double u4 = u2 * u2;
  const double u8 = u4 * u4;
  return {PolynomialSum(piece.Of[static_cast<std::size_t>(first)], u, u2, u4, u8),
          PolynomialSum(piece.Of[static_cast<std::size_t>(second)], u, u2, u4, u8)};
}

}  // namespace quelvor
