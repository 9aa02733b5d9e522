// QuelvorEqns as a host sees it: loaded with dlopen from a program folder of
// its own and called through its C exports only.

#include <gtest/gtest.h>

#include <fenv.h>
#ifdef _WIN32
#include <float.h>
#endif

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "core/CvlkQuelvorFit.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/UvlkConvUtils.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkFileUtil.h"
#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

// Evaluated once; the export test and every fixture load the library from this path.
const std::string kEqnsFile = LibraryFileName("QuelvorEqns");

// Expands to a lookup in lib_, so it only works where lib_ is in scope: in fixture members and
// test bodies.
#define EQNS(name) QUELVOR_EQNS(lib_, name)

// The unit exports of one quantity (every quantity's are declared alike).
struct UnitExports {
  // Typed after the temperature exports; every quantity's Get/Set pair shares this signature, so
  // one struct holds any of them.
  decltype(&::GetTemperatureUnit) get;
  decltype(&::SetTemperatureUnit) set;
};

class EqnsLibrary : public ::testing::Test {
 protected:
  explicit EqnsLibrary(FluidsFolder fluids = FluidsFolder::Fixture) : lib_(kEqnsFile, fluids) {}

  // A null buffer returns the length; the second call fills a string of that length, whose own
  // terminator slot receives the NUL the export writes at text[length].
  std::string Text(decltype(&::GetTradeNames) fn) const {
    std::string text(static_cast<std::size_t>(fn(nullptr)), '\0');
    fn(text.data());
    return text;
  }

  // Sets the library's current fluid; every property, selection-data and range export afterwards
  // answers for it.
  void Select(int32_t number) const { EQNS(SetFluidNumber)(number); }
  int32_t Number(const char* tradeName) const { return EQNS(GetFluidNumber)(tradeName); }
  int32_t Number(const std::string& tradeName) const { return Number(tradeName.c_str()); }

  // at() throws std::out_of_range for an unknown quantity name, which fails the calling test.
  UnitExports Units(const std::string& quantity) const {
// Stringizes the quantity for the key and pastes Get/Set around it to name both exports.
#define QUANTITY(q) {#q, {EQNS(Get##q##Unit), EQNS(Set##q##Unit)}}
    const std::map<std::string, UnitExports> units = {
        QUANTITY(Temperature),  QUANTITY(Density),           QUANTITY(SpecificHeat),   QUANTITY(Conductivity),
        QUANTITY(DynamicViscosity), QUANTITY(KinematicViscosity), QUANTITY(Enthalpy), QUANTITY(Pressure),
        QUANTITY(PressureDrop), QUANTITY(HeatTransferCoeff), QUANTITY(Diameter),       QUANTITY(Roughness),
        QUANTITY(Length),       QUANTITY(Velocity)};
#undef QUANTITY
    return units.at(quantity);
  }

  LoadedLibrary lib_;
};

// Compared as a set, so order does not matter, but any extra or missing export does.
const std::vector<std::string> kExports = {
    "GetFluidTypes", "GetFluidsByType", "GetTradeNames", "GetFluidNumber", "SetFluidNumber", "GetFluidType",
    "SetFluidsDir", "GetFluidKind", "GetCasNr", "GetTradeName", "GetReference", "GetFormula", "TFreeze",
    "GetConcBase", "SetConcBase", "GetEqConcBase", "ConcBaseChange", "GetValidate", "SetValidate", "RhoTX",
    "CpTX", "CondTX", "MuTX", "NuTX", "RhoT", "CpT", "CondT", "MuT", "NuT", "MassToVol", "VolToMass", "TFreezeX",
    "XTFreeze", "HEvapTX", "DHTX", "HTX", "PBubTX", "Prandtl", "PrandtlT", "PrandtlTX", "Reynolds", "ReynoldsT",
    "ReynoldsTX", "PressureDrop", "PressureDropT", "PressureDropTX", "PressureDropTXInOut", "HeatTransferCoef",
    "HeatTransferCoefT", "HeatTransferCoefTX", "HTEFTX", "HTEFT", "TMinMaxX", "XMinMaxT", "TMinMax", "XMinMax",
    "TFreezeMinMax", "SetTemperatureUnit", "SetDensityUnit", "SetSpecificHeatUnit", "SetConductivityUnit",
    "SetDynamicViscosityUnit", "SetKinematicViscosityUnit", "SetEnthalpyUnit", "SetPressureUnit",
    "SetPressureDropUnit", "SetHeatTransferCoeffUnit", "SetDiameterUnit", "SetRoughnessUnit", "SetLengthUnit",
    "SetVelocityUnit", "GetTemperatureUnit", "GetDensityUnit", "GetSpecificHeatUnit", "GetConductivityUnit",
    "GetDynamicViscosityUnit", "GetKinematicViscosityUnit", "GetEnthalpyUnit", "GetPressureUnit",
    "GetPressureDropUnit", "GetHeatTransferCoeffUnit", "GetDiameterUnit", "GetRoughnessUnit", "GetLengthUnit",
    "GetVelocityUnit"};

