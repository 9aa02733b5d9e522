#pragma once
// The curve and label dialog ("Edit selected curve"): the curve's line style
// and symbols, its name and name font, and its curve label. Filled from the
// curve, written back only after OK and only where a value is enabled and
// visible.

#include <QDialog>

#include <string>

#include "plot/vlkComType.h"
#include "plot/vlkPlotDialogs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quelvor {

class TvlkCurve;
class TvlkFontControls;
class TvlkLineStyleControls;
class TvlkNumInp;

struct TCurveDlgControls {
  QGroupBox* styleGroup = nullptr;
  TvlkLineStyleControls* lineStyle = nullptr;
  QCheckBox* lineBetweenPts = nullptr;
  QCheckBox* symbols = nullptr;
  QComboBox* symbolList = nullptr;
  QSpinBox* symbolSize = nullptr;
  QSpinBox* frequency = nullptr;
  QGroupBox* nameGroup = nullptr;
  QLineEdit* name = nullptr;
  TvlkFontControls* nameFont = nullptr;
  QGroupBox* labelGroup = nullptr;
  QRadioButton* noLabel = nullptr;
  QRadioButton* onlyText = nullptr;
  QRadioButton* textAndValue = nullptr;
  QLineEdit* front = nullptr;
  TvlkNumInp* value = nullptr;
  QLineEdit* back = nullptr;
  TvlkFontControls* labelFont = nullptr;
  QCheckBox* textInvisible = nullptr;
  QGroupBox* endGroup = nullptr;
  QRadioButton* first = nullptr;
  QRadioButton* middle = nullptr;
  QRadioButton* last = nullptr;
  QGroupBox* positionGroup = nullptr;
  QRadioButton* inside = nullptr;
  QRadioButton* outside = nullptr;
  QGroupBox* orientationGroup = nullptr;
  QRadioButton* angular = nullptr;
  QRadioButton* horizontal = nullptr;
  QRadioButton* vertical = nullptr;
  QGroupBox* numberGroup = nullptr;
  QSpinBox* stringLength = nullptr;
  QSpinBox* decimals = nullptr;
  QGroupBox* tickGroup = nullptr;
  QRadioButton* tickMM = nullptr;
  QRadioButton* tickPixels = nullptr;
  QSpinBox* tickLength = nullptr;
  QSpinBox* tickSpace = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* help = nullptr;  // shown while the help file exists
};

class TvlkCurveLabelStyleDlg : public QDialog {
 public:
  explicit TvlkCurveLabelStyleDlg(QWidget* parent = nullptr);
  ~TvlkCurveLabelStyleDlg() override;

  void SetHelp(std::string helpFile, int helpContext);
  // One curve: its name and label font are edited, and the label value.
  void SetSingleCurveMode();
  void SetLineStyle(const TvlkLineStyle& style);
  void SetCurveLabel(const TvlkCurveLabel& label);
  void SetCurveName(const TvlkString& name, const TDvlkFont& nameFont);
  void GetLineStyle(TvlkLineStyle& style) const;
  void GetCurveLabel(TvlkCurveLabel& label) const;
  void GetCurveName(TvlkString& name, TDvlkFont& nameFont) const;

  TCurveDlgControls& Controls() { return c_; }

 private:
  void BuildControls();
  void UpdateSymbolControls();
  // Enables the label's controls for the chosen label type.
  void UpdateLabelType();
  // A middle label stays inside: "Middle" and "Outside" exclude each other.
  void UpdateEndPosition();

  TCurveDlgControls c_;
  bool singleCurve_ = false;
  // Enabled switches of the values whose controls the label type also
  // enables.
  bool symSizeEnabled_ = true;
  bool symFreqEnabled_ = true;
  bool frontEnabled_ = true;
  bool valueEnabled_ = true;
  bool backEnabled_ = true;
  bool fontEnabled_ = true;
  TDialogHelp help_;
};

// Opens the dialog modally on the curve ("Edit selected curve") and writes
// it back on OK; true for OK. The plot dialogs' EditCurve.
bool EditCurveWithDialog(TvlkCurve& curve, const std::string& helpFile, int helpContext, QWidget* parent);

}  // namespace quelvor
