/*
 * Keeps an IniStore copy of a text ini file: reads answer from that copy, while every change goes
 * through Update. Update reloads the file, applies the change and writes the file back only when
 * its serialized text differs. Integer, bool and float values are written as text, and ReadFloat
 * converts the stored text through FloatOf.
 */
#include "core/CvlkMiniSafeIniFile.h"

#include <string>

#include "core/vlkStrUtil.h"

namespace quelvor {

TvlkMiniSafeIniFile::TvlkMiniSafeIniFile(std::string fileName, TFileAccess access)
    : fileName_(std::move(fileName)), access_(access), store_(IniStore::Load(fileName_)) {}

std::string TvlkMiniSafeIniFile::ReadString(std::string_view section, std::string_view key,
                                            std::string_view fallback) const {
  return store_.ReadString(section, key, fallback);
}

int TvlkMiniSafeIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  return store_.ReadInteger(section, key, fallback);
}

bool TvlkMiniSafeIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return store_.ReadBool(section, key, fallback);
}

double TvlkMiniSafeIniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) const {
  return FloatOf(store_.ReadString(section, key, ""), fallback);
}

double TvlkMiniSafeIniFile::FloatOf(std::string_view text, double fallback) {
  const char separator = DecimalSeparator();
  const char foreign = separator == '.' ? ',' : '.';
  // Only the first foreign separator is swapped. With separator '.', "3,5" becomes "3.5", while in
  // "1,2,3" only the first comma changes.
  const auto at = text.find(foreign);
  if (at == std::string_view::npos) return TextToFloat(text, separator).value_or(fallback);
  std::string swapped(text);
  swapped[at] = separator;
  return TextToFloat(swapped, separator).value_or(fallback);
}

template <typename Change>
void TvlkMiniSafeIniFile::Update(Change&& change) {
  IniStore current = IniStore::Load(fileName_);
  // The comparison is against the fresh reload, not the cached copy, so a change that leaves the
  // file as it stands on disk writes nothing.
  const std::string before = current.Serialize();
  change(current);
  // Syncing every key would make a file of a few hundred keys take seconds;
  // the replacement stays all-or-nothing without it.
  if (current.Serialize() != before) current.Save(fileName_, false, access_);
  // The cache takes the reloaded store even when nothing was saved, so it also picks up keys
  // written by others. If Save throws, this line is not reached and the old copy stays.
  store_ = std::move(current);
}

void TvlkMiniSafeIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Update([&](IniStore& store) { store.SetValue(section, key, value); });
}

void TvlkMiniSafeIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TvlkMiniSafeIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TvlkMiniSafeIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FloatToText(value));
}

void TvlkMiniSafeIniFile::WriteStrings(std::string_view section, std::string_view key,
                                       const std::vector<std::string>& lines) {
  Update([&](IniStore& store) {
    // For key "Path" and two lines this sets NumPath=2, Path1 and Path2; no other key of the
    // section is touched.
    store.SetValue(section, "Num" + std::string(key), std::to_string(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
      store.SetValue(section, std::string(key) + std::to_string(i + 1), lines[i]);
  });
}

void TvlkMiniSafeIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Update([&](IniStore& store) { store.DeleteKey(section, key); });
}

void TvlkMiniSafeIniFile::EraseSection(std::string_view section) {
  Update([&](IniStore& store) { store.EraseSection(section); });
}

}  // namespace quelvor
