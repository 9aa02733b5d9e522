// Cost of a property call through QuelvorEqns's export (loaded with dlopen, as
// a host does) against the bare evaluation of the same fitted polynomial.
// The export adds the boundary guard, the range test, the units' passes and
// the checks of the result, and the call into the library with the load of
// its state; each is measured on its own (scripts/export-bench-figures prints
// the median ratio of interleaved rounds and what each part costs); threads
// calling at once must not wait for each other.

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>

#include "core/CvlkQuelvorFluid.h"
#include "core/vlkNumeric.h"
#include "libraries/QuelvorEqns.h"
#include "libraries/ULibraryModel.h"
#include "refrigerant/data/CRefrigWrapper.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"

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
  // An export through its declared type.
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

#define EXPORT(name) Host().Get<decltype(::name)>(#name)

void SelectBrine() {
  auto* getNumber = EXPORT(GetFluidNumber);
  EXPORT(SetFluidNumber)(getNumber("QvBrine 30"));
}

void CallMuTX(benchmark::State& state) {
  auto* muTX = EXPORT(MuTX);
  double T = kT;
  double X = kX;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    benchmark::DoNotOptimize(X);
    benchmark::DoNotOptimize(muTX(T, X));
  }
}

void ExportMuTX(benchmark::State& state) {
  SelectBrine();
  CallMuTX(state);
}

// The same calls from one and from eight threads at once: calls per second
// of all threads together.
void ExportMuTXThreads(benchmark::State& state) {
  if (state.thread_index() == 0) SelectBrine();
  CallMuTX(state);
  state.SetItemsProcessed(state.iterations());
}

// The brine's viscosity equation called directly, through `call`.
template <typename Call>
void DirectViscosityEq(benchmark::State& state, Call call) {
  static LibraryModel model(Host().FluidsDir().string());
  model.SelectFluid(model.Catalogue().Registry().FluidIndexByName("QvBrine 30"));
  TvlkQuelvorFluid& fluid = *model.SelectedFluid();
  double T = kT;
  double X = kX;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    benchmark::DoNotOptimize(X);
    benchmark::DoNotOptimize(call([&] { return fluid.ViscosityEq(T, X); }));
  }
}

void BareViscosityEq(benchmark::State& state) {
  DirectViscosityEq(state, [](auto evaluate) { return evaluate(); });
}

// The bare evaluation inside the boundary guard alone, the least any export
// can cost: the guard reads the floating-point control register, which some
// processors do only in microcode.
void GuardedViscosityEq(benchmark::State& state) {
  DirectViscosityEq(state, [](auto evaluate) { return CallAtBoundary(NAValue, evaluate); });
}

// The export's work on the library's own state of the brine, without the call
// into the library and the load of its state: the guard, the range test, the
// units' passes, the equation and the checks of the result.
void StateViscosity(benchmark::State& state) {
  static LibraryModel model(Host().FluidsDir().string());
  static const LibraryState& brine = [] {
    const std::lock_guard lock(LibraryLock());
    const int number = model.Catalogue().Registry().FluidIndexByName("QvBrine 30");
    return std::cref(model.StateOf(model.Selection(number, TFluidUnits{})));
  }();
  if (brine.Direct() == nullptr) {
    state.SkipWithError("the brine takes no direct path");
    return;
  }
  double T = kT;
  double X = kX;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    benchmark::DoNotOptimize(X);
    benchmark::DoNotOptimize(PropertyOfState(
        &brine, T, X, TFluidQuantity::DynamicViscosity,
        [](TvlkQuelvorFit& f, double t, double x) { return f.TvlkQuelvorFit::ViscosityEq(t, x); },
        [](TvlkQuelvorFluid& f, double t, double x) { return f.MuTX(t, x); }));
  }
}

// Carbon dioxide, fluid 11 of the library order: a saturated-mixture density
// through the export, and a fresh selection of the fluid, which creates its
// refrigerant (the refrigerant name table is built once per process).
constexpr int32_t kCarbonDioxide = 11;
constexpr int32_t kFreezium = 10;

void ExportCarbonDioxideRhoTX(benchmark::State& state) {
  EXPORT(SetFluidNumber)(kCarbonDioxide);
  auto* rhoTX = EXPORT(RhoTX);
  double T = -10;
  double X = 0.3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    benchmark::DoNotOptimize(X);
    benchmark::DoNotOptimize(rhoTX(T, X));
  }
}

// A host sweeping the temperature: every call meets a new saturated state.
// At quality 0 only the liquid's; at quality 1 the vapour's, whose volume the
// equation of state gives only by solving for its root (the coolant answers
// from its saturation table).
void ExportCarbonDioxideRhoTXChangingT(benchmark::State& state, double X) {
  EXPORT(SetFluidNumber)(kCarbonDioxide);
  auto* rhoTX = EXPORT(RhoTX);
  double T = -30;
  for (auto _ : state) {
    T = T < 0 ? T + 0.01 : -30;
    benchmark::DoNotOptimize(rhoTX(T, X));
  }
}

// What the table stands in for: the vapour volume solved from the equation
// of state at every temperature of the sweep.
void DirectCarbonDioxideVaporVolumeChangingT(benchmark::State& state) {
  TRefrigerantWrapper wrapper;
  wrapper.SetRNumber("R744");
  double TK = 243.15;
  for (auto _ : state) {
    TK = TK < 273.15 ? TK + 0.01 : 243.15;
    benchmark::DoNotOptimize(SaturatedFromWrapper(wrapper, TK, TSaturationQuantity::VaporVolume));
  }
}

void ExportSelectCarbonDioxide(benchmark::State& state) {
  auto* select = EXPORT(SetFluidNumber);
  auto* tFreeze = EXPORT(TFreeze);
  for (auto _ : state) {
    select(kFreezium);
    select(kCarbonDioxide);
    benchmark::DoNotOptimize(tFreeze());
  }
}

// What every selection of carbon dioxide would cost if each wrapper built its
// own name table by creating all the built-in refrigerants.
void CreateAllBuiltInRefrigerants(benchmark::State& state) {
  for (auto _ : state)
    for (int n = 1; n <= BuiltInRefrigerantCount; ++n) benchmark::DoNotOptimize(CreateBuiltInRefrigerant(n));
}

BENCHMARK(ExportMuTX);
BENCHMARK(BareViscosityEq);
BENCHMARK(GuardedViscosityEq);
BENCHMARK(StateViscosity);
BENCHMARK(ExportMuTXThreads)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(ExportCarbonDioxideRhoTX);
BENCHMARK_CAPTURE(ExportCarbonDioxideRhoTXChangingT, liquid, 0.0);
BENCHMARK_CAPTURE(ExportCarbonDioxideRhoTXChangingT, vapour, 1.0);
BENCHMARK(DirectCarbonDioxideVaporVolumeChangingT);
BENCHMARK(ExportSelectCarbonDioxide);
BENCHMARK(CreateAllBuiltInRefrigerants);

}  // namespace
}  // namespace quelvor

BENCHMARK_MAIN();
