#pragma once
// The entries of a message template or catalogue source as gettext reads
// them (context, plural, every msgstr, the fuzzy flag), and what makes a
// catalogue incomplete against its template.

#include <algorithm>
#include <fstream>
#include <istream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/engine/PoFiles.h"

namespace quelvor::testing {

struct TPoEntry {
  bool hasContext = false;
  std::string context;
  std::string id;
  std::string plural;
  std::vector<std::string> translations;  // msgstr, or msgstr[0], msgstr[1] ...
  bool fuzzy = false;
  bool obsolete = false;

  // The entry as a message names it, and as two files are compared by.
  std::string Key() const {
    std::string key = hasContext ? "[" + context + "] " : "";
    key += '"' + id + '"';
    if (!plural.empty()) key += " / \"" + plural + '"';
    std::string shown;
    for (const char c : key) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    return shown;
  }
};

inline bool HasFuzzyFlag(const std::string& flagsLine) {
  std::istringstream flags(flagsLine.substr(2));
  for (std::string flag; std::getline(flags, flag, ',');) {
    flag.erase(0, flag.find_first_not_of(' '));
    flag.erase(flag.find_last_not_of(' ') + 1);
    if (flag == "fuzzy") return true;
  }
  return false;
}

// The live entries: the header and obsolete (#~) entries left out.
inline std::vector<TPoEntry> PoEntries(std::istream& in) {
  std::vector<TPoEntry> entries;
  TPoEntry current;
  bool started = false;
  std::string* field = nullptr;
  const auto finish = [&] {
    if (started && !current.obsolete && (current.hasContext || !current.id.empty())) entries.push_back(current);
    current = {};
    started = false;
    field = nullptr;
  };
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment or a new keyword after the msgstr begins the next entry.
    const bool afterTranslation = !current.translations.empty();
    if (line.empty()) {
      finish();
    } else if (line.rfind("#~", 0) == 0) {
      if (afterTranslation) finish();
      current.obsolete = started = true;
    } else if (line[0] == '#') {
      if (afterTranslation) finish();
      if (line.rfind("#,", 0) == 0 && HasFuzzyFlag(line)) current.fuzzy = true;
    } else if (line.rfind("msgctxt ", 0) == 0) {
      if (afterTranslation) finish();
      started = current.hasContext = true;
      current.context = UnquotePoString(line);
      field = &current.context;
    } else if (line.rfind("msgid_plural ", 0) == 0) {
      current.plural = UnquotePoString(line);
      field = &current.plural;
    } else if (line.rfind("msgid ", 0) == 0) {
      if (afterTranslation) finish();
      started = true;
      current.id = UnquotePoString(line);
      field = &current.id;
    } else if (line.rfind("msgstr", 0) == 0) {
      current.translations.push_back(UnquotePoString(line));
      field = &current.translations.back();
    } else if (line[0] == '"' && field) {
      *field += UnquotePoString(line);
    }
  }
  finish();
  return entries;
}

inline std::vector<TPoEntry> PoEntriesOf(const std::string& path) {
  std::ifstream in(path);
  return PoEntries(in);
}

inline std::set<std::string> PoKeys(const std::vector<TPoEntry>& entries) {
  std::set<std::string> keys;
  for (const TPoEntry& entry : entries) keys.insert(entry.Key());
  return keys;
}

// The keys of one side the other lacks, a line each.
inline std::string KeysMissingFrom(const std::set<std::string>& expected, const std::set<std::string>& found) {
  std::string missing;
  for (const std::string& key : expected)
    if (!found.count(key)) missing += "\n  " + key;
  return missing;
}

// Qt's %1 .. %99 (also %L1) and a named one such as %FileName; "% mass" and
// "[%]" are percent signs.
inline std::multiset<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder("%(L?[0-9]{1,2}|[A-Z][A-Za-z]*)");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

inline std::string Listed(const std::multiset<std::string>& placeholders) {
  std::string listed;
  for (const std::string& placeholder : placeholders) listed += (listed.empty() ? "" : " ") + placeholder;
  return listed.empty() ? "none" : listed;
}

// What keeps a catalogue from showing every text of its template in its
// language: texts it lacks or still holds after they left the template,
// and entries fuzzy, untranslated or with other placeholders than their text.
inline std::vector<std::string> CatalogueFaults(const std::vector<TPoEntry>& templ, const std::vector<TPoEntry>& catalogue) {
  std::vector<std::string> faults;
  const std::set<std::string> templateKeys = PoKeys(templ), catalogueKeys = PoKeys(catalogue);
  for (const std::string& key : templateKeys)
    if (!catalogueKeys.count(key)) faults.push_back("no entry for " + key);
  for (const std::string& key : catalogueKeys)
    if (!templateKeys.count(key)) faults.push_back("an entry the template no longer has: " + key);
  for (const TPoEntry& entry : catalogue) {
    if (entry.fuzzy) faults.push_back("fuzzy: " + entry.Key());
    if (entry.translations.empty() ||
        std::any_of(entry.translations.begin(), entry.translations.end(), [](const std::string& t) { return t.empty(); })) {
      faults.push_back("not translated: " + entry.Key());
      continue;
    }
    for (std::size_t form = 0; form < entry.translations.size(); ++form) {
      // The singular form translates msgid, every other form msgid_plural.
      const std::string& original = form == 0 || entry.plural.empty() ? entry.id : entry.plural;
      if (Placeholders(entry.translations[form]) != Placeholders(original))
        faults.push_back(entry.Key() + ": the translation has " + Listed(Placeholders(entry.translations[form])) +
                         ", the text " + Listed(Placeholders(original)));
    }
  }
  return faults;
}

}  // namespace quelvor::testing
