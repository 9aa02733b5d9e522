/*
 * Tests the zoom rectangle and the rubber line, which follow the mouse in data coordinates and
 * draw into an overlay canvas through the surface's data-to-pixel mapping. The rectangle runs
 * `Start`, then `Move`, `DrawOverlay` and `Finish`; `Finish` ends the drag and reports whether the
 * rectangle has both width and height. The line collects points with `AddPoint`, follows the mouse
 * with `Track`, and draws from the last point to the mouse.
 */
#include "plot/CvlkRectInfo.h"

#include <gtest/gtest.h>

#include "TestSurface.h"
#include "plot/vlkRecordingCanvas.h"

namespace quelvor {
namespace {

// The test surface maps data 0..10 on both axes to pixels 10..110.

TEST(ZoomRectangle, RectangleFollowsTheMouseAndIsShownInTheOverlay) {
  TestSurface surface;
  TvlkRecordingCanvas canvas;
  TvlkRectInfo rect;
  rect.Start(2, 3);
  // Before any `Move` there is no second corner, so the overlay draws nothing.
  rect.DrawOverlay(surface, canvas);
  EXPECT_TRUE(canvas.Ops().empty()) << "nothing before the first move";
  rect.Move(9, 9);
  // Only the last move counts. (2, 3) maps to pixel (30, 80) and (6, 1) to (70, 100); the recorded
  // far corner sits one pixel right of and below that.
  rect.Move(6, 1);
  rect.DrawOverlay(surface, canvas);
  const auto rects = canvas.OpsOf(TCanvasOp::Kind::Rectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].points[0], (TPoint{30, 80}));
  EXPECT_EQ(rects[0].points[1], (TPoint{71, 101}));
  EXPECT_EQ(rects[0].pen.style, PenStyle::Dot);
  EXPECT_EQ(rects[0].brush.style, BrushStyle::Clear);
  EXPECT_EQ(rects[0].penMode, TPenMode::Copy);

  // Finish succeeds because x runs from 2 to 6 and y from 3 to 1. The data corners stay readable
  // afterwards.
  EXPECT_TRUE(rect.Finish());
  EXPECT_FALSE(rect.Active);
  EXPECT_DOUBLE_EQ(rect.X1, 2);
  EXPECT_DOUBLE_EQ(rect.Y2, 1);
  canvas.Clear();
  rect.DrawOverlay(surface, canvas);
  EXPECT_TRUE(canvas.Ops().empty());
}

TEST(ZoomRectangle, RectangleWithoutWidthOrHeightIsRefused) {
  const struct {
    double x, y;
  } ends[] = {{6, 3}, {2, 7}, {2, 3}};
  for (const auto& end : ends) {
    TvlkRectInfo rect;
    rect.Start(2, 3);
    rect.Move(end.x, end.y);
    EXPECT_FALSE(rect.Finish()) << end.x << " " << end.y;
  }
  TvlkRectInfo clicked;
  clicked.Start(2, 3);
  EXPECT_FALSE(clicked.Finish()) << "a click without a move";
}

TEST(RubberLine, LineRunsFromTheLastPointToTheMouse) {
  TestSurface surface;
  TvlkRecordingCanvas canvas;
  TvlkDrawLine line;
  // With no point added yet, tracking alone draws nothing.
  line.Track(5, 5);
  line.DrawOverlay(surface, canvas);
  EXPECT_TRUE(canvas.Ops().empty()) << "no point yet";
  line.AddPoint(1, 1);
  // The line runs from the last point (1, 1), at pixel (20, 100), to the mouse (4, 2), at pixel
  // (50, 90).
  line.Track(4, 2);
  line.DrawOverlay(surface, canvas);
  const auto lines = canvas.OpsOf(TCanvasOp::Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0], (TPoint{20, 100}));
  EXPECT_EQ(lines[0].points[1], (TPoint{50, 90}));
  line.AddPoint(4, 2);
  EXPECT_EQ(line.PointCount, 2);
  EXPECT_DOUBLE_EQ(line.EndX, 4);
  line.Finish();
  EXPECT_FALSE(line.Shown());
}

}  // namespace
}  // namespace quelvor
