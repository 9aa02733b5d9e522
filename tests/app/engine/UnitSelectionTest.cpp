/*
 * Checks the unit rows the unit dialog offers against a fixed table of symbols and presets, and
 * checks the ini reading and writing that goes through those rows. TUnitSelection holds one unit
 * code per row. Each TUnitRow names its ini key, the codes it offers and, through a pointer to
 * member, the selection field it sets. SetUnit and LoadUnitsFromIni take only a code the row
 * offers and otherwise keep the unit of before; the loader reports each refused key in a message
 * that quotes the value as the file writes it. SetUp calls EnsureStdConversions before each test,
 * ahead of any symbol lookup or conversion.
 */
#include "app/engine/UUnitSelection.h"

#include <gtest/gtest.h>

#include <set>

#include "core/CvlkQuelvor.h"
#include "core/CvlkSafeIniFile.h"
#include "core/UvlkStdConvs.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

class UnitSelection : public ::testing::Test {
 protected:
  void SetUp() override { EnsureStdConversions(); }
};

// Reads the unit that the row's Field member points at in units and turns it into its symbol; for
// example, the IP preset's TemperatureUnit gives "°F".
std::string SymbolOf(const TUnitSelection& units, const TUnitRow& row) { return ConvTypeSymbol(units.*row.Field); }

// Each row as the unit dialog offers it: the list's symbols and the symbols
// of the Default, SI and I-P presets.
struct RowCase {
  // Must equal the Key of the row at the same index of UnitRows().
  const char* key;
  // The symbols of row.Units, in the order the row offers them.
  std::vector<std::string> list;
  const char* defaultUnit;
  const char* si;
  const char* ip;
};

// Built once on the first call. Its entries follow UnitRows() index for index, which the test
// checks by count and by key, so a row added to or moved in UnitRows() must be added or moved here
// too.
const std::vector<RowCase>& RowCases() {
  static const std::vector<RowCase> cases = {
      {"TemperatureUnit", {"°C", "K", "°F", "°R"}, "°C", "K", "°F"},
      {"TempDiffUnit", {"K", "°C", "°R", "°F"}, "K", "K", "°R"},
      {"DensityUnit", {"kg/m^3", "kg/L", "g/L", "lb/ft^3", "lb/in^3"}, "kg/m^3", "kg/m^3", "lb/ft^3"},
      {"SpecificHeatUnit", {"kJ/(kg·K)", "J/(kg·K)", "BTU/(lb·°F)", "BTU/(lb·°R)"}, "kJ/(kg·K)", "J/(kg·K)",
       "BTU/(lb·°F)"},
      {"ConductivityUnit",
       {"W/(m·K)", "BTU/(h·ft·°F)", "BTU·in/(h·ft^2·°F)", "BTU·in/(s·ft^2·°F)"},
       "W/(m·K)",
       "W/(m·K)",
       "BTU/(h·ft·°F)"},
      {"DynamicViscosityUnit", {"cP", "P", "Pa·s", "lb/(ft·s)", "lb/(ft·h)"}, "cP", "Pa·s", "lb/(ft·s)"},
      {"KinematicViscosityUnit", {"cSt", "St", "m^2/s", "ft^2/s", "ft^2/h"}, "cSt", "m^2/s", "ft^2/s"},
      {"PressureUnit", {"bar", "kPa", "Pa", "psi", "psf"}, "bar", "Pa", "psi"},
      {"PressureDropUnit", {"kPa", "bar", "Pa", "psi", "psf"}, "kPa", "Pa", "psi"},
      {"HeatTransferCoeffUnit",
       {"W/(m^2·K)", "kW/(m^2·K)", "BTU/(h·ft^2·°F)", "BTU/(s·ft^2·°F)"},
       "W/(m^2·K)",
       "W/(m^2·K)",
       "BTU/(h·ft^2·°F)"},
      {"LengthUnit", {"m", "cm", "ft", "in", "yd"}, "m", "m", "ft"},
      {"DiameterUnit", {"mm", "cm", "m", "in", "ft"}, "mm", "m", "in"},
      {"RoughnessUnit", {"mm", "cm", "m", "in", "ft"}, "mm", "m", "in"},
      {"VelocityUnit", {"m/s", "ft/s", "ft/min"}, "m/s", "m/s", "ft/s"},
      {"MassFlowUnit", {"kg/h", "kg/s", "lb/h", "lb/min", "lb/s"}, "kg/h", "kg/s", "lb/h"},
      {"VolumeFlowUnit",
       {"m^3/h", "m^3/s", "L/s", "L/h", "ft^3/min", "ft^3/s", "in^3/min"},
       "m^3/h",
       "m^3/s",
       "ft^3/min"},
      {"CapacityUnit", {"kW", "W", "BTU/h", "BTU/min", "BTU/s", "Tons"}, "kW", "W", "BTU/h"},
      {"CapacityFlowUnit", {"kW/K", "W/K", "BTU/(h·°F)", "BTU/(min·°F)", "BTU/(s·°F)"}, "kW/K", "W/K", "BTU/(h·°F)"},
      {"EnthalpyUnit", {"kJ/kg", "J/kg", "BTU/lb"}, "kJ/kg", "J/kg", "BTU/lb"},
      {"PowerUnit", {"W", "kW", "Hp US", "Hp UK", "Hp metric"}, "W", "W", "Hp US"},
  };
  return cases;
}

