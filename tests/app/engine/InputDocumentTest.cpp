#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "app/engine/UInputDocument.h"
#include "core/CvlkBinaryIniFile.h"
#include "core/UvlkConvUtils.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "tests/core/ReaderBudget.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

// With the texts its fields showed (one without: shown by the program's rule).
TCompPlotInfo Plot(const char* name, double tFrom) {
  return {name, true, 1, 30, -12.5, tFrom, 40, {{"30.00"}, {"-12.5"}, {}, {"40.000000000000007"}}};
}

TCompTableInfo Table(const char* reference) {
  TCompTableInfo table;
  table.T = -8;
  table.Tf = -25;
  table.L = 42.5;
  table.Eps = 0.045;
  table.VelSpec = 3;
  table.VValue = 2.25;
  table.Q = 120;
  table.DT = 4;
  table.CompD = false;
  table.DComp = 65;
  table.RefTName = reference;
  table.DRef = 50;
  table.Shown.L.Text = "42.5";
  table.Shown.Eps.Text = "0.045";
  table.Shown.DComp.Text = "65.00";
  return table;
}

// Unit codes are checked against the registered conversions.
class InputDocument : public ::testing::Test {
 protected:
  void SetUp() override { EnsureStdConversions(); }
};

// Every input away from its default, as a user leaves the window.
TInputDocument EditedDocument() {
  TInputDocument document;
  document.Memory.AddCompPlot(Plot("Ethylene glycol - water", -20));
  document.Memory.AddCompPlot(Plot("Kälteträger ÄÖÜ", -10));
  // The lines' pipes in the document's units, as a document reads them.
  const TUnitSelection ip = UnitPreset(TUnitPreset::IP);
  TvlkPipeLine tableLine;
  tableLine.GivenIn(ip.DiameterUnit, ip.RoughnessUnit, ip.LengthUnit);
  tableLine.AddFitting(TFitting{"Gate valve", 0.5, 10, true});
  document.Memory.SetCompTable(Table("Propylene glycol - water"), tableLine);
  document.PropPipeLine.GivenIn(ip.DiameterUnit, ip.RoughnessUnit, ip.LengthUnit);
  document.PropPipeLine.Diameter.Value = 54.5;
  document.PropPipeLine.Length.Value = 120.25;
  document.PropPipeLine.KindName = "EN 10220 N Steel tube";
  document.PropPipeLine.AddFitting(TFitting{"Strainer", 1.25, 1, false});
  document.CompPipeLine = document.PropPipeLine;
  document.CompPipeLine.AddFitting(TFitting{"Check valve", 2, 3, true});
  document.CurrentCompPlot = Plot("Methanol - water", -30);
  document.PropInputs = {1, 2, 1, 1, 0, "Freezium", -12.5, -30, true, 1, 33.3, 1.5, 2, 40.9, 3, 12.75, 80, 0.0015, {}};
  document.PropInputs.Shown.T.Text = "-12.50";
  document.PropInputs.Shown.DCap.Text = "1.6102";  // a diameter shown converted into inches
  // The table page shows the pipe of the pressure-drop page; the table
  // computed last (the memory's) was computed at another.
  document.CurrentCompTable = Table("Ethanol - water");
  std::tie(document.CurrentCompTable.DComp, document.CurrentCompTable.Eps, document.CurrentCompTable.L) =
      std::tuple(40.9, 0.0015, 80.0);
  document.NotePad = {"Freezium", "", "  Density [kg/m^3] ..= 1215.3", "°C, µ, ∆"};
  document.Units = ip;
  return document;
}

// Every section a saved document holds, those the test wrote left as they
// are, the others with a key as an empty document writes it.
void AddTheOtherSections(TvlkBinaryIniFile& file) {
  const auto absent = [&](const char* section) { return !file.SectionExists(section); };
  if (absent("CmpInput")) file.WriteInteger("CmpInput", "PltNumComp", 0);
  for (const char* section : {"Fittings", "CmpFittings"})
    if (absent(section)) file.WriteFloat(section, "Diameter", 0);
  if (absent("CmpCurrent")) file.WriteInteger("CmpCurrent", "PltNumComp", 0);
  if (absent("PropInfo")) file.WriteString("PropInfo", "TradeName", "");
  if (absent("NotePad")) file.WriteStrings("NotePad", "Lines", {});
  if (absent("Units")) file.WriteInteger("Units", "TemperatureUnit", TUnitSelection{}.TemperatureUnit);
}

// The section headers of a document in text form, without keys.
constexpr const char* kTextSections = "[CmpInput]\r\n[Fittings]\r\n[CmpFittings]\r\n[CmpCurrent]\r\n[NotePad]\r\n";

// The defaults the window hands over after its reset: its pages in front
// and the pipe line it started with.
TInputDocument ResetWindow() {
  TInputDocument document;
  document.PropInputs.MainPage = 1;
  document.PropInputs.PropPage = 3;
  document.PropPipeLine = document.CompPipeLine = StandardPipeLine();
  return document;
}

// The properties inputs of a document whose "PropInfo" holds none of its
// fluid's numbers: the program's start values in units (the fields a
// document leaves empty without their keys are empty), the window's pages.
TPropInputInfo StartInputsRead(const TUnitSelection& units) {
  TPropInputInfo info = StartPropInputs(units);
  info.MainPage = 1;
  info.PropPage = 3;
  info.T.reset();
  info.CapValue.reset();
  return info;
}

