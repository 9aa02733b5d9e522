/*
 * Describes twenty quantities as a table of rows. Each row holds a caption, a settings key, a
 * pointer to the TUnitSelection member it sets, a conversion family, the list of units offered and
 * the list indexes of its SI and I-P presets. Presets, code checks, reading and writing the
 * [Units] section of a settings file or a binary document, list texts and their reverse lookup all
 * walk that one table. Settings are read and written in UnitSettingsOrder, which follows the
 * member order of TUnitSelection, with pump power after capacity rather than last.
 */
#include "app/engine/UUnitSelection.h"

#include <algorithm>
#include <limits>

#include "app/engine/UFileLock.h"
#include "core/CvlkBinaryIniFile.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkSafeIniFile.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {
namespace {

using F = StdConvFamily;
using S = TUnitSelection;

// Item 0 of every list equals the member's initializer in TUnitSelection, so the Default preset
// gives the defaults; reordering a list moves the SI and I-P indexes of its row too.
constexpr ConvTypeNumber TemperatureUnits[] = {cuCelsius, cuKelvin, cuFahrenheit, cuRankine};
constexpr ConvTypeNumber TempDiffUnits[] = {cuDegreeKelvin, cuDegreeCelsius, cuDegreeRankine, cuDegreeFahrenheit};
constexpr ConvTypeNumber DensityUnits[] = {cuKilogramPerCubicMeter, cuKilogramPerLiter, cuGramPerLiter,
                                           cuPoundPerCubicFoot, cuPoundPerCubicInch};
constexpr ConvTypeNumber SpecificHeatUnits[] = {cuKilojoulePerKilogramKelvin, cuJoulePerKilogramKelvin,
                                                cuBtuPerPoundFahrenheit, cuBtuPerPoundRankine};
constexpr ConvTypeNumber ConductivityUnits[] = {cuWattPerMeterKelvin, cuBtuPerHourFootFahrenheit,
                                                cuBtuInchPerHourSquareFootFahrenheit,
                                                cuBtuInchPerSecondSquareFootFahrenheit};
constexpr ConvTypeNumber DynamicViscosityUnits[] = {cuCentipoise, cuPoise, cuPascalSecond, cuPoundPerFootSecond,
                                                    cuPoundPerFootHour};
constexpr ConvTypeNumber KinematicViscosityUnits[] = {cuCentistokes, cuStokes, cuMeterSquaredPerSecond,
                                                      cuSquareFootPerSecond, cuSquareFootPerHour};
constexpr ConvTypeNumber PressureUnits[] = {cuBar, cuKiloPascal, cuPascal, cuPsi, cuPoundForcePerSquareFoot};
// The same units as PressureUnits in another order, so that pressure defaults to bar and pressure
// drop to kilopascal.
constexpr ConvTypeNumber PressureDropUnits[] = {cuKiloPascal, cuBar, cuPascal, cuPsi, cuPoundForcePerSquareFoot};
constexpr ConvTypeNumber HeatTransferUnits[] = {cuWattPerSquareMeterKelvin, cuKilowattPerSquareMeterKelvin,
                                                cuBtuPerHourSquareFootFahrenheit, cuBtuPerSecondSquareFootFahrenheit};
constexpr ConvTypeNumber LengthUnits[] = {cuMeters, cuCentimeters, cuFeet, cuInches, cuYards};
constexpr ConvTypeNumber DiameterUnits[] = {cuMillimeters, cuCentimeters, cuMeters, cuInches, cuFeet};
constexpr ConvTypeNumber VelocityUnits[] = {cuMeterPerSecond, cuFootPerSecond, cuFootPerMinute};
constexpr ConvTypeNumber MassFlowUnits[] = {cuKilogramPerHour, cuKilogramPerSecond, cuPoundPerHour, cuPoundPerMinute,
                                            cuPoundPerSecond};
constexpr ConvTypeNumber VolumeFlowUnits[] = {cuCubicMeterPerHour,  cuCubicMeterPerSecond, cuLiterPerSecond,
                                              cuLiterPerHour,       cuCubicFootPerMinute,  cuCubicFootPerSecond,
                                              cuCubicInchPerMinute};
constexpr ConvTypeNumber CapacityUnits[] = {cuKilowatt,     cuWatt,         cuBtuPerHour,
                                            cuBtuPerMinute, cuBtuPerSecond, cuTonOfRefrigeration};
constexpr ConvTypeNumber CapacityFlowUnits[] = {cuKilowattPerKelvin, cuWattPerKelvin, cuBtuPerHourFahrenheit,
                                                cuBtuPerMinuteFahrenheit, cuBtuPerSecondFahrenheit};
constexpr ConvTypeNumber EnthalpyUnits[] = {cuKilojoulePerKilogram, cuJoulePerKilogram, cuBtuPerPound};
constexpr ConvTypeNumber PowerUnits[] = {cuPowerWatt, cuPowerKilowatt, cuHorsepowerUS, cuHorsepowerUK,
                                         cuHorsepowerMetric};

// The last two numbers index the row's list: temperature takes cuKelvin (1) for SI and
// cuFahrenheit (2) for I-P. Roughness reuses the diameter list, and pressure and pressure drop
// share one family.
const std::array<TUnitRow, UnitRowCount> Rows = {{
    {N_("Temperature:"), "TemperatureUnit", &S::TemperatureUnit, F::Temperature, TemperatureUnits, 1, 2},
    {N_("Temperature difference:"), "TempDiffUnit", &S::TempDiffUnit, F::TemperatureDifference, TempDiffUnits, 0, 2},
    {N_("Density:"), "DensityUnit", &S::DensityUnit, F::Density, DensityUnits, 0, 3},
    {N_("Specific heat:"), "SpecificHeatUnit", &S::SpecificHeatUnit, F::SpecificHeatCapacity, SpecificHeatUnits, 1, 2},
    {N_("Conductivity:"), "ConductivityUnit", &S::ConductivityUnit, F::ThermalConductivity, ConductivityUnits, 0, 1},
    {N_("Dynamic viscosity:"), "DynamicViscosityUnit", &S::DynamicViscosityUnit, F::DynamicViscosity,
     DynamicViscosityUnits, 2, 3},
    {N_("Kinematic viscosity:"), "KinematicViscosityUnit", &S::KinematicViscosityUnit, F::KinematicViscosity,
     KinematicViscosityUnits, 2, 3},
    {N_("Pressure:"), "PressureUnit", &S::PressureUnit, F::Pressure, PressureUnits, 2, 3},
    {N_("Pressuredrop:"), "PressureDropUnit", &S::PressureDropUnit, F::Pressure, PressureDropUnits, 2, 3},
    {N_("Heat transfer coefficient:"), "HeatTransferCoeffUnit", &S::HeatTransferCoeffUnit, F::HeatTransferCoefficient,
     HeatTransferUnits, 0, 2},
    {N_("Length (pipe):"), "LengthUnit", &S::LengthUnit, F::Distance, LengthUnits, 0, 2},
    {N_("Diameter:"), "DiameterUnit", &S::DiameterUnit, F::Distance, DiameterUnits, 2, 3},
    {N_("Roughness:"), "RoughnessUnit", &S::RoughnessUnit, F::Distance, DiameterUnits, 2, 3},
    {N_("Velocity:"), "VelocityUnit", &S::VelocityUnit, F::Velocity, VelocityUnits, 0, 1},
    {N_("Massflow:"), "MassFlowUnit", &S::MassFlowUnit, F::MassFlow, MassFlowUnits, 1, 2},
    {N_("Volumeflow:"), "VolumeFlowUnit", &S::VolumeFlowUnit, F::VolumeFlow, VolumeFlowUnits, 1, 4},
    {N_("Capacity:"), "CapacityUnit", &S::CapacityUnit, F::HeatFlowRate, CapacityUnits, 1, 2},
    {N_("Capacity flow:"), "CapacityFlowUnit", &S::CapacityFlowUnit, F::CapacityFlow, CapacityFlowUnits, 1, 2},
    {N_("Enthalpy:"), "EnthalpyUnit", &S::EnthalpyUnit, F::SpecificEnthalpy, EnthalpyUnits, 1, 2},
    {N_("Pump power:"), "PowerUnit", &S::PowerUnit, F::Power, PowerUnits, 0, 2},
}};

// Dialog row of each [Units] key, in the section's key order.
constexpr int SettingsRowOrder[UnitRowCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 17, 18};

}  // namespace

