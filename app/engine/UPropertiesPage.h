#pragma once
// The rules of the properties page without a window: the three inputs
// (temperature, concentration or freezing point) and their limits, the order
// in which one input updates the others, the valid area of the fluid, the
// calculated properties and the Notepad lines. The main window shows this
// state and forwards the user's actions here; tests drive it directly.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine/UInputRange.h"
#include "app/engine/UNotepadPreferences.h"
#include "app/engine/UUnitSelection.h"
#include "controls/CvlkNumInpModel.h"
#include "core/CvlkQuelvorFluid.h"

namespace quelvor {

class TvlkQuelvor;

// The page's numeric edits.
enum class TPropEdit { Temperature, Concentration, FreezingPoint };

// A caption with its value text, as a label pair of the page shows it.
struct TLabelPair {
  std::string Caption;
  std::string Value = "-";
  bool Visible = true;
};

// The result rows in the order the page shows them.
enum class TResultRow { Density, SpecificHeat, Conductivity, DynViscosity, KinViscosity, X0, TGlide, Xcf };
inline constexpr std::size_t ResultRowCount = 8;

// The rows of the valid-area box.
enum class TValidRow { XMin, XMax, TMin, TMax, TFreeze };
inline constexpr std::size_t ValidRowCount = 5;

struct TPropEditState {
  TvlkNumInpModel Model;
  bool Visible = true;
  bool Enabled = true;
  // The text the page last wrote from the stored value: while the field
  // still shows it, the stored value (not its rounded text) is the input.
  std::string WrittenText;
  // What the field shows: a write of the same text is no change.
  std::string ShownText;
  // The valid range of the moment. It never changes the number: one outside
  // counts as no input, and the hint says the range until it counts again.
  TInputRange Range;
  std::string RangeHint;
  // Whether the number is the user's (typed, or from a document) rather than
  // one the page proposed, which ranges move: Model.UsersQuantity().
};

// A concentration given in concentration-unit item `from` (0 mass %, 1 vol
// %) in the basis of item `to`. Outside its range it has no counterpart
// there: then no value, and the hint names `text` and why (with `range`, in
// `decimals`, when the number lies outside it). Shared by every page that
// switches the basis.
struct TConcConversion {
  std::optional<double> Value;
  std::string Hint;
};
TConcConversion ConvertConcBasis(TvlkQuelvorFluid& fluid, double value, const std::string& text, int from, int to,
                                 const TInputRange& range, int decimals);

// Empty when the solution's freezing points are known; else why its freezing
// point cannot be an input (a fit fluid without a freezing curve).
std::string NoFreezingPointsHint(TvlkQuelvorFluid& fluid);

class TPropertiesPage {
 public:
  // Told once after each action that changed what the page shows, and after
  // an edit's text was rewritten by the page (the edit must show it).
  using ChangeListener = std::function<void()>;

  TPropertiesPage(TvlkQuelvor& fluids, const TUnitSelection& units, const TNotepadPreferences& preferences);
  TPropertiesPage(const TPropertiesPage&) = delete;
  TPropertiesPage& operator=(const TPropertiesPage&) = delete;

  void SetChangeListener(ChangeListener listener) { changed_ = std::move(listener); }

  // ---- Actions of the user (each ends with one change notice).
  // The fluid of a list or tree entry; the page then shows it.
  void SelectFluid(int catalogueIndex);
  // The user typed into an edit: the text goes into the edit and its change
  // handler runs. A number typed stays what it is whatever the ranges of the
  // moment; so does the temperature while a concentration is on its way.
  void TypeText(TPropEdit edit, const std::string& text);
  // A number of the user's own choice (a document's, one a dialog found)
  // into an edit as if typed: the edit holds it as it is, never its text
  // rounded to the edit's format, and shows it as its field showed it
  // (shownText; TvlkNumInpModel::SetSavedValue).
  void TypeNumber(TPropEdit edit, double value, std::string_view shownText);
  // The concentration (true) or freezing-point (false) radio button.
  void SelectConcInput(bool concentration);
  // Item 0 "Mass %" or 1 "Vol %" of the concentration unit list.
  void SelectConcUnit(int index);
  // A document's choices of the input (concentration or freezing point) and
  // of the concentration's unit. A fluid without the choice keeps it for the
  // solutions shown next, as the document holds it.
  void SetDocumentConcChoices(bool concentration, int unitIndex);
  // A document's inputs replace the user's: the numbers kept for fluids of
  // other kinds are forgotten, never to come back.
  void ForgetKeptInputs();
  // The page as a fresh program shows it: the catalogue entry's fluid at the
  // start temperature (0 °C, in the unit shown) with the inputs the page
  // proposes for it; nothing the user gave is kept or comes back.
  void StartAgain(int catalogueIndex);
  // Captions and the catalogue follow new units, and the temperature and
  // freezing point are converted into them (the same physical inputs, shown
  // in the edits' format); then the fluid view.
  void ApplyUnits();
  // Rebuilds every caption (after a language change) without computing.
  void RetranslateCaptions();

