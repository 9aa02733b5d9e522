/*
 * Air as a fixed-composition mixture. DewPressure and BubblePressure are separate correlations
 * that meet at Pc when T = Tc. BubbleTemperature inverts BubblePressure by a damped Newton search,
 * and LatentHeat uses both to step from the bubble liquid to the dew vapour at one pressure. The
 * ideal-gas integrals weight the nitrogen, argon and oxygen sets by mole fraction. The saturated
 * and latent-heat methods return RefrigNA as soon as an intermediate value is RefrigNA.
 */
#include "refrigerant/data/CRefrigR729.h"

#include <cmath>

#include "refrigerant/data/CRefrigR728.h"
#include "refrigerant/data/CRefrigR732.h"
#include "refrigerant/data/CRefrigR740.h"
#include "refrigerant/data/ReynoldsData.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 44,
    .RNumber = "R729",
    .Formula = "N2/O2/A (76/23/1)",
    .ChemicalName = "Air",
    .Group = 108,
    .MolarMass = 28.96,
    .CriticalTemperature = 132.5,
    .CriticalPressure = 3774360,
    .CriticalVolume = 0.002912904,
    .TripleTemperature = 66.35,
    .MaxTemperature = 1273.15,
    .MaxPressure = 30000000,
    .H0 = 299364.9847177902,
    .S0 = 3204.9043076329,
    .EquationReference = "N/A",
    .Reference = "N/A"};

// Mole fractions; the three sum to exactly 1.
constexpr double NitrogenFraction = 0.7809;
constexpr double ArgonFraction = 0.0096;
constexpr double OxygenFraction = 0.2095;

// The loop runs passes 0 to BubblePasses inclusive, so there are at most 51 Newton steps.
constexpr int BubblePasses = 50;

// The liquid conductivity is fitted up to 120 K; above it continues along a
// parabola to the saturated-vapour value at Tc, where both phases meet.
constexpr double ConductivityJoin = 120;

// At the 120 K join this gives 0.04716 with slope -0.002216 per K, the values the parabola above
// 120 K starts from.
double LowerLiquidConductivity(double T) { return (-0.001736 - 1.998e-6 * T) * T + 0.28425; }
double LowerLiquidConductivitySlope(double T) { return -0.001736 - 2 * 1.998e-6 * T; }

double SatVaporConductivityFit(double T) {
  if (T < 120) return Cubic(T, -0.021605, 9.34024e-4, -1.0975e-5, 4.80186e-8);
  return Cubic(T, -30.54929, 0.738191, -0.00594414, 1.5959e-5);
}

}  // namespace

TRefrigR729::TRefrigR729() {
  DenseFluid = false;
  SetConstants(Constants);
  T0 = 100;
  GasConstant = 287.0686;
}

// ln(P/Pc) = a ln(T/Tc) + b w + c w^2 with w = 1/Tc - 1/T; at T = Tc both terms vanish and P = Pc,
// as in BubblePressure.
double TRefrigR729::DewPressure(double T) {
  const double Tc = CriticalTemperature;
  const double w = 1 / Tc - 1 / T;
  return RefrigResult(CriticalPressure * std::exp(5.46923993 * std::log(T / Tc) + 85.2176441 * w - 26665.7734 * w * w));
}

double TRefrigR729::BubblePressure(double T) {
  const double Tc = CriticalTemperature;
  const double w = 1 / Tc - 1 / T;
  return RefrigResult(CriticalPressure *
                      std::exp(-7.61593848 * std::log(T / Tc) + 1698.81524 * w + 44021.0939 * w * w));
}

double TRefrigR729::DewPressureSlope(double T) {
  const double P = DewPressure(T);
  if (IsNA(P)) return RefrigNA;
  const double w = 1 / CriticalTemperature - 1 / T;
  // d ln P/dT: dw/dT = 1/T^2, so the w^2 term adds 2 c w/T^2 with c = -26665.7734.
  return RefrigResult(P * (5.46923993 / T + 85.2176441 / (T * T) - 2 * 26665.7734 * w / (T * T)));
}

double TRefrigR729::BubbleTemperature(double P, double /*TGuess*/) {
  const double Tc = CriticalTemperature;
  // The search starts at 0.7 Tc = 92.75 K; the slope is a forward difference over 0.05 K.
  double T = 0.7 * Tc;
  double f = BubblePressure(T) - P;
  for (int pass = 0; pass <= BubblePasses; ++pass) {
    const double Pb = BubblePressure(T + 0.05);
    if (IsNA(f) || IsNA(Pb)) return RefrigNA;
    const double slope = (Pb - P - f) / 0.05;
    // The first five passes take only 20 % of the Newton step, later passes the full step.
    const double d = pass < 5 ? 0.2 : 1.0;
    double Tn;
    double step;
    if (slope != 0) {
      Tn = T - d * f / slope;
      step = std::fabs(f / slope);
    } else {
      Tn = T + 0.02;
      step = 0.02;
      if (Tn > Tc) Tn = Tc - 0.01;
    }
    const double fn = BubblePressure(Tn) - P;
    // Converged when the undamped Newton step is under 0.01 K and the new residual is within 0.1 %
    // of P.
    if (step < 0.01 && std::fabs(fn / P) < 0.001) return RefrigResult(Tn);
    T = Tn;
    f = fn;
  }
  return RefrigNA;
}

