/*
 * Computes the Vector2 operations that need a square root, an arc cosine or the frame time,
 * directly or through one another. ClampMagnitude shortens through normalized(), and SmoothDamp
 * uses it to limit the gap it closes. SmoothDamp keeps no state here: the caller hands the same
 * currentVelocity back on the next call.
 */
#include "engine/math/vector2.h"

#include <cmath>

#include "engine/time.h"

namespace engine {

Vector2 Vector2::normalized() const {
  const float length = magnitude();
  if (length > kEpsilon) return *this / length;
  return zero;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  const Vector2 delta = target - current;
  const float sqrDistance = delta.sqrMagnitude();
  // The zero test keeps the division below from seeing 0. A negative maxDistanceDelta skips
  // arrival and moves away from target.
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  // From (0, 0) to (3, 4) with a limit of 2: 25 > 4, so the step is (3, 4) / 5 * 2 = (1.2, 1.6).
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the quotient just past 1, where acos returns NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // (1, 0) to (0, 1) gives 1, so +90 degrees; swapped, it gives -90.
  const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
  return Angle(from, to) * sign;
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
  if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
  return vector;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // No elapsed time, no step (and no division by zero below).
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector2 limitedTarget = current - change;
  // Needs the incoming velocity, so it must run before the next line overwrites it.
  const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector2 output = limitedTarget + (change + temp) * decay;
  // Never pass the target: stop on it instead.
  if (Dot(target - current, output - target) > 0.0f) {
    output = target;
    currentVelocity = (output - target) / deltaTime;
  }
  return output;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

}  // namespace engine
