/*
 * Helpers for translated report texts: filling numbered marks, looking a text up under a context,
 * and counting the characters of UTF-8.
 */
#include "fit/vlkFitTexts.h"

#include <vector>

#include "core/vlkTranslate.h"

namespace quelvor {

std::string TranslateWith(const char* english, std::initializer_list<std::string> values) {
  const std::string pattern = TranslateText(english);
  const std::vector<std::string> given(values);
  // One pass, so that a value holding "%2" stays as it is.
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Only one digit follows '%', so "%10" becomes the first value followed by "0", and a mark
    // beyond the given values stays as written.
    const bool mark = pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9';
    const std::size_t number = mark ? static_cast<std::size_t>(pattern[i + 1] - '0') : 0;
    if (number >= 1 && number <= given.size()) {
      text += given[number - 1];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string TranslateInContext(const char* context, const char* english) {
  // Catalogues keep a text with a context under "context\004text".
  const std::string key = std::string(context) + '\004' + english;
  std::string translated = TranslateText(key);
  // A catalogue without the entry returns the key itself, control character included, so the
  // English text is used instead.
  return translated == key ? std::string(english) : translated;
}

std::size_t TextWidth(const std::string& utf8) {
  std::size_t width = 0;
  for (const char ch : utf8)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++width;
  return width;
}

}  // namespace quelvor
