#pragma once
// The "Calculate dP && Q" tab: flow, pipe geometry and capacity inputs for the
// properties fluid, whose report goes to the Notepad. While the tab is in
// front it hosts the window's input box and Notepad. The diameter, roughness
// and length show the window's pipe, which the compare table shares.

#include <QWidget>

#include <array>
#include <optional>
#include <utility>

#include "app/engine/UCalcPressureDrop.h"
#include "app/engine/UPipeGeometry.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace quelvor {

class TFormQuelvor;
class TvlkCheckGroupBox;
class TvlkMathLabel;
class TvlkNumInp;
struct TPropInputInfo;

class TPressureDropPage : public QWidget {
  Q_OBJECT

 public:
  explicit TPressureDropPage(TFormQuelvor& window, QWidget* parent = nullptr);

  // "Calculate ->": the report of the current inputs appended to the Notepad,
  // or an error box (a text that is no number, an ice-slurry capacity that
  // cannot be taken up) and nothing appended.
  void CalcPressureDropAndCapacity();
  // "...": the pipe dialog on the page's pipe line.
  void ChoosePipe();

  // The page's inputs as a document keeps them, and back.
  void GetInputs(TPropInputInfo& info) const;
  void SetInputs(const TPropInputInfo& info);

  void RetranslateUi();
  // Unit captions and the capacity list after a change of fluid or units.
  void UpdateFluidView();
  // The window's units changed: each edit holding a quantity in a changed
  // unit is converted so that it holds the same physical value.
  void FollowUnits();
  // Every input at the start value of a fresh program, in the window's
  // units, for the properties fluid shown; the geometry is the window's.
  void StartAgain();

 private:
  void BuildControls();
  // The diameter, roughness and length edits and what each shows of the pipe.
  std::array<std::pair<TvlkNumInp*, TPipeDimension>, 3> PipeEdits() const;
  // The pipe of a fresh program: the start values, given in the default units.
  void GiveStartPipe();
  void PipeEdited(TPipeDimension dimension, const TvlkNumInp& edit);
  void ShowGeometry();
  // The shared pipe's number in the units shown; nothing for a text that is none.
  std::optional<double> PipeNumber(TPipeDimension dimension) const;
  void TabChanged();
  void PutNotepadLastOnTab();
  // The capacity field after a change of fluid kind or item: it shows the
  // value given for its new meaning, or nothing.
  void FollowCapacityMeaning();
  // The unit of the flow chosen, in units.
  ConvTypeNumber FlowUnit(const TUnitSelection& units) const;
  // The inputs read from the edits; nothing after an error box.
  std::optional<TPipeCalcInputs> ReadInputs();

  TFormQuelvor& window_;
  bool showingGeometry_ = false;
  // The units the edits hold: the start values are in the default units.
  TUnitSelection shownUnits_;
  // The capacity field's value of each meaning; its first is a temperature difference.
  TCapacityValues capacityValues_{TCapacityMeaning::TemperatureDifference};

  QVBoxLayout* panelCalc_ = nullptr;
  QVBoxLayout* notepadHost_ = nullptr;
  QGroupBox* gbVCap_ = nullptr;
  QRadioButton* rbVCap_ = nullptr;
  QRadioButton* rbMCap_ = nullptr;
  QRadioButton* rbFCap_ = nullptr;
  TvlkNumInp* editVCap_ = nullptr;
  QGroupBox* gbGeometry_ = nullptr;
  QLabel* lblDCap_ = nullptr;
  QLabel* lblEpsDp_ = nullptr;
  QLabel* lblLDp_ = nullptr;
  TvlkNumInp* editDCap_ = nullptr;
  TvlkNumInp* editEpsDp_ = nullptr;
  TvlkNumInp* editLDp_ = nullptr;
  QPushButton* pipesBtn_ = nullptr;
  TvlkCheckGroupBox* gbCap_ = nullptr;
  QComboBox* cbCap_ = nullptr;
  TvlkNumInp* editCap_ = nullptr;
  QPushButton* calcCapBtn_ = nullptr;
  QGroupBox* gbNote_ = nullptr;
  std::array<TvlkMathLabel*, 3> noteLabels_{};
};

}  // namespace quelvor
