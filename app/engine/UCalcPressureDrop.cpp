/*
 * Builds the text report of a pipe calculation. The inputs are converted to internal units (°C, m,
 * kg/s, Pa), the other two flow quantities are derived from the one given, the pipe's pressure
 * drop is computed by fluid kind, fittings are added through the pipe line's equivalent length,
 * and a capacity section is written when asked for. CalcPressureDropAndCapacity drives the whole
 * run: it keeps the fluids in base units and the chosen concentration base for the whole call,
 * fills one TState that every writer reads, and appends to a TReport whose lines are aligned at
 * their "=" at the end. Values that are not available pass through the Times/Over/Plus/Minus
 * helpers and show as NA lines, while inputs out of range throw EPipeCalcError before the flow is
 * derived. The capacity helpers beside it (CapacityItems, CapacityMeaning, TCapacityValues) serve
 * the capacity input field.
 */
#include "app/engine/UCalcPressureDrop.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "controls/CvlkNumInpModel.h"
#include "core/CvlkNewtonRaphson.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"

namespace quelvor {
namespace {

// Turns a pressure drop into a fluid column, dp/(rho·g): 9806.65 Pa of a fluid at 1000 kg/m³ is a
// 1 m column.
constexpr double StandardGravity = 9.80665;  // m/s^2
// Saturation pressures are handled in bar and drops in Pa, so dp is divided by this: 20000 Pa is
// 0.2 bar.
constexpr double PascalPerBar = 100000;
// FlowRegimeText reads a Reynolds number below 2100 as laminar and one above 2300 as turbulent.
// Anything from 2100 to 2300 inclusive is transition.
constexpr double LaminarReynoldsLimit = 2100;
constexpr double TurbulentReynoldsLimit = 2300;
// Tolerance and iteration budget of the Newton-Raphson search in SolveOutletIceConcentration.
constexpr double OutletIceTolerance = 1e-10;
constexpr int OutletIceIterations = 100;
// Messages of several parts are joined by a line feed and a carriage return.
constexpr const char* MessageLineBreak = "\n\r";

// Every arithmetic helper below goes through this test, so both an NA marker and an infinity or
// NaN count as not available.
bool Usable(double value) { return std::isfinite(value) && !IsNA(value); }

// More significant digits than a typed number has: a unit conversion's
// number, whose last digits are arithmetic's.
bool HasConversionDigits(double value) {
  // Only the mantissa is counted, the part before any 'E'. Counting starts at its first non-zero
  // digit and takes trailing zeros too, so leading zeros such as those of "0.00" never count.
  const std::string text = FloatToText(value);
  const std::string mantissa = text.substr(0, text.find('E'));
  const std::size_t first = mantissa.find_first_of("123456789");
  // A mantissa with no non-zero digit, as zero gives, has no significant digits and counts as
  // typed.
  if (first == std::string::npos) return false;
  const auto digits = std::count_if(mantissa.begin() + static_cast<std::ptrdiff_t>(first), mantissa.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
  // Only more than 15 significant digits mark a conversion's number: a text such as
  // "0.30000000000000004" has 17 and counts, while "2.5" has 2.
  return digits > 15;
}

// An input as the report states it: the report's number rule while that is
// the number calculated with, else with the digits it takes; a converted
// number by the report's rule, as its field shows it rounded, not with the
// digits of arithmetic.
std::string GivenNumberText(double value) {
  // A converted number is written by the report's rule. A typed one goes to ExactNumberText
  // together with that rule's text and the decimal separator.
  if (HasConversionDigits(value)) return FormatNumberNA(value);
  return ExactNumberText(value, FormatNumberNA(value), DecimalSeparator());
}

// An input as its field shows it, else by GivenNumberText.
std::string GivenText(double value, const std::string& shown) {
  // An empty shown text means no field text was recorded, so the number is formatted instead.
  return shown.empty() ? GivenNumberText(value) : shown;
}

// The decimals of the temperature fields: every temperature of a report is
// stated at them, the inputs as their fields show them and the outlet alike.
constexpr int TemperatureDecimals = 2;

// A temperature the calculation gave, as a temperature field shows a number
// the program gave it.
std::string TemperatureText(double value) {
  if (!Usable(value)) return FormatNumberNA(NAValue);
  // A number field set to fixed notation with TemperatureDecimals serves only as a formatter here.
  // The result therefore matches what a temperature field shows for a value the program set.
  TvlkNumInpModel field;
  field.SetNumericType(TNumericType::ntFixed);
  field.SetDecimals(TemperatureDecimals);
  field.SetComputedValue(value);
  return field.Text();
}

// Arithmetic on values that may be not available: an unusable operand or
// result gives NAValue.
double Checked(double value) { return std::isfinite(value) ? value : NAValue; }
// An unusable operand gives NAValue without computing, and Checked turns an overflow into NAValue
// too: Times(1e200, 1e200) is NA. Over also gives NA for a divisor of 0.
double Times(double a, double b) { return Usable(a) && Usable(b) ? Checked(a * b) : NAValue; }
double Over(double a, double b) { return Usable(a) && Usable(b) && b != 0 ? Checked(a / b) : NAValue; }
double Plus(double a, double b) { return Usable(a) && Usable(b) ? Checked(a + b) : NAValue; }
double Minus(double a, double b) { return Usable(a) && Usable(b) ? Checked(a - b) : NAValue; }

// A value that is not available is not converted at all and stays NAValue.
double Convert(double value, ConvTypeNumber from, ConvTypeNumber to) {
  return Usable(value) ? Checked(ConvertValue(value, from, to)) : NAValue;
}

bool SameLength(double a, double b) {
  // The tolerance is 1e-12 of the smaller magnitude, and never below 1e-12 absolute. So 100 m and
  // 100.00000000001 m (tolerance 1e-10) count as the same length.
  return std::fabs(a - b) <= std::max(1e-12 * std::min(std::fabs(a), std::fabs(b)), 1e-12);
}

// The report under construction and its line writers.
class TReport {
 public:
  // units_ is held by reference, so the TUnitSelection must outlive the report.
  TReport(std::vector<std::string> header, const TUnitSelection& units) : lines(std::move(header)), units_(units) {}

  std::vector<std::string> lines;
  // ValueLine, TemperatureLine and GivenLine set this, and so does WriteDropGroup's note;
  // PerLengthLine and PlainLine leave it. WritePressureDrop clears it and reads it to put an empty
  // line after a group that wrote something.
  bool groupWritten = false;

  void Add(std::string text) { lines.push_back(std::move(text)); }
  void Heading(const char* caption) { Add(TranslateText(caption)); }

  // Returns "  caption [unit] = number" with the value converted from its internal unit, without
  // adding it. The caller can then insert the line elsewhere, as the outlet flow lines are.
  std::string FormatValueLine(const char* caption, ConvTypeNumber selected, ConvTypeNumber internal,
                              double value) const {
    return "  " + TranslateText(caption) + " " + ConvTypeBracketSymbol(selected) + " = " +
           FormatNumberNA(Convert(value, internal, selected));
  }
  void ValueLine(const char* caption, ConvTypeNumber selected, ConvTypeNumber internal, double value) {
    Add(FormatValueLine(caption, selected, internal, value));
    groupWritten = true;
  }
  // The value arrives in °C and is shown in the selected temperature unit with
  // TemperatureDecimals.
  void TemperatureLine(const char* caption, double celsius) {
    Add("  " + TranslateText(caption) + " " + ConvTypeBracketSymbol(units_.TemperatureUnit) + " = " +
        TemperatureText(Convert(celsius, cuCelsius, units_.TemperatureUnit)));
    groupWritten = true;
  }
  // Caption, selected unit of the pressure drop per selected length unit.
  void PerLengthLine(const char* caption, double length, double dp) {
    // Divides dp in the selected drop unit by the length in the selected length unit: 500 Pa over
    // 10 m, shown in kPa and m, gives 0.05. A zero length gives NA through Over.
    Add("  " + TranslateText(caption) + " [" + ConvTypeSymbol(units_.PressureDropUnit) + "/" +
        ConvTypeSymbol(units_.LengthUnit) + "] = " +
        FormatNumberNA(Over(Convert(dp, cuPascal, units_.PressureDropUnit), Convert(length, cuMeters, units_.LengthUnit))));
  }
  // An input's line: the number as given, in the selected unit, with every
  // digit it was calculated with.
  void GivenLine(const char* caption, ConvTypeNumber selected, double given, const std::string& shown) {
    // Nothing is converted: given is already the number in the selected unit.
    Add("  " + TranslateText(caption) + " " + ConvTypeBracketSymbol(selected) + " = " + GivenText(given, shown));
    groupWritten = true;
  }
  // A caption that ends in ":" (the temperature difference's) gets no second separator.
  void PlainLine(std::string caption, double value, bool given = false, const std::string& shown = {}) {
    // The liquid's capacity caption ends in ":", so "Temperature difference [K]:" becomes
    // "Temperature difference [K] = 5". Callers pass captions already translated.
    if (!caption.empty() && caption.back() == ':') caption.pop_back();
    Add("  " + caption + " = " + (given ? GivenText(value, shown) : FormatNumberNA(value)));
  }

 private:
  const TUnitSelection& units_;
};

// One group of the pressure-drop lines: a pressure drop, its fluid column,
// its saturation-temperature drop (two-phase only), per length and the pump
// power.
struct TDropGroup {
  // Each flag enables one line. The column and saturation-temperature lines reuse dpCaption, shown
  // under the length or temperature-difference unit.
  bool dp, column, temperature, perLength, power;
  const char* dpCaption;
  const char* perLengthCaption;
  const char* powerCaption;
};

// The state every writer shares. T and Tout are in °C; D, eps and L in m; A in m²; u in m/s; m in
// kg/s; V in m³/s; pSat, once set, in bar. Tout starts as the inlet temperature and is replaced by
// the refrigerant's saturation drop or the liquid's capacity.
struct TState {
  TvlkQuelvorFluid* fluid = nullptr;
  TFluidKind kind = fkPure;
  double T = 0, x = 0, rho = 0, mu = 0, D = 0, A = 0, eps = 0, L = 0;
  double u = 0, m = 0, V = 0, Tout = 0, pSat = NAValue;
};

// Fall of the two-phase coolant's saturation temperature from the inlet
// pressure to the inlet pressure less dp. Both ends come from the one
// function: the inlet temperature itself is off its saturation curve by a few
// microkelvin, which would swamp a small drop.
double SaturationTemperatureDrop(const TState& s, double dp) {
  // Only a refrigerant object has a saturation curve; any other fluid yields NAValue.
  auto* refrigerant = dynamic_cast<TvlkQuelvorRefrig*>(s.fluid);
  // Outlet pressure in bar, for example 3 bar less 20000 Pa gives 2.8 bar, so the drop is Tsat(3
  // bar) − Tsat(2.8 bar).
  const double p = Minus(s.pSat, Over(dp, PascalPerBar));
  if (refrigerant == nullptr || !Usable(s.pSat) || !Usable(p)) return NAValue;
  return Minus(Checked(refrigerant->SatTemperature(s.pSat)), Checked(refrigerant->SatTemperature(p)));
}

// Why the outlet, at the inlet pressure less dp, has no saturation
// temperature: its pressure lies past an end of the saturation curve.
// Empty when it has one or no pressure is known.
std::string OutletPressureProblem(const TState& s, const TUnitSelection& units, double dp) {
  auto* refrigerant = dynamic_cast<TvlkQuelvorRefrig*>(s.fluid);
  const double p = Minus(s.pSat, Over(dp, PascalPerBar));
  // Without a refrigerant or a usable outlet pressure there is nothing to say. Each end of the
  // curve below is tested only when it is usable.
  if (refrigerant == nullptr || !Usable(p)) return {};
  const auto shown = [&](double bar) {
    return FormatNumberNA(Convert(bar, cuBar, units.PressureUnit)) + " " + ConvTypeSymbol(units.PressureUnit);
  };
  const TvlkQuelvorRefrig::TSaturationPressures range = refrigerant->SaturationPressures();
  if (Usable(range.Triple) && p < range.Triple)
    return TranslateTextWith(N_("Note: the outlet pressure %1 lies below the triple-point pressure %2, where the "
                                "fluid freezes"),
                             shown(p), shown(range.Triple));
  if (Usable(range.Critical) && p > range.Critical)
    return TranslateTextWith(N_("Note: the outlet pressure %1 lies above the critical pressure %2, where no two "
                                "phases exist"),
                             shown(p), shown(range.Critical));
  return {};
}

// A drop of the two-phase coolant that takes all of its inlet pressure and
// more: nothing is left to flow out at, so no number of the group describes
// a flow. Empty when some pressure is left or none is known.
std::string DropBeyondInletPressure(const TState& s, const TUnitSelection& units, double dp) {
  // Only the two-phase coolant with a known inlet pressure qualifies. A dp equal to the inlet
  // pressure counts as beyond it: 3 bar is 300000 Pa, so a drop of 300000 Pa gives the note.
  if (s.kind != fkRefrigerant || !Usable(s.pSat) || !Usable(dp) || dp < s.pSat * PascalPerBar) return {};
  return TranslateTextWith(N_("Note: the pressure drop %1 exceeds the inlet pressure %2: no flow passes the pipe as "
                              "given"),
                           FormatNumberNA(Convert(dp, cuPascal, units.PressureDropUnit)) + " " +
                               ConvTypeSymbol(units.PressureDropUnit),
                           FormatNumberNA(Convert(s.pSat, cuBar, units.PressureUnit)) + " " +
                               ConvTypeSymbol(units.PressureUnit));
}

void WriteDropGroup(TReport& report, const TUnitSelection& units, const TState& s, const TDropGroup& group,
                    double length, double dp, double power) {
  // One note replaces all the group's lines, and only when the group has a line enabled. Returning
  // here keeps any number of a flow that cannot pass out of the report.
  if (const std::string beyond = DropBeyondInletPressure(s, units, dp); !beyond.empty()) {
    if (group.dp || group.column || group.temperature || group.perLength || group.power) {
      report.Add("  " + beyond);
      report.groupWritten = true;
    }
    return;
  }
  if (group.dp) report.ValueLine(group.dpCaption, units.PressureDropUnit, cuPascal, dp);
  // Column height dp/(rho·g) in metres, shown in the length unit.
  if (group.column)
    report.ValueLine(group.dpCaption, units.LengthUnit, cuMeters, Over(dp, Times(s.rho, StandardGravity)));
  // The saturation-temperature line exists only for the two-phase coolant, followed by a note when
  // the outlet pressure has left the saturation curve.
  if (s.kind == fkRefrigerant && group.temperature) {
    report.ValueLine(group.dpCaption, units.TempDiffUnit, cuDegreeKelvin, SaturationTemperatureDrop(s, dp));
    if (const std::string problem = OutletPressureProblem(s, units, dp); !problem.empty()) report.Add("  " + problem);
  }
  if (group.perLength) report.PerLengthLine(group.perLengthCaption, length, dp);
  if (group.power) report.ValueLine(group.powerCaption, units.PowerUnit, cuPowerWatt, power);
}

// Returns the index of the "Geometry" heading.
std::size_t WriteFlowAndGeometry(TReport& report, const TUnitSelection& units, const TNotepadPreferences& p,
                          const TState& s, const TPipeCalcInputs& in, const TvlkPipeLine& line, bool twoPhaseCapacity) {
  // The flow given is stated as given; the other two follow from it.
  const auto flowLine = [&](TFlowSpec spec, const char* caption, ConvTypeNumber selected, ConvTypeNumber internal,
                            double value) {
    // The flow quantity that was given is stated as given, with its field text; the other two are
    // the derived values.
    if (in.Flow == spec)
      report.GivenLine(caption, selected, in.FlowValue, in.Shown.Flow);
    else
      report.ValueLine(caption, selected, internal, value);
  };
  report.Heading(N_("Flow"));
  if (p.CM) flowLine(TFlowSpec::MassFlow, N_("Massflow"), units.MassFlowUnit, cuKilogramPerSecond, s.m);
  if (p.CV)
    flowLine(TFlowSpec::VolumeFlow, twoPhaseCapacity ? N_("Volumeflow in") : N_("Volumeflow"), units.VolumeFlowUnit,
             cuCubicMeterPerSecond, s.V);
  if (p.CU)
    flowLine(TFlowSpec::Velocity, twoPhaseCapacity ? N_("Velocity in") : N_("Velocity"), units.VelocityUnit,
             cuMeterPerSecond, s.u);
  // Index of the "Geometry" heading, just after the flow lines. The caller inserts the two-phase
  // outlet flow lines there.
  const std::size_t geometryIndex = report.lines.size();
  report.Heading(N_("Geometry"));
  if (p.CL) report.GivenLine(N_("Length"), units.LengthUnit, in.L, in.Shown.L);
  if (p.CD) report.GivenLine(N_("Diameter"), units.DiameterUnit, in.D, in.Shown.D);
  if (p.CEps) report.GivenLine(N_("Roughness"), units.RoughnessUnit, in.Eps, in.Shown.Eps);
  // The pipe type is named only while IsLinePipe confirms the diameter and roughness still belong
  // to the catalogue pipe.
  if (p.CPipeType && IsLinePipe(line, in.D, in.Eps, units.DiameterUnit, units.RoughnessUnit))
    report.Add("  " + TranslateText("Pipe type") + ": " + line.KindName + ". " + line.TypeName);
  // Fittings with a number of 0 or less are skipped. The heading comes once, before the first
  // counted fitting, and not at all when none is counted.
  if (p.CFittings) {
    bool first = true;
    for (const TFitting& fitting : line.Fittings()) {
      if (fitting.Number <= 0) continue;
      if (first) report.Heading(N_("Fittings"));
      first = false;
      report.Add("  " + std::to_string(fitting.Number) + " " + ShownFittingName(fitting.Name));
    }
  }
  return geometryIndex;
}

void WritePressureDrop(TReport& report, const TUnitSelection& units, const TNotepadPreferences& p, const TState& s,
                       TvlkQuelvor& fluids, const TvlkPipeLine& line, double Re, double dp) {
  // Hydraulic power V·dp in W (m³/s times Pa).
  const double Wpipe = Times(s.V, dp);
  if (p.BCalcDpGen && p.CRe) {
    const std::string regime = FlowRegimeText(Re);
    report.Add("  " + TranslateText("Reynolds number [-]") + " = " + FormatNumberNA(Re) +
               (regime.empty() ? "" : "  " + regime));
  }
  // Leq and dpTot start as the pipe's own and are replaced by AddFittingsPressureDrop, which sets
  // them to NA when it cannot form them; f receives its friction factor.
  double Leq = s.L, dpTot = dp, f = 0;
  AddFittingsPressureDrop(fluids, line, s.D, Leq, dpTot, f);
  if (p.BCalcDpGen && p.Cf) report.Add("  " + TranslateText("Friction factor") + " [-] = " + FormatNumberNA(f));

  // When the fittings add no length (none, or all with number 0) a single group with the plain
  // captions is written from the pipe's own length and drop. The pipe and fittings split is then
  // left out.
  if (Usable(Leq) && SameLength(Leq, s.L) && p.BCalcDpTot) {
    WriteDropGroup(report, units, s,
                   {p.CdP, p.CdPm, p.CdPdT, p.CdPl, p.CW, N_("Pressure drop"), N_("Pressure drop per length"),
                    N_("Hydraulic pump power")},
                   s.L, dp, Wpipe);
    return;
  }
  // Cleared before the split groups so each endGroup call sees only its own group's lines.
  report.groupWritten = false;
  const auto endGroup = [&report] {
    if (report.groupWritten) report.Add("");
  };
  if (p.BCalcDpGen) {
    if (p.CLeq) report.ValueLine(N_("Total equivalent length"), units.LengthUnit, cuMeters, Leq);
    // The fittings' equivalent length is the total less the pipe.
    if (p.CLFit) report.ValueLine(N_("Equivalent length of fittings"), units.LengthUnit, cuMeters, Minus(Leq, s.L));
  }
  endGroup();
  if (p.BCalcDpPipe)
    WriteDropGroup(report, units, s,
                   {p.CPdP, p.CPdPm, p.CPdPdT, p.CPdPl, p.CPW, N_("Pressure drop through pipe"),
                    N_("Pressure drop through pipe per length"), N_("Hydraulic pump power through pipe")},
                   s.L, dp, Wpipe);
  endGroup();
  // The fittings' drop is the total less the pipe's: a 10 m pipe with 2000 Pa and Leq 15 m gives
  // dpTot 3000 Pa and dpFit 1000 Pa, which over 5 m is 200 Pa/m.
  const double dpFit = Minus(dpTot, dp);
  if (p.BCalcDpFit)
    WriteDropGroup(report, units, s,
                   {p.CFdP, p.CFdPm, p.CFdPdT, p.CFdPl, p.CFW, N_("Pressure drop through fittings"),
                    N_("Pressure drop through fittings per length"), N_("Hydraulic pump power through fittings")},
                   Minus(Leq, s.L), dpFit, Times(dpFit, s.V));
  endGroup();
  if (p.BCalcDpTot)
    WriteDropGroup(report, units, s,
                   {p.CdP, p.CdPm, p.CdPdT, p.CdPl, p.CW, N_("Total pressure drop"), N_("Total pressure drop per length"),
                    N_("Total hydraulic pump power")},
                   Leq, dpTot, Times(s.V, dpTot));
}

// The capacity, as given with item 1.
void CapacityLine(TReport& report, const TUnitSelection& units, const TPipeCalcInputs& in, double Q) {
  // Item 1 means the capacity itself was typed, so it is stated as given; otherwise the computed Q
  // is shown.
  if (in.CapacityItem == 1)
    report.GivenLine(N_("Capacity"), units.CapacityUnit, in.CapacityValue, in.Shown.Capacity);
  else
    report.ValueLine(N_("Capacity"), units.CapacityUnit, cuWatt, Q);
}

void WriteLiquidCapacity(TReport& report, const TUnitSelection& units, const TNotepadPreferences& p, TState& s,
                         const TPipeCalcInputs& in, const std::string& capacitySpecCaption) {
  const double cp = s.fluid->CpTX(s.T, s.x);
  double Q, dT;
  // Item 0 gives the temperature difference: m 0.5 kg/s, cp 4180 J/(kg·K) and dT 5 K make Q =
  // 10450 W. Item 1 goes the other way, dT = Q/(m·cp).
  if (in.CapacityItem == 0) {
    dT = Convert(in.CapacityValue, units.TempDiffUnit, cuDegreeKelvin);
    Q = Times(Times(s.m, cp), dT);
  } else {
    Q = Convert(in.CapacityValue, units.CapacityUnit, cuWatt);
    dT = Over(Q, Times(s.m, cp));
  }
  // The outlet is the inlet plus dT, so a negative dT gives a cooler outlet.
  s.Tout = Plus(s.T, dT);
  const double alpha = s.fluid->HeatTransferCoefTX(s.T, s.x, s.u, s.L, s.D, s.eps);
  const double wallArea = Times(std::numbers::pi * s.D, s.L);
  // Needed log mean difference Q/(alpha·π·D·L): 10450 W with alpha 1000 W/(m²·K) over 0.5 m² of
  // wall needs 20.9 K.
  const double dTlm = Over(Q, Times(alpha, wallArea));
  if (p.CH) report.ValueLine(N_("Heat transfer coefficient"), units.HeatTransferCoeffUnit, cuWattPerSquareMeterKelvin, alpha);
  if (p.CDTlm)
    report.ValueLine(N_("Necessary log mean temp. diff. wall-fluid"), units.TempDiffUnit, cuDegreeKelvin, dTlm);
  // A typed difference is stated as typed; a computed one is converted back to the selected unit
  // first.
  const bool dTGiven = in.CapacityItem == 0;
  if (p.CDT)
    report.PlainLine(capacitySpecCaption, dTGiven ? in.CapacityValue : Convert(dT, cuDegreeKelvin, units.TempDiffUnit),
                     dTGiven, in.Shown.Capacity);
  if (p.CTOut) report.TemperatureLine(N_("Temperature out"), s.Tout);
  if (p.CCap) CapacityLine(report, units, in, Q);
}

void WriteTwoPhaseOrSlurryCapacity(TReport& report, const TUnitSelection& units, const TNotepadPreferences& p,
                                   TState& s, const TPipeCalcInputs& in, const std::string& capacitySpecCaption) {
  // The cast may fail even for the ice-slurry kind, and then the concentration and glide lines
  // show NA.
  auto* slurry = dynamic_cast<TvlkQuelvorIceSlurry*>(s.fluid);
  if (s.kind == fkIceSlurry && slurry) {
    // The carrier state is set before InitialConc and CarrierConc are read.
    slurry->SetCarrierState(s.T, s.x);
    if (p.XCFInit) report.PlainLine(TranslateText("Initial cf concentration [mass %]"), slurry->InitialConc);
    if (p.CXin) report.PlainLine(TranslateText("Inlet cf concentration [mass %]"), slurry->CarrierConc);
  }
  double Q = NAValue, xOut = NAValue, n = NAValue;
  // From the capacity: the coolant's quality rises by Q/(m·hEvap), so 5000 W at 0.1 kg/s with
  // 200000 J/kg adds 0.25, and n = 1/0.25 = 4.
  if (in.CapacityItem == 1) {
    Q = Convert(in.CapacityValue, units.CapacityUnit, cuWatt);
    if (s.kind == fkRefrigerant) {
      xOut = Plus(Over(Q, Times(s.m, s.fluid->HEvapTX(s.T, s.x))), s.x);
      n = Over(1, Minus(xOut, s.x));
    } else {
      const double dh = Over(Q, s.m);
      const double dhMax = s.fluid->DHTX(s.T, s.x, 0);
      // dhMax is the enthalpy change down to an outlet ice fraction of 0 (all melted). A larger dh
      // cannot be reached, so the calculation stops.
      if (Usable(dh) && Usable(dhMax) && dh > dhMax)
        throw EPipeCalcError(TranslateText("Cooling capacity to large for specified") + MessageLineBreak +
                             TranslateText("ice concentration and massflow"));
      if (!SolveOutletIceConcentration(*s.fluid, xOut, dh, s.x, s.T))
        throw EPipeCalcError(TranslateText("Error finding outlet ice concentration"));
      // The call is repeated at the solved xOut so that CarrierConc and TemperatureGlide, read
      // below, belong to the outlet.
      s.fluid->DHTX(s.T, s.x, xOut);  // leaves the slurry in its outlet state
    }
  } else if (s.kind == fkRefrigerant) {
    // From the recirculation number: n = 4 adds 1/4 to the inlet quality, and Q = m·hEvap·0.25.
    n = in.CapacityValue;
    xOut = Plus(Over(1, n), s.x);
    Q = Times(Times(s.m, s.fluid->HEvapTX(s.T, s.x)), Minus(xOut, s.x));
  } else {
    // For the slurry, item 0 is the outlet ice fraction itself.
    xOut = in.CapacityValue;
    Q = Times(s.m, s.fluid->DHTX(s.T, s.x, xOut));
  }
  if (s.kind == fkIceSlurry) {
    if (p.CXOut) report.PlainLine(TranslateText("Outlet cf concentration [mass %]"), slurry ? slurry->CarrierConc : NAValue);
    if (p.CTGlide)
      report.ValueLine(N_("Temperature glide"), units.TempDiffUnit, cuDegreeKelvin,
                       slurry ? slurry->TemperatureGlide : NAValue);
    if (p.CXIceOut) report.PlainLine(capacitySpecCaption, xOut, in.CapacityItem == 0, in.Shown.Capacity);
  } else {
    if (p.CNRecirc) report.PlainLine(capacitySpecCaption, n, in.CapacityItem == 0, in.Shown.Capacity);
    if (p.CQout) {
      report.PlainLine(TranslateText("Quality out [-]"), xOut);
      if (Usable(xOut) && xOut > 1) report.Add("  " + TranslateText("Note: superheated outlet"));
    }
  }
  if (p.CCap) CapacityLine(report, units, in, Q);
}

// Outlet quality of the two-phase coolant from the capacity inputs.
double TwoPhaseOutletQuality(const TState& s, const TUnitSelection& units, const TPipeCalcInputs& in) {
  // Uses the same formulas as the capacity section, so the pressure drop is integrated to the
  // outlet quality reported there.
  if (in.CapacityItem == 0) return Plus(Over(1, in.CapacityValue), s.x);
  const double Q = Convert(in.CapacityValue, units.CapacityUnit, cuWatt);
  return Plus(Over(Q, Times(s.m, s.fluid->HEvapTX(s.T, s.x))), s.x);
}

// The flow in over the flow evaporated: below 1 more would evaporate than
// flows in, which no outlet (superheated or not) can be.
void CheckRecirculationNumber(double n, const std::string& shown) {
  // The test is written negated so that a NaN fails as well.
  if (!(n >= MinRecirculationNumber))
    throw EPipeCalcError(TranslateTextWith(N_("n_recirc = %1 lies outside its range: a recirculation number is 1 or more"),
                                           GivenText(n, shown)));
}

// The slurry can only lose ice on its way: an outlet ice fraction lies from
// 0 (all melted) to the inlet's.
void CheckOutletIceFraction(double xOut, const std::string& shown, double xIn, const std::string& caption) {
  // The range is 0 to xIn inclusive; as above, a NaN fails the test too.
  if (!(xOut >= 0 && xOut <= xIn))
    throw EPipeCalcError(TranslateTextWith(N_("%1 lies outside its range: the outlet ice fraction lies from 0 to the "
                                              "inlet's %2"),
                                           caption + " = " + GivenText(xOut, shown), GivenNumberText(xIn)));
}

// A pipe without a bore carries no flow: neither a velocity nor a flow in
// it gives a pressure drop.
void CheckDiameter(double D, const TPipeCalcInputs& in, const TUnitSelection& units) {
  // Zero, negative and NaN diameters all fail this test and throw.
  if (D > 0) return;
  throw EPipeCalcError(TranslateTextWith(N_("%1 lies outside its range: a pipe's diameter is above 0"),
                                         TranslateText("Diameter") + " " + ConvTypeBracketSymbol(units.DiameterUnit) +
                                             " = " + GivenText(in.D, in.Shown.D)));
}

// No pipe is shorter than nothing; the pipe dialog refuses such a length too.
void CheckLength(double L, const TPipeCalcInputs& in, const TUnitSelection& units) {
  // Only a length below zero throws; a zero length passes.
  if (!(L < 0)) return;
  throw EPipeCalcError(TranslateTextWith(N_("The pipe length must be a number not below zero: %1 %2"),
                                         GivenText(in.L, in.Shown.L), ConvTypeSymbol(units.LengthUnit)));
}

}  // namespace

// Switches the fluids to base units for the scope's life. The destructor restores them also when
// an exception leaves the calculation.
TBaseUnitsScope::TBaseUnitsScope(TvlkQuelvor& fluids) : fluids_(fluids) { fluids_.UseBaseUnits(); }
TBaseUnitsScope::~TBaseUnitsScope() { fluids_.RestoreUnits(); }

// Item 0 depends on the fluid kind and item 1 is always the capacity.
std::vector<std::string> CapacityItems(int fluidKind, const TUnitSelection& units) {
  std::string first;
  switch (fluidKind) {
    case fkRefrigerant:
      first = "n_recirc";
      break;
    case fkIceSlurry:
      first = TranslateText("X_ice out [mass %]");
      break;
    default:
      first = "DT " + ConvTypeBracketSymbol(units.TempDiffUnit);
  }
  return {first, "Q " + ConvTypeBracketSymbol(units.CapacityUnit)};
}

// The recirculation number and the ice fraction carry no unit, and an item other than 0 or 1 has
// none either.
std::optional<ConvTypeNumber> CapacityValueUnit(int fluidKind, int item, const TUnitSelection& units) {
  if (item == 1) return units.CapacityUnit;
  if (item == 0 && fluidKind != fkRefrigerant && fluidKind != fkIceSlurry) return units.TempDiffUnit;
  return std::nullopt;
}

TCapacityMeaning CapacityMeaning(int fluidKind, int item) {
  if (item == 1) return TCapacityMeaning::Capacity;
  switch (fluidKind) {
    case fkRefrigerant:
      return TCapacityMeaning::RecirculationNumber;
    case fkIceSlurry:
      return TCapacityMeaning::OutletIceFraction;
    default:
      return TCapacityMeaning::TemperatureDifference;
  }
}

namespace {

std::optional<ConvTypeNumber> MeaningUnit(TCapacityMeaning meaning, const TUnitSelection& units) {
  switch (meaning) {
    case TCapacityMeaning::TemperatureDifference:
      return units.TempDiffUnit;
    case TCapacityMeaning::Capacity:
      return units.CapacityUnit;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Clears the kept values and seeds the temperature difference and the recirculation number, except
// the one shown, with startValue. The outlet ice fraction and the capacity get no seed; held_
// becomes the shown value.
void TCapacityValues::Start(std::optional<double> value, double startValue, const TUnitSelection& units) {
  kept_.clear();
  for (const TCapacityMeaning meaning : {TCapacityMeaning::TemperatureDifference, TCapacityMeaning::RecirculationNumber})
    if (meaning != shown_) kept_.insert_or_assign(meaning, TKept{startValue, MeaningUnit(meaning, units)});
  held_ = value;
}

std::optional<double> TCapacityValues::Turn(TCapacityMeaning meaning, TText text, const TUnitSelection& units) {
  // A parsed number wins, and empty text gives none. Text that is not a number falls back to the
  // value held.
  const std::optional<double> value = text.Number ? text.Number : text.Empty ? std::nullopt : held_;
  // No switch: nothing is stored and the value is returned as it is.
  if (meaning == shown_) return value;
  // The meaning left behind keeps its value with its unit. Without a value it is erased, so
  // switching back shows an empty field.
  if (value)
    kept_.insert_or_assign(shown_, TKept{*value, MeaningUnit(shown_, units)});
  else
    kept_.erase(shown_);
  shown_ = meaning;
  held_ = [&]() -> std::optional<double> {
    const auto kept = kept_.find(meaning);
    if (kept == kept_.end()) return std::nullopt;
    const std::optional<ConvTypeNumber> unit = MeaningUnit(meaning, units);
    const TKept& given = kept->second;
    // A value is converted only when both units are known and they differ, for instance after the
    // unit selection changed while it was kept.
    if (!given.Unit || !unit || *given.Unit == *unit) return given.Value;
    return Convert(given.Value, *given.Unit, *unit);
  }();
  return held_;
}

std::string CapacitySpecCaption(int fluidKind, const TUnitSelection& units) {
  switch (fluidKind) {
    case fkRefrigerant:
      return TranslateText("Recirculation number [-]");
    case fkIceSlurry:
      return TranslateText("X_ice out [mass %]");
    default:
      // The trailing ":" is removed again by TReport::PlainLine when a value follows it.
      return TranslateText("Temperature difference") + " " + ConvTypeBracketSymbol(units.TempDiffUnit) + ":";
  }
}

std::string FlowRegimeText(double Re) {
  // A Reynolds number not available tells no regime.
  if (!Usable(Re)) return {};
  // Exactly 2100 and exactly 2300 both read as transition.
  if (Re < LaminarReynoldsLimit) return TranslateText("(Laminar)");
  if (Re > TurbulentReynoldsLimit) return TranslateText("(Turbulent)");
  return TranslateText("(Transition)");
}

namespace {

// Characters, not bytes, before the first "=": units such as "°C" and
// "W/(m^2·K)" hold multi-byte characters.
std::optional<std::size_t> EqualsColumn(const std::string& line) {
  // UTF-8 continuation bytes (10xxxxxx) are not counted, so "°", two bytes, counts as one
  // character.
  const auto at = line.find('=');
  if (at == std::string::npos) return std::nullopt;
  return static_cast<std::size_t>(
      std::count_if(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void AlignNoteLines(std::vector<std::string>& lines) {
  // The widest "=" column is found first, then each line gets dots before its "=" up to that
  // column. Lines at columns 10 and 14 gain 4 and 0 dots, and lines without "=" stay as they are.
  std::size_t widest = 0;
  for (const std::string& line : lines)
    if (const auto column = EqualsColumn(line)) widest = std::max(widest, *column);
  for (std::string& line : lines)
    if (const auto column = EqualsColumn(line)) line.insert(line.find('='), widest - *column, '.');
}

bool SolveOutletIceConcentration(TvlkQuelvorFluid& fluid, double& xOut, double dh, double xIn, double T) {
  // Unusable inputs give false and leave xOut untouched.
  if (!Usable(dh) || !Usable(xIn) || !Usable(T)) return false;
  // The search starts at half the inlet fraction and drives dh − DHTX(T, xIn, x) to zero.
  xOut = xIn / 2;
  int iterations = OutletIceIterations;
  const bool solved = SolveNewtonRaphson(xOut, iterations, OutletIceTolerance,
                                         [&](double x) { return Minus(dh, fluid.DHTX(T, xIn, x)); });
  // A result of 0 (all melted) or below is refused just like a failed search.
  return solved && Usable(xOut) && xOut > 0;
}

std::vector<std::string> CalcPressureDropAndCapacity(TvlkQuelvor& fluids, const TvlkPipeLine& line,
                                                     const TUnitSelection& units, const TNotepadPreferences& p,
                                                     const TPipeCalcInputs& in, const std::string& capacitySpecCaption,
                                                     std::vector<std::string> headerLines) {
  // Both scopes last for the whole call, so the units and the concentration base are restored on
  // return or throw.
  const TBaseUnitsScope baseUnits(fluids);
  TReport report(std::move(headerLines), units);
  TState s;
  s.fluid = fluids.Fluid();
  if (!s.fluid) throw EPipeCalcError(TranslateText("No fluid is selected"));
  s.kind = s.fluid->FluidKind;
  // The input's concentration base is used, else the fluid's own.
  const TConcBaseScope concBase(*s.fluid, in.XBase != cbNone ? in.XBase : s.fluid->GetConcBase());
  // These checks run before anything is converted. The ice-fraction check runs only when the
  // capacity will actually be computed.
  if (s.kind == fkRefrigerant && in.CapacityOn && in.CapacityItem == 0) CheckRecirculationNumber(in.CapacityValue, in.Shown.Capacity);
  if (s.kind == fkIceSlurry && in.CapacityOn && p.BCalcCap && in.CapacityItem == 0)
    CheckOutletIceFraction(in.CapacityValue, in.Shown.Capacity, in.X, capacitySpecCaption);

  // 1. Inputs in internal units.
  s.T = Convert(in.T, units.TemperatureUnit, cuCelsius);
  // The concentration or quality is used as given, unconverted.
  s.x = in.X;
  s.rho = s.fluid->RhoTX(s.T, s.x);
  s.mu = s.fluid->MuTX(s.T, s.x);
  s.D = Convert(in.D, units.DiameterUnit, cuMeters);
  // A = πD²/4: D = 0.05 m gives about 0.0019635 m².
  s.A = Times(Times(s.D, s.D), std::numbers::pi / 4);
  s.eps = Convert(in.Eps, units.RoughnessUnit, cuMeters);
  s.L = Convert(in.L, units.LengthUnit, cuMeters);
  s.Tout = s.T;
  // The checks run on internal values, but their messages quote the numbers as given.
  CheckDiameter(s.D, in, units);
  CheckLength(s.L, in, units);

  // 2. Flow.
  switch (in.Flow) {
    case TFlowSpec::MassFlow:
      // For example 1 kg/s at 1000 kg/m³ gives 0.001 m³/s, and the velocity is V/A.
      s.m = Convert(in.FlowValue, units.MassFlowUnit, cuKilogramPerSecond);
      s.V = Over(s.m, s.rho);
      s.u = Over(s.V, s.A);
      break;
    case TFlowSpec::VolumeFlow:
      s.V = Convert(in.FlowValue, units.VolumeFlowUnit, cuCubicMeterPerSecond);
      s.m = Times(s.V, s.rho);
      s.u = Over(s.V, s.A);
      break;
    case TFlowSpec::Velocity:
      s.u = Convert(in.FlowValue, units.VelocityUnit, cuMeterPerSecond);
      s.V = Times(s.A, s.u);
      s.m = Times(s.rho, s.V);
      break;
  }

  // 3. Inputs of the flow and the geometry.
  const bool twoPhaseCapacity = s.kind == fkRefrigerant && in.CapacityOn;
  // Without the input lines, outlet flow lines are not inserted, so the report's end serves as the
  // index.
  const std::size_t geometryIndex =
      p.BCalcInpIn ? WriteFlowAndGeometry(report, units, p, s, in, line, twoPhaseCapacity) : report.lines.size();

  // 4. and 5. Pipe pressure drop by fluid kind.
  if (p.HasPressureDropItems()) report.Heading(N_("Pressure drop"));
  // The Reynolds number is taken at the inlet state.
  const double Re = s.fluid->Reynolds(s.rho, s.mu, s.u, s.D);
  bool discarded = false;
  double dp = 0;
  if (twoPhaseCapacity) {
    const double xOut = TwoPhaseOutletQuality(s, units, in);
    // A superheated outlet leaves no two-phase flow to integrate. The drop, its lines and the
    // saturation data are skipped, though the capacity section still follows.
    if (Usable(xOut) && xOut > 1) {
      report.Add("  " + TranslateText("Warning: superheated outlet! Presuredrop calculation discarded"));
      discarded = true;
    } else {
      // Outlet volume flow from the outlet quality's density at the inlet temperature.
      const double Vout = Over(s.m, s.fluid->RhoTX(s.T, xOut));
      const double uOut = Over(Vout, s.A);
      if (p.BCalcInpIn) {
        std::vector<std::string> outlet;
        if (p.CV)
          outlet.push_back(report.FormatValueLine(N_("Volumeflow out"), units.VolumeFlowUnit, cuCubicMeterPerSecond, Vout));
        if (p.CU) outlet.push_back(report.FormatValueLine(N_("Velocity out"), units.VelocityUnit, cuMeterPerSecond, uOut));
        // The outlet lines go after the inlet flow lines and before the "Geometry" heading.
        report.lines.insert(report.lines.begin() + static_cast<std::ptrdiff_t>(geometryIndex), outlet.begin(),
                            outlet.end());
      }
      if (p.HasPressureDropItems())
        report.Add("  " + TranslateText("Pressure drop integrated from quality") + " " + GivenNumberText(s.x) + " " +
                   TranslateText("to") + " " + FormatNumberNA(xOut));
      dp = s.fluid->PressureDropTXInOut(s.T, s.x, xOut, s.u, s.L, s.D, s.eps);
    }
  } else if (s.kind == fkRefrigerant) {
    dp = s.fluid->PressureDropTX(s.T, s.x, s.u, s.L, s.D, s.eps);
  } else {
    dp = s.fluid->PressureDrop(s.rho, s.mu, s.u, s.L, s.D, s.eps);
  }
  if (s.kind == fkRefrigerant && !discarded) {
    // pSat must be set before WritePressureDrop, whose groups use it for the saturation drop and
    // the notes.
    s.pSat = s.fluid->PBubTX(s.T, s.x);
    s.Tout = Minus(s.T, SaturationTemperatureDrop(s, dp));
  }

  // 6. and 7. Pressure-drop lines.
  if (!discarded) WritePressureDrop(report, units, p, s, fluids, line, Re, dp);

  // 8. Capacity.
  if (in.CapacityOn && p.BCalcCap) {
    report.Heading(N_("Capacity"));
    // Pure liquids and solutions take the sensible-heat path; the two-phase coolant and the slurry
    // take the other.
    if (s.kind == fkPure || s.kind == fkSolution)
      WriteLiquidCapacity(report, units, p, s, in, capacitySpecCaption);
    else
      WriteTwoPhaseOrSlurryCapacity(report, units, p, s, in, capacitySpecCaption);
  }

  // 9. Finish.
  AlignNoteLines(report.lines);
  // The lines are moved out of the report, which ends here.
  return std::move(report.lines);
}

}  // namespace quelvor
