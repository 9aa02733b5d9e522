/*
 * A 43-entry colour palette with translatable names, and colour combo boxes that list it with
 * owner-drawn swatches. Palette indices start at 1. Entry 43 is read from a single file-scope
 * custom colour, which every combo in the process shares and which SetSelectedColor may overwrite.
 * A combo shows either the first 16 entries plus the custom entry, or all 43 entries. Both the
 * drop-down items (through OwnerDrawDelegate) and the closed field (through PaintOwnerDrawnCombo)
 * are drawn by DrawColorItem.
 */
#include "controls/CvlkColor.h"

#include <QStylePainter>

#include <array>

#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

struct PaletteEntry {
  const char* name;
  ColorValue value;
};

// Entry n of the palette is element n - 1. LtGray and DkGray repeat the values of Silver and Gray.
// The User entry's value is never read, because ColorValues returns customColor for index 43.
const std::array<PaletteEntry, kPaletteSize> kPalette = {{
    {N_("Black"), clBlack},
    {N_("Maroon"), clMaroon},
    {N_("Green"), clGreen},
    {N_("Olive"), clOlive},
    {N_("Navy"), clNavy},
    {N_("Purple"), clPurple},
    {N_("Teal"), clTeal},
    {N_("Gray"), clGray},
    {N_("Silver"), clSilver},
    {N_("Red"), clRed},
    {N_("Lime"), clLime},
    {N_("Yellow"), clYellow},
    {N_("Blue"), clBlue},
    {N_("Fuchsia"), clFuchsia},
    {N_("Aqua"), clAqua},
    {N_("White"), clWhite},
    {N_("LtGray"), clSilver},
    {N_("DkGray"), clGray},
    {N_("Background"), clBackground},
    {N_("ActiveCaption"), clActiveCaption},
    {N_("InactiveCaption"), clInactiveCaption},
    {N_("Menu"), clMenu},
    {N_("Window"), clWindow},
    {N_("WindowFrame"), clWindowFrame},
    {N_("MenuText"), clMenuText},
    {N_("WindowText"), clWindowText},
    {N_("CaptionText"), clCaptionText},
    {N_("ActiveBorder"), clActiveBorder},
    {N_("InactiveBorder"), clInactiveBorder},
    {N_("AppWorkSpace"), clAppWorkSpace},
    {N_("Highlight"), clHighlight},
    {N_("HighlightText"), clHighlightText},
    {N_("BtnFace"), clBtnFace},
    {N_("BtnShadow"), clBtnShadow},
    {N_("GrayText"), clGrayText},
    {N_("BtnText"), clBtnText},
    {N_("InactiveCaptionText"), clInactiveCaptionText},
    {N_("BtnHighlight"), clBtnHighlight},
    {N_("3DDkShadow"), cl3DDkShadow},
    {N_("3DLight"), cl3DLight},
    {N_("InfoText"), clInfoText},
    {N_("InfoBk"), clInfoBk},
    {N_("User"), clWindow},
}};

ColorValue customColor = clWindow;

}  // namespace

// Uses at(), so an index outside 1..43 throws std::out_of_range.
const char* ColorNames(int index) { return kPalette.at(static_cast<std::size_t>(index - 1)).name; }

ColorValue ColorValues(int index) {
  return index == kCustomColorIndex ? customColor : kPalette.at(static_cast<std::size_t>(index - 1)).value;
}

void SetCustomColor(ColorValue color) { customColor = color; }

OwnerDrawDelegate::OwnerDrawDelegate(QObject* parent, ItemPainter paintItem)
    : QStyledItemDelegate(parent), paintItem_(std::move(paintItem)) {}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  // The brush and pen are chosen by the selection state before the item painter runs. save and
  // restore keep these settings from leaking into the next item.
  painter->setBrush(option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  paintItem_(*painter, option.rect, index.row(), index.data().toString());
  painter->restore();
}

void PaintOwnerDrawnCombo(QComboBox& combo, QStyleOptionComboBox option, const ItemPainter& paintItem) {
  QStylePainter painter(&combo);
  // The style draws the frame and the arrow with no text or icon; the item painter then fills the
  // edit field. Because option is a copy, this clearing does not affect the caller.
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (combo.currentIndex() < 0) return;
  const QRect field =
      combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
  painter.setBrush(Qt::NoBrush);
  const QPalette::ColorGroup group = combo.isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(combo.palette().color(group, QPalette::ButtonText));
  paintItem(painter, field, combo.currentIndex(), combo.currentText());
}

