// Cost of a property call through QuelvorEqns's export (loaded with dlopen, as
// a host does) against the bare evaluation of the same fitted polynomial.
// The export adds the boundary guard, unit conversion in and out, the base
// conversion and the range check; it should stay within a few bare evaluations.

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/CvlkQuelvorFluid.h"
#include "libraries/ULibraryModel.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

constexpr double kT = 12.0;
constexpr double kX = 30.0;

// A program folder holding a copy of the library and the fit fluid.
class HostFolder {
 public:
  HostFolder() {
    std::string pattern = (fs::temp_directory_path() / "quelvor-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
    fs::create_directory(path_ / "Fluids");
    fs::copy_file(fs::path(QUELVOR_BENCH_FLUIDS) / "QvBrine.quelvorfit", path_ / "Fluids" / "QvBrine.quelvorfit");
    fs::copy_file(fs::path(QUELVOR_PROGRAM_DIR) / "libQuelvorEqns.so", path_ / "libQuelvorEqns.so");
    setenv("XDG_DATA_HOME", path_.c_str(), 1);
    handle_ = dlopen((path_ / "libQuelvorEqns.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error(dlerror());
  }
  ~HostFolder() {
    dlclose(handle_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  template <typename F>
  F* Get(const char* name) const {
    return reinterpret_cast<F*>(dlsym(handle_, name));
  }
  fs::path FluidsDir() const { return path_ / "Fluids"; }

 private:
  fs::path path_;
  void* handle_ = nullptr;
};

HostFolder& Host() {
  static HostFolder host;
  return host;
}

void ExportMuTX(benchmark::State& state) {
  auto* getNumber = Host().Get<int32_t(const char*)>("GetFluidNumber");
  Host().Get<void(int32_t)>("SetFluidNumber")(getNumber("QvBrine 30"));
  auto* muTX = Host().Get<double(double, double)>("MuTX");
  double T = kT;
  double X = kX;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    benchmark::DoNotOptimize(X);
    benchmark::DoNotOptimize(muTX(T, X));
  }
}

void BareViscosityEq(benchmark::State& state) {
  static LibraryModel model(Host().FluidsDir().string());
  model.SelectFluid(model.Catalogue().Registry().FluidIndexByName("QvBrine 30"));
  TvlkQuelvorFluid& fluid = *model.SelectedFluid();
  double T = kT;
  double X = kX;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    benchmark::DoNotOptimize(X);
    benchmark::DoNotOptimize(fluid.ViscosityEq(T, X));
  }
}

BENCHMARK(ExportMuTX);
BENCHMARK(BareViscosityEq);

}  // namespace
}  // namespace quelvor

BENCHMARK_MAIN();
