#pragma once
// The per-user data folder and the temporary folder.

#include <string>
#include <string_view>

namespace quelvor {

// Sub-path every program of the suite keeps its per-user files under.
inline constexpr std::string_view UserDataSubPath = "Veltor/Quelvor";

struct UserDataFolder {
  std::string path;               // with one trailing '/'; empty only when nothing could be made
  bool isPrivateFallback = false;  // the per-user folder failed; path is a fresh private temporary folder
  bool readOnly = false;           // path is the user's folder, which can be read but not written
  std::string notice;              // why the fallback was taken, for the user
};

// $XDG_DATA_HOME (or ~/.local/share) + subPath ('\' read as '/'). With create,
// missing folders are made with mode 0700; when that fails, a new private
// folder (mode 0700, unique name) in the temporary folder is used instead and
// the notice says so. Shared or predictable folders are never used. A folder
// that is there but cannot be written is used as it is, read-only: the
// user's files are read where they are.
UserDataFolder LocateUserDataFolder(std::string_view subPath = UserDataSubPath, bool create = true);

// What the user is told once about a read-only per-user folder, in the
// current language.
std::string ReadOnlyUserFolderNotice(const std::string& path);

// LocateUserDataFolder(...).path.
std::string GetUserDataFolder(std::string_view subPath = UserDataSubPath, bool create = true);

// $TMPDIR when it names a folder, else /tmp, with one trailing '/'; empty when
// neither exists.
std::string GetTempFolder();

}  // namespace quelvor
