#pragma once
// Loads a built host library the way a host does: copied into a temporary
// program folder of its own (so every load is a fresh instance) beside a
// "Fluids" folder, opened with dlopen (LoadLibraryW on Windows) and called
// through its exports.

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <random>
#else
#include <dlfcn.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

// The exports through the types the public headers declare, never a
// signature written again here: on 32-bit Windows they are stdcall (and the
// procedures of QuelvorEES take registers), and a call in another convention
// corrupts the stack. QuelvorEES's three types name all its exports, so its
// declarations stay out and QuelvorEqns's can come in beside them.
#define QUELVOR_EES_NO_PROTOTYPES
#include "core/UvlkHostConv.h"
#include "core/UvlkStdConvs.h"
#include "libraries/QuelvorEES.h"
#include "libraries/QuelvorEqns.h"
#include "libraries/ULibraryModel.h"
#include "tests/core/UlpDistance.h"

// A QuelvorEqns export of a loaded library, as its header declares it:
// QUELVOR_EQNS(lib, RhoTX)(10, 30).
#define QUELVOR_EQNS(lib, name) ((lib).template Export<decltype(::name)>(#name))

namespace quelvor::testing {

namespace fs = std::filesystem;

inline const fs::path kProgramDir = QUELVOR_PROGRAM_DIR;
inline const fs::path kFixtureFluids = fs::path(QUELVOR_TEST_DATA_DIR) / "libraries" / "Fluids";

// File name of a built host library.
inline std::string LibraryFileName(const std::string& name) {
#ifdef _WIN32
  return name + ".dll";
#else
  return "lib" + name + ".so";
#endif
}

// A text as the host passes it to the library and reads it back.
inline std::string HostText(const std::string& utf8) { return ToHostText(utf8); }

class TempFolder {
 public:
  TempFolder() {
#ifdef _WIN32
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const fs::path candidate = fs::temp_directory_path() / ("quelvor-lib-" + std::to_string(random()));
      if (fs::create_directory(candidate)) path_ = candidate;
    }
    if (path_.empty()) throw std::runtime_error("cannot create a temporary folder");
#else
    std::string pattern = (fs::temp_directory_path() / "quelvor-lib-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
#endif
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
#ifdef _WIN32
  _wputenv_s(L"APPDATA", home.Path().c_str());
#else
  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
#endif
}

enum class FluidsFolder { Fixture, Empty, Missing };

class LoadedLibrary {
 public:
  // `fileName` is a library of the program folder, or the path of another
  // build of one (copied under its own file name). With FluidsFolder::Fixture
  // the fluids folder gets a copy of `fixture`. The program folder is
  // `subFolder` (made here) of a fresh temporary folder. With a `linkFolder`
  // (made there too, beside the program folder) the host opens the library
  // through a symbolic link to it in that folder.
  LoadedLibrary(const std::string& fileName, FluidsFolder fluids, const fs::path& fixture = kFixtureFluids,
                const fs::path& subFolder = {}, const fs::path& linkFolder = {})
      : programDir_(folder_.Path() / subFolder) {
    IsolateUserFolder();
    fs::create_directories(programDir_);
    const fs::path source = fs::path(fileName).is_absolute() ? fs::path(fileName) : kProgramDir / fileName;
    const fs::path library = programDir_ / source.filename();
    fs::copy_file(source, library);
    if (fluids != FluidsFolder::Missing) fs::create_directory(FluidsDir());
    if (fluids == FluidsFolder::Fixture)
      for (const auto& entry : fs::directory_iterator(fixture))
        if (entry.is_regular_file())  // QuelvorFit run from the build keeps its documents in a subfolder
          fs::copy_file(entry.path(), FluidsDir() / entry.path().filename());
    fs::path opened = library;
    if (!linkFolder.empty()) {
      fs::create_directories(folder_.Path() / linkFolder);
      opened = folder_.Path() / linkFolder / source.filename();
      fs::create_symlink(library, opened);
    }
#ifdef _WIN32
    handle_ = ::LoadLibraryW(opened.c_str());
    if (handle_ == nullptr) throw std::runtime_error("LoadLibraryW failed: " + std::to_string(::GetLastError()));
#else
    handle_ = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
#endif
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
#ifdef _WIN32
  ~LoadedLibrary() {
    if (handle_ != nullptr) ::FreeLibrary(handle_);
  }

  void* Symbol(const char* name) const {
    void* symbol = reinterpret_cast<void*>(::GetProcAddress(handle_, name));
#else
  ~LoadedLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }

  void* Symbol(const char* name) const {
    void* symbol = dlsym(handle_, name);
#endif
    if (symbol == nullptr) throw std::runtime_error(std::string("missing export ") + name);
    return symbol;
  }

  // Only with a type taken from a header: QUELVOR_EQNS, or the ones below.
  template <typename Declared>
  Declared* Export(const char* name) const {
    return reinterpret_cast<Declared*>(Symbol(name));
  }
  // QuelvorEES's name lists, functions and procedures.
  EesNames Names(const char* name) const { return reinterpret_cast<EesNames>(Symbol(name)); }
  EesFunction Function(const char* name) const { return reinterpret_cast<EesFunction>(Symbol(name)); }
  EesProcedure Procedure(const char* name) const { return reinterpret_cast<EesProcedure>(Symbol(name)); }

  fs::path FluidsDir() const { return programDir_ / "Fluids"; }

 private:
  TempFolder folder_;
  fs::path programDir_;
#ifdef _WIN32
  HMODULE handle_ = nullptr;
#else
  void* handle_ = nullptr;
#endif
};

// Names the dynamic symbol table of a built library defines.
// (The Windows build checks a DLL's export table when it links it.)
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

// The same bits, or two available values at most `ulps` apart.
inline bool WithinUlps(double a, double b, std::uint64_t ulps) {
  if (std::memcmp(&a, &b, sizeof a) == 0) return true;
  return ulps > 0 && !IsNA(a) && !IsNA(b) && UlpDistance(a, b) <= ulps;
}

// What a property call in a converted temperature unit answers, by the
// getters: the getter at the host's temperature in °C by its one multiply-add
// (THostConversion), on an instance taking °C; where that is no property
// value, the getter in the host's unit (the registry's °C), so that a range
// end reported through the registry is answered.
template <typename InCelsius, typename InHostUnit>
double ConvertedAnswer(ConvTypeNumber temperatureUnit, double T, InCelsius inCelsius, InHostUnit inHostUnit) {
  const double Tc = IsNA(T) ? NAValue : THostConversion::Between(temperatureUnit, cuCelsius)(T);
  const double value = HostValue(PhysicalProperty(inCelsius(Tc)));
  return !IsNA(value) ? value : HostValue(PhysicalProperty(inHostUnit(T)));
}

}  // namespace quelvor::testing
