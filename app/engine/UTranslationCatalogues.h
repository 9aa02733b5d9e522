#pragma once
// The translation platform of the desktop program: GNU message catalogues
// ("locale/<code>/LC_MESSAGES/<domain>.mo" under the program folder) read by
// a reader of our own, so that the language can be chosen whatever the
// system locale. A text is looked up in the domain asked for, then in the
// other domains searched; without a translation it stays as it is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quelvor {

// One compiled catalogue: original texts to translations.
class TMessageCatalog {
 public:
  // False (and nothing kept) for a missing, short or malformed file; every
  // offset and length is checked against the file before it is read.
  bool Load(const std::string& path);
  bool LoadBytes(std::string_view bytes);
  std::optional<std::string_view> Find(std::string_view text) const;
  std::size_t Size() const { return texts_.size(); }

 private:
  std::unordered_map<std::string, std::string> texts_;
};

class TTranslationCatalogues {
 public:
  // The default domain is searched first, then the added ones in order.
  explicit TTranslationCatalogues(std::string defaultDomain);
  void AddDomain(std::string domain);
  const std::string& DefaultDomain() const { return domains_.front(); }

  // Loads every domain's catalogue for the code from localeFolder; a code
  // "de_DE" without catalogues falls back to "de". An empty code or "vo"
  // (the built-in English) selects no catalogue. Returns the code used
  // (empty when no catalogue was found).
  std::string SelectLanguage(const std::string& localeFolder, const std::string& code);
  const std::string& CurrentCode() const { return current_; }

  std::string Translate(std::string_view domain, std::string_view text) const;

 private:
  bool LoadAll(const std::string& localeFolder, const std::string& code);

  std::vector<std::string> domains_;
  std::unordered_map<std::string, TMessageCatalog> catalogs_;
  std::string current_;
};

}  // namespace quelvor
