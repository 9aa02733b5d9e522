#pragma once
// A list box whose items carry one check box, or two side by side
// (TwoChecks), in front of their text. The plot pages use the two columns for
// their upper and lower plots and colour the check frames like the curves.

#include <QListWidget>

#include <cstdint>

#include "controls/vlkQtColor.h"

namespace quelvor {

enum TvlkCheckState : std::uint8_t { csUnchecked = 0, csChecked = 1, csGrayed = 2 };

// The state a click moves to: unchecked -> grayed (when allowed) or checked,
// checked -> unchecked, grayed -> checked.
TvlkCheckState NextCheckState(TvlkCheckState state, bool allowGrayed);

// Which check column a press at `x` pixels into the item hits, counted from
// the item's leading edge (its right edge right to left): 0 none, 1 the
// first, 2 the second check.
int HitCheckColumn(int x, int columnWidth, bool twoChecks, bool rightToLeft);

class TvlkDoubleCheckListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TvlkDoubleCheckListBox(QWidget* parent = nullptr);

  // Index from 0; an index without an item throws std::out_of_range.
  bool GetChecked(int index) const { return GetState(index) == csChecked; }
  bool GetChecked2(int index) const { return GetState2(index) == csChecked; }
  void SetChecked(int index, bool checked);
  void SetChecked2(int index, bool checked);
  TvlkCheckState GetState(int index) const;
  TvlkCheckState GetState2(int index) const;
  void SetState(int index, TvlkCheckState state);
  void SetState2(int index, TvlkCheckState state);
  ColorValue GetCheckColor(int index) const;
  void SetCheckColor(int index, ColorValue color);
  // The number the owner keeps with an item (0 until set).
  int ItemData(int index) const;
  void SetItemData(int index, int data);

  void ToggleCheck(int index);
  void ToggleCheck2(int index);

  bool TwoChecks() const { return twoChecks_; }
  void SetTwoChecks(bool twoChecks);
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  bool ColoredChecks() const { return coloredChecks_; }
  void SetColoredChecks(bool colored);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool allow) { allowGrayed_ = allow; }

  int CheckBoxWidth() const;
  int CheckBoxHeight() const;
  int CheckColumnWidth() const { return CheckBoxWidth() + 2; }
  int GetCheckAreaWidth() const { return twoChecks_ ? 2 * CheckColumnWidth() : CheckColumnWidth(); }
  // The widest item text plus the check area plus 8 pixels.
  int GetRequiredWidth() const;
  // Columns side by side, each a share of the width, filled top to bottom;
  // 0 or 1 is one column.
  int Columns() const { return columns_; }
  void SetColumns(int columns);

 signals:
  void clickCheck();
  void clickCheck2();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QListWidgetItem& ItemAt(int index) const;
  void StoreState(int index, int role, TvlkCheckState state);
  void RepaintCheckColumn(int index, int column);
  void ApplyColumns();

  bool twoChecks_ = false;
  bool flat_ = true;
  bool coloredChecks_ = false;
  bool allowGrayed_ = false;
  int columns_ = 0;
};

}  // namespace quelvor
