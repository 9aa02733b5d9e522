/*
 * Tests the fluid registry and the catalogue built on it. A TFluidsList holds registered fluids in
 * order, with trade names unique without regard to letter case. It reads its fluids folder, its
 * per-user folder and its language through the three callbacks of a TCatalogueEnvironment, and
 * LoadDir scans fit files into it. TvlkQuelvor selects one fluid of a registry by index, keeps the
 * unit codes and hands them to each fluid it selects, and rounds concentration and temperature
 * ranges to axis ranges. The fixture registers five built-ins and writes the user's fit files
 * before any scan, so each test starts from that state.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFit.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"
#include "tests/core/ReaderBudget.h"
#include "tests/core/ScratchFolder.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// QUELVOR_TEST_DATA_DIR comes from the build; the fit-file fixtures lie in its fitfluids folder.
const std::string FixtureFolder = std::string(QUELVOR_TEST_DATA_DIR) + "/fitfluids";

// A pure fluid with a temperature range of -23.4 to 47.9, which the axis tests round to -20 .. 40
// in steps of 10.
class PureTestFluid : public TvlkQuelvorFluid {
 public:
  PureTestFluid() {
    FluidKind = fkPure;
    TempMin = -23.4;
    TempMax = 47.9;
  }
};

// A refrigerant whose concentration ends at 1, which gives the concentration axis 0 .. 1.
class RefrigerantTestFluid : public TvlkQuelvorFluid {
 public:
  RefrigerantTestFluid() {
    FluidKind = fkRefrigerant;
    ConcMax = 1;
  }
};

std::vector<std::string> Texts(const std::vector<TFluidListItem>& items) {
  std::vector<std::string> texts;
  for (const TFluidListItem& item : items) texts.push_back(item.Text);
  return texts;
}

// Collects the texts of a registry's trade-name list, in its order.
std::vector<std::string> TradeNames(const TFluidsList& registry) {
  std::vector<TFluidListItem> items;
  registry.ListTradeNames(items);
  return Texts(items);
}

// The least a fit file needs to be a fluid: one property it can answer.
const std::string DensityOnly =
    "PureFluid=1\n[Rho]\nNumFitParams=1\nNumIndependent=1\nIndep_1_min=0\nIndep_1_mean=0\nIndep_1_max=40\nA_1=1000\n";

// A registry as a deliverable has it before its folder scan: four built-ins.
class CatalogueTest : public ::testing::Test {
 protected:
  // user_ and language_ are declared ahead of registry_, so both exist before the registry that
  // reads them through the environment's callbacks is built.
  CatalogueTest() : registry_(Environment()) {
    EnsureStdConversions();
    for (const char* name : {"Ice slurry, Propylene Glycol", "Ice slurry, Ethanol", "Ice slurry, NaCl"})
      registry_.AddFluid(FluidInfoBuiltIn, "Ice slurry", "", name, "", "", FluidClassOf<PureTestFluid>);
    registry_.AddFluid(FluidInfoBuiltIn, "Potassium Formate", "", "Freezium", "", "", FluidClassOf<PureTestFluid>);
    registry_.AddFluid(FluidInfoBuiltIn, "Carbon dioxide", "124-38-9", "ASHRAE, Carbon dioxide", "", "CO2",
                       FluidClassOf<RefrigerantTestFluid>);
    user_.Write("user-fluid.quelvorfit", "[General]\nFluidName=User type\nTradeName=User Fluid\n" + DensityOnly);
    // Its trade name repeats a fixture fluid's in other letter case, so whichever folder is
    // scanned first keeps the name and the other copy is refused.
    user_.Write("again.quelvorfit", "[General]\nFluidName=Test alcohol\nTradeName=test alcohol v\n" + DensityOnly);
    fs::create_directory(fs::path(user_.Path()) / "folder.quelvorfit");  // not a file: not a fluid
  }

  // The callbacks give the fixture folder, the user's scratch folder and the current language_;
  // they read user_ and language_ each time they are called, so a test can change the language
  // later.
  TCatalogueEnvironment Environment() {
    return {[] { return FixtureFolder; }, [this] { return user_.Path(); }, [this] { return language_; }};
  }

  ScratchFolder user_;
  std::string language_ = "de_DE";
  TFluidsList registry_;
};

TEST_F(CatalogueTest, TradeNamesAreUniqueWithoutRegardToCase) {
  // A name differing only in letter case from a registered one is refused and leaves the count at
  // five.
  EXPECT_FALSE(registry_.AddFluid(FluidInfoBuiltIn, "Other", "", "FREEZIUM", "", "", FluidClassOf<PureTestFluid>));
  EXPECT_EQ(registry_.Count(), 5);
  EXPECT_EQ(registry_.FluidIndexByName("freezium"), 3);
  EXPECT_EQ(registry_.FluidIndexByName("Unknown"), -1);
  EXPECT_EQ(registry_.Entry(3).Index, 3);
  EXPECT_EQ(registry_.Entry(3).FluidName, "Potassium Formate");
  EXPECT_EQ(registry_.Entry(4).Formula, "CO2");
  EXPECT_EQ(registry_.Entry(4).CASNr, "124-38-9");
  // Entry checks its index and throws for one past the last.
  EXPECT_THROW(registry_.Entry(5), std::out_of_range);
}

TEST_F(CatalogueTest, FolderScanAddsSortedFitFilesOnce) {
  EXPECT_TRUE(registry_.LoadDir(FixtureFolder));
  EXPECT_TRUE(registry_.Loaded());
  // Sorted by file name; the copy with a trade name in other case and the file
  // named like a built-in are refused, then the per-user folder follows.
  const std::vector<std::string> expected = {"Ice slurry, Propylene Glycol",
                                             "Ice slurry, Ethanol",
                                             "Ice slurry, NaCl",
                                             "Freezium",
                                             "ASHRAE, Carbon dioxide",
                                             "Bad Counts",
                                             "Comma Fluid",
                                             "Test Brine -35",
                                             "Test Glycol 30",
                                             "Test Alcohol V",
                                             "User Fluid"};
  EXPECT_EQ(TradeNames(registry_), expected);
  // A fit-file entry keeps the full path of its file and the fields of its header and is created
  // through the fit-file class; built-ins keep the class they were registered with.
  const TFluidInfo& glycol = registry_.Entry(registry_.FluidIndexByName("Test Glycol 30"));
  EXPECT_EQ(glycol.Kind, FluidInfoFitFile);
  EXPECT_EQ(glycol.FileName, FixtureFolder + "/solution-mass.quelvorfit");
  EXPECT_EQ(glycol.FluidName, "Test glycol");
  EXPECT_EQ(glycol.CASNr, "107-21-1");
  EXPECT_EQ(glycol.Formula, "C2H6O2");
  EXPECT_EQ(glycol.FluidClass, FluidClassOf<TvlkQuelvorFit>);
  EXPECT_EQ(registry_.Entry(3).FluidClass, FluidClassOf<PureTestFluid>);

  // A later scan of another folder adds nothing.
  const ScratchFolder other;
  other.Write("late.quelvorfit", "[General]\nTradeName=Late\n" + DensityOnly);
  // Once the registry has loaded, a scan of another folder still returns true but registers
  // nothing.
  EXPECT_TRUE(registry_.LoadDir(other.Path()));
  EXPECT_EQ(registry_.FluidIndexByName("Late"), -1);
}

// A library copied somewhere without a fluids folder still finds the user's
// fluids; the first folder that exists is scanned later, once.
TEST_F(CatalogueTest, UserFolderIsScannedWithoutAFluidsFolder) {
  // A missing fluids folder fails the scan and leaves the registry not loaded, yet the user's two
  // files are registered after the five built-ins, at 5 and 6.
  EXPECT_FALSE(registry_.LoadDir(FixtureFolder + "/missing"));
  EXPECT_FALSE(registry_.Loaded());
  EXPECT_EQ(registry_.FluidIndexByName("test alcohol v"), 5);
  EXPECT_EQ(registry_.FluidIndexByName("User Fluid"), 6);
  ASSERT_NE(registry_.TypeNames(), nullptr);
  EXPECT_EQ(registry_.TypeName(6), "User type");
  EXPECT_FALSE(registry_.LoadDir(FixtureFolder + "/missing"));
  EXPECT_EQ(registry_.Count(), 7) << "the user's folder is scanned once";
  // The fixture's fluids now follow the user's, so Test Glycol 30 lands at 10 rather than at 8 as
  // in the scan above.
  EXPECT_TRUE(registry_.LoadDir(FixtureFolder));
  EXPECT_TRUE(registry_.Loaded());
  EXPECT_EQ(registry_.FluidIndexByName("Test Glycol 30"), 10);
}

// Files that are no fluid: empty, binary, without a trade name or without any
// property that can be evaluated.
TEST_F(CatalogueTest, MalformedFitFilesAreNotRegistered) {
  const ScratchFolder folder;
  folder.Write("a-empty.quelvorfit", "");
  // The length is given so that the embedded zero bytes stay in the string.
  folder.Write("b-binary.quelvorfit", std::string("\x00\x01\xFF\xFE[\x00]\x7F=\x00", 10));
  folder.Write("c-no-name.quelvorfit", "[General]\nFluidName=Nameless\n" + DensityOnly);
  folder.Write("d-no-property.quelvorfit", "[General]\nTradeName=Hollow\n");
  folder.Write("e-nan.quelvorfit", "[General]\nTradeName=Not a number\nPureFluid=1\n[Rho]\nNumFitParams=1\n"
                                   "Indep_1_mean=0\nA_1=nan\n");
  folder.Write("f-good.quelvorfit", "[General]\nTradeName=Good\n" + DensityOnly);
  // The environment is replaced before the scan; the count of six below shows that only Good joins
  // the five built-ins.
  registry_.SetEnvironment({[] { return FixtureFolder; }, [] { return std::string(); }, [] { return "C"; }});
  ASSERT_TRUE(registry_.LoadDir(folder.Path()));
  EXPECT_EQ(TradeNames(registry_).back(), "Good");
  EXPECT_EQ(registry_.Count(), 6);
}

// The files of a folder are opened in the folder once it is reached, but a
// link at a file's name is still followed only when the user or root made it,
// and what stands at a name that is no file is no fluid and stops no scan.
TEST_F(CatalogueTest, AFolderScanFollowsOnlyTheUsersLinksAndReadsOnlyFiles) {
  // AnotherUsersLink sets up the home and shared folders used below and the link
  // c-planted.quelvorfit; planted reports whether that link is another user's, which the message
  // below ties to running as root.
  testing::AnotherUsersLink foreign("c-planted.quelvorfit", false);
  const ScratchFolder& home = foreign.home;
  home.Write("notes.txt", "[General]\nTradeName=Planted\n" + DensityOnly);
  const std::string mine = home.Write("mine.txt", "[General]\nTradeName=Linked\n" + DensityOnly);
  const ScratchFolder& shared = foreign.shared;
  shared.Write("a-own.quelvorfit", "[General]\nTradeName=Own\n" + DensityOnly);
  ASSERT_EQ(::symlink(mine.c_str(), shared.File("b-own-link.quelvorfit").c_str()), 0);
  // A named pipe at a fit-file name: opening it for reading could block, which the time budget
  // below would catch.
  ASSERT_EQ(::mkfifo(shared.File("d-pipe.quelvorfit").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(home.Path().c_str(), shared.File("e-folder-link.quelvorfit").c_str()), 0);
  ASSERT_EQ(::symlink("nothing", shared.File("f-dangling.quelvorfit").c_str()), 0);
  shared.Write("g-upper.QUELVORFIT", "[General]\nTradeName=Upper\n" + DensityOnly);
  shared.Write("h-other.txt", "[General]\nTradeName=Other\n" + DensityOnly);
  registry_.SetEnvironment({[] { return FixtureFolder; }, [] { return std::string(); }, [] { return "C"; }});
  // Of the shared folder only the plain file, the user's own link to a file and the upper-case
  // extension count; the pipe, the folder link, the dangling link, another user's link and the
  // .txt file do not, and the scan must return within the budget.
  EXPECT_TRUE(testing::ReturnsWithin(5, [&] {
    if (!registry_.LoadDir(shared.Path())) return false;
    std::vector<std::string> names = TradeNames(registry_);
    names.erase(names.begin(), names.begin() + 5);  // the built-ins
    const std::vector<std::string> expected = {"Own", "Linked", "Upper"};
    EXPECT_EQ(names, expected) << (foreign.planted ? "" : "(no link of another user: not run as root)");
    return names == expected;
  }));
}

TEST_F(CatalogueTest, TypeNamesAreTranslatedWithLanguageFallback) {
  ASSERT_TRUE(registry_.LoadDir(FixtureFolder));  // "de_DE" has no folder: "de" serves
  std::vector<std::string> types;
  registry_.ListFluidTypes(types);
  const std::vector<std::string> expected = {"Eisbrei",    "Potassium Formate", "Carbon dioxide", "Glykol (Test)",
                                             "Test brine", "Alkohol für Kälte", "User type"};
  EXPECT_EQ(types, expected);  // a later line renames what an earlier one produced

  std::vector<TFluidListItem> slurries;
  // Types are matched by their translated name without regard to letter case; the items keep
  // registry order and point at the registry's own entries.
  registry_.ListFluidsByType("EISBREI", slurries);
  ASSERT_EQ(slurries.size(), 3u);
  EXPECT_EQ(slurries[2].Text, "Ice slurry, NaCl");
  EXPECT_EQ(slurries[2].Info, &registry_.Entry(2));
  // Untranslating ignores letter case and gives an unknown name back as it is.
  EXPECT_EQ(registry_.UntranslateFluidType("eisBREI"), "Ice slurry");
  EXPECT_EQ(registry_.UntranslateFluidType("glykol (test)"), "Test glycol");
  EXPECT_EQ(registry_.UntranslateFluidType("Unknown type"), "Unknown type");

  language_ = "fr_FR";  // no catalogue: the registered names come back
  // TranslateNames reads the language callback again, so the new language_ takes effect here.
  registry_.TranslateNames();
  EXPECT_EQ(registry_.TypeName(0), "Ice slurry");
  language_ = "de";
  registry_.TranslateNames();
  EXPECT_EQ(registry_.TypeName(0), "Eisbrei");
}

TEST_F(CatalogueTest, TypeNamesBeforeAnyScanAreTheRegisteredOnes) {
  registry_.SetEnvironment({[] { return FixtureFolder; }, [] { return std::string(); }, [this] { return language_; }});
  std::vector<std::string> types;
  registry_.ListFluidTypes(types);
  EXPECT_EQ(types.front(), "Ice slurry");
  EXPECT_EQ(registry_.UntranslateFluidType("ice slurry"), "Ice slurry");
  // Index 1 is the ethanol slurry, whose registered type is Ice slurry; with a missing fluids
  // folder the catalogue still serves the five built-ins.
  const TvlkQuelvor catalogue(registry_, FixtureFolder + "/missing", 1);
  EXPECT_FALSE(catalogue.FluidsDirOk());
  EXPECT_EQ(catalogue.GetFluidType(), "Ice slurry");
  EXPECT_EQ(catalogue.GetFluidCount(), 5);
}

TEST_F(CatalogueTest, SelectionKeepsOrReplacesTheInstance) {
  TvlkQuelvor catalogue(registry_, FixtureFolder, 0);
  EXPECT_TRUE(catalogue.FluidsDirOk());
  EXPECT_EQ(catalogue.FluidsDir(), FixtureFolder);
  ASSERT_NE(catalogue.Fluid(), nullptr);
  TvlkQuelvorFluid* first = catalogue.Fluid();
  first->Validate = false;
  // Selecting the index already chosen keeps the same instance, its Validate setting included.
  catalogue.SetFluidIndex(0);
  EXPECT_EQ(catalogue.Fluid(), first);
  EXPECT_FALSE(catalogue.Fluid()->Validate);

  // Another index creates a new fluid, with Validate back at its default.
  catalogue.SetFluidIndex(1);
  EXPECT_NE(catalogue.Fluid(), nullptr);
  EXPECT_TRUE(catalogue.Fluid()->Validate);
  TvlkQuelvorFluid* second = catalogue.Fluid();

  // One past the end and negative indexes clear the index and the type name.
  for (const int outside : {catalogue.GetFluidCount(), -1, -7}) {
    catalogue.SetFluidIndex(outside);
    EXPECT_EQ(catalogue.FluidIndex(), -1);
    EXPECT_EQ(catalogue.Fluid(), second);  // the previous fluid goes on answering
    EXPECT_EQ(catalogue.GetFluidType(), "");
  }

  // A fit-file fluid is created from its file when selected: its trade name and file name come
  // from it, and it evaluates at once.
  catalogue.SetFluidIndex(registry_.FluidIndexByName("Test Glycol 30"));
  ASSERT_NE(catalogue.Fluid(), nullptr);
  EXPECT_EQ(catalogue.Fluid()->TradeName, "Test Glycol 30");  // the file was read
  EXPECT_EQ(catalogue.Fluid()->GetFileName(), FixtureFolder + "/solution-mass.quelvorfit");
  EXPECT_NEAR(catalogue.Fluid()->RhoTX(10, 20), 1000, 1e-9);
  EXPECT_EQ(catalogue.GetFluidType(), "Glykol (Test)");

  // Without a class the catalogue holds no fluid.
  catalogue.SetFluidClass(nullptr);
  EXPECT_EQ(catalogue.Fluid(), nullptr);
}

TEST_F(CatalogueTest, UnitCodesFollowTheCatalogue) {
  TvlkQuelvor catalogue(registry_, FixtureFolder, 0);
  EXPECT_EQ(catalogue.Units(), TFluidUnits{});
  EXPECT_EQ(catalogue.Fluid()->PressureDropUnit(), cuPascal);  // not the fluid's own kPa

  // Units set on the catalogue reach the current fluid and every fluid selected later, as the
  // brine shows: 283.15 K goes in and a density in kg/L comes out.
  catalogue.SetTemperatureUnit(cuKelvin);
  catalogue.SetDensityUnit(cuKilogramPerLiter);
  EXPECT_EQ(catalogue.Fluid()->TemperatureUnit(), cuKelvin);
  catalogue.SetFluidIndex(registry_.FluidIndexByName("Test Brine -35"));
  EXPECT_EQ(catalogue.Fluid()->TemperatureUnit(), cuKelvin);
  EXPECT_DOUBLE_EQ(catalogue.Fluid()->RhoT(283.15), 1.196);

  // UseBaseUnits saves the current units and switches catalogue and fluid to the base ones;
  // RestoreUnits brings the saved ones back.
  catalogue.UseBaseUnits();
  EXPECT_EQ(catalogue.TemperatureUnit(), cuCelsius);
  EXPECT_EQ(catalogue.Fluid()->DensityUnit(), cuKilogramPerCubicMeter);
  catalogue.RestoreUnits();
  EXPECT_EQ(catalogue.TemperatureUnit(), cuKelvin);
  EXPECT_EQ(catalogue.Fluid()->DensityUnit(), cuKilogramPerLiter);

  // Saving twice keeps the internal units the second time.
  catalogue.UseBaseUnits();
  catalogue.UseBaseUnits();
  catalogue.RestoreUnits();
  EXPECT_EQ(catalogue.Units(), TFluidUnits{});
  EXPECT_EQ(catalogue.Fluid()->TemperatureUnit(), cuCelsius);
}

// The catalogue and its fluid must never disagree: a code the fluid would
// refuse is refused by the catalogue too, and both keep the old unit.
TEST_F(CatalogueTest, AUnitCodeOfAnotherFamilyIsRefusedAndChangesNothing) {
  TvlkQuelvor catalogue(registry_, FixtureFolder, 0);
  ASSERT_TRUE(catalogue.SetDensityUnit(cuKilogramPerLiter));
  const struct {
    TFluidQuantity quantity;
    ConvTypeNumber code;
  } refused[] = {
      {TFluidQuantity::Density, cuCelsius},              // a temperature as density
      {TFluidQuantity::Temperature, IllegalConvType},    // no unit at all
      {TFluidQuantity::PressureDrop, 60000},             // not registered
      {TFluidQuantity::DynamicViscosity, cuCentistokes}, // the kinematic family
      {TFluidQuantity::Diameter, cuSquareMeters},        // an area as a length
  };
  for (const auto& [quantity, code] : refused) {
    SCOPED_TRACE(code);
    // Each refused code is checked against the unit held before, both on the catalogue and on its
    // fluid.
    const ConvTypeNumber before = catalogue.Unit(quantity);
    EXPECT_FALSE(catalogue.SetUnit(quantity, code));
    EXPECT_EQ(catalogue.Unit(quantity), before);
    EXPECT_EQ(catalogue.Fluid()->Unit(quantity), before);
  }
  EXPECT_FALSE(catalogue.SetDensityUnit(cuCelsius));
  EXPECT_EQ(catalogue.DensityUnit(), cuKilogramPerLiter);
  EXPECT_EQ(catalogue.Fluid()->DensityUnit(), cuKilogramPerLiter);

  // A unit of the right family passes through to the fluid.
  EXPECT_TRUE(catalogue.SetUnit(TFluidQuantity::PressureDrop, cuPsi));
  EXPECT_EQ(catalogue.Fluid()->PressureDropUnit(), cuPsi);
}

TEST(AxisRange, RoundsInwardsToWholeSteps) {
  struct Case {
    double lo, hi, step;
    double wantLo, wantHi, wantStep;
  };
  // A step of -1 asks for a step chosen from the span; a given step is kept, and the ends move
  // inwards to it.
  for (const Case c : {Case{-23.4, 47.9, -1, -20, 40, 10},  // span/5 = 13.6 > 10
                       Case{10.0005, 30, 5, 10, 30, 5},     // a fraction below 0.001 stays
                       Case{10.5, 30, 5, 15, 30, 5}, Case{0, 49, -1, 0, 45, 5},
                       Case{-2.3, 3.8, 0.5, -2, 3.5, 0.5},                        // a real half step, no endless loop
                       Case{3, 20, 2, 4, 20, 2}, Case{12, 13, -1, 15, 10, 5}}) {  // nothing fits: Hi falls below Lo
    double lo = c.lo, hi = c.hi, stepOut = 0;
    // lo and hi are rounded in place, and stepOut receives the step used.
    TvlkQuelvor::RoundAxisRange(lo, hi, stepOut, c.step);
    EXPECT_DOUBLE_EQ(lo, c.wantLo) << c.lo << " .. " << c.hi << " step " << c.step;
    EXPECT_DOUBLE_EQ(hi, c.wantHi) << c.lo << " .. " << c.hi << " step " << c.step;
    EXPECT_DOUBLE_EQ(stepOut, c.wantStep) << c.lo << " .. " << c.hi << " step " << c.step;
  }
}

TEST(AxisRange, RejectsBadStepsAndPassesNotAvailable) {
  // Ends that are not available come back unchanged, with no exception.
  double lo = NAValue, hi = NAValue, stepOut = 0;
  TvlkQuelvor::RoundAxisRange(lo, hi, stepOut, -1);
  EXPECT_EQ(lo, NAValue);
  EXPECT_EQ(hi, NAValue);
  // Of these steps, zero, negatives other than -1 and infinity are each refused with
  // invalid_argument.
  for (const double step : {0.0, -0.5, -2.0, std::numeric_limits<double>::infinity()}) {
    lo = 0, hi = 10;
    EXPECT_THROW(TvlkQuelvor::RoundAxisRange(lo, hi, stepOut, step), std::invalid_argument) << step;
  }
}

TEST(AxisRange, RangesThatCannotBeRoundedAreNotAvailable) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double lo, hi, step;
  };
  // Ends that are infinite, NaN or not available, or finite but near the largest double, give not
  // available at both ends while stepOut stays finite.
  for (const Case c : {Case{0, 1e308, 0.5}, Case{1e308, 40, 0.5}, Case{-1e308, 1e308, -1}, Case{1e308, 1.7e308, 0.5},
                       Case{0, inf, -1}, Case{-inf, 10, 5}, Case{nan, 10, -1}, Case{0, nan, 1},
                       Case{NAValue, 10, -1}}) {
    double lo = c.lo, hi = c.hi, stepOut = 0;
    TvlkQuelvor::RoundAxisRange(lo, hi, stepOut, c.step);
    EXPECT_EQ(lo, NAValue) << c.lo << " .. " << c.hi << " step " << c.step;
    EXPECT_EQ(hi, NAValue) << c.lo << " .. " << c.hi << " step " << c.step;
    EXPECT_TRUE(std::isfinite(stepOut)) << c.lo << " .. " << c.hi << " step " << c.step;
  }
  double lo = 0, hi = 1e300, stepOut = 0;  // huge but finite: rounded as usual
  TvlkQuelvor::RoundAxisRange(lo, hi, stepOut, -1);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(stepOut, 10);
  EXPECT_TRUE(std::isfinite(hi) && hi > 9e299);
}

// A fit file whose ranges reach the largest double gives finite or
// not-available axis ranges, never an infinite or NaN end.
TEST(AxisRange, CatalogueRangesOfAHostileFitFileStayFinite) {
  EnsureStdConversions();
  std::ifstream source(FixtureFolder + "/solution-mass.quelvorfit");
  std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  // The fixture with its trade name and one line of the named section replaced.
  const auto variant = [&text](const std::string& tradeName, const std::string& section, const std::string& line,
                               const std::string& replacement) {
    std::string copy = text;
    // 14 is the length of Test Glycol 30.
    copy.replace(copy.find("Test Glycol 30"), 14, tradeName);
    const auto at = copy.find(line, copy.find("[" + section + "]"));
    EXPECT_NE(at, std::string::npos) << line;
    return copy.replace(at, line.size(), replacement);
  };
  ScratchFolder fluids, user;
  fluids.Write("a.quelvorfit", variant("Wide", "Rho", "Indep_2_max=50", "Indep_2_max=1e308"));
  fluids.Write("b.quelvorfit", variant("Hot", "Tf", "A_2=-0.5", "A_2=1e307"));
  // A registry of its own over the two scratch folders.
  TFluidsList registry({[&] { return fluids.Path(); }, [&] { return user.Path(); }, [] { return ""; }});
  TvlkQuelvor catalogue(registry, fluids.Path(), 0);
  for (const char* name : {"Wide", "Hot"}) {
    catalogue.SetFluidIndex(registry.FluidIndexByName(name));
    ASSERT_NE(catalogue.Fluid(), nullptr) << name;
    for (const double step : {-1.0, 0.5, 5.0}) {
      double lo = 0, hi = 0, stepOut = 0;
      catalogue.GetConcAxisRange(lo, hi, stepOut, step);
      EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi) && std::isfinite(stepOut)) << name << " conc " << step;
      for (const double x : {0.0, 10.0, 17.0, 30.0}) {  // freezing points up to 1.7e308
        catalogue.GetTempAxisRange(lo, hi, x, stepOut, step);
        EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi) && std::isfinite(stepOut)) << name << " temp " << x;
      }
    }
  }
}

TEST_F(CatalogueTest, AxisRangesFollowTheFluidKind) {
  TvlkQuelvor catalogue(registry_, FixtureFolder, 0);
  double lo = 0, hi = 0, stepOut = 0;
  // Catalogue index 0 is the first built-in, a PureTestFluid: its concentration axis is the whole
  // 0 .. 100, and its temperature range -23.4 .. 47.9 rounds to -20 .. 40.
  catalogue.GetConcAxisRange(lo, hi, stepOut, -1);  // a pure product
  EXPECT_EQ(std::vector<double>({lo, hi, stepOut}), std::vector<double>({0, 100, 100}));
  catalogue.GetTempAxisRange(lo, hi, 0, stepOut, -1);
  EXPECT_EQ(std::vector<double>({lo, hi, stepOut}), std::vector<double>({-20, 40, 10}));

  catalogue.SetFluidIndex(registry_.FluidIndexByName("ASHRAE, Carbon dioxide"));
  // A refrigerant's concentration axis stays 0 .. 1 with a step of 1, even when a step of 5 is
  // asked.
  catalogue.GetConcAxisRange(lo, hi, stepOut, 5);
  EXPECT_EQ(std::vector<double>({lo, hi, stepOut}), std::vector<double>({0, 1, 1}));

  catalogue.SetFluidIndex(registry_.FluidIndexByName("Test Glycol 30"));  // 5 .. 55 %
  catalogue.GetConcAxisRange(lo, hi, stepOut, -1);
  EXPECT_EQ(std::vector<double>({lo, hi, stepOut}), std::vector<double>({5, 55, 5}));
  // With a step of 10 the ends move inwards from 5 .. 55 to 10 .. 50.
  catalogue.GetConcAxisRange(lo, hi, stepOut, 10);
  EXPECT_EQ(std::vector<double>({lo, hi, stepOut}), std::vector<double>({10, 50, 10}));
  catalogue.GetTempAxisRange(lo, hi, 30, stepOut, -1);  // freezing point -19.5 up to 60
  EXPECT_EQ(std::vector<double>({lo, hi, stepOut}), std::vector<double>({-15, 55, 10}));
  catalogue.SetTemperatureUnit(cuKelvin);
  catalogue.GetTempAxisRange(lo, hi, 30, stepOut, -1);
  // After the unit change the range comes out in kelvin.
  EXPECT_EQ(std::vector<double>({lo, hi, stepOut}), std::vector<double>({255, 325, 10}));
  catalogue.GetTempAxisRange(lo, hi, 90, stepOut, -1);  // outside the range: not available
  EXPECT_EQ(lo, NAValue);

  catalogue.SetFluidClass(nullptr);
  catalogue.GetConcAxisRange(lo, hi, stepOut, -1);
  EXPECT_EQ(lo, NAValue);
}

// Built-in fluids register in the deliverable's order on the process-wide registry.
TEST(FluidRegistry, BuiltInsRegisterInTheDeliverablesOrder) {
  // Builds a registration callback for one trade name under a shared test type.
  const auto unit = [](const std::string& name) {
    return [name] {
      TvlkQuelvor::RegisterFluid(FluidInfoBuiltIn, "Order test", "", name, "", "", FluidClassOf<PureTestFluid>);
    };
  };
  // Gives the positions of the names in the process-wide registry.
  const auto order = [](std::initializer_list<const char*> names) {
    std::vector<int> positions;
    for (const char* name : names) positions.push_back(FluidIndexByName(name));
    return positions;
  };
  // In main-program order the units register as given.
  RegisterBuiltInFluids(TFluidRegistrationOrder::MainProgram,
                        {unit("m-ice"), unit("m-co2"), unit("m-solution"), unit("m-pure")});
  const std::vector<int> mainOrder = order({"m-ice", "m-co2", "m-solution", "m-pure"});
  EXPECT_TRUE(std::is_sorted(mainOrder.begin(), mainOrder.end()) && mainOrder.front() >= 0);

  RegisterBuiltInFluids(TFluidRegistrationOrder::Library, {unit("l-ice"), nullptr, unit("l-solution"), unit("l-pure")});
  // In library order, by these positions, the pure unit registers first, then the solution, then
  // the ice slurry, and the absent unit is skipped.
  const std::vector<int> library = order({"l-pure", "l-solution", "l-ice"});
  EXPECT_TRUE(std::is_sorted(library.begin(), library.end()) && library.front() >= 0);
  EXPECT_EQ(library.back() - library.front(), 2);  // the absent unit takes no place

  const int count = FluidsList().Count();
  RegisterBuiltInFluids(TFluidRegistrationOrder::Library, {unit("l-ice"), nullptr, unit("l-solution"), unit("l-pure")});
  EXPECT_EQ(FluidsList().Count(), count);  // registering again adds nothing
  std::vector<TFluidListItem> names;
  ListTradeNames(names);
  // An index from the registry maps straight into the process-wide trade-name list, whose item
  // points at that registry entry.
  EXPECT_EQ(names[static_cast<std::size_t>(mainOrder.front())].Info, &FluidsList().Entry(mainOrder.front()));
}

}  // namespace
}  // namespace quelvor
