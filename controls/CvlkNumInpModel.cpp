#include "controls/CvlkNumInpModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "core/vlkUserNumber.h"

namespace quelvor {

namespace {

constexpr int kMaxDigits = 18;
constexpr int kMaxExponentDigits = 4;
constexpr int kMaxDecimals = 18;
// Shown by ValidateValue's message: the general format with 15 digits.
constexpr int kMessageDigits = 15;
constexpr long double kPlainLowerBound = 0.00001L;
// Line break between the parts of a message: line feed, then carriage return.
constexpr std::string_view kMessageBreak = "\n\r";

std::string ToChars(long double value, std::chars_format format, int precision) {
  char buffer[6000];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

// The significant digits (without the point) and decimal exponent of a value
// rounded to `digits` significant digits: value = d.ddd × 10^exponent.
struct Scientific {
  bool negative;
  std::string digits;
  int exponent;
};

Scientific ToScientific(long double value, int digits) {
  const std::string text = ToChars(std::fabs(value), std::chars_format::scientific, digits - 1);
  const std::size_t e = text.find('e');
  Scientific result{std::signbit(value), {}, std::stoi(text.substr(e + 1))};
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') result.digits += text[i];
  }
  return result;
}

std::string ExponentText(int exponent, int minimumDigits, bool alwaysSign) {
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minimumDigits) digits.insert(0, minimumDigits - digits.size(), '0');
  const char* sign = exponent < 0 ? "-" : (alwaysSign ? "+" : "");
  return "E" + std::string(sign) + digits;
}

std::string Mantissa(const std::string& digits, char separator) {
  std::string text(1, digits[0]);
  if (digits.size() > 1) text += separator + digits.substr(1);
  return text;
}

std::string StripTrailingZeros(std::string digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

void ReplacePoint(std::string& text, char separator) {
  std::replace(text.begin(), text.end(), '.', separator);
}

int Clamped(int value, int low, int high) { return std::min(std::max(value, low), high); }

bool IsZero(long double value) { return value == 0; }

// Characters, not bytes, of a UTF-8 text.
std::size_t CodePoints(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A double's shortest text that reads back as it: its significant digits
// and the decimal exponent of the first one.
struct ShortestForm {
  int digits;
  int exponent;
};
ShortestForm Shortest(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  const auto digits = std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(e),
                                    [](char c) { return c >= '0' && c <= '9'; });
  return {static_cast<int>(digits), std::stoi(text.substr(e + 1))};
}

// A typed decimal number ("-1.25e+01", "0,0035") written in fixed notation
// with every digit typed and at least `decimals` decimals ("-12.50" for 2),
// by moving its point: no digit passes through a double. Nothing for a text
// that is no plain decimal number.
std::optional<std::string> TypedInFixed(std::string_view typed, int decimals, char separator) {
  const std::string plain = WithPlainMinus(typed);
  std::string_view text = plain;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  std::string digits;
  int point = -1;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits += text[i];
    } else if ((text[i] == separator || text[i] == '.') && point < 0) {
      point = static_cast<int>(digits.size());
    } else {
      return std::nullopt;
    }
  }
  if (digits.empty()) return std::nullopt;
  if (point < 0) point = static_cast<int>(digits.size());
  if (i < text.size()) {
    const std::string_view exponent = text.substr(i + 1);
    int shift = 0;
    const auto [end, error] = std::from_chars(exponent.data() + (exponent.starts_with('+') ? 1 : 0),
                                              exponent.data() + exponent.size(), shift);
    if (error != std::errc() || end != exponent.data() + exponent.size() || std::abs(shift) > kMaxDigits * 4)
      return std::nullopt;
    point += shift;
  }
  // Zeros to put the point inside the digits.
  if (point <= 0) {
    digits.insert(0, static_cast<std::size_t>(1 - point), '0');
    point = 1;
  }
  if (point > static_cast<int>(digits.size())) digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
  std::string whole = digits.substr(0, static_cast<std::size_t>(point));
  std::string fraction = digits.substr(static_cast<std::size_t>(point));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  if (static_cast<int>(fraction.size()) < decimals) fraction.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
  return (negative ? "-" : "") + whole + (fraction.empty() ? "" : separator + fraction);
}

