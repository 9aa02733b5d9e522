/*
 * Checks the two lookups between language codes and language names. Matching is exact and
 * case-sensitive, and an unknown input gives an empty string. Several codes can share one name,
 * and name-to-code returns the first entry's code.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/UvlkLanguageCodes.h"

namespace quelvor {
namespace {

struct CodeCase {
  const char* code;
  const char* name;  // empty: no entry
};

TEST(LanguageCodes, CodeToNameIsExact) {
  const CodeCase cases[] = {
      {"wa", "Walloon"},        {"fr_BE", "Walloon"},       {"de_AT", "Austrian German"},
      {"de_at", ""},            {"DE", ""},                 {"cu", ""},
      {"deu", ""},              {"", ""},                   {"mo", "Moldavian"},
      {"nd", "Ndebele, North"}, {"nb", "Norwegian Bokmaal"}, {"kw", "Cornish"},
      {"kv", "Komi"},           {"aa", "Afar"},             {"zu", "Zulu"},
      {"vo", "Volapuk"},        {"pt_BR", "Brazilian Portuguese"},
  };
  // "de_at", "DE" and "deu" find nothing because lookup does not fold case or match three-letter
  // forms. Both "wa" and "fr_BE" map to Walloon.
  for (const auto& c : cases) EXPECT_EQ(LanguageCodeToName(c.code), c.name) << c.code;
}

TEST(LanguageCodes, NameToCodeIsExactAndTakesTheFirstEntry) {
  const CodeCase cases[] = {
      {"fr_BE", "Walloon"},  {"de", "German"},  {"", "german"},       {"", "German "},
      {"st", "Sotho, Southern"}, {"en_US", "American English"}, {"", ""}, {"", "Church Slavic"},
  };
  // Names must match exactly, so "german" and "German " with a trailing space both return empty.
  for (const auto& c : cases) EXPECT_EQ(LanguageNameToCode(c.name), c.code) << c.name;
}

TEST(LanguageCodes, EveryCodeRoundTripsExceptTheSharedName) {
  // Each table code gives a name whose first code is that code again, Walloon's "wa" aside.
  const char* codes[] = {"ab", "de_CH", "en", "en_GB", "gl", "ky", "nl_BE", "pa", "ps", "rm", "si", "zh"};
  for (const char* code : codes) EXPECT_EQ(LanguageNameToCode(LanguageCodeToName(code)), code) << code;
  // Walloon's first table entry is fr_BE, so "wa" comes back as "fr_BE" rather than itself.
  EXPECT_EQ(LanguageNameToCode(LanguageCodeToName("wa")), "fr_BE");
}

}  // namespace
}  // namespace quelvor
