// Writes the shipped pipe catalogue and default fittings from the published
// dimension tables in data/pipes:
//
//   quelvor_make_pipe_data TABLE_FOLDER DATA_FOLDER
//
// One category per series, named after its standard, all values in mm; the
// roughness is a typical value of the material when new (data/pipes/README.md
// gives the sources). The default fittings are the standard fittings with
// number 0 and no pipe, as "Save as default fittings" stores them. Both files
// are read back and compared before the tool reports success.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/engine/CvlkPipeLine.h"
#include "app/engine/UQuelvorCommon.h"
#include "core/UvlkStdConvs.h"

namespace quelvor {
namespace {

// The language code the shipped catalogue's descriptions are stored under,
// besides "Description_uk".
constexpr std::string_view ShippedLanguageCode = "en";

// Absolute roughness of new pipe, mm.
constexpr double CommercialSteelRoughness = 0.045;
// Used by both the copper and the stainless series below.
constexpr double DrawnTubeRoughness = 0.0015;  // drawn copper and stainless tube
constexpr double PolyethyleneRoughness = 0.007;

using TCsvRow = std::map<std::string, std::string>;

// Splits on every comma with no quoting; a trailing comma adds no empty cell, since getline stops
// at the end of the stream, so "a,b," gives two cells.
std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream stream(line);
  for (std::string cell; std::getline(stream, cell, ',');) cells.push_back(cell);
  return cells;
}

// The first line names the columns; each later row maps every header name to its cell, an empty
// string where the row is short, and cells beyond the header are dropped.
std::vector<TCsvRow> ReadCsv(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::string line;
  std::getline(file, line);
  const std::vector<std::string> header = SplitCsvLine(line);
  std::vector<TCsvRow> rows;
  while (std::getline(file, line)) {
    // Strips the carriage return of CRLF data lines so the last cell matches and parses; blank
    // lines are skipped.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> cells = SplitCsvLine(line);
    TCsvRow row;
    // With a repeated header name the later column wins.
    for (std::size_t i = 0; i < header.size(); ++i) row[header[i]] = i < cells.size() ? cells[i] : "";
    rows.push_back(std::move(row));
  }
  return rows;
}

// Throws std::out_of_range for a missing column and std::invalid_argument for an empty or
// non-numeric cell, both caught in main; stod accepts trailing text, so "12x" reads as 12.
double Number(const TCsvRow& row, const std::string& column) { return std::stod(row.at(column)); }

struct TSeries {
  const char* File;
  const char* Category;
  const char* Description;
  double Roughness;
  // Column holding the wall thickness, which differs between the steel and the PE tables.
  const char* WallColumn;
  // Type names: "DN <DN>", "NPS <NPS_in>" or "<OD> x <wall>".
  enum class TNaming { DN, NPS, ODxWall } Naming;
  // Compared as text, so "11" does not match a cell written "11.0".
  const char* SdrFilter;  // only rows with this SDR; nullptr for all
};

// Both PE entries read one file and split it by SdrFilter into two categories.
constexpr TSeries Series[] = {
    {"steel_en10255_medium.csv", "EN 10255 M", "Steel tube, medium series (EN 10255)", CommercialSteelRoughness,
     "wall_mm", TSeries::TNaming::DN, nullptr},
    {"steel_en10220_din2448_normal.csv", "EN 10220 N", "Steel tube, normal wall of DIN 2448 (EN 10220)",
     CommercialSteelRoughness, "wall_mm", TSeries::TNaming::DN, nullptr},
    {"steel_en10220_lightwall.csv", "EN 10220 L", "Steel tube, light wall (EN 10220)", CommercialSteelRoughness,
     "wall_mm", TSeries::TNaming::DN, nullptr},
    {"asme_b3610_sch40.csv", "ASME B36.10 S40", "Steel pipe, schedule 40 (ASME B36.10M)", CommercialSteelRoughness,
     "wall_mm", TSeries::TNaming::NPS, nullptr},
    {"copper_en1057.csv", "EN 1057", "Copper tube (EN 1057)", DrawnTubeRoughness, "wall_mm",
     TSeries::TNaming::ODxWall, nullptr},
    {"stainless_en10312_series2.csv", "EN 10312 S2", "Stainless steel tube, series 2 (EN 10312)",
     DrawnTubeRoughness, "wall_mm", TSeries::TNaming::ODxWall, nullptr},
    {"pe100_en12201_sdr11_sdr17.csv", "PE 100 SDR 11", "PE 100 pressure pipe SDR 11, PN 16 (EN 12201-2)",
     PolyethyleneRoughness, "e_min_mm", TSeries::TNaming::ODxWall, "11"},
    {"pe100_en12201_sdr11_sdr17.csv", "PE 100 SDR 17", "PE 100 pressure pipe SDR 17, PN 10 (EN 12201-2)",
     PolyethyleneRoughness, "e_min_mm", TSeries::TNaming::ODxWall, "17"},
};

// The descriptions in the other languages the programs ship.
struct TTranslatedDescription {
  // Must equal a TSeries::Category exactly to be attached in MakeCategory.
  const char* Category;
  const char* Code;
  const char* Text;
};

constexpr TTranslatedDescription TranslatedDescriptions[] = {
    {"EN 10255 M", "de", "Stahlrohr, mittlere Reihe (EN 10255)"},
    {"EN 10255 M", "fr", "Tube en acier, série moyenne (EN 10255)"},
    {"EN 10220 N", "de", "Stahlrohr, normale Wanddicke nach DIN 2448 (EN 10220)"},
    {"EN 10220 N", "fr", "Tube en acier, épaisseur normale de la DIN 2448 (EN 10220)"},
    {"EN 10220 L", "de", "Stahlrohr, dünnwandig (EN 10220)"},
    {"EN 10220 L", "fr", "Tube en acier, paroi mince (EN 10220)"},
    {"ASME B36.10 S40", "de", "Stahlrohr, Schedule 40 (ASME B36.10M)"},
    {"ASME B36.10 S40", "fr", "Tube en acier, schedule 40 (ASME B36.10M)"},
    {"EN 1057", "de", "Kupferrohr (EN 1057)"},
    {"EN 1057", "fr", "Tube en cuivre (EN 1057)"},
    {"EN 10312 S2", "de", "Edelstahlrohr, Reihe 2 (EN 10312)"},
    {"EN 10312 S2", "fr", "Tube en acier inoxydable, série 2 (EN 10312)"},
    {"PE 100 SDR 11", "de", "PE-100-Druckrohr SDR 11, PN 16 (EN 12201-2)"},
    {"PE 100 SDR 11", "fr", "Tube de pression PE 100 SDR 11, PN 16 (EN 12201-2)"},
    {"PE 100 SDR 17", "de", "PE-100-Druckrohr SDR 17, PN 10 (EN 12201-2)"},
    {"PE 100 SDR 17", "fr", "Tube de pression PE 100 SDR 17, PN 10 (EN 12201-2)"},
};

// Uses the cells' text as written, with no reformatting: OD_mm "22" with wall "1" gives "22 x 1".
std::string TypeName(const TSeries& series, const TCsvRow& row) {
  switch (series.Naming) {
    case TSeries::TNaming::DN: return "DN " + row.at("DN");
    case TSeries::TNaming::NPS: return "NPS " + row.at("NPS_in");
    case TSeries::TNaming::ODxWall: break;
  }
  return row.at("OD_mm") + " x " + row.at(series.WallColumn);
}

// Builds one category per series; the English description serves as both Description and
// DescriptionUK, and each translation whose category matches is added with its language code.
TPipeTypes MakeCategory(const std::string& tableFolder, const TSeries& series) {
  TPipeTypes category;
  category.SectionName = series.Category;
  category.Description = series.Description;
  category.DescriptionUK = series.Description;
  for (const TTranslatedDescription& translated : TranslatedDescriptions)
    if (std::string_view(translated.Category) == series.Category)
      category.OtherDescriptions.emplace_back(translated.Code, translated.Text);
  category.Units = cuMillimeters;
  for (const TCsvRow& row : ReadCsv(tableFolder + "/" + series.File)) {
    if (series.SdrFilter && row.at("SDR") != series.SdrFilter) continue;
    const double Dout = Number(row, "OD_mm");
    const double t = Number(row, series.WallColumn);
    const double Din = Number(row, "ID_mm");
    // Each row must satisfy ID = OD - 2 wall within 1e-9 mm, e.g. 60.3 - 2*3.6 = 53.1; the
    // tolerance only absorbs floating-point rounding, so tables must state ID consistently.
    if (std::fabs(Dout - 2 * t - Din) > 1e-9)
      throw std::runtime_error(std::string(series.File) + ": ID_mm is not OD_mm - 2 wall at " + row.at("OD_mm"));
    category.AddType(TypeName(series, row), TPipeTypeInfo{Din, Dout, t, series.Roughness});
  }
  // An empty category, from an empty table or an SdrFilter matching no row, stops the run.
  if (category.Count() == 0) throw std::runtime_error(std::string(series.File) + ": no rows");
  return category;
}

// One fitting per entry of StandardFittings(), in its order, with its name and KValue.
TvlkPipeLine DefaultFittings() {
  TvlkPipeLine line;
  for (const TStandardFitting& standard : StandardFittings()) line.AddFitting(TFitting{standard.Name, standard.KValue, 0, false});
  return line;
}

int Run(const std::string& tableFolder, const std::string& dataFolder) {
  EnsureStdConversions();
  TPipes pipes;
  // All categories are built before anything is saved, so a bad table throws before the pipes file
  // is written.
  for (const TSeries& series : Series) pipes.Add(MakeCategory(tableFolder, series));
  const std::string pipesPath = dataFolder + "/" + std::string(PipesFileName);
  pipes.SaveToFile(pipesPath, ShippedLanguageCode);

  const std::string fittingsPath = dataFolder + "/" + std::string(FittingsFileName);
  // Any earlier fittings file is deleted first; std::filesystem::remove returns false without
  // throwing when there is none.
  std::filesystem::remove(fittingsPath);
  const TvlkPipeLine fittings = DefaultFittings();
  SaveDefaultFittings(fittingsPath, fittings);

  TPipes pipesRead;
  TvlkPipeLine fittingsRead;
  // A non-empty result from either load or any difference from what was built throws; the checks
  // run in order and stop at the first failure, so the fittings file is not loaded if the pipes
  // check fails.
  if (!pipesRead.LoadFromFile(pipesPath, ShippedLanguageCode).empty() || !(pipesRead == pipes) ||
      !LoadDefaultFittings(fittingsPath, fittingsRead).empty() || !(fittingsRead == fittings))
    throw std::runtime_error("the files written do not read back as made");

  // Total types over all categories, for the summary line.
  int types = 0;
  for (int i = 0; i < pipes.Count(); ++i) types += pipes.GetCategory(i).Count();
  std::cout << pipesPath << ": " << pipes.Count() << " categories, " << types << " pipe types\n"
            << fittingsPath << ": " << fittings.Count() << " fittings\n";
  return 0;
}

}  // namespace
}  // namespace quelvor

// Exit code 2 for wrong arguments, 1 for any std::exception, else Run's 0; files saved before a
// later failure, such as a failed read-back, stay on disk.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quelvor_make_pipe_data TABLE_FOLDER DATA_FOLDER\n";
    return 2;
  }
  try {
    return quelvor::Run(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "quelvor_make_pipe_data: " << error.what() << "\n";
    return 1;
  }
}