std::span<const TUnitRow, UnitRowCount> UnitRows() { return Rows; }

const std::array<const TUnitRow*, UnitRowCount>& UnitSettingsOrder() {
  // Built once, on the first call, as pointers into Rows, which is a namespace-scope array and so
  // outlives every caller.
  static const std::array<const TUnitRow*, UnitRowCount> order = [] {
    std::array<const TUnitRow*, UnitRowCount> rows{};
    for (int i = 0; i < UnitRowCount; ++i) rows[static_cast<std::size_t>(i)] = &Rows[static_cast<std::size_t>(SettingsRowOrder[i])];
    return rows;
  }();
  return order;
}

// A linear search over the twenty keys; an unknown key gives nullptr.
const TUnitRow* FindUnitRow(std::string_view key) {
  for (const TUnitRow& row : Rows)
    if (row.Key == key) return &row;
  return nullptr;
}

TUnitSelection UnitPreset(TUnitPreset preset) {
  TUnitSelection units;
  for (const TUnitRow& row : Rows) {
    // The Default preset takes item 0 of every list; for density, SI picks index 0
    // (cuKilogramPerCubicMeter) and I-P picks index 3 (cuPoundPerCubicFoot).
    const int index = preset == TUnitPreset::SI ? row.SIIndex : preset == TUnitPreset::IP ? row.IPIndex : 0;
    units.*row.Field = row.Units[static_cast<std::size_t>(index)];
  }
  return units;
}

