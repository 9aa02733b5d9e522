#include "core/CvlkQuelvorFit.h"

#include <algorithm>
#include <cmath>

#include "core/CvlkMiniSafeIniFile.h"
#include "core/vlkFileUtil.h"
#include "core/vlkNumeric.h"

namespace quelvor {

namespace {

// Horner's scheme over coefficients c[first .. first+count-1] in ascending powers of d.
double Horner(const std::vector<double>& c, std::size_t first, std::size_t count, double d) {
  double value = 0.0;
  for (std::size_t k = count; k-- > 0;) value = value * d + c[first + k];
  return value;
}

bool ValidCount(int count, int cap) { return count >= 0 && count <= cap; }

// e raised to a fitted logarithm; a not-available fit stays not available.
double ExpOfFit(double value) { return IsNA(value) ? NAValue : NAIfNotFinite(std::exp(value)); }

}  // namespace

double TvlkFitData::Eval1(double x) const {
  if (A.empty() || Mean.empty() || IsNA(x)) return NAValue;
  return NAIfNotFinite(Horner(A, 0, A.size(), x - Mean[0]));
}

int TvlkFitData::CoefficientsNeeded() const {
  const int cap = MaxFitParams;
  if (!ValidCount(iMax, cap) || !ValidCount(jMax, cap) || !ValidCount(ijMax, 2 * cap)) return -1;
  int needed = 0;
  for (int i = 0; i <= iMax; ++i) {
    const int rowDegree = std::min(jMax, ijMax - i);
    if (rowDegree >= 0) needed += rowDegree + 1;
    if (needed > cap) return -1;
  }
  return needed;
}

double TvlkFitData::Eval2(double T, double X) const {
  const int needed = CoefficientsNeeded();
  if (needed <= 0 || needed > NumCoefficients() || Mean.size() < 2 || IsNA(T) || IsNA(X)) return NAValue;
  const double d1 = T - Mean[0];
  const double d2 = X - Mean[1];
  std::vector<double> rows(static_cast<std::size_t>(iMax) + 1, 0.0);
  std::size_t k = 0;
  for (int i = 0; i <= iMax; ++i) {
    const int rowDegree = std::min(jMax, ijMax - i);
    if (rowDegree < 0) continue;
    const auto count = static_cast<std::size_t>(rowDegree) + 1;
    rows[static_cast<std::size_t>(i)] = Horner(A, k, count, d2);
    k += count;
  }
  return NAIfNotFinite(Horner(rows, 0, rows.size(), d1));
}

TvlkQuelvorFit::TvlkQuelvorFit() = default;

void TvlkQuelvorFit::SetFileName(const std::string& name) {
  TvlkQuelvorFluid::SetFileName(name);
  LoadFromFile(name);
}

namespace {

// An unreadable file reads like a missing one: every value takes its default.
TvlkMiniSafeIniFile OpenFitFile(const std::string& fileName) {
  try {
    return TvlkMiniSafeIniFile(fileName);
  } catch (const EvlkFileError&) {
    return TvlkMiniSafeIniFile(std::string());
  }
}

}  // namespace

void TvlkQuelvorFit::LoadFromFile(const std::string& fileName) {
  const TvlkMiniSafeIniFile ini = OpenFitFile(fileName);
  FluidName = ini.ReadString("General", "FluidName", "");
  CASNr = ini.ReadString("General", "CASNr", "");
  TradeName = ini.ReadString("General", "TradeName", "");
  Reference = ini.ReadString("General", "Reference", "");
  Formula = ini.ReadString("General", "Formula", "");
  EqConcBase = cbNone;
  if (ini.ReadBool("General", "PureFluid", false)) {
    FluidKind = fkPure;
    TFreeze = ini.ReadFloat("TFreeze", "TFreeze", -273.15);
  } else {
    FluidKind = fkSolution;
    switch (ini.ReadInteger("General", "ConcUnit", 0)) {
      case 0:
        EqConcBase = cbMass;
        break;
      case 1:
        EqConcBase = cbVolume;
        break;
      default:
        break;
    }
  }
  SetConcBase(EqConcBase);
  for (int k = 0; k < FitCount; ++k) ReadFitSection(ini, k);
  bool tempSet = false;
  bool concSet = false;
  for (int k = fsRho; k <= fsMu; ++k) ApplyRanges(k, tempSet, concSet);
  if (FluidKind == fkSolution)
    ConcBaseChange = FitData[fsMass].NumCoefficients() > 0 && FitData[fsVol].NumCoefficients() > 0;
}

// A re-read replaces a fit whole, so coefficients of an earlier, longer fit
// never linger in the polynomial.
void TvlkQuelvorFit::ReadFitSection(const TvlkMiniSafeIniFile& ini, int k) {
  const std::string section(FitSectionNames[static_cast<std::size_t>(k)]);
  TvlkFitData fit;
  const int numParams = ini.ReadInteger(section, "NumFitParams", 1);
  const int numIndependent = ini.ReadInteger(section, "NumIndependent", 1);
  if (ValidCount(numIndependent, TvlkFitData::MaxIndependent)) {
    for (int n = 1; n <= numIndependent; ++n) {
      const std::string prefix = "Indep_" + std::to_string(n);
      fit.Min.push_back(ini.ReadFloat(section, prefix + "_min", 0.0));
      fit.Mean.push_back(ini.ReadFloat(section, prefix + "_mean", 0.0));
      fit.Max.push_back(ini.ReadFloat(section, prefix + "_max", 0.0));
    }
  }
  if (ValidCount(numParams, TvlkFitData::MaxFitParams)) {
    for (int i = 1; i <= numParams; ++i) fit.A.push_back(ini.ReadFloat(section, "A_" + std::to_string(i), 0.0));
  }
  fit.iMax = ini.ReadInteger(section, "iMax", 0);
  fit.jMax = ini.ReadInteger(section, "jMax", 0);
  fit.ijMax = ini.ReadInteger(section, "ijMax", 0);
  FitData[static_cast<std::size_t>(k)] = std::move(fit);
}

// The ranges of the fluid are the union of those of its property fits. A fit
// without coefficients (a property the data-fit program did not fit) or
// without the variable's range leaves the range alone.
void TvlkQuelvorFit::ApplyRanges(int k, bool& tempSet, bool& concSet) {
  const TvlkFitData& fit = FitData[static_cast<std::size_t>(k)];
  if (fit.NumCoefficients() == 0) return;
  const auto widen = [&fit](std::size_t n, bool& set, double& lo, double& hi) {
    if (fit.Min.size() <= n || !std::isfinite(fit.Min[n]) || !std::isfinite(fit.Max[n])) return;
    lo = set ? std::min(lo, fit.Min[n]) : fit.Min[n];
    hi = set ? std::max(hi, fit.Max[n]) : fit.Max[n];
    set = true;
  };
  widen(0, tempSet, TempMin, TempMax);
  if (FluidKind != fkPure) widen(1, concSet, ConcMin, ConcMax);
}

double TvlkQuelvorFit::ConcFromFreezingPoint(double T) { return FitData[fsX].Eval1(T); }
double TvlkQuelvorFit::ConcMassToVol(double X) { return FitData[fsMass].Eval1(X); }
double TvlkQuelvorFit::ConcVolToMass(double X) { return FitData[fsVol].Eval1(X); }
double TvlkQuelvorFit::FreezingPointEq(double X) { return FitData[fsTf].Eval1(X); }
double TvlkQuelvorFit::DensityEq(double T, double X) { return FitData[fsRho].Eval2(T, X); }
double TvlkQuelvorFit::SpecificHeatEq(double T, double X) { return FitData[fsCp].Eval2(T, X); }
double TvlkQuelvorFit::ConductivityEq(double T, double X) { return FitData[fsCond].Eval2(T, X); }
double TvlkQuelvorFit::ViscosityEq(double T, double X) { return ExpOfFit(FitData[fsMu].Eval2(T, X)); }
double TvlkQuelvorFit::DensityEqT(double T) { return FitData[fsRho].Eval1(T); }
double TvlkQuelvorFit::SpecificHeatEqT(double T) { return FitData[fsCp].Eval1(T); }
double TvlkQuelvorFit::ConductivityEqT(double T) { return FitData[fsCond].Eval1(T); }
double TvlkQuelvorFit::ViscosityEqT(double T) { return ExpOfFit(FitData[fsMu].Eval1(T)); }

}  // namespace quelvor