TEST(EqnsExports, DynamicSymbolTableHoldsExactlyTheHostInterface) {
#ifdef _WIN32
  GTEST_SKIP() << "linking the DLL checks its export table";
#endif
  const std::set<std::string> expected(kExports.begin(), kExports.end());
  EXPECT_EQ(DefinedDynamicSymbols(kEqnsFile), expected);
}

TEST_F(EqnsLibrary, UnitIndicesStartAtTheCatalogueDefaultsAndIgnoreIndicesOutsideTheirTable) {
  struct Quantity {
    const char* name;
    int32_t atLoad;
    int32_t tableSize;
  };
  const Quantity quantities[] = {
      {"Temperature", 0, 4},  {"Density", 0, 5},           {"SpecificHeat", 1, 4}, {"Conductivity", 0, 4},
      {"DynamicViscosity", 0, 5}, {"KinematicViscosity", 0, 5}, {"Enthalpy", 1, 3}, {"Pressure", 0, 5},
      {"PressureDrop", 2, 5}, {"HeatTransferCoeff", 0, 4}, {"Diameter", 2, 5},     {"Roughness", 2, 5},
      {"Length", 0, 5},       {"Velocity", 0, 3}};
  // At load each index must equal atLoad. Setting the last index must then stick, and 1000, -1 or
  // the table size must be ignored: for Temperature, with a table of 4, set(3) gives 3 and set(4)
  // leaves 3.
  for (const Quantity& q : quantities) {
    const std::string quantity = q.name;
    const auto [get, set] = Units(quantity);
    EXPECT_EQ(get(), q.atLoad) << quantity;
    set(q.tableSize - 1);
    EXPECT_EQ(get(), q.tableSize - 1) << quantity;
    for (const int32_t outside : {q.tableSize, -1, 1000}) {
      set(outside);
      EXPECT_EQ(get(), q.tableSize - 1) << quantity << " index " << outside;
    }
  }
}

TEST_F(EqnsLibrary, TradeNamesFollowTheLengthAndCopyProtocolAsQuotedCommaText) {
  auto* getTradeNames = EQNS(GetTradeNames);
  // The length excludes the terminator.
  const int32_t length = getTradeNames(nullptr);
  // Eight '#' bytes past the length show whether the export writes beyond its NUL.
  std::string buffer(static_cast<std::size_t>(length) + 8, '#');
  EXPECT_EQ(getTradeNames(buffer.data()), length);
  EXPECT_EQ(buffer[static_cast<std::size_t>(length)], '\0');
  EXPECT_EQ(buffer[static_cast<std::size_t>(length) + 1], '#') << "nothing is written past the NUL";
  const std::string names = buffer.substr(0, static_cast<std::size_t>(length));

  // Names with spaces, tabs, commas or quotes are quoted, inner quotes doubled; Freezium and the
  // last fit fluid stand bare.
  EXPECT_EQ(names.rfind("\"Aspen Temper -10\",\"Aspen Temper -20\",", 0), 0u) << names;
  EXPECT_NE(names.find(",Freezium,"), std::string::npos) << names;
  EXPECT_NE(names.find("\"Ice slurry, Propylene Glycol\""), std::string::npos) << names;
  // The fit fluids follow the built-in ones in file-name order.
  EXPECT_NE(names.find(HostText(",\"QvBrine 30\",\"Brine \"\"B\"\", cold\",\"Tab\tBrine\",Glykol-L\xC3\xB6sung")),
            std::string::npos)
      << names;
  // The list ends with the last fit fluid's name, with no trailing comma.
  EXPECT_EQ(names.back(), 'g');
}

TEST_F(EqnsLibrary, FluidNumbersAreFoundByTradeNameWithoutRegardToCase) {
  // Lookup ignores case: lower- or upper-case spellings find the same number.
  EXPECT_EQ(Number("freezium"), 10);
  EXPECT_EQ(Number("ASPEN TEMPER -10"), 0);
  EXPECT_EQ(Number(HostText("glykol-l\xC3\xB6sung")), ReferenceModel().Catalogue().Registry().FluidIndexByName("Glykol-L\xC3\xB6sung"));
  // Unknown, empty and null names all give -1.
  EXPECT_EQ(Number("no such fluid"), -1);
  EXPECT_EQ(Number(""), -1);
  EXPECT_EQ(Number(nullptr), -1);
}

