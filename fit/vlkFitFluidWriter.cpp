/*
 * Builds the ini contents of a fit-fluid file from a header, a pure fluid's freezing point and
 * eight fits, keeping any keys of an existing file that it does not set. WriteFitFile loads the
 * old file, lets FillFitFile set [General], the degree keys and each section through
 * WriteFitSection, and then saves. HasUsableResult decides for each fit whether its parameters and
 * ranges are written, and WrittenDegrees picks the degrees stored.
 */
#include "fit/vlkFitFluidWriter.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/vlkFileError.h"
#include "core/vlkIniStore.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

// For example, IndepKey(2, "mean") gives "Indep_2_mean".
std::string IndepKey(int m, const char* what) { return "Indep_" + std::to_string(m) + "_" + what; }

void WriteInteger(IniStore& ini, std::string_view section, std::string_view key, int value) {
  ini.SetValue(section, key, std::to_string(value));
}

// With '.' and as many digits as reading back exactly needs.
void WriteFloat(IniStore& ini, std::string_view section, std::string_view key, double value) {
  ini.SetValue(section, key, FloatToText(value));
}

const TVlkPolyFit& OrEmpty(const TVlkPolyFit* fit) {
  // A null entry of TFitFluidFits is written as this default-constructed fit, so the writers below
  // need no null checks.
  static const TVlkPolyFit empty;
  return fit ? *fit : empty;
}

}  // namespace

bool HasUsableResult(const TVlkPolyFit& fit) {
  if (!fit.Succeeded()) return false;
  // Parameters are numbered from 1; a single NaN or infinity makes the whole fit unusable.
  for (int k = 1; k <= fit.GetNumParams(); ++k)
    if (!std::isfinite(fit.GetParam(k))) return false;
  for (int m = 1; m <= fit.GetNumIndep(); ++m)
    if (!fit.HasIndepRange(m) || !fit.HasIndepMean(m) || !std::isfinite(fit.GetIndepMin(m)) ||
        !std::isfinite(fit.GetIndepMean(m)) || !std::isfinite(fit.GetIndepMax(m)))
      return false;
  return true;
}

TPolyDegrees WrittenDegrees(const TVlkPolyFit& fit) {
  if (fit.HasModel()) return fit.ModelDegrees();
  return {fit.iMax, fit.jMax, fit.ijMax};
}

void WriteFitSection(IniStore& ini, std::string_view section, const TVlkPolyFit& fit) {
  const bool usable = HasUsableResult(fit);
  // An unusable fit writes 0 parameters and 0 independents, so the Indep_ and A_ loops write
  // nothing; the statistics summary is written either way.
  const int numParams = usable ? fit.GetNumParams() : 0;
  const int numIndep = usable ? fit.GetNumIndep() : 0;
  WriteInteger(ini, section, "NumFitParams", numParams);
  WriteInteger(ini, section, "NumIndependent", numIndep);
  for (int m = 1; m <= numIndep; ++m) {
    WriteFloat(ini, section, IndepKey(m, "min"), fit.GetIndepMin(m));
    WriteFloat(ini, section, IndepKey(m, "mean"), fit.GetIndepMean(m));
    WriteFloat(ini, section, IndepKey(m, "max"), fit.GetIndepMax(m));
  }
  std::vector<std::string> summary;
  fit.WriteSummary(summary, "");
  // The count comes first, and the lines follow as Statistics1, Statistics2, and so on.
  WriteInteger(ini, section, "NumStatistics", static_cast<int>(summary.size()));
  for (std::size_t i = 0; i < summary.size(); ++i)
    ini.SetValue(section, "Statistics" + std::to_string(i + 1), summary[i]);
  for (int k = 1; k <= numParams; ++k) WriteFloat(ini, section, "A_" + std::to_string(k), fit.GetParam(k));
}

void WriteFitFile(const std::string& path, const TFitFluidHeader& header, double tFreeze, const TFitFluidFits& fits,
                  std::string_view documentId) {
  IniStore ini;
  try {
    // The old file is loaded first so that keys not set below survive the rewrite.
    ini = IniStore::Load(path);
  } catch (const EvlkNotAFile&) {
    // Read only to keep its other keys: what cannot take a file is a write's failure.
    throw EvlkFileError(TranslateTextWith(N_("Cannot write \"%1\": it is no file but a pipe or a device"), path));
  }
  FillFitFile(ini, header, tFreeze, fits, documentId);
  ini.Save(path);
}

void FillFitFile(IniStore& ini, const TFitFluidHeader& header, double tFreeze, const TFitFluidFits& fits,
                 std::string_view documentId) {
  ini.SetValue("General", "FluidName", header.FluidName);
  ini.SetValue("General", "CASNr", header.CASNr);
  ini.SetValue("General", "TradeName", header.TradeName);
  ini.SetValue("General", "Reference", header.Reference);
  ini.SetValue("General", "Formula", header.Formula);
  ini.SetValue("General", "PureFluid", header.PureFluid ? "1" : "0");
  WriteInteger(ini, "General", "ConcUnit", header.ConcUnit);
  // The identifier is only ever added; the path key of older files is removed on every write.
  if (!documentId.empty()) ini.SetValue("General", FitFileDocumentIdKey, documentId);
  ini.DeleteKey("General", FitFileDocumentKey);  // a path of the user's folders

  for (int k = fiRho; k <= fiMu; ++k) {
    const std::string_view section = FitFluidSectionNames[static_cast<std::size_t>(k)];
    const TPolyDegrees degrees = WrittenDegrees(OrEmpty(fits[static_cast<std::size_t>(k)]));
    // A pure fluid stores the one-independent degrees of its iMax, whatever degrees the fit
    // carries.
    const TPolyDegrees written = header.PureFluid ? OneIndepDegrees(degrees.iMax) : degrees;
    WriteInteger(ini, section, "iMax", written.iMax);
    WriteInteger(ini, section, "jMax", written.jMax);
    WriteInteger(ini, section, "ijMax", written.ijMax);
  }
  // A pure fluid gets [TFreeze]; a solution instead gets iMax in the Tf, X, Mass and Vol sections.
  if (header.PureFluid) {
    WriteFloat(ini, "TFreeze", "TFreeze", tFreeze);
  } else {
    for (int k = fiTf; k <= fiVol; ++k)
      WriteInteger(ini, FitFluidSectionNames[static_cast<std::size_t>(k)], "iMax",
                   WrittenDegrees(OrEmpty(fits[static_cast<std::size_t>(k)])).iMax);
  }
  // All eight sections are written for either kind of fluid; a null or unusable fit gets
  // NumFitParams 0.
  for (int k = 0; k < NumFitFluidFits; ++k)
    WriteFitSection(ini, FitFluidSectionNames[static_cast<std::size_t>(k)], OrEmpty(fits[static_cast<std::size_t>(k)]));
}

}  // namespace quelvor
