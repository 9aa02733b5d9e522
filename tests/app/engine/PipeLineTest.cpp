/*
 * Tests for TvlkPipeLine: a pipe with diameter, roughness, length and the chosen catalogue kind
 * and type, plus a list of fittings, each with a name, loss coefficient K, count and Standard
 * flag. LoadDefaultFittings and SaveDefaultFittings move a line through the Fittings section of a
 * text file. LoadFromBinaryIni and SaveToBinaryIni move it through a binary document under a given
 * section name. The loaders return one message for each value they replace with a default.
 * EquivalentLengthPressureDrop and AddFittingsPressureDrop add D·ΣK·n / f to the pipe length and
 * scale the pressure drop by the new length over the old.
 */
#include "app/engine/CvlkPipeLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/CvlkBinaryIniFile.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/CvlkSafeIniFile.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"
#include "core/vlkTranslate.h"
#include "tests/core/ReaderBudget.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

// Loading from a file that does not exist yields the standard fittings and no message, which
// serves as the starting line.
TvlkPipeLine StandardLine() {
  TvlkPipeLine line;
  ScratchFolder folder;
  EXPECT_TRUE(LoadDefaultFittings(folder.File("missing.dat"), line).empty());
  return line;
}

// A line with a pipe and some fittings in use, as the pipe dialog leaves it.
TvlkPipeLine UsedLine() {
  // Fitting 2 counts 2 and fitting 9 counts 4, and the Strainer is appended after the standard
  // fittings, at index 14.
  TvlkPipeLine line = StandardLine();
  line.Diameter.Value = 54.5;
  line.Roughness.Value = 0.045;
  line.Length.Value = 120.25;
  line.PipeKind = 2;
  line.PipeType = 5;
  line.TypeName = "DN 50";
  line.KindName = "EN 10220 N Steel tube";
  line.SetNumber(2, 2);
  line.SetNumber(9, 4);
  line.AddFitting(TFitting{"Strainer", 1.25, 1, false});
  return line;
}

TEST(PipeLine, MissingSectionGivesTheStandardFittingsUnused) {
  const TvlkPipeLine line = StandardLine();
  ASSERT_EQ(line.Count(), StandardFittingCount);
  const struct {
    int index;
    const char* name;
    double K;
  } expected[] = {{0, "Globe valve, fully open", 10},         {3, "Gate valve, 1/4 closed", 0.26},
                  {5, "Gate valve, 3/4 closed", 17},          {7, "180° bend, flanged", 0.2},
                  {10, "90° elbow, threaded", 1.5},           {12, "90° elbow, threaded, long radius", 0.7},
                  {13, "45° elbow, threaded", 0.4}};
  // K values of standard fittings, checked at indices spread over the table.
  for (const auto& e : expected) {
    EXPECT_EQ(line.GetFitting(e.index).Name, e.name);
    EXPECT_EQ(line.GetFitting(e.index).KValue, e.K);
  }
  // Every standard fitting starts unused, with count 0, and with Standard off.
  for (const TFitting& fitting : line.Fittings()) {
    EXPECT_EQ(fitting.Number, 0);
    EXPECT_FALSE(fitting.Standard);
  }
  EXPECT_EQ(line.Diameter.Value, 0);
  EXPECT_EQ(line.KindName, "");
  // Nothing in the line: the equivalent length is the pipe's own.
  const TFittingsPressureDrop result = EquivalentLengthPressureDrop(line, 0.05, 30, 4500, 0.021);
  EXPECT_EQ(result.L, 30);
  EXPECT_EQ(result.dp, 4500);
}

TEST(PipeLine, FittingsBeyondTheStandardOnesReadTheirOwnKeys) {
  ScratchFolder folder;
  // Fitting keys use the same 0-based index as GetFitting; NFittings above the standard count adds
  // entries read from their own keys.
  const std::string path = folder.Write("Fittings.dat",
                                        "[Fittings]\r\nNFittings=16\r\nName_1=My valve\r\nNumber_1=3\r\n"
                                        "Name_14=Strainer\r\nKValue_14=1,5\r\nStandard_14=1\r\n");
  TvlkPipeLine line;
  EXPECT_TRUE(LoadDefaultFittings(path, line).empty());
  ASSERT_EQ(line.Count(), 16);
  EXPECT_EQ(line.GetFitting(0).Name, "Globe valve, fully open");
  EXPECT_EQ(line.GetFitting(1).Name, "My valve");  // a stored name is used unchanged
  // KValue_1 is absent, so the renamed fitting keeps the standard K of its index, 2.
  EXPECT_EQ(line.GetFitting(1).KValue, 2);
  EXPECT_EQ(line.GetFitting(1).Number, 3);
  // KValue_14=1,5 is read with a comma as the decimal mark.
  EXPECT_EQ(line.GetFitting(14), (TFitting{"Strainer", 1.5, 0, true}));
  // Index 15 has no keys at all and comes out empty.
  EXPECT_EQ(line.GetFitting(15), (TFitting{"", 0, 0, false}));
}

