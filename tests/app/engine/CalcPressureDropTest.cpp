#include "app/engine/UCalcPressureDrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"

namespace quelvor {
namespace {

// A liquid with round constant properties, so every reported number can be
// worked out by hand.
class ConstantLiquid : public TvlkQuelvorFluid {
 public:
  ConstantLiquid() {
    FluidKind = fkPure;
    TradeName = "Constant liquid";
    TempMin = -50;
    TempMax = 100;
  }
  double DensityEqT(double) override { return 1000; }           // kg/m^3
  double SpecificHeatEqT(double) override { return 4000; }      // J/(kg K)
  double ConductivityEqT(double) override { return 0.5; }       // W/(m K)
  double ViscosityEqT(double) override { return 10; }           // cP
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class CalcPressureDrop : public ::testing::Test {
 protected:
  void SetUp() override { EnsureStdConversions(); }

  TNotepadPreferences preferences;
  TUnitSelection units;
  TvlkPipeLine line = [] {
    TvlkPipeLine standard;
    for (const TStandardFitting& fitting : StandardFittings())
      standard.AddFitting(TFitting{fitting.Name, fitting.KValue, 0, false});
    return standard;
  }();
};

// 10 mm pipe, 10 m, 0.1 m/s of a 10 cP liquid: Re = 100, f = 64/Re = 0.64,
// 320 Pa/m, 3.2 kPa; A = 7.854e-5 m^2, 28.27 kg/h; 4 K at 4 kJ/(kg K) is
// 125.7 W. With a globe valve (K 10) and two threaded elbows (K 1.5) the
// fittings add 0.01 * 13 / 0.64 = 0.2031 m and 65 Pa.
class LiquidReport : public CalcPressureDrop {
 protected:
  void SetUp() override {
    CalcPressureDrop::SetUp();
    fluids.SetFluidClass(CreateFluid<ConstantLiquid>);
    inputs.T = 20;
    inputs.FlowValue = 0.1;
  }
  std::vector<std::string> Run() {
    return CalcPressureDropAndCapacity(fluids, line, units, preferences, inputs, "Temperature difference [K]:",
                                       {"Header"});
  }
  void AddFittings() {
    line.SetNumber(0, 1);
    line.SetNumber(10, 2);
    line.KindName = "EN 10220 N Steel";
    line.TypeName = "DN 8";
    // The pipe calculated with.
    line.Diameter = {inputs.D, units.DiameterUnit};
    line.Roughness = {inputs.Eps, units.RoughnessUnit};
  }

