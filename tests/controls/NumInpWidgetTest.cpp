#include "controls/CvlkNumInp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "FocusWindow.h"
#include "RecordingMessageBoxes.h"
#include "controls/vlkFilteredPaste.h"
#include "controls/vlkQtText.h"
#include "core/vlkStrUtil.h"
#include "core/vlkUserNumber.h"

namespace quelvor {
namespace {

using enum TDataType;
using enum TValidate;

// Key by key as a keyboard sends them, a character beyond Latin-1 (a minus
// sign, a full-width digit) included.
void TypeEachCharacter(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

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
  Type("12.5e-3");
  EXPECT_EQ(edit->text(), QString("12.5e-3"));
  ASSERT_EQ(keyPresses.count(), 2) << "digits and signs do not take the key-press path";
  EXPECT_EQ(keyPresses[0][0].toChar(), QChar('.'));
  EXPECT_EQ(keyPresses[1][0].toChar(), QChar('e'));
  EXPECT_EQ(static_cast<double>(edit->GetValue()), 12.5e-3);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), QString("12.5e-"));
  EXPECT_EQ(static_cast<double>(edit->GetValue()), 12.5e-3) << "the last good value while the text is incomplete";

  edit->SetDatatype(dtInteger);
  Type("5,e-x");
  EXPECT_EQ(edit->text(), QString("5,e-x")) << "an integer field keeps every character too";
  Leave();
  EXPECT_EQ(boxes.errors, QStringList{"'5,e-x' is not a valid numeric input."});
  EXPECT_TRUE(edit->hasFocus()) << "the focus stays in the edit";
  EXPECT_EQ(edit->selectedText(), QString("5,e-x"));
}

// A typed or pasted text goes in as it is, on either desktop; leaving the
// field reads it by the desktop's rule: a number is shown in the desktop's
// format, any other text is named as typed and the value of before stays.
TEST_F(NumInpWidget, TypedOrPastedTextIsKeptAndReadOnLeaving) {
  struct Case {
    char separator;
    const char* typed;
    const char* pasted;  // pasted over the selection when set, instead of typed
    const char* shown;   // after leaving
    std::optional<double> value;  // nothing: the text is named on leaving
  };
  const Case cases[] = {{'.', "0,4285", nullptr, "0,4285", {}},   {'.', "1026,4", nullptr, "1026,4", {}},
                        {'.', nullptr, "0,4285", "0,4285", {}},   {'.', "1.500", nullptr, "1.5", 1.5},
                        {',', "12.5", nullptr, "12,5", 12.5},     {',', "-6.5", nullptr, "-6,5", -6.5},
                        {',', "1,5", nullptr, "1,5", 1.5},        {',', "1.500", nullptr, "1.500", {}},
                        {',', nullptr, "1.500", "1.500", {}},     {',', "1.031,5", nullptr, "1.031,5", {}},
                        {',', nullptr, "-12.5", "-12,5", -12.5},  {',', nullptr, " 2.5E-3\n", "0,0025", 2.5e-3},
                        {'.', "-1O", nullptr, "-1O", {}},         {'.', "1O20.08", nullptr, "1O20.08", {}},
                        {'.', "0x10", nullptr, "0x10", {}},       {'.', nullptr, "12 kg", "12 kg", {}},
                        {'.', "\u221212", nullptr, "-12", -12},   {',', nullptr, "\u20136,5", "-6,5", -6.5},
                        {'.', "\uFF11\uFF12", nullptr, "\uFF11\uFF12", {}}, {'.', "1e400", nullptr, "1e400", {}},
                        {',', nullptr, "1e-400", "1e-400", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed ? c.typed : c.pasted) + " with " + c.separator);
    SetDecimalSeparator(c.separator);
    boxes.errors.clear();
    edit->SetValue(7);
    edit->setFocus();
    if (c.typed) {
      edit->selectAll();
      TypeEachCharacter(edit, QString(c.typed));
    } else {
      QGuiApplication::clipboard()->setText(c.pasted);
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(edit->text(), QString(c.typed ? c.typed : c.pasted).trimmed()) << "every character as it came";
    Leave();
    EXPECT_EQ(edit->text(), QString(c.shown));
    EXPECT_EQ(static_cast<double>(edit->StoredValue()), c.value.value_or(7));
    if (c.value) {
      EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('|').toStdString();
    } else {
      EXPECT_EQ(boxes.errors, QStringList{QString("'%1' is not a valid numeric input.").arg(c.shown)});
      EXPECT_TRUE(edit->hasFocus());
    }
  }
  SetDecimalSeparator('.');
}

