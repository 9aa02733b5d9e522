/*
 * Keeps a caption label in step with a line edit. The edit holds its label through a guarded
 * pointer and places it from its own geometry on each move, resize and show. A TvlkEnhLabel calls
 * back through its change hook after its own moves, resizes, caption and font changes, so the edit
 * can place it again. The reposition_ flag stops that callback from starting a new placement while
 * the edit is moving the label itself. Label problems are raised as EvlkLabeledControl with a
 * numeric code.
 */
#include "controls/CvlkEf_Edit.h"

#include <QEvent>
#include <QMouseEvent>

#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

QString LabelName(const QString& editName) { return QStringLiteral("el_") + editName; }

// Code 1 is a parent mismatch and code 2 a label on another window; any other code gives the
// generic text.
QString LabeledControlMessage(int code, const QString& name) {
  switch (code) {
    case 1:
      return Tr("Cannot set label position. Label parent is different from %1 parent.").arg(name);
    case 2:
      return Tr("Cannot attach label to %1. Label and control must be on the same form!").arg(name);
    default:
      return Tr("Undefined exception (?)");
  }
}

}  // namespace

// ---------------------------------------------------------------- TvlkEnhLabel

TvlkEnhLabel::TvlkEnhLabel(QWidget* parent) : TvlkMathLabel(parent) {}

void TvlkEnhLabel::NotifyLabelChange() {
  if (changeHook_) changeHook_();
}

void TvlkEnhLabel::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  if (autoSize_) CaptionOrFontChanged();
}

void TvlkEnhLabel::SetCaption(const QString& caption) {
  setText(caption);
  CaptionOrFontChanged();
}

void TvlkEnhLabel::LayoutChanged() { CaptionOrFontChanged(); }

// The label is resized to fit first when AutoSize is on, so the owner places it by its new size.
void TvlkEnhLabel::CaptionOrFontChanged() {
  if (autoSize_) adjustSize();
  // Also with AutoSize: a hidden label gets its resize event only when shown,
  // and placing twice is harmless.
  NotifyLabelChange();
}

void TvlkEnhLabel::moveEvent(QMoveEvent* event) {
  TvlkMathLabel::moveEvent(event);
  NotifyLabelChange();
}

void TvlkEnhLabel::resizeEvent(QResizeEvent* event) {
  TvlkMathLabel::resizeEvent(event);
  NotifyLabelChange();
}

void TvlkEnhLabel::changeEvent(QEvent* event) {
  TvlkMathLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) CaptionOrFontChanged();
}

void TvlkEnhLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  TvlkMathLabel::mousePressEvent(event);
}

void TvlkEnhLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A click needs a left press followed by a left release inside the label; the press flag is
  // cleared on every release.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  TvlkMathLabel::mouseReleaseEvent(event);
  if (!click || !isEnabled()) return;
  emit Clicked();
  if (QWidget* focus = buddy()) focus->setFocus(Qt::MouseFocusReason);
}

// ---------------------------------------------------------- EvlkLabeledControl

EvlkLabeledControl::EvlkLabeledControl(int code, const QString& controlName)
    : std::runtime_error(ToUtf8(LabeledControlMessage(code, controlName))), code_(code) {}

// ----------------------------------------------------------- TvlkCustomLblEdit

TvlkCustomLblEdit::TvlkCustomLblEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QObject::objectNameChanged, this, &TvlkCustomLblEdit::Renamed);
}

TvlkCustomLblEdit::~TvlkCustomLblEdit() { FreeLabel(); }

void TvlkCustomLblEdit::CreateLabel() {
  if (label_) return;
  // The label is a sibling on the edit's parent, so both share the coordinate space that
  // PlaceLabel works in.
  auto* label = new TvlkEnhLabel(parentWidget());
  label->hide();
  label->setObjectName(LabelName(objectName()));
  label->setBuddy(this);
  label->SetChangeHook([this] { LabelChanged(); });
  label_ = label;
}

void TvlkCustomLblEdit::FreeLabel() {
  if (!label_) return;
  // Deleting a sibling is safe also while the common parent deletes its children.
  delete label_.data();
  label_ = nullptr;
}

void TvlkCustomLblEdit::PlaceLabel() {
  if (!label_) return;
  // Example with margin 8: an edit at (100, 50) sized 120x24 and a label 40 wide gives lpLeft x =
  // 100 - 40 - 8 = 52, and lpBottom y = 50 + 24 + 8 = 82; lpCustom leaves the label where it is.
  const QRect edit = geometry();
  const int m = labelMargin_;
  QPoint topLeft = label_->pos();
  switch (labelPos_) {
    case TLabelPos::lpTop:
      topLeft = {edit.left(), edit.top() - label_->height() - m};
      break;
    case TLabelPos::lpLeft:
      topLeft = {edit.left() - label_->width() - m, edit.top() + label_->LabelOffset(*this)};
      break;
    case TLabelPos::lpBottom:
      topLeft = {edit.left(), edit.top() + edit.height() + m};
      break;
    case TLabelPos::lpRight:
      topLeft = {edit.left() + edit.width() + m, edit.top() + label_->LabelOffset(*this)};
      break;
    case TLabelPos::lpCustom:
      break;
  }
  if (labelPos_ != TLabelPos::lpCustom) {
    // The label's own move report must not start another placement.
    const bool reposition = reposition_;
    reposition_ = false;
    label_->move(topLeft);
    reposition_ = reposition;
  }
  label_->setVisible(!isHidden());
}

