/*
 * Implements the scalar functions that need more than one expression. The angle functions reduce a
 * difference to the shortest turn with Repeat and then work linearly, so their results continue
 * from the current angle and may leave 0..360. The damping overloads without a time step pass the
 * frame's delta time to the full versions. The only state is the velocity the caller owns, which
 * must be handed back unchanged at the next step.
 */
#include "engine/math/mathf.h"

#include <climits>

#include "engine/time.h"

namespace engine {

float Mathf::Min(std::span<const float> values) {
  if (values.empty()) return 0.0f;
  // Starts from the first element, since starting from 0 would be wrong for an all-positive list.
  // A NaN fails the comparison and the later value wins: {1, NaN} gives NaN, {1, NaN, 3} gives 3.
  float result = values[0];
  for (float v : values.subspan(1)) result = Min(result, v);
  return result;
}

int Mathf::Min(std::span<const int> values) {
  if (values.empty()) return 0;
  int result = values[0];
  for (int v : values.subspan(1)) result = Min(result, v);
  return result;
}

float Mathf::Max(std::span<const float> values) {
  if (values.empty()) return 0.0f;
  float result = values[0];
  for (float v : values.subspan(1)) result = Max(result, v);
  return result;
}

int Mathf::Max(std::span<const int> values) {
  if (values.empty()) return 0;
  int result = values[0];
  for (int v : values.subspan(1)) result = Max(result, v);
  return result;
}

float Mathf::Round(float f) {
  // Infinity minus its own floor is NaN, which would fall through to the tie rule below.
  if (!std::isfinite(f)) return f;
  // Done by hand so the result never depends on the current FPU rounding mode.
  const float below = std::floor(f);
  const float fraction = f - below;  // exact for floats
  if (fraction < 0.5f) return below;
  if (fraction > 0.5f) return below + 1.0f;
  // Reached only on an exact half. For -2.5, below is -3, which is odd, so the result is -2.
  const bool belowIsEven = std::fmod(below, 2.0f) == 0.0f;
  return belowIsEven ? below : below + 1.0f;
}

int Mathf::ToIntSaturated(float f) {
  if (std::isnan(f)) return 0;
  // 2^31 is exactly representable; every float below it fits in an int.
  if (f >= 2147483648.0f) return INT_MAX;
  if (f <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(f);
}

float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float Mathf::InverseLerp(float a, float b, float value) {
  // Avoids dividing by zero. A reversed range works: (10, 0, 2.5) gives 0.75.
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Tested first so the step cannot overshoot. A negative maxDelta never passes, so the line below
  // then steps away.
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Within reach, target is returned as given: 350 towards 10 by 30 gives 10. The bounds are
  // strict, so by exactly 20 it gives 370, the same direction unwrapped.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The curve 3t^2 - 2t^3 is flat at both ends; t = 0.25 gives 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // Without elapsed time there is no step to take, and the velocity update below would
  // divide by zero.
  if (!(deltaTime > 0.0f)) return current;
  // Keeps the division below away from zero.
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Polynomial approximation of exp(-x), accurate for the step sizes games use.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Speed is limited by limiting the distance the spring sees; target is then pulled to that
  // distance, while originalTarget is kept for the overshoot test.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float originalTarget = target;
  target = current - change;
  // Must use the old velocity, so it is computed before currentVelocity is replaced.
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never pass the target: stop on it instead.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    // output already equals originalTarget, so the velocity becomes 0 and the next step starts
    // from rest.
    currentVelocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
  // Moves target to within half a turn of current, so the spring takes the short way.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed) {
  return SmoothDampAngle(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

float Mathf::Repeat(float t, float length) {
  // Floor makes negative t wrap upwards. The clamp catches rounding, and a tiny negative t can
  // round to length itself.
  return Clamp(t - Floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Folds the second half back: PingPong(5, 3) is 3 - |5 - 3| = 1.
  return length - Abs(t - length);
}

bool Mathf::Approximately(float a, float b) {
  // The comparison is strict, so the Epsilon term is what lets 0 equal 0. Two equal infinities
  // fail, as their difference is NaN.
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

int Mathf::NextPowerOfTwo(int value) {
  if (value <= 1) return 1;
  if (value > (1 << 30)) return 1 << 30;
  // Subtracting 1 first keeps exact powers unchanged. The shifts then fill every bit below the
  // highest: 5 becomes 4, then 7, and adding 1 gives 8.
  unsigned v = static_cast<unsigned>(value) - 1u;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
  const int next = NextPowerOfTwo(value);
  const int previous = next >> 1;
  // For values up to 1 previous is 0, and testing it first also skips a subtraction that could
  // overflow for very negative values. 11 gives 8 (3 < 5); 12 is a tie and gives 16.
  if (previous > 0 && value - previous < next - value) return previous;
  return next;
}

}  // namespace engine
