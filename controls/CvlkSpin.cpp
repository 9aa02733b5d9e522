#include "controls/CvlkSpin.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "controls/CvlkNumInpModel.h"
#include "controls/vlkFilteredPaste.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

// The platform timer behind a speed button; precise, so a step never comes early.
class QtRepeatTimer final : public TvlkRepeatTimer {
 public:
  QtRepeatTimer() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (timeout) timeout();
    });
  }
  void Start(int intervalMs) override { timer_.start(intervalMs); }
  void SetInterval(int intervalMs) override { timer_.setInterval(intervalMs); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

constexpr int kGlyphWidth = 9;
constexpr int kGlyphHeight = 6;

// A black triangle of rows 1, 3, 5 and 7 pixels wide on a transparent 9 x 6
// field, with one empty row above and below.
// Larger fonts get the same triangle drawn larger.
QPixmap TriangleGlyph(bool pointsUp, qreal scale) {
  if (scale <= 1) {
    QImage image(kGlyphWidth, kGlyphHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int row = 0; row < 4; ++row) {
      const int width = 1 + 2 * row;
      const int y = pointsUp ? 1 + row : kGlyphHeight - 2 - row;
      for (int x = (kGlyphWidth - width) / 2; x < (kGlyphWidth + width) / 2; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    }
    return QPixmap::fromImage(image);
  }
  QPixmap pixmap(qRound(kGlyphWidth * scale), qRound(kGlyphHeight * scale));
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  const qreal apex = pointsUp ? 1 : 5;
  const qreal base = pointsUp ? 5 : 1;
  painter.drawPolygon(QPolygonF({QPointF(4.5, apex), QPointF(8.5, base), QPointF(0.5, base)}));
  return pixmap;
}

bool IsLeaving(const QFocusEvent& event) {
  // Switching windows or opening a menu is not leaving the field.
  return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

constexpr int kSpinButtonWidth = 20;
constexpr int kSpinButtonHeight = 25;
constexpr int kMinimumSpinButtonWidth = 15;
constexpr int kEditButtonWidth = 15;
constexpr int kEditButtonHeight = 17;
constexpr int kWindowBorderHeight = 1;

}  // namespace

// ---- TvlkTimerSpeedButton

TvlkTimerSpeedButton::TvlkTimerSpeedButton(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  connect(this, &QAbstractButton::clicked, this, &TvlkTimerSpeedButton::clickRun);
}

TvlkTimerSpeedButton::~TvlkTimerSpeedButton() = default;

void TvlkTimerSpeedButton::SetRepeatTimer(std::unique_ptr<TvlkRepeatTimer> timer) {
  timer_ = std::move(timer);
  if (timer_) timer_->timeout = [this] { RepeatStep(); };
}

void TvlkTimerSpeedButton::SetFocusRectShown(bool shown) {
  if (shown == focusRect_) return;
  focusRect_ = shown;
  update();
}

void TvlkTimerSpeedButton::mousePressEvent(QMouseEvent* event) {
  QToolButton::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  held_ = true;
  emit leftPressed();
  if (!repeatAllowed_) return;
  if (!timer_) SetRepeatTimer(std::make_unique<QtRepeatTimer>());
  timer_->Start(TvlkRepeatTiming::kFirstDelayMs);
}

void TvlkTimerSpeedButton::RepeatStep() {
  timer_->SetInterval(TvlkRepeatTiming::kRepeatMs);
  if (!held_) {
    timer_->Stop();
    return;
  }
  // Only while the button is still shown pressed, i.e. the mouse is over it.
  if (isDown()) emit clickRun();
}

void TvlkTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  QToolButton::mouseReleaseEvent(event);  // clicks once when released over the button
  if (event->button() != Qt::LeftButton) return;
  held_ = false;
  if (timer_) timer_->Stop();
}

void TvlkTimerSpeedButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  if (!focusRect_) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  const int shift = isDown() ? 1 : 0;
  option.rect = rect().adjusted(3, 3, -3, -3).translated(shift, shift);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

// ---- TvlkSpinButton

TvlkSpinButton::TvlkSpinButton(QWidget* parent)
    : QWidget(parent), up_(new TvlkTimerSpeedButton(this)), down_(new TvlkTimerSpeedButton(this)), focused_(up_) {
  setFocusPolicy(Qt::NoFocus);
  setMinimumWidth(kMinimumSpinButtonWidth);
  for (TvlkTimerSpeedButton* button : {up_, down_}) {
    connect(button, &TvlkTimerSpeedButton::leftPressed, this, [this, button] { ButtonPressed(button); });
  }
  SetUpGlyph({});
  SetDownGlyph({});
  connect(up_, &TvlkTimerSpeedButton::clickRun, this, &TvlkSpinButton::upClick);
  connect(down_, &TvlkTimerSpeedButton::clickRun, this, &TvlkSpinButton::downClick);
  resize(kSpinButtonWidth, kSpinButtonHeight);
}

QSize TvlkSpinButton::sizeHint() const { return {kSpinButtonWidth, kSpinButtonHeight}; }

void TvlkSpinButton::SetUpGlyph(const QPixmap& glyph) {
  upGlyph_ = glyph;
  up_->setIcon(glyph.isNull() ? TriangleGlyph(true, glyphScale_) : glyph);
  up_->setIconSize(up_->icon().availableSizes().value(0, QSize(kGlyphWidth, kGlyphHeight)));
}

void TvlkSpinButton::SetDownGlyph(const QPixmap& glyph) {
  downGlyph_ = glyph;
  down_->setIcon(glyph.isNull() ? TriangleGlyph(false, glyphScale_) : glyph);
  down_->setIconSize(down_->icon().availableSizes().value(0, QSize(kGlyphWidth, kGlyphHeight)));
}

void TvlkSpinButton::SetGlyphScale(qreal scale) {
  if (scale == glyphScale_) return;
  glyphScale_ = scale;
  SetUpGlyph(upGlyph_);
  SetDownGlyph(downGlyph_);
}

void TvlkSpinButton::SetFlat(bool flat) {
  if (flat == flat_) return;
  flat_ = flat;
  up_->setAutoRaise(flat);
  down_->setAutoRaise(flat);
  LayOutButtons();
}

void TvlkSpinButton::LayOutButtons() {
  const TvlkSpinHalves halves = SpinButtonHalves(height(), flat_);
  up_->setGeometry(0, 0, width(), halves.upHeight);
  down_->setGeometry(0, halves.downTop, width(), halves.downHeight);
}

void TvlkSpinButton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutButtons();
}

