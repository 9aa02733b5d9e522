#include "refrigerant/data/CRefrigR50.h"

#include <cmath>

#include "refrigerant/data/ReynoldsData.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 45,
    .RNumber = "R50",
    .Formula = "CH4",
    .ChemicalName = "Methane",
    .Group = 9,
    .MolarMass = 16.043,
    .CriticalTemperature = 190.555,
    .CriticalPressure = 4598800,
    .CriticalVolume = 0.006233248,
    .TripleTemperature = 90.95,
    .MaxTemperature = 1273.15,
    .MaxPressure = 50000000,
    .H0 = 585711.9468550958,
    .S0 = 5235.1113922821,
    .EquationReference = ReynoldsEquations,
    .Reference = ReynoldsEquations};

// VapPress holds F1..F4 and the exponent e in [10]; LiqDensity D1..D3; Cv0
// G1..G5 and theta in [9].
constexpr TReynoldsPTV4Coefficients Coefficients{
    .Coef = {{{-7.25929210183,     413.766054566,      -6321.67316855,     334015.577724,      -16825337.9982,
               0.0187884851902,    -11.8673201223,     2090.62618015,      -407532.656958,     -5.73917603241e-05,
               0.0437711441593,    -4.38766500673,     1.13524630779e-05,  -5.07028240949e-05, 0.0228002199522,
               9.2561132959e-09,   1.33865662546e-10,  -1.65439044196e-07, 1.8103098011e-10,   545753.645958,
               -36319228.1933,     4.81463473761,      156633.02262,       7.89977010972e-05,  0.013999388121,
               -1.70656092212e-11, -4.55256623445e-05, -2.29314170748e-14, 8.31548197665e-12,  6.84673626259e-20,
               -4.70845544152e-17, 5.21465091383e-16}}},
    .Gamma = 3.72992471469e-05,
    .GasConstant = 518.253475866,
    .VapPress = {{{4.7774858, 1.76065363, -0.56788894, 1.32786231, 0, 0, 0, 0, 0, 1.5}}},
    .LiqDensity = {{{-0.178860165, 0.04838475, -0.01848987, 0, 0, 0}}},
    .Cv0 = {{{1347.4061, 135.51206, -29.3910458, 2.127746, 2446.566, 0, 0, 0, 2009.152}}}};

// Triple point of the saturation forms (TripleTemperature itself is 90.95 K).
constexpr double Tt = 90.68;
constexpr double Pt = 11743.5675;
constexpr double RhoT = 451.562;

// The stored correlations end at 140 K (liquid viscosity) and 160 K
// (conductivity). Above, each continues with value and slope of its lower
// branch along a parabola that reaches a plausible critical-point value.
constexpr double ViscosityJoin = 140;           // K
constexpr double CriticalViscosity = 1.6e-5;    // Pa s
constexpr double ConductivityJoin = 160;        // K
constexpr double CriticalConductivity = 0.035;  // W/(m K)

double LowerConductivity(double T) { return ((1.24015e-9 * T - 6.62214e-8) * T + 1.13673e-4) * T - 0.00163609; }
double LowerConductivitySlope(double T) { return (3 * 1.24015e-9 * T - 2 * 6.62214e-8) * T + 1.13673e-4; }

// Both branches, without an upper limit: the saturated-vapour conductivity.
double ConductivityBranches(double T, double Tc) {
  if (T <= ConductivityJoin) return LowerConductivity(T);
  return ContinuedParabola(T, ConductivityJoin, LowerConductivity(ConductivityJoin),
                           LowerConductivitySlope(ConductivityJoin), Tc, CriticalConductivity);
}

// The saturated-vapour fits have low-temperature branches of their own and
// hold down to the triple point, below 1 bar too.
constexpr TSaturatedFit SaturatedFitDownToTriplePoint{.BelowOneBar = true};

}  // namespace

TRefrigR50::TRefrigR50() {
  SetConstants(Constants);
  T0 = 90.68;
  SetCoefficients(Coefficients);
}

// x reaches 1 at Tc, where the power of 1 - x has no value.
double TRefrigR50::DewPressure(double T) {
  const OneBasedArray<double, 10>& F = VapPress;
  const double a = 1 - Tt / CriticalTemperature;
  const double x = (1 - Tt / T) / a;
  return RefrigResult(Pt * std::exp(x * (F[1] + x * (F[2] + x * F[3])) + F[4] * x * Power(1 - x, F[10])));
}

