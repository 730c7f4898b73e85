/*
 * Serves random numbers and shapes from one shared generator state. Integer ranges reduce the raw
 * bits of Next, float ranges scale value, and the shapes compute in double from NextUnit before
 * narrowing to float. InitState and set_state replace the shared state, so they affect every later
 * draw. There is no lock, so a repeatable sequence needs calls in a fixed order.
 */
#include "engine/random.h"

#include <cmath>

#include "engine/debug.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;

// splitmix64: spreads neighbouring seeds over unrelated states and never yields four
// zero words for any 32-bit seed.
std::uint64_t SplitMix64(std::uint64_t& x) {
  // The counter advances through the reference, so two calls in a row give different words.
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

Random::State Seeded(int seed) {
  // The cast keeps negative seeds in 32 bits: -1 starts from 4294967295.
  std::uint64_t x = static_cast<std::uint32_t>(seed);
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  Random::State state{static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                      static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
  if (state == Random::State{}) state.s0 = 1;  // cannot happen; kept so the generator can never stall
  return state;
}

Random::State& Current() {
  static Random::State state = Seeded(0);
  return state;
}

}  // namespace

void Random::InitState(int seed) { Current() = Seeded(seed); }

Random::State Random::state() { return Current(); }

void Random::set_state(const State& value) {
  if (value == State{}) {
    Debug::LogError("Random::set_state: an all-zero state is not a valid generator state; state unchanged");
    return;
  }
  Current() = value;
}

std::uint32_t Random::Next() {
  // xorshift128 (Marsaglia).
  State& s = Current();
  std::uint32_t t = s.s0 ^ (s.s0 << 11);
  s.s0 = s.s1;
  s.s1 = s.s2;
  s.s2 = s.s3;
  // The words have moved down one place and the new one enters at s3. If all four were zero, each
  // later result would be zero too.
  s.s3 = s.s3 ^ (s.s3 >> 19) ^ (t ^ (t >> 8));
  return s.s3;
}

// The largest result is 4294967295 / 4294967296, which a double holds exactly, so 1 is never
// reached.
double Random::NextUnit() { return Next() * (1.0 / 4294967296.0); }

int Random::Range(int min, int max) {
  // Drawn before the bounds are compared, so equal bounds still use up a step.
  const std::uint32_t bits = Next();
  // Spans are computed unsigned so that Range(INT_MIN, INT_MAX) does not overflow.
  if (max > min) {
    const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    // Range(-2, 3) has span 5, so offsets 0 to 4 give -2 to 2.
    return static_cast<int>(static_cast<std::uint32_t>(min) + bits % span);
  }
  if (max < min) {
    const std::uint32_t span = static_cast<std::uint32_t>(min) - static_cast<std::uint32_t>(max);
    // Range(3, -2) counts down from 3 to -1, leaving -2 out.
    return static_cast<int>(static_cast<std::uint32_t>(min) - bits % span);
  }
  return min;
}

float Random::value() {
  // 23 bits over 2^23 - 1 steps, so 0 and 1 are both reachable exactly.
  return static_cast<float>(Next() >> 9) / 8388607.0f;
}

float Random::Range(float min, float max) {
  const float t = value();
  // Weighted form: t == 0 gives min and t == 1 gives max exactly.
  const float result = (1.0f - t) * min + t * max;
  const float lo = Mathf::Min(min, max);
  const float hi = Mathf::Max(min, max);
  // Rounding in the weighted sum can land just outside the bounds; Clamp needs them sorted.
  return Mathf::Clamp(result, lo, hi);
}

Vector2 Random::insideUnitCircle() {
  const double angle = NextUnit() * kTwoPi;
  // Area grows with the square of the radius, so without the root points would crowd the centre: a
  // draw of 0.25 gives radius 0.5.
  const double radius = std::sqrt(NextUnit());
  return {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))};
}

Vector3 Random::onUnitSphere() {
  // Equal slices of height cover equal areas of a sphere, so a uniform z gives a uniform surface.
  const double z = NextUnit() * 2.0 - 1.0;
  const double angle = NextUnit() * kTwoPi;
  const double ring = std::sqrt(1.0 - z * z);
  return {static_cast<float>(ring * std::cos(angle)), static_cast<float>(ring * std::sin(angle)),
          static_cast<float>(z)};
}

Vector3 Random::insideUnitSphere() {
  const Vector3 direction = onUnitSphere();
  // Volume grows with the cube of the radius: a draw of 0.125 gives 0.5.
  return direction * static_cast<float>(std::cbrt(NextUnit()));
}

Quaternion Random::rotation() {
  // Shoemake's uniform rotation from three uniform numbers.
  const double u1 = NextUnit();
  const double u2 = NextUnit() * kTwoPi;
  const double u3 = NextUnit() * kTwoPi;
  const double a = std::sqrt(1.0 - u1);
  const double b = std::sqrt(u1);
  return Quaternion(static_cast<float>(a * std::sin(u2)), static_cast<float>(a * std::cos(u2)),
                    static_cast<float>(b * std::sin(u3)), static_cast<float>(b * std::cos(u3)))
      .normalized();
}

}  // namespace engine
