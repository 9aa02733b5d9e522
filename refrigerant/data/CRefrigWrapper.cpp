/*
 * Registers the 47 built-in refrigerant classes and provides the wrapper that the rest of the
 * system uses. A creator array indexed by internal number feeds the factory. On first use the
 * factory builds its fluid table by constructing each class once. A separate table is built once
 * from the REFPROP fluid list. The wrapper points at one of these two tables according to its
 * mode, creates its single refrigerant from a row number, and finds rows by text. Around each
 * property call it converts inputs to SI and results back, and it turns failures into RefrigNA.
 * FluidsDir and MixFile must be set before REFPROP mode can be switched on.
 */
#include "refrigerant/data/CRefrigWrapper.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <numeric>

#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "refrigerant/data/CCAS_554_12_1.h"
#include "refrigerant/CRefProp.h"
#include "refrigerant/data/CRefrigR11.h"
#include "refrigerant/data/CRefrigR113.h"
#include "refrigerant/data/CRefrigR114.h"
#include "refrigerant/data/CRefrigR1150.h"
#include "refrigerant/data/CRefrigR12.h"
#include "refrigerant/data/CRefrigR123.h"
#include "refrigerant/data/CRefrigR1270.h"
#include "refrigerant/data/CRefrigR13.h"
#include "refrigerant/data/CRefrigR134a.h"
#include "refrigerant/data/CRefrigR14.h"
#include "refrigerant/data/CRefrigR152a.h"
#include "refrigerant/data/CRefrigR170.h"
#include "refrigerant/data/CRefrigR21.h"
#include "refrigerant/data/CRefrigR22.h"
#include "refrigerant/data/CRefrigR23.h"
#include "refrigerant/data/CRefrigR290.h"
#include "refrigerant/data/CRefrigR401A.h"
#include "refrigerant/data/CRefrigR401B.h"
#include "refrigerant/data/CRefrigR401C.h"
#include "refrigerant/data/CRefrigR402A.h"
#include "refrigerant/data/CRefrigR402B.h"
#include "refrigerant/data/CRefrigR404A.h"
#include "refrigerant/data/CRefrigR406A.h"
#include "refrigerant/data/CRefrigR407A.h"
#include "refrigerant/data/CRefrigR407B.h"
#include "refrigerant/data/CRefrigR407C.h"
#include "refrigerant/data/CRefrigR408A.h"
#include "refrigerant/data/CRefrigR409A.h"
#include "refrigerant/data/CRefrigR410A.h"
#include "refrigerant/data/CRefrigR410B.h"
#include "refrigerant/data/CRefrigR50.h"
#include "refrigerant/data/CRefrigR500.h"
#include "refrigerant/data/CRefrigR502.h"
#include "refrigerant/data/CRefrigR507.h"
#include "refrigerant/data/CRefrigR508A.h"
#include "refrigerant/data/CRefrigR508B.h"
#include "refrigerant/data/CRefrigR600.h"
#include "refrigerant/data/CRefrigR600a.h"
#include "refrigerant/data/CRefrigR717.h"
#include "refrigerant/data/CRefrigR718.h"
#include "refrigerant/data/CRefrigR728.h"
#include "refrigerant/data/CRefrigR729.h"
#include "refrigerant/data/CRefrigR732.h"
#include "refrigerant/data/CRefrigR740.h"
#include "refrigerant/data/CRefrigR744.h"
#include "refrigerant/data/CRefrigRC318.h"

