/*
 * Plays clips through audio sources under a running player and checks what the sources and the
 * mixer report. The fixture's player advances 0.25 s per frame, and the clip lengths and the delay
 * are multiples of that, so each expected change falls on a whole frame. The fixture builds its
 * player before a test body makes any source.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_mixer.h"
#include "engine/game_object.h"
#include "engine/player.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

class AudioSourceTest : public testing::Test {
 protected:
  AudioSourceTest() : player([] {
    engine::PlayerOptions options;
    options.frameStep = 0.25;
    return options;
  }()) {}
  AudioSource* NewSource() { return engine::GameObject::Create("speaker")->AddComponent<AudioSource>(); }
  engine::Player player;
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthWithTheFrameLoop) {
  AudioSource* source = NewSource();
  source->set_clip(AudioClip::Create("beep", 1.0f));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  player.RunFrames(3);
  EXPECT_TRUE(source->isPlaying());
  // Three frames make 0.75 s of the 1 s clip; the fourth reaches its end.
  player.RunFrames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PitchLoopDelayAndPause) {
  AudioSource* fast = NewSource();
  fast->set_clip(AudioClip::Create("beep", 1.0f));
  fast->set_pitch(2.0f);
  fast->Play();
  AudioSource* looped = NewSource();
  looped->set_clip(AudioClip::Create("hum", 0.5f));
  looped->set_loop(true);
  looped->Play();
  AudioSource* delayed = NewSource();
  delayed->set_clip(AudioClip::Create("late", 0.25f));
  // The first two frames below use up the 0.5 s delay, and the third plays the whole 0.25 s clip.
  delayed->PlayDelayed(0.5f);
  AudioSource* paused = NewSource();
  paused->set_clip(AudioClip::Create("held", 0.5f));
  paused->Play();
  paused->Pause();

  player.RunFrames(2);  // 0.5 s
  EXPECT_FALSE(fast->isPlaying());  // twice as fast: done in half the time
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_TRUE(delayed->isPlaying());
  EXPECT_FLOAT_EQ(delayed->time(), 0.0f);  // still waiting for its delay
  EXPECT_FALSE(paused->isPlaying());
  player.RunFrames(1);
  EXPECT_FALSE(delayed->isPlaying());
  paused->UnPause();
  EXPECT_TRUE(paused->isPlaying());
  EXPECT_FLOAT_EQ(paused->time(), 0.0f);  // no time passed while paused
  // Eight frames are 2 s, four times the length of the looped clip, so it is Stop that ends it.
  player.RunFrames(8);
  EXPECT_TRUE(looped->isPlaying());
  looped->Stop();
  EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainClip) {
  AudioSource* source = NewSource();
  source->set_volume(0.5f);
  // The source's 0.5 times the shot's 0.5 gives the 0.25 checked below.
  source->PlayOneShot(AudioClip::Create("a", 0.25f), 0.5f);
  source->PlayOneShot(AudioClip::Create("b", 0.75f));
  ASSERT_EQ(source->oneShots().size(), 2u);
  EXPECT_FLOAT_EQ(source->oneShots()[0].volume, 0.25f);
  EXPECT_TRUE(source->isPlaying());
  player.RunFrames(1);
  EXPECT_EQ(source->oneShots().size(), 1u);
  player.RunFrames(2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playCount(), 2);
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheMixer) {
  const std::size_t before = engine::AudioMixer::SourceCount();
  AudioSource* source = NewSource();
  EXPECT_EQ(engine::AudioMixer::SourceCount(), before + 1);
  engine::Object::DestroyImmediate(source->gameObject());
  EXPECT_EQ(engine::AudioMixer::SourceCount(), before);
  // A frame after the destroy would reach the source if the mixer still listed it.
  player.RunFrames(1);
}

// exit() while a scene holds sources: the scenes' statics were made before the mixer's
// and so are destroyed after it; the sources they destroy must not reach the dead mixer.
TEST_F(AudioSourceTest, ExitWhileScenesHoldSourcesIsClean) {
  // The block runs in a child process, so std::exit ends that one and not the test run; a crash in
  // its static destructors would change the exit code.
  EXPECT_EXIT(
      {
        NewSource()->set_clip(AudioClip::Create("hum", 1.0f));
        NewSource()->Play();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