// More significant digits than a number given by the program usually has: a
// value computed (a unit conversion). Never applied to the user's numbers,
// which may have every digit of a double.
constexpr int kGivenDigits = 15;
// A computed value keeps at least these significant digits where the field's
// decimals would show fewer.
constexpr int kComputedDigits = 4;
// The significant digits of a computed value's exact decimal form.
constexpr int kExactDigits = 12;
// A computed value whose exact decimal form takes at most this many digits
// more than the field shows is shown whole (-12.587 °C as 9.3434 °F).
constexpr int kWholeExtraDigits = 2;
// The decimals a general field's computed value is shown to, as a fixed one's.
constexpr int kGeneralDecimals = 2;

bool InDoubleRange(long double value) { return std::isfinite(static_cast<double>(value)); }

}  // namespace

bool IsIntegerType(TDataType type) {
  switch (type) {
    case TDataType::dtByte:
    case TDataType::dtInteger:
    case TDataType::dtLongint:
    case TDataType::dtShortint:
    case TDataType::dtWord: return true;
    default: return false;
  }
}

bool IsFloatType(TDataType type) { return !IsIntegerType(type); }

std::optional<TDataTypeRange> DataTypeRange(TDataType type) {
  switch (type) {
    case TDataType::dtByte: return TDataTypeRange{0, 255};
    case TDataType::dtDouble: return TDataTypeRange{-1.7e308L, 1.7e308L};
    case TDataType::dtExtended: return std::nullopt;
    case TDataType::dtInteger: return TDataTypeRange{-32768, 32767};
    case TDataType::dtLongint: return TDataTypeRange{-2147483647, 2147483647};
    case TDataType::dtReal: return TDataTypeRange{-1.7e38L, 1.7e38L};
    case TDataType::dtShortint: return TDataTypeRange{-128, 127};
    case TDataType::dtSingle: return TDataTypeRange{-3.4e38f, 3.4e38f};
    case TDataType::dtWord: return TDataTypeRange{0, 65535};
  }
  return std::nullopt;
}

std::string FormatGeneral(long double value, int digits, int exponentDigits, char separator) {
  if (!std::isfinite(value)) return std::string(kNotAvailableText);
  if (IsZero(value)) return "0";
  digits = Clamped(digits, 1, kMaxDigits);
  const Scientific s = ToScientific(value, digits);
  const std::string significant = StripTrailingZeros(s.digits);
  std::string text = s.negative ? "-" : "";
  if (s.exponent + 1 > digits || std::fabs(value) < kPlainLowerBound) {
    return text + Mantissa(significant, separator) +
           ExponentText(s.exponent, Clamped(exponentDigits, 0, kMaxExponentDigits), false);
  }
  if (s.exponent < 0) return text + "0" + separator + std::string(-s.exponent - 1, '0') + significant;
  const auto integerDigits = static_cast<std::size_t>(s.exponent + 1);
  if (significant.size() <= integerDigits) return text + significant + std::string(integerDigits - significant.size(), '0');
  return text + significant.substr(0, integerDigits) + separator + significant.substr(integerDigits);
}

std::string FormatExponent(long double value, int digits, int exponentDigits, char separator) {
  if (!std::isfinite(value)) return std::string(kNotAvailableText);
  digits = Clamped(digits, 1, kMaxDigits);
  const Scientific s = IsZero(value) ? Scientific{false, std::string(digits, '0'), 0} : ToScientific(value, digits);
  return (s.negative ? "-" : "") + Mantissa(s.digits, separator) +
         ExponentText(s.exponent, Clamped(exponentDigits, 0, kMaxExponentDigits), true);
}

std::string FormatFixed(long double value, int digits, int decimals, char separator) {
  if (!std::isfinite(value)) return std::string(kNotAvailableText);
  digits = Clamped(digits, 1, kMaxDigits);
  decimals = Clamped(decimals, 0, kMaxDecimals);
  if (IsZero(value)) value = 0;  // no "-0.00"
  const int integerDigits = IsZero(value) ? 1 : ToScientific(value, digits).exponent + 1;
  if (integerDigits > digits) return FormatGeneral(value, digits, decimals, separator);
  // At most `digits` significant digits, padded with zeros to `decimals`.
  const int shown = std::min(decimals, std::max(digits - integerDigits, 0));
  std::string text = ToChars(value, std::chars_format::fixed, shown);
  if (decimals > shown) text += (shown == 0 ? "." : "") + std::string(decimals - shown, '0');
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
  ReplacePoint(text, separator);
  return text;
}

