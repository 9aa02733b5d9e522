#include "controls/CvlkNumInp.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "controls/CvlkCheckGroupBox.h"
#include "controls/CvlkNumericLblEdit.h"
#include "controls/vlkFilteredPaste.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

constexpr int kDefaultWidth = 85;

// A field named is in sight while its message is read: a collapsed box
// around it opens.
void OpenBoxesAround(QWidget& field) {
  for (QWidget* w = field.parentWidget(); w != nullptr; w = w->parentWidget())
    if (auto* box = qobject_cast<TvlkGroupBox*>(w)) box->SetExpanded(true);
}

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

namespace {

// Hidden by a choice: the field, or a box around it, hidden while its page
// is; a page of a stack not in front is not.
bool HiddenByChoice(const QWidget& field, const QWidget& window) {
  for (const QWidget* w = &field; w != nullptr && w != &window; w = w->parentWidget())
    if (w->isHidden() && qobject_cast<const QStackedWidget*>(w->parentWidget()) == nullptr) return true;
  return false;
}

bool Counts(const TvlkNumInp& edit, const QWidget& window) {
  return edit.window() == &window && edit.isEnabled() && !edit.isReadOnly() && !HiddenByChoice(edit, window);
}

bool HoldsNoNumber(const TvlkNumInp& edit) {
  return !edit.text().trimmed().isEmpty() && !edit.TextIsAccepted();
}

QString Caption(QString text) {
  const QChar ampersand(1);  // "&&" is a shown "&"
  text.replace(QLatin1String("&&"), QString(ampersand)).remove(QChar('&')).replace(ampersand, QChar('&'));
  text = text.trimmed();
  while (text.endsWith(':')) text.chop(1);
  return text.trimmed();
}

// A caption widget's text; a radio button stands for its group, whose
// chosen button the field belongs to while it counts.
QString CaptionOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return Caption(label->text());
  if (const auto* radio = qobject_cast<const QRadioButton*>(widget)) {
    if (radio->autoExclusive() && !radio->isChecked() && radio->parentWidget() != nullptr)
      for (const QRadioButton* other :
           radio->parentWidget()->findChildren<const QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (other->isChecked() && other->autoExclusive()) return Caption(other->text());
    return Caption(radio->text());
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return Caption(button->text());
  if (const auto* list = qobject_cast<const QComboBox*>(widget)) return Caption(list->currentText());
  return {};
}

// The caption beside a field in its layout: to its left, else above it.
QString LayoutCaption(const QLayout& layout, const QWidget& field) {
  const int index = layout.indexOf(&field);
  if (index < 0) {
    for (int i = 0; i < layout.count(); ++i)
      if (const QLayout* inner = layout.itemAt(i)->layout())
        if (QString caption = LayoutCaption(*inner, field); !caption.isEmpty()) return caption;
    return {};
  }
  if (const auto* grid = qobject_cast<const QGridLayout*>(&layout)) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    for (const auto& [r, c] : {std::pair{row, column - 1}, std::pair{row - 1, column}}) {
      if (r < 0 || c < 0) continue;
      if (const QLayoutItem* item = grid->itemAtPosition(r, c))
        if (QString caption = CaptionOf(item->widget()); !caption.isEmpty()) return caption;
    }
    return {};
  }
  if (const auto* form = qobject_cast<const QFormLayout*>(&layout)) return CaptionOf(form->labelForField(const_cast<QWidget*>(&field)));
  return index > 0 ? CaptionOf(layout.itemAt(index - 1)->widget()) : QString();
}

QString FieldCaption(const QWidget& field, const QWidget& window) {
  for (const QLabel* label : window.findChildren<const QLabel*>())
    if (label->buddy() == &field && !label->text().isEmpty()) return Caption(label->text());
  if (field.parentWidget() != nullptr && field.parentWidget()->layout() != nullptr)
    if (QString caption = LayoutCaption(*field.parentWidget()->layout(), field); !caption.isEmpty()) return caption;
  for (const QWidget* w = field.parentWidget(); w != nullptr && w != &window; w = w->parentWidget())
    if (const auto* box = qobject_cast<const QGroupBox*>(w); box != nullptr && !box->title().isEmpty())
      return Caption(box->title());
  return {};
}

// The tab widget whose page w is, if any.
QTabWidget* TabsOf(const QWidget& w) {
  const auto* stack = qobject_cast<const QStackedWidget*>(w.parentWidget());
  return stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

}  // namespace

TvlkNumInp* FieldWithoutNumber(QWidget& window) {
  auto* focused = qobject_cast<TvlkNumInp*>(window.focusWidget());
  if (focused != nullptr && Counts(*focused, window) && HoldsNoNumber(*focused)) return focused;
  for (TvlkNumInp* edit : window.findChildren<TvlkNumInp*>())
    if (Counts(*edit, window) && HoldsNoNumber(*edit)) return edit;
  return nullptr;
}

QString FieldPlace(const QWidget& field, const QWidget& window) {
  QStringList place;
  if (QString caption = FieldCaption(field, window); !caption.isEmpty()) place << caption;
  for (const QWidget* w = &field; w != nullptr && w != &window; w = w->parentWidget())
    if (const QTabWidget* tabs = TabsOf(*w)) place.prepend(Caption(tabs->tabText(tabs->indexOf(w))));
  return place.join(QStringLiteral(" > "));
}

void BringFieldForward(QWidget& field, const QWidget& window) {
  // Through its tab widget, so that the tab bar marks the page in front; a
  // collapsed box around it shows it again.
  for (QWidget* w = &field; w->parentWidget() != nullptr && w != &window; w = w->parentWidget()) {
    if (QTabWidget* tabs = TabsOf(*w))
      tabs->setCurrentWidget(w);
    else if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
      pages->setCurrentWidget(w);
    if (auto* box = qobject_cast<TvlkGroupBox*>(w->parentWidget())) box->SetExpanded(true);
  }
}

bool CheckNumberFields(QWidget& window) {
  TvlkNumInp* edit = FieldWithoutNumber(window);
  if (edit == nullptr) return CheckFocusedNumber(window);
  BringFieldForward(*edit, window);
  return edit->CheckInput(FieldPlace(*edit, window));
}

TvlkNumInp* FieldWithoutNumberIn(const QWidget& area, QWidget& window) {
  const auto named = [&](TvlkNumInp* edit) {
    return edit != nullptr && area.isAncestorOf(edit) && Counts(*edit, window) && HoldsNoNumber(*edit);
  };
  if (auto* focused = qobject_cast<TvlkNumInp*>(window.focusWidget()); named(focused)) return focused;
  for (TvlkNumInp* edit : area.findChildren<TvlkNumInp*>())
    if (named(edit)) return edit;
  return nullptr;
}

QString NamedNoNumberMessage(const TvlkNumInp& field, const QWidget& window) {
  const std::string message = TvlkNumInpModel::NoNumberMessage(ToUtf8(field.text()));
  const QString where = FieldPlace(field, window);
  return ToQString(where.isEmpty() ? message : WithCause(ToUtf8(where), message));
}

QString NamedOutOfRangeMessage(const TvlkNumInp& field, const QWidget& window, long double value) {
  const std::string message = field.ModelState().OutOfRangeMessage(value);
  const QString where = FieldPlace(field, window);
  return ToQString(where.isEmpty() ? message : WithCause(ToUtf8(where), message));
}

void ReturnToNamedField(TvlkNumInp& field, const QWidget& window) {
  BringFieldForward(field, window);
  OpenBoxesAround(field);
  field.selectAll();
  field.setFocus(Qt::OtherFocusReason);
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

namespace {

bool ChoosesAnotherTab(const QObject* watched, const QEvent* event) {
  const auto* bar = qobject_cast<const QTabBar*>(watched);
  if (bar == nullptr) return false;
  if (event->type() == QEvent::Wheel)
    return bar->style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, bar) != 0;
  if (event->type() != QEvent::MouseButtonPress) return false;
  const auto* press = static_cast<const QMouseEvent*>(event);
  const int index = bar->tabAt(press->position().toPoint());
  return press->button() == Qt::LeftButton && index >= 0 && index != bar->currentIndex();
}

// Watches the whole application, so page controls built later are watched too.
class TabChangeGuard : public QObject {
 public:
  explicit TabChangeGuard(QWidget& window) : QObject(&window), window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!ChoosesAnotherTab(watched, event)) return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    if (!window_.isAncestorOf(widget)) return false;
    return !CheckFocusedNumber(window_);
  }

