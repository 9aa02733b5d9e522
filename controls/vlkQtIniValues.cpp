/*
 * Converts the settings-file font, pen, brush and window-position values to their Qt counterparts
 * and back. Colours go through ToQColor and FromQColor. Where a stored colour gives an invalid
 * QColor, the palette fills in: WindowText for fonts and pens, Base for brushes. Styles with no Qt
 * match fall back to solid. FormPosOf and ApplyFormPos read and set a widget's place and state in
 * the same terms.
 */
#include "controls/vlkQtIniValues.h"

#include <array>
#include <cmath>

#include "controls/vlkQtColor.h"
#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

// Every other pixel: the alternate pen.
const QList<qreal> kAlternateDashes = {1.0, 1.0};

// pointSizeF() is not positive for a font sized in pixels, so the pixel size is converted instead.
// For example, 16 px gives 16 * 72 / 96 = 12 points.
int PointSizeOf(const QFont& font) {
  if (font.pointSizeF() > 0) return static_cast<int>(std::nearbyint(font.pointSizeF()));
  // A font sized in pixels: points at 96 dots per inch.
  return static_cast<int>(std::nearbyint(font.pixelSize() * 72.0 / 96.0));
}

}  // namespace

QFont ToQFont(const Font& font) {
  QFont result(ToQString(font.name));
  // A size of 0 or less keeps the default size that QFont chose.
  if (font.size > 0) result.setPointSize(font.size);
  result.setBold(font.styles.bold);
  result.setItalic(font.styles.italic);
  result.setUnderline(font.styles.underline);
  result.setStrikeOut(font.styles.strikeOut);
  return result;
}

Font FromQFont(const QFont& font, ColorValue color) {
  Font result;
  result.name = ToUtf8(font.family());
  result.size = PointSizeOf(font);
  result.styles = {font.bold(), font.italic(), font.underline(), font.strikeOut()};
  result.color = color;
  return result;
}

QColor FontColor(const Font& font, const QPalette& palette) {
  const QColor color = ToQColor(font.color, palette);
  // clDefault and undefined system indices give an invalid colour, which falls back to the
  // palette's WindowText.
  return color.isValid() ? color : palette.color(QPalette::WindowText);
}

Qt::PenStyle ToQtPenStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Solid: return Qt::SolidLine;
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::Clear: return Qt::NoPen;
    // InsideFrame and UserStyle have no Qt style and draw solid, so FromQtPenStyle turns them into
    // Solid, not back into themselves.
    case PenStyle::InsideFrame: return Qt::SolidLine;
    case PenStyle::UserStyle: return Qt::SolidLine;
    // CustomDashLine carries no dashes by itself; ToQPen adds the one-on, one-off pattern for this
    // style.
    case PenStyle::Alternate: return Qt::CustomDashLine;
  }
  // Reached only for a value outside the listed enumerators.
  return Qt::SolidLine;
}

PenStyle FromQtPenStyle(Qt::PenStyle style) {
  switch (style) {
    case Qt::DashLine: return PenStyle::Dash;
    case Qt::DotLine: return PenStyle::Dot;
    case Qt::DashDotLine: return PenStyle::DashDot;
    case Qt::DashDotDotLine: return PenStyle::DashDotDot;
    case Qt::NoPen: return PenStyle::Clear;
    case Qt::CustomDashLine: return PenStyle::Alternate;
    default: return PenStyle::Solid;
  }
}

QPen ToQPen(const Pen& pen, const QPalette& palette) {
  QColor color = ToQColor(pen.color, palette);
  if (!color.isValid()) color = palette.color(QPalette::WindowText);
  QPen result(color);
  // A negative width is clamped to 0, which Qt draws as a one-pixel cosmetic pen.
  result.setWidth(pen.width < 0 ? 0 : pen.width);
  result.setStyle(ToQtPenStyle(pen.style));
  if (pen.style == PenStyle::Alternate) result.setDashPattern(kAlternateDashes);
  return result;
}

// Alpha is dropped, and a fully transparent pen colour is stored as clNone.
Pen FromQPen(const QPen& pen) { return {FromQtPenStyle(pen.style()), FromQColor(pen.color()), pen.width()}; }

Qt::BrushStyle ToQtBrushStyle(BrushStyle style) {
  switch (style) {
    case BrushStyle::Solid: return Qt::SolidPattern;
    case BrushStyle::Clear: return Qt::NoBrush;
    case BrushStyle::Horizontal: return Qt::HorPattern;
    case BrushStyle::Vertical: return Qt::VerPattern;
    case BrushStyle::FDiagonal: return Qt::FDiagPattern;
    case BrushStyle::BDiagonal: return Qt::BDiagPattern;
    case BrushStyle::Cross: return Qt::CrossPattern;
    case BrushStyle::DiagCross: return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}

BrushStyle FromQtBrushStyle(Qt::BrushStyle style) {
  switch (style) {
    case Qt::NoBrush: return BrushStyle::Clear;
    case Qt::HorPattern: return BrushStyle::Horizontal;
    case Qt::VerPattern: return BrushStyle::Vertical;
    case Qt::FDiagPattern: return BrushStyle::FDiagonal;
    case Qt::BDiagPattern: return BrushStyle::BDiagonal;
    case Qt::CrossPattern: return BrushStyle::Cross;
    case Qt::DiagCrossPattern: return BrushStyle::DiagCross;
    default: return BrushStyle::Solid;
  }
}

QBrush ToQBrush(const Brush& brush, const QPalette& palette) {
  QColor color = ToQColor(brush.color, palette);
  // An invalid brush colour falls back to the palette's Base, not to WindowText as pens do.
  if (!color.isValid()) color = palette.color(QPalette::Base);
  return QBrush(color, ToQtBrushStyle(brush.style));
}

Brush FromQBrush(const QBrush& brush) { return {FromQtBrushStyle(brush.style()), FromQColor(brush.color())}; }

FormPos FormPosOf(const QWidget& window) {
  const Qt::WindowStates states = window.windowState();
  const bool normal = !(states & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  // Position and size as ApplyFormPos sets them: the frame's corner and the inner size.
  const QRect restored = window.normalGeometry();
  // A maximized, minimized or full-screen window stores its restored geometry when Qt has one.
  // Reopening it normally then gets back its earlier size rather than the screen-filling one.
  const QRect place = normal || !restored.isValid() ? QRect(window.pos(), window.size()) : restored;
  FormPos result{place.left(), place.top(), place.width(), place.height(), WindowState::Normal};
  if (states & Qt::WindowMinimized) {
    result.state = WindowState::Minimized;
  } else if (!normal) {
    // Full screen is stored as Maximized, because WindowState has no full-screen value.
    result.state = WindowState::Maximized;
  }
  return result;
}

void ApplyFormPos(const FormPos& position, QWidget& window) {
  window.move(position.left, position.top);
  // A stored width or height of 0 or less only moves the window and keeps its current size.
  if (position.width > 0 && position.height > 0) window.resize(position.width, position.height);
  switch (position.state) {
    case WindowState::Normal: window.setWindowState(Qt::WindowNoState); break;
    case WindowState::Minimized: window.setWindowState(Qt::WindowMinimized); break;
    case WindowState::Maximized: window.setWindowState(Qt::WindowMaximized); break;
  }
}

}  // namespace quelvor
