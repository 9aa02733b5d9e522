#include "core/vlkSHFolder.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <random>
#include <sstream>

#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/vlkFileUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// The roaming application-data folder of the user.
std::string DataHome() {
  const wchar_t* appData = ::_wgetenv(L"APPDATA");
  if (appData == nullptr) return {};
  const fs::path folder(appData);
  return folder.is_absolute() ? Utf8FromPath(folder) : std::string();
}

// Makes every missing folder of the chain (access rules come from the parent
// folder); returns 0 or an errno value.
int CreateFolderChain(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return ec.default_error_condition().value();
  if (!fs::is_directory(folder, ec)) return ENOTDIR;
  return 0;
}

// 0 when the folder's files can be read, else why not.
int ReadableFolderError(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec) ? 0 : ENOENT;
}
#else
std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = EnvironmentValue("HOME");
  if (!home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

// The XDG base folder for user data; relative settings are ignored as the
// XDG rules demand.
std::string DataHome() {
  const std::string xdg = EnvironmentValue("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg;
  const std::string home = HomeFolder();
  if (home.empty() || home.front() != '/') return {};
  return AddTrailingBackslash(home) + ".local/share";
}

// Makes every missing folder of the chain with mode 0700; returns 0 or errno.
int CreateFolderChain(const fs::path& folder) {
  fs::path partial;
  for (const fs::path& part : folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return errno;
  return 0;
}

// 0 when the folder's files can be read, else why not.
int ReadableFolderError(const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  return ::access(folder.c_str(), R_OK | X_OK) == 0 ? 0 : errno;
}

// The owner of an existing folder that is not this user's; none otherwise.
std::optional<uid_t> OtherOwner(const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || info.st_uid == ::geteuid()) return std::nullopt;
  return info.st_uid;
}

#endif

std::string NormalizedSubPath(std::string_view subPath) {
  std::string sub(subPath);
  std::replace(sub.begin(), sub.end(), '\\', PathDelimiter);
  while (!sub.empty() && sub.front() == PathDelimiter) sub.erase(0, 1);
  return sub;
}

}  // namespace

UserDataFolder LocateUserDataFolder(std::string_view subPath, bool create) {
  const std::string base = DataHome();
  if (base.empty()) return UserDataFolder{{}, TUserFolderAccess::Unusable, ENOENT};
  const std::string folder = AddTrailingBackslash(AddTrailingBackslash(base) + NormalizedSubPath(subPath));
  const fs::path path = PathFromUtf8(StripTrailingBackslash(folder));
  const int createError = create ? CreateFolderChain(path) : 0;
#ifndef _WIN32
  // Another user's folder is his: what it holds is not this user's settings
  // or fluids, and what would be saved there he could read or change.
  if (const std::optional<uid_t> owner = OtherOwner(path))
    return UserDataFolder{folder, TUserFolderAccess::Unusable, ReadableFolderError(path) ? ReadableFolderError(path) : EPERM};
#endif
  if (!create) return UserDataFolder{folder, TUserFolderAccess::ReadWrite, 0};
  if (const int error = createError; error != 0) {
    // The user's files are read where they are; a folder elsewhere would hide
    // them, and what was saved in it would be gone at the next start.
    const int readError = ReadableFolderError(path);
    if (readError == 0) return UserDataFolder{folder, TUserFolderAccess::ReadOnly, error};
    // A folder that is not there could not be made: that is the cause.
    return UserDataFolder{folder, TUserFolderAccess::Unusable, readError == ENOENT ? error : readError};
  }
  return UserDataFolder{folder, TUserFolderAccess::ReadWrite, 0};
}

std::string ReadOnlyUserFolderNotice(const std::string& path) {
  return TranslateTextWith(
      N_("The per-user folder \"%1\" cannot be written: the settings and links in it are read, but no change you make is saved."),
      path);
}

std::string UnusableUserFolderProblem(const UserDataFolder& folder) {
  if (folder.path.empty())
    return TranslateText(N_("No per-user folder is known: neither XDG_DATA_HOME nor HOME names one."));
  const std::string what = TranslateTextWith(N_("The per-user folder \"%1\" cannot be used"), folder.path);
#ifndef _WIN32
  if (const std::optional<uid_t> owner = OtherOwner(PathFromUtf8(StripTrailingBackslash(folder.path))))
    return WithCause(what, TranslateTextWith(N_("it belongs to the user %1"), UserNameOf(*owner)));
#endif
  return WithCause(what, ErrnoText(folder.error));
}

int FolderWriteError(const std::string& folder) {
#ifdef _WIN32
  std::error_code ec;
  return fs::is_directory(PathFromUtf8(folder), ec) ? 0 : ENOENT;
#else
  const std::string path = folder.empty() ? std::string(".") : folder;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  return ::access(path.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
#endif
}

std::string UnwritableFolderMessage(const std::string& file, int error) {
  const std::string folder = Utf8FromPath(PathFromUtf8(file).parent_path());
  return WithCause(TranslateTextWith(N_("Cannot write \"%1\": its folder \"%2\" cannot be written"), file, folder),
                   ErrnoText(error));
}

std::string GetUserDataFolder(std::string_view subPath, bool create) {
  const UserDataFolder folder = LocateUserDataFolder(subPath, create);
  return folder.access == TUserFolderAccess::ReadWrite ? folder.path : std::string();
}

#ifndef _WIN32
std::string UserNameOf(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return found->pw_name;
  return std::to_string(uid);
}
#endif

std::string MakePrivateTemporaryFolder(std::string_view prefix) {
  const std::string temp = GetTempFolder();
  if (temp.empty()) throw EvlkFileError(TranslateText(N_("There is no temporary folder.")));
#ifdef _WIN32
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << temp << prefix << std::hex << random();
    std::error_code ec;
    if (fs::create_directory(PathFromUtf8(name.str()), ec)) return AddTrailingBackslash(name.str());
    if (ec) break;
  }
  throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot create a folder in \"%1\""), temp), ErrnoText(EEXIST)));
#else
  std::string pattern = temp + std::string(prefix) + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot create a folder in \"%1\""), temp), ErrnoText(errno)));
  return AddTrailingBackslash(pattern);
#endif
}

std::string GetTempFolder() {
#ifdef _WIN32
  std::wstring folder(MAX_PATH + 1, L'\0');
  const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (length == 0 || length > folder.size()) return {};
  folder.resize(length);
  const std::string path = Utf8FromPath(fs::path(folder));
  return FolderExists(path) ? AddTrailingBackslash(path) : std::string();
#else
  const std::string tmpdir = EnvironmentValue("TMPDIR");
  if (!tmpdir.empty() && tmpdir.front() == '/' && FolderExists(tmpdir)) return AddTrailingBackslash(tmpdir);
  if (FolderExists("/tmp")) return "/tmp/";
  return {};
#endif
}

}  // namespace quelvor
