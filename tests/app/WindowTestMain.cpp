// The window tests need an application object and one start-up of the
// program (fluids registered, conversion families, per-user folder in a
// scratch folder so that no test touches the user's own settings).

#include <QFont>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "controls/vlkGuardedApplication.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkNumberFormat.h"
#include "controls/vlkPlainTextPolicy.h"
#include "tests/app/ProgramFixture.h"

namespace quelvor::testing {

namespace {

const std::string& DataHome() {
  static const std::string home = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "quelvor-window-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data()));
  }();
  return home;
}

}  // namespace

const std::string& ScratchDataHome() { return DataHome(); }

void TFailingBoxes::Error(QWidget*, const QString& text) { ADD_FAILURE() << text.toStdString(); }

TvlkGuardedApplication& GuardedApplication() {
  return dynamic_cast<TvlkGuardedApplication&>(*QCoreApplication::instance());
}

const TQuelvorFolders& ProgramFolders() {
  static const TQuelvorFolders folders = [] {
    ::setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
    TQuelvorFolders located = LocateQuelvorFolders();
    located.Program = std::string(QUELVOR_PROGRAM_DIR) + "/";
    return located;
  }();
  return folders;
}

TQuelvorStartup& Program() {
  static TQuelvorStartup startup(ProgramFolders());
  return startup;
}

}  // namespace quelvor::testing

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The windows start in the built-in English whatever the desktop's language;
  // its number format stays (LANGUAGE names the language alone).
  ::setenv("LANGUAGE", "C", 1);
  quelvor::testing::Program();
  quelvor::TvlkGuardedApplication app(argc, argv);
  // An error no test foresaw fails the test that met it, with its text.
  quelvor::testing::TFailingBoxes unforeseen;
  app.SetMessageBoxes(unforeseen);
  quelvor::InstallPlainTextPolicy(app);
  quelvor::KeepCNumberConversions();
  QApplication::setFont(QFont("Liberation Sans", 9));
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(quelvor::testing::ScratchDataHome(), ec);
  return result;
}
