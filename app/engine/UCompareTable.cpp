#include "app/engine/UCompareTable.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "app/engine/CvlkPipeLine.h"
#include "app/engine/UCalcPressureDrop.h"
#include "core/CvlkColebrook.h"
#include "core/CvlkNewtonRaphson.h"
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

constexpr double NewtonStart = 0.001;      // m
constexpr double NewtonRestart = 1e-6;     // m
constexpr int NewtonIterations = 100;
constexpr double SmallestDiameter = 1e-7;  // m
constexpr double LargestDiameter = 1e3;    // m
constexpr int BisectionSteps = 400;

bool Usable(double value) { return std::isfinite(value) && !IsNA(value); }

double Area(double D) { return D * D * std::numbers::pi / 4; }

}  // namespace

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

TDiameterSolution SolveDiameterForPressureDrop(TvlkQuelvorFluid& fluid, const TCompareFlow& flow, double dpRef,
                                               double eps, double L, double mu, double cp, double rho,
                                               double referenceD) {
  TDiameterSolution solution;
  if (!Usable(dpRef) || dpRef <= 0) return solution;
  double lastVelocity = NAValue;
  const auto residual = [&](double D) {
    lastVelocity = VelocityFromFlowSpec(flow, D, rho, cp);
    const double dp = fluid.PressureDrop(rho, mu, lastVelocity, L, D, eps);
    return Usable(dp) ? dp - dpRef : NAValue;
  };
  const auto reproduces = [dpRef](double r) {
    return Usable(r) && std::fabs(r) <= std::max(DiameterSolverTolerance, 1e-12 * dpRef);
  };

  // The pressure drop can have several diameters (at a fixed velocity it
  // rises with the diameter across the laminar-turbulent blend); the
  // reference fluid keeps the reference diameter.
  if (Usable(referenceD) && referenceD > 0 && reproduces(residual(referenceD))) return {true, referenceD, lastVelocity};

  // Newton as the table always did it: from 1 mm, and once more from 1 µm
  // when it ran to a negative diameter.
  double D = NewtonStart;
  int iterations = NewtonIterations;
  bool solved = SolveNewtonRaphson(D, iterations, DiameterSolverTolerance, residual);
  if (solved && D < 0) {
    D = NewtonRestart;
    solved = SolveNewtonRaphson(D, iterations, DiameterSolverTolerance, residual);
  }
  if (solved && Usable(D) && D > 0) {
    residual(D);
    return {true, D, lastVelocity};
  }

  // Bracket: a too small diameter gives too much pressure drop.
  double low = SmallestDiameter, high = NewtonStart;
  const auto above = [&](double d) {
    const double r = residual(d);
    return Usable(r) && r > 0;
  };
  if (!above(low)) return solution;
  while (above(high)) {
    low = high;
    high *= 2;
    if (high > LargestDiameter) return solution;
  }
  for (int step = 0; step < BisectionSteps && high - low > 0; ++step) {
    const double middle = low + (high - low) / 2;
    if (middle <= low || middle >= high) break;
    (above(middle) ? low : high) = middle;
  }
  // The end whose pressure drop lies nearer the reference.
  const double rLow = residual(low), rHigh = residual(high);
  D = std::fabs(rLow) < std::fabs(rHigh) ? low : high;
  if (!reproduces(residual(D))) return solution;
  return {true, D, lastVelocity};
}

namespace {

// A message of several parts is joined by a line feed and a carriage return.
constexpr const char* MessageLineBreak = "\n\r";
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
  TReference ref;
  const double x = ConcentrationAtFreezingPoint(*fluid, in.Tf);
  if (Usable(x) && x >= 0 && x <= 100) {
    const double rho = fluid->RhoTX(in.T, x), cp = fluid->CpTX(in.T, x), mu = fluid->MuTX(in.T, x);
    const double u = VelocityFromFlowSpec(in.flow, in.DRef, rho, cp);
    double dp = fluid->PressureDrop(rho, mu, u, in.L, in.DRef, in.eps);
    double Leq = in.L, f = 0;
    if (Usable(dp) && AddFittingsPressureDrop(fluids, line, in.DRef, Leq, dp, f)) ref = {dp, Leq};
  }
  if (!Usable(ref.dp) || ref.dp <= 0 || !Usable(ref.Leq))
    throw ECompareTableError(TranslateText("The reference fluid cannot be evaluated at the entered freezing point "
                                           "and temperature:") +
                             MessageLineBreak + info.RefTName);
  return ref;
}

