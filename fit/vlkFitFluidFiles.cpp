#include "fit/vlkFitFluidFiles.h"

#include <algorithm>
#include <filesystem>

#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "core/vlkStrUtil.h"
#include "fit/vlkFitFluidWriter.h"

namespace quelvor {

namespace fs = std::filesystem;

namespace {

// [General] with the fluid's names, which QuelvorFit reads (trade names,
// fluid types): a bare [General], as of another program's ini file, is no
// fluid file.
bool ReadsAsFluidFile(const IniStore& ini) {
  return ini.ValueExists("General", "FluidName") || ini.ValueExists("General", "TradeName");
}

}  // namespace

TExistingFitFile InspectFitFile(const std::string& path) {
  TExistingFitFile file;
  std::error_code error;
  file.Exists = fs::exists(PathFromUtf8(path), error);
  if (!file.Exists) return file;
  try {
    const IniStore ini = IniStore::Load(path);
    file.TradeName = ini.ReadString("General", "TradeName", "");
    file.DocumentId = ini.ReadString("General", FitFileDocumentIdKey, "");
    file.DocumentPath = ini.ReadString("General", FitFileDocumentKey, "");
    file.Shipped = ini.ReadBool("General", FitFileShippedKey, false);
    file.FluidFile = ReadsAsFluidFile(ini);
  } catch (const EvlkFileError&) {
    // Of unknown origin.
  }
  return file;
}

bool WrittenByDocument(const TExistingFitFile& file, const std::string& documentId, const std::string& documentPath) {
  if (!file.DocumentId.empty()) return file.DocumentId == documentId;
  return !file.DocumentPath.empty() && SamePath(file.DocumentPath, documentPath);
}

bool SamePath(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), error)) return true;
  return NormalPath(a) == NormalPath(b);
}

std::string NormalPath(const std::string& path) {
  std::error_code ignored;
  const fs::path normal = fs::weakly_canonical(PathFromUtf8(path), ignored);
  return Utf8FromPath(normal.empty() ? PathFromUtf8(path).lexically_normal() : normal);
}

std::optional<TTradeNameOwner> FindTradeNameOwner(std::string_view tradeName, const std::vector<std::string>& folders,
                                                  const std::vector<std::string>& builtInTradeNames,
                                                  const std::string& ownFile) {
  if (tradeName.empty()) return std::nullopt;
  for (const std::string& name : builtInTradeNames)
    if (SameText(name, tradeName)) return TTradeNameOwner{name, {}};
  std::vector<std::string> scanned;
  for (const std::string& folder : folders) {
    if (folder.empty() || !FolderExists(folder)) continue;
    if (std::any_of(scanned.begin(), scanned.end(), [&](const std::string& s) { return SamePath(s, folder); }))
      continue;
    scanned.push_back(folder);
    std::vector<std::string> files;
    SearchFiles(folder, "*.quelvorfit", false, {},
                [&files](const std::string& path, const SearchRecord&) { files.push_back(path); });
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) {
      if (SamePath(path, ownFile)) continue;
      const TExistingFitFile file = InspectFitFile(path);
      if (SameText(file.TradeName, tradeName)) return TTradeNameOwner{file.TradeName, path};
    }
  }
  return std::nullopt;
}

}  // namespace quelvor
