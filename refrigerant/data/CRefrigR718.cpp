/*
 * Water properties from a residual function Q of density and tau = 1000/T. ColumnBrackets
 * evaluates seven density brackets B_j, CombineColumns weights them by powers of (tau - 2.5) and
 * (tau - tauc), and Pressure, Enthalpy and Entropy combine Q, dQ/drho and dQ/dT with integrals of
 * the ideal-gas cv0 from T0. DewPressure uses a separate ice expression below 273.16 K. The vapour
 * transport methods join the steam helpers' low-pressure and saturated values in pressure between
 * 373 K and Tc.
 */
#include "refrigerant/data/CRefrigR718.h"

#include <array>
#include <cmath>

#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 23,
    .RNumber = "R718",
    .Formula = "H2O",
    .ChemicalName = "Water",
    .Group = 9,
    .MolarMass = 18.016,
    .CriticalTemperature = 647.286,
    .CriticalPressure = 22089000,
    .CriticalVolume = 0.003155,
    .TripleTemperature = 273.15,
    .MaxTemperature = 2273.15,
    .MaxPressure = 120000000,
    .H0 = 2375147.5102473,
    .S0 = 6697.1034711,
    .EquationReference = "Helmholtz-type equation of state for water and steam",
    .Reference = "N/A"};

// A(i, j), i = 1..10 rows, j = 1..7 columns, stored column after column.
constexpr double A[7][10] = {
    {0.029492937, -0.00013213917, 2.7464632e-07, -3.6093828e-10, 3.4218431e-13, -2.4450042e-16, 1.5518535e-19,
     5.9728487e-24, -0.41030848, -0.0004160586},
    {-0.005198586, 7.7779182e-06, -3.3301902e-08, -1.6254622e-11, -1.7731074e-13, 1.2748742e-16, 1.3746153e-19,
     1.5597836e-22, 0.3373118, -0.00020988866},
    {0.0068335354, -2.6149751e-05, 6.5326396e-08, -2.6181978e-11, 0, 0, 0, 0, -0.13746618, -0.00073396848},
    {-0.0001564104, -7.2546108e-07, -9.2734289e-09, 4.312584e-12, 0, 0, 0, 0, 0.0067874983, 1.0401717e-05},
    {-0.0063972405, 2.6409282e-05, -4.7740374e-08, 5.632313e-11, 0, 0, 0, 0, 0.13687317, 0.0006458188},
    {-0.0039661401, 1.5453061e-05, -2.914247e-08, 2.9568796e-11, 0, 0, 0, 0, 0.07984797, 0.0003991757},
    {-0.00069048554, 2.7407416e-06, -5.102807e-09, 3.9636085e-12, 0, 0, 0, 0, 0.013041253, 7.1531353e-05},
};
// Column j's polynomial runs in powers of rho - RhoA[j]; A[j][8] and A[j][9] instead form the
// damped term a + b rho.
constexpr double RhoA[7] = {634, 1000, 1000, 1000, 1000, 1000, 1000};
constexpr double ExpE = 0.0048;  // m3/kg
// F[0] is never read; F[1..8] are the series coefficients in z = 0.01 (338.15 - T) used at and
// above the ice point.
constexpr double F[9] = {0, -7.419242, -0.29721, -0.1155286, -0.008685635, 0.001094098, 0.00439993, 0.002520658,
                         0.0005218684};
// G[0] is never read; cv0 = G1/T + G2 + G3 T + G4 T^2 + G5 T^3 + G6 T^4, as the two ideal-gas
// integrals show.
constexpr double G[7] = {0, 46000, 1011.249, 0.83893, -0.000219989, 2.46619e-07, -9.7047e-11};
// D[0] is never read; 1/v = (1 + sum D_i x^(i/3))/vc with x = 1 - T/Tc.
constexpr double D[9] = {0, 3.6711257, -28.512396, 222.6524, -882.43852, 2000.2765, -2612.2557, 1829.7674, -533.5052};
constexpr double IcePointLimit = 273.16;

using Columns = std::array<double, 7>;

