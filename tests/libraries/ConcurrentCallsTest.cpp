// Hosts that call a library from several threads at once: the library never
// corrupts its memory. QuelvorEES names the fluid in every call, so each
// thread gets its own fluid's values; QuelvorEqns's selected fluid is shared,
// so a thread that does not keep select and call together may get another
// thread's fluid, but always a value some fluid has there.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/CvlkQuelvorFluid.h"
#include "core/UvlkHostConv.h"
#include "core/UvlkStdConvs.h"
#include "refrigerant/data/CvlkSaturationTable.h"
#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

struct Row {
  int32_t fluid;
  double T, X;
};

// Fixed products, Freezium, carbon dioxide (whose selection builds its
// refrigerant), two ice slurries and a fit fluid, each at a state it has.
const Row kRows[] = {{0, 0, 0},     {4, -20, 0},    {7, 10, 0},     {10, 0, 30},
                     {11, -10, 0.3}, {12, -10, 10}, {13, -10, 10}, {15, 12, 30}};
constexpr int kThreads = static_cast<int>(std::size(kRows));
constexpr int kCallsPerThread = 20000;

// Runs body(thread index) on every thread at once and joins them.
template <typename Body>
void OnEightThreads(Body body) {
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      body(i);
    });
  go = true;
  for (std::thread& t : threads) t.join();
}

TEST(ConcurrentCalls, EesRowsAreEachThreadsOwnFluid) {
  const LoadedLibrary lib(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture);
  auto* rhoTX = lib.Function("RhoTX");
  const auto density = [&](const Row& row) {
    EesValueNode x{row.X, nullptr}, t{row.T, &x}, fluid{static_cast<double>(row.fluid), &t};
    return rhoTX(nullptr, 0, &fluid);
  };
  std::vector<double> expected;
  for (const Row& row : kRows) {
    expected.push_back(density(row));
    ASSERT_FALSE(IsNA(expected.back())) << "fluid " << row.fluid;
  }

  std::vector<int> wrong(kThreads, 0);
  OnEightThreads([&](int i) {
    for (int call = 0; call < kCallsPerThread; ++call)
      if (density(kRows[i]) != expected[static_cast<std::size_t>(i)]) ++wrong[static_cast<std::size_t>(i)];
  });
  for (int i = 0; i < kThreads; ++i) EXPECT_EQ(wrong[static_cast<std::size_t>(i)], 0) << "fluid " << kRows[i].fluid;
}

TEST(ConcurrentCalls, EqnsSelectThenCallGivesAValueOfASelectedFluid) {
  const LoadedLibrary lib(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture);
  auto* select = QUELVOR_EQNS(lib, SetFluidNumber);
  auto* rhoTX = QUELVOR_EQNS(lib, RhoTX);
  // What each fluid answers at every thread's state, called from one thread.
  std::vector<std::vector<double>> possible(kThreads);
  for (const Row& fluid : kRows) {
    select(fluid.fluid);
    for (int i = 0; i < kThreads; ++i) possible[static_cast<std::size_t>(i)].push_back(rhoTX(kRows[i].T, kRows[i].X));
    ASSERT_FALSE(IsNA(rhoTX(fluid.T, fluid.X))) << "fluid " << fluid.fluid;
  }

  std::vector<std::string> impossible(kThreads);
  OnEightThreads([&](int i) {
    const Row& row = kRows[i];
    const std::vector<double>& values = possible[static_cast<std::size_t>(i)];
    for (int call = 0; call < kCallsPerThread; ++call) {
      select(row.fluid);
      const double rho = rhoTX(row.T, row.X);
      if (std::find(values.begin(), values.end(), rho) == values.end()) {
        std::ostringstream text;
        text << rho << " at call " << call;
        impossible[static_cast<std::size_t>(i)] = text.str();
        return;
      }
    }
  });
  for (int i = 0; i < kThreads; ++i) EXPECT_EQ(impossible[static_cast<std::size_t>(i)], "") << "fluid " << kRows[i].fluid;
}

