/*
 * Connects to the REFPROP dispatcher library: it loads the library by an absolute path and sends
 * every request through its one entry function, with pressures divided by 1000 going in and molar
 * results turned into per-kg values coming out. The constructor sends the set-up text that names
 * the fluid files, converts the composition to mole fractions, sets the IIR reference state, and
 * reads the critical point and limits. That order matters, because later requests use those mole
 * fractions and MolarMass. Each request fills the shared Inputs array, runs Call and reads
 * Outputs. Flash, PhaseFlash and Saturation keep their results in FlashState, BubbleState and
 * DewState under a request key, so a repeated request can skip the library. Most property methods
 * make one such call and return one field, or RefrigNA when the call fails.
 */
#include "refrigerant/CRefProp.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

// The tolerance is absolute, not relative. For pressures in Pa it means a cached record is reused
// only for an effectively identical input.
constexpr double CacheTolerance = 1e-8;
// CallText has 256 cells, so 255 characters of set-up text still leave the last cell for the
// terminating NUL.
constexpr std::size_t MaxCallText = 255;

// The platform's loader, always given an absolute path.
#ifdef _WIN32
void* LoadLibraryFile(const std::string& path) {
  // The UTF-8 path is converted into the wide form that LoadLibraryW takes, so non-ASCII folder
  // names survive.
  return reinterpret_cast<void*>(::LoadLibraryW(PathFromUtf8(path).c_str()));
}
void* LibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}
void UnloadLibrary(void* library) { ::FreeLibrary(static_cast<HMODULE>(library)); }
#else
// RTLD_NOW resolves every symbol at load time, so a broken library fails here rather than at the
// first request. RTLD_LOCAL keeps its symbols out of the global namespace.
void* LoadLibraryFile(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }
void UnloadLibrary(void* library) { dlclose(library); }
#endif

// Strips only spaces and tabs from both ends, so "  R32 " becomes "R32". A string that is entirely
// blank gives "".
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A piece of the set-up text may not hold the separator or a NUL.
void CheckSetUpPiece(const std::string& piece) {
  // '|' separates the pieces of the set-up text, and an embedded NUL would end the C text early,
  // so either one would change which files the library opens.
  if (piece.find('|') != std::string::npos || piece.find('\0') != std::string::npos)
    throw std::invalid_argument("A REFPROP file or folder name may not contain '|' or NUL: " + piece);
}

}  // namespace

