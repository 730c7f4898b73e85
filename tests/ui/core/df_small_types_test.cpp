// Records whose constructors take their arguments in another order than their fields.
#include <gtest/gtest.h>

#include "ui/core/df_anchor_margins.h"
#include "ui/core/df_markup_borders.h"
#include "ui/core/df_render_aborted_exception.h"
#include "ui/core/df_touch_info.h"

namespace {

TEST(dfMarkupBorders, ConstructorTakesHorizontalPairFirst) {
  // Four different values expose a swapped pair: the order is left, right, top, bottom, so the
  // sums are 1 + 2 = 3 and 3 + 4 = 7.
  const dfMarkupBorders borders(1, 2, 3, 4);
  EXPECT_EQ(borders.left, 1);
  EXPECT_EQ(borders.right, 2);
  EXPECT_EQ(borders.top, 3);
  EXPECT_EQ(borders.bottom, 4);
  EXPECT_EQ(borders.get_horizontal(), 3);
  EXPECT_EQ(borders.get_vertical(), 7);
}

TEST(dfTouchInfo, ConstructorStoresEachArgumentInItsField) {
  // Phase and tap count follow the finger id here, and the single position argument fills both
  // Position and RawPosition.
  const dfTouchInfo touch(7, 3, 2, {10, 20}, {1, -1}, 0.25f);
  EXPECT_EQ(touch.get_FingerID(), 7);
  EXPECT_EQ(touch.get_Phase(), 3);
  EXPECT_EQ(touch.get_TapCount(), 2);
  EXPECT_EQ(touch.get_Position(), engine::Vector2(10, 20));
  EXPECT_EQ(touch.get_RawPosition(), engine::Vector2(10, 20));
  EXPECT_EQ(touch.get_DeltaPosition(), engine::Vector2(1, -1));
  EXPECT_EQ(touch.get_DeltaTime(), 0.25f);
}

TEST(dfAnchorMargins, TextListsLeftTopRightBottom) {
  dfAnchorMargins margins;
  EXPECT_EQ(margins.ToString(), u"[L:0.00, T:0.00, R:0.00, B:0.00]");
  margins.left = 1;
  margins.top = 2.5f;
  // 0.125 is exact in binary and lies halfway between two results; the text must round it up to
  // 0.13, not to the even 0.12.
  margins.right = 0.125f;
  margins.bottom = -4;
  EXPECT_EQ(margins.ToString(), u"[L:1.00, T:2.50, R:0.13, B:-4.00]");
}

TEST(dfRenderAbortedException, IsCaughtAsAStandardException) {
  // A handler for std::exception is enough to stop an aborted render.
  EXPECT_THROW(throw dfRenderAbortedException(), std::exception);
}

}  // namespace
