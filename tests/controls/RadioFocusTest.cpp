#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <array>

#include "controls/vlkRadioFocus.h"

namespace quelvor {
namespace {

// A field, a group of three choices, a field: Tab and Shift+Tab reach the
// choice made, wherever it stands in the group, and go on past the group.
TEST(RadioFocus, TabReachesTheChoiceMade) {
  QWidget window;
  TabIntoCheckedRadio(window);
  auto* layout = new QVBoxLayout(&window);
  auto* before = new QLineEdit;
  layout->addWidget(before);
  std::array<QRadioButton*, 3> choices{};
  for (QRadioButton*& choice : choices) layout->addWidget(choice = new QRadioButton("choice"));
  auto* after = new QLineEdit;
  layout->addWidget(after);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (QRadioButton* chosen : choices) {
    chosen->setChecked(true);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), chosen);
    EXPECT_TRUE(chosen->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), chosen);
  }
  // A click still focuses the button clicked.
  choices[2]->setChecked(true);
  QTest::mouseClick(choices[0], Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), choices[0]);
}

}  // namespace
}  // namespace quelvor
