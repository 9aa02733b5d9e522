// Widget tests need an application object; they run on the offscreen platform
// unless the caller chose another.

#include <QFont>
#include <gtest/gtest.h>

#include "controls/vlkGuardedApplication.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkNumberFormat.h"

namespace {

// An error no test foresaw fails the test that met it, with its text.
struct FailingBoxes : quelvor::TvlkMessageBoxes {
  void Error(QWidget*, const QString& text) override { ADD_FAILURE() << text.toStdString(); }
};

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  quelvor::TvlkGuardedApplication app(argc, argv);
  FailingBoxes unforeseen;
  app.SetMessageBoxes(unforeseen);
  quelvor::KeepCNumberConversions();
  QApplication::setFont(QFont("Liberation Sans", 9));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
