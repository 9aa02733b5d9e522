/*
 * Links a font family combo with optional style, size and colour combos into one font picker. The
 * family combo holds the selected font and the sorted family list. Choosing a family refills the
 * linked combos from that family's styles and sizes. Edits in the style and size combos reach the
 * family combo through change hooks, and the colour combo reaches it through its ColorChange
 * signal. Each of these paths updates the selected font and emits FontChange, and family items are
 * drawn by the combo itself, with an optional outline-font mark.
 */
#include "controls/CvlkFontComboBox.h"

#include <QLineEdit>

#include <algorithm>

#include "controls/vlkFontAll.h"
#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

// Packs the bold and italic flags into the bit set used as the style combo's item data; bold plus
// italic gives kStyleBold | kStyleItalic.
std::uint8_t StyleBits(const FontStyles& styles) {
  return static_cast<std::uint8_t>((styles.bold ? kStyleBold : 0) | (styles.italic ? kStyleItalic : 0));
}

}  // namespace

// ------------------------------------------------------- TvlkBaseFontComboBox

TvlkBaseFontComboBox::TvlkBaseFontComboBox(QWidget* parent) : QComboBox(parent) {}

void TvlkBaseFontComboBox::UserChanged() {
  if (changeHook_) changeHook_();
}

// ------------------------------------------------------ TvlkFontStyleComboBox

TvlkFontStyleComboBox::TvlkFontStyleComboBox(QWidget* parent) : TvlkBaseFontComboBox(parent) {
  // activated fires only for user choices, so index changes made by SelectStyle do not call back
  // into the family combo.
  connect(this, &QComboBox::activated, this, &TvlkFontStyleComboBox::UserChanged);
}

void TvlkFontStyleComboBox::SetStyles(const std::vector<TvlkStyleEntry>& styles) {
  clear();
  for (const TvlkStyleEntry& entry : styles) addItem(entry.name, entry.info.Style);
}

std::uint8_t TvlkFontStyleComboBox::GetStyle() const {
  return currentIndex() < 0 ? 0 : static_cast<std::uint8_t>(currentData().toInt());
}

void TvlkFontStyleComboBox::SelectStyle(const FontStyles& style) {
  const int found = findData(static_cast<int>(StyleBits(style)));
  // A style the family lacks falls back to the first item.
  setCurrentIndex(found >= 0 ? found : 0);
}

// ------------------------------------------------------- TvlkFontSizeComboBox

TvlkFontSizeComboBox::TvlkFontSizeComboBox(QWidget* parent) : TvlkBaseFontComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::activated, this, &TvlkFontSizeComboBox::UserChanged);
  // Typed sizes count as user changes too; textEdited, like activated, ignores text set by the
  // program.
  connect(lineEdit(), &QLineEdit::textEdited, this, &TvlkFontSizeComboBox::UserChanged);
}

int TvlkFontSizeComboBox::GetSize() const {
  bool ok = false;
  const int size = currentText().trimmed().toInt(&ok);
  // -1 marks text that is not a whole number, such as "10.5" or an empty field; SizeChanged then
  // keeps the previous size.
  return ok ? size : -1;
}

void TvlkFontSizeComboBox::SetSize(int size) {
  for (int i = 0; i < count(); ++i) {
    if (itemText(i).toInt() == size) {
      setCurrentIndex(i);
      return;
    }
  }
  // A size missing from the family's list is shown as edit text, with no item selected.
  setCurrentIndex(-1);
  setEditText(QString::number(size));
}

// ----------------------------------------------------------- TvlkFontComboBox

TvlkFontComboBox::TvlkFontComboBox(QWidget* parent) : TvlkBaseFontComboBox(parent) {
  selectedFont_.name = ToUtf8(font().family());
  // pointSize is -1 for a font sized in pixels, so the size is kept at 1 or more.
  selectedFont_.size = std::max(1, font().pointSize());
  setItemDelegate(new OwnerDrawDelegate(this, [this](QPainter& painter, const QRect& rect, int row, const QString& text) {
    DrawFontItem(painter, text, showGlyphs_, rect, Family(row));
  }));
  Reload();
  connect(this, &QComboBox::activated, this, &TvlkFontComboBox::UserSelected);
}

TvlkFontComboBox::~TvlkFontComboBox() {
  if (styleCombo_) styleCombo_->SetChangeHook({});
  if (sizeCombo_) sizeCombo_->SetChangeHook({});
}

void TvlkFontComboBox::Reload() {
  clear();
  GetCachedFontList(device_, options_, minSize_, families_, maxSize_);
  // The sort is stable and ignores case, so families that differ only in case keep the order the
  // list gave them.
  std::stable_sort(families_.begin(), families_.end(), [](const TvlkFontEntry& a, const TvlkFontEntry& b) {
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
  });
  for (const TvlkFontEntry& entry : families_) addItem(entry.name);
  // The selection and the linked combos are restored only when fontSelect_ is set.
  if (!fontSelect_) return;
  setCurrentIndex(findText(ToQString(selectedFont_.name)));
  UpdateLinked();
}

