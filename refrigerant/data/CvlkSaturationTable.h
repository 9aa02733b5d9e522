#pragma once
// Saturated states of a refrigerant as piecewise Chebyshev expansions in
// temperature: a table generated once from the refrigerant's own equation of
// state answers in tens of nanoseconds what the equation answers in
// microseconds (the vapour side solves for its root at every temperature).

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace quelvor {

// SI units: m^3/kg, J/(kg K), W/(m K), Pa s, Pa, J/kg.
enum class TSaturationQuantity : std::uint8_t {
  LiquidVolume,
  VaporVolume,
  LiquidCp,
  VaporCp,
  LiquidConductivity,
  VaporConductivity,
  LiquidViscosity,
  VaporViscosity,
  Pressure,
  LatentHeat,
};
inline constexpr std::size_t SaturationQuantityCount = 10;
inline constexpr std::size_t SaturationTableDegree = 15;

// One temperature interval [Low, High] in K with the expansion coefficients
// of every quantity.
struct TSaturationPiece {
  double Low;
  double High;
  std::array<std::array<double, SaturationTableDegree + 1>, SaturationQuantityCount> Coef;
};

// A piece's expansions of one property's liquid and vapour (of pressure and
// latent heat for the last pair), each rewritten as a polynomial in the
// numerator of its argument, u = (2 TK - Low) - High, the two side by side
// coefficient by coefficient: summed by Estrin's scheme, both at once, they
// wait on five multiply-adds where the recurrence waits on fifteen. The
// constant terms keep the rest of their rounding, added before them, so a sum
// rounds once at its value's magnitude.
struct alignas(16) TSaturationPolynomialPair {
  std::array<double, 2> Constant;
  std::array<double, 2> ConstantRest;
  // The coefficients of u^1 .. u^15.
  std::array<std::array<double, 2>, SaturationTableDegree> Rising;
};

// A liquid quantity's vapour follows it.
static_assert(static_cast<int>(TSaturationQuantity::VaporVolume) == static_cast<int>(TSaturationQuantity::LiquidVolume) + 1 &&
              static_cast<int>(TSaturationQuantity::VaporViscosity) == static_cast<int>(TSaturationQuantity::LiquidViscosity) + 1 &&
              static_cast<int>(TSaturationQuantity::LiquidVolume) % 2 == 0 && SaturationQuantityCount % 2 == 0);

struct TSaturationPolynomialPiece {
  double Low;
  double High;
  std::array<TSaturationPolynomialPair, SaturationQuantityCount / 2> Pairs;
};

namespace saturation_detail {

// A value as the unevaluated sum of two doubles, hi = fl(hi + lo): about 106
// bits, exact for the products and sums the conversion needs.
struct TDoubleDouble {
  double hi;
  double lo;
};

constexpr TDoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

constexpr TDoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Veltkamp's split and Dekker's product: exact without a fused multiply-add.
constexpr TDoubleDouble Split(double a) {
  const double c = 134217729.0 * a;
  const double hi = c - (c - a);
  return {hi, a - hi};
}

constexpr TDoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  const TDoubleDouble x = Split(a);
  const TDoubleDouble y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

constexpr TDoubleDouble Add(TDoubleDouble a, TDoubleDouble b) {
  TDoubleDouble s = TwoSum(a.hi, b.hi);
  const TDoubleDouble t = TwoSum(a.lo, b.lo);
  s = FastTwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(s.hi, s.lo + t.lo);
}

constexpr TDoubleDouble Multiply(TDoubleDouble a, TDoubleDouble b) {
  const TDoubleDouble p = TwoProduct(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr TDoubleDouble Reciprocal(double w) {
  const double hi = 1.0 / w;
  const TDoubleDouble p = TwoProduct(hi, w);
  return FastTwoSum(hi, ((1.0 - p.hi) - p.lo) / w);
}

// powers[j][k]: the coefficient of t^k in T_j(t), integers well inside a
// double's exact range.
constexpr std::array<std::array<double, SaturationTableDegree + 1>, SaturationTableDegree + 1> ChebyshevPowers() {
  std::array<std::array<double, SaturationTableDegree + 1>, SaturationTableDegree + 1> powers{};
  powers[0][0] = 1.0;
  powers[1][1] = 1.0;
  for (std::size_t j = 2; j <= SaturationTableDegree; ++j)
    for (std::size_t k = 0; k <= j; ++k) powers[j][k] = (k > 0 ? 2.0 * powers[j - 1][k - 1] : 0.0) - powers[j - 2][k];
  return powers;
}

}  // namespace saturation_detail

// The exact conversion, in double-double arithmetic at compile time: the
// polynomial's coefficients are those of the expansion rounded once.
// sum_j c_j T_j(u / w), w = High - Low as the recurrence divides by it,
// gathered by powers of u.
constexpr TSaturationPolynomialPiece PolynomialPiece(const TSaturationPiece& piece) {
  using namespace saturation_detail;
  constexpr auto powers = ChebyshevPowers();
  const TDoubleDouble perWidth = Reciprocal(piece.High - piece.Low);
  TSaturationPolynomialPiece polynomial{piece.Low, piece.High, {}};
  for (std::size_t q = 0; q < SaturationQuantityCount; ++q) {
    const auto& c = piece.Coef[q];
    TSaturationPolynomialPair& p = polynomial.Pairs[q / 2];
    const std::size_t lane = q % 2;
    TDoubleDouble scale{1.0, 0.0};
    for (std::size_t k = 0; k <= SaturationTableDegree; ++k) {
      TDoubleDouble a{0.0, 0.0};
      for (std::size_t j = k; j <= SaturationTableDegree; j += 2) a = Add(a, TwoProduct(c[j], powers[j][k]));
      a = Multiply(a, scale);
      if (k == 0) {
        p.Constant[lane] = a.hi;
        p.ConstantRest[lane] = a.lo;
      } else {
        p.Rising[k - 1][lane] = a.hi;
      }
      scale = Multiply(scale, perWidth);
    }
  }
  return polynomial;
}

template <std::size_t N>
constexpr std::array<TSaturationPolynomialPiece, N> PolynomialPieces(const TSaturationPiece (&pieces)[N]) {
  std::array<TSaturationPolynomialPiece, N> polynomials{};
  for (std::size_t i = 0; i < N; ++i) polynomials[i] = PolynomialPiece(pieces[i]);
  return polynomials;
}

class TvlkSaturationTable {
 public:
  // `pieces` adjoin in rising temperature; `polynomials` are theirs.
  constexpr TvlkSaturationTable(std::span<const TSaturationPiece> pieces,
                                std::span<const TSaturationPolynomialPiece> polynomials)
      : pieces_(pieces),
        polynomials_(polynomials),
        cellsPerKelvin_(Cells / (pieces.back().High - pieces.front().Low)) {
    for (std::size_t cell = 0; cell < firstGuess_.size(); ++cell) {
      const double middle = pieces.front().Low + (static_cast<double>(cell) + 0.5) / cellsPerKelvin_;
      std::size_t piece = 0;
      while (piece + 1 < pieces.size() && !(middle < pieces[piece].High)) ++piece;
      const double from = piece == 0 ? -std::numeric_limits<double>::infinity() : pieces[piece - 1].High;
      const double to = piece + 1 == pieces.size() ? std::numeric_limits<double>::infinity() : pieces[piece].High;
      firstGuess_[cell] = {&polynomials[piece], pieces[piece].Low, pieces[piece].High, from, to};
    }
  }

  // The expansions the table was generated as.
  std::span<const TSaturationPiece> Pieces() const { return pieces_; }
  double LowestTemperature() const { return pieces_.front().Low; }
  double HighestTemperature() const { return pieces_.back().High; }
  bool Covers(double TK) const { return TK >= LowestTemperature() && TK <= HighestTemperature(); }
  // The quantity at TK, which the table must cover: within 2 ulp of the
  // expansion's plain sum.
  double Value(double TK, TSaturationQuantity which) const;
  // A liquid quantity and its vapour's at TK weighted by the vapour's share
  // X in one pass: X vapour + (1 - X) liquid, each value what Value gives.
  double QualityMean(double TK, TSaturationQuantity liquid, double X) const;

 private:
  // The piece that answers at TK: the first whose interval ends above TK
  // (at a border the upper one), the last one beyond; with the numerator of
  // its argument there.
  struct TPlace {
    const TSaturationPolynomialPiece* Piece;
    double Numerator;
  };
  TPlace PlaceOf(double TK) const;

  // Equal cells over the table, each with the piece holding its middle: a
  // temperature's search starts there (a guess, right but near a border).
  static constexpr int Cells = 64;
  std::span<const TSaturationPiece> pieces_;
  std::span<const TSaturationPolynomialPiece> polynomials_;
  double cellsPerKelvin_;
  // A guess holds its piece's ends, so that a right guess's argument waits
  // on one load, and where it is right: From <= TK < To.
  struct TGuess {
    const TSaturationPolynomialPiece* Piece;
    double Low;
    double High;
    double From;
    double To;
  };
  std::array<TGuess, Cells> firstGuess_{};
};

// The sum of c[j] T_j(t) for t in [-1, 1], by Clenshaw's recurrence.
double ChebyshevSum(std::span<const double> c, double t);

// Carbon dioxide (the built-in R744) from its triple point to 5 K below its
// critical point, the range of the two-phase coolant.
const TvlkSaturationTable& CarbonDioxideSaturation();

}  // namespace quelvor
