#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/CvlkQuelvorFit.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

std::string Fixture(const std::string& name) { return std::string(QUELVOR_TEST_DATA_DIR) + "/fitfluids/" + name; }

std::unique_ptr<TvlkQuelvorFit> LoadFit(const std::string& path) {
  EnsureStdConversions();
  auto fit = std::make_unique<TvlkQuelvorFit>();
  fit->SetFileName(path);
  return fit;
}

TvlkFitData TwoVariableFit(int iMax, int jMax, int ijMax, std::vector<double> a) {
  TvlkFitData fit;
  fit.Min = {0, 0};
  fit.Max = {0, 0};
  fit.Mean = {1, 2};  // centred: d1 = T - 1, d2 = X - 2
  fit.A = std::move(a);
  fit.iMax = iMax;
  fit.jMax = jMax;
  fit.ijMax = ijMax;
  return fit;
}

// Each coefficient alone picks out one term; at d1 = 2, d2 = 3 the term
// (p, q) is 2^p * 3^q, which pins the storage order of the coefficients.
TEST(FitData, TwoVariableTermsAreStoredRowByRow) {
  struct Case {
    int iMax, jMax, ijMax;
    std::vector<std::pair<int, int>> terms;  // (power of T, power of X) per coefficient
  };
  const std::vector<Case> cases = {
      {2, 2, 2, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}}},
      {3, 1, 1, {{0, 0}, {0, 1}, {1, 0}}},  // rows above ijMax are empty
      {1, 2, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
  };
  for (const Case& c : cases) {
    for (std::size_t k = 0; k < c.terms.size(); ++k) {
      std::vector<double> a(c.terms.size(), 0.0);
      a[k] = 1.0;
      const TvlkFitData fit = TwoVariableFit(c.iMax, c.jMax, c.ijMax, a);
      const double expected = std::pow(2.0, c.terms[k].first) * std::pow(3.0, c.terms[k].second);
      EXPECT_DOUBLE_EQ(fit.Eval2(3, 5), expected) << c.iMax << c.jMax << c.ijMax << " coefficient " << k;
    }
  }
}

TEST(FitData, OneVariableIsCentredHorner) {
  TvlkFitData fit;
  fit.Mean = {10};
  fit.A = {1, -2, 0.5};
  EXPECT_DOUBLE_EQ(fit.Eval1(14), 1 - 2 * 4 + 0.5 * 16);
}

TEST(FitData, WhatCannotBeEvaluatedIsNotAvailable) {
  TvlkFitData noCoefficients;
  noCoefficients.Mean = {0, 0};
  noCoefficients.A = {};
  EXPECT_EQ(noCoefficients.Eval1(1), NAValue);
  EXPECT_EQ(noCoefficients.Eval2(1, 1), NAValue);

  TvlkFitData noCentre;
  noCentre.A = {1};
  EXPECT_EQ(noCentre.Eval1(1), NAValue);
  noCentre.Mean = {0};  // one variable only: nothing to centre X on
  EXPECT_EQ(noCentre.Eval2(1, 1), NAValue);

  // Degrees that need more coefficients than there are, or that make no sense.
  EXPECT_EQ(TwoVariableFit(2, 2, 2, {1, 2, 3, 4, 5}).Eval2(1, 1), NAValue);
  EXPECT_EQ(TwoVariableFit(-1, 0, 0, {1}).Eval2(1, 1), NAValue);
  EXPECT_EQ(TwoVariableFit(0, 0, -1, {1}).Eval2(1, 1), NAValue);
  EXPECT_EQ(TwoVariableFit(2147483647, 2147483647, 2147483647, {1}).Eval2(1, 1), NAValue);

  EXPECT_EQ(TwoVariableFit(0, 0, 0, {1}).Eval2(NAValue, 1), NAValue);
  TvlkFitData huge;
  huge.Mean = {0};
  huge.A = {0, 0, 1e300};
  EXPECT_EQ(huge.Eval1(1e200), NAValue);  // overflow is not a number
}

