/*
 * Registers the program's standard units, 24 families and 366 types, in the process-wide
 * conversion registry so that each type's registry number equals the fixed unit code of its table
 * row. RegisterLocked walks StdFamilies in order, adds each family, then consumes the run of
 * StdTypes rows of that family: rows with a factor become factor types, and rows with functions
 * become function-pair types with optional affine rules. A mutex-guarded state serialises
 * register, unregister and re-register, remembers the ton-of-refrigeration symbol, and keeps the
 * family numbers in atomics that lookups read without the lock. Because the registry never reuses
 * type numbers, the codes come out right only on a freshly reset registry, which
 * EnsureStdConversions and ReregisterStdConversions arrange by resetting the whole registry first.
 * Julian-date types convert between day-count date-times and Julian dates through an integer
 * calendar rule limited to years 1 to 9999.
 */
#include "core/UvlkStdConvs.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace quelvor {
namespace {

// Temperature scales to and from Celsius, evaluated in the order written so
// results match the stored documents' round trips.
double KelvinToCelsius(double x) { return x - 273.15; }
// Both steps round, so CelsiusToKelvin(KelvinToCelsius(x)) can differ from x in the last bit; 0 °C
// gives 273.15 K.
double CelsiusToKelvin(double x) { return x + 273.15; }
// The order is subtract, multiply, divide: 212 °F gives 180, then 900, then 100 °C exactly.
// FahrenheitRules.ToBase repeats these three operations step for step.
double FahrenheitToCelsius(double x) { return (x - 32) * 5 / 9; }
// 100 °C gives 900, then 180, then 212 °F. The multiply comes before the divide, matching
// FahrenheitRules.FromBase (Times 9, Per 5, After 32).
double CelsiusToFahrenheit(double x) { return x * 9 / 5 + 32; }
double RankineToCelsius(double x) { return ((x - 459.67) - 32) * 5 / 9; }
// This mirrors RankineToCelsius with the two additions in sequence: 0 °C gives 32, then 32 +
// 459.67 rounded to the nearest double.
double CelsiusToRankine(double x) { return (x * 9 / 5 + 32) + 459.67; }
// The value passes through the Fahrenheit scale and back: 80 Re gives 180, then 212, then 180,
// then 100 °C. The Reaumur row registers no rules, so a host conversion between it and any other
// type is never affine and always calls these functions.
double ReaumurToCelsius(double x) { return ((x * 9 / 4 + 32) - 32) * 5 / 9; }
// 100 °C gives 180, then 212, then 180, then 720 / 9 = 80 Re, the same operation order as
// ReaumurToCelsius in reverse.
double CelsiusToReaumur(double x) { return ((x * 9 / 5 + 32) - 32) * 4 / 9; }

// A degree Fahrenheit or Rankine of difference is 1/1.8 kelvin exactly: a
// rounded factor turns 4 K into 7.199999424 °R.
constexpr double DegreesPerKelvin = 1.8;
// The degree-fahrenheit and degree-rankine difference rows (120, 121) share this function because
// a degree of difference is the same size on both scales: 9 °F of difference gives 9 / 1.8 = 5 K.
double FahrenheitDifferenceToKelvin(double x) { return x / DegreesPerKelvin; }
// It multiplies by the same 1.8 instead of dividing by a stored reciprocal: 5 K of difference
// gives 9 °F.
double KelvinToFahrenheitDifference(double x) { return x * DegreesPerKelvin; }

// The same operations in the same order, as rules a unit set evaluates
// without a call. Rankine's two additions have no one rule of the same bits.
constexpr TLinearRules KelvinRules{{.Before = -273.15}, {.After = 273.15}};
// TLinearRule::Apply evaluates these as ((x + -32) * 5) / 9 and ((x + -0.0) * 9) / 5 + 32, the
// operations of the two Fahrenheit functions, so SameBits keeps its default true. In
// THostConversion::Between, Fahrenheit to Celsius resolves to offset -32 and factor 5 / 9. Kelvin
// to Fahrenheit adds 32 after scaling, so it stays non-affine.
constexpr TLinearRules FahrenheitRules{{.Before = -32, .Times = 5, .Per = 9}, {.Times = 9, .Per = 5, .After = 32}};
// Rankine's map with its two shifts as one (459.67 + 32 is exact): a host's
// conversion only.
constexpr TLinearRules RankineRules{{.Before = -459.67 - 32, .Times = 5, .Per = 9},
                                    {.Times = 9, .Per = 5, .After = 32 + 459.67},
                                    false};
// Both difference rows point at these rules. From degree fahrenheit to degree celsius, the
// factor-1.0 target adds no step, so the single step Per 1.8 remains. THostConversion::Between
// then records 1.8 as its Divisor, letting a host divide exactly instead of multiplying by a
// rounded 1 / 1.8.
constexpr TLinearRules DegreeFahrenheitRules{{.Per = DegreesPerKelvin}, {.Times = DegreesPerKelvin}};

// A modified Julian date of 0 is Julian date 2400000.5.
constexpr double ModifiedJulianOffset = 2400000.5;
// The conversion goes through the Julian date, so it raises the same std::range_error for
// out-of-range input. MJD 0 becomes JD 2400000.5, which is day number 2400001 with no time of day,
// giving date-time 2400001 - 2415019 = -15018.
double ModifiedJulianDateToDateTime(double x) { return JulianDateToDateTime(x + ModifiedJulianOffset); }
// Inverse path: date-time -15018 gives JD -15018 + 2415019 - 0.5 = 2400000.5, and subtracting the
// offset gives 0. A non-finite date-time stays non-finite.
double DateTimeToModifiedJulianDate(double x) { return DateTimeToJulianDate(x) - ModifiedJulianOffset; }

// Family rows in registration order. RegisterLocked walks this array once and, for each family,
// takes the consecutive StdTypes rows tagged with it, so StdTypes must list each family's rows
// together and in this order. The registry numbers handed out are whatever its family counter
// gives, not the enum values.
static constexpr StdConvFamilyRow StdFamilies[] = {
    {StdConvFamily::Distance, "Distance"},
    {StdConvFamily::Area, "Area"},
    {StdConvFamily::Volume, "Volume"},
    {StdConvFamily::Mass, "Mass"},
    {StdConvFamily::Temperature, "Temperature"},
    {StdConvFamily::TemperatureDifference, "Temperature difference"},
    {StdConvFamily::Time, "Time"},
    {StdConvFamily::Density, "Density"},
    {StdConvFamily::SpecificVolume, "Specific volume"},
    {StdConvFamily::Pressure, "Pressure"},
    {StdConvFamily::Energy, "Energy"},
    {StdConvFamily::HeatFlowRate, "Heat flow rate"},
    {StdConvFamily::CapacityFlow, "Capacity flow"},
    {StdConvFamily::Power, "Power"},
    {StdConvFamily::SpecificHeatCapacity, "Specific heat capacity"},
    {StdConvFamily::SpecificEntropy, "Specific entropy"},
    {StdConvFamily::SpecificEnthalpy, "Specific enthalpy"},
    {StdConvFamily::ThermalConductivity, "Thermal conductivity"},
    {StdConvFamily::DynamicViscosity, "Viscosity, dynamic"},
    {StdConvFamily::KinematicViscosity, "Viscosity, kinematic"},
    {StdConvFamily::HeatTransferCoefficient, "Heat transfer coefficient"},
    {StdConvFamily::MassFlow, "Mass flow"},
    {StdConvFamily::VolumeFlow, "Volume flow"},
    {StdConvFamily::Velocity, "Velocity"},
};

// Registration order is the unit-code order: append nothing in between.
static constexpr StdConvRow StdTypes[] = {
    {1, StdConvFamily::Distance, "Micromicrons", "pm", 1e-12, nullptr, nullptr},
    {2, StdConvFamily::Distance, "Angstroms", "Å", 1e-10, nullptr, nullptr},
    {3, StdConvFamily::Distance, "Millimicrons", "nm", 1e-9, nullptr, nullptr},
    {4, StdConvFamily::Distance, "Microns", "µm", 1e-6, nullptr, nullptr},
    {5, StdConvFamily::Distance, "Millimeters", "mm", 0.001, nullptr, nullptr},
    {6, StdConvFamily::Distance, "Centimeters", "cm", 0.01, nullptr, nullptr},
    {7, StdConvFamily::Distance, "Decimeters", "dm", 0.1, nullptr, nullptr},
    {8, StdConvFamily::Distance, "Meters", "m", 1.0, nullptr, nullptr},
    {9, StdConvFamily::Distance, "Decameters", "dam", 10.0, nullptr, nullptr},
    {10, StdConvFamily::Distance, "Hectometers", "hm", 100.0, nullptr, nullptr},
    {11, StdConvFamily::Distance, "Kilometers", "km", 1000.0, nullptr, nullptr},
    {12, StdConvFamily::Distance, "Megameters", "Mm", 1000000.0, nullptr, nullptr},
    {13, StdConvFamily::Distance, "Gigameters", "Gm", 1000000000.0, nullptr, nullptr},
    {14, StdConvFamily::Distance, "Inches", "in", 0.0254, nullptr, nullptr},
    {15, StdConvFamily::Distance, "Feet", "ft", 0.3048, nullptr, nullptr},
    {16, StdConvFamily::Distance, "Yards", "yd", 0.9144, nullptr, nullptr},
    {17, StdConvFamily::Distance, "Miles", "mi", 1609.344, nullptr, nullptr},
    {18, StdConvFamily::Distance, "Nautical miles", "nautical mile", 1852.0, nullptr, nullptr},
    {19, StdConvFamily::Distance, "Astronomical units", "AU", 1.49598e11, nullptr, nullptr},
    {20, StdConvFamily::Distance, "Light years", "l.y.", 9.460528404879358e15, nullptr, nullptr},
    {21, StdConvFamily::Distance, "Parsecs", "pc", 3.0856802484953068e16, nullptr, nullptr},
    {22, StdConvFamily::Distance, "Cubits", "cubits", 0.4572, nullptr, nullptr},
    {23, StdConvFamily::Distance, "Fathoms", "fathom", 1.8288, nullptr, nullptr},
    {24, StdConvFamily::Distance, "Furlongs", "furlong", 201.168, nullptr, nullptr},
    {25, StdConvFamily::Distance, "Hands", "hand", 0.1016, nullptr, nullptr},
    {26, StdConvFamily::Distance, "Paces", "pace", 0.762, nullptr, nullptr},
    {27, StdConvFamily::Distance, "Rods", "rod", 5.0292, nullptr, nullptr},
    {28, StdConvFamily::Distance, "Chains", "ch", 20.1168, nullptr, nullptr},
    {29, StdConvFamily::Distance, "Links", "link", 0.201168, nullptr, nullptr},
    {30, StdConvFamily::Distance, "Picas", "pica", 0.0042175176, nullptr, nullptr},
    {31, StdConvFamily::Distance, "Points", "point", 0.0003514598, nullptr, nullptr},
    {32, StdConvFamily::Area, "Square millimeters", "mm^2", 1e-6, nullptr, nullptr},
    {33, StdConvFamily::Area, "Square centimeters", "cm^2", 0.0001, nullptr, nullptr},
    {34, StdConvFamily::Area, "Square decimeters", "dm^2", 0.01, nullptr, nullptr},
    {35, StdConvFamily::Area, "Square meters", "m^2", 1.0, nullptr, nullptr},
    {36, StdConvFamily::Area, "Square decameters", "dam^2", 100.0, nullptr, nullptr},
    {37, StdConvFamily::Area, "Square hectometers", "hm^2", 10000.0, nullptr, nullptr},
    {38, StdConvFamily::Area, "Square kilometers", "km^2", 1000000.0, nullptr, nullptr},
    {39, StdConvFamily::Area, "Square inches", "in^2", 0.00064516, nullptr, nullptr},
    {40, StdConvFamily::Area, "Square feet", "ft^2", 0.09290304, nullptr, nullptr},
    {41, StdConvFamily::Area, "Square yards", "yd^2", 0.83612736, nullptr, nullptr},
    {42, StdConvFamily::Area, "Square miles", "mi^2", 2589988.110336, nullptr, nullptr},
    {43, StdConvFamily::Area, "Acres", "acre^2", 4046.8564224, nullptr, nullptr},
    {44, StdConvFamily::Area, "Centares", "centare^2", 1.0, nullptr, nullptr},
    {45, StdConvFamily::Area, "Ares", "a^2", 100.0, nullptr, nullptr},
    {46, StdConvFamily::Area, "Hectares", "ha^2", 10000.0, nullptr, nullptr},
    {47, StdConvFamily::Area, "Square rods", "rod^2", 25.29285264, nullptr, nullptr},
    {48, StdConvFamily::Volume, "Cubic millimeters", "mm^3", 1e-9, nullptr, nullptr},
    {49, StdConvFamily::Volume, "Cubic centimeters", "cm^3", 1e-6, nullptr, nullptr},
    {50, StdConvFamily::Volume, "Cubic decimeters", "dm^3", 0.001, nullptr, nullptr},
    {51, StdConvFamily::Volume, "Cubic meters", "m^3", 1.0, nullptr, nullptr},
    {52, StdConvFamily::Volume, "Cubic decameters", "dam^3", 1000.0, nullptr, nullptr},
    {53, StdConvFamily::Volume, "Cubic hectometers", "hm^3", 1000000.0, nullptr, nullptr},
    {54, StdConvFamily::Volume, "Cubic kilometers", "km^3", 1000000000.0, nullptr, nullptr},
    {55, StdConvFamily::Volume, "Cubic inches", "in^3", 1.6387064e-5, nullptr, nullptr},
    {56, StdConvFamily::Volume, "Cubic feet", "ft^3", 0.028316846592, nullptr, nullptr},
    {57, StdConvFamily::Volume, "Cubic yards", "yd^3", 0.764554857984, nullptr, nullptr},
    {58, StdConvFamily::Volume, "Cubic miles", "mile^3", 4168181825.4405794, nullptr, nullptr},
    {59, StdConvFamily::Volume, "Milliliters", "mL", 1e-6, nullptr, nullptr},
    {60, StdConvFamily::Volume, "Centiliters", "cL", 1e-5, nullptr, nullptr},
    {61, StdConvFamily::Volume, "Deciliters", "dL", 0.0001, nullptr, nullptr},
    {62, StdConvFamily::Volume, "Liters", "L", 0.001, nullptr, nullptr},
    {63, StdConvFamily::Volume, "Decaliters", "daL", 0.01, nullptr, nullptr},
    {64, StdConvFamily::Volume, "Hectoliters", "hL", 0.1, nullptr, nullptr},
    {65, StdConvFamily::Volume, "Kiloliters", "kL", 1.0, nullptr, nullptr},
    {66, StdConvFamily::Volume, "Acre-feet", "acre·ft", 1233.48183754752, nullptr, nullptr},
    {67, StdConvFamily::Volume, "Acre-inches", "acre·in", 102.79015312896, nullptr, nullptr},
    {68, StdConvFamily::Volume, "Cords", "cord", 3.624556363776, nullptr, nullptr},
    {69, StdConvFamily::Volume, "Cord-feet", "cord·foot", 0.453069545472, nullptr, nullptr},
    {70, StdConvFamily::Volume, "Decisteres", "decistere", 0.1, nullptr, nullptr},
    {71, StdConvFamily::Volume, "Steres", "st", 1.0, nullptr, nullptr},
    {72, StdConvFamily::Volume, "Decasteres", "decastere", 10.0, nullptr, nullptr},
    {73, StdConvFamily::Volume, "Fluid gallons", "US gal", 0.003785411784, nullptr, nullptr},
    {74, StdConvFamily::Volume, "Fluid quarts", "US quart", 0.000946352946, nullptr, nullptr},
    {75, StdConvFamily::Volume, "Fluid pints", "US pint", 0.000473176473, nullptr, nullptr},
    {76, StdConvFamily::Volume, "Fluid cups", "US cup", 0.0002365882365, nullptr, nullptr},
    {77, StdConvFamily::Volume, "Fluid gills", "US gill", 0.00011829411825, nullptr, nullptr},
    {78, StdConvFamily::Volume, "Fluid ounces", "US ounce", 2.95735295625e-5, nullptr, nullptr},
    {79, StdConvFamily::Volume, "Fluid tablespoons", "US tablespoon", 1.478676478125e-5, nullptr, nullptr},
    {80, StdConvFamily::Volume, "Fluid teaspoons", "US teaspoon", 4.92892159375e-6, nullptr, nullptr},
    {81, StdConvFamily::Volume, "Dry gallons", "dry gal", 0.00440488377086, nullptr, nullptr},
    {82, StdConvFamily::Volume, "Dry quarts", "dry quart", 0.001101220942715, nullptr, nullptr},
    {83, StdConvFamily::Volume, "Dry pints", "dry pint", 0.0005506104713575, nullptr, nullptr},
    {84, StdConvFamily::Volume, "Dry pecks", "dry peck", 0.00880976754172, nullptr, nullptr},
    {85, StdConvFamily::Volume, "Dry buckets", "dry bucket", 0.01761953508344, nullptr, nullptr},
    {86, StdConvFamily::Volume, "Dry bushels", "dry bushel", 0.03523907016688, nullptr, nullptr},
    {87, StdConvFamily::Volume, "UK gallons", "UK gal", 0.00454609, nullptr, nullptr},
    {88, StdConvFamily::Volume, "UK pottle", "UK pottle", 0.002273045, nullptr, nullptr},
    {89, StdConvFamily::Volume, "UK quarts", "UK quart", 0.0011365225, nullptr, nullptr},
    {90, StdConvFamily::Volume, "UK pints", "UK pint", 0.00056826125, nullptr, nullptr},
    {91, StdConvFamily::Volume, "UK gill", "UK gill", 0.0001420653125, nullptr, nullptr},
    {92, StdConvFamily::Volume, "UK ounces", "UK ounce", 2.84130625e-5, nullptr, nullptr},
    {93, StdConvFamily::Volume, "UK pecks", "UK peck", 0.00909218, nullptr, nullptr},
    {94, StdConvFamily::Volume, "UK buckets", "UK bucket", 0.01818436, nullptr, nullptr},
    {95, StdConvFamily::Volume, "UK bushels", "UK bushel", 0.03636872, nullptr, nullptr},
    {96, StdConvFamily::Mass, "Nanograms", "ng", 1e-9, nullptr, nullptr},
    {97, StdConvFamily::Mass, "Micrograms", "µg", 1e-6, nullptr, nullptr},
    {98, StdConvFamily::Mass, "Milligrams", "mg", 0.001, nullptr, nullptr},
    {99, StdConvFamily::Mass, "Centigrams", "cg", 0.01, nullptr, nullptr},
    {100, StdConvFamily::Mass, "Decigrams", "dg", 0.1, nullptr, nullptr},
    {101, StdConvFamily::Mass, "Grams", "g", 1.0, nullptr, nullptr},
    {102, StdConvFamily::Mass, "Decagrams", "dag", 10.0, nullptr, nullptr},
    {103, StdConvFamily::Mass, "Hectograms", "hg", 100.0, nullptr, nullptr},
    {104, StdConvFamily::Mass, "Kilograms", "kg", 1000.0, nullptr, nullptr},
    {105, StdConvFamily::Mass, "Tonnes", "t", 1000000.0, nullptr, nullptr},
    {106, StdConvFamily::Mass, "Drams", "dram", 1.7718451953125, nullptr, nullptr},
    {107, StdConvFamily::Mass, "Grains", "grain", 0.06479891, nullptr, nullptr},
    {108, StdConvFamily::Mass, "Short tons", "short ton", 907184.74, nullptr, nullptr},
    {109, StdConvFamily::Mass, "Long tons", "long ton", 1016046.9088, nullptr, nullptr},
    {110, StdConvFamily::Mass, "Ounces", "oz", 28.349523125, nullptr, nullptr},
    {111, StdConvFamily::Mass, "Pounds", "lb", 453.59237, nullptr, nullptr},
    {112, StdConvFamily::Mass, "Stones", "stone", 6350.29318, nullptr, nullptr},
    {113, StdConvFamily::Temperature, "Celsius", "°C", 1.0, nullptr, nullptr},
    {114, StdConvFamily::Temperature, "Kelvin", "K", 0, KelvinToCelsius, CelsiusToKelvin, &KelvinRules},
    {115, StdConvFamily::Temperature, "Fahrenheit", "°F", 0, FahrenheitToCelsius, CelsiusToFahrenheit,
     &FahrenheitRules},
    {116, StdConvFamily::Temperature, "Rankine", "°R", 0, RankineToCelsius, CelsiusToRankine, &RankineRules},
    {117, StdConvFamily::Temperature, "Reaumur", "Re", 0, ReaumurToCelsius, CelsiusToReaumur},
    {118, StdConvFamily::TemperatureDifference, "Degree celsius", "°C", 1.0, nullptr, nullptr},
    {119, StdConvFamily::TemperatureDifference, "Degree kelvin", "K", 1.0, nullptr, nullptr},
    {120, StdConvFamily::TemperatureDifference, "Degree fahrenheit", "°F", 0, FahrenheitDifferenceToKelvin,
     KelvinToFahrenheitDifference, &DegreeFahrenheitRules},
    {121, StdConvFamily::TemperatureDifference, "Degree rankine", "°R", 0, FahrenheitDifferenceToKelvin,
     KelvinToFahrenheitDifference, &DegreeFahrenheitRules},
    {122, StdConvFamily::Time, "Milliseconds", "ms", 1.0 / 86400000.0, nullptr, nullptr},
    {123, StdConvFamily::Time, "Seconds", "s", 1.0 / 86400.0, nullptr, nullptr},
    {124, StdConvFamily::Time, "Minutes", "min", 1.0 / 1440.0, nullptr, nullptr},
    {125, StdConvFamily::Time, "Hours", "h", 1.0 / 24.0, nullptr, nullptr},
    {126, StdConvFamily::Time, "Days", "day", 1.0, nullptr, nullptr},
    {127, StdConvFamily::Time, "Weeks", "week", 7.0, nullptr, nullptr},
    {128, StdConvFamily::Time, "Fortnights", "fourthnight", 14.0, nullptr, nullptr},
    {129, StdConvFamily::Time, "Months", "month", 30.4375, nullptr, nullptr},
    {130, StdConvFamily::Time, "Years", "year", 365.25, nullptr, nullptr},
    {131, StdConvFamily::Time, "Decades", "decade", 365.25 * 10.0, nullptr, nullptr},
    {132, StdConvFamily::Time, "Centuries", "century", 365.25 * 100.0, nullptr, nullptr},
    {133, StdConvFamily::Time, "Millennia", "millenia", 365.25 * 1000.0, nullptr, nullptr},
    {134, StdConvFamily::Time, "DateTime", "datetime", 1.0, nullptr, nullptr},
    {135, StdConvFamily::Time, "Julian date", "julian date", 0, JulianDateToDateTime, DateTimeToJulianDate},
    {136, StdConvFamily::Time, "Modified julian date", "mod julian date", 0, ModifiedJulianDateToDateTime, DateTimeToModifiedJulianDate},
    {137, StdConvFamily::Density, "Kilogram per cubic meter", "kg/m^3", 1.0, nullptr, nullptr},
    {138, StdConvFamily::Density, "Kilogram per liter", "kg/L", 1000.0, nullptr, nullptr},
    {139, StdConvFamily::Density, "Gram per cubic meter", "g/m^3", 0.001, nullptr, nullptr},
    {140, StdConvFamily::Density, "Gram per liter", "g/L", 1.0, nullptr, nullptr},
    {141, StdConvFamily::Density, "Gram per cubic centimeter", "g/cm^3", 1000.0, nullptr, nullptr},
    {142, StdConvFamily::Density, "Tonnes per cubic meter", "t/m^3", 1000.0, nullptr, nullptr},
    {143, StdConvFamily::Density, "Grain per gallon US", "gr/gal", 0.01711806, nullptr, nullptr},
    {144, StdConvFamily::Density, "Ounce per cubic inch", "oz/in^3", 1729.994, nullptr, nullptr},
    {145, StdConvFamily::Density, "Ounce per gallon UK", "oz/gal", 6.236023, nullptr, nullptr},
    {146, StdConvFamily::Density, "Ounce per gallon US", "oz/gal", 7.489152, nullptr, nullptr},
    {147, StdConvFamily::Density, "Pound per cubic foot", "lb/ft^3", 16.01846, nullptr, nullptr},
    {148, StdConvFamily::Density, "Pound per cubic inch", "lb/in^3", 27679.9, nullptr, nullptr},
    {149, StdConvFamily::Density, "Pound per cubic yard", "lb/yd^3", 0.5932764, nullptr, nullptr},
    {150, StdConvFamily::Density, "Pound per gallon UK", "lb/gal", 99.77637, nullptr, nullptr},
    {151, StdConvFamily::Density, "Pound per gallon US", "lb/gal", 119.8264, nullptr, nullptr},
    {152, StdConvFamily::Density, "Slug per cubic foot", "slug/ft^3", 515.3788, nullptr, nullptr},
    {153, StdConvFamily::Density, "Long ton per cubic yard", "long ton/yd^3", 1328.939, nullptr, nullptr},
    {154, StdConvFamily::Density, "Short ton per cubic yard", "short ton/yd^3", 1186.553, nullptr, nullptr},
    {155, StdConvFamily::SpecificVolume, "Cubic meter per kilogram", "m^3/kg", 1.0, nullptr, nullptr},
    {156, StdConvFamily::SpecificVolume, "Liter per kilogram", "L/kg", 0.001, nullptr, nullptr},
    {157, StdConvFamily::SpecificVolume, "Cubic meter per gram", "m^3/g", 1000.0, nullptr, nullptr},
    {158, StdConvFamily::SpecificVolume, "Liter per gram", "L/g", 1.0, nullptr, nullptr},
    {159, StdConvFamily::SpecificVolume, "Cubic centimeter per gram", "cm^3/g", 0.001, nullptr, nullptr},
    {160, StdConvFamily::SpecificVolume, "Cubic meter per tonnes", "m^3/t", 0.001, nullptr, nullptr},
    {161, StdConvFamily::SpecificVolume, "Gallon US per grain", "gal/gr", 1.0 / 0.01711806, nullptr, nullptr},
    {162, StdConvFamily::SpecificVolume, "Cubic inch per ounce", "in^3/oz", 1.0 / 1729.994, nullptr, nullptr},
    {163, StdConvFamily::SpecificVolume, "Gallon UK per ounce", "gal/oz", 1.0 / 6.236023, nullptr, nullptr},
    {164, StdConvFamily::SpecificVolume, "Gallon US per ounce", "gal/oz", 1.0 / 7.489152, nullptr, nullptr},
    {165, StdConvFamily::SpecificVolume, "Cubic foot per pound", "ft^3/lb", 1.0 / 16.01846, nullptr, nullptr},
    {166, StdConvFamily::SpecificVolume, "Cubic inch per pound", "in^3/lb", 1.0 / 27679.9, nullptr, nullptr},
    {167, StdConvFamily::SpecificVolume, "Cubic yard per pound", "yd^3/lb", 1.0 / 0.5932764, nullptr, nullptr},
    {168, StdConvFamily::SpecificVolume, "Gallon UK per pound", "gal/lb", 1.0 / 99.77637, nullptr, nullptr},
    {169, StdConvFamily::SpecificVolume, "Gallon US per pound", "gal/lb", 1.0 / 119.8264, nullptr, nullptr},
    {170, StdConvFamily::SpecificVolume, "Cubic foot per slug", "ft^3/slug", 1.0 / 515.3788, nullptr, nullptr},
    {171, StdConvFamily::SpecificVolume, "Cubic yard per long ton", "yd^3/long ton", 1.0 / 1328.939, nullptr, nullptr},
    {172, StdConvFamily::SpecificVolume, "Cubic yard per short ton", "yd^3/short ton", 1.0 / 1186.553, nullptr, nullptr},
    {173, StdConvFamily::Pressure, "Pascal", "Pa", 1.0, nullptr, nullptr},
    {174, StdConvFamily::Pressure, "Kilo pascal", "kPa", 1000.0, nullptr, nullptr},
    {175, StdConvFamily::Pressure, "Bar", "bar", 100000.0, nullptr, nullptr},
    {176, StdConvFamily::Pressure, "Millibar", "mbar", 100.0, nullptr, nullptr},
    {177, StdConvFamily::Pressure, "Atmosphere standard", "atm", 101325.0, nullptr, nullptr},
    {178, StdConvFamily::Pressure, "Atmosphere technical", "at", 98066.5, nullptr, nullptr},
    {179, StdConvFamily::Pressure, "Millimeter of mercury", "mmHg", 133.3224, nullptr, nullptr},
    {180, StdConvFamily::Pressure, "Millimeter of water", "mmH2O", 9.80665, nullptr, nullptr},
    {181, StdConvFamily::Pressure, "Centimeter of mercury", "cmHg", 1333.224, nullptr, nullptr},
    {182, StdConvFamily::Pressure, "Centimeter of water", "cmH2O", 98.0665, nullptr, nullptr},
    {183, StdConvFamily::Pressure, "Dyne per square centimeter", "dyn/cm^2", 0.1, nullptr, nullptr},
    {184, StdConvFamily::Pressure, "Foot of mercury", "ftHg", 40636.66, nullptr, nullptr},
    {185, StdConvFamily::Pressure, "Foot of water", "ftH2O", 2989.067, nullptr, nullptr},
    {186, StdConvFamily::Pressure, "Inch of mercury", "inHg", 3386.389, nullptr, nullptr},
    {187, StdConvFamily::Pressure, "Inch of water", "inH2O", 249.0889, nullptr, nullptr},
    {188, StdConvFamily::Pressure, "Kilogram-force per square millimeter", "kgf/mm^2", 9806650.0, nullptr, nullptr},
    {189, StdConvFamily::Pressure, "Kilogram-force per square centimeter", "kgf/cm^2", 98066.5, nullptr, nullptr},
    {190, StdConvFamily::Pressure, "Kilogram-force per square meter", "kgf/m^2", 9.80665, nullptr, nullptr},
    {191, StdConvFamily::Pressure, "Kip per square inch", "ksi", 6894757.0, nullptr, nullptr},
    {192, StdConvFamily::Pressure, "Poundal per square foot", "poundal/ft^2", 1.488164, nullptr, nullptr},
    {193, StdConvFamily::Pressure, "Pound-force per square foot", "psf", 47.88026, nullptr, nullptr},
    {194, StdConvFamily::Pressure, "Pound-force per square inch", "psi", 6894.757, nullptr, nullptr},
    {195, StdConvFamily::Pressure, "Torr", "Torr", 133.3224, nullptr, nullptr},
    {196, StdConvFamily::Energy, "Joule", "J", 1.0, nullptr, nullptr},
    {197, StdConvFamily::Energy, "Kilojoule", "kJ", 1000.0, nullptr, nullptr},
    {198, StdConvFamily::Energy, "Megajoule", "MJ", 1000000.0, nullptr, nullptr},
    {199, StdConvFamily::Energy, "Gigajoule", "GJ", 1000000000.0, nullptr, nullptr},
    {200, StdConvFamily::Energy, "Terajoule", "TJ", 1e12, nullptr, nullptr},
    {201, StdConvFamily::Energy, "Watt hour", "Wh", 3600.0, nullptr, nullptr},
    {202, StdConvFamily::Energy, "Watt second", "Ws", 1.0, nullptr, nullptr},
    {203, StdConvFamily::Energy, "Kilowatt hour", "kWh", 3600000.0, nullptr, nullptr},
    {204, StdConvFamily::Energy, "Megawatt hour", "MWh", 3600000000.0, nullptr, nullptr},
    {205, StdConvFamily::Energy, "Gigawatt hour", "GWh", 3.6e12, nullptr, nullptr},
    {206, StdConvFamily::Energy, "Terawatt hour", "TWh", 3.6e15, nullptr, nullptr},
    {207, StdConvFamily::Energy, "British thermal unit", "BTU", 1055.056, nullptr, nullptr},
    {208, StdConvFamily::Energy, "British thermal unit IT", "BTU_IT", 1055.056, nullptr, nullptr},
    {209, StdConvFamily::Energy, "British thermal unit th", "BTU_th", 1054.35, nullptr, nullptr},
    {210, StdConvFamily::Energy, "British thermal unit mean", "BTU_mean", 1055.87, nullptr, nullptr},
    {211, StdConvFamily::Energy, "Calorie IT", "cal_IT", 4.1868, nullptr, nullptr},
    {212, StdConvFamily::Energy, "Calorie th", "cal_th", 4.184, nullptr, nullptr},
    {213, StdConvFamily::Energy, "Calorie mean", "cal_mean", 4.19002, nullptr, nullptr},
    {214, StdConvFamily::Energy, "Kilocalorie IT", "kcal_IT", 4186.8, nullptr, nullptr},
    {215, StdConvFamily::Energy, "Kilocalorie th", "kcal_th", 4184.0, nullptr, nullptr},
    {216, StdConvFamily::Energy, "Kilocalorie mean", "kcal_mean", 4190.02, nullptr, nullptr},
    {217, StdConvFamily::Energy, "Electronvolt", "eV", 1.602177e-19, nullptr, nullptr},
    {218, StdConvFamily::Energy, "Erg", "erg", 1e-7, nullptr, nullptr},
    {219, StdConvFamily::Energy, "Foot poundal", "foot poundal", 0.04214011, nullptr, nullptr},
    {220, StdConvFamily::Energy, "Foot pound-force", "ft·lbf", 1.355818, nullptr, nullptr},
    {221, StdConvFamily::Energy, "Quad", "quad", 1.055056e18, nullptr, nullptr},
    {222, StdConvFamily::Energy, "Therm EC", "therm EC", 105506000.0, nullptr, nullptr},
    {223, StdConvFamily::Energy, "Therm US", "therm US", 105480400.0, nullptr, nullptr},
    {224, StdConvFamily::Energy, "Ton of TNT", "ton of TNT", 4189000000.0, nullptr, nullptr},
    {225, StdConvFamily::HeatFlowRate, "Watt", "W", 1.0, nullptr, nullptr},
    {226, StdConvFamily::HeatFlowRate, "Kilowatt", "kW", 1000.0, nullptr, nullptr},
    {227, StdConvFamily::HeatFlowRate, "Megawatt", "MW", 1000000.0, nullptr, nullptr},
    {228, StdConvFamily::HeatFlowRate, "Gigawatt", "GW", 1000000000.0, nullptr, nullptr},
    {229, StdConvFamily::HeatFlowRate, "Terawatt", "TW", 1e12, nullptr, nullptr},
    {230, StdConvFamily::HeatFlowRate, "British thermal unit per hour", "BTU/h", 0.2930711, nullptr, nullptr},
    {231, StdConvFamily::HeatFlowRate, "British thermal unit IT per hour", "BTU_IT/h", 0.2930711, nullptr, nullptr},
    {232, StdConvFamily::HeatFlowRate, "British thermal unit th per hour", "BTU_th/h", 0.2928751, nullptr, nullptr},
    {233, StdConvFamily::HeatFlowRate, "British thermal unit per minute", "BTU/min", 17.58426, nullptr, nullptr},
    {234, StdConvFamily::HeatFlowRate, "British thermal unit IT per minute", "BTU_IT/min", 17.58426, nullptr, nullptr},
    {235, StdConvFamily::HeatFlowRate, "British thermal unit th per minute", "BTU_th/min", 17.5725, nullptr, nullptr},
    {236, StdConvFamily::HeatFlowRate, "British thermal unit per second", "BTU/s", 1055.056, nullptr, nullptr},
    {237, StdConvFamily::HeatFlowRate, "British thermal unit IT per second", "BTU_IT/s", 1055.056, nullptr, nullptr},
    {238, StdConvFamily::HeatFlowRate, "British thermal unit th per second", "BTU_th/s", 1054.35, nullptr, nullptr},
    {239, StdConvFamily::HeatFlowRate, "Calorie th per minute", "cal_th/min", 0.06973333, nullptr, nullptr},
    {240, StdConvFamily::HeatFlowRate, "Calorie th per second", "cal_th/s", 4.184, nullptr, nullptr},
    {241, StdConvFamily::HeatFlowRate, "Kilocalorie th per minute", "kcal_th/min", 69.73333, nullptr, nullptr},
    {242, StdConvFamily::HeatFlowRate, "Kilocalorie th per second", "kcal_th/s", 4184.0, nullptr, nullptr},
    {243, StdConvFamily::HeatFlowRate, "Ton of refrigeration", "Tons", 3516.853, nullptr, nullptr},
    {244, StdConvFamily::CapacityFlow, "Watt per kelvin", "W/K", 1.0, nullptr, nullptr},
    {245, StdConvFamily::CapacityFlow, "Kilowatt per kelvin", "kW/K", 1000.0, nullptr, nullptr},
    {246, StdConvFamily::CapacityFlow, "Megawatt per kelvin", "MW/K", 1000000.0, nullptr, nullptr},
    {247, StdConvFamily::CapacityFlow, "Gigawatt per kelvin", "GW/K", 1000000000.0, nullptr, nullptr},
    {248, StdConvFamily::CapacityFlow, "Terawatt per kelvin", "TW/K", 1e12, nullptr, nullptr},
    {249, StdConvFamily::CapacityFlow, "British thermal unit per hour fahrenheit", "BTU/(h·°F)", 0.52752800772, nullptr, nullptr},
    {250, StdConvFamily::CapacityFlow, "British thermal unit IT per hour fahrenheit", "BTU_IT/(h·°F)", 0.52752800772, nullptr, nullptr},
    {251, StdConvFamily::CapacityFlow, "British thermal unit TH per hour fahrenheit", "BTU_th/(h·°F)", 0.5271752136, nullptr, nullptr},
    {252, StdConvFamily::CapacityFlow, "British thermal unit per minute fahrenheit", "BTU/(min·°F)", 31.6516762764, nullptr, nullptr},
    {253, StdConvFamily::CapacityFlow, "British thermal unit IT per minute fahrenheit", "BTU_IT/(min·°F)", 31.6516762764, nullptr, nullptr},
    {254, StdConvFamily::CapacityFlow, "British thermal unit TH per minute fahrenheit", "BTU_th/(min·°F)", 31.630508632, nullptr, nullptr},
    {255, StdConvFamily::CapacityFlow, "British thermal unit per second fahrenheit", "BTU/(s·°F)", 1899.10066032, nullptr, nullptr},
    {256, StdConvFamily::CapacityFlow, "British thermal unit IT per second fahrenheit", "BTU_IT/(s·°F)", 1899.10066032, nullptr, nullptr},
    {257, StdConvFamily::CapacityFlow, "British thermal unit TH per second fahrenheit", "BTU_th/(s·°F)", 1897.8306016, nullptr, nullptr},
    {258, StdConvFamily::Power, "Watt", "W", 1.0, nullptr, nullptr},
    {259, StdConvFamily::Power, "Kilowatt", "kW", 1000.0, nullptr, nullptr},
    {260, StdConvFamily::Power, "Megawatt", "MW", 1000000.0, nullptr, nullptr},
    {261, StdConvFamily::Power, "Gigawatt", "GW", 1000000000.0, nullptr, nullptr},
    {262, StdConvFamily::Power, "Terawatt", "TW", 1e12, nullptr, nullptr},
    {263, StdConvFamily::Power, "Erg per second", "erg/s", 1e-7, nullptr, nullptr},
    {264, StdConvFamily::Power, "Foot pound-force per hour", "ft·lbf/h", 0.0003766161, nullptr, nullptr},
    {265, StdConvFamily::Power, "Foot pound-force per minute", "ft·lbf/min", 0.02259697, nullptr, nullptr},
    {266, StdConvFamily::Power, "Foot pound-force per second", "ft·lbf/s", 1.355818, nullptr, nullptr},
    {267, StdConvFamily::Power, "Horsepower US", "Hp US", 745.6999, nullptr, nullptr},
    {268, StdConvFamily::Power, "Horsepower boiler", "Hp boiler", 9809.5, nullptr, nullptr},
    {269, StdConvFamily::Power, "Horsepower electric", "Hp electric", 746.0, nullptr, nullptr},
    {270, StdConvFamily::Power, "Horsepower metric", "Hp metric", 735.4988, nullptr, nullptr},
    {271, StdConvFamily::Power, "Horsepower UK", "Hp UK", 745.7, nullptr, nullptr},
    {272, StdConvFamily::Power, "Horsepower water", "Hp water", 746.043, nullptr, nullptr},
    {273, StdConvFamily::SpecificHeatCapacity, "Joule per kilogram kelvin", "J/(kg·K)", 1.0, nullptr, nullptr},
    {274, StdConvFamily::SpecificHeatCapacity, "Kilojoule per kilogram kelvin", "kJ/(kg·K)", 1000.0, nullptr, nullptr},
    {275, StdConvFamily::SpecificHeatCapacity, "British thermal unit per pound fahrenheit", "BTU/(lb·°F)", 4186.8, nullptr, nullptr},
    {276, StdConvFamily::SpecificHeatCapacity, "British thermal unit IT per pound fahrenheit", "BTU_IT/(lb·°F)", 4186.8, nullptr, nullptr},
    {277, StdConvFamily::SpecificHeatCapacity, "British thermal unit th per pound fahrenheit", "BTU_th/(lb·°F)", 4184.0, nullptr, nullptr},
    {278, StdConvFamily::SpecificHeatCapacity, "British thermal unit per pound rankine", "BTU/(lb·°R)", 4186.8, nullptr, nullptr},
    {279, StdConvFamily::SpecificHeatCapacity, "British thermal unit IT per pound rankine", "BTU_IT/(lb·°R)", 4186.8, nullptr, nullptr},
    {280, StdConvFamily::SpecificHeatCapacity, "British thermal unit th per pound rankine", "BTU_th/(lb·°R)", 4184.0, nullptr, nullptr},
    {281, StdConvFamily::SpecificHeatCapacity, "Calorie IT per gram celsius", "cal_IT/(g·°C)", 4186.8, nullptr, nullptr},
    {282, StdConvFamily::SpecificHeatCapacity, "Calorie th per gram celsius", "cal_th/(g·°C)", 4184.0, nullptr, nullptr},
    {283, StdConvFamily::SpecificHeatCapacity, "Calorie IT per gram kelvin", "cal_IT/(g·K)", 4186.8, nullptr, nullptr},
    {284, StdConvFamily::SpecificHeatCapacity, "Calorie th per gram kelvin", "cal_th/(g·K)", 4184.0, nullptr, nullptr},
    {285, StdConvFamily::SpecificEntropy, "Joule per kilogram kelvin", "J/(kg·K)", 1.0, nullptr, nullptr},
    {286, StdConvFamily::SpecificEntropy, "Kilojoule per kilogram kelvin", "kJ/(kg·K)", 1000.0, nullptr, nullptr},
    {287, StdConvFamily::SpecificEntropy, "British thermal unit per pound fahrenheit", "BTU/(lb·°F)", 4186.8, nullptr, nullptr},
    {288, StdConvFamily::SpecificEntropy, "British thermal unit IT per pound fahrenheit", "BTU_IT/(lb·°F)", 4186.8, nullptr, nullptr},
    {289, StdConvFamily::SpecificEntropy, "British thermal unit th per pound fahrenheit", "BTU_th/(lb·°F)", 4184.0, nullptr, nullptr},
    {290, StdConvFamily::SpecificEntropy, "British thermal unit per pound rankine", "BTU/(lb·°R)", 4186.8, nullptr, nullptr},
    {291, StdConvFamily::SpecificEntropy, "British thermal unit IT per pound rankine", "BTU_IT/(lb·°R)", 4186.8, nullptr, nullptr},
    {292, StdConvFamily::SpecificEntropy, "British thermal unit th per pound rankine", "BTU_th/(lb·°R)", 4184.0, nullptr, nullptr},
    {293, StdConvFamily::SpecificEntropy, "Calorie IT per gram celsius", "cal_IT/(g·°C)", 4186.8, nullptr, nullptr},
    {294, StdConvFamily::SpecificEntropy, "Calorie th per gram celsius", "cal_th/(g·°C)", 4184.0, nullptr, nullptr},
    {295, StdConvFamily::SpecificEntropy, "Calorie IT per gram kelvin", "cal_IT/(g·K)", 4186.8, nullptr, nullptr},
    {296, StdConvFamily::SpecificEntropy, "Calorie th per gram kelvin", "cal_th/(g·K)", 4184.0, nullptr, nullptr},
    {297, StdConvFamily::SpecificEnthalpy, "Joule per kilogram", "J/kg", 1.0, nullptr, nullptr},
    {298, StdConvFamily::SpecificEnthalpy, "Kilojoule per kilogram", "kJ/kg", 1000.0, nullptr, nullptr},
    {299, StdConvFamily::SpecificEnthalpy, "British thermal unit per pound", "BTU/lb", 2326.0, nullptr, nullptr},
    {300, StdConvFamily::SpecificEnthalpy, "British thermal unit IT per pound", "BTU_IT/lb", 2326.0, nullptr, nullptr},
    {301, StdConvFamily::SpecificEnthalpy, "British thermal unit th per pound", "BTU_th/lb", 2324.444, nullptr, nullptr},
    {302, StdConvFamily::SpecificEnthalpy, "Calorie IT per gram", "cal_IT/g", 4186.8, nullptr, nullptr},
    {303, StdConvFamily::SpecificEnthalpy, "Calorie th per gram", "cal_th/g", 4184.0, nullptr, nullptr},
    {304, StdConvFamily::ThermalConductivity, "Watt per meter kelvin", "W/(m·K)", 1.0, nullptr, nullptr},
    {305, StdConvFamily::ThermalConductivity, "Kilowatt per meter kelvin", "kW/(m·K)", 1000.0, nullptr, nullptr},
    {306, StdConvFamily::ThermalConductivity, "British thermal unit per hour foot fahrenheit", "BTU/(h·ft·°F)", 1.730735, nullptr, nullptr},
    {307, StdConvFamily::ThermalConductivity, "British thermal unit foot per hour square foot fahrenheit", "BTU·ft/(h·ft^2·°F)", 1.730735, nullptr, nullptr},
    {308, StdConvFamily::ThermalConductivity, "British thermal unit IT foot per hour square foot fahrenheit", "BTU_IT·ft/(h·ft^2·°F)", 1.730735, nullptr, nullptr},
    {309, StdConvFamily::ThermalConductivity, "British thermal unit th foot per hour square foot fahrenheit", "BTU_th·ft/(h·ft^2·°F)", 1.729577, nullptr, nullptr},
    {310, StdConvFamily::ThermalConductivity, "British thermal unit inch per hour square foot fahrenheit", "BTU·in/(h·ft^2·°F)", 0.1442279, nullptr, nullptr},
    {311, StdConvFamily::ThermalConductivity, "British thermal unit IT inch per hour square foot fahrenheit", "BTU_IT·in/(h·ft^2·°F)", 0.1442279, nullptr, nullptr},
    {312, StdConvFamily::ThermalConductivity, "British thermal unit th inch per hour square foot fahrenheit", "BTU_th·in/(h·ft^2·°F)", 0.1441314, nullptr, nullptr},
    {313, StdConvFamily::ThermalConductivity, "British thermal unit inch per second square foot fahrenheit", "BTU·in/(s·ft^2·°F)", 519.2204, nullptr, nullptr},
    {314, StdConvFamily::ThermalConductivity, "British thermal unit IT inch per second square foot fahrenheit", "BTU_IT·in/(s·ft^2·°F)", 519.2204, nullptr, nullptr},
    {315, StdConvFamily::ThermalConductivity, "British thermal unit th inch per second square foot fahrenheit", "BTU_th·in/(s·ft^2·°F)", 518.8732, nullptr, nullptr},
    {316, StdConvFamily::ThermalConductivity, "Calorie th per centimeter second celsius", "cal_th/(cm·s·°C)", 418.4, nullptr, nullptr},
    {317, StdConvFamily::DynamicViscosity, "Pascal second", "Pa·s", 1.0, nullptr, nullptr},
    {318, StdConvFamily::DynamicViscosity, "Centipoise", "cP", 0.001, nullptr, nullptr},
    {319, StdConvFamily::DynamicViscosity, "Poise", "P", 0.1, nullptr, nullptr},
    {320, StdConvFamily::DynamicViscosity, "Poundal second per square foot", "poundal·s/ft^2", 1.488164, nullptr, nullptr},
    {321, StdConvFamily::DynamicViscosity, "Pound-force second per square foot", "lbf·s/ft^2", 47.88026, nullptr, nullptr},
    {322, StdConvFamily::DynamicViscosity, "Pound-force second per square inch", "lbf·s/in^2", 6894.757, nullptr, nullptr},
    {323, StdConvFamily::DynamicViscosity, "Pound per foot hour", "lb/(ft·h)", 0.0004133789, nullptr, nullptr},
    {324, StdConvFamily::DynamicViscosity, "Pound per foot second", "lb/(ft·s)", 1.488164, nullptr, nullptr},
    {325, StdConvFamily::DynamicViscosity, "Slug per foot second", "slug/(ft·s)", 47.88026, nullptr, nullptr},
    {326, StdConvFamily::KinematicViscosity, "Meter squared per second", "m^2/s", 1.0, nullptr, nullptr},
    {327, StdConvFamily::KinematicViscosity, "Centistokes", "cSt", 1e-6, nullptr, nullptr},
    {328, StdConvFamily::KinematicViscosity, "Stokes", "St", 0.0001, nullptr, nullptr},
    {329, StdConvFamily::KinematicViscosity, "Square foot per second", "ft^2/s", 0.09290304, nullptr, nullptr},
    {330, StdConvFamily::KinematicViscosity, "Square foot per hour", "ft^2/h", 2.58064e-5, nullptr, nullptr},
    {331, StdConvFamily::HeatTransferCoefficient, "Watt per square meter kelvin", "W/(m^2·K)", 1.0, nullptr, nullptr},
    {332, StdConvFamily::HeatTransferCoefficient, "Kilowatt per square meter kelvin", "kW/(m^2·K)", 1000.0, nullptr, nullptr},
    {333, StdConvFamily::HeatTransferCoefficient, "British thermal unit per hour square foot fahrenheit", "BTU/(h·ft^2·°F)", 5.678263, nullptr, nullptr},
    {334, StdConvFamily::HeatTransferCoefficient, "British thermal unit IT per hour square foot fahrenheit", "BTU_IT/(h·ft^2·°F)", 5.678263, nullptr, nullptr},
    {335, StdConvFamily::HeatTransferCoefficient, "British thermal unit th per hour square foot fahrenheit", "BTU_th/(h·ft^2·°F)", 5.674466, nullptr, nullptr},
    {336, StdConvFamily::HeatTransferCoefficient, "British thermal unit per second square foot fahrenheit", "BTU/(s·ft^2·°F)", 20441.75, nullptr, nullptr},
    {337, StdConvFamily::HeatTransferCoefficient, "British thermal unit IT per second square foot fahrenheit", "BTU_IT/(s·ft^2·°F)", 20441.75, nullptr, nullptr},
    {338, StdConvFamily::HeatTransferCoefficient, "British thermal unit th per second square foot fahrenheit", "BTU_th/(s·ft^2·°F)", 20428.08, nullptr, nullptr},
    {339, StdConvFamily::MassFlow, "Gram per second", "g/s", 0.001, nullptr, nullptr},
    {340, StdConvFamily::MassFlow, "Kilogram per second", "kg/s", 1.0, nullptr, nullptr},
    {341, StdConvFamily::MassFlow, "Kilogram per hour", "kg/h", 1.0 / 3600.0, nullptr, nullptr},
    {342, StdConvFamily::MassFlow, "Pound per hour", "lb/h", 0.0001259979, nullptr, nullptr},
    {343, StdConvFamily::MassFlow, "Pound per minute", "lb/min", 0.007559873, nullptr, nullptr},
    {344, StdConvFamily::MassFlow, "Pound per second", "lb/s", 0.4535924, nullptr, nullptr},
    {345, StdConvFamily::MassFlow, "Short ton per hour", "short ton/h", 0.2519958, nullptr, nullptr},
    {346, StdConvFamily::VolumeFlow, "Cubic meter per second", "m^3/s", 1.0, nullptr, nullptr},
    {347, StdConvFamily::VolumeFlow, "Cubic meter per hour", "m^3/h", 1.0 / 3600.0, nullptr, nullptr},
    {348, StdConvFamily::VolumeFlow, "Liter per second", "L/s", 0.001, nullptr, nullptr},
    {349, StdConvFamily::VolumeFlow, "Liter per hour", "L/h", 0.001 / 3600.0, nullptr, nullptr},
    {350, StdConvFamily::VolumeFlow, "Cubic foot per minute", "ft^3/min", 0.0004719474, nullptr, nullptr},
    {351, StdConvFamily::VolumeFlow, "Cubic foot per second", "ft^3/s", 0.02831685, nullptr, nullptr},
    {352, StdConvFamily::VolumeFlow, "Cubic inch per minute", "in^3/min", 2.731177e-7, nullptr, nullptr},
    {353, StdConvFamily::VolumeFlow, "Cubic yard per minute", "yd^3/min", 0.01274258, nullptr, nullptr},
    {354, StdConvFamily::VolumeFlow, "Gallon US per day", "gal/d", 4.381264e-8, nullptr, nullptr},
    {355, StdConvFamily::VolumeFlow, "Gallon US per minute", "gal/min", 6.30902e-5, nullptr, nullptr},
    {356, StdConvFamily::Velocity, "Meter per second", "m/s", 1.0, nullptr, nullptr},
    {357, StdConvFamily::Velocity, "Kilometer per second", "km/s", 1000.0, nullptr, nullptr},
    {358, StdConvFamily::Velocity, "Kilometer per hour", "km/h", 1.0 / 3.6, nullptr, nullptr},
    {359, StdConvFamily::Velocity, "Foot per hour", "ft/h", 8.466667e-5, nullptr, nullptr},
    {360, StdConvFamily::Velocity, "Foot per minute", "ft/min", 0.00508, nullptr, nullptr},
    {361, StdConvFamily::Velocity, "Foot per second", "ft/s", 0.3048, nullptr, nullptr},
    {362, StdConvFamily::Velocity, "Inch per second", "in/s", 0.0254, nullptr, nullptr},
    {363, StdConvFamily::Velocity, "Knot", "knot", 0.5144444, nullptr, nullptr},
    {364, StdConvFamily::Velocity, "Mile per hour", "mi/h", 0.44704, nullptr, nullptr},
    {365, StdConvFamily::Velocity, "Mile per minute", "mi/min", 26.8224, nullptr, nullptr},
    {366, StdConvFamily::Velocity, "Mile per second", "mi/s", 1609.344, nullptr, nullptr},
};

// The slot array in StdState is sized by StdConvFamilyCount and indexed by enum value minus one,
// so this table must have exactly that many rows.
static_assert(std::size(StdFamilies) == StdConvFamilyCount);
// Together with CodesFollowRowOrder, this ties the row count to the highest unit code, 366.
static_assert(std::size(StdTypes) == StdConvTypeCount);

// Row i (counting from 0) must carry code i + 1. A freshly reset registry numbers types 1, 2, 3
// and so on in registration order, and rows are registered in array order, so each assigned number
// equals its row's code.
constexpr bool CodesFollowRowOrder() {
  for (std::size_t i = 0; i < std::size(StdTypes); ++i)
    if (StdTypes[i].code != i + 1) return false;
  return true;
}
// Inserting or deleting a row in the middle fails the build here instead of silently renumbering
// every later unit.
static_assert(CodesFollowRowOrder());

// Code of the "Ton of refrigeration" row. RegisterRow gives this one type the caller's ton symbol
// in place of the row's own "Tons".
constexpr ConvTypeNumber TonOfRefrigerationCode = 243;

// ---- Calendar -------------------------------------------------------------

// Date-times count days from 30 December 1899 (Julian day number 2415019 at
// noon); a negative date-time keeps its time of day as a positive fraction.
constexpr std::int64_t DateTimeEpochDayNumber = 2415019;

// Holds a year, a month from 1 to 12 and a day of the month as CalendarDateOf computes them;
// JulianDateToDateTime uses only the year, to bound its range.
struct CalendarDate {
  std::int64_t year, month, day;
};

// Inverse of the integer day-number rule of Fliegel and Van Flandern
// (truncating division).
CalendarDate CalendarDateOf(std::int64_t julianDayNumber) {
  // Traced for day number 2415019: l = 2415019 + 68569 = 2483588. Every division below truncates
  // toward zero.
  std::int64_t l = julianDayNumber + 68569;
  // n = 9934352 / 146097 = 67. For day numbers near the 1e9 bound, 4 * l reaches about 4e9, beyond
  // 32-bit range, hence the 64-bit integers.
  const std::int64_t n = 4 * l / 146097;
  // l = 2483588 - (9788499 + 3) / 4 = 2483588 - 2447125 = 36463.
  l = l - (146097 * n + 3) / 4;
  // i = 4000 * 36464 / 1461001 = 145856000 / 1461001 = 99.
  const std::int64_t i = 4000 * (l + 1) / 1461001;
  // l = 36463 - 144639 / 4 + 31 = 36463 - 36159 + 31 = 335. The product is divided before the
  // subtraction, so the truncation of 144639 / 4 is part of the rule.
  l = l - 1461 * i / 4 + 31;
  // j = 26800 / 2447 = 10.
  const std::int64_t j = 80 * l / 2447;
  // day = 335 - 24470 / 80 = 335 - 305 = 30.
  const std::int64_t day = l - 2447 * j / 80;
  // l = 10 / 11 = 0. It becomes 1 only for j of 11 or more, which takes twelve off the month and
  // adds one to the year.
  l = j / 11;
  // Year 100 * (67 - 49) + 99 + 0 = 1899, month 10 + 2 = 12, day 30: 30 December 1899, the
  // date-time epoch.
  return {100 * (n - 49) + i + l, j + 2 - 12 * l, day};
}

// Even the largest finite double prints 309 integer digits with %.2f, which together with the
// fixed text stays under 400 characters. NaN and infinities print as short words.
[[noreturn]] void RaiseNotADateTime(double julianDate) {
  char text[400];
  std::snprintf(text, sizeof text, "%.2f Julian cannot be represented as a DateTime", julianDate);
  // The error is a std::range_error, not an EConversionError. ConvertValue lets exceptions of
  // function-pair types pass through, so callers converting to or from the Julian date types
  // receive it unchanged.
  throw std::range_error(text);
}

// ---- Registration state ---------------------------------------------------

struct StdState {
  // StdConvFamilyNumber never takes this lock; it reads the atomic slots instead.
  std::mutex lock;  // serialises register, unregister and re-register
  // Each slot holds the registry number of one standard family, or IllegalConvFamily (the
  // value-initialised 0) when the family is not registered. The slots are atomic so
  // StdConvFamilyNumber can read them while another thread holds the lock and rewrites them.
  std::array<std::atomic<ConvFamilyNumber>, StdConvFamilyCount> families{};
  // The last symbol registered for the ton-of-refrigeration type, which ReregisterStdConversions
  // reuses. It holds ProgramTonSymbol before any registration.
  std::string tonSymbol{ProgramTonSymbol};
};

// Every entry point reaches the state through here. The function-local static pointer is
// initialised once, even when first calls race.
StdState& TheStdState() {
  // The object is never deleted, so no destructor runs for the mutex or the slots at program exit.
  static StdState* state = new StdState;  // outlives every thread that converts
  return *state;
}

// Maps a 1-based family enum value to its slot. The value must lie in 1..StdConvFamilyCount; the
// table rows satisfy this, and StdConvFamilyNumber checks it before calling.
std::atomic<ConvFamilyNumber>& FamilySlot(StdState& s, StdConvFamily family) {
  return s.families[static_cast<std::size_t>(family) - 1];
}

// Called with the lock held. Each slot is cleared before its family is removed, so a concurrent
// StdConvFamilyNumber sees either the live number or 0. A slot already at 0 passes 0, which no
// family carries, so RemoveConvFamily does nothing for it; a partly registered state therefore
// loses just the families that were added.
void UnregisterLocked(StdState& s) {
  for (auto& number : s.families) RemoveConvFamily(number.exchange(IllegalConvFamily));
}

// Registers one row in the given registry family and returns the assigned number, which
// RegisterLocked compares with the row's code. Descriptions repeat across families ("Watt" at 225
// and 258), so FindConvTypeByDescription finds neither. Symbols repeat too ("°C" at 113 and 118),
// and SymbolToConvType returns the lower code.
ConvTypeNumber RegisterRow(const StdConvRow& row, ConvFamilyNumber family, std::string_view tonSymbol) {
  // The description is translated only here. A translator installed later changes nothing until
  // ReregisterStdConversions runs.
  const std::string description = TranslateConvText(row.description);
  // Row 243 takes the caller's symbol in place of its own; every other symbol is passed
  // untranslated as the table writes it.
  const std::string_view symbol = row.code == TonOfRefrigerationCode ? tonSymbol : row.symbol;
  // A non-null toBase marks a function-pair row, whose factor field (0 in those rows) is then
  // ignored. Passing that 0 to RegisterFactorType would raise std::domain_error.
  if (row.toBase)
    return RegisterProcType(family, description, row.toBase, row.fromBase, symbol,
                            row.rules != nullptr ? std::optional(*row.rules) : std::nullopt);
  // The factor is the value of one unit in the family's base unit. Kilometers carries 1000.0 in
  // meters, so ConvertValue(2, 11, 8) gives 2 * 1000 = 2000 in the base unit, then 2000 / 1.0 =
  // 2000 m.
  return RegisterFactorType(family, description, symbol, row.factor);
}

// Called with the lock held. The argument is stored first so a later re-registration reuses it.
// The caller must not pass a view into s.tonSymbol, because the assignment could invalidate that
// view while the loop still reads it.
void RegisterLocked(StdState& s, std::string_view tonSymbol) {
  s.tonSymbol = tonSymbol;
  // One cursor over StdTypes serves all families: each family's inner loop resumes where the
  // previous family stopped.
  const StdConvRow* row = std::begin(StdTypes);
  for (const StdConvFamilyRow& familyRow : StdFamilies) {
    // The family counter is never reset, so after ResetConvRegistry the same family gets a new,
    // higher number, and callers must read it from the slot. AddConvFamily raises when a family
    // with that description already exists, for example on a second RegisterStdConversions without
    // unregistering.
    const ConvFamilyNumber family = AddConvFamily(TranslateConvText(familyRow.description));
    // The slot is stored before the family's types are registered, so if the inner loop fails,
    // UnregisterLocked removes this family too.
    FamilySlot(s, familyRow.family).store(family);
    // The loop stops at the first row of another family, which is left for the next family row.
    for (; row != std::end(StdTypes) && row->family == familyRow.family; ++row) {
      // On a reset registry the first row gets 1, the next 2, and so on. If any type was
      // registered since the last reset, Micromicrons gets at least 2 and this check fails on the
      // first row.
      if (RegisterRow(*row, family, tonSymbol) != row->code) {
        // Shifted numbers would give every stored unit code a wrong meaning.
        UnregisterLocked(s);
        // Only this mismatch unregisters before raising. Exceptions from AddConvFamily,
        // RegisterFactorType or RegisterProcType pass through while the families added so far stay
        // registered and recorded.
        throw EConversionError("Standard conversion types need a reset registry: " +
                               std::string(row->description) + " would not get unit code " +
                               std::to_string(row->code));
      }
    }
  }
}

// True only when every slot holds a number and the registry still knows that family. The second
// test catches a ResetConvRegistry or RemoveConvFamily made by other code, which empties the
// registry without touching these slots. Individual types are not checked.
bool RegisteredLocked(StdState& s) {
  for (const auto& number : s.families)
    if (number.load() == IllegalConvFamily || !GetConvFamilyInfo(number.load())) return false;
  return true;
}

}  // namespace