// What Open names: the document's messages, then those of its properties
// inputs with the values read (the window names them with what it shows).
std::vector<std::string> OpenMessages(const std::string& path, TInputDocument& document) {
  std::vector<std::string> messages = LoadInputFile(path, document);
  for (std::string& message : PropInputMessages(PropInfoSection, document.PropInputsNotTaken, document.PropInputs))
    messages.push_back(std::move(message));
  return messages;
}

TEST_F(InputDocument, EveryInputSurvivesSaveAndOpen) {
  ScratchFolder folder;
  const std::string path = folder.File("pump room.quelvor");
  const TInputDocument saved = EditedDocument();
  SaveInputFile(path, saved);

  TInputDocument opened = ResetWindow();
  EXPECT_TRUE(LoadInputFile(path, opened).empty());
  EXPECT_EQ(opened.Memory.CompPlots(), saved.Memory.CompPlots());
  EXPECT_TRUE(opened.Memory.HasCompTable());
  EXPECT_EQ(opened.Memory.CompTable(), saved.Memory.CompTable());
  EXPECT_EQ(opened.Memory.CompTableLine(), saved.Memory.CompTableLine()) << "the fittings the table was computed with";
  EXPECT_EQ(opened.PropPipeLine, saved.PropPipeLine);
  EXPECT_EQ(opened.CompPipeLine, saved.CompPipeLine);
  EXPECT_EQ(opened.CurrentCompPlot, saved.CurrentCompPlot);
  EXPECT_EQ(opened.CurrentCompTable, saved.CurrentCompTable);
  EXPECT_EQ(opened.PropInputs, saved.PropInputs);
  EXPECT_EQ(opened.NotePad, saved.NotePad);
  EXPECT_EQ(opened.Units, saved.Units);

  // Sections in the documented order; a name is stored after its 8-byte length.
  const std::string bytes = ReadAll(path);
  std::size_t last = 0;
  for (const std::string section :
       {"CmpInput", "Fittings", "CmpFittings", "CmpTableFittings", "CmpCurrent", "PropInfo", "NotePad", "Units"}) {
    std::string stored(8, '\0');
    stored[0] = static_cast<char>(section.size());
    const std::size_t at = bytes.find(stored + section, last);
    ASSERT_NE(at, std::string::npos) << section;
    last = at;
  }
}

TEST_F(InputDocument, KeysOfTheMemoryAreTheOnesSavingWrites) {
  ScratchFolder folder;
  const std::string path = folder.File("a.quelvor");
  SaveInputFile(path, EditedDocument());
  TvlkBinaryIniFile file(path);
  EXPECT_TRUE(file.ReadBool("CmpInput", "TblHasCompTable", false));
  EXPECT_EQ(file.ReadString("CmpInput", "TblRefTName", ""), "Propylene glycol - water");
  EXPECT_EQ(file.ReadInteger("CmpInput", "PltNumComp", 0), 2);
  EXPECT_EQ(file.ReadString("CmpInput", "PltTradeName_2", ""), "Kälteträger ÄÖÜ");
  EXPECT_EQ(file.ReadFloat("CmpInput", "PltTFrom_1", 0), -20);
  EXPECT_EQ(file.ReadInteger("CmpCurrent", "PltNumComp", 0), 1);
  EXPECT_TRUE(file.ReadBool("CmpCurrent", "TblHasCompTable", false));
  EXPECT_EQ(file.ReadInteger("Units", "TemperatureUnit", 0), cuFahrenheit);
  EXPECT_EQ(file.ReadFloat("PropInfo", "EpsDp", 0), 0.0015);
}

// Documents of earlier versions counted the Information tab before Plots
// and Tables; they open on the tab that was in front when they were saved.
TEST_F(InputDocument, ThePropertiesTabInFrontIsReadByTheOrderTheDocumentWasSavedIn) {
  ScratchFolder folder;
  const std::string path = folder.File("tabs.quelvor");
  const struct {
    std::optional<int> stored;  // nothing: no "PropPage" key
    bool earlier;
    int opened;
  } cases[] = {{1, true, 1}, {2, true, 4}, {3, true, 2}, {4, true, 3}, {std::nullopt, true, 3},
               {2, false, 2}, {4, false, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stored.value_or(-1) << (c.earlier ? " earlier" : " current"));
    if (c.earlier) {
      std::filesystem::remove(path);
      TvlkBinaryIniFile file(path);
      file.WriteString("PropInfo", "TradeName", "Ethanol - water");
      if (c.stored) file.WriteInteger("PropInfo", "PropPage", *c.stored);
      AddTheOtherSections(file);
      file.SaveToFile();
    } else {
      TInputDocument document = EditedDocument();
      document.PropInputs.PropPage = *c.stored;
      SaveInputFile(path, document);
    }
    TInputDocument opened = ResetWindow();
    LoadInputFile(path, opened);
    EXPECT_EQ(opened.PropInputs.PropPage, c.opened);
  }
}

