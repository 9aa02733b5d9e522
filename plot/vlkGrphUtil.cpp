/*
 * Works out axis ticks and label texts for plots. GetNiceRange widens a data range to limits on a
 * decimal grid: it picks the end to anchor and rounds that end by its leading digit. It takes the
 * step from the range's leading digit through GetLeadDigit and StepFromLead, pulls the limits back
 * toward the data and counts the steps. The time variants split a span into days, hours and
 * minutes, choose fixed clock steps, and hand spans under a minute to the decimal path. The rest
 * formats exponential and time labels and places plain and rotated text.
 */
#include "plot/vlkGrphUtil.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "plot/vlkComType.h"

namespace quelvor {

namespace {

// Absolute slack, whatever the magnitude of the data.
constexpr double kTolerance = 1e-10;
// Bounds every stepping loop: the steps come from the span itself, but a span
// lost in the rounding of huge limits must not spin for ever.
constexpr int kMaxLoopSteps = 100000;

constexpr double kSecondsPerMinute = 60;
constexpr double kSecondsPerHour = 3600;
constexpr double kSecondsPerDay = 86400;
// Times above this count as the next day in labels.
constexpr double kLastSecondOfDay = 86399.99999;

// Also rejects limits whose difference overflows; callers then return with their outputs
// untouched.
bool AllFinite(double a, double b) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(b - a); }

// Anchored at the minimum, the nice range grows upward from a rounded minimum;
// otherwise downward from a rounded maximum.
bool AnchoredAtMinimum(double min, double max) {
  // Example: 1000 to 1010 has powers 3, 3 and 1, so 3 - 1 > 1 anchors at the minimum; 0 to 345 has
  // max power 2 and range power 2, so it anchors at the maximum.
  const int powerMin = GetLeadDigit(min).Power;
  const int powerMax = GetLeadDigit(max).Power;
  const int powerRange = GetLeadDigit(max - min).Power;
  if (std::fabs(min) > std::fabs(max)) return powerMin - 1 <= powerRange;
  return powerMax - 1 > powerRange;
}

// A range that is exactly a one-digit number takes the next smaller step.
void ChooseStep(double range, TAxisSteps& steps) {
  TLeadDigit lead = GetLeadDigit(range);
  // Example: a range of 600 has lead 7 at power 2 and would step by 100; 600 equals 6 times 100,
  // so lead 6 steps by 50.
  if (std::fabs(range - (lead.Lead - 1) * Pow10(lead.Power)) < kTolerance) --lead.Lead;
  StepFromLead(lead.Lead, lead.Power, steps);
}

double RoundMinimumOutward(double min) {
  const TLeadDigit lead = GetLeadDigit(min);
  // 1234 (lead 2, power 3) truncates to 1000; a negative minimum off the grid moves away from
  // zero, -1234 to -2000.
  if (min >= 0) return (lead.Lead - 1) * Pow10(lead.Power);
  const double onGrid = -(lead.Lead - 1) * Pow10(lead.Power);
  return std::fabs(min - onGrid) < kTolerance ? onGrid : -lead.Lead * Pow10(lead.Power);
}

double RoundMaximumOutward(double max) {
  const TLeadDigit lead = GetLeadDigit(max);
  // Mirrors the minimum: -1234 goes to -1000 and 345 to 400, while 300 already on the grid stays.
  if (max < 0) return -(lead.Lead - 1) * Pow10(lead.Power);
  const double onGrid = (lead.Lead - 1) * Pow10(lead.Power);
  return std::fabs(max - onGrid) < kTolerance ? onGrid : lead.Lead * Pow10(lead.Power);
}

// Steps from the anchored limit until the other one is reached or passed.
int CountStepsUp(double from, double to, double step, double& reached) {
  int count = 0;
  reached = from;
  // A reached value a rounding error short of the target takes no further step.
  while (count < kMaxLoopSteps && reached < to - kTolerance) {
    reached += step;
    ++count;
  }
  return count;
}

int CountStepsDown(double from, double to, double step, double& reached) {
  int count = 0;
  reached = from;
  while (count < kMaxLoopSteps && reached >= to + kTolerance) {
    reached -= step;
    ++count;
  }
  return count;
}

double ZeroIfTiny(double value) { return std::fabs(value) < kTolerance ? 0.0 : value; }

// A time span split into whole days, hours and minutes and truncated seconds.
struct TimeSpan {
  double Days = 0;
  int Hours = 0;
  int Minutes = 0;
  int Seconds = 0;
};

// Whole units of rest, which keeps the remainder (floor division; a
// remainder that rounding put just outside [0, unit) is brought back).
double TakeWholeUnits(double& rest, double unit) {
  if (rest < unit) return 0;
  double whole = std::floor(rest / unit);
  rest -= whole * unit;
  if (rest < 0) {
    whole -= 1;
    rest += unit;
  } else if (rest >= unit) {
    whole += 1;
    rest -= unit;
  }
  return whole;
}

// Example: 90061.5 seconds gives 1 day, 1 hour, 1 minute and 1 second; a negative span gives all
// zeros.
TimeSpan SplitTimeSpan(double span) {
  TimeSpan parts;
  double rest = span;
  parts.Days = TakeWholeUnits(rest, kSecondsPerDay);
  parts.Hours = static_cast<int>(TakeWholeUnits(rest, kSecondsPerHour));
  parts.Minutes = static_cast<int>(TakeWholeUnits(rest, kSecondsPerMinute));
  parts.Seconds = rest > 0 ? static_cast<int>(rest) : 0;
  return parts;
}

struct TimeStep {
  double Step;
  int MinorTicks;
};

constexpr TTimeOptions kHoursAndMinutes{TTimeOption::toHour, TTimeOption::toMin};
constexpr TTimeOptions kMinutesAndSeconds{TTimeOption::toMin, TTimeOption::toSec};
constexpr TTimeOptions kDaysAndHours{TTimeOption::toDays, TTimeOption::toHour};

TimeStep StepForDays(double days, int hours, bool addMargin) {
  // One day steps by 2 or 4 hours and two days by 4, 6 or 8, depending on the hours left over.
  if (days < 2) return hours < 6 ? TimeStep{7200, 3} : TimeStep{14400, 3};
  if (days < 3) {
    if (hours == 0) return {14400, 3};
    return hours <= 12 ? TimeStep{21600, 2} : TimeStep{28800, 3};
  }
  // Three days or more run the decimal nice range over the whole days alone: 45 days rounds to 0
  // to 50 and steps by 5 days, 432000 seconds.
  double first = 0;
  double last = days;
  TAxisSteps daySteps;
  GetNiceRange(first, last, addMargin, daySteps);
  return {daySteps.Step * kSecondsPerDay, daySteps.MinorTicks};
}

TimeStep StepForHours(int hours, int minutes) {
  // One hour steps by 10 or 15 minutes, two hours by 15 or 20, up to nine hours by 30 and longer
  // spans by a whole hour.
  if (hours == 1) return minutes < 41 ? TimeStep{600, 1} : TimeStep{900, 2};
  if (hours == 2) return minutes < 31 ? TimeStep{900, 2} : TimeStep{1200, 1};
  return hours <= 9 ? TimeStep{1800, 1} : TimeStep{3600, 1};
}

TimeStep StepForMinutes(int minutes, int seconds) {
  if (minutes == 1) return {15, 2};
  if (minutes == 2) return seconds < 31 ? TimeStep{15, 2} : TimeStep{20, 1};
  if (minutes == 3) return {30, 1};
  if (minutes <= 10) return {60, 1};
  if (minutes <= 20) return {120, 1};
  return {300, 4};
}

// The step of a span of at least one minute and the parts its labels show;
// nothing for shorter spans.
bool ChooseTimeStep(double span, bool addMargin, TAxisSteps& steps, TTimeOptions& options) {
  const TimeSpan parts = SplitTimeSpan(span);
  TimeStep chosen{};
  // Only the largest non-zero part chooses the step; a span under one minute, or not positive,
  // returns false.
  if (parts.Days > 0) {
    chosen = StepForDays(parts.Days, parts.Hours, addMargin);
    options = parts.Days >= 3 ? kDaysAndHours : kHoursAndMinutes;
  } else if (parts.Hours > 0) {
    chosen = StepForHours(parts.Hours, parts.Minutes);
    options = kHoursAndMinutes;
  } else if (parts.Minutes > 0) {
    chosen = StepForMinutes(parts.Minutes, parts.Seconds);
    options = kMinutesAndSeconds;
  } else {
    return false;
  }
  steps.Step = chosen.Step;
  steps.MinorTicks = chosen.MinorTicks;
  return true;
}

TTimeOptions SecondOptions(double span) {
  // Milliseconds are shown only for spans of five seconds or less.
  if (span > 5) return {TTimeOption::toSec};
  return {TTimeOption::toSec, TTimeOption::toMSec};
}

int CountTimeSteps(double from, double to, double step, double& reached) {
  int count = 0;
  reached = from;
  while (count < kMaxLoopSteps && reached < to) {
    reached += step;
    ++count;
  }
  return count;
}

std::string TwoDigits(std::int64_t value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text.insert(0, 1, '0');
  return text;
}

std::string ThreeDigits(std::int64_t value) {
  std::string text = std::to_string(value);
  if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  return text;
}

std::string WholeNumberText(double value) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
  return std::string(buffer, result.ptr);
}

