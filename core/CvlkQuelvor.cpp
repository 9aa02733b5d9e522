/*
 * Keeps a registry of fluids, each entry holding a class to create and its names, filled by
 * explicit AddFluid calls and by scans of fit-file folders. TvlkQuelvor selects an entry by its
 * position, creates that class's fluid and writes its unit set into it. A folder scan adds shipped
 * files before the others, then reads the per-user folder once, and ends by rebuilding the
 * translated type names from a TypeTrans.txt file chosen by language code. Lookups and listings
 * compare names without regard to case. The free functions all work on one process-wide registry.
 */
#include "core/CvlkQuelvor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "core/CvlkQuelvorFit.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/vlkFileUtil.h"
#include "core/vlkNumeric.h"
#include "core/vlkSHFolder.h"
#include "core/vlkStrUtil.h"

namespace quelvor {

namespace {

constexpr const char* FitFileMask = "*.quelvorfit";
constexpr const char* TypeTransFileName = "TypeTrans.txt";

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Compares by file identity rather than by text, so two spellings of one folder match. Any error,
// such as a missing folder, counts as not the same.
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(PathFromUtf8(a), PathFromUtf8(b), error);
}

// The language of the translation platform as gettext takes it from the environment.
std::string EnvironmentLanguageCode() {
  // Checked in this order, and the first non-empty variable wins. Example: LANGUAGE=de_DE.UTF-8:fr
  // gives de_DE, since the list is cut at ':' and then the encoding at '.' or '@'. C or POSIX
  // means no translation and ends the search without trying the later variables.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string code(value);
    code = code.substr(0, code.find(':'));
    code = code.substr(0, code.find_first_of(".@"));
    if (code == "C" || code == "POSIX") return {};
    return code;
  }
  return {};
}

// Only looked up, never created: a folder that is not there holds no fluids.
std::string DefaultUserFluidsFolder() {
  const UserDataFolder user = LocateUserDataFolder(UserDataSubPath, false);
  if (user.path.empty() || user.access == TUserFolderAccess::Unusable) return {};
  return AddTrailingBackslash(user.path) + "Fluids";
}

// The translation file for a language code, or empty when it does not exist.
std::string FindTypeTransFile(const std::string& programFolder, const std::string& code) {
  // Tries the full code, then its first two letters: de_DE looks in locale/de_DE, then in
  // locale/de. An empty code finds nothing.
  for (const std::string& candidate : {code, code.substr(0, 2)}) {
    if (candidate.empty()) continue;
    const std::string path =
        AddTrailingBackslash(programFolder) + "locale/" + candidate + "/LC_MESSAGES/" + TypeTransFileName;
    std::error_code error;
    if (std::filesystem::is_regular_file(PathFromUtf8(path), error)) return path;
  }
  return {};
}

