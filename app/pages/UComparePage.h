#pragma once
// The "Compare" tab of the main window: compare plots of one fluid after
// another (concentration or freezing point, temperature range, "Add ->",
// "Clear plots"), and the table of every fluid at one pipe duty, at the same
// diameter or at the pressure drop of a reference fluid, sorted by a click on
// a column header, printed, copied and exported. Each addition and each
// table is remembered in the input memory so that a document can replay it.

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/engine/UCompareTable.h"
#include "app/engine/UInputRange.h"
#include "app/engine/UInputMemory.h"
#include "app/engine/UPipeGeometry.h"
#include "app/pages/UPlotModule.h"
#include "app/UDocumentCommands.h"
#include "controls/CvlkNumInpModel.h"
#include "controls/vlkSaveFileDialog.h"

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;

namespace quelvor {

class TFormQuelvor;
class TPlotModule;
class TPlotTab;
class TvlkMessageBoxes;
class TvlkNumInp;
class TvlkPageSurface;
class TvlkStringGrid;
class TvlkQuelvor;
class TvlkQuelvorFluid;

// A page's edit text read as a number; the message names the text.
class ECompareInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TComparePage : public QWidget, public TCompareDocumentPages {
  Q_OBJECT

 public:
  TComparePage(TFormQuelvor& window, TPlotModule& plotModule, QWidget* parent = nullptr);
  ~TComparePage() override;

  // Every compare-plot addition and the last table since the last reset;
  // input documents save and replay it.
  TInputMemory& InputMemory() override { return memory_; }
  bool ComparePlotsAdded() const { return comparePlotsAdded_; }
  const std::vector<TCompareRow>& Rows() const { return rows_; }

  // ---- Plots.
  // Makes catalogue entry index the compare fluid and shows its inputs.
  void SelectCompFluid(int catalogueIndex);
  void UpdateCompFluidView();
  // "Add ->": false when the user declined or an input is not a number.
  bool AddCompBtnClick();
  void ClearCompBtnClick();
  // False, changing nothing, when the catalogue lacks the fluid.
  bool ApplyCompPlotInputs(const TCompPlotInfo& info);
  std::vector<std::string> ReplayComparePlots() { return ReplayComparePlots(InputMemory()); }
  std::vector<std::string> ReplayCompareTable() { return ReplayCompareTable(InputMemory()); }

  // ---- For input documents. A text that is no number reads as 0.
  TCompPlotInfo GetCompPlotInputs() const override;
  bool SetCompPlotInputs(const TCompPlotInfo& info) override { return ApplyCompPlotInputs(info); }
  TCompTableInfo GetCompTableInputs() const override;
  void SetCompTableInputs(const TCompTableInfo& info) override;
  std::vector<std::string> ReplayComparePlots(TInputMemory& memory) override;
  std::vector<std::string> ReplayCompareTable(TInputMemory& memory) override;
  // The table compares for the same pressure drop as a reference the
  // catalogue lacks: it cannot be computed.
  bool ReferenceMissing(const TCompTableInfo& info) const;
  void ClearComparePlots() override { ClearCompBtnClick(); }
  void StartInputs() override;

  // ---- Table.
  // "Calculate": false when an input is not a number or the table cannot be computed.
  bool CalcCompBtnClick();
  // A mouse-down on cell (column, row) of the grid.
  void GridClicked(int column, int row);
  // The notes of the outputs: the inputs of the table shown, then the lines under it.
  std::vector<std::string> ReportLines() const;
  void PrintCompareTable(TvlkPageSurface& surface, int& pageNo);
  void PrintCompBtnClick();
  void CopyCompBtnClick();
  void ExportCSVCompBtnClick();
  void ExportExcelCompBtnClick();

  // The plot module works on the compare plots and the compare catalogue.
  void UseComparePlots();
  void RetranslateUi();
  // After a language change, once the fluid types are translated anew.
  void FollowLanguage();
  // After a change of the window's units: the captions name them, every
  // input holding a quantity in a changed unit is converted so that it holds
  // the same physical value, and the compare plots are cleared.
  void FollowUnits();

