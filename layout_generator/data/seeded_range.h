#pragma once
// Integer and float ranges drawn from the generator's seeded random stream. Both ends
// are inclusive; a range stored upside down is corrected at its first draw.
#include <cstdint>

class RandomStream;

struct SeededIntRange {
  std::int32_t Min = 0;
  std::int32_t Max = 0;

  SeededIntRange() = default;
  SeededIntRange(std::int32_t min, std::int32_t max) : Min(min), Max(max) {}

  // One draw: Min..Max inclusive. Max below Min becomes Min, and stays so.
  std::int32_t GetRandom(RandomStream& random);
};

struct SeededFloatRange {
  float Min = 0.0f;
  float Max = 0.0f;

  SeededFloatRange() = default;
  SeededFloatRange(float min, float max) : Min(min), Max(max) {}

  // One draw: Min + (Max - Min) * d in float. Max below Min becomes Min, and stays so.
  float GetRandom(RandomStream& random);
};