TEST_F(EqnsLibrary, TypeQueriesListEachTypeOnceAndTheFluidsOfAType) {
  const std::string types = Text(EQNS(GetFluidTypes));
  EXPECT_EQ(types.rfind("\"Potassium acetate/formate\",\"Potassium Formate\",\"Carbon dioxide\",\"Ice slurry\"", 0), 0u) << types;
  // A second search starting after the first hit must find nothing, so each type is listed once.
  EXPECT_EQ(types.find("Potassium Formate", types.find("Potassium Formate") + 1), std::string::npos) << types;

  auto* byType = EQNS(GetFluidsByType);
  // The same length-then-copy protocol, with the type matched regardless of case.
  std::string list(static_cast<std::size_t>(byType("potassium formate", nullptr)), '\0');
  byType("potassium formate", list.data());
  EXPECT_EQ(list, "\"HYCOOL 20\",\"HYCOOL 30\",\"HYCOOL 40\",\"HYCOOL 45\",\"HYCOOL 50\",Freezium");
  // An unknown type gives length 0.
  EXPECT_EQ(byType("no such type", nullptr), 0);

  Select(Number("QvBrine 30"));
  EXPECT_EQ(Text(EQNS(GetFluidType)), "Test brine");
}

TEST_F(EqnsLibrary, SelectionDataOfTheSelectedFluid) {
  Select(0);
  EXPECT_EQ(Text(EQNS(GetTradeName)), "Aspen Temper -10");
  EXPECT_EQ(Text(EQNS(GetCasNr)), "CAS 127-08-2 590-29-4");
  // The kind is 0 for this built-in fluid, 1 for the fit brine below, and 2 for carbon dioxide.
  EXPECT_EQ(EQNS(GetFluidKind)(), 0);
  EXPECT_EQ(EQNS(TFreeze)(), -10.0);

  Select(Number("QvBrine 30"));
  EXPECT_EQ(Text(EQNS(GetTradeName)), "QvBrine 30");
  EXPECT_EQ(Text(EQNS(GetReference)), "Fixture data");
  EXPECT_EQ(Text(EQNS(GetFormula)), "H2O+X");
  EXPECT_EQ(EQNS(GetFluidKind)(), 1);
  EXPECT_EQ(EQNS(ConcBaseChange)(), -1);
}

TEST_F(EqnsLibrary, ConcentrationBaseChangesOnlyWhereBothBasesExist) {
  auto* getBase = EQNS(GetConcBase);
  auto* setBase = EQNS(SetConcBase);
  // setBase(2) is refused, so the base stays 1.
  Select(10);  // Freezium: mass base only
  setBase(2);
  EXPECT_EQ(getBase(), 1);
  EXPECT_EQ(EQNS(GetEqConcBase)(), 1);

  Select(Number("QvBrine 30"));
  setBase(2);
  EXPECT_EQ(getBase(), 2);
  // Ignored, so the base stays at 2.
  setBase(7);  // names no base: ignored
  EXPECT_EQ(getBase(), 2);
  // Volume % in: the fluid converts to its mass-based equations.
  ReferenceModel().SelectFluid(Number("QvBrine 30"));
  TvlkQuelvorFluid& own = *ReferenceModel().SelectedFluid();
  own.SetConcBase(cbVolume);
  EXPECT_DOUBLE_EQ(EQNS(RhoTX)(20, 28), own.RhoTX(20, 28));
  EXPECT_DOUBLE_EQ(EQNS(VolToMass)(28), own.VolToMass(28));
  // Leaves fluid 0 selected in the reference model for later tests.
  ReferenceModel().SelectFluid(0);
}

