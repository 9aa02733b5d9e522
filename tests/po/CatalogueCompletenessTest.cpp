// The catalogue sources in po/ stay complete: each template holds exactly the
// texts the sources give to the translate functions, extracted afresh as
// update_translations extracts them, and every language's catalogue of a
// domain translates each text of its template, not fuzzy, with the same
// placeholders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/ScratchFolder.h"
#include "tests/po/PoEntries.h"

namespace quelvor {
namespace {

using testing::CatalogueFaults;
using testing::KeysMissingFrom;
using testing::PoEntries;
using testing::PoEntriesOf;
using testing::PoKeys;
using testing::ScratchFolder;
using testing::TPoEntry;

// Built from the compile-time source folder, so the tests read the po/ files kept with the
// sources, not a copy in the build tree.
const std::string kPoDir = std::string(QUELVOR_SOURCE_DIR) + "/po";
// Appended to each failure about a template, naming the build target that regenerates it.
const char* const kUpdateHint = "cmake --build build --target update_translations, then translate the new entries";

// Single quotes keep a path with spaces as one shell word in the command below.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A domain is the file stem of each .pot directly in the folder. Language subfolders are not
// descended into, so their .po files never count as domains.
std::set<std::string> TemplateDomains(const std::string& folder) {
  std::set<std::string> domains;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".pot") domains.insert(entry.path().stem().string());
  return domains;
}

TEST(Catalogues, TemplatesHoldTheTextsOfTheSources) {
  ScratchFolder extracted;
  // Runs the CMake script in script mode (-P) with the same xgettext and unit texts the build
  // uses, writing fresh templates into a scratch folder.
  const std::string command = Quoted(QUELVOR_CMAKE) + " -DSOURCE_DIR=" + Quoted(QUELVOR_SOURCE_DIR) +
                              " -DXGETTEXT=" + Quoted(QUELVOR_XGETTEXT) + " -DUNIT_TEXTS=" + Quoted(QUELVOR_UNIT_TEXTS) +
                              " -DTEMPLATES_DIR=" + Quoted(extracted.Path()) + " -P " +
                              Quoted(kPoDir + "/UpdateTranslations.cmake");
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::set<std::string> domains = TemplateDomains(extracted.Path());
  // The fresh and kept templates must name the same domains before their texts are compared.
  ASSERT_EQ(domains, TemplateDomains(kPoDir));
  for (const std::string& domain : domains) {
    const std::set<std::string> fresh = PoKeys(PoEntriesOf(extracted.File(domain + ".pot")));
    const std::set<std::string> kept = PoKeys(PoEntriesOf(kPoDir + "/" + domain + ".pot"));
    // An empty extraction would make both key comparisons pass with nothing compared, so it stops
    // the test.
    ASSERT_FALSE(fresh.empty()) << domain;
    // The keys are compared both ways: missing lists texts the sources have and the kept template
    // lacks, and gone lists the reverse.
    const std::string missing = KeysMissingFrom(fresh, kept), gone = KeysMissingFrom(kept, fresh);
    EXPECT_TRUE(missing.empty()) << "po/" << domain << ".pot lacks texts of the sources (" << kUpdateHint << "):" << missing;
    EXPECT_TRUE(gone.empty()) << "po/" << domain << ".pot holds texts the sources no longer have (" << kUpdateHint
                              << "):" << gone;
  }
}

TEST(Catalogues, EveryLanguageTranslatesEveryTextOfItsTemplate) {
  std::vector<std::string> languages;
  // Each subfolder of po/ is taken as a language. The loop below insists that de and fr are among
  // them.
  for (const auto& entry : std::filesystem::directory_iterator(kPoDir))
    if (entry.is_directory()) languages.push_back(entry.path().filename().string());
  for (const char* code : {"de", "fr"})
    EXPECT_NE(std::find(languages.begin(), languages.end(), code), languages.end()) << "po/" << code;
  for (const std::string& code : languages) {
    for (const std::string& domain : TemplateDomains(kPoDir)) {
      const std::string catalogue = kPoDir + "/" + code + "/" + domain + ".po";
      // Every language needs a catalogue for every domain. A missing one stops the whole test
      // rather than only this language.
      ASSERT_TRUE(std::filesystem::exists(catalogue)) << catalogue;
      std::string faults;
      for (const std::string& fault : CatalogueFaults(PoEntriesOf(kPoDir + "/" + domain + ".pot"), PoEntriesOf(catalogue)))
        faults += "\n  " + fault;
      EXPECT_TRUE(faults.empty()) << "po/" << code << "/" << domain << ".po:" << faults;
    }
  }
}

// Parses entries from text in memory with the same reader the file checks use.
std::vector<TPoEntry> Entries(const std::string& text) {
  std::istringstream in(text);
  return PoEntries(in);
}

// The header and the entries the checks read, as msgmerge writes them.
const char* const kTemplate =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
    "#: fit/a.cpp\n#, no-c-format\nmsgid \"Open %1 as %2\"\nmsgstr \"\"\n\n"
    "#, no-c-format\nmsgctxt \"curve\"\nmsgid \"Fit\"\nmsgstr \"\"\n\n"
    "msgid \"Save changes to %FileName?\"\nmsgstr \"\"\n\n"
    "msgid \"%1 value\"\nmsgid_plural \"%1 values\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n";

// The msgstr of "Open %1 as %2" is split over continuation lines, which the reader joins into
// "Ouvrir %1 comme %2". The obsolete #~ entry is dropped by the reader, so its fuzzy flag causes
// no fault.
const char* const kComplete =
    "msgid \"\"\nmsgstr \"\"\n\"Language: fr\\n\"\n\n"
    "#: fit/a.cpp\n#, no-c-format\nmsgid \"Open %1 as %2\"\nmsgstr \"\"\n\"Ouvrir %1 \"\n\"comme %2\"\n\n"
    "#, no-c-format\nmsgctxt \"curve\"\nmsgid \"Fit\"\nmsgstr \"Ajustement\"\n\n"
    "msgid \"Save changes to %FileName?\"\nmsgstr \"Enregistrer %FileName ?\"\n\n"
    "msgid \"%1 value\"\nmsgid_plural \"%1 values\"\nmsgstr[0] \"%1 valeur\"\nmsgstr[1] \"%1 valeurs\"\n\n"
    "#, fuzzy\n#~ msgid \"Gone\"\n#~ msgstr \"Parti\"\n";

// Replaces the first match only. When the text is absent, the test records a failure and returns
// the text unchanged, so a mistyped case cannot pass silently as the complete catalogue.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const auto at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

TEST(Catalogues, FaultsOfACatalogueAgainstItsTemplate) {
  struct TCase {
    const char* name;
    std::string catalogue;
    std::vector<std::string> faults;
  };
  // Losing the context gives two faults in this order: the template's [curve] "Fit" has no entry,
  // then the catalogue's bare "Fit" has no template entry.
  const TCase cases[] = {
      {"complete (an obsolete fuzzy entry is no entry)", kComplete, {}},
      {"a fuzzy match among other flags",
       Replaced(kComplete, "#, no-c-format\nmsgctxt", "#, fuzzy, no-c-format\nmsgctxt"),
       {"fuzzy: [curve] \"Fit\""}},
      {"a text left untranslated", Replaced(kComplete, "\"Ajustement\"", "\"\""), {"not translated: [curve] \"Fit\""}},
      {"a plural form left untranslated", Replaced(kComplete, "\"%1 valeurs\"", "\"\""),
       {"not translated: \"%1 value\" / \"%1 values\""}},
      {"a placeholder dropped", Replaced(kComplete, "comme %2", "comme"),
       {"\"Open %1 as %2\": the translation has %1, the text %1 %2"}},
      {"a named placeholder translated", Replaced(kComplete, "Enregistrer %FileName", "Enregistrer %Fichier"),
       {"\"Save changes to %FileName?\": the translation has %Fichier, the text %FileName"}},
      {"the context lost", Replaced(kComplete, "msgctxt \"curve\"\n", ""),
       {"no entry for [curve] \"Fit\"", "an entry the template no longer has: \"Fit\""}},
  };
  const std::vector<TPoEntry> templ = Entries(kTemplate);
  // The header's msgid is empty and has no context, so the reader leaves it out and four entries
  // remain.
  ASSERT_EQ(templ.size(), 4u);
  for (const TCase& c : cases) EXPECT_EQ(CatalogueFaults(templ, Entries(c.catalogue)), c.faults) << c.name;
}

}  // namespace
}  // namespace quelvor