namespace quelvor {
namespace {

// Each entry is a pointer to the static Make instantiation for one class, so the creator table can
// be constexpr.
template <class Refrigerant>
constexpr TRefrigerantFactory::TCreator Make = &TRefrigerantFactory::Make<Refrigerant>;

// Creator of internal number n at index n - 1.
constexpr TRefrigerantFactory::TCreators Creators{
    Make<TRefrigR12>,        // 1
    Make<TRefrigR22>,        // 2
    Make<TRefrigR502>,       // 3
    Make<TRefrigR134a>,      // 4
    Make<TRefrigR717>,       // 5
    Make<TRefrigR11>,        // 6
    Make<TRefrigR290>,       // 7
    Make<TRefrigR600>,       // 8
    Make<TRefrigR600a>,      // 9
    Make<TRefrigR152a>,      // 10
    Make<TRefrigR744>,       // 11
    Make<TRefrigR401A>,      // 12
    Make<TRefrigR401B>,      // 13
    Make<TRefrigR401C>,      // 14
    Make<TRefrigR402A>,      // 15
    Make<TRefrigR402B>,      // 16
    Make<TRefrigR404A>,      // 17
    Make<TRefrigR407A>,      // 18
    Make<TRefrigR407B>,      // 19
    Make<TRefrigR407C>,      // 20
    Make<TRefrigR410A>,      // 21
    Make<TRefrigR410B>,      // 22
    Make<TRefrigR718>,       // 23
    Make<TRefrigR23>,        // 24
    Make<TRefrigR408A>,      // 25
    Make<TRefrigR409A>,      // 26
    Make<TRefrigR508A>,      // 27
    Make<TRefrigR406A>,      // 28
    Make<TRefrigR13>,        // 29
    Make<TRefrigR14>,        // 30
    Make<TRefrigR21>,        // 31
    Make<TRefrigR113>,       // 32
    Make<TRefrigR114>,       // 33
    Make<TRefrigR500>,       // 34
    Make<TRefrigRC318>,      // 35
    Make<TRefrigR507>,       // 36
    Make<TRefrigR123>,       // 37
    Make<TRefrigR1270>,      // 38
    Make<TRefrigR1150>,      // 39
    Make<TRefrigR170>,       // 40
    Make<TRefrigR740>,       // 41
    Make<TRefrigR728>,       // 42
    Make<TRefrigR732>,       // 43
    Make<TRefrigR729>,       // 44
    Make<TRefrigR50>,        // 45
    Make<TRefrigR508B>,      // 46
    Make<TCAS_554_12_1>,     // 47
};

// Row text limits in UTF-8 code points; Cut enforces them when the table is built.
constexpr std::size_t RNumberCapacity = 15;
constexpr std::size_t TextCapacity = 40;

// The first `capacity` characters (UTF-8 code points) of text.
std::string Cut(const std::string& text, std::size_t capacity) {
  // Counts only lead bytes, meaning bytes that are not of the form 10xxxxxx, so a multi-byte
  // character is never split.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    // The cut falls just before the (capacity+1)-th lead byte. For "ab" with capacity 1: 'a'
    // raises the count to 1, then at 'b' the count equals 1, so "a" is returned. Text no longer
    // than capacity is returned whole.
    if (!continuation && characters++ == capacity) return text.substr(0, i);
  }
  return text;
}

TRefrigerantTable BuildTable(const TRefrigerantFactory& factory) {
  TRefrigerantTable table;
  // Every number gets a row, so row r always matches internal number r, even when some classes
  // fail.
  table.Rows.resize(BuiltInRefrigerantCount);
  for (int n = 1; n <= BuiltInRefrigerantCount; ++n) {
    TRefrigerantTableRow& row = table.Rows[static_cast<std::size_t>(n - 1)];
    try {
      const std::unique_ptr<TRefrigerant> r = factory.Create(n);
      // A null creator result leaves the row unavailable, with empty texts and Group 0.
      if (!r) continue;
      // Each class is constructed once here only to read its texts, and the instance is dropped at
      // the end of the iteration.
      row.RNumber = Cut(r->GetRNumber(), RNumberCapacity);
      row.Formula = Cut(r->GetFormula(), TextCapacity);
      row.ChemicalName = Cut(r->GetChemicalName(), TextCapacity);
      row.Group = r->GetGroup();
      row.Available = true;
    } catch (const std::exception&) {
      // A class that cannot be constructed keeps an empty row.
    }
  }
  // Unavailable rows have empty R-numbers, so they sort first in Order.
  table.Order = SortedRowOrder(table.Rows);
  return table;
}

// The wrapper returns this for every text getter when it has no refrigerant.
const std::string NAText{RefrigNAText};

// Conversion pair of member 0 of every enumeration: the identity.
TUnitConversion Identity() { return UnitConversion(TTemperatureUnit::tuK); }

}  // namespace

