/*
 * Produces numbers by stepping a 64-bit state and mixing it. The integer methods scale the top 32
 * bits of a step to their range by multiplying and shifting, so no draw is rejected and repeated.
 */
#include "layout_generator/data/random_stream.h"


namespace {
// splitmix64: a full-period 64-bit sequence with good mixing; every seed works.
constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15ull;
}  // namespace

RandomStream::RandomStream(std::int32_t seed)
    : state_(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) * 0xD1B54A32D192ED03ull) {}

std::uint64_t RandomStream::NextBits() {
  std::uint64_t z = (state_ += kGamma);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::int32_t RandomStream::Next() {
  // 2147483647 values: 0 .. 2^31 - 2.
  return static_cast<std::int32_t>(((NextBits() >> 32) * 2147483647ull) >> 32);
}

std::int32_t RandomStream::Next(std::int32_t min, std::int32_t max) {
  return NextInclusive(min, max <= min ? min : max - 1);
}

std::int32_t RandomStream::NextInclusive(std::int32_t min, std::int32_t max) {
  if (max < min) max = min;
  // Widened first, since max - min can exceed 32 bits. For 2..5 the range is 4, and top bits of
  // 2^31 give pick 2, so the result is 4.
  const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  const std::uint64_t pick = ((NextBits() >> 32) * range) >> 32;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

double RandomStream::NextDouble() {
  // 53 bits divided by 2^53 fit a double exactly, so the result stays below 1.
  return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0);
}

