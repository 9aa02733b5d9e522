// The states a library answers from: a catalogue position answers the fluid the
// library read at load for its whole life, in every settings combination, and
// a host that cycles through many combinations finds each again at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/vlkNumeric.h"
#include "tests/libraries/LibraryHarness.h"
#ifdef _WIN32
#include <psapi.h>
#else
#include <malloc.h>
#include <unistd.h>
#endif

namespace quelvor::testing {
namespace {

const std::string kBrine = "QvBrine 30";
constexpr double kT = 10, kX = 30;

struct Brine {
  int number;
  double density;  // at kT, kX
};

Brine BrineInTheReferenceModel() {
  LibraryModel& model = ReferenceModel();
  const int number = model.Catalogue().Registry().FluidIndexByName(kBrine);
  model.SelectFluid(number);
  const Brine brine{number, model.SelectedFluid()->RhoTX(kT, kX)};
  model.SelectFluid(0);
  return brine;
}

// The brine's file replaced as the data-fit program saves a re-fit (written
// beside it, renamed over it), here by another fluid altogether.
void ReplaceBrineFile(const LoadedLibrary& lib) {
  const fs::path written = lib.FluidsDir() / "QvBrine.quelvorfit.new";
  fs::copy_file(kFixtureFluids / "QvUmlaut.quelvorfit", written);
  fs::rename(written, lib.FluidsDir() / "QvBrine.quelvorfit");
}

std::string TradeName(const LoadedLibrary& lib) {
  auto* tradeName = QUELVOR_EQNS(lib, GetTradeName);
  std::string name(static_cast<std::size_t>(tradeName(nullptr)), '\0');
  tradeName(name.data());
  return name;
}

TEST(OneFluidPerPosition, EqnsAnswersTheFluidItReadAtLoadInEveryLaterCombination) {
  const Brine brine = BrineInTheReferenceModel();
  const LoadedLibrary lib(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture);
  ASSERT_EQ(QUELVOR_EQNS(lib, GetFluidNumber)(kBrine.c_str()), brine.number);
  QUELVOR_EQNS(lib, SetFluidNumber)(brine.number);
  ASSERT_DOUBLE_EQ(QUELVOR_EQNS(lib, RhoTX)(kT, kX), brine.density);
  ReplaceBrineFile(lib);

  struct Change {
    const char* what;
    std::function<void()> make;
    double t;  // kT in the temperature unit then
  };
  const Change changes[] = {
      {"validation off", [&] { QUELVOR_EQNS(lib, SetValidate)(0); }, kT},
      {"in degF", [&] { QUELVOR_EQNS(lib, SetTemperatureUnit)(2); }, 50},
      {"selected again", [&] { QUELVOR_EQNS(lib, SetFluidNumber)(0); QUELVOR_EQNS(lib, SetFluidNumber)(brine.number); }, 50},
      {"volume base and back", [&] { QUELVOR_EQNS(lib, SetConcBase)(2); QUELVOR_EQNS(lib, SetConcBase)(1); }, 50},
      {"in K", [&] { QUELVOR_EQNS(lib, SetTemperatureUnit)(1); }, kT + 273.15},
  };
  for (const Change& change : changes) {
    change.make();
    EXPECT_NEAR(QUELVOR_EQNS(lib, RhoTX)(change.t, kX), brine.density, 1e-9 * brine.density) << change.what;
    EXPECT_EQ(TradeName(lib), kBrine) << change.what;
  }
}

TEST(OneFluidPerPosition, EesAnswersTheFluidItReadAtLoadWhenTheFirstCallComesAfterAReplacement) {
  const Brine brine = BrineInTheReferenceModel();
  const LoadedLibrary lib(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture);
  ReplaceBrineFile(lib);
  EesValueNode x{kX, nullptr}, t{kT, &x}, fluid{static_cast<double>(brine.number), &t};
  EXPECT_DOUBLE_EQ(lib.Function("RhoTX")(nullptr, 0, &fluid), brine.density);
}

#ifndef _WIN32
// Bytes the allocator has handed out and not taken back, in every arena.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
#endif

// What a load keeps of each fit-fluid file is the fluid's values (a few
// kilobytes for a shipped fluid), not the file's text held key by key.
TEST(OneFluidPerPosition, ALoadKeepsAFewKilobytesOfEachFitFluid) {
#ifdef _WIN32
  GTEST_SKIP() << "the heap in use is read from the C library's allocator";
#else
  const fs::path shipped = kProgramDir / "Fluids";
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(shipped)) files += entry.path().extension() == ".quelvorfit";
  ASSERT_GE(files, 10u);
  const auto heapOfALoad = [&](FluidsFolder fluids) {
    const std::size_t before = HeapInUse();
    const LoadedLibrary lib(LibraryFileName("QuelvorEqns"), fluids, shipped);
    const std::size_t after = HeapInUse();
    EXPECT_EQ(QUELVOR_EQNS(lib, GetFluidNumber)("Ethylene glycol - water") >= 0, fluids == FluidsFolder::Fixture);
    return after - before;
  };
  heapOfALoad(FluidsFolder::Empty);  // what only the first load in a process sets up
  const std::size_t without = heapOfALoad(FluidsFolder::Empty);
  const std::size_t with = heapOfALoad(FluidsFolder::Fixture);
  const std::size_t perFluid = (with - std::min(with, without)) / files;
  // Each file is about 7 KB of text; its values take 3 to 4 KB.
  EXPECT_LT(perFluid, 12u * 1024) << "bytes kept per fit fluid (" << with << " with " << files << " fluids, "
                                  << without << " without)";
#endif
}

// The unit exports of one quantity of QuelvorEqns with the size of its table.
struct UnitSetter {
  decltype(&::SetTemperatureUnit) set;
  decltype(&::GetTemperatureUnit) get;
  int32_t units;
};

// Every combination of the setters' units, one unit index changed by one at
// each step (a reflected mixed-radix Gray code): each step is one setter call.
struct Step {
  std::size_t setter;
  int32_t index;
};

std::vector<Step> GrayWalk(const std::vector<UnitSetter>& setters) {
  std::vector<int32_t> digits(setters.size(), 0);
  std::vector<int32_t> directions(setters.size(), 1);
  std::vector<Step> steps;
  for (;;) {
    std::size_t moving = 0;
    while (moving < setters.size()) {
      const int32_t next = digits[moving] + directions[moving];
      if (next >= 0 && next < setters[moving].units) break;
      ++moving;
    }
    if (moving == setters.size()) return steps;
    digits[moving] += directions[moving];
    steps.push_back({moving, digits[moving]});
    for (std::size_t lower = 0; lower < moving; ++lower) directions[lower] = -directions[lower];
  }
}

// Seconds per setter call over the steps: the fastest of a few runs, so a
// busy machine does not make one run look slow.
double SecondsPerCall(const std::vector<UnitSetter>& setters, const std::vector<Step>& steps, int runs) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (const Step& step : steps) setters[step.setter].set(step.index);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    best = std::min(best, spent.count() / static_cast<double>(steps.size()));
  }
  return best;
}

