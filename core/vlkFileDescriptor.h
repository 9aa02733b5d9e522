#pragma once
// An open file descriptor closed when its owner goes: the one holder for
// descriptors the code opens with the system calls directly.

#include <unistd.h>

namespace quelvor {

class TFileDescriptor {
public:
  // Takes fd as returned by open(); a failed open (-1) is held as such.
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  TFileDescriptor(const TFileDescriptor &) = delete;
  TFileDescriptor &operator=(const TFileDescriptor &) = delete;

  int Get() const { return fd_; }

private:
  int fd_;
};

} // namespace quelvor
