// Font families with their styles, sizes and charsets, and the filters the
// font combo boxes apply to them.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace quelvor {

enum class TDisplayFontOption {
  dfAnsiOnly,
  dfTrueTypeOnly,
  dfFixedPitchOnly,
  dfNoOEMFonts,
  dfNoVectorFonts,
  dfWysiwyg,
  dfScalableOnly,
  dfNoSimulations,
  dfLimitSize
};

class TDisplayFontOptions {
 public:
  TDisplayFontOptions() = default;
  TDisplayFontOptions(std::initializer_list<TDisplayFontOption> options) {
    for (TDisplayFontOption option : options) bits_ |= Bit(option);
  }
  bool Has(TDisplayFontOption option) const { return (bits_ & Bit(option)) != 0; }
  std::uint16_t Bits() const { return bits_; }
  friend bool operator==(const TDisplayFontOptions&, const TDisplayFontOptions&) = default;

 private:
  static std::uint16_t Bit(TDisplayFontOption option) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(option));
  }
  std::uint16_t bits_ = 0;
};

enum class TFontDevice { fdScreen, fdPrinter, fdBoth };

// Style bits: 1 bold, 2 italic.
inline constexpr std::uint8_t kStyleBold = 1;
inline constexpr std::uint8_t kStyleItalic = 2;

struct TvlkStyleInfo {
  std::uint8_t Style = 0;
  std::uint8_t Simulated = 0;  // 1 for a style the platform synthesises
};

struct TvlkStyleEntry {
  QString name;
  TvlkStyleInfo info;
};

struct TvlkCharsetEntry {
  QString name;
  std::uint8_t Charset = 0;
};

// A font family: a value, so a filtered copy never changes the original.
struct TvlkFontFamilyInfo {
  std::vector<TvlkStyleEntry> Styles;
  QStringList Sizes;  // point sizes as text
  std::vector<TvlkCharsetEntry> Charsets;
  bool AnsiOrUnknownCharset = false;
  bool TrueType = false;
  bool FixedPitch = false;
  bool OemCharset = false;
  bool Vector = false;
  bool Scalable = false;
  bool StylesDone = false;
  bool OnScreen = false;
  bool OnPrinter = false;
};

struct TvlkFontEntry {
  QString name;
  TvlkFontFamilyInfo family;
};
using TvlkFontList = std::vector<TvlkFontEntry>;

// Fixed English names of the charsets; "Unknown" for any other.
const char* CharsetName(int charset);
bool IsKnownCharset(int charset);

// Replaces an entry of the same style bits (else of the same name); an empty
// name becomes the standard name of the style.
void AddStyle(std::vector<TvlkStyleEntry>& styles, const QString& name, std::uint8_t style, std::uint8_t simulated);
void AddCharset(std::vector<TvlkCharsetEntry>& charsets, std::uint8_t charset, const QString& name);
// Regular, Italic, Bold, Bold Italic; stable.
void SortStyles(std::vector<TvlkStyleEntry>& styles);
// Keeps the last entry of each style, then adds the styles the platform
// simulates.
void CompleteStyles(TvlkFontFamilyInfo& family);
void CompleteSizes(TvlkFontFamilyInfo& family);

// Removes the families the device and options exclude (last to first) and
// trims the kept families' styles and sizes.
void FilterFontList(TFontDevice device, TDisplayFontOptions options, int minSize, TvlkFontList& list, int maxSize);
// The screen's families (also for the "both" device), filtered.
void GetFontList(TFontDevice device, TDisplayFontOptions options, int minSize, TvlkFontList& list, int maxSize);

// The mark drawn before scalable outline families.
const QPixmap& TrueTypeGlyph();
void DrawFontItem(QPainter& painter, const QString& name, bool showGlyphs, const QRect& rect,
                  const TvlkFontFamilyInfo* family);

}  // namespace quelvor
