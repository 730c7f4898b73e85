// The continue prompt: it moves on to the menu once, on input, on its delay, when its
// player stops, or at once with the skip setting.
#include "world/tutorial/continue_prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "framework/scene_loading_manager.h"
#include "framework/settings_manager.h"
#include "tests/support/scripted_input.h"

namespace {

// Drives a ContinuePrompt frame by frame and checks when it starts loading the menu scene. The
// fixture puts the settings, the loader and the prompt's audio source into the engine; a test then
// adds a prompt, steps the player, and reads the prompt's flags and the loader's state. A log
// listener counts refused loads, so a prompt that asks for the menu more than once shows up even
// though the first load goes ahead.
class ContinuePromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene(std::string(framework_names::kMenuSceneName), [](engine::Scene) {});
    engine::SceneManager::RegisterScene(std::string(framework_names::kLoadingSceneName), [](engine::Scene) {});
    engine::GameObject* managers = engine::GameObject::Create("managers");
    settings = managers->AddComponent<SettingsManager>();
    loader = managers->AddComponent<SceneLoadingManager>();
    loader->set_AllowedLoadingScenes({std::string(framework_names::kLoadingSceneName)});
    loader->set_ActivateAtOnce(true);
    // Kept across the menu loads the prompt starts.
    engine::GameObject* object = engine::GameObject::Create("prompt");
    engine::Object::DontDestroyOnLoad(object);
    source = object->AddComponent<engine::AudioSource>();
    source->set_clip(engine::AudioClip::Create("jingle", 10.0f));
  }

  // The listener captures this fixture, so it has to go before the fixture is destroyed.
  void TearDown() override { engine::Debug::RemoveListener(logToken_); }

  // The prompt sits on the source's own object, which outlives scene loads. Its player and input
  // mode are set before the caller's first step, so its first frame already sees them.
  ContinuePrompt* MakePrompt(bool acceptInput) {
    auto* prompt = source->gameObject()->AddComponent<ContinuePrompt>();
    prompt->set_Player(source);
    prompt->set_AcceptInput(acceptInput);
    return prompt;
  }
  // Checks the scene name too, so a load of some other scene does not count.
  bool Loading() const { return loader->get_IsLoading() && loader->get_SceneName() == framework_names::kMenuSceneName; }

  engine::Player player;
  // Built from player, so it must stay declared after it.
  test_support::ScriptedInput input{player};
  SettingsManager* settings = nullptr;
  SceneLoadingManager* loader = nullptr;
  engine::AudioSource* source = nullptr;
  int refusedLoads = 0;
  engine::Debug::ListenerToken logToken_ = engine::Debug::AddListener([this](engine::LogType, const std::string& message) {
    // rfind with position 0 matches only at the start of the message, making this a prefix test.
    if (message.rfind(framework_names::kLoadRefusedLog, 0) == 0) ++refusedLoads;
  });
};

TEST_F(ContinuePromptTest, TheSkipSettingLoadsAtStartWithoutStartingThePlayer) {
  settings->set_SkipIntro(true);
  ContinuePrompt* prompt = MakePrompt(true);
  player.Step();
  EXPECT_TRUE(prompt->get_Continued());
  EXPECT_TRUE(Loading());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(ContinuePromptTest, AcceptingInputItWaitsForAKeyOrTheEndOfThePlayer) {
  struct Row {
    const char* what;
    bool key;
    bool stopPlayer;
    bool continues;
  };
  const Row rows[] = {
      {"no input, still playing", false, false, false},
      {"a key", true, false, true},
      {"the player stops", false, true, true},
      {"both in one frame", true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ContinuePrompt* prompt = MakePrompt(true);
    player.Step();
    ASSERT_TRUE(source->isPlaying()) << "started by the prompt";
    for (int i = 0; i < 10; ++i) player.Step();
    EXPECT_FALSE(prompt->get_Armed()) << "accepting input, it never arms";
    if (row.key) input->PressKey(engine::KeyCode::Space);
    if (row.stopPlayer) source->Stop();
    player.Step();
    EXPECT_EQ(prompt->get_Continued(), row.continues);
    EXPECT_EQ(Loading(), row.continues);
    // Gives a prompt that has already continued five more frames in which to ask again;
    // refusedLoads is not reset between rows, so it must stay 0 throughout.
    for (int i = 0; i < 5; ++i) player.Step();
    EXPECT_EQ(refusedLoads, 0) << "one load asked for";
    input->ReleaseAll();
    // The next row adds its prompt to the same object, so this one is removed first.
    engine::Object::DestroyImmediate(prompt);
    // Lets the row's load finish, within at most 300 steps, so that Loading() starts out false for
    // the next row.
    for (int i = 0; i < 300 && loader->get_IsLoading(); ++i) player.Step();
    ASSERT_FALSE(loader->get_IsLoading());
  }
}

TEST_F(ContinuePromptTest, WithoutInputItArmsInItsFirstFrameAndLoadsOnceAfterTheDelay) {
  ContinuePrompt* prompt = MakePrompt(false);
  player.Step();
  EXPECT_TRUE(prompt->get_Armed());
  const float armedAt = engine::Time::time();
  input->PressKey(engine::KeyCode::Space);
  player.Step();
  player.Step();
  EXPECT_FALSE(prompt->get_Continued()) << "a key does not count; 2/60 s is within the delay";
  // Three steps come to 3/60 = 0.05 s, right on the delay, where rounding could decide either way.
  // The checks therefore sit at two steps (0.033 s) and four (0.067 s).
  player.Step();
  player.Step();
  EXPECT_TRUE(prompt->get_Continued());
  EXPECT_GE(engine::Time::time() - armedAt, 0.05f - 1e-4f);
  EXPECT_TRUE(Loading());
  for (int i = 0; i < 30; ++i) player.Step();
  EXPECT_EQ(refusedLoads, 0) << "one load asked for";

  prompt->set_PromptActive(false);
  player.Step();
  EXPECT_FALSE(prompt->get_Armed()) << "switched off, it disarms";
}

}  // namespace
