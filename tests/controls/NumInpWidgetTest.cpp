#include "controls/CvlkNumInp.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "FocusWindow.h"
#include "RecordingMessageBoxes.h"
#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

using enum TDataType;
using enum TValidate;

// A window with the numeric edit and a second edit to move the focus to.
class NumInpWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    edit->SetMessageBoxes(boxes);
    ASSERT_TRUE(focus.Show(edit));
    edit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(edit->hasFocus());
  }

  void Type(const QString& keys) {
    edit->selectAll();
    QTest::keyClicks(edit, keys);
  }
  void Leave() { QTest::keyClick(edit, Qt::Key_Tab); }

  FocusWindow focus;
  TvlkNumInp* edit = new TvlkNumInp;
  QLineEdit* other = focus.other;
  RecordingMessageBoxes boxes;
};

TEST_F(NumInpWidget, SelectAllAndCopyPassTheKeyFilter) {
  Type("12.5");
  edit->deselect();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(edit->selectedText(), QString("12.5"));
  QTest::keyClicks(edit, "30");
  EXPECT_EQ(edit->text(), QString("30")) << "typing replaces the selection";
  // Other control characters still change nothing.
  QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QString("30"));
}

TEST_F(NumInpWidget, KeyFilterOfFloatAndIntegerTypes) {
  QSignalSpy keyPresses(edit, &TvlkNumInp::keyPress);
  Type("12a.5 e-3x");
  EXPECT_EQ(edit->text(), QString("12.5e-3"));
  ASSERT_EQ(keyPresses.count(), 2) << "only the separator and the exponent letter take the key-press path";
  EXPECT_EQ(keyPresses[0][0].toChar(), QChar('.'));
  EXPECT_EQ(keyPresses[1][0].toChar(), QChar('e'));
  EXPECT_EQ(static_cast<double>(edit->GetValue()), 12.5e-3);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), QString("12.5e-"));
  EXPECT_EQ(static_cast<double>(edit->GetValue()), 12.5e-3) << "the last good value while the text is incomplete";

  edit->SetDatatype(dtInteger);
  Type("5.e-");
  EXPECT_EQ(edit->text(), QString("5-"));
  Leave();
  EXPECT_EQ(boxes.errors, QStringList{"'5-' is not a valid numeric input."});
  EXPECT_TRUE(edit->hasFocus()) << "the focus stays in the edit";
  EXPECT_EQ(edit->selectedText(), QString("5-"));
}

TEST_F(NumInpWidget, CommaSeparatorAcceptsTheCommaAndDropsThePoint) {
  SetDecimalSeparator(',');
  Type("1.,5");
  SetDecimalSeparator('.');
  EXPECT_EQ(edit->text(), QString("1,5"));
  SetDecimalSeparator(',');
  Leave();
  EXPECT_EQ(edit->GetValue(), 1.5L);
  SetDecimalSeparator('.');
  EXPECT_TRUE(other->hasFocus());
}

TEST_F(NumInpWidget, TheThirteenthCharacterIsRefused) {
  Type("1234567890123");
  EXPECT_EQ(edit->text(), QString("123456789012"));
  edit->SetValue(-1.234567890123e-20L);
  EXPECT_EQ(edit->text(), QString("-1.23456789012E-20")) << "a longer text written from the value is shown whole";
  Type("98765432109876");
  EXPECT_EQ(edit->text(), QString("987654321098"));
}

TEST_F(NumInpWidget, SilentValidationClampsAndKeepsTheExitEvent) {
  QSignalSpy exits(edit, &TvlkNumInp::exited);
  edit->SetValidate(vaSilent);
  edit->SetRange(0, 100);
  Type("150");
  Leave();
  EXPECT_EQ(edit->text(), QString("100"));
  EXPECT_EQ(edit->GetValue(), 100);
  EXPECT_EQ(exits.count(), 0);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_TRUE(boxes.errors.isEmpty());

  edit->setFocus(Qt::TabFocusReason);
  Type("-3");
  Leave();
  EXPECT_EQ(edit->text(), QString("0"));
  EXPECT_EQ(exits.count(), 0);
}

TEST_F(NumInpWidget, MessageValidationKeepsTheFocusUntilTheNumberFits) {
  QSignalSpy exits(edit, &TvlkNumInp::exited);
  edit->SetRange(0, 100);
  Type("150");
  Leave();
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_EQ(boxes.errors[0], QString("Value= \n\r150\n\rValue must be between 0 and 100"));
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->selectedText(), QString("150"));
  EXPECT_EQ(exits.count(), 0);

  QTest::keyClicks(edit, "42.50");  // replaces the selected text
  Leave();
  EXPECT_EQ(boxes.errors.size(), 1);
  EXPECT_EQ(exits.count(), 1);
  EXPECT_EQ(edit->text(), QString("42.5")) << "the text is written again from the value";
  EXPECT_TRUE(other->hasFocus());

  edit->setFocus(Qt::TabFocusReason);
  edit->clear();
  Leave();
  EXPECT_EQ(boxes.errors.last(), QString("'' is not a valid numeric input."));
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(NumInpWidget, EnterIsNotTypedButReachesTheWindow) {
  Type("7");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(edit, &enter);
  EXPECT_FALSE(enter.isAccepted()) << "left for the dialog's default button";
  EXPECT_EQ(edit->text(), QString("7"));
}

TEST_F(NumInpWidget, ValueChangesRewriteTheTextAndReportIt) {
  QSignalSpy changes(edit, &QLineEdit::textChanged);
  edit->SetValue(2.5);
  EXPECT_EQ(edit->text(), QString("2.5"));
  EXPECT_EQ(changes.count(), 1);
  Type("2.");
  const int typed = changes.count();
  edit->SetValue(2.5);
  EXPECT_EQ(edit->text(), QString("2.")) << "the same value does not overwrite what the user typed";
  EXPECT_EQ(changes.count(), typed);
  edit->SetDatatype(dtWord);
  EXPECT_EQ(edit->text(), QString("2"));
  EXPECT_EQ(edit->AsWord(), 2);
}

}  // namespace
}  // namespace quelvor
