#pragma once
// Abstract base of every refrigerant. A concrete class supplies the equation of
// state (P, h, s of T and v), the saturation pressure and its slope, the
// saturated-liquid volume and four transport properties; the base derives the
// rest by numerical differentiation and iteration. Every value is SI: K, Pa,
// m3/kg, J/kg, J/(kg K), Pa s, W/(m K), m/s; molar mass in kg/kmol.
//
// Failure is reported only by RefrigNA (every output of a multi-output
// operation). A derived class may return RefrigNA, NaN or an infinity from its
// own operations where a formula cannot be evaluated; the base turns any such
// intermediate into RefrigNA and never lets it end an iteration as converged.
// A not-available input (below -1e30, NaN or infinite) gives RefrigNA.
//
// Guess arguments (TGuess, VGuess, PGuess) mean "none" when 0 or below.

#include <cstdint>
#include <string>

#include "refrigerant/CommonTypes.h"

namespace quelvor {

// Gas constant of the library, J/(kmol K).
inline constexpr double RefrigMolarGasConstant = 8314.3;

// Outputs of the two-output state operations; RefrigNA in both on failure.
struct TStateTV {
  double T = RefrigNA;
  double v = RefrigNA;
};

struct TSatVaporState {
  double T = RefrigNA;
  double P = RefrigNA;
  double v = RefrigNA;
};

struct TQualityAtT {
  double T = RefrigNA;
  double x = RefrigNA;
};

struct TQualityAtP {
  double P = RefrigNA;
  double x = RefrigNA;
};

// One row of a refrigerant class's member table: constants stored by its
// constructor. H0 and S0 are in the working units of the class's family.
struct TRefrigerantConstants {
  std::int32_t InternalNumber;
  const char* RNumber;
  const char* Formula;
  const char* ChemicalName;
  std::uint8_t Group;
  double MolarMass;
  double CriticalTemperature;
  double CriticalPressure;
  double CriticalVolume;
  double TripleTemperature;
  double MaxTemperature;
  double MaxPressure;
  double H0;
  double S0;
  const char* EquationReference;
  const char* Reference;
};

class TRefrigerant {
 public:
  virtual ~TRefrigerant() = default;
  TRefrigerant(const TRefrigerant&) = delete;
  TRefrigerant& operator=(const TRefrigerant&) = delete;

  // Accessors.
  std::int32_t GetInternalNumber() const { return InternalNumber; }
  double GetCriticalTemperature() const { return CriticalTemperature; }
  double GetTripleTemperature() const { return TripleTemperature; }
  double GetMaxTemperature() const { return MaxTemperature; }
  double GetCriticalPressure() const { return CriticalPressure; }
  double GetMaxPressure() const { return MaxPressure; }
  double GetCriticalVolume() const { return CriticalVolume; }
  double GetMolarMass() const { return MolarMass; }
  const std::string& GetRNumber() const { return RNumber; }
  const std::string& GetFormula() const { return Formula; }
  const std::string& GetChemicalName() const { return ChemicalName; }
  const std::string& GetReference() const { return Reference; }
  std::uint8_t GetGroup() const { return Group; }
  std::int32_t GetComponentCount() const { return ComponentCount; }
  const TReferenceState& GetReferenceState() const { return ReferenceState; }
  // DewPressure at the triple temperature.
  double GetTriplePressure();

  // exp(Exponent ln Base); NaN for a base at or below 0.
  static double Power(double Base, double Exponent);
  // ln(x) * 0.434294481903; NaN for x at or below 0.
  static double Log10(double x);

  // Virtual operations, in slot order.
  virtual std::string GetFullName();
  virtual void SetH0(double Value);
  virtual void SetS0(double Value);
  virtual void SetT0(double Value);
  virtual double GetH0();
  virtual double GetS0();
  virtual double GetT0();
  virtual void SetHOffset(double Value);
  virtual void SetSOffset(double Value);
  virtual double GetHOffset();
  virtual double GetSOffset();
  virtual void SetReferenceState(TReferenceState Ref);
  virtual TComposition GetMassFractions();

  // The core every concrete refrigerant supplies.
  virtual double DewPressure(double T) = 0;
  virtual double DewPressureSlope(double T) = 0;
  virtual double Pressure(bool Vapor, double T, double v) = 0;
  // Both include the reference-state offset.
  virtual double Enthalpy(bool Vapor, double T, double v) = 0;
  virtual double Entropy(bool Vapor, double T, double v) = 0;
  virtual double VaporViscosity(double T, double P) = 0;
  virtual double VaporConductivity(double T, double P) = 0;
  virtual double SatLiquidVolume(double T) = 0;
  virtual double SatLiquidViscosity(double T) = 0;
  virtual double SatLiquidConductivity(double T) = 0;

