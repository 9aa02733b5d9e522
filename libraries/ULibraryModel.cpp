/*
 * Sets up the single fluid model that a property-function library keeps: it finds the library's
 * own folder, converts host text, registers the built-in fluids and opens the catalogue. Each
 * distinct LibrarySettings maps, through its OrderKey, to one immutable LibraryState cached in
 * states_. The state builds its fluid from a FluidRecipe taken from the catalogue entry. Fluids
 * whose kind keeps evaluation state (ice slurries, refrigerants) get a separate copy per thread
 * for computing. Setters and catalogue calls serialize on LibraryLock, a mutex that is never freed
 * and is held across fork.
 */
#include "libraries/ULibraryModel.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#include <pthread.h>
#include <stdlib.h>
#endif

#include <vector>

#include "core/CvlkQuelvorFit.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/CvlkQuelvorPure.h"
#include "core/CvlkQuelvorSolution.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkFileUtil.h"
#include "libraries/CRefrigR404A.h"
#include "libraries/CRefrigR410A.h"
#include "refrigerant/data/CRefrigWrapper.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"

namespace quelvor {

#ifdef _WIN32
// The module is found from an address inside it, never by file name: a
// renamed copy still finds its own folder.
std::string ModuleFolder(const void* address) {
  HMODULE module = nullptr;
  // FROM_ADDRESS makes the call read the address where a name would stand. PIN keeps the module
  // mapped until the process ends.
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            static_cast<LPCWSTR>(address), &module))
    return "/";
  std::wstring name(MAX_PATH, L'\0');
  DWORD length = 0;
  // GetModuleFileNameW returns the buffer size when it truncates, so the buffer doubles (260, 520,
  // 1040, …) until the returned length is shorter than the buffer.
  while ((length = ::GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()))) == name.size())
    name.resize(name.size() * 2);
  // A zero length means the call failed; this yields the same "/" fallback as a missing module.
  if (length == 0) return "/";
  name.resize(length);
  const std::string path = Utf8FromPath(std::filesystem::path(name));
  // The trailing slash is kept. For example, ".../lib/q.dll" gives ".../lib/".
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1);
}

std::string ToHostText(const std::string& utf8) { return Utf8ToWindows1252(utf8); }
std::string FromHostText(const char* text) { return Windows1252ToUtf8(text); }
#else
std::string ToHostText(const std::string& utf8) { return utf8; }
std::string FromHostText(const char* text) { return text; }

// The folder of the file itself: a host that loads the library through a
// link in a folder of its own still finds the fluids shipped beside the file.
std::string ModuleFolder(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "/";
  // With a null buffer, realpath allocates the resolved name and free releases it. If resolving
  // fails, the loader's own name is used instead.
  const std::unique_ptr<char, decltype(&::free)> real(::realpath(info.dli_fname, nullptr), &::free);
  const std::string path = real ? real.get() : info.dli_fname;
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return "/";
  return path.substr(0, slash + 1);
}
#endif

namespace {

// Refrigerant numbers count from 1 while the creators table counts from 0, hence the "- 1" below:
// number 17 is slot 16.
constexpr int LibraryR404ANumber = 17;
constexpr int LibraryR410ANumber = 21;

std::unique_ptr<TvlkQuelvorFluid> CreateLibraryCarbonDioxide() {
  return std::make_unique<TvlkQuelvorCO2>(LibraryRefrigerantFactory());
}

}  // namespace

// Never freed: a thread may still create carbon dioxide while the host exits.
const TRefrigerantFactory& LibraryRefrigerantFactory() {
  // The static initializer runs once, even with concurrent first calls. It copies the built-in
  // creators and replaces exactly two slots.
  static const TRefrigerantFactory* const factory = new TRefrigerantFactory([] {
    TRefrigerantFactory::TCreators creators = BuiltInRefrigerantFactory().Creators();
    creators[LibraryR404ANumber - 1] = &TRefrigerantFactory::Make<library::TRefrigR404A>;
    creators[LibraryR410ANumber - 1] = &TRefrigerantFactory::Make<library::TRefrigR410A>;
    return creators;
  }());
  return *factory;
}

void RegisterLibraryFluids() {
  TBuiltInFluidUnits units;
  // Each unit registers one group of fluids. RegisterBuiltInFluids decides when each group runs,
  // following the Library order.
  units.PureProducts = [] { RegisterPureFluids(); };
  units.Solutions = [] { RegisterSolutionFluids(); };
  units.CarbonDioxide = [] { RegisterRefrigerantFluids(FluidsList(), &CreateLibraryCarbonDioxide); };
  units.IceSlurries = [] { RegisterIceSlurryFluids(); };
  RegisterBuiltInFluids(TFluidRegistrationOrder::Library, units);
}

// Fluids and the ton conversion are registered before the catalogue is created on fluidsDir_.
// Selecting fluid 0 gives the catalogue an initial instance.
LibraryModel::LibraryModel(std::string fluidsDir) : fluidsDir_(std::move(fluidsDir)) {
  RegisterLibraryFluids();
  EnsureStdConversions(LibraryTonSymbol);
  catalogue_ = std::make_unique<TvlkQuelvor>(fluidsDir_, 0);
  catalogue_->SetFluidIndex(0);
}

LibraryModel::~LibraryModel() = default;

std::mutex& LibraryLock() {
  // The mutex is allocated once and never deleted. The fork handlers lock it before fork and
  // unlock it in both parent and child, so the child never inherits it held by a thread it lacks.
  static std::mutex* const lock = [] {
    auto* created = new std::mutex;
#ifndef _WIN32
    pthread_atfork([] { LibraryLock().lock(); }, [] { LibraryLock().unlock(); }, [] { LibraryLock().unlock(); });
#endif
    return created;
  }();
  return *lock;
}

