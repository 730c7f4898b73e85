/*
 * Checks the three-component vector: constants, products, angles, stepping, projection, indexing,
 * conversion and damped motion. Equals is used where the result must be exact, such as a clamped
 * end point, and Near where a square root or division may round. Many cases feed in zero or tiny
 * vectors, since these would otherwise divide by a length of zero and spread NaN into later
 * calculations. Each test makes its own values, and only the damping tests carry state from one
 * call to the next, in the velocity argument.
 */
#include "engine/math/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/math/math_test_support.h"

using engine::Vector2;
using engine::Vector3;
using math_test::Near;

namespace {

TEST(Vector3, EqualityIsApproximateAndEqualsIsExact) {
  const Vector3 a(1.0f, 2.0f, 3.0f);
  const Vector3 close(1.0f + 5e-6f, 2.0f, 3.0f);
  const Vector3 far(1.0f + 2e-5f, 2.0f, 3.0f);
  EXPECT_TRUE(a == close);
  EXPECT_FALSE(a != close);
  EXPECT_FALSE(a.Equals(close));
  EXPECT_FALSE(a == far);
  EXPECT_TRUE(a.Equals(Vector3(1.0f, 2.0f, 3.0f)));
}

TEST(Vector3, ConstantsUseLeftHandedAxes) {
  // The component formula turns x cross y into +z; calling +z forward is what makes the axes
  // left-handed. Swapping the operands flips the sign.
  EXPECT_TRUE(Vector3::Cross(Vector3::right, Vector3::up).Equals(Vector3::forward));
  EXPECT_TRUE(Vector3::Cross(Vector3::up, Vector3::right).Equals(Vector3::back));
  EXPECT_TRUE((Vector3::left + Vector3::right).Equals(Vector3::zero));
  EXPECT_TRUE((Vector3::down + Vector3::up).Equals(Vector3::zero));
  EXPECT_TRUE(Vector3::one.Equals(Vector3(1.0f, 1.0f, 1.0f)));
}

TEST(Vector3, NormalizedGivesZeroForTinyVectors) {
  // This vector is not zero, but it is too short to give a dependable direction, so it becomes
  // zero instead of right.
  EXPECT_TRUE(Vector3(1e-6f, 0.0f, 0.0f).normalized().Equals(Vector3::zero));
  EXPECT_TRUE(Near(Vector3(3.0f, 0.0f, 4.0f).normalized(), Vector3(0.6f, 0.0f, 0.8f)));
  Vector3 v(0.0f, -2.0f, 0.0f);
  v.Normalize();
  EXPECT_TRUE(v.Equals(Vector3::down));
  EXPECT_FLOAT_EQ(Vector3(3.0f, 0.0f, 4.0f).magnitude(), 5.0f);
  EXPECT_FLOAT_EQ(Vector3(3.0f, 0.0f, 4.0f).sqrMagnitude(), 25.0f);
}

TEST(Vector3, AnglesInDegrees) {
  struct Case {
    std::string name;
    Vector3 from, to;
    float angle;
  };
  // The inputs need not be unit length: in the 45 degree row the dot product 10 is divided by 2 *
  // 7.071, giving a cosine of 0.7071.
  const std::vector<Case> cases = {
      {"perpendicular", Vector3::right, Vector3::up, 90.0f},
      {"opposite", Vector3::right, Vector3::left, 180.0f},
      {"45 degrees, unnormalized", Vector3(2.0f, 0.0f, 0.0f), Vector3(5.0f, 5.0f, 0.0f), 45.0f},
      // Rounding pushes the cosine just past 1 here; that must not give NaN.
      {"same direction", Vector3(0.1f, 0.1f, 0.1f), Vector3(0.1f, 0.1f, 0.1f), 0.0f},
      {"zero vector", Vector3::zero, Vector3::up, 0.0f},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(Vector3::Angle(row.from, row.to), row.angle, 1e-3f);
  }
  // The third argument is the axis that decides the sign: forward cross right points along up, so
  // this turn is positive, and the turn to left is negative.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-3f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-3f);
}

TEST(Vector3, MoveTowardsStepsExactlyAndNeverOvershoots) {
  const Vector3 start(0.0f, 0.0f, 0.0f);
  const Vector3 target(3.0f, 4.0f, 0.0f);
  // The target is 5 away, so a step of 1 covers a fifth of the way: (3 / 5, 4 / 5, 0).
  EXPECT_TRUE(Near(Vector3::MoveTowards(start, target, 1.0f), Vector3(0.6f, 0.8f, 0.0f)));
  // A step equal to the distance must already give the target itself, bit for bit, so callers can
  // test for arrival with Equals.
  EXPECT_TRUE(Vector3::MoveTowards(start, target, 5.0f).Equals(target));
  EXPECT_TRUE(Vector3::MoveTowards(start, target, 50.0f).Equals(target));
  // Already there: the distance is 0 and must not be used as a divisor.
  EXPECT_TRUE(Vector3::MoveTowards(target, target, 1.0f).Equals(target));
}

TEST(Vector3, LerpClampsAndLerpUnclampedDoesNot) {
  const Vector3 a(0.0f, 0.0f, 0.0f);
  const Vector3 b(10.0f, -10.0f, 2.0f);
  // Clamping t to 1 must return b exactly, not a sum that is merely close to it.
  EXPECT_TRUE(Vector3::Lerp(a, b, 1.5f).Equals(b));
  EXPECT_TRUE(Vector3::Lerp(a, b, -1.0f).Equals(a));
  EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, -2.5f, 0.5f)));
  EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20.0f, -20.0f, 4.0f)));
}

