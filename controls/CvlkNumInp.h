#pragma once
// The single-line edit through which every number is typed: a value of a
// chosen data type between two limits, a key filter that keeps every
// character typed, a check when the focus leaves that names a text that is no
// number, and the value written back as
// text in a chosen format. The rules live in TvlkNumInpModel.
//
// Signals: textEdited and textChanged (the platform edit's) on every change
// of the text, with the model's value already following it;
// exited() after the field was left with an accepted number; keyPress() for
// the characters that take the normal key-press path (all but digits, signs
// and backspace).

#include <QClipboard>
#include <QLineEdit>

#include <optional>

#include "controls/CvlkNumInpModel.h"
#include "controls/vlkFilteredPaste.h"

namespace quelvor {

class TvlkMessageBoxes;
class TvlkNumInp;

// Keys that move the caret or leave the text as it is; they reach the
// platform edit unfiltered.
bool IsNavigationKey(int key);

// The numeric key filter for what is typed into an edit.
TvlkCharFilter NumberCharFilter();
// What a paste or drop puts into a numeric edit: the text whole, less the
// blanks and line breaks around it, whatever it holds (a TAB, a unit, more
// than a number may have); the check when the field is left, or the reader,
// names a text that is no number. Nothing for an empty text.
std::optional<QString> NumberInsert(const QString& text);
// Inserts the clipboard (or the selection) into a numeric edit that way;
// false when there was nothing to insert or the edit is read-only.
bool PasteNumberText(QLineEdit& edit, QClipboard::Mode mode);
// The route of a key's text: of its one character, or for a character beyond
// 16 bits (two units) or a text an input method composed, the normal path
// unless it holds a control character.
TvlkNumInpModel::KeyRoute TypedKeyRoute(const QString& typed);
// The focused numeric edit of window (TvlkNumInp or a numeric labelled edit)
// checked as if it were left, for a command run from a shortcut or menu
// while the focus stays in it (Save, Calculate): false when its text is no
// number or is refused, which is then named and keeps the focus.
bool CheckFocusedNumber(const QWidget& window);
// From now on a tab of window's page controls chosen by mouse or wheel while
// window's focused numeric edit holds no number (or one refused with a
// message) is not chosen: the edit is named and keeps the focus, as on any
// other way out of it. A page control does not take the focus when clicked,
// so without this its page would go with the edit still holding the text.
void KeepFocusedNumberOnTabChange(QWidget& window);
// The first numeric edit of window that counts and holds a text that is no
// number, the focused one first. One counts while it is enabled, not
// read-only, not hidden by a choice (a page not in front is no choice) and
// shown in window itself: the fields of a closed dialog are none of it.
// Empty edits are left to their owners; nothing when every one holds a number.
TvlkNumInp* FieldWithoutNumber(QWidget& window);
// Where a field of window is, as the user finds it: the captions of its pages
// and its own ("Compare > Table > Length [m]").
QString FieldPlace(const QWidget& field, const QWidget& window);
// Brings the pages of a field of window to the front, each in its tab bar.
void BringFieldForward(QWidget& field, const QWidget& window);
// FieldWithoutNumber brought forward, named with its place and given the
// focus (false), else CheckFocusedNumber: for a command that takes every
// field (Save).
bool CheckNumberFields(QWidget& window);
// The same for a command that reads the fields of one area of window (a
// page's "Calculate"): the first field in area that counts and holds no
// number (the focused one first), else nothing.
TvlkNumInp* FieldWithoutNumberIn(const QWidget& area, QWidget& window);
// The message naming such a field by its place, as Save names it
// ("Compare > Table > Length [m]: '7y' is not a valid numeric input.").
QString NamedNoNumberMessage(const TvlkNumInp& field, const QWidget& window);
// The message naming a number of field outside its limits by the field's
// place, as the field's own check words it.
QString NamedOutOfRangeMessage(const TvlkNumInp& field, const QWidget& window, long double value);
// The field so named brought forward (in sight while its message is read),
// its text selected and the focus in it.
void ReturnToNamedField(TvlkNumInp& field, const QWidget& window);

class TvlkNumInp : public QLineEdit {
  Q_OBJECT

 public:
  // Characters a number may have; a longer text is named, not cut.
  static constexpr int kTextLimit = TvlkNumInpModel::kTextLimit;

  explicit TvlkNumInp(QWidget* parent = nullptr);
  // An edit over a model its owner keeps (a window's page model). The owner
  // calls ShowModelText after the model wrote its text; typing still goes
  // into the model. The model must outlive the edit.
  explicit TvlkNumInp(TvlkNumInpModel& model, QWidget* parent = nullptr);
  ~TvlkNumInp() override;

  // Where the error boxes go (not owned); the desktop's boxes by default.
  void SetMessageBoxes(TvlkMessageBoxes& boxes) { boxes_ = &boxes; }

