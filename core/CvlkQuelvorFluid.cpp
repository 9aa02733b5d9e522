#include "core/CvlkQuelvorFluid.h"

#include "core/CvlkColebrook.h"
#include "core/UvlkConvUtils.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace quelvor {
namespace {

constexpr double KelvinOffset = 273.15;
// Below this a bubble pressure is a marker value and passes unconverted.
constexpr double BubblePressureMarker = -1e10;

// Freezing-point inversion.
constexpr double FreezeSlopeStep = 0.5;
constexpr double FreezeEarlyDamping = 0.2;
constexpr int FreezeEarlyIterations = 4;
constexpr double FreezeFlatSlope = 1e-20;
constexpr double FreezeFlatStep = 0.01;
constexpr double FreezeTolerance = 1e-5;
constexpr int FreezeMaxIterations = 100;

// Heat transfer.
constexpr double LaminarNusseltLimit = 3.66;
constexpr double GraetzFactor = 1.86;
constexpr double GraetzThreshold = 2.0;
constexpr double TurbulentFromReynolds = 1900.0;
// The Prandtl numbers the correlations were fitted over (Gnielinski 1976:
// 0.5 <= Pr <= 2000; the laminar entry correlation from about 0.5 on).
constexpr double LowestPrandtl = 0.5;
constexpr double HighestTurbulentPrandtl = 2000.0;
// Scales the efficiency factor to 1 for water at a reference state.
constexpr double HTEFScale = 176.7385968541;

// Bisects between a value `ok` refuses and one it holds for down to
// neighbouring doubles; the one it holds for.
template <typename Ok>
double Bisected(double refused, double answered, Ok ok) {
  // Enough to close any interval of doubles of one sign.
  constexpr int MaxHalvings = 2200;
  for (int i = 0; i < MaxHalvings; ++i) {
    const double mid = refused / 2 + answered / 2;
    if (mid == refused || mid == answered) break;
    (ok(mid) ? answered : refused) = mid;
  }
  return answered;
}

// The value next to `near` where `ok` changes, `inside` being a value it
// holds for and `outside` one it refuses: from `near` steps doubling from
// the spacing of the doubles there go toward `outside` while `ok` holds, or
// toward `inside` while it does not; the last step is bisected. NAValue when
// `ok` holds nowhere up to `inside`; `outside` when it holds there.
template <typename Ok>
double EdgeNear(double near, double inside, double outside, Ok ok) {
  const bool nearOk = ok(near);
  const double limit = nearOk ? outside : inside;
  double before = near;
  // At most some sixty steps, however fine the doubles at `near`.
  double spacing = std::max(std::fabs(std::nextafter(near, limit) - near), std::ldexp(std::fabs(limit - near), -60));
  while (before != limit) {
    double next = near + (limit > near ? spacing : -spacing);
    if (limit > near ? !(next < limit) : !(next > limit)) next = limit;
    if (ok(next) != nearOk) return nearOk ? Bisected(next, before, ok) : Bisected(before, next, ok);
    before = next;
    spacing *= 2;
  }
  return nearOk ? limit : NAValue;
}

// The first value from `end` toward `inner` that `ok` holds for: `end` when
// it does; NAValue when none up to `inner` does.
template <typename Ok>
double InwardAnswered(double end, double inner, Ok ok) {
  if (IsNA(end) || IsNA(inner)) return NAValue;
  return ok(end) ? end : EdgeNear(end, inner, end, ok);
}

}  // namespace

// ---- Unit set -----------------------------------------------------------------

TResolvedConversion TResolvedConversion::Between(ConvTypeNumber from, ConvTypeNumber to) {
  TResolvedConversion conversion;
  if (from == to) return conversion;
  conversion.from_ = from;
  conversion.to_ = to;
  conversion.kind_ = TKind::Lookup;
  conversion.form_ = TForm::Converted;
  auto fromRecord = GetConvTypeInfo(from);
  auto toRecord = GetConvTypeInfo(to);
  if (!fromRecord || !toRecord || fromRecord->ConvFamily() != toRecord->ConvFamily()) return conversion;
  const auto fromRules = fromRecord->LinearRules();
  const auto toRules = toRecord->LinearRules();
  if (fromRules && toRules && fromRules->SameBits && toRules->SameBits) {
    if (const auto rule = TLinearRule::Chain(fromRules->ToBase, toRules->FromBase)) {
      conversion.TakeRule(*rule);
      return conversion;
    }
  }
  conversion.kind_ = TKind::Records;
  conversion.form_ = TForm::Converted;
  conversion.fromRecord_ = std::move(fromRecord);
  conversion.toRecord_ = std::move(toRecord);
  return conversion;
}

void TResolvedConversion::TakeRule(const TLinearRule& rule) {
  kind_ = TKind::Rule;
  rule_ = rule;
  const bool before = !IsNeutralShift(rule.Before), after = !IsNeutralShift(rule.After), times = rule.Times != 1.0,
             per = rule.Per != 1.0;
  if (!times && !per && !(before && after)) {
    form_ = before || after ? TForm::Shift : TForm::Same;
    shift_ = before ? rule.Before : rule.After;
  } else if (!before && !after) {
    form_ = times && per ? TForm::TimesPer : times ? TForm::Times : TForm::Per;
  } else {
    form_ = TForm::Rule;
  }
}

// Through the family's base unit as ConvertValue goes; should a unit not
// have been registered when it was set, ConvertValue reports it.
double TResolvedConversion::Converted(double value) const {
  if (kind_ == TKind::Records) return NAIfNotFinite(toRecord_->FromBaseUnit(fromRecord_->ToBaseUnit(value)));
  return NAIfNotFinite(ConvertValue(value, from_, to_));
}