// B_j of the column bracket, and its density derivative.
Columns ColumnBrackets(double rho) {
  // Each B_j is the sum over i = 0..7 of A[j][i] (rho - RhoA[j])^i plus exp(-ExpE rho)(A[j][8] +
  // A[j][9] rho).
  Columns B{};
  const double damping = std::exp(-ExpE * rho);
  for (int j = 0; j < 7; ++j) {
    const double d = rho - RhoA[j];
    double sum = 0;
    double power = 1;
    for (int i = 0; i < 8; ++i) {
      sum += A[j][i] * power;
      power *= d;
    }
    B[static_cast<std::size_t>(j)] = sum + damping * (A[j][8] + A[j][9] * rho);
  }
  return B;
}

Columns ColumnDerivatives(double rho) {
  Columns dB{};
  const double damping = std::exp(-ExpE * rho);
  for (int j = 0; j < 7; ++j) {
    const double d = rho - RhoA[j];
    double sum = 0;
    double power = 1;
    // Starting at i = 1 with power = 1 gives i A[j][i] (rho - RhoA[j])^(i-1), the term-by-term
    // derivative.
    for (int i = 1; i < 8; ++i) {
      sum += i * A[j][i] * power;
      power *= d;
    }
    // Product rule on exp(-ExpE rho)(a + b rho): b minus ExpE times (a + b rho).
    dB[static_cast<std::size_t>(j)] = sum + damping * (A[j][9] - ExpE * (A[j][8] + A[j][9] * rho));
  }
  return dB;
}

// B1 + (tau - tauc) sum over j = 2..7 of (tau - 2.5)^(j-2) Bj.
double CombineColumns(const Columns& B, double tau, double tauc) {
  double sum = 0;
  double power = 1;
  for (std::size_t j = 1; j < 7; ++j) {
    sum += power * B[j];
    power *= tau - 2.5;
  }
  return B[0] + (tau - tauc) * sum;
}

}  // namespace

TRefrigR718::TRefrigR718() {
  SetConstants(Constants);
  T0 = 273.16;
  DenseFluid = true;
}

double TRefrigR718::QFunction(double T, double rho) const {
  return CombineColumns(ColumnBrackets(rho), 1000 / T, 1000 / CriticalTemperature);
}

double TRefrigR718::QDRho(double T, double rho) const {
  // The tau factors do not depend on rho, so the same combination of the bracket derivatives gives
  // dQ/drho.
  return CombineColumns(ColumnDerivatives(rho), 1000 / T, 1000 / CriticalTemperature);
}

double TRefrigR718::QDT(double T, double rho) const {
  const Columns B = ColumnBrackets(rho);
  const double tau = 1000 / T;
  const double tauc = 1000 / CriticalTemperature;
  double sum = B[1];
  double power = 1;  // (tau - 2.5)^(j-3)
  for (int j = 3; j <= 7; ++j) {
    // d/dtau of (tau - tauc)(tau - 2.5)^(j-2) is (tau - 2.5)^(j-2) + (j-2)(tau - tauc)(tau -
    // 2.5)^(j-3); the j = 2 term is the B[1] the sum starts from.
    sum += power * ((tau - 2.5) + (j - 2) * (tau - tauc)) * B[static_cast<std::size_t>(j - 1)];
    power *= tau - 2.5;
  }
  return (-1000 / (T * T)) * sum;
}

double TRefrigR718::IdealGasEnergyIntegral(double T) const {
  // Zero at T = T0, which the constructor sets to 273.16 K.
  double sum = G[1] * std::log(T / T0);
  for (int i = 2; i <= 6; ++i) sum += G[i] * (std::pow(T, i - 1) - std::pow(T0, i - 1)) / (i - 1);
  return sum;
}

double TRefrigR718::IdealGasEntropyIntegral(double T) const {
  double sum = G[2] * std::log(T / T0) - G[1] * (1 / T - 1 / T0);
  for (int i = 3; i <= 6; ++i) sum += G[i] * (std::pow(T, i - 2) - std::pow(T0, i - 2)) / (i - 2);
  return sum;
}

double TRefrigR718::Pressure(bool /*Vapor*/, double T, double v) {
  const double rho = 1 / v;
  const double R = SpecificGasConstant();
  // P = rho R T (1 + rho Q + rho^2 dQ/drho); the Vapor flag is ignored, so both phases use this
  // one expression.
  return rho * R * T * (1 + rho * QFunction(T, rho) + rho * rho * QDRho(T, rho));
}