// A property export beside the getter it must answer as.
struct StateExport {
  const char* name;
  decltype(&::RhoTX) (*call)(const LoadedLibrary&);
  double (TvlkQuelvorFluid::*getter)(double, double);
};

#define STATE_EXPORT(name) {#name, [](const LoadedLibrary& lib) { return QUELVOR_EQNS(lib, name); }, &TvlkQuelvorFluid::name}
const StateExport kStateExports[] = {STATE_EXPORT(RhoTX), STATE_EXPORT(CpTX), STATE_EXPORT(CondTX), STATE_EXPORT(MuTX),
                                     STATE_EXPORT(NuTX)};
#undef STATE_EXPORT

// A value and the doubles beside it.
void AddAround(std::vector<double>& values, double value) {
  values.insert(values.end(), {std::nextafter(value, -1e300), value, std::nextafter(value, 1e300)});
}

// Carbon dioxide and the ice slurries evaluate on one shared state, without
// a copy per thread: many threads calling at once get, for every property,
// the bits the fluid's getter gives from one thread. The states: carbon
// dioxide at the borders of its saturation table's pieces and the ends of
// its range (to the neighbouring doubles), qualities 0 and 1 and next to
// them; each slurry at the ends of its ranges and within; in °C and K.
TEST(ConcurrentCalls, EqnsCarbonDioxideAndIceSlurriesAnswerTheGettersBitsOnEveryThread) {
  const LoadedLibrary lib(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture);
  const TFluidsList& registry = ReferenceModel().Catalogue().Registry();
  for (const char* tradeName : {"ASHRAE, Carbon dioxide", "Ice slurry, Propylene Glycol", "Ice slurry, Ethanol",
                                "Ice slurry, NaCl"}) {
    SCOPED_TRACE(tradeName);
    const int32_t number = QUELVOR_EQNS(lib, GetFluidNumber)(tradeName);
    ASSERT_GE(number, 0);
    const std::unique_ptr<TvlkQuelvorFluid> own = registry.Entry(registry.FluidIndexByName(tradeName)).FluidClass();
    ASSERT_NE(own, nullptr);
    QUELVOR_EQNS(lib, SetFluidNumber)(number);

    std::vector<double> temperatures;
    double lo = 0, hi = 0;
    own->TMinMax(lo, hi);
    AddAround(temperatures, lo);
    AddAround(temperatures, hi);
    for (int i = 1; i < 20; ++i) temperatures.push_back(lo + (hi - lo) * i / 20);
    std::vector<double> qualities{0.0, 1.0, 1e-12, 1 - 1e-12, 0.37, -1e-9, 1 + 1e-9};
    if (own->FluidKind == fkRefrigerant) {
      for (const TSaturationPiece& piece : CarbonDioxideSaturation().Pieces()) AddAround(temperatures, piece.Low - 273.15);
    } else {
      qualities = {0.0, own->ConcMin, own->ConcMax, std::nextafter(own->ConcMax, 1e300), 17.5, 100.0};
    }

    for (const int32_t unit : {0, 1}) {
      QUELVOR_EQNS(lib, SetTemperatureUnit)(unit);
      ASSERT_TRUE(own->SetTemperatureUnit(unit == 0 ? cuCelsius : cuKelvin));
      struct Call {
        const StateExport* property;
        double T, X;
        double expected;
      };
      std::vector<Call> calls;
      for (const double Tc : temperatures)
        for (const double X : qualities)
          for (const StateExport& property : kStateExports) {
            const double T = unit == 0 ? Tc : Tc + 273.15;
            calls.push_back({&property, T, X, HostValue(PhysicalProperty(((*own).*property.getter)(T, X)))});
          }
      std::vector<std::string> wrong(kThreads);
      OnEightThreads([&](int i) {
        for (std::size_t k = 0; k < calls.size(); ++k) {
          // Each thread its own order through the states.
          const Call& c = calls[(k * 7 + static_cast<std::size_t>(i) * calls.size() / kThreads) % calls.size()];
          const double answered = c.property->call(lib)(c.T, c.X);
          if (std::memcmp(&answered, &c.expected, sizeof answered) != 0) {
            std::ostringstream text;
            text << std::hexfloat << c.property->name << "(" << c.T << ", " << c.X << ") = " << answered
                 << ", the getter " << c.expected;
            wrong[static_cast<std::size_t>(i)] = text.str();
            return;
          }
        }
      });
      for (int i = 0; i < kThreads; ++i) EXPECT_EQ(wrong[static_cast<std::size_t>(i)], "") << "unit " << unit << " thread " << i;
    }
    QUELVOR_EQNS(lib, SetTemperatureUnit)(0);
  }
}

