#pragma once
// The fluid comparison table without its window: the inputs of one
// calculation, the velocity of a flow specification, the pump power of water
// for the same duty, the pipe diameter at which a fluid reproduces a
// reference pressure drop, and the table itself with its header, sorting
// and report lines.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/engine/UUnitSelection.h"
#include "core/CvlkQuelvorFluid.h"

namespace quelvor {

class TFluidsList;
class TvlkQuelvor;
class TvlkPipeLine;

// How a field showed a number when it was taken, with '.' for the decimal
// separator (TvlkNumInpModel::SavedText): the digits the user typed, or the
// rounded text of a number the program computed or converted. A document
// reopens the number so and a report states it so. Empty where no field
// showed it (an earlier document's number).
struct TShownText {
  std::string Text;
  friend bool operator==(const TShownText&, const TShownText&) = default;
};

// The inputs of one compare-table calculation as the page shows them: every
// number in the unit selected when it was taken. Input documents store it;
// the defaults are those of a fresh page.
struct TCompTableInfo {
  double T = -15;   // temperature
  double Tf = -20;  // freezing point
  double L = 10;    // length
  double Eps = 0;   // roughness
  // 0 velocity, 1 mass flow, 2 volume flow, 3 capacity flow (TCompareFlowSpec).
  std::int32_t VelSpec = 0;
  double VValue = 1;  // velocity, mass flow or volume flow
  // The flow kind (0 .. 2) VValue is of: VelSpec's, or under the capacity
  // flow the kind chosen before, whose unit VValue stays in.
  std::int32_t VValueSpec = 0;
  double Q = 5;       // capacity
  double DT = 5;      // temperature difference of the capacity
  bool CompD = true;  // same diameter; false: same pressure drop
  // Diameter of the same-diameter mode: the pipe the pressure-drop page
  // shares, whose start is 10 mm.
  double DComp = 10;
  std::string RefTName;  // reference fluid of the same-pressure-drop mode
  double DRef = 16;      // reference diameter
  // How the fields showed the numbers above.
  struct TShown {
    TShownText T, Tf, L, Eps, VValue, Q, DT, DComp, DRef;
    friend bool operator==(const TShown&, const TShown&) = default;
  } Shown;

