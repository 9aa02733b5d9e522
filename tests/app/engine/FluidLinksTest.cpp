#include <gtest/gtest.h>

#include "app/engine/UFluidLinks.h"
#include "core/vlkIniStore.h"
#include "tests/core/ReaderBudget.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

TLinkGroups SampleGroups() {
  return {
      {"Propylene glycol - water",
       {{"Data sheet", "/home/u/docs/pg.pdf", false}, {"Supplier", "https://example.com/pg", true}}},
      {"Empty", {}},
      {"Ätzmittel", {{"Überblick", "https://example.com/ä", true}}},
  };
}

TEST(FluidLinks, LinkFileWritesTheKeysInGroupOrderAndReadsBackTheSame) {
  ScratchFolder folder;
  const std::string path = folder.File("FluidLinks.flk");
  SaveFluidLinks(path, SampleGroups());
  // A group without links is not written.
  EXPECT_EQ(ReadAll(path),
            "[Propylene glycol - water]\r\nNumLinks=2\r\n"
            "LinkName_0=Data sheet\r\nLink_0=/home/u/docs/pg.pdf\r\nIsWWW_0=0\r\n"
            "LinkName_1=Supplier\r\nLink_1=https://example.com/pg\r\nIsWWW_1=1\r\n"
            "[Ätzmittel]\r\nNumLinks=1\r\nLinkName_0=Überblick\r\nLink_0=https://example.com/ä\r\nIsWWW_0=1\r\n");
  TLinkGroups expected = SampleGroups();
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(LoadFluidLinks(path), expected);
}

TEST(FluidLinks, ReadingTakesDefaultsAndBoundsDamagedCounts) {
  const IniStore ini = IniStore::Parse(
      "[A]\nNumLinks=3\nLink_0=x.pdf\nIsWWW_1=7\nLinkName_2=only a name\n"
      "[B]\nNumLinks=2000000000\nLink_5=far.pdf\n"
      "[C]\nNumLinks=-4\nLink_0=never\n"
      "[D]\n");
  const TLinkGroups groups = ParseFluidLinks(ini);
  ASSERT_EQ(groups.size(), 4u);
  // The third link, again without a target, is the second one once more.
  EXPECT_EQ(groups[0].Links, (std::vector<TInfoLink>{{"", "x.pdf", false}, {"", "", true}}));
  // A count far beyond the keys present ends quickly and keeps the links that exist.
  EXPECT_EQ(groups[1].Links, (std::vector<TInfoLink>{{"", "far.pdf", false}}));
  EXPECT_TRUE(groups[2].Links.empty());
  EXPECT_TRUE(groups[3].Links.empty());

  ScratchFolder folder;
  EXPECT_TRUE(LoadFluidLinks(folder.File("missing.flk")).empty());
}

// Text of about 1 MB made of what make(i) returns for i = 0, 1, ...;
// copies receives how many.
template <typename Make>
std::string Repeated(const Make& make, std::size_t* copies = nullptr) {
  std::string text;
  std::size_t i = 0;
  for (; text.size() < testing::HostileFileBytes; ++i) text += make(static_cast<int>(i));
  if (copies) *copies = i;
  return text;
}

TEST(FluidLinks, AHostileLinkFileIsReadInBoundedTimeAndMemory) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t groups;  // expected
    std::size_t links;   // expected, all groups together
  };
  std::size_t claimingGroups = 0;
  const std::vector<Case> cases = {
      // Every group claims the most links a group may hold and holds none.
      {"groups claiming 10000 links",
       Repeated([](int i) { return "[Fluid " + std::to_string(i) + "]\nNumLinks=10000\n"; }, &claimingGroups),
       claimingGroups, 0},
      // One section name again and again: one group.
      {"one group repeated", Repeated([](int) { return std::string("[A]\nNumLinks=10000\nLink_9999=x\n"); }), 1, 1},
      {"one group of many links",
       "[A]\nNumLinks=10000\n" + Repeated([](int i) {
         return "LinkName_" + std::to_string(i % 10000) + "=n\nLink_" + std::to_string(i % 10000) + "=https://e.com/" +
                std::to_string(i) + "\n";
       }),
       1, 10000},
      {"one line", "[A]\nNumLinks=1\nLink_0=" + std::string(testing::HostileFileBytes, 'x') + "\n", 1, 1},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    const std::string path = folder.Write("FluidLinks.flk", c.text);
    TLinkGroups groups;
    testing::ExpectWithinReaderBudget(c.what, [&] { groups = LoadFluidLinks(path); });
    std::size_t links = 0;
    for (const TLinkGroup& group : groups) links += group.Links.size();
    EXPECT_EQ(groups.size(), c.groups) << c.what;
    EXPECT_EQ(links, c.links) << c.what;
  }
}

