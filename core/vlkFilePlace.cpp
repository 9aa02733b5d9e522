/*
 * Finds where a path leads, one folder at a time through held descriptors, and keeps a document's
 * file and folder held so a later save can tell what changed. WalkPath follows symbolic links only
 * where the effective user or root made them, refuses pipes and devices, and returns a TFileSpot:
 * a held folder, the name in it and the path as it is shown. TDocumentPlace::Hold keeps the opened
 * file. Aim then compares what the name reaches now with what is held, Question turns any
 * difference into a question, and TakeAim hands the aimed spot to the write. Choose and ChooseIn
 * aim a save-as and ask before replacing. On Windows the walk goes by names through
 * std::filesystem, and most comparisons return nothing.
 */
#include "core/vlkFilePlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <dirent.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <climits>
#include <deque>
#include <system_error>
#include <vector>

#include "core/vlkExistingFile.h"
#include "core/vlkFileError.h"
#include "core/vlkSHFolder.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace fs = std::filesystem;

namespace {

// The message reaches message boxes: looked up in the catalogue, with the system's reason appended.
[[noreturn]] void ThrowFileError(const char* what, const std::string& path, int error) {
  // The catalogue text what gets path as %1, and the system's reason for error is appended as its
  // cause.
  throw EvlkFileError(WithCause(TranslateTextWith(what, path), ErrnoText(error)));
}

// A failed step of a walk, as a save or a reader names it.
[[noreturn]] void ThrowWalkError(TPathUse use, const std::string& path, int error) {
  // A save gets "Cannot write" for every failure, even a missing folder, so writers never see
  // EvlkNoSuchFile.
  if (use == TPathUse::Write) ThrowFileError(N_("Cannot write \"%1\""), path, error);
  // For readers, ENOENT and ENOTDIR both mean nothing is at the name. For example, "a/b" where a
  // is a file fails with ENOTDIR and is reported as no such file.
  if (error == ENOENT || error == ENOTDIR)
    throw EvlkNoSuchFile(WithCause(TranslateTextWith(N_("Cannot open \"%1\""), path), ErrnoText(error)));
  // A folder at the name is reported as unreadable rather than unopenable.
  ThrowFileError(error == EISDIR ? N_("Cannot read \"%1\"") : N_("Cannot open \"%1\""), path, error);
}

// A reader treats a link to nothing as a missing file, while a save names where the link leads.
[[noreturn]] void ThrowDanglingLink(TPathUse use, const std::string& path, const fs::path& leadsTo) {
  if (use == TPathUse::Read) ThrowWalkError(use, path, ENOENT);
  throw EvlkFileError(
      WithCause(TranslateTextWith(N_("Cannot write \"%1\""), path),
                TranslateTextWith(N_("it is a symbolic link to \"%1\", which does not exist"), Utf8FromPath(leadsTo))));
}

// A save refused at a link another user made.
class EvlkOthersLink : public EvlkFileError {
 public:
  using EvlkFileError::EvlkFileError;
};

#ifndef _WIN32
// Readers get the distinct EvlkNotAFile type, so a pipe or device can be told apart from other
// failures.
[[noreturn]] void ThrowNoFile(TPathUse use, const std::string& path) {
  if (use == TPathUse::Read)
    throw EvlkNotAFile(TranslateTextWith(N_("Cannot read \"%1\": it is no file but a pipe or a device"), path));
  throw EvlkFileError(TranslateTextWith(N_("Cannot write \"%1\": it is no file but a pipe or a device"), path));
}

// Thrown as EvlkOthersLink so that OtherUsersLinkRefusal and Aim can catch this refusal by its
// type.
[[noreturn]] void ThrowOthersLink(TPathUse use, const std::string& path, const fs::path& link, const fs::path& leadsTo) {
  throw EvlkOthersLink(WithCause(TranslateTextWith(use == TPathUse::Write ? N_("Cannot write \"%1\"") : N_("Cannot read \"%1\""), path),
                                TranslateTextWith(N_("\"%1\" is a symbolic link to \"%2\" that another user made"),
                                                  Utf8FromPath(link), Utf8FromPath(leadsTo))));
}

// O_PATH holds the folder for later lookups without reading it. O_NOFOLLOW makes the open fail at
// a link instead of following it, so every link is seen and checked by the walk.
THeldFolder HoldFolder(int at, const char* name, const std::string& path, TPathUse use) {
  const int fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) ThrowWalkError(use, path, errno);
  return THeldFolder(fd);
}

