/*
 * Ammonia properties on one reduced equation of state in tau = T/Tc and omega = vc/v. Pressure
 * sums the polynomial and damped exponential terms. Enthalpy and Entropy add an ideal-gas cp0
 * integral to residual terms built from the same coefficients, and return RefrigNA on the liquid
 * side below Tc. DewPressure and its analytic slope come from a separate correlation, and
 * SatLiquidVolume from a series in (1 - T/Tc)^(i/3) that is bridged linearly to vc. Each vapour
 * transport value passes a low-pressure value and a saturated-vapour value to JoinedVaporValue.
 */
#include "refrigerant/data/CRefrigR717.h"

#include <cmath>

#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 5,
    .RNumber = "R717",
    .Formula = "NH3",
    .ChemicalName = "Ammonia",
    .Group = 9,
    .MolarMass = 17.032,
    .CriticalTemperature = 405.5,
    .CriticalPressure = 11353000,
    .CriticalVolume = 0.0042735,
    .TripleTemperature = 195.49,
    .MaxTemperature = 1273.15,
    .MaxPressure = 20000000,
    .H0 = 971.0311397,
    .S0 = -1.5610734,
    .EquationReference = "Reduced equation of state for ammonia",
    .Reference = "Thermodynamic property tables of ammonia"};

// Equals R Tc/(Pc vc): with R = 8.314/17.032 kJ/(kg K), R Tc is about 197.9 kJ/kg and Pc vc about
// 48.52 kJ/kg, so Zinv tau omega is the ideal-gas part of P/Pc.
constexpr double Zinv = 4.080162;
constexpr double b0 = -5.0420969, b1 = 2.1518441, b2 = -2.0263398, b4 = -1.0331007;
constexpr double c0 = -0.98753174, c1 = 1.2179486, c2 = 1.9041669;
constexpr double f6 = 0.013864372;
constexpr double g2 = -1.1754653, g4 = 2.207015;
constexpr double gamma = 1.1;
constexpr double p0 = 1.86926, p1 = 0.000115645, p2 = 2.19428e-06;  // cp0, kJ/(kg K)
constexpr double D[6] = {0, 1.615217, 1.807593, -1.401165, 0.991976, -0.03569048};

// Saturated-vapour conductivity pieces in theta = 1.8 T - 457.67.
constexpr double LowPiece(double th) { return 0.0115774 + 2.94643e-05 * th + 3.42262e-07 * th * th; }
constexpr double MidPiece(double th) { return 0.0182143 - 8.39286e-05 * th + 8.03571e-07 * th * th; }
// The quadratic coefficient of the top piece is chosen so that it joins the
// middle piece at theta = 240 (about 4.00027e-5).
constexpr double TopQuadratic = (MidPiece(240) - 2.3434 + 0.01918 * 240) / (240.0 * 240.0);
constexpr double TopPiece(double th) { return 2.3434 - 0.01918 * th + TopQuadratic * th * th; }

// Straight line that joins the liquid-volume series to vc near the critical point.
constexpr double SeriesEndGap = 0.35;
constexpr double SeriesEndVolume = 0.0036555;  // m3/kg, the series at Tc - 0.35 K

}  // namespace

TRefrigR717::TRefrigR717() { SetConstants(Constants); }

// At T = Tc the (1 - tau)^1.5 term is exp(-inf) = 0 and the remaining constants in the exponent
// sum to 0.000001, so the result is Pc to six digits.
double TRefrigR717::DewPressure(double T) {
  const double tau = T / CriticalTemperature;
  const double oneMinus = std::exp(1.5 * std::log(1 - tau));
  return CriticalPressure * std::exp(19.667984 - 11.079219 / tau - 15.54993 * tau + 9.114107 * tau * tau -
                                     2.152941 * tau * tau * tau + 1.81269 * oneMinus / tau);
}

