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
#include <vector>

#include "core/vlkFileUtil.h"
#include "tests/app/engine/StoppedSave.h"
#include "tests/core/ScratchFolder.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

using testing::StoppedSave;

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

// A waiter on a clock of its own: each pause moves it on by the pause's
// interval, and what the window would show is recorded.
struct ClockedWaiter : TLockWaiter {
  Clock::time_point Now() const override { return now; }
  bool Pause(const TLockWaitStep& step) override {
    if (step.Shown && !shownAfter) shownAfter = now - start;
    if (step.Shown) shownPaths.push_back(step.Path);
    now += step.Interval;
    return !cancelAfter || now - start < *cancelAfter;
  }
  void WaitOver() override { ++waitsOver; }
  std::chrono::milliseconds Waited() const { return std::chrono::duration_cast<std::chrono::milliseconds>(now - start); }

  Clock::time_point start = Clock::now();
  Clock::time_point now = start;
  std::optional<std::chrono::milliseconds> cancelAfter;
  std::optional<Clock::duration> shownAfter;
  std::vector<std::string> shownPaths;
  int waitsOver = 0;
};

// A wait is said only once it lasts (two programs saving at once pass
// unseen), ends with the patience for an idle holder or the longest wait
// for a stopped save, and the user may cancel it; whatever ends it, what
// was shown goes.
TEST(FileLock, ALastingWaitIsShownAndMayBeCancelled) {
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    bool saveUnderWay;
    std::optional<milliseconds> cancelAfter;
    milliseconds ends;
    bool cancelled;
  };
  const Case cases[] = {
      {"an idle holder", false, std::nullopt, kLockPatience, false},
      {"a stopped save", true, std::nullopt, kLongestLockWait, false},
      {"a stopped save, cancelled", true, milliseconds(2000), milliseconds(2000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string path = folder.Write("FluidLinks.flk", "old");
    std::optional<TFileLock> idle;
    std::optional<StoppedSave> stopped;
    if (c.saveUnderWay) {
      stopped.emplace(path);
    } else {
      idle.emplace(path);
    }
    ClockedWaiter waiter;
    waiter.cancelAfter = c.cancelAfter;
    const TLockWaitRound round(waiter);
    try {
      const TFileLock lock(path);
      ADD_FAILURE() << "locked";
    } catch (const EvlkFileError& error) {
      const std::string message = error.what();
      EXPECT_EQ(dynamic_cast<const ESaveWaitCancelled*>(&error) != nullptr, c.cancelled) << message;
      EXPECT_NE(message.find(c.cancelled ? "the wait for another program's save was cancelled"
                                         : "another program keeps it locked"),
                std::string::npos)
          << message;
    }
    EXPECT_GE(waiter.Waited(), c.ends);
    EXPECT_LT(waiter.Waited(), c.ends + milliseconds(50));
    ASSERT_TRUE(waiter.shownAfter);
    EXPECT_GE(*waiter.shownAfter, kLockWaitShownAfter);
    EXPECT_LT(*waiter.shownAfter, kLockWaitShownAfter + milliseconds(20));
    EXPECT_EQ(waiter.shownPaths.front(), path);
    EXPECT_EQ(waiter.waitsOver, 1);
  }
  // A holder that lets go within a moment is never shown.
  ScratchFolder folder;
  const std::string path = folder.Write("Quelvor.ini", "old");
  std::optional<TFileLock> brief(std::in_place, path);
  struct LettingGo : ClockedWaiter {
    bool Pause(const TLockWaitStep& step) override {
      if (now - start > std::chrono::milliseconds(100)) held->reset();
      return ClockedWaiter::Pause(step);
    }
    std::optional<TFileLock>* held = nullptr;
  } waiter;
  waiter.held = &brief;
  const TLockWaitRound round(waiter);
  EXPECT_NO_THROW(const TFileLock lock(path));
  EXPECT_FALSE(waiter.shownAfter);
  EXPECT_EQ(waiter.waitsOver, 0);
}

// The files of one round share the longest wait: a program stopped inside
// its saves of two files delays the round once, and once the user cancelled
// the wait, the round's other files are given up without one.
TEST(FileLock, TheFilesOfARoundWaitOnceTogether) {
  using std::chrono::milliseconds;
  for (const std::optional<milliseconds> cancelAfter : {std::optional<milliseconds>(), std::optional(milliseconds(1500))}) {
    SCOPED_TRACE(cancelAfter ? "cancelled" : "waited out");
    ScratchFolder folder;
    const std::string paths[] = {folder.Write("Quelvor.ini", "old"), folder.Write("FluidLinks.flk", "old")};
    const StoppedSave settings(paths[0]), links(paths[1]);
    ClockedWaiter waiter;
    waiter.cancelAfter = cancelAfter;
    const TLockWaitRound round(waiter);
    int cancelled = 0;
    for (const std::string& path : paths) {
      try {
        const TFileLock lock(path);
        ADD_FAILURE() << path << " locked";
      } catch (const ESaveWaitCancelled&) {
        ++cancelled;
      } catch (const EvlkFileError&) {
      }
    }
    const milliseconds ends = cancelAfter ? *cancelAfter : kLongestLockWait;
    EXPECT_GE(waiter.Waited(), ends);
    EXPECT_LT(waiter.Waited(), ends + milliseconds(50));
    EXPECT_EQ(cancelled, cancelAfter ? 2 : 0);
    EXPECT_TRUE(round.Cancelled() == cancelAfter.has_value());
  }
}

}  // namespace
}  // namespace quelvor
