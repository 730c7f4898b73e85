/*
 * Checks the rectangle and padding helpers of dfRectOffsetExtensions on small literal values.
 * Rectangles are written as x, y, width, height, with y growing downwards in the row names, while
 * RectOffset holds one number per side. One table drives Intersects, Intersection and Contains
 * together so that their answers stay consistent for the same pair.
 */
#include "ui/core/df_rect_offset_extensions.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::RectOffset;

TEST(dfRectOffsetExtensions, RectangleRelations) {
  struct Row {
    const char* name;
    Rect a, b;
    bool intersects;
    Rect intersection;
    bool contains;
  };
  // Edges count as part of a rectangle, so touching at x = 10 intersects with a result of zero
  // width. In the last row the right edge is 2 + 9 = 11, past 10, so containment fails and the
  // width is cut to 8.
  const Row rows[] = {
      {"shared edge intersects", {0, 0, 10, 10}, {10, 0, 5, 5}, true, {10, 0, 0, 5}, false},
      {"gap of half a pixel", {0, 0, 10, 10}, {10.5f, 0, 5, 5}, false, Rect::zero, false},
      {"below", {0, 0, 10, 10}, {0, 11, 5, 5}, false, Rect::zero, false},
      {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}, false},
      {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}, true},
      {"itself", {1, 2, 3, 4}, {1, 2, 3, 4}, true, {1, 2, 3, 4}, true},
      {"sticks out right", {0, 0, 10, 10}, {2, 2, 9, 2}, true, {2, 2, 8, 2}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(dfRectOffsetExtensions::Intersects(row.a, row.b), row.intersects);
    // Intersects must not depend on argument order, whereas Contains asks only whether a holds b.
    EXPECT_EQ(dfRectOffsetExtensions::Intersects(row.b, row.a), row.intersects);
    EXPECT_EQ(dfRectOffsetExtensions::Intersection(row.a, row.b), row.intersection);
    EXPECT_EQ(dfRectOffsetExtensions::Contains(row.a, row.b), row.contains);
  }
}

TEST(dfRectOffsetExtensions, UnionSpansBoth) {
  // x spans 0 to 25 and y spans -5 to 10, hence a size of 25 by 15.
  EXPECT_EQ(dfRectOffsetExtensions::Union({0, 0, 10, 10}, {20, -5, 5, 5}), Rect(0, -5, 25, 15));
}

TEST(dfRectOffsetExtensions, IsEmptyWhenWidthOrHeightIsZero) {
  EXPECT_TRUE(dfRectOffsetExtensions::IsEmpty({3, 4, 0, 10}));
  EXPECT_TRUE(dfRectOffsetExtensions::IsEmpty({3, 4, 10, 0}));
  EXPECT_FALSE(dfRectOffsetExtensions::IsEmpty({3, 4, 0.001f, 10}));
}

TEST(dfRectOffsetExtensions, RoundRectTakesHalvesToEven) {
  // Each component is rounded by itself: 0.5 goes to 0, but 1.5 and 2.5 both go to 2.
  EXPECT_EQ(dfRectOffsetExtensions::RoundRect({0.5f, 1.5f, 2.5f, 3.5f}), Rect(0, 2, 2, 4));
  EXPECT_EQ(dfRectOffsetExtensions::RoundRect({-0.6f, 1.4f, 2.51f, -3.5f}), Rect(-1, 1, 3, -4));
}

TEST(dfRectOffsetExtensions, ConstrainPaddingRaisesNegativeSidesInPlace) {
  RectOffset padding(-2, 3, -1, 0);
  RectOffset& result = dfRectOffsetExtensions::ConstrainPadding(padding);
  EXPECT_EQ(&result, &padding);
  EXPECT_EQ(padding, RectOffset(0, 3, 0, 0));
  // The pointer overload turns null into zero padding, and otherwise changes the pointee too.
  EXPECT_EQ(dfRectOffsetExtensions::ConstrainPadding(nullptr), RectOffset(0, 0, 0, 0));
  RectOffset optional(4, -4, 0, -9);
  EXPECT_EQ(dfRectOffsetExtensions::ConstrainPadding(&optional), RectOffset(4, 0, 0, 0));
  EXPECT_EQ(optional, RectOffset(4, 0, 0, 0));
}

TEST(dfRectOffsetExtensions, EmptyPaddingIsZero) {
  EXPECT_EQ(dfRectOffsetExtensions::Empty, RectOffset(0, 0, 0, 0));
}

TEST(dfRectOffsetExtensions, DebugStringListsTheEdges) {
  // The last two numbers are the right and bottom edges, 1 + 3 and 2 + 4.5, not the size.
  EXPECT_EQ(dfRectOffsetExtensions::ToDebugString({1, 2, 3, 4.5f}), u"[1.00, 2.00, 4.00, 6.50]");
}

}  // namespace
