#include "app/engine/UPropertiesPage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/engine/UCalcPressureDrop.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkFlagGuard.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "core/vlkUserNumber.h"

namespace quelvor {

namespace {

// A temperature text that is no number, and a concentration text that is
// none: both outside every fluid's range, so the results show dashes.
constexpr double kNoTemperature = -300;
constexpr double kNoConcentration = -100;
// The valid area shows a temperature range only above this (in the user's unit).
constexpr double kLowestShownTemperature = -300;
constexpr double kLowestTemperature = -273.15;
constexpr int kNoteStarCount = 46;

std::string Translated(const char* english) { return TranslateText(english); }

// A translated caption whose bracketed part shows the unit.
std::string UnitCaption(const char* english, ConvTypeNumber unit) {
  return ReplaceBracketSymbol(Translated(english), unit);
}

// A translated text, a blank and the unit's bracketed symbol.
std::string WithUnit(const char* english, ConvTypeNumber unit) {
  return Translated(english) + " " + ConvTypeBracketSymbol(unit);
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// French writes a space before the colon: it goes too, or the Notepad line gets two.
std::string WithoutColon(std::string caption) {
  if (!caption.empty() && caption.back() == ':') caption.pop_back();
  while (!caption.empty() && caption.back() == ' ') caption.pop_back();
  return caption;
}

std::string ValueText(double value, int decimals) {
  if (IsNA(value)) return "-";
  return FormatFixed(value, 10, decimals, DecimalSeparator());
}

}  // namespace

namespace {

// The number in the other basis that the fluid takes back to exactly X in
// the basis of its equations. Its two conversions are fits of their own and
// no exact inverses (30 mass % of propylene glycol is 29.2234 vol %, and
// that back 29.99967 mass %), so the plain conversion would move the state a
// switch of the basis must keep. Secant steps from it, then the last ulps.
double ConcTakenBackTo(double X, double start, const std::function<double(double)>& back) {
  const auto miss = [&](double y) { return back(y) - X; };
  double y = start, fy = miss(y);
  double other = start * (1 + 1e-7) + 1e-9, fOther = miss(other);
  for (int step = 0; step < 20 && fy != 0 && !IsNA(fy) && !IsNA(fOther) && fy != fOther; ++step) {
    const double next = y - fy * (y - other) / (fy - fOther);
    other = std::exchange(y, next);
    fOther = std::exchange(fy, miss(y));
  }
  if (IsNA(fy) || !std::isfinite(fy)) return start;
  for (int ulp = 0; ulp < 64 && fy != 0; ++ulp) {
    const double next = std::nextafter(y, fy > 0 ? -HUGE_VAL : HUGE_VAL);  // both conversions rise
    const double fNext = miss(next);
    if (IsNA(fNext) || std::abs(fNext) > std::abs(fy)) break;
    y = next;
    fy = fNext;
  }
  return y;
}

}  // namespace

TConcConversion ConvertConcBasis(TvlkQuelvorFluid& fluid, double value, const std::string& text, int from, int to,
                                 const TInputRange& range, int decimals) {
  double converted = to == 0 ? fluid.VolToMass(value) : fluid.MassToVol(value);
  // Into the equations' basis the fluid's own conversion is what it computes
  // with; out of it, the number it takes back to the value held.
  const TConcBase fromBase = from == 0 ? cbMass : cbVolume;
  if (!IsNA(converted) && fluid.EqConcBase == fromBase)
    converted = ConcTakenBackTo(value, converted,
                                [&](double y) { return to == 0 ? fluid.MassToVol(y) : fluid.VolToMass(y); });
  if (!IsNA(converted)) return {converted, {}};
  const auto unitName = [](int unit) { return Translated(unit == 0 ? N_("Mass %") : N_("Vol %")); };
  std::string hint =
      FillPositional(Translated(N_("%1 %2 cannot be converted into %3")), {text, unitName(from), unitName(to)});
  if (!range.Counts(value)) hint += "\n" + range.Hint(decimals, "%");
  return {std::nullopt, hint};
}

std::string NoFreezingPointsHint(TvlkQuelvorFluid& fluid) {
  double fMin = NAValue, fMax = NAValue;
  fluid.TFreezeMinMax(fMin, fMax);
  if (!IsNA(fMin) && !IsNA(fMax)) return {};
  return Translated(N_("No freezing points are known for this fluid."));
}

template <class Action>
void TPropertiesPage::Batch(Action&& action) {
  struct TDepth {
    TPropertiesPage& page;
    explicit TDepth(TPropertiesPage& p) : page(p) { ++page.batchDepth_; }
    ~TDepth() {
      if (--page.batchDepth_ != 0) return;
      page.MarkRanges();
      if (page.changed_) page.changed_();
    }
  } depth(*this);
  action();
}

TPropertiesPage::TPropertiesPage(TvlkQuelvor& fluids, const TUnitSelection& units,
                                 const TNotepadPreferences& preferences)
    : fluids_(fluids), units_(units), preferences_(preferences) {
  for (TPropEdit edit : {TPropEdit::Temperature, TPropEdit::Concentration, TPropEdit::FreezingPoint}) {
    TvlkNumInpModel& model = Edit(edit).Model;
    model.SetNumericType(TNumericType::ntFixed);
    model.SetDecimals(2);
    model.SetTextWritten([this, edit](const std::string& text) { EditWritten(edit, text); });
    // The page's ranges mark a number; the edit neither limits nor refuses it.
    model.SetValidate(TValidate::vaNone);
    Edit(edit).WrittenText = Edit(edit).ShownText = model.Text();
  }
  RetranslateCaptions();
}

TvlkQuelvorFluid& TPropertiesPage::Fluid() const {
  TvlkQuelvorFluid* fluid = fluids_.Fluid();
  if (fluid == nullptr) throw std::logic_error("The properties page has no fluid");
  return *fluid;
}

// ---- Edits ------------------------------------------------------------------

void TPropertiesPage::EditWritten(TPropEdit edit, const std::string& text) {
  TPropEditState& state = Edit(edit);
  // Writing the text the field already shows is no change.
  const bool changed = text != state.ShownText;
  state.WrittenText = state.ShownText = text;
  if (changed && !givingNumber_) Batch([&] { EditChanged(edit); });
}

void TPropertiesPage::EditChanged(TPropEdit edit) {
  switch (edit) {
    case TPropEdit::Temperature:
      if (!settingTempLimits_) CalcProperties();
      return;
    case TPropEdit::Concentration:
      if (settingConc_) return;
      break;
    case TPropEdit::FreezingPoint:
      if (settingFreezePoint_) return;
      break;
  }
  UpdateTempLimits(false);
  UpdateValidArea();
  CalcProperties();
}

void TPropertiesPage::TypeText(TPropEdit edit, const std::string& text) {
  TPropEditState& state = Edit(edit);
  if (text == state.ShownText) return;
  Batch([&] {
    state.ShownText = text;
    state.Model.SetText(text);
    // The other input's number now follows this one: what was typed there is
    // gone. Only a solution's two are each other's: an ice fraction or a
    // quality leaves the freezing point typed for the solutions.
    if (Fluid().FluidKind == fkSolution) {
      if (edit == TPropEdit::Concentration) Edit(TPropEdit::FreezingPoint).Model.ForgetTyped();
      if (edit == TPropEdit::FreezingPoint) Edit(TPropEdit::Concentration).Model.ForgetTyped();
    }
    if (edit == TPropEdit::Concentration) ConcHeldForFluid();
    EditChanged(edit);
  });
}

void TPropertiesPage::TypeNumber(TPropEdit edit, double value, std::string_view shownText) {
  TPropEditState& state = Edit(edit);
  Batch([&] {
    {
      // The edit's handler runs below, once the number is the shown fluid's.
      const TvlkFlagGuard guard(givingNumber_);
      state.Model.SetSavedValue(value, shownText);
    }
    state.WrittenText = state.ShownText = state.Model.Text();
    if (edit == TPropEdit::Concentration) ConcHeldForFluid();
    EditChanged(edit);
  });
}

std::optional<double> TPropertiesPage::EditNumber(TPropEdit edit) {
  TPropEditState& state = Edit(edit);
  const std::optional<long double> number = state.Model.Number();
  if (!number) return std::nullopt;
  // Typed numbers become the stored value, as reading the edit's value does.
  state.Model.GetValue();
  return static_cast<double>(*number);
}

std::optional<double> TPropertiesPage::CountedNumber(TPropEdit edit) {
  return Edit(edit).Range.Counted(EditNumber(edit));
}

std::optional<TPropertiesPage::TCalcConc> TPropertiesPage::CalcConcentration() {
  TvlkQuelvorFluid& fluid = Fluid();
  if (concInput_ || fluid.FluidKind != fkSolution) {
    const std::optional<double> x = CountedNumber(TPropEdit::Concentration);
    if (!x) return std::nullopt;
    return TCalcConc{*x, fluid.GetConcBase()};
  }
  const std::optional<double> tf = CountedNumber(TPropEdit::FreezingPoint);
  if (!tf) return std::nullopt;
  const TConcBaseScope equations(fluid, fluid.EqConcBase);
  const double x = fluid.XTFreeze(*tf);
  if (IsNA(x)) return std::nullopt;
  return TCalcConc{x, fluid.EqConcBase};
}

void TPropertiesPage::MarkRanges() {
  if (fluids_.Fluid() == nullptr) return;
  const bool quality = Fluid().FluidKind == fkRefrigerant;
  for (TPropEdit edit : {TPropEdit::Temperature, TPropEdit::Concentration, TPropEdit::FreezingPoint}) {
    TPropEditState& state = Edit(edit);
    if (edit == TPropEdit::Concentration && unconvertedConc_) {
      if (!state.Model.Text().empty()) {
        unconvertedConc_.reset();
      } else if (state.Visible && state.Enabled) {
        state.RangeHint = unconvertedConc_->Hint;
        continue;
      }
    }
    // A number the page writes from another input is not the user's.
    const std::optional<double> number = state.Visible && state.Enabled ? EditNumber(edit) : std::nullopt;
    if (!number || state.Range.Counts(*number)) {
      state.RangeHint.clear();
      continue;
    }
    const std::string unit = edit != TPropEdit::Concentration ? ConvTypeSymbol(units_.TemperatureUnit)
                             : quality                        ? std::string()
                                                              : std::string("%");
    state.RangeHint = state.Range.Hint(state.Model.Decimals(), unit);
  }
}

std::string TPropertiesPage::OutOfRangeInput() const {
  const std::pair<TPropEdit, const std::string*> edits[] = {{TPropEdit::Temperature, &temperatureCaption_},
                                                            {TPropEdit::Concentration, &concRadioCaption_},
                                                            {TPropEdit::FreezingPoint, &freezeRadioCaption_}};
  for (const auto& [edit, caption] : edits) {
    const TPropEditState& state = Edit(edit);
    if (state.RangeHint.empty()) continue;
    std::string name = *caption;
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
    // An empty field's mark says why it is empty.
    if (!state.Model.Text().empty()) name += " = " + state.Model.Text();
    return name + "\n" + state.RangeHint;
  }
  return {};
}

std::string TPropertiesPage::MissingInput() const {
  const auto empty = [this](TPropEdit edit) { return !Edit(edit).Model.Number(); };
  // A text that is there but no number is quoted as typed: "missing" would
  // contradict the field.
  const auto missing = [this](TPropEdit edit, const std::string& caption) {
    const std::string& text = Edit(edit).Model.Text();
    if (text.find_first_not_of(' ') == std::string::npos)
      return TranslateTextWith(N_("Input missing: %1"), WithoutColon(caption));
    return FillPositional(Translated(N_("%1: '%2' is not a valid floating point value")),
                          {WithoutColon(caption), text});
  };
  if (empty(TPropEdit::Temperature)) return missing(TPropEdit::Temperature, temperatureCaption_);
  if (Fluid().FluidKind == fkPure || !empty(TPropEdit::Concentration)) return {};
  // A dash in the concentration is the page's: the freezing point gave none.
  if (!concInput_) {
    if (empty(TPropEdit::FreezingPoint)) return missing(TPropEdit::FreezingPoint, freezeRadioCaption_);
    return TranslateTextWith(N_("Input missing: %1"), WithoutColon(concRadioCaption_));
  }
  return missing(TPropEdit::Concentration, concRadioCaption_);
}

void TPropertiesPage::ShowInBasis(TPropEdit edit, int basis, std::optional<double> value) {
  TPropEditState& state = Edit(edit);
  // A conversion beyond a double: not available in that unit, never the
  // number of the unit before.
  if (value && IsNA(*value)) value = std::numeric_limits<double>::infinity();
  state.Model.ShowInBasis(basis, value);
}

int TPropertiesPage::ConcBasis() const { return (concInput_ ? 0 : 2) + concUnitIndex_; }

int TPropertiesPage::FreezeBasis(ConvTypeNumber unit) const { return unit * 2 + (concInput_ ? 1 : 0); }

void TPropertiesPage::ProposeValue(TPropEdit edit, double value) {
  if (IsNA(value)) return;
  Edit(edit).Model.SetComputedValue(value);
}

void TPropertiesPage::PlaceInRange(TPropEdit edit) {
  const TPropEditState& state = Edit(edit);
  if (state.Model.UsersQuantity()) return;
  if (const std::optional<double> number = EditNumber(edit)) ProposeValue(edit, state.Range.Inward(*number));
}

void TPropertiesPage::ShowNoValue(TPropEdit edit) {
  TPropEditState& state = Edit(edit);
  const bool chosen = edit == TPropEdit::Temperature || (edit == TPropEdit::Concentration) == concInput_;
  const std::string text = chosen ? "" : "-";
  // The text already shown stays unwritten, but is no longer the user's.
  state.Model.ShowNoNumber(text);
  state.ShownText = text;
}

// ---- Ranges -----------------------------------------------------------------
// A range marks a number the user gave and never moves it; only a number
// the page proposed goes inside a new fluid's range.

void TPropertiesPage::UpdateTempLimits(bool place) {
  TvlkQuelvorFluid& fluid = Fluid();
  double tMin = 0, tMax = 0;
  if (fluid.FluidKind == fkPure) {
    fluid.TMinMax(tMin, tMax);
  } else {
    // The range of the concentration the user gave; without one (or beyond
    // the fluid's), every temperature some concentration has.
    const std::optional<TCalcConc> x = CalcConcentration();
    if (x) {
      const TConcBaseScope base(fluid, x->Base);
      fluid.TMinMaxX(x->X, tMin, tMax);
    }
    if (!x || tMin < kLowestTemperature || tMax < kLowestTemperature) fluid.TMinMax(tMin, tMax);
  }
  Edit(TPropEdit::Temperature).Range.Set(tMin, tMax);
  if (!place) return;
  TvlkFlagGuard guard(settingTempLimits_);
  PlaceInRange(TPropEdit::Temperature);
}

// The whole concentration range: the temperature's range says which
// temperatures a concentration has, so one range marks what does not fit.
void TPropertiesPage::UpdateConcLimits(bool newFluid) {
  if (settingConcUnit_) return;
  TvlkFlagGuard guard(settingConc_);
  TvlkQuelvorFluid& fluid = Fluid();
  TPropEditState& edit = Edit(TPropEdit::Concentration);
  double xMin = 0, xMax = 0;
  fluid.XMinMax(xMin, xMax);
  switch (fluid.FluidKind) {
    case fkRefrigerant:
      // Carbon dioxide starts as saturated liquid, unless a quality was given.
      if (newFluid && !EditNumber(TPropEdit::Concentration)) ProposeValue(TPropEdit::Concentration, 0);
      xMin = 0;
      xMax = 1;
      break;
    case fkIceSlurry: {
      const std::optional<double> value = EditNumber(TPropEdit::Concentration);
      if (newFluid && (!value || *value < xMin || *value > xMax || *value < 1)) {
        ProposeValue(TPropEdit::Concentration, 20);
      }
      break;
    }
    default:
      break;
  }
  edit.Range.Set(xMin, xMax);
  PlaceInRange(TPropEdit::Concentration);
}

void TPropertiesPage::ConcHeldForFluid() {
  const TvlkQuelvorFluid& fluid = Fluid();
  if (fluid.FluidKind != fkPure) concMeaning_ = TConcMeaning{fluid.FluidKind, fluid.GetConcBase()};
}

std::optional<TPropertiesPage::TConcKept>& TPropertiesPage::KeptConcentration(TFluidKind kind) {
  return kind == fkSolution ? solutionConc_ : kind == fkIceSlurry ? iceConc_ : quality_;
}

void TPropertiesPage::CarryConcentration() {
  TvlkQuelvorFluid& fluid = Fluid();
  const TFluidKind kind = fluid.FluidKind;
  // A fixed product has no concentration: what was given for the others stays.
  if (kind == fkPure) return;
  TPropEditState& state = Edit(TPropEdit::Concentration);
  // Each kind keeps its own number: a quality is never a concentration.
  if (concMeaning_) {
    const bool written = state.Model.Text() == state.WrittenText && state.Model.TextIsNumber();
    KeptConcentration(concMeaning_->Kind) =
        TConcKept{state.Model.Text(), state.Model.StoredValue(), written, state.Model.UsersQuantity(),
                 concMeaning_->Base};
  }
  concMeaning_.reset();
  TvlkFlagGuard guard(settingConc_);
  const std::optional<TConcKept>& kept = KeptConcentration(kind);
  if (kept && kind == fkSolution) fluid.SetConcBase(kept->Base);  // the number's basis where the fluid has both
  if (!kept && kind == fkSolution) {
    // The first solution shown starts at the edit's start value, which the
    // concentration range then moves inside: a first pick shows results.
    ProposeValue(TPropEdit::Concentration, 0);
    ConcHeldForFluid();
    return;
  }
  if (!kept || (kind == fkSolution && fluid.GetConcBase() != kept->Base)) {
    ShowNoValue(TPropEdit::Concentration);
    // A number in a basis the fluid lacks stays kept for the fluids that have it.
    if (!kept) ConcHeldForFluid();
    return;
  }
  if (kept->Written && kept->Typed) {
    // A document's number, held as it was given and shown as it was.
    const TvlkFlagGuard giving(givingNumber_);
    state.Model.SetSavedValue(static_cast<double>(kept->Stored), kept->Text);
  } else if (kept->Written) {
    ProposeValue(TPropEdit::Concentration, static_cast<double>(kept->Stored));
  } else if (kept->Typed || UserTextToFloat(kept->Text, DecimalSeparator())) {
    state.Model.SetText(kept->Text);
    state.ShownText = kept->Text;
  } else {
    ShowNoValue(TPropEdit::Concentration);
  }
  if (!kept->Typed) state.Model.TakeAsProposed();
  ConcHeldForFluid();
}

void TPropertiesPage::UpdateFreezeLimits() {
  TvlkFlagGuard guard(settingFreezePoint_);
  double tMin = 0, tMax = 0;
  Fluid().TFreezeMinMax(tMin, tMax);
  Edit(TPropEdit::FreezingPoint).Range.Set(tMin, tMax);
  PlaceInRange(TPropEdit::FreezingPoint);
}

// ---- Valid area -------------------------------------------------------------

std::string TPropertiesPage::ConcCaption(bool min) const {
  const TvlkQuelvorFluid& fluid = Fluid();
  switch (fluid.FluidKind) {
    case fkRefrigerant:
      return Translated(min ? N_("Min Quality:") : N_("Max Quality:"));
    case fkSolution:
      if (concUnitIndex_ == 1) return Translated(min ? N_("X min [vol %]:") : N_("X max [vol %]:"));
      [[fallthrough]];
    default:
      return Translated(min ? N_("X min [mass %]:") : N_("X max [mass %]:"));
  }
}

// The ends of a range as the hint of an edit outside it gives them.
void TPropertiesPage::ShowRange(TValidRow minRow, TValidRow maxRow, double lo, double hi, int decimals) {
  const auto [min, max] = TInputRange(lo, hi).ShownEnds(decimals);
  valid_[Slot(minRow)].Value = ValueText(min, decimals);
  valid_[Slot(maxRow)].Value = ValueText(max, decimals);
}

void TPropertiesPage::ShowTempRange(double tMin, double tMax, double tFreeze) {
  ShowRange(TValidRow::TMin, TValidRow::TMax, tMin, tMax, 2);
  valid_[Slot(TValidRow::TFreeze)].Value = ValueText(tFreeze, 2);
}

void TPropertiesPage::HideTempRange() {
  for (TValidRow row : {TValidRow::TMin, TValidRow::TMax, TValidRow::TFreeze}) valid_[Slot(row)].Value = "-";
}

void TPropertiesPage::SetValidCaptions() {
  TLabelPair& xMinLabel = valid_[Slot(TValidRow::XMin)];
  TLabelPair& xMaxLabel = valid_[Slot(TValidRow::XMax)];
  // A fixed product has no concentration to give a range of, nor a freezing
  // point to choose.
  xMinLabel.Visible = xMaxLabel.Visible = Fluid().FluidKind != fkPure;
  if (concInput_) {
    xMinLabel.Caption = ConcCaption(true);
    xMaxLabel.Caption = ConcCaption(false);
  } else {
    xMinLabel.Caption = UnitCaption("T freeze min [°C]:", units_.TemperatureUnit);
    xMaxLabel.Caption = UnitCaption("T freeze max [°C]:", units_.TemperatureUnit);
  }
}

void TPropertiesPage::UpdateValidArea() {
  TvlkQuelvorFluid& fluid = Fluid();
  SetValidCaptions();
  double tMin = 0, tMax = 0;
  if (fluid.FluidKind == fkPure) {
    // Its own range whichever input the solutions use; their edits stay as typed.
    fluid.TMinMax(tMin, tMax);
    ShowTempRange(tMin, tMax, fluid.TFreezeX(0));
    return;
  }
  // The other input shows the counterpart of the one chosen when that
  // counts and gives one; otherwise a dash, never a stand-in.
  if (concInput_) {
    double xMin = 0, xMax = 0;
    fluid.XMinMax(xMin, xMax);
    ShowRange(TValidRow::XMin, TValidRow::XMax, xMin, xMax, 1);
    const std::optional<double> x = CountedNumber(TPropEdit::Concentration);
    if (x) {
      fluid.TMinMaxX(*x, tMin, tMax);
    } else {
      tMin = -400;
    }
    // The freezing-point edit is a solution's: the other kinds leave it alone.
    const bool solution = fluid.FluidKind == fkSolution;
    TvlkFlagGuard guard(settingFreezePoint_);
    if (tMin > kLowestShownTemperature && tMax > kLowestShownTemperature) {
      double tFreeze = 0;
      if (fluid.FluidKind == fkIceSlurry) {
        double unused = 0;
        fluid.TMinMax(tFreeze, unused);
      } else {
        tFreeze = fluid.TFreezeX(*x);
      }
      ShowTempRange(tMin, tMax, tFreeze);
      if (solution && !IsNA(tFreeze)) {
        ProposeValue(TPropEdit::FreezingPoint, tFreeze);
      } else if (solution) {
        ShowNoValue(TPropEdit::FreezingPoint);
      }
    } else {
      HideTempRange();
      if (solution) ShowNoValue(TPropEdit::FreezingPoint);
    }
    return;
  }
  double fMin = 0, fMax = 0;
  fluid.TFreezeMinMax(fMin, fMax);
  ShowRange(TValidRow::XMin, TValidRow::XMax, fMin, fMax, 2);
  const std::optional<double> tf = CountedNumber(TPropEdit::FreezingPoint);
  // Shown in the basis chosen; the range and freezing point are those of
  // the composition calculated with.
  const double x = tf ? fluid.XTFreeze(*tf) : NAValue;
  const std::optional<TCalcConc> calc = CalcConcentration();
  TvlkFlagGuard guard(settingConc_);
  bool shown = false;
  if (!IsNA(x) && x >= 0 && x <= 100 && calc) {
    const TConcBaseScope base(fluid, calc->Base);
    fluid.TMinMaxX(calc->X, tMin, tMax);
    if (tMin > kLowestShownTemperature && tMax > kLowestShownTemperature) {
      ShowTempRange(tMin, tMax, fluid.TFreezeX(calc->X));
      shown = true;
    }
  }
  if (shown) ProposeValue(TPropEdit::Concentration, x);
  if (!shown) {
    HideTempRange();
    ShowNoValue(TPropEdit::Concentration);
  }
}

// ---- Results ----------------------------------------------------------------

void TPropertiesPage::ShowResultValue(TResultRow row, double value) {
  results_[Slot(row)].Value = !IsNA(value) && value > 0 ? FormatNumberNA(value) : "-";
}

void TPropertiesPage::CalcProperties() {
  TvlkQuelvorFluid* fluidPtr = fluids_.Fluid();
  if (fluidPtr == nullptr) return;
  TvlkQuelvorFluid& fluid = *fluidPtr;
  // A number outside its range is no input.
  const double T = CountedNumber(TPropEdit::Temperature).value_or(kNoTemperature);
  const std::optional<TCalcConc> calc = CalcConcentration();
  const double x = calc ? calc->X : kNoConcentration;
  const TConcBaseScope base(fluid, calc ? calc->Base : fluid.GetConcBase());
  ShowResultValue(TResultRow::Density, fluid.RhoTX(T, x));
  const auto* slurry = dynamic_cast<const TvlkQuelvorIceSlurry*>(&fluid);
  const double heat = slurry != nullptr ? fluid.HEvapTX(T, x) : fluid.CpTX(T, x);
  ShowResultValue(TResultRow::SpecificHeat, heat);
  // The slurry keeps the state of its last evaluation, which is the state of
  // these inputs only when the heat of fusion was evaluated for them: an
  // input outside the valid area leaves the state of an earlier one.
  slurryState_.reset();
  if (slurry != nullptr && !IsNA(heat)) {
    slurryState_ = TSlurryState{slurry->InitialConc, slurry->CarrierConc,
                                IsNA(slurry->TemperatureGlide)
                                    ? NAValue
                                    : ConvertFromBaseUnit(slurry->TemperatureGlide, units_.TempDiffUnit)};
  }
  ShowResultValue(TResultRow::Conductivity, fluid.CondTX(T, x));
  ShowResultValue(TResultRow::DynViscosity, fluid.MuTX(T, x));
  ShowResultValue(TResultRow::KinViscosity, fluid.NuTX(T, x));
  if (fluid.FluidKind == fkRefrigerant) ShowResultValue(TResultRow::X0, fluid.PBubTX(T, x));
  if (slurry != nullptr) {
    ShowResultValue(TResultRow::X0, slurryState_ ? slurryState_->InitialConc : NAValue);
    ShowResultValue(TResultRow::Xcf, slurryState_ ? slurryState_->CarrierConc : NAValue);
    ShowResultValue(TResultRow::TGlide, slurryState_ ? slurryState_->Glide : NAValue);
  }
}

// ---- Fluid view -------------------------------------------------------------

void TPropertiesPage::RetranslateCaptions() {
  SetUnitCaptions();
  results_[Slot(TResultRow::SpecificHeat)].Caption = Translated("Specific heat [kJ/kg-K]");
  results_[Slot(TResultRow::X0)].Caption = Translated("Initial concentration [mass %]");
  results_[Slot(TResultRow::Xcf)].Caption = Translated("Carrier fluid conc. [mass %]");
  concRadioCaption_ = Translated("Concentration");
  if (fluids_.Fluid() != nullptr) {
    ShowKindControls();
    SetValidCaptions();
  }
}

void TPropertiesPage::SetUnitCaptions() {
  const ConvTypeNumber temperature = units_.TemperatureUnit;
  temperatureCaption_ =
      UnitCaption(onCalcPage_ ? N_("Inlet temperature [°C]:") : N_("Temperature [°C]:"), temperature);
  freezeRadioCaption_ = UnitCaption("Freezing point temperature [°C]:", temperature);
  valid_[Slot(TValidRow::TMin)].Caption = UnitCaption("T min [°C]:", temperature);
  valid_[Slot(TValidRow::TMax)].Caption = UnitCaption("T max [°C]:", temperature);
  valid_[Slot(TValidRow::TFreeze)].Caption = UnitCaption("T freeze [°C]:", temperature);
  results_[Slot(TResultRow::Density)].Caption = UnitCaption("Density [kg/m^3]", units_.DensityUnit);
  results_[Slot(TResultRow::Conductivity)].Caption = UnitCaption("Conductivity [W/m-K]", units_.ConductivityUnit);
  results_[Slot(TResultRow::DynViscosity)].Caption =
      UnitCaption("Dynamic viscosity [mPa*s]", units_.DynamicViscosityUnit);
  results_[Slot(TResultRow::KinViscosity)].Caption =
      UnitCaption("Kinematic viscosity [cSt]", units_.KinematicViscosityUnit);
  results_[Slot(TResultRow::TGlide)].Caption = UnitCaption("Temperature glide [K]", units_.TempDiffUnit);
}

void TPropertiesPage::ApplyUnits() {
  Batch([&] {
    ApplyCatalogueUnits(fluids_, units_);
    ConvertTemperatures();
    SetUnitCaptions();
    UpdateFluidView();
  });
}

void TPropertiesPage::ConvertTemperatures() {
  const ConvTypeNumber to = units_.TemperatureUnit;
  const std::optional<ConvTypeNumber> shown = std::exchange(shownTemperatureUnit_, to);
  if (shown == to) return;
  // The page starts with its numbers in the program's default unit.
  const ConvTypeNumber from = shown.value_or(TUnitSelection{}.TemperatureUnit);
  // Half converted, the inputs would compute nothing sound: the fluid view
  // computes once both are.
  TvlkFlagGuard temperatureGuard(settingTempLimits_);
  TvlkFlagGuard freezeGuard(settingFreezePoint_);
  const std::pair<TPropEdit, int> bases[] = {{TPropEdit::Temperature, to}, {TPropEdit::FreezingPoint, FreezeBasis(to)}};
  for (const auto& [edit, basis] : bases) {
    // A text that is no number stays as it is; what was typed in the new unit comes back.
    const std::optional<double> number = EditNumber(edit);
    ShowInBasis(edit, basis, number ? std::optional(ConvertValue(*number, from, to)) : std::nullopt);
  }
}

void TPropertiesPage::KeepHiddenNumbers() {
  const TvlkFlagGuard concGuard(settingConc_);
  const TvlkFlagGuard freezeGuard(settingFreezePoint_);
  for (TPropEdit edit : {TPropEdit::Concentration, TPropEdit::FreezingPoint}) {
    TPropEditState& state = Edit(edit);
    if (state.Model.UsersQuantity() && !(state.Visible && state.Enabled)) state.Model.KeepLastGoodNumber();
  }
}

void TPropertiesPage::ShowKindControls() {
  TvlkQuelvorFluid& fluid = Fluid();
  const TFluidKind kind = fluid.FluidKind;
  const bool solution = kind == fkSolution;
  concRadioVisible_ = kind != fkPure;
  Edit(TPropEdit::Concentration).Visible = kind != fkPure;
  concUnitVisible_ = solution;
  rhoButtonVisible_ = solution;
  freezeRadioVisible_ = solution;
  // A solution fitted without a freezing curve has no freezing point to type.
  freezeRadioHint_ = solution ? NoFreezingPointsHint(fluid) : std::string();
  freezeRadioEnabled_ = solution && freezeRadioHint_.empty();
  Edit(TPropEdit::FreezingPoint).Visible = solution;

  TLabelPair& x0 = results_[Slot(TResultRow::X0)];
  x0.Visible = kind == fkRefrigerant || kind == fkIceSlurry;
  results_[Slot(TResultRow::Xcf)].Visible = kind == fkIceSlurry;
  results_[Slot(TResultRow::TGlide)].Visible = kind == fkIceSlurry;
  results_[Slot(TResultRow::SpecificHeat)].Caption = kind == fkIceSlurry
                                                         ? WithUnit("Heat of fusion", units_.EnthalpyUnit)
                                                         : WithUnit("Specific heat", units_.SpecificHeatUnit);
  switch (kind) {
    case fkSolution:
      concRadioCaption_ = Translated("Concentration");
      break;
    case fkRefrigerant:
      concRadioCaption_ = Translated(onCalcPage_ ? N_("Inlet quality [-]:") : N_("Quality"));
      x0.Caption = WithUnit("Saturation pressure", units_.PressureUnit);
      break;
    case fkIceSlurry:
      concRadioCaption_ = Translated("Ice Concentration [mass %]");
      x0.Caption = Translated("Initial cf concentration [mass %]");
      break;
    default:
      break;
  }
  if (solution) {
    concUnitIndex_ = fluid.GetConcBase() == cbVolume ? 1 : 0;
    Edit(TPropEdit::Concentration).Enabled = concInput_;
    Edit(TPropEdit::FreezingPoint).Enabled = !concInput_;
    concUnitEnabled_ = concInput_ && fluid.ConcBaseChange;
  }
}

void TPropertiesPage::UpdateFluidView() {
  if (fluids_.Fluid() == nullptr) return;
  Batch([&] {
    const int index = fluids_.FluidIndex();
    const bool newFluid = std::exchange(viewedFluid_, index) != index;
    if (newFluid) {
      unconvertedConc_.reset();
      CarryConcentration();
    }
    ShowKindControls();
    KeepHiddenNumbers();
    const TFluidKind kind = Fluid().FluidKind;
    // Quality and ice fraction are the only inputs these kinds have; a
    // solution without freezing points has only its concentration.
    const bool onlyConcentration =
        (kind == fkRefrigerant || kind == fkIceSlurry || !freezeRadioEnabled_) && kind != fkPure && !concInput_;
    if (onlyConcentration) {
      concInput_ = true;
      // A solution shown again takes its freezing point as the input again.
      freezeInputKept_ = kind != fkSolution;
    }
    // The basis item follows the new fluid's own basis, in the input it is
    // shown as: a number carried over stays the user's there.
    if (newFluid) Edit(TPropEdit::Concentration).Model.SetBasis(ConcBasis());
    if (onlyConcentration) {
      ConcRadioClicked();
    } else if (kind == fkSolution && freezeRadioEnabled_ && freezeInputKept_) {
      freezeInputKept_ = false;
      concInput_ = false;
      ConcRadioClicked();
    }
    // A fixed product has neither: what was typed for the solutions stays.
    // The temperature's range is that of a concentration inside the new ranges.
    if (kind != fkPure) {
      UpdateFreezeLimits();
      UpdateConcLimits(newFluid);
    }
    UpdateTempLimits(true);
    UpdateValidArea();
    CalcProperties();
    noteHeaderPending_ = true;
  });
}

void TPropertiesPage::SelectFluid(int catalogueIndex) {
  Batch([&] {
    fluids_.SetFluidIndex(catalogueIndex);
    UpdateFluidView();
  });
}

void TPropertiesPage::ConcRadioClicked() {
  TPropEditState& conc = Edit(TPropEdit::Concentration);
  TPropEditState& freeze = Edit(TPropEdit::FreezingPoint);
  {
    // The input chosen shows what was typed into it in this mode, if anything.
    TvlkFlagGuard concGuard(settingConc_);
    TvlkFlagGuard freezeGuard(settingFreezePoint_);
    ShowInBasis(TPropEdit::Concentration, ConcBasis(), std::nullopt);
    if (shownTemperatureUnit_) ShowInBasis(TPropEdit::FreezingPoint, FreezeBasis(*shownTemperatureUnit_), std::nullopt);
  }
  conc.Enabled = concInput_;
  freeze.Enabled = !concInput_;
  concUnitEnabled_ = concInput_ && Fluid().ConcBaseChange;
  KeepHiddenNumbers();
  // A dash of the other input's counterpart becomes an empty input, not a number.
  const TPropEdit chosen = concInput_ ? TPropEdit::Concentration : TPropEdit::FreezingPoint;
  if (!Edit(chosen).Model.UsersQuantity() && !EditNumber(chosen)) ShowNoValue(chosen);
  UpdateValidArea();
  // The temperature's range belongs to the input now chosen.
  UpdateTempLimits(false);
  CalcProperties();
}

void TPropertiesPage::SelectConcInput(bool concentration) {
  if (concentration == concInput_ || (!concentration && !freezeRadioEnabled_)) return;
  Batch([&] {
    freezeInputKept_ = false;
    concInput_ = concentration;
    ConcRadioClicked();
    // The concentration of a freezing point, chosen as the input, is the shown fluid's.
    if (concentration && EditNumber(TPropEdit::Concentration)) ConcHeldForFluid();
  });
}

void TPropertiesPage::SelectConcUnit(int index) {
  if (settingConcUnit_ || index == concUnitIndex_ || index < 0 || index > 1) return;
  Batch([&] {
    TvlkQuelvorFluid& fluid = Fluid();
    {
      TvlkFlagGuard unitGuard(settingConcUnit_);
      // The edit's handler would work with the old basis; everything is
      // recomputed below with the new one.
      TvlkFlagGuard concGuard(settingConc_);
      ConvertConcentration(index);
      concUnitIndex_ = index;
      fluid.SetConcBase(index == 0 ? cbMass : cbVolume);
      ConcHeldForFluid();
    }
    UpdateFreezeLimits();
    UpdateConcLimits(false);
    UpdateTempLimits(true);
    UpdateValidArea();
    CalcProperties();
  });
}

void TPropertiesPage::SetDocumentConcChoices(bool concentration, int unitIndex) {
  if (unitIndex < 0 || unitIndex > 1) unitIndex = concUnitIndex_;
  Batch([&] {
    const TvlkQuelvorFluid& fluid = Fluid();
    switch (fluid.FluidKind) {
      case fkSolution:
        // The unit is chosen as the user chooses it: with the concentration as the input.
        if (fluid.ConcBaseChange && unitIndex != concUnitIndex_) {
          SelectConcInput(true);
          SelectConcUnit(unitIndex);
        }
        SelectConcInput(concentration);
        return;
      case fkPure:
        concInput_ = concentration;
        // The concentration a fixed product's document holds is the solutions'.
        concMeaning_ = TConcMeaning{fkSolution, unitIndex == 1 ? cbVolume : cbMass};
        break;
      default:
        break;
    }
    concUnitIndex_ = unitIndex;
    // Both fields stand in the bases of the input chosen, as a click on it
    // puts them: a number given next is the user's in that input.
    ShowInBasis(TPropEdit::Concentration, ConcBasis(), std::nullopt);
    if (shownTemperatureUnit_) ShowInBasis(TPropEdit::FreezingPoint, FreezeBasis(*shownTemperatureUnit_), std::nullopt);
  });
}

void TPropertiesPage::ForgetKeptInputs() {
  solutionConc_.reset();
  iceConc_.reset();
  quality_.reset();
  unconvertedConc_.reset();
}

void TPropertiesPage::StartAgain(int catalogueIndex) {
  Batch([&] {
    ForgetKeptInputs();
    concMeaning_.reset();
    freezeInputKept_ = false;
    concInput_ = true;
    concUnitIndex_ = 0;
    {
      const TvlkFlagGuard temperatureGuard(settingTempLimits_);
      const TvlkFlagGuard concGuard(settingConc_);
      const TvlkFlagGuard freezeGuard(settingFreezePoint_);
      for (TPropEdit edit : {TPropEdit::Temperature, TPropEdit::Concentration, TPropEdit::FreezingPoint}) {
        Edit(edit).Model.ForgetTyped();
        Edit(edit).Model.TakeAsProposed();
      }
      ProposeValue(TPropEdit::Temperature, ConvertValue(0, TUnitSelection{}.TemperatureUnit, units_.TemperatureUnit));
      ShowNoValue(TPropEdit::Concentration);
      ShowNoValue(TPropEdit::FreezingPoint);
    }
    fluids_.SetFluidIndex(catalogueIndex);
    // The fluid's inputs are set up as for a fluid shown the first time.
    viewedFluid_ = -1;
    ConcRadioClicked();
    UpdateFluidView();
  });
}

// Outside its range a concentration has no counterpart in the other basis:
// kept as it is, it would read as another composition. The field empties and
// its mark names what could not be converted, until it holds a number again;
// choosing the unit it was given in brings it back.
void TPropertiesPage::ConvertConcentration(int index) {
  TPropEditState& conc = Edit(TPropEdit::Concentration);
  const std::optional<double> value = EditNumber(TPropEdit::Concentration);
  const int basis = (concInput_ ? 0 : 2) + index;
  if (!value) {
    ShowInBasis(TPropEdit::Concentration, basis, std::nullopt);
    if (unconvertedConc_ && unconvertedConc_->UnitIndex == index && conc.Model.Text().empty()) {
      conc.Model.SetText(unconvertedConc_->Text);
      conc.ShownText = unconvertedConc_->Text;
      if (!unconvertedConc_->Typed) conc.Model.TakeAsProposed();
    }
    unconvertedConc_.reset();
    return;
  }
  unconvertedConc_.reset();
  const TConcConversion converted =
      ConvertConcBasis(Fluid(), *value, conc.Model.Text(), concUnitIndex_, index, conc.Range, conc.Model.Decimals());
  if (converted.Value) {
    ShowInBasis(TPropEdit::Concentration, basis, converted.Value);
    return;
  }
  unconvertedConc_ = TUnconvertedConc{conc.Model.Text(), conc.Model.UsersQuantity(), concUnitIndex_, converted.Hint};
  ShowInBasis(TPropEdit::Concentration, basis, std::nullopt);
  ShowNoValue(TPropEdit::Concentration);
}

// ---- Notepad ----------------------------------------------------------------

std::string TPropertiesPage::ValueLine(const std::string& caption, const std::string& value) const {
  // A caption that ends in ":" gets no second separator; an input left empty reads as no value.
  return "  " + WithoutColon(caption) + " = " + (value.empty() ? "-" : value);
}

void TPropertiesPage::AddPropertiesNote(std::vector<std::string>& lines) {
  const TNotepadPreferences& p = preferences_;
  AddNoteHead(lines, {p.BPropGen, p.FluidName, p.FluidType, p.BPropInput, p.T, p.X, p.TFreeze, p.Ice, p.Q});
}

void TPropertiesPage::AddCalculationNoteHeader(std::vector<std::string>& lines) {
  const TNotepadPreferences& p = preferences_;
  AddNoteHead(lines, {p.BCalcInpGen, p.CFluidName, p.CFluidType, p.BCalcInpIn, p.CT, p.CX, p.CTFreeze, p.CXIce, p.CQ});
}

void TPropertiesPage::SetOnCalcPage(bool onCalcPage) {
  if (onCalcPage_ == onCalcPage) return;
  Batch([&] {
    onCalcPage_ = onCalcPage;
    SetUnitCaptions();
    if (fluids_.Fluid() != nullptr) ShowKindControls();
  });
}

void TPropertiesPage::AddNoteHead(std::vector<std::string>& lines, const TNoteHeadSwitches& s) {
  CalcProperties();
  const TNotepadPreferences& p = preferences_;
  const TvlkQuelvorFluid& fluid = Fluid();
  if (noteHeaderPending_) {
    lines.push_back(std::string(kNoteStarCount, '*'));
    if (s.General) {
      if (s.FluidName) lines.push_back(fluid.TradeName);
      const std::string type = fluids_.GetFluidType();
      if (s.FluidType && Lower(fluid.TradeName).find(Lower(type)) == std::string::npos) lines.push_back(type);
    }
  } else {
    lines.emplace_back();
  }
  const std::string& concText = Edit(TPropEdit::Concentration).Model.Text();
  if (s.Input) {
    lines.push_back(Translated("Input:"));
    if (s.T) lines.push_back(ValueLine(temperatureCaption_, Edit(TPropEdit::Temperature).Model.Text()));
    switch (fluid.FluidKind) {
      case fkSolution:
        if (s.X) {
          const char* caption = concUnitIndex_ == 1 ? N_("Concentration [vol %]") : N_("Concentration [mass %]");
          lines.push_back(ValueLine(Translated(caption), concText));
        }
        if (s.TFreeze) {
          lines.push_back(ValueLine(WithUnit("Freeze point", units_.TemperatureUnit),
                                    Edit(TPropEdit::FreezingPoint).Model.Text()));
        }
        break;
      case fkRefrigerant:
        if (s.Q) lines.push_back(ValueLine(Translated("Quality [-]"), concText));
        if (p.BPropCalc && p.PSat) {
          lines.push_back(ValueLine(WithUnit("Saturation pressure", units_.PressureUnit), Result(TResultRow::X0).Value));
        }
        break;
      case fkIceSlurry:
        if (s.Ice) lines.push_back(ValueLine(Translated("Ice Concentration [mass %]"), concText));
        break;
      default:
        break;
    }
  }
  if (p.BPropCalc) {
    lines.push_back(Translated("Properties:"));
    const std::pair<bool, TResultRow> rows[] = {{p.Rho, TResultRow::Density},
                                                {p.Cp, TResultRow::SpecificHeat},
                                                {p.Cond, TResultRow::Conductivity},
                                                {p.Mu, TResultRow::DynViscosity},
                                                {p.Nu, TResultRow::KinViscosity}};
    for (const auto& [on, row] : rows) {
      if (on) lines.push_back(ValueLine(Result(row).Caption, Result(row).Value));
    }
  }
  noteHeaderPending_ = false;
}

std::vector<std::string> TPropertiesPage::NoteLinesToAdd() {
  std::vector<std::string> lines;
  AddPropertiesNote(lines);
  const TNotepadPreferences& p = preferences_;
  if (Fluid().FluidKind == fkIceSlurry && p.BPropCalc) {
    // "-" where the inputs give no state, as the properties above and the result box show it.
    const TSlurryState state = slurryState_.value_or(TSlurryState{NAValue, NAValue, NAValue});
    const auto number = [](double value) { return IsNA(value) ? std::string() : FormatNumberNA(value); };
    if (p.XCFInit) {
      lines.push_back(ValueLine(Translated("Initial cf concentration [mass %]"), number(state.InitialConc)));
    }
    if (p.XCF) {
      lines.push_back(ValueLine(Translated("Carrier fluid concentration [mass %]"), number(state.CarrierConc)));
    }
    if (p.TGlide) lines.push_back(ValueLine(Result(TResultRow::TGlide).Caption, number(state.Glide)));
  }
  AlignNoteLines(lines);
  return lines;
}

}  // namespace quelvor
