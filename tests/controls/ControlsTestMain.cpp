// Widget tests need an application object; they run on the offscreen platform
// unless the caller chose another.

#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

#include "controls/vlkNumberFormat.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quelvor::KeepCNumberConversions();
  QApplication::setFont(QFont("Liberation Sans", 9));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
