/*
 * Plays a single tween that moves one member of a component from a start value to an end value,
 * and checks the arithmetic each value type supplies. The fixture holds a player with frames of
 * 1/8 s, a target that lists the floats written through its property, and a recorder of
 * notifications. A test changes settings, calls Play, steps the player by hand and compares
 * writes, log and state. Play writes the start value and the cycle begins in the next frame, so
 * without a delay a tween lasting n frames needs n + 1 steps to finish.
 */
#include "ui/tweens/df_tween_component.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/transform.h"
#include "tween_test_support.h"
#include "ui/core/df_exceptions.h"
#include "ui/tweens/df_value_tweens.h"

namespace {

using tweentest::Recorder;
using tweentest::Target;

class dfTweenComponentTest : public testing::Test {
 protected:
  dfTweenComponentTest() : player(tweentest::Options()) {
    object = engine::GameObject::Create("root");
    engine::GameObject* child = engine::GameObject::Create("child", object->transform());
    target = child->AddComponent<Target>();
    // 0 -> 1 over 0.5 s: 4 frames of 1/8 s.
    tween = dfTweenFloat::Create<dfTweenFloat>(target, u"Watched", 0.0f, 1.0f, 0.5f);
    // The first pair fixes the element type and the bare braces after it are converted to that
    // type, so a notification added here must have the same type as TweenStarted.
    for (auto [event, name] : {std::pair{&tween->TweenStarted, "started"}, {&tween->TweenStopped, "stopped"},
                               {&tween->TweenPaused, "paused"}, {&tween->TweenResumed, "resumed"},
                               {&tween->TweenReset, "reset"}, {&tween->TweenCompleted, "completed"}}) {
      recorder.Listen(*event, name);
    }
    // One frame is spent here so that start callbacks are over before a test begins and its step
    // counts run from its own Play.
    player.Step();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) player.Step();
  }
  using Log = std::vector<std::string>;

  // Declared before the player and so destroyed after it: the listeners hold this recorder's
  // address, and a notification raised while the player is torn down would still find it alive.
  Recorder recorder;
  engine::Player player;
  engine::GameObject* object = nullptr;
  Target* target = nullptr;
  dfTweenFloat* tween = nullptr;
};

