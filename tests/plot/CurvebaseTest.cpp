/*
 * Unit tests for TCurveBase, a list of coordinate points counted from 1. They cover adding and
 * clearing points, setters that grow the list past its end, and reads by index compared with a
 * SeekPoint/NextPoint walk. They also cover the error texts shown on reads out of range, and
 * CopyFrom with point labels. A RecordingMessages object passed to the constructor collects every
 * text the list shows, so a test can compare the messages in order.
 */
#include "plot/CvlkCurvebase.h"

#include <gtest/gtest.h>

#include <vector>

#include "RecordingMessages.h"

namespace quelvor {
namespace {

// Collects each point's pair in list order, so a whole list can be compared in one EXPECT_EQ.
std::vector<TCoordinateSet> Pairs(const TCurveBase& list) {
  std::vector<TCoordinateSet> pairs;
  for (const TvlkCoordinate& point : list) pairs.push_back(point.GetCoordinate());
  return pairs;
}

TEST(CurveBase, NewListIsEmptyAndFillsAgainAfterClear) {
  TCurveBase list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.IsEmpty());
  // Seeking on an empty list is allowed, and the walk that follows ends at once with nullptr.
  list.SeekPoint(1);
  EXPECT_EQ(list.NextPoint(), nullptr);
  list.AddPoint(1, 2);
  list.AddPoint(1, 3);  // equal X values stay, in order
  EXPECT_EQ(Pairs(list), (std::vector<TCoordinateSet>{{1, 2}, {1, 3}}));
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  list.AddPoint(5, 6);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.First().GetCoordinate(), (TCoordinateSet{5, 6}));
}

TEST(CurveBase, SettersExtendTheListBeyondItsEnd) {
  TCurveBase list;
  list.AddPoint(1, 1);
  list.AddPoint(2, 2);
  // Index 5 on a two-point list also creates points 3 and 4, and each gets the same pair {9, 8}
  // rather than zeros.
  list.SetCoordinate(5, {9, 8});
  EXPECT_EQ(Pairs(list), (std::vector<TCoordinateSet>{{1, 1}, {2, 2}, {9, 8}, {9, 8}, {9, 8}}));

  TCurveBase single;
  single.AddPoint(1, 1);
  // Index 3 on a one-point list creates points 2 and 3 with 7 in both X and Y. The calls below at
  // indices 1 and 2 change one axis of a point that already exists.
  single.SetCoordinateValue(3, 2, 7);
  EXPECT_EQ(Pairs(single), (std::vector<TCoordinateSet>{{1, 1}, {7, 7}, {7, 7}}));
  single.SetX(1, 4);
  single.SetCoordinateValue(2, 2, -1);
  EXPECT_EQ(Pairs(single), (std::vector<TCoordinateSet>{{4, 1}, {7, -1}, {7, 7}}));
  single.SetCoordinate(0, {3, 3});
  EXPECT_EQ(single.GetCount(), 3) << "an index below 1 changes nothing";
}

TEST(CurveBase, EveryIndexReadsTheSameFromEitherEndAsAWalk) {
  TCurveBase list;
  for (int i = 1; i <= 10; ++i) list.AddPoint(i, 10.0 * i);
  // Starts the walk before point 1, so the NextPoint calls in the loop line up with indices 1 to
  // 10.
  list.SeekPoint(1);
  for (int i = 1; i <= 10; ++i) {
    TCoordinateSet byIndex;
    ASSERT_TRUE(list.GetCoordinate(i, byIndex));
    const TCoordinateSet* walked = list.NextPoint();
    ASSERT_NE(walked, nullptr);
    EXPECT_EQ(byIndex, *walked) << i;
    EXPECT_EQ(byIndex, (TCoordinateSet{double(i), 10.0 * i}));
  }
  EXPECT_EQ(list.NextPoint(), nullptr);
  // Seeking to 9 makes the next step of the walk read the ninth point, whose X is 9.
  list.SeekPoint(9);
  EXPECT_EQ(list.NextPoint()->X, 9);
}

TEST(CurveBase, ReadingBeyondTheEndShowsTheIndexAndChangesNothing) {
  RecordingMessages messages;
  TCurveBase list(&messages);
  for (int i = 1; i <= 5; ++i) list.AddPoint(i, i);
  TCoordinateSet point{-1, -2};
  EXPECT_FALSE(list.GetCoordinate(6, point));
  EXPECT_FALSE(list.GetCoordinate(0, point));
  // Both failed reads leave the output pair as it was.
  EXPECT_EQ(point, (TCoordinateSet{-1, -2}));
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"Error getting CoordinateSet: 6", "Error getting CoordinateSet: 0"}));
}

TEST(CurveBase, CopyFromTakesPairsAndLabelsAndLeavesTheSource) {
  TCurveBase source;
  source.AddPoint(1, 2);
  TvlkCoordinate& labelled = source.AddPoint(3, 4);
  labelled.ShowPointLabel.Value = true;
  labelled.MarkPoint.Value = true;
  labelled.PointLabelText.Value = "max";
  labelled.PointLabelText.Enabled = false;
  labelled.PointDirection.Value = TPointLabelDirection::pldSouthWest;
  labelled.PointLabelFont.SetValue(Font{"Arial", 14, {}, 0xFF});

  TCurveBase copy;
  copy.AddPoint(9, 9);
  // The destination's own point {9, 9} is dropped, because afterwards its pairs equal the source's
  // exactly.
  copy.CopyFrom(source);
  EXPECT_EQ(Pairs(copy), Pairs(source));
  const TvlkCoordinate& copied = copy.Last();
  EXPECT_TRUE(copied.ShowPointLabel.Value);
  EXPECT_TRUE(copied.MarkPoint.Value);
  EXPECT_EQ(copied.PointLabelText.Value, "max");
  EXPECT_FALSE(copied.PointLabelText.Enabled);
  EXPECT_EQ(copied.PointDirection.Value, TPointLabelDirection::pldSouthWest);
  EXPECT_EQ(copied.PointLabelFont.Value(), labelled.PointLabelFont.Value());
  EXPECT_FALSE(copy.First().ShowPointLabel.Value) << "a point without a label stays without";
  EXPECT_EQ(source.GetCount(), 2);
  // A self-copy must read its points before it replaces them, otherwise the list would end up
  // empty.
  copy.CopyFrom(copy);
  EXPECT_EQ(copy.GetCount(), 2) << "copying a list onto itself keeps it";
}

}  // namespace
}  // namespace quelvor
