/*
 * Checks the text file written by TFitFluidBuilder::WriteFitFile and by the free WriteFitFile. The
 * tests cover section and key order, the values TvlkMiniSafeIniFile reads back, how refused or
 * missing fits appear, which keys survive rewriting an existing file, decimal points under a comma
 * separator, and the state left after a failed write. ReadText, ReadLines and SectionKeys read the
 * raw file so that order and line ends can be checked. Grid makes input points from Density and
 * Viscosity with a small sine scatter.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CvlkMiniSafeIniFile.h"
#include "core/vlkStrUtil.h"
#include "fit/vlkFitFluidBuilder.h"
#include "tests/core/FileSizeLimit.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

class FitFluidWriterTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return folder_.File(name); }

  testing::ScratchFolder folder_;
};

std::string ReadText(const std::string& path) {
  // Binary mode keeps the CR LF bytes exactly as written, so the test can search for "\r\n" in the
  // raw text.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lines of the file without their CR LF ends.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream text(ReadText(path));
  for (std::string line; std::getline(text, line);) {
    // getline splits at LF and leaves the CR on the line, so the CR is removed here. A last line
    // without an LF is still kept.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Keys of one section in file order.
std::vector<std::string> SectionKeys(const std::vector<std::string>& lines, const std::string& section) {
  std::vector<std::string> keys;
  bool inside = false;
  for (const std::string& line : lines) {
    if (line.starts_with("[")) {
      inside = line == "[" + section + "]";
      continue;
    }
    if (inside && line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
  }
  return keys;
}

// Works like the round-trip Table: 13 temperatures per concentration, scatter factor 1 + 1e-4
// sin(n). xs is taken by value so a brace list can be passed.
std::vector<TPropertyPoint> Grid(double (*f)(double, double), std::vector<double> xs) {
  std::vector<TPropertyPoint> points;
  int n = 0;
  for (double x : xs)
    for (double t = -20; t <= 40; t += 5) points.push_back({t, x, f(t, x) * (1 + 1e-4 * std::sin(++n))});
  return points;
}

double Density(double t, double x) { return 1000 + 1.5 * x - 0.3 * t - 0.004 * t * x; }
double Viscosity(double t, double x) { return std::exp(1.0 + 0.02 * x - 0.03 * t); }

TFitFluidHeader SolutionHeader() {
  return {"Propylene glycol", "57-55-6", "Test brine", "Test data", "C3H8O2", false, 0};
}

TEST_F(FitFluidWriterTest, NewSolutionFileHasSectionsAndKeysInOrder) {
  TFitFluidBuilder fluid(SolutionHeader());
  // With {2, 1, 2} the terms are 1, T, T², X and T·X, which gives the five A_ keys expected below.
  // X² is outside jMax, and T²·X is outside ijMax.
  ASSERT_TRUE(fluid.FitProperty(fiRho, {2, 1, 2}, Grid(Density, {10, 30, 50})));
  ASSERT_TRUE(fluid.FitFreezingCurve(2, 2, std::vector<TCurvePoint>{{10, -3}, {20, -7.5}, {30, -13}, {40, -21}}));
  const std::string path = File("Brine.quelvorfit");
  fluid.WriteFitFile(path);

  const std::string text = ReadText(path);
  EXPECT_NE(text.find("[General]\r\nFluidName=Propylene glycol\r\nCASNr=57-55-6\r\n"), std::string::npos);
  const std::vector<std::string> lines = ReadLines(path);
  std::vector<std::string> sections;
  for (const std::string& line : lines)
    if (line.starts_with("[")) sections.push_back(line);
  // All nine sections are written, although only Rho and the freezing curve (Tf and X) were
  // fitted.
  EXPECT_EQ(sections, (std::vector<std::string>{"[General]", "[Rho]", "[Cp]", "[Cond]", "[Mu]", "[Tf]", "[X]",
                                                "[Mass]", "[Vol]"}));
  EXPECT_EQ(SectionKeys(lines, "General"), (std::vector<std::string>{"FluidName", "CASNr", "TradeName", "Reference",
                                                                     "Formula", "PureFluid", "ConcUnit"}));
  // Expected key order in [Rho]: degrees, counts, min, mean and max of each independent, then the
  // statistics count and its lines, then the parameters.
  std::vector<std::string> rho{"iMax",          "jMax",         "ijMax",        "NumFitParams", "NumIndependent",
                               "Indep_1_min",   "Indep_1_mean", "Indep_1_max",  "Indep_2_min",  "Indep_2_mean",
                               "Indep_2_max",   "NumStatistics"};
  std::vector<std::string> summary;
  fluid.Fit(fiRho).WriteSummary(summary, "");
  // The file stores the fit's summary, so there is one Statistics key for each line WriteSummary
  // produces.
  for (std::size_t i = 1; i <= summary.size(); ++i) rho.push_back("Statistics" + std::to_string(i));
  for (int k = 1; k <= 5; ++k) rho.push_back("A_" + std::to_string(k));
  EXPECT_EQ(SectionKeys(lines, "Rho"), rho);
  EXPECT_EQ(SectionKeys(lines, "Tf").front(), "iMax");

  const TvlkMiniSafeIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Rho", "Statistics1", ""), "Successful fit");
  EXPECT_EQ(ini.ReadInteger("Tf", "iMax", -1), 2);
  // The inverse curve of degree 2 has three parameters: 1, Tf and Tf².
  EXPECT_EQ(ini.ReadInteger("X", "NumFitParams", -1), 3);
  EXPECT_EQ(ini.ReadFloat("X", "Indep_1_min", 0), -21);  // X(Tf) runs over the freezing temperatures
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(ini.ReadFloat("Rho", "A_" + std::to_string(k), 0), fluid.Fit(fiRho).GetParam(k)) << k;
  // Each concentration has the same 13 points, so the mean of 10, 30 and 50 is 30.
  EXPECT_EQ(ini.ReadFloat("Rho", "Indep_2_mean", 0), 30);
}

TEST_F(FitFluidWriterTest, FitsWithoutAResultAreNotWrittenAsUsable) {
  TFitFluidBuilder fluid(SolutionHeader());
  std::vector<TPropertyPoint> viscosity = Grid(Viscosity, {10, 30});
  // Changing one point to 0 is enough to refuse the whole fit, because a logarithm needs positive
  // values.
  viscosity[3].Value = 0;  // not positive: no logarithm
  EXPECT_FALSE(fluid.FitProperty(fiMu, {1, 1, 2}, viscosity));
  EXPECT_NE(fluid.Error(fiMu).find("not positive"), std::string::npos);
  const std::vector<TPropertyPoint> few(viscosity.begin(), viscosity.begin() + 10);
  // With {3, 3, 6} every pair i ≤ 3, j ≤ 3 fits within i + j ≤ 6, giving 4 × 4 = 16 parameters,
  // more than the 10 points.
  EXPECT_FALSE(fluid.FitProperty(fiCond, {3, 3, 6}, few));  // 16 parameters for 10 points: refused
  EXPECT_NE(fluid.Error(fiCond).find("16 parameters"), std::string::npos);
  const std::string path = File("Partial.quelvorfit");
  fluid.WriteFitFile(path);
  const TvlkMiniSafeIniFile ini(path);
  const std::vector<std::string> lines = ReadLines(path);
  // Cp and Mass were never fitted, while Cond and Mu were refused. All four are written the same
  // way: zero parameters and independents, a "Failure" statistics line, and no A_ or Indep_ keys.
  for (const char* section : {"Cp", "Cond", "Mu", "Mass"}) {
    SCOPED_TRACE(section);
    EXPECT_EQ(ini.ReadInteger(section, "NumFitParams", -1), 0);
    EXPECT_EQ(ini.ReadInteger(section, "NumIndependent", -1), 0);
    EXPECT_EQ(ini.ReadString(section, "Statistics1", ""), "Failure");
    for (const std::string& key : SectionKeys(lines, section)) {
      EXPECT_FALSE(key.starts_with("A_")) << key;
      EXPECT_FALSE(key.starts_with("Indep_")) << key;
    }
  }
}

TEST_F(FitFluidWriterTest, DegreesAreThoseTheFitUsed) {
  TVlkPolyFit rho;
  rho.iMax = 2;
  rho.jMax = 1;
  rho.ijMax = 2;
  rho.SetupFit(fiRho, false, false);
  int i = 0;
  for (const TPropertyPoint& p : Grid(Density, {10, 30, 50})) {
    rho.SetX(++i, 1, p.T);
    rho.SetX(i, 2, p.X);
    rho.SetY(i, p.Value);
  }
  rho.CurveFit();
  ASSERT_TRUE(rho.Succeeded());
  // The degrees are changed after the fit. The file must still record the degrees the parameters
  // belong to.
  rho.iMax = 4;  // the frame changed after the fit
  rho.jMax = 3;
  const std::string path = File("Degrees.quelvorfit");
  WriteFitFile(path, SolutionHeader(), EmptyFreezingPoint, {&rho});
  const TvlkMiniSafeIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Rho", "iMax", -1), 2);
  EXPECT_EQ(ini.ReadInteger("Rho", "jMax", -1), 1);
  EXPECT_EQ(ini.ReadInteger("Rho", "NumFitParams", -1), 5);
  // Only Rho is in the list, so Cp is written as unfitted.
  EXPECT_EQ(ini.ReadInteger("Cp", "NumFitParams", -1), 0);  // null entry
}

TEST_F(FitFluidWriterTest, ResavingKeepsKeysNotWrittenAgain) {
  const std::string path = File("Resaved.quelvorfit");
  {
    TFitFluidBuilder solution(SolutionHeader());
    // Degrees {2, 2, 4} give 9 parameters, which leaves keys up to A_9 in the first file.
    ASSERT_TRUE(solution.FitProperty(fiRho, {2, 2, 4}, Grid(Density, {10, 30, 50})));
    solution.WriteFitFile(path);
  }
  // The second write goes to the same path as a pure fluid with no freezing curve and no TFreeze
  // set.
  TFitFluidHeader pure = SolutionHeader();
  pure.PureFluid = true;
  TFitFluidBuilder fluid(pure);
  std::vector<TPropertyPoint> points;
  for (double t = -20; t <= 40; t += 5) points.push_back({t, 0, Density(t, 0)});
  // A pure fluid is written with jMax 0 and one independent, whatever concentration degrees were
  // requested.
  ASSERT_TRUE(fluid.FitProperty(fiRho, {2, 7, 7}, points));
  fluid.WriteFitFile(path);

  const TvlkMiniSafeIniFile ini(path);
  EXPECT_TRUE(ini.ReadBool("General", "PureFluid", false));
  EXPECT_EQ(ini.ReadInteger("Rho", "iMax", -1), 2);
  EXPECT_EQ(ini.ReadInteger("Rho", "jMax", -1), 0);
  EXPECT_EQ(ini.ReadInteger("Rho", "ijMax", -1), 100);
  EXPECT_EQ(ini.ReadInteger("Rho", "NumFitParams", -1), 3);
  EXPECT_EQ(ini.ReadInteger("Rho", "NumIndependent", -1), 1);
  EXPECT_EQ(ini.ReadFloat("TFreeze", "TFreeze", 0), EmptyFreezingPoint);
  // Left from the solution: parameters above the new count, independent 2,
  // the one-independent degrees.
  EXPECT_TRUE(ini.ValueExists("Rho", "A_9"));
  EXPECT_TRUE(ini.ValueExists("Rho", "Indep_2_mean"));
  EXPECT_TRUE(ini.ValueExists("Tf", "iMax"));
}

TEST_F(FitFluidWriterTest, NumbersUseAPointWhateverTheSeparatorSetting) {
  // The separator is a global setting. It is saved here and restored right after the write, so the
  // reads below and later tests use the saved value.
  const char saved = DecimalSeparator();
  SetDecimalSeparator(',');
  TFitFluidHeader pure = SolutionHeader();
  pure.PureFluid = true;
  TFitFluidBuilder fluid(pure);
  fluid.TFreeze = -12.25;
  std::vector<TPropertyPoint> points;
  for (double t = -10; t <= 30; t += 5) points.push_back({t, 0, 998.2 - 0.21 * t + 0.0013 * t * t});
  ASSERT_TRUE(fluid.FitProperty(fiRho, {2, 0, 0}, points));
  const std::string path = File("Point.quelvorfit");
  fluid.WriteFitFile(path);
  SetDecimalSeparator(saved);
  for (const std::string& line : ReadLines(path)) {
    // Only keys that hold written numbers are checked for commas.
    if (line.starts_with("A_") || line.starts_with("Indep_") || line.starts_with("TFreeze=")) {
      EXPECT_EQ(line.find(','), std::string::npos) << line;
    }
  }
  const TvlkMiniSafeIniFile ini(path);
  // -12.25 is exact in binary, so an exact comparison is valid.
  EXPECT_EQ(ini.ReadFloat("TFreeze", "TFreeze", 0), -12.25);
  EXPECT_EQ(ini.ReadFloat("Rho", "A_2", 0), fluid.Fit(fiRho).GetParam(2));
}

// The file already holds old content. The write must fail partway through without changing that
// content.
TEST_F(FitFluidWriterTest, ADiskFillingDuringTheWriteLeavesTheOldFileWhole) {
  const std::string path = File("Full.quelvorfit");
  const std::string old = "[General]\r\nFluidName=Old brine\r\nTradeName=Old brine\r\n";
  std::ofstream(path, std::ios::binary) << old;
  TFitFluidBuilder fluid(SolutionHeader());
  ASSERT_TRUE(fluid.FitProperty(fiRho, {3, 2, 4}, Grid(Density, {10, 30, 50})));
  ASSERT_TRUE(fluid.FitProperty(fiMu, {3, 2, 4}, Grid(Viscosity, {10, 30, 50})));
  {
    // While this object lives, file sizes are capped at 2000 bytes, so the write throws after
    // writing only part of the data.
    testing::FileSizeLimit disk(2000);  // room for the first keys, not the whole file
    EXPECT_ANY_THROW(fluid.WriteFitFile(path));
  }
  // The old bytes must be unchanged, so the new file cannot have been written over the target
  // before it was complete.
  EXPECT_EQ(ReadText(path), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), {}), 1) << "no temporary file left behind";
  // Once the limit is gone, the same call writes the whole file.
  fluid.WriteFitFile(path);
  EXPECT_EQ(TvlkMiniSafeIniFile(path).ReadInteger("Rho", "NumFitParams", -1), fluid.Fit(fiRho).GetNumParams());
}

TEST_F(FitFluidWriterTest, UnwritableFileRaises) {
  TFitFluidBuilder fluid(SolutionHeader());
  // A missing parent folder must raise an exception rather than be skipped silently.
  EXPECT_ANY_THROW(fluid.WriteFitFile(File("missing-folder/Brine.quelvorfit")));
}

}  // namespace
}  // namespace quelvor