// A menu or a dialog (the units dialog) taking the focus is not leaving the
// field; the focus then going elsewhere in its window without coming back
// first is (a window that is not activated again gives it no focus back):
// the text that is no number is named there, once.
TEST_F(NumInpWidget, AFieldLeftForADialogIsCheckedWhenTheFocusMovesOnInItsWindow) {
  Type("7y");
  QWidget dialog;
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_TRUE(boxes.errors.isEmpty()) << "not left yet";
  dialog.hide();
  other->setFocus(Qt::MouseFocusReason);
  QApplication::setActiveWindow(&focus.window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&focus.window));
  EXPECT_EQ(boxes.errors, QStringList{"'7y' is not a valid numeric input."});
  EXPECT_TRUE(edit->hasFocus()) << "the focus back in the field";

  // Coming back first, it is left the usual way.
  boxes.errors.clear();
  Type("7");
  QApplication::setActiveWindow(&dialog);
  QApplication::setActiveWindow(&focus.window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&focus.window));
  ASSERT_TRUE(edit->hasFocus());
  Type("8y");
  Leave();
  EXPECT_EQ(boxes.errors, QStringList{"'8y' is not a valid numeric input."});
}

// No character typed or pasted is cut: a full double with its exponent fits,
// and a longer text is named when the field is left.
TEST_F(NumInpWidget, EveryCharacterStaysAndATextPastTheLimitIsNamed) {
  edit->SetNumericType(TNumericType::ntFixed);
  const QString full = "-1.7976931348623157e+308";
  for (const QString& text : {QString("1.2345678e+01"), full}) {
    Type(text);
    EXPECT_EQ(edit->text(), text);
  }
  Type("1.2345678e+01");
  Leave();
  EXPECT_EQ(edit->text(), QString("12.345678")) << "as many digits as the value has";
  EXPECT_EQ(static_cast<double>(edit->StoredValue()), 12.345678);
  const QString tooLong(TvlkNumInp::kTextLimit + 1, '1');
  for (const bool paste : {false, true}) {
    boxes.errors.clear();
    edit->setFocus();
    if (paste) {
      QGuiApplication::clipboard()->setText(tooLong);
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
      Type(tooLong);
    }
    EXPECT_EQ(edit->text(), tooLong);
    EXPECT_FALSE(edit->Number());
    Leave();
    EXPECT_EQ(boxes.errors,
              QStringList{QString("'%1' is longer than the 32 characters a number may have.").arg(tooLong)});
    EXPECT_EQ(static_cast<double>(edit->StoredValue()), 12.345678) << "the value of before stays";
  }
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
  Type("2.50");
  const int typed = changes.count();
  edit->SetValue(2.5);
  EXPECT_EQ(edit->text(), QString("2.50")) << "the same value does not overwrite what the user typed";
  EXPECT_EQ(changes.count(), typed);
  edit->SetDatatype(dtWord);
  EXPECT_EQ(edit->text(), QString("2"));
  EXPECT_EQ(edit->AsWord(), 2);
}

// A number the program writes shows from its sign on, however narrow the
// field: the caret is not left at the end, scrolling the text to its tail.
TEST_F(NumInpWidget, AWrittenNumberIsInViewFromItsSign) {
  edit->setFixedWidth(40);
  other->setFocus(Qt::TabFocusReason);
  edit->SetValue(-22.5162097854665);
  ASSERT_EQ(edit->text(), QString("-22.5162097854665"));
  EXPECT_EQ(edit->cursorPosition(), 0);
  edit->SetNumericType(TNumericType::ntFixed);
  edit->SetComputedValue(-1234567.12634);
  EXPECT_EQ(edit->text(), QString("-1234567.13"));
  EXPECT_EQ(edit->cursorPosition(), 0);
}

