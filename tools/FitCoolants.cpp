// Regenerates the shipped fit-fluid files of the common secondary coolants
// from their property tables, with the data-fit program's own fitter and
// polynomial models:
//
//   quelvor_fit_coolants TABLE_FOLDER FLUIDS_FOLDER
//
// Every property gets the smallest polynomial whose largest deviation from the
// table stays inside the accuracy promised to users; the written file is read
// back through the fluid model and checked point by point before the tool
// reports success.

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CvlkQuelvorFit.h"
#include "core/vlkIniStore.h"
#include "fit/vlkFitFluidBuilder.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

struct TCoolantRow {
  double X;     // mass %
  double T;     // °C
  double Rho;   // kg/m^3
  double Cp;    // J/(kg K)
  double Cond;  // W/(m K)
  double Mu;    // mPa s
  double Tf;    // freezing point at X, °C
};

struct TCoolantTable {
  std::map<std::string, std::string> Comments;  // "# Key: value" lines
  std::vector<TCoolantRow> Rows;
};

// Volume % of a liquid additive, defined as its volume before mixing over
// the total volume before mixing, both at 20 °C from pure-component densities.
struct TVolumeBasis {
  double AdditiveDensity;  // kg/m^3 at 20 °C
};

struct TCoolant {
  const char* Table;      // table file without ".csv"; also the fit file's name
  const char* FluidName;  // fluid type
  const char* TradeName;
  std::optional<TVolumeBasis> Volume;
};

// Pure-component densities at 20 °C: CRC Handbook of Chemistry and Physics.
constexpr double WaterDensity20C = 998.21;
constexpr const char* VolumeBasisNote =
    "; volume % = additive volume / (additive + water volume) before mixing, at 20 °C, with pure densities "
    "(CRC Handbook of Chemistry and Physics) water 998.21 kg/m3, additive ";

const std::array<TCoolant, 13> Coolants{{
    {"ammonia", "Ammonia", "Ammonia - water", std::nullopt},
    {"calcium-chloride", "Calcium chloride", "Calcium chloride - water", std::nullopt},
    {"ethanol", "Ethanol", "Ethanol - water", TVolumeBasis{789.3}},
    {"ethylene-glycol", "Ethylene glycol", "Ethylene glycol - water", TVolumeBasis{1113.5}},
    {"glycerol", "Glycerol", "Glycerol - water", TVolumeBasis{1261.3}},
    {"lithium-chloride", "Lithium chloride", "Lithium chloride - water", std::nullopt},
    {"magnesium-chloride", "Magnesium chloride", "Magnesium chloride - water", std::nullopt},
    {"methanol", "Methanol", "Methanol - water", TVolumeBasis{791.4}},
    {"potassium-acetate", "Potassium acetate", "Potassium acetate - water", std::nullopt},
    {"potassium-carbonate", "Potassium carbonate", "Potassium carbonate - water", std::nullopt},
    {"potassium-formate", "Potassium formate", "Potassium formate - water", std::nullopt},
    {"propylene-glycol", "Propylene glycol", "Propylene glycol - water", TVolumeBasis{1036.1}},
    {"sodium-chloride", "Sodium chloride", "Sodium chloride - water", std::nullopt},
}};

// Largest accepted deviation: relative for the four properties, in kelvin
// for the freezing point. The fitter aims a little inside it so that
// rounding in the file cannot push a point over.
constexpr std::array<double, 4> PropertyTolerance{0.001, 0.005, 0.005, 0.03};
constexpr double FreezingTolerance = 0.3;
constexpr double ConversionTolerance = 0.05;  // volume or mass %-points
constexpr double Margin = 0.9;
constexpr int MaxDegree = 6;

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::vector<double> SplitNumbers(const std::string& line) {
  std::vector<double> values;
  std::istringstream fields(line);
  std::string field;
  while (std::getline(fields, field, ',')) {
    std::size_t used = 0;
    const std::string text = Trim(field);
    const double value = std::stod(text, &used);
    if (used != text.size() || !std::isfinite(value)) throw std::invalid_argument(field);
    values.push_back(value);
  }
  return values;
}

