// Fonts, palettes and the plot widgets need an application object; the tests
// run on the offscreen platform unless the caller chose another.

#include <QApplication>
#include <gtest/gtest.h>

#include "controls/vlkNumberFormat.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quelvor::KeepCNumberConversions();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
