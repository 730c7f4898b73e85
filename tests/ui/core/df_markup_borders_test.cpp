/*
 * Pins the argument order of the dfMarkupBorders constructor (left, right, top, bottom) and the
 * different order that ToString prints (top, right, left, bottom).
 */
#include "ui/core/df_markup_borders.h"

#include <gtest/gtest.h>

namespace {

TEST(dfMarkupBorders, ConstructorTakesHorizontalPairFirst) {
  const dfMarkupBorders borders(1, 2, 3, 4);
  EXPECT_EQ(borders.left, 1);
  EXPECT_EQ(borders.right, 2);
  EXPECT_EQ(borders.top, 3);
  EXPECT_EQ(borders.bottom, 4);
  // Left 1 plus right 2.
  EXPECT_EQ(borders.get_horizontal(), 3);
  EXPECT_EQ(borders.get_vertical(), 7);
}

TEST(dfMarkupBorders, ToStringListsTopRightLeftBottom) {
  EXPECT_EQ(dfMarkupBorders(1, 2, 3, 4).ToString(), "[T:3,R:2,L:1,B:4]");
  EXPECT_EQ(dfMarkupBorders(-5, 0, 0, 12).ToString(), "[T:0,R:0,L:-5,B:12]");
}

}  // namespace
