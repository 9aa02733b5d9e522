#include "fit/vlkDocumentOpenMark.h"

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
      documentPath_(std::move(other.documentPath_)),
      markPath_(std::move(other.markPath_)) {}

TDocumentOpenMark& TDocumentOpenMark::operator=(TDocumentOpenMark&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    documentPath_ = std::move(other.documentPath_);
    markPath_ = std::move(other.markPath_);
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

// True when markPath is held by a window; holder then names another user's.
bool MarkHeld(const std::string& markPath, std::string& holder) {
  const int fd = ::open(markPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (held) holder = OtherOwnerOf(fd);
  ::close(fd);
  return held;
}

// The held mark of another name of the same file in its folder (a hard link):
// ".NAME.open" beside a NAME that is the same file as the document.
bool OtherNameHeld(const std::string& documentPath, std::string& holder) {
  const fs::path document = PathFromUtf8(NormalPath(documentPath));
  struct stat own {};
  if (::stat(document.c_str(), &own) != 0 || own.st_nlink < 2) return false;
  std::error_code ec;
  for (fs::directory_iterator it(document.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = Utf8FromPath(it->path().filename());
    if (name.size() < 7 || !name.starts_with('.') || !name.ends_with(".open")) continue;
    const fs::path other = document.parent_path() / PathFromUtf8(name.substr(1, name.size() - 6));
    struct stat info {};
    if (other == document || ::stat(other.c_str(), &info) != 0 || info.st_dev != own.st_dev ||
        info.st_ino != own.st_ino)
      continue;
    if (MarkHeld(Utf8FromPath(it->path()), holder)) return true;
  }
  return false;
}

}  // namespace

TOpenMarkState TDocumentOpenMark::Take(const std::string& documentPath) {
  Release();
  otherUser_.clear();
  if (OtherNameHeld(documentPath, otherUser_)) return TOpenMarkState::HeldElsewhere;
  const std::string markPath = MarkPath(documentPath);
  // A holder that releases removes the file: the lock is good only on the
  // file that still stands at the name.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(markPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kMarkMode);
    // Another user's mark that this user may not open: held, as far as can be told, when he holds it.
    if (fd < 0) return MarkHeld(markPath, otherUser_) ? TOpenMarkState::HeldElsewhere : TOpenMarkState::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (error == EWOULDBLOCK) otherUser_ = OtherOwnerOf(fd);
      ::close(fd);
      return error == EWOULDBLOCK ? TOpenMarkState::HeldElsewhere : TOpenMarkState::Unavailable;
    }
    struct stat held{}, standing{};
    if (::fstat(fd, &held) == 0 && ::lstat(markPath.c_str(), &standing) == 0 && held.st_dev == standing.st_dev &&
        held.st_ino == standing.st_ino) {
      // Whatever the umask: others who cannot open the mark never see it held.
      if (held.st_uid == ::geteuid()) ::fchmod(fd, kMarkMode);
      fd_ = fd;
      documentPath_ = NormalPath(documentPath);
      markPath_ = markPath;
      return TOpenMarkState::Taken;
    }
    ::close(fd);
  }
  return TOpenMarkState::Unavailable;
}

void TDocumentOpenMark::Release() {
  if (fd_ < 0) return;
  ::unlink(markPath_.c_str());  // still locked: no one else holds this file
  ::close(fd_);
  fd_ = -1;
  documentPath_.clear();
  markPath_.clear();
}

bool TDocumentOpenMark::Holds(const std::string& documentPath) const {
  return fd_ >= 0 && SamePath(documentPath_, documentPath);
}

}  // namespace quelvor
