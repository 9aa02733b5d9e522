#pragma once
// The one way the programs open an existing file to read it: once, without
// waiting, a regular file only, through the user's and root's links only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/vlkFileError.h"
#include "core/vlkFilePlace.h"

namespace quelvor {

// A file as the system describes it without reading it: which file it is,
// its size, and when its bytes and its status last changed (nanoseconds).
struct TFileStamp {
  std::uintmax_t Device = 0;
  std::uintmax_t Inode = 0;
  std::uintmax_t Size = 0;
  std::int64_t Modified = 0;
  std::int64_t StatusChanged = 0;
  bool operator==(const TFileStamp&) const = default;
};

// An existing regular file, opened once for reading; everything read comes
// from that descriptor, never from the name again. The open never waits (a
// pipe nobody writes to would block) and follows a symbolic link, at any
// part of the path, only where the user or root made it. Throws EvlkNoSuchFile when nothing is at the
// name, and EvlkFileError naming the file for anything else: a pipe, a
// socket or a device ("a pipe or a device"), a folder, another user's link.
class TExistingFile {
 public:
  explicit TExistingFile(const std::string& path);
  // The file name in a held folder, path being folder and name: opened there
  // without walking to it again. A link at the name is walked as path, so it
  // is followed or refused as above.
  TExistingFile(const THeldFolder& folder, const std::string& name, const std::string& path);
  ~TExistingFile();
  TExistingFile(const TExistingFile&) = delete;
  TExistingFile& operator=(const TExistingFile&) = delete;

  int Descriptor() const { return fd_; }
  // The folder and the file read, held as a document holds its place.
  TDocumentPlace Place() const;
  const TFileStamp& Stamp() const { return stamp_; }
  // Hands each piece read to take, at most maxBytes in all: a larger file is
  // refused before anything is read, one that grows while it is read when
  // it passes the limit (the message names the limit).
  void ReadEach(std::uintmax_t maxBytes, const std::function<void(std::string_view piece)>& take);
  // The whole file at once, within maxBytes as ReadEach.
  std::string ReadAll(std::uintmax_t maxBytes);

 private:
  // Keeps the opened descriptor when it is a regular file; closes it and throws otherwise.
  void TakeRegular();

  std::string path_;
  TFileSpot spot_;
  int fd_ = -1;
  TFileStamp stamp_;
};

}  // namespace quelvor
