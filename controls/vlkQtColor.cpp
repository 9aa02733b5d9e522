#include "controls/vlkQtColor.h"

#include <QGuiApplication>
#include <array>

namespace quelvor {

namespace {

constexpr QPalette::ColorGroup kActive = QPalette::Active;
constexpr QPalette::ColorGroup kInactive = QPalette::Inactive;
constexpr QPalette::ColorGroup kDisabled = QPalette::Disabled;

// Desktop colour index -> palette slot. Index 25 is undefined on the desktop.
constexpr std::array<std::optional<PaletteSlot>, 31> kSystemSlots = {{
    PaletteSlot{kActive, QPalette::Midlight},           // 0 scroll bar
    PaletteSlot{kActive, QPalette::Dark},               // 1 desktop background
    PaletteSlot{kActive, QPalette::Highlight},          // 2 active caption
    PaletteSlot{kInactive, QPalette::Mid},              // 3 inactive caption
    PaletteSlot{kActive, QPalette::Window},             // 4 menu
    PaletteSlot{kActive, QPalette::Base},               // 5 window
    PaletteSlot{kActive, QPalette::Shadow},             // 6 window frame
    PaletteSlot{kActive, QPalette::WindowText},         // 7 menu text
    PaletteSlot{kActive, QPalette::Text},               // 8 window text
    PaletteSlot{kActive, QPalette::HighlightedText},    // 9 caption text
    PaletteSlot{kActive, QPalette::Window},             // 10 active border
    PaletteSlot{kInactive, QPalette::Window},           // 11 inactive border
    PaletteSlot{kActive, QPalette::Dark},               // 12 application work space
    PaletteSlot{kActive, QPalette::Highlight},          // 13 highlight
    PaletteSlot{kActive, QPalette::HighlightedText},    // 14 highlighted text
    PaletteSlot{kActive, QPalette::Button},             // 15 button face
    PaletteSlot{kActive, QPalette::Mid},                // 16 button shadow
    PaletteSlot{kDisabled, QPalette::Text},             // 17 grey text
    PaletteSlot{kActive, QPalette::ButtonText},         // 18 button text
    PaletteSlot{kInactive, QPalette::WindowText},       // 19 inactive caption text
    PaletteSlot{kActive, QPalette::Light},              // 20 button highlight
    PaletteSlot{kActive, QPalette::Shadow},             // 21 3D dark shadow
    PaletteSlot{kActive, QPalette::Midlight},           // 22 3D light
    PaletteSlot{kActive, QPalette::ToolTipText},        // 23 info text
    PaletteSlot{kActive, QPalette::ToolTipBase},        // 24 info background
    std::nullopt,                                       // 25
    PaletteSlot{kActive, QPalette::Link},               // 26 hot light
    PaletteSlot{kActive, QPalette::Highlight},          // 27 gradient of the active caption
    PaletteSlot{kInactive, QPalette::Mid},              // 28 gradient of the inactive caption
    PaletteSlot{kActive, QPalette::Highlight},          // 29 menu highlight
    PaletteSlot{kActive, QPalette::Window},             // 30 menu bar
}};

}  // namespace

std::optional<PaletteSlot> SystemColorSlot(ColorValue color) {
  if (!IsSystemColor(color)) return std::nullopt;
  const auto bits = static_cast<std::uint32_t>(color) & 0x00FFFFFFu;
  if (bits >= kSystemSlots.size()) return std::nullopt;
  return kSystemSlots[bits];
}

QColor ToQColor(ColorValue color, const QPalette& palette) {
  if (color == clNone) return QColor(Qt::transparent);
  if (IsSystemColor(color)) {
    const auto slot = SystemColorSlot(color);
    return slot ? palette.color(slot->group, slot->role) : QColor();
  }
  const auto bits = static_cast<std::uint32_t>(color);
  if ((bits & 0xFF000000u) != 0) return QColor();  // clDefault and other flagged values
  return QColor(static_cast<int>(bits & 0xFF), static_cast<int>(bits >> 8 & 0xFF), static_cast<int>(bits >> 16 & 0xFF));
}

QColor ToQColor(ColorValue color) { return ToQColor(color, QGuiApplication::palette()); }

ColorValue FromQColor(const QColor& color) {
  if (!color.isValid()) return clDefault;
  if (color.alpha() == 0) return clNone;
  const QColor rgb = color.toRgb();
  return RGBColor(rgb.red(), rgb.green(), rgb.blue());
}

ColorValue ResolveColor(ColorValue color, const QPalette& palette) {
  if (!IsSystemColor(color)) return color;
  const QColor resolved = ToQColor(color, palette);
  return resolved.isValid() ? FromQColor(resolved) : color;
}

}  // namespace quelvor
