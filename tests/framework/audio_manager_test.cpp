#include "framework/audio_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "framework/scene_utils.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

std::shared_ptr<SoundLibrary> Library(int tracks, float trackLength = 3.0f) {
  auto library = std::make_shared<SoundLibrary>();
  for (int i = 0; i < tracks; ++i) {
    library->AddMusic(SoundEntry(AudioClip::Create("track" + std::to_string(i), trackLength), u"music"));
  }
  library->AddSound(SoundEntry(AudioClip::Create("step", 1.0f), u"step", 0.5f, 0.2f, 0.1f));
  library->AddSound(SoundEntry(AudioClip::Create("bell", 2.0f), u"bell"));
  return library;
}

class AudioManagerTest : public testing::Test {
 protected:
  AudioManagerTest() : player([] {
    engine::PlayerOptions options;
    options.frameStep = 0.5;
    return options;
  }()) { engine::Random::InitState(7); }

  AudioManager* Make(int poolSize) {
    engine::GameObject* object = engine::GameObject::Create("audio");
    object->SetActive(false);
    music = engine::GameObject::Create("music", object->transform())->AddComponent<AudioSource>();
    auto* audio = object->AddComponent<AudioManager>();
    audio->set_PoolSize(poolSize);
    audio->set_MusicSource(music);
    object->SetActive(true);
    return audio;
  }

  // Names of the tracks the music source plays, one per start.
  std::vector<std::string> Playlist(AudioManager* audio, int frames) {
    std::vector<std::string> played;
    int lastCount = music->playCount();
    for (int i = 0; i < frames; ++i) {
      player.Step();
      if (music->playCount() != lastCount) {
        lastCount = music->playCount();
        played.push_back(music->clip()->name());
      }
    }
    (void)audio;
    return played;
  }

  engine::Player player;
  AudioSource* music = nullptr;
};

TEST_F(AudioManagerTest, PoolSizeIsClamped) {
  const struct {
    int requested;
    std::size_t created;
  } rows[] = {{0, 1}, {-3, 1}, {5, 5}, {40, 32}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.requested);
    AudioManager* audio = Make(row.requested);
    EXPECT_EQ(audio->GetPool().size(), row.created);
    engine::Object::DestroyImmediate(audio->gameObject());
  }
}

TEST_F(AudioManagerTest, PlaysByNameWithinTheRandomRangesOnPooledSources) {
  AudioManager* audio = Make(4);
  audio->SetLibrary(Library(0), 1, true);
  audio->set_EffectsVolume(0.5f);
  std::set<AudioSource*> used;
  for (int i = 0; i < 4; ++i) {
    const SoundEntry* entry = audio->GetSound(u"step");
    ASSERT_NE(entry, nullptr);
    AudioSource* source = audio->Play(entry, false, nullptr, 0.0f);
    ASSERT_NE(source, nullptr);
    used.insert(source);
    // entry volume 0.5, variation 0.2, effects volume 0.5
    EXPECT_GE(source->volume(), 0.5f * 0.8f * 0.5f - 1e-6f);
    EXPECT_LE(source->volume(), 0.5f * 1.2f * 0.5f + 1e-6f);
    EXPECT_GE(source->pitch(), 0.9f - 1e-6f);
    EXPECT_LE(source->pitch(), 1.1f + 1e-6f);
    EXPECT_TRUE(source->isPlaying());
  }
  EXPECT_EQ(used.size(), 4u);  // each sound took a free source of its own
  EXPECT_TRUE(audio->IsPlayingClip(u"step"));

  engine::Debug::SetEchoToStderr(false);
  EXPECT_EQ(audio->Play(audio->GetSound(u"bell"), false, nullptr, 0.0f), nullptr);  // all busy: dropped
  EXPECT_EQ(audio->GetSound(u"no such sound"), nullptr);

  player.RunFrames(4);  // two seconds: the sweep frees ended sources
  EXPECT_TRUE(audio->GetTracked().empty());
  EXPECT_NE(audio->Play(audio->GetSound(u"bell"), false, nullptr, 0.0f), nullptr);
}

TEST_F(AudioManagerTest, BusyTargetGetsAOneShotWithoutASecondRecord) {
  AudioManager* audio = Make(1);
  audio->SetLibrary(Library(0), 1, true);
  AudioSource* target = engine::GameObject::Create("radio")->AddComponent<AudioSource>();
  audio->Play(audio->GetSound(u"bell"), false, target, 0.0f);
  audio->Play(audio->GetSound(u"bell"), false, target, 0.0f);
  EXPECT_EQ(audio->GetTracked().size(), 1u);
  EXPECT_EQ(target->oneShots().size(), 1u);
  audio->StopSourceOn(target);
  EXPECT_TRUE(audio->GetTracked().empty());
  EXPECT_FALSE(target->isPlaying());
}

