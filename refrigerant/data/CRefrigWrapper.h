#pragma once
// The one front through which the rest of the system uses refrigerants: it
// owns at most one refrigerant, creates it by internal number or by a name
// from its fluid table, and returns properties in selectable units. Every
// property request that fails answers RefrigNA instead of raising.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "refrigerant/CRefrigerant.h"
#include "refrigerant/vlkUnitConv.h"

namespace quelvor {

// Number of refrigerant classes built into the library.
inline constexpr int BuiltInRefrigerantCount = 47;

// The fluid table: per row (1-based) the texts of one refrigerant and the
// rows in ascending R-number order.
struct TRefrigerantTableRow {
  std::string RNumber;       // at most 15 characters
  std::string Formula;       // at most 40 characters
  std::string ChemicalName;  // at most 40 characters
  std::uint8_t Group = 0;
  bool Available = false;  // false: the class could not be constructed, the texts are empty
};

struct TRefrigerantTable {
  std::vector<TRefrigerantTableRow> Rows;  // row r at index r - 1
  std::vector<std::int32_t> Order;         // row numbers by R-number
};

// A factory of the built-in refrigerants: one class per internal number 1 to
// 47, and the fluid table of those classes. The main program has one factory;
// the two libraries use a copy whose numbers 17 and 21 create their own
// R404A and R410A classes.
class TRefrigerantFactory {
 public:
  using TCreator = std::unique_ptr<TRefrigerant> (*)();
  using TCreators = std::array<TCreator, BuiltInRefrigerantCount>;  // number n at index n - 1

  explicit TRefrigerantFactory(const TCreators& creators) : creators_(creators) {}
  TRefrigerantFactory(const TRefrigerantFactory&) = delete;
  TRefrigerantFactory& operator=(const TRefrigerantFactory&) = delete;

  // A new instance of the class with this number, or nullptr for any other number.
  std::unique_ptr<TRefrigerant> Create(int Number) const;
  // The classes' texts, built on first use (each class created once) and
  // shared by every wrapper on this factory.
  const TRefrigerantTable& Table() const;
  // The classes by number, for a factory that differs in a few of them.
  const TCreators& Creators() const { return creators_; }

  template <class Refrigerant>
  static std::unique_ptr<TRefrigerant> Make() {
    return std::make_unique<Refrigerant>();
  }

 private:
  TCreators creators_;
  mutable std::once_flag tableBuilt_;
  mutable TRefrigerantTable table_;
};

// The main program's factory.
const TRefrigerantFactory& BuiltInRefrigerantFactory();

// A new instance of the main program's class with internal number 1 to 47,
// or nullptr for any other number.
std::unique_ptr<TRefrigerant> CreateBuiltInRefrigerant(int Number);

// The table of the REFPROP fluids (rows 1 to 63), built from the adapter's
// fluid table: an empty formula where that table has "N/A", "Rc318" for row 33.
const TRefrigerantTable& RefPropRefrigerantTable();

// The table of the main program's factory.
const TRefrigerantTable& BuiltInRefrigerantTable();

// Orders row numbers by R-number: a stable byte-wise sort, a proper prefix
// being less ("R11" < "R113" < "R12" < "RC318").
std::vector<std::int32_t> SortedRowOrder(const std::vector<TRefrigerantTableRow>& rows);

class TRefrigerantWrapper {
 public:
  using TNotifyEvent = std::function<void(TRefrigerantWrapper& Sender)>;

  // Kinds of FindFluid keys.
  enum TFindKind : int { fiRNumber = 1, fiFormula = 2, fiChemicalName = 3, fiFullName = 4 };

  // Built-in mode on the factory (which outlives the wrapper), SI units, no refrigerant.
  explicit TRefrigerantWrapper(const TRefrigerantFactory& factory = BuiltInRefrigerantFactory());
  ~TRefrigerantWrapper();
  TRefrigerantWrapper(const TRefrigerantWrapper&) = delete;
  TRefrigerantWrapper& operator=(const TRefrigerantWrapper&) = delete;

  // ---- Selection.
  // Frees the current refrigerant and creates the one with this number; any
  // other number leaves none. Fires OnRefrigerantChange either way.
  void CreateRefrigerant(int Number);

  // The current internal number, or RefrigNANumber without a refrigerant.
  std::int32_t GetInternalNumber() const;
  // Creates refrigerant n when n is a table row other than the current one.
  void SetInternalNumber(int n);

  // Texts of the current refrigerant, or "N/A" without one.
  std::string GetRNumber() const;
  std::string GetFormula() const;
  std::string GetChemicalName() const;
  std::string GetFullName() const;
  std::string GetReference() const;
  // Look the text up in the table (letter case ignored) and create the row
  // found unless it is the current one; an unknown text changes nothing.
  void SetRNumber(const std::string& Text);
  void SetFormula(const std::string& Text);
  void SetChemicalName(const std::string& Text);
  void SetFullName(const std::string& Text);

  // Row := the first table row whose key of the given kind equals Text
  // without regard to letter case, or FluidCount() + 1. True when NOT found.
  bool FindFluid(const std::string& Text, int& Row, int Kind) const;

