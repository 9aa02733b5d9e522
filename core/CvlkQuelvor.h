#pragma once
// The fluid catalogue: the process-wide registry of every fluid the system can
// compute (built-in classes and fit-fluid files), the listing functions behind
// the fluid-choice controls, and TvlkQuelvor, the front a caller keeps to
// select a fluid and to set the units it speaks in.
//
// Fluid numbers are registry positions and a public interface (library calls,
// "AllFluids.txt"), so registration is explicit and ordered: the deliverable
// registers its built-in fluids with RegisterBuiltInFluids in its own order,
// then the first catalogue object scans the fluids folders in sorted order,
// the shipped fluids before the user's own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CvlkQuelvorFluid.h"
#include "core/UvlkStdConvs.h"

namespace quelvor {

struct TvlkFitFileContent;

// The class reference of a fluid class: FluidClassOf<TFreezium>.
template <class Fluid>
inline constexpr TvlkQuelvorFluidClass FluidClassOf = &CreateFluid<Fluid>;

// Kind of a registry entry.
inline constexpr std::uint8_t FluidInfoBuiltIn = 0;
inline constexpr std::uint8_t FluidInfoFitFile = 1;

// One registry entry.
struct TFluidInfo {
  std::int32_t Index = 0;  // position in the registry
  std::uint8_t Kind = FluidInfoBuiltIn;
  std::string FluidName;  // fluid type, untranslated
  std::string Formula;
  std::string CASNr;
  std::string TradeName;  // unique in the registry, without regard to case
  std::string FileName;   // full path of a fit-fluid file, empty for built-ins
  TvlkQuelvorFluidClass FluidClass = nullptr;
  // What a fit-fluid file held when the scan read it, as values
  // (TvlkQuelvorFit::SetFileContent), for whoever must answer that fluid
  // whatever the file holds later.
  std::shared_ptr<const TvlkFitFileContent> FitContent;
};

// A listed name with the entry it stands for (the list item's object).
struct TFluidListItem {
  std::string Text;
  const TFluidInfo* Info = nullptr;
};

// Where the registry looks for files outside the fluids folder it is given.
// Production uses the running executable's folder, the per-user "Fluids"
// folder and the translation platform's language; tests substitute their own.
struct TCatalogueEnvironment {
  std::function<std::string()> ProgramFolder;     // holds "locale/<code>/LC_MESSAGES/TypeTrans.txt"
  std::function<std::string()> UserFluidsFolder;  // scanned after the given fluids folder; empty: none
  std::function<std::string()> LanguageCode;      // for example "de_DE"; empty: no translation
};

// The default environment described above.
TCatalogueEnvironment DefaultCatalogueEnvironment();

class TFluidsList {
 public:
  TFluidsList();
  explicit TFluidsList(TCatalogueEnvironment environment);
  TFluidsList(const TFluidsList&) = delete;
  TFluidsList& operator=(const TFluidsList&) = delete;
  ~TFluidsList();

  // Replaces where translations and per-user fit files are looked for (the
  // program hooks its translation platform's language in here).
  void SetEnvironment(TCatalogueEnvironment environment) { environment_ = std::move(environment); }

  // Appends an entry; an entry whose trade name is already registered (without
  // regard to case) is discarded silently. Returns whether it was added.
  bool AddFluid(std::uint8_t kind, const std::string& fluidName, const std::string& casNr, const std::string& tradeName,
                const std::string& fileName, const std::string& formula, TvlkQuelvorFluidClass fluidClass);

  // False when the folder does not exist. Until a folder has been scanned,
  // adds every "*.quelvorfit" file of the folder (when it exists), the
  // shipped ones first, and then, once per process, of the per-user fluids
  // folder, each group in file-name order, and translates the type names.
  bool LoadDir(const std::string& folder);
  // Reads one fit-fluid file for its names and registers it, unless it has no
  // trade name or no usable property.
  void AddFitFile(const std::string& path);
  // Rebuilds the translated type names from the entries and "TypeTrans.txt".
  void TranslateNames();

  int Count() const { return static_cast<int>(entries_.size()); }
  const TFluidInfo& Entry(int index) const;  // throws std::out_of_range
  bool Loaded() const { return loaded_; }
  // The translated type names, parallel to the entries; absent before the
  // first folder scan or retranslation.
  const std::vector<std::string>* TypeNames() const { return typeNames_.get(); }
  // Type name of entry i: translated when translations exist for it, else registered.
  std::string TypeName(int index) const;

  void ListFluidTypes(std::vector<std::string>& list) const;
  void ListFluidsByType(const std::string& typeName, std::vector<TFluidListItem>& list) const;
  void ListTradeNames(std::vector<TFluidListItem>& list) const;
  std::string UntranslateFluidType(const std::string& name) const;
  int FluidIndexByName(const std::string& tradeName) const;

 private:
  // What the registry keeps of a fit-fluid file.
  struct TFitFileNames {
    std::string Path;
    std::string FluidName;
    std::string CASNr;
    std::string TradeName;
    std::string Formula;
    bool Shipped = false;
    std::shared_ptr<const TvlkFitFileContent> Content;
  };
  // A file without a trade name or without any property it can answer (an
  // empty, binary or foreign file) is no fluid.
  static std::optional<TFitFileNames> ReadFitFile(const std::string& path);
  static std::optional<TFitFileNames> FitFileNames(const std::string& path,
                                                   std::shared_ptr<const TvlkFitFileContent> content);
  // The fluids of a folder's fit files, in file-name order.
  static std::vector<TFitFileNames> ReadFitFolder(const std::string& folder);
  void Register(const TFitFileNames& file);