// Views over the static tables. They stay valid for the whole program whatever the registration
// state.
std::span<const StdConvRow> StdConvTable() { return StdTypes; }
// A row's position here is its enum value minus one, not its registry family number.
std::span<const StdConvFamilyRow> StdConvFamilyTable() { return StdFamilies; }

// Registers into the registry as it stands. It succeeds only when no type was registered since the
// last reset and no family with a matching description exists. After UnregisterStdConversions the
// type counter stands past 366, so this call raises; EnsureStdConversions or
// ReregisterStdConversions reset first.
void RegisterStdConversions(std::string_view tonSymbol) {
  StdState& s = TheStdState();
  std::lock_guard guard(s.lock);
  RegisterLocked(s, tonSymbol);
}

// Removes the standard families and all their types. Their type numbers stay used, so conversions
// with stored unit codes raise "Incompatible conversion types" until the set is registered again.
// Families registered by other code are left alone.
void UnregisterStdConversions() {
  StdState& s = TheStdState();
  std::lock_guard guard(s.lock);
  UnregisterLocked(s);
}

// Always rebuilds with the remembered ton symbol and picks up any translator installed since the
// last registration. Other threads see unregistered types between the reset and the end of
// registration.
void ReregisterStdConversions() {
  StdState& s = TheStdState();
  std::lock_guard guard(s.lock);
  UnregisterLocked(s);
  // This empties the whole registry, including families and types other code registered, and
  // restarts type numbering so the rows again receive codes 1 to 366.
  ResetConvRegistry();
  // A copy, because RegisterLocked assigns its argument to s.tonSymbol and then keeps reading the
  // argument.
  RegisterLocked(s, std::string(s.tonSymbol));
}

