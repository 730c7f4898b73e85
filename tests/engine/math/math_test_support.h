/*
 * The printers sit in the namespace of the types they print because GoogleTest finds PrintTo by
 * argument-dependent lookup; elsewhere a failure would fall back to a less readable dump. The
 * checks return an AssertionResult, so used inside EXPECT_TRUE they report both values on failure.
 */
#pragma once
// Readable failure output and tolerance checks for the math value types.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vector4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
// The casts matter: a stream writes byte-sized channels as characters, so 65 would appear as the
// letter A.
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ")";
}

}  // namespace engine

namespace math_test {

inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-4f) {
  // The tolerance applies to each axis separately and includes its limit, so the straight-line
  // distance may be somewhat larger. A NaN on either side makes a comparison false and so fails
  // the check.
  const bool ok = std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
                  std::fabs(actual.z - expected.z) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance
                                       << " of " << ::testing::PrintToString(expected);
}

inline ::testing::AssertionResult Near(const engine::Vector2& actual, const engine::Vector2& expected,
                                       float tolerance = 1e-4f) {
  // Both vectors are widened in the same way so that one comparison serves both types; a failure
  // message therefore shows three components.
  return Near(engine::Vector3(actual), engine::Vector3(expected), tolerance);
}

// Same rotation (q and -q included), to within `degrees`.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected,
                                               float degrees = 0.1f) {
  // Computed in double: Quaternion::Angle rounds differences below about 0.16 degrees to 0.
  const double dot = std::fabs(double(actual.x) * expected.x + double(actual.y) * expected.y +
                               double(actual.z) * expected.z + double(actual.w) * expected.w);
  // For unit quaternions the dot product is the cosine of half the angle between the rotations,
  // hence the factor 2: a dot of 0.7071 gives 45 degrees and so a difference of 90. Rounding can
  // push the dot slightly above 1, where acos would return NaN, so it is capped first. Inputs that
  // are not of unit length give a wrong angle.
  const double angle = 2.0 * std::acos(std::fmin(dot, 1.0)) * 180.0 / 3.14159265358979323846;
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " differs from "
                                       << ::testing::PrintToString(expected) << " by " << angle << " degrees";
}

}  // namespace math_test
