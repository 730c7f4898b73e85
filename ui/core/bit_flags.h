#pragma once
// Tests and edits of int32 flag sets.
#include <cstdint>

class BitFlags {
 public:
  // Every bit of mask is set in value (true for an empty mask).
  static constexpr bool HasAll(std::int32_t value, std::int32_t mask) { return (mask & ~value) == 0; }
  // Some bit of mask is set in value (false for an empty mask).
  static constexpr bool HasAny(std::int32_t value, std::int32_t mask) { return (mask & value) != 0; }
  static constexpr std::int32_t Set(std::int32_t value, std::int32_t mask) { return value | mask; }
  static constexpr std::int32_t SetOrClear(std::int32_t value, std::int32_t mask, bool on) {
    return on ? (value | mask) : (value & ~mask);
  }
};
