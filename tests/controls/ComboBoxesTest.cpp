/*
 * These tests cover the colour, line style and font combo boxes and the helpers that build the
 * font lists behind them. The colour combo keeps a shared custom colour, used for any colour its
 * list does not hold. The line style combo keeps width and style consistent and mirrors them into
 * a linked up-down control and colour combo. The font helpers complete each family's styles and
 * sizes, a replaceable builder fills a global font cache, and filtered copies of that cache feed a
 * font combo. The font combo in turn drives its linked style, size and colour combos.
 */
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <stdexcept>

#include "controls/CvlkColor.h"
#include "controls/CvlkFontComboBox.h"
#include "controls/CvlkLineComboBox.h"
#include "controls/vlkFontAll.h"
#include "controls/vlkFontUtil.h"

namespace quelvor {
namespace {

// QRect's right() and bottom() are inclusive, so QRect(3, 0, 30, 20) spans x 3 to 32 and y 0 to
// 19. The scan stops at the first pixel whose opaque RGB matches.
bool ContainsColor(const QImage& image, const QRect& area, QColor color) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y).rgb() == color.rgb()) return true;
  return false;
}

// ------------------------------------------------------------------ colours

TEST(ColorComboBoxTest, ListsSixteenColoursOrTheWholePaletteAndUser) {
  TvlkColorComboBox combo;
  // The basic list has 16 named colours plus User, making 17. The extended palette has 42 plus
  // User, making 43.
  ASSERT_EQ(combo.count(), 17);
  EXPECT_EQ(combo.itemText(0), "Black");
  EXPECT_EQ(combo.itemText(15), "White");
  EXPECT_EQ(combo.itemText(16), "User");
  combo.SetExtendedColors(true);
  ASSERT_EQ(combo.count(), 43);
  EXPECT_EQ(combo.itemText(41), "InfoBk");
  EXPECT_EQ(combo.itemText(42), "User");
  EXPECT_EQ(combo.currentIndex(), 0);
  // ColorValues indexes the extended palette, where index 19 is clBackground.
  EXPECT_EQ(ColorValues(19), clBackground);
}

TEST(ColorComboBoxTest, SelectedColorPicksItsEntryElseBecomesTheCustomColour) {
  TvlkColorComboBox combo;
  QSignalSpy changes(&combo, &TvlkLineColorComboBox::ColorChange);
  // Red sits at index 9. Setting the same colour again emits no second ColorChange.
  combo.SetSelectedColor(clRed);
  EXPECT_EQ(combo.currentIndex(), 9);
  EXPECT_EQ(changes.count(), 1);
  combo.SetSelectedColor(clRed);
  EXPECT_EQ(changes.count(), 1);

  // The window colour is listed only in the extended palette.
  combo.SetSelectedColor(clWindow);
  // clWindow is missing from the basic list, so it goes to the custom slot at index 16 and is
  // stored as the custom colour.
  EXPECT_EQ(combo.currentIndex(), 16);
  EXPECT_EQ(ColorValues(kCustomColorIndex), clWindow);

  const ColorValue odd = RGBColor(10, 200, 30);
  combo.SetSelectedColor(odd);
  EXPECT_EQ(combo.currentIndex(), 16);
  EXPECT_EQ(ColorValues(kCustomColorIndex), odd);
  // The custom item is painted in that colour, and choosing it yields it back.
  const QImage face = combo.grab().toImage();
  EXPECT_TRUE(ContainsColor(face, face.rect(), ToQColor(odd)));
  combo.SetSelectedColor(clBlue);
  // Before this, clBlue is selected. Activating the custom item brings back the stored odd colour,
  // and activating item 2 gives green.
  combo.activated(16);
  EXPECT_EQ(combo.SelectedColor(), odd);
  combo.activated(2);
  EXPECT_EQ(combo.SelectedColor(), clGreen);

  TvlkColorComboBox extended;
  extended.SetExtendedColors(true);
  extended.SetSelectedColor(clWindow);
  EXPECT_EQ(extended.currentIndex(), 22);
  // The custom colour is shared state. This leaves it at clWindow rather than the odd colour set
  // above.
  SetCustomColor(clWindow);
}

