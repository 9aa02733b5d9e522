/*
 * Tests the unit-conversion registry. It checks that families and types are numbered in
 * registration order, the texts of EConversionError, case-insensitive lookups, conversion through
 * each family's base unit, bracketed symbols in captions, and removal and reset. The fixture
 * clears the standard conversions and restarts numbering before and after every test. TearDown
 * also clears the translator, so one test's registrations cannot leak into the next.
 */
#include "core/UvlkConvUtils.h"
#include "core/UvlkStdConvs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quelvor {
namespace {

// Every test starts from an empty registry with type numbering restarted.
class ConvRegistry : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override {
    SetConvTranslator({});
    Clear();
  }
  static void Clear() {
    // The standard conversions are removed before the reset, so the next test starts from an empty
    // registry with fresh numbering.
    UnregisterStdConversions();
    ResetConvRegistry();
  }

  template <typename Fn>
  static std::string ErrorText(Fn&& fn) {
    try {
      fn();
    } catch (const EConversionError& e) {
      return e.what();
    }
    return "<no EConversionError>";
  }
};

TEST_F(ConvRegistry, NumbersFamiliesAndTypesInRegistrationOrder) {
  const ConvFamilyNumber distance = AddConvFamily("Distance");
  const ConvFamilyNumber area = AddConvFamily("Area");
  const ConvFamilyNumber volume = AddConvFamily("Volume");
  EXPECT_EQ(area, distance + 1);
  EXPECT_EQ(volume, distance + 2);

  // One counter for the types of all families.
  EXPECT_EQ(RegisterFactorType(distance, "Meters", "m", 1), 1);
  for (int i = 2; i <= 31; ++i) RegisterFactorType(distance, "d" + std::to_string(i), "d", i);
  for (int i = 1; i <= 16; ++i) RegisterFactorType(area, "a" + std::to_string(i), "a", i);
  for (int i = 1; i <= 48; ++i) RegisterFactorType(volume, "v" + std::to_string(i), "v", i);
  // 31 + 16 + 48 = 95 types were registered, so the next type is 96 whatever its family.
  EXPECT_EQ(RegisterFactorType(distance, "Next", "n", 2), 96);
}

TEST_F(ConvRegistry, RefusedRegistrationsRaiseAndTakeNoNumber) {
  const ConvFamilyNumber distance = AddConvFamily("Distance");
  const ConvTypeNumber meters = RegisterFactorType(distance, "Meters", "m", 1);

  // Description clashes are found without regard to case, so "meters" collides with "Meters".
  EXPECT_EQ(ErrorText([&] { RegisterFactorType(distance, "meters", "m", 2); }),
            "Conversion type (meters) already registered in Distance");
  EXPECT_EQ(ErrorText([&] { AddConvFamily("DISTANCE"); }), "Conversion family (DISTANCE) already registered");
  // An unknown family is shown as its number in hexadecimal inside brackets; 999 is 3E7.
  EXPECT_EQ(ErrorText([&] { RegisterFactorType(999, "Feet", "ft", 0.3048); }),
            "Unknown conversion family [$000003E7]");
  // A zero factor is a division-by-zero fault, not a conversion error.
  try {
    RegisterFactorType(distance, "Nothing", "0", 0.0);
    ADD_FAILURE() << "zero factor accepted";
  } catch (const EConversionError&) {
    ADD_FAILURE() << "zero factor reported as conversion error";
  } catch (const std::domain_error& e) {
    EXPECT_STREQ(e.what(), "Nothing has a factor of zero");
  }

  // None of the refused registrations used up a number, so Feet directly follows Meters and Area
  // directly follows Distance.
  EXPECT_EQ(RegisterFactorType(distance, "Feet", "ft", 0.3048), meters + 1);
  EXPECT_EQ(AddConvFamily("Area"), distance + 1);
}