// A solution in its own base answers its state functions on a short path of
// the library's own: what it answers is the fluid getter's, bit for bit, in
// every unit, with validation on and off, at ordinary, edge and hostile states.
// Bit for bit in the library's own units; a converted value within the
// conversion's 2 ulp, at the temperature its one multiply-add gives.
TEST_F(EqnsLibrary, StatePropertiesAreTheFluidGetters) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Non-finite values, NAValue and extremes, plus -20 and 40 together with the next double beyond
  // each, probe both sides of those values.
  const double temperatures[] = {nan, inf, -inf, NAValue, -1e31, -20, std::nextafter(-20.0, -inf), -5, 12, 40,
                                 std::nextafter(40.0, inf), 1e6};
  // 50 and the next double above it probe the same edge for the concentration.
  const double concentrations[] = {nan, -inf, NAValue, 9.99, 10, 30, 50, std::nextafter(50.0, inf), 1e300};
  const ConvTypeNumber temperatureUnits[] = {cuCelsius, cuKelvin, cuFahrenheit, cuRankine};
  ReferenceModel();  // registers the units
  // own follows the library's temperature unit, while inCelsius stays in Celsius to serve
  // ConvertedAnswer's Celsius side; both load the same fixture file.
  TvlkQuelvorFit own, inCelsius;
  for (TvlkQuelvorFit* fluid : {&own, &inCelsius})
    fluid->SetFileName(Utf8FromPath(kFixtureFluids / "QvBrine.quelvorfit"));
  Select(Number("QvBrine 30"));
  for (int32_t unit = 0; unit < 4; ++unit) {
    // The other property units with every second temperature unit.
    const int32_t other = unit % 2;
    EQNS(SetTemperatureUnit)(unit);
    for (auto* set : {EQNS(SetDensityUnit), EQNS(SetSpecificHeatUnit), EQNS(SetConductivityUnit),
                      EQNS(SetDynamicViscosityUnit)})
      set(other);
    // Only own changes its temperature unit; inCelsius keeps Celsius.
    ASSERT_TRUE(own.SetUnit(TFluidQuantity::Temperature, temperatureUnits[unit]));
    // Both models take the units of the library's index: other = 1 gives kg/L, J/(kg·K),
    // BTU/(h·ft·°F) and P, while 0 gives kg/m^3, kJ/(kg·K), W/(m·K) and cP.
    for (TvlkQuelvorFit* fluid : {&own, &inCelsius})
      ASSERT_TRUE(fluid->SetUnit(TFluidQuantity::Density, other ? cuKilogramPerLiter : cuKilogramPerCubicMeter) &&
                  fluid->SetUnit(TFluidQuantity::SpecificHeat,
                                 other ? cuJoulePerKilogramKelvin : cuKilojoulePerKilogramKelvin) &&
                  fluid->SetUnit(TFluidQuantity::Conductivity,
                                 other ? cuBtuPerHourFootFahrenheit : cuWattPerMeterKelvin) &&
                  fluid->SetUnit(TFluidQuantity::DynamicViscosity, other ? cuPoise : cuCentipoise));
    // Exact only when temperature is in °C and the other units are at index 0; every other
    // combination allows 2 ulp.
    const std::uint64_t ulps = unit == 0 && other == 0 ? 0 : 2;
    for (const bool validate : {true, false}) {
      EQNS(SetValidate)(validate ? 1 : 0);
      own.Validate = inCelsius.Validate = validate;
      for (const double t : temperatures) {
        // T is converted from Celsius into the library unit, while NAValue passes through
        // unchanged. For example, 12 °C becomes 285.15 in K.
        const double T = unit == 0 || IsNA(t) ? t : ConvertValue(t, cuCelsius, temperatureUnits[unit]);
        for (const double X : concentrations) {
          SCOPED_TRACE("unit " + std::to_string(unit) + (validate ? "" : ", validation off") + " at " +
                       std::to_string(T) + ", " + std::to_string(X));
          // ConvertedAnswer from the harness combines the unit, the host-unit temperature, the
          // Celsius-side getter and the host-side getter into the expected value.
          const auto expected = [&](double (TvlkQuelvorFluid::*getter)(double, double)) {
            return ConvertedAnswer(
                temperatureUnits[unit], T, [&](double Tc) { return (inCelsius.*getter)(Tc, X); },
                [&](double host) { return (own.*getter)(host, X); });
          };
          // WithinUlps compares the library's answer against the expected value within the ulps
          // allowance.
          EXPECT_PRED3(WithinUlps, EQNS(RhoTX)(T, X), expected(&TvlkQuelvorFluid::RhoTX), ulps);
          EXPECT_PRED3(WithinUlps, EQNS(CpTX)(T, X), expected(&TvlkQuelvorFluid::CpTX), ulps);
          EXPECT_PRED3(WithinUlps, EQNS(CondTX)(T, X), expected(&TvlkQuelvorFluid::CondTX), ulps);
          EXPECT_PRED3(WithinUlps, EQNS(MuTX)(T, X), expected(&TvlkQuelvorFluid::MuTX), ulps);
        }
      }
    }
  }
}

