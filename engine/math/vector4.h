/*
 * Defines a four-float value type entirely in the header, with arithmetic, interpolation and
 * comparison that treat w like the other three parts. Lengths, distances and projections all rest
 * on the four-part squared sum, so a nonzero w changes them. Most operations return a new value,
 * while Set, Scale with one argument, Normalize and the compound operators change the vector in
 * place. The shared constants are declared inside the type and defined after it.
 */
#pragma once
// 4D vector (tangents, shader parameters, homogeneous points).
// == is approximate (squared length of the difference below kEpsilon^2 = 1e-10); Equals()
// is exact. Converts implicitly to and from Vector2 and Vector3 (extra parts dropped or 0).
#include <cmath>
#include <stdexcept>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// Because Vector3 converts both ways, adding, subtracting or comparing a Vector4 with a Vector3 is
// ambiguous and does not compile; convert one side explicitly first.
struct Vector4 {
  static constexpr float kEpsilon = 0.00001f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  // Defaults to 0, unlike Quaternion, whose w starts at 1.
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
  constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
  // w becomes 0, so a homogeneous point with w = 1 needs the four-argument constructor.
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}  // NOLINT: implicit like the engine's
  constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT: implicit like the engine's
  // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6).
  constexpr operator Vector3() const { return {x, y, z}; }                    // NOLINT: implicit like the engine's
  constexpr operator Vector2() const { return {x, y}; }                       // NOLINT: implicit like the engine's

  // Only declared here, since the type is still incomplete inside its own body and cannot be
  // constructed yet.
  static const Vector4 zero;
  static const Vector4 one;
  static const Vector4 positiveInfinity;
  static const Vector4 negativeInfinity;

  // 0..3 are x, y, z, w; other indices throw std::out_of_range.
  constexpr float& operator[](int index) {
    if (index == 0) return x;
    if (index == 1) return y;
    if (index == 2) return z;
    if (index == 3) return w;
    // During constant evaluation a bad index is a compile error, because a throw cannot be
    // evaluated there.
    throw std::out_of_range("Invalid Vector4 index");
  }
  // Returns a copy, so elements of a const vector can be read but not assigned.
  constexpr float operator[](int index) const {
    if (index == 0) return x;
    if (index == 1) return y;
    if (index == 2) return z;
    if (index == 3) return w;
    throw std::out_of_range("Invalid Vector4 index");
  }

  constexpr void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Zero when the length is below kEpsilon.
  Vector4 normalized() const {
    const float length = magnitude();
    // w counts towards the length: (0, 0, 3, 4) has length 5 and becomes (0, 0, 0.6, 0.8).
    if (length > kEpsilon) return {x / length, y / length, z / length, w / length};
    return {};
  }
  void Normalize() { *this = normalized(); }
  constexpr void Scale(const Vector4& scale) {
    x *= scale.x;
    y *= scale.y;
    z *= scale.z;
    w *= scale.w;
  }
  // Exact per part, so a vector holding NaN does not equal even itself.
  constexpr bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b) {
    return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
  }
  // t outside 0..1 extrapolates: from 2 to 6 with t = 1.5 gives 8, where Lerp stops at 6.
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 delta(target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w);
    const float sqrDistance = delta.sqrMagnitude();
    // The squared comparison avoids a root on arrival, and the zero test protects the division
    // below. A negative maxDistanceDelta never counts as arrival, so it steps away from target.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    // Fraction of delta to cover: a distance of 5 with a limit of 2 gives 0.4, so a delta of (0,
    // 0, 3, 4) moves by (0, 0, 1.2, 1.6).
    const float step = maxDistanceDelta / std::sqrt(sqrDistance);
    return {current.x + delta.x * step, current.y + delta.y * step, current.z + delta.z * step,
            current.w + delta.w * step};
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // Chosen part by part, so the result can differ from both inputs: x and y of (1, 5) and (3, 2)
  // give (1, 2).
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
  // Zero when b is zero.
  static constexpr Vector4 Project(const Vector4& a, const Vector4& b) {
    const float sqr = Dot(b, b);
    // Tests for exactly zero, whereas Vector3::Project uses a threshold, so a very short b can
    // still be projected onto.
    if (sqr == 0.0f) return {};
    // b need not be unit length: a = (1, 1, 1, 3) and b = (0, 0, 0, 2) give 6 / 4 = 1.5, so the
    // result is (0, 0, 0, 3).
    const float k = Dot(a, b) / sqr;
    return {b.x * k, b.y * k, b.z * k, b.w * k};
  }

  // Hidden friends: found only when a Vector4 takes part (see Vector3).
  friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
  friend constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
  friend constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
  friend constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
  // The compound forms build the full result before assigning it, so a vector may be added to or
  // subtracted from itself.
  friend constexpr Vector4& operator+=(Vector4& a, const Vector4& b) { return a = a + b; }
  friend constexpr Vector4& operator-=(Vector4& a, const Vector4& b) { return a = a - b; }
  friend constexpr Vector4& operator*=(Vector4& a, float d) { return a = a * d; }
  friend constexpr Vector4& operator/=(Vector4& a, float d) { return a = a / d; }
  friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // A difference of 0.000005 in one part squares to 2.5e-11 and counts as equal; 0.00002 squares
    // to 4e-10 and does not. Equality therefore does not chain: a == b and b == c do not imply a
    // == c.
    return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
  }
};

// inline lets every source file that includes this header share one object, and constexpr makes it
// ready before any dynamic initialization runs.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
// Compare against the infinite constants with Equals: == subtracts first, and infinity minus
// infinity is NaN, which is never below the threshold.
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace engine
