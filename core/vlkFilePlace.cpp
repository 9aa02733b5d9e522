#include "core/vlkFilePlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <climits>
#include <deque>
#include <system_error>
#include <vector>

#include "core/vlkFileUtil.h"
#include "core/vlkSHFolder.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace fs = std::filesystem;

namespace {

// The message reaches message boxes: looked up in the catalogue, with the system's reason appended.
[[noreturn]] void ThrowFileError(const char* what, const std::string& path, int error) {
  throw EvlkFileError(WithCause(TranslateTextWith(what, path), ErrnoText(error)));
}

[[noreturn]] void ThrowDanglingLink(const std::string& path, const fs::path& leadsTo) {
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
[[noreturn]] void ThrowOthersLink(const std::string& path, const fs::path& link, const fs::path& leadsTo) {
  throw EvlkOthersLink(WithCause(TranslateTextWith(N_("Cannot write \"%1\""), path),
                                TranslateTextWith(N_("\"%1\" is a symbolic link to \"%2\" that another user made"),
                                                  Utf8FromPath(link), Utf8FromPath(leadsTo))));
}

THeldFolder HoldFolder(int at, const char* name, const std::string& path) {
  const int fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) ThrowFileError(N_("Cannot write \"%1\""), path, errno);
  return THeldFolder(fd);
}

fs::path ReadLinkIn(const THeldFolder& folder, const fs::path& name, const std::string& path) {
  std::string text(PATH_MAX, '\0');
  const ssize_t length = ::readlinkat(folder.Fd(), name.c_str(), text.data(), text.size());
  if (length < 0) ThrowFileError(N_("Cannot write \"%1\""), path, errno);
  text.resize(static_cast<std::size_t>(length));
  return fs::path(text);
}
#endif

}  // namespace