 private:
  QWidget& window_;
};

}  // namespace

void KeepFocusedNumberOnTabChange(QWidget& window) { new TabChangeGuard(window); }

TvlkNumInp::TvlkNumInp(QWidget* parent) : TvlkNumInp(ownModel_, parent) {
  model_->SetTextWritten([this](const std::string& text) { ShowModelText(text); });
  ownsModel_ = true;
}

TvlkNumInp::TvlkNumInp(TvlkNumInpModel& model, QWidget* parent)
    : QLineEdit(parent), model_(&model), ownsModel_(false), boxes_(&PlatformMessageBoxes()) {
  ShowModelText(model_->Text());
  model_->SetErrorSink([this](const std::string& message) {
    // A field with a caption is named by its place; a grid's cell editor has
    // none and its cell is in view.
    // One out of view is named by its place too.
    const bool named = messageWhere_.isEmpty() && (namedOnLeaving_ || (!isVisible() && window()->isVisible())) &&
                       !FieldCaption(*this, *window()).isEmpty();
    const QString where = named ? FieldPlace(*this, *window()) : messageWhere_;
    OpenBoxesAround(*this);
    boxes_->Error(this, ToQString(where.isEmpty() ? message : WithCause(ToUtf8(where), message)));
  });
  // Connected before anyone else, so every handler of an edit reads the new value.
  // A typed text is told first as edited; one the program sets, only as changed.
  connect(this, &QLineEdit::textEdited, this, &TvlkNumInp::TakeUserText);
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!writingText_ && ToQString(model_->Text()) != text) model_->SetShownText(ToUtf8(text));
  });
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
  // setText leaves the caret at the end, scrolling a long text to its tail.
  if (!hasFocus()) setCursorPosition(0);
}