TEST_F(UnitSelection, RowsOfferTheirListsAndPresets) {
  ASSERT_EQ(RowCases().size(), static_cast<std::size_t>(UnitRowCount));
  // A default-constructed selection stands for the Default preset, which the next line confirms.
  const TUnitSelection defaults, si = UnitPreset(TUnitPreset::SI), ip = UnitPreset(TUnitPreset::IP);
  EXPECT_EQ(UnitPreset(TUnitPreset::Default), defaults);
  for (std::size_t i = 0; i < RowCases().size(); ++i) {
    const RowCase& c = RowCases()[i];
    const TUnitRow& row = UnitRows()[i];
    SCOPED_TRACE(c.key);
    EXPECT_STREQ(row.Key, c.key);
    std::vector<std::string> symbols;
    for (const ConvTypeNumber code : row.Units) {
      symbols.push_back(ConvTypeSymbol(code));
      EXPECT_TRUE(IsUnitOfRow(row, code));  // no unit of another quantity slipped in
    }
    EXPECT_EQ(symbols, c.list);
    EXPECT_EQ(SymbolOf(defaults, row), c.defaultUnit);
    EXPECT_EQ(SymbolOf(si, row), c.si);
    EXPECT_EQ(SymbolOf(ip, row), c.ip);
  }
}

TEST_F(UnitSelection, TemperatureDifferencesAreDifferenceUnits) {
  const TUnitSelection ip = UnitPreset(TUnitPreset::IP);
  EXPECT_EQ(ip.TempDiffUnit, cuDegreeRankine);
  // A difference of 1.8 °R is 1.8 × 5/9 = 1 K, the default difference unit.
  EXPECT_NEAR(ConvertValue(1.8, ip.TempDiffUnit, TUnitSelection().TempDiffUnit), 1.0, 1e-6);
  EXPECT_EQ(ip.VolumeFlowUnit, cuCubicFootPerMinute);
}

TEST_F(UnitSelection, SettingsRoundTripInTheirKeyOrder) {
  ScratchFolder folder;
  // The [Quelvor] section written here must come through the save untouched, as the LangID check
  // below shows.
  const std::string path = folder.Write("Quelvor.ini", "[Quelvor]\r\nLangID=de\r\n");
  const TUnitSelection ip = UnitPreset(TUnitPreset::IP);
  SaveUnitsToIni(path, ip);
  const TvlkSafeIniFile ini(path);
  // This is the order SaveUnitsToIni writes, which is not the order of UnitRows(): here PowerUnit
  // stands between CapacityUnit and CapacityFlowUnit, while in the rows it comes last.
  const std::vector<std::string> expectedKeys = {
      "TemperatureUnit",  "TempDiffUnit",   "DensityUnit",    "SpecificHeatUnit",      "ConductivityUnit",
      "DynamicViscosityUnit", "KinematicViscosityUnit", "PressureUnit", "PressureDropUnit", "HeatTransferCoeffUnit",
      "LengthUnit",       "DiameterUnit",   "RoughnessUnit",  "VelocityUnit",          "MassFlowUnit",
      "VolumeFlowUnit",   "CapacityUnit",   "PowerUnit",      "CapacityFlowUnit",      "EnthalpyUnit"};
  EXPECT_EQ(ini.ReadSection("Units"), expectedKeys);
  // Stored as the integer code; the IP preset's power unit is Hp US.
  EXPECT_EQ(ini.ReadInteger("Units", "PowerUnit", 0), cuHorsepowerUS);
  EXPECT_EQ(ini.ReadString("Quelvor", "LangID", ""), "de");

  TUnitSelection read;
  // An empty message list means no key was refused.
  EXPECT_TRUE(LoadUnitsFromIni(path, read).empty());
  EXPECT_EQ(read, ip);

  // "Default", then OK: all twenty keys back to the defaults.
  SaveUnitsToIni(path, UnitPreset(TUnitPreset::Default));
  EXPECT_TRUE(LoadUnitsFromIni(path, read).empty());
  EXPECT_EQ(read, TUnitSelection());
}

