/*
 * Tests the logo block, which writes its lines as one row on a filled rectangle just outside a
 * chosen corner of the plot area. The fixture holds three lines without fonts and a text surface
 * that draws into a recording canvas. Each test draws a row and inspects the recorded text and
 * rectangle operations, or the canvas state left behind.
 */
#include "plot/CvlkLogolist.h"

#include <gtest/gtest.h>

#include "plot/vlkRecordingCanvas.h"
#include "tests/plot/TextSurface.h"

namespace quelvor {
namespace {

// Plot area corners on the test surface: x 50 and 450, y 20 (top) and 320.
struct LogoFixture : ::testing::Test {
  TvlkRecordingCanvas canvas;
  TextSurface surface{canvas};
  TvlkLogoList logo;

  LogoFixture() {
    // 14, 21 and 7 pixels wide, 16 high; a blank is 7: the row is 56 wide.
    for (const char* text : {"ab", "cde", "f"}) logo.AddLine({text, nullptr});
    logo.Visible = true;
  }
  std::vector<TCanvasOp> Texts() const { return canvas.OpsOf(TCanvasOp::Kind::Text); }
};

TEST_F(LogoFixture, RowStandsOutsideTheChosenCornerWithOneBlankBetweenLines) {
  const struct {
    std::uint8_t corner;
    int firstX;
    int textTop;
    TPoint rectTopLeft;
    TPoint rectBottomRight;
  } cases[] = {
      {0, 50, 322, {50, 321}, {106, 353}},
      {1, 50, 2, {50, -13}, {106, 19}},
      {2, 394, 322, {394, 321}, {450, 353}},
      {3, 394, 2, {394, -13}, {450, 19}},
  };
  // Corners 0 and 2 put the row below the plot bottom at 320, and corners 1 and 3 put it above the
  // top at 20. Corners 2 and 3 align the row's right end with 450, so it starts at 450 - 56 = 394.
  for (const auto& c : cases) {
    canvas.Clear();
    logo.Corner = c.corner;
    logo.DrawRow(surface, canvas, 0xABCDEF);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].points[0], (TPoint{c.firstX, c.textTop})) << int(c.corner);
    // Each line starts after the previous one's width plus one 7-pixel blank, so the last starts
    // at 394 + 14 + 7 + 21 + 7 = 443 at the right-hand corners.
    EXPECT_EQ(texts[1].points[0].X, c.firstX + 14 + 7);
    EXPECT_EQ(texts[2].points[0].X, c.firstX + 14 + 7 + 21 + 7);
    EXPECT_EQ(texts[2].brush.style, BrushStyle::Clear);
    const auto rects = canvas.OpsOf(TCanvasOp::Kind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].points[0], c.rectTopLeft) << int(c.corner);
    EXPECT_EQ(rects[0].points[1], c.rectBottomRight) << int(c.corner);
    EXPECT_EQ(rects[0].brush, (Brush{BrushStyle::Solid, 0xABCDEF}));
    EXPECT_EQ(rects[0].pen.style, PenStyle::Clear);
  }
  // At the right-hand corners the last line ends on the plot's right edge.
  EXPECT_EQ(Texts()[2].points[0].X + 7, 450);
}

TEST_F(LogoFixture, LinesWithoutAFontAreTimesNewRoman10AndOwnFontsAreCopied) {
  Font big{"Arial", 20, {}, 0x0000FF};
  // AddLine keeps its own copy of the font, so raising big to 30 afterwards still draws the line
  // at 20.
  logo.AddLine({"g", &big});
  big.size = 30;
  logo.DrawRow(surface, canvas, 0);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].font, (Font{"Times New Roman", 10, {}, 0}));
  EXPECT_EQ(texts[3].font, (Font{"Arial", 20, {}, 0x0000FF}));
}

TEST_F(LogoFixture, ScalingMultipliesFontSizesAndDrawingKeepsTheCanvasState) {
  logo.Scaling = true;
  logo.ScaleFactor = 1.25;
  canvas.SetBrush({BrushStyle::Cross, 7});
  canvas.SetPen({PenStyle::Dot, 8, 3});
  logo.DrawRow(surface, canvas, 0);
  EXPECT_EQ(Texts()[0].font.size, 12);  // 12.5 to even
  EXPECT_EQ(canvas.GetBrush(), (Brush{BrushStyle::Cross, 7}));
  EXPECT_EQ(canvas.GetPen(), (Pen{PenStyle::Dot, 8, 3}));
}

TEST_F(LogoFixture, HiddenOrEmptyBlockDrawsNothing) {
  logo.Visible = false;
  logo.DrawRow(surface, canvas, 0);
  EXPECT_TRUE(canvas.Ops().empty());
  logo.Visible = true;
  logo.Clear();
  EXPECT_EQ(logo.Count(), 0);
  logo.DrawRow(surface, canvas, 0);
  EXPECT_TRUE(canvas.Ops().empty());
}

TEST_F(LogoFixture, IterationGivesTextAndFontAndStopsAtTheEnd) {
  // Cursor 3 reads the last of the three lines, with the default font filled in. A further Next at
  // the end still yields "f".
  logo.SetCursor(3);
  LogoType line;
  logo.Next(line);
  EXPECT_EQ(line.Text, "f");
  ASSERT_NE(line.LineFont, nullptr);
  EXPECT_EQ(line.LineFont->name, "Times New Roman");
  logo.Next(line);
  EXPECT_EQ(line.Text, "f");
}

}  // namespace
}  // namespace quelvor