TEST_F(EqnsLibrary, SelectingAnotherFluidResetsValidationAndTheSameOneKeepsIt) {
  auto* setValidate = EQNS(SetValidate);
  auto* getValidate = EQNS(GetValidate);
  auto* rhoT = EQNS(RhoT);
  Select(0);
  // -1 is the library's true: validation is on after selecting a new fluid.
  EXPECT_EQ(getValidate(), -1);
  EXPECT_EQ(rhoT(50), NAValue) << "Aspen Temper -10 is valid up to 30 degC";
  setValidate(0);
  EXPECT_EQ(getValidate(), 0);
  EXPECT_GT(rhoT(50), 900) << "without validation the equation answers anywhere";
  // Reselecting the same fluid keeps validation off.
  Select(0);
  EXPECT_EQ(getValidate(), 0);
  // Selecting another fluid turns validation back on.
  Select(1);
  EXPECT_EQ(getValidate(), -1);
  setValidate(256);  // any non-zero 16-bit value is true
  EXPECT_EQ(getValidate(), -1);
}

TEST_F(EqnsLibrary, AnInvalidFluidNumberAnswersNotAvailableUntilAValidOneIsSelected) {
  auto* rhoT = EQNS(RhoT);
  auto* tMinMax = EQNS(TMinMax);
  Select(0);
  const double valid = rhoT(20);
  ASSERT_GT(valid, 900);
  // One past Glykol-Lösung's number, the last fluid in the trade-name order.
  const int32_t count = Number(HostText("Glykol-L\xC3\xB6sung")) + 1;
  for (const int32_t invalid : {count, -1, std::numeric_limits<int32_t>::min(), 100000}) {
    Select(invalid);
    EXPECT_EQ(rhoT(20), NAValue) << invalid;
    EXPECT_EQ(EQNS(TFreeze)(), NAValue) << invalid;
    double lo = 0, hi = 0;
    // Both outputs must be set to NAValue.
    tMinMax(&lo, &hi);
    EXPECT_EQ(lo, NAValue);
    EXPECT_EQ(hi, NAValue);
    // The trade name is empty and the kind is -1 while no valid fluid is selected.
    EXPECT_EQ(Text(EQNS(GetTradeName)), "");
    EXPECT_EQ(EQNS(GetFluidKind)(), -1);
  }
  Select(0);
  // Reselecting fluid 0 must give the very same value as before the invalid selections.
  EXPECT_EQ(rhoT(20), valid);
  tMinMax(nullptr, nullptr);  // outputs may be left out
}

TEST_F(EqnsLibrary, SetFluidsDirReportsWhetherTheFolderExists) {
  auto* setDir = EQNS(SetFluidsDir);
  // 0 for a folder that does not exist, and for null below; -1, the library's true, for an
  // existing one.
  EXPECT_EQ(setDir("/nonexistent/quelvor/Fluids"), 0);
  EXPECT_EQ(setDir(HostText(Utf8FromPath(lib_.FluidsDir())).c_str()), -1);
  EXPECT_EQ(setDir(nullptr), 0);
}

