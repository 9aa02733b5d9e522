// The data-fit program: the texts in the language of the desktop program's
// settings (else the environment's), the folders of documents and fit-fluid
// files, the document pass phrase from the per-user "QuelvorFit.ini", then
// the main window and the message loop. Settings that cannot be read leave
// their defaults and are reported once the window shows.

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/engine/ULanguageSetting.h"
#include "app/engine/UQuelvorCommon.h"
#include "app/engine/UQuelvorStartup.h"
#include "app/engine/UTranslationCatalogues.h"
#include "controls/vlkGuardedApplication.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkNumberFormat.h"
#include "controls/vlkPlainTextPolicy.h"
#include "controls/vlkQtText.h"
#include "core/CvlkQuelvor.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkFileUtil.h"
#include "core/vlkPrivateTemp.h"
#include "core/vlkSHFolder.h"
#include "fit/MQuelvorFit.h"

int main(int argc, char** argv) {
  using namespace quelvor;
  // Before the GUI library and the printer spool make files by name there.
  KeepTemporaryFilesPrivate();
  const std::string program = AddTrailingBackslash(GetProgramFolder());
  const UserDataFolder user = LocateUserDataFolder(UserDataSubPath, true);
  // Nothing is read from a per-user folder that cannot be used: one notice
  // says why, in place of one about each of its files.
  const std::string userFolder =
      user.path.empty() || user.access == TUserFolderAccess::Unusable ? std::string() : AddTrailingBackslash(user.path);

  TTranslationCatalogues catalogues{std::string(kMainTextDomain)};
  catalogues.AddDomain("QuelvorFit");
  catalogues.AddDomain(std::string(kUnitsTextDomain));
  SetTextTranslator([&catalogues](std::string_view domain, std::string_view text) {
    return catalogues.Translate(domain, text);
  });
  // Unit descriptions come from their own domain, as in the desktop program.
  SetConvTranslator([](std::string_view text) { return TranslateTextIn(kUnitsTextDomain, text); });
  // Settings that cannot be read leave the defaults, and the user is told
  // which file and why, in the language finally chosen.
  const std::string languageFile = userFolder.empty() ? std::string() : userFolder + std::string(SettingsFileName);
  std::string language;
  bool languageUnreadable = false;
  try {
    if (!languageFile.empty()) language = ReadLanguageID(languageFile);
  } catch (const EvlkFileError&) {
    languageUnreadable = true;
  }
  if (language.empty()) language = DefaultCatalogueEnvironment().LanguageCode();
  catalogues.SelectLanguage(program + "locale", language);
  std::vector<std::string> notices;
  if (languageUnreadable) {
    try {
      ReadLanguageID(languageFile);
    } catch (const EvlkFileError& e) {
      notices.push_back(UnreadableSettingsNotice(languageFile, e.what()));
    }
  }
  // A trade name of a built-in fluid is warned about at save.
  RegisterProgramFluids();
  std::vector<TFluidListItem> builtIn;
  ListTradeNames(builtIn);
  std::vector<std::string> builtInTradeNames;
  for (const TFluidListItem& item : builtIn) builtInTradeNames.push_back(item.Text);

  int result = 0;
  {
    TvlkGuardedApplication application(argc, argv);
    InstallPlainTextPolicy(application);
    AdoptDesktopNumberFormat();
    QApplication::setApplicationName("QuelvorFit");
    QTranslator libraryTexts;
    if (!catalogues.CurrentCode().empty() &&
        libraryTexts.load(QString::fromStdString("qtbase_" + catalogues.CurrentCode()),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QApplication::installTranslator(&libraryTexts);
    const TFitFolders folders = DefaultFitFolders(program, userFolder);
    if (std::string notice = FitFoldersNotice(user, folders); !notice.empty())
      notices.insert(notices.begin(), std::move(notice));
    std::string passPhraseNotice;
    const std::string passPhrase = ReadDocumentPassPhrase(
        userFolder.empty() ? std::string() : userFolder + std::string(FitSettingsFileName), &passPhraseNotice);
    if (!passPhraseNotice.empty()) notices.push_back(passPhraseNotice);
    TFormQuelvorFit window(folders, passPhrase);
    window.Document().SetBuiltInTradeNames(builtInTradeNames);
    window.show();
    for (const std::string& notice : notices) PlatformMessageBoxes().Error(&window, ToQString(notice));
    result = QApplication::exec();
  }
  SetConvTranslator({});
  SetTextTranslator({});
  return result;
}
