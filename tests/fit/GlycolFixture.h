#pragma once
// A glycol solution as tabulated measurements (tab-separated, as a
// spreadsheet copies them), and a host that loads the built QuelvorEqns
// library from a program folder of its own to read a fit-fluid file back.

#include <dlfcn.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace quelvor::glycol {

inline double Rho(double t, double x) { return 1002 + 1.1 * x - 0.25 * t - 0.003 * t * x - 0.0035 * t * t; }
inline double Cp(double t, double x) { return 4150 - 22 * x + 1.9 * t + 0.05 * t * x; }
inline double Cond(double t, double x) { return 0.57 - 0.0035 * x + 0.0011 * t - 4e-6 * t * t; }
inline double Mu(double t, double x) { return std::exp(0.4 + 0.035 * x - 0.028 * t + 1.5e-4 * t * t); }  // mPa s

// A header row of concentrations (mass %), then one row per temperature;
// measured values scatter a little around the surfaces.
inline std::string Table(double (*f)(double, double), double scale) {
  std::ostringstream text;
  text.precision(10);
  text << "T\\X\t10\t20\t30\t40\t50\r\n";
  int n = 0;
  for (int t = -10; t <= 40; t += 5) {
    text << t;
    for (int x = 10; x <= 50; x += 10) text << '\t' << f(t, x) * scale * (1 + 2e-4 * std::sin(1.7 * ++n));
    text << "\r\n";
  }
  return text.str();
}

inline constexpr const char* FreezingTable = "X\tTf\n10\t-3.4\n20\t-7.9\n30\t-14.5\n40\t-23.8\n50\t-35.9\n";
inline constexpr const char* ConversionTable =
    "Mass%\tVol%\n10\t9.4\n20\t18.9\n30\t28.6\n40\t38.4\n50\t48.3\n60\t58.3\n";

#ifdef QUELVOR_PROGRAM_DIR
// Loads a copy of the built QuelvorEqns library from a program folder of its
// own whose Fluids folder holds the given fit-fluid file.
class EqnsHost {
 public:
  EqnsHost(const std::filesystem::path& folder, const std::string& fitFile) {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "Fluids");
    fs::create_directories(folder / "user");
    fs::copy_file(fitFile, folder / "Fluids" / fs::path(fitFile).filename());
    const fs::path library = folder / "libQuelvorEqns.so";
    fs::copy_file(fs::path(QUELVOR_PROGRAM_DIR) / "libQuelvorEqns.so", library);
    ::setenv("XDG_DATA_HOME", (folder / "user").c_str(), 1);  // no per-user fluids
    handle_ = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  bool Loaded() const { return handle_ != nullptr; }
  template <typename F>
  F* Function(const char* name) const {
    return reinterpret_cast<F*>(::dlsym(handle_, name));
  }

 private:
  void* handle_ = nullptr;  // never closed: the library stays mapped
};
#endif

}  // namespace quelvor::glycol
