#include "app/engine/UCompareTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "app/engine/CvlkPipeLine.h"
#include "app/engine/UCalcPressureDrop.h"
#include "app/engine/UNotepadPreferences.h"
#include "core/CvlkColebrook.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/CvlkQuelvorPure.h"
#include "core/CvlkQuelvorSolution.h"
#include "core/UvlkConvUtils.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"

namespace quelvor {
namespace {

constexpr double Area50mm = 0.05 * 0.05 * std::numbers::pi / 4;

TEST(CompareTable, FlowSpecificationsGiveTheirVelocity) {
  TCompareFlow flow;
  flow.Velocity = 1.5;
  flow.MassFlow = 2.0;
  flow.VolumeFlow = 0.003;
  flow.Capacity = 100000;
  flow.DT = 3;
  const struct {
    TCompareFlowSpec spec;
    double expected;
  } cases[] = {{TCompareFlowSpec::Velocity, 1.5},
               {TCompareFlowSpec::MassFlow, 2.0 / 1000 / Area50mm},
               {TCompareFlowSpec::VolumeFlow, 0.003 / Area50mm},
               {TCompareFlowSpec::CapacityFlow, 100000.0 / (3 * 4000) / 1000 / Area50mm}};  // 8.33 kg/s
  for (const auto& c : cases) {
    flow.Spec = c.spec;
    EXPECT_NEAR(VelocityFromFlowSpec(flow, 0.05, 1000, 4000), c.expected, 1e-12 * c.expected);
  }
  flow.Spec = TCompareFlowSpec::MassFlow;
  EXPECT_EQ(VelocityFromFlowSpec(flow, 0, 1000, 4000), NAValue);
  EXPECT_EQ(VelocityFromFlowSpec(flow, 0.05, NAValue, 4000), NAValue);
  flow.Spec = TCompareFlowSpec::CapacityFlow;
  flow.DT = 0;
  EXPECT_EQ(VelocityFromFlowSpec(flow, 0.05, 1000, 4000), NAValue);
}

TEST(CompareTable, WaterPumpPowerIsFlowTimesWatersPressureDrop) {
  // 50 mm, 1.5 m/s: Re = 999.79 * 1.5 * 0.05 / 0.0013076 = 57346, turbulent.
  const double gradient = PressureGradient(999.79415, 1.5, 0.05, 0.00130759374, 4.5e-5);
  EXPECT_GT(gradient, 400);
  EXPECT_LT(gradient, 900);
  EXPECT_NEAR(WaterPumpPower(0.05, 10, 1.5, 4.5e-5), Area50mm * 1.5 * gradient * 10, 1e-12);
  EXPECT_EQ(WaterPumpPower(0, 10, 1.5, 0), NAValue);
}

// Every liquid of the catalogue (built-in products and Freezium, shipped water
// solutions) at a freezing point of -20 °C and -15 °C, for the pressure drop
// of a reference fluid at 50 mm: each gets a diameter that reproduces it.
TEST(CompareTable, EveryLiquidFindsTheDiameterOfTheReferencePressureDrop) {
  EnsureStdConversions();
  TFluidsList registry;
  RegisterPureFluids(registry);
  RegisterSolutionFluids(registry);
  TvlkQuelvor fluids(registry, std::string(QUELVOR_SOURCE_DIR) + "/data/Fluids", 0);
  fluids.UseBaseUnits();
  const double T = -15, Tf = -20, L = 10, eps = 4.5e-5;
  const TvlkPipeLine noFittings;

  struct State {
    double x, rho, cp, mu;
  };
  const auto stateOf = [&](TvlkQuelvorFluid& fluid, State& s) {
    double lo, hi;
    fluid.TMinMax(lo, hi);
    if (T < lo || T > hi) return false;
    s.x = fluid.FluidKind == fkPure ? 0 : fluid.XTFreeze(Tf);
    if (IsNA(s.x) || s.x < 0 || s.x > 100) return false;
    s.rho = fluid.RhoTX(T, s.x);
    s.cp = fluid.CpTX(T, s.x);
    s.mu = fluid.MuTX(T, s.x);
    return !IsNA(s.rho) && !IsNA(s.cp) && !IsNA(s.mu);
  };

  TCompareFlow flows[2];
  flows[0].Velocity = 1.5;
  flows[1].Spec = TCompareFlowSpec::CapacityFlow;
  flows[1].Capacity = 100000;
  flows[1].DT = 3;
  for (const TCompareFlow& flow : flows) {
    fluids.SetFluidIndex(registry.FluidIndexByName("Propylene glycol - water"));
    State ref;
    ASSERT_TRUE(stateOf(*fluids.Fluid(), ref));
    const double uRef = VelocityFromFlowSpec(flow, 0.05, ref.rho, ref.cp);
    const double dpRef = fluids.Fluid()->PressureDrop(ref.rho, ref.mu, uRef, L, 0.05, eps);
    ASSERT_GT(dpRef, 0);

    int evaluated = 0;
    for (int i = 0; i < fluids.GetFluidCount(); ++i) {
      fluids.SetFluidIndex(i);
      TvlkQuelvorFluid& fluid = *fluids.Fluid();
      State s;
      if (!stateOf(fluid, s)) continue;
      ++evaluated;
      SCOPED_TRACE(fluid.TradeName + (flow.Spec == TCompareFlowSpec::Velocity ? " at 1.5 m/s" : " at 100 kW, 3 K"));
      const TDiameterSolution solution =
          SolveDiameterForPressureDrop(fluids, noFittings, flow, {T, s.x, s.rho, s.cp}, dpRef, L, eps, 0.05);
      ASSERT_TRUE(solution.Found);
      EXPECT_GT(solution.D, 0.01);
      EXPECT_LT(solution.D, 0.2);
      EXPECT_EQ(solution.Flow.u, VelocityFromFlowSpec(flow, solution.D, s.rho, s.cp));
      EXPECT_LE(std::fabs(fluid.PressureDrop(s.rho, s.mu, solution.Flow.u, L, solution.D, eps) - dpRef),
                DiameterSolverTolerance(dpRef));
      if (fluid.TradeName == "Propylene glycol - water") { EXPECT_NEAR(solution.D, 0.05, 1e-12); }
    }
    EXPECT_GE(evaluated, 15);
  }
  fluids.RestoreUnits();
}

TEST(CompareTable, NoPositivePressureDropGivesNoDiameter) {
  EnsureStdConversions();
  TFluidsList registry;
  RegisterSolutionFluids(registry);
  TvlkQuelvor fluids(registry, "", 0);
  fluids.UseBaseUnits();
  TCompareFlow flow;
  const TvlkPipeLine line;
  for (const double dpRef : {0.0, -5.0, NAValue})
    EXPECT_FALSE(SolveDiameterForPressureDrop(fluids, line, flow, {-15, 30, 1050, 3500}, dpRef, 10, 0, 0.05).Found);
  fluids.RestoreUnits();
}

// ---- The table.

// Liquids with round constant properties, laminar in the cases below, so
// every number can be worked out by hand: dp = 32·mu·L·u/D^2.
template <int ViscosityCentipoise, int Density = 1000>
class ConstantLiquid : public TvlkQuelvorFluid {
 public:
  ConstantLiquid() {
    FluidKind = fkPure;
    TempMin = -30;
    TempMax = 100;
  }
  double DensityEqT(double) override { return Density; }
  double SpecificHeatEqT(double) override { return 4000; }
  double ConductivityEqT(double) override { return 0.5; }
  double ViscosityEqT(double) override { return ViscosityCentipoise; }
};

const std::string Liquid10 = "Liquid 10 cP";
const std::string Liquid20 = "Liquid 20 cP";

class CompareTableOfLiquids : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureStdConversions();
    registry.AddFluid(FluidInfoBuiltIn, "Test liquid", "", Liquid10, "", "", FluidClassOf<ConstantLiquid<10>>);
    registry.AddFluid(FluidInfoBuiltIn, "Test liquid", "", Liquid20, "", "", FluidClassOf<ConstantLiquid<20>>);
    // 10 mm, 10 m, 0.1 m/s.
    info.DComp = info.DRef = 10;
    info.VValue = 0.1;
    info.RefTName = Liquid10;
  }
  // A globe valve (K 10) and two elbows (K 1.5): with f = 64/Re the
  // fittings add D·13/f to the length.
  void AddFittings() {
    line.AddFitting({"Globe valve", 10, 1, false});
    line.AddFitting({"Elbow", 1.5, 2, false});
  }
  std::vector<TCompareRow> Run() { return CalcCompareTable(fluids, line, units, info); }

