#include "ui/tweens/df_sprite_animation.h"

#include <gtest/gtest.h>

#include "engine/reflection.h"
#include "tween_test_support.h"
#include "ui/controls/df_sprite.h"

namespace {

// Records the frame index (the sprite names are "0" .. "4") of every frame step.
class FrameProbe : public engine::Behaviour {
 public:
  std::u16string shown;
  std::vector<int> writes;
  std::u16string get_Shown() const { return shown; }
  void set_Shown(std::u16string value) {
    shown = value;
    writes.push_back(shown.empty() ? -1 : shown[0] - u'0');
  }
};

}  // namespace

ENGINE_REFLECT(FrameProbe, engine::Behaviour) { r.Property("Shown", &FrameProbe::get_Shown, &FrameProbe::set_Shown); }

namespace {

using tweentest::Recorder;

class dfSpriteAnimationTest : public testing::Test {
 protected:
  dfSpriteAnimationTest() : player(tweentest::Options()) {
    engine::GameObject* object = engine::GameObject::Create("animated");
    probe = object->AddComponent<FrameProbe>();
    clip = object->AddComponent<dfAnimationClip>();
    clip->get_Sprites() = {"0", "1", "2", "3", "4"};
    animation = object->AddComponent<dfSpriteAnimation>();
    animation->set_Clip(clip);
    animation->set_Target(dfComponentMemberInfo(probe, u"Shown"));
    for (auto [event, name] : {std::pair{&animation->TweenStarted, "started"}, {&animation->TweenStopped, "stopped"},
                               {&animation->TweenPaused, "paused"}, {&animation->TweenResumed, "resumed"},
                               {&animation->TweenReset, "reset"}, {&animation->TweenCompleted, "completed"}}) {
      recorder.Listen(*event, name);
    }
    player.Step();
  }
  // The index shown after each of `frames` frames (1/8 s each).
  std::vector<int> Run(int frames) {
    std::vector<int> shown;
    for (int i = 0; i < frames; ++i) {
      player.Step();
      shown.push_back(probe->shown.empty() ? -1 : probe->shown[0] - u'0');
    }
    return shown;
  }
  using Log = std::vector<std::string>;

  Recorder recorder;
  engine::Player player;
  FrameProbe* probe = nullptr;
  dfAnimationClip* clip = nullptr;
  dfSpriteAnimation* animation = nullptr;
};

// Halves round to the even index: 1 after 0.125 s, 2 from 0.375 s, 3 after 0.625 s, 4 from 0.875 s.
TEST_F(dfSpriteAnimationTest, FramesFollowTheElapsedShareOfTheLength) {
  const struct {
    dfTweenLoopType loop;
    dfPlayDirection direction;
    int first;
    std::vector<int> frames;  // after each of ten frames
  } rows[] = {
      {dfTweenLoopType::Loop, dfPlayDirection::Forward, 0, {0, 1, 2, 2, 2, 3, 4, 0, 0, 1}},
      {dfTweenLoopType::Loop, dfPlayDirection::Reverse, 4, {4, 3, 2, 2, 2, 1, 0, 4, 4, 3}},
      {dfTweenLoopType::PingPong, dfPlayDirection::Forward, 0, {0, 1, 2, 2, 2, 3, 4, 4, 4, 3}},
      {dfTweenLoopType::Once, dfPlayDirection::Forward, 0, {0, 1, 2, 2, 2, 3, 4, 4, 4, 4}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(row.loop) << "/" << static_cast<int>(row.direction));
    animation->set_LoopType(row.loop);
    animation->set_Direction(row.direction);
    animation->Play();
    EXPECT_EQ(probe->shown, std::u16string(1, static_cast<char16_t>(u'0' + row.first)));
    EXPECT_EQ(Run(10), row.frames);
    animation->Stop();
  }
}

TEST_F(dfSpriteAnimationTest, OnceCompletesWithoutAnotherFrame) {
  animation->set_LoopType(dfTweenLoopType::Once);
  animation->Play();
  Run(8);
  EXPECT_FALSE(animation->get_IsPlaying());
  EXPECT_EQ(recorder.log, (Log{"started", "completed"}));
  // The accessor first puts the member's own (empty) value back.
  EXPECT_EQ(probe->writes, (std::vector<int>{-1, 0, 1, 2, 3, 4}));
}

TEST_F(dfSpriteAnimationTest, PausingKeepsTheClockRunning) {
  animation->Play();
  Run(2);
  animation->Pause();
  animation->Pause();
  animation->set_IsPaused(true);
  const std::vector<int> paused = Run(16);
  EXPECT_EQ(paused, std::vector<int>(16, 1));
  animation->Resume();
  // Two seconds have passed: the first step wraps to the start.
  EXPECT_EQ(Run(1), std::vector<int>{0});
  EXPECT_EQ(recorder.log, (Log{"started", "paused", "paused", "resumed"}));
}

TEST_F(dfSpriteAnimationTest, StopResetAndTheLengthFloor) {
  animation->set_Length(0.01f);
  EXPECT_EQ(animation->get_Length(), dfSpriteAnimation::kMinLength);
  animation->set_Length(1.0f);

  // Reset on an idle animation shows the first sprite and raises nothing.
  // A string, not a literal: g++ 12 at -O3 misreads a literal assigned to a string as
  // overlapping copies (-Wrestrict).
  probe->shown = std::u16string(u"3");
  animation->Reset();
  EXPECT_EQ(probe->shown, u"0");
  EXPECT_TRUE(recorder.log.empty());

  animation->JumpToEndOnStop = true;
  animation->PlayReverse();
  Run(2);
  animation->Stop();
  EXPECT_EQ(probe->shown, u"4");
  EXPECT_EQ(recorder.log, (Log{"started", "stopped"}));

  // A clip without sprites starts nothing.
  recorder.log.clear();
  clip->get_Sprites().clear();
  animation->Play();
  EXPECT_FALSE(animation->get_IsPlaying());
  EXPECT_TRUE(recorder.log.empty());
}

TEST_F(dfSpriteAnimationTest, ItDrivesASpritesName) {
  dfSprite* sprite = engine::GameObject::Create("sprite")->AddComponent<dfSprite>();
  animation->set_Target(dfComponentMemberInfo(sprite, u"SpriteName"));
  animation->Play();
  EXPECT_EQ(sprite->get_SpriteName(), "0");
  Run(2);
  EXPECT_EQ(sprite->get_SpriteName(), "1");
  animation->set_Target(dfComponentMemberInfo(sprite, u"Missing"));
  animation->Stop();
  EXPECT_THROW(animation->Play(), InvalidOperationException);
}

}  // namespace
