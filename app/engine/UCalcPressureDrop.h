#pragma once
// The calculation behind "Calculate dP & Q": flow, pressure drop of pipe and
// fittings and capacity of the properties fluid in a pipe, as Notepad report
// lines.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/engine/CvlkPipeLine.h"
#include "app/engine/UNotepadPreferences.h"
#include "app/engine/UUnitSelection.h"
#include "core/CvlkQuelvorFluid.h"

namespace quelvor {

class TvlkQuelvor;
class TvlkQuelvorFluid;

// A calculation that cannot give a result; the message is for the user.
class EPipeCalcError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TFlowSpec { Velocity, MassFlow, VolumeFlow };

// The page's inputs, each in the selected unit of its quantity.
struct TPipeCalcInputs {
  double T = 0;  // inlet temperature
  double X = 0;  // concentration, quality or ice fraction as entered
  // The basis of a solution's X; none: the fluid's current one.
  TConcBase XBase = cbNone;
  TFlowSpec Flow = TFlowSpec::Velocity;
  double FlowValue = 2;
  double D = 10;
  double Eps = 0;
  double L = 10;
  bool CapacityOn = true;  // "Specify capacity:" checked
  // Item 0: temperature difference (liquids), recirculation number
  // (two-phase) or outlet ice fraction (ice slurry); item 1: the capacity.
  int CapacityItem = 0;
  double CapacityValue = 4;
  // The given values as their fields show them, stated so in the report; an
  // empty text states the number with the digits it was calculated with.
  struct TShown {
    std::string Flow, D, Eps, L, Capacity;
  } Shown;
};

// The least recirculation number of a two-phase coolant: all that flows in
// evaporates.
inline constexpr double MinRecirculationNumber = 1;

// Reports lines for the fluid selected in fluids: headerLines first, then
// the lines the preferences switch on, aligned at their "=". The catalogue's
// units are switched to the internal ones for the calculation and restored on
// every exit. Throws EPipeCalcError for a recirculation number below
// MinRecirculationNumber, for an outlet ice fraction given outside 0 to the
// inlet's (with the capacity lines on), and for an ice slurry whose capacity
// cannot be taken up or whose outlet ice fraction is not found.
std::vector<std::string> CalcPressureDropAndCapacity(TvlkQuelvor& fluids, const TvlkPipeLine& line,
                                                     const TUnitSelection& units,
                                                     const TNotepadPreferences& preferences,
                                                     const TPipeCalcInputs& inputs,
                                                     const std::string& capacitySpecCaption,
                                                     std::vector<std::string> headerLines = {});

// The capacity list of the pipe page by fluid kind: item 0 the temperature
// difference (liquids), the recirculation number (two-phase) or the outlet
// ice fraction (ice slurry); item 1 the capacity.
std::vector<std::string> CapacityItems(int fluidKind, const TUnitSelection& units);
// The unit of the capacity value given with an item: the temperature
// difference or the capacity; none for a recirculation number or an ice
// fraction.
std::optional<ConvTypeNumber> CapacityValueUnit(int fluidKind, int item, const TUnitSelection& units);
// The caption of item 0's report line.
std::string CapacitySpecCaption(int fluidKind, const TUnitSelection& units);

// What the capacity value given with an item stands for.
enum class TCapacityMeaning { TemperatureDifference, RecirculationNumber, OutletIceFraction, Capacity };
TCapacityMeaning CapacityMeaning(int fluidKind, int item);

// The capacity field's values, one per meaning, so that a number given for
// one never becomes another's (a temperature difference of 6 K is no outlet
// ice fraction of 6 %): the field shows the value of its meaning or none.
class TCapacityValues {
 public:
  // The field starts with a value of meaning.
  explicit TCapacityValues(TCapacityMeaning meaning) : shown_(meaning) {}
  TCapacityMeaning Shown() const { return shown_; }
  // The field was left with a text it takes, or the program wrote it: value
  // is the number it holds (none when empty).
  void Hold(std::optional<double> value) { held_ = value; }
  // The field starts anew (a fresh program, a document opened) holding value:
  // nothing kept before comes back. The temperature difference and the
  // recirculation number start at startValue, as the field does, so that a
  // fresh program calculates whichever fluid comes first; an outlet ice
  // fraction and a capacity are the user's to give.
  void Start(std::optional<double> value, double startValue, const TUnitSelection& units);
  std::optional<double> Held() const { return held_; }
  // The field's text when it turns: its number, else whether it is empty or
  // a text that is no number.
  struct TText {
    std::optional<double> Number;
    bool Empty = false;
  };
  // The field turns to meaning. What it holds (in the unit units give its
  // meaning until now) is kept for that meaning: the text's number, none for
  // an empty text, and for a text that is no number the value it held before
  // (a typing error never erases a value given). Returns what the field now
  // shows: the value last kept for meaning, in the unit units give it; none
  // when none was.
  std::optional<double> Turn(TCapacityMeaning meaning, TText text, const TUnitSelection& units);

 private:
  struct TKept {
    double Value;
    std::optional<ConvTypeNumber> Unit;
  };
  TCapacityMeaning shown_;
  std::optional<double> held_;
  std::map<TCapacityMeaning, TKept> kept_;
};

// Pads every line holding "=" with dots before its first "=" so that these
// line up with the rightmost one.
void AlignNoteLines(std::vector<std::string>& lines);

// "(Laminar)" below 2100, "(Turbulent)" above 2300, "(Transition)" between;
// empty for a Reynolds number not available.
std::string FlowRegimeText(double Re);

// Outlet ice fraction (mass %) at which the slurry at T with ice fraction xIn
// has taken up dh (J/kg); the fluid's units must be the internal ones. True
// with xOut set when found and above zero.
bool SolveOutletIceConcentration(TvlkQuelvorFluid& fluid, double& xOut, double dh, double xIn, double T);

// Switches a catalogue to its internal units for a scope.
class TBaseUnitsScope {
 public:
  explicit TBaseUnitsScope(TvlkQuelvor& fluids);
  ~TBaseUnitsScope();
  TBaseUnitsScope(const TBaseUnitsScope&) = delete;
  TBaseUnitsScope& operator=(const TBaseUnitsScope&) = delete;

 private:
  TvlkQuelvor& fluids_;
};

}  // namespace quelvor
