#pragma once
// The two people at a team folder (see MakeTeamFolder): the user, without
// privileges, and a member of his group, who may write it too and swaps the
// user's folders in it for his own, or puts his own files at the user's
// names, while the user works. Only when the tests run as root, the only
// way to have two users; without root the tests' own user plays the user.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/Unprivileged.h"

namespace quelvor::testing {

// What work returns, run in a child as the team user with umask 002;
// nothing when it threw or could not run. Each put(k) work calls has the
// tests' own process do puts[k] meanwhile (what the member does between two
// steps of the user's) and returns when it is done.
using TeamPut = std::function<void(int k)>;
inline std::optional<std::string> RunAsTeamUserAndPut(const std::function<std::string(const TeamPut& put)>& work,
                                                const std::vector<std::function<void()>>& puts = {}) {
  int out[2], ask[2], done[2];
  if (::pipe(out) != 0 || ::pipe(ask) != 0 || ::pipe(done) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    ::close(out[0]);
    ::close(ask[0]);
    ::close(done[1]);
    const TeamPut put = [&](int k) {
      char answer = 0;
      if (::write(ask[1], &k, sizeof k) != sizeof k || ::read(done[0], &answer, 1) != 1) ::_exit(1);
    };
    const gid_t groups[] = {kTeamGroup};
    bool ran = false;
    // Without root the child keeps the tests' own user.
    if (::geteuid() != 0 ||
        (::setgroups(1, groups) == 0 && ::setgid(kTeamUser) == 0 && ::setuid(kTeamUser) == 0)) {
      ::umask(002);
      try {
        const std::string said = work(put);
        for (std::size_t at = 0; at < said.size();) {
          const ssize_t written = ::write(out[1], said.data() + at, said.size() - at);
          if (written <= 0) break;
          at += static_cast<std::size_t>(written);
        }
        ran = true;
      } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
      }
    }
    ::_exit(ran ? 0 : 1);
  }
  ::close(out[1]);
  ::close(ask[1]);
  ::close(done[0]);
  for (int k = 0; ::read(ask[0], &k, sizeof k) == sizeof k;) {
    if (k >= 0 && static_cast<std::size_t>(k) < puts.size()) puts[static_cast<std::size_t>(k)]();
    (void)!::write(done[1], "d", 1);
  }
  std::string said;
  char buffer[4096];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(got));
  for (const int fd : {out[0], ask[0], done[1]}) ::close(fd);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return said;
}

// What the member puts somewhere becomes his: the tests' own process makes
// it, then hands it to him with this mode (a link keeps its own).
inline void GiveToMember(const std::string& path, mode_t mode) {
  ::lchown(path.c_str(), kUnprivilegedUser, kUnprivilegedUser);
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) ::chmod(path.c_str(), mode);
}

// What the user himself puts somewhere (through the tests' own process):
// his, as when he made it.
inline void GiveToTeamUser(const std::string& path) {
  if (::geteuid() == 0) ::lchown(path.c_str(), kTeamUser, kTeamGroup);
}

// A folder of the user's own in the team folder, private to him.
inline std::string MakeUsersFolder(const std::string& path) {
  std::filesystem::create_directories(path);
  ::chown(path.c_str(), kTeamUser, kTeamGroup);
  ::chmod(path.c_str(), 0700);
  return path;
}

// The member, in a process of his own: each of the user's folders is
// exchanged with one of his own (0777, beside it, named "his-" and its name)
// and back, again and again. Pause() waits until every folder is the user's
// again and holds the member there until Resume(), so that the user can
// choose a name while it leads where he means. Ending the object ends the
// member and puts the user's folders back at their names.
class SwappingMember {
 public:
  explicit SwappingMember(std::vector<std::string> folders) : folders_(std::move(folders)) {
    for (const std::string& folder : folders_) {
      const std::string his = HisFolder(folder);
      std::filesystem::create_directories(his);
      ::chown(his.c_str(), kUnprivilegedUser, kUnprivilegedUser);
      ::chmod(his.c_str(), 0777);
    }
    if (::pipe(control_) != 0 || ::pipe(answer_) != 0) return;
    member_.emplace([this] { return Swap(); }, kTeamGroup);
  }
  ~SwappingMember() {
    member_.reset();
    for (const std::string& folder : folders_) {
      struct stat info {};
      if (::stat(folder.c_str(), &info) == 0 && info.st_uid == kUnprivilegedUser)
        ::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, HisFolder(folder).c_str(), RENAME_EXCHANGE);
    }
    for (const int fd : {control_[0], control_[1], answer_[0], answer_[1]}) ::close(fd);
  }
  SwappingMember(const SwappingMember&) = delete;
  SwappingMember& operator=(const SwappingMember&) = delete;

  static std::string HisFolder(const std::string& folder) {
    const std::filesystem::path path(folder);
    return (path.parent_path() / ("his-" + path.filename().string())).string();
  }
  // True when the member stopped with the user's folders at their names.
  bool Pause() const {
    char answer = 0;
    return ::write(control_[1], "p", 1) == 1 && ::read(answer_[0], &answer, 1) == 1 && answer == 'p';
  }
  void Resume() const { (void)!::write(control_[1], "g", 1); }
  // How many times he swapped the folders so far.
  long Swaps() const {
    char answer = 0;
    long swaps = -1;
    if (::write(control_[1], "c", 1) == 1 && ::read(answer_[0], &answer, 1) == 1)
      (void)!::read(answer_[0], &swaps, sizeof swaps);
    return swaps;
  }

 private:
  int Swap() {
    long swaps = 0;
    const auto exchange = [&] {
      for (const std::string& folder : folders_)
        ::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, HisFolder(folder).c_str(), RENAME_EXCHANGE);
    };
    for (;;) {
      pollfd asked{control_[0], POLLIN, 0};
      if (::poll(&asked, 1, 0) == 1) {
        char what = 0;
        if (::read(control_[0], &what, 1) != 1) return 1;
        if (what == 'c') {
          (void)!::write(answer_[1], "c", 1);
          (void)!::write(answer_[1], &swaps, sizeof swaps);
        } else if (what == 'p') {
          (void)!::write(answer_[1], "p", 1);
          while (::read(control_[0], &what, 1) == 1 && what != 'g') {
          }
        }
      }
      exchange();
      ++swaps;
      ::usleep(200);
      exchange();
      ::usleep(200);
    }
  }

  std::vector<std::string> folders_;
  int control_[2] = {-1, -1};
  int answer_[2] = {-1, -1};
  std::optional<UnprivilegedNeighbour> member_;
};

}  // namespace quelvor::testing
