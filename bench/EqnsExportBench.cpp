// What a host meets calling QuelvorEqns (loaded with dlopen): a sweep over a
// fluid's valid area through the export, in the default, SI and I-P units,
// beside the bare evaluation of the same states: the cheapest honest
// evaluation of the same equations, at °C and the equation base, with no
// range test and no unit conversion. Bare is, per kind: for a fit-fluid
// solution its equations with the layout of each polynomial checked once
// (TSolutionEquations; the volume basis converts its concentration first,
// as its fluid does); for carbon dioxide the saturation table's mixture
// where it covers the temperature (the fluid's equations elsewhere); for an
// ice slurry the pure point of its carrier; for Freezium and ready-mixed
// products their own equations. One round of a case sweeps every state once; scripts/export-bench-figures pairs the rounds
// of the export with those of the bare evaluation and prints the medians of
// their ratios. Threads calling at once must not wait for each other.

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/CvlkQuelvorFit.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/vlkNumeric.h"
#include "libraries/QuelvorEqns.h"
#include "libraries/ULibraryModel.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

// A program folder holding a copy of the library and the shipped fit fluids.
class HostFolder {
 public:
  HostFolder() {
    std::string pattern = (fs::temp_directory_path() / "quelvor-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
    fs::create_directory(path_ / "Fluids");
    for (const auto& entry : fs::directory_iterator(fs::path(QUELVOR_PROGRAM_DIR) / "Fluids"))
      if (entry.path().extension() == ".quelvorfit") fs::copy_file(entry.path(), path_ / "Fluids" / entry.path().filename());
    fs::copy_file(fs::path(QUELVOR_PROGRAM_DIR) / "libQuelvorEqns.so", path_ / "libQuelvorEqns.so");
    fs::create_directory(path_ / "home");
    setenv("XDG_DATA_HOME", (path_ / "home").c_str(), 1);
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

// ---- The cases ---------------------------------------------------------------

// Library unit indexes: temperature, density, dynamic and kinematic viscosity.
struct UnitSet {
  const char* name;
  int32_t temperature;
  int32_t density;
  int32_t viscosity;
  int32_t kinematic;
};
constexpr UnitSet kUnitSets[] = {{"default", 0, 0, 0, 0}, {"SI", 1, 0, 2, 2}, {"IP", 2, 3, 3, 3}};

double HostTemperature(double celsius, int32_t unit) {
  switch (unit) {
    case 1: return celsius + 273.15;
    case 2: return celsius * 9 / 5 + 32;
    default: return celsius;
  }
}

enum class Property { Density, Viscosity, Kinematic };

struct Case {
  const char* name;      // the fluid kind
  const char* tradeName;
  uint8_t base;          // 0: the fluid's own
  Property property;
  bool temperatureOnly;  // a ready-mixed product: MuT
};

constexpr Case kCases[] = {
    {"solution", "Ethylene glycol - water", 0, Property::Viscosity, false},
    {"solution_volume", "Ethylene glycol - water", 2, Property::Viscosity, false},
    {"kinematic", "Ethylene glycol - water", 0, Property::Kinematic, false},
    {"salt", "Freezium", 0, Property::Viscosity, false},
    {"ice_slurry", "Ice slurry, Propylene Glycol", 0, Property::Viscosity, false},
    {"carbon_dioxide", "ASHRAE, Carbon dioxide", 0, Property::Density, false},
    {"product", "Aspen Temper -20", 0, Property::Viscosity, true},
};

// A state of a sweep: as the host passes it (°C, the selected base) and as
// the fluid's equations take it (°C, the equation base).
struct State {
  double T;
  double X;
  double eqX;
};

constexpr int kTemperatures = 64;
constexpr int kConcentrations = 16;

// The fluid the bare evaluation runs on: the benchmark's own instance of it.
TvlkQuelvorFluid& BareFluid(const Case& c) {
  static LibraryModel model(Host().FluidsDir().string());
  const std::lock_guard lock(LibraryLock());
  const int number = model.Catalogue().Registry().FluidIndexByName(c.tradeName);
  TvlkQuelvorFluid* fluid = model.StateOf(model.Selection(number, TFluidUnits{})).CallFluid();
  if (fluid == nullptr) throw std::runtime_error(std::string("no fluid ") + c.tradeName);
  return *fluid;
}

void Select(const Case& c, const UnitSet& units) {
  EXPORT(SetFluidNumber)(EXPORT(GetFluidNumber)(c.tradeName));
  EXPORT(SetConcBase)(c.base);
  EXPORT(SetTemperatureUnit)(units.temperature);
  EXPORT(SetDensityUnit)(units.density);
  EXPORT(SetDynamicViscosityUnit)(units.viscosity);
  EXPORT(SetKinematicViscosityUnit)(units.kinematic);
}

// The states the export answers in the default units, temperature changing
// fastest: every call of the sweep meets a new temperature. A case's states
// are built on its first use, before any threads start (a threaded run
// builds them in its setup); after that they are only read.
const std::vector<State>& Sweep(const Case& c) {
  static std::map<const Case*, std::vector<State>> sweeps;
  if (const auto found = sweeps.find(&c); found != sweeps.end()) return found->second;
  std::vector<State> states;
  Select(c, kUnitSets[0]);
  double tLo = 0, tHi = 0, xLo = 0, xHi = 0;
  EXPORT(TMinMax)(&tLo, &tHi);
  EXPORT(XMinMax)(&xLo, &xHi);
  if (c.temperatureOnly) xLo = xHi = 0;
  auto* rhoTX = EXPORT(RhoTX);
  auto* rhoT = EXPORT(RhoT);
  auto* volToMass = EXPORT(VolToMass);
  for (int j = 0; j < kConcentrations; ++j) {
    const double X = xLo + (xHi - xLo) * (j + 0.5) / kConcentrations;
    const double eqX = c.base == 2 ? volToMass(X) : X;
    for (int i = 0; i < kTemperatures; ++i) {
      const double T = tLo + (tHi - tLo) * (i + 0.5) / kTemperatures;
      if ((c.temperatureOnly ? rhoT(T) : rhoTX(T, X)) != NAValue) states.push_back({T, X, eqX});
    }
  }
  if (states.empty()) throw std::runtime_error(std::string("no states of ") + c.tradeName);
  return sweeps.emplace(&c, std::move(states)).first->second;
}

using PropertyTX = double(double, double);

PropertyTX* ExportTX(Property p) {
  switch (p) {
    case Property::Density: return EXPORT(RhoTX);
    case Property::Viscosity: return EXPORT(MuTX);
    case Property::Kinematic: return EXPORT(NuTX);
  }
  return nullptr;
}

void ExportSweep(benchmark::State& state, const Case& c, const UnitSet& units) {
  const std::vector<State>& sweep = Sweep(c);
  std::vector<State> host = sweep;
  for (State& s : host) s.T = HostTemperature(s.T, units.temperature);
  Select(c, units);
  PropertyTX* property = ExportTX(c.property);
  auto* muT = EXPORT(MuT);
  for (auto _ : state)
    for (const State& s : host) benchmark::DoNotOptimize(c.temperatureOnly ? muT(s.T) : property(s.T, s.X));
  state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations() * host.size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Evaluate>
void RunBare(benchmark::State& state, const std::vector<State>& sweep, Evaluate evaluate) {
  for (auto _ : state)
    for (const State& s : sweep) benchmark::DoNotOptimize(evaluate(s));
  state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations() * sweep.size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The case's property of equations that answer density and viscosity at
// (T, X); the kinematic viscosity from both, as the fluids compute it.
template <typename Equations>
void RunBareEquations(benchmark::State& state, const Case& c, const std::vector<State>& sweep, Equations eq) {
  switch (c.property) {
    case Property::Density: return RunBare(state, sweep, [&](const State& s) { return eq.Density(s); });
    case Property::Viscosity: return RunBare(state, sweep, [&](const State& s) { return eq.Viscosity(s); });
    case Property::Kinematic:
      return RunBare(state, sweep, [&](const State& s) { return 1000.0 * eq.Viscosity(s) / eq.Density(s); });
  }
}

void BareSweep(benchmark::State& state, const Case& c) {
  const std::vector<State>& sweep = Sweep(c);
  TvlkQuelvorFluid& fluid = BareFluid(c);
  const bool volume = c.base == 2;
  if (auto* fit = dynamic_cast<TvlkQuelvorFit*>(&fluid); fit != nullptr && fluid.FluidKind == fkSolution) {
    struct {
      TvlkQuelvorFit& fit;
      TvlkQuelvorFit::TSolutionEquations eq;
      bool volume;
      double X(const State& s) const { return volume ? fit.ConcVolToMass(s.X) : s.X; }
      double Density(const State& s) const { return eq.DensityEq(s.T, X(s)); }
      double Viscosity(const State& s) const { return eq.ViscosityEq(s.T, X(s)); }
    } equations{*fit, TvlkQuelvorFit::TSolutionEquations(*fit), volume};
    return RunBareEquations(state, c, sweep, equations);
  }
  if (auto* slurry = dynamic_cast<TvlkQuelvorIceSlurry*>(&fluid)) {
    struct {
      const CarrierModel& carrier;
      double Density(const State& s) const { return TIceSlurryPoint(carrier, s.T, s.X).Density(); }
      double Viscosity(const State& s) const { return TIceSlurryPoint(carrier, s.T, s.X).Viscosity(); }
    } equations{slurry->Carrier()};
    return RunBareEquations(state, c, sweep, equations);
  }
  if (auto* coolant = dynamic_cast<TvlkQuelvorRefrig*>(&fluid)) {
    const std::optional<TSaturatedMixture> mixture = coolant->TableMixture();
    if (!mixture) throw std::runtime_error(std::string("no saturation table for ") + c.tradeName);
    struct {
      TvlkQuelvorRefrig& coolant;
      const TSaturatedMixture& mixture;
      double Density(const State& s) const {
        return mixture.Covers(s.T) ? mixture.Density(s.T, s.X) : coolant.DensityEq(s.T, s.X);
      }
      double Viscosity(const State& s) const {
        return mixture.Covers(s.T) ? mixture.Viscosity(s.T, s.X) : coolant.ViscosityEq(s.T, s.X);
      }
    } equations{*coolant, *mixture};
    return RunBareEquations(state, c, sweep, equations);
  }
  if (c.temperatureOnly) {
    if (c.property != Property::Viscosity) throw std::runtime_error("a product case measures its viscosity");
    return RunBare(state, sweep, [&](const State& s) { return fluid.ViscosityEqT(s.T); });
  }
  struct {
    TvlkQuelvorFluid& fluid;
    bool volume;
    double X(const State& s) const { return volume ? fluid.ConcVolToMass(s.X) : s.X; }
    double Density(const State& s) const { return fluid.DensityEq(s.T, X(s)); }
    double Viscosity(const State& s) const { return fluid.ViscosityEq(s.T, X(s)); }
  } equations{fluid, volume};
  RunBareEquations(state, c, sweep, equations);
}

// The same viscosity calls from one and from eight threads at once: calls per
// second of all threads together. The threads only call: the sweep and the
// selection are made before they start.
void PrepareMuTXThreads(const benchmark::State&) {
  Sweep(kCases[0]);
  Select(kCases[0], kUnitSets[0]);
}

void ExportMuTXThreads(benchmark::State& state) {
  const std::vector<State>& sweep = Sweep(kCases[0]);
  auto* muTX = EXPORT(MuTX);
  for (auto _ : state)
    for (const State& s : sweep) benchmark::DoNotOptimize(muTX(s.T, s.X));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * sweep.size()));
}

// Selecting another fluid and carbon dioxide again: each state is built at
// its first selection and found again after.
void ExportSelectCarbonDioxide(benchmark::State& state) {
  auto* select = EXPORT(SetFluidNumber);
  auto* tFreeze = EXPORT(TFreeze);
  const int32_t freezium = EXPORT(GetFluidNumber)("Freezium");
  const int32_t carbonDioxide = EXPORT(GetFluidNumber)("ASHRAE, Carbon dioxide");
  for (auto _ : state) {
    select(freezium);
    select(carbonDioxide);
    benchmark::DoNotOptimize(tFreeze());
  }
}

// The sweeps are named <kind>/<units> and <kind>/bare.
const bool kRegistered = [] {
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("Sweep/") + c.name + "/bare").c_str(),
                                 [&c](benchmark::State& s) { BareSweep(s, c); });
    for (const UnitSet& units : kUnitSets)
      benchmark::RegisterBenchmark((std::string("Sweep/") + c.name + "/" + units.name).c_str(),
                                   [&c, &units](benchmark::State& s) { ExportSweep(s, c, units); });
  }
  benchmark::RegisterBenchmark("ExportMuTXThreads", ExportMuTXThreads)
      ->Setup(PrepareMuTXThreads)
      ->Threads(1)
      ->Threads(8)
      ->UseRealTime();
  benchmark::RegisterBenchmark("ExportSelectCarbonDioxide", ExportSelectCarbonDioxide);
  return true;
}();

}  // namespace
}  // namespace quelvor

BENCHMARK_MAIN();
