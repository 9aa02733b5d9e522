#include "core/vlkFileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <dirent.h>
#include <sys/file.h>

#include <csignal>
#include <map>
#include <mutex>
#endif
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <deque>
#include <new>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/vlkExistingFile.h"
#include "core/vlkFileDescriptor.h"
#include "core/vlkSHFolder.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace fs = std::filesystem;

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const auto folded = [](const std::string& s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), FoldCase);
    return out;
  };
  const std::string fa = folded(a), fb = folded(b);
  return fa != fb ? fa < fb : a < b;
}

// The entries of one folder, sorted so that results never depend on the file
// system's order. Entries that vanish or cannot be examined are left out.
// links receives, per entry, whether it is a symbolic link.
std::vector<SearchRecord> ListFolder(const std::string& folder, std::vector<bool>& links) {
  std::vector<SearchRecord> records;
  std::error_code ec;
  fs::directory_iterator it(PathFromUtf8(folder), ec);
  if (ec) return records;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& entry = *it;
    std::error_code statusError;
    const fs::file_status status = entry.status(statusError);
    // Pipes, sockets and devices are no files to read: opening a pipe would block.
    if (statusError || !(fs::is_directory(status) || fs::is_regular_file(status))) continue;
    SearchRecord record;
    record.name = Utf8FromPath(entry.path().filename());
    record.isDirectory = fs::is_directory(status);
    if (fs::is_regular_file(status)) record.size = entry.file_size(statusError);
    record.time = entry.last_write_time(statusError);
    records.push_back(std::move(record));
  }
  std::sort(records.begin(), records.end(),
            [](const SearchRecord& a, const SearchRecord& b) { return LessIgnoringCase(a.name, b.name); });
  links.clear();
  for (const SearchRecord& r : records) {
    std::error_code linkError;
    links.push_back(fs::is_symlink(fs::symlink_status(PathFromUtf8(folder + r.name), linkError)));
  }
  return records;
}

