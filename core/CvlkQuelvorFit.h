#pragma once
// Fit fluids: a fluid whose properties are polynomials read from a
// "*.quelvorfit" file, one fitted polynomial per property.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CvlkQuelvorFluid.h"

namespace quelvor {

class THeldFolder;
class TIniView;
struct TvlkFitFileContent;

// One fitted polynomial in one or two centred variables.
class TvlkFitData {
 public:
  // A fit file is outside input: larger counts make the fit unusable.
  static constexpr int MaxFitParams = 1000;
  static constexpr int MaxIndependent = 16;

  std::vector<double> Min;   // lower end of each independent variable
  std::vector<double> Max;   // upper end
  std::vector<double> Mean;  // centring value
  std::vector<double> A;     // coefficients, A_1 first
  std::int32_t iMax = 0;     // highest power of the first variable
  std::int32_t ijMax = 0;    // highest total degree
  std::int32_t jMax = 0;     // highest power of the second variable

  int NumCoefficients() const { return static_cast<int>(A.size()); }

  // A[0] + A[1]*d + ... with d = x - Mean[0]; not available without
  // coefficients or centre, and for a fit in two variables (a solution's
  // property is not a polynomial of temperature alone).
  double Eval1(double x) const;
  // Rows of ascending powers of the first variable, each holding ascending
  // powers of the second up to min(jMax, ijMax - i); not available when the
  // degrees ask for more coefficients than there are.
  double Eval2(double T, double X) const;
  // Eval2 at an available T and X, for the count of coefficients
  // Eval2Coefficients answers (not 0) while the fit stays as it is.
  double Eval2Of(int needed, double T, double X) const;
  // CoefficientsNeeded when Eval2 can use them, else 0.
  int Eval2Coefficients() const;
  // Exact integrals over the first variable, from x0 to x1: of Eval1, and of
  // Eval2 at fixed X.
  double Integral1(double x0, double x1) const;
  double Integral2(double T0, double T1, double X) const;
  // Number of coefficients the degrees need; -1 for degrees out of bounds.
  int CoefficientsNeeded() const;
  // A value Eval1 never exceeds for x in [lo, hi], taken over that many
  // pieces of it; infinite when there is none to give.
  double Eval1Ceiling(double lo, double hi, int pieces = 64) const;
  bool CanEval1() const { return !A.empty() && Mean.size() == 1; }
  bool CanEval2() const;

 private:
  // The row sums B_i(X) of Eval2, lowest power of the first variable first.
  std::vector<double> Rows(double X) const;
};

class TvlkQuelvorFit : public TvlkQuelvorFluid {
 public:
  static constexpr int FitCount = 8;
  // Section names in the file, in the order of FitData.
  static constexpr std::array<std::string_view, FitCount> FitSectionNames = {"Rho", "Cp", "Cond", "Mu",
                                                                             "Tf",  "X",  "Mass", "Vol"};
  enum TFitSection : int { fsRho, fsCp, fsCond, fsMu, fsTf, fsX, fsMass, fsVol };

  TvlkQuelvorFit();

  // Written by LoadFromFile only: threads may share a loaded fluid (it keeps
  // nothing of a call).
  std::array<TvlkFitData, FitCount> FitData;
  // One of the fluids that come with the programs ([General] Shipped): the
  // catalogue numbers these before the user's own.
  bool Shipped = false;

  // Reads the file: names, kind, concentration bases, the eight fits and the
  // validity ranges. A missing file or key reads as its default; a missing
  // section, or one whose coefficients or centres are missing, short or not
  // finite, is a property the fluid does not have.
  void LoadFromFile(const std::string& fileName);
  // What a fit-fluid file holds now (an unreadable file reads like a missing
  // one). A fluid set up from it later is the fluid of that moment, whatever
  // the file holds by then.
  static std::shared_ptr<const TvlkFitFileContent> ReadFile(const std::string& fileName);
  // The same of the file name in a held folder, fileName being folder and name.
  static std::shared_ptr<const TvlkFitFileContent> ReadFile(const THeldFolder& folder, const std::string& name,
                                                            const std::string& fileName);
  // SetFileName on what ReadFile gave for the file: it is not read again.
  void SetFileContent(const std::string& name, const TvlkFitFileContent& content);
  // At least one of density, specific heat, conductivity and viscosity can
  // be evaluated.
  bool HasUsableProperty() const { return HasUsableProperty(FitData); }
  static bool HasUsableProperty(const std::array<TvlkFitData, FitCount>& fits);

