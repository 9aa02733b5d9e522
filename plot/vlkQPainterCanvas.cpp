/*
 * Implements the plot canvas operations on a QPainter owned by the caller. Each outline or shape
 * call first runs PreparePainter, which rebuilds the Qt pen, brush and composition mode from the
 * canvas's current pen, brush and pen mode, so nothing set by an earlier call carries over. Fill,
 * pixel, picture and text calls set the composition mode themselves. Rectangles go through
 * OutlineRect or AreaRect, which turn the canvas's exclusive right and bottom edges into Qt
 * geometry. Text is drawn and measured with a QFont that ToQFont builds against the painter's
 * device, so measured extents match the drawn text.
 */
#include "plot/vlkQPainterCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygon>

#include <algorithm>
#include <vector>

#include "controls/vlkQtColor.h"
#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

constexpr double kMMPerInch = 25.4;

// Alternate has no Qt counterpart and draws dotted. Solid, InsideFrame and UserStyle all fall
// through to a solid line.
Qt::PenStyle ToQtPenStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Dash:
      return Qt::DashLine;
    case PenStyle::Dot:
    case PenStyle::Alternate:
      return Qt::DotLine;
    case PenStyle::DashDot:
      return Qt::DashDotLine;
    case PenStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case PenStyle::Clear:
      return Qt::NoPen;
    case PenStyle::Solid:
    case PenStyle::InsideFrame:
    case PenStyle::UserStyle:
      break;
  }
  return Qt::SolidLine;
}

// Hatch styles map one to one onto Qt patterns. Solid, and any value not listed, gives a solid
// fill.
Qt::BrushStyle ToQtBrushStyle(BrushStyle style) {
  switch (style) {
    case BrushStyle::Clear:
      return Qt::NoBrush;
    case BrushStyle::Horizontal:
      return Qt::HorPattern;
    case BrushStyle::Vertical:
      return Qt::VerPattern;
    case BrushStyle::FDiagonal:
      return Qt::BDiagPattern;  // Qt names the diagonals the other way round
    case BrushStyle::BDiagonal:
      return Qt::FDiagPattern;
    case BrushStyle::Cross:
      return Qt::CrossPattern;
    case BrushStyle::DiagCross:
      return Qt::DiagCrossPattern;
    case BrushStyle::Solid:
      break;
  }
  return Qt::SolidPattern;
}

// A colour the palette cannot give falls back to black rather than to an
// invalid colour that Qt would draw as nothing.
QColor DrawingColor(ColorValue color) {
  const QColor qColor = ToQColor(color);
  return qColor.isValid() ? qColor : QColor(Qt::black);
}

// Right and bottom are exclusive: the outline runs along the last pixels
// inside. Qt strokes one pixel beyond a rectangle's right and bottom.
QRect OutlineRect(const TRect& rect) {
  // Example: Left 10 and Right 20 give a width of 9. Qt's one-pixel stroke then covers x 10 to 19,
  // the last pixel inside. normalized() turns a rectangle given right-to-left the right way round.
  return QRect(rect.Left, rect.Top, rect.Right - rect.Left - 1, rect.Bottom - rect.Top - 1).normalized();
}

QRect AreaRect(const TRect& rect) {
  // Fills use the full width. Left 10 and Right 20 fill x 10 to 19, which is ten pixels.
  return QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top).normalized();
}

// XOR is used only when the paint engine reports raster operations. A painter with no engine
// counts as unable.
bool CanXor(const QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  return engine != nullptr && engine->hasFeature(QPaintEngine::RasterOpModes);
}

}  // namespace

TvlkQPainterCanvas::TvlkQPainterCanvas(QPainter& painter) : painter_(painter) {}

void TvlkQPainterCanvas::PreparePainter(bool withBrush) {
  // The pen is built anew on every call, so the painter holds only this call's canvas state. A
  // negative width is clamped to 0, Qt's cosmetic pen.
  QPen pen(DrawingColor(GetPen().color));
  pen.setStyle(ToQtPenStyle(GetPen().style));
  pen.setWidth(std::max(GetPen().width, 0));  // 0 and 1 both draw one pixel
  painter_.setPen(pen);
  // Lines pass false, and a Clear brush gives NoBrush, so a fill from an earlier shape never shows
  // inside an outline.
  if (withBrush && GetBrush().style != BrushStyle::Clear)
    painter_.setBrush(QBrush(DrawingColor(GetBrush().color), ToQtBrushStyle(GetBrush().style)));
  else
    painter_.setBrush(Qt::NoBrush);
  // An Xor pen mode on an engine without raster operations draws as ordinary source-over. Every
  // other pen mode draws source-over.
  const bool xorMode = GetPenMode() == TPenMode::Xor && CanXor(painter_);
  painter_.setCompositionMode(xorMode ? QPainter::RasterOp_SourceXorDestination
                                      : QPainter::CompositionMode_SourceOver);
}