bool MatchFrom(std::string_view name, std::string_view mask) {
  // Iterative wildcard match with one backtrack point: linear in practice.
  std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || FoldCase(mask[m]) == FoldCase(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

namespace {

// The message reaches message boxes: looked up in the catalogue, with the system's reason appended.
[[noreturn]] void ThrowFileError(const char* what, const std::string& path, int error) {
  throw EvlkFileError(WithCause(TranslateTextWith(what, path), ErrnoText(error)));
}

// What an open file is: only a regular file is read whole.
struct OpenedFile {
  bool regular = false;
  bool folder = false;
  std::uintmax_t size = 0;
};

// The platform's file calls. A save works in its folder held open and names
// every file relative to it, so that no part of the path is looked up twice.
#ifdef _WIN32
int OpenNewFile(const THeldFolder& folder, const fs::path& name) {
  return ::_wopen(folder.In(name).c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}
int OpenForReading(const fs::path& path) { return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT); }
OpenedFile ExamineOpenFile(int fd) {
  struct _stat64 info {};
  if (::_fstat64(fd, &info) != 0) return {};
  return {(info.st_mode & _S_IFMT) == _S_IFREG, (info.st_mode & _S_IFMT) == _S_IFDIR,
          static_cast<std::uintmax_t>(info.st_size)};
}
int FlushFile(int fd) { return ::_commit(fd); }
// New files take the folder's access rules on Windows: there are no mode bits to carry over,
// and the per-user profile folder is private already.
int OwnModeOf(const THeldFolder&, const fs::path&) { return -1; }
int GiveMode(int, int) { return 0; }
int RestrictToOwner(int) { return 0; }
// No inode to compare: the file written is the one at its name.
struct FileIdentity {};
bool IsFileAt(const FileIdentity&, const THeldFolder&, const fs::path&) { return true; }
int RenameOver(const THeldFolder& folder, const fs::path& from, const fs::path& to) {
  if (::MoveFileExW(folder.In(from).c_str(), folder.In(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
  const DWORD error = ::GetLastError();
  errno = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? ENOENT : EACCES;
  return -1;
}
void RemoveFile(const THeldFolder& folder, const fs::path& name) { ::_wunlink(folder.In(name).c_str()); }
// An open file cannot be renamed here: closed first.
int CloseAndRename(int fd, const THeldFolder& folder, const fs::path& from, const fs::path& to) {
  if (::_close(fd) != 0) return -1;
  return RenameOver(folder, from, to);
}
int CloseAndRenameToNewName(int fd, const THeldFolder& folder, const fs::path& from, const fs::path& to) {
  if (::_close(fd) != 0) return -1;
  if (::MoveFileExW(folder.In(from).c_str(), folder.In(to).c_str(), 0)) return 0;
  const DWORD error = ::GetLastError();
  errno = (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) ? EEXIST : EACCES;
  return -1;
}
bool HoldWhileWriting(int) { return true; }
bool IsReadOnlyFile(const THeldFolder& folder, const fs::path& name) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder.In(name), ec);
  return !ec && fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}
bool NameTaken(const THeldFolder& folder, const fs::path& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(folder.In(name), ec));
}
bool IsNoFile(const THeldFolder& folder, const fs::path& name) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(folder.In(name), ec);
  return !ec && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}
#else
// The user's alone until it is written: whoever could open it before its
// mode is set would keep reading it, or hold a lock on it.
int OpenNewFile(const THeldFolder& folder, const fs::path& name) {
  return ::openat(folder.Fd(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
}
// Without blocking: opening a pipe that nobody writes to would wait forever.
int OpenForReading(const fs::path& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); }
OpenedFile ExamineOpenFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  return {S_ISREG(info.st_mode), S_ISDIR(info.st_mode), static_cast<std::uintmax_t>(info.st_size)};
}
int FlushFile(int fd) { return ::fsync(fd); }
// The process's umask, read without changing it (umask() would, for every thread).
mode_t ProcessUmask() {
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask & 0777);
  }
  const mode_t mask = ::umask(S_IWGRP | S_IWOTH);
  ::umask(mask);
  return mask;
}
// The mode a replaced file keeps: that of the user's own regular file at the
// name, read before anything is written (never through a link, never another
// user's, who could set it while the save runs); -1 for the user's default.
int OwnModeOf(const THeldFolder& folder, const fs::path& name) {
  struct stat info {};
  if (!StatIn(folder, name, info) || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return -1;
  return static_cast<int>(info.st_mode & 07777);
}
int GiveMode(int fd, int mode) {
  return ::fchmod(fd, mode >= 0 ? static_cast<mode_t>(mode) : (0666 & ~ProcessUmask()));
}
// The file written, told from whatever someone puts at its name.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};
bool IsFileAt(const FileIdentity& file, const THeldFolder& folder, const fs::path& name) {
  struct stat info {};
  return file.inode != 0 && StatIn(folder, name, info) && info.st_dev == file.device && info.st_ino == file.inode;
}
int RestrictToOwner(int fd) { return ::fchmod(fd, S_IRUSR | S_IWUSR); }
int RenameOver(const THeldFolder& folder, const fs::path& from, const fs::path& to) {
  return ::renameat(folder.Fd(), from.c_str(), folder.Fd(), to.c_str());
}
void RemoveFile(const THeldFolder& folder, const fs::path& name) { ::unlinkat(folder.Fd(), name.c_str(), 0); }
// Renamed while still open, so its lock holds until it has its final name:
// a start's clean-up never takes a temporary file that is about to be renamed.
int CloseAndRename(int fd, const THeldFolder& folder, const fs::path& from, const fs::path& to) {
  const int renamed = RenameOver(folder, from, to);
  const int error = errno;
  if (::close(fd) != 0 && renamed == 0) return -1;
  errno = error;
  return renamed;
}
// Put in place under a name that must not exist yet (EEXIST when it does):
// a hard link never replaces a name, unlike a rename.
int CloseAndRenameToNewName(int fd, const THeldFolder& folder, const fs::path& from, const fs::path& to) {
  int placed = ::linkat(folder.Fd(), from.c_str(), folder.Fd(), to.c_str(), 0);
  if (placed != 0 && errno != EEXIST)
    placed = ::renameat2(folder.Fd(), from.c_str(), folder.Fd(), to.c_str(), RENAME_NOREPLACE);
  const int error = errno;
  RemoveFile(folder, from);
  if (::close(fd) != 0 && placed == 0) return -1;
  errno = error;
  return placed;
}
// The writer's lock on its temporary file marks it as being written; it is
// never waited for. False when a clean-up holds the file or removed it in the
// instant between its creation and the lock: another is made.
bool HoldWhileWriting(int fd) {
  int locked = 0;
  while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0) return errno != EWOULDBLOCK;  // no locks on this file system: written unheld
  struct stat info {};
  return ::fstat(fd, &info) != 0 || info.st_nlink > 0;
}
// A file whose owner (or, for another's file, this user) may not write it:
// the user's protection, which a save must not undo by replacing the file.
bool IsReadOnlyFile(const THeldFolder& folder, const fs::path& name) {
  struct stat info {};
  if (!StatIn(folder, name, info) || !S_ISREG(info.st_mode)) return false;
  if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) == 0;
  return ::faccessat(folder.Fd(), name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}
bool NameTaken(const THeldFolder& folder, const fs::path& name) {
  struct stat info {};
  return StatIn(folder, name, info) || errno != ENOENT;
}
// A pipe, a socket or a device is nothing a saved file may take the place
// of: as root, a save through the user's own link to /dev/zero would put a
// document where every program finds the device.
bool IsNoFile(const THeldFolder& folder, const fs::path& name) {
  struct stat info {};
  return StatIn(folder, name, info) && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode);
}
#endif

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}


// The hidden name of a temporary file of name: "." + name + ".tmp" + hex digits.
std::string TemporaryPrefix(const fs::path& name) {
  std::string prefix = ".";  // appended step by step: "." + string&& trips a false -Wrestrict in g++ 12
  prefix += Utf8FromPath(name.filename());
  prefix += ".tmp";
  return prefix;
}