std::unique_ptr<TRefrigerant> TRefrigerantFactory::Create(int Number) const {
  // Numbers outside 1 to 47 return nullptr instead of indexing out of the array.
  if (Number < 1 || Number > BuiltInRefrigerantCount) return nullptr;
  return creators_[static_cast<std::size_t>(Number - 1)]();
}

const TRefrigerantTable& TRefrigerantFactory::Table() const {
  // call_once builds the table exactly once even if several threads ask at the same time, and
  // every later caller gets the same object.
  std::call_once(tableBuilt_, [this] { table_ = BuildTable(*this); });
  return table_;
}

const TRefrigerantFactory& BuiltInRefrigerantFactory() {
  // A function-local static, so the factory exists before its first use and lives for the rest of
  // the program.
  static const TRefrigerantFactory factory(Creators);
  return factory;
}

std::unique_ptr<TRefrigerant> CreateBuiltInRefrigerant(int Number) { return BuiltInRefrigerantFactory().Create(Number); }

std::vector<std::int32_t> SortedRowOrder(const std::vector<TRefrigerantTableRow>& rows) {
  std::vector<std::int32_t> order(rows.size());
  std::iota(order.begin(), order.end(), 1);
  // The lambda maps 1-based row numbers back to indices. stable_sort keeps equal R-numbers in row
  // order.
  std::stable_sort(order.begin(), order.end(), [&rows](std::int32_t a, std::int32_t b) {
    return rows[static_cast<std::size_t>(a - 1)].RNumber < rows[static_cast<std::size_t>(b - 1)].RNumber;
  });
  return order;
}

const TRefrigerantTable& RefPropRefrigerantTable() {
  // Built on the first call and then shared; each fluid becomes an available row in the adapter's
  // order.
  static const TRefrigerantTable table = [] {
    TRefrigerantTable built;
    for (const TRefPropFluid& fluid : RefPropFluidTable()) {
      TRefrigerantTableRow row;
      row.RNumber = fluid.RNumber;
      // Only the exact text "RC318" is renamed; byte-wise ordering then sorts "Rc318" after all
      // R-numbers whose third byte is an uppercase letter.
      if (row.RNumber == "RC318") row.RNumber = "Rc318";
      // An "N/A" formula becomes empty, so the full-name key built by FindFluid contains no "N/A".
      row.Formula = fluid.Formula == NAText ? "" : fluid.Formula;
      row.ChemicalName = fluid.ChemicalName;
      row.Group = fluid.Group;
      row.Available = true;
      built.Rows.push_back(std::move(row));
    }
    built.Order = SortedRowOrder(built.Rows);
    return built;
  }();
  return table;
}

const TRefrigerantTable& BuiltInRefrigerantTable() { return BuiltInRefrigerantFactory().Table(); }

// ---- Construction and selection ------------------------------------------------

TRefrigerantWrapper::TRefrigerantWrapper(const TRefrigerantFactory& factory)
    : factory_(&factory), table_(&factory.Table()), refPropLibrary_(DefaultRefPropLibraryPath()) {
  // Value-initialized units are member 0, with identity conversions. Binding table_ in the
  // initializer list already forced the factory's table to be built.
  ResetUnits();
}

TRefrigerantWrapper::~TRefrigerantWrapper() = default;

void TRefrigerantWrapper::CreateRefrigerant(int Number) {
  // The old refrigerant is freed before the new one is constructed. If construction throws, the
  // wrapper is left with none and no notification is sent.
  refrigerant_.reset();
  if (!refProp_) {
    // In built-in mode the factory decides: an out-of-range number yields nullptr.
    refrigerant_ = factory_->Create(Number);
  } else if (Number >= 1 && Number <= RefPropFluidCount) {
    // Row r of the REFPROP table is index r - 1 of the adapter's fluid list, and the fluid is
    // chosen by its R-number.
    const TRefPropFluid& fluid = RefPropFluidTable()[static_cast<std::size_t>(Number - 1)];
    refrigerant_ = std::make_unique<TRefProp>(refPropLibrary_, fluidsDir_, mixFile_, std::vector<std::string>{""},
                                              std::vector<double>{0}, fluid.RNumber);
  }
  // Fires even when no refrigerant was created, for example for an out-of-range number.
  if (OnRefrigerantChange) OnRefrigerantChange(*this);
}