void TvlkSpinButton::ButtonPressed(TvlkTimerSpeedButton* button) {
  SetFocusedButton(button);
  QWidget* control = focusControl_;
  if (control && (control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && !control->hasFocus()) {
    control->setFocus(Qt::OtherFocusReason);
  } else if ((focusPolicy() & Qt::TabFocus) && isEnabled() && !hasFocus()) {
    setFocus(Qt::MouseFocusReason);
  }
}

void TvlkSpinButton::SetFocusedButton(TvlkTimerSpeedButton* button) {
  if (!(focusPolicy() & Qt::TabFocus) || !isEnabled() || button == focused_) return;
  focused_->SetFocusRectShown(false);
  focused_ = button;
  if (hasFocus()) focused_->SetFocusRectShown(true);
}

void TvlkSpinButton::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  focused_->SetFocusRectShown(true);
}

void TvlkSpinButton::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  focused_->SetFocusRectShown(false);
}

void TvlkSpinButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      SetFocusedButton(up_);
      up_->click();
      break;
    case Qt::Key_Down:
      SetFocusedButton(down_);
      down_->click();
      break;
    case Qt::Key_Space:
      focused_->click();
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

// ---- TvlkSpinEdit

TvlkSpinEdit::TvlkSpinEdit(QWidget* parent)
    : QLineEdit(parent), button_(new TvlkSpinButton(this)), boxes_(&PlatformMessageBoxes()) {
  button_->resize(kEditButtonWidth, kEditButtonHeight);
  button_->SetFocusControl(this);
  button_->setCursor(Qt::ArrowCursor);
  connect(button_, &TvlkSpinButton::upClick, this, &TvlkSpinEdit::StepUp);
  connect(button_, &TvlkSpinButton::downClick, this, &TvlkSpinEdit::StepDown);
  // Connected before anyone else, so every handler of an edit reads the new value.
  const auto takeText = [this](const QString& text) {
    if (!writingText_) model_.SetText(ToUtf8(text));
  };
  connect(this, &QLineEdit::textEdited, this, takeText);
  connect(this, &QLineEdit::textChanged, this, takeText);
  ShowModelText();
  FitToFont();
  PlaceButton();
}

void TvlkSpinEdit::ShowModelText() {
  writingText_ = true;
  setText(ToQString(model_.Text()));
  writingText_ = false;
}

void TvlkSpinEdit::SetValue(int value) {
  model_.SetValue(value);
  ShowModelText();
}

void TvlkSpinEdit::StepUp() { Step(true); }

void TvlkSpinEdit::StepDown() { Step(false); }

void TvlkSpinEdit::Step(bool up) {
  const int before = model_.EnteredValue();
  if (!(up ? model_.StepUp() : model_.StepDown())) {
    QApplication::beep();
    return;
  }
  ShowModelText();
  ReportEntered(before);
}

void TvlkSpinEdit::ReportEntered(int before) {
  if (model_.EnteredValue() != before) emit valueEntered(model_.EnteredValue());
}

void TvlkSpinEdit::UpdateEditing() { QLineEdit::setReadOnly(model_.ReadOnly() || !model_.EditorEnabled()); }

void TvlkSpinEdit::SetEditorEnabled(bool enabled) {
  model_.SetEditorEnabled(enabled);
  UpdateEditing();
}

void TvlkSpinEdit::SetReadOnly(bool readOnly) {
  model_.SetReadOnly(readOnly);
  UpdateEditing();
}