// Creates a new, empty temporary file beside the spot's name, exclusively,
// under a random name and for the user alone (never through a link someone
// put there), held by this writer until it is renamed.
// takenAway tells a failure because each file made was removed or held by
// someone else at once (in a folder others may write without the sticky bit).
int CreateTemporaryBeside(const TFileSpot& spot, fs::path& temporaryName, bool& takenAway) {
  std::random_device random;
  takenAway = false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::uint64_t number = (std::uint64_t{random()} << 32) ^ random();
    std::ostringstream name;
    name << TemporaryPrefix(spot.name) << std::hex << number;
    temporaryName = PathFromUtf8(name.str());
    const int fd = OpenNewFile(spot.folder, temporaryName);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (HoldWhileWriting(fd)) return fd;
    takenAway = true;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}


#ifndef _WIN32
// Only names the writer makes: its random number as std::hex writes it
// (lower case, no leading zero, at most 16 digits).
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return false;
  const std::string_view number = name.substr(prefix.size());
  if (number.empty() || number.size() > 16 || (number.size() > 1 && number.front() == '0')) return false;
  return std::all_of(number.begin(), number.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// True when no other open file or lock holds the file of fd, as far as the
// system can tell: a write lease is granted only to the file's sole opener
// (then held until fd is closed). Without leases, at least no fcntl lock.
bool HeldByNoOneElse(int fd) {
  // An open by someone else while the lease is held signals this process;
  // SIGIO would end it, SIGURG is ignored unless handled.
  if (::fcntl(fd, F_SETSIG, SIGURG) == 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) return true;
  if (errno == EAGAIN) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  return ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type == F_UNLCK;
}

// Removes the temporary file of a killed save: the user's own regular file
// under the writer's name, which no writer holds (its lock) and no other
// process has open or locked; removed under the lock, so that a writer that
// locks it afterwards finds it gone. Another user's is passed over before
// it is opened.
bool RemoveIfAbandoned(const THeldFolder& folder, const fs::path& name) {
  struct stat named {};
  if (!StatIn(folder, name, named) || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) return false;
  const int fd = ::openat(folder.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat held {};
  const bool abandoned = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
                         ::flock(fd, LOCK_EX | LOCK_NB) == 0 && HeldByNoOneElse(fd) && StatIn(folder, name, named) &&
                         named.st_ino == held.st_ino && named.st_dev == held.st_dev;
  const bool removed = abandoned && ::unlinkat(folder.Fd(), name.c_str(), 0) == 0;
  ::close(fd);
  return removed;
}

// How much of a folder one clean-up looks at: others may fill a shared folder
// with names like the writer's, and no save may wait for all of them. The
// next clean-up of the same file goes on where the last one stopped.
constexpr int kCleanUpEntries = 8192;     // folder entries read
constexpr int kCleanUpCandidates = 1024;  // temporaries looked at

class TCleanUpPositions {
 public:
  long Take(const std::string& key) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = positions_.find(key);
    return found == positions_.end() ? 0 : found->second;
  }
  void Keep(const std::string& key, long position) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (position == 0)
      positions_.erase(key);
    else
      positions_[key] = position;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, long> positions_;
};

TCleanUpPositions& CleanUpPositions() {
  static TCleanUpPositions positions;
  return positions;
}

struct DirCloser {
  DIR* dir;
  ~DirCloser() { ::closedir(dir); }
};

// Calls visit for the temporary files beside the spot's name, in its held
// folder: all of them, or with bounded, a part that later bounded calls continue.
void ForEachTemporaryOf(const TFileSpot& spot, const std::function<void(const fs::path&)>& visit, bool bounded) {
  const std::string prefix = TemporaryPrefix(spot.name);
  const int listed = ::openat(spot.folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* const dir = ::fdopendir(listed);
  if (dir == nullptr) {
    ::close(listed);
    return;
  }
  const DirCloser closer{dir};
  const std::string key = Utf8FromPath(spot.shown);
  if (bounded)
    if (const long position = CleanUpPositions().Take(key); position != 0) ::seekdir(dir, position);
  int entries = 0, candidates = 0;
  while (!bounded || (entries < kCleanUpEntries && candidates < kCleanUpCandidates)) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      if (bounded) CleanUpPositions().Keep(key, 0);
      return;
    }
    ++entries;
    if (!IsTemporaryName(entry->d_name, prefix)) continue;
    ++candidates;
    visit(fs::path(entry->d_name));
  }
  CleanUpPositions().Keep(key, ::telldir(dir));
}

void ForEachTemporaryOfSave(const std::string& path, const std::function<void(const TFileSpot&, const fs::path&)>& visit,
                            bool bounded) {
  TFileSpot spot;
  try {
    spot = WalkPath(path);
  } catch (const EvlkFileError&) {
    return;
  }
  ForEachTemporaryOf(spot, [&](const fs::path& name) { visit(spot, name); }, bounded);
}

int RemoveAbandonedTemporariesOf(const TFileSpot& spot) {
  int removed = 0;
  ForEachTemporaryOf(
      spot, [&](const fs::path& name) { removed += RemoveIfAbandoned(spot.folder, name) ? 1 : 0; }, true);
  return removed;
}

