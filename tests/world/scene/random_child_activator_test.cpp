#include "world/scene/random_child_activator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "framework/audio_manager.h"
#include "framework/sound_library.h"
#include "ui/controls/df_sprite.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector3;

class RandomChildActivatorTest : public testing::Test {
 protected:
  RandomChildActivatorTest() {
    engine::Debug::SetEchoToStderr(false);
    token = engine::Debug::AddListener([this](engine::LogType type, const std::string& text) {
      if (type != engine::LogType::Log) problems.push_back(text);
    });
    engine::Random::InitState(17);
    sprite = scene.Add<dfSprite>(0, 0, 20, 20, nullptr, "runner");
  }
  ~RandomChildActivatorTest() override {
    engine::Debug::RemoveListener(token);
    engine::Debug::SetEchoToStderr(true);
  }

  // A switched-off path of two nodes at height y, from x 0 to 10.
  engine::Ref<WaypointPath> Path(float y) {
    auto* path = engine::GameObject::Create("Path")->AddComponent<WaypointPath>();
    path->CreateNode({0, y, 0});
    path->CreateNode({10, y, 0});
    path->gameObject()->SetActive(false);
    return engine::Ref<WaypointPath>(path);
  }
  RandomChildActivator* Runner() {
    auto* runner = sprite->gameObject()->AddComponent<RandomChildActivator>();
    runner->mirroredPaths = {Path(0.0f)};
    runner->plainPaths = {Path(5.0f), Path(6.0f)};
    return runner;
  }
  // Frames until the pass ends, the runner's position in each.
  int RunPass(RandomChildActivator* runner, std::vector<Vector3>* positions = nullptr) {
    int frames = 0;
    do {
      scene.Frame();
      ++frames;
      if (positions != nullptr) positions->push_back(runner->transform()->position());
    } while (runner->get_Running() && frames < 1000);
    return frames;
  }

  uitest::UiScene scene;
  dfSprite* sprite = nullptr;
  engine::Debug::ListenerToken token = 0;
  std::vector<std::string> problems;
};

TEST_F(RandomChildActivatorTest, APassCrossesItsPathInItsDuration) {
  RandomChildActivator* runner = Runner();
  std::vector<Vector3> positions;
  const int frames = RunPass(runner, &positions);
  // 5 s at 60 frames a second.
  EXPECT_NEAR(frames, 300, 2);
  EXPECT_FALSE(runner->get_Running());
  EXPECT_EQ(runner->get_CurrentPath(), nullptr);
  // The frame that ends the pass does not place it: it stays just short of the end.
  const Vector3 last = positions.back();
  EXPECT_GT(last.x, 9.8f);
  EXPECT_LT(last.x, 10.0f);
  // Halfway through it was halfway along.
  EXPECT_NEAR(positions[static_cast<std::size_t>(frames / 2)].x, 5.0f, 0.2f);
  // The path it took is switched off again, and nothing went wrong.
  for (const auto& path : runner->mirroredPaths) EXPECT_FALSE(path->gameObject()->activeSelf());
  for (const auto& path : runner->plainPaths) EXPECT_FALSE(path->gameObject()->activeSelf());
  EXPECT_TRUE(sprite->gameObject()->activeSelf());
  EXPECT_TRUE(problems.empty());
}

TEST_F(RandomChildActivatorTest, TheSpriteIsMirroredExactlyOnTheFirstSet) {
  RandomChildActivator* runner = Runner();
  scene.Frame();
  int mirrored = 0;
  const int passes = 400;
  for (int i = 0; i < passes; ++i) {
    runner->SetRunning(true);
    WaypointPath* path = runner->get_CurrentPath();
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->gameObject()->activeSelf());
    const bool first = path == runner->mirroredPaths[0].get();
    EXPECT_EQ(first, runner->get_Mirrored());
    EXPECT_EQ(sprite->get_Flip(), first ? dfSpriteFlip::FlipHorizontal : dfSpriteFlip::None);
    mirrored += first ? 1 : 0;
  }
  EXPECT_GT(mirrored, passes * 4 / 10);
  EXPECT_LT(mirrored, passes * 6 / 10);
}

TEST_F(RandomChildActivatorTest, HidesItselfWhenDoneAndRunsAgainOnceShown) {
  RandomChildActivator* runner = Runner();
  runner->hideWhenDone = true;
  runner->duration = 0.5f;
  RunPass(runner);
  EXPECT_FALSE(sprite->gameObject()->activeSelf());
  sprite->gameObject()->SetActive(true);
  runner->Start();
  EXPECT_TRUE(runner->get_Running());
  EXPECT_NEAR(RunPass(runner), 30, 2);
  EXPECT_FALSE(sprite->gameObject()->activeSelf());
  // Silencing a finished pass is harmless.
  runner->PlaySound();
}

