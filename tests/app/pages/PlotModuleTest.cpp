// Property plots: the sampling grid of concentrations and temperatures by
// fluid kind, the freezing line, the pages a kind has and their logarithmic
// viscosity axes, and the compare curves with their colour cycle.

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/pages/UPlotModule.h"
#include "controls/DvlkTablesExport.h"
#include "core/CvlkQuelvor.h"
#include "plot/CvlkPagePlotControl.h"
#include "plot/CvlkPlot.h"
#include "tests/app/ProgramFixture.h"

namespace quelvor {
namespace {

using testing::OwnCatalogue;

// Tests for the property plots and their sampling. SampleSteps makes the temperature and
// concentration steps. SamplePropertyCurves turns a fluid from an owned catalogue into named
// curves plus an unnamed freezing line. TPlotModule fills a TvlkPagePlotControl with property
// pages or compare pages, and it also prints them through hooks that the tests replace. The module
// keeps a compare colour count that SetupPlotPages resets and AddCompareCurves advances. Names
// leaves out the freezing line, so that name lists hold the concentration curves alone.
std::vector<std::string> Names(const std::vector<TSampledCurve>& curves) {
  std::vector<std::string> names;
  for (const TSampledCurve& curve : curves) {
    if (!curve.FreezingLine) names.push_back(curve.Name);
  }
  return names;
}

// SampleSteps walks from lo by step and then ends on hi. Trace for the first case: -2.5, -1.5,
// -0.5 and 0.5 come from the steps, and the end 1.2 is appended. An empty range gives a single
// point. Reversed bounds give an empty result, and so do ranges of about 1e300 or more that would
// need enormous numbers of steps.
TEST(PlotSampling, StepsEndOnTheUpperEndOfTheRange) {
  struct Case {
    double lo, hi, step, slack;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {-2.5, 1.2, 1, 1, {-2.5, -1.5, -0.5, 0.5, 1.2}},
      {0, 3, 1, 1, {0, 1, 2, 3}},
      {5, 35, 10, 10, {5, 15, 25, 35}},
      {0, 1, 1, 1, {0, 1}},
      {2, 2, 1, 1, {2}},
      // The freezing curve's slack: an end 0.999 past the last whole step is left out.
      {0, 2.9995, 1, 0.999, {0, 1, 2, 2.9995}},
      {0, 3.0005, 1, 0.999, {0, 1, 2, 3}},
      {1, 0, 1, 0.5, {}},
      {-1.7e308, 10, 1, 1, {}},
      {-1e300, 1e300, 1, 1, {}},
  };
  // The streamed bounds tell which case failed.
  for (const Case& c : cases) {
    EXPECT_EQ(SampleSteps(c.lo, c.hi, c.step, c.slack), c.expected) << c.lo << " .. " << c.hi;
  }
  // -10.5 .. 20.2: -10.5, -9.5, ..., 19.5 and the end.
  const std::vector<double> temperatures = SampleSteps(-10.5, 20.2, 1, 1);
  // -10.5 to 19.5 in steps of 1 gives 31 points, and the end 20.2 makes 32. So index 30 is 19.5,
  // the last whole step.
  ASSERT_EQ(temperatures.size(), 32u);
  EXPECT_EQ(temperatures[30], 19.5);
  EXPECT_EQ(temperatures.back(), 20.2);
}

// The concentration step depends on the range. 0..60 gives steps of 10, and 0..50 gives steps of
// 5. The ice slurry range 1..35 still gives X_ice from 5 to 35 in steps of 5.
TEST(PlotSampling, OneCurvePerConcentrationStepByKind) {
  struct Case {
    const char* fluid;
    double concMin, concMax;  // negative: as shipped
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"Propylene glycol - water", 0, 60, {"X = 0", "X = 10", "X = 20", "X = 30", "X = 40", "X = 50", "X = 60"}},
      {"Propylene glycol - water",
       0,
       50,
       {"X = 0", "X = 5", "X = 10", "X = 15", "X = 20", "X = 25", "X = 30", "X = 35", "X = 40", "X = 45", "X = 50"}},
      {"Ice slurry, Propylene Glycol",
       1,
       35,
       {"X_ice = 5", "X_ice = 10", "X_ice = 15", "X_ice = 20", "X_ice = 25", "X_ice = 30", "X_ice = 35"}},
      {"ASHRAE, Carbon dioxide", -1, -1, {"X = 0", "X = 1"}},
  };
  for (const Case& c : cases) {
    auto fluids = OwnCatalogue(c.fluid);
    // Each case with a negative minimum keeps the catalogue's own range.
    if (c.concMin >= 0) {
      fluids->Fluid()->ConcMin = c.concMin;
      fluids->Fluid()->ConcMax = c.concMax;
    }
    const std::vector<TSampledCurve> curves = SamplePropertyCurves(*fluids, &TvlkQuelvorFluid::RhoTX);
    EXPECT_EQ(Names(curves), c.names) << c.fluid << " " << c.concMax;
    for (const TSampledCurve& curve : curves) EXPECT_FALSE(curve.Points.empty()) << c.fluid << " " << curve.Name;
    // Sampling leaves the range check as it found it.
    EXPECT_TRUE(fluids->Fluid()->Validate);
  }
}

// The freezing line is the last curve and has no name. It has one point per whole concentration
// step over the axis range that GetConcAxisRange gives.
TEST(PlotSampling, SolutionCurvesRunFromTheirFreezingPointAndTheFreezingLineJoinsThem) {
  auto fluids = OwnCatalogue("Propylene glycol - water");
  TvlkQuelvorFluid& fluid = *fluids->Fluid();
  const std::vector<TSampledCurve> curves = SamplePropertyCurves(*fluids, &TvlkQuelvorFluid::MuTX);
  ASSERT_GE(curves.size(), 3u);
  const TSampledCurve& line = curves.back();
  ASSERT_TRUE(line.FreezingLine);
  EXPECT_TRUE(line.Name.empty());
  double cLo = 0, cHi = 0, step = 0;
  fluids->GetConcAxisRange(cLo, cHi, step, -1);
  // With a step of 1, point 10 of the line belongs to concentration cLo + 10.
  ASSERT_EQ(line.Points.size(), SampleSteps(cLo, cHi, 1, 1).size());
  // Each point of the line is the viscosity at the freezing point of its concentration.
  const double c = cLo + 10;
  const auto& point = line.Points[10];
  EXPECT_DOUBLE_EQ(point.first, fluid.TFreezeX(c));
  // The range check is turned off so that MuTX can be read exactly at the freezing point. It is
  // turned back on so that later code sees the state it expects.
  fluid.Validate = false;
  EXPECT_DOUBLE_EQ(point.second, fluid.MuTX(point.first, c));
  fluid.Validate = true;
  // A concentration curve starts at the lower end of its temperature range, 1 K apart.
  const TSampledCurve& first = curves.front();
  double tLo = 0, tHi = 0;
  // The first curve belongs to the lowest concentration, so its temperature range comes from
  // TMinMaxX at cLo.
  fluid.TMinMaxX(cLo, tLo, tHi);
  EXPECT_DOUBLE_EQ(first.Points.front().first, tLo);
  EXPECT_DOUBLE_EQ(first.Points[1].first, tLo + 1);
  EXPECT_DOUBLE_EQ(first.Points.back().first, tHi);
}

// An fkPure fluid has no concentration axis. It gets one curve whose temperatures are exactly
// SampleSteps over TempMin..TempMax.
TEST(PlotSampling, FixedProductHasOneUnnamedCurveOverItsTemperatureRange) {
  auto fluids = OwnCatalogue("Aspen Temper -20");
  ASSERT_EQ(fluids->Fluid()->FluidKind, fkPure);
  fluids->Fluid()->TempMin = -10.5;
  fluids->Fluid()->TempMax = 20.2;
  const std::vector<TSampledCurve> curves = SamplePropertyCurves(*fluids, &TvlkQuelvorFluid::CpTX);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_TRUE(curves[0].Name.empty());
  std::vector<double> xs;
  for (const auto& point : curves[0].Points) xs.push_back(point.first);
  EXPECT_EQ(xs, SampleSteps(-10.5, 20.2, 1, 1));
}

// The suffix depends on the fluid kind and the concentration base. Solutions and ice slurries get
// "% mass", and a volume base gives "% vol". The CO2 case gets the bare composition, and the pure
// product gets its trade name alone. The composition text is kept as typed, with its comma.
TEST(PlotSampling, CompareCurveNamesByKind) {
  struct Case {
    const char* fluid;
    const char* composition;
    std::string name;
  };
  const Case cases[] = {
      {"Propylene glycol - water", "30.125", "Propylene glycol - water, 30.125% mass"},
      {"Ice slurry, Propylene Glycol", "12,25", "Ice slurry, Propylene Glycol, 12,25% mass"},
      {"ASHRAE, Carbon dioxide", "0.125", "ASHRAE, Carbon dioxide, 0.125"},
      {"Aspen Temper -20", "30", "Aspen Temper -20"},
  };
  for (const Case& c : cases) {
    const auto fluids = OwnCatalogue(c.fluid);
    const TvlkQuelvorFluid& fluid = *fluids->Fluid();
    EXPECT_EQ(CompareCurveName(fluid.TradeName, fluid.FluidKind, fluid.GetConcBase(), c.composition), c.name);
  }
  EXPECT_EQ(CompareCurveName("Propylene glycol - water", fkSolution, cbVolume, "30"),
            "Propylene glycol - water, 30% vol");
}

// The fixture owns the catalogue and the page control. The module is only given pointers to them.
struct PlotFixture {
  TPlotModule module;
  TvlkPagePlotControl control;
  std::unique_ptr<TvlkQuelvor> fluids;