// Text lines of a file; an unreadable file has none.
std::vector<std::string> ReadTextLines(const std::string& path) {
  std::string text;
  try {
    text = ReadTextFile(path);
  } catch (const EvlkFileError&) {
    return {};
  }
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    // Drops the CR of a CRLF line end, because getline splits only at LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

TCatalogueEnvironment DefaultCatalogueEnvironment() {
  return {[] { return GetProgramFolder(); }, DefaultUserFluidsFolder, EnvironmentLanguageCode};
}

// ---------------------------------------------------------------------------
// Registry

TFluidsList::TFluidsList() : TFluidsList(DefaultCatalogueEnvironment()) {}

TFluidsList::TFluidsList(TCatalogueEnvironment environment) : environment_(std::move(environment)) {}

TFluidsList::~TFluidsList() = default;

bool TFluidsList::AddFluid(std::uint8_t kind, const std::string& fluidName, const std::string& casNr,
                           const std::string& tradeName, const std::string& fileName, const std::string& formula,
                           TvlkQuelvorFluidClass fluidClass) {
  // The first registration of a trade name wins; a later one differing only in case is refused.
  if (FluidIndexByName(tradeName) >= 0) return false;
  auto info = std::make_unique<TFluidInfo>();
  info->Index = Count();
  info->Kind = kind;
  info->FluidName = fluidName;
  info->Formula = formula;
  info->CASNr = casNr;
  info->TradeName = tradeName;
  info->FileName = fileName;
  info->FluidClass = fluidClass;
  // Entries are held through unique_ptr, so the TFluidInfo addresses handed out in list items stay
  // valid while the vector grows.
  entries_.push_back(std::move(info));
  return true;
}

// The per-user folder is scanned even when the given one is missing: a
// library copied somewhere on its own still finds the user's fluids.
// Fluid numbers are registry positions that hosts store, so the shipped
// fluids come first and keep their numbers whatever the user adds: a fluid
// saved beside them, then the per-user ones, each group in file-name order.
bool TFluidsList::LoadDir(const std::string& folder) {
  const bool exists = FolderExists(folder);
  // Once a folder has been loaded, a later call scans nothing and only reports whether the folder
  // it is given exists.
  if (loaded_) return exists;
  if (exists) {
    const std::vector<TFitFileNames> files = ReadFitFolder(folder);
    // Two passes over one sorted list: the shipped files take the lowest numbers, then the others
    // follow, each group in file-name order.
    for (const TFitFileNames& file : files)
      if (file.Shipped) Register(file);
    for (const TFitFileNames& file : files)
      if (!file.Shipped) Register(file);
  }
  bool scanned = exists;
  if (!userScanned_) {
    const std::string userFolder = environment_.UserFluidsFolder ? environment_.UserFluidsFolder() : std::string();
    if (FolderExists(userFolder)) {
      // When the given folder is the user folder itself, its files were just registered; the
      // second read is skipped, and AddFluid would have refused the duplicates anyway.
      if (!exists || !SameFolder(folder, userFolder))
        for (const TFitFileNames& file : ReadFitFolder(userFolder)) Register(file);
      userScanned_ = true;
      scanned = true;
    }
  }
  if (scanned) TranslateNames();
  // loaded_ follows only the given folder, so after a missing one a later call may scan again,
  // while the user folder stays done.
  loaded_ = exists;
  return exists;
}

void TFluidsList::AddFitFile(const std::string& path) {
  // Nothing is registered when the file has no trade name or no usable fit, and AddFluid silently
  // drops a trade name that is already taken.
  if (const auto file = ReadFitFile(path)) Register(*file);
}

std::optional<TFluidsList::TFitFileNames> TFluidsList::ReadFitFile(const std::string& path) {
  return FitFileNames(path, TvlkQuelvorFit::ReadFile(path));
}

std::optional<TFluidsList::TFitFileNames> TFluidsList::FitFileNames(const std::string& path,
                                                                    std::shared_ptr<const TvlkFitFileContent> content) {
  const TvlkFitFileContent& fit = *content;
  if (fit.TradeName.empty() || !TvlkQuelvorFit::HasUsableProperty(fit.FitData)) return std::nullopt;
  return TFitFileNames{path, fit.FluidName, fit.CASNr, fit.TradeName, fit.Formula, fit.Shipped, std::move(content)};
}

// Sorted by file name so that fluid numbers do not depend on the file system's order.
#ifndef _WIN32
// The folder is walked to once and held: each file is opened in it, not
// walked to from the root again (a link at a file's name still is).
std::vector<TFluidsList::TFitFileNames> TFluidsList::ReadFitFolder(const std::string& folder) {
  std::vector<TFitFileNames> files;
  // Lists the names inside a held folder, keeps those matching the mask, sorts them and reads each
  // file relative to that handle. A folder that cannot be held gives no files.
  THeldFolder held;
  try {
    held = HoldListedFolder(folder);
  } catch (const EvlkFileError&) {
    return files;
  }
  std::vector<std::string> names = FileNamesIn(held);
  std::erase_if(names, [](const std::string& name) { return !MatchesMask(name, FitFileMask); });
  // Sorting compares characters by code, so in ASCII an uppercase name comes before a lowercase
  // one.
  std::sort(names.begin(), names.end());
  const std::string base = AddTrailingBackslash(folder);
  for (const std::string& name : names)
    if (auto file = FitFileNames(base + name, TvlkQuelvorFit::ReadFile(held, name, base + name)))
      files.push_back(std::move(*file));
  return files;
}
#else
std::vector<TFluidsList::TFitFileNames> TFluidsList::ReadFitFolder(const std::string& folder) {
  std::vector<std::string> paths;
  SearchFiles(folder, FitFileMask, false, nullptr,
              [&paths](const std::string& path, const SearchRecord&) { paths.push_back(path); });
  std::sort(paths.begin(), paths.end());
  std::vector<TFitFileNames> files;
  for (const std::string& path : paths)
    if (auto file = ReadFitFile(path)) files.push_back(std::move(*file));
  return files;
}
#endif

void TFluidsList::Register(const TFitFileNames& file) {
  // The content is attached only when AddFluid accepted the entry, so back() is the new entry; a
  // refused duplicate keeps the first file's content.
  if (AddFluid(FluidInfoFitFile, file.FluidName, file.CASNr, file.TradeName, file.Path, file.Formula,
               FluidClassOf<TvlkQuelvorFit>))
    entries_.back()->FitContent = file.Content;
}

void TFluidsList::TranslateNames() {
  // Built in a fresh vector and moved in at the end, so TypeName never sees a half-translated
  // list. With no translation file, the names stay untranslated.
  auto names = std::make_unique<std::vector<std::string>>();
  for (const auto& entry : entries_) names->push_back(entry->FluidName);
  const std::string programFolder = environment_.ProgramFolder ? environment_.ProgramFolder() : std::string();
  const std::string code = environment_.LanguageCode ? environment_.LanguageCode() : std::string();
  const std::string file = programFolder.empty() ? std::string() : FindTypeTransFile(programFolder, code);
  if (!file.empty()) {
    for (const std::string& line : ReadTextLines(file)) {
      const auto equals = line.find('=');
      if (equals == std::string::npos) continue;
      const std::string name = Trim(line.substr(0, equals));
      const std::string translation = Trim(line.substr(equals + 1));
      // Each line renames every entry whose current name matches without regard to case. Later
      // lines compare against names already translated, so the lines A=B and then B=C turn A into
      // C.
      for (std::string& typeName : *names)
        if (SameText(typeName, name)) typeName = translation;
    }
  }
  typeNames_ = std::move(names);
}

const TFluidInfo& TFluidsList::Entry(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("fluid registry index out of range");
  return *entries_[static_cast<std::size_t>(index)];
}

std::string TFluidsList::TypeName(int index) const {
  const TFluidInfo& entry = Entry(index);
  // Entries added after the last translation lie past the end of typeNames_ and answer their
  // registered name.
  if (typeNames_ && static_cast<std::size_t>(index) < typeNames_->size())
    return (*typeNames_)[static_cast<std::size_t>(index)];
  return entry.FluidName;
}

void TFluidsList::ListFluidTypes(std::vector<std::string>& list) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string name = TypeName(i);
    // Adds each type once, in registry order, after whatever the caller's list already holds,
    // comparing without regard to case.
    if (std::none_of(list.begin(), list.end(), [&name](const std::string& item) { return SameText(item, name); }))
      list.push_back(name);
  }
}

