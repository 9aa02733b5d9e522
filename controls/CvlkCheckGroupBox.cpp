/*
 * Collapsible group boxes, one of them with a check box in its caption. TvlkGroupBox keeps the
 * caption, the expanded state and the toggle square, and it collapses by setting a fixed height
 * and switching off its layout. A call to SetExpanded made before the first paint is held back and
 * applied by that paint. TvlkCheckGroupBox paints the frame, check box, caption and toggle and
 * then calls the base paintEvent. Its checked state, ANDed with its own enabled state, is passed
 * on to every child widget, including children added later.
 */
#include "controls/CvlkCheckGroupBox.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

#include "controls/CvlkEnabledGroupBox.h"

namespace quelvor {
namespace {

// Size of the chevron toggle square, at the frame's top-right corner; the hit test and the hover
// test both use this square.
constexpr int kToggleWidth = 11;
constexpr int kToggleHeight = 13;
// X where the caption text starts. It leaves room for the 13-pixel check box that starts at x = 3.
constexpr int kCaptionLeft = 21;

int CaptionTextHeight(const QWidget& widget) { return widget.fontMetrics().height(); }

}  // namespace

// Returns two polylines, each three points wide and one pixel apart, which together draw one thick
// chevron between x = r - 9 and x = r - 2. The value d shifts the chevron down from the frame top,
// so that DrawToggle can stack two of them.
std::array<TvlkChevron, 2> ToggleChevron(int r, int t, int d, bool pointingUp) {
  // Rows of the upward chevrons; pointing down swaps them.
  const int outer = pointingUp ? 4 : 1, tip = pointingUp ? 1 : 4, end = pointingUp ? 5 : 0;
  const int innerTip = pointingUp ? 2 : 3;
  return {TvlkChevron{QPoint(r - 9, t + d + outer), QPoint(r - 6, t + d + tip), QPoint(r - 2, t + d + end)},
          TvlkChevron{QPoint(r - 8, t + d + outer), QPoint(r - 6, t + d + innerTip), QPoint(r - 3, t + d + end)}};
}

// ---- TvlkGroupBox

TvlkGroupBox::TvlkGroupBox(QWidget* parent) : QWidget(parent) {
  // The caption strip's height depends on the font, so the margins are set here and set again when
  // the font changes.
  UpdateMargins();
  // A first guess from the unsized width; resizeEvent and DrawToggle put it at the frame's real
  // corner.
  toggleArea_ = QRect(width() - kToggleWidth, 0, kToggleWidth, kToggleHeight);
}

void TvlkGroupBox::SetCaption(const QString& caption) {
  caption_ = caption;
  // Caption width enters minimumSizeHint, so the layout must ask again.
  updateGeometry();
  update();
}

void TvlkGroupBox::SetCollapsable(bool collapsable) {
  collapsable_ = collapsable;
  update();
}

QRect TvlkGroupBox::FrameRect() const {
  // The frame's top line runs through the middle of the caption text. With a font height of 16,
  // top = 7, and CollapsedHeight is then 7 + 13 = 20.
  const int top = CaptionTextHeight(*this) / 2 - 1;
  return QRect(QPoint(0, top), QPoint(width() - 1, height() - 1));
}

void TvlkGroupBox::SetExpanded(bool expanded) {
  if (!painted_) {
    pendingExpand_ = true;
    pendingExpanded_ = expanded;
    return;
  }
  // Nothing changes on a box that is not collapsable, or when the state is already the one asked
  // for. This also keeps expandedHeight_ from being overwritten by the collapsed height.
  if (!collapsable_ || expanded == expanded_) return;
  ApplyExpanded(expanded);
}

void TvlkGroupBox::ApplyExpanded(bool expanded) {
  expanded_ = expanded;
  if (expanded) {
    // Clears the fixed height that collapsing set, so the box can grow back to the height it had
    // before.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (layout()) layout()->setEnabled(true);
    resize(width(), expandedHeight_);
  } else {
    // Remembered so that expanding can restore it.
    expandedHeight_ = height();
    // The children keep their places below the strip, out of sight.
    if (layout()) layout()->setEnabled(false);
    setFixedHeight(CollapsedHeight());
  }
  update();
  emit collapseExpand();
}

QSize TvlkGroupBox::minimumSizeHint() const {
  QSize size = QWidget::minimumSizeHint();
  // The extra 2 pixels match the padding that CaptionRect gives the text. For example, a 50-pixel
  // caption gives at least 21 + 52 + 2 + 11 = 86 pixels of width.
  const int captionWidth = caption_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(caption_) + 2;
  size.setWidth(std::max(size.width(), kCaptionLeft + captionWidth + 2 + kToggleWidth));
  return size;
}

void TvlkGroupBox::UpdateMargins() {
  // Children stay below the caption strip.
  setContentsMargins(6, CaptionTextHeight(*this) / 2 + 12, 6, 6);
}

void TvlkGroupBox::paintEvent(QPaintEvent*) {
  painted_ = true;
  // Applies an expand or collapse that was requested before the widget was first painted.
  // Collapsable is checked again here, because it may have changed since the request.
  if (pendingExpand_) {
    pendingExpand_ = false;
    if (collapsable_ && pendingExpanded_ != expanded_) ApplyExpanded(pendingExpanded_);
  }
}

void TvlkGroupBox::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateMargins();
  if (event->type() == QEvent::EnabledChange) EnabledChanged();
}

void TvlkGroupBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QRect frame = FrameRect();
  // The toggle follows the frame's right edge whenever the width changes.
  toggleArea_ = QRect(frame.right() + 1 - kToggleWidth, frame.top(), kToggleWidth, kToggleHeight);
}

void TvlkGroupBox::EnabledChanged() { SetChildrenEnabled(*this, isEnabled()); }

void TvlkGroupBox::DrawToggle(QPainter& painter, const QColor& color) {
  const QRect frame = FrameRect();
  const int right = frame.right() + 1;
  painter.setPen(color);
  // Two chevrons, 2 and 6 pixels below the frame top. They point up while expanded and down while
  // collapsed.
  for (const int d : {2, 6}) {
    for (const TvlkChevron& line : ToggleChevron(right, frame.top(), d, expanded_))
      painter.drawPolyline(line.data(), static_cast<int>(line.size()));
  }
  // Stored again on each paint, so that the hit test matches what was drawn.
  toggleArea_ = QRect(right - kToggleWidth, frame.top(), kToggleWidth, kToggleHeight);
}

// ---- TvlkCheckGroupBox

TvlkCheckGroupBox::TvlkCheckGroupBox(QWidget* parent) : TvlkGroupBox(parent) {
  // Needed so that mouseMoveEvent sees movement without a button held, which drives the toggle's
  // hover colour.
  setMouseTracking(true);
  // The box is its caption's check box for the keyboard; a click elsewhere
  // in it must not take the focus from the field typed in.
  setFocusPolicy(Qt::TabFocus);
}

TvlkCheckGroupBox::TvlkCheckGroupBox(const QString& caption, QWidget* parent) : TvlkCheckGroupBox(parent) {
  SetCaption(caption);
}

void TvlkCheckGroupBox::SetChecked(bool checked) {
  // A repeated value returns early, so the check signal is not emitted twice for one change.
  if (checked == checked_) return;
  checked_ = checked;
  // Disables the children when the box is unchecked and enables them when it is checked.
  PassEnabledOn();
  // Checking a collapsed box opens it.
  if (Collapsable() && checked && !Expanded()) SetExpanded(true);
  update();
  // Together with UserToggled, a user's flip emits check exactly once, whichever way the flag is
  // set; a change made in code emits it only when the flag is set.
  if (fireOnCheckAtPropChange_) emit check();
}

void TvlkCheckGroupBox::SetEnabledCaption(bool enabledCaption) {
  if (enabledCaption == enabledCaption_) return;
  enabledCaption_ = enabledCaption;
  update();
}

void TvlkCheckGroupBox::SetFlat(bool flat) {
  if (flat == flat_) return;
  flat_ = flat;
  update();
}

void TvlkCheckGroupBox::PassEnabledOn() { SetChildrenEnabled(*this, isEnabled() && checked_); }

void TvlkCheckGroupBox::EnabledChanged() { PassEnabledOn(); }

void TvlkCheckGroupBox::childEvent(QChildEvent* event) {
  TvlkGroupBox::childEvent(event);
  // A control put into an unchecked box starts disabled.
  if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType()) {
    auto* child = static_cast<QWidget*>(event->child());
    // Top-level windows are skipped, so a dialog parented to the box is not disabled with its
    // contents.
    if (!child->isWindow()) child->setEnabled(isEnabled() && checked_);
  }
}

QRect TvlkCheckGroupBox::CheckBoxRect() const {
  constexpr int kBoxSize = 13;
  // Centres the 13-pixel box on the caption line. With a 17-pixel font it sits at y = 2; fonts
  // smaller than 13 pixels clamp it to y = 0.
  return QRect(3, std::max(0, (CaptionTextHeight(*this) - kBoxSize) / 2), kBoxSize, kBoxSize);
}

QRect TvlkCheckGroupBox::CaptionRect() const {
  if (Caption().isEmpty()) return {};
  const int textWidth = fontMetrics().horizontalAdvance(Caption());
  return QRect(kCaptionLeft, 0, textWidth + 2, CaptionTextHeight(*this));
}

QRect TvlkCheckGroupBox::CaptionHitArea() const {
  if (Caption().isEmpty()) return CheckBoxRect();
  // Runs from the check box to the frame's right edge, which overlaps the toggle square. For that
  // reason mouseReleaseEvent tests the toggle first.
  return QRect(CheckBoxRect().topLeft(), QPoint(FrameRect().right(), CheckBoxRect().bottom()));
}

