/*
 * Models a refrigerant blend with the cubic P = RT/(v-b) - a/(v(v+b)+c(v-b)) in molar units, and
 * solves bubble and dew points, flashes and (P, h) or (P, s) states by finite-difference Newton
 * iterations. The TRefrigerant overrides convert between per-kg and per-kmol values with MolarMass
 * and apply HOffset or SOffset. Composition holds the feed z; saturation and flash routines
 * overwrite LiquidComposition and VaporComposition with the phase compositions they reach. MixA,
 * MixB and MixC are read right after CalcParameters sets them for a composition and temperature.
 * Flashes first bracket the two-phase range with SolveSaturation.
 */
#include "refrigerant/CMixture.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "refrigerant/CubicEquationSolver.h"
#include "refrigerant/LinearEquationsSolver.h"

namespace quelvor {

namespace {

constexpr double R = RefrigMolarGasConstant;  // J/(kmol K)
// Temperature step of the caloric differences, K.
constexpr double DeltaT = 0.05;
// Pass limits of the iterations.
constexpr int SaturationPasses = 25;
constexpr int StatePasses = 51;
constexpr int SinglePhaseFlashPasses = 50;
constexpr int TwoPhaseFlashPasses = 49;
constexpr int PhaseSplitPasses = 99;
constexpr int TwoPhaseBisectionPasses = 20;
// Relative difference of the liquid and vapour volumes below which a
// saturation state is the trivial single-root solution.
constexpr double TrivialVolumeGap = 1e-2;
// Relative closeness of a flash target to the saturated-liquid value at
// which the state is the bubble point.
constexpr double BubblePointMatch = 1e-12;

// Solves J delta = rhs in place; false when J has a zero row.
bool SolveLinear(TLUMatrix J, int n, TLUVector& rhs) {
  // On return rhs holds the solution; any non-finite entry is also reported as failure so callers
  // can stop their iteration.
  TLUIndexVector index{};
  double parity = 1;
  bool singular = false;
  LUDecomposition(J, n, n, index, parity, singular);
  if (singular) return false;
  LUBackSubstitution(J, index, n, n, rhs);
  for (int i = 1; i <= n; ++i)
    if (!std::isfinite(rhs[i])) return false;
  return true;
}

// Keeps a composition field for the duration of a scope and restores it on
// every exit.
class TCompositionRestorer {
 public:
  // saved_ is a copy taken now; the destructor writes it back on return or exception alike.
  explicit TCompositionRestorer(TComposition& field) : field_(field), saved_(field) {}
  ~TCompositionRestorer() { field_ = saved_; }
  TCompositionRestorer(const TCompositionRestorer&) = delete;
  TCompositionRestorer& operator=(const TCompositionRestorer&) = delete;

 private:
  TComposition& field_;
  TComposition saved_;
};

// Moves fraction k of a composition by step, the last fraction compensating.
TComposition Shifted(TComposition x, int k, int n, double step) {
  // The sum of fractions is unchanged: (0.3, 0.7) with k = 1 and step 1e-5 becomes (0.30001,
  // 0.69999), so Jacobian columns perturb one independent fraction at a time.
  x[k] += step;
  x[n] -= step;
  return x;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and mixing rules.

TMixture::TMixture() { DenseFluid = true; }

void TMixture::CalcMixtureConstants() {
  // Mole-fraction averages of the component data; they replace whatever SetCriticalData last
  // stored.
  const int n = N();
  MolarMass = MixLinear(Composition, n, ComponentM);
  CriticalTemperature = MixLinear(Composition, n, ComponentTc);
  CriticalPressure = MixLinear(Composition, n, ComponentPc);
  CriticalVolume = MixLinear(Composition, n, ComponentVc);
}

void TMixture::SetComposition(const TComposition& z) {
  // Both phase compositions restart at the feed, so earlier phase results are discarded.
  Composition = z;
  VaporComposition = z;
  LiquidComposition = z;
}

void TMixture::SetInteractions(double k12, double k13, double k23) {
  // Kij is kept symmetric; only three components can be given interactions here.
  Kij[1][2] = Kij[2][1] = k12;
  Kij[1][3] = Kij[3][1] = k13;
  Kij[2][3] = Kij[3][2] = k23;
}

void TMixture::SetCriticalData(const TRefrigerantConstants& c) {
  MolarMass = c.MolarMass;
  CriticalTemperature = c.CriticalTemperature;
  CriticalPressure = c.CriticalPressure;
  CriticalVolume = c.CriticalVolume;
}

double TMixture::MixLinear(const TComposition& x, int n, const TComponentTable& values) {
  double sum = 0;
  for (int i = 1; i <= n; ++i) sum += x[i] * values[i];
  return sum;
}

double TMixture::MixAttraction(const TComposition& x, int n, double T, TComponentMatrix& a) {
  // Diagonal terms first, since the off-diagonal geometric means need both a[i][i] and a[j][j]; a
  // is also returned to the caller.
  for (int i = 1; i <= n; ++i) a[i][i] = Alpha(i, T) * ComponentAc[i];
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) a[i][j] = a[j][i] = std::sqrt(a[i][i] * a[j][j]) * (1 - Kij[i][j]);
  double sum = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) sum += x[i] * x[j] * a[i][j];
  return sum;
}

double TMixture::MixAttractionSlope(const TComposition& x, int n, double T, bool useKij) {
  TComponentTable alpha{};
  TComponentTable slope{};
  for (int i = 1; i <= n; ++i) {
    alpha[i] = Alpha(i, T);
    slope[i] = AlphaSlope(i, T);
  }
  double sum = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      const double k = useKij ? Kij[i][j] : 0.0;
      // This is d/dT of sqrt(Ac_i Ac_j alpha_i alpha_j), which by the chain rule is half the Ac
      // root over the alpha root times (alpha_i alpha_j' + alpha_j alpha_i'); useKij = false drops
      // the (1 - kij) factor.
      sum += 0.5 * x[i] * x[j] * (1 - k) * std::sqrt(ComponentAc[i] * ComponentAc[j] / (alpha[i] * alpha[j])) *
             (alpha[i] * slope[j] + alpha[j] * slope[i]);
    }
  return sum;
}

TComposition TMixture::Normalised(TComposition x) const {
  const int n = N();
  double sum = 0;
  // The incoming last fraction is ignored and replaced: (0.25, 0.5, anything) becomes (0.25, 0.5,
  // 0.25).
  for (int k = 1; k < n; ++k) sum += x[k];
  x[n] = 1 - sum;
  return x;
}

