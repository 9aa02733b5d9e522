/*
 * Computes refrigerant properties from an equation of state given as Pressure, Enthalpy and
 * Entropy in temperature and specific volume, and inverts it for the other pairs of inputs.
 * Saturation is built on DewPressure and SatLiquidVolume: the saturated vapour is the vapour root
 * at the dew pressure, and the saturated liquid is that state minus the Clapeyron latent heat.
 * BubblePressure and BubbleTemperature delegate to the dew functions, so both lines coincide here.
 * The inversions are Newton, secant or bisection loops bounded by MaxIterations and shared through
 * Solvers, with derivatives taken as forward differences over DeltaT and DeltaVRel. Failures come
 * back as RefrigNA or a default-constructed result struct, and SetReferenceState fixes the
 * enthalpy and entropy offsets.
 */
#include "refrigerant/CRefrigerant.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace quelvor {

namespace {

// Returned by Power and Log10 for arguments outside their domain.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Temperature step of the forward and backward differences, K.
constexpr double DeltaT = 0.05;
// Relative volume step of the volume derivatives.
constexpr double DeltaVRel = 0.001;

// Returns 0 for a NaN as well as for zero, because both comparisons fail.
double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// Damping factor of pass `pass` (counted from 0) when the first passes up to
// and including `lastDamped` are damped by `factor`.
double Damping(int pass, int lastDamped, double factor) { return pass <= lastDamped ? factor : 1.0; }

}  // namespace

// ---------------------------------------------------------------------------
// Iterations shared by several operations.

struct TRefrigerant::Solvers {
  // Damped Newton on the equation of state in v at fixed T and P, as used by
  // the vapour and liquid volume operations. `slopeStep` is the relative volume
  // step of the slope, `flatStep` the relative move when the slope is flat,
  // `clamp` the volume below which the iterate restarts at twice that volume.
  static double VolumeNewton(TRefrigerant& r, double T, double P, double v, double vs, double slopeStep,
                             double flatStep, double clamp, double damping, int lastDamped) {
    // Runs MaxIterations + 1 passes; f is the pressure residual and slope a one-sided difference
    // with absolute step slopeStep * v.
    for (int pass = 0; pass <= r.MaxIterations; ++pass) {
      const double p0 = r.Pressure(true, T, v);
      const double p1 = r.Pressure(true, T, v * (1 + slopeStep));
      if (AnyNA({p0, p1})) return RefrigNA;
      const double f = p0 - P;
      const double slope = (p1 - p0) / (slopeStep * v);
      if (!std::isfinite(slope)) return RefrigNA;
      if (std::fabs(slope) < 1e-6) {
        // On a flat isotherm the iterate is accepted only if the pressure already matches to 1e-4;
        // otherwise v moves by the relative amount flatStep.
        if (std::fabs(f / P) < 1e-4) return v;
        v = v * (1 + Sign(slope) * flatStep);
      } else {
        const double vn = v - Damping(pass, lastDamped, damping) * f / slope;
        if (!std::isfinite(vn)) return RefrigNA;
        // The move is measured against the scale vs, not against v, and the previous iterate v is
        // returned rather than vn.
        if (std::fabs(vn - v) / vs < 1e-4 && std::fabs(f / P) < 1e-4) return v;
        v = vn;
      }
      if (v < 0.1 * clamp) v = 0.2 * clamp;
    }
    return RefrigNA;
  }

  // The damped iteration stops up to 1e-4 short of the root, at a distance
  // that jumps with the number of passes; undamped Newton steps from there
  // reach the root itself, so that states along a line (and differences of
  // them, such as a specific heat) are smooth in temperature. A step that
  // would leave the neighbourhood keeps the iteration's answer.
  static double PolishedRoot(TRefrigerant& r, double T, double P, double v) {
    // At most eight undamped Newton steps, each with a relative slope step of 1e-7, which is far
    // finer than the iteration's own step.
    constexpr int MaxPolishPasses = 8;
    constexpr double SlopeStep = 1e-7;
    constexpr double Neighbourhood = 1e-2;
    double root = v;
    for (int pass = 0; pass < MaxPolishPasses; ++pass) {
      const double h = SlopeStep * root;
      const double p0 = r.Pressure(true, T, root);
      const double p1 = r.Pressure(true, T, root + h);
      if (AnyNA({p0, p1})) return v;
      const double f = p0 - P;
      const double slope = (p1 - p0) / h;
      // A zero residual or a zero slope means no further step is possible, so the current root
      // stands.
      if (f == 0 || slope == 0) break;
      const double step = f / slope;
      // The test is on the new root: root - step must stay within 1% of the starting volume, or
      // the iteration's answer v is returned unchanged.
      if (!std::isfinite(step) || std::fabs(root - step - v) > Neighbourhood * v) return v;
      root -= step;
      // Stops once the step is at round-off size, four machine epsilons relative to the root.
      if (std::fabs(step) <= 4 * std::numeric_limits<double>::epsilon() * root) break;
    }
    return root;
  }

  // Selects the residual pair. PS and LiquidPS damp the first five passes, while PH and HS take
  // full steps and pull out-of-range iterates back.
  enum class Pair { PS, PH, HS, LiquidPS };

