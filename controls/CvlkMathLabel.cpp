/*
 * Shows a label caption either as plain QLabel text or, while IsMath is on, laid out and drawn by
 * a TvlkMathText that the label keeps as its state. Setters store formatting values in that object
 * and call Repaint, which refreshes both layout and painting. A private canvas built on
 * QFontMetrics lets measuring run without a painter. sizeHint measures a copy so it can stay
 * const, while paintEvent measures with a painter canvas, then draws, placing the result by the
 * measured extents.
 */
#include "controls/CvlkMathLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/vlkQtColor.h"

namespace quelvor {
namespace {

// Measures with the widget's font metrics; a measuring pass never draws.
class MetricsCanvas final : public TvlkMathCanvas {
 public:
  // The device is kept so metrics are taken at the widget's resolution.
  MetricsCanvas(const QFont& font, QPaintDevice* device) : font_(font), device_(device) {}
  QFont Font() const override { return font_; }
  void SetFont(const QFont& font) override { font_ = font; }
  int TextWidth(const QString& text) const override { return Metrics().horizontalAdvance(text); }
  int TextHeight(const QString&) const override { return Metrics().height(); }
  // Drawing calls do nothing, and OutlineScriptMetrics is always empty, so script offsets are
  // always computed from the percentages.
  void TextOut(int, int, const QString&) override {}
  // a is the left bearing, c the right bearing, and b the rest of the advance. For example,
  // advance 10, left 1, right 2 gives {1, 7, 2}. A character missing from the font gives nothing.
  std::optional<TvlkCharABC> CharABCWidths(QChar c) const override {
    const QFontMetrics metrics = Metrics();
    if (!metrics.inFont(c)) return std::nullopt;
    const int a = metrics.leftBearing(c);
    const int right = metrics.rightBearing(c);
    return TvlkCharABC{a, metrics.horizontalAdvance(c) - a - right, right};
  }
  std::optional<TvlkScriptMetrics> OutlineScriptMetrics() const override { return std::nullopt; }
  void DrawDot(int, int, int) override {}

