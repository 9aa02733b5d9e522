#pragma once
// Sectioned document file of typed items, held in memory and saved as one
// little-endian binary image:
//   u32 section count (<= 100000), then per section: u64 name length, name,
//   u32 item count (<= 100000), then per item: u64 name length, name,
//   i32 size, u8 kind, size data bytes.
// The last section ends where the file ends.
// A file that is a text ini file is read in its place; every key of it is
// carried into the image as a string item, so saving it as binary loses nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/vlkFilePlace.h"

namespace quelvor {

// A file that is neither a valid binary document nor a text ini file.
class EvlkNotBinaryIniFile : public std::runtime_error {
 public:
  EvlkNotBinaryIniFile() : std::runtime_error("Not Binary IniFile") {}
};

enum class BinaryItemKind : std::uint8_t { String = 0, Integer = 1, Bool = 2, Float = 8, Strings = 10 };

inline constexpr std::uint32_t MaxBinaryIniCount = 100000;

class TvlkBinaryIniFile {
 public:
  using LoadCountEvent = std::function<void(TvlkBinaryIniFile& sender, int sectionCount)>;
  using LoadSectionEvent = std::function<void(TvlkBinaryIniFile& sender, int sectionNumber)>;  // from 1

  // Loads fileName when it exists. Throws EvlkNotBinaryIniFile for a malformed
  // file and EvlkFileError for one that cannot be read; the file is untouched.
  explicit TvlkBinaryIniFile(std::string fileName, bool autoSave = false, LoadCountEvent onLoadCount = {},
                             LoadSectionEvent onLoadSection = {});
  // With AutoSave, saves unsaved changes. Errors cannot leave a destructor:
  // call SaveToFile first wherever a failed save must be reported.
  ~TvlkBinaryIniFile();
  TvlkBinaryIniFile(const TvlkBinaryIniFile&) = delete;
  TvlkBinaryIniFile& operator=(const TvlkBinaryIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  // The folder and the file it was read from, held; nothing when none was read.
  TDocumentPlace TakePlace() { return std::move(place_); }
  // Why nothing was read: the reader's message when nothing stood at the
  // name (it starts empty); empty when the file was read.
  const std::string& NotFound() const { return notFound_; }
  bool AutoSave() const { return autoSave_; }
  // The file was a text ini file; the next save writes it as binary.
  bool TextMode() const { return textMode_; }

  // Readers return the default for a missing item or one too short for the
  // value. String items (as carried over from text files) are read by the
  // document's text rules: a whole number as the platform's integer reader
  // takes it (decimal digits, or hexadecimal after "$" or "0x", with an
  // optional sign), a float with '.' or ',' as its one separator, blanks
  // around. ReadFloat
  // answers NaN for one that holds no number (an empty text too), as for a
  // stored NaN, so that the caller sees it rather than a default it cannot tell
  // from a value; ReadInteger and ReadBool answer the default, and
  // NoWholeNumberText tells it. In text mode every read also stores its result
  // as a typed item.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback);
  int ReadInteger(std::string_view section, std::string_view key, int fallback);
  bool ReadBool(std::string_view section, std::string_view key, bool fallback);
  double ReadFloat(std::string_view section, std::string_view key, double fallback);
  // Replaces lines by the item's lines; a missing or empty item leaves them.
  void ReadStrings(std::string_view section, std::string_view key, std::vector<std::string>& lines);
  // The file holds the section, with or without items.
  bool SectionExists(std::string_view section) const;
  // The section holds the key, of whatever kind.
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The text of a string item that is no whole number ("abc", "1 020", "2.5",
  // nothing): what ReadInteger and ReadBool cannot take. Ask before
  // reading: in text mode a read stores its result as a typed item.
  std::optional<std::string> NoWholeNumberText(std::string_view section, std::string_view key) const;
  // The text of a string item (a text-form document's values), for a message
  // that quotes the file as written ("$FFFFFFFF", not the -1 it reads as);
  // nothing for an item of another kind or none. Ask before reading.
  std::optional<std::string> WrittenText(std::string_view section, std::string_view key) const;

  // Creates the item (with its kind) or replaces its data. An existing item
  // keeps its kind, except that a string item takes the kind of the value
  // written, so a string item never holds anything but text.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteFloat(std::string_view section, std::string_view key, double value);
  void WriteStrings(std::string_view section, std::string_view key, const std::vector<std::string>& lines);

  // The bytes SaveToFile writes; throws EvlkFileError when the document holds
  // more than the format can count.
  std::vector<std::uint8_t> BuildImage() const;
  // Replaces the file atomically (a failed save keeps the old file); throws
  // EvlkFileError.
  void SaveToFile();

 private:
  struct Item {
    std::string name;
    std::uint8_t kind = 0;
    std::vector<std::uint8_t> data;
  };
  struct Section {
    std::string name;
    std::vector<Item> items;
    std::unordered_map<std::string, std::size_t> index;  // folded name -> first item of that name
  };

  void LoadFromFile();
  void LoadBinary(std::string_view bytes, bool reportProgress);
  void LoadText(std::string_view bytes);

  const Item* FindItem(std::string_view section, std::string_view key) const;
  Section& GetOrCreateSection(std::string_view name);
  void PutItem(std::string_view section, std::string_view key, BinaryItemKind kind, std::vector<std::uint8_t> data);
  static void AddItem(Section& section, Item item);
  std::vector<std::string> TextListLines(std::string_view section, std::string_view key,
                                         std::vector<std::string> defaults) const;

  std::string fileName_;
  std::string notFound_;
  TDocumentPlace place_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> sectionIndex_;
  bool autoSave_ = false;
  bool textMode_ = false;
  bool unsaved_ = true;
  LoadCountEvent onLoadCount_;
  LoadSectionEvent onLoadSection_;
};

}  // namespace quelvor
