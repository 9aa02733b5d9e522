/*
 * Keeps data-file columns numbered from 1 and grows them on demand through AddValue and
 * EnsureCount. GetColumn reports an out-of-range number through the optional message callback and
 * returns nullptr.
 */
#include "fit/CvlkColumns.h"

#include "core/vlkTranslate.h"

namespace quelvor {

const TvlkColumn* TvlkColumns::Find(int n) const {
  if (n >= 1 && n <= GetCount()) return &columns_[static_cast<std::size_t>(n - 1)];
  if (message_) message_(TranslateText("Error in removing data from array: ") + std::to_string(n));
  return nullptr;
}

const TvlkColumn* TvlkColumns::GetColumn(int n) const { return Find(n); }

TvlkColumn* TvlkColumns::GetColumn(int n) { return const_cast<TvlkColumn*>(Find(n)); }

void TvlkColumns::AddValue(int n, double value) {
  if (n < 1) return;
  if (GetCount() >= n) {
    columns_[static_cast<std::size_t>(n - 1)].AddValue(value);
    return;
  }
  // For n = 3 with one column, two columns are appended and each starts with value; column 1 gets
  // nothing.
  while (GetCount() < n) {
    columns_.emplace_back();
    columns_.back().AddValue(value);
  }
}

void TvlkColumns::EnsureCount(int n) {
  while (GetCount() < n) columns_.emplace_back();
}

}  // namespace quelvor
