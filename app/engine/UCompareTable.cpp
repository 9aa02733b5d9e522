#include "app/engine/UCompareTable.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <optional>

#include "app/engine/CvlkPipeLine.h"
#include "app/engine/UCalcPressureDrop.h"
#include "app/engine/UInputRange.h"
#include "controls/CvlkNumInpModel.h"
#include "core/CvlkColebrook.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {
namespace {

// Water at the table's reference state.
constexpr double WaterViscosity = 0.00130759374;  // Pa s
constexpr double WaterDensity = 999.79415;        // kg/m^3

// The diameter solver: its tolerance on the pressure drop (Pa), the
// relative distance it accepts where the friction factor steps across the
// reference, its scan round the reference diameter, its sampling of the
// friction law's blend (in widths of the blend either side of its centre,
// beyond which the blend weighs less than 1e-5, and in steps of the
// Reynolds number), and the relative distance within which two diameters
// are one.
constexpr double PressureDropTolerance = 1e-8;
constexpr double FrictionStepTolerance = 1e-3;
constexpr int ScanDecades = 4;
constexpr int ScanPointsPerDecade = 12;
constexpr double BlendWidths = 6;
constexpr double BlendStep = 5;
constexpr double SameDiameter = 1e-3;

// The decimals the table's temperature fields show.
constexpr int TemperatureDecimals = 2;

bool Usable(double value) { return std::isfinite(value) && !IsNA(value); }

double Area(double D) { return D * D * std::numbers::pi / 4; }

}  // namespace

TCompTableInfo StartCompTable(const TUnitSelection& units) {
  const TUnitSelection defaults;
  TCompTableInfo info;
  const auto convert = [&](double TCompTableInfo::*field, ConvTypeNumber TUnitSelection::*unit) {
    info.*field = ConvertValue(info.*field, defaults.*unit, units.*unit);
  };
  convert(&TCompTableInfo::T, &TUnitSelection::TemperatureUnit);
  convert(&TCompTableInfo::Tf, &TUnitSelection::TemperatureUnit);
  convert(&TCompTableInfo::L, &TUnitSelection::LengthUnit);
  convert(&TCompTableInfo::Eps, &TUnitSelection::RoughnessUnit);
  convert(&TCompTableInfo::VValue, &TUnitSelection::VelocityUnit);  // VValueSpec 0: a velocity
  convert(&TCompTableInfo::Q, &TUnitSelection::CapacityUnit);
  convert(&TCompTableInfo::DT, &TUnitSelection::TempDiffUnit);
  convert(&TCompTableInfo::DComp, &TUnitSelection::DiameterUnit);
  convert(&TCompTableInfo::DRef, &TUnitSelection::DiameterUnit);
  return info;
}

double VelocityFromFlowSpec(const TCompareFlow& flow, double D, double rho, double cp) {
  double u = NAValue;
  switch (flow.Spec) {
    case TCompareFlowSpec::Velocity: u = flow.Velocity; break;
    case TCompareFlowSpec::MassFlow: u = flow.MassFlow / rho / Area(D); break;
    case TCompareFlowSpec::VolumeFlow: u = flow.VolumeFlow / Area(D); break;
    case TCompareFlowSpec::CapacityFlow: u = flow.Capacity / (flow.DT * cp) / rho / Area(D); break;
  }
  const bool inputsUsable = Usable(D) && (flow.Spec == TCompareFlowSpec::Velocity || D > 0) &&
                            (flow.Spec != TCompareFlowSpec::MassFlow || Usable(rho)) &&
                            (flow.Spec != TCompareFlowSpec::CapacityFlow || (Usable(rho) && Usable(cp)));
  return inputsUsable && Usable(u) ? u : NAValue;
}

double WaterPumpPower(double D, double L, double u, double eps) {
  const double gradient = PressureGradient(WaterDensity, u, D, WaterViscosity, eps);
  if (!Usable(gradient) || !Usable(L)) return NAValue;
  return NAIfNotFinite(Area(D) * u * gradient * L);
}

TLineFlow LineFlowAt(TvlkQuelvor& fluids, const TvlkPipeLine& line, const TCompareFlow& flow,
                     const TCompareState& state, double D, double L, double eps) {
  TLineFlow result;
  TvlkQuelvorFluid* fluid = fluids.Fluid();
  if (!fluid || !Usable(D) || D <= 0) return result;
  result.u = VelocityFromFlowSpec(flow, D, state.Rho, state.Cp);
  if (!Usable(result.u)) return result;
  double dp = fluid->PressureDropTX(state.T, state.X, result.u, L, D, eps);
  double Leq = L, f = 0;
  if (Usable(dp) && AddFittingsPressureDrop(fluids, line, D, Leq, dp, f) && Usable(dp) && Usable(Leq)) {
    result.dp = dp;
    result.Leq = Leq;
  }
  return result;
}

