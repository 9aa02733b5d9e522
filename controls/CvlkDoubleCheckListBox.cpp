/*
 * A list whose rows carry one or two check boxes, three-state if allowed, in front of the text,
 * with optional per-row colours and an int per row. Each row keeps its states, check colour and
 * int in custom item-data roles. CheckColumnsDelegate paints the check cells from the leading edge
 * and shifts the text past the check area. Mouse presses are mapped to a column by HitCheckColumn,
 * and Space toggles the current row's first check. Every access by index goes through ItemAt,
 * which throws for a row that does not exist.
 */
#include "controls/CvlkDoubleCheckListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quelvor {
namespace {

// Item-data roles for the first and second check state, the check colour and the user's int. An
// unset role reads as 0, which is the same value as a zero-valued state or zero data.
constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kState2Role = Qt::UserRole + 2;
constexpr int kCheckColorRole = Qt::UserRole + 3;
constexpr int kDataRole = Qt::UserRole + 4;

// Draws the check columns of a row, then the text in the rest.
class CheckColumnsDelegate : public QStyledItemDelegate {
 public:
  explicit CheckColumnsDelegate(TvlkDoubleCheckListBox& list) : QStyledItemDelegate(&list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int w = list_.CheckColumnWidth();
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRect row = option.rect;
    // Column 1 sits at the leading edge: on the left in left-to-right layouts and on the right
    // otherwise. RepaintCheckColumn computes the same cell and must stay in step with this.
    const auto cell = [&](int column) {  // column 1 or 2, counted from the leading edge
      const int offset = (column - 1) * w;
      return rtl ? QRect(row.right() + 1 - offset - w, row.top(), w, row.height())
                 : QRect(row.left() + offset, row.top(), w, row.height());
    };
    const auto state = [&](int role) { return static_cast<TvlkCheckState>(index.data(role).toInt()); };
    if (list_.TwoChecks()) {
      DrawCheck(*painter, cell(1), state(kStateRole), index);
      DrawCheck(*painter, cell(2), state(kState2Role), index);
    } else {
      DrawCheck(*painter, cell(1), state(kStateRole), index);
    }
    QStyleOptionViewItem textOption(option);
    const int area = list_.GetCheckAreaWidth();
    // The text starts after the whole check area, whether one column or two are drawn.
    textOption.rect = rtl ? row.adjusted(0, 0, -area, 0) : row.adjusted(area, 0, 0, 0);
    if (!list_.isEnabled()) textOption.palette.setColor(QPalette::Text, list_.palette().color(QPalette::Disabled, QPalette::Text));
    QStyledItemDelegate::paint(painter, textOption, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(size.width() + list_.GetCheckAreaWidth());
    // The row height is replaced, not added to: the taller of the font line and the check
    // indicator.
    size.setHeight(std::max(list_.fontMetrics().height(), list_.CheckBoxHeight()));
    return size;
  }

 private:
  void DrawCheck(QPainter& painter, const QRect& cell, TvlkCheckState state, const QModelIndex& index) const {
    const int bw = list_.CheckBoxWidth();
    // The width centres vertically too.
    const QRect box(cell.left() + (cell.width() - bw) / 2, cell.top() + (cell.height() - bw) / 2, bw,
                    list_.CheckBoxHeight());
    QStyleOptionButton option;
    option.initFrom(&list_);
    option.rect = box;
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    // A grayed state is drawn as the style's partial (no-change) indicator.
    option.state |= state == csChecked ? QStyle::State_On : state == csGrayed ? QStyle::State_NoChange : QStyle::State_Off;
    painter.save();
    // In the flat style, clipping keeps only the inside of the style's indicator; its 3D border is
    // replaced by the frame drawn below.
    if (list_.Flat()) painter.setClipRect(box.adjusted(2, 2, -2, -2));
    list_.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &list_);
    // Switched off before drawing the frame, which lies partly outside the clip.
    painter.setClipping(false);
    if (list_.Flat()) {
      const QColor frame = list_.ColoredChecks()
                               ? ToQColor(static_cast<ColorValue>(index.data(kCheckColorRole).toLongLong()), list_.palette())
                               : list_.palette().color(QPalette::Dark);
      painter.setPen(frame);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box.adjusted(1, 1, -2, -2));
    }
    painter.restore();
  }

