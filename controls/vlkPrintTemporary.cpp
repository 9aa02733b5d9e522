#include "controls/vlkPrintTemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <string_view>
#include <vector>

#include "core/vlkFileDescriptor.h"
#include "core/vlkSHFolder.h"

namespace quelvor {

namespace {

constexpr std::string_view kPrintPrefix = "quelvor-print-";
constexpr std::size_t kPrintSuffixLength = 6;
constexpr const char* kPrintFolderName = "Prints";

bool IsPrintName(std::string_view name) {
  if (!name.starts_with(kPrintPrefix) || name.size() != kPrintPrefix.size() + kPrintSuffixLength) return false;
  return std::all_of(name.begin() + kPrintPrefix.size(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Another running print may hold a file in the instant before it loses its
// name; a killed print's file is older.
constexpr std::time_t kLeftoverAge = 60;

bool IsOld(const struct stat& info) { return info.st_mtime + kLeftoverAge < std::time(nullptr); }

// What a print leaves when it is killed before its file lost its name: the
// file as it was made, nothing written into it yet.
bool IsLeftPrint(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1 &&
         (info.st_mode & 07777) == (S_IRUSR | S_IWUSR) && info.st_size == 0 && IsOld(info);
}

bool IsOwnPrivateFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

int OpenPrivatePrintFolder(bool create, std::string& path) {
  const UserDataFolder data = LocateUserDataFolder(UserDataSubPath, create);
  path = data.path.empty() ? std::string() : data.path + kPrintFolderName;
  if (data.path.empty() || data.access == TUserFolderAccess::Unusable) {
    errno = data.error != 0 ? data.error : ENOENT;
    return -1;
  }
  const TFileDescriptor dataFolder(::open(data.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dataFolder.Get() < 0) return -1;
  if (create && ::mkdirat(dataFolder.Get(), kPrintFolderName, S_IRWXU) != 0 && errno != EEXIST) return -1;
  const int folder = ::openat(dataFolder.Get(), kPrintFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return -1;
  struct stat info {};
  const int error = ::fstat(folder, &info) != 0 ? errno : IsOwnPrivateFolder(info) ? 0 : EPERM;
  if (error != 0) {
    ::close(folder);
    errno = error;
    return -1;
  }
  return folder;
}

bool NobodyElseRenamesIn(int folder) {
  struct stat info {};
  if (::fstat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  const bool ownersOnly = info.st_uid == ::geteuid() || info.st_uid == 0;
  return ownersOnly && ((info.st_mode & S_ISVTX) != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) == 0);
}

int RemoveLeftoverPrints(int folder) {
  // Where someone else may rename entries, what stands at a name after it
  // was looked at may be anything: nothing is removed by its name there.
  if (!NobodyElseRenamesIn(folder)) return 0;
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return 0;
  DIR* const entries = ::fdopendir(listed);
  if (entries == nullptr) {
    ::close(listed);
    return 0;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(entries))
    if (IsPrintName(entry->d_name)) names.emplace_back(entry->d_name);
  ::closedir(entries);
  int removed = 0;
  for (const std::string& name : names) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && IsLeftPrint(info) &&
        ::unlinkat(folder, name.c_str(), 0) == 0)
      ++removed;
  }
  return removed;
}

}  // namespace quelvor
