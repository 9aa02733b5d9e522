/*
 * Reads compiled message catalogues into maps from original to translated text, and picks one
 * language for a list of domains. Load reads the whole file into memory and hands it to LoadBytes.
 * LoadBytes walks the header's two string tables through TReader, which checks the bounds of each
 * word it reads and swaps it when the magic came reversed. SelectLanguage clears everything, then
 * loads each domain's catalogue through LoadAll, with a fallback to the first two letters of the
 * code. Translate searches the domain asked for, then the others in the order added, and returns
 * the text unchanged when none has it.
 */
#include "app/engine/UTranslationCatalogues.h"

#include <cstring>
#include <fstream>

#include "app/engine/ULanguageSetting.h"

namespace quelvor {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
// kMagic with its four bytes reversed: a file in the other byte order, whose every word TReader
// then swaps.
constexpr std::uint32_t kSwappedMagic = 0xde120495;
constexpr std::size_t kHeaderSize = 28;
// No catalogue of ours comes near this; a larger file is no catalogue.
constexpr std::size_t kMaxFileSize = 64u << 20;

// Reverses the byte order: 0x11223344 becomes 0x44332211.
std::uint32_t Swap(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

class TReader {
 public:
  TReader(std::string_view bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}
  std::optional<std::uint32_t> Word(std::size_t offset) const {
    // Tested as offset > size or size - offset < 4 rather than offset + 4 > size, so that an
    // offset near the top of size_t cannot wrap round and pass.
    if (offset > bytes_.size() || bytes_.size() - offset < 4) return std::nullopt;
    std::uint32_t v = 0;
    std::memcpy(&v, bytes_.data() + offset, 4);
    return swapped_ ? Swap(v) : v;
  }
  // The string of a table entry (length, offset) at entry.
  std::optional<std::string_view> Text(std::size_t entry) const {
    const auto length = Word(entry);
    const auto offset = Word(entry + 4);
    // A string whose offset lies past the end, or whose length runs past it, gives nullopt, and
    // LoadBytes then refuses the whole file.
    if (!length || !offset || *offset > bytes_.size() || bytes_.size() - *offset < *length) return std::nullopt;
    return bytes_.substr(*offset, *length);
  }

 private:
  std::string_view bytes_;
  bool swapped_;
};

// Cuts a codeset or modifier suffix: "de_DE.UTF-8@euro" becomes "de_DE"; cutting at '.' first
// already removes any later '@'.
std::string Stripped(std::string code) {
  for (char stop : {'.', '@'}) {
    if (const auto at = code.find(stop); at != std::string::npos) code.erase(at);
  }
  return code;
}

}  // namespace

bool TMessageCatalog::Load(const std::string& path) {
  // Cleared first, so that a failed load leaves an empty catalogue rather than the one before.
  texts_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  // tellg gives -1 on failure, which is refused here together with oversized files.
  if (size < 0 || static_cast<std::size_t>(size) > kMaxFileSize) return false;
  in.seekg(0);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) return false;
  return LoadBytes(bytes);
}

bool TMessageCatalog::LoadBytes(std::string_view bytes) {
  texts_.clear();
  if (bytes.size() < kHeaderSize) return false;
  std::uint32_t magic = 0;
  std::memcpy(&magic, bytes.data(), 4);
  if (magic != kMagic && magic != kSwappedMagic) return false;
  const TReader reader(bytes, magic == kSwappedMagic);
  const auto count = reader.Word(8);
  const auto originals = reader.Word(12);
  const auto translations = reader.Word(16);
  if (!count || !originals || !translations) return false;
  // Each entry takes 8 bytes in both tables: a count the file cannot hold is refused.
  if (*count > bytes.size() / 8) return false;
  std::unordered_map<std::string, std::string> texts;
  // Any unreadable entry fails the whole load; texts_ is only replaced after the loop, so nothing
  // partial is kept.
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto original = reader.Text(std::size_t{*originals} + 8u * i);
    const auto translation = reader.Text(std::size_t{*translations} + 8u * i);
    if (!original || !translation) return false;
    if (original->empty()) continue;  // the catalogue's header
    // Plural forms: the singular of each side.
    const std::string_view singular = original->substr(0, original->find('\0'));
    const std::string_view translated = translation->substr(0, translation->find('\0'));
    // An empty translation is left out, so Find misses and Translate returns the original; emplace
    // keeps the first of duplicate originals.
    if (!translated.empty()) texts.emplace(singular, translated);
  }
  texts_ = std::move(texts);
  return true;
}

std::optional<std::string_view> TMessageCatalog::Find(std::string_view text) const {
  const auto found = texts_.find(std::string(text));
  if (found == texts_.end()) return std::nullopt;
  return found->second;
}

TTranslationCatalogues::TTranslationCatalogues(std::string defaultDomain) {
  domains_.push_back(std::move(defaultDomain));
}

void TTranslationCatalogues::AddDomain(std::string domain) { domains_.push_back(std::move(domain)); }

bool TTranslationCatalogues::LoadAll(const std::string& localeFolder, const std::string& code) {
  // A code that IsSafeLanguageCode refuses loads nothing and counts as no catalogue.
  if (!IsSafeLanguageCode(code)) return false;
  bool any = false;
  for (const std::string& domain : domains_) {
    TMessageCatalog catalog;
    // A domain whose file is missing or malformed gets no entry in catalogs_; any stays true once
    // one domain has loaded.
    if (catalog.Load(localeFolder + "/" + code + "/LC_MESSAGES/" + domain + ".mo")) {
      catalogs_[domain] = std::move(catalog);
      any = true;
    }
  }
  return any;
}

std::string TTranslationCatalogues::SelectLanguage(const std::string& localeFolder, const std::string& code) {
  // Cleared before loading, so that no catalogue of the previous language survives a failed or
  // English selection.
  catalogs_.clear();
  current_.clear();
  const std::string wanted = Stripped(code);
  if (wanted.empty() || wanted == BuiltInEnglishCode) return current_;
  if (LoadAll(localeFolder, wanted)) {
    current_ = wanted;
  } else if (wanted.size() > 2 && LoadAll(localeFolder, wanted.substr(0, 2))) {
    current_ = wanted.substr(0, 2);
  }
  return current_;
}

std::string TTranslationCatalogues::Translate(std::string_view domain, std::string_view text) const {
  if (const auto found = catalogs_.find(std::string(domain)); found != catalogs_.end()) {
    if (const auto translated = found->second.Find(text)) return std::string(*translated);
  }
  // The domain asked for has been searched already and is skipped; the rest follow the order of
  // domains_.
  for (const std::string& other : domains_) {
    if (other == domain) continue;
    if (const auto found = catalogs_.find(other); found != catalogs_.end()) {
      if (const auto translated = found->second.Find(text)) return std::string(*translated);
    }
  }
  return std::string(text);
}

}  // namespace quelvor