// When the standard set is already present, this returns at once, ignores tonSymbol and keeps the
// remembered symbol. Otherwise it behaves like ReregisterStdConversions with the given symbol,
// including dropping every other family and type from the registry.
void EnsureStdConversions(std::string_view tonSymbol) {
  StdState& s = TheStdState();
  std::lock_guard guard(s.lock);
  if (RegisteredLocked(s)) return;
  // Restart type numbering so the codes come out right even after an
  // earlier unregistration.
  UnregisterLocked(s);
  // ResetConvRegistry keeps the family counter running, so the re-added families get numbers above
  // any handed out before.
  ResetConvRegistry();
  RegisterLocked(s, tonSymbol);
}

// Returns IllegalConvFamily for an enum value outside 1..StdConvFamilyCount and for a standard
// family that is not registered. It reads the slot without the lock. After other code resets the
// registry, it returns the stale number, for which GetConvFamilyInfo gives an empty pointer.
ConvFamilyNumber StdConvFamilyNumber(StdConvFamily family) {
  const auto ordinal = static_cast<std::size_t>(family);
  if (ordinal < 1 || ordinal > StdConvFamilyCount) return IllegalConvFamily;
  return FamilySlot(TheStdState(), family).load();
}

// The day number of a date-time's calendar date is its day count plus the
// epoch's day number; Julian days start at noon, hence the half day.
double DateTimeToJulianDate(double dateTime) {
  // NaN and infinities come back unchanged.
  if (!std::isfinite(dateTime)) return dateTime;
  // Example: -1.25 truncates to -1 with time of day 0.25, giving -1 + 2415019 - 0.5 + 0.25 =
  // 2415017.75. Date-time 0 gives 2415018.5, and 0.5 (noon) gives 2415019.
  const double day = std::trunc(dateTime);
  // fabs makes the fraction positive for negative date-times, so -1.25 is the day before the epoch
  // at 06:00, not at 18:00.
  const double timeOfDay = std::fabs(dateTime - day);
  return day + static_cast<double>(DateTimeEpochDayNumber) - 0.5 + timeOfDay;
}

