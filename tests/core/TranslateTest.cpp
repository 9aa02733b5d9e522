/*
 * Checks TranslateText and TranslateTextIn: text passes through unchanged until a translator is
 * set, the translator gets the domain and the text, empty text never reaches it, and an empty
 * function removes it.
 */
#include "core/vlkTranslate.h"

#include <gtest/gtest.h>

namespace quelvor {
namespace {

TEST(Translate, IdentityUntilATranslatorIsInstalledAndAfterItIsRemoved) {
  EXPECT_EQ(TranslateText("Density"), "Density");
  SetTextTranslator([](std::string_view domain, std::string_view text) {
    return std::string(domain) + "|" + std::string(text);
  });
  EXPECT_EQ(TranslateText("Density"), "Quelvor|Density");
  EXPECT_EQ(TranslateTextIn(kUnitsTextDomain, "Temperature"), "VLKUnits|Temperature");
  EXPECT_EQ(TranslateText(""), "") << "the empty text is never looked up";
  SetTextTranslator({});
  EXPECT_EQ(TranslateText("Density"), "Density");
}

}  // namespace
}  // namespace quelvor