  friend bool operator==(const TCompTableInfo&, const TCompTableInfo&) = default;
};

// The inputs of a fresh compare table page in units: the defaults above are
// in the default units, and so is every start value of the program.
TCompTableInfo StartCompTable(const TUnitSelection& units);

enum class TCompareFlowSpec { Velocity = 0, MassFlow = 1, VolumeFlow = 2, CapacityFlow = 3 };

// The flow of the table in internal units; only the values of Spec are used.
struct TCompareFlow {
  TCompareFlowSpec Spec = TCompareFlowSpec::Velocity;
  double Velocity = 1;    // m/s
  double MassFlow = 0;    // kg/s
  double VolumeFlow = 0;  // m^3/s
  double Capacity = 0;    // W
  double DT = 0;          // K
};

// Velocity (m/s) in a pipe of diameter D (m) for a fluid of density rho
// (kg/m^3) and specific heat cp (J/(kg K)); not available when it cannot be
// formed.
double VelocityFromFlowSpec(const TCompareFlow& flow, double D, double rho, double cp);

// Hydraulic pump power (W) of water at the same diameter, length, velocity
// and roughness.
double WaterPumpPower(double D, double L, double u, double eps);

// A pipe line's flow at one diameter: the velocity of the flow
// specification, the pressure drop of pipe and fittings and the equivalent
// length, both at that diameter. Not available where they cannot be formed.
struct TLineFlow {
  double u = NAValue;    // m/s
  double dp = NAValue;   // Pa, pipe and fittings
  double Leq = NAValue;  // m, pipe and fittings
};

// The state a fluid is compared in, internal units.
struct TCompareState {
  double T = 0;    // °C
  double X = 0;    // concentration or quality
  double Rho = 0;  // kg/m^3
  double Cp = 0;   // J/(kg K)
};

// The flow of fluids' current fluid in state through a pipe of diameter D
// and length L (m) with line's fittings, its pressure drop computed as the
// pressure-drop page computes it (the fluid's own at T and X).
TLineFlow LineFlowAt(TvlkQuelvor& fluids, const TvlkPipeLine& line, const TCompareFlow& flow,
                     const TCompareState& state, double D, double L, double eps);

// How near the reference a diameter's pressure drop must come (Pa).
double DiameterSolverTolerance(double dpRef);

struct TDiameterSolution {
  bool Found = false;
  double D = NAValue;  // m
  TLineFlow Flow;      // at D
  // The other diameters that give the reference drop, ascending (m).
  std::vector<double> OtherD;
};

// Diameter at which the current fluid's pipe of length L with line's
// fittings has the pressure drop dpRef (Pa): the residual is LineFlowAt's
// pressure drop less dpRef. Diameters from 1/10000 to 10000 times the
// reference diameter referenceD (m) are scanned for a change of sign, which
// is bisected; where the Reynolds number passes the friction law's blend of
// laminar and turbulent flow, the scan is fine. At a fixed velocity the pressure drop need not fall steadily with
// the diameter (the blend, and the fittings' drop, which no diameter
// lowers), so there can be several diameters or none: of several, the one
// nearest the reference diameter is taken, which gives the reference fluid
// its own, and the others are named. Not found when no diameter comes
// within DiameterSolverTolerance, or, where the friction factor steps
// across the reference (its iteration stops at a precision of 1e-4), within
// 1e-3 of dpRef at the step.
TDiameterSolution SolveDiameterForPressureDrop(TvlkQuelvor& fluids, const TvlkPipeLine& line,
                                               const TCompareFlow& flow, const TCompareState& state, double dpRef,
                                               double L, double eps, double referenceD);

// ---- The table.

inline constexpr int CompareColumnCount = 19;
inline constexpr int CompareHeaderRows = 2;  // captions, units
using TCompareRowTexts = std::array<std::string, CompareColumnCount>;

// Row 0 of the grid: the translated column captions.
TCompareRowTexts CompareCaptions();
// Row 1: the bracketed symbol of each column's selected unit, "[%]" and
// "[-]" for the plain numbers, empty for the text columns.
TCompareRowTexts CompareUnitTexts(const TUnitSelection& units);

// One fluid of the table: its values in internal units (°C, m, m/s, kg/s,
// m^3/s, W, Pa, bar, kg/m^3, J/(kg K), W/(m K), cP) and the grid's texts.
struct TCompareRow {
  std::string TradeName;
  TFluidKind Kind = fkPure;
  double HTEF = 0;           // %
  double PumpPower = 0;      // W
  double RelativePower = 0;  // % of water's
  double Re = 0;
  double dp = 0;
  double D = 0;
  double u = 0;
  double MassFlow = 0;
  double VolumeFlow = 0;
  double Alpha = 0;  // heat-transfer coefficient
  double Rho = 0, Cp = 0, Cond = 0, Mu = 0, Pr = 0;
  double X = 0;     // concentration or quality at the freezing point
  TConcBase ConcBase = cbNone;  // of X, as the fluid stood when computed
  double PSat = 0;  // bubble pressure; not available for a liquid
  // Compared at the same pressure drop: the other diameters that give it, ascending.
  std::vector<double> OtherD;
  TCompareRowTexts Cells;
};

// A table that cannot be computed; the message is for the user.
class ECompareTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The lines saying that two-phase coolants are left out of a table for a
// capacity and where they are compared instead.
std::vector<std::string> TwoPhaseCapacityNote();
// The lines that go under the table of rows computed for info in units: for
// a capacity, where the two-phase coolants are; the rows that had other
// diameters of the reference pressure drop, with them.
std::vector<std::string> CompareTableNotes(const TCompTableInfo& info, const std::vector<TCompareRow>& rows,
                                           const TUnitSelection& units);

// How the number of an input (a field of TCompTableInfo) is written.
using TCompareInputText = std::function<std::string(double TCompTableInfo::*field, double value)>;

// Computes the table for info (in the selected units) over every fluid of
// calcFluids, in catalogue order: ice slurries, two-phase coolants for a
// capacity, and fluids whose ranges do not hold the freezing point, a
// concentration of 0 to 100 % or the temperature (in the range of the
// concentration compared, where the state is valid) are left out. The pressure
// drop includes line's fittings at each row's diameter; comparing at the
// same pressure drop, a fluid for which no diameter gives the reference drop
// is left out too. The catalogue's units are switched to
// the internal ones and restored on every exit; its selected fluid changes.
// Throws ECompareTableError, computing nothing, when the reference fluid is
// unknown or cannot be evaluated, or is a two-phase coolant for a capacity.
// A table that lists no fluid gets the reason in noFluidReason (for the
// user: no fluid freezes as low as asked, none covers the temperature, ...;
// a limit named is a freezing point of the fluids compared); it is emptied
// otherwise. A velocity given is every row's: with inputText its cells state
// it as inputText writes it, as the input is shown, not by the table's rule.
std::vector<TCompareRow> CalcCompareTable(TvlkQuelvor& calcFluids, const TvlkPipeLine& line,
                                          const TUnitSelection& units, const TCompTableInfo& info,
                                          std::string* noFluidReason = nullptr,
                                          const TCompareInputText& inputText = {});

enum class TCompareSort { None, Ascending, Descending };

// What a mouse-down on cell (column, row) of the grid sorts: a header row
// of columns 1 to 15, descending where more is better for heat transfer
// (HTEF, Reynolds number, heat-transfer coefficient, density, specific heat,
// conductivity, Prandtl number), ascending otherwise.
TCompareSort CompareSortOnClick(int column, int row);
// Sorts rows by the column's cells read as numbers (a cell that does not
// read counts as -1e100), as the grid does; nothing for a column that does
// not sort.
void SortCompareRows(std::vector<TCompareRow>& rows, int column);

// Rewrites the row's words in the current language, its numbers as they
// are: the fluid type (from registry, by trade name) and the concentration's
// unit. A language change does not compute the table again.
void RetranslateCompareRowTexts(TCompareRow& row, const TFluidsList& registry);

// The line saying which fittings the pressure drop includes: the sum of
// their loss coefficients (K times number) fittingsK; nothing without any.
std::optional<std::string> CompareFittingsLine(double fittingsK);

// The notes printed and exported before the table: "Input:" and a line per
// input of info, each number as inputText writes it, with the fittings'
// line after the length.
std::vector<std::string> CompareReportLines(const TCompTableInfo& info, const TUnitSelection& units, double fittingsK,
                                            const TCompareInputText& inputText);

}  // namespace quelvor