  TFluidsList registry;
  TvlkQuelvor fluids{registry, "", 0};
  TPipeCalcInputs inputs;
};

bool Has(const std::vector<std::string>& lines, const std::string& start, const std::string& value = "") {
  for (const std::string& line : lines)
    if (line.starts_with(start) && line.ends_with(value)) return true;
  return false;
}

std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with(start)) return i;
  return lines.size();
}

const std::vector<std::string> FlowLines = {
    "Flow",
    "  Massflow [kg/h] ..............................= 28.27",
    "  Volumeflow [m^3/h] ...........................= 0.02827",
    "  Velocity [m/s] ...............................= 0.1000",
    "Geometry",
    "  Length [m] ...................................= 10.00",
    "  Diameter [mm] ................................= 10.00",
    "  Roughness [mm] ...............................= 0.000",
};

std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(LiquidReport, PipeWithoutFittingsGivesTheShortGroup) {
  EXPECT_EQ(Joined(Run()), Joined(Concat({{"Header"}, FlowLines, {
                                                        "Pressure drop",
                                                        "  Reynolds number [-] ..........................= 100.0  (Laminar)",
                                                        "  Friction factor [-] ..........................= 0.6400",
                                                        "  Pressure drop [kPa] ..........................= 3.200",
                                                        "  Pressure drop [m] ............................= 0.3263",
                                                        "  Pressure drop per length [kPa/m] .............= 0.3200",
                                                        "  Hydraulic pump power [W] .....................= 0.02513",
                                                        "Capacity",
                                                        "  Heat transfer coefficient [W/(m^2·K)] ........= 186.0",
                                                        "  Necessary log mean temp. diff. wall-fluid [K] = 2.151",
                                                        "  Temperature difference [K] ...................= 4.000",
                                                        "  Temperature out [°C] .........................= 24.00",
                                                        "  Capacity [kW] ................................= 0.1257",
                                                    }})));
}

TEST_F(LiquidReport, FittingsGiveFourGroupsEachClosedByAnEmptyLine) {
  AddFittings();
  inputs.CapacityItem = 1;  // 0.2 kW
  inputs.CapacityValue = 0.2;
  const std::vector<std::string> lines = Run();
  EXPECT_EQ(Joined(std::vector<std::string>(lines.begin() + 9, lines.end())), Joined({
      "  Pipe type: EN 10220 N Steel. DN 8",
      "Fittings",
      "  1 Globe valve, fully open",
      "  2 90° elbow, threaded",
      "Pressure drop",
      "  Reynolds number [-] ..............................= 100.0  (Laminar)",
      "  Friction factor [-] ..............................= 0.6400",
      "  Total equivalent length [m] ......................= 10.20",
      "  Equivalent length of fittings [m] ................= 0.2031",
      "",
      "  Pressure drop through pipe [kPa] .................= 3.200",
      "  Pressure drop through pipe [m] ...................= 0.3263",
      "  Pressure drop through pipe per length [kPa/m] ....= 0.3200",
      "  Hydraulic pump power through pipe [W] ............= 0.02513",
      "",
      "  Pressure drop through fittings [kPa] .............= 0.06500",
      "  Pressure drop through fittings [m] ...............= 0.006628",
      "  Pressure drop through fittings per length [kPa/m] = 0.3200",
      "  Hydraulic pump power through fittings [W] ........= 5.11E-4",
      "",
      "  Total pressure drop [kPa] ........................= 3.265",
      "  Total pressure drop [m] ..........................= 0.3329",
      "  Total pressure drop per length [kPa/m] ...........= 0.3200",
      "  Total hydraulic pump power [W] ...................= 0.02564",
      "Capacity",
      "  Heat transfer coefficient [W/(m^2·K)] ............= 186.0",
      "  Necessary log mean temp. diff. wall-fluid [K] ....= 3.423",
      "  Temperature difference [K] .......................= 6.366",
      "  Temperature out [°C] .............................= 26.37",
      "  Capacity [kW] ....................................= 0.2000",
  }));
}

TEST_F(LiquidReport, EmptyLinesStartWithTheFirstValueLineOfAGroup) {
  AddFittings();
  preferences.BCalcDpGen = false;
  preferences.CPdP = preferences.CPdPm = preferences.CPW = false;  // the pipe group writes only per length
  preferences.BCalcCap = false;
  const std::vector<std::string> lines = Run();
  EXPECT_EQ(Joined(std::vector<std::string>(lines.begin() + 13, lines.end())), Joined({
      "Pressure drop",
      "  Pressure drop through pipe per length [kPa/m] ....= 0.3200",
      "  Pressure drop through fittings [kPa] .............= 0.06500",
      "  Pressure drop through fittings [m] ...............= 0.006628",
      "  Pressure drop through fittings per length [kPa/m] = 0.3200",
      "  Hydraulic pump power through fittings [W] ........= 5.11E-4",
      "",
      "  Total pressure drop [kPa] ........................= 3.265",
      "  Total pressure drop [m] ..........................= 0.3329",
      "  Total pressure drop per length [kPa/m] ...........= 0.3200",
      "  Total hydraulic pump power [W] ...................= 0.02564",
  }));
}

TEST_F(LiquidReport, UnusedFittingsWithoutTheTotalGroupUseTheFourGroups) {
  preferences.BCalcDpTot = false;
  const std::vector<std::string> lines = Run();
  EXPECT_TRUE(Has(lines, "  Equivalent length of fittings [m] ", "= 0.000")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Pressure drop through fittings [kPa] ", "= 0.000")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Pressure drop through fittings per length [kPa/m] ", "= NA")) << Joined(lines);
  EXPECT_FALSE(Has(lines, "  Total pressure drop")) << Joined(lines);
  EXPECT_EQ(lines[IndexOf(lines, "Capacity") - 1], "");
}

TEST_F(LiquidReport, EverySwitchOffLeavesTheHeader) {
  for (const TNotepadSwitch& item : NotepadSwitches()) preferences.*item.Field = false;
  EXPECT_EQ(Run(), std::vector<std::string>{"Header"});
}

// The flow given with the digits of a conversion is stated as its field
// shows it (the report's rule), not with those digits; the two that follow
// from it are the same whichever is given. (A typed flow is stated as typed:
// PressureDropPage.TheReportStatesEachInputAsCalculatedWith.)
TEST_F(LiquidReport, EveryFlowModeGivesTheSameFlow) {
  const struct {
    TFlowSpec flow;
    double value;  // kg/h, m^3/h, m/s
    std::size_t line;
    const char* stated;
  } cases[] = {{TFlowSpec::Velocity, 0.1, 3, "0.1000"},
               {TFlowSpec::MassFlow, 28.274333882308138, 1, "28.27"},
               {TFlowSpec::VolumeFlow, 0.028274333882308138, 2, "0.02827"}};
  for (const auto& c : cases) {
    inputs.Flow = c.flow;
    inputs.FlowValue = c.value;
    std::vector<std::string> expected = FlowLines;
    std::string& given = expected[c.line];
    given = given.substr(0, given.find("= ") + 2) + c.stated;
    const std::vector<std::string> lines = Run();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 9), expected);
  }
}