// Every selectable unit of every quantity gives what the fluid model itself
// gives in the unit of that symbol.
TEST_F(EqnsLibrary, PropertiesEqualTheFluidModelInEveryUnitIndex) {
  struct Unit {
    const char* quantity;
    int32_t index;
    const char* symbol;
  };
  // Maps each library unit index to the catalogue's symbol for that unit.
  const Unit units[] = {
      {"Temperature", 0, "°C"}, {"Temperature", 1, "K"}, {"Temperature", 2, "°F"}, {"Temperature", 3, "°R"},
      {"Density", 0, "kg/m^3"}, {"Density", 1, "kg/L"}, {"Density", 2, "g/L"}, {"Density", 3, "lb/ft^3"},
      {"Density", 4, "lb/in^3"}, {"SpecificHeat", 0, "kJ/(kg·K)"}, {"SpecificHeat", 1, "J/(kg·K)"},
      {"SpecificHeat", 2, "BTU/(lb·°F)"}, {"SpecificHeat", 3, "BTU/(lb·°R)"}, {"Conductivity", 0, "W/(m·K)"},
      {"Conductivity", 1, "BTU/(h·ft·°F)"}, {"Conductivity", 2, "BTU·in/(h·ft^2·°F)"},
      {"Conductivity", 3, "BTU·in/(s·ft^2·°F)"}, {"DynamicViscosity", 0, "cP"}, {"DynamicViscosity", 1, "P"},
      {"DynamicViscosity", 2, "Pa·s"}, {"DynamicViscosity", 3, "lb/(ft·s)"}, {"DynamicViscosity", 4, "lb/(ft·h)"},
      {"KinematicViscosity", 0, "cSt"}, {"KinematicViscosity", 1, "St"}, {"KinematicViscosity", 2, "m^2/s"},
      {"KinematicViscosity", 3, "ft^2/s"}, {"KinematicViscosity", 4, "ft^2/h"}, {"Enthalpy", 0, "kJ/kg"},
      {"Enthalpy", 1, "J/kg"}, {"Enthalpy", 2, "BTU/lb"}, {"Pressure", 0, "bar"}, {"Pressure", 1, "kPa"},
      {"Pressure", 2, "Pa"}, {"Pressure", 3, "psi"}, {"Pressure", 4, "psf"}, {"PressureDrop", 0, "kPa"},
      {"PressureDrop", 1, "bar"}, {"PressureDrop", 2, "Pa"}, {"PressureDrop", 3, "psi"},
      {"PressureDrop", 4, "psf"}, {"HeatTransferCoeff", 0, "W/(m^2·K)"}, {"HeatTransferCoeff", 1, "kW/(m^2·K)"},
      {"HeatTransferCoeff", 2, "BTU/(h·ft^2·°F)"}, {"HeatTransferCoeff", 3, "BTU/(s·ft^2·°F)"},
      {"Diameter", 0, "mm"}, {"Diameter", 1, "cm"}, {"Diameter", 2, "m"}, {"Diameter", 3, "in"},
      {"Diameter", 4, "ft"}, {"Roughness", 0, "mm"}, {"Roughness", 1, "cm"}, {"Roughness", 2, "m"},
      {"Roughness", 3, "in"}, {"Roughness", 4, "ft"}, {"Length", 0, "m"}, {"Length", 1, "cm"},
      {"Length", 2, "ft"}, {"Length", 3, "in"}, {"Length", 4, "yd"}, {"Velocity", 0, "m/s"},
      {"Velocity", 1, "ft/s"}, {"Velocity", 2, "ft/min"}};

  const std::map<std::string, TFluidQuantity> quantities = {
      {"Temperature", TFluidQuantity::Temperature},
      {"Density", TFluidQuantity::Density},
      {"SpecificHeat", TFluidQuantity::SpecificHeat},
      {"Conductivity", TFluidQuantity::Conductivity},
      {"DynamicViscosity", TFluidQuantity::DynamicViscosity},
      {"KinematicViscosity", TFluidQuantity::KinematicViscosity},
      {"Enthalpy", TFluidQuantity::Enthalpy},
      {"Pressure", TFluidQuantity::Pressure},
      {"PressureDrop", TFluidQuantity::PressureDrop},
      {"HeatTransferCoeff", TFluidQuantity::HeatTransferCoeff},
      {"Diameter", TFluidQuantity::Diameter},
      {"Roughness", TFluidQuantity::Roughness},
      {"Length", TFluidQuantity::Length},
      {"Velocity", TFluidQuantity::Velocity}};
  // The unit of that symbol in the quantity's own family (symbols repeat across families).
  const auto codeOf = [](const std::string& symbol, ConvTypeNumber sameFamilyAs) {
    // Scans codes 1..StdConvTypeCount for the first symbol match within the family of the
    // quantity's current unit, and gives IllegalConvType when there is none.
    for (ConvTypeNumber code = 1; code <= StdConvTypeCount; ++code)
      if (ConvTypeSymbol(code) == symbol && SameConvFamily(code, sameFamilyAs)) return code;
    return IllegalConvType;
  };

  const int32_t brine = Number("QvBrine 30");
  const int32_t carbonDioxide = Number("ASHRAE, Carbon dioxide");
  TvlkQuelvor& own = ReferenceModel().Catalogue();
  // Saved here and restored at the end, since the catalogue's units are changed in place.
  const TFluidUnits initial = own.Units();
  // Units accumulate on both sides: each quantity keeps its last index while
  // the next one is walked through.
  for (const Unit& unit : units) {
    SCOPED_TRACE(std::string(unit.quantity) + " " + unit.symbol);
    const std::string quantity = unit.quantity;
    const TFluidQuantity q = quantities.at(quantity);
    // The family comes from the catalogue's current unit for q.
    const ConvTypeNumber code = codeOf(unit.symbol, own.Unit(q));
    ASSERT_NE(code, IllegalConvType);
    // The library index and the catalogue unit are set together, so both sides use the same unit.
    Units(quantity).set(unit.index);
    ASSERT_EQ(Units(quantity).get(), unit.index);
    ASSERT_TRUE(own.SetUnit(q, code));

    // Carbon dioxide's concentration is the vapour quality; its bubble
    // pressure exercises the pressure unit.
    for (const auto& [fluid, X] : {std::pair{brine, 30.0}, std::pair{int32_t{0}, 30.0}, std::pair{carbonDioxide, 0.3}}) {
      // Both the library and the reference model select the same fluid.
      Select(fluid);
      ReferenceModel().SelectFluid(fluid);
      TvlkQuelvorFluid& f = *ReferenceModel().SelectedFluid();
      // Fixed inputs are converted from the given codes into the catalogue's current units, so
      // both sides receive identical numbers.
      const double T = ConvertValue(15.0, 113, own.TemperatureUnit());
      const double u = ConvertValue(1.5, 356, own.VelocityUnit());
      const double L = ConvertValue(10.0, 8, own.LengthUnit());
      const double D = ConvertValue(0.025, 8, own.DiameterUnit());
      const double eps = ConvertValue(0.00005, 8, own.RoughnessUnit());
      EXPECT_DOUBLE_EQ(EQNS(RhoTX)(T, X), f.RhoTX(T, X));
      EXPECT_DOUBLE_EQ(EQNS(CpTX)(T, X), f.CpTX(T, X));
      EXPECT_DOUBLE_EQ(EQNS(CondTX)(T, X), f.CondTX(T, X));
      EXPECT_DOUBLE_EQ(EQNS(MuTX)(T, X), f.MuTX(T, X));
      EXPECT_DOUBLE_EQ(EQNS(NuTX)(T, X), f.NuTX(T, X));
      EXPECT_DOUBLE_EQ(EQNS(HTX)(T, X), f.HTX(T, X));
      EXPECT_DOUBLE_EQ(EQNS(DHTX)(T, X, 1.5 * X), f.DHTX(T, X, 1.5 * X));
      EXPECT_DOUBLE_EQ(EQNS(PBubTX)(T, X), f.PBubTX(T, X));
      EXPECT_DOUBLE_EQ(EQNS(TFreezeX)(X), f.TFreezeX(X));
      EXPECT_DOUBLE_EQ(EQNS(ReynoldsTX)(T, X, u, D), f.ReynoldsTX(T, X, u, D));
      EXPECT_DOUBLE_EQ(EQNS(PressureDropTX)(T, X, u, L, D, eps), f.PressureDropTX(T, X, u, L, D, eps));
      EXPECT_DOUBLE_EQ(EQNS(HeatTransferCoefTX)(T, X, u, L, D, eps),
                       f.HeatTransferCoefTX(T, X, u, L, D, eps));
      double lo = 0, hi = 0, ownLo = 0, ownHi = 0;
      // The range procedures are compared in the current units as well.
      EQNS(TMinMaxX)(X, &lo, &hi);
      f.TMinMaxX(X, ownLo, ownHi);
      EXPECT_DOUBLE_EQ(lo, ownLo);
      EXPECT_DOUBLE_EQ(hi, ownHi);
    }
  }
  // Restores every catalogue unit saved at the start.
  for (const auto& [name, q] : quantities) own.SetUnit(q, initial[q]);
}

