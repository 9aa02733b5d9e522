/*
 * Builds the per-user paths of the data files and fills a new per-user folder from the program
 * folder. PerUserDataFiles joins each file name to the user folder, and CopyMissingDataFiles
 * copies the three shipped files through CopyFileIfMissing. RemoveAbandonedSaves clears what
 * interrupted saves left beside the four per-user files.
 */
#include "app/engine/UQuelvorCommon.h"

#include <filesystem>
#include <system_error>

#include "core/vlkFileUtil.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

std::string InFolder(const std::string& folder, std::string_view name) {
  return AddTrailingBackslash(folder) + std::string(name);
}

}  // namespace

TDataFiles PerUserDataFiles(const std::string& userFolder) {
  TDataFiles files;
  files.Settings = InFolder(userFolder, SettingsFileName);
  files.Pipes = InFolder(userFolder, PipesFileName);
  files.FluidLinks = InFolder(userFolder, FluidLinksFileName);
  files.Fittings = InFolder(userFolder, FittingsFileName);
  return files;
}

bool CopyFileIfMissing(const std::string& source, const std::string& target) {
  std::error_code ec;
  // A source that is missing, is not a regular file or cannot be checked gives false without
  // throwing, because the error_code overload is used.
  if (!fs::is_regular_file(PathFromUtf8(source), ec)) return false;
  try {
    // The user's copy is the user's to change, whatever the shipped file's mode.
    return CopyFileToNewName(source, target, TFileAccess::OwnerOnly);
  } catch (const EvlkFileError&) {
    // Only EvlkFileError becomes false here; any other exception reaches the caller.
    return false;
  }
}

int RemoveAbandonedSaves(const TDataFiles& files) {
  int removed = 0;
  for (const std::string* path : {&files.Settings, &files.Pipes, &files.FluidLinks, &files.Fittings})
    removed += RemoveAbandonedTemporaries(*path);
  return removed;
}

std::vector<std::string> CopyMissingDataFiles(const std::string& programFolder, const TDataFiles& files) {
  std::vector<std::string> copied;
  const std::pair<std::string_view, const std::string*> shipped[] = {
      {PipesFileName, &files.Pipes}, {FluidLinksFileName, &files.FluidLinks}, {FittingsFileName, &files.Fittings}};
  for (const auto& [name, target] : shipped)
    if (CopyFileIfMissing(InFolder(programFolder, name), *target)) copied.emplace_back(name);
  return copied;
}

}  // namespace quelvor
