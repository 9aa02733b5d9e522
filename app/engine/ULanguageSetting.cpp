/*
 * Reads and writes the interface language code in the settings file and works out the code the
 * program reports. A code goes through IsSafeLanguageCode both when it is read and when it is
 * written, and a write happens while a file lock on the settings file is held.
 */
#include "app/engine/ULanguageSetting.h"

#include <stdexcept>

#include "app/engine/UFileLock.h"
#include "core/CvlkMiniSafeIniFile.h"

namespace quelvor {
namespace {

constexpr std::string_view LanguageSection = "Quelvor";
constexpr std::string_view LanguageKey = "LangID";
constexpr std::size_t MaxLanguageCodeLength = 32;

bool IsCodeCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '@' || c == '.';
}

}  // namespace

bool IsSafeLanguageCode(std::string_view code) {
  // Two dots anywhere are refused, so "a..b" fails as well as "..". An empty code passes and
  // stands for "not chosen".
  if (code.size() > MaxLanguageCodeLength || code.find("..") != std::string_view::npos) return false;
  for (const char c : code)
    if (!IsCodeCharacter(c)) return false;
  // A lone "." passes the character test but would name the catalogue folder itself.
  return code != ".";
}

std::string ReadLanguageID(const std::string& settingsPath) {
  std::string code = TvlkMiniSafeIniFile(settingsPath).ReadString(LanguageSection, LanguageKey, "");
  // A stored code that fails the check reads as empty, just as a missing key does.
  return IsSafeLanguageCode(code) ? code : std::string();
}

void WriteLanguageID(const std::string& settingsPath, std::string_view code) {
  if (!IsSafeLanguageCode(code)) throw std::invalid_argument("Not a language code: \"" + std::string(code) + "\"");
  // The lock lives until the function returns, so it covers the write below.
  const TFileLock lock(settingsPath);
  TvlkMiniSafeIniFile(settingsPath, TFileAccess::OwnerOnly).WriteString(LanguageSection, LanguageKey, code);
}

std::string CurrentLanguageCode(std::string_view platformCode, const LanguageNameLookup& hasName) {
  if (platformCode == BuiltInEnglishCode) return {};
  if (hasName && hasName(platformCode)) return std::string(platformCode);
  // If hasName is empty or does not know the code, only the first two characters are kept, so
  // "de_AT" gives "de". A code shorter than two characters comes back whole.
  return std::string(platformCode.substr(0, 2));
}

}  // namespace quelvor
