/*
 * Tests the pooled list: how its array grows, how edits and queries treat ranges, and how lists,
 * enumerators and sort adapters travel through their pools. Many tests run a table of rows, each
 * on a fresh list, and compare the items with an expected vector; some also read the raw array
 * past the count. The pools are shared by all lists of one item type, so tests that need exact
 * pool counts either clear the pool first or measure against the count before. What is obtained
 * must be released before the pool hands it out again.
 */
#include "ui/core/df_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/math/color32.h"
#include "engine/math/vector3.h"
#include "support/allocation_count.h"
#include "support/cat.h"

namespace {

// Copies from begin to end, which covers the counted items and not the spare slots of the array.
std::vector<int> Contents(const dfList<int>& list) { return std::vector<int>(list.begin(), list.end()); }

void Fill(dfList<int>& list, std::initializer_list<int> values) {
  for (int v : values) list.Add(v);
}

// Counts its releases instead of freeing anything, so a test can keep it on the stack and see
// whether a list released it exactly once.
struct Token : IReleasable {
  int releases = 0;
  void Release() override { ++releases; }
};

// When the array must grow, the new size is the next multiple of 128 strictly above the request:
// 129 gives 256, 300 gives 384, and 256 itself gives 384. A request that already fits, such as 128
// on a new list or a negative one, changes nothing.
TEST(dfList, CapacityGrowsInStepsOf128) {
  struct Row {
    const char* name;
    int constructed;  // -1: default constructor
    int ensure;
    int expected;
  };
  const Row rows[] = {
      {"new list", -1, 0, 128},          {"capacity 32", 32, 0, 128},     {"capacity 256", 256, 0, 384},
      {"ensure 128", -1, 128, 128},      {"ensure 129", -1, 129, 256},    {"ensure 256", -1, 256, 384},
      {"ensure 300", -1, 300, 384},      {"ensure 0", -1, 0, 128},        {"ensure -5", -1, -5, 128},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfList<int> list = row.constructed < 0 ? dfList<int>() : dfList<int>(row.constructed);
    // Rows that test only the constructor pass 0 here, which leaves the capacity as constructed.
    list.EnsureCapacity(row.ensure);
    EXPECT_EQ(list.Capacity(), row.expected);
    EXPECT_EQ(list.Count(), 0);
  }
}

TEST(dfList, AddingPastTheCapacityGrowsOnce) {
  dfList<int> list;
  for (int i = 0; i < 127; ++i) list.Add(i);
  // Two items in one call cross the limit from 127 to 129, so the room check must count both items
  // and not just test for a full array.
  list.Add(127, 128);
  EXPECT_EQ(list.Capacity(), 256);
  EXPECT_EQ(list.Count(), 129);
  EXPECT_EQ(list[128], 128);

  dfList<int> single;
  for (int i = 0; i < 129; ++i) single.Add(i);
  EXPECT_EQ(single.Capacity(), 256);
}

// Appends of every overload carried across two growths, for items of a byte type (whose
// stores may alias the list's own fields) and of a 12-byte type: every item is kept in
// order, the array grows by the step, and the slots past the count read as default values.
TEST(dfList, AppendsAcrossGrowthKeepEveryItem) {
  struct Row {
    const char* name;
    int perAdd;  // items a call: 1 or several in one append
  };
  // Six a call fills 126 of the first 128, so that append grows from a partly full array.
  const Row rows[] = {{"one a call", 1}, {"two a call", 2}, {"three a call", 3}, {"four a call", 4}, {"six a call", 6}};
  auto colour = [](int i) {
    // The second byte holds the part of the index above 255, so item 256 differs from item 0 and a
    // misplaced item cannot pass for the right one.
    return engine::Color32(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 7, 255);
  };
  auto point = [](int i) { return engine::Vector3(static_cast<float>(i), -static_cast<float>(i), 0.5f); };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfList<engine::Color32> colours;
    dfList<engine::Vector3> points;
    // 300 divides by 1, 2, 3, 4 and 6, so each row ends at exactly this count, and it passes both
    // 128 and 256, which makes the array grow twice.
    constexpr int kItems = 300;
    for (int i = 0; i < kItems; i += row.perAdd) {
      if (row.perAdd == 1) {
        colours.Add(colour(i));
        points.Add(point(i));
      } else if (row.perAdd == 2) {
        colours.Add(colour(i), colour(i + 1));
        points.Add(point(i), point(i + 1));
      } else if (row.perAdd == 3) {
        colours.Add(colour(i), colour(i + 1), colour(i + 2));
        points.Add(point(i), point(i + 1), point(i + 2));
      } else if (row.perAdd == 4) {
        colours.Add(colour(i), colour(i + 1), colour(i + 2), colour(i + 3));
        points.Add(point(i), point(i + 1), point(i + 2), point(i + 3));
      } else {
        colours.Add(colour(i), colour(i + 1), colour(i + 2), colour(i + 3), colour(i + 4), colour(i + 5));
        points.Add(point(i), point(i + 1), point(i + 2), point(i + 3), point(i + 4), point(i + 5));
      }
    }
    ASSERT_EQ(colours.Count(), kItems);
    ASSERT_EQ(points.Count(), kItems);
    EXPECT_EQ(colours.Capacity(), 384);
    EXPECT_EQ(points.Capacity(), 384);
    for (int i = 0; i < kItems; ++i) {
      ASSERT_EQ(colours[i], colour(i)) << i;
      ASSERT_EQ(points[i], point(i)) << i;
    }
    // Walks the raw array from item 300 to slot 383, beyond what the indexer would allow, to see
    // that growth leaves no uninitialised slots.
    for (int i = kItems; i < colours.Capacity(); ++i) {
      ASSERT_EQ(colours.Items()[i], engine::Color32(0, 0, 0, 0)) << i;
      ASSERT_EQ(points.Items()[i], engine::Vector3(0, 0, 0)) << i;
    }
  }
  // From an array trimmed to nothing, the first append grows it again.
  dfList<engine::Color32> trimmed;
  trimmed.TrimExcess();
  EXPECT_EQ(trimmed.Capacity(), 0);
  trimmed.Add(colour(1), colour(2), colour(3));
  EXPECT_EQ(trimmed.Capacity(), 128);
  EXPECT_EQ(trimmed[2], colour(3));
}

