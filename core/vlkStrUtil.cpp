/*
 * Converts between doubles and text without depending on the C locale: the shown form of a value,
 * the text that reads back exactly, and strict parsing of floats and integers. Formatting goes
 * through std::to_chars and parsing through std::from_chars, which always use '.', so ReplacePoint
 * swaps in the user's separator after formatting and TextToFloat rewrites the separator to '.'
 * before parsing. The separator is one process-wide atomic char that FormatNumberNA and
 * ShownNumber read when none is passed. ExactNumberText uses both directions: it formats with more
 * and more decimals and parses each try until one reads back as the value.
 */
#include "core/vlkStrUtil.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/vlkNumeric.h"

namespace quelvor {

namespace {

// Relaxed ordering is enough: the setting is a single char and no other data is published together
// with it.
std::atomic<char> decimalSeparatorSetting{'.'};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only ' ' counts as a blank here; an empty or all-blank text becomes empty, else both ends are
// cut ("  1,5 " gives "1,5").
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Splits "d.dde-04" as std::to_chars writes it into mantissa and exponent.
struct Scientific {
  std::string mantissa;
  int exponent = 0;
};

// to_chars takes the digits after the point, hence significantDigits - 1: 0.000123456 with 3 gives
// "1.23e-04", mantissa "1.23" and exponent -4. A negative value keeps its '-' in the mantissa.
Scientific ToScientific(double value, int significantDigits) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                    significantDigits - 1);
  const std::string_view text(buffer, result.ptr - buffer);
  const auto e = text.find('e');
  Scientific out;
  out.mantissa = std::string(text.substr(0, e));
  // from_chars for int accepts '-' but not '+', so a '+' after 'e' is skipped; the leading zero of
  // "04" reads away to 4.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), out.exponent);
  return out;
}

std::string ToFixed(double value, int decimals) {
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

void ReplacePoint(std::string& text, char separator) {
  for (char& c : text)
    if (c == '.') c = separator;
}

// Mantissa, "E", the exponent's sign when negative and its digits without
// leading zeros ("1.23E-4", "1E15").
std::string ExponentForm(const Scientific& s) { return s.mantissa + "E" + std::to_string(s.exponent); }

// Without a point there are no fractional zeros to drop; else "1.50000" becomes "1.5" and "1.000"
// becomes "1".
std::string StripMantissaZeros(std::string mantissa) {
  if (mantissa.find('.') == std::string::npos) return mantissa;
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  return mantissa;
}

// Fewer decimals for larger values: 123.4 gets 1, 0.05 gets 5, anything below 0.01 gets 6.
int DecimalsForMagnitude(double magnitude) {
  if (magnitude >= 100) return 1;
  if (magnitude >= 10) return 2;
  if (magnitude >= 1) return 3;
  if (magnitude >= 0.1) return 4;
  if (magnitude >= 0.01) return 5;
  return 6;
}

constexpr int kSignificantDigits = 15;

// Fixed notation that never shows more than 15 significant digits: digits
// beyond them print as zeros, as the platform's fixed format does.
std::string FixedWithSignificantLimit(double value, int decimals) {
  const int exponent = ToScientific(std::fabs(value), kSignificantDigits).exponent;
  // The exponent is the power of ten of the first significant digit, so 15 - 1 - exponent decimals
  // still fit in 15 digits. For 123456789012345.6 the exponent is 14 and 1 decimal is asked: shown
  // is 0, ToFixed gives "123456789012346", then '.' and one '0' are appended.
  const int shown = std::min(decimals, kSignificantDigits - 1 - exponent);
  std::string text = ToFixed(value, std::max(shown, 0));
  if (shown < decimals) {
    if (shown <= 0) text += '.';
    text.append(static_cast<std::size_t>(decimals - std::max(shown, 0)), '0');
  }
  return text;
}

}  // namespace

char DecimalSeparator() { return decimalSeparatorSetting.load(std::memory_order_relaxed); }

void SetDecimalSeparator(char separator) { decimalSeparatorSetting.store(separator, std::memory_order_relaxed); }

