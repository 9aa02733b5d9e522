/*
 * Lays out and draws formula captions. The text is split at SepChar, and each part is a Greek
 * letter name, the keyword dot, a ^ or _ switch, or plain text. Pass drives both measuring and
 * drawing over the same parts, moving CurX and CurY and widening the Extent fields, and Measure
 * runs it with Measuring set so nothing is drawn. Script cells are placed by ScriptMetrics, taken
 * from the canvas font when DefaultSize allows, or otherwise computed from percentages of the A
 * width, the W height and the point size. Every cell records a dot anchor for a following dot
 * part, and guards restore the canvas font after each pass, Greek letter and script.
 */
#include "controls/CvlkMathText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "core/vlkNumeric.h"

namespace quelvor {
namespace {

int RoundToInt(double value) { return static_cast<int>(RoundHalfEven(value)); }

struct GreekName {
  const char* name;
  char key;         // Latin letter classifying the Greek one (ascender or not)
  char16_t small;   // Unicode small letter; the capital is 0x20 below it
};

constexpr std::array<GreekName, 24> kGreekNames{{
    {"alpha", 'a', u'\u03B1'},   {"beta", 'b', u'\u03B2'},   {"gamma", 'g', u'\u03B3'},
    {"delta", 'd', u'\u03B4'},   {"epsilon", 'e', u'\u03B5'}, {"zeta", 'z', u'\u03B6'},
    {"eta", 'h', u'\u03B7'},     {"theta", 'q', u'\u03B8'},  {"iota", 'i', u'\u03B9'},
    {"kappa", 'k', u'\u03BA'},   {"lambda", 'l', u'\u03BB'}, {"mu", 'm', u'\u03BC'},
    {"nu", 'n', u'\u03BD'},      {"xi", 'x', u'\u03BE'},     {"omicron", 'o', u'\u03BF'},
    {"pi", 'p', u'\u03C0'},      {"rho", 'r', u'\u03C1'},    {"sigma", 's', u'\u03C3'},
    {"tau", 't', u'\u03C4'},     {"upsilon", 'u', u'\u03C5'}, {"phi", 'f', u'\u03C6'},
    {"chi", 'c', u'\u03C7'},     {"psi", 'y', u'\u03C8'},    {"omega", 'w', u'\u03C9'},
}};

struct GreekMatch {
  QChar letter;  // Unicode Greek letter drawn
  QChar key;     // its Latin key, capital for a capital letter
};

// Names match case-insensitively. Only an all-capital name such as "PI" gives the capital letter,
// found 0x20 below the small one, with a capital key; "Pi" gives the small letter.
std::optional<GreekMatch> MatchGreek(const QString& part) {
  for (const GreekName& entry : kGreekNames) {
    const QString name = QString::fromLatin1(entry.name);
    if (part.compare(name, Qt::CaseInsensitive) != 0) continue;
    const bool capital = part == name.toUpper();
    const char16_t letter = capital ? static_cast<char16_t>(entry.small - 0x20) : entry.small;
    const char key = capital ? static_cast<char>(entry.key - 'a' + 'A') : entry.key;
    return GreekMatch{QChar(letter), QChar::fromLatin1(key)};
  }
  return std::nullopt;
}

// Small letters that sit lower than capitals: Latin, three Nordic letters and
// the Greek small letters.
bool IsSmallLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || u == 229 || u == 230 || u == 248 || (u >= 0x3B1 && u <= 0x3C9);
}

// A Greek cell is tested by its Latin key, which is why both sets hold Latin letters.
bool InLowSet(QChar c, bool greek) {
  static const QString kLatinLow = QStringLiteral("acegmnopqrsuvwxyz\u00E6\u00F8");
  static const QString kGreekLow = QStringLiteral("aceghkmnoprstuwy");
  return (greek ? kGreekLow : kLatinLow).contains(c);
}

// Puts the canvas font back when a pass or a Greek letter ends, also on throw.
class FontGuard {
 public:
  // Captures the whole font on construction and restores it on destruction.
  explicit FontGuard(TvlkMathCanvas& canvas) : canvas_(canvas), font_(canvas.Font()) {}
  ~FontGuard() { canvas_.SetFont(font_); }
  FontGuard(const FontGuard&) = delete;
  FontGuard& operator=(const FontGuard&) = delete;

