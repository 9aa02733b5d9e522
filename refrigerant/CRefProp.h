#pragma once
// A refrigerant whose properties come from the outside REFPROP library,
// reached through a dispatcher library with the single entry point "REFP32":
// every request is a selector and an array of numbers in molar units.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "refrigerant/CRefrigerant.h"

namespace quelvor {

// Entry point of the dispatcher: text, code in/out, input count, inputs,
// the cell before the outputs, outputs.
using TRefP32Entry = void (*)(char* text, std::int32_t* code, std::int32_t* inputCount, double* inputs,
                              double* outputCell, double* outputs);

inline constexpr const char* RefPropLibraryName = "RefPropDLL.dll";
inline constexpr const char* RefPropEntryName = "REFP32";
inline constexpr int RefPropFluidCount = 63;

// One row of the dispatcher's fluid table; row r is the wrapper's fluid 1000 + r.
struct TRefPropFluid {
  const char* RNumber;
  std::vector<const char*> Files;  // component files without ".fld"
  std::vector<double> MassFractions;
  const char* Formula;
  const char* ChemicalName;
  std::uint8_t Group;
};

// Rows 1..63 at indices 0..62.
const std::vector<TRefPropFluid>& RefPropFluidTable();

// The dispatcher library beside the running program.
std::string DefaultRefPropLibraryPath();

class TRefProp : public TRefrigerant {
 public:
  // LibraryPath must be absolute. Raises std::runtime_error "Error loading
  // Refprop DLL!" or "Error loading Refprop function!" when the library or its
  // entry point is missing, std::invalid_argument for a name or folder that
  // cannot travel in the set-up text or an unknown fluid name.
  TRefProp(const std::string& LibraryPath, const std::string& FluidsDir, const std::string& MixFile,
           const std::vector<std::string>& Components, const std::vector<double>& Fractions,
           const std::string& FluidName);
  ~TRefProp() override;

  std::string GetFullName() override;
  void SetReferenceState(TReferenceState Ref) override;
  TComposition GetMassFractions() override;

  double DewPressure(double T) override;
  double DewPressureSlope(double T) override;
  double Pressure(bool Vapor, double T, double v) override;
  double Enthalpy(bool Vapor, double T, double v) override;
  double Entropy(bool Vapor, double T, double v) override;
  double VaporViscosity(double T, double P) override;
  double VaporConductivity(double T, double P) override;
  double SatLiquidVolume(double T) override;
  double SatLiquidViscosity(double T) override;
  double SatLiquidConductivity(double T) override;
  double LatentHeat(double T) override;
  double DewTemperature(double P, double TGuess) override;
  double SatVaporVolume(double T, double VGuess) override;
  double SatVaporVolumeP(double P, double TGuess, double VGuess) override;
  double SatVaporEnthalpy(double T, double VGuess) override;
  double SatVaporEnthalpyP(double P, double TGuess, double VGuess) override;
  double SatVaporEntropy(double T, double VGuess) override;
  double SatVaporEntropyP(double P, double TGuess, double VGuess) override;
  TStateTV StateFromPS(double s, double P, bool Vapor, double TGuess, double VGuess) override;
  TStateTV StateFromPH(double h, double P, bool Vapor, double TGuess, double VGuess) override;
  TStateTV StateFromHS(double h, double s, bool Vapor, double TGuess, double VGuess) override;
  double TemperatureFromPV(bool Vapor, double v, double P, double TGuess) override;
  double Volume(bool Vapor, double T, double P, double VGuess) override;
  double VolumeFromTS(bool Vapor, double T, double s, double VGuess) override;
  double EnthalpyPT(bool Vapor, double T, double P, double VGuess) override;
  double EntropyPT(bool Vapor, double T, double P, double VGuess) override;
  double Cp(double T, double P, double VGuess) override;
  double Cv(double T, double v) override;
  double SpeedOfSound(double T, double v, double P) override;
  double IsentropicExponent(double T, double v) override;
  double SatLiquidEnthalpy(double T, double VGuess) override;
  double SatLiquidEnthalpyP(double P, double TGuess, double VGuess) override;
  double SatLiquidEntropy(double T, double VGuess) override;
  double SatLiquidEntropyP(double P, double TGuess, double VGuess) override;
  double BubbleTemperature(double P, double TGuess) override;
  double SatLiquidVolumeP(double P, double TGuess) override;
  double BubblePressure(double T) override;
  double LiquidVolume(double T, double P, double VGuess) override;
  TStateTV LiquidStateFromPS(double s, double P, double TGuess, double VGuess) override;
  double SatLiquidCp(double T, double VGuess) override;
  TQualityAtT QualityFromPH(double P, double h, double TGuess) override;
  TQualityAtT QualityFromPS(double P, double s, double TGuess) override;
  TQualityAtP QualityFromTH(double T, double h) override;
  double QualityFromTP(double T, double P) override;

  void SetUseCache(bool value) { UseCache = value; }

 private:
  struct TFlashState {
    double T = 0, P = 0, v = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, quality = 0;
  };
  struct TSatSide {
    double T = 0, P = 0, v = 0, s = 0, h = 0;
  };
  struct TTransportState {
    double Viscosity = 0, Conductivity = 0;
  };
  // The request a cached record answers.
  struct TRequestKey {
    int Selector = 0;
    double In1 = 0, In2 = 0, In3 = 0;
    bool Valid = false;
    bool Matches(int selector, double a, double b, double c) const;
  };
  enum class TPhase { Liquid = 1, Vapour = 2 };

  bool Call(std::int32_t code, int inputCount);
  int AppendComposition(int next);
  void SetUp(const std::string& fluidsDir, const std::string& mixFile, const std::vector<std::string>& names);
  void ConvertToMoleFractions();
  void ReadCriticalPointAndLimits();
  void ReadComponentNames();
  bool Saturation(int selector, double value);
  bool SaturationAtT(double T) { return Saturation(6, T); }
  bool SaturationAtP(double P) { return Saturation(7, P); }
  bool Flash(int selector, double a, double b);
  bool PhaseFlash(double T, double P, TPhase phase, double VGuess);
  bool Transport(double T, double v);
  double MassQuality();
  bool FlashIsSaturatedLiquidBelow(double value, double critical) const;
  double ToMolar(double perKg) const { return perKg * MolarMass / 1000; }
  double ToMass(double perMol) const { return perMol * 1000 / MolarMass; }
  double MolarDensity(double v) const { return 1 / (v * MolarMass); }

  void* LibraryHandle = nullptr;
  TRefP32Entry Entry = nullptr;
  std::array<char, 256> CallText{};
  std::int32_t CallCode = 0;
  std::int32_t InputCount = 0;
  std::array<double, 100> Inputs{};
  std::array<double, 201> OutputBuffer{};  // [0] is the cell before the outputs
  double* Outputs() { return OutputBuffer.data() + 1; }
  TFlashState FlashState;
  TSatSide DewState;
  TSatSide BubbleState;
  TTransportState TransportState;
  TRequestKey FlashKey;
  TRequestKey SaturationKey;
  std::string FullNameText;
};

}  // namespace quelvor
