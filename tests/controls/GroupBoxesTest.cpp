/*
 * Tests for the enabled-aware containers: TvlkCheckGroupBox, whose check box enables what it holds
 * and whose chevrons collapse it, TvlkEnabledGroupBox and TvlkEnabledPanel. Nest puts a check
 * group box and an enabled group box, each holding one line edit, inside a panel, so the truth
 * table can compare how disabling the panel, disabling the box and unchecking it reach the edits.
 * Other tests cover the collapsed and expanded heights, when the check signal fires, which mouse
 * signals an unchecked box raises, keyboard focus and Space on the check box, and the points
 * ToggleChevron returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "controls/CvlkCheckGroupBox.h"
#include "controls/CvlkEnabledGroupBox.h"
#include "controls/CvlkEnabledPanel.h"

namespace quelvor {
namespace {

// panel > check group box > edit, and panel > enabled group box > edit.
struct Nest {
  // Members are initialised before this body runs, though declared below it; the layouts reparent
  // the widgets made with new, so panel deletes them when it is destroyed.
  Nest() {
    auto* layout = new QVBoxLayout(&panel);
    layout->addWidget(box);
    layout->addWidget(group);
    (new QVBoxLayout(box))->addWidget(inBox);
    (new QVBoxLayout(group))->addWidget(inGroup);
  }
  TvlkEnabledPanel panel;
  // A child of panel once the constructor's layout takes it.
  TvlkCheckGroupBox* box = new TvlkCheckGroupBox("Specify capacity:");
  TvlkEnabledGroupBox* group = new TvlkEnabledGroupBox("Plain");
  QLineEdit* inBox = new QLineEdit;
  QLineEdit* inGroup = new QLineEdit;
};

TEST(EnabledContainers, EnabledTruthTable) {
  // Per case: the panel's and box's enabled states and Checked, then whether the edit in the check
  // box and the edit in the plain group are expected enabled.
  struct Case {
    bool panelEnabled, boxEnabled, checked;
    bool boxChildEnabled, groupChildEnabled;
  };
  // A child of the check box is enabled only when panel and box are both enabled and the box is
  // checked; the plain group's child follows the panel alone.
  const Case cases[] = {
      {true, true, false, false, true},   {true, true, true, true, true},    {true, false, true, false, true},
      {true, false, false, false, true},  {false, true, true, false, false}, {false, true, false, false, false},
  };
  for (const auto& c : cases) {
    Nest nest;
    // A new check box starts unchecked, so its child is disabled before any case is applied.
    EXPECT_FALSE(nest.inBox->isEnabled()) << "a box made unchecked disables what is put in it";
    nest.box->SetChecked(c.checked);
    nest.box->setEnabled(c.boxEnabled);
    nest.panel.setEnabled(c.panelEnabled);
    EXPECT_EQ(nest.inBox->isEnabled(), c.boxChildEnabled) << c.panelEnabled << c.boxEnabled << c.checked;
    EXPECT_EQ(nest.inGroup->isEnabled(), c.groupChildEnabled) << c.panelEnabled;
    // Everything back on: the box's child follows Checked again.
    nest.panel.setEnabled(true);
    nest.box->setEnabled(true);
    // With both re-enabled, the box's child is enabled exactly when the box was checked in this
    // case.
    EXPECT_EQ(nest.inBox->isEnabled(), c.checked);
    EXPECT_TRUE(nest.inGroup->isEnabled());
  }
}

// Once painted, collapsing sets the height to the frame's top plus 13; checking the box expands it
// again and gives back the 120 it had.
TEST(EnabledContainers, CheckingExpandsACollapsedBox) {
  TvlkCheckGroupBox box("Box");
  box.resize(200, 120);
  box.grab();  // first paint
  box.SetExpanded(false);
  EXPECT_EQ(box.height(), box.FrameRect().top() + 13);
  box.SetChecked(true);
  EXPECT_TRUE(box.Expanded());
  EXPECT_EQ(box.height(), 120);
}

// Run with and without SetFireOnCheckAtPropChange: SetChecked emits check only with it, while a
// mouse click at (30, 5) emits check once in both runs and turns the box from checked back to
// unchecked.
TEST(EnabledContainers, OnCheckFiresOncePerChange) {
  for (const bool fireAtPropChange : {false, true}) {
    TvlkCheckGroupBox box("Caption");
    box.resize(200, 100);
    box.SetFireOnCheckAtPropChange(fireAtPropChange);
    QSignalSpy checks(&box, &TvlkCheckGroupBox::check);
    box.SetChecked(true);
    EXPECT_EQ(checks.count(), fireAtPropChange ? 1 : 0);
    checks.clear();
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(checks.count(), 1);
    EXPECT_FALSE(box.Checked());
  }
}

// ToggleArea is the 11 by 13 rectangle at x 189 from the frame's top in this 200-wide box. A click
// there collapses the box, a second restores the height of 140; Checked stays true and
// collapseExpand fires once per click.
TEST(EnabledContainers, ChevronsCollapseAndRestoreWithoutTouchingChecked) {
  TvlkCheckGroupBox box("Caption");
  box.SetChecked(true);
  box.resize(200, 140);
  box.grab();
  QSignalSpy toggles(&box, &TvlkGroupBox::collapseExpand);
  const QPoint chevrons = box.ToggleArea().center();
  EXPECT_EQ(box.ToggleArea(), QRect(189, box.FrameRect().top(), 11, 13));
  QTest::mouseClick(&box, Qt::LeftButton, {}, chevrons);
  EXPECT_EQ(box.height(), box.FrameRect().top() + 13);
  EXPECT_TRUE(box.Checked());
  QTest::mouseClick(&box, Qt::LeftButton, {}, chevrons);
  EXPECT_EQ(box.height(), 140);
  EXPECT_EQ(toggles.count(), 2);
}

// SetExpanded(false) before the first paint leaves the height as it is; the grab applies it,
// collapsing to CollapsedHeight. With SetCollapsable(false), SetExpanded(false) is ignored even
// after a paint.
TEST(EnabledContainers, ExpandedWaitsForTheFirstPaintAndNeedsCollapsable) {
  TvlkCheckGroupBox box("Caption");
  box.resize(200, 140);
  box.SetExpanded(false);
  EXPECT_EQ(box.height(), 140);
  box.grab();
  EXPECT_FALSE(box.Expanded());
  EXPECT_EQ(box.height(), box.CollapsedHeight());

  TvlkCheckGroupBox fixed("Caption");
  fixed.SetCollapsable(false);
  fixed.resize(200, 140);
  fixed.grab();
  fixed.SetExpanded(false);
  EXPECT_TRUE(fixed.Expanded());
  EXPECT_EQ(fixed.height(), 140);
}

// A click at (100, 60) inside an unchecked box raises neither clicked nor mouseDown; once checked,
// the same click raises each once.
TEST(EnabledContainers, UncheckedBoxRaisesNoMouseEvents) {
  TvlkCheckGroupBox box("Caption");
  box.resize(200, 100);
  QSignalSpy clicks(&box, &TvlkCheckGroupBox::clicked);
  QSignalSpy downs(&box, &TvlkCheckGroupBox::mouseDown);
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(100, 60));
  EXPECT_EQ(clicks.count() + downs.count(), 0);
  box.SetChecked(true);
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(100, 60));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(downs.count(), 1);
}

// The keyboard reaches the check box (Tab, before the fields inside) and
// flips it (Space) as a click on the caption does.
TEST(EnabledContainers, KeyboardReachesAndFlipsTheCheckBox) {
  QWidget window;
  auto* before = new QLineEdit;
  auto* box = new TvlkCheckGroupBox("Specify capacity:");
  auto* inside = new QLineEdit;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(before);
  layout->addWidget(box);
  (new QVBoxLayout(box))->addWidget(inside);
  // The window must be active for Tab and Space to go to the focus widget.
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QSignalSpy checks(box, &TvlkCheckGroupBox::check);
  before->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), box);
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(checks.count(), 1);
  // Checked, the next Tab goes on into the edit inside the box.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), inside);
  // Unchecked, the field inside is skipped.
  QTest::keyClick(inside, Qt::Key_Tab, Qt::ShiftModifier);
  // Shift+Tab has brought the focus back to the box, so Space unchecks it and disables the edit
  // inside.
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_FALSE(box->Checked());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), inside);
  // A click inside the frame leaves the focus where it was.
  before->setFocus();
  // The point is inside the frame near its bottom edge, away from the caption and its check box.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() - 4));
  EXPECT_EQ(QApplication::focusWidget(), before);
}

// For the same arguments the up and down chevrons share their x positions and swap their y values,
// as the first points show: (91, 16) up and (91, 13) down.
TEST(EnabledContainers, ChevronPointsMirrorRows) {
  const auto up = ToggleChevron(100, 10, 2, true);
  const auto down = ToggleChevron(100, 10, 2, false);
  EXPECT_EQ(up[0][0], QPoint(91, 16));
  EXPECT_EQ(up[0][1], QPoint(94, 13));
  EXPECT_EQ(up[1][2], QPoint(97, 17));
  EXPECT_EQ(down[0][0], QPoint(91, 13));
  EXPECT_EQ(down[0][1], QPoint(94, 16));
  EXPECT_EQ(down[1][1], QPoint(94, 15));
  EXPECT_EQ(down[0][2], QPoint(98, 12));
}

}  // namespace
}  // namespace quelvor
