// One-line formula text: parts joined by a separator, Greek letter names,
// superscripts, subscripts and dots over letters. The layout runs against a
// small canvas interface so it can be measured with fake font metrics.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "core/CvlkSafeIniFile.h"

class QPainter;

namespace quelvor {

struct TvlkCharABC {
  int a = 0;  // left bearing, may be negative
  int b = 0;  // ink width
  int c = 0;  // right bearing
};

// Script sizes and offsets as (x, y) pairs: subscript size, subscript offset,
// superscript size, superscript offset.
using TvlkScriptMetrics = std::array<int, 8>;

// What the formula layout needs from a drawing surface. The current font is
// the one measured and drawn with.
class TvlkMathCanvas {
 public:
  virtual ~TvlkMathCanvas() = default;
  virtual QFont Font() const = 0;
  virtual void SetFont(const QFont& font) = 0;
  virtual int TextWidth(const QString& text) const = 0;
  virtual int TextHeight(const QString& text) const = 0;
  virtual void TextOut(int x, int y, const QString& text) = 0;
  // Empty when the font gives no widths for the character.
  virtual std::optional<TvlkCharABC> CharABCWidths(QChar c) const = 0;
  // The font's own recommended script metrics; empty when it has none.
  virtual std::optional<TvlkScriptMetrics> OutlineScriptMetrics() const = 0;
  // A filled circle in the font colour; brush and pen are left as found.
  virtual void DrawDot(int centerX, int centerY, int radius) = 0;
};

// A canvas over a QPainter; the text colour is the painter's pen colour.
class TvlkPainterMathCanvas final : public TvlkMathCanvas {
 public:
  explicit TvlkPainterMathCanvas(QPainter& painter);
  QFont Font() const override;
  void SetFont(const QFont& font) override;
  int TextWidth(const QString& text) const override;
  int TextHeight(const QString& text) const override;
  void TextOut(int x, int y, const QString& text) override;
  std::optional<TvlkCharABC> CharABCWidths(QChar c) const override;
  std::optional<TvlkScriptMetrics> OutlineScriptMetrics() const override;
  void DrawDot(int centerX, int centerY, int radius) override;

 private:
  QPainter& painter_;
};

class TvlkMathText {
 public:
  TvlkMathText() = default;

  // Draws the formula with its text cells starting at (X, Y). The canvas font
  // is the base font and is left as found, also when drawing throws.
  void TextOut(int X, int Y, const QString& Text, TvlkMathCanvas& Canvas);
  // The same pass without drawing: only the extent is computed.
  void Measure(int X, int Y, const QString& Text, TvlkMathCanvas& Canvas);
  int TextWidth(TvlkMathCanvas& Canvas, const QString& Text);

  // Splits at the separator; a trailing separator adds no part.
  static QStringList SplitParts(const QString& text, QChar separator);
  // The Greek letter a part names (capital when written in capitals), or empty.
  static std::optional<QChar> GreekLetter(const QString& part);

  int ExtentTop = 0;
  int ExtentBottom = 0;
  int ExtentLeft = 0;
  int CurX = 0;
  int CurY = 0;
  int DotY = 0;
  bool SubscriptOn = false;
  bool SuperscriptOn = false;
  int DotX = 0;
  int BaseY = 0;
  QString LastText;
  TvlkScriptMetrics ScriptMetrics{};
  bool GreekPart = false;
  int WHeight = 0;
  int AWidth = 0;
  bool Measuring = false;

  QChar SepChar = QChar(';');
  bool DefaultSize = false;
  int SuperscriptSize = 60;
  int SuperscriptOffsetX = 0;
  int SuperscriptOffsetY = 20;
  int SubscriptSize = 60;
  int SubscriptOffsetX = 8;
  int SubscriptOffsetY = 50;
  int dSmall = 15;
  FontStyles GreekStyle;

 private:
  // A part as drawn: its text and the Latin letter that classifies a Greek part.
  struct Cell {
    QString text;
    std::optional<QChar> greekKey;
  };

  void Pass(int X, int Y, const QString& Text, TvlkMathCanvas& Canvas);
  void HandlePart(const QString& part, TvlkMathCanvas& canvas);
  void DrawInMode(const Cell& cell, TvlkMathCanvas& canvas);
  void DrawNormal(const Cell& cell, TvlkMathCanvas& canvas);
  void DrawSuperscript(const Cell& cell, TvlkMathCanvas& canvas);
  void DrawSubscript(const Cell& cell, TvlkMathCanvas& canvas);
  void Advance(const Cell& cell, TvlkMathCanvas& canvas);
  void PlaceDot(const Cell& cell, const TvlkMathCanvas& canvas);
  void DrawDot(TvlkMathCanvas& canvas);
  // True when the script offsets came from the font itself.
  bool ComputeScriptMetrics(const TvlkMathCanvas& canvas);

  int dotRadius_ = 1;
};

}  // namespace quelvor
