/*
 * Stores a column's values and header names; NextValue reads from a 1-based position that Seek
 * sets, NextValue advances and Clear resets to 1.
 */
#include "fit/CvlkColumn.h"

namespace quelvor {

double TvlkColumn::NextValue() {
  if (position_ < 1 || position_ > GetCount()) return 0;
  return values_[static_cast<std::size_t>(position_++ - 1)];
}

void TvlkColumn::Assign(const TvlkColumn& source) {
  if (&source == this) return;
  Clear();
  values_ = source.values_;
  headerNames_ = source.headerNames_;
}

void TvlkColumn::Clear() {
  values_.clear();
  headerNames_.clear();
  position_ = 1;
}

}  // namespace quelvor
