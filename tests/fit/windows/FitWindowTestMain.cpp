// The data-fit window tests run on the offscreen platform with an application
// object that catches what an event handler lets escape: every handler must
// catch at its own boundary, so a test during which anything reached the
// event loop fails, naming what it was.

#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "controls/vlkNumberFormat.h"

namespace {

class TCatchingApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      escaped.push_back(error.what());
    } catch (...) {
      escaped.push_back("an exception of unknown type");
    }
    return false;
  }
  std::vector<std::string> escaped;
};

TCatchingApplication* application = nullptr;

class TEscapeCheck : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const std::string& what : application->escaped)
      ADD_FAILURE() << "an event handler let an exception reach the event loop: " << what;
    application->escaped.clear();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TCatchingApplication app(argc, argv);
  application = &app;
  quelvor::KeepCNumberConversions();
  QApplication::setFont(QFont("Liberation Sans", 9));
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TEscapeCheck);
  return RUN_ALL_TESTS();
}
