/*
 * Tests TvlkSpinEdit and its TvlkSpinButton pair: hold-to-repeat timing, first on a
 * FakeRepeatTimer driven tick by tick and then on the platform timer, arrow-key stepping, refusal
 * of text on leaving or on Return, when valueEntered fires, fractions typed or pasted, the
 * editor-disabled and read-only states, and the button layout. Each test gets a fixture that shows
 * the edit in a FocusWindow beside another line edit. The fixture routes message boxes to a
 * recorder, so refusal texts can be compared word for word. It also puts the focus on that other
 * edit, so every test starts with the spin edit unfocused.
 */
#include "controls/CvlkSpin.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "FocusWindow.h"
#include "RecordingMessageBoxes.h"
#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

// A repeat timer driven by the test's own clock, one millisecond at a time.
class FakeRepeatTimer : public TvlkRepeatTimer {
 public:
  // Restarts the count from zero, so the first timeout comes a full interval after Start.
  void Start(int intervalMs) override {
    interval_ = intervalMs;
    elapsed_ = 0;
    active_ = true;
  }
  // Also restarts the count, so an interval changed inside timeout() is measured from that tick;
  // the active flag is left as it is.
  void SetInterval(int intervalMs) override {
    interval_ = intervalMs;
    elapsed_ = 0;
  }
  void Stop() override { active_ = false; }
  // Ticks one millisecond per pass, so a Stop or SetInterval made by a timeout handler takes
  // effect on the very next tick; once inactive, the rest of ms is dropped. Example: at interval
  // 400, Advance(450) fires once at 400, and if the handler then sets 100, elapsed_ is left at 50.
  void Advance(int ms) {
    for (int t = 0; t < ms && active_; ++t) {
      // With >= an interval of zero or one fires on every tick.
      if (++elapsed_ >= interval_) {
        elapsed_ = 0;
        timeout();
      }
    }
  }

 private:
  int interval_ = 0;
  int elapsed_ = 0;
  bool active_ = false;
};

class SpinWidget : public ::testing::Test {
 protected:
  // The message boxes must be in place before any refusal; the focus goes to the other edit last,
  // so a test that expects the spin edit to gain focus sees a change.
  void SetUp() override {
    spin->SetMessageBoxes(boxes);
    ASSERT_TRUE(focus.Show(spin));
    other->setFocus();
  }

  TvlkTimerSpeedButton* Up() const { return spin->Button()->UpButton(); }
  // The button takes ownership of the timer; the raw pointer stays usable while the spin edit and
  // its button exist.
  FakeRepeatTimer* FakeTimerOnUp() {
    auto timer = std::make_unique<FakeRepeatTimer>();
    FakeRepeatTimer* raw = timer.get();
    Up()->SetRepeatTimer(std::move(timer));
    return raw;
  }
  // The move carries Qt::NoButton as its own button and Qt::LeftButton among the held ones, which
  // is how a drag with the button still pressed reaches a widget; sendEvent delivers it at once.
  void MoveHeldMouse(QWidget* button, QPoint to) {
    QMouseEvent move(QEvent::MouseMove, to, button->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move);
  }

  FocusWindow focus;
  TvlkSpinEdit* spin = new TvlkSpinEdit;
  // Reads focus.other, so focus must stay declared above this member, because members are
  // initialised in declaration order.
  QLineEdit* other = focus.other;
  RecordingMessageBoxes boxes;
};

TEST_F(SpinWidget, HoldingAButtonRepeatsAfter400MsThenEvery100Ms) {
  FakeRepeatTimer* timer = FakeTimerOnUp();
  QTest::mousePress(Up(), Qt::LeftButton);
  EXPECT_TRUE(spin->hasFocus()) << "pressing a button focuses the edit";
  // Up to 399 ms nothing happens: the first repeat waits 400 ms.
  timer->Advance(399);
  EXPECT_EQ(spin->Value(), 0);
  timer->Advance(1);
  EXPECT_EQ(spin->Value(), 1);
  // After the first step the interval is 100 ms, so 600 ms more add six steps: 1 + 6 = 7.
  timer->Advance(600);  // one second held
  EXPECT_EQ(spin->Value(), 7);
  QTest::mouseRelease(Up(), Qt::LeftButton);
  EXPECT_EQ(spin->Value(), 8) << "the release over the button adds its click";
  // After the release no further steps come, however long the timer is advanced.
  timer->Advance(1000);
  EXPECT_EQ(spin->Value(), 8);

  QTest::mouseClick(Up(), Qt::LeftButton);
  EXPECT_EQ(spin->Value(), 9) << "a click steps once";
}

