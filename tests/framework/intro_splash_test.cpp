/*
 * Checks in which frame the intro splash leaves for the menu scene. Tests build a splash, with or
 * without an intro player beside it, then step the engine while a scene-loaded listener stores the
 * frame of the first menu load in menuFrame_. A value still below zero means the menu was not
 * reached. Settings and key presses must be in place before the frames that should see them.
 */
#include "framework/intro_splash.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "framework/settings_manager.h"
#include "world/character/stub_overlay.h"

namespace {

// An intro scene with the splash (and optionally the intro player), a menu scene whose
// load is recorded with its frame, and scripted keys.
class Splash : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<engine::ScriptedInputBackend>();
    // The raw pointer is taken before the move hands the backend to Input; tests press keys
    // through it.
    keys_ = backend.get();
    engine::Input::SetBackend(std::move(backend));
    engine::Input::InstallPollHook(player_);
    engine::SceneManager::RegisterScene(std::string(framework_names::kMenuSceneName), [](engine::Scene) {});
    token_ = engine::SceneManager::sceneLoaded.AddListener([this](engine::Scene scene, engine::LoadSceneMode) {
      if (scene.name() == framework_names::kMenuSceneName && menuFrame_ < 0) menuFrame_ = engine::Time::frameCount();
    });
    settings_ = engine::GameObject::Create("settings")->AddComponent<SettingsManager>();
    engine::Object::DontDestroyOnLoad(settings_->gameObject());
  }
  void TearDown() override {
    // The event is static and its listener captures this fixture, so it has to go before the
    // fixture does.
    engine::SceneManager::sceneLoaded.RemoveListener(token_);
    engine::Input::Reset();
  }
  IntroSplash* MakeSplash(bool withPlayer) {
    engine::GameObject* intro = engine::GameObject::Create("intro");
    if (withPlayer) intro->AddComponent<StubOverlay>();
    return intro->AddComponent<IntroSplash>();
  }
  // Stops at the first menu load, so the count is an upper bound; a test that expects no load runs
  // through all of it.
  void Run(int frames) {
    for (int i = 0; i < frames && menuFrame_ < 0; ++i) player_.Step();
  }

  engine::Player player_;
  engine::ScriptedInputBackend* keys_ = nullptr;
  SettingsManager* settings_ = nullptr;
  int menuFrame_ = -1;
  std::uint64_t token_ = 0;
};

TEST_F(Splash, SkipIntroLeavesForTheMenuAtStartWithoutLookingForThePlayer) {
  settings_->set_SkipIntro(true);
  MakeSplash(true);
  const int start = engine::Time::frameCount();
  Run(60);
  EXPECT_EQ(menuFrame_, start + 1);  // Start runs in the next frame; the load at its end
}

TEST_F(Splash, WithoutAPlayerTheMenuWaitsForAnyKey) {
  MakeSplash(false);
  Run(100);
  EXPECT_LT(menuFrame_, 0);
  keys_->PressKey(engine::KeyCode::Space);
  // The key is scripted between frames, so the next frame, one past the current count, is the
  // first that can see it.
  const int pressed = engine::Time::frameCount() + 1;
  Run(5);
  EXPECT_EQ(menuFrame_, pressed);
}

TEST_F(Splash, WithoutWaitingForAKeyTheTimerLeavesAfterItsDelay) {
  IntroSplash* splash = MakeSplash(false);
  splash->set_WaitForKey(false);
  splash->set_Delay(0.5f);
  const int start = engine::Time::frameCount();
  Run(100);
  // The timer starts in the first update and expires 30 frames later.
  EXPECT_EQ(menuFrame_ - start, 31);
}

TEST_F(Splash, NoAutomaticAdvanceStaysEvenOnAKey) {
  IntroSplash* splash = MakeSplash(false);
  splash->set_AutoAdvance(false);
  keys_->PressKey(engine::KeyCode::Space);
  Run(100);
  EXPECT_LT(menuFrame_, 0);
}

TEST_F(Splash, AnIntroPlayerThatIsNotShownLeavesAQuarterSecondAfterStart) {
  MakeSplash(true);
  // A quarter second is 15 frames at 60 a second; the upper bound leaves two frames of slack.
  const int start = engine::Time::frameCount();
  Run(100);
  EXPECT_GE(menuFrame_ - start, 15);
  EXPECT_LE(menuFrame_ - start, 17);
}

}  // namespace