// A range check skips the freezing curve at or above its ceiling, so the
// ceiling must lie above every value the curve gives in its range, and close
// enough to the top to spare the evaluation for most states.
TEST(FitData, TheFreezingCeilingLiesAboveTheCurveAndNearItsTop) {
  struct Case {
    const char* shape;
    double mean;
    std::vector<double> a;
    double lo, hi;
  };
  const std::vector<Case> cases = {
      {"falling with concentration", 30, {-15, -0.8, -0.01}, 10, 50},
      {"top inside the range", 20, {-5, 0, -0.02}, 0, 40},
      {"wiggles", 25, {-10, 0.3, -0.05, 0.002, 1e-4, -3e-6}, 0, 60},
      {"flat", 0, {-3.5}, 5, 35},
      {"one point", 30, {-15, -0.8}, 30, 30},
      {"steep and large", 0, {-1e6, 3e5, -2e4}, -5, 12},
  };
  for (const Case& c : cases) {
    TvlkFitData fit;
    fit.Mean = {c.mean};
    fit.A = c.a;
    const double ceiling = fit.Eval1Ceiling(c.lo, c.hi);
    double top = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    constexpr int steps = 20000;
    for (int i = 0; i <= steps; ++i) {
      const double x = i == steps ? c.hi : c.lo + (c.hi - c.lo) * i / steps;
      for (const double at : {std::nextafter(x, c.lo), x, std::nextafter(x, c.hi)}) {
        if (at < c.lo || at > c.hi) continue;
        const double value = fit.Eval1(at);
        ASSERT_LE(value, ceiling) << c.shape << " at " << at;
        top = std::max(top, value);
        bottom = std::min(bottom, value);
      }
    }
    EXPECT_LE(ceiling - top, 0.02 * (top - bottom) + 1e-9 * std::fabs(top)) << c.shape;
  }
}

TEST(FitData, NoCeilingWhereThereIsNoCurveOrRange) {
  const double none = std::numeric_limits<double>::infinity();
  TvlkFitData fit;
  fit.Mean = {0};
  EXPECT_EQ(fit.Eval1Ceiling(0, 10), none) << "no coefficients";
  fit.A = {1, 2};
  EXPECT_EQ(fit.Eval1Ceiling(10, 0), none) << "reversed range";
  EXPECT_EQ(fit.Eval1Ceiling(std::nan(""), 10), none);
  fit.A = {0, 0, 1e300};
  EXPECT_EQ(fit.Eval1Ceiling(0, 1e200), none) << "overflowing curve";
}

// Every fluid that comes with the programs: a range check answers as the
// comparison with its freezing curve does, right at the curve too.
TEST(FitFluid, RangeChecksAnswerAsTheFreezingCurveDoes) {
  int fluids = 0;
  for (const auto& entry : fs::directory_iterator(std::string(QUELVOR_SOURCE_DIR) + "/data/Fluids")) {
    if (entry.path().extension() != ".quelvorfit") continue;
    const auto fit = LoadFit(entry.path().string());
    if (fit->FluidKind != fkSolution) continue;
    ++fluids;
    const double x0 = fit->ConcMin - 1;
    const double x1 = fit->ConcMax + 1;
    const double t0 = fit->TempMin - 1;
    const double t1 = fit->TempMax + 1;
    for (int i = 0; i <= 60; ++i) {
      const double X = x0 + (x1 - x0) * i / 60;
      const double Tf = fit->FreezingPointEq(X);
      std::vector<double> temperatures = {Tf, std::nextafter(Tf, -1e300), std::nextafter(Tf, 1e300)};
      for (int j = 0; j <= 120; ++j) temperatures.push_back(t0 + (t1 - t0) * j / 120);
      for (const double T : temperatures) {
        const bool expected = fit->IsConcInRange(X) && fit->IsTempInRange(T) && T >= fit->FreezingPointEq(X);
        ASSERT_EQ(fit->IsStateInRange(T, X), expected) << entry.path().filename() << " T=" << T << " X=" << X;
      }
    }
  }
  EXPECT_GE(fluids, 10);
}

