// The level scene from the shipped data: the house stands (generated, or a fixed variant
// when the check fails), the character waits at the porch, the items lie in the rooms,
// and the phases run from the intro through the clock to the hand-over. Pictures of the
// house, the HUD and the hand-over are kept under the test's data folder for a look.
#include "world/character/level_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
#include "engine/math/bounds.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/transform.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/tile.h"
#include "screens/level/fade_image_holder.h"
#include "screens/level/hud_panel.h"
#include "simulation/session_names.h"
#include "tests/world/character/level_scene_fixture.h"
#include "world/character/item_data.h"
#include "world/character/level_record.h"
#include "world/character/player_motor.h"
#include "world/character/player_controller.h"
#include "world/character/tinted_marker.h"

namespace {

class LevelSceneTest : public LevelSceneFixture {
 protected:
  void SetUp() override {
    LevelSceneFixture::SetUp();
    ASSERT_TRUE(UseDefinitionOfMode(2));
  }

  void RunSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) player.Step();
  }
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
  // The end sequence's white flash covers the screen once it is whole.
  FadeImageHolder* flash = nullptr;
  for (guard = 0; guard < 60 * 10; ++guard) {
    player.Step();
    flash = engine::Object::FindObjectOfType<FadeImageHolder>();
    if (flash != nullptr && flash->get_Image()->color == engine::Color32(255, 255, 255, 255)) break;
  }
  ASSERT_NE(flash, nullptr) << "the flash shows";
  ASSERT_EQ(flash->get_Image()->color, engine::Color32(255, 255, 255, 255));
  engine::Image white;
  Picture("level_flash", &white);
  for (auto [x, y] : {std::pair{320, 240}, std::pair{10, 10}, std::pair{630, 470}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    const engine::Rgba8 p = white.at(x, y);
    EXPECT_GT(std::min({p.r, p.g, p.b}), 240) << "white over the whole picture";
  }
  RunSeconds(2.5f);
  Picture("level_hand_over");
  RunSeconds(7.0f);
  EXPECT_EQ(loader->get_SceneName(), session_names::kShelterSceneName);
  EXPECT_FALSE(profile->get_PlayerInShelter()) << "the character never moved back into the shelter";
}

// Each fixed house the level falls back to: its rooms stand apart (they may touch at a
// wall), every room is reached from the porch through doorways that meet (and so stand
// open), and a picture of it from above is kept for a look.
TEST_F(LevelSceneTest, EveryFixedHouseHasItsRoomsApartAndReachableFromThePorch) {
  const SLevelData* record = LevelRecord::Load(LevelRecord::kHouseLevelAsset);
  ASSERT_NE(record, nullptr);
  engine::GameObject* eye = engine::GameObject::Create("above");
  eye->transform()->set_eulerAngles({90, 0, 0});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->set_orthographic(true);
  engine::GameObject* sun = engine::GameObject::Create("sun");
  sun->transform()->set_eulerAngles({55, 30, 0});
  sun->AddComponent<engine::Light>()->set_type(engine::LightType::Directional);
  engine::Object::Instantiate(*dynamic_cast<engine::GameObject*>(record->get_HousePrefab()));
  for (int index = 0;; ++index) {
    auto* variant = dynamic_cast<engine::GameObject*>(record->GetVariant(index));
    if (variant == nullptr) {
      EXPECT_GE(index, 2) << "the level has fixed houses to fall back to";
      break;
    }
    SCOPED_TRACE(index);
    engine::GameObject* house = engine::Object::Instantiate(*variant);
    const std::vector<Tile*> rooms = house->GetComponentsInChildren<Tile>();
    ASSERT_EQ(rooms.size(), 8u) << "as many rooms as a generated house";
    std::vector<engine::Bounds> boxes;
    int porch = -1;
    for (Tile* room : rooms) {
      if (room->gameObject()->name().rfind(LevelRecord::kStartRoom, 0) == 0) porch = static_cast<int>(boxes.size());
      boxes.push_back(room->GetComponent<engine::BoxCollider>()->bounds());
    }
    ASSERT_GE(porch, 0);
    for (std::size_t a = 0; a < boxes.size(); ++a) {
      for (std::size_t b = a + 1; b < boxes.size(); ++b) {
        const engine::Vector3 overlap = engine::Vector3::Min(boxes[a].max(), boxes[b].max()) -
                                        engine::Vector3::Max(boxes[a].min(), boxes[b].min());
        EXPECT_FALSE(overlap.x > 0.01f && overlap.z > 0.01f)
            << rooms[a]->gameObject()->name() << " and " << rooms[b]->gameObject()->name() << " overlap";
      }
    }
    // Rooms whose doorways meet are joined; every room is reached from the porch.
    std::vector<bool> reached(rooms.size(), false);
    reached[static_cast<std::size_t>(porch)] = true;
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t a = 0; a < rooms.size(); ++a) {
        for (std::size_t b = 0; b < rooms.size(); ++b) {
          if (!reached[a] || reached[b]) continue;
          for (Doorway* from : rooms[a]->gameObject()->GetComponentsInChildren<Doorway>()) {
            for (Doorway* to : rooms[b]->gameObject()->GetComponentsInChildren<Doorway>()) {
              if ((from->transform()->position() - to->transform()->position()).magnitude() > 0.3f) continue;
              for (Doorway* side : {from, to}) {
                for (const auto& filler : side->UnusedOnlyObjects) {
                  EXPECT_EQ(filler.get(), nullptr) << side->gameObject()->name() << " meets the next room walled up";
                }
              }
              reached[b] = grew = true;
            }
          }
        }
      }
    }
    for (std::size_t room = 0; room < rooms.size(); ++room) {
      EXPECT_TRUE(reached[room]) << rooms[room]->gameObject()->name() << " cannot be reached from the porch";
    }
    // From above, the whole house in the picture.
    std::optional<engine::Bounds> all;
    for (const engine::Bounds& box : boxes) {
      if (all) {
        all->Encapsulate(box);
      } else {
        all = box;
      }
    }
    eye->transform()->set_position({all->center.x, 30.0f, all->center.z});
    camera->set_orthographicSize(all->extents.z + 2.0f);
    Picture("fixed_house_" + std::to_string(index));
    engine::Object::Destroy(house);
    player.Step();
  }
}

