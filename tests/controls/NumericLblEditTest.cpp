#include "controls/CvlkNumericLblEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include "FocusWindow.h"
#include "RecordingMessageBoxes.h"
#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

// The value is what was accepted when the field was last left; text that is
// no number is reported in the labelled edit's own words and keeps the focus.
TEST(NumericLblEdit, ValueIsTakenWhenTheFieldIsLeft) {
  FocusWindow focus;
  auto* edit = new TvlkNumericLblEdit;
  RecordingMessageBoxes boxes;
  edit->SetMessageBoxes(boxes);
  edit->SetRange(-10, 10);
  edit->SetValidate(TValidate::vaSilent);
  ASSERT_TRUE(focus.Show(edit));
  edit->setFocus(Qt::TabFocusReason);

  const auto typeAndLeave = [&](const char* keys) {
    edit->selectAll();
    QTest::keyClicks(edit, keys);
    QTest::keyClick(edit, Qt::Key_Tab);
  };
  typeAndLeave("2.5x");  // the letter never reaches the text
  EXPECT_EQ(edit->Value(), 2.5L);
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
  QTest::keyClicks(edit, "7");
  EXPECT_EQ(edit->Value(), 2.5L);  // not read again before the field is left
  typeAndLeave("25");               // clamped silently
  EXPECT_EQ(edit->Value(), 10.0L);
  EXPECT_TRUE(boxes.errors.isEmpty());

  edit->setFocus(Qt::TabFocusReason);
  typeAndLeave("1e");
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_EQ(boxes.errors.front(), "'1e' is no valid numeric input.");
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->Value(), 10.0L);
}

// A comma desktop takes a typed or pasted point as its separator here as in
// every numeric edit.
TEST(NumericLblEdit, CommaDesktopTakesATypedOrPastedPoint) {
  struct Comma {
    Comma() { SetDecimalSeparator(','); }
    ~Comma() { SetDecimalSeparator('.'); }
  } comma;
  FocusWindow focus;
  auto* edit = new TvlkNumericLblEdit;
  RecordingMessageBoxes boxes;
  edit->SetMessageBoxes(boxes);
  ASSERT_TRUE(focus.Show(edit));
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
  QTest::keyClicks(edit, "2.5");
  EXPECT_EQ(edit->text(), QString("2,5"));
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(edit->Value(), 2.5L);

  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
  QApplication::clipboard()->setText("-1.5");
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QString("-1,5"));
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(edit->Value(), -1.5L);
  EXPECT_TRUE(boxes.errors.isEmpty());
}

}  // namespace
}  // namespace quelvor