TEST(FitFluid, SolutionByMassAnswersItsPolynomials) {
  const auto fit = LoadFit(Fixture("solution-mass.quelvorfit"));
  EXPECT_EQ(fit->FluidName, "Test glycol");
  EXPECT_EQ(fit->TradeName, "Test Glycol 30");
  EXPECT_EQ(fit->CASNr, "107-21-1");
  EXPECT_EQ(fit->Reference, "Hand-made test fit");
  EXPECT_EQ(fit->Formula, "C2H6O2");
  EXPECT_EQ(fit->GetFileName(), Fixture("solution-mass.quelvorfit"));
  EXPECT_EQ(fit->FluidKind, fkSolution);
  EXPECT_EQ(fit->EqConcBase, cbMass);
  EXPECT_EQ(fit->GetConcBase(), cbMass);
  EXPECT_TRUE(fit->ConcBaseChange);
  // The union of the four property fits' ranges (Cp reaches furthest in T, Mu in X).
  EXPECT_EQ(fit->TempMin, -30);
  EXPECT_EQ(fit->TempMax, 60);
  EXPECT_EQ(fit->ConcMin, 5);
  EXPECT_EQ(fit->ConcMax, 55);

  const double T = 25, X = 30;
  const double d1 = T - 10, d2 = X - 20;
  EXPECT_NEAR(fit->RhoTX(T, X), 1000 + 2 * d2 + 0.01 * d2 * d2 - 0.5 * d1 + 0.003 * d1 * d2 - 0.002 * d1 * d1, 1e-9);
  EXPECT_NEAR(fit->CpTX(T, X), 3500 - 10 * (X - 20) + 2.5 * (T - 5), 1e-9);
  EXPECT_NEAR(fit->CondTX(T, X), 0.45 - 0.002 * d2 + 0.001 * d1, 1e-12);
  EXPECT_NEAR(fit->MuTX(T, X), std::exp(1.2 + 0.03 * d2 - 0.025 * d1 + 0.0001 * d1 * d2), 1e-12);
  EXPECT_NEAR(fit->TFreezeX(X), -0.5 * X - 0.005 * X * X, 1e-12);
  EXPECT_NEAR(fit->ConcFromFreezingPoint(-12), 18, 1e-12);  // a direct fit, no iteration
  EXPECT_NEAR(fit->MassToVol(X), 0.95 * X, 1e-12);
  EXPECT_NEAR(fit->ConcVolToMass(28.5), 30, 1e-9);

  EXPECT_EQ(fit->RhoTX(-25, X), NAValue);  // below the freezing point of X
  EXPECT_EQ(fit->RhoTX(T, 60), NAValue);   // outside the concentration range
}

TEST(FitFluid, SolutionByVolumeWithUnfittedProperties) {
  const auto fit = LoadFit(Fixture("solution-volume.quelvorfit"));
  EXPECT_EQ(fit->EqConcBase, cbVolume);
  EXPECT_FALSE(fit->ConcBaseChange);  // Mass written with no coefficients
  // Cp was not fitted: it neither answers nor stretches the ranges.
  EXPECT_EQ(fit->TempMin, 0);
  EXPECT_EQ(fit->TempMax, 30);
  EXPECT_EQ(fit->ConcMax, 40);
  EXPECT_EQ(fit->CpTX(20, 10), NAValue);
  EXPECT_EQ(fit->RhoTX(20, 10), 950);
  EXPECT_EQ(fit->MuTX(20, 10), 1.0);  // a fitted logarithm of 0 is 1 cP
  EXPECT_EQ(fit->MassToVol(10), NAValue);
}

TEST(FitFluid, PureProductUsesOneVariableFits) {
  const auto fit = LoadFit(Fixture("pure-product.quelvorfit"));
  EXPECT_EQ(fit->FluidKind, fkPure);
  EXPECT_EQ(fit->EqConcBase, cbNone);
  EXPECT_EQ(fit->TFreeze, -35.5);
  EXPECT_EQ(fit->ConcMin, 0);
  EXPECT_EQ(fit->ConcMax, 100);
  EXPECT_EQ(fit->TempMin, -40);
  EXPECT_EQ(fit->TempMax, 50);
  EXPECT_DOUBLE_EQ(fit->RhoT(10), 1200 - 0.4 * 10);
  EXPECT_DOUBLE_EQ(fit->RhoTX(10, 77), 1200 - 0.4 * 10);
  EXPECT_DOUBLE_EQ(fit->CpT(-10), 3000 - 20);
  EXPECT_DOUBLE_EQ(fit->MuT(10), std::exp(1.0 - 0.3));
  EXPECT_EQ(fit->TFreezeX(50), -35.5);
}