TEST_F(EqnsLibrary, TemperatureInKelvinLeavesTheStoredFreezingPointInCelsius) {
  Select(0);
  auto* rhoT = EQNS(RhoT);
  const double at20C = rhoT(20);
  EQNS(SetTemperatureUnit)(1);
  // 293.15 K must give the very bit pattern returned for 20 °C.
  EXPECT_EQ(rhoT(293.15), at20C);
  EXPECT_EQ(EQNS(TFreeze)(), -10.0);
  double lo = 0, hi = 0;
  EQNS(TMinMax)(&lo, &hi);
  // The range -10..30 °C, in kelvin: -10 + 273.15 = 263.15.
  EXPECT_DOUBLE_EQ(lo, 263.15);
  // 30 + 273.15 = 303.15.
  EXPECT_DOUBLE_EQ(hi, 303.15);
}

// Floating-point traps as a host switches them on and off.
#ifdef _WIN32
// The C runtime's control word masks an exception with a set bit.
constexpr std::pair<int, unsigned> kTrapBits[] = {
    {FE_DIVBYZERO, _EM_ZERODIVIDE}, {FE_INVALID, _EM_INVALID}, {FE_OVERFLOW, _EM_OVERFLOW}};
int EnabledTraps() {
  // Passing a zero mask reads the control word without changing it; a clear bit means the trap is
  // enabled.
  const unsigned control = _controlfp(0, 0);
  int enabled = 0;
  for (const auto& [flag, bit] : kTrapBits)
    if ((control & bit) == 0) enabled |= flag;
  return enabled;
}
// Clears only the mask bits of the requested exceptions and leaves the rest as they are.
void EnableTraps(int excepts) {
  unsigned unmask = 0;
  for (const auto& [flag, bit] : kTrapBits)
    if (excepts & flag) unmask |= bit;
  _controlfp(_controlfp(0, 0) & ~unmask, _MCW_EM);
}
// Setting every mask bit disables all traps.
void DisableTraps() { _controlfp(_MCW_EM, _MCW_EM); }
#else
// glibc's fegetexcept, feenableexcept and fedisableexcept handle the trap enables directly.
int EnabledTraps() { return fegetexcept(); }
void EnableTraps(int excepts) { feenableexcept(excepts); }
void DisableTraps() { fedisableexcept(FE_ALL_EXCEPT); }
#endif

