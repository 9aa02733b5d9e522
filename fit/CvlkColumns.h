#pragma once
// The columns of a column data file, in column order.

#include <functional>
#include <string>
#include <vector>

#include "fit/CvlkColumn.h"

namespace quelvor {

class TvlkColumns {
 public:
  // Where "Error in removing data from array: N" goes (a plain message box
  // in the program); silent without one.
  using TMessage = std::function<void(const std::string& text)>;
  explicit TvlkColumns(TMessage message = nullptr) : message_(std::move(message)) {}

  void SetMessage(TMessage message) { message_ = std::move(message); }

  // Column n (1-based), or nullptr after the message when n is out of range.
  TvlkColumn* GetColumn(int n);
  const TvlkColumn* GetColumn(int n) const;
  int GetCount() const { return static_cast<int>(columns_.size()); }
  // Every column, without the message.
  const std::vector<TvlkColumn>& Items() const { return columns_; }
  // Appends value to column n; missing columns up to n are appended first,
  // each holding value as its first value.
  void AddValue(int n, double value);
  // Appends empty columns until there are n.
  void EnsureCount(int n);
  void Clear() { columns_.clear(); }

 private:
  const TvlkColumn* Find(int n) const;

  std::vector<TvlkColumn> columns_;
  TMessage message_;
};

}  // namespace quelvor
