// A line-style combo box that draws each pen style in the line's colour and
// width, with a linked width up-down and colour combo.
#pragma once

#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QSpinBox>

#include <cstdint>
#include <functional>

#include "controls/CvlkColor.h"
#include "core/CvlkSafeIniFile.h"

namespace quelvor {

// Dashed and dotted pens are only drawn one pixel wide.
bool IsThinOnlyStyle(PenStyle style);

// Paints one line item: the line (or the thin-only line without a width), the
// width number for the other styles, and the style name when shown.
void DrawLineItem(QPainter& painter, const QRect& rect, PenStyle style, int lineWidth, const QColor& lineColor,
                  bool showNames);

class TvlkLineWidthUpDown : public QSpinBox {
  Q_OBJECT

 public:
  explicit TvlkLineWidthUpDown(QWidget* parent = nullptr);

  // Called after each change the user makes.
  void SetChangeHook(std::function<void()> hook) { changeHook_ = std::move(hook); }
  // Moves to a width without reporting it.
  void SetPosition(int position);

 private:
  std::function<void()> changeHook_;
  bool setting_ = false;
};

class TvlkLineComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TvlkLineComboBox(QWidget* parent = nullptr);
};

class TvlkLineStyleComboBox : public TvlkLineComboBox {
  Q_OBJECT

 public:
  explicit TvlkLineStyleComboBox(QWidget* parent = nullptr);
  ~TvlkLineStyleComboBox() override;

  ColorValue LineColor() const { return lineColor_; }
  void SetLineColor(ColorValue color);
  PenStyle LineStyle() const { return lineStyle_; }
  void SetLineStyle(PenStyle style);
  std::int16_t LineWidth() const { return lineWidth_; }
  void SetLineWidth(std::int16_t width);
  bool ShowNames() const { return showNames_; }
  void SetShowNames(bool value);
  TvlkLineWidthUpDown* LineWidthUpDown() const { return upDown_; }
  void SetLineWidthUpDown(TvlkLineWidthUpDown* upDown);
  TvlkLineColorComboBox* LineColorComboBox() const { return colorCombo_; }
  void SetLineColorComboBox(TvlkLineColorComboBox* combo);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void StyleChange();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UserSelected(int item);
  void WidthChanged();
  void ColorChanged();
  void MoveUpDown(int position);
  void DrawItem(QPainter& painter, const QRect& rect, int item) const;

  ColorValue lineColor_ = clBlack;
  PenStyle lineStyle_ = PenStyle::Solid;
  std::int16_t lineWidth_ = 1;
  bool showNames_ = true;
  QPointer<TvlkLineWidthUpDown> upDown_;
  QPointer<TvlkLineColorComboBox> colorCombo_;
  QMetaObject::Connection colorConnection_;
};

}  // namespace quelvor
