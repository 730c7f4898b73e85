// Ranges and weighted tables: what one draw of the seeded stream lands on.
#include <gtest/gtest.h>

#include <set>

#include "layout_generator/data/random_stream.h"
#include "layout_generator/data/seeded_range.h"
#include "layout_generator/data/weighted_object_table.h"
#include "layout_generator/data/weighted_table.h"
#include "tests/layout_generator/layout_fixture.h"
#include "support/cat.h"

namespace {

using layout_test::LayoutTest;

// The three kinds of draw are interleaved, so a call that took a different number of steps in one
// stream would put all later comparisons out.
TEST(RandomStream, OneSeedGivesOneSequenceAndEveryCallTakesOneStep) {
  RandomStream a(42);
  RandomStream b(42);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.Next(), b.Next());
    ASSERT_EQ(a.Next(-5, 5), b.Next(-5, 5));
    ASSERT_EQ(a.NextDouble(), b.NextDouble());
  }
  // An empty range still takes its step, so the sequences stay in line.
  RandomStream c(7);
  RandomStream d(7);
  EXPECT_EQ(c.Next(3, 3), 3);
  d.Next();
  EXPECT_EQ(c.Next(), d.Next());
  for (int i = 0; i < 1000; ++i) {
    const double x = c.NextDouble();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    // The upper bound is exclusive: the results run from -2 to 2.
    const int n = c.Next(-2, 3);
    ASSERT_GE(n, -2);
    ASSERT_LT(n, 3);
  }
  // The inclusive maximum is the largest 32-bit int, so adding one to make an exclusive bound
  // would overflow in that type.
  EXPECT_EQ(c.NextInclusive(2147483646, 2147483647) >= 2147483646, true);
}

TEST(SeededIntRange, DrawsBothEndsAndCorrectsAnUpsideDownRange) {
  RandomStream random(1);
  SeededIntRange range(5, 10);
  // Both ends must appear, so the set has to hold all six values. The seed is fixed, which makes
  // the outcome the same on each run.
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) seen.insert(range.GetRandom(random));
  EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9, 10}));

  // Drawing from a range whose minimum exceeds its maximum raises the maximum to the minimum, in
  // the range itself: 7..2 becomes 7..7, and only 7 can come out.
  SeededIntRange upsideDown(7, 2);
  EXPECT_EQ(upsideDown.GetRandom(random), 7);
  EXPECT_EQ(upsideDown.Max, 7);

  SeededFloatRange floats(2.0f, 1.0f);
  EXPECT_EQ(floats.GetRandom(random), 2.0f);
  EXPECT_EQ(floats.Max, 2.0f);
}

// The entries point at game objects, so these tests run in the fixture's world.
class WeightedObjectTableTest : public LayoutTest {};

TEST_F(WeightedObjectTableTest, TheDrawLandsByWeightAndNeverOnAZeroWeight) {
  engine::GameObject* a = engine::GameObject::Create("a");
  engine::GameObject* b = engine::GameObject::Create("b");
  engine::GameObject* c = engine::GameObject::Create("c");
  WeightedObjectTable table;
  table.Entries = {WeightedObjectEntry(a, 1.0f, 1.0f), WeightedObjectEntry(b, 0.0f, 0.0f), WeightedObjectEntry(c, 3.0f, 3.0f)};
  RandomStream random(3);
  // A copy of the stream tells in advance which number the table will draw. The weights 1, 0 and 3
  // sum to 4, so a draw below 1/4 falls to the first object and the rest to the third; the middle
  // entry covers no stretch at all.
  for (int i = 0; i < 200; ++i) {
    RandomStream peek = random;
    const double d = peek.NextDouble();
    engine::GameObject* chosen = table.GetRandom(random, true, false, 0.5f);
    SCOPED_TRACE(d);
    EXPECT_EQ(chosen, d < 0.25 ? a : c);
  }
}

TEST_F(WeightedObjectTableTest, RemovalYieldsEachPositiveEntryOnceAndAClonedDrawLeavesTheTable) {
  WeightedObjectTable table;
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < 4; ++i) {
    objects.push_back(engine::GameObject::Create(test_support::Cat("o", std::to_string(i))));
    // The third object has a main-path weight of 0, so draws for the main path can never return
    // it.
    table.Entries.emplace_back(objects.back(), i == 2 ? 0.0f : 1.0f, 1.0f);
  }
  RandomStream random(11);
  WeightedObjectTable clone = table.Clone();
  std::set<engine::GameObject*> drawn;
  // Each draw removes its entry from the clone, so three draws give three different objects. The
  // fourth finds only the zero weight left and returns null, while the original table keeps its
  // four entries.
  for (int i = 0; i < 3; ++i) drawn.insert(clone.GetRandom(random, true, true, 0.0f));
  EXPECT_EQ(drawn, (std::set<engine::GameObject*>{objects[0], objects[1], objects[3]}));
  EXPECT_EQ(clone.GetRandom(random, true, true, 0.0f), nullptr);
  EXPECT_EQ(table.Entries.size(), 4u);

  // The path kind chooses the weight: main 0, branch 2.
  WeightedObjectTable branchOnly;
  branchOnly.Entries.emplace_back(objects[0], 0.0f, 2.0f);
  EXPECT_EQ(branchOnly.GetRandom(random, true, false, 0.0f), nullptr);
  EXPECT_EQ(branchOnly.GetRandom(random, false, false, 0.0f), objects[0]);

  // An empty table still draws once.
  WeightedObjectTable empty;
  RandomStream before = random;
  EXPECT_EQ(empty.GetRandom(random, true, false, 0.0f), nullptr);
  // The draw from the empty table amounts to one NextDouble, repeated here on the copy to bring
  // both streams level.
  before.NextDouble();
  EXPECT_EQ(before.Next(), random.Next());
}

TEST(WeightedTable, RemoveTakesEveryCopyAndDrawsSpanTables) {
  // Three equal entries stand side by side because a loop that erases by index and then steps on
  // would skip one of them.
  WeightedTable<int> table;
  table.Add(4, 1.0f);
  table.Add(4, 1.0f);
  table.Add(4, 1.0f);
  table.Add(9, 1.0f);
  table.Remove(4);
  ASSERT_EQ(table.Entries.size(), 1u);
  RandomStream random(5);
  EXPECT_EQ(table.GetRandom(random), 9);
  // When no weight is positive the draw returns the type's default value, 0, and not the stored 1.
  WeightedTable<int> zero;
  zero.Add(1, 0.0f);
  EXPECT_EQ(zero.GetRandom(random), 0);
  // The tables are drawn from as one pool; the first adds no weight, so the 9 is the sole outcome.
  EXPECT_EQ(WeightedTable<int>::GetRandomFromTables(random, {&zero, &table}), 9);
}

}  // namespace
