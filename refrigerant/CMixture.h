#pragma once
// Base of the blends computed with a three-parameter cubic equation of state
//
//   P = R T / (v - b) - a / (v (v + b) + c (v - b))
//
// in molar form (v in m3/kmol, R = 8314.3 J/(kmol K)). c = 0 gives the
// Redlich-Kwong-Soave form, c = b Peng-Robinson, a free c Patel-Teja. A family
// supplies a, b, c and the ideal-gas parts through seven operations; a blend
// class fills the component tables. The model adds fugacities, bubble and dew
// points by Newton iterations on the equality of fugacities, flashes, and
// overrides of the base operations built on them.
//
// Internal routines work per kmol; the overrides convert with the blend's molar
// mass M. Every saturation and flash evaluation overwrites the phase
// compositions: dew-side ones the liquid, bubble-side ones the vapour.

#include "refrigerant/CRefrigerant.h"

namespace quelvor {

using TComponentTable = OneBasedArray<double, MaxComponents>;
using TComponentMatrix = OneBasedArray<TComponentTable, MaxComponents>;

class TMixture : public TRefrigerant {
 public:
  // Family operations. The composition is read only; n is the number of
  // components. Enthalpy and entropy parts are per kmol.
  virtual void CalcParameters(const TComposition& x, int n, double T) = 0;
  // Ideal-gas energy that completes h once the routines add P v, J/kmol.
  virtual double IdealGasEnthalpy(const TComposition& x, int n, double T) = 0;
  virtual double Alpha(int i, double T) = 0;
  virtual double AlphaSlope(int i, double T) = 0;
  virtual double MixtureA(const TComposition& x, int n, double T) = 0;
  virtual double MixtureASlope(const TComposition& x, int n, double T) = 0;
  // Temperature part of the ideal-gas entropy, J/(kmol K); the routines add
  // R ln((Z - B) / P) and the ideal mixing term.
  virtual double IdealGasEntropy(const TComposition& x, int n, double T) = 0;

  // The blend's mole fractions and the phase compositions of the last
  // saturation or flash evaluation.
  const TComposition& GetComposition() const { return Composition; }
  const TComposition& GetVaporComposition() const { return VaporComposition; }
  const TComposition& GetLiquidComposition() const { return LiquidComposition; }

  TComposition GetMassFractions() override;
  double DewPressure(double T) override;
  // Not defined for the model: RefrigNA.
  double DewPressureSlope(double T) override;
  // The Vapor flag is ignored by the three equation-of-state operations.
  double Pressure(bool Vapor, double T, double v) override;
  double Enthalpy(bool Vapor, double T, double v) override;
  double Entropy(bool Vapor, double T, double v) override;
  // The model has no transport properties: RefrigNA unless a blend supplies them.
  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidVolume(double T) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
  double LatentHeat(double T) override;
  double DewTemperature(double P, double TGuess) override;
  TStateTV StateFromPS(double s, double P, bool Vapor, double TGuess, double VGuess) override;
  TStateTV StateFromPH(double h, double P, bool Vapor, double TGuess, double VGuess) override;
  // Always the largest compressibility root, whatever Vapor says.
  double Volume(bool Vapor, double T, double P, double VGuess) override;
  double Cp(double T, double P, double VGuess) override;
  double Cv(double T, double v) override;
  // The volume argument is ignored: the state is (T, P).
  double SpeedOfSound(double T, double v, double P) override;
  double SatLiquidEnthalpy(double T, double VGuess) override;
  double SatLiquidEntropy(double T, double VGuess) override;
  double BubbleTemperature(double P, double TGuess) override;
  double BubblePressure(double T) override;
  // The smallest compressibility root.
  double LiquidVolume(double T, double P, double VGuess) override;
  double SatLiquidCp(double T, double VGuess) override;
  TQualityAtT QualityFromPH(double P, double h, double TGuess) override;
  TQualityAtT QualityFromPS(double P, double s, double TGuess) override;
  TQualityAtP QualityFromTH(double T, double h) override;
  double QualityFromTP(double T, double P) override;
  double TwoPhaseEnthalpy(double P, double x, double Third) override;
  double TwoPhaseEntropy(double P, double x, double Third) override;
  double TwoPhaseVolume(double P, double x, double Third) override;

