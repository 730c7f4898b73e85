/*
 * Checks that a ray normalizes its direction in the constructor and the setter alike, which makes
 * the argument of GetPoint a true distance along the ray.
 */
#include "engine/math/ray.h"

#include <gtest/gtest.h>

#include "tests/engine/math/math_test_support.h"

using engine::Ray;
using engine::Vector3;
using math_test::Near;

namespace {

TEST(Ray, DirectionIsAlwaysUnitLength) {
  Ray ray(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 5.0f));
  EXPECT_TRUE(Near(ray.direction(), Vector3::forward));
  EXPECT_TRUE(Near(ray.GetPoint(2.5f), Vector3(1.0f, 0.0f, 2.5f)));
  ray.set_direction(Vector3(0.0f, -3.0f, 0.0f));
  EXPECT_TRUE(Near(ray.direction(), Vector3::down));
  // A negative distance runs backwards: y = 0 + (-1)(-1) = 1.
  EXPECT_TRUE(Near(ray.GetPoint(-1.0f), Vector3(1.0f, 1.0f, 0.0f)));
}

}  // namespace