// hh, nn and ss as the options ask, ':' between them; all three when none is
// asked, the platform's plain time form.
std::string TimeOfDayText(TTimeOptions options, std::int64_t milliseconds) {
  // Example with only toMin and toSec: 3725000 ms is 3725 s and gives 02:05, with the hour left
  // out.
  const std::int64_t seconds = milliseconds / 1000;
  const bool anyPart = options.Contains(TTimeOption::toHour) || options.Contains(TTimeOption::toMin) ||
                       options.Contains(TTimeOption::toSec);
  std::string text;
  const auto append = [&text](std::int64_t value) {
    if (!text.empty()) text += ':';
    text += TwoDigits(value);
  };
  if (!anyPart || options.Contains(TTimeOption::toHour)) append(seconds / 3600);
  if (!anyPart || options.Contains(TTimeOption::toMin)) append(seconds / 60 % 60);
  if (!anyPart || options.Contains(TTimeOption::toSec)) append(seconds % 60);
  return text;
}

}  // namespace

TLeadDigit GetLeadDigit(double x) {
  if (x == 0 || !std::isfinite(x)) return {1, 0};
  // 18 significant digits: one before the point, 17 after.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, 17);
  const std::string_view text(buffer, result.ptr - buffer);
  const auto e = text.find('e');
  int power = 0;
  // from_chars takes no leading plus, so that sign is skipped, while a minus is kept. Example: 345
  // gives lead 4 (first digit plus one) at power 2.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), power);
  return {text[0] - '0' + 1, power};
}

