/*
 * Tests free texts placed on the plot and the list that holds them. Each text takes its position
 * and anchor under the surface layout present when it is made. The tests then check its box and
 * centre, angle wrapping, brush handling, re-anchoring after a zoom, the margin distances kept in
 * millimetres when printing, page mode and `Assign`. The list tests cover one-based deletion with
 * error messages, copying on `Add`, the nearest-text search and scaled drawing. All pixel figures
 * follow the text surface's 500 × 360 layout.
 */
#include "plot/CvlkTextList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "plot/vlkRecordingCanvas.h"
#include "tests/plot/RecordingMessages.h"
#include "tests/plot/TextSurface.h"

namespace quelvor {
namespace {

constexpr double kPi = std::numbers::pi;

struct TextFixture : ::testing::Test {
  TvlkRecordingCanvas canvas;
  TextSurface surface{canvas};

  // A text placed at (x, y) under the surface's present layout.
  TvlkTextSettings MakeText(const char* text, double x, double y, TTextAnchor anchor = TTextAnchor::taCoordinates) {
    TvlkTextSettings settings(surface);
    settings.Text.Value = text;
    settings.Anchor.Value = anchor;
    // The layout captured here is the reference against which later changes to the surface's size,
    // margins or resolution are measured.
    settings.SetLayout(surface.GetLayout(), x, y);
    return settings;
  }
};

// "Hello" in Times New Roman 10 measures 35 x 16 on the recording canvas;
// data (25, 50) is pixel (150, 170).
TEST_F(TextFixture, PlainTextStandsOnItsPositionWithItsBoxAndCentre) {
  TvlkTextSettings text = MakeText("Hello", 25, 50);
  text.UpdateBox();
  // Data x 25 is pixel 50 + 25 × 4 = 150, and data y 50 is pixel 320 − 50 × 3 = 170. The box rises
  // 16 px to y 154 and extends 35 px to x 185.
  EXPECT_EQ(text.TextBox[0], (TPoint{150, 154}));
  EXPECT_EQ(text.TextBox[1], (TPoint{150, 170}));
  EXPECT_EQ(text.TextBox[2], (TPoint{185, 170}));
  EXPECT_EQ(text.TextBox[3], (TPoint{185, 154}));
  EXPECT_EQ(text.TextCenter, (TPoint{167, 162}));
  // The centre (167, 162) lies 3 px across and 4 px down from (170, 166), a distance of 5.
  EXPECT_EQ(text.DistanceTo(170, 166), 5);

  text.Draw(canvas);
  const auto texts = canvas.OpsOf(TCanvasOp::Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].points[0], (TPoint{150, 154}));
  EXPECT_EQ(texts[0].angleDegrees, 0);
  EXPECT_EQ(texts[0].font.name, "Times New Roman");
  EXPECT_EQ(texts[0].brush.style, BrushStyle::Solid);
}

// Turned by pi/2 the text reads upward from its anchor: its bottom-left
// corner stays on (150, 170), the text rises to y 135 left of x 150.
TEST_F(TextFixture, TextTurnedAQuarterReadsUpwardFromItsAnchor) {
  TvlkTextSettings text = MakeText("Hello", 25, 50);
  text.Placement = 1;
  text.SetAngle(kPi / 2);
  text.UpdateBox();
  // Turned a quarter, the 16 px height lies leftward, from x 150 to 134, and the 35 px width rises
  // from y 170 to 135.
  EXPECT_EQ(text.TextBox[0], (TPoint{134, 170}));
  EXPECT_EQ(text.TextBox[1], (TPoint{150, 170}));
  EXPECT_EQ(text.TextBox[2], (TPoint{150, 135}));
  EXPECT_EQ(text.TextBox[3], (TPoint{134, 135}));
  EXPECT_EQ(text.TextCenter, (TPoint{142, 152}));

  text.Draw(canvas);
  const auto texts = canvas.OpsOf(TCanvasOp::Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].points[0], (TPoint{134, 170}));
  // The stored angle is in radians, but the canvas receives degrees.
  EXPECT_DOUBLE_EQ(texts[0].angleDegrees, 90);
}

