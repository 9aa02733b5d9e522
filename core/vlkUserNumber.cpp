/*
 * Reads numbers a person types. Minus-like dashes are first turned into '-'. Floats then go
 * through TextToFloat with the user's separator, with a guarded '.' fallback, and whole numbers go
 * through a digit loop that saturates at the int64 limit. LooksLikeGroupedThousands decides when
 * the '.' fallback would be ambiguous.
 */
#include "core/vlkUserNumber.h"

#include <array>
#include <limits>

#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// U+2212 MINUS SIGN, U+2013 EN DASH, U+2012 FIGURE DASH in UTF-8.
constexpr std::array<std::string_view, 3> kMinusSigns = {"\xE2\x88\x92", "\xE2\x80\x93", "\xE2\x80\x92"};

// A sign, then one to three digits not starting with 0, then groups of a '.'
// and three digits.
bool LooksLikeGroupedThousands(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  const std::size_t lead = text.find('.');
  // A first group starting with 0 is no thousands grouping, so "0.500" can still read as one half.
  if (lead == std::string_view::npos || lead == 0 || lead > 3 || text[0] == '0') return false;
  for (std::size_t i = 0; i < lead; ++i)
    if (!IsDigit(text[i])) return false;
  // Each group is '.' plus three digits, 4 characters: "12.500.000" has groups at 2 and 6 and ends
  // at 10; "1.0205" fails at the '5' at index 5.
  for (std::size_t i = lead; i < text.size(); i += 4) {
    if (text[i] != '.' || i + 4 > text.size()) return false;
    for (std::size_t k = i + 1; k < i + 4; ++k)
      if (!IsDigit(text[k])) return false;
  }
  return true;
}

}  // namespace

std::string WithPlainMinus(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const std::string_view minus : kMinusSigns) {
      // At each position the three signs are tried; a byte that starts none of them is copied as
      // it is.
      if (text.substr(i).starts_with(minus)) {
        plain += '-';
        i += minus.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) plain += text[i++];
  }
  return plain;
}

std::optional<double> UserTextToFloat(std::string_view typed, char decimalSeparator) {
  const std::string text = WithPlainMinus(typed);
  if (const auto value = TextToFloat(text, decimalSeparator)) return value;
  // Where the separator is ',', "0.5" reads 0.5 on the second try, while "1.020" stops here.
  if (decimalSeparator == '.' || LooksLikeGroupedThousands(text)) return std::nullopt;
  return TextToFloat(text, '.');
}

std::optional<std::int64_t> UserTextToWhole(std::string_view typed) {
  const std::string plain = WithPlainMinus(typed);
  std::string_view text = plain;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    const int digit = c - '0';
    // Once another digit would pass the int64 maximum, magnitude stays pinned at it; a '-' then
    // gives minus that maximum, not the int64 minimum.
    magnitude = magnitude > (kLargest - digit) / 10 ? kLargest : magnitude * 10 + digit;
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace quelvor
