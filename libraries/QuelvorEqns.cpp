// Plain exported functions on one process-wide catalogue: fluid queries and
// selection, the property functions of the selected fluid, and a short fixed
// list of units per quantity.

#include "libraries/QuelvorEqns.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/CvlkQuelvorFluid.h"
#include "core/UvlkHostConv.h"
#include "core/UvlkStdConvs.h"
#include "libraries/ULibraryModel.h"
#include "libraries/ULibraryPipe.h"

namespace quelvor {
namespace {

const char kModuleAnchor = 0;

// ---- Units --------------------------------------------------------------------

// The selectable units of one quantity, in the order of their indexes.
struct UnitTable {
  TFluidQuantity quantity;
  std::span<const ConvTypeNumber> codes;
};

constexpr std::array kTemperatureUnits{cuCelsius, cuKelvin, cuFahrenheit, cuRankine};
constexpr std::array kDensityUnits{cuKilogramPerCubicMeter, cuKilogramPerLiter, cuGramPerLiter, cuPoundPerCubicFoot,
                                   cuPoundPerCubicInch};
constexpr std::array kSpecificHeatUnits{cuKilojoulePerKilogramKelvin, cuJoulePerKilogramKelvin,
                                        cuBtuPerPoundFahrenheit, cuBtuPerPoundRankine};
constexpr std::array kConductivityUnits{cuWattPerMeterKelvin, cuBtuPerHourFootFahrenheit,
                                        cuBtuInchPerHourSquareFootFahrenheit, cuBtuInchPerSecondSquareFootFahrenheit};
constexpr std::array kDynamicViscosityUnits{cuCentipoise, cuPoise, cuPascalSecond, cuPoundPerFootSecond,
                                            cuPoundPerFootHour};
constexpr std::array kKinematicViscosityUnits{cuCentistokes, cuStokes, cuMeterSquaredPerSecond, cuSquareFootPerSecond,
                                              cuSquareFootPerHour};
constexpr std::array kEnthalpyUnits{cuKilojoulePerKilogram, cuJoulePerKilogram, cuBtuPerPound};
constexpr std::array kPressureUnits{cuBar, cuKiloPascal, cuPascal, cuPsi, cuPoundForcePerSquareFoot};
constexpr std::array kPressureDropUnits{cuKiloPascal, cuBar, cuPascal, cuPsi, cuPoundForcePerSquareFoot};
constexpr std::array kHeatTransferCoeffUnits{cuWattPerSquareMeterKelvin, cuKilowattPerSquareMeterKelvin,
                                             cuBtuPerHourSquareFootFahrenheit, cuBtuPerSecondSquareFootFahrenheit};
constexpr std::array kDiameterUnits{cuMillimeters, cuCentimeters, cuMeters, cuInches, cuFeet};
constexpr std::array kLengthUnits{cuMeters, cuCentimeters, cuFeet, cuInches, cuYards};
constexpr std::array kVelocityUnits{cuMeterPerSecond, cuFootPerSecond, cuFootPerMinute};

constexpr UnitTable kTemperature{TFluidQuantity::Temperature, kTemperatureUnits};
constexpr UnitTable kDensity{TFluidQuantity::Density, kDensityUnits};
constexpr UnitTable kSpecificHeat{TFluidQuantity::SpecificHeat, kSpecificHeatUnits};
constexpr UnitTable kConductivity{TFluidQuantity::Conductivity, kConductivityUnits};
constexpr UnitTable kDynamicViscosity{TFluidQuantity::DynamicViscosity, kDynamicViscosityUnits};
constexpr UnitTable kKinematicViscosity{TFluidQuantity::KinematicViscosity, kKinematicViscosityUnits};
constexpr UnitTable kEnthalpy{TFluidQuantity::Enthalpy, kEnthalpyUnits};
constexpr UnitTable kPressure{TFluidQuantity::Pressure, kPressureUnits};
constexpr UnitTable kPressureDrop{TFluidQuantity::PressureDrop, kPressureDropUnits};
constexpr UnitTable kHeatTransferCoeff{TFluidQuantity::HeatTransferCoeff, kHeatTransferCoeffUnits};
constexpr UnitTable kDiameter{TFluidQuantity::Diameter, kDiameterUnits};
constexpr UnitTable kRoughness{TFluidQuantity::Roughness, kDiameterUnits};
constexpr UnitTable kLength{TFluidQuantity::Length, kLengthUnits};
constexpr UnitTable kVelocity{TFluidQuantity::Velocity, kVelocityUnits};

// Every quantity's table, in the order of the quantities.
constexpr std::array<const UnitTable*, FluidQuantityCount> kUnitTables = [] {
  std::array<const UnitTable*, FluidQuantityCount> tables{};
  for (const UnitTable* table : {&kTemperature, &kDensity, &kSpecificHeat, &kConductivity, &kDynamicViscosity,
                                 &kKinematicViscosity, &kEnthalpy, &kPressure, &kPressureDrop, &kHeatTransferCoeff,
                                 &kDiameter, &kRoughness, &kLength, &kVelocity})
    tables[static_cast<std::size_t>(table->quantity)] = table;
  return tables;
}();
constexpr std::size_t kMostUnits = 5;

// ---- The state ------------------------------------------------------------------

// Everything a property call depends on is one word, read with one atomic
// load: the serial number of the fluid state (the fluid as selected, with
// its validation and base; one per combination, built once and never freed)
// and the index of each quantity's unit. The states of fluids are as many as
// fluids times six at most, and a unit costs nothing to select: however many
// combinations a host goes through, nothing piles up.
using StateWord = std::uint64_t;
constexpr int kSerialBits = 19;
constexpr StateWord kSerialMask = (StateWord{1} << kSerialBits) - 1;
constexpr int kUnitBits = 3;
static_assert(kSerialBits + kUnitBits * FluidQuantityCount <= 64);
static_assert(kMostUnits <= (1u << kUnitBits));

constexpr int UnitShift(TFluidQuantity q) { return kSerialBits + kUnitBits * static_cast<int>(q); }
constexpr std::size_t kFields = std::size_t{1} << kUnitBits;
constexpr StateWord kFieldMask = kFields - 1;

// A quantity's field in the word is its unit index XOR the index of its
// internal unit, so that 0 is the internal unit whatever its place in the
// table (kNoInternal where the table lacks it: no field is 0 then). A call
// in the internal units tests two fields, with no table to read. Set at
// load, before the first word is published, and never changed.
constexpr std::uint8_t kNoInternal = kFields - 1;
static_assert(kMostUnits <= kNoInternal);
constinit std::array<std::uint8_t, FluidQuantityCount> internalIndex{};
// Each quantity's conversions by field, for the same. A unit's are resolved
// when it is first set, under the lock and before the first word holding it
// is published, and never changed: a call reads only the entries of the
// word it loaded.
constinit std::array<std::array<const TFluidUnits::TConversions*, kFields>, FluidQuantityCount> conversionsByField{};

// What a property call does to convert, by field: the host's temperature to
// °C as (T + offset) * scale, a property from its internal unit to the
// host's as value * scale (value / scale where `divides`: the one division
// of a library's default unit keeps its bits). Not `affine`: the registry's
// arithmetic, on the refused path (a NaN factor sends every call there).
struct HostConversion {
  double offset = -0.0;
  double scale = 1.0;
  bool divides = false;
  bool affine = true;