TEST_F(InputDocument, SaveAsOverAnotherDocumentKeepsNoneOfItsKeys) {
  ScratchFolder folder;
  const std::string path = folder.File("old.quelvor");
  {
    TvlkBinaryIniFile old(path);
    old.WriteString("Stale", "Key", "from the old file");
    old.WriteInteger("CmpInput", "PltNumComp", 5);
    old.WriteString("CmpInput", "PltTradeName_5", "Gone fluid");
    old.SaveToFile();
  }
  TInputDocument document = EditedDocument();
  document.Memory.ClearCompPlots();
  SaveInputFile(path, document);
  TvlkBinaryIniFile file(path);
  EXPECT_EQ(file.ReadString("Stale", "Key", "none"), "none");
  EXPECT_EQ(file.ReadString("CmpInput", "PltTradeName_5", "none"), "none");
  EXPECT_EQ(file.ReadInteger("CmpInput", "PltNumComp", -1), 0);
}

TEST_F(InputDocument, MissingKeysTakeTheirDefaults) {
  ScratchFolder folder;
  const std::string path = folder.File("sparse.quelvor");
  {
    TvlkBinaryIniFile file(path);
    file.WriteFloat("CmpInput", "TblT", 7);
    file.WriteInteger("CmpInput", "PltNumComp", 3);
    file.WriteString("CmpInput", "PltTradeName_1", "Ethanol - water");
    file.WriteFloat("CmpInput", "PltTFrom_1", -30);
    file.WriteFloat("CmpInput", "PltTFrom_2", -5);
    file.WriteInteger("CmpCurrent", "PltNumComp", 0);
    file.WriteInteger("Units", "PressureUnit", cuFahrenheit);  // a temperature unit
    file.WriteInteger("Units", "LengthUnit", cuFeet);
    AddTheOtherSections(file);
    file.SaveToFile();
  }
  TInputDocument opened = ResetWindow();
  opened.Memory.SetCompTable(Table("Kept only until read"));  // calculated before the Open
  const std::vector<std::string> messages = LoadInputFile(path, opened);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("PressureUnit"), std::string::npos);
  EXPECT_EQ(messages[1], "[CmpInput] PltNumComp=3: compare fluids in the document: 1; only those are read");

  // Only the record with a fluid is one; its missing keys take the program's defaults.
  EXPECT_EQ(opened.Memory.CompPlots(), (std::vector<TCompPlotInfo>{{"Ethanol - water", false, 0, 0, 0, -30, 0, {}}}));
  TUnitSelection units;
  units.LengthUnit = cuFeet;
  EXPECT_EQ(opened.Units, units);
  // The flag defaults to false, the table fields to the program's start
  // values in the document's units, not to a table of before.
  EXPECT_FALSE(opened.Memory.HasCompTable());
  TCompTableInfo table = StartCompTable(units);
  EXPECT_NEAR(table.L, 32.8084, 1e-4) << "10 m in feet";
  table.T = 7;
  EXPECT_EQ(opened.Memory.CompTable(), table);

  EXPECT_FALSE(opened.CurrentCompPlot);
  EXPECT_EQ(opened.CurrentCompTable, StartCompTable(units));
  EXPECT_EQ(opened.PropInputs, StartInputsRead(units));
  EXPECT_TRUE(opened.NotePad.empty());
}

// An input field left empty has no key and opens empty, not as 0; documents
// of earlier builds always hold the keys and open with their numbers.
TEST_F(InputDocument, AnEmptyPropertiesInputHasNoKeyAndOpensEmpty) {
  ScratchFolder folder;
  const std::string path = folder.File("empty.quelvor");
  using Field = std::optional<double> TPropInputInfo::*;
  const std::pair<const char*, Field> fields[] = {
      {"T", &TPropInputInfo::T}, {"Tf", &TPropInputInfo::Tf}, {"ConcValue", &TPropInputInfo::ConcValue}};
  for (const auto& [key, field] : fields) {
    SCOPED_TRACE(key);
    TInputDocument saved = EditedDocument();
    (saved.PropInputs.*field).reset();
    SaveInputFile(path, saved);
    EXPECT_FALSE(TvlkBinaryIniFile(path).ValueExists("PropInfo", key));
    TInputDocument opened = ResetWindow();
    EXPECT_TRUE(LoadInputFile(path, opened).empty());
    EXPECT_EQ(opened.PropInputs, saved.PropInputs);

    {
      TvlkBinaryIniFile earlier(path);
      earlier.WriteFloat("PropInfo", key, 0);
      earlier.SaveToFile();
    }
    opened = ResetWindow();
    LoadInputFile(path, opened);
    EXPECT_EQ(opened.PropInputs.*field, 0.0);
  }
}

// Only the records a document holds are compare fluids, and a count that
// differs from them is named once, however large.
TEST_F(InputDocument, DamagedRecordCountsInventNoCompareFluids) {
  ScratchFolder folder;
  const struct {
    int count;
    int held;
    std::size_t records;
    std::size_t messages;
  } cases[] = {{2000000000, 1, 1, 1}, {2000000000, 0, 0, 1}, {-7, 0, 0, 1}, {3, 1, 1, 1}, {2, 2, 2, 0}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    const std::string path = folder.File("count.quelvor");
    std::filesystem::remove(path);
    {
      TvlkBinaryIniFile file(path);
      file.WriteInteger("CmpInput", "PltNumComp", c.count);
      for (int i = 1; i <= c.held; ++i) {
        file.WriteString("CmpInput", "PltTradeName_" + std::to_string(i), "Ethanol - water");
        file.WriteFloat("CmpInput", "PltTTo_" + std::to_string(i), 10);
      }
      AddTheOtherSections(file);
      file.SaveToFile();
    }
    TInputDocument opened;
    EXPECT_EQ(LoadInputFile(path, opened).size(), c.messages) << c.count << " " << c.held;
    EXPECT_EQ(opened.Memory.CompPlots().size(), c.records) << c.count << " " << c.held;
  }
}

