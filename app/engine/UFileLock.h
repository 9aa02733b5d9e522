#pragma once
// An advisory lock beside a file that several running programs read, merge
// and replace ("<file>.lock"): held from before the read until after the
// rename, so that no program replaces the file with a version that lacks what
// another one wrote in between.

#include <chrono>
#include <optional>
#include <string>

#include "core/vlkFileUtil.h"

namespace quelvor {

// How long a save waits for another program's lock while that program does
// nothing to the file: a save takes milliseconds, so a lock held longer with
// no save under way (a stopped program) is reported rather than waited for.
inline constexpr std::chrono::milliseconds kLockPatience(500);
// How long a save waits in all for a holder that is busy saving (writing or
// syncing its temporary file on a slow disk, or replacing the file).
inline constexpr std::chrono::milliseconds kLongestLockWait(10000);
// A wait this long is said (a busy cursor, a word, Cancel); a shorter one,
// as two programs saving at once give, passes unseen.
inline constexpr std::chrono::milliseconds kLockWaitShownAfter(250);

// One pause of a save waiting for another program's lock.
struct TLockWaitStep {
  std::string Path;  // the file whose lock another program holds
  bool Shown = false;  // the wait is long enough to be said
  std::chrono::microseconds Interval{};
};

// How a save passes the time while another program holds a lock: the window
// keeps itself alive and offers Cancel, a program without one sleeps.
class TLockWaiter {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~TLockWaiter() = default;
  virtual Clock::time_point Now() const { return Clock::now(); }
  // Lets about step.Interval pass; false when the user gives the wait up.
  virtual bool Pause(const TLockWaitStep& step);
  // A wait that was shown is over (locked, given up or failed).
  virtual void WaitOver() {}
};

// Thrown when the user gave up waiting for another program's lock.
class ESaveWaitCancelled : public EvlkFileError {
 public:
  using EvlkFileError::EvlkFileError;
};

// The waits of one round of saves (one change, or all of them at exit): the
// locks taken on this thread while it exists wait through its waiter and
// share one longest wait, so that a program that holds several files delays
// the round once, not once per file. Once the user cancelled, the round's
// other locks are tried once without waiting.
class TLockWaitRound {
 public:
  explicit TLockWaitRound(TLockWaiter& waiter, std::chrono::milliseconds longestWait = kLongestLockWait);
  ~TLockWaitRound();
  TLockWaitRound(const TLockWaitRound&) = delete;
  TLockWaitRound& operator=(const TLockWaitRound&) = delete;

  // The round of this thread, or nothing.
  static TLockWaitRound* Current();

  TLockWaiter& Waiter() const { return waiter_; }
  bool Cancelled() const { return cancelled_; }
  void Cancel() { cancelled_ = true; }
  // The end of all waiting in this round; starts with its first wait.
  TLockWaiter::Clock::time_point Latest(TLockWaiter::Clock::time_point now);

 private:
  TLockWaiter& waiter_;
  std::chrono::milliseconds longestWait_;
  std::optional<TLockWaiter::Clock::time_point> latest_;
  bool cancelled_ = false;
  TLockWaitRound* outer_;
};

class TFileLock {
 public:
  // Waits for the lock on path + ".lock" (made, readable by the user alone,
  // when missing) up to patience after the holder was last seen busy: its
  // save of path under way (SaveUnderWay) or the file replaced; longestWait
  // (and the round's, when there is one) bounds the whole wait. Throws
  // EvlkFileError when the lock file cannot be used (a link, a folder, a file
  // the user may not read: the message names it) or another program holds
  // the lock all that time, ESaveWaitCancelled when the user gave up the
  // wait. On a file system without locks the file is used unlocked, as it
  // always was.
  explicit TFileLock(const std::string& path, std::chrono::milliseconds patience = kLockPatience,
                     std::chrono::milliseconds longestWait = kLongestLockWait);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace quelvor
