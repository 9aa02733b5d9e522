#pragma once
// The colour values of settings files and plots, and their Qt colours.
//
// A value is 32 bits: a plain colour holds red in the low byte, then green,
// then blue (0x00BBGGRR, so 0xFF0000 is blue). A value with the high byte 0xFF
// is a system colour: its low byte is the index of a desktop colour
// (clWindow = 0xFF000005), which follows the current Qt palette. clNone and
// clDefault are the two special values of the same space.

#include <QColor>
#include <QPalette>

#include <cstdint>
#include <optional>

#include "core/CvlkSafeIniFile.h"

namespace quelvor {

constexpr ColorValue MakeColorValue(std::uint32_t bits) { return static_cast<ColorValue>(bits); }
constexpr ColorValue RGBColor(int red, int green, int blue) {
  return MakeColorValue(static_cast<std::uint32_t>(red & 0xFF) | static_cast<std::uint32_t>(green & 0xFF) << 8 |
                        static_cast<std::uint32_t>(blue & 0xFF) << 16);
}

inline constexpr std::uint32_t kSystemColorFlag = 0xFF000000u;
constexpr ColorValue SystemColor(int index) { return MakeColorValue(kSystemColorFlag | (index & 0xFF)); }

// Plain colours with their usual names.
inline constexpr ColorValue clBlack = 0x000000;
inline constexpr ColorValue clMaroon = 0x000080;
inline constexpr ColorValue clGreen = 0x008000;
inline constexpr ColorValue clOlive = 0x008080;
inline constexpr ColorValue clNavy = 0x800000;
inline constexpr ColorValue clPurple = 0x800080;
inline constexpr ColorValue clTeal = 0x808000;
inline constexpr ColorValue clGray = 0x808080;
inline constexpr ColorValue clSilver = 0xC0C0C0;
inline constexpr ColorValue clRed = 0x0000FF;
inline constexpr ColorValue clLime = 0x00FF00;
inline constexpr ColorValue clYellow = 0x00FFFF;
inline constexpr ColorValue clBlue = 0xFF0000;
inline constexpr ColorValue clFuchsia = 0xFF00FF;
inline constexpr ColorValue clAqua = 0xFFFF00;
inline constexpr ColorValue clWhite = 0xFFFFFF;
inline constexpr ColorValue clMoneyGreen = 0xC0DCC0;
inline constexpr ColorValue clSkyBlue = 0xF0CAA6;
inline constexpr ColorValue clCream = 0xF0FBFF;
inline constexpr ColorValue clMedGray = 0xA4A0A0;

// System colours by their desktop index.
inline constexpr ColorValue clScrollBar = SystemColor(0);
inline constexpr ColorValue clBackground = SystemColor(1);
inline constexpr ColorValue clActiveCaption = SystemColor(2);
inline constexpr ColorValue clInactiveCaption = SystemColor(3);
inline constexpr ColorValue clMenu = SystemColor(4);
inline constexpr ColorValue clWindow = SystemColor(5);
inline constexpr ColorValue clWindowFrame = SystemColor(6);
inline constexpr ColorValue clMenuText = SystemColor(7);
inline constexpr ColorValue clWindowText = SystemColor(8);
inline constexpr ColorValue clCaptionText = SystemColor(9);
inline constexpr ColorValue clActiveBorder = SystemColor(10);
inline constexpr ColorValue clInactiveBorder = SystemColor(11);
inline constexpr ColorValue clAppWorkSpace = SystemColor(12);
inline constexpr ColorValue clHighlight = SystemColor(13);
inline constexpr ColorValue clHighlightText = SystemColor(14);
inline constexpr ColorValue clBtnFace = SystemColor(15);
inline constexpr ColorValue clBtnShadow = SystemColor(16);
inline constexpr ColorValue clGrayText = SystemColor(17);
inline constexpr ColorValue clBtnText = SystemColor(18);
inline constexpr ColorValue clInactiveCaptionText = SystemColor(19);
inline constexpr ColorValue clBtnHighlight = SystemColor(20);
inline constexpr ColorValue cl3DDkShadow = SystemColor(21);
inline constexpr ColorValue cl3DLight = SystemColor(22);
inline constexpr ColorValue clInfoText = SystemColor(23);
inline constexpr ColorValue clInfoBk = SystemColor(24);
inline constexpr ColorValue clHotLight = SystemColor(26);
inline constexpr ColorValue clGradientActiveCaption = SystemColor(27);
inline constexpr ColorValue clGradientInactiveCaption = SystemColor(28);
inline constexpr ColorValue clMenuHighlight = SystemColor(29);
inline constexpr ColorValue clMenuBar = SystemColor(30);

inline constexpr ColorValue clNone = 0x1FFFFFFF;
inline constexpr ColorValue clDefault = 0x20000000;

constexpr bool IsSystemColor(ColorValue color) {
  return (static_cast<std::uint32_t>(color) & 0xFF000000u) == kSystemColorFlag;
}

// Where a system colour comes from in a Qt palette.
struct PaletteSlot {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};
// The slot of a system colour; nothing for a value that is not one or an
// index the desktop does not define.
std::optional<PaletteSlot> SystemColorSlot(ColorValue color);

// The Qt colour of a value: plain colours as they are, system colours from the
// palette, clNone transparent. clDefault and undefined system indices give an
// invalid QColor: the caller uses its own default there.
QColor ToQColor(ColorValue color, const QPalette& palette);
// The same against the application's palette.
QColor ToQColor(ColorValue color);

// The plain value of a Qt colour (alpha is not kept; a fully transparent
// colour is clNone).
ColorValue FromQColor(const QColor& color);

// A system colour resolved to its plain value against the palette; plain
// values pass unchanged.
ColorValue ResolveColor(ColorValue color, const QPalette& palette);

}  // namespace quelvor
