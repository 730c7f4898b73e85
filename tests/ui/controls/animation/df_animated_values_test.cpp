/*
 * Checks values that travel from a start to an end over a length of time. Some tests call Lerp
 * with a chosen fraction; others read get_Value while a headless player moves the clock on by a
 * quarter of a second per frame, so a length of 1 takes four frames. Reading is part of the
 * behaviour: a value turns done when it is read at or past its end. The last test stands apart and
 * checks that a notification hands its listener the component it was invoked with.
 */
#include "ui/controls/animation/df_animated_values.h"

#include <gtest/gtest.h>

#include "engine/component.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "ui/controls/animation/df_tween_notification.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

TEST(dfAnimatedValues, IntRoundsHalvesToEven) {
  const struct {
    int start, end;
    float fraction;
    int expected;
  } rows[] = {
      {0, 5, 0.5f, 2}, {0, 7, 0.5f, 4}, {0, 3, 0.5f, 2}, {0, 10, 0.26f, 3}, {0, 10, 1.5f, 10}, {0, 10, -1.0f, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.start << " -> " << row.end << " at " << row.fraction);
    const dfAnimatedInt value(row.start, row.end, 1.0f);
    EXPECT_EQ(value.Lerp(row.start, row.end, row.fraction), row.expected);
  }
}

TEST(dfAnimatedValues, EachKindInterpolatesWithTheFractionClamped) {
  const dfAnimatedFloat f(0.0f, 10.0f, 1.0f);
  EXPECT_FLOAT_EQ(f.Lerp(0.0f, 10.0f, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(f.Lerp(0.0f, 10.0f, 1.2f), 10.0f);
  EXPECT_FLOAT_EQ(f.Lerp(0.0f, 10.0f, -0.5f), 0.0f);

  const dfAnimatedColor32 c32(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 1.0f);
  // Byte channels are cut off, not rounded: halfway is 127.5 and gives 127, where the integer
  // kind's rule would give 128.
  EXPECT_EQ(c32.Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f), Color32(127, 127, 127, 127));
  EXPECT_EQ(c32.Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 3.0f), Color32(255, 255, 255, 255));

  const dfAnimatedColor c(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 1.0f);
  EXPECT_EQ(c.Lerp(Color(0, 0, 0, 0), Color(1, 0.5f, 0, 1), 0.5f), Color(0.5f, 0.25f, 0, 0.5f));
  EXPECT_EQ(c.Lerp(Color(0, 0, 0, 0), Color(1, 1, 1, 1), -2.0f), Color(0, 0, 0, 0));

  // Lerp works on its arguments and not on the value's own range: this one runs from zero to zero
  // and still answers (1, 2).
  const dfAnimatedVector2 v2(Vector2(), Vector2(), 1.0f);
  EXPECT_EQ(v2.Lerp(Vector2(0, 0), Vector2(2, 4), 0.5f), Vector2(1, 2));
  const dfAnimatedVector3 v3(Vector3(), Vector3(), 1.0f);
  EXPECT_EQ(v3.Lerp(Vector3(0, 0, 0), Vector3(2, 4, 6), 1.5f), Vector3(2, 4, 6));
  const dfAnimatedVector4 v4(Vector4(), Vector4(), 1.0f);
  EXPECT_EQ(v4.Lerp(Vector4(0, 0, 0, 0), Vector4(2, 4, 6, 8), 0.25f), Vector4(0.5f, 1, 1.5f, 2));

  const engine::Quaternion a = engine::Quaternion::identity;
  const engine::Quaternion b = engine::Quaternion::Euler(0, 90, 0);
  const dfAnimatedQuaternion q(a, b, 1.0f);
  // Rotations are compared by the angle between them, since a quaternion and its negative are the
  // same rotation.
  EXPECT_NEAR(engine::Quaternion::Angle(q.Lerp(a, b, 2.0f), b), 0.0f, 1e-3f);
  EXPECT_NEAR(engine::Quaternion::Angle(q.Lerp(a, b, 0.5f), engine::Quaternion::Euler(0, 45, 0)), 0.0f, 1e-2f);
}

// Real time moves on by the frame step in a headless player.
class AnimatedValueClock : public testing::Test {
 protected:
  static engine::PlayerOptions Options() {
    engine::PlayerOptions options;
    // A quarter is exact in binary, so four frames add up to exactly 1 and the end can be tested
    // without slack.
    options.frameStep = 0.25;
    return options;
  }
  engine::Player player{Options()};
};