// P times the T-derivative of the exponent: 18.228214 and 6.458823 are 2 and 3 times the tau^2 and
// tau^3 coefficients, the bracketed term is the derivative of (1 - tau)^1.5/tau, and the division
// by Tc turns d/dtau into d/dT.
double TRefrigR717::DewPressureSlope(double T) {
  const double tau = T / CriticalTemperature;
  const double oneMinus = std::exp(1.5 * std::log(1 - tau));
  return DewPressure(T) *
         (-15.54993 + 11.079219 / (tau * tau) + 18.228214 * tau - 6.458823 * tau * tau +
          1.81269 * (-1.5 * tau * std::sqrt(1 - tau) - oneMinus) / (tau * tau)) /
         CriticalTemperature;
}

// The Vapor flag is ignored, so liquid and vapour share this one expression; as omega goes to 0
// only the ideal-gas term is left.
double TRefrigR717::Pressure(bool /*Vapor*/, double T, double v) {
  const double tau = T / CriticalTemperature;
  const double w = CriticalVolume / v;
  const double w2 = w * w;
  const double w3 = w2 * w;
  const double tau2 = tau * tau;
  const double tau4 = tau2 * tau2;
  return CriticalPressure * (Zinv * tau * w + (b1 * tau + b0 + b2 / tau2 + b4 / tau4) * w2 +
                             (c1 * tau + c0 + c2 / tau2) * w3 + f6 * w3 * w3 +
                             (g2 / tau2 + g4 / tau4) * w3 * (1 + gamma * w2) * std::exp(-gamma * w2));
}

// The reduced equation describes the vapour. On the liquid side of the
// critical volume below Tc its caloric part is far off (cp 16.5 kJ/(kg K) at
// 280 K where the liquid has 4.6, the enthalpy 350 kJ/kg below the saturated
// liquid): there the enthalpy and entropy are not available.
bool TRefrigR717::IsLiquidSide(double T, double v) const {
  // At or above Tc every volume counts as vapour side.
  return T < CriticalTemperature && v < CriticalVolume;
}

double TRefrigR717::Enthalpy(bool /*Vapor*/, double T, double v) {
  if (IsLiquidSide(T, v)) return RefrigNA;
  const double Tc = CriticalTemperature;
  // R is in kJ/(kg K), the unit of p0..p2, so p0 - R below is the constant part of the ideal-gas
  // cv0.
  const double R = RefrigMolarGasConstant / MolarMass / 1000;
  const double tau = T / Tc;
  const double w = CriticalVolume / v;
  const double w2 = w * w;
  const double tau2 = tau * tau;
  const double tau4 = tau2 * tau2;
  // Integral of cv0 from 0 to T, divided by R Tc.
  const double U = ((p0 - R) * T + p1 * T * T / 2 + p2 * T * T * T / 3) / (R * Tc);
  // Since Zinv omega = R Tc/(Pc v), this is P v/(R Tc), not the compressibility; multiplied by R
  // Tc it gives the P v part of h.
  const double Z = (Pressure(true, T, v) / CriticalPressure) / (Zinv * w);
  // Integral of the exponential term over omega; it is 0 at omega = 0, so D and every residual
  // term vanish in the ideal-gas limit.
  const double damping = 1 - std::exp(-gamma * w2) * (1 + gamma * w2 / 2);
  const double D = ((b0 + 3 * b2 / tau2 + 5 * b4 / tau4) * w + (c0 + 3 * c2 / tau2) * w2 / 2 +
                    damping * (3 * g2 / tau2 + 5 * g4 / tau4) / gamma + (f6 / 5) * w2 * w2 * w) /
                   Zinv;
  // The bracket is in kJ/kg with H0 included; the factor 1000 gives J/kg before HOffset is added.
  return 1000 * (Tc * R * (U + Z + D) + H0) + HOffset;
}

