/*
 * Tests how the program keeps its temporary files away from other users. OthersMayRenameIn judges
 * from a folder's mode and owner whether someone else could rename entries in it.
 * KeepTemporaryFilesPrivate applies that judgement to TMPDIR. When the folder is shared, it points
 * TMPDIR, and XDG_RUNTIME_DIR if that was unset, to a private folder under XDG_DATA_HOME and
 * returns its path; otherwise it returns "" and leaves TMPDIR alone. ScopedEnvironment sets the
 * variables for each case and restores them when it goes out of scope.
 */
#include "core/vlkPrivateTemp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/core/ScratchFolder.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

using testing::ScratchFolder;

TEST(PrivateTemp, WhoMayRenameEntriesInAFolder) {
  constexpr uid_t user = 1000;
  struct Case {
    mode_t mode;
    uid_t owner;
    bool othersRename;
  };
  // By these cases a folder whose owner is neither the user nor root always counts, as its owner
  // may rename in it; otherwise only group or other write permission without the sticky bit lets
  // others rename.
  const Case cases[] = {
      {0700, user, false},   {0755, user, false},  {0775, user, true},   {0757, user, true},
      {01777, 0, false},     {01770, user, false}, {0777, 0, true},      {0770, 0, true},
      {0755, 0, false},      {0700, 1001, true},   {01777, 1001, true},  {0755, 1001, true},
  };
  for (const Case& c : cases) {
    // Only the type, mode and owner are set; everything else stays zero.
    struct stat folder {};
    folder.st_mode = S_IFDIR | c.mode;
    folder.st_uid = c.owner;
    EXPECT_EQ(OthersMayRenameIn(folder, user), c.othersRename) << std::oct << c.mode << std::dec << " of " << c.owner;
  }
}

// Sets the variables for one test and puts back what was there.
class ScopedEnvironment {
 public:
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  void Set(const std::string& name, const std::optional<std::string>& value) {
    // Only the first Set of a name records its old value, so the destructor restores what was
    // there before the test rather than an earlier value the test itself set.
    if (!saved_.contains(name)) {
      const char* const was = std::getenv(name.c_str());
      saved_[name] = was ? std::optional<std::string>(was) : std::nullopt;
    }
    value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

std::string Env(const char* name) {
  const char* const value = std::getenv(name);
  // An unset variable reads as "(unset)", so a check can tell it from an empty one.
  return value ? value : "(unset)";
}

TEST(PrivateTemp, ASharedTemporaryFolderIsLeftForTheUsersOwn) {
  namespace fs = std::filesystem;
  struct Case {
    mode_t mode;
    bool moves;
  };
  // Only folders that others may write without the sticky bit are left; a sticky world-writable
  // folder owned by the user is kept.
  for (const Case c : {Case{0775, true}, Case{0777, true}, Case{01777, false}, Case{0700, false}, Case{0755, false}}) {
    ScratchFolder scratch;
    const std::string temp = scratch.Path() + "tmp";
    fs::create_directory(temp);
    ::chmod(temp.c_str(), c.mode);
    ScopedEnvironment environment;
    environment.Set("TMPDIR", temp);
    environment.Set("XDG_DATA_HOME", scratch.Path() + "data");
    environment.Set("XDG_RUNTIME_DIR", std::nullopt);
    const std::string taken = KeepTemporaryFilesPrivate();
    SCOPED_TRACE(std::to_string(c.mode));
    if (!c.moves) {
      EXPECT_EQ(taken, "");
      EXPECT_EQ(Env("TMPDIR"), temp);
      EXPECT_EQ(Env("XDG_RUNTIME_DIR"), "(unset)");
      // When nothing moves, the data folder is not even created.
      EXPECT_FALSE(fs::exists(scratch.Path() + "data"));
      continue;
    }
    const std::string own = scratch.Path() + "data/Veltor/Quelvor/Temporary";
    EXPECT_EQ(taken, own);
    EXPECT_EQ(Env("TMPDIR"), own);
    EXPECT_EQ(Env("XDG_RUNTIME_DIR"), own);
    struct stat info {};
    // lstat, so the private folder itself must not be a link; it must also be a 0700 folder of the
    // effective user.
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
  }
}

TEST(PrivateTemp, OnlyAFolderOfTheUsersAloneIsTaken) {
  namespace fs = std::filesystem;
  ScratchFolder scratch;
  const std::string temp = scratch.Path() + "tmp";
  fs::create_directory(temp);
  ::chmod(temp.c_str(), 0777);
  ScopedEnvironment environment;
  environment.Set("TMPDIR", temp);
  environment.Set("XDG_DATA_HOME", scratch.Path() + "data");
  environment.Set("XDG_RUNTIME_DIR", "/run/user/elsewhere");
  const std::string data = scratch.Path() + "data/Veltor/Quelvor/";
  fs::create_directories(data);
  ::chmod(data.c_str(), 0700);
  // A link at the name, a folder others may read or write: not taken, TMPDIR stays.
  fs::create_directory(scratch.Path() + "elsewhere");
  fs::create_directory_symlink(scratch.Path() + "elsewhere", data + "Temporary");
  EXPECT_EQ(KeepTemporaryFilesPrivate(), "");
  EXPECT_EQ(Env("TMPDIR"), temp);
  fs::remove(data + "Temporary");
  fs::create_directory(data + "Temporary");
  ::chmod((data + "Temporary").c_str(), 0750);
  EXPECT_EQ(KeepTemporaryFilesPrivate(), "");
  EXPECT_EQ(Env("TMPDIR"), temp);
  ::chmod((data + "Temporary").c_str(), 0700);
  // An existing folder of mode 0700 at that name is taken as it is and becomes TMPDIR.
  EXPECT_EQ(KeepTemporaryFilesPrivate(), data + "Temporary");
  EXPECT_EQ(Env("TMPDIR"), data + "Temporary");
  EXPECT_EQ(Env("XDG_RUNTIME_DIR"), "/run/user/elsewhere");  // set by the user: kept
}

// TMPDIR names a link to a folder of the user's alone. His own link is
// followed and the folder kept; another user's is not taken (he could point
// it elsewhere later): the user's own private folder is.
TEST(PrivateTemp, ATemporaryFolderReachedThroughAnotherUsersLinkIsNotTaken) {
  // Giving a link to another user with lchown needs root, so without it the test is skipped.
  if (::geteuid() != 0) GTEST_SKIP() << "another user's link needs root";
  namespace fs = std::filesystem;
  for (const bool others : {false, true}) {
    SCOPED_TRACE(others ? "another user's link" : "the user's own link");
    ScratchFolder scratch;
    const std::string own = scratch.Path() + "own", link = scratch.Path() + "tmp";
    fs::create_directory(own);
    ::chmod(own.c_str(), 0700);
    fs::create_directory_symlink(own, link);
    if (others) ::lchown(link.c_str(), testing::kUnprivilegedUser, testing::kUnprivilegedUser);
    ScopedEnvironment environment;
    environment.Set("TMPDIR", link);
    environment.Set("XDG_DATA_HOME", scratch.Path() + "data");
    environment.Set("XDG_RUNTIME_DIR", "/run/user/elsewhere");
    const std::string taken = KeepTemporaryFilesPrivate();
    const std::string privateFolder = scratch.Path() + "data/Veltor/Quelvor/Temporary";
    // The user's own link to a private folder leaves TMPDIR alone; another user's link makes the
    // private folder be taken instead.
    EXPECT_EQ(taken, others ? privateFolder : "");
    EXPECT_EQ(Env("TMPDIR"), others ? privateFolder : link);
  }
}

}  // namespace
}  // namespace quelvor
