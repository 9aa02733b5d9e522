/*
 * Tests for TvlkQPainterCanvas drawing into a QImage: colour values with red in the low byte,
 * exclusive right and bottom edges, clear pens and brushes, palette-based system colours, an XOR
 * focus rectangle, text placement and rotation, and device resolution. Each drawing test ends its
 * QPainter, either by leaving a scope or by calling end, before reading pixels, since the image is
 * only reliable once painting has finished.
 */
#include "plot/vlkQPainterCanvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

#include <numbers>

#include "plot/vlkGrphUtil.h"
#include "tests/plot/qt/InkBox.h"

namespace quelvor {
namespace {

constexpr ColorValue kRed = 0x0000FF;  // red in the low byte
// Blue sits in the high byte, so 0xFF0000 is pure blue.
constexpr ColorValue kBlue = 0xFF0000;

// 4000 dots per metre is 4 pixels per millimetre and 5000 is 5; different values let the
// resolution test tell X from Y.
QImage WhiteImage(int width = 240, int height = 160) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDotsPerMeterX(4000);
  image.setDotsPerMeterY(5000);
  return image;
}

TEST(QPainterCanvas, ShapesTakeThePenAndBrushColoursRedInTheLowByte) {
  QImage image = WhiteImage();
  {
    QPainter painter(&image);
    TvlkQPainterCanvas canvas(painter);
    canvas.SetBrush(Brush{BrushStyle::Solid, kRed});
    // The rectangle {10, 10, 20, 20} fills columns and rows 10 to 19 only.
    canvas.FillRect({10, 10, 20, 20});
    canvas.SetPen(Pen{PenStyle::Solid, kBlue, 1});
    // 0x00FF00 is green in either byte order.
    canvas.SetBrush(Brush{BrushStyle::Solid, 0x00FF00});
    canvas.Rectangle({40, 10, 60, 30});
    canvas.SetBrush(Brush{BrushStyle::Clear, kRed});
    canvas.Rectangle({70, 10, 90, 30});
    canvas.SetPen(Pen{PenStyle::Clear, kBlue, 1});
    canvas.SetBrush(Brush{BrushStyle::Solid, kRed});
    canvas.Rectangle({100, 10, 120, 30});
    canvas.SetPen(Pen{PenStyle::Solid, kBlue, 1});
    canvas.MoveTo({10, 50});
    canvas.LineTo({60, 50});
    // SetPixel takes its own colour, not the pen's.
    canvas.SetPixel({5, 70}, kRed);
  }
  EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(19, 19), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(20, 20), qRgb(255, 255, 255)) << "right and bottom are exclusive";
  EXPECT_EQ(image.pixel(40, 20), qRgb(0, 0, 255)) << "outline in the pen colour";
  EXPECT_EQ(image.pixel(59, 20), qRgb(0, 0, 255)) << "outline on the last pixel inside";
  EXPECT_EQ(image.pixel(50, 20), qRgb(0, 255, 0)) << "inside in the brush colour";
  EXPECT_EQ(image.pixel(80, 20), qRgb(255, 255, 255)) << "a clear brush leaves the inside";
  EXPECT_EQ(image.pixel(100, 20), qRgb(255, 0, 0)) << "a clear pen draws no outline";
  EXPECT_EQ(image.pixel(35, 50), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(5, 70), qRgb(255, 0, 0));
}

TEST(QPainterCanvas, SystemColoursComeFromThePalette) {
  QImage image = WhiteImage();
  {
    QPainter painter(&image);
    TvlkQPainterCanvas canvas(painter);
    // ActiveCaption is expected to map to the palette's active Highlight colour.
    canvas.SetBrush(Brush{BrushStyle::Solid, plotcolor::ActiveCaption});
    canvas.FillRect({0, 0, 10, 10});
  }
  const QColor expected = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
  EXPECT_EQ(QColor(image.pixel(5, 5)).rgb(), expected.rgb());
}

