#pragma once
// Scalar math with the engine's rounding, clamping and angle rules. Game code ports
// straight onto these, so the odd-looking rules (halves to even, Sign(0) == 1, the
// denormal Epsilon) are deliberate and pinned by tests.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <span>

namespace engine {

class Mathf {
 public:
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
  static constexpr float Rad2Deg = 1.0f / Deg2Rad;
  // The smallest positive (denormal) float, not machine epsilon.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

  static float Abs(float f) { return std::fabs(f); }
  static int Abs(int value) { return value < 0 ? -value : value; }
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }
  // Empty lists give 0.
  static float Min(std::span<const float> values);
  static float Min(std::initializer_list<float> values) { return Min(std::span<const float>(values.begin(), values.size())); }
  static int Min(std::span<const int> values);
  static int Min(std::initializer_list<int> values) { return Min(std::span<const int>(values.begin(), values.size())); }
  static float Max(std::span<const float> values);
  static float Max(std::initializer_list<float> values) { return Max(std::span<const float>(values.begin(), values.size())); }
  static int Max(std::span<const int> values);
  static int Max(std::initializer_list<int> values) { return Max(std::span<const int>(values.begin(), values.size())); }

  // 1 for zero and positive values, -1 for negative ones.
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  static float Sqrt(float f) { return std::sqrt(f); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float power) { return std::exp(power); }
  static float Log(float f) { return std::log(f); }
  static float Log(float f, float p) { return std::log(f) / std::log(p); }
  static float Log10(float f) { return std::log10(f); }
  static float Sin(float f) { return std::sin(f); }
  static float Cos(float f) { return std::cos(f); }
  static float Tan(float f) { return std::tan(f); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }

  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0.
  static float Round(float f);
  // Integer forms saturate at the int range; NaN gives 0 (a plain cast would be undefined).
  static int FloorToInt(float f) { return ToIntSaturated(Floor(f)); }
  static int CeilToInt(float f) { return ToIntSaturated(Ceil(f)); }
  static int RoundToInt(float f) { return ToIntSaturated(Round(f)); }

  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

  // total + count held at the int's ends instead of wrapping, for any count: counters
  // that a save or an event's amount may leave anywhere in the int range.
  static constexpr int AddHeld(int total, long long count) {
    constexpr long long kLow = std::numeric_limits<int>::min();
    constexpr long long kHigh = std::numeric_limits<int>::max();
    // Compared before adding: count itself may lie near the ends of long long.
    if (count >= kHigh - total) return static_cast<int>(kHigh);
    if (count <= kLow - total) return static_cast<int>(kLow);
    return static_cast<int>(total + count);
  }

  // t is clamped to 0..1.
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Interpolates the short way round, in degrees.
  static float LerpAngle(float a, float b, float t);
  // 0 when a == b.
  static float InverseLerp(float a, float b, float value);
  // Never overshoots; a negative maxDelta moves away from target.
  static float MoveTowards(float current, float target, float maxDelta);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  // Shortest signed difference from current to target, in -180..180 degrees.
  static float DeltaAngle(float current, float target);
  static float SmoothStep(float from, float to, float t);

  // Critically damped spring towards target. A deltaTime of 0 or less (a paused game)
  // leaves current and currentVelocity as they were.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                          float deltaTime);
  // These read Time::deltaTime().
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed = Infinity);
  static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                               float deltaTime);
  static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                               float maxSpeed = Infinity);

  // Wraps t into 0..length (length > 0); Repeat(-1, 3) == 2.
  static float Repeat(float t, float length);
  // Bounces t between 0 and length; PingPong(4, 3) == 2.
  static float PingPong(float t, float length);

  // The one rule for "equal enough": |b - a| < max(1e-6 * max(|a|, |b|), 8 * Epsilon).
  // Relative for ordinary values, and near zero only (almost) exact equality passes.
  static bool Approximately(float a, float b);

  // Only positive powers of two count; 0 and negative values are not.
  static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
  // Smallest power of two >= value; 1 for values below 2, 2^30 for values above it.
  static int NextPowerOfTwo(int value);
  // Nearest power of two; a tie goes to the larger one.
  static int ClosestPowerOfTwo(int value);

 private:
  static int ToIntSaturated(float f);
};

}  // namespace engine
