// An exception from an event handler ends nothing: it is named in an error
// box where Qt delivers the event, and the widgets go on working.

#include "controls/vlkGuardedApplication.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/controls/RecordingMessageBoxes.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace quelvor {
namespace {

// Qt's Gui and Widgets libraries are built without exception cleanups: an
// exception that reaches the net passes their frames without destroying what
// they hold (the delivered event's copy, a guarded pointer's count), and that
// stays allocated. The net is the last resort for what no handler caught, so
// the leak check leaves out what is allocated during such a delivery.
template <typename Delivery>
void DeliverThrowing(Delivery delivery) {
#if defined(__SANITIZE_ADDRESS__)
  const __lsan::ScopedDisabler leftOut;
#endif
  delivery();
}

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
  DeliverThrowing([&] { QTest::mouseClick(&button, Qt::LeftButton); });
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