  TCatalogueEnvironment environment_;
  std::vector<std::unique_ptr<TFluidInfo>> entries_;
  std::unique_ptr<std::vector<std::string>> typeNames_;
  bool loaded_ = false;
  bool userScanned_ = false;
};

// The process-wide registry, created on first use, never freed.
TFluidsList& FluidsList();

// Listing functions on the process-wide registry.
void ListFluidTypes(std::vector<std::string>& list);
void ListFluidsByType(const std::string& typeName, std::vector<TFluidListItem>& list);
void ListTradeNames(std::vector<TFluidListItem>& list);
std::string UntranslateFluidType(const std::string& name);
void RetranslateFluidTypes();
int FluidIndexByName(const std::string& tradeName);

// Registration steps of the built-in fluid units. Each registers its fluids,
// in its own order, through TvlkQuelvor::RegisterFluid; an absent step is skipped.
struct TBuiltInFluidUnits {
  std::function<void()> IceSlurries;    // the three ice slurries
  std::function<void()> CarbonDioxide;  // the refrigerant-backed coolant
  std::function<void()> Solutions;      // Freezium
  std::function<void()> PureProducts;   // Aspen Temper and HYCOOL products
};

enum class TFluidRegistrationOrder : std::uint8_t {
  MainProgram,  // ice slurries, carbon dioxide, Freezium, pure products
  Library,      // pure products, Freezium, carbon dioxide, ice slurries
};

// Registers the built-in fluids in the deliverable's order. Registering again
// adds nothing: the trade names are already taken.
void RegisterBuiltInFluids(TFluidRegistrationOrder order, const TBuiltInFluidUnits& units);

class TvlkQuelvor : public TNamedUnits<TvlkQuelvor> {
 public:
  // A catalogue on the process-wide registry: default units, scan of the
  // fluids folder (once per process), then entry fluidIndex selected.
  TvlkQuelvor(const std::string& fluidsDir, int fluidIndex);
  // The same on a registry of the caller's.
  TvlkQuelvor(TFluidsList& registry, const std::string& fluidsDir, int fluidIndex);
  TvlkQuelvor(const TvlkQuelvor&) = delete;
  TvlkQuelvor& operator=(const TvlkQuelvor&) = delete;
  ~TvlkQuelvor();

  // Adds an entry to the process-wide registry; the fluid units call it.
  static void RegisterFluid(std::uint8_t kind, const std::string& fluidName, const std::string& casNr,
                            const std::string& tradeName, const std::string& fileName, const std::string& formula,
                            TvlkQuelvorFluidClass fluidClass);

  void SetFluidsDir(const std::string& folder);
  // Selects entry n. The current index keeps the current instance; an index
  // outside the registry gives FluidIndex -1 and leaves the previous fluid answering.
  void SetFluidIndex(int n);
  // Replaces the current fluid by a fresh instance of the class (none for nullptr).
  void SetFluidClass(TvlkQuelvorFluidClass fluidClass);
  // Writes the unit set into the current fluid.
  void UpdateFluidUnits();

  TvlkQuelvorFluid* Fluid() const { return fluid_.get(); }
  const std::string& FluidsDir() const { return fluidsDir_; }
  int FluidIndex() const { return fluidIndex_; }
  bool FluidsDirOk() const { return fluidsDirOk_; }
  TFluidsList& Registry() const { return *registry_; }

  // The unit set written into every fluid the catalogue creates; by default
  // the fluid model's internal units. A setter refuses (returns false, keeps
  // the old code) a code that is not a registered unit of the quantity's
  // family, as the fluid does, and updates the current fluid otherwise.
  const TFluidUnits& Units() const { return units_; }
  ConvTypeNumber Unit(TFluidQuantity q) const { return units_[q]; }
  bool SetUnit(TFluidQuantity q, ConvTypeNumber code);

  // Saves the units and switches to the internal ones; RestoreUnits brings the saved ones back.
  void UseBaseUnits();
  void RestoreUnits();

  int GetFluidCount() const;
  // Translated type name of the current entry; empty when none is selected.
  std::string GetFluidType() const;

  // Concentration axis of a plot for the current fluid. Step is a positive
  // step or -1 for an automatic one.
  void GetConcAxisRange(double& Lo, double& Hi, double& StepOut, double Step) const;
  // Temperature axis at concentration X, in the selected temperature unit.
  void GetTempAxisRange(double& Lo, double& Hi, double X, double& StepOut, double Step) const;
  // Rounds a range inwards to whole steps. A range with a not-available or
  // non-finite end, or whose rounding would not be finite, becomes the
  // not-available range; a step <= 0 other than -1 raises std::invalid_argument.
  static void RoundAxisRange(double& Lo, double& Hi, double& StepOut, double Step);

 private:
  TFluidsList* registry_;
  std::unique_ptr<TvlkQuelvorFluid> fluid_;
  std::string fluidsDir_;
  int fluidIndex_ = -1;
  bool fluidsDirOk_ = false;
  TFluidUnits units_;
  TFluidUnits savedUnits_;
};

}  // namespace quelvor
