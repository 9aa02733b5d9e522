#pragma once
// Folder names, the program folder, sub-folder walks, file search by mask, and
// the atomic file replacement every writer of the system goes through.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/vlkFileError.h"
#include "core/vlkFilePlace.h"

namespace quelvor {

// Folder names use '/', the platform's path delimiter; "trailing backslash" in
// the names below means that delimiter.
inline constexpr char PathDelimiter = '/';

// What a search callback learns about an entry.
struct SearchRecord {
  std::string name;  // file name without folder
  bool isDirectory = false;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time{};
};

// Called with the full path (folder + name, "/" appended for folders).
using SearchCallback = std::function<void(const std::string& path, const SearchRecord& record)>;

bool FolderExists(const std::string& path);
std::string StripTrailingBackslash(const std::string& path);
std::string AddTrailingBackslash(const std::string& path);

// Folder of the running program's file, with one trailing delimiter; inside a
// library this is the host program's folder.
std::string GetProgramFolder();

// Reports every sub-folder, pre-order, sorted by name within a folder.
// Symbolic links to folders are reported but not entered (no cycles).
void ForEachSubFolder(const std::string& folder, bool recursive, const SearchCallback& folderCallback);

// Reports the regular files of folder matching mask ('*' and '?', letter case
// ignored; "*.*" matches every name) in sorted name order, then, when
// recursive, each sub-folder and its files the same way. Either callback may
// be empty. A missing folder finds nothing.
void SearchFiles(const std::string& folder, const std::string& mask, bool recursive,
                 const SearchCallback& folderCallback, const SearchCallback& fileCallback);

// Wildcard match of a file name against a mask, letter case ignored.
bool MatchesMask(std::string_view name, std::string_view mask);

// Who may read a replaced file: Inherit keeps the old file's permissions (a
// new file gets the process's defaults); OwnerOnly makes it readable and
// writable by its owner alone (0600), whatever the old file or the folder
// allowed, for files that hold the user's own settings and data.
enum class TFileAccess { Inherit, OwnerOnly };

// Replaces path with bytes: writes a temporary file in the same folder and
// renames it over path. The temporary file is made exclusively under a random
// hidden name (".NAME.tmp" and hex digits), never through a link someone put
// there, readable and writable by the user alone until it is written (it gets
// the kept mode just before the rename), and is locked while it is written,
// so that RemoveAbandonedTemporaries and SaveUnderWay tell it from one a killed
// save left; nothing another user does makes a save wait. Temporaries of
// earlier saves of the same file that were killed are removed first. A path
// that is a symbolic link is written through when the user or root made it
// (and every link of its chain): the file the link leads to is replaced in its
// own folder, and the link stays. The new file keeps the mode of the user's
// own regular file it replaces, as found before writing (OwnerOnly applies to
// files of the path's own); in place of another user's file, or of none, it
// gets the user's default. Refused with the file named: a link that leads to
// nothing, a link another user made (named with where it leads), a file its
// owner made read-only, another user's file the folder lets only him replace
// (named with his name), and a temporary file someone else replaced before it
// took the file's place. The folder is walked part by part (see WalkPath)
// and held while the save runs, and every step names the file relative to
// it. With place (a document's, or one chosen for a new name), the save
// writes where place was aimed at path, the folder the question before it
// named, into a file without a name until it is whole, and the new file
// gets the mode the held file has now; place then holds the file written
// (TDocumentPlace::MovedTo tells where, when the name no longer leads there).
// On any failure the temporary file is removed, the
// old file is left untouched and EvlkFileError is thrown.
// With flushToDisk the data reaches the disk before the rename (survives a
// power loss, costs a sync); without it the replacement is still
// all-or-nothing for a crashed process.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, bool flushToDisk = true,
                         TFileAccess access = TFileAccess::Inherit, TDocumentPlace* place = nullptr);
void WriteFileAtomically(const std::string& path, std::string_view text, bool flushToDisk = true,
                         TFileAccess access = TFileAccess::Inherit, TDocumentPlace* place = nullptr);

// How a file written takes its name.
enum class TFilePlacing {
  Replace,  // over whatever stands at the name
  NewName   // only where nothing does
};

// A file the writer fills for path: made in the folder the write aims at
// (place's aim, see TDocumentPlace::Choose, else where path leads now) and
// held open here, for the user alone until it is placed. Through a place it
// has no name until then where the file system makes nameless files (else,
// and without a place, a hidden temporary name in that folder, as
// WriteFileAtomically makes). Place puts it at its name in that same
// folder only when whole: a print or an export needs only its own size
// free, and no copy is made. Dropped unplaced, it leaves nothing behind.
// The rules of WriteFileAtomically apply; it is written through this.
class TFileInPlace {
 public:
  // Throws EvlkFileError naming path: a pipe or a device at the name, a
  // file the user may not replace, a folder that takes no new file.
  TFileInPlace(const std::string& path, TDocumentPlace* place, TFileAccess access = TFileAccess::Inherit,
               bool flushToDisk = true, TFilePlacing placing = TFilePlacing::Replace);
  ~TFileInPlace();
  TFileInPlace(const TFileInPlace&) = delete;
  TFileInPlace& operator=(const TFileInPlace&) = delete;

