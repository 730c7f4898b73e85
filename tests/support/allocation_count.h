#pragma once
// The count that support/allocation_counter.h keeps. Any file of a suite may read it;
// only the one file that includes allocation_counter.h makes it count.
#include <atomic>

namespace test_support {
inline std::atomic<long> gAllocations{0};
inline long AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace test_support
