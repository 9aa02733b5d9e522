/*
 * Keeps one on/off flag per notepad entry and stores them in the settings ini file. The Switches
 * table pairs each ini key with a label marked for translation, a pointer to the matching member
 * of TNotepadPreferences and a flag that is true only on the B-prefixed rows. Loading, saving and
 * saving changes all walk that one table, so a new member needs a new row or it is never read or
 * written. A key missing from the file loads as true. SaveNotepadPreferenceChanges writes only the
 * keys that differ, under a file lock.
 */
#include "app/engine/UNotepadPreferences.h"

#include "app/engine/UFileLock.h"
#include "core/CvlkSafeIniFile.h"
#include "core/vlkTranslate.h"

namespace quelvor {
namespace {

using P = TNotepadPreferences;

// The std::array has NotepadSwitchCount elements, so a row beyond that count fails to compile.
// Keys must be unique within the section: two rows sharing a key would read and write the same ini
// value. N_ only marks a label for the translation catalogue, so the text stored here is still the
// untranslated one.
constexpr std::array<TNotepadSwitch, NotepadSwitchCount> Switches = {{
    {"BPropGen", N_("General"), &P::BPropGen, true},
    {"FluidName", N_("Fluid name"), &P::FluidName, false},
    {"FluidType", N_("Fluid type"), &P::FluidType, false},
    {"BPropInput", N_("Input"), &P::BPropInput, true},
    {"T", N_("Temperature"), &P::T, false},
    {"X", N_("Concentration"), &P::X, false},
    {"TFreeze", N_("Freezing point temperature"), &P::TFreeze, false},
    {"Ice", N_("Ice contration"), &P::Ice, false},
    {"Q", N_("Quality"), &P::Q, false},
    {"BPropCalc", N_("Calculated properties:"), &P::BPropCalc, true},
    {"Rho", N_("Density"), &P::Rho, false},
    {"Cp", N_("Specific heat"), &P::Cp, false},
    {"Cond", N_("Conductivity"), &P::Cond, false},
    {"Mu", N_("Dynamic viscosity"), &P::Mu, false},
    {"Nu", N_("Kinematic viscosity"), &P::Nu, false},
    {"Fusion", N_("Heat of fusion"), &P::Fusion, false},
    {"XCFInit", N_("Initial carrier fluid concentration"), &P::XCFInit, false},
    {"XCF", N_("Carrier fluid concentration"), &P::XCF, false},
    {"TGlide", N_("Temperature glide"), &P::TGlide, false},
    {"PSat", N_("Saturation pressure"), &P::PSat, false},
    {"BCalcInpGen", N_("General"), &P::BCalcInpGen, true},
    {"CFluidName", N_("Fluid name"), &P::CFluidName, false},
    {"CFluidType", N_("Fluid type"), &P::CFluidType, false},
    {"BCalcInpIn", N_("Input (inlet condition)"), &P::BCalcInpIn, true},
    {"CT", N_("Temperature"), &P::CT, false},
    {"CX", N_("Concentration"), &P::CX, false},
    {"CTFreeze", N_("Freezing point temperature"), &P::CTFreeze, false},
    {"CXIce", N_("Ice contration"), &P::CXIce, false},
    {"CQ", N_("Quality"), &P::CQ, false},
    {"CU", N_("Velocity"), &P::CU, false},
    {"CM", N_("Massflow"), &P::CM, false},
    {"CV", N_("Volumeflow"), &P::CV, false},
    {"CD", N_("Diameter"), &P::CD, false},
    {"CEps", N_("Roughness"), &P::CEps, false},
    {"CL", N_("Length"), &P::CL, false},
    {"CPipeType", N_("Pipe type"), &P::CPipeType, false},
    {"CFittings", N_("List of fittings added"), &P::CFittings, false},
    {"BCalcCap", N_("Capacity calculation"), &P::BCalcCap, true},
    {"CCap", N_("Capacity"), &P::CCap, false},
    {"CDT", N_("Temperature difference"), &P::CDT, false},
    {"CH", N_("Heat transfer coefficient"), &P::CH, false},
    {"CDTlm", N_("Necessary log mean temp. diff. wall-fluid"), &P::CDTlm, false},
    {"CTOut", N_("Temperature, out"), &P::CTOut, false},
    {"CXin", N_("Inlet carrier fluid concentration"), &P::CXin, false},
    {"CXOut", N_("Outlet carrier fluid concentration"), &P::CXOut, false},
    {"CTGlide", N_("Temperature glide"), &P::CTGlide, false},
    {"CXIceOut", N_("Outlet ice concentration"), &P::CXIceOut, false},
    {"CNRecirc", N_("Recirculation number"), &P::CNRecirc, false},
    {"CQout", N_("Quality out"), &P::CQout, false},
    {"BCalcDpGen", N_("General"), &P::BCalcDpGen, true},
    {"CRe", N_("Reynolds number"), &P::CRe, false},
    {"Cf", N_("Friction factor"), &P::Cf, false},
    {"CLeq", N_("Total equivalent length"), &P::CLeq, false},
    {"CLFit", N_("Equivalent length of fittings"), &P::CLFit, false},
    {"BCalcDpTot", N_("Total"), &P::BCalcDpTot, true},
    {"CdP", N_("Pressure drop"), &P::CdP, false},
    {"CdPm", N_("Pressure drop in fluid column"), &P::CdPm, false},
    {"CdPl", N_("Pressure drop per unit length"), &P::CdPl, false},
    {"CdPdT", N_("Pressure drop as temperature difference (two-phase fluids)"), &P::CdPdT, false},
    {"CW", N_("Hydraulic pump power"), &P::CW, false},
    {"BCalcDpPipe", N_("Pipe alone (if any fittings)"), &P::BCalcDpPipe, true},
    {"CPdP", N_("Pressure drop"), &P::CPdP, false},
    {"CPdPm", N_("Pressure drop in fluid column"), &P::CPdPm, false},
    {"CPdPl", N_("Pressure drop per unit length"), &P::CPdPl, false},
    {"CPdPdT", N_("Pressure drop as temperature difference (two-phase fluids)"), &P::CPdPdT, false},
    {"CPW", N_("Hydraulic pump power"), &P::CPW, false},
    {"BCalcDpFit", N_("Fittings alone (if any fittings)"), &P::BCalcDpFit, true},
    {"CFdP", N_("Pressure drop"), &P::CFdP, false},
    {"CFdPm", N_("Pressure drop in fluid column"), &P::CFdPm, false},
    {"CFdPl", N_("Pressure drop per unit length"), &P::CFdPl, false},
    {"CFdPdT", N_("Pressure drop as temperature difference (two-phase fluids)"), &P::CFdPdT, false},
    {"CFW", N_("Hydraulic pump power"), &P::CFW, false},
}};

}  // namespace

// Hands out the same table as a fixed-extent view, in row order, so callers can read keys, labels
// and members without copying it.
std::span<const TNotepadSwitch, NotepadSwitchCount> NotepadSwitches() { return Switches; }

void TNotepadPreferences::LoadFromIni(const TvlkSafeIniFile& ini) {
  // Each member is reached through its member pointer; a key absent from the section reads as
  // true, so a new settings file shows every entry.
  for (const TNotepadSwitch& item : Switches) this->*item.Field = ini.ReadBool(NotepadPreferencesSection, item.Key, true);
}

void TNotepadPreferences::SaveToIni(TvlkSafeIniFile& ini) const {
  for (const TNotepadSwitch& item : Switches) ini.WriteBool(NotepadPreferencesSection, item.Key, this->*item.Field);
}

TNotepadPreferences LoadNotepadPreferences(const std::string& settingsPath) {
  TNotepadPreferences preferences;
  // The ini object is a temporary that is only read, so nothing is written back here.
  preferences.LoadFromIni(TvlkSafeIniFile(settingsPath));
  return preferences;
}

void SaveNotepadPreferences(const std::string& settingsPath, const TNotepadPreferences& preferences) {
  // Opened with owner-only access; SaveToIni writes every key, including those still true, before
  // UpdateFile is called.
  TvlkSafeIniFile ini(settingsPath, TFileAccess::OwnerOnly);
  preferences.SaveToIni(ini);
  ini.UpdateFile();
}

void SaveNotepadPreferenceChanges(const std::string& settingsPath, const TNotepadPreferences& before,
                                  const TNotepadPreferences& after) {
  // Equal preferences take no lock and leave the file untouched.
  if (before == after) return;
  // The lock covers the whole read, change and UpdateFile sequence. Only keys whose value changed
  // are written, so a key another instance changed since before was loaded keeps that instance's
  // value. For example, turning off Rho alone rewrites only "Rho" as false, and a Cp change made
  // elsewhere stays.
  const TFileLock lock(settingsPath);
  TvlkSafeIniFile ini(settingsPath, TFileAccess::OwnerOnly);
  for (const TNotepadSwitch& item : Switches)
    if (before.*item.Field != after.*item.Field) ini.WriteBool(NotepadPreferencesSection, item.Key, after.*item.Field);
  ini.UpdateFile();
}

}  // namespace quelvor