TEST_F(InputDocument, ATextDocumentIsReadAndAnythingElseLeavesTheInputsAlone) {
  ScratchFolder folder;
  const std::string text = folder.Write("old.quelvor", std::string(kTextSections) +
                                                           "[Units]\r\nTemperatureUnit=115\r\n"
                                                           "[PropInfo]\r\nTradeName=Ethanol - water\r\nT=-1,5\r\nConc=1\r\n");
  TInputDocument opened;
  EXPECT_TRUE(LoadInputFile(text, opened).empty());
  EXPECT_EQ(opened.Units.TemperatureUnit, cuFahrenheit);
  EXPECT_EQ(opened.PropInputs.TradeName, "Ethanol - water");
  EXPECT_EQ(opened.PropInputs.T, -1.5);
  EXPECT_TRUE(opened.PropInputs.Conc);

  const std::string garbage = folder.Write("garbage.quelvor", std::string("\xFF\xFF\xFF\xFF junk", 9));
  TInputDocument untouched = EditedDocument();
  EXPECT_THROW(LoadInputFile(garbage, untouched), EvlkNotBinaryIniFile);
  EXPECT_EQ(untouched.PropInputs, EditedDocument().PropInputs);
  EXPECT_EQ(untouched.Memory.CompPlots(), EditedDocument().Memory.CompPlots());
}

// Files that parse as a container but hold none of a document's sections:
// refused as damaged before anything is taken from them.
TEST_F(InputDocument, AFileHoldingNoSectionOfADocumentIsRefused) {
  ScratchFolder folder;
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"four zero bytes", folder.Write("zeros.quelvor", std::string(4, '\0'))},
      {"a text file under a bracketed line", folder.Write("notes.quelvor", "[foo]\r\nsome notes\r\n")},
  };
  for (const auto& c : cases) {
    TInputDocument untouched = EditedDocument();
    EXPECT_THROW(LoadInputFile(c.path, untouched), EvlkNotBinaryIniFile) << c.what;
    EXPECT_EQ(untouched.Units, EditedDocument().Units) << c.what;
    EXPECT_EQ(untouched.NotePad, EditedDocument().NotePad) << c.what;
    EXPECT_EQ(untouched.PropPipeLine, EditedDocument().PropPipeLine) << c.what;
  }

  // Every section there, however empty, is a document.
  TInputDocument opened = ResetWindow();
  EXPECT_NO_THROW(LoadInputFile(folder.Write("empty.quelvor", std::string(kTextSections) + "[PropInfo]\r\n[Units]\r\n"),
                                opened));
  EXPECT_EQ(opened.Units, ResetWindow().Units);
  EXPECT_EQ(opened.PropInputs.TradeName, "");
}

// Earlier builds could save two pipes: the table page's read back from the
// pressure-drop page's rounded text. Both pages open with the one the
// pressure-drop page held, which the window applied last.
TEST_F(InputDocument, ADocumentOfTwoPipesOpensWithOneForBothPages) {
  ScratchFolder folder;
  const std::string path = folder.File("two pipes.quelvor");
  TInputDocument saved = EditedDocument();
  std::tie(saved.PropInputs.DCap, saved.PropInputs.EpsDp, saved.PropInputs.LDp) = std::tuple(27.3, 0.045, 20.0);
  std::tie(saved.CurrentCompTable.DComp, saved.CurrentCompTable.Eps, saved.CurrentCompTable.L) =
      std::tuple(27.178, 0.0450088, 20.000000640000002);
  SaveInputFile(path, saved);
  TInputDocument opened = ResetWindow();
  EXPECT_TRUE(LoadInputFile(path, opened).empty());
  TCompTableInfo expected = saved.CurrentCompTable;
  std::tie(expected.DComp, expected.Eps, expected.L) = std::tuple(27.3, 0.045, 20.0);
  EXPECT_EQ(opened.CurrentCompTable, expected);
  EXPECT_EQ(opened.PropInputs, saved.PropInputs);
  EXPECT_EQ(opened.Memory.CompTable(), saved.Memory.CompTable()) << "the table computed keeps its own pipe";
}