// The first write of each run is the accessor putting the member's own value back.
TEST_F(dfTweenComponentTest, OncePlaysToTheEndThenStopsAndCompletes) {
  // 9 lies outside the tween's range, so the write that puts the old value back can be told from
  // the tween's own writes.
  target->Amount = 9.0f;
  tween->Play();
  EXPECT_EQ(recorder.log, Log{"started"});
  EXPECT_EQ(tween->get_State(), dfTweenState::Started);
  Steps(5);
  // Play accounts for 9 and the first 0. The five frames then write 0, 0.25, 0.5, 0.75 and 1,
  // since each 1/8 s frame is a quarter of the 0.5 s length.
  EXPECT_EQ(target->writes, (std::vector<float>{9.0f, 0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(recorder.log, (Log{"started", "stopped", "completed"}));
  EXPECT_FALSE(tween->get_IsPlaying());

  // With the jump to the end the end is written twice, to the same effect.
  recorder.log.clear();
  target->writes.clear();
  tween->JumpToEndOnStop = true;
  tween->Play();
  Steps(5);
  EXPECT_EQ(target->writes, (std::vector<float>{1.0f, 0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
  EXPECT_EQ(recorder.log, (Log{"started", "stopped", "completed"}));
}

TEST_F(dfTweenComponentTest, LoopsWriteNothingOnTheFramesThatEndACycle) {
  // Three frames a cycle; the second cycle's first write tells the two loops apart.
  const struct {
    dfTweenLoopType loop;
    float secondCycle;
  } rows[] = {{dfTweenLoopType::PingPong, 2.0f / 3.0f}, {dfTweenLoopType::Loop, 1.0f / 3.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.loop));
    recorder.log.clear();
    // 0.375 s is three frames of 1/8 s, so one frame advances the value by a third.
    tween->set_Length(0.375f);
    tween->set_LoopType(row.loop);
    tween->Play();
    std::vector<std::size_t> writesPerFrame;
    std::vector<float> values;
    for (int i = 0; i < 8; ++i) {
      const std::size_t before = target->writes.size();
      player.Step();
      writesPerFrame.push_back(target->writes.size() - before);
      if (target->writes.size() > before) values.push_back(target->writes.back());
    }
    // Frames 1 to 3 write 0, 1/3 and 2/3. Frame 4 ends the cycle without a write, frames 5 and 6
    // belong to the second cycle, frame 7 ends that one, and frame 8 is in the third.
    EXPECT_EQ(writesPerFrame, (std::vector<std::size_t>{1, 1, 1, 0, 1, 1, 0, 1}));
    ASSERT_EQ(values.size(), 6u);
    EXPECT_NEAR(values[1], 1.0f / 3.0f, 1e-5f);
    // Index 3 is frame 5, because the silent frame 4 added no value. One frame into its second
    // cycle PingPong has come down from 1 to 2/3, while Loop has gone up from 0 to 1/3.
    EXPECT_NEAR(values[3], row.secondCycle, 1e-5f);
    EXPECT_EQ(recorder.log, Log{"started"});
    // A looping tween does not end by itself. Left running, it would be restarted by the next
    // row's set_LoopType, and the extra notifications would break that row's log.
    tween->Stop();
  }
}

TEST_F(dfTweenComponentTest, ChangingHowItRunsRestartsIt) {
  tween->Play();
  Steps(2);
  tween->Pause();
  // A paused tween still counts as playing, which is why the setter below restarts it.
  EXPECT_TRUE(tween->get_IsPlaying());
  tween->set_EndValue(4.0f);
  EXPECT_EQ(recorder.log, (Log{"started", "paused", "stopped", "started"}));
  // The restart does not carry the pause over: the tween is back in Started, as after a fresh
  // Play.
  EXPECT_EQ(tween->get_State(), dfTweenState::Started);

  recorder.log.clear();
  tween->set_EasingType(dfEasingType::QuadEaseIn);
  tween->set_LoopType(dfTweenLoopType::Loop);
  tween->set_StartValue(1.0f);
  // Each of the three setters restarts the tween by itself, at once and without a frame between
  // them; the changes are not gathered into one restart.
  EXPECT_EQ(recorder.log, (Log{"stopped", "started", "stopped", "started", "stopped", "started"}));

  // Settings that do not change how it runs leave it alone.
  recorder.log.clear();
  tween->set_StartDelay(2.0f);
  tween->set_Length(3.0f);
  tween->set_SyncEndToTarget(true);
  EXPECT_TRUE(recorder.log.empty());
}

TEST_F(dfTweenComponentTest, PauseKeepsTheClockRunning) {
  tween->Play();
  Steps(2);  // playing, 0.125 s into the cycle
  tween->Pause();
  // The second Pause is ignored, so the log below holds a single "paused".
  tween->Pause();
  Steps(6);
  // The value stays where the pause caught it: 0.125 s of 0.5 s is 0.25.
  EXPECT_EQ(target->writes.back(), 0.25f);
  tween->Resume();
  // By now the clock has counted the six paused frames and this one, 0.125 + 7 * 0.125 = 1 s,
  // which is past the 0.5 s length. The first frame after Resume therefore writes the end and
  // finishes the tween.
  player.Step();
  EXPECT_EQ(recorder.log, (Log{"started", "paused", "resumed", "stopped", "completed"}));
  EXPECT_EQ(target->Amount, 1.0f);

  // Resumed while waiting out its delay: the rest of the delay is skipped.
  recorder.log.clear();
  tween->set_StartDelay(10.0f);
  tween->Play();
  tween->Pause();
  tween->Resume();
  EXPECT_EQ(tween->get_State(), dfTweenState::Playing);
}

TEST_F(dfTweenComponentTest, StartDelayHoldsTheStartValueOnRealTime) {
  // With the game's time stopped, the delay can run out only if it is measured in real time.
  engine::Time::set_timeScale(0.0f);
  target->Amount = 7.0f;
  tween->set_StartDelay(0.5f);
  tween->Play();
  EXPECT_EQ(recorder.log, Log{"started"});
  // The start value is written by Play itself, before the delay begins to run.
  EXPECT_EQ(target->Amount, 0.0f);
  // 0.5 s is four frames, and the tween is still waiting after the fourth; the fifth turns it to
  // Playing.
  Steps(4);
  EXPECT_EQ(tween->get_State(), dfTweenState::Started);
  player.Step();
  EXPECT_EQ(tween->get_State(), dfTweenState::Playing);
  // The time scale is static and not part of the fixture, so the test puts it back itself.
  engine::Time::set_timeScale(1.0f);
}

TEST_F(dfTweenComponentTest, StartAndEndResolveAgainstTheMember) {
  const struct {
    bool syncStart, startOffset, syncEnd, endOffset;
    float start, end;
  } rows[] = {
      {false, false, false, false, 0.0f, 1.0f}, {true, false, false, false, 5.0f, 1.0f},
      {false, true, false, false, 5.0f, 1.0f},  {false, false, true, false, 0.0f, 5.0f},
      {false, false, false, true, 0.0f, 6.0f},  {true, true, true, true, 5.0f, 5.0f},
  };
  tween->set_StartValue(0.0f);
  tween->set_EndValue(1.0f);
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.syncStart << row.startOffset << row.syncEnd << row.endOffset);
    // Needed in every row, since the previous one left the member at its end value and Play
    // resolves start and end against what it finds there.
    target->Amount = 5.0f;
    tween->set_SyncStartToTarget(row.syncStart);
    tween->set_StartIsOffset(row.startOffset);
    tween->set_SyncEndToTarget(row.syncEnd);
    tween->set_EndIsOffset(row.endOffset);
    // With no length the end is reached in the first frame, so the start can be read right after
    // Play and the end after one step.
    tween->set_Length(0.0f);
    tween->Play();
    EXPECT_EQ(target->Amount, row.start);
    player.Step();
    EXPECT_EQ(target->Amount, row.end);
  }
}

TEST_F(dfTweenComponentTest, LengthsAndResetEdgeCases) {
  tween->set_Length(-2.0f);
  // The setter raises a negative length to 0, whereas Create below keeps the -2 it was given.
  // Playing copes with that: the first frame writes the end and stops.
  EXPECT_EQ(tween->get_Length(), 0.0f);
  dfTweenFloat* created = dfTweenFloat::Create<dfTweenFloat>(target, u"Amount", 0.0f, 3.0f, -2.0f);
  EXPECT_EQ(created->get_Length(), -2.0f);
  created->Play();
  player.Step();
  EXPECT_EQ(target->Amount, 3.0f);
  EXPECT_EQ(created->get_State(), dfTweenState::Stopped);

  // Reset never played: the notification, nothing written.
  target->writes.clear();
  tween->Reset();
  EXPECT_EQ(recorder.log, Log{"reset"});
  EXPECT_TRUE(target->writes.empty());
  // Reset while running writes the start back and raises no stop.
  tween->set_StartValue(2.0f);
  tween->set_Length(1.0f);
  tween->Play();
  // Three frames bring the value a quarter of the way from 2 to 1, to 1.75, so a return to 2 can
  // only come from Reset.
  Steps(3);
  recorder.log.clear();
  tween->Reset();
  EXPECT_EQ(target->Amount, 2.0f);
  EXPECT_EQ(recorder.log, Log{"reset"});
}

TEST_F(dfTweenComponentTest, AnOvershootingEasingReachesTheValueUnclamped) {
  // Without a curve the easing's result is used as it comes. A back easing first moves away from
  // the end, so a quarter of the way in the value is below the start.
  tween->set_AnimationCurve(std::nullopt);
  tween->set_EasingType(dfEasingType::BackEaseIn);
  tween->Play();
  Steps(2);
  EXPECT_LT(target->Amount, 0.0f);

  // The default curve holds values outside its keys at its end keys.
  tween->set_AnimationCurve(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
  tween->Play();
  Steps(2);
  // At the same point in the cycle the easing's result is still negative, but it now passes
  // through the curve, which turns it into 0.
  EXPECT_EQ(target->Amount, 0.0f);
}

TEST_F(dfTweenComponentTest, PlayingNeedsAnEnabledActiveTweenAndAValidTarget) {
  tween->Play();
  tween->set_enabled(false);  // stops it
  recorder.log.clear();
  // Playing a disabled tween, or one on an inactive object, is ignored without an exception or a
  // notification. A bad target, further down, throws instead.
  tween->Play();
  EXPECT_EQ(tween->get_State(), dfTweenState::Stopped);
  EXPECT_TRUE(recorder.log.empty());
  tween->set_enabled(true);
  target->gameObject()->SetActive(false);
  tween->Play();
  EXPECT_EQ(tween->get_State(), dfTweenState::Stopped);
  target->gameObject()->SetActive(true);

  tween->set_Target(std::nullopt);
  EXPECT_THROW(tween->Play(), NullReferenceException);
  tween->set_Target(dfComponentMemberInfo(target, u"Missing"));
  try {
    tween->Play();
    ADD_FAILURE() << "an unknown member played";
  } catch (const InvalidOperationException& error) {
    // The message carries the object's path from the root, so that the faulty tween can be found
    // in the scene.
    EXPECT_NE(std::string(error.what()).find("root/child"), std::string::npos) << error.what();
  }
  EXPECT_EQ(tween->get_State(), dfTweenState::Stopped);

  EXPECT_THROW(dfTweenFloat::Create<dfTweenFloat>(nullptr, u"Amount", 0.0f, 1.0f, 1.0f), ArgumentNullException);
  EXPECT_THROW(dfTweenFloat::Create<dfTweenFloat>(target, u"", 0.0f, 1.0f, 1.0f), ArgumentNullException);
  // A member of another type: the read for an offset fails.
  tween->set_Target(dfComponentMemberInfo(target, u"Place"));
  tween->set_StartIsOffset(true);
  EXPECT_THROW(tween->Play(), InvalidCastException);
  EXPECT_EQ(tween->get_State(), dfTweenState::Stopped);
}

TEST_F(dfTweenComponentTest, AutoRunPlaysOnceAtStart) {
  dfTweenFloat* automatic = target->gameObject()->AddComponent<dfTweenFloat>();
  automatic->set_Target(dfComponentMemberInfo(target, u"Amount"));
  // Set before the first frame of the new component, because AutoRun is acted on at its start.
  automatic->set_AutoRun(true);
  player.Step();
  EXPECT_NE(automatic->get_State(), dfTweenState::Stopped);
  // The space at the front is the separator after the tween's name, which has not been set here.
  EXPECT_EQ(tween->ToString(), u" (child.Watched)");
  EXPECT_EQ(dfTweenComponentBase::GetPath(target->transform()), u"root/child");
}

TEST(dfValueTweens, EvaluateAndOffsetEachValueType) {
  using engine::Color;
  using engine::Color32;
  const dfTweenFloat f;
  EXPECT_EQ(f.Evaluate(2.0f, 4.0f, 0.5f), 3.0f);
  // Floats are not held to the range: 2 + (4 - 2) * 1.5 = 5. Overshooting easings depend on this.
  EXPECT_EQ(f.Evaluate(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_EQ(f.Offset(2.0f, 4.0f), 6.0f);

  const dfTweenColor c;
  EXPECT_EQ(c.Evaluate(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 1.2f), Color(1.2f, 1.2f, 1.2f, 1.2f));
  EXPECT_EQ(c.Offset(Color(0.5f, 0, 0, 1), Color(0.75f, 0, 0, 0.5f)), Color(1.25f, 0, 0, 1.5f));

  const dfTweenColor32 c32;
  // Here the factor 1.2 is held at 1. Limiting the channels alone would not do, since 100 would
  // become 120, which still fits in a byte.
  EXPECT_EQ(c32.Evaluate(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 1.2f), Color32(200, 100, 50, 255));
  // Channels saturate instead of wrapping: 200 + 100 gives 255, not 44.
  EXPECT_EQ(c32.Offset(Color32(200, 0, 0, 255), Color32(100, 0, 0, 0)), Color32(255, 0, 0, 255));

  const struct {
    float from, to, t, expected;
  } angles[] = {{350, 10, 0.5f, 360}, {350, 10, 0.25f, 355}, {10, 350, 0.5f, 0}, {0, 180, 0.5f, 90}, {90, 90, 1, 90}};
  for (const auto& row : angles) {
    SCOPED_TRACE(testing::Message() << row.from << " -> " << row.to);
    EXPECT_FLOAT_EQ(dfTweenRotation::LerpAngle(row.from, row.to, row.t), row.expected);
  }
  const dfTweenRotation r;
  const engine::Quaternion mid = r.Evaluate(engine::Quaternion::Euler(0, 350, 0), engine::Quaternion::Euler(0, 10, 0), 0.5f);
  EXPECT_NEAR(engine::Quaternion::Angle(mid, engine::Quaternion::identity), 0.0f, 1e-2f);
  const engine::Quaternion a = engine::Quaternion::Euler(0, 90, 0);
  const engine::Quaternion b = engine::Quaternion::Euler(90, 0, 0);
  // Rotations do not commute, so two different axes are used to pin the order: the first argument
  // stands on the left.
  EXPECT_EQ(r.Offset(a, b), a * b);

  const dfTweenVector2 v2;
  EXPECT_EQ(v2.Evaluate(engine::Vector2(0, 0), engine::Vector2(2, 4), 1.5f), engine::Vector2(3, 6));
  const dfTweenVector3 v3;
  EXPECT_EQ(v3.Offset(engine::Vector3(1, 2, 3), engine::Vector3(1, 1, 1)), engine::Vector3(2, 3, 4));
  const dfTweenVector4 v4;
  EXPECT_EQ(v4.Evaluate(engine::Vector4(0, 0, 0, 0), engine::Vector4(2, 4, 6, 8), 0.25f), engine::Vector4(0.5f, 1, 1.5f, 2));
}

}  // namespace

namespace {

// A copied object (a prefab's instance) carries its tween: the settings come along, the
// target is the copy's own member, the copy starts stopped, and playing either one
// leaves the other's member alone.
TEST_F(dfTweenComponentTest, ACopiedTweenDrivesTheCopysMemberWithTheSameSettings) {
  tween->set_TweenName(u"Grow");
  tween->set_LoopType(dfTweenLoopType::PingPong);
  tween->set_StartDelay(0.25f);
  tween->JumpToEndOnStop = true;
  tween->Play();
  engine::GameObject* copy = engine::Object::Instantiate(*object);
  engine::Transform* copiedChild = copy->transform()->Find("child");
  ASSERT_NE(copiedChild, nullptr);
  auto* copied = copiedChild->GetComponent<dfTweenFloat>();
  ASSERT_NE(copied, nullptr) << "the copy has its tween";
  auto* copiedTarget = copiedChild->GetComponent<Target>();
  ASSERT_NE(copiedTarget, nullptr);
  EXPECT_EQ(copied->get_TweenName(), u"Grow");
  EXPECT_EQ(copied->get_LoopType(), dfTweenLoopType::PingPong);
  EXPECT_FLOAT_EQ(copied->get_StartDelay(), 0.25f);
  EXPECT_FLOAT_EQ(copied->get_Length(), 0.5f);
  EXPECT_TRUE(copied->JumpToEndOnStop);
  EXPECT_FLOAT_EQ(copied->get_EndValue(), 1.0f);
  EXPECT_EQ(copied->get_State(), dfTweenState::Stopped) << "a copy of a playing tween starts stopped";
  ASSERT_NE(copied->get_Target(), nullptr);
  EXPECT_EQ(copied->get_Target()->Component.get(), copiedTarget) << "the copy's own member";

  // The original has to be stopped first, or the steps below would add to its writes. The list is
  // cleared after that because stopping with JumpToEndOnStop can itself write the end value.
  tween->Stop();
  target->writes.clear();
  // Playing once without a delay lets the copy finish in five steps, four for its 0.5 s and one to
  // begin.
  copied->set_LoopType(dfTweenLoopType::Once);
  copied->set_StartDelay(0.0f);
  copied->Play();
  Steps(5);
  EXPECT_FLOAT_EQ(copiedTarget->Amount, 1.0f);
  EXPECT_TRUE(target->writes.empty()) << "the original's member is not the copy's";
}

}  // namespace