void TvlkCustomLblEdit::LabelChanged() {
  if (reposition_ && labelPos_ != TLabelPos::lpCustom) PlaceLabel();
}

void TvlkCustomLblEdit::SetCaption(const QString& caption) {
  // SetLabelText creates a label before calling this; a TvlkEnhLabel goes through SetCaption so
  // that its owner hears of the change.
  if (auto* enhanced = qobject_cast<TvlkEnhLabel*>(label_.data()))
    enhanced->SetCaption(caption);
  else
    label_->setText(caption);
}

QString TvlkCustomLblEdit::LabelText() const {
  if (!label_) return {};
  QString caption = label_->text();
  // Only a colon is dropped: a caption set on the label itself may lack one.
  if (labelColon_ && caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  return caption;
}

void TvlkCustomLblEdit::SetLabelText(const QString& text) {
  if (!label_) {
    const bool reposition = reposition_;
    reposition_ = false;
    CreateLabel();
    reposition_ = reposition;
  }
  // Example: with LabelColon on, "Width" becomes "Width:", while "Width:" and an empty text stay
  // as given.
  const bool addColon = labelColon_ && !text.isEmpty() && !text.endsWith(QLatin1Char(':'));
  SetCaption(addColon ? text + QLatin1Char(':') : text);
}

bool TvlkCustomLblEdit::LabelIsMath() const { return label_ && !label_->text().isEmpty() && label_->IsMath(); }

void TvlkCustomLblEdit::SetLabelIsMath(bool value) {
  CreateLabel();
  label_->SetIsMath(value);
  if (auto* enhanced = qobject_cast<TvlkEnhLabel*>(label_.data())) enhanced->LayoutChanged();
}

void TvlkCustomLblEdit::SetLabelPos(TLabelPos value) {
  if (labelPos_ == value) return;
  // Placing needs the label and the edit on one parent, because positions are taken from the
  // edit's geometry.
  if (label_ && label_->parentWidget() != parentWidget()) throw EvlkLabeledControl(1, objectName());
  labelPos_ = value;
  PlaceLabel();
}

void TvlkCustomLblEdit::SetLabelMargin(int value) {
  if (labelMargin_ == value) return;
  labelMargin_ = value;
  PlaceLabel();
}

void TvlkCustomLblEdit::SetLabelColon(bool value) {
  if (labelColon_ == value) return;
  // The caption is read under the old colon rule, so its colon is stripped before the new rule is
  // applied to it again.
  const QString text = LabelText();
  labelColon_ = value;
  if (!text.isEmpty()) SetLabelText(text);
}

void TvlkCustomLblEdit::SetLabelComponent(TvlkMathLabel* label) {
  if (label == label_) return;
  // Detaching clears the hook, so the old label no longer places itself against this edit; the
  // label itself is not deleted.
  const auto forget = [this] {
    if (auto* enhanced = qobject_cast<TvlkEnhLabel*>(label_.data())) enhanced->SetChangeHook({});
    label_ = nullptr;
  };
  if (!label) {
    forget();
    return;
  }
  QWidget* focus = label->buddy();
  // The metaObject comparison matches a buddy of exactly this edit's class, not one of a subclass.
  if (focus && focus != this && focus->metaObject() == metaObject()) {
    // The label belongs to another edit of this kind.
    forget();
    return;
  }
  if (label->window() != window()) throw EvlkLabeledControl(2, objectName());
  // Deletes the current label, whichever way it was attached, before the new one takes its place.
  FreeLabel();
  labelPos_ = TLabelPos::lpCustom;  // a chosen label keeps its own place
  label_ = label;
  if (label->objectName().isEmpty()) label->setObjectName(LabelName(objectName()));
  label->setBuddy(this);
  if (auto* enhanced = qobject_cast<TvlkEnhLabel*>(label)) enhanced->SetChangeHook([this] { LabelChanged(); });
  labelColon_ = label->text().endsWith(QLatin1Char(':'));
}

void TvlkCustomLblEdit::setVisible(bool visible) {
  if (label_) {
    // The label is placed before it is shown, so it does not appear at its old position.
    if (visible) {
      PlaceLabel();
      label_->show();
    } else {
      label_->hide();
    }
  }
  QLineEdit::setVisible(visible);
  // Synced again after the base call, because isHidden reflects the new request only once
  // QLineEdit has applied it.
  if (label_) label_->setVisible(!isHidden());
}

void TvlkCustomLblEdit::moveEvent(QMoveEvent* event) {
  QLineEdit::moveEvent(event);
  PlaceLabel();
}

void TvlkCustomLblEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceLabel();
}

void TvlkCustomLblEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
}

void TvlkCustomLblEdit::Renamed(const QString& newName) {
  // The label is renamed only while it still carries the name derived from the old edit name, so a
  // label given its own name keeps it.
  if (label_ && label_->objectName() == LabelName(name_)) label_->setObjectName(LabelName(newName));
  name_ = newName;
}

// ----------------------------------------------------------------- TvlkLblEdit

TvlkLblEdit::TvlkLblEdit(QWidget* parent) : TvlkCustomLblEdit(parent) {}

}  // namespace quelvor