// Built once on first use. A row's index plus 1001 is the InternalNumber the constructor assigns,
// so R717 at index 0 is fluid 1001.
const std::vector<TRefPropFluid>& RefPropFluidTable() {
  static const std::vector<TRefPropFluid> table = {
      {"R717", {"ammonia"}, {1}, "NH3", "Ammonia", 9},
      {"R600", {"butane"}, {1}, "CH3CH2CH2CH3", "Butane", 9},
      {"R744", {"co2"}, {1}, "CO2", "Carbon dioxide", 9},
      {"R170", {"ethane"}, {1}, "CH3CH3", "Ethane", 9},
      {"R600a", {"isobutan"}, {1}, "CH(CH3)3", "2-methyl propane (isobutane)", 9},
      {"R290", {"propane"}, {1}, "CH3CH2CH3", "Propane", 9},
      {"R1270", {"propylen"}, {1}, "CH3CH=CH2", "Propene (propylene)", 9},
      {"R11", {"R11"}, {1}, "CCl3F", "Trichlorofluoromethane", 3},
      {"R113", {"R113"}, {1}, "CCl2FCClF2", "Trichlorotrifluoroethane", 3},
      {"R114", {"R114"}, {1}, "CClF2CClF2", "Dichlorotetrafluoroethane", 3},
      {"R115", {"R115"}, {1}, "CClF2CF3", "Chloropentafluoroethane", 3},
      {"R116", {"R116"}, {1}, "CF3CF3", "Hexafluoroethane", 3},
      {"R12", {"R12"}, {1}, "CCl2F2", "Dichlorodifluoromethane", 3},
      {"R123", {"R123"}, {1}, "CHCl2CF3", "Dichlorotrifluoroethane", 3},
      {"R124", {"R124"}, {1}, "CHClFCF3", "1-chloro-1,2,2,2-tetrafluoroethane", 3},
      {"R125", {"R125"}, {1}, "CHF2CF3", "Pentafluoroethane", 3},
      {"R13", {"R13"}, {1}, "CClF3", "Chlorotrifluoromethane", 3},
      {"R134a", {"R134a"}, {1}, "CH2FCF3", "1,1,1,2-tetrafluoroethane", 3},
      {"R14", {"R14"}, {1}, "CF4", "Tetrafluoromethane", 3},
      {"R141b", {"R141b"}, {1}, "CH3CCl2F", "1,1-dichloro-1-fluoroethane", 3},
      {"R142b", {"R142b"}, {1}, "CH3CClF2", "1-chloro-1,1-difluoroethane", 3},
      {"R143a", {"R143a"}, {1}, "CH3CF3", "1,1,1-trifluoroethane", 3},
      {"R152a", {"R152a"}, {1}, "CH3CHF2", "1,1-difluoroethane", 3},
      {"R22", {"R22"}, {1}, "CHClF2", "Chlorodifluoromethane", 3},
      {"R227ea", {"R227ea"}, {1}, "CF3-CHF-CF3", "1,1,1,2,3,3,3-heptafluoropropane", 3},
      {"R23", {"R23"}, {1}, "CHF3", "Trifluoromethane", 3},
      {"R236ea", {"R236ea"}, {1}, "N/A", "1,1,1,2,3,3-hexafluoropropane", 3},
      {"R236fa", {"R236fa"}, {1}, "CF3-CH2-CF3", "1,1,1,3,3,3-hexafluoropropane", 3},
      {"R245ca", {"R245ca"}, {1}, "N/A", "1,1,2,2,3-pentafluoropropane", 3},
      {"R245fa", {"R245fa"}, {1}, "N/A", "1,1,1,3,3-pentafluoropropane", 3},
      {"R32", {"R32"}, {1}, "CH2F2", "Difluoromethane", 3},
      {"R41", {"R41"}, {1}, "CH3F", "Fluoromethane", 3},
      {"RC318", {"Rc318"}, {1}, "C4F8", "Octafluorocyclobutane", 3},
      {"R134apro", {"R134a", "propane", "R115"}, {1.0/3.0, 1.0/3.0, 1.0/3.0}, "R134apro", "R134a/290/115 (1/3,1/3,1/3)", 38},
      {"R401A", {"R22", "R152a", "R124"}, {0.53, 0.13, 0.34}, "R22/152a/124 (53/13/34)", "R401A", 38},
      {"R401B", {"R22", "R152a", "R124"}, {0.61, 0.11, 0.28}, "R22/152a/124 (61/11/28)", "R401B", 38},
      {"R401C", {"R22", "R152a", "R124"}, {0.33, 0.15, 0.52}, "R22/152a/124 (33/15/52)", "R401C", 38},
      {"R402A", {"R125", "propane", "R22"}, {0.6, 0.02, 0.38}, "R125/290/22 (60/2/38)", "R402A", 38},
      {"R402B", {"R125", "propane", "R22"}, {0.38, 0.02, 0.6}, "R125/290/22 (38/2/60)", "R402B", 38},
      {"R404A", {"R125", "R143a", "R134a"}, {0.44, 0.52, 0.04}, "R125/143a/134a (44/52/4)", "R404A", 38},
      {"R405A", {"R22", "R152a", "R142b", "Rc318"}, {0.45, 0.07, 0.055, 0.425}, "R22/152a/142b/c318 (45/7/5.5/42.5)", "R405A", 38},
      {"R406A", {"R22", "isobutan", "R142b"}, {0.55, 0.04, 0.41}, "R22/600a/142b (55/4/41)", "R406A", 38},
      {"R407A", {"R32", "R125", "R134a"}, {0.2, 0.4, 0.4}, "R32/125/134a (20/40/40)", "R407A", 38},
      {"R407B", {"R32", "R125", "R134a"}, {0.1, 0.7, 0.2}, "R32/125/134a (10/70/20)", "R407B", 38},
      {"R407C", {"R32", "R125", "R134a"}, {0.23, 0.25, 0.52}, "R32/125/134a (23/25/52)", "R407C", 38},
      {"R407D", {"R32", "R125", "R134a"}, {0.15, 0.15, 0.7}, "R32/125/134a (15/15/70)", "R407D", 38},
      {"R407E", {"R32", "R125", "R134a"}, {0.25, 0.15, 0.6}, "R32/125/134a (25/15/60)", "R407E", 38},
      {"R408A", {"R125", "R143a", "R22"}, {0.07, 0.46, 0.47}, "R125/143a/22 (7/46/47)", "R408A", 38},
      {"R409A", {"R22", "R124", "R142b"}, {0.6, 0.25, 0.15}, "R22/124/142b (60/25/15)", "R409A", 38},
      {"R409B", {"R22", "R124", "R142b"}, {0.65, 0.25, 0.1}, "R22/124/142b (65/25/10)", "R409B", 38},
      {"R410A", {"R32", "R125"}, {0.5, 0.5}, "R32/125 (50/50)", "R410A", 38},
      {"R410B", {"R32", "R125"}, {0.45, 0.55}, "R32/125 (45/55)", "R410B", 38},
      {"R411A", {"propylen", "R22", "R152a"}, {0.015, 0.875, 0.11}, "R1270/22/152a (1.5/87.5/11)", "R411A", 38},
      {"R411B", {"propylen", "R22", "R152a"}, {0.03, 0.94, 0.03}, "R1270/22/152a (3/94/3)", "R411B", 38},
      {"R414B", {"R22", "R124", "isobutan", "R142b"}, {0.5, 0.39, 0.015, 0.095}, "R22/124/600a/142b (50/39/1.5/9.5)", "R414B", 38},
      {"R500", {"R12", "R152a"}, {0.738, 0.262}, "R12/152a (73.8/26.2)", "R500", 22},
      {"R501", {"R22", "R12"}, {0.75, 0.25}, "R22/12 (75/25)", "R501", 22},
      {"R502", {"R22", "R115"}, {0.488, 0.512}, "R22/115 (48.8/51.2)", "R502", 22},
      {"R503", {"R23", "R13"}, {0.401, 0.599}, "R23/13 (40.1/59.9)", "R503", 22},
      {"R504", {"R32", "R115"}, {0.482, 0.518}, "R32/115 (48.2/51.8)", "R504", 22},
      {"R507A", {"R125", "R143a"}, {0.5, 0.5}, "R125/143a (50/50)", "R507A", 22},
      {"R508A", {"R23", "R116"}, {0.39, 0.61}, "R23/116 (39/61)", "R508A", 22},
      {"R508B", {"R23", "R116"}, {0.46, 0.54}, "R23/116 (46/54)", "R508B", 22},  };
  return table;
}