// Why another user's entry at name stands in a save's way: whose file it
// is, or, for his link, where it leads; empty when it is the user's own or
// not there.
std::string OtherUsersEntry(const TFileSpot& spot) {
  struct stat info {};
  if (!StatIn(spot.folder, spot.name, info) || info.st_uid == ::geteuid()) return {};
  if (!S_ISLNK(info.st_mode)) return TranslateTextWith(N_("the file belongs to the user %1"), UserNameOf(info.st_uid));
  std::string target(PATH_MAX, '\0');
  const ssize_t length = ::readlinkat(spot.folder.Fd(), spot.name.c_str(), target.data(), target.size());
  target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return TranslateTextWith(N_("\"%1\" is a symbolic link to \"%2\" that another user made"), Utf8FromPath(spot.shown),
                           target);
}
#else
int RemoveAbandonedTemporariesOf(const TFileSpot&) { return 0; }
std::string OtherUsersEntry(const TFileSpot&) { return {}; }
#endif

// A save whose temporary file someone swapped for his own file or link
// (possible in a folder others may write without the sticky bit): what
// would be renamed, or was, is not what was written.
[[noreturn]] void ThrowTemporaryReplaced(const std::string& path, const fs::path& temporaryPath) {
  throw EvlkFileError(
      WithCause(TranslateTextWith(N_("Cannot write \"%1\""), path),
                TranslateTextWith(N_("its temporary file \"%1\" was removed or replaced by someone else before it "
                                     "took the file's place"),
                                  Utf8FromPath(temporaryPath))));
}

// The cause of a refused replacement: whose entry it is when it is another
// user's (a folder with the sticky bit lets only him replace it).
[[noreturn]] void ThrowNotReplaced(const std::string& path, const TFileSpot& spot, int error) {
  const std::string cause = (error == EACCES || error == EPERM) ? OtherUsersEntry(spot) : std::string();
  if (cause.empty()) ThrowFileError(N_("Cannot write \"%1\""), path, error);
  throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot write \"%1\""), path), cause));
}

#ifndef _WIN32
// A file in folder that no name reaches, for the user alone; -1 where the
// file system makes none.
int OpenNamelessFile(const THeldFolder& folder) {
  return ::openat(folder.Fd(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

// Gives a nameless file the name in folder; never replaces what is there
// (EEXIST). Root may link the descriptor itself; anyone else through the
// process's own name of it.
int LinkNameless(int fd, const THeldFolder& folder, const fs::path& name) {
  if (::linkat(fd, "", folder.Fd(), name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno == EEXIST) return -1;
  const std::string own = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, own.c_str(), folder.Fd(), name.c_str(), AT_SYMLINK_FOLLOW);
}

// A hidden name of the writer's for a whole nameless file, on its way to
// its own name.
int LinkUnderTemporaryName(int fd, const TFileSpot& spot, fs::path& temporaryName) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << TemporaryPrefix(spot.name) << std::hex << ((std::uint64_t{random()} << 32) ^ random());
    temporaryName = PathFromUtf8(name.str());
    if (LinkNameless(fd, spot.folder, temporaryName) == 0) return 0;
    if (errno != EEXIST) break;
  }
  temporaryName.clear();
  return -1;
}
#else
int OpenNamelessFile(const THeldFolder&) { return -1; }
int LinkUnderTemporaryName(int, const TFileSpot&, fs::path&) {
  errno = ENOSYS;
  return -1;
}
#endif

}  // namespace

TFileInPlace::TFileInPlace(const std::string& path, TDocumentPlace* place, TFileAccess access, bool flushToDisk,
                           TFilePlacing placing)
    : path_(path),
      spot_(place != nullptr ? place->TakeAim(path) : WalkPath(path, placing == TFilePlacing::Replace)),
      place_(place),
      access_(access),
      flushToDisk_(flushToDisk),
      placing_(placing) {
  if (placing == TFilePlacing::Replace) {
    // The file a link leads to is the user's to manage: it keeps its mode.
    if (spot_.throughLink) access_ = TFileAccess::Inherit;
    const std::string shown = spot_.throughLink ? Utf8FromPath(spot_.shown) : path;
    if (IsNoFile(spot_.folder, spot_.name))
      throw EvlkFileError(TranslateTextWith(N_("Cannot write \"%1\": it is no file but a pipe or a device"), shown));
    if (IsReadOnlyFile(spot_.folder, spot_.name)) {
      const std::string cause = OtherUsersEntry(spot_);
      throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot write \"%1\""), shown),
                                    cause.empty() ? TranslateText(N_("the file is read-only")) : cause));
    }
    // A document's file keeps the mode its owner gave it, as it is now;
    // whatever someone put at the name since lends none.
    keptMode_ = place != nullptr && place->Held() ? place->KeptMode() : OwnModeOf(spot_.folder, spot_.name);
  }
  // Temporaries of earlier saves that were killed go before this one adds its own.
  RemoveAbandonedTemporariesOf(spot_);
  // Through a place the file has no name until it is whole; the others
  // (settings files) are written under the hidden name that other programs'
  // saves of the same file watch for (SaveUnderWay).
  if (place != nullptr) fd_ = OpenNamelessFile(spot_.folder);
  if (fd_ < 0) {
    bool takenAway = false;
    fd_ = CreateTemporaryBeside(spot_, temporaryName_, takenAway);
    if (fd_ < 0) {
      const int error = errno;
      if (takenAway && error == EEXIST) ThrowTemporaryReplaced(path, spot_.Shown(temporaryName_));
      // A folder that refuses new files is named, whatever file was to be saved in it.
      if (error == EACCES || error == EPERM || error == EROFS)
        throw EvlkFileError(UnwritableFolderMessage(Utf8FromPath(spot_.shown), error));
      ThrowFileError(N_("Cannot create a temporary file for \"%1\""), path, error);
    }
  }
