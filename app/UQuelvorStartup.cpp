/*
 * Prepares the program before its window: registers the built-in fluids, reads the language from
 * the settings file in the user folder and applies it, then registers the standard unit
 * conversions, which the destructor unregisters. The constructor does these in that order because
 * the conversions' descriptions are translated.
 */
#include "app/UQuelvorStartup.h"

#include <utility>

#include "app/ULanguageSetting.h"
#include "app/UQuelvorCommon.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/CvlkQuelvorPure.h"
#include "core/CvlkQuelvorSolution.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkFileUtil.h"
#include "core/vlkSHFolder.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"

namespace quelvor {

namespace {

std::string WithSlash(std::string folder) {
  // An empty folder stays empty rather than turning into the root "/".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

void RegisterProgramFluids() {
  TBuiltInFluidUnits units;
  units.IceSlurries = [] { RegisterIceSlurryFluids(); };
  units.CarbonDioxide = [] { RegisterRefrigerantFluids(); };
  units.Solutions = [] { RegisterSolutionFluids(); };
  units.PureProducts = [] { RegisterPureFluids(); };
  // The four lambdas only say how each group registers; the order is left to RegisterBuiltInFluids
  // with the MainProgram order.
  RegisterBuiltInFluids(TFluidRegistrationOrder::MainProgram, units);
}

TQuelvorFolders LocateQuelvorFolders() {
  const UserDataFolder user = LocateUserDataFolder(UserDataSubPath, true);
  // Both folders end in a slash, so names are appended directly, e.g. program folder "/opt/q/"
  // gives "/opt/q/Fluids".
  return {WithSlash(GetProgramFolder()), WithSlash(user.path), user.notice};
}

std::string ProgramFluidsFolder(const TQuelvorFolders& folders) { return folders.Program + "Fluids"; }

TQuelvorStartup::TQuelvorStartup(TQuelvorFolders folders, const LanguageSelector& selectLanguage)
    : folders_(std::move(folders)), settingsFile_(folders_.User + std::string(SettingsFileName)) {
  RegisterProgramFluids();
  languageCode_ = ReadLanguageID(settingsFile_);
  // Without a selector the language code is still read and kept, but nothing is applied.
  if (selectLanguage) selectLanguage(languageCode_);
  // Descriptions are translated texts: registered after the language.
  EnsureStdConversions(ProgramTonSymbol);
}

TQuelvorStartup::~TQuelvorStartup() { UnregisterStdConversions(); }

}  // namespace quelvor