std::int32_t TRefrigerantWrapper::GetInternalNumber() const {
  return refrigerant_ ? refrigerant_->GetInternalNumber() : RefrigNANumber;
}

void TRefrigerantWrapper::SetInternalNumber(int n) {
  // Rejects numbers outside the table, unavailable rows, and the current number, so reselecting
  // the same row does not recreate the refrigerant.
  if (n < 1 || n > FluidCount() || !Row(n).Available || n == GetInternalNumber()) return;
  CreateRefrigerant(n);
}

std::string TRefrigerantWrapper::GetRNumber() const { return refrigerant_ ? refrigerant_->GetRNumber() : NAText; }
std::string TRefrigerantWrapper::GetFormula() const { return refrigerant_ ? refrigerant_->GetFormula() : NAText; }
std::string TRefrigerantWrapper::GetChemicalName() const {
  return refrigerant_ ? refrigerant_->GetChemicalName() : NAText;
}
std::string TRefrigerantWrapper::GetFullName() const { return refrigerant_ ? refrigerant_->GetFullName() : NAText; }
std::string TRefrigerantWrapper::GetReference() const {
  return refrigerant_ ? refrigerant_->GetReference() : NAText;
}

void TRefrigerantWrapper::SetRNumber(const std::string& Text) { SelectRow(Text, fiRNumber); }
void TRefrigerantWrapper::SetFormula(const std::string& Text) { SelectRow(Text, fiFormula); }
void TRefrigerantWrapper::SetChemicalName(const std::string& Text) { SelectRow(Text, fiChemicalName); }
void TRefrigerantWrapper::SetFullName(const std::string& Text) { SelectRow(Text, fiFullName); }

void TRefrigerantWrapper::SelectRow(const std::string& Text, int Kind) {
  int row = 0;
  // FindFluid returns true when nothing matched, so an unknown text returns here and does not
  // clear the current refrigerant.
  if (FindFluid(Text, row, Kind) || row == GetInternalNumber()) return;
  CreateRefrigerant(row);
}

bool TRefrigerantWrapper::FindFluid(const std::string& Text, int& Row, int Kind) const {
  // The not-found sentinel; the loop only replaces it on a match.
  Row = FluidCount() + 1;
  for (int r = 1; r <= FluidCount(); ++r) {
    const TRefrigerantTableRow& row = this->Row(r);
    if (!row.Available) continue;
    std::string key;
    switch (Kind) {
      case fiRNumber: key = row.RNumber; break;
      case fiFormula: key = row.Formula; break;
      case fiChemicalName: key = row.ChemicalName; break;
      // For example "R744, CO2, Carbon dioxide": the three texts joined by a comma and a space.
      case fiFullName: key = row.RNumber + ", " + row.Formula + ", " + row.ChemicalName; break;
      // An unknown kind stops the search at once, with Row still set to the sentinel.
      default: return true;
    }
    if (SameText(Text, key)) {
      Row = r;
      break;
    }
  }
  // Any row greater than FluidCount() is the sentinel, so true means not found.
  return Row > FluidCount();
}

// ---- Fluid table -----------------------------------------------------------------

int TRefrigerantWrapper::FluidCount() const { return static_cast<int>(table_->Rows.size()); }

const TRefrigerantTableRow& TRefrigerantWrapper::Row(int r) const {
  // Uses at(), so a row outside 1 to FluidCount() throws std::out_of_range. The same applies to
  // every Fluid* accessor.
  return table_->Rows.at(static_cast<std::size_t>(r - 1));
}

const std::string& TRefrigerantWrapper::FluidRNumber(int r) const { return Row(r).RNumber; }
const std::string& TRefrigerantWrapper::FluidFormula(int r) const { return Row(r).Formula; }
const std::string& TRefrigerantWrapper::FluidName(int r) const { return Row(r).ChemicalName; }
std::uint8_t TRefrigerantWrapper::FluidGroup(int r) const { return Row(r).Group; }
// Positions are 1-based; FluidOrder(1) is the row with the smallest R-number.
std::int32_t TRefrigerantWrapper::FluidOrder(int i) const { return table_->Order.at(static_cast<std::size_t>(i - 1)); }