// ------------------------------------------------------------------- lines

TEST(LineStyleComboBoxTest, WideLinesAreSolidAndThinOnlyStylesAreOnePixel) {
  TvlkLineStyleComboBox combo;
  TvlkLineWidthUpDown upDown;
  combo.SetLineWidthUpDown(&upDown);
  QSignalSpy changes(&combo, &TvlkLineStyleComboBox::StyleChange);
  // SetLineStyle emits no StyleChange, while SetLineWidth, an activation and an up-down change
  // each emit one.
  ASSERT_EQ(combo.count(), 7);

  combo.SetLineStyle(PenStyle::Dash);
  EXPECT_EQ(changes.count(), 0);
  combo.SetLineWidth(3);
  // A width above 1 forces Solid (index 0), and the up-down control takes on the width.
  EXPECT_EQ(combo.LineStyle(), PenStyle::Solid);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(upDown.value(), 3);
  EXPECT_EQ(changes.count(), 1);

  combo.activated(2);  // the user picks Dot
  EXPECT_EQ(combo.LineStyle(), PenStyle::Dot);
  // Choosing a non-solid style drops the width to 1 in both the combo and the up-down control.
  EXPECT_EQ(combo.LineWidth(), 1);
  EXPECT_EQ(upDown.value(), 1);
  EXPECT_EQ(changes.count(), 2);

  upDown.setValue(4);  // the user widens the line
  EXPECT_EQ(combo.LineWidth(), 4);
  EXPECT_EQ(combo.LineStyle(), PenStyle::Solid);
  EXPECT_EQ(changes.count(), 3);

  combo.SetLineStyle(PenStyle::DashDotDot);
  EXPECT_EQ(combo.LineWidth(), 1);
  EXPECT_EQ(upDown.value(), 1);
  EXPECT_EQ(changes.count(), 3);
}

TEST(LineStyleComboBoxTest, LinkedColourComboCarriesTheLineColour) {
  TvlkLineStyleComboBox combo;
  TvlkColorComboBox colors;
  combo.SetLineColor(clRed);
  combo.SetShowNames(false);
  // Linking copies the line colour and the ShowNames setting into the colour combo.
  combo.SetLineColorComboBox(&colors);
  EXPECT_EQ(colors.SelectedColor(), clRed);
  EXPECT_FALSE(colors.ShowNames());
  QSignalSpy changes(&combo, &TvlkLineStyleComboBox::StyleChange);
  combo.SetLineColor(clBlue);
  EXPECT_EQ(colors.SelectedColor(), clBlue);
  EXPECT_EQ(changes.count(), 1);
  // A colour picked in the linked combo becomes the line colour and emits StyleChange.
  colors.activated(2);
  EXPECT_EQ(combo.LineColor(), clGreen);
  EXPECT_EQ(changes.count(), 2);
}

TEST(LineStyleComboBoxTest, ClearStyleDrawsNoLineButTheWidth) {
  const QColor red(255, 0, 0);
  const auto draw = [&](PenStyle style) {
    QImage image(200, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::black);
    DrawLineItem(painter, image.rect(), style, 3, red, true);
    return image;
  };
  // The line itself is drawn near the left edge, so this area covers it.
  const QRect lineArea(3, 0, 30, 20);
  const QImage clear = draw(PenStyle::Clear);
  EXPECT_FALSE(ContainsColor(clear, clear.rect(), red));
  // A Clear style puts no red anywhere, yet the width number and name are still drawn in black to
  // the right of x = 60.
  EXPECT_TRUE(ContainsColor(clear, QRect(60, 0, 140, 20), Qt::black));  // width number and name
  EXPECT_TRUE(ContainsColor(draw(PenStyle::Solid), lineArea, red));
  EXPECT_TRUE(ContainsColor(draw(PenStyle::Dash), lineArea, red));
}