#ifndef _WIN32
  struct stat info {};
  if (::fstat(fd_, &info) == 0) {
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
#endif
}

TFileInPlace::~TFileInPlace() {
  if (fd_ >= 0) ::close(fd_);
  // A name that no longer holds the file written is not removed: it is someone else's now.
  if (!temporaryName_.empty() && Holds(temporaryName_)) RemoveFile(spot_.folder, temporaryName_);
}

bool TFileInPlace::NameTaken() const { return quelvor::NameTaken(spot_.folder, spot_.name); }

bool TFileInPlace::Holds(const fs::path& name) const {
#ifndef _WIN32
  const FileIdentity file{static_cast<dev_t>(device_), static_cast<ino_t>(inode_)};
#else
  const FileIdentity file{};
#endif
  return IsFileAt(file, spot_.folder, name);
}

void TFileInPlace::Fail(int error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  const bool stillOurs = !temporaryName_.empty() && Holds(temporaryName_);
  if (stillOurs) RemoveFile(spot_.folder, temporaryName_);
  const fs::path temporary = std::exchange(temporaryName_, fs::path());
  if (!stillOurs && !temporary.empty() && placing_ == TFilePlacing::Replace)
    ThrowTemporaryReplaced(path_, spot_.Shown(temporary));
  ThrowNotReplaced(path_, spot_, error);
}

bool TFileInPlace::Place() {
  int error = 0;
  if (flushToDisk_ && FlushFile(fd_) != 0) error = errno;
  // The kept mode only now: until written the file was the user's alone.
  if (!error && (access_ == TFileAccess::OwnerOnly ? RestrictToOwner(fd_) : GiveMode(fd_, keptMode_)) != 0) error = errno;
  if (error) Fail(error);
  const bool nameless = temporaryName_.empty();
  if (nameless && placing_ == TFilePlacing::NewName) {
#ifndef _WIN32
    const int linked = LinkNameless(fd_, spot_.folder, spot_.name);
    error = linked == 0 ? 0 : errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EEXIST) return false;
    if (error) ThrowNotReplaced(path_, spot_, error);
#endif
  } else {
    // A whole nameless file gets a hidden name beside its own, and takes its
    // place from there: a link never replaces a name, a rename does.
    if (nameless && LinkUnderTemporaryName(fd_, spot_, temporaryName_) != 0) Fail(errno);
    // Only the file written is renamed; what stands at its name now is someone else's.
    if (!Holds(temporaryName_)) {
      ::close(fd_);
      fd_ = -1;
      ThrowTemporaryReplaced(path_, spot_.Shown(std::exchange(temporaryName_, fs::path())));
    }
    const int fd = std::exchange(fd_, -1);
    if ((placing_ == TFilePlacing::Replace ? CloseAndRename(fd, spot_.folder, temporaryName_, spot_.name)
                                           : CloseAndRenameToNewName(fd, spot_.folder, temporaryName_, spot_.name)) != 0) {
      error = errno;
      if (placing_ == TFilePlacing::NewName && error == EEXIST) {
        temporaryName_.clear();
        return false;
      }
      Fail(error);
    }
    temporaryName_.clear();
  }
  // Swapped in the instant between the check and the rename: the file at the
  // name is not the one written, and the save is not done.
  if (!Holds(spot_.name)) ThrowTemporaryReplaced(path_, spot_.Shown(spot_.name));
#ifndef _WIN32
  if (place_ != nullptr &&
      !place_->Hold(std::move(spot_), static_cast<std::uint64_t>(device_), static_cast<std::uint64_t>(inode_)))
    ThrowTemporaryReplaced(path_, PathFromUtf8(path_));
#else
  if (place_ != nullptr) place_->Hold(std::move(spot_));
#endif
  return true;
}

namespace {

// Puts what fill writes into a new file at path; fill returns 0 or the errno
// of its failure, or throws.
bool WriteInPlace(TFileInPlace& file, const std::function<int(int fd)>& fill) {
  if (const int error = fill(file.Descriptor()); error != 0)
    throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot write \"%1\""), file.Path()), ErrnoText(error)));
  return file.Place();
}

