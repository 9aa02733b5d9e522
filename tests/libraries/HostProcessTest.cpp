// A host process that ends or forks while its threads are inside calls of
// QuelvorEqns (tests/libraries/host/threaded_host.c), run as a process of its
// own a bounded number of times: the exit must not crash, and every forked
// child must get its answer.

#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

// A program folder with a copy of the library and the fixture fluids.
class HostFolder {
 public:
  HostFolder() {
    IsolateUserFolder();
    fs::copy_file(kProgramDir / LibraryFileName("QuelvorEqns"), Library());
    fs::create_directory(folder_.Path() / "Fluids");
    for (const auto& entry : fs::directory_iterator(kFixtureFluids))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), folder_.Path() / "Fluids" / entry.path().filename());
  }
  fs::path Library() const { return folder_.Path() / LibraryFileName("QuelvorEqns"); }

 private:
  TempFolder folder_;
};

std::string Described(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// The host's wait status; a host that hangs is killed after a minute.
int RunHost(const HostFolder& folder, const std::string& mode) {
  const std::string command =
      "timeout -s KILL 60 '" + std::string(QUELVOR_THREADED_HOST) + "' '" + folder.Library().string() + "' " + mode;
  return std::system(command.c_str());
}

TEST(HostProcess, ReturningFromMainWhileThreadsCallEndsCleanly) {
  const HostFolder folder;
  for (int run = 1; run <= 12; ++run) {
    const int status = RunHost(folder, "exit");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run << ": " << Described(status);
  }
}

TEST(HostProcess, ChildForkedWhileThreadsCallGetsItsAnswer) {
  const HostFolder folder;
  const int status = RunHost(folder, "fork");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Described(status);
}

}  // namespace
}  // namespace quelvor::testing

#endif