TEST_F(LiquidReport, SelectedUnitsAreShownAndTheCatalogueKeepsThem) {
  units = UnitPreset(TUnitPreset::IP);
  ApplyCatalogueUnits(fluids, units);
  inputs.T = 68;        // °F
  inputs.FlowValue = 0.1 / 0.3048;  // ft/s
  inputs.D = 10 / 25.4;             // in
  inputs.L = 10 / 0.3048;           // ft
  inputs.CapacityValue = 7.2;       // °R
  const std::string text = Joined(Run());
  EXPECT_NE(text.find("  Pressure drop [psi] ...."), std::string::npos) << text;
  EXPECT_NE(text.find("= 0.4641"), std::string::npos) << text;  // 3200 Pa
  EXPECT_NE(text.find("  Temperature out [°F] ....") , std::string::npos) << text;
  EXPECT_NE(text.find("= 75.20"), std::string::npos) << text;
  EXPECT_EQ(fluids.TemperatureUnit(), cuFahrenheit);
  EXPECT_EQ(fluids.PressureDropUnit(), cuPsi);
}

// The outlet temperature is stated at the decimals of the temperature
// fields, as the inlet's is, in every temperature unit: no "269.1" beside
// "265.15" in kelvin.
TEST_F(LiquidReport, TheOutletTemperatureHasTheInletsDecimals) {
  const struct {
    ConvTypeNumber unit;
    double T;
    const char* out;
  } cases[] = {
      {cuCelsius, -8, "-4.000"},     {cuCelsius, 20, "24.00"},       {cuKelvin, 265.15, "269.15"},
      {cuKelvin, 300, "304.00"},    {cuRankine, 477.27, "484.47"},  {cuFahrenheit, 14, "21.20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.T);
    units.TemperatureUnit = c.unit;
    ApplyCatalogueUnits(fluids, units);
    inputs.T = c.T;
    const std::vector<std::string> lines = Run();
    EXPECT_TRUE(Has(lines, "  Temperature out [" + ConvTypeSymbol(c.unit) + "] ", std::string("= ") + c.out))
        << Joined(lines);
  }
}

// The given inputs are stated as their fields show them: a roughness shown
// "0.0457" is no "0.04570", a diameter shown "26" no "26.00".
TEST_F(LiquidReport, InputsAreStatedAsTheirFieldsShowThem) {
  inputs.D = 26;
  inputs.Eps = 0.0457;
  inputs.L = 12.5;
  inputs.Shown = {.Flow = "0.1", .D = "26", .Eps = "0.0457", .L = "12.5", .Capacity = "4"};
  const std::vector<std::string> lines = Run();
  const struct {
    const char* start;
    const char* stated;
  } cases[] = {{"  Velocity [m/s] ", "= 0.1"},   {"  Diameter [mm] ", "= 26"},
               {"  Roughness [mm] ", "= 0.0457"}, {"  Length [m] ", "= 12.5"},
               {"  Temperature difference [K] ", "= 4"}};
  for (const auto& c : cases) EXPECT_TRUE(Has(lines, c.start, c.stated)) << c.start << "\n" << Joined(lines);
}

// No regime is told of a Reynolds number not available (a state outside the
// fluid's range), least of all a laminar one.
TEST_F(LiquidReport, AReynoldsNumberNotAvailableTellsNoRegime) {
  inputs.T = -60;  // below the liquid's range
  const std::vector<std::string> lines = Run();
  const std::size_t at = IndexOf(lines, "  Reynolds number [-] ");
  ASSERT_LT(at, lines.size()) << Joined(lines);
  EXPECT_TRUE(lines[at].ends_with("= NA")) << lines[at];
}

TEST(NoteLines, RegimeBoundariesBelongToTheTransition) {
  const struct {
    double Re;
    const char* text;
  } cases[] = {{2099.9, "(Laminar)"}, {2100, "(Transition)"},  {2300, "(Transition)"},
               {2300.1, "(Turbulent)"}, {NAValue, ""}, {std::nan(""), ""}};
  for (const auto& c : cases) EXPECT_EQ(FlowRegimeText(c.Re), c.text) << c.Re;
}

TEST(NoteLines, EqualsSignsLineUpByCharacters) {
  std::vector<std::string> lines = {"Heading", "  a [°C] = 1", "  long caption [m] = 2", "", "x=y=z"};
  AlignNoteLines(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Heading", "  a [°C] " + std::string(10, '.') + "= 1",
                                             "  long caption [m] = 2", "", "x" + std::string(18, '.') + "=y=z"}));
}

