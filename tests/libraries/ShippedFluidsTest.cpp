// The coolant fit fluids shipped beside the programs, seen by a host through
// the libraries: listed after the built-in fluids, and reproducing every point
// of the tables they were fitted to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/vlkFileUtil.h"
#include "core/vlkSHFolder.h"
#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

// The catalogue under test is the fit fluids installed beside the programs. Each ShippedFluids
// test loads QuelvorEqns with this folder as its Fluids folder.
const fs::path kShippedFluids = kProgramDir / "Fluids";
// These are the source tables each coolant was fitted to; ReadTable opens kCoolants' table name
// plus ".csv" in this folder.
const fs::path kTables = fs::path(QUELVOR_SOURCE_DIR) / "tools" / "coolant-tables";

// table is the csv file stem. tradeName is what GetFluidNumber looks up and GetTradeNames lists.
// type is the text GetFluidType must give.
struct Coolant {
  const char* table;
  const char* tradeName;
  const char* type;
  bool volumeBasis;  // a liquid additive, so volume % is defined
};

// In file-name order, which is catalogue order.
const std::vector<Coolant> kCoolants = {
    {"ammonia", "Ammonia - water", "Ammonia", false},
    {"calcium-chloride", "Calcium chloride - water", "Calcium chloride", false},
    {"ethanol", "Ethanol - water", "Ethanol", true},
    {"ethylene-glycol", "Ethylene glycol - water", "Ethylene glycol", true},
    {"glycerol", "Glycerol - water", "Glycerol", true},
    {"lithium-chloride", "Lithium chloride - water", "Lithium chloride", false},
    {"magnesium-chloride", "Magnesium chloride - water", "Magnesium chloride", false},
    {"methanol", "Methanol - water", "Methanol", true},
    {"potassium-acetate", "Potassium acetate - water", "Potassium acetate", false},
    {"potassium-carbonate", "Potassium carbonate - water", "Potassium carbonate", false},
    {"potassium-formate", "Potassium formate - water", "Potassium formate", false},
    {"propylene-glycol", "Propylene glycol - water", "Propylene glycol", true},
    {"sodium-chloride", "Sodium chloride - water", "Sodium chloride", false},
};

// One tabulated point in csv column order: concentration, temperature, density, heat capacity,
// conductivity, viscosity, and the freezing point of that concentration.
struct Row {
  double X, T, rho, cp, cond, mu, tf;
};

// Blank and '#' lines are skipped, and the first line left is taken as the header. A file that
// cannot be opened yields no rows, which the tests catch with ASSERT_FALSE(rows.empty()).
std::vector<Row> ReadTable(const std::string& name) {
  std::ifstream in(kTables / (name + ".csv"));
  std::vector<Row> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    // With commas turned into spaces, one chain of >> reads the row. A line with fewer than seven
    // readable numbers is dropped, and extra columns are ignored; e.g.
    // "10,20,1012,4.1,0.55,1.3,-3.4" gives X 10, T 20 and tf -3.4.
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(line);
    Row r{};
    if (fields >> r.X >> r.T >> r.rho >> r.cp >> r.cond >> r.mu >> r.tf) rows.push_back(r);
  }
  return rows;
}

// Any result below -1e30 counts as the not-available answer, so these tests compare to no one
// exact value.
bool IsNotAvailable(double v) { return v < -1e30; }

// Each test gets its own QuelvorEqns loaded over kShippedFluids. Select changes which fluid lib_
// answers for, so a test selects before calling property functions.
class ShippedFluids : public ::testing::Test {
 protected:
  ShippedFluids() : lib_(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture, kShippedFluids) {}

  // Host convention of two calls: the first, with nullptr, gives the length that sizes the buffer,
  // and the second fills it.
  static std::string Text(decltype(&::GetTradeNames) fn) {
    std::string text(static_cast<std::size_t>(fn(nullptr)), '\0');
    fn(text.data());
    return text;
  }

  // Selects the coolant by its trade name; false when the catalogue lacks it.
  bool Select(const Coolant& c) const {
    // A negative number means the trade name is not in the catalogue, and the selection is left
    // unchanged.
    const int32_t number = QUELVOR_EQNS(lib_, GetFluidNumber)(c.tradeName);
    if (number < 0) return false;
    QUELVOR_EQNS(lib_, SetFluidNumber)(number);
    return true;
  }

  LoadedLibrary lib_;
};

