#pragma once
// Checks that depend on file permissions, run in a child process as a user
// without privileges (root reads and writes whatever a file's mode says).
// When the tests do not run as root, the child keeps the tests' own user.

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/core/ScratchFolder.h"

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

// A symbolic link at link to target, made by the unprivileged user as
// another user of a shared folder plants one; true when it was made.
inline bool PlantLinkAsUnprivilegedUser(const std::string& target, const std::string& link) {
  return RunUnprivileged([&] { return ::symlink(target.c_str(), link.c_str()) == 0; });
}

// The user's private file "notes.txt" and a link to it named name that the
// unprivileged user planted in a folder he may write: one anyone may write
// (sticky) or one his group may write. planted is false when the link could
// not be made as another user (the tests do not run as root).
struct AnotherUsersLink {
  AnotherUsersLink(const std::string& name, bool sticky) {
    notes = home.Write("notes.txt", "the user's notes");
    ::chmod(notes.c_str(), 0600);
    if (::geteuid() != 0) return;
    const std::string folder = shared.Path();
    if (sticky) {
      ::chmod(folder.c_str(), 01777);
    } else {
      ::chown(folder.c_str(), 0, kUnprivilegedUser);
      ::chmod(folder.c_str(), 0770);
    }
    link = shared.File(name);
    planted = PlantLinkAsUnprivilegedUser(notes, link);
  }
  ScratchFolder home, shared;
  std::string notes, link;
  bool planted = false;
};

// Another user's process beside the test's (only when the tests run as root,
// the only way to have one): runs work as the unprivileged user until it
// returns or the object ends it.
class UnprivilegedNeighbour {
 public:
  explicit UnprivilegedNeighbour(const std::function<int()>& work) : pid_(::fork()) {
    if (pid_ != 0) return;
    const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedUser) == 0 &&
                         ::setuid(kUnprivilegedUser) == 0;
    ::_exit(dropped ? work() : 99);
  }
  ~UnprivilegedNeighbour() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  UnprivilegedNeighbour(const UnprivilegedNeighbour&) = delete;
  UnprivilegedNeighbour& operator=(const UnprivilegedNeighbour&) = delete;

 private:
  pid_t pid_;
};

}  // namespace quelvor::testing
