/*
 * Numeric helpers for saturating rounding and fixed-point text, and the copy and scaling members
 * of the dialog value types. Each AssignValue copies Enabled and Visible through the base, then
 * the type's own fields. Its dynamic_cast to a reference throws std::bad_cast when the source is
 * of another type. Scaling on a value makes its scaled getters multiply by ScaleFactor, and the
 * container types switch it on only for their lengths and fonts.
 */
#include "plot/vlkComType.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"

namespace quelvor {

namespace {

// NaN gives 0 and out-of-range values saturate at INT_MIN or INT_MAX. Values in range are
// truncated toward zero by the cast.
int ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

constexpr int kDoubleDigits = 15;

// The platform's fixed float-to-text conversion: at most `precision`
// significant digits, `decimals` decimals; a value with more integer digits
// than the precision falls back to the exponent form ("1.2E5").
std::string FixedWithPrecision(double value, int precision, int decimals, char decimalSeparator) {
  // Precision below 1, or above 15, becomes 15, the significant digits a double carries. Decimals
  // are limited to 0..18.
  precision = precision < 1 ? kDoubleDigits : std::min(precision, kDoubleDigits);
  decimals = std::clamp(decimals, 0, 18);
  if (!std::isfinite(value)) return "NA";
  char buffer[64];
  // Scientific form with precision - 1 fraction digits gives precision significant digits. 123456
  // at precision 3 gives "1.23e+05", so exponent 5 and 6 integer digits, and 6 > 3 selects
  // "1.23E5".
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
  const std::string scientific(buffer, result.ptr);
  const auto e = scientific.find('e');
  const int exponent = std::stoi(scientific.substr(e + 1));
  const int integerDigits = exponent + 1;
  if (integerDigits > precision) {
    std::string mantissa = scientific.substr(0, e);
    // Trailing zeros are trimmed only where there is a point: "1.20" becomes "1.2" and "1.00"
    // becomes "1".
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    std::replace(mantissa.begin(), mantissa.end(), '.', decimalSeparator);
    return mantissa + "E" + std::to_string(exponent);
  }
  // The decimals are limited to the digits left over and then padded with zeros. 12.3456 at
  // precision 4 with 3 decimals is formatted with 2 decimals as "12.35" and padded to "12.350".
  // 1234.6 at precision 4 with 2 decimals gives "1235" and then "1235.00".
  const int shown = std::min(decimals, precision - integerDigits);
  std::string text = FormatFixed(value, shown, decimalSeparator);
  if (shown < decimals) {
    if (shown == 0) text += decimalSeparator;
    text.append(static_cast<std::size_t>(decimals - shown), '0');
  }
  return text;
}

}  // namespace

// Rounds through RoundHalfEven, then saturates like ClampToInt.
int RoundToInt(double value) { return ClampToInt(RoundHalfEven(value)); }

// Truncates toward zero, so -2.7 gives -2.
int TruncToInt(double value) { return ClampToInt(std::trunc(value)); }

std::string FormatFixed(double value, int decimals, char decimalSeparator) {
  char buffer[400];
  // Adding 0.0 turns -0.0 into +0.0, so zero never prints as "-0". The 400-character buffer holds
  // the largest finite double together with 18 decimals.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0, std::chars_format::fixed,
                                    std::clamp(decimals, 0, 18));
  if (result.ec != std::errc()) return "NA";
  std::string text(buffer, result.ptr);
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

void TvlkDialogValue::AssignValue(const TvlkDialogValue& source) {
  Enabled = source.Enabled;
  Visible = source.Visible;
}

void TvlkInteger::AssignValue(const TvlkDialogValue& source) {
  const auto& typed = dynamic_cast<const TvlkInteger&>(source);
  TvlkDialogValue::AssignValue(source);
  IntValue = typed.IntValue;
  Scaling = typed.Scaling;
  ScaleFactor = typed.ScaleFactor;
}

// Truncates, so 7 with a factor of 1.5 gives 10.
int TvlkInteger::ScaledValue() const { return Scaling ? TruncToInt(IntValue * ScaleFactor) : IntValue; }

void TvlkUnitValue::AssignValue(const TvlkDialogValue& source) {
  const auto& typed = dynamic_cast<const TvlkUnitValue&>(source);
  TvlkDialogValue::AssignValue(source);
  UnitValue = typed.UnitValue;
  UnitType = typed.UnitType;
  Scaling = typed.Scaling;
  ScaleFactor = typed.ScaleFactor;
}

// Unlike TvlkInteger, this rounds instead of truncating.
int TvlkUnitValue::ScaledValue() const { return Scaling ? RoundToInt(UnitValue * ScaleFactor) : UnitValue; }

int TvlkUnitValue::ToPixels(double pixelsPerMM) const {
  const double length = Scaling ? UnitValue * ScaleFactor : UnitValue;
  return RoundToInt(UnitType == TUnitType::utPix ? length : length * pixelsPerMM);
}

// Ignores scaling. Millimetres are returned as they are, and a non-positive or NaN pixelsPerMM
// gives 0.
int TvlkUnitValue::ToMM(double pixelsPerMM) const {
  if (UnitType == TUnitType::utmm) return UnitValue;
  if (!(pixelsPerMM > 0)) return 0;
  return RoundToInt(UnitValue / pixelsPerMM);
}

TDvlkFont::TDvlkFont() {
  font_.name = "Times New Roman";
  font_.size = 10;
}

void TDvlkFont::AssignValue(const TvlkDialogValue& source) {
  const auto& typed = dynamic_cast<const TDvlkFont&>(source);
  TvlkDialogValue::AssignValue(source);
  font_ = typed.font_;
  Scaling = typed.Scaling;
  ScaleFactor = typed.ScaleFactor;
}

// Only the size is scaled, with truncation: size 10 at factor 1.25 gives 12.
Font TDvlkFont::ScaledFont() const {
  Font scaled = font_;
  if (Scaling) scaled.size = TruncToInt(font_.size * ScaleFactor);
  return scaled;
}

void TDvlkFont::ApplyTo(TvlkCanvas& canvas) const { canvas.SetFont(ScaledFont()); }

void TDvlkPrinterOrientation::AssignValue(const TvlkDialogValue& source) {
  const auto& typed = dynamic_cast<const TDvlkPrinterOrientation&>(source);
  TvlkDialogValue::AssignValue(source);
  // Goes through SetValue rather than copying the field directly.
  SetValue(typed.value_);
}


TvlkLineStyle::TvlkLineStyle() = default;

// Each part is copied with its own AssignValue, so the parts' flags and scaling come along.
// SymbolType is copied as a plain field.
void TvlkLineStyle::AssignValue(const TvlkDialogValue& source) {
  const auto& typed = dynamic_cast<const TvlkLineStyle&>(source);
  TvlkDialogValue::AssignValue(source);
  Width.AssignValue(typed.Width);
  Color.AssignValue(typed.Color);
  PenStyle.AssignValue(typed.PenStyle);
  LineBetweenPts.AssignValue(typed.LineBetweenPts);
  ShouldDraw.AssignValue(typed.ShouldDraw);
  Symbols.AssignValue(typed.Symbols);
  SymSize.AssignValue(typed.SymSize);
  SymFreq.AssignValue(typed.SymFreq);
  LabeledAddWidth.AssignValue(typed.LabeledAddWidth);
  SymbolType = typed.SymbolType;
}

void TvlkLineStyle::SetPen(TvlkCanvas& canvas, bool labeled) const {
  // Starts from the canvas's current pen, so fields other than colour, width and style are kept. A
  // labeled curve adds LabeledAddWidth, so width 2 plus 1 gives 3.
  Pen pen = canvas.GetPen();
  pen.color = Color.Value;
  pen.width = Width.ScaledValue() + (labeled ? LabeledAddWidth.ScaledValue() : 0);
  pen.style = PenStyle.Value;
  canvas.SetPen(pen);
}

// Only Width and SymSize follow scaling.
void TvlkLineStyle::SetScaling(bool on) {
  Width.Scaling = on;
  SymSize.Scaling = on;
}

void TvlkLineStyle::SetScaleFactor(double factor) {
  Width.ScaleFactor = factor;
  SymSize.ScaleFactor = factor;
}

TvlkCurveLabel::TvlkCurveLabel() = default;

// labelPos_ and labelEnd_ are copied directly, so KeepMiddleInside does not run here.
void TvlkCurveLabel::Assign(const TvlkCurveLabel& source) {
  font_.AssignValue(source.font_);
  numLength_.AssignValue(source.numLength_);
  numDecimals_.AssignValue(source.numDecimals_);
  frontText_.AssignValue(source.frontText_);
  backText_.AssignValue(source.backText_);
  value_.AssignValue(source.value_);
  labelType_.AssignValue(source.labelType_);
  labelEnd_.AssignValue(source.labelEnd_);
  orientation_.AssignValue(source.orientation_);
  labelPos_.AssignValue(source.labelPos_);
  tickLength_.AssignValue(source.tickLength_);
  tickSpace_.AssignValue(source.tickSpace_);
  textInvisible_.AssignValue(source.textInvisible_);
}

std::string TvlkCurveLabel::GetText() const { return GetText(DecimalSeparator()); }

std::string TvlkCurveLabel::GetText(char decimalSeparator) const {
  // Other label types give only the front text. A value label joins front text, number and back
  // text: "T=" with 12.5 at precision 4 and 1 decimal gives "T=12.5".
  if (labelType_.Value != TCurveLabelType::ltTextValue) return frontText_.Value;
  return frontText_.Value +
         FixedWithPrecision(value_.Value, numLength_.ScaledValue(), numDecimals_.ScaledValue(), decimalSeparator) +
         backText_.Value;
}

// Only the font and the two tick lengths follow scaling.
void TvlkCurveLabel::SetScaling(bool on) {
  font_.Scaling = on;
  tickLength_.Scaling = on;
  tickSpace_.Scaling = on;
}

void TvlkCurveLabel::SetScaleFactor(double factor) {
  font_.ScaleFactor = factor;
  tickLength_.ScaleFactor = factor;
  tickSpace_.ScaleFactor = factor;
}

// Every label position or end setter reapplies the middle rule afterwards.
void TvlkCurveLabel::SetLabelPos(const TDvlkLabelPos& labelPos) {
  labelPos_.AssignValue(labelPos);
  KeepMiddleInside();
}

void TvlkCurveLabel::SetLabelPos(TLabelPos labelPos) {
  labelPos_.Value = labelPos;
  KeepMiddleInside();
}

void TvlkCurveLabel::SetLabelEnd(const TDvlkLabelEnd& labelEnd) {
  labelEnd_.AssignValue(labelEnd);
  KeepMiddleInside();
}

void TvlkCurveLabel::SetLabelEnd(TLabelEnd labelEnd) {
  labelEnd_.Value = labelEnd;
  KeepMiddleInside();
}

// A label ending in the middle is always placed inside. Other ends leave the position as it is.
void TvlkCurveLabel::KeepMiddleInside() {
  if (labelEnd_.Value == TLabelEnd::leMiddle) labelPos_.Value = TLabelPos::lpInside;
}

}  // namespace quelvor