double TRefrigR718::Enthalpy(bool /*Vapor*/, double T, double v) {
  const double rho = 1 / v;
  const double R = SpecificGasConstant();
  const double P = Pressure(true, T, v);
  // Internal energy is the cv0 integral minus rho R T^2 dQ/dT plus H0; adding P v gives the
  // enthalpy.
  return IdealGasEnergyIntegral(T) - rho * R * T * T * QDT(T, rho) + H0 + P * v + HOffset;
}

double TRefrigR718::Entropy(bool /*Vapor*/, double T, double v) {
  const double rho = 1 / v;
  const double R = SpecificGasConstant();
  // -R ln(rho) is the ideal-gas density dependence; the two Q terms give the residual entropy.
  return IdealGasEntropyIntegral(T) - R * std::log(rho) - rho * R * QFunction(T, rho) - rho * R * T * QDT(T, rho) +
         S0 + SOffset;
}

double TRefrigR718::DewPressure(double T) {
  if (T < IcePointLimit) {
    return std::exp(4.1635019 * std::log(T) - 5674.5359 / T + 6.3925247 - 0.009677843 * T + 6.2215701e-07 * T * T +
                    2.0747825e-09 * T * T * T - 9.484024e-13 * T * T * T * T);
  }
  const double z = 0.01 * (338.15 - T);
  double S = 0;
  for (int i = 8; i >= 1; --i) S = S * z + F[i];
  // At T = 338.15 K, z = 0 and S = F[1], so the exponent is (647.286/338.15 - 1)(-7.419242) =
  // -6.7827 and the result is about 25030 Pa.
  return CriticalPressure * std::exp((CriticalTemperature / T - 1) * S);
}

double TRefrigR718::DewPressureSlope(double T) {
  const double P = DewPressure(T);
  if (T < IcePointLimit) {
    // Derivative of the ice exponent: 1.24431402e-06, 6.2243475e-09 and 3.7936096e-12 are 2, 3 and
    // 4 times its T, T^2 and T^3 coefficients.
    return P * (5674.5359 / (T * T) - 0.009677843 + 1.24431402e-06 * T + 6.2243475e-09 * T * T -
                3.7936096e-12 * T * T * T + 4.1635019 / T);
  }
  const double Tc = CriticalTemperature;
  const double z = 0.01 * (338.15 - T);
  double S = 0;
  double dS = 0;
  for (int i = 8; i >= 1; --i) S = S * z + F[i];
  // dS is dS/dz; with dz/dT = -0.01 and d(Tc/T)/dT = -Tc/T^2, the return line is P times the
  // T-derivative of the exponent.
  for (int i = 8; i >= 2; --i) dS = dS * z + (i - 1) * F[i];
  return P * (-(Tc / (T * T)) * S - 0.01 * (Tc / T - 1) * dS);
}

double TRefrigR718::SatLiquidVolume(double T) {
  const double vc = CriticalVolume;
  if (std::fabs(T - CriticalTemperature) < 0.01) return vc;
  const double lnx = std::log(1 - T / CriticalTemperature);
  double sum = 1;
  for (int i = 1; i <= 8; ++i) sum += D[i] * std::exp(lnx * i / 3);
  return 1 / ((1 / vc) * sum);
}

double TRefrigR718::SatLiquidViscosity(double T) {
  // Only 273 K to Tc is covered: a cubic from 620 K, below it exp(d + f/T + c/T^2) with
  // coefficient sets split at 350 and 500 K.
  if (T < 273 || T > CriticalTemperature) return RefrigNA;
  if (T >= 620) return Cubic(T, 51.616887, -0.25235392, 0.00041242857, -2.25e-07) / 1000;
  struct Form { double d, f, c; };
  const Form form = T < 350 ? Form{.d = 0.030185, .f = -2191.6, .c = 638605}
                  : T < 500 ? Form{.d = -3.2295, .f = 13.18574, .c = 265531}
                            : Form{.d = -8.77361, .f = 5875.87, .c = -1282750};
  return std::exp(form.d + form.f / T + form.c / (T * T)) / 1000;
}