namespace {

// The conversions of a unit of a quantity, resolved once and kept for the
// process's life (a few hundred at most): sets hold a pointer to them. The
// records they were resolved from are part of the key, so a unit registered
// anew gets conversions of its own.
const TFluidUnits::TConversions& SharedConversions(TFluidQuantity q, ConvTypeNumber code) {
  using TKey = std::tuple<TFluidQuantity, ConvTypeNumber, const TConvTypeInfo*, const TConvTypeInfo*,
                          const TConvTypeInfo*>;
  static std::mutex& lock = *new std::mutex;
  static auto& table = *new std::map<TKey, std::unique_ptr<const TFluidUnits::TConversions>>;
  const ConvTypeNumber internal = TFluidUnits::InternalUnit(q);
  const ConvTypeNumber si = TFluidUnits::SIUnit(q);
  // Held in the key's place while it is looked up: no record is freed and
  // its address taken by another meanwhile.
  const auto selected = GetConvTypeInfo(code), internalRecord = GetConvTypeInfo(internal),
             siRecord = GetConvTypeInfo(si);
  const TKey key{q, code, selected.get(), internalRecord.get(), siRecord.get()};
  const std::lock_guard guard(lock);
  auto& conversions = table[key];
  if (!conversions)
    conversions = std::make_unique<const TFluidUnits::TConversions>(TFluidUnits::TConversions{
        TResolvedConversion::Between(code, internal), TResolvedConversion::Between(internal, code),
        TResolvedConversion::Between(code, si), TResolvedConversion::Between(si, code)});
  return *conversions;
}

}  // namespace

// The internal units, resolved once the registry knows them all (sets are
// made by the hundred: a fluid, a library state, a settings page each hold one).
const TFluidUnits* TFluidUnits::ResolvedDefaults() {
  static std::atomic<const TFluidUnits*> defaults{nullptr};
  if (const TFluidUnits* found = defaults.load(std::memory_order_acquire)) return found;
  auto built = std::make_unique<TFluidUnits>(TFluidUnits(TResolveEach{}));
  for (const TSlot& slot : built->slots_)
    for (const TResolvedConversion* c : {&slot.conversions->toInternal, &slot.conversions->fromInternal,
                                         &slot.conversions->toSI, &slot.conversions->fromSI})
      if (c->Kind() == TResolvedConversion::TKind::Lookup) return nullptr;
  const TFluidUnits* expected = nullptr;
  if (defaults.compare_exchange_strong(expected, built.get(), std::memory_order_acq_rel)) return built.release();
  return expected;
}

TFluidUnits::TFluidUnits(TResolveEach) {
  for (std::size_t i = 0; i < FluidQuantityCount; ++i) {
    const auto q = static_cast<TFluidQuantity>(i);
    Select(q, InternalUnit(q));
  }
}

TFluidUnits::TFluidUnits() {
  if (const TFluidUnits* defaults = ResolvedDefaults())
    slots_ = defaults->slots_;
  else
    *this = TFluidUnits(TResolveEach{});
}

TFluidUnits::TFluidUnits(ConvTypeNumber pressureDropUnit) : TFluidUnits() {
  Select(TFluidQuantity::PressureDrop, pressureDropUnit);
}

void TFluidUnits::Select(TFluidQuantity q, ConvTypeNumber code) {
  slots_[Index(q)] = {code, &SharedConversions(q, code)};
}

ConvTypeNumber TFluidUnits::InternalUnit(TFluidQuantity q) {
  switch (q) {
    case TFluidQuantity::Pressure: return cuBar;
    case TFluidQuantity::HeatTransferCoeff: return cuWattPerSquareMeterKelvin;
    case TFluidQuantity::SpecificHeat: return cuJoulePerKilogramKelvin;
    case TFluidQuantity::KinematicViscosity: return cuCentistokes;
    case TFluidQuantity::Temperature: return cuCelsius;
    case TFluidQuantity::DynamicViscosity: return cuCentipoise;
    case TFluidQuantity::Conductivity: return cuWattPerMeterKelvin;
    case TFluidQuantity::Enthalpy: return cuJoulePerKilogram;
    case TFluidQuantity::Diameter:
    case TFluidQuantity::Length:
    case TFluidQuantity::Roughness: return cuMeters;
    case TFluidQuantity::Density: return cuKilogramPerCubicMeter;
    case TFluidQuantity::Velocity: return cuMeterPerSecond;
    case TFluidQuantity::PressureDrop: return cuPascal;
  }
  return IllegalConvType;
}

ConvTypeNumber TFluidUnits::SIUnit(TFluidQuantity q) {
  switch (q) {
    case TFluidQuantity::Pressure:
    case TFluidQuantity::PressureDrop: return cuPascal;
    case TFluidQuantity::KinematicViscosity: return cuMeterSquaredPerSecond;
    case TFluidQuantity::Temperature: return cuKelvin;
    case TFluidQuantity::DynamicViscosity: return cuPascalSecond;
    default: return InternalUnit(q);
  }
}

bool TFluidUnits::Set(TFluidQuantity q, ConvTypeNumber code) {
  if (!SameConvFamily(code, InternalUnit(q))) return false;
  if (slots_[Index(q)].code != code) Select(q, code);
  return true;
}

void TFluidUnits::TakeAllBut(const TFluidUnits& source, TFluidQuantity kept) {
  const TSlot own = slots_[Index(kept)];
  slots_ = source.slots_;
  slots_[Index(kept)] = own;
}

bool TFluidUnits::operator==(const TFluidUnits& other) const {
  for (std::size_t i = 0; i < FluidQuantityCount; ++i)
    if (slots_[i].code != other.slots_[i].code) return false;
  return true;
}

// ---- Construction and identity ----------------------------------------------

// A fluid on its own reports pressure drop in kPa; the catalogue overwrites it.
TvlkQuelvorFluid::TvlkQuelvorFluid() : FUnits(cuKiloPascal) {}

TvlkQuelvorFluid::~TvlkQuelvorFluid() = default;

