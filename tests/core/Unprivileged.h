#pragma once
// Checks that depend on file permissions, run in a child process as a user
// without privileges (root reads and writes whatever a file's mode says).
// When the tests do not run as root, the child keeps the tests' own user.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace quelvor::testing {

inline constexpr uid_t kUnprivilegedUser = 65534;  // "nobody"

// Hands a folder and everything in it to the user the checks run as.
inline void GiveToUnprivilegedUser(const std::string& folder) {
  if (::geteuid() != 0) return;
  namespace fs = std::filesystem;
  ::lchown(folder.c_str(), kUnprivilegedUser, kUnprivilegedUser);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    ::lchown(entry.path().c_str(), kUnprivilegedUser, kUnprivilegedUser);
}

// True when check returns true in the child; a check that throws fails.
inline bool RunUnprivileged(const std::function<bool()>& check) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    bool passed = false;
    const bool dropped = ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedUser) == 0 &&
                                              ::setuid(kUnprivilegedUser) == 0);
    if (dropped) {
      try {
        passed = check();
      } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
      }
    }
    ::_exit(passed ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace quelvor::testing
