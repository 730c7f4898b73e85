/*
 * Maps one step of the stream onto a range, after writing a corrected Max back into the range
 * itself.
 */
#include "layout_generator/data/seeded_range.h"

#include "layout_generator/data/random_stream.h"

std::int32_t SeededIntRange::GetRandom(RandomStream& random) {
  if (Max < Min) Max = Min;
  return random.NextInclusive(Min, Max);
}

float SeededFloatRange::GetRandom(RandomStream& random) {
  if (Min > Max) Max = Min;
  const float d = static_cast<float>(random.NextDouble());
  return Min + (Max - Min) * d;
}