// Carbon dioxide at -10 °C, quality 0.1, 100 kg/h in a 20 mm pipe of 10 m.
class TwoPhaseReport : public CalcPressureDrop {
 protected:
  void SetUp() override {
    CalcPressureDrop::SetUp();
    RegisterRefrigerantFluids(registry);
    fluids.SetFluidIndex(registry.FluidIndexByName("ASHRAE, Carbon dioxide"));
    ASSERT_NE(fluids.Fluid(), nullptr);
    ASSERT_EQ(fluids.Fluid()->FluidKind, fkRefrigerant);
    inputs.T = -10;
    inputs.X = 0.1;
    inputs.Flow = TFlowSpec::MassFlow;
    inputs.FlowValue = 100;
    inputs.D = 20;
  }
  std::vector<std::string> Run() {
    return CalcPressureDropAndCapacity(fluids, line, units, preferences, inputs, "Recirculation number [-]");
  }
  TvlkQuelvorFluid& Fluid() { return *fluids.Fluid(); }
  // kg/s in the pipe.
  double MassFlow() const { return 100.0 / 3600; }

  TFluidsList registry;
  TvlkQuelvor fluids{registry, "", 0};
  TPipeCalcInputs inputs;
};

TEST_F(TwoPhaseReport, WithoutCapacityTheDropIsAtTheInletQuality) {
  inputs.CapacityOn = false;
  const std::vector<std::string> lines = Run();
  const double u = MassFlow() / Fluid().RhoTX(-10, 0.1) / (std::numbers::pi / 4 * 0.02 * 0.02);
  const double dp = Fluid().PressureDropTX(-10, 0.1, u, 10, 0.02, 0);
  ASSERT_GT(dp, 0);
  EXPECT_TRUE(Has(lines, "  Velocity [m/s] ", "= " + FormatNumberNA(u))) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Pressure drop [kPa] ", "= " + FormatNumberNA(dp / 1000))) << Joined(lines);
  // The saturation temperature falls with the pressure along the pipe.
  auto& refrigerant = dynamic_cast<TvlkQuelvorRefrig&>(Fluid());
  const double pSat = Fluid().PBubTX(-10, 0.1);
  const double dT = refrigerant.SatTemperature(pSat) - refrigerant.SatTemperature(pSat - dp / 1e5);
  ASSERT_GT(dT, 0);
  EXPECT_TRUE(Has(lines, "  Pressure drop [K] ", "= " + FormatNumberNA(dT))) << Joined(lines);
  EXPECT_FALSE(Has(lines, "  Pressure drop integrated"));
  EXPECT_FALSE(Has(lines, "  Velocity out"));
  EXPECT_EQ(Fluid().FrictionFactor > 0, true);
}

// A calculation that gives no pressure drop states no friction factor, not
// the one its fluid kept from the calculation before.
TEST_F(TwoPhaseReport, NoDropNoFrictionFactorOfTheCalculationBefore) {
  inputs.CapacityOn = false;
  ASSERT_FALSE(Has(Run(), "  Friction factor [-] ", "= NA"));
  inputs.X = 1.5;  // no quality
  EXPECT_TRUE(Has(Run(), "  Friction factor [-] ", "= NA")) << Joined(Run());
}

// A length below zero is refused and named as its field shows it, as the
// pipe dialog refuses it.
TEST_F(TwoPhaseReport, ALengthBelowZeroIsRefused) {
  inputs.L = -5;
  inputs.Shown.L = "-5";
  std::string error;
  try {
    Run();
  } catch (const EPipeCalcError& refused) {
    error = refused.what();
  }
  EXPECT_EQ(error, "The pipe length must be a number not below zero: -5 m");
  inputs.L = 0;
  EXPECT_NO_THROW(Run());
}

// The saturation temperature's drop is the pressure drop over the slope of
// the saturation curve: right to the digits printed from a drop of a few
// millipascals (where the inlet temperature's own distance from the curve,
// some microkelvin, once made it negative) to one of some kilopascals.
TEST_F(TwoPhaseReport, TheSaturationTemperatureDropFollowsThePressureDropToTheDigitsPrinted) {
  inputs.CapacityOn = false;
  const double h = 0.01;  // K
  const double slope = (Fluid().PBubTX(-10 + h, 0.1) - Fluid().PBubTX(-10 - h, 0.1)) / (2 * h) * 1e5;  // Pa/K
  ASSERT_GT(slope, 0);
  for (const double massFlow : {0.02, 0.5, 3.0, 100.0}) {  // kg/h
    SCOPED_TRACE(massFlow);
    inputs.FlowValue = massFlow;
    const std::vector<std::string> lines = Run();
    const double u = massFlow / 3600 / Fluid().RhoTX(-10, 0.1) / (std::numbers::pi / 4 * 0.02 * 0.02);
    const double dp = Fluid().PressureDropTX(-10, 0.1, u, 10, 0.02, 0);
    ASSERT_GT(dp, 0);
    const std::size_t at = IndexOf(lines, "  Pressure drop [K]");
    ASSERT_LT(at, lines.size()) << Joined(lines);
    std::string number = lines[at].substr(lines[at].rfind('=') + 1);
    std::replace(number.begin(), number.end(), ',', '.');
    const double printed = std::stod(number);
    const std::string& line = lines[at];
    // Three digits printed: within half a unit of the last, and a little.
    EXPECT_NEAR(printed, dp / slope, 0.006 * dp / slope) << line << "\n" << Joined(lines);
  }
}

