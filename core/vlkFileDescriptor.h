#pragma once
// An open file descriptor closed when its owner goes: the one holder for
// descriptors the code opens with the system calls directly.

#include <unistd.h>

#include <utility>

namespace quelvor {

class TFileDescriptor {
public:
  // Takes fd as returned by open(); a failed open (-1) is held as such.
  TFileDescriptor() = default;
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  TFileDescriptor(const TFileDescriptor &) = delete;
  TFileDescriptor &operator=(const TFileDescriptor &) = delete;
  TFileDescriptor(TFileDescriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  TFileDescriptor &operator=(TFileDescriptor &&other) noexcept {
    if (this != &other) {
      if (fd_ >= 0)
        ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

  int Get() const { return fd_; }

private:
  int fd_ = -1;
};

} // namespace quelvor
