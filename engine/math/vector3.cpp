/*
 * Computes the Vector3 operations that need a square root, an arc cosine, a guarded division or
 * the frame time. The signed angle and the plane projection are built on their plain counterparts,
 * so they share the same handling of zero vectors. SmoothDamp advances one step per call and
 * carries its motion between calls only in the caller's currentVelocity.
 */
#include "engine/math/vector3.h"

#include <cmath>

#include "engine/time.h"

namespace engine {

Vector3 Vector3::normalized() const {
  const float length = magnitude();
  if (length > kEpsilon) return *this / length;
  return zero;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float sqrDistance = delta.sqrMagnitude();
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // The axis decides only the sign; the size is the full angle between the vectors, not the turn
  // measured around axis. From forward to right the cross product is up, so axis up gives +90.
  const float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
  return Angle(from, to) * sign;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
  const float sqr = onNormal.sqrMagnitude();
  if (sqr < Mathf::Epsilon) return zero;
  // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0) is 6
  // / 4 = 1.5 times it, (3, 0, 0).
  return onNormal * (Dot(vector, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
  // A (nearly) zero planeNormal projects to zero, so vector comes back unchanged.
  return vector - Project(vector, planeNormal);
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
  if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
  return vector;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // No elapsed time, no step (and no division by zero below).
  if (!(deltaTime > 0.0f)) return current;
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  // The spring aims here, which is nearer than target when the gap was clamped; the overshoot test
  // below still uses the real target.
  const Vector3 limitedTarget = current - change;
  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = limitedTarget + (change + temp) * decay;
  // Never pass the target: stop on it instead.
  if (Dot(target - current, output - target) > 0.0f) {
    output = target;
    // output equals target by now, so this leaves a zero velocity and the next call starts from
    // rest.
    currentVelocity = (output - target) / deltaTime;
  }
  return output;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

}  // namespace engine
