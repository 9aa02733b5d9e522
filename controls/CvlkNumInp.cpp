#include "controls/CvlkNumInp.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedWidget>

#include <algorithm>
#include <memory>

#include "controls/CvlkNumericLblEdit.h"
#include "controls/vlkFilteredPaste.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

constexpr int kDefaultWidth = 85;

}  // namespace

bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Escape:
      return true;
    default:
      return false;
  }
}

TvlkCharFilter NumberCharFilter() {
  return AcceptingAsTyped(
      [](char32_t key) { return TvlkNumInpModel::FilterKey(key) != TvlkNumInpModel::KeyRoute::Discard; });
}

TvlkNumInpModel::KeyRoute TypedKeyRoute(const QString& typed) {
  if (typed.size() == 1) return TvlkNumInpModel::FilterKey(typed.at(0).unicode());
  if (typed.isEmpty()) return TvlkNumInpModel::KeyRoute::Discard;
  for (const char32_t key : typed.toUcs4())
    if (TvlkNumInpModel::FilterKey(key) == TvlkNumInpModel::KeyRoute::Discard) return TvlkNumInpModel::KeyRoute::Discard;
  return TvlkNumInpModel::KeyRoute::Normal;
}

std::optional<QString> NumberInsert(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

bool PasteNumberText(QLineEdit& edit, QClipboard::Mode mode) {
  if (edit.isReadOnly()) return false;
  const auto insert = NumberInsert(QGuiApplication::clipboard()->text(mode));
  if (!insert) return false;
  edit.insert(*insert);
  return true;
}

bool CheckNumberFields(QWidget& window) {
  if (!CheckFocusedNumber(window)) return false;
  for (TvlkNumInp* edit : window.findChildren<TvlkNumInp*>()) {
    if (!edit->isEnabled() || edit->isReadOnly() || edit->text().trimmed().isEmpty() || edit->TextIsAccepted())
      continue;
    for (QWidget* w = edit; w->parentWidget() != nullptr && w != &window; w = w->parentWidget())
      if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) pages->setCurrentWidget(w);
    return edit->CheckInput();
  }
  return true;
}

bool CheckFocusedNumber(const QWidget& window) {
  QWidget* focused = window.focusWidget();
  if (auto* edit = qobject_cast<TvlkNumInp*>(focused); edit != nullptr && edit->isEnabled() && !edit->isReadOnly())
    return edit->CheckInput();
  if (auto* edit = dynamic_cast<TvlkCustomNumericLblEdit*>(focused);
      edit != nullptr && edit->isEnabled() && !edit->isReadOnly())
    return edit->CheckLeaving();
  return true;
}

TvlkNumInp::TvlkNumInp(QWidget* parent) : TvlkNumInp(ownModel_, parent) {
  model_->SetTextWritten([this](const std::string& text) { ShowModelText(text); });
  ownsModel_ = true;
}

TvlkNumInp::TvlkNumInp(TvlkNumInpModel& model, QWidget* parent)
    : QLineEdit(parent), model_(&model), ownsModel_(false), boxes_(&PlatformMessageBoxes()) {
  ShowModelText(model_->Text());
  model_->SetErrorSink([this](const std::string& message) { boxes_->Error(this, ToQString(message)); });
  // Connected before anyone else, so every handler of an edit reads the new value.
  connect(this, &QLineEdit::textEdited, this, &TvlkNumInp::TakeUserText);
  connect(this, &QLineEdit::textChanged, this, &TvlkNumInp::TakeUserText);
}

// An owner's model outlives the edit: it must not call back into it.
TvlkNumInp::~TvlkNumInp() {
  if (!ownsModel_) model_->SetErrorSink({});
}

// 85 pixels at the usual font; wide enough for a full exponent text at any font.
QSize TvlkNumInp::sizeHint() const {
  const int textWidth = fontMetrics().horizontalAdvance(QStringLiteral("-0.0000E+000")) + 12;
  return {std::max(kDefaultWidth, textWidth), QLineEdit::sizeHint().height()};
}

void TvlkNumInp::ShowModelText(const std::string& text) {
  const QString shown = ToQString(text);
  writingText_ = true;
  setText(shown);
  writingText_ = false;
}

void TvlkNumInp::TakeUserText(const QString& text) {
  if (!writingText_ && ToQString(model_->Text()) != text) model_->SetText(ToUtf8(text));
}

bool TvlkNumInp::PasteChecked(QClipboard::Mode mode) {
  const bool pasted = PasteNumberText(*this, mode);
  if (!pasted) QApplication::beep();
  return pasted;
}

void TvlkNumInp::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteChecked();
    event->accept();
    return;
  }
  const QString typed = event->text();
  // Selecting, copying, cutting and undoing bring in no new character: the
  // platform edit handles them.
  if (typed.isEmpty() || IsNavigationKey(event->key()) || event->matches(QKeySequence::SelectAll) ||
      event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
      event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();  // not into the text, but on to the dialog's default button
    return;
  }
  const auto route = TypedKeyRoute(typed);
  if (route == TvlkNumInpModel::KeyRoute::Discard) {
    event->accept();
    return;
  }
  if (route == TvlkNumInpModel::KeyRoute::Normal) emit keyPress(typed.at(0));
  QLineEdit::keyPressEvent(event);
}

void TvlkNumInp::ReturnFocus() {
  selectAll();
  setFocus(Qt::OtherFocusReason);
}

TvlkNumInpModel::LeaveCheck TvlkNumInp::Check() {
  checking_ = true;
  const auto result = model_->CheckOnLeaving();
  checking_ = false;
  if (result == TvlkNumInpModel::LeaveCheck::NotANumber ||
      (result == TvlkNumInpModel::LeaveCheck::Refused && model_->Validate() == TValidate::vaMessage))
    ReturnFocus();
  return result;
}

bool TvlkNumInp::CheckInput() {
  const auto result = Check();
  return result == TvlkNumInpModel::LeaveCheck::Accepted ||
         (result == TvlkNumInpModel::LeaveCheck::Refused && model_->Validate() == TValidate::vaSilent);
}

void TvlkNumInp::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Switching windows or opening a menu is not leaving the field; nor is the
  // error box this check opens.
  if (checking_ || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  if (Check() == TvlkNumInpModel::LeaveCheck::Accepted) emit exited();
}

void TvlkNumInp::contextMenuEvent(QContextMenuEvent* event) {
  ExecContextMenuWithCheckedPaste(*this, *event, [this](QClipboard::Mode mode) { PasteChecked(mode); });
}

void TvlkNumInp::mouseReleaseEvent(QMouseEvent* event) {
  if (!MiddleButtonPastesChecked(*this, *event, [this](QClipboard::Mode mode) { PasteChecked(mode); }))
    QLineEdit::mouseReleaseEvent(event);
}

void TvlkNumInp::dropEvent(QDropEvent* event) {
  // Dragged as it is: a text with blanks around stays out.
  if (NumberInsert(event->mimeData()->text()) != event->mimeData()->text())
    event->ignore();
  else
    QLineEdit::dropEvent(event);
}

}  // namespace quelvor
