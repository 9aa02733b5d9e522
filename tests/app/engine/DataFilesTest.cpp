/*
 * Checks how the per-user data files are named, copied from the program folder on first start, and
 * kept private to the user. Each test builds an Installation with the three shipped files, derives
 * the per-user paths with PerUserDataFiles, and then calls CopyMissingDataFiles or one of the
 * writers against a scratch home folder. A forked child that loops on RemoveAbandonedSaves checks
 * that clean-up and copying running at once lose nothing. Further tests cover a missing shipped
 * file, the permissions left on copies and saved files, and a dangling link where a copy belongs.
 */
#include "app/engine/UQuelvorCommon.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/engine/CvlkPipeLine.h"
#include "app/engine/UFluidLinksFile.h"
#include "app/engine/ULanguageSetting.h"
#include "app/engine/UNotepadPreferences.h"
#include "app/engine/UUnitSelection.h"
#include "core/vlkSHFolder.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScratchFolder;

// A program folder with the three shipped files.
struct Installation {
  // Stands for the installed program's folder, the source of every copy.
  ScratchFolder program;
  // Stands for the per-user data root that the copies and saves go to.
  ScratchFolder home;
  Installation() {
    program.Write("Pipes.dat", "[Steel]\r\nNTypes=0\r\n");
    program.Write("FluidLinks.flk", "[Water]\r\nCount=0\r\n");
    program.Write("Fittings.dat", "[Fittings]\r\nNFittings=14\r\n");
  }
};

TEST(DataFiles, PerUserPathsJoinTheFolder) {
  // The folder is given with and without a trailing slash, and both must give the same joined
  // paths.
  for (const char* folder : {"/home/u/.local/share/Veltor/Quelvor", "/home/u/.local/share/Veltor/Quelvor/"}) {
    const TDataFiles files = PerUserDataFiles(folder);
    EXPECT_EQ(files.Settings, "/home/u/.local/share/Veltor/Quelvor/Quelvor.ini");
    EXPECT_EQ(files.Pipes, "/home/u/.local/share/Veltor/Quelvor/Pipes.dat");
    EXPECT_EQ(files.FluidLinks, "/home/u/.local/share/Veltor/Quelvor/FluidLinks.flk");
    EXPECT_EQ(files.Fittings, "/home/u/.local/share/Veltor/Quelvor/Fittings.dat");
    // Unlike the other entries, this one is a bare name that is not joined to the folder.
    EXPECT_EQ(files.LinksInstall, "FluidLinks.install");
  }
}

TEST(DataFiles, FirstStartCopiesTheShippedFilesOnceAndNeverAgain) {
  Installation installation;
  // A null result from getenv becomes an empty string, so the unset case can be restored below.
  const std::string previous = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  ::setenv("XDG_DATA_HOME", installation.home.Path().c_str(), 1);
  const std::string userFolder = GetUserDataFolder();
  // The variable is restored before the assertion, so a failing ASSERT cannot leave it pointing
  // into the scratch folder.
  previous.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
  ASSERT_EQ(userFolder, installation.home.Path() + "Veltor/Quelvor/");

  const TDataFiles files = PerUserDataFiles(userFolder);
  EXPECT_EQ(CopyMissingDataFiles(installation.program.Path(), files),
            (std::vector<std::string>{"Pipes.dat", "FluidLinks.flk", "Fittings.dat"}));
  EXPECT_EQ(ReadAll(files.Pipes), "[Steel]\r\nNTypes=0\r\n");
  EXPECT_EQ(ReadAll(files.Fittings), "[Fittings]\r\nNFittings=14\r\n");

  // The user edits a file; a later start changes nothing.
  installation.home.Write("Veltor/Quelvor/Pipes.dat", "[Mine]\r\n");
  // The shipped file changes, but the existing copy must stay as the user already has it.
  installation.program.Write("Fittings.dat", "[Fittings]\r\nNFittings=3\r\n");  // a newer program
  EXPECT_TRUE(CopyMissingDataFiles(installation.program.Path(), files).empty());
  EXPECT_EQ(ReadAll(files.Pipes), "[Mine]\r\n");
  EXPECT_EQ(ReadAll(files.Fittings), "[Fittings]\r\nNFittings=14\r\n");

  // Only the copies are left in the folder, no temporary files.
  int entries = 0;
  // Anything that is not a regular file adds 100, so a leftover folder or link cannot go
  // unnoticed; a total of 3 means exactly the three copies.
  for (const auto& entry : fs::directory_iterator(userFolder)) entries += entry.is_regular_file() ? 1 : 100;
  EXPECT_EQ(entries, 3);
}

