#pragma once
// Heap allocation counter for benchmarks: replaces the global operator new so a
// benchmark can report how many allocations a warm frame makes.
#include <cstdint>

namespace bench {

// Allocations made by this process so far (all threads).
std::uint64_t AllocationCount();

}  // namespace bench