std::string FillPositional(std::string_view message, std::initializer_list<std::string_view> arguments) {
  std::string text;
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '%' && i + 1 < message.size() && message[i + 1] >= '1' && message[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(message[i + 1] - '1');
      if (index < arguments.size()) {
        text += *(arguments.begin() + index);
        ++i;
        continue;
      }
    }
    text += message[i];
  }
  return text;
}

std::string OutOfRangeText(std::string_view value, std::string_view min, std::string_view max) {
  const std::string limits = FillPositional(TranslateText("Value must be between %1 and %2"), {min, max});
  return TranslateText("Value= ") + std::string(kMessageBreak) + std::string(value) + std::string(kMessageBreak) +
         limits;
}

TvlkNumInpModel::TvlkNumInpModel() { UpdateText(); }

void TvlkNumInpModel::WriteText(std::string text) {
  notAvailable_ = false;
  text_ = std::move(text);
  shownValue_ = value_;
  if (textWritten_) textWritten_(text_);
}

std::optional<long double> TvlkNumInpModel::ParseText() const {
  if (CodePoints(text_) > static_cast<std::size_t>(kTextLimit)) return std::nullopt;
  const auto number = UserTextToFloat(text_, DecimalSeparator());
  // An integer field never takes a fraction by rounding it away.
  if (!number || (IsIntegerType(datatype_) && std::nearbyint(*number) != *number)) return std::nullopt;
  return static_cast<long double>(*number);
}

void TvlkNumInpModel::SetText(std::string text) {
  notAvailable_ = false;
  text_ = std::move(text);
  // The user edits: what he typed before, in whatever basis, is gone.
  typed_.reset();
  convertedFrom_.reset();
  usersQuantity_ = true;
  origin_ = TOrigin::Typed;
  if (!valueFollowsText_) return;
  if (const auto number = ParseText()) value_ = *number;
}

void TvlkNumInpModel::SetShownText(std::string text) {
  SetText(std::move(text));
  if (const auto number = ParseText()) shownValue_ = *number;
}

std::optional<long double> TvlkNumInpModel::Number() const {
  const auto number = ParseText();
  // A text the field wrote stands for the quantity it was written from.
  if (number && origin_ != TOrigin::Typed) return value_;
  return number;
}

long double TvlkNumInpModel::GetValue() {
  if (const auto number = Number()) value_ = *number;
  return value_;
}

long double TvlkNumInpModel::WithinLimits(long double value) const {
  if (validate_ == TValidate::vaNone) return value;
  return std::clamp(value, min_, max_);
}

bool TvlkNumInpModel::LooksComputed(long double value) const {
  if (IsIntegerType(datatype_) || !InDoubleRange(value) || IsZero(value)) return false;
  const int digits = Shortest(static_cast<double>(value)).digits;
  // Also a conversion's last-bit error that fits into a typed number's
  // digits: 9.34340000000002 reads as 9.3434 at the sound digits.
  return digits > kGivenDigits || (digits > kExactDigits && ExactForm(value).digits < kExactDigits);
}

void TvlkNumInpModel::Hold(long double value, TOrigin origin, bool limited) {
  value_ = limited ? WithinLimits(value) : value;
  if (IsIntegerType(datatype_)) value_ = Rounded();
  if (InDoubleRange(value_)) value_ = static_cast<double>(value_);
  origin_ = origin;
  const std::string text = OwnText(value_);
  // Writing the text the field shows is no change.
  if (text == text_) {
    shownValue_ = value_;
    return;
  }
  WriteText(text);
}