// The journal's looping sound ends with a fade-out, which stopped the source behind the
// manager's back: the sweep kept every looping record busy, so each opening of the book
// took a pool source for good and the shelter's sounds were soon dropped. However a loop
// ends, its source is free again after the sweep; a paused sound keeps its source.
TEST_F(AudioManagerTest, AnEndedLoopFreesItsSourceAndAPausedSoundKeepsIt) {
  const struct {
    const char* how;
    void (*end)(AudioManager&, AudioSource&);
  } rows[] = {
      {"faded out", [](AudioManager& audio, AudioSource& source) { audio.FadeOut(&source, 1.0f); }},
      {"stopped on the source", [](AudioManager&, AudioSource& source) { source.Stop(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.how);
    AudioManager* audio = Make(1);
    audio->SetLibrary(Library(0), 1, true);
    for (int round = 0; round < 3; ++round) {
      AudioSource* loop = audio->Play(audio->GetSound(u"bell"), true, nullptr, 0.0f);
      ASSERT_NE(loop, nullptr) << "round " << round << ": the pool's one source is still held";
      player.RunFrames(6);  // three seconds: a loop outlasts its clip's length
      EXPECT_TRUE(loop->isPlaying());
      EXPECT_EQ(audio->GetTracked().size(), 1u);
      row.end(*audio, *loop);
      player.RunFrames(6);
      EXPECT_FALSE(loop->isPlaying());
      EXPECT_TRUE(audio->GetTracked().empty());
    }
    engine::Object::DestroyImmediate(audio->gameObject());
  }

  AudioManager* audio = Make(1);
  audio->SetLibrary(Library(0), 1, true);
  AudioSource* bell = audio->Play(audio->GetSound(u"bell"), false, nullptr, 0.0f);
  ASSERT_NE(bell, nullptr);
  audio->SetPaused(true);
  player.RunFrames(8);  // four seconds paused, past the clip's length
  EXPECT_EQ(audio->GetTracked().size(), 1u);
  ASSERT_NE(bell->clip(), nullptr);
  audio->SetPaused(false);
  EXPECT_TRUE(bell->isPlaying()) << "the paused bell resumes";
}

// The sweep runs once a second; a short sound that has ended gives its source back when
// the next sound asks for one, so clicks and page turns in quick succession all play.
TEST_F(AudioManagerTest, AShortSoundThatEndedFreesItsSourceForTheNextAtOnce) {
  AudioManager* audio = Make(1);
  auto library = Library(0);
  library->AddSound(SoundEntry(AudioClip::Create("click", 0.2f), u"click"));
  audio->SetLibrary(library, 1, true);
  player.Step();  // the sweep starts its first second
  AudioSource* first = audio->Play(audio->GetSound(u"click"), false, nullptr, 0.0f);
  ASSERT_NE(first, nullptr);
  engine::Debug::SetEchoToStderr(false);
  EXPECT_EQ(audio->Play(audio->GetSound(u"click"), false, nullptr, 0.0f), nullptr) << "still playing: busy";
  player.Step();  // half a second: the click is over, the sweep has not run
  ASSERT_FALSE(first->isPlaying());
  EXPECT_EQ(audio->Play(audio->GetSound(u"click"), false, nullptr, 0.0f), first);
}

TEST_F(AudioManagerTest, PlaylistOrders) {
  struct Row {
    int mode;
    int tracks;
    int frames;
  };
  const Row rows[] = {{1, 3, 30}, {2, 3, 40}, {3, 3, 30}, {4, 3, 60}, {4, 1, 30}, {4, 0, 10}};
  for (const Row& row : rows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode) + ", tracks " + std::to_string(row.tracks));
    AudioManager* audio = Make(1);
    audio->SetLibrary(Library(row.tracks), row.mode, true);
    const std::vector<std::string> played = Playlist(audio, row.frames);
    switch (row.mode) {
      case 1:
        EXPECT_EQ(played, (std::vector<std::string>{"track0", "track1", "track2"}));
        break;
      case 2:
        ASSERT_GE(played.size(), 5u);
        EXPECT_EQ(played[3], "track0");
        EXPECT_EQ(played[4], "track1");
        break;
      case 3:
        EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 3u);
        EXPECT_EQ(played.size(), 3u);
        break;
      case 4:
        if (row.tracks == 3) {
          ASSERT_GE(played.size(), 6u);
          for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]);
        } else if (row.tracks == 1) {
          EXPECT_GE(played.size(), 3u);  // the one track repeats
        } else {
          EXPECT_TRUE(played.empty());
        }
        break;
    }
    engine::Object::DestroyImmediate(audio->gameObject());
  }
}