  // Seams: the CSV file (nothing: cancelled), the ice-slurry question, a
  // print job on a surface. The defaults ask the user.
  std::function<std::optional<TvlkChosenFile>()> AskCsvFile;
  std::function<bool()> ConfirmIceSlurry;
  std::function<bool(const std::function<void(TvlkPageSurface&)>&)> RunPrintJob;
  // Error boxes (not owned); the desktop's while unset.
  TvlkMessageBoxes* Messages = nullptr;

  QTabWidget* Pages() const { return pcCompare_; }
  TvlkStringGrid& Grid() const { return *sgCompare_; }
  TPlotTab& PlotsTab() const { return *plotsTab_; }

 private:
  QWidget* BuildPlotsPage();
  QWidget* BuildTablePage();
  void FillFluidLists();
  void SelectCompFluidInLists();
  void ConcInputClicked();
  // The concentration's basis: input mode and basis item.
  int ConcBasis(int unitIndex) const;
  void ShowInputBases();
  // The input not chosen shows the counterpart of the one chosen while that
  // counts and has one, else "-".
  void SyncCompConcAndFreeze();
  // A new fluid: the concentration edit keeps its number for the kind of
  // fluid (and basis) it was given for, and shows what it last held for the
  // new one; a quality is proposed anew, and a fluid without a number of its
  // own meaning shows none.
  void CarryConcentration(TvlkQuelvorFluid& fluid);
  // The concentration edit now holds a number of the shown fluid.
  void ConcHeldForFluid();
  void ConcUnitChanged(int index);
  // The concentration from unit item `from` into the basis of item `to`.
  void ConvertConcentration(TvlkQuelvorFluid& fluid, int from, int to);
  // Ranges of the freezing point, the concentration and From and To; a
  // number the page proposed that a new fluid's range leaves out goes inside
  // it (place), the user's never moves.
  void UpdateLimits(bool newFluid);
  void UpdateTempRangeLimits(bool place);
  // A number of the page's own into one of those edits.
  void Propose(TvlkNumInp& edit, double value);
  void PlaceInRange(TvlkNumInp& edit, const TInputRange& range);
  static void ConcRange(TvlkQuelvorFluid& fluid, double& xMin, double& xMax);
  // A keystroke in the concentration or freezing-point edit: the valid
  // temperature range follows it; no number typed is changed by a range.
  void CompInputTyped();
  // UpdateCompFluidView, proposing a temperature range or not.
  void ShowCompFluid(bool proposeRange);
  void ConvertInputs(const TUnitSelection& from, const TUnitSelection& to);
  // Marks each input whose number lies outside its valid range.
  void ShowRangeMarks();
  // The first marked input, its number and its range; empty when none is.
  QString OutOfRangeInput() const;
  // From not below To, said with both numbers; empty for a range to plot.
  QString EmptyTemperatureRange(const TCompPlotInfo& info) const;
  void ShowTableInputs();
  void WriteCompareHeader();
  void ShowUnitCaptions();
  void FillGridRows();
  // No table: empty rows under the captions of the current units.
  void ClearCompareTable();
  // The lines under the table shown, in the current language.
  void ShowTableNotes();
  void SetupComparePages();
  double EditNumber(const TvlkNumInp& edit) const;
  // An error box, or, while a document replays, one more line of its message.
  void ShowError(const QString& text);
  // False, with the first field of area that holds no number named by its
  // place, brought forward and given the focus, as Save names it.
  bool AllFieldsHoldNumbers(const QWidget& area);
  // The first input of info outside the limits of its field (typed and not
  // yet left, or a document's), with its number.
  struct TFieldOutsideLimits {
    TvlkNumInp* Field;
    double Value;
  };
  std::optional<TFieldOutsideLimits> TableInputOutsideLimits(const TCompTableInfo& info) const;
  // The table of info with line's fittings, shown with its notes; false
  // (and no table) when it cannot be computed.
  bool CalcTable(const TCompTableInfo& info, const TvlkPipeLine& line);
  // Writes the inputs of info as their edits showed them.
  TCompareInputText InputText(const TCompTableInfo& info) const;
  // Reads the inputs; throws ECompareInputError for a text that is no number.
  TCompPlotInfo ReadCompPlotInputs() const;
  TCompTableInfo ReadCompTableInputs() const;
  // The table inputs but the pipe.
  void SetTableInputs(const TCompTableInfo& info);
  // Diameter, roughness and length: the pipe shared with the pressure-drop
  // page, which the window holds; the edits show it.
  std::array<std::pair<TvlkNumInp*, TPipeDimension>, 3> PipeEdits() const;
  std::optional<TPipeDimension> PipeDimensionOf(const TvlkNumInp& edit) const;
  // The shared pipe's number in the units shown; nothing for a text that is none.
  std::optional<double> PipeNumber(TPipeDimension dimension) const;
  void PipeEdited(TPipeDimension dimension, const TvlkNumInp& edit);
  std::array<TvlkNumInp*, 9> TableEdits() const;
  int VelSpec() const;
  // The kind (VelSpec 0 .. 2) of the flow EditV holds.
  int FlowKind() const;
  // The unit of a kind of flow (VelSpec 0 .. 2) in units.
  static ConvTypeNumber FlowUnit(const TUnitSelection& units, int kind);
  // EditV on the row of the flow radio of a kind (VelSpec 0 .. 2).
  void ShowFlowValueBeside(int kind);
  void ShowGeometry();
  void ChoosePipe();

