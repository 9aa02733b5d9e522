/*
 * Fills text grids for the property tables of the selected fluid, formatting each cell with
 * FormatNumberNA and putting unit symbols in the headers. PropertyTableCountOf says how many
 * tables a fluid kind has, and PropertyTable picks one by index. Indices 0 to 4 are grids of one
 * property over temperature rows and concentration columns. Index 5 is a freezing-point table for
 * solutions or a latent-heat table for the other kinds. Pure fluids have no indexed tables and use
 * PureFluidTable instead, one table of five properties over temperature.
 */
#include "app/engine/UTableTexts.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/CvlkQuelvor.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

std::string Bracket(ConvTypeNumber unit) { return ConvTypeBracketSymbol(unit); }

// Counts the points from lo to hi inclusive, rounding the quotient so float error cannot drop the
// last point: lo 0, hi 60, step 10 gives 7, and lo equal to hi gives 1. Non-finite bounds, a step
// that is not positive or is NaN, or hi below lo give 0.
int StepCount(double lo, double hi, double step) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(step > 0) || hi < lo) return 0;
  return static_cast<int>(std::nearbyint((hi - lo) / step)) + 1;
}

std::string ConcCaption(const TvlkQuelvorFluid& fluid) {
  switch (fluid.FluidKind) {
    case fkRefrigerant:
      return "X [-]";
    case fkIceSlurry:
      return TranslateText("X_ice [mass %]");
    default:
      return fluid.GetConcBase() == cbVolume ? TranslateText("X [vol %]") : TranslateText("X [mass %]");
  }
}

TPropertyGetter TableGetter(int index, TFluidKind kind) {
  switch (index) {
    case 0:
      return &TvlkQuelvorFluid::RhoTX;
    case 1:
      // For ice slurries table 1 shows HEvapTX in place of CpTX, and any index above 3 falls
      // through to the NuTX getter.
      return kind == fkIceSlurry ? &TvlkQuelvorFluid::HEvapTX : &TvlkQuelvorFluid::CpTX;
    case 2:
      return &TvlkQuelvorFluid::CondTX;
    case 3:
      return &TvlkQuelvorFluid::MuTX;
    default:
      return &TvlkQuelvorFluid::NuTX;
  }
}

// Tables 0 to 4: temperatures down, concentrations across; a column starts
// at the first row inside its concentration's temperature range.
TTableTexts PropertyGridTable(TvlkQuelvor& fluids, TvlkQuelvorFluid& fluid, TPropertyGetter getter,
                              const TPlotUnits& units, double cLo, double cHi, double cStep) {
  double tLo = 0, tHi = 0, tStep = 0;
  // The temperature axis is taken at the highest concentration cHi and serves every column.
  fluids.GetTempAxisRange(tLo, tHi, cHi, tStep, TableStep);
  const int concCount = StepCount(cLo, cHi, cStep);
  const int tempCount = StepCount(tLo, tHi, tStep);
  TTableTexts table(concCount + 1, tempCount + 1);
  if (concCount == 0 || tempCount == 0) return table;
  table.At(0, 0) = "T " + Bracket(units.Temperature) + " / " + ConcCaption(fluid);
  for (int j = 0; j < concCount; ++j) {
    const double c = cHi - j * cStep;
    // Column j counts from the right, so concentrations rise left to right: with three
    // concentrations, cHi fills column 3 and cHi - 2*cStep fills column 1.
    const int col = table.ColCount - 1 - j;
    table.At(col, 0) = FormatNumberNA(c);
    double lo = 0, hi = 0, step = 0;
    fluids.GetTempAxisRange(lo, hi, c, step, TableStep);
    for (int row = 1; row <= tempCount; ++row) {
      const double T = tLo + (row - 1) * tStep;
      // Rows more than half a step below this concentration's own lower limit stay empty; a limit
      // that is not finite, or is -1e30 or less, counts as no limit.
      if (std::isfinite(lo) && lo > -1e30 && !(T > lo - tStep / 2)) continue;
      // Row labels are written only while the cHi column (j == 0) is being filled.
      if (j == 0) table.At(0, row) = FormatNumberNA(T);
      table.At(col, row) = FormatNumberNA((fluid.*getter)(T, c));
    }
  }
  return table;
}

