/*
 * Builds the screen's font families from the toolkit's font database: charsets come from writing
 * systems, styles from weight and italic flags, and sizes from bitmap sizes or a standard scalable
 * list. CompleteStyles then adds simulated styles, and FilterFontList drops families by device and
 * options and trims their styles and sizes. It also draws list entries, marking smoothly scalable
 * families with a glyph.
 */
#include "controls/vlkFontUtil.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <utility>

#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

struct CharsetNameEntry {
  int charset;
  const char* name;
};

constexpr std::array<CharsetNameEntry, 19> kCharsets = {{{0, "Western"},
                                                         {1, "Default"},
                                                         {2, "Symbol"},
                                                         {77, "Macintosh"},
                                                         {128, "Japanese shift-jis"},
                                                         {129, "Korean (Wansung)"},
                                                         {130, "Korean (Johab)"},
                                                         {134, "Simplified Chinese"},
                                                         {136, "Traditional Chinese"},
                                                         {161, "Greek"},
                                                         {162, "Turkish"},
                                                         {163, "Vietnamese"},
                                                         {177, "Hebrew"},
                                                         {178, "Arabic"},
                                                         {186, "Baltic"},
                                                         {204, "Cyrillic"},
                                                         {222, "Thai"},
                                                         {238, "Eastern Europe"},
                                                         {255, "OEM/DOS"}}};

constexpr std::uint8_t kRegular = 0;
constexpr std::uint8_t kBoldItalic = kStyleBold | kStyleItalic;

QString StandardStyleName(std::uint8_t style) {
  // Only the bold and italic bits choose the name; any other bits are ignored.
  switch (style & kBoldItalic) {
    case kStyleBold: return Tr("Bold");
    case kStyleItalic: return Tr("Italic");
    case kBoldItalic: return Tr("Bold Italic");
    default: return Tr("Regular");
  }
}

// Regular, Italic, Bold, Bold Italic.
int StyleRank(std::uint8_t style) {
  constexpr std::array<int, 4> rank = {0, 2, 1, 3};
  return rank[style & kBoldItalic];
}

bool HasStyle(const std::vector<TvlkStyleEntry>& styles, std::uint8_t style) {
  return std::any_of(styles.begin(), styles.end(), [style](const TvlkStyleEntry& e) { return e.info.Style == style; });
}

// Given to any smoothly scalable family and to a bitmap family with a single size of 20 or more;
// kept as text, as every size list is.
const QStringList kScalableSizes = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                    "20", "22", "24", "26", "28", "36", "48", "72"};

// The charset of a writing system, 1 ("Default") for those without one.
int CharsetOf(QFontDatabase::WritingSystem system) {
  switch (system) {
    case QFontDatabase::Latin: return 0;
    case QFontDatabase::Symbol: return 2;
    case QFontDatabase::Japanese: return 128;
    case QFontDatabase::Korean: return 129;
    case QFontDatabase::SimplifiedChinese: return 134;
    case QFontDatabase::TraditionalChinese: return 136;
    case QFontDatabase::Greek: return 161;
    case QFontDatabase::Vietnamese: return 163;
    case QFontDatabase::Hebrew: return 177;
    case QFontDatabase::Arabic: return 178;
    case QFontDatabase::Cyrillic: return 204;
    case QFontDatabase::Thai: return 222;
    // A writing system with no entry here gives -1, which ScreenFamily counts as an unknown
    // charset.
    default: return -1;
  }
}

