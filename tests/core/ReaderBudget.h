#pragma once
// Holds a reader to the goal for hostile files: a file of up to 1 MB opens,
// or is refused, in under a second and within 100 MB. The time allowed is
// several times the goal, as tests run in parallel and under sanitizers; the
// inputs are chosen so that a reader doing work the file does not hold takes
// far longer than that.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "tests/core/AllocationMeter.h"

namespace quelvor::testing {

inline constexpr std::size_t HostileFileBytes = 1u << 20;
inline constexpr double ReaderSecondsAllowed = 8.0;
inline constexpr std::size_t ReaderBytesAllowed = 100u << 20;

// Runs read and checks its time and peak memory; what names the case.
template <typename Read>
void ExpectWithinReaderBudget(const std::string& what, Read&& read) {
  const auto start = std::chrono::steady_clock::now();
  std::size_t peak = 0;
  {
    const AllocationMeter meter;
    read();
    peak = meter.Peak();
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took.count(), ReaderSecondsAllowed) << what;
  EXPECT_LT(peak, ReaderBytesAllowed) << what << ": peak " << (peak >> 20) << " MiB";
}

}  // namespace quelvor::testing