  // Open for reading and writing.
  int Descriptor() const { return fd_; }
  const std::string& Path() const { return path_; }
  // Something stands at the name already (for TFilePlacing::NewName).
  bool NameTaken() const;
  // Puts the file at its name; place then holds it. False only for
  // TFilePlacing::NewName when the name was taken meanwhile. Throws
  // EvlkFileError; what stands at the name stays as it was.
  bool Place();

 private:
  bool Holds(const std::filesystem::path& name) const;
  [[noreturn]] void Fail(int error);

  std::string path_;
  TFileSpot spot_;
  TDocumentPlace* place_;
  TFileAccess access_;
  bool flushToDisk_;
  TFilePlacing placing_;
  int keptMode_ = -1;
  int fd_ = -1;
  std::filesystem::path temporaryName_;  // empty while the file has no name
  std::uint64_t device_ = 0, inode_ = 0;
};

// Thrown after a file was written whole through a place chosen for path
// (see TDocumentPlace::Choose) when path no longer leads to it: its folder
// was renamed or moved while it was written. The message says where it is.
class EvlkWrittenElsewhere : public EvlkFileError {
 public:
  using EvlkFileError::EvlkFileError;
};

// Throws EvlkWrittenElsewhere when path no longer leads to the file place
// holds (see TDocumentPlace::MovedTo): nothing is reported done at a name
// that leads elsewhere.
void CheckWrittenAt(const std::string& path, const TDocumentPlace& place);

// Copies the file source to target the same way, reading it piece by piece
// (for files too large to hold); throws EvlkFileError naming the file that
// could not be read or written.
// With place, target goes where place was aimed (see WriteFileAtomically).
void CopyFileAtomically(const std::string& source, const std::string& target,
                        TFileAccess access = TFileAccess::Inherit, TDocumentPlace* place = nullptr);

// Copies source to target the same way, but only when no file or link stands
// at target (a first copy never replaces what a user or a second copy racing
// this one put there). True when it copied; throws EvlkFileError like
// CopyFileAtomically.
bool CopyFileToNewName(const std::string& source, const std::string& target,
                       TFileAccess access = TFileAccess::Inherit);

// Removes the temporary files that saves of path killed half-way left beside
// it (beside the file its link leads to): the user's own, under the names the
// writer makes, which no running save holds and no other process has open or
// locked. Returns how many were removed. Each call (each save) looks at a
// bounded part of a folder full of such names; the next goes on from there.
int RemoveAbandonedTemporaries(const std::string& path);

// True while a save of path is writing or syncing its temporary file.
bool SaveUnderWay(const std::string& path);

// Where a symbolic link at path leads, to the end of its chain (the file a
// save of path replaces); empty when path is no link.
std::string LinkDestination(const std::string& path);

// path as questions about the file name it: "PATH (a link to TARGET)" for a
// symbolic link, so that the user knows which file is at stake.
std::string NameWithLinkTarget(const std::string& path);

// The question before a save replaces the existing file at path: where path
// or a folder of it is a symbolic link it names the file the save would replace.
std::string ReplaceFileQuestion(const std::string& path);

// Most bytes a whole-file read takes unless its reader sets its own limit:
// far beyond any settings, catalogue or input file the programs write.
inline constexpr std::uintmax_t DefaultMaxFileBytes = 64u << 20;

// Reads a whole file; throws EvlkFileError when it cannot be read. A pipe, a
// device or a folder is refused before anything is read, and so is a file of
// more than maxBytes (the message names the limit).
std::string ReadFileBytes(const std::string& path, std::uintmax_t maxBytes = DefaultMaxFileBytes);

// Reads a text file as UTF-8: a BOM is stripped, and a file that is not valid
// UTF-8 is decoded as Windows-1252 (older files were written in that code page).
std::string ReadTextFile(const std::string& path, std::uintmax_t maxBytes = DefaultMaxFileBytes);
// The same of the file name in a held folder, path being folder and name (see TExistingFile).
std::string ReadTextFileIn(const THeldFolder& folder, const std::string& name, const std::string& path,
                           std::uintmax_t maxBytes = DefaultMaxFileBytes);

// "12 KB", "3 MB": a size limit as messages show it.
std::string ByteSizeText(std::uintmax_t bytes);

// The same decoding for bytes already read.
std::string DecodeText(std::string_view bytes);

// Text that is valid UTF-8 stays as it is; anything else is read as Windows-1252.
std::string ToUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

// Windows-1252 bytes as UTF-8, whether or not they also read as UTF-8.
std::string Windows1252ToUtf8(std::string_view bytes);
// UTF-8 as Windows-1252; a character the code page lacks becomes '?'.
std::string Utf8ToWindows1252(std::string_view utf8);

}  // namespace quelvor