bool TMixture::IsMixture(const TComposition& z) const {
  for (int i = 1; i <= N(); ++i)
    if (z[i] > 1e-6 && z[i] < 0.999999) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Equation of state, roots, fugacities.

double TMixture::MixturePressure(const TComposition& x, double T, double v) {
  // CalcParameters sets MixA, MixB and MixC for x at T; Fugacities and MolarCaloric rely on them
  // still being in place after this call.
  CalcParameters(x, N(), T);
  const double a = MixA, b = MixB, c = MixC;
  const double P = R * T / (v - b) - a / (v * (v + b) + c * (v - b));
  return RefrigResult(P);
}

void TMixture::CubicCoefficients(const TComposition& x, double T, double P) {
  CalcParameters(x, N(), T);
  const double RT = R * T;
  // Dimensionless A, B and C turn the equation into a cubic in Z = Pv/RT with leading coefficient
  // 1.
  const double A = MixA * P / (RT * RT);
  const double B = MixB * P / RT;
  const double C = MixC * P / RT;
  CubicCoeffs[1] = C - 1;
  CubicCoeffs[2] = A - 2 * B * C - B - C - B * B;
  CubicCoeffs[3] = B * B * C + B * C - A * B;
}

double TMixture::VaporMolarVolume(const TComposition& x, double T, double P) {
  if (AnyNA({T, P}) || !(T > 0) || !(P > 0)) return RefrigNA;
  CubicCoefficients(x, T, P);
  // The largest root is taken as the vapour; with only one real root the liquid call at 503 gets
  // the same value.
  const double Z = CubicRoots(1, CubicCoeffs[1], CubicCoeffs[2], CubicCoeffs[3]).Largest;
  if (IsNA(Z) || !(Z > 0)) return RefrigNA;
  return RefrigResult(Z * R * T / P);
}

double TMixture::LiquidMolarVolume(const TComposition& x, double T, double P) {
  if (AnyNA({T, P}) || !(T > 0) || !(P > 0)) return RefrigNA;
  CubicCoefficients(x, T, P);
  const double Z = CubicRoots(1, CubicCoeffs[1], CubicCoeffs[2], CubicCoeffs[3]).Smallest;
  if (IsNA(Z) || !(Z > 0)) return RefrigNA;
  return RefrigResult(Z * R * T / P);
}

bool TMixture::Fugacities(const TComposition& x, double T, double v, TComponentTable& f) {
  if (AnyNA({T, v})) return false;
  const int n = N();
  const double P = MixturePressure(x, T, v);
  if (IsNA(P)) return false;
  const double RT = R * T;
  const double Z = P * v / RT;
  // MixturePressure left the parameters of x at T in place.
  const double a = MixA, b = MixB, c = MixC;
  // With this d and h, h^2 - d^2 equals v^2 + (b+c)v - bc, the attractive denominator, which lets
  // the integral be written with log((h+d)/(h-d)).
  const double d = std::sqrt(b * c + (b + c) * (b + c) / 4);
  const double h = v + (b + c) / 2;
  const double B = b * P / RT;
  const double h2d2 = h * h - d * d;
  const double ratio = (h + d) / (h - d);
  // The logs of Z - B and of the ratio need positive arguments, and d divides below.
  if (!(Z - B > 0) || !(ratio > 0) || !(d > 0)) return false;
  const double L = std::log(ratio);
  for (int i = 1; i <= n; ++i) {
    double S = 0;
    // S is the composition-weighted row i of Aij.
    for (int j = 1; j <= n; ++j) S += x[j] * Aij[i][j];
    const double bi = ComponentB[i], ci = ComponentC[i];
    const double RTlnPhi = -RT * std::log(Z - B) + RT * bi / (v - b) - S * L / d + a * (bi + ci) / (2 * h2d2) +
                           a / (8 * d * d * d) * (ci * (3 * b + c) + bi * (b + 3 * c)) * (L - 2 * h * d / h2d2);
    // f_i = x_i P phi_i, with RT ln phi_i from the expression above.
    f[i] = x[i] * P * std::exp(RTlnPhi / RT);
    if (!std::isfinite(f[i])) return false;
  }
  return true;
}

double TMixture::Fugacity(const TComposition& x, int i, double T, double v) {
  TComponentTable f{};
  // An index outside 1..N or a failed fugacity calculation gives RefrigNA.
  if (i < 1 || i > N() || !Fugacities(x, T, v, f)) return RefrigNA;
  return f[i];
}

// ---------------------------------------------------------------------------
// Caloric properties.

double TMixture::MolarCaloric(TCaloric kind, const TComposition& x, double v, double T) {
  if (AnyNA({T, v}) || !(T > 0)) return RefrigNA;
  const int n = N();
  const double P = MixturePressure(x, T, v);
  if (IsNA(P)) return RefrigNA;
  const double RT = R * T;
  const double Z = P * v / RT;
  const double b = MixB, c = MixC;
  const double d = std::sqrt(b * c + (b + c) * (b + c) / 4);
  // m and o are ((b+c)/2 -+ d) P/RT, so (Z+m)/(Z+o) equals (h-d)/(h+d) in volume terms.
  const double m = ((b + c) / 2 - d) * P / RT;
  const double o = ((b + c) / 2 + d) * P / RT;
  const double a = MixtureA(x, n, T);
  const double aSlope = MixtureASlope(x, n, T);
  const double logRatio = std::log((Z + m) / (Z + o));
  if (AnyNA({a, aSlope, logRatio}) || !(d > 0)) return RefrigNA;

  if (kind == TCaloric::Enthalpy) {
    const double ideal = IdealGasEnthalpy(x, n, T);
    if (IsNA(ideal)) return RefrigNA;
    // Residual enthalpy from the attraction integral, plus the ideal-gas value and P v.
    return RefrigResult((a - T * aSlope) / (2 * d) * logRatio + ideal + P * v);
  }
  const double B = b * P / RT;
  const double ideal = IdealGasEntropy(x, n, T);
  const double pressureTerm = std::log((Z - B) / P);
  if (AnyNA({ideal, pressureTerm})) return RefrigNA;
  double mixing = 0;
  for (int i = 1; i <= n; ++i)
    if (x[i] > 1e-5) mixing += x[i] * std::log(x[i]);
  return RefrigResult(R * pressureTerm - aSlope / (2 * d) * logRatio + ideal - R * mixing);
}

double TMixture::MolarEnthalpy(const TComposition& x, double v, double T) {
  return MolarCaloric(TCaloric::Enthalpy, x, v, T);
}

double TMixture::MolarEntropy(const TComposition& x, double v, double T) {
  return MolarCaloric(TCaloric::Entropy, x, v, T);
}

double TMixture::MolarCp(double T, double P) {
  // Uses the feed Composition, whatever composition other callers pass; cp is a forward difference
  // at fixed P over DeltaT = 0.05 K.
  const double v1 = VaporMolarVolume(Composition, T, P);
  const double h1 = MolarEnthalpy(Composition, v1, T);
  const double v2 = VaporMolarVolume(Composition, T + DeltaT, P);
  const double h2 = MolarEnthalpy(Composition, v2, T + DeltaT);
  if (AnyNA({h1, h2})) return RefrigNA;
  return RefrigResult((h2 - h1) / DeltaT);
}

double TMixture::MolarCv(const TComposition& x, double v, double T) {
  const double h1 = MolarEnthalpy(x, v, T);
  const double h2 = MolarEnthalpy(x, v, T + DeltaT);
  const double p1 = MixturePressure(x, T, v);
  const double p2 = MixturePressure(x, T + DeltaT, v);
  if (AnyNA({h1, h2, p1, p2})) return RefrigNA;
  // At fixed v, du/dT = dh/dT - v dP/dT, since u = h - P v.
  return RefrigResult((h2 - h1) / DeltaT - v * (p2 - p1) / DeltaT);
}

double TMixture::MixtureSpeedOfSound(const TComposition& x, double T, double P) {
  const double v = VaporMolarVolume(x, T, P);
  if (IsNA(v)) return RefrigNA;
  // A 1% volume step gives the isothermal slope dP/dv.
  const double dv = 0.01 * v;
  const double cp = MolarCp(T, P);
  const double cv = MolarCv(x, v, T);
  const double p1 = MixturePressure(x, T, v);
  const double p2 = MixturePressure(x, T, v + dv);
  if (AnyNA({cp, cv, p1, p2})) return RefrigNA;
  const double dPdv = (p2 - p1) / dv;
  // c^2 = -v^2 (cp/cv) (dP/dv)_T / M; with molar v and M in kg/kmol the result is in m^2/s^2.
  const double radicand = -v * v * (cp / cv) * dPdv / MixLinear(x, N(), ComponentM);
  if (!(radicand >= 0)) return RefrigNA;
  return RefrigResult(std::sqrt(radicand));
}

double TMixture::SatLiquidMolarCp(const TComposition& x, double T) {
  // The bubble pressure at T is held for both points, so the difference is at constant pressure.
  const double P = SolveSaturation(TSaturationKind::BubblePressure, x, T).Value;
  if (IsNA(P)) return RefrigNA;
  const double h1 = MolarEnthalpy(x, LiquidMolarVolume(x, T, P), T);
  const double h2 = MolarEnthalpy(x, LiquidMolarVolume(x, T + DeltaT, P), T + DeltaT);
  if (AnyNA({h1, h2})) return RefrigNA;
  return RefrigResult((h2 - h1) / DeltaT);
}

// ---------------------------------------------------------------------------
// States from pressure and entropy or enthalpy: Newton in (T, v).

TStateTV TMixture::MolarState(TCaloric kind, const TComposition& x, double P, double target) {
  if (AnyNA({P, target}) || !(P > 0)) return {};
  const bool entropy = kind == TCaloric::Entropy;
  const double TcMean = MixLinear(x, N(), ComponentTc);
  // Entropy starts at the mean critical temperature, enthalpy at 0.8 of it; v starts from the
  // ideal-gas law.
  double T = entropy ? TcMean : 0.8 * TcMean;
  double v = R * T / P;
  const double tolV = 1e-4 * v;
  // The first 11 (entropy) or 10 (enthalpy) passes take a fifth of the Newton step.
  const int lastDamped = entropy ? 10 : 9;
  const double residualTolerance = entropy ? 1.0 : 100.0;
  auto caloric = [&](double t, double vol) { return MolarCaloric(kind, x, vol, t); };
  for (int pass = 0; pass < StatePasses; ++pass) {
    const double dv = 0.001 * v;
    const double y0 = caloric(T, v);
    const double yT = caloric(T + DeltaT, v);
    const double yV = caloric(T, v + dv);
    const double p0 = MixturePressure(x, T, v);
    const double pT = MixturePressure(x, T + DeltaT, v);
    const double pV = MixturePressure(x, T, v + dv);
    if (AnyNA({y0, yT, yV, p0, pT, pV})) return {};
    const double r1 = y0 - target, r2 = p0 - P;
    // The Jacobian is [[a, b], [c, e]] for the residuals (caloric, pressure); Cramer's rule gives
    // the steps in T and v below.
    const double a = (yT - y0) / DeltaT, b = (yV - y0) / dv;
    const double c = (pT - p0) / DeltaT, e = (pV - p0) / dv;
    const double det = a * e - b * c;
    const double damping = pass <= lastDamped ? 0.2 : 1.0;
    const double Tn = T - damping * (e * r1 - b * r2) / det;
    const double vn = v - damping * (a * r2 - c * r1) / det;
    if (AnyNA({Tn, vn})) return {};
    // All four tests must pass; the caloric tolerance is 1 J/(kmol K) for entropy and 100 J/kmol
    // for enthalpy.
    if (std::fabs(Tn - T) < 0.01 && std::fabs(vn - v) < tolV && std::fabs(r2) / P < 1e-4 &&
        std::fabs(r1) < residualTolerance)
      return {Tn, vn};
    T = Tn;
    v = vn;
  }
  return {};
}

TStateTV TMixture::MolarStateFromPS(const TComposition& x, double P, double s) {
  return MolarState(TCaloric::Entropy, x, P, s);
}

TStateTV TMixture::MolarStateFromPH(const TComposition& x, double P, double h) {
  return MolarState(TCaloric::Enthalpy, x, P, h);
}

// ---------------------------------------------------------------------------
// Bubble and dew points: Newton on the equality of fugacities in T or P and
// the incipient phase's fractions.

TMixture::TSaturation TMixture::SolveSaturation(TSaturationKind kind, TComposition known, double given) {
  TSaturation result;
  const int n = N();
  // Only the first n - 1 known fractions count; the last is rebuilt as one minus their sum.
  known = Normalised(known);
  if (IsNA(given) || !(given > 0)) return result;

  const bool temperatureSought =
      kind == TSaturationKind::BubbleTemperature || kind == TSaturationKind::DewTemperature;
  const bool liquidKnown = kind == TSaturationKind::BubbleTemperature || kind == TSaturationKind::BubblePressure;
  // Per-component estimates anchored at the critical point with a 1/T slope of 2500: P = Pc gives
  // T = Tc, and P = Pc/e gives 1/T = 1/Tc + 1/2500.
  auto componentT = [&](int i, double P) { return 1 / (1 / ComponentTc[i] - std::log(P / ComponentPc[i]) / 2500); };
  auto componentP = [&](int i, double T) { return ComponentPc[i] * std::exp(2500 * (1 / ComponentTc[i] - 1 / T)); };

  double T = 0, P = 0;
  TComposition incipient{};
  if (temperatureSought) {
    P = given;
    // Start from mole-fraction-weighted component temperatures or pressures.
    for (int i = 1; i <= n; ++i) T += known[i] * componentT(i, P);
  } else {
    T = given;
    for (int i = 1; i <= n; ++i) P += known[i] * componentP(i, T);
  }
  // Raoult-style starting guesses for the incipient phase: y = x P_i/P for bubble points, x = y
  // P/P_i for dew temperature, and the known composition itself for dew pressure.
  for (int k = 1; k < n; ++k) {
    if (kind == TSaturationKind::DewTemperature)
      incipient[k] = P * known[k] / componentP(k, T);
    else if (kind == TSaturationKind::DewPressure)
      incipient[k] = known[k];
    else
      incipient[k] = known[k] * componentP(k, T) / P;
  }
  incipient = Normalised(incipient);
  result.Incipient = incipient;

  struct TSteps {
    double Variable, Fraction, DampingBase, VariableTolerance;
  };
  // Per kind: finite-difference step of T (K) or P (Pa), fraction step, damping base, and
  // convergence tolerance on the T or P step.
  TSteps steps{};
  switch (kind) {
    case TSaturationKind::BubbleTemperature: steps = {0.001, 1e-5, 0.9, 0.1}; break;
    case TSaturationKind::DewTemperature: steps = {0.001, 1e-5, 0.8, 0.1}; break;
    case TSaturationKind::BubblePressure: steps = {100, 0.001, 0.9, 1000}; break;
    case TSaturationKind::DewPressure: steps = {10, 1e-5, 0.9, 100}; break;
  }
  constexpr double FractionTolerance = 0.001;

  // F_j = f_j(liquid) - f_j(vapour) at (t, p) with the incipient phase inc.
  double liquidVolume = 0, vaporVolume = 0;
  // As a side effect the lambda stores the two volumes of its latest call in liquidVolume and
  // vaporVolume.
  auto residuals = [&](double t, double p, const TComposition& inc, TLUVector& F) {
    const TComposition& liquid = liquidKnown ? known : inc;
    const TComposition& vapor = liquidKnown ? inc : known;
    TComponentTable fl{}, fv{};
    liquidVolume = LiquidMolarVolume(liquid, t, p);
    vaporVolume = VaporMolarVolume(vapor, t, p);
    if (AnyNA({liquidVolume, vaporVolume}) || !Fugacities(liquid, t, liquidVolume, fl) ||
        !Fugacities(vapor, t, vaporVolume, fv))
      return false;
    for (int j = 1; j <= n; ++j) F[j] = fl[j] - fv[j];
    return true;
  };

  for (int pass = 1; pass <= SaturationPasses; ++pass) {
    TLUVector F{};
    if (!residuals(T, P, incipient, F)) return result;
    // Where the cubic has a single root both "phases" are one fluid and the
    // fugacities agree trivially: that is no saturation state.
    const double stateVolumeGap = std::fabs(vaporVolume - liquidVolume);
    TLUMatrix J{};
    TLUVector Fs{};
    const bool shiftedOk = temperatureSought ? residuals(T + steps.Variable, P, incipient, Fs)
                                             : residuals(T, P + steps.Variable, incipient, Fs);
    if (!shiftedOk) return result;
    // Column 1 is the derivative by T or P; columns 2..n are those by the first n - 1 incipient
    // fractions, giving n equations in n unknowns.
    for (int j = 1; j <= n; ++j) J[j][1] = (Fs[j] - F[j]) / steps.Variable;
    for (int k = 1; k < n; ++k) {
      if (!residuals(T, P, Shifted(incipient, k, n, steps.Fraction), Fs)) return result;
      for (int j = 1; j <= n; ++j) J[j][k + 1] = (Fs[j] - F[j]) / steps.Fraction;
    }
    TLUVector delta{};
    for (int j = 1; j <= n; ++j) delta[j] = -F[j];
    if (!SolveLinear(J, n, delta)) return result;

    // The damping grows with the pass: base 0.9 gives 0.1 on pass 1, 0.55 on pass 2 and 0.91 on
    // pass 10.
    const double damping = 1 - steps.DampingBase / pass;
    if (temperatureSought)
      T += damping * delta[1];
    else
      P += damping * delta[1];
    double largestFractionStep = 0;
    for (int k = 1; k < n; ++k) {
      incipient[k] += damping * delta[k + 1];
      largestFractionStep = std::max(largestFractionStep, std::fabs(delta[k + 1]));
    }
    incipient = Normalised(incipient);
    result.Incipient = incipient;
    // Convergence is tested on the undamped step, so damping alone cannot fake it.
    if (std::fabs(delta[1]) < steps.VariableTolerance && largestFractionStep < FractionTolerance) {
      // A result found in the last allowed pass does not count.
      const bool distinctPhases = stateVolumeGap > TrivialVolumeGap * vaporVolume;
      if (pass < SaturationPasses && distinctPhases) result.Value = RefrigResult(temperatureSought ? T : P);
      return result;
    }
  }
  return result;
}

// ---------------------------------------------------------------------------
// Flashes. At fixed P the unknown is T (FlashPH, FlashPS); at fixed T it is P
// (FlashTH). The saturated states of z bound the two-phase range.

TMixture::TFlashResult TMixture::FlashAtP(TCaloric kind, const TComposition& z, double P, double target) {
  TFlashResult result;
  if (AnyNA({P, target})) return result;
  const int n = N();
  // The bubble and dew temperatures at P bound the two-phase range; their phase compositions seed
  // the two-phase Newton.
  const TSaturation bubble = SolveSaturation(TSaturationKind::BubbleTemperature, z, P);
  const TSaturation dew = SolveSaturation(TSaturationKind::DewTemperature, z, P);
  const double Tb = bubble.Value, Td = dew.Value;
  if (AnyNA({Tb, Td})) return result;
  const double satLiquid = MolarCaloric(kind, z, LiquidMolarVolume(z, Tb, P), Tb);
  const double satVapor = MolarCaloric(kind, z, VaporMolarVolume(z, Td, P), Td);
  if (AnyNA({satLiquid, satVapor})) return result;
  // Linear interpolation between the saturated values, used as Quality also for single-phase
  // results: with satLiquid 200, satVapor 400 and target 450 it is 1.25.
  const double lever = RefrigResult((target - satLiquid) / (satVapor - satLiquid));

  // Newton in T on a single phase of z, slope by a 0.001 K forward difference.
  auto singlePhase = [&](bool liquid, double T, int lastDamped) {
    auto value = [&](double t) {
      const double v = liquid ? LiquidMolarVolume(z, t, P) : VaporMolarVolume(z, t, P);
      return MolarCaloric(kind, z, v, t);
    };
    for (int pass = 0; pass < SinglePhaseFlashPasses; ++pass) {
      const double y0 = value(T);
      const double y1 = value(T + 0.001);
      if (AnyNA({y0, y1})) return RefrigNA;
      const double step = -(y0 - target) / ((y1 - y0) / 0.001);
      T += (pass <= lastDamped ? 0.2 : 1.0) * step;
      if (!std::isfinite(T)) return RefrigNA;
      // Converged when the undamped Newton step is at most 0.01 K; the result is the updated T.
      if (std::fabs(step) <= 0.01) return T;
    }
    return RefrigNA;
  };
  auto singlePhaseResult = [&](double T) {
    SetComposition(z);
    result.Value = T;
    result.Quality = IsNA(T) ? RefrigNA : lever;
    return result;
  };

  // A pure component has no glide: inside the saturated range the result is the bubble temperature
  // with the lever quality.
  if (!IsMixture(z)) {
    if (target < satLiquid) return singlePhaseResult(singlePhase(true, Tb, 2));
    if (target > satVapor) return singlePhaseResult(singlePhase(false, Td, 2));
    return singlePhaseResult(Tb);
  }
  if (target < satLiquid) return singlePhaseResult(singlePhase(true, Tb, 1));
  // A target equal to the saturated-liquid value within a relative 1e-12 is the bubble point,
  // quality 0.
  if (std::fabs(target - satLiquid) <= BubblePointMatch * std::fabs(satLiquid)) {
    // The bubble point itself.
    SetComposition(z);
    result.Value = Tb;
    result.Quality = 0;
    return result;
  }
  if (target >= satVapor) return singlePhaseResult(singlePhase(false, Td, 2));
  // A glide under 0.1 K returns the midpoint temperature with the lever quality.
  if (Td - Tb < 0.1) return singlePhaseResult((Tb + Td) / 2);

  // Two phases: Newton on T, the liquid x and the vapour y (first n - 1
  // fractions each) with n fugacity equalities and n - 1 lever rows.
  const int size = 2 * n - 1;
  double T = (Tb + Td) / 2;
  // The liquid in equilibrium with the dew-point vapour and the vapour in equilibrium with the
  // bubble-point liquid start the phase compositions.
  TComposition x = Normalised(dew.Incipient);
  TComposition y = Normalised(bubble.Incipient);
  double quality = RefrigNA;
  auto equations = [&](double t, const TComposition& xl, const TComposition& yv, TLUVector& F, double* q) {
    const double vl = LiquidMolarVolume(xl, t, P);
    const double vv = VaporMolarVolume(yv, t, P);
    TComponentTable fl{}, fv{};
    if (AnyNA({vl, vv}) || !Fugacities(xl, t, vl, fl) || !Fugacities(yv, t, vv, fv)) return false;
    const double hl = MolarCaloric(kind, xl, vl, t);
    const double hv = MolarCaloric(kind, yv, vv, t);
    if (AnyNA({hl, hv})) return false;
    for (int j = 1; j <= n; ++j) F[j] = fl[j] - fv[j];
    // Lever rows: (target - hl)(y - x) = (hv - hl)(z - x) for each independent component, so the
    // caloric quality matches each material balance.
    for (int k = 1; k < n; ++k) F[n + k] = (target - hl) * (yv[k] - xl[k]) - (hv - hl) * (z[k] - xl[k]);
    // Quality comes only from the unshifted call; the shifted calls pass nullptr.
    if (q) *q = RefrigResult((target - hl) / (hv - hl));
    return true;
  };
  constexpr double FractionStep = 1e-8;
  for (int pass = 0; pass < TwoPhaseFlashPasses; ++pass) {
    TLUVector F{}, Fs{};
    TLUMatrix J{};
    // Unknown order: column 1 is T, columns 2..n the liquid fractions, columns n+1..2n-1 the
    // vapour fractions.
    bool ok = equations(T, x, y, F, &quality) && equations(T + 0.001, x, y, Fs, nullptr);
    for (int j = 1; ok && j <= size; ++j) J[j][1] = (Fs[j] - F[j]) / 0.001;
    for (int k = 1; ok && k < n; ++k) {
      ok = equations(T, Shifted(x, k, n, FractionStep), y, Fs, nullptr);
      for (int j = 1; ok && j <= size; ++j) J[j][1 + k] = (Fs[j] - F[j]) / FractionStep;
      ok = ok && equations(T, x, Shifted(y, k, n, FractionStep), Fs, nullptr);
      for (int j = 1; ok && j <= size; ++j) J[j][n + k] = (Fs[j] - F[j]) / FractionStep;
    }
    TLUVector delta{};
    for (int j = 1; j <= size; ++j) delta[j] = -F[j];
    // A failed evaluation or singular Jacobian ends with an empty result, while phase compositions
    // from earlier passes stay stored.
    if (!ok || !SolveLinear(J, size, delta)) break;
    // These steps are undamped, unlike those of FlashTH and FlashTP.
    T += delta[1];
    double largestFractionStep = 0;
    for (int k = 1; k < n; ++k) {
      x[k] += delta[1 + k];
      y[k] += delta[n + k];
      largestFractionStep = std::max({largestFractionStep, std::fabs(delta[1 + k]), std::fabs(delta[n + k])});
    }
    x = Normalised(x);
    y = Normalised(y);
    // The phase compositions are stored every pass, so they hold the latest iterate even without
    // convergence.
    LiquidComposition = x;
    VaporComposition = y;
    if (std::fabs(delta[1]) <= 0.01 && largestFractionStep <= 1e-5) {
      result.Value = RefrigResult(T);
      result.Quality = IsNA(result.Value) ? RefrigNA : quality;
      return result;
    }
  }
  return result;
}

TMixture::TFlashResult TMixture::FlashTH(const TComposition& z, double T, double h) {
  TFlashResult result;
  if (AnyNA({T, h})) return result;
  const int n = N();
  // At fixed T the bounds are the bubble and dew pressures, with Pb above Pd for the two-phase
  // range.
  const TSaturation bubble = SolveSaturation(TSaturationKind::BubblePressure, z, T);
  const TSaturation dew = SolveSaturation(TSaturationKind::DewPressure, z, T);
  const double Pb = bubble.Value, Pd = dew.Value;
  if (AnyNA({Pb, Pd})) return result;
  const double hl = MolarEnthalpy(z, LiquidMolarVolume(z, T, Pb), T);
  const double hv = MolarEnthalpy(z, VaporMolarVolume(z, T, Pd), T);
  if (AnyNA({hl, hv})) return result;
  const double lever = RefrigResult((h - hl) / (hv - hl));

  // Newton in P on a single phase of z, slope by a 10 Pa forward difference.
  auto singlePhase = [&](bool liquid, double P, int lastDamped) {
    auto value = [&](double p) {
      const double v = liquid ? LiquidMolarVolume(z, T, p) : VaporMolarVolume(z, T, p);
      return MolarEnthalpy(z, v, T);
    };
    for (int pass = 0; pass < SinglePhaseFlashPasses; ++pass) {
      const double y0 = value(P);
      const double y1 = value(P + 10);
      if (AnyNA({y0, y1})) return RefrigNA;
      const double step = -(y0 - h) / ((y1 - y0) / 10);
      P += (pass <= lastDamped ? 0.2 : 1.0) * step;
      if (!std::isfinite(P)) return RefrigNA;
      // Converged when the undamped step is at most 100 Pa.
      if (std::fabs(step) <= 100) return P;
    }
    return RefrigNA;
  };
  auto singlePhaseResult = [&](double P) {
    SetComposition(z);
    result.Value = P;
    result.Quality = IsNA(P) ? RefrigNA : lever;
    return result;
  };

  if (!IsMixture(z)) {
    if (h < hl) return singlePhaseResult(singlePhase(true, Pb, 2));
    if (h > hv) return singlePhaseResult(singlePhase(false, Pd, 2));
    return singlePhaseResult(Pb);
  }
  if (h < hl) return singlePhaseResult(singlePhase(true, Pb, 1));
  if (std::fabs(h - hl) <= BubblePointMatch * std::fabs(hl)) {
    SetComposition(z);
    result.Value = Pb;
    result.Quality = 0;
    return result;
  }
  if (h >= hv) return singlePhaseResult(singlePhase(false, Pd, 2));
  // A pressure glide under 100 Pa returns the midpoint pressure with the lever quality.
  if (Pb - Pd < 100) return singlePhaseResult((Pb + Pd) / 2);

  const int size = 2 * n - 1;
  double P = (Pb + Pd) / 2;
  TComposition x = Normalised(dew.Incipient);
  TComposition y = Normalised(bubble.Incipient);
  double quality = RefrigNA;
  auto equations = [&](double p, const TComposition& xl, const TComposition& yv, TLUVector& F, double* q) {
    const double vl = LiquidMolarVolume(xl, T, p);
    const double vv = VaporMolarVolume(yv, T, p);
    TComponentTable fl{}, fv{};
    if (AnyNA({vl, vv}) || !Fugacities(xl, T, vl, fl) || !Fugacities(yv, T, vv, fv)) return false;
    const double hlx = MolarEnthalpy(xl, vl, T);
    const double hvy = MolarEnthalpy(yv, vv, T);
    if (AnyNA({hlx, hvy})) return false;
    for (int j = 1; j <= n; ++j) F[j] = fl[j] - fv[j];
    for (int k = 1; k < n; ++k) F[n + k] = (h - hlx) * (yv[k] - xl[k]) - (hvy - hlx) * (z[k] - xl[k]);
    if (q) *q = RefrigResult((h - hlx) / (hvy - hlx));
    return true;
  };
  constexpr double FractionStep = 1e-8;
  for (int pass = 1; pass <= TwoPhaseFlashPasses; ++pass) {
    TLUVector F{}, Fs{};
    TLUMatrix J{};
    // Same layout as FlashAtP, with P in column 1 and a 10 Pa step for its column.
    bool ok = equations(P, x, y, F, &quality) && equations(P + 10, x, y, Fs, nullptr);
    for (int j = 1; ok && j <= size; ++j) J[j][1] = (Fs[j] - F[j]) / 10;
    for (int k = 1; ok && k < n; ++k) {
      ok = equations(P, Shifted(x, k, n, FractionStep), y, Fs, nullptr);
      for (int j = 1; ok && j <= size; ++j) J[j][1 + k] = (Fs[j] - F[j]) / FractionStep;
      ok = ok && equations(P, x, Shifted(y, k, n, FractionStep), Fs, nullptr);
      for (int j = 1; ok && j <= size; ++j) J[j][n + k] = (Fs[j] - F[j]) / FractionStep;
    }
    TLUVector delta{};
    for (int j = 1; j <= size; ++j) delta[j] = -F[j];
    if (!ok || !SolveLinear(J, size, delta)) break;
    // Damped as in SolveSaturation: 0.1 of the step on pass 1, 0.55 on pass 2.
    const double damping = 1 - 0.9 / pass;
    P += damping * delta[1];
    double largestFractionStep = 0;
    for (int k = 1; k < n; ++k) {
      x[k] += damping * delta[1 + k];
      y[k] += damping * delta[n + k];
      largestFractionStep = std::max({largestFractionStep, std::fabs(delta[1 + k]), std::fabs(delta[n + k])});
    }
    x = Normalised(x);
    y = Normalised(y);
    LiquidComposition = x;
    VaporComposition = y;
    if (std::fabs(delta[1]) <= 100 && largestFractionStep <= 1e-5) {
      result.Value = RefrigResult(P);
      result.Quality = IsNA(result.Value) ? RefrigNA : quality;
      return result;
    }
  }
  return result;
}

double TMixture::FlashTP(const TComposition& z, double T, double P) {
  if (AnyNA({T, P})) return RefrigNA;
  const int n = N();
  const TSaturation bubble = SolveSaturation(TSaturationKind::BubblePressure, z, T);
  const TSaturation dew = SolveSaturation(TSaturationKind::DewPressure, z, T);
  const double Pb = bubble.Value, Pd = dew.Value;
  if (AnyNA({Pb, Pd})) return RefrigNA;
  if (!IsMixture(z)) {
    SetComposition(z);
    // A pure component gives 0.5 strictly between the dew and bubble pressures and RefrigNA
    // otherwise; no phase split is computed.
    return (P > Pd && P < Pb) ? 0.5 : RefrigNA;
  }
  // On or outside the saturation pressures, or with a glide under 100 Pa, there is no two-phase
  // split to solve.
  if (P >= Pb || P <= Pd || Pb - Pd < 100) {
    SetComposition(z);
    return RefrigNA;
  }

  // Newton on x, y (first n - 1 fractions each) and the vapour fraction beta:
  // n fugacity equalities and n - 1 material balances.
  const int size = 2 * n - 1;
  TComposition x = Normalised(dew.Incipient);
  TComposition y = Normalised(bubble.Incipient);
  // Vapour fraction from the balance of component 1: z1 = 0.5, x1 = 0.4, y1 = 0.7 gives beta =
  // 1/3.
  double beta = (z[1] - x[1]) / (y[1] - x[1]);
  auto fugacityRows = [&](const TComposition& xl, const TComposition& yv, TLUVector& F) {
    const double vl = LiquidMolarVolume(xl, T, P);
    const double vv = VaporMolarVolume(yv, T, P);
    TComponentTable fl{}, fv{};
    if (AnyNA({vl, vv}) || !Fugacities(xl, T, vl, fl) || !Fugacities(yv, T, vv, fv)) return false;
    for (int j = 1; j <= n; ++j) F[j] = fl[j] - fv[j];
    return true;
  };
  constexpr double FractionStep = 1e-7;
  for (int pass = 1; pass <= PhaseSplitPasses; ++pass) {
    TLUVector F{}, Fs{};
    TLUMatrix J{};
    // A non-finite beta from a previous step ends the iteration with RefrigNA.
    if (!fugacityRows(x, y, F) || !std::isfinite(beta)) break;
    bool ok = true;
    for (int k = 1; ok && k < n; ++k) {
      ok = fugacityRows(Shifted(x, k, n, FractionStep), y, Fs);
      for (int j = 1; ok && j <= n; ++j) J[j][k] = (Fs[j] - F[j]) / FractionStep;
      ok = ok && fugacityRows(x, Shifted(y, k, n, FractionStep), Fs);
      // Columns 1..n-1 are liquid fractions, n..2n-2 vapour fractions and 2n-1 is beta; only the
      // fugacity rows need finite differences.
      for (int j = 1; ok && j <= n; ++j) J[j][n - 1 + k] = (Fs[j] - F[j]) / FractionStep;
    }
    if (!ok) break;
    for (int k = 1; k < n; ++k) {
      // Material-balance rows with exact derivatives: 1 - beta by x_k, beta by y_k and y_k - x_k
      // by beta.
      F[n + k] = (1 - beta) * x[k] + beta * y[k] - z[k];
      J[n + k][k] = 1 - beta;
      J[n + k][n - 1 + k] = beta;
      J[n + k][size] = y[k] - x[k];
    }
    TLUVector delta{};
    for (int j = 1; j <= size; ++j) delta[j] = -F[j];
    if (!SolveLinear(J, size, delta)) break;
    const double damping = 1 - 0.9 / pass;
    double largestStep = std::fabs(delta[size]);
    for (int k = 1; k < n; ++k) {
      x[k] += damping * delta[k];
      y[k] += damping * delta[n - 1 + k];
      largestStep = std::max({largestStep, std::fabs(delta[k]), std::fabs(delta[n - 1 + k])});
    }
    beta += damping * delta[size];
    x = Normalised(x);
    y = Normalised(y);
    LiquidComposition = x;
    VaporComposition = y;
    // The largest undamped step over all fractions and beta must be at most 1e-4.
    if (largestStep <= 1e-4) return RefrigResult(beta);
  }
  return RefrigNA;
}

// ---------------------------------------------------------------------------
// Two-phase states at a pressure and a quality.

double TMixture::TwoPhaseBisection(TCaloric kind, double P, double x) {
  if (AnyNA({P, x})) return RefrigNA;
  const bool enthalpy = kind == TCaloric::Enthalpy;
  // Bisects on the caloric value between saturated liquid and saturated vapour at P, mapping each
  // midpoint to its quality by a flash; the search assumes quality rises with the value.
  double lo = enthalpy ? SatLiquidEnthalpyP(P, -1, -1) : SatLiquidEntropyP(P, -1, -1);
  double hi = enthalpy ? SatVaporEnthalpyP(P, -1, -1) : SatVaporEntropyP(P, -1, -1);
  if (AnyNA({lo, hi})) return RefrigNA;
  // Before the first midpoint the saturated-liquid value stands for quality 0.
  double middle = lo;
  double q = 0;
  // A requested quality within 0.001 of 0 returns the saturated-liquid value without any flash.
  for (int pass = 0; std::fabs(x - q) > 0.001; ++pass) {
    // At most 20 halvings; after that the result is RefrigNA.
    if (pass == TwoPhaseBisectionPasses) return RefrigNA;
    middle = (lo + hi) / 2;
    const TQualityAtT state = enthalpy ? QualityFromPH(P, middle, -1) : QualityFromPS(P, middle, -1);
    if (IsNA(state.T) || !(state.T > 0) || IsNA(state.x)) return RefrigNA;
    q = state.x;
    if (x > q)
      lo = middle;
    else
      hi = middle;
  }
  return middle;
}

// ---------------------------------------------------------------------------
// Overrides of the base operations.

TComposition TMixture::GetMassFractions() {
  TComposition w{};
  // Uses MolarMass as stored, so it matches only after CalcMixtureConstants or SetCriticalData for
  // this composition.
  for (int i = 1; i <= N(); ++i) w[i] = Composition[i] * ComponentM[i] / MolarMass;
  return w;
}

double TMixture::DewPressure(double T) {
  const TSaturation dew = SolveSaturation(TSaturationKind::DewPressure, Composition, T);
  // The incipient liquid is stored whenever T is given, even if the solve set no Value.
  if (!IsNA(T)) LiquidComposition = dew.Incipient;
  return dew.Value;
}

double TMixture::DewPressureSlope(double /*T*/) { return RefrigNA; }

double TMixture::Pressure(bool /*Vapor*/, double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  // v arrives in m3/kg; times MolarMass in kg/kmol it is molar, as the equation of state expects.
  return MixturePressure(Composition, T, MolarMass * v);
}

double TMixture::Enthalpy(bool /*Vapor*/, double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  const double h = MolarEnthalpy(Composition, MolarMass * v, T);
  // J/kmol divided by kg/kmol gives J/kg.
  return IsNA(h) ? RefrigNA : RefrigResult(h / MolarMass + HOffset);
}

double TMixture::Entropy(bool /*Vapor*/, double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  const double s = MolarEntropy(Composition, MolarMass * v, T);
  return IsNA(s) ? RefrigNA : RefrigResult(s / MolarMass + SOffset);
}

double TMixture::VaporViscosity(double, double) { return RefrigNA; }
double TMixture::VaporConductivity(double, double) { return RefrigNA; }
double TMixture::SatLiquidViscosity(double) { return RefrigNA; }
double TMixture::SatLiquidConductivity(double) { return RefrigNA; }

double TMixture::SatLiquidVolume(double T) {
  if (AnyNA({T})) return RefrigNA;
  const double P = BubblePressure(T);
  if (IsNA(P)) return RefrigNA;
  // The saturated liquid is taken at the bubble pressure of the feed at T.
  return LiquidVolume(T, P, -1);
}

double TMixture::LatentHeat(double T) {
  if (AnyNA({T})) return RefrigNA;
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  // The vapour end is the dew state at T, the liquid end the saturated liquid at the bubble
  // temperature of that same pressure; both solves also overwrite the stored phase compositions.
  const double Tb = BubbleTemperature(P, -1);
  if (IsNA(Tb)) return RefrigNA;
  const double hv = EnthalpyPT(true, T, P, -1);
  const double hl = SatLiquidEnthalpy(Tb, -1);
  if (AnyNA({hv, hl})) return RefrigNA;
  return RefrigResult(hv - hl);
}

double TMixture::DewTemperature(double P, double /*TGuess*/) {
  const TSaturation dew = SolveSaturation(TSaturationKind::DewTemperature, Composition, P);
  if (!IsNA(P)) LiquidComposition = dew.Incipient;
  return dew.Value;
}

TStateTV TMixture::StateFromPS(double s, double P, bool /*Vapor*/, double /*TGuess*/, double /*VGuess*/) {
  if (AnyNA({s, P})) return {};
  // The offset comes off before the mass-to-molar scaling, and the molar volume found is scaled
  // back to m3/kg.
  const TStateTV state = MolarStateFromPS(Composition, P, MolarMass * (s - SOffset));
  if (AnyNA({state.T, state.v})) return {};
  return {state.T, state.v / MolarMass};
}

TStateTV TMixture::StateFromPH(double h, double P, bool /*Vapor*/, double /*TGuess*/, double /*VGuess*/) {
  if (AnyNA({h, P})) return {};
  const TStateTV state = MolarStateFromPH(Composition, P, MolarMass * (h - HOffset));
  if (AnyNA({state.T, state.v})) return {};
  return {state.T, state.v / MolarMass};
}

double TMixture::Volume(bool Vapor, double T, double P, double VGuess) {
  // A liquid request takes the liquid root, never the vapour one.
  if (!Vapor) return LiquidVolume(T, P, VGuess);
  const double v = VaporMolarVolume(Composition, T, P);
  return IsNA(v) ? RefrigNA : v / MolarMass;
}

double TMixture::Cp(double T, double P, double /*VGuess*/) {
  if (AnyNA({T, P})) return RefrigNA;
  const double cp = MolarCp(T, P);
  return IsNA(cp) ? RefrigNA : cp / MolarMass;
}

double TMixture::Cv(double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  const double cv = MolarCv(Composition, MolarMass * v, T);
  return IsNA(cv) ? RefrigNA : cv / MolarMass;
}

double TMixture::SpeedOfSound(double T, double /*v*/, double P) {
  if (AnyNA({T, P})) return RefrigNA;
  // The volume argument is ignored; the vapour root at T and P is used.
  return MixtureSpeedOfSound(Composition, T, P);
}

double TMixture::SatLiquidEnthalpy(double T, double /*VGuess*/) {
  if (AnyNA({T})) return RefrigNA;
  const double P = BubblePressure(T);
  if (IsNA(P)) return RefrigNA;
  const double v = LiquidVolume(T, P, -1);
  return IsNA(v) ? RefrigNA : Enthalpy(true, T, v);
}

double TMixture::SatLiquidEntropy(double T, double /*VGuess*/) {
  if (AnyNA({T})) return RefrigNA;
  const double P = BubblePressure(T);
  if (IsNA(P)) return RefrigNA;
  const double v = LiquidVolume(T, P, -1);
  return IsNA(v) ? RefrigNA : Entropy(true, T, v);
}

double TMixture::BubbleTemperature(double P, double /*TGuess*/) {
  const TSaturation bubble = SolveSaturation(TSaturationKind::BubbleTemperature, Composition, P);
  // The incipient vapour is stored whenever P is given.
  if (!IsNA(P)) VaporComposition = bubble.Incipient;
  return bubble.Value;
}

double TMixture::BubblePressure(double T) {
  const TSaturation bubble = SolveSaturation(TSaturationKind::BubblePressure, Composition, T);
  if (!IsNA(T)) VaporComposition = bubble.Incipient;
  return bubble.Value;
}

double TMixture::LiquidVolume(double T, double P, double /*VGuess*/) {
  const double v = LiquidMolarVolume(Composition, T, P);
  if (IsNA(v)) return RefrigNA;
  // Near the blend's critical temperature the cubic's smallest root can lie on
  // the vapour side of the critical volume: that is no liquid.
  if (T < CriticalTemperature && v / MolarMass > CriticalVolume) return RefrigNA;
  return v / MolarMass;
}

double TMixture::SatLiquidCp(double T, double /*VGuess*/) {
  if (AnyNA({T})) return RefrigNA;
  const double cp = SatLiquidMolarCp(Composition, T);
  return IsNA(cp) ? RefrigNA : cp / MolarMass;
}

TQualityAtT TMixture::QualityFromPH(double P, double h, double /*TGuess*/) {
  if (AnyNA({P, h})) return {};
  // The mass-based h becomes a molar target without HOffset, as MolarCaloric works.
  const TFlashResult flash = FlashAtP(TCaloric::Enthalpy, Composition, P, MolarMass * (h - HOffset));
  return {flash.Value, flash.Quality};
}

TQualityAtT TMixture::QualityFromPS(double P, double s, double /*TGuess*/) {
  if (AnyNA({P, s})) return {};
  const TFlashResult flash = FlashAtP(TCaloric::Entropy, Composition, P, MolarMass * (s - SOffset));
  return {flash.Value, flash.Quality};
}

TQualityAtP TMixture::QualityFromTH(double T, double h) {
  if (AnyNA({T, h})) return {};
  const TFlashResult flash = FlashTH(Composition, T, MolarMass * (h - HOffset));
  return {flash.Value, flash.Quality};
}

double TMixture::QualityFromTP(double T, double P) { return FlashTP(Composition, T, P); }

double TMixture::TwoPhaseEnthalpy(double P, double x, double /*Third*/) {
  return TwoPhaseBisection(TCaloric::Enthalpy, P, x);
}

double TMixture::TwoPhaseEntropy(double P, double x, double /*Third*/) {
  return TwoPhaseBisection(TCaloric::Entropy, P, x);
}

double TMixture::TwoPhaseVolume(double P, double x, double /*Third*/) {
  // The enthalpy at quality x is flashed back to get the temperature, vapour fraction and the two
  // phase compositions.
  const double h = TwoPhaseEnthalpy(P, x, -1);
  if (IsNA(h)) return RefrigNA;
  const TQualityAtT state = QualityFromPH(P, h, -1);
  if (IsNA(state.T) || !(state.T > 0) || IsNA(state.x)) return RefrigNA;
  const double beta = state.x;
  double vv = RefrigNA, vl = RefrigNA;
  {
    // The phase volumes are those of the phase compositions; z comes back on
    // every way out of this block.
    TCompositionRestorer restore(Composition);
    // Each phase volume is evaluated with its own phase composition in place of the feed.
    Composition = VaporComposition;
    vv = Volume(true, state.T, P, -1);
    Composition = LiquidComposition;
    vl = LiquidVolume(state.T, P, -1);
  }
  if (AnyNA({vv, vl})) return RefrigNA;
  // Vapour-fraction-weighted sum of the phase volumes, in m3/kg.
  return RefrigResult(beta * vv + (1 - beta) * vl);
}

}  // namespace quelvor
