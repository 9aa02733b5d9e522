// The properties page's rules without a window: limits, the order in which
// one input updates the others, the valid area, results and Notepad lines.

#include "app/engine/UPropertiesPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/vlkStrUtil.h"
#include "tests/app/ProgramFixture.h"

namespace quelvor {
namespace {

using testing::FluidIndex;
using testing::OwnCatalogue;

constexpr const char* kPropyleneGlycol = "Propylene glycol - water";
constexpr const char* kEthyleneGlycol = "Ethylene glycol - water";
constexpr const char* kSodiumChloride = "Sodium chloride - water";
constexpr const char* kCarbonDioxide = "ASHRAE, Carbon dioxide";
constexpr const char* kIceSlurryNaCl = "Ice slurry, NaCl";
constexpr const char* kIceSlurryPG = "Ice slurry, Propylene Glycol";
constexpr const char* kAspenTemper = "Aspen Temper -20";

class PropertiesPage : public ::testing::Test {
 protected:
  PropertiesPage() : fluids(ProgramFluidsFolder(testing::ProgramFolders()), 0), page(fluids, units, preferences) {
    page.ApplyUnits();
  }

  void Select(const char* tradeName) { page.SelectFluid(FluidIndex(tradeName)); }
  void Type(TPropEdit edit, const std::string& text) { page.TypeText(edit, text); }
  double Value(TPropEdit edit) const { return static_cast<double>(page.Edit(edit).Model.StoredValue()); }
  const std::string& Text(TPropEdit edit) const { return page.Edit(edit).Model.Text(); }
  std::string Shown(TResultRow row) const { return page.Result(row).Value; }
  std::string Shown(TValidRow row) const { return page.Valid(row).Value; }
  // The fluid model's own value as the page formats a result.
  static std::string Expected(double value) { return value > 0 && !IsNA(value) ? FormatNumberNA(value) : "-"; }