// Standard fittings are kept by their English names, however the file
// names them, and shown in the language of the moment.
TEST(PipeLine, StandardFittingsReadBackInAnyLanguage) {
  // Translator that knows two German names and passes everything else through.
  const auto german = [](std::string_view, std::string_view text) {
    if (text == "Swing check valve") return std::string("Rückschlagklappe");
    if (text == "Gate valve, fully open") return std::string("Schieber, voll geöffnet");
    return std::string(text);
  };
  ScratchFolder folder;
  const std::string path = folder.Write("Fittings.dat",
                                        "[Fittings]\r\nNFittings=15\r\n"
                                        "Name_0=Swing check valve\r\n"            // English, at another index
                                        "Name_2=Schieber, voll geöffnet\r\n"      // German, of an earlier build
                                        "Name_3=Robinet-vanne, fermé au 1/4\r\n"  // French, of an earlier build
                                        "Name_14=Schieber\r\n");                  // no standard name
  TvlkPipeLine line;
  SetTextTranslator(german);
  // Name_0 holds the English name of another standard fitting and is kept; Name_2 and Name_3, in
  // other languages, are replaced by the English standard names of their own indices; Name_14 lies
  // beyond the standard fittings and is kept as written.
  LoadDefaultFittings(path, line);
  // ShownFittingName translates through the current translator, so it is called while the German
  // one is set.
  const std::vector<std::string> shownInGerman = {ShownFittingName(line.GetFitting(0).Name),
                                                  ShownFittingName(line.GetFitting(2).Name),
                                                  ShownFittingName(line.GetFitting(6).Name)};
  SetTextTranslator({});
  EXPECT_EQ(shownInGerman,
            (std::vector<std::string>{"Rückschlagklappe", "Schieber, voll geöffnet", "Rückschlagklappe"}));
  // Stored names stay English, whatever language the file or the translator used.
  EXPECT_EQ(line.GetFitting(0).Name, "Swing check valve");
  EXPECT_EQ(line.GetFitting(2).Name, "Gate valve, fully open");
  EXPECT_EQ(line.GetFitting(3).Name, "Gate valve, 1/4 closed");
  // Index 6 is not in the file and gets its standard name, the same name that index 0 now holds.
  EXPECT_EQ(line.GetFitting(6).Name, "Swing check valve");  // unstored
  EXPECT_EQ(line.GetFitting(14).Name, "Schieber");
  // With no translator, shown names are the English ones.
  EXPECT_EQ(ShownFittingName(line.GetFitting(2).Name), "Gate valve, fully open");

  // Saved in German, the file names them in English.
  SetTextTranslator(german);
  const std::string saved = folder.File("saved.dat");
  // Saving while German is active still writes English names.
  SaveDefaultFittings(saved, line);
  SetTextTranslator({});
  const std::string bytes = ReadAll(saved);
  EXPECT_NE(bytes.find("Name_2=Gate valve, fully open\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("Schieber, voll"), std::string::npos);
}

TEST(PipeLine, TextFileRoundTripsExactly) {
  ScratchFolder folder;
  const TvlkPipeLine line = UsedLine();
  const std::string first = folder.File("first.dat");
  SaveDefaultFittings(first, line);
  // Pipe keys come first in a fixed order, then NFittings, then four keys per fitting starting at
  // index 0.
  EXPECT_TRUE(ReadAll(first).starts_with(
      "[Fittings]\r\nDiameter=54.5\r\nRoughness=0.045\r\nLength=120.25\r\nPipeKind=2\r\nPipeType=5\r\n"
            "TypeName=DN 50\r\nKindName=EN 10220 N Steel tube\r\nNFittings=15\r\n"
      "Name_0=Globe valve, fully open\r\nKValue_0=10\r\nNumber_0=0\r\nStandard_0=0\r\n"));
  TvlkPipeLine read;
  EXPECT_TRUE(LoadDefaultFittings(first, read).empty());
  // Loading then saving reproduces the same bytes, so every field has a key and numbers print back
  // as they were read.
  EXPECT_EQ(read, line);
  const std::string second = folder.File("second.dat");
  SaveDefaultFittings(second, read);
  EXPECT_EQ(ReadAll(second), ReadAll(first));
}

TEST(PipeLine, SavingDefaultFittingsKeepsTheRestOfTheFile) {
  ScratchFolder folder;
  const std::string path = folder.Write("Fittings.dat", "[Other]\r\nKey=1\r\n");
  // Only the Fittings section is rewritten; the Other section is kept, unlike in the pipe
  // catalogue, whose save replaces the whole file.
  SaveDefaultFittings(path, UsedLine());
  const TvlkSafeIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Other", "Key", ""), "1");
  EXPECT_EQ(ini.ReadInteger("Fittings", "NFittings", 0), 15);
}

TEST(PipeLine, BothLinesRoundTripThroughABinaryDocument) {
  ScratchFolder folder;
  const std::string path = folder.File("Inputs.quelvor");
  const TvlkPipeLine prop = UsedLine();
  TvlkPipeLine comp = StandardLine();
  comp.Diameter.Value = 1.5;
  comp.SetNumber(0, 1);
  {
    // Written inside its own scope, so this document object is gone before the file is opened
    // again for reading.
    TvlkBinaryIniFile document(path, true);
    prop.SaveToBinaryIni(document, std::string(FittingsSection));
    comp.SaveToBinaryIni(document, std::string(CompFittingsSection));
    document.SaveToFile();
  }
  TvlkBinaryIniFile document(path, false);
  EXPECT_FALSE(document.TextMode());
  // The pipe values can be read under Fittings directly, so FittingsSection names the same section
  // as in the text file.
  EXPECT_EQ(document.ReadFloat("Fittings", "Diameter", 0), 54.5);
  TvlkPipeLine propRead, compRead;
  EXPECT_TRUE(propRead.LoadFromBinaryIni(document, std::string(FittingsSection)).empty());
  EXPECT_TRUE(compRead.LoadFromBinaryIni(document, std::string(CompFittingsSection)).empty());
  EXPECT_EQ(propRead, prop);
  EXPECT_EQ(compRead, comp);
}

TEST(PipeLine, CountsOutsideTheirRangeAndNegativeLossCoefficientsAreRejectedWithAMessage) {
  TvlkPipeLine line = StandardLine();
  // Counts run from 0 to 9999; a refused SetNumber leaves the old count.
  for (const int number : {-1, 10000}) EXPECT_THROW(line.SetNumber(3, number), EPipeDataError);
  EXPECT_EQ(line.GetFitting(3).Number, 0);
  line.SetNumber(3, 9999);
  EXPECT_EQ(line.GetFitting(3).Number, 9999);
  // AddFitting applies the same range and names the fitting and the number in its message.
  for (const int number : {-2, 70000}) {
    try {
      line.AddFitting(TFitting{"Tee", 1, number, false});
      FAIL() << "the count " << number << " was accepted";
    } catch (const EPipeDataError& error) {
      EXPECT_EQ(std::string(error.what()),
                "\"Tee\": the number " + std::to_string(number) + " lies outside its range of 0 to 9999");
    }
  }
  // K must be finite and not negative; NaN and infinity are refused like -0.5.
  for (const double k : {-0.5, std::numeric_limits<double>::infinity(), std::nan("")}) {
    try {
      line.AddFitting(TFitting{"Tee", k, 1, false});
      FAIL() << "the loss coefficient " << k << " was accepted";
    } catch (const EPipeDataError& error) {
      EXPECT_EQ(std::string(error.what()), "\"Tee\": the loss coefficient must be a number not below zero");
    }
  }
  // None of the refused fittings was appended.
  EXPECT_EQ(line.Count(), StandardFittingCount);
}

TEST(PipeLine, DamagedValuesInAFileTakeTheirDefaultsAndAreReported) {
  // A section body, the fitting count it should produce, and how many messages its load should
  // return.
  struct Case {
    const char* section;
    int count;
    int messages;
  } cases[] = {
      {"Number_3=-4\r\n", 14, 1},
      {"Number_3=10000\r\nNumber_4=9999\r\n", 14, 1},
      {"Diameter=-50\r\nLength=-1\r\n", 14, 2},
      {"NFittings=-3\r\n", 0, 1},
      {"NFittings=2000000000\r\n", MaxPipeLineFittings, 1},
      {"KValue_0=-1\r\nKValue_1=1e999\r\nKValue_2=-0\r\n", 14, 1},
      {"NFittings=16\r\nKValue_15=-1e-9\r\n", 16, 1},
  };
  // Number_4=9999 sits at the limit and adds no message; a negative NFittings gives no fittings
  // and a huge one is capped at MaxPipeLineFittings; the three KValue keys give one message
  // between them, and the loop below checks that every K ends up finite and not negative.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    ScratchFolder folder;
    const std::string path = folder.Write("Fittings.dat", std::string("[Fittings]\r\n") + c.section);
    TvlkPipeLine line;
    const std::vector<std::string> messages = LoadDefaultFittings(path, line);
    EXPECT_EQ(static_cast<int>(messages.size()), c.messages);
    EXPECT_EQ(line.Count(), c.count);
    // Whatever the damage, pipe values stay non-negative and each fitting's count and K stay in
    // range.
    EXPECT_GE(line.Diameter.Value, 0);
    EXPECT_GE(line.Length.Value, 0);
    for (const TFitting& fitting : line.Fittings()) {
      EXPECT_GE(fitting.Number, 0);
      EXPECT_LE(fitting.Number, MaxFittingNumber);
      EXPECT_TRUE(std::isfinite(fitting.KValue) && fitting.KValue >= 0) << fitting.Name << " " << fitting.KValue;
    }
  }
  {
    ScratchFolder folder;
    TvlkPipeLine line;
    const std::vector<std::string> messages =
        LoadDefaultFittings(folder.Write("Fittings.dat", "[Fittings]\r\nNumber_0=70000\r\n"), line);
    EXPECT_EQ(line.GetFitting(0).Number, 0);
    ASSERT_EQ(messages.size(), 1u);
    // The message names the section, the key, the fitting, the refused value and the value taken
    // instead.
    EXPECT_EQ(messages[0], "[Fittings] Number_0: \"Globe valve, fully open\": the number 70000 lies outside its range "
                           "of 0 to 9999; 0 is taken");
  }
  // A refused loss coefficient takes the default of its fitting.
  ScratchFolder folder;
  TvlkPipeLine line;
  const std::vector<std::string> messages =
      LoadDefaultFittings(folder.Write("Fittings.dat", "[Fittings]\r\nKValue_0=-1\r\n"), line);
  // The default is the K of the standard fitting at that index, here 10.
  EXPECT_EQ(line.GetFitting(0).KValue, StandardFittings()[0].KValue);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "[Fittings] KValue_0=-1: \"Globe valve, fully open\": the loss coefficient must be a number "
                         "not below zero; 10 is taken");
  // Each junk number named with the text the file writes.
  TvlkPipeLine junk;
  // The message quotes the value as the file writes it, so Length=-2,5 keeps its comma.
  EXPECT_EQ(LoadDefaultFittings(folder.Write("Junk.dat", "[Fittings]\r\nDiameter=abc\r\nLength=-2,5\r\n"), junk),
            (std::vector<std::string>{"[Fittings] Diameter=abc: must be a number not below zero; 0 is taken",
                                      "[Fittings] Length=-2,5: must be a number not below zero; 0 is taken"}));
}