// Two first starts at once: one start's clean-up never takes the copy the
// other is making, so every data file is there after both.
TEST(DataFiles, TwoFirstStartsAtOnceLoseNoDataFile) {
  Installation installation;
  // An 8 MiB file keeps the copy running long enough for the child's clean-up loop to act during
  // it.
  installation.program.Write("Pipes.dat", std::string(8 << 20, 'p'));
  const std::string user = installation.home.Path() + "user/";
  const TDataFiles files = PerUserDataFiles(user);
  int missing = 0;
  for (int round = 0; round < 50; ++round) {
    fs::remove_all(user);
    fs::create_directories(user);
    int ready[2];
    // The pipe makes the parent wait until the child has started before it begins copying.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
      (void)!::write(ready[1], "r", 1);
      // The child never leaves this loop; the parent ends it with SIGKILL once the copy returns.
      for (;;) RemoveAbandonedSaves(files);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    CopyMissingDataFiles(installation.program.Path(), files);
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    // A round counts as missing when Pipes.dat is absent or shorter than 8 << 20 = 8388608 bytes.
    missing += fs::exists(files.Pipes) && fs::file_size(files.Pipes) == (8u << 20) ? 0 : 1;
  }
  EXPECT_EQ(missing, 0);
}

TEST(DataFiles, AFileMissingInTheProgramFolderIsSkipped) {
  Installation installation;
  fs::remove(installation.program.File("FluidLinks.flk"));
  const TDataFiles files = PerUserDataFiles(installation.home.Path());
  EXPECT_EQ(CopyMissingDataFiles(installation.program.Path(), files),
            (std::vector<std::string>{"Pipes.dat", "Fittings.dat"}));
  EXPECT_FALSE(fs::exists(files.FluidLinks));
}

TEST(DataFiles, CopiesAreTheUsersToChange) {
  Installation installation;
  // The shipped file is read-only, yet the copy must still come out as owner read and write only.
  fs::permissions(installation.program.File("Pipes.dat"), fs::perms::owner_read | fs::perms::group_read);
  const TDataFiles files = PerUserDataFiles(installation.home.Path());
  CopyMissingDataFiles(installation.program.Path(), files);
  EXPECT_EQ(fs::status(files.Pipes).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Every writer of a per-user file leaves it to the user alone, in a folder
// others may read and over a file that was readable by everyone.
TEST(DataFiles, EveryWriterLeavesTheUsersFilesPrivate) {
  Installation installation;
  // The home folder gets mode 0755 and the settings file 0644, so that any writer that kept those
  // modes would fail the check below.
  fs::permissions(installation.home.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
  const TDataFiles files = PerUserDataFiles(installation.home.Path());
  installation.home.Write("Quelvor.ini", "[Units]\r\n");
  fs::permissions(files.Settings, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read);

  const std::pair<const char*, std::function<void()>> writers[] = {
      {"units", [&] { SaveUnitsToIni(files.Settings, TUnitSelection{}); }},
      {"language", [&] { WriteLanguageID(files.Settings, "de"); }},
      {"notepad", [&] { SaveNotepadPreferences(files.Settings, TNotepadPreferences{}); }},
      {"links",
       [&] {
         TLinkGroups groups{{"Water", {{"Sheet", "https://example.org/water.pdf", true}}}};
         TFluidLinksFile(files.FluidLinks).Save(groups);
       }},
      {"pipes", [&] { TPipes{}.SaveToFile(files.Pipes, "en"); }},
      {"fittings", [&] { SaveDefaultFittings(files.Fittings, TvlkPipeLine{}); }},
  };
  // With umask 022, new files would default to 0644, so 0600 shows that each writer sets the mode
  // itself.
  const mode_t oldMask = ::umask(022);
  for (const auto& [name, write] : writers) {
    write();
    for (const std::string* file : {&files.Settings, &files.FluidLinks, &files.Pipes, &files.Fittings}) {
      // Files that no writer has made yet are skipped; the check after the loop confirms that all
      // of them were made in the end.
      if (!fs::exists(*file)) continue;
      EXPECT_EQ(fs::status(*file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
          << name << ": " << *file;
    }
  }
  ::umask(oldMask);
  EXPECT_TRUE(fs::exists(files.FluidLinks) && fs::exists(files.Pipes) && fs::exists(files.Fittings));
}

TEST(DataFiles, ADanglingLinkInThePerUserFolderIsNotFollowed) {
  Installation installation;
  ScratchFolder elsewhere;
  const std::string outside = elsewhere.File("outside.dat");
  // The target path is a link to a file that does not exist, so the copy must refuse it and must
  // not create the file the link points to.
  fs::create_symlink(outside, installation.home.File("Pipes.dat"));
  EXPECT_FALSE(CopyFileIfMissing(installation.program.File("Pipes.dat"), installation.home.File("Pipes.dat")));
  EXPECT_FALSE(fs::exists(outside));
}

}  // namespace
}  // namespace quelvor