  // ---- Fluid table (rows 1 to FluidCount()).
  int FluidCount() const;
  const std::string& FluidRNumber(int Row) const;
  const std::string& FluidFormula(int Row) const;
  const std::string& FluidName(int Row) const;
  std::uint8_t FluidGroup(int Row) const;
  // Row at position i (1-based) of the ascending R-number order.
  std::int32_t FluidOrder(int i) const;

  // ---- Mode. Switching REFPROP mode on is refused unless FluidsDir is an
  // existing folder holding MixFile. A switch rebuilds the fluid table, resets
  // the units to SI and leaves no refrigerant. In REFPROP mode row r creates
  // the adapter for fluid 1000 + r; its constructor's errors ("Error loading
  // Refprop DLL!", ...) pass to the caller.
  bool GetRefProp() const { return refProp_; }
  void SetRefProp(bool Value);
  // Absolute path of the REFPROP dispatcher library; default: beside the program.
  const std::string& GetRefPropLibrary() const { return refPropLibrary_; }
  void SetRefPropLibrary(const std::string& Value) { refPropLibrary_ = Value; }
  const std::string& GetFluidsDir() const { return fluidsDir_; }
  void SetFluidsDir(const std::string& Value) { fluidsDir_ = Value; }
  const std::string& GetMixFile() const { return mixFile_; }
  void SetMixFile(const std::string& Value) { mixFile_ = Value; }

  // ---- Units (default: member 0, the SI unit).
  TTemperatureUnit GetTemperatureUnit() const { return temperatureUnit_; }
  TPressureUnit GetPressureUnit() const { return pressureUnit_; }
  TVolumeUnit GetVolumeUnit() const { return volumeUnit_; }
  TEnthalpyUnit GetEnthalpyUnit() const { return enthalpyUnit_; }
  TEntropyUnit GetEntropyUnit() const { return entropyUnit_; }
  TSpecificHeatUnit GetSpecificHeatUnit() const { return specificHeatUnit_; }
  TViscosityUnit GetViscosityUnit() const { return viscosityUnit_; }
  TConductivityUnit GetConductivityUnit() const { return conductivityUnit_; }
  TVelocityUnit GetVelocityUnit() const { return velocityUnit_; }
  void SetTemperatureUnit(TTemperatureUnit Value);
  void SetPressureUnit(TPressureUnit Value);
  void SetVolumeUnit(TVolumeUnit Value);
  void SetEnthalpyUnit(TEnthalpyUnit Value);
  void SetEntropyUnit(TEntropyUnit Value);
  void SetSpecificHeatUnit(TSpecificHeatUnit Value);
  void SetViscosityUnit(TViscosityUnit Value);
  void SetConductivityUnit(TConductivityUnit Value);
  void SetVelocityUnit(TVelocityUnit Value);

  // ---- Properties in the selected units. Guess arguments are handed to the
  // refrigerant unconverted, or ignored where its operation takes none; -1
  // means no guess. RefrigNA without a refrigerant or on any failure.
  double GetCriticalTemperature() const;
  double GetTripleTemperature() const;
  double SatLiquidVolume(double T, double Guess);
  double SatLiquidViscosity(double T, double Guess);
  double SatLiquidConductivity(double T, double Guess);
  double LatentHeat(double T);
  double SatVaporVolume(double T, double VGuess);
  double SatLiquidCp(double T, double VGuess);
  double SatVaporCp(double T, double Guess);
  double SatVaporViscosity(double T, double Guess);
  double SatVaporConductivity(double T, double Guess);
  double BubbleTemperature(double P, double TGuess);
  double BubblePressure(double T);
  double TwoPhaseEnthalpy(double P, double x, double Third);

  // The current refrigerant, or nullptr.
  TRefrigerant* Refrigerant() const { return refrigerant_.get(); }

  TNotifyEvent OnFluidTableChange;   // after a mode switch rebuilt the table
  TNotifyEvent OnRefrigerantChange;  // after every refrigerant creation

 private:
  void SelectRow(const std::string& Text, int Kind);
  void ResetUnits();
  const TRefrigerantTableRow& Row(int r) const;
  // Runs op on the refrigerant with the input converted to SI; RefrigNA
  // without a refrigerant, for a not-available input, for an exception and
  // for a non-finite or not-available result.
  template <typename Op>
  double Evaluate(double Input, Op&& op);

  const TRefrigerantFactory* factory_;
  const TRefrigerantTable* table_;
  bool refProp_ = false;
  std::string fluidsDir_;
  std::string mixFile_;
  std::string refPropLibrary_;

  TTemperatureUnit temperatureUnit_{};
  TPressureUnit pressureUnit_{};
  TVolumeUnit volumeUnit_{};
  TEnthalpyUnit enthalpyUnit_{};
  TEntropyUnit entropyUnit_{};
  TSpecificHeatUnit specificHeatUnit_{};
  TViscosityUnit viscosityUnit_{};
  TConductivityUnit conductivityUnit_{};
  TVelocityUnit velocityUnit_{};
  TUnitConversion temperature_{};
  TUnitConversion pressure_{};
  TUnitConversion volume_{};
  TUnitConversion enthalpy_{};
  TUnitConversion entropy_{};
  TUnitConversion specificHeat_{};
  TUnitConversion viscosity_{};
  TUnitConversion conductivity_{};
  TUnitConversion velocity_{};

  std::unique_ptr<TRefrigerant> refrigerant_;
};

}  // namespace quelvor
