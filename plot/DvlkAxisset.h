#pragma once
// The axis format dialog: edits one axis. SetAxis fills the controls from the
// axis, GetAxis writes back only values that are enabled and visible; the
// caller calls GetAxis only after OK, so Cancel changes nothing.

#include <QDialog>
#include <QWidget>

#include "core/CvlkSafeIniFile.h"

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace quelvor {

// A colour combo of the basic colours (a colour outside them is added as its
// own entry) with a "More colors..." button opening the colour dialog.
class TvlkColorControls : public QWidget {
 public:
  explicit TvlkColorControls(QWidget* parent = nullptr);
  void SetColor(ColorValue color);
  ColorValue Color() const;
  QComboBox* combo() const { return combo_; }

 private:
  QComboBox* combo_;
};

// Font name, size, style and colour.
class TvlkFontControls : public QWidget {
 public:
  explicit TvlkFontControls(QWidget* parent = nullptr);
  void SetFont(const Font& font);
  Font GetFont() const;

 private:
  QComboBox* name_;
  QSpinBox* size_;
  QComboBox* style_;
  TvlkColorControls* color_;
  FontStyles otherStyles_;  // underline and strike-out the dialog does not edit
};

// Pen style, width and colour; with captions "Style:", "Width:" and
// "Color:" above them.
class TvlkLineStyleControls : public QWidget {
 public:
  explicit TvlkLineStyleControls(QWidget* parent = nullptr, bool captions = false);
  void SetPen(PenStyle style, int width, ColorValue color);
  PenStyle Style() const;
  int Width() const;
  ColorValue Color() const;
  QComboBox* styleCombo() const { return style_; }
  QSpinBox* widthSpin() const { return width_; }
  TvlkColorControls* colorControls() const { return color_; }
  QLabel* widthLabel() const { return widthLabel_; }

 private:
  QLabel* widthLabel_ = nullptr;
  QComboBox* style_;
  QSpinBox* width_;
  TvlkColorControls* color_;
};

class TvlkLineStyle;

// Pen style, width (scaled) and colour of a line style into the controls, by
// the rule of the format dialogs, and back.
void ReadLineStyle(const TvlkLineStyle& style, TvlkLineStyleControls& controls);
void WriteLineStyle(TvlkLineStyle& style, const TvlkLineStyleControls& controls);

class TvlkLogLinAxis;
class TvlkMessageBoxes;
class TvlkNumInp;

// The dialog's controls, named after what they edit.
struct TAxisDlgControls {
  QTabWidget* pages = nullptr;
  QCheckBox* autoMaxMin = nullptr;
  TvlkNumInp* minEdit = nullptr;
  TvlkNumInp* maxEdit = nullptr;
  QRadioButton* linear = nullptr;
  QRadioButton* log = nullptr;
  QLineEdit* title = nullptr;
  TvlkFontControls* titleFont = nullptr;
  QSpinBox* titleMargin = nullptr;
  QRadioButton* titleMarginMM = nullptr;
  QRadioButton* titleMarginPix = nullptr;
  TvlkLineStyleControls* axisStyle = nullptr;
  QCheckBox* lineBetweenPts = nullptr;
  TvlkNumInp* tickSpace = nullptr;
  // Beside the minimum, maximum and tick spacing while Time is chosen: the
  // value entered as days and time of day.
  QToolButton* minTime = nullptr;
  QToolButton* maxTime = nullptr;
  QToolButton* tickSpaceTime = nullptr;
  QSpinBox* minorTicks = nullptr;
  QComboBox* minorTickList = nullptr;
  QRadioButton* tickLengthMM = nullptr;
  QRadioButton* tickLengthPix = nullptr;
  QSpinBox* majorTickLength = nullptr;
  QSpinBox* minorTickLength = nullptr;
  QSpinBox* tickNumSpace = nullptr;
  QRadioButton* labelFixed = nullptr;
  QRadioButton* labelExponential = nullptr;
  QRadioButton* labelTime = nullptr;
  QCheckBox* hours = nullptr;
  QCheckBox* minutes = nullptr;
  QCheckBox* seconds = nullptr;
  QCheckBox* milliseconds = nullptr;
  QCheckBox* labelMinor = nullptr;
  QCheckBox* labelMajor = nullptr;
  QSpinBox* labelDecimals = nullptr;
  TvlkFontControls* labelFont = nullptr;
  QCheckBox* gridMinor = nullptr;
  QCheckBox* gridMajor = nullptr;
  TvlkLineStyleControls* gridStyle = nullptr;
  QWidget* minMaxGroup = nullptr;
  QWidget* typeGroup = nullptr;
  QWidget* titleGroup = nullptr;
  QWidget* appearanceGroup = nullptr;
  QWidget* ticksGroup = nullptr;
  QWidget* lengthsGroup = nullptr;
  QWidget* labelsGroup = nullptr;
  QWidget* gridGroup = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* help = nullptr;  // shown while the help file exists
};

class TvlkAxisOptionsDlg : public QDialog {
 public:
  explicit TvlkAxisOptionsDlg(QWidget* parent = nullptr);
  ~TvlkAxisOptionsDlg() override;

  // Where the log-axis error goes (not owned); the desktop's boxes by default.
  void SetMessageBoxes(TvlkMessageBoxes& boxes) { boxes_ = &boxes; }
  void SetHelp(std::string helpFile, int helpContext);
  void SetAxis(const TvlkLogLinAxis& axis);
  void GetAxis(TvlkLogLinAxis& axis);

  // The controls, for tests and the gallery.
  TAxisDlgControls& Controls() { return c_; }

  void accept() override;

 private:
  void BuildControls();
  void ChooseLinear();
  void ChooseLog();
  void LimitChanged();
  void LimitExited();
  void UpdateTimeControls();
  void UpdateTickListFromSpin();
  void EnterTime(TvlkNumInp* edit);

  TAxisDlgControls c_;
  TvlkMessageBoxes* boxes_ = nullptr;
  bool loading_ = false;
  bool minorTicksVisible_ = true;
  std::string helpFile_;
  int helpContext_ = 0;
};

// Opens the dialog modally on the axis and writes it back on OK; true for OK.
// The plot dialogs' EditAxis.
bool EditAxisWithDialog(TvlkLogLinAxis& axis, const std::string& helpFile, int helpContext, QWidget* parent,
                        TvlkMessageBoxes* boxes = nullptr);

// The minor-tick counts a logarithmic axis offers; -1 when count is none.
int LogMinorTickIndex(int count);
int LogMinorTickCount(int index);

}  // namespace quelvor
