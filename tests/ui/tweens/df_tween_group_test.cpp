#include "ui/tweens/df_tween_group.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tween_test_support.h"
#include "ui/tweens/df_value_tweens.h"

namespace {

using tweentest::kFrame;
using tweentest::Recorder;
using tweentest::Target;

struct GroupWorld {
  GroupWorld() : player(tweentest::Options()) {
    object = engine::GameObject::Create("group");
    target = object->AddComponent<Target>();
    group = object->AddComponent<dfTweenGroup>();
    recorder.Listen(group->TweenStarted, "started");
    recorder.Listen(group->TweenStopped, "stopped");
    recorder.Listen(group->TweenReset, "reset");
    recorder.Listen(group->TweenCompleted, "completed");
  }

  // A linear 0 -> 1 tween of Target::Amount lasting `length` seconds.
  dfTweenFloat* AddTween(float length, const char* name = "tween") {
    engine::GameObject* holder = engine::GameObject::Create(name, object->transform());
    Target* own = holder->AddComponent<Target>();
    dfTweenFloat* tween = dfTweenFloat::Create<dfTweenFloat>(own, u"Amount", 0.0f, 1.0f, length);
    group->Tweens.emplace_back(tween);
    return tween;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) player.Step();
  }

  Recorder recorder;
  engine::Player player;
  engine::GameObject* object = nullptr;
  Target* target = nullptr;
  dfTweenGroup* group = nullptr;
};

class dfTweenGroupTest : public testing::Test, public GroupWorld {};

TEST_F(dfTweenGroupTest, AnEmptyGroupStartsAndCompletes) {
  const struct {
    dfTweenGroupMode mode;
    std::vector<std::string> atPlay;
  } rows[] = {
      {dfTweenGroupMode::Concurrent, {"started"}},
      {dfTweenGroupMode::Sequence, {"started", "completed"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.mode));
    recorder.log.clear();
    group->Mode = row.mode;
    player.Step();
    group->Play();
    EXPECT_EQ(recorder.log, row.atPlay);
    player.Step();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"started", "completed"}));
    EXPECT_FALSE(group->get_IsPlaying());
  }
}

TEST(dfTweenGroup, PlaysOnRealTimeWhileTheGameIsPaused) {
  // Concurrently both entries start after the delay and the group ends with the longer;
  // in sequence the second starts in the frame the first stops playing.
  const struct {
    dfTweenGroupMode mode;
    int framesToFirstStart;  // frames after Play until an entry plays
    int framesToSecondEnd;   // frames after Play until the group completes
  } rows[] = {
      // The 0.5 s delay is 4 frames; a played tween begins its cycle the next frame and
      // ends it 0.25 s (2 frames) or 0.5 s (4 frames) later, and the group sees it the
      // same frame: concurrently 4 + 1 + 4, in sequence 4 + 1 + 2, then + 1 + 4.
      {dfTweenGroupMode::Concurrent, 4, 9},
      {dfTweenGroupMode::Sequence, 4, 12},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.mode));
    GroupWorld fresh;
    fresh.group->Mode = row.mode;
    fresh.group->set_StartDelay(0.5f);
    dfTweenFloat* first = fresh.AddTween(0.25f, "first");
    dfTweenFloat* second = fresh.AddTween(0.5f, "second");
    engine::Time::set_timeScale(0.0f);
    fresh.player.Step();
    fresh.group->Play();
    const float playedAt = engine::Time::realtimeSinceStartup();
    int frame = 0;
    while (first->get_State() == dfTweenState::Stopped && frame < 40) {
      fresh.player.Step();
      ++frame;
    }
    EXPECT_EQ(frame, row.framesToFirstStart);
    EXPECT_GE(engine::Time::realtimeSinceStartup() - playedAt, 0.5f);
    if (row.mode == dfTweenGroupMode::Concurrent) {
      EXPECT_NE(second->get_State(), dfTweenState::Stopped);
    } else {
      EXPECT_EQ(second->get_State(), dfTweenState::Stopped);
    }
    bool secondStartedWhileFirstPlayed = false;
    while (std::find(fresh.recorder.log.begin(), fresh.recorder.log.end(), "completed") == fresh.recorder.log.end() &&
           frame < 40) {
      fresh.player.Step();
      ++frame;
      if (row.mode == dfTweenGroupMode::Sequence && first->get_IsPlaying() && second->get_IsPlaying()) {
        secondStartedWhileFirstPlayed = true;
      }
    }
    EXPECT_FALSE(secondStartedWhileFirstPlayed);
    EXPECT_EQ(frame, row.framesToSecondEnd);
    EXPECT_EQ(fresh.recorder.log, (std::vector<std::string>{"started", "completed"}));
    engine::Time::set_timeScale(1.0f);
  }
}