void TvlkQuelvorFluid::SetConcBase(TConcBase b) {
  if (!ConcBaseChange) {
    FConcBase = EqConcBase;
  } else if (b == cbMass || b == cbVolume) {
    FConcBase = b;
  }
}

void TvlkQuelvorFluid::SetFileName(const std::string& Name) { FFileName = Name; }

void TvlkQuelvorFluid::Assign(const TvlkQuelvorFluid& Source) {
  FluidKind = Source.FluidKind;
  FluidName = Source.FluidName;
  CASNr = Source.CASNr;
  TradeName = Source.TradeName;
  Reference = Source.Reference;
  // The bases come first so that the chosen base survives the copy.
  EqConcBase = Source.EqConcBase;
  ConcBaseChange = Source.ConcBaseChange;
  SetConcBase(Source.GetConcBase());
  TFreeze = Source.TFreeze;
  Validate = Source.Validate;
  SetFileName(Source.GetFileName());
  Formula = Source.Formula;
  // The pressure-drop unit stays this fluid's own.
  FUnits.TakeAllBut(Source.FUnits, TFluidQuantity::PressureDrop);
}

// ---- Unit conversion ----------------------------------------------------------

double TvlkQuelvorFluid::ToCelsius(double T) const { return FUnits.ToInternal(T, TFluidQuantity::Temperature); }

// ---- Concentration bases ------------------------------------------------------

double TvlkQuelvorFluid::ConvertConc(double X, TConcBase inputBase) {
  if (IsNA(X)) return NAValue;
  if (inputBase == EqConcBase) return X;
  switch (EqConcBase) {
    case cbMass: return NAIfNotFinite(ConcVolToMass(X));
    case cbVolume: return NAIfNotFinite(ConcMassToVol(X));
    case cbNone: break;
  }
  return X;
}

void TvlkQuelvorFluid::ConcToEqBase(double& X) { X = ConvertConc(X, GetConcBase()); }

void TvlkQuelvorFluid::ConcToCurrentBase(double& X) {
  if (IsNA(X) || GetConcBase() == EqConcBase) return;
  switch (EqConcBase) {
    case cbMass: X = NAIfNotFinite(ConcMassToVol(X)); break;
    case cbVolume: X = NAIfNotFinite(ConcVolToMass(X)); break;
    case cbNone: break;
  }
}

// ---- Range operations ---------------------------------------------------------

bool TvlkQuelvorFluid::IsTempInRange(double T) { return TempMin <= T && T <= TempMax; }

bool TvlkQuelvorFluid::IsConcInRange(double X) { return ConcMin <= X && X <= ConcMax; }

bool TvlkQuelvorFluid::IsStateInRange(double T, double X) {
  return IsConcInRange(X) && IsTempInRange(T) && AboveFreezingCurve(T, X);
}

bool TvlkQuelvorFluid::AboveFreezingCurve(double T, double X) {
  return FreezingCeiling.Holds(T, X) || T >= FreezingPointEq(X);
}

void TvlkQuelvorFluid::GetTempRange(double& Tlo, double& Thi) {
  Tlo = TempMin;
  Thi = TempMax;
}

void TvlkQuelvorFluid::GetConcRange(double& Xlo, double& Xhi) {
  Xlo = ConcMin;
  Xhi = ConcMax;
}

// Valid from the freezing point, but never below the properties' own range;
// a fluid without a freezing curve is valid over that range.
void TvlkQuelvorFluid::GetTempRangeAtConc(double X, double& Tlo, double& Thi) {
  const double Tf = NAIfNotFinite(FreezingPointEq(X));
  Tlo = IsNA(Tf) ? TempMin : std::max(Tf, TempMin);
  Thi = TempMax;
}

void TvlkQuelvorFluid::GetConcRangeAtTemp(double T, double& Xlo, double& Xhi) {
  Xhi = ConcMax;
  const double TfAtMin = NAIfNotFinite(FreezingPointEq(ConcMin));
  Xlo = !IsNA(TfAtMin) && TfAtMin > T ? ConcFreezingAt(T, NAIfNotFinite(ConcFromFreezingPoint(T))) : ConcMin;
}

// Damped Newton iteration on the freezing-point curve, clamped to the
// concentration range.
double TvlkQuelvorFluid::ConcFromFreezingPoint(double T) {
  if (IsNA(T)) return NAValue;
  double x = (ConcMin + ConcMax) / 2.0;
  double f = FreezingPointEq(x);
  for (int i = 1; i <= FreezeMaxIterations + 1; ++i) {
    if (IsNA(f)) return NAValue;
    const double ahead = FreezingPointEq(x + FreezeSlopeStep);
    if (IsNA(ahead)) return NAValue;
    const double slope = (ahead - f) / FreezeSlopeStep;
    const double damping = i <= FreezeEarlyIterations ? FreezeEarlyDamping : 1.0;
    double next = std::fabs(slope) > FreezeFlatSlope ? x - damping * (f - T) / slope : x + FreezeFlatStep;
    if (next > ConcMax) next = ConcMax;
    if (next < ConcMin) next = ConcMin;
    f = FreezingPointEq(next);
    x = next;
    if (std::fabs(f - T) < FreezeTolerance) return i <= FreezeMaxIterations ? x : NAValue;
  }
  return NAValue;
}

// ---- Equations the fluid classes supply ---------------------------------------

double TvlkQuelvorFluid::EnthalpyEvap(double, double) { return NAValue; }

double TvlkQuelvorFluid::EnthalpyDiff(double T, double X1, double X2) {
  const double h1 = Enthalpy(T, X1);
  const double h2 = Enthalpy(T, X2);
  if (AnyNA({h1, h2})) return NAValue;
  return NAIfNotFinite(h2 - h1);
}

// Enthalpy is the integral of the specific heat from 0 °C, so that its slope
// is the specific heat and differences give heat duties.
double TvlkQuelvorFluid::Enthalpy(double T, double X) {
  return CallTX(T, X, &TvlkQuelvorFluid::EnthalpyTX, &TvlkQuelvorFluid::EnthalpyT);
}