TEST_F(TwoPhaseReport, CapacityIntegratesToTheOutletQuality) {
  inputs.CapacityValue = 2;  // recirculation number: outlet quality 0.6
  const std::vector<std::string> lines = Run();
  const double A = std::numbers::pi / 4 * 0.02 * 0.02;
  const double uIn = MassFlow() / Fluid().RhoTX(-10, 0.1) / A;
  const double uOut = MassFlow() / Fluid().RhoTX(-10, 0.6) / A;
  const double dp = Fluid().PressureDropTXInOut(-10, 0.1, 0.6, uIn, 10, 0.02, 0);
  const double Q = MassFlow() * Fluid().HEvapTX(-10, 0.1) * 0.5;
  const std::size_t geometry = IndexOf(lines, "Geometry");
  ASSERT_GE(geometry, 4u);
  EXPECT_TRUE(lines[geometry - 4].starts_with("  Volumeflow in [m^3/h] ")) << Joined(lines);
  EXPECT_TRUE(lines[geometry - 3].starts_with("  Velocity in [m/s] ")) << Joined(lines);
  EXPECT_TRUE(lines[geometry - 2].starts_with("  Volumeflow out [m^3/h] ")) << Joined(lines);
  EXPECT_TRUE(lines[geometry - 1].ends_with("= " + FormatNumberNA(uOut))) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Pressure drop integrated from quality 0.1000 to 0.6000")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Pressure drop [kPa] ", "= " + FormatNumberNA(dp / 1000))) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Recirculation number [-] ", "= 2.000")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Quality out [-] ", "= 0.6000")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Capacity [kW] ", "= " + FormatNumberNA(Q / 1000))) << Joined(lines);
  EXPECT_FALSE(Has(lines, "  Note: superheated"));
}

// The fittings count as pipe at the friction factor the two-phase drop
// implies at the inlet: their drop is the sum of their loss coefficients
// times the inlet's homogeneous velocity head, whatever the outlet quality.
TEST_F(TwoPhaseReport, TheFittingsTakeTheInletsVelocityHead) {
  line.SetNumber(0, 1);
  line.SetNumber(10, 2);
  const double A = std::numbers::pi / 4 * 0.02 * 0.02;
  const double rhoIn = Fluid().RhoTX(-10, 0.1);
  const double uIn = MassFlow() / rhoIn / A;
  const double dpFittings = FittingsLossCoefficient(line) * rhoIn * uIn * uIn / 2;
  ASSERT_GT(dpFittings, 0);
  for (const auto& [capacity, recirculation] : {std::pair{false, 0.0}, std::pair{true, 2.0}, std::pair{true, 4.0}}) {
    SCOPED_TRACE(recirculation);
    inputs.CapacityOn = capacity;
    inputs.CapacityValue = recirculation;
    const std::vector<std::string> lines = Run();
    EXPECT_TRUE(Has(lines, "  Pressure drop through fittings [kPa] ", "= " + FormatNumberNA(dpFittings / 1000)))
        << Joined(lines);
  }
}

TEST_F(TwoPhaseReport, CapacityGivesTheRecirculationNumber) {
  const double Q = MassFlow() * Fluid().HEvapTX(-10, 0.1) * 0.25;  // outlet quality 0.35
  inputs.CapacityItem = 1;
  inputs.CapacityValue = Q / 1000;
  const std::vector<std::string> lines = Run();
  EXPECT_TRUE(Has(lines, "  Recirculation number [-] ", "= 4.000")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Quality out [-] ", "= 0.3500")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Pressure drop integrated from quality 0.1000 to 0.3500")) << Joined(lines);
}

TEST_F(TwoPhaseReport, SuperheatedOutletDiscardsThePressureDrop) {
  inputs.CapacityValue = 1;  // outlet quality 1.1
  const std::vector<std::string> lines = Run();
  EXPECT_TRUE(Has(lines, "  Warning: superheated outlet! Presuredrop calculation discarded")) << Joined(lines);
  EXPECT_FALSE(Has(lines, "  Reynolds number"));
  EXPECT_FALSE(Has(lines, "  Pressure drop [kPa]"));
  EXPECT_FALSE(Has(lines, "  Velocity out"));
  EXPECT_TRUE(Has(lines, "  Quality out [-] ", "= 1.100")) << Joined(lines);
  EXPECT_EQ(lines[IndexOf(lines, "  Quality out") + 1], "  Note: superheated outlet");
  EXPECT_TRUE(lines.back().starts_with("  Capacity [kW] "));
}