double TRefrigR717::Entropy(bool /*Vapor*/, double T, double v) {
  if (IsLiquidSide(T, v)) return RefrigNA;
  const double R = RefrigMolarGasConstant / MolarMass / 1000;
  const double tau = T / CriticalTemperature;
  const double w = CriticalVolume / v;
  const double w2 = w * w;
  const double tau3 = tau * tau * tau;
  const double tau5 = tau3 * tau * tau;
  // Integral of cv0/T divided by R; ln v adds the ideal-gas volume dependence and Ds the residual
  // part.
  const double S = ((p0 - R) / R) * std::log(T) + (p1 / R) * T + (p2 / (2 * R)) * T * T;
  const double damping = 1 - std::exp(-gamma * w2) * (1 + gamma * w2 / 2);
  const double Ds = ((2 * b2 / tau3 + 4 * b4 / tau5 - b1) * w + (2 * c2 / tau3 - c1) * w2 / 2 +
                     damping * 2 * (g2 / tau3 + 2 * g4 / tau5) / gamma) /
                    Zinv;
  return 1000 * (R * (S + std::log(v) + Ds) + S0) + SOffset;
}

double TRefrigR717::SatLiquidVolume(double T) {
  const double Tc = CriticalTemperature;
  const double vc = CriticalVolume;
  const double gap = Tc - T;
  // Within 0.02 K below Tc, or anywhere above it where the gap is negative, the critical volume is
  // returned.
  if (gap < 0.02) return vc;
  if (gap < SeriesEndGap) {
    const double Tstart = 405.5 - SeriesEndGap;
    // Linear in T from SeriesEndVolume at Tc - 0.35 K to vc at Tc, worked in L/kg; at Tc - 0.175 K
    // it gives (3.6555 + 0.309)/1000 = 0.0039645 m3/kg.
    return (1000 * SeriesEndVolume + (T - Tstart) * (1000 * vc - 1000 * SeriesEndVolume) / SeriesEndGap) / 1000;
  }
  const double lnx = std::log(1 - T / Tc);
  double sum = 1;
  for (int i = 1; i <= 5; ++i) sum += D[i] * std::exp(lnx * i / 3);
  return vc / sum;
}

double TRefrigR717::SatLiquidViscosity(double T) { return std::exp(2614.41 / T - 7.9732 - 243288 / (T * T)) / 1000; }

double TRefrigR717::SatLiquidConductivity(double T) { return 1.1713 - 0.002315 * T; }

double TRefrigR717::VaporViscosity(double T, double P) {
  const double eta1 = T <= 500 ? 1e-06 * std::sqrt(T) / (0.41986 + 492.273 / T - 34532 / (T * T) + 273559 / (T * T * T))
                               : DiluteGasViscosity(T, 0.43106, 481.745, -31700);
  // Saturated-vapour viscosity from two cubics split at 350 K; JoinedVaporValue joins it to eta1
  // linearly in pressure.
  const double etas = T <= 350 ? 0.001 * Cubic(T, -0.00534835, 0.00011418, -3.35825e-07, 4.72675e-10)
                               : 0.001 * Cubic(T, -0.8064, 0.00687245, -1.93571e-05, 1.83333e-08);
  return JoinedVaporValue(*this, T, P, eta1, etas, TPressureJoin::Linear);
}

double TRefrigR717::VaporConductivity(double T, double P) {
  const double root = std::sqrt(T);
  const double lambda1 = T < 600 ? root / (44.1058 + 162117 / T + 30639400 / (T * T) - 5925790000 / (T * T * T))
                                 : root / (140.701 - 37150.1 / T + 181028000 / (T * T) - 45013500000 / (T * T * T));
  // The piece limits theta = 120 and 240 lie at T = 320.9 K and 387.6 K; at 300 K theta is 82.33
  // and LowPiece applies.
  const double theta = 1.8 * T - 457.67;
  const double piece = theta <= 120 ? LowPiece(theta) : theta <= 240 ? MidPiece(theta) : TopPiece(theta);
  return JoinedVaporValue(*this, T, P, lambda1, 1.72958 * piece, TPressureJoin::Linear);
}

}  // namespace quelvor
