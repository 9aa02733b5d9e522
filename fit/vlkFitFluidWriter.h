#pragma once
// Writer of fit-fluid files (*.quelvorfit): the fluid's description and, per
// property, the polynomial fitted to its data, as the fluid model reads them.

#include <array>
#include <string>
#include <string_view>

#include "fit/FPolynomial.h"

namespace quelvor {

class IniStore;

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

// [General] key holding the identifier of the fluid document a file was saved
// with: a random text that names no folder of the user.
inline constexpr std::string_view FitFileDocumentIdKey = "DocumentId";
// [General] key of older files: the document's full path. Still read, never
// written, and removed when a file is written again.
inline constexpr std::string_view FitFileDocumentKey = "Document";
// [General] key set ("1") in the fluid files the programs ship.
inline constexpr std::string_view FitFileShippedKey = "Shipped";

// Writes [General], the degree keys, [TFreeze] (pure fluid) or the degrees of
// the one-independent fits (solution), and the eight fit sections. Keys of an
// existing file that are not written this time stay. Only a fit that
// succeeded is written with its parameters; any other (or a null entry) gets
// "NumFitParams" 0, so readers answer not-available for that property.
// documentId, when given, goes to [General] "DocumentId". The whole file is
// built first and then replaces the old one in one step, so a failed write
// leaves the old file as it was. Throws EvlkFileError when the file cannot be
// read or written.
void WriteFitFile(const std::string& path, const TFitFluidHeader& header, double tFreeze, const TFitFluidFits& fits,
                  std::string_view documentId = {});
// The same keys into ini, which holds the file's keys of before (those not
// written stay).
void FillFitFile(IniStore& ini, const TFitFluidHeader& header, double tFreeze, const TFitFluidFits& fits,
                 std::string_view documentId = {});

// The keys of one fit section.
void WriteFitSection(IniStore& ini, std::string_view section, const TVlkPolyFit& fit);

// A fit whose parameters and ranges a reader can use: written with them.
bool HasUsableResult(const TVlkPolyFit& fit);

// Degrees a file stores for a fit: those of the model it was fitted with.
TPolyDegrees WrittenDegrees(const TVlkPolyFit& fit);

}  // namespace quelvor