TEST_F(TextFixture, AnglesAreKeptWithinOneTurn) {
  const struct {
    double given;
    double stored;
  } cases[] = {{0, 0}, {kPi / 2, kPi / 2}, {-kPi / 2, 3 * kPi / 2}, {2 * kPi, 0},
               {5 * kPi / 2, kPi / 2}, {-7 * kPi, kPi}, {NAN, 0}, {INFINITY, 0}};
  TvlkTextSettings text(surface);
  for (const auto& c : cases) {
    text.SetAngle(c.given);
    EXPECT_NEAR(text.Angle().Value, c.stored, 1e-12) << c.given;
    EXPECT_GE(text.Angle().Value, 0);
    EXPECT_LT(text.Angle().Value, 2 * kPi);
  }
}

TEST_F(TextFixture, InvisibleBackgroundDrawsWithAClearBrushAndRestoresIt) {
  TvlkTextSettings text = MakeText("Hi", 25, 50);
  text.TextInvisible.Value = true;
  // The brush set here must be back on the canvas after `Draw`, even though the text itself was
  // drawn with a clear brush.
  canvas.SetBrush({BrushStyle::Solid, 0x123456});
  text.Draw(canvas);
  EXPECT_EQ(canvas.OpsOf(TCanvasOp::Kind::Text).at(0).brush.style, BrushStyle::Clear);
  EXPECT_EQ(canvas.GetBrush(), (Brush{BrushStyle::Solid, 0x123456}));
}

TEST_F(TextFixture, TextWithoutAPixelIsNeitherDrawnNorBoxed) {
  // A logarithmic x axis from 1 gives x −5 no pixel, so the sentinel box corner must stay
  // untouched.
  surface.area.XLog = true;
  surface.area.XMin = 1;
  TvlkTextSettings text = MakeText("Hi", -5, 50);
  text.TextBox[0] = {1, 2};
  text.UpdateBox();
  text.Draw(canvas);
  EXPECT_TRUE(canvas.OpsOf(TCanvasOp::Kind::Text).empty());
  EXPECT_EQ(text.TextBox[0], (TPoint{1, 2}));
}

TEST_F(TextFixture, CoordinateTextOutsideTheZoomKeepsItsScreenPlace) {
  TvlkTextSettings text = MakeText("t", 50, 50);  // pixel (250, 170)
  surface.area.XMax = 10;
  // After zooming to 0..10 each unit spans 40 px; the text is moved to x 5, which maps back to its
  // old pixel, 50 + 5 × 40 = 250, while y 50 still lies inside and is kept.
  text.ReanchorOutside();
  EXPECT_DOUBLE_EQ(text.PosX, 5);
  EXPECT_DOUBLE_EQ(text.PosY, 50);
  EXPECT_EQ(text.CurrentPixel(), (TPoint{250, 170}));

  TvlkTextSettings inside = MakeText("t", 5, 50);
  inside.ReanchorOutside();
  EXPECT_DOUBLE_EQ(inside.PosX, 5);
}