  // The text's number when it converts, else the last good value.
  long double GetValue() { return model_->GetValue(); }
  // The number the text holds, or nothing (see TvlkNumInpModel::Number).
  std::optional<long double> Number() const { return model_->Number(); }
  bool TextIsNumber() const { return model_->TextIsNumber(); }
  bool TextIsAccepted() const { return model_->TextIsAccepted(); }
  void SetEmptyAllowed(bool allowed) { model_->SetEmptyAllowed(allowed); }
  bool EmptyAllowed() const { return model_->EmptyAllowed(); }
  long double StoredValue() const { return model_->StoredValue(); }
  // Typed, given and computed numbers: see TvlkNumInpModel.
  void SetValue(long double value) { model_->SetValue(value); }
  void SetSavedValue(long double value, std::string_view shownText) { model_->SetSavedValue(value, shownText); }
  std::string SavedText() const { return model_->SavedText(); }
  void SetComputedValue(long double value) { model_->SetComputedValue(value); }
  int Basis() const { return model_->Basis(); }
  void ShowInBasis(int basis, std::optional<long double> value) { model_->ShowInBasis(basis, value); }
  void ConvertToBasis(int basis, const TvlkNumInpModel::BasisConversion& convert) {
    model_->ConvertToBasis(basis, convert);
  }
  bool ShowsTyped() const { return model_->ShowsTyped(); }
  void SetBasis(int basis) { model_->SetBasis(basis); }
  void ForgetTyped() { model_->ForgetTyped(); }
  long double Min() const { return model_->Min(); }
  long double Max() const { return model_->Max(); }
  void SetMin(long double min) { model_->SetMin(min); }
  void SetMax(long double max) { model_->SetMax(max); }
  void SetRange(long double lower, long double upper) { model_->SetRange(lower, upper); }
  int Decimals() const { return model_->Decimals(); }
  void SetDecimals(int decimals) { model_->SetDecimals(decimals); }
  int Digits() const { return model_->Digits(); }
  void SetDigits(int digits) { model_->SetDigits(digits); }
  TNumericType NumericType() const { return model_->NumericType(); }
  void SetNumericType(TNumericType type) { model_->SetNumericType(type); }
  TDataType Datatype() const { return model_->Datatype(); }
  void SetDatatype(TDataType type) { model_->SetDatatype(type); }
  TValidate Validate() const { return model_->Validate(); }
  void SetValidate(TValidate validate) { model_->SetValidate(validate); }

  std::uint8_t AsByte() const { return model_->AsByte(); }
  double AsDouble() const { return model_->AsDouble(); }
  std::int16_t AsInteger() const { return model_->AsInteger(); }
  std::int32_t AsLongint() const { return model_->AsLongint(); }
  double AsReal() const { return model_->AsReal(); }
  std::int8_t AsShortint() const { return model_->AsShortint(); }
  float AsSingle() const { return model_->AsSingle(); }
  std::uint16_t AsWord() const { return model_->AsWord(); }

  QSize sizeHint() const override;

  // Shows the model's text (for an edit over an owner's model), from its
  // beginning: a number is never shown scrolled past its sign.
  void ShowModelText() { ShowModelText(model_->Text()); }
  // The whole state of the field's number (its text, who gave it, what was
  // typed in each unit), to be put back as it was by RestoreModelState.
  const TvlkNumInpModel& ModelState() const { return *model_; }
  void RestoreModelState(const TvlkNumInpModel& state) {
    *model_ = state;
    ShowModelText();
  }

  // The check of leaving the field, for an owner that moves on by itself (a
  // grid's keys): a text that is no number, or a number refused with a
  // message, is reported, selected and keeps the focus (false); an accepted
  // or silently limited number is stored and shown (true).
  bool CheckInput();
  // The same with the message led by where the field is (FieldPlace).
  bool CheckInput(const QString& where);
  // The clipboard inserted whole (PasteNumberText); a beep for nothing.
  bool PasteChecked(QClipboard::Mode mode = QClipboard::Clipboard);

 signals:
  void exited();
  void keyPress(QChar key);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ShowModelText(const std::string& text);
  bool TextFits() const;
  // A number wider than the field shows from its beginning.
  void ShowFromSign();
  void TakeUserText(const QString& text);
  void ReturnFocus();
  TvlkNumInpModel::LeaveCheck Check();
  // The check of leaving the field, and exited() after an accepted number.
  void Leave();
  // Left for another window or a menu: checked once the focus goes to
  // another widget of this window without coming back first.
  void WatchLeavingAway();

  TvlkNumInpModel ownModel_;
  TvlkNumInpModel* model_;
  bool ownsModel_;
  TvlkMessageBoxes* boxes_;
  QString messageWhere_;
  bool namedOnLeaving_ = false;  // a message names the field by its place
  bool writingText_ = false;
  bool checking_ = false;
  bool leftAway_ = false;
  bool watchingFocus_ = false;
  // The text last named as no number on leaving, until the user edits it.
  std::optional<QString> namedText_;
};

}  // namespace quelvor
