#pragma once
// Integer edit with up and down buttons (TvlkSpinEdit), the button pair
// (TvlkSpinButton) and the speed button that repeats its click while it is
// held (TvlkTimerSpeedButton). The rules live in CvlkSpinModel.h.

#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>

#include "controls/CvlkSpinModel.h"

class QTimer;

namespace quelvor {

class TvlkMessageBoxes;

// The repeat timer of a speed button, replaceable so tests can run the clock.
class TvlkRepeatTimer {
 public:
  virtual ~TvlkRepeatTimer() = default;
  // Calls `timeout` every interval until stopped.
  virtual void Start(int intervalMs) = 0;
  virtual void SetInterval(int intervalMs) = 0;
  virtual void Stop() = 0;
  std::function<void()> timeout;
};

class TvlkTimerSpeedButton : public QToolButton {
  Q_OBJECT

 public:
  explicit TvlkTimerSpeedButton(QWidget* parent = nullptr);
  ~TvlkTimerSpeedButton() override;

  bool RepeatAllowed() const { return repeatAllowed_; }
  void SetRepeatAllowed(bool allowed) { repeatAllowed_ = allowed; }
  bool FocusRectShown() const { return focusRect_; }
  void SetFocusRectShown(bool shown);
  // Replaces the repeat timer (made on the first press otherwise).
  void SetRepeatTimer(std::unique_ptr<TvlkRepeatTimer> timer);

 signals:
  // The button's click: once when released over it, and at every repeat step.
  void clickRun();
  // A left press, before the repeat starts.
  void leftPressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void RepeatStep();

  std::unique_ptr<TvlkRepeatTimer> timer_;
  bool repeatAllowed_ = true;
  bool focusRect_ = false;
  bool held_ = false;
};

class TvlkSpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit TvlkSpinButton(QWidget* parent = nullptr);

  TvlkTimerSpeedButton* UpButton() const { return up_; }
  TvlkTimerSpeedButton* DownButton() const { return down_; }
  TvlkTimerSpeedButton* FocusedButton() const { return focused_; }
  // Takes the focus when a button is pressed (not owned; cleared when it goes).
  QWidget* FocusControl() const { return focusControl_; }
  void SetFocusControl(QWidget* control) { focusControl_ = control; }
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  // An empty pixmap restores the default triangle.
  void SetUpGlyph(const QPixmap& glyph);
  void SetDownGlyph(const QPixmap& glyph);
  // Size of the default triangles against their 9 x 6 pixels.
  void SetGlyphScale(qreal scale);

  QSize sizeHint() const override;

 signals:
  void upClick();
  void downClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ButtonPressed(TvlkTimerSpeedButton* button);
  void SetFocusedButton(TvlkTimerSpeedButton* button);
  void LayOutButtons();

  TvlkTimerSpeedButton* up_;
  TvlkTimerSpeedButton* down_;
  TvlkTimerSpeedButton* focused_;
  QPointer<QWidget> focusControl_;
  bool flat_ = false;
  QPixmap upGlyph_;
  QPixmap downGlyph_;
  qreal glyphScale_ = 1;
};

class TvlkSpinEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TvlkSpinEdit(QWidget* parent = nullptr);

  // Where the error box of a text that is no whole number goes (not owned);
  // the desktop's boxes by default.
  void SetMessageBoxes(TvlkMessageBoxes& boxes) { boxes_ = &boxes; }

  int Value() const { return model_.GetValue(); }
  bool TextIsInteger() const { return model_.TextIsInteger(); }
  // A whole number within the limits: the text can be entered.
  bool TextIsAccepted() const { return model_.CheckText() == TvlkSpinEditModel::TextCheck::Accepted; }
  // Why the text cannot be entered; empty when it can.
  std::string RefusalMessage() const { return model_.RefusalMessage(); }
  // The value last written, stepped to or completed by the user
  // (valueEntered); a text still being typed is not entered.
  int EnteredValue() const { return model_.EnteredValue(); }
  void SetValue(int value);
  int MinValue() const { return model_.MinValue(); }
  void SetMinValue(int value) { model_.SetMinValue(value); }
  int MaxValue() const { return model_.MaxValue(); }
  void SetMaxValue(int value) { model_.SetMaxValue(value); }
  int Increment() const { return model_.Increment(); }
  void SetIncrement(int value) { model_.SetIncrement(value); }
  // Off: only the buttons and the arrow keys change the value.
  bool EditorEnabled() const { return model_.EditorEnabled(); }
  void SetEditorEnabled(bool enabled);
  bool ReadOnly() const { return model_.ReadOnly(); }
  void SetReadOnly(bool readOnly);
  bool Flat() const { return button_->Flat(); }
  void SetFlat(bool flat);
  TvlkSpinButton* Button() const { return button_; }

  virtual void StepUp();
  virtual void StepDown();

  // The check of leaving the field or Return: a text that is no whole number
  // or one outside the limits is reported and the entered value comes back,
  // selected, with the focus (false); otherwise it is entered (true).
  bool CheckInput();
  // The clipboard through the key filter: inserted whole or not at all.
  bool PasteChecked(QClipboard::Mode mode = QClipboard::Clipboard);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The focus left with a text that can be entered.
  void exited();
  // The user made a new value complete: a step (button or arrow key), or a
  // typed whole number on Return or leaving the field. Not for writes of
  // SetValue, nor for the keystrokes on the way.
  void valueEntered(int value);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ShowModelText();
  void FitToFont();
  void PlaceButton();
  void UpdateEditing();

  bool AcceptsTyped(char32_t key) const;
  void ReturnFocus();
  void Step(bool up);
  void ReportEntered(int before);

  TvlkSpinEditModel model_;
  TvlkSpinButton* button_;
  TvlkMessageBoxes* boxes_;
  bool writingText_ = false;
  bool checking_ = false;
};

}  // namespace quelvor