// readlinkat writes no terminating zero, so the buffer is cut to the returned length.
fs::path ReadLinkIn(const THeldFolder& folder, const fs::path& name, const std::string& path, TPathUse use) {
  std::string text(PATH_MAX, '\0');
  const ssize_t length = ::readlinkat(folder.Fd(), name.c_str(), text.data(), text.size());
  if (length < 0) ThrowWalkError(use, path, errno);
  text.resize(static_cast<std::size_t>(length));
  return fs::path(text);
}
#endif

}  // namespace

#ifndef _WIN32
// Reports the entry itself, so a link shows as a link. It returns false with errno set when
// nothing can be looked up.
bool StatIn(const THeldFolder& folder, const fs::path& name, struct stat& info) {
  return ::fstatat(folder.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// Trailing slashes are dropped so the last part is the folder's own name, for example "/home/u/"
// becomes "/home/u". "/" alone is opened directly, because walking it leaves no parts and throws
// EISDIR. The folder is opened O_RDONLY, not O_PATH, so it can be listed.
THeldFolder HoldListedFolder(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  if (trimmed == "/") return THeldFolder(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const TFileSpot spot = WalkPath(trimmed, true, TPathUse::Read);
  const int fd = ::openat(spot.folder.Fd(), spot.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) ThrowWalkError(TPathUse::Read, path, errno);
  return THeldFolder(fd);
}

// Lists only regular files and links. Any failure to start the listing gives an empty list.
std::vector<std::string> FileNamesIn(const THeldFolder& folder) {
  std::vector<std::string> names;
  // The listing reads through a copy of the descriptor: closing it leaves the folder held.
  const int fd = ::fcntl(folder.Fd(), F_DUPFD_CLOEXEC, 0);
  // fdopendir takes over the copy, and closedir closes it. Only a failed fdopendir leaves the copy
  // to close by hand.
  if (fd < 0) return names;
  DIR* const listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return names;
  }
  // The copy shares the folder's read position: each listing starts at its beginning.
  ::rewinddir(listing);
  while (const dirent* entry = ::readdir(listing)) {
    unsigned char type = entry->d_type;
    // Some file systems do not fill d_type, so the entry is looked up without following it. An
    // entry that cannot be looked up is skipped, and anything neither regular nor a link counts as
    // a folder and is left out.
    if (type == DT_UNKNOWN) {
      struct stat info {};
      if (::fstatat(folder.Fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISREG(info.st_mode) ? DT_REG : S_ISLNK(info.st_mode) ? DT_LNK : DT_DIR;
    }
    if (type == DT_REG || type == DT_LNK) names.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  return names;
}

// followName decides whether a link at the last part is followed. Links in earlier parts are
// always followed, but only those made by the effective user or root. A missing last part is
// accepted only for writes: the spot then names a file still to be made, in a held folder.
TFileSpot WalkPath(const std::string& path, bool followName, TPathUse use) {
  const fs::path given = PathFromUtf8(path);
  // An empty path leads nowhere.
  if (path.empty()) ThrowWalkError(use, path, ENOENT);
  TFileSpot spot;
  // The walk starts at the root for an absolute path and at the working folder otherwise.
  spot.folder = HoldFolder(AT_FDCWD, given.is_absolute() ? "/" : ".", path, use);
  // shownFolder is the text of the path walked so far. It is used in messages and to resolve
  // relative link targets.
  fs::path shownFolder = given.root_path();
  const fs::path relative = given.relative_path();
  // A deque lets a link's target parts be put in front of the parts still to walk.
  std::deque<fs::path> parts(relative.begin(), relative.end());
  fs::path nameLeadsTo;  // while the target of a link at the name is looked up
  THeldFolder linkFolder;  // and the folder of that link, with its name
  fs::path linkName;
  // hops counts links across the whole walk. Passing MaxLinkHops fails with ELOOP.
  for (int hops = 0; !parts.empty();) {
    const fs::path part = parts.front();
    parts.pop_front();
    const bool last = parts.empty();
    // An empty part, ".", or ".." as the last part names a folder, not a file: EISDIR. A ".."
    // before the end moves the held folder to the system's parent, while the text keeps ".." until
    // the end normalises it. For example, "a/../b" is shown as "b".
    if (part.empty() || part == "." || part == "..") {
      if (last) ThrowWalkError(use, path, EISDIR);
      if (part == "..") spot.folder = HoldFolder(spot.folder.Fd(), "..", path, use);
      shownFolder /= part;
      continue;
    }
    struct stat info {};
    if (!StatIn(spot.folder, part, info)) {
      const int error = errno;
      // A link at the name pointed at something the walk could not find.
      if (error == ENOENT && !nameLeadsTo.empty()) {
        // A link of the system's own that names no file but an open pipe or device (/dev/fd/1).
        struct stat reached {};
        // Flag 0 lets the system follow the link itself. A link such as /dev/fd/1 reaches an open
        // pipe that no path names, so it is refused as a pipe or device rather than reported as a
        // dangling link.
        if (::fstatat(linkFolder.Fd(), linkName.c_str(), &reached, 0) == 0 && !S_ISREG(reached.st_mode) &&
            !S_ISDIR(reached.st_mode))
          ThrowNoFile(use, path);
        ThrowDanglingLink(use, path, nameLeadsTo);
      }
      // Only a write, and only at the last part, gets past a missing entry. It goes on to set the
      // spot's name below.
      if (error != ENOENT || !last || use == TPathUse::Read) ThrowWalkError(use, path, error);
    } else if (S_ISLNK(info.st_mode) && (followName || !last)) {
      if (++hops > MaxLinkHops) ThrowWalkError(use, path, ELOOP);
      const fs::path target = ReadLinkIn(spot.folder, part, path, use);
      // Resolved only for messages. With shownFolder "/home/u" and target "../v/f", leadsTo is
      // "/home/v/f".
      const fs::path leadsTo = (target.is_absolute() ? target : shownFolder / target).lexically_normal();
      // Links owned by neither the effective user nor root are refused, even before checking where
      // they lead.
      if (info.st_uid != ::geteuid() && info.st_uid != 0) ThrowOthersLink(use, path, shownFolder / part, leadsTo);
      // Kept only for a link at the name, so a missing target can be named and the spot marked as
      // reached through a link.
      if (last) {
        spot.throughLink = true;
        nameLeadsTo = leadsTo;
        linkFolder = spot.folder.Duplicate();
        linkName = part;
      }
      // With parts [b, c] and link a leading to "x/y", parts become [x, y, b, c]. A relative
      // target continues from the link's folder, and an absolute one restarts at "/".
      const fs::path targetParts = target.relative_path();
      parts.insert(parts.begin(), targetParts.begin(), targetParts.end());
      if (target.is_absolute()) {
        spot.folder = HoldFolder(AT_FDCWD, "/", path, use);
        shownFolder = target.root_path();
      }
      continue;
    } else if (!last) {
      // Something other than a folder in the middle of the path ends the walk with ENOTDIR.
      if (!S_ISDIR(info.st_mode)) ThrowWalkError(use, path, ENOTDIR);
      // Between the look and the open, the entry may have been replaced. ELOOP or ENOTDIR sends
      // the part round again, and each such retry counts as a hop.
      const int fd = ::openat(spot.folder.Fd(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        // Made a link or a file since it was looked at: looked at again.
        if ((errno == ELOOP || errno == ENOTDIR) && ++hops <= MaxLinkHops) {
          parts.push_front(part);
          continue;
        }
        ThrowWalkError(use, path, errno);
      }
      spot.folder = THeldFolder(fd);
      shownFolder /= part;
      continue;
    }
    // spot.name is the last part, which may not exist yet for a write. The shown path is
    // normalised.
    spot.name = part;
    spot.shown = (shownFolder / part).lexically_normal();
    return spot;
  }
  // Reached when no part is left to name a file, for example "/" or a link at the name whose
  // target is "/".
  ThrowWalkError(use, path, EISDIR);
}
#else
// Follows links by name when followName is set, with no owner check and no folder held open by
// descriptor. A missing name is reported only when a link led to it.
TFileSpot WalkPath(const std::string& path, bool followName, TPathUse use) {
  fs::path target = PathFromUtf8(path);
  TFileSpot spot;
  for (int hops = 0; followName; ++hops) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (!fs::is_symlink(status)) {
      if (spot.throughLink && status.type() == fs::file_type::not_found) ThrowDanglingLink(use, path, target);
      break;
    }
    if (hops == MaxLinkHops) ThrowWalkError(use, path, ELOOP);
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) ThrowWalkError(use, path, ec.value());
    // A relative target is resolved against the folder holding the link.
    target = next.is_absolute() ? next : target.parent_path() / next;
    spot.throughLink = true;
  }
  // A bare name lies in the working folder.
  spot.folder = THeldFolder(target.parent_path().empty() ? fs::path(".") : target.parent_path());
  spot.name = target.filename();
  spot.shown = target;
  return spot;
}
#endif


// Where a save of path would land, walked with WalkPath's default arguments. Walk failures are
// thrown.
std::string SaveDestination(const std::string& path) { return Utf8FromPath(WalkPath(path).shown); }

// Returns the refusal message only when the walk meets another user's link. Success and every
// other file error both give an empty string.
std::string OtherUsersLinkRefusal(const std::string& path) {
  try {
    WalkPath(path);
  } catch (const EvlkOthersLink& refusal) {
    return refusal.what();
  } catch (const EvlkFileError&) {
  }
  return {};
}

#ifndef _WIN32
namespace {

// What the system names an open file or folder by now; empty when it was removed.
std::string PathOfDescriptor(int fd) {
  // The system's link for an open descriptor. Text not starting with '/', a failed read, or a "
  // (deleted)" suffix each mean no usable path, so empty is returned.
  std::string text(PATH_MAX, '\0');
  const std::string own = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(own.c_str(), text.data(), text.size());
  if (length <= 0 || text[0] != '/') return {};
  text.resize(static_cast<std::size_t>(length));
  if (text.ends_with(" (deleted)")) return {};
  return text;
}

// Device and inode together identify one file.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// One text names one place, at whatever instant it is walked.
bool OnePath(const std::string& a, const std::string& b) {
  // Compares text only, without asking the file system. For example, "a/x/../b" and "a/b" are one
  // path.
  return PathFromUtf8(a).lexically_normal() == PathFromUtf8(b).lexically_normal();
}

// "/a/b/../c" gives "/a". A bare name gives an empty string, for which LeadsTo is false.
std::string FolderOf(const std::string& path) { return Utf8FromPath(PathFromUtf8(path).lexically_normal().parent_path()); }

// True when path, walked as a save walks it, leads to the file or folder of fd.
bool LeadsTo(const std::string& path, int fd) {
  // False on an empty path, a failed fstat, any walk error, or nothing at the name.
  struct stat held {}, found {};
  if (path.empty() || ::fstat(fd, &held) != 0) return false;
  try {
    const TFileSpot spot = WalkPath(path);
    return StatIn(spot.folder, spot.name, found) && SameFile(found, held);
  } catch (const EvlkFileError&) {
    return false;
  }
}

[[noreturn]] void ThrowRefused(const std::string& path, const std::string& cause) {
  throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot write \"%1\""), path), cause));
}

}  // namespace