double TRefrigR718::SatLiquidConductivity(double T) {
  if (T < 273 || T > CriticalTemperature) return RefrigNA;
  if (T < 400) return Cubic(T, -0.61694, 0.00717851, -1.167e-05, 4.70358e-09);
  if (T < 600) return Cubic(T, -0.14532, 0.00402217, -4.64993e-06, -4.89256e-10);
  return Cubic(T, 190.40348, -0.941305, 0.0015584704, -8.6195286e-07);
}

double SteamViscosityLowPressure(double T) {
  if (T < 500) return DiluteGasViscosity(T, 0.500699, 365.423, 16018);
  if (T < 750) return DiluteGasViscosity(T, 0.368683, 490.099, -13608);
  return DiluteGasViscosity(T, 0.309818, 575.159, -443383);
}

double SteamViscositySaturated(double T) {
  if (T < 500) return 1e-06 * Cubic(T, -27.79084, 0.21142, -0.000384498, 2.7822e-07);
  if (T < 600) return 1e-06 * Cubic(T, -580.0762, 3.35383, -0.00634324, 4.04429e-06);
  return 1e-06 * Cubic(T, -14155.30286, 70.53207, -0.117171429, 6.5e-05);
}

double SteamConductivityLowPressure(double T) {
  const double root = std::sqrt(T);
  if (T < 500) return root / (-138.818 + 480327 / T - 48863100 / (T * T));
  if (T < 750) return root / (-3.40306 + 330796 / T - 7284290 / (T * T));
  return root / (98.308 + 172643 / T + 54312800 / (T * T));
}

double SteamConductivitySaturated(double T) {
  if (T < 500) return Cubic(T, -0.039991, 0.000448666, -1.24255e-06, 1.35385e-09);
  if (T < 600) return Cubic(T, -4.30376, 0.025038, -4.85793e-05, 3.17793e-08);
  return Cubic(T, -148.0836, 0.735872, -0.001220443, 6.759907e-07);
}

double TRefrigR718::VaporViscosity(double T, double P) {
  if (T < 175 || T > 1000) return RefrigNA;
  if (T < 280) {
    const double t = T - 273.15;
    const double p = P / 100000;
    // Below 280 K a rational fit in t in degrees Celsius and p = P/100000, bar for P in pascal.
    return (9.217616257965651e-06 + 1.095029244021369e-07 * t + 4.397578601066565e-10 * t * t +
            6.005009796453013e-13 * t * t * t - 7.666389623566592e-07 * p) /
           (1 + 0.009339838259584211 * t + 9.806288676869753e-06 * t * t + 5.453771325246152e-09 * t * t * t -
            0.053326101739125 * p);
  }
  const double eta1 = SteamViscosityLowPressure(T);
  // At or above Tc, or below 373 K, the low-pressure value stands alone; in between JoinLogInP
  // joins it to the saturated value using the dew pressure Ps.
  if (!(T < CriticalTemperature) || T < 373) return eta1;
  const double Ps = DewPressure(T);
  return JoinLogInP(eta1, SteamViscositySaturated(T), P, Ps);
}

double TRefrigR718::VaporConductivity(double T, double P) {
  if (T < 173) return RefrigNA;
  if (T < 273) {
    const double t = T - 273.15;
    const double p = P / 100000;
    return (0.01704314322555732 + 0.0002096511171271812 * t + 8.938790745260754e-07 * t * t +
            1.398003655468018e-09 * t * t * t + 0.0103778003493493 * p) /
           (1 + 0.009328662330579737 * t + 9.207339226342488e-06 * t * t + 0.3468743527074768 * p +
            2.166108153787764 * p * p);
  }
  const double lambda1 = SteamConductivityLowPressure(T);
  // Above Tc the low-pressure value stands alone; below 373 K, unlike VaporViscosity, the
  // saturated value does; JoinLinearInP joins the two in between.
  if (!(T < CriticalTemperature)) return lambda1;
  const double lambdas = SteamConductivitySaturated(T);
  if (T < 373) return lambdas;
  const double Ps = DewPressure(T);
  return JoinLinearInP(lambda1, lambdas, P, Ps);
}

}  // namespace quelvor