TEST_F(AnimatedValueClock, AdvancesWhenReadAndCompletesAtTheEnd) {
  player.Step();
  dfAnimatedFloat value(0.0f, 10.0f, 1.0f);
  EXPECT_FLOAT_EQ(value.get_Value(), 0.0f);
  player.Step();
  EXPECT_FLOAT_EQ(value.get_Value(), 2.5f);
  EXPECT_FALSE(value.get_IsDone());
  // With the frame already stepped, this makes 4 * 0.25 = 1, the whole length.
  player.RunFrames(3);
  // Exactly at the end: the end value, and done.
  EXPECT_FLOAT_EQ(static_cast<float>(value), 10.0f);
  EXPECT_TRUE(value.get_IsDone());
}

// Each setter below is given the value already held, so it is the call that restarts the run, not
// a change. The easing set here stays in force through the restarts.
TEST_F(AnimatedValueClock, SettersRestartButTheEasingSetterDoesNot) {
  player.Step();
  dfAnimatedFloat value(0.0f, 10.0f, 1.0f);
  player.RunFrames(4);
  ASSERT_FLOAT_EQ(value.get_Value(), 10.0f);
  ASSERT_TRUE(value.get_IsDone());

  value.set_EasingType(dfEasingType::QuadEaseIn);
  EXPECT_EQ(value.get_EasingType(), dfEasingType::QuadEaseIn);
  EXPECT_FLOAT_EQ(value.get_Value(), 10.0f) << "changing the easing does not restart";

  const struct {
    const char* setter;
    void (*apply)(dfAnimatedFloat&);
  } rows[] = {
      {"StartValue", [](dfAnimatedFloat& v) { v.set_StartValue(0.0f); }},
      {"EndValue", [](dfAnimatedFloat& v) { v.set_EndValue(10.0f); }},
      {"Length", [](dfAnimatedFloat& v) { v.set_Length(1.0f); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.setter);
    // The row before leaves the value one frame in, so four more frames bring it to its end again
    // before the next setter is tried.
    player.RunFrames(4);
    ASSERT_FLOAT_EQ(value.get_Value(), 10.0f);
    row.apply(value);
    EXPECT_FALSE(value.get_IsDone());
    EXPECT_FLOAT_EQ(value.get_Value(), 0.0f);
    player.Step();
    // Quadratic ease-in at a quarter of the way: 1/16 of the distance.
    EXPECT_FLOAT_EQ(value.get_Value(), 0.625f);
  }
}

// Back easing runs past its target before it settles. With the fraction held to 0 to 1, as Lerp
// does, 1.1 of the way gives 10 and not 11.
TEST_F(AnimatedValueClock, OvershootingEasingStaysBetweenStartAndEnd) {
  player.Step();
  dfAnimatedVector3 value(Vector3(0, 0, 0), Vector3(10, 10, 10), 1.0f);
  value.set_EasingType(dfEasingType::BackEaseOut);
  for (int i = 0; i < 4; ++i) {
    player.Step();
    const Vector3 v = value.get_Value();
    EXPECT_LE(v.x, 10.0f);
    EXPECT_GE(v.x, 0.0f);
  }
}

// A length of zero or less gives the end value on the first read, with no frame in between. A
// value converted from a plain number also needs that first read before it counts as done.
TEST_F(AnimatedValueClock, PlainValueIsCompleteAtOnce) {
  const struct {
    float length;
  } rows[] = {{0.0f}, {-1.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.length);
    dfAnimatedFloat value(1.0f, 4.0f, row.length);
    EXPECT_FLOAT_EQ(value.get_Value(), 4.0f);
    EXPECT_TRUE(value.get_IsDone());
  }
  dfAnimatedFloat converted = 3.0f;
  EXPECT_FALSE(converted.get_IsDone());
  EXPECT_FLOAT_EQ(converted.get_Value(), 3.0f);
  EXPECT_TRUE(converted.get_IsDone());
  player.Step();
  EXPECT_FLOAT_EQ(converted.get_Value(), 3.0f);
}

class Notifier : public engine::Behaviour {};

TEST(dfTweenNotification, PassesTheRaisingComponent) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("tween");
  Notifier* sender = object->AddComponent<Notifier>();
  dfTweenNotification notification;
  // Starts as null so that a listener that is not called fails the comparison.
  engine::Component* seen = nullptr;
  notification.AddListener([&](engine::Component* c) { seen = c; });
  notification.Invoke(sender);
  EXPECT_EQ(seen, sender);
}

}  // namespace
