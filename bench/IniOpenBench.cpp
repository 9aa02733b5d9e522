// Opening a text settings file of 100,000 keys in one section, as a settings
// file, as a document and through the key list; every look-up is hashed, so
// the time grows with the file, not with its square.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/CvlkBinaryIniFile.h"
#include "core/CvlkSafeIniFile.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 100000;

class KeysFile {
 public:
  KeysFile() {
    std::string pattern = (fs::temp_directory_path() / "quelvor-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    std::ofstream out(Path(), std::ios::binary);
    out << "[Settings]\r\n";
    for (int i = 0; i < kKeys; ++i) out << "Key" << i << '=' << i << "\r\n";
  }
  ~KeysFile() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string Path() const { return (folder_ / "keys.ini").string(); }

 private:
  fs::path folder_;
};

const KeysFile& File() {
  static const KeysFile file;
  return file;
}

void OpenSettingsFile(benchmark::State& state) {
  const std::string path = File().Path();  // written before the clock runs
  for (auto _ : state) {
    const TvlkSafeIniFile ini(path);
    benchmark::DoNotOptimize(ini.ReadInteger("Settings", "Key99999", 0));
  }
}

void OpenAsDocument(benchmark::State& state) {
  const std::string path = File().Path();  // written before the clock runs
  for (auto _ : state) {
    TvlkBinaryIniFile document(path);
    benchmark::DoNotOptimize(document.ReadInteger("Settings", "Key99999", 0));
  }
}

void OpenAndListKeys(benchmark::State& state) {
  const std::string path = File().Path();  // written before the clock runs
  for (auto _ : state) {
    const TvlkSafeIniFile ini(path);
    benchmark::DoNotOptimize(ini.ReadSection("Settings").size());
  }
}

BENCHMARK(OpenSettingsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAsDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndListKeys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quelvor

BENCHMARK_MAIN();
