#include "ui/core/df_pivot_point.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(dfPivotPointExtensions, NormalizedOffsetPlacesEachPivotInAUnitRectangleYDown) {
  struct Row {
    int pivot;
    float x, y;
  };
  // 9 and -1 come from bad scene data and read as the top-left corner.
  const Row rows[] = {{0, 0.0f, 0.0f}, {1, 0.5f, 0.0f}, {2, 1.0f, 0.0f}, {3, 0.0f, 0.5f}, {4, 0.5f, 0.5f},
                      {5, 1.0f, 0.5f}, {6, 0.0f, 1.0f}, {7, 0.5f, 1.0f}, {8, 1.0f, 1.0f}, {9, 0.0f, 0.0f},
                      {-1, 0.0f, 0.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE("pivot " + std::to_string(row.pivot));
    const engine::Vector2 offset = dfPivotPointExtensions::ToNormalizedOffset(static_cast<dfPivotPoint>(row.pivot));
    EXPECT_EQ(offset.x, row.x);
    EXPECT_EQ(offset.y, row.y);
  }
}

TEST(dfPivotPointExtensions, NormalizedOffsetAgreesWithTheUpperLeftTransform) {
  // The upper-left offset of a unit square is minus the normalized offset, with y flipped.
  for (int pivot = 0; pivot <= 8; ++pivot) {
    SCOPED_TRACE("pivot " + std::to_string(pivot));
    const auto p = static_cast<dfPivotPoint>(pivot);
    const engine::Vector2 n = dfPivotPointExtensions::ToNormalizedOffset(p);
    const engine::Vector3 u = dfPivotPointExtensions::TransformToUpperLeft(p, {1.0f, 1.0f});
    EXPECT_FLOAT_EQ(u.x, -n.x);
    EXPECT_FLOAT_EQ(u.y, n.y);
  }
}

}  // namespace