// Any trade name a fluid file can hold keeps its links: names that cannot
// stand in a section header as they are read back exactly all the same.
TEST(FluidLinks, EveryGroupKeyReadsBackExactly) {
  const std::string keys[] = {"Glycol [Acme] 30", "Brine]", "Line\nbreak", "Line\r\nbreak", " leading blank",
                              "trailing blank ",  "\ttab",   "Bad \xff\xfe bytes", "Glycol 30%",   "Looks %5D encoded",
                              "%",                "",       "Ätz [x]"};
  TLinkGroups groups;
  for (const std::string& key : keys)
    groups.push_back({key, {{"Data sheet", "https://example.com/" + std::to_string(groups.size()), true}}});
  ScratchFolder folder;
  const std::string path = folder.File("FluidLinks.flk");
  SaveFluidLinks(path, groups);
  EXPECT_EQ(LoadFluidLinks(path), groups);
  // A plain name stays plain, for earlier builds to read.
  EXPECT_NE(ReadAll(path).find("\r\n[Glycol 30%]\r\n"), std::string::npos);
}

TEST(FluidLinks, FilesOfEarlierBuildsReadAsBefore) {
  const TLinkGroups groups = ParseFluidLinks(IniStore::Parse(
      "[Glycol 30%]\nNumLinks=1\nLink_0=https://e.com/a\n"
      "[Looks %5D encoded]\nNumLinks=1\nLink_0=https://e.com/b\n"));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].Key, "Glycol 30%");
  EXPECT_EQ(groups[1].Key, "Looks %5D encoded");
}

// A section named again, in other letter case or percent-encoded in other
// letter case, holds more links of the same group: every one is read, and a
// save and a new start keep them all.
TEST(FluidLinks, ASectionRepeatedInOtherLetterCaseKeepsItsLinks) {
  ScratchFolder folder;
  const std::string path = folder.Write("FluidLinks.flk",
                                        "[Water]\r\nNumLinks=1\r\n"
                                        "LinkName_0=Tables\r\nLink_0=https://e.com/water\r\nIsWWW_0=1\r\n"
                                        "[Brine %5BAcme%5D]\r\nNameEncoded=1\r\nNumLinks=1\r\n"
                                        "LinkName_0=Sheet\r\nLink_0=https://e.com/brine\r\nIsWWW_0=1\r\n"
                                        "[WATER]\r\nNumLinks=2\r\n"
                                        "LinkName_0=Supplier\r\nLink_0=https://e.com/supplier\r\nIsWWW_0=1\r\n"
                                        "LinkName_1=Tables again\r\nLink_1=HTTPS://E.COM/water\r\nIsWWW_1=1\r\n"
                                        "[brine %5bacme%5d]\r\nNameEncoded=1\r\nNumLinks=1\r\n"
                                        "LinkName_0=Other sheet\r\nLink_0=/docs/brine.pdf\r\nIsWWW_0=0\r\n");
  TLinkGroups groups = LoadFluidLinks(path);
  EXPECT_EQ(groups, (TLinkGroups{{"Water", {{"Tables", "https://e.com/water", true},
                                            {"Supplier", "https://e.com/supplier", true}}},
                                 {"Brine [Acme]", {{"Sheet", "https://e.com/brine", true},
                                                   {"Other sheet", "/docs/brine.pdf", false}}}}));
  groups[0].Links.push_back({"Added", "https://e.com/added", true});
  SaveFluidLinks(path, groups);
  EXPECT_EQ(LoadFluidLinks(path), groups);
}