void TvlkSpinEdit::SetFlat(bool flat) {
  if (flat == button_->Flat()) return;
  button_->SetFlat(flat);
  setFrame(!flat);
  PlaceButton();
}

void TvlkSpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    event->key() == Qt::Key_Up ? StepUp() : StepDown();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enters the typed value; not into the text, but on to the dialog's
    // default button, unless the text was refused.
    event->setAccepted(!CheckInput());
    return;
  }
  // Pasted text passes the key filter too. Other control combinations are
  // the edit's commands (cut, undo); the editor being off makes the edit
  // read-only for them.
  if (event->matches(QKeySequence::Paste)) {
    PasteChecked();
    event->accept();
    return;
  }
  const QString typed = event->text();
  const bool command = event->modifiers() & Qt::ControlModifier;
  if (!command && typed.size() == 1 && !model_.AcceptsChar(typed.at(0).unicode())) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TvlkSpinEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::MouseFocusReason) selectAll();
}

void TvlkSpinEdit::ReturnFocus() {
  selectAll();
  setFocus(Qt::OtherFocusReason);
}

bool TvlkSpinEdit::CheckInput() {
  const int before = model_.EnteredValue();
  const std::string refusal = model_.RefusalMessage();
  if (model_.Enter() != TvlkSpinEditModel::TextCheck::Accepted) {
    // A fraction, a stray character or a number outside the limits is
    // refused, never rounded, cut to the digits typed before it or limited.
    checking_ = true;
    boxes_->Error(this, ToQString(refusal));
    checking_ = false;
    model_.Revert();
    ShowModelText();
    ReturnFocus();
    return false;
  }
  if (text() != ToQString(model_.Text())) ShowModelText();  // written from the value
  ReportEntered(before);
  return true;
}

void TvlkSpinEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (checking_ || !IsLeaving(*event)) return;
  if (model_.CheckText() == TvlkSpinEditModel::TextCheck::Accepted) emit exited();
  CheckInput();
}

bool TvlkSpinEdit::AcceptsTyped(char32_t key) const { return key >= 32 && model_.AcceptsChar(key); }

bool TvlkSpinEdit::PasteChecked(QClipboard::Mode mode) {
  const TvlkCharFilter filter = AcceptingAsTyped([this](char32_t key) { return AcceptsTyped(key); });
  const bool pasted =
      model_.EditorEnabled() && !model_.ReadOnly() && PasteFiltered(*this, filter, maxLength(), mode);
  if (!pasted) QApplication::beep();
  return pasted;
}

void TvlkSpinEdit::contextMenuEvent(QContextMenuEvent* event) {
  ExecContextMenuWithCheckedPaste(*this, *event, [this](QClipboard::Mode mode) { PasteChecked(mode); });
}

void TvlkSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (!MiddleButtonPastesChecked(*this, *event, [this](QClipboard::Mode mode) { PasteChecked(mode); }))
    QLineEdit::mouseReleaseEvent(event);
}

void TvlkSpinEdit::dropEvent(QDropEvent* event) {
  const QString dropped = event->mimeData()->text();
  const auto insert =
      FilteredInsert(dropped, text(), AcceptingAsTyped([this](char32_t key) { return AcceptsTyped(key); }));
  if (!insert || *insert != dropped) {
    event->ignore();
    return;
  }
  QLineEdit::dropEvent(event);
}

void TvlkSpinEdit::FitToFont() {
  // The buttons grow with larger fonts.
  const int fontHeight = fontMetrics().height();
  const int buttonWidth = std::max(kEditButtonWidth, fontHeight);
  button_->resize(buttonWidth, button_->height());
  button_->SetGlyphScale(static_cast<qreal>(buttonWidth) / kEditButtonWidth);
  const int systemFontHeight = QFontMetrics(QApplication::font()).height();
  setMinimumHeight(SpinEditMinimumHeight(fontMetrics().height(), systemFontHeight, kWindowBorderHeight));
}

QSize TvlkSpinEdit::sizeHint() const {
  const QSize hint = QLineEdit::sizeHint();
  return {hint.width(), std::max(hint.height(), minimumHeight())};
}

QSize TvlkSpinEdit::minimumSizeHint() const {
  const QSize hint = QLineEdit::minimumSizeHint();
  return {hint.width() + button_->width(), std::max(hint.height(), minimumHeight())};
}

void TvlkSpinEdit::PlaceButton() {
  const int buttonWidth = button_->width();
  if (button_->Flat()) {
    button_->setGeometry(width() - buttonWidth, 1, buttonWidth, height() - 3);
  } else {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    button_->setGeometry(width() - buttonWidth - frame, frame, buttonWidth, height() - 2 * frame);
  }
  // The text never runs under the buttons.
  setTextMargins(0, 0, buttonWidth + 2, 0);
}

void TvlkSpinEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceButton();
}

void TvlkSpinEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    FitToFont();
    PlaceButton();
  }
}

}  // namespace quelvor
