/*
 * Tests a list box whose items carry one or two check columns. Two helpers are checked first
 * against tables: NextCheckState, which gives the next state after a click, and HitCheckColumn,
 * which maps an x offset to a column. The tests then drive a shown widget with mouse clicks and
 * the space key through QTest, while QSignalSpy counts the clickCheck and clickCheck2 signals.
 * Each fixture test starts from three fresh, unchecked items.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

#include "controls/CvlkDoubleCheckListBox.h"

namespace quelvor {
namespace {

TEST(DoubleCheckListBox, CheckCycles) {
  struct Case {
    TvlkCheckState from;
    bool allowGrayed;
    TvlkCheckState to;
  };
  // With gray allowed, a check steps from unchecked to grayed to checked and back. Without gray, a
  // grayed check still moves on to checked rather than staying put.
  const Case cases[] = {{csUnchecked, true, csGrayed},  {csGrayed, true, csChecked},  {csChecked, true, csUnchecked},
                        {csUnchecked, false, csChecked}, {csGrayed, false, csChecked}, {csChecked, false, csUnchecked}};
  for (const auto& c : cases) EXPECT_EQ(NextCheckState(c.from, c.allowGrayed), c.to) << int(c.from);
}

TEST(DoubleCheckListBox, HitZones) {
  const int w = 15;
  struct Case {
    int x;
    bool twoChecks, rtl;
    int column;
  };
  // Column 1 is the first check, column 2 the second and column 0 the text. Left to right with w =
  // 15, x = 15 still hits column 1 and x = 16 to 29 hit column 2. With a single check, x = 15
  // already falls on the text. Right to left with two checks, x = 14 hits column 2.
  const Case cases[] = {{0, true, false, 1},      {w, true, false, 1},       {w + 1, true, false, 2},
                        {2 * w - 1, true, false, 2}, {2 * w, true, false, 0}, {w - 1, false, false, 1},
                        {w, false, false, 0},     {w - 1, true, true, 2},    {w, true, true, 1},
                        {2 * w, true, true, 0},   {w - 1, false, true, 1},   {w, false, true, 0}};
  for (const auto& c : cases) EXPECT_EQ(HitCheckColumn(c.x, w, c.twoChecks, c.rtl), c.column) << c.x << c.twoChecks << c.rtl;
}

class DoubleCheckListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.addItems({"Density", "Viscosity", "Heat capacity"});
    list.resize(240, 120);
    // The widget is shown and sized so that visualItemRect gives real row rectangles for the
    // clicks.
    list.show();
  }
  // Gives a point x pixels right of the row's left edge, at the row's vertical middle.
  QPoint InRow(int row, int x) { return QPoint(list.visualItemRect(list.item(row)).left() + x, list.visualItemRect(list.item(row)).center().y()); }
  TvlkDoubleCheckListBox list;
};

TEST_F(DoubleCheckListBoxTest, UntouchedItemsAndBounds) {
  EXPECT_FALSE(list.GetChecked2(1));
  EXPECT_EQ(list.GetCheckColor(1), clWindowText);
  EXPECT_EQ(list.ItemData(1), 0);
  list.SetChecked2(1, true);
  EXPECT_TRUE(list.GetChecked2(1));
  EXPECT_FALSE(list.GetChecked(1));
  list.SetItemData(1, 77);
  EXPECT_EQ(list.ItemData(1), 77);
  EXPECT_TRUE(list.GetChecked2(1));
  // The error text names the bad index; with three items, 3 is the first index past the end.
  try {
    list.GetChecked(3);
    FAIL() << "no error";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (3)");
  }
  EXPECT_THROW(list.SetState(-1, csChecked), std::out_of_range);
}

TEST_F(DoubleCheckListBoxTest, ClicksCycleTheColumnUnderThePointer) {
  list.SetTwoChecks(true);
  list.SetAllowGrayed(true);
  const int w = list.CheckColumnWidth();
  QSignalSpy first(&list, &TvlkDoubleCheckListBox::clickCheck);
  QSignalSpy second(&list, &TvlkDoubleCheckListBox::clickCheck2);
  const TvlkCheckState expected[] = {csGrayed, csChecked, csUnchecked};
  for (const TvlkCheckState state : expected) {
    // x = w is still in the first column, so three clicks run its full gray cycle.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, InRow(0, w));
    EXPECT_EQ(list.GetState(0), state);
    EXPECT_EQ(list.GetChecked(0), state == csChecked);
  }
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, InRow(0, w + 1));
  EXPECT_EQ(list.GetState2(0), csGrayed);
  // x = 2w lands on the text and the right click is not a check click, so neither changes a state
  // nor adds a signal.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, InRow(0, 2 * w));
  QTest::mouseClick(list.viewport(), Qt::RightButton, {}, InRow(0, 1));
  EXPECT_EQ(list.GetState2(0), csGrayed);
  EXPECT_EQ(list.GetState(0), csUnchecked);
  EXPECT_EQ(first.count(), 3);
  EXPECT_EQ(second.count(), 1);
}

TEST_F(DoubleCheckListBoxTest, SpaceTogglesOnlyTheFirstCheckOfTheSelectedItem) {
  list.SetTwoChecks(true);
  list.setCurrentRow(2);
  QSignalSpy first(&list, &TvlkDoubleCheckListBox::clickCheck);
  QSignalSpy second(&list, &TvlkDoubleCheckListBox::clickCheck2);
  QTest::keyClick(&list, Qt::Key_Space);
  EXPECT_TRUE(list.GetChecked(2));
  EXPECT_FALSE(list.GetChecked2(2));
  EXPECT_EQ(first.count(), 1);
  EXPECT_EQ(second.count(), 0);
}

TEST_F(DoubleCheckListBoxTest, RequiredWidthAndCheckArea) {
  const int w = list.CheckBoxWidth() + 2;
  EXPECT_EQ(list.GetCheckAreaWidth(), w);
  list.SetTwoChecks(true);
  EXPECT_EQ(list.GetCheckAreaWidth(), 2 * w);
  // For example, a check box 13 pixels wide gives columns of 15, a two-check area of 30 and, after
  // clear(), a required width of 38.
  EXPECT_EQ(list.GetRequiredWidth(), list.fontMetrics().horizontalAdvance("Heat capacity") + 2 * w + 8);
  list.clear();
  EXPECT_EQ(list.GetRequiredWidth(), 2 * w + 8);
}

TEST_F(DoubleCheckListBoxTest, StatesSurviveFrameAndDirectionChanges) {
  list.SetState(0, csGrayed);
  list.SetState2(1, csChecked);
  list.SetCheckColor(2, clRed);
  list.setFrameShape(QFrame::NoFrame);
  list.setLayoutDirection(Qt::RightToLeft);
  EXPECT_EQ(list.GetState(0), csGrayed);
  EXPECT_EQ(list.GetState2(1), csChecked);
  EXPECT_EQ(list.GetCheckColor(2), clRed);
  // Right to left, the column at the item's right edge is the second check.
  list.SetTwoChecks(true);
  const QRect row = list.visualItemRect(list.item(2));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(row.right() - 1, row.center().y()));
  EXPECT_TRUE(list.GetChecked2(2));
}

}  // namespace
}  // namespace quelvor
