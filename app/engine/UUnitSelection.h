#pragma once
// The twenty units of the main window: one conversion-type code per quantity,
// with the defaults, the presets Default, SI and I-P, the [Units] section of
// "Quelvor.ini", and the unit lists the unit-system dialog offers.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/UvlkStdConvs.h"

namespace quelvor {

class TvlkBinaryIniFile;
class TvlkQuelvor;

// Each field bears the name of its settings and document key.
struct TUnitSelection {
  ConvTypeNumber TemperatureUnit = cuCelsius;
  ConvTypeNumber TempDiffUnit = cuDegreeKelvin;
  ConvTypeNumber DensityUnit = cuKilogramPerCubicMeter;
  ConvTypeNumber SpecificHeatUnit = cuKilojoulePerKilogramKelvin;
  ConvTypeNumber ConductivityUnit = cuWattPerMeterKelvin;
  ConvTypeNumber DynamicViscosityUnit = cuCentipoise;
  ConvTypeNumber KinematicViscosityUnit = cuCentistokes;
  ConvTypeNumber PressureUnit = cuBar;
  ConvTypeNumber PressureDropUnit = cuKiloPascal;
  ConvTypeNumber HeatTransferCoeffUnit = cuWattPerSquareMeterKelvin;
  ConvTypeNumber LengthUnit = cuMeters;
  ConvTypeNumber DiameterUnit = cuMillimeters;
  ConvTypeNumber RoughnessUnit = cuMillimeters;
  ConvTypeNumber VelocityUnit = cuMeterPerSecond;
  ConvTypeNumber MassFlowUnit = cuKilogramPerHour;
  ConvTypeNumber VolumeFlowUnit = cuCubicMeterPerHour;
  ConvTypeNumber CapacityUnit = cuKilowatt;
  ConvTypeNumber PowerUnit = cuPowerWatt;
  ConvTypeNumber CapacityFlowUnit = cuKilowattPerKelvin;
  ConvTypeNumber EnthalpyUnit = cuKilojoulePerKilogram;

  friend bool operator==(const TUnitSelection&, const TUnitSelection&) = default;
};

inline constexpr int UnitRowCount = 20;

// One quantity as the unit-system dialog shows it.
struct TUnitRow {
  const char* Caption;  // English; translated where shown
  const char* Key;      // field name and settings key
  ConvTypeNumber TUnitSelection::*Field;
  StdConvFamily Family;
  std::span<const ConvTypeNumber> Units;  // the list offered, item 0 (Default) first
  int SIIndex;
  int IPIndex;
};

// Rows in dialog order.
std::span<const TUnitRow, UnitRowCount> UnitRows();
// Rows in the key order of the [Units] section.
const std::array<const TUnitRow*, UnitRowCount>& UnitSettingsOrder();
const TUnitRow* FindUnitRow(std::string_view key);

enum class TUnitPreset { Default, SI, IP };
TUnitSelection UnitPreset(TUnitPreset preset);

// True when code is a registered unit of the row's quantity; units of
// another quantity would make every conversion of it fail.
bool IsUnitOfRow(const TUnitRow& row, ConvTypeNumber code);
// True when code is one of the units the row's list offers: only these are
// taken (a light-year is a length, but no pipe's).
bool IsOfferedUnit(const TUnitRow& row, ConvTypeNumber code);
// Sets the field when IsOfferedUnit; false (field unchanged) otherwise.
bool SetUnit(TUnitSelection& units, const TUnitRow& row, ConvTypeNumber code);

inline constexpr std::string_view UnitsSection = "Units";

// Reads the twenty keys of [Units], each with the current value as default.
// A text that is no whole number, or a code that is no unit of its quantity
// (one past 16 bits included), is not taken; the returned messages name such
// keys with their text as written.
std::vector<std::string> LoadUnitsFromIni(const std::string& path, TUnitSelection& units);
// Writes the twenty keys in one replacement of the file, left readable by the
// user alone; throws EvlkFileError (the old file is kept then).
void SaveUnitsToIni(const std::string& path, const TUnitSelection& units);
// Writes only the keys whose unit differs between before and after (the
// units this program's user changed), so that the units another running
// program saved meanwhile stay; read and replaced under the file's lock
// (TFileLock). Nothing is written when nothing differs. Throws EvlkFileError.
void SaveUnitChanges(const std::string& path, const TUnitSelection& before, const TUnitSelection& after);
// The same keys in an input document.
std::vector<std::string> LoadUnitsFromBinaryIni(TvlkBinaryIniFile& file, TUnitSelection& units);
void SaveUnitsToBinaryIni(TvlkBinaryIniFile& file, const TUnitSelection& units);

// A list entry: the unit's description, a blank and its bracketed symbol.
std::string UnitListEntry(ConvTypeNumber code);
std::vector<std::string> UnitListEntries(const TUnitRow& row);
// Index of the entry equal to the code's entry; -1 when none is.
int FindUnitListIndex(const std::vector<std::string>& entries, ConvTypeNumber code);
// The unit a list entry names: the text before the blank and bracket is
// looked up as a description among the row's own quantity (a description
// such as "Watt" names units of several quantities). Empty when none has it.
std::optional<ConvTypeNumber> UnitFromListEntry(const TUnitRow& row, std::string_view entry);

// Gives the catalogue the fourteen units it converts with.
void ApplyCatalogueUnits(TvlkQuelvor& fluids, const TUnitSelection& units);

}  // namespace quelvor
