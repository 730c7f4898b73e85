#include "ui/core/df_markup_borders.h"

#include <gtest/gtest.h>

namespace {

TEST(dfMarkupBorders, ConstructorTakesHorizontalPairFirst) {
  const dfMarkupBorders borders(1, 2, 3, 4);
  EXPECT_EQ(borders.left, 1);
  EXPECT_EQ(borders.right, 2);
  EXPECT_EQ(borders.top, 3);
  EXPECT_EQ(borders.bottom, 4);
  EXPECT_EQ(borders.get_horizontal(), 3);
  EXPECT_EQ(borders.get_vertical(), 7);
}

}  // namespace
