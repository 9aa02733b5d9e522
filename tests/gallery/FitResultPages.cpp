// Gallery pages of the data-fit program's results dialog and its curve-file
// dialogs.

#include <QComboBox>
#include <QLineEdit>

#include <memory>

#include "../fit/windows/GlycolResults.h"
#include "GalleryRegistry.h"
#include "fit/DPlotRes.h"
#include "fit/DvlkDataColSelect.h"
#include "fit/DvlkDataXCol.h"
#include "fit/DvlkSeperat.h"
#include "controls/vlkQtText.h"

namespace quelvor {
namespace {

// The dialog keeps the fits it shows.
class TGlycolResults : public TPlotResDlg {
 public:
  // fits_ is filled by its default member initializer before this body runs, so the fits exist
  // when SetFit is called; the dialog is handed pointers into them, which stay valid as long as
  // the dialog owns fits_.
  explicit TGlycolResults(TFitIndex k) {
    // The texts the data-fit window hands over.
    const char* yTitle = k == fiMu ? "Dynamic viscosity [mPa*s]" : "Density [kg/m^3]";
    SetFit(&fits_->Fit(k), &fits_->Fit(fiTf), TranslateText("Temperature [°C]"), TranslateText(yTitle), -400, -400);
    TradeName = "Glycol";
    Reference = "Propylene glycol - water table" + TranslateText(". Concentration in ") + TranslateText("mass %");
  }

 private:
  std::unique_ptr<TFitFluidBuilder> fits_ = testing::FittedGlycol();
};

std::unique_ptr<QWidget> MakeSelectColumnsPage() {
  auto dialog = std::make_unique<TvlkDataColSelectDlg>();
  const std::vector<TImportColumn> columns{{{"T"}, {-10}}, {{"Rho"}, {1040.5}}, {{}, {3650}}};
  dialog->SetColumns("/home/user/Measurements/Propylene glycol 30 %/Density and heat.dat", columns);
  return dialog;
}

std::unique_ptr<QWidget> MakeXValuesPage() {
  auto dialog = std::make_unique<TvlkDataXColDlg>();
  dialog->SetFileName("/home/user/Measurements/cp-at-20-percent.dat");
  return dialog;
}

std::unique_ptr<QWidget> MakeSeparatorPage() {
  auto dialog = std::make_unique<TvlkSeperatorDlg>();
  // The filter alternates descriptions and patterns separated by '|'; only the descriptions are
  // translated, the patterns stay as they are.
  dialog->SetFilter(ToUtf8(Tr("Data files (*.dat)")) + "|*.dat|" + ToUtf8(Tr("All files (*.*)")) + "|*");
  dialog->SetFolder("/tmp");
  dialog->FileNameEdit().setText("curve.dat");
  return dialog;
}

// These two pages build the dialog directly, and each construction runs FittedGlycol anew through
// fits_.
const bool kResultsPage = gallery::RegisterPage("fit-results-density", "Results (density of a glycol solution)",
                                                [] { return std::make_unique<TGlycolResults>(fiRho); });
const bool kViscosityPage = gallery::RegisterPage("fit-results-viscosity", "Results (viscosity, log axis)",
                                                  [] { return std::make_unique<TGlycolResults>(fiMu); });
const bool kSelectColumnsPage =
    gallery::RegisterPage("fit-select-columns", "Select columns", [] { return MakeSelectColumnsPage(); });
const bool kXValuesPage = gallery::RegisterPage("fit-x-values", "Specify x-values", [] { return MakeXValuesPage(); });
const bool kSeparatorPage =
    gallery::RegisterPage("fit-save-curve-text", "Save curve to ASCII-file", [] { return MakeSeparatorPage(); });

}  // namespace
}  // namespace quelvor