// Opens source for a copy; throws EvlkFileError naming it.
int OpenCopySource(const std::string& source) {
  const int in = OpenForReading(PathFromUtf8(source));
  if (in < 0) ThrowFileError(N_("Cannot open \"%1\""), source, errno);
  if (!ExamineOpenFile(in).regular) {
    ::close(in);
    throw EvlkFileError(TranslateTextWith(N_("Cannot read \"%1\": it is no file but a pipe or a device"), source));
  }
  return in;
}

// Fills a temporary file with what is left to read of in.
std::function<int(int)> CopyFrom(int in, const std::string& source) {
  return [in, &source](int out) {
    std::array<std::uint8_t, 65536> buffer;
    for (;;) {
      const auto got = ::read(in, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ThrowFileError(N_("Cannot read \"%1\""), source, errno);
      if (got == 0) return 0;
      if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(got))) return errno;
    }
  };
}

constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The code point starting at i, advancing i past it; a byte that starts no
// valid sequence reads as U+FFFD on its own.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const int continuation = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (continuation == 0) return text[i++] & 0x7F;
  if (continuation > 0 && i + continuation < text.size() && IsValidUtf8(text.substr(i, continuation + 1))) {
    char32_t code = lead & (0x3F >> continuation);
    for (int k = 1; k <= continuation; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += static_cast<std::size_t>(continuation) + 1;
    return code;
  }
  ++i;
  return 0xFFFD;
}

}  // namespace

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(PathFromUtf8(path), ec);
}

std::string StripTrailingBackslash(const std::string& path) {
  if (!path.empty() && path.back() == PathDelimiter) return path.substr(0, path.size() - 1);
  return path;
}

std::string AddTrailingBackslash(const std::string& path) {
  if (path.empty() || path.back() == PathDelimiter) return path;
  return path + PathDelimiter;
}

std::string GetProgramFolder() {
  std::error_code ec;
#ifdef _WIN32
  std::wstring name(MAX_PATH, L'\0');
  DWORD length = 0;
  while ((length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()))) == name.size())
    name.resize(name.size() * 2);
  name.resize(length);
  fs::path exe = length > 0 ? fs::path(name) : fs::current_path(ec) / "program";
#else
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::current_path(ec) / "program";
#endif
  return AddTrailingBackslash(Utf8FromPath(exe.parent_path()));
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*" || mask == "*") return true;
  return MatchFrom(name, mask);
}

void ForEachSubFolder(const std::string& folder, bool recursive, const SearchCallback& folderCallback) {
  const std::string base = AddTrailingBackslash(folder);
  std::vector<bool> links;
  const std::vector<SearchRecord> entries = ListFolder(base, links);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].isDirectory) continue;
    const std::string sub = base + entries[i].name + PathDelimiter;
    if (folderCallback) folderCallback(sub, entries[i]);
    if (recursive && !links[i]) ForEachSubFolder(sub, true, folderCallback);
  }
}

void SearchFiles(const std::string& folder, const std::string& mask, bool recursive,
                 const SearchCallback& folderCallback, const SearchCallback& fileCallback) {
  const std::string base = AddTrailingBackslash(folder);
  std::vector<bool> links;
  const std::vector<SearchRecord> entries = ListFolder(base, links);
  if (fileCallback)
    for (const SearchRecord& entry : entries)
      if (!entry.isDirectory && MatchesMask(entry.name, mask)) fileCallback(base + entry.name, entry);
  if (!recursive) return;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].isDirectory) continue;
    const std::string sub = base + entries[i].name + PathDelimiter;
    if (folderCallback) folderCallback(sub, entries[i]);
    if (!links[i]) SearchFiles(sub, mask, true, folderCallback, fileCallback);
  }
}

void WriteFileAtomically(const std::string& path, std::string_view text, bool flushToDisk, TFileAccess access,
                         TDocumentPlace* place) {
  WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), flushToDisk,
                      access, place);
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, bool flushToDisk,
                         TFileAccess access, TDocumentPlace* place) {
  TFileInPlace file(path, place, access, flushToDisk);
  WriteInPlace(file, [bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()) ? 0 : errno; });
}

void CheckWrittenAt(const std::string& path, const TDocumentPlace& place) {
  if (std::string note = place.WrittenElsewhereNote(path); !note.empty()) throw EvlkWrittenElsewhere(note);
}

void CopyFileAtomically(const std::string& source, const std::string& target, TFileAccess access,
                        TDocumentPlace* place) {
  const TFileDescriptor in(OpenCopySource(source));
  TFileInPlace file(target, place, access);
  WriteInPlace(file, CopyFrom(in.Get(), source));
}

bool CopyFileToNewName(const std::string& source, const std::string& target, TFileAccess access) {
  TFileInPlace file(target, nullptr, access, true, TFilePlacing::NewName);
  if (file.NameTaken()) return false;
  const TFileDescriptor in(OpenCopySource(source));
  return WriteInPlace(file, CopyFrom(in.Get(), source));
}