void TFluidsList::ListFluidsByType(const std::string& typeName, std::vector<TFluidListItem>& list) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(TypeName(i), typeName))
      list.push_back({entries_[static_cast<std::size_t>(i)]->TradeName, entries_[static_cast<std::size_t>(i)].get()});
}

void TFluidsList::ListTradeNames(std::vector<TFluidListItem>& list) const {
  for (const auto& entry : entries_) list.push_back({entry->TradeName, entry.get()});
}

std::string TFluidsList::UntranslateFluidType(const std::string& name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(TypeName(i), name)) return entries_[static_cast<std::size_t>(i)]->FluidName;
  return name;
}

int TFluidsList::FluidIndexByName(const std::string& tradeName) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(entries_[static_cast<std::size_t>(i)]->TradeName, tradeName)) return i;
  return -1;
}

// Never destroyed: a library's thread may still select a fluid while the host exits.
TFluidsList& FluidsList() {
  // Never deleted, so no destructor runs at exit. The static local is initialized once, even when
  // several threads reach it first.
  static TFluidsList* const registry = new TFluidsList;
  return *registry;
}

void ListFluidTypes(std::vector<std::string>& list) { FluidsList().ListFluidTypes(list); }
void ListFluidsByType(const std::string& typeName, std::vector<TFluidListItem>& list) {
  FluidsList().ListFluidsByType(typeName, list);
}
void ListTradeNames(std::vector<TFluidListItem>& list) { FluidsList().ListTradeNames(list); }
std::string UntranslateFluidType(const std::string& name) { return FluidsList().UntranslateFluidType(name); }
void RetranslateFluidTypes() { FluidsList().TranslateNames(); }
int FluidIndexByName(const std::string& tradeName) { return FluidsList().FluidIndexByName(tradeName); }