  TUnitSelection units;
  TNotepadPreferences preferences;
  TvlkQuelvor fluids;
  TPropertiesPage page;
};

TEST(PropertiesPageLimits, RoundInwardAndLimitNumInp) {
  EXPECT_EQ(TPropertiesPage::RoundInward(true, 3.0), 3.0);
  EXPECT_EQ(TPropertiesPage::RoundInward(true, -12.587), -13.0);
  EXPECT_EQ(TPropertiesPage::RoundInward(false, -12.587), -12.0);
  struct Case {
    double value, min, max, expected;
  };
  const Case cases[] = {
      {-40, -12.587, 40, -12},  // below: next whole number inside
      {50, -12.587, 40.5, 40},  // above: next whole number inside
      {10, -12.587, 40, 10},    // inside: kept as it is
      {-12.587, -12.587, 40, -12.587},
      {5, 5.2, 5.8, 5.8},  // no whole number between the limits: onto the limit
  };
  for (const Case& c : cases) {
    TvlkNumInpModel edit;
    edit.SetValue(c.value);
    TPropertiesPage::LimitNumInp(edit, c.min, c.max);
    EXPECT_EQ(static_cast<double>(edit.StoredValue()), c.expected) << c.value << " in " << c.min << " .. " << c.max;
    EXPECT_EQ(static_cast<double>(edit.Min()), c.min);
    EXPECT_EQ(static_cast<double>(edit.Max()), c.max);
  }
}

TEST_F(PropertiesPage, ShowsTheFluidModelsOwnValues) {
  Select(kPropyleneGlycol);
  Type(TPropEdit::Temperature, "-5");
  Type(TPropEdit::Concentration, "30");
  auto own = OwnCatalogue(kPropyleneGlycol);
  TvlkQuelvorFluid& fluid = *own->Fluid();
  EXPECT_EQ(Shown(TResultRow::Density), Expected(fluid.RhoTX(-5, 30)));
  EXPECT_EQ(Shown(TResultRow::SpecificHeat), Expected(fluid.CpTX(-5, 30)));
  EXPECT_EQ(Shown(TResultRow::Conductivity), Expected(fluid.CondTX(-5, 30)));
  EXPECT_EQ(Shown(TResultRow::DynViscosity), Expected(fluid.MuTX(-5, 30)));
  EXPECT_EQ(Shown(TResultRow::KinViscosity), Expected(fluid.NuTX(-5, 30)));
  EXPECT_NE(Shown(TResultRow::Density), "-");
  // Outside the valid area every result is a dash, never "NA".
  Type(TPropEdit::Temperature, "-40");
  EXPECT_EQ(Shown(TResultRow::Density), "-");
  Type(TPropEdit::Temperature, "abc");
  EXPECT_EQ(Shown(TResultRow::Conductivity), "-");
}

TEST_F(PropertiesPage, ConcentrationAndFreezingPointUpdateEachOther) {
  Select(kPropyleneGlycol);
  auto own = OwnCatalogue(kPropyleneGlycol);
  TvlkQuelvorFluid& fluid = *own->Fluid();
  Type(TPropEdit::Concentration, "30");
  // The freezing-point edit shows the concentration's freezing point; the
  // temperature range follows the concentration.
  EXPECT_DOUBLE_EQ(Value(TPropEdit::FreezingPoint), fluid.TFreezeX(30));
  double tMin = 0, tMax = 0;
  fluid.TMinMaxX(30, tMin, tMax);
  EXPECT_DOUBLE_EQ(static_cast<double>(page.Edit(TPropEdit::Temperature).Model.Min()), tMin);
  EXPECT_EQ(Shown(TValidRow::TMax), "40.00");

  page.SelectConcInput(false);
  EXPECT_FALSE(page.Edit(TPropEdit::Concentration).Enabled);
  EXPECT_TRUE(page.Edit(TPropEdit::FreezingPoint).Enabled);
  EXPECT_EQ(page.Valid(TValidRow::XMin).Caption, "T freeze min [°C]:");
  Type(TPropEdit::FreezingPoint, "-20");
  const double x = fluid.XTFreeze(-20);
  EXPECT_DOUBLE_EQ(Value(TPropEdit::Concentration), x);
  EXPECT_EQ(Text(TPropEdit::Concentration), FormatFixed(x, 10, 2, DecimalSeparator()));
  Type(TPropEdit::Temperature, "-10");
  EXPECT_EQ(Shown(TResultRow::Density), Expected(fluid.RhoTX(-10, x)));

  // A freezing point no concentration has: dashes, the concentration on its lower limit.
  Type(TPropEdit::FreezingPoint, "-300");
  EXPECT_EQ(Shown(TValidRow::TMin), "-");
  EXPECT_EQ(Shown(TValidRow::TFreeze), "-");
  EXPECT_EQ(Value(TPropEdit::Concentration), static_cast<double>(page.Edit(TPropEdit::Concentration).Model.Min()));
}

TEST_F(PropertiesPage, LimitsFollowTheFluid) {
  Select(kPropyleneGlycol);
  EXPECT_TRUE(page.RhoButtonVisible());
  Type(TPropEdit::Concentration, "30");
  Type(TPropEdit::Temperature, "20");
  // A temperature inside the new fluid's range stays; one outside moves to
  // the next whole number inside.
  Select(kSodiumChloride);
  EXPECT_EQ(Value(TPropEdit::Temperature), 20);
  EXPECT_EQ(Value(TPropEdit::Concentration), 22) << "30 % is above the salt's 22.5 %";
  Select(kEthyleneGlycol);
  EXPECT_EQ(Value(TPropEdit::Concentration), 22);
  Type(TPropEdit::Temperature, "-30");
  EXPECT_EQ(Shown(TResultRow::Density), "-");
  Select(kPropyleneGlycol);
  double tMin = 0, tMax = 0;
  OwnCatalogue(kPropyleneGlycol)->Fluid()->TMinMaxX(22, tMin, tMax);
  EXPECT_EQ(Value(TPropEdit::Temperature), std::ceil(tMin));
  EXPECT_NE(Shown(TResultRow::Density), "-");

  // Two-phase: quality 0 within 0 .. 1, whatever was typed before.
  Select(kCarbonDioxide);
  EXPECT_TRUE(page.ConcInput());
  EXPECT_EQ(Value(TPropEdit::Concentration), 0);
  EXPECT_EQ(static_cast<double>(page.Edit(TPropEdit::Concentration).Model.Max()), 1);
  EXPECT_EQ(page.Valid(TValidRow::XMax).Caption, "Max Quality:");
  EXPECT_EQ(Shown(TValidRow::XMax), "1.0");
  EXPECT_TRUE(page.Result(TResultRow::X0).Visible);
  EXPECT_NE(Shown(TResultRow::X0), "-") << "saturation pressure";
  // A measured density gives no quality.
  EXPECT_FALSE(page.RhoButtonVisible());

  // Ice slurry: an ice fraction within its range and at least 1 stays, else 20.
  Select(kIceSlurryNaCl);
  EXPECT_EQ(Value(TPropEdit::Concentration), 20);
  Type(TPropEdit::Concentration, "10");
  Select(kIceSlurryPG);
  EXPECT_EQ(Value(TPropEdit::Concentration), 10);
  EXPECT_TRUE(page.Result(TResultRow::Xcf).Visible);
  EXPECT_THAT(page.Result(TResultRow::SpecificHeat).Caption, ::testing::StartsWith("Heat of fusion ["));
  EXPECT_FALSE(page.RhoButtonVisible());

  // A fixed product: temperature only, no concentration range in the valid area.
  Select(kAspenTemper);
  EXPECT_FALSE(page.Edit(TPropEdit::Concentration).Visible);
  EXPECT_FALSE(page.HasConcRange());
  EXPECT_NE(Shown(TValidRow::TMin), "-");
  EXPECT_NE(Shown(TResultRow::Density), "-");
}

// A number is typed through its beginnings: "-2" on the way to "-20" limits
// the temperature only while it is shown; where the typing stops, its limit
// holds.
TEST_F(PropertiesPage, ANumberOnItsWayMovesTheTemperatureOnlyWhileItIsShown) {
  auto own = OwnCatalogue(kPropyleneGlycol);
  TvlkQuelvorFluid& fluid = *own->Fluid();
  // The limits of a concentration below the range are those of its lower end.
  double xMin = 0, xMax = 0;
  fluid.XMinMax(xMin, xMax);
  const struct {
    bool concInput;
    TPropEdit edit;
    std::vector<std::string> keystrokes;
    double xOnTheWay;  // the concentration of the last but one keystroke
  } cases[] = {
      {false, TPropEdit::FreezingPoint, {"", "-", "-2", "-20"}, fluid.XTFreeze(-2)},
      {true, TPropEdit::Concentration, {"", "4", "45"}, std::max(4.0, xMin)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keystrokes.back());
    Select(kPropyleneGlycol);
    page.SelectConcInput(true);
    Type(TPropEdit::Concentration, "40");
    Type(TPropEdit::Temperature, "-15");
    page.SelectConcInput(c.concInput);
    double tMin = 0, tMax = 0;
    fluid.TMinMaxX(c.xOnTheWay, tMin, tMax);
    ASSERT_GT(tMin, -15) << "too little glycol for -15 °C";
    for (std::size_t i = 0; i + 1 < c.keystrokes.size(); ++i) Type(c.edit, c.keystrokes[i]);
    EXPECT_EQ(Value(TPropEdit::Temperature), std::ceil(tMin));
    Type(c.edit, c.keystrokes.back());
    EXPECT_EQ(Value(TPropEdit::Temperature), -15);
    EXPECT_EQ(Text(TPropEdit::Temperature), "-15.00");
    const double x = c.concInput ? 45 : fluid.XTFreeze(-20);
    EXPECT_EQ(Shown(TResultRow::Density), Expected(fluid.RhoTX(-15, x)));
    EXPECT_NE(Shown(TResultRow::Density), "-");

    // Leaving the edit at the short number keeps the temperature it limited.
    Type(c.edit, c.keystrokes[c.keystrokes.size() - 2]);
    page.FinishTyping();
    Type(c.edit, c.keystrokes.back());
    EXPECT_EQ(Value(TPropEdit::Temperature), std::ceil(tMin));
  }
}

TEST_F(PropertiesPage, ValueThePageWroteIsInsideTheValidArea) {
  // A limit that is not a whole number shows rounded in the field; the
  // stored limit, not the rounded text, is what the page computes with.
  Select(kPropyleneGlycol);
  Type(TPropEdit::Concentration, "30");
  const double tMin = static_cast<double>(page.Edit(TPropEdit::Temperature).Model.Min());
  ASSERT_NE(tMin, std::floor(tMin));
  Type(TPropEdit::Temperature, "-50");
  // Leaving the field puts the value onto the limit (silent validation).
  page.Edit(TPropEdit::Temperature).Model.CheckOnLeaving();
  EXPECT_EQ(Value(TPropEdit::Temperature), tMin);
  EXPECT_EQ(Text(TPropEdit::Temperature), FormatFixed(tMin, 10, 2, DecimalSeparator()));
  EXPECT_NE(Shown(TResultRow::Density), "-");
}

TEST_F(PropertiesPage, ConcentrationUnitConvertsTheShownValue) {
  Select(kPropyleneGlycol);
  auto own = OwnCatalogue(kPropyleneGlycol);
  Type(TPropEdit::Concentration, "30");
  Type(TPropEdit::Temperature, "0");
  const std::string massDensity = Shown(TResultRow::Density);
  page.SelectConcUnit(1);
  EXPECT_DOUBLE_EQ(Value(TPropEdit::Concentration), own->Fluid()->MassToVol(30));
  EXPECT_EQ(page.Valid(TValidRow::XMin).Caption, "X min [vol %]:");
  EXPECT_EQ(Shown(TResultRow::Density), massDensity) << "the same solution";
  page.SelectConcUnit(0);
  // Each way is a fitted polynomial of its own.
  EXPECT_NEAR(Value(TPropEdit::Concentration), 30, 0.01);
}

TEST_F(PropertiesPage, UnitsChangeCaptionsAndValues) {
  Select(kPropyleneGlycol);
  Type(TPropEdit::Concentration, "30");
  units = UnitPreset(TUnitPreset::IP);
  page.ApplyUnits();
  EXPECT_EQ(page.TemperatureCaption(), "Temperature [°F]:");
  EXPECT_EQ(page.Result(TResultRow::Density).Caption, "Density [lb/ft^3]");
  EXPECT_EQ(page.Valid(TValidRow::TMax).Caption, "T max [°F]:");
  Type(TPropEdit::Temperature, "23");  // -5 °C
  auto own = OwnCatalogue(kPropyleneGlycol);
  ApplyCatalogueUnits(*own, units);
  EXPECT_EQ(Shown(TResultRow::Density), Expected(own->Fluid()->RhoTX(23, 30)));
  EXPECT_EQ(Shown(TValidRow::TMax), "104.00");
}

TEST_F(PropertiesPage, NotesStartWithTheirHeadOncePerFluid) {
  Select(kPropyleneGlycol);
  Type(TPropEdit::Concentration, "30");
  Type(TPropEdit::Temperature, "-5");
  const std::vector<std::string> first = page.NoteLinesToAdd();
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first[0], std::string(46, '*'));
  EXPECT_EQ(first[1], kPropyleneGlycol);
  EXPECT_EQ(first[2], "Input:") << "the type is part of the trade name";
  EXPECT_THAT(first, ::testing::Contains(::testing::MatchesRegex("  Concentration \\[mass %\\] \\.*= 30")));
  EXPECT_THAT(first, ::testing::Contains(::testing::MatchesRegex("  Density \\[kg/m\\^3\\] \\.*= " +
                                                                  Shown(TResultRow::Density))));
  const std::vector<std::string> second = page.NoteLinesToAdd();
  EXPECT_EQ(second[0], "");
  page.NotepadCleared();
  EXPECT_EQ(page.NoteLinesToAdd()[0], std::string(46, '*'));
  // A fluid whose trade name does not hold its type gets a type line.
  Select(kAspenTemper);
  const std::vector<std::string> aspen = page.NoteLinesToAdd();
  EXPECT_EQ(aspen[1], kAspenTemper);
  EXPECT_EQ(aspen[2], "Potassium acetate/formate");
  // Switches leave lines out.
  preferences.BPropInput = false;
  preferences.Rho = false;
  const std::vector<std::string> lean = page.NoteLinesToAdd();
  EXPECT_THAT(lean, ::testing::Not(::testing::Contains("Input:")));
  EXPECT_THAT(lean, ::testing::Not(::testing::Contains(::testing::HasSubstr("Density"))));
}

}  // namespace
}  // namespace quelvor
