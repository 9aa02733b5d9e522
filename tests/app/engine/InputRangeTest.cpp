// The valid range of a typed number: it decides whether the number counts,
// never what the number is.

#include "app/engine/UInputRange.h"

#include <gtest/gtest.h>

#include "core/UvlkConvUtils.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

TEST(InputRange, ANumberCountsInsideItsRangeOnly) {
  const TInputRange range(40, -1.65);  // ends in either order
  const struct {
    double value;
    bool counts;
  } cases[] = {{-1.65, true}, {40, true}, {-6, false}, {-1.6500001, false}, {40.0000001, false}, {20, true}};
  for (const auto& c : cases) EXPECT_EQ(range.Counts(c.value), c.counts) << c.value;
  EXPECT_EQ(range.Counted(-6), std::nullopt);
  EXPECT_EQ(range.Counted(std::nullopt), std::nullopt);
  EXPECT_EQ(range.Counted(-1.65), -1.65);
}

// A number the program proposed lands on the nearest whole number inside,
// or on the nearer end when none lies inside; one inside stays.
TEST(InputRange, AProposalMovesInwardsOntoAWholeNumber) {
  const struct {
    double value, min, max, expected;
  } cases[] = {
      {-40, -12.587, 40, -12},  {50, -12.587, 40.5, 40}, {10, -12.587, 40, 10},
      {-12.587, -12.587, 40, -12.587}, {5, 5.2, 5.8, 5.2}, {6, 5.2, 5.8, 5.8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TInputRange(c.min, c.max).Inward(c.value), c.expected) << c.value << " in " << c.min << " .. " << c.max;
  EXPECT_EQ(TInputRange().Inward(-400), -400);
}

TEST(InputRange, WithoutRangeEveryNumberCounts) {
  TInputRange range;
  EXPECT_TRUE(range.Counts(-1e300));
  range.Set(NAValue, 40);
  EXPECT_FALSE(range.HasRange());
  EXPECT_TRUE(range.Counts(500));
  EXPECT_TRUE(IsNA(range.Min()));
  EXPECT_EQ(range.Hint(2, "°C"), "");
  range.Set(0, 60);
  range.Clear();
  EXPECT_TRUE(range.Counts(-5));
}

// A number at an end stays at the end when both are converted into another
// unit, although the conversion rounds each its own way.
TEST(InputRange, AnEndConvertedWithItsNumberStillCounts) {
  EnsureStdConversions();
  for (const double end : {-1.6543, -15.0, 39.95, 0.1}) {
    const double fahrenheit = ConvertValue(end, cuCelsius, cuFahrenheit);
    const double back = ConvertValue(fahrenheit, cuFahrenheit, cuCelsius);
    EXPECT_TRUE(TInputRange(end, 100).Counts(back)) << end;
    EXPECT_TRUE(TInputRange(-100, end).Counts(back)) << end;
    EXPECT_TRUE(TInputRange(back, 100).Counts(end)) << end;
  }
}

// The hint shows ends that count when typed as shown: the lower end rounded
// up, the upper end down.
TEST(InputRange, HintShowsEndsThatCount) {
  EXPECT_EQ(TInputRange(-1.6543, 40).Hint(2, "°C"), "Outside the valid range -1.65 to 40.00 °C");
  EXPECT_EQ(TInputRange(-1.65, 59.996).Hint(2, ""), "Outside the valid range -1.65 to 59.99");
  EXPECT_EQ(TInputRange(0, 22.45).Hint(1, "%"), "Outside the valid range 0.0 to 22.4 %");
  // Narrower than the shown decimals: the ends as they are, rounded.
  EXPECT_EQ(TInputRange(-20.001, -20.002).Hint(2, ""), "Outside the valid range -20.00 to -20.00");
  SetDecimalSeparator(',');
  EXPECT_EQ(TInputRange(-1.65, 40).Hint(2, "°C"), "Outside the valid range -1,65 to 40,00 °C");
  SetDecimalSeparator('.');
}

}  // namespace
}  // namespace quelvor
