#pragma once
// A growable list addressed from a base index fixed at creation: the shape
// shared by the fitter's integer and double lists.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelvor {

template <typename T>
class TvlkBasedList {
 public:
  TvlkBasedList(int baseIndex, T fillValue) : base_(baseIndex), fill_(fillValue) {}

  int BaseIndex() const { return base_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // Index one past the last element.
  int EndIndex() const { return base_ + Count(); }
  bool Has(int index) const { return index >= base_ && index < EndIndex(); }
  T FillValue() const { return fill_; }

  // Appends and returns the new element's index.
  int Add(T value) {
    items_.push_back(value);
    return EndIndex() - 1;
  }

  T Get(int index) const {
    if (!Has(index)) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<std::size_t>(index - base_)];
  }

  // With growth on, appends fill values until the element exists.
  void Put(int index, T value) {
    if (index < base_) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    if (!Has(index)) {
      if (!Growth) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
      items_.resize(static_cast<std::size_t>(index - base_ + 1), fill_);
    }
    items_[static_cast<std::size_t>(index - base_)] = value;
  }

  void Delete(int index) {
    if (!Has(index)) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    items_.erase(items_.begin() + (index - base_));
  }

  void Clear() { items_.clear(); }

  const std::vector<T>& Items() const { return items_; }

  bool Growth = true;

 private:
  int base_;
  T fill_;
  std::vector<T> items_;
};

}  // namespace quelvor
