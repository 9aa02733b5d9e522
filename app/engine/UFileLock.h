#pragma once
// An advisory lock beside a file that several running programs read, merge
// and replace ("<file>.lock"): held from before the read until after the
// rename, so that no program replaces the file with a version that lacks what
// another one wrote in between.

#include <chrono>
#include <string>

namespace quelvor {

// How long a save waits for another program's save to finish: theirs takes
// milliseconds, and the window waits on its own thread, so a lock held longer
// without the file changing (a stopped program) is reported rather than
// waited for.
inline constexpr std::chrono::milliseconds kLockPatience(500);

class TFileLock {
 public:
  // Waits for the lock on path + ".lock" (made, readable by the user alone,
  // when missing) up to patience after the holder last replaced the file. Throws EvlkFileError when the lock file
  // cannot be used (a link, a folder, a file the user may not read: the
  // message names it) or another program holds the lock all that time. On a
  // file system without locks the file is used unlocked, as it always was.
  explicit TFileLock(const std::string& path, std::chrono::milliseconds patience = kLockPatience);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace quelvor