// A screen text 5 mm left of (or right of, above) the plot area prints 5 mm
// beside the printed plot area at any pair of resolutions.
TEST_F(TextFixture, MarginTextsKeepTheirDistanceInMillimetresWhenPrinted) {
  const struct {
    double screenPpmm;
    double printPpmm;
  } resolutions[] = {{4, 12}, {3.78, 11.811}, {5, 2}};
  for (const auto& r : resolutions) {
    surface.ppmm = r.screenPpmm;
    // The plot area starts at pixel 50 on the left and ends at pixel 450 on the right, with its
    // top at pixel 20; each text sits 5 mm outside one edge.
    TvlkTextSettings left = MakeText("L", 50 - 5 * r.screenPpmm, 100, TTextAnchor::taScreen);
    TvlkTextSettings right = MakeText("R", 450 + 5 * r.screenPpmm, 100, TTextAnchor::taScreen);
    TvlkTextSettings above = MakeText("A", 100, 20 - 5 * r.screenPpmm, TTextAnchor::taScreen);
    surface.ppmm = r.printPpmm;
    surface.size = {RoundToInt(250 * r.printPpmm), RoundToInt(180 * r.printPpmm)};
    surface.marginsMM = {20, 10, 15, 12};
    for (auto* text : {&left, &right, &above}) text->PrepareForPrinter();
    // Printed margins are left 20, right 10 and top 15 mm, so the texts land at 15 mm, 5 mm short
    // of the right edge, and 10 mm.
    EXPECT_NEAR(left.PosX, 15 * r.printPpmm, 1e-9);
    EXPECT_NEAR(right.PosX, surface.size.Width - 5 * r.printPpmm, 1e-9);
    EXPECT_NEAR(above.PosY, 10 * r.printPpmm, 1e-9);
    // Y 100 lies inside the plot's 20..320 span, so the left text is in the margin only along x.
    EXPECT_TRUE(left.XInMargin);
    EXPECT_FALSE(left.YInMargin);
    EXPECT_TRUE(above.YInMargin);

    // Restoring returns the exact screen position and clears the margin flag.
    left.RestoreFromPrinter();
    EXPECT_DOUBLE_EQ(left.PosX, 50 - 5 * r.screenPpmm);
    EXPECT_FALSE(left.XInMargin);
    surface.size = {500, 360};
  }
}

TEST_F(TextFixture, PrintedMarginTextIsDrawnAtItsPrinterPixel) {
  TvlkTextSettings left = MakeText("L", 30, 100, TTextAnchor::taScreen);
  surface.ppmm = 10;
  surface.marginsMM = {20, 10, 15, 12};
  left.PrepareForPrinter();  // 5 mm left of a 20 mm margin
  surface.printing = true;
  left.Draw(canvas);
  // 15 mm at 10 pixels per mm is pixel 150.
  EXPECT_EQ(canvas.OpsOf(TCanvasOp::Kind::Text).at(0).points[0].X, 150);
}

TEST_F(TextFixture, PageModeOnAndOffKeepsScreenTextsInPlace) {
  // 50 px right of the plot's left edge and 20 px above its bottom; 20 px
  // left of the plot area.
  TvlkTextSettings between = MakeText("b", 100, 300, TTextAnchor::taScreen);
  TvlkTextSettings margin = MakeText("m", 30, 300, TTextAnchor::taScreen);
  surface.size = {1000, 720};
  surface.SetMargins({100, 100, 40, 80});
  // Y 300 lies 280 px below the 300 px plot's top. On the 600 px page plot it becomes 40 + 280 × 2
  // = 600.
  between.SetPageMode(true);
  margin.SetPageMode(true);
  EXPECT_TRUE(between.PageMode());
  EXPECT_TRUE(between.Font.Scaling);
  EXPECT_DOUBLE_EQ(between.PosX, 200);  // same fraction of the wider plot
  EXPECT_DOUBLE_EQ(between.PosY, 600);
  EXPECT_DOUBLE_EQ(margin.PosX, 80);  // same distance from the plot area
  EXPECT_EQ(between.Layout().Width, 1000);

  surface.size = {500, 360};
  surface.SetMargins({50, 50, 20, 40});
  // With the screen size and margins back, turning page mode off returns each text to its exact
  // first position.
  between.SetPageMode(false);
  margin.SetPageMode(false);
  EXPECT_DOUBLE_EQ(between.PosX, 100);
  EXPECT_DOUBLE_EQ(between.PosY, 300);
  EXPECT_DOUBLE_EQ(margin.PosX, 30);
  EXPECT_FALSE(between.Font.Scaling);
}

TEST_F(TextFixture, ScreenTextFollowsTheResizedPlotArea) {
  TvlkTextSettings text = MakeText("s", 250, 170, TTextAnchor::taScreen);
  surface.size = {900, 360};
  surface.SetMargins({50, 50, 20, 40});
  // Half-way across the 400 px plot becomes half-way across 800 px.
  EXPECT_EQ(text.CurrentPixel(), (TPoint{450, 170}));
}