double TRefrigR729::LatentHeat(double T) {
  const double Pd = DewPressure(T);
  if (IsNA(Pd)) return RefrigNA;
  // The liquid end is taken at Tb, the bubble temperature at the dew pressure, not at T.
  const double Tb = BubbleTemperature(Pd, -1);
  if (IsNA(Tb)) return RefrigNA;
  const double hv = EnthalpyPT(true, T, Pd, -1);
  const double hl = SatLiquidEnthalpy(Tb, -1);
  if (IsNA(hv) || IsNA(hl)) return RefrigNA;
  return RefrigResult(hv - hl);
}

double TRefrigR729::SatLiquidEnthalpy(double T, double VGuess) {
  const double Pb = BubblePressure(T);
  if (IsNA(Pb)) return RefrigNA;
  // Liquid volume at the bubble pressure, then the equation-of-state value at that volume.
  const double v = LiquidVolume(T, Pb, VGuess);
  if (IsNA(v)) return RefrigNA;
  return RefrigResult(Enthalpy(true, T, v));
}

double TRefrigR729::SatLiquidEntropy(double T, double VGuess) {
  const double Pb = BubblePressure(T);
  if (IsNA(Pb)) return RefrigNA;
  const double v = LiquidVolume(T, Pb, VGuess);
  if (IsNA(v)) return RefrigNA;
  return RefrigResult(Entropy(true, T, v));
}

double TRefrigR729::IdealGasIntegral(std::uint8_t Kind, double T) {
  // All three integrals share air's T0 = 100 K as lower limit; any RefrigNA makes the mix
  // RefrigNA.
  const double nitrogen = IdealGasIntegralOf(NitrogenIdealGasCv0, Kind, T, T0);
  const double argon = ArgonIdealGasIntegral(Kind, T, T0);
  const double oxygen = IdealGasIntegralOf(OxygenIdealGasCv0, Kind, T, T0);
  if (IsNA(nitrogen) || IsNA(argon) || IsNA(oxygen)) return RefrigNA;
  return NitrogenFraction * nitrogen + ArgonFraction * argon + OxygenFraction * oxygen;
}

double TRefrigR729::SatLiquidViscosity(double T) {
  if (T < 110 || T > CriticalTemperature) return RefrigNA;
  return ((0.0222914 - 1.04342e-4 * T) * T - 1.09577) / 1000;
}

double TRefrigR729::SatLiquidConductivity(double T) {
  const double Tc = CriticalTemperature;
  if (T < TripleTemperature || T > Tc) return RefrigNA;
  if (T < ConductivityJoin) return LowerLiquidConductivity(T);
  // Above 120 K a parabola matching the value and slope at 120 K and reaching
  // SatVaporConductivityFit(Tc), the upper cubic at 132.5 K, at Tc.
  return ContinuedParabola(T, ConductivityJoin, LowerLiquidConductivity(ConductivityJoin),
                           LowerLiquidConductivitySlope(ConductivityJoin), Tc, SatVaporConductivityFit(Tc));
}

double TRefrigR729::VaporViscosity(double T, double P) {
  if (T < 80) return RefrigNA;
  // The low-pressure value is sqrt(T) over a cubic in 1/T; the saturated value is linear below 105
  // K and quadratic above, and the two are joined logarithmically in pressure.
  const double X1 = 1e-6 * std::sqrt(T) / Cubic(1 / T, 0.671692, 85.22974, -2111.475, 106417);
  const double Xs = T < 105 ? 0.001 * (0.0001 * T - 0.0025) : 0.001 * ((2.19199e-5 * T - 0.00485119) * T + 0.27642);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Logarithmic);
}

double TRefrigR729::VaporConductivity(double T, double P) {
  if (T < 60 || T > 1000) return RefrigNA;
  double X1;
  if (T < 300)
    X1 = std::sqrt(T) / Cubic(1 / T, 385.859, 91144, -2686670, 55260400);
  else if (T < 600)
    X1 = std::sqrt(T) / Cubic(1 / T, 328.052, 167320, -30295300, 3058620000);
  else
    X1 = std::sqrt(T) / Cubic(1 / T, 539.544, -332903, 359756000, -96720200000);
  const double Xs = SatVaporConductivityFit(T);
  // Below 80 K only the saturated-vapour fit is used.
  if (T < 80) return RefrigResult(Xs);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

}  // namespace quelvor