// The walls hold the character: walking into a wall or a closed doorway stops it at the
// wall, walking through a doorway that meets the next room's takes it there.
TEST_F(LevelSceneTest, TheHouseWallsStopAWalkAndItsOpenDoorwaysLetItThrough) {
  const SLevelData* record = LevelRecord::Load(LevelRecord::kHouseLevelAsset);
  ASSERT_NE(record, nullptr);
  engine::Object::Instantiate(*dynamic_cast<engine::GameObject*>(record->get_HousePrefab()));
  // The first fixed house: the porch (6 x 6 at the origin) opens north into the hall;
  // its east doorway leads nowhere and stays closed; its south side is wall.
  engine::Object::Instantiate(*dynamic_cast<engine::GameObject*>(record->GetVariant(0)));
  struct Row {
    const char* name;
    float yaw;
    engine::Vector3 along;  // the direction walked
    float stopsBefore;      // how far along it the character may get, at most
    float reachesPast;      // how far along it the character gets, at least
  };
  // The wall's inner face is 0.3 inside the porch's 3, the character's radius 0.5.
  const Row rows[] = {
      {"south wall", 180.0f, {0, 0, -1}, 2.2f + 0.05f, 1.5f},
      {"closed east doorway", 90.0f, {1, 0, 0}, 2.2f + 0.05f, 1.5f},
      {"open north doorway into the hall", 0.0f, {0, 0, 1}, 100.0f, 6.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::GameObject* character =
        engine::Object::Instantiate(*dynamic_cast<engine::GameObject*>(record->get_PlayerPrefabOne()));
    character->transform()->set_position({0, 0, 0});
    character->transform()->set_eulerAngles({0, row.yaw, 0});
    auto* motor = character->GetComponent<PlayerMotor>();
    ASSERT_NE(motor, nullptr);
    motor->SetMovementFlags(true, true);
    motor->set_MoveInput({0, 4});
    RunSeconds(2.0f);
    const float walked = engine::Vector3::Dot(character->transform()->position(), row.along);
    EXPECT_LE(walked, row.stopsBefore);
    EXPECT_GE(walked, row.reachesPast);
    engine::Object::Destroy(character);
    player.Step();
  }
}

}  // namespace