// Just above the triple point a long thin pipe drops the pressure below
// the triple-point pressure: the outlet has no saturation temperature (the
// curve's formulas, run on, gave one 9.3 K lower), and the report says why.
TEST_F(TwoPhaseReport, AnOutletBelowTheTriplePointHasNoSaturationTemperature) {
  inputs.T = -56.25;
  inputs.X = 0.5;
  inputs.Flow = TFlowSpec::Velocity;
  inputs.FlowValue = 8;
  inputs.D = 6;
  inputs.L = 40;
  auto& refrigerant = dynamic_cast<TvlkQuelvorRefrig&>(Fluid());
  const double triple = refrigerant.SaturationPressures().Triple;
  ASSERT_NEAR(triple, 5.18, 0.01);
  for (const bool capacity : {false, true}) {
    SCOPED_TRACE(capacity);
    inputs.CapacityOn = capacity;
    const std::vector<std::string> lines = Run();
    const std::size_t at = IndexOf(lines, "  Pressure drop [K] ");
    ASSERT_LT(at + 1, lines.size()) << Joined(lines);
    EXPECT_TRUE(lines[at].ends_with("= NA")) << Joined(lines);
    EXPECT_TRUE(lines[at + 1].starts_with("  Note: the outlet pressure ")) << Joined(lines);
    EXPECT_TRUE(lines[at + 1].ends_with(" bar lies below the triple-point pressure " + FormatNumberNA(triple) +
                                        " bar, where the fluid freezes"))
        << Joined(lines);
    EXPECT_TRUE(Has(lines, "  Pressure drop [kPa] ")) << Joined(lines);
  }
  // A short pipe stays above it: a number, and no note.
  inputs.L = 1;
  const std::vector<std::string> lines = Run();
  EXPECT_FALSE(Has(lines, "  Pressure drop [K] ", "= NA")) << Joined(lines);
  EXPECT_FALSE(Has(lines, "  Note: the outlet pressure")) << Joined(lines);
}

// A drop larger than the whole inlet pressure leaves no outlet: the report
// names it, and no pressure drop, column, per-length or power number of the
// group stands beside it as if it described a flow.
TEST_F(TwoPhaseReport, ADropBeyondTheInletPressureIsNamedInPlaceOfItsNumbers) {
  inputs.T = -50;
  inputs.X = 0.5;
  inputs.Flow = TFlowSpec::Velocity;
  inputs.FlowValue = 20;
  inputs.D = 4;
  inputs.L = 100;
  inputs.CapacityOn = false;
  const double pSat = Fluid().PBubTX(-50, 0.5);
  const double dp = Fluid().PressureDropTX(-50, 0.5, 20, 100, 0.004, 0);
  ASSERT_GT(dp, pSat * 1e5);
  for (const bool fittings : {false, true}) {
    SCOPED_TRACE(fittings);
    if (fittings) line.SetNumber(0, 1);
    const std::vector<std::string> lines = Run();
    EXPECT_TRUE(Has(lines, "  Note: the pressure drop " + FormatNumberNA(dp / 1000) + " kPa exceeds the inlet pressure " +
                               FormatNumberNA(pSat) + " bar: no flow passes the pipe as given"))
        << Joined(lines);
    for (const char* number : {"  Pressure drop", "  Pressure drop through pipe", "  Total pressure drop",
                               "  Hydraulic pump power", "  Total hydraulic pump power"})
      EXPECT_FALSE(Has(lines, std::string(number) + " [")) << number << "\n" << Joined(lines);
    EXPECT_FALSE(Has(lines, "  Note: the outlet pressure")) << Joined(lines);
  }
}

// A pipe without a bore is refused and named, whatever gives the flow and
// whatever the fluid.
TEST_F(TwoPhaseReport, ADiameterOfZeroIsRefused) {
  const ConvTypeNumber pressureDropUnit = fluids.Fluid()->PressureDropUnit();
  for (const TFlowSpec flow : {TFlowSpec::Velocity, TFlowSpec::MassFlow, TFlowSpec::VolumeFlow}) {
    for (const auto& [D, shown, named] : {std::tuple{0.0, "0", "0"}, std::tuple{0.0, "", "0.000"},
                                          std::tuple{-2.0, "-2,0", "-2,0"}}) {
      inputs.Flow = flow;
      inputs.D = D;
      inputs.Shown.D = shown;
      std::string error;
      try {
        Run();
      } catch (const EPipeCalcError& refused) {
        error = refused.what();
      }
      EXPECT_EQ(error, std::string("Diameter [mm] = ") + named + " lies outside its range: a pipe's diameter is above 0");
      EXPECT_EQ(fluids.Fluid()->PressureDropUnit(), pressureDropUnit) << "the catalogue back in its units";
    }
  }
}