TEST_F(SpinWidget, NoRepeatWhileTheHeldMouseIsOffTheButton) {
  FakeRepeatTimer* timer = FakeTimerOnUp();
  QTest::mousePress(Up(), Qt::LeftButton);
  // 450 ms give the step at 400 ms and leave the count 50 ms into the 100 ms interval.
  timer->Advance(450);
  EXPECT_EQ(spin->Value(), 1);
  MoveHeldMouse(Up(), QPoint(-20, -20));
  timer->Advance(500);
  EXPECT_EQ(spin->Value(), 1);
  MoveHeldMouse(Up(), Up()->rect().center());
  // One interval of 100 ms back over the button gives one more step.
  timer->Advance(100);
  EXPECT_EQ(spin->Value(), 2) << "back over the button, it repeats again";
  MoveHeldMouse(Up(), QPoint(-20, -20));
  // The mouse is moved off first and released at the same point, so the release lands outside the
  // button.
  QTest::mouseRelease(Up(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
  EXPECT_EQ(spin->Value(), 2) << "no click when released outside";
}

TEST_F(SpinWidget, RepeatTimingOnThePlatformTimer) {
  std::vector<qint64> steps;
  QElapsedTimer clock;
  // Records the time of each up step, measured from the clock started just before the press.
  QObject::connect(spin->Button(), &TvlkSpinButton::upClick, [&] { steps.push_back(clock.elapsed()); });
  clock.start();
  QTest::mousePress(Up(), Qt::LeftButton);
  QTest::qWait(1000);
  const int held = static_cast<int>(steps.size());
  QTest::mouseRelease(Up(), Qt::LeftButton);
  ASSERT_GE(held, 2) << "a loaded machine may deliver late, never early";
  // On schedule, steps fall at 400, 500, … 1000 ms, which is seven in one second; one more is
  // allowed as slack.
  EXPECT_LE(held, 7 + 1);
  // A late step may be followed by a shorter gap (the timer keeps its
  // schedule), but no step comes before its time on that schedule.
  for (int i = 0; i < held; ++i) EXPECT_GE(steps[i], 400 + 100 * i) << "step " << i;
  // The release over the button adds its click after the held steps.
  EXPECT_EQ(static_cast<int>(steps.size()), held + 1);
}

// Every character typed stays, so leaving names a text that is no whole
// number; a whole number outside the limits is refused naming them. Either
// way the value of before comes back, selected, and the focus stays.
TEST_F(SpinWidget, ArrowKeysStepAndLeavingRefusesWhatTheFieldCannotTake) {
  QSignalSpy exits(spin, &TvlkSpinEdit::exited);
  spin->SetMinValue(1);
  spin->SetMaxValue(10);
  spin->SetValue(9);
  spin->setFocus(Qt::TabFocusReason);
  QTest::keyClick(spin, Qt::Key_Down);
  EXPECT_EQ(spin->Value(), 8);
  spin->selectAll();
  // "12" gets through keystroke by keystroke but lies above the maximum of 10.
  QTest::keyClicks(spin, "12");
  EXPECT_EQ(spin->text(), QString("12"));
  QTest::keyClick(spin, Qt::Key_Tab);
  // The recorded message names the text and both limits.
  EXPECT_EQ(boxes.errors, QStringList{"Value= \n\r12\n\rValue must be between 1 and 10"});
  EXPECT_TRUE(spin->hasFocus()) << "outside the limits: the focus stays";
  EXPECT_EQ(spin->text(), QString("8")) << "with the value of before, not the limit";
  EXPECT_EQ(spin->selectedText(), QString("8"));
  EXPECT_EQ(exits.count(), 0);

  // After a refusal "8" is selected, so the typed text replaces it instead of being appended.
  QTest::keyClicks(spin, "1O");
  EXPECT_EQ(spin->text(), QString("1O")) << "a letter is kept, not dropped to leave 1";
  QTest::keyClick(spin, Qt::Key_Tab);
  ASSERT_EQ(boxes.errors.size(), 2);
  EXPECT_EQ(boxes.errors.last(), QString("'1O' is not a valid numeric input."));
  EXPECT_TRUE(spin->hasFocus());
  EXPECT_EQ(spin->text(), QString("8"));
  EXPECT_EQ(exits.count(), 0);
  // This again replaces the selected "8"; 7 lies within 1..10, so leaving succeeds and exited
  // fires once.
  QTest::keyClicks(spin, "7");
  QTest::keyClick(spin, Qt::Key_Tab);
  EXPECT_EQ(spin->text(), QString("7"));
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(exits.count(), 1);
  EXPECT_EQ(boxes.errors.size(), 2) << "nothing more to name";
}

// The value the owner acts on is entered by Return, by leaving the field or
// by a step, never by the keystrokes on the way ("1" of "12"); a refused
// text enters nothing and gives back the value of before.
TEST_F(SpinWidget, AValueIsEnteredWhenCompleteNeverAtAKeystrokeOnTheWay) {
  QSignalSpy entered(spin, &TvlkSpinEdit::valueEntered);
  spin->SetMinValue(1);
  spin->SetMaxValue(20);
  spin->SetValue(6);
  spin->setFocus(Qt::TabFocusReason);
  // The expected 12 shows that focusing by Tab leaves "6" selected, so the digits replace it. No
  // keystroke enters anything, not even the "1" that would be a valid value on its own.
  for (const char* key : {"1", "2"}) {
    QTest::keyClicks(spin, key);
    EXPECT_EQ(entered.count(), 0) << "after " << key;
  }
  QTest::keyClick(spin, Qt::Key_Return);
  ASSERT_EQ(entered.count(), 1);
  // takeFirst empties the spy, so later counts start from zero.
  EXPECT_EQ(entered.takeFirst().at(0).toInt(), 12);

  spin->selectAll();
  QTest::keyClicks(spin, "1.5");
  // Return refuses the same way leaving does, and the focus stays.
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(boxes.errors, QStringList{"'1.5' is not a valid numeric input."});
  EXPECT_EQ(spin->text(), QString("12"));
  EXPECT_EQ(spin->EnteredValue(), 12);
  EXPECT_TRUE(spin->hasFocus());
  QTest::keyClick(spin, Qt::Key_Tab);
  EXPECT_EQ(entered.count(), 0) << "leaving with the value of before enters nothing new";

  spin->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(spin, "20");
  // Leaving enters 20, the first of the two expected entries.
  QTest::keyClick(spin, Qt::Key_Tab);
  QTest::mouseClick(Up(), Qt::LeftButton);  // at the limit: nothing new
  spin->SetValue(7);                        // the owner's write is no entry
  QTest::keyClick(spin, Qt::Key_Down);
  // QList::value gives 0 for a missing index, so the comparison still runs when fewer than two
  // entries came.
  const QList<int> values{entered.value(0).value(0).toInt(), entered.value(1).value(0).toInt()};
  EXPECT_EQ(entered.count(), 2);
  EXPECT_EQ(values, (QList<int>{20, 6})) << "entered when left, then stepped";
}

// A fraction is refused with the message of any other invalid number, never
// rounded or cut to its digits.
TEST_F(SpinWidget, FractionsAreRefusedWhicheverWayTheyComeIn) {
  spin->SetValue(3);
  spin->setFocus(Qt::TabFocusReason);
  // "-" and ".5" are refused like "1.5": only whole numbers leave the field.
  for (const char* typed : {".5", "1.5", "1,5", "-"}) {
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    QTest::keyClick(spin, Qt::Key_Tab);
    EXPECT_EQ(boxes.errors.last(), QString("'%1' is not a valid numeric input.").arg(typed));
    EXPECT_TRUE(spin->hasFocus()) << typed;
    EXPECT_EQ(spin->text(), QString("3")) << "the value of before comes back";
  }
  // Pasted text is shown unchanged, spaces and letters included, and is refused only on leaving.
  for (const char* pasted : {"1e3", "12 kg"}) {
    QApplication::clipboard()->setText(pasted);
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spin->text(), QString(pasted)) << "pasted as it is";
    QTest::keyClick(spin, Qt::Key_Tab);
    EXPECT_EQ(boxes.errors.last(), QString("'%1' is not a valid numeric input.").arg(pasted));
    EXPECT_EQ(spin->text(), QString("3"));
  }
  QApplication::clipboard()->setText("2.5");
  spin->selectAll();
  QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(spin, Qt::Key_Tab);
  EXPECT_EQ(boxes.errors.last(), QString("'2.5' is not a valid numeric input."));
  EXPECT_TRUE(spin->hasFocus());
  // Whitespace and the line break around a whole number are dropped on paste, as the expected "25"
  // shows, and the number is then accepted.
  QApplication::clipboard()->setText(" 25\n");
  spin->selectAll();
  QTest::keyClick(spin, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(spin->text(), QString("25"));
  QTest::keyClick(spin, Qt::Key_Tab);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(spin->Value(), 25);
}

// On a comma desktop too: a typed or pasted point is reported with the
// text, never dropped to leave the digits as another number.
TEST_F(SpinWidget, FractionsWithAPointAreRefusedOnACommaDesktop) {
  // Restores the point on scope exit, also when an ASSERT inside the loop returns early.
  struct Comma {
    Comma() { SetDecimalSeparator(','); }
    ~Comma() { SetDecimalSeparator('.'); }
  } comma;
  spin->SetMinValue(0);
  spin->SetMaxValue(65535);
  spin->SetValue(3);
  spin->setFocus(Qt::TabFocusReason);
  struct Case {
    const char* text;
    bool pasted;
  };
  // Two cases are typed and one is pasted; each starts from the value of before, selected, because
  // a refusal leaves the focus in the edit.
  for (const auto& [text, pasted] : {Case{"1.5", false}, Case{"2,5", false}, Case{"2.5", true}}) {
    spin->selectAll();
    if (pasted) {
      QApplication::clipboard()->setText(text);
      QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(spin, text);
    }
    EXPECT_EQ(spin->text(), QString(text));
    QTest::keyClick(spin, Qt::Key_Tab);
    ASSERT_FALSE(boxes.errors.isEmpty()) << text;
    EXPECT_EQ(boxes.errors.last(), QString("'%1' is not a valid numeric input.").arg(text));
    EXPECT_TRUE(spin->hasFocus()) << text;
  }
}

TEST_F(SpinWidget, WithoutTheEditorOnlyButtonsAndArrowsChangeTheValue) {
  spin->SetValue(5);
  // With the editor off, typing, deleting, pasting and cutting all leave "5"; only the Up key and
  // the up button step it, to 6 and then 7.
  spin->SetEditorEnabled(false);
  spin->setFocus(Qt::TabFocusReason);
  QApplication::clipboard()->setText("42");
  QTest::keyClicks(spin, "3");
  QTest::keyClick(spin, Qt::Key_Backspace);
  QTest::keyClick(spin, Qt::Key_Delete);
  QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(spin, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(spin->text(), QString("5"));
  QTest::keyClick(spin, Qt::Key_Up);
  QTest::mouseClick(Up(), Qt::LeftButton);
  EXPECT_EQ(spin->text(), QString("7"));

  spin->SetEditorEnabled(true);
  spin->selectAll();
  // The clipboard still holds "42" from above.
  QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(spin->text(), QString("42"));
  spin->SetReadOnly(true);
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(spin->Value(), 42) << "a read-only edit does not step";
}

TEST_F(SpinWidget, LayoutOfButtonsAndMinimumHeight) {
  TvlkSpinButton pair;
  // The 25 pixels give an upper button 12 rows high, as the expected geometry shows.
  pair.resize(20, 25);
  pair.show();
  const int raisedTop = pair.DownButton()->y();
  EXPECT_EQ(pair.UpButton()->geometry(), QRect(0, 0, 20, 12));
  pair.SetFlat(true);
  // Only the offset of the lower button is checked: flat mode moves it down by 2 pixels.
  EXPECT_EQ(pair.DownButton()->y() - raisedTop, 2);

  // A height below the minimum is raised to it.
  spin->resize(120, 3);
  EXPECT_EQ(spin->height(), spin->minimumHeight());
  EXPECT_GE(spin->minimumHeight(), spin->fontMetrics().height() + 6);
  const QRect button = spin->Button()->geometry();
  EXPECT_LE(button.right(), spin->width() - 1);
  EXPECT_GE(spin->textMargins().right(), button.width()) << "the text stays clear of the buttons";
}

}  // namespace
}  // namespace quelvor
