// The data-fit window's largest pastes: each table is pasted into the
// density page through the clipboard (the grid shown as after "Paste data"),
// then the document is saved under a new name, which fits every page first
// and shows every report. Each case runs in a fresh process on the offscreen
// platform; printed are the paste's and the save's wall times and the
// process's peak resident memory. The last case lies beyond the paste limit
// and is refused before the grid changes.

#include <QApplication>
#include <QClipboard>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fit/MQuelvorFit.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
  int cols;
  int lines;
};

// Prompts that answer as a user saving a new document would.
struct SavingPrompts : quelvor::TFitDocumentPrompts {
  std::string saveName;
  std::string refusal;
  quelvor::TSaveAnswer AskSaveChanges(const std::string&) override { return quelvor::TSaveAnswer::No; }
  std::string AskOpenFileName(const std::string&) override { return {}; }
  quelvor::TChosenFileName AskSaveFileName(const std::string&, const std::string&) override { return {saveName, {}}; }
  void ShowError(const std::string& text) override { refusal = text; }
  void ShowInformation(const std::string&) override {}
  bool Confirm(const std::string&) override { return true; }
};

// Temperatures down the first column, concentrations along the first line,
// densities in between.
QString Table(const Shape& shape) {
  QString text = "T\\X";
  for (int c = 1; c < shape.cols; ++c) text += "\t" + QString::number(c * 90.0 / shape.cols, 'g', 6);
  text += '\n';
  for (int r = 1; r < shape.lines; ++r) {
    const double t = -30 + r * 130.0 / shape.lines;
    text += QString::number(t, 'g', 8);
    for (int c = 1; c < shape.cols; ++c) {
      const double x = c * 90.0 / shape.cols;
      text += "\t" + QString::number(1000 + 1.2 * x - 0.4 * t - 0.003 * t * t + 0.001 * x * t, 'f', 3);
    }
    text += '\n';
  }
  return text;
}

long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key)
    if (key == "VmHWM:" && status >> value) return value;
  return 0;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

int RunCase(const Shape& shape, const fs::path& folder, int argc, char** argv) {
  using namespace quelvor;
  QApplication application(argc, argv);
  const TFitFolders folders = DefaultFitFolders((folder / "program").string(), (folder / "user").string());
  SavingPrompts prompts;
  prompts.saveName = folders.FluidData + "Bench.quelvorfld";
  TFormQuelvorFit window(folders, "bench pass phrase", &prompts);
  window.show();
  QGuiApplication::clipboard()->setText(Table(shape));
  QApplication::processEvents();

  auto start = std::chrono::steady_clock::now();
  window.PasteData(fpRho);
  QApplication::processEvents();
  const double paste = Milliseconds(start);
  const bool taken = prompts.refusal.empty();
  double save = 0;
  if (taken) {
    start = std::chrono::steady_clock::now();
    window.SaveFluidAs();
    QApplication::processEvents();
    save = Milliseconds(start);
  }
  const long cells = static_cast<long>(shape.cols) * shape.lines;
  if (taken)
    std::printf("%4d columns x %6d lines (%8ld cells): paste %7.0f ms, save %7.0f ms, peak %4ld MB%s\n", shape.cols,
                shape.lines, cells, paste, save, PeakKilobytes() / 1024, prompts.refusal.empty() ? "" : " (error)");
  else
    std::printf("%4d columns x %6d lines (%8ld cells): refused in %7.0f ms, peak %4ld MB\n", shape.cols, shape.lines,
                cells, paste, PeakKilobytes() / 1024);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const Shape shapes[] = {{2, quelvor::MaxPastedLines}, {10, 2000}, {20, 1000}, {200, 100}, {60, 60000}};
  std::string pattern = (fs::temp_directory_path() / "quelvor-fitpaste-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  int failed = 0;
  int index = 0;
  for (const Shape& shape : shapes) {
    const fs::path folder = fs::path(pattern) / std::to_string(index++);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) std::_Exit(RunCase(shape, folder, argc, argv));
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
  return failed == 0 ? 0 : 1;
}