  TFluidsList registry;
  TvlkQuelvor fluids{registry, "", 0};
  TvlkPipeLine line;
  TUnitSelection units;
  TCompTableInfo info;
};

// Water is laminar too (Re 765), so the pump power relative to water is the
// ratio of the viscosities: 10 / 1.30759374 cP.
constexpr double RelativeToWater10cP = 10 / 1.30759374 * 100;

TEST_F(CompareTableOfLiquids, SameDiameterRowsAgreeWithHandComputation) {
  for (const bool fittings : {false, true}) {
    SCOPED_TRACE(fittings ? "with fittings" : "pipe only");
    if (fittings) AddFittings();
    const std::vector<TCompareRow> rows = Run();
    ASSERT_EQ(rows.size(), 2u);
    const TCompareRow& row = rows[0];
    // Re 100, f 0.64, 320 Pa/m; fittings 0.01 * 13 / 0.64 = 0.203125 m.
    const double Leq = fittings ? 10.203125 : 10;
    const double V = 0.01 * 0.01 * std::numbers::pi / 4 * 0.1;
    EXPECT_EQ(row.TradeName, Liquid10);
    EXPECT_NEAR(row.Re, 100, 1e-9);
    EXPECT_NEAR(row.dp, 320 * Leq, 1e-6);
    EXPECT_NEAR(row.VolumeFlow, V, 1e-15);
    EXPECT_NEAR(row.MassFlow, 1000 * V, 1e-12);
    EXPECT_NEAR(row.PumpPower, V * 320 * Leq, 1e-12);
    EXPECT_NEAR(row.RelativePower, RelativeToWater10cP, 1e-6);
    EXPECT_NEAR(row.Pr, 4000 * 0.01 / 0.5, 1e-9);
    EXPECT_NEAR(rows[1].dp, 640 * (fittings ? 10.1015625 : 10), 1e-6);  // f 1.28 at 20 cP
    // The grid's texts in the default units (kPa, mm, kg/h, m^3/h, kJ/(kg K)).
    const TCompareRowTexts expected{Liquid10, FormatNumberNA(row.HTEF), FormatNumberNA(V * 320 * Leq),
                                    FormatNumberNA(RelativeToWater10cP), "100.0", FormatNumberNA(0.32 * Leq), "10.00",
                                    "0.1000", FormatNumberNA(1000 * V * 3600), FormatNumberNA(V * 3600),
                                    FormatNumberNA(row.Alpha), "1000.0", "4.000", "0.5000", "10.00", "80.00",
                                    "Test liquid", "-", "-"};
    EXPECT_EQ(row.Cells, expected);
  }
}