TvlkFontFamilyInfo ScreenFamily(const QString& name) {
  TvlkFontFamilyInfo family;
  // Smoothly scalable families count as TrueType: they keep their own style names and get the
  // standard sizes.
  family.TrueType = QFontDatabase::isSmoothlyScalable(name);
  family.Scalable = QFontDatabase::isScalable(name);
  family.FixedPitch = QFontDatabase::isFixedPitch(name);
  family.OnScreen = true;
  bool unknown = false;
  for (QFontDatabase::WritingSystem system : QFontDatabase::writingSystems(name)) {
    const int charset = CharsetOf(system);
    if (charset < 0) {
      unknown = true;
      continue;
    }
    if (charset == 0) family.AnsiOrUnknownCharset = true;
    // Charsets are matched by name, so a second writing system with the same charset is not added
    // again.
    AddCharset(family.Charsets, static_cast<std::uint8_t>(charset), QString::fromLatin1(CharsetName(charset)));
  }
  // A family with an unmapped writing system, or with none at all, is marked AnsiOrUnknownCharset,
  // so dfAnsiOnly keeps it.
  if (unknown || family.Charsets.empty()) family.AnsiOrUnknownCharset = true;
  for (const QString& styleName : QFontDatabase::styles(name)) {
    std::uint8_t style = 0;
    // Weights above 500 count as bold, so a medium face (500) stays regular and a demibold face
    // (600) is bold.
    if (QFontDatabase::weight(name, styleName) > 500) style |= kStyleBold;
    if (QFontDatabase::italic(name, styleName)) style |= kStyleItalic;
    // Bitmap faces get an empty name, so AddStyle names them by style, and two faces with the same
    // flags leave only the later one.
    AddStyle(family.Styles, family.TrueType ? styleName : QString(), style, 0);
    if (family.TrueType) continue;
    // The bitmap sizes of all faces are gathered once each; CompleteSizes sorts them.
    for (int size : QFontDatabase::pointSizes(name, styleName)) {
      const QString text = QString::number(size);
      if (!family.Sizes.contains(text)) family.Sizes.append(text);
    }
  }
  family.StylesDone = true;
  CompleteStyles(family);
  CompleteSizes(family);
  SortStyles(family.Styles);
  return family;
}

bool Excluded(const TvlkFontFamilyInfo& f, TFontDevice device, TDisplayFontOptions options) {
  using enum TDisplayFontOption;
  if (options.Has(dfAnsiOnly) && !f.AnsiOrUnknownCharset) return true;
  if (options.Has(dfTrueTypeOnly) && !f.TrueType) return true;
  if (options.Has(dfFixedPitchOnly) && !f.FixedPitch) return true;
  if (options.Has(dfNoOEMFonts) && f.OemCharset) return true;
  if (options.Has(dfScalableOnly) && !f.Scalable) return true;
  // WYSIWYG keeps only families that are on both screen and printer, and only when the list is for
  // both devices.
  if (options.Has(dfWysiwyg) && (device != TFontDevice::fdBoth || !f.OnPrinter || !f.OnScreen)) return true;
  if (options.Has(dfNoVectorFonts) && f.Vector && !f.TrueType) return true;
  // Without those options, a family is dropped only when it is missing from the asked device: for
  // fdScreen a printer-only family goes, and fdBoth drops only families on neither.
  switch (device) {
    case TFontDevice::fdScreen: return !f.OnScreen && f.OnPrinter;
    case TFontDevice::fdPrinter: return f.OnScreen && !f.OnPrinter;
    case TFontDevice::fdBoth: return !f.OnScreen && !f.OnPrinter;
  }
  return false;
}

void Trim(TvlkFontFamilyInfo& f, TDisplayFontOptions options, int minSize, int maxSize) {
  if (options.Has(TDisplayFontOption::dfNoSimulations)) {
    std::erase_if(f.Styles, [](const TvlkStyleEntry& e) { return e.info.Simulated != 0; });
    // Dropping every simulated style can leave none, so a real Regular entry is put back and the
    // family keeps one style.
    if (f.Styles.empty()) AddStyle(f.Styles, Tr("Regular"), kRegular, 0);
  }
  if (options.Has(TDisplayFontOption::dfLimitSize)) {
    f.Sizes.removeIf([minSize, maxSize](const QString& size) {
      const int points = size.toInt();
      // The limits are inclusive, and a size that is not a number reads as 0.
      return points < minSize || points > maxSize;
    });
  }
}

}  // namespace

const char* CharsetName(int charset) {
  for (const auto& entry : kCharsets)
    if (entry.charset == charset) return entry.name;
  return "Unknown";
}

bool IsKnownCharset(int charset) {
  return std::any_of(kCharsets.begin(), kCharsets.end(), [charset](const auto& e) { return e.charset == charset; });
}

void AddStyle(std::vector<TvlkStyleEntry>& styles, const QString& name, std::uint8_t style, std::uint8_t simulated) {
  // A new entry replaces one with the same style flags, or failing that one with the same name,
  // and goes to the end; SortStyles restores the order later. Example: a bold "Demi" entry
  // followed by a bold "Bold" entry leaves only "Bold".
  auto same = std::find_if(styles.begin(), styles.end(), [style](const auto& e) { return e.info.Style == style; });
  if (same == styles.end())
    same = std::find_if(styles.begin(), styles.end(), [&name](const auto& e) { return e.name == name; });
  if (same != styles.end()) styles.erase(same);
  styles.push_back({name.isEmpty() ? StandardStyleName(style) : name, {style, simulated}});
}