TEST(PipeLine, AHostileFittingsFileIsReadInBoundedTimeAndMemory) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Appends pieces to the head until the text reaches HostileFileBytes.
  const auto repeated = [](const std::string& head, const auto& make) {
    std::string text = head;
    for (int i = 0; text.size() < testing::HostileFileBytes; ++i) text += make(i);
    return text;
  };
  // Three shapes of a large file: the largest allowed NFittings with every entry damaged, so each
  // entry yields messages; the same section header repeated; and a single name as long as the
  // whole budget.
  const std::vector<Case> cases = {
      {"the most fittings, each damaged",
       repeated("[Fittings]\r\nNFittings=10000\r\n",
                [](int i) { return "KValue_" + std::to_string(i % 10000) + "=-1\r\nNumber_" + std::to_string(i % 10000) + "=-1\r\n"; })},
      {"many sections named alike", repeated("", [](int) { return std::string("[Fittings]\r\nNFittings=10000\r\n"); })},
      {"one long name", "[Fittings]\r\nName_0=" + std::string(testing::HostileFileBytes, 'x') + "\r\n"},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    const std::string path = folder.Write("Fittings.dat", c.text);
    TvlkPipeLine line;
    // The load must stay within the reader budget for time and memory.
    testing::ExpectWithinReaderBudget(c.what, [&] { LoadDefaultFittings(path, line); });
    // The fitting count stays capped whatever NFittings says.
    EXPECT_LE(line.Count(), MaxPipeLineFittings) << c.what;
  }
  // With 25 problems and a limit of 20, the last line reports the 5 beyond the limit.
  EXPECT_EQ(ShortenedProblemList(std::vector<std::string>(25, "p"), 20).back(), "... and 5 more");
}

