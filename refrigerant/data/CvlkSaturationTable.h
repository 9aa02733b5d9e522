#pragma once
// Saturated states of a refrigerant as piecewise Chebyshev expansions in
// temperature: a table generated once from the refrigerant's own equation of
// state answers in tens of nanoseconds what the equation answers in
// microseconds (the vapour side solves for its root at every temperature).

#include <array>
#include <cstddef>
#include <cstdint>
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

class TvlkSaturationTable {
 public:
  // `pieces` adjoin in rising temperature.
  explicit constexpr TvlkSaturationTable(std::span<const TSaturationPiece> pieces)
      : pieces_(pieces),
        cellsPerKelvin_(Cells / (pieces.back().High - pieces.front().Low)) {
    for (std::size_t cell = 0; cell < firstGuess_.size(); ++cell) {
      const double middle = pieces.front().Low + (static_cast<double>(cell) + 0.5) / cellsPerKelvin_;
      std::size_t piece = 0;
      while (piece + 1 < pieces.size() && !(middle < pieces[piece].High)) ++piece;
      firstGuess_[cell] = static_cast<std::uint8_t>(piece);
    }
  }

  std::span<const TSaturationPiece> Pieces() const { return pieces_; }
  double LowestTemperature() const { return pieces_.front().Low; }
  double HighestTemperature() const { return pieces_.back().High; }
  bool Covers(double TK) const { return TK >= LowestTemperature() && TK <= HighestTemperature(); }
  // The quantity at TK, which the table must cover.
  double Value(double TK, TSaturationQuantity which) const;
  // Two quantities at TK in one pass over the piece: each what Value gives.
  std::array<double, 2> Values(double TK, TSaturationQuantity first, TSaturationQuantity second) const;

 private:
  // The piece that answers at TK: the first whose interval ends above TK
  // (at a border the upper one), the last one beyond.
  const TSaturationPiece& PieceAt(double TK) const;

  // Equal cells over the table, each with the piece holding its middle: a
  // temperature's search starts there (a guess, right but near a border).
  static constexpr int Cells = 64;
  std::span<const TSaturationPiece> pieces_;
  double cellsPerKelvin_;
  std::array<std::uint8_t, Cells> firstGuess_{};
};

// The sum of c[j] T_j(t) for t in [-1, 1].
double ChebyshevSum(std::span<const double> c, double t);
// The same for a piece's expansion of one quantity.
double ChebyshevSum(const std::array<double, SaturationTableDegree + 1>& c, double t);

// Carbon dioxide (the built-in R744) from its triple point to 5 K below its
// critical point, the range of the two-phase coolant.
const TvlkSaturationTable& CarbonDioxideSaturation();

}  // namespace quelvor