  // Newton in (T, v) on two residuals with the analytic 2x2 solve.
  static TStateTV TwoProperty(TRefrigerant& r, Pair kind, double target1, double target2, double P, double T,
                              double v, double tolV) {
    // r1 is the enthalpy residual for PH and HS and the entropy residual for PS and LiquidPS; r2
    // is the entropy residual for HS and the pressure residual for the others.
    const bool enthalpyFirst = kind == Pair::PH || kind == Pair::HS;
    const bool resets = enthalpyFirst;
    // A lastDamped of -1 leaves every pass undamped; a value of 4 damps passes 0 to 4 by the
    // factor 0.2.
    const int lastDamped = (kind == Pair::PS || kind == Pair::LiquidPS) ? 4 : -1;
    for (int pass = 0; pass <= r.MaxIterations; ++pass) {
      double r1 = 0, r2 = 0, a = 0, b = 0, c = 0, e = 0;
      if (enthalpyFirst) {
        r1 = r.Enthalpy(true, T, v) - target1;
        a = r.DhDT(T, v);
        b = r.DhDv(T, v);
      } else {
        r1 = r.Entropy(true, T, v) - target1;
        a = r.DsDT(T, v);
        b = r.DsDv(T, v);
      }
      if (kind == Pair::HS) {
        r2 = r.Entropy(true, T, v) - target2;
        c = r.DsDT(T, v);
        e = r.DsDv(T, v);
      } else {
        r2 = r.Pressure(true, T, v) - target2;
        c = r.DPDT(T, v);
        e = r.DPDv(T, v);
      }
      if (AnyNA({r1, r2, a, b, c, e})) return {};
      // Cramer's rule on the Jacobian [[a, b], [c, e]]: dT = (e r1 - b r2) / det and dv = (a r2 -
      // c r1) / det.
      const double det = a * e - b * c;
      const double d = Damping(pass, lastDamped, 0.2);
      const double Tn = T - d * (e * r1 - b * r2) / det;
      const double vn = v - d * (a * r2 - c * r1) / det;
      if (AnyNA({Tn, vn})) return {};

      bool residualsHold = false;
      switch (kind) {
        case Pair::PS:
        // The tolerances are 1.0 on entropy, 100 on enthalpy and 1e-4 relative on pressure, in the
        // units the residuals carry.
        case Pair::LiquidPS: residualsHold = std::fabs(r2) / P < 1e-4 && std::fabs(r1) < 1.0; break;
        case Pair::PH: residualsHold = std::fabs(r1) < 100 && std::fabs(r2) / P < 1e-4; break;
        case Pair::HS: residualsHold = std::fabs(r1) < 100 && std::fabs(r2) < 1.0; break;
      }
      // Convergence needs a temperature move under 0.01 K, a volume move under tolV and residuals
      // within tolerance, all at the same pass.
      if (std::fabs(Tn - T) < 0.01 && std::fabs(vn - v) < tolV && residualsHold) return {Tn, vn};

      T = Tn;
      v = vn;
      if (resets) {
        // An out-of-range temperature restarts at the midpoint of the triple and maximum
        // temperatures, and a negative volume restarts at half the critical volume.
        if (T < r.TripleTemperature || T > r.MaxTemperature) T = (r.TripleTemperature + r.MaxTemperature) / 2;
        if (v < 0) v = 0.5 * r.CriticalVolume;
      }
    }
    return {};
  }

  // Damped secant on Entropy or Enthalpy in T at fixed v; only the step is
  // tested, not the residual.
  static double TemperatureFromV(TRefrigerant& r, bool useEntropy, double target, double v, double TGuess) {
    auto value = [&](double T) { return useEntropy ? r.Entropy(true, T, v) : r.Enthalpy(true, T, v); };
    // Without a positive guess the iteration starts at 0.95 of the critical temperature.
    double T = TGuess > 0 ? TGuess : 0.95 * r.CriticalTemperature;
    double step = 0.1;
    // The initial step of 0.1 forces a first pass. The loop tests the undamped step, so during the
    // first five passes the temperature actually moves only a tenth of it.
    for (int pass = 0; std::fabs(step) > 0.01; ++pass) {
      if (pass > r.MaxIterations) return RefrigNA;
      const double y0 = value(T);
      const double y1 = value(T + 0.001);
      if (AnyNA({y0, y1})) return RefrigNA;
      const double g = target - y0;
      // Equals -(y1 - y0) / 0.001, so -g / slope is the Newton step (target - y0) / (dy/dT).
      const double slope = ((target - y1) - g) / 0.001;
      step = std::fabs(slope) <= 1e-8 ? 0.02 : -g / slope;
      T = T + Damping(pass, 4, 0.1) * step;
      if (!std::isfinite(T)) return RefrigNA;
    }
    return T;
  }

  // Bisection between the triple and the critical temperature on the
  // saturated-liquid enthalpy or entropy, both rising with T.
  static double SatTemperatureByBisection(TRefrigerant& r, bool useEntropy, double target) {
    // Small or negative targets get an absolute tolerance, the rest a relative one of 1e-4. For
    // example, an enthalpy target of 200000 gives a tolerance of 20.
    const double tolerance = useEntropy ? (target < 0.01 ? 1e-6 : std::fabs(target) / 10000)
                                        : (target < 0.1 ? 1e-5 : std::fabs(target) / 10000);
    double lo = r.TripleTemperature;
    double hi = r.CriticalTemperature;
    for (int pass = 0; pass < r.MaxIterations; ++pass) {
      const double Tm = (lo + hi) / 2;
      const double value = useEntropy ? r.SatLiquidEntropy(Tm, -1) : r.SatLiquidEnthalpy(Tm, -1);
      if (IsNA(value)) return RefrigNA;
      if (std::fabs(value - target) < tolerance) return Tm;
      // A target below the midpoint value moves the upper bound down, which relies on the value
      // rising with temperature.
      if (target < value)
        hi = Tm;
      else
        lo = Tm;
    }
    return RefrigNA;
  }

  // Below the critical temperature a liquid root lies on the liquid side of
  // the critical volume where the isotherm falls; the rising middle branch of
  // the loop, or a vapour-side root, is no liquid.
  static bool IsLiquidRoot(TRefrigerant& r, double T, double v) {
    // Also returns false for a NaN volume, because the comparison fails.
    if (!(v < r.CriticalVolume)) return false;
    const double p0 = r.Pressure(true, T, v);
    const double p1 = r.Pressure(true, T, v * (1 + DeltaVRel));
    return !AnyNA({p0, p1}) && p1 < p0;
  }