// A document cut down by hand, or written without one of its sections: the
// inputs of the section it lacks keep their defaults, the others are read.
TEST_F(InputDocument, ADocumentWithoutOneOfItsSectionsOpensWithThatSectionsDefaults) {
  ScratchFolder folder;
  const std::string path = folder.File("cut.quelvor");
  const TInputDocument saved = EditedDocument();
  TInputDocument defaults = ResetWindow();
  defaults.PropPipeLine = defaults.CompPipeLine = StandardPipeLine();
  using Writer = std::function<void(TvlkBinaryIniFile&)>;
  const std::pair<std::string_view, Writer> sections[] = {
      {CmpInputSection, [&](TvlkBinaryIniFile& file) { saved.Memory.SaveToFile(file, CmpInputSection); }},
      {FittingsSection,
       [&](TvlkBinaryIniFile& file) { saved.PropPipeLine.SaveToBinaryIni(file, std::string(FittingsSection)); }},
      {CompFittingsSection,
       [&](TvlkBinaryIniFile& file) { saved.CompPipeLine.SaveToBinaryIni(file, std::string(CompFittingsSection)); }},
      {CmpCurrentSection,
       [&](TvlkBinaryIniFile& file) {
         TInputMemory current;
         current.AddCompPlot(*saved.CurrentCompPlot);
         current.SetCompTable(saved.CurrentCompTable);
         current.SaveToFile(file, CmpCurrentSection);
       }},
      {PropInfoSection, [&](TvlkBinaryIniFile& file) { WritePropInputs(file, PropInfoSection, saved.PropInputs); }},
      {NotePadSection,
       [&](TvlkBinaryIniFile& file) { file.WriteStrings(NotePadSection, NotePadLinesKey, saved.NotePad); }},
      {UnitsSection, [&](TvlkBinaryIniFile& file) { SaveUnitsToBinaryIni(file, saved.Units); }},
  };
  for (const auto& [missing, unused] : sections) {
    SCOPED_TRACE(std::string(missing));
    std::filesystem::remove(path);
    {
      TvlkBinaryIniFile file(path);
      for (const auto& [section, write] : sections)
        if (section != missing) write(file);
      file.SaveToFile();
    }
    TInputDocument opened = ResetWindow();
    ASSERT_NO_THROW(EXPECT_TRUE(LoadInputFile(path, opened).empty()));
    // The program's start values in the document's units; the pipe both
    // pages share is, of "PropInfo" and "CmpCurrent", the one the document holds.
    const TUnitSelection& units = missing == UnitsSection ? defaults.Units : saved.Units;
    defaults.Memory = TInputMemory();
    defaults.Memory.ClearCompTable(StartCompTable(units));
    defaults.CurrentCompTable = StartCompTable(units);
    std::tie(defaults.CurrentCompTable.DComp, defaults.CurrentCompTable.Eps, defaults.CurrentCompTable.L) =
        std::tuple(saved.PropInputs.DCap, saved.PropInputs.EpsDp, saved.PropInputs.LDp);
    defaults.PropInputs = StartPropInputs(units);
    defaults.PropInputs.MainPage = 1;
    defaults.PropInputs.PropPage = 3;
    std::tie(defaults.PropInputs.DCap, defaults.PropInputs.EpsDp, defaults.PropInputs.LDp) =
        std::tuple(saved.CurrentCompTable.DComp, saved.CurrentCompTable.Eps, saved.CurrentCompTable.L);
    const auto expected = [&](std::string_view section) -> const TInputDocument& {
      return section == missing ? defaults : saved;
    };
    EXPECT_EQ(opened.Memory.CompPlots(), expected(CmpInputSection).Memory.CompPlots());
    EXPECT_EQ(opened.Memory.HasCompTable(), expected(CmpInputSection).Memory.HasCompTable());
    // A line read stands in the document's units.
    const auto asRead = [&](std::string_view section, TvlkPipeLine line) {
      if (section != missing) line.GivenIn(units.DiameterUnit, units.RoughnessUnit, units.LengthUnit);
      return line;
    };
    EXPECT_EQ(opened.PropPipeLine, asRead(FittingsSection, expected(FittingsSection).PropPipeLine));
    EXPECT_EQ(opened.CompPipeLine, asRead(CompFittingsSection, expected(CompFittingsSection).CompPipeLine));
    EXPECT_EQ(opened.CurrentCompPlot, expected(CmpCurrentSection).CurrentCompPlot);
    EXPECT_EQ(opened.CurrentCompTable, expected(CmpCurrentSection).CurrentCompTable);
    EXPECT_EQ(opened.PropInputs, expected(PropInfoSection).PropInputs);
    EXPECT_EQ(opened.NotePad, expected(NotePadSection).NotePad);
    EXPECT_EQ(opened.Units, expected(UnitsSection).Units);
  }
}

// A stored number that is not one (a damaged file, a hand-made one) would
// reach an edit that cannot show it: it is not taken, its default is, and a
// message names the key, as for a negative pipe length.
TEST_F(InputDocument, NumbersThatAreNotFiniteAreNotTaken) {
  ScratchFolder folder;
  const std::string path = folder.File("damaged.quelvor");
  SaveInputFile(path, EditedDocument());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* section;
    const char* key;
    double stored;
  } damaged[] = {{"PropInfo", "LDp", nan},        {"PropInfo", "T", -inf},           {"PropInfo", "DCap", -1.7e308},
                 {"CmpInput", "TblL", inf},       {"CmpInput", "PltTFrom_2", nan},   {"CmpCurrent", "TblDComp", nan},
                 {"Fittings", "Length", inf}};
  {
    TvlkBinaryIniFile file(path);
    for (const auto& d : damaged) file.WriteFloat(d.section, d.key, d.stored);
    file.SaveToFile();
  }
  TInputDocument opened = ResetWindow();
  TCompTableInfo before = Table("Calculated before the Open");
  before.L = 7.5;
  opened.Memory.SetCompTable(before);
  const std::vector<std::string> messages = OpenMessages(path, opened);
  ASSERT_EQ(messages.size(), std::size(damaged));
  for (const auto& d : damaged) {
    const std::string named = std::string("[") + d.section + "] " + d.key + ": must be a number";
    EXPECT_TRUE(std::ranges::any_of(messages, [&](const std::string& m) { return m.starts_with(named); })) << named;
  }
  // The program's start values, in the document's units.
  const TUnitSelection units = UnitPreset(TUnitPreset::IP);
  const TPropInputInfo start = StartPropInputs(units);
  EXPECT_EQ(opened.PropInputs.LDp, start.LDp);
  EXPECT_EQ(opened.PropInputs.T, start.T);
  EXPECT_EQ(opened.PropInputs.DCap, start.DCap);
  EXPECT_EQ(opened.PropInputs.EpsDp, EditedDocument().PropInputs.EpsDp) << "the others are read";
  EXPECT_EQ(opened.Memory.CompTable().L, StartCompTable(units).L) << "the program's, not the table's of before";
  EXPECT_EQ(opened.Memory.CompPlots()[1].TFrom, TCompPlotInfo{}.TFrom) << "the program's";
  EXPECT_EQ(opened.CurrentCompTable.DComp, StartCompTable(units).DComp);
  EXPECT_EQ(opened.PropPipeLine.Length.Value, 0);
  EXPECT_EQ(messages.front(), "[CmpInput] TblL: must be a number; " + ShownNumber(StartCompTable(units).L) + " is taken");
}