// Two links lead to the same place when the web or the disk reads their
// targets as one: a web address's scheme and host have no letter case, its
// path has, and so has every path on this computer.
TEST(FluidLinks, TargetsAreTheSameAsTheWebOrTheDiskReadsThem) {
  const struct {
    TInfoLink a, b;
    bool same;
  } cases[] = {
      {{"", "/home/u/docs/Spec.pdf", false}, {"", "/home/u/docs/spec.pdf", false}, false},
      {{"", "/home/u/docs/spec.pdf", false}, {"", "/home/u/docs/spec.pdf", false}, true},
      {{"", "file:///Home/a.pdf", true}, {"", "file:///home/a.pdf", true}, false},
      {{"", "HTTPS://E.COM/a", true}, {"", "https://e.com/a", true}, true},
      {{"", "https://e.com/A", true}, {"", "https://e.com/a", true}, false},
      {{"", "https://e.com/a?Q=1", true}, {"", "https://e.com/a?q=1", true}, false},
      {{"", "ftp://User:PW@Host.example:21/x", false}, {"", "ftp://User:PW@host.EXAMPLE:21/x", false}, true},
      {{"", "ftp://User@host/x", false}, {"", "ftp://user@host/x", false}, false},
      {{"", "MAILTO:Info@Example.COM?subject=Hi", true}, {"", "mailto:Info@example.com?subject=Hi", true}, true},
      {{"", "mailto:Info@example.com", true}, {"", "mailto:info@example.com", true}, false},
      {{"", "www.Example.com/Sheet", true}, {"", "WWW.example.COM/Sheet", true}, true},
      {{"", "www.Example.com/Sheet", true}, {"", "www.example.com/sheet", true}, false},
      {{"", "www.Example.pdf", false}, {"", "www.example.pdf", false}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameLinkTarget(c.a, c.b), c.same) << c.a.Link << " / " << c.b.Link;
}

// A group holds a target once: the list shows one link per target, so the
// file holds one. Two files whose names differ in letter case are two.
TEST(FluidLinks, AGroupHoldsATargetOnce) {
  const TLinkGroups read = ParseFluidLinks(IniStore::Parse(
      "[Water]\nNumLinks=4\nLink_0=https://e.com/A\nLink_1=https://E.COM/A\nLink_2=/docs/Spec.pdf\n"
      "Link_3=/docs/spec.pdf\n"));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].Links, (std::vector<TInfoLink>{{"", "https://e.com/A", false},
                                                   {"", "/docs/Spec.pdf", false},
                                                   {"", "/docs/spec.pdf", false}}));

  // Groups of one key in other letter case are one group in the file.
  const TLinkGroups stored = StoredLinkGroups({{"Water", {{"a", "https://e.com/a", true}}},
                                               {"WATER", {{"A", "https://E.com/a", true}, {"b", "https://e.com/b", true}}},
                                               {"Brine", {}}});
  EXPECT_EQ(stored, (TLinkGroups{{"Water", {{"a", "https://e.com/a", true}, {"b", "https://e.com/b", true}}}}));
}

// Stored, both links of two files named alike are kept by a save and a new start.
TEST(FluidLinks, LinksToFilesNamedAlikeSurviveASave) {
  ScratchFolder folder;
  const std::string path = folder.File("FluidLinks.flk");
  const TLinkGroups groups = {{"Water", {{"Spec", "/home/u/docs/Spec.pdf", false}, {"spec", "/home/u/docs/spec.pdf", false}}}};
  SaveFluidLinks(path, groups);
  EXPECT_EQ(LoadFluidLinks(path), groups);
}

TEST(FluidLinks, GroupsCompareWithoutLetterCase) {
  TLinkGroups groups = {{"Water", {{"a", "/Docs/A.pdf", false}}}};
  EXPECT_EQ(FindLinkGroup(groups, "WATER"), &groups[0]);
  EXPECT_EQ(FindLinkGroup(groups, "Brine"), nullptr);
  EXPECT_EQ(&GetOrAddLinkGroup(groups, "water"), &groups[0]);
  GetOrAddLinkGroup(groups, "Brine");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1].Key, "Brine");

  EXPECT_TRUE(LinkInGroup({"other name", "/Docs/A.pdf", false}, groups[0]));
  EXPECT_FALSE(LinkInGroup({"a", "/docs/a.PDF", false}, groups[0]));

  const TInfoLink* link = &groups[0].Links[0];
  EXPECT_TRUE(RemoveLinkFromGroups(groups, link));
  EXPECT_TRUE(groups[0].Links.empty());
  const TInfoLink stranger;
  EXPECT_FALSE(RemoveLinkFromGroups(groups, &stranger));
}