  TFormQuelvor& window_;
  TPlotModule& plotModule_;
  std::vector<TCompareRow> rows_;
  // Row 1 of the grid: the units of the last calculation.
  TCompareRowTexts unitTexts_{};
  // The inputs and units of the table shown, for its notes.
  std::optional<TCompTableInfo> calculatedInputs_;
  TUnitSelection calculatedUnits_;
  double calculatedFittingsK_ = 0;  // the loss coefficient of the fittings the table includes
  // Why the table shown lists no fluid; empty while it lists one.
  std::string noFluidReason_;
  // The units the compare plot pages were set up in.
  TPlotUnits plotUnits_{};
  TInputMemory memory_;
  // Set while a document replays: errors go here instead of to boxes.
  std::vector<std::string>* replayErrors_ = nullptr;
  bool comparePlotsAdded_ = false;
  bool settingConc_ = false;
  bool settingFreezePoint_ = false;
  bool settingConcUnit_ = false;
  bool comparePagesSetUp_ = false;
  bool showingGeometry_ = false;
  // Valid ranges of the concentration, the freezing point and From and To.
  TInputRange concRange_;
  TInputRange freezeRange_;
  TInputRange tempRange_;
  // Those of the four edits whose numbers the user typed (or a document gave).
  std::set<const TvlkNumInp*> typed_;
  // The units the inputs hold: the start values are in the default units.
  TUnitSelection shownUnits_;
  // A concentration that could not be converted into the unit chosen: its
  // text, whether the user gave it, the unit item it was given in, and the
  // mark of the emptied edit. Gone once the edit holds a text again.
  struct TUnconvertedConc {
    QString Text;
    bool Typed;
    int UnitIndex;
    QString Hint;
  };
  std::optional<TUnconvertedConc> unconvertedConc_;
  // What the concentration edit held for a kind of fluid (and basis) while
  // a fluid of another is shown, and whose number it holds now (none while
  // it holds nothing of the shown fluid's).
  struct TConcKept {
    QString Text;
    bool Typed = false;
    TConcBase Base = cbNone;
    std::optional<double> Value;  // the number held, for one the page proposed
  };
  struct TConcMeaning {
    TFluidKind Kind;
    TConcBase Base;
  };
  std::optional<TConcKept> solutionConc_;
  std::optional<TConcKept> iceConc_;
  std::optional<TConcKept> quality_;
  std::optional<TConcKept>& KeptConcentration(TFluidKind kind);
  std::optional<TConcMeaning> concMeaning_;
  // The compare fluid's entry the inputs were last set up for.
  int viewedFluid_ = -1;
  // The flow kind (VelSpec 0 .. 2) whose value EditV holds while the
  // capacity flow is chosen.
  int flowKind_ = 0;

