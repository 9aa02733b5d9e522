#pragma once
// Unit vocabulary of the refrigerant library: one enumeration per quantity,
// member 0 the SI unit the refrigerants compute in, a to-SI and a from-SI
// function per member, and the unit symbols. Independent of the fluid model's
// conversion registry.

#include <array>
#include <cstdint>
#include <string_view>

namespace quelvor {

enum class TTemperatureUnit : std::uint8_t { tuK, tuC, tuF, tuR };
enum class TPressureUnit : std::uint8_t { puPa, puKPa, puBar, puPsia };
enum class TVolumeUnit : std::uint8_t { vuMKg, vuLKg, vuFtLb };
enum class TEnthalpyUnit : std::uint8_t { euJKg, euKJKg, euBtuLb };
enum class TEntropyUnit : std::uint8_t { euJKgK, euKJKgK, euBtuLbR };
enum class TSpecificHeatUnit : std::uint8_t { suJKgK, suKJKgK, suBtuLbR };
enum class TViscosityUnit : std::uint8_t { vuPaS, vuCP, vuLbFtS, vuLbFtHr };
enum class TConductivityUnit : std::uint8_t { cuWmK, cuBtuHrFtR };
enum class TVelocityUnit : std::uint8_t { vuMS, vuFtS };

using TUnitConversionFunction = double (*)(double);

// A not-available input (below -1e30, NaN or infinite) converts to RefrigNA,
// as does a result that overflows.
struct TUnitConversion {
  TUnitConversionFunction ToSI;
  TUnitConversionFunction FromSI;
};

// The pair of a member; a value outside the enumeration gets a pair that
// answers RefrigNA.
TUnitConversion UnitConversion(TTemperatureUnit unit);
TUnitConversion UnitConversion(TPressureUnit unit);
TUnitConversion UnitConversion(TVolumeUnit unit);
TUnitConversion UnitConversion(TEnthalpyUnit unit);
TUnitConversion UnitConversion(TEntropyUnit unit);
TUnitConversion UnitConversion(TSpecificHeatUnit unit);
TUnitConversion UnitConversion(TViscosityUnit unit);
TUnitConversion UnitConversion(TConductivityUnit unit);
TUnitConversion UnitConversion(TVelocityUnit unit);

// Symbols in member order.
inline constexpr std::array<std::string_view, 4> TemperatureUnitSymbols{"K", "°C", "°F", "R"};
inline constexpr std::array<std::string_view, 4> PressureUnitSymbols{"Pa", "kPa", "Bar", "psia"};
inline constexpr std::array<std::string_view, 3> VolumeUnitSymbols{"m^3/kg", "l/kg", "ft^3/lb"};
inline constexpr std::array<std::string_view, 3> EnthalpyUnitSymbols{"J/kg", "kJ/kg", "Btu/lb"};
inline constexpr std::array<std::string_view, 3> EntropyUnitSymbols{"J/(kg K)", "kJ/(kg K)", "Btu/(lb R)"};
inline constexpr std::array<std::string_view, 3> SpecificHeatUnitSymbols{"J/(kg K)", "kJ/(kg K)", "Btu/(lb R)"};
inline constexpr std::array<std::string_view, 4> ViscosityUnitSymbols{"Pa s", "cP", "lbm/(ft s)", "lbm/(ft h)"};
inline constexpr std::array<std::string_view, 2> ConductivityUnitSymbols{"W/(m K)", "Btu/(h ft R)"};
inline constexpr std::array<std::string_view, 2> VelocityUnitSymbols{"m/s", "ft/s"};
// Quantities without an enumeration or conversions.
inline constexpr std::array<std::string_view, 4> EnergyUnitSymbols{"J", "kJ", "Btu", "ft lbf"};
inline constexpr std::array<std::string_view, 4> PowerUnitSymbols{"W", "kW", "Btu/h", "hp"};
inline constexpr std::array<std::string_view, 2> MassFlowUnitSymbols{"kg/s", "lb/s"};

}  // namespace quelvor