// -------------------------------------------------------------------- fonts

QStringList StyleNames(const std::vector<TvlkStyleEntry>& styles) {
  QStringList names;
  // A * is appended to simulated entries so that the comparisons can tell them apart.
  for (const auto& entry : styles) names << entry.name + (entry.info.Simulated ? "*" : "");
  return names;
}

// Each case lists reported faces as {name, {style, flag}}, where style 0 is regular, 1 bold, 2
// italic and 3 bold italic. Families that report only bold faces gain no Regular or Italic, while
// one reporting only an italic gains Regular. Of two reported faces with the same style, only the
// later one (Black) remains.
TEST(FontUtilTest, CompleteStylesAddsWhatThePlatformSimulates) {
  const struct {
    std::vector<TvlkStyleEntry> reported;
    QStringList completed;  // sorted; * marks a simulated style
  } cases[] = {
      {{}, {"Regular*", "Italic*", "Bold*", "Bold Italic*"}},
      {{{"Book", {0, 0}}}, {"Book", "Italic*", "Bold*", "Bold Italic*"}},
      {{{"Oblique", {2, 0}}}, {"Regular*", "Oblique", "Bold*", "Bold Italic*"}},
      {{{"Heavy", {1, 0}}}, {"Heavy", "Bold Italic*"}},
      {{{"Heavy Oblique", {3, 0}}}, {"Heavy Oblique"}},
      {{{"Bold", {1, 0}}, {"Black", {1, 0}}, {"Black Italic", {3, 0}}}, {"Black", "Black Italic"}},
  };
  for (const auto& c : cases) {
    TvlkFontFamilyInfo family;
    family.Styles = c.reported;
    CompleteStyles(family);
    SortStyles(family.Styles);
    EXPECT_EQ(StyleNames(family.Styles), c.completed) << c.completed.join(',').toStdString();
  }
}

TEST(FontUtilTest, AddStyleReplacesBySameStyleThenSameNameAndNamesEmptyOnes) {
  std::vector<TvlkStyleEntry> styles;
  // An empty name gets the standard name for its style, here Bold Italic for 3.
  AddStyle(styles, "", 3, 0);
  AddStyle(styles, "Medium", 0, 0);
  AddStyle(styles, "Book", 0, 0);     // same style bits
  // "Book" replaces "Medium" because their style is equal. The second "Book" then replaces that
  // entry by name, taking style 2 and, as the "Book*" result shows, the simulated flag.
  AddStyle(styles, "Book", 2, 1);     // same name
  AddStyle(styles, "Heavy", 1, 0);
  EXPECT_EQ(StyleNames(styles), QStringList({"Bold Italic", "Book*", "Heavy"}));
  EXPECT_EQ(styles[1].info.Style, 2);
}

TEST(FontUtilTest, SizesAndCharsets) {
  const QStringList standard = {"8", "9", "10", "11", "12", "14", "16", "18",
                                "20", "22", "24", "26", "28", "36", "48", "72"};
  TvlkFontFamilyInfo outline;
  outline.TrueType = true;
  CompleteSizes(outline);
  // Outline families, and families listing a single size, get the full standard size list.
  EXPECT_EQ(outline.Sizes, standard);
  TvlkFontFamilyInfo oneLarge;
  oneLarge.Sizes = {"24"};
  CompleteSizes(oneLarge);
  EXPECT_EQ(oneLarge.Sizes, standard);
  TvlkFontFamilyInfo bitmap;
  bitmap.Sizes = {"12", "8", "10"};
  CompleteSizes(bitmap);
  // Bitmap sizes are sorted by number, so "8" comes before "10".
  EXPECT_EQ(bitmap.Sizes, QStringList({"8", "10", "12"}));

  EXPECT_STREQ(CharsetName(77), "Macintosh");
  EXPECT_STREQ(CharsetName(255), "OEM/DOS");
  EXPECT_STREQ(CharsetName(3), "Unknown");
  EXPECT_TRUE(IsKnownCharset(238));
  EXPECT_FALSE(IsKnownCharset(3));
  std::vector<TvlkCharsetEntry> charsets;
  AddCharset(charsets, 0, "Western");
  // AddCharset ignores a charset that is already listed.
  AddCharset(charsets, 0, "Western");
  EXPECT_EQ(charsets.size(), 1u);
}