  QTabWidget* pcCompare_ = nullptr;
  QWidget* tsPlots_ = nullptr;
  QWidget* tsTable_ = nullptr;
  // Plots page.
  QSplitter* splitter_ = nullptr;
  QWidget* panelComp_ = nullptr;
  QTabWidget* pcFluidChooser_ = nullptr;
  QTreeWidget* tvCompare_ = nullptr;
  QListWidget* lbCompare_ = nullptr;
  QGroupBox* gbCompData_ = nullptr;
  QGroupBox* gbCompFromTo_ = nullptr;
  QRadioButton* rbConcComp_ = nullptr;
  QRadioButton* rbTfComp_ = nullptr;
  TvlkNumInp* editConcComp_ = nullptr;
  TvlkNumInp* editTfComp_ = nullptr;
  QComboBox* cbConcUnitComp_ = nullptr;
  QLabel* lblFrom_ = nullptr;
  QLabel* lblTo_ = nullptr;
  TvlkNumInp* editTFrom_ = nullptr;
  TvlkNumInp* editTTo_ = nullptr;
  QPushButton* addCompBtn_ = nullptr;
  QPushButton* clearCompBtn_ = nullptr;
  TPlotTab* plotsTab_ = nullptr;
  // Table page.
  QGroupBox* gbConditions_ = nullptr;
  QGroupBox* gbFlow_ = nullptr;
  QGridLayout* flowLayout_ = nullptr;
  QGroupBox* gbCompareFor_ = nullptr;
  QGroupBox* gbReference_ = nullptr;
  QLabel* lblTf_ = nullptr;
  QLabel* lblT_ = nullptr;
  QLabel* lblL_ = nullptr;
  QLabel* lblEps_ = nullptr;
  QLabel* lblQ_ = nullptr;
  QLabel* lblDT_ = nullptr;
  QLabel* lblRefFluid_ = nullptr;
  QLabel* lblRefDiameter_ = nullptr;
  TvlkNumInp* editTfCompTable_ = nullptr;
  TvlkNumInp* editTCompTable_ = nullptr;
  TvlkNumInp* editL_ = nullptr;
  TvlkNumInp* editEps_ = nullptr;
  QRadioButton* rbV_ = nullptr;
  QRadioButton* rbM_ = nullptr;
  QRadioButton* rbF_ = nullptr;
  QRadioButton* rbCapacity_ = nullptr;
  TvlkNumInp* editV_ = nullptr;
  TvlkNumInp* editQ_ = nullptr;
  TvlkNumInp* editDT_ = nullptr;
  QRadioButton* rbDiameter_ = nullptr;
  QRadioButton* rbPressuredrop_ = nullptr;
  TvlkNumInp* editDiameter_ = nullptr;
  QComboBox* cbFluids_ = nullptr;
  TvlkNumInp* editRefDiameter_ = nullptr;
  QPushButton* pipesCompareBtn_ = nullptr;
  QPushButton* printCompBtn_ = nullptr;
  QPushButton* copyCompBtn_ = nullptr;
  QPushButton* exportCSVCompBtn_ = nullptr;
  QPushButton* exportExcelCompBtn_ = nullptr;
  QPushButton* calcCompBtn_ = nullptr;
  TvlkStringGrid* sgCompare_ = nullptr;
  QLabel* lblCompareNotes_ = nullptr;
};

}  // namespace quelvor
