/*
 * Owns a vector of layout items and sets them in wrapping rows. Arrange places them for
 * setGeometry and, with testOnly, measures the height for heightForWidth. sizeHint assumes a
 * single row, and minimumSize only the largest item.
 */
#include "controls/vlkFlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace quelvor {

TvlkFlowLayout::TvlkFlowLayout(QWidget* parent) : QLayout(parent) {}

TvlkFlowLayout::~TvlkFlowLayout() {
  // The layout owns its items; takeAt hands one back to the caller without deleting it.
  for (QLayoutItem* item : items_) delete item;
}

void TvlkFlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* TvlkFlowLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* TvlkFlowLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  return item;
}

int TvlkFlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), true); }

QSize TvlkFlowLayout::minimumSize() const {
  QSize size;
  // The widest and tallest single minimum, which is enough when each item sits in a row of its
  // own.
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize TvlkFlowLayout::sizeHint() const {
  // One row holding everything.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    width += item->sizeHint().width() + (width > 0 ? spacing() : 0);
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void TvlkFlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, false);
}

int TvlkFlowLayout::Arrange(const QRect& rect, bool testOnly) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const int gap = std::max(spacing(), 0);
  int x = area.x();
  int y = area.y();
  int rowHeight = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize size = item->sizeHint();
    // Wraps only once the row holds an item, so an item wider than the area gets its own row.
    // Example: width 100, gap 6, widths 60, 30, 20 give x 0 and 66; then 102 + 20 passes 100, so
    // the 20 starts a new row.
    if (x > area.x() && x + size.width() > area.right() + 1) {
      x = area.x();
      y += rowHeight + gap;
      rowHeight = 0;
    }
    if (!testOnly) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + gap;
    rowHeight = std::max(rowHeight, size.height());
  }
  const QMargins margins = contentsMargins();
  // y started below the top margin, so the result includes both margins.
  return y + rowHeight - rect.y() + margins.bottom();
}

}  // namespace quelvor