  // (dP/dT)_v and (dP/dv)_T give cp at the state's own volume:
  // cp = cv - T (dP/dT)^2 / (dP/dv). RefrigNA where the state is not stable.
  static double CpAtVolume(TRefrigerant& r, double T, double v, double cv) {
    const double dPdT = r.DPDT(T, v);
    const double dPdv = r.DPDv(T, v);
    // A slope of zero or above, or a NaN slope, fails this test.
    if (AnyNA({cv, dPdT, dPdv}) || !(dPdv < 0)) return RefrigNA;
    return RefrigResult(cv - T * dPdT * dPdT / dPdv);
  }

  // An offset that is not a plain number of moderate size is no offset.
  static double SaneOffset(double offset) { return std::isfinite(offset) && std::fabs(offset) <= 1e20 ? offset : 0; }
};

// ---------------------------------------------------------------------------
// Construction, accessors, helpers.

TRefrigerant::TRefrigerant() { Composition[1] = 1.0; }

// Copies the constant set field by field. Null reference pointers become an empty string for
// EquationReference and RefrigNAText for Reference.
void TRefrigerant::SetConstants(const TRefrigerantConstants& c) {
  InternalNumber = c.InternalNumber;
  RNumber = c.RNumber;
  Formula = c.Formula;
  ChemicalName = c.ChemicalName;
  Group = c.Group;
  MolarMass = c.MolarMass;
  CriticalTemperature = c.CriticalTemperature;
  CriticalPressure = c.CriticalPressure;
  CriticalVolume = c.CriticalVolume;
  TripleTemperature = c.TripleTemperature;
  MaxTemperature = c.MaxTemperature;
  MaxPressure = c.MaxPressure;
  H0 = c.H0;
  S0 = c.S0;
  EquationReference = c.EquationReference ? c.EquationReference : "";
  Reference = c.Reference ? c.Reference : std::string(RefrigNAText);
}

// Taken as the dew pressure at the triple temperature.
double TRefrigerant::GetTriplePressure() { return DewPressure(TripleTemperature); }

double TRefrigerant::Power(double Base, double Exponent) {
  if (!(Base > 0)) return NaN;
  // Computes Base^Exponent as exp(Exponent ln Base), which is why a base of zero or below, or a
  // NaN base, yields NaN.
  return std::exp(Exponent * std::log(Base));
}

double TRefrigerant::Log10(double x) {
  if (!(x > 0)) return NaN;
  // The factor converts the natural logarithm to base 10.
  return std::log(x) * 0.434294481903;
}

std::string TRefrigerant::GetFullName() { return RNumber + ", " + Formula + ", " + ChemicalName; }

void TRefrigerant::SetH0(double Value) { H0 = Value; }
void TRefrigerant::SetS0(double Value) { S0 = Value; }
void TRefrigerant::SetT0(double Value) { T0 = Value; }
double TRefrigerant::GetH0() { return H0; }
double TRefrigerant::GetS0() { return S0; }
double TRefrigerant::GetT0() { return T0; }
void TRefrigerant::SetHOffset(double Value) { HOffset = Value; }
void TRefrigerant::SetSOffset(double Value) { SOffset = Value; }
double TRefrigerant::GetHOffset() { return HOffset; }
double TRefrigerant::GetSOffset() { return SOffset; }

void TRefrigerant::SetReferenceState(TReferenceState Ref) {
  ReferenceState = Ref;
  // Zeroing first means that a reference state with no applicable case, or one that fails, leaves
  // both offsets at 0 instead of the previous ones.
  HOffset = 0;
  SOffset = 0;
  const double Tc = CriticalTemperature;

  // The enthalpy offset comes first; a failure while computing it ends the
  // step with the entropy offset left at 0.
  auto applySatLiquid = [&](double T, double h, double s) {
    const double hSat = SatLiquidEnthalpy(T, -1);
    if (!std::isfinite(hSat)) return;
    // Shifts enthalpy so that the saturated liquid at T reads h. For example, hSat = 50000 with h
    // = 200000 gives HOffset = 150000.
    HOffset = h - hSat;
    // No finiteness test here; a NaN entropy offset is reset to 0 by SaneOffset below.
    SOffset = s - SatLiquidEntropy(T, -1);
  };
  try {
    switch (Ref.Kind) {
      case TReferenceStateKind::rsASHRAE:
        // Sets h = 0 and s = 0 for the saturated liquid at 233.15 K, but only when that
        // temperature lies below the critical temperature.
        if (Tc > 233.15) applySatLiquid(233.15, 0, 0);
        break;
      case TReferenceStateKind::rsIIR:
        // Below 0 degC there is no saturated liquid at the reference temperature.
        if (Tc > 273.15) applySatLiquid(273.15, 200000, 1000);
        break;
      case TReferenceStateKind::rsSatLiquid:
        if (Tc > Ref.TRef) applySatLiquid(Ref.TRef, Ref.HRef, Ref.SRef);
        break;
      case TReferenceStateKind::rsStatePoint: {
        // Uses the vapour root at (TRef, PRef); if that enthalpy is not finite, both offsets stay
        // 0.
        const double h = EnthalpyPT(true, Ref.TRef, Ref.PRef, -1);
        if (!std::isfinite(h)) break;
        HOffset = Ref.HRef - h;
        SOffset = Ref.SRef - EntropyPT(true, Ref.TRef, Ref.PRef, -1);
        break;
      }
      default: break;
    }
  } catch (...) {
    // Offsets computed so far stay.
  }
  // Runs after the catch as well, so an exception or a NaN still leaves finite offsets.
  HOffset = Solvers::SaneOffset(HOffset);
  SOffset = Solvers::SaneOffset(SOffset);
}

TComposition TRefrigerant::GetMassFractions() { return Composition; }

// ---------------------------------------------------------------------------
// Saturation.

double TRefrigerant::LatentHeat(double T) {
  if (AnyNA({T})) return RefrigNA;
  const double slope = DewPressureSlope(T);
  const double vg = SatVaporVolume(T, -1);
  const double vl = SatLiquidVolume(T);
  if (AnyNA({slope, vg, vl})) return RefrigNA;
  // The Clapeyron relation L = T (dP/dT) (vg - vl), with DewPressureSlope as the saturation slope.
  return RefrigResult(T * slope * (vg - vl));
}