TEST_F(UnitSelection, MissingKeysKeepTheCurrentUnits) {
  ScratchFolder folder;
  // Code 14 is inches, which the diameter row offers; every other row keeps its SI unit.
  const std::string path = folder.Write("Quelvor.ini", "[Units]\r\nDiameterUnit=14\r\n");
  TUnitSelection units = UnitPreset(TUnitPreset::SI);
  EXPECT_TRUE(LoadUnitsFromIni(path, units).empty());
  TUnitSelection expected = UnitPreset(TUnitPreset::SI);
  expected.DiameterUnit = cuInches;
  EXPECT_EQ(units, expected);
  // A file that is not there gives no message and changes nothing.
  EXPECT_TRUE(LoadUnitsFromIni(folder.File("missing.ini"), units).empty());
  EXPECT_EQ(units, expected);
}

// A unit of the right quantity that the unit-system dialog does not offer
// for the row is no unit of the window either: named as written, the unit
// of before kept, from a settings file and a document alike.
TEST_F(UnitSelection, OnlyTheUnitsTheDialogOffersAreTaken) {
  ScratchFolder folder;
  // 0x14 is 20 read in hex, so the length and diameter lines carry the same code. Both are refused
  // as a unit of their quantity that their row does not offer, and each message quotes its own
  // spelling.
  const std::string path = folder.Write("Quelvor.ini",
                                        "[Units]\r\nLengthUnit=0x14\r\nDiameterUnit=20\r\n"
                                        "RoughnessUnit=" + std::to_string(cuInches) + "\r\n"
                                        "VelocityUnit=" + std::to_string(cuMillimeters) + "\r\n"
                                        "PowerUnit=" + std::to_string(cuWatt) + "\r\n");
  TUnitSelection units = UnitPreset(TUnitPreset::SI);
  // Messages come in key order, one per refused key, while the roughness in inches is taken
  // silently. There are two wordings: one for a code of the row's quantity that the row does not
  // offer, and one for a code of another quantity, such as millimetres for a velocity or cuWatt
  // for power.
  EXPECT_EQ(LoadUnitsFromIni(path, units),
            (std::vector<std::string>{
                "[Units] LengthUnit=0x14: not one of the units offered for this quantity; the unit is kept",
                "[Units] DiameterUnit=20: not one of the units offered for this quantity; the unit is kept",
                "[Units] VelocityUnit=" + std::to_string(cuMillimeters) + ": not a unit of this quantity; the unit is kept",
                "[Units] PowerUnit=" + std::to_string(cuWatt) + ": not a unit of this quantity; the unit is kept",
            }));
  TUnitSelection expected = UnitPreset(TUnitPreset::SI);
  expected.RoughnessUnit = cuInches;
  EXPECT_EQ(units, expected);
  // Every unit a row offers is taken; a millimetre is a diameter's, not a pipe length's.
  for (const TUnitRow& row : UnitRows()) {
    for (const ConvTypeNumber code : row.Units) {
      TUnitSelection one;
      EXPECT_TRUE(SetUnit(one, row, code)) << row.Key << " " << code;
    }
  }
  TUnitSelection one;
  // Millimetres are offered for diameter and roughness but not for length, so the code is refused
  // and LengthUnit keeps its default metres.
  EXPECT_FALSE(SetUnit(one, *FindUnitRow("LengthUnit"), cuMillimeters));
  EXPECT_EQ(one.LengthUnit, cuMeters);
}

// A code that is no unit of its quantity, a text that is no whole number
// and a code past 16 bits (never its low 16 bits: 65651 is no 115, °F) are
// not taken, each named as the file writes it.
TEST_F(UnitSelection, CodesThatAreNoUnitOfTheQuantityAreNamedAsWritten) {
  ScratchFolder folder;
  // 65550 is 65536 + 14, so its low 16 bits would be inches, which the diameter row offers; its
  // refusal shows that the whole value is checked. $FFFFFFFF is read as a number rather than
  // refused as text.
  const std::string path = folder.Write("Quelvor.ini",
                                        "[Units]\r\nTemperatureUnit=65651\r\nTempDiffUnit=$FFFFFFFF\r\n"
                                        "DensityUnit=abc\r\nPressureUnit=0\r\nLengthUnit=9999\r\n"
                                        "DiameterUnit=65550\r\nRoughnessUnit=0x0E\r\nPowerUnit=225\r\n");
  TUnitSelection units;
  // 0 is no unit, 9999 not registered, 225 a heat flow; 0x0E is 14, inches.
  EXPECT_EQ(LoadUnitsFromIni(path, units), (std::vector<std::string>{
                                               "[Units] TemperatureUnit=65651: not a unit of this quantity; the unit is kept",
                                               "[Units] TempDiffUnit=$FFFFFFFF: not a unit of this quantity; the unit is kept",
                                               "[Units] DensityUnit=abc: must be a whole number; the unit is kept",
                                               "[Units] PressureUnit=0: not a unit of this quantity; the unit is kept",
                                               "[Units] LengthUnit=9999: not a unit of this quantity; the unit is kept",
                                               "[Units] DiameterUnit=65550: not a unit of this quantity; the unit is kept",
                                               "[Units] PowerUnit=225: not a unit of this quantity; the unit is kept",
                                           }));
  // Of a default selection, only RoughnessUnit changed.
  TUnitSelection expected;
  expected.RoughnessUnit = cuInches;
  EXPECT_EQ(units, expected);
}

