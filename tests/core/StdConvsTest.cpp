/*
 * Tests the standard unit-conversion registry: its contents against a tab-separated data table,
 * sample conversions, Julian dates, symbol lookup, the registration lifecycle, translated
 * re-registration, and conversions that run while another thread re-registers. The fixture
 * unregisters the standard types, resets the registry and clears the translator around each test,
 * so every test starts empty with numbering from the start.
 */
#include "core/UvlkStdConvs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quelvor {
namespace {

class StdConvs : public ::testing::Test {
 protected:
  void SetUp() override {
    UnregisterStdConversions();
    // The reset is needed: registering again after an unregister, with no reset, throws (see
    // CodesNeverShift).
    ResetConvRegistry();
  }
  void TearDown() override {
    // The translator is cleared first, so the next registration uses the untranslated texts.
    SetConvTranslator({});
    UnregisterStdConversions();
    ResetConvRegistry();
  }

  template <typename Fn>
  static std::string ErrorText(Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "<no exception>";
  }
};

// The standard table as published, kept apart from the code that registers it.
struct ExpectedType {
  ConvTypeNumber code = 0;
  int family = 0;
  ConvTypeNumber base = 0;
  std::string description, symbol;
  double factor = 0;  // 0: function pair
};

// Reads the rows code, family, base, description, symbol and factor, split by tabs. Blank lines
// and '#' lines are skipped, and an empty factor gives 0. A file that fails to open yields no
// rows, which the size assertion catches; a bad number makes stoi or stod throw.
std::vector<ExpectedType> ReadExpectedTypes() {
  std::ifstream in(std::string(QUELVOR_TEST_DATA_DIR) + "/conv/std-types.tsv");
  std::vector<ExpectedType> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string code, family, base, factor;
    ExpectedType row;
    std::getline(fields, code, '\t');
    std::getline(fields, family, '\t');
    std::getline(fields, base, '\t');
    std::getline(fields, row.description, '\t');
    std::getline(fields, row.symbol, '\t');
    std::getline(fields, factor, '\t');
    row.code = static_cast<ConvTypeNumber>(std::stoi(code));
    row.family = std::stoi(family);
    row.base = static_cast<ConvTypeNumber>(std::stoi(base));
    row.factor = factor.empty() ? 0 : std::stod(factor);
    rows.push_back(row);
  }
  return rows;
}

// A value inside each function type's domain, for the round trip.
double SampleValue(ConvTypeNumber code) {
  if (code == cuJulianDate) return 2451545.25;
  if (code == cuModifiedJulianDate) return 51544.75;
  return 12.345;
}

TEST_F(StdConvs, EveryTypeMatchesThePublishedTable) {
  RegisterStdConversions();
  const auto expected = ReadExpectedTypes();
  // A fatal check: a row-by-row loop alone would miss types left out of the file.
  ASSERT_EQ(expected.size(), StdConvTypeCount);
  for (const ExpectedType& row : expected) {
    SCOPED_TRACE(std::to_string(row.code) + " " + row.description);
    const auto info = GetConvTypeInfo(row.code);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Description(), row.description);
    EXPECT_EQ(ConvTypeSymbol(row.code), row.symbol);
    // The family column is a StdConvFamily index, mapped to the family number it was registered
    // under.
    EXPECT_EQ(info->ConvFamily(), StdConvFamilyNumber(static_cast<StdConvFamily>(row.family)));
    EXPECT_TRUE(SameConvFamily(row.code, row.base));
    if (row.factor != 0) {
      // For a factor type, 1 unit equals factor units of the base.
      EXPECT_DOUBLE_EQ(ConvertValue(1, row.code, row.base), row.factor);
    }
    const double x = SampleValue(row.code);
    // Converting to the base and back must give x within a relative 1e-9.
    EXPECT_NEAR(ConvertValue(ConvertValue(x, row.code, row.base), row.base, row.code), x, 1e-9 * std::fabs(x));
  }
  // The code just past the last standard type is not registered.
  EXPECT_FALSE(GetConvTypeInfo(StdConvTypeCount + 1));
  EXPECT_EQ(ConvFamilyDescription(StdConvFamilyNumber(StdConvFamily::Velocity)), "Velocity");
  EXPECT_EQ(ConvFamilyDescription(StdConvFamilyNumber(StdConvFamily::DynamicViscosity)), "Viscosity, dynamic");
}