 private:
  QFontMetrics Metrics() const { return QFontMetrics(font_, device_); }
  QFont font_;
  QPaintDevice* device_;
};

}  // namespace

TvlkMathLabel::TvlkMathLabel(QWidget* parent) : QLabel(parent) {}

TvlkMathLabel::TvlkMathLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

// updateGeometry is needed because sizeHint depends on every formula setting.
void TvlkMathLabel::Repaint() {
  updateGeometry();
  update();
}

void TvlkMathLabel::SetIsMath(bool value) {
  if (value == isMath_) return;
  isMath_ = value;
  Repaint();
}

void TvlkMathLabel::SetSepChar(QChar value) {
  mathText_.SepChar = value;
  Repaint();
}

void TvlkMathLabel::SetDefaultSize(bool value) {
  mathText_.DefaultSize = value;
  Repaint();
}

void TvlkMathLabel::SetScriptSetting(int& setting, int value) {
  setting = value;
  // The value is always stored but only triggers a repaint while DefaultSize is off.
  if (!mathText_.DefaultSize) Repaint();
}

void TvlkMathLabel::SetSuperscriptSize(int value) { SetScriptSetting(mathText_.SuperscriptSize, value); }
void TvlkMathLabel::SetSuperscriptOffsetX(int value) { SetScriptSetting(mathText_.SuperscriptOffsetX, value); }
void TvlkMathLabel::SetSuperscriptOffsetY(int value) { SetScriptSetting(mathText_.SuperscriptOffsetY, value); }
void TvlkMathLabel::SetSubscriptSize(int value) { SetScriptSetting(mathText_.SubscriptSize, value); }
void TvlkMathLabel::SetSubscriptOffsetX(int value) { SetScriptSetting(mathText_.SubscriptOffsetX, value); }
void TvlkMathLabel::SetSubscriptOffsetY(int value) { SetScriptSetting(mathText_.SubscriptOffsetY, value); }

void TvlkMathLabel::SetdSmall(int value) {
  mathText_.dSmall = value;
  Repaint();
}

void TvlkMathLabel::SetGreekStyle(const FontStyles& value) {
  mathText_.GreekStyle = value;
  Repaint();
}

void TvlkMathLabel::MeasureCaption() {
  if (!isMath_) return;
  // Measures text() itself, without the separator that PaintedText puts before a final colon.
  MetricsCanvas canvas(font(), this);
  mathText_.Measure(0, 0, text(), canvas);
}

int TvlkMathLabel::GetTextWidth() {
  try {
    MeasureCaption();
  } catch (...) {
    // If measuring throws, the label's current width is returned instead.
    return width();
  }
  // Width runs from the left extent, which may be negative, to the final pen position.
  return isMath_ ? mathText_.CurX - mathText_.ExtentLeft : width();
}

int TvlkMathLabel::GetTextHeight() {
  try {
    MeasureCaption();
  } catch (...) {
    return height();
  }
  return isMath_ ? mathText_.ExtentBottom - mathText_.ExtentTop : height();
}

int TvlkMathLabel::LabelOffsetFor(int editHeight, int textHeight) {
  // Example: edit 30 and text 13 give 3, edit 20 and text 15 give 2, and edit 10 and text 14 give
  // -2.
  if (editHeight >= 2 * textHeight) return 3;
  return (editHeight - textHeight) / 2;  // truncates toward zero
}

int TvlkMathLabel::LabelOffset(const QWidget& edit) { return LabelOffsetFor(edit.height(), GetTextHeight()); }

QString TvlkMathLabel::PaintedText() const {
  QString caption = text();
  // With '|' as separator, "x:" becomes "x|:", so the colon is split off as a part of its own.
  if (caption.endsWith(QLatin1Char(':'))) caption.insert(caption.size() - 1, mathText_.SepChar);
  return caption;
}

QSize TvlkMathLabel::sizeHint() const {
  if (!isMath_) return QLabel::sizeHint();
  // A copy is measured because Measure changes the object's position fields.
  TvlkMathText measured = mathText_;
  MetricsCanvas canvas(font(), const_cast<TvlkMathLabel*>(this));
  measured.Measure(0, 0, PaintedText(), canvas);
  // The frame's thickness, the widget size minus its contents size, is added back around the
  // measured text.
  const QSize frame = size() - contentsRect().size();
  return QSize(measured.CurX - measured.ExtentLeft + 1, measured.ExtentBottom - measured.ExtentTop + 1) + frame;
}

QSize TvlkMathLabel::minimumSizeHint() const { return isMath_ ? sizeHint() : QLabel::minimumSizeHint(); }

void TvlkMathLabel::paintEvent(QPaintEvent* event) {
  if (!isMath_) {
    QLabel::paintEvent(event);
    return;
  }
  const QString painted = PaintedText();
  QPainter painter(this);
  drawFrame(&painter);
  painter.setFont(font());
  TvlkPainterMathCanvas canvas(painter);
  // Measuring first yields the extents needed to place the drawing inside the contents rectangle.
  mathText_.Measure(0, 0, painted, canvas);
  // Inside the frame, if the label has one.
  const int dx = contentsRect().left() - mathText_.ExtentLeft;
  const int dy = contentsRect().top() - mathText_.ExtentTop;
  // Disabled text is embossed: a highlight copy is drawn offset by one pixel, then the
  // shadow-coloured text on top.
  if (!isEnabled()) {
    painter.setPen(ToQColor(clBtnHighlight, palette()));
    mathText_.TextOut(dx + 1, dy + 1, painted, canvas);
    painter.setPen(ToQColor(clBtnShadow, palette()));
  } else {
    painter.setPen(palette().color(foregroundRole()));
  }
  mathText_.TextOut(dx, dy, painted, canvas);
}

}  // namespace quelvor
