#pragma once
// Holds a reader to the goal for hostile files: a file of up to 1 MB opens,
// or is refused, in under a second and within 100 MB. The time allowed is
// several times the goal, as tests run in parallel and under sanitizers; the
// inputs are chosen so that a reader doing work the file does not hold takes
// far longer than that.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <thread>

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

// Runs check in a child process and waits for it at most seconds: true when
// it returned true in time. A reader that waits on a pipe or reads a device
// for ever fails the test here instead of hanging it.
inline bool ReturnsWithin(double seconds, const std::function<bool()>& check) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    bool passed = false;
    try {
      passed = check();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
    }
    std::fflush(nullptr);
    ::_exit(passed ? 0 : 1);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace quelvor::testing
