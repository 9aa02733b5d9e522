/*
 * Tests TSparsePointerArray, which keeps a directory of fixed-size sections and allocates a
 * section only when a non-null pointer is written into it. TSparseList builds a count, insertion,
 * deletion, moving and exchanging on top of the array. TStringSparseList keeps text and object
 * entries and calls OnChange on each change.
 */
#include "controls/CvlkSparseList.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace quelvor {
namespace {

std::array<int, 8> gItems{};  // stand-ins for the pointers a grid keeps
// P gives a distinct non-null pointer for each i from 0 to 7.
void* P(int i) { return &gItems[static_cast<std::size_t>(i)]; }

TEST(SparsePointerArray, WritesAllocateOnlyTheSectionTheyNeed) {
  TSparsePointerArray small(TSPAQuantum::SPASmall);
  small.Put(1000, P(1));
  // The counts fit small sections of 16 pointers: 1000 / 16 rounds down to 62, so slot 62 is
  // needed and the directory has 63 slots.
  EXPECT_EQ(small.DirectorySlots(), 63u);
  EXPECT_EQ(small.SectionCount(), 1u);
  EXPECT_EQ(small.Get(999), nullptr);
  EXPECT_EQ(small.Get(1000), P(1));
  // A read past the last directory slot returns null without growing the directory.
  EXPECT_EQ(small.Get(5000), nullptr) << "beyond the directory";

  TSparsePointerArray large(TSPAQuantum::SPALarge);
  large.Put(1000, P(1));
  EXPECT_EQ(large.DirectorySlots(), 4u);
  // With 256 pointers a section, 1000 / 256 rounds down to 3, so 4 slots.
  EXPECT_EQ(large.SectionSize(), 256);
}

TEST(SparsePointerArray, IndexesBeyondAMillionStayDistinct) {
  // a 16-bit directory count would wrap here and alias low indexes
  TSparsePointerArray array(TSPAQuantum::SPASmall);
  array.Put(1, P(0));
  array.Put(1 << 21, P(1));
  EXPECT_EQ(array.Get(1), P(0));
  EXPECT_EQ(array.Get(1 << 21), P(1));
  // (1 << 21) / 16 is 1 << 17, so the directory needs (1 << 17) + 1 slots.
  EXPECT_EQ(array.DirectorySlots(), (1u << 17) + 1);
}

TEST(SparsePointerArray, ClearingTheHighestItemLowersTheHighBoundAndTheCacheFollowsWrites) {
  TSparsePointerArray array(TSPAQuantum::SPASmall);
  array.Put(3, P(0));
  array.Put(40, P(1));
  EXPECT_EQ(array.Get(40), P(1));  // cached
  array.Put(40, P(2));
  EXPECT_EQ(array.Get(40), P(2)) << "a write empties the cache";
  array.Put(40, nullptr);
  // HighBound falls to the next highest set index, and to -1 when none is left.
  EXPECT_EQ(array.HighBound(), 3);
  array.Put(3, nullptr);
  EXPECT_EQ(array.HighBound(), -1);
  array.Put(100, nullptr);
  // Index 100 would need slot 6, but a null write allocates nothing, so the directory keeps the 3
  // slots that index 40 made.
  EXPECT_EQ(array.DirectorySlots(), 3u) << "an empty write into an empty slot makes nothing";

  std::vector<int> visited;
  array.Put(20, P(0)), array.Put(2, P(1)), array.Put(7, P(2));
  // ForAll visits set items in index order and returns the first non-zero callback result, so
  // index 20 is never reached.
  EXPECT_EQ(array.ForAll([&](std::int32_t index, void*) { return visited.push_back(index), index == 7 ? 9 : 0; }), 9);
  EXPECT_EQ(visited, (std::vector<int>{2, 7})) << "index order, stopping at the first non-zero result";
}

TEST(SparseList, CountFollowsTheHighestItem) {
  TSparseList list(TSPAQuantum::SPASmall);
  list.Put(2, P(0));
  list.Put(9, P(1));
  // Count is the highest set index plus one.
  EXPECT_EQ(list.Count(), 10);
  list.Put(9, nullptr);
  EXPECT_EQ(list.Count(), 3) << "one past the next highest item";
  list.Put(2, nullptr);
  EXPECT_EQ(list.Count(), 0);
}

TEST(SparseList, InsertDeleteMoveAndExchangeShiftItems) {
  TSparseList list(TSPAQuantum::SPASmall);
  for (int i = 0; i < 4; ++i) list.Insert(i, P(i));  // 0 1 2 3
  list.Insert(1, P(7));                               // 0 7 1 2 3
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Get(1), P(7));
  EXPECT_EQ(list.Get(4), P(3));
  list.Delete(0);  // 7 1 2 3
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(0), P(7));
  EXPECT_EQ(list.Get(4), nullptr) << "the old last place is emptied";
  list.Delete(4), list.Delete(-1);
  EXPECT_EQ(list.Count(), 4) << "deleting outside the list does nothing";
  list.Move(0, 3);  // 1 2 3 7
  EXPECT_EQ(list.Get(3), P(7));
  EXPECT_EQ(list.Get(0), P(1));
  list.Exchange(0, 2);  // 3 2 1 7
  EXPECT_EQ(list.Get(0), P(3));
  EXPECT_EQ(list.Get(2), P(1));

  // Indexes 4 to 19 stay empty.
  list.Insert(20, P(5));
  EXPECT_EQ(list.Count(), 21) << "an insert beyond the count makes the count index + 1";
  EXPECT_EQ(list.Get(19), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Get(20), nullptr);
}

