// Colour combo boxes over a fixed palette of 43 colours whose last entry is
// one custom colour shared by every combo of the process.
#pragma once

#include <QComboBox>
#include <QPainter>
#include <QString>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <functional>

#include "controls/vlkQtColor.h"

namespace quelvor {

inline constexpr int kPaletteSize = 43;  // palette indices run 1..43
inline constexpr int kCustomColorIndex = 43;
inline constexpr int kStandardColorCount = 17;

// English name (at most 20 characters) and value of palette entry 1..43; the
// name is translated where it is shown.
const char* ColorNames(int index);
ColorValue ColorValues(int index);
// Entry 43, initially the window colour.
void SetCustomColor(ColorValue color);

// Paints one colour item: a framed swatch twice as wide as the item is high,
// then the name when it is given.
void DrawColorItem(QPainter& painter, const QRect& rect, const QColor& swatch, const QString& name);

// Items of an owner-drawn list: the painter comes with the item's background
// as brush and its text colour as pen.
using ItemPainter = std::function<void(QPainter& painter, const QRect& rect, int row, const QString& text)>;

class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(QObject* parent, ItemPainter paintItem);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  ItemPainter paintItem_;
};

// Paints an owner-drawn combo's frame and button, and its current item in the
// edit field with the same item painter; `option` comes from the combo's
// initStyleOption.
void PaintOwnerDrawnCombo(QComboBox& combo, QStyleOptionComboBox option, const ItemPainter& paintItem);

class TvlkLineColorComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TvlkLineColorComboBox(QWidget* parent = nullptr);

  bool ExtendedColors() const { return count_ == kPaletteSize; }
  void SetExtendedColors(bool value);
  // Items listed: 17 (16 standard colours and "User") or 43.
  int Count() const { return count_; }
  ColorValue SelectedColor() const { return selectedColor_; }
  // Selects the palette entry of the colour, else makes it the custom colour.
  void SetSelectedColor(ColorValue color);
  bool ShowNames() const { return showNames_; }
  void SetShowNames(bool value);

  // The palette value shown by an item.
  ColorValue ItemColor(int item) const;
  // Fills the items anew (after a language change too) and selects the first.
  void FillItems();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void ColorChange();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UserSelected(int item);

  int count_ = kStandardColorCount;
  ColorValue selectedColor_ = clBlack;
  bool showNames_ = true;
};

// The colour combo beside a font combo: swatches only.
class TvlkFontColorComboBox : public TvlkLineColorComboBox {
  Q_OBJECT

 public:
  explicit TvlkFontColorComboBox(QWidget* parent = nullptr);
};

class TvlkColorComboBox : public TvlkLineColorComboBox {
  Q_OBJECT
  Q_PROPERTY(bool ShowNames READ ShowNames WRITE SetShowNames)

 public:
  explicit TvlkColorComboBox(QWidget* parent = nullptr);
};

}  // namespace quelvor
