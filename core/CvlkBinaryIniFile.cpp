/*
 * Holds a settings document as ordered sections of named, typed items and moves it to and from
 * disk. The constructor loads the file either as a binary image or, when it reads as a text ini,
 * through IniStore. The image holds little-endian counts and lengths, and each item has a size, a
 * kind byte and raw data. Names are found through per-section indexes kept beside the item
 * vectors, with ASCII letters matched in any case. The Read methods decode an item by its kind
 * and, for a document loaded from text, store the value they return. Saving writes the binary
 * image, replacing the file in one step.
 */
#include "core/CvlkBinaryIniFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>

#include "core/vlkExistingFile.h"
#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

// Every name carries an 8-byte length before its bytes.
constexpr std::size_t kNameLengthBytes = 8;
// Smallest encodings, used to bound reservations by the bytes left.
constexpr std::size_t kMinSectionBytes = kNameLengthBytes + 4;
// An item takes at least a name length, a 4-byte size and a kind byte; a section takes at least a
// name length and a 4-byte item count.
constexpr std::size_t kMinItemBytes = kNameLengthBytes + 4 + 1;

// Only ASCII A–Z are folded, so "Main" matches "MAIN" but non-ASCII letters in another case do not
// match.
std::string Fold(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// Reads the image; every length is checked against the bytes left before
// anything is allocated, so a truncated or garbled file is rejected cleanly.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Remaining() const { return bytes_.size() - position_; }

  // Every read goes through here, so running past the end rejects the whole image instead of
  // reading past it.
  std::string_view Take(std::size_t count) {
    if (count > Remaining()) throw EvlkNotBinaryIniFile();
    const std::string_view taken = bytes_.substr(position_, count);
    position_ += count;
    return taken;
  }

  // Little-endian: the bytes 01 02 at width 2 give 0x0201.
  std::uint64_t Unsigned(std::size_t width) {
    const std::string_view raw = Take(width);
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(raw[i]);
    return value;
  }

  // The limit is checked before any reservation uses the count.
  std::uint32_t Count() {
    const auto count = static_cast<std::uint32_t>(Unsigned(4));
    if (count > MaxBinaryIniCount) throw EvlkNotBinaryIniFile();
    return count;
  }

  // Eight length bytes of which the low four count, as the writer's readers do.
  std::string Name() {
    const auto length = static_cast<std::uint32_t>(Unsigned(kNameLengthBytes));
    return ToUtf8(Take(length));
  }

  std::vector<std::uint8_t> Data() {
    // A size of 2^31 or more turns negative as an int32 and is rejected, the same bound BuildImage
    // keeps. The kind byte sits between the size and the data.
    const auto size = static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4)));
    if (size < 0) throw EvlkNotBinaryIniFile();
    kind_ = static_cast<std::uint8_t>(Unsigned(1));
    const std::string_view data = Take(static_cast<std::size_t>(size));
    return std::vector<std::uint8_t>(data.begin(), data.end());
  }

  // The kind of the item read by the latest Data call.
  std::uint8_t LastKind() const { return kind_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  std::uint8_t kind_ = 0;
};

