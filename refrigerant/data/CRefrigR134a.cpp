/*
 * Implements R134a directly on TRefrigerant: a Martin-Hou equation of state in kPa, m3/kg and
 * kJ/kg, whose sums come from MartinHouSums, plus its own vapour-pressure, liquid-volume and
 * transport fits. Pressure, Enthalpy and Entropy all use w = v − b and E = exp(−kT/Tc), and each
 * result leaves in pascals or joules through a factor of 1000. Enthalpy calls Pressure, and the
 * vapour transport functions call DewPressure to place the saturated end of their join.
 */
#include "refrigerant/data/CRefrigR134a.h"

#include <cmath>

#include "refrigerant/CMartinHou.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 4,
    .RNumber = "R134a",
    .Formula = "CH2FCF3",
    .ChemicalName = "1,1,1,2-tetrafluoroethane",
    .Group = 3,
    .MolarMass = 102.03,
    .CriticalTemperature = 374.25,
    .CriticalPressure = 4067000,
    .CriticalVolume = 0.0019523,
    .TripleTemperature = 169.85,
    .MaxTemperature = 1273.15,
    .MaxPressure = 7500000,
    .H0 = 209.0882461,
    .S0 = 1.0944129,
    .EquationReference = "Martin-Hou equation of state and saturation correlations for 1,1,1,2-tetrafluoroethane",
    .Reference = "Thermodynamic property tables of 1,1,1,2-tetrafluoroethane"};

constexpr double R = 0.0814881629;  // kJ/(kg K)
constexpr double b = 0.0003455467;  // m3/kg
constexpr double k = 5.475;
constexpr OneBasedArray<double, 5> A{{0, -0.1195051, 0.0001447797, -1.049005e-07, -6.953904e-12}};
constexpr OneBasedArray<double, 5> B{{0, 0.000113759, -8.942552e-08, 0, 1.269806e-13}};
constexpr OneBasedArray<double, 5> C{{0, -3.531592, 0.006469248, 0, -2.051369e-09}};
constexpr double c0 = -0.005257455, c1 = 0.00329657, c2 = -2.017321e-06, c3 = 0, c4 = 15.8217;
constexpr double D[5] = {512.216360191, 819.6183, 1023.582, -1156.757, 789.7191};

// Vapour-pressure critical temperature of the correlation (not Tc).
constexpr double Tp = 374.8473;

// Transport lines at 100000 Pa.
double ViscosityLow(double T) { return (3.7581e-05 * T + 0.000720275) / 1000; }
double ConductivityLow(double T) { return 8.3646e-05 * T - 0.011484; }

}  // namespace

TRefrigR134a::TRefrigR134a() { SetConstants(Constants); }

double TRefrigR134a::DewPressure(double T) {
  return 1000 * std::exp(24.8033988 - 3980.408 / T - 0.02405332 * T + 2.245211e-05 * T * T +
                         0.1995548 * ((Tp - T) / T) * std::log(Tp - T));
}

// The bracket is the temperature derivative of the exponent in DewPressure, so the product is
// dP/dT. Both functions need T below Tp, where log(Tp − T) is defined.
double TRefrigR134a::DewPressureSlope(double T) {
  return DewPressure(T) * (3980.408 / (T * T) - 0.02405332 + 4.490422e-05 * T -
                           (0.1995548 / T) * (1 + (Tp / T) * std::log(Tp - T)));
}

double TRefrigR134a::Pressure(bool /*Vapor*/, double T, double v) {
  const double w = v - b;
  const double E = std::exp(-k * T / CriticalTemperature);
  return 1000 * (R * T / w + MartinHouSums(A, B, C, w, T, E, 0).Pressure);
}

double TRefrigR134a::Enthalpy(bool /*Vapor*/, double T, double v) {
  const double w = v - b;
  const double E = std::exp(-k * T / CriticalTemperature);
  const double PkPa = Pressure(true, T, v) / 1000;
  // ideal integrates c0 + c1 T + c2 T² + c3 T³ + c4/T over T. PkPa·v − R·T adds how far Pv departs
  // from its ideal-gas value RT.
  const double ideal = c0 * T + c1 * T * T / 2 + c2 * T * T * T / 3 + c3 * T * T * T * T / 4 + c4 * std::log(T);
  // Only here is the last argument kT/Tc; Pressure and Entropy pass 0.
  const double residual = MartinHouSums(A, B, C, w, T, E, k * T / CriticalTemperature).Energy;
  return 1000 * (ideal + PkPa * v - R * T + residual + H0) + HOffset;
}

double TRefrigR134a::Entropy(bool /*Vapor*/, double T, double v) {
  const double Tc = CriticalTemperature;
  const double w = v - b;
  const double E = std::exp(-k * T / Tc);
  const double ideal = c0 * std::log(T) + c1 * T + c2 * T * T / 2 + c3 * T * T * T / 3 - c4 / T;
  const TMartinHouSums sums = MartinHouSums(A, B, C, w, T, E, 0);
  // 81.4881629 is R in J/(kg K), so the log compares w with the ideal-gas volume RT/P at 101325
  // Pa.
  return 1000 * (ideal + R * std::log(101325 * w / (81.4881629 * T)) - sums.EntropyB + (k / Tc) * E * sums.EntropyC +
                 S0) +
         SOffset;
}

double TRefrigR134a::SatLiquidVolume(double T) {
  // At y = 0 the series is D[0] = 512.216 kg/m3, whose reciprocal is 0.0019523, the CriticalVolume
  // returned here. The cutoff therefore joins the series without a step.
  if (T / CriticalTemperature > 0.999999) return CriticalVolume;
  const double y = Power(1 - T / CriticalTemperature, 1.0 / 3.0);
  return 1 / (D[0] + y * (D[1] + y * (D[2] + y * (D[3] + y * D[4]))));
}

double TRefrigR134a::SatLiquidViscosity(double T) { return std::exp(-8.52527 + 2984.6992 / T - 275736 / (T * T)) / 1000; }

double TRefrigR134a::SatLiquidConductivity(double T) {
  const double y = Power(1 - T / CriticalTemperature, 1.0 / 3.0);
  return 0.078573 - 0.146406 * y + 0.265347 * y * y;
}

double TRefrigR134a::VaporViscosity(double T, double P) {
  const double eta1 = ViscosityLow(T);
  // At or above the critical temperature there is no saturated vapour, so only the low-pressure
  // line is used.
  if (!(T < CriticalTemperature)) return eta1;
  const double Ps = DewPressure(T);
  // When the dew pressure sits at 100000 Pa, the pressure of the low-pressure line, the two ends
  // of the join coincide. In that case the low-pressure value is returned.
  if (std::fabs(Ps - 100000) < 0.001) return eta1;
  const double etas = (1.3599e-08 * T * T * T - 1.1836e-05 * T * T + 0.003456914 * T - 0.32671694) / 1000;
  return JoinedVaporValue(*this, T, P, eta1, etas, TPressureJoin::Logarithmic);
}

double TRefrigR134a::VaporConductivity(double T, double P) {
  const double lambda1 = ConductivityLow(T);
  if (!(T < CriticalTemperature)) return lambda1;
  const double Ps = DewPressure(T);
  if (std::fabs(Ps - 100000) < 0.001) return lambda1;
  const double lambdas = 2.1859e-08 * T * T * T - 1.8908e-05 * T * T + 0.005516987 * T - 0.52938315;
  return JoinedVaporValue(*this, T, P, lambda1, lambdas, TPressureJoin::Linear);
}

}  // namespace quelvor
