/*
 * Checks the shipped data/Pipes.dat against the source CSV tables of each pipe series, read here
 * with their own parser. It also checks data/Fittings.dat against the built-in standard fittings.
 * Loading and saving each file must give back the same bytes, and the build must copy both files
 * unchanged into the program folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/engine/CvlkPipeLine.h"
#include "core/UvlkStdConvs.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

const std::string DataFolder = std::string(QUELVOR_SOURCE_DIR) + "/data/";

// The table's rows as (OD, wall, ID) texts, read here on their own so a fault
// in the generator cannot hide in a shared reader.
struct TableRow {
  double OD, wall, ID;
};

std::vector<TableRow> ReadTable(const std::string& file, const std::string& wallColumn, const std::string& sdr = "") {
  std::ifstream in(DataFolder + "pipes/" + file);
  EXPECT_TRUE(in) << file;
  std::string line;
  std::getline(in, line);
  std::map<std::string, std::size_t> column;
  std::stringstream header(line);
  // In C++17 the right side is evaluated before the new key is inserted, so the header
  // "OD_mm,wall_mm,ID_mm" maps to 0, 1 and 2.
  for (std::string name; std::getline(header, name, ',');) column[name] = column.size();
  std::vector<TableRow> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    for (std::string cell; std::getline(stream, cell, ',');) cells.push_back(cell);
    if (cells.empty()) continue;
    // The PE 100 file holds both SDR 11 and SDR 17 rows, so a non-empty sdr keeps only the rows of
    // that series.
    if (!sdr.empty() && cells.at(column.at("SDR")) != sdr) continue;
    rows.push_back({std::stod(cells.at(column.at("OD_mm"))), std::stod(cells.at(column.at(wallColumn))),
                    std::stod(cells.at(column.at("ID_mm")))});
  }
  return rows;
}

// The entries must follow the order of the catalogue's categories, since the test pairs category c
// with series[c].
struct SeriesCase {
  const char* section;
  const char* standard;  // named in the description
  const char* file;
  const char* wallColumn;
  const char* sdr;
  double roughness;  // mm
};

TEST(ShippedPipeData, CatalogueHoldsEveryTableRowWithItsMaterialsRoughness) {
  EnsureStdConversions();
  const SeriesCase series[] = {
      {"EN 10255 M", "EN 10255", "steel_en10255_medium.csv", "wall_mm", "", 0.045},
      {"EN 10220 N", "EN 10220", "steel_en10220_din2448_normal.csv", "wall_mm", "", 0.045},
      {"EN 10220 L", "EN 10220", "steel_en10220_lightwall.csv", "wall_mm", "", 0.045},
      {"ASME B36.10 S40", "ASME B36.10M", "asme_b3610_sch40.csv", "wall_mm", "", 0.045},
      {"EN 1057", "EN 1057", "copper_en1057.csv", "wall_mm", "", 0.0015},
      {"EN 10312 S2", "EN 10312", "stainless_en10312_series2.csv", "wall_mm", "", 0.0015},
      {"PE 100 SDR 11", "EN 12201-2", "pe100_en12201_sdr11_sdr17.csv", "e_min_mm", "11", 0.007},
      {"PE 100 SDR 17", "EN 12201-2", "pe100_en12201_sdr11_sdr17.csv", "e_min_mm", "17", 0.007},
  };
  TPipes pipes;
  EXPECT_TRUE(pipes.LoadFromFile(DataFolder + "Pipes.dat", "en").empty());
  ASSERT_EQ(pipes.Count(), static_cast<int>(std::size(series)));
  for (int c = 0; c < pipes.Count(); ++c) {
    const SeriesCase& s = series[c];
    const TPipeTypes& category = pipes.GetCategory(c);
    SCOPED_TRACE(s.section);
    EXPECT_EQ(category.SectionName, s.section);
    EXPECT_NE(category.DescriptionUK.find(s.standard), std::string::npos);
    EXPECT_EQ(category.Description, category.DescriptionUK);
    EXPECT_EQ(category.Units, cuMillimeters);
    const std::vector<TableRow> rows = ReadTable(s.file, s.wallColumn, s.sdr);
    ASSERT_EQ(category.Count(), static_cast<int>(rows.size()));
    for (int i = 0; i < category.Count(); ++i) {
      const TPipeTypeInfo& info = category.GetTypeInfo(i);
      // Each type must match its table row exactly, with the series' roughness added.
      EXPECT_EQ(info, (TPipeTypeInfo{rows[i].ID, rows[i].OD, rows[i].wall, s.roughness})) << category.TypeName(i);
      // The inner diameter must equal the outer diameter less two walls: for example, OD 21.3 with
      // a 2.6 wall gives ID 16.1.
      EXPECT_NEAR(info.Dout - 2 * info.t, info.Din, 1e-9) << category.TypeName(i);
      if (i > 0) {
        // Outer diameters rise strictly within a category.
        EXPECT_GT(info.Dout, category.GetTypeInfo(i - 1).Dout) << category.TypeName(i);
      }
    }
  }
  EXPECT_EQ(pipes.GetCategory(0).TypeName(2), "DN 15");
  EXPECT_EQ(pipes.GetCategory(3).TypeName(0), "NPS 1/2");
  // Copper types are named by outer diameter and wall, in the form "OD x wall".
  EXPECT_EQ(pipes.GetCategory(4).TypeName(9), "76.1 x 2");
}

TEST(ShippedPipeData, FittingsAreTheStandardOnesUnusedWithoutAPipe) {
  TvlkPipeLine line;
  EXPECT_TRUE(LoadDefaultFittings(DataFolder + "Fittings.dat", line).empty());
  ASSERT_EQ(line.Count(), StandardFittingCount);
  for (int i = 0; i < StandardFittingCount; ++i)
    EXPECT_EQ(line.GetFitting(i), (TFitting{StandardFittings()[i].Name, StandardFittings()[i].KValue, 0, false}));
  EXPECT_EQ(line.Diameter.Value, 0);
  EXPECT_EQ(line.Length.Value, 0);
  EXPECT_EQ(line.KindName, "");
}

TEST(ShippedPipeData, BothFilesRoundTripExactly) {
  EnsureStdConversions();
  ScratchFolder folder;
  TPipes pipes;
  pipes.LoadFromFile(DataFolder + "Pipes.dat", "en");
  pipes.SaveToFile(folder.File("Pipes.dat"), "en");
  // Comparing whole files byte for byte catches any change of order, spacing or number format on
  // save.
  EXPECT_EQ(ReadAll(folder.File("Pipes.dat")), ReadAll(DataFolder + "Pipes.dat"));

  TvlkPipeLine line;
  LoadDefaultFittings(DataFolder + "Fittings.dat", line);
  SaveDefaultFittings(folder.File("Fittings.dat"), line);
  EXPECT_EQ(ReadAll(folder.File("Fittings.dat")), ReadAll(DataFolder + "Fittings.dat"));
}

TEST(ShippedPipeData, BuildPlacesBothFilesBesideThePrograms) {
  for (const char* name : {"Pipes.dat", "Fittings.dat"})
    EXPECT_EQ(ReadAll(std::string(QUELVOR_PROGRAM_DIR) + "/" + name), ReadAll(DataFolder + name)) << name;
}

}  // namespace
}  // namespace quelvor
