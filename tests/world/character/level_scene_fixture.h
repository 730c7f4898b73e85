#pragma once
// What a level scene runs on in a test: the persistent managers (progress store,
// settings, scene loader) kept across scenes, the level scene installed and the shelter
// scene a bare stand-in to hand over to, on a 640 x 480 screen. Pictures taken are kept
// under the test's data folder for a look.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/player.h"
#include "engine/render/image.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/scene_loading_manager.h"
#include "framework/settings_manager.h"
#include "simulation/session_names.h"
#include "tests/support/kept_picture.h"
#include "world/character/level_scene.h"

class LevelSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::GameObject* persistent = engine::GameObject::Create("persistent");
    engine::Object::DontDestroyOnLoad(persistent);
    profile = persistent->AddComponent<ProfileStore>();
    settings = persistent->AddComponent<SettingsManager>();
    loader = persistent->AddComponent<SceneLoadingManager>();
    InstallLevelScene();
    engine::SceneManager::RegisterScene(std::string(session_names::kShelterSceneName), [](engine::Scene) {});
  }

  // The first scenario of the mode, played by the first character.
  bool UseDefinitionOfMode(int mode) {
    auto definitions = GameDefinition::LoadAllForMode(mode);
    if (!definitions || definitions->empty()) return false;
    profile->set_GameDefinition(definitions->front());
    profile->set_PlayerCharacter(1);
    return true;
  }

  void Picture(const std::string& name, engine::Image* taken = nullptr) {
    test_support::KeepPicture(player, name, kWidth, taken);
  }

  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  engine::Player player;
  ProfileStore* profile = nullptr;
  SettingsManager* settings = nullptr;
  SceneLoadingManager* loader = nullptr;
};