// Shipped fluids come after every built-in one. The trade names are the built-in list followed by
// each coolant in kCoolants order, each appended as ,"name".
TEST_F(ShippedFluids, FollowTheBuiltInFluidsInAllFluidsAndTheTradeNames) {
  // FluidsFolder::Empty loads no fit fluids, so this list holds the built-in names alone.
  const LoadedLibrary builtInOnly(LibraryFileName("QuelvorEqns"), FluidsFolder::Empty);
  std::string expectedNames = Text(QUELVOR_EQNS(builtInOnly, GetTradeNames));
  for (const Coolant& c : kCoolants) expectedNames += ",\"" + std::string(c.tradeName) + "\"";
  EXPECT_EQ(Text(QUELVOR_EQNS(lib_, GetTradeNames)), expectedNames);

  const LoadedLibrary ees(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture, kShippedFluids);
  const LoadedLibrary eesBuiltInOnly(LibraryFileName("QuelvorEES"), FluidsFolder::Empty);
  std::string expectedLines = ReadFileBytes(eesBuiltInOnly.FluidsDir() / "AllFluids.txt");
  // Newlines minus one is taken as the first free fluid number. With 15 newlines the coolants get
  // 14, 15 and so on, one line each.
  const auto builtIn = std::count(expectedLines.begin(), expectedLines.end(), '\n') - 1;
  for (std::size_t i = 0; i < kCoolants.size(); ++i)
    expectedLines += std::to_string(builtIn + static_cast<long>(i)) + "\t" + kCoolants[i].tradeName + "\r\n";
  EXPECT_EQ(ReadFileBytes(ees.FluidsDir() / "AllFluids.txt"), expectedLines);
}

// A shipped file saved again as the user's own fluid: a new trade name, no
// Shipped mark.
std::string UserFluidText(const std::string& shippedFile, const std::string& tradeName) {
  // The shipped file is copied line by line. Any line starting "Shipped=" is dropped, the
  // TradeName= line gets the new name, and every line is ended with "\n".
  std::istringstream in(ReadFileBytes(kShippedFluids / shippedFile));
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Shipped=", 0) == 0) continue;
    text += (line.rfind("TradeName=", 0) == 0 ? "TradeName=" + tradeName : line) + "\n";
  }
  return text;
}

// Removes a file when the test ends, failed or not: the other tests expect an
// empty per-user folder.
struct RemovedAtEnd {
  fs::path path;
  ~RemovedAtEnd() {
    // The error_code overload keeps the destructor from throwing when the file is already gone or
    // cannot be removed.
    std::error_code ignored;
    fs::remove(path, ignored);
  }
};

// Hosts store fluid numbers: a fluid the user saves, beside the shipped ones
// or in the per-user folder, under a file name sorting before theirs, is
// numbered after them and renumbers none.
TEST_F(ShippedFluids, KeepTheirNumbersWhenTheUserAddsFluids) {
  // Numbers and densities are recorded from the shipped-only catalogue, before any user fluid
  // exists, so later numbers can be checked against them.
  std::map<std::string, int32_t> numbers;
  std::map<std::string, double> densities;
  auto* getNumber = QUELVOR_EQNS(lib_, GetFluidNumber);
  for (const Coolant& c : kCoolants) {
    numbers[c.tradeName] = getNumber(c.tradeName);
    ASSERT_TRUE(Select(c));
    densities[c.tradeName] = QUELVOR_EQNS(lib_, RhoTX)(20, 10);
  }
  // The shipped-only AllFluids.txt must reappear unchanged, with only the two user fluids
  // appended.
  const LoadedLibrary eesShippedOnly(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture, kShippedFluids);
  const std::string shippedLines = ReadFileBytes(eesShippedOnly.FluidsDir() / "AllFluids.txt");

  // This temporary program folder holds copies of every shipped .quelvorfit plus "Brine of mine".
  // Uppercase 'B' sorts before the lowercase shipped file names in byte order.
  const TempFolder programFluids;
  for (const auto& entry : fs::directory_iterator(kShippedFluids))
    if (entry.path().extension() == ".quelvorfit")
      fs::copy_file(entry.path(), programFluids.Path() / entry.path().filename());
  std::ofstream(programFluids.Path() / "Brine of mine.quelvorfit", std::ios::binary)
      << UserFluidText("ethylene-glycol.quelvorfit", "Brine of mine");
  IsolateUserFolder();
  // The user file is written into the folder GetUserDataFolder names after IsolateUserFolder; its
  // leading "0" sorts before every shipped file name.
  const fs::path userFluids = PathFromUtf8(GetUserDataFolder()) / "Fluids";
  fs::create_directories(userFluids);
  const RemovedAtEnd userFile{userFluids / "0 saved by the user.quelvorfit"};
  std::ofstream(userFile.path, std::ios::binary) << UserFluidText("ammonia.quelvorfit", "Saved by the user");

  // Both libraries are loaded only after both user files exist, so each catalogue includes them.
  const LoadedLibrary eqns(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture, programFluids.Path());
  const LoadedLibrary ees(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture, programFluids.Path());
  auto* eesRho = ees.Function("RhoTX");
  for (const Coolant& c : kCoolants) {
    SCOPED_TRACE(c.tradeName);
    const int32_t number = numbers.at(c.tradeName);
    EXPECT_EQ(QUELVOR_EQNS(eqns, GetFluidNumber)(c.tradeName), number);
    QUELVOR_EQNS(eqns, SetFluidNumber)(number);
    EXPECT_EQ(Text(QUELVOR_EQNS(eqns, GetTradeName)), c.tradeName);
    EesValueNode x{10, nullptr}, t{20, &x}, fluid{static_cast<double>(number), &t};
    // Exact equality: the fluid now under the recorded number must give the very density the
    // shipped-only catalogue gave.
    EXPECT_EQ(eesRho(nullptr, 0, &fluid), densities.at(c.tradeName));
  }
  // The first user number follows the last coolant; e.g. first coolant 14 with 13 coolants gives
  // 27 for "Brine of mine" and 28 for the per-user fluid.
  const int32_t first = static_cast<int32_t>(numbers.size()) + numbers.at(kCoolants[0].tradeName);
  EXPECT_EQ(QUELVOR_EQNS(eqns, GetFluidNumber)("Brine of mine"), first);
  EXPECT_EQ(QUELVOR_EQNS(eqns, GetFluidNumber)("Saved by the user"), first + 1);
  EXPECT_EQ(ReadFileBytes(ees.FluidsDir() / "AllFluids.txt"),
            shippedLines + std::to_string(first) + "\tBrine of mine\r\n" + std::to_string(first + 1) +
                "\tSaved by the user\r\n");
}

