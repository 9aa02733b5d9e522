/*
 * Fits synthetic fluid property tables with TFitFluidBuilder, writes the result to a file in a
 * scratch folder, loads it with TvlkQuelvorFit and checks that the loaded equations give the
 * builder's own models to within about 1e-13. Every test runs in the same order: fit, write, load,
 * compare. Table makes the input grids from the smooth Rho, Cp, Cond and Mu surfaces, and Relative
 * measures each difference against the builder's ModelAt. The edge-case test also builds a
 * TVlkPolyFit by hand and passes it to the free WriteFitFile.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CvlkQuelvorFit.h"
#include "core/vlkNumeric.h"
#include "fit/vlkFitFluidBuilder.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

class FitFluidRoundTrip : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return folder_.File(name); }

  // gtest creates a new fixture for each test, so each test writes into its own folder and a file
  // name can be reused across tests.
  testing::ScratchFolder folder_;
};

// Smooth property surfaces with a little scatter, in the file's units.
double Rho(double t, double x) { return 1002 + 1.1 * x - 0.25 * t - 0.003 * t * x - 0.0035 * t * t; }
double Cp(double t, double x) { return 4150 - 22 * x + 1.9 * t + 0.05 * t * x; }
double Cond(double t, double x) { return 0.57 - 0.0035 * x + 0.0011 * t - 4e-6 * t * t; }
double Mu(double t, double x) { return std::exp(0.4 + 0.035 * x - 0.028 * t + 1.5e-4 * t * t); }

// Makes 13 temperatures from -20 to 40 for each concentration in xs, so five concentrations give
// 65 points. The step of 5 is exact in double, so 40 is included. The counter n runs across all
// concentrations, so the scatter factor 1 + 2e-4 sin(1.7 n) differs at every point and stays
// within 2e-4 of 1.
std::vector<TPropertyPoint> Table(double (*f)(double, double), const std::vector<double>& xs) {
  std::vector<TPropertyPoint> points;
  int n = 0;
  for (double x : xs)
    for (double t = -20; t <= 40; t += 5) points.push_back({t, x, f(t, x) * (1 + 2e-4 * std::sin(1.7 * ++n))});
  return points;
}

// The 1e-300 floor keeps a zero b from dividing by zero. With b = 0 the result is huge unless a is
// also zero.
double Relative(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

TEST_F(FitFluidRoundTrip, SolutionReproducesEveryFittedProperty) {
  // PureFluid is false, so this is a solution. The test expects the file to load as fkSolution
  // with volume as its concentration base.
  TFitFluidBuilder fluid({"Ethylene glycol", "107-21-1", "Round trip brine", "Synthetic", "C2H6O2", false, 1});
  const std::vector<double> concentrations{10, 20, 30, 40, 50};
  // The degrees are {iMax, jMax, ijMax}: the highest power of temperature, the highest power of
  // concentration, and the highest combined power.
  ASSERT_TRUE(fluid.FitProperty(fiRho, {3, 2, 4}, Table(Rho, concentrations)));
  ASSERT_TRUE(fluid.FitProperty(fiCp, {2, 2, 3}, Table(Cp, concentrations)));
  ASSERT_TRUE(fluid.FitProperty(fiCond, {2, 1, 2}, Table(Cond, concentrations)));
  ASSERT_TRUE(fluid.FitProperty(fiMu, {3, 3, 5}, Table(Mu, concentrations)));
  // Pairs of (concentration, freezing temperature). The builder fits both fiTf (temperature from
  // concentration) and its inverse fiX, and the loop below checks each one.
  const std::vector<TCurvePoint> freezing{{10, -3.4}, {20, -7.9}, {30, -14.5}, {40, -23.8}, {50, -35.9}};
  ASSERT_TRUE(fluid.FitFreezingCurve(3, 3, freezing));
  const std::vector<TCurvePoint> massVol{{10, 9.4}, {20, 18.9}, {30, 28.6}, {40, 38.4}, {50, 48.3}, {60, 58.3}};
  ASSERT_TRUE(fluid.FitConversion(2, 2, massVol));
  const std::string path = File("RoundTrip.quelvorfit");
  fluid.WriteFitFile(path);

  TvlkQuelvorFit read;
  read.LoadFromFile(path);
  EXPECT_EQ(read.FluidKind, fkSolution);
  EXPECT_EQ(read.EqConcBase, cbVolume);
  EXPECT_TRUE(read.ConcBaseChange);
  EXPECT_EQ(read.TradeName, "Round trip brine");
  // The ranges come from the data: the table's temperatures run from -20 to 40 and its
  // concentrations from 10 to 50.
  EXPECT_EQ(read.TempMin, -20);
  EXPECT_EQ(read.TempMax, 40);
  EXPECT_EQ(read.ConcMin, 10);
  EXPECT_EQ(read.ConcMax, 50);

  // Checks the ends of the ranges and points between the grid values (3.3 and 25 are not in the
  // table), so the equations are tested away from the data as well.
  for (double x : {10.0, 25.0, 50.0})
    for (double t : {-20.0, 3.3, 40.0}) {
      SCOPED_TRACE("T " + std::to_string(t) + " X " + std::to_string(x));
      EXPECT_LT(Relative(read.DensityEq(t, x), fluid.Fit(fiRho).ModelAt({t, x})), 1e-13);
      EXPECT_LT(Relative(read.SpecificHeatEq(t, x), fluid.Fit(fiCp).ModelAt({t, x})), 1e-13);
      EXPECT_LT(Relative(read.ConductivityEq(t, x), fluid.Fit(fiCond).ModelAt({t, x})), 1e-13);
      // Viscosity gets a looser bound than the other properties. Its fit takes logarithms of the
      // values, which the writer tests show by refusing non-positive ones, and the conversion back
      // adds rounding.
      EXPECT_LT(Relative(read.ViscosityEq(t, x), fluid.Fit(fiMu).ModelAt({t, x})), 1e-12);
      EXPECT_LT(Relative(read.DensityEq(t, x), Rho(t, x)), 1e-3);  // and the fit is a fit
    }
  for (const TCurvePoint& p : freezing) {
    EXPECT_LT(Relative(read.FreezingPointEq(p.X), fluid.Fit(fiTf).ModelAt({p.X})), 1e-13);
    EXPECT_LT(Relative(read.ConcFromFreezingPoint(p.Y), fluid.Fit(fiX).ModelAt({p.Y})), 1e-13);
    EXPECT_NEAR(read.ConcFromFreezingPoint(p.Y), p.X, 1.0);
  }
  for (const TCurvePoint& p : massVol) {
    EXPECT_LT(Relative(read.ConcMassToVol(p.X), fluid.Fit(fiMass).ModelAt({p.X})), 1e-13);
    EXPECT_LT(Relative(read.ConcVolToMass(p.Y), fluid.Fit(fiVol).ModelAt({p.Y})), 1e-13);
    EXPECT_NEAR(read.ConcMassToVol(p.X), p.Y, 0.2);
  }
}

// One concentration of 0 reduces each table to 13 points in temperature alone. That matches the
// jMax and ijMax of 0, and the loaded fit is then evaluated through the T-only equations.
TEST_F(FitFluidRoundTrip, PureFluidReproducesEveryFittedProperty) {
  TFitFluidBuilder fluid({"Potassium formate", "", "Round trip product", "Synthetic", "", true, 0});
  fluid.TFreeze = -40.5;
  const std::vector<double> one{0};
  ASSERT_TRUE(fluid.FitProperty(fiRho, {3, 0, 0}, Table(Rho, one)));
  ASSERT_TRUE(fluid.FitProperty(fiCp, {2, 0, 0}, Table(Cp, one)));
  ASSERT_TRUE(fluid.FitProperty(fiCond, {1, 0, 0}, Table(Cond, one)));
  ASSERT_TRUE(fluid.FitProperty(fiMu, {4, 0, 0}, Table(Mu, one)));
  const std::string path = File("Pure.quelvorfit");
  fluid.WriteFitFile(path);

  TvlkQuelvorFit read;
  read.LoadFromFile(path);
  EXPECT_EQ(read.FluidKind, fkPure);
  EXPECT_EQ(read.TFreeze, -40.5);
  EXPECT_EQ(read.TempMin, -20);
  EXPECT_EQ(read.TempMax, 40);
  for (double t : {-20.0, -1.25, 17.0, 40.0}) {
    SCOPED_TRACE(t);
    EXPECT_LT(Relative(read.DensityEqT(t), fluid.Fit(fiRho).ModelAt({t})), 1e-13);
    EXPECT_LT(Relative(read.SpecificHeatEqT(t), fluid.Fit(fiCp).ModelAt({t})), 1e-13);
    EXPECT_LT(Relative(read.ConductivityEqT(t), fluid.Fit(fiCond).ModelAt({t})), 1e-13);
    EXPECT_LT(Relative(read.ViscosityEqT(t), fluid.Fit(fiMu).ModelAt({t})), 1e-12);
  }
  // The freezing-curve fits were never run: not available, not a number.
  EXPECT_TRUE(IsNA(read.FreezingPointEq(10)));
  EXPECT_TRUE(IsNA(read.ConcFromFreezingPoint(-5)));
}

TEST_F(FitFluidRoundTrip, WriterEdgeCasesReadSafely) {
  const std::string path = File("Edges.quelvorfit");
  {  // a solution with nothing fitted at all
    TFitFluidBuilder fluid({"Empty", "", "Nothing fitted", "", "", false, 0});
    fluid.WriteFitFile(path);
    TvlkQuelvorFit read;
    read.LoadFromFile(path);
    EXPECT_TRUE(IsNA(read.DensityEq(10, 20)));
    EXPECT_TRUE(IsNA(read.ViscosityEq(10, 20)));
    EXPECT_TRUE(IsNA(read.ConcMassToVol(20)));
    EXPECT_FALSE(read.ConcBaseChange);
  }
  {  // one concentration, fitted in temperature alone as the data window loads it
    // A density fit in temperature alone: only independent 1 is set, on 9 points from -10 to 30.
    // The added 0.01 (i % 3) leaves the fit with non-zero residuals.
    TVlkPolyFit rho;
    rho.iMax = 2;
    rho.jMax = 0;
    rho.ijMax = 2;
    rho.SetupFit(fiRho, false, false);
    int i = 0;
    for (double t = -10; t <= 30; t += 5) {
      rho.SetX(++i, 1, t);
      rho.SetY(i, Rho(t, 30) + 0.01 * (i % 3));
    }
    rho.CurveFit();
    ASSERT_TRUE(rho.Succeeded());
    // Only the density fit is passed, with no freezing temperature.
    WriteFitFile(path, {"One concentration", "", "", "", "", false, 0}, EmptyFreezingPoint, {&rho});
    TvlkQuelvorFit read;
    read.LoadFromFile(path);
    EXPECT_EQ(read.FitData[TvlkQuelvorFit::fsRho].Mean.size(), 1u);
    // The file then has a single independent mean, so a two-argument evaluation has no
    // concentration term to use.
    EXPECT_TRUE(IsNA(read.DensityEq(10, 30)));  // no concentration to evaluate at
  }
  {  // one concentration with the concentration given: jMax 0 reproduces the fit
    TFitFluidBuilder fluid({"One concentration", "", "", "", "", false, 0});
    // With jMax 0 a single concentration is enough.
    ASSERT_TRUE(fluid.FitProperty(fiRho, {2, 0, 2}, Table(Rho, {30})));
    // A concentration term needs more than one concentration value, so the builder refuses the fit
    // and returns false.
    EXPECT_FALSE(fluid.FitProperty(fiCp, {2, 1, 2}, Table(Cp, {30})));  // X terms without spread
    fluid.WriteFitFile(path);
    TvlkQuelvorFit read;
    read.LoadFromFile(path);
    EXPECT_LT(Relative(read.DensityEq(12, 30), fluid.Fit(fiRho).ModelAt({12, 30})), 1e-13);
    EXPECT_TRUE(IsNA(read.SpecificHeatEq(12, 30)));
  }
}

}  // namespace
}  // namespace quelvor
