/*
 * Finds the concentration at which a fluid's density at a given temperature equals a measured one,
 * and offers that search in a dialog. FindConcentrationFromDensity runs a Newton-Raphson search
 * from the middle of the fluid's concentration range at T, with the fluid's range check switched
 * off by a scoped guard. It returns either the root or message lines naming the range and the
 * densities at its two ends. The dialog keeps a catalogue pointer and a temperature set by
 * SetFluid. CalcConcButtonClick checks the typed density, runs the search, fills the result and
 * the memo, and enables OK only when a concentration was found; any edit of the density clears the
 * result and disables OK again.
 */
#include "app/dialogs/DConcFromRho.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "controls/CvlkNumInp.h"
#include "controls/vlkNumberFormat.h"
#include "controls/vlkQtText.h"
#include "core/CvlkNewtonRaphson.h"
#include "core/CvlkQuelvor.h"
#include "core/UvlkConvUtils.h"

namespace quelvor {

namespace {

// Iteration budget handed to SolveNewtonRaphson through the by-reference counter below.
constexpr int kMaxIterations = 500;
// Convergence tolerance handed to the solver.
constexpr double kTolerance = 1e-8;

// Numbers in the failure messages are shown with one decimal.
std::string Fixed1(double value) { return ToUtf8(ShownFixed(value, 1)); }

// The fluid's range check off for the lifetime of the guard.
class TRangeCheckOff {
 public:
  // Saves the fluid's Validate flag before clearing it, and the destructor puts it back. The flag
  // is therefore restored on every return path and when an exception leaves the search. Copying is
  // deleted so that only one guard restores the flag.
  explicit TRangeCheckOff(TvlkQuelvorFluid& fluid) : fluid_(fluid), saved_(fluid.Validate) { fluid.Validate = false; }
  ~TRangeCheckOff() { fluid_.Validate = saved_; }
  TRangeCheckOff(const TRangeCheckOff&) = delete;
  TRangeCheckOff& operator=(const TRangeCheckOff&) = delete;

 private:
  // The fluid is held by reference, so it must outlive the guard.
  TvlkQuelvorFluid& fluid_;
  bool saved_;
};

}  // namespace

TConcFromRhoResult FindConcentrationFromDensity(TvlkQuelvorFluid& fluid, double T, double density) {
  // The guard lives until the function returns, so the check is also off for the two end-density
  // evaluations below. Trial values of X may leave [cMin, cMax] during the iteration; the result
  // is checked against that range afterwards.
  const TRangeCheckOff rangeCheckOff(fluid);
  double cMin = 0;
  double cMax = 0;
  // XMinMaxT fills cMin and cMax, the valid concentration range at this temperature.
  fluid.XMinMaxT(T, cMin, cMax);
  // The search starts mid-range. For example, a range of 0..60 starts at 30.
  double x = (cMin + cMax) / 2;
  // The counter is passed by reference, so the solver may change it.
  int iterations = kMaxIterations;
  // The residual is the measured density minus the fluid's density at X, so it is zero at the
  // wanted concentration.
  const bool solved =
      SolveNewtonRaphson(x, iterations, kTolerance, [&](double X) { return density - fluid.RhoTX(T, X); });
  TConcFromRhoResult result;
  // Success needs all three: convergence, a finite value and a value inside the range. A root the
  // solver finds outside [cMin, cMax] is reported as a failure.
  if (solved && std::isfinite(x) && cMin <= x && x <= cMax) {
    result.Found = true;
    result.X = x;
    result.Messages.push_back(TranslateText("Concentration succesfully found"));
    return result;
  }
  // Density may rise or fall with concentration, so min/max orders the two end values for the
  // message. For example, 1050 at cMin and 998 at cMax is shown as "998.0 <= rho <= 1050.0".
  const double rhoLow = fluid.RhoTX(T, cMin);
  const double rhoHigh = fluid.RhoTX(T, cMax);
  result.Messages = {
      TranslateText("Could not find a concentration within"),
      // Whole lines, colons included: French writes a space before them.
      TranslateTextWith(N_("the valid bounds at: T = %1 %2:"), Fixed1(T),
                        ConvTypeBracketSymbol(fluid.TemperatureUnit())),
      Fixed1(cMin) + " <= X <= " + Fixed1(cMax),
      TranslateTextWith(N_("where: %1 <= rho <= %2"), Fixed1(std::min(rhoLow, rhoHigh)),
                        Fixed1(std::max(rhoLow, rhoHigh))),
  };
  return result;
}

TConcFromRhoDlg::TConcFromRhoDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ConcFromRhoDlg");
  lblDensity_ = new QLabel;
  lblDensityUnit_ = new QLabel;
  lblDensityUnit_->setObjectName("DensityUnit");
  // The density is typed with 2 decimals in up to 12 digits. Bad input is reported through the
  // edit's message validation when CheckInput runs.
  editDensity_ = new TvlkNumInp;
  editDensity_->setObjectName("EditDensity");
  editDensity_->SetDecimals(2);
  editDensity_->SetDigits(12);
  editDensity_->SetValidate(TValidate::vaMessage);
  calcBtn_ = new QPushButton;
  calcBtn_->setObjectName("CalcConcButton");
  lblResult_ = new QLabel;
  // The result is read-only and shown in fixed notation with 2 decimals. It is filled only by
  // CalcConcButtonClick.
  editResult_ = new TvlkNumInp;
  editResult_->setObjectName("EditResult");
  editResult_->SetNumericType(TNumericType::ntFixed);
  editResult_->SetDecimals(2);
  editResult_->setReadOnly(true);
  // Empty until a search finds a concentration: clicked into and left, it
  // is nothing the user typed to check.
  editResult_->SetEmptyAllowed(true);
  lblMessages_ = new QLabel;
  memo_ = new QPlainTextEdit;
  memo_->setObjectName("Memo1");
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // OK is neither the default button nor enabled, so Enter cannot accept before a search succeeds.
  buttons_ = MakeOKCancelButtons(*this);
  buttons_.OK->setDefault(false);
  buttons_.OK->setEnabled(false);

