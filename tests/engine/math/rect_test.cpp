/*
 * Pins down containment, overlap, edge setting and normalized coordinates for a rect held as a
 * corner plus a size, where the size may be negative. Such a mirrored rect counts as empty for
 * containment and overlap unless the caller passes true as the extra argument. Each test builds
 * its own rects, so no order between the tests matters.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/math/math_test_support.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

TEST(Rect, ContainsIncludesMinimumEdgesAndExcludesMaximumEdges) {
  const Rect r(0.0f, 0.0f, 10.0f, 10.0f);
  struct Case {
    std::string name;
    Vector2 point;
    bool inside;
  };
  const std::vector<Case> cases = {
      {"min corner", {0.0f, 0.0f}, true},      {"left edge", {0.0f, 5.0f}, true},
      {"bottom edge", {5.0f, 0.0f}, true},     {"right edge", {10.0f, 5.0f}, false},
      {"top edge", {5.0f, 10.0f}, false},      {"max corner", {10.0f, 10.0f}, false},
      {"just inside max", {9.999f, 9.999f}, true}, {"just left", {-0.001f, 5.0f}, false},
      {"centre", {5.0f, 5.0f}, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(r.Contains(row.point), row.inside);
    EXPECT_EQ(r.Contains(Vector3(row.point.x, row.point.y, 42.0f)), row.inside);  // z ignored
  }
}

TEST(Rect, NegativeSizeContainsOnlyWithAllowInverse) {
  // Covers 0..10 on both axes but starts at 10 and ends at 0, so a plain start <= x < end test can
  // hold for no point.
  const Rect mirrored(10.0f, 10.0f, -10.0f, -10.0f);
  EXPECT_FALSE(mirrored.Contains(Vector2(5.0f, 5.0f)));
  EXPECT_TRUE(mirrored.Contains(Vector3(5.0f, 5.0f, 0.0f), true));
  // Mirrored, the edge at x (10) is the inclusive one.
  EXPECT_TRUE(mirrored.Contains(Vector3(10.0f, 10.0f, 0.0f), true));
  // The excluded edge is x + width = 0, even though it is the smaller coordinate.
  EXPECT_FALSE(mirrored.Contains(Vector3(0.0f, 5.0f, 0.0f), true));
}

TEST(Rect, OverlapsNeedsSharedArea) {
  const Rect r(0.0f, 0.0f, 10.0f, 10.0f);
  EXPECT_TRUE(r.Overlaps(Rect(5.0f, 5.0f, 10.0f, 10.0f)));
  EXPECT_TRUE(r.Overlaps(Rect(2.0f, 2.0f, 1.0f, 1.0f)));
  EXPECT_FALSE(r.Overlaps(Rect(10.0f, 0.0f, 5.0f, 5.0f)));  // touching edges only
  EXPECT_FALSE(r.Overlaps(Rect(0.0f, -5.0f, 5.0f, 5.0f)));
  const Rect inverted(15.0f, 15.0f, -10.0f, -10.0f);  // covers 5..15
  EXPECT_FALSE(r.Overlaps(inverted));
  EXPECT_TRUE(r.Overlaps(inverted, true));
}

TEST(Rect, EdgeSettersKeepTheOppositeEdge) {
  Rect r = Rect::MinMaxRect(1.0f, 2.0f, 11.0f, 22.0f);
  EXPECT_EQ(r, Rect(1.0f, 2.0f, 10.0f, 20.0f));
  // Moving xMin must also shrink the width to 11 - 3 = 8; changing x alone would push xMax out to
  // 13.
  r.set_xMin(3.0f);
  EXPECT_EQ(r.xMax(), 11.0f);
  EXPECT_EQ(r.width, 8.0f);
  r.set_yMax(12.0f);
  EXPECT_EQ(r.yMin(), 2.0f);
  EXPECT_EQ(r.height, 10.0f);
  // Moving the centre keeps the 8 x 10 size, so the corner lands half of it away, at (-4, -5).
  r.set_center(Vector2(0.0f, 0.0f));
  EXPECT_EQ(r, Rect(-4.0f, -5.0f, 8.0f, 10.0f));
  EXPECT_TRUE(r.size().Equals(Vector2(8.0f, 10.0f)));
  EXPECT_TRUE(r.position().Equals(Vector2(-4.0f, -5.0f)));
}

TEST(Rect, NormalizedCoordinates) {
  const Rect r(10.0f, 20.0f, 100.0f, 50.0f);
  EXPECT_TRUE(Rect::NormalizedToPoint(r, Vector2(0.5f, 1.0f)).Equals(Vector2(60.0f, 70.0f)));
  // x gives (35 - 10) / 100 = 0.25; y gives (500 - 20) / 50 = 9.6, which is clamped to 1.
  EXPECT_TRUE(Rect::PointToNormalized(r, Vector2(35.0f, 500.0f)).Equals(Vector2(0.25f, 1.0f)));
  // With no size there is nothing to divide by, so the answer must be zero rather than infinity or
  // NaN.
  EXPECT_TRUE(Rect::PointToNormalized(Rect(5.0f, 5.0f, 0.0f, 0.0f), Vector2(7.0f, 7.0f)).Equals(Vector2::zero));
}

}  // namespace
