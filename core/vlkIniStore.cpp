/*
 * IniStore keeps an ini text as a preamble of lines plus a list of sections, each a vector of
 * Lines with a hash index from key name to line position; the sections have an index of their own.
 * Parse fills it through ForEachIniLine. Lines that are neither headers nor entries are kept as
 * text runs, so Serialize gives back the comments and blank lines, with every line ending in CRLF.
 * Lookups go through NameIndex and ignore letter case. When a name appears twice, only its first
 * section or entry is indexed and found, but both are kept and written. SetValue edits in place or
 * inserts, while DeleteKey and EraseSection erase and then rebuild their index. Save serializes
 * the store and replaces the file through WriteFileAtomically.
 */
#include "core/vlkIniStore.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "core/vlkFileUtil.h"
#include "core/vlkIniView.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

using ini_detail::TrimWhite;

// A CR or LF inside a value would split its entry, and the next line would read back as another
// key or a header. Replacing them with spaces keeps the value on one line.
std::string OneLine(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\r', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

using ini_detail::ForEachLine;

// FNV-1a over the letters folded as SameText folds them.
std::uint32_t FoldedHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    // Only ASCII capitals are lowered, so "Key" and "KEY" give the same hash; every other byte is
    // hashed as it is.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return hash;
}

// An unused slot is marked by this value, so a real position can never be UINT32_MAX.
constexpr std::uint32_t kEmptySlot = UINT32_MAX;

// Slot of a hash in a table of 2^k slots (mask = 2^k - 1): the product's high
// bits spread hashes that differ only in their low bits.
std::size_t HomeSlot(std::uint32_t hash, std::size_t mask) {
  // The multiplier is the 64-bit golden-ratio constant, and the mask keeps the low bits of the
  // product above bit 32. With mask 7, three of those bits choose among eight slots.
  return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// what: the message with %1 for the name.
[[noreturn]] void RefuseName(const char* what, std::string_view name) { throw EvlkFileError(TranslateTextWith(what, name)); }

}  // namespace

// --- NameIndex: open addressing with linear probing, at most half full.

template <typename NameAt>
std::optional<std::uint32_t> IniStore::NameIndex::Find(std::string_view name, const NameAt& nameAt) const {
  // The table has no slots before the first Add. The probe below always meets an empty slot and
  // stops, because Add keeps the table at most half full.
  if (slots_.empty()) return std::nullopt;
  const std::uint32_t hash = FoldedHash(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = HomeSlot(hash, mask);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.position == kEmptySlot) return std::nullopt;
    // Comparing the stored hash first skips most SameText calls on colliding slots.
    if (slot.hash == hash && SameText(nameAt(slot.position), name)) return slot.position;
  }
}

template <typename NameAt>
bool IniStore::NameIndex::Add(std::uint32_t position, const NameAt& nameAt) {
  const std::string_view name = nameAt(position);
  // A name that is already present is not added, so the first of two equal names stays the one
  // found. The caller learns this from the false result.
  if (Find(name, nameAt)) return false;
  // The table grows when one more entry would fill more than half of it. With 4 entries in 8
  // slots, (4+1)*2 = 10 > 8, so it grows to 16. An empty table gives 2 > 0 and grows to 8.
  if ((size_ + 1) * 2 > slots_.size()) Grow();
  const std::uint32_t hash = FoldedHash(name);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = HomeSlot(hash, mask);
  while (slots_[i].position != kEmptySlot) i = (i + 1) & mask;
  slots_[i] = Slot{position, hash};
  ++size_;
  return true;
}

void IniStore::NameIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  // Doubling from 8 keeps the size a power of two, which mask needs. Entries are placed again from
  // their stored hash, without hashing any names again.
  slots_.assign(std::max<std::size_t>(8, old.size() * 2), Slot{kEmptySlot, 0});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.position == kEmptySlot) continue;
    std::size_t i = HomeSlot(slot.hash, mask);
    while (slots_[i].position != kEmptySlot) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void IniStore::NameIndex::Clear() {
  slots_.clear();
  size_ = 0;
}

// --- IniStore

bool IniStore::IsWritableSectionName(std::string_view name) {
  // A CR, LF or ']' would end the header early, and surrounding white space would be trimmed on
  // reading. An empty section name passes.
  return name.find_first_of("\r\n]") == std::string_view::npos && TrimWhite(name).size() == name.size() &&
         IsValidUtf8(name);
}

bool IniStore::IsWritableKeyName(std::string_view name) {
  // A leading ';' would read as a comment, a leading '[' as a header, and an '=' would end the key
  // early.
  return !name.empty() && name.front() != ';' && name.front() != '[' &&
         name.find_first_of("\r\n=") == std::string_view::npos && TrimWhite(name).size() == name.size() &&
         IsValidUtf8(name);
}

// The check throws EvlkFileError before the store changes at all.
void IniStore::RequireWritableNames(std::string_view section, std::string_view key) {
  if (!IsWritableSectionName(section))
    RefuseName(N_("The section name \"%1\" cannot be written to a text ini file: it would read back as something else"),
               section);
  if (!IsWritableKeyName(key))
    RefuseName(N_("The key \"%1\" cannot be written to a text ini file: it would read back as something else"), key);
}