namespace {

std::unique_ptr<TvlkQuelvorFluid> NewFluid(const FluidRecipe& recipe) {
  // A fit entry is built from the content read during the catalogue's scan, not by rereading the
  // file.
  if (recipe.fitContent) {
    auto fit = std::make_unique<TvlkQuelvorFit>();
    fit->SetFileContent(recipe.fileName, *recipe.fitContent);
    return fit;
  }
  std::unique_ptr<TvlkQuelvorFluid> fluid = recipe.fluidClass();
  if (!recipe.fileName.empty()) fluid->SetFileName(recipe.fileName);
  return fluid;
}

std::unique_ptr<TvlkQuelvorFluid> BuildFluid(const FluidRecipe& recipe, const LibrarySettings& settings) {
  // A recipe without a class (a number outside the catalogue) builds no fluid. Its state then has
  // a null fluid, no per-thread copies and no direct paths.
  if (recipe.fluidClass == nullptr) return nullptr;
  std::unique_ptr<TvlkQuelvorFluid> fluid = NewFluid(recipe);
  fluid->SetUnits(settings.units);
  fluid->Validate = settings.validate;
  // cbNone leaves the fluid's own concentration base untouched.
  if (settings.concBase != cbNone) fluid->SetConcBase(settings.concBase);
  return fluid;
}

}  // namespace

LibraryState::LibraryState(LibrarySettings settings, FluidRecipe recipe)
    : settings_(std::move(settings)), recipe_(std::move(recipe)), fluid_(BuildFluid(recipe_, settings_)) {
  if (!fluid_) return;
  // Only these two kinds get per-thread instances from CallFluid; every other kind computes on the
  // shared fluid_.
  perThread_ = fluid_->FluidKind == fkIceSlurry || fluid_->FluidKind == fkRefrigerant;
  direct_ = ResolveDirectPaths(*fluid_);
}

// A thread's copies live until the thread ends; a host calls few fluids, so
// a short list is searched.
TvlkQuelvorFluid* LibraryState::ThreadCopy(TCopy purpose) const {
  using Copies = std::vector<std::tuple<const LibraryState*, TCopy, std::unique_ptr<TvlkQuelvorFluid>>>;
#ifdef _WIN32
  // A DLL's thread_local destructors run at thread exit under the loader
  // lock, where they hang a host joining its threads; a thread's copies are
  // kept for the library's life instead.
  thread_local Copies& copies = *new Copies;
#else
  thread_local Copies copies;
#endif
  // The search is linear over this thread's copies. Each (state, purpose) pair is built at most
  // once per thread and then found here.
  for (const auto& [state, kind, fluid] : copies)
    if (state == this && kind == purpose) return fluid.get();
  // The copy is built from the same recipe and settings, so it answers like the shared fluid.
  std::unique_ptr<TvlkQuelvorFluid> fluid = BuildFluid(recipe_, settings_);
  TvlkQuelvorFluid* own = fluid.get();
  copies.emplace_back(this, purpose, std::move(fluid));
  return own;
}

LibrarySettings LibraryModel::Selection(int number, const TFluidUnits& units) const {
  LibrarySettings settings;
  // Every invalid number is stored as -1, so all of them share one key and one state.
  settings.number = IsFluidNumber(number) ? number : -1;
  settings.units = units;
  return settings;
}

LibrarySettings::Key LibrarySettings::OrderKey() const {
  std::array<ConvTypeNumber, FluidQuantityCount> codes{};
  // The key holds the unit code of every quantity, so settings that are equal under operator==
  // give equal keys.
  for (std::size_t q = 0; q < FluidQuantityCount; ++q) codes[q] = units[static_cast<TFluidQuantity>(q)];
  return {number, validate, concBase, codes};
}

FluidRecipe LibraryModel::RecipeOf(int number) const {
  FluidRecipe recipe;
  // An invalid number leaves fluidClass null, which BuildFluid turns into a state without a fluid.
  if (!IsFluidNumber(number)) return recipe;
  const TFluidInfo& entry = catalogue_->Registry().Entry(number);
  recipe.fluidClass = entry.FluidClass;
  // Only fit-file entries carry a file name and scanned content; built-in classes need neither.
  if (entry.Kind == FluidInfoFitFile) {
    recipe.fileName = entry.FileName;
    recipe.fitContent = entry.FitContent;
  }
  return recipe;
}

const LibraryState& LibraryModel::StateOf(const LibrarySettings& settings) {
  const LibrarySettings::Key key = settings.OrderKey();
  // States are held by unique_ptr in map nodes, so references returned earlier stay valid after
  // later inserts.
  if (const auto found = states_.find(key); found != states_.end()) return *found->second;
  auto state = std::make_unique<LibraryState>(settings, RecipeOf(settings.number));
  return *states_.emplace(key, std::move(state)).first->second;
}

void HostRange(double& lo, double& hi) {
  // For example, lo = 5 and hi = 3 make both NA, as does a single NA end.
  if (IsNA(lo) || IsNA(hi) || lo > hi) lo = hi = NAValue;
}

void LibraryFreezingRange(TvlkQuelvorFluid& fluid, double& lo, double& hi) {
  // Refrigerants report no freezing range, so the freezing query is not made for them.
  if (fluid.FluidKind == fkRefrigerant) {
    lo = hi = NAValue;
    return;
  }
  fluid.TFreezeMinMax(lo, hi);
}

void LibraryModel::SelectFluid(int number) {
  // The catalogue treats any number at or beyond the count as "none" and keeps
  // the previous instance; negative numbers take the same path here.
  catalogue_->SetFluidIndex(IsFluidNumber(number) ? number : FluidCount());
}

}  // namespace quelvor
