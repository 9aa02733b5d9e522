// What loading a property-function library costs a host: each run is a fresh
// process that dlopens one library from its program folder (the fit fluids
// shipped beside it in Fluids/) and measures the load alone, as the
// difference of what it holds just before and just after: proportional set
// size and private dirty pages (/proc/self/smaps_rollup), heap in use
// (mallinfo2), wall time, CPU time in user space and in the kernel; and the instructions of the load, counted
// by callgrind in runs of their own (the count hardly varies, and a virtual
// machine seldom lets a process count itself). The proportional size
// is broken down by mapping (/proc/self/smaps): the library's code, its
// read-only data, its relocated data (relro: written once by the loader, so
// private dirty), its writable data, the heap and the C++ runtime's pages.
// Libraries are run in random order within each round; the figures are the
// medians over the rounds.
//
//   library_load_bench [--rounds N] [LIBRARY.so ...]
//
// Without libraries it measures the build's QuelvorEqns and QuelvorEES; give
// copies of another build's (each in a program folder of its own) to compare
// two builds within one interleaved run.

#include <dlfcn.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFlag = "--child";
constexpr int kDefaultRounds = 21;

using Figures = std::map<std::string, double>;

// Kilobytes of the fields of interest, from smaps_rollup.
Figures Rollup() {
  Figures figures;
  std::ifstream in("/proc/self/smaps_rollup");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    double kb = 0;
    if (!(fields >> key >> kb)) continue;
    if (key == "Pss:") figures["PSS"] = kb;
    if (key == "Private_Dirty:") figures["private dirty"] = kb;
    if (key == "Rss:") figures["RSS"] = kb;
  }
  return figures;
}

// The part of a mapping: the library's own by kind, else its file's name.
// The library's read-only mappings are, in order, its headers with the
// symbol and relocation tables, its constants (.rodata, unwind tables) and
// the relro data the loader relocated before making it read-only.
std::string Part(const std::string& path, const std::string& perms, const std::string& library, int readOnlyBefore) {
  if (path == library) {
    if (perms[2] == 'x') return "lib text";
    if (perms[1] == 'w') return "lib data+bss";
    return readOnlyBefore == 0 ? "lib headers+relocs" : readOnlyBefore == 1 ? "lib rodata" : "lib relro";
  }
  if (path.empty()) return "anonymous";
  if (path == "[heap]") return "heap";
  if (path.front() == '[') return "other";
  const std::string name = fs::path(path).filename().string();
  for (const char* runtime : {"libstdc++", "libm.", "libgcc_s", "libc.", "ld-linux"})
    if (name.rfind(runtime, 0) == 0) return name.substr(0, name.find('.'));
  return "other files";
}

// Proportional set size by part, in kilobytes.
Figures PssByPart(const std::string& library) {
  Figures figures;
  std::ifstream in("/proc/self/smaps");
  std::string line, part;
  int readOnly = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first.find('-') != std::string::npos && first.back() != ':') {
      std::string perms, offset, device, inode, path;
      fields >> perms >> offset >> device >> inode;
      std::getline(fields >> std::ws, path);
      part = Part(path, perms, library, readOnly);
      if (path == library && perms == "r--p") ++readOnly;
      figures["PSS " + part] += 0;
    } else if (first == "Pss:") {
      double kb = 0;
      fields >> kb;
      figures["PSS " + part] += kb;
    }
  }
  return figures;
}

// The load itself, by this name for callgrind's --toggle-collect.
extern "C" [[gnu::noinline]] void* MeasuredLoad(const char* library) {
  return dlopen(library, RTLD_NOW | RTLD_LOCAL);
}

// Milliseconds of CPU time in user space and in the kernel, and page faults.
struct CpuTime {
  double user = 0;
  double system = 0;
  double faults = 0;  // minor and major page faults
};

CpuTime CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {ms(usage.ru_utime), ms(usage.ru_stime), static_cast<double>(usage.ru_minflt + usage.ru_majflt)};
}