// The state of the current fluid at the table's inputs; false when the
// fluid is left out.
bool EvaluateState(TvlkQuelvorFluid& fluid, const TCompareInputs& in, TCompareRow& row) {
  if (fluid.FluidKind == fkIceSlurry) return false;
  double lo = NAValue, hi = NAValue;
  if (fluid.FluidKind == fkPure)
    fluid.TMinMax(lo, hi);
  else
    fluid.TFreezeMinMax(lo, hi);
  if (!Usable(lo) || !Usable(hi) || !Usable(in.Tf) || in.Tf < lo || in.Tf > hi) return false;
  fluid.TMinMax(lo, hi);
  if (!Usable(lo) || !Usable(hi) || !Usable(in.T) || in.T < lo || in.T > hi) return false;
  row.X = ConcentrationAtFreezingPoint(fluid, in.Tf);
  if (!Usable(row.X) || row.X < 0 || row.X > 100) return false;
  row.Rho = fluid.RhoTX(in.T, row.X);
  row.Cp = fluid.CpTX(in.T, row.X);
  row.Cond = fluid.CondTX(in.T, row.X);
  row.Mu = fluid.MuTX(in.T, row.X);
  row.Pr = fluid.Prandtl(row.Cp, row.Cond, row.Mu);
  row.HTEF = fluid.HTEFTX(in.T, row.X);
  row.PSat = fluid.PBubTX(in.T, row.X);
  return true;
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

std::vector<TCompareRow> CalcCompareTable(TvlkQuelvor& calcFluids, const TvlkPipeLine& line,
                                          const TUnitSelection& units, const TCompTableInfo& info) {
  const TBaseUnitsScope baseUnits(calcFluids);
  const TCompareInputs in = ConvertInputs(info, units);
  TReference ref;
  if (!info.CompD) ref = EvaluateReference(calcFluids, line, info, in);

  std::vector<TCompareRow> rows;
  for (int i = 0; i < calcFluids.GetFluidCount(); ++i) {
    calcFluids.SetFluidIndex(i);
    TvlkQuelvorFluid* fluid = calcFluids.Fluid();
    TCompareRow row;
    if (!fluid || calcFluids.FluidIndex() != i || !EvaluateState(*fluid, in, row)) continue;
    double Leq = in.L;  // of pipe and fittings
    if (info.CompD) {
      row.D = in.D;
      row.u = VelocityFromFlowSpec(in.flow, row.D, row.Rho, row.Cp);
      row.dp = fluid->PressureDrop(row.Rho, row.Mu, row.u, in.L, row.D, in.eps);
      double f = 0;
      AddFittingsPressureDrop(calcFluids, line, row.D, Leq, row.dp, f);
    } else {
      const TDiameterSolution solution =
          SolveDiameterForPressureDrop(*fluid, in.flow, ref.dp, in.eps, ref.Leq, row.Mu, row.Cp, row.Rho, in.DRef);
      if (!solution.Found) continue;
      row.D = solution.D;
      row.u = solution.u;
      row.dp = ref.dp;
      Leq = ref.Leq;
    }
    row.TradeName = calcFluids.Registry().Entry(i).TradeName;
    row.Kind = fluid->FluidKind;
    row.Re = fluid->Reynolds(row.Rho, row.Mu, row.u, row.D);
    row.Alpha = fluid->HeatTransferCoef(row.Rho, row.Cp, row.Cond, row.Mu, row.u, in.L, row.D, in.eps);
    const double area = Product({row.D, row.D, std::numbers::pi / 4});
    row.MassFlow = Product({area, row.Rho, row.u});
    row.VolumeFlow = Product({area, row.u});
    row.PumpPower = Product({row.VolumeFlow, row.dp});
    const double water = WaterPumpPower(row.D, Leq, row.u, in.eps);
    row.RelativePower = Usable(water) && water != 0 ? Product({row.PumpPower, 1 / water, 100}) : NAValue;
    FillCells(row, *fluid, calcFluids.Registry().TypeName(i), units);
    rows.push_back(std::move(row));
  }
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

std::vector<std::string> CompareReportLines(const TCompTableInfo& info, const TUnitSelection& units,
                                            const std::function<std::string(double)>& editText) {
  std::vector<std::string> lines{TranslateText("Input:")};
  const auto add = [&](const char* caption, ConvTypeNumber unit, double value) {
    lines.push_back("  " + TranslateText(caption) + " " + ConvTypeBracketSymbol(unit) + " = " + editText(value));
  };
  add(N_("Freezing point"), units.TemperatureUnit, info.Tf);
  add(N_("Temperature"), units.TemperatureUnit, info.T);
  add(N_("Length"), units.LengthUnit, info.L);
  add(N_("Pipe roughness"), units.RoughnessUnit, info.Eps);
  switch (info.VelSpec) {
    case 0: add(N_("Velocity"), units.VelocityUnit, info.VValue); break;
    case 1: add(N_("Massflow"), units.MassFlowUnit, info.VValue); break;
    case 2: add(N_("Volumeflow"), units.VolumeFlowUnit, info.VValue); break;
    default:
      add(N_("Capacity"), units.CapacityUnit, info.Q);
      add(N_("Temperature difference"), units.TempDiffUnit, info.DT);
  }
  if (info.CompD) {
    lines.push_back(TranslateText("Compare for same diameter:"));
    add(N_("Pipe diameter"), units.DiameterUnit, info.DComp);
  } else {
    lines.push_back(TranslateText("Compare for same pressuredrop:"));
    lines.push_back("  " + TranslateText("Reference fluid") + " = " + info.RefTName);
    add(N_("Reference diameter"), units.DiameterUnit, info.DRef);
  }
  return lines;
}

}  // namespace quelvor
