/*
 * Tests for the axis helpers: leading digits, step classes, nice ranges for numeric and time axes,
 * the time option bit set, exponent and time labels, and anchored or rotated text on a
 * TvlkRecordingCanvas. Most tests run a table of cases in a loop and stream the input into each
 * failure message. GetNiceRange and GetNiceTimeRange change their limits in place and fill a
 * TAxisSteps. GetStepForRange and GetTimeStepForRange fill the steps and keep the caller's limits.
 */
#include "plot/vlkGrphUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/vlkStrUtil.h"
#include "plot/vlkRecordingCanvas.h"

namespace quelvor {
namespace {

constexpr double pi = std::numbers::pi;

TEST(LeadDigit, LeadIsTheLeadingDigitPlusOneAndSignPlaysNoPart) {
  struct Case {
    double x;
    TLeadDigit expected;
  };
  // Each pair is the leading digit plus 1 and the power of ten: 345 gives {3 + 1, 2}, and 0.005
  // gives {5 + 1, -3}. For 9.99 the lead is 10, and 0 and NaN give {1, 0}.
  const Case cases[] = {
      {345, {4, 2}},    {0.005, {6, -3}}, {-250, {3, 2}}, {0, {1, 0}},   {1000, {2, 3}},
      {9.99, {10, 0}},  {1, {2, 0}},      {-0.01, {2, -2}},
      // 18 significant digits read the double nearest 0.3 as 0.299...
      {0.3, {3, -1}},
      {std::numeric_limits<double>::quiet_NaN(), {1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(GetLeadDigit(c.x), c.expected) << c.x;
}

TEST(StepFromLead, StepClassesAndDecimalsOfTheBase) {
  struct Case {
    int lead, power;
    double step;
    int minorTicks, numDec;
  };
  // The step is the class times 10 to the power minus 1. Leads 0 and 1 take class 1, leads 2 and 3
  // take 2, leads 4 to 6 take 5, and leads 7 to 10 take 10; for example lead 6 at power -1 gives 5
  // x 10^-2 = 0.05. NumDec counts the decimals of 10 to the power minus 1, not of the step, so
  // power -2 gives 3.
  const Case cases[] = {
      {1, 1, 1, 1, 0},     {0, 2, 10, 1, 0},    {2, 0, 0.2, 3, 1},  {4, 1, 5, 4, 0},
      {6, -1, 0.05, 4, 2}, {7, 3, 1000, 3, 0}, {9, -2, 0.01, 3, 3}, {10, 2, 100, 3, 0},
  };
  for (const Case& c : cases) {
    TAxisSteps steps;
    StepFromLead(c.lead, c.power, steps);
    EXPECT_DOUBLE_EQ(steps.Step, c.step) << c.lead << " " << c.power;
    EXPECT_EQ(steps.MinorTicks, c.minorTicks) << c.lead << " " << c.power;
    EXPECT_EQ(steps.NumDec, c.numDec) << c.lead << " " << c.power;
  }
}

struct NiceRangeCase {
  double min, max;
  bool addMargin;
  double niceMin, niceMax, step;
  int count, minorTicks, numDec;
};

TEST(NiceRange, HorizontalAndVerticalAxes) {
  // 37.2 has lead {4, 1}, giving step 5 with 4 minor ticks; the maximum rounds up to 40, which
  // takes 8 steps. A vertical axis adds one step below, to -5.
  const NiceRangeCase cases[] = {
      {0, 37.2, false, 0, 40, 5, 8, 4, 0},
      {0, 37.2, true, -5, 40, 5, 9, 4, 0},
      {-500, -20, false, -500, 0, 50, 10, 4, 0},
      {-500, -20, true, -550, 0, 50, 11, 4, 0},
      // A zero range is widened to 5 .. 5.09 first.
      {5, 5, false, 5, 5.09, 0.01, 9, 3, 3},
      // A one-digit range takes the next smaller step class.
      {0, 9, false, 0, 9, 1, 9, 3, 1},
      {0, 9.5, false, 0, 10, 1, 10, 1, 0},
      // Anchored at the maximum, which is pulled back by whole steps.
      {-3.7, 12, false, -5, 15, 5, 4, 4, 0},
  };
  for (const NiceRangeCase& c : cases) {
    double min = c.min;
    double max = c.max;
    TAxisSteps steps;
    GetNiceRange(min, max, c.addMargin, steps);
    const auto where = testing::Message() << c.min << " .. " << c.max << (c.addMargin ? " vertical" : " horizontal");
    // Limits are built by adding steps, so they are compared within a tolerance.
    EXPECT_NEAR(min, c.niceMin, 1e-9) << where;
    EXPECT_NEAR(max, c.niceMax, 1e-9) << where;
    EXPECT_NEAR(steps.Step, c.step, 1e-12) << where;
    EXPECT_EQ(steps.Count, c.count) << where;
    EXPECT_EQ(steps.MinorTicks, c.minorTicks) << where;
    EXPECT_EQ(steps.NumDec, c.numDec) << where;
  }
}

TEST(NiceRange, LimitsNearZeroBecomeExactlyZero) {
  // Seven steps of 0.1 down from 0.7 leave a rounding residue.
  double min = 0.05;
  double max = 0.7;
  TAxisSteps steps;
  GetNiceRange(min, max, false, steps);
  // The minimum lands a rounding residue away from 0 and is set to exactly 0.
  EXPECT_EQ(min, 0.0);
  EXPECT_NEAR(max, 0.7, 1e-12);
  EXPECT_EQ(steps.Count, 7);
}

TEST(NiceRange, NonFiniteLimitsAreLeftAlone) {
  double min = 0;
  double max = std::numeric_limits<double>::infinity();
  // The steps are preset so the test can see that they stay unchanged.
  TAxisSteps steps{2.5, 4, 1, 1};
  GetNiceRange(min, max, false, steps);
  EXPECT_EQ(min, 0.0);
  EXPECT_TRUE(std::isinf(max));
  EXPECT_EQ(steps.Step, 2.5);
  EXPECT_EQ(steps.Count, 4);
}

TEST(NiceRange, AStepLostInTheRoundingOfHugeLimitsStillEnds) {
  // Adding the step to 1e20 changes nothing in double precision.
  double min = 1e20;
  double max = 1e20 + 16384;
  TAxisSteps steps;
  GetNiceRange(min, max, false, steps);
  // Only checks that the call returns with finite limits.
  EXPECT_TRUE(std::isfinite(min) && std::isfinite(max));
}

TEST(StepForRange, KeepsTheLimitsAndCountsStepsToTheOtherEnd) {
  TAxisSteps steps;
  GetStepForRange(0, 37.2, steps);
  EXPECT_DOUBLE_EQ(steps.Step, 5);
  EXPECT_EQ(steps.MinorTicks, 4);
  EXPECT_EQ(steps.Count, 8) << "from 37.2 down past 0";
  GetStepForRange(-500, -20, steps);
  EXPECT_DOUBLE_EQ(steps.Step, 50);
  EXPECT_EQ(steps.Count, 10) << "from -500 up to -20";
}

TEST(TimeRange, PartExamples) {
  struct Case {
    double min, max;
    double niceMin, niceMax, step;
    int count, minorTicks;
    TTimeOptions options;
  };
  const TTimeOptions hoursMinutes{TTimeOption::toHour, TTimeOption::toMin};
  const TTimeOptions minutesSeconds{TTimeOption::toMin, TTimeOption::toSec};
  // Negative limits are aligned down to a multiple of the step: -1000 becomes -1200 with step 300,
  // and 2000 rises to 2100, which makes 11 steps. The four-day span takes 12-hour steps, 8 of
  // them.
  const Case cases[] = {
      {0, 5400, 0, 5400, 600, 9, 1, hoursMinutes},
      {0, 200, 0, 210, 30, 7, 1, minutesSeconds},
      {100, 4000, 0, 4200, 600, 7, 1, hoursMinutes},
      // Negative limits align down to a multiple of the step.
      {-1000, 2000, -1200, 2100, 300, 11, 4, minutesSeconds},
      // Three days or more: a nice range over the days.
      {0, 4 * 86400, 0, 4 * 86400, 43200, 8, 4, {TTimeOption::toDays, TTimeOption::toHour}},
  };
  for (const Case& c : cases) {
    double min = c.min;
    double max = c.max;
    TAxisSteps steps;
    TTimeOptions options;
    GetNiceTimeRange(min, max, false, steps, options);
    EXPECT_DOUBLE_EQ(min, c.niceMin) << c.min << " .. " << c.max;
    EXPECT_DOUBLE_EQ(max, c.niceMax) << c.min << " .. " << c.max;
    EXPECT_DOUBLE_EQ(steps.Step, c.step) << c.min << " .. " << c.max;
    EXPECT_EQ(steps.Count, c.count) << c.min << " .. " << c.max;
    EXPECT_EQ(steps.MinorTicks, c.minorTicks) << c.min << " .. " << c.max;
    EXPECT_EQ(options, c.options) << c.min << " .. " << c.max;
  }
}

TEST(TimeRange, StepTableByTheLargestUnitOfTheSpan) {
  struct Case {
    double span;
    double step;
    int minorTicks;
  };
  constexpr double h = 3600;
  constexpr double m = 60;
  // Rows mostly pair the last span of one step with the first span of the next. For example, 1 h
  // 40 min still takes 600 s, and 1 h 41 min takes 900 s.
  const Case cases[] = {
      {86400 + 5 * h, 7200, 3},      {86400 + 6 * h, 14400, 3},      {2 * 86400, 14400, 3},
      {2 * 86400 + h, 21600, 2},     {2 * 86400 + 12 * h, 21600, 2}, {2 * 86400 + 13 * h, 28800, 3},
      {h + 40 * m, 600, 1},          {h + 41 * m, 900, 2},           {2 * h + 30 * m, 900, 2},
      {2 * h + 31 * m, 1200, 1},     {3 * h, 1800, 1},               {9 * h + 59 * m, 1800, 1},
      {10 * h, 3600, 1},             {23 * h + 59 * m, 3600, 1},     {m, 15, 2},
      {2 * m + 30, 15, 2},           {2 * m + 31, 20, 1},            {3 * m + 59, 30, 1},
      {4 * m, 60, 1},                {10 * m, 60, 1},                {11 * m, 120, 1},
      {20 * m + 59, 120, 1},         {21 * m, 300, 4},               {59 * m + 59.9, 300, 4},
  };
  for (const Case& c : cases) {
    TAxisSteps steps;
    TTimeOptions options;
    GetTimeStepForRange(0, c.span, false, steps, options);
    EXPECT_DOUBLE_EQ(steps.Step, c.step) << c.span;
    EXPECT_EQ(steps.MinorTicks, c.minorTicks) << c.span;
    // The limits are kept and min is 0, so Count is the span divided by the step, rounded up.
    EXPECT_EQ(steps.Count, static_cast<int>(std::ceil(c.span / c.step))) << c.span;
  }
}

TEST(TimeRange, UnderOneMinuteSecondsGetANiceRange) {
  double min = 0;
  double max = 37.2;
  TAxisSteps steps;
  TTimeOptions options;
  GetNiceTimeRange(min, max, false, steps, options);
  // A span under a minute takes the numeric nice range, so 37.2 becomes 40, as in NiceRange.
  EXPECT_DOUBLE_EQ(max, 40);
  EXPECT_EQ(steps.NumDec, 0);
  EXPECT_EQ(options, TTimeOptions{TTimeOption::toSec});

  min = 0;
  max = 3;
  GetNiceTimeRange(min, max, false, steps, options);
  // A 3-second span also shows milliseconds.
  EXPECT_EQ(options, (TTimeOptions{TTimeOption::toSec, TTimeOption::toMSec})) << "a span of 5 s or less";

  // The step routine widens a copy: the caller's limits stay.
  TAxisSteps fixed;
  GetTimeStepForRange(0, 37.2, false, fixed, options);
  EXPECT_DOUBLE_EQ(fixed.Step, 5);
  EXPECT_EQ(fixed.Count, 8);
}

TEST(TimeOptions, OneBitPerOption) {
  // toHour, toMin and toSec give 2 + 4 + 8 = 14. FromBits(17) = 16 + 1 holds toMSec and toDays,
  // which places toDays at bit 1 and toMSec at bit 16.
  EXPECT_EQ((TTimeOptions{TTimeOption::toHour, TTimeOption::toMin, TTimeOption::toSec}).Bits(), 14);
  EXPECT_EQ(TTimeOptions::FromBits(0xFF).Bits(), 0x1F) << "bits beyond the five options are dropped";
  TTimeOptions options = TTimeOptions::FromBits(17);
  EXPECT_TRUE(options.Contains(TTimeOption::toDays));
  EXPECT_TRUE(options.Contains(TTimeOption::toMSec));
  options.Exclude(TTimeOption::toDays);
  EXPECT_EQ(options, TTimeOptions{TTimeOption::toMSec});
}

TEST(ExpLabel, MantissaNotRoundedBeforehandAndBothSeparators) {
  struct Case {
    int numDec;
    double value;
    const char* point;
    const char* comma;
  };
  // The mantissa is formatted straight from the value: 9.996 with 2 decimals prints as 10.00 with
  // exponent 0 and is not carried to 1.00E1. -0.0 prints without a sign.
  const Case cases[] = {
      {2, 1234.5, "1.23E3", "1,23E3"}, {2, 0.005, "5.00E-3", "5,00E-3"},  {2, 0, "0.00E0", "0,00E0"},
      {2, 9.996, "10.00E0", "10,00E0"}, {1, -250, "-2.5E2", "-2,5E2"},     {0, 12345, "1E4", "1E4"},
      {2, -0.0, "0.00E0", "0,00E0"},
      // The double nearest 1e-20 lies below it: its 18 digits read 9.99...E-21.
      {3, 1e-20, "10.000E-21", "10,000E-21"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatExpLabel(c.numDec, c.value, '.'), c.point) << c.value;
    EXPECT_EQ(FormatExpLabel(c.numDec, c.value, ','), c.comma) << c.value;
  }
}

TEST(ExpLabel, FollowsTheProgramsDecimalSeparator) {
  // The separator is set back to '.' before checking, so a failed check does not leave ',' for
  // later tests.
  SetDecimalSeparator(',');
  const std::string comma = FormatExpLabel(2, 1234.5);
  SetDecimalSeparator('.');
  EXPECT_EQ(comma, "1,23E3");
  EXPECT_EQ(FormatExpLabel(2, 1234.5), "1.23E3");
}

TEST(TimeLabel, PartsDaysMillisecondsAndSign) {
  const TTimeOptions all{TTimeOption::toHour, TTimeOption::toMin, TTimeOption::toSec, TTimeOption::toMSec};
  const TTimeOptions hoursMinutes{TTimeOption::toHour, TTimeOption::toMin};
  struct Case {
    TTimeOptions options;
    double seconds;
    const char* text;
  };
  // 90061.5 s is 1 day + 1 h + 1 min + 1.5 s. -0.0001 rounds to zero and loses its sign. 59.9996 s
  // rounds to 60.000 s and carries into one minute. An empty option set prints hours, minutes and
  // seconds.
  const Case cases[] = {
      {all, 90061.5, "1-01:01:01.500"},
      {hoursMinutes, 600, "00:10"},
      // A negative time keeps its sign.
      {hoursMinutes, -600, "-00:10"},
      {hoursMinutes, -3600, "-01:00"},
      {hoursMinutes, -0.0001, "00:00"},
      {{TTimeOption::toDays, TTimeOption::toHour}, 3600, "0-01"},
      {{TTimeOption::toSec, TTimeOption::toMSec}, 2.05, "02.050"},
      {{TTimeOption::toMin, TTimeOption::toSec, TTimeOption::toMSec}, 59.9996, "01:00.000"},
      {{TTimeOption::toMin, TTimeOption::toSec}, 3599, "59:59"},
      {hoursMinutes, 2 * 86400, "2-00:00"},
      // A time that rounds to midnight is the next day, never 24:00.
      {{TTimeOption::toHour, TTimeOption::toMin, TTimeOption::toSec}, 86399.9999, "1-00:00:00"},
      {{}, 3661, "01:01:01"},
      {all, -90061.5, "-1-01:01:01.500"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTimeLabel(c.options, c.seconds, '.'), c.text) << c.seconds;
  EXPECT_EQ(FormatTimeLabel(all, 90061.5, ','), "1-01:01:01,500");
}

TEST(TimeLabel, HugeAndNonFiniteTimesGiveATextAtOnce) {
  const TTimeOptions options{TTimeOption::toDays, TTimeOption::toHour};
  // 1e20 s divided by 86400 is about 1.157e15 days.
  EXPECT_EQ(FormatTimeLabel(options, 1e20, '.').substr(0, 4), "1157") << "days of 1e20 s";
  EXPECT_EQ(FormatTimeLabel(options, std::numeric_limits<double>::quiet_NaN(), '.'), "NA");
}

// The recording canvas measures a size-10 character 7 pixels wide and a line
// 16 pixels high.
TEST(AnchoredText, CornerEdgeAndMiddleAnchors) {
  TvlkRecordingCanvas canvas;
  // "Abc" is 3 x 7 = 21 pixels wide and 16 high. From a bottom edge at y 50, the top is 34.
  // Centred, x moves 10 left, the half of 21 rounded down. Left-middle gives a top of 50 - 8 = 42.
  TextOutBottomLeft(canvas, 10, 50, "Abc");
  TextOutBottomCenter(canvas, 10, 50, "Abc");
  TextOutLeftMiddle(canvas, 10, 50, "Abc");
  const auto texts = canvas.OpsOf(TCanvasOp::Kind::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].points[0], (TPoint{10, 34}));
  EXPECT_EQ(texts[1].points[0], (TPoint{0, 34})) << "21 pixels wide: 10 to the left";
  EXPECT_EQ(texts[2].points[0], (TPoint{10, 42}));
  for (const TCanvasOp& op : texts) EXPECT_EQ(op.angleDegrees, 0.0);
}

TEST(RotatedText, StartPointAboveTheAnchorAlongTheTurnedHeight) {
  struct Case {
    double angle;
    TPoint start;
    double degrees;
  };
  // At pi/6 the start is 16 pixels back along the turned height: 100 - 16 sin 30° = 92 and 200 -
  // 16 cos 30° = 186. At 0.123456 rad, 7.07 degrees is shown as 7.1, and x is 100 - 2 = 98.
  const Case cases[] = {
      {pi / 2, {84, 200}, 90},  // reading upward, one text height left of x
      {0, {100, 184}, 0},
      {pi / 6, {92, 186}, 30},
      {0.123456, {98, 184}, 7.1},  // fonts turn in tenths of a degree
  };
  for (const Case& c : cases) {
    TvlkRecordingCanvas canvas;
    RotatedTextOut(canvas, 100, 200, "Abc", c.angle);
    const auto texts = canvas.OpsOf(TCanvasOp::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].points[0], c.start) << c.angle;
    EXPECT_DOUBLE_EQ(texts[0].angleDegrees, c.degrees) << c.angle;
    EXPECT_EQ(texts[0].text, "Abc");
  }
}

TEST(RotatedText, OffsetsAndProjections) {
  struct Case {
    double angle;
    double turnedAngle;
    TRotatedTextOffsets expected;
  };
  // "Abc": 21 x 16 pixels.
  const Case cases[] = {
      {pi / 6, pi / 6, {true, {14, 17}, {4, 7}, 8, 18, 14, 10}},
      {2 * pi / 3, -pi / 3, {false, {17, 14}, {7, 4}, 10, 14, 18, 8}},
      {0, 0, {false, {21, -8}, {0, 8}, 21, 0, 0, 16}},
      {3 * pi / 2, 3 * pi / 2, {false, {8, 21}, {8, 0}, 0, 16, 21, 0}},
  };
  const TvlkRecordingCanvas canvas;
  for (const Case& c : cases) {
    double angle = c.angle;
    const TRotatedTextOffsets got = GetRotatedTextOffsets(canvas, angle, "Abc");
    EXPECT_NEAR(angle, c.turnedAngle, 1e-15) << c.angle;
    EXPECT_EQ(got.SameSign, c.expected.SameSign) << c.angle;
    EXPECT_EQ(got.Offset, c.expected.Offset) << c.angle;
    EXPECT_EQ(got.Half, c.expected.Half) << c.angle;
    EXPECT_EQ(got.A, c.expected.A) << c.angle;
    EXPECT_EQ(got.B, c.expected.B) << c.angle;
    EXPECT_EQ(got.C, c.expected.C) << c.angle;
    EXPECT_EQ(got.D, c.expected.D) << c.angle;
  }
}

}  // namespace
}  // namespace quelvor
