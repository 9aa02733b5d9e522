#pragma once
// The start-up of the desktop program before its window: the built-in fluids
// registered in the program's order, the per-user folder and the language
// read from its settings file, and the conversion families registered (after
// the language, whose texts they carry). The families are unregistered when
// the object goes, after the window.

#include <functional>
#include <string>

namespace quelvor {

// Registers the built-in coolants as the program lists them: the three ice
// slurries, carbon dioxide, Freezium, then the ready-mixed products.
void RegisterProgramFluids();

struct TQuelvorFolders {
  std::string Program;  // with a trailing '/'
  std::string User;     // per-user folder, with a trailing '/'
  std::string Notice;   // set when the per-user folder could not be had
};

// The running program's folder and the per-user folder (created when missing).
TQuelvorFolders LocateQuelvorFolders();

// The fluids folder beside the program.
std::string ProgramFluidsFolder(const TQuelvorFolders& folders);

class TQuelvorStartup {
 public:
  // Applies a language code read from the settings file ("" when none is
  // chosen); the program installs its catalogues through it.
  using LanguageSelector = std::function<void(const std::string& code)>;

  explicit TQuelvorStartup(TQuelvorFolders folders, const LanguageSelector& selectLanguage = {});
  ~TQuelvorStartup();
  TQuelvorStartup(const TQuelvorStartup&) = delete;
  TQuelvorStartup& operator=(const TQuelvorStartup&) = delete;

  const TQuelvorFolders& Folders() const { return folders_; }
  const std::string& SettingsFile() const { return settingsFile_; }
  const std::string& LanguageCode() const { return languageCode_; }

 private:
  TQuelvorFolders folders_;
  std::string settingsFile_;
  std::string languageCode_;
};

}  // namespace quelvor
