#include "core/vlkUserNumber.h"

#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A sign, then one to three digits not starting with 0, then groups of a '.'
// and three digits.
bool LooksLikeGroupedThousands(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  const std::size_t lead = text.find('.');
  if (lead == std::string_view::npos || lead == 0 || lead > 3 || text[0] == '0') return false;
  for (std::size_t i = 0; i < lead; ++i)
    if (!IsDigit(text[i])) return false;
  for (std::size_t i = lead; i < text.size(); i += 4) {
    if (text[i] != '.' || i + 4 > text.size()) return false;
    for (std::size_t k = i + 1; k < i + 4; ++k)
      if (!IsDigit(text[k])) return false;
  }
  return true;
}

}  // namespace

std::optional<double> UserTextToFloat(std::string_view text, char decimalSeparator) {
  if (const auto value = TextToFloat(text, decimalSeparator)) return value;
  if (decimalSeparator == '.' || LooksLikeGroupedThousands(text)) return std::nullopt;
  return TextToFloat(text, '.');
}

}  // namespace quelvor
