#pragma once
// Plumbing shared by the property-function libraries: the one fluid model a
// library keeps (set up at load, never freed), the immutable states its
// property calls read, the fluids folder found beside the library file, and
// the boundary every export runs inside.

#include <array>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFit.h"
#include "core/vlkFloatBoundary.h"
#include "core/vlkNumeric.h"
#include "libraries/ULibraryDirect.h"

namespace quelvor {

// Folder of the loaded file that holds `address`, ending in '/', with every
// link on the way resolved; "/" when the loader cannot tell. On Windows the library is also kept loaded until the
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

// Everything a property call of QuelvorEqns depends on besides its arguments.
struct LibrarySettings {
  int number = -1;            // selected catalogue position; -1 none
  bool validate = true;       // range checking
  TConcBase concBase = cbNone;  // as last set; cbNone: the fluid's own
  TFluidUnits units;

  bool operator==(const LibrarySettings& other) const {
    return number == other.number && validate == other.validate && concBase == other.concBase &&
           units == other.units;
  }

  // The settings as an ordered key: equal keys for equal settings.
  using Key = std::tuple<int, bool, TConcBase, std::array<ConvTypeNumber, FluidQuantityCount>>;
  Key OrderKey() const;
};

// What builds an instance of a catalogue entry.
struct FluidRecipe {
  TvlkQuelvorFluidClass fluidClass = nullptr;
  std::string fileName;  // fit-fluid file; empty for a built-in class
  // The fit-fluid file as the catalogue's scan read it: every instance of
  // the entry is this fluid, whatever the file holds later.
  std::shared_ptr<const TvlkFitFileContent> fitContent;
};

// Settings and the fluid built for them. Published states are never changed
// and never freed while the library is loaded, so any thread may read one
// for as long as it likes.
class LibraryState {
 public:
  LibraryState(LibrarySettings settings, FluidRecipe recipe);
  LibraryState(const LibraryState&) = delete;
  LibraryState& operator=(const LibraryState&) = delete;

  const LibrarySettings& Settings() const { return settings_; }
  // The fluid's description (names, bases); nullptr when none is selected.
  const TvlkQuelvorFluid* Fluid() const { return fluid_.get(); }
  // The instance a getter computes on where the state has no direct path:
  // the shared one, or the calling thread's own for a fluid whose equations
  // keep the state of their last evaluation (ice slurries, carbon dioxide's
  // refrigerant). nullptr when none.
  TvlkQuelvorFluid* CallFluid() const { return perThread_ ? ThreadCopy(TCopy::InStateUnits) : fluid_.get(); }
  // The calling thread's own instance, whatever the fluid: one a thread may
  // set to other units for its calls. nullptr when none.
  // A copy of its own, apart from CallFluid's.
  TvlkQuelvorFluid* ThreadFluid() const { return fluid_ ? ThreadCopy(TCopy::ForOtherUnits) : nullptr; }
  // What a call of a property evaluates on the direct path; empty where the
  // fluid's getter answers it.
  const TDirectProperty& Direct(TFluidQuantity q, TDirectShape shape) const { return direct_.Of(q, shape); }

 private:
  enum class TCopy : std::uint8_t { InStateUnits, ForOtherUnits };
  TvlkQuelvorFluid* ThreadCopy(TCopy purpose) const;

  LibrarySettings settings_;
  FluidRecipe recipe_;
  std::unique_ptr<TvlkQuelvorFluid> fluid_;
  bool perThread_ = false;
  TDirectPaths direct_;
};

// The lock of a library's setters and catalogue calls; no property call takes
// it. A fork waits until no thread holds it, so a forked child finds it free.
std::mutex& LibraryLock();

class LibraryModel {
 public:
  // Registers the units and the built-in fluids and opens the catalogue on
  // fluidsDir (loading its fit fluids); the catalogue selects fluid 0.
  explicit LibraryModel(std::string fluidsDir);
  LibraryModel(const LibraryModel&) = delete;
  LibraryModel& operator=(const LibraryModel&) = delete;
  ~LibraryModel();

  TvlkQuelvor& Catalogue() { return *catalogue_; }
  const std::string& FluidsDir() const { return fluidsDir_; }
  int FluidCount() const { return catalogue_->GetFluidCount(); }
  bool IsFluidNumber(int number) const { return number >= 0 && number < FluidCount(); }

  // The catalogue's own selection, for one thread at a time (the model as a
  // program uses it): the current number keeps the current instance; a
  // number outside the catalogue leaves no fluid selected.
  void SelectFluid(int number);
  TvlkQuelvorFluid* SelectedFluid() const {
    return catalogue_->FluidIndex() >= 0 ? catalogue_->Fluid() : nullptr;
  }

  // Under LibraryLock(): the state of these settings, built at the first ask
  // and the same object for equal settings ever after, found in logarithmic
  // time. States are never freed while the library is loaded, so there are
  // as many as distinct combinations a host has used. A number outside the
  // catalogue gives a state without a fluid.
  const LibraryState& StateOf(const LibrarySettings& settings);
  // The settings of a fresh selection of `number` (validation on, the
  // fluid's own base), keeping the units.
  LibrarySettings Selection(int number, const TFluidUnits& units) const;

 private:
  FluidRecipe RecipeOf(int number) const;

  std::string fluidsDir_;
  std::unique_ptr<TvlkQuelvor> catalogue_;
  std::map<LibrarySettings::Key, std::unique_ptr<LibraryState>> states_;
};

// What a host is given for a value: one that reads as not available (below
// -1e30, or not finite) is exactly the not-available value.
inline double HostValue(double value) { return IsNA(value) ? NAValue : value; }

// A density, specific heat, conductivity or viscosity is above zero in every
// unit: an extrapolation (validation off) that gives none is not available.
// Above zero and finite is exactly that: two comparisons.
inline double PhysicalProperty(double value) {
  return value > 0 && value <= std::numeric_limits<double>::max() ? value : NAValue;
}

// The ends of a range as a host is given them: a minimum above the maximum,
// or an end that is not available, is no range, and both ends are not
// available then.
void HostRange(double& lo, double& hi);

// The range of freezing points a host is given: each a temperature XTFreeze
// answers (or a ready-mixed product's one freezing point). A two-phase
// coolant's quality freezes nowhere, so it has none: its saturation range is
// what TMinMax reports.
void LibraryFreezingRange(TvlkQuelvorFluid& fluid, double& lo, double& hi);

// An export's body at the host boundary: it computes under the library's
// floating-point control, and nothing thrown and no floating-point flag or
// trap leaves it; a failure gives the fallback, a result that reads as not
// available the not-available value. The mapping runs inside the guard too:
// comparing a denormal result raises a flag, and a host's denormals-are-zero
// would change its outcome. Property calls run so, on
// the state they loaded, without any lock.
template <typename Body>
double GuardedValue(Body&& body) noexcept {
  return CallAtBoundary(NAValue, [&] { return HostValue(body()); });
}

// A setter or catalogue call: the same, under the library's lock.
template <typename Result, typename Body>
Result Locked(Result fallback, Body&& body) noexcept {
  return CallAtBoundary(fallback, [&] {
    const std::lock_guard lock(LibraryLock());
    return body();
  });
}

template <typename Body>
void LockedCall(Body&& body) noexcept {
  Locked(0, [&] {
    body();
    return 0;
  });
}

}  // namespace quelvor