double TvlkQuelvorFluid::EnthalpyTX(double T, double X) { return SpecificHeatIntegral(T, X); }
double TvlkQuelvorFluid::EnthalpyT(double T) { return SpecificHeatIntegral(T, 0.0); }

double TvlkQuelvorFluid::SpecificHeatIntegral(double T, double X) {
  // Ten-point Gauss-Legendre nodes and weights on [-1, 1] (symmetric halves).
  static constexpr double Nodes[] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                     0.8650633666889845, 0.9739065285171717};
  static constexpr double Weights[] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                       0.1494513491505806, 0.0666713443086881};
  if (AnyNA({T, X})) return NAValue;
  const auto cp = [&](double t) { return FluidKind == fkPure ? SpecificHeatEqT(t) : SpecificHeatEq(t, X); };
  const double half = T / 2.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < std::size(Nodes); ++i) {
    const double below = cp(half - half * Nodes[i]);
    const double above = cp(half + half * Nodes[i]);
    if (AnyNA({below, above})) return NAValue;
    sum += Weights[i] * (below + above);
  }
  return NAIfNotFinite(half * sum);
}

bool TvlkQuelvorFluid::IsFreezingConcInRange(double X) { return IsConcInRange(X); }

double TvlkQuelvorFluid::BubblePressure(double, double) { return NAValue; }
double TvlkQuelvorFluid::ConcMassToVol(double) { return NAValue; }
double TvlkQuelvorFluid::ConcVolToMass(double) { return NAValue; }
double TvlkQuelvorFluid::FreezingPointEq(double) { return NAValue; }
double TvlkQuelvorFluid::DensityEq(double, double) { return NAValue; }
double TvlkQuelvorFluid::SpecificHeatEq(double, double) { return NAValue; }
double TvlkQuelvorFluid::ConductivityEq(double, double) { return NAValue; }
double TvlkQuelvorFluid::ViscosityEq(double, double) { return NAValue; }
double TvlkQuelvorFluid::DensityEqT(double) { return NAValue; }
double TvlkQuelvorFluid::SpecificHeatEqT(double) { return NAValue; }
double TvlkQuelvorFluid::ConductivityEqT(double) { return NAValue; }
double TvlkQuelvorFluid::ViscosityEqT(double) { return NAValue; }

// ---- Dispatch -----------------------------------------------------------------

double TvlkQuelvorFluid::CallT(double T, TEqT F) {
  if (IsNA(T)) return NAValue;
  if (Validate && !IsTempInRange(T)) return NAValue;
  return NAIfNotFinite((this->*F)(T));
}

// Every kind is range-checked: a two-phase coolant outside its quality range
// or an ice slurry outside its ice fraction gives absurd numbers, not
// extrapolations.
double TvlkQuelvorFluid::CallTX(double T, double X, TEqTX Ftx, TEqT Ft) {
  if (FluidKind == fkPure) return CallT(T, Ft);
  if (IsNA(T) || IsNA(X)) return NAValue;
  if (FluidKind == fkSolution && GetConcBase() != EqConcBase) {
    ConcToEqBase(X);
    if (IsNA(X)) return NAValue;
  }
  if (Validate && !IsStateInRange(T, X)) return NAValue;
  return NAIfNotFinite((this->*Ftx)(T, X));
}

// An ice slurry may end with all its ice melted: 0 % is a state its
// enthalpy difference reaches, below the ice fractions it is evaluated at.
bool TvlkQuelvorFluid::TargetAnswerable(double T, double X) {
  if (FluidKind != fkIceSlurry) return StateAnswerable(T, X);
  if (IsNA(T) || IsNA(X)) return false;
  return !Validate || (0.0 <= X && X <= ConcMax && IsTempInRange(T));
}

bool TvlkQuelvorFluid::StateAnswerable(double T, double X) {
  if (IsNA(T) || IsNA(X)) return false;
  if (!Validate) return true;
  if (FluidKind == fkPure) return IsTempInRange(T);
  if (FluidKind == fkSolution) {
    ConcToEqBase(X);
    if (IsNA(X)) return false;
  }
  return IsStateInRange(T, X);
}

double TvlkQuelvorFluid::SpecificHeatAt(double T, double X) {
  return CallTX(T, X, &TvlkQuelvorFluid::SpecificHeatEq, &TvlkQuelvorFluid::SpecificHeatEqT);
}

double TvlkQuelvorFluid::KinematicViscosityT(double T) {
  const double mu = ViscosityEqT(T);
  const double rho = DensityEqT(T);
  if (AnyNA({mu, rho})) return NAValue;
  return NAIfNotFinite(1000.0 * mu / rho);
}

double TvlkQuelvorFluid::KinematicViscosityTX(double T, double X) {
  const double mu = ViscosityEq(T, X);
  const double rho = DensityEq(T, X);
  if (AnyNA({mu, rho})) return NAValue;
  return NAIfNotFinite(1000.0 * mu / rho);
}

namespace {

double HeatTransferEfficiency(double rho, double cp, double k, double mu) {
  if (AnyNA({rho, cp, k, mu})) return NAValue;
  return NAIfNotFinite(std::pow(cp, 0.33) * std::pow(k, 0.67) * std::pow(rho, 0.57) *
                       std::pow(mu / 1000.0, -0.52) / HTEFScale);
}

}  // namespace

double TvlkQuelvorFluid::HeatTransferEfficiencyT(double T) {
  return HeatTransferEfficiency(DensityEqT(T), SpecificHeatEqT(T), ConductivityEqT(T), ViscosityEqT(T));
}

double TvlkQuelvorFluid::HeatTransferEfficiencyTX(double T, double X) {
  return HeatTransferEfficiency(DensityEq(T, X), SpecificHeatEq(T, X), ConductivityEq(T, X),
                                ViscosityEq(T, X));
}

