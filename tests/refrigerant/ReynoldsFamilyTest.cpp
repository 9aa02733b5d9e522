#include <gtest/gtest.h>

#include <cmath>

#include "refrigerant/data/CRefrigR290.h"
#include "refrigerant/data/CRefrigR50.h"
#include "refrigerant/data/CRefrigR728.h"
#include "refrigerant/data/CRefrigR732.h"
#include "refrigerant/data/CRefrigR744.h"
#include "tests/refrigerant/ConsistencyHarness.h"

namespace quelvor {
namespace {

// The pressure equations written out term by term, on the classes' own
// coefficients: a wrong term in a family's table shows up here even though
// pressure, energy and entropy would still agree with each other.
struct OpenPropane : TRefrigR290 {
  double WrittenOut(double T, double rho) const {
    const double R = GasConstant, E = std::exp(-Gamma * rho * rho);
    return rho * R * T +
           rho * rho * (BwrB0 * R * T - BwrA0 - BwrC0 / (T * T) + BwrD0 / (T * T * T) - BwrE0 / std::pow(T, 4)) +
           std::pow(rho, 3) * (BwrB * R * T - BwrA - BwrD / T) + Alpha * (BwrA + BwrD / T) * std::pow(rho, 6) +
           (BwrC * std::pow(rho, 3) / (T * T)) * (1 + Gamma * rho * rho) * E;
  }
};

struct OpenCarbonDioxide : TRefrigR744 {
  double WrittenOut(double T, double rho) const {
    const auto& A = Coef;
    const double E = std::exp(-Gamma * rho * rho);
    auto r = [rho](int k) { return std::pow(rho, k); };
    return rho * GasConstant * T + r(2) * (A[1] * T + A[2] + A[3] / T + A[4] / (T * T) + A[5] / std::pow(T, 3)) +
           r(3) * (A[6] * T + A[7] + A[8] / T) + r(4) * (A[9] * T + A[10]) + r(5) * (A[11] * T + A[12]) + r(6) * A[13] +
           r(3) * (A[14] / (T * T) + A[15] / std::pow(T, 3) + A[16] / std::pow(T, 4)) * E +
           r(5) * (A[17] / (T * T) + A[18] / std::pow(T, 3) + A[19] / std::pow(T, 4)) * E;
  }
};

struct OpenNitrogen : TRefrigR728 {
  double WrittenOut(double T, double rho) const {
    const auto& G = Coef;
    const double E = std::exp(-Gamma * rho * rho);
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    auto r = [rho](int k) { return std::pow(rho, k); };
    return rho * GasConstant * T + r(2) * (G[1] * T + G[2] * std::sqrt(T) + G[3] + G[4] / T + G[5] / T2) +
           r(3) * (G[6] * T + G[7] + G[8] / T + G[9] / T2) + r(4) * (G[10] * T + G[11] + G[12] / T) + r(5) * G[13] +
           r(6) * (G[14] / T + G[15] / T2) + r(7) * G[16] / T + r(8) * (G[17] / T + G[18] / T2) + r(9) * G[19] / T2 +
           E * (r(3) * (G[20] / T2 + G[21] / T3) + r(5) * (G[22] / T2 + G[23] / T4) + r(7) * (G[24] / T2 + G[25] / T3) +
                r(9) * (G[26] / T2 + G[27] / T4) + r(11) * (G[28] / T2 + G[29] / T3) +
                r(13) * (G[30] / T2 + G[31] / T3 + G[32] / T4));
  }
};

template <typename Fluid>
void ExpectWrittenOutPressure(std::initializer_list<consistency::TVState> states) {
  Fluid fluid;
  for (const auto& s : states) {
    const double expected = fluid.WrittenOut(s.T, 1 / s.v);
    EXPECT_NEAR(fluid.Pressure(true, s.T, s.v), expected, 1e-9 * std::fabs(expected) + 1e-6)
        << "T = " << s.T << ", v = " << s.v;
  }
}

TEST(ReynoldsForms, PressureEquationsTermByTerm) {
  ExpectWrittenOutPressure<OpenPropane>({{300, 0.002}, {250, 0.05}, {400, 0.004}});
  ExpectWrittenOutPressure<OpenCarbonDioxide>({{250, 0.00095}, {300, 0.004}, {350, 0.02}});
  ExpectWrittenOutPressure<OpenNitrogen>({{80, 0.00125}, {120, 0.003}, {300, 0.01}});
}

// Maxwell relation, energy identity, residual energy against integration in
// density, and the vapour-pressure slope, on every form with real
// coefficients: dilute and saturated vapour, compressed liquid, dense and
// light supercritical states.
TEST(ReynoldsForms, PTV2IsThermodynamicallyConsistent) {
  TRefrigR290 propane;
  consistency::ExpectConsistent(propane, {{300, 0.5}, {273.15, 0.097}, {250, 0.0018}, {380, 0.006}, {500, 0.05}},
                                {200, 273.15, 350});
}

TEST(ReynoldsForms, PTV3IsThermodynamicallyConsistent) {
  TRefrigR744 co2;
  consistency::ExpectConsistent(co2, {{300, 0.5}, {273.15, 0.0103}, {250, 0.00095}, {320, 0.0025}, {400, 0.01}},
                                {220, 250, 273.15, 300});
}

TEST(ReynoldsForms, PTV4IsThermodynamicallyConsistent) {
  TRefrigR728 nitrogen;
  consistency::ExpectConsistent(nitrogen, {{300, 0.5}, {77.35, 0.217}, {80, 0.00126}, {130, 0.004}, {200, 0.002}},
                                {70, 100, 120});
  TRefrigR732 oxygen;
  consistency::ExpectConsistent(oxygen, {{300, 0.5}, {90, 0.225}, {90, 0.000877}, {160, 0.0025}}, {70, 120, 150});
  // Methane replaces cv0 and the saturation forms; the family's caloric
  // functions must follow the replaced integral.
  TRefrigR50 methane;
  consistency::ExpectConsistent(methane, {{300, 0.5}, {150, 0.0028}, {120, 0.0025}, {200, 0.006}}, {100, 150, 185});
}

TEST(ReynoldsForms, DiluteGasLimit) {
  TRefrigR728 nitrogen;
  const double T = 300, v = 1e9;
  EXPECT_NEAR(nitrogen.Pressure(true, T, v) * v / (296.790515164171 * T), 1.0, 1e-8);
  // At T0 the ideal-gas integrals vanish: h = H0 + P v, s = S0 - R ln(rho) once the residual parts are gone.
  const double T0 = nitrogen.GetT0();
  EXPECT_NEAR(nitrogen.Enthalpy(true, T0, v), nitrogen.GetH0() + nitrogen.Pressure(true, T0, v) * v, 1e-3);
  EXPECT_NEAR(nitrogen.Entropy(true, T0, v), nitrogen.GetS0() + 296.790515164171 * std::log(v), 1e-6);
}

TEST(ReynoldsForms, SaturationCapsAtTheCriticalPoint) {
  // PTV2 and PTV3 hold Pc, zero slope and the critical density above 0.999999 Tc.
  TRefrigR290 propane;
  const double Tc = propane.GetCriticalTemperature();
  for (double T : {Tc * 0.9999995, Tc, Tc + 10}) {
    EXPECT_EQ(propane.DewPressure(T), propane.GetCriticalPressure());
    EXPECT_EQ(propane.DewPressureSlope(T), 0);
    EXPECT_DOUBLE_EQ(propane.SatLiquidVolume(T), 1 / 197.38193);
  }
  EXPECT_NEAR(propane.DewPressure(Tc * 0.999999) / propane.GetCriticalPressure(), 1.0, 1e-3);
  // PTV4's vapour pressure has no value at and above Tc.
  TRefrigR728 nitrogen;
  for (double T : {126.2, 130.0}) {
    EXPECT_EQ(nitrogen.DewPressure(T), RefrigNA);
    EXPECT_EQ(nitrogen.DewPressureSlope(T), RefrigNA);
  }
  EXPECT_EQ(nitrogen.DewTemperature(5e6, -1), RefrigNA);
}

TEST(ReynoldsForms, NonPositiveVolumeIsNotAvailable) {
  TRefrigR290 propane;
  TRefrigR744 co2;
  TRefrigR728 nitrogen;
  for (TRefrigerant* r : std::initializer_list<TRefrigerant*>{&propane, &co2, &nitrogen}) {
    for (double v : {0.0, -0.001}) {
      EXPECT_EQ(r->Pressure(true, 300, v), RefrigNA);
      EXPECT_EQ(r->Enthalpy(true, 300, v), RefrigNA);
      EXPECT_EQ(r->Entropy(true, 300, v), RefrigNA);
    }
  }
}

// The residual energy's exponential integrals stay accurate at vapour
// densities, where the upward recursion would cancel.
TEST(ReynoldsForms, ExponentialIntegralsMatchQuadrature) {
  const double gamma = 5.5e-6;
  for (double rho : {0.5, 20.0, 400.0, 1300.0}) {
    const auto I = reynolds::ExponentialIntegrals(gamma, rho, reynolds::MaxExponentialOrder);
    for (int n = 0; n <= reynolds::MaxExponentialOrder; ++n) {
      const int steps = 4000;
      const double h = rho / steps;
      double sum = 0;
      for (int i = 0; i <= steps; ++i) {
        const double r = i * h;
        const double f = std::pow(r, 2 * n + 1) * std::exp(-gamma * r * r);
        sum += (i == 0 || i == steps ? 1 : (i % 2 == 1 ? 4 : 2)) * f;
      }
      EXPECT_NEAR(I[static_cast<std::size_t>(n)], sum * h / 3, 1e-9 * sum * h / 3) << "rho " << rho << ", n " << n;
    }
  }
}

}  // namespace
}  // namespace quelvor
