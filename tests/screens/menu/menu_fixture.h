#pragma once
// The menu scene as the game loads it (after the start-up scene's persistent managers),
// run on a clock of fixed 50 ms frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenes.h"
#include "engine/object.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/scene_loading_manager.h"
#include "framework/settings_manager.h"
#include "screens/level/screen_fader.h"
#include "screens/menu/menu_controller.h"

class MenuSceneTest : public testing::Test {
 protected:
  static constexpr double kStep = 0.05;

  static engine::PlayerOptions Options() {
    engine::PlayerOptions options;
    options.frameStep = kStep;
    return options;
  }

  void SetUp() override {
    RegisterScenes(false);
    engine::SceneManager::LoadScene(framework_names::kStartupSceneName);
    player.Step();
    engine::SceneManager::LoadScene(framework_names::kMenuSceneName);
    player.Step();
    controller = engine::Object::FindObjectOfType<MenuController>();
    ASSERT_NE(controller, nullptr);
    profile = ProfileStore::Instance();
    settings = SettingsManager::Instance();
    loader = SceneLoadingManager::Instance();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(loader, nullptr);
  }

  // The menu scene loaded again, as a start or a language switch leaves it.
  void ReloadMenu() {
    engine::SceneManager::LoadScene(framework_names::kMenuSceneName);
    player.Step();
    controller = engine::Object::FindObjectOfType<MenuController>();
    ASSERT_NE(controller, nullptr);
  }

  void RunFor(double seconds) { player.RunFrames(static_cast<int>(std::lround(seconds / kStep))); }
  // Past the start's fade in, when the input gate opens.
  void Settle() { RunFor(1.2); }

  // A scenario definition as an asset would read it.
  static std::shared_ptr<GameDefinition> Definition(const std::string& name, const nlohmann::json& data) {
    auto definition = std::make_shared<GameDefinition>();
    std::string error;
    EXPECT_TRUE(definition->ReadJson(data, error)) << error;
    definition->set_name(name);
    return definition;
  }

  engine::Player player{Options()};
  MenuController* controller = nullptr;
  ProfileStore* profile = nullptr;
  SettingsManager* settings = nullptr;
  SceneLoadingManager* loader = nullptr;
};