void TvlkNumInp::TakeUserText(const QString& text) {
  namedText_.reset();
  if (!writingText_ && ToQString(model_->Text()) != text) model_->SetText(ToUtf8(text));
}

bool TvlkNumInp::PasteChecked(QClipboard::Mode mode) {
  const bool pasted = PasteNumberText(*this, mode);
  if (!pasted)
    QApplication::beep();
  else
    ShowFromSign();
  return pasted;
}

bool TvlkNumInp::TextFits() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QMargins margins = textMargins();
  // The platform edit's own margin beside the text, on each side.
  constexpr int kTextMargin = 2;
  const int room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width() - margins.left() -
                   margins.right() - 2 * kTextMargin;
  return fontMetrics().horizontalAdvance(text()) < room;
}

void TvlkNumInp::ShowFromSign() {
  // The caret at the end would scroll a long number past its sign.
  if (!TextFits()) setCursorPosition(0);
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
  OpenBoxesAround(*this);
  selectAll();
  setFocus(Qt::OtherFocusReason);
  // Named while its page is out of view (its page left before the check):
  // the page comes back in front once the change that hid it is done, so no
  // message holds the user on a page where the field is not.
  if (!isVisible() && window()->isVisible())
    QTimer::singleShot(0, this, [this] {
      if (isVisible() || !window()->isVisible()) return;
      BringFieldForward(*this, *window());
      ReturnFocus();
    });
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

bool TvlkNumInp::CheckInput(const QString& where) {
  messageWhere_ = where;
  const bool accepted = CheckInput();
  messageWhere_.clear();
  return accepted;
}

bool TvlkNumInp::CheckInput() {
  const auto result = Check();
  return result == TvlkNumInpModel::LeaveCheck::Accepted ||
         (result == TvlkNumInpModel::LeaveCheck::Refused && model_->Validate() == TValidate::vaSilent);
}

void TvlkNumInp::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (checking_) return;  // the error box this check opens
  // Switching windows or opening a menu (a dialog from it) is not leaving
  // the field yet; the focus going elsewhere in the window from there is.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
    WatchLeavingAway();
    return;
  }
  Leave();
}

void TvlkNumInp::focusInEvent(QFocusEvent* event) {
  leftAway_ = false;
  QLineEdit::focusInEvent(event);
}

void TvlkNumInp::WatchLeavingAway() {
  leftAway_ = true;
  if (watchingFocus_) return;
  watchingFocus_ = true;
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!leftAway_ || now == nullptr || now == this || now->window() != window()) return;
    leftAway_ = false;
    Leave();
  });
}

void TvlkNumInp::Leave() {
  // Hidden with the focus just after it was named (its page chosen away
  // while the message showed): brought back without naming it again.
  if (!isVisible() && window()->isVisible() && namedText_ == text() && !model_->TextIsAccepted()) {
    ReturnFocus();
    return;
  }
  // The message names the field left: an empty text ("''") says nothing of
  // which one it was.
  namedOnLeaving_ = true;
  const auto result = Check();
  namedOnLeaving_ = false;
  if (result == TvlkNumInpModel::LeaveCheck::NotANumber) namedText_ = text();
  if (result == TvlkNumInpModel::LeaveCheck::Accepted) emit exited();
  if (!hasFocus()) ShowFromSign();
}

// A field disabled or hidden by a choice keeps its last good number; an
// owner's model is the owner's to keep.
void TvlkNumInp::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::EnabledChange && !isEnabled() && ownsModel_) model_->KeepLastGoodNumber();
}

// Hidden itself, also while its page is not in front.
bool TvlkNumInp::event(QEvent* event) {
  if (event->type() == QEvent::HideToParent && ownsModel_) model_->KeepLastGoodNumber();
  return QLineEdit::event(event);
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