void TvlkNumInpModel::SetSavedValue(long double value, std::string_view shownText) {
  if (!std::isfinite(value)) return;
  convertedFrom_.reset();
  if (shownText.empty()) {
    // As SetValue, but never put onto a limit.
    usersQuantity_ = true;
    if (value == value_ && ParseText() == value_) return;
    typed_.reset();
    Hold(value, TOrigin::Given, false);
    return;
  }
  usersQuantity_ = true;
  std::string text(shownText);
  std::replace(text.begin(), text.end(), '.', DecimalSeparator());
  const auto number = UserTextToFloat(text, DecimalSeparator());
  // A document's number outside the limits stays the number it is, as one
  // typed does: the field's check names it, never a limit put in its place.
  if (!number || *number != static_cast<double>(value) || CodePoints(text) > static_cast<std::size_t>(kTextLimit)) {
    // Shown rounded: a number the program computed or converted.
    typed_.reset();
    Hold(value, TOrigin::Computed, false);
    return;
  }
  typed_.reset();
  if (IsIntegerType(datatype_)) {
    Hold(value, TOrigin::Typed, false);
    return;
  }
  // The user's number, shown as it was.
  value_ = static_cast<double>(value);
  origin_ = TOrigin::Typed;
  WriteText(std::move(text));
}

std::string TvlkNumInpModel::SavedText() const {
  std::string text = text_;
  std::replace(text.begin(), text.end(), DecimalSeparator(), '.');
  return text;
}

void TvlkNumInpModel::SetValue(long double value) {
  if (!std::isfinite(value)) return;
  convertedFrom_.reset();
  usersQuantity_ = false;
  // The number the text already holds: what the user typed stays as typed.
  if (WithinLimits(value) == value_ && ParseText() == value_) return;
  typed_.reset();
  Hold(value, TOrigin::Given);
}

void TvlkNumInpModel::KeepLastGoodNumber() {
  if (TextIsAccepted() || notAvailable_) return;
  value_ = shownValue_;
  UpdateText();
}

// The exact decimal form of a value, to the digits a chain of conversions
// leaves sound: their last-bit errors (9.34340000000002 for -12.587 °C
// through kelvin into °F) are none of it.
TvlkNumInpModel::TExactForm TvlkNumInpModel::ExactForm(long double value) {
  const Scientific s = ToScientific(value, kExactDigits);
  return {static_cast<int>(StripTrailingZeros(s.digits).size()), s.exponent};
}

std::string TvlkNumInpModel::ComputedText(long double value) const {
  const char separator = DecimalSeparator();
  if (IsZero(value) || !std::isfinite(value) || !InDoubleRange(value))
    return FormattedText(value, digits_, decimals_);
  const TExactForm exact = ExactForm(value);
  // Digits after the point that the exact form takes, and that the field
  // shows: its decimals, and at least kComputedDigits significant ones (a
  // 27.3 mm pipe is no "1.07" in).
  const int exactDecimals = std::max(exact.digits - 1 - exact.exponent, 0);
  const int exponent = ToScientific(value, kComputedDigits).exponent;
  const int shownDecimals = std::max(decimals_, kComputedDigits - 1 - exponent);
  if (numericType_ == TNumericType::ntFixed) {
    const int decimals =
        exactDecimals <= shownDecimals + kWholeExtraDigits ? std::max(shownDecimals, exactDecimals) : shownDecimals;
    // So small that fixed decimals would show none of its digits.
    if (decimals > kMaxDecimals) return FormatGeneral(value, kComputedDigits, decimals_, separator);
    return FormatFixed(value, std::max(digits_, exact.digits), decimals, separator);
  }
  if (numericType_ == TNumericType::ntExponent) return FormattedText(value, digits_, decimals_);
  // General: to its digits, and no more significant digits than a fixed
  // field of two decimals would show unless the exact form is as short.
  const int integerDigits = std::max(exact.exponent + 1, 0);
  const int shown = std::min(digits_, std::max(kComputedDigits, integerDigits + kGeneralDecimals));
  const int digits = exact.digits <= shown + kWholeExtraDigits ? exact.digits : shown;
  return FormatGeneral(value, std::min(digits, digits_), decimals_, separator);
}

std::string TvlkNumInpModel::OwnText(long double value) const {
  if (IsIntegerType(datatype_)) return ToChars(value, std::chars_format::fixed, 0);
  // What the user typed is shown with every digit it has; a number the
  // program gives with the digits of arithmetic (a unit conversion's) is
  // shown as computed.
  if (origin_ == TOrigin::Computed || (origin_ == TOrigin::Given && LooksComputed(value))) return ComputedText(value);
  return ReadBackText(value);
}