// The same in text form: a value that reads as no number (an empty one too,
// since an input left empty is saved without its key) is named with the
// default taken, never read as that default in silence.
TEST_F(InputDocument, TextValuesThatAreNotNumbersAreNamed) {
  ScratchFolder folder;
  const std::string path = folder.Write("hand-made.quelvor", std::string(kTextSections) +
                                                                 "[Units]\r\nTemperatureUnit=113\r\n"
                                                                 "[PropInfo]\r\nTradeName=Ethanol - water\r\n"
                                                                 "T=nan\r\nTf=inf\r\nConcValue=1e400\r\n"
                                                                 "DCap=abc\r\nLDp=-5 C\r\nEpsDp=\r\nVCap=-inf\r\n"
                                                                 "CapValue=2,5\r\n");
  TInputDocument opened = ResetWindow();
  opened.PropInputs.VCap = 3.5;  // the window's of before: not taken
  const std::vector<std::string> messages = OpenMessages(path, opened);
  // The start temperature, 0 °C, in the document's unit; each named with
  // the text the file writes, as whole numbers are named.
  const double t = ConvertValue(0, cuCelsius, 113);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "[PropInfo] T=nan: must be a number; " + ShownNumber(t) + " is taken",
                          "[PropInfo] Tf=inf: must be a number; 0 is taken",
                          "[PropInfo] ConcValue=1e400: must be a number; 0 is taken",
                          "[PropInfo] VCap=-inf: must be a number; 2 is taken",
                          "[PropInfo] DCap=abc: must be a number; 10 is taken",
                          "[PropInfo] LDp=-5 C: must be a number; 10 is taken",
                          "[PropInfo] EpsDp=: must be a number; 0 is taken",
                      }));
  EXPECT_EQ(opened.PropInputs.T, t);
  EXPECT_EQ(opened.PropInputs.VCap, 2);
  EXPECT_EQ(opened.PropInputs.CapValue, 2.5) << "a number in either separator is read";
  EXPECT_TRUE(opened.PropInputs.Conc) << "a key the file lacks is the start value, and no message";
}

// Whole numbers and switches of a text-form document that are none are named
// as floats are, with what is taken; neither reads "1 020" as a number, and
// a float is no "0x10".
TEST_F(InputDocument, TextWholeNumbersThatAreNoneAreNamed) {
  ScratchFolder folder;
  const std::string path = folder.Write("hand-made.quelvor",
                                        "[CmpInput]\r\nPltNumComp=two\r\nTblVelSpec=1 020\r\n"
                                        "[Fittings]\r\nNFittings=abc\r\nName_0=Strainer\r\nKValue_0=1.5\r\n"
                                        "Number_0=abc\r\nStandard_0=yes\r\n"
                                        "[CmpFittings]\r\n[CmpCurrent]\r\n[NotePad]\r\n"
                                        "[Units]\r\nTemperatureUnit=abc\r\nLengthUnit=1e1\r\n"
                                        "[PropInfo]\r\nTradeName=Ethanol - water\r\nConc=abc\r\nLDp=0x10\r\n"
                                        "EpsDp=1 020\r\nCapIndex=2.0\r\n");
  TInputDocument opened = ResetWindow();
  opened.Units.TemperatureUnit = cuFahrenheit;
  const std::vector<std::string> messages = OpenMessages(path, opened);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "[Units] TemperatureUnit=abc: must be a whole number; the unit is kept",
                          "[Units] LengthUnit=1e1: must be a whole number; the unit is kept",
                          "[CmpInput] TblVelSpec=1 020: must be a whole number; 0 is taken",
                          "[CmpInput] PltNumComp=two: must be a whole number; 0 is taken",
                          "[Fittings] NFittings=abc: must be a whole number; 1 is taken",
                          "[Fittings] Number_0=abc: \"Strainer\": must be a whole number; 0 is taken",
                          "[Fittings] Standard_0=yes: \"Strainer\": must be a whole number; 0 is taken",
                          "[PropInfo] Conc=abc: must be a whole number; 1 is taken",
                          "[PropInfo] CapIndex=2.0: must be a whole number; 0 is taken",
                          "[PropInfo] LDp=0x10: must be a number; 10 is taken",
                          "[PropInfo] EpsDp=1 020: must be a number; 0 is taken",
                      }));
  EXPECT_EQ(opened.Units.TemperatureUnit, cuFahrenheit);
  EXPECT_EQ(opened.Units.LengthUnit, TUnitSelection{}.LengthUnit);
  ASSERT_EQ(opened.PropPipeLine.Count(), 1) << "the fittings the document holds";
  EXPECT_EQ(opened.PropPipeLine.Fittings()[0].KValue, 1.5);
  EXPECT_EQ(opened.PropPipeLine.Fittings()[0].Number, 0);
  EXPECT_EQ(opened.PropInputs.LDp, 10);
  EXPECT_EQ(opened.PropInputs.EpsDp, 0);
}

