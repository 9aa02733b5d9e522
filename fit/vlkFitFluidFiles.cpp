/*
 * Reads what fit-fluid files on disk say about themselves, and keeps hold of the folder they go
 * to. InspectFitFile and InspectFitFileIn load a file's [General] keys into TExistingFitFile; the
 * second reads through a folder already held. TFitFluidFolder keeps its folder once found, looks
 * again only when that folder is gone, and creates it on Make. WrittenByDocument, SamePath and
 * NormalPath decide whether a file belongs to a document. FindTradeNameOwner scans the built-in
 * names and then each folder's files for a trade-name clash.
 */
#include "fit/vlkFitFluidFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "core/vlkExistingFile.h"
#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "core/vlkSHFolder.h"
#include "core/vlkStrUtil.h"
#include "fit/vlkFitFluidWriter.h"

namespace quelvor {

namespace fs = std::filesystem;

namespace {

// [General] with the fluid's names, which QuelvorFit reads (trade names,
// fluid types): a bare [General], as of another program's ini file, is no
// fluid file.
bool ReadsAsFluidFile(const IniStore& ini) {
  // Either name key is enough; a [General] section with neither does not read as a fluid file.
  return ini.ValueExists("General", "FluidName") || ini.ValueExists("General", "TradeName");
}

void TakeFitFileKeys(const IniStore& ini, TExistingFitFile& file) {
  file.TradeName = ini.ReadString("General", "TradeName", "");
  // Both document keys are kept; WrittenByDocument uses the path only when the identifier is
  // empty.
  file.DocumentId = ini.ReadString("General", FitFileDocumentIdKey, "");
  file.DocumentPath = ini.ReadString("General", FitFileDocumentKey, "");
  file.Shipped = ini.ReadBool("General", FitFileShippedKey, false);
  file.FluidFile = ReadsAsFluidFile(ini);
}

}  // namespace

TExistingFitFile InspectFitFile(const std::string& path) {
  TExistingFitFile file;
  std::error_code error;
  // Because an error_code is passed, a path whose existence cannot be determined counts as absent
  // rather than throwing.
  file.Exists = fs::exists(PathFromUtf8(path), error);
  if (!file.Exists) return file;
  try {
    // An unreadable file keeps Exists true, and its other fields stay at their defaults: empty
    // names, not shipped, not a fluid file.
    TakeFitFileKeys(IniStore::Load(path), file);
  } catch (const EvlkFileError&) {
    // Of unknown origin.
  }
  return file;
}

TExistingFitFile InspectFitFileIn(const THeldFolder& folder, const std::string& name, const std::string& path) {
  TExistingFitFile file;
  try {
    // Set before loading, so any other file error leaves the file counted as existing; only
    // EvlkNoSuchFile turns it back to false.
    file.Exists = true;
    TakeFitFileKeys(IniStore::LoadIn(folder, name, path), file);
  } catch (const EvlkNoSuchFile&) {
    file.Exists = false;
  } catch (const EvlkFileError&) {
    // Of unknown origin.
  }
  return file;
}

TFitFluidFolder::TFitFluidFolder(std::string path) : path_(std::move(path)) { Find(); }

bool TFitFluidFolder::Gone() const {
#ifndef _WIN32
  struct stat info {};
  // fstat on the held descriptor sees the folder itself, even when its path now leads elsewhere; a
  // link count of 0 means it was removed.
  return ::fstat(folder_.Fd(), &info) != 0 || info.st_nlink == 0;
#else
  return !FolderExists(Utf8FromPath(folder_.In({})));
#endif
}

const THeldFolder* TFitFluidFolder::Find() {
  // A held folder that still exists is returned as it is, without walking its path again.
  if (held_ && !Gone()) return &folder_;
  held_ = false;
  try {
#ifndef _WIN32
    folder_ = HoldListedFolder(path_);
#else
    if (!FolderExists(path_)) return nullptr;
    folder_ = THeldFolder(PathFromUtf8(path_));
#endif
    held_ = true;
  } catch (const EvlkFileError&) {
    return nullptr;
  }
  return &folder_;
}

const THeldFolder& TFitFluidFolder::Make(const std::string& file) {
  if (const THeldFolder* folder = Find(); folder != nullptr) return *folder;
  std::error_code error;
  // Errors go into error, so a folder made meanwhile by someone else is no failure; the throw
  // happens only when the folder is still absent.
  fs::create_directories(PathFromUtf8(path_), error);
  if (error && !FolderExists(path_)) throw EvlkFileError(UnwritableFolderMessage(file, error.value()));
  if (const THeldFolder* folder = Find(); folder != nullptr) return *folder;
#ifndef _WIN32
  // Called for its exception, which names the cause; if it does not throw, the ENOENT message
  // follows.
  HoldListedFolder(path_);  // throws naming why
#endif
  throw EvlkFileError(UnwritableFolderMessage(file, ENOENT));
}

void TFitFluidFolder::Release() {
  folder_ = THeldFolder();
  held_ = false;
}

bool WrittenByDocument(const TExistingFitFile& file, const std::string& documentId, const std::string& documentPath) {
  // An identifier decides alone. Without one, the path must be non-empty and lead to the same
  // file, so a file with neither key belongs to no document.
  if (!file.DocumentId.empty()) return file.DocumentId == documentId;
  return !file.DocumentPath.empty() && SamePath(file.DocumentPath, documentPath);
}

bool SamePath(const std::string& a, const std::string& b) {
  std::error_code error;
  // equivalent needs both paths to exist; for a file not yet written it is false, and the
  // normalized texts are compared instead.
  if (fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), error)) return true;
  return NormalPath(a) == NormalPath(b);
}

