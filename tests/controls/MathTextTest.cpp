/*
 * Tests the math text layout against a fake canvas. The fake records each text and dot it is asked
 * to draw, with position, text, point size and boldness. This lets an expected layout be compared
 * as a vector of Drawn records. The tests cover splitting at ';', naming Greek letters and placing
 * scripts and repeated indices. They also cover centring a dot, measuring without drawing,
 * restoring the font after a throw, and using the font's own script metrics only when DefaultSize
 * is set.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "controls/CvlkMathText.h"

namespace quelvor {
namespace {

// Records one call. Dots reuse it, with the radius as the text and size 0. PrintTo makes gtest
// print a failing record readably.
struct Drawn {
  int x, y;
  QString text;
  int size;
  bool bold;
  friend bool operator==(const Drawn&, const Drawn&) = default;
  friend void PrintTo(const Drawn& d, std::ostream* os) {
    *os << "(" << d.x << ", " << d.y << ", \"" << d.text.toStdString() << "\", " << d.size << (d.bold ? ", bold)" : ")");
  }
};

// Every character is as wide as the point size and twice as high; ABC widths
// are (1, size - 2, 1) except 'j', which reaches 2 to the left.
class FakeCanvas final : public TvlkMathCanvas {
 public:
  FakeCanvas() { font_.setPointSize(10); }
  QFont Font() const override { return font_; }
  void SetFont(const QFont& font) override { font_ = font; }
  // The width is the character count times the point size, so "m c" at 10 pt is 30 wide and a 6 pt
  // script character is 6.
  int TextWidth(const QString& text) const override { return static_cast<int>(text.size()) * font_.pointSize(); }
  int TextHeight(const QString&) const override { return 2 * font_.pointSize(); }
  void TextOut(int x, int y, const QString& text) override {
    // This text throws, so the tests can check that the font is restored when drawing fails.
    if (text == QStringLiteral("boom")) throw std::runtime_error("draw failed");
    drawn.push_back({x, y, text, font_.pointSize(), font_.bold()});
  }
  std::optional<TvlkCharABC> CharABCWidths(QChar c) const override {
    const int size = font_.pointSize();
    if (c == QLatin1Char('j')) return TvlkCharABC{-2, size, 2};
    return TvlkCharABC{1, size - 2, 1};
  }
  // This is empty unless a test sets outline, so the layout normally falls back to its own
  // percentages.
  std::optional<TvlkScriptMetrics> OutlineScriptMetrics() const override { return outline; }
  void DrawDot(int x, int y, int r) override { dots.push_back({x, y, QString::number(r), 0, false}); }

  std::vector<Drawn> drawn;
  std::vector<Drawn> dots;
  std::optional<TvlkScriptMetrics> outline;

 private:
  QFont font_;
};

// "a;;" keeps the inner empty part and drops only the final one. An empty text gives no parts at
// all.
TEST(MathTextTest, SplitsAtSeparatorDroppingOnlyATrailingEmptyPart) {
  const struct {
    QString text;
    QStringList parts;
  } cases[] = {
      {"T;_;in;^;", {"T", "_", "in", "^"}},
      {"", {}},
      {"a;;b", {"a", "", "b"}},
      {";a", {"", "a"}},
      {"a;;", {"a", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(TvlkMathText::SplitParts(c.text, ';'), c.parts) << c.text.toStdString();
}

// Only an all-capital name gives the capital letter; any other mix of case gives the small one. A
// longer word such as "Deltas" matches nothing.
TEST(MathTextTest, GreekNamesIgnoreCaseAndCapitalsOnlyWhenAllUpper) {
  const struct {
    QString part;
    std::optional<QChar> letter;
  } cases[] = {
      {"DELTA", QChar(0x0394)}, {"Delta", QChar(0x03B4)}, {"delta", QChar(0x03B4)}, {"dElTa", QChar(0x03B4)},
      {"Deltas", std::nullopt}, {"OMEGA", QChar(0x03A9)}, {"rho", QChar(0x03C1)},   {"phi", QChar(0x03C6)},
      {"x", std::nullopt},      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TvlkMathText::GreekLetter(c.part), c.letter) << c.part.toStdString();
}

// The bottom is 7 plus the cell height 20 at 10 pt. CurX stays at the start because nothing
// advanced it.
TEST(MathTextTest, EmptyTextDrawsNothingAndHasTheBaseCellExtent) {
  FakeCanvas canvas;
  TvlkMathText math;
  math.TextOut(5, 7, "", canvas);
  EXPECT_TRUE(canvas.drawn.empty());
  EXPECT_EQ(math.ExtentLeft, 5);
  EXPECT_EQ(math.ExtentTop, 7);
  EXPECT_EQ(math.ExtentBottom, 27);
  EXPECT_EQ(math.CurX, 5);
}

// In the third case the subscript's drop 10 plus its 6 pt height 12 gives the bottom 22. In the
// first case the right edge 36 is 10 + 6 + 10 + 10.
TEST(MathTextTest, ScriptsFollowMarksAndCommaSeparatesRepeatedIndices) {
  // After the small letter x a superscript is raised 20 % - 10 % of WHeight 20.
  const struct {
    QString text;
    std::vector<Drawn> drawn;
    int right, top, bottom;
  } cases[] = {
      {"x;^;2;_;+;1",
       {{0, 0, "x", 10, false}, {10, -2, "2", 6, false}, {16, 0, "+", 10, false}, {26, 0, "1", 10, false}},
       36, -2, 20},
      {"x;^;i;^;j",
       {{0, 0, "x", 10, false}, {10, -2, "i", 6, false}, {16, -2, ",", 6, false}, {22, -2, "j", 6, false}},
       28, -2, 20},
      // After a capital the subscript drops the full 50 % and shifts 8 % of AWidth.
      {"C;_;p;_;q;^;a;;b",
       {{0, 0, "C", 10, false},
        {11, 10, "p", 6, false},
        {18, 10, ",", 6, false},
        {25, 10, "q", 6, false},
        {31, 0, "a", 10, false},
        {41, 0, "", 10, false},
        {41, 0, "b", 10, false}},
       51, 0, 22},
  };
  for (const auto& c : cases) {
    FakeCanvas canvas;
    TvlkMathText math;
    math.TextOut(0, 0, c.text, canvas);
    EXPECT_EQ(canvas.drawn, c.drawn) << c.text.toStdString();
    EXPECT_EQ(math.CurX, c.right) << c.text.toStdString();
    EXPECT_EQ(math.ExtentTop, c.top) << c.text.toStdString();
    EXPECT_EQ(math.ExtentBottom, c.bottom) << c.text.toStdString();
    // Every layout hands the canvas back at its starting size.
    EXPECT_EQ(canvas.Font().pointSize(), 10);
  }
}

// "m c" ends at 30, and the 6 pt subscript p at 31 ends at 37, where the space starts. Only the
// Greek letter is drawn bold, and the bold style is gone from the font afterwards.
TEST(MathTextTest, GreekLettersAreDrawnInGreekStyleAndTheFontComesBack) {
  FakeCanvas canvas;
  TvlkMathText math;
  math.GreekStyle.bold = true;
  math.TextOut(0, 0, "m c;_;p;^; ;DELTA;T for liquid", canvas);
  const std::vector<Drawn> expected{{0, 0, "m c", 10, false},  {31, 8, "p", 6, false}, {37, 0, " ", 10, false},
                                    {47, 0, QString(QChar(0x0394)), 10, true}, {57, 0, "T for liquid", 10, false}};
  EXPECT_EQ(canvas.drawn, expected);
  EXPECT_FALSE(canvas.Font().bold());
}

TEST(MathTextTest, DotIsCentredOverTheLastLetterAndLoweredOverLowSmallLetters) {
  // Cell width 10, ABC (1, 8, 1): the dot centre is 5 right of the cell start;
  // lowered by 15 % of the text height 20; radius round(10 / 10) = 1.
  const struct {
    QString text;
    int x, y, top;
  } cases[] = {
      {"x;dot", 5, 3, 0},       {"b;dot", 5, 0, -1},     {"X;dot", 5, 0, -1},  {"ba;dot", 5, 0, -1},    {"ab;dot", 5, 3, 0},
      {"alpha;dot", 5, 3, 0},   {"beta;dot", 5, 0, -1},  {"ALPHA;dot", 5, 0, -1}, {"dot", 0, 0, -1},
      {"A;;dot", 10, 0, -1},
  };
  for (const auto& c : cases) {
    FakeCanvas canvas;
    TvlkMathText math;
    math.TextOut(0, 0, c.text, canvas);
    ASSERT_EQ(canvas.dots.size(), 1u) << c.text.toStdString();
    EXPECT_EQ(canvas.dots[0], (Drawn{c.x, c.y, "1", 0, false})) << c.text.toStdString();
    EXPECT_EQ(math.ExtentTop, c.top) << c.text.toStdString();
  }
}

// Measuring the same text with a fresh canvas must match the drawn pass's right edge, top and left
// extent, and must record no text or dot.
TEST(MathTextTest, MeasuringDrawsNothingAndGivesTheSameExtent) {
  FakeCanvas canvas;
  TvlkMathText math;
  math.TextOut(3, 4, "jx;^;2;dot", canvas);
  const int right = math.CurX, top = math.ExtentTop, left = math.ExtentLeft;
  EXPECT_EQ(left, 1);  // j reaches 2 to the left of its cell
  FakeCanvas measuring;
  EXPECT_EQ(math.TextWidth(measuring, "jx;^;2;dot"), right - 3);
  math.Measure(3, 4, "jx;^;2;dot", measuring);
  EXPECT_TRUE(measuring.drawn.empty());
  EXPECT_TRUE(measuring.dots.empty());
  // The Measuring flag is cleared again once Measure returns.
  EXPECT_FALSE(math.Measuring);
  EXPECT_EQ(math.CurX, right);
  EXPECT_EQ(math.ExtentTop, top);
  EXPECT_EQ(math.ExtentLeft, left);
}

TEST(MathTextTest, FontIsRestoredWhenDrawingFails) {
  FakeCanvas canvas;
  TvlkMathText math;
  // The throw comes while a 6 pt superscript font is set. The canvas is still back at 10 pt
  // afterwards.
  EXPECT_THROW(math.TextOut(0, 0, "a;^;boom", canvas), std::runtime_error);
  EXPECT_EQ(canvas.Font().pointSize(), 10);
  math.GreekStyle.italic = true;
  EXPECT_THROW(math.TextOut(0, 0, "alpha;boom", canvas), std::runtime_error);
  // The same holds for the Greek style's italic after a throw inside a Greek part.
  EXPECT_FALSE(canvas.Font().italic());
}

// Without DefaultSize the subscript keeps the percentage placement, 11 and 10 at 6 pt. With it, p
// and q take sizes 5 and 7 and offsets from the font's metrics.
TEST(MathTextTest, FontOwnScriptMetricsAreUsedOnlyWhenAskedFor) {
  FakeCanvas canvas;
  canvas.outline = TvlkScriptMetrics{0, 5, 2, 3, 0, 7, 1, 4};
  TvlkMathText math;
  math.TextOut(0, 0, "C;_;p;^;^;q", canvas);
  EXPECT_EQ(canvas.drawn[1], (Drawn{11, 10, "p", 6, false}));
  canvas.drawn.clear();
  math.DefaultSize = true;
  math.TextOut(0, 0, "C;_;p;^;^;q", canvas);
  // The font's subscript drop comes in the superscript offset's y value.
  EXPECT_EQ(canvas.drawn[1], (Drawn{12, 4, "p", 5, false}));
  EXPECT_EQ(canvas.drawn[2], (Drawn{18, -4, "q", 7, false}));
}

}  // namespace
}  // namespace quelvor