IniStore::Section& IniStore::AddSection(std::string name) {
  // Positions are 32-bit; a file that would need more cannot be held anyway.
  if (sections_.size() >= Line::kNotAnEntry) throw std::bad_alloc();
  sections_.push_back(Section{std::move(name), {}, {}});
  // The index stores only positions, so the lambda reads each name back from sections_.
  sectionIndex_.Add(static_cast<std::uint32_t>(sections_.size() - 1),
                    [this](std::uint32_t p) -> std::string_view { return sections_[p].name; });
  return sections_.back();
}

void IniStore::AddLine(Section& section, Line line) {
  if (section.lines.size() >= Line::kNotAnEntry) throw std::bad_alloc();
  section.lines.push_back(std::move(line));
  // Only entries go into the index; comment runs take up positions but have no key.
  if (section.lines.back().IsEntry())
    section.keys.Add(static_cast<std::uint32_t>(section.lines.size() - 1),
                     [&section](std::uint32_t p) { return section.lines[p].Key(); });
}

// This is needed after an erase, which shifts the positions of the remaining lines.
void IniStore::ReindexKeys(Section& section) {
  section.keys.Clear();
  for (std::size_t p = 0; p < section.lines.size(); ++p)
    if (section.lines[p].IsEntry())
      section.keys.Add(static_cast<std::uint32_t>(p), [&section](std::uint32_t q) { return section.lines[q].Key(); });
}

void IniStore::ReindexSections() {
  sectionIndex_.Clear();
  for (std::size_t p = 0; p < sections_.size(); ++p)
    sectionIndex_.Add(static_cast<std::uint32_t>(p),
                      [this](std::uint32_t q) -> std::string_view { return sections_[q].name; });
}

IniStore IniStore::Parse(std::string_view text) {
  IniStore store;
  // The preamble holds any lines that come before the first header.
  Section* current = nullptr;  // none yet: lines belong to the preamble
  const auto add = [&](Line line) {
    if (current)
      AddLine(*current, std::move(line));
    else
      store.preamble_.push_back(std::move(line));
  };
  // Consecutive lines that are neither headers nor entries are one run, a
  // slice of the text; a file of nothing but line ends is a single string.
  std::string_view run;
  const auto endRun = [&] {
    if (!run.empty()) add(Line{std::string(run)});
    run = {};
  };
  // The run is widened from its own start to the end of the new line. This works only because
  // consecutive lines are adjacent slices of the same text.
  const auto extendRun = [&run](std::string_view withEnd) {
    run = run.empty() ? withEnd
                      : std::string_view(run.data(), static_cast<std::size_t>(withEnd.data() + withEnd.size() - run.data()));
  };
  ForEachIniLine(
      text,
      [&](std::string_view name) {
        endRun();
        current = &store.AddSection(std::string(name));
      },
      [&](std::string_view key, std::string_view value) {
        endRun();
        std::string entry(key);
        entry += '=';
        entry += value;
        // Each Line holds "key=value" as one string plus the key's length, so its key and value
        // are slices of that string.
        add(Line{std::move(entry), static_cast<std::uint32_t>(key.size())});
      },
      extendRun);
  endRun();
  return store;
}

IniStore IniStore::Load(const std::string& path) {
  std::error_code ec;
  // A missing file, or one whose existence cannot be checked, gives an empty store; any other read
  // error throws from ReadTextFile.
  if (!std::filesystem::exists(PathFromUtf8(path), ec)) return IniStore();
  try {
    return Parse(ReadTextFile(path));
  } catch (const std::bad_alloc&) {
    throw EvlkFileError(TranslateTextWith(N_("Cannot read \"%1\": the file is too large to hold in memory"), path));
  }
}

IniStore IniStore::LoadIn(const THeldFolder& folder, const std::string& name, const std::string& path) {
  try {
    return Parse(ReadTextFileIn(folder, name, path));
  } catch (const std::bad_alloc&) {
    throw EvlkFileError(TranslateTextWith(N_("Cannot read \"%1\": the file is too large to hold in memory"), path));
  }
}

std::string IniStore::Serialize() const {
  std::string text;
  const auto appendLines = [&text](const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      // An entry is written as one line. A run is split back into its lines by ForEachLine, and
      // each line is written with CRLF whatever ending it had before.
      if (line.IsEntry()) {
        text += line.text;
        text += "\r\n";
        continue;
      }
      ForEachLine(line.text, [&text](std::string_view rawLine, std::string_view) {
        text += rawLine;
        text += "\r\n";
      });
    }
  };
  appendLines(preamble_);
  for (const Section& section : sections_) {
    text += '[';
    text += section.name;
    text += "]\r\n";
    appendLines(section.lines);
  }
  return text;
}

void IniStore::Save(const std::string& path, bool flushToDisk, TFileAccess access) const {
  std::string text;
  try {
    // Serializing first means a memory failure leaves the old file untouched.
    text = Serialize();
  } catch (const std::bad_alloc&) {
    throw EvlkFileError(TranslateTextWith(N_("Cannot save \"%1\": not enough memory for its text"), path));
  }
  WriteFileAtomically(path, text, flushToDisk, access);
}

