#pragma once
// Text ini file updated key by key: every write goes to disk at once (atomic
// replace), like the platform's profile routines. Its float reader accepts a
// decimal comma or point.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/vlkIniStore.h"

namespace quelvor {

class TvlkMiniSafeIniFile {
 public:
  // Reads the file when it exists (a missing file reads as empty); throws
  // EvlkFileError when it exists but cannot be read. access: who may read the
  // file it writes.
  explicit TvlkMiniSafeIniFile(std::string fileName, TFileAccess access = TFileAccess::Inherit);
  // The file fileName as already read into content.
  TvlkMiniSafeIniFile(std::string fileName, IniStore content, TFileAccess access = TFileAccess::Inherit)
      : fileName_(std::move(fileName)), access_(access), store_(std::move(content)) {}

  const std::string& FileName() const { return fileName_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
  // Swaps the first ',' (separator '.') or the first '.' (other separators)
  // for the user's decimal separator, then converts; fallback when that fails.
  double ReadFloat(std::string_view section, std::string_view key, double fallback) const;
  // ReadFloat's conversion of a value as read.
  static double FloatOf(std::string_view text, double fallback);

  // Each write re-reads the file, changes the key and replaces the file, so
  // keys written by others in between survive. Throws EvlkFileError.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // Written with '.' and as many digits as reading back exactly needs.
  void WriteFloat(std::string_view section, std::string_view key, double value);
  // "Num"+key = line count, then key+"1" .. key+N = the lines.
  void WriteStrings(std::string_view section, std::string_view key, const std::vector<std::string>& lines);

  std::vector<std::string> ReadSections() const { return store_.SectionNames(); }
  std::vector<std::string> ReadSection(std::string_view section) const { return store_.KeyNames(section); }
  bool SectionExists(std::string_view section) const { return store_.SectionExists(section); }
  bool ValueExists(std::string_view section, std::string_view key) const { return store_.ValueExists(section, key); }
  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);

 private:
  template <typename Change>
  void Update(Change&& change);

  std::string fileName_;
  TFileAccess access_;
  IniStore store_;
};

}  // namespace quelvor
