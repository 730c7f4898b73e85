/*
 * Covers two containers: dfQueue, a first-in first-out queue whose storage length is observable,
 * and dfTempArray, a static cache of arrays looked up by length. The queue tests tie Enqueue,
 * Dequeue and Shrink to the storage length they should leave. The dfTempArray tests begin with
 * Clear because the cache outlives a single test.
 */
#include "ui/core/df_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/core/df_temp_array.h"

namespace {

TEST(dfQueue, GrowsOnlyWhenFullAndKeepsArrivalOrder) {
  int items[5] = {};
  dfQueue<int*> queue;
  EXPECT_EQ(queue.StorageLength(), 4);
  for (int& item : items) queue.Enqueue(&item);
  // The fifth item no longer fits in 4 slots, so the storage doubles to 8.
  EXPECT_EQ(queue.StorageLength(), 8);
  EXPECT_EQ(queue.Peek(), &items[0]);
  EXPECT_EQ(queue.Count(), 5);
  for (int& item : items) EXPECT_EQ(queue.Dequeue(), &item);
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_THROW(queue.Dequeue(), InvalidOperationException);
  EXPECT_THROW(queue.Peek(), InvalidOperationException);
}

TEST(dfQueue, BoundedUseKeepsBoundedStorage) {
  int a = 0, b = 0;
  dfQueue<int*> queue;
  for (int i = 0; i < 100; ++i) {
    queue.Enqueue(i % 2 == 0 ? &a : &b);
    EXPECT_EQ(queue.Dequeue(), i % 2 == 0 ? &a : &b);
  }
  // At most one item was queued at a time, so 100 rounds needed no growth.
  EXPECT_EQ(queue.StorageLength(), 4);
  // Three queued after the head has moved: reuses the front instead of growing.
  queue.Enqueue(&a), queue.Enqueue(&b), queue.Enqueue(&a), queue.Enqueue(&b);
  EXPECT_EQ(queue.StorageLength(), 4);
  EXPECT_EQ(queue.Dequeue(), &a);
  EXPECT_EQ(queue.Dequeue(), &b);
}

TEST(dfQueue, ShrinkKeepsQueuedItemsAndRoomToGrow) {
  int items[6] = {};
  dfQueue<int*> queue;
  for (int& item : items) queue.Enqueue(&item);
  ASSERT_EQ(queue.StorageLength(), 8);
  // More queued than half the storage: the storage keeps every item.
  queue.Shrink();
  // Halving 8 would leave 4 slots for 6 items, so the storage stops at the queued count.
  EXPECT_EQ(queue.StorageLength(), 6);
  for (int& item : items) EXPECT_EQ(queue.Dequeue(), &item);
  for (int i = 0; i < 5; ++i) queue.Shrink();
  // Shrinking an empty queue ends at 1, not 0, and the second Enqueue below has to grow it again.
  EXPECT_EQ(queue.StorageLength(), 1);
  queue.Enqueue(&items[0]);
  queue.Enqueue(&items[1]);
  EXPECT_EQ(queue.Dequeue(), &items[0]);
  EXPECT_EQ(queue.Dequeue(), &items[1]);
}

TEST(dfQueue, ContainsOnlyQueuedItems) {
  int a = 0, b = 0;
  dfQueue<int*> queue;
  EXPECT_FALSE(queue.Contains(nullptr));
  queue.Enqueue(&a);
  queue.Enqueue(&b);
  EXPECT_EQ(queue.Dequeue(), &a);
  EXPECT_FALSE(queue.Contains(&a));
  EXPECT_TRUE(queue.Contains(&b));
}

TEST(dfTempArray, SameLengthHandsOutTheSameArrayMostRecentFirst) {
  dfTempArray<int>::Clear();
  std::vector<int>& six = dfTempArray<int>::Obtain(6);
  EXPECT_EQ(six.size(), 6u);
  EXPECT_EQ(&dfTempArray<int>::Obtain(6), &six);
  dfTempArray<int>::Obtain(9);
  dfTempArray<int>::Obtain(6);
  // The last Obtain(6) moved 6 ahead of 9, so the list reads from most to least recent.
  EXPECT_EQ(dfTempArray<int>::CachedLengths(), std::vector<int>({6, 9}));
  EXPECT_EQ(dfTempArray<int>::Obtain(0).size(), 0u);
}

TEST(dfTempArray, EvictsTheLeastRecentlyUsedAtTheLimit) {
  dfTempArray<int>::Clear();
  // With a limit of 2, obtaining length 3 pushes out length 1, the oldest.
  for (int length : {1, 2, 3}) dfTempArray<int>::Obtain(length, 2);
  EXPECT_EQ(dfTempArray<int>::CachedLengths(), std::vector<int>({3, 2}));
  EXPECT_THROW(dfTempArray<int>::Obtain(-1), ArgumentOutOfRangeException);
  // The rejected length must leave the cache as it was.
  EXPECT_EQ(dfTempArray<int>::CachedLengths(), std::vector<int>({3, 2}));
}

TEST(dfTempArray, ElementTypesHaveSeparateCaches) {
  dfTempArray<int>::Clear();
  dfTempArray<void*>::Clear();
  dfTempArray<int>::Obtain(4);
  dfTempArray<void*>::Obtain(4);
  EXPECT_EQ(dfTempArray<int>::CachedLengths().size(), 1u);
  EXPECT_EQ(dfTempArray<void*>::CachedLengths().size(), 1u);
}

}  // namespace