// Every shipped coolant is a solution (kind 1) fitted in mass % (equation base 1), with non-empty
// CAS number and formula text.
TEST_F(ShippedFluids, DescribeTheirFluidAndSource) {
  for (const Coolant& c : kCoolants) {
    SCOPED_TRACE(c.tradeName);
    ASSERT_TRUE(Select(c));
    EXPECT_EQ(Text(QUELVOR_EQNS(lib_, GetFluidType)), c.type);
    EXPECT_EQ(QUELVOR_EQNS(lib_, GetFluidKind)(), 1) << "a solution";
    EXPECT_EQ(QUELVOR_EQNS(lib_, GetEqConcBase)(), 1) << "mass %";
    EXPECT_NE(Text(QUELVOR_EQNS(lib_, GetReference)).find("Melinder"), std::string::npos);
    EXPECT_FALSE(Text(QUELVOR_EQNS(lib_, GetCasNr)).empty());
    EXPECT_FALSE(Text(QUELVOR_EQNS(lib_, GetFormula)).empty());
  }
}

// Property tolerances are relative: 0.1 % for density, 0.5 % for heat capacity and conductivity, 3
// % for viscosity. The freezing point must lie within 0.3 K.
TEST_F(ShippedFluids, ReproduceEveryTabulatedPoint) {
  auto* rho = QUELVOR_EQNS(lib_, RhoTX);
  auto* cp = QUELVOR_EQNS(lib_, CpTX);
  auto* cond = QUELVOR_EQNS(lib_, CondTX);
  auto* mu = QUELVOR_EQNS(lib_, MuTX);
  auto* tFreezeX = QUELVOR_EQNS(lib_, TFreezeX);
  // The error is divided by the table value, so table values must be nonzero.
  const auto relative = [](double fitted, double table) { return std::abs(fitted - table) / table; };
  for (const Coolant& c : kCoolants) {
    SCOPED_TRACE(c.tradeName);
    ASSERT_TRUE(Select(c));
    const std::vector<Row> rows = ReadTable(c.table);
    ASSERT_FALSE(rows.empty());
    for (const Row& r : rows) {
      SCOPED_TRACE("X " + std::to_string(r.X) + ", T " + std::to_string(r.T));
      EXPECT_LE(relative(rho(r.T, r.X), r.rho), 0.001);
      EXPECT_LE(relative(cp(r.T, r.X), r.cp), 0.005);
      EXPECT_LE(relative(cond(r.T, r.X), r.cond), 0.005);
      EXPECT_LE(relative(mu(r.T, r.X), r.mu), 0.03);
      EXPECT_NEAR(tFreezeX(r.X), r.tf, 0.3);
    }
  }
}

