#pragma once
// The text ini store under every settings and data file: "[section]" lines,
// "key=value" lines, ';' comments. Names are matched with letter case ignored
// and the first match wins. Comments and unknown lines survive a rewrite.
// Look-ups are hashed, and the store holds little more than the file's text,
// so files of many keys or many lines open quickly and in bounded memory.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/vlkFileUtil.h"

namespace quelvor {

class IniStore {
 public:
  IniStore() = default;

  // Parses UTF-8 text; CR LF, LF and CR line ends are accepted.
  static IniStore Parse(std::string_view text);
  // Reads a file (BOM stripped, Windows-1252 when not UTF-8); a missing file
  // gives an empty store. Throws EvlkFileError when the file cannot be read
  // or is too large to hold in memory.
  static IniStore Load(const std::string& path);
  // The same of the file name in a held folder, path being folder and name;
  // throws EvlkNoSuchFile when it is gone.
  static IniStore LoadIn(const THeldFolder& folder, const std::string& name, const std::string& path);

  // The file text, CR LF line ends.
  std::string Serialize() const;
  // Replaces the file atomically (see WriteFileAtomically); throws EvlkFileError.
  void Save(const std::string& path, bool flushToDisk = true, TFileAccess access = TFileAccess::Inherit) const;

  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Replaces the first matching key's value, or appends the key to the first
  // matching section, or appends a new section. Line breaks in values become
  // blanks, so a value can never inject lines, and a value that is not UTF-8
  // is stored as the Windows-1252 text a reader would take it for. A section
  // or key name that would read back as something else (see the two checks
  // below) throws EvlkFileError and changes nothing.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

  // A section name reads back as itself when it is UTF-8 without line breaks
  // or ']' and has no blank or tab at either end.
  static bool IsWritableSectionName(std::string_view name);
  // A key additionally is not empty, holds no '=' and starts with neither
  // ';' (a comment) nor '[' (a section header).
  static bool IsWritableKeyName(std::string_view name);
  // Throws EvlkFileError, as SetValue does, when either name is not writable.
  static void RequireWritableNames(std::string_view section, std::string_view key);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // Section names in file order, each name once.
  std::vector<std::string> SectionNames() const;
  // Every section in file order as a store of its own, a name met again (in
  // any letter case) included: the keys of such a repeat, which the name
  // look-ups never reach, are read there.
  std::vector<IniStore> SectionsApart() const;
  // Keys of the section in file order, each key once.
  std::vector<std::string> KeyNames(std::string_view section) const;
  // Number of distinct keys of the section.
  std::size_t KeyCount(std::string_view section) const;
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
  // Positions of the first occurrence of each name, hashed without regard to
  // letter case. It stores positions only; the owner tells it the name at a
  // position, so no name is held twice.
  class NameIndex {
   public:
    template <typename NameAt>
    std::optional<std::uint32_t> Find(std::string_view name, const NameAt& nameAt) const;
    // Adds the position unless its name is indexed already (first match wins).
    template <typename NameAt>
    bool Add(std::uint32_t position, const NameAt& nameAt);
    std::size_t Size() const { return size_; }
    void Clear();

   private:
    struct Slot {
      std::uint32_t position;
      std::uint32_t hash;
    };
    void Grow();
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
  };

  // An entry "key=value" (text is exactly that line) or a run of other lines
  // (blank lines, comments, unknown lines) kept as read, line ends included.
  struct Line {
    std::string text;
    std::uint32_t keyLength = kNotAnEntry;
    static constexpr std::uint32_t kNotAnEntry = UINT32_MAX;

    bool IsEntry() const { return keyLength != kNotAnEntry; }
    std::string_view Key() const { return std::string_view(text).substr(0, keyLength); }
    std::string_view Value() const { return std::string_view(text).substr(keyLength + 1); }
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
    NameIndex keys;  // line position of each key's first entry
  };

  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);
  static std::optional<std::uint32_t> EntryPosition(const Section& section, std::string_view key);
  static const Line* FindEntry(const Section& section, std::string_view key);
  Section& AddSection(std::string name);
  static void AddLine(Section& section, Line line);
  static void ReindexKeys(Section& section);
  void ReindexSections();

  std::vector<Line> preamble_;
  std::vector<Section> sections_;
  NameIndex sectionIndex_;
};

}  // namespace quelvor