double DiameterSolverTolerance(double dpRef) { return std::max(PressureDropTolerance, 1e-12 * std::fabs(dpRef)); }

namespace {

// The drop less the reference at one diameter of the scan.
struct TSample {
  double D;  // m
  double r;  // Pa; not available where no drop can be formed
};

using TResidual = std::function<double(double D)>;

// The diameters the scan samples: ScanPointsPerDecade a decade over
// ScanDecades decades either side of the reference diameter (its middle
// point), and where the Reynolds number passes the friction law's blend of
// its laminar and turbulent factors, one every BlendStep of it. Outside the
// blend the drop changes steadily with the diameter, and a decade's points
// bracket its one diameter there; inside it the drop can turn, and a pair of
// diameters can lie closer than a decade's step. A pair closer than a blend
// step differs from the drop's turn by less than the precision the friction
// factor is computed to.
std::vector<double> ScanDiameters(double referenceD, const std::function<double(double D)>& reynolds) {
  std::vector<double> diameters;
  for (int k = -ScanDecades * ScanPointsPerDecade; k <= ScanDecades * ScanPointsPerDecade; ++k)
    diameters.push_back(referenceD * std::pow(10.0, static_cast<double>(k) / ScanPointsPerDecade));
  // The Reynolds number is a power of the diameter: its first at a fixed
  // velocity, its minus first at a fixed flow.
  const double re1 = reynolds(referenceD);
  const double re2 = reynolds(2 * referenceD);
  const double lowest = diameters.front(), highest = diameters.back();
  if (Usable(re1) && Usable(re2) && re1 > 0 && re2 > 0 && re1 != re2) {
    const double power = std::log(re2 / re1) / std::log(2.0);
    const int steps = static_cast<int>(2 * BlendWidths * TransitionWidth / BlendStep);
    for (int k = 0; k <= steps; ++k) {
      const double Re = TransitionCentre - BlendWidths * TransitionWidth + k * BlendStep;
      const double D = referenceD * std::pow(Re / re1, 1 / power);
      if (D > lowest && D < highest) diameters.push_back(D);
    }
  }
  std::sort(diameters.begin(), diameters.end());
  return diameters;
}

// Bisection of a change of sign until the drop meets the reference or the
// bracket closes on two neighbouring numbers; the end nearer the reference
// drop.
std::optional<TSample> Bisect(TSample a, TSample b, const TResidual& residual, double tolerance) {
  const auto best = [&] { return std::fabs(a.r) <= std::fabs(b.r) ? a : b; };
  while (std::fabs(best().r) > tolerance) {
    const double middle = std::sqrt(a.D) * std::sqrt(b.D);
    if (!(middle > a.D && middle < b.D)) break;
    const TSample m{middle, residual(middle)};
    if (!Usable(m.r)) return std::nullopt;
    ((m.r > 0) == (a.r > 0) ? a : b) = m;
  }
  return best();
}

}  // namespace