// ---- Unit-converting getters --------------------------------------------------

double TvlkQuelvorFluid::RhoT(double T) {
  return FromInternal(CallT(ToCelsius(T), &TvlkQuelvorFluid::DensityEqT), TFluidQuantity::Density);
}

double TvlkQuelvorFluid::RhoTX(double T, double X) {
  return FromInternal(CallTX(ToCelsius(T), X, &TvlkQuelvorFluid::DensityEq, &TvlkQuelvorFluid::DensityEqT),
                      TFluidQuantity::Density);
}

double TvlkQuelvorFluid::CpT(double T) {
  return FromInternal(CallT(ToCelsius(T), &TvlkQuelvorFluid::SpecificHeatEqT), TFluidQuantity::SpecificHeat);
}

double TvlkQuelvorFluid::CpTX(double T, double X) {
  return FromInternal(SpecificHeatAt(ToCelsius(T), X), TFluidQuantity::SpecificHeat);
}

double TvlkQuelvorFluid::CondT(double T) {
  return FromInternal(CallT(ToCelsius(T), &TvlkQuelvorFluid::ConductivityEqT), TFluidQuantity::Conductivity);
}

double TvlkQuelvorFluid::CondTX(double T, double X) {
  return FromInternal(
      CallTX(ToCelsius(T), X, &TvlkQuelvorFluid::ConductivityEq, &TvlkQuelvorFluid::ConductivityEqT),
      TFluidQuantity::Conductivity);
}

double TvlkQuelvorFluid::MuT(double T) {
  return FromInternal(CallT(ToCelsius(T), &TvlkQuelvorFluid::ViscosityEqT), TFluidQuantity::DynamicViscosity);
}

double TvlkQuelvorFluid::MuTX(double T, double X) {
  return FromInternal(
      CallTX(ToCelsius(T), X, &TvlkQuelvorFluid::ViscosityEq, &TvlkQuelvorFluid::ViscosityEqT),
      TFluidQuantity::DynamicViscosity);
}

double TvlkQuelvorFluid::NuT(double T) {
  return FromInternal(CallT(ToCelsius(T), &TvlkQuelvorFluid::KinematicViscosityT),
                      TFluidQuantity::KinematicViscosity);
}

double TvlkQuelvorFluid::NuTX(double T, double X) {
  return FromInternal(CallTX(ToCelsius(T), X, &TvlkQuelvorFluid::KinematicViscosityTX,
                             &TvlkQuelvorFluid::KinematicViscosityT),
                      TFluidQuantity::KinematicViscosity);
}

double TvlkQuelvorFluid::HTEFT(double T) {
  return CallT(ToCelsius(T), &TvlkQuelvorFluid::HeatTransferEfficiencyT);
}

double TvlkQuelvorFluid::HTEFTX(double T, double X) {
  return CallTX(ToCelsius(T), X, &TvlkQuelvorFluid::HeatTransferEfficiencyTX,
                &TvlkQuelvorFluid::HeatTransferEfficiencyT);
}

double TvlkQuelvorFluid::HEvapTX(double T, double X) {
  const double Tc = ToCelsius(T);
  if (!StateAnswerable(Tc, X)) return NAValue;
  return FromInternal(NAIfNotFinite(EnthalpyEvap(Tc, X)), TFluidQuantity::Enthalpy);
}

double TvlkQuelvorFluid::DHTX(double T, double X1, double X2) {
  const double Tc = ToCelsius(T);
  if (!StateAnswerable(Tc, X1) || !TargetAnswerable(Tc, X2)) return NAValue;
  return FromInternal(NAIfNotFinite(EnthalpyDiff(Tc, X1, X2)), TFluidQuantity::Enthalpy);
}

double TvlkQuelvorFluid::HTX(double T, double X) {
  const double Tc = ToCelsius(T);
  if (!StateAnswerable(Tc, X)) return NAValue;
  return FromInternal(NAIfNotFinite(Enthalpy(Tc, X)), TFluidQuantity::Enthalpy);
}

double TvlkQuelvorFluid::PBubTX(double T, double X) {
  const double Tc = ToCelsius(T);
  if (!StateAnswerable(Tc, X)) return NAValue;
  const double p = BubblePressure(Tc, X);
  if (IsNA(p)) return NAValue;
  if (p <= BubblePressureMarker) return p;
  return FromInternal(p, TFluidQuantity::Pressure);
}

// Each concentration is range-tested in its own base, whatever the current one.
double TvlkQuelvorFluid::MassToVol(double X) {
  if (IsNA(X)) return NAValue;
  if (FluidKind == fkPure || FluidKind == fkRefrigerant) return X;
  if (!ConcBaseChange) return NAValue;
  if (Validate && !IsConcInRange(ConvertConc(X, cbMass))) return NAValue;
  return NAIfNotFinite(ConcMassToVol(X));
}

double TvlkQuelvorFluid::VolToMass(double X) {
  if (IsNA(X)) return NAValue;
  if (FluidKind == fkPure || FluidKind == fkRefrigerant) return X;
  if (!ConcBaseChange) return NAValue;
  if (Validate && !IsConcInRange(ConvertConc(X, cbVolume))) return NAValue;
  return NAIfNotFinite(ConcVolToMass(X));
}

// An ice slurry's freezing functions are its carrier's: X is the carrier
// concentration there, checked against the carrier's range.
double TvlkQuelvorFluid::TFreezeX(double X) {
  double Tf = TFreeze;
  if (FluidKind == fkSolution) {
    ConcToEqBase(X);
    if (IsNA(X) || (Validate && !IsConcInRange(X))) return NAValue;
    Tf = FreezingPointEq(X);
  } else if (FluidKind == fkIceSlurry) {
    if (IsNA(X) || (Validate && !IsFreezingConcInRange(X))) return NAValue;
    Tf = FreezingPointEq(X);
  }
  return FromInternal(NAIfNotFinite(Tf), TFluidQuantity::Temperature);
}

