// Hosts that call a library from several threads at once: the library never
// corrupts its memory. QuelvorEES names the fluid in every call, so each
// thread gets its own fluid's values; QuelvorEqns's selected fluid is shared,
// so a thread that does not keep select and call together may get another
// thread's fluid, but always a value some fluid has there.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace
}  // namespace quelvor::testing
