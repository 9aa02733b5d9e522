#pragma once
// One column of numbers read from a column data file, with the names its
// header lines gave it and a read position for walking its values.

#include <string>
#include <vector>

namespace quelvor {

class TvlkColumn {
 public:
  void AddValue(double value) { values_.push_back(value); }
  int GetCount() const { return static_cast<int>(values_.size()); }
  const std::vector<double>& Values() const { return values_; }

  // The read position moves to value index (1-based).
  void Seek(int index) { position_ = index; }
  // The value at the read position, which then moves on; 0 past the end.
  double NextValue();

  void AddHeaderName(const std::string& name) { headerNames_.push_back(name); }
  const std::vector<std::string>& HeaderNames() const { return headerNames_; }

  // Clears, then copies the header names and the values of source.
  void Assign(const TvlkColumn& source);
  void Clear();

 private:
  std::vector<double> values_;
  std::vector<std::string> headerNames_;
  int position_ = 1;
};

}  // namespace quelvor
