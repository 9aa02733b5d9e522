/*
 * Tests for the pipe catalogue, where TPipes holds categories of type TPipeTypes, each with a
 * section name, descriptions, a unit and a list of named pipe types. Each pipe type has inner and
 * outer diameter, wall thickness and roughness. SaveToFile writes the whole file in a fixed key
 * order, with the local description under a key for the given language code. LoadFromFile reads it
 * back and returns one message for each pipe type it leaves out. MakePipeTypeInfo, AddType,
 * ReplaceType and Add check their input and throw EPipeDataError.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/engine/CvlkPipeLine.h"
#include "core/CvlkSafeIniFile.h"
#include "core/UvlkStdConvs.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

class PipeCatalogue : public ::testing::Test {
 protected:
  // Registers the standard unit conversions before each test.
  void SetUp() override { EnsureStdConversions(); }

  // One category in millimetres with an English description besides the local one, and one in
  // inches with only a local description, so both description paths are exercised.
  static TPipes TwoCategories() {
    TPipes pipes;
    TPipeTypes copper;
    copper.SectionName = "EN 1057";
    copper.Description = "Kupferrohr";
    copper.DescriptionUK = "Copper tube";
    copper.Units = cuMillimeters;
    // MakePipeTypeInfo derives the wall thickness, here (15 - 13) / 2 = 1.
    copper.AddType("15 x 1", MakePipeTypeInfo(13, 15, 0.0015));
    copper.AddType("22 x 1", MakePipeTypeInfo(20, 22, 0.0015));
    pipes.Add(copper);
    TPipeTypes imperial;
    imperial.SectionName = "Own";
    imperial.Description = "Eigene";
    imperial.Units = cuInches;
    // Given whole, so the wall thickness 0.154 is stored as written, not derived.
    imperial.AddType("2 in", TPipeTypeInfo{2.067, 2.375, 0.154, 0.0018});
    pipes.Add(imperial);
    return pipes;
  }
};

TEST_F(PipeCatalogue, CategoryIsWrittenInItsKeyOrder) {
  ScratchFolder folder;
  const std::string path = folder.File("Pipes.dat");
  // The Own category, which has no English description, gets no Description_uk line.
  TwoCategories().SaveToFile(path, "de");
  EXPECT_EQ(ReadAll(path),
            "[EN 1057]\r\nDescription_de=Kupferrohr\r\nDescription_uk=Copper tube\r\nunits=[mm]\r\nNTypes=2\r\n"
            "Type_1=15 x 1\r\nDin_1=13\r\nDout_1=15\r\nt_1=1\r\nEps_1=0.0015\r\n"
            "Type_2=22 x 1\r\nDin_2=20\r\nDout_2=22\r\nt_2=1\r\nEps_2=0.0015\r\n"
            "[Own]\r\nDescription_de=Eigene\r\nunits=[in]\r\nNTypes=1\r\n"
            "Type_1=2 in\r\nDin_1=2.067\r\nDout_1=2.375\r\nt_1=0.154\r\nEps_1=0.0018\r\n");
}

TEST_F(PipeCatalogue, FileRoundTripsExactly) {
  ScratchFolder folder;
  const TPipes pipes = TwoCategories();
  const std::string first = folder.File("first.dat");
  pipes.SaveToFile(first, "de");
  TPipes read;
  // An empty message list means every pipe type was accepted.
  EXPECT_TRUE(read.LoadFromFile(first, "de").empty());
  EXPECT_EQ(read, pipes);
  const std::string second = folder.File("second.dat");
  read.SaveToFile(second, "de");
  // Saving what was read gives the same bytes, so nothing is lost or reformatted on the way.
  EXPECT_EQ(ReadAll(second), ReadAll(first));
}

TEST_F(PipeCatalogue, DescriptionFallsBackToTheEnglishOne) {
  ScratchFolder folder;
  const std::string path = folder.File("Pipes.dat");
  // The local description goes under the key of whatever language code is passed.
  TwoCategories().SaveToFile(path, "xx");
  EXPECT_NE(ReadAll(path).find("Description_xx=Kupferrohr"), std::string::npos);
  TPipes read;
  // There is no Description_fr, so Description_uk is used; Own has neither key and gets an empty
  // description.
  read.LoadFromFile(path, "fr");
  EXPECT_EQ(read.GetCategory(0).Description, "Copper tube");
  EXPECT_EQ(read.GetCategory(0).DescriptionUK, "Copper tube");
  EXPECT_EQ(read.GetCategory(1).Description, "");  // neither key
  read.LoadFromFile(path, "xx");
  EXPECT_EQ(read.GetCategory(0).Description, "Kupferrohr");
}

// Editing the catalogue in one language keeps the descriptions of the others.
TEST_F(PipeCatalogue, SavingInOneLanguageKeepsTheOtherLanguagesDescriptions) {
  ScratchFolder folder;
  const std::string path = folder.Write(
      "Pipes.dat", "[EN 1057]\r\nDescription_en=Copper tube\r\nDescription_uk=Copper tube\r\n"
                   "Description_de=Kupferrohr\r\nDescription_fr=Tube en cuivre\r\nunits=[mm]\r\nNTypes=0\r\n");
  TPipes pipes;
  pipes.LoadFromFile(path, "de");
  TPipeTypes edited = pipes.GetCategory(0);
  EXPECT_EQ(edited.Description, "Kupferrohr");
  edited.Description = "Kupferrohr, hart";
  TPipes saved;
  saved.Add(edited);
  saved.SaveToFile(path, "de");
  // de takes the edited text, fr and en keep what the file held, and it, with no key of its own,
  // falls back to the English description; so saving in de replaced only Description_de.
  for (const auto& [code, description] : {std::pair{"de", "Kupferrohr, hart"}, std::pair{"fr", "Tube en cuivre"},
                                          std::pair{"en", "Copper tube"}, std::pair{"it", "Copper tube"}}) {
    TPipes read;
    read.LoadFromFile(path, code);
    EXPECT_EQ(read.GetCategory(0).Description, description) << code;
  }
}

TEST_F(PipeCatalogue, UnitIsReadWithOrWithoutBracketsAndAnyCase) {
  // The unit text matches with or without brackets and in any case; an unknown text gives
  // IllegalConvType instead of a message.
  for (const char* text : {"[mm]", "mm", "MM", "[Mm]"}) {
    ScratchFolder folder;
    const std::string path = folder.Write("Pipes.dat", std::string("[A]\r\nunits=") + text + "\r\n");
    TPipes pipes;
    pipes.LoadFromFile(path, "en");
    EXPECT_EQ(pipes.GetCategory(0).Units, cuMillimeters) << text;
  }
  ScratchFolder folder;
  TPipes pipes;
  pipes.LoadFromFile(folder.Write("Pipes.dat", "[A]\r\nunits=zz\r\n"), "en");
  EXPECT_EQ(pipes.GetCategory(0).Units, IllegalConvType);
}

TEST_F(PipeCatalogue, MissingFileGivesAnEmptyCatalogue) {
  ScratchFolder folder;
  TPipes pipes = TwoCategories();
  // Loading a missing file empties a filled catalogue and gives no message.
  EXPECT_TRUE(pipes.LoadFromFile(folder.File("none.dat"), "en").empty());
  EXPECT_EQ(pipes.Count(), 0);
}

TEST_F(PipeCatalogue, SavingReplacesTheWholeFile) {
  ScratchFolder folder;
  // Sections that are not in the saved catalogue are dropped, not merged.
  const std::string path = folder.Write("Pipes.dat", "[Deleted category]\r\nNTypes=0\r\n");
  TwoCategories().SaveToFile(path, "en");
  TPipes read;
  read.LoadFromFile(path, "en");
  EXPECT_EQ(read.Count(), 2);
  EXPECT_EQ(read.GetCategory(0).SectionName, "EN 1057");
}

TEST_F(PipeCatalogue, UnusablePipeTypesAreLeftOutWithAMessage) {
  ScratchFolder folder;
  const std::string path = folder.Write("Pipes.dat",
                                        "[A]\r\nunits=[mm]\r\nNTypes=6\r\n"
                                        "Type_1=good\r\nDin_1=10\r\nDout_1=12\r\nt_1=1\r\nEps_1=0,01\r\n"
                                        "Type_2=zero\r\nDin_2=0\r\nDout_2=12\r\nt_2=6\r\n"
                                        "Type_3=negative\r\nDin_3=-10\r\nDout_3=12\r\n"
                                        "Type_4=text\r\nDin_4=wide\r\nDout_4=12\r\n"
                                        "Type_5=inverted\r\nDin_5=12\r\nDout_5=10\r\nt_5=-1\r\n"
                                        "Type_6=no outer\r\nDin_6=12\r\n");
  TPipes pipes;
  const std::vector<std::string> messages = pipes.LoadFromFile(path, "en");
  ASSERT_EQ(pipes.GetCategory(0).Count(), 1);
  EXPECT_EQ(pipes.GetCategory(0).TypeName(0), "good");
  // Eps_1=0,01 is read with a comma as the decimal mark.
  EXPECT_EQ(pipes.GetCategory(0).GetTypeInfo(0), (TPipeTypeInfo{10, 12, 1, 0.01}));
  // Five types are left out with one message each, in file order: zero, negative, text, inverted,
  // no outer; each message starts with the section and the type name.
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[0], "[A] \"zero\": The inner diameter must be above zero; the pipe type is left out");
  EXPECT_NE(messages[3].find("outer diameter must not be smaller"), std::string::npos);
  EXPECT_NE(messages[4].find("outer diameter must be above zero"), std::string::npos);
}

TEST_F(PipeCatalogue, ACountBeyondTheStoredTypesStopsAtTheLastOne) {
  ScratchFolder folder;
  const std::string path =
      folder.Write("Pipes.dat", "[A]\r\nNTypes=2147483647\r\nType_1=a\r\nDin_1=1\r\nDout_1=2\r\nt_1=0.5\r\n");
  TPipes pipes;
  const std::vector<std::string> messages = pipes.LoadFromFile(path, "en");
  // Reading stops at the last stored type instead of counting up to NTypes; one message is
  // reported.
  EXPECT_EQ(pipes.GetCategory(0).Count(), 1);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(PipeCatalogue, NewTypesNeedPositiveDiameters) {
  const struct {
    double Din, Dout, Eps;
  } bad[] = {{0, 12, 0}, {-1, 12, 0}, {10, 0, 0}, {10, 8, 0}, {10, 12, -0.1}, {NAN, 12, 0}};
  TPipeTypes category;
  category.AddType("kept", MakePipeTypeInfo(10, 12, 0));
  for (const auto& b : bad) {
    EXPECT_THROW(MakePipeTypeInfo(b.Din, b.Dout, b.Eps), EPipeDataError);
    // The same values are refused whether derived by MakePipeTypeInfo or passed whole to AddType
    // or ReplaceType, and a refused ReplaceType leaves the kept type in place.
    EXPECT_THROW(category.AddType("bad", TPipeTypeInfo{b.Din, b.Dout, (b.Dout - b.Din) / 2, b.Eps}), EPipeDataError);
    EXPECT_THROW(category.ReplaceType(0, "bad", TPipeTypeInfo{b.Din, b.Dout, 1, b.Eps}), EPipeDataError);
  }
  ASSERT_EQ(category.Count(), 1);
  EXPECT_EQ(category.TypeName(0), "kept");
  EXPECT_EQ(MakePipeTypeInfo(10, 12, 0).t, 1);
}

TEST_F(PipeCatalogue, CategoryNamesMustStandAsDistinctSections) {
  TPipes pipes = TwoCategories();
  // Refused: a name equal to an existing one apart from case, one holding a bracket, one with a
  // leading or trailing blank, and one spanning two lines; each category is written as a section
  // header.
  for (const char* name : {"en 1057", "OWN", "a]b", "[x", " lead", "trail ", "two\nlines"}) {
    TPipeTypes category;
    category.SectionName = name;
    EXPECT_THROW(pipes.Add(category), EPipeDataError) << name;
  }
  EXPECT_EQ(pipes.Count(), 2);
  TPipeTypes unnamed;
  pipes.Add(unnamed);  // an empty name is a name like any other
  EXPECT_EQ(pipes.Count(), 3);
}

}  // namespace
}  // namespace quelvor