// The dispatcher is expected beside the running executable, under the fixed name
// RefPropLibraryName.
std::string DefaultRefPropLibraryPath() { return GetProgramFolder() + RefPropLibraryName; }

bool TRefProp::TRequestKey::Matches(int selector, double a, double b, double c) const {
  // A record answers a request only while Valid and only when the selector and all three inputs
  // match. A cleared Valid flag forces a fresh library call.
  return Valid && Selector == selector && std::fabs(In1 - a) <= CacheTolerance && std::fabs(In2 - b) <= CacheTolerance &&
         std::fabs(In3 - c) <= CacheTolerance;
}

TRefProp::TRefProp(const std::string& LibraryPath, const std::string& FluidsDir, const std::string& MixFile,
                   const std::vector<std::string>& Components, const std::vector<double>& Fractions,
                   const std::string& FluidName) {
  // Library failures are checked before the try block. Before then there is either no handle to
  // release, or the handle is released by hand just before the throw.
  DenseFluid = true;
  // Never a bare name: the loader's search path must not choose the library.
  if (LibraryPath.empty() || !PathFromUtf8(LibraryPath).is_absolute()) throw std::runtime_error("Error loading Refprop DLL!");
  LibraryHandle = LoadLibraryFile(LibraryPath);
  if (!LibraryHandle) throw std::runtime_error("Error loading Refprop DLL!");
  Entry = reinterpret_cast<TRefP32Entry>(LibrarySymbol(LibraryHandle, RefPropEntryName));
  if (!Entry) {
    UnloadLibrary(LibraryHandle);
    LibraryHandle = nullptr;
    throw std::runtime_error("Error loading Refprop function!");
  }
  // A constructor that throws never runs the destructor, so this catch is the only place that can
  // unload the library once set-up fails.
  try {
    InternalNumber = 1000;
    H0 = S0 = HOffset = SOffset = 0;
    if (FluidName.empty()) {
      // With no fluid name, the caller's fractions describe a custom blend and are clamped to
      // MaxComponents. Only as many component names as fractions are passed to SetUp.
      const int count = static_cast<int>(std::min(Fractions.size(), static_cast<std::size_t>(MaxComponents)));
      ComponentCount = count;
      Composition = {};
      // Composition is one-based, so fraction k of the vector lands in Composition[k + 1].
      for (int i = 1; i <= count; ++i) Composition[i] = Fractions[static_cast<std::size_t>(i - 1)];
      std::vector<std::string> names(Components.begin(), Components.begin() + std::min<std::size_t>(Components.size(), count));
      SetUp(FluidsDir, MixFile, names);
    } else {
      const auto& table = RefPropFluidTable();
      // The name match uses SameText against the R-number, so a table fluid is found by its
      // refrigerant number only.
      const auto row = std::find_if(table.begin(), table.end(),
                                    [&](const TRefPropFluid& f) { return SameText(f.RNumber, FluidName); });
      if (row == table.end()) throw std::invalid_argument("Unknown REFPROP fluid: " + FluidName);
      ComponentCount = static_cast<std::int32_t>(row->Files.size());
      Composition = {};
      for (int i = 1; i <= ComponentCount; ++i) Composition[i] = row->MassFractions[static_cast<std::size_t>(i - 1)];
      RNumber = row->RNumber;
      Formula = row->Formula;
      ChemicalName = row->ChemicalName;
      Group = row->Group;
      InternalNumber = 1000 + static_cast<std::int32_t>(row - table.begin()) + 1;
      FullNameText = RNumber + ", " + Formula + ", " + ChemicalName;
      std::vector<std::string> files;
      // Table rows store file names without the extension, so "R32" is sent as "R32.fld".
      for (const char* file : row->Files) files.push_back(std::string(file) + ".fld");
      SetUp(FluidsDir, MixFile, files);
    }
    // The table and the caller give mass fractions, and the later requests need mole fractions and
    // the molar mass, so this must run before the reference state and the critical point are set.
    ConvertToMoleFractions();
    TReferenceState iir{};
    iir.Kind = TReferenceStateKind::rsIIR;
    SetReferenceState(iir);
    ReadCriticalPointAndLimits();
    // Table fluids already have their names from the row. Only a custom blend asks the library for
    // each component's name.
    if (FluidName.empty()) ReadComponentNames();
    EquationReference = "NIST RefProp";
    Reference = "NIST RefProp";
  } catch (...) {
    UnloadLibrary(LibraryHandle);
    LibraryHandle = nullptr;
    throw;
  }
}

TRefProp::~TRefProp() {
  if (LibraryHandle) UnloadLibrary(LibraryHandle);
}