void DrawColorItem(QPainter& painter, const QRect& rect, const QColor& swatch, const QString& name) {
  // Rectangle edges as exclusive right/bottom coordinates.
  const int left = rect.left(), top = rect.top(), bottom = rect.top() + rect.height();
  // The swatch width follows the item height. With a 16-pixel item at x = 0, the swatch spans x =
  // 2 to 33 and the name starts at x = 40.
  const int h = bottom - top;
  // The caller's text pen is saved before the black swatch outline replaces it.
  const QPen textPen = painter.pen();
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  painter.setBrush(swatch);
  painter.drawRect(QRect(QPoint(left + 2, top + 2), QPoint(left + 2 + 2 * h - 1, bottom - 3)));
  painter.setBrush(Qt::NoBrush);
  if (name.isEmpty()) return;
  painter.setPen(textPen);
  const QRect textRect(left + 2 + 2 * h + 6, top, rect.width(), rect.height());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, name);
}

// ------------------------------------------------------ TvlkLineColorComboBox

TvlkLineColorComboBox::TvlkLineColorComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new OwnerDrawDelegate(this, [this](QPainter& painter, const QRect& rect, int row, const QString& text) {
    DrawColorItem(painter, rect, ToQColor(ItemColor(row), palette()), showNames_ ? text : QString());
  }));
  FillItems();
  connect(this, &QComboBox::activated, this, &TvlkLineColorComboBox::UserSelected);
}

void TvlkLineColorComboBox::FillItems() {
  clear();
  // Lists entries 1 .. count_ - 1 and then entry 43. In standard mode that is 16 colours plus
  // User, 17 items in all.
  for (int i = 1; i < count_; ++i) addItem(Tr(ColorNames(i)));
  addItem(Tr(ColorNames(kCustomColorIndex)));
  setCurrentIndex(0);
}

void TvlkLineColorComboBox::SetExtendedColors(bool value) {
  if (value == ExtendedColors()) return;
  count_ = value ? kPaletteSize : kStandardColorCount;
  FillItems();
}

ColorValue TvlkLineColorComboBox::ItemColor(int item) const {
  // The last item always maps to the custom colour; every other item maps to entry item + 1. For
  // example, item 0 is Black, and in extended mode item 42 is the custom colour.
  return item == count_ - 1 ? ColorValues(kCustomColorIndex) : ColorValues(item + 1);
}

void TvlkLineColorComboBox::SetSelectedColor(ColorValue color) {
  if (color == selectedColor_) return;
  selectedColor_ = color;
  int item = count_ - 1;
  // Only the listed entries are searched, and the first match wins. clSilver therefore selects
  // Silver, never LtGray; in standard mode a system colour is not found.
  for (int i = 1; i < count_; ++i) {
    if (ColorValues(i) == color) {
      item = i - 1;
      break;
    }
  }
  // A colour that is not in the list becomes the shared custom colour, which also changes the last
  // item of every other combo.
  if (item == count_ - 1) SetCustomColor(color);
  // A change made in code does not emit activated, so UserSelected does not run; ColorChange is
  // emitted below instead.
  setCurrentIndex(item);
  update();
  emit ColorChange();
}

void TvlkLineColorComboBox::UserSelected(int item) {
  selectedColor_ = ItemColor(item);
  update();
  emit ColorChange();
}

void TvlkLineColorComboBox::SetShowNames(bool value) {
  showNames_ = value;
  update();
}

// Room for the swatch beside the names.
QSize TvlkLineColorComboBox::sizeHint() const {
  // The added width is a swatch sized from twice the font height, plus the 8 pixels of gaps that
  // DrawColorItem leaves around it.
  return QComboBox::sizeHint() + QSize(2 * fontMetrics().height() + 8, 0);
}

QSize TvlkLineColorComboBox::minimumSizeHint() const {
  return QComboBox::minimumSizeHint() + QSize(2 * fontMetrics().height() + 8, 0);
}

void TvlkLineColorComboBox::paintEvent(QPaintEvent*) {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  PaintOwnerDrawnCombo(*this, option, [this](QPainter& painter, const QRect& rect, int row, const QString& text) {
    DrawColorItem(painter, rect, ToQColor(ItemColor(row), palette()), showNames_ ? text : QString());
  });
}

TvlkFontColorComboBox::TvlkFontColorComboBox(QWidget* parent) : TvlkLineColorComboBox(parent) {
  SetShowNames(false);
}

TvlkColorComboBox::TvlkColorComboBox(QWidget* parent) : TvlkLineColorComboBox(parent) {}

}  // namespace quelvor