// A host that enables floating-point traps must get answers, not signals, and
// its floating-point state back unchanged.
TEST_F(EqnsLibrary, NoTrapOrFailureLeavesAnExport) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Select(Number("Ice slurry, NaCl"));
  // Clearing the flags first means the check below sees only flags raised during the export calls.
  std::feclearexcept(FE_ALL_EXCEPT);
  // From here on, any of these exceptions raised and left set by an export would signal.
  EnableTraps(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  const double slurryRhoT = EQNS(RhoT)(-10);  // an ice slurry has no T-only equations
  Select(0);
  EQNS(SetDynamicViscosityUnit)(4);  // lb/(ft h): the not-available value overflows
  const double overflowing = EQNS(MuT)(100);
  const double notANumber = EQNS(RhoTX)(nan, nan);
  const double infinite = EQNS(RhoT)(inf);
  // A zero diameter and a zero concentration.
  const double zeroDiameter = EQNS(ReynoldsTX)(20, 0, 1, 0);
  // Read before disabling, so it reports the trap state the exports left behind.
  const int enabled = EnabledTraps();
  // Traps are disabled before the assertions so the test's own floating-point work cannot signal.
  DisableTraps();
  EXPECT_EQ(enabled, FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  // Inexact is excluded because ordinary rounding raises it.
  EXPECT_FALSE(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT)) << "no flag of the library's reaches the host";
  for (const double value : {slurryRhoT, overflowing, notANumber, infinite, zeroDiameter})
    EXPECT_TRUE(IsNA(value) || std::isfinite(value)) << value;
  EXPECT_EQ(overflowing, NAValue);
  EXPECT_EQ(notANumber, NAValue);
  EXPECT_EQ(infinite, NAValue);
}

// Carbon dioxide, the two-phase coolant, at 0 °C: the concentration is the
// vapour quality and the values are the saturated ones.
TEST_F(EqnsLibrary, CarbonDioxideAnswersItsSaturatedValues) {
  // The lookup ignores case and must give 11.
  ASSERT_EQ(Number("ashrae, carbon dioxide"), 11);
  Select(11);
  EXPECT_EQ(Text(EQNS(GetTradeName)), "ASHRAE, Carbon dioxide");
  EXPECT_EQ(Text(EQNS(GetFormula)), "CO2");
  EXPECT_EQ(Text(EQNS(GetCasNr)), "124-38-9");
  EXPECT_EQ(Text(EQNS(GetFluidType)), "Carbon dioxide");
  EXPECT_EQ(EQNS(GetFluidKind)(), 2);
  EXPECT_NEAR(EQNS(RhoTX)(0, 0), 928.81, 0.005);
  EXPECT_NEAR(EQNS(MuTX)(0, 0), 0.09836, 5e-6);
  // The bubble pressure at 0 °C must not depend on quality.
  for (double x : {0.0, 0.5, 1.0}) EXPECT_NEAR(EQNS(PBubTX)(0, x), 34.8567, 2e-5) << x;
  double lo = 0, hi = 0;
  EQNS(TMinMax)(&lo, &hi);
  EXPECT_NEAR(lo, 216.58 - 273.15, 1e-9);
  EXPECT_NEAR(hi, 304.21 - 273.15 - 5, 1e-9);
  // Quality ranges from 0 to 1.
  EQNS(XMinMax)(&lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1);
}

}  // namespace
}  // namespace quelvor::testing
