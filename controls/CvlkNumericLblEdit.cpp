/*
 * The labelled numeric edit on a Qt line edit: a TvlkNumInpModel holds the number and its rules,
 * and the widget shows the model's text and feeds typed text back to it. Since the value does not
 * follow the text, a typed number is taken only by the check on focus out. Keys, pastes, middle
 * clicks and drops pass number checks before they reach the line edit, and errors go to the
 * message boxes.
 */
#include "controls/CvlkNumericLblEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

#include "controls/CvlkNumInp.h"
#include "controls/vlkFilteredPaste.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

constexpr int kDefaultWidth = 85;

// Keys left to QLineEdit as they are: navigation, keys without text, select-all and copy; every
// other key goes through the Return, paste and key-route checks in keyPressEvent.
bool PassesToEdit(const QKeyEvent& event) {
  return IsNavigationKey(event.key()) || event.text().isEmpty() || event.matches(QKeySequence::SelectAll) ||
         event.matches(QKeySequence::Copy);
}

}  // namespace

TvlkCustomNumericLblEdit::TvlkCustomNumericLblEdit(QWidget* parent)
    : TvlkCustomLblEdit(parent), boxes_(&PlatformMessageBoxes()) {
  model_.SetValueFollowsText(false);
  model_.SetTextWritten([this](const std::string& text) { ShowModelText(text); });
  model_.SetErrorSink([this](const std::string& message) { ShowError(message); });
  // The model wrote its initial text before the callback was set, so it is shown here once by
  // hand.
  ShowModelText(model_.Text());
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!writingText_) model_.SetText(ToUtf8(text));
  });
}

QSize TvlkCustomNumericLblEdit::sizeHint() const {
  // Wide enough for an exponent-format text plus a 12 pixel margin, and never narrower than 85.
  const int textWidth = fontMetrics().horizontalAdvance(QStringLiteral("-0.0000E+000")) + 12;
  return {std::max(kDefaultWidth, textWidth), QLineEdit::sizeHint().height()};
}

void TvlkCustomNumericLblEdit::ShowModelText(const std::string& text) {
  // Raised around setText so the textChanged slot does not pass the model's own text back as if
  // typed.
  writingText_ = true;
  setText(ToQString(text));
  writingText_ = false;
  // From its sign on, not scrolled to the tail where the caret is left.
  if (!hasFocus()) setCursorPosition(0);
}

void TvlkCustomNumericLblEdit::ShowError(const std::string& message) {
  // A text that is no number is reported in this edit's own words.
  const std::string shown = message == model_.NotNumericMessage(model_.Text())
                                ? FillPositional(TranslateText("'%1' is no valid numeric input."), {model_.Text()})
                                : message;
  boxes_->Error(this, ToQString(shown));
}

void TvlkCustomNumericLblEdit::keyPressEvent(QKeyEvent* event) {
  if (PassesToEdit(*event)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();  // on to the dialog's default button
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    PasteChecked();
    event->accept();
    return;
  }
  if (TypedKeyRoute(event->text()) == TvlkNumInpModel::KeyRoute::Discard) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

bool TvlkCustomNumericLblEdit::PasteChecked(QClipboard::Mode mode) {
  const bool pasted = PasteNumberText(*this, mode);
  // A refused paste changes nothing and only beeps.
  if (!pasted) QApplication::beep();
  return pasted;
}

void TvlkCustomNumericLblEdit::contextMenuEvent(QContextMenuEvent* event) {
  ExecContextMenuWithCheckedPaste(*this, *event, [this](QClipboard::Mode mode) { PasteChecked(mode); });
}

void TvlkCustomNumericLblEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (!MiddleButtonPastesChecked(*this, *event, [this](QClipboard::Mode mode) { PasteChecked(mode); }))
    TvlkCustomLblEdit::mouseReleaseEvent(event);
}

void TvlkCustomNumericLblEdit::dropEvent(QDropEvent* event) {
  // Dragged as it is: a text with blanks around stays out.
  if (NumberInsert(event->mimeData()->text()) != event->mimeData()->text())
    event->ignore();
  else
    TvlkCustomLblEdit::dropEvent(event);
}

bool TvlkCustomNumericLblEdit::CheckLeaving() {
  // While set, the focus lost to the error box the check opens makes focusOutEvent return without
  // checking again.
  checking_ = true;
  const auto result = model_.CheckOnLeaving();
  checking_ = false;
  if (result == TvlkNumInpModel::LeaveCheck::Accepted) return true;
  // A text that is no number, or a refused value under vaMessage, keeps the focus with the text
  // selected; a refused value under another validation lets the field be left.
  if (result == TvlkNumInpModel::LeaveCheck::NotANumber || model_.Validate() == TValidate::vaMessage) {
    selectAll();
    setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

void TvlkCustomNumericLblEdit::focusOutEvent(QFocusEvent* event) {
  TvlkCustomLblEdit::focusOutEvent(event);
  // Switching windows or opening a menu is not leaving the field; nor is the
  // error box the check opens.
  if (checking_ || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  CheckLeaving();
}

}  // namespace quelvor