TEST_F(UnitSelection, ListEntriesNameTheirUnits) {
  const TUnitRow& power = *FindUnitRow("PowerUnit");
  // There is one entry per offered unit, in the row's order (W, kW, Hp US, Hp UK, Hp metric by
  // RowCases), so Hp UK sits at index 3.
  const std::vector<std::string> entries = UnitListEntries(power);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0], "Watt [W]");
  EXPECT_EQ(FindUnitListIndex(entries, cuHorsepowerUK), 3);
  // A unit that the list does not hold gives -1.
  EXPECT_EQ(FindUnitListIndex(entries, cuFeet), -1);
  // "Watt" also names the heat-flow unit registered first; the power row
  // takes its own.
  EXPECT_EQ(UnitFromListEntry(power, "Watt [W]"), cuPowerWatt);
  // The same entry text resolves per row: the capacity row gets cuWatt, the power row cuPowerWatt.
  EXPECT_EQ(UnitFromListEntry(*FindUnitRow("CapacityUnit"), "Watt [W]"), cuWatt);
  // A bare name without the bracketed symbol still finds the row's unit.
  EXPECT_EQ(UnitFromListEntry(*FindUnitRow("CapacityUnit"), "Kilowatt"), cuKilowatt);
  EXPECT_EQ(UnitFromListEntry(power, "Furlongs per fortnight [fur/ftn]"), std::nullopt);
  EXPECT_EQ(UnitFromListEntry(power, ""), std::nullopt);
  // Every entry of every row maps to a unit whose entry is that same text again.
  for (const TUnitRow& row : UnitRows())
    for (const std::string& entry : UnitListEntries(row)) {
      const std::optional<ConvTypeNumber> unit = UnitFromListEntry(row, entry);
      ASSERT_TRUE(unit) << entry;
      EXPECT_EQ(UnitListEntry(*unit), entry);
    }
  TUnitSelection units;
  // cuWatt is the capacity's watt, so it is refused for power and PowerUnit keeps its default
  // cuPowerWatt.
  EXPECT_FALSE(SetUnit(units, power, cuWatt));
  EXPECT_EQ(units.PowerUnit, cuPowerWatt);
  EXPECT_TRUE(SetUnit(units, power, cuHorsepowerMetric));
  EXPECT_EQ(units.PowerUnit, cuHorsepowerMetric);
}

TEST_F(UnitSelection, CatalogueTakesItsFourteenUnits) {
  TFluidsList registry;
  TvlkQuelvor fluids(registry, "", 0);
  const TUnitSelection ip = UnitPreset(TUnitPreset::IP);
  // Only these 14 catalogue units are compared; the other six rows (temperature difference, mass
  // flow, volume flow, capacity, capacity flow and power) are not checked here.
  ApplyCatalogueUnits(fluids, ip);
  EXPECT_EQ(fluids.DensityUnit(), ip.DensityUnit);
  EXPECT_EQ(fluids.SpecificHeatUnit(), ip.SpecificHeatUnit);
  EXPECT_EQ(fluids.ConductivityUnit(), ip.ConductivityUnit);
  EXPECT_EQ(fluids.DynamicViscosityUnit(), ip.DynamicViscosityUnit);
  EXPECT_EQ(fluids.KinematicViscosityUnit(), ip.KinematicViscosityUnit);
  EXPECT_EQ(fluids.EnthalpyUnit(), ip.EnthalpyUnit);
  EXPECT_EQ(fluids.TemperatureUnit(), ip.TemperatureUnit);
  EXPECT_EQ(fluids.PressureUnit(), ip.PressureUnit);
  EXPECT_EQ(fluids.PressureDropUnit(), ip.PressureDropUnit);
  EXPECT_EQ(fluids.HeatTransferCoeffUnit(), ip.HeatTransferCoeffUnit);
  EXPECT_EQ(fluids.DiameterUnit(), ip.DiameterUnit);
  EXPECT_EQ(fluids.LengthUnit(), ip.LengthUnit);
  EXPECT_EQ(fluids.RoughnessUnit(), ip.RoughnessUnit);
  EXPECT_EQ(fluids.VelocityUnit(), ip.VelocityUnit);
}

}  // namespace
}  // namespace quelvor