// The entry function takes its code and count by pointer, so they live in members. Code 0 back
// from the library means success.
bool TRefProp::Call(std::int32_t code, int inputCount) {
  CallCode = code;
  InputCount = inputCount;
  // Zeroing the outputs means no result from an earlier request can be read as if this call had
  // produced it.
  OutputBuffer.fill(0);
  Entry(CallText.data(), &CallCode, &InputCount, Inputs.data(), &OutputBuffer[0], Outputs());
  CallText.back() = '\0';  // whatever the dispatcher wrote, the text stays terminated
  return CallCode == 0;
}

// Writes the current fractions into Inputs from slot next and returns the first free slot. For
// example, next = 1 with three components fills slots 1–3 and returns 4.
int TRefProp::AppendComposition(int next) {
  for (int i = 1; i <= ComponentCount; ++i) Inputs[static_cast<std::size_t>(next++)] = Composition[i];
  return next;
}

// Builds the text as folder, a separator, the mix file, then each component file, with each piece
// followed by '|'.
void TRefProp::SetUp(const std::string& fluidsDir, const std::string& mixFile, const std::vector<std::string>& names) {
  std::string dir = fluidsDir;
  // A trailing slash or backslash is dropped because "\\|" is always appended. "fluids/" therefore
  // becomes "fluids\|".
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  CheckSetUpPiece(dir);
  CheckSetUpPiece(mixFile);
  std::string text = dir + "\\|" + mixFile + "|";
  for (const std::string& name : names) {
    CheckSetUpPiece(name);
    text += name + "|";
  }
  if (text.size() > MaxCallText)
    throw std::invalid_argument("The REFPROP set-up text is longer than 255 characters");
  // Clearing the whole buffer first leaves the text NUL-terminated after the memcpy, whatever text
  // was there before.
  CallText.fill('\0');
  std::memcpy(CallText.data(), text.data(), text.size());
  Inputs[0] = ComponentCount;
  Inputs[1] = 3;
  Inputs[2] = 2;
  Call(-1, 3);
}

void TRefProp::ConvertToMoleFractions() {
  // On success the outputs hold n mole fractions followed by the molar mass at index n. For n = 2
  // that is Outputs()[0..1] and then Outputs()[2]. On failure Composition and MolarMass are left
  // as they were.
  Inputs[0] = 20;
  const int count = AppendComposition(1);
  if (!Call(0, count)) return;
  for (int i = 1; i <= ComponentCount; ++i) Composition[i] = Outputs()[i - 1];
  MolarMass = Outputs()[ComponentCount];
}

void TRefProp::ReadCriticalPointAndLimits() {
  Inputs[0] = 8;
  if (Call(0, AppendComposition(1))) {
    CriticalTemperature = Outputs()[0];
    // The library reports pressure scaled down by 1000, so it is multiplied back. Outputs()[2] is
    // turned into a specific volume through the molar mass.
    CriticalPressure = 1000 * Outputs()[1];
    CriticalVolume = 1 / (Outputs()[2] * MolarMass);
  }
  // Dc recovers the value that was inverted into CriticalVolume. If the first call failed, it
  // comes from whatever CriticalVolume already held.
  const double Dc = 1 / (CriticalVolume * MolarMass);
  Inputs[0] = 23;
  Inputs[1] = 1;
  Inputs[2] = CriticalTemperature;
  Inputs[3] = Dc;
  // The limits request carries the critical temperature, Dc and the critical pressure divided by
  // 1000, followed by the composition from slot 5.
  Inputs[4] = CriticalPressure / 1000;
  if (Call(0, AppendComposition(5))) {
    TripleTemperature = Outputs()[0];
    MaxTemperature = Outputs()[1];
    // Outputs()[2] of this reply is not read. Only the triple temperature, the maximum temperature
    // and the maximum pressure, scaled by 1000, are kept.
    MaxPressure = 1000 * Outputs()[3];
  }
}

void TRefProp::ReadComponentNames() {
  std::string shortNames;
  std::string fullNames;
  for (int i = 1; i <= ComponentCount; ++i) {
    Inputs[0] = 21;
    Inputs[1] = i;
    if (!Call(0, 2)) continue;
    // The reply text is read only up to its first NUL, or to the end of the buffer. Its first 12
    // characters hold the short name and up to 80 more hold the full name.
    const std::string text(CallText.data(), strnlen(CallText.data(), CallText.size()));
    const std::string shortName = Trimmed(text.substr(0, std::min<std::size_t>(12, text.size())));
    const std::string fullName = text.size() > 12 ? Trimmed(text.substr(12, 80)) : "";
    // Names are joined with commas in component order, for example "R32,R125" and
    // "difluoromethane,pentafluoroethane".
    shortNames += (i > 1 ? "," : "") + shortName;
    fullNames += (i > 1 ? "," : "") + fullName;
  }
  RNumber = shortNames;
  FullNameText = fullNames;
  // A custom blend has no single formula, chemical name or group, so these are cleared.
  Formula.clear();
  ChemicalName.clear();
  Group = 0;
}

std::string TRefProp::GetFullName() { return FullNameText; }