  auto* grid = new QGridLayout;
  grid->addWidget(lblDensity_, 0, 0);
  grid->addWidget(editDensity_, 0, 1);
  grid->addWidget(lblDensityUnit_, 0, 2);
  grid->addWidget(calcBtn_, 0, 3);
  grid->addWidget(lblResult_, 1, 0);
  grid->addWidget(editResult_, 1, 1);
  grid->setColumnStretch(4, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lblMessages_);
  layout->addWidget(memo_, 1);
  layout->addLayout(buttons_.Row);

  // Every change to the density text voids the previous result.
  connect(editDensity_, &QLineEdit::textChanged, this, &TConcFromRhoDlg::EditDensityChange);
  connect(calcBtn_, &QPushButton::clicked, this, &TConcFromRhoDlg::CalcConcButtonClick);
  // A density such as "1234.56" and a concentration in full view.
  for (TvlkNumInp* edit : {editDensity_, editResult_})
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(10, '0')));
  Retranslate();
  // Five message lines of the failure in view.
  memo_->setMinimumSize(memo_->fontMetrics().horizontalAdvance(QString(44, 'x')), memo_->fontMetrics().lineSpacing() * 6);
}

// The catalogue is not owned and must outlive the dialog's use of it. The temperature is used
// unchanged as T for the search.
void TConcFromRhoDlg::SetFluid(TvlkQuelvor& fluids, double temperature) {
  fluids_ = &fluids;
  temperature_ = temperature;
  ShowDensityUnit();
  // Clears the result and disables OK, exactly as an edit of the density does.
  EditDensityChange();
  // The messages were of the last search, for what was then the fluid.
  memo_->clear();
}

void TConcFromRhoDlg::ShowDensityUnit() {
  // Works without a catalogue or without a current fluid; the unit label is then empty.
  const TvlkQuelvorFluid* fluid = fluids_ != nullptr ? fluids_->Fluid() : nullptr;
  lblDensityUnit_->setText(fluid != nullptr ? ToQString(ConvTypeBracketSymbol(fluid->DensityUnit())) : QString());
}

// Without a concentration found the result stays empty: a 0 there would read
// as a concentration (pure solvent) although the search failed.
void TConcFromRhoDlg::EditDensityChange() {
  buttons_.OK->setEnabled(false);
  editResult_->clear();
}

// Reads back the value SetComputedValue put into the read-only edit. It is meaningful only after
// OK, which is enabled only when a search succeeded.
double TConcFromRhoDlg::Result() const { return editResult_->AsDouble(); }

void TConcFromRhoDlg::CalcConcButtonClick() {
  // The memo is cleared before the early returns, so an aborted search leaves no stale messages.
  memo_->clear();
  if (fluids_ == nullptr || fluids_->Fluid() == nullptr) return;
  // A density that is no number ("1031.54 kg/m3") is named, not searched
  // with the one of before.
  if (!editDensity_->CheckInput()) return;
  const TConcFromRhoResult result =
      FindConcentrationFromDensity(*fluids_->Fluid(), temperature_, static_cast<double>(editDensity_->GetValue()));
  // OK follows the search outcome, and the result edit is either filled or emptied to match.
  buttons_.OK->setEnabled(result.Found);
  if (result.Found)
    editResult_->SetComputedValue(result.X);
  else
    editResult_->clear();
  for (const std::string& line : result.Messages) memo_->appendPlainText(ToQString(line));
}

// Also refreshes the unit label and the OK/Cancel captions, so the dialog can be retranslated
// while it is open.
void TConcFromRhoDlg::Retranslate() {
  setWindowTitle(Tr("Find concentration from density"));
  lblDensity_->setText(Tr("Enter measured density:"));
  calcBtn_->setText(Tr("Find concentration"));
  lblResult_->setText(Tr("Result:"));
  lblMessages_->setText(Tr("Messages:"));
  ShowDensityUnit();
  RetranslateOKCancel(buttons_);
}

}  // namespace quelvor