 private:
  TvlkMathCanvas& canvas_;
  QFont font_;
};

void SetStyles(QFont& font, const FontStyles& styles) {
  font.setBold(styles.bold);
  font.setItalic(styles.italic);
  font.setUnderline(styles.underline);
  font.setStrikeOut(styles.strikeOut);
}

// Keeps the font size of the base cell and puts it back after a script.
class SizeGuard {
 public:
  // Restores only the point size, keeping any other font change made since.
  explicit SizeGuard(TvlkMathCanvas& canvas) : canvas_(canvas), size_(canvas.Font().pointSize()) {}
  ~SizeGuard() {
    QFont font = canvas_.Font();
    font.setPointSize(size_);
    canvas_.SetFont(font);
  }
  SizeGuard(const SizeGuard&) = delete;
  SizeGuard& operator=(const SizeGuard&) = delete;

 private:
  TvlkMathCanvas& canvas_;
  int size_;
};

void SetPointSize(TvlkMathCanvas& canvas, int size) {
  QFont font = canvas.Font();
  // Sizes below 1 become 1, so a 0% script size still draws.
  font.setPointSize(std::max(1, size));
  canvas.SetFont(font);
}

}  // namespace

QStringList TvlkMathText::SplitParts(const QString& text, QChar separator) {
  // Only a trailing empty part is dropped: "a|b|" gives a and b, while "a||b" keeps an empty
  // middle part, which draws nothing but moves the dot anchor.
  QStringList parts = text.split(separator);
  if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  return parts;
}

std::optional<QChar> TvlkMathText::GreekLetter(const QString& part) {
  const std::optional<GreekMatch> match = MatchGreek(part);
  if (!match) return std::nullopt;
  return match->letter;
}

void TvlkMathText::TextOut(int X, int Y, const QString& Text, TvlkMathCanvas& Canvas) {
  Pass(X, Y, Text, Canvas);
}

void TvlkMathText::Measure(int X, int Y, const QString& Text, TvlkMathCanvas& Canvas) {
  // The flag is reset even when Pass throws, and the exception is then passed on.
  Measuring = true;
  try {
    Pass(X, Y, Text, Canvas);
  } catch (...) {
    Measuring = false;
    throw;
  }
  Measuring = false;
}

int TvlkMathText::TextWidth(TvlkMathCanvas& Canvas, const QString& Text) {
  Measure(0, 0, Text, Canvas);
  // Because measuring starts at x 0, the final CurX is the width.
  return CurX;
}

void TvlkMathText::Pass(int X, int Y, const QString& Text, TvlkMathCanvas& Canvas) {
  const FontGuard fontGuard(Canvas);
  const QStringList parts = SplitParts(Text, SepChar);
  // The dot radius is a tenth of the W width, at least 1. For example, a 30-pixel W gives 3.
  dotRadius_ = std::max(1, RoundToInt(Canvas.TextWidth(QStringLiteral("W")) / 10.0));
  WHeight = Canvas.TextHeight(QStringLiteral("W"));
  AWidth = Canvas.TextWidth(QStringLiteral("A"));
  // Resets all position state, so one object can be measured and drawn repeatedly.
  CurX = DotX = ExtentLeft = X;
  CurY = DotY = BaseY = ExtentTop = Y;
  ExtentBottom = Y + WHeight;
  SubscriptOn = SuperscriptOn = false;
  LastText.clear();
  if (!parts.isEmpty() && !parts.first().isEmpty()) {
    const std::optional<TvlkCharABC> abc = Canvas.CharABCWidths(parts.first().front());
    // A first character with a negative left bearing extends the left extent past X.
    if (abc && abc->a < 0) ExtentLeft = X + abc->a;
  }
  for (const QString& part : parts) HandlePart(part, Canvas);
}

