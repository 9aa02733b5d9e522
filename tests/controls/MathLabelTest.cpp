/*
 * Tests the math caption label. The static offset rule places a label's text beside a line edit.
 * The width and height getters report the widget size until math mode is on, and the font's
 * measure of the caption after that. A final colon is painted as a part of its own. A script
 * setting repaints only while the default size is off. A disabled label renders with both the
 * button highlight and the button shadow colours.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "controls/CvlkMathLabel.h"
#include "controls/vlkQtColor.h"

namespace quelvor {
namespace {

// For edit 21 and text 13 the offset is (21 - 13) / 2 = 4. For 26 and 30 it is 3, not the centred
// 5 and 8. Below the text height it goes negative, and C++ division truncates: (8 - 13) / 2 = -2.
TEST(MathLabelTest, LabelOffsetCentresBesideLowEditsAndIsThreeBesideTallOnes) {
  const struct {
    int edit, text, offset;
  } cases[] = {{21, 13, 4}, {26, 13, 3}, {30, 13, 3}, {10, 13, -1}, {8, 13, -2}, {13, 13, 0}};
  for (const auto& c : cases) EXPECT_EQ(TvlkMathLabel::LabelOffsetFor(c.edit, c.text), c.offset) << c.edit;
}

TEST(MathLabelTest, MeasuresTheCaptionUnsplitButPaintsAFinalColonAsItsOwnPart) {
  TvlkMathLabel label("DELTA;X:");
  label.resize(123, 45);
  // Outside math mode the getters return the widget's own size, 123 by 45.
  EXPECT_EQ(label.GetTextWidth(), 123);
  EXPECT_EQ(label.GetTextHeight(), 45);
  label.SetIsMath(true);
  EXPECT_EQ(label.PaintedText(), "DELTA;X;:");
  const QFontMetrics metrics(label.font(), &label);
  const int unsplit = metrics.horizontalAdvance(QChar(0x0394)) + metrics.horizontalAdvance("X:");
  // The width is measured on the unsplit text, the Greek letter plus "X:", less the math text's
  // left extent.
  EXPECT_EQ(label.GetTextWidth(), unsplit - label.MathText().ExtentLeft);
  EXPECT_EQ(label.GetTextHeight(), metrics.height());
  QLineEdit edit;
  edit.resize(100, 2 * metrics.height() - 1);
  // An edit one pixel short of twice the text height still gets the centred offset.
  EXPECT_EQ(label.LabelOffset(edit), (edit.height() - metrics.height()) / 2);
}

// Counts the paint events a label receives.
class PaintCounter : public QObject {
 public:
  // Returning false lets each paint event still reach the label after it is counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

TEST(MathLabelTest, ScriptSettingsRepaintOnlyWhileDefaultSizeIsOff) {
  TvlkMathLabel label("x;^;2");
  label.SetIsMath(true);
  label.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  PaintCounter counter;
  label.installEventFilter(&counter);
  const auto paintsAfter = [&](auto change) {
    counter.paints = 0;
    change();
    // The short wait lets the posted update events arrive and be counted.
    QTest::qWait(20);
    return counter.paints;
  };
  EXPECT_GT(paintsAfter([&] { label.SetSubscriptSize(70); }), 0);
  EXPECT_GT(paintsAfter([&] { label.SetDefaultSize(true); }), 0);
  // With the default size on, the new subscript size is stored (checked next) but nothing
  // repaints.
  EXPECT_EQ(paintsAfter([&] { label.SetSubscriptSize(80); }), 0);
  EXPECT_EQ(label.SubscriptSize(), 80);
  EXPECT_GT(paintsAfter([&] { label.SetdSmall(20); }), 0);
  // Switching math on when it is already on does not repaint.
  EXPECT_EQ(paintsAfter([&] { label.SetIsMath(true); }), 0);
}

TEST(MathLabelTest, DisabledLabelPaintsHighlightShadowThenShadowInPlace) {
  TvlkMathLabel label("DELTA;T");
  label.SetIsMath(true);
  label.resize(label.sizeHint());
  label.setEnabled(false);
  QImage image(label.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  label.render(&image);
  const QColor highlight = ToQColor(clBtnHighlight, label.palette());
  const QColor shadow = ToQColor(clBtnShadow, label.palette());
  int highlightPixels = 0, shadowPixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // Only fully opaque pixels are compared, so antialiased edges blended into the transparent
      // fill are skipped.
      if (qAlpha(pixel) < 255) continue;
      if (QColor(pixel).rgb() == highlight.rgb()) ++highlightPixels;
      if (QColor(pixel).rgb() == shadow.rgb()) ++shadowPixels;
    }
  EXPECT_GT(highlightPixels, 0);
  EXPECT_GT(shadowPixels, 0);
}

}  // namespace
}  // namespace quelvor
