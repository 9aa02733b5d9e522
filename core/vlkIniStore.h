#pragma once
// The text ini store under every settings and data file: "[section]" lines,
// "key=value" lines, ';' comments. Names are matched with letter case ignored
// and the first match wins. Comments and unknown lines survive a rewrite.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvor {

class IniStore {
 public:
  IniStore() = default;

  // Parses UTF-8 text; CR LF, LF and CR line ends are accepted.
  static IniStore Parse(std::string_view text);
  // Reads a file (BOM stripped, Windows-1252 when not UTF-8); a missing file
  // gives an empty store, an unreadable one throws EvlkFileError.
  static IniStore Load(const std::string& path);

  // The file text, CR LF line ends.
  std::string Serialize() const;
  // Replaces the file atomically (see WriteFileAtomically); throws EvlkFileError.
  void Save(const std::string& path, bool flushToDisk = true) const;

  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Replaces the first matching key's value, or appends the key to the first
  // matching section, or appends a new section. Line breaks in names and
  // values become blanks, so a value can never inject lines.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // Section names in file order, each name once.
  std::vector<std::string> SectionNames() const;
  // Keys of the section in file order, each key once.
  std::vector<std::string> KeyNames(std::string_view section) const;
  // Removes every line of the key from the first matching section.
  void DeleteKey(std::string_view section, std::string_view key);
  // Removes every section of that name.
  void EraseSection(std::string_view section);
  void Clear();

  // Plain value readers shared by the ini file classes.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

 private:
  struct Line {
    bool isEntry = false;
    std::string key;    // entries
    std::string value;  // entries
    std::string raw;    // everything else, kept as read
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);

  std::vector<Line> preamble_;
  std::vector<Section> sections_;
};

}  // namespace quelvor
