/*
 * Keeps one process-wide translator function behind a reader-writer lock. SetTextTranslator
 * replaces it under an exclusive lock and each lookup reads it under a shared one, so texts can be
 * looked up from several threads while the language changes. The placeholder helpers translate the
 * pattern first and then insert the arguments, so arguments are never looked up themselves.
 */
#include "core/vlkTranslate.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace quelvor {

namespace {

// Function-local statics are built on first call, so a lookup made while another file's statics
// start still finds them.
std::shared_mutex& TranslatorLock() {
  static std::shared_mutex lock;
  return lock;
}

TextTranslator& Translator() {
  static TextTranslator translator;
  return translator;
}

}  // namespace

void SetTextTranslator(TextTranslator translator) {
  std::unique_lock guard(TranslatorLock());
  Translator() = std::move(translator);
}

std::string TranslateTextIn(std::string_view domain, std::string_view text) {
  std::shared_lock guard(TranslatorLock());
  const TextTranslator& translator = Translator();
  // An empty text is returned as it is, without calling the translator.
  if (!translator || text.empty()) {
    return std::string(text);
  }
  return translator(domain, text);
}

std::string TranslateText(std::string_view text) { return TranslateTextIn(kMainTextDomain, text); }

std::string TranslateTextWith(std::string_view text, std::string_view argument) {
  std::string result = TranslateText(text);
  // Only the first "%1" is replaced.
  if (const std::size_t at = result.find("%1"); at != std::string::npos) result.replace(at, 2, argument);
  return result;
}

std::string WithCause(std::string_view what, std::string_view cause) {
  return TranslateTextWith(N_("%1: %2"), what, cause);
}

std::string TranslateTextWith(std::string_view text, std::string_view argument, std::string_view second) {
  const std::string pattern = TranslateText(text);
  std::string result;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Both placeholders are filled in one pass over the pattern; a '%' before any other character
    // is copied.
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
      result += pattern[i + 1] == '1' ? argument : second;
      ++i;
    } else {
      result += pattern[i];
    }
  }
  return result;
}

}  // namespace quelvor