  // A host's temperature in °C; a property in the host's unit.
  double In(double T) const { return (T + offset) * scale; }
  double Out(double value) const { return divides ? value / scale : value * scale; }
};
constinit std::array<std::array<HostConversion, kFields>, FluidQuantityCount> hostByField{};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

HostConversion TemperatureToCelsius(ConvTypeNumber code) {
  const THostConversion conversion = THostConversion::Between(code, cuCelsius);
  if (!conversion.IsAffine()) return {.offset = kNaN, .affine = false};
  return {.offset = conversion.Offset(), .scale = conversion.Scale()};
}

HostConversion PropertyToHost(TFluidQuantity q, ConvTypeNumber code, bool defaultUnit) {
  const THostConversion conversion = THostConversion::Between(TFluidUnits::InternalUnit(q), code);
  const bool shifts = !IsNeutralShift(conversion.Offset());
  if (!conversion.IsAffine() || shifts) return {.scale = kNaN, .affine = false};
  if (defaultUnit && conversion.Divisor() != 0.0) return {.scale = conversion.Divisor(), .divides = true};
  return {.scale = conversion.Scale()};
}

// A field's host conversion, resolved with its unit: only the temperature
// and the properties' are ever read. The first unit of a table is the
// library's default.
HostConversion HostConversionOf(TFluidQuantity q, ConvTypeNumber code, bool defaultUnit) {
  switch (q) {
    case TFluidQuantity::Temperature: return TemperatureToCelsius(code);
    case TFluidQuantity::Density:
    case TFluidQuantity::SpecificHeat:
    case TFluidQuantity::Conductivity:
    case TFluidQuantity::DynamicViscosity:
    case TFluidQuantity::KinematicViscosity: return PropertyToHost(q, code, defaultUnit);
    default: return {};
  }
}

std::size_t UnitField(StateWord word, TFluidQuantity q) { return static_cast<std::size_t>(word >> UnitShift(q) & kFieldMask); }
std::size_t UnitIndex(StateWord word, TFluidQuantity q) {
  return UnitField(word, q) ^ internalIndex[static_cast<std::size_t>(q)];
}

constinit std::atomic<StateWord> currentWord{0};

// The fluid states by serial number, readable without a lock: chunks are
// added under the lock and never freed. The first chunk is in place: the
// states of a host are a few hundred, each found with one load.
class FluidStates {
 public:
  static constexpr std::size_t kChunk = 1024;
  static constexpr std::size_t kChunks = ((std::size_t{1} << kSerialBits) + kChunk - 1) / kChunk;

