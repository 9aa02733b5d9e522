#pragma once
// The temporary folder the programs and the libraries under them (the
// printer spool, the GUI library's runtime folder) make files in by name.
// Where another user may rename entries in it, such a name could be swapped
// for his file or link between its making and its use: the process then
// takes a folder of the user's own instead.

#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace quelvor {

#ifndef _WIN32
// True when someone other than user (and root) may rename or remove entries
// in a folder of this status: another owner, or group or others may write
// it without the sticky bit.
bool OthersMayRenameIn(const struct stat& folder, uid_t user);
#endif

// The folder temporary files of this process are made in: $TMPDIR, else /tmp.
std::string TemporaryFolderInUse();

// When the temporary folder in use is one others may rename entries in (or
// is no folder, or is reached through another user's link, which he could
// point elsewhere later), points TMPDIR (and XDG_RUNTIME_DIR when it is not set) at
// "Temporary" in the per-user data folder, made 0700 and checked to be the
// user's alone. Returns the folder taken, empty when the temporary folder is
// kept (or no private one can be had). Call before anything starts threads.
std::string KeepTemporaryFilesPrivate();

}  // namespace quelvor
