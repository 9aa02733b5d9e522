/*
 * Closed-form curve fits for R404A: each method turns T into degrees Celsius, and P into bar where
 * a pressure enters, evaluates a polynomial, rational or mixed fit and scales the result; an NA
 * input gives NA. Results pass through RefrigResult. No method iterates, so the guesses go unused,
 * and StateFromPS reuses Volume for the vapour volume.
 */
#include "libraries/CRefrigR404A.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace quelvor::library {
namespace {

constexpr double CelsiusOffset = 273.15;

// c[0] + c[1] t + ... + c[N-1] t^(N-1).
template <std::size_t N>
double Polynomial(const double (&c)[N], double t) {
  double sum = 0;
  for (std::size_t k = N; k-- > 0;) sum = sum * t + c[k];
  return sum;
}

constexpr double DewNumerator[] = {6.010032521717484, 0.05231166377882462, -0.001095736455389746,
                                   -1.159404190316495e-05};
constexpr double DewDenominator[] = {1, -0.02288063234353283, 0.0001606971457605972, -5.153690780417012e-07};
constexpr double BubbleTemperatureSeries[] = {
    -116.9303321839472,   130.4024443533585,     -114.6090259756172,   87.53405059552134,
    -46.45917573538752,   16.90314717534344,     -4.197367368517517,   0.6987701680392764,
    -0.07456145534247374, 0.004607317368759748,  -0.0001253419864934013};
constexpr double LiquidEnthalpyNumerator[] = {199.9929706953103,     8.554541282831336,    0.01386095292913194,
                                              -0.0024937183854997,   4.166539281288618e-07, 8.199983763962907e-08};
constexpr double LiquidEnthalpyDenominator[] = {1, 0.03566864372642018, -0.0002004422967698196,
                                                -1.16946514909327e-05, 8.467314967386041e-08,
                                                -3.787805606976546e-11};

}  // namespace

double TRefrigR404A::DewPressure(double T) {
  if (AnyNA({T})) return RefrigNA;
  const double t = T - CelsiusOffset;
  // A ratio of two cubics in t giving bar; the factor 100000 turns it into Pa.
  return RefrigResult(100000 * Polynomial(DewNumerator, t) / Polynomial(DewDenominator, t));
}

// A qualified, hence non-virtual, call to the TMixture version, passing over any override in
// quelvor::TRefrigR404A.
double TRefrigR404A::SatLiquidVolume(double T) { return TMixture::SatLiquidVolume(T); }

double TRefrigR404A::BubbleTemperature(double P, double /*TGuess*/) {
  // The negated test also turns a NaN pressure into NA; the series variable is the square root of
  // the pressure in bar.
  if (AnyNA({P}) || !(P >= 0)) return RefrigNA;
  return RefrigResult(CelsiusOffset + Polynomial(BubbleTemperatureSeries, std::sqrt(P / 100000)));
}

double TRefrigR404A::SatLiquidEnthalpy(double T, double /*VGuess*/) {
  if (AnyNA({T})) return RefrigNA;
  const double t = T - CelsiusOffset;
  return RefrigResult(1000 * Polynomial(LiquidEnthalpyNumerator, t) / Polynomial(LiquidEnthalpyDenominator, t));
}

double TRefrigR404A::Enthalpy(bool /*Vapor*/, double T, double v) {
  if (AnyNA({T, v})) return RefrigNA;
  const double t = T - CelsiusOffset;
  // The fit is a cubic in t and in the density 1/v, plus mixed t·rho terms.
  const double rho = 1 / v;
  return RefrigResult(
      1000 * (377.5395388632108 + 0.8232132897728185 * t + 0.0009699126540888062 * t * t -
              5.31049333147905e-07 * t * t * t - 0.3158279896084766 * rho + 0.0002645567702218704 * rho * rho -
              1.952867531018475e-08 * rho * rho * rho +
              t * rho * (0.0005487731191245982 - 2.170714878382613e-07 * rho - 3.432955120085252e-07 * t)));
}

double TRefrigR404A::Entropy(bool /*Vapor*/, double T, double v) {
  // v must be positive for the logarithm; a zero or negative volume gives NA.
  if (AnyNA({T, v}) || !(v > 0)) return RefrigNA;
  const double t = T - CelsiusOffset;
  const double L = std::log(v);
  return RefrigResult(
      1000 * (1.916158790431158 + 0.002704526197511306 * t - 1.356397713102385e-06 * t * t +
              7.498868777289256e-10 * t * t * t + 0.08579461915855718 * L + 0.0004437735966533177 * L * L +
              0.0003196151929381441 * L * L * L +
              t * L * (2.413945789746497e-06 + 2.256392853784176e-06 * L + 5.177529621645937e-09 * t)));
}

double TRefrigR404A::Volume(bool /*Vapor*/, double T, double P, double /*VGuess*/) {
  if (AnyNA({T, P}) || !(P > 0)) return RefrigNA;
  const double t = T - CelsiusOffset;
  // q is 1 over the pressure in bar; P must be positive for it.
  const double q = 100000 / P;
  return RefrigResult(-0.005249035699614534 + 3.74741893383675e-05 * t - 1.365732160266972e-07 * t * t +
                      2.330165981665202e-10 * t * t * t + 0.2332820540610826 * q - 0.0002434492400230265 * q * q +
                      3.184151918260482e-05 * q * q * q +
                      t * q * (0.0008486182022906699 + 6.354039881674279e-07 * q + 3.405513499628292e-09 * t));
}

TStateTV TRefrigR404A::StateFromPS(double s, double P, bool /*Vapor*/, double /*TGuess*/, double /*VGuess*/) {
  if (AnyNA({s, P}) || !(s > 0) || !(P > 0)) return {};
  // Both logarithms take scaled inputs, s divided by 1000 and P in bar, so s and P must be
  // positive; T comes from a rational fit in the two logarithms.
  const double Ls = std::log(s / 1000);
  const double Lp = std::log(P / 100000);
  const double T =
      CelsiusOffset + (-211.5139505101187 + 380.9165607079507 * Ls - 29.80034036218122 * Ls * Ls +
                       61.09851173219221 * Lp - 2.85582108739096 * Lp * Lp - 75.56767672213748 * Ls * Lp) /
                          (1 - 0.8209945761517219 * Ls + 0.197976858424641 * Ls * Ls - 0.1664417262643819 * Lp +
                           0.001057690859142813 * Lp * Lp + 0.08646775566670459 * Ls * Lp);
  // A T that RefrigResult rejects ends with an empty state before Volume is asked; otherwise the
  // vapour volume at (T, P) completes the state.
  if (IsNA(RefrigResult(T))) return {};
  const double v = Volume(true, T, P, -1);
  if (IsNA(v)) return {};
  return {T, v};
}

}  // namespace quelvor::library
