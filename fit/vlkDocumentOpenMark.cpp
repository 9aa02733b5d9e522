#include "fit/vlkDocumentOpenMark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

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

TOpenMarkState TDocumentOpenMark::Take(const std::string& documentPath) {
  Release();
  const std::string markPath = MarkPath(documentPath);
  // A holder that releases removes the file: the lock is good only on the
  // file that still stands at the name.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(markPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return TOpenMarkState::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      return error == EWOULDBLOCK ? TOpenMarkState::HeldElsewhere : TOpenMarkState::Unavailable;
    }
    struct stat held{}, standing{};
    if (::fstat(fd, &held) == 0 && ::lstat(markPath.c_str(), &standing) == 0 && held.st_dev == standing.st_dev &&
        held.st_ino == standing.st_ino) {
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
  return fd_ >= 0 && documentPath_ == NormalPath(documentPath);
}

}  // namespace quelvor
