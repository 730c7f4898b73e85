#pragma once
// The generator's seeded random source. One seed always gives one sequence, on every
// platform and build, so a house can be rebuilt from its seed (together with the engine's
// global random state, which the generator also draws from in one place). Every call
// takes exactly one step of the sequence, whatever its arguments.
#include <cstdint>


class RandomStream {
 public:
  explicit RandomStream(std::int32_t seed);

  // An integer in [0, 2147483647).
  std::int32_t Next();
  // An integer in [min, max); min itself when max <= min.
  std::int32_t Next(std::int32_t min, std::int32_t max);
  // An integer in [min, max], both ends included, in one draw: Next(min, max + 1)
  // without the overflow at the top of the range.
  std::int32_t NextInclusive(std::int32_t min, std::int32_t max);
  // A double in [0, 1).
  double NextDouble();

  // Two streams are equal when they will give the same sequence from here on.
  friend bool operator==(const RandomStream&, const RandomStream&) = default;

 private:
  std::uint64_t NextBits();
  std::uint64_t state_;
};