// A fresh process's load of one library; prints "name value" lines.
int Child(const std::string& library) {
  const std::string real = fs::canonical(library).string();
  const Figures rollupBefore = Rollup();
  const Figures partsBefore = PssByPart(real);
  const double heapBefore = static_cast<double>(mallinfo2().uordblks);
  const CpuTime cpuBefore = CpuMs();
  const auto start = std::chrono::steady_clock::now();
  void* handle = MeasuredLoad(library.c_str());
  const auto loaded = std::chrono::steady_clock::now();
  const CpuTime cpuAfter = CpuMs();
  if (handle == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  Figures figures;
  figures["heap"] = (static_cast<double>(mallinfo2().uordblks) - heapBefore) / 1024;
  for (const auto& [name, kb] : Rollup()) figures[name] = kb - rollupBefore.at(name);
  for (const auto& [name, kb] : PssByPart(real)) {
    const auto before = partsBefore.find(name);
    figures[name] = kb - (before != partsBefore.end() ? before->second : 0);
  }
  figures["dlopen wall ms"] = std::chrono::duration<double, std::milli>(loaded - start).count();
  figures["dlopen user ms"] = cpuAfter.user - cpuBefore.user;
  figures["dlopen system ms"] = cpuAfter.system - cpuBefore.system;
  figures["page faults"] = cpuAfter.faults - cpuBefore.faults;
  for (const auto& [name, value] : figures) std::printf("%s\t%.3f\n", name.c_str(), value);
  return 0;
}

// Runs argv with its output on a pipe; what it printed.
std::string Run(const std::vector<std::string>& argv) {
  int channel[2];
  if (pipe(channel) != 0) std::exit(2);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, channel[0]);
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) std::exit(2);
  posix_spawn_file_actions_destroy(&actions);
  close(channel[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(got));
  close(channel[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv.front().c_str());
    std::exit(1);
  }
  return output;
}

Figures RunChild(const std::string& self, const std::string& library) {
  Figures figures;
  std::istringstream lines(Run({self, kChildFlag, library}));
  std::string line;
  while (std::getline(lines, line)) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) figures[line.substr(0, tab)] = std::strtod(line.c_str() + tab + 1, nullptr);
  }
  return figures;
}

// Millions of instructions of the load under callgrind; -1 without valgrind.
double Instructions(const std::string& self, const std::string& library, const fs::path& scratch) {
  if (std::system("valgrind --version >/dev/null 2>&1") != 0) return -1;
  const fs::path out = scratch / "callgrind.out";
  Run({"valgrind", "-q", "--tool=callgrind", "--toggle-collect=MeasuredLoad", "--callgrind-out-file=" + out.string(),
       self, kChildFlag, library});
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("summary:", 0) == 0) return std::strtod(line.c_str() + 8, nullptr) / 1e6;
  return -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kChildFlag) return Child(argv[2]);
  int rounds = kDefaultRounds;
  std::vector<std::string> libraries;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--rounds" && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else
      libraries.push_back(fs::absolute(argv[i]).string());
  }
  if (libraries.empty())
    for (const char* name : {"libQuelvorEqns.so", "libQuelvorEES.so"})
      libraries.push_back((fs::path(QUELVOR_PROGRAM_DIR) / name).string());
  // A scratch per-user folder: no fluids of the user's own are loaded.
  const fs::path home = fs::temp_directory_path() / ("quelvor-load-bench-" + std::to_string(getpid()));
  fs::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const std::string self = fs::canonical("/proc/self/exe").string();

  std::vector<std::map<std::string, std::vector<double>>> runs(libraries.size());
  std::vector<std::size_t> order(libraries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(order.begin(), order.end(), random);
    for (const std::size_t i : order)
      for (const auto& [name, value] : RunChild(self, libraries[i])) runs[i][name].push_back(value);
  }
  for (std::size_t i = 0; i < libraries.size(); ++i)
    runs[i]["instructions M"].push_back(Instructions(self, libraries[i], home));
  fs::remove_all(home);

  std::printf("Loading a library in a fresh process, medians of %d interleaved rounds (KiB unless named)\n", rounds);
  std::printf("%-24s", "");
  for (std::size_t i = 0; i < libraries.size(); ++i) std::printf(" %14s", ("[" + std::to_string(i + 1) + "]").c_str());
  std::printf("\n");
  std::vector<std::string> names;
  for (const char* first : {"PSS", "private dirty", "heap", "instructions M", "dlopen wall ms", "dlopen user ms", "dlopen system ms", "page faults", "RSS"})
    names.emplace_back(first);
  for (const auto& [name, values] : runs.front())
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  for (const std::string& name : names) {
    std::printf("%-24s", name.c_str());
    for (const auto& run : runs) {
      const auto found = run.find(name);
      std::printf(" %14.2f", found != run.end() ? Median(found->second) : 0.0);
    }
    std::printf("\n");
  }
  for (std::size_t i = 0; i < libraries.size(); ++i) std::printf("[%zu] %s\n", i + 1, libraries[i].c_str());
  return 0;
}