// Below 1 more would evaporate than flows in: no report, the range named
// (the number as its field shows it), the catalogue back in its units. A
// capacity given, or no capacity, reads no recirculation number from the field.
TEST_F(TwoPhaseReport, RecirculationNumberBelowOneIsRefusedWithItsRange) {
  struct Case {
    double n;
    int item;
    bool capacityOn;
    const char* error;
    const char* shown = "";  // the field's text; empty for a caller without one
  };
  const Case cases[] = {
      {-2, 0, true, "n_recirc = -2.000 lies outside its range: a recirculation number is 1 or more"},
      {0, 0, true, "n_recirc = 0.000 lies outside its range: a recirculation number is 1 or more"},
      {0.5, 0, true, "n_recirc = 0.5000 lies outside its range: a recirculation number is 1 or more"},
      {0.999, 0, true, "n_recirc = 0.9990 lies outside its range: a recirculation number is 1 or more"},
      {std::nan(""), 0, true, "n_recirc = NA lies outside its range: a recirculation number is 1 or more"},
      {0.5, 0, true, "n_recirc = 0.50 lies outside its range: a recirculation number is 1 or more", "0.50"},
      {1, 0, true, ""},
      {0.5, 1, true, ""},
      {-2, 0, false, ""},
  };
  units = UnitPreset(TUnitPreset::IP);
  ApplyCatalogueUnits(fluids, units);
  inputs.T = 14;  // °F
  inputs.FlowValue = 0.2;
  inputs.D = 0.8;
  for (const Case& c : cases) {
    inputs.CapacityValue = c.n;
    inputs.CapacityItem = c.item;
    inputs.CapacityOn = c.capacityOn;
    inputs.Shown.Capacity = c.shown;
    std::string error;
    try {
      Run();
    } catch (const EPipeCalcError& refused) {
      error = refused.what();
    }
    EXPECT_EQ(error, c.error) << c.n << " item " << c.item;
    EXPECT_EQ(fluids.TemperatureUnit(), cuFahrenheit) << c.n;
  }
}

// Ice slurry at -10 °C with 10 % ice, 1 m/s in a 50 mm pipe.
class IceSlurryReport : public CalcPressureDrop {
 protected:
  void SetUp() override {
    CalcPressureDrop::SetUp();
    RegisterIceSlurryFluids(registry);
    fluids.SetFluidIndex(0);
    ASSERT_NE(fluids.Fluid(), nullptr);
    ASSERT_EQ(fluids.Fluid()->FluidKind, fkIceSlurry);
    inputs.T = -10;
    inputs.X = 10;
    inputs.FlowValue = 1;
    inputs.D = 50;
  }
  std::vector<std::string> Run() {
    return CalcPressureDropAndCapacity(fluids, line, units, preferences, inputs, "X_ice out [mass %]");
  }
  double MassFlow() { return fluids.Fluid()->RhoTX(-10, 10) * std::numbers::pi / 4 * 0.05 * 0.05; }
  std::string ErrorOf() {
    try {
      Run();
    } catch (const EPipeCalcError& error) {
      return error.what();
    }
    return "no error";
  }

  TFluidsList registry;
  TvlkQuelvor fluids{registry, "", 0};
  TPipeCalcInputs inputs;
};

TEST_F(IceSlurryReport, OutletIceFractionGivesTheCapacity) {
  inputs.CapacityValue = 5;
  const double Q = MassFlow() * fluids.Fluid()->DHTX(-10, 10, 5);
  ASSERT_GT(Q, 0);
  const std::vector<std::string> lines = Run();
  const auto& slurry = dynamic_cast<const TvlkQuelvorIceSlurry&>(*fluids.Fluid());
  EXPECT_TRUE(Has(lines, "  Initial cf concentration [mass %] ")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Inlet cf concentration [mass %] ")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Outlet cf concentration [mass %] ", "= " + FormatNumberNA(slurry.CarrierConc)))
      << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Temperature glide [K] ", "= " + FormatNumberNA(slurry.TemperatureGlide)))
      << Joined(lines);
  EXPECT_GT(slurry.TemperatureGlide, 0);
  EXPECT_TRUE(Has(lines, "  X_ice out [mass %] ", "= 5.000")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "  Capacity [kW] ", "= " + FormatNumberNA(Q / 1000))) << Joined(lines);
}

TEST_F(IceSlurryReport, CapacityGivesTheOutletIceFraction) {
  inputs.CapacityItem = 1;
  inputs.CapacityValue = MassFlow() * fluids.Fluid()->DHTX(-10, 10, 4) / 1000;
  const std::vector<std::string> lines = Run();
  EXPECT_TRUE(Has(lines, "  X_ice out [mass %] ", "= 4.000")) << Joined(lines);
}