TDiameterSolution SolveDiameterForPressureDrop(TvlkQuelvor& fluids, const TvlkPipeLine& line,
                                               const TCompareFlow& flow, const TCompareState& state, double dpRef,
                                               double L, double eps, double referenceD) {
  TDiameterSolution solution;
  TvlkQuelvorFluid* fluid = fluids.Fluid();
  if (!fluid || !Usable(dpRef) || dpRef <= 0 || !Usable(referenceD) || referenceD <= 0) return solution;
  const double tolerance = DiameterSolverTolerance(dpRef);
  // Where the friction factor steps across the reference (its iteration
  // stops at a precision of 1e-4), the step is taken for the diameter.
  const double accepted = std::max(tolerance, FrictionStepTolerance * dpRef);
  const TResidual residual = [&](double D) {
    const TLineFlow at = LineFlowAt(fluids, line, flow, state, D, L, eps);
    return Usable(at.dp) ? at.dp - dpRef : NAValue;
  };
  const double mu = fluid->MuTX(state.T, state.X);
  const auto reynolds = [&](double D) {
    return fluid->Reynolds(state.Rho, mu, VelocityFromFlowSpec(flow, D, state.Rho, state.Cp), D);
  };

  std::vector<TSample> samples;
  for (const double D : ScanDiameters(referenceD, reynolds)) samples.push_back({D, residual(D)});

  // Every diameter of the scan: a sample that meets the reference, or a
  // change of sign between neighbours.
  std::vector<TSample> roots;
  const auto meets = [tolerance](const TSample& s) { return Usable(s.r) && std::fabs(s.r) <= tolerance; };
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const TSample& a = samples[i];
    if (meets(a)) {
      roots.push_back(a);
      continue;
    }
    if (i + 1 == samples.size()) break;
    const TSample& b = samples[i + 1];
    if (!Usable(a.r) || !Usable(b.r) || meets(b) || (a.r > 0) == (b.r > 0)) continue;
    if (const std::optional<TSample> root = Bisect(a, b, residual, tolerance); root && std::fabs(root->r) <= accepted)
      roots.push_back(*root);
  }
  // Steps of the friction factor can split one crossing into several
  // diameters next to each other: they are one.
  std::vector<TSample> distinct;
  for (const TSample& root : roots) {
    if (!distinct.empty() && root.D - distinct.back().D <= SameDiameter * distinct.back().D) {
      if (std::fabs(root.r) < std::fabs(distinct.back().r)) distinct.back() = root;
      continue;
    }
    distinct.push_back(root);
  }
  if (distinct.empty()) return solution;

  const auto nearest = std::ranges::min_element(
      distinct, {}, [referenceD](const TSample& root) { return std::fabs(root.D - referenceD); });
  const TLineFlow at = LineFlowAt(fluids, line, flow, state, nearest->D, L, eps);
  if (!Usable(at.dp)) return solution;
  solution = {true, nearest->D, at, {}};
  for (const TSample& root : distinct)
    if (&root != &*nearest) solution.OtherD.push_back(root.D);
  return solution;
}