TEST_F(ConvRegistry, DescriptionLookups) {
  const ConvFamilyNumber energy = AddConvFamily("Energy");
  const ConvFamilyNumber power = AddConvFamily("Power");
  const ConvTypeNumber joule = RegisterFactorType(energy, "Joule", "J", 1);
  const ConvTypeNumber wattEnergy = RegisterFactorType(energy, "Watt", "Ws", 1);
  const ConvTypeNumber wattPower = RegisterFactorType(power, "Watt", "W", 1);

  EXPECT_EQ(FindConvTypeByDescription("joule"), joule);
  // "Watt" names a type in both Energy and Power, so a lookup over all families finds no single
  // match.
  EXPECT_EQ(FindConvTypeByDescription("Watt"), std::nullopt) << "ambiguous over families";
  EXPECT_EQ(FindConvType(energy, "WATT"), wattEnergy);
  EXPECT_EQ(FindConvType(power, "Watt"), wattPower);
  EXPECT_EQ(FindConvType(power, "Joule"), std::nullopt);
  EXPECT_EQ(FindConvFamily("power"), power);
  EXPECT_EQ(FindConvFamily("Mass"), std::nullopt);

  EXPECT_EQ(ConvTypeDescription(IllegalConvType), "Illegal type");
  EXPECT_EQ(ConvFamilyDescription(IllegalConvFamily), "Illegal family");
  // An unregistered type is shown in the same bracketed hexadecimal form; 400 is 190.
  EXPECT_EQ(ConvTypeDescription(400), "[$00000190]");
  EXPECT_EQ(ConvFamilyDescription(power), "Power");
  ASSERT_TRUE(GetConvTypeInfo(wattPower));
  EXPECT_EQ(GetConvTypeInfo(wattPower)->ConvFamily(), power);
  EXPECT_FALSE(GetConvTypeInfo(400));
  EXPECT_FALSE(GetConvFamilyInfo(0));
  EXPECT_TRUE(SameConvFamily(joule, wattEnergy));
  EXPECT_FALSE(SameConvFamily(joule, wattPower));
  EXPECT_FALSE(SameConvFamily(joule, 400));
}

double ThrowingToBase(double) { throw std::range_error("no base"); }
double Identity(double x) { return x; }
// A type's function may itself use the registry: conversions run outside the locks.
double ViaRegistry(double x) { return ConvertValue(x, 1, 1); }

TEST_F(ConvRegistry, ConvertsThroughTheBaseUnit) {
  const ConvFamilyNumber distance = AddConvFamily("Distance");
  const ConvFamilyNumber time = AddConvFamily("Time");
  const ConvTypeNumber meters = RegisterFactorType(distance, "Meters", "m", 1);
  const ConvTypeNumber thirds = RegisterFactorType(distance, "Thirds", "t", 3);
  const ConvTypeNumber feet = RegisterFactorType(distance, "Feet", "ft", 0.3048);
  const ConvTypeNumber failing = RegisterProcType(time, "Failing", ThrowingToBase, Identity, "f");
  const ConvTypeNumber nested = RegisterProcType(distance, "Nested", ViaRegistry, ViaRegistry, "n");

  // A factor type times its factor gives the base unit: 1 ft is 0.3048 m, and 3.048 m divided by
  // 0.3048 is 10 ft.
  EXPECT_DOUBLE_EQ(ConvertValue(1, feet, meters), 0.3048);
  EXPECT_DOUBLE_EQ(ConvertValue(3.048, meters, feet), 10);
  // The Thirds factor is 3, so 6 in the base unit is 6 / 3 = 2.
  EXPECT_DOUBLE_EQ(ConvertFromBaseUnit(6, thirds), 2);
  EXPECT_DOUBLE_EQ(ConvertValue(5, nested, meters), 5);
  // No shortcut for equal types: 0.1 * 3 / 3 is not 0.1.
  EXPECT_EQ(ConvertValue(0.1, thirds, thirds), 0.1 * 3 / 3);
  EXPECT_NE(ConvertValue(0.1, thirds, thirds), 0.1);

  EXPECT_EQ(ErrorText([&] { ConvertValue(1, IllegalConvType, meters); }),
            "Incompatible conversion types [Illegal type, Meters]");
  // Failing belongs to the Time family, so conversion between it and Meters is refused before any
  // function runs.
  EXPECT_EQ(ErrorText([&] { ConvertValue(1, meters, failing); }), "Incompatible conversion types [Meters, Failing]");
  EXPECT_EQ(ErrorText([&] { ConvertValue(1, meters, 400); }),
            "Incompatible conversion types [Meters, [$00000190]]");
  EXPECT_EQ(ErrorText([&] { ConvertFromBaseUnit(1, 400); }), "Unknown conversion type [$00000190]");
  // Within one type the conversion does run, so the to-base function's range_error passes through
  // unchanged instead of becoming an EConversionError.
  EXPECT_THROW(ConvertValue(1, failing, failing), std::range_error);
}

