/*
 * Checks how the language code is stored in an ini file and read back, which codes
 * IsSafeLanguageCode refuses and how reading and writing treat them, and how CurrentLanguageCode
 * turns a platform locale into a code with the help of a lookup of the codes the language list
 * names.
 */
#include "app/engine/ULanguageSetting.h"

#include <gtest/gtest.h>

#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

TEST(LanguageSetting, CodeRoundTripsAndKeepsTheOtherSettings) {
  ScratchFolder folder;
  const std::string path = folder.Write("Quelvor.ini", "[Units]\r\nLengthUnit=15\r\n");
  // The file has no LangID key yet, so the read gives an empty code.
  EXPECT_EQ(ReadLanguageID(path), "");
  WriteLanguageID(path, "de");
  EXPECT_EQ(ReadLanguageID(path), "de");
  WriteLanguageID(path, BuiltInEnglishCode);  // "Default (English)"
  // Writing BuiltInEnglishCode stores and reads back "vo".
  EXPECT_EQ(ReadLanguageID(path), "vo");
  // The [Units] section stays as it was, and the code goes into an appended [Quelvor] section with
  // CRLF line ends.
  EXPECT_EQ(ReadAll(path), "[Units]\r\nLengthUnit=15\r\n[Quelvor]\r\nLangID=vo\r\n");
  EXPECT_EQ(ReadLanguageID(folder.File("missing.ini")), "");
}

TEST(LanguageSetting, CodesThatCouldLeaveTheCatalogueFolderAreRefused) {
  const std::string tooLong(33, 'a');
  for (const char* code : {"../../etc", "de/..", "..", ".", "de DE", "de\\x", tooLong.c_str()}) {
    ScratchFolder folder;
    EXPECT_FALSE(IsSafeLanguageCode(code)) << code;
    // A refused code already stored in the file reads back as empty.
    EXPECT_EQ(ReadLanguageID(folder.Write("Quelvor.ini", std::string("[Quelvor]\r\nLangID=") + code + "\r\n")), "")
        << code;
    EXPECT_THROW(WriteLanguageID(folder.File("Quelvor.ini"), code), std::invalid_argument) << code;
  }
  // A dot inside a code, as in "de_DE.UTF-8", is accepted, and so is the empty code.
  for (const char* code : {"", "de", "pt_BR", "sr@latin", "zh-Hans", "de_DE.UTF-8"})
    EXPECT_TRUE(IsSafeLanguageCode(code)) << code;
}

TEST(LanguageSetting, CurrentCodeIsTheOneTheLanguageListNames) {
  const LanguageNameLookup names = [](std::string_view code) { return code == "de" || code == "pt_BR"; };
  const struct {
    const char* platform;
    const char* expected;
  } cases[] = {{"de_DE", "de"}, {"pt_BR", "pt_BR"}, {"de", "de"}, {"vo", ""}, {"x", "x"}, {"", ""}};
  // The lookup names only "de" and "pt_BR": "de_DE" becomes "de", "pt_BR" stays whole, "vo"
  // becomes empty, and "x" comes back unchanged although the lookup does not name it.
  for (const auto& c : cases) EXPECT_EQ(CurrentLanguageCode(c.platform, names), c.expected) << c.platform;
}

}  // namespace
}  // namespace quelvor
