#pragma once
// The clean-up of what prints of earlier versions, killed, left in the
// temporary folder and the user's own print folder. It removes only what
// those prints left, and only where nobody else can put or rename anything.

#include <string>

namespace quelvor {

// The user's own print folder ("Prints" in the per-user data folder, made
// with mode 0700 when create), held open and checked to be his and written
// by nobody else; -1 and errno otherwise (EPERM for a folder another user
// owns or may write). path names it, also when it cannot be used.
int OpenPrivatePrintFolder(bool create, std::string& path);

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
