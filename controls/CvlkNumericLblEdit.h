#pragma once
// A labelled edit for a number: the label of TvlkCustomLblEdit with the
// numeric rules of TvlkNumInp (accepted keys, limits, formats, the check when
// the field is left). Value is the number accepted when the edit was last
// left; the text is not read again on demand.

#include <QClipboard>

#include "controls/CvlkEf_Edit.h"
#include "controls/CvlkNumInpModel.h"

namespace quelvor {

class TvlkMessageBoxes;

class TvlkCustomNumericLblEdit : public TvlkCustomLblEdit {
 public:
  static constexpr int kTextLimit = TvlkNumInpModel::kTextLimit;

  explicit TvlkCustomNumericLblEdit(QWidget* parent = nullptr);

  void SetMessageBoxes(TvlkMessageBoxes& boxes) { boxes_ = &boxes; }
  TvlkNumInpModel& Model() { return model_; }

  // The number accepted when the edit was last left.
  long double Value() const { return model_.StoredValue(); }
  void SetValue(long double value) { model_.SetValue(value); }
  void SetRange(long double lower, long double upper) { model_.SetRange(lower, upper); }
  void SetDecimals(int decimals) { model_.SetDecimals(decimals); }
  void SetValidate(TValidate validate) { model_.SetValidate(validate); }

  // The check of leaving the field (a focus change runs it too); false when
  // the text was refused and the edit keeps the focus.
  bool CheckLeaving();

  // The clipboard inserted whole (PasteNumberText); a beep for nothing.
  bool PasteChecked(QClipboard::Mode mode = QClipboard::Clipboard);

  QSize sizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ShowModelText(const std::string& text);
  void ShowError(const std::string& message);

  TvlkNumInpModel model_;
  TvlkMessageBoxes* boxes_;
  bool writingText_ = false;
  bool checking_ = false;
};

class TvlkNumericLblEdit : public TvlkCustomNumericLblEdit {
 public:
  using TvlkCustomNumericLblEdit::TvlkCustomNumericLblEdit;
};

}  // namespace quelvor
