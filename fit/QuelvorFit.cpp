// The data-fit program: the texts in the language of the desktop program's
// settings (else the environment's), the folders of documents and fit-fluid
// files, the document pass phrase from the per-user "QuelvorFit.ini", then
// the main window and the message loop.

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/UQuelvorCommon.h"
#include "app/ULanguageSetting.h"
#include "app/UTranslationCatalogues.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "core/CvlkQuelvor.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkFileUtil.h"
#include "core/vlkSHFolder.h"
#include "fit/MQuelvorFit.h"

int main(int argc, char** argv) {
  using namespace quelvor;
  const std::string program = AddTrailingBackslash(GetProgramFolder());
  const UserDataFolder user = LocateUserDataFolder(UserDataSubPath, true);
  const std::string userFolder = user.path.empty() ? std::string() : AddTrailingBackslash(user.path);

  TTranslationCatalogues catalogues{std::string(kMainTextDomain)};
  catalogues.AddDomain("QuelvorFit");
  catalogues.AddDomain(std::string(kUnitsTextDomain));
  SetTextTranslator([&catalogues](std::string_view domain, std::string_view text) {
    return catalogues.Translate(domain, text);
  });
  // Unit descriptions come from their own domain, as in the desktop program.
  SetConvTranslator([](std::string_view text) { return TranslateTextIn(kUnitsTextDomain, text); });
  std::string language = userFolder.empty() ? std::string() : ReadLanguageID(userFolder + std::string(SettingsFileName));
  if (language.empty()) language = DefaultCatalogueEnvironment().LanguageCode();
  catalogues.SelectLanguage(program + "locale", language);

  int result = 0;
  {
    QApplication application(argc, argv);
    QApplication::setApplicationName("QuelvorFit");
    QApplication::setApplicationDisplayName(Tr("Quelvor Fitvane"));
    QTranslator libraryTexts;
    if (!catalogues.CurrentCode().empty() &&
        libraryTexts.load(QString::fromStdString("qtbase_" + catalogues.CurrentCode()),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QApplication::installTranslator(&libraryTexts);
    const TFitFolders folders = DefaultFitFolders(program, userFolder);
    const std::string passPhrase =
        ReadDocumentPassPhrase(userFolder.empty() ? std::string() : userFolder + std::string(FitSettingsFileName));
    TFormQuelvorFit window(folders, passPhrase);
    window.show();
    if (!user.notice.empty()) PlatformMessageBoxes().Error(&window, ToQString(user.notice));
    result = QApplication::exec();
  }
  SetConvTranslator({});
  SetTextTranslator({});
  return result;
}