TEST_F(CompareTableOfLiquids, SamePressureDropRowsAgreeWithHandComputation) {
  AddFittings();
  info.CompD = false;
  // Laminar, the pipe gives 32·mu·L·u/D^2 and the fittings 13·rho·u^2/2 at
  // any diameter: 3200 + 65 Pa for the reference. At a fixed velocity the
  // 20 cP liquid needs 32·0.02·10·0.1/D^2 = 3200; at a fixed mass flow, with
  // u = 1e-5 m^3/s / D^2 in both terms, (6.4e-5 + 6.5e-7)/D^4 = 3265.
  const struct {
    std::int32_t velSpec;
    double value;
    double D20;  // m, the 20 cP liquid's diameter
  } cases[] = {{0, 0.1, std::sqrt(0.64 / 3200)}, {1, 28.274333882308138, std::pow(6.465e-5 / 3265, 0.25)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.velSpec);
    info.VelSpec = c.velSpec;
    info.VValue = c.value;  // kg/h in mass-flow mode: 0.1 m/s in 10 mm
    const std::vector<TCompareRow> rows = Run();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[0].D, 0.01, 1e-12);  // the reference keeps its diameter
    EXPECT_NEAR(rows[1].D, c.D20, 1e-9);
    for (const TCompareRow& row : rows) {
      EXPECT_NEAR(row.dp, 3265, 1e-6);  // 320 Pa/m over 10.203125 m
      EXPECT_NEAR(row.PumpPower, row.VolumeFlow * 3265, 1e-12);
      EXPECT_EQ(row.Cells[5], "3.265");
    }
    EXPECT_NEAR(rows[0].RelativePower, RelativeToWater10cP, 1e-6);
  }
}

// At a fixed velocity the fittings' drop, sum(K)·rho·u^2/2, stays whatever
// the diameter: a denser liquid whose fittings alone exceed the reference
// has no diameter and is left out, as a fluid outside its range is.
TEST_F(CompareTableOfLiquids, ALiquidNoDiameterSuitsIsLeftOut) {
  registry.AddFluid(FluidInfoBuiltIn, "Test liquid", "", "Dense liquid", "", "", FluidClassOf<ConstantLiquid<10, 2000>>);
  line.AddFitting({"Globe valve", 10, 100, false});  // 5000 Pa at 1000 kg/m^3, 10000 Pa at 2000
  info.CompD = false;
  const std::vector<TCompareRow> rows = Run();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(rows[0].dp, 8200, 1e-6);
  EXPECT_NEAR(rows[1].D, std::sqrt(0.64 / 3200), 1e-9);
  for (const TCompareRow& row : rows) EXPECT_NE(row.Cells[0], "Dense liquid");
}

TEST_F(CompareTableOfLiquids, FlowModesFixTheirOwnQuantity) {
  // 0.1 m/s in 10 mm of a 1000 kg/m^3 liquid: 28.27 kg/h, 0.02827 m^3/h;
  // capacity 4000 J/(kg K) * 0.007854 kg/s * 5 K = 0.1571 kW.
  const double m = 1000 * 0.01 * 0.01 * std::numbers::pi / 4 * 0.1;
  const struct {
    std::int32_t velSpec;
    double VValue, Q;
  } cases[] = {{0, 0.1, 5}, {1, m * 3600, 5}, {2, m * 3.6, 5}, {3, 1, m * 4000 * 5 / 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.velSpec);
    info.VelSpec = c.velSpec;
    info.VValue = c.VValue;
    info.Q = c.Q;
    for (const TCompareRow& row : Run()) {
      EXPECT_NEAR(row.u, 0.1, 1e-12);
      EXPECT_NEAR(row.MassFlow, m, 1e-12);
    }
  }
}

// A property the fluid cannot give is printed as "NA", and so is every
// number made from it; the row stays.
class LiquidWithoutConductivity : public ConstantLiquid<10> {
 public:
  double ConductivityEqT(double) override { return NAValue; }
};

