#pragma once
// Where a file lies: its folder held open, reached from the root part by part
// by the one rule for links that every writer and reader of the system
// follows, and what a document remembers of the place it opened or last saved.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quelvor {

// A folder held while files in it are named relative to it, so that no part
// of its path is looked up twice (on Windows the folder is held by its path).
#ifdef _WIN32
class THeldFolder {
 public:
  THeldFolder() = default;
  explicit THeldFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path In(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};
#else
// Opened only to name files in it (O_PATH): held from the moment its path
// is resolved until the file is in place.
class THeldFolder {
 public:
  THeldFolder() = default;
  explicit THeldFolder(int fd) : fd_(fd) {}
  ~THeldFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  THeldFolder(THeldFolder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  THeldFolder& operator=(THeldFolder&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
};
#endif

// Where a path leads: its folder, held, and the name in it.
struct TFileSpot {
  THeldFolder folder;
  std::filesystem::path name;   // one part, no folder
  std::filesystem::path shown;  // folder and name as messages give them (where links lead)
  bool throughLink = false;     // the path's own name is a link that was followed
  std::filesystem::path Shown(const std::filesystem::path& other) const { return shown.parent_path() / other; }
};

// Longest chain of links a walk follows, as the system does.
inline constexpr int MaxLinkHops = 40;

// The folder of path, opened part by part from the root (or the current
// folder) and held, and the name in it. A symbolic link, at any part, is
// followed only when the user or root made it: anyone else's, the owner of a
// shared folder's too, could lead onto any file of the user's (his link put
// where the user's own subfolder was). Links are resolved here, so the
// system's own rule (which trusts a folder's owner) never applies. A link at
// the name that leads to nothing is refused: the folder it names may be on a
// drive that is not there now, and a file made there, or a plain file in the
// link's place, is not what the user set up. followName false leaves a link
// at the name itself as it is. Throws EvlkFileError ("Cannot write") naming
// path and the cause; another user's link is named with where it leads.
TFileSpot WalkPath(const std::string& path, bool followName = true);

#ifndef _WIN32
// The entry name in folder as it is, never followed when it is a link.
bool StatIn(const THeldFolder& folder, const std::filesystem::path& name, struct stat& info);
// When the file at name was made, in nanoseconds, where the file system
// keeps it (0 where not): the inode number of a removed file is given to
// the next file made at once, so only with it is a replacement told apart.
std::int64_t BirthIn(const THeldFolder& folder, const std::filesystem::path& name);
#endif

// What a save of a document remembers of the file it opened or last saved:
// the folder it lies in and the file itself, as they were then.
struct TKnownPlace {
  bool known = false;    // nothing is remembered of a file that was not there
  bool wasLink = false;  // the name itself was a symbolic link
  std::uint64_t folderDevice = 0, folderInode = 0;
  std::uint64_t device = 0, inode = 0, links = 0;
  std::int64_t birth = 0;  // when the file was made (ns), where the file system tells
  std::uint32_t owner = 0, mode = 0;
};

// How the place a name leads to differs from the remembered one.
struct TFileChange {
  bool becameLink = false;   // the name is a symbolic link now, and was none
  bool otherFolder = false;  // a part of the path leads into another folder
  bool otherFile = false;    // another file stands at the name
  bool otherOwner = false;   // the file there belongs to someone else than before
  bool otherLinks = false;   // the file there has other names (hard links) too
  bool Any() const { return becameLink || otherFolder || otherFile || otherOwner || otherLinks; }
  // Anything but a file of the same owner saved anew in the same place.
  bool OfPlace() const { return becameLink || otherFolder || otherOwner || otherLinks; }
};

// The folder and file a save of path would replace, as they are now; not
// known when none is there or the save would be refused.
TKnownPlace KnowPlace(const std::string& path);
// Where a save of path now leads compared with known; nothing changed when
// nothing is known or the file was removed since. Throws EvlkFileError, as a
// save would, for a path a save refuses.
TFileChange ChangeSinceKnown(const std::string& path, const TKnownPlace& known);
// The question before such a save: names where it now leads, whose folder or
// file that is, and what else changed; empty when nothing did.
std::string ChangedFileQuestion(const std::string& path, const TFileChange& change);

#ifndef _WIN32
// The file at name is the one known: the same inode, made at the same time.
bool IsKnownFile(const TKnownPlace& known, const struct stat& info, std::int64_t birth);
#endif

// The file a save of path replaces: path itself, or where its links lead.
// Throws EvlkFileError, as a save would, for links a save refuses.
std::string SaveDestination(const std::string& path);

// Why a save of path is refused when a part of it is a symbolic link another
// user made (named with where it leads); empty when none is.
std::string OtherUsersLinkRefusal(const std::string& path);


}  // namespace quelvor