// A text-form document's whole numbers are read as the platform's integer
// reader reads them ("$10" and "0x10" are sixteen); a fittings count that
// differs from the records takes the records, and a unit code past 65535 is
// named; each is named as written.
TEST_F(InputDocument, TextCountsAndCodesAreReadAsWrittenAndNamedWhereDamaged) {
  const std::string record = "Name_0=Strainer\r\nKValue_0=1.5\r\nNumber_0=2\r\n";
  const auto counted = [&](const char* count) {
    return "[Fittings] NFittings=" + std::string(count) + ": fittings in the document: 1; only those are read";
  };
  const struct Case {
    std::string text;
    std::vector<std::string> messages;
    int fittings;
    int firstNumber;
    std::size_t plots;
    ConvTypeNumber temperatureUnit;
  } cases[] = {
      {"[Fittings]\r\nNFittings=1\r\n" + record, {}, 1, 2, 0, cuCelsius},
      {"[Fittings]\r\nNFittings=3\r\n" + record, {counted("3")}, 1, 2, 0, cuCelsius},
      {"[Fittings]\r\nNFittings=20\r\n" + record, {counted("20")}, 1, 2, 0, cuCelsius},
      {"[Fittings]\r\nNFittings=-5\r\n" + record, {counted("-5")}, 1, 2, 0, cuCelsius},
      {"[Fittings]\r\nNFittings=0\r\n" + record, {counted("0")}, 1, 2, 0, cuCelsius},
      {"[Fittings]\r\nNFittings=$1\r\nName_0=Strainer\r\nNumber_0=0x10\r\n", {}, 1, 16, 0, cuCelsius},
      {"[Fittings]\r\nNFittings=2\r\nName_0=Strainer\r\nStandard_1=1\r\n", {}, 2, 0, 0, cuCelsius},
      {"[CmpInput]\r\nPltNumComp=$1\r\nPltTradeName_1=Ethanol - water\r\n", {}, 14, 0, 1, cuCelsius},
      {"[Units]\r\nTemperatureUnit=$73\r\n", {}, 14, 0, 0, cuFahrenheit},
      {"[Units]\r\nTemperatureUnit=99999\r\n",
       {"[Units] TemperatureUnit=99999: not a unit of this quantity; the unit is kept"}, 14, 0, 0, cuCelsius},
      // A length, but none the dialog offers for a pipe: light-years.
      {"[Units]\r\nLengthUnit=0x14\r\n",
       {"[Units] LengthUnit=0x14: not one of the units offered for this quantity; the unit is kept"}, 14, 0, 0,
       cuCelsius},
      {"[Units]\r\nTemperatureUnit=-1\r\n",
       {"[Units] TemperatureUnit=-1: not a unit of this quantity; the unit is kept"}, 14, 0, 0, cuCelsius},
      // Named as the file writes them, not as the numbers they read as.
      {"[Units]\r\nTemperatureUnit=$FFFFFFFF\r\n",
       {"[Units] TemperatureUnit=$FFFFFFFF: not a unit of this quantity; the unit is kept"}, 14, 0, 0, cuCelsius},
      {"[Fittings]\r\nNFittings=0x14\r\n" + record, {counted("0x14")}, 1, 2, 0, cuCelsius},
      {"[Fittings]\r\nNFittings=1\r\nName_0=Strainer\r\nNumber_0=$FFFFFFFF\r\n",
       {"[Fittings] Number_0: \"Strainer\": the number $FFFFFFFF lies outside its range of 0 to 9999; 0 is taken"}, 1,
       0, 0, cuCelsius},
      {"[CmpInput]\r\nPltNumComp=0x14\r\nPltTradeName_1=Ethanol - water\r\n",
       {"[CmpInput] PltNumComp=0x14: compare fluids in the document: 1; only those are read"}, 14, 0, 1, cuCelsius},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = folder.Write("counts.quelvor", "[CmpFittings]\r\n[CmpCurrent]\r\n[NotePad]\r\n" + c.text);
    TInputDocument opened = ResetWindow();
    opened.Units.TemperatureUnit = cuCelsius;
    EXPECT_EQ(OpenMessages(path, opened), c.messages);
    EXPECT_EQ(opened.PropPipeLine.Count(), c.fittings);
    if (opened.PropPipeLine.Count() > 0) {
      EXPECT_EQ(opened.PropPipeLine.Fittings()[0].Number, c.firstNumber);
    }
    EXPECT_EQ(opened.Memory.CompPlots().size(), c.plots);
    EXPECT_EQ(opened.Units.TemperatureUnit, c.temperatureUnit);
  }
}

