/*
 * Paints and manages a line-style picker: a combo box whose seven items are drawn as lines in the
 * current colour and width, linked to an optional width spin box and an optional colour combo.
 * DrawLineItem paints both the drop-down rows, through the item delegate, and the closed box,
 * through paintEvent. The style combo keeps style, width and colour as its own state and pushes
 * them to the linked widgets. Whichever side changes, it enforces the rule that dashed and dotted
 * styles stay one pixel wide. Width, colour and user selections emit StyleChange, while
 * SetLineStyle and SetShowNames only repaint.
 */
#include "controls/CvlkLineComboBox.h"


#include <algorithm>
#include <array>

#include "controls/vlkQtIniValues.h"

namespace quelvor {

namespace {

// Number of combo items and of style names. Item index i stands for static_cast<PenStyle>(i)
// everywhere in this file, so the names follow that order.
constexpr int kStyleItems = 7;  // Solid .. InsideFrame
// Fixed English names, as in settings files.
constexpr std::array<const char*, kStyleItems> kStyleNames = {"Solid",      "Dash",  "Dot",    "DashDot",
                                                             "DashDotDot", "Clear", "Pattern"};

}  // namespace

// True only for the four dashed and dotted styles. Such styles are drawn without a width number,
// and choosing one resets the width to 1.
bool IsThinOnlyStyle(PenStyle style) {
  return style == PenStyle::Dash || style == PenStyle::Dot || style == PenStyle::DashDot ||
         style == PenStyle::DashDotDot;
}

// The painter's brush fills the background and its pen is the text colour.
void DrawLineItem(QPainter& painter, const QRect& rect, PenStyle style, int lineWidth, const QColor& lineColor,
                  bool showNames) {
  // Brush and pen are read before drawing because the line pen replaces the painter's pen. The
  // text pen is put back for the number and the name.
  const QBrush background = painter.brush();
  const QPen textPen = painter.pen();
  const QFontMetrics metrics = painter.fontMetrics();
  const int left = rect.left(), right = rect.left() + rect.width();
  painter.fillRect(rect, background);
  // c reserves a right-hand column as wide as the longest name plus a space, so every row's line
  // ends at the same x. It is 0 when names are hidden.
  const int c = showNames ? metrics.horizontalAdvance(QStringLiteral("DashDotDot ")) : 0;
  const int y = rect.top() + rect.height() / 2;
  const int textTop = rect.top() + (rect.height() - metrics.height()) / 2;
  QPen linePen(lineColor, 1, ToQtPenStyle(style), Qt::FlatCap);
  if (IsThinOnlyStyle(style)) {
    painter.setPen(linePen);
    painter.drawLine(left + 3, y, right - c - 3, y);
  } else {
    const QString number = QString::number(lineWidth);
    // Clamps the pen to the row height minus 4 so a thick line stays inside its row. For example,
    // width 10 in a 12-pixel row draws 8 pixels, and a negative width becomes 0.
    linePen.setWidth(std::max(0, std::min(lineWidth, rect.height() - 4)));
    // x is where the line stops, leaving room for the width digits and 7 pixels of spacing before
    // the name column.
    const int x = right - c - metrics.horizontalAdvance(number) - 7;
    painter.setPen(linePen);
    painter.drawLine(left + 3, y, x, y);
    // A wide pen's ends may overrun: clear beside the line.
    painter.fillRect(QRect(x, rect.top(), right - x, rect.height()), background);
    // Also clears the 3-pixel left margin, where the wide pen's start may overrun.
    painter.fillRect(QRect(left, rect.top(), 3, rect.height()), background);
    painter.setPen(textPen);
    // The width number starts 2 pixels after the line's end.
    painter.drawText(QPoint(x + 2, textTop + metrics.ascent()), number);
  }
  painter.setPen(textPen);
  if (showNames) {
    // Clamped so an out-of-range style value cannot index past the name table.
    const int item = std::clamp(static_cast<int>(style), 0, kStyleItems - 1);
    painter.drawText(QPoint(right - c, textTop + metrics.ascent()), QString::fromLatin1(kStyleNames[item]));
  }
}

// -------------------------------------------------------- TvlkLineWidthUpDown

TvlkLineWidthUpDown::TvlkLineWidthUpDown(QWidget* parent) : QSpinBox(parent) {
  // Widths 0 to 10, starting at 1 to match the style combo's default width.
  setRange(0, 10);
  setSingleStep(1);
  setValue(1);
  // Forwards only changes not made through SetPosition, so a width pushed in by the combo does not
  // echo back into it.
  connect(this, &QSpinBox::valueChanged, this, [this] {
    if (!setting_ && changeHook_) changeHook_();
  });
}

void TvlkLineWidthUpDown::SetPosition(int position) {
  // setValue emits valueChanged at once, while setting_ is still true, which mutes the hook for
  // this move.
  setting_ = true;
  setValue(position);
  setting_ = false;
}

// ------------------------------------------------------------ TvlkLineComboBox

TvlkLineComboBox::TvlkLineComboBox(QWidget* parent) : QComboBox(parent) {}

// ------------------------------------------------------- TvlkLineStyleComboBox

TvlkLineStyleComboBox::TvlkLineStyleComboBox(QWidget* parent) : TvlkLineComboBox(parent) {
  // Drop-down rows are painted by DrawItem, with the row number used as the style.
  setItemDelegate(new OwnerDrawDelegate(this, [this](QPainter& painter, const QRect& rect, int row, const QString&) {
    DrawItem(painter, rect, row);
  }));
  // The digit texts are never shown, because both the delegate and paintEvent paint over them.
  for (int i = 0; i < kStyleItems; ++i) addItem(QString::number(i));
  setCurrentIndex(0);
  // activated fires only on a user choice, so setCurrentIndex calls elsewhere never re-enter
  // UserSelected.
  connect(this, &QComboBox::activated, this, &TvlkLineStyleComboBox::UserSelected);
}

TvlkLineStyleComboBox::~TvlkLineStyleComboBox() {
  // The hook captures this, so it is cleared before the spin box can call into a destroyed combo.
  if (upDown_) upDown_->SetChangeHook({});
}

void TvlkLineStyleComboBox::MoveUpDown(int position) {
  if (upDown_) upDown_->SetPosition(position);
}

void TvlkLineStyleComboBox::SetLineStyle(PenStyle style) {
  if (style == lineStyle_) return;
  lineStyle_ = style;
  setCurrentIndex(static_cast<int>(style));
  // A thin-only style forces width 1 and moves the spin box silently. No StyleChange is emitted
  // here.
  if (IsThinOnlyStyle(style)) {
    lineWidth_ = 1;
    MoveUpDown(1);
  }
  update();
}

void TvlkLineStyleComboBox::SetLineWidth(std::int16_t width) {
  if (width == lineWidth_) return;
  lineWidth_ = width;
  MoveUpDown(width);
  // A width above 1 cannot keep a dashed or dotted style, so the style falls back to Solid (item
  // 0).
  if (width > 1 && IsThinOnlyStyle(lineStyle_)) {
    lineStyle_ = PenStyle::Solid;
    setCurrentIndex(0);
  }
  update();
  emit StyleChange();
}

void TvlkLineStyleComboBox::SetLineColor(ColorValue color) {
  if (color == lineColor_) return;
  lineColor_ = color;
  // With a colour combo linked, this returns without repainting or emitting, leaving both to
  // ColorChanged.
  if (colorCombo_) {
    colorCombo_->SetSelectedColor(color);  // reports back through ColorChanged
    return;
  }
  update();
  emit StyleChange();
}

void TvlkLineStyleComboBox::SetShowNames(bool value) {
  if (value == showNames_) return;
  showNames_ = value;
  if (colorCombo_) colorCombo_->SetShowNames(value);
  update();
}

void TvlkLineStyleComboBox::UserSelected(int item) {
  lineStyle_ = static_cast<PenStyle>(item);
  // Repaints only when the width had to shrink, because the new style already shows as the current
  // item.
  if (IsThinOnlyStyle(lineStyle_) && lineWidth_ > 1) {
    lineWidth_ = 1;
    MoveUpDown(1);
    update();
  }
  emit StyleChange();
}

void TvlkLineStyleComboBox::SetLineWidthUpDown(TvlkLineWidthUpDown* upDown) {
  // Detaches the old spin box's hook before linking the new one.
  if (upDown_) upDown_->SetChangeHook({});
  upDown_ = upDown;
  if (!upDown) return;
  upDown->SetChangeHook([this] { WidthChanged(); });
  // The new spin box takes the combo's width without reporting it back.
  upDown->SetPosition(lineWidth_);
}

void TvlkLineStyleComboBox::SetLineColorComboBox(TvlkLineColorComboBox* combo) {
  // Drops the connection to the previous colour combo, if there is one.
  disconnect(colorConnection_);
  colorCombo_ = combo;
  if (!combo) return;
  colorConnection_ = connect(combo, &TvlkLineColorComboBox::ColorChange, this, &TvlkLineStyleComboBox::ColorChanged);
  // The new combo is brought in line with this combo's colour and name setting.
  combo->SetSelectedColor(lineColor_);
  combo->SetShowNames(showNames_);
}

void TvlkLineStyleComboBox::WidthChanged() {
  // Called only through the hook, which is set only while upDown_ is linked.
  lineWidth_ = static_cast<std::int16_t>(upDown_->value());
  if (lineWidth_ > 1 && IsThinOnlyStyle(lineStyle_)) {
    lineStyle_ = PenStyle::Solid;
    setCurrentIndex(0);
  }
  update();
  emit StyleChange();
}

void TvlkLineStyleComboBox::ColorChanged() {
  lineColor_ = colorCombo_->SelectedColor();
  update();
  emit StyleChange();
}

// The items' texts are digits: room for a line, the width and the name.
QSize TvlkLineStyleComboBox::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  const int names = showNames_ ? metrics.horizontalAdvance(QStringLiteral("DashDotDot ")) : 0;
  // Adds room for the name column, two width digits and four font heights of line.
  return QComboBox::sizeHint() + QSize(names + metrics.horizontalAdvance(QStringLiteral("10")) + 4 * metrics.height(), 0);
}

// Returns the full hint so layouts never squeeze out the line or the name.
QSize TvlkLineStyleComboBox::minimumSizeHint() const { return sizeHint(); }

void TvlkLineStyleComboBox::DrawItem(QPainter& painter, const QRect& rect, int item) const {
  // The colour value is resolved against this widget's palette.
  DrawLineItem(painter, rect, static_cast<PenStyle>(item), lineWidth_, ToQColor(lineColor_, palette()), showNames_);
}

void TvlkLineStyleComboBox::paintEvent(QPaintEvent*) {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  PaintOwnerDrawnCombo(*this, option, [this](QPainter& painter, const QRect& rect, int row, const QString&) {
    // DrawLineItem fills with the painter's brush, so the closed box uses the button brush as its
    // background.
    painter.setBrush(palette().brush(QPalette::Button));
    DrawItem(painter, rect, row);
  });
}

}  // namespace quelvor