// A unit's conversions are set up when a host first sets it: threads that
// call while another sets units none of them has used yet get each value in
// the unit before or after the change, never a value of no unit, and the
// bits of the core's conversion of the value in the library's own unit.
TEST(ConcurrentCalls, EqnsUnitsSetForTheFirstTimeWhileOthersCallAnswerInTheOldOrTheNewUnit) {
  ReferenceModel();  // registers the units
  const Row& row = kRows[std::size(kRows) - 1];  // the fit fluid
  // The density and dynamic viscosity tables of the unit calls, in order.
  const ConvTypeNumber densityUnits[] = {cuKilogramPerCubicMeter, cuKilogramPerLiter, cuGramPerLiter,
                                         cuPoundPerCubicFoot, cuPoundPerCubicInch};
  const ConvTypeNumber viscosityUnits[] = {cuCentipoise, cuPoise, cuPascalSecond, cuPoundPerFootSecond,
                                           cuPoundPerFootHour};
  const LoadedLibrary lib(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture);
  QUELVOR_EQNS(lib, SetFluidNumber)(row.fluid);
  auto* rhoTX = QUELVOR_EQNS(lib, RhoTX);
  auto* muTX = QUELVOR_EQNS(lib, MuTX);
  const double rho0 = rhoTX(row.T, row.X), mu0 = muTX(row.T, row.X);
  ASSERT_FALSE(IsNA(rho0) || IsNA(mu0));
  std::vector<double> densities, viscosities;
  // A property call's conversion out of the internal unit is one multiply.
  for (std::size_t unit = 0; unit < std::size(densityUnits); ++unit) {
    densities.push_back(rho0 * THostConversion::Between(densityUnits[0], densityUnits[unit]).Scale());
    viscosities.push_back(mu0 * THostConversion::Between(viscosityUnits[0], viscosityUnits[unit]).Scale());
  }
  const auto units = static_cast<int32_t>(std::size(densityUnits));
  std::atomic<bool> setting{true};
  std::vector<std::string> impossible(kThreads);
  OnEightThreads([&](int i) {
    if (i == 0) {
      for (int32_t unit = 1; unit < units; ++unit) {
        QUELVOR_EQNS(lib, SetDensityUnit)(unit);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        QUELVOR_EQNS(lib, SetDynamicViscosityUnit)(unit);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      setting = false;
      return;
    }
    for (long call = 0; setting.load() || call < 1000; ++call) {
      const double rho = rhoTX(row.T, row.X), mu = muTX(row.T, row.X);
      if (std::find(densities.begin(), densities.end(), rho) == densities.end() ||
          std::find(viscosities.begin(), viscosities.end(), mu) == viscosities.end()) {
        std::ostringstream text;
        text << "density " << rho << ", viscosity " << mu << " at call " << call;
        impossible[static_cast<std::size_t>(i)] = text.str();
        return;
      }
    }
  });
  for (int i = 1; i < kThreads; ++i) EXPECT_EQ(impossible[static_cast<std::size_t>(i)], "") << "thread " << i;
  for (int32_t unit = 0; unit < units; ++unit) {
    QUELVOR_EQNS(lib, SetDensityUnit)(unit);
    QUELVOR_EQNS(lib, SetDynamicViscosityUnit)(unit);
    EXPECT_EQ(rhoTX(row.T, row.X), densities[static_cast<std::size_t>(unit)]) << "unit " << unit;
    EXPECT_EQ(muTX(row.T, row.X), viscosities[static_cast<std::size_t>(unit)]) << "unit " << unit;
  }
}

}  // namespace
}  // namespace quelvor::testing