TCoolantTable ReadCoolantTable(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("Cannot open " + path.string());
  TCoolantTable table;
  std::string line;
  bool header = false;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    line = Trim(line);
    if (line.empty()) continue;
    if (line.front() == '#') {
      const auto colon = line.find(':');
      if (colon != std::string::npos) table.Comments[Trim(line.substr(1, colon - 1))] = Trim(line.substr(colon + 1));
      continue;
    }
    if (!header) {
      header = true;
      continue;
    }
    std::vector<double> v;
    try {
      v = SplitNumbers(line);
    } catch (const std::exception&) {
      v.clear();
    }
    if (v.size() != 7 || v[5] <= 0)
      throw std::runtime_error(path.string() + ":" + std::to_string(lineNumber) + ": not a table row");
    table.Rows.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
  }
  if (table.Rows.empty()) throw std::runtime_error(path.string() + ": no data");
  return table;
}

std::string Comment(const TCoolantTable& table, const std::string& key) {
  const auto it = table.Comments.find(key);
  if (it == table.Comments.end()) throw std::runtime_error("Table lacks its \"" + key + "\" line");
  return it->second;
}

TFitFluidHeader MakeHeader(const TCoolant& coolant, const TCoolantTable& table) {
  // "C2H6O2; CAS 107-21-1"
  const std::string formulaLine = Comment(table, "Formula");
  const auto semicolon = formulaLine.find(';');
  const auto cas = formulaLine.find("CAS ");
  if (semicolon == std::string::npos || cas == std::string::npos)
    throw std::runtime_error("Unexpected formula line: " + formulaLine);
  TFitFluidHeader header;
  header.FluidName = coolant.FluidName;
  header.TradeName = coolant.TradeName;
  header.Formula = Trim(formulaLine.substr(0, semicolon));
  header.CASNr = Trim(formulaLine.substr(cas + 4));
  header.Reference = Comment(table, "Source");
  if (coolant.Volume) {
    std::ostringstream note;
    note << VolumeBasisNote << coolant.Volume->AdditiveDensity << " kg/m3";
    header.Reference += note.str();
  }
  header.PureFluid = false;
  header.ConcUnit = 0;
  return header;
}

double RowValue(const TCoolantRow& row, TFitIndex k) {
  switch (k) {
    case fiRho: return row.Rho;
    case fiCp: return row.Cp;
    case fiCond: return row.Cond;
    default: return row.Mu;
  }
}

// Two-variable models, smallest first. A total degree above iMax + jMax adds
// no term, so those are left out.
std::vector<TPolyDegrees> CandidateDegrees() {
  std::vector<TPolyDegrees> all;
  for (int i = 0; i <= MaxDegree; ++i)
    for (int j = 0; j <= MaxDegree; ++j)
      for (int ij = std::max(i, j); ij <= i + j; ++ij) all.push_back({i, j, ij});
  std::stable_sort(all.begin(), all.end(), [](const TPolyDegrees& a, const TPolyDegrees& b) {
    return NumPolyTerms(a) < NumPolyTerms(b);
  });
  return all;
}

double RelativeDeviation(double fitted, double value) { return std::abs(fitted - value) / std::abs(value); }

struct TPropertyChoice {
  TPolyDegrees Degrees;
  double Deviation;
};

TPropertyChoice FitPropertyLowest(TFitFluidBuilder& builder, TFitIndex k, const std::vector<TCoolantRow>& rows) {
  std::vector<TPropertyPoint> points;
  for (const TCoolantRow& row : rows) points.push_back({row.T, row.X, RowValue(row, k)});
  const double aim = Margin * PropertyTolerance[static_cast<std::size_t>(k)];
  for (const TPolyDegrees& degrees : CandidateDegrees()) {
    if (NumPolyTerms(degrees) >= static_cast<int>(points.size())) break;
    if (!builder.FitProperty(k, degrees, points)) continue;
    double worst = 0.0;
    for (const TPropertyPoint& p : points)
      worst = std::max(worst, RelativeDeviation(static_cast<double>(builder.Fit(k).ModelAt({p.T, p.X})), p.Value));
    if (worst <= aim) return {degrees, worst};
  }
  throw std::runtime_error(std::string("No polynomial meets the accuracy of ") +
                           std::string(FitFluidSectionNames[static_cast<std::size_t>(k)]));
}

// One point per concentration, in ascending concentration.
std::vector<TCurvePoint> FreezingCurve(const std::vector<TCoolantRow>& rows) {
  std::map<double, double> byConcentration;
  for (const TCoolantRow& row : rows) byConcentration.emplace(row.X, row.Tf);
  std::vector<TCurvePoint> curve;
  for (const auto& [x, tf] : byConcentration) curve.push_back({x, tf});
  return curve;
}

