#pragma once
// The count that support/allocation_counter.h keeps. Any file of a suite may read it;
// only the one file that includes allocation_counter.h makes it count.
#include <atomic>

namespace test_support {
inline std::atomic<long> gAllocations{0};
inline long AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

// Whether the suite's replaced operator new counts; a test of "allocates nothing" proves
// nothing without it.
inline bool CountsAllocations() {
  static int* volatile escaped = nullptr;  // volatile: the allocation cannot be left out
  const long before = AllocationCount();
  escaped = new int[3];
  const bool counted = AllocationCount() - before > 0;
  delete[] escaped;
  return counted;
}
}  // namespace test_support