TEST_F(IceSlurryReport, CapacityBeyondMeltingAllIceIsAnError) {
  const double all = MassFlow() * fluids.Fluid()->DHTX(-10, 10, 0);  // W
  units = UnitPreset(TUnitPreset::IP);
  ApplyCatalogueUnits(fluids, units);
  inputs.T = 14;  // °F
  inputs.D = 50 / 25.4;
  inputs.FlowValue = 1 / 0.3048;
  inputs.CapacityItem = 1;
  inputs.CapacityValue = ConvertValue(all * 1.001, cuWatt, cuBtuPerHour);
  EXPECT_EQ(ErrorOf(), "Cooling capacity to large for specified\n\rice concentration and massflow");
  EXPECT_EQ(fluids.TemperatureUnit(), cuFahrenheit);  // back in the selected units
  EXPECT_EQ(fluids.DensityUnit(), cuPoundPerCubicFoot);
  inputs.CapacityValue = ConvertValue(all * 0.999, cuWatt, cuBtuPerHour);
  EXPECT_EQ(ErrorOf(), "no error");
}

// An outlet ice fraction equal to the inlet's melts nothing: no capacity,
// no glide, at any temperature.
TEST_F(IceSlurryReport, AnUnchangedIceFractionGivesNoCapacity) {
  for (const double T : {-10.0, -8.0}) {
    for (const double x : {10.0, 20.0}) {
      SCOPED_TRACE(T);
      SCOPED_TRACE(x);
      inputs.T = T;
      inputs.X = x;
      inputs.CapacityValue = x;
      const std::vector<std::string> lines = Run();
      EXPECT_TRUE(Has(lines, "  Capacity [kW] ", "= " + FormatNumberNA(0.0))) << Joined(lines);
      EXPECT_TRUE(Has(lines, "  Temperature glide [K] ", "= " + FormatNumberNA(0.0))) << Joined(lines);
    }
  }
}

// The slurry only loses ice: an outlet ice fraction outside 0 to the inlet's
// 10 % is named with its range (as its field shows it) and gives no report
// (no outlet concentration or glide of the inlet state beside a capacity NA).
TEST_F(IceSlurryReport, AnOutletIceFractionOutsideZeroToTheInletsIsRefused) {
  const struct {
    double xOut;
    const char* error;
    const char* shown = "";  // the field's text; empty for a caller without one
  } cases[] = {
      {40, "X_ice out [mass %] = 40.00 lies outside its range: the outlet ice fraction lies from 0 to the inlet's 10.00"},
      {99, "X_ice out [mass %] = 99.00 lies outside its range: the outlet ice fraction lies from 0 to the inlet's 10.00"},
      {-5, "X_ice out [mass %] = -5.000 lies outside its range: the outlet ice fraction lies from 0 to the inlet's "
           "10.00"},
      {std::nan(""), "X_ice out [mass %] = NA lies outside its range: the outlet ice fraction lies from 0 to the "
                     "inlet's 10.00"},
      {-5, "X_ice out [mass %] = -5.00 lies outside its range: the outlet ice fraction lies from 0 to the inlet's 10.00",
       "-5.00"},
      {0, "no error"},
      {10, "no error"},
  };
  for (const auto& c : cases) {
    inputs.CapacityValue = c.xOut;
    inputs.Shown.Capacity = c.shown;
    EXPECT_EQ(ErrorOf(), c.error) << c.xOut;
  }
  // Without the capacity lines the outlet ice fraction is no input.
  inputs.CapacityValue = 40;
  preferences.BCalcCap = false;
  EXPECT_EQ(ErrorOf(), "no error");
}

// An ice slurry whose enthalpy uptake does not depend on the outlet ice.
class FlatSlurry : public TvlkQuelvorFluid {
 public:
  FlatSlurry() {
    FluidKind = fkIceSlurry;
    TempMin = -50;
    TempMax = 50;
  }
  double DensityEq(double, double) override { return 1000; }
  double ViscosityEq(double, double) override { return 5; }
  double EnthalpyDiff(double, double, double X2) override { return X2 <= 0 ? 2000 : 1000; }
};

TEST_F(IceSlurryReport, OutletIceThatCannotBeFoundIsAnError) {
  fluids.SetFluidClass(CreateFluid<FlatSlurry>);
  inputs.CapacityItem = 1;
  inputs.CapacityValue = MassFlow() * 1.5;  // kW for 1500 J/kg
  EXPECT_EQ(ErrorOf(), "Error finding outlet ice concentration");
  inputs.CapacityItem = 0;  // an outlet ice fraction needs no search
  EXPECT_EQ(ErrorOf(), "no error");
}

}  // namespace
}  // namespace quelvor