TEST_F(InputDocument, AFailedSaveKeepsTheOldDocument) {
  ScratchFolder folder;
  // The longest name a folder takes leaves no room for the temporary file beside it.
  SaveInputFile(folder.File("short.quelvor"), EditedDocument());
  const std::string before = ReadAll(folder.File("short.quelvor"));
  const std::string path = folder.Write(std::string(255 - 8, 'a') + ".quelvor", before);
  EXPECT_THROW(SaveInputFile(path, TInputDocument{}), EvlkFileError);
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_THROW(SaveInputFile(folder.File("no such folder/a.quelvor"), EditedDocument()), EvlkFileError);
}

// A document image as the container writes it, with sections of items.
class ImageWriter {
 public:
  explicit ImageWriter(std::uint32_t sections) { Number(sections, 4); }
  void Section(const std::string& name, std::uint32_t items) {
    Name(name);
    Number(items, 4);
  }
  void Item(const std::string& name, std::uint8_t kind, const std::string& data) {
    Name(name);
    Number(data.size(), 4);
    Number(kind, 1);
    bytes_ += data;
  }
  std::size_t Size() const { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }

 private:
  void Number(std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes_ += static_cast<char>(value >> (8 * i));
  }
  void Name(const std::string& name) {
    Number(name.size(), 8);
    bytes_ += name;
  }
  std::string bytes_;
};

TEST_F(InputDocument, AHostileFileIsReadOrRefusedInBoundedTimeAndMemory) {
  ScratchFolder folder;
  constexpr std::uint32_t kManyItems = 70000;  // fits in 1 MB at their smallest
  // The sections a document holds besides the one a case fills.
  const auto otherSections = [](ImageWriter& image, std::string_view filled) {
    for (const char* section : {"CmpInput", "Fittings", "CmpFittings", "CmpCurrent", "PropInfo", "NotePad", "Units"})
      if (section != filled) image.Section(section, 0);
  };
  constexpr std::uint32_t kOtherSections = 6;
  const auto manyItems = [&] {
    ImageWriter image(1 + kOtherSections);
    image.Section("NotePad", kManyItems);
    for (std::uint32_t i = 0; i < kManyItems; ++i) image.Item(std::to_string(i), 1, "");
    otherSections(image, "NotePad");
    return image.Bytes();
  };
  const auto manySections = [&] {
    ImageWriter image(kManyItems + kOtherSections);
    for (std::uint32_t i = 0; i < kManyItems; ++i) image.Section(i % 2 ? "Units" : std::to_string(i), 0);
    otherSections(image, "Units");
    return image.Bytes();
  };
  const auto notepadOfLineEnds = [&] {
    ImageWriter image(1 + kOtherSections);
    image.Section("NotePad", 1);
    image.Item("Lines", 10, std::string(testing::HostileFileBytes, '\n') + '\0');
    otherSections(image, "NotePad");
    return image.Bytes();
  };
  std::string textSections = std::string(kTextSections) + "[PropInfo]\r\n[Units]\r\n";
  for (int i = 0; textSections.size() < testing::HostileFileBytes; ++i)
    textSections += "[S" + std::to_string(i) + "]\r\nPltNumComp=2000000000\r\n";

  const std::string fifo = folder.File("pipe.quelvor");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = folder.Write("huge.quelvor", "");
  std::filesystem::resize_file(huge, 3ull << 30);  // sparse: takes no disk
  std::filesystem::create_directory(folder.File("folder.quelvor"));
  struct Case {
    const char* what;
    std::string path;
    const char* refusal;  // part of the message; empty when the file opens
  };
  const std::vector<Case> cases = {
      {"device", "/dev/zero", "no file but a pipe or a device"},
      {"pipe", fifo, "no file but a pipe or a device"},
      {"folder", folder.File("folder.quelvor"), std::strerror(EISDIR)},
      {"3 GB", huge, "the file is larger than 64 MiB"},
      {"many items", folder.Write("items.quelvor", manyItems()), ""},
      {"many sections", folder.Write("sections.quelvor", manySections()), ""},
      {"Notepad of line ends", folder.Write("notepad.quelvor", notepadOfLineEnds()), ""},
      {"text of many sections", folder.Write("text.quelvor", textSections), ""},
  };
  for (const Case& c : cases) {
    TInputDocument opened;
    std::string message;
    testing::ExpectWithinReaderBudget(c.what, [&] {
      try {
        LoadInputFile(c.path, opened);
      } catch (const std::exception& error) {
        message = error.what();
      }
    });
    if (*c.refusal == '\0') {
      EXPECT_EQ(message, "") << c.what;
    } else {
      EXPECT_NE(message.find(c.refusal), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.path), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(InputMemory, AReplayDoesNotRecordItselfAndANewDocumentKeepsTheTable) {
  TInputMemory memory;
  EXPECT_FALSE(memory.HasCompTable());
  memory.AddCompPlot(Plot("A", 0));
  try {
    TInputMemoryReplay replay(memory);
    memory.AddCompPlot(Plot("B", 0));
    memory.SetCompTable(Table("B"));
    throw std::runtime_error("a replay that fails half-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(memory.Replaying());
  EXPECT_EQ(memory.CompPlots(), (std::vector<TCompPlotInfo>{Plot("A", 0)}));
  EXPECT_FALSE(memory.HasCompTable());

  memory.SetCompTable(Table("C"));
  memory.ClearCompPlots();
  EXPECT_TRUE(memory.CompPlots().empty());
  EXPECT_TRUE(memory.HasCompTable());
  EXPECT_EQ(memory.CompTable(), Table("C"));
}

}  // namespace
}  // namespace quelvor