const IniStore::Section* IniStore::FindSection(std::string_view name) const {
  const auto position =
      sectionIndex_.Find(name, [this](std::uint32_t p) -> std::string_view { return sections_[p].name; });
  return position ? &sections_[*position] : nullptr;
}

IniStore::Section* IniStore::FindSection(std::string_view name) {
  // The const_cast is sound here because *this itself is not const.
  return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

std::optional<std::uint32_t> IniStore::EntryPosition(const Section& section, std::string_view key) {
  return section.keys.Find(key, [&section](std::uint32_t p) { return section.lines[p].Key(); });
}

const IniStore::Line* IniStore::FindEntry(const Section& section, std::string_view key) {
  const auto position = EntryPosition(section, key);
  return position ? &section.lines[*position] : nullptr;
}

std::optional<std::string> IniStore::Value(std::string_view section, std::string_view key) const {
  if (const Section* found = FindSection(section))
    if (const Line* entry = FindEntry(*found, key)) return std::string(entry->Value());
  return std::nullopt;
}

void IniStore::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  RequireWritableNames(section, key);
  // The value is first flattened to one line, and then bytes that are not UTF-8 are decoded as
  // Windows-1252.
  const std::string text = ToUtf8(OneLine(value));
  Section* found = FindSection(section);
  if (!found) found = &AddSection(std::string(section));
  if (const auto existing = EntryPosition(*found, key)) {
    Line& line = found->lines[*existing];
    // The text is cut back to the key and its '=', then the new value is appended. The key keeps
    // the spelling it had in the file.
    line.text.resize(line.keyLength + 1);
    line.text += text;
    return;
  }
  // New keys go after the last key, ahead of blank lines and comments that
  // separate the section from the next one; no entry moves, so the key
  // positions stay valid.
  std::vector<Line>& lines = found->lines;
  // For lines [a=1, b=2, ";x", ""], position ends at 2, so the new entry goes after b=2. Only
  // non-entries move, so no indexed position changes.
  std::size_t position = lines.size();
  while (position > 0 && !lines[position - 1].IsEntry()) --position;
  if (lines.size() >= Line::kNotAnEntry) throw std::bad_alloc();
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position),
               Line{std::string(key) + "=" + text, static_cast<std::uint32_t>(key.size())});
  found->keys.Add(static_cast<std::uint32_t>(position), [&lines](std::uint32_t p) { return lines[p].Key(); });
}

bool IniStore::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool IniStore::ValueExists(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  return found && FindEntry(*found, key);
}

std::vector<std::string> IniStore::SectionNames() const {
  std::vector<std::string> names;
  for (std::size_t p = 0; p < sections_.size(); ++p)
    if (FindSection(sections_[p].name) == &sections_[p]) names.push_back(sections_[p].name);
  return names;
}

std::vector<IniStore> IniStore::SectionsApart() const {
  // Each store gets a copy of one section and none of the preamble; sections with equal names end
  // up in separate stores.
  std::vector<IniStore> stores(sections_.size());
  for (std::size_t p = 0; p < sections_.size(); ++p) {
    stores[p].sections_.push_back(sections_[p]);
    stores[p].ReindexSections();
  }
  return stores;
}

std::vector<std::string> IniStore::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* found = FindSection(section)) {
    names.reserve(found->keys.Size());
    for (const Line& line : found->lines)
      if (line.IsEntry() && FindEntry(*found, line.Key()) == &line) names.emplace_back(line.Key());
  }
  return names;
}

std::size_t IniStore::KeyCount(std::string_view section) const {
  const Section* found = FindSection(section);
  // The count is of indexed, distinct keys; duplicate entries are not counted.
  return found ? found->keys.Size() : 0;
}

void IniStore::DeleteKey(std::string_view section, std::string_view key) {
  Section* found = FindSection(section);
  if (!found || !FindEntry(*found, key)) return;
  // Every entry of that name is erased, including duplicates that were never indexed. The index is
  // then rebuilt because the positions shifted.
  std::erase_if(found->lines, [&](const Line& line) { return line.IsEntry() && SameText(line.Key(), key); });
  ReindexKeys(*found);
}

void IniStore::EraseSection(std::string_view section) {
  if (!FindSection(section)) return;
  // Every section with that name is erased, and the section index is then rebuilt.
  std::erase_if(sections_, [&](const Section& s) { return SameText(s.name, section); });
  ReindexSections();
}

void IniStore::Clear() {
  preamble_.clear();
  sections_.clear();
  sectionIndex_.Clear();
}

std::string IniStore::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  if (auto value = Value(section, key)) return *value;
  return std::string(fallback);
}

int IniStore::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  // A missing value comes in as nullopt, and IniInteger decides when the fallback is used.
  return IniInteger(Value(section, key), fallback);
}

bool IniStore::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  // Any nonzero integer reads as true.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

}  // namespace quelvor