double TvlkQuelvorFluid::XTFreeze(double T) {
  switch (FluidKind) {
    // A ready-mixed product has one freezing point and no concentration to
    // choose; the quality of a two-phase coolant has nothing to do with
    // freezing.
    case fkPure:
    case fkRefrigerant: return NAValue;
    case fkSolution: return SolutionConcAtFreezingPoint(ToCelsius(T));
    case fkIceSlurry: {
      const double Tc = ToCelsius(T);
      if (IsNA(Tc) || (Validate && !IsTempInRange(Tc))) return NAValue;
      return NAIfNotFinite(ConcFromFreezingPoint(Tc));
    }
  }
  return NAValue;
}

// With Validate set, only the freezing points of the concentration range have
// a concentration. They need not lie in the liquid's temperature range: a
// fluid measured from -10 °C may well freeze at -20 °C. Inside, an inverse
// fit may stray past the ends of the range by its own error, so its result
// is held to the range.
double TvlkQuelvorFluid::SolutionConcAtFreezingPoint(double T) {
  if (IsNA(T)) return NAValue;
  if (Validate) {
    double lo = NAValue, hi = NAValue;
    SolutionFreezingRange(lo, hi);
    if (IsNA(lo) || !(lo <= T && T <= hi)) return NAValue;
  }
  double X = ConcFreezingAt(T, NAIfNotFinite(ConcFromFreezingPoint(T)));
  if (IsNA(X)) return NAValue;
  if (Validate) X = std::clamp(X, ConcMin, ConcMax);
  const double liquidEnd = AboveFreezingCurve(T, ConcMax) ? ConcMax : ConcMin;
  ConcToCurrentBase(X);
  // Where only the end of the range is liquid at T, the base's round trip
  // may find no state; the concentration is still the one that freezes at T.
  const double answered = Validate ? HostConcAnsweredAt(T, X, liquidEnd) : X;
  return IsNA(answered) ? X : answered;
}

// Converted to another base and back, a concentration may land beside the
// one converted: it is moved toward `innerEq` (equation base) until the
// getters, converting it back, find its state at T (°C) in the concentration
// range and above the freezing curve.
double TvlkQuelvorFluid::HostConcAnsweredAt(double T, double X, double innerEq) {
  if (FluidKind != fkSolution || GetConcBase() == EqConcBase || IsNA(X)) return X;
  ConcToCurrentBase(innerEq);
  const double answered = InwardAnswered(X, innerEq, [&](double x) {
    const double eq = ConvertConc(x, GetConcBase());
    return !IsNA(eq) && IsConcInRange(eq) && (IsNA(T) || AboveFreezingCurve(T, eq));
  });
  // Without validation every state is answered: nothing to move toward.
  return IsNA(answered) && !Validate ? X : answered;
}

// Where the ends of the range bracket T, the concentration near the curve's
// answer is taken to the edge of the states above the freezing curve, the
// test the getters make: the concentration that freezes at T to the last
// double, on the liquid side, so that its state is answered.
double TvlkQuelvorFluid::ConcFreezingAt(double T, double start) {
  const double X = ConcNearFreezingPoint(T, start);
  if (IsNA(X) || IsNA(T) || !(ConcMin < ConcMax)) return X;
  const auto liquid = [&](double x) { return AboveFreezingCurve(T, x); };
  const bool liquidAtMin = liquid(ConcMin);
  if (liquidAtMin == liquid(ConcMax)) return X;
  const double inside = liquidAtMin ? ConcMin : ConcMax;
  const double outside = liquidAtMin ? ConcMax : ConcMin;
  return EdgeNear(std::clamp(X, ConcMin, ConcMax), inside, outside, liquid);
}

// An inverse fit of the freezing curve is a curve of its own: its answer may
// freeze a few tenths of a kelvin away from T by the fluid's freezing curve.
// The answer is refined on that curve, which the ends of the concentration
// range bracket whenever T lies between their freezing points: Newton steps,
// halving the bracket where a step would leave it. Without a bracket the
// start is kept.
double TvlkQuelvorFluid::ConcNearFreezingPoint(double T, double start) {
  const auto miss = [&](double x) {
    const double Tf = NAIfNotFinite(FreezingPointEq(x));
    return IsNA(Tf) ? NAValue : Tf - T;
  };
  if (!IsNA(start)) {
    const double f = miss(start);
    if (!IsNA(f) && std::fabs(f) < FreezeTolerance) return start;
  }
  double lo = ConcMin, hi = ConcMax;
  double fLo = miss(lo);
  const double fHi = miss(hi);
  if (AnyNA({fLo, fHi}) || lo >= hi) return start;
  if (std::fabs(fLo) < FreezeTolerance) return lo;
  if (std::fabs(fHi) < FreezeTolerance) return hi;
  if ((fLo > 0) == (fHi > 0)) return start;
  const double slopeStep = 1e-6 * (hi - lo);
  double x = !IsNA(start) && lo < start && start < hi ? start : (lo + hi) / 2;
  for (int i = 0; i < FreezeMaxIterations; ++i) {
    const double f = miss(x);
    if (IsNA(f)) return start;
    if (std::fabs(f) < FreezeTolerance) return x;
    if ((f > 0) == (fLo > 0)) {
      lo = x;
      fLo = f;
    } else {
      hi = x;
    }
    const double ahead = miss(x + slopeStep);
    const double next = IsNA(ahead) ? NAValue : x - f * slopeStep / (ahead - f);
    x = std::isfinite(next) && lo < next && next < hi ? next : (lo + hi) / 2;
  }
  return x;
}

