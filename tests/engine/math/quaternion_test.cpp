/*
 * Checks engine::Quaternion: Euler angles both ways, composition, rotations built from directions
 * or an axis, equality and interpolation. A quaternion and its negation describe the same
 * rotation, and one rotation has several Euler triples, so most results are compared through
 * SameRotation, AngleGap or the vectors they turn, not component by component. Equals appears
 * where a degenerate input must return a definite quaternion, such as the identity for a zero
 * axis.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/math/math_test_support.h"

using engine::Quaternion;
using engine::Vector3;
using math_test::Near;
using math_test::SameRotation;

namespace {

// Angle difference modulo 360, in degrees.
float AngleGap(float a, float b) {
  // fmod drops whole turns, then the smaller way round is taken: 359 against 1 gives 358, and so
  // 2.
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::fmin(d, 360.0f - d);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  const Vector3 angles(30.0f, 45.0f, 60.0f);
  // In a product the rightmost factor turns the vector first, so this is z, then x, then y.
  const Quaternion composed = Quaternion::AngleAxis(angles.y, Vector3::up) *
                              Quaternion::AngleAxis(angles.x, Vector3::right) *
                              Quaternion::AngleAxis(angles.z, Vector3::forward);
  EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), composed));

  struct Case {
    std::string name;
    Vector3 euler, input, expected;
  };
  // These rows fix the sign of each axis, which comparing two compositions alone would not: a
  // positive yaw takes +z to +x, and a positive pitch lowers the view.
  const std::vector<Case> cases = {
      {"yaw turns forward to the right", {0.0f, 90.0f, 0.0f}, Vector3::forward, Vector3::right},
      {"pitch turns forward down", {90.0f, 0.0f, 0.0f}, Vector3::forward, Vector3::down},
      {"roll turns right up", {0.0f, 0.0f, 90.0f}, Vector3::right, Vector3::up},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(Near(Quaternion::Euler(row.euler) * row.input, row.expected));
  }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  // Each x is within 90 degrees of level, counted as 0 to 90 or 270 to 360, and off the poles.
  // Only there does a rotation read back as the same triple.
  const std::vector<Vector3> cases = {
      {0.0f, 0.0f, 0.0f},    {10.0f, 20.0f, 30.0f}, {300.0f, 200.0f, 100.0f}, {80.0f, 359.0f, 1.0f},
      {0.0f, 90.0f, 0.0f},   {45.0f, 0.0f, 0.0f},   {0.0f, 0.0f, 45.0f},      {275.0f, 180.0f, 270.0f},
  };
  for (const auto& angles : cases) {
    SCOPED_TRACE(::testing::PrintToString(angles));
    const Vector3 back = Quaternion::Euler(angles).eulerAngles();
    EXPECT_LT(AngleGap(back.x, angles.x), 0.01f);
    EXPECT_LT(AngleGap(back.y, angles.y), 0.01f);
    EXPECT_LT(AngleGap(back.z, angles.z), 0.01f);
    // The angles read back must lie in [0, 360), which AngleGap cannot check because it ignores
    // whole turns.
    for (float part : {back.x, back.y, back.z}) {
      EXPECT_GE(part, 0.0f);
      EXPECT_LT(part, 360.0f);
    }
  }
}

TEST(Quaternion, EulerAnglesOutsideThePrincipalRangeGiveTheSameRotation) {
  // x beyond 90 reads back as another triple for the same rotation.
  const Quaternion q = Quaternion::Euler(120.0f, 10.0f, 20.0f);
  // (120, 10, 20) is the same rotation as (60, 190, 200), so the angles themselves are not
  // compared.
  EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q));
  const Quaternion negative = Quaternion::Euler(-30.0f, -45.0f, -10.0f);
  const Vector3 back = negative.eulerAngles();
  EXPECT_LT(AngleGap(back.x, 330.0f), 0.01f);
  EXPECT_LT(AngleGap(back.y, 315.0f), 0.01f);
  EXPECT_LT(AngleGap(back.z, 350.0f), 0.01f);
}

TEST(Quaternion, EulerAnglesAtThePolesPutTheTurnInY) {
  // Looking straight up or down, y and z turn about the same line and cannot be told apart. z is
  // reported as 0 and y takes the whole turn: 30 - 20 = 10 at pitch 90 and 30 + 20 = 50 at -90.
  // Rounding can also push a sine past 1 here, where asin would give NaN, hence the check.
  for (float pitch : {90.0f, -90.0f}) {
    SCOPED_TRACE(pitch);
    const Quaternion q = Quaternion::Euler(pitch, 30.0f, 20.0f);
    const Vector3 back = q.eulerAngles();
    EXPECT_FALSE(std::isnan(back.x) || std::isnan(back.y) || std::isnan(back.z));
    EXPECT_EQ(back.z, 0.0f);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 0.2f));
  }
}

TEST(Quaternion, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::Euler(10.0f, 70.0f, -20.0f);
  const Vector3 v(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
}

TEST(Quaternion, CompositionAppliesTheRightOperandFirst) {
  const Quaternion a = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  const Quaternion b = Quaternion::Euler(90.0f, 0.0f, 0.0f);
  const Vector3 v(0.3f, -1.0f, 2.0f);
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
  // This shows that the two turns do not commute, so the line above really does test the order.
  EXPECT_FALSE(Near((a * b) * v, (b * a) * v));
}

TEST(Quaternion, LookRotationPointsForwardAlongTheView) {
  struct Case {
    std::string name;
    Vector3 forward, up;
  };
  // With up parallel to forward their cross product is zero and the roll is undetermined, so the
  // loop checks only the view direction and the unit length.
  const std::vector<Case> cases = {
      {"right", Vector3::right, Vector3::up},
      {"diagonal", Vector3(1.0f, 1.0f, -1.0f), Vector3::up},
      {"behind", Vector3::back, Vector3::up},
      {"up parallel to forward", Vector3::up, Vector3::up},
      {"unnormalized", Vector3(0.0f, 0.0f, 7.0f), Vector3(0.0f, 3.0f, 0.0f)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Quaternion q = Quaternion::LookRotation(row.forward, row.up);
    EXPECT_TRUE(Near(q * Vector3::forward, row.forward.normalized()));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // Up stays as upright as the view allows.
  const Quaternion tilted = Quaternion::LookRotation(Vector3(1.0f, 1.0f, 0.0f), Vector3::up);
  EXPECT_GT((tilted * Vector3::up).y, 0.0f);
  // The view climbs at 45 degrees, so up has to tilt, but the right axis must stay level: no roll
  // is added.
  EXPECT_NEAR(Vector3::Dot(tilted * Vector3::right, Vector3::up), 0.0f, 1e-5f);
  // A zero direction gives no view to follow and falls back to the identity.
  EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero).Equals(Quaternion::identity));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity));
}

TEST(Quaternion, FromToRotationTakesTheShortestTurn) {
  struct Case {
    std::string name;
    Vector3 from, to;
    float angle;
  };
  // Opposite vectors have a zero cross product, so the axis must be picked separately. Two such
  // pairs are needed because one fixed axis could pass by luck: a half turn about x takes up to
  // down but leaves right where it is.
  const std::vector<Case> cases = {
      {"quarter", Vector3::right, Vector3::up, 90.0f},
      {"same", Vector3::forward, Vector3(0.0f, 0.0f, 5.0f), 0.0f},
      {"opposite", Vector3::right, Vector3::left, 180.0f},
      {"opposite along x axis", Vector3::up, Vector3::down, 180.0f},
      {"oblique", Vector3(1.0f, 2.0f, 3.0f), Vector3(-2.0f, 0.5f, 1.0f),
       Vector3::Angle(Vector3(1.0f, 2.0f, 3.0f), Vector3(-2.0f, 0.5f, 1.0f))},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Quaternion q = Quaternion::FromToRotation(row.from, row.to);
    EXPECT_TRUE(Near(q * row.from.normalized(), row.to.normalized()));
    // The angle shows that the turn is the shortest one. The tolerance is wide because near 0 and
    // 180 degrees a tiny error in a cosine becomes a much larger error in the angle.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), row.angle, 0.2f);
  }
}

TEST(Quaternion, AngleAxisAndBack) {
  // The axis has length 2 and must be normalized, or the quaternion would not have unit length. It
  // reads back as a unit vector.
  const Quaternion q = Quaternion::AngleAxis(60.0f, Vector3(0.0f, 2.0f, 0.0f));
  float angle = 0.0f;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 60.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3::up));
  EXPECT_TRUE(Quaternion::AngleAxis(45.0f, Vector3::zero).Equals(Quaternion::identity));
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0.0f, 90.0f, 0.0f)), 90.0f, 1e-3f);
}

TEST(Quaternion, EqualityTreatsNearRotationsAsEqual) {
  const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
  // Equality has a tolerance: 0.01 degree apart counts as equal and 1 degree does not.
  EXPECT_TRUE(q == Quaternion::Euler(10.0f, 20.0f, 30.01f));
  EXPECT_FALSE(q == Quaternion::Euler(10.0f, 20.0f, 31.0f));
  // The same rotation written with the opposite sign is not == (dot is -1).
  const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
  EXPECT_FALSE(q == negated);
  // Angle ignores the sign, so it is the one to use when asking whether two rotations are the
  // same.
  EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
}

TEST(Quaternion, InterpolationFollowsTheShortArc) {
  const Quaternion a = Quaternion::identity;
  const Quaternion b = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  const Quaternion bNegated(-b.x, -b.y, -b.z, -b.w);
  const Quaternion half = Quaternion::Euler(0.0f, 45.0f, 0.0f);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), half));
  // Without flipping the sign of one end, the path to the negated target would go the long way,
  // 270 degrees, and its middle would be at -135 instead of 45.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, bNegated, 0.5f), half));
  // Lerp is compared only halfway, where the middle of the straight line and of the arc give the
  // same rotation. At other values of t the two differ slightly.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), half));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, bNegated, 0.5f), half));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // t clamped
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0.0f, 180.0f, 0.0f)));
  // Equal ends have no angle between them, so dividing by its sine would fail.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(b, b, 0.3f), b));
  const Quaternion quarter = Quaternion::Slerp(a, b, 0.25f);
  EXPECT_NEAR(Quaternion::Dot(quarter, quarter), 1.0f, 1e-5f);
  EXPECT_TRUE(SameRotation(quarter, Quaternion::Euler(0.0f, 22.5f, 0.0f)));
}

TEST(Quaternion, RotateTowardsStepsAndStopsAtTarget) {
  const Quaternion from = Quaternion::identity;
  const Quaternion to = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  // The step is in degrees: 10 of the 90 are covered, while a step of 200 stops at the target.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 10.0f), Quaternion::Euler(0.0f, 10.0f, 0.0f)));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 200.0f), to));
  // With no angle left to turn, the target must come back exactly, with no division by that zero
  // angle.
  EXPECT_TRUE(Quaternion::RotateTowards(to, to, 5.0f).Equals(to));
}

}  // namespace
