/*
 * Builds, for each unit enumeration, a table of to-SI and from-SI function pairs in member order
 * and hands out the pair at a member's index. Every function in a table is a Guarded
 * instantiation: it answers RefrigNA for a not-available input and otherwise passes the plain
 * formula's result through RefrigResult. Select answers an index past a table with a pair of
 * NotAvailable, and the specific-heat units borrow the entropy table through their shared
 * underlying value.
 */
#include "refrigerant/vlkUnitConv.h"

#include <cstddef>

#include "refrigerant/CommonTypes.h"

namespace quelvor {

namespace {

// Each formula exactly as the unit is defined; the factors are not unified
// with near-equal ones used elsewhere.
constexpr double Identity(double x) { return x; }
constexpr double CelsiusToSI(double x) { return x + 273.15; }
constexpr double CelsiusFromSI(double x) { return x - 273.15; }
// 212 °F: (212 - 32) * 5 / 9 = 100, plus 273.15 gives 373.15 K; the offset is removed before
// scaling and added back after it.
constexpr double FahrenheitToSI(double x) { return (x - 32) * 5 / 9 + 273.15; }
constexpr double FahrenheitFromSI(double x) { return (x - 273.15) * 9 / 5 + 32; }
// Rankine and kelvin both start at absolute zero, so only the scale changes and no offset appears.
constexpr double RankineToSI(double x) { return x * 5 / 9; }
constexpr double RankineFromSI(double x) { return x * 9 / 5; }
constexpr double Times1000(double x) { return x * 1000; }
constexpr double Over1000(double x) { return x / 1000; }
constexpr double BarToSI(double x) { return x * 100000; }
constexpr double BarFromSI(double x) { return x / 100000; }
constexpr double PsiaToSI(double x) { return x * 6894.76; }
constexpr double PsiaFromSI(double x) { return x / 6894.76; }
// Each ToSI and its FromSI use one factor, once dividing and once multiplying, so a round trip
// returns the input up to rounding.
constexpr double FtLbToSI(double x) { return x / 16.0185; }
constexpr double FtLbFromSI(double x) { return x * 16.0185; }
constexpr double BtuLbToSI(double x) { return x * 2326.009; }
constexpr double BtuLbFromSI(double x) { return x / 2326.009; }
constexpr double BtuLbRToSI(double x) { return x * 4186.816; }
constexpr double BtuLbRFromSI(double x) { return x / 4186.816; }
constexpr double LbFtSToSI(double x) { return x * 1.48816; }
constexpr double LbFtSFromSI(double x) { return x / 1.48816; }
constexpr double LbFtHrToSI(double x) { return x / 2419.0947; }
constexpr double LbFtHrFromSI(double x) { return x * 2419.0947; }
constexpr double BtuHrFtRToSI(double x) { return x * 1.730742; }
constexpr double BtuHrFtRFromSI(double x) { return x / 1.730742; }
constexpr double FtSToSI(double x) { return x / 3.28084; }
constexpr double FtSFromSI(double x) { return x * 3.28084; }

// A not-available value stays not available instead of being converted.
template <double (*Convert)(double)>
double Guarded(double x) {
  // IsNA is tested before Convert, so the not-available marker is never scaled into a number that
  // looks ordinary.
  return IsNA(x) ? RefrigNA : RefrigResult(Convert(x));
}

// Ignores its argument, so even a valid input converts to RefrigNA.
double NotAvailable(double) { return RefrigNA; }

// The functions are template arguments, so each instantiation is a plain function whose address
// fits TUnitConversionFunction and is a compile-time constant.
template <double (*ToSI)(double), double (*FromSI)(double)>
constexpr TUnitConversion Pair() {
  return {&Guarded<ToSI>, &Guarded<FromSI>};
}

constexpr TUnitConversion IdentityPair = Pair<Identity, Identity>();
// Kilo multiplies into SI: 5 kPa gives 5000 Pa. PerKilo divides: 2 l/kg gives 0.002 m^3/kg, and 1
// cP gives 0.001 Pa s.
constexpr TUnitConversion Kilo = Pair<Times1000, Over1000>();
constexpr TUnitConversion PerKilo = Pair<Over1000, Times1000>();
constexpr TUnitConversion BtuLbR = Pair<BtuLbRToSI, BtuLbRFromSI>();

template <typename Unit, std::size_t N>
TUnitConversion Select(Unit unit, const std::array<TUnitConversion, N>& pairs) {
  const auto index = static_cast<std::size_t>(unit);
  // The underlying type is unsigned, so one comparison with N rejects every value outside the
  // table.
  return index < N ? pairs[index] : TUnitConversion{&NotAvailable, &NotAvailable};
}

}  // namespace

TUnitConversion UnitConversion(TTemperatureUnit unit) {
  // The order here must match the enumeration's: tuK, tuC, tuF, tuR.
  static constexpr std::array pairs{IdentityPair, Pair<CelsiusToSI, CelsiusFromSI>(),
                                    Pair<FahrenheitToSI, FahrenheitFromSI>(), Pair<RankineToSI, RankineFromSI>()};
  return Select(unit, pairs);
}

TUnitConversion UnitConversion(TPressureUnit unit) {
  static constexpr std::array pairs{IdentityPair, Kilo, Pair<BarToSI, BarFromSI>(), Pair<PsiaToSI, PsiaFromSI>()};
  return Select(unit, pairs);
}

TUnitConversion UnitConversion(TVolumeUnit unit) {
  static constexpr std::array pairs{IdentityPair, PerKilo, Pair<FtLbToSI, FtLbFromSI>()};
  return Select(unit, pairs);
}

TUnitConversion UnitConversion(TEnthalpyUnit unit) {
  static constexpr std::array pairs{IdentityPair, Kilo, Pair<BtuLbToSI, BtuLbFromSI>()};
  return Select(unit, pairs);
}

TUnitConversion UnitConversion(TEntropyUnit unit) {
  static constexpr std::array pairs{IdentityPair, Kilo, BtuLbR};
  return Select(unit, pairs);
}

// The specific-heat units share the entropy units' conversions.
TUnitConversion UnitConversion(TSpecificHeatUnit unit) {
  // Works only while both enumerations list the same units in the same order over the same
  // underlying type.
  return UnitConversion(static_cast<TEntropyUnit>(static_cast<std::uint8_t>(unit)));
}

TUnitConversion UnitConversion(TViscosityUnit unit) {
  static constexpr std::array pairs{IdentityPair, PerKilo, Pair<LbFtSToSI, LbFtSFromSI>(),
                                    Pair<LbFtHrToSI, LbFtHrFromSI>()};
  return Select(unit, pairs);
}

TUnitConversion UnitConversion(TConductivityUnit unit) {
  static constexpr std::array pairs{IdentityPair, Pair<BtuHrFtRToSI, BtuHrFtRFromSI>()};
  return Select(unit, pairs);
}

TUnitConversion UnitConversion(TVelocityUnit unit) {
  static constexpr std::array pairs{IdentityPair, Pair<FtSToSI, FtSFromSI>()};
  return Select(unit, pairs);
}

}  // namespace quelvor
