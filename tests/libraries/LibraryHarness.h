#pragma once
// Loads a built host library the way a host does: copied into a temporary
// program folder of its own (so every load is a fresh instance) beside a
// "Fluids" folder, opened with dlopen and called through dlsym.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "libraries/ULibraryModel.h"

namespace quelvor::testing {

namespace fs = std::filesystem;

inline const fs::path kProgramDir = QUELVOR_PROGRAM_DIR;
inline const fs::path kFixtureFluids = fs::path(QUELVOR_TEST_DATA_DIR) / "libraries" / "Fluids";

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quelvor-lib-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Keeps the per-user fluids folder of every catalogue in this process empty,
// so only the folders a test sets up hold fit fluids.
inline void IsolateUserFolder() {
  static TempFolder home;
  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
}

enum class FluidsFolder { Fixture, Empty, Missing };

class LoadedLibrary {
 public:
  // With FluidsFolder::Fixture the fluids folder gets a copy of `fixture`.
  LoadedLibrary(const std::string& fileName, FluidsFolder fluids, const fs::path& fixture = kFixtureFluids) {
    IsolateUserFolder();
    const fs::path library = folder_.Path() / fileName;
    fs::copy_file(kProgramDir / fileName, library);
    if (fluids != FluidsFolder::Missing) fs::create_directory(FluidsDir());
    if (fluids == FluidsFolder::Fixture)
      for (const auto& entry : fs::directory_iterator(fixture))
        fs::copy_file(entry.path(), FluidsDir() / entry.path().filename());
    handle_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  ~LoadedLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }

  template <typename Function>
  Function* Get(const char* name) const {
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr) throw std::runtime_error(std::string("missing export ") + name);
    return reinterpret_cast<Function*>(symbol);
  }

  fs::path FluidsDir() const { return folder_.Path() / "Fluids"; }

 private:
  TempFolder folder_;
  void* handle_ = nullptr;
};

// Names the dynamic symbol table of a built library defines.
inline std::set<std::string> DefinedDynamicSymbols(const std::string& fileName) {
  const std::string command = "nm -D --defined-only --format=posix '" + (kProgramDir / fileName).string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run nm");
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    if (!name.empty()) names.insert(name);
  }
  return names;
}

inline std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fluid model itself, in this process, on the same fit fluids the loaded
// libraries see: what every export must agree with.
inline LibraryModel& ReferenceModel() {
  static LibraryModel model((IsolateUserFolder(), kFixtureFluids.string()));
  return model;
}

}  // namespace quelvor::testing