// find_first_not_of gives npos for an all-blank text; the min with size then erases the whole
// text.
std::string& TrimLeadingSpaces(std::string& text) {
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

std::string& TrimTrailingSpaces(std::string& text) {
  const auto last = text.find_last_not_of(' ');
  // No non-blank character (npos) means erasing from 0, leaving the text empty.
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

std::string& RemoveSpaces(std::string& text) {
  TrimLeadingSpaces(text);
  TrimTrailingSpaces(text);
  // Inner blanks go as well, so " a b " becomes "ab".
  std::erase(text, ' ');
  return text;
}

bool IsBlank(std::string_view text) {
  // Tabs and line ends count here, unlike the trims above; an empty text is blank.
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII A-Z fold; every other byte, including those of multi-byte UTF-8 letters, must
    // match exactly.
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string FormatNumberNA(double value) { return FormatNumberNA(value, DecimalSeparator()); }

std::string FormatNumberNA(double value, char decimalSeparator) {
  if (IsNA(value)) return "NA";
  const double magnitude = std::fabs(value);
  std::string text;
  // Values this close to zero print as a fixed zero rather than in exponent form.
  if (magnitude <= 1e-12)
    text = "0.000";
  else if (magnitude < 0.001)
    text = ExponentForm(ToScientific(value, 3));
  else if (magnitude >= 1e15)
    text = [&] {
      // 15 significant digits with trailing zeros dropped: 1e15 gives "1E15", 1.5e20 gives
      // "1.5E20".
      Scientific s = ToScientific(value, kSignificantDigits);
      s.mantissa = StripMantissaZeros(s.mantissa);
      return ExponentForm(s);
    }();
  else
    text = FixedWithSignificantLimit(value, DecimalsForMagnitude(magnitude));
  // The separator is swapped in last because to_chars writes '.' in every branch.
  ReplacePoint(text, decimalSeparator);
  return text;
}

namespace {

constexpr int kStatedSignificantDigits = 10;

// Digits after the decimal separator of a number's text (of its mantissa).
int DecimalsOf(std::string_view text, char decimalSeparator) {
  // In exponent text the digit count stops at 'E', so "1.23E-4" has 2 decimals.
  const auto at = text.find(decimalSeparator);
  if (at == std::string_view::npos) return 0;
  int decimals = 0;
  for (std::size_t i = at + 1; i < text.size() && IsDigit(text[i]); ++i) ++decimals;
  return decimals;
}

// Trailing zeros beyond keep decimals go (the separator with them when none is left).
std::string WithoutZerosBeyond(std::string text, std::size_t separatorAt, int keep) {
  // The exponent part is cut off, zeros are trimmed from the mantissa only, and the tail is
  // appended again.
  const std::size_t end = text.find_first_of("Ee");
  std::string tail = end == std::string::npos ? std::string() : text.substr(end);
  text.erase(std::min(end, text.size()));
  while (text.size() > separatorAt + 1 + static_cast<std::size_t>(keep) && text.back() == '0') text.pop_back();
  if (text.size() == separatorAt + 1) text.pop_back();
  return text + tail;
}

}  // namespace

std::string ExactNumberText(double value, std::string_view shown, char decimalSeparator) {
  const std::optional<double> read = TextToFloat(shown, decimalSeparator);
  if (!read || *read == value || !std::isfinite(value)) return std::string(shown);
  const bool exponentForm = shown.find_first_of("Ee") != std::string_view::npos;
  const int shownDecimals = DecimalsOf(shown, decimalSeparator);
  const int exponent = ToScientific(std::fabs(value), kSignificantDigits).exponent;
  const int mostDecimals =
      std::max(shownDecimals, kStatedSignificantDigits - 1 - (exponentForm ? 0 : exponent));
  std::string text;
  for (int decimals = shownDecimals + 1; decimals <= mostDecimals; ++decimals) {
    // In exponent form, decimals + 1 significant digits give a mantissa with that many decimals.
    text = exponentForm ? ExponentForm(ToScientific(value, decimals + 1)) : ToFixed(value, decimals);
    ReplacePoint(text, decimalSeparator);
    if (TextToFloat(text, decimalSeparator) == value) return text;
  }
  // Empty when the loop never ran because shownDecimals already reached mostDecimals.
  if (text.empty()) return std::string(shown);
  const auto separatorAt = text.find(decimalSeparator);
  // No try read back, so the last and longest one is kept with its zeros beyond the shown decimals
  // trimmed: 2.0000000001 shown "2" ends as "2.000000000" and then "2".
  return separatorAt == std::string::npos ? text : WithoutZerosBeyond(text, separatorAt, shownDecimals);
}

std::optional<double> TextToFloat(std::string_view text, char decimalSeparator) {
  text = TrimBlanks(text);
  // With a decimal point and no '+' ahead, the text checked is the number
  // as from_chars takes it; else it is rewritten so.
  const bool asWritten = decimalSeparator == '.' && !text.starts_with('+');
  // plain collects the rewritten text with only a '-' sign and '.' for the separator, since
  // from_chars refuses a leading '+' and reads only '.'.
  std::string plain;
  std::size_t i = 0;
  const auto take = [&](char c) {
    if (!asWritten) plain += c;
    ++i;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-' && !asWritten) plain += '-';
    ++i;
  }
  int mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) take(text[i]), ++mantissaDigits;
  if (i < text.size() && text[i] == decimalSeparator) {
    take('.');
    while (i < text.size() && IsDigit(text[i])) take(text[i]), ++mantissaDigits;
  }
  // At least one mantissa digit is needed, before or after the separator: the walk lets "5," and
  // ",5" through, while "," and "inf" fail here.
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    take('e');
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) take(text[i]);
    int exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) take(text[i]), ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  // Anything left over, such as a second separator or a thousands mark, makes the text no number.
  if (i != text.size()) return std::nullopt;
  const std::string_view number = asWritten ? text : std::string_view(plain);
  double value = 0;
  // With ',' the text "+1,5e3" was rewritten to "1.5e3" and reads 1500; an exponent too large for
  // a double sets ec and fails.
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc() || result.ptr != number.data() + number.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<int> TextToInt(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // '$' and "0x" both mean hexadecimal; a sign comes before the prefix, as in "-$1".
  if (text.starts_with('$')) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  // A bare prefix, or a second sign after the prefix, is refused.
  if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (base == 16) {
    // Hexadecimal covers the full 32 bits, as colour values need ($FF00000F).
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    // Negation and the cast happen in 32 unsigned bits, so "$FFFFFFFF" and "-$1" both read -1.
    const auto bits = static_cast<std::uint32_t>(negative ? 0u - static_cast<std::uint32_t>(magnitude)
                                                          : static_cast<std::uint32_t>(magnitude));
    return static_cast<int>(static_cast<std::int32_t>(bits));
  }
  const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  // A magnitude above 2^31 is refused whatever its sign; of the rest, 2147483648 passes only as
  // "-2147483648".
  if (magnitude > 0x80000000ull || signedValue > std::numeric_limits<int>::max() ||
      signedValue < std::numeric_limits<int>::min())
    return std::nullopt;
  return static_cast<int>(signedValue);
}

std::string FloatToText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[64];
  // Without a format, to_chars gives the shortest text that reads back as the same double.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  const auto e = text.find('e');
  if (e == std::string::npos) return text;
  int exponent = 0;
  // The exponent is rewritten without '+' or leading zeros: "1e-05" becomes "1E-5" and "1e+20"
  // becomes "1E20".
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  return text.substr(0, e) + "E" + std::to_string(exponent);
}

std::string ShownNumber(double value) {
  std::string text = FloatToText(value);
  // "NAN" and "INF" hold no '.', so only finite values change.
  std::replace(text.begin(), text.end(), '.', DecimalSeparator());
  return text;
}

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: a "%4" at the end and "%zz" are copied unchanged.
    if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0) {
      // The byte is the first digit times 16 plus the second: "%4a" gives 4 * 16 + 10 = 74.
      decoded += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace quelvor
