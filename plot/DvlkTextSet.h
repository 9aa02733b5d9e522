#pragma once
// The text format dialog for a free text: content, font, background switch,
// rotation and anchor, with a sample of the rotated text. Switching the
// anchor converts the working position between data coordinates and pixels
// of the plot; OK writes back, Cancel leaves the text as it was.

#include <QDialog>

#include <string>

#include "plot/CvlkTextSettings.h"
#include "plot/vlkPlotDialogs.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quelvor {

class TvlkFontControls;

struct TTextDlgControls {
  QLineEdit* text = nullptr;
  TvlkFontControls* font = nullptr;
  QCheckBox* textInvisible = nullptr;
  QGroupBox* rotationGroup = nullptr;
  QSpinBox* angle = nullptr;
  QGroupBox* anchorGroup = nullptr;
  QRadioButton* screen = nullptr;
  QRadioButton* coordinates = nullptr;
  QWidget* sample = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* help = nullptr;  // shown while the help file exists
};

class TvlkFormatTextDlg : public QDialog {
 public:
  explicit TvlkFormatTextDlg(QWidget* parent = nullptr);
  ~TvlkFormatTextDlg() override;

  void SetHelp(std::string helpFile, int helpContext);
  void SetTextSettings(const TvlkTextSettings& text);
  void GetTextSettings(TvlkTextSettings& text) const;

  TTextDlgControls& Controls() { return c_; }
  // The working position and its layout.
  double PosX() const { return posX_; }
  double PosY() const { return posY_; }
  const TPlotLayout& Layout() const { return layout_; }

 private:
  void BuildControls();
  void AnchorToScreen();
  void AnchorToCoordinates();
  void CheckAnchorMuted(QRadioButton* radio);

  TTextDlgControls c_;
  TvlkTextSurface* surface_ = nullptr;
  double posX_ = 0;
  double posY_ = 0;
  TPlotLayout layout_;
  bool muteAnchor_ = false;
  TDialogHelp help_;
};

// The sample's angle in degrees for a spin value: 360 or more turned back
// once by 360.
int SampleAngle(int spinDegrees);

// Opens the dialog modally on the text and writes it back on OK; true for
// OK. The plot dialogs' EditText.
bool EditTextWithDialog(TvlkTextSettings& text, const std::string& helpFile, int helpContext, QWidget* parent);

}  // namespace quelvor