class ByteWriter {
 public:
  void Unsigned(std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Raw(const void* data, std::size_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), begin, begin + size);
  }
  void Name(const std::string& name) {
    Unsigned(name.size(), kNameLengthBytes);
    Raw(name.data(), name.size());
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The byte order of stored item data: 1 at width 4 gives 01 00 00 00.
std::vector<std::uint8_t> LittleEndian(std::uint64_t value, std::size_t width) {
  std::vector<std::uint8_t> bytes(width);
  for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

// Reads the first width bytes; callers check data.size() before calling.
std::uint64_t FromLittleEndian(const std::vector<std::uint8_t>& data, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | data[i];
  return value;
}

// The text of an item: its bytes up to the first zero byte, or nullopt when
// there is no zero byte (a string item always has one).
std::optional<std::string> TerminatedText(const std::vector<std::uint8_t>& data) {
  const auto zero = std::find(data.begin(), data.end(), 0);
  if (zero == data.end()) return std::nullopt;
  return ToUtf8(std::string(data.begin(), zero));
}

// Lines as a string list reads its text: CR LF, LF or CR end a line, and a
// final line end adds no empty line.
std::vector<std::string> SplitListText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // For example, "a\r\nb\rc\n" gives "a", "b" and "c", and "a\n\nb" keeps its empty middle line.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::string_view TrimControls(std::string_view text) {
  // Any byte up to and including space, control characters among them, counts as blank.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A file is a text ini when its first line that is neither empty nor a
// comment is a section header ("[name]", possibly followed by a comment).
bool LooksLikeTextIni(std::string_view bytes) {
  // A UTF-8 byte-order mark would otherwise hide the opening bracket.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::size_t start = 0;
  while (start < bytes.size()) {
    auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = TrimControls(bytes.substr(start, end - start));
    start = end + ((end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() != '[') return false;
    // A comment after the header is cut off before the closing bracket is checked, so "[Main] ;
    // note" passes.
    return TrimControls(line.substr(0, line.find(';'))).ends_with(']');
  }
  return false;
}

}  // namespace

TvlkBinaryIniFile::TvlkBinaryIniFile(std::string fileName, bool autoSave, LoadCountEvent onLoadCount,
                                     LoadSectionEvent onLoadSection)
    : fileName_(std::move(fileName)), onLoadCount_(std::move(onLoadCount)), onLoadSection_(std::move(onLoadSection)) {
  // Walked by the readers' rule, not looked up by the system's first: a name
  // that leads to nothing is told from a file that holds nothing.
  try {
    // A file that exists but cannot be read or decoded throws out of the constructor; only a
    // missing file leaves an empty document.
    LoadFromFile();
  } catch (const EvlkNoSuchFile& missing) {
    notFound_ = missing.what();
  }
  autoSave_ = autoSave;
}

TvlkBinaryIniFile::~TvlkBinaryIniFile() {
  if (!autoSave_ || !unsaved_) return;
  try {
    SaveToFile();
  } catch (...) {
    // Nothing may leave a destructor; callers that must know call SaveToFile.
  }
}

void TvlkBinaryIniFile::LoadFromFile() {
  TExistingFile file(fileName_);
  const std::string bytes = file.ReadAll(DefaultMaxFileBytes);
  place_ = file.Place();
  try {
    if (LooksLikeTextIni(bytes)) {
      // A binary image can pass the text test when a section name looks like
      // a header; a complete, valid image decides for binary.
      try {
        // The progress callbacks stay silent during this trial, and LoadBinary changes nothing
        // until it succeeds, so falling back to text starts from an untouched document.
        LoadBinary(bytes, false);
        return;
      } catch (const EvlkNotBinaryIniFile&) {
      }
      LoadText(bytes);
      return;
    }
    // Not text: a failed binary read here leaves as EvlkNotBinaryIniFile.
    LoadBinary(bytes, true);
  } catch (const std::bad_alloc&) {
    // A count or length the reader allowed can still be more than memory holds; that is reported
    // as a file error.
    throw EvlkFileError(TranslateTextWith(N_("Cannot read \"%1\": the document is too large to hold in memory"), fileName_));
  }
}

void TvlkBinaryIniFile::LoadBinary(std::string_view bytes, bool reportProgress) {
  ByteReader reader(bytes);
  const std::uint32_t sectionCount = reader.Count();
  if (reportProgress && onLoadCount_) onLoadCount_(*this, static_cast<int>(sectionCount));
  std::vector<Section> sections;
  // A reservation never exceeds what the remaining bytes could hold, so a huge count in a short
  // file costs no memory: 24 bytes left allow at most 2 sections.
  sections.reserve(std::min<std::size_t>(sectionCount, reader.Remaining() / kMinSectionBytes));
  std::unordered_map<std::string, std::size_t> index;
  for (std::uint32_t s = 0; s < sectionCount; ++s) {
    Section section;
    section.name = reader.Name();
    const std::uint32_t itemCount = reader.Count();
    section.items.reserve(std::min<std::size_t>(itemCount, reader.Remaining() / kMinItemBytes));
    for (std::uint32_t i = 0; i < itemCount; ++i) {
      Item item;
      item.name = reader.Name();
      item.data = reader.Data();
      item.kind = reader.LastKind();
      AddItem(section, std::move(item));
    }
    // With duplicate section names the first keeps the index entry; later ones are stored but
    // cannot be found by name.
    index.emplace(Fold(section.name), sections.size());
    sections.push_back(std::move(section));
    if (reportProgress && onLoadSection_) onLoadSection_(*this, static_cast<int>(s + 1));
  }
  // Bytes after the declared sections: a damaged or cut-down count (a file of
  // zeros declares none) would otherwise open as a shorter document.
  if (reader.Remaining() != 0) throw EvlkNotBinaryIniFile();
  // The document is replaced only after the whole image has been read.
  sections_ = std::move(sections);
  sectionIndex_ = std::move(index);
}

void TvlkBinaryIniFile::LoadText(std::string_view bytes) {
  // From here on every Read stores the value it returns back into the document.
  textMode_ = true;
  const IniStore text = IniStore::Parse(DecodeText(bytes));
  for (const std::string& section : text.SectionNames()) {
    // A section without keys is still there for SectionExists.
    GetOrCreateSection(section);
    // Filled through WriteString, so every value becomes a String item and the document counts as
    // unsaved.
    for (const std::string& key : text.KeyNames(section)) WriteString(section, key, *text.Value(section, key));
  }
}

void TvlkBinaryIniFile::AddItem(Section& section, Item item) {
  // With a duplicate item name the first item keeps the index entry.
  section.index.emplace(Fold(item.name), section.items.size());
  section.items.push_back(std::move(item));
}

const TvlkBinaryIniFile::Item* TvlkBinaryIniFile::FindItem(std::string_view section, std::string_view key) const {
  const auto s = sectionIndex_.find(Fold(section));
  if (s == sectionIndex_.end()) return nullptr;
  const Section& found = sections_[s->second];
  const auto i = found.index.find(Fold(key));
  return i == found.index.end() ? nullptr : &found.items[i->second];
}

bool TvlkBinaryIniFile::SectionExists(std::string_view section) const {
  return sectionIndex_.contains(Fold(section));
}

bool TvlkBinaryIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindItem(section, key) != nullptr;
}

// A new section keeps the spelling it was first asked for with; later calls in another case find
// the same section.
TvlkBinaryIniFile::Section& TvlkBinaryIniFile::GetOrCreateSection(std::string_view name) {
  const auto [it, added] = sectionIndex_.emplace(Fold(name), sections_.size());
  if (added) sections_.push_back(Section{std::string(name), {}, {}});
  return sections_[it->second];
}

void TvlkBinaryIniFile::PutItem(std::string_view section, std::string_view key, BinaryItemKind kind,
                                std::vector<std::uint8_t> data) {
  Section& target = GetOrCreateSection(section);
  // An existing item keeps its name spelling and its position. Only an item of String kind takes
  // the new kind; an item of any other kind keeps its kind and gets the new data.
  if (const auto i = target.index.find(Fold(key)); i != target.index.end()) {
    Item& item = target.items[i->second];
    item.data = std::move(data);
    if (item.kind == static_cast<std::uint8_t>(BinaryItemKind::String)) item.kind = static_cast<std::uint8_t>(kind);
  } else {
    AddItem(target, Item{std::string(key), static_cast<std::uint8_t>(kind), std::move(data)});
  }
  // Set for new and changed items alike, even when the data is the same.
  unsaved_ = true;
}

std::string TvlkBinaryIniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) {
  std::string result(fallback);
  // An item without a terminating zero gives the fallback.
  if (const Item* item = FindItem(section, key))
    if (auto text = TerminatedText(item->data)) result = std::move(*text);
  // For a text document the value read, fallback included, is stored, so the saved document lists
  // every key that was asked for.
  if (textMode_) WriteString(section, key, result);
  return result;
}