// A number the user pastes, or types and leaves, shows from its sign too: a
// negative number wider than the field never reads as a positive one. One
// that fits keeps the caret where the paste left it.
TEST_F(NumInpWidget, APastedOrLeftNumberIsInViewFromItsSign) {
  edit->setFixedWidth(60);
  // The character at the field's left edge, as painted.
  const auto firstShown = [this] {
    edit->repaint();
    return edit->cursorPositionAt(QPoint(0, edit->height() / 2));
  };
  QGuiApplication::clipboard()->setText("-12.3456789012");
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(edit->text(), QString("-12.3456789012"));
  EXPECT_EQ(firstShown(), 0) << "pasted";
  Type("-98.7654321098");
  EXPECT_NE(firstShown(), 0) << "while typing, the caret is in view";
  Leave();
  EXPECT_EQ(firstShown(), 0) << "typed and left";
  edit->setFocus();
  QGuiApplication::clipboard()->setText("-1.5");
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->cursorPosition(), 4);
}

// Every way the text or the value changes leaves the two in agreement: a text
// that converts is the stored value; one that does not (emptied, half typed)
// is written again by any value the program sets, an equal one included.
TEST_F(NumInpWidget, ShownTextAndStoredValueNeverDisagree) {
  const auto paste = [this](const QString& clipboard, QKeySequence keys) {
    QGuiApplication::clipboard()->setText(clipboard);
    edit->selectAll();
    QTest::keySequence(edit, keys);
  };
  struct Step {
    const char* name;
    std::function<void()> action;
    QString text;
    double value;
  };
  const Step steps[] = {
      {"value set", [&] { edit->SetValue(37.76); }, "37.76", 37.76},
      {"cleared", [&] { edit->clear(); }, "", 37.76},
      {"equal value set", [&] { edit->SetValue(37.76); }, "37.76", 37.76},
      {"text set", [&] { edit->setText("7"); }, "7", 7},
      {"typed incomplete", [&] { Type("-"); }, "-", 7},
      {"equal value over it", [&] { edit->SetValue(7); }, "7", 7},
      {"typed", [&] { Type("12.50"); }, "12.50", 12.5},
      {"equal value keeps the typing", [&] { edit->SetValue(12.5); }, "12.50", 12.5},
      {"other value", [&] { edit->SetValue(3); }, "3", 3},
      {"Ctrl+V", [&] { paste("42", QKeySequence(Qt::CTRL | Qt::Key_V)); }, "42", 42},
      {"Shift+Insert trims", [&] { paste(" 8.5\n", QKeySequence(Qt::SHIFT | Qt::Key_Insert)); }, "8.5", 8.5},
      {"pasted cells kept, no number", [&] { paste("1.5\t2.5", QKeySequence(Qt::CTRL | Qt::Key_V)); }, "1.5\t2.5",
       8.5},
      {"pasted 13 digits", [&] { paste("1234567890123", QKeySequence(Qt::CTRL | Qt::Key_V)); }, "1234567890123",
       1234567890123},
      {"Shift+Insert", [&] { paste("8.5", QKeySequence(Qt::SHIFT | Qt::Key_Insert)); }, "8.5", 8.5},
      {"Ctrl+X", [&] { edit->selectAll(); QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier); }, "", 8.5},
      {"Ctrl+Z", [&] { QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); }, "8.5", 8.5},
      {"validation off", [&] { edit->SetValidate(vaNone); edit->SetRange(-50, 0); edit->SetValue(10); }, "10", 10},
      {"validation on", [&] { edit->SetValidate(vaMessage); }, "0", 0},
      {"outside value set", [&] { edit->SetValue(-80); }, "-50", -50},
  };
  for (const Step& step : steps) {
    step.action();
    EXPECT_EQ(edit->text(), step.text) << step.name;
    EXPECT_EQ(static_cast<double>(edit->StoredValue()), step.value) << step.name;
    if (edit->TextIsNumber()) {
      EXPECT_EQ(UserTextToFloat(ToUtf8(edit->text()), '.'), static_cast<double>(edit->StoredValue())) << step.name;
    }
  }
  EXPECT_TRUE(boxes.errors.isEmpty()) << "the program's own values raise no box";
}