TTableTexts FreezingPointTable(TvlkQuelvorFluid& fluid, double cLo, double cHi, double cStep) {
  const int concCount = StepCount(cLo, cHi, cStep);
  TTableTexts table(2, concCount + 1);
  table.At(0, 0) = ConcCaption(fluid);
  table.At(1, 0) = TranslateText("T freeze");
  for (int j = 0; j < concCount; ++j) {
    const double c = cHi - j * cStep;
    // Concentrations rise downward, so cHi goes to the last row.
    const int row = table.RowCount - 1 - j;
    table.At(0, row) = FormatNumberNA(c);
    table.At(1, row) = FormatNumberNA(fluid.TFreezeX(c));
  }
  return table;
}

TTableTexts LatentHeatTable(TvlkQuelvor& fluids, TvlkQuelvorFluid& fluid, const TPlotUnits& units) {
  double tLo = 0, tHi = 0, tStep = 0;
  fluids.GetTempAxisRange(tLo, tHi, 0, tStep, TableStep);
  // Latent heat uses the temperature axis at concentration 0 and evaluates HEvapTX at
  // concentration 0.
  const std::vector<double> temperatures = SampleSteps(tLo, tHi, tStep, tStep / 2);
  TTableTexts table(2, static_cast<int>(temperatures.size()) + 1);
  table.At(0, 0) = "T " + Bracket(units.Temperature);
  table.At(1, 0) = "H_evap";
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    table.At(0, row) = FormatNumberNA(temperatures[i]);
    table.At(1, row) = FormatNumberNA(fluid.HEvapTX(temperatures[i], 0));
  }
  return table;
}

}  // namespace

int PropertyTableCountOf(TFluidKind kind) {
  switch (kind) {
    case fkPure:
      return 0;
    case fkIceSlurry:
      return 5;
    default:
      return 6;
  }
}

TTableTexts PureFluidTable(TvlkQuelvor& fluids, const TPlotUnits& units) {
  TvlkQuelvorFluid* fluid = fluids.Fluid();
  if (fluid == nullptr) return {};
  double tLo = 0, tHi = 0, tStep = 0;
  fluids.GetTempAxisRange(tLo, tHi, 0, tStep, TableStep);
  const std::vector<double> temperatures = SampleSteps(tLo, tHi, tStep, tStep / 2);
  TTableTexts table(6, static_cast<int>(temperatures.size()) + 1);
  table.At(0, 0) = "T " + Bracket(units.Temperature);
  const std::pair<const char*, ConvTypeNumber> headers[] = {{N_("Density"), units.Density},
                                                            {N_("Spec. heat"), units.SpecificHeat},
                                                            {N_("Conductivity"), units.Conductivity},
                                                            {N_("Dynamic visc."), units.DynVisc},
                                                            {N_("Kinematic visc."), units.KinVisc}};
  for (int col = 1; col <= 5; ++col) {
    table.At(col, 0) = TranslateText(headers[col - 1].first) + ' ' + Bracket(headers[col - 1].second);
  }
  using TGetterT = double (TvlkQuelvorFluid::*)(double);
  // A std::array: the sanitizer's bounds check misreads a builtin array of
  // member-function pointers (it reports an index no loop here reaches).
  constexpr std::array<TGetterT, 5> getters = {&TvlkQuelvorFluid::RhoT, &TvlkQuelvorFluid::CpT,
                                               &TvlkQuelvorFluid::CondT, &TvlkQuelvorFluid::MuT,
                                               &TvlkQuelvorFluid::NuT};
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const double T = temperatures[i];
    table.At(0, row) = FormatNumberNA(T);
    for (int col = 1; col <= 5; ++col) table.At(col, row) = FormatNumberNA((fluid->*getters[col - 1])(T));
  }
  return table;
}

TTableTexts PropertyTable(TvlkQuelvor& fluids, int index, const TPlotUnits& units) {
  TvlkQuelvorFluid* fluid = fluids.Fluid();
  // No selected fluid, or an index outside the count for the fluid's kind, gives an empty table;
  // for pure fluids every index is outside.
  if (fluid == nullptr || index < 0 || index >= PropertyTableCountOf(fluid->FluidKind)) return {};
  const TRangeCheckOff rangeCheckOff(*fluid);
  double cLo = 0, cHi = 0, cStep = 0;
  fluids.GetConcAxisRange(cLo, cHi, cStep, TableStep);
  if (index < 5) return PropertyGridTable(fluids, *fluid, TableGetter(index, fluid->FluidKind), units, cLo, cHi, cStep);
  // For index 5, solutions get freezing points over the concentration range, and every other kind
  // with six tables gets latent heat.
  if (fluid->FluidKind == fkSolution) return FreezingPointTable(*fluid, cLo, cHi, cStep);
  return LatentHeatTable(fluids, *fluid, units);
}

}  // namespace quelvor
