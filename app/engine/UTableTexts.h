#pragma once
// The texts of the property tables, without a window: for a solution,
// two-phase fluid or ice slurry one table per property over a grid of 5 K and
// 5 % (and the freezing point or heat of evaporation), for a fixed product
// one table of every property over temperature. The tables page fills its
// grids with them.

#include <string>
#include <vector>

#include "app/engine/UPlotSampling.h"

namespace quelvor {

class TvlkQuelvor;

// The texts of one table, row by row; cells never written stay empty.
struct TTableTexts {
  int ColCount = 0;
  int RowCount = 0;
  std::vector<std::string> Cells;

  TTableTexts() = default;
  TTableTexts(int cols, int rows)
      : ColCount(cols), RowCount(rows), Cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows)) {}
  std::string& At(int col, int row) { return Cells.at(static_cast<std::size_t>(row * ColCount + col)); }
  const std::string& At(int col, int row) const { return Cells.at(static_cast<std::size_t>(row * ColCount + col)); }
};

inline constexpr int PropertyTableCount = 6;
inline constexpr double TableStep = 5;  // K and %, the grid of the tables

// The one table of a fixed product (kind 0): temperature and the five properties.
TTableTexts PureFluidTable(TvlkQuelvor& fluids, const TPlotUnits& units);
// Table index (0 density ... 4 kinematic viscosity, 5 freezing point or heat
// of evaporation) of a solution, two-phase fluid or ice slurry; empty for a
// table the fluid kind does not have.
TTableTexts PropertyTable(TvlkQuelvor& fluids, int index, const TPlotUnits& units);
// The tables a kind has: 6 for solutions and two-phase fluids, 5 for ice
// slurries, none (the pure table instead) for fixed products.
int PropertyTableCountOf(TFluidKind kind);

}  // namespace quelvor