void RegisterBuiltInFluids(TFluidRegistrationOrder order, const TBuiltInFluidUnits& units) {
  const auto run = [](const std::function<void()>& unit) {
    if (unit) unit();
  };
  // AddFluid appends, so this order decides the fluid numbers: the two orders number the same
  // fluids differently.
  if (order == TFluidRegistrationOrder::MainProgram) {
    run(units.IceSlurries);
    run(units.CarbonDioxide);
    run(units.Solutions);
    run(units.PureProducts);
  } else {
    run(units.PureProducts);
    run(units.Solutions);
    run(units.CarbonDioxide);
    run(units.IceSlurries);
  }
}

// ---------------------------------------------------------------------------
// Catalogue front

TvlkQuelvor::TvlkQuelvor(const std::string& fluidsDir, int fluidIndex)
    : TvlkQuelvor(FluidsList(), fluidsDir, fluidIndex) {}

TvlkQuelvor::TvlkQuelvor(TFluidsList& registry, const std::string& fluidsDir, int fluidIndex) : registry_(&registry) {
  SetFluidsDir(fluidsDir);
  fluidIndex_ = -1;
  SetFluidIndex(fluidIndex);
}

TvlkQuelvor::~TvlkQuelvor() = default;

void TvlkQuelvor::RegisterFluid(std::uint8_t kind, const std::string& fluidName, const std::string& casNr,
                                const std::string& tradeName, const std::string& fileName, const std::string& formula,
                                TvlkQuelvorFluidClass fluidClass) {
  FluidsList().AddFluid(kind, fluidName, casNr, tradeName, fileName, formula, fluidClass);
}

void TvlkQuelvor::SetFluidsDir(const std::string& folder) {
  fluidsDir_ = folder;
  // fluidsDirOk_ reports whether the folder exists, even when the registry was loaded earlier and
  // scans nothing now.
  fluidsDirOk_ = registry_->LoadDir(folder);
}

// A negative index is no position: like one past the end it selects nothing.
void TvlkQuelvor::SetFluidIndex(int n) {
  if (n == fluidIndex_) return;
  fluidIndex_ = n;
  if (n < 0 || n >= registry_->Count()) {
    fluidIndex_ = -1;
    return;
  }
  const TFluidInfo& entry = registry_->Entry(n);
  // A fresh instance is created on each new selection. The fit-file path is passed to it
  // afterwards, and the units are written last so that they reach the new instance.
  SetFluidClass(entry.FluidClass);
  if (fluid_ && entry.Kind == FluidInfoFitFile) fluid_->SetFileName(entry.FileName);
  UpdateFluidUnits();
}

void TvlkQuelvor::SetFluidClass(TvlkQuelvorFluidClass fluidClass) { fluid_ = fluidClass ? fluidClass() : nullptr; }

void TvlkQuelvor::UpdateFluidUnits() {
  if (fluid_) fluid_->SetUnits(units_);
}

bool TvlkQuelvor::SetUnit(TFluidQuantity q, ConvTypeNumber code) {
  if (!units_.Set(q, code)) return false;
  UpdateFluidUnits();
  return true;
}

void TvlkQuelvor::UseBaseUnits() {
  // A second call without RestoreUnits saves the base units over the caller's own.
  savedUnits_ = units_;
  units_ = TFluidUnits{};
  UpdateFluidUnits();
}