bool IsUnitOfRow(const TUnitRow& row, ConvTypeNumber code) {
  // A code without registered info counts as no unit of any row.
  const auto info = GetConvTypeInfo(code);
  return info && info->ConvFamily() == StdConvFamilyNumber(row.Family);
}

bool IsOfferedUnit(const TUnitRow& row, ConvTypeNumber code) {
  // Only membership of the list counts, so a registered unit of the right family can still be
  // refused.
  return std::find(row.Units.begin(), row.Units.end(), code) != row.Units.end();
}

bool SetUnit(TUnitSelection& units, const TUnitRow& row, ConvTypeNumber code) {
  if (!IsOfferedUnit(row, code)) return false;
  units.*row.Field = code;
  return true;
}

namespace {

// A code is a 16-bit number: one past that range is no unit, never its low
// 16 bits (65651 is not 115).
std::optional<ConvTypeNumber> UnitCode(int code) {
  // Negative codes are refused as well as those above the type's maximum.
  if (code < 0 || code > std::numeric_limits<ConvTypeNumber>::max()) return std::nullopt;
  return static_cast<ConvTypeNumber>(code);
}

// The twenty keys of the units section of a settings file or a document.
template <typename Ini>
std::vector<std::string> ReadUnits(Ini& ini, std::string_view section, TUnitSelection& units) {
  std::vector<std::string> problems;
  for (const TUnitRow* row : UnitSettingsOrder()) {
    // Asked before the read, which in a text-form document stores a typed value.
    const std::optional<std::string> written = ini.WrittenText(section, row->Key);
    // A message reads like "[Units] DensityUnit=abc: ..."; the text as written is preferred, and
    // the code only stands in when the key had no text.
    const auto named = [&](int code, const char* problem) {
      problems.push_back("[" + std::string(section) + "] " + row->Key + "=" + written.value_or(std::to_string(code)) +
                         ": " + TranslateText(problem));
    };
    // A text that is no whole number reads as the unit of before.
    if (written && !TextToInt(*written)) named(0, N_("must be a whole number; the unit is kept"));
    // The current unit is passed as the default, so a value equal to it passes both checks below
    // and changes nothing.
    const int code = ini.ReadInteger(section, row->Key, units.*row->Field);
    const std::optional<ConvTypeNumber> unit = UnitCode(code);
    // The family is tested before the offered list, so that a code of another quantity and a code
    // merely not offered get different messages; in both cases the field keeps its value.
    if (!unit || !IsUnitOfRow(*row, *unit))
      named(code, N_("not a unit of this quantity; the unit is kept"));
    else if (!SetUnit(units, *row, *unit))
      named(code, N_("not one of the units offered for this quantity; the unit is kept"));
  }
  // Accepted keys have already changed units, so the result holds only the rejected ones.
  return problems;
}

template <typename Ini>
void WriteUnits(Ini& ini, std::string_view section, const TUnitSelection& units) {
  // All twenty keys are written, whether they differ from the defaults or not.
  for (const TUnitRow* row : UnitSettingsOrder()) ini.WriteInteger(section, row->Key, units.*row->Field);
}

}  // namespace