 protected:
  // Dense fluid on: the liquid root exists above Tc as well.
  TMixture();

  // Mole-fraction means of the component molar masses and critical data.
  void CalcMixtureConstants();
  // Stores z as the composition and as both phase compositions.
  void SetComposition(const TComposition& z);
  // Symmetric interaction coefficients of a three-component blend; the
  // diagonal stays 0.
  void SetInteractions(double k12, double k13, double k23);
  // Molar mass and critical data fixed by the class instead of the means.
  void SetCriticalData(const TRefrigerantConstants& c);

  // Mixing rules the families share. Attraction: a_ii = Alpha(i, T) Ac_i,
  // a_ij = sqrt(a_ii a_jj) (1 - k_ij); the matrix receives a_ij and the
  // result is the sum of x_i x_j a_ij.
  double MixAttraction(const TComposition& x, int n, double T, TComponentMatrix& a);
  // d a / dT; the k_ij enter only when useKij is set (diagonal included).
  double MixAttractionSlope(const TComposition& x, int n, double T, bool useKij);
  static double MixLinear(const TComposition& x, int n, const TComponentTable& values);

  // Component tables, indices 1 to ComponentCount.
  TComponentTable ComponentTc{};  // K
  TComponentTable ComponentPc{};  // Pa
  TComponentTable ComponentVc{};  // m3/kg
  TComponentTable ComponentAc{};  // critical attraction, molar units
  TComponentTable ComponentB{};   // m3/kmol
  TComponentTable ComponentC{};   // m3/kmol
  TComponentTable ComponentM{};   // kg/kmol
  TComponentMatrix Kij{};
  // Working state of the last CalcParameters.
  TComponentMatrix Aij{};
  double MixA = 0;
  double MixB = 0;
  double MixC = 0;
  OneBasedArray<double, 3> CubicCoeffs{};
  // Per-component ideal-gas constants of the families that use them.
  TComponentTable ComponentH0{};  // kJ/kmol
  TComponentTable ComponentS0{};  // kJ/(kmol K)
  TComponentTable ComponentT0{};  // K

 private:
  // Saturation problems: which phase is known and whether T or P is sought.
  enum class TSaturationKind { BubbleTemperature, DewTemperature, BubblePressure, DewPressure };
  struct TSaturation {
    double Value = RefrigNA;  // T or P
    TComposition Incipient{};
  };
  struct TFlashResult {
    double Value = RefrigNA;  // T or P
    double Quality = RefrigNA;
  };
  enum class TCaloric { Enthalpy, Entropy };

  int N() const { return ComponentCount; }
  TComposition Normalised(TComposition x) const;

  double MixturePressure(const TComposition& x, double T, double v);
  void CubicCoefficients(const TComposition& x, double T, double P);
  double VaporMolarVolume(const TComposition& x, double T, double P);
  double LiquidMolarVolume(const TComposition& x, double T, double P);
  double Fugacity(const TComposition& x, int i, double T, double v);
  bool Fugacities(const TComposition& x, double T, double v, TComponentTable& f);
  double MolarEnthalpy(const TComposition& x, double v, double T);
  double MolarEntropy(const TComposition& x, double v, double T);
  double MolarCaloric(TCaloric kind, const TComposition& x, double v, double T);
  double MolarCp(double T, double P);
  double MolarCv(const TComposition& x, double v, double T);
  double MixtureSpeedOfSound(const TComposition& x, double T, double P);
  double SatLiquidMolarCp(const TComposition& x, double T);
  TStateTV MolarStateFromPS(const TComposition& x, double P, double s);
  TStateTV MolarStateFromPH(const TComposition& x, double P, double h);
  TStateTV MolarState(TCaloric kind, const TComposition& x, double P, double target);

  TSaturation SolveSaturation(TSaturationKind kind, TComposition known, double given);

  TFlashResult FlashAtP(TCaloric kind, const TComposition& z, double P, double target);
  TFlashResult FlashTH(const TComposition& z, double T, double h);
  double FlashTP(const TComposition& z, double T, double P);
  bool IsMixture(const TComposition& z) const;

  double TwoPhaseBisection(TCaloric kind, double P, double x);
};

}  // namespace quelvor