  TvlkDoubleCheckListBox& list_;
};

}  // namespace

// Order of clicks: unchecked, then grayed (only when allowed), then checked, then unchecked again.
// Grayed always moves on to checked.
TvlkCheckState NextCheckState(TvlkCheckState state, bool allowGrayed) {
  switch (state) {
    case csUnchecked:
      return allowGrayed ? csGrayed : csChecked;
    case csChecked:
      return csUnchecked;
    case csGrayed:
      return csChecked;
  }
  return csUnchecked;
}

// The x value is measured from the row's start edge. A result of 0 means the text was hit. For
// example, left to right with two checks and w = 20: x = 20 gives column 1, x = 25 gives column 2,
// and x = 45 gives 0.
int HitCheckColumn(int x, int w, bool twoChecks, bool rightToLeft) {
  if (rightToLeft) {
    if (x < w) return twoChecks ? 2 : 1;
    return twoChecks && x < 2 * w ? 1 : 0;
  }
  if (!twoChecks) return x < w ? 1 : 0;
  if (x <= w) return 1;
  return x < 2 * w ? 2 : 0;
}

TvlkDoubleCheckListBox::TvlkDoubleCheckListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new CheckColumnsDelegate(*this));
  setUniformItemSizes(true);
}

int TvlkDoubleCheckListBox::CheckBoxWidth() const { return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this); }

int TvlkDoubleCheckListBox::CheckBoxHeight() const {
  return style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
}

QListWidgetItem& TvlkDoubleCheckListBox::ItemAt(int index) const {
  QListWidgetItem* found = index >= 0 ? item(index) : nullptr;
  // Negative indices, and indices at or past the count, throw std::out_of_range with the index in
  // the message.
  if (!found) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return *found;
}

TvlkCheckState TvlkDoubleCheckListBox::GetState(int index) const {
  return static_cast<TvlkCheckState>(ItemAt(index).data(kStateRole).toInt());
}

TvlkCheckState TvlkDoubleCheckListBox::GetState2(int index) const {
  return static_cast<TvlkCheckState>(ItemAt(index).data(kState2Role).toInt());
}

void TvlkDoubleCheckListBox::StoreState(int index, int role, TvlkCheckState state) {
  QListWidgetItem& target = ItemAt(index);
  // An unchanged state neither writes nor repaints.
  if (target.data(role).toInt() == state) return;
  target.setData(role, static_cast<int>(state));
  // Only the one check cell is repainted, not the whole row.
  RepaintCheckColumn(index, role == kStateRole ? 1 : 2);
}

void TvlkDoubleCheckListBox::SetState(int index, TvlkCheckState state) { StoreState(index, kStateRole, state); }
void TvlkDoubleCheckListBox::SetState2(int index, TvlkCheckState state) { StoreState(index, kState2Role, state); }

void TvlkDoubleCheckListBox::SetChecked(int index, bool checked) {
  if (checked != GetChecked(index)) SetState(index, checked ? csChecked : csUnchecked);
}

void TvlkDoubleCheckListBox::SetChecked2(int index, bool checked) {
  if (checked != GetChecked2(index)) SetState2(index, checked ? csChecked : csUnchecked);
}

ColorValue TvlkDoubleCheckListBox::GetCheckColor(int index) const {
  const QVariant color = ItemAt(index).data(kCheckColorRole);
  // A row whose colour was never set reads as clWindowText. Setting that same colour on such a row
  // therefore stores nothing.
  return color.isValid() ? static_cast<ColorValue>(color.toLongLong()) : clWindowText;
}

void TvlkDoubleCheckListBox::SetCheckColor(int index, ColorValue color) {
  if (color == GetCheckColor(index)) return;
  ItemAt(index).setData(kCheckColorRole, static_cast<qlonglong>(color));
  RepaintCheckColumn(index, 1);
}

int TvlkDoubleCheckListBox::ItemData(int index) const { return ItemAt(index).data(kDataRole).toInt(); }

void TvlkDoubleCheckListBox::SetItemData(int index, int data) { ItemAt(index).setData(kDataRole, data); }

