/*
 * Tests how a program's fluid links are saved to one shared file that other programs may save at
 * the same time. MergeLinkGroups does a three-way merge: the links first read (base), the caller's
 * edited links (ours) and what is on disk now (theirs). Each TFluidLinksFile remembers what it
 * last loaded or saved and uses that as the base, so Load must come before Save. Save writes the
 * merged result back into the caller's groups and returns true only when the merge changed them.
 * It throws instead of writing when the file could not be read.
 */
#include "app/engine/UFluidLinksFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
  // In the merged list, theirs comes first and our additions follow. "both add" gives {kA,kC} plus
  // our kB, so {kA,kC,kB}. A renamed link keeps its target and moves after kC. A web host in other
  // letter case is the same target, so only kB is kept; a file name in other case is a different
  // file, so both stay.
  const Case cases[] = {
      {"both add", {{"G", {kA, kB}}}, {{"G", {kA, kC}}}, {{"G", {kA, kC, kB}}}},
      {"we remove, they add", {{"G", {}}}, {{"G", {kA, kC}}}, {{"G", {kC}}}},
      {"they remove, we add elsewhere", {{"G", {kA}}, {"H", {kB}}}, {{"G", {}}}, {{"G", {}}, {"H", {kB}}}},
      {"both add the same link", {{"G", {kA, kB}}}, {{"G", {kA, kB}}}, {{"G", {kA, kB}}}},
      {"we rename", {{"G", {{"renamed", kA.Link, true}}}}, {{"G", {kA, kC}}}, {{"G", {kC, {"renamed", kA.Link, true}}}}},
      {"both add a web address, its host in other letter case", {{"G", {kA, {"B", "HTTPS://B.EXAMPLE", true}}}},
       {{"G", {kA, kB}}}, {{"G", {kA, kB}}}},
      {"both add a file, named in other letter case", {{"G", {kA, {"C", "/docs/C.pdf", false}}}}, {{"G", {kA, kC}}},
       {{"G", {kA, kC, {"C", "/docs/C.pdf", false}}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(MergeLinkGroups(base, c.ours, c.theirs), c.merged) << c.what;
}

TEST(FluidLinksFile, TwoProgramsSavingInTurnKeepEachOthersLinks) {
  ScratchFolder folder;
  const std::string path = folder.File("FluidLinks.flk");
  // Two objects on one path act as two programs, each with its own merge base.
  TFluidLinksFile first(path), second(path);
  TLinkGroups firstLinks, secondLinks;
  // A missing file is not a problem: Load returns nothing and leaves the groups empty.
  ASSERT_FALSE(first.Load(firstLinks));
  ASSERT_FALSE(second.Load(secondLinks));

  firstLinks.push_back({"G", {kA}});
  // False: the file held nothing to merge into firstLinks.
  EXPECT_FALSE(first.Save(firstLinks));
  secondLinks.push_back({"H", {kB}});
  EXPECT_TRUE(second.Save(secondLinks)) << "the first program's links are merged in";
  // Save has replaced secondLinks with the merged groups.
  EXPECT_EQ(secondLinks, (TLinkGroups{{"G", {kA}}, {"H", {kB}}}));
  // The first program removes its link: the second one's stays.
  firstLinks[0].Links.clear();
  // True because the merge brings H back from the file, while kA, removed against the base, stays
  // removed.
  EXPECT_TRUE(first.Save(firstLinks));
  TLinkGroups read;
  TFluidLinksFile(path).Load(read);
  EXPECT_EQ(read, (TLinkGroups{{"H", {kB}}}));
  EXPECT_FALSE(first.Save(firstLinks)) << "nothing changed: nothing written";
}

// Two programs adding links back to back, each saving after every add: the
// file ends up with every link of both.
TEST(FluidLinksFile, ProgramsSavingAtOnceLoseNoLink) {
  ScratchFolder folder;
  const std::string path = folder.File("FluidLinks.flk");
  constexpr int kAdds = 100;
  const auto addLinks = [&](const std::string& who) {
    TFluidLinksFile file(path);
    TLinkGroups groups;
    if (file.Load(groups)) return false;
    for (int i = 0; i < kAdds; ++i) {
      GetOrAddLinkGroup(groups, "G").Links.push_back({who, "https://" + who + ".example/" + std::to_string(i), true});
      // Each save must merge the other child's links already on disk, or the final count falls
      // short.
      file.Save(groups);
    }
    return true;
  };
  std::vector<pid_t> programs;
  for (const char* who : {"a", "b"}) {
    // Each child leaves through _exit, so the parent's test state is not torn down twice; its
    // status is 0 only if Load succeeded and nothing threw.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool done = false;
      try {
        done = addLinks(who);
      } catch (...) {
      }
      ::_exit(done ? 0 : 1);
    }
    programs.push_back(pid);
  }
  for (const pid_t pid : programs) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TLinkGroups read;
  ASSERT_FALSE(TFluidLinksFile(path).Load(read));
  ASSERT_EQ(read.size(), 1u);
  // Both children wrote into group G: 2 × 100 = 200 links.
  EXPECT_EQ(read[0].Links.size(), 2u * kAdds);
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
  // A failed Load also clears the caller's groups.
  EXPECT_TRUE(links.empty());
  // Showing a fluid makes its group: nothing to save, so no error either.
  links.push_back({"G", {}});
  // A group with no links is not written, so it is no change.
  EXPECT_FALSE(file.Changed(links));
  EXPECT_FALSE(file.Save(links));
  links[0].Links.push_back(kA);
  EXPECT_TRUE(file.Changed(links));
  // With a real change, Save throws rather than overwrite what it could not read, and the
  // directory is left in place.
  EXPECT_THROW(file.Save(links), EvlkFileError);
  EXPECT_TRUE(std::filesystem::is_directory(path));

  // Readable again later: what the file holds by then is kept as well.
  std::filesystem::remove(path);
  folder.Write("FluidLinks.flk", "[H]\nNumLinks=1\nLinkName_0=b\nLink_0=https://b.example\nIsWWW_0=1\n");
  // True: the file's H is merged in, and the file's groups come before ours.
  EXPECT_TRUE(file.Save(links));
  TLinkGroups read;
  TFluidLinksFile(path).Load(read);
  EXPECT_EQ(read, (TLinkGroups{{"H", {kB}}, {"G", {kA}}}));
}

// A group another program filled up meanwhile takes none of ours: the merge
// counts them, and the save names them.
TEST(FluidLinksFile, AMergePastAGroupsLimitSaysWhatItLeavesOut) {
  TLinkGroups full{{"G", {}}};
  for (int i = 0; i < MaxLinksPerGroup; ++i) full[0].Links.push_back({"", "https://e.com/" + std::to_string(i), true});
  TLinksLeftOutList leftOut;
  // Theirs already holds MaxLinksPerGroup links in G, so kA and kB are both counted as left out.
  const TLinkGroups merged = MergeLinkGroups({{"G", {}}}, {{"G", {kA, kB}}}, full, &leftOut);
  EXPECT_EQ(merged, full);
  EXPECT_EQ(leftOut, (TLinksLeftOutList{{"G", 2}}));

  ScratchFolder folder;
  const std::string path = folder.File("FluidLinks.flk");
  TFluidLinksFile ours(path);
  TLinkGroups links;
  ASSERT_FALSE(ours.Load(links));
  // Another program fills the file after ours loaded it.
  SaveFluidLinks(path, full);
  links.push_back({"G", {kA}});
  EXPECT_TRUE(ours.Save(links));
  EXPECT_EQ(links, full);
  EXPECT_EQ(ours.TakeLeftOutNotice(),
            "These links were not saved:\nLinks left out of \"G\": 1\nA fluid or fluid type keeps at most 10000 links.");
  // Taking the notice clears it.
  EXPECT_EQ(ours.TakeLeftOutNotice(), "");
}

// A file holding more links than a group keeps (written by an earlier build)
// is read up to the limit, and the notice says so while the file still
// holds them all.
TEST(FluidLinksFile, ReadingPastAGroupsLimitIsNamedBeforeTheFileLosesThem) {
  ScratchFolder folder;
  // 10002 is MaxLinksPerGroup plus two, going by the notice's limit of 10000.
  std::string text = "[Water]\nNumLinks=10002\n";
  for (int i = 0; i < MaxLinksPerGroup + 2; ++i) text += "Link_" + std::to_string(i) + "=https://e.com/" + std::to_string(i) + "\n";
  const std::string path = folder.Write("FluidLinks.flk", text);
  TFluidLinksFile file(path);
  TLinkGroups links;
  ASSERT_FALSE(file.Load(links));
  EXPECT_EQ(links[0].Links.size(), static_cast<std::size_t>(MaxLinksPerGroup));
  EXPECT_EQ(file.TakeLeftOutNotice(), "\"" + path +
                                          "\" holds more links than are kept; they stay in the file until the links "
                                          "are next saved:\nLinks left out of \"Water\": 2\nA fluid or fluid type keeps at "
                                          "most 10000 links.");
  EXPECT_FALSE(file.Save(links)) << "nothing changed: the file is not written";
  // The unchanged file still holds all 10002 links.
  EXPECT_EQ(testing::ReadAll(path), text);
  // Named once: a later save of a change says nothing more of them.
  links.push_back({"G", {kA}});
  // False because nothing from disk changed links; the file is still written, and the two extra
  // links are dropped, as the read below shows.
  EXPECT_FALSE(file.Save(links));
  EXPECT_EQ(file.TakeLeftOutNotice(), "");
  TLinkGroups read;
  ASSERT_FALSE(TFluidLinksFile(path).Load(read));
  EXPECT_EQ(read, links);
}

}  // namespace
}  // namespace quelvor
