// The properties page's rules without a window: limits, the order in which
// one input updates the others, the valid area, results and Notepad lines.

#include "app/engine/UPropertiesPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/vlkUserNumber.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/vlkStrUtil.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"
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
  // Held in full, shown to the field's decimals.
  EXPECT_EQ(Text(TPropEdit::FreezingPoint), FormatFixed(fluid.TFreezeX(30), 12, 2, '.'));
  EXPECT_EQ(Value(TPropEdit::FreezingPoint), fluid.TFreezeX(30));
  double tMin = 0, tMax = 0;
  fluid.TMinMaxX(30, tMin, tMax);
  EXPECT_DOUBLE_EQ(page.Edit(TPropEdit::Temperature).Range.Min(), tMin);
  EXPECT_EQ(Shown(TValidRow::TMax), "40.00");

  page.SelectConcInput(false);
  EXPECT_FALSE(page.Edit(TPropEdit::Concentration).Enabled);
  EXPECT_TRUE(page.Edit(TPropEdit::FreezingPoint).Enabled);
  EXPECT_EQ(page.Valid(TValidRow::XMin).Caption, "T freeze min [°C]:");
  Type(TPropEdit::FreezingPoint, "-20");
  const double x = fluid.XTFreeze(-20);
  EXPECT_EQ(Text(TPropEdit::Concentration), FormatFixed(x, 12, 2, '.'));
  EXPECT_EQ(Value(TPropEdit::Concentration), x) << "the number held in full";
  Type(TPropEdit::Temperature, "-10");
  EXPECT_EQ(Shown(TResultRow::Density), Expected(fluid.RhoTX(-10, x)));

  // A freezing point no concentration has: dashes, in the concentration too.
  Type(TPropEdit::FreezingPoint, "-300");
  EXPECT_EQ(Shown(TValidRow::TMin), "-");
  EXPECT_EQ(Shown(TValidRow::TFreeze), "-");
  EXPECT_EQ(Text(TPropEdit::Concentration), "-");
}