TEST_F(ConvRegistry, SymbolsAndCaptions) {
  const ConvFamilyNumber temperature = AddConvFamily("Temperature");
  const ConvFamilyNumber difference = AddConvFamily("Temperature difference");
  // The symbol K is registered in two families: for Kelvin here, and for "Degree kelvin" in the
  // difference family.
  const ConvTypeNumber celsius = RegisterFactorType(temperature, "Celsius", "°C", 1);
  const ConvTypeNumber kelvin = RegisterProcType(temperature, "Kelvin", Identity, Identity, "K");
  RegisterFactorType(difference, "Degree kelvin", "K", 1);
  const ConvTypeNumber fahrenheit = RegisterProcType(temperature, "Fahrenheit", Identity, Identity, "°F");
  const ConvTypeNumber angstrom = RegisterFactorType(difference, "Angstrom", "Å", 1);

  EXPECT_EQ(ConvTypeSymbol(celsius), "°C");
  EXPECT_EQ(ConvTypeBracketSymbol(fahrenheit), "[°F]");
  EXPECT_EQ(ConvTypeSymbol(2000), "-");

  struct Lookup {
    const char* symbol;
    ConvTypeNumber type;
  };
  // Lookups ignore case and brackets, even an unmatched opening bracket. "k" resolves to the
  // Temperature Kelvin type, registered before the difference type with the same symbol. An empty
  // symbol or empty brackets find nothing.
  for (const Lookup& c : {Lookup{"[K]", kelvin}, Lookup{"k", kelvin}, Lookup{"°c", celsius},
                          Lookup{"[°F", fahrenheit}, Lookup{"å", angstrom}, Lookup{"", IllegalConvType},
                          Lookup{"[]", IllegalConvType}, Lookup{"m", IllegalConvType}})
    EXPECT_EQ(SymbolToConvType(c.symbol), c.type) << c.symbol;

  struct Caption {
    const char* in;
    const char* out;
  };
  // The first bracketed symbol is replaced and the text around it is kept. The cases with stray
  // brackets fix the exact output for captions that lack a clean bracket pair.
  for (const Caption& c : {Caption{"Temperature [K]:", "Temperature [°F]:"}, Caption{"[°C]", "[°F]"},
                           Caption{"Temperature [°C] (inlet)", "Temperature [°F] (inlet)"},
                           Caption{"Type name:", "Type name:"}, Caption{"Open [only", "Open [only"},
                           Caption{"a]b[c", "a]b[°F][c"}, Caption{"x [a] [b]", "x [°F] [b]"}})
    EXPECT_EQ(ReplaceBracketSymbol(c.in, fahrenheit), c.out) << c.in;
}

TEST_F(ConvRegistry, RemovalKeepsNumbersUntilReset) {
  const ConvFamilyNumber first = AddConvFamily("First");
  const ConvFamilyNumber second = AddConvFamily("Second");
  const ConvTypeNumber a = RegisterFactorType(first, "A", "a", 1);
  const ConvTypeNumber b = RegisterFactorType(first, "B", "b", 2);
  const ConvTypeNumber c = RegisterFactorType(second, "C", "c", 1);

  RemoveConvFamily(first);
  // Removing a family twice, or a number that was never a family, is silent.
  RemoveConvFamily(first);  // no longer registered: nothing happens
  RemoveConvFamily(400);
  EXPECT_FALSE(GetConvFamilyInfo(first));
  EXPECT_FALSE(GetConvTypeInfo(a));
  // Inside the symbol list, a removed type gives an empty symbol, whereas a number never
  // registered, such as 2000, gives "-".
  EXPECT_EQ(ConvTypeSymbol(b), "") << "removed type inside the symbol list";
  EXPECT_EQ(SymbolToConvType("a"), IllegalConvType);
  EXPECT_EQ(ConvTypeDescription(c), "C");
  EXPECT_EQ(RegisterFactorType(second, "D", "d", 1), c + 1) << "freed numbers are not reused";
  EXPECT_EQ(AddConvFamily("First"), second + 1);

  // Same sequence after a reset: types get their old numbers, families new ones.
  ResetConvRegistry();
  EXPECT_EQ(ConvTypeSymbol(c), "-");
  const ConvFamilyNumber firstAgain = AddConvFamily("First");
  EXPECT_EQ(firstAgain, second + 2);
  EXPECT_EQ(RegisterFactorType(firstAgain, "A", "a", 1), a);
  EXPECT_EQ(RegisterFactorType(firstAgain, "B", "b", 2), b);
}

TEST_F(ConvRegistry, CaseInsensitiveTextComparison) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Case folding must work across scripts (Latin with diacritics, Greek, Cyrillic, Polish). Pairs
  // where an ASCII letter stands against a two-byte letter, or where a lone byte stands against a
  // full character, must not match.
  for (const Case& c : {Case{"Kilogram per cubic meter", "KILOGRAM PER CUBIC METER", true},
                        Case{"Réaumur", "RÉAUMUR", true}, Case{"µm", "Μm", true}, Case{"Åm", "åM", true},
                        Case{"Давление", "ДАВЛЕНИЕ", true}, Case{"Łódź", "łÓDŹ", true},
                        Case{"J/(kg·K)", "j/(KG·k)", true}, Case{"°C", "°F", false}, Case{"m", "m^2", false},
                        Case{"", "", true}, Case{"a\xB0", "A\xB0", true}, Case{"\xB0", "°", false},
                        // An ASCII letter beside a letter of two bytes, or a stray byte, at the same place.
                        Case{"Kelvin", "\u212Aelvin", false}, Case{"ae", "\u00C6", false}, Case{"mA", "m\xC1", false},
                        Case{"\u00C6b", "\u00E6B", true}})
    EXPECT_EQ(SameConvText(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace quelvor