const TvlkFontFamilyInfo* TvlkFontComboBox::Family(int item) const {
  if (item < 0 || item >= static_cast<int>(families_.size())) return nullptr;
  // Row numbers match families_ indices because items are added in sorted order; rows out of
  // range, such as -1 from a failed findText, give null.
  return &families_[static_cast<std::size_t>(item)].family;
}

void TvlkFontComboBox::SetDevice(TFontDevice value) {
  if (value == device_) return;
  device_ = value;
  Reload();
}

void TvlkFontComboBox::SetDisplayFontOptions(TDisplayFontOptions value) {
  if (value == options_) return;
  options_ = value;
  Reload();
}

void TvlkFontComboBox::SetMinSize(int value) {
  if (value == minSize_) return;
  minSize_ = value;
  Reload();
}

void TvlkFontComboBox::SetMaxSize(int value) {
  if (value == maxSize_) return;
  maxSize_ = value;
  Reload();
}

void TvlkFontComboBox::SetShowGlyphs(bool value) {
  showGlyphs_ = value;
  update();
}

void TvlkFontComboBox::SetSelectedFont(const Font& font) {
  if (font == selectedFont_) return;
  selectedFont_ = font;
  setCurrentIndex(findText(ToQString(font.name)));
  UpdateLinked();
}

void TvlkFontComboBox::UpdateLinked() {
  const TvlkFontFamilyInfo* family = Family(findText(ToQString(selectedFont_.name)));
  // A selected name that is not in the list leaves the linked combos unchanged.
  if (!family) return;
  if (styleCombo_) {
    styleCombo_->SetStyles(family->Styles);
    styleCombo_->SelectStyle(selectedFont_.styles);
  }
  if (sizeCombo_) {
    sizeCombo_->clear();
    sizeCombo_->addItems(family->Sizes);
    sizeCombo_->SetSize(selectedFont_.size);
  }
  if (colorCombo_) colorCombo_->SetSelectedColor(selectedFont_.color);
}

void TvlkFontComboBox::UserSelected(int item) {
  selectedFont_.name = ToUtf8(itemText(item));
  UpdateLinked();
  emit FontChange();
}

void TvlkFontComboBox::SetFontStyleComboBox(TvlkFontStyleComboBox* combo) {
  if (styleCombo_) styleCombo_->SetChangeHook({});
  styleCombo_ = combo;
  // The hook captures this; the destructor and any replacing call clear it, so a combo that
  // outlives the picker does not call into it.
  if (combo) combo->SetChangeHook([this] { StyleChanged(); });
  UpdateLinked();
}

void TvlkFontComboBox::SetFontSizeComboBox(TvlkFontSizeComboBox* combo) {
  if (sizeCombo_) sizeCombo_->SetChangeHook({});
  sizeCombo_ = combo;
  if (combo) combo->SetChangeHook([this] { SizeChanged(); });
  UpdateLinked();
}

void TvlkFontComboBox::SetFontColorComboBox(TvlkLineColorComboBox* combo) {
  // Disconnecting the stored connection drops the previous colour combo's link before the new one
  // is made.
  disconnect(colorConnection_);
  colorCombo_ = combo;
  if (!combo) return;
  colorConnection_ = connect(combo, &TvlkLineColorComboBox::ColorChange, this, &TvlkFontComboBox::ColorChanged);
  combo->SetSelectedColor(selectedFont_.color);
  combo->SetShowNames(false);
}

void TvlkFontComboBox::StyleChanged() {
  const std::uint8_t style = styleCombo_->GetStyle();
  selectedFont_.styles.bold = style & kStyleBold;
  selectedFont_.styles.italic = style & kStyleItalic;
  emit FontChange();
}

void TvlkFontComboBox::SizeChanged() {
  const int size = sizeCombo_->GetSize();
  // Sizes that do not parse, or are not positive, keep the old size but still emit FontChange.
  if (size > 0) selectedFont_.size = size;
  emit FontChange();
}

void TvlkFontComboBox::ColorChanged() {
  selectedFont_.color = colorCombo_->SelectedColor();
  emit FontChange();
}

// Room for the outline-font mark before the names.
QSize TvlkFontComboBox::sizeHint() const {
  // Adds the glyph width plus a 6-pixel gap only while glyphs are shown.
  return QComboBox::sizeHint() + QSize(showGlyphs_ ? TrueTypeGlyph().width() + 6 : 0, 0);
}

QSize TvlkFontComboBox::minimumSizeHint() const {
  return QComboBox::minimumSizeHint() + QSize(showGlyphs_ ? TrueTypeGlyph().width() + 6 : 0, 0);
}

void TvlkFontComboBox::paintEvent(QPaintEvent*) {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  PaintOwnerDrawnCombo(*this, option, [this](QPainter& painter, const QRect& rect, int row, const QString& text) {
    DrawFontItem(painter, text, showGlyphs_, rect, Family(row));
  });
}

}  // namespace quelvor