TEST_F(CompareTableOfLiquids, ValuesThatAreNotAvailablePrintAsNA) {
  registry.AddFluid(FluidInfoBuiltIn, "Test liquid", "", "No conductivity", "", "", FluidClassOf<LiquidWithoutConductivity>);
  const std::vector<TCompareRow> rows = Run();
  ASSERT_EQ(rows.size(), 3u);
  const TCompareRowTexts& cells = rows[2].Cells;
  EXPECT_EQ(cells[0], "No conductivity");
  for (const int c : {10, 13, 15}) EXPECT_EQ(cells[static_cast<std::size_t>(c)], "NA") << c;
  EXPECT_EQ(cells[5], rows[0].Cells[5]) << "the pressure drop needs no conductivity";
}

TEST_F(CompareTableOfLiquids, HeaderAndCellsFollowTheSelectedUnits) {
  EXPECT_EQ(CompareCaptions()[2], "W_p hydraulic");
  EXPECT_EQ(CompareUnitTexts(units),
            (TCompareRowTexts{"", "[%]", "[W]", "[%]", "[-]", "[kPa]", "[mm]", "[m/s]", "[kg/h]", "[m^3/h]",
                              "[W/(m^2·K)]", "[kg/m^3]", "[kJ/(kg·K)]", "[W/(m·K)]", "[cP]", "[-]", "", "", "[bar]"}));
  const TCompareRow si = Run()[0];
  units = UnitPreset(TUnitPreset::IP);
  // The inputs are read in the selected units too.
  info.T = ConvertValue(-15, cuCelsius, units.TemperatureUnit);
  info.Tf = ConvertValue(-20, cuCelsius, units.TemperatureUnit);
  info.L = ConvertValue(10, cuMeters, units.LengthUnit);
  info.DComp = ConvertValue(0.01, cuMeters, units.DiameterUnit);
  info.VValue = ConvertValue(0.1, cuMeterPerSecond, units.VelocityUnit);
  const TCompareRow ip = Run()[0];
  EXPECT_NEAR(ip.dp, si.dp, 1e-9 * si.dp);
  EXPECT_EQ(ip.Cells[5], FormatNumberNA(ConvertValue(si.dp, cuPascal, units.PressureDropUnit)));
  EXPECT_EQ(ip.Cells[6], FormatNumberNA(ConvertValue(0.01, cuMeters, units.DiameterUnit)));
  EXPECT_EQ(ip.Cells[11], FormatNumberNA(ConvertValue(1000, cuKilogramPerCubicMeter, units.DensityUnit)));
  // Percentages, Reynolds and Prandtl numbers are not converted.
  for (const int c : {1, 3, 4, 15}) EXPECT_EQ(ip.Cells[static_cast<std::size_t>(c)], si.Cells[static_cast<std::size_t>(c)]);
}

// The whole catalogue as shipped: which fluids a duty lists.
class CompareTableOfCatalogue : public ::testing::Test {
 protected:
  // The main program's built-in fluids, then the shipped files.
  static bool RegisterBuiltIns(TFluidsList& registry) {
    EnsureStdConversions();
    RegisterIceSlurryFluids(registry);
    RegisterRefrigerantFluids(registry);
    RegisterSolutionFluids(registry);
    RegisterPureFluids(registry);
    return true;
  }
  std::vector<std::string> Names(const std::vector<TCompareRow>& rows) {
    std::vector<std::string> names;
    for (const TCompareRow& row : rows) names.push_back(row.TradeName);
    return names;
  }

  TFluidsList registry;
  bool registered = RegisterBuiltIns(registry);
  TvlkQuelvor fluids{registry, std::string(QUELVOR_SOURCE_DIR) + "/data/Fluids", 0};
  TvlkPipeLine line;
  TUnitSelection units;
};

TEST_F(CompareTableOfCatalogue, FluidsOutsideTheirRangesAreLeftOut) {
  const std::vector<std::string> solutions{
      "Ammonia - water",     "Calcium chloride - water",   "Ethanol - water",        "Ethylene glycol - water",
      "Glycerol - water",    "Lithium chloride - water",   "Magnesium chloride - water", "Methanol - water",
      "Potassium acetate - water", "Potassium carbonate - water", "Potassium formate - water",
      "Propylene glycol - water"};
  const auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  std::vector<std::string> without = solutions;
  std::erase(without, "Ammonia - water");
  const std::vector<std::string> products{"Freezium", "Aspen Temper -20", "Aspen Temper -30", "Aspen Temper -40",
                                          "Aspen Temper -55", "HYCOOL 20", "HYCOOL 30", "HYCOOL 40", "HYCOOL 45",
                                          "HYCOOL 50"};
  const struct {
    double T, Tf;
    std::int32_t velSpec;
    std::vector<std::string> expected;
  } cases[] = {
      // A product is listed when the freezing point lies in its temperature
      // range (not Aspen Temper -10); sodium chloride freezes above -20 °C.
      // Carbon dioxide does not freeze: it is compared as saturated liquid.
      {-15, -20, 0, with(with({"ASHRAE, Carbon dioxide"}, products), solutions)},
      {-15, -20, 2, with(with({"ASHRAE, Carbon dioxide"}, products), solutions)},
      // For a capacity it would carry the duty as sensible heat of its liquid.
      {-15, -20, 3, with(products, solutions)},
      // 35 °C is above the range of ammonia - water and of the products
      // but HYCOOL 20 and 30.
      {35, -20, 0, with({"Freezium", "HYCOOL 20", "HYCOOL 30"}, without)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.velSpec);
    TCompTableInfo info;
    info.T = c.T;
    info.Tf = c.Tf;
    info.VelSpec = c.velSpec;
    const std::vector<TCompareRow> rows = CalcCompareTable(fluids, line, units, info);
    EXPECT_EQ(Names(rows), c.expected);
    for (const TCompareRow& row : rows) {
      if (c.velSpec == 0) { EXPECT_NEAR(row.u, 1, 1e-12); }
      const std::string concentration = row.Kind == fkPure          ? "-"
                                        : row.Kind == fkRefrigerant ? FormatNumberNA(0) + " (Quality)"
                                                                    : FormatNumberNA(row.X) + "% mass";
      EXPECT_EQ(row.Cells[17], concentration) << row.TradeName;
      // Only carbon dioxide has a saturation pressure.
      EXPECT_EQ(row.Cells[18] != "-", row.Kind == fkRefrigerant) << row.TradeName;
    }
  }
}

