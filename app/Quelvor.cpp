// The desktop program: start-up in the order the program relies on (fluids,
// translation domains, per-user folder and language, conversion families,
// then the window), the message loop, and the conversion families
// unregistered at the end.

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/engine/UQuelvorStartup.h"
#include "app/MQuelvor.h"
#include "controls/vlkGuardedApplication.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkNumberFormat.h"
#include "controls/vlkPlainTextPolicy.h"
#include "controls/vlkQtText.h"
#include "core/vlkPrivateTemp.h"

int main(int argc, char** argv) {
  using namespace quelvor;
  // Before the GUI library and the printer spool make files by name there.
  KeepTemporaryFilesPrivate();
  TQuelvorStartup startup(LocateQuelvorFolders());
  int result = 0;
  {
    TvlkGuardedApplication application(argc, argv);
    InstallPlainTextPolicy(application);
    AdoptDesktopNumberFormat();
    // The widget library's own texts (standard buttons, file dialogs) in the same language.
    QTranslator libraryTexts;
    const auto loadLibraryTexts = [&] {
      QApplication::removeTranslator(&libraryTexts);
      if (!startup.LanguageCode().empty() &&
          libraryTexts.load(QString::fromStdString("qtbase_" + startup.LanguageCode()),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&libraryTexts);
      }
    };
    loadLibraryTexts();
    TFormQuelvor window(startup.Folders());
    window.SetLanguageCode(startup.LanguageCode());
    window.CurrentLanguage = [&] { return startup.LanguageCode(); };
    window.SelectLanguage = [&](const std::string& code) {
      startup.SelectLanguage(code);
      loadLibraryTexts();
    };
    window.show();
    window.ShowStartupProblems();
    result = QApplication::exec();
  }
  return result;
}