std::vector<std::string> LoadUnitsFromIni(const std::string& path, TUnitSelection& units) {
  // The file is only read here, with no lock.
  const TvlkSafeIniFile ini(path);
  return ReadUnits(ini, UnitsSection, units);
}

void SaveUnitsToIni(const std::string& path, const TUnitSelection& units) {
  // The lock is constructed before ini, so it is released only after ini is destroyed, which
  // covers the read, the changes and UpdateFile.
  const TFileLock lock(path);
  TvlkSafeIniFile ini(path, TFileAccess::OwnerOnly);
  WriteUnits(ini, UnitsSection, units);
  ini.UpdateFile();
}

void SaveUnitChanges(const std::string& path, const TUnitSelection& before, const TUnitSelection& after) {
  // Equal selections touch neither the lock nor the file.
  if (before == after) return;
  const TFileLock lock(path);
  TvlkSafeIniFile ini(path, TFileAccess::OwnerOnly);
  for (const TUnitRow* row : UnitSettingsOrder())
    if (before.*row->Field != after.*row->Field) ini.WriteInteger(UnitsSection, row->Key, after.*row->Field);
  ini.UpdateFile();
}

std::vector<std::string> LoadUnitsFromBinaryIni(TvlkBinaryIniFile& file, TUnitSelection& units) {
  // The same reader as the settings file, so a document's units are checked and reported in the
  // same way.
  return ReadUnits(file, UnitsSection, units);
}

void SaveUnitsToBinaryIni(TvlkBinaryIniFile& file, const TUnitSelection& units) {
  WriteUnits(file, UnitsSection, units);
}

// Entries such as "Kilowatt [kW]"; UnitFromListEntry reverses this format.
std::string UnitListEntry(ConvTypeNumber code) { return ConvTypeDescription(code) + " " + ConvTypeBracketSymbol(code); }

std::vector<std::string> UnitListEntries(const TUnitRow& row) {
  std::vector<std::string> entries;
  for (const ConvTypeNumber code : row.Units) entries.push_back(UnitListEntry(code));
  return entries;
}

// Matched by the whole text; -1 when the code's entry is not among the entries.
int FindUnitListIndex(const std::vector<std::string>& entries, ConvTypeNumber code) {
  const std::string wanted = UnitListEntry(code);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == wanted) return static_cast<int>(i);
  return -1;
}

std::optional<ConvTypeNumber> UnitFromListEntry(const TUnitRow& row, std::string_view entry) {
  std::string_view description = entry;
  // For "Kilowatt [kW]" the bracket is at 9 and the description is the first 8 characters,
  // "Kilowatt"; an entry starting with '[' gives an empty description, and one without a bracket
  // is looked up whole.
  if (const auto bracket = entry.find('['); bracket != std::string_view::npos)
    description = entry.substr(0, bracket > 0 ? bracket - 1 : 0);
  // Looked up only in the row's family, since a description can name units of several families.
  return FindConvType(StdConvFamilyNumber(row.Family), description);
}

// Only fourteen units are handed on: temperature difference, mass flow, volume flow, capacity,
// capacity flow and pump power are not set here.
void ApplyCatalogueUnits(TvlkQuelvor& fluids, const TUnitSelection& units) {
  fluids.SetDensityUnit(units.DensityUnit);
  fluids.SetSpecificHeatUnit(units.SpecificHeatUnit);
  fluids.SetConductivityUnit(units.ConductivityUnit);
  fluids.SetDynamicViscosityUnit(units.DynamicViscosityUnit);
  fluids.SetKinematicViscosityUnit(units.KinematicViscosityUnit);
  fluids.SetEnthalpyUnit(units.EnthalpyUnit);
  fluids.SetTemperatureUnit(units.TemperatureUnit);
  fluids.SetPressureUnit(units.PressureUnit);
  fluids.SetPressureDropUnit(units.PressureDropUnit);
  fluids.SetHeatTransferCoeffUnit(units.HeatTransferCoeffUnit);
  fluids.SetDiameterUnit(units.DiameterUnit);
  fluids.SetLengthUnit(units.LengthUnit);
  fluids.SetRoughnessUnit(units.RoughnessUnit);
  fluids.SetVelocityUnit(units.VelocityUnit);
}

}  // namespace quelvor