// The document counts as held exactly while its file descriptor is open.
bool TDocumentPlace::Held() const { return file_.Get() >= 0; }

// Resets first, so a failure leaves nothing held. O_PATH with O_NOFOLLOW opens a link at the name
// as the link itself, which fstat reports as no regular file, so Hold returns false. An inode of 0
// skips the identity check; otherwise the file must be that same file. The mode and link count are
// kept for later comparison.
bool TDocumentPlace::Hold(TFileSpot spot, std::uint64_t device, std::uint64_t inode) {
  *this = TDocumentPlace();
  TFileDescriptor file(::openat(spot.folder.Fd(), spot.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (inode != 0 && (info.st_dev != device || info.st_ino != inode)) return false;
  folder_ = std::move(spot.folder);
  file_ = std::move(file);
  wasLink_ = spot.throughLink;
  heldPath_ = Utf8FromPath(spot.shown);
  links_ = info.st_nlink;
  mode_ = info.st_mode & 07777;
  return true;
}

// Cleared first, so a failed Aim leaves TakeAim to walk the path anew.
TFileChange TDocumentPlace::Aim(const std::string& path) {
  aimed_ = false;
  // Nothing held, nothing to compare: the write walks the name itself.
  if (!Held()) return {};
  TFileSpot spot;
  // The walk is retried at most once.
  for (int walk = 0;; ++walk) {
    try {
      spot = WalkPath(path);
      break;
    } catch (const EvlkOthersLink& refusal) {
      // Refused as it is; where the document's file went is said too.
      const std::string now = MovedTo(path);
      if (now.empty()) throw;
      throw EvlkOthersLink(std::string(refusal.what()) + "\n" +
                           TranslateTextWith(N_("The document's file is now %1."), now));
    } catch (const EvlkFileError&) {
      // A folder of the name renamed or removed: the document may be kept where it is now.
      std::string now = MovedTo(path);
      if (now.empty()) {
        // Back at the name by the time the system was asked: walked again.
        if (walk == 0 && !HeldFileNow().empty()) continue;
        throw;
      }
      change_ = TFileChange();
      change_.nameLost = true;
      change_.movedTo = std::move(now);
      aim_ = TFileSpot();
      aimPath_ = path;
      aimed_ = true;
      return change_;
    }
  }
  struct stat atName {};
  const bool exists = StatIn(spot.folder, spot.name, atName);
  TFileChange change;
  struct stat folder {}, heldFolder {}, held {};
  if (Held() && ::fstat(spot.folder.Fd(), &folder) == 0 && ::fstat(folder_.Fd(), &heldFolder) == 0 &&
      ::fstat(file_.Get(), &held) == 0) {
    // Set only when the name reaches its file through a link now but did not when the file was
    // held.
    change.becameLink = spot.throughLink && !wasLink_;
    change.otherFolder = folder.st_dev != heldFolder.st_dev || folder.st_ino != heldFolder.st_ino;
    // Removed since: nothing is lost by saving it again.
    if (exists) {
      // Only set when something stands at the name. A name found empty leaves noFile, otherFile,
      // otherOwner and otherLinks unset.
      change.noFile = !S_ISREG(atName.st_mode) && !S_ISDIR(atName.st_mode) && !S_ISLNK(atName.st_mode);
      change.otherFile = atName.st_dev != held.st_dev || atName.st_ino != held.st_ino;
      change.otherOwner = atName.st_uid != held.st_uid;
      // For example, a file held with 1 name that now has 2 is flagged. One held with 2 that still
      // has 2 is not.
      change.otherLinks = atName.st_nlink > 1 && atName.st_nlink != links_;
    }
    // The user's own rename or move, or his folder's: where the system can tell, it is said.
    if (!exists || change.otherFile) change.movedTo = MovedTo(heldPath_);
  }
  aim_ = std::move(spot);
  aimPath_ = path;
  change_ = change;
  aimed_ = true;
  return change;
}

std::string TDocumentPlace::Question(const std::string& path) const {
  // Empty unless Aim was last called for this same path and found a change.
  if (!aimed_ || aimPath_ != path || !change_.Any()) return {};
  const TFileChange& change = change_;
  const std::string destination = Utf8FromPath(aim_.shown);
  struct stat folder {}, file {};
  const bool exists = StatIn(aim_.folder, aim_.name, file);
  std::vector<std::string> lines;
  if (!change.movedTo.empty())
    lines.push_back(TranslateTextWith(N_("%1 was renamed or moved since it was opened or last saved: it is now %2."),
                                      path, change.movedTo));
  // With the name lost, the only offer is to save at the file's present place, so the remaining
  // lines are skipped.
  if (change.nameLost) {
    lines.push_back(TranslateTextWith(N_("The name %1 leads nowhere a file can be saved now."), path));
    lines.push_back(TranslateTextWith(N_("Do you want to save it as %1?"), change.movedTo));
    std::string question;
    for (const std::string& line : lines) question += (question.empty() ? "" : "\n") + line;
    return question;
  }
  if (change.becameLink)
    lines.push_back(TranslateTextWith(
        N_("%1 was a file when it was opened or last saved and is now a symbolic link to %2."), path, destination));
  if (change.otherFolder) {
    // Looked up now, not at Aim, for the owner named in the message.
    const bool othersFolder = ::fstat(aim_.folder.Fd(), &folder) == 0 && folder.st_uid != ::geteuid();
    lines.push_back(TranslateTextWith(N_("The name %1 now leads into another folder than the one it was opened from "
                                         "or last saved in."),
                                      path));
    // Named by where it is now: the name's own folder would only repeat the
    // name, and so would the held folder back at the name since it was
    // looked at (the folders themselves compared, not their paths).
    const std::string heldNow = HeldFolderNow();
    if (heldNow.empty())
      lines.push_back(TranslateText(N_("That folder is no longer there.")));
    else if (!OnePath(heldNow, FolderOf(path)) && !LeadsTo(FolderOf(path), folder_.Fd()))
      lines.push_back(TranslateTextWith(N_("That folder is now %1."), heldNow));
    if (othersFolder)
      lines.push_back(TranslateTextWith(N_("The folder the name leads into belongs to the user %1."),
                                        UserNameOf(folder.st_uid)));
  } else if (change.otherFile && !change.becameLink && change.movedTo.empty()) {
    // Named for what it is: a pipe or a device is no file a save could replace.
    const char* what = !change.noFile ? N_("%1 is no longer the file that was opened or last saved: another file was "
                                           "put at its name.")
                       : S_ISFIFO(file.st_mode) ? N_("%1 is no longer the file that was opened or last saved: a pipe "
                                                     "was put at its name.")
                                                : N_("%1 is no longer the file that was opened or last saved: a "
                                                     "device or a socket was put at its name.");
    lines.push_back(TranslateTextWith(what, destination));
  }
  // Another owner is mentioned only when the file there is not the effective user's.
  if (exists && change.otherOwner && file.st_uid != ::geteuid())
    lines.push_back(TranslateTextWith(N_("The file there belongs to the user %1."), UserNameOf(file.st_uid)));
  if (exists && change.otherLinks)
    lines.push_back(TranslateTextWith(N_("The file there has %1 names (hard links); the save gives this name a file of "
                                         "its own and leaves the others as they are."),
                                      std::to_string(file.st_nlink)));
  // A known move offers the choice between the name and the present place. Otherwise the question
  // is replace or create, according to what is at the name now.
  if (!change.movedTo.empty())
    lines.push_back(TranslateTextWith(N_("Save it as %1 anew, or keep the document where it is now?"), destination));
  else
    lines.push_back(exists ? TranslateTextWith(N_("Do you want to replace %1?"), destination)
                           : TranslateTextWith(N_("Do you want to save it as %1?"), destination));
  std::string question;
  for (const std::string& line : lines) question += (question.empty() ? "" : "\n") + line;
  return question;
}

// The system's present path for the held file, trusted only when walking it leads back to the same
// file.
std::string TDocumentPlace::HeldFileNow() const {
  if (!Held()) return {};
  std::string now = PathOfDescriptor(file_.Get());
  return LeadsTo(now, file_.Get()) ? now : std::string();
}

std::string TDocumentPlace::HeldFolderNow() const {
  // "/" is returned as it is, because walking "/" throws EISDIR and LeadsTo would reject it.
  if (folder_.Fd() < 0) return {};
  std::string now = PathOfDescriptor(folder_.Fd());
  if (now == "/") return now;
  return LeadsTo(now, folder_.Fd()) ? now : std::string();
}

std::string TDocumentPlace::MovedTo(const std::string& path) const {
  // Empty when nothing is held or path still leads to the held file.
  if (!Held() || LeadsTo(path, file_.Get())) return {};
  std::string now = HeldFileNow();
  // Back at its name by the time the system was asked (the folder swapped
  // back), or one file by two paths: it is where it was named.
  if (now.empty() || OnePath(now, path) || LeadsTo(path, file_.Get())) return {};
  return now;
}

std::string TDocumentPlace::WrittenElsewhereNote(const std::string& path) const {
  // Only says something when the name no longer leads to the held file and that file has another
  // path now.
  const std::string now = MovedTo(path);
  if (now.empty()) return {};
  return TranslateTextWith(
      N_("The file was written to \"%2\", not to \"%1\": its folder was renamed or moved while it was written."), path,
      now);
}

// Aims at the held file where it is now and clears the change, so Question has nothing to ask.
// Empty when the file has no path.
std::string TDocumentPlace::AimWhereItIs() {
  const std::string now = HeldFileNow();
  if (now.empty()) return {};
  aim_ = WalkPath(now);
  aimPath_ = now;
  change_ = TFileChange();
  aimed_ = true;
  return now;
}

namespace {

// Throws for what stands at the spot's name that no save there carries out;
// atName receives it (exists: something is there).
void RefuseUnwritable(const TFileSpot& spot, const std::string& path, struct stat& atName, bool& exists) {
  // Through a link, messages name the file the link reaches, not the link.
  const std::string shown = spot.throughLink ? Utf8FromPath(spot.shown) : path;
  struct stat folder {};
  exists = StatIn(spot.folder, spot.name, atName);
  const uid_t user = ::geteuid();
  if (exists) {
    if (S_ISDIR(atName.st_mode)) ThrowRefused(shown, ErrnoText(EISDIR));
    if (!S_ISREG(atName.st_mode))
      throw EvlkFileError(TranslateTextWith(N_("Cannot write \"%1\": it is no file but a pipe or a device"), shown));
    if (atName.st_uid == user && (atName.st_mode & S_IWUSR) == 0) ThrowRefused(shown, TranslateText(N_("the file is read-only")));
    if (atName.st_uid != user) {
      // His protection (he did not let the user write it), or a folder that lets only him replace it.
      const bool mayWrite = ::faccessat(spot.folder.Fd(), spot.name.c_str(), W_OK, AT_EACCESS) == 0;
      // In a sticky folder not owned by the user, only the file's owner, the folder's owner or
      // root may replace the file.
      const bool stickyForHim = ::fstat(spot.folder.Fd(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
                                folder.st_uid != user && user != 0;
      if (!mayWrite || stickyForHim)
        ThrowRefused(shown, TranslateTextWith(N_("the file belongs to the user %1"), UserNameOf(atName.st_uid)));
    }
  }
  if (::faccessat(spot.folder.Fd(), ".", W_OK | X_OK, AT_EACCESS) != 0)
    throw EvlkFileError(UnwritableFolderMessage(Utf8FromPath(spot.shown), errno));
}

}  // namespace

// Starts from nothing held, so the save-as aims only at path.
std::string TDocumentPlace::Choose(const std::string& path) {
  *this = TDocumentPlace();
  return ChooseSpot(WalkPath(path), path);
}

std::string TDocumentPlace::ChooseIn(const THeldFolder& folder, const fs::path& name, const std::string& path) {
  *this = TDocumentPlace();
  struct stat info {};
  // A link at the name is walked as the full path, so its owner is checked like any other link.
  // Otherwise the held folder is used directly, duplicated so the caller keeps its own.
  if (StatIn(folder, name, info) && S_ISLNK(info.st_mode)) return ChooseSpot(WalkPath(path), path);
  return ChooseSpot(TFileSpot{folder.Duplicate(), name, PathFromUtf8(path).lexically_normal(), false}, path);
}

void TDocumentPlace::RefuseWhatNoSaveCarriesOut(const std::string& path) const {
  // With no aim for path, nothing is checked.
  const TFileSpot* spot = AimOf(path);
  if (spot == nullptr) return;
  struct stat atName {};
  bool exists = false;
  RefuseUnwritable(*spot, path, atName, exists);
}

bool TDocumentPlace::HeldStamp(TFileStamp& stamp) const {
  struct stat info {};
  if (!Held() || ::fstat(file_.Get(), &info) != 0) return false;
  // tv_sec 2 with tv_nsec 5 gives 2000000005.
  const auto nanoseconds = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; };
  stamp = {static_cast<std::uintmax_t>(info.st_dev), static_cast<std::uintmax_t>(info.st_ino),
           static_cast<std::uintmax_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
  return true;
}

std::string TDocumentPlace::ChooseSpot(TFileSpot spot, const std::string& path) {
  struct stat atName {};
  bool exists = false;
  // Refusals are thrown before any question is built.
  RefuseUnwritable(spot, path, atName, exists);
  const uid_t user = ::geteuid();
  // A folder of another user's: saving there is his to allow and the
  // user's to confirm (a folder swapped in under the name looks just so).
  struct stat folderInfo {};
  // Folders owned by root are not treated as another user's.
  const bool othersFolder =
      ::fstat(spot.folder.Fd(), &folderInfo) == 0 && folderInfo.st_uid != user && folderInfo.st_uid != 0;
  const std::string ownerLine =
      othersFolder ? TranslateTextWith(N_("The folder %1 belongs to the user %2."), Utf8FromPath(spot.shown.parent_path()),
                                       UserNameOf(folderInfo.st_uid))
                   : std::string();
  std::string question;
  // Nothing at the name in the user's or root's folder gives an empty question, meaning no
  // question is asked.
  if (!exists && othersFolder)
    question = ownerLine + "\n" + TranslateTextWith(N_("Do you want to save it as %1?"), Utf8FromPath(spot.shown));
  if (exists) {
    const fs::path given = PathFromUtf8(path).lexically_normal();
    const std::string destination = Utf8FromPath(spot.shown);
    // Equal only when no link was met on the way. Otherwise the message says whether the name
    // itself or one of its folders is a link.
    if (spot.shown == given)
      question = TranslateTextWith(N_("%1 already exists."), path);
    else
      question = TranslateTextWith(spot.throughLink ? N_("%1 is a symbolic link to %2.")
                                                    : N_("%1 lies in a folder reached through a symbolic link: it is %2."),
                                   path, destination);
    if (othersFolder) question += "\n" + ownerLine;
    if (atName.st_uid != user)
      question += "\n" + TranslateTextWith(N_("The file there belongs to the user %1."), UserNameOf(atName.st_uid));
    if (atName.st_nlink > 1)
      question += "\n" + TranslateTextWith(N_("The file there has %1 names (hard links); the save gives this name a "
                                              "file of its own and leaves the others as they are."),
                                           std::to_string(atName.st_nlink));
    question += "\n" + (spot.shown == given ? TranslateText(N_("Do you want to replace it?"))
                                             : TranslateTextWith(N_("Do you want to replace %1?"), destination));
  }
  aim_ = std::move(spot);
  aimPath_ = path;
  aimed_ = true;
  return question;
}

// -1 when nothing is held. Another user's file mode 04755 gives 0755, while the user's own keeps
// all 12 bits.
int TDocumentPlace::KeptMode() const {
  struct stat held {};
  if (!Held() || ::fstat(file_.Get(), &held) != 0) return -1;
  // The user's own file as he left it; another's as it was when the
  // document took it (its owner may open it wider since, not for the
  // user's copy), without its owner's set-user and set-group bits.
  if (held.st_uid == ::geteuid()) return static_cast<int>(held.st_mode & 07777);
  return static_cast<int>(mode_ & 0777);
}
#else
// Nothing is ever held here, so every comparison returns nothing.
bool TDocumentPlace::Held() const { return false; }
bool TDocumentPlace::Hold(TFileSpot, std::uint64_t, std::uint64_t) { return false; }
TFileChange TDocumentPlace::Aim(const std::string& path) {
  aim_ = WalkPath(path);
  aimPath_ = path;
  aimed_ = true;
  return {};
}
std::string TDocumentPlace::Question(const std::string&) const { return {}; }
int TDocumentPlace::KeptMode() const { return -1; }
std::string TDocumentPlace::HeldFileNow() const { return {}; }
std::string TDocumentPlace::HeldFolderNow() const { return {}; }
std::string TDocumentPlace::MovedTo(const std::string&) const { return {}; }
std::string TDocumentPlace::WrittenElsewhereNote(const std::string&) const { return {}; }
std::string TDocumentPlace::AimWhereItIs() { return {}; }
// The folder and name are joined and walked again as one path.
std::string TDocumentPlace::ChooseIn(const THeldFolder& folder, const fs::path& name, const std::string&) {
  return Choose(Utf8FromPath(folder.In(name)));
}
void TDocumentPlace::RefuseWhatNoSaveCarriesOut(const std::string&) const {}
bool TDocumentPlace::HeldStamp(TFileStamp&) const { return false; }
// fs::status follows links. A failed lookup counts as nothing at the name, which needs no
// question.
std::string TDocumentPlace::Choose(const std::string& path) {
  *this = TDocumentPlace();
  aim_ = WalkPath(path);
  aimPath_ = path;
  aimed_ = true;
  std::error_code ec;
  const fs::file_status status = fs::status(aim_.folder.In(aim_.name), ec);
  if (ec || !fs::exists(status)) return {};
  if (!fs::is_regular_file(status))
    throw EvlkFileError(TranslateTextWith(N_("Cannot write \"%1\": it is no file but a pipe or a device"), path));
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
    throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot write \"%1\""), path), TranslateText(N_("the file is read-only"))));
  return TranslateTextWith(N_("%1 already exists."), path) + "\n" + TranslateText(N_("Do you want to replace it?"));
}
#endif

// The aimed spot is handed over once, and only for the same path with its name not lost. Any other
// call walks afresh.
TFileSpot TDocumentPlace::TakeAim(const std::string& path) {
  if (!aimed_ || aimPath_ != path || change_.nameLost) return WalkPath(path);
  aimed_ = false;
  return std::move(aim_);
}

// Walk failures and a failed Hold both leave the place unheld, with no error thrown.
TDocumentPlace HoldPlace(const std::string& path) {
  TDocumentPlace place;
  try {
    place.Hold(WalkPath(path));
  } catch (const EvlkFileError&) {
  }
  return place;
}

}  // namespace quelvor
