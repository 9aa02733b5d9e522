/*
 * Prepares the process before the window: the built-in fluids are registered in the main program's
 * order and the program and per-user folders are found. TQuelvorStartup then installs the text and
 * unit translators, reads the language from the settings file and only after that registers the
 * standard conversions. The destructor undoes these registrations in reverse order, so the object
 * must outlive every user of translated texts or conversions.
 */
#include "app/engine/UQuelvorStartup.h"

#include <utility>

#include "app/engine/ULanguageSetting.h"
#include "app/engine/UQuelvorCommon.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/CvlkQuelvorPure.h"
#include "core/CvlkQuelvorSolution.h"
#include "core/UvlkConvUtils.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkFileUtil.h"
#include "core/vlkSHFolder.h"
#include "core/vlkTranslate.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"

namespace quelvor {

namespace {

std::string WithSlash(std::string folder) {
  // An empty folder stays empty, so an unknown per-user folder keeps User empty; for example
  // "/opt/q" becomes "/opt/q/", and "/opt/q/" is left unchanged.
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
  RegisterBuiltInFluids(TFluidRegistrationOrder::MainProgram, units);
}

TQuelvorFolders LocateQuelvorFolders() {
  const UserDataFolder user = LocateUserDataFolder(UserDataSubPath, true);
  TQuelvorFolders folders{WithSlash(GetProgramFolder()), WithSlash(user.path)};
  // Any access other than ReadWrite counts as read-only, so an unusable folder sets both flags.
  folders.UserReadOnly = user.access != TUserFolderAccess::ReadWrite;
  folders.UserUnusable = user.access == TUserFolderAccess::Unusable;
  folders.UserError = user.error;
  return folders;
}

std::string UserFolderNotice(const TQuelvorFolders& folders) {
  // An unusable folder takes precedence over a read-only one; its message is rebuilt from the
  // stored path and errno and followed by what the program does without the folder.
  if (folders.UserUnusable)
    return UnusableUserFolderProblem({folders.User, TUserFolderAccess::Unusable, folders.UserError}) + "\n\r" +
           TranslateText(N_("The program starts with its default settings and without your links, and no change you "
                            "make is saved."));
  if (folders.UserReadOnly) return ReadOnlyUserFolderNotice(folders.User);
  return {};
}

std::string ProgramFluidsFolder(const TQuelvorFolders& folders) { return folders.Program + "Fluids"; }

std::string LocaleFolder(const TQuelvorFolders& folders) { return folders.Program + "locale"; }

// The member order folders_, settingsFile_, catalogues_ lets settingsFile_ be built from
// folders_.User after folders_ has been moved in.
TQuelvorStartup::TQuelvorStartup(TQuelvorFolders folders)
    : folders_(std::move(folders)),
      settingsFile_(folders_.User + std::string(SettingsFileName)),
      catalogues_(std::string(kMainTextDomain)) {
  RegisterProgramFluids();
  catalogues_.AddDomain(std::string(kUnitsTextDomain));
  // The translator captures this, so the destructor must clear it before the catalogues are
  // destroyed.
  SetTextTranslator(
      [this](std::string_view domain, std::string_view text) { return catalogues_.Translate(domain, text); });
  // Unit descriptions come from their own domain.
  SetConvTranslator([](std::string_view text) { return TranslateTextIn(kUnitsTextDomain, text); });
  std::string language;
  try {
    // Nothing is read from a per-user folder that cannot be used.
    if (!folders_.UserUnusable) language = ReadLanguageID(settingsFile_);
  } catch (const EvlkFileError&) {
    // An unreadable settings file: the environment's language. The window
    // reads the same file and names it in its message.
  }
  SelectLanguage(language);
  // Descriptions are translated texts: registered after the language.
  EnsureStdConversions(ProgramTonSymbol);
}

TQuelvorStartup::~TQuelvorStartup() {
  UnregisterStdConversions();
  SetConvTranslator({});
  SetTextTranslator({});
}

void TQuelvorStartup::SelectLanguage(const std::string& code) {
  TCatalogueEnvironment environment = DefaultCatalogueEnvironment();
  // No code chosen: the platform's choice, the environment's language.
  catalogues_.SelectLanguage(LocaleFolder(folders_), code.empty() ? environment.LanguageCode() : code);
  // Fluid-type names follow the same language.
  environment.LanguageCode = [code = catalogues_.CurrentCode()] { return code; };
  FluidsList().SetEnvironment(std::move(environment));
}

}  // namespace quelvor
