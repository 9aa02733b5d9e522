// Free texts and the title block drawn into images through the QPainter
// canvas.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <numbers>

#include "plot/CvlkLogolist.h"
#include "plot/CvlkTextSettings.h"
#include "plot/vlkQPainterCanvas.h"
#include "tests/plot/TextSurface.h"
#include "tests/plot/qt/InkBox.h"

namespace quelvor {
namespace {

QImage WhiteImage() {
  QImage image(500, 360, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// "M" followed by blanks turned by pi/2 about data (25, 50) = pixel (150, 170):
// the ink lies left of and above the anchor, near the anchor, because the
// text starts there and reads upward.
TEST(TextRender, QuarterTurnedTextReadsUpwardFromItsAnchor) {
  QImage image = WhiteImage();
  TTextExtent extent;
  {
    QPainter painter(&image);
    TvlkQPainterCanvas canvas(painter);
    TextSurface surface(canvas);
    TvlkTextSettings text(surface);
    text.Text.Value = "M          ";
    text.Font.SetValue({"Liberation Serif", 14, {}, 0});
    text.TextInvisible.Value = true;
    text.Placement = 1;
    text.SetAngle(std::numbers::pi / 2);
    text.SetLayout(surface.GetLayout(), 25, 50);
    text.Font.ApplyTo(canvas);
    extent = canvas.TextExtent(text.Text.Value);
    text.Draw(canvas);
  }
  const QRect ink = InkBox(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LE(ink.right(), 150);
  EXPECT_GE(ink.left(), 150 - extent.Height - 1);
  EXPECT_LE(ink.bottom(), 170);
  EXPECT_GE(ink.bottom(), 170 - extent.Width / 4) << "the first letter stands at the anchor";
  EXPECT_LT(ink.height(), extent.Width / 3);
}

TEST(TextRender, TitleBlockAtTheTopRightEndsOnThePlotEdge) {
  QImage image = WhiteImage();
  {
    QPainter painter(&image);
    TvlkQPainterCanvas canvas(painter);
    TextSurface surface(canvas);
    TvlkLogoList logo;
    const Font font{"Liberation Sans", 9, {}, 0};
    for (const char* text : {"Fluid", "20 %", "X"}) logo.AddLine({text, &font});
    logo.Corner = 3;
    logo.Visible = true;
    logo.BrushStyle = BrushStyle::Clear;
    logo.DrawRow(surface, canvas, plotcolor::White);
  }
  const QRect ink = InkBox(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LE(ink.right(), 450);
  EXPECT_GE(ink.right(), 440);
  EXPECT_LT(ink.bottom(), 20) << "above the plot area";
}

}  // namespace
}  // namespace quelvor
