#include "app/engine/UFileLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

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

// A per-user folder made read-only while the program runs refuses the lock
// file: the message names that folder and the cause, not a lock file that
// does not exist.
TEST(FileLock, AFolderThatRefusesTheLockFileIsNamedWithTheCause) {
  ScratchFolder folder;
  const std::string user = folder.Path() + "Quelvor";
  fs::create_directory(user);
  const std::string path = user + "/Quelvor.ini";
  testing::GiveToUnprivilegedUser(folder.Path());
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    ::chmod(user.c_str(), 0500);
    try {
      const TFileLock lock(path, std::chrono::milliseconds(0));
    } catch (const EvlkFileError& error) {
      const std::string text = error.what();
      std::fprintf(stderr, "%s\n", text.c_str());
      return text.find("its folder \"" + user + "\" cannot be written: Permission denied") != std::string::npos &&
             text.find(".lock") == std::string::npos;
    }
    return false;
  }));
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

// Another program holds the lock while its save writes or syncs its
// temporary file (held by the writer, named as the writer names it) for
// longer than the patience: a slow disk, not a stopped program.
class SlowSave {
 public:
  SlowSave(const std::string& path, std::chrono::milliseconds duration) : lock_(std::in_place, path) {
    const std::string temporary = fs::path(path).parent_path() / ("." + fs::path(path).filename().string() + ".tmp5a1e");
    thread_ = std::thread([this, path, temporary, duration] {
      const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      ::flock(fd, LOCK_EX);
      std::this_thread::sleep_for(duration);
      fs::rename(temporary, path);
      ::close(fd);
      lock_.reset();
    });
  }
  ~SlowSave() { thread_.join(); }
  SlowSave(const SlowSave&) = delete;
  SlowSave& operator=(const SlowSave&) = delete;

 private:
  std::optional<TFileLock> lock_;
  std::thread thread_;
};

TEST(FileLock, ASaveUnderWayIsWaitedForAndOnlyUpToTheLongestWait) {
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    milliseconds saveTakes, longestWait;
    bool locks;
  };
  const Case cases[] = {
      {"a save of 1.5 s", milliseconds(1500), kLongestLockWait, true},
      {"a save longer than the longest wait", milliseconds(2500), milliseconds(1200), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string path = folder.Write("Quelvor.ini", "old");
    const SlowSave other(path, c.saveTakes);
    std::this_thread::sleep_for(milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    std::string message;
    try {
      const TFileLock lock(path, kLockPatience, c.longestWait);
      const auto waited = std::chrono::steady_clock::now() - start;
      EXPECT_GT(waited, milliseconds(1200));
    } catch (const EvlkFileError& error) {
      message = error.what();
      const auto waited = std::chrono::steady_clock::now() - start;
      EXPECT_GT(waited, c.longestWait - milliseconds(100));
      EXPECT_LT(waited, c.longestWait + milliseconds(500));
    }
    EXPECT_EQ(message.empty(), c.locks) << message;
    if (!c.locks) {
      EXPECT_NE(message.find("another program keeps it locked"), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace quelvor