void TvlkMathText::HandlePart(const QString& part, TvlkMathCanvas& canvas) {
  if (const std::optional<GreekMatch> greek = MatchGreek(part)) {
    // GreekStyle applies only to this letter, and the guard puts the font back afterwards.
    GreekPart = true;
    const FontGuard fontGuard(canvas);
    QFont font = canvas.Font();
    SetStyles(font, GreekStyle);
    canvas.SetFont(font);
    DrawInMode(Cell{QString(greek->letter), greek->key}, canvas);
    return;
  }
  GreekPart = false;
  const QString lower = part.toLower();
  if (lower == QStringLiteral("dot")) {
    DrawDot(canvas);
  } else if (part == QStringLiteral("^")) {
    // A switch while the other script is on cancels that script. Repeating the active switch draws
    // a comma in that script.
    if (SubscriptOn) SubscriptOn = false;
    else if (SuperscriptOn) DrawSuperscript(Cell{QStringLiteral(","), std::nullopt}, canvas);
    else SuperscriptOn = true;
  } else if (part == QStringLiteral("_")) {
    if (SuperscriptOn) SuperscriptOn = false;
    else if (SubscriptOn) DrawSubscript(Cell{QStringLiteral(","), std::nullopt}, canvas);
    else SubscriptOn = true;
  } else {
    DrawInMode(Cell{part, std::nullopt}, canvas);
  }
}

void TvlkMathText::DrawInMode(const Cell& cell, TvlkMathCanvas& canvas) {
  if (SubscriptOn) DrawSubscript(cell, canvas);
  else if (SuperscriptOn) DrawSuperscript(cell, canvas);
  else DrawNormal(cell, canvas);
}

void TvlkMathText::DrawNormal(const Cell& cell, TvlkMathCanvas& canvas) {
  if (!Measuring) canvas.TextOut(CurX, CurY, cell.text);
  Advance(cell, canvas);
  // LastText is set only by normal cells, so every script after a base sees that base's last
  // letter.
  LastText = cell.text;
}

bool TvlkMathText::ComputeScriptMetrics(const TvlkMathCanvas& canvas) {
  if (DefaultSize) {
    if (const std::optional<TvlkScriptMetrics> own = canvas.OutlineScriptMetrics()) {
      ScriptMetrics = *own;
      return true;
    }
  }
  // k lowers both script offsets by 10 points when the base ends in a small letter. For example,
  // with W height 20 and SubscriptOffsetY 30, "x" gives 20*20/100 = 4 instead of 6.
  const int k = !LastText.isEmpty() && IsSmallLetter(LastText.back()) ? 10 : 0;
  const int fontSize = canvas.Font().pointSize();
  // Indices 1 to 3 hold the subscript size and offsets, and indices 5 to 7 hold the superscript
  // ones; 0 and 4 stay 0 here. Example: a 12-point font at 60% gives a 7-point script.
  ScriptMetrics = {0,
                   RoundToInt(fontSize * SubscriptSize / 100.0),
                   RoundToInt(AWidth * SubscriptOffsetX / 100.0),
                   RoundToInt(WHeight * (SubscriptOffsetY - k) / 100.0),
                   0,
                   RoundToInt(fontSize * SuperscriptSize / 100.0),
                   RoundToInt(AWidth * SuperscriptOffsetX / 100.0),
                   RoundToInt(WHeight * (SuperscriptOffsetY - k) / 100.0)};
  // False tells DrawSubscript that the offsets were computed.
  return false;
}

void TvlkMathText::DrawSuperscript(const Cell& cell, TvlkMathCanvas& canvas) {
  ComputeScriptMetrics(canvas);
  const SizeGuard sizeGuard(canvas);
  SetPointSize(canvas, ScriptMetrics[5]);
  CurX += ScriptMetrics[6];
  CurY -= ScriptMetrics[7];
  if (!Measuring) canvas.TextOut(CurX, CurY, cell.text);
  Advance(cell, canvas);
  // The raised top widens ExtentTop. CurY returns to BaseY while CurX keeps the advance.
  ExtentTop = std::min(ExtentTop, CurY);
  CurY = BaseY;
}

