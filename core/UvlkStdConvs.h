#pragma once
// The system's standard units: 24 families with 366 types.
//
// Registration order fixes every unit code: a code is the type's position
// among the standard types, counted from 1, provided the standard families
// are the first types registered on an empty (or reset) registry. Settings
// files, documents and library calls store these codes, so the table's order
// is part of the file formats and must never change.
//
// Typical use:
//   EnsureStdConversions();                      // any code that converts
//   ConvertValue(20.0, cuCelsius, cuKelvin);     // 293.15
// A program registers once after applying its language
// (RegisterStdConversions), calls ReregisterStdConversions after a language
// change (codes stay, families renumber) and UnregisterStdConversions at the
// end.

#include <span>
#include <string_view>

#include "core/UvlkConvUtils.h"

namespace quelvor {

// Families in registration order; the value is the ordinal (1..24), the
// family number at the first registration. Use StdConvFamilyNumber for the
// current registry number.
enum class StdConvFamily : std::uint8_t {
  Distance = 1,
  Area,
  Volume,
  Mass,
  Temperature,
  TemperatureDifference,
  Time,
  Density,
  SpecificVolume,
  Pressure,
  Energy,
  HeatFlowRate,
  CapacityFlow,
  Power,
  SpecificHeatCapacity,
  SpecificEntropy,
  SpecificEnthalpy,
  ThermalConductivity,
  DynamicViscosity,
  KinematicViscosity,
  HeatTransferCoefficient,
  MassFlow,
  VolumeFlow,
  Velocity,
};
inline constexpr int StdConvFamilyCount = 24;
inline constexpr ConvTypeNumber StdConvTypeCount = 366;

// Unit codes the rest of the system names directly.
inline constexpr ConvTypeNumber cuMillimeters = 5;
inline constexpr ConvTypeNumber cuCentimeters = 6;
inline constexpr ConvTypeNumber cuMeters = 8;
inline constexpr ConvTypeNumber cuInches = 14;
inline constexpr ConvTypeNumber cuFeet = 15;
inline constexpr ConvTypeNumber cuYards = 16;
inline constexpr ConvTypeNumber cuSquareMeters = 35;
inline constexpr ConvTypeNumber cuCubicMeters = 51;
inline constexpr ConvTypeNumber cuLiters = 62;
inline constexpr ConvTypeNumber cuGrams = 101;
inline constexpr ConvTypeNumber cuKilograms = 104;
inline constexpr ConvTypeNumber cuCelsius = 113;
inline constexpr ConvTypeNumber cuKelvin = 114;
inline constexpr ConvTypeNumber cuFahrenheit = 115;
inline constexpr ConvTypeNumber cuRankine = 116;
inline constexpr ConvTypeNumber cuReaumur = 117;
inline constexpr ConvTypeNumber cuDegreeCelsius = 118;
inline constexpr ConvTypeNumber cuDegreeKelvin = 119;
inline constexpr ConvTypeNumber cuDegreeFahrenheit = 120;
inline constexpr ConvTypeNumber cuDegreeRankine = 121;
inline constexpr ConvTypeNumber cuSeconds = 123;
inline constexpr ConvTypeNumber cuHours = 125;
inline constexpr ConvTypeNumber cuDays = 126;
inline constexpr ConvTypeNumber cuDateTime = 134;
inline constexpr ConvTypeNumber cuJulianDate = 135;
inline constexpr ConvTypeNumber cuModifiedJulianDate = 136;
inline constexpr ConvTypeNumber cuKilogramPerCubicMeter = 137;
inline constexpr ConvTypeNumber cuKilogramPerLiter = 138;
inline constexpr ConvTypeNumber cuGramPerLiter = 140;
inline constexpr ConvTypeNumber cuPoundPerCubicFoot = 147;
inline constexpr ConvTypeNumber cuPoundPerCubicInch = 148;
inline constexpr ConvTypeNumber cuCubicMeterPerKilogram = 155;
inline constexpr ConvTypeNumber cuPascal = 173;
inline constexpr ConvTypeNumber cuKiloPascal = 174;
inline constexpr ConvTypeNumber cuBar = 175;
inline constexpr ConvTypeNumber cuPoundForcePerSquareFoot = 193;
inline constexpr ConvTypeNumber cuPsi = 194;
inline constexpr ConvTypeNumber cuJoule = 196;
inline constexpr ConvTypeNumber cuKilojoule = 197;
inline constexpr ConvTypeNumber cuWatt = 225;
inline constexpr ConvTypeNumber cuKilowatt = 226;
inline constexpr ConvTypeNumber cuBtuPerHour = 230;
inline constexpr ConvTypeNumber cuBtuPerMinute = 233;
inline constexpr ConvTypeNumber cuBtuPerSecond = 236;
inline constexpr ConvTypeNumber cuTonOfRefrigeration = 243;
inline constexpr ConvTypeNumber cuWattPerKelvin = 244;
inline constexpr ConvTypeNumber cuKilowattPerKelvin = 245;
inline constexpr ConvTypeNumber cuBtuPerHourFahrenheit = 249;
inline constexpr ConvTypeNumber cuBtuPerMinuteFahrenheit = 252;
inline constexpr ConvTypeNumber cuBtuPerSecondFahrenheit = 255;
inline constexpr ConvTypeNumber cuPowerWatt = 258;
inline constexpr ConvTypeNumber cuPowerKilowatt = 259;
inline constexpr ConvTypeNumber cuHorsepowerUS = 267;
inline constexpr ConvTypeNumber cuHorsepowerMetric = 270;
inline constexpr ConvTypeNumber cuHorsepowerUK = 271;
inline constexpr ConvTypeNumber cuJoulePerKilogramKelvin = 273;
inline constexpr ConvTypeNumber cuKilojoulePerKilogramKelvin = 274;
inline constexpr ConvTypeNumber cuBtuPerPoundFahrenheit = 275;
inline constexpr ConvTypeNumber cuBtuPerPoundRankine = 278;
inline constexpr ConvTypeNumber cuEntropyJoulePerKilogramKelvin = 285;
inline constexpr ConvTypeNumber cuEntropyKilojoulePerKilogramKelvin = 286;
inline constexpr ConvTypeNumber cuJoulePerKilogram = 297;
inline constexpr ConvTypeNumber cuKilojoulePerKilogram = 298;
inline constexpr ConvTypeNumber cuBtuPerPound = 299;
inline constexpr ConvTypeNumber cuWattPerMeterKelvin = 304;
inline constexpr ConvTypeNumber cuBtuPerHourFootFahrenheit = 306;
inline constexpr ConvTypeNumber cuBtuInchPerHourSquareFootFahrenheit = 310;
inline constexpr ConvTypeNumber cuBtuInchPerSecondSquareFootFahrenheit = 313;
inline constexpr ConvTypeNumber cuPascalSecond = 317;
inline constexpr ConvTypeNumber cuCentipoise = 318;
inline constexpr ConvTypeNumber cuPoise = 319;
inline constexpr ConvTypeNumber cuPoundPerFootHour = 323;
inline constexpr ConvTypeNumber cuPoundPerFootSecond = 324;
inline constexpr ConvTypeNumber cuMeterSquaredPerSecond = 326;
inline constexpr ConvTypeNumber cuCentistokes = 327;
inline constexpr ConvTypeNumber cuStokes = 328;
inline constexpr ConvTypeNumber cuSquareFootPerSecond = 329;
inline constexpr ConvTypeNumber cuSquareFootPerHour = 330;
inline constexpr ConvTypeNumber cuWattPerSquareMeterKelvin = 331;
inline constexpr ConvTypeNumber cuKilowattPerSquareMeterKelvin = 332;
inline constexpr ConvTypeNumber cuBtuPerHourSquareFootFahrenheit = 333;
inline constexpr ConvTypeNumber cuBtuPerSecondSquareFootFahrenheit = 336;
inline constexpr ConvTypeNumber cuKilogramPerSecond = 340;
inline constexpr ConvTypeNumber cuKilogramPerHour = 341;
inline constexpr ConvTypeNumber cuPoundPerHour = 342;
inline constexpr ConvTypeNumber cuPoundPerMinute = 343;
inline constexpr ConvTypeNumber cuPoundPerSecond = 344;
inline constexpr ConvTypeNumber cuCubicMeterPerSecond = 346;
inline constexpr ConvTypeNumber cuCubicMeterPerHour = 347;
inline constexpr ConvTypeNumber cuLiterPerSecond = 348;
inline constexpr ConvTypeNumber cuLiterPerHour = 349;
inline constexpr ConvTypeNumber cuCubicFootPerMinute = 350;
inline constexpr ConvTypeNumber cuCubicFootPerSecond = 351;
inline constexpr ConvTypeNumber cuCubicInchPerMinute = 352;
inline constexpr ConvTypeNumber cuMeterPerSecond = 356;
inline constexpr ConvTypeNumber cuFootPerMinute = 360;
inline constexpr ConvTypeNumber cuFootPerSecond = 361;

// Symbol of type 243 "Ton of refrigeration": the program shows "Tons", the
// property-function libraries "tons".
inline constexpr std::string_view ProgramTonSymbol = "Tons";
inline constexpr std::string_view LibraryTonSymbol = "tons";

// Translation domain of the descriptions in the programs' catalogues.
inline constexpr std::string_view StdConvTextDomain = "VLKUnits";

// One row of the standard table, in registration order. Descriptions are
// the built-in English texts (translated through TranslateConvText at
// registration). factor is 0 for function-pair types.
struct StdConvRow {
  ConvTypeNumber code;
  StdConvFamily family;
  std::string_view description;
  std::string_view symbol;
  double factor;
  TConvValueFunc toBase;
  TConvValueFunc fromBase;
  // The functions as affine rules, where they are (see TLinearRules::SameBits).
  const TLinearRules* rules = nullptr;
};
struct StdConvFamilyRow {
  StdConvFamily family;
  std::string_view description;
};
std::span<const StdConvRow> StdConvTable();
std::span<const StdConvFamilyRow> StdConvFamilyTable();

// Registers the 24 families and their types in table order. Raises
// "Conversion family (Distance) already registered" when they are registered,
// and EConversionError (registering nothing) when the type numbering was not
// restarted since an earlier registration, as the codes would shift.
void RegisterStdConversions(std::string_view tonSymbol = ProgramTonSymbol);
// Removes the 24 standard families (RemoveConvFamily), in registration order.
void UnregisterStdConversions();
// Unregister, ResetConvRegistry, register again with the last ton symbol:
// descriptions follow the current translator, codes stay, families renumber.
void ReregisterStdConversions();
// Registers the standard families unless they are registered already; safe
// to call from every user, any number of times, from any thread. When it
// registers, it first resets the registry (dropping any other family) so the
// unit codes come out right even after an earlier unregistration.
void EnsureStdConversions(std::string_view tonSymbol = ProgramTonSymbol);

// Current registry number of a standard family; IllegalConvFamily while not registered.
ConvFamilyNumber StdConvFamilyNumber(StdConvFamily family);

// Julian-date rules of types 135 and 136 (date-times count days from
// 30 December 1899). The reverse direction raises std::range_error
// "<x> Julian cannot be represented as a DateTime" outside years 1 to 9999.
double DateTimeToJulianDate(double dateTime);
double JulianDateToDateTime(double julianDate);

}  // namespace quelvor
