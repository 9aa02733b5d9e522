#include "app/engine/UFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "core/vlkFileUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

constexpr std::chrono::milliseconds kRetryInterval(10);

bool LocksUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

}  // namespace

TFileLock::TFileLock(const std::string& path, std::chrono::milliseconds patience) {
  const std::string lockPath = path + ".lock";
  // flock, not fcntl: its lock belongs to this open file, so two objects of
  // one process exclude each other too, and closing another descriptor of
  // the file releases nothing.
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0)
    throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot lock \"%1\""), path), std::strerror(errno)));
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    if (error == EINTR) continue;
    if (LocksUnsupported(error)) return;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd_);
      fd_ = -1;
      throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot lock \"%1\""), path),
                                    error == EWOULDBLOCK ? TranslateText(N_("another program keeps it locked"))
                                                         : std::string(std::strerror(error))));
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
}

TFileLock::~TFileLock() {
  // Closing the descriptor releases the lock; the lock file stays, since
  // removing it would let two programs lock two different files.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace quelvor