void TRefProp::SetReferenceState(TReferenceState Ref) {
  ReferenceState = Ref;
  HOffset = SOffset = 0;  // the reference state acts inside the outside library
  Inputs.fill(0);
  // Slot 1 holds 2, slot 6 the component count and slots 7 onward the composition, so count = n +
  // 7 covers them. For three components that is 10 inputs.
  Inputs[1] = 2;
  Inputs[6] = ComponentCount;
  const int count = ComponentCount + 7;
  for (int i = 1; i <= ComponentCount; ++i) Inputs[static_cast<std::size_t>(6 + i)] = Composition[i];
  switch (static_cast<int>(Ref.Kind)) {
    case static_cast<int>(TReferenceStateKind::rsASHRAE):
      Inputs[0] = 2;
      break;
    // Kind 0 is treated like IIR.
    case 0:
    case static_cast<int>(TReferenceStateKind::rsIIR):
      Inputs[0] = 3;
      break;
    case static_cast<int>(TReferenceStateKind::rsSatLiquid): {
      // A saturated-liquid reference needs the bubble pressure at TRef. If that pressure is not
      // positive, the method returns before calling the library and before the cached records are
      // cleared.
      const double Pb = BubblePressure(Ref.TRef);
      if (!(Pb > 0)) return;
      Inputs[0] = 4;
      Inputs[2] = Ref.TRef;
      Inputs[3] = Pb / 1000;
      // The reference enthalpy and entropy are given per kg and are converted to molar values. For
      // example, 200000 with M = 100 becomes 20000.
      Inputs[4] = ToMolar(Ref.HRef);
      Inputs[5] = ToMolar(Ref.SRef);
      break;
    }
    case static_cast<int>(TReferenceStateKind::rsStatePoint):
      // A TRef or PRef at or below -1 skips the library call entirely.
      if (!(Ref.PRef > -1 && Ref.TRef > -1)) return;
      Inputs[0] = 4;
      Inputs[2] = Ref.TRef;
      Inputs[3] = Ref.PRef / 1000;
      Inputs[4] = ToMolar(Ref.HRef);
      Inputs[5] = ToMolar(Ref.SRef);
      break;
    case static_cast<int>(TReferenceStateKind::rsNone):
      Inputs[0] = 1;
      break;
    default:
      return;
  }
  Call(-2, count);
  // Caloric values change with the reference state: forget the records.
  FlashKey.Valid = false;
  SaturationKey.Valid = false;
}

TComposition TRefProp::GetMassFractions() {
  TComposition result{};
  Inputs[0] = 19;
  if (!Call(0, AppendComposition(1))) {
    // When the library cannot answer, every slot up to MaxComponents is RefrigNA, not only the
    // slots in use.
    for (int i = 1; i <= MaxComponents; ++i) result[i] = RefrigNA;
    return result;
  }
  for (int i = 1; i <= ComponentCount; ++i) result[i] = Outputs()[i - 1];
  return result;
}

bool TRefProp::Saturation(int selector, double value) {
  // The cache is checked before the NA test, so a cached request returns true without looking at
  // value.
  if (UseCache && SaturationKey.Matches(selector, value, 0, 0)) return true;
  if (IsNA(value)) return false;
  Inputs[0] = selector;
  // Selector 6 is a saturation at given T and 7 at given P. Only a pressure is divided by 1000.
  Inputs[1] = selector == 7 ? value / 1000 : value;
  if (!Call(0, AppendComposition(2))) return false;
  const int n = ComponentCount;
  const double* Y = Outputs();
  auto read = [&](int base) {
    // Each side is read as T, then P times 1000, then v as the fourth cell divided by MolarMass,
    // with s from base + 6 and h from base + 5 converted per kg.
    return TSatSide{Y[base], 1000 * Y[base + 1], Y[base + 3] / MolarMass, ToMass(Y[base + 6]), ToMass(Y[base + 5])};
  };
  // The sides sit after blocks that grow with the component count. For n = 3 the bubble side
  // starts at 18 and the dew side at 36.
  BubbleState = read(15 + n);
  DewState = read(30 + 2 * n);
  SaturationKey = {selector, value, 0, 0, true};
  return true;
}

bool TRefProp::Flash(int selector, double a, double b) {
  if (UseCache && FlashKey.Matches(selector, a, b, 0)) return true;
  if (IsNA(a) || IsNA(b)) return false;
  Inputs[0] = selector;
  switch (selector) {
    // Each case converts its pair to the units the library takes: pressure divided by 1000,
    // specific volume to molar density, and h or s to molar values. Selector 4, and any other
    // selector, is treated as (P, s).
    case 1: Inputs[1] = a; Inputs[2] = b / 1000; break;                          // T, P
    case 2: Inputs[1] = a; Inputs[2] = MolarDensity(b); break;                   // T, v
    case 3: Inputs[1] = a / 1000; Inputs[2] = ToMolar(b); break;                 // P, h
    default: Inputs[1] = a / 1000; Inputs[2] = ToMolar(b); break;                // P, s
  }
  if (!Call(0, AppendComposition(3))) return false;
  const int n = ComponentCount;
  const double* Y = Outputs();
  // cv, cp and w come from cells 7, 8 and 9 of the reply, and the quality from cell 10.
  FlashState = {Y[0], 1000 * Y[1], Y[3] / MolarMass, ToMass(Y[5]), ToMass(Y[6]), ToMass(Y[7]), ToMass(Y[8]), Y[9], Y[10]};
  for (int i = 1; i <= n; ++i) {
    // The phase compositions sit after blocks that depend on n. With n = 2 the liquid uses cells
    // 32–33 and the vapour cells 49–50. MassQuality reads these later.
    LiquidComposition[i] = Y[30 + n + i - 1];
    VaporComposition[i] = Y[45 + 2 * n + i - 1];
  }
  FlashKey = {selector, a, b, 0, true};
  return true;
}

