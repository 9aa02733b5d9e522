#pragma once
// "Find concentration from density": the concentration of the properties
// fluid whose density at the current temperature equals a measured one.

#include <QDialog>

#include "controls/vlkDialogButtons.h"

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QLabel;

namespace quelvor {

class TvlkNumInp;
class TvlkQuelvor;
class TvlkQuelvorFluid;

struct TConcFromRhoResult {
  bool Found = false;
  double X = 0;                       // the concentration found, else 0
  std::vector<std::string> Messages;  // translated lines for the memo
};

// Solves density(T, X) = density for X, with T, the density and X in the
// fluid's selected units, from the middle of the fluid's concentration range
// at T. Found only when the solver converges inside that range; otherwise the
// messages name the range and the densities at its ends. The fluid's range
// check is off during the search and restored afterwards.
TConcFromRhoResult FindConcentrationFromDensity(TvlkQuelvorFluid& fluid, double T, double density);

class TConcFromRhoDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TConcFromRhoDlg(QWidget* parent = nullptr);

  // The catalogue whose current fluid is searched, and the temperature in
  // the user's unit; the result and the messages are cleared and the
  // density's unit shown.
  void SetFluid(TvlkQuelvor& fluids, double temperature);
  double Result() const;
  void Retranslate();

  TvlkNumInp* EditDensity() const { return editDensity_; }
  TvlkNumInp* EditResult() const { return editResult_; }
  QLabel* DensityUnitLabel() const { return lblDensityUnit_; }
  QPushButton* CalcConcButton() const { return calcBtn_; }
  QPushButton* OKButton() const { return buttons_.OK; }
  QPlainTextEdit* Memo() const { return memo_; }

  void CalcConcButtonClick();
  void EditDensityChange();

 private:
  void ShowDensityUnit();

  TvlkQuelvor* fluids_ = nullptr;
  double temperature_ = 0;
  QLabel* lblDensity_ = nullptr;
  QLabel* lblDensityUnit_ = nullptr;
  QLabel* lblResult_ = nullptr;
  QLabel* lblMessages_ = nullptr;
  TvlkNumInp* editDensity_ = nullptr;
  TvlkNumInp* editResult_ = nullptr;
  QPushButton* calcBtn_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  TvlkDialogButtons buttons_;
};

}  // namespace quelvor
