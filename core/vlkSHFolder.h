#pragma once
// The per-user data folder and the temporary folder.

#include <string>
#include <string_view>
#ifndef _WIN32
#include <sys/types.h>
#endif

namespace quelvor {

// Sub-path every program of the suite keeps its per-user files under.
inline constexpr std::string_view UserDataSubPath = "Veltor/Quelvor";

// How far the per-user folder can be used.
enum class TUserFolderAccess {
  ReadWrite,
  // There and readable, but not to be written: its files are read where they
  // are, and nothing is saved.
  ReadOnly,
  // Not to be read (another user's, even one this user may read, no folder,
  // not to be made) or not known
  // at all: nothing is read from it or saved in it.
  Unusable,
};

struct UserDataFolder {
  // With one trailing '/'; the folder's path also when it cannot be used, so
  // that messages can name it. Empty only when no data folder is known.
  std::string path;
  TUserFolderAccess access = TUserFolderAccess::ReadWrite;
  int error = 0;  // the errno value that made it read-only or unusable
};

// $XDG_DATA_HOME (or ~/.local/share) + subPath ('\' read as '/'). With create,
// missing folders are made with mode 0700. A folder that cannot be made or
// written is never swapped for another one (which would hide the user's files
// and lose what is saved in it at the next start): it is reported as it is.
// Without create only another user's existing folder is told as unusable.
UserDataFolder LocateUserDataFolder(std::string_view subPath = UserDataSubPath, bool create = true);

// Quelvor's notice about a per-user folder that cannot be written, in the
// current language.
std::string ReadOnlyUserFolderNotice(const std::string& path);

// Why the per-user folder cannot be used at all ("The per-user folder ...
// cannot be read: Permission denied"), in the current language.
std::string UnusableUserFolderProblem(const UserDataFolder& folder);

// 0 when files can be made in folder, else the errno value why not (ENOENT
// when it is missing).
int FolderWriteError(const std::string& folder);

// "Cannot write <file>: its folder <folder> cannot be written: <cause>", for a
// save refused by the folder rather than by the file.
std::string UnwritableFolderMessage(const std::string& file, int error);

// LocateUserDataFolder(...).path when it can be written, else empty.
std::string GetUserDataFolder(std::string_view subPath = UserDataSubPath, bool create = true);

#ifndef _WIN32
// The login name of a user, or the number when he has none.
std::string UserNameOf(uid_t uid);
#endif

// A new folder of the user's alone (mode 0700) under an unpredictable name in
// the temporary folder, for files that are gone when their work is done;
// the caller removes it. Throws EvlkFileError.
std::string MakePrivateTemporaryFolder(std::string_view prefix = "quelvor-");

// $TMPDIR when it names a folder, else /tmp, with one trailing '/'; empty when
// neither exists.
std::string GetTempFolder();

}  // namespace quelvor