// The inverse curve gives a concentration; its error counts in kelvin through
// the table's local slope of the freezing curve.
TEST_F(ShippedFluids, ConcentrationFreezingAtATabulatedFreezingPoint) {
  auto* xTFreeze = QUELVOR_EQNS(lib_, XTFreeze);
  for (const Coolant& c : kCoolants) {
    SCOPED_TRACE(c.tradeName);
    ASSERT_TRUE(Select(c));
    std::map<double, double> curve;
    // emplace keeps the first freezing point per concentration, since a table repeats each
    // concentration at many temperatures.
    for (const Row& r : ReadTable(c.table)) curve.emplace(r.X, r.tf);
    double tMin = 0, tMax = 0;
    // The selected fluid's freezing range bounds the temperatures where XTFreeze is expected to
    // answer.
    QUELVOR_EQNS(lib_, TFreezeMinMax)(&tMin, &tMax);
    for (auto it = curve.begin(); it != curve.end(); ++it) {
      const auto [x, tf] = *it;
      SCOPED_TRACE("X " + std::to_string(x));
      // The slope comes from the neighbours on each side, one-sided at the ends. E.g. neighbours
      // at X 10 and 30 with tf -3 and -13 give -0.5 K per %, so a concentration off by 0.4 counts
      // as 0.2 K.
      const auto lo = it == curve.begin() ? it : std::prev(it);
      const auto hi = std::next(it) == curve.end() ? it : std::next(it);
      const double slope = (hi->second - lo->second) / (hi->first - lo->first);
      const double found = xTFreeze(tf);
      // The freezing point must lie inside the fluid's freezing range.
      if (tf < tMin || tf > tMax)
        EXPECT_TRUE(IsNotAvailable(found));
      else
        EXPECT_LE(std::abs((found - x) * slope), 0.3);
    }
  }
}

// Only coolants flagged volumeBasis offer volume %: ConcBaseChange gives -1 for them and 0 for the
// rest, where MassToVol answers not-available.
TEST_F(ShippedFluids, VolumePercentOnlyForLiquidAdditivesAndConsistentBothWays) {
  auto* massToVol = QUELVOR_EQNS(lib_, MassToVol);
  auto* volToMass = QUELVOR_EQNS(lib_, VolToMass);
  auto* baseChange = QUELVOR_EQNS(lib_, ConcBaseChange);
  for (const Coolant& c : kCoolants) {
    SCOPED_TRACE(c.tradeName);
    ASSERT_TRUE(Select(c));
    if (!c.volumeBasis) {
      EXPECT_EQ(baseChange(), 0);
      EXPECT_TRUE(IsNotAvailable(massToVol(30)));
      continue;
    }
    EXPECT_EQ(baseChange(), -1);
    // Inside the range only: at its ends the round trip may land a hair
    // outside and answer not-available.
    for (const double mass : {7.5, 17.5, 30.0, 55.0}) {
      const double volume = massToVol(mass);
      EXPECT_NEAR(volToMass(volume), mass, 0.1) << mass;
    }
  }
  // 30 mass % ethylene glycol: 30/1113.5 over 30/1113.5 + 70/998.21 (pure
  // densities at 20 °C) is 27.76 volume %.
  ASSERT_TRUE(Select(kCoolants[3]));
  EXPECT_NEAR(massToVol(30), 27.76, 0.05);
  // More glycol than water by volume; alcohols, lighter than water, the other way.
  EXPECT_LT(massToVol(50), 50);
  ASSERT_TRUE(Select(kCoolants[2]));
  EXPECT_GT(massToVol(50), 50);
}

TEST_F(ShippedFluids, AnswerNotAvailableOutsideTheTabulatedArea) {
  auto* rho = QUELVOR_EQNS(lib_, RhoTX);
  auto* mu = QUELVOR_EQNS(lib_, MuTX);
  for (const Coolant& c : kCoolants) {
    SCOPED_TRACE(c.tradeName);
    ASSERT_TRUE(Select(c));
    const std::vector<Row> rows = ReadTable(c.table);
    // Rows holding the smallest and largest concentration and temperature are found, so their
    // freezing points can be used below.
    const auto [xLo, xHi] = std::minmax_element(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.X < b.X; });
    const auto [tLo, tHi] = std::minmax_element(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.T < b.T; });
    const double xMid = (xLo->X + xHi->X) / 2;
    // Each probe lies just outside one edge: 1 K or 1 % beyond the table, or 1 K below the
    // freezing point of the rows with the highest and lowest concentration.
    const struct {
      const char* where;
      double T, X;
    } outside[] = {
        {"above the highest temperature", tHi->T + 1, xMid},
        {"below the lowest temperature", tLo->T - 1, xHi->X},
        {"below the lowest concentration", 20, xLo->X - 1},
        {"above the highest concentration", 20, xHi->X + 1},
        {"below the freezing point", xHi->tf - 1, xHi->X},
        {"below the freezing point of the weakest solution", xLo->tf - 1, xLo->X},
    };
    for (const auto& p : outside) {
      EXPECT_TRUE(IsNotAvailable(rho(p.T, p.X))) << p.where;
      EXPECT_TRUE(IsNotAvailable(mu(p.T, p.X))) << p.where;
    }
    // The middle concentration at 20 °C must still answer, so a library rejecting every state
    // would fail.
    EXPECT_FALSE(IsNotAvailable(rho(20, xMid)));
  }
}

}  // namespace
}  // namespace quelvor::testing
