#include "refrigerant/data/CvlkSaturationTable.h"

#include <cstring>

namespace quelvor {

namespace {

// Two doubles in one register: each operation works on both alike, with the
// rounding of its one-double form.
using TDoublePair = double __attribute__((vector_size(16)));

TDoublePair Load(const std::array<double, 2>& pair) {
  TDoublePair loaded;
  std::memcpy(&loaded, pair.data(), sizeof loaded);
  return loaded;
}

// The numerator of a piece's argument at TK, rounded as the argument's.
double Numerator(double TK, double low, double high) { return 2.0 * TK - low - high; }

// Estrin's scheme on u^1 .. u^15: pairs, then pairs of pairs by u^2 and u^4,
// the last two by u and u^9, the powers made beside them. The constant comes
// last, its rest first. Inlined: a call's result would pass through memory.
[[gnu::always_inline]] inline TDoublePair PairSum(const TSaturationPolynomialPair& p, double u1) {
  const double u2 = u1 * u1;
  const double u4 = u2 * u2;
  const double u9 = u4 * u4 * u1;
  const TDoublePair u = {u1, u1};
  const TDoublePair uu = {u2, u2};
  const TDoublePair uuuu = {u4, u4};
  const auto& a = p.Rising;
  const TDoublePair p0 = Load(a[0]) + Load(a[1]) * u;
  const TDoublePair p1 = Load(a[2]) + Load(a[3]) * u;
  const TDoublePair p2 = Load(a[4]) + Load(a[5]) * u;
  const TDoublePair p3 = Load(a[6]) + Load(a[7]) * u;
  const TDoublePair p4 = Load(a[8]) + Load(a[9]) * u;
  const TDoublePair p5 = Load(a[10]) + Load(a[11]) * u;
  const TDoublePair p6 = Load(a[12]) + Load(a[13]) * u;
  const TDoublePair q0 = p0 + p1 * uu;
  const TDoublePair q1 = p2 + p3 * uu;
  const TDoublePair q2 = p4 + p5 * uu;
  const TDoublePair q3 = p6 + Load(a[14]) * uu;
  const TDoublePair r0 = q0 + q1 * uuuu;
  const TDoublePair r1 = q2 + q3 * uuuu;
  return Load(p.Constant) + (Load(p.ConstantRest) + (u * r0 + TDoublePair{u9, u9} * r1));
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
inline TvlkSaturationTable::TPlace TvlkSaturationTable::PlaceOf(double TK) const {
  const double cell = (TK - pieces_.front().Low) * cellsPerKelvin_;
  const int index = cell >= 0.0 && cell < static_cast<double>(Cells) ? static_cast<int>(cell) : cell >= 0.0 ? Cells - 1 : 0;
  const TGuess& guess = firstGuess_[static_cast<std::size_t>(index)];
  if (!(TK < guess.From) && TK < guess.To) return {guess.Piece, Numerator(TK, guess.Low, guess.High)};
  const TSaturationPolynomialPiece* piece = guess.Piece;
  const TSaturationPolynomialPiece* const first = polynomials_.data();
  const TSaturationPolynomialPiece* const last = first + (polynomials_.size() - 1);
  while (piece != last && !(TK < piece->High)) ++piece;
  while (piece != first && TK < (piece - 1)->High) --piece;
  return {piece, Numerator(TK, piece->Low, piece->High)};
}

double TvlkSaturationTable::Value(double TK, TSaturationQuantity which) const {
  const auto q = static_cast<std::size_t>(which);
  const TPlace place = PlaceOf(TK);
  const TDoublePair both = PairSum(place.Piece->Pairs[q / 2], place.Numerator);
  return q % 2 == 0 ? both[0] : both[1];
}

// Both products at once; their sum is the same double in either order.
double TvlkSaturationTable::QualityMean(double TK, TSaturationQuantity liquid, double X) const {
  const TPlace place = PlaceOf(TK);
  const TDoublePair both = PairSum(place.Piece->Pairs[static_cast<std::size_t>(liquid) / 2], place.Numerator);
  const TDoublePair weighted = both * TDoublePair{1.0 - X, X};
  return weighted[1] + weighted[0];
}

}  // namespace quelvor
