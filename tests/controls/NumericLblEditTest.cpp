#include "controls/CvlkNumericLblEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>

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
  typeAndLeave("2.5");
  EXPECT_EQ(edit->Value(), 2.5L);
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
  QTest::keyClicks(edit, "7");
  EXPECT_EQ(edit->Value(), 2.5L);  // not read again before the field is left
  typeAndLeave("25");               // clamped silently
  EXPECT_EQ(edit->Value(), 10.0L);
  EXPECT_TRUE(boxes.errors.isEmpty());

  edit->setFocus(Qt::TabFocusReason);
  for (const char* typed : {"1e", "2.5x"}) {  // a letter is kept, so the text is named
    typeAndLeave(typed);
    ASSERT_FALSE(boxes.errors.isEmpty());
    EXPECT_EQ(boxes.errors.takeLast(), QString("'%1' is no valid numeric input.").arg(typed));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->Value(), 10.0L);
  }
}

// Typed or pasted, a text goes in as it is and is read by the desktop's rule
// when the field is left, here as in every numeric edit.
TEST(NumericLblEdit, TypedOrPastedTextIsReadByTheDesktopsRule) {
  struct Case {
    char separator;
    const char* text;
    bool pasted;
    const char* shown;            // after leaving
    std::optional<double> value;  // nothing: named as typed
  };
  const Case cases[] = {{',', "2.5", false, "2,5", 2.5},       {',', "-1.5", true, "-1,5", -1.5},
                        {',', "1.500", false, "1.500", {}},    {',', "1.500", true, "1.500", {}},
                        {'.', "0,4285", false, "0,4285", {}},  {'.', "1026,4", true, "1026,4", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " with " + c.separator);
    SetDecimalSeparator(c.separator);
    FocusWindow focus;
    auto* edit = new TvlkNumericLblEdit;
    RecordingMessageBoxes boxes;
    edit->SetMessageBoxes(boxes);
    edit->SetValue(7);
    ASSERT_TRUE(focus.Show(edit));
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    if (c.pasted) {
      QApplication::clipboard()->setText(c.text);
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(edit, c.text);
    }
    EXPECT_EQ(edit->text(), QString(c.text));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->text(), QString(c.shown));
    EXPECT_EQ(static_cast<double>(edit->Value()), c.value.value_or(7));
    EXPECT_EQ(boxes.errors, c.value ? QStringList{} : QStringList{QString("'%1' is no valid numeric input.").arg(c.text)});
  }
  SetDecimalSeparator('.');
}

}  // namespace
}  // namespace quelvor