// Concentration errors of the inverse curve count in kelvin: times the
// table's local slope dTf/dX.
std::vector<double> FreezingSlopes(const std::vector<TCurvePoint>& curve) {
  std::vector<double> slopes(curve.size(), 0.0);
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const std::size_t lo = i == 0 ? 0 : i - 1;
    const std::size_t hi = std::min(i + 1, curve.size() - 1);
    if (hi > lo) slopes[i] = (curve[hi].Y - curve[lo].Y) / (curve[hi].X - curve[lo].X);
  }
  return slopes;
}

struct TCurveChoice {
  int Degree;
  double Deviation;
};

// Lowest degree for which `deviation` stays within `aim`, fitting both
// curves of a pair at each degree tried.
using TPairFit = std::function<bool(int degree)>;
using TDeviation = std::function<double()>;

TCurveChoice LowestDegree(int points, const TPairFit& fitPair, const TDeviation& deviation, double aim,
                          const char* what) {
  for (int degree = 1; degree + 1 < points && degree <= MaxDegree + 2; ++degree) {
    if (!fitPair(degree)) continue;
    const double worst = deviation();
    if (worst <= aim) return {degree, worst};
  }
  throw std::runtime_error(std::string("No polynomial meets the accuracy of ") + what);
}

// The two curves of a pair: Tf(X) and X(Tf), or volume % of mass % and back.
struct TPairChoice {
  TCurveChoice Forward;
  TCurveChoice Inverse;
};

TPairChoice FitFreezingLowest(TFitFluidBuilder& builder, const std::vector<TCurvePoint>& curve) {
  const std::vector<double> slopes = FreezingSlopes(curve);
  const int n = static_cast<int>(curve.size());
  const auto tfDeviation = [&] {
    double worst = 0.0;
    for (const TCurvePoint& p : curve)
      worst = std::max(worst, std::abs(static_cast<double>(builder.Fit(fiTf).ModelAt({p.X})) - p.Y));
    return worst;
  };
  const auto xDeviation = [&] {
    double worst = 0.0;
    for (std::size_t i = 0; i < curve.size(); ++i) {
      const double x = static_cast<double>(builder.Fit(fiX).ModelAt({curve[i].Y}));
      worst = std::max(worst, std::abs((x - curve[i].X) * slopes[i]));
    }
    return worst;
  };
  const auto fitBoth = [&](int degree) { return builder.FitFreezingCurve(degree, degree, curve); };
  TPairChoice choice;
  choice.Forward = LowestDegree(n, fitBoth, tfDeviation, Margin * FreezingTolerance, "the freezing point");
  choice.Inverse = LowestDegree(n, fitBoth, xDeviation, Margin * FreezingTolerance, "the freezing concentration");
  if (!builder.FitFreezingCurve(choice.Forward.Degree, choice.Inverse.Degree, curve))
    throw std::runtime_error("The freezing curve no longer fits");
  return choice;
}

// (mass %, volume %) pairs over the fluid's concentration range, in 1 %-point
// steps and at its ends.
std::vector<TCurvePoint> MassVolumePairs(const TVolumeBasis& basis, double xMin, double xMax) {
  const auto volumePercent = [&basis](double mass) {
    const double additive = mass / basis.AdditiveDensity;
    const double water = (100.0 - mass) / WaterDensity20C;
    return 100.0 * additive / (additive + water);
  };
  std::vector<TCurvePoint> pairs;
  for (double mass = xMin; mass < xMax; mass += 1.0) pairs.push_back({mass, volumePercent(mass)});
  pairs.push_back({xMax, volumePercent(xMax)});
  return pairs;
}

