#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "refrigerant/data/CRefrigR1150.h"
#include "refrigerant/data/CRefrigR1270.h"
#include "refrigerant/data/CRefrigR170.h"
#include "refrigerant/data/CRefrigR290.h"
#include "refrigerant/data/CRefrigR50.h"
#include "refrigerant/data/CRefrigR600.h"
#include "refrigerant/data/CRefrigR600a.h"
#include "refrigerant/data/CRefrigR728.h"
#include "refrigerant/data/CRefrigR729.h"
#include "refrigerant/data/CRefrigR732.h"
#include "refrigerant/data/CRefrigR740.h"
#include "refrigerant/data/CRefrigR744.h"

namespace quelvor {
namespace {

using Factory = std::function<std::unique_ptr<TRefrigerant>()>;

template <typename T>
Factory Make() {
  return [] { return std::make_unique<T>(); };
}

// cv0 from the ideal-gas energy integral.
double NumericCv0(TRefrigerant& r, double T) {
  auto integral = [&r](double t) {
    if (auto* p3 = dynamic_cast<TReynoldsEquationPTV3*>(&r)) return p3->IdealGasIntegral(1, t);
    return dynamic_cast<TReynoldsEquationPTV4&>(r).IdealGasIntegral(1, t);
  };
  const double dT = 1e-3;
  return (integral(T + dT) - integral(T - dT)) / (2 * dT);
}

TEST(ReynoldsRefrigerants, EveryClassConstructsWithItsMemberData) {
  struct Row {
    Factory make;
    int number;
    const char* rNumber;
    const char* formula;
    const char* name;
    int group;
    double M, Tc, Pc, vc, Ttriple, Pmax, H0, S0, T0;
  };
  const std::vector<Row> rows = {
      {Make<TRefrigR290>(), 7, "R290", "CH3CH2CH3", "Propane", 9, 44.09, 369.82, 4235930, 0.005066, 143.15, 7500000,
       453198.2969674, 2461.034611, 200},
      {Make<TRefrigR600>(), 8, "R600", "CH3CH2CH2CH3", "Butane", 9, 58.12, 423.95, 3718095.9, 0.004902, 134.86, 5000000,
       453052.5333929, 2147.2608786, 200},
      {Make<TRefrigR600a>(), 9, "R600a", "CH(CH3)3", "2-methyl propane (isobutane)", 9, 58.12, 409.07, 3684547,
       0.0051412, 113.55, 5000000, 432864.3340423, 2135.8544102, 200},
      {Make<TRefrigR170>(), 40, "R170", "CH3CH3", "Ethane", 9, 30.07, 305.88, 5010200, 0.004595799, 90.15, 20000000,
       360147.8470816527, 2581.0574052706, 150},
      {Make<TRefrigR744>(), 11, "R744", "CO2", "Carbon dioxide", 9, 44.01, 304.21, 7383400, 0.002155172, 216.58,
       20000000, 400115.1058844, 2653.2646875, 216.54},
      {Make<TRefrigR1270>(), 38, "R1270", "CH3CH=CH2", "Propene (propylene)", 9, 42.08, 364.9, 4613000, 0.004405286,
       88.15, 20000000, 462211.4629829715, 2559.3233072614, 200},
      {Make<TRefrigR1150>(), 39, "R1150", "CH2=CH2", "Ethene (ethylene)", 9, 28.054, 282.65, 5075000, 0.004615314,
       104.15, 20000000, 316064.7282125723, 2636.6570840569, 150},
      {Make<TRefrigR740>(), 41, "R740", "A", "Argon", 9, 39.948, 150.7, 4864920, 0.001949318, 83.85, 50000000,
       300408.1852958421, 2801.5529295555, 83.8},
      {Make<TRefrigR732>(), 43, "R732", "O2", "Oxygen", 9, 31.9994, 154.581, 5042900, 0.002292789, 54.35, 50000000,
       308716.2860355599, 2876.5110831401, 54.34},
      {Make<TRefrigR729>(), 44, "R729", "N2/O2/A (76/23/1)", "Air", 108, 28.96, 132.5, 3774360, 0.002912904, 66.35,
       30000000, 299364.9847177902, 3204.9043076329, 100},
      {Make<TRefrigR728>(), 42, "R728", "N2", "Nitrogen", 9, 28.0134, 126.2, 3400000, 0.003184409, 63.15, 40000000,
       250762.5124769339, 2767.8241354904, 63.15},
      {Make<TRefrigR50>(), 45, "R50", "CH4", "Methane", 9, 16.043, 190.555, 4598800, 0.006233248, 90.95, 50000000,
       585711.9468550958, 5235.1113922821, 90.68},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rNumber);
    const auto r = row.make();
    EXPECT_EQ(r->GetInternalNumber(), row.number);
    EXPECT_EQ(r->GetFullName(), std::string(row.rNumber) + ", " + row.formula + ", " + row.name);
    EXPECT_EQ(r->GetGroup(), row.group);
    EXPECT_EQ(r->GetMolarMass(), row.M);
    EXPECT_EQ(r->GetCriticalTemperature(), row.Tc);
    EXPECT_EQ(r->GetCriticalPressure(), row.Pc);
    EXPECT_EQ(r->GetCriticalVolume(), row.vc);
    EXPECT_EQ(r->GetTripleTemperature(), row.Ttriple);
    EXPECT_EQ(r->GetMaxTemperature(), 1273.15);
    EXPECT_EQ(r->GetMaxPressure(), row.Pmax);
    EXPECT_EQ(r->GetH0(), row.H0);
    EXPECT_EQ(r->GetS0(), row.S0);
    EXPECT_EQ(r->GetT0(), row.T0);
    EXPECT_FALSE(r->GetReference().empty());
    EXPECT_EQ(r->GetComponentCount(), 1);
    EXPECT_EQ(r->GetMassFractions()[1], 1.0);
  }
}

// Saturation pressure and liquid density of the classes with coefficient
// sets against reference data (oxygen and methane: the verification tables
// of the published sets; nitrogen and propane: normal boiling points).
TEST(ReynoldsRefrigerants, PublishedSetsMatchReferenceSaturationData) {
  struct Row {
    Factory make;
    double T, P, rhoL;  // rhoL 0: not checked
    double pTol, rhoTol;
  };
  const std::vector<Row> rows = {
      {Make<TRefrigR732>(), 70, 6260, 1236.77, 0.003, 0.002},
      {Make<TRefrigR732>(), 120, 1022270, 973.72, 0.003, 0.002},
      {Make<TRefrigR732>(), 150, 4218670, 677.56, 0.003, 0.003},
      {Make<TRefrigR50>(), 100, 34380, 438.89, 0.005, 0.002},
      {Make<TRefrigR50>(), 150, 1039950, 357.88, 0.003, 0.002},
      {Make<TRefrigR50>(), 180, 3285130, 276.29, 0.003, 0.002},
      {Make<TRefrigR728>(), 77.35, 101325, 806.08, 0.002, 0.005},
      {Make<TRefrigR290>(), 231.04, 101325, 580.88, 0.01, 0.02},
  };
  for (const Row& row : rows) {
    const auto r = row.make();
    SCOPED_TRACE(r->GetRNumber() + " at " + std::to_string(row.T));
    const double P = r->DewPressure(row.T);
    EXPECT_NEAR(P / row.P, 1.0, row.pTol);
    EXPECT_NEAR(r->SatLiquidVolume(row.T) * row.rhoL, 1.0, row.rhoTol);
    // The equation of state's own liquid root agrees with the liquid-density form.
    EXPECT_NEAR(r->LiquidVolume(row.T, P, -1) / r->SatLiquidVolume(row.T), 1.0, 0.003);
    // The slope form matches the pressure form.
    const double dT = 0.01;
    EXPECT_NEAR(r->DewPressureSlope(row.T), (r->DewPressure(row.T + dT) - r->DewPressure(row.T - dT)) / (2 * dT),
                1e-5 * r->DewPressureSlope(row.T));
  }
}

TEST(CarbonDioxide, PublishedValuesAtZeroCelsius) {
  TRefrigR744 co2;
  const double T = 273.15;
  EXPECT_NEAR(co2.DewPressure(T), 3485670, 1.0);
  EXPECT_NEAR(1 / co2.SatLiquidVolume(T), 928.81, 0.01);
  EXPECT_NEAR(co2.SatLiquidViscosity(T), 9.836e-5, 0.001e-5);
  EXPECT_NEAR(co2.SatLiquidConductivity(T), 0.11122, 0.00001);
  EXPECT_NEAR(NumericCv0(co2, 300), 655.90, 0.01);
  EXPECT_NEAR(co2.LiquidVolume(T, co2.DewPressure(T), -1) * 928.81, 1.0, 0.002);
  EXPECT_NEAR(co2.LatentHeat(T), 231e3, 1.5e3);
  // Dense fluid: the liquid root is found above Tc too.
  EXPECT_FALSE(IsNA(co2.LiquidVolume(320, 1.2e7, -1)));
}

// Raw equation values (no reference state set) put carbon dioxide's and
// propane's saturated liquid at 0 C at 200 kJ/kg and 1 kJ/(kg K): the check
// runs through H0, S0, T0, the ideal-gas integrals, the residual parts and
// the saturation forms at once.
TEST(ReynoldsRefrigerants, IntegrationConstantsGiveTheIIRStateAtZeroCelsius) {
  TRefrigR744 co2;
  TRefrigR290 propane;
  // The published constants meet the state to about 1e-4 of the latent heat
  // (propane: 31 J/kg) on the equation's exact vapour root.
  for (TRefrigerant* r : std::initializer_list<TRefrigerant*>{&co2, &propane}) {
    SCOPED_TRACE(r->GetRNumber());
    EXPECT_NEAR(r->SatLiquidEnthalpy(273.15, -1), 200000, 40);
    EXPECT_NEAR(r->SatLiquidEntropy(273.15, -1), 1000, 0.15);
  }
}

TEST(ReynoldsRefrigerants, IdealGasIntegrals) {
  struct Row {
    Factory make;
    double cv0At300;  // J/(kg K)
    double tol;
  };
  const std::vector<Row> rows = {
      {Make<TRefrigR744>(), 655.90, 0.01}, {Make<TRefrigR740>(), 312.192, 1e-6}, {Make<TRefrigR728>(), 742.1, 2},
      {Make<TRefrigR732>(), 658.5, 2},     {Make<TRefrigR729>(), 718.0, 4},      {Make<TRefrigR50>(), 1711, 5},
      {Make<TRefrigR1270>(), 0, 0},        {Make<TRefrigR1150>(), 0, 0},
  };
  for (const Row& row : rows) {
    const auto r = row.make();
    SCOPED_TRACE(r->GetRNumber());
    auto integral = [&r](std::uint8_t kind, double T) {
      if (auto* p3 = dynamic_cast<TReynoldsEquationPTV3*>(r.get())) return p3->IdealGasIntegral(kind, T);
      return dynamic_cast<TReynoldsEquationPTV4&>(*r).IdealGasIntegral(kind, T);
    };
    const double T0 = r->GetT0();
    EXPECT_EQ(integral(1, T0), 0);
    EXPECT_EQ(integral(2, T0), 0);
    EXPECT_EQ(integral(0, 350), integral(2, 350));
    EXPECT_EQ(integral(9, 350), integral(2, 350));
    if (row.tol == 0) continue;  // no published cv0
    EXPECT_NEAR(NumericCv0(*r, 300), row.cv0At300, row.tol);
    // d(entropy integral)/dT = cv0 / T.
    const double dT = 1e-3;
    EXPECT_NEAR((integral(2, 300 + dT) - integral(2, 300 - dT)) / (2 * dT) * 300, NumericCv0(*r, 300), 1e-4);
  }
}

TEST(ReynoldsRefrigerants, AirIdealGasIsTheMoleWeightedMixture) {
  TRefrigR729 air;
  for (std::uint8_t kind : {1, 2}) {
    for (double T : {80.0, 300.0, 900.0}) {
      const double expected = 0.7809 * TReynoldsEquationPTV4::IdealGasIntegralOf(NitrogenIdealGasCv0, kind, T, 100) +
                              0.0096 * ArgonIdealGasIntegral(kind, T, 100) +
                              0.2095 * TReynoldsEquationPTV4::IdealGasIntegralOf(OxygenIdealGasCv0, kind, T, 100);
      EXPECT_NEAR(air.IdealGasIntegral(kind, T), expected, 1e-9 * std::fabs(expected));
    }
  }
}

// Real gases at 1 bar and liquids at saturation: catches a mistyped
// coefficient, which moves a value far more than the fits' own error.
TEST(ReynoldsRefrigerants, TransportCorrelationsArePlausible) {
  struct Row {
    Factory make;
    const char* what;
    double T;
    double expected;
  };
  const std::vector<Row> rows = {
      {Make<TRefrigR744>(), "vapour viscosity", 300, 1.50e-5},
      {Make<TRefrigR744>(), "vapour conductivity", 300, 0.0167},
      {Make<TRefrigR744>(), "vapour viscosity", 600, 2.80e-5},
      {Make<TRefrigR744>(), "vapour conductivity", 600, 0.0407},
      {Make<TRefrigR50>(), "vapour viscosity", 300, 1.11e-5},
      {Make<TRefrigR50>(), "vapour conductivity", 300, 0.0342},
      {Make<TRefrigR729>(), "vapour viscosity", 300, 1.85e-5},
      {Make<TRefrigR729>(), "vapour conductivity", 300, 0.0263},
      {Make<TRefrigR290>(), "vapour viscosity", 300, 8.2e-6},
      {Make<TRefrigR290>(), "liquid viscosity", 273.15, 1.31e-4},
      {Make<TRefrigR290>(), "liquid conductivity", 273.15, 0.107},
      {Make<TRefrigR600>(), "liquid viscosity", 273.15, 2.07e-4},
      {Make<TRefrigR50>(), "liquid viscosity", 111.67, 1.16e-4},
  };
  for (const Row& row : rows) {
    const auto r = row.make();
    SCOPED_TRACE(r->GetRNumber() + " " + row.what);
    const std::string what = row.what;
    double value;
    if (what == "vapour viscosity")
      value = r->VaporViscosity(row.T, 1e5);
    else if (what == "vapour conductivity")
      value = r->VaporConductivity(row.T, 1e5);
    else if (what == "liquid viscosity")
      value = r->SatLiquidViscosity(row.T);
    else
      value = r->SatLiquidConductivity(row.T);
    EXPECT_NEAR(value / row.expected, 1.0, 0.06);
  }
}

// Below Tc: a straight line through (1 bar, dilute value) and (dew pressure,
// saturated value), in P or, for air's viscosity, in ln P; from Tc up the
// dilute value for any pressure.
TEST(ReynoldsRefrigerants, VapourTransportPressureJoins) {
  using Op = double (TRefrigerant::*)(double, double);
  struct Row {
    Factory make;
    Op op;
    double T;
    bool logarithmic;
  };
  const std::vector<Row> rows = {
      {Make<TRefrigR744>(), &TRefrigerant::VaporViscosity, 273.15, false},
      {Make<TRefrigR744>(), &TRefrigerant::VaporConductivity, 250, false},
      {Make<TRefrigR290>(), &TRefrigerant::VaporViscosity, 300, false},
      {Make<TRefrigR290>(), &TRefrigerant::VaporConductivity, 360, false},
      {Make<TRefrigR50>(), &TRefrigerant::VaporViscosity, 140, false},
      {Make<TRefrigR50>(), &TRefrigerant::VaporConductivity, 170, false},
      {Make<TRefrigR729>(), &TRefrigerant::VaporViscosity, 110, true},
      {Make<TRefrigR729>(), &TRefrigerant::VaporConductivity, 100, false},
  };
  for (const Row& row : rows) {
    const auto r = row.make();
    SCOPED_TRACE(r->GetRNumber() + " at " + std::to_string(row.T));
    auto f = [&](double T, double P) { return ((*r).*row.op)(T, P); };
    const double Ps = r->DewPressure(row.T);
    const double dilute = f(row.T, 1e5);
    const double saturated = f(row.T, Ps);
    ASSERT_FALSE(IsNA(dilute) || IsNA(saturated));
    EXPECT_NE(dilute, saturated);
    const double middle = row.logarithmic ? std::sqrt(1e5 * Ps) : (1e5 + Ps) / 2;
    EXPECT_NEAR(f(row.T, middle), (dilute + saturated) / 2, 1e-9 * std::fabs(dilute));
    // The saturated-vapour operations read the same line at the dew pressure.
    const double sat =
        row.op == &TRefrigerant::VaporViscosity ? r->SatVaporViscosity(row.T) : r->SatVaporConductivity(row.T);
    EXPECT_DOUBLE_EQ(sat, saturated);
    const double Tc = r->GetCriticalTemperature();
    EXPECT_EQ(f(Tc, 1e5), f(Tc, 2e7));
    EXPECT_EQ(f(Tc + 50, 1e5), f(Tc + 50, 2e7));
  }
}

TEST(ReynoldsRefrigerants, CorrelationRangesAnswerNotAvailable) {
  TRefrigR290 propane;
  EXPECT_FALSE(IsNA(propane.SatLiquidViscosity(369.82)));
  EXPECT_EQ(propane.SatLiquidViscosity(370), RefrigNA);
  EXPECT_EQ(propane.SatLiquidConductivity(370), RefrigNA);
  // The conductivity's two branches meet closely at 350 K.
  EXPECT_NEAR(propane.SatLiquidConductivity(349.999), propane.SatLiquidConductivity(350), 0.002);

  TRefrigR50 methane;
  EXPECT_FALSE(IsNA(methane.VaporViscosity(1000, 1e5)));
  EXPECT_EQ(methane.VaporViscosity(1000.01, 1e5), RefrigNA);
  EXPECT_EQ(methane.VaporConductivity(1000.01, 1e5), RefrigNA);
  // Methane's own saturation forms have no value at and above Tc.
  for (double T : {190.555, 200.0}) {
    EXPECT_EQ(methane.DewPressure(T), RefrigNA);
    EXPECT_EQ(methane.DewPressureSlope(T), RefrigNA);
    EXPECT_EQ(methane.SatLiquidVolume(T), RefrigNA);
  }

  TRefrigR729 air;
  EXPECT_EQ(air.SatLiquidViscosity(109.9), RefrigNA);
  EXPECT_FALSE(IsNA(air.SatLiquidViscosity(110)));
  EXPECT_EQ(air.SatLiquidViscosity(132.6), RefrigNA);
  EXPECT_EQ(air.SatLiquidConductivity(66.3), RefrigNA);
  EXPECT_FALSE(IsNA(air.SatLiquidConductivity(66.35)));
  EXPECT_EQ(air.SatLiquidConductivity(132.6), RefrigNA);
  EXPECT_EQ(air.VaporViscosity(79.9, 1e5), RefrigNA);
  EXPECT_EQ(air.VaporConductivity(59.9, 1e5), RefrigNA);
  EXPECT_EQ(air.VaporConductivity(1000.1, 1e5), RefrigNA);
  // Between 60 and 80 K the conductivity is the saturated value, whatever P.
  EXPECT_EQ(air.VaporConductivity(70, 1e5), air.VaporConductivity(70, 1e6));
  EXPECT_NE(air.VaporConductivity(90, 1e5), air.VaporConductivity(90, 2e5));
}

// Upper branches this implementation chose: each continues its fitted lower
// branch with value and slope, and ends at a plausible critical-point value.
TEST(ReynoldsRefrigerants, ContinuedCorrelationsJoinSmoothly) {
  // Slopes on both sides of the join agree: no jump (which would make the
  // right-hand slope huge) and no kink.
  auto expectSmoothJoin = [](auto f, double Tj) {
    const double h = 1e-4;
    const double left = (f(Tj) - f(Tj - h)) / h;
    const double right = (f(Tj + h) - f(Tj)) / h;
    EXPECT_NEAR(left, right, 1e-3 * std::fabs(left)) << "at " << Tj;
  };
  TRefrigR50 methane;
  const double TcM = methane.GetCriticalTemperature();
  expectSmoothJoin([&](double T) { return methane.SatLiquidViscosity(T); }, 140);
  expectSmoothJoin([&](double T) { return methane.SatVaporConductivity(T); }, 160);
  EXPECT_NEAR(methane.SatLiquidViscosity(140), 7.16e-5, 0.01e-5);
  EXPECT_NEAR(methane.SatLiquidViscosity(TcM), 1.6e-5, 1e-12);
  EXPECT_LT(methane.SatLiquidViscosity(180), methane.SatLiquidViscosity(150));
  EXPECT_NEAR(methane.SatVaporConductivity(TcM - 1e-6), 0.035, 1e-6);
  EXPECT_GT(methane.SatVaporConductivity(185), methane.SatVaporConductivity(160));

  TRefrigR729 air;
  const double TcA = air.GetCriticalTemperature();
  expectSmoothJoin([&](double T) { return air.SatLiquidConductivity(T); }, 120);
  EXPECT_NEAR(air.SatLiquidConductivity(120), 0.04716, 0.00001);
  // Liquid and vapour conductivities meet at the critical point.
  EXPECT_NEAR(air.SatLiquidConductivity(TcA - 1e-6), air.SatVaporConductivity(TcA - 1e-6), 1e-6);
  EXPECT_LT(air.SatLiquidConductivity(130), air.SatLiquidConductivity(120));
}

TEST(ReynoldsRefrigerants, AirBubbleLineInvertsWhateverTheGuess) {
  TRefrigR729 air;
  for (double P : {1e5, 1e6, 3e6}) {
    const double T = air.BubbleTemperature(P, -1);
    ASSERT_FALSE(IsNA(T));
    EXPECT_NEAR(air.BubblePressure(T) / P, 1.0, 0.001);
    EXPECT_EQ(air.BubbleTemperature(P, 60), T);
    EXPECT_EQ(air.BubbleTemperature(P, 130), T);
    // At one pressure the bubble point lies below the dew point.
    EXPECT_LT(T, air.DewTemperature(P, -1));
  }
  for (double P : {-1e5, 0.0, 1e8}) EXPECT_EQ(air.BubbleTemperature(P, -1), RefrigNA);
  EXPECT_NEAR(air.DewPressureSlope(100), (air.DewPressure(100.01) - air.DewPressure(99.99)) / 0.02,
              1e-5 * air.DewPressureSlope(100));
}

// Classes whose pressure-equation set is not published construct with their
// member data and answer RefrigNA from everything that needs the set; their
// own correlations still answer.
TEST(ReynoldsRefrigerants, ClassesWithoutPublishedSetsAnswerNotAvailable) {
  const std::vector<Factory> withoutSet = {Make<TRefrigR600>(),  Make<TRefrigR600a>(), Make<TRefrigR170>(),
                                           Make<TRefrigR1270>(), Make<TRefrigR1150>(), Make<TRefrigR740>(),
                                           Make<TRefrigR729>()};
  for (const Factory& make : withoutSet) {
    const auto r = make();
    SCOPED_TRACE(r->GetRNumber());
    const double T = 0.8 * r->GetCriticalTemperature();
    EXPECT_EQ(r->Pressure(true, T, 0.1), RefrigNA);
    EXPECT_EQ(r->Enthalpy(true, T, 0.1), RefrigNA);
    EXPECT_EQ(r->Entropy(true, T, 0.1), RefrigNA);
    EXPECT_EQ(r->SatLiquidVolume(T), RefrigNA);
    EXPECT_EQ(r->LiquidVolume(T, 1e6, -1), RefrigNA);
    EXPECT_EQ(r->LatentHeat(T), RefrigNA);
    EXPECT_EQ(r->SatLiquidEnthalpy(T, -1), RefrigNA);
    EXPECT_EQ(r->EnthalpyPT(true, T, 1e5, -1), RefrigNA);
    if (r->GetRNumber() != "R729") {
      EXPECT_EQ(r->DewPressure(T), RefrigNA);
    }
  }
  // Air keeps its own dew and bubble lines.
  TRefrigR729 air;
  EXPECT_NEAR(air.DewPressure(80), 81471.6, 1);
  EXPECT_LT(air.DewPressure(100), air.BubblePressure(100));
  // Butane and isobutane: the liquid correlations answer, the vapour ones
  // need a dew pressure below Tc and not above.
  TRefrigR600 butane;
  TRefrigR600a isobutane;
  for (TRefrigerant* r : std::initializer_list<TRefrigerant*>{&butane, &isobutane}) {
    SCOPED_TRACE(r->GetRNumber());
    EXPECT_FALSE(IsNA(r->SatLiquidViscosity(300)));
    EXPECT_FALSE(IsNA(r->SatLiquidConductivity(300)));
    EXPECT_EQ(r->VaporViscosity(300, 1e5), RefrigNA);
    EXPECT_EQ(r->VaporConductivity(300, 1e5), RefrigNA);
    EXPECT_EQ(r->VaporViscosity(450, 1e5), r->VaporViscosity(450, 1e6));
    EXPECT_FALSE(IsNA(r->VaporConductivity(450, 1e5)));
  }
}

TEST(ReynoldsRefrigerants, ClassesWithoutTransportCorrelationsAnswerNotAvailable) {
  const std::vector<Factory> noTransport = {Make<TRefrigR1270>(), Make<TRefrigR1150>(), Make<TRefrigR740>(),
                                            Make<TRefrigR732>(),  Make<TRefrigR728>(),  Make<TRefrigR170>()};
  for (const Factory& make : noTransport) {
    const auto r = make();
    SCOPED_TRACE(r->GetRNumber());
    const double T = 0.8 * r->GetCriticalTemperature();
    EXPECT_EQ(r->VaporViscosity(T, 1e5), RefrigNA);
    EXPECT_EQ(r->VaporConductivity(T, 1e5), RefrigNA);
    EXPECT_EQ(r->SatLiquidViscosity(T), RefrigNA);
    EXPECT_EQ(r->SatLiquidConductivity(T), RefrigNA);
    EXPECT_EQ(r->SatVaporViscosity(T), RefrigNA);
    EXPECT_EQ(r->SatVaporConductivity(T), RefrigNA);
  }
}

TEST(ReynoldsRefrigerants, DenseFluidAboveTheCriticalTemperature) {
  // The classes keep the family's dense-fluid liquid root; nitrogen as an example.
  TRefrigR728 nitrogen;
  EXPECT_FALSE(IsNA(nitrogen.LiquidVolume(140, 1e7, -1)));
  TRefrigR744 co2;
  EXPECT_FALSE(IsNA(co2.LiquidVolume(320, 1.2e7, -1)));
}

}  // namespace
}  // namespace quelvor
