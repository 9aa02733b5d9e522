#pragma once
// Plumbing shared by the property-function libraries: the one fluid model a
// library keeps (set up on first use, freed when the process ends), the
// fluids folder found beside the library file, fluid selection by number, and
// the guard every export runs under.

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "core/CvlkQuelvor.h"
#include "core/vlkNumeric.h"

namespace quelvor {

// Folder of the loaded file that holds `address`, ending in '/'; "/" when the
// loader cannot tell. On Windows the library is also kept loaded until the
// process ends, as the ELF build is linked to stay mapped after dlclose.
std::string ModuleFolder(const void* address);

// Text as hosts exchange it: Windows-1252 in the Windows build (what the code
// page lacks becomes '?'), UTF-8 elsewhere.
std::string ToHostText(const std::string& utf8);
std::string FromHostText(const char* text);

class TRefrigerantFactory;

// The libraries' refrigerant factory: the main program's, except that number
// 17 creates the libraries' R404A and number 21 their Patel-Teja R410A.
const TRefrigerantFactory& LibraryRefrigerantFactory();

// Registers the built-in coolants in the libraries' order (fixed products,
// Freezium, carbon dioxide, ice slurries); carbon dioxide's wrapper uses the
// libraries' refrigerant factory.
void RegisterLibraryFluids();

class LibraryModel {
 public:
  // Registers the units and the built-in fluids, opens the catalogue on
  // fluidsDir (loading its fit fluids) and selects fluid 0.
  explicit LibraryModel(std::string fluidsDir);
  LibraryModel(const LibraryModel&) = delete;
  LibraryModel& operator=(const LibraryModel&) = delete;
  ~LibraryModel();

  TvlkQuelvor& Catalogue() { return *catalogue_; }
  const std::string& FluidsDir() const { return fluidsDir_; }
  int FluidCount() const { return catalogue_->GetFluidCount(); }
  bool IsFluidNumber(int number) const { return number >= 0 && number < FluidCount(); }

  // Selects fluid `number`; the current number keeps the current instance. A
  // number outside the catalogue leaves no fluid selected.
  void SelectFluid(int number);
  // The selected fluid, or nullptr when no valid number is selected.
  TvlkQuelvorFluid* SelectedFluid() const {
    return catalogue_->FluidIndex() >= 0 ? catalogue_->Fluid() : nullptr;
  }

 private:
  std::string fluidsDir_;
  std::unique_ptr<TvlkQuelvor> catalogue_;
};

// What a host is given for a value: one that reads as not available (below
// -1e30, or not finite) is exactly the not-available value.
inline double HostValue(double value) { return IsNA(value) ? NAValue : value; }

// A density, specific heat, conductivity or viscosity is above zero in every
// unit: an extrapolation (validation off) that gives none is not available.
inline double PhysicalProperty(double value) { return !IsNA(value) && value > 0 ? value : NAValue; }

// The ends of a range as a host is given them: a minimum above the maximum,
// or an end that is not available, is no range, and both ends are not
// available then.
void HostRange(double& lo, double& hi);

// The model, its selected fluid and the caches behind them are shared by every
// thread of the host: one export runs at a time. Each library has its own.
inline std::mutex LibraryCalls;

// Runs an export's body under the library's lock: nothing thrown and no
// floating-point trap leaves it; a failure gives the fallback, a result that
// reads as not available the not-available value. Bodies never nest.
template <typename Body>
double GuardedValue(Body&& body) noexcept {
  const std::lock_guard lock(LibraryCalls);
  return HostValue(CallAtBoundary(NAValue, std::forward<Body>(body)));
}

template <typename Result, typename Body>
Result Guarded(Result fallback, Body&& body) noexcept {
  const std::lock_guard lock(LibraryCalls);
  return CallAtBoundary(fallback, std::forward<Body>(body));
}

template <typename Body>
void GuardedCall(Body&& body) noexcept {
  const std::lock_guard lock(LibraryCalls);
  CallAtBoundary(0, [&] {
    body();
    return 0;
  });
}

}  // namespace quelvor
