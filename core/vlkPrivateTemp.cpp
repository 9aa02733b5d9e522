#include "core/vlkPrivateTemp.h"

#include <cstdlib>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/vlkFileDescriptor.h"
#include "core/vlkFileError.h"
#include "core/vlkFilePlace.h"
#include "core/vlkSHFolder.h"
#endif

namespace quelvor {

std::string TemporaryFolderInUse() {
  const char* const set = std::getenv("TMPDIR");
  return set != nullptr && *set != '\0' ? std::string(set) : std::string("/tmp");
}

#ifdef _WIN32

std::string KeepTemporaryFilesPrivate() { return {}; }

#else

namespace {

constexpr const char* kPrivateTempName = "Temporary";

bool OwnersOnly(const struct stat& folder, uid_t user) { return folder.st_uid == user || folder.st_uid == 0; }

// The folder is held open from here on: what is checked is what is used.
bool IsUsersAlone(const struct stat& folder, uid_t user) {
  return S_ISDIR(folder.st_mode) && folder.st_uid == user && (folder.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// "Temporary" beside the print folder, as the user's alone, or empty.
std::string PrivateTemporaryFolder() {
  const UserDataFolder data = LocateUserDataFolder(UserDataSubPath, true);
  if (data.path.empty() || data.access != TUserFolderAccess::ReadWrite) return {};
  const uid_t user = ::geteuid();
  const TFileDescriptor dataFolder(::open(data.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat info {};
  // Nobody else may rename the folder named below, so its name stays its own.
  if (dataFolder.Get() < 0 || ::fstat(dataFolder.Get(), &info) != 0 || OthersMayRenameIn(info, user)) return {};
  if (::mkdirat(dataFolder.Get(), kPrivateTempName, S_IRWXU) != 0 && errno != EEXIST) return {};
  const TFileDescriptor folder(
      ::openat(dataFolder.Get(), kPrivateTempName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.Get() < 0 || ::fstat(folder.Get(), &info) != 0 || !IsUsersAlone(info, user)) return {};
  return data.path + kPrivateTempName;
}

// The folder at path, reached as every reader reaches a file: another
// user's link at any part of it is not followed (he could point it
// elsewhere later), and nobody else may rename entries in it.
bool UsableTemporaryFolder(const std::string& path) {
  if (path == "/") return false;
  try {
    const TFileSpot spot = WalkPath(path, true, TPathUse::Read);
    struct stat info {};
    return StatIn(spot.folder, spot.name, info) && S_ISDIR(info.st_mode) && !OthersMayRenameIn(info, ::geteuid());
  } catch (const EvlkFileError&) {
    return false;
  }
}

}  // namespace

bool OthersMayRenameIn(const struct stat& folder, uid_t user) {
  const bool othersWrite = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (folder.st_mode & S_ISVTX) == 0;
  return !OwnersOnly(folder, user) || othersWrite;
}

std::string KeepTemporaryFilesPrivate() {
  if (UsableTemporaryFolder(TemporaryFolderInUse())) return {};
  const std::string privateFolder = PrivateTemporaryFolder();
  if (privateFolder.empty()) return {};
  ::setenv("TMPDIR", privateFolder.c_str(), 1);
  // The GUI library otherwise makes runtime-<user> in the temporary folder.
  const char* const runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') ::setenv("XDG_RUNTIME_DIR", privateFolder.c_str(), 1);
  return privateFolder;
}

#endif

}  // namespace quelvor
