#pragma once
// Which inputs and results the main window writes to its Notepad: 72
// switches, each named by its key in section [NPPrefs] of "Quelvor.ini".
// Switches whose names begin with "B" turn a whole group on or off; a group
// switch gates its lines without changing the switches in it.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace quelvor {

class TvlkSafeIniFile;

struct TNotepadPreferences {
  // Properties page.
  bool BPropGen = true, FluidName = true, FluidType = true;
  bool BPropInput = true, T = true, X = true, TFreeze = true, Ice = true, Q = true;
  bool BPropCalc = true, Rho = true, Cp = true, Cond = true, Mu = true, Nu = true, Fusion = true, XCFInit = true,
       XCF = true, TGlide = true, PSat = true;
  // Pipe page: inputs.
  bool BCalcInpGen = true, CFluidName = true, CFluidType = true;
  bool BCalcInpIn = true, CT = true, CX = true, CTFreeze = true, CXIce = true, CQ = true, CU = true, CM = true,
       CV = true, CD = true, CEps = true, CL = true, CPipeType = true, CFittings = true;
  // Pipe page: capacity.
  bool BCalcCap = true, CCap = true, CDT = true, CH = true, CDTlm = true, CTOut = true, CXin = true, CXOut = true,
       CTGlide = true, CXIceOut = true, CNRecirc = true, CQout = true;
  // Pipe page: pressure drop.
  bool BCalcDpGen = true, CRe = true, Cf = true, CLeq = true, CLFit = true;
  bool BCalcDpTot = true, CdP = true, CdPm = true, CdPl = true, CdPdT = true, CW = true;
  bool BCalcDpPipe = true, CPdP = true, CPdPm = true, CPdPl = true, CPdPdT = true, CPW = true;
  bool BCalcDpFit = true, CFdP = true, CFdPm = true, CFdPl = true, CFdPdT = true, CFW = true;

  // True when any of the four pressure-drop groups is on.
  bool HasPressureDropItems() const { return BCalcDpGen || BCalcDpTot || BCalcDpPipe || BCalcDpFit; }

  // Read (default true) or write the 72 switches of [NPPrefs] in storage order.
  void LoadFromIni(const TvlkSafeIniFile& ini);
  void SaveToIni(TvlkSafeIniFile& ini) const;

  friend bool operator==(const TNotepadPreferences&, const TNotepadPreferences&) = default;
};

inline constexpr int NotepadSwitchCount = 72;
inline constexpr std::string_view NotepadPreferencesSection = "NPPrefs";

// One switch as the preferences dialog shows it.
struct TNotepadSwitch {
  const char* Key;      // settings key; the dialog's check box is "CB" + Key
  const char* Caption;  // English; translated where shown
  bool TNotepadPreferences::*Field;
  bool IsGroup;  // the check box in a group's caption
};

// The switches in storage order, each group switch before its switches.
std::span<const TNotepadSwitch, NotepadSwitchCount> NotepadSwitches();

// The per-user settings file's [NPPrefs] section, read and written as a whole;
// the file is left readable by the user alone.
TNotepadPreferences LoadNotepadPreferences(const std::string& settingsPath);
// Throws EvlkFileError (the old file is kept then).
void SaveNotepadPreferences(const std::string& settingsPath, const TNotepadPreferences& preferences);
// Writes only the switches that differ between before and after, so that
// switches another running program changed meanwhile are kept (under the
// file's lock, TFileLock, as every writer of the settings file). Throws
// EvlkFileError (also for a file that cannot be read: it is not written then).
void SaveNotepadPreferenceChanges(const std::string& settingsPath, const TNotepadPreferences& before,
                                  const TNotepadPreferences& after);

}  // namespace quelvor