double TRefrigerant::DewTemperature(double P, double TGuess) {
  if (AnyNA({P})) return RefrigNA;
  const double Tc = CriticalTemperature;
  // Without a positive guess the iteration starts at 0.7 Tc.
  double T = TGuess > 0 ? TGuess : 0.7 * Tc;
  double p0 = DewPressure(T);
  if (IsNA(p0)) return RefrigNA;
  double f = p0 - P;
  for (int pass = 0; pass <= MaxIterations; ++pass) {
    const double p1 = DewPressure(T + DeltaT);
    if (IsNA(p1)) return RefrigNA;
    // A forward difference over DeltaT = 0.05 K of the pressure residual.
    const double slope = (p1 - P - f) / DeltaT;
    double step = 0;
    if (slope != 0) {
      step = std::fabs(f / slope);
      // Newton step, damped by 0.2 for passes 0 to 4. For example, f = 1000 with slope = 500 gives
      // a 2 K step, of which the first pass takes 0.4 K.
      T = T - Damping(pass, 4, 0.2) * f / slope;
    } else {
      step = 0.02;
      T = T + 0.02;
      // A flat curve moves up 0.02 K, and the move is kept 0.01 K below Tc.
      if (T > Tc) T = Tc - 0.01;
    }
    if (!std::isfinite(T)) return RefrigNA;
    p0 = DewPressure(T);
    if (IsNA(p0)) return RefrigNA;
    f = p0 - P;
    // Converged when the undamped step is under 0.01 K and the new pressure matches to 0.1%.
    if (step < 0.01 && std::fabs(f / P) < 0.001) return T;
  }
  return RefrigNA;
}

double TRefrigerant::SatVaporVolume(double T, double VGuess) {
  if (AnyNA({T})) return RefrigNA;
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  // Volume rejects a root denser than the critical volume at pressures up to the saturation
  // pressure, so only a vapour-side root is returned.
  return Volume(true, T, P, VGuess);
}

double TRefrigerant::SatVaporVolumeP(double P, double TGuess, double VGuess) {
  if (AnyNA({P})) return RefrigNA;
  const double T = DewTemperature(P, TGuess);
  if (IsNA(T)) return RefrigNA;
  return Volume(true, T, P, VGuess);
}

double TRefrigerant::SatVaporEnthalpy(double T, double VGuess) {
  if (AnyNA({T})) return RefrigNA;
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  return EnthalpyPT(true, T, P, VGuess);
}

double TRefrigerant::SatVaporEnthalpyP(double P, double TGuess, double VGuess) {
  if (AnyNA({P})) return RefrigNA;
  const double T = DewTemperature(P, TGuess);
  if (IsNA(T)) return RefrigNA;
  return EnthalpyPT(true, T, P, VGuess);
}

double TRefrigerant::SatVaporEntropy(double T, double VGuess) {
  if (AnyNA({T})) return RefrigNA;
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  return EntropyPT(true, T, P, VGuess);
}

double TRefrigerant::SatVaporEntropyP(double P, double TGuess, double VGuess) {
  if (AnyNA({P})) return RefrigNA;
  const double T = DewTemperature(P, TGuess);
  if (IsNA(T)) return RefrigNA;
  return EntropyPT(true, T, P, VGuess);
}

double TRefrigerant::SatTemperatureFromVolume(double v, double /*TGuess*/) {
  if (AnyNA({v})) return RefrigNA;
  double lo = TripleTemperature;
  double hi = CriticalTemperature;
  // Bisection on f = Psat(T) - P(T, v) between the triple and critical temperatures. A half is
  // kept if the sign of f at the midpoint matches the sign at lo.
  for (int pass = 0; pass < MaxIterations; ++pass) {
    const double Tm = (lo + hi) / 2;
    const double pSatM = DewPressure(Tm);
    const double pM = Pressure(true, Tm, v);
    const double pSatLo = DewPressure(lo);
    const double pLo = Pressure(true, lo, v);
    if (AnyNA({pSatM, pM, pSatLo, pLo})) return RefrigNA;
    const double f = pSatM - pM;
    // The tolerance is an absolute 0.1 in pressure units.
    if (std::fabs(f) < 0.1) return Tm;
    if (f * (pSatLo - pLo) > 0)
      lo = Tm;
    else
      hi = Tm;
  }
  return RefrigNA;
}

double TRefrigerant::SatVaporCp(double T) {
  if (AnyNA({T})) return RefrigNA;
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  // Cp is evaluated at the dew pressure and makes its own choice of liquid or vapour branch there.
  return Cp(T, P, -1);
}

double TRefrigerant::SatVaporViscosity(double T) {
  if (AnyNA({T})) return RefrigNA;
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  return RefrigResult(VaporViscosity(T, P));
}

double TRefrigerant::SatVaporConductivity(double T) {
  if (AnyNA({T})) return RefrigNA;
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  return RefrigResult(VaporConductivity(T, P));
}