namespace {

bool IsStringItem(std::uint8_t kind) { return kind == static_cast<std::uint8_t>(BinaryItemKind::String); }

// '.' or ',' is the separator, whichever the file was written under; any
// other character ("0x10", "1 020") makes the text no number.
std::optional<double> TextToDocumentFloat(std::string_view text) {
  std::string pointed(text);
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  return TextToFloat(pointed, '.');
}

}  // namespace

// Gives nullopt for a missing item, an item that is not a string, and text that is a whole number.
// A string item without a zero byte gives an empty string.
std::optional<std::string> TvlkBinaryIniFile::NoWholeNumberText(std::string_view section, std::string_view key) const {
  const Item* item = FindItem(section, key);
  if (item == nullptr || !IsStringItem(item->kind)) return std::nullopt;
  std::optional<std::string> text = TerminatedText(item->data);
  if (text && TextToInt(*text)) return std::nullopt;
  return text.value_or(std::string());
}

std::optional<std::string> TvlkBinaryIniFile::WrittenText(std::string_view section, std::string_view key) const {
  const Item* item = FindItem(section, key);
  if (item == nullptr || !IsStringItem(item->kind)) return std::nullopt;
  // Unlike NoWholeNumberText, text without a terminating zero gives nullopt here.
  return TerminatedText(item->data);
}

int TvlkBinaryIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) {
  int result = fallback;
  if (const Item* item = FindItem(section, key)) {
    if (IsStringItem(item->kind)) {
      // A text that is no whole number gives the fallback.
      if (const auto text = TerminatedText(item->data)) result = TextToInt(*text).value_or(fallback);
    } else if (item->data.size() >= 4) {
      // Other item kinds need at least four bytes, read as a signed 32-bit value: FF FF FF FF
      // gives -1. A shorter item gives the fallback.
      result = static_cast<std::int32_t>(static_cast<std::uint32_t>(FromLittleEndian(item->data, 4)));
    }
  }
  if (textMode_) WriteInteger(section, key, result);
  return result;
}

bool TvlkBinaryIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) {
  bool result = fallback;
  if (const Item* item = FindItem(section, key)) {
    if (IsStringItem(item->kind)) {
      // Only a whole number decides: "0" gives false, "2" gives true, and "yes" keeps the
      // fallback.
      if (const auto text = TerminatedText(item->data))
        if (const auto number = TextToInt(*text)) result = *number != 0;
    } else if (!item->data.empty()) {
      // Any nonzero first byte counts as true.
      result = item->data[0] != 0;
    }
  }
  if (textMode_) WriteBool(section, key, result);
  return result;
}

double TvlkBinaryIniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) {
  double result = fallback;
  if (const Item* item = FindItem(section, key)) {
    if (IsStringItem(item->kind)) {
      // A string that is no number gives NaN, not the fallback; "1,5" and "1.5" both give 1.5.
      if (const auto text = TerminatedText(item->data))
        result = TextToDocumentFloat(*text).value_or(std::numeric_limits<double>::quiet_NaN());
    } else if (item->data.size() >= 8) {
      // Eight bytes read back as the bit pattern of the double, as WriteFloat stores it.
      result = std::bit_cast<double>(FromLittleEndian(item->data, 8));
    }
  }
  if (textMode_) WriteFloat(section, key, result);
  return result;
}

std::vector<std::string> TvlkBinaryIniFile::TextListLines(std::string_view section, std::string_view key,
                                                          std::vector<std::string> defaults) const {
  std::optional<int> count;
  // The count item is "Num" + key, read either as text or as a 4-byte integer.
  if (const Item* item = FindItem(section, "Num" + std::string(key))) {
    if (IsStringItem(item->kind)) {
      if (const auto text = TerminatedText(item->data)) count = TextToInt(*text);
    } else if (item->data.size() >= 4) {
      count = static_cast<std::int32_t>(static_cast<std::uint32_t>(FromLittleEndian(item->data, 4)));
    }
  }
  // No count, or a count of zero or less, takes the number of default lines.
  std::size_t total = count.value_or(0) > 0 ? static_cast<std::size_t>(*count) : defaults.size();
  // Never more lines than the document and the current list can supply.
  const auto s = sectionIndex_.find(Fold(section));
  // For example, if Num says 1000000, the section has 3 items and there are 2 defaults, at most 5
  // lines are built.
  total = std::min(total, defaults.size() + (s == sectionIndex_.end() ? 0 : sections_[s->second].items.size()));
  // Padding the defaults with empty strings gives every missing line a value.
  defaults.resize(std::max(defaults.size(), total));
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < total; ++i) {
    // The lines are key1 to keyN, counted from 1.
    const Item* item = FindItem(section, std::string(key) + std::to_string(i + 1));
    const auto text = item ? TerminatedText(item->data) : std::nullopt;
    lines.push_back(text ? *text : defaults[i]);
  }
  return lines;
}