void StepFromLead(int lead, int power, TAxisSteps& steps) {
  // Example: lead 4 at power 2 gives base 10, a step of 50, 4 minor ticks and no decimals; at
  // power -1 it gives a step of 0.05 and 2 decimals.
  const double base = Pow10(power - 1);
  if (lead <= 1) {
    steps.Step = base;
    steps.MinorTicks = 1;
  } else if (lead == 2) {
    steps.Step = 2 * base;
    steps.MinorTicks = 3;
  } else if (lead <= 6) {
    steps.Step = 5 * base;
    steps.MinorTicks = 4;
  } else {
    steps.Step = 10 * base;
    steps.MinorTicks = 3;
  }
  steps.NumDec = power <= 1 ? 1 - power : 0;
}

void GetNiceRange(double& min, double& max, bool addMargin, TAxisSteps& steps) {
  if (!AllFinite(min, max)) return;
  // Equal limits are widened upward by 10^(p-1) - 10^(p-2), where p is the power of max: 5 becomes
  // 5 to 5.09.
  if (std::fabs(max - min) <= 1e-16) {
    const int power = GetLeadDigit(max).Power;
    const double widening = Pow10(power - 1) - Pow10(power - 2);
    max += widening;
    min = max - widening;
  }
  const double dataMin = min;
  const double dataMax = max;
  const bool atMinimum = AnchoredAtMinimum(min, max);
  if (atMinimum)
    min = RoundMinimumOutward(min);
  else
    max = RoundMaximumOutward(max);
  ChooseStep(max - min, steps);
  const double step = steps.Step;
  for (int i = 0; i < kMaxLoopSteps && min + step < dataMin; ++i) min += step;
  for (int i = 0; i < kMaxLoopSteps && max - step > dataMax; ++i) max -= step;
  if (atMinimum)
    steps.Count = CountStepsUp(min, dataMax, step, max);
  else
    steps.Count = CountStepsDown(max, dataMin, step, min);
  // A limit that coincides with the data moves one step further out. Example: 0 to 345 becomes 0
  // to 350 in 7 steps of 50, and with a margin -50 to 350 in 8.
  if (addMargin) {
    if (std::fabs(min - dataMin) < kTolerance) {
      min -= step;
      ++steps.Count;
    }
    if (max - dataMax < kTolerance) {
      max += step;
      ++steps.Count;
    }
  }
  min = ZeroIfTiny(min);
  max = ZeroIfTiny(max);
}

