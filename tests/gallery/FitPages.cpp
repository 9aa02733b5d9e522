// Gallery pages of the data-fit program's dialogs.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

#include "../fit/GlycolFixture.h"
#include "GalleryRegistry.h"
#include "controls/vlkQtText.h"
#include "fit/DAddFluid.h"
#include "fit/DFluidNames.h"
#include "fit/FPolyFrame.h"
#include "fit/FPolynomial.h"
#include "fit/MQuelvorFit.h"
#include "fit/MQuelvorFitPages.h"
#include "controls/CvlkSpin.h"

namespace quelvor {
namespace {

// Four fluids are added in this order, then row 2 of the list view is selected, so the picture
// shows one highlighted entry.
std::unique_ptr<QWidget> MakeFluidNamesPage() {
  auto dialog = std::make_unique<TFluidNamesDlg>();
  dialog->AddFluid("Propylene glycol - water", "57-55-6", "C3H8O2");
  dialog->AddFluid("Ethylene glycol - water", "107-21-1", "C2H6O2");
  dialog->AddFluid("Calcium chloride - water", "10043-52-4", "CaCl2");
  dialog->AddFluid("Potassium formate - water", "590-29-4", "HCOOK");
  dialog->ListView()->selectRow(2);
  return dialog;
}

// The three edits are filled as a user would type a new fluid type before confirming.
std::unique_ptr<QWidget> MakeAddFluidPage() {
  auto dialog = std::make_unique<TAddFluidDlg>();
  dialog->EditFluidName->setText("Glycerol - water");
  dialog->EditCASNr->setText("56-81-5");
  dialog->EditFormula->setText("C3H8O3");
  return dialog;
}

// The density frame of a solution: degrees 3, 2, 4.
std::unique_ptr<QWidget> MakePolyFramePage() {
  auto frame = std::make_unique<TPolyFrame>();
  TPolyFrameModel model;
  model.SetDependentName("Rho");
  model.SetSpinValues(3, 2, 4);
  frame->ShowModel(model);
  // A set size marks the widget as resized, so Settle in the gallery's main keeps 560 x 150
  // instead of calling adjustSize.
  frame->resize(560, 150);
  return frame;
}

// Prompts of a window that never saves nor asks.
struct SilentPrompts : TFitDocumentPrompts {
  // Each prompt returns at once without opening a window: saving is declined, file dialogs yield
  // empty names, messages are dropped and confirmations refused.
  TSaveAnswer AskSaveChanges(const std::string&) override { return TSaveAnswer::No; }
  std::string AskOpenFileName(const std::string&) override { return {}; }
  TChosenFileName AskSaveFileName(const std::string&, const std::string&) override { return {}; }
  void ShowError(const std::string&) override {}
  void ShowInformation(const std::string&) override {}
  bool Confirm(const std::string&) override { return false; }
};

// The data-fit window with a glycol solution pasted and fitted, on the data
// page `page` or, with report set, on that fit's report.
std::unique_ptr<QWidget> MakeFitWindowPage(TFitPage page, bool pure, int report = -1) {
  // Static, so it outlives every window this function builds; each window is given its address.
  static SilentPrompts prompts;
  auto window = std::make_unique<TFormQuelvorFit>(TFitFolders{}, "gallery", &prompts);
  window->FluidTypeEdit()->setText("Propylene glycol");
  window->CASNrEdit()->setText("57-55-6");
  window->TradeNameEdit()->setText("Gallery glycol");
  window->ReferenceEdit()->setText("Synthetic table");
  window->FormulaEdit()->setText("C3H8O2");
  // Data reaches PasteData through the application clipboard: the text is put there first and then
  // pasted into page into, replacing whatever the clipboard held.
  const auto paste = [&](TFitPage into, const std::string& text) {
    QGuiApplication::clipboard()->setText(ToQString(text));
    window->PasteData(into);
  };
  using namespace glycol;
  if (pure) {
    // The pure-fluid button is clicked before the paste; the table is a header line and six rows
    // of temperature and density, separated by tabs.
    window->PureFluidButton()->click();
    paste(fpRho, "T\\X\tRho\n-20\t1012.4\n-10\t1008.1\n0\t1003.3\n10\t998.0\n20\t992.2\n30\t985.9\n");
  } else {
    paste(fpRho, Table(Rho, 1));
    paste(fpCp, Table(Cp, 0.001));
    paste(fpCond, Table(Cond, 1));
    paste(fpMu, Table(Mu, 100));
    paste(fpFreeze, FreezingTable);
    paste(fpConversion, ConversionTable);
    // The loop counts through the enum's integer values, so it relies on every property page from
    // fpRho to fpMu lying between them; each of those frames gets its spins set to 2 and 4 before
    // fitting.
    for (int k = fpRho; k <= fpMu; ++k) {
      TPolyFrame& frame = *window->PropertyPage(static_cast<TFitPage>(k))->Frame;
      frame.EditJMax->SetValue(2);
      frame.EditIJMax->SetValue(4);
    }
  }
  // Fitting runs only after all tables and degrees are in place, so each fit uses them.
  window->FitAll();
  // page is used as a tab index, which relies on the data tabs standing in TFitPage order.
  window->DataPages()->setCurrentIndex(page);
  // With the default -1 the window stays on its data pages; otherwise main tab 1 is shown and
  // report selects its tab.
  if (report >= 0) {
    window->MainPages()->setCurrentIndex(1);
    window->ReportPages()->setCurrentIndex(report);
  }
  return window;
}

// The lambdas only hold how to build a window; none is built until the gallery calls the factory,
// once for each page it shows or saves.
const bool kFitWindowPage = gallery::RegisterPage("fit-main-window", "QuelvorFit: density of a solution",
                                                  [] { return MakeFitWindowPage(fpRho, false); });
const bool kFitFreezingPage = gallery::RegisterPage("fit-main-window-freezing", "QuelvorFit: freezing point",
                                                    [] { return MakeFitWindowPage(fpFreeze, false); });
const bool kFitConversionPage = gallery::RegisterPage("fit-main-window-conversion", "QuelvorFit: mass to volume",
                                                      [] { return MakeFitWindowPage(fpConversion, false); });
const bool kFitPurePage = gallery::RegisterPage("fit-main-window-pure", "QuelvorFit: density of a pure fluid",
                                                [] { return MakeFitWindowPage(fpRho, true); });
const bool kFitReportPage = gallery::RegisterPage("fit-main-window-report", "QuelvorFit: detailed fit results",
                                                  [] { return MakeFitWindowPage(fpRho, false, fiRho); });

const bool kPolyFramePage =
    gallery::RegisterPage("fit-polynomial-frame", "Polynomial frame", [] { return MakePolyFramePage(); });
const bool kFluidNamesPage =
    gallery::RegisterPage("fit-fluid-types", "Existing fluid types", [] { return MakeFluidNamesPage(); });
const bool kAddFluidPage =
    gallery::RegisterPage("fit-add-fluid-type", "Add fluid type", [] { return MakeAddFluidPage(); });

}  // namespace
}  // namespace quelvor