bool TRefProp::PhaseFlash(double T, double P, TPhase phase, double VGuess) {
  const double guess = VGuess > 0 ? VGuess : 0;
  // The third key input encodes the phase and whether a guess was given. Vapour without a guess
  // gives 20, and liquid with a guess gives 11.
  const double key3 = static_cast<int>(phase) * 10 + (guess > 0 ? 1 : 0);
  // Only requests without a volume guess are served from the cache, so a guessed flash always
  // reaches the library.
  if (UseCache && FlashKey.Matches(25, T, P, key3) && (guess == 0)) return true;
  if (IsNA(T) || IsNA(P)) return false;
  Inputs[0] = 25;
  Inputs[1] = T;
  Inputs[2] = P / 1000;
  int next = AppendComposition(3);
  Inputs[static_cast<std::size_t>(next++)] = static_cast<int>(phase);
  Inputs[static_cast<std::size_t>(next++)] = guess > 0 ? 1 : 0;
  Inputs[static_cast<std::size_t>(next++)] = guess > 0 ? MolarDensity(guess) : 0;
  if (!Call(0, next)) return false;
  const double* Y = Outputs();
  // This fills FlashState but not the phase compositions, so MassQuality still sees those from the
  // last Flash.
  FlashState = {Y[0], 1000 * Y[1], Y[3] / MolarMass, ToMass(Y[5]), ToMass(Y[6]), ToMass(Y[7]), ToMass(Y[8]), Y[9], Y[10]};
  FlashKey = {25, T, P, key3, true};
  return true;
}

bool TRefProp::Transport(double T, double v) {
  if (IsNA(T) || IsNA(v)) return false;
  Inputs[0] = 9;
  Inputs[1] = T;
  Inputs[2] = MolarDensity(v);
  if (!Call(0, AppendComposition(3))) return false;
  // The first output is divided by 1,000,000 before it is stored as the viscosity.
  TransportState = {Outputs()[0] / 1000000, Outputs()[1]};
  return true;
}

double TRefProp::MassQuality() {
  Inputs[0] = 29;
  // Sends the quality from the last flash together with its liquid and vapour compositions. That
  // is 2 + 2n inputs, and the library returns the quality on a mass basis.
  Inputs[1] = FlashState.quality;
  int next = 2;
  for (int i = 1; i <= ComponentCount; ++i) Inputs[static_cast<std::size_t>(next++)] = LiquidComposition[i];
  for (int i = 1; i <= ComponentCount; ++i) Inputs[static_cast<std::size_t>(next++)] = VaporComposition[i];
  if (!Call(0, next)) return RefrigNA;
  return Outputs()[0];
}

bool TRefProp::FlashIsSaturatedLiquidBelow(double value, double critical) const {
  // A flash landing within 1e-8 of zero quality below the critical value lets the vapour-side
  // callers switch to dew-point values.
  return std::fabs(FlashState.quality) < 1e-8 && value < critical;
}

double TRefProp::DewPressure(double T) { return SaturationAtT(T) ? DewState.P : RefrigNA; }

// The slope of the dew line from a central difference of the dew pressure.
double TRefProp::DewPressureSlope(double T) {
  constexpr double dT = 0.01;
  const double upper = DewPressure(T + dT);
  const double lower = DewPressure(T - dT);
  if (IsNA(upper) || IsNA(lower)) return RefrigNA;
  // A central difference with dT = 0.01: 1002000 and 998000 give 4000 / 0.02 = 200000.
  return (upper - lower) / (2 * dT);
}

double TRefProp::Pressure(bool Vapor, double T, double v) {
  if (!Flash(2, T, v)) return RefrigNA;
  // A vapour request whose flash came back at zero quality below Tc is answered from the dew line
  // at T.
  if (Vapor && FlashIsSaturatedLiquidBelow(T, CriticalTemperature)) return DewPressure(T);
  return FlashState.P;
}

double TRefProp::Enthalpy(bool Vapor, double T, double v) {
  if (!Flash(2, T, v)) return RefrigNA;
  if (Vapor && FlashIsSaturatedLiquidBelow(T, CriticalTemperature)) return SatVaporEnthalpy(T, -1);
  return FlashState.h;
}

double TRefProp::Entropy(bool Vapor, double T, double v) {
  if (!Flash(2, T, v)) return RefrigNA;
  if (Vapor && FlashIsSaturatedLiquidBelow(T, CriticalTemperature)) return SatVaporEntropy(T, -1);
  return FlashState.s;
}

