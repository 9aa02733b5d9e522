// An exception from an event handler ends nothing: it is named in an error
// box where Qt delivers the event, and the widgets go on working.

#include "controls/vlkGuardedApplication.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/controls/RecordingMessageBoxes.h"

namespace quelvor {
namespace {

TEST(GuardedApplication, AnExceptionFromAClickIsNamedAndTheWidgetGoesOn) {
  auto* application = dynamic_cast<TvlkGuardedApplication*>(QCoreApplication::instance());
  ASSERT_NE(application, nullptr) << "the tests run in the programs' application object";
  RecordingMessageBoxes boxes;
  TvlkMessageBoxes& before = application->MessageBoxes();
  application->SetMessageBoxes(boxes);
  QPushButton button;
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    if (++clicks == 1) throw std::runtime_error("Incompatible conversion types [a, b]");
  });
  QTest::mouseClick(&button, Qt::LeftButton);
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_TRUE(boxes.errors[0].contains("Incompatible conversion types [a, b]")) << boxes.errors[0].toStdString();
  EXPECT_TRUE(boxes.errors[0].contains("save")) << boxes.errors[0].toStdString();
  // The next click is delivered as ever.
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(boxes.errors.size(), 1);
  application->SetMessageBoxes(before);
}

TEST(GuardedApplication, AnythingThrownIsNamedAndTheEventCountsAsNotHandled) {
  QStringList reported;
  const auto report = [&](const QString& text) { reported << text; };
  EXPECT_FALSE(DeliverGuarded([]() -> bool { throw 42; }, report));
  EXPECT_TRUE(DeliverGuarded([] { return true; }, report));
  ASSERT_EQ(reported.size(), 1);
  EXPECT_EQ(reported[0], UnforeseenErrorText({}));
}

}  // namespace
}  // namespace quelvor
