#include "core/vlkUserNumber.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quelvor
