#include "controls/CvlkSparseList.h"

#include <utility>

namespace quelvor {

EListError::EListError(std::int32_t index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}

// ---- TSparsePointerArray ----------------------------------------------------

TSparsePointerArray::TSparsePointerArray(TSPAQuantum quantum)
    : indexMask_(quantum == TSPAQuantum::SPASmall ? 15 : 255),
      sectionShift_(quantum == TSPAQuantum::SPASmall ? 4 : 8),
      sectionSize_(quantum == TSPAQuantum::SPASmall ? 16 : 256) {}

void* TSparsePointerArray::Get(std::int32_t index) const {
  if (index == cachedIndex_) return cachedItem_;
  void* item = nullptr;
  const auto slot = static_cast<std::size_t>(index) >> sectionShift_;
  if (index >= 0 && slot < directory_.size() && directory_[slot]) item = directory_[slot][index & indexMask_];
  cachedIndex_ = index;
  cachedItem_ = item;
  return item;
}

void*& TSparsePointerArray::Make(std::int32_t index) {
  const auto slot = static_cast<std::size_t>(index) >> sectionShift_;
  if (slot >= directory_.size()) directory_.resize(slot + 1);
  if (!directory_[slot]) directory_[slot] = std::make_unique<void*[]>(static_cast<std::size_t>(sectionSize_));
  if (index > highBound_) highBound_ = index;
  cachedIndex_ = -1;
  return directory_[slot][index & indexMask_];
}

void TSparsePointerArray::Put(std::int32_t index, void* item) {
  if (item == nullptr && Get(index) == nullptr) return;
  Make(index) = item;
  if (item != nullptr) return;
  const std::int32_t oldHigh = highBound_;
  std::int32_t highest = -1;
  ForAll([&](std::int32_t i, void*) {
    if (i > oldHigh) return 1;
    highest = i;
    return 0;
  });
  highBound_ = highest;
}

int TSparsePointerArray::ForAll(const TSPAVisitor& visitor) const {
  for (std::size_t slot = 0; slot < directory_.size(); ++slot) {
    if (!directory_[slot]) continue;
    for (std::int32_t i = 0; i < sectionSize_; ++i) {
      void* item = directory_[slot][i];
      if (item == nullptr) continue;
      const auto index = static_cast<std::int32_t>(slot << sectionShift_) + i;
      if (const int result = visitor(index, item); result != 0) return result;
    }
  }
  return 0;
}

std::size_t TSparsePointerArray::SectionCount() const {
  std::size_t sections = 0;
  for (const auto& section : directory_) sections += section ? 1 : 0;
  return sections;
}

// ---- TSparseList --------------------------------------------------------------

TSparseList::TSparseList(TSPAQuantum quantum)
    : array_(std::make_unique<TSparsePointerArray>(quantum)), quantum_(quantum) {}

void TSparseList::Clear() {
  array_ = std::make_unique<TSparsePointerArray>(quantum_);
  count_ = 0;
}

void* TSparseList::Get(std::int32_t index) const {
  if (index < 0) throw EListError(index);
  return array_->Get(index);
}

void TSparseList::Put(std::int32_t index, void* item) {
  if (index < 0) throw EListError(index);
  array_->Put(index, item);
  count_ = array_->HighBound() + 1;
}

void TSparseList::Delete(std::int32_t index) {
  if (index < 0 || index >= count_) return;
  for (std::int32_t i = index; i < count_ - 1; ++i) array_->Put(i, array_->Get(i + 1));
  array_->Put(count_ - 1, nullptr);
  --count_;
}

void TSparseList::Insert(std::int32_t index, void* item) {
  if (index < 0) throw EListError(index);
  for (std::int32_t i = count_ - 1; i >= index; --i) array_->Put(i + 1, array_->Get(i));
  array_->Put(index, item);
  if (index > count_) count_ = index;
  ++count_;
}

void TSparseList::Exchange(std::int32_t index1, std::int32_t index2) {
  void* first = Get(index1);
  void* second = Get(index2);
  Put(index1, second);
  Put(index2, first);
}

void TSparseList::Move(std::int32_t from, std::int32_t to) {
  if (from == to) return;
  void* item = Get(from);
  Delete(from);
  Insert(to, item);
}

// ---- TStringSparseList ----------------------------------------------------------

TStringSparseList::TStringSparseList(TSPAQuantum quantum) : list_(quantum) {}

TStringSparseList::~TStringSparseList() {
  list_.ForAll([](std::int32_t, void* item) {
    delete static_cast<TStrItem*>(item);
    return 0;
  });
}

void TStringSparseList::Changed() const {
  if (OnChange) OnChange();
}

std::string TStringSparseList::Get(std::int32_t index) const {
  const TStrItem* item = Item(index);
  return item ? item->text : std::string();
}

void* TStringSparseList::GetObject(std::int32_t index) const {
  const TStrItem* item = Item(index);
  return item ? item->object : nullptr;
}

void TStringSparseList::Put(std::int32_t index, const std::string& text) {
  std::unique_ptr<TStrItem> old(Item(index));
  void* object = old ? old->object : nullptr;
  std::unique_ptr<TStrItem> replacement;
  if (!text.empty() || object != nullptr) replacement = std::make_unique<TStrItem>(TStrItem{object, text});
  list_.Put(index, replacement.get());
  replacement.release();
  Changed();
}

void TStringSparseList::PutObject(std::int32_t index, void* object) {
  if (TStrItem* item = Item(index)) {
    item->object = object;
  } else if (object != nullptr) {
    auto created = std::make_unique<TStrItem>(TStrItem{object, std::string()});
    list_.Put(index, created.get());
    created.release();
  }
  Changed();
}

void TStringSparseList::Insert(std::int32_t index, const std::string& text) {
  auto created = std::make_unique<TStrItem>(TStrItem{nullptr, text});
  list_.Insert(index, created.get());
  created.release();
  Changed();
}

void TStringSparseList::Delete(std::int32_t index) {
  if (index < 0 || index >= list_.Count()) return;
  std::unique_ptr<TStrItem> old(Item(index));
  list_.Delete(index);
  Changed();
}

void TStringSparseList::Exchange(std::int32_t index1, std::int32_t index2) { list_.Exchange(index1, index2); }

void TStringSparseList::Move(std::int32_t from, std::int32_t to) {
  list_.Move(from, to);
  Changed();
}

void TStringSparseList::Clear() {
  list_.ForAll([](std::int32_t, void* item) {
    delete static_cast<TStrItem*>(item);
    return 0;
  });
  list_.Clear();
  Changed();
}

}  // namespace quelvor