TEST_F(AudioManagerTest, ShuffledRepeatTakesOneDrawPerChoice) {
  // Each start draws once for the choice, then once each for the entry's volume and pitch.
  constexpr int kStepsPerStart = 3;
  for (const int tracks : {1, 2, 3}) {
    SCOPED_TRACE("tracks " + std::to_string(tracks));
    AudioManager* audio = Make(1);
    engine::Random::InitState(11);
    audio->SetLibrary(Library(tracks), 4, true);
    const std::size_t starts = Playlist(audio, 30).size();
    ASSERT_GE(starts, 3u);
    const engine::Random::State after = engine::Random::state();
    engine::Random::InitState(11);
    for (std::size_t i = 0; i < starts * kStepsPerStart; ++i) engine::Random::value();
    EXPECT_EQ(after, engine::Random::state());
    engine::Object::DestroyImmediate(audio->gameObject());
  }
}

TEST_F(AudioManagerTest, PauseDelaysTheNextTrack) {
  AudioManager* audio = Make(1);
  audio->SetLibrary(Library(2, 4.0f), 1, true);
  player.RunFrames(3);
  ASSERT_EQ(music->clip()->name(), "track0");
  audio->TogglePause();
  EXPECT_TRUE(audio->IsPaused());
  player.RunFrames(20);  // ten seconds paused
  audio->TogglePause();
  player.RunFrames(4);
  EXPECT_EQ(music->clip()->name(), "track0");
  player.RunFrames(6);
  EXPECT_EQ(music->clip()->name(), "track1");
}

TEST_F(AudioManagerTest, SetPausedReachesTheAskedStateWhateverItWasBefore) {
  AudioManager* audio = Make(1);
  audio->SetLibrary(Library(2, 4.0f), 1, true);
  player.RunFrames(1);
  ASSERT_TRUE(music->isPlaying());
  // Asked twice, it pauses once: a toggle would have resumed the music.
  audio->SetPaused(true);
  audio->SetPaused(true);
  EXPECT_TRUE(audio->IsPaused());
  EXPECT_FALSE(music->isPlaying());
  audio->SetPaused(false);
  audio->SetPaused(false);
  EXPECT_FALSE(audio->IsPaused());
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioManagerTest, FadesMuteAndVolumesActOnTheRightChannel) {
  AudioManager* audio = Make(2);
  audio->SetLibrary(Library(1, 100.0f), 2, true);
  player.RunFrames(1);
  ASSERT_TRUE(music->isPlaying());

  audio->SetMusicVolume(0.25f);
  EXPECT_FLOAT_EQ(music->volume(), 0.25f);  // at once on the music
  audio->SetMuted(true);
  EXPECT_TRUE(music->mute());
  AudioSource* effect = audio->Play(audio->GetSound(u"bell"), true, nullptr, 0.0f);
  EXPECT_FALSE(effect->mute());

  audio->FadeOut(music, 2.0f);
  player.RunFrames(6);
  EXPECT_FLOAT_EQ(music->volume(), 0.0f);
  EXPECT_FALSE(music->isPlaying());

  effect->set_volume(0.8f);
  audio->FadeOut(effect, 2.0f);
  player.RunFrames(2);
  const float partway = effect->volume();
  EXPECT_LT(partway, 0.8f);
  EXPECT_GT(partway, 0.0f);
  audio->StopSource(effect);
  player.RunFrames(6);
  EXPECT_FLOAT_EQ(effect->volume(), partway);  // the abandoned fade leaves it there
}

TEST_F(AudioManagerTest, SceneUtilsPlaysAndStopsThroughTheManager) {
  AudioManager* audio = Make(2);
  audio->SetLibrary(Library(0), 1, true);
  AudioSource* source = SceneUtils::PlaySoundByName(u"bell", false, nullptr, 0.0f);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip()->name(), "bell");
  SceneUtils::StopSound(source, false, 0.0f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio->GetTracked().empty());
}

// Scene code names the clip: an entry's own name finds nothing, and of two entries with
// the same clip the first in the library's order plays.
TEST_F(AudioManagerTest, SceneUtilsFindsTheSoundByItsClipName) {
  AudioManager* audio = Make(2);
  auto library = std::make_shared<SoundLibrary>();
  library->AddSound(SoundEntry(AudioClip::Create("button_click", 1.0f), u"button"));
  library->AddSound(SoundEntry(AudioClip::Create("button_click", 3.0f), u"click"));
  audio->SetLibrary(library, 1, false);
  const struct {
    std::u16string_view name;
    bool plays;
  } rows[] = {{u"button_click", true}, {u"button", false}, {u"click", false}, {u"", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.name));
    AudioSource* source = SceneUtils::PlaySoundByName(row.name, false, nullptr, 0.0f);
    EXPECT_EQ(source != nullptr, row.plays);
    if (source == nullptr) continue;
    EXPECT_EQ(source->clip()->name(), "button_click");
    EXPECT_FLOAT_EQ(source->clip()->length(), 1.0f);
    SceneUtils::StopSound(source, false, 0.0f);
  }
}

}  // namespace