std::string NormalPath(const std::string& path) {
  std::error_code ignored;
  // weakly_canonical resolves the part that exists and normalizes the rest; when it fails it gives
  // an empty path, and the lexical normal form of the input is used.
  const fs::path normal = fs::weakly_canonical(PathFromUtf8(path), ignored);
  return Utf8FromPath(normal.empty() ? PathFromUtf8(path).lexically_normal() : normal);
}

std::string TFluidFolderRead::PathOf(const std::string& name) const { return AddTrailingBackslash(Path) + name; }

std::vector<std::string> FitFluidFileNamesIn(const THeldFolder& folder) {
  std::vector<std::string> names;
#ifndef _WIN32
  // The extension comparison ignores case, so "A.QUELVORFIT" is listed too.
  for (std::string& name : FileNamesIn(folder))
    if (SameText(Utf8FromPath(PathFromUtf8(name).extension()), ".quelvorfit")) names.push_back(std::move(name));
#else
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.In({}), error))
    if (entry.is_regular_file(error) && SameText(Utf8FromPath(entry.path().extension()), ".quelvorfit"))
      names.push_back(Utf8FromPath(entry.path().filename()));
#endif
  // Sorted by plain string comparison, so the result does not depend on the order the folder lists
  // its entries.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<TTradeNameOwner> FindTradeNameOwner(std::string_view tradeName,
                                                  const std::vector<TFluidFolderRead>& folders,
                                                  const std::vector<std::string>& builtInTradeNames,
                                                  const std::string& ownFile) {
  // An empty trade name clashes with nothing.
  if (tradeName.empty()) return std::nullopt;
  // Built-in fluids are checked before any file; the first match wins, with the owner's own
  // spelling and an empty File.
  for (const std::string& name : builtInTradeNames)
    if (SameText(name, tradeName)) return TTradeNameOwner{name, {}};
  for (const TFluidFolderRead& folder : folders) {
    for (const std::string& name : FitFluidFileNamesIn(folder.Folder)) {
      const std::string path = folder.PathOf(name);
      if (SamePath(path, ownFile)) continue;
      const TExistingFitFile file = InspectFitFileIn(folder.Folder, name, path);
      // A file that failed to read has an empty TradeName, so it never matches the non-empty name
      // sought.
      if (SameText(file.TradeName, tradeName)) return TTradeNameOwner{file.TradeName, path};
    }
  }
  return std::nullopt;
}

}  // namespace quelvor
