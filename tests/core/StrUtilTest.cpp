/*
 * Tests the text and number conversions of vlkStrUtil. These are report formatting with a chosen
 * decimal separator, the exact text of an input value, the in-place trim functions, and the plain
 * float and integer parsers. FormatNumberNA without a separator argument reads a global setting,
 * so the test that changes it puts '.' back.
 */
#include "core/vlkStrUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace quelvor {
namespace {

// Swaps each point for a comma, so one expected text serves both separators; this holds only
// because no expected text uses a point for anything else.
std::string Comma(std::string text) {
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

TEST(FormatNumberNA, FollowsTheNumberToTextRuleWithEitherSeparator) {
  struct Case {
    double value;
    const char* text;
  };
  // Four significant digits below 100, one decimal from 100 on, E form below 1e-3, zero for |v| <=
  // 1e-12, NA at -1.1e38 and below. The form is picked before rounding: 99.996 stays two-decimal
  // as "100.00", and 0.0009996 stays E form as "1.00E-3".
  const Case cases[] = {
      {-1.7e308, "NA"},       {-1.1e38, "NA"},          {-1e30, "-1E30"},
      {0, "0.000"},           {1e-13, "0.000"},         {-1e-12, "0.000"},
      {100, "100.0"},         {99.99, "99.99"},         {1234.567, "1234.6"},
      {12.3456, "12.35"},     {1, "1.000"},             {0.5, "0.5000"},
      {-0.5, "-0.5000"},      {0.0123, "0.01230"},      {0.001, "0.001000"},
      {0.000999, "9.99E-4"},  {0.000123, "1.23E-4"},    {-5e-7, "-5.00E-7"},
      {0.0009996, "1.00E-3"}, {99.996, "100.00"},       {5e-12, "5.00E-12"},
      {123456789012345.6, "123456789012346.0"},        {1e15, "1E15"},
      {-1.234567890123456e20, "-1.23456789012346E20"},
      {std::numeric_limits<double>::quiet_NaN(), "NA"}, {std::numeric_limits<double>::infinity(), "NA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumberNA(c.value, '.'), c.text) << c.value;
    EXPECT_EQ(FormatNumberNA(c.value, ','), Comma(c.text)) << c.value;
  }
}

// SetDecimalSeparator is process-wide state; restoring '.' keeps later tests in the same run on
// the default.
TEST(FormatNumberNA, UsesTheSeparatorSettingNotTheProcessLocale) {
  SetDecimalSeparator(',');
  EXPECT_EQ(FormatNumberNA(2.5), "2,500");
  SetDecimalSeparator('.');
  EXPECT_EQ(FormatNumberNA(2.5), "2.500");
}

// An input stated in a report is the input used: the shown text while it
// reads back as the value, else as many more decimals as it takes.
TEST(StrUtil, ExactNumberTextStatesTheValueUsed) {
  struct Case {
    double value;
    const char* shown;
    const char* text;
  };
  // When the shown text does not read back as the value, decimals are added up to ten significant
  // digits, as the 2.0669291338582676 case shows.
  const Case cases[] = {
      {10, "10.00", "10.00"},                    // the shown text is the value
      {2.067, "2.07", "2.067"},                  // a catalogue pipe's diameter
      {12.345, "12.35", "12.345"},               // typed with more decimals than the field shows
      {7.981, "7.981", "7.981"},
      {1234.56, "1234.6", "1234.56"},            // the report's rule, one decimal from 100 on
      {0.0015, "0.00", "0.0015"},
      {1.2345e-5, "1.23E-5", "1.2345E-5"},
      {2.0669291338582676, "2.07", "2.066929134"},  // 52.5 mm in inches: ten significant digits
      {0.6299212598425197, "0.63", "0.6299212598"},
      {-15.125, "-15.13", "-15.125"},
      {-1.7e308, "NA", "NA"},                    // no number shown, nothing to extend
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExactNumberText(c.value, c.shown, '.'), c.text) << c.value;
    EXPECT_EQ(ExactNumberText(c.value, Comma(c.shown), ','), Comma(c.text)) << c.value;
  }
}

// Each function changes its argument through a reference and returns the result.
TEST(StrUtil, TrimFunctionsChangeTheCallersTextAndReturnIt) {
  std::string text = "  a b  c ";
  EXPECT_EQ(RemoveSpaces(text), "abc");
  EXPECT_EQ(text, "abc");
  std::string leading = " \t x ";
  EXPECT_EQ(TrimLeadingSpaces(leading), "\t x ");  // blanks only, not tabs
  EXPECT_EQ(TrimTrailingSpaces(leading), "\t x");
  std::string blanks = "   ";
  EXPECT_EQ(TrimTrailingSpaces(blanks), "");
}

TEST(StrUtil, TextToFloatAcceptsOnlyThePlainNumberSyntax) {
  struct Case {
    const char* text;
    char separator;
    std::optional<double> value;
  };
  // Rejects a separator that does not match, overflow (1e400), underflow to zero (1.5e-400), a hex
  // prefix, inner blanks, and a sign after the first.
  const Case cases[] = {
      {"2.5", '.', 2.5},      {" -1.5E-3 ", '.', -0.0015}, {"+3", '.', 3.0},    {"1.", '.', 1.0},
      {".5", '.', 0.5},       {"2,5", ',', 2.5},           {"2.5", ',', {}},    {"1.234.5", '.', {}},
      {"", '.', {}},          {"-", '.', {}},              {"1E", '.', {}},     {"1e400", '.', {}},
      {"inf", '.', {}},       {"nan", '.', {}},            {"0x10", '.', {}},   {"1 000", '.', {}},
      // Read as written (a point, no '+') and rewritten first alike.
      {"1e+5", '.', 1e5},     {"+2.5E1", '.', 25.0},       {"-2,5E3", ',', -2500.0}, {"-1.5e", '.', {}},
      {"1.5e-400", '.', {}},  {"-.5e-1", '.', -0.05},      {"5.-1", '.', {}},   {"+-1", '.', {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToFloat(c.text, c.separator), c.value) << c.text;
}

TEST(StrUtil, TextToIntReadsDecimalAndHexWithinThirtyTwoBits) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // "0x" and "$" both mark hex; $FF00000F wraps into a negative 32-bit int, while 2147483648 and
  // 0x100000000 overflow and are rejected.
  const Case cases[] = {{"137", 137},          {" -42 ", -42},         {"0x1F", 31},         {"$FF00000F", -16777201},
                        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},     {"2147483648", {}},
                        {"0x100000000", {}},   {"12a", {}},            {"", {}},             {"--1", {}}};
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
}

TEST(StrUtil, FloatToTextRoundTripsWithAPoint) {
  // -0.0 == 0.0 under ==, so this check does not see whether the sign of zero survives.
  for (const double value : {2.5, -1.7e308, 1e-5, 0.1, 1.0 / 3.0, 6.02214076e23, -0.0}) {
    const std::string text = FloatToText(value);
    EXPECT_EQ(text.find(','), std::string::npos);
    EXPECT_EQ(TextToFloat(text, '.'), value) << text;
  }
  // The E form has no '+' and no leading zeros in the exponent.
  EXPECT_EQ(FloatToText(1e-5), "1E-5");
  EXPECT_EQ(FloatToText(1.5e20), "1.5E20");
}

}  // namespace
}  // namespace quelvor
