/*
 * Stores a matrix as a vector of rows, each a double list based at the column base. Rows grow on
 * demand through Row and Put, and colCount_ records the widest column ever written.
 */
#include "fit/CvlkDoubleList.h"

#include <stdexcept>
#include <string>

namespace quelvor {

const TvlkDoubleList* TvlkDoubleMatrix::FindRow(int row) const {
  if (row < rowBase_ || row >= rowBase_ + RowCount()) return nullptr;
  return &rows_[static_cast<std::size_t>(row - rowBase_)];
}

double TvlkDoubleMatrix::Get(int row, int col) const {
  const TvlkDoubleList* found = FindRow(row);
  if (!found) return DefaultValue();
  if (!found->Has(col)) return 0.0;
  return found->Get(col);
}

TvlkDoubleList& TvlkDoubleMatrix::Row(int row) {
  // A row below the base cannot be made by appending, so it throws instead.
  if (row < rowBase_) throw std::out_of_range("Matrix row out of bounds (" + std::to_string(row) + ")");
  while (row >= rowBase_ + RowCount()) rows_.emplace_back(colBase_);
  return rows_[static_cast<std::size_t>(row - rowBase_)];
}

void TvlkDoubleMatrix::Put(int row, int col, double value) {
  TvlkDoubleList& target = Row(row);
  // With colBase_ 1 and col 5, the width becomes 5 if it was smaller; only Clear or SetSize lowers
  // it.
  if (col - colBase_ + 1 > colCount_) colCount_ = col - colBase_ + 1;
  target.Put(col, value);
}

void TvlkDoubleMatrix::SetSize(int rows, int cols) {
  Clear();
  if (rows <= 0 || cols <= 0) return;
  for (int r = 0; r < rows; ++r) {
    TvlkDoubleList& row = rows_.emplace_back(colBase_);
    for (int c = 0; c < cols; ++c) row.Add(DefaultValue());
  }
  colCount_ = cols;
}

void TvlkDoubleMatrix::Clear() {
  rows_.clear();
  colCount_ = 0;
}

}  // namespace quelvor
