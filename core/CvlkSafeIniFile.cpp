/*
 * Keeps an in-memory INI store, loaded from a file or from bytes, and writes it back only when
 * something has changed. Every write goes through WriteString, DeleteKey, EraseSection or Clear,
 * which set the changed flag; UpdateFile, or the destructor, then saves to the remembered file
 * name. Typed reads parse the stored text and return the caller's fallback when a key is absent or
 * unreadable. Fonts, pens, brushes, window positions and string lists are spread over several
 * keys, each named by a caller prefix plus a fixed suffix, and are read back key by key.
 */
#include "core/CvlkSafeIniFile.h"

#include <algorithm>
#include <string>

#include "core/vlkStrUtil.h"

namespace quelvor {

namespace {

// Builds a key from a prefix and a suffix; for example, "Grid" and "_Color" give "Grid_Color".
std::string Join(std::string_view prefix, std::string_view suffix) {
  std::string key(prefix);
  key += suffix;
  return key;
}

// Stored ordinals outside the enumeration keep the current value.
template <typename Enum>
Enum EnumFromOrdinal(int ordinal, Enum last, Enum current) {
  // Accepts only ordinals 0 through last. For example, with last at ordinal 3, a stored 7 or -1
  // returns current unchanged.
  return ordinal >= 0 && ordinal <= static_cast<int>(last) ? static_cast<Enum>(ordinal) : current;
}

}  // namespace

// Every character other than a digit, a sign or an exponent letter is turned into the local
// decimal separator before parsing, so "2.5" and "2,5" read alike. Empty text gives no value,
// which ReadFloat turns into its fallback.
std::optional<double> SafeTextToFloat(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char separator = DecimalSeparator();
  std::string normalized(text);
  for (char& c : normalized)
    if (!(c == '+' || c == '-' || (c >= '0' && c <= '9') || c == 'E' || c == 'e')) c = separator;
  return TextToFloat(normalized, separator);
}

// Loads at once, which sets inUse_, so the destructor will save any pending changes; the qualified
// call binds to this class's own loader.
TvlkSafeIniFile::TvlkSafeIniFile(std::string fileName, TFileAccess access) : access_(access) {
  TvlkSafeIniFile::LoadFromFile(fileName);
}

TvlkSafeIniFile::~TvlkSafeIniFile() {
  try {
    if (inUse_) TvlkSafeIniFile::UpdateFile();
  } catch (...) {
    // Nothing may leave a destructor; callers that must know call UpdateFile.
  }
}

// Replaces the whole store and resets changed_, which discards any unsaved edits to the previously
// loaded file.
void TvlkSafeIniFile::LoadFromFile(const std::string& fileName) {
  store_ = IniStore::Load(fileName);
  fileName_ = fileName;
  inUse_ = true;
  changed_ = false;
}

// Parses the decoded bytes instead of reading a file, but still keeps fileName, so a later
// UpdateFile writes there once something changes.
void TvlkSafeIniFile::LoadFromBytes(const std::string& fileName, std::string_view bytes) {
  store_ = IniStore::Parse(DecodeText(bytes));
  fileName_ = fileName;
  inUse_ = true;
  changed_ = false;
}

// Skips the save when nothing changed or no file name is set. changed_ is cleared only after Save
// returns, so a save that throws leaves the edits pending.
void TvlkSafeIniFile::UpdateFile() {
  if (!changed_ || fileName_.empty()) return;
  store_.Save(fileName_, true, access_);
  changed_ = false;
}

// Sets changed_ even when the store was already empty.
void TvlkSafeIniFile::Clear() {
  store_.Clear();
  changed_ = true;
}

std::string TvlkSafeIniFile::ReadString(std::string_view section, std::string_view key,
                                        std::string_view fallback) const {
  return store_.ReadString(section, key, fallback);
}

void TvlkSafeIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Writing the value that is already stored changes nothing, so rewriting unchanged settings
  // never triggers a save.
  if (store_.Value(section, key) == std::optional<std::string>(value)) return;
  store_.SetValue(section, key, value);
  changed_ = true;
}

int TvlkSafeIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  return store_.ReadInteger(section, key, fallback);
}

void TvlkSafeIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

bool TvlkSafeIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return store_.ReadBool(section, key, fallback);
}

void TvlkSafeIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

double TvlkSafeIniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) const {
  // An absent key reads as empty text, which SafeTextToFloat rejects, so the fallback is returned.
  return SafeTextToFloat(store_.ReadString(section, key, "")).value_or(fallback);
}

void TvlkSafeIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FloatToText(value));
}

std::vector<std::string> TvlkSafeIniFile::ReadSections() const { return store_.SectionNames(); }

std::vector<std::string> TvlkSafeIniFile::ReadSection(std::string_view section) const {
  return store_.KeyNames(section);
}

std::vector<std::string> TvlkSafeIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> lines;
  // Each line has the form key=value, following the order of KeyNames.
  for (const std::string& key : store_.KeyNames(section)) lines.push_back(key + "=" + *store_.Value(section, key));
  return lines;
}

bool TvlkSafeIniFile::SectionExists(std::string_view section) const { return store_.SectionExists(section); }

bool TvlkSafeIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return store_.ValueExists(section, key);
}

// Unlike ReadString, this tells a missing key (no value) apart from a key stored as empty text.
std::optional<std::string> TvlkSafeIniFile::WrittenText(std::string_view section, std::string_view key) const {
  if (!ValueExists(section, key)) return std::nullopt;
  return ReadString(section, key, "");
}

void TvlkSafeIniFile::DeleteKey(std::string_view section, std::string_view key) {
  // Only a key that exists marks the store as changed; EraseSection follows the same rule for
  // sections.
  if (!store_.ValueExists(section, key)) return;
  store_.DeleteKey(section, key);
  changed_ = true;
}

void TvlkSafeIniFile::EraseSection(std::string_view section) {
  if (!store_.SectionExists(section)) return;
  store_.EraseSection(section);
  changed_ = true;
}

void TvlkSafeIniFile::ReadFont(std::string_view section, std::string_view prefix, Font& font) const {
  // Each field's current value serves as its fallback, so keys missing from the file leave that
  // part of the font as it was.
  font.name = ReadString(section, Join(prefix, "_Name"), font.name);
  font.size = ReadInteger(section, Join(prefix, "_Size"), font.size);
  font.styles = ReadFontStyles(section, prefix, font.styles);
  font.color = ReadInteger(section, Join(prefix, "_Color"), font.color);
}

void TvlkSafeIniFile::WriteFont(std::string_view section, std::string_view prefix, const Font& font) {
  WriteString(section, Join(prefix, "_Name"), font.name);
  WriteInteger(section, Join(prefix, "_Size"), font.size);
  WriteFontStyles(section, prefix, font.styles);
  WriteInteger(section, Join(prefix, "_Color"), font.color);
}

FontStyles TvlkSafeIniFile::ReadFontStyles(std::string_view section, std::string_view prefix,
                                           FontStyles styles) const {
  styles.bold = ReadBool(section, Join(prefix, "_Bold"), styles.bold);
  styles.italic = ReadBool(section, Join(prefix, "_Italic"), styles.italic);
  styles.underline = ReadBool(section, Join(prefix, "_Underline"), styles.underline);
  styles.strikeOut = ReadBool(section, Join(prefix, "_StrikeOut"), styles.strikeOut);
  return styles;
}

void TvlkSafeIniFile::WriteFontStyles(std::string_view section, std::string_view prefix, const FontStyles& styles) {
  WriteBool(section, Join(prefix, "_Bold"), styles.bold);
  WriteBool(section, Join(prefix, "_Italic"), styles.italic);
  WriteBool(section, Join(prefix, "_UnderLine"), styles.underline);
  WriteBool(section, Join(prefix, "_StrikeOut"), styles.strikeOut);
}

void TvlkSafeIniFile::ReadPen(std::string_view section, std::string_view prefix, Pen& pen) const {
  // A missing key yields the current style's ordinal, and an ordinal outside 0 through
  // PenStyle::Alternate also keeps the current style.
  pen.style = EnumFromOrdinal(ReadInteger(section, Join(prefix, "_PenStyle"), static_cast<int>(pen.style)),
                              PenStyle::Alternate, pen.style);
  pen.color = ReadInteger(section, Join(prefix, "_PenColor"), pen.color);
  pen.width = ReadInteger(section, Join(prefix, "_PenWidth"), pen.width);
}