double TRefrigR50::DewPressureSlope(double T) {
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  const OneBasedArray<double, 10>& F = VapPress;
  const double e = F[10];
  const double a = 1 - Tt / CriticalTemperature;
  const double x = (1 - Tt / T) / a;
  const double power = Power(1 - x, e);
  const double dlnPdx = F[1] + 2 * F[2] * x + 3 * F[3] * x * x + F[4] * power - F[4] * e * x * power / (1 - x);
  return RefrigResult(P * dlnPdx * Tt / (a * T * T));
}

double TRefrigR50::SatLiquidVolume(double T) {
  const OneBasedArray<double, 6>& D = LiqDensity;
  const double X = (CriticalTemperature - T) / (CriticalTemperature - Tt);
  const double rhoC = 1 / CriticalVolume;
  const double rho =
      rhoC + (RhoT - rhoC) * Power(X, 0.36) *
                 std::exp(D[1] * (1 - Power(X, 2.0 / 3.0)) + D[2] * (1 - Power(X, 4.0 / 3.0)) + D[3] * (1 - X * X));
  return RefrigResult(1 / rho);
}

double TRefrigR50::IdealGasIntegral(std::uint8_t Kind, double T) {
  if (!(T > 0 && T0 > 0)) return RefrigNA;
  const OneBasedArray<double, 9>& G = Cv0;
  const double theta = G[9];
  auto energy = [&](double t) {
    const double u = theta / t;
    return G[1] * t + 0.75 * G[2] * std::pow(t, 4.0 / 3.0) + 0.6 * G[3] * std::pow(t, 5.0 / 3.0) + 0.5 * G[4] * t * t +
           G[5] * theta / std::expm1(u);
  };
  auto entropy = [&](double t) {
    const double u = theta / t;
    return G[1] * std::log(t) + 3 * G[2] * std::cbrt(t) + 1.5 * G[3] * std::pow(t, 2.0 / 3.0) + G[4] * t +
           G[5] * (u / std::expm1(u) - std::log(-std::expm1(-u)));
  };
  return Kind == 1 ? energy(T) - energy(T0) : entropy(T) - entropy(T0);
}

double TRefrigR50::SatLiquidViscosity(double T) {
  const double Tc = CriticalTemperature;
  if (T > Tc) return RefrigNA;
  // ln of the viscosity in mPa s.
  auto lower = [](double t) { return 266.385 / t - 4.54005; };
  if (T <= ViscosityJoin) return std::exp(lower(T)) / 1000;
  const double slope = -266.385 / (ViscosityJoin * ViscosityJoin);
  return std::exp(
             ContinuedParabola(T, ViscosityJoin, lower(ViscosityJoin), slope, Tc, std::log(CriticalViscosity * 1000))) /
         1000;
}

// The stored liquid-conductivity polynomials give vapour values (0.0097 W/(m K)
// at 95.7 K, where the liquid conducts about 0.2): they serve the saturated
// vapour only, and the liquid has no conductivity here.
double TRefrigR50::SatLiquidConductivity(double /*T*/) { return RefrigNA; }

double TRefrigR50::VaporViscosity(double T, double P) {
  if (T > 1000) return RefrigNA;
  double Dm;
  if (T <= 250)
    Dm = ((293298 / T - 13.998) / T + 285.245) / T + 0.713607;
  else if (T <= 600)
    Dm = (176.799 - 1019.63 / T) / T + 0.968631;
  else
    Dm = (7736.25 / T + 150.995) / T + 0.987752;
  const double X1 = 1e-6 * std::sqrt(T) / Dm;
  const double Xs = T < 150 ? 0.001 * (((5.27778e-9 * T - 1.75833e-6) * T + 2.2827e-4) * T - 0.00643619)
                            : 0.001 * (((5.63115e-8 * T - 2.62316e-5) * T + 0.00414532) * T - 0.215583);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear, SaturatedFitDownToTriplePoint);
}

double TRefrigR50::VaporConductivity(double T, double P) {
  if (T > 1000) return RefrigNA;
  double Dk;
  if (T <= 400)
    Dk = ((6.4046e8 / T - 1.57713e7) / T + 184028) / T + 42.9248;
  else if (T <= 700)
    Dk = ((3.88395e7 - 2.79282e9 / T) / T + 28219.3) / T + 143.288;
  else
    Dk = ((3.63418e9 / T - 5.62199e7) / T + 276607) / T - 37.1342;
  const double X1 = std::sqrt(T) / Dk;
  const double Xs = ConductivityBranches(T, CriticalTemperature);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear, SaturatedFitDownToTriplePoint);
}

}  // namespace quelvor
