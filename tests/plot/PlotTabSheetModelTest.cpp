/*
 * Tests two plot-tab models: the curve flag array and the data-window model. The flag array tests
 * check that out-of-range indexes are ignored, that growing adds false flags, and that deleting
 * moves later flags down. The data-window tests check the fixed table, then `Choose`, which takes
 * a window, the shown x range and the data's x range and returns the x range, ticks and scroll-bar
 * settings. `ScrolledRange` maps a scroll position back to a range. Each test builds its own
 * model, because `Choose` remembers the window chosen last.
 */
#include "plot/vlkPlotTabSheetModel.h"

#include <gtest/gtest.h>

namespace quelvor {
namespace {

TEST(SelectedArrayTest, OutOfRangeIsIgnoredAndReadsFalse) {
  TSelectedArray flags;
  flags.SetCount(3);
  // Index 3 equals the count and -1 is negative, so both fall outside 0..2 and leave the array as
  // it was.
  flags.Set(3, true);
  flags.Set(-1, true);
  flags.Set(1, true);
  EXPECT_FALSE(flags.Get(0));
  EXPECT_TRUE(flags.Get(1));
  EXPECT_FALSE(flags.Get(3));
  // A curve numbered beyond the array (added by another path) stays hidden.
  EXPECT_TRUE(flags.IsVisible(2));
  // Curve 2 reads as visible while only flag 1 is set, so curve numbers run one above flag
  // indexes. Curve 0 has no flag, and curve 4 lies past the third flag.
  EXPECT_FALSE(flags.IsVisible(4));
  EXPECT_FALSE(flags.IsVisible(0));
}

TEST(SelectedArrayTest, GrowsWithFalseCutsAndDeletesMovingLaterDown) {
  TSelectedArray flags;
  flags.SetCount(2);
  flags.Set(0, true);
  flags.Set(1, true);
  // Growing from 2 to 4 keeps flags 0 and 1 and adds false flags at 2 and 3.
  flags.SetCount(4);
  EXPECT_TRUE(flags.Get(1));
  EXPECT_FALSE(flags.Get(2));
  flags.Set(3, true);
  flags.Delete(0);  // true, false, true
  EXPECT_EQ(flags.Count(), 3);
  EXPECT_TRUE(flags.Get(0));
  EXPECT_FALSE(flags.Get(1));
  EXPECT_TRUE(flags.Get(2));
  // Index 7 lies past the count of 3, so nothing is removed.
  flags.Delete(7);
  EXPECT_EQ(flags.Count(), 3);
  // Shrinking keeps the front of the array.
  flags.SetCount(1);
  EXPECT_EQ(flags.Count(), 1);
  EXPECT_TRUE(flags.Get(0));
}

TEST(DataWindowTest, TableEntries) {
  EXPECT_EQ(DataWindowEntry(TDataWindow::dwAuto).Text, "Automatic");
  const TDataWindowEntry& halfHour = DataWindowEntry(TDataWindow::dw30Min);
  // Window lengths are in seconds; for example, 4 weeks is 28 × 86400 = 2419200.
  EXPECT_EQ(halfHour.Window, 1800);
  EXPECT_EQ(halfHour.Step, 600);
  EXPECT_EQ(halfHour.MajorTick, 300);
  const TDataWindowEntry& weeks = DataWindowEntry(TDataWindow::dw4Weeks);
  EXPECT_EQ(weeks.Text, "4 weeks");
  EXPECT_EQ(weeks.Window, 2419200);
  EXPECT_EQ(weeks.MinorTicks, 3);
}

TEST(DataWindowTest, OneHourOnLongDataShowsTheFirstHourAndScrolls) {
  TvlkDataWindowModel model;
  // The scroll bar counts window-end positions in steps of 600: the window spans 3600 / 600 = 6
  // steps, and 20000 / 600 = 33.3 rounds to 33.
  const TDataWindowView view = model.Choose(TDataWindow::dw1Hour, 0, 20000, 0, 20000);
  EXPECT_FALSE(view.AutoScaleX);
  EXPECT_TRUE(view.ScrollVisible);
  EXPECT_EQ(view.ScrollMin, 6);
  EXPECT_EQ(view.ScrollMax, 33);  // 20000 / 600 rounded
  EXPECT_DOUBLE_EQ(view.XMin, 0);
  EXPECT_DOUBLE_EQ(view.XMax, 3600);
  EXPECT_EQ(view.ScrollPosition, 6);
  EXPECT_EQ(view.MajorTick, 600);
  EXPECT_EQ(view.MinorTicks, 1);

  double xMin = 0;
  double xMax = 0;
  // Position 10 ends the window at 10 × 600 = 6000 and starts it one window length earlier, at
  // 6000 − 3600 = 2400.
  model.ScrolledRange(10, xMin, xMax);
  EXPECT_DOUBLE_EQ(xMax, 6000);
  EXPECT_DOUBLE_EQ(xMin, 2400);
}

TEST(DataWindowTest, WindowStartFollowsTheShownStartAndStaysInsideTheData) {
  TvlkDataWindowModel model;
  // Shown from 2000: stepped to 1800 (one step back from the overshoot).
  TDataWindowView view = model.Choose(TDataWindow::dw1Hour, 2000, 9000, 0, 20000);
  // 1800 is 3 steps of 600, and the window ends 3600 later at 5400, which is position 5400 / 600 =
  // 9.
  EXPECT_DOUBLE_EQ(view.XMin, 1800);
  EXPECT_DOUBLE_EQ(view.XMax, 5400);
  EXPECT_EQ(view.ScrollPosition, 9);
  // Shown near the end: the window ends at the data's last step.
  view = model.Choose(TDataWindow::dw2Hour, 19000, 20000, 0, 20000);
  // The 2-hour step is 900; 20000 / 900 = 22.2 rounds to 22 steps, so the window ends at 19800 and
  // starts at 12600.
  EXPECT_DOUBLE_EQ(view.XMax, 22 * 900.0);
  EXPECT_DOUBLE_EQ(view.XMin, 22 * 900.0 - 7200);
  EXPECT_EQ(view.ScrollPosition, 22);
}

TEST(DataWindowTest, ChoosingTheSameWindowAgainKeepsTheShownRange) {
  TvlkDataWindowModel model;
  model.Choose(TDataWindow::dw1Hour, 0, 20000, 0, 20000);
  // A second `Choose` with the window already chosen returns the shown range as given; its end,
  // 9600 / 600, is position 16.
  const TDataWindowView view = model.Choose(TDataWindow::dw1Hour, 6000, 9600, 0, 20000);
  EXPECT_DOUBLE_EQ(view.XMin, 6000);
  EXPECT_DOUBLE_EQ(view.XMax, 9600);
  EXPECT_EQ(view.ScrollPosition, 16);
}

TEST(DataWindowTest, ShortDataCollapseTheScrollBar) {
  TvlkDataWindowModel model;
  const TDataWindowView view = model.Choose(TDataWindow::dw4Weeks, 0, 50000, 0, 50000);
  // A 14-position window gives a step of 172800. Data of 50000 is shorter than one window, so min,
  // max and position all collapse to 14.
  EXPECT_EQ(view.ScrollMin, 14);
  EXPECT_EQ(view.ScrollMax, 14);
  EXPECT_EQ(view.ScrollPosition, 14);
  EXPECT_DOUBLE_EQ(view.XMin, 0);
  EXPECT_DOUBLE_EQ(view.XMax, 2419200);
}

TEST(DataWindowTest, AutomaticHidesTheScrollBarAndKeepsTheLastWindow) {
  TvlkDataWindowModel model;
  model.Choose(TDataWindow::dw5Min, 0, 1000, 0, 1000);
  // After the 5-minute choice, Auto turns off the x range and the scroll bar. The model still
  // reports a length of 300 and a step of 60.
  const TDataWindowView view = model.Choose(TDataWindow::dwAuto, 0, 300, 0, 1000);
  EXPECT_TRUE(view.AutoScaleX);
  EXPECT_FALSE(view.ScrollVisible);
  EXPECT_FALSE(view.SetXRange);
  EXPECT_EQ(view.MajorTick, 0);
  EXPECT_EQ(model.DataWindow(), TDataWindow::dwAuto);
  EXPECT_EQ(model.WindowLength(), 300);
  EXPECT_EQ(model.ScrollStep(), 60);
}

}  // namespace
}  // namespace quelvor