TEST(SettingsCycles, ASetterFindsACombinationAmongThousandsAsFastAsAmongTwo) {
  const LoadedLibrary lib(LibraryFileName("QuelvorEqns"), FluidsFolder::Empty);
#define UNIT(q, size) {QUELVOR_EQNS(lib, Set##q##Unit), QUELVOR_EQNS(lib, Get##q##Unit), size}
  const std::vector<UnitSetter> setters = {UNIT(Temperature, 4),  UNIT(Density, 5),          UNIT(SpecificHeat, 4),
                                           UNIT(Conductivity, 4), UNIT(DynamicViscosity, 5), UNIT(KinematicViscosity, 5)};
#undef UNIT
  // Two combinations, the temperature unit switched back and forth.
  std::vector<Step> toggle;
  for (int i = 0; i < 1000; ++i) toggle.push_back({0, i % 2 == 0 ? 1 : 0});
  const double amongTwo = SecondsPerCall(setters, toggle, 5);

  const std::vector<Step> walk = GrayWalk(setters);
  ASSERT_EQ(walk.size(), 4u * 5 * 4 * 4 * 5 * 5 - 1);
  for (const Step& step : walk) setters[step.setter].set(step.index);  // every combination once
  const double amongAll = SecondsPerCall(setters, walk, 3);

  // A search through every combination used costs hundreds of times as much
  // here; a lookup in logarithmic time a few times, for memory further away.
  EXPECT_LT(amongAll, 25 * amongTwo) << amongAll * 1e6 << " us a call among " << walk.size() + 1
                                    << " combinations, " << amongTwo * 1e6 << " us among two";
  std::vector<int32_t> reached(setters.size(), 0);
  for (const Step& step : walk) reached[step.setter] = step.index;
  for (std::size_t q = 0; q < setters.size(); ++q) EXPECT_EQ(setters[q].get(), reached[q]) << "quantity " << q;
}

