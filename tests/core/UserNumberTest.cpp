#include "core/vlkUserNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace quelvor {
namespace {

TEST(UserNumber, TakesAPointWhereItHasNoOtherReading) {
  struct Case {
    const char* text;
    char separator;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"1020,5", ',', 1020.5},  {"1020.5", ',', 1020.5}, {"0.998", ',', 0.998},   {"-12.5", ',', -12.5},
      {"1.5E-3", ',', 0.0015},  {"1.020", ',', {}},      {"-12.500.000", ',', {}}, {"1.020,5", ',', {}},
      {"1,5", '.', {}},         {"1.020", '.', 1.02},    {"abc", ',', {}},        {"", ',', {}},
  };
  for (const Case& c : cases) EXPECT_EQ(UserTextToFloat(c.text, c.separator), c.value) << c.text << " " << c.separator;
}

// A minus sign or dash as keyboards and data sheets give it is a minus; any
// other character that is no part of a number makes the text none, so it is
// named as typed and never read as the digits around it.
TEST(UserNumber, ReadsMinusSignsAndNamesEveryOtherStrayCharacter) {
  struct Case {
    const char* text;
    char separator;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"\u221212", '.', -12},         {"\u20132,5", ',', -2.5},    {"\u20127.5e\u22123", '.', -0.0075},
      {"1\u22125", '.', {}},          {"\u2212\u221212", '.', {}}, {"1O20.08", '.', {}},
      {"0x10", '.', {}},              {"-1O", ',', {}},            {"1O", '.', {}},
      {"\uFF11\uFF12", '.', {}},      {"\u0661\u0662", '.', {}},   {"12 kg", '.', {}},
      {"1e400", '.', {}},             {"-1E+400", ',', {}},        {"1e-400", '.', {}},
      {"0e-400", '.', 0},             {"4.9e-324", '.', 4.9e-324},
  };
  for (const Case& c : cases) EXPECT_EQ(UserTextToFloat(c.text, c.separator), c.value) << c.text;
}

TEST(UserNumber, AWholeNumberIsDecimalDigitsOnly) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  };
  const Case cases[] = {
      {" 12 ", 12},       {"+7", 7},         {"\u22121", -1},     {"-0", 0},        {"70000", 70000},
      {"99999999999999999999", kLargest}, {"-99999999999999999999", -kLargest},
      {"1O", {}},         {"0x10", {}},      {"$10", {}},        {"1.5", {}},      {"1,0", {}},
      {"1e3", {}},        {"", {}},          {"-", {}},          {"1 2", {}},      {"\uFF11", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(UserTextToWhole(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace quelvor
