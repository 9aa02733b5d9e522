#pragma once
// Writer of fit-fluid files (*.quelvorfit): the fluid's description and, per
// property, the polynomial fitted to its data, as the fluid model reads them.

#include <array>
#include <string>
#include <string_view>

#include "fit/FPolynomial.h"

namespace quelvor {

class TvlkMiniSafeIniFile;

// The eight fits of a fluid, in file order.
enum TFitIndex : int { fiRho = 0, fiCp, fiCond, fiMu, fiTf, fiX, fiMass, fiVol };
inline constexpr int NumFitFluidFits = 8;
inline constexpr std::array<std::string_view, NumFitFluidFits> FitFluidSectionNames{"Rho", "Cp",   "Cond", "Mu",
                                                                                    "Tf",  "X",    "Mass", "Vol"};

// Freezing point written for a pure fluid whose freezing point is unknown.
inline constexpr double EmptyFreezingPoint = -300;

struct TFitFluidHeader {
  std::string FluidName;
  std::string CASNr;
  std::string TradeName;
  std::string Reference;
  std::string Formula;
  bool PureFluid = false;
  int ConcUnit = 0;  // 0 mass %, 1 volume %
};

using TFitFluidFits = std::array<const TVlkPolyFit*, NumFitFluidFits>;

// Writes [General], the degree keys, [TFreeze] (pure fluid) or the degrees of
// the one-independent fits (solution), and the eight fit sections. Keys of an
// existing file that are not written this time stay. Only a fit that
// succeeded is written with its parameters; any other (or a null entry) gets
// "NumFitParams" 0, so readers answer not-available for that property.
// Throws EvlkFileError when the file cannot be written.
void WriteFitFile(const std::string& path, const TFitFluidHeader& header, double tFreeze, const TFitFluidFits& fits);

// The keys of one fit section.
void WriteFitSection(TvlkMiniSafeIniFile& ini, std::string_view section, const TVlkPolyFit& fit);

// Degrees a file stores for a fit: those of the model it was fitted with.
TPolyDegrees WrittenDegrees(const TVlkPolyFit& fit);

}  // namespace quelvor
