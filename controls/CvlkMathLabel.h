// A label that draws its caption as formula text when IsMath is on.
#pragma once

#include <QLabel>

#include "controls/CvlkMathText.h"

namespace quelvor {

class TvlkMathLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TvlkMathLabel(QWidget* parent = nullptr);
  explicit TvlkMathLabel(const QString& caption, QWidget* parent = nullptr);

  bool IsMath() const { return isMath_; }
  void SetIsMath(bool value);
  QChar SepChar() const { return mathText_.SepChar; }
  void SetSepChar(QChar value);
  bool DefaultSize() const { return mathText_.DefaultSize; }
  void SetDefaultSize(bool value);
  int SuperscriptSize() const { return mathText_.SuperscriptSize; }
  void SetSuperscriptSize(int value);
  int SuperscriptOffsetX() const { return mathText_.SuperscriptOffsetX; }
  void SetSuperscriptOffsetX(int value);
  int SuperscriptOffsetY() const { return mathText_.SuperscriptOffsetY; }
  void SetSuperscriptOffsetY(int value);
  int SubscriptSize() const { return mathText_.SubscriptSize; }
  void SetSubscriptSize(int value);
  int SubscriptOffsetX() const { return mathText_.SubscriptOffsetX; }
  void SetSubscriptOffsetX(int value);
  int SubscriptOffsetY() const { return mathText_.SubscriptOffsetY; }
  void SetSubscriptOffsetY(int value);
  int dSmall() const { return mathText_.dSmall; }
  void SetdSmall(int value);
  FontStyles GreekStyle() const { return mathText_.GreekStyle; }
  void SetGreekStyle(const FontStyles& value);

  // Measures the whole caption (no colon split) with the label's font.
  void MeasureCaption();
  int GetTextWidth();
  int GetTextHeight();
  // Vertical offset of the label beside an edit.
  int LabelOffset(const QWidget& edit);
  static int LabelOffsetFor(int editHeight, int textHeight);

  // The caption as painted: a final colon becomes a part of its own.
  QString PaintedText() const;
  const TvlkMathText& MathText() const { return mathText_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void SetScriptSetting(int& setting, int value);
  void Repaint();

  TvlkMathText mathText_;
  bool isMath_ = false;
};

}  // namespace quelvor