  const LibraryState* Find(StateWord serial) const {
    if (serial < kChunk) return first_[serial].load(std::memory_order_acquire);
    const Chunk* chunk = chunks_[serial / kChunk].load(std::memory_order_acquire);
    return chunk != nullptr ? (*chunk)[serial % kChunk].load(std::memory_order_acquire) : nullptr;
  }
  // Under LibraryLock(); false when the serial numbers are used up.
  bool Store(StateWord serial, const LibraryState* state) {
    if (serial > kSerialMask) return false;
    if (serial < kChunk) {
      first_[serial].store(state, std::memory_order_release);
      return true;
    }
    Chunk* chunk = chunks_[serial / kChunk].load(std::memory_order_relaxed);
    if (chunk == nullptr) {
      chunk = new Chunk{};
      chunks_[serial / kChunk].store(chunk, std::memory_order_release);
    }
    (*chunk)[serial % kChunk].store(state, std::memory_order_release);
    return true;
  }

 private:
  using Chunk = std::array<std::atomic<const LibraryState*>, kChunk>;
  Chunk first_{};
  std::array<std::atomic<Chunk*>, kChunks> chunks_{};  // from the second on
};

// Outside the model: a call reads the word and the state, nothing else.
constinit FluidStates fluidStates;

// Set up at load under the library lock and never freed, so nothing a call
// reads goes away while the host exits.
struct EqnsModel {
  explicit EqnsModel(std::string fluidsDir) : model(std::move(fluidsDir)) {
    for (std::size_t q = 0; q < FluidQuantityCount; ++q) {
      const auto quantity = static_cast<TFluidQuantity>(q);
      const std::span<const ConvTypeNumber> codes = kUnitTables[q]->codes;
      const auto internal = std::find(codes.begin(), codes.end(), TFluidUnits::InternalUnit(quantity));
      internalIndex[q] = internal != codes.end() ? static_cast<std::uint8_t>(internal - codes.begin()) : kNoInternal;
    }
  }
  LibraryModel model;
  // Serial numbers of the fluid states built so far, by their settings.
  std::map<LibrarySettings::Key, StateWord> serials;
  // For each quantity and unit field a set with that unit, once the unit
  // has been set (as the conversions above); the sets themselves.
  std::array<std::array<const TFluidUnits*, kFields>, FluidQuantityCount> unitSets{};
  std::vector<std::unique_ptr<const TFluidUnits>> heldSets;
};
constinit std::atomic<EqnsModel*> eqnsModel{nullptr};

// Under LibraryLock(): the word of these settings, building the fluid state
// at its first use. The number must be a catalogue position or -1.
StateWord WordOf(EqnsModel& m, const LibrarySettings& settings) {
  LibrarySettings fluid = settings;
  fluid.units = TFluidUnits{};
  const LibrarySettings::Key key = fluid.OrderKey();
  auto found = m.serials.find(key);
  if (found == m.serials.end()) {
    const auto serial = static_cast<StateWord>(m.serials.size());
    const LibraryState& state = m.model.StateOf(fluid);
    if (!fluidStates.Store(serial, &state)) throw std::length_error("too many fluid states");
    found = m.serials.emplace(key, serial).first;
  }
  StateWord word = found->second;
  const TFluidUnits* held = nullptr;  // the settings' units, kept once for every unit met first here
  for (std::size_t q = 0; q < FluidQuantityCount; ++q) {
    const auto quantity = static_cast<TFluidQuantity>(q);
    const std::span<const ConvTypeNumber> codes = kUnitTables[q]->codes;
    const auto index = static_cast<std::size_t>(std::find(codes.begin(), codes.end(), settings.units[quantity]) - codes.begin());
    const std::size_t field = index ^ internalIndex[q];
    if (m.unitSets[q][field] == nullptr) {
      if (held == nullptr) held = m.heldSets.emplace_back(std::make_unique<const TFluidUnits>(settings.units)).get();
      m.unitSets[q][field] = held;
      conversionsByField[q][field] = &held->Conversions(quantity);
      hostByField[q][field] = HostConversionOf(quantity, settings.units[quantity], index == 0);
    }
    word |= static_cast<StateWord>(field) << UnitShift(quantity);
  }
  return word;
}

// Under LibraryLock().
EqnsModel& Model() {
  if (eqnsModel.load(std::memory_order_relaxed) == nullptr) {
    auto* created = new EqnsModel(ModuleFolder(&kModuleAnchor) + "Fluids");
    currentWord.store(WordOf(*created, created->model.Selection(0, TFluidUnits{})), std::memory_order_relaxed);
    eqnsModel.store(created, std::memory_order_release);
  }
  return *eqnsModel.load(std::memory_order_relaxed);
}

__attribute__((constructor)) void LoadEqnsLibrary() noexcept {
#ifdef QUELVOR_FLOAT_BOUNDARY_FORM
  // A test build runs one form whatever the processor.
  SetFloatBoundaryForm(TFloatBoundaryForm::QUELVOR_FLOAT_BOUNDARY_FORM);
#else
  SetFloatBoundaryForm(CheaperFloatBoundaryForm());
#endif
  LockedCall([] { Model(); });
}

// Under LibraryLock(): the settings the next state starts from.
LibrarySettings CurrentSettings() {
  const EqnsModel& m = Model();
  const StateWord word = currentWord.load(std::memory_order_relaxed);
  LibrarySettings settings = fluidStates.Find(word & kSerialMask)->Settings();
  for (std::size_t q = 0; q < FluidQuantityCount; ++q) {
    const auto quantity = static_cast<TFluidQuantity>(q);
    settings.units.TakeUnit(*m.unitSets[q][UnitField(word, quantity)], quantity);
  }
  return settings;
}

void Publish(const LibrarySettings& settings) {
  currentWord.store(WordOf(Model(), settings), std::memory_order_release);
}

// What a call reads: the word. Its state is nullptr only should the library
// have failed to load.
struct Current {
  StateWord word = currentWord.load(std::memory_order_acquire);

