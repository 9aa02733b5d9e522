#include "app/engine/UFluidLinksFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/vlkFileUtil.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ScratchFolder;

const TInfoLink kA{"a", "https://a.example", true};
const TInfoLink kB{"b", "https://b.example", true};
const TInfoLink kC{"c", "/docs/c.pdf", false};

TEST(FluidLinksFile, MergeAppliesOnlyWhatThisProgramChanged) {
  const TLinkGroups base{{"G", {kA}}};
  struct Case {
    const char* what;
    TLinkGroups ours, theirs, merged;
  };
  const Case cases[] = {
      {"both add", {{"G", {kA, kB}}}, {{"G", {kA, kC}}}, {{"G", {kA, kC, kB}}}},
      {"we remove, they add", {{"G", {}}}, {{"G", {kA, kC}}}, {{"G", {kC}}}},
      {"they remove, we add elsewhere", {{"G", {kA}}, {"H", {kB}}}, {{"G", {}}}, {{"G", {}}, {"H", {kB}}}},
      {"both add the same link", {{"G", {kA, kB}}}, {{"G", {kA, kB}}}, {{"G", {kA, kB}}}},
      {"we rename", {{"G", {{"renamed", kA.Link, true}}}}, {{"G", {kA, kC}}}, {{"G", {kC, {"renamed", kA.Link, true}}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(MergeLinkGroups(base, c.ours, c.theirs), c.merged) << c.what;
}

TEST(FluidLinksFile, TwoProgramsSavingInTurnKeepEachOthersLinks) {
  ScratchFolder folder;
  const std::string path = folder.File("FluidLinks.flk");
  TFluidLinksFile first(path), second(path);
  TLinkGroups firstLinks, secondLinks;
  ASSERT_FALSE(first.Load(firstLinks));
  ASSERT_FALSE(second.Load(secondLinks));

  firstLinks.push_back({"G", {kA}});
  EXPECT_FALSE(first.Save(firstLinks));
  secondLinks.push_back({"H", {kB}});
  EXPECT_TRUE(second.Save(secondLinks)) << "the first program's links are merged in";
  EXPECT_EQ(secondLinks, (TLinkGroups{{"G", {kA}}, {"H", {kB}}}));
  // The first program removes its link: the second one's stays.
  firstLinks[0].Links.clear();
  EXPECT_TRUE(first.Save(firstLinks));
  TLinkGroups read;
  TFluidLinksFile(path).Load(read);
  EXPECT_EQ(read, (TLinkGroups{{"G", {}}, {"H", {kB}}}));
  EXPECT_FALSE(first.Save(firstLinks)) << "nothing changed: nothing written";
}

TEST(FluidLinksFile, AFileThatCouldNotBeReadIsNeverSavedOver) {
  ScratchFolder folder;
  const std::string path = folder.File("FluidLinks.flk");
  std::filesystem::create_directory(path);  // unreadable, also for root
  TFluidLinksFile file(path);
  TLinkGroups links{{"G", {kA}}};
  const std::optional<std::string> problem = file.Load(links);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find(path), std::string::npos) << *problem;
  EXPECT_TRUE(links.empty());
  links.push_back({"G", {kA}});
  EXPECT_THROW(file.Save(links), EvlkFileError);
  EXPECT_TRUE(std::filesystem::is_directory(path));

  // Readable again later: what the file holds by then is kept as well.
  std::filesystem::remove(path);
  folder.Write("FluidLinks.flk", "[H]\nNumLinks=1\nLinkName_0=b\nLink_0=https://b.example\nIsWWW_0=1\n");
  EXPECT_TRUE(file.Save(links));
  TLinkGroups read;
  TFluidLinksFile(path).Load(read);
  EXPECT_EQ(read, (TLinkGroups{{"H", {kB}}, {"G", {kA}}}));
}

}  // namespace
}  // namespace quelvor
