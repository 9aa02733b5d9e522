#pragma once
// Where a print to a file writes before it is placed, and the clean-up of
// what killed prints left. A print's temporary file never has a name another
// user can reach: it is made without a name (O_TMPFILE) where the file system
// can, else in the user's own print folder, which nobody else may write, and
// loses its name there at once. The clean-up removes only what the program
// itself leaves, and only where nobody else can put or rename anything.

#include <string>

namespace quelvor {

// A file without a name in folder (a descriptor), for the user alone; -1 and
// errno where the file system makes none or the folder refuses.
int CreateNamelessFile(int folder);

// The user's own print folder ("Prints" in the per-user data folder, made
// with mode 0700 when create), held open and checked to be his and written
// by nobody else; -1 and errno otherwise (EPERM for a folder another user
// owns or may write). path names it, also when it cannot be used.
int OpenPrivatePrintFolder(bool create, std::string& path);

// A file for a print in the private print folder: nameless where the file
// system can, else made under a print's name that it loses at once (nobody
// else can rename it there). -1 and errno on failure.
int CreatePrivatePrintFile(int privateFolder);

// True when nobody but the user (and root) can put, rename or remove entries
// in folder: his or root's, and writable by nobody else or sticky.
bool NobodyElseRenamesIn(int folder);

// Removes from folder the files killed prints left, unless someone else can
// rename entries there (NobodyElseRenamesIn): only what looks exactly like a
// print's file that never lost its name (a print's name, an empty regular
// file of the user's with mode 0600 and no other name, unchanged for a
// minute). Never a folder, a link or anything inside a folder. Returns how
// many were removed.
int RemoveLeftoverPrints(int folder);

}  // namespace quelvor