int RemoveAbandonedTemporaries(const std::string& path) {
  int removed = 0;
#ifndef _WIN32
  ForEachTemporaryOfSave(
      path,
      [&removed](const TFileSpot& spot, const fs::path& name) {
        removed += RemoveIfAbandoned(spot.folder, name) ? 1 : 0;
      },
      true);
#else
  (void)path;
#endif
  return removed;
}

bool SaveUnderWay(const std::string& path) {
  bool underWay = false;
#ifndef _WIN32
  ForEachTemporaryOfSave(
      path,
      [&underWay](const TFileSpot& spot, const fs::path& name) {
        if (underWay) return;
        const int fd = ::openat(spot.folder.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        underWay = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
      },
      false);
#else
  (void)path;
#endif
  return underWay;
}

std::string LinkDestination(const std::string& path) {
  fs::path target = PathFromUtf8(path);
  std::error_code ec;
  bool link = false;
  for (int hops = 0; hops <= MaxLinkHops && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
    link = true;
  }
  return link ? Utf8FromPath(target.lexically_normal()) : std::string();
}


std::string NameWithLinkTarget(const std::string& path) {
  const std::string destination = LinkDestination(path);
  return destination.empty() ? path : TranslateTextWith(N_("%1 (a link to %2)"), path, destination);
}

std::string ReplaceFileQuestion(const std::string& path) {
  std::string destination;
  bool nameIsLink = false;
  try {
    const TFileSpot spot = WalkPath(path);
    if (spot.shown != PathFromUtf8(path).lexically_normal()) destination = Utf8FromPath(spot.shown);
    nameIsLink = spot.throughLink;
  } catch (const EvlkFileError&) {
    // The save itself names why it is refused; the question names what a link at the name leads to.
    destination = LinkDestination(path);
    nameIsLink = true;
  }
  if (destination.empty())
    return TranslateTextWith(N_("%1 already exists."), path) + "\n" + TranslateText(N_("Do you want to replace it?"));
  return TranslateTextWith(nameIsLink ? N_("%1 is a symbolic link to %2.")
                                      : N_("%1 lies in a folder reached through a symbolic link: it is %2."),
                           path, destination) +
         "\n" + TranslateTextWith(N_("Do you want to replace %1?"), destination);
}


namespace {

[[noreturn]] void ThrowTooLargeToHold(const std::string& path) {
  throw EvlkFileError(TranslateTextWith(N_("Cannot read \"%1\": the file is too large to hold in memory"), path));
}

}  // namespace

std::string ByteSizeText(std::uintmax_t bytes) {
  if (bytes >= (1u << 20)) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string((bytes + 1023) >> 10) + " KiB";
}

namespace {

[[noreturn]] void ThrowNoFile(const std::string& path) {
  throw EvlkNotAFile(TranslateTextWith(N_("Cannot read \"%1\": it is no file but a pipe or a device"), path));
}

[[noreturn]] void ThrowLargerThan(const std::string& path, std::uintmax_t maxBytes) {
  throw EvlkFileError(TranslateTextWith(N_("Cannot read \"%1\": the file is larger than %2"), path, ByteSizeText(maxBytes)));
}

[[noreturn]] void ThrowCannotOpen(const std::string& path, int error) {
  if (error == ENOENT || error == ENOTDIR)
    throw EvlkNoSuchFile(WithCause(TranslateTextWith(N_("Cannot open \"%1\""), path), ErrnoText(error)));
  // A socket cannot be opened at all.
  if (error == ENXIO) ThrowNoFile(path);
  ThrowFileError(N_("Cannot open \"%1\""), path, error);
}

#ifndef _WIN32
// Opens the file at path for reading without waiting, walked part by part
// (see WalkPath): through the user's and root's links only, at any part.
// folder receives the folder it lies in, held.
int OpenExisting(const std::string& path, TFileSpot& spot) {
  for (int hops = 0; hops <= MaxLinkHops; ++hops) {
    spot = WalkPath(path, true, TPathUse::Read);
    const int fd = ::openat(spot.folder.Fd(), spot.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) return fd;
    // Made a link since the walk: walked again.
    if (errno != ELOOP) ThrowCannotOpen(path, errno);
  }
  ThrowFileError(N_("Cannot open \"%1\""), path, ELOOP);
}

int OpenIn(const THeldFolder& folder, const std::string& name, const std::string& path, TFileSpot& spot) {
  const int fd = ::openat(folder.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    spot = TFileSpot{folder.Duplicate(), PathFromUtf8(name), PathFromUtf8(path).lexically_normal(), false};
    return fd;
  }
  if (errno == ELOOP) return OpenExisting(path, spot);
  ThrowCannotOpen(path, errno);
}

TFileStamp StampOf(int fd, bool& regular, bool& folder) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  regular = S_ISREG(info.st_mode);
  folder = S_ISDIR(info.st_mode);
  const auto nanoseconds = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; };
  return {static_cast<std::uintmax_t>(info.st_dev), static_cast<std::uintmax_t>(info.st_ino),
          static_cast<std::uintmax_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}
#else
int OpenExisting(const std::string& path, TFileSpot& spot) {
  spot = WalkPath(path, true, TPathUse::Read);
  const int fd = OpenForReading(PathFromUtf8(path));
  if (fd < 0) ThrowCannotOpen(path, errno);
  return fd;
}

int OpenIn(const THeldFolder&, const std::string&, const std::string& path, TFileSpot& spot) {
  return OpenExisting(path, spot);
}

TFileStamp StampOf(int fd, bool& regular, bool& folder) {
  struct _stat64 info {};
  if (::_fstat64(fd, &info) != 0) return {};
  regular = (info.st_mode & _S_IFMT) == _S_IFREG;
  folder = (info.st_mode & _S_IFMT) == _S_IFDIR;
  return {static_cast<std::uintmax_t>(info.st_dev), static_cast<std::uintmax_t>(info.st_ino),
          static_cast<std::uintmax_t>(info.st_size), std::int64_t{info.st_mtime} * 1000000000,
          std::int64_t{info.st_ctime} * 1000000000};
}
#endif

}  // namespace