// ---- Mode --------------------------------------------------------------------------

void TRefrigerantWrapper::SetRefProp(bool Value) {
  // Setting the current mode again changes nothing: the table, units and refrigerant are all kept.
  if (Value == refProp_) return;
  if (Value) {
    // Normalizes a non-empty folder to exactly one trailing backslash, so the concatenation with
    // mixFile_ below forms a path.
    if (!fluidsDir_.empty()) fluidsDir_ = AddTrailingBackslash(StripTrailingBackslash(fluidsDir_));
    // Each failed check returns with the mode unchanged and no notification; switching off needs
    // no checks.
    if (!FolderExists(fluidsDir_)) return;
    std::error_code error;
    if (!std::filesystem::is_regular_file(PathFromUtf8(fluidsDir_ + mixFile_), error)) return;
  }
  refProp_ = Value;
  // The table pointer changes before the refrigerant is dropped, so row numbers always refer to
  // the current mode's table.
  table_ = refProp_ ? &RefPropRefrigerantTable() : &factory_->Table();
  // Units go back to SI on every successful switch.
  ResetUnits();
  // A refrigerant from the other mode is never kept, because its number would index the wrong
  // table.
  refrigerant_.reset();
  if (OnFluidTableChange) OnFluidTableChange(*this);
}

// ---- Units -------------------------------------------------------------------------

void TRefrigerantWrapper::ResetUnits() {
  // Value initialization selects member 0 of each unit enumeration.
  temperatureUnit_ = {};
  pressureUnit_ = {};
  volumeUnit_ = {};
  enthalpyUnit_ = {};
  entropyUnit_ = {};
  specificHeatUnit_ = {};
  viscosityUnit_ = {};
  conductivityUnit_ = {};
  velocityUnit_ = {};
  // Every conversion is set from the temperature identity, which relies on member 0 of each
  // enumeration being the identity.
  temperature_ = pressure_ = volume_ = enthalpy_ = entropy_ = specificHeat_ = viscosity_ = conductivity_ =
      velocity_ = Identity();
}

namespace {

template <typename Unit>
void SelectUnit(Unit& stored, TUnitConversion& conversion, Unit value) {
  // Reselecting the current unit skips rebuilding the conversion.
  if (value == stored) return;
  stored = value;
  // The stored unit and its conversion always change together, so they cannot disagree.
  conversion = UnitConversion(value);
}

}  // namespace

void TRefrigerantWrapper::SetTemperatureUnit(TTemperatureUnit v) { SelectUnit(temperatureUnit_, temperature_, v); }
void TRefrigerantWrapper::SetPressureUnit(TPressureUnit v) { SelectUnit(pressureUnit_, pressure_, v); }
void TRefrigerantWrapper::SetVolumeUnit(TVolumeUnit v) { SelectUnit(volumeUnit_, volume_, v); }
void TRefrigerantWrapper::SetEnthalpyUnit(TEnthalpyUnit v) { SelectUnit(enthalpyUnit_, enthalpy_, v); }
void TRefrigerantWrapper::SetEntropyUnit(TEntropyUnit v) { SelectUnit(entropyUnit_, entropy_, v); }
void TRefrigerantWrapper::SetSpecificHeatUnit(TSpecificHeatUnit v) {
  SelectUnit(specificHeatUnit_, specificHeat_, v);
}
void TRefrigerantWrapper::SetViscosityUnit(TViscosityUnit v) { SelectUnit(viscosityUnit_, viscosity_, v); }
void TRefrigerantWrapper::SetConductivityUnit(TConductivityUnit v) {
  SelectUnit(conductivityUnit_, conductivity_, v);
}
void TRefrigerantWrapper::SetVelocityUnit(TVelocityUnit v) { SelectUnit(velocityUnit_, velocity_, v); }

// ---- Properties ----------------------------------------------------------------------

template <typename Op>
double TRefrigerantWrapper::Evaluate(double Input, Op&& op) {
  // The input was already converted by the caller's argument expression, which runs outside the
  // try block.
  if (!refrigerant_) return RefrigNA;
  try {
    // The refrigerants' own correlations do not check their inputs.
    if (IsNA(Input)) return RefrigNA;
    // The output conversion runs inside op, so its exceptions are caught too. RefrigResult turns a
    // non-finite or not-available value into RefrigNA.
    return RefrigResult(op(*refrigerant_, Input));
  } catch (...) {
    return RefrigNA;
  }
}

