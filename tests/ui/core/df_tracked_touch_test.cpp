// Touch records and touch event arguments: the move delta is rescaled from the touch's
// own sampling interval to one frame, and a finger played by the mouse converts into
// the same records.
#include "ui/core/df_tracked_touch.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/player.h"
#include "engine/time.h"
#include "ui/core/df_control_event_args.h"

namespace {

using engine::Vector2;

engine::PlayerOptions FrameOf(double seconds) {
  engine::PlayerOptions options;
  options.frameStep = seconds;
  return options;
}

TEST(dfTouchEventArgs, TheMoveDeltaIsRescaledToOneFrame) {
  engine::Player player(FrameOf(0.015625));  // a frame of 1/64 s
  player.Step();
  const float frame = engine::Time::deltaTime();
  ASSERT_FLOAT_EQ(frame, 0.015625f);
  const struct {
    Vector2 delta;
    float deltaTime;
    Vector2 expected;
  } rows[] = {
      {{10, -4}, 2.0f * frame, {5, -2}},
      {{10, -4}, 0.0f, {0, 0}},
      {{10, -4}, std::numeric_limits<float>::denorm_min(), {0, 0}},
      {{3, 3}, frame, {3, 3}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.deltaTime);
    const dfTouchEventArgs args(nullptr, dfTouchInfo(1, Vector2(20, 30), row.delta, row.deltaTime, 2, 1), engine::Ray());
    EXPECT_EQ(args.MoveDelta, row.expected);
    EXPECT_EQ(args.Clicks, 2);
    EXPECT_EQ(args.Position, Vector2(20, 30));
    EXPECT_FALSE(args.get_IsMultiTouch());
  }
  const dfTouchEventArgs two(nullptr, {dfTouchInfo(), dfTouchInfo()}, engine::Ray());
  EXPECT_TRUE(two.get_IsMultiTouch());
}

TEST(dfTrackedTouch, AFingerPlayedByTheMouseReportsItsMovesAndTaps) {
  engine::Player player(FrameOf(0.125));
  player.Step();
  dfTrackedTouch touch;
  player.Step();
  // The first position of a new finger reports no movement; its time counts from creation.
  touch.set_Position(Vector2(10, 10));
  dfTouchInfo info = touch.ToTouchInfo();
  EXPECT_EQ(info.get_DeltaPosition(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(info.get_DeltaTime(), 0.125f);
  EXPECT_EQ(info.get_TapCount(), 1);
  EXPECT_EQ(info.get_RawPosition(), info.get_Position());

  touch.set_Phase(1);
  player.Step();
  touch.set_Position(Vector2(14, 7));
  info = touch.ToTouchInfo();
  EXPECT_EQ(info.get_DeltaPosition(), Vector2(4, -3));
  EXPECT_EQ(info.get_TapCount(), 0);

  // Stationary: the smallest time, so event arguments made from it report no movement.
  touch.set_Phase(2);
  info = touch.ToTouchInfo();
  EXPECT_EQ(info.get_DeltaTime(), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(dfTouchEventArgs(nullptr, info, engine::Ray()).MoveDelta, Vector2(0, 0));
}

}  // namespace