TEST(Vector3, ProjectionsAndReflection) {
  const Vector3 v(3.0f, 4.0f, 5.0f);
  // The length of the second vector must cancel out: dot 8 over squared length 4 gives 2, and 2
  // times (0, 2, 0) is (0, 4, 0).
  EXPECT_TRUE(Near(Vector3::Project(v, Vector3(0.0f, 2.0f, 0.0f)), Vector3(0.0f, 4.0f, 0.0f)));
  EXPECT_TRUE(Vector3::Project(v, Vector3::zero).Equals(Vector3::zero));
  // What is left after taking away the part along the normal, here y = 4.
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::up), Vector3(3.0f, 0.0f, 5.0f)));
  // The dot product with the normal is -1, so twice the normal is added: y = -1 + 2 = 1, while x
  // stays.
  EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1.0f, -1.0f, 0.0f), Vector3::up), Vector3(1.0f, 1.0f, 0.0f)));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0.0f, 10.0f, 0.0f), 2.0f), Vector3(0.0f, 2.0f, 0.0f)));
  // A vector within the limit is returned unchanged, never stretched to it.
  EXPECT_TRUE(Vector3::ClampMagnitude(Vector3(0.0f, 1.0f, 0.0f), 2.0f).Equals(Vector3::up));
}

TEST(Vector3, ComponentWiseHelpers) {
  const Vector3 a(1.0f, -2.0f, 3.0f);
  const Vector3 b(-4.0f, 5.0f, 0.5f);
  EXPECT_TRUE(Vector3::Scale(a, b).Equals(Vector3(-4.0f, -10.0f, 1.5f)));
  EXPECT_TRUE(Vector3::Min(a, b).Equals(Vector3(-4.0f, -2.0f, 0.5f)));
  EXPECT_TRUE(Vector3::Max(a, b).Equals(Vector3(1.0f, 5.0f, 3.0f)));
  EXPECT_FLOAT_EQ(Vector3::Dot(a, b), -4.0f - 10.0f + 1.5f);
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3::zero, Vector3(0.0f, 3.0f, 4.0f)), 5.0f);
  Vector3 c = a;
  // The member form changes the vector in place and must agree with the static form, which returns
  // a new one.
  c.Scale(b);
  EXPECT_TRUE(c.Equals(Vector3::Scale(a, b)));
}

TEST(Vector3, IndexerReadsWritesAndRejectsBadIndices) {
  Vector3 v(1.0f, 2.0f, 3.0f);
  // The index operator gives a reference, so this assignment reaches z.
  v[2] = 9.0f;
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 2.0f);
  EXPECT_EQ(v.z, 9.0f);
  EXPECT_THROW(v[3], std::out_of_range);
  EXPECT_THROW(v[-1], std::out_of_range);
}

TEST(Vector3, ConvertsToAndFromVector2) {
  // Copy initialization compiles only while the conversion stays implicit; going up fills z with
  // 0, and coming back drops it.
  const Vector3 fromFlat = Vector2(1.0f, 2.0f);
  EXPECT_TRUE(fromFlat.Equals(Vector3(1.0f, 2.0f, 0.0f)));
  const Vector2 flat = Vector3(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(flat.Equals(Vector2(1.0f, 2.0f)));
}

TEST(Vector3, SmoothDampReachesTargetWithoutOvershoot) {
  const Vector3 target(10.0f, -5.0f, 2.0f);
  Vector3 current = Vector3::zero;
  // Must outlive the loop: each call reads the velocity left by the one before, and resetting it
  // per frame would change the motion.
  Vector3 velocity = Vector3::zero;
  float remaining = (target - current).magnitude();
  for (int frame = 0; frame < 300; ++frame) {
    // An infinite maximum speed turns the limit off, so only the smoothing time shapes the 5 s of
    // motion.
    current = Vector3::SmoothDamp(current, target, velocity, 0.3f, engine::Mathf::Infinity, 1.0f / 60.0f);
    const float now = (target - current).magnitude();
    // Distance may never grow from one frame to the next; the small slack is for rounding near the
    // target.
    ASSERT_LE(now, remaining + 1e-5f) << "frame " << frame;
    // Never on the far side of the target.
    ASSERT_GE(Vector3::Dot(target - current, target), -1e-4f) << "frame " << frame;
    remaining = now;
  }
  EXPECT_TRUE(Near(current, target, 1e-3f));
}

TEST(Vector3, SmoothDampWithoutElapsedTimeChangesNothing) {
  Vector3 velocity(1.0f, 2.0f, 3.0f);
  const Vector3 at(4.0f, 4.0f, 4.0f);
  // Zero elapsed time must not turn into a division by zero that wipes out the velocity.
  const Vector3 result = Vector3::SmoothDamp(at, at, velocity, 0.3f, engine::Mathf::Infinity, 0.0f);
  EXPECT_TRUE(result.Equals(at));
  EXPECT_TRUE(velocity.Equals(Vector3(1.0f, 2.0f, 3.0f)));
}

}  // namespace
