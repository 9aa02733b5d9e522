/*
 * Tr and TrIn pass text through the translator installed with SetTextTranslator, or return it
 * unchanged when none is installed. They turn the UTF-8 result into a QString, and ToQString and
 * ToUtf8 convert between the two encodings.
 */
#include "controls/vlkQtText.h"

#include <gtest/gtest.h>

#include "core/vlkTranslate.h"

namespace quelvor {
namespace {

TEST(QtText, TranslatesThroughTheCoreSeamInUtf8) {
  EXPECT_EQ(Tr("Density"), QString("Density"));
  // The translator gives a different result when the units domain is asked.
  SetTextTranslator([](std::string_view domain, std::string_view text) {
    if (text == "Density") return std::string(domain == kUnitsTextDomain ? "Dichte (Einheit)" : "Dichte \xC3\xA4");
    return std::string(text);
  });
  EXPECT_EQ(Tr("Density"), QString::fromUtf8("Dichte \xC3\xA4"));
  EXPECT_EQ(Tr("Density").size(), 8) << "one character for the umlaut, not two bytes";
  EXPECT_EQ(TrIn(kUnitsTextDomain, "Density"), QString("Dichte (Einheit)"));
  // An empty translator restores the untranslated text for the tests that follow.
  SetTextTranslator({});
}

TEST(QtText, Utf8RoundTrip) {
  const std::string text = "\xCE\xBC\xE2\x80\x93\xC2\xB0" "C";  // mu, en dash, degree sign
  EXPECT_EQ(ToQString(text), QString::fromUtf8(text.c_str()));
  EXPECT_EQ(ToUtf8(ToQString(text)), text);
  // A default string_view has no data and gives an empty QString.
  EXPECT_TRUE(ToQString(std::string_view()).isEmpty());
}

}  // namespace
}  // namespace quelvor