void TvlkNumInpModel::SetComputedValue(long double value) {
  if (!std::isfinite(value)) return;
  usersQuantity_ = false;
  ShowComputed(value);
}

void TvlkNumInpModel::ShowComputed(long double value) {
  convertedFrom_.reset();
  // The user's number of this basis is replaced.
  if (typed_ && typed_->basis == basis_) typed_.reset();
  Hold(value, TOrigin::Computed);
}

void TvlkNumInpModel::ShowInBasis(int basis, std::optional<long double> value) {
  convertedFrom_.reset();
  if (basis != basis_) {
    // The user's number (typed or given) is kept in the basis it was given in.
    if (origin_ != TOrigin::Computed && ParseText()) typed_ = TTyped{text_, value_, basis_, origin_};
    basis_ = basis;
    if (typed_ && typed_->basis == basis) {
      value_ = typed_->value;
      origin_ = typed_->origin;
      usersQuantity_ = true;
      WriteText(typed_->text);
      return;
    }
    // Without a value the number shown stands in the new basis unconverted:
    // no longer the user's.
    if (!value) origin_ = TOrigin::Computed;
  }
  if (!value) return;
  if (InDoubleRange(*value)) {
    ShowComputed(*value);
    return;
  }
  // Beyond what the basis can hold: no number there, never the old one
  // shown unconverted.
  if (typed_ && typed_->basis == basis_) typed_.reset();
  origin_ = TOrigin::Computed;
  WriteText(std::string(kNotAvailableText));
  notAvailable_ = true;
}

void TvlkNumInpModel::ForgetTyped() { typed_.reset(); }

void TvlkNumInpModel::SetBasis(int basis) {
  typed_.reset();
  convertedFrom_.reset();
  basis_ = basis;
}

void TvlkNumInpModel::ShowNoNumber(std::string text) {
  notAvailable_ = false;
  convertedFrom_.reset();
  usersQuantity_ = false;
  text_ = std::move(text);
  origin_ = TOrigin::Computed;
}

void TvlkNumInpModel::ShowNotAvailableInBasis(int basis) {
  ShowInBasis(basis, std::numeric_limits<long double>::infinity());
}

void TvlkNumInpModel::ConvertToBasis(int basis, const BasisConversion& convert) {
  if (basis == basis_) return;
  // Converted from the number first converted: back in its basis it is that
  // number, not one a last bit off (0.9999999999999999 shows a decimal more
  // than 1 does).
  std::optional<TConvertedFrom> from = convertedFrom_;
  if (!from) {
    const std::optional<long double> number = Number();
    if (!number) return;
    from = TConvertedFrom{*number, basis_, origin_};
  }
  // What was typed in the new basis comes back as typed.
  ShowInBasis(basis, std::nullopt);
  if (ShowsTyped()) return;
  if (from->basis == basis) {
    const bool users = usersQuantity_;
    if (from->origin == TOrigin::Computed)
      SetComputedValue(from->value);
    else
      SetValue(from->value);
    usersQuantity_ = users;
    return;
  }
  const std::optional<long double> converted = convert(from->value, from->basis, basis);
  // Beyond a double in this basis: not available, and nothing to calculate with.
  ShowInBasis(basis, converted ? *converted : std::numeric_limits<long double>::infinity());
  convertedFrom_ = from;
}

void TvlkNumInpModel::PullValueInside() {
  if (value_ < min_) value_ = min_;
  if (value_ > max_) value_ = max_;
}

void TvlkNumInpModel::SetMin(long double min) {
  if (std::isnan(min) || min == min_) return;
  min_ = min;
  ClampToDatatype();
  if (min_ > max_) min_ = max_;
  if (value_ < min_) value_ = min_;
  UpdateText();
}

void TvlkNumInpModel::SetMax(long double max) {
  if (std::isnan(max) || max == max_) return;
  max_ = max;
  ClampToDatatype();
  if (max_ < min_) max_ = min_;
  if (value_ > max_) value_ = max_;
  UpdateText();
}

void TvlkNumInpModel::SetRange(long double lower, long double upper) {
  if (std::isnan(lower) || std::isnan(upper)) return;
  if (upper < lower) std::swap(lower, upper);
  if (lower == min_ && upper == max_) return;
  min_ = lower;
  max_ = upper;
  ClampToDatatype();
  PullValueInside();
  UpdateText();
}

