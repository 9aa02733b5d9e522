#include "fit/vlkFitFluidWriter.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/CvlkMiniSafeIniFile.h"

namespace quelvor {

namespace {

std::string IndepKey(int m, const char* what) { return "Indep_" + std::to_string(m) + "_" + what; }

// A fit whose parameters and ranges a reader can use.
bool Usable(const TVlkPolyFit& fit) {
  if (!fit.Succeeded()) return false;
  for (int k = 1; k <= fit.GetNumParams(); ++k)
    if (!std::isfinite(fit.GetParam(k))) return false;
  for (int m = 1; m <= fit.GetNumIndep(); ++m)
    if (!fit.HasIndepRange(m) || !fit.HasIndepMean(m) || !std::isfinite(fit.GetIndepMin(m)) ||
        !std::isfinite(fit.GetIndepMean(m)) || !std::isfinite(fit.GetIndepMax(m)))
      return false;
  return true;
}

const TVlkPolyFit& OrEmpty(const TVlkPolyFit* fit) {
  static const TVlkPolyFit empty;
  return fit ? *fit : empty;
}

}  // namespace

TPolyDegrees WrittenDegrees(const TVlkPolyFit& fit) {
  if (fit.HasModel()) return fit.ModelDegrees();
  return {fit.iMax, fit.jMax, fit.ijMax};
}

void WriteFitSection(TvlkMiniSafeIniFile& ini, std::string_view section, const TVlkPolyFit& fit) {
  const bool usable = Usable(fit);
  const int numParams = usable ? fit.GetNumParams() : 0;
  const int numIndep = usable ? fit.GetNumIndep() : 0;
  ini.WriteInteger(section, "NumFitParams", numParams);
  ini.WriteInteger(section, "NumIndependent", numIndep);
  for (int m = 1; m <= numIndep; ++m) {
    ini.WriteFloat(section, IndepKey(m, "min"), fit.GetIndepMin(m));
    ini.WriteFloat(section, IndepKey(m, "mean"), fit.GetIndepMean(m));
    ini.WriteFloat(section, IndepKey(m, "max"), fit.GetIndepMax(m));
  }
  std::vector<std::string> summary;
  fit.WriteSummary(summary, "");
  ini.WriteStrings(section, "Statistics", summary);
  for (int k = 1; k <= numParams; ++k) ini.WriteFloat(section, "A_" + std::to_string(k), fit.GetParam(k));
}

void WriteFitFile(const std::string& path, const TFitFluidHeader& header, double tFreeze, const TFitFluidFits& fits) {
  TvlkMiniSafeIniFile ini(path);
  ini.WriteString("General", "FluidName", header.FluidName);
  ini.WriteString("General", "CASNr", header.CASNr);
  ini.WriteString("General", "TradeName", header.TradeName);
  ini.WriteString("General", "Reference", header.Reference);
  ini.WriteString("General", "Formula", header.Formula);
  ini.WriteBool("General", "PureFluid", header.PureFluid);
  ini.WriteInteger("General", "ConcUnit", header.ConcUnit);

  for (int k = fiRho; k <= fiMu; ++k) {
    const std::string_view section = FitFluidSectionNames[static_cast<std::size_t>(k)];
    const TPolyDegrees degrees = WrittenDegrees(OrEmpty(fits[static_cast<std::size_t>(k)]));
    const TPolyDegrees written = header.PureFluid ? OneIndepDegrees(degrees.iMax) : degrees;
    ini.WriteInteger(section, "iMax", written.iMax);
    ini.WriteInteger(section, "jMax", written.jMax);
    ini.WriteInteger(section, "ijMax", written.ijMax);
  }
  if (header.PureFluid) {
    ini.WriteFloat("TFreeze", "TFreeze", tFreeze);
  } else {
    for (int k = fiTf; k <= fiVol; ++k)
      ini.WriteInteger(FitFluidSectionNames[static_cast<std::size_t>(k)], "iMax",
                       WrittenDegrees(OrEmpty(fits[static_cast<std::size_t>(k)])).iMax);
  }
  for (int k = 0; k < NumFitFluidFits; ++k)
    WriteFitSection(ini, FitFluidSectionNames[static_cast<std::size_t>(k)], OrEmpty(fits[static_cast<std::size_t>(k)]));
}

}  // namespace quelvor
