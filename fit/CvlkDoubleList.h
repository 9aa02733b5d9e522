#pragma once
// List and matrix of doubles addressed from base indices; the fitter keeps its
// data, parameters and statistics in them, counted from 1.

#include <vector>

#include "fit/vlkBasedList.h"

namespace quelvor {

// Value of an element that was never set.
inline constexpr double DoubleListFill = -1e21;

class TvlkDoubleList : public TvlkBasedList<double> {
 public:
  explicit TvlkDoubleList(int baseIndex = 0) : TvlkBasedList(baseIndex, DoubleListFill) {}
};

// Rows of double lists. A missing row reads as the default value, a missing
// column of an existing row as 0.
class TvlkDoubleMatrix {
 public:
  TvlkDoubleMatrix(int rowBase, int colBase) : rowBase_(rowBase), colBase_(colBase) {}

  int RowBase() const { return rowBase_; }
  int ColBase() const { return colBase_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int ColCount() const { return colCount_; }
  double DefaultValue() const { return DoubleListFill; }

  double Get(int row, int col) const;
  // Appends empty rows until row exists.
  TvlkDoubleList& Row(int row);
  const TvlkDoubleList* FindRow(int row) const;
  void Put(int row, int col, double value);
  void SetSize(int rows, int cols);
  void Clear();

 private:
  int rowBase_;
  int colBase_;
  int colCount_ = 0;
  std::vector<TvlkDoubleList> rows_;
};

}  // namespace quelvor