void GetStepForRange(double min, double max, TAxisSteps& steps) {
  if (!AllFinite(min, max)) return;
  const bool atMinimum = AnchoredAtMinimum(min, max);
  ChooseStep(max - min, steps);
  double reached = 0;
  steps.Count = atMinimum ? CountStepsUp(min, max, steps.Step, reached)
                          : CountStepsDown(max, min, steps.Step, reached);
}

void GetNiceTimeRange(double& min, double& max, bool addMargin, TAxisSteps& steps, TTimeOptions& options) {
  if (!AllFinite(min, max)) return;
  if (!ChooseTimeStep(max - min, addMargin, steps, options)) {
    GetNiceRange(min, max, addMargin, steps);
    options = SecondOptions(max - min);
    return;
  }
  // The largest multiple of the step not above the minimum.
  min = std::floor(min / steps.Step) * steps.Step;
  // Example: 3700 to 9000 spans 1 h 28 min, so the step is 600 s; min becomes 3600 and max stays
  // 9000 after 9 steps.
  steps.Count = CountTimeSteps(min, max, steps.Step, max);
}

void GetTimeStepForRange(double min, double max, bool addMargin, TAxisSteps& steps, TTimeOptions& options) {
  if (!AllFinite(min, max)) return;
  if (!ChooseTimeStep(max - min, addMargin, steps, options)) {
    GetNiceRange(min, max, addMargin, steps);
    options = SecondOptions(max - min);
    return;
  }
  double reached = 0;
  steps.Count = CountTimeSteps(min, max, steps.Step, reached);
}

std::string FormatExpLabel(int numDec, double value) { return FormatExpLabel(numDec, value, DecimalSeparator()); }

std::string FormatExpLabel(int numDec, double value, char decimalSeparator) {
  if (!std::isfinite(value)) return "NA";
  // Example with numDec 2: -0.00345 has power -3 and prints as -3.45E-3; zero prints as 0.00E0.
  const int power = GetLeadDigit(value).Power;
  // Plus zero: a negative zero must not print as "-0".
  const double mantissa = (power > 0 ? value / Pow10(power) : value * Pow10(-power)) + 0.0;
  return FormatFixed(mantissa, numDec, decimalSeparator) + "E" + std::to_string(power);
}

std::string FormatTimeLabel(TTimeOptions options, double seconds) {
  return FormatTimeLabel(options, seconds, DecimalSeparator());
}