// Two screen families: an outline one with simulated styles and a bitmap one.
TvlkFontList FakeScreenFonts() {
  // The outline family gets four simulated styles and the standard sizes. The bitmap family keeps
  // Bold and gains a simulated Bold Italic.
  TvlkFontFamilyInfo outline;
  outline.TrueType = outline.Scalable = outline.OnScreen = outline.AnsiOrUnknownCharset = true;
  CompleteStyles(outline);
  CompleteSizes(outline);
  SortStyles(outline.Styles);
  TvlkFontFamilyInfo bitmap;
  bitmap.OnScreen = bitmap.FixedPitch = true;
  bitmap.Styles = {{"Bold", {1, 0}}};
  bitmap.Sizes = {"10", "13", "15"};
  CompleteStyles(bitmap);
  return {{"Sans", outline}, {"Fixed", bitmap}};
}

struct FakeFontCache {
  // The cache builder is global. The destructor puts back a builder that yields no fonts, so later
  // tests do not see these fakes.
  FakeFontCache() { SetFontCacheBuilder(FakeScreenFonts); }
  ~FakeFontCache() { SetFontCacheBuilder([] { return TvlkFontList(); }); }
};

TEST(FontUtilTest, FilteringACachedListNeverTrimsTheCache) {
  FakeFontCache cache;
  // The same list is passed in for every case and is refilled on each call.
  TvlkFontList list;
  const struct {
    TFontDevice device;
    TDisplayFontOptions options;
    QStringList names;
  } cases[] = {
      {TFontDevice::fdScreen, {}, {"Sans", "Fixed"}},
      {TFontDevice::fdBoth, {}, {"Sans", "Fixed"}},
      {TFontDevice::fdPrinter, {}, {}},
      {TFontDevice::fdBoth, {TDisplayFontOption::dfWysiwyg}, {}},
      {TFontDevice::fdScreen, {TDisplayFontOption::dfTrueTypeOnly}, {"Sans"}},
      {TFontDevice::fdScreen, {TDisplayFontOption::dfFixedPitchOnly}, {"Fixed"}},
      {TFontDevice::fdScreen, {TDisplayFontOption::dfAnsiOnly}, {"Sans"}},
  };
  for (const auto& c : cases) {
    GetCachedFontList(c.device, c.options, 0, list, 0);
    QStringList names;
    for (const auto& entry : list) names << entry.name;
    EXPECT_EQ(names, c.names) << c.names.join(',').toStdString();
  }

  // This call drops simulated styles and keeps only sizes from 11 to 14. The outline family is
  // left with 11, 12 and 14, and the bitmap family with 13, since 10 and 15 fall outside.
  GetCachedFontList(TFontDevice::fdScreen, {TDisplayFontOption::dfNoSimulations, TDisplayFontOption::dfLimitSize}, 11,
                    list, 14);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(StyleNames(list[0].family.Styles), QStringList({"Regular"}));
  EXPECT_EQ(list[0].family.Sizes, QStringList({"11", "12", "14"}));
  EXPECT_EQ(StyleNames(list[1].family.Styles), QStringList({"Bold"}));
  EXPECT_EQ(list[1].family.Sizes, QStringList({"13"}));

  GetCachedFontList(TFontDevice::fdScreen, {}, 0, list, 0);
  // An unfiltered call brings back every style and size, which shows the filters above worked on a
  // copy and not on the cache.
  EXPECT_EQ(list[0].family.Styles.size(), 4u);
  EXPECT_EQ(list[1].family.Sizes.size(), 3u);
}