namespace {

// A message of several parts is joined by a line feed and a carriage return.
constexpr const char* MessageLineBreak = "\n\r";

// The sentences of a note as one paragraph of a message.
std::string JoinedNote(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

constexpr double UnreadableSortKey = -1e100;

// A column of the grid: its caption, the unit of its number (the selected
// one of a field, or a fixed text when the number is not converted).
struct TCompareColumn {
  const char* Caption;
  ConvTypeNumber TUnitSelection::*Unit;
  ConvTypeNumber Internal;
  const char* FixedUnit;
  TCompareSort Sort;
};

constexpr ConvTypeNumber NoUnit = IllegalConvType;
constexpr TCompareSort Up = TCompareSort::Ascending;
constexpr TCompareSort Down = TCompareSort::Descending;
constexpr TCompareSort NoSort = TCompareSort::None;

constexpr std::array<TCompareColumn, CompareColumnCount> Columns{{
    {N_("Fluid"), nullptr, NoUnit, "", NoSort},
    {N_("HTEF"), nullptr, NoUnit, "[%]", Down},
    {N_("W_p hydraulic"), &TUnitSelection::PowerUnit, cuPowerWatt, "", Up},
    {N_("W_p relative"), nullptr, NoUnit, "[%]", Up},
    {N_("Reynolds number"), nullptr, NoUnit, "[-]", Down},
    {N_("Pressuredrop"), &TUnitSelection::PressureDropUnit, cuPascal, "", Up},
    {N_("Diameter"), &TUnitSelection::DiameterUnit, cuMeters, "", Up},
    {N_("Velocity"), &TUnitSelection::VelocityUnit, cuMeterPerSecond, "", Up},
    {N_("Massflow"), &TUnitSelection::MassFlowUnit, cuKilogramPerSecond, "", Up},
    {N_("Volumeflow"), &TUnitSelection::VolumeFlowUnit, cuCubicMeterPerSecond, "", Up},
    {N_("Heat trans. coef."), &TUnitSelection::HeatTransferCoeffUnit, cuWattPerSquareMeterKelvin, "", Down},
    {N_("Density"), &TUnitSelection::DensityUnit, cuKilogramPerCubicMeter, "", Down},
    {N_("Spec. heat"), &TUnitSelection::SpecificHeatUnit, cuJoulePerKilogramKelvin, "", Down},
    {N_("Conductivity"), &TUnitSelection::ConductivityUnit, cuWattPerMeterKelvin, "", Down},
    {N_("Dyn. viscosity"), &TUnitSelection::DynamicViscosityUnit, cuCentipoise, "", Up},
    {N_("Prandtl number"), nullptr, NoUnit, "[-]", Down},
    {N_("Type"), nullptr, NoUnit, "", NoSort},
    {N_("Concentration"), nullptr, NoUnit, "", NoSort},
    {N_("PSat"), &TUnitSelection::PressureUnit, cuBar, "", NoSort},
}};

enum TCompareColumnIndex {
  colFluid, colHTEF, colPumpPower, colRelativePower, colReynolds, colPressureDrop, colDiameter, colVelocity,
  colMassFlow, colVolumeFlow, colAlpha, colDensity, colSpecificHeat, colConductivity, colViscosity, colPrandtl,
  colType, colConcentration, colPSat
};

// The table's inputs in internal units.
struct TCompareInputs {
  TCompareFlow flow;
  double T = 0, Tf = 0, L = 0, eps = 0, D = 0, DRef = 0;
};

double Converted(double value, ConvTypeNumber from, ConvTypeNumber to) {
  return Usable(value) ? NAIfNotFinite(ConvertValue(value, from, to)) : NAValue;
}

TCompareFlowSpec FlowSpecOf(std::int32_t velSpec) {
  if (velSpec < 0 || velSpec > 3)
    throw ECompareTableError(TranslateText("Unknown kind of flow specification:") + " " + std::to_string(velSpec));
  return static_cast<TCompareFlowSpec>(velSpec);
}

TCompareInputs ConvertInputs(const TCompTableInfo& info, const TUnitSelection& units) {
  TCompareInputs in;
  in.T = Converted(info.T, units.TemperatureUnit, cuCelsius);
  in.Tf = Converted(info.Tf, units.TemperatureUnit, cuCelsius);
  in.L = Converted(info.L, units.LengthUnit, cuMeters);
  in.eps = Converted(info.Eps, units.RoughnessUnit, cuMeters);
  in.flow.Spec = FlowSpecOf(info.VelSpec);
  in.flow.MassFlow = Converted(info.VValue, units.MassFlowUnit, cuKilogramPerSecond);
  in.flow.VolumeFlow = Converted(info.VValue, units.VolumeFlowUnit, cuCubicMeterPerSecond);
  in.flow.Velocity = Converted(info.VValue, units.VelocityUnit, cuMeterPerSecond);
  in.flow.Capacity = Converted(info.Q, units.CapacityUnit, cuWatt);
  in.flow.DT = Converted(info.DT, units.TempDiffUnit, cuDegreeKelvin);
  in.D = Converted(info.DComp, units.DiameterUnit, cuMeters);
  in.DRef = Converted(info.DRef, units.DiameterUnit, cuMeters);
  return in;
}

// The concentration a fluid is compared at: the one that freezes at Tf. A
// two-phase coolant does not freeze; it is compared as saturated liquid, at
// the lowest quality of its range. A ready-mixed product is compared as it
// comes, at its stored concentration.
double ConcentrationAtFreezingPoint(TvlkQuelvorFluid& fluid, double Tf) {
  if (fluid.FluidKind == fkSolution || fluid.FluidKind == fkIceSlurry) return fluid.XTFreeze(Tf);
  double lowest = NAValue, highest = NAValue;
  fluid.XMinMax(lowest, highest);
  return fluid.FluidKind == fkRefrigerant ? lowest : highest;
}

// The pressure drop of the reference line, pipe and fittings, and its
// equivalent length.
struct TReference {
  double dp = NAValue;
  double Leq = NAValue;
};

TReference EvaluateReference(TvlkQuelvor& fluids, const TvlkPipeLine& line, const TCompTableInfo& info,
                             const TCompareInputs& in) {
  const int index = fluids.Registry().FluidIndexByName(info.RefTName);
  if (index >= 0) fluids.SetFluidIndex(index);
  TvlkQuelvorFluid* fluid = index >= 0 ? fluids.Fluid() : nullptr;
  if (!fluid || fluids.FluidIndex() != index || fluid->FluidKind == fkIceSlurry)
    throw ECompareTableError(TranslateText("Unknown reference fluid:") + MessageLineBreak +
                             info.RefTName);
  if (fluid->FluidKind == fkRefrigerant && in.flow.Spec == TCompareFlowSpec::CapacityFlow)
    throw ECompareTableError(TranslateText("A two-phase coolant cannot be the reference when comparing for a capacity:") +
                             MessageLineBreak + info.RefTName + MessageLineBreak +
                             JoinedNote(TwoPhaseCapacityNote()));
  TReference ref;
  const double x = ConcentrationAtFreezingPoint(*fluid, in.Tf);
  if (Usable(x) && x >= 0 && x <= 100) {
    const TCompareState state{in.T, x, fluid->RhoTX(in.T, x), fluid->CpTX(in.T, x)};
    const TLineFlow at = LineFlowAt(fluids, line, in.flow, state, in.DRef, in.L, in.eps);
    ref = {at.dp, at.Leq};
  }
  if (!Usable(ref.dp) || ref.dp <= 0 || !Usable(ref.Leq))
    throw ECompareTableError(TranslateText("The reference fluid cannot be evaluated at the entered freezing point "
                                           "and temperature:") +
                             MessageLineBreak + info.RefTName);
  return ref;
}

// How far a fluid came before it was left out of the table, in the order
// of the tests; the furthest any fluid came says why none is listed.
enum class TLeftOut { NotCompared, FreezingPoint, Temperature, Diameter, Listed };

// The freezing points of the fluids a table compares (°C), to say where
// the one asked lies when none is listed.
struct TFreezingSpan {
  double Lowest = NAValue, Highest = NAValue;
  void Add(double lo, double hi) {
    if (!Usable(lo) || !Usable(hi)) return;
    Lowest = IsNA(Lowest) ? lo : std::min(Lowest, lo);
    Highest = IsNA(Highest) ? hi : std::max(Highest, hi);
  }
};

// The state of the current fluid at the table's inputs; the test that left
// it out, else Diameter (the state holds, a diameter is still to come).
TLeftOut EvaluateState(TvlkQuelvorFluid& fluid, const TCompareInputs& in, TCompareRow& row, TFreezingSpan& span) {
  if (fluid.FluidKind == fkIceSlurry) return TLeftOut::NotCompared;
  // A two-phase coolant carries its duty as latent heat, not as m·cp·ΔT.
  if (fluid.FluidKind == fkRefrigerant && in.flow.Spec == TCompareFlowSpec::CapacityFlow) return TLeftOut::NotCompared;
  const double x = ConcentrationAtFreezingPoint(fluid, in.Tf);
  double lo = NAValue, hi = NAValue;
  // A solution freezes anywhere on its curve; a product or a two-phase
  // coolant at its one freezing point, whatever the window it is listed in.
  if (fluid.FluidKind == fkSolution) {
    fluid.TFreezeMinMax(lo, hi);
    span.Add(lo, hi);
  } else {
    const double own = fluid.TFreezeX(x);
    span.Add(own, own);
    if (fluid.FluidKind == fkPure)
      fluid.TMinMax(lo, hi);
    else
      fluid.TFreezeMinMax(lo, hi);
  }
  if (!Usable(lo) || !Usable(hi) || !Usable(in.Tf) || in.Tf < lo || in.Tf > hi) return TLeftOut::FreezingPoint;
  row.X = x;
  if (!Usable(row.X) || row.X < 0 || row.X > 100) return TLeftOut::Temperature;
  // The range of the composition compared: below its own freezing point a
  // solution is ice, whatever the range of its other compositions.
  fluid.TMinMaxX(row.X, lo, hi);
  if (!Usable(lo) || !Usable(hi) || !Usable(in.T) || in.T < lo || in.T > hi) return TLeftOut::Temperature;
  row.Rho = fluid.RhoTX(in.T, row.X);
  row.Cp = fluid.CpTX(in.T, row.X);
  row.Cond = fluid.CondTX(in.T, row.X);
  row.Mu = fluid.MuTX(in.T, row.X);
  row.Pr = fluid.Prandtl(row.Cp, row.Cond, row.Mu);
  row.HTEF = fluid.HTEFTX(in.T, row.X);
  row.PSat = fluid.PBubTX(in.T, row.X);
  return TLeftOut::Diameter;
}

// Why no fluid is listed, with the inputs as the user gave them.
std::string NoFluidListedReason(TLeftOut furthest, const TFreezingSpan& span, const TCompareInputs& in,
                                const TCompTableInfo& info, const TUnitSelection& units) {
  // An input with the digits it was given, a computed limit as the table's numbers.
  const auto temperature = [&units](double value) {
    return ExactNumberText(value, FormatNumberNA(value), DecimalSeparator()) + " " +
           ConvTypeSymbol(units.TemperatureUnit);
  };
  // A freezing point named as the limit is rounded into the freezing points
  // there are, at the decimals of the temperature fields, so that it stays
  // beyond the temperature asked and one typed as stated is listed.
  const auto limit = [&units](double celsius, bool lowest) {
    const double value = Converted(celsius, cuCelsius, units.TemperatureUnit);
    // Its end of a range reaching one unit into the freezing points.
    const auto [min, max] =
        (lowest ? TInputRange(value, value + 1) : TInputRange(value - 1, value)).ShownEnds(TemperatureDecimals);
    return FormatFixed(lowest ? min : max, 15, TemperatureDecimals, DecimalSeparator()) + " " +
           ConvTypeSymbol(units.TemperatureUnit);
  };
  const std::string head = TranslateText("No fluid is listed:") + " ";
  switch (furthest) {
    case TLeftOut::FreezingPoint:
      if (Usable(span.Lowest) && in.Tf < span.Lowest)
        return head + TranslateTextWith(N_("no fluid freezes as low as %1 (the lowest freezing point is %2)."),
                                        temperature(info.Tf), limit(span.Lowest, true));
      if (Usable(span.Highest) && in.Tf > span.Highest)
        return head + TranslateTextWith(N_("no fluid has a freezing point as high as %1 (the highest is %2)."),
                                        temperature(info.Tf), limit(span.Highest, false));
      return head + TranslateTextWith(N_("no fluid has the freezing point %1."), temperature(info.Tf));
    case TLeftOut::Temperature:
      return head + TranslateTextWith(N_("no fluid with the freezing point %1 covers the temperature %2."),
                                      temperature(info.Tf), temperature(info.T));
    case TLeftOut::Diameter:
      return head + TranslateText("no pipe diameter gives any fluid the reference pressure drop.");
    default:
      return head + TranslateText("no fluid of the catalogue is compared for these inputs.");
  }
}

double Product(std::initializer_list<double> factors) {
  double result = 1;
  for (const double factor : factors) {
    if (!Usable(factor)) return NAValue;
    result *= factor;
  }
  return NAIfNotFinite(result);
}

std::string ConcentrationText(TFluidKind kind, TConcBase base, double x) {
  switch (kind) {
    case fkPure: return "-";
    case fkRefrigerant: return FormatNumberNA(x) + TranslateText(" (Quality)");
    default:
      return FormatNumberNA(x) + (base == cbVolume ? TranslateText("% vol") : TranslateText("% mass"));
  }
}

void FillCells(TCompareRow& row, const TvlkQuelvorFluid& fluid, const std::string& typeName,
               const TUnitSelection& units) {
  // In column order; the text columns are written below.
  const std::array<double, CompareColumnCount> values{
      0,          row.HTEF, row.PumpPower, row.RelativePower, row.Re, row.dp, row.D,  row.u, row.MassFlow,
      row.VolumeFlow, row.Alpha, row.Rho, row.Cp,           row.Cond, row.Mu, row.Pr, 0,     0, row.PSat};
  for (std::size_t c = 0; c < Columns.size(); ++c) {
    const TCompareColumn& column = Columns[c];
    row.Cells[c] = FormatNumberNA(column.Unit ? Converted(values[c], column.Internal, units.*column.Unit) : values[c]);
  }
  row.Cells[colFluid] = row.TradeName;
  row.Cells[colType] = typeName;
  row.ConcBase = fluid.GetConcBase();
  row.Cells[colConcentration] = ConcentrationText(row.Kind, row.ConcBase, row.X);
  if (!Usable(row.PSat) || row.PSat <= 0) row.Cells[colPSat] = "-";
}

}  // namespace

void RetranslateCompareRowTexts(TCompareRow& row, const TFluidsList& registry) {
  const int index = registry.FluidIndexByName(row.TradeName);
  if (index >= 0) row.Cells[colType] = registry.TypeName(index);
  row.Cells[colConcentration] = ConcentrationText(row.Kind, row.ConcBase, row.X);
}

TCompareRowTexts CompareCaptions() {
  TCompareRowTexts captions;
  for (std::size_t c = 0; c < Columns.size(); ++c) captions[c] = TranslateText(Columns[c].Caption);
  return captions;
}

TCompareRowTexts CompareUnitTexts(const TUnitSelection& units) {
  TCompareRowTexts texts;
  for (std::size_t c = 0; c < Columns.size(); ++c)
    texts[c] = Columns[c].Unit ? ConvTypeBracketSymbol(units.*Columns[c].Unit) : Columns[c].FixedUnit;
  return texts;
}

// Two sentences without a colon, each a line of its own: a printed note
// line is split into columns at its first colon, and one line of both runs
// off the paper.
std::vector<std::string> TwoPhaseCapacityNote() {
  std::string page = TranslateText("Calculate dP && Q");
  // The tab caption doubles its "&" so as not to mark an accelerator.
  for (std::size_t at = page.find("&&"); at != std::string::npos; at = page.find("&&", at + 1)) page.erase(at, 1);
  return {TranslateText("Two-phase coolants are not listed for a capacity."),
          TranslateTextWith("They are compared by capacity on the “%1” page, where the recirculation number is an "
                            "input.",
                            page)};
}

std::vector<std::string> CompareTableNotes(const TCompTableInfo& info, const std::vector<TCompareRow>& rows,
                                           const TUnitSelection& units) {
  std::vector<std::string> notes;
  if (info.VelSpec == static_cast<std::int32_t>(TCompareFlowSpec::CapacityFlow)) notes = TwoPhaseCapacityNote();
  if (std::ranges::all_of(rows, [](const TCompareRow& row) { return row.OtherD.empty(); })) return notes;
  notes.push_back(TranslateText("Other diameters give these fluids the reference pressure drop too."));
  notes.push_back(TranslateText("Each row is computed at the one nearest the reference diameter."));
  for (const TCompareRow& row : rows) {
    if (row.OtherD.empty()) continue;
    // "; " between them: the decimal separator may be a comma.
    std::string line = "  " + row.TradeName + " " + ConvTypeBracketSymbol(units.DiameterUnit) + " =";
    for (std::size_t i = 0; i < row.OtherD.size(); ++i)
      line += (i == 0 ? " " : "; ") + FormatNumberNA(Converted(row.OtherD[i], cuMeters, units.DiameterUnit));
    notes.push_back(std::move(line));
  }
  return notes;
}

std::vector<TCompareRow> CalcCompareTable(TvlkQuelvor& calcFluids, const TvlkPipeLine& line,
                                          const TUnitSelection& units, const TCompTableInfo& info,
                                          std::string* noFluidReason, const TCompareInputText& inputText) {
  // The velocity given, as its field showed it (1 m/s typed is no "1.000").
  const std::optional<std::string> givenVelocity =
      inputText && info.VelSpec == static_cast<std::int32_t>(TCompareFlowSpec::Velocity)
          ? std::optional(inputText(&TCompTableInfo::VValue, info.VValue))
          : std::nullopt;
  // No pipe is shorter than nothing; the pipe dialog refuses such a length too.
  if (info.L < 0)
    throw ECompareTableError(TranslateTextWith(
        N_("The pipe length must be a number not below zero: %1 %2"),
        inputText ? inputText(&TCompTableInfo::L, info.L) : ShownNumber(info.L), ConvTypeSymbol(units.LengthUnit)));
  const TBaseUnitsScope baseUnits(calcFluids);
  const TCompareInputs in = ConvertInputs(info, units);
  TReference ref;
  if (!info.CompD) ref = EvaluateReference(calcFluids, line, info, in);

  std::vector<TCompareRow> rows;
  TLeftOut furthest = TLeftOut::NotCompared;
  TFreezingSpan span;
  for (int i = 0; i < calcFluids.GetFluidCount(); ++i) {
    calcFluids.SetFluidIndex(i);
    TvlkQuelvorFluid* fluid = calcFluids.Fluid();
    TCompareRow row;
    if (!fluid || calcFluids.FluidIndex() != i) continue;
    const TLeftOut reached = EvaluateState(*fluid, in, row, span);
    furthest = std::max(furthest, reached);
    if (reached != TLeftOut::Diameter) continue;
    const TCompareState state{in.T, row.X, row.Rho, row.Cp};
    TLineFlow at;
    if (info.CompD) {
      row.D = in.D;
      at = LineFlowAt(calcFluids, line, in.flow, state, row.D, in.L, in.eps);
    } else {
      // A fluid that no diameter gives the reference drop has no place in the comparison.
      const TDiameterSolution solution =
          SolveDiameterForPressureDrop(calcFluids, line, in.flow, state, ref.dp, in.L, in.eps, in.DRef);
      if (!solution.Found) continue;
      row.D = solution.D;
      row.OtherD = solution.OtherD;
      at = solution.Flow;
    }
    row.u = at.u;
    row.dp = at.dp;
    row.TradeName = calcFluids.Registry().Entry(i).TradeName;
    row.Kind = fluid->FluidKind;
    row.Re = fluid->Reynolds(row.Rho, row.Mu, row.u, row.D);
    row.Alpha = fluid->HeatTransferCoef(row.Rho, row.Cp, row.Cond, row.Mu, row.u, in.L, row.D, in.eps);
    const double area = Product({row.D, row.D, std::numbers::pi / 4});
    row.MassFlow = Product({area, row.Rho, row.u});
    row.VolumeFlow = Product({area, row.u});
    row.PumpPower = Product({row.VolumeFlow, row.dp});
    const double water = WaterPumpPower(row.D, at.Leq, row.u, in.eps);
    row.RelativePower = Usable(water) && water != 0 ? Product({row.PumpPower, 1 / water, 100}) : NAValue;
    FillCells(row, *fluid, calcFluids.Registry().TypeName(i), units);
    if (givenVelocity) row.Cells[colVelocity] = *givenVelocity;
    rows.push_back(std::move(row));
  }
  if (noFluidReason != nullptr)
    *noFluidReason = rows.empty() ? NoFluidListedReason(furthest, span, in, info, units) : std::string();
  return rows;
}

TCompareSort CompareSortOnClick(int column, int row) {
  if (row < 0 || row >= CompareHeaderRows || column < 0 || column >= CompareColumnCount) return TCompareSort::None;
  return Columns[static_cast<std::size_t>(column)].Sort;
}

void SortCompareRows(std::vector<TCompareRow>& rows, int column) {
  const TCompareSort order = CompareSortOnClick(column, 0);
  if (order == TCompareSort::None) return;
  const auto key = [column](const TCompareRow& row) {
    return TextToFloat(row.Cells[static_cast<std::size_t>(column)], DecimalSeparator()).value_or(UnreadableSortKey);
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const TCompareRow& a, const TCompareRow& b) {
    return order == TCompareSort::Ascending ? key(a) < key(b) : key(a) > key(b);
  });
}