// Below the freezing point compared, a solution at the concentration that
// freezes there is ice, whatever its other concentrations allow: only the
// products that reach -30 °C and carbon dioxide are listed, each with every
// number, in every mode (the reference of the same pressure drop a product).
TEST_F(CompareTableOfCatalogue, ListsOnlyFluidsWhoseStateIsValid) {
  const std::vector<std::string> products{"Aspen Temper -30", "Aspen Temper -40", "Aspen Temper -55", "HYCOOL 30",
                                          "HYCOOL 40",        "HYCOOL 45",        "HYCOOL 50"};
  std::vector<std::string> withCarbonDioxide{"ASHRAE, Carbon dioxide"};
  withCarbonDioxide.insert(withCarbonDioxide.end(), products.begin(), products.end());
  TCompTableInfo info;
  info.T = -30;
  info.Tf = -20;
  info.RefTName = "HYCOOL 50";
  info.DRef = 16;
  for (const bool sameDiameter : {true, false}) {
    for (const std::int32_t velSpec : {0, 1, 2, 3}) {
      SCOPED_TRACE(std::string(sameDiameter ? "same diameter, flow " : "same pressure drop, flow ") +
                   std::to_string(velSpec));
      info.CompD = sameDiameter;
      info.VelSpec = velSpec;
      std::string reason;
      const std::vector<TCompareRow> rows = CalcCompareTable(fluids, line, units, info, &reason);
      EXPECT_EQ(Names(rows), velSpec == 3 ? products : withCarbonDioxide);
      for (const TCompareRow& row : rows)
        for (const std::string& cell : row.Cells) EXPECT_NE(cell, "NA") << row.TradeName;
      EXPECT_EQ(reason, "");
    }
  }
}

