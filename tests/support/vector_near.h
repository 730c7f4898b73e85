#pragma once
// Compares vectors component by component within a tolerance, naming the component that
// is off.
#include <gtest/gtest.h>

#include "engine/math/vector3.h"

namespace test {

inline void ExpectNear(const engine::Vector3& got, const engine::Vector3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace test
