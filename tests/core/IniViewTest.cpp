// The read-only view of an ini text answers every look-up as the store that
// reads settings and documents does: same headers, entries, trimming, line
// ends, comments, first match and letter case rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "core/vlkIniStore.h"
#include "core/vlkIniView.h"

namespace quelvor::testing {
namespace {

// Each text with the names a reader might ask for besides those in it.
const char* const kTexts[] = {
    // Repeated keys and sections in other letter case: the first wins.
    "[General]\r\nName=A\r\nname=B\r\n[general]\r\nName=C\r\nOther=D\r\n",
    // Entries ahead of any header, blanks and tabs around names and values,
    // comments, a '[' line without ']'.
    "Pre=1\n[S]\n  key  =  value with blanks  \t\n;comment=x\n[T\nk2=v\n\t[U]\t\n\tk\t=\tv\t\n",
    // CR line ends, a header followed by text, '=' in a value, an empty key,
    // a header named "=", a last line without its end.
    "[S]\rk=1\r\rk=2\r[ S2 ] trailing\rx = = y\r=novalue\r[=]\r a=b",
    "",
    "\n\n\n",
    // An empty section name and an empty value.
    "[]\n=\nk=\n",
    // A '[' line with '=' and no ']' is an entry.
    "[S]\n[x=1\n",
    // A second section of a name: its keys are not reached.
    "[S]\nk=v\n[S]\nk=w\nj=z\n",
    // Letters beyond ASCII keep their case.
    "[Gr\xC3\xB6\xC3\x9F" "e]\n\xC3\x84=1\n\xC3\xA4=2\n",
    // Comments that look like headers and entries.
    ";[S]\nk=1\n[S]\n;k=2\nk=3\n[R] ;note\n a = 1 ; not a comment\n",
    // Mixed line ends, CR LF split across a bare CR.
    "[S]\r\nA_1=1.5\n\rA_2=2,5\r\r\nA_3= -1E-5 \n",
};

std::string Cased(std::string text, int (*change)(int)) {
  for (char& c : text) c = static_cast<char>(change(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> NamesIn(const std::string& text) {
  std::vector<std::string> names{"", "missing", "S", "s", "General", "GENERAL", "name", "NAME", "k", "K", "j", "x",
                                 "=", "[x", "[T", "T", "A_1", "a_2", "A_3", "a", "Pre", "key", "k2", "Other", "R"};
  // Every piece of every line between line ends, '=' and brackets too: as
  // written, without blanks ahead, in lower and in upper case.
  std::string piece;
  for (const char c : text + "\n") {
    if (c != '\n' && c != '\r' && c != '=' && c != '[' && c != ']') {
      piece += c;
      continue;
    }
    const std::string trimmed = piece.substr(std::min(piece.size(), piece.find_first_not_of(" \t")));
    for (const std::string& name : {piece, trimmed})
      names.insert(names.end(), {name, Cased(name, std::tolower), Cased(name, std::toupper)});
    piece.clear();
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

TEST(IniView, AnswersEveryLookUpAsTheStoreDoes) {
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    const IniStore store = IniStore::Parse(text);
    const TIniView view{std::string(text)};
    const std::vector<std::string> names = NamesIn(text);
    for (const std::string& section : names) {
      EXPECT_EQ(view.SectionExists(section), store.SectionExists(section)) << "[" << section << "]";
      for (const std::string& key : names) {
        const std::optional<std::string> expected = store.Value(section, key);
        const std::optional<std::string_view> answered = view.Value(section, key);
        EXPECT_EQ(answered.has_value(), expected.has_value()) << "[" << section << "] " << key;
        if (answered && expected) {
          EXPECT_EQ(*answered, *expected) << "[" << section << "] " << key;
        }
      }
    }
  }
}

// The view holds places in its text, not pointers: a moved view still answers.
TEST(IniView, AMovedViewAnswersAsBefore) {
  TIniView view{std::string("[S]\nk=v\n")};  // short enough to sit inside the string object
  const TIniView moved = std::move(view);
  EXPECT_EQ(moved.Value("s", "K"), std::optional<std::string_view>("v"));
  std::vector<TIniView> views;
  for (int i = 0; i < 20; ++i) views.emplace_back(std::string("[S]\nk=") + std::to_string(i) + "\n");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(views[static_cast<std::size_t>(i)].Value("S", "k"), std::to_string(i));
}

}  // namespace
}  // namespace quelvor::testing