// A table that lists no fluid says why; a freezing point it names as the
// limit is one a fluid has (not the top of a product's temperature range),
// stated beyond the one asked.
TEST_F(CompareTableOfCatalogue, AnEmptyTableSaysWhyWithTheFreezingPointsThereAre) {
  const struct {
    ConvTypeNumber unit;
    double T, Tf;
    std::string reason;
  } cases[] = {
      // Ammonia - water freezes lowest, at -84.022 °C (189.128 K); glycerol - water highest, at -0.877 °C.
      {cuCelsius, -15, -90, "no fluid freezes as low as -90.00 °C (the lowest freezing point is -84.02 °C)."},
      {cuKelvin, 258.15, 189.1, "no fluid freezes as low as 189.1 K (the lowest freezing point is 189.13 K)."},
      {cuCelsius, 20, 55, "no fluid has a freezing point as high as 55.00 °C (the highest is -0.88 °C)."},
      {cuFahrenheit, 68, 140, "no fluid has a freezing point as high as 140.0 °F (the highest is 30.42 °F)."},
      // Solutions at the concentration freezing at -20 °C are ice at -60 °C.
      {cuCelsius, -60, -20, "no fluid with the freezing point -20.00 °C covers the temperature -60.00 °C."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    units.TemperatureUnit = c.unit;
    TCompTableInfo info;
    info.T = c.T;
    info.Tf = c.Tf;
    std::string reason;
    EXPECT_TRUE(CalcCompareTable(fluids, line, units, info, &reason).empty());
    EXPECT_EQ(reason, "No fluid is listed: " + c.reason);
  }
}

// The pressure-drop page's total drop of pipe and fittings (Pa) for the
// catalogue's current fluid at T and x, for a mass flow (kg/s) or a velocity.
double PressureDropPageDrop(TvlkQuelvor& fluids, const TvlkPipeLine& line, double T, double x, TFlowSpec flow,
                            double value, double D, double L, double eps) {
  TUnitSelection units;
  units.PressureDropUnit = cuPascal;
  units.MassFlowUnit = cuKilogramPerSecond;
  units.VelocityUnit = cuMeterPerSecond;
  units.DiameterUnit = units.LengthUnit = units.RoughnessUnit = cuMeters;
  TPipeCalcInputs inputs;
  inputs.T = T;
  inputs.X = x;
  inputs.Flow = flow;
  inputs.FlowValue = value;
  inputs.D = D;
  inputs.L = L;
  inputs.Eps = eps;
  inputs.CapacityOn = false;
  const std::vector<std::string> lines =
      CalcPressureDropAndCapacity(fluids, line, units, TNotepadPreferences{}, inputs, "");
  const std::string caption = "  Total pressure drop [Pa]";
  const auto total = std::ranges::find_if(lines, [&](const std::string& l) { return l.starts_with(caption); });
  if (total == lines.end()) return NAValue;
  return TextToFloat(total->substr(total->rfind("= ") + 2), DecimalSeparator()).value_or(NAValue);
}

// The 150 kW supermarket loop (-8/-4 °C) in 100 m of steel pipe with valves
// and elbows, compared at the pressure drop of propylene glycol in 100 mm:
// at every row's diameter the pressure-drop page, fed the row's mass flow,
// gives the reference's drop of pipe and fittings. The reference keeps its
// diameter, also at a fixed velocity, where its drop has a second diameter
// in the laminar-turbulent blend.
TEST_F(CompareTableOfCatalogue, SamePressureDropRowsGiveTheReferenceDropOnThePressureDropPage) {
  line.AddFitting({"Gate valve, fully open", 0.15, 6, false});
  line.AddFitting({"Swing check valve", 2, 1, false});
  line.AddFitting({"90° elbow, flanged", 0.3, 24, false});
  line.AddFitting({"Globe valve, fully open", 10, 1, false});
  units.PressureDropUnit = cuPascal;
  TCompTableInfo info;
  info.T = -6;
  info.Tf = -15;
  info.L = 100;
  info.Eps = 0.045;
  info.CompD = false;
  info.RefTName = "Propylene glycol - water";
  info.DRef = 100;
  info.Q = 150;
  info.DT = 4;
  const double L = 100, eps = 4.5e-5;
  // The page prints a drop of thousands of pascals to 0.1 Pa.
  const double printed = 0.05;
  for (const std::int32_t velSpec : {3, 0}) {
    SCOPED_TRACE(velSpec);
    info.VelSpec = velSpec;
    info.VValue = 1.5;
    const std::vector<TCompareRow> rows = CalcCompareTable(fluids, line, units, info);
    ASSERT_GE(rows.size(), 20u);

    fluids.SetFluidIndex(registry.FluidIndexByName(info.RefTName));
    fluids.UseBaseUnits();
    const double xRef = fluids.Fluid()->XTFreeze(-15);
    const double cpRef = fluids.Fluid()->CpTX(-6, xRef);
    fluids.RestoreUnits();
    const double dpRef =
        velSpec == 0 ? PressureDropPageDrop(fluids, line, -6, xRef, TFlowSpec::Velocity, 1.5, 0.1, L, eps)
                     : PressureDropPageDrop(fluids, line, -6, xRef, TFlowSpec::MassFlow, 150000 / (cpRef * 4), 0.1, L, eps);
    ASSERT_GT(dpRef, 1000);

    for (const TCompareRow& row : rows) {
      SCOPED_TRACE(row.TradeName);
      ASSERT_GT(row.D, 0);
      fluids.SetFluidIndex(registry.FluidIndexByName(row.TradeName));
      EXPECT_NEAR(PressureDropPageDrop(fluids, line, -6, row.X, TFlowSpec::MassFlow, row.MassFlow, row.D, L, eps), dpRef,
                  printed + DiameterSolverTolerance(dpRef));
      EXPECT_NEAR(row.dp, dpRef, printed + DiameterSolverTolerance(dpRef));
      EXPECT_NEAR(row.PumpPower, row.VolumeFlow * row.dp, 1e-12 * row.PumpPower);
      if (row.TradeName == info.RefTName) { EXPECT_NEAR(row.D, 0.1, 1e-12); }
    }
  }
}

// At 1 m/s in 20 m of pipe with fittings of K 19.4, ethanol - water at -5 °C
// (freezing at -15 °C) meets the reference drop at three diameters where its
// friction factor passes from laminar to turbulent, two of them 4 % apart:
// the row takes the one nearest the reference diameter (20 mm) and the notes
// name the others. A fine scan of every row finds no diameter the table
// does not name.
TEST_F(CompareTableOfCatalogue, SamePressureDropTakesTheDiameterNearestTheReferenceAndNamesTheOthers) {
  line.AddFitting({"Globe valve, fully open", 10, 1, false});
  line.AddFitting({"Angle valve, fully open", 2, 2, false});
  line.AddFitting({"90° elbow, flanged", 0.3, 18, false});
  TCompTableInfo info;
  info.T = -5;
  info.Tf = -15;
  info.L = 20;
  info.CompD = false;
  info.DRef = 20;
  const struct {
    const char* reference;
    double D;  // mm, ethanol - water
    std::string others;
  } cases[] = {{"Aspen Temper -10", 21.8167, "  Ethanol - water [mm] = 15.95; 17.90"},
               {"Propylene glycol - water", 17.4254, "  Ethanol - water [mm] = 16.71; 23.11"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    info.RefTName = c.reference;
    const std::vector<TCompareRow> rows = CalcCompareTable(fluids, line, units, info);
    const auto ethanol = std::ranges::find(rows, "Ethanol - water", &TCompareRow::TradeName);
    ASSERT_NE(ethanol, rows.end());
    EXPECT_NEAR(ethanol->D, c.D / 1000, 1e-7);
    const std::vector<std::string> notes = CompareTableNotes(info, rows, units);
    EXPECT_NE(std::ranges::find(notes, c.others), notes.end()) << ::testing::PrintToString(notes);

    fluids.UseBaseUnits();
    for (const TCompareRow& row : rows) {
      SCOPED_TRACE(row.TradeName);
      fluids.SetFluidIndex(registry.FluidIndexByName(row.TradeName));
      const TCompareState state{info.T, row.X, row.Rho, row.Cp};
      TCompareFlow flow;
      const auto drop = [&](double D) { return LineFlowAt(fluids, line, flow, state, D, 20, 0).dp; };
      std::vector<double> named = row.OtherD;
      named.push_back(row.D);
      std::ranges::sort(named);
      for (const double D : named) EXPECT_NEAR(drop(D), row.dp, 1e-3 * row.dp) << D;
      EXPECT_TRUE(std::ranges::none_of(row.OtherD, [&](double D) {
        return std::fabs(D - 0.02) < std::fabs(row.D - 0.02);
      }));
      // Crossings of the reference drop from 10 to 40 mm, steps of 0.035 %.
      std::vector<double> crossings;
      double previous = drop(0.01) - row.dp;
      for (int k = 1; k <= 4000; ++k) {
        const double D = 0.01 * std::pow(4.0, k / 4000.0);
        const double r = drop(D) - row.dp;
        if ((r > 0) != (previous > 0) && (crossings.empty() || D > crossings.back() * 1.001)) crossings.push_back(D);
        previous = r;
      }
      std::vector<double> namedWithin;
      std::ranges::copy_if(named, std::back_inserter(namedWithin), [](double D) { return D > 0.01 && D < 0.04; });
      ASSERT_EQ(namedWithin.size(), crossings.size());
      for (std::size_t i = 0; i < crossings.size(); ++i) EXPECT_NEAR(namedWithin[i], crossings[i], 4e-4 * crossings[i]);
    }
    fluids.RestoreUnits();
  }
}

// Carbon dioxide as the reference, at a fixed mass flow: it keeps its own
// diameter, and every fluid carries the same mass at its own velocity.
TEST_F(CompareTableOfCatalogue, TwoPhaseCoolantIsAReferenceToo) {
  TCompTableInfo info;
  info.CompD = false;
  info.RefTName = "ASHRAE, Carbon dioxide";
  info.DRef = 20;
  info.VelSpec = 1;
  info.VValue = 1800;  // kg/h
  const std::vector<TCompareRow> rows = CalcCompareTable(fluids, line, units, info);
  ASSERT_GT(rows.size(), 10u);
  const auto co2 = std::ranges::find(rows, info.RefTName, &TCompareRow::TradeName);
  ASSERT_NE(co2, rows.end());
  EXPECT_NEAR(co2->D, 0.02, 1e-12);
  EXPECT_EQ(co2->Cells[17], FormatNumberNA(0) + " (Quality)");
  std::set<std::string> velocities;
  for (const TCompareRow& row : rows) {
    SCOPED_TRACE(row.TradeName);
    EXPECT_NEAR(row.dp, co2->dp, 1e-9 * co2->dp);
    EXPECT_NEAR(row.MassFlow, 0.5, 1e-9);
    velocities.insert(row.Cells[7]);
  }
  EXPECT_GT(velocities.size(), rows.size() / 2);
}

TEST_F(CompareTableOfCatalogue, ReferenceThatCannotBeEvaluatedStopsTheTable) {
  ASSERT_TRUE(fluids.SetTemperatureUnit(cuFahrenheit));
  const struct {
    const char* reference;
    double T, Tf, DRef;
    std::int32_t velSpec = 0;
  } cases[] = {
      {"Not in the catalogue", -15, -20, 50},
      {"Ice slurry, Ethanol", -15, -20, 50},     // never a reference
      {"Sodium chloride - water", -15, -30, 50}, // no concentration freezes at -30 °C
      {"Propylene glycol - water", -48, -20, 50}, // below its temperature range
      {"Propylene glycol - water", -15, -20, 0},  // no pipe
      {"ASHRAE, Carbon dioxide", -15, -20, 50, 3},  // no liquid of sensible heat
  };
  TCompTableInfo info;
  info.CompD = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    info.RefTName = c.reference;
    info.T = c.T;
    info.Tf = c.Tf;
    info.DRef = c.DRef;
    info.VelSpec = c.velSpec;
    EXPECT_THROW(CalcCompareTable(fluids, line, units, info), ECompareTableError);
    EXPECT_EQ(fluids.TemperatureUnit(), cuFahrenheit);
  }
  info.RefTName = "Propylene glycol - water";
  info.T = -15;
  info.Tf = -20;
  info.DRef = 50;
  info.VelSpec = 0;
  EXPECT_EQ(CalcCompareTable(fluids, line, units, info).size(), 23u);
  info.VelSpec = 4;
  EXPECT_THROW(CalcCompareTable(fluids, line, units, info), ECompareTableError);
}

// A length below zero computes nothing, in either mode, and is named as its
// field shows it, as the pipe dialog refuses it.
TEST_F(CompareTableOfCatalogue, ALengthBelowZeroComputesNothing) {
  TCompTableInfo info;
  info.L = -5;
  for (const bool sameDiameter : {true, false}) {
    info.CompD = sameDiameter;
    info.RefTName = "Propylene glycol - water";
    std::string error;
    try {
      CalcCompareTable(fluids, line, units, info, nullptr,
                       [](double TCompTableInfo::*, double) { return std::string("-5.00"); });
    } catch (const ECompareTableError& refused) {
      error = refused.what();
    }
    EXPECT_EQ(error, "The pipe length must be a number not below zero: -5.00 m");
  }
}

TEST(CompareTableSorting, HeaderClicksSortByNumber) {
  const struct {
    int column, row;
    TCompareSort sort;
  } clicks[] = {{0, 0, TCompareSort::None},        {1, 0, TCompareSort::Descending}, {1, 1, TCompareSort::Descending},
                {1, 2, TCompareSort::None},        {2, 0, TCompareSort::Ascending},  {4, 1, TCompareSort::Descending},
                {9, 0, TCompareSort::Ascending},   {10, 0, TCompareSort::Descending}, {13, 0, TCompareSort::Descending},
                {14, 0, TCompareSort::Ascending},  {15, 0, TCompareSort::Descending}, {16, 0, TCompareSort::None},
                {18, 0, TCompareSort::None},       {19, 0, TCompareSort::None}};
  for (const auto& click : clicks)
    EXPECT_EQ(CompareSortOnClick(click.column, click.row), click.sort) << click.column << "," << click.row;

  const auto rowsOf = [](std::initializer_list<const char*> cells) {
    std::vector<TCompareRow> rows;
    for (const char* cell : cells) {
      rows.emplace_back();
      rows.back().Cells.fill(cell);
    }
    return rows;
  };
  const auto column = [](const std::vector<TCompareRow>& rows, int c) {
    std::vector<std::string> texts;
    for (const TCompareRow& row : rows) texts.push_back(row.Cells[static_cast<std::size_t>(c)]);
    return texts;
  };
  std::vector<TCompareRow> rows = rowsOf({"9.5", "NA", "10.2", "-", "1.5E-4"});
  SortCompareRows(rows, 2);  // numbers, not texts; unreadable cells first
  EXPECT_EQ(column(rows, 2), (std::vector<std::string>{"NA", "-", "1.5E-4", "9.5", "10.2"}));
  SortCompareRows(rows, 1);
  EXPECT_EQ(column(rows, 1), (std::vector<std::string>{"10.2", "9.5", "1.5E-4", "NA", "-"}));
  const std::vector<std::string> before = column(rows, 0);
  SortCompareRows(rows, 0);
  EXPECT_EQ(column(rows, 0), before);
}

TEST(CompareTableReport, InputLinesByModeAndUnits) {
  EnsureStdConversions();
  const auto text = [](double TCompTableInfo::*, double v) { return FormatNumberNA(v); };
  TCompTableInfo info;
  EXPECT_EQ(CompareReportLines(info, {}, 0, text),
            (std::vector<std::string>{"Input:", "  Freezing point [°C] = -20.00", "  Temperature [°C] = -15.00",
                                      "  Length [m] = 10.00", "  Pipe roughness [mm] = 0.000", "  Velocity [m/s] = 1.000",
                                      "Compare for same diameter:", "  Pipe diameter [mm] = 10.00"}));
  // The pressure drop includes the fittings: the block names them.
  const std::vector<std::string> withFittings = CompareReportLines(info, {}, 2 * 2.1 + 0.3, text);
  ASSERT_EQ(withFittings.size(), 9u);
  EXPECT_EQ(withFittings[3], "  Length [m] = 10.00");
  EXPECT_EQ(withFittings[4], "  Fittings (sum of loss coefficients) = 4.500");
  info.VelSpec = 3;
  info.CompD = false;
  info.RefTName = "Propylene glycol - water";
  info.DRef = 50;
  const std::vector<std::string> lines = CompareReportLines(info, UnitPreset(TUnitPreset::IP), 0, text);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[5], "  Capacity " + ConvTypeBracketSymbol(UnitPreset(TUnitPreset::IP).CapacityUnit) + " = 5.000");
  EXPECT_EQ(lines[6], "  Temperature difference " + ConvTypeBracketSymbol(UnitPreset(TUnitPreset::IP).TempDiffUnit) +
                          " = 5.000");
  EXPECT_EQ(lines[7], "Compare for same pressuredrop:");
  EXPECT_EQ(lines[8], "  Reference fluid = Propylene glycol - water");
  EXPECT_EQ(lines[9].substr(0, 21), "  Reference diameter ");
  info.VelSpec = 1;
  EXPECT_EQ(CompareReportLines(info, {}, 0, text)[5], "  Massflow [kg/h] = 1.000");
  info.VelSpec = 2;
  EXPECT_EQ(CompareReportLines(info, {}, 0, text)[5], "  Volumeflow [m^3/h] = 1.000");
}

}  // namespace
}  // namespace quelvor
