/*
 * Builds compiled catalogues in memory and checks two things. First, TTranslationCatalogues loads
 * the catalogues it finds for a language under a locale folder, looks a text up in the named
 * domain and then in the other domains, and falls back to the English text. Second,
 * TMessageCatalog refuses bytes that are truncated or inconsistent. MakeCatalog writes the files
 * that ScratchFolder puts in place, and PutWord patches single header or table words to break
 * them.
 */
#include "app/engine/UTranslationCatalogues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ScratchFolder;

// Writes value as four little-endian bytes at at..at+3 of a string that is already sized; nothing
// is appended, so the caller must have made room.
void PutWord(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A compiled catalogue as msgfmt lays it out (little-endian, no hash table).
std::string MakeCatalog(const std::vector<std::pair<std::string, std::string>>& entries) {
  const std::size_t n = entries.size();
  // A header of seven words (28 bytes) comes first, then the originals' table and the
  // translations' table, each of n (length, offset) pairs; the texts follow both tables. For n =
  // 3, the originals start at 28, the translations at 52 and the first text at 76.
  const std::size_t originals = 28, translations = originals + 8 * n;
  std::string bytes(translations + 8 * n, '\0');
  PutWord(bytes, 0, 0x950412de);
  PutWord(bytes, 8, static_cast<std::uint32_t>(n));
  PutWord(bytes, 12, static_cast<std::uint32_t>(originals));
  PutWord(bytes, 16, static_cast<std::uint32_t>(translations));
  for (std::size_t i = 0; i < n; ++i) {
    for (const auto& [table, text] : {std::pair{originals, entries[i].first}, std::pair{translations, entries[i].second}}) {
      PutWord(bytes, table + 8 * i, static_cast<std::uint32_t>(text.size()));
      // The length leaves out the terminating NUL, and the offset is the string's current size,
      // where the text is about to be appended. The words at 4, 20 and 24 are never written and
      // stay zero.
      PutWord(bytes, table + 8 * i + 4, static_cast<std::uint32_t>(bytes.size()));
      bytes += text;
      bytes += '\0';
    }
  }
  return bytes;
}

TEST(TranslationCatalogues, LooksUpByDomainThenTheOtherDomains) {
  ScratchFolder folder;
  folder.Write("locale/de/LC_MESSAGES/Quelvor.mo",
               MakeCatalog({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                            {"Temperature [°C]:", "Temperatur [°C]:"},
                            {"Density", "Dichte\0Dichten"}}));
  folder.Write("locale/de/LC_MESSAGES/VLKUnits.mo", MakeCatalog({{"Kilogram", "Kilogramm"}}));
  TTranslationCatalogues catalogues("Quelvor");
  catalogues.AddDomain("VLKUnits");
  // No catalogues for the region: the language's own.
  EXPECT_EQ(catalogues.SelectLanguage(folder.Path() + "locale", "de_DE.UTF-8"), "de");
  EXPECT_EQ(catalogues.Translate("Quelvor", "Temperature [°C]:"), "Temperatur [°C]:");
  EXPECT_EQ(catalogues.Translate("Quelvor", "Density"), "Dichte");
  EXPECT_EQ(catalogues.Translate("Quelvor", "Kilogram"), "Kilogramm") << "searched in the units domain too";
  EXPECT_EQ(catalogues.Translate("VLKUnits", "Density"), "Dichte");
  EXPECT_EQ(catalogues.Translate("Quelvor", "Viscosity"), "Viscosity");
  // The built-in English, an unknown language and a code that is no folder name select nothing.
  for (const char* code : {"vo", "", "fr", "../de"}) {
    EXPECT_EQ(catalogues.SelectLanguage(folder.Path() + "locale", code), "") << code;
    EXPECT_EQ(catalogues.Translate("Quelvor", "Density"), "Density") << code;
  }
}

TEST(TranslationCatalogues, RefusesMalformedFiles) {
  const std::string good = MakeCatalog({{"Density", "Dichte"}});
  TMessageCatalog catalog;
  ASSERT_TRUE(catalog.LoadBytes(good));
  EXPECT_EQ(catalog.Find("Density"), "Dichte");
  std::string hugeCount = good;
  PutWord(hugeCount, 8, 0xffffffff);
  std::string farOffset = good;
  // For the one-entry catalogue, 28 + 4 is the first original's offset and 28 its length. The file
  // is 59 bytes with texts at 44 and 52, so dropping 3 bytes cuts into "Dichte".
  PutWord(farOffset, 28 + 4, 0x7fffffff);
  std::string longText = good;
  PutWord(longText, 28, 0xfffffff0);
  std::string notACatalog = good;
  notACatalog[0] = 'x';
  for (const std::string& bytes : {good.substr(0, 27), good.substr(0, good.size() - 3), hugeCount, farOffset, longText,
                                   notACatalog}) {
    EXPECT_FALSE(catalog.LoadBytes(bytes));
    // The loop's first load follows a good one, so a refused load also empties what was loaded
    // before.
    EXPECT_EQ(catalog.Size(), 0u);
  }
}

}  // namespace
}  // namespace quelvor
