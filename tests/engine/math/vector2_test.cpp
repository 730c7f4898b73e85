/*
 * Checks the arithmetic, angles, interpolation and damped motion of the two-component vector.
 * Exact results are compared with Equals, and results that pass through a square root or a
 * fraction with Near or a tolerance. The damping tests feed the returned position and the
 * velocity, which is updated in place, back into the next call.
 */
#include "engine/math/vector2.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/math/math_test_support.h"

using engine::Vector2;
using math_test::Near;

namespace {

TEST(Vector2, EqualityIsApproximateAndEqualsIsExact) {
  // The tolerance of == lies between these two offsets; both are well above the float spacing near
  // 1 (about 1.2e-7), so neither is lost to rounding.
  EXPECT_TRUE(Vector2(1.0f, 1.0f) == Vector2(1.0f, 1.0f + 5e-6f));
  EXPECT_FALSE(Vector2(1.0f, 1.0f) == Vector2(1.0f, 1.0f + 2e-5f));
  EXPECT_FALSE(Vector2(1.0f, 1.0f).Equals(Vector2(1.0f, 1.0f + 5e-6f)));
}

TEST(Vector2, ComponentWiseOperators) {
  const Vector2 a(6.0f, -8.0f);
  const Vector2 b(2.0f, 4.0f);
  EXPECT_TRUE((a * b).Equals(Vector2(12.0f, -32.0f)));
  EXPECT_TRUE((a / b).Equals(Vector2(3.0f, -2.0f)));
  EXPECT_TRUE((a / 2.0f).Equals(Vector2(3.0f, -4.0f)));
  EXPECT_TRUE((-a).Equals(Vector2(-6.0f, 8.0f)));
  EXPECT_TRUE(Vector2::Max(a, b).Equals(Vector2(6.0f, 4.0f)));
  EXPECT_FLOAT_EQ(a.magnitude(), 10.0f);
  EXPECT_THROW(a[2], std::out_of_range);
}

TEST(Vector2, AnglesAreSignedCounterClockwise) {
  EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-3f);
  // A zero vector has no direction, so the angle is defined as 0 instead of the outcome of 0 / 0.
  EXPECT_NEAR(Vector2::Angle(Vector2::zero, Vector2::up), 0.0f, 1e-6f);
  EXPECT_TRUE(Vector2::Perpendicular(Vector2::right).Equals(Vector2::up));
}

TEST(Vector2, LerpClampsAndMoveTowardsStops) {
  EXPECT_TRUE(Vector2::Lerp(Vector2::zero, Vector2(4.0f, 2.0f), 3.0f).Equals(Vector2(4.0f, 2.0f)));
  EXPECT_TRUE(Near(Vector2::Lerp(Vector2::zero, Vector2(4.0f, 2.0f), 0.5f), Vector2(2.0f, 1.0f)));
  EXPECT_TRUE(Vector2::MoveTowards(Vector2::zero, Vector2(0.0f, 3.0f), 10.0f).Equals(Vector2(0.0f, 3.0f)));
  EXPECT_TRUE(Near(Vector2::MoveTowards(Vector2::zero, Vector2(0.0f, 3.0f), 1.0f), Vector2(0.0f, 1.0f)));
}

TEST(Vector2, SmoothDampKeepsToMaxSpeedAndSettles) {
  // The scroll-snap use: damp a momentum to zero with a speed limit.
  const float maxSpeed = 10.0f;
  const float dt = 1.0f / 60.0f;
  Vector2 momentum(300.0f, -40.0f);
  Vector2 velocity = Vector2::zero;
  // The start is about 302.7 long and the limit is 10 per second, so stopping takes at least 30.3
  // s; 2400 frames give 40 s, which leaves time to settle.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    const Vector2 before = momentum;
    momentum = Vector2::SmoothDamp(momentum, Vector2::zero, velocity, 0.35f, maxSpeed, dt);
    ASSERT_LE(momentum.magnitude(), before.magnitude() + 1e-5f) << "frame " << frame;
    // One frame may cover at most 10 / 60, about 0.167; the extra 1% absorbs rounding.
    ASSERT_LE((momentum - before).magnitude(), maxSpeed * dt * 1.01f) << "frame " << frame;
  }
  EXPECT_LT(momentum.magnitude(), 0.01f);
}

TEST(Vector2, SmoothDampWithoutElapsedTimeChangesNothing) {
  Vector2 velocity(1.0f, 1.0f);
  // A velocity worked out as change over time would divide by zero here, so both position and
  // velocity must come back untouched.
  const Vector2 result = Vector2::SmoothDamp(Vector2::zero, Vector2::zero, velocity, 0.35f, 10.0f, 0.0f);
  EXPECT_TRUE(result.Equals(Vector2::zero));
  EXPECT_TRUE(velocity.Equals(Vector2(1.0f, 1.0f)));
}

}  // namespace