void TvlkSafeIniFile::WritePen(std::string_view section, std::string_view prefix, const Pen& pen) {
  WriteInteger(section, Join(prefix, "_PenStyle"), static_cast<int>(pen.style));
  WriteInteger(section, Join(prefix, "_PenColor"), pen.color);
  WriteInteger(section, Join(prefix, "_PenWidth"), pen.width);
}

void TvlkSafeIniFile::ReadBrush(std::string_view section, std::string_view prefix, Brush& brush) const {
  brush.style = EnumFromOrdinal(ReadInteger(section, Join(prefix, "_BrushStyle"), static_cast<int>(brush.style)),
                                BrushStyle::DiagCross, brush.style);
  brush.color = ReadInteger(section, Join(prefix, "_BrushColor"), brush.color);
}

void TvlkSafeIniFile::WriteBrush(std::string_view section, std::string_view prefix, const Brush& brush) {
  WriteInteger(section, Join(prefix, "_BrushStyle"), static_cast<int>(brush.style));
  WriteInteger(section, Join(prefix, "_BrushColor"), brush.color);
}

void TvlkSafeIniFile::ReadStrings(std::string_view section, std::string_view key,
                                  std::vector<std::string>& lines) const {
  int count = ReadInteger(section, Join("Num", key), 0);
  if (count <= 0) count = static_cast<int>(lines.size());
  // A count from the file never asks for more lines than the file and the
  // current list can supply between them.
  const std::size_t limit = lines.size() + store_.KeyCount(section);
  const std::size_t total = std::min(static_cast<std::size_t>(count), limit);
  // The old lines become the defaults for entries whose keys are missing; resizing gives empty
  // defaults past the old length.
  std::vector<std::string> defaults = std::move(lines);
  defaults.resize(std::max(defaults.size(), total));
  lines.clear();
  for (std::size_t i = 0; i < total; ++i)
    lines.push_back(ReadString(section, std::string(key) + std::to_string(i + 1), defaults[i]));
}

void TvlkSafeIniFile::WriteStrings(std::string_view section, std::string_view key,
                                   const std::vector<std::string>& lines) {
  // Every name is checked before anything is written, so a refused list
  // leaves no count behind.
  IniStore::RequireWritableNames(section, Join("Num", key));
  IniStore::RequireWritableNames(section, Join(key, "1"));
  // An empty list stores a count of 0, which ReadStrings treats like a missing count and replaces
  // with the reader's current list size.
  WriteInteger(section, Join("Num", key), static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) WriteString(section, std::string(key) + std::to_string(i + 1), lines[i]);
}

void TvlkSafeIniFile::WriteFormPos(std::string_view section, std::string_view prefix, const FormPos& position) {
  WriteInteger(section, Join(prefix, "_Left"), position.left);
  WriteInteger(section, Join(prefix, "_Top"), position.top);
  WriteInteger(section, Join(prefix, "_Width"), position.width);
  WriteInteger(section, Join(prefix, "_Height"), position.height);
  WriteInteger(section, Join(prefix, "_WindowState"), static_cast<int>(position.state));
}

// Missing keys fall back to fixed values (0, 0, 640, 480), not to the position passed in. The
// window state falls back to ordinal 2, and any stored ordinal below 0 or beyond
// WindowState::Maximized becomes Maximized.
void TvlkSafeIniFile::ReadFormPos(std::string_view section, std::string_view prefix, FormPos& position) const {
  position.left = ReadInteger(section, Join(prefix, "_Left"), 0);
  position.top = ReadInteger(section, Join(prefix, "_Top"), 0);
  position.width = ReadInteger(section, Join(prefix, "_Width"), 640);
  position.height = ReadInteger(section, Join(prefix, "_Height"), 480);
  position.state = EnumFromOrdinal(ReadInteger(section, Join(prefix, "_WindowState"), 2), WindowState::Maximized,
                                   WindowState::Maximized);
}

}  // namespace quelvor