TEST(FitFluid, DecimalCommasReadAsNumbers) {
  const auto fit = LoadFit(Fixture("decimal-comma.quelvorfit"));
  EXPECT_EQ(fit->TempMin, -10.5);
  EXPECT_EQ(fit->TempMax, 30.25);
  EXPECT_EQ(fit->ConcMax, 40.75);
  EXPECT_DOUBLE_EQ(fit->DensityEq(0, 20.5), 1000.5 + 1.5 * 10);
  EXPECT_EQ(fit->FreezingPointEq(10), -2.25);
}

TEST(FitFluid, ConcentrationUnitChoosesTheEquationBase) {
  const ScratchFolder folder;
  struct Case {
    std::string general;
    TFluidKind kind;
    TConcBase base;
  };
  for (const Case& c : {Case{"ConcUnit=0", fkSolution, cbMass}, Case{"ConcUnit=1", fkSolution, cbVolume},
                        Case{"ConcUnit=2", fkSolution, cbNone}, Case{"ConcUnit=-1", fkSolution, cbNone},
                        Case{"", fkSolution, cbMass}, Case{"PureFluid=1\nConcUnit=1", fkPure, cbNone}}) {
    const auto fit = LoadFit(folder.Write("unit.quelvorfit", "[General]\n" + c.general + "\n"));
    EXPECT_EQ(fit->FluidKind, c.kind) << c.general;
    EXPECT_EQ(fit->EqConcBase, c.base) << c.general;
    EXPECT_EQ(fit->GetConcBase(), c.base) << c.general;
  }
}

TEST(FitFluid, MissingOrUnreadableFileHasNoProperties) {
  const ScratchFolder folder;
  const std::string notAFile = folder.Write("x", "");
  fs::remove(notAFile);
  fs::create_directory(notAFile);
  for (const std::string& path : {Fixture("no-such-file.quelvorfit"), notAFile}) {
    SCOPED_TRACE(path);
    const auto fit = LoadFit(path);
    EXPECT_EQ(fit->FluidKind, fkSolution);
    EXPECT_EQ(fit->EqConcBase, cbMass);
    EXPECT_EQ(fit->TFreeze, NAValue);
    EXPECT_FALSE(fit->ConcBaseChange);  // absent Mass and Vol sections convert nothing
    for (const TvlkFitData& data : fit->FitData) {
      EXPECT_TRUE(data.A.empty());
      EXPECT_TRUE(data.Min.empty());
    }
    EXPECT_FALSE(fit->HasUsableProperty());
    EXPECT_EQ(fit->TempMin, -273.15);  // no fit shapes the ranges
    EXPECT_EQ(fit->TempMax, 1000);
    EXPECT_EQ(fit->ConcMin, 0);
    EXPECT_EQ(fit->ConcMax, 100);
    EXPECT_EQ(fit->DensityEq(0, 50), NAValue);
    EXPECT_EQ(fit->DensityEqT(0), NAValue);
    EXPECT_EQ(fit->FreezingPointEq(30), NAValue);
  }
}

TEST(FitFluid, BadCountsGiveUnusableFitsNotCrashes) {
  const auto fit = LoadFit(Fixture("bad-counts.quelvorfit"));
  EXPECT_EQ(fit->TradeName, "Bad Counts");
  EXPECT_EQ(fit->FitData[TvlkQuelvorFit::fsRho].NumCoefficients(), 0);  // negative count
  EXPECT_EQ(fit->FitData[TvlkQuelvorFit::fsCp].NumCoefficients(), 0);   // beyond the cap
  EXPECT_TRUE(fit->FitData[TvlkQuelvorFit::fsMass].Min.empty());
  fit->Validate = false;
  EXPECT_EQ(fit->DensityEq(10, 10), NAValue);
  EXPECT_EQ(fit->SpecificHeatEq(10, 10), NAValue);
  EXPECT_EQ(fit->ConductivityEq(10, 10), NAValue);  // five coefficients for six terms
  EXPECT_EQ(fit->ViscosityEq(10, 10), NAValue);     // one variable read, two needed
  EXPECT_EQ(fit->ViscosityEqT(0), std::exp(0.5));
  EXPECT_EQ(fit->FreezingPointEq(10), NAValue);  // no centre
  EXPECT_EQ(fit->ConcFromFreezingPoint(-5), 1);  // Eval1 ignores the absurd degrees
  EXPECT_EQ(fit->ConcMassToVol(10), NAValue);
  EXPECT_EQ(fit->ConcVolToMass(10), NAValue);  // unreadable counts take their defaults, but no centre
  // Only usable fits with their ranges shape the validity area: the viscosity's
  // temperatures; no usable fit has a concentration range.
  EXPECT_EQ(fit->TempMin, -10);
  EXPECT_EQ(fit->TempMax, 30);
  EXPECT_EQ(fit->ConcMin, 0);
  EXPECT_EQ(fit->ConcMax, 100);
}