// Inverse of DateTimeToJulianDate. It raises std::range_error for calendar years outside 1 to
// 9999. Example: 2415017.75 gives day number 2415018 and time of day 0.25, hence day -1 and
// date-time -1.25.
double JulianDateToDateTime(double julianDate) {
  // Bounds first, so the day number always fits the integer arithmetic.
  if (!(std::fabs(julianDate) < 1e9)) RaiseNotADateTime(julianDate);
  // The negated comparison also rejects NaN, for which every comparison is false, and both
  // infinities.
  const double dayNumber = std::floor(julianDate + 0.5);
  // The fraction is measured from the half-day-shifted value, so midnight of the calendar date
  // gives 0.
  const double timeOfDay = julianDate + 0.5 - dayNumber;
  // The bound above keeps the cast exact and in range for the 64-bit arithmetic of CalendarDateOf.
  const CalendarDate date = CalendarDateOf(static_cast<std::int64_t>(dayNumber));
  // The check is on the calendar year, not on the Julian date, so the accepted range ends at whole
  // calendar years.
  if (date.year < 1 || date.year > 9999) RaiseNotADateTime(julianDate);
  // Day count from the epoch: 2415018 - 2415019 = -1 in the worked example.
  const double day = dayNumber - static_cast<double>(DateTimeEpochDayNumber);
  // A negative date-time carries its time of day with a minus sign, so trunc in
  // DateTimeToJulianDate recovers the same day: -1 and 0.25 give -1.25, not -0.75. Day 0 takes the
  // first branch, so the epoch's own day always comes back non-negative.
  return day >= 0 ? day + timeOfDay : day - timeOfDay;
}

}  // namespace quelvor
