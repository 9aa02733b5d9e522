// Start-up of the desktop program to its first shown main window, every
// fluid registered (the built-in ones and each fit-fluid file of the
// program's Fluids folder): each run is a fresh process doing what the
// program does, on the offscreen platform, with a scratch per-user folder.
// The clock runs from before the process is started until it reports the
// window shown; its shutdown is not counted.

#include <QApplication>
#include <QWindow>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/engine/UQuelvorStartup.h"
#include "app/MQuelvor.h"
#include "core/CvlkQuelvor.h"

extern char** environ;

namespace {

constexpr int kRuns = 15;
constexpr const char* kChildFlag = "--child";

// The program's start-up; writes the fluid count to fd when the window is shown.
int Child(int argc, char** argv, int fd) {
  using namespace quelvor;
  TQuelvorStartup startup(LocateQuelvorFolders());
  QApplication application(argc, argv);
  TFormQuelvor window(startup.Folders());
  window.show();
  while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) QApplication::processEvents();
  const std::string count = std::to_string(window.PropFluids().GetFluidCount());
  if (write(fd, count.c_str(), count.size()) < 0) return 1;
  close(fd);
  return 0;
}

double RunOnce(const std::string& self, int& fluids) {
  int channel[2];
  if (pipe(channel) != 0) std::exit(2);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, channel[0]);
  const std::string fd = std::to_string(channel[1]);
  std::vector<char*> args{const_cast<char*>(self.c_str()), const_cast<char*>(kChildFlag),
                          const_cast<char*>(fd.c_str()), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), &actions, nullptr, args.data(), environ) != 0) std::exit(2);
  close(channel[1]);
  char buffer[32] = {};
  const ssize_t got = read(channel[0], buffer, sizeof buffer - 1);
  const auto shown = std::chrono::steady_clock::now();
  close(channel[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the program did not start\n");
    std::exit(1);
  }
  fluids = std::atoi(buffer);
  return std::chrono::duration<double, std::milli>(shown - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kChildFlag) {
    int childArgc = 1;
    return Child(childArgc, argv, std::atoi(argv[2]));
  }
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "quelvor-startup-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<double> times;
  int fluids = 0;
  RunOnce(self, fluids);  // the first start copies the data files: not counted
  for (int i = 0; i < kRuns; ++i) times.push_back(RunOnce(self, fluids));
  std::sort(times.begin(), times.end());
  std::printf("Quelvor start-up to the first shown main window (%d fluids): median %.0f ms, fastest %.0f ms (%d runs)\n",
              fluids, times[times.size() / 2], times.front(), kRuns);
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
  return 0;
}