void TvlkBinaryIniFile::ReadStrings(std::string_view section, std::string_view key, std::vector<std::string>& lines) {
  // A stored item wins. Otherwise, for a text document or when a "Num" count exists, the list is
  // read as key1 to keyN, with the lines passed in as defaults.
  if (const Item* item = FindItem(section, key)) {
    // An empty item leaves the lines as they were passed in, so an empty list written by
    // WriteStrings reads back as the caller's defaults.
    if (!item->data.empty()) {
      const auto zero = std::find(item->data.begin(), item->data.end(), 0);
      // The text ends at the first zero byte, or at the end of the data when there is none.
      lines = SplitListText(ToUtf8(std::string(item->data.begin(), zero)));
    }
  } else if (textMode_ || FindItem(section, "Num" + std::string(key))) {
    // A list kept the text-file way: "Num"+key and key+"1" .. key+N.
    lines = TextListLines(section, key, std::move(lines));
  }
  // Stored back as a single Strings item in CR LF form.
  if (textMode_) WriteStrings(section, key, lines);
}

void TvlkBinaryIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::vector<std::uint8_t> data(value.begin(), value.end());
  // The terminating zero is what TerminatedText looks for.
  data.push_back(0);
  PutItem(section, key, BinaryItemKind::String, std::move(data));
}

void TvlkBinaryIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  // Stored as its 32-bit two's-complement pattern, little-endian, so -1 becomes FF FF FF FF.
  PutItem(section, key, BinaryItemKind::Integer, LittleEndian(static_cast<std::uint32_t>(value), 4));
}

void TvlkBinaryIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  PutItem(section, key, BinaryItemKind::Bool, {static_cast<std::uint8_t>(value ? 1 : 0)});
}

void TvlkBinaryIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  // The bit pattern of the double, in eight little-endian bytes.
  PutItem(section, key, BinaryItemKind::Float, LittleEndian(std::bit_cast<std::uint64_t>(value), 8));
}

void TvlkBinaryIniFile::WriteStrings(std::string_view section, std::string_view key,
                                     const std::vector<std::string>& lines) {
  std::vector<std::uint8_t> data;
  // Every line, the last one too, ends with CR LF. SplitListText drops the final line end, so
  // ["a", ""] round-trips through "a\r\n\r\n".
  for (const std::string& line : lines) {
    data.insert(data.end(), line.begin(), line.end());
    data.push_back('\r');
    data.push_back('\n');
  }
  PutItem(section, key, BinaryItemKind::Strings, std::move(data));
}

std::vector<std::uint8_t> TvlkBinaryIniFile::BuildImage() const {
  const auto tooLarge = [this](const std::string& what) {
    throw EvlkFileError("Cannot save \"" + fileName_ + "\": " + what);
  };
  // All limits are checked while building, so a document that is too large throws before the file
  // is touched.
  if (sections_.size() > MaxBinaryIniCount) tooLarge("more than 100000 sections");
  ByteWriter writer;
  writer.Unsigned(sections_.size(), 4);
  for (const Section& section : sections_) {
    if (section.items.size() > MaxBinaryIniCount) tooLarge("more than 100000 items in section " + section.name);
    writer.Name(section.name);
    writer.Unsigned(section.items.size(), 4);
    for (const Item& item : section.items) {
      // Sizes stay within int32 because the reader rejects larger ones.
      if (item.data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        tooLarge("item " + item.name + " is too large");
      writer.Name(item.name);
      // The item layout matches Data: the size, then the kind byte, then the bytes.
      writer.Unsigned(item.data.size(), 4);
      writer.Unsigned(item.kind, 1);
      writer.Raw(item.data.data(), item.data.size());
    }
  }
  return writer.Take();
}

void TvlkBinaryIniFile::SaveToFile() {
  // If building or writing throws, unsaved_ stays set.
  WriteFileAtomically(fileName_, BuildImage());
  unsaved_ = false;
}

}  // namespace quelvor