std::optional<std::string> CompareFittingsLine(double fittingsK) {
  if (!Usable(fittingsK) || fittingsK <= 0) return std::nullopt;
  return "  " + TranslateText("Fittings (sum of loss coefficients)") + " = " + FormatNumberNA(fittingsK);
}

std::vector<std::string> CompareReportLines(const TCompTableInfo& info, const TUnitSelection& units, double fittingsK,
                                            const TCompareInputText& inputText) {
  std::vector<std::string> lines{TranslateText("Input:")};
  const auto add = [&](const char* caption, ConvTypeNumber unit, double TCompTableInfo::*field) {
    lines.push_back("  " + TranslateText(caption) + " " + ConvTypeBracketSymbol(unit) + " = " +
                    inputText(field, info.*field));
  };
  add(N_("Freezing point"), units.TemperatureUnit, &TCompTableInfo::Tf);
  add(N_("Temperature"), units.TemperatureUnit, &TCompTableInfo::T);
  add(N_("Length"), units.LengthUnit, &TCompTableInfo::L);
  if (std::optional<std::string> fittings = CompareFittingsLine(fittingsK)) lines.push_back(std::move(*fittings));
  add(N_("Pipe roughness"), units.RoughnessUnit, &TCompTableInfo::Eps);
  switch (info.VelSpec) {
    case 0: add(N_("Velocity"), units.VelocityUnit, &TCompTableInfo::VValue); break;
    case 1: add(N_("Massflow"), units.MassFlowUnit, &TCompTableInfo::VValue); break;
    case 2: add(N_("Volumeflow"), units.VolumeFlowUnit, &TCompTableInfo::VValue); break;
    default:
      add(N_("Capacity"), units.CapacityUnit, &TCompTableInfo::Q);
      add(N_("Temperature difference"), units.TempDiffUnit, &TCompTableInfo::DT);
  }
  if (info.CompD) {
    lines.push_back(TranslateText("Compare for same diameter:"));
    add(N_("Pipe diameter"), units.DiameterUnit, &TCompTableInfo::DComp);
  } else {
    lines.push_back(TranslateText("Compare for same pressuredrop:"));
    lines.push_back("  " + TranslateText("Reference fluid") + " = " + info.RefTName);
    add(N_("Reference diameter"), units.DiameterUnit, &TCompTableInfo::DRef);
  }
  return lines;
}

}  // namespace quelvor
