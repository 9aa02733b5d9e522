#include "app/engine/UQuelvorCommon.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "core/vlkFileUtil.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

std::string InFolder(const std::string& folder, std::string_view name) {
  return AddTrailingBackslash(folder) + std::string(name);
}

// A name no other copy of this or another process uses at the same time.
fs::path TemporaryBeside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  return target.parent_path() / ("." + Utf8FromPath(target.filename()) + ".copy-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter.fetch_add(1)));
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

std::vector<std::string> CopyMissingDataFiles(const std::string& programFolder, const TDataFiles& files) {
  std::vector<std::string> copied;
  const std::pair<std::string_view, const std::string*> shipped[] = {
      {PipesFileName, &files.Pipes}, {FluidLinksFileName, &files.FluidLinks}, {FittingsFileName, &files.Fittings}};
  for (const auto& [name, target] : shipped)
    if (CopyFileIfMissing(InFolder(programFolder, name), *target)) copied.emplace_back(name);
  return copied;
}

}  // namespace quelvor
