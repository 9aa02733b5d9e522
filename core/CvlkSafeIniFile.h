#pragma once
// Text ini file held in memory and written back as a whole, with a
// locale-tolerant float reader and typed values for fonts, pens, brushes,
// string lists and window positions. The typed values are plain structs; the
// controls layer maps them to its toolkit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/vlkIniStore.h"

namespace quelvor {

// Colours are stored as 32-bit values: 0x00BBGGRR for plain colours.
using ColorValue = std::int32_t;

// Ordinals are stored in files; keep the order.
enum class PenStyle : int { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame, UserStyle, Alternate };
enum class BrushStyle : int { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };
enum class WindowState : int { Normal, Minimized, Maximized };

struct FontStyles {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  friend bool operator==(const FontStyles&, const FontStyles&) = default;
};

struct Font {
  std::string name;
  int size = 10;  // points
  FontStyles styles;
  ColorValue color = 0;
  friend bool operator==(const Font&, const Font&) = default;
};

struct Pen {
  PenStyle style = PenStyle::Solid;
  ColorValue color = 0;
  int width = 1;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  ColorValue color = 0xFFFFFF;
  friend bool operator==(const Brush&, const Brush&) = default;
};

// A window's position and size in pixels and its state.
struct FormPos {
  int left = 0;
  int top = 0;
  int width = 640;
  int height = 480;
  WindowState state = WindowState::Maximized;
  friend bool operator==(const FormPos&, const FormPos&) = default;
};

// The float rule of TvlkSafeIniFile::ReadFloat on a bare text: every character
// other than '+', '-', digits, 'E' and 'e' becomes the decimal separator.
std::optional<double> SafeTextToFloat(std::string_view text);

class TvlkSafeIniFile {
 public:
  // An object without a file; LoadFromFile attaches one.
  TvlkSafeIniFile() = default;
  // Loads fileName (a missing file reads as empty); throws EvlkFileError when
  // it exists but cannot be read. access: who may read the file it writes.
  explicit TvlkSafeIniFile(std::string fileName, TFileAccess access = TFileAccess::Inherit);
  // Writes pending changes. Errors cannot leave a destructor: call UpdateFile
  // first wherever a failed write must be reported.
  virtual ~TvlkSafeIniFile();
  TvlkSafeIniFile(const TvlkSafeIniFile&) = delete;
  TvlkSafeIniFile& operator=(const TvlkSafeIniFile&) = delete;

  // Loads fileName as the text store and marks the store in use.
  virtual void LoadFromFile(const std::string& fileName);
  // Writes the text store when it changed; throws EvlkFileError.
  virtual void UpdateFile();
  virtual void Clear();

  const std::string& FileName() const { return fileName_; }
  bool TextStoreInUse() const { return inUse_; }

  virtual std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // Writers throw EvlkFileError for a section or key name that would not read
  // back as itself (see IniStore::SetValue); nothing is changed then.
  virtual void WriteString(std::string_view section, std::string_view key, std::string_view value);
  virtual int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
  virtual void WriteInteger(std::string_view section, std::string_view key, int value);
  virtual bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
  virtual void WriteBool(std::string_view section, std::string_view key, bool value);
  // Every character other than a sign, a digit or an exponent letter stands
  // for the decimal separator ("1,5", "1.5" and "1;5" read alike); fallback
  // for an empty or unconvertible text.
  virtual double ReadFloat(std::string_view section, std::string_view key, double fallback) const;
  // Written with '.' and as many digits as reading back exactly needs.
  virtual void WriteFloat(std::string_view section, std::string_view key, double value);

  virtual std::vector<std::string> ReadSections() const;
  virtual std::vector<std::string> ReadSection(std::string_view section) const;
  // "key=value" lines of a section.
  virtual std::vector<std::string> ReadSectionValues(std::string_view section) const;
  virtual bool SectionExists(std::string_view section) const;
  virtual bool ValueExists(std::string_view section, std::string_view key) const;
  // The key's text as the file writes it, for a message that quotes it
  // ("$FFFFFFFF", not the -1 it reads as); nothing for a missing key.
  std::optional<std::string> WrittenText(std::string_view section, std::string_view key) const;
  virtual void DeleteKey(std::string_view section, std::string_view key);
  virtual void EraseSection(std::string_view section);

  // Typed values: every key is the prefix followed by a fixed suffix. Readers
  // keep the current value of anything missing or unreadable.
  virtual void ReadFont(std::string_view section, std::string_view prefix, Font& font) const;
  virtual void WriteFont(std::string_view section, std::string_view prefix, const Font& font);
  virtual FontStyles ReadFontStyles(std::string_view section, std::string_view prefix, FontStyles styles) const;
  virtual void WriteFontStyles(std::string_view section, std::string_view prefix, const FontStyles& styles);
  virtual void ReadPen(std::string_view section, std::string_view prefix, Pen& pen) const;
  virtual void WritePen(std::string_view section, std::string_view prefix, const Pen& pen);
  virtual void ReadBrush(std::string_view section, std::string_view prefix, Brush& brush) const;
  virtual void WriteBrush(std::string_view section, std::string_view prefix, const Brush& brush);
  // "Num"+key holds the count, key+"1" .. key+N the lines; current lines are
  // the defaults, and a zero count keeps the current line count.
  virtual void ReadStrings(std::string_view section, std::string_view key, std::vector<std::string>& lines) const;
  // Keys beyond the new count, left by a longer list, stay in the file.
  virtual void WriteStrings(std::string_view section, std::string_view key, const std::vector<std::string>& lines);
  virtual void WriteFormPos(std::string_view section, std::string_view prefix, const FormPos& position);
  // Missing keys read as 0, 0, 640, 480 and maximized, whatever the window held.
  virtual void ReadFormPos(std::string_view section, std::string_view prefix, FormPos& position) const;

 protected:
  const IniStore& Store() const { return store_; }
  // LoadFromFile for the bytes of fileName, read already.
  void LoadFromBytes(const std::string& fileName, std::string_view bytes);

 private:
  std::string fileName_;
  IniStore store_;
  TFileAccess access_ = TFileAccess::Inherit;
  bool inUse_ = false;
  bool changed_ = false;
};

}  // namespace quelvor
