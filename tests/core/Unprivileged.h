#pragma once
// Checks that depend on file permissions, run in a child process as a user
// without privileges (root reads and writes whatever a file's mode says).
// When the tests do not run as root, the child keeps the tests' own user.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// A user without privileges and the team group he shares with the
// unprivileged user (his neighbour, a member of the team): the user a
// shared team folder is tested for, since root may write anywhere.
inline constexpr uid_t kTeamUser = 65532;
inline constexpr gid_t kTeamGroup = 65531;

// True when check returns true in a child process run as the team user
// (his own group, and the team group, umask 022); a check that throws
// fails. Only when the tests run as root.
inline bool RunAsTeamUser(const std::function<bool()>& check) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    bool passed = false;
    const gid_t team = kTeamGroup;
    if (::setgroups(1, &team) == 0 && ::setresgid(kTeamUser, kTeamUser, kTeamUser) == 0 &&
        ::setresuid(kTeamUser, kTeamUser, kTeamUser) == 0) {
      ::umask(022);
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

// A team folder as a group shares one: root's, the team's group, set-group
// and writable by the group (02775), below a folder anyone may enter.
inline void MakeTeamFolder(const std::string& path) {
  std::filesystem::create_directories(path);
  ::chmod(std::filesystem::path(path).parent_path().c_str(), 0755);
  ::chown(path.c_str(), 0, kTeamGroup);
  ::chmod(path.c_str(), 02775);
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
  // With a group, he is a member of it too (a team folder's group).
  explicit UnprivilegedNeighbour(const std::function<int()>& work, gid_t group = kUnprivilegedUser)
      : pid_(::fork()) {
    if (pid_ != 0) return;
    const bool dropped = (group == kUnprivilegedUser ? ::setgroups(0, nullptr) : ::setgroups(1, &group)) == 0 &&
                         ::setgid(kUnprivilegedUser) == 0 && ::setuid(kUnprivilegedUser) == 0;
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

// The user's private folder "proj" (0700) in a team folder, and a member
// of the team beside the user's process who, from the moment the user
// makes "go" in the team folder, keeps swapping proj for a folder of his
// own (0777) by renames, the way any member of a group-writable folder
// can. Only when the tests run as root. When it ends, the user's folder is
// back at proj and the member's at "his".
class TeamFolderSwap {
 public:
  TeamFolderSwap()
      : team_(scratch_.Path() + "team"), proj_(team_ + "/proj"), his_(team_ + "/his"), away_(team_ + "/away") {
    MakeTeamFolder(team_);
    std::filesystem::create_directory(proj_);
    ::chown(proj_.c_str(), kTeamUser, kTeamUser);
    ::chmod(proj_.c_str(), 0700);
    member_.emplace(
        [this] {
          ::umask(0);
          if (::mkdir(his_.c_str(), 0777) != 0) return 1;
          const std::string go = team_ + "/go";
          while (::access(go.c_str(), F_OK) != 0) ::usleep(200);
          for (;;) {
            ::rename(proj_.c_str(), away_.c_str());
            ::rename(his_.c_str(), proj_.c_str());
            ::rename(proj_.c_str(), his_.c_str());
            ::rename(away_.c_str(), proj_.c_str());
          }
        },
        kTeamGroup);
  }
  ~TeamFolderSwap() { Stop(); }
  TeamFolderSwap(const TeamFolderSwap&) = delete;
  TeamFolderSwap& operator=(const TeamFolderSwap&) = delete;

  const std::string& Proj() const { return proj_; }
  // Called by the user: the member starts swapping.
  void Go() const {
    const int fd = ::open((team_ + "/go").c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) ::close(fd);
  }
  // Ends the member's swapping and puts both folders back at their names.
  void Stop() {
    if (!member_) return;
    member_.reset();
    namespace fs = std::filesystem;
    for (const std::string& folder : {proj_, his_, away_}) {
      struct stat info {};
      if (::lstat(folder.c_str(), &info) != 0) continue;
      const std::string at = info.st_uid == kTeamUser ? proj_ : his_;
      if (folder != at) ::rename(folder.c_str(), (team_ + "/moving").c_str());
    }
    for (const std::string& folder : {proj_, his_, away_, team_ + "/moving"}) {
      struct stat info {};
      if (::lstat(folder.c_str(), &info) != 0) continue;
      const std::string at = info.st_uid == kTeamUser ? proj_ : his_;
      if (folder != at) ::rename(folder.c_str(), at.c_str());
    }
  }
  // The names in the member's folder, and in the user's.
  std::vector<std::string> InHisFolder() const { return Names(his_); }
  std::vector<std::string> InUsersFolder() const { return Names(proj_); }

 private:
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      names.push_back(entry.path().filename().string());
    return names;
  }

  ScratchFolder scratch_;
  std::string team_, proj_, his_, away_;
  std::optional<UnprivilegedNeighbour> member_;
};

}  // namespace quelvor::testing