TSatVaporState TRefrigerant::SatVaporStateFromEntropy(double s, double TGuess) {
  if (AnyNA({s})) return {};
  double T = TGuess > 0 ? TGuess : 0.8 * CriticalTemperature;
  // Newton on the saturated-vapour entropy with a 0.1 K forward difference, starting at 0.8 Tc
  // unless a positive guess is given; at most MaxIterations - 1 passes.
  for (int pass = 0; pass + 1 < MaxIterations; ++pass) {
    const double s1 = SatVaporEntropy(T, -1);
    const double s2 = SatVaporEntropy(T + 0.1, -1);
    if (AnyNA({s1, s2})) return {};
    const double step = (s - s1) / ((s2 - s1) / 0.1);
    T = T + Damping(pass, 4, 0.2) * step;
    if (!std::isfinite(T)) return {};
    // Tests the undamped step (at most 0.05 K) and the residual at the temperature before the
    // update (at most 1.0).
    if (std::fabs(step) <= 0.05 && std::fabs(s - s1) <= 1.0) {
      // Pressure and volume belong to the returned temperature.
      const double P = DewPressure(T);
      const double vg = SatVaporVolume(T, -1);
      if (AnyNA({P, vg})) return {};
      return {T, P, vg};
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// States from two properties.

TStateTV TRefrigerant::StateFromPS(double s, double P, bool Vapor, double TGuess, double VGuess) {
  if (AnyNA({s, P})) return {};
  const double R = SpecificGasConstant();
  const double T = TGuess > 0 ? TGuess : CriticalTemperature;
  double v = VGuess;
  // The starting volume is the saturated-liquid volume for a liquid below the critical pressure,
  // and otherwise the ideal-gas volume R T / P at the starting temperature.
  if (!(v > 0)) v = (P < CriticalPressure && !Vapor) ? SatLiquidVolumeP(P, -1) : R * T / P;
  if (AnyNA({v})) return {};
  // tolV is 1e-4 of the ideal-gas volume at Tc. For example, R = 100, Tc = 400 and P = 1e6 give
  // 4e-6.
  return Solvers::TwoProperty(*this, Solvers::Pair::PS, s, P, P, T, v, 1e-4 * R * CriticalTemperature / P);
}

TStateTV TRefrigerant::StateFromPH(double h, double P, bool Vapor, double TGuess, double VGuess) {
  if (AnyNA({h, P})) return {};
  const double R = SpecificGasConstant();
  const double T = TGuess > 0 ? TGuess : CriticalTemperature;
  double v = VGuess;
  if (!(v > 0)) v = (P < CriticalPressure && !Vapor) ? SatLiquidVolumeP(P, -1) : R * T / P;
  if (AnyNA({v})) return {};
  return Solvers::TwoProperty(*this, Solvers::Pair::PH, h, P, P, T, v, 1e-4 * R * CriticalTemperature / P);
}

TStateTV TRefrigerant::StateFromHS(double h, double s, bool Vapor, double TGuess, double VGuess) {
  if (AnyNA({h, s})) return {};
  const double R = SpecificGasConstant();
  const double T = TGuess > 0 ? TGuess : CriticalTemperature;
  const double pTriple = GetTriplePressure();
  if (IsNA(pTriple)) return {};
  // With no pressure among the inputs, the midpoint of the triple and critical pressures sets the
  // starting volume and the volume tolerance.
  const double Pm = (pTriple + CriticalPressure) / 2;
  double v = VGuess;
  if (!(v > 0)) v = Vapor ? R * T / Pm : SatLiquidVolumeP(Pm, -1);
  if (AnyNA({v})) return {};
  return Solvers::TwoProperty(*this, Solvers::Pair::HS, h, s, Pm, T, v, 1e-4 * R * CriticalTemperature / Pm);
}

TStateTV TRefrigerant::LiquidStateFromPS(double s, double P, double TGuess, double VGuess) {
  if (AnyNA({s, P})) return {};
  try {
    // The default start is 2 K below Tc on the saturated-liquid volume, and the volume tolerance
    // is 1e-4 of that starting volume.
    const double T = TGuess > 0 ? TGuess : CriticalTemperature - 2;
    const double v = VGuess > 0 ? VGuess : SatLiquidVolume(T);
    if (IsNA(v)) return {};
    return Solvers::TwoProperty(*this, Solvers::Pair::LiquidPS, s, P, P, T, v, 1e-4 * v);
  } catch (...) {
    return {};
  }
}

// ---------------------------------------------------------------------------
// Temperature, pressure and volume from other pairs.

double TRefrigerant::TemperatureFromPV(bool Vapor, double v, double P, double TGuess) {
  if (AnyNA({v, P})) return RefrigNA;
  double T = TGuess;
  if (!(T > 0)) {
    // A liquid starts at the saturation temperature of its volume. A vapour starts at Tc when v <
    // 1.5 vc, and otherwise at the ideal-gas temperature P v / R.
    if (!Vapor)
      T = SatTemperatureFromLiquidVolume(v, -1);
    else
      T = v < 1.5 * CriticalVolume ? CriticalTemperature : P * v / SpecificGasConstant();
  }
  if (IsNA(T)) return RefrigNA;
  for (int pass = 0; pass <= MaxIterations; ++pass) {
    const double f = Pressure(true, T, v);
    const double f1 = Pressure(true, T + 0.1, v);
    if (AnyNA({f, f1})) return RefrigNA;
    const double slope = (f1 - f) / 0.1;
    // Newton in T with a 0.1 K forward difference; a flat slope moves T by 0.1 K in the slope's
    // direction.
    const double Tn = std::fabs(slope) < 1e-6 ? T + Sign(slope) * 0.1 : T - (f - P) / slope;
    if (!std::isfinite(Tn)) return RefrigNA;
    // Returns Tn, one step past the temperature whose residual was tested.
    if (std::fabs((f - P) / P) < 1e-4 && std::fabs(Tn - T) < 0.1) return Tn;
    T = Tn;
  }
  return RefrigNA;
}

double TRefrigerant::TemperatureFromVS(double s, double v, double TGuess) {
  if (AnyNA({s, v})) return RefrigNA;
  return Solvers::TemperatureFromV(*this, true, s, v, TGuess);
}

double TRefrigerant::TemperatureFromVH(double h, double v, double TGuess) {
  if (AnyNA({h, v})) return RefrigNA;
  return Solvers::TemperatureFromV(*this, false, h, v, TGuess);
}

double TRefrigerant::PressureFromTH(bool Vapor, double h, double T, double PGuess) {
  if (AnyNA({h, T})) return RefrigNA;
  double P = PGuess > 0 ? PGuess : 0.9 * CriticalPressure;
  const double h0 = EnthalpyPT(Vapor, T, P, -1);
  if (IsNA(h0)) return RefrigNA;
  double f = h0 - h;
  int passes = 0;
  // Newton in P with a 0.1 forward step, starting at 0.9 Pc. The loop tests the residual of the
  // pressure before the last update, so the returned P is one step beyond it.
  while (std::fabs(f) > 0.1 && passes < MaxIterations) {
    const double hP = EnthalpyPT(Vapor, T, P, -1);
    const double hP1 = EnthalpyPT(Vapor, T, P + 0.1, -1);
    if (AnyNA({hP, hP1})) return RefrigNA;
    f = hP - h;
    const double f2 = hP1 - h;
    P = P - f / ((f2 - f) / 0.1);
    if (!std::isfinite(P)) return RefrigNA;
    ++passes;
  }
  // Reaching MaxIterations passes gives RefrigNA, even when the last step met the tolerance.
  return passes < MaxIterations ? P : RefrigNA;
}

double TRefrigerant::Volume(bool Vapor, double T, double P, double VGuess) {
  if (AnyNA({T, P})) return RefrigNA;
  if (!Vapor) return LiquidVolume(T, P, VGuess);
  const double vc = CriticalVolume;
  double v = VGuess > 0 ? VGuess : SpecificGasConstant() * T / P;
  double damping = 0.2;
  int lastDamped = 10;
  // For dense states above 1.05 Pc and below 1.1 Tc the ideal-gas guess is replaced by 0.5 vc,
  // with heavier and longer damping: 0.1 for passes 0 to 20.
  if (P > 1.05 * CriticalPressure && T < 1.1 * CriticalTemperature) {
    v = 0.5 * vc;
    damping = 0.1;
    lastDamped = 20;
  }
  if (!(v > 0) || !std::isfinite(v)) return RefrigNA;
  // The critical volume serves as both the flatness scale and the clamp, so iterates below 0.1 vc
  // restart at 0.2 vc.
  double root = Solvers::VolumeNewton(*this, T, P, v, v, DeltaVRel * vc, 0.0005 * vc, vc, damping, lastDamped);
  if (!IsNA(root)) root = Solvers::PolishedRoot(*this, T, P, root);
  // Below the critical temperature and at or below the saturation pressure the
  // state is a vapour: a root denser than the critical volume means the
  // equation has no vapour root there.
  if (!IsNA(root) && T < CriticalTemperature && root < vc) {
    const double pSat = DewPressure(T);
    if (IsNA(pSat) || P <= pSat) return RefrigNA;
  }
  return root;
}

double TRefrigerant::LiquidVolume(double T, double P, double VGuess) {
  if (AnyNA({T, P})) return RefrigNA;
  const double Tc = CriticalTemperature;
  // Above Tc a liquid volume exists only when DenseFluid is set.
  if (!DenseFluid && T > Tc) return RefrigNA;
  const double vStart = T <= Tc ? SatLiquidVolume(T) : CriticalVolume;
  if (IsNA(vStart) || !(vStart > 0)) return RefrigNA;
  const double vs = VGuess > 0 ? VGuess : vStart;
  // The iteration always starts at vStart; VGuess only sets the convergence scale and the clamp
  // volume.
  const double v = Solvers::VolumeNewton(*this, T, P, vStart, vs, DeltaVRel * vStart, 1e-4 * vStart, vs, 0.2, 10);
  // Above Tc, or on failure, the root is returned without the liquid-branch test.
  if (IsNA(v) || T >= Tc) return v;
  return Solvers::IsLiquidRoot(*this, T, v) ? v : RefrigNA;
}

double TRefrigerant::VolumeFromTS(bool Vapor, double T, double s, double VGuess) {
  if (AnyNA({T, s})) return RefrigNA;
  const double vc = CriticalVolume;
  double v = VGuess;
  if (!(v > 0)) {
    // Vapor only selects the start: the saturated-liquid volume, the saturated-vapour volume below
    // 0.95 Tc, or else vc. Entropy is always evaluated with true.
    if (!Vapor)
      v = SatLiquidVolume(T);
    else
      v = T < 0.95 * CriticalTemperature ? SatVaporVolume(T, -1) : vc;
  }
  if (IsNA(v)) return RefrigNA;
  const double tol = 0.001 * vc;
  const double dv = 0.001 * vc;
  double step = 10 * tol;
  const double s0 = Entropy(true, T, v);
  if (IsNA(s0)) return RefrigNA;
  double f = s - s0;
  // Stops when the step falls to 0.001 vc or the entropy residual to 0.1; the first pass runs
  // unless the start already meets the residual test.
  for (int pass = 0; std::fabs(step) > tol && std::fabs(f) > 0.1; ++pass) {
    if (pass > MaxIterations) return RefrigNA;
    const double sv = Entropy(true, T, v);
    const double sv1 = Entropy(true, T, v + dv);
    if (AnyNA({sv, sv1})) return RefrigNA;
    f = s - sv;
    const double slope = ((s - sv1) - f) / dv;
    // A flat slope moves v by 5 tol. Passes 0 to 4 take a tenth of the Newton step.
    step = std::fabs(slope) <= 1e-8 ? 5 * tol : -f / slope;
    v = v + Damping(pass, 4, 0.1) * step;
    if (!std::isfinite(v)) return RefrigNA;
  }
  return v;
}

double TRefrigerant::EnthalpyPT(bool Vapor, double T, double P, double VGuess) {
  if (AnyNA({T, P})) return RefrigNA;
  // Vapor chooses which volume root the enthalpy is evaluated on.
  const double v = Volume(Vapor, T, P, VGuess);
  if (IsNA(v)) return RefrigNA;
  return RefrigResult(Enthalpy(true, T, v));
}

double TRefrigerant::EntropyPT(bool Vapor, double T, double P, double VGuess) {
  if (AnyNA({T, P})) return RefrigNA;
  const double v = Volume(Vapor, T, P, VGuess);
  if (IsNA(v)) return RefrigNA;
  return RefrigResult(Entropy(true, T, v));
}

// ---------------------------------------------------------------------------
// Heat capacities and sound.

double TRefrigerant::Cp(double T, double P, double VGuess) {
  if (AnyNA({T, P})) return RefrigNA;
  // Above the bubble pressure below Tc the state is a liquid: both enthalpies
  // on the liquid volume, never on a vapour-side root.
  bool liquid = false;
  if (T < CriticalTemperature) {
    const double pBubble = BubblePressure(T);
    if (IsNA(pBubble)) return RefrigNA;
    // The branch is decided once at T, so both enthalpies use the same root even if T + DeltaT
    // crosses saturation.
    liquid = P > pBubble;
  }
  const double h1 = EnthalpyPT(!liquid, T, P, VGuess);
  const double h2 = EnthalpyPT(!liquid, T + DeltaT, P, VGuess);
  if (AnyNA({h1, h2})) return RefrigNA;
  // A forward difference at constant P. For example, enthalpies 70 apart over 0.05 K give 1400.
  return RefrigResult((h2 - h1) / DeltaT);
}

double TRefrigerant::Cv(double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  const double dhdT = DhDT(T, v);
  const double dPdT = DPDT(T, v);
  if (AnyNA({dhdT, dPdT})) return RefrigNA;
  // Since h = u + P v, (dh/dT)_v = cv + v (dP/dT)_v, and this line solves that for cv.
  return RefrigResult(dhdT - v * dPdT);
}

// Both use the heat capacity at the state's own volume, so a liquid state
// never takes the heat capacity of a vapour-side root.
double TRefrigerant::SpeedOfSound(double T, double v, double P) {
  if (AnyNA({T, v, P})) return RefrigNA;
  const double cv = Cv(T, v);
  const double cp = Solvers::CpAtVolume(*this, T, v, cv);
  const double dPdv = DPDv(T, v);
  if (AnyNA({cp, cv, dPdv})) return RefrigNA;
  // c^2 = -v^2 (cp / cv) (dP/dv)_T for the mass-specific volume v; a negative radicand gives
  // RefrigNA.
  const double radicand = -v * v * (cp / cv) * dPdv;
  if (!(radicand >= 0)) return RefrigNA;
  return RefrigResult(std::sqrt(radicand));
}

double TRefrigerant::IsentropicExponent(double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  const double P = Pressure(true, T, v);
  if (IsNA(P)) return RefrigNA;
  const double cv = Cv(T, v);
  const double cp = Solvers::CpAtVolume(*this, T, v, cv);
  const double dPdv = DPDv(T, v);
  if (AnyNA({cp, cv, dPdv})) return RefrigNA;
  // k = -(v / P) (cp / cv) (dP/dv)_T, evaluated at the state's own volume.
  return RefrigResult(-(v / P) * (cp / cv) * dPdv);
}

// ---------------------------------------------------------------------------
// Saturated liquid.

double TRefrigerant::SatLiquidEnthalpy(double T, double VGuess) {
  if (AnyNA({T})) return RefrigNA;
  const double hg = SatVaporEnthalpy(T, VGuess);
  const double latent = LatentHeat(T);
  if (AnyNA({hg, latent})) return RefrigNA;
  // The saturated-liquid enthalpy is the saturated-vapour enthalpy minus the latent heat.
  return RefrigResult(hg - latent);
}

double TRefrigerant::SatLiquidEnthalpyP(double P, double TGuess, double VGuess) {
  if (AnyNA({P})) return RefrigNA;
  const double T = BubbleTemperature(P, TGuess);
  if (IsNA(T)) return RefrigNA;
  return SatLiquidEnthalpy(T, VGuess);
}

double TRefrigerant::SatLiquidEntropy(double T, double VGuess) {
  if (AnyNA({T})) return RefrigNA;
  const double sg = SatVaporEntropy(T, VGuess);
  const double latent = LatentHeat(T);
  if (AnyNA({sg, latent})) return RefrigNA;
  // Subtracts L / T, the entropy of vaporization at T.
  return RefrigResult(sg - latent / T);
}

double TRefrigerant::SatLiquidEntropyP(double P, double TGuess, double VGuess) {
  if (AnyNA({P})) return RefrigNA;
  const double T = BubbleTemperature(P, TGuess);
  if (IsNA(T)) return RefrigNA;
  return SatLiquidEntropy(T, VGuess);
}

double TRefrigerant::BubbleTemperature(double P, double TGuess) { return DewTemperature(P, TGuess); }

double TRefrigerant::SatLiquidVolumeP(double P, double TGuess) {
  if (AnyNA({P})) return RefrigNA;
  const double T = BubbleTemperature(P, TGuess);
  if (IsNA(T)) return RefrigNA;
  return RefrigResult(SatLiquidVolume(T));
}

double TRefrigerant::BubblePressure(double T) {
  if (AnyNA({T})) return RefrigNA;
  return RefrigResult(DewPressure(T));
}

double TRefrigerant::SatTemperatureFromLiquidVolume(double v, double TGuess) {
  if (AnyNA({v})) return RefrigNA;
  // Undamped Newton with a DeltaT forward difference, starting at 0.9 Tc. It stops when the step
  // is 0.01 K or less or the volume residual is within 0.01 vc, either tested before the last
  // update.
  double T = TGuess > 0 ? TGuess : 0.9 * CriticalTemperature;
  const double v0 = SatLiquidVolume(T);
  if (IsNA(v0)) return RefrigNA;
  double f = v0 - v;
  double step = 0.02;
  int passes = 0;
  while (std::fabs(step) > 0.01 && std::fabs(f) > 0.01 * CriticalVolume && passes < MaxIterations) {
    const double vl = SatLiquidVolume(T);
    const double vl1 = SatLiquidVolume(T + DeltaT);
    if (AnyNA({vl, vl1})) return RefrigNA;
    f = vl - v;
    step = -f / ((vl1 - vl) / DeltaT);
    T = T + step;
    if (!std::isfinite(T)) return RefrigNA;
    ++passes;
  }
  // Reaching MaxIterations passes gives RefrigNA.
  return passes < MaxIterations ? T : RefrigNA;
}

double TRefrigerant::SatTemperatureFromLiquidEnthalpy(double h, double /*TGuess*/) {
  if (AnyNA({h})) return RefrigNA;
  return Solvers::SatTemperatureByBisection(*this, false, h);
}

double TRefrigerant::SatTemperatureFromLiquidEntropy(double s, double /*TGuess*/) {
  if (AnyNA({s})) return RefrigNA;
  return Solvers::SatTemperatureByBisection(*this, true, s);
}

double TRefrigerant::SatLiquidCp(double T, double VGuess) {
  if (AnyNA({T})) return RefrigNA;
  const double h1 = SatLiquidEnthalpy(T, VGuess);
  const double h0 = SatLiquidEnthalpy(T - DeltaT, VGuess);
  if (AnyNA({h0, h1})) return RefrigNA;
  // A backward difference along the saturation line over DeltaT, so pressure changes with T here
  // and this is not a constant-pressure cp.
  return RefrigResult((h1 - h0) / DeltaT);
}

// ---------------------------------------------------------------------------
// Partial derivatives of the equation of state (forward differences).

namespace {

template <typename F>
double ForwardInT(F&& f, double T) {
  const double y0 = f(T);
  // The step is DeltaT = 0.05 K.
  const double y1 = f(T + DeltaT);
  if (AnyNA({y0, y1})) return RefrigNA;
  return RefrigResult((y1 - y0) / DeltaT);
}

template <typename F>
double ForwardInV(F&& f, double v) {
  // The step is relative: for v = 0.02 it is 2e-5.
  const double dv = DeltaVRel * v;
  const double y0 = f(v);
  const double y1 = f(v + dv);
  if (AnyNA({y0, y1})) return RefrigNA;
  return RefrigResult((y1 - y0) / dv);
}

}  // namespace

double TRefrigerant::DsDT(double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  return ForwardInT([&](double t) { return Entropy(true, t, v); }, T);
}
double TRefrigerant::DsDv(double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  return ForwardInV([&](double x) { return Entropy(true, T, x); }, v);
}
double TRefrigerant::DPDT(double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  return ForwardInT([&](double t) { return Pressure(true, t, v); }, T);
}
double TRefrigerant::DPDv(double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  return ForwardInV([&](double x) { return Pressure(true, T, x); }, v);
}
double TRefrigerant::DhDT(double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  return ForwardInT([&](double t) { return Enthalpy(true, t, v); }, T);
}
double TRefrigerant::DhDv(double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  return ForwardInV([&](double x) { return Enthalpy(true, T, x); }, v);
}

// ---------------------------------------------------------------------------
// Quality and two-phase mixtures.

namespace {

// (value - liquid value) / latent, the quality's common form; RefrigNA when
// either part is not available.
double QualityFrom(double numerator, double latent) {
  if (AnyNA({numerator, latent})) return RefrigNA;
  return RefrigResult(numerator / latent);
}

}  // namespace

TQualityAtT TRefrigerant::QualityFromPH(double P, double h, double TGuess) {
  TQualityAtT result;
  result.T = RefrigResult(DewTemperature(P, TGuess));
  if (IsNA(result.T)) return result;
  try {
    const double hl = SatLiquidEnthalpy(result.T, -1);
    // x = (h - hl) / L at the dew temperature of P. The value is not clamped, so states outside
    // the dome give x below 0 or above 1. T is kept even when x fails.
    result.x = QualityFrom(IsNA(hl) ? RefrigNA : h - hl, LatentHeat(result.T));
  } catch (...) {
    result.x = RefrigNA;
  }
  return result;
}

TQualityAtT TRefrigerant::QualityFromPS(double P, double s, double TGuess) {
  TQualityAtT result;
  result.T = RefrigResult(DewTemperature(P, TGuess));
  if (IsNA(result.T)) return result;
  try {
    const double sl = SatLiquidEntropy(result.T, -1);
    // Multiplying by T turns the entropy difference into an energy comparable with L, since sg -
    // sl = L / T.
    result.x = QualityFrom(IsNA(sl) ? RefrigNA : (s - sl) * result.T, LatentHeat(result.T));
  } catch (...) {
    result.x = RefrigNA;
  }
  return result;
}

TQualityAtP TRefrigerant::QualityFromTH(double T, double h) {
  if (AnyNA({T})) return {};
  TQualityAtP result;
  // The pressure is stored without an availability test, and x is computed from T whatever it
  // holds.
  result.P = RefrigResult(DewPressure(T));
  try {
    const double hl = SatLiquidEnthalpy(T, -1);
    result.x = QualityFrom(IsNA(hl) ? RefrigNA : h - hl, LatentHeat(T));
  } catch (...) {
    result.x = RefrigNA;
  }
  return result;
}

double TRefrigerant::QualityFromTP(double /*T*/, double /*P*/) { return RefrigNA; }

namespace {

double Mix(double x, double vapor, double liquid) {
  if (AnyNA({x, vapor, liquid})) return RefrigNA;
  // Linear in x between the saturated vapour and liquid values; x is not range-checked.
  return RefrigResult(x * vapor + (1 - x) * liquid);
}

}  // namespace

double TRefrigerant::TwoPhaseEnthalpy(double P, double x, double /*Third*/) {
  return Mix(x, SatVaporEnthalpyP(P, -1, -1), SatLiquidEnthalpyP(P, -1, -1));
}

double TRefrigerant::TwoPhaseEntropy(double P, double x, double /*Third*/) {
  return Mix(x, SatVaporEntropyP(P, -1, -1), SatLiquidEntropyP(P, -1, -1));
}

double TRefrigerant::TwoPhaseVolume(double P, double x, double /*Third*/) {
  // Both saturated volumes are taken at P, with the temperature found from P by DewTemperature.
  return Mix(x, SatVaporVolumeP(P, -1, -1), SatLiquidVolumeP(P, -1));
}

}  // namespace quelvor
