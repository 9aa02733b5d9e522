#include "fit/vlkDocumentOpenMark.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/vlkFileUtil.h"
#include "fit/vlkFitFluidFiles.h"

namespace quelvor {

TDocumentOpenMark::TDocumentOpenMark(TDocumentOpenMark&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      folder_(std::move(other.folder_)),
      documentPath_(std::move(other.documentPath_)),
      markPath_(std::move(other.markPath_)),
      markName_(std::move(other.markName_)) {}

TDocumentOpenMark& TDocumentOpenMark::operator=(TDocumentOpenMark&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    folder_ = std::move(other.folder_);
    documentPath_ = std::move(other.documentPath_);
    markPath_ = std::move(other.markPath_);
    markName_ = std::move(other.markName_);
  }
  return *this;
}

std::string TDocumentOpenMark::MarkPath(const std::string& documentPath) {
  const std::filesystem::path path = PathFromUtf8(NormalPath(documentPath));
  return Utf8FromPath(path.parent_path() / ("." + Utf8FromPath(path.filename()) + ".open"));
}

namespace {

namespace fs = std::filesystem;

// A mark holds no data: every user who may open the document sees it.
constexpr mode_t kMarkMode = 0644;

// The user a mark file belongs to when it is not this user.
std::string OtherOwnerOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_uid == ::geteuid()) return {};
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(info.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return found->pw_name;
  return std::to_string(info.st_uid);
}

// True when the mark name in folder is held by a window; holder then names another user's.
bool MarkHeld(const THeldFolder& folder, const fs::path& name, std::string& holder) {
  const int fd = ::openat(folder.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (held) holder = OtherOwnerOf(fd);
  ::close(fd);
  return held;
}

// The held mark of another name of the same file in its folder (a hard link):
// ".NAME.open" beside a NAME that is the same file as the document.
bool OtherNameHeld(const THeldFolder& folder, const fs::path& document, std::string& holder) {
  struct stat own {};
  if (::fstatat(folder.Fd(), document.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0 || own.st_nlink < 2) return false;
  const int listed = ::openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return false;
  DIR* const dir = ::fdopendir(listed);
  if (dir == nullptr) {
    ::close(listed);
    return false;
  }
  bool held = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() < 7 || !name.starts_with('.') || !name.ends_with(".open")) continue;
    const fs::path other = PathFromUtf8(name.substr(1, name.size() - 6));
    struct stat info {};
    if (other == document || ::fstatat(folder.Fd(), other.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        info.st_dev != own.st_dev || info.st_ino != own.st_ino)
      continue;
    if ((held = MarkHeld(folder, PathFromUtf8(name), holder))) break;
  }
  ::closedir(dir);
  return held;
}

}  // namespace

TOpenMarkState TDocumentOpenMark::Take(const std::string& documentPath) {
  Release();
  otherUser_.clear();
  const std::string markPath = MarkPath(documentPath);
  // Made in the folder walked as readers and the writer walk it: never
  // through another user's link at a part of the path.
  // The name as given, not as the system resolves it (which follows anyone's link).
  const fs::path given = PathFromUtf8(documentPath).lexically_normal();
  TFileSpot spot;
  try {
    spot = WalkPath(Utf8FromPath(given.parent_path() / ("." + Utf8FromPath(given.filename()) + ".open")), false);
  } catch (const EvlkFileError&) {
    return TOpenMarkState::Unavailable;
  }
  if (OtherNameHeld(spot.folder, given.filename(), otherUser_))
    return TOpenMarkState::HeldElsewhere;
  // A holder that releases removes the file: the lock is good only on the
  // file that still stands at the name.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd =
        ::openat(spot.folder.Fd(), spot.name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kMarkMode);
    // Another user's mark that this user may not open: held, as far as can be told, when he holds it.
    if (fd < 0)
      return MarkHeld(spot.folder, spot.name, otherUser_) ? TOpenMarkState::HeldElsewhere : TOpenMarkState::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (error == EWOULDBLOCK) otherUser_ = OtherOwnerOf(fd);
      ::close(fd);
      return error == EWOULDBLOCK ? TOpenMarkState::HeldElsewhere : TOpenMarkState::Unavailable;
    }
    struct stat held{}, standing{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        ::fstatat(spot.folder.Fd(), spot.name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == standing.st_dev && held.st_ino == standing.st_ino) {
      // Whatever the umask: others who cannot open the mark never see it held.
      if (held.st_uid == ::geteuid()) ::fchmod(fd, kMarkMode);
      fd_ = fd;
      documentPath_ = NormalPath(documentPath);
      markPath_ = markPath;
      markName_ = Utf8FromPath(spot.name);
      folder_ = std::move(spot.folder);
      return TOpenMarkState::Taken;
    }
    ::close(fd);
  }
  return TOpenMarkState::Unavailable;
}

void TDocumentOpenMark::Release() {
  if (fd_ < 0) return;
  // Still locked: no one else holds this file; removed from the folder it was made in.
  ::unlinkat(folder_.Fd(), markName_.c_str(), 0);
  ::close(fd_);
  fd_ = -1;
  folder_ = THeldFolder();
  documentPath_.clear();
  markPath_.clear();
  markName_.clear();
}

bool TDocumentOpenMark::Holds(const std::string& documentPath) const {
  return fd_ >= 0 && SamePath(documentPath_, documentPath);
}

}  // namespace quelvor
