#pragma once
// Another program stopped inside its save of a file: its lock and its
// temporary file (named as the writer names it) held, so the save looks under
// way for as long as this lasts.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/engine/UFileLock.h"

namespace quelvor::testing {

class StoppedSave {
 public:
  explicit StoppedSave(const std::string& path) : lock_(path) {
    const std::filesystem::path file(path);
    temporary_ = file.parent_path() / ("." + file.filename().string() + ".tmp5a1e");
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ::flock(fd_, LOCK_EX);
  }
  ~StoppedSave() {
    ::close(fd_);
    std::filesystem::remove(temporary_);
  }
  StoppedSave(const StoppedSave&) = delete;
  StoppedSave& operator=(const StoppedSave&) = delete;

 private:
  TFileLock lock_;
  std::string temporary_;
  int fd_ = -1;
};

}  // namespace quelvor::testing