TExistingFile::TExistingFile(const std::string& path) : path_(path), fd_(OpenExisting(path, spot_)) { TakeRegular(); }

TExistingFile::TExistingFile(const THeldFolder& folder, const std::string& name, const std::string& path)
    : path_(path), fd_(OpenIn(folder, name, path, spot_)) {
  TakeRegular();
}

void TExistingFile::TakeRegular() {
  bool regular = false, folder = false;
  stamp_ = StampOf(fd_, regular, folder);
  if (regular) return;
  ::close(fd_);
  if (folder) ThrowFileError(N_("Cannot read \"%1\""), path_, EISDIR);
  ThrowNoFile(path_);
}

TExistingFile::~TExistingFile() { ::close(fd_); }

TDocumentPlace TExistingFile::Place() const {
  TDocumentPlace place;
  TFileSpot spot{spot_.folder.Duplicate(), spot_.name, spot_.shown, spot_.throughLink};
  place.Hold(std::move(spot), stamp_.Device, stamp_.Inode);
  return place;
}

void TExistingFile::ReadEach(std::uintmax_t maxBytes, const std::function<void(std::string_view piece)>& take) {
  if (stamp_.Size > maxBytes) ThrowLargerThan(path_, maxBytes);
  std::array<char, 65536> buffer;
  std::uintmax_t total = 0;
  for (;;) {
    const auto got = ::read(fd_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowFileError(N_("Cannot read \"%1\""), path_, errno);
    if (got == 0) return;
    total += static_cast<std::uintmax_t>(got);
    if (total > maxBytes) ThrowLargerThan(path_, maxBytes);
    take(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
}

std::string TExistingFile::ReadAll(std::uintmax_t maxBytes) {
  if (stamp_.Size > maxBytes) ThrowLargerThan(path_, maxBytes);
  try {
    std::string content;
    // Room for the whole file at once: growing by doubling would need up to
    // twice its size.
    content.reserve(static_cast<std::size_t>(stamp_.Size));
    ReadEach(maxBytes, [&content](std::string_view piece) { content.append(piece); });
    return content;
  } catch (const std::bad_alloc&) {
    ThrowTooLargeToHold(path_);
  } catch (const std::length_error&) {
    ThrowTooLargeToHold(path_);
  }
}

std::string ReadFileBytes(const std::string& path, std::uintmax_t maxBytes) {
  return TExistingFile(path).ReadAll(maxBytes);
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int continuation = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      ++i;
      // Runs of ASCII, most of any text, eight bytes at a time.
      for (std::uint64_t word = 0; i + sizeof word <= bytes.size(); i += sizeof word) {
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) break;
      }
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      continuation = 1;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      continuation = 2;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      continuation = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(continuation) >= bytes.size()) return false;
    for (int k = 1; k <= continuation; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[continuation] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(continuation) + 1;
  }
  return true;
}

std::string ToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Windows1252ToUtf8(bytes);
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      out += c;
    else if (byte < 0xA0)
      AppendUtf8(out, kWindows1252High[byte - 0x80]);
    else
      AppendUtf8(out, byte);
  }
  return out;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t code = NextCodePoint(utf8, i);
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
      out += static_cast<char>(code);
      continue;
    }
    const auto high = std::find(kWindows1252High.begin(), kWindows1252High.end(), code);
    out += high != kWindows1252High.end() ? static_cast<char>(0x80 + (high - kWindows1252High.begin())) : '?';
  }
  return out;
}

std::string DecodeText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return ToUtf8(bytes);
}

namespace {

std::string AsText(std::string bytes) {
  if (!IsValidUtf8(bytes)) return DecodeText(bytes);
  // Already UTF-8: no second copy of a large file.
  if (std::string_view(bytes).starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  return bytes;
}

}  // namespace

std::string ReadTextFile(const std::string& path, std::uintmax_t maxBytes) {
  return AsText(ReadFileBytes(path, maxBytes));
}

std::string ReadTextFileIn(const THeldFolder& folder, const std::string& name, const std::string& path,
                           std::uintmax_t maxBytes) {
  return AsText(TExistingFile(folder, name, path).ReadAll(maxBytes));
}

}  // namespace quelvor