double TRefProp::VaporViscosity(double T, double P) {
  if (!PhaseFlash(T, P, TPhase::Vapour, -1) || !Transport(FlashState.T, FlashState.v)) return RefrigNA;
  return TransportState.Viscosity;
}

double TRefProp::VaporConductivity(double T, double P) {
  if (!PhaseFlash(T, P, TPhase::Vapour, -1) || !Transport(FlashState.T, FlashState.v)) return RefrigNA;
  return TransportState.Conductivity;
}

double TRefProp::SatLiquidVolume(double T) { return SaturationAtT(T) ? BubbleState.v : RefrigNA; }

double TRefProp::SatLiquidViscosity(double T) {
  // The dew-pressure call runs a saturation at T, which fills BubbleState as well. Transport then
  // runs at the bubble-point T and v.
  if (!(DewPressure(T) > 0) || !Transport(BubbleState.T, BubbleState.v)) return RefrigNA;
  return TransportState.Viscosity;
}

double TRefProp::SatLiquidConductivity(double T) {
  if (!(DewPressure(T) > 0) || !Transport(BubbleState.T, BubbleState.v)) return RefrigNA;
  return TransportState.Conductivity;
}

double TRefProp::LatentHeat(double T) {
  if (!SaturationAtT(T)) return RefrigNA;
  // For a blend, the bubble and dew points at the same T lie at different pressures. Re-saturating
  // at the dew pressure puts both sides at one pressure before they are subtracted.
  if (ComponentCount > 1 && !SaturationAtP(DewState.P)) return RefrigNA;
  return DewState.h - BubbleState.h;
}

double TRefProp::DewTemperature(double P, double) { return SaturationAtP(P) ? DewState.T : RefrigNA; }
double TRefProp::SatVaporVolume(double T, double) { return SaturationAtT(T) ? DewState.v : RefrigNA; }
double TRefProp::SatVaporEnthalpy(double T, double) { return SaturationAtT(T) ? DewState.h : RefrigNA; }
double TRefProp::SatVaporEntropy(double T, double) { return SaturationAtT(T) ? DewState.s : RefrigNA; }
double TRefProp::SatVaporVolumeP(double P, double, double) { return SaturationAtP(P) ? DewState.v : RefrigNA; }
double TRefProp::SatVaporEnthalpyP(double P, double, double) { return SaturationAtP(P) ? DewState.h : RefrigNA; }
double TRefProp::SatVaporEntropyP(double P, double, double) { return SaturationAtP(P) ? DewState.s : RefrigNA; }

TStateTV TRefProp::StateFromPS(double s, double P, bool Vapor, double, double) {
  if (!Flash(4, P, s)) return {};
  // Here the zero-quality test compares pressures, so a vapour request below Pc is answered from
  // the dew point at P.
  if (Vapor && FlashIsSaturatedLiquidBelow(P, CriticalPressure)) {
    if (!SaturationAtP(P)) return {};
    return {DewState.T, DewState.v};
  }
  return {FlashState.T, FlashState.v};
}

TStateTV TRefProp::StateFromPH(double h, double P, bool Vapor, double, double) {
  if (!Flash(3, P, h)) return {};
  if (Vapor && FlashIsSaturatedLiquidBelow(P, CriticalPressure)) {
    if (!SaturationAtP(P)) return {};
    return {DewState.T, DewState.v};
  }
  return {FlashState.T, FlashState.v};
}

// The base Newton, started at the gas volume R T / Pm whatever the phase.
TStateTV TRefProp::StateFromHS(double h, double s, bool Vapor, double TGuess, double VGuess) {
  const double T = TGuess > 0 ? TGuess : CriticalTemperature;
  // The pressure is the mean of the triple and critical pressures. With a gas constant of 100, T =
  // 350 and Pm = 2,000,000, the starting v is 0.0175.
  const double Pm = (GetTriplePressure() + CriticalPressure) / 2;
  const double v = VGuess > 0 ? VGuess : SpecificGasConstant() * T / Pm;
  return TRefrigerant::StateFromHS(h, s, Vapor, T, v);
}

double TRefProp::TemperatureFromPV(bool Vapor, double v, double P, double TGuess) {
  // The ideal-gas temperature P v / R is the default start.
  double start = TGuess > 0 ? TGuess : P * v / SpecificGasConstant();
  // A dense state, v < 1.5 Vc (for example 0.0025 against Vc = 0.002), starts at Tc even when a
  // guess was given.
  if (v < 1.5 * CriticalVolume) start = CriticalTemperature;
  return TRefrigerant::TemperatureFromPV(Vapor, v, P, start);
}

double TRefProp::Volume(bool Vapor, double T, double P, double) {
  if (!Flash(1, T, P)) return RefrigNA;
  if (Vapor && FlashIsSaturatedLiquidBelow(T, CriticalTemperature)) return SatVaporVolume(T, -1);
  return FlashState.v;
}

double TRefProp::VolumeFromTS(bool Vapor, double T, double s, double VGuess) {
  double start = VGuess > 0 ? VGuess : CriticalVolume;
  // Below 0.95 Tc the start is the volume at the dew pressure of T, which replaces any volume
  // guess.
  if (T < 0.95 * CriticalTemperature) start = Volume(Vapor, T, DewPressure(T), -1);
  return TRefrigerant::VolumeFromTS(Vapor, T, s, start);
}

