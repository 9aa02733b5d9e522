// Font-name, font-style and font-size combo boxes. The font-name combo lists
// the cached font families and drives its linked style, size and colour combos.
#pragma once

#include <QComboBox>
#include <QPointer>

#include <cstdint>
#include <functional>

#include "controls/CvlkColor.h"
#include "controls/vlkFontUtil.h"
#include "core/CvlkSafeIniFile.h"

namespace quelvor {

class TvlkBaseFontComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TvlkBaseFontComboBox(QWidget* parent = nullptr);

  // Called after each change the user makes; set by a linked font combo.
  void SetChangeHook(std::function<void()> hook) { changeHook_ = std::move(hook); }

 protected:
  void UserChanged();

 private:
  std::function<void()> changeHook_;
};

class TvlkFontStyleComboBox : public TvlkBaseFontComboBox {
  Q_OBJECT

 public:
  explicit TvlkFontStyleComboBox(QWidget* parent = nullptr);

  void SetStyles(const std::vector<TvlkStyleEntry>& styles);
  // Style bits (1 bold, 2 italic) of the selected item; 0 with none.
  std::uint8_t GetStyle() const;
  // Selects the first item of the font's bold and italic, else the first item.
  void SelectStyle(const FontStyles& style);
};

class TvlkFontSizeComboBox : public TvlkBaseFontComboBox {
  Q_OBJECT

 public:
  explicit TvlkFontSizeComboBox(QWidget* parent = nullptr);

  // The edit text as a whole number; -1 when it is not one.
  int GetSize() const;
  // Selects the size's item, else writes the number with nothing selected.
  void SetSize(int size);
};

class TvlkFontComboBox : public TvlkBaseFontComboBox {
  Q_OBJECT

 public:
  explicit TvlkFontComboBox(QWidget* parent = nullptr);
  ~TvlkFontComboBox() override;

  TFontDevice Device() const { return device_; }
  void SetDevice(TFontDevice value);
  bool FontSelect() const { return fontSelect_; }
  void SetFontSelect(bool value) { fontSelect_ = value; }
  const Font& SelectedFont() const { return selectedFont_; }
  void SetSelectedFont(const Font& font);
  TDisplayFontOptions DisplayFontOptions() const { return options_; }
  void SetDisplayFontOptions(TDisplayFontOptions value);
  int MinSize() const { return minSize_; }
  void SetMinSize(int value);
  int MaxSize() const { return maxSize_; }
  void SetMaxSize(int value);
  bool ShowGlyphs() const { return showGlyphs_; }
  void SetShowGlyphs(bool value);

  TvlkFontStyleComboBox* FontStyleComboBox() const { return styleCombo_; }
  void SetFontStyleComboBox(TvlkFontStyleComboBox* combo);
  TvlkFontSizeComboBox* FontSizeComboBox() const { return sizeCombo_; }
  void SetFontSizeComboBox(TvlkFontSizeComboBox* combo);
  TvlkLineColorComboBox* FontColorComboBox() const { return colorCombo_; }
  void SetFontColorComboBox(TvlkLineColorComboBox* combo);

  // Lists the cached families again (cleared first).
  void Reload();
  // The family record of an item; nothing when out of range.
  const TvlkFontFamilyInfo* Family(int item) const;
  // Gives the linked combos the selected family's styles and sizes and the
  // font's style, size and colour.
  void UpdateLinked();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void FontChange();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UserSelected(int item);
  void StyleChanged();
  void SizeChanged();
  void ColorChanged();

  TFontDevice device_ = TFontDevice::fdScreen;
  bool fontSelect_ = true;
  Font selectedFont_;
  TDisplayFontOptions options_;
  int minSize_ = 0;
  int maxSize_ = 0;
  bool showGlyphs_ = true;
  TvlkFontList families_;
  QPointer<TvlkFontStyleComboBox> styleCombo_;
  QPointer<TvlkFontSizeComboBox> sizeCombo_;
  QPointer<TvlkLineColorComboBox> colorCombo_;
  QMetaObject::Connection colorConnection_;
};

}  // namespace quelvor