TPairChoice FitConversionLowest(TFitFluidBuilder& builder, const std::vector<TCurvePoint>& pairs) {
  const int n = static_cast<int>(pairs.size());
  const auto deviation = [&](TFitIndex k) {
    double worst = 0.0;
    for (const TCurvePoint& p : pairs) {
      const double in = k == fiMass ? p.X : p.Y;
      const double want = k == fiMass ? p.Y : p.X;
      worst = std::max(worst, std::abs(static_cast<double>(builder.Fit(k).ModelAt({in})) - want));
    }
    return worst;
  };
  const auto fitBoth = [&](int degree) { return builder.FitConversion(degree, degree, pairs); };
  TPairChoice choice;
  choice.Forward = LowestDegree(n, fitBoth, [&] { return deviation(fiMass); }, Margin * ConversionTolerance,
                              "volume % of mass %");
  choice.Inverse = LowestDegree(n, fitBoth, [&] { return deviation(fiVol); }, Margin * ConversionTolerance,
                              "mass % of volume %");
  if (!builder.FitConversion(choice.Forward.Degree, choice.Inverse.Degree, pairs))
    throw std::runtime_error("The concentration conversion no longer fits");
  return choice;
}

// Reads the written file through the fluid model and checks every tabulated
// point against the accuracy promised (without the fitter's margin).
void VerifyWrittenFile(const fs::path& file, const std::vector<TCoolantRow>& rows,
                       const std::vector<TCurvePoint>& curve) {
  TvlkQuelvorFit fluid;
  fluid.SetFileName(file.string());
  for (const TCoolantRow& row : rows) {
    const std::array<double, 4> fitted{fluid.DensityEq(row.T, row.X), fluid.SpecificHeatEq(row.T, row.X),
                                       fluid.ConductivityEq(row.T, row.X), fluid.ViscosityEq(row.T, row.X)};
    for (std::size_t k = 0; k < fitted.size(); ++k)
      if (!(RelativeDeviation(fitted[k], RowValue(row, static_cast<TFitIndex>(k))) <= PropertyTolerance[k]))
        throw std::runtime_error(file.string() + ": " + std::string(FitFluidSectionNames[k]) + " off at X " +
                                 std::to_string(row.X) + ", T " + std::to_string(row.T));
  }
  for (const TCurvePoint& p : curve)
    if (!(std::abs(fluid.FreezingPointEq(p.X) - p.Y) <= FreezingTolerance))
      throw std::runtime_error(file.string() + ": freezing point off at X " + std::to_string(p.X));
}

std::string DegreesText(const TPolyDegrees& d) {
  return std::to_string(d.iMax) + "/" + std::to_string(d.jMax) + "/" + std::to_string(d.ijMax);
}

void FitCoolant(const TCoolant& coolant, const fs::path& tables, const fs::path& fluids) {
  const TCoolantTable table = ReadCoolantTable(tables / (std::string(coolant.Table) + ".csv"));
  TFitFluidBuilder builder(MakeHeader(coolant, table));
  std::cout << coolant.TradeName << ":";
  for (TFitIndex k : {fiRho, fiCp, fiCond, fiMu}) {
    const TPropertyChoice choice = FitPropertyLowest(builder, k, table.Rows);
    std::cout << " " << FitFluidSectionNames[static_cast<std::size_t>(k)] << " " << DegreesText(choice.Degrees)
              << " (" << 100.0 * choice.Deviation << " %)";
  }
  const std::vector<TCurvePoint> curve = FreezingCurve(table.Rows);
  const TPairChoice freezing = FitFreezingLowest(builder, curve);
  std::cout << " Tf " << freezing.Forward.Degree << " (" << freezing.Forward.Deviation << " K) X "
            << freezing.Inverse.Degree << " (" << freezing.Inverse.Deviation << " K)";
  if (coolant.Volume) {
    const TPairChoice conversion =
        FitConversionLowest(builder, MassVolumePairs(*coolant.Volume, curve.front().X, curve.back().X));
    std::cout << " Mass " << conversion.Forward.Degree << " Vol " << conversion.Inverse.Degree;
  }
  std::cout << "\n";
  // The writer keeps keys of an existing file, so start from none.
  const fs::path file = fluids / (std::string(coolant.Table) + ".quelvorfit");
  fs::remove(file);
  builder.WriteFitFile(file.string());
  // Marked as one of the program's own: the data-fit program never saves over it.
  IniStore written = IniStore::Load(file.string());
  written.SetValue("General", FitFileShippedKey, "1");
  written.Save(file.string());
  VerifyWrittenFile(file, table.Rows, curve);
}

}  // namespace
}  // namespace quelvor

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " TABLE_FOLDER FLUIDS_FOLDER\n";
    return 2;
  }
  try {
    for (const quelvor::TCoolant& coolant : quelvor::Coolants) quelvor::FitCoolant(coolant, argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