TEST_F(StdConvs, Conversions) {
  RegisterStdConversions();
  struct Case {
    double value;
    ConvTypeNumber from, to;
    double expected;
  };
  // The tolerance is relative to the expected value, and absolute 1e-9 when that value is below 1.
  // For example, 20 °C is 68 °F, and -40 is the same on both scales.
  for (const Case& c : {Case{20, cuCelsius, cuFahrenheit, 68}, Case{0, cuCelsius, cuKelvin, 273.15},
                        Case{100, cuCelsius, cuReaumur, 80}, Case{80, cuReaumur, cuCelsius, 100},
                        Case{491.67, cuRankine, cuCelsius, 0}, Case{-40, cuFahrenheit, cuCelsius, -40},
                        Case{1000, cuKilogramPerCubicMeter, cuKilogramPerLiter, 1}, Case{1, cuBar, cuPascal, 100000},
                        Case{1, cuCentipoise, cuPascalSecond, 0.001}, Case{1, cuCentistokes, cuMeterSquaredPerSecond, 1e-6},
                        Case{1, 333, 336, 1.0 / 3600}, Case{36, cuKilogramPerHour, cuKilogramPerSecond, 0.01}})
    EXPECT_NEAR(ConvertValue(c.value, c.from, c.to), c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)))
        << c.value << " from " << c.from << " to " << c.to;

  // A temperature difference converts by 1.8 exactly: 4 K is 7.2 °R, not 7.199999424.
  for (const ConvTypeNumber degree : {cuDegreeFahrenheit, cuDegreeRankine}) {
    // Exact equality: 4 × 1.8 gives 7.2 both ways.
    EXPECT_EQ(ConvertValue(4, cuDegreeKelvin, degree), 4 * 1.8);
    EXPECT_EQ(ConvertValue(7.2, degree, cuDegreeKelvin), 4);
    EXPECT_EQ(ConvertValue(ConvertValue(0.125, cuDegreeCelsius, degree), degree, cuDegreeCelsius), 0.125);
  }

  // Different families with the same symbol do not mix.
  EXPECT_THROW(ConvertValue(1, cuCelsius, cuDegreeCelsius), EConversionError);
}

TEST_F(StdConvs, JulianDates) {
  RegisterStdConversions();
  // DateTime 0 is Julian date 2415018.5.
  EXPECT_DOUBLE_EQ(ConvertValue(0, cuDateTime, cuJulianDate), 2415018.5);
  EXPECT_DOUBLE_EQ(ConvertValue(2451545.0, cuJulianDate, cuDateTime), 36526.5);  // 1 Jan 2000, noon
  EXPECT_DOUBLE_EQ(ConvertValue(51544.0, cuModifiedJulianDate, cuDateTime), 36526);
  // The modified Julian date is the Julian date minus 2400000.5, so DateTime 0 is 15018 and one
  // day later is 15019.
  EXPECT_DOUBLE_EQ(ConvertValue(1, cuDays, cuModifiedJulianDate), 15019);
  // Before the epoch the time of day stays a positive fraction: -1.25 is 29 Dec 1899, 06:00.
  EXPECT_DOUBLE_EQ(DateTimeToJulianDate(-1.25), 2415017.75);
  EXPECT_DOUBLE_EQ(JulianDateToDateTime(2415017.75), -1.25);
  // First and last representable days.
  EXPECT_DOUBLE_EQ(JulianDateToDateTime(1721425.5), -693593);
  EXPECT_DOUBLE_EQ(JulianDateToDateTime(5373484.25), 2958465.75);

  // The message shows the value with two decimals.
  EXPECT_EQ(ErrorText([] { ConvertValue(0, cuJulianDate, cuDateTime); }),
            "0.00 Julian cannot be represented as a DateTime");
  // Values just outside the edges, huge values and NaN all raise std::range_error.
  for (const double bad : {1721425.4, 5373484.5, 1e300, -1e300, std::nan("")})
    EXPECT_THROW(JulianDateToDateTime(bad), std::range_error) << bad;
}

TEST_F(StdConvs, SymbolLookupsPreferTheLowestCode) {
  RegisterStdConversions();
  struct Case {
    const char* symbol;
    ConvTypeNumber code;
  };
  // Where several types share a symbol, the lowest code wins. Brackets are accepted and letter
  // case is ignored, so "TONS" gives 243.
  for (const Case& c : {Case{"°C", 113}, Case{"[K]", 114}, Case{"W", 225}, Case{"kW", 226}, Case{"J/(kg·K)", 273},
                        Case{"oz/gal", 145}, Case{"[kg/m^3]", 137}, Case{"TONS", 243}, Case{"µm", 4}})
    EXPECT_EQ(SymbolToConvType(c.symbol), c.code) << c.symbol;
  // Only the bracketed symbol changes; the text around it stays.
  EXPECT_EQ(ReplaceBracketSymbol("Density [kg/m^3]:", cuPoundPerCubicFoot), "Density [lb/ft^3]:");
  EXPECT_EQ(FindConvTypeByDescription("Kilogram per cubic meter"), cuKilogramPerCubicMeter);
  EXPECT_EQ(FindConvTypeByDescription("Watt"), std::nullopt);  // heat flow rate and power
}