TEST(PipeLine, AssignCopiesPipeAndFittings) {
  const TvlkPipeLine source = UsedLine();
  TvlkPipeLine target;
  target.AddFitting(TFitting{"Old", 9, 9, true});
  // Assign replaces the target's fittings instead of adding to them, so the Old fitting is gone.
  target.Assign(source);
  EXPECT_EQ(target, source);
  TFitting copy;
  // TFitting::Assign copies all four fields of the appended Strainer.
  copy.Assign(source.GetFitting(14));
  EXPECT_EQ(copy, (TFitting{"Strainer", 1.25, 1, false}));
}

// 50 mm pipe, 100 m, 20 kPa, f = 0.025, with two open gate valves, four
// flanged 90° elbows and a swing check valve: sum K·n = 0.3 + 1.2 + 2 = 3.5,
// so the fittings add 0.05 · 3.5 / 0.025 = 7 m and the pressure drop grows by
// the factor 107/100.
TEST(PipeLine, FittingsAddTheirEquivalentLength) {
  TvlkPipeLine line = StandardLine();
  line.SetNumber(2, 2);
  line.SetNumber(9, 4);
  line.SetNumber(6, 1);
  // Arguments are diameter, length, pipe pressure drop and friction factor, in SI units as in the
  // worked numbers above.
  const TFittingsPressureDrop result = EquivalentLengthPressureDrop(line, 0.05, 100, 20000, 0.025);
  EXPECT_NEAR(result.L, 107, 1e-12);
  EXPECT_NEAR(result.dp, 21400, 1e-9);
  // The friction factor given is passed back unchanged.
  EXPECT_EQ(result.FrictionFactor, 0.025);
}