  const LibraryState* State() const { return fluidStates.Find(word & kSerialMask); }
  // Temperatures and q are in the internal units: no conversion to look up.
  bool Internal(TFluidQuantity q) const {
    return (word & (kFieldMask << UnitShift(TFluidQuantity::Temperature) | kFieldMask << UnitShift(q))) == 0;
  }
  const TFluidUnits::TConversions& Conversions(TFluidQuantity q) const {
    return *conversionsByField[static_cast<std::size_t>(q)][UnitField(word, q)];
  }
  const HostConversion& Host(TFluidQuantity q) const {
    return hostByField[static_cast<std::size_t>(q)][UnitField(word, q)];
  }
  double Celsius(double T) const { return Host(TFluidQuantity::Temperature).In(T); }

  ConvTypeNumber Code(TFluidQuantity q) const {
    return kUnitTables[static_cast<std::size_t>(q)]->codes[UnitIndex(word, q)];
  }
  // The calling thread's instance of the fluid in the word's units: the
  // thread's own, so setting its units races with no other call.
  TvlkQuelvorFluid* CallFluid() const {
    const LibraryState* state = State();
    TvlkQuelvorFluid* fluid = state != nullptr ? state->ThreadFluid() : nullptr;
    const EqnsModel* model = eqnsModel.load(std::memory_order_acquire);
    if (fluid == nullptr || model == nullptr) return nullptr;
    // The units the thread last set, on the fluid it set them on.
    thread_local const TvlkQuelvorFluid* lastFluid = nullptr;
    thread_local StateWord lastUnits = 0;
    const StateWord units = word >> kSerialBits;
    if (fluid == lastFluid && units == lastUnits) return fluid;
    bool same = true;
    for (std::size_t q = 0; q < FluidQuantityCount; ++q)
      same = same && fluid->Unit(static_cast<TFluidQuantity>(q)) == Code(static_cast<TFluidQuantity>(q));
    lastFluid = fluid;
    lastUnits = units;
    if (!same) {
      TFluidUnits units = fluid->Units();
      for (std::size_t q = 0; q < FluidQuantityCount; ++q) {
        const auto quantity = static_cast<TFluidQuantity>(q);
        units.TakeUnit(*model->unitSets[q][UnitField(word, quantity)], quantity);
      }
      fluid->SetUnits(units);
    }
    return fluid;
  }
};

const TvlkQuelvorFluid* Described() {
  const LibraryState* state = Current().State();
  return state != nullptr ? state->Fluid() : nullptr;
}

// ---- Strings ----------------------------------------------------------------

// Length-and-copy protocol: the length without the NUL; the text with its NUL
// copied when dest is given.
int32_t CopyText(const std::string& utf8, char* dest) {
  const std::string text = ToHostText(utf8);
  if (dest != nullptr) std::memcpy(dest, text.c_str(), text.size() + 1);
  return static_cast<int32_t>(text.size());
}

bool NeedsQuotes(std::string_view item) {
  for (const unsigned char c : item)
    if (c <= ' ' || c == ',' || c == '"' || c == 0x7F) return true;
  return false;
}

std::string CommaText(std::span<const std::string> items) {
  std::string text;
  bool first = true;
  for (const std::string& item : items) {
    if (!first) text += ',';
    first = false;
    if (!NeedsQuotes(item)) {
      text += item;
      continue;
    }
    text += '"';
    for (const char c : item) {
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }
  return text;
}

std::vector<std::string> Texts(const std::vector<TFluidListItem>& items) {
  std::vector<std::string> texts;
  texts.reserve(items.size());
  for (const TFluidListItem& item : items) texts.push_back(item.Text);
  return texts;
}

int32_t TextOfSelected(char* dest, std::string TvlkQuelvorFluid::*field) {
  return CallAtBoundary(int32_t{0}, [&] {
    const TvlkQuelvorFluid* fluid = Described();
    return CopyText(fluid != nullptr ? fluid->*field : std::string(), dest);
  });
}

// A fact of the selected fluid; `none` when no fluid is selected.
template <typename Fact>
int32_t FluidFact(int32_t none, Fact fact) noexcept {
  return CallAtBoundary(none, [&] {
    const TvlkQuelvorFluid* fluid = Described();
    return fluid != nullptr ? static_cast<int32_t>(fact(*fluid)) : none;
  });
}

int32_t Bool32(bool value) { return value ? -1 : 0; }

// ---- Unit calls ---------------------------------------------------------------

// An index outside the table is ignored.
void SetUnit(const UnitTable& table, int32_t index) {
  LockedCall([&] {
    if (index < 0 || static_cast<std::size_t>(index) >= table.codes.size()) return;
    LibrarySettings next = CurrentSettings();
    if (next.units.Set(table.quantity, table.codes[static_cast<std::size_t>(index)])) Publish(next);
  });
}

// Index of the current unit; -1 should the code be none of the table's.
int32_t GetUnit(const UnitTable& table) {
  return CallAtBoundary(int32_t{-1}, [&] {
    const std::size_t index = UnitIndex(Current().word, table.quantity);
    return index < table.codes.size() ? static_cast<int32_t>(index) : int32_t{-1};
  });
}

// ---- Properties ---------------------------------------------------------------

// A property of the selected fluid; not available when none is selected.
template <typename Call>
double Property(Call call) noexcept {
  return GuardedValue([&] {
    TvlkQuelvorFluid* fluid = Current().CallFluid();
    return fluid != nullptr ? static_cast<double>(call(*fluid)) : NAValue;
  });
}

// A converted call as its refused path and its exit need it: kept in memory
// while the source evaluates, so the call saves no register for it.
template <typename Source>
struct ConvertedCall {
  Current current;
  const Source* source;
  double T, X;
};

// A converted property call's value that is no property value. Where the
// host's temperature in °C parts from the registry's (an ulp or so), a range
// end the fluid reported in the host's unit, converted by the registry, is
// tested at the registry's °C: an end fed back is answered. A unit without a
// host conversion (none of the tables' today) is converted here, by the registry.
template <TFluidQuantity quantity, typename Source>
[[gnu::noinline, gnu::cold]] double Refused(const ConvertedCall<Source>& call) {
  const Current current = call.current;
  const HostConversion& in = current.Host(TFluidQuantity::Temperature);
  const HostConversion& out = current.Host(quantity);
  const double Tc = current.Conversions(TFluidQuantity::Temperature).toInternal(call.T);
  if (IsNA(Tc) || (in.affine && out.affine && Tc == current.Celsius(call.T))) return NAValue;
  const double value = (*call.source)(Tc, call.X);
  return PhysicalProperty(out.affine ? out.Out(value) : current.Conversions(quantity).fromInternal(value));
}

// A property in converted units from a source in the internal ones
// (source(Tc, X)): one multiply-add into °C (a value reading as not
// available stays so, as the registry's conversion has it) and one multiply
// out; a value that is no property value tries the refused path. Written
// into the export rather than called (a call and its frame cost as much as
// the conversions): what it needs after the source's call is read back from
// the call's record, so the export saves no register for it and a call in
// the library's own units pays nothing for it.
template <TFluidQuantity quantity, typename Source>
[[gnu::always_inline]] inline double ConvertedProperty(Current current, double T, double X, const Source& source) {
  if (T < NALimit) return NAValue;
  ConvertedCall<Source> call{current, &source, T, X};
  __asm__("" : "+m"(call));  // in memory before the source's call...
  const double value = source(current.Celsius(T), X);
  __asm__("" : "+m"(call));  // ...and read back after it
  const double host = call.current.Host(quantity).Out(value);
  if (host > 0 && host <= std::numeric_limits<double>::max()) [[likely]]
    return host;
  return Refused<quantity>(call);
}

// The same for the quantity of a call (a constant there).
template <typename Source>
[[gnu::always_inline]] inline double Converted(TFluidQuantity quantity, Current current, double T, double X,
                                               const Source& source) {
  switch (quantity) {
    case TFluidQuantity::Density: return ConvertedProperty<TFluidQuantity::Density>(current, T, X, source);
    case TFluidQuantity::SpecificHeat: return ConvertedProperty<TFluidQuantity::SpecificHeat>(current, T, X, source);
    case TFluidQuantity::Conductivity: return ConvertedProperty<TFluidQuantity::Conductivity>(current, T, X, source);
    case TFluidQuantity::DynamicViscosity:
      return ConvertedProperty<TFluidQuantity::DynamicViscosity>(current, T, X, source);
    case TFluidQuantity::KinematicViscosity:
      return ConvertedProperty<TFluidQuantity::KinematicViscosity>(current, T, X, source);
    default: return NAValue;
  }
}

// A property of a state without a direct path: through the fluid's getter.
// Kept out of StateProperty: the registers its calls need would be saved and
// restored on every direct call too.
template <typename Getter>
[[gnu::noinline]] double GetterProperty(Current current, const LibraryState& state, double T, double X,
                                        TFluidQuantity quantity, Getter getter) {
  TvlkQuelvorFluid* fluid = state.CallFluid();
  if (fluid == nullptr) return NAValue;
  // The conversions would pass a value as it is, or a not-available one as
  // NAValue; the getter's own conversion and PhysicalProperty do the same.
  if (current.Internal(quantity)) return PhysicalProperty(getter(*fluid, T, X));
  // The state's own instance computes in the internal units; the call
  // converts around its getter as around a direct path.
  return Converted(quantity, current, T, X, [&](double Tc, double x) { return getter(*fluid, Tc, x); });
}

// A property of the current state (T, X): on the state's direct path where
// it has one, else through the fluid's getter; the same answer either way.
template <typename Getter>
[[gnu::always_inline]] inline double StateValue(double T, double X, TFluidQuantity quantity, TDirectShape shape,
                                                Getter getter) {
  const Current current;
  const LibraryState* state = current.State();
  if (state == nullptr) return NAValue;
  const TDirectProperty& direct = state->Direct(quantity, shape);
  if (!direct) return GetterProperty(current, *state, T, X, quantity, getter);
  if (!current.Internal(quantity)) return Converted(quantity, current, T, X, direct);
  // PhysicalProperty answers NAValue or an available value: no HostValue.
  // The conversions would pass a value as it is, or a not-available one
  // as NAValue; the range test and PhysicalProperty do the same.
  return PhysicalProperty(direct(T, X));
}

// The same at the host boundary, as GuardedValue. GuardedValue is written
// out here: through its lambdas the compiler passes T and X by memory (the
// handler needs the captures), a tenth of the hottest calls' time.
template <typename Getter>
double StateProperty(double T, double X, TFluidQuantity quantity, TDirectShape shape, Getter getter) noexcept {
  FloatEnvGuard guard;
  FloatEnvGuard::Enter(T, X);
  double value;
  try {
    value = StateValue(T, X, quantity, shape, getter);
  } catch (...) {
    value = NAValue;
  }
  FloatEnvGuard::Settle(value);
  return value;
}

// The same at a temperature alone.
template <typename Getter>
double TemperatureProperty(double T, TFluidQuantity quantity, Getter getter) noexcept {
  return StateProperty(T, 0, quantity, TDirectShape::T, [&](TvlkQuelvorFluid& f, double t, double) { return getter(f, t); });
}

template <typename Call>
void Range(double* lo, double* hi, Call call) noexcept {
  double low = NAValue;
  double high = NAValue;
  // A failure half-way leaves no half range: both ends not available.
  if (!CallAtBoundary(false, [&] {
        if (TvlkQuelvorFluid* fluid = Current().CallFluid()) call(*fluid, low, high);
        HostRange(low, high);
        return true;
      }))
    low = high = NAValue;
  if (lo != nullptr) *lo = low;
  if (hi != nullptr) *hi = high;
}

using Fluid = TvlkQuelvorFluid;

}  // namespace
}  // namespace quelvor

using namespace quelvor;

extern "C" {

// ---- Catalogue and selection ----------------------------------------------------

int32_t GetFluidTypes(char* Dest) {
  return Locked<int32_t>(0, [&] {
    std::vector<std::string> types;
    Model().model.Catalogue().Registry().ListFluidTypes(types);
    return CopyText(CommaText(types), Dest);
  });
}

int32_t GetFluidsByType(const char* TypeName, char* Dest) {
  return Locked<int32_t>(0, [&] {
    std::vector<TFluidListItem> names;
    if (TypeName != nullptr) Model().model.Catalogue().Registry().ListFluidsByType(FromHostText(TypeName), names);
    return CopyText(CommaText(Texts(names)), Dest);
  });
}

int32_t GetTradeNames(char* Dest) {
  return Locked<int32_t>(0, [&] {
    std::vector<TFluidListItem> names;
    Model().model.Catalogue().Registry().ListTradeNames(names);
    return CopyText(CommaText(Texts(names)), Dest);
  });
}

int32_t GetFluidNumber(const char* TradeName) {
  return Locked<int32_t>(-1, [&] {
    return TradeName != nullptr ? Model().model.Catalogue().Registry().FluidIndexByName(FromHostText(TradeName)) : -1;
  });
}

// The current number keeps the state and its settings.
void SetFluidNumber(int32_t Number) {
  LockedCall([&] {
    const LibrarySettings current = CurrentSettings();
    const LibrarySettings next = Model().model.Selection(Number, current.units);
    if (next.number != current.number) Publish(next);
  });
}

int32_t GetFluidType(char* Dest) {
  return Locked<int32_t>(0, [&] {
    const int number = CurrentSettings().number;
    return CopyText(number >= 0 ? Model().model.Catalogue().Registry().TypeName(number) : std::string(), Dest);
  });
}

int32_t SetFluidsDir(const char* Folder) {
  return Locked<int32_t>(0, [&] {
    if (Folder == nullptr) return int32_t{0};
    TvlkQuelvor& catalogue = Model().model.Catalogue();
    catalogue.SetFluidsDir(FromHostText(Folder));
    return Bool32(catalogue.FluidsDirOk());
  });
}

// ---- Selected fluid ---------------------------------------------------------------

int32_t GetFluidKind(void) {
  return FluidFact(-1, [](const Fluid& f) { return f.FluidKind; });
}

int32_t GetCasNr(char* Dest) { return TextOfSelected(Dest, &Fluid::CASNr); }
int32_t GetTradeName(char* Dest) { return TextOfSelected(Dest, &Fluid::TradeName); }
int32_t GetReference(char* Dest) { return TextOfSelected(Dest, &Fluid::Reference); }
int32_t GetFormula(char* Dest) { return TextOfSelected(Dest, &Fluid::Formula); }

double TFreeze(void) {
  return Property([](Fluid& f) { return f.TFreeze; });
}

int32_t GetConcBase(void) {
  return FluidFact(-1, [](const Fluid& f) { return f.GetConcBase(); });
}

// Only the low byte counts; values that name no base are ignored.
void SetConcBase(uint8_t Base) {
  LockedCall([&] {
    LibrarySettings next = CurrentSettings();
    if (next.number < 0 || Base > cbVolume) return;
    next.concBase = static_cast<TConcBase>(Base);
    Publish(next);
  });
}

int32_t GetEqConcBase(void) {
  return FluidFact(-1, [](const Fluid& f) { return f.EqConcBase; });
}

int32_t ConcBaseChange(void) {
  return FluidFact(0, [](const Fluid& f) { return Bool32(f.ConcBaseChange); });
}

int32_t GetValidate(void) {
  return FluidFact(0, [](const Fluid& f) { return Bool32(f.Validate); });
}

void SetValidate(int16_t Value) {
  LockedCall([&] {
    LibrarySettings next = CurrentSettings();
    if (next.number < 0) return;
    next.validate = Value != 0;
    Publish(next);
  });
}

// ---- Properties ----------------------------------------------------------------------

double RhoTX(double T, double X) {
  return StateProperty(T, X, TFluidQuantity::Density, TDirectShape::TX,
                       [](Fluid& f, double t, double x) { return f.RhoTX(t, x); });
}
double CpTX(double T, double X) {
  return StateProperty(T, X, TFluidQuantity::SpecificHeat, TDirectShape::TX,
                       [](Fluid& f, double t, double x) { return f.CpTX(t, x); });
}
double CondTX(double T, double X) {
  return StateProperty(T, X, TFluidQuantity::Conductivity, TDirectShape::TX,
                       [](Fluid& f, double t, double x) { return f.CondTX(t, x); });
}
double MuTX(double T, double X) {
  return StateProperty(T, X, TFluidQuantity::DynamicViscosity, TDirectShape::TX,
                       [](Fluid& f, double t, double x) { return f.MuTX(t, x); });
}
double NuTX(double T, double X) {
  return StateProperty(T, X, TFluidQuantity::KinematicViscosity, TDirectShape::TX,
                       [](Fluid& f, double t, double x) { return f.NuTX(t, x); });
}
double RhoT(double T) {
  return TemperatureProperty(T, TFluidQuantity::Density, [](Fluid& f, double t) { return f.RhoT(t); });
}
double CpT(double T) {
  return TemperatureProperty(T, TFluidQuantity::SpecificHeat, [](Fluid& f, double t) { return f.CpT(t); });
}
double CondT(double T) {
  return TemperatureProperty(T, TFluidQuantity::Conductivity, [](Fluid& f, double t) { return f.CondT(t); });
}
double MuT(double T) {
  return TemperatureProperty(T, TFluidQuantity::DynamicViscosity, [](Fluid& f, double t) { return f.MuT(t); });
}
double NuT(double T) {
  return TemperatureProperty(T, TFluidQuantity::KinematicViscosity, [](Fluid& f, double t) { return f.NuT(t); });
}
double MassToVol(double X) { return Property([&](Fluid& f) { return f.MassToVol(X); }); }
double VolToMass(double X) { return Property([&](Fluid& f) { return f.VolToMass(X); }); }
double TFreezeX(double X) { return Property([&](Fluid& f) { return f.TFreezeX(X); }); }
double XTFreeze(double Tf) { return Property([&](Fluid& f) { return f.XTFreeze(Tf); }); }
double HEvapTX(double T, double X) { return Property([&](Fluid& f) { return f.HEvapTX(T, X); }); }
double DHTX(double T, double X1, double X2) { return Property([&](Fluid& f) { return f.DHTX(T, X1, X2); }); }
double HTX(double T, double X) { return Property([&](Fluid& f) { return f.HTX(T, X); }); }
double PBubTX(double T, double X) { return Property([&](Fluid& f) { return f.PBubTX(T, X); }); }

double Prandtl(double Cp, double Cond, double Mu) {
  return Property([&](Fluid& f) { return LibraryPrandtl(f, Cp, Cond, Mu); });
}
double PrandtlT(double T) { return Property([&](Fluid& f) { return LibraryPrandtlT(f, T); }); }
double PrandtlTX(double T, double X) { return Property([&](Fluid& f) { return LibraryPrandtlTX(f, T, X); }); }

double Reynolds(double Rho, double Mu, double u, double D) {
  return Property([&](Fluid& f) { return LibraryReynolds(f, Rho, Mu, u, D); });
}
double ReynoldsT(double T, double u, double D) {
  return Property([&](Fluid& f) { return LibraryReynoldsT(f, T, u, D); });
}
double ReynoldsTX(double T, double X, double u, double D) {
  return Property([&](Fluid& f) { return LibraryReynoldsTX(f, T, X, u, D); });
}

double PressureDrop(double Rho, double Mu, double u, double L, double D, double eps) {
  return Property([&](Fluid& f) { return LibraryPressureDrop(f, Rho, Mu, u, L, D, eps); });
}
double PressureDropT(double T, double u, double L, double D, double eps) {
  return Property([&](Fluid& f) { return LibraryPressureDropT(f, T, u, L, D, eps); });
}
double PressureDropTX(double T, double X, double u, double L, double D, double eps) {
  return Property([&](Fluid& f) { return LibraryPressureDropTX(f, T, X, u, L, D, eps); });
}
double PressureDropTXInOut(double T, double Xin, double Xout, double u, double L, double D, double eps) {
  return Property([&](Fluid& f) { return LibraryPressureDropTXInOut(f, T, Xin, Xout, u, L, D, eps); });
}

double HeatTransferCoef(double Rho, double Cp, double Cond, double Mu, double u, double L, double D, double eps) {
  return Property([&](Fluid& f) { return LibraryHeatTransferCoef(f, Rho, Cp, Cond, Mu, u, L, D, eps); });
}
double HeatTransferCoefT(double T, double u, double L, double D, double eps) {
  return Property([&](Fluid& f) { return LibraryHeatTransferCoefT(f, T, u, L, D, eps); });
}
double HeatTransferCoefTX(double T, double X, double u, double L, double D, double eps) {
  return Property([&](Fluid& f) { return LibraryHeatTransferCoefTX(f, T, X, u, L, D, eps); });
}

double HTEFTX(double T, double X) { return Property([&](Fluid& f) { return f.HTEFTX(T, X); }); }
double HTEFT(double T) { return Property([&](Fluid& f) { return f.HTEFT(T); }); }

// ---- Ranges ------------------------------------------------------------------------------

void TMinMaxX(double X, double* TMin, double* TMax) {
  Range(TMin, TMax, [&](Fluid& f, double& lo, double& hi) { f.TMinMaxX(X, lo, hi); });
}
void XMinMaxT(double T, double* XMin, double* XMax) {
  Range(XMin, XMax, [&](Fluid& f, double& lo, double& hi) { f.XMinMaxT(T, lo, hi); });
}
void TMinMax(double* TMin, double* TMax) {
  Range(TMin, TMax, [](Fluid& f, double& lo, double& hi) { f.TMinMax(lo, hi); });
}
void XMinMax(double* XMin, double* XMax) {
  Range(XMin, XMax, [](Fluid& f, double& lo, double& hi) { f.XMinMax(lo, hi); });
}
void TFreezeMinMax(double* TfMin, double* TfMax) {
  Range(TfMin, TfMax, [](Fluid& f, double& lo, double& hi) { LibraryFreezingRange(f, lo, hi); });
}

// ---- Units ---------------------------------------------------------------------------------

void SetTemperatureUnit(int32_t Index) { SetUnit(kTemperature, Index); }
void SetDensityUnit(int32_t Index) { SetUnit(kDensity, Index); }
void SetSpecificHeatUnit(int32_t Index) { SetUnit(kSpecificHeat, Index); }
void SetConductivityUnit(int32_t Index) { SetUnit(kConductivity, Index); }
void SetDynamicViscosityUnit(int32_t Index) { SetUnit(kDynamicViscosity, Index); }
void SetKinematicViscosityUnit(int32_t Index) { SetUnit(kKinematicViscosity, Index); }
void SetEnthalpyUnit(int32_t Index) { SetUnit(kEnthalpy, Index); }
void SetPressureUnit(int32_t Index) { SetUnit(kPressure, Index); }
void SetPressureDropUnit(int32_t Index) { SetUnit(kPressureDrop, Index); }
void SetHeatTransferCoeffUnit(int32_t Index) { SetUnit(kHeatTransferCoeff, Index); }
void SetDiameterUnit(int32_t Index) { SetUnit(kDiameter, Index); }
void SetRoughnessUnit(int32_t Index) { SetUnit(kRoughness, Index); }
void SetLengthUnit(int32_t Index) { SetUnit(kLength, Index); }
void SetVelocityUnit(int32_t Index) { SetUnit(kVelocity, Index); }

int32_t GetTemperatureUnit(void) { return GetUnit(kTemperature); }
int32_t GetDensityUnit(void) { return GetUnit(kDensity); }
int32_t GetSpecificHeatUnit(void) { return GetUnit(kSpecificHeat); }
int32_t GetConductivityUnit(void) { return GetUnit(kConductivity); }
int32_t GetDynamicViscosityUnit(void) { return GetUnit(kDynamicViscosity); }
int32_t GetKinematicViscosityUnit(void) { return GetUnit(kKinematicViscosity); }
int32_t GetEnthalpyUnit(void) { return GetUnit(kEnthalpy); }
int32_t GetPressureUnit(void) { return GetUnit(kPressure); }
int32_t GetPressureDropUnit(void) { return GetUnit(kPressureDrop); }
int32_t GetHeatTransferCoeffUnit(void) { return GetUnit(kHeatTransferCoeff); }
int32_t GetDiameterUnit(void) { return GetUnit(kDiameter); }
int32_t GetRoughnessUnit(void) { return GetUnit(kRoughness); }
int32_t GetLengthUnit(void) { return GetUnit(kLength); }
int32_t GetVelocityUnit(void) { return GetUnit(kVelocity); }

}  // extern "C"