TEST_F(TextFixture, AssignCopiesTheTextButNotThePageMode) {
  TvlkTextSettings source = MakeText("copied", 25, 50, TTextAnchor::taScreen);
  source.Placement = 1;
  source.SetAngle(1);
  source.TextInvisible.Value = true;
  source.SetPageMode(true);
  TvlkTextSettings copy(surface);
  // Everything but page mode is copied; the copy stays out of page mode although the source is in
  // it.
  copy.Assign(source);
  EXPECT_EQ(copy.Text.Value, "copied");
  EXPECT_EQ(copy.Placement, 1);
  EXPECT_DOUBLE_EQ(copy.Angle().Value, 1);
  EXPECT_EQ(copy.Anchor.Value, TTextAnchor::taScreen);
  EXPECT_TRUE(copy.TextInvisible.Value);
  EXPECT_DOUBLE_EQ(copy.PosX, source.PosX);
  EXPECT_FALSE(copy.PageMode());
}

struct TextListFixture : TextFixture {
  RecordingMessages messages;
  TvlkTextList list{surface, &messages};

  // X is raised before each add, so the texts sit at 20, 30, 40 and so on.
  void AddTexts(std::initializer_list<const char*> names) {
    double x = 10;
    for (const char* name : names) list.Add(MakeText(name, x += 10, 50));
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // The cursor is one-based, so 1 starts at the first entry; `Next` returns null past the end.
    list.SetCursor(1);
    while (auto* text = list.Next()) names.push_back(text->Text.Value);
    return names;
  }
};

TEST_F(TextListFixture, DeleteRejectsIndexesOutsideTheList) {
  AddTexts({"a", "b"});
  // With two entries only 1 and 2 are valid, and each rejected index appears in the message.
  for (int index : {3, 0, -1}) {
    list.Delete(index);
    EXPECT_EQ(messages.shown.back(), "Error deleting data: " + std::to_string(index));
  }
  EXPECT_EQ(list.Count(), 2);
  list.Delete(2);
  list.Delete(1);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Next(), nullptr);
  AddTexts({"c"});
  EXPECT_EQ(Names(), (std::vector<std::string>{"c"}));
}

TEST_F(TextListFixture, DeleteTakesTheRightEntryFromEitherHalf) {
  AddTexts({"a", "b", "c", "d", "e"});
  // Removing "d" first and then "b" leaves "a", "c" and "e".
  list.Delete(4);
  list.Delete(2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c", "e"}));
}

TEST_F(TextListFixture, TheListKeepsItsOwnCopies) {
  TvlkTextSettings text = MakeText("mine", 20, 50);
  list.Add(text);
  text.Text.Value = "changed";
  EXPECT_EQ(Names(), (std::vector<std::string>{"mine"}));
}

TEST_F(TextListFixture, FindNearestPicksTheFirstOfEqualDistancesAndMarksIt) {
  // "aa" is 14 px wide, so the first two centres fall 7 px right of pixels 130 and 170.
  list.Add(MakeText("aa", 20, 50));  // centre (137, 162)
  list.Add(MakeText("aa", 30, 50));  // centre (177, 162)
  list.Add(MakeText("aa", 80, 50));
  list.UpdateBoxes();
  int index = 0;
  // (157, 162) is 20 px from both centres, so the first wins, reported as index 1. The search also
  // records four focus marks.
  const TvlkTextSettings* nearest = list.FindNearest(157, 162, index);
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(surface.focusMarks.size(), 4u);
  // (175, 150) lies nearer the second centre, index 2.
  EXPECT_EQ(list.FindNearest(175, 150, index)->TextCenter, (TPoint{177, 162}));
  EXPECT_EQ(index, 2);

  TvlkTextList empty(surface);
  EXPECT_EQ(empty.FindNearest(0, 0, index), nullptr);
}

TEST_F(TextListFixture, DrawScalesEveryTextInOrder) {
  AddTexts({"a", "b"});
  list.SetPageMode(true);
  // In page mode a factor of 2 doubles the 10-point font to 20, and the texts are drawn in list
  // order.
  list.Draw(canvas, 2);
  const auto texts = canvas.OpsOf(TCanvasOp::Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "a");
  EXPECT_EQ(texts[1].font.size, 20);
}

}  // namespace
}  // namespace quelvor