void TvlkQuelvor::RestoreUnits() {
  units_ = savedUnits_;
  UpdateFluidUnits();
}

int TvlkQuelvor::GetFluidCount() const { return registry_->Count(); }

std::string TvlkQuelvor::GetFluidType() const {
  if (fluidIndex_ < 0 || fluidIndex_ >= registry_->Count()) return {};
  return registry_->TypeName(fluidIndex_);
}

void TvlkQuelvor::GetConcAxisRange(double& Lo, double& Hi, double& StepOut, double Step) const {
  if (!fluid_) {
    // Both ends become not available, so RoundAxisRange gives the not-available range with StepOut
    // equal to the step, or 5 for the automatic one.
    Lo = Hi = NAValue;
    RoundAxisRange(Lo, Hi, StepOut, Step);
    return;
  }
  switch (fluid_->FluidKind) {
    case fkPure:
      Lo = 0;
      Hi = 100;
      StepOut = 100;
      return;
    case fkRefrigerant:
      Lo = 0;
      Hi = 1;
      StepOut = 1;
      return;
    default:
      fluid_->XMinMax(Lo, Hi);
      RoundAxisRange(Lo, Hi, StepOut, Step);
      return;
  }
}

void TvlkQuelvor::GetTempAxisRange(double& Lo, double& Hi, double X, double& StepOut, double Step) const {
  if (fluid_) {
    fluid_->TMinMaxX(X, Lo, Hi);
  } else {
    Lo = Hi = NAValue;
  }
  RoundAxisRange(Lo, Hi, StepOut, Step);
}

namespace {

bool IsMultiple(double value, double step) {
  // Counts the quotient as whole within 1e-9: 15 / 5 = 3 counts, while 15.000001 / 5 does not.
  const double quotient = value / step;
  return std::fabs(quotient - std::nearbyint(quotient)) < 1e-9;
}

}  // namespace

// Lo moves up to a multiple of the step (of 5 for the automatic step); Hi
// moves down to the last point Lo + k*StepOut that does not pass it. The grid
// uses the real step, so a step of 0.5 gives a grid of 0.5. A range whose
// rounding overflows (ends near the largest double, more steps than a double
// counts) answers the not-available range: a plot cannot draw an infinite end.
void TvlkQuelvor::RoundAxisRange(double& Lo, double& Hi, double& StepOut, double Step) {
  if (!(Step > 0 && std::isfinite(Step)) && Step != -1) throw std::invalid_argument("axis step must be positive or -1");
  const double s = Step > 0 ? Step : 5.0;
  const auto notAvailable = [&] {
    Lo = Hi = NAValue;
    StepOut = s;
  };
  if (IsNA(Lo) || IsNA(Hi)) return notAvailable();  // infinities and NaN included
  // Example with step 5: Lo = -12.3 truncates to -12, which is no multiple, and ceil(-2.4) * 5
  // gives -10. Lo = 10.5 truncates to the multiple 10 but lies 0.5 past it, so a becomes 11 and
  // then ceil(2.2) * 5 = 15.
  double a = std::trunc(Lo);
  if (IsMultiple(a, s) && Lo > 0 && Lo - a > 0.001) a += 1;
  if (!IsMultiple(a, s)) a = std::ceil(a / s) * s;
  // For the automatic step, the step is 10 when the span from a is more than 50, else 5. Example:
  // a = 0 and Hi = 73 give 14.6 > 10, so the step is 10.
  const double step = Step > -1 ? Step : (Hi - a) / 5 > 10 ? 10.0 : 5.0;
  // The 1e-9 keeps an Hi that lies exactly on the grid. Example: a = 0, Hi = 73 and step 10 give
  // floor(7.3) = 7 points, so Hi becomes 70.
  const double points = std::floor((Hi - a) / step + 1e-9);
  const double top = a + points * step;
  if (!std::isfinite(a) || !std::isfinite(top)) return notAvailable();
  Lo = a;
  Hi = top;
  StepOut = step;
}

}  // namespace quelvor
