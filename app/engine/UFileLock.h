#pragma once
// An advisory lock beside a file that several running programs read, merge
// and replace ("<file>.lock"): held from before the read until after the
// rename, so that no program replaces the file with a version that lacks what
// another one wrote in between.

#include <chrono>
#include <string>

namespace quelvor {

// How long a save waits for another program's lock while that program does
// nothing to the file: a save takes milliseconds, so a lock held longer with
// no save under way (a stopped program) is reported rather than waited for.
inline constexpr std::chrono::milliseconds kLockPatience(500);
// How long a save waits in all for a holder that is busy saving (writing or
// syncing its temporary file on a slow disk, or replacing the file).
inline constexpr std::chrono::milliseconds kLongestLockWait(10000);

class TFileLock {
 public:
  // Waits for the lock on path + ".lock" (made, readable by the user alone,
  // when missing) up to patience after the holder was last seen busy: its
  // save of path under way (SaveUnderWay) or the file replaced; longestWait
  // bounds the whole wait. Throws EvlkFileError when the lock file cannot be
  // used (a link, a folder, a file the user may not read: the message names
  // it) or another program holds the lock all that time. On a file system
  // without locks the file is used unlocked, as it always was.
  explicit TFileLock(const std::string& path, std::chrono::milliseconds patience = kLockPatience,
                     std::chrono::milliseconds longestWait = kLongestLockWait);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace quelvor
