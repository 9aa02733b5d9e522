#pragma once
// What the fit-fluid files already on disk say before a save replaces one:
// which document wrote a file, and which fluid already has a trade name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/vlkFilePlace.h"

namespace quelvor {

// A fit-fluid file as it stands on disk.
struct TExistingFitFile {
  bool Exists = false;
  std::string TradeName;
  std::string DocumentId;    // of the fluid document it was saved with; empty when unknown
  std::string DocumentPath;  // the same, as older files name it: its full path
  bool Shipped = false;  // one of the fluids that come with the programs
  bool FluidFile = false;  // it reads as a fluid file: [General] with the fluid's names
};
// A file that exists but cannot be read counts as existing, of unknown origin.
TExistingFitFile InspectFitFile(const std::string& path);
// The same of the file name in a held folder, path being folder and name:
// read there, not walked to again.
TExistingFitFile InspectFitFileIn(const THeldFolder& folder, const std::string& name, const std::string& path);

// The folder fluid files go to, walked once and held: each fluid file is
// read and made in the folder held, wherever its path leads meanwhile.
class TFitFluidFolder {
 public:
  TFitFluidFolder() = default;
  // Holds the folder at path when it is there.
  explicit TFitFluidFolder(std::string path);

  const std::string& Path() const { return path_; }
  // The folder held, or the one at its path now when none is held or the
  // one held was removed since; nothing when it is not there.
  const THeldFolder* Find();
  // The same, made (with missing parents) when it is not there. Throws
  // EvlkFileError naming file, a fluid file in it, and why the folder
  // cannot be made or written.
  const THeldFolder& Make(const std::string& file);
  // Lets go of the folder.
  void Release();

 private:
  bool Gone() const;

  std::string path_;
  THeldFolder folder_;
  bool held_ = false;
};

// A folder fluid files are read from, held while they are read, and its
// path for the names messages give.
struct TFluidFolderRead {
  THeldFolder Folder;
  std::string Path;
  // Folder and name, as messages give a file in it.
  std::string PathOf(const std::string& name) const;
};

// The names of the "*.quelvorfit" files in folder (the extension in any
// letter case; not in its sub-folders), in file-name order.
std::vector<std::string> FitFluidFileNamesIn(const THeldFolder& folder);

// True when the file was written by the document of that identifier, or, for
// a file that names its document by path, of that path.
bool WrittenByDocument(const TExistingFitFile& file, const std::string& documentId, const std::string& documentPath);

// True when both name the same file (or, for files not there yet, the same path).
bool SamePath(const std::string& a, const std::string& b);
// The absolute path with links resolved, as SamePath compares it.
std::string NormalPath(const std::string& path);

// The fluid that already carries a trade name.
struct TTradeNameOwner {
  std::string TradeName;  // as that fluid spells it
  std::string File;       // empty for a fluid built into the programs
};

// Looks, without regard to case, among the built-in fluids and the
// "*.quelvorfit" files of the folders, each read in the folder held;
// ownFile (the file about to be written) is no clash. Unreadable files are
// passed over.
std::optional<TTradeNameOwner> FindTradeNameOwner(std::string_view tradeName,
                                                  const std::vector<TFluidFolderRead>& folders,
                                                  const std::vector<std::string>& builtInTradeNames,
                                                  const std::string& ownFile);

}  // namespace quelvor
