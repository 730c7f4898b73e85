/*
 * Checks engine::Plane as a unit normal n and a distance d, where a point p lies on the plane when
 * Dot(n, p) + d is 0 and on the positive side when the sum is greater. The tests build planes in
 * three ways, query sides and closest points, change a plane in place, and intersect it with rays.
 * The sign of d is the easy thing to get wrong, so the expected values are worked from that
 * equation.
 */
#include "engine/math/plane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/ray.h"
#include "tests/engine/math/math_test_support.h"

using engine::Plane;
using engine::Ray;
using engine::Vector3;
using math_test::Near;

namespace {

TEST(Plane, ConstructionNormalizesAndPlacesThePlane) {
  const Plane fromPoint(Vector3(0.0f, 5.0f, 0.0f), Vector3(7.0f, 2.0f, -1.0f));
  EXPECT_TRUE(Near(fromPoint.normal(), Vector3::up));
  // The plane passes through y = 2 facing up, so d = -2, and the point at y = 5 is 5 - 2 = 3 above
  // it.
  EXPECT_FLOAT_EQ(fromPoint.distance(), -2.0f);
  EXPECT_FLOAT_EQ(fromPoint.GetDistanceToPoint(Vector3(0.0f, 5.0f, 0.0f)), 3.0f);

  // Three points: the normal follows Cross(b - a, c - a).
  const Plane fromPoints(Vector3::zero, Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_TRUE(Near(fromPoints.normal(), Vector3::up));
  EXPECT_FLOAT_EQ(fromPoints.distance(), 0.0f);

  const Plane fromDistance(Vector3(0.0f, 0.0f, -3.0f), 4.0f);
  EXPECT_TRUE(Near(fromDistance.normal(), Vector3::back));
  // Only the normal is normalized and the given distance is kept as it is: with normal (0, 0, -1),
  // the point z = 4 gives -4 + 4 = 0.
  EXPECT_FLOAT_EQ(fromDistance.GetDistanceToPoint(Vector3(0.0f, 0.0f, 4.0f)), 0.0f);
}

TEST(Plane, SidesAndClosestPoint) {
  Plane floor(Vector3::up, Vector3(0.0f, 1.0f, 0.0f));
  EXPECT_TRUE(floor.GetSide(Vector3(0.0f, 2.0f, 0.0f)));
  EXPECT_FALSE(floor.GetSide(Vector3(0.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(floor.GetSide(Vector3(5.0f, 1.0f, 5.0f)));  // on the plane is not the positive side
  EXPECT_TRUE(floor.SameSide(Vector3(0.0f, 3.0f, 0.0f), Vector3(9.0f, 2.0f, 0.0f)));
  EXPECT_TRUE(Near(floor.ClosestPointOnPlane(Vector3(3.0f, 7.0f, -2.0f)), Vector3(3.0f, 1.0f, -2.0f)));
  floor.Flip();
  // Flip changes the plane in place, so the origin, below y = 1, is now on the positive side.
  EXPECT_TRUE(floor.GetSide(Vector3::zero));
  // flipped returns a turned copy and leaves floor facing down for the steps below.
  EXPECT_TRUE(Near(floor.flipped().normal(), Vector3::up));
  floor.Translate(Vector3(0.0f, 2.0f, 0.0f));
  // Translate moves the plane in world space whichever way it faces: from y = 1 up by 2 to y = 3.
  EXPECT_FLOAT_EQ(floor.GetDistanceToPoint(Vector3(0.0f, 3.0f, 0.0f)), 0.0f);
}

TEST(Plane, RaycastReportsWhereTheRayMeetsThePlane) {
  const Plane wall(Vector3::back, Vector3(0.0f, 0.0f, 10.0f));
  struct Case {
    std::string name;
    Ray ray;
    bool hit;
    float enter;
  };
  // enter is a distance along a unit direction: the slanted ray needs 10 * sqrt(2) to cover 10 in
  // z. The wall is hit from either side. A ray pointing away returns false but still reports the
  // crossing behind its origin as -10, and a parallel one reports 0.
  const std::vector<Case> cases = {
      {"straight at it", Ray(Vector3::zero, Vector3::forward), true, 10.0f},
      {"slanted", Ray(Vector3::zero, Vector3(1.0f, 0.0f, 1.0f)), true, 10.0f * std::sqrt(2.0f)},
      {"from behind the wall", Ray(Vector3(0.0f, 0.0f, 20.0f), Vector3::back), true, 10.0f},
      {"pointing away", Ray(Vector3::zero, Vector3::back), false, -10.0f},
      {"parallel", Ray(Vector3::zero, Vector3::right), false, 0.0f},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // A start value that no row expects shows that Raycast writes enter even when it returns
    // false.
    float enter = 123.0f;
    EXPECT_EQ(wall.Raycast(row.ray, enter), row.hit);
    EXPECT_NEAR(enter, row.enter, 1e-4f);
  }
  // The crossing point follows from enter whatever Raycast returns.
  const Ray ray(Vector3(1.0f, 2.0f, 0.0f), Vector3::forward);
  float enter = 0.0f;
  ASSERT_TRUE(wall.Raycast(ray, enter));
  EXPECT_TRUE(Near(ray.GetPoint(enter), Vector3(1.0f, 2.0f, 10.0f)));
}

}  // namespace