void TvlkMathText::DrawSubscript(const Cell& cell, TvlkMathCanvas& canvas) {
  // The font's own offsets carry the drop in the superscript pair; computed
  // ones carry it in the subscript pair.
  const bool fromFont = ComputeScriptMetrics(canvas);
  const SizeGuard sizeGuard(canvas);
  CurX += ScriptMetrics[2];
  CurY += fromFont ? ScriptMetrics[7] : ScriptMetrics[3];
  SetPointSize(canvas, ScriptMetrics[1]);
  if (!Measuring) canvas.TextOut(CurX, CurY, cell.text);
  Advance(cell, canvas);
  // Measured in the small script font, because the size guard has not yet restored it.
  ExtentBottom = std::max(ExtentBottom, CurY + canvas.TextHeight(QStringLiteral("A")));
  CurY = BaseY;
}

void TvlkMathText::Advance(const Cell& cell, TvlkMathCanvas& canvas) {
  PlaceDot(cell, canvas);
  CurX += canvas.TextWidth(cell.text);
}

void TvlkMathText::PlaceDot(const Cell& cell, const TvlkMathCanvas& canvas) {
  // An empty cell puts the anchor at the current pen position.
  if (cell.text.isEmpty()) {
    DotX = CurX;
    DotY = CurY;
    return;
  }
  const QChar last = cell.text.back();
  const QString lastText(last);
  // X is centred on the ink of the cell's last character, measured from the cell's start. For
  // example, CurX 40, a 1 and b 6 give 44.
  if (const std::optional<TvlkCharABC> abc = canvas.CharABCWidths(last))
    DotX = RoundToInt(CurX + abc->a + abc->b / 2.0);
  else
    DotX = RoundToInt(CurX + canvas.TextWidth(lastText) / 2.0);
  DotY = CurY;
  const QChar first = cell.greekKey ? *cell.greekKey : cell.text.front();
  const QChar classified = cell.greekKey ? *cell.greekKey : last;
  // A small letter starting with a low character drops the dot by dSmall percent of the text
  // height. For example, height 16 and dSmall 25 give CurY + 4.
  if (IsSmallLetter(classified) && InLowSet(first, cell.greekKey.has_value()))
    DotY = RoundToInt(CurY + canvas.TextHeight(lastText) * dSmall / 100.0);
}

void TvlkMathText::DrawDot(TvlkMathCanvas& canvas) {
  if (!Measuring) canvas.DrawDot(DotX, DotY, dotRadius_);
  // The dot's top, one radius above its centre, can raise ExtentTop.
  ExtentTop = std::min(ExtentTop, DotY - dotRadius_);
}

TvlkPainterMathCanvas::TvlkPainterMathCanvas(QPainter& painter) : painter_(painter) {}

QFont TvlkPainterMathCanvas::Font() const { return painter_.font(); }

void TvlkPainterMathCanvas::SetFont(const QFont& font) { painter_.setFont(font); }

int TvlkPainterMathCanvas::TextWidth(const QString& text) const {
  return painter_.fontMetrics().horizontalAdvance(text);
}

int TvlkPainterMathCanvas::TextHeight(const QString&) const { return painter_.fontMetrics().height(); }

void TvlkPainterMathCanvas::TextOut(int x, int y, const QString& text) {
  // y is the top of the text, so the ascent is added to reach the baseline drawText expects.
  painter_.drawText(x, y + painter_.fontMetrics().ascent(), text);
}

std::optional<TvlkCharABC> TvlkPainterMathCanvas::CharABCWidths(QChar c) const {
  const QFontMetrics metrics = painter_.fontMetrics();
  if (!metrics.inFont(c)) return std::nullopt;
  const int a = metrics.leftBearing(c);
  const int cWidth = metrics.rightBearing(c);
  return TvlkCharABC{a, metrics.horizontalAdvance(c) - a - cWidth, cWidth};
}

std::optional<TvlkScriptMetrics> TvlkPainterMathCanvas::OutlineScriptMetrics() const { return std::nullopt; }

void TvlkPainterMathCanvas::DrawDot(int centerX, int centerY, int radius) {
  // save and restore keep the antialiasing, pen and brush from leaking, and the dot is filled in
  // the current pen colour.
  painter_.save();
  const QColor color = painter_.pen().color();
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setPen(color);
  painter_.setBrush(color);
  painter_.drawEllipse(QRect(centerX - radius, centerY - radius, 2 * radius, 2 * radius));
  painter_.restore();
}

}  // namespace quelvor
