#include "controls/CvlkNumInpModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {
namespace {

using enum TDataType;
using enum TValidate;
using enum TNumericType;
using LeaveCheck = TvlkNumInpModel::LeaveCheck;
using KeyRoute = TvlkNumInpModel::KeyRoute;

// A model whose error boxes are recorded.
struct Edit : TvlkNumInpModel {
  Edit() {
    SetErrorSink([this](const std::string& message) { errors.push_back(message); });
    SetTextWritten([this](const std::string&) { ++writes; });
  }
  std::vector<std::string> errors;
  int writes = 0;
};

// Runs a test body with the program's decimal separator set to a comma.
struct CommaSeparator {
  CommaSeparator() { SetDecimalSeparator(','); }
  ~CommaSeparator() { SetDecimalSeparator('.'); }
};

TEST(NumInpFormat, GeneralExponentAndFixedTexts) {
  struct Case {
    long double value;
    TNumericType type;
    int digits;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0, ntGeneral, 12, 2, "0"},
      {1.5L, ntGeneral, 12, 2, "1.5"},
      {-2.25L, ntGeneral, 12, 2, "-2.25"},
      {1.0L / 3, ntGeneral, 12, 2, "0.333333333333"},
      {2.0L / 3, ntGeneral, 4, 2, "0.6667"},
      {123456789012.0L, ntGeneral, 12, 2, "123456789012"},
      {1234567890123.0L, ntGeneral, 12, 2, "1.23456789012E12"},
      {1e13L, ntGeneral, 12, 2, "1E13"},
      {0.00001L, ntGeneral, 12, 2, "0.00001"},
      {0.0000015L, ntGeneral, 12, 2, "1.5E-06"},
      {-0.0000015L, ntGeneral, 12, 0, "-1.5E-6"},
      {1.1e4932L, ntGeneral, 15, 0, "1.1E4932"},
      {-1.1e4932L, ntGeneral, 15, 0, "-1.1E4932"},
      {1.5L, ntExponent, 12, 2, "1.50000000000E+00"},
      {-0.00123L, ntExponent, 4, 3, "-1.230E-003"},
      {0, ntExponent, 3, 2, "0.00E+00"},
      {1.5L, ntFixed, 12, 2, "1.50"},
      {2.345678L, ntFixed, 12, 3, "2.346"},
      {1.23456789L, ntFixed, 4, 6, "1.235000"},
      {-0.001L, ntFixed, 12, 2, "0.00"},
      {42, ntFixed, 12, 0, "42"},
      {1e15L, ntFixed, 12, 2, "1E15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto format = c.type == ntGeneral ? FormatGeneral : c.type == ntExponent ? FormatExponent : FormatFixed;
    EXPECT_EQ(format(c.value, c.digits, c.decimals, '.'), c.text);
  }
  for (const long double value : {std::numeric_limits<long double>::infinity(),
                                  -std::numeric_limits<long double>::infinity(),
                                  std::numeric_limits<long double>::quiet_NaN()}) {
    for (const auto format : {FormatGeneral, FormatExponent, FormatFixed}) {
      EXPECT_EQ(format(value, 12, 2, '.'), "NA") << static_cast<double>(value);
    }
  }
  EXPECT_EQ(FormatFixed(1.5L, 12, 2, ','), "1,50");
  EXPECT_EQ(FormatExponent(1.5L, 3, 2, ','), "1,50E+00");
}

TEST(NumInpModel, CreatedWithTheDefaults) {
  Edit edit;
  EXPECT_EQ(edit.Text(), "0");
  EXPECT_EQ(edit.Decimals(), 2);
  EXPECT_EQ(edit.Digits(), 12);
  EXPECT_EQ(edit.Min(), -1.1e4932L);
  EXPECT_EQ(edit.Max(), 1.1e4932L);
  EXPECT_EQ(edit.NumericType(), ntGeneral);
  EXPECT_EQ(edit.Datatype(), dtExtended);
  EXPECT_EQ(edit.Validate(), vaMessage);
  edit.SetValidate(vaNone);
  edit.SetValue(1.15e4932L);
  edit.SetValidate(vaMessage);
  EXPECT_EQ(edit.StoredValue(), 1.1e4932L) << "onto the nearer limit";
  EXPECT_TRUE(edit.errors.empty());
}

TEST(NumInpModel, ValueReadKeepsTheLastGoodValueWhileTyping) {
  CommaSeparator comma;
  Edit edit;
  edit.SetText("1,5");
  EXPECT_EQ(edit.GetValue(), 1.5L);
  for (const char* incomplete : {"", "-", ",", "1,5e", "1.5"}) {
    SCOPED_TRACE(incomplete);
    edit.SetText(incomplete);
    EXPECT_EQ(edit.GetValue(), 1.5L);
  }
  EXPECT_TRUE(edit.errors.empty()) << "typing never shows a box";
  edit.SetText("  -2,5E1 ");
  EXPECT_EQ(edit.GetValue(), -25.0L);
  edit.SetDatatype(dtInteger);
  edit.SetRange(0, 10);
  edit.SetText("75");
  EXPECT_EQ(edit.GetValue(), 75.0L) << "the read does not limit";
  edit.SetText("7,5");
  EXPECT_EQ(edit.GetValue(), 75.0L) << "an integer field takes no fraction, not even rounded";
}

// Every character typed goes in as typed, in every data type, so that a
// text that is no number is named when left; only control characters are no
// text.
TEST(NumInpModel, KeyFilterKeepsEveryTypedCharacter) {
  struct Case {
    char32_t key;
    KeyRoute route;
  };
  const Case cases[] = {{'7', KeyRoute::Direct},       {'+', KeyRoute::Direct},       {'-', KeyRoute::Direct},
                        {8, KeyRoute::Direct},         {'E', KeyRoute::Normal},       {'.', KeyRoute::Normal},
                        {',', KeyRoute::Normal},       {'O', KeyRoute::Normal},       {'x', KeyRoute::Normal},
                        {' ', KeyRoute::Normal},       {U'\u2212', KeyRoute::Normal}, {U'\uFF11', KeyRoute::Normal},
                        {U'\u00B0', KeyRoute::Normal}, {13, KeyRoute::Discard},       {22, KeyRoute::Discard},
                        {127, KeyRoute::Discard}};
  for (const Case& c : cases) EXPECT_EQ(TvlkNumInpModel::FilterKey(c.key), c.route) << static_cast<int>(c.key);
}

// One text means one number on a desktop: its own separator, or where that
// is ',' a '.' that cannot be thousands grouping. Any other text is named as
// typed when the field is left, and the value of before stays.
TEST(NumInpModel, ATextIsReadByTheOneRuleOfItsDesktop) {
  struct Case {
    char separator;
    const char* typed;
    std::optional<double> value;  // nothing: named on leaving
    const char* shown;            // after leaving
  };
  const Case cases[] = {
      {'.', "0,4285", {}, "0,4285"},   {'.', "1026,4", {}, "1026,4"},   {'.', "1.500", 1.5, "1.5"},
      {'.', "1,500", {}, "1,500"},     {',', "1.500", {}, "1.500"},     {',', "-12.500.000", {}, "-12.500.000"},
      {',', "1.031,5", {}, "1.031,5"}, {',', "12.5", 12.5, "12,5"},     {',', "1,500", 1.5, "1,5"},
      {',', "0.998", 0.998, "0,998"},  {',', "1.5E-3", 0.0015, "0,0015"}, {',', "1.500E2", 150.0, "150"},
      {'.', "\u221212", -12.0, "-12"}, {',', "\u20132,5", -2.5, "-2,5"}, {'.', "-1O", {}, "-1O"},
      {'.', "0x10", {}, "0x10"},       {'.', "1e400", {}, "1e400"},     {',', "-1E+400", {}, "-1E+400"},
      {'.', "1e-400", {}, "1e-400"},   {'.', "1e-310", 1e-310, "1E-310"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " with " + c.separator);
    SetDecimalSeparator(c.separator);
    Edit edit;
    edit.SetValue(7);
    edit.SetText(c.typed);
    EXPECT_EQ(static_cast<double>(edit.GetValue()), c.value.value_or(7))
        << "the value follows the text only when it is a number";
    EXPECT_EQ(edit.CheckOnLeaving(), c.value ? LeaveCheck::Accepted : LeaveCheck::NotANumber);
    EXPECT_EQ(static_cast<double>(edit.StoredValue()), c.value.value_or(7));
    EXPECT_EQ(edit.Text(), c.shown);
    const std::vector<std::string> named{"'" + std::string(c.typed) + "' is not a valid numeric input."};
    EXPECT_EQ(edit.errors, c.value ? std::vector<std::string>{} : named);
  }
  SetDecimalSeparator('.');
}

TEST(NumInpModel, CheckOnLeavingByValidation) {
  struct Case {
    TValidate validate;
    const char* typed;
    LeaveCheck result;
    long double value;
    const char* shown;
    const char* message;
  };
  const Case cases[] = {
      {vaSilent, "150", LeaveCheck::Refused, 100, "100", nullptr},
      {vaSilent, "-3", LeaveCheck::Refused, 0, "0", nullptr},
      {vaSilent, "42,0", LeaveCheck::NotANumber, 50, "42,0", "'42,0' is not a valid numeric input."},
      {vaMessage, "150", LeaveCheck::Refused, 150, "150", "Value= \n\r150\n\rValue must be between 0 and 100"},
      {vaMessage, "", LeaveCheck::NotANumber, 50, "", "'' is not a valid numeric input."},
      {vaMessage, "1.50", LeaveCheck::Accepted, 1.5L, "1.5", nullptr},
      {vaNone, "150", LeaveCheck::Accepted, 150, "150", nullptr},
      {vaNone, "+2e1", LeaveCheck::Accepted, 20, "20", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Edit edit;
    edit.SetRange(0, 100);
    edit.SetValue(50);
    edit.SetValidate(c.validate);
    edit.SetText(c.typed);
    EXPECT_EQ(edit.CheckOnLeaving(), c.result);
    EXPECT_EQ(edit.StoredValue(), c.value);
    EXPECT_EQ(edit.Text(), c.shown);
    EXPECT_EQ(edit.errors, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

TEST(NumInpModel, IntegerTypeLeftWithASignAfterTheDigitsIsNoNumber) {
  Edit edit;
  edit.SetDatatype(dtInteger);
  edit.SetText("5-");
  EXPECT_EQ(edit.CheckOnLeaving(), LeaveCheck::NotANumber);
  EXPECT_EQ(edit.errors, std::vector<std::string>{"'5-' is not a valid numeric input."});
  edit.SetValue(2.5L);
  EXPECT_EQ(edit.Text(), "2");
  EXPECT_EQ(edit.StoredValue(), 2.0L) << "ties to even";
  edit.SetText("3.5");
  EXPECT_EQ(edit.CheckOnLeaving(), LeaveCheck::NotANumber) << "a fraction is refused, not rounded";
  EXPECT_EQ(edit.errors.back(), "'3.5' is not a valid numeric input.");
  EXPECT_EQ(edit.StoredValue(), 2.0L);
  edit.SetText("-4");
  EXPECT_EQ(edit.CheckOnLeaving(), LeaveCheck::Accepted);
  EXPECT_EQ(edit.Text(), "-4");
}

TEST(NumInpModel, MessagesAreTranslatedAndFilledByPosition) {
  SetTextTranslator([](std::string_view, std::string_view text) {
    if (text == "Value must be between %1 and %2") return std::string("%2 >= Wert >= %1 (%3)");
    if (text == "'%1' is not a valid numeric input.") return std::string("Keine Zahl: \xC2\xBB%1\xC2\xAB");
    return std::string(text);
  });
  Edit edit;
  edit.SetRange(-5, 5);
  edit.SetText("9");
  edit.CheckOnLeaving();
  edit.SetText("%1%s%n");
  edit.CheckOnLeaving();
  SetTextTranslator({});
  ASSERT_EQ(edit.errors.size(), 2u);
  EXPECT_EQ(edit.errors[0], "Value= \n\r9\n\r5 >= Wert >= -5 (%3)");
  EXPECT_EQ(edit.errors[1], "Keine Zahl: \xC2\xBB%1%s%n\xC2\xAB") << "the text is never read as a format";
}

TEST(NumInpModel, LimitSettersAreOrderDependentAndSetRangeIsNot) {
  Edit edit;
  edit.SetRange(0, 10);
  edit.SetValue(5);
  edit.SetMin(50);  // above the maximum: becomes the maximum
  EXPECT_EQ(edit.Min(), 10);
  EXPECT_EQ(edit.StoredValue(), 10);
  edit.SetMax(100);
  EXPECT_EQ(edit.Min(), 10) << "the order of the two setters decides";

  edit.SetRange(0, 10);
  EXPECT_EQ(edit.StoredValue(), 10);
  edit.SetRange(100, 50);
  EXPECT_EQ(edit.Min(), 50);
  EXPECT_EQ(edit.Max(), 100);
  EXPECT_EQ(edit.StoredValue(), 50);
  EXPECT_EQ(edit.Text(), "50");
  edit.SetMax(20);  // below the minimum: becomes the minimum, the value follows
  EXPECT_EQ(edit.Max(), 50);
  EXPECT_EQ(edit.StoredValue(), 50);
  edit.SetMin(NAN);
  EXPECT_EQ(edit.Min(), 50);
  EXPECT_TRUE(edit.errors.empty());
}

TEST(NumInpModel, DataTypeChangeClampsLimitsAndValueIntoTheType) {
  Edit edit;
  edit.SetValidate(vaNone);
  edit.SetMin(-5);
  edit.SetMax(1000);
  edit.SetValue(300);
  edit.SetNumericType(ntFixed);
  edit.SetDatatype(dtByte);
  EXPECT_EQ(edit.Min(), 0);
  EXPECT_EQ(edit.Max(), 255);
  EXPECT_EQ(edit.StoredValue(), 255) << "onto the nearer limit, not 0";
  EXPECT_EQ(edit.Text(), "255");
  EXPECT_EQ(edit.NumericType(), ntGeneral);

  Edit inner;
  inner.SetValidate(vaNone);
  inner.SetRange(10, 20);
  inner.SetValue(-300);
  inner.SetDatatype(dtShortint);
  EXPECT_EQ(inner.StoredValue(), 10) << "0 would lie outside 10..20";
  inner.SetValue(15.5L);
  inner.SetDatatype(dtExtended);
  EXPECT_EQ(inner.Text(), "16") << "an integer type has rounded the stored value";
}

TEST(NumInpModel, ValidationSwitchedOnPutsAnOutsideValueOntoTheNearerLimit) {
  struct Case {
    long double value;
    TValidate validate;
    long double kept;
  };
  const Case cases[] = {{10, vaMessage, 0}, {-60, vaMessage, -50}, {10, vaSilent, 0}, {-20, vaMessage, -20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    Edit edit;
    edit.SetValidate(vaNone);
    edit.SetRange(-50, 0);
    edit.SetValue(c.value);
    edit.SetValidate(c.validate);
    EXPECT_EQ(edit.StoredValue(), c.kept);
    EXPECT_EQ(edit.Text(), FormatGeneral(c.kept, 12, 2, '.'));
    EXPECT_TRUE(edit.errors.empty());
  }
}

TEST(NumInpModel, TheProgramsValuesOutsideTheLimitsAreLimitedWithoutABox) {
  for (const TValidate validate : {vaMessage, vaSilent}) {
    Edit edit;
    edit.SetRange(0, 100);
    edit.SetValidate(validate);
    edit.SetValue(150);
    EXPECT_EQ(edit.StoredValue(), 100);
    EXPECT_EQ(edit.Text(), "100");
    edit.SetValue(-3);
    EXPECT_EQ(edit.Text(), "0");
    EXPECT_TRUE(edit.errors.empty());
  }
  Edit free;
  free.SetRange(0, 100);
  free.SetValidate(vaNone);
  free.SetValue(150);
  EXPECT_EQ(free.Text(), "150");
}

TEST(NumInpModel, SettersWithoutChangeDoNotRewriteTheText) {
  Edit edit;
  edit.SetValue(12.5L);
  edit.SetText("12.50");  // the user typed the same number
  const int writes = edit.writes;
  edit.SetValue(12.5L);
  edit.SetDigits(12);
  edit.SetDecimals(2);
  edit.SetValidate(vaMessage);
  EXPECT_EQ(edit.Text(), "12.50");
  EXPECT_EQ(edit.writes, writes);
  edit.SetValue(NAN);
  edit.SetValue(INFINITY);
  EXPECT_EQ(edit.StoredValue(), 12.5L);

  edit.SetValue(12.25L);
  edit.SetNumericType(ntFixed);
  EXPECT_EQ(edit.Text(), "12.25");
  edit.SetNumericType(ntFixed);
  EXPECT_EQ(edit.NumericType(), ntFixed) << "choosing the format again keeps it";
  edit.SetValue(3);
  EXPECT_EQ(edit.Text(), "3.00");
  edit.SetDatatype(dtWord);
  edit.SetNumericType(ntExponent);
  EXPECT_EQ(edit.NumericType(), ntGeneral) << "integer types keep the general format";
}

TEST(NumInpModel, TypedReadsRangeAndRounding) {
  struct Case {
    long double value;
    int asByte, asInteger, asLongint, asShortint, asWord;
  };
  const Case cases[] = {
      {2.5L, 2, 2, 2, 2, 2},
      {3.5L, 4, 4, 4, 4, 4},
      {-2.5L, 0, -2, -2, -2, 0},
      {255.5L, 0, 256, 256, 0, 256},
      {70000, 0, 0, 70000, 0, 0},
      {-2147483648.0L, 0, 0, 0, 0, 0},
      {-2147483647.0L, 0, 0, -2147483647, 0, 0},
      {-128, 0, -128, -128, -128, 0},
      {65535, 0, 0, 65535, 0, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    Edit edit;
    edit.SetValue(c.value);
    EXPECT_EQ(edit.AsByte(), c.asByte);
    EXPECT_EQ(edit.AsInteger(), c.asInteger);
    EXPECT_EQ(edit.AsLongint(), c.asLongint);
    EXPECT_EQ(edit.AsShortint(), c.asShortint);
    EXPECT_EQ(edit.AsWord(), c.asWord);
  }
  Edit edit;
  edit.SetValue(1e39L);
  EXPECT_EQ(edit.AsSingle(), 0.0f);
  EXPECT_EQ(edit.AsReal(), 0.0);
  EXPECT_EQ(edit.AsDouble(), 1e39);
  edit.SetValue(1e309L);
  EXPECT_EQ(edit.AsDouble(), 0.0);
  edit.SetValue(0.1L);
  EXPECT_EQ(edit.AsSingle(), 0.1f);
  EXPECT_NE(edit.AsReal(), 0.1) << "six-byte reals hold 40 bits";
  EXPECT_NEAR(edit.AsReal(), 0.1, 0.1 * std::ldexp(1.0, -40));
}

// A field holds the number it is given in full. Where a given value has more
// digits than the decimals, the text shows as many as it takes; a value with
// more digits than any typed number (a unit conversion's) is shown as a
// computed one, without its noise digits.
TEST(NumInpModel, TheTextShowsTheNumberTheFieldHolds) {
  struct Case {
    TNumericType type;
    bool typed;  // typed and left, else set by the program
    long double value;
    const char* shown;
    double held;
  };
  const Case cases[] = {
      {ntFixed, true, 0.125L, "0,125", 0.125},
      {ntFixed, true, -12.625L, "-12,625", -12.625},
      {ntFixed, false, 0.0351L, "0,0351", 0.0351},
      {ntFixed, false, 0.825L, "0,825", 0.825},
      {ntFixed, false, 20, "20,00", 20},
      {ntFixed, false, 1e-7L, "0,0000001", 1e-7},
      {ntFixed, true, 1.2345678901234L, "1,2345678901234", 1.2345678901234},
      {ntFixed, false, 2.469 * 0.0254, "0,0627126", 2.469 * 0.0254},
      {ntFixed, false, 2.0 / 0.3048, "6,562", 2.0 / 0.3048},
      {ntFixed, false, 1e-30L, "1E-30", 1e-30},
      {ntGeneral, false, 0.0351L, "0,0351", 0.0351},
      {ntGeneral, true, 1.2345678901234L, "1,2345678901234", 1.2345678901234},
      {ntExponent, false, 0.125L, "1,25E-01", 0.125},
  };
  const CommaSeparator comma;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Edit edit;
    edit.SetNumericType(c.type);
    edit.SetDigits(c.type == ntExponent ? 2 : 12);
    if (c.typed) {
      edit.SetText(FormatGeneral(c.value, 18, 2, ','));
      EXPECT_EQ(edit.CheckOnLeaving(), LeaveCheck::Accepted);
    } else {
      edit.SetValue(c.value);
    }
    EXPECT_EQ(edit.Text(), c.shown);
    EXPECT_EQ(static_cast<double>(edit.StoredValue()), c.held);
    EXPECT_EQ(edit.Number(), edit.StoredValue()) << "the text stands for the value";
  }
}

// A number given as the user's (a document's) is held to its last digit
// whatever the field's decimals, and shown as typed where it has the digits
// of a typed number; a text that is no number in a field taken
// out of sight gives way to the number last shown, not to the prefix read
// while it was typed, and an allowed empty text stays.
TEST(NumInpModel, ANumberGivenAsTypedIsHeldWholeAndAFieldOutOfSightKeepsItsLastGoodNumber) {
  const CommaSeparator comma;
  for (const auto& [value, shown] :
       {std::pair{-12.345, "-12,345"}, std::pair{0.1 + 0.2, "0,3000"}, std::pair{5.0, "5,00"},
        std::pair{1.2345678901234, "1,2345678901234"},
        // -12.587 °C saved in °F after passing through kelvin
        std::pair{(-12.587 + 273.15 - 273.15) * 9 / 5 + 32, "9,3434"}}) {
    SCOPED_TRACE(shown);
    Edit edit;
    edit.SetNumericType(ntFixed);
    edit.SetValue(value);
    EXPECT_EQ(edit.Text(), shown);
    EXPECT_EQ(static_cast<double>(edit.StoredValue()), value);
    EXPECT_EQ(edit.Number(), edit.StoredValue());
  }

  Edit edit;
  edit.SetNumericType(ntFixed);
  edit.SetValue(30);
  edit.SetText("3");
  edit.SetText("3O");
  edit.KeepLastGoodNumber();
  EXPECT_EQ(edit.Text(), "30,00");
  EXPECT_EQ(edit.StoredValue(), 30);
  EXPECT_TRUE(edit.errors.empty());
  edit.SetEmptyAllowed(true);
  edit.SetText("");
  edit.KeepLastGoodNumber();
  EXPECT_EQ(edit.Text(), "");
}

// What the program computes is held in full and shown to the field's
// decimals and to at least four significant digits, whole where its
// exact decimal form takes at most two digits more; never with noise digits.
TEST(NumInpModel, AComputedValueIsHeldInFullAndShownByTheFieldsRule) {
  struct Case {
    TNumericType type;
    long double value;
    const char* shown;
  };
  const Case cases[] = {
      {ntFixed, -22.5162097854665L, "-22,52"},  // a counterpart freezing point
      {ntFixed, 36.2335012L, "36,23"},
      {ntFixed, 30.00092357L, "30,00"},
      {ntFixed, 7.199999424L, "7,200"},
      {ntFixed, 27.3 / 25.4, "1,075"},  // a catalogue pipe in inches
      {ntFixed, 9.99996L, "10,00"},
      {ntFixed, 65.6168 * 0.3048, "20,00"},  // feet back into metres
      {ntFixed, -12.587 * 9 / 5 + 32, "9,3434"},  // -12.587 °C in °F, its last bit off
      {ntFixed, (-12.587 + 273.15 - 273.15) * 9 / 5 + 32, "9,3434"},  // through kelvin
      {ntFixed, 26 / 25.4 * 25.4, "26,00"},       // 26 mm through inches
      {ntFixed, 12345.678L, "12345,678"},
      {ntFixed, 0.0351L, "0,03510"},
      {ntFixed, -0.000123456L, "-0,000123456"},
      {ntFixed, -0.0001234567L, "-0,0001235"},
      {ntFixed, 0.999996L, "1,000"},
      {ntFixed, 0.99996L, "0,99996"},
      {ntFixed, 0.0999964L, "0,1000"},
      {ntFixed, -0.001L, "-0,001000"},
      {ntFixed, 0, "0,00"},
      {ntFixed, 1e-30L, "1E-30"},
      {ntGeneral, 0.0015000000000000001L, "0,0015"},
      {ntGeneral, 0.0457 / 25.4, "0,001799"},  // a roughness in inches
      {ntGeneral, 2.0L / 3, "0,6667"},
  };
  const CommaSeparator comma;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Edit edit;
    edit.SetNumericType(c.type);
    edit.SetDigits(c.type == ntGeneral ? 6 : 12);
    edit.SetComputedValue(c.value);
    EXPECT_EQ(edit.Text(), c.shown);
    EXPECT_EQ(static_cast<double>(edit.StoredValue()), static_cast<double>(c.value));
    EXPECT_EQ(edit.Number(), edit.StoredValue()) << "the text stands for the value held";
    // Left without an edit, it stays as it is.
    EXPECT_EQ(edit.CheckOnLeaving(), LeaveCheck::Accepted);
    EXPECT_EQ(edit.Text(), c.shown);
    EXPECT_EQ(static_cast<double>(edit.StoredValue()), static_cast<double>(c.value));
  }
  Edit whole;
  whole.SetDatatype(dtInteger);
  whole.SetComputedValue(2.6L);
  EXPECT_EQ(whole.Text(), "3");
  Edit limited;
  limited.SetNumericType(ntFixed);
  limited.SetRange(0, 0.99996L);
  limited.SetComputedValue(0.99996L);
  EXPECT_EQ(static_cast<double>(limited.StoredValue()), 0.99996);
}

// A unit switch changes how the number is shown, never the number: converted
// there and back it is the same quantity, also once the typed text is gone.
TEST(NumInpModel, AUnitSwitchKeepsTheQuantity) {
  const auto fahrenheit = [](double c) { return c * 9 / 5 + 32; };
  const auto celsius = [](double f) { return (f - 32) * 5 / 9; };
  Edit edit;
  edit.SetNumericType(ntFixed);
  edit.SetText("-12.587");
  edit.ShowInBasis(1, fahrenheit(-12.587));
  EXPECT_EQ(edit.Text(), "9.3434");
  EXPECT_EQ(edit.Number(), static_cast<long double>(fahrenheit(-12.587)));
  edit.ForgetTyped();
  edit.ShowInBasis(0, celsius(static_cast<double>(*edit.Number())));
  EXPECT_EQ(edit.Text(), "-12.587");
  EXPECT_EQ(edit.Number(), static_cast<long double>(-12.587));
  EXPECT_EQ(edit.CheckOnLeaving(), LeaveCheck::Accepted);
  EXPECT_EQ(edit.Number(), static_cast<long double>(-12.587));
}

// A field remembers what the user typed and in which unit or mode (its
// basis) until he edits it: switching away and back returns it exactly.
TEST(NumInpModel, WhatWasTypedComesBackInItsBasis) {
  const auto typed = [](const char* text) {
    auto edit = std::make_unique<Edit>();
    edit->SetNumericType(ntFixed);
    edit->SetText(text);
    return edit;
  };
  {
    auto edit = typed("30");
    edit->ShowInBasis(1, 28.913457L);
    EXPECT_EQ(edit->Text(), "28.91");
    EXPECT_FALSE(edit->ShowsTyped());
    // The program's numbers in the other basis leave the memory alone.
    edit->SetComputedValue(29.00001L);
    edit->ShowInBasis(2, std::nullopt);
    edit->ShowNoNumber("-");
    edit->ShowInBasis(0, 29.99966952L);
    EXPECT_EQ(edit->Text(), "30");
    EXPECT_EQ(edit->StoredValue(), 30);
    EXPECT_TRUE(edit->ShowsTyped());
    // And again, from the text brought back.
    edit->ShowInBasis(1, 28.913457L);
    edit->ShowInBasis(0, 29.99966952L);
    EXPECT_EQ(edit->Text(), "30");
  }
  {
    // Left, the typed text is the one the field wrote; it comes back so.
    auto edit = typed("0.125");
    EXPECT_EQ(edit->CheckOnLeaving(), LeaveCheck::Accepted);
    edit->ShowInBasis(7, 0.225L);
    edit->ShowInBasis(0, 0.12499999L);
    EXPECT_EQ(edit->Text(), "0.125");
    EXPECT_EQ(edit->StoredValue(), 0.125L);
  }
  struct Forgetting {
    const char* what;
    void (*act)(Edit&);
  };
  const Forgetting forgetting[] = {
      {"typed over", [](Edit& e) { e.SetText("29"); }},
      {"another input typed", [](Edit& e) { e.ForgetTyped(); }},
      {"a given number", [](Edit& e) { e.SetValue(29); }},
      {"another meaning", [](Edit& e) { e.SetBasis(1); }},
  };
  for (const Forgetting& f : forgetting) {
    SCOPED_TRACE(f.what);
    auto edit = typed("30");
    edit->ShowInBasis(1, 28.913457L);
    f.act(*edit);
    edit->ShowInBasis(0, 29.5L);
    EXPECT_NE(edit->Text(), "30");
  }
  // A program's number where the user's of the same basis stood replaces it.
  auto edit = typed("30");
  edit->SetComputedValue(31);
  edit->ShowInBasis(1, 5.0L);
  edit->ShowInBasis(0, 31.0L);
  EXPECT_EQ(edit->Text(), "31.00");
}

// A number typed or pasted with every digit of a double (as scripts,
// calculators and spreadsheets print one) is that double: shown as typed
// wherever the field's own form would cut it, on either desktop and in
// either form, after a switch of unit there and back, and in a document's
// copy (its number and the text shown).
TEST(NumInpModel, ATypedNumberKeepsEveryDigit) {
  struct Case {
    const char* typed;  // with '.'
    const char* fixed;  // as a field of two decimals shows it
    const char* general;
  };
  const Case cases[] = {
      // 17 digits that are not the shortest text of their double (...013)
      {"-12.587062938182014", "-12.587062938182014", "-12.587062938182014"},
      {"1.2345678901234567", "1.2345678901234567", "1.2345678901234567"},
      {"3.141592653589793", "3.141592653589793", "3.141592653589793"},
      {"0.1000000000000001", "0.1000000000000001", "0.1000000000000001"},
      // 15 digits whose first twelve look like a conversion's noise
      {"1.00000000000001", "1.00000000000001", "1.00000000000001"},
      {"-0.00000000000012345678901234567", "-0.00000000000012345678901234567", "-0.00000000000012345678901234567"},
      {"-1.2587062938182014e1", "-12.587062938182014", "-1.2587062938182014e1"},
      {"1.2345678e+01", "12.345678", "12.345678"},
      {"1.5", "1.50", "1.5"},
  };
  for (const char separator : {'.', ','}) {
    SetDecimalSeparator(separator);
    for (const Case& c : cases) {
      for (const TNumericType type : {ntFixed, ntGeneral}) {
        const auto local = [separator](std::string text) {
          std::replace(text.begin(), text.end(), '.', separator);
          return text;
        };
        const std::string shown = local(type == ntFixed ? c.fixed : c.general);
        const long double number = std::strtod(c.typed, nullptr);
        SCOPED_TRACE(shown);
        Edit edit;
        edit.SetNumericType(type);
        edit.SetText(local(c.typed));
        EXPECT_EQ(edit.Number(), number);
        EXPECT_EQ(edit.CheckOnLeaving(), LeaveCheck::Accepted);
        EXPECT_EQ(edit.Text(), shown);
        EXPECT_EQ(edit.Number(), number);
        edit.ShowInBasis(1, number * 2);
        edit.ShowInBasis(0, number);
        EXPECT_EQ(edit.Text(), shown);
        EXPECT_EQ(edit.Number(), number);

        Edit reopened;
        reopened.SetNumericType(type);
        reopened.SetSavedValue(*edit.Number(), edit.SavedText());
        EXPECT_EQ(reopened.Text(), shown);
        EXPECT_EQ(reopened.Number(), number);
        EXPECT_TRUE(reopened.ShowsTyped());
      }
    }
  }
  SetDecimalSeparator('.');
}

// A number a document kept comes back as its field showed it: one shown
// rounded (converted or computed) by the computed rule, with its full value
// held; one saved without a text by the rule for the program's numbers.
TEST(NumInpModel, ASavedNumberComesBackAsItsFieldShowedIt) {
  struct Case {
    long double value;
    const char* saved;
    const char* shown;
    bool typed;
  };
  const Case cases[] = {
      {2.5 * 0.0254, "0.06350", "0.06350", true},   // reads as the number: as shown
      {22.625 / 25.4, "0.8907", "0.8907", false},  // rounded: computed
      {22.625 / 25.4, "", "0.8907", false},        // an earlier document's
      {20.00000064L, "20.00", "20.00", false},
      {-12.5, "-12.5", "-12.5", true},             // as saved, though the field would write -12.50
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Edit edit;
    edit.SetNumericType(ntFixed);
    edit.SetSavedValue(c.value, c.saved);
    EXPECT_EQ(edit.Text(), c.shown);
    EXPECT_EQ(static_cast<double>(*edit.Number()), static_cast<double>(c.value));
    if (*c.saved != 0) {
      EXPECT_EQ(edit.ShowsTyped(), c.typed);
    }
  }
}

// A document's number outside the field's limits (a hand-edited document,
// or one saved before the field was left) is what the user who typed it
// sees: held and shown as saved, refused with the limits when the field is
// left; never put onto the nearer limit.
TEST(NumInpModel, ASavedNumberOutsideTheLimitsIsHeldAsSavedAndRefusedOnLeaving) {
  struct Case {
    long double value;
    const char* saved;
    const char* shown;
  };
  const Case cases[] = {
      {-5, "-5", "-5"},                  // as typed
      {-1.23456, "-1.23", "-1.23456"},   // shown rounded: computed
      {-2.5, "", "-2.50"},               // an earlier document's, without a text
      {2e300L, "2E300", "2E300"},        // above the highest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    Edit edit;
    edit.SetNumericType(ntFixed);
    edit.SetRange(1e-10L, 1e300L);
    edit.SetSavedValue(c.value, c.saved);
    EXPECT_EQ(edit.Text(), c.shown);
    EXPECT_EQ(static_cast<double>(*edit.Number()), static_cast<double>(c.value));
    EXPECT_EQ(edit.SavedText(), c.shown) << "saved again as shown";
    EXPECT_EQ(edit.CheckOnLeaving(), LeaveCheck::Refused);
    ASSERT_EQ(edit.errors.size(), 1U);
    EXPECT_EQ(edit.errors[0], edit.OutOfRangeMessage(c.value));
    EXPECT_EQ(static_cast<double>(*edit.Number()), static_cast<double>(c.value)) << "refused, not changed";
  }
}

// A conversion a double cannot hold (1.7e308 kg/h in lb/h) is not
// available: "NA", no number to compute with, never the number unconverted;
// nothing writes the number of the other unit over it, and the unit it was
// typed in brings it back.
TEST(NumInpModel, AConversionBeyondADoubleIsNotAvailable) {
  Edit edit;
  edit.SetNumericType(ntFixed);
  edit.SetText("1.7e308");
  EXPECT_EQ(edit.CheckOnLeaving(), LeaveCheck::Accepted);
  const double pounds = 1.7e308 * 2.2046226218487757;  // a double's conversion
  edit.ShowInBasis(1, pounds);
  EXPECT_EQ(edit.Text(), "NA");
  EXPECT_FALSE(edit.Number());
  edit.KeepLastGoodNumber();
  edit.SetDecimals(3);
  edit.SetRange(-1e300, 1e300);
  EXPECT_EQ(edit.Text(), "NA");
  EXPECT_EQ(edit.CheckOnLeaving(), LeaveCheck::NotANumber);
  edit.ShowInBasis(0, std::nullopt);
  EXPECT_EQ(edit.Number(), static_cast<long double>(1.7e308));
  EXPECT_EQ(edit.Text(), "1.7E308");
}

TEST(NumInpModel, FillPositionalReadsEachPlaceholderOnce) {
  EXPECT_EQ(FillPositional("%2 then %1, 100%", {"a%2", "b"}), "b then a%2, 100%");
  EXPECT_EQ(FillPositional("%3 stays", {"x"}), "%3 stays");
}

}  // namespace
}  // namespace quelvor
