/*
 * Checks how the four-component vector converts to and from Vector3, and that its length, stepping
 * and projection count w like the other components.
 */
#include "engine/math/vector4.h"

#include <gtest/gtest.h>

#include "tests/engine/math/math_test_support.h"

using engine::Vector3;
using engine::Vector4;

namespace {

TEST(Vector4, ConversionsDropOrZeroTheExtraParts) {
  const Vector4 fromPoint = Vector3(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(fromPoint.Equals(Vector4(1.0f, 2.0f, 3.0f, 0.0f)));
  const Vector3 point = Vector4(1.0f, 2.0f, 3.0f, 4.0f);
  EXPECT_TRUE(point.Equals(Vector3(1.0f, 2.0f, 3.0f)));
}

TEST(Vector4, LengthHelpers) {
  const Vector4 v(1.0f, 1.0f, 1.0f, 1.0f);
  // Four ones give sqrt(4) = 2; leaving w out would give 1.732.
  EXPECT_FLOAT_EQ(v.magnitude(), 2.0f);
  EXPECT_TRUE(v.normalized() == Vector4(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(Vector4(1e-6f, 0.0f, 0.0f, 0.0f).normalized().Equals(Vector4::zero));
  EXPECT_TRUE(Vector4::Lerp(Vector4::zero, v, 4.0f).Equals(v));
  // The target is 4 long, so a step of 1 covers a quarter of it: 0.5 in each component.
  EXPECT_TRUE(Vector4::MoveTowards(Vector4::zero, v * 2.0f, 1.0f) == v * 0.5f);
  EXPECT_TRUE(Vector4::MoveTowards(Vector4::zero, v, 10.0f).Equals(v));
  EXPECT_TRUE(Vector4::Project(v, Vector4::zero).Equals(Vector4::zero));
  // Dot 3 over squared length 9, times 3, gives w = 1.
  EXPECT_TRUE(Vector4::Project(v, Vector4(0.0f, 0.0f, 0.0f, 3.0f)) == Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