// The arguments are elements of the list being changed, so they must be read or copied before the
// old array goes away. Strings are used because they own memory, unlike plain numbers, and a moved
// or freed source shows up as a wrong value.
TEST(dfList, AddingItsOwnElementsSurvivesGrowth) {
  // Each case starts from a full list, so the array moves while the source is read.
  struct Row {
    const char* name;
    std::function<void(dfList<std::string>&)> edit;
    // For the appends this is 127, the last item from before the edit, so the check also covers
    // the seam between old and new items.
    int from;  // where the expected items begin
    std::vector<std::string> expected;
  };
  const std::vector<Row> rows = {
      {"add one", [](dfList<std::string>& l) { l.Add(l[0]); }, 127, {"v127", "v0"}},
      {"add two", [](dfList<std::string>& l) { l.Add(l[1], l[0]); }, 127, {"v127", "v1", "v0"}},
      {"add three", [](dfList<std::string>& l) { l.Add(l[2], l[1], l[0]); }, 127, {"v127", "v2", "v1", "v0"}},
      {"add four", [](dfList<std::string>& l) { l.Add(l[3], l[2], l[1], l[0]); }, 127, {"v127", "v3", "v2", "v1", "v0"}},
      {"add itself", [](dfList<std::string>& l) { l.AddRange(l); }, 127, {"v127", "v0", "v1"}},
      {"insert one", [](dfList<std::string>& l) { l.Insert(0, l[127]); }, 0, {"v127", "v0", "v1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfList<std::string> list;
    // Exactly 128 items fill the first array, so the edit that follows cannot avoid growing.
    for (int i = 0; i < 128; ++i) list.Add(test_support::Cat("v", std::to_string(i)));
    ASSERT_EQ(list.Capacity(), 128);
    row.edit(list);
    // Must stop the test on failure, as the iterators below would otherwise run past the end of
    // the list.
    ASSERT_GE(list.Count(), row.from + static_cast<int>(row.expected.size()));
    const std::vector<std::string> actual(list.begin() + row.from,
                                          list.begin() + row.from + static_cast<std::ptrdiff_t>(row.expected.size()));
    EXPECT_EQ(actual, row.expected);
  }
}

TEST(dfList, InsertingPartOfItselfCopiesTheOriginalItems) {
  dfList<int> list;
  Fill(list, {1, 2, 3, 4});
  // The source is the list as it was before the call: 1, then the whole of 1 2 3 4, then the
  // remaining 2 3 4.
  list.InsertRange(1, &list);
  EXPECT_EQ(Contents(list), std::vector<int>({1, 1, 2, 3, 4, 2, 3, 4}));
  // The span covers slots 6 and 7, holding 3 and 4. Opening a gap of two at the front moves 4 and
  // 2 into those slots, so a copy made after the shift would insert the wrong items.
  list.InsertRangeArray(0, std::span<const int>(list.Items() + 6, 2));
  EXPECT_EQ(Contents(list), std::vector<int>({3, 4, 1, 1, 2, 3, 4, 2, 3, 4}));
}

TEST(dfList, TrimExcessSetsTheExactCountAndGrowthRestartsFromIt) {
  dfList<int> list;
  // Trimming an empty list leaves an array of length 0, from which the next Add must still reach a
  // full step of 128 and not stay at zero.
  list.TrimExcess();
  EXPECT_EQ(list.Capacity(), 0);
  list.Add(1);
  EXPECT_EQ(list.Capacity(), 128);
  EXPECT_EQ(Contents(list), std::vector<int>({1}));
}

TEST(dfList, IndexerChecksAgainstTheCountNotTheArray) {
  dfList<int> list;
  Fill(list, {1, 2});
  // Index 2 lies well inside the array of 128 slots but past the two items, so checking against
  // the array alone would let it through.
  EXPECT_THROW(list[2], IndexOutOfRangeException);
  EXPECT_THROW(list[-1], IndexOutOfRangeException);
  list[1] = 5;
  EXPECT_EQ(list[1], 5);
}

TEST(dfList, ClearKeepsValuesButNullsReferences) {
  dfList<int> numbers;
  Fill(numbers, {7, 8});
  numbers.Clear();
  EXPECT_EQ(numbers.Count(), 0);
  EXPECT_EQ(numbers.Items()[0], 7);  // stale but invisible through the list

  int a = 0;
  dfList<int*> pointers;
  pointers.Add(&a, &a);
  pointers.Clear();
  // Looks at the whole capacity and not just the two slots used, since a pointer left anywhere in
  // the array would still refer to an item the list no longer holds.
  for (int i = 0; i < pointers.Capacity(); ++i) EXPECT_EQ(pointers.Items()[i], nullptr);
}

TEST(dfList, RemovalOperations) {
  struct Row {
    const char* name;
    std::function<void(dfList<int>&)> op;
    std::vector<int> expected;
  };
  // Each operation runs on 1 2 3 4. The rows include the edges: an empty range starting at the
  // count is accepted, and Insert at the count appends. The two Remove rows also check the
  // returned flag inside the operation.
  const std::vector<Row> rows = {
      {"RemoveRange(1, 2)", [](dfList<int>& l) { l.RemoveRange(1, 2); }, {1, 4}},
      {"RemoveRange(0, 4)", [](dfList<int>& l) { l.RemoveRange(0, 4); }, {}},
      {"RemoveRange(4, 0)", [](dfList<int>& l) { l.RemoveRange(4, 0); }, {1, 2, 3, 4}},
      {"RemoveAt(0)", [](dfList<int>& l) { l.RemoveAt(0); }, {2, 3, 4}},
      {"RemoveAt(3)", [](dfList<int>& l) { l.RemoveAt(3); }, {1, 2, 3}},
      {"RemoveAll(even)", [](dfList<int>& l) { l.RemoveAll([](const int& v) { return v % 2 == 0; }); }, {1, 3}},
      {"Remove(3)", [](dfList<int>& l) { EXPECT_TRUE(l.Remove(3)); }, {1, 2, 4}},
      {"Remove(absent)", [](dfList<int>& l) { EXPECT_FALSE(l.Remove(9)); }, {1, 2, 3, 4}},
      {"Insert(2, 9)", [](dfList<int>& l) { l.Insert(2, 9); }, {1, 2, 9, 3, 4}},
      {"Insert(4, 9)", [](dfList<int>& l) { l.Insert(4, 9); }, {1, 2, 3, 4, 9}},
      {"InsertRangeArray(1)",
       [](dfList<int>& l) {
         const int extra[] = {7, 8};
         l.InsertRangeArray(1, extra);
       },
       {1, 7, 8, 2, 3, 4}},
      {"Reverse", [](dfList<int>& l) { l.Reverse(); }, {4, 3, 2, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfList<int> list;
    Fill(list, {1, 2, 3, 4});
    row.op(list);
    EXPECT_EQ(Contents(list), row.expected);
  }
}

TEST(dfList, RemoveRangeWritesDefaultsIntoFreedPositions) {
  dfList<int> list;
  Fill(list, {1, 2, 3, 4});
  // The 4 moves down to slot 1, leaving slots 2 and 3 free. Unlike Clear on a list of int, this
  // resets the freed slots, so the old 3 and 4 do not stay behind.
  list.RemoveRange(1, 2);
  EXPECT_EQ(list.Items()[2], 0);
  EXPECT_EQ(list.Items()[3], 0);
}

// The bounds check has to come before any item is moved, because the contents are compared again
// after the throw. With three items, RemoveRange(2, 2) would end at 4, and Insert(4) would leave a
// hole at slot 3.
TEST(dfList, BadRangesFailAndChangeNothing) {
  struct Row {
    const char* name;
    std::function<void(dfList<int>&)> op;
  };
  const std::vector<Row> rows = {
      {"RemoveAt(count)", [](dfList<int>& l) { l.RemoveAt(3); }},
      {"RemoveAt(-1)", [](dfList<int>& l) { l.RemoveAt(-1); }},
      {"RemoveRange(-1, 1)", [](dfList<int>& l) { l.RemoveRange(-1, 1); }},
      {"RemoveRange(1, -1)", [](dfList<int>& l) { l.RemoveRange(1, -1); }},
      {"RemoveRange(2, 2)", [](dfList<int>& l) { l.RemoveRange(2, 2); }},
      {"Insert(4)", [](dfList<int>& l) { l.Insert(4, 0); }},
      {"InsertRange(-1)", [](dfList<int>& l) { l.InsertRange(-1, &l); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfList<int> list;
    Fill(list, {1, 2, 3});
    EXPECT_THROW(row.op(list), ArgumentOutOfRangeException);
    EXPECT_EQ(Contents(list), std::vector<int>({1, 2, 3}));
  }
  dfList<int> list;
  // A null source is reported with its own exception type, apart from the range errors above.
  EXPECT_THROW(list.InsertRange(0, nullptr), ArgumentNullException);
}

TEST(dfList, QueueAndStackOperations) {
  dfList<int> list;
  Fill(list, {1, 2});
  // Pop takes from the end and Dequeue from the front, while Enqueue adds at the end: after the
  // Pop, 1 then 5 are queued and 1 leaves first.
  EXPECT_EQ(list.Pop(), 2);
  EXPECT_EQ(Contents(list), std::vector<int>({1}));
  list.Enqueue(5);
  EXPECT_EQ(list.Dequeue(), 1);
  EXPECT_EQ(Contents(list), std::vector<int>({5}));
  list.Clear();
  // On an empty list the taking and reading calls throw, and only the OrDefault form answers, with
  // the item type's default.
  EXPECT_THROW(list.Pop(), IndexOutOfRangeException);
  EXPECT_THROW(list.Dequeue(), IndexOutOfRangeException);
  EXPECT_THROW(list.First(), IndexOutOfRangeException);
  EXPECT_THROW(list.Last(), IndexOutOfRangeException);
  EXPECT_EQ(list.FirstOrDefault(), 0);
}

TEST(dfList, QueriesOnReferenceLists) {
  int a = 1, b = 2;
  dfList<int*> list;
  // A null pointer is an ordinary item here: it is counted, can be searched for, and keeps its
  // place, which puts &b at index 2.
  list.Add(&a, nullptr, &b);
  EXPECT_TRUE(list.Contains(nullptr));
  EXPECT_EQ(list.IndexOf(&b), 2);
  EXPECT_EQ(list.LastOrDefault([](int* p) { return p != nullptr; }), &b);
  // The match is itself null, so this result looks the same as finding nothing; callers cannot
  // tell the two apart from the return value.
  EXPECT_EQ(list.FirstOrDefault([](int* p) { return p == nullptr; }), nullptr);
  EXPECT_EQ(list.CountMatching([](int* p) { return p != nullptr; }), 2);
}

TEST(dfList, CopiesAreExactRangesFromThePool) {
  dfList<int> list;
  Fill(list, {1, 2, 3, 4});
  EXPECT_EQ(list.ToArray(1, 2), std::vector<int>({2, 3}));
  dfList<int>* range = list.GetRange(1, 2);
  EXPECT_EQ(Contents(*range), std::vector<int>({2, 3}));
  EXPECT_EQ(range->Count(), 2);
  dfList<int>* joined = list.Concat(*range);
  EXPECT_EQ(Contents(*joined), std::vector<int>({1, 2, 3, 4, 2, 3}));
  // Start 3 plus length 2 makes 5, beyond the four items.
  EXPECT_THROW(list.GetRange(3, 2), IndexOutOfRangeException);

  std::vector<int> target(3);
  EXPECT_THROW(list.CopyTo(2, target, 0, 3), IndexOutOfRangeException);  // beyond the list
  EXPECT_THROW(list.CopyTo(0, target, 1, 3), IndexOutOfRangeException);  // beyond the array
  // The arguments are the first item to copy, the target, the first target slot and the length;
  // items 1 to 3 land in slots 0 to 2.
  list.CopyTo(1, target, 0, 3);
  EXPECT_EQ(target, std::vector<int>({2, 3, 4}));
  // GetRange and Concat hand out pooled lists, so the caller has to give each one back.
  range->Release();
  joined->Release();
}

TEST(dfList, ReleasedListsComeBackInReleaseOrderWithTheirArrays) {
  // Starts from an empty pool, as lists left by other tests would change both the count and the
  // order in which lists come back.
  dfList<int>::ClearPool();
  dfList<int>* a = dfList<int>::Obtain();
  dfList<int>* b = dfList<int>::Obtain(300);
  a->Add(1);
  a->Release();
  b->Release();
  EXPECT_EQ(dfList<int>::PoolCount(), 2);
  // The pool works as a queue: a was released first, so it is handed out first.
  EXPECT_EQ(dfList<int>::Obtain(), a);
  dfList<int>* second = dfList<int>::Obtain();
  EXPECT_EQ(second, b);
  // The 300 asked for earlier became 384 slots, and that array stays with the list on its way
  // through the pool.
  EXPECT_EQ(second->Capacity(), 384);
  EXPECT_EQ(second->Count(), 0);
  a->Release();
  second->Release();
  dfList<int>::ClearPool();
}

TEST(dfList, DoubleReleaseIsRefusedSoTheListIsNotHandedOutTwice) {
  dfList<int>::ClearPool();
  int errors = 0;
  // The listener writes to a local counter, so it must be removed before the test ends.
  auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string&) {
    if (type == engine::LogType::Error) ++errors;
  });
  dfList<int>* list = dfList<int>::Obtain();
  list->Release();
  list->Release();
  engine::Debug::RemoveListener(token);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(dfList<int>::PoolCount(), 1);
  dfList<int>* first = dfList<int>::Obtain();
  // With only one list in the pool, the second Obtain has to make a new one. Had the double
  // release stored the list twice, both callers would share it.
  dfList<int>* second = dfList<int>::Obtain();
  EXPECT_NE(first, second);
  first->Release();
  second->Release();
  dfList<int>::ClearPool();
}

TEST(dfList, AutoReleaseReleasesItemsOnceAndClearsTheFlag) {
  Token t1, t2;
  dfList<Token*>* list = dfList<Token*>::Obtain();
  list->Add(&t1, &t2);
  list->set_AutoReleaseItems(true);
  list->Release();
  EXPECT_EQ(t1.releases, 1);
  EXPECT_EQ(t2.releases, 1);
  // Token belongs to this test alone, so the pool for its list type held nothing else and must
  // return the same list. The flag has to be gone by then, or the next user's items would be
  // released without being asked for.
  dfList<Token*>* again = dfList<Token*>::Obtain();
  EXPECT_EQ(again, list);
  EXPECT_FALSE(again->AutoReleaseItems());
  EXPECT_EQ(again->Count(), 0);
  again->Release();

  dfList<int>* numbers = dfList<int>::Obtain();
  numbers->set_AutoReleaseItems(true);
  numbers->Add(3);
  numbers->Release();
  // A list of int has no items to release; its Release empties it but leaves the flag set.
  EXPECT_TRUE(numbers->AutoReleaseItems());
  EXPECT_EQ(numbers->Count(), 0);

  dfList<int> plain;
  plain.Add(4);
  // Calling ReleaseItems directly on a list of int throws before it touches the items.
  EXPECT_THROW(plain.ReleaseItems(), InvalidOperationException);
  EXPECT_EQ(Contents(plain), std::vector<int>({4}));
}

TEST(dfList, PooledEnumeratorYieldsFilteredItemsThenReturnsToItsPool) {
  dfList<int> list;
  Fill(list, {1, 2, 3, 4, 5});
  struct Row {
    const char* name;
    dfList<int>::Predicate predicate;
    std::vector<int> expected;
  };
  const std::vector<Row> rows = {
      {"all", nullptr, {1, 2, 3, 4, 5}},
      {"even", [](const int& v) { return v % 2 == 0; }, {2, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int pooledBefore = dfList<int>::PooledEnumerator::PoolCount();
    auto* cursor = dfList<int>::PooledEnumerator::Obtain(&list, row.predicate);
    std::vector<int> seen;
    while (cursor->MoveNext()) seen.push_back(cursor->Current());
    EXPECT_EQ(seen, row.expected);
    // The cursor went back by itself when the walk ran past the end.
    EXPECT_EQ(dfList<int>::PooledEnumerator::PoolCount(), std::max(pooledBefore, 1));
    EXPECT_THROW(cursor->Current(), InvalidOperationException);
    EXPECT_THROW(cursor->MoveNext(), InvalidOperationException);
    cursor->Dispose();  // already back in the pool: nothing happens
    // Getting the same enumerator again shows that it can be used afresh after its walk.
    EXPECT_EQ(dfList<int>::PooledEnumerator::Obtain(&list, nullptr), cursor);
    cursor->Release();
  }
}

TEST(dfList, SortWithComparisonReturnsItsAdapter) {
  dfList<int> empty;
  // The missing comparison is reported even though an empty list would need no comparing.
  EXPECT_THROW(empty.Sort(dfList<int>::Comparison()), ArgumentNullException);
  const int adaptersBefore = dfList<int>::ComparisonAdapter::PoolCount();
  empty.Sort([](const int& a, const int& b) { return a - b; });
  EXPECT_EQ(dfList<int>::ComparisonAdapter::PoolCount(), adaptersBefore);  // none taken

  dfList<int> list;
  Fill(list, {3, 1, 2});
  list.Sort([](const int& a, const int& b) { return b - a; });
  EXPECT_EQ(Contents(list), std::vector<int>({3, 2, 1}));
  EXPECT_EQ(dfList<int>::ComparisonAdapter::PoolCount(), 1);

  EXPECT_THROW(list.Sort([](const int&, const int&) -> int { throw std::runtime_error("bad"); }), std::runtime_error);
  ASSERT_EQ(dfList<int>::ComparisonAdapter::PoolCount(), 1);
  // The adapter must drop the comparison on the way back to the pool, even after a throw;
  // otherwise the pool would keep alive whatever the comparison had captured.
  EXPECT_FALSE(dfList<int>::ComparisonAdapter::PeekPooled()->HasComparison());
}

// The sort adapters and the enumerators go round their pools once per use (the GUI
// manager's render sorts its root controls with a comparison every frame): at a steady
// pool size that takes no memory, however many rounds.
TEST(dfList, PooledHelpersGoRoundWithoutAllocating) {
  dfList<int> list;
  Fill(list, {3, 1, 2});
  // Built once outside the counted loop, so that only the memory taken by the sort itself is
  // measured.
  const dfList<int>::Comparison descending = [](const int& a, const int& b) { return b - a; };
  const struct {
    const char* name;
    std::function<void()> use;
  } rows[] = {
      {"sort with a comparison", [&] { list.Sort(descending); }},
      {"enumerator walked to its end", [&] {
         dfList<int>::PooledEnumerator* cursor = list.GetEnumerator();
         while (cursor->MoveNext()) {
         }
       }},
  };
  {
    // The count is kept by the suite's replaced operator new; without it this test
    // would prove nothing.
    static int* volatile escaped = nullptr;  // volatile: the allocation cannot be left out
    const long before = test_support::AllocationCount();
    escaped = new int[static_cast<std::size_t>(list.Count())];
    EXPECT_GT(test_support::AllocationCount() - before, 0);
    delete[] escaped;
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The first use may create the helper and let the pool grow, so it runs before the count
    // starts.
    row.use();
    const long before = test_support::AllocationCount();
    for (int i = 0; i < 1000; ++i) row.use();
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
  }
}

// The standard sort may run outside its range when the comparison is not a consistent order, so
// the list's own sort must not depend on that. No particular order is expected here, only that the
// same items are still present.
TEST(dfList, SortStaysInBoundsWithAComparisonThatIsNoOrder) {
  struct Row {
    const char* name;
    dfList<int>::Comparison comparison;
  };
  // -1 before everything from its own side, after nothing from the other side.
  auto negativeLast = [](const int& a, const int& b) {
    // Comparing -1 with 5 gives 1, and comparing 5 with -1 also gives 1, so each claims to come
    // after the other.
    if (a >= 0) return a < b ? -1 : (a > b ? 1 : 0);
    return b >= 0 ? 1 : 0;
  };
  const Row rows[] = {
      {"always less", [](const int&, const int&) { return -1; }},
      {"always greater", [](const int&, const int&) { return 1; }},
      {"negative last from its own side", negativeLast},
      {"alternating", [n = 0](const int&, const int&) mutable { return (n++ % 2) == 0 ? -1 : 1; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfList<int> list;
    std::vector<int> values;
    // Every fourth item is -1, giving 75 equal values scattered among the others.
    for (int i = 0; i < 300; ++i) values.push_back(i % 4 == 0 ? -1 : (i * 37) % 97);
    for (int v : values) list.Add(v);
    list.Sort(row.comparison);
    std::vector<int> after = Contents(list);
    std::sort(after.begin(), after.end());
    std::sort(values.begin(), values.end());
    EXPECT_EQ(after, values);  // a permutation of what was there
  }
}

TEST(dfList, SortOrdersAndKeepsEveryItemWhenTheComparisonFails) {
  dfList<int> list;
  std::vector<int> values;
  // As 53 shares no factor with 100, this yields each value from 0 to 99 once in scattered order,
  // and a lost or doubled item shows at once.
  for (int i = 0; i < 100; ++i) values.push_back((i * 53) % 100);
  for (int v : values) list.Add(v);
  int calls = 0;
  EXPECT_THROW(list.Sort([&calls](const int& a, const int& b) {
    // The expected throw also proves that the sort got as far as call 150, when items may already
    // have moved.
    if (++calls == 150) throw std::runtime_error("bad");
    return a - b;
  }),
               std::runtime_error);
  // The order after a failed sort is left open, so both sides are sorted before comparing.
  std::vector<int> after = Contents(list);
  std::sort(after.begin(), after.end());
  std::vector<int> expected = values;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(after, expected);
  // The list must still sort properly after the failure, in both directions.
  list.Sort([](const int& a, const int& b) { return a - b; });
  EXPECT_EQ(Contents(list), expected);
  list.Sort([](const int& a, const int& b) { return b - a; });
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), std::greater<int>()));
}

}  // namespace
