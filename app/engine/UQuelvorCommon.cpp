#include "app/engine/UQuelvorCommon.h"

#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <system_error>

#include "core/vlkFileUtil.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

std::string InFolder(const std::string& folder, std::string_view name) {
  return AddTrailingBackslash(folder) + std::string(name);
}

// A random name no one can guess, in the pattern of the atomic writer's
// temporary files, so that a copy killed half-way is cleared at a start.
fs::path TemporaryBeside(const fs::path& target) {
  std::random_device random;
  std::ostringstream name;
  name << '.' << Utf8FromPath(target.filename()) << ".tmp" << std::hex << ((std::uint64_t{random()} << 32) ^ random());
  return target.parent_path() / PathFromUtf8(name.str());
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
  const fs::path targetPath = PathFromUtf8(target);
  if (fs::exists(targetPath, ec) || fs::is_symlink(targetPath, ec)) return false;
  const fs::path sourcePath = PathFromUtf8(source);
  if (!fs::is_regular_file(sourcePath, ec)) return false;

  const fs::path temporary = TemporaryBeside(targetPath);
  bool copied = fs::copy_file(sourcePath, temporary, fs::copy_options::none, ec);
  if (copied) {
    // The user's copy is the user's to change, whatever the shipped file's mode.
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, ec);
    // A hard link never replaces an existing name, unlike a rename.
    fs::create_hard_link(temporary, targetPath, ec);
    if (ec && ec != std::errc::file_exists) {
      // File systems without hard links: a copy that refuses to overwrite.
      ec.clear();
      fs::copy_file(temporary, targetPath, fs::copy_options::none, ec);
    }
    copied = !ec;
  }
  fs::remove(temporary, ec);
  return copied;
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