// Private memory of this process in bytes.
std::size_t PrivateBytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PagefileUsage : 0;
#else
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
  statm >> size >> resident >> shared >> text >> library >> data;
  return data * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

// A host that goes through a hundred thousand unit combinations (each one
// met for the first time, with calls in between) leaves the library's memory
// as it was, and a combination met again answers as it did.
TEST(SettingsCycles, ManyCombinationsLeaveTheMemoryAsItWas) {
  const LoadedLibrary lib(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture);
  QUELVOR_EQNS(lib, SetFluidNumber)(QUELVOR_EQNS(lib, GetFluidNumber)(kBrine.c_str()));
#define UNIT(q, size) {QUELVOR_EQNS(lib, Set##q##Unit), QUELVOR_EQNS(lib, Get##q##Unit), size}
  const std::vector<UnitSetter> setters = {
      UNIT(Temperature, 4),       UNIT(Density, 5),       UNIT(SpecificHeat, 4),      UNIT(Conductivity, 4),
      UNIT(DynamicViscosity, 5),  UNIT(KinematicViscosity, 5), UNIT(Enthalpy, 3),   UNIT(Pressure, 5),
      UNIT(PressureDrop, 5),      UNIT(HeatTransferCoeff, 4),  UNIT(Diameter, 5),   UNIT(Roughness, 5),
      UNIT(Length, 5),            UNIT(Velocity, 3)};
#undef UNIT
  auto* muTX = QUELVOR_EQNS(lib, MuTX);
  auto* hTX = QUELVOR_EQNS(lib, HTX);
  const double mu = muTX(kT, kX), h = hTX(kT, kX);
  std::uint32_t random = 12345;
  const auto next = [&](int32_t below) {
    random = random * 1664525u + 1013904223u;
    return static_cast<int32_t>((random >> 8) % static_cast<std::uint32_t>(below));
  };
  const auto churn = [&](int changes) {
    for (int i = 0; i < changes; ++i) {
      const UnitSetter& setter = setters[static_cast<std::size_t>(next(static_cast<int32_t>(setters.size())))];
      setter.set(next(setter.units));
      if (i % 50 == 0) {
        muTX(kT, kX);
        hTX(kT, kX);
      }
    }
  };
  churn(2000);
  const std::size_t before = PrivateBytes();
  churn(100000);
  const std::size_t after = PrivateBytes();
  // Each combination kept costs kilobytes: a hundred megabytes and more.
  EXPECT_LT(after, before + 8 * 1024 * 1024) << (after - before) / 1024 << " KiB more";
  QUELVOR_EQNS(lib, SetTemperatureUnit)(0);
  QUELVOR_EQNS(lib, SetDynamicViscosityUnit)(0);
  QUELVOR_EQNS(lib, SetEnthalpyUnit)(1);
  EXPECT_EQ(muTX(kT, kX), mu);
  EXPECT_EQ(hTX(kT, kX), h);
}

}  // namespace
}  // namespace quelvor::testing
