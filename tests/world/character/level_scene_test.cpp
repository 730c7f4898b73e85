// The level scene from the shipped data: the house stands (generated, or a fixed variant
// when the check fails), the character waits at the porch, the items lie in the rooms,
// and the phases run from the intro through the clock to the hand-over. Pictures of the
// house, the HUD and the hand-over are kept under the test's data folder for a look.
#include "world/character/level_scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/profile_store.h"
#include "framework/scene_loading_manager.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "layout_generator/data/tile.h"
#include "screens/level/hud_panel.h"
#include "simulation/session_names.h"
#include "world/character/item_data.h"
#include "world/character/player_controller.h"
#include "world/character/tinted_marker.h"

namespace {

class LevelSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(640, 480);
    engine::GameObject* persistent = engine::GameObject::Create("persistent");
    engine::Object::DontDestroyOnLoad(persistent);
    profile = persistent->AddComponent<ProfileStore>();
    persistent->AddComponent<SettingsManager>();
    loader = persistent->AddComponent<SceneLoadingManager>();
    auto definitions = GameDefinition::LoadAllForMode(2);
    ASSERT_TRUE(definitions && !definitions->empty());
    profile->set_GameDefinition(definitions->front());
    profile->set_PlayerCharacter(1);
    InstallLevelScene();
    engine::SceneManager::RegisterScene(std::string(session_names::kShelterSceneName), [](engine::Scene) {});
  }

  void Picture(const std::string& name) {
    engine::Image picture;
    engine::FrameRenderer::RequestPixels(engine::Time::frameCount() + 1,
                                         [&](const engine::Image& frame) { picture = frame; });
    player.Step();
    ASSERT_EQ(picture.width(), 640);
    // SHELTER_PICTURES_DIR keeps the pictures past the test's own data folder.
    const char* kept = std::getenv("SHELTER_PICTURES_DIR");
    const std::filesystem::path folder = kept != nullptr ? std::filesystem::path(kept) : engine::Application::persistentDataPath();
    const std::filesystem::path file = folder / (name + ".png");
    ASSERT_FALSE(engine::PngWriter::Write(file, picture));
    std::printf("picture: %s\n", file.c_str());
  }
  void RunSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) player.Step();
  }

  engine::Player player;
  ProfileStore* profile = nullptr;
  SceneLoadingManager* loader = nullptr;
};

TEST_F(LevelSceneTest, TheHouseStandsWithTheCharacterAndItemsAndThePhasesRunToTheShelter) {
  engine::Random::InitState(3);
  engine::SceneManager::LoadScene(std::string(kLevelSceneName));
  player.Step();
  GameManager* manager = ServiceLocator::Get<GameManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_GT(engine::Object::FindObjectsOfType<Tile>().size(), 4u) << "a generated house or a fixed variant";
  ASSERT_EQ(engine::Object::FindObjectsOfType<PlayerController>().size(), 1u) << "the character stands in the house";
  EXPECT_NE(engine::Object::FindObjectOfType<TintedMarker>(), nullptr) << "the drop-off is in the shelter room";
  int items = 0;
  for (ItemData* item : engine::Object::FindObjectsOfType<ItemData>()) items += item->get_IsPickable() ? 1 : 0;
  EXPECT_GE(items, 5) << "items lie in the rooms";
  EXPECT_TRUE(manager->get_IsIntroRunning());
  RunSeconds(1.5f);
  Picture("level_house");

  HudPanel* hud = engine::Object::FindObjectOfType<HudPanel>();
  ASSERT_NE(hud, nullptr);
  RunSeconds(1.5f + 16.0f + 10.0f);
  ASSERT_TRUE(manager->get_IsCollecting()) << "the clock opened the collection after its lead";
  Picture("level_hud");
  int guard = 0;
  while (manager->get_IsCollecting() && ++guard < 60 * 70) player.Step();
  ASSERT_FALSE(manager->get_IsCollecting()) << "the clock ran out";
  RunSeconds(5.0f + 2.5f);
  Picture("level_hand_over");
  RunSeconds(5.0f);
  EXPECT_EQ(loader->get_SceneName(), session_names::kShelterSceneName);
  EXPECT_FALSE(profile->get_PlayerInShelter()) << "the character never moved back into the shelter";
}

}  // namespace