TEST(PipeLine, EquivalentLengthWithoutAUsableBaseIsNotAvailable) {
  TvlkPipeLine line = StandardLine();
  line.SetNumber(0, 1);
  const struct {
    double D, L, dp, f;
  } cases[] = {{0, 100, 2e4, 0.02},     {0.05, 0, 0, 0.02},       {0.05, 100, 2e4, 0},
               {-0.05, 100, 2e4, 0.02}, {0.05, 100, NAValue, 0.02}, {0.05, 100, 2e4, NAN},
               {0.05, INFINITY, 2e4, 0.02}};
  for (const auto& c : cases) {
    const TFittingsPressureDrop result = EquivalentLengthPressureDrop(line, c.D, c.L, c.dp, c.f);
    // Both come back as NAValue instead of a number computed from a bad base.
    EXPECT_EQ(result.L, NAValue);
    EXPECT_EQ(result.dp, NAValue);
    // In each of these cases the friction factor returned is a number, even when NaN was passed
    // in.
    EXPECT_FALSE(std::isnan(result.FrictionFactor));
  }
}

TEST(PipeLine, CatalogueFluidsFrictionFactorConvertsTheFittings) {
  EnsureStdConversions();
  TFluidsList registry;
  // Reads the fluid catalogue from the data folder of the source tree.
  TvlkQuelvor fluids(registry, std::string(QUELVOR_SOURCE_DIR) + "/data/Fluids", 0);
  fluids.SetFluidIndex(registry.FluidIndexByName("Propylene glycol - water"));
  ASSERT_NE(fluids.Fluid(), nullptr);
  const double D = 0.0545, u = 1.5, eps = 4.5e-5, T = -5, X = 30;
  double L = 80;
  double dp = fluids.Fluid()->PressureDropTX(T, X, u, L, D, eps);
  // f0 is the fluid's FrictionFactor, read right after the pipe's own pressure drop was computed.
  const double f0 = fluids.Fluid()->FrictionFactor;
  ASSERT_GT(dp, 0);
  ASSERT_GT(f0, 0);
  // Kept because AddFittingsPressureDrop updates L, dp and f in place.
  const double dpPipe = dp;

  TvlkPipeLine line = StandardLine();
  line.SetNumber(9, 6);   // 90° elbow, flanged: K 0.3
  line.SetNumber(0, 1);   // globe valve: K 10
  double f = 0;
  // Replaces L with the equivalent length and dp with its pressure drop, and sets f.
  ASSERT_TRUE(AddFittingsPressureDrop(fluids, line, D, L, dp, f));
  // Worked: 6 · 0.3 + 10 = 11.8, so Leq = 80 + 0.0545 · 11.8 / f0.
  const double Leq = 80 + D * (6 * 0.3 + 10) / f0;
  EXPECT_EQ(f, f0);
  EXPECT_NEAR(L, Leq, 1e-12 * Leq);
  // dp grows with length: dpPipe · Leq / 80.
  EXPECT_NEAR(dp, dpPipe * Leq / 80, 1e-9 * dp);
}

}  // namespace
}  // namespace quelvor