TEST_F(StdConvs, RegistrationLifecycle) {
  RegisterStdConversions();
  // The error names the first family it finds already registered.
  EXPECT_EQ(ErrorText([] { RegisterStdConversions(); }), "Conversion family (Distance) already registered");
  const ConvFamilyNumber velocity = StdConvFamilyNumber(StdConvFamily::Velocity);
  // Velocity is numbered 23 families after Distance.
  EXPECT_EQ(velocity, StdConvFamilyNumber(StdConvFamily::Distance) + 23);

  // A language change: codes stay, families renumber after the old ones.
  SetConvTranslator([](std::string_view text) {
    std::string upper(text);
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return upper;
  });
  ReregisterStdConversions();
  // Distance now takes velocity + 1, after the old numbers, so Velocity was the highest of them.
  EXPECT_EQ(StdConvFamilyNumber(StdConvFamily::Distance), velocity + 1);
  EXPECT_EQ(ConvTypeDescription(cuMeters), "METERS");
  // Symbols are never passed through the translator.
  EXPECT_EQ(ConvTypeSymbol(cuMeters), "m");
  EXPECT_EQ(ConvTypeDescription(366), "MILE PER SECOND");
  EXPECT_EQ(ConvFamilyDescription(StdConvFamilyNumber(StdConvFamily::Density)), "DENSITY");
  EXPECT_DOUBLE_EQ(ConvertValue(1, cuBar, cuKiloPascal), 100);

  UnregisterStdConversions();
  // After unregistering, the family number is IllegalConvFamily and the type has no info.
  EXPECT_EQ(StdConvFamilyNumber(StdConvFamily::Distance), IllegalConvFamily);
  EXPECT_FALSE(GetConvTypeInfo(cuMeters));
}

TEST_F(StdConvs, LibraryTonSymbolSurvivesReregistration) {
  RegisterStdConversions(LibraryTonSymbol);
  // The LibraryTonSymbol choice is kept across ReregisterStdConversions, while the description
  // stays the standard one.
  EXPECT_EQ(ConvTypeSymbol(cuTonOfRefrigeration), "tons");
  ReregisterStdConversions();
  EXPECT_EQ(ConvTypeSymbol(cuTonOfRefrigeration), "tons");
  EXPECT_EQ(ConvTypeDescription(cuTonOfRefrigeration), "Ton of refrigeration");
}

TEST_F(StdConvs, CodesNeverShift) {
  // Registering again without a reset would hand out codes 367 and up.
  RegisterStdConversions();
  UnregisterStdConversions();
  // The throw leaves no family registered behind it.
  EXPECT_THROW(RegisterStdConversions(), EConversionError);
  EXPECT_FALSE(FindConvFamily("Distance"));

  // Ensure restarts the numbering when needed and is idempotent.
  EnsureStdConversions();
  const ConvFamilyNumber distance = StdConvFamilyNumber(StdConvFamily::Distance);
  EnsureStdConversions();
  EXPECT_EQ(StdConvFamilyNumber(StdConvFamily::Distance), distance);
  EXPECT_EQ(ConvTypeDescription(cuMeters), "Meters");
  EXPECT_EQ(ConvTypeDescription(366), "Mile per second");
}

TEST_F(StdConvs, ConvertersRunWhileAnotherThreadReregisters) {
  EnsureStdConversions();
  std::atomic<bool> stop{false};
  std::atomic<long> converted{0};
  std::atomic<long> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        try {
          if (std::fabs(ConvertValue(20, cuCelsius, cuFahrenheit) - 68) > 1e-12) ++wrong;
          if (std::fabs(ConvertValue(2, cuBar, cuKiloPascal) - 200) > 1e-12) ++wrong;
          // While the types are briefly gone the lookup may give 0; any other code is counted as
          // wrong.
          if (SymbolToConvType("kg/m^3") != cuKilogramPerCubicMeter && SymbolToConvType("kg/m^3") != 0) ++wrong;
          ConvTypeDescription(cuCentipoise);
          ReplaceBracketSymbol("Viscosity [Pa·s]", cuCentipoise);
          FindConvTypeByDescription("Centistokes");
          ++converted;
        } catch (const EConversionError&) {
          // The types are briefly gone during a re-registration.
        }
        // Readers that never pause can starve the writer of the reader-preferring lock.
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
    });
  }
  // At least 40 re-registrations, and more until the readers have made 100 conversions, so the
  // readers truly ran during the churn.
  for (int i = 0; i < 40 || converted < 100; ++i) ReregisterStdConversions();
  stop = true;
  for (auto& reader : readers) reader.join();

  EXPECT_EQ(wrong, 0);
  EXPECT_GT(converted, 0);
  // After the churn the registry is complete again.
  EXPECT_DOUBLE_EQ(ConvertValue(20, cuCelsius, cuFahrenheit), 68);
  EXPECT_EQ(ConvTypeSymbol(cuCentipoise), "cP");
}

}  // namespace
}  // namespace quelvor