TEST(QPainterCanvas, XorFocusRectangleDrawnTwiceLeavesNothing) {
  QImage image = WhiteImage();
  QPainter painter(&image);
  TvlkQPainterCanvas canvas(painter);
  canvas.SetBrush(Brush{BrushStyle::Solid, kRed});
  canvas.FillRect({0, 0, 240, 80});
  const QImage before = image.copy();
  canvas.DrawFocusRect({20, 20, 120, 120});
  // Ends painting so the image can be compared; begin resumes it on the same image for the second
  // draw.
  painter.end();
  EXPECT_NE(image, before);
  painter.begin(&image);
  canvas.DrawFocusRect({20, 20, 120, 120});
  painter.end();
  // XOR drawn twice restores every pixel.
  EXPECT_EQ(image, before);
}

TEST(QPainterCanvas, TextLiesInItsMeasuredBoxAndTurnsCounterClockwise) {
  QImage image = WhiteImage();
  TTextExtent extent;
  {
    QPainter painter(&image);
    TvlkQPainterCanvas canvas(painter);
    canvas.SetFont(Font{"Times New Roman", 12, {}, kBlue});
    extent = canvas.TextExtent("Temperature");
    // Measured on the image, so the image's resolution sets the font height.
    EXPECT_EQ(extent.Height, QFontMetrics(canvas.ToQFont(canvas.GetFont()), &image).height());
    canvas.SetBrush(Brush{BrushStyle::Clear, kRed});
    // Text is placed by its bottom-left corner, so the ink must fall in the box from (20, 60 -
    // height) to (20 + width, 60).
    TextOutBottomLeft(canvas, 20, 60, "Temperature");
  }
  QRect ink = InkBox(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), 20);
  EXPECT_LE(ink.right(), 20 + extent.Width);
  EXPECT_GE(ink.top(), 60 - extent.Height);
  EXPECT_LE(ink.bottom(), 60);
  EXPECT_GT(ink.width(), ink.height());

  image = WhiteImage();
  {
    QPainter painter(&image);
    TvlkQPainterCanvas canvas(painter);
    canvas.SetFont(Font{"Times New Roman", 12, {}, kBlue});
    canvas.SetBrush(Brush{BrushStyle::Clear, kRed});
    // A quarter turn counter-clockwise: the text reads upward, and its box reaches left and up
    // from (100, 150), with one pixel of slack.
    RotatedTextOut(canvas, 100, 150, "Temperature", std::numbers::pi / 2);
  }
  ink = InkBox(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.height(), ink.width()) << "reading upward";
  EXPECT_GE(ink.left(), 100 - extent.Height - 1);
  EXPECT_LE(ink.right(), 100);
  EXPECT_GE(ink.top(), 150 - extent.Width - 1);
  EXPECT_LE(ink.bottom(), 150);
}

TEST(QPainterCanvas, SolidBrushPaintsTheTextBackground) {
  QImage image = WhiteImage();
  {
    QPainter painter(&image);
    TvlkQPainterCanvas canvas(painter);
    canvas.SetBrush(Brush{BrushStyle::Solid, kRed});
    // A solid brush fills the text background, so the text's top-left pixel is red rather than
    // white.
    canvas.TextOut({10, 10}, "ii");
  }
  EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
}

TEST(QPainterCanvas, DeviceResolutionInPixelsPerMillimetre) {
  QImage image = WhiteImage();
  QPainter painter(&image);
  const TvlkQPainterCanvas canvas(painter);
  // Optional, since a device may not report a resolution; here it should be about 4 and 5 pixels
  // per millimetre from WhiteImage.
  const auto resolution = canvas.DevicePixelsPerMM();
  ASSERT_TRUE(resolution.has_value());
  EXPECT_NEAR(resolution->X, 4.0, 0.05);
  EXPECT_NEAR(resolution->Y, 5.0, 0.05);
}

}  // namespace
}  // namespace quelvor