// A duration of 0 (or below) from the scene's data is a pass that is over at once, also
// in a frame where game time stands still; it never leaves the runner at a NaN place
// or running for ever.
TEST_F(RandomChildActivatorTest, APassOfNoDurationEndsInItsFirstFrame) {
  const struct {
    const char* name;
    float duration;
    float timeScale;
  } rows[] = {{"no duration", 0.0f, 1.0f},
              {"no duration while time stands still", 0.0f, 0.0f},
              {"a negative duration", -2.0f, 1.0f},
              {"a negative duration while time stands still", -2.0f, 0.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RandomChildActivator* runner = Runner();
    runner->duration = row.duration;
    engine::Time::set_timeScale(row.timeScale);
    std::vector<Vector3> positions;
    const int frames = RunPass(runner, &positions);
    engine::Time::set_timeScale(1.0f);
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(runner->get_Running());
    EXPECT_EQ(runner->get_CurrentPath(), nullptr);
    for (const Vector3& p : positions) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    EXPECT_TRUE(problems.empty());
    engine::Object::DestroyImmediate(runner);
  }
}

TEST_F(RandomChildActivatorTest, AStartRightAfterAStopRunsOnePassAtItsOwnPace) {
  RandomChildActivator* runner = Runner();
  scene.Frame(10);
  runner->SetRunning(false);
  runner->Start();
  scene.Frame(60);
  // 60 or 61 frames of a 300-frame pass, not twice that.
  EXPECT_NEAR(runner->get_Progress(), 0.2f, 0.01f);
}

TEST_F(RandomChildActivatorTest, ASetWithoutPathsLeavesItIdleSoALaterStartWorks) {
  auto* runner = sprite->gameObject()->AddComponent<RandomChildActivator>();
  scene.Frame();
  EXPECT_FALSE(runner->get_Running());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("runner"), std::string::npos);
  runner->mirroredPaths = {Path(0.0f)};
  runner->plainPaths = {Path(5.0f)};
  runner->Start();
  EXPECT_TRUE(runner->get_Running());
  EXPECT_NE(runner->get_CurrentPath(), nullptr);
}

TEST_F(RandomChildActivatorTest, WithoutASpriteNoPassBegins) {
  engine::GameObject* bare = engine::GameObject::Create("bare");
  auto* runner = bare->AddComponent<RandomChildActivator>();
  runner->mirroredPaths = {Path(0.0f)};
  runner->plainPaths = {Path(5.0f)};
  scene.Frame();
  EXPECT_FALSE(runner->get_Running());
  EXPECT_EQ(runner->get_CurrentPath(), nullptr);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.back().find("bare"), std::string::npos);
}

// The pass's sound comes from the audio manager's library by name. The game's library has
// no clip of the default name: the pass must then run silent, never stop or crash, and
// silencing it must stay harmless.
TEST_F(RandomChildActivatorTest, APassPlaysItsNamedSoundAndRunsSilentWhenTheLibraryLacksIt) {
  const struct {
    const char* name;
    bool inLibrary;
  } rows[] = {{"the sound is in the library", true}, {"the library lacks the sound", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    engine::GameObject* audioObject = engine::GameObject::Create("audio");
    audioObject->SetActive(false);
    auto* audio = audioObject->AddComponent<AudioManager>();
    audio->set_PoolSize(2);
    audio->set_MusicSource(engine::GameObject::Create("music", audioObject->transform())->AddComponent<engine::AudioSource>());
    audioObject->SetActive(true);
    auto library = std::make_shared<SoundLibrary>();
    library->AddSound(SoundEntry(engine::AudioClip::Create("bell", 2.0f), u"bell"));
    if (row.inLibrary) {
      const std::string clip = engine::ToUtf8(RandomChildActivator::kDefaultSoundName);
      library->AddSound(SoundEntry(engine::AudioClip::Create(clip, 6.0f), RandomChildActivator::kDefaultSoundName));
    }
    audio->SetLibrary(library, 0, false);

    RandomChildActivator* runner = Runner();
    runner->duration = 0.5f;
    scene.Frame();
    ASSERT_TRUE(runner->get_Running());
    engine::AudioSource* source = runner->get_SoundSource();
    EXPECT_EQ(source != nullptr, row.inLibrary);
    if (source != nullptr) {
      EXPECT_TRUE(source->isPlaying());
    }
    runner->PlaySound();
    if (source != nullptr) {
      EXPECT_FALSE(source->isPlaying());
    }
    // The pass goes on to its end either way.
    EXPECT_LT(RunPass(runner), 100);
    EXPECT_FALSE(runner->get_Running());
    EXPECT_TRUE(problems.empty());
    engine::Object::DestroyImmediate(runner);
    engine::Object::DestroyImmediate(audioObject);
  }
}

}  // namespace
