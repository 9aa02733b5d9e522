#pragma once
// Where a file lies: its folder held open, reached from the root part by part
// by the one rule for links that every writer and reader of the system
// follows, and the place a document holds.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/vlkFileDescriptor.h"

namespace quelvor {

struct TFileStamp;

// A folder held while files in it are named relative to it, so that no part
// of its path is looked up twice (on Windows the folder is held by its path).
#ifdef _WIN32
class THeldFolder {
 public:
  THeldFolder() = default;
  explicit THeldFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path In(const std::filesystem::path& name) const { return path_ / name; }
  THeldFolder Duplicate() const { return THeldFolder(path_); }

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
  // The same folder, held a second time.
  THeldFolder Duplicate() const { return THeldFolder(fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1); }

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
// at the name itself as it is. Throws EvlkFileError naming path and the
// cause, as a save ("Cannot write") or a reader ("Cannot open", and
// EvlkNoSuchFile where nothing is there) says it; another user's link is
// named with where it leads. A link at the name that leads to a pipe or a
// device (as /dev/fd/1 does) is refused as such.
enum class TPathUse { Write, Read };
TFileSpot WalkPath(const std::string& path, bool followName = true, TPathUse use = TPathUse::Write);

#ifndef _WIN32
// The entry name in folder as it is, never followed when it is a link.
bool StatIn(const THeldFolder& folder, const std::filesystem::path& name, struct stat& info);

// The folder at path, reached as WalkPath reaches a file and held open to be
// listed, so that the files in it are opened relative to it and not walked
// to one by one. Throws EvlkFileError as a reader does.
THeldFolder HoldListedFolder(const std::string& path);
// The names in a folder HoldListedFolder gave that may be files: regular
// files and links (to be followed, or refused, when opened); no folders,
// pipes, sockets or devices. In the order the system lists them.
std::vector<std::string> FileNamesIn(const THeldFolder& folder);
#endif

// How the place a name leads to differs from the one a document holds.
struct TFileChange {
  bool becameLink = false;   // the name is a symbolic link now, and was none
  bool otherFolder = false;  // a part of the path leads into another folder
  bool otherFile = false;    // another file stands at the name
  bool otherOwner = false;   // the file there belongs to someone else than before
  bool otherLinks = false;   // the file there has other names (hard links) too
  bool noFile = false;       // a pipe, a socket or a device stands there (no save replaces it)
  bool nameLost = false;     // the name leads nowhere a save could write (a folder of it is gone)
  // Where the held file is now, when it was renamed or moved since (its
  // folder or itself) and the system can tell; empty otherwise.
  std::string movedTo;
  bool Any() const {
    return becameLink || otherFolder || otherFile || otherOwner || otherLinks || noFile || !movedTo.empty();
  }
  // Anything but a file of the same owner saved anew in the same place.
  bool OfPlace() const { return becameLink || otherFolder || otherOwner || otherLinks; }
};

// The place a document holds: the folder it was opened from or last saved
// in and its file, both kept open (not a record of them, which a name
// looked up again could betray). A save first aims at where the chosen name
// leads now, walked once; the question before the save and the write both
// use that aim, and the writer leaves the place it wrote held here.
class TDocumentPlace {
 public:
  TDocumentPlace() = default;
  TDocumentPlace(TDocumentPlace&&) noexcept = default;
  TDocumentPlace& operator=(TDocumentPlace&&) noexcept = default;