void TvlkQPainterCanvas::DrawLine(TPoint from, TPoint to) {
  PreparePainter(false);
  painter_.drawLine(from.X, from.Y, to.X, to.Y);
}

void TvlkQPainterCanvas::Rectangle(const TRect& rect) {
  PreparePainter(true);
  painter_.drawRect(OutlineRect(rect));
}

void TvlkQPainterCanvas::Ellipse(const TRect& rect) {
  PreparePainter(true);
  painter_.drawEllipse(OutlineRect(rect));
}

void TvlkQPainterCanvas::Polygon(std::span<const TPoint> points) {
  PreparePainter(true);
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPoint& point : points) polygon << QPoint(point.X, point.Y);
  // drawPolygon closes the outline from the last corner back to the first.
  painter_.drawPolygon(polygon);
}

void TvlkQPainterCanvas::FillRect(const TRect& rect) {
  // A Clear brush fills nothing. This call ignores the pen and always paints source-over, even
  // when the pen mode is Xor.
  if (GetBrush().style == BrushStyle::Clear) return;
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.fillRect(AreaRect(rect), QBrush(DrawingColor(GetBrush().color), ToQtBrushStyle(GetBrush().style)));
}

void TvlkQPainterCanvas::SetPixel(TPoint point, ColorValue color) {
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Width 0 is Qt's one-pixel cosmetic pen. This call replaces the canvas pen on the painter; the
  // next shape call puts it back through PreparePainter.
  painter_.setPen(QPen(DrawingColor(color), 0));
  painter_.drawPoint(point.X, point.Y);
}

void TvlkQPainterCanvas::DrawFocusRect(const TRect& rect) {
  // save and restore keep the XOR mode and the dotted white pen from reaching later calls. In XOR
  // mode, drawing the same rectangle twice removes it again.
  painter_.save();
  if (CanXor(painter_)) painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter_.setPen(QPen(Qt::white, 0, Qt::DotLine));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(OutlineRect(rect));
  painter_.restore();
}

void TvlkQPainterCanvas::StretchDraw(const TRect& rect, const TvlkPicture& picture) {
  if (picture.IsEmpty()) return;
  // The picture is copied pixel by pixel into an RGB32 image, with each colour passed through
  // DrawingColor. drawImage then scales that image into the area rectangle.
  QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) image.setPixel(x, y, DrawingColor(picture.At(x, y)).rgb());
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.drawImage(AreaRect(rect), image);
}

QFont TvlkQPainterCanvas::ToQFont(const Font& font) const {
  QFont qFont(ToQString(font.name));
  // Sizes below 1 become 1 point, since Qt ignores a point size that is not positive.
  qFont.setPointSize(std::max(font.size, 1));
  qFont.setBold(font.styles.bold);
  qFont.setItalic(font.styles.italic);
  qFont.setUnderline(font.styles.underline);
  qFont.setStrikeOut(font.styles.strikeOut);
  return qFont;
}

void TvlkQPainterCanvas::DrawText(TPoint topLeft, std::string_view text, double angleDegrees) {
  const QString qText = ToQString(text);
  const QFont qFont = ToQFont(GetFont());
  // Metrics are taken for the painter's device, so widths follow that device's resolution rather
  // than the screen's.
  const QFontMetrics metrics(qFont, painter_.device());
  painter_.save();
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.translate(topLeft.X, topLeft.Y);
  painter_.rotate(-angleDegrees);  // counter-clockwise on a y-down device
  // The background box is filled after the rotation, so it turns with the text. It is as wide as
  // the text's advance and as high as one line.
  if (GetBrush().style != BrushStyle::Clear)
    painter_.fillRect(QRect(0, 0, metrics.horizontalAdvance(qText), metrics.height()), DrawingColor(GetBrush().color));
  painter_.setFont(qFont);
  painter_.setPen(DrawingColor(GetFont().color));
  // drawText takes a baseline point, so shifting down by the ascent puts the top of the text at
  // the translated origin.
  painter_.drawText(0, metrics.ascent(), qText);
  painter_.restore();
}

TTextExtent TvlkQPainterCanvas::TextExtent(std::string_view text) const {
  const QFontMetrics metrics(ToQFont(GetFont()), painter_.device());
  // This is the same font and device that DrawText uses, so the extent matches the drawn text.
  return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

std::optional<TPixelsPerMM> TvlkQPainterCanvas::DevicePixelsPerMM() const {
  const QPaintDevice* device = painter_.device();
  // No device, or a physical resolution that is zero or negative, gives no value. Example: 96 dpi
  // gives 96 / 25.4, about 3.78 pixels per millimetre.
  if (device == nullptr || device->physicalDpiX() <= 0 || device->physicalDpiY() <= 0) return std::nullopt;
  return TPixelsPerMM{device->physicalDpiX() / kMMPerInch, device->physicalDpiY() / kMMPerInch};
}

}  // namespace quelvor