void TvlkNumInpModel::SetDecimals(int decimals) {
  if (decimals == decimals_) return;
  decimals_ = std::clamp(decimals, 0, 0xFFFF);
  UpdateText();
}

void TvlkNumInpModel::SetDigits(int digits) {
  if (digits == digits_) return;
  digits_ = std::clamp(digits, 0, 0xFFFF);
  UpdateText();
}

void TvlkNumInpModel::SetNumericType(TNumericType type) {
  if (!IsFloatType(datatype_)) return;
  if (type == numericType_) return;
  numericType_ = type;
  UpdateText();
}

void TvlkNumInpModel::SetDatatype(TDataType type) {
  datatype_ = type;
  if (IsIntegerType(type)) numericType_ = TNumericType::ntGeneral;
  ClampToDatatype();
  UpdateText();
}

void TvlkNumInpModel::SetValidate(TValidate validate) {
  if (validate == validate_) return;
  validate_ = validate;
  if (validate != TValidate::vaNone && (value_ < min_ || value_ > max_)) {
    value_ = WithinLimits(value_);
    UpdateText();
  }
}

long double TvlkNumInpModel::Rounded() const {
  const long double rounded = std::nearbyint(value_);
  return rounded == 0 ? 0 : rounded;
}

std::string TvlkNumInpModel::FormattedText(long double value, int digits, int decimals) const {
  const char separator = DecimalSeparator();
  switch (numericType_) {
    case TNumericType::ntGeneral: return FormatGeneral(value, digits, decimals_, separator);
    case TNumericType::ntExponent: return FormatExponent(value, digits, decimals_, separator);
    case TNumericType::ntFixed: break;
  }
  return FormatFixed(value, digits, decimals, separator);
}

std::string TvlkNumInpModel::ReadBackText(long double value) const {
  const std::string text = FormattedText(value, digits_, decimals_);
  if (!InDoubleRange(value)) return text;
  const auto exact = static_cast<double>(value);
  const auto readsBack = [&](const std::string& candidate) {
    const auto number = UserTextToFloat(candidate, DecimalSeparator());
    return number && *number == exact;
  };
  if (readsBack(text)) return text;
  // The digits the value has, in the field's form where that can show them.
  const ShortestForm shortest = Shortest(exact);
  const int digits = std::max(digits_, shortest.digits);
  const int decimals = std::max(decimals_, shortest.digits - 1 - shortest.exponent);
  // Typed with more digits than the field's form shows: every digit typed
  // kept (-12.587062938182014 is no -12.587062938182013 to its user), in
  // the field's form where that fits it, else as typed.
  if (origin_ == TOrigin::Typed && readsBack(text_)) {
    if (numericType_ == TNumericType::ntFixed) {
      const std::optional<std::string> fixed = TypedInFixed(text_, decimals_, DecimalSeparator());
      if (fixed && CodePoints(*fixed) <= static_cast<std::size_t>(kTextLimit) && readsBack(*fixed)) return *fixed;
    }
    return text_;
  }
  if (numericType_ != TNumericType::ntFixed || decimals <= kMaxDecimals) {
    const std::string longer = FormattedText(value, digits, decimals);
    if (readsBack(longer)) return longer;
  }
  const std::string general = FormatGeneral(exact, shortest.digits, decimals_, DecimalSeparator());
  return readsBack(general) ? general : FormatGeneral(exact, kMaxDigits, decimals_, DecimalSeparator());
}

void TvlkNumInpModel::UpdateText() {
  // The value under "NA" is of another basis: it stays unshown.
  if (notAvailable_) return;
  if (IsIntegerType(datatype_)) value_ = Rounded();
  // The value is the one its text stands for.
  if (InDoubleRange(value_)) value_ = static_cast<double>(value_);
  WriteText(OwnText(value_));
}

void TvlkNumInpModel::ClampToDatatype() {
  const auto range = DataTypeRange(datatype_);
  if (!range) return;
  const auto outside = [&](long double v) { return v < range->lowest || v > range->highest; };
  if (outside(min_)) min_ = range->lowest;
  if (outside(max_)) max_ = range->highest;
  // Onto the nearer limit rather than to 0, which may lie outside the limits.
  if (outside(value_)) value_ = value_ < min_ ? min_ : (value_ > max_ ? max_ : value_);
}

