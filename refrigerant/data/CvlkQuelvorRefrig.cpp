/*
 * Presents a refrigerant as a two-phase coolant whose concentration axis is the vapour quality.
 * Each saturated value comes from the saturation table when the table covers the temperature and
 * fits the wrapper's refrigerant exactly; otherwise it comes from the wrapper, whose answers are
 * cached per temperature, refrigerant and internal number. The coolant properties are
 * quality-weighted mixes of the liquid and vapour values, and pressure and enthalpy are read at
 * the bubble pressure. The pipe drops convert the selected units to SI, blend single-phase and
 * two-phase gradients, and convert back. The carbon dioxide class selects R744 and attaches its
 * table.
 */
#include "refrigerant/data/CvlkQuelvorRefrig.h"

#include <cmath>
#include <initializer_list>

#include "core/USteinhagenHeck.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"
#include "refrigerant/data/CRefrigR744.h"

namespace quelvor {
namespace {

constexpr double KelvinOffset = 273.15;
constexpr double PascalPerBar = 100000.0;
constexpr double PascalSecondToCentipoise = 1000.0;
constexpr double NoGuess = -1.0;

// Qualities around which the pipe drop passes from single-phase to two-phase
// flow, and the width of the passage.
constexpr double LiquidEndQuality = 0.05;
constexpr double VaporEndQuality = 0.95;
constexpr double BlendWidth = 0.01;
// Below this quality difference the averaged gradient is the local one.
constexpr double CoincidentQualities = 1e-6;

// Reciprocal of the quality-weighted specific volume. For x = 0.5, rhoG = 10 and rhoL = 1000 this
// gives 1/(0.05 + 0.0005) ≈ 19.8 kg/m^3; x = 0 gives rhoL.
double HomogeneousDensity(double x, double rhoG, double rhoL) {
  return 1.0 / (x / rhoG + (1.0 - x) / rhoL);
}

// Quality-weighted mean of a vapour and a liquid value.
double Mix(double x, double vapor, double liquid) {
  // Any unavailable input makes the mean unavailable, and an infinite or NaN result is also mapped
  // to NAValue.
  if (AnyNA({x, vapor, liquid})) return NAValue;
  return NAIfNotFinite(x * vapor + (1.0 - x) * liquid);
}

// A zero volume has no density, so it gives NAValue rather than infinity.
double Reciprocal(double v) { return IsNA(v) || v == 0.0 ? NAValue : NAIfNotFinite(1.0 / v); }

double Centipoise(double mu) { return IsNA(mu) ? NAValue : PascalSecondToCentipoise * mu; }

// The integral runs through every quality between the ends: outside 0..1 the
// two-phase gradient describes no mixture (nor does validation off make one).
bool IsQuality(double x) { return !IsNA(x) && x >= 0.0 && x <= 1.0; }

// Smooth step from 0 to 1 that is 0.5 at the centre. For example, x = 0.06 with centre 0.05 gives
// (tanh(1) + 1)/2 ≈ 0.88.
double BlendWeight(double x, double centre) { return (std::tanh((x - centre) / BlendWidth) + 1.0) / 2.0; }

}  // namespace

struct TvlkQuelvorRefrig::TPhaseProperties {
  double rhoL;  // kg/m^3
  double muL;   // Pa s
  double rhoG;
  double muG;
  bool Available() const { return !AnyNA({rhoL, muL, rhoG, muG}); }
};

struct TvlkQuelvorRefrig::TPipeFlow {
  double u;  // m/s
  double L;  // m
  double D;  // m
  // No flow, no pipe and no length have no meaningful drop or friction factor.
  bool Available() const { return !AnyNA({u, L, D}) && u != 0.0 && L != 0.0 && D != 0.0; }
};

TvlkQuelvorRefrig::TvlkQuelvorRefrig(const TRefrigerantFactory& factory) : Wrapper(factory) {
  FluidKind = fkRefrigerant;
}

// ---- Saturated-mixture properties (internal units) ---------------------------------

double SaturatedFromWrapper(TRefrigerantWrapper& wrapper, double TK, TSaturationQuantity which) {
  // Pressure and latent heat take only the temperature. An enumerator outside this switch falls
  // through to RefrigNA.
  switch (which) {
    case TSaturationQuantity::LiquidVolume: return wrapper.SatLiquidVolume(TK, NoGuess);
    case TSaturationQuantity::VaporVolume: return wrapper.SatVaporVolume(TK, NoGuess);
    case TSaturationQuantity::LiquidCp: return wrapper.SatLiquidCp(TK, NoGuess);
    case TSaturationQuantity::VaporCp: return wrapper.SatVaporCp(TK, NoGuess);
    case TSaturationQuantity::LiquidConductivity: return wrapper.SatLiquidConductivity(TK, NoGuess);
    case TSaturationQuantity::VaporConductivity: return wrapper.SatVaporConductivity(TK, NoGuess);
    case TSaturationQuantity::LiquidViscosity: return wrapper.SatLiquidViscosity(TK, NoGuess);
    case TSaturationQuantity::VaporViscosity: return wrapper.SatVaporViscosity(TK, NoGuess);
    case TSaturationQuantity::Pressure: return wrapper.BubblePressure(TK);
    case TSaturationQuantity::LatentHeat: return wrapper.LatentHeat(TK);
  }
  return RefrigNA;
}

std::optional<TSaturatedMixture> TvlkQuelvorRefrig::TableMixture() {
  const TRefrigerant* refrigerant = Wrapper.Refrigerant();
  // The fit test runs only when the wrapper's refrigerant pointer changes. The mixture keeps the
  // critical temperature read at that moment.
  if (refrigerant != tableChecked_) {
    tableChecked_ = refrigerant;
    mixture_.reset();
    if (table_ != nullptr && refrigerant != nullptr && tableFits_(refrigerant))
      mixture_.emplace(*table_, Wrapper.GetCriticalTemperature());
  }
  return mixture_;
}

const TvlkSaturationTable* TvlkQuelvorRefrig::TableAt(double TK) {
  // Both conditions are needed: the table must cover TK and must fit the current refrigerant.
  if (table_ == nullptr || !table_->Covers(TK)) return nullptr;
  return TableMixture() ? table_ : nullptr;
}

const TSaturatedMixture* TvlkQuelvorRefrig::MixtureAt(double T) {
  // T is in °C here and is converted to kelvin for the coverage test.
  if (table_ == nullptr || !table_->Covers(T + KelvinOffset)) return nullptr;
  TableMixture();
  return mixture_ ? &*mixture_ : nullptr;
}

// From the table where it answers, else from the wrapper.
double TvlkQuelvorRefrig::SaturatedValue(double TK, TSaturationQuantity which) {
  const TvlkSaturationTable* table = TableAt(TK);
  // Converts the refrigerant library's RefrigNA into the coolant's NAValue.
  const double v = table != nullptr ? table->Value(TK, which) : SaturatedFromWrapper(Wrapper, TK, which);
  return IsNA(v) ? NAValue : v;
}

double TvlkQuelvorRefrig::BubblePressureAt(double T) {
  if (IsNA(T)) return NAValue;
  return SaturatedValue(T + KelvinOffset, TSaturationQuantity::Pressure);
}

double TvlkQuelvorRefrig::Saturated(double TK, TSaturated which) {
  if (const TvlkSaturationTable* table = TableAt(TK)) {
    const double v = table->Value(TK, which);
    return IsNA(v) ? NAValue : v;
  }
  TSaturatedStates& s = saturated_;
  const TRefrigerant* refrigerant = Wrapper.Refrigerant();
  const std::int32_t number = Wrapper.GetInternalNumber();
  // The cache key is the temperature, the refrigerant pointer and the internal number. Any change
  // clears every value and known bit, so density and viscosity asked at one TK each fetch a volume
  // or viscosity only once.
  if (TK != s.TK || refrigerant != s.refrigerant || number != s.number) s = {TK, refrigerant, number, {}, {}};
  // The index is the enumerator's value, so which must be one of the first SaturatedCount
  // quantities.
  const auto i = static_cast<std::size_t>(which);
  if (!s.known[i]) {
    s.values[i] = SaturatedValue(TK, which);
    s.known[i] = true;
  }
  return s.values[i];
}

double TvlkQuelvorRefrig::MixedSaturated(double T, double X, TSaturated vapor, TSaturated liquid) {
  if (AnyNA({T, X})) return NAValue;
  const double TK = T + KelvinOffset;
  if (X == 0.0 || X == 1.0) {
    // Without the other phase nothing shows a state above the critical
    // point, where a correlation of one phase may still give a number.
    const double Tc = Wrapper.GetCriticalTemperature();
    // An unknown critical temperature also refuses a single-phase value.
    if (IsNA(Tc) || TK >= Tc) return NAValue;
    return Saturated(TK, X == 0.0 ? liquid : vapor);
  }
  return Mix(X, Saturated(TK, vapor), Saturated(TK, liquid));
}

// The mixture's mass over its volume: the reciprocal of the quality-weighted
// specific volume (a weighted mean of the densities would overstate it).
double TvlkQuelvorRefrig::DensityEq(double T, double X) {
  if (const TSaturatedMixture* mixture = MixtureAt(T)) return mixture->Density(T, X);
  // Same rule as the table's Density: the reciprocal of the mixed specific volume.
  return Reciprocal(MixedSaturated(T, X, TSaturated::VaporVolume, TSaturated::LiquidVolume));
}

double TvlkQuelvorRefrig::SpecificHeatEq(double T, double X) {
  if (const TSaturatedMixture* mixture = MixtureAt(T)) return mixture->SpecificHeat(T, X);
  return MixedSaturated(T, X, TSaturated::VaporCp, TSaturated::LiquidCp);
}

double TvlkQuelvorRefrig::ConductivityEq(double T, double X) {
  if (const TSaturatedMixture* mixture = MixtureAt(T)) return mixture->Conductivity(T, X);
  return MixedSaturated(T, X, TSaturated::VaporConductivity, TSaturated::LiquidConductivity);
}

double TvlkQuelvorRefrig::ViscosityEq(double T, double X) {
  if (const TSaturatedMixture* mixture = MixtureAt(T)) return mixture->Viscosity(T, X);
  // The wrapper gives Pa s; the coolant answers in cP.
  return Centipoise(MixedSaturated(T, X, TSaturated::VaporViscosity, TSaturated::LiquidViscosity));
}

double TvlkQuelvorRefrig::BubblePressure(double T, double) {
  const double P = BubblePressureAt(T);
  // The wrapper's pressure is in Pa; the coolant answers in bar.
  return IsNA(P) ? NAValue : P / PascalPerBar;
}

double TvlkQuelvorRefrig::Enthalpy(double T, double X) {
  const double P = BubblePressureAt(T);
  if (AnyNA({P, X})) return NAValue;
  // Enthalpy of the mixture at quality X on the bubble-pressure isobar of T.
  const double h = Wrapper.TwoPhaseEnthalpy(P, X, NoGuess);
  return IsNA(h) ? NAValue : h;
}

double TvlkQuelvorRefrig::EnthalpyDiff(double T, double X1, double X2) {
  const double P = BubblePressureAt(T);
  if (AnyNA({P, X1, X2})) return NAValue;
  const double h1 = Wrapper.TwoPhaseEnthalpy(P, X1, NoGuess);
  const double h2 = Wrapper.TwoPhaseEnthalpy(P, X2, NoGuess);
  // Both ends use the same pressure, so the difference depends only on the two qualities.
  return AnyNA({h1, h2}) ? NAValue : NAIfNotFinite(h2 - h1);
}

double TvlkQuelvorRefrig::EnthalpyEvap(double T, double) {
  if (IsNA(T)) return NAValue;
  return SaturatedValue(T + KelvinOffset, TSaturationQuantity::LatentHeat);
}

// The freezing point does not depend on quality: it is the triple temperature in °C.
double TvlkQuelvorRefrig::FreezingPointEq(double) {
  const double Tt = Wrapper.GetTripleTemperature();
  return IsNA(Tt) ? NAValue : Tt - KelvinOffset;
}

TvlkQuelvorRefrig::TSaturationPressures TvlkQuelvorRefrig::SaturationPressures() {
  const auto inBar = [this](double TK) {
    // The lambda takes kelvin, while BubblePressureAt takes °C and adds the offset back.
    const double P = IsNA(TK) ? NAValue : BubblePressureAt(TK - KelvinOffset);
    return IsNA(P) ? NAValue : P / PascalPerBar;
  };
  return {inBar(Wrapper.GetTripleTemperature()), inBar(Wrapper.GetCriticalTemperature())};
}

double TvlkQuelvorRefrig::SatTemperature(double P) {
  if (IsNA(P)) return NAValue;
  // The curve's formulas run on past its ends, giving temperatures of no
  // saturated state.
  const TSaturationPressures range = SaturationPressures();
  // An unknown triple pressure refuses every P, while an unknown critical pressure leaves the
  // upper end open.
  if (IsNA(range.Triple) || P < range.Triple || (!IsNA(range.Critical) && P > range.Critical)) return NAValue;
  // Bar to Pa for the wrapper, then kelvin back to °C.
  const double T = Wrapper.BubbleTemperature(P * PascalPerBar, NoGuess);
  return IsNA(T) ? NAValue : T - KelvinOffset;
}

// ---- Pipe flow (selected units) -------------------------------------------------------

bool TvlkQuelvorRefrig::StateInRange(double T, std::initializer_list<double> qualities) {
  // With validation off, any state passes, and the callers' own checks then reject NA or
  // non-physical inputs.
  if (!Validate) return true;
  const double Tc = ToCelsius(T);
  for (const double x : qualities)
    if (IsNA(Tc) || IsNA(x) || !IsStateInRange(Tc, x)) return false;
  return true;
}

TvlkQuelvorRefrig::TPhaseProperties TvlkQuelvorRefrig::PhasesAt(double TK) {
  if (IsNA(TK)) return {NAValue, NAValue, NAValue, NAValue};
  // Densities are reciprocals of the saturated volumes, and viscosities stay in Pa s.
  return {Reciprocal(Saturated(TK, TSaturated::LiquidVolume)), Saturated(TK, TSaturated::LiquidViscosity),
          Reciprocal(Saturated(TK, TSaturated::VaporVolume)), Saturated(TK, TSaturated::VaporViscosity)};
}

TvlkQuelvorRefrig::TPipeFlow TvlkQuelvorRefrig::PipeFlowInSI(double u, double L, double D) {
  return {ToSI(u, TFluidQuantity::Velocity), ToSI(L, TFluidQuantity::Length),
          ToSI(D, TFluidQuantity::Diameter)};
}

// A frictional drop is never negative: one that is comes from a state no
// mixture has (a quality extrapolated past the critical point).
double TvlkQuelvorRefrig::Finish(double dp, double rhoM, const TPipeFlow& flow) {
  if (AnyNA({dp, rhoM}) || dp < 0) return NAValue;
  // Darcy friction factor solved from dp = f (L/D) rhoM u^2 / 2. It is stored only when the drop
  // is accepted.
  FrictionFactor = NAIfNotFinite(2.0 * dp * flow.D / (flow.u * flow.u * flow.L * rhoM));
  return FromSI(NAIfNotFinite(dp), TFluidQuantity::PressureDrop);
}

double TvlkQuelvorRefrig::PressureDropTX(double T, double X, double u, double L, double D, double eps) {
  if (!StateInRange(T, {X})) return NAValue;
  // The phases are looked up in kelvin, the SI temperature that Saturated expects.
  const TPhaseProperties p = PhasesAt(ToSI(T, TFluidQuantity::Temperature));
  const TPipeFlow flow = PipeFlowInSI(u, L, D);
  if (!p.Available() || !flow.Available() || IsNA(X)) return NAValue;

  // At X = 0.5 both weights are about 1 and 0, so the two-phase drop dominates. At X = 0.02 the
  // low weight is about 0.0025, leaving the liquid drop.
  const double wLo = BlendWeight(X, LiquidEndQuality);
  const double wHi = BlendWeight(X, VaporEndQuality);
  const auto singlePhaseDrop = [&](double rho, double mu) {
    // The inherited PressureDrop works in selected units, so rho and mu go out of SI and its
    // result comes back in. u, L and D are passed as given.
    const double dp = PressureDrop(FromSI(rho, TFluidQuantity::Density),
                                   FromSI(mu, TFluidQuantity::DynamicViscosity), u, L, D, eps);
    return ToSI(dp, TFluidQuantity::PressureDrop);
  };
  const double dpG = singlePhaseDrop(p.rhoG, p.muG);
  const double dpL = singlePhaseDrop(p.rhoL, p.muL);

  const double rhoM = HomogeneousDensity(X, p.rhoG, p.rhoL);
  // Mass flux in kg/(m^2 s) from the homogeneous density.
  const double G = flow.u * rhoM;
  const double gradient = TwoPhaseGradient(G, flow.D, p.rhoL, p.muL, p.rhoG, p.muG, X);
  if (AnyNA({dpG, dpL, gradient})) return NAValue;
  // The gradient is per metre of pipe; multiplying by the length gives the two-phase drop in Pa.
  const double dpTP = gradient * flow.L;

  const double dp = (1.0 - wLo) * dpL + wLo * ((1.0 - wHi) * dpTP + wHi * dpG);
  return Finish(dp, rhoM, flow);
}

double TvlkQuelvorRefrig::PressureDropTXInOut(double T, double Xin, double Xout, double u, double L, double D,
                                              double) {
  if (!StateInRange(T, {Xin, Xout})) return NAValue;
  const TPhaseProperties p = PhasesAt(ToSI(T, TFluidQuantity::Temperature));
  const TPipeFlow flow = PipeFlowInSI(u, L, D);
  if (!p.Available() || !flow.Available() || !IsQuality(Xin) || !IsQuality(Xout)) return NAValue;

  // The mass flux is fixed from the inlet quality, and the friction factor also uses this density.
  const double rhoM = HomogeneousDensity(Xin, p.rhoG, p.rhoL);
  const double G = flow.u * rhoM;
  // The integral over the quality divided by its span is the mean gradient
  // along a pipe in which the quality changes evenly from inlet to outlet.
  const double span = Xout - Xin;
  // A near-zero span would divide a near-zero integral by a tiny number, so the local gradient at
  // Xin is used instead. A negative span also divides out, keeping the mean's sign.
  const double gradient =
      std::fabs(span) < CoincidentQualities
          ? TwoPhaseGradient(G, flow.D, p.rhoL, p.muL, p.rhoG, p.muG, Xin)
          : TwoPhaseGradientIntegral(G, flow.D, p.rhoL, p.muL, p.rhoG, p.muG, Xin, Xout) / span;
  if (IsNA(gradient)) return NAValue;
  return Finish(gradient * flow.L, rhoM, flow);
}

// ---- Carbon dioxide ----------------------------------------------------------------------

TvlkQuelvorCO2::TvlkQuelvorCO2(const TRefrigerantFactory& factory) : TvlkQuelvorRefrig(factory) {
  // The refrigerant must be selected before the table's fit test and before Reference reads the
  // wrapper.
  Wrapper.SetRNumber("R744");
  // The table answers only while the wrapper holds exactly a TRefrigR744.
  UseSaturationTable<TRefrigR744>(CarbonDioxideSaturation());
  FluidName = "Carbon dioxide";
  TradeName = "ASHRAE, Carbon dioxide";
  Reference = Wrapper.GetReference();
  Formula = "CO2";
  CASNr = "124-38-9";
  const double Tt = Wrapper.GetTripleTemperature();
  const double Tc = Wrapper.GetCriticalTemperature();
  // An unknown triple temperature leaves the lower limit, and with it TFreeze, unavailable.
  TempMin = IsNA(Tt) ? NAValue : Tt - KelvinOffset;
  // Below its triple point carbon dioxide is solid.
  TFreeze = TempMin;
  // Close to the critical point the two phases merge; the range stops short of it.
  TempMax = IsNA(Tc) ? NAValue : Tc - KelvinOffset - 5.0;
  ConcMin = 0.0;
  ConcMax = 1.0;
}

void RegisterRefrigerantFluids(TFluidsList& registry, TvlkQuelvorFluidClass carbonDioxide) {
  // The names, CAS number and formula repeat those the constructor assigns.
  registry.AddFluid(FluidInfoBuiltIn, "Carbon dioxide", "124-38-9", "ASHRAE, Carbon dioxide", "", "CO2",
                    carbonDioxide);
}

}  // namespace quelvor
