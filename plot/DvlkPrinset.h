#pragma once
// The page set-up dialog: print margins, frame, hole marks, added line width
// and black curves of a plot's print settings, with a page preview. The
// margin spins are held inside the printable area of the printer when the
// dialog is shown.

#include <QDialog>

#include <string>

#include "controls/vlkPrnInfo.h"
#include "plot/vlkPlotDialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace quelvor {

class TvlkPrintSettings;

struct TPageSetupDlgControls {
  QGroupBox* marginsGroup = nullptr;
  QSpinBox* left = nullptr;
  QSpinBox* right = nullptr;
  QSpinBox* top = nullptr;
  QSpinBox* bottom = nullptr;
  QLabel* leftLabel = nullptr;
  QLabel* rightLabel = nullptr;
  QLabel* topLabel = nullptr;
  QLabel* bottomLabel = nullptr;
  QCheckBox* framePlot = nullptr;
  QCheckBox* indicateHoles = nullptr;
  QSpinBox* addWidth = nullptr;
  QLabel* addWidthLabel = nullptr;
  QLabel* whenPrinting = nullptr;
  QCheckBox* allBlack = nullptr;
  QWidget* preview = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* help = nullptr;  // shown while the help file exists
};

// Where the preview draws the sheet, one pixel per millimetre.
struct TPagePreviewGeometry {
  int Width = 0;   // paper width, mm
  int Height = 0;  // paper height, mm
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
  bool Frame = false;
  bool Holes = false;
  bool Landscape = false;
};

class TvlkPagePrintSetupDlg : public QDialog {
 public:
  // The printer's metrics stay the caller's; nothing: the fall-back page.
  explicit TvlkPagePrintSetupDlg(const TvlkPrinterPageMetrics* printer, QWidget* parent = nullptr);
  ~TvlkPagePrintSetupDlg() override;

  void SetHelp(std::string helpFile, int helpContext);
  void SetPrintSettings(const TvlkPrintSettings& settings);
  void GetPrintSettings(TvlkPrintSettings& settings) const;
  // The spins' limits from the printer's page in the settings' orientation;
  // runs when the dialog is shown.
  void SetPrinterLimits();

  TPageSetupDlgControls& Controls() { return c_; }
  TPagePreviewGeometry PreviewGeometry() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  // The printer's page, turned as the settings print.
  void ReadPage();

  TPageSetupDlgControls c_;
  const TvlkPrinterPageMetrics* printer_;
  TPrinterPageInfoMM page_;
  bool hasPrinter_;
  bool landscape_ = false;  // the page as the plot prints it
  bool settingLimits_ = false;
  TDialogHelp help_;
};

// Opens the dialog modally on the settings and writes them back on OK; true
// for OK. The plot's page set-up.
bool EditPrintSettingsWithDialog(TvlkPrintSettings& settings, const std::string& helpFile, int helpContext,
                                 const TvlkPrinterPageMetrics* printer, QWidget* parent);

}  // namespace quelvor