  // A file is held (none for a new document or one that is gone).
  bool Held() const;
  // Holds the regular file at spot's name in spot's folder, and that
  // folder; with an inode given, only while that is the file at the name
  // (the file just written or read). False when nothing is held.
  bool Hold(TFileSpot spot, std::uint64_t device = 0, std::uint64_t inode = 0);
  // Walks path and keeps where a save of it leads as the aim of the next
  // write of path; returns how that differs from the held place. Throws
  // EvlkFileError for a path a save refuses, unless the held file is
  // still somewhere the system can tell (then nameLost and movedTo).
  TFileChange Aim(const std::string& path);
  // Takes the place of a file the user names anew (Save As, a print to a
  // file, an export) when the name is chosen: path walked once, its folder
  // held and kept as the aim of the write of path, whatever the name leads
  // to later; nothing is held until the write. Throws EvlkFileError, with
  // the reason, for what no write there could carry out: a pipe, a socket,
  // a device or a folder at the name, another user's link at any part, a
  // file the user may not replace (his own read-only file, another user's
  // he may not write, or one in a sticky folder only its owner may
  // replace), a folder that takes no new file. Returns the question before
  // the file at the name is replaced (naming where a link leads, whose file
  // it is, its other names), or before a file is saved in another user's
  // folder (naming him); empty when nothing stands there in a folder of the
  // user's or root's.
  std::string Choose(const std::string& path);
  // The same of name in a folder already held (walked once, earlier), path
  // being folder and name: the place is taken there, never by walking
  // path's folders again. A symbolic link at name is followed as a walk of
  // path follows it.
  std::string ChooseIn(const THeldFolder& folder, const std::filesystem::path& name, const std::string& path);
  // Throws EvlkFileError, as Choose does, when what stands where the write
  // of path is aimed now is nothing a save carries out (a pipe, a device, a
  // file the user may not replace), so that no question is asked whose Yes
  // the write would refuse.
  void RefuseWhatNoSaveCarriesOut(const std::string& path) const;
  // The aim while the next write of path goes there (to read the file it
  // replaces where it writes); null when there is none.
  const TFileSpot* AimOf(const std::string& path) const {
    return AimedAt(path) && !change_.nameLost ? &aim_ : nullptr;
  }
  // The held file as the system describes it now; false when none is held.
  bool HeldStamp(TFileStamp& stamp) const;
  // True while the next write of path goes where an Aim or Choose of it led.
  bool AimedAt(const std::string& path) const { return aimed_ && aimPath_ == path; }
  // Where the held file is now, when path no longer leads to it (its folder
  // or the file renamed or moved since it was written), as the system tells
  // it; empty when path leads to it, nothing is held, or the system cannot
  // tell (the file removed). Two paths of one file (through a link), or a
  // folder back at its name by the time the system was asked, are no move:
  // the files the paths lead to are compared, not their texts.
  std::string MovedTo(const std::string& path) const;
  // How every save of a document ends, in both programs: the document keeps
  // this place (the file the writer wrote, in the folder held since the name
  // was chosen) under the name path the user gave, never a name looked up
  // again nor one its folder had for a moment. When path no longer leads to
  // that file (its folder renamed or moved while it was written), the answer
  // is what the user is told once: where the file went. Empty otherwise. The
  // next save of path asks only where path then leads elsewhere (see Aim).
  std::string WrittenElsewhereNote(const std::string& path) const;
  // Aims the next write at the held file where it is now (the document kept
  // where the user moved it); that path, or empty when it cannot be told.
  std::string AimWhereItIs();
  // The question before a save of the aimed place: names where it leads,
  // whose folder or file that is, and what else changed; empty when nothing did.
  std::string Question(const std::string& path) const;
  // The aim, for the write of path; walked now when there is none for path.
  TFileSpot TakeAim(const std::string& path);
  // The mode a save of the held file gives the new one: the held file's
  // own now (a mode its owner gave it since the last save is kept), never
  // that of whatever stands at the name; -1 when nothing is held.
  int KeptMode() const;

 private:
  // Choose of a spot walked already.
  std::string ChooseSpot(TFileSpot spot, const std::string& path);
  // The held file's and folder's paths now, as the system tells them
  // (checked to lead to them); empty when it cannot.
  std::string HeldFileNow() const;
  std::string HeldFolderNow() const;

  THeldFolder folder_;
  TFileDescriptor file_;  // the file, opened only to be looked at (O_PATH)
  bool wasLink_ = false;
  std::string heldPath_;       // where the file was when it was held
  std::uint64_t links_ = 0;    // names the file had when it was held
  std::uint32_t mode_ = 0;     // and its mode
  std::string aimPath_;
  TFileSpot aim_;
  TFileChange change_;
  bool aimed_ = false;
};

// The place path leads to, held as a save or a reader would reach it; not
// held when nothing readable is there or the path is refused.
TDocumentPlace HoldPlace(const std::string& path);

// The file a save of path replaces: path itself, or where its links lead.
// Throws EvlkFileError, as a save would, for links a save refuses.
std::string SaveDestination(const std::string& path);

// Why a save of path is refused when a part of it is a symbolic link another
// user made (named with where it leads); empty when none is.
std::string OtherUsersLinkRefusal(const std::string& path);


}  // namespace quelvor