#ifndef _WIN32
bool StatIn(const THeldFolder& folder, const fs::path& name, struct stat& info) {
  return ::fstatat(folder.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

TFileSpot WalkPath(const std::string& path, bool followName) {
  const fs::path given = PathFromUtf8(path);
  if (path.empty()) ThrowFileError(N_("Cannot write \"%1\""), path, ENOENT);
  TFileSpot spot;
  spot.folder = HoldFolder(AT_FDCWD, given.is_absolute() ? "/" : ".", path);
  fs::path shownFolder = given.root_path();
  const fs::path relative = given.relative_path();
  std::deque<fs::path> parts(relative.begin(), relative.end());
  fs::path nameLeadsTo;  // while the target of a link at the name is looked up
  for (int hops = 0; !parts.empty();) {
    const fs::path part = parts.front();
    parts.pop_front();
    const bool last = parts.empty();
    if (part.empty() || part == "." || part == "..") {
      if (last) ThrowFileError(N_("Cannot write \"%1\""), path, EISDIR);
      if (part == "..") spot.folder = HoldFolder(spot.folder.Fd(), "..", path);
      shownFolder /= part;
      continue;
    }
    struct stat info {};
    if (!StatIn(spot.folder, part, info)) {
      const int error = errno;
      if (error == ENOENT && !nameLeadsTo.empty()) ThrowDanglingLink(path, nameLeadsTo);
      if (error != ENOENT || !last) ThrowFileError(N_("Cannot write \"%1\""), path, error);
    } else if (S_ISLNK(info.st_mode) && (followName || !last)) {
      if (++hops > MaxLinkHops) ThrowFileError(N_("Cannot write \"%1\""), path, ELOOP);
      const fs::path target = ReadLinkIn(spot.folder, part, path);
      const fs::path leadsTo = (target.is_absolute() ? target : shownFolder / target).lexically_normal();
      if (info.st_uid != ::geteuid() && info.st_uid != 0) ThrowOthersLink(path, shownFolder / part, leadsTo);
      if (last) {
        spot.throughLink = true;
        nameLeadsTo = leadsTo;
      }
      const fs::path targetParts = target.relative_path();
      parts.insert(parts.begin(), targetParts.begin(), targetParts.end());
      if (target.is_absolute()) {
        spot.folder = HoldFolder(AT_FDCWD, "/", path);
        shownFolder = target.root_path();
      }
      continue;
    } else if (!last) {
      if (!S_ISDIR(info.st_mode)) ThrowFileError(N_("Cannot write \"%1\""), path, ENOTDIR);
      const int fd = ::openat(spot.folder.Fd(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        // Made a link or a file since it was looked at: looked at again.
        if ((errno == ELOOP || errno == ENOTDIR) && ++hops <= MaxLinkHops) {
          parts.push_front(part);
          continue;
        }
        ThrowFileError(N_("Cannot write \"%1\""), path, errno);
      }
      spot.folder = THeldFolder(fd);
      shownFolder /= part;
      continue;
    }
    spot.name = part;
    spot.shown = (shownFolder / part).lexically_normal();
    return spot;
  }
  ThrowFileError(N_("Cannot write \"%1\""), path, EISDIR);
}
#else
TFileSpot WalkPath(const std::string& path, bool followName) {
  fs::path target = PathFromUtf8(path);
  TFileSpot spot;
  for (int hops = 0; followName; ++hops) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (!fs::is_symlink(status)) {
      if (spot.throughLink && status.type() == fs::file_type::not_found) ThrowDanglingLink(path, target);
      break;
    }
    if (hops == MaxLinkHops) ThrowFileError(N_("Cannot write \"%1\""), path, ELOOP);
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) ThrowFileError(N_("Cannot write \"%1\""), path, ec.value());
    target = next.is_absolute() ? next : target.parent_path() / next;
    spot.throughLink = true;
  }
  spot.folder = THeldFolder(target.parent_path().empty() ? fs::path(".") : target.parent_path());
  spot.name = target.filename();
  spot.shown = target;
  return spot;
}
#endif

#ifndef _WIN32
std::int64_t BirthIn(const THeldFolder& folder, const fs::path& name) {
  struct statx info {};
  if (::statx(folder.Fd(), name.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, STATX_BTIME, &info) != 0 ||
      (info.stx_mask & STATX_BTIME) == 0)
    return 0;
  return std::int64_t{info.stx_btime.tv_sec} * 1'000'000'000 + info.stx_btime.tv_nsec;
}
bool IsKnownFile(const TKnownPlace& known, const struct stat& info, std::int64_t birth) {
  return info.st_dev == known.device && info.st_ino == known.inode &&
         (known.birth == 0 || birth == 0 || birth == known.birth);
}

#endif

std::string SaveDestination(const std::string& path) { return Utf8FromPath(WalkPath(path).shown); }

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
TKnownPlace KnowPlace(const std::string& path) {
  try {
    const TFileSpot spot = WalkPath(path);
    struct stat folder {}, file {};
    if (::fstat(spot.folder.Fd(), &folder) != 0 || !StatIn(spot.folder, spot.name, file) || !S_ISREG(file.st_mode))
      return {};
    TKnownPlace known;
    known.known = true;
    known.wasLink = spot.throughLink;
    known.folderDevice = folder.st_dev;
    known.folderInode = folder.st_ino;
    known.device = file.st_dev;
    known.inode = file.st_ino;
    known.birth = BirthIn(spot.folder, spot.name);
    known.links = file.st_nlink;
    known.owner = file.st_uid;
    known.mode = file.st_mode & 07777;
    return known;
  } catch (const EvlkFileError&) {
    return {};
  }
}

TFileChange ChangeSinceKnown(const std::string& path, const TKnownPlace& known) {
  TFileChange change;
  if (!known.known) return change;
  const TFileSpot spot = WalkPath(path);
  change.becameLink = spot.throughLink && !known.wasLink;
  struct stat folder {}, file {};
  if (::fstat(spot.folder.Fd(), &folder) == 0)
    change.otherFolder = folder.st_dev != known.folderDevice || folder.st_ino != known.folderInode;
  // Removed since: nothing is lost by saving it again.
  if (!StatIn(spot.folder, spot.name, file)) return change;
  change.otherFile = !IsKnownFile(known, file, BirthIn(spot.folder, spot.name));
  change.otherOwner = file.st_uid != known.owner;
  change.otherLinks = file.st_nlink > 1 && file.st_nlink != known.links;
  return change;
}

std::string ChangedFileQuestion(const std::string& path, const TFileChange& change) {
  if (!change.Any()) return {};
  const TFileSpot spot = WalkPath(path);
  const std::string destination = Utf8FromPath(spot.shown);
  struct stat folder {}, file {};
  const bool exists = StatIn(spot.folder, spot.name, file);
  std::vector<std::string> lines;
  if (change.becameLink)
    lines.push_back(TranslateTextWith(
        N_("%1 was a file when it was opened or last saved and is now a symbolic link to %2."), path, destination));
  if (change.otherFolder) {
    const bool othersFolder = ::fstat(spot.folder.Fd(), &folder) == 0 && folder.st_uid != ::geteuid();
    const std::string where = Utf8FromPath(spot.shown.parent_path());
    lines.push_back(TranslateTextWith(N_("The name %1 now leads into another folder than the one it was opened from "
                                         "or last saved in: %2."),
                                      path, where));
    if (othersFolder) lines.push_back(TranslateTextWith(N_("That folder belongs to the user %1."), UserNameOf(folder.st_uid)));
  } else if (change.otherFile && !change.becameLink) {
    lines.push_back(TranslateTextWith(N_("%1 is no longer the file that was opened or last saved: another file was put "
                                         "at its name."),
                                      destination));
  }
  if (exists && change.otherOwner && file.st_uid != ::geteuid())
    lines.push_back(TranslateTextWith(N_("The file there belongs to the user %1."), UserNameOf(file.st_uid)));
  if (exists && change.otherLinks)
    lines.push_back(TranslateTextWith(N_("The file there has %1 names (hard links); the save gives this name a file of "
                                         "its own and leaves the others as they are."),
                                      std::to_string(file.st_nlink)));
  lines.push_back(exists ? TranslateTextWith(N_("Do you want to replace %1?"), destination)
                         : TranslateTextWith(N_("Do you want to save it as %1?"), destination));
  std::string question;
  for (const std::string& line : lines) question += (question.empty() ? "" : "\n") + line;
  return question;
}
#else
TKnownPlace KnowPlace(const std::string&) { return {}; }
TFileChange ChangeSinceKnown(const std::string&, const TKnownPlace&) { return {}; }
std::string ChangedFileQuestion(const std::string&, const TFileChange&) { return {}; }
#endif

}  // namespace quelvor
