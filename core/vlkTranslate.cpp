#include "core/vlkTranslate.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace quelvor {

namespace {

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
  if (!translator || text.empty()) {
    return std::string(text);
  }
  return translator(domain, text);
}

std::string TranslateText(std::string_view text) { return TranslateTextIn(kMainTextDomain, text); }

std::string TranslateTextWith(std::string_view text, std::string_view argument) {
  std::string result = TranslateText(text);
  if (const std::size_t at = result.find("%1"); at != std::string::npos) result.replace(at, 2, argument);
  return result;
}

}  // namespace quelvor