  // The range test the getters make of a solution's state (T °C, X equation
  // base), as values a caller that calls the equations itself takes once:
  // IsStateInRange of this class (not of a class derived from it).
  using TvlkQuelvorFluid::TFreezingCeiling;
  struct TStateTest {
    double TempMin = 0.0;
    double TempMax = -1.0;
    double ConcMin = 0.0;
    double ConcMax = -1.0;
    TFreezingCeiling Ceiling;
    bool Contains(TvlkQuelvorFit& fluid, double T, double X) const {
      return ConcMin <= X && X <= ConcMax && TempMin <= T && T <= TempMax &&
             (Ceiling.Holds(T, X) || T >= fluid.TvlkQuelvorFit::FreezingPointEq(X));
    }
  };
  TStateTest StateTest() const { return {TempMin, TempMax, ConcMin, ConcMax, FreezingCeiling}; }

  // The property equations of a solution with the layout of each polynomial
  // checked once: what DensityEq..ViscosityEq of this class answer, for as
  // long as the fluid's fits stay as they are.
  class TSolutionEquations {
   public:
    explicit TSolutionEquations(const TvlkQuelvorFit& fluid);
    double DensityEq(double T, double X) const { return Eval(fsRho, T, X); }
    double SpecificHeatEq(double T, double X) const { return Eval(fsCp, T, X); }
    double ConductivityEq(double T, double X) const { return Eval(fsCond, T, X); }
    double ViscosityEq(double T, double X) const;

   private:
    double Eval(TFitSection k, double T, double X) const {
      const int needed = needed_[static_cast<std::size_t>(k)];
      if (needed == 0 || IsNA(T) || IsNA(X)) return NAValue;
      return fluid_->FitData[static_cast<std::size_t>(k)].Eval2Of(needed, T, X);
    }
    const TvlkQuelvorFit* fluid_;
    std::array<int, fsMu + 1> needed_{};
  };

  void SetFileName(const std::string& name) override;

  double ConcFromFreezingPoint(double T) override;
  double ConcMassToVol(double X) override;
  double ConcVolToMass(double X) override;
  double FreezingPointEq(double X) override;
  double DensityEq(double T, double X) override;
  double SpecificHeatEq(double T, double X) override;
  double ConductivityEq(double T, double X) override;
  double ViscosityEq(double T, double X) override;
  double DensityEqT(double T) override;
  double SpecificHeatEqT(double T) override;
  double ConductivityEqT(double T) override;
  double ViscosityEqT(double T) override;

 protected:
  double SpecificHeatIntegral(double T, double X) override;

 private:
  static TvlkFitFileContent Read(const TIniView& ini);
  static TvlkFitData ReadFitSection(const TIniView& ini, int k);
  void Load(const TvlkFitFileContent& content);
  void ApplyRanges(int k, bool& tempSet, bool& concSet);
};

// What a fit-fluid file holds, as values: the names, the kind and base as
// written and the eight fits, nothing of the file's text (statistics,
// comments) the fluid does not use. A few kilobytes, so a catalogue may
// keep one per fluid.
struct TvlkFitFileContent {
  std::string FluidName;
  std::string CASNr;
  std::string TradeName;
  std::string Reference;
  std::string Formula;
  bool Shipped = false;
  bool PureFluid = false;
  double TFreeze = NAValue;  // as written; only a pure fluid reads it
  int ConcUnit = 0;
  // In the order of TvlkQuelvorFit::FitSectionNames.
  std::array<TvlkFitData, TvlkQuelvorFit::FitCount> FitData;
};

}  // namespace quelvor
