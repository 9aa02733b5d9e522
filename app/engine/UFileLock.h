#pragma once
// An advisory lock beside a file that several running programs read, merge
// and replace ("<file>.lock"): held from before the read until after the
// rename, so that no program replaces the file with a version that lacks what
// another one wrote in between.

#include <chrono>
#include <string>

namespace quelvor {

class TFileLock {
 public:
  // Waits up to patience for the lock on path + ".lock" (made, readable by
  // the user alone, when missing). Throws EvlkFileError when the lock file
  // cannot be opened or another program holds the lock all that time. On a
  // file system without locks the file is used unlocked, as it always was.
  explicit TFileLock(const std::string& path, std::chrono::milliseconds patience = std::chrono::seconds(10));
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace quelvor