TEST(FontUtilTest, AFailedCacheBuildLeavesTheListEmptyAndIsRetried) {
  bool fail = true;
  SetFontCacheBuilder([&fail] {
    if (fail) throw std::runtime_error("no display");
    return FakeScreenFonts();
  });
  TvlkFontComboBox combo;
  // A builder that throws leaves the combo empty without the exception escaping, and Reload runs
  // the builder again.
  EXPECT_EQ(combo.count(), 0);
  fail = false;
  combo.Reload();
  EXPECT_EQ(combo.count(), 2);
  // This restores the empty builder for later tests.
  SetFontCacheBuilder([] { return TvlkFontList(); });
}

TEST(FontComboBoxTest, DrivesItsLinkedStyleSizeAndColourCombos) {
  FakeFontCache cache;
  TvlkFontComboBox fonts;
  TvlkFontStyleComboBox styles;
  TvlkFontSizeComboBox sizes;
  TvlkFontColorComboBox colors;
  EXPECT_FALSE(colors.ShowNames());
  ASSERT_EQ(fonts.count(), 2);
  // The combo lists "Fixed" before "Sans", unlike the builder's order.
  EXPECT_EQ(fonts.itemText(0), "Fixed");
  fonts.SetFontStyleComboBox(&styles);
  fonts.SetFontSizeComboBox(&sizes);
  fonts.SetFontColorComboBox(&colors);

  Font font;
  font.name = "Fixed";
  font.size = 12;
  font.styles.bold = true;
  font.color = clRed;
  fonts.SetSelectedFont(font);
  EXPECT_EQ(fonts.currentText(), "Fixed");
  // The bold-only family: Bold and its simulated Bold Italic.
  ASSERT_EQ(styles.count(), 2);
  EXPECT_EQ(styles.currentText(), "Bold");
  EXPECT_EQ(styles.GetStyle(), kStyleBold);
  // 12 is not among the family's sizes: the number stands in the edit.
  EXPECT_EQ(sizes.count(), 3);
  // Size 12 is not in Fixed's list (10, 13, 15), so no item is selected and the edit shows the
  // number.
  EXPECT_EQ(sizes.currentIndex(), -1);
  EXPECT_EQ(sizes.currentText(), "12");
  EXPECT_EQ(colors.SelectedColor(), clRed);

  QSignalSpy changes(&fonts, &TvlkFontComboBox::FontChange);
  sizes.activated(2);
  sizes.setCurrentIndex(2);
  sizes.activated(2);
  // After item 2 is made current and activated, the font takes its size of 15.
  EXPECT_EQ(fonts.SelectedFont().size, 15);
  sizes.lineEdit()->clear();
  QTest::keyClicks(sizes.lineEdit(), "abc");
  EXPECT_EQ(sizes.GetSize(), -1);
  // Text that is not a number reads as -1 and leaves the font's size unchanged.
  EXPECT_EQ(fonts.SelectedFont().size, 15);
  styles.setCurrentIndex(1);
  styles.activated(1);
  EXPECT_TRUE(fonts.SelectedFont().styles.italic);
  // Item 12 of the basic list is blue.
  colors.activated(12);
  EXPECT_EQ(fonts.SelectedFont().color, clBlue);

  fonts.setCurrentIndex(1);
  fonts.activated(1);
  EXPECT_EQ(fonts.SelectedFont().name, "Sans");
  EXPECT_EQ(styles.count(), 4);
  // Switching to Sans keeps the style that was chosen, Bold Italic, among its four styles.
  EXPECT_EQ(styles.currentText(), "Bold Italic");
  EXPECT_GE(changes.count(), 5);

  fonts.SetDevice(TFontDevice::fdPrinter);
  // Both fake families are screen-only, so the printer device lists none.
  EXPECT_EQ(fonts.count(), 0);
}

}  // namespace
}  // namespace quelvor
