#pragma once
// Sparse storage for the string grid: a grid of thousands of rows and columns
// costs memory only for the cells that hold something.
//
// TSparsePointerArray keeps pointers in sections of 16 (small) or 256 (large)
// slots, allocated on the first write into their range; TSparseList adds a
// count and the list operations; TStringSparseList keeps text-and-object items.
// Items are not owned by the array or the list.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelvor {

enum class TSPAQuantum : std::uint8_t { SPASmall, SPALarge };

// The list error of a negative index: "List index out of bounds (<index>)".
class EListError : public std::out_of_range {
 public:
  explicit EListError(std::int32_t index);
};

// Visitor of the non-empty items in index order; a result other than 0 stops the walk.
using TSPAVisitor = std::function<int(std::int32_t index, void* item)>;

class TSparsePointerArray {
 public:
  explicit TSparsePointerArray(TSPAQuantum quantum);
  TSparsePointerArray(const TSparsePointerArray&) = delete;
  TSparsePointerArray& operator=(const TSparsePointerArray&) = delete;

  // The item at a non-negative index, or nullptr.
  void* Get(std::int32_t index) const;
  // Stores an item; storing nullptr at the high bound lowers it.
  void Put(std::int32_t index, void* item);
  int ForAll(const TSPAVisitor& visitor) const;

  // Highest index holding an item, -1 when none.
  std::int32_t HighBound() const { return highBound_; }
  std::size_t DirectorySlots() const { return directory_.size(); }
  std::size_t SectionCount() const;
  std::int32_t SectionSize() const { return sectionSize_; }

 private:
  void*& Make(std::int32_t index);

  using Section = std::unique_ptr<void*[]>;
  std::vector<Section> directory_;  // size_t count: indexes beyond a million rows stay addressable
  std::int32_t indexMask_;
  int sectionShift_;
  std::int32_t highBound_ = -1;
  std::int32_t sectionSize_;
  mutable std::int32_t cachedIndex_ = -1;
  mutable void* cachedItem_ = nullptr;
};

class TSparseList {
 public:
  explicit TSparseList(TSPAQuantum quantum);

  void Clear();
  std::int32_t Count() const { return count_; }
  void* Get(std::int32_t index) const;
  void Put(std::int32_t index, void* item);
  void Delete(std::int32_t index);
  void Insert(std::int32_t index, void* item);
  void Exchange(std::int32_t index1, std::int32_t index2);
  void Move(std::int32_t from, std::int32_t to);
  int ForAll(const TSPAVisitor& visitor) const { return array_->ForAll(visitor); }

 private:
  std::unique_ptr<TSparsePointerArray> array_;
  std::int32_t count_ = 0;
  TSPAQuantum quantum_;
};

// A string list whose entries are (text, object) items; an entry with empty
// text and no object holds no item at all. Objects are not owned.
class TStringSparseList {
 public:
  explicit TStringSparseList(TSPAQuantum quantum);
  ~TStringSparseList();
  TStringSparseList(const TStringSparseList&) = delete;
  TStringSparseList& operator=(const TStringSparseList&) = delete;

  std::int32_t Count() const { return list_.Count(); }
  std::string Get(std::int32_t index) const;
  void* GetObject(std::int32_t index) const;
  void Put(std::int32_t index, const std::string& text);
  void PutObject(std::int32_t index, void* object);
  void Insert(std::int32_t index, const std::string& text);
  void Delete(std::int32_t index);
  void Exchange(std::int32_t index1, std::int32_t index2);
  // Moves the entry from one index to another, the entries between shifting by one.
  void Move(std::int32_t from, std::int32_t to);
  void Clear();

  std::function<void()> OnChange;

 private:
  struct TStrItem {
    void* object;
    std::string text;
  };
  TStrItem* Item(std::int32_t index) const { return static_cast<TStrItem*>(list_.Get(index)); }
  void Changed() const;

  TSparseList list_;
};

}  // namespace quelvor
