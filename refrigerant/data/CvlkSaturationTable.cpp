#include "refrigerant/data/CvlkSaturationTable.h"

namespace quelvor {

namespace {

using TCoefficients = std::array<double, SaturationTableDegree + 1>;

// The argument of a piece's expansions at TK.
double PieceArgument(const TSaturationPiece& piece, double TK) {
  return (2.0 * TK - piece.Low - piece.High) / (piece.High - piece.Low);
}

}  // namespace

double ChebyshevSum(std::span<const double> c, double t) {
  // Clenshaw's recurrence.
  double b1 = 0.0;
  double b2 = 0.0;
  for (std::size_t j = c.size() - 1; j > 0; --j) {
    const double b0 = 2.0 * t * b1 - b2 + c[j];
    b2 = b1;
    b1 = b0;
  }
  return t * b1 - b2 + c[0];
}

// The recurrence of the span form step by step, unrolled for the known degree.
double ChebyshevSum(const TCoefficients& c, double t) {
  double b1 = 0.0;
  double b2 = 0.0;
#pragma GCC unroll 16
  for (std::size_t j = SaturationTableDegree; j > 0; --j) {
    const double b0 = 2.0 * t * b1 - b2 + c[j];
    b2 = b1;
    b1 = b0;
  }
  return t * b1 - b2 + c[0];
}

// The guess of the temperature's cell, then the pieces' ends: any guess
// gives the same piece.
inline const TSaturationPiece& TvlkSaturationTable::PieceAt(double TK) const {
  const double cell = (TK - pieces_.front().Low) * cellsPerKelvin_;
  const int guess = cell >= 0.0 && cell < static_cast<double>(Cells) ? static_cast<int>(cell) : cell >= 0.0 ? Cells - 1 : 0;
  std::size_t piece = firstGuess_[static_cast<std::size_t>(guess)];
  const std::size_t last = pieces_.size() - 1;
  while (piece < last && !(TK < pieces_[piece].High)) ++piece;
  while (piece > 0 && TK < pieces_[piece - 1].High) --piece;
  return pieces_[piece];
}

double TvlkSaturationTable::Value(double TK, TSaturationQuantity which) const {
  const TSaturationPiece& piece = PieceAt(TK);
  return ChebyshevSum(piece.Coef[static_cast<std::size_t>(which)], PieceArgument(piece, TK));
}

// The two recurrences interleaved: independent chains a processor runs side
// by side, each with the operations of ChebyshevSum.
std::array<double, 2> TvlkSaturationTable::Values(double TK, TSaturationQuantity first,
                                                  TSaturationQuantity second) const {
  const TSaturationPiece& piece = PieceAt(TK);
  const double t = PieceArgument(piece, TK);
  const TCoefficients& c = piece.Coef[static_cast<std::size_t>(first)];
  const TCoefficients& d = piece.Coef[static_cast<std::size_t>(second)];
  double b1 = 0.0;
  double b2 = 0.0;
  double e1 = 0.0;
  double e2 = 0.0;
#pragma GCC unroll 16
  for (std::size_t j = SaturationTableDegree; j > 0; --j) {
    const double b0 = 2.0 * t * b1 - b2 + c[j];
    const double e0 = 2.0 * t * e1 - e2 + d[j];
    b2 = b1;
    b1 = b0;
    e2 = e1;
    e1 = e0;
  }
  return {t * b1 - b2 + c[0], t * e1 - e2 + d[0]};
}

}  // namespace quelvor