void AddCharset(std::vector<TvlkCharsetEntry>& charsets, std::uint8_t charset, const QString& name) {
  const bool present =
      std::any_of(charsets.begin(), charsets.end(), [&name](const TvlkCharsetEntry& e) { return e.name == name; });
  // Duplicates are judged by name, not by charset number.
  if (!present) charsets.push_back({name, charset});
}

void SortStyles(std::vector<TvlkStyleEntry>& styles) {
  // The sort is stable, so faces of equal rank keep the order in which they were added.
  std::stable_sort(styles.begin(), styles.end(), [](const TvlkStyleEntry& a, const TvlkStyleEntry& b) {
    return StyleRank(a.info.Style) < StyleRank(b.info.Style);
  });
}

void CompleteStyles(TvlkFontFamilyInfo& family) {
  auto& styles = family.Styles;
  // Keep the last entry of each style.
  for (std::size_t i = styles.size(); i-- > 0;) {
    const std::uint8_t style = styles[i].info.Style;
    for (std::size_t j = i; j-- > 0;) {
      if (styles[j].info.Style != style) continue;
      styles.erase(styles.begin() + static_cast<std::ptrdiff_t>(j));
      --i;
    }
  }
  const auto addMissing = [&styles](std::initializer_list<std::uint8_t> wanted) {
    for (std::uint8_t style : wanted)
      if (!HasStyle(styles, style)) AddStyle(styles, QString(), style, 1);
  };
  // With a regular or italic face, or no faces at all, all four styles are ensured, and any added
  // are marked simulated. A family with bold but no regular or italic gets only Bold Italic added,
  // and one with only Bold Italic gets nothing.
  if (styles.empty() || HasStyle(styles, kRegular) || HasStyle(styles, kStyleItalic))
    addMissing({kRegular, kStyleItalic, kStyleBold, kBoldItalic});
  else if (HasStyle(styles, kStyleBold))
    addMissing({kBoldItalic});
}

void CompleteSizes(TvlkFontFamilyInfo& family) {
  // Sizes are text, so they are sorted by number: "8" comes before "10".
  if (family.TrueType || (family.Sizes.size() == 1 && family.Sizes.front().toInt() >= 20))
    family.Sizes = kScalableSizes;
  if (!family.TrueType)
    std::stable_sort(family.Sizes.begin(), family.Sizes.end(),
                     [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
}

void FilterFontList(TFontDevice device, TDisplayFontOptions options, int minSize, TvlkFontList& list, int maxSize) {
  // Walks backwards so that erasing a family does not skip the next one.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (Excluded(list[i].family, device, options))
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    else
      Trim(list[i].family, options, minSize, maxSize);
  }
}

void GetFontList(TFontDevice device, TDisplayFontOptions options, int minSize, TvlkFontList& list, int maxSize) {
  list.clear();
  for (const QString& name : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(name)) continue;
    const auto stored = std::find_if(list.begin(), list.end(), [&name](const auto& e) { return e.name == name; });
    // A name met again only sets OnScreen on the stored entry, and the info built here is dropped.
    TvlkFontFamilyInfo family = ScreenFamily(name);
    if (stored == list.end())
      list.push_back({name, std::move(family)});
    else
      stored->family.OnScreen = true;
  }
  FilterFontList(device, options, minSize, list, maxSize);
}

const QPixmap& TrueTypeGlyph() {
  // Drawn once, on first use: a grey T with a black T 4 pixels to its right, on a 14 by 12 pixel
  // image.
  static const QPixmap glyph = [] {
    QPixmap pixmap(14, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(QRect(0, 0, 10, 12), Qt::AlignCenter, QStringLiteral("T"));
    painter.setPen(Qt::black);
    painter.drawText(QRect(4, 0, 10, 12), Qt::AlignCenter, QStringLiteral("T"));
    return pixmap;
  }();
  return glyph;
}

// The painter's brush fills the background and its pen is the text colour.
void DrawFontItem(QPainter& painter, const QString& name, bool showGlyphs, const QRect& rect,
                  const TvlkFontFamilyInfo* family) {
  painter.fillRect(rect, painter.brush());
  int textLeft = rect.left();
  if (showGlyphs) {
    if (family && family->TrueType) painter.drawPixmap(rect.left() + 2, rect.top(), TrueTypeGlyph());
    // Text is indented past the glyph even when none is drawn, so the names of all families line
    // up.
    textLeft = rect.left() + TrueTypeGlyph().width() + 6;
  }
  painter.drawText(QRect(textLeft, rect.top(), rect.right() - textLeft + 1, rect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, name);
}

}  // namespace quelvor
