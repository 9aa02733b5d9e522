// Gallery pages of the data-fit program's dialogs.

#include <QLineEdit>
#include <QTableWidget>

#include <memory>

#include "GalleryRegistry.h"
#include "fit/DAddFluid.h"
#include "fit/DFluidNames.h"
#include "fit/FPolyFrame.h"
#include "fit/FPolynomial.h"

namespace quelvor {
namespace {

std::unique_ptr<QWidget> MakeFluidNamesPage() {
  auto dialog = std::make_unique<TFluidNamesDlg>();
  dialog->AddFluid("Propylene glycol - water", "57-55-6", "C3H8O2");
  dialog->AddFluid("Ethylene glycol - water", "107-21-1", "C2H6O2");
  dialog->AddFluid("Calcium chloride - water", "10043-52-4", "CaCl2");
  dialog->AddFluid("Potassium formate - water", "590-29-4", "HCOOK");
  dialog->ListView()->selectRow(2);
  return dialog;
}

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
  frame->resize(560, 150);
  return frame;
}

const bool kPolyFramePage =
    gallery::RegisterPage("fit-polynomial-frame", "Polynomial frame", [] { return MakePolyFramePage(); });
const bool kFluidNamesPage =
    gallery::RegisterPage("fit-fluid-types", "Existing fluid types", [] { return MakeFluidNamesPage(); });
const bool kAddFluidPage =
    gallery::RegisterPage("fit-add-fluid-type", "Add fluid type", [] { return MakeAddFluidPage(); });

}  // namespace
}  // namespace quelvor