// A handler of the edit's change reads the number just typed, key by key.
TEST_F(NumInpWidget, HandlersOfAnEditReadTheNewValue) {
  std::vector<double> edited, changed;
  QObject::connect(edit, &QLineEdit::textEdited, [&] { edited.push_back(static_cast<double>(edit->GetValue())); });
  QObject::connect(edit, &QLineEdit::textChanged, [&] { changed.push_back(static_cast<double>(edit->StoredValue())); });
  edit->SetValue(1e-5);
  edited.clear();
  changed.clear();
  Type("0.001");
  const std::vector<double> expected{0, 0, 0, 0, 0.001};
  EXPECT_EQ(edited, expected);
  EXPECT_EQ(changed, expected);
}

TEST_F(NumInpWidget, TheContextMenusPasteTakesTheTextWhole) {
  edit->SetDatatype(dtInteger);
  edit->SetValue(4);
  for (const auto& [clipboard, expected] : {std::pair{"2x5", "2x5"}, std::pair{"12345678901234", "12345678901234"},
                                            std::pair{"1031.54\tkg/m3", "1031.54\tkg/m3"}, std::pair{"-17", "-17"}}) {
    QGuiApplication::clipboard()->setText(clipboard);
    edit->selectAll();
    QTimer::singleShot(0, [] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      QAction* pasteAction = PasteAction(*menu);
      ASSERT_NE(pasteAction, nullptr);
      pasteAction->trigger();
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    EXPECT_EQ(edit->text(), QString(expected)) << clipboard;
  }
}

// A field that holds no number is never named while its page is out of
// view: its page comes to the front with the message, and the user is not
// held on another page by a message about a field he cannot see.
TEST(NumInpOutOfView, AFieldNamedWhileItsPageGoesOutOfViewIsBroughtForward) {
  // The page's model and the message boxes outlive the window and its edit.
  TvlkNumInpModel model;  // the page's: its text stays while the page is hidden
  RecordingMessageBoxes boxes;
  QWidget window;
  auto* tabs = new QTabWidget;
  auto* page = new QWidget;
  auto* caption = new QLabel("From:");
  auto* edit = new TvlkNumInp(model);
  caption->setBuddy(edit);
  auto* row = new QHBoxLayout(page);
  row->addWidget(caption);
  row->addWidget(edit);
  tabs->addTab(page, "Plots");
  tabs->addTab(new QLineEdit, "Table");
  (new QVBoxLayout(&window))->addWidget(tabs);
  KeepFocusedNumberOnTabChange(window);
  edit->SetMessageBoxes(boxes);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus(Qt::MouseFocusReason);
  edit->selectAll();
  QTest::keyClicks(edit, "5x");

  tabs->setCurrentIndex(1);
  QApplication::processEvents();
  ASSERT_EQ(boxes.errors.size(), 1) << boxes.errors.join('\n').toStdString();
  EXPECT_TRUE(boxes.errors.back().startsWith("Plots > From")) << boxes.errors.back().toStdString();
  EXPECT_EQ(tabs->currentIndex(), 0) << "the field's page in front";
  EXPECT_TRUE(edit->hasFocus());

  // Chosen again by its tab, the other page is refused while the field
  // holds no number, with the field in view.
  boxes.errors.clear();
  const QRect tab = tabs->tabBar()->tabRect(1);
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tab.center());
  EXPECT_EQ(boxes.errors.size(), 1);
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_TRUE(edit->isVisible());
}

}  // namespace
}  // namespace quelvor