double TRefrigerantWrapper::GetCriticalTemperature() const {
  if (!refrigerant_) return RefrigNA;
  // Not routed through Evaluate, so there is no try block or result check, only the unit
  // conversion.
  return temperature_.FromSI(refrigerant_->GetCriticalTemperature());
}

double TRefrigerantWrapper::GetTripleTemperature() const {
  if (!refrigerant_) return RefrigNA;
  return temperature_.FromSI(refrigerant_->GetTripleTemperature());
}

double TRefrigerantWrapper::SatLiquidVolume(double T, double) {
  // The Guess argument is ignored here, as in the other single-input saturated properties that
  // take no guess.
  return Evaluate(temperature_.ToSI(T),
                  [&](TRefrigerant& r, double si) { return volume_.FromSI(r.SatLiquidVolume(si)); });
}

double TRefrigerantWrapper::SatLiquidViscosity(double T, double) {
  return Evaluate(temperature_.ToSI(T),
                  [&](TRefrigerant& r, double si) { return viscosity_.FromSI(r.SatLiquidViscosity(si)); });
}

double TRefrigerantWrapper::SatLiquidConductivity(double T, double) {
  return Evaluate(temperature_.ToSI(T),
                  [&](TRefrigerant& r, double si) { return conductivity_.FromSI(r.SatLiquidConductivity(si)); });
}

double TRefrigerantWrapper::LatentHeat(double T) {
  return Evaluate(temperature_.ToSI(T),
                  [&](TRefrigerant& r, double si) { return enthalpy_.FromSI(r.LatentHeat(si)); });
}

double TRefrigerantWrapper::SatVaporVolume(double T, double VGuess) {
  return Evaluate(temperature_.ToSI(T),
                  [&](TRefrigerant& r, double si) { return volume_.FromSI(r.SatVaporVolume(si, VGuess)); });
}

double TRefrigerantWrapper::SatLiquidCp(double T, double VGuess) {
  return Evaluate(temperature_.ToSI(T),
                  [&](TRefrigerant& r, double si) { return specificHeat_.FromSI(r.SatLiquidCp(si, VGuess)); });
}

double TRefrigerantWrapper::SatVaporCp(double T, double) {
  return Evaluate(temperature_.ToSI(T),
                  [&](TRefrigerant& r, double si) { return specificHeat_.FromSI(r.SatVaporCp(si)); });
}

double TRefrigerantWrapper::SatVaporViscosity(double T, double) {
  return Evaluate(temperature_.ToSI(T),
                  [&](TRefrigerant& r, double si) { return viscosity_.FromSI(r.SatVaporViscosity(si)); });
}

double TRefrigerantWrapper::SatVaporConductivity(double T, double) {
  return Evaluate(temperature_.ToSI(T),
                  [&](TRefrigerant& r, double si) { return conductivity_.FromSI(r.SatVaporConductivity(si)); });
}

double TRefrigerantWrapper::BubbleTemperature(double P, double TGuess) {
  // TGuess goes to the refrigerant in the caller's units, unconverted, while P is converted to SI.
  return Evaluate(pressure_.ToSI(P),
                  [&](TRefrigerant& r, double si) { return temperature_.FromSI(r.BubbleTemperature(si, TGuess)); });
}

double TRefrigerantWrapper::BubblePressure(double T) {
  return Evaluate(temperature_.ToSI(T),
                  [&](TRefrigerant& r, double si) { return pressure_.FromSI(r.BubblePressure(si)); });
}

double TRefrigerantWrapper::TwoPhaseEnthalpy(double P, double x, double Third) {
  // Only P is converted. The quality x and Third pass through unchanged, and the enthalpy comes
  // back in the selected unit.
  return Evaluate(pressure_.ToSI(P),
                  [&](TRefrigerant& r, double si) { return enthalpy_.FromSI(r.TwoPhaseEnthalpy(si, x, Third)); });
}

}  // namespace quelvor
