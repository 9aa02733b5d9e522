#pragma once
// The start-up of the desktop program before its window: the built-in fluids
// registered in the program's order, the translation domains ("Quelvor" the
// default, "VLKUnits" for unit texts), the per-user folder and the language
// read from its settings file, and the conversion families registered (after
// the language, whose texts they carry). The families are unregistered and
// the translations removed when the object goes, after the window.

#include <string>

#include "app/engine/UTranslationCatalogues.h"

namespace quelvor {

// Registers the built-in coolants as the program lists them: the three ice
// slurries, carbon dioxide, Freezium, then the ready-mixed products.
void RegisterProgramFluids();

struct TQuelvorFolders {
  std::string Program;  // with a trailing '/'
  std::string User;     // per-user folder, with a trailing '/'; empty when none is known
  // The per-user folder cannot be written: nothing is saved there.
  bool UserReadOnly = false;
  // It cannot be read either (or none is known; UserReadOnly is set too):
  // nothing is read from it, the program runs on its defaults.
  bool UserUnusable = false;
  int UserError = 0;  // the errno value of either
};

// The running program's folder and the per-user folder (created when missing).
TQuelvorFolders LocateQuelvorFolders();

// What the user is told once about a per-user folder that cannot be written
// or used, in the current language; empty when it serves.
std::string UserFolderNotice(const TQuelvorFolders& folders);

// The fluids folder beside the program.
std::string ProgramFluidsFolder(const TQuelvorFolders& folders);

// The catalogues' folder under the program folder.
std::string LocaleFolder(const TQuelvorFolders& folders);

class TQuelvorStartup {
 public:
  // Every text is looked up in the program's catalogues from here on, in the
  // settings file's language (the environment's when none is chosen).
  explicit TQuelvorStartup(TQuelvorFolders folders);
  ~TQuelvorStartup();
  TQuelvorStartup(const TQuelvorStartup&) = delete;
  TQuelvorStartup& operator=(const TQuelvorStartup&) = delete;

  const TQuelvorFolders& Folders() const { return folders_; }
  const std::string& SettingsFile() const { return settingsFile_; }
  // The code of the catalogues in use; empty for the built-in English.
  const std::string& LanguageCode() const { return catalogues_.CurrentCode(); }
  TTranslationCatalogues& Catalogues() { return catalogues_; }
  // Selects another language for every text and the fluid-type names.
  void SelectLanguage(const std::string& code);

 private:
  TQuelvorFolders folders_;
  std::string settingsFile_;
  TTranslationCatalogues catalogues_;
};

}  // namespace quelvor
