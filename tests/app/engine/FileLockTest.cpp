#include "app/engine/UFileLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/vlkFileUtil.h"
#include "tests/core/ScratchFolder.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// Whatever stands where the lock file belongs is refused and named, so that
// the user knows which file keeps the program from saving; a link's target
// is never made.
TEST(FileLock, WhatStandsInTheLockFilesPlaceIsNamed) {
  struct Case {
    const char* what;
    std::function<void(const ScratchFolder&, const std::string& lock)> make;
  };
  const Case cases[] = {
      {"a symbolic link to a file",
       [](const ScratchFolder& folder, const std::string& lock) {
         fs::create_symlink(folder.Write("elsewhere", ""), lock);
       }},
      {"a dangling symbolic link",
       [](const ScratchFolder& folder, const std::string& lock) { fs::create_symlink(folder.File("nowhere"), lock); }},
      {"a folder", [](const ScratchFolder&, const std::string& lock) { fs::create_directory(lock); }},
      {"a FIFO", [](const ScratchFolder&, const std::string& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    const std::string path = folder.File("Quelvor.ini");
    c.make(folder, path + ".lock");
    try {
      const TFileLock lock(path, std::chrono::milliseconds(0));
      ADD_FAILURE() << c.what << " served as the lock file";
    } catch (const EvlkFileError& error) {
      EXPECT_NE(std::string(error.what()).find("\"" + path + ".lock\""), std::string::npos) << c.what << ": "
                                                                                          << error.what();
    }
    EXPECT_FALSE(fs::exists(folder.File("nowhere"))) << c.what;
  }
}

// flock needs no write access: a lock file the user may only read locks.
TEST(FileLock, ALockFileTheUserMayOnlyReadLocks) {
  ScratchFolder folder;
  const std::string path = folder.File("FluidLinks.flk");
  ::close(::open((path + ".lock").c_str(), O_CREAT | O_WRONLY, 0400));
  testing::GiveToUnprivilegedUser(folder.Path());
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    const TFileLock held(path);
    try {
      const TFileLock second(path, std::chrono::milliseconds(0));
    } catch (const EvlkFileError&) {
      return true;  // held: another save waits
    }
    return false;
  }));
}

}  // namespace
}  // namespace quelvor
