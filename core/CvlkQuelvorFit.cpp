#include "core/CvlkQuelvorFit.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <new>

#include "core/CvlkMiniSafeIniFile.h"
#include "core/vlkFileUtil.h"
#include "core/vlkIniView.h"
#include "core/vlkNumeric.h"
#include "core/vlkPolynomialBound.h"

namespace quelvor {

namespace {

// Horner's scheme over coefficients c[first .. first+count-1] in ascending powers of d.
double Horner(const std::vector<double>& c, std::size_t first, std::size_t count, double d) {
  double value = 0.0;
  for (std::size_t k = count; k-- > 0;) value = value * d + c[first + k];
  return value;
}

constexpr double AbsoluteZeroCelsius = -273.15;

bool ValidCount(int count, int cap) { return count >= 0 && count <= cap; }

// e raised to a fitted logarithm; a not-available fit stays not available.
double ExpOfFit(double value) { return IsNA(value) ? NAValue : NAIfNotFinite(std::exp(value)); }

}  // namespace

double TvlkFitData::Eval1(double x) const {
  if (!CanEval1() || IsNA(x)) return NAValue;
  return NAIfNotFinite(Horner(A, 0, A.size(), x - Mean[0]));
}

namespace {

// Integral of sum c_k d^k from d0 to d1: the antiderivative's coefficients
// c_k/(k+1) by Horner, times d.
double HornerIntegral(const std::vector<double>& c, double d0, double d1) {
  const auto antiderivative = [&c](double d) {
    double value = 0.0;
    for (std::size_t k = c.size(); k-- > 0;) value = value * d + c[k] / static_cast<double>(k + 1);
    return value * d;
  };
  return antiderivative(d1) - antiderivative(d0);
}

}  // namespace

double TvlkFitData::Integral1(double x0, double x1) const {
  if (!CanEval1() || IsNA(x0) || IsNA(x1)) return NAValue;
  return NAIfNotFinite(HornerIntegral(A, x0 - Mean[0], x1 - Mean[0]));
}

double TvlkFitData::Integral2(double T0, double T1, double X) const {
  if (!CanEval2() || IsNA(T0) || IsNA(T1) || IsNA(X)) return NAValue;
  return NAIfNotFinite(HornerIntegral(Rows(X), T0 - Mean[0], T1 - Mean[0]));
}

double TvlkFitData::Eval1Ceiling(double lo, double hi, int pieces) const {
  if (!CanEval1()) return std::numeric_limits<double>::infinity();
  return PolynomialCeiling(A, Mean[0], lo, hi, pieces);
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

bool TvlkFitData::CanEval2() const { return Eval2Coefficients() > 0; }

int TvlkFitData::Eval2Coefficients() const {
  const int needed = CoefficientsNeeded();
  return needed > 0 && needed <= NumCoefficients() && Mean.size() >= 2 ? needed : 0;
}

std::vector<double> TvlkFitData::Rows(double X) const {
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
  return rows;
}

double TvlkFitData::Eval2(double T, double X) const {
  const int needed = Eval2Coefficients();
  if (needed == 0 || IsNA(T) || IsNA(X)) return NAValue;
  return Eval2Of(needed, T, X);
}

// Horner over the rows from the highest power down, each row evaluated where
// it is needed: the same arithmetic as over Rows(X), without a vector per call.
double TvlkFitData::Eval2Of(int needed, double T, double X) const {
  const double d1 = T - Mean[0];
  const double d2 = X - Mean[1];
  auto k = static_cast<std::size_t>(needed);
  double value = 0.0;
  for (int i = iMax; i >= 0; --i) {
    const int rowDegree = std::min(jMax, ijMax - i);
    double row = 0.0;
    if (rowDegree >= 0) {
      const auto count = static_cast<std::size_t>(rowDegree) + 1;
      k -= count;
      row = Horner(A, k, count, d2);
    }
    value = value * d1 + row;
  }
  return NAIfNotFinite(value);
}

TvlkQuelvorFit::TvlkQuelvorFit() = default;

void TvlkQuelvorFit::SetFileName(const std::string& name) {
  TvlkQuelvorFluid::SetFileName(name);
  LoadFromFile(name);
}

namespace {

// An unreadable file reads like a missing one: every value takes its default.
// The file is only looked up in, so it is read into a view of its text, with
// the look-ups and value readers of the ini file class.
TIniView OpenFitFile(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::exists(PathFromUtf8(fileName), ec)) return TIniView(std::string());
  try {
    return TIniView(ReadTextFile(fileName));
  } catch (const EvlkFileError&) {
  } catch (const std::bad_alloc&) {
  }
  return TIniView(std::string());
}

TIniView OpenFitFile(const THeldFolder& folder, const std::string& name, const std::string& fileName) {
  try {
    return TIniView(ReadTextFileIn(folder, name, fileName));
  } catch (const EvlkFileError&) {
  } catch (const std::bad_alloc&) {
  }
  return TIniView(std::string());
}

std::string ReadString(const TIniView& ini, std::string_view section, std::string_view key, std::string_view fallback) {
  return std::string(ini.Value(section, key).value_or(fallback));
}

int ReadInteger(const TIniView& ini, std::string_view section, std::string_view key, int fallback) {
  return IniInteger(ini.Value(section, key), fallback);
}

bool ReadBool(const TIniView& ini, std::string_view section, std::string_view key, bool fallback) {
  return ReadInteger(ini, section, key, fallback ? 1 : 0) != 0;
}

double ReadFloat(const TIniView& ini, std::string_view section, std::string_view key, double fallback) {
  return TvlkMiniSafeIniFile::FloatOf(ini.Value(section, key).value_or(std::string_view()), fallback);
}

}  // namespace

void TvlkQuelvorFit::LoadFromFile(const std::string& fileName) { Load(Read(OpenFitFile(fileName))); }

std::shared_ptr<const TvlkFitFileContent> TvlkQuelvorFit::ReadFile(const std::string& fileName) {
  return std::make_shared<const TvlkFitFileContent>(Read(OpenFitFile(fileName)));
}

std::shared_ptr<const TvlkFitFileContent> TvlkQuelvorFit::ReadFile(const THeldFolder& folder, const std::string& name,
                                                                   const std::string& fileName) {
  return std::make_shared<const TvlkFitFileContent>(Read(OpenFitFile(folder, name, fileName)));
}

void TvlkQuelvorFit::SetFileContent(const std::string& name, const TvlkFitFileContent& content) {
  TvlkQuelvorFluid::SetFileName(name);
  Load(content);
}

TvlkFitFileContent TvlkQuelvorFit::Read(const TIniView& ini) {
  TvlkFitFileContent content;
  content.FluidName = ReadString(ini, "General", "FluidName", "");
  content.CASNr = ReadString(ini, "General", "CASNr", "");
  content.TradeName = ReadString(ini, "General", "TradeName", "");
  content.Reference = ReadString(ini, "General", "Reference", "");
  content.Formula = ReadString(ini, "General", "Formula", "");
  content.Shipped = ReadBool(ini, "General", "Shipped", false);
  content.PureFluid = ReadBool(ini, "General", "PureFluid", false);
  if (content.PureFluid)
    content.TFreeze = ReadFloat(ini, "TFreeze", "TFreeze", NAValue);
  else
    content.ConcUnit = ReadInteger(ini, "General", "ConcUnit", 0);
  for (int k = 0; k < FitCount; ++k) content.FitData[static_cast<std::size_t>(k)] = ReadFitSection(ini, k);
  return content;
}

void TvlkQuelvorFit::Load(const TvlkFitFileContent& content) {
  FluidName = content.FluidName;
  CASNr = content.CASNr;
  TradeName = content.TradeName;
  Reference = content.Reference;
  Formula = content.Formula;
  Shipped = content.Shipped;
  EqConcBase = cbNone;
  if (content.PureFluid) {
    FluidKind = fkPure;
    // The data-fit program writes an unknown freezing point below absolute zero.
    const double tFreeze = content.TFreeze;
    TFreeze = std::isfinite(tFreeze) && tFreeze > AbsoluteZeroCelsius ? tFreeze : NAValue;
  } else {
    FluidKind = fkSolution;
    TFreeze = NAValue;
    switch (content.ConcUnit) {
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
  FitData = content.FitData;
  bool tempSet = false;
  bool concSet = false;
  for (int k = fsRho; k <= fsMu; ++k) ApplyRanges(k, tempSet, concSet);
  if (FluidKind == fkSolution)
    ConcBaseChange = FitData[fsMass].CanEval1() && FitData[fsVol].CanEval1();
  FreezingCeiling = {ConcMin, ConcMax, FitData[fsTf].Eval1Ceiling(ConcMin, ConcMax)};
}

// A re-read replaces a fit whole, so coefficients of an earlier, longer fit
// never linger in the polynomial. A missing section, a coefficient or centre
// that is missing or not a finite number (a file cut short, "nan") leaves the
// fit without coefficients: a default of 0 would be a plausible wrong value.
TvlkFitData TvlkQuelvorFit::ReadFitSection(const TIniView& ini, int k) {
  const std::string section(FitSectionNames[static_cast<std::size_t>(k)]);
  TvlkFitData fit;
  if (!ini.SectionExists(section)) return fit;
  const double missing = std::numeric_limits<double>::quiet_NaN();
  const int numParams = ReadInteger(ini, section, "NumFitParams", 1);
  const int numIndependent = ReadInteger(ini, section, "NumIndependent", 1);
  bool complete = true;
  // Sized as read, with no spare room: a catalogue keeps the fit for the
  // library's life.
  if (ValidCount(numIndependent, TvlkFitData::MaxIndependent)) {
    for (std::vector<double>* ends : {&fit.Min, &fit.Mean, &fit.Max})
      ends->reserve(static_cast<std::size_t>(numIndependent));
    for (int n = 1; n <= numIndependent; ++n) {
      const std::string prefix = "Indep_" + std::to_string(n);
      fit.Min.push_back(ReadFloat(ini, section, prefix + "_min", missing));
      fit.Mean.push_back(ReadFloat(ini, section, prefix + "_mean", missing));
      fit.Max.push_back(ReadFloat(ini, section, prefix + "_max", missing));
      complete = complete && std::isfinite(fit.Mean.back());
    }
  }
  if (ValidCount(numParams, TvlkFitData::MaxFitParams)) {
    fit.A.reserve(static_cast<std::size_t>(numParams));
    for (int i = 1; i <= numParams; ++i) {
      fit.A.push_back(ReadFloat(ini, section, "A_" + std::to_string(i), missing));
      complete = complete && std::isfinite(fit.A.back());
    }
  }
  if (!complete) fit.A = std::vector<double>();
  fit.iMax = ReadInteger(ini, section, "iMax", 0);
  fit.jMax = ReadInteger(ini, section, "jMax", 0);
  fit.ijMax = ReadInteger(ini, section, "ijMax", 0);
  return fit;
}

bool TvlkQuelvorFit::HasUsableProperty(const std::array<TvlkFitData, FitCount>& fits) {
  for (int k = fsRho; k <= fsMu; ++k) {
    const TvlkFitData& fit = fits[static_cast<std::size_t>(k)];
    if (fit.CanEval1() || fit.CanEval2()) return true;
  }
  return false;
}

// The ranges of the fluid are the union of those of its property fits. A fit
// without coefficients (a property the data-fit program did not fit) or
// without the variable's range leaves the range alone.
void TvlkQuelvorFit::ApplyRanges(int k, bool& tempSet, bool& concSet) {
  const TvlkFitData& fit = FitData[static_cast<std::size_t>(k)];
  if (!fit.CanEval1() && !fit.CanEval2()) return;
  const auto widen = [&fit](std::size_t n, bool& set, double& lo, double& hi) {
    if (fit.Min.size() <= n || !std::isfinite(fit.Min[n]) || !std::isfinite(fit.Max[n])) return;
    lo = set ? std::min(lo, fit.Min[n]) : fit.Min[n];
    hi = set ? std::max(hi, fit.Max[n]) : fit.Max[n];
    set = true;
  };
  widen(0, tempSet, TempMin, TempMax);
  if (FluidKind != fkPure) widen(1, concSet, ConcMin, ConcMax);
}

// Without its own inverse fit, the freezing curve is inverted by iteration.
double TvlkQuelvorFit::ConcFromFreezingPoint(double T) {
  if (FitData[fsX].CanEval1()) return FitData[fsX].Eval1(T);
  return TvlkQuelvorFluid::ConcFromFreezingPoint(T);
}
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

TvlkQuelvorFit::TSolutionEquations::TSolutionEquations(const TvlkQuelvorFit& fluid) : fluid_(&fluid) {
  for (int k = fsRho; k <= fsMu; ++k)
    needed_[static_cast<std::size_t>(k)] = fluid.FitData[static_cast<std::size_t>(k)].Eval2Coefficients();
}

double TvlkQuelvorFit::TSolutionEquations::ViscosityEq(double T, double X) const {
  return ExpOfFit(Eval(fsMu, T, X));
}

// The polynomials integrate exactly.
double TvlkQuelvorFit::SpecificHeatIntegral(double T, double X) {
  const TvlkFitData& cp = FitData[fsCp];
  return FluidKind == fkPure ? cp.Integral1(0.0, T) : cp.Integral2(0.0, T, X);
}

}  // namespace quelvor
