#pragma once
// Axis steps and tick labels: limits rounded outward to readable values, the
// distance between major ticks, minor ticks per major and label decimals,
// the same for time axes in seconds, exponent and time label texts, and text
// drawn anchored at a corner or edge or turned by an angle. No state.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "plot/vlkPlotCanvas.h"

namespace quelvor {

enum class TTimeOption : std::uint8_t { toDays, toHour, toMin, toSec, toMSec };

// A set of time options stored in one byte, bit n for the option of value n.
class TTimeOptions {
 public:
  constexpr TTimeOptions() = default;
  constexpr TTimeOptions(std::initializer_list<TTimeOption> options) {
    for (TTimeOption option : options) Include(option);
  }
  static constexpr TTimeOptions FromBits(std::uint8_t bits) {
    TTimeOptions options;
    options.bits_ = bits & kAllBits;
    return options;
  }
  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr bool Contains(TTimeOption option) const { return (bits_ & Bit(option)) != 0; }
  constexpr void Include(TTimeOption option) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(option)); }
  constexpr void Exclude(TTimeOption option) { bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(option)); }
  friend constexpr bool operator==(TTimeOptions, TTimeOptions) = default;

 private:
  static constexpr std::uint8_t kAllBits = 0x1F;
  static constexpr std::uint8_t Bit(TTimeOption option) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(option));
  }
  std::uint8_t bits_ = 0;
};

// |x| lies in [(Lead - 1) 10^Power, Lead 10^Power); Lead - 1 is the leading digit.
struct TLeadDigit {
  int Lead = 1;
  int Power = 0;
  friend bool operator==(const TLeadDigit&, const TLeadDigit&) = default;
};

// What the step routines determine. A routine leaves the members it does not
// determine as they were, so the caller passes its current settings in.
struct TAxisSteps {
  double Step = 0;     // distance between major ticks
  int Count = 0;       // steps between the two limits
  int MinorTicks = 0;  // minor ticks between two major ticks
  int NumDec = 0;      // decimals of the tick labels
};

TLeadDigit GetLeadDigit(double x);

// Sets Step, MinorTicks and NumDec.
void StepFromLead(int lead, int power, TAxisSteps& steps);

// Rounds min and max outward to readable values and sets all four steps
// members. addMargin (the vertical axis) adds one step at a limit that lies
// on the data. Non-finite limits are left alone.
void GetNiceRange(double& min, double& max, bool addMargin, TAxisSteps& steps);

// The step for fixed limits, which stay as they are.
void GetStepForRange(double min, double max, TAxisSteps& steps);

// Time axes, values in seconds: the step by the span's largest unit, the
// limits aligned to it, and the parts the labels show.
void GetNiceTimeRange(double& min, double& max, bool addMargin, TAxisSteps& steps, TTimeOptions& options);
void GetTimeStepForRange(double min, double max, bool addMargin, TAxisSteps& steps, TTimeOptions& options);

// "1.23E3": mantissa with numDec decimals, "E", the power without plus sign or
// leading zeros.
std::string FormatExpLabel(int numDec, double value);
std::string FormatExpLabel(int numDec, double value, char decimalSeparator);

// "1-01:01:01.500": days when asked or present, then the parts the options
// ask for, milliseconds after the decimal separator. A negative time keeps its
// sign.
std::string FormatTimeLabel(TTimeOptions options, double seconds);
std::string FormatTimeLabel(TTimeOptions options, double seconds, char decimalSeparator);

// Text in the canvas font with its bottom-left corner at (x, y), its bottom
// centre there, or its left end centred vertically on y.
void TextOutBottomLeft(TvlkCanvas& canvas, int x, int y, std::string_view text);
void TextOutBottomCenter(TvlkCanvas& canvas, int x, int y, std::string_view text);
void TextOutLeftMiddle(TvlkCanvas& canvas, int x, int y, std::string_view text);

// Text turned by angle (radians, counter-clockwise) with its bottom-left
// corner at (x, y); pi/2 reads upward.
void RotatedTextOut(TvlkCanvas& canvas, int x, int y, std::string_view text, double angle);

// Where a turned text lies relative to its anchor, as the curve labels place
// it. Angles between pi/2 and 3 pi/2 are turned by pi so that no text is
// drawn upside down; the changed angle is given back.
struct TRotatedTextOffsets {
  bool SameSign = false;  // cos and sin of the angle have the same sign
  TPoint Offset;
  TPoint Half;
  int A = 0;
  int B = 0;
  int C = 0;
  int D = 0;
};
TRotatedTextOffsets GetRotatedTextOffsets(const TvlkCanvas& canvas, double& angle, std::string_view text);

}  // namespace quelvor