  // ---- What the page shows by fluid kind and state, recomputed.
  void UpdateFluidView();
  void CalcProperties();

  // ---- Notepad. The lines the "Add ->" button appends (already aligned).
  std::vector<std::string> NoteLinesToAdd();
  // The head of a note.
  void AddPropertiesNote(std::vector<std::string>& lines);
  // The same head under the pipe page's switches: the head of its report.
  void AddCalculationNoteHeader(std::vector<std::string>& lines);
  // The pipe page is in front: the temperature (and a quality) is the inlet's.
  void SetOnCalcPage(bool onCalcPage);
  bool OnCalcPage() const { return onCalcPage_; }
  // "Clear" emptied the Notepad: the next note starts with its head again.
  void NotepadCleared() { noteHeaderPending_ = true; }
  bool NoteHeaderPending() const { return noteHeaderPending_; }

  // ---- State read by the window.
  TPropEditState& Edit(TPropEdit edit) { return edits_[Slot(edit)]; }
  const TPropEditState& Edit(TPropEdit edit) const { return edits_[Slot(edit)]; }
  const TLabelPair& Result(TResultRow row) const { return results_[Slot(row)]; }
  const TLabelPair& Valid(TValidRow row) const { return valid_[Slot(row)]; }
  const std::string& TemperatureCaption() const { return temperatureCaption_; }
  const std::string& ConcRadioCaption() const { return concRadioCaption_; }
  const std::string& FreezeRadioCaption() const { return freezeRadioCaption_; }
  bool ConcInput() const { return concInput_; }
  bool ConcRadioVisible() const { return concRadioVisible_; }
  bool FreezeRadioVisible() const { return freezeRadioVisible_; }
  // Off, with the reason as hint, for a solution without freezing points.
  bool FreezeRadioEnabled() const { return freezeRadioEnabled_; }
  const std::string& FreezeRadioHint() const { return freezeRadioHint_; }
  int ConcUnitIndex() const { return concUnitIndex_; }
  bool ConcUnitVisible() const { return concUnitVisible_; }
  bool ConcUnitEnabled() const { return concUnitEnabled_; }
  // The concentration-from-density button: only a solution has a
  // concentration that a measured density gives.
  bool RhoButtonVisible() const { return rhoButtonVisible_; }
  // The valid-area box has concentration rows (not for a fixed product).
  bool HasConcRange() const { return valid_[Slot(TValidRow::XMin)].Visible; }
  // The first input outside its valid range as "caption = text", a line break
  // and the range; empty while every input counts.
  std::string OutOfRangeInput() const;
  // The first input a calculation needs that holds no number (the
  // temperature, then the concentration, or the freezing point while that is
  // the input and gives none): "Input missing: " and its caption when it is
  // empty, else its caption and the text it holds, named as no number. Empty
  // when every input holds one.
  std::string MissingInput() const;
  TvlkQuelvorFluid& Fluid() const;
  TvlkQuelvor& Fluids() const { return fluids_; }
  // The composition the inputs give, as every calculation takes it: a
  // concentration typed, in the basis shown; the concentration of a
  // freezing point in the basis of the fluid's equations, which gives it
  // exactly (its counterpart in the other basis would come back changed).
  // None while the input chosen counts for nothing.
  struct TCalcConc {
    double X;
    TConcBase Base;
  };
  std::optional<TCalcConc> CalcConcentration();

 private:
  template <class E>
  static std::size_t Slot(E e) {
    return static_cast<std::size_t>(e);
  }
  // Runs an action; the listener hears of it once, at the end of the outermost.
  template <class Action>
  void Batch(Action&& action);
  void EditWritten(TPropEdit edit, const std::string& text);
  void EditChanged(TPropEdit edit);

  // The number an edit holds (TvlkNumInpModel::Number): the quantity at full
  // precision, never its rounded text; empty when the text is no number.
  std::optional<double> EditNumber(TPropEdit edit);
  // The number when it lies inside the edit's range.
  std::optional<double> CountedNumber(TPropEdit edit);
  // The edit's number in another unit or mode (see TvlkNumInpModel::ShowInBasis).
  void ShowInBasis(TPropEdit edit, int basis, std::optional<double> value);
  // The bases: the concentration's by input mode and basis item, the
  // freezing point's by unit and mode; the temperature's is its unit.
  int ConcBasis() const;
  int FreezeBasis(ConvTypeNumber unit) const;
  // A number of the page's own: moved by ranges as the user's never is.
  void ProposeValue(TPropEdit edit, double value);
  // A proposed number the edit's range leaves out goes inside it.
  void PlaceInRange(TPropEdit edit);
  // An edit whose number no input gives: a dash while it shows the other
  // input's counterpart, empty while it is the input chosen.
  void ShowNoValue(TPropEdit edit);
  // Each shown input the user gives whose number lies outside its range
  // gets its hint.
  void MarkRanges();
  // A concentration or freezing point the user typed that is no number,
  // hidden or disabled by a choice: it keeps its last good number.
  void KeepHiddenNumbers();