  explicit PlotFixture(const char* fluid) : fluids(OwnCatalogue(fluid)) {
    control.resize(600, 400);
    module.PlotControl = &control;
    module.Fluids = fluids.get();
  }
  std::vector<QString> Captions() {
    std::vector<QString> captions;
    for (int i = 0; i < control.GetPageCount(); ++i) captions.push_back(control.tabText(i));
    return captions;
  }
  // This reports whether the page's Y axis uses a logarithmic scale.
  bool LogY(int page) { return control.GetPage(page).Plot().Surface().YAxis().AxisType().Value == TAxisType::atLog; }
};

// The pages depend on the kind. A solution adds "Freezing point", the CO2 case adds "Heat of
// evaporation", and the ice slurry shows "Heat of fusion" where the others show "Specific heat".
// Viscosity pages 3 and 4 are logarithmic only for the glycol and ice slurry cases.
TEST(PlotModule, PagesAndViscosityAxesByKind) {
  struct Case {
    const char* fluid;
    std::vector<QString> captions;
    bool logViscosity;
  };
  const Case cases[] = {
      {"Propylene glycol - water",
       {"Density", "Specific heat", "Conductivity", "Dynamic viscosity", "Kinematic viscosity", "Freezing point"},
       true},
      {"ASHRAE, Carbon dioxide",
       {"Density", "Specific heat", "Conductivity", "Dynamic viscosity", "Kinematic viscosity", "Heat of evaporation"},
       false},
      {"Ice slurry, Propylene Glycol",
       {"Density", "Heat of fusion", "Conductivity", "Dynamic viscosity", "Kinematic viscosity"},
       true},
      {"Aspen Temper -20", {"Density", "Specific heat", "Conductivity", "Dynamic viscosity", "Kinematic viscosity"},
       false},
  };
  for (const Case& c : cases) {
    PlotFixture plot(c.fluid);
    plot.module.BuildPropertyPlots(PlotUnitsOf(TUnitSelection{}));
    EXPECT_EQ(plot.Captions(), c.captions) << c.fluid;
    EXPECT_FALSE(plot.LogY(0)) << c.fluid;
    EXPECT_EQ(plot.LogY(3), c.logViscosity) << c.fluid;
    EXPECT_EQ(plot.LogY(4), c.logViscosity) << c.fluid;
    // Every page gets at least one curve.
    EXPECT_GE(plot.control.Curves().GetCount(), static_cast<int>(c.captions.size())) << c.fluid;
    // The title block names the fluid; the axes carry their units.
    TvlkPlotSurface& density = plot.control.GetPage(0).Plot().Surface();
    EXPECT_EQ(density.YAxis().Title.Value, "Density [kg/m^3]") << c.fluid;
    EXPECT_EQ(density.XAxis().Title.Value, "Temperature [°C]") << c.fluid;
  }
}

// "Print..." of the plot menu asks which pages first, each page ticked;
// nothing ticked asks for no printer.
TEST(PlotModule, PrintAsksForThePagesBeforeThePrinter) {
  // The page chooser records whether each page starts ticked, then unticks every page and
  // confirms. The printer hook counts its calls and declines. Six ticked pages must be offered,
  // and the printer must never be asked.
  PlotFixture plot("Propylene glycol - water");
  plot.module.BuildPropertyPlots(PlotUnitsOf(TUnitSelection{}));
  int chooserShown = 0, printerAsked = 0;
  std::vector<bool> offered;
  plot.module.PrintAsk.ChoosePages = [&](TTablesExportDlg& chooser) {
    ++chooserShown;
    for (int i = 0; i < chooser.List()->count(); ++i)
      offered.push_back(chooser.List()->item(i)->checkState() == Qt::Checked);
    chooser.SetAllChecked(false);
    return true;
  };
  plot.module.PrintAsk.ChoosePrinter = [&](QPrinter&) {
    ++printerAsked;
    return false;
  };
  plot.module.Action("PlotPrintCmd")->trigger();
  EXPECT_EQ(chooserShown, 1);
  EXPECT_EQ(offered, std::vector<bool>(6, true));
  EXPECT_EQ(printerAsked, 0);
}

// SetupPlotPages gives even a pure fluid six pages, and the last one is "HTEF".
TEST(PlotModule, ComparePagesAreAlwaysLogarithmicAndTheFifteenthAdditionTakesTheFirstColour) {
  PlotFixture plot("Aspen Temper -20");
  plot.module.SetupPlotPages(PlotUnitsOf(TUnitSelection{}), false, false);
  ASSERT_EQ(plot.control.GetPageCount(), 6);
  EXPECT_EQ(plot.control.tabText(5), "HTEF");
  std::vector<ColorValue> colours;
  for (int i = 0; i < 15; ++i) {
    plot.module.AddCompareCurves(0, "0", -10, 10);
    // GetCurve is 1-based here, so GetCount() picks the curve that was added last.
    colours.push_back(plot.control.Curves().GetCurve(plot.control.Curves().GetCount())->GetColor());
  }
  // The viscosity pages turn logarithmic for a pure fluid too, which its property plots never do.
  EXPECT_TRUE(plot.LogY(3));
  EXPECT_TRUE(plot.LogY(4));
  // The cycle has 14 colours. The 15th addition repeats CycleColor(1), so the next one is
  // CycleColor(2).
  EXPECT_EQ(plot.module.NextCompareColor(), CycleColor(2));
  EXPECT_EQ(colours[14], colours[0]);
  EXPECT_NE(colours[13], colours[0]);
  EXPECT_EQ(colours[0], CycleColor(1));
  // Six curves per addition, sharing the colour.
  EXPECT_EQ(plot.control.Curves().GetCount(), 15 * 6);
  // Curves 1 to 6 come from the first addition.
  EXPECT_EQ(plot.control.Curves().GetCurve(1)->GetColor(), plot.control.Curves().GetCurve(6)->GetColor());
  // Setting the pages up again starts the colours over.
  plot.module.SetupPlotPages(PlotUnitsOf(TUnitSelection{}), false, false);
  EXPECT_EQ(plot.module.NextCompareColor(), CycleColor(1));
  EXPECT_EQ(plot.control.Curves().GetCount(), 0);
}

// Pages set up anew (cleared, or in other units) are empty: no page keeps
// the axis numbers of the curves gone under its new captions.
TEST(PlotModule, PagesSetUpAgainKeepNoAxisNumbersOfTheCurvesGone) {
  // After one compare addition over -10..10, the recorded ranges are the reference that fresh
  // pages must not keep.
  PlotFixture plot("Propylene glycol - water");
  const TPlotUnits fresh = PlotUnitsOf(TUnitSelection{});
  plot.module.SetupPlotPages(fresh, false, false);
  plot.module.AddCompareCurves(30, "30", -10, 10);
  using TRange = std::pair<double, double>;
  std::vector<std::pair<TRange, TRange>> drawn;
  for (int page = 0; page < plot.control.GetPageCount(); ++page) {
    TvlkPlotSurface& surface = plot.control.GetPage(page).Plot().Surface();
    drawn.push_back({{surface.XAxis().cMin.Value, surface.XAxis().cMax.Value},
                     {surface.YAxis().cMin.Value, surface.YAxis().cMax.Value}});
  }
  ASSERT_EQ(drawn[0].first, TRange(-10, 10));
  // The check runs after a switch to IP units, then again after a return to the original units.
  // The second pass shows that matching units alone do not keep the old ranges.
  for (const TPlotUnits& units : {PlotUnitsOf(UnitPreset(TUnitPreset::IP)), fresh}) {
    plot.module.SetupPlotPages(units, false, false);
    ASSERT_EQ(plot.control.GetPageCount(), static_cast<int>(drawn.size()));
    for (int page = 0; page < plot.control.GetPageCount(); ++page) {
      SCOPED_TRACE(page);
      TvlkPlotSurface& surface = plot.control.GetPage(page).Plot().Surface();
      const auto& [x, y] = drawn[static_cast<std::size_t>(page)];
      EXPECT_NE(TRange(surface.XAxis().cMin.Value, surface.XAxis().cMax.Value), x);
      EXPECT_NE(TRange(surface.YAxis().cMin.Value, surface.YAxis().cMax.Value), y);
      // Empty pages start linear, even the viscosity pages.
      EXPECT_FALSE(plot.LogY(page));
    }
  }
}

// The module draws the property plots too: building them between two compare
// fluids leaves the compare plots' colours going on from their own curves.
TEST(PlotModule, PropertyPlotsBuiltBetweenTwoCompareFluidsLeaveTheirColoursApart) {
  // Repointing PlotControl sends BuildPropertyPlots to a separate control, then sends the second
  // compare addition back to the compare pages.
  PlotFixture plot("Propylene glycol - water");
  const TPlotUnits units = PlotUnitsOf(TUnitSelection{});
  plot.module.SetupPlotPages(units, false, false);
  plot.module.AddCompareCurves(30, "30", -10, 10);
  TvlkPagePlotControl properties;
  plot.module.PlotControl = &properties;
  plot.module.BuildPropertyPlots(units);
  plot.module.PlotControl = &plot.control;
  plot.module.AddCompareCurves(40, "40", -10, 10);
  TvlkCurves& curves = plot.control.Curves();
  // Each compare addition puts one curve on each of the PlotPageCount pages.
  ASSERT_EQ(curves.GetCount(), 2 * PlotPageCount);
  EXPECT_EQ(curves.GetCurve(1)->GetColor(), CycleColor(1));
  // The second addition takes the next colour, so the property plots built in between did not move
  // the compare count.
  EXPECT_EQ(curves.GetCurve(PlotPageCount + 1)->GetColor(), CycleColor(2));
}

}  // namespace
}  // namespace quelvor
