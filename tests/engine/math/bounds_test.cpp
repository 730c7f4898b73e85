/*
 * Checks an axis-aligned box that is built from a centre and a full size but stores half sizes as
 * extents. The tests move its faces, grow it around points and boxes, and query it with points,
 * other boxes and rays. Expected values are worked out by hand from the face positions.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/math/math_test_support.h"

using engine::Bounds;
using engine::Ray;
using engine::Vector3;
using math_test::Near;

namespace {

TEST(Bounds, CenterAndExtentsDescribeTheBox) {
  Bounds b(Vector3(1.0f, 2.0f, 3.0f), Vector3(2.0f, 4.0f, 6.0f));
  EXPECT_TRUE(b.extents.Equals(Vector3(1.0f, 2.0f, 3.0f)));
  EXPECT_TRUE(b.min().Equals(Vector3(0.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(b.max().Equals(Vector3(2.0f, 4.0f, 6.0f)));
  b.SetMinMax(Vector3(-1.0f, -1.0f, -1.0f), Vector3(3.0f, 1.0f, 1.0f));
  EXPECT_TRUE(b.center.Equals(Vector3(1.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(b.size().Equals(Vector3(4.0f, 2.0f, 2.0f)));
  // Moving the maximum leaves the minimum where it was, so the centre and extents both change. The
  // size is now (6, 2, 2), from which Expand(2) makes (8, 4, 4).
  b.set_max(Vector3(5.0f, 1.0f, 1.0f));
  EXPECT_TRUE(b.min().Equals(Vector3(-1.0f, -1.0f, -1.0f)));
  // Expand grows the size, so each face moves out by half the amount.
  b.Expand(2.0f);
  EXPECT_TRUE(b.size().Equals(Vector3(8.0f, 4.0f, 4.0f)));
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
  // A box of zero size is still a box holding one point, so the origin stays inside as it grows.
  Bounds b(Vector3::zero, Vector3::zero);
  b.Encapsulate(Vector3(2.0f, -1.0f, 0.0f));
  EXPECT_TRUE(b.min().Equals(Vector3(0.0f, -1.0f, 0.0f)));
  EXPECT_TRUE(b.max().Equals(Vector3(2.0f, 0.0f, 0.0f)));
  b.Encapsulate(Vector3(1.0f, -0.5f, 0.0f));  // already inside: no change
  EXPECT_TRUE(b.max().Equals(Vector3(2.0f, 0.0f, 0.0f)));
  // The added box runs from (-1, -1, 4) to (1, 1, 6). The result spans both boxes and the space
  // between them, so z goes from 0 to 6.
  b.Encapsulate(Bounds(Vector3(0.0f, 0.0f, 5.0f), Vector3(2.0f, 2.0f, 2.0f)));
  EXPECT_TRUE(b.min().Equals(Vector3(-1.0f, -1.0f, 0.0f)));
  EXPECT_TRUE(b.max().Equals(Vector3(2.0f, 1.0f, 6.0f)));
}

TEST(Bounds, ContainsAndIntersectsIncludeTheFaces) {
  const Bounds b(Vector3::zero, Vector3(2.0f, 2.0f, 2.0f));
  EXPECT_TRUE(b.Contains(Vector3(1.0f, 1.0f, 1.0f)));
  EXPECT_TRUE(b.Contains(Vector3(0.0f, -1.0f, 0.5f)));
  EXPECT_FALSE(b.Contains(Vector3(0.0f, 1.001f, 0.0f)));
  EXPECT_TRUE(b.Intersects(Bounds(Vector3(2.0f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f))));  // touching
  EXPECT_FALSE(b.Intersects(Bounds(Vector3(2.5f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f))));
  // Each coordinate is clamped separately: 5 becomes 1, 0.5 is already inside and -3 becomes -1.
  EXPECT_TRUE(Near(b.ClosestPoint(Vector3(5.0f, 0.5f, -3.0f)), Vector3(1.0f, 0.5f, -1.0f)));
  // The nearest face is at x = 1, so the distance is 3 and its square 9.
  EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(4.0f, 0.0f, 0.0f)), 9.0f);
}

TEST(Bounds, IntersectRayReportsEntryDistance) {
  const Bounds b(Vector3::zero, Vector3(2.0f, 2.0f, 2.0f));
  struct Case {
    std::string name;
    Ray ray;
    bool hit;
    float distance;
  };
  // Distances are lengths along the ray, not multiples of the direction given: the diagonal ray
  // travels 2 on each of two axes to reach the corner, hence 2 * sqrt(2). A ray that starts inside
  // counts as a hit with a negative distance, since its entry face lies behind it.
  const std::vector<Case> cases = {
      {"from outside", Ray(Vector3(0.0f, 0.0f, -5.0f), Vector3::forward), true, 4.0f},
      {"diagonal", Ray(Vector3(-3.0f, -3.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f)), true, 2.0f * std::sqrt(2.0f)},
      {"from inside", Ray(Vector3::zero, Vector3::right), true, -1.0f},
      {"pointing away", Ray(Vector3(0.0f, 0.0f, -5.0f), Vector3::back), false, 0.0f},
      {"parallel outside a slab", Ray(Vector3(0.0f, 3.0f, -5.0f), Vector3::forward), false, 0.0f},
      {"passing beside", Ray(Vector3(-5.0f, 0.0f, 3.0f), Vector3(1.0f, 0.0f, 1.0f)), false, 0.0f},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The odd starting value shows that a miss writes 0 to the output instead of leaving it alone.
    float distance = 123.0f;
    EXPECT_EQ(b.IntersectRay(row.ray, distance), row.hit);
    EXPECT_NEAR(distance, row.distance, 1e-4f);
    EXPECT_EQ(b.IntersectRay(row.ray), row.hit);
  }
}

}  // namespace