double TRefProp::EnthalpyPT(bool Vapor, double T, double P, double) {
  if (!Flash(1, T, P)) return RefrigNA;
  if (Vapor && FlashIsSaturatedLiquidBelow(T, CriticalTemperature)) return SatVaporEnthalpy(T, -1);
  return FlashState.h;
}

double TRefProp::EntropyPT(bool Vapor, double T, double P, double) {
  if (!Flash(1, T, P)) return RefrigNA;
  if (Vapor && FlashIsSaturatedLiquidBelow(T, CriticalTemperature)) return SatVaporEntropy(T, -1);
  return FlashState.s;
}

double TRefProp::Cp(double T, double P, double VGuess) {
  // A vapour-phase flash is tried first. A plain (T, P) flash is the fallback.
  if (!PhaseFlash(T, P, TPhase::Vapour, VGuess) && !Flash(1, T, P)) return RefrigNA;
  return FlashState.cp;
}

double TRefProp::Cv(double T, double v) {
  const double P = Pressure(true, T, v);
  // P comes from the (T, v) flash, then a vapour-phase flash at (T, P) is tried, with the (T, v)
  // flash as the fallback.
  if (!PhaseFlash(T, P, TPhase::Vapour, -1) && !Flash(2, T, v)) return RefrigNA;
  return FlashState.cv;
}

double TRefProp::SpeedOfSound(double T, double, double P) { return Flash(1, T, P) ? FlashState.w : RefrigNA; }

double TRefProp::IsentropicExponent(double T, double v) {
  const double P = Pressure(true, T, v);
  if (IsNA(P) || P == 0) return RefrigNA;
  // cp and cv are taken from the flash that Pressure just ran, before DPDv is asked for the slope.
  const double cp = FlashState.cp;
  const double cv = FlashState.cv;
  const double slope = DPDv(T, v);
  if (IsNA(slope) || cv == 0) return RefrigNA;
  // k = -(v/P)(cp/cv)(dP/dv). With v = 0.1, P = 1e5, cp/cv = 1.2 and dP/dv = -1e6, k = 1.2.
  return RefrigResult(-(v / P) * (cp / cv) * slope);
}

double TRefProp::SatLiquidEnthalpy(double T, double) { return BubblePressure(T) > 0 ? BubbleState.h : RefrigNA; }
double TRefProp::SatLiquidEntropy(double T, double) { return BubblePressure(T) > 0 ? BubbleState.s : RefrigNA; }
double TRefProp::SatLiquidEnthalpyP(double P, double, double) {
  // BubbleTemperature runs a saturation at P, and its BubbleState supplies the returned value.
  return BubbleTemperature(P, -1) > 0 ? BubbleState.h : RefrigNA;
}
double TRefProp::SatLiquidEntropyP(double P, double, double) {
  return BubbleTemperature(P, -1) > 0 ? BubbleState.s : RefrigNA;
}
double TRefProp::BubbleTemperature(double P, double) { return SaturationAtP(P) ? BubbleState.T : RefrigNA; }
double TRefProp::SatLiquidVolumeP(double P, double) { return BubbleTemperature(P, -1) > 0 ? BubbleState.v : RefrigNA; }
double TRefProp::BubblePressure(double T) { return SaturationAtT(T) ? BubbleState.P : RefrigNA; }
double TRefProp::LiquidVolume(double T, double P, double) { return Flash(1, T, P) ? FlashState.v : RefrigNA; }

TStateTV TRefProp::LiquidStateFromPS(double s, double P, double, double) {
  if (!Flash(4, P, s)) return {};
  return {FlashState.T, FlashState.v};
}

// The saturated liquid's cp: a liquid-phase flash at the bubble point.
double TRefProp::SatLiquidCp(double T, double) {
  if (!(BubblePressure(T) > 0)) return RefrigNA;
  const TSatSide bubble = BubbleState;
  // The bubble volume passes as a guess, so this liquid-phase flash never comes from the cache.
  return PhaseFlash(bubble.T, bubble.P, TPhase::Liquid, bubble.v) ? FlashState.cp : RefrigNA;
}

TQualityAtT TRefProp::QualityFromPH(double P, double h, double) {
  if (!Flash(3, P, h)) return {};
  // The temperature is the flash result. The quality is the mass quality from that flash's phase
  // compositions.
  return {FlashState.T, MassQuality()};
}

TQualityAtT TRefProp::QualityFromPS(double P, double s, double) {
  if (!Flash(4, P, s)) return {};
  return {FlashState.T, MassQuality()};
}

TQualityAtP TRefProp::QualityFromTH(double T, double h) {
  // P is returned even when it is not positive, with RefrigNA as the quality. MassQuality uses the
  // compositions of the most recent Flash.
  const double P = PressureFromTH(true, h, T, -1);
  if (!(P > 0)) return {P, RefrigNA};
  return {P, MassQuality()};
}

// The quality comes from the (T, P) flash through MassQuality, or is RefrigNA if that flash fails.
double TRefProp::QualityFromTP(double T, double P) { return Flash(1, T, P) ? MassQuality() : RefrigNA; }

}  // namespace quelvor