void TvlkCheckGroupBox::PaintFrame(QPainter& painter, const QRect& captionRect) const {
  const QRect frame = FrameRect();
  const int gapFrom = captionRect.isNull() ? CheckBoxRect().left() - 2 : CheckBoxRect().left() - 2;
  const int gapTo = captionRect.isNull() ? CheckBoxRect().right() + 2 : captionRect.right() + 1;
  auto lines = [&](const QRect& r) {
    // The top line is broken between gapFrom and gapTo, so the check box and the caption sit in a
    // gap in the frame.
    painter.drawLine(r.left(), r.top(), gapFrom, r.top());
    painter.drawLine(gapTo, r.top(), r.right(), r.top());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
  };
  // Etched: a light copy one pixel right and down, the shadow in place.
  const QRect inner = frame.adjusted(0, 0, -1, -1);
  painter.setPen(palette().color(QPalette::Light));
  lines(inner.translated(1, 1));
  painter.setPen(palette().color(QPalette::Dark));
  lines(inner);
}

void TvlkCheckGroupBox::PaintCheckBox(QPainter& painter) const {
  QStyleOptionButton option;
  option.initFrom(this);
  option.rect = CheckBoxRect();
  // Hover and focus bits from initFrom are cleared, so the indicator shows only the checked state;
  // focus is drawn separately below.
  option.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_MouseOver | QStyle::State_HasFocus);
  option.state |= checked_ ? QStyle::State_On : QStyle::State_Off;
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Focus is drawn around the caption text, or around the box alone when there is no caption.
    focus.rect = CaptionRect().isNull() ? CheckBoxRect().adjusted(-1, -1, 1, 1) : CaptionRect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
  if (flat_) {
    painter.setPen(palette().color(QPalette::Button));
    // In the flat style, the button colour covers the style's bevel inside the box and a dark
    // square outlines it.
    painter.drawRect(CheckBoxRect().adjusted(1, 1, -1, -1));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(CheckBoxRect());
  }
}

void TvlkCheckGroupBox::PaintCaption(QPainter& painter, const QRect& captionRect) const {
  if (captionRect.isNull()) return;
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  // The caption is drawn normally when the box is checked, or when EnabledCaption is false. Only
  // an unchecked box with EnabledCaption set gets the embossed look below.
  if (checked_ || !enabledCaption_) {
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(captionRect, flags, Caption());
    return;
  }
  // Embossed like disabled text.
  painter.setPen(palette().color(QPalette::Light));
  painter.drawText(captionRect.translated(1, 1), flags, Caption());
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawText(captionRect, flags, Caption());
}

void TvlkCheckGroupBox::paintEvent(QPaintEvent* event) {
  {
    // The painter lives in its own scope and ends before the base paintEvent runs. That base call
    // may apply a pending collapse, which resizes the widget.
    QPainter painter(this);
    const QRect captionRect = CaptionRect();
    PaintFrame(painter, captionRect);
    PaintCheckBox(painter);
    PaintCaption(painter, captionRect);
    if (Collapsable())
      DrawToggle(painter, palette().color(toggleHot_ ? QPalette::Highlight : QPalette::Dark));
  }
  TvlkGroupBox::paintEvent(event);
}

void TvlkCheckGroupBox::mousePressEvent(QMouseEvent* event) {
  // The press is accepted so it does not reach the parent. mouseDown is emitted only while the box
  // is checked.
  event->accept();
  if (checked_) emit mouseDown();
}

// A double click is swallowed, so it neither flips the box nor reaches the parent.
void TvlkCheckGroupBox::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void TvlkCheckGroupBox::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (Collapsable() && ToggleArea().contains(at)) {
    SetExpanded(!Expanded());
  } else if (CaptionHitArea().contains(at)) {
    UserToggled();
  }
  // clicked fires for any left release inside the box while it is checked, including right after a
  // caption click has checked it.
  if (checked_ && rect().contains(at)) emit clicked();
}

void TvlkCheckGroupBox::UserToggled() {
  SetChecked(!checked_);
  if (!fireOnCheckAtPropChange_) emit check();
}

void TvlkCheckGroupBox::keyPressEvent(QKeyEvent* event) {
  // Only a plain Space flips the box. Other keys, Tab among them, go to the base class.
  if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
    TvlkGroupBox::keyPressEvent(event);
    return;
  }
  event->accept();
  UserToggled();
  // As with the mouse, clicked follows only when the box ends up checked.
  if (checked_) emit clicked();
}

void TvlkCheckGroupBox::focusInEvent(QFocusEvent* event) {
  TvlkGroupBox::focusInEvent(event);
  // Repaints so that the focus rectangle drawn by PaintCheckBox appears or disappears.
  update();
}

void TvlkCheckGroupBox::focusOutEvent(QFocusEvent* event) {
  TvlkGroupBox::focusOutEvent(event);
  update();
}

void TvlkCheckGroupBox::mouseMoveEvent(QMouseEvent* event) {
  const bool hot = Collapsable() && ToggleArea().contains(event->position().toPoint());
  // Repaints only when the hover state changes, not on every move.
  if (hot != toggleHot_) {
    toggleHot_ = hot;
    update();
  }
  event->accept();
}

void TvlkCheckGroupBox::leaveEvent(QEvent* event) {
  TvlkGroupBox::leaveEvent(event);
  // Leaving the widget never produces a move outside the toggle, so the hover state is cleared
  // here.
  if (toggleHot_) {
    toggleHot_ = false;
    update();
  }
}

}  // namespace quelvor