// The freezing points at the ends of the concentration range, °C, the lower
// one first; both NAValue without a freezing curve there.
void TvlkQuelvorFluid::SolutionFreezingRange(double& Tlo, double& Thi) {
  Tlo = Thi = NAValue;
  double Xlo = 0.0, Xhi = 0.0;
  GetConcRange(Xlo, Xhi);
  const double atLo = NAIfNotFinite(FreezingPointEq(Xlo));
  const double atHi = NAIfNotFinite(FreezingPointEq(Xhi));
  if (AnyNA({atLo, atHi})) return;
  Tlo = std::min(atLo, atHi);
  Thi = std::max(atLo, atHi);
}

// A unit's round trip may put an end a little outside the range in °C.
template <typename Answered>
void TvlkQuelvorFluid::HostTemperatureRange(double& Tlo, double& Thi, Answered answered) const {
  const double lo = FromInternal(Tlo, TFluidQuantity::Temperature);
  const double hi = FromInternal(Thi, TFluidQuantity::Temperature);
  Tlo = lo;
  Thi = hi;
  if (FUnits[TFluidQuantity::Temperature] == InternalUnit(TFluidQuantity::Temperature) || AnyNA({lo, hi})) return;
  const auto answeredHere = [&](double t) {
    const double Tc = ToCelsius(t);
    return !IsNA(Tc) && answered(Tc);
  };
  Tlo = InwardAnswered(lo, hi, answeredHere);
  Thi = InwardAnswered(hi, lo, answeredHere);
}

void TvlkQuelvorFluid::TMinMax(double& Tlo, double& Thi) {
  GetTempRange(Tlo, Thi);
  HostTemperatureRange(Tlo, Thi, [&](double T) { return IsTempInRange(T); });
}

// An end is one a getter answers at X: in the temperature range, and for a
// solution above the freezing curve.
void TvlkQuelvorFluid::TMinMaxX(double X, double& Tlo, double& Thi) {
  if (FluidKind == fkSolution || FluidKind == fkIceSlurry) {
    ConcToEqBase(X);
    if (IsNA(X) || (Validate && !IsConcInRange(X))) {
      Tlo = Thi = NAValue;
      return;
    }
    GetTempRangeAtConc(X, Tlo, Thi);
  } else {
    GetTempRange(Tlo, Thi);
  }
  HostTemperatureRange(Tlo, Thi, [&](double T) {
    return IsTempInRange(T) && (FluidKind != fkSolution || AboveFreezingCurve(T, X));
  });
}

void TvlkQuelvorFluid::XMinMax(double& Xlo, double& Xhi) {
  if (FluidKind == fkSolution || FluidKind == fkIceSlurry) {
    GetConcRange(Xlo, Xhi);
    const double eqLo = Xlo, eqHi = Xhi;
    ConcToCurrentBase(Xlo);
    ConcToCurrentBase(Xhi);
    Xlo = HostConcAnsweredAt(NAValue, Xlo, eqHi);
    Xhi = HostConcAnsweredAt(NAValue, Xhi, eqLo);
  } else {
    Xlo = ConcMin;
    Xhi = ConcMax;
  }
}

void TvlkQuelvorFluid::XMinMaxT(double T, double& Xlo, double& Xhi) {
  if (FluidKind == fkSolution || FluidKind == fkIceSlurry) {
    const double Tc = ToCelsius(T);
    if (IsNA(Tc) || (Validate && !IsTempInRange(Tc))) {
      Xlo = Xhi = NAValue;
      return;
    }
    GetConcRangeAtTemp(Tc, Xlo, Xhi);
    Xlo = NAIfNotFinite(Xlo);
    Xhi = NAIfNotFinite(Xhi);
    // Colder than the freezing point of every concentration: no range. Nor
    // is one below no concentration at all (an extrapolated freezing curve
    // gives that), nor one whose end has no counterpart in the current base.
    if (AnyNA({Xlo, Xhi}) || Xlo > Xhi || Xlo < 0) {
      Xlo = Xhi = NAValue;
      return;
    }
    const double eqLo = Xlo, eqHi = Xhi;
    ConcToCurrentBase(Xlo);
    ConcToCurrentBase(Xhi);
    Xlo = HostConcAnsweredAt(Tc, Xlo, eqHi);
    Xhi = HostConcAnsweredAt(Tc, Xhi, eqLo);
    if (AnyNA({Xlo, Xhi})) Xlo = Xhi = NAValue;
  } else {
    Xlo = ConcMin;
    Xhi = ConcMax;
  }
}

// Each end is a temperature XTFreeze answers.
void TvlkQuelvorFluid::TFreezeMinMax(double& Tlo, double& Thi) {
  Tlo = Thi = NAValue;
  switch (FluidKind) {
    case fkPure:
      Tlo = Thi = FromInternal(TFreeze, TFluidQuantity::Temperature);
      return;
    // The freezing points at the ends of the range, not the lower limits of
    // validity: those differ where a fit's range stops above freezing.
    case fkSolution: {
      SolutionFreezingRange(Tlo, Thi);
      const double lo = Tlo, hi = Thi;
      HostTemperatureRange(Tlo, Thi, [&](double T) { return lo <= T && T <= hi; });
      return;
    }
    case fkRefrigerant:
    case fkIceSlurry:
      Tlo = TempMin;
      Thi = TempMax;
      HostTemperatureRange(Tlo, Thi, [&](double T) { return IsTempInRange(T); });
      return;
  }
}

// ---- Dimensionless numbers and pipe operations (selected units) ---------------

double TvlkQuelvorFluid::Prandtl(double Cp, double Cond, double Mu) {
  const double cp = ToSI(Cp, TFluidQuantity::SpecificHeat);
  const double k = ToSI(Cond, TFluidQuantity::Conductivity);
  const double mu = ToSI(Mu, TFluidQuantity::DynamicViscosity);
  if (AnyNA({cp, k, mu})) return NAValue;
  return NAIfNotFinite(cp * mu / k);
}

