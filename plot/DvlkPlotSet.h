#pragma once
// The plot format dialog: margins, border, text background and the three
// colours of a plot, with a preview. It edits its own copy of the settings;
// GetPlotSettings writes the edited values into the caller's after OK.

#include <QDialog>

#include <memory>
#include <string>

#include "plot/vlkPlotDialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quelvor {

class TvlkColorControls;
class TvlkPlotSettings;

struct TPlotDlgControls {
  QGroupBox* marginsGroup = nullptr;
  QRadioButton* marginsMM = nullptr;
  QRadioButton* marginsPixels = nullptr;
  QSpinBox* right = nullptr;
  QSpinBox* top = nullptr;
  QSpinBox* left = nullptr;    // never shown
  QSpinBox* bottom = nullptr;  // never shown
  QLabel* rightLabel = nullptr;
  QLabel* topLabel = nullptr;
  QCheckBox* drawBorder = nullptr;
  QCheckBox* textInvisible = nullptr;
  TvlkColorControls* backColor = nullptr;
  TvlkColorControls* plotColor = nullptr;
  TvlkColorControls* selectColor = nullptr;
  QWidget* preview = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* help = nullptr;  // shown while the help file exists
};

// Where the preview draws: margins in preview pixels, half the plot's size.
struct TPlotPreviewGeometry {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

class TvlkPlotOptionsDlg : public QDialog {
 public:
  explicit TvlkPlotOptionsDlg(QWidget* parent = nullptr);
  ~TvlkPlotOptionsDlg() override;

  void SetHelp(std::string helpFile, int helpContext);
  void SetPlotSettings(const TvlkPlotSettings& settings);
  void GetPlotSettings(TvlkPlotSettings& settings) const;

  TPlotDlgControls& Controls() { return c_; }
  TPlotPreviewGeometry PreviewGeometry() const;

 private:
  void BuildControls();

  TPlotDlgControls c_;
  std::unique_ptr<TvlkPlotSettings> settings_;
  TDialogHelp help_;
};

// Opens the dialog modally on the settings and writes them back on OK; true
// for OK. The plot dialogs' EditPlotSettings.
bool EditPlotSettingsWithDialog(TvlkPlotSettings& settings, const std::string& helpFile, int helpContext,
                                QWidget* parent);

}  // namespace quelvor
