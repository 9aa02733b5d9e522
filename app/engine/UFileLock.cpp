#include "app/engine/UFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "core/vlkFileUtil.h"
#include "core/vlkSHFolder.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

constexpr std::chrono::microseconds kRetryInterval(200);
// How often the waiter looks whether the holder is busy (a folder listing).
constexpr std::chrono::milliseconds kLookInterval(20);

bool LocksUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

// The lock file itself is what stands in the way: named, so that the user
// knows which file to remove.
[[noreturn]] void ThrowUnusableLockFile(const std::string& lockPath, const std::string& cause) {
  throw EvlkFileError(WithCause(TranslateTextWith(N_("The lock file \"%1\" is in the way of saving"), lockPath), cause));
}

// No lock file to be in the way: the folder refused to make one.
bool FolderRefusedLockFile(const std::string& lockPath, int error) {
  struct stat info {};
  return (error == EACCES || error == EPERM || error == EROFS) && ::lstat(lockPath.c_str(), &info) != 0 &&
         errno == ENOENT;
}

// A regular file of the user's, opened read-only (enough for flock, so a lock
// file the user may only read serves as well). Never a link's target, and
// never a FIFO or device, whose open or lock could stop the program.
int OpenLockFile(const std::string& path) {
  const std::string lockPath = path + ".lock";
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int error = errno;
    // The save could not have replaced the file there either: the folder is
    // named, not a lock file that does not exist.
    if (FolderRefusedLockFile(lockPath, error)) throw EvlkFileError(UnwritableFolderMessage(path, error));
    ThrowUnusableLockFile(lockPath, error == ELOOP ? TranslateText(N_("it is a symbolic link")) : ErrnoText(error));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    ThrowUnusableLockFile(lockPath, TranslateText(N_("it is not a regular file")));
  }
  return fd;
}

// What tells one version of the file from the next (each save renames a new
// file into place).
struct FileVersion {
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
  bool operator==(const FileVersion& other) const {
    return inode == other.inode && size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

FileVersion VersionOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {info.st_ino, info.st_size, info.st_mtim};
}

// After the wait is said, the window is kept alive between tries: a try
// every few milliseconds is soon enough.
constexpr std::chrono::microseconds kShownRetryInterval(10000);

thread_local TLockWaitRound* currentRound = nullptr;

}  // namespace

bool TLockWaiter::Pause(const TLockWaitStep& step) {
  std::this_thread::sleep_for(step.Interval);
  return true;
}

TLockWaitRound::TLockWaitRound(TLockWaiter& waiter, std::chrono::milliseconds longestWait)
    : waiter_(waiter), longestWait_(longestWait), outer_(std::exchange(currentRound, this)) {}

TLockWaitRound::~TLockWaitRound() { currentRound = outer_; }

TLockWaitRound* TLockWaitRound::Current() { return currentRound; }

TLockWaiter::Clock::time_point TLockWaitRound::Latest(TLockWaiter::Clock::time_point now) {
  if (!latest_) latest_ = now + longestWait_;
  return *latest_;
}

TFileLock::TFileLock(const std::string& path, std::chrono::milliseconds patience,
                     std::chrono::milliseconds longestWait) {
  // flock, not fcntl: its lock belongs to this open file, so two objects of
  // one process exclude each other too, and closing another descriptor of
  // the file releases nothing.
  fd_ = OpenLockFile(path);
  TLockWaitRound* const round = TLockWaitRound::Current();
  TLockWaiter sleeper;
  TLockWaiter& waiter = round != nullptr ? round->Waiter() : sleeper;
  bool shown = false;
  const auto giveUp = [&](const std::string& cause, bool cancelled) {
    ::close(fd_);
    fd_ = -1;
    if (shown) waiter.WaitOver();
    const std::string message = WithCause(TranslateTextWith(N_("Cannot lock \"%1\""), path), cause);
    if (cancelled) throw ESaveWaitCancelled(message);
    throw EvlkFileError(message);
  };
  const auto start = waiter.Now();
  auto latest = start + std::max(patience, longestWait);
  auto deadline = start + patience;
  auto nextLook = start;
  FileVersion version = VersionOf(path);
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) break;
    const int error = errno;
    if (error == EINTR) continue;
    if (LocksUnsupported(error)) break;
    const auto now = waiter.Now();
    if (round != nullptr) latest = std::min(latest, round->Latest(now));
    if (now >= nextLook) {
      nextLook = now + kLookInterval;
      const FileVersion current = VersionOf(path);
      // A holder writing or syncing its temporary file, or replacing the
      // file, is saving, however slowly: waited for.
      if (!(current == version) || SaveUnderWay(path)) deadline = now + patience;
      version = current;
    }
    deadline = std::min(deadline, latest);
    if (error != EWOULDBLOCK) giveUp(std::strerror(error), false);
    if (round != nullptr && round->Cancelled())
      giveUp(TranslateText(N_("the wait for another program's save was cancelled")), true);
    if (now >= deadline) giveUp(TranslateText(N_("another program keeps it locked")), false);
    const bool showing = now - start >= kLockWaitShownAfter;
    shown = shown || showing;
    if (!waiter.Pause({path, showing, showing ? kShownRetryInterval : kRetryInterval})) {
      if (round != nullptr) round->Cancel();
      giveUp(TranslateText(N_("the wait for another program's save was cancelled")), true);
    }
  }
  if (shown) waiter.WaitOver();
}

TFileLock::~TFileLock() {
  // Closing the descriptor releases the lock; the lock file stays, since
  // removing it would let two programs lock two different files.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace quelvor