// A section of count links for key, targets numbered from first.
std::string LinkSection(const std::string& key, int first, int count) {
  std::string text = "[" + key + "]\r\nNumLinks=" + std::to_string(count) + "\r\n";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text += "Link_" + n + "=https://e.com/" + std::to_string(first + i) + "\r\nIsWWW_" + n + "=1\r\n";
  }
  return text;
}

// Reading and writing keep to one limit: what is read past it (two sections
// of one group, or one section written by an earlier build) is counted and
// named, and what is written reads back whole.
TEST(FluidLinks, LinksPastAGroupsLimitAreCountedAndWhatIsWrittenReadsBackWhole) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"[Water] and [WATER] of 6000 each", LinkSection("Water", 0, 6000) + LinkSection("WATER", 6000, 6000)},
      {"one section of 12000", LinkSection("Water", 0, 12000)},
  };
  for (const auto& c : cases) {
    TLinksLeftOutList leftOut;
    const TLinkGroups groups = ParseFluidLinks(IniStore::Parse(c.text), &leftOut);
    ASSERT_EQ(groups.size(), 1u) << c.what;
    EXPECT_EQ(groups[0].Links.size(), static_cast<std::size_t>(MaxLinksPerGroup)) << c.what;
    EXPECT_EQ(groups[0].Links.back().Link, "https://e.com/9999") << c.what;
    EXPECT_EQ(leftOut, (TLinksLeftOutList{{"Water", 2000}})) << c.what;
    EXPECT_EQ(LinksLeftOutText(leftOut),
              "Links left out of \"Water\": 2000\nA fluid or fluid type keeps at most 10000 links.");

    ScratchFolder folder;
    const std::string path = folder.File("FluidLinks.flk");
    SaveFluidLinks(path, groups);
    EXPECT_NE(ReadAll(path).find("NumLinks=10000\r\n"), std::string::npos) << c.what;
    TLinksLeftOutList again;
    EXPECT_EQ(ParseFluidLinks(IniStore::Load(path), &again), groups) << c.what;
    EXPECT_TRUE(again.empty()) << c.what;
  }
}

TEST(FluidLinks, ExpandExePathReplacesEveryMacroWithEitherSeparator) {
  const struct {
    const char* link;
    const char* expanded;
  } cases[] = {
      {"$ExePath$\\Files\\a.pdf", "/home/u/Q/Files\\a.pdf"},
      {"$exepath$/Files/a.pdf", "/home/u/Q/Files/a.pdf"},
      {"x $EXEPATH$\\y $ExePath$\\z", "x /home/u/Q/y /home/u/Q/z"},
      {"$ExePath$", "$ExePath$"},
      {"https://example.com", "https://example.com"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandExePath(c.link, "/home/u/Q"), c.expanded) << c.link;
}

TEST(FluidLinks, ShareableFilesMatchTheirExtensionWithoutLetterCase) {
  EXPECT_EQ(SplitSharePatterns(" *.PDF, *.doc,,*.txt "), (std::vector<std::string>{"*.pdf", "*.doc", "*.txt"}));
  ScratchFolder folder;
  const auto patterns = SplitSharePatterns("*.pdf *.doc");
  EXPECT_TRUE(IsShareableFile(folder.Write("Sheet.PDF", "%PDF"), patterns));
  EXPECT_FALSE(IsShareableFile(folder.Write("sheet.xls", "x"), patterns));
  EXPECT_FALSE(IsShareableFile(folder.File("missing.pdf"), patterns));
  EXPECT_FALSE(IsShareableFile(folder.Write("dir.pdf/inner", "x").substr(0, folder.Path().size() + 7), patterns));
}

TEST(FluidLinks, DroppedFilesBecomeLinks) {
  ScratchFolder folder;
  const std::string shortcut =
      folder.Write("Supplier page.url", "[InternetShortcut]\r\nURL=https://example.com/brine\r\n");
  EXPECT_EQ(LinkFromDroppedFile(shortcut), (TInfoLink{"Supplier page", "https://example.com/brine", true}));
  const std::string document = folder.Write("Data sheet.pdf", "%PDF");
  EXPECT_EQ(LinkFromDroppedFile(document), (TInfoLink{"Data sheet", document, false}));
}

}  // namespace
}  // namespace quelvor