std::string FormatTimeLabel(TTimeOptions options, double seconds, char decimalSeparator) {
  if (!std::isfinite(seconds)) return "NA";
  const double magnitude = std::fabs(seconds);
  double days = std::floor(magnitude / kSecondsPerDay);
  double rest = magnitude - days * kSecondsPerDay;
  // A rest past the last second of the day counts as the next day; the small negative rest this
  // leaves is clamped to zero below.
  if (rest > kLastSecondOfDay) {
    days += 1;
    rest -= kSecondsPerDay;
  }
  // Millisecond resolution; a time that rounds to midnight starts the next day.
  std::int64_t milliseconds = static_cast<std::int64_t>(RoundHalfEven(std::fmax(rest, 0.0) * 1000));
  constexpr std::int64_t kMillisecondsPerDay = 86400000;
  if (milliseconds >= kMillisecondsPerDay) {
    milliseconds -= kMillisecondsPerDay;
    days += 1;
  }
  std::string text = TimeOfDayText(options, milliseconds);
  // Example: 90061.5 s with toHour, toMin and toMSec gives 1-01:01.500; the day prefix appears
  // when days is non-zero or toDays is asked.
  if (options.Contains(TTimeOption::toMSec)) text += decimalSeparator + ThreeDigits(milliseconds % 1000);
  if (options.Contains(TTimeOption::toDays) || days > 0) text = WholeNumberText(days) + "-" + text;
  if (seconds < 0 && (days > 0 || milliseconds > 0)) text.insert(0, 1, '-');
  return text;
}

void TextOutBottomLeft(TvlkCanvas& canvas, int x, int y, std::string_view text) {
  // Moves up by the text height, so y marks the bottom edge of the text.
  canvas.TextOut({x, y - canvas.TextHeight(text)}, text);
}

void TextOutBottomCenter(TvlkCanvas& canvas, int x, int y, std::string_view text) {
  TextOutBottomLeft(canvas, x - canvas.TextWidth(text) / 2, y, text);
}

void TextOutLeftMiddle(TvlkCanvas& canvas, int x, int y, std::string_view text) {
  TextOutBottomLeft(canvas, x, y + canvas.TextHeight(text) / 2, text);
}

void RotatedTextOut(TvlkCanvas& canvas, int x, int y, std::string_view text, double angle) {
  const int height = canvas.TextHeight(text);
  // Angle is in radians; the start moves one text height along the rotated upward direction, so
  // angle 0 starts at x and y minus the height.
  const TPoint start{RoundToInt(x - std::sin(angle) * height), RoundToInt(y - std::cos(angle) * height)};
  // Fonts turn in tenths of a degree.
  const double tenths = RoundHalfEven(angle * 1800 / std::numbers::pi);
  canvas.DrawText(start, text, tenths / 10);
}

TRotatedTextOffsets GetRotatedTextOffsets(const TvlkCanvas& canvas, double& angle, std::string_view text) {
  constexpr double pi = std::numbers::pi;
  const TTextExtent extent = canvas.TextExtent(text);
  // Angles between pi/2 and 3pi/2 are turned by pi, and the caller's angle changes too: 2.0
  // becomes about -1.14.
  if (angle > pi / 2 && angle < 3 * pi / 2) angle -= pi;
  const double s = std::sin(angle);
  const double c = std::cos(angle);
  const auto sign = [](double v) { return (v > 0) - (v < 0); };
  TRotatedTextOffsets out;
  // At exactly 3pi/2 the computed cosine is a tiny non-zero value rather than 0; the narrow window
  // sends that angle to the other branch.
  out.SameSign = sign(c) == sign(s) && !(angle >= 3 * pi / 2 && angle <= 3 * pi / 2 + 2e-12);
  const auto projection = [](double v) { return std::abs(RoundToInt(v)); };
  const int w = extent.Width;
  const int h = extent.Height;
  // Example: width 100 and height 20 at pi/6 give A 10, B 87, C 17, D 50, Half (5, 8) and Offset
  // (82, 59).
  if (out.SameSign) {
    out.A = projection(s * h);
    out.B = projection(c * w);
    out.C = projection(c * h);
    out.D = projection(s * w);
    out.Half = {out.A / 2, out.C / 2};
    out.Offset = {out.B - out.Half.X, out.C + out.D - out.Half.Y};
  } else {
    // At -pi/6 the same text gives A 87, B 10, C 50, D 17, Half (5, 8) and Offset (92, 42).
    out.A = projection(c * w);
    out.B = projection(s * h);
    out.C = projection(s * w);
    out.D = projection(c * h);
    out.Half = {out.B / 2, out.D / 2};
    out.Offset = {out.A + out.Half.X, out.C - out.Half.Y};
  }
  return out;
}

}  // namespace quelvor