TEST_F(PropertiesPage, LimitsFollowTheFluid) {
  Select(kPropyleneGlycol);
  EXPECT_TRUE(page.RhoButtonVisible());
  Type(TPropEdit::Concentration, "30");
  Type(TPropEdit::Temperature, "20");
  // Another fluid's ranges mark what does not fit and change no number:
  // the salt has no 30 %, so there is nothing to compute.
  Select(kSodiumChloride);
  EXPECT_EQ(Value(TPropEdit::Temperature), 20);
  EXPECT_EQ(Value(TPropEdit::Concentration), 30);
  EXPECT_EQ(page.Edit(TPropEdit::Concentration).RangeHint, "Outside the valid range 2.50 to 22.50 %");
  EXPECT_EQ(Shown(TResultRow::Density), "-");
  Select(kEthyleneGlycol);
  EXPECT_EQ(page.Edit(TPropEdit::Concentration).RangeHint, "");
  Type(TPropEdit::Temperature, "-30");
  EXPECT_EQ(Shown(TResultRow::Density), "-");
  Select(kPropyleneGlycol);
  EXPECT_EQ(Value(TPropEdit::Temperature), -30);
  EXPECT_NE(page.Edit(TPropEdit::Temperature).RangeHint, "");
  EXPECT_EQ(Shown(TResultRow::Density), "-");

  // Two-phase: quality 0 within 0 .. 1, whatever was typed before.
  Select(kCarbonDioxide);
  EXPECT_TRUE(page.ConcInput());
  EXPECT_EQ(Value(TPropEdit::Concentration), 0);
  EXPECT_EQ(page.Edit(TPropEdit::Concentration).Range.Max(), 1);
  EXPECT_EQ(page.Valid(TValidRow::XMax).Caption, "Max Quality:");
  EXPECT_EQ(Shown(TValidRow::XMax), "1.0");
  EXPECT_TRUE(page.Result(TResultRow::X0).Visible);
  Type(TPropEdit::Temperature, "0");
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

// A number is typed through its beginnings: "-2" on the way to "-20" gives
// a temperature range that leaves the temperature out, "4" on the way to
// "45" no concentration at all (then the concentration is marked, not the
// temperature). The temperature stays as typed, not computed with, and
// counts again as soon as the number typed takes it in, whether the user
// left the field between.
TEST_F(PropertiesPage, ANumberOnItsWayNeverMovesTheTemperature) {
  auto own = OwnCatalogue(kPropyleneGlycol);
  TvlkQuelvorFluid& fluid = *own->Fluid();
  const struct {
    bool concInput;
    TPropEdit edit;
    std::vector<std::string> keystrokes;
    bool temperatureMarked;
  } cases[] = {
      {false, TPropEdit::FreezingPoint, {"", "-", "-2", "-20"}, true},
      {true, TPropEdit::Concentration, {"", "4", "45"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keystrokes.back());
    Select(kPropyleneGlycol);
    page.SelectConcInput(true);
    Type(TPropEdit::Concentration, "40");
    Type(TPropEdit::Temperature, "-15");
    page.SelectConcInput(c.concInput);
    for (std::size_t i = 0; i + 1 < c.keystrokes.size(); ++i) Type(c.edit, c.keystrokes[i]);
    EXPECT_EQ(Text(TPropEdit::Temperature), "-15");
    EXPECT_EQ(page.Edit(TPropEdit::Temperature).RangeHint.empty(), !c.temperatureMarked);
    EXPECT_EQ(page.Edit(c.edit).RangeHint.empty(), c.temperatureMarked);
    EXPECT_EQ(Shown(TResultRow::Density), "-") << "too little glycol for -15 °C";
    // Leaving the field writes the number in the edit's format, unchanged.
    page.Edit(TPropEdit::Temperature).Model.CheckOnLeaving();
    EXPECT_EQ(Text(TPropEdit::Temperature), "-15.00");
    Type(c.edit, c.keystrokes.back());
    EXPECT_EQ(Value(TPropEdit::Temperature), -15);
    EXPECT_EQ(page.Edit(TPropEdit::Temperature).RangeHint, "");
    const double x = c.concInput ? 45 : fluid.XTFreeze(-20);
    EXPECT_EQ(Shown(TResultRow::Density), Expected(fluid.RhoTX(-15, x)));
    EXPECT_NE(Shown(TResultRow::Density), "-");
  }
}

// A range ends where the fluid's data end: a temperature at the lower end
// counts, a little below it is marked, and a number no range allows is
// neither moved nor refused when the field is left.
TEST_F(PropertiesPage, TheRangeMarksTheNumberAndNeverChangesIt) {
  Select(kPropyleneGlycol);
  Type(TPropEdit::Concentration, "30");
  const double tMin = page.Edit(TPropEdit::Temperature).Range.Min();
  ASSERT_NE(tMin, std::floor(tMin));
  Type(TPropEdit::Temperature, FormatFixed(std::ceil(tMin * 100) / 100, 10, 2, DecimalSeparator()));
  EXPECT_EQ(page.Edit(TPropEdit::Temperature).RangeHint, "");
  EXPECT_NE(Shown(TResultRow::Density), "-");
  Type(TPropEdit::Temperature, "-50");
  EXPECT_EQ(page.Edit(TPropEdit::Temperature).Model.CheckOnLeaving(), TvlkNumInpModel::LeaveCheck::Accepted);
  EXPECT_EQ(Value(TPropEdit::Temperature), -50);
  EXPECT_EQ(page.Edit(TPropEdit::Temperature).RangeHint,
            "Outside the valid range " + FormatFixed(std::ceil(tMin * 100) / 100, 10, 2, '.') + " to 40.00 °C");
  EXPECT_EQ(Shown(TResultRow::Density), "-");
  // A disabled input is the page's own: never marked.
  page.SelectConcInput(false);
  Type(TPropEdit::FreezingPoint, "-70");
  EXPECT_NE(page.Edit(TPropEdit::FreezingPoint).RangeHint, "");
  EXPECT_EQ(page.Edit(TPropEdit::Concentration).RangeHint, "");
  EXPECT_EQ(Shown(TResultRow::Density), "-");
}

// A temperature typed stays the user's in another unit: a new fluid's range
// moves only a number the page proposed.
TEST_F(PropertiesPage, ATypedNumberShownInAnotherUnitIsNeverMovedByARange) {
  Select(kPropyleneGlycol);
  Type(TPropEdit::Temperature, "-90");
  units.TemperatureUnit = cuFahrenheit;
  page.ApplyUnits();
  Select(kEthyleneGlycol);
  EXPECT_EQ(Value(TPropEdit::Temperature), ConvertValue(-90, cuCelsius, cuFahrenheit));
  EXPECT_TRUE(page.Edit(TPropEdit::Temperature).Model.UsersQuantity());
  EXPECT_NE(page.Edit(TPropEdit::Temperature).RangeHint, "");
}

// An input outside its range gives no concentration or freezing point: the
// other input shows a dash, not the end of a range, and a click on its
// radio button leaves it empty to be typed into. The temperature's range is
// then every temperature of the fluid, not that of a stand-in concentration.
TEST_F(PropertiesPage, AnInputThatGivesNoCounterpartLeavesItEmpty) {
  const struct {
    const char* name;
    std::function<void()> input;
    TPropEdit counterpart;
  } cases[] = {
      {"freezing point -60",
       [&] {
         page.SelectConcInput(false);
         Type(TPropEdit::FreezingPoint, "-60");
       },
       TPropEdit::Concentration},
      {"3 %", [&] { Type(TPropEdit::Concentration, "3"); }, TPropEdit::FreezingPoint},
      {"freezing point -40 of the glycol for the salt",
       [&] {
         page.SelectConcInput(false);
         Type(TPropEdit::FreezingPoint, "-40");
         Select(kSodiumChloride);
       },
       TPropEdit::Concentration},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Select(kPropyleneGlycol);
    page.SelectConcInput(true);
    Type(TPropEdit::Concentration, "30");
    Type(TPropEdit::Temperature, "10");
    c.input();
    double tMin = 0, tMax = 0;
    page.Fluid().TMinMax(tMin, tMax);
    EXPECT_EQ(Text(c.counterpart), "-");
    EXPECT_EQ(Shown(TResultRow::Density), "-");
    EXPECT_EQ(Shown(TValidRow::TMin), "-");
    EXPECT_EQ(page.Edit(TPropEdit::Temperature).Range, TInputRange(tMin, tMax));
    EXPECT_EQ(page.Edit(TPropEdit::Temperature).RangeHint, "");

    page.SelectConcInput(c.counterpart == TPropEdit::Concentration);
    EXPECT_EQ(Text(c.counterpart), "");
    EXPECT_EQ(page.Edit(c.counterpart).RangeHint, "");
    EXPECT_EQ(Shown(TResultRow::Density), "-");
    EXPECT_EQ(page.OutOfRangeInput(), "");
  }
}

// The valid-area box gives the ends of each input's range as the hint of an
// input outside them does, so that an end typed as shown counts.
TEST_F(PropertiesPage, RangeEndsReadAlikeInTheValidAreaAndInTheHints) {
  const struct {
    bool concInput;
    TPropEdit edit;
    const char* text;
    TValidRow min, max;
  } cases[] = {
      {false, TPropEdit::FreezingPoint, "-60", TValidRow::XMin, TValidRow::XMax},
      {true, TPropEdit::Temperature, "-60", TValidRow::TMin, TValidRow::TMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Select(kPropyleneGlycol);
    page.SelectConcInput(true);
    Type(TPropEdit::Concentration, "60");
    page.SelectConcInput(c.concInput);
    Type(c.edit, c.text);
    EXPECT_EQ(page.Edit(c.edit).RangeHint,
              "Outside the valid range " + Shown(c.min) + " to " + Shown(c.max) + " °C");
    const std::string typedEnd = Shown(c.min);
    Type(c.edit, typedEnd);
    EXPECT_EQ(page.Edit(c.edit).RangeHint, "") << typedEnd;
  }
}

// What the concentration edit holds keeps its meaning: a solution's
// concentration with its basis, a quality, an ice fraction. A fluid of
// another meaning shows its own and never takes the number of another.
TEST_F(PropertiesPage, AValueCarriesOverOnlyIntoAFieldOfTheSameMeaning) {
  // The start fluid's ice fraction is no concentration: the first solution
  // proposes its own, the start value moved inside its range, and computes.
  Select(kPropyleneGlycol);
  {
    auto own = OwnCatalogue(kPropyleneGlycol);
    TvlkQuelvorFluid& fluid = *own->Fluid();
    double xMin = 0, xMax = 0;
    fluid.XMinMax(xMin, xMax);
    ASSERT_GT(xMin, 0) << "the start value 0 lies outside the range";
    const double x = std::ceil(xMin);
    // Proposed by the program: to four significant digits at least.
    EXPECT_EQ(Text(TPropEdit::Concentration), FormatFixed(x, 12, x < 10 ? 3 : 2, '.'));
    EXPECT_FALSE(page.Edit(TPropEdit::Concentration).Model.UsersQuantity());
    EXPECT_EQ(Value(TPropEdit::FreezingPoint), fluid.TFreezeX(x));
    EXPECT_EQ(Shown(TResultRow::Density), Expected(fluid.RhoTX(0, x)));
    EXPECT_NE(Shown(TResultRow::Density), "-");
    EXPECT_EQ(page.OutOfRangeInput(), "");
  }

  page.SelectConcUnit(1);
  Type(TPropEdit::Concentration, "30");
  Type(TPropEdit::Temperature, "0");
  const std::string viscosity = Shown(TResultRow::DynViscosity);
  auto own = OwnCatalogue(kPropyleneGlycol);
  own->Fluid()->SetConcBase(cbVolume);
  ASSERT_EQ(viscosity, Expected(own->Fluid()->MuTX(0, 30)));
  const struct {
    const char* other;
    std::string otherConc;
  } cases[] = {
      {kEthyleneGlycol, "30"},  // volume % too
      {kSodiumChloride, ""},    // a salt has no volume %
      {kCarbonDioxide, "0.00"},
      {kIceSlurryNaCl, "20.00"},
      {kAspenTemper, "30"},  // no concentration: the edit stays as it was
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.other);
    Select(c.other);
    EXPECT_EQ(Text(TPropEdit::Concentration), c.otherConc);
    Select(kPropyleneGlycol);
    EXPECT_EQ(page.ConcUnitIndex(), 1);
    EXPECT_EQ(Text(TPropEdit::Concentration), "30");
    EXPECT_EQ(Shown(TResultRow::DynViscosity), viscosity);
  }
  // A quality and an ice fraction come back to their own kind, never as
  // each other's or a solution's.
  Select(kIceSlurryNaCl);
  Type(TPropEdit::Concentration, "12");
  Select(kCarbonDioxide);
  Type(TPropEdit::Concentration, "0.125");
  Select(kPropyleneGlycol);
  EXPECT_EQ(Text(TPropEdit::Concentration), "30");
  Select(kIceSlurryPG);
  EXPECT_EQ(Text(TPropEdit::Concentration), "12");
  Select(kCarbonDioxide);
  EXPECT_EQ(Text(TPropEdit::Concentration), "0.125");
  EXPECT_EQ(Value(TPropEdit::Concentration), 0.125);
}

// A quality typed comes back as typed, the user's number, also after a
// solution was given by its freezing point in between; and a freezing point
// typed comes back the user's after an ice slurry.
TEST_F(PropertiesPage, AQualityTypedComesBackTheUsersAfterAFreezingPointInput) {
  Select(kCarbonDioxide);
  Type(TPropEdit::Concentration, "0.05");
  Select(kEthyleneGlycol);
  page.SelectConcInput(false);
  Select(kCarbonDioxide);
  const TvlkNumInpModel& quality = page.Edit(TPropEdit::Concentration).Model;
  EXPECT_EQ(quality.Text(), "0.05");
  EXPECT_TRUE(quality.ShowsTyped());
  EXPECT_TRUE(page.Edit(TPropEdit::Concentration).Model.UsersQuantity());
  // A freezing point typed stays the user's through an ice fraction typed
  // for an ice slurry, which is no counterpart of it.
  Select(kPropyleneGlycol);
  page.SelectConcInput(false);
  Type(TPropEdit::FreezingPoint, "-12.587062938182014");
  Select(kIceSlurryPG);
  Type(TPropEdit::Concentration, "25");
  Select(kEthyleneGlycol);
  const TvlkNumInpModel& freezing = page.Edit(TPropEdit::FreezingPoint).Model;
  EXPECT_EQ(freezing.Text(), "-12.587062938182014");
  EXPECT_TRUE(freezing.ShowsTyped());
}

// An ice slurry's state rows are those of the inputs on screen. A temperature
// outside the valid area, typed or on the way of one being typed ("-1" of
// "-15"), gives dashes, in the note as in the result box (one note, one sign
// for no value), never the state of the temperature before.
TEST_F(PropertiesPage, IceSlurryStateRowsBelongToTheInputsShown) {
  auto own = OwnCatalogue(kIceSlurryNaCl);
  auto& slurry = dynamic_cast<TvlkQuelvorIceSlurry&>(*own->Fluid());
  const TResultRow stateRows[] = {TResultRow::X0, TResultRow::Xcf, TResultRow::TGlide};
  const auto expectStateOf = [&](double T) {
    slurry.HEvapTX(T, 10);
    EXPECT_EQ(Shown(TResultRow::X0), Expected(slurry.InitialConc));
    EXPECT_EQ(Shown(TResultRow::Xcf), Expected(slurry.CarrierConc));
    EXPECT_EQ(Shown(TResultRow::TGlide), Expected(slurry.TemperatureGlide));
    EXPECT_NE(Shown(TResultRow::Xcf), "-");
  };
  Select(kIceSlurryNaCl);
  Type(TPropEdit::Concentration, "10");
  Type(TPropEdit::Temperature, "-10");
  expectStateOf(-10);
  for (const char* outside : {"-30", "-1"}) {
    SCOPED_TRACE(outside);
    Type(TPropEdit::Temperature, outside);
    for (TResultRow row : stateRows) EXPECT_EQ(Shown(row), "-");
    const std::vector<std::string> note = page.NoteLinesToAdd();
    for (const char* caption : {"Density \\[kg/m\\^3\\]", "Initial cf concentration \\[mass %\\]",
                                "Carrier fluid concentration \\[mass %\\]", "Temperature glide \\[K\\]"}) {
      EXPECT_THAT(note, ::testing::Contains(::testing::MatchesRegex(std::string("  ") + caption + " \\.*= -")));
    }
    EXPECT_THAT(note, ::testing::Not(::testing::Contains(::testing::HasSubstr("= NA"))));
  }
  Type(TPropEdit::Temperature, "-15");
  expectStateOf(-15);
}

// A concentration outside its range has no value in the other basis. The
// field is not relabelled: it empties, its mark names the number that could
// not be converted and the range, and nothing is computed; choosing the unit
// it was given in brings it back. A number inside is converted.
TEST_F(PropertiesPage, AConcentrationThatCannotBeConvertedIsNamedNotRelabelled) {
  auto own = OwnCatalogue(kPropyleneGlycol);
  TvlkQuelvorFluid& fluid = *own->Fluid();
  const struct {
    int from;
    const char* typed;
    const char* named;
  } cases[] = {
      {0, "4.9", "4.9 Mass % cannot be converted into Vol %"},
      {1, "59.5", "59.5 Vol % cannot be converted into Mass %"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Select(kPropyleneGlycol);
    page.SelectConcUnit(c.from);
    Type(TPropEdit::Temperature, "0");
    Type(TPropEdit::Concentration, c.typed);
    const std::string rangeHint = page.Edit(TPropEdit::Concentration).RangeHint;
    ASSERT_THAT(rangeHint, ::testing::StartsWith("Outside the valid range"));
    page.SelectConcUnit(1 - c.from);
    EXPECT_EQ(Text(TPropEdit::Concentration), "");
    EXPECT_EQ(page.Edit(TPropEdit::Concentration).RangeHint, std::string(c.named) + "\n" + rangeHint);
    EXPECT_EQ(page.OutOfRangeInput(), "Concentration\n" + std::string(c.named) + "\n" + rangeHint);
    EXPECT_EQ(Shown(TResultRow::Density), "-");
    page.SelectConcUnit(c.from);
    EXPECT_EQ(Text(TPropEdit::Concentration), c.typed);
    EXPECT_EQ(page.Edit(TPropEdit::Concentration).RangeHint, rangeHint);
  }
  // Typing ends the mark; a number inside converts.
  page.SelectConcUnit(0);
  ASSERT_NE(page.Edit(TPropEdit::Concentration).RangeHint, "");
  Type(TPropEdit::Concentration, "30");
  EXPECT_EQ(page.Edit(TPropEdit::Concentration).RangeHint, "");
  page.SelectConcUnit(1);
  EXPECT_EQ(Text(TPropEdit::Concentration), FormatFixed(fluid.MassToVol(30), 12, 2, '.'));
}

// A fit fluid without a freezing curve has no freezing point to show, whichever
// fluid was shown before: its freezing-point edit shows a dash, and its radio
// button is off with the reason, so that the concentration is the input.
TEST(PropertiesPageFitFluid, WithoutAFreezingCurveShowsNoFreezingPoint) {
  const std::filesystem::path folder = std::filesystem::path(testing::ScratchDataHome()) / "NoFreezingCurve";
  std::filesystem::create_directories(folder);
  const std::filesystem::path shipped = ProgramFluidsFolder(testing::ProgramFolders());
  std::filesystem::copy_file(shipped / "propylene-glycol.quelvorfit", folder / "propylene-glycol.quelvorfit",
                             std::filesystem::copy_options::overwrite_existing);
  {
    // The salt's file less its freezing curves, under a name of its own.
    std::ifstream in(shipped / "sodium-chloride.quelvorfit");
    std::ofstream out(folder / "brine.quelvorfit");
    std::string line;
    bool skipping = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind('[', 0) == 0) skipping = line == "[Tf]" || line == "[X]";
      if (line.rfind("TradeName=", 0) == 0) line = "TradeName=Brine without freezing curve";
      if (!skipping) out << line << '\n';
    }
  }
  TFluidsList registry{TCatalogueEnvironment{}};
  RegisterRefrigerantFluids(registry);
  TvlkQuelvor fluids(registry, folder.string() + "/", 0);
  TUnitSelection units;
  TNotepadPreferences preferences;
  TPropertiesPage page(fluids, units, preferences);
  page.ApplyUnits();
  const int brine = registry.FluidIndexByName("Brine without freezing curve");
  ASSERT_GE(brine, 0);
  for (const char* before : {"Propylene glycol - water", kCarbonDioxide}) {
    SCOPED_TRACE(before);
    page.SelectFluid(registry.FluidIndexByName(before));
    page.TypeText(TPropEdit::Concentration, before == std::string(kCarbonDioxide) ? "0.5" : "30");
    // The glycol's freezing point chosen as the input: the brine has none to take.
    page.SelectConcInput(false);
    page.SelectFluid(brine);
    EXPECT_TRUE(page.ConcInput());
    EXPECT_TRUE(page.Edit(TPropEdit::Concentration).Enabled);
    EXPECT_FALSE(page.FreezeRadioEnabled());
    EXPECT_EQ(page.FreezeRadioHint(), "No freezing points are known for this fluid.");
    page.SelectConcInput(false);
    EXPECT_TRUE(page.ConcInput()) << "refused";
    EXPECT_EQ(page.Edit(TPropEdit::FreezingPoint).Model.Text(), "-");
    EXPECT_EQ(page.Valid(TValidRow::TFreeze).Value, "-");
    page.TypeText(TPropEdit::Concentration, "10");
    EXPECT_EQ(page.Edit(TPropEdit::FreezingPoint).Model.Text(), "-");
    EXPECT_NE(page.Result(TResultRow::Density).Value, "-");
  }
  page.SelectFluid(registry.FluidIndexByName("Propylene glycol - water"));
  EXPECT_TRUE(page.FreezeRadioEnabled());
  EXPECT_EQ(page.FreezeRadioHint(), "");
}

// The same solution in the other basis: its conversions are no exact
// inverses, so the number held there is the one the fluid takes back to the
// concentration typed, and a temperature just above its freezing point stays
// valid.
TEST_F(PropertiesPage, ConcentrationUnitConvertsTheShownValue) {
  Select(kPropyleneGlycol);
  auto own = OwnCatalogue(kPropyleneGlycol);
  Type(TPropEdit::Concentration, "30");
  Type(TPropEdit::Temperature, "-12.587");  // 30 % freezes at -12.58706 °C
  const std::string massDensity = Shown(TResultRow::Density);
  const std::string massViscosity = Shown(TResultRow::DynViscosity);
  ASSERT_NE(massDensity, "-");
  page.SelectConcUnit(1);
  EXPECT_EQ(Text(TPropEdit::Concentration), FormatFixed(own->Fluid()->MassToVol(30), 12, 2, '.'));
  EXPECT_EQ(own->Fluid()->VolToMass(Value(TPropEdit::Concentration)), 30) << "held in full";
  EXPECT_EQ(page.Valid(TValidRow::XMin).Caption, "X min [vol %]:");
  EXPECT_EQ(Shown(TResultRow::Density), massDensity) << "the same solution";
  EXPECT_EQ(Shown(TResultRow::DynViscosity), massViscosity);
  page.SelectConcUnit(0);
  EXPECT_EQ(Text(TPropEdit::Concentration), "30") << "as typed";
  EXPECT_EQ(Value(TPropEdit::Concentration), 30);
}

// A freezing point gives its concentration in the basis of the fluid's
// equations, whichever basis the concentration is shown in: the two bases'
// conversions are no exact inverses, and a round trip through the other one
// would compute another solution (and show another freezing point).
TEST_F(PropertiesPage, AFreezingPointGivesOneSolutionInEitherBasis) {
  const struct {
    const char* fluid;
    const char* T;
    const char* tf;
  } cases[] = {
      {kPropyleneGlycol, "-5", "-17.125"},
      {kPropyleneGlycol, "-15", "-20"},
      {"Glycerol - water", "-10", "-20"},
      {"Glycerol - water", "0", "-7.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fluid) + " " + c.tf);
    Select(c.fluid);
    auto own = OwnCatalogue(c.fluid);
    TvlkQuelvorFluid& fluid = *own->Fluid();
    ASSERT_TRUE(fluid.ConcBaseChange);
    const double T = std::stod(c.T), tf = std::stod(c.tf);
    const double x = fluid.XTFreeze(tf);  // in the equations' basis
    ASSERT_FALSE(IsNA(x));
    for (const int unit : {0, 1}) {
      SCOPED_TRACE(unit);
      page.SelectConcInput(true);
      page.SelectConcUnit(unit);
      page.SelectConcInput(false);
      Type(TPropEdit::Temperature, c.T);
      Type(TPropEdit::FreezingPoint, c.tf);
      EXPECT_EQ(Shown(TResultRow::Density), Expected(fluid.RhoTX(T, x)));
      EXPECT_EQ(Shown(TResultRow::SpecificHeat), Expected(fluid.CpTX(T, x)));
      EXPECT_EQ(Shown(TResultRow::Conductivity), Expected(fluid.CondTX(T, x)));
      EXPECT_EQ(Shown(TResultRow::DynViscosity), Expected(fluid.MuTX(T, x)));
      EXPECT_EQ(Shown(TResultRow::KinViscosity), Expected(fluid.NuTX(T, x)));
      EXPECT_EQ(Shown(TValidRow::TFreeze), FormatFixed(fluid.TFreezeX(x), 10, 2, '.'));
      const auto calc = page.CalcConcentration();
      ASSERT_TRUE(calc);
      EXPECT_EQ(calc->X, x);
      EXPECT_EQ(calc->Base, fluid.GetConcBase());
    }
    page.SelectConcInput(true);
    page.SelectConcUnit(0);
  }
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

// A unit change converts the temperatures and leaves every concentration,
// quality and ice fraction as typed: only a new fluid proposes its own.
TEST_F(PropertiesPage, UnitsConvertTemperaturesAndLeaveConcentrations) {
  const struct {
    const char* fluid;
    const char* conc;
  } cases[] = {{kPropyleneGlycol, "30"}, {kCarbonDioxide, "0.5"}, {kIceSlurryNaCl, "10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fluid);
    units = TUnitSelection{};
    page.ApplyUnits();
    Select(c.fluid);
    Type(TPropEdit::Concentration, c.conc);
    Type(TPropEdit::Temperature, "-5");
    const std::string density = Shown(TResultRow::Density);
    units = UnitPreset(TUnitPreset::SI);
    page.ApplyUnits();
    EXPECT_EQ(Text(TPropEdit::Temperature), "268.15");
    EXPECT_EQ(Text(TPropEdit::Concentration), c.conc);
    EXPECT_EQ(Shown(TResultRow::Density), density) << "kg/m^3 in both";
  }
  units = TUnitSelection{};
  page.ApplyUnits();
  EXPECT_EQ(Text(TPropEdit::Temperature), "-5") << "as typed";
}

// A counterpart is held in full and shown, and noted, to the field's decimals.
TEST_F(PropertiesPage, ACounterpartIsHeldInFullAndShownToTheFieldsDecimals) {
  Select(kPropyleneGlycol);
  Type(TPropEdit::Temperature, "0");
  Type(TPropEdit::Concentration, "42");
  auto own = OwnCatalogue(kPropyleneGlycol);
  EXPECT_EQ(Text(TPropEdit::FreezingPoint), "-22.52");
  EXPECT_EQ(Value(TPropEdit::FreezingPoint), own->Fluid()->TFreezeX(42));
  EXPECT_THAT(page.NoteLinesToAdd(), ::testing::Contains(::testing::MatchesRegex("  Freeze point \\[°C\\] \\.*= -22\\.52")));
  page.SelectConcInput(false);
  Type(TPropEdit::FreezingPoint, "-20");
  EXPECT_EQ(Text(TPropEdit::Concentration), FormatFixed(own->Fluid()->XTFreeze(-20), 12, 2, '.'));
  EXPECT_EQ(Value(TPropEdit::Concentration), own->Fluid()->XTFreeze(-20));
}

// Switching the unit, the radio or the fluid and back returns what was typed
// exactly, also in the mode it was typed in.
TEST_F(PropertiesPage, WhatWasTypedComesBackAfterASwitch) {
  const auto TemperatureIn = [](ConvTypeNumber unit) {
    return [unit](TPropertiesPage& p, TUnitSelection& u) {
      u.TemperatureUnit = unit;
      p.ApplyUnits();
    };
  };
  const struct {
    const char* what;
    TPropEdit edit;
    bool concInput;
    const char* typed;
    std::function<void(TPropertiesPage&, TUnitSelection&)> away, back;
  } cases[] = {
      {"mass % to vol %", TPropEdit::Concentration, true, "30",
       [](TPropertiesPage& p, TUnitSelection&) { p.SelectConcUnit(1); },
       [](TPropertiesPage& p, TUnitSelection&) { p.SelectConcUnit(0); }},
      {"the freezing-point radio", TPropEdit::Concentration, true, "30",
       [](TPropertiesPage& p, TUnitSelection&) { p.SelectConcInput(false); },
       [](TPropertiesPage& p, TUnitSelection&) { p.SelectConcInput(true); }},
      {"a visit to carbon dioxide", TPropEdit::FreezingPoint, false, "-17.125",
       [](TPropertiesPage& p, TUnitSelection&) { p.SelectFluid(FluidIndex(kCarbonDioxide)); },
       [](TPropertiesPage& p, TUnitSelection&) { p.SelectFluid(FluidIndex(kPropyleneGlycol)); }},
      {"a freezing point in Fahrenheit", TPropEdit::FreezingPoint, false, "-12.587", TemperatureIn(cuFahrenheit),
       TemperatureIn(cuCelsius)},
      {"a temperature in Kelvin", TPropEdit::Temperature, true, "-5.125", TemperatureIn(cuKelvin),
       TemperatureIn(cuCelsius)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Select(kPropyleneGlycol);
    page.SelectConcInput(c.concInput);
    Type(TPropEdit::Temperature, "0");
    Type(c.edit, c.typed);
    c.away(page, units);
    // Away, a computed number has no tail of digits: at most two more
    // than the field's two decimals.
    for (TPropEdit edit : {TPropEdit::Temperature, TPropEdit::Concentration, TPropEdit::FreezingPoint}) {
      const std::string& text = Text(edit);
      const std::size_t point = text.find('.');
      if (!page.Edit(edit).Model.UsersQuantity() && point != std::string::npos) {
        EXPECT_LE(text.size() - point, 5u) << text;
      }
    }
    c.back(page, units);
    EXPECT_EQ(page.ConcInput(), c.concInput);
    EXPECT_EQ(Text(c.edit), c.typed);
    EXPECT_EQ(Value(c.edit), UserTextToFloat(c.typed, '.'));
    EXPECT_TRUE(page.Edit(c.edit).Model.UsersQuantity());
  }
  // Typing the other input ends it: the concentration is then that input's counterpart.
  page.SelectConcInput(true);
  Type(TPropEdit::Concentration, "30");
  page.SelectConcInput(false);
  Type(TPropEdit::FreezingPoint, "-20");
  page.SelectConcInput(true);
  EXPECT_NE(Text(TPropEdit::Concentration), "30");
  EXPECT_FALSE(page.Edit(TPropEdit::Concentration).Model.UsersQuantity());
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