  void ConcRadioClicked();
  // With place, a proposed temperature outside the range goes inside it (a
  // new fluid, not a keystroke).
  void UpdateTempLimits(bool place);
  // A new fluid of another kind proposes its own input (quality 0, 20 % ice).
  void UpdateConcLimits(bool newFluid);
  // The temperature inputs from the unit they were shown in into the new one.
  void ConvertTemperatures();
  void UpdateFreezeLimits();
  // A new fluid: the concentration edit keeps its number for the kind of
  // fluid (and basis) it was given for, and shows what it last held for the
  // new one; nothing where the new fluid lacks that meaning.
  void CarryConcentration();
  // The concentration edit now holds a number of the shown fluid.
  void ConcHeldForFluid();
  // The concentration into the basis of unit item `index`, from the one shown.
  void ConvertConcentration(int index);
  void UpdateValidArea();
  void ShowRange(TValidRow minRow, TValidRow maxRow, double lo, double hi, int decimals);
  void SetValidCaptions();
  void ShowKindControls();
  void SetUnitCaptions();
  std::string ConcCaption(bool min) const;
  void ShowResultValue(TResultRow row, double value);
  void ShowTempRange(double tMin, double tMax, double tFreeze);
  void HideTempRange();
  std::string ValueLine(const std::string& caption, const std::string& value) const;
  // The switches a note head is written under (properties or pipe page).
  struct TNoteHeadSwitches {
    bool General, FluidName, FluidType, Input, T, X, TFreeze, Ice, Q;
  };
  void AddNoteHead(std::vector<std::string>& lines, const TNoteHeadSwitches& switches);

  TvlkQuelvor& fluids_;
  const TUnitSelection& units_;
  const TNotepadPreferences& preferences_;
  ChangeListener changed_;
  int batchDepth_ = 0;

  std::array<TPropEditState, 3> edits_;
  std::array<TLabelPair, ResultRowCount> results_;
  std::array<TLabelPair, ValidRowCount> valid_;
  std::string temperatureCaption_;
  std::string concRadioCaption_;
  std::string freezeRadioCaption_;
  bool concInput_ = true;
  bool concRadioVisible_ = true;
  bool freezeRadioVisible_ = true;
  bool freezeRadioEnabled_ = true;
  std::string freezeRadioHint_;
  int concUnitIndex_ = 0;
  bool concUnitVisible_ = true;
  bool concUnitEnabled_ = true;
  bool rhoButtonVisible_ = true;
  // The unit the temperature inputs are shown in; none before the first
  // units, while they hold the start values in the default unit.
  std::optional<ConvTypeNumber> shownTemperatureUnit_;
  // The catalogue entry the inputs were last set up for.
  int viewedFluid_ = -1;

  // What the concentration edit held, kept while a fluid of another kind
  // (or of another basis) is shown.
  struct TConcKept {
    std::string Text;
    long double Stored = 0;
    bool Written = false;  // the text is the page's, written from Stored
    bool Typed = false;
    TConcBase Base = cbNone;
  };
  struct TConcMeaning {
    TFluidKind Kind;
    TConcBase Base;
  };
  // A solution's concentration with its basis, an ice fraction, a quality.
  std::optional<TConcKept> solutionConc_;
  std::optional<TConcKept> iceConc_;
  std::optional<TConcKept> quality_;
  std::optional<TConcKept>& KeptConcentration(TFluidKind kind);
  // Whose number the concentration edit holds; none while it holds nothing
  // of the shown fluid's.
  std::optional<TConcMeaning> concMeaning_;

  // A concentration that could not be converted into the unit chosen: its
  // text, whether it was typed, the unit item it was given in, and the mark
  // of the emptied field.
  struct TUnconvertedConc {
    std::string Text;
    bool Typed;
    int UnitIndex;
    std::string Hint;
  };
  std::optional<TUnconvertedConc> unconvertedConc_;

  // An ice slurry's state at the inputs of the last calculation (the glide
  // in the temperature-difference unit); none when they give no state.
  struct TSlurryState {
    double InitialConc;
    double CarrierConc;
    double Glide;
  };
  std::optional<TSlurryState> slurryState_;

  // Re-entry guards: while set, the named edit's change handler returns at once.
  bool settingConcUnit_ = false;
  bool settingTempLimits_ = false;
  bool settingConc_ = false;
  bool settingFreezePoint_ = false;
  // A number given to an edit is not yet the shown fluid's: its handler waits.
  bool givingNumber_ = false;
  bool noteHeaderPending_ = true;
  bool onCalcPage_ = false;
  // The solutions' freezing-point input, left for a fluid without one.
  bool freezeInputKept_ = false;
};

}  // namespace quelvor