void TvlkDoubleCheckListBox::ToggleCheck(int index) {
  SetState(index, NextCheckState(GetState(index), allowGrayed_));
  // Emitted after every toggle, whether it came from a click or from Space.
  emit clickCheck();
}

void TvlkDoubleCheckListBox::ToggleCheck2(int index) {
  SetState2(index, NextCheckState(GetState2(index), allowGrayed_));
  emit clickCheck2();
}

void TvlkDoubleCheckListBox::SetTwoChecks(bool twoChecks) {
  if (twoChecks == twoChecks_) return;
  twoChecks_ = twoChecks;
  // The check area's width changes, and item size hints change with it, so the rows are laid out
  // again.
  scheduleDelayedItemsLayout();
  viewport()->update();
}

void TvlkDoubleCheckListBox::SetFlat(bool flat) {
  if (flat == flat_) return;
  flat_ = flat;
  viewport()->update();
}

void TvlkDoubleCheckListBox::SetColoredChecks(bool colored) {
  if (colored == coloredChecks_) return;
  coloredChecks_ = colored;
  viewport()->update();
}

int TvlkDoubleCheckListBox::GetRequiredWidth() const {
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(item(i)->text()));
  // The width of the widest text plus the check area and an 8-pixel margin; an empty list gives
  // the check area plus 8.
  return widest + GetCheckAreaWidth() + 8;
}

void TvlkDoubleCheckListBox::SetColumns(int columns) {
  // Negative values count as 0. Both 0 and 1 mean a single, non-wrapping column.
  columns_ = std::max(0, columns);
  ApplyColumns();
}

void TvlkDoubleCheckListBox::ApplyColumns() {
  if (columns_ <= 1) {
    setWrapping(false);
    setGridSize(QSize());
    return;
  }
  // Items run down and wrap into the next column. For example, a 300-pixel viewport with 3 columns
  // gives cells 100 pixels wide.
  setFlow(QListView::TopToBottom);
  setWrapping(true);
  // Uses the first row's height, or the font height plus 2 when the list is empty.
  const int rowHeight = count() > 0 ? sizeHintForRow(0) : fontMetrics().height() + 2;
  setGridSize(QSize(std::max(1, viewport()->width() / columns_), std::max(1, rowHeight)));
}

void TvlkDoubleCheckListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  // The cell width is derived from the viewport width, so it is computed again on each resize.
  if (columns_ > 1) ApplyColumns();
}

void TvlkDoubleCheckListBox::RepaintCheckColumn(int index, int column) {
  const QRect row = visualItemRect(item(index));
  const int w = CheckColumnWidth();
  const int offset = (column - 1) * w;
  const QRect cell = layoutDirection() == Qt::RightToLeft ? QRect(row.right() + 1 - offset - w, row.top(), w, row.height())
                                                          : QRect(row.left() + offset, row.top(), w, row.height());
  viewport()->update(cell);
}

void TvlkDoubleCheckListBox::mousePressEvent(QMouseEvent* event) {
  // The base class runs first, so selection and the current row are updated before any check
  // toggles.
  QListWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  QListWidgetItem* hit = itemAt(at);
  if (!hit) return;
  const QRect itemRect = visualItemRect(hit);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Measured from the row's right edge in right-to-left layouts, so HitCheckColumn always gets a
  // distance from the start edge.
  const int x = rtl ? itemRect.right() + 1 - at.x() : at.x() - itemRect.left();
  switch (HitCheckColumn(x, CheckColumnWidth(), twoChecks_, rtl)) {
    case 1:
      ToggleCheck(row(hit));
      break;
    case 2:
      ToggleCheck2(row(hit));
      break;
    default:
      break;
  }
}

void TvlkDoubleCheckListBox::keyPressEvent(QKeyEvent* event) {
  QListWidget::keyPressEvent(event);
  // Space toggles only the first check of the current row, after the base class has handled the
  // key.
  if (event->key() == Qt::Key_Space && currentRow() >= 0) ToggleCheck(currentRow());
}

void TvlkDoubleCheckListBox::changeEvent(QEvent* event) {
  QListWidget::changeEvent(event);
  // Row heights depend on the font, so the rows are laid out again.
  if (event->type() == QEvent::FontChange) scheduleDelayedItemsLayout();
}

}  // namespace quelvor