TEST(SparseList, NegativeIndexesRaiseTheListError) {
  TSparseList list(TSPAQuantum::SPALarge);
  struct Case {
    const char* operation;
    std::function<void()> call;
  };
  // Each operation throws EListError for -3, with the index in the message.
  for (const Case& c : {Case{"Get", [&] { list.Get(-3); }}, Case{"Put", [&] { list.Put(-3, P(0)); }},
                        Case{"Insert", [&] { list.Insert(-3, P(0)); }}}) {
    try {
      c.call();
      ADD_FAILURE() << c.operation << " accepted -3";
    } catch (const EListError& error) {
      EXPECT_STREQ(error.what(), "List index out of bounds (-3)") << c.operation;
    }
  }
}

// An entry counts as an item while it has non-empty text or a non-null object.
TEST(StringSparseList, EmptyEntriesWithoutObjectHoldNoItem) {
  TStringSparseList strings(TSPAQuantum::SPASmall);
  int changes = 0;
  strings.OnChange = [&] { ++changes; };
  strings.Put(0, "a");
  strings.Put(4, "b");
  strings.PutObject(2, P(3));
  // The highest item is at index 4, so the count is 5.
  EXPECT_EQ(strings.Count(), 5);
  EXPECT_EQ(strings.Get(1), "");
  EXPECT_EQ(strings.GetObject(2), P(3));
  EXPECT_EQ(strings.Get(2), "");

  strings.Put(4, "");
  // With index 4 gone, the highest item is the object at 2, so the count becomes 3.
  EXPECT_EQ(strings.Count(), 3) << "an empty text without object removes the item";
  strings.Put(2, "");
  EXPECT_EQ(strings.Count(), 3) << "an entry with an object keeps an item with empty text";
  EXPECT_EQ(strings.GetObject(2), P(3));
  strings.Put(2, "c");
  EXPECT_EQ(strings.GetObject(2), P(3)) << "a new text keeps the object";
  strings.PutObject(7, nullptr);
  EXPECT_EQ(strings.Count(), 3);
  // Each of the seven Put and PutObject calls notifies, including the null write that made
  // nothing.
  EXPECT_EQ(changes, 7);

  strings.Insert(0, "z");  // z a - c
  strings.Exchange(0, 1);  // a z - c
  EXPECT_EQ(strings.Get(0), "a");
  EXPECT_EQ(strings.Get(3), "c");
  strings.Delete(1);  // a - c
  EXPECT_EQ(strings.Get(2), "c");
  EXPECT_EQ(strings.Count(), 3);
  // Insert makes 8 and Delete makes 9, and Exchange adds none.
  EXPECT_EQ(changes, 9) << "insert and delete notify, exchange does not";
  strings.Clear();
  EXPECT_EQ(strings.Count(), 0);
  EXPECT_EQ(changes, 10);
}

}  // namespace
}  // namespace quelvor
