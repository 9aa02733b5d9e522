#include "app/engine/UFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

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

}  // namespace

TFileLock::TFileLock(const std::string& path, std::chrono::milliseconds patience,
                     std::chrono::milliseconds longestWait) {
  // flock, not fcntl: its lock belongs to this open file, so two objects of
  // one process exclude each other too, and closing another descriptor of
  // the file releases nothing.
  fd_ = OpenLockFile(path);
  const auto start = std::chrono::steady_clock::now();
  const auto latest = start + std::max(patience, longestWait);
  auto deadline = start + patience;
  auto nextLook = start;
  FileVersion version = VersionOf(path);
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    if (error == EINTR) continue;
    if (LocksUnsupported(error)) return;
    const auto now = std::chrono::steady_clock::now();
    if (now >= nextLook) {
      nextLook = now + kLookInterval;
      const FileVersion current = VersionOf(path);
      // A holder writing or syncing its temporary file, or replacing the
      // file, is saving, however slowly: waited for.
      if (!(current == version) || SaveUnderWay(path)) deadline = std::min(now + patience, latest);
      version = current;
    }
    if (error != EWOULDBLOCK || now >= deadline) {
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