double TvlkQuelvorFluid::PrandtlT(double T) { return Prandtl(CpT(T), CondT(T), MuT(T)); }

double TvlkQuelvorFluid::PrandtlTX(double T, double X) { return Prandtl(CpTX(T, X), CondTX(T, X), MuTX(T, X)); }

double TvlkQuelvorFluid::Reynolds(double Rho, double Mu, double u, double D) {
  return ReynoldsNumber(ToSI(Rho, TFluidQuantity::Density),
                        ToSI(u, TFluidQuantity::Velocity),
                        ToSI(D, TFluidQuantity::Diameter),
                        ToSI(Mu, TFluidQuantity::DynamicViscosity));
}

double TvlkQuelvorFluid::ReynoldsT(double T, double u, double D) { return Reynolds(RhoT(T), MuT(T), u, D); }

double TvlkQuelvorFluid::ReynoldsTX(double T, double X, double u, double D) {
  return Reynolds(RhoTX(T, X), MuTX(T, X), u, D);
}

double TvlkQuelvorFluid::PressureDrop(double Rho, double Mu, double u, double L, double D, double eps) {
  const double rho = ToSI(Rho, TFluidQuantity::Density);
  const double mu = ToSI(Mu, TFluidQuantity::DynamicViscosity);
  const double v = ToSI(u, TFluidQuantity::Velocity);
  const double len = ToSI(L, TFluidQuantity::Length);
  const double dia = ToSI(D, TFluidQuantity::Diameter);
  const double rough = ToSI(eps, TFluidQuantity::Roughness);
  const double f = quelvor::FrictionFactor(rho, v, dia, mu, rough);
  FrictionFactor = f;
  if (AnyNA({f, len})) return NAValue;
  const double dp = NAIfNotFinite(f * len * rho * v * v / (2.0 * dia));
  return FromSI(dp, TFluidQuantity::PressureDrop);
}

double TvlkQuelvorFluid::PressureDropT(double T, double u, double L, double D, double eps) {
  return PressureDrop(RhoT(T), MuT(T), u, L, D, eps);
}

double TvlkQuelvorFluid::PressureDropTX(double T, double X, double u, double L, double D, double eps) {
  return PressureDrop(RhoTX(T, X), MuTX(T, X), u, L, D, eps);
}

// The outlet concentration plays no part, but one outside the range is no
// state the pipe can reach.
double TvlkQuelvorFluid::PressureDropTXInOut(double T, double Xin, double Xout, double u, double L, double D,
                                             double eps) {
  if (Validate && !StateAnswerable(ToCelsius(T), Xout)) return NAValue;
  return PressureDropTX(T, Xin, u, L, D, eps);
}

// Laminar entry-length Nusselt number blended into Gnielinski's turbulent one.
// Heat transfer does not depend on the flow direction.
double TvlkQuelvorFluid::HeatTransferCoef(double Rho, double Cp, double Cond, double Mu, double u, double L,
                                          double D, double eps) {
  const double Re = IsNA(u) ? NAValue : Reynolds(Rho, Mu, std::fabs(u), D);
  const double Pr = Prandtl(Cp, Cond, Mu);
  const double len = ToSI(L, TFluidQuantity::Length);
  const double dia = ToSI(D, TFluidQuantity::Diameter);
  const double k = ToSI(Cond, TFluidQuantity::Conductivity);
  if (AnyNA({Re, Pr, len, dia, k})) return NAValue;
  const double G = std::pow(Re * Pr * dia / len, 1.0 / 3.0);
  if (IsNA(G)) return NAValue;
  const double laminar = G >= GraetzThreshold ? GraetzFactor * G : LaminarNusseltLimit;
  double Nu = laminar;
  if (Re >= TurbulentFromReynolds) {
    const double f = quelvor::FrictionFactor(ToSI(Rho, TFluidQuantity::Density),
                                             ToSI(u, TFluidQuantity::Velocity), dia,
                                             ToSI(Mu, TFluidQuantity::DynamicViscosity),
                                             ToSI(eps, TFluidQuantity::Roughness));
    if (IsNA(f)) return NAValue;
    const double w = TransitionWeight(Re);
    const double turbulent =
        (f / 8.0) * (Re - 1000.0) * Pr / (1.0 + 12.7 * std::sqrt(f / 8.0) * (std::pow(Pr, 2.0 / 3.0) - 1.0));
    Nu = (1.0 - w) * laminar + w * turbulent;
  }
  return FromSI(NAIfNotFinite(Nu * k / dia), TFluidQuantity::HeatTransferCoeff);
}

double TvlkQuelvorFluid::HeatTransferCoefT(double T, double u, double L, double D, double eps) {
  return HeatTransferCoef(RhoT(T), CpT(T), CondT(T), MuT(T), u, L, D, eps);
}

double TvlkQuelvorFluid::HeatTransferCoefTX(double T, double X, double u, double L, double D, double eps) {
  return HeatTransferCoef(RhoTX(T, X), CpTX(T, X), CondTX(T, X), MuTX(T, X), u, L, D, eps);
}

bool TvlkQuelvorFluid::PipeFlowPossible(double u, double D) const {
  return std::isfinite(u) && std::isfinite(D) && u >= 0 && D > 0;
}

bool TvlkQuelvorFluid::PipeGeometryPossible(double u, double L, double D, double eps) const {
  if (!PipeFlowPossible(u, D) || !std::isfinite(L) || !std::isfinite(eps) || L < 0 || eps < 0) return false;
  return ToSI(eps, TFluidQuantity::Roughness) < ToSI(D, TFluidQuantity::Diameter) / 2;
}

bool TvlkQuelvorFluid::HeatTransferCorrelationHolds(double Re, double Pr) {
  if (IsNA(Re) || IsNA(Pr) || Pr < LowestPrandtl) return false;
  return Re < TurbulentFromReynolds || Pr <= HighestTurbulentPrandtl;
}

}  // namespace quelvor
