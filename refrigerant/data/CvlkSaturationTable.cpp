#include "refrigerant/data/CvlkSaturationTable.h"

#include <algorithm>

namespace quelvor {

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

double TvlkSaturationTable::Value(double TK, TSaturationQuantity which) const {
  const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), TK,
                                      [](double T, const TSaturationPiece& p) { return T < p.High; });
  const TSaturationPiece& piece = after == pieces_.end() ? pieces_.back() : *after;
  const double t = (2.0 * TK - piece.Low - piece.High) / (piece.High - piece.Low);
  return ChebyshevSum(piece.Coef[static_cast<std::size_t>(which)], t);
}

}  // namespace quelvor