TEST_F(dfTweenGroupTest, StopAndResetActOnlyWhilePlaying) {
  dfTweenFloat* tween = AddTween(1.0f);
  group->Stop();
  group->Reset();
  EXPECT_TRUE(recorder.log.empty());

  group->Play();
  Steps(3);
  group->Stop();
  EXPECT_EQ(tween->get_State(), dfTweenState::Stopped);
  group->Play();
  Steps(2);
  group->Reset();
  Steps(20);
  // No completion after either: both ended the group's coroutine.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"started", "stopped", "started", "reset"}));

  // Playing again while playing stops first.
  recorder.log.clear();
  group->Play();
  group->Play();
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"started", "stopped", "started"}));
}

// During its start delay a group plays nothing yet, so stop, reset and play again say
// nothing of the waiting run; but they end it: no entry starts after a stop or a reset,
// and a second play replaces the first run instead of running a second one beside it.
TEST_F(dfTweenGroupTest, AStopOrAReplayDuringTheStartDelayEndsTheWaitingRun) {
  const struct {
    const char* name;
    void (dfTweenGroup::*during)();
    bool plays;  // the entry plays after the delay
    std::vector<std::string> log;
  } rows[] = {
      {"stop", &dfTweenGroup::Stop, false, {"started"}},
      {"reset", &dfTweenGroup::Reset, false, {"started"}},
      {"play again", &dfTweenGroup::Play, true, {"started", "started", "completed"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    GroupWorld fresh;
    fresh.group->set_StartDelay(0.25f);
    dfTweenFloat* tween = fresh.AddTween(0.25f);
    fresh.player.Step();
    fresh.group->Play();
    fresh.Steps(1);
    (fresh.group->*row.during)();
    bool played = false;
    for (int frame = 0; frame < 20; ++frame) {
      fresh.player.Step();
      played = played || tween->get_State() != dfTweenState::Stopped;
    }
    EXPECT_EQ(played, row.plays);
    EXPECT_EQ(fresh.recorder.log, row.log);
  }
}

TEST_F(dfTweenGroupTest, DisabledEntriesAreNeitherPlayedNorAwaited) {
  dfTweenFloat* tween = AddTween(0.5f);
  tween->Disable();
  group->Play();
  EXPECT_EQ(tween->get_State(), dfTweenState::Stopped);
  player.Step();
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"started", "completed"}));
}

TEST_F(dfTweenGroupTest, EnableMatchesTheTweenNameAndDisableTheObjectName) {
  dfTweenFloat* tween = AddTween(1.0f, "holder");
  tween->set_TweenName(u"fade");
  tween->Disable();
  group->EnableTween(u"holder");
  EXPECT_FALSE(tween->enabled());
  group->EnableTween(u"fade");
  EXPECT_TRUE(tween->enabled());
  group->DisableTween(u"fade");
  EXPECT_TRUE(tween->enabled());
  group->DisableTween(u"holder");
  EXPECT_FALSE(tween->enabled());
}

TEST(dfPlayableBase, ToStringJoinsTheTweenNameAndTheObject) {
  engine::Player player(tweentest::Options());
  dfTweenGroup* group = engine::GameObject::Create("panel")->AddComponent<dfTweenGroup>();
  group->set_TweenName(u"show");
  EXPECT_EQ(group->ToString(), u"show - panel");
}

}  // namespace