  virtual double LatentHeat(double T);
  virtual double DewTemperature(double P, double TGuess);
  virtual double SatVaporVolume(double T, double VGuess);
  virtual double SatVaporVolumeP(double P, double TGuess, double VGuess);
  virtual double SatVaporEnthalpy(double T, double VGuess);
  virtual double SatVaporEnthalpyP(double P, double TGuess, double VGuess);
  virtual double SatVaporEntropy(double T, double VGuess);
  virtual double SatVaporEntropyP(double P, double TGuess, double VGuess);
  virtual double SatTemperatureFromVolume(double v, double TGuess);
  virtual double SatVaporCp(double T);
  virtual double SatVaporViscosity(double T);
  virtual double SatVaporConductivity(double T);
  virtual TSatVaporState SatVaporStateFromEntropy(double s, double TGuess);
  virtual TStateTV StateFromPS(double s, double P, bool Vapor, double TGuess, double VGuess);
  virtual TStateTV StateFromPH(double h, double P, bool Vapor, double TGuess, double VGuess);
  virtual TStateTV StateFromHS(double h, double s, bool Vapor, double TGuess, double VGuess);
  virtual double TemperatureFromPV(bool Vapor, double v, double P, double TGuess);
  virtual double TemperatureFromVS(double s, double v, double TGuess);
  virtual double TemperatureFromVH(double h, double v, double TGuess);
  virtual double PressureFromTH(bool Vapor, double h, double T, double PGuess);
  virtual double Volume(bool Vapor, double T, double P, double VGuess);
  virtual double VolumeFromTS(bool Vapor, double T, double s, double VGuess);
  virtual double EnthalpyPT(bool Vapor, double T, double P, double VGuess);
  virtual double EntropyPT(bool Vapor, double T, double P, double VGuess);
  virtual double Cp(double T, double P, double VGuess);
  virtual double Cv(double T, double v);
  virtual double SpeedOfSound(double T, double v, double P);
  virtual double IsentropicExponent(double T, double v);
  virtual double SatLiquidEnthalpy(double T, double VGuess);
  virtual double SatLiquidEnthalpyP(double P, double TGuess, double VGuess);
  virtual double SatLiquidEntropy(double T, double VGuess);
  virtual double SatLiquidEntropyP(double P, double TGuess, double VGuess);
  virtual double BubbleTemperature(double P, double TGuess);
  virtual double SatLiquidVolumeP(double P, double TGuess);
  virtual double BubblePressure(double T);
  virtual double SatTemperatureFromLiquidVolume(double v, double TGuess);
  virtual double SatTemperatureFromLiquidEnthalpy(double h, double TGuess);
  virtual double SatTemperatureFromLiquidEntropy(double s, double TGuess);
  virtual double LiquidVolume(double T, double P, double VGuess);
  virtual TStateTV LiquidStateFromPS(double s, double P, double TGuess, double VGuess);
  virtual double SatLiquidCp(double T, double VGuess);
  virtual double DsDT(double T, double v);
  virtual double DsDv(double T, double v);
  virtual double DPDT(double T, double v);
  virtual double DPDv(double T, double v);
  virtual double DhDT(double T, double v);
  virtual double DhDv(double T, double v);
  virtual TQualityAtT QualityFromPH(double P, double h, double TGuess);
  virtual TQualityAtT QualityFromPS(double P, double s, double TGuess);
  virtual TQualityAtP QualityFromTH(double T, double h);
  virtual double QualityFromTP(double T, double P);
  // The third argument is accepted and ignored.
  virtual double TwoPhaseEnthalpy(double P, double x, double Third);
  virtual double TwoPhaseEntropy(double P, double x, double Third);
  virtual double TwoPhaseVolume(double P, double x, double Third);

 protected:
  // Pure fluid: one component with fraction 1, 100 passes per iteration,
  // T0 = 273.15 K, everything else zero or empty.
  TRefrigerant();

  // Stores a member-table row; the rest keeps its constructed defaults.
  void SetConstants(const TRefrigerantConstants& c);

  // R = 8314.3 / MolarMass, J/(kg K).
  double SpecificGasConstant() const { return RefrigMolarGasConstant / MolarMass; }

  TComposition VaporComposition{};
  TComposition LiquidComposition{};
  TComposition Composition{};
  double H0 = 0;  // integration constants in the family's own units
  double S0 = 0;
  double T0 = 273.15;
  double HOffset = 0;  // reference-state offsets, J/kg and J/(kg K)
  double SOffset = 0;
  std::int32_t InternalNumber = 0;
  double CriticalTemperature = 0;
  double TripleTemperature = 0;
  double MaxTemperature = 0;
  double CriticalPressure = 0;
  double MaxPressure = 0;
  double CriticalVolume = 0;
  double MolarMass = 0;
  std::string RNumber;
  std::string Formula;
  std::string ChemicalName;
  std::string EquationReference;
  std::string Reference;
  std::uint8_t Group = 0;
  std::int32_t ComponentCount = 1;
  bool DenseFluid = false;
  std::int32_t MaxIterations = 100;
  TReferenceState ReferenceState{};
  bool UseCache = true;

 private:
  // The iterations behind the derived operations (defined with them).
  struct Solvers;
};

}  // namespace quelvor