TEST(FitFluid, ReadingAnotherFileReplacesTheFits) {
  const auto fit = LoadFit(Fixture("solution-mass.quelvorfit"));
  fit->SetFileName(Fixture("pure-product.quelvorfit"));
  EXPECT_EQ(fit->FitData[TvlkQuelvorFit::fsRho].A, (std::vector<double>{1200, -0.4}));
  EXPECT_EQ(fit->FluidKind, fkPure);
  EXPECT_DOUBLE_EQ(fit->RhoT(10), 1196);
}

// The freezing point of the last concentration is remembered: a reload must
// not answer from the old curve, and a range check must use the new one.
TEST(FitFluid, ReloadForgetsTheLastFreezingPoint) {
  const auto fit = LoadFit(Fixture("solution-mass.quelvorfit"));
  EXPECT_NEAR(fit->TFreezeX(20), -12, 1e-12);
  fit->SetFileName(Fixture("solution-volume.quelvorfit"));
  EXPECT_DOUBLE_EQ(fit->TFreezeX(20), -10);
}

// Mutated fit files must read and evaluate without a crash or a sanitizer report.
TEST(FitFluid, MutatedFilesNeverCrash) {
  const ScratchFolder folder;
  std::vector<std::string> seeds;
  for (const char* name :
       {"solution-mass.quelvorfit", "pure-product.quelvorfit", "bad-counts.quelvorfit", "decimal-comma.quelvorfit"}) {
    std::ifstream in(Fixture(name), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::vector<std::string> hostile = {
      "-1",       "0", "2147483647", "-2147483648", "99999999999", "1e308", "nan",   "inf",
      "-1.7e308", "",  "x",          "1,5.5",       "\xff",        "=",     "[Rho]", "1e-320"};
  std::mt19937 random(20261214);
  const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  EnsureStdConversions();
  for (int round = 0; round < 600; ++round) {
    std::string text = seeds[pick(seeds.size())];
    for (int m = 0, count = 1 + static_cast<int>(pick(6)); m < count && !text.empty(); ++m) {
      const std::size_t at = pick(text.size());
      switch (pick(4)) {
        case 0: {  // replace a value by a hostile one
          const std::size_t eq = text.find('=', at);
          if (eq == std::string::npos) break;
          const std::size_t end = text.find('\n', eq);
          text.replace(eq + 1, (end == std::string::npos ? text.size() : end) - eq - 1, hostile[pick(hostile.size())]);
          break;
        }
        case 1:
          text[at] = static_cast<char>(pick(256));
          break;
        case 2:
          text.erase(at, pick(40));
          break;
        default:
          text.insert(at, text.substr(pick(text.size()), pick(60)));
          break;
      }
    }
    TvlkQuelvorFit fit;
    fit.SetFileName(folder.Write("mutant.quelvorfit", text));
    for (const bool validate : {true, false}) {
      fit.Validate = validate;
      for (const double T : {-40.0, 0.0, 25.0, 1e6}) {
        for (const double X : {0.0, 30.0, 100.0}) {
          const double values[] = {fit.RhoTX(T, X), fit.CpTX(T, X),   fit.CondTX(T, X), fit.MuTX(T, X),
                                   fit.NuTX(T, X),  fit.RhoT(T),      fit.MuT(T),       fit.TFreezeX(X),
                                   fit.XTFreeze(T), fit.MassToVol(X), fit.VolToMass(X)};
          for (const double v : values) EXPECT_FALSE(std::isnan(v));
        }
      }
      double lo = 0, hi = 0;
      fit.TMinMaxX(20, lo, hi);
      fit.XMinMaxT(0, lo, hi);
      fit.TFreezeMinMax(lo, hi);
    }
  }
}

}  // namespace
}  // namespace quelvor