namespace {

template <typename Integer>
Integer RoundedInto(long double value, long double lowest, long double highest) {
  if (value < lowest || value > highest) return 0;
  return static_cast<Integer>(std::nearbyint(value));
}

}  // namespace

std::uint8_t TvlkNumInpModel::AsByte() const { return RoundedInto<std::uint8_t>(value_, 0, 255); }
std::int16_t TvlkNumInpModel::AsInteger() const { return RoundedInto<std::int16_t>(value_, -32768, 32767); }
std::int32_t TvlkNumInpModel::AsLongint() const {
  return RoundedInto<std::int32_t>(value_, -2147483647, 2147483647);
}
std::int8_t TvlkNumInpModel::AsShortint() const { return RoundedInto<std::int8_t>(value_, -128, 127); }
std::uint16_t TvlkNumInpModel::AsWord() const { return RoundedInto<std::uint16_t>(value_, 0, 65535); }

double TvlkNumInpModel::AsDouble() const {
  return value_ < -1.7e308L || value_ > 1.7e308L ? 0 : static_cast<double>(value_);
}

float TvlkNumInpModel::AsSingle() const {
  return value_ < -3.4e38f || value_ > 3.4e38f ? 0 : static_cast<float>(value_);
}

double TvlkNumInpModel::AsReal() const {
  if (value_ < -1.7e38L || value_ > 1.7e38L || IsZero(value_)) return 0;
  constexpr int kSignificantBits = 40;
  int exponent = 0;
  const double fraction = std::frexp(static_cast<double>(value_), &exponent);
  return std::ldexp(std::nearbyint(std::ldexp(fraction, kSignificantBits)), exponent - kSignificantBits);
}

bool TvlkNumInpModel::ValidateValue(long double value) {
  if (validate_ == TValidate::vaNone || (min_ <= value && value <= max_)) return true;
  if (validate_ == TValidate::vaMessage) {
    if (showError_) showError_(OutOfRangeMessage(value));
  } else {
    value_ = value < min_ ? min_ : max_;
    UpdateText();
  }
  return false;
}

std::string TvlkNumInpModel::OutOfRangeMessage(long double value) const {
  const char separator = DecimalSeparator();
  return OutOfRangeText(FormatGeneral(value, kMessageDigits, 0, separator),
                        FormatGeneral(min_, kMessageDigits, 0, separator),
                        FormatGeneral(max_, kMessageDigits, 0, separator));
}

std::string TvlkNumInpModel::NotNumericMessage(std::string_view text) {
  return FillPositional(TranslateText("'%1' is not a valid numeric input."), {text});
}

std::string TvlkNumInpModel::TooLongMessage(std::string_view text) {
  return FillPositional(TranslateText("'%1' is longer than the %2 characters a number may have."),
                        {text, std::to_string(kTextLimit)});
}

std::string TvlkNumInpModel::NoNumberMessage(std::string_view text) {
  return CodePoints(text) > static_cast<std::size_t>(kTextLimit) ? TooLongMessage(text) : NotNumericMessage(text);
}

TvlkNumInpModel::KeyRoute TvlkNumInpModel::FilterKey(char32_t key) {
  if (key == 8 || key == '+' || key == '-' || (key >= '0' && key <= '9')) return KeyRoute::Direct;
  if (key < 32 || key == 127) return KeyRoute::Discard;
  return KeyRoute::Normal;
}

bool TvlkNumInpModel::TextIsAccepted() const {
  return TextIsNumber() || (emptyAllowed_ && text_.find_first_not_of(' ') == std::string::npos);
}

TvlkNumInpModel::LeaveCheck TvlkNumInpModel::CheckOnLeaving() {
  const auto number = Number();
  if (!number && TextIsAccepted()) return LeaveCheck::Accepted;
  if (!number) {
    // What the text's beginning read as while it was typed ("1.5" of
    // "1.500") is no value of the field.
    value_ = shownValue_;
    if (showError_) showError_(NoNumberMessage(text_));
    return LeaveCheck::NotANumber;
  }
  if (!ValidateValue(*number)) return LeaveCheck::Refused;
  value_ = *number;
  UpdateText();
  return LeaveCheck::Accepted;
}

}  // namespace quelvor
