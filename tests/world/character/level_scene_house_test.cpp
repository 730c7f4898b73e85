// The house as the player sees it in the level scene: Escape brings up the pause panel
// over the frozen house and takes it away again (as does the panel's Resume button), and
// the ground lies under every room of every house, however the house grew, so no room
// stands on the background's black, and under all that the end sequence's cameras see.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input/key_code.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "framework/game_manager.h"
#include "framework/service_locator.h"
#include "layout_generator/data/tile.h"
#include "screens/level/pause_menu.h"
#include "support/scripted_input.h"
#include "tests/world/character/level_scene_fixture.h"
#include "ui/controls/controls/df_button.h"
#include "ui/controls/controls/df_panel.h"
#include "world/character/level_scene.h"
#include "world/character/player_controller.h"
#include "world/character/world_names.h"

namespace {

class LevelSceneHouseTest : public LevelSceneFixture {
 protected:
  void SetUp() override {
    LevelSceneFixture::SetUp();
    ASSERT_TRUE(UseDefinitionOfMode(2));
  }
  void TearDown() override {
    GameManager::set_HouseSeedSource(nullptr);
    engine::Time::set_timeScale(1.0f);
  }

  void Load(std::int32_t seed) {
    GameManager::set_HouseSeedSource([seed] { return seed; });
    engine::SceneManager::LoadScene(std::string(kLevelSceneName));
    player.Step();
  }
  void RunSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) player.Step();
  }
  // A press and release, seen by the frames that follow.
  void Tap(engine::KeyCode key) {
    script->PressKey(key);
    player.Step();
    script->ReleaseKey(key);
    player.Step();
    player.Step();
  }
  // A left click in the middle of the control, through the mouse.
  void Click(dfControl* control) {
    const engine::Rect area = control->GetScreenRect();
    script->SetMousePosition({area.x + area.width * 0.5f,
                              static_cast<float>(engine::Screen::height()) - (area.y + area.height * 0.5f)});
    player.Step();
    script->PressMouseButton(0);
    player.Step();
    script->ReleaseMouseButton(0);
    player.Step();
    player.Step();
  }
  template <class T>
  static T* Named(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }

  test_support::ScriptedInput script{player};
};

// Whether what the camera sees of the floor's plane lies on the ground: each corner of
// its picture looks down and meets the plane inside the ground's extent.
bool SeesOnlyGround(const engine::Camera& camera, const engine::Bounds& ground) {
  for (const engine::Vector3 corner : {engine::Vector3(0, 0, 0), engine::Vector3(1, 0, 0), engine::Vector3(0, 1, 0),
                                       engine::Vector3(1, 1, 0)}) {
    const engine::Ray ray = camera.ViewportPointToRay(corner);
    if (!(ray.direction().y < 0.0f)) return false;
    const engine::Vector3 hit = ray.GetPoint(-ray.origin().y / ray.direction().y);
    if (hit.x < ground.min().x || hit.x > ground.max().x || hit.z < ground.min().z || hit.z > ground.max().z) {
      return false;
    }
  }
  return true;
}

bool SamePixel(const engine::Image& a, const engine::Image& b, int x, int y) {
  const engine::Rgba8 p = a.at(x, y);
  const engine::Rgba8 q = b.at(x, y);
  return p.r == q.r && p.g == q.g && p.b == q.b;
}

TEST_F(LevelSceneHouseTest, EscapeShowsThePausePanelOverTheFrozenHouseAndEscapeOrResumeTakesItAway) {
  Load(3);
  GameManager* manager = ServiceLocator::Get<GameManager>();
  ASSERT_NE(manager, nullptr);
  int guard = 0;
  while (!manager->get_IsCollecting() && ++guard < 60 * 40) player.Step();
  ASSERT_TRUE(manager->get_IsCollecting());
  auto* panel = Named<dfPanel>("PausePanel");
  ASSERT_NE(panel, nullptr) << "the level has a pause panel";
  EXPECT_FALSE(panel->get_IsVisible());
  engine::Image running;
  Picture("level_running", &running);

  Tap(engine::KeyCode::Escape);
  EXPECT_TRUE(manager->get_IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(panel->get_IsVisible());
  engine::Image paused;
  Picture("level_paused", &paused);
  // The panel stands in the middle of the picture; around it the house still shows.
  const engine::Rect area = panel->GetScreenRect();
  ASSERT_GT(area.width, 0.0f);
  const int centreX = static_cast<int>(area.x + area.width * 0.5f);
  const int insideY = static_cast<int>(area.y + area.height * 0.95f);
  EXPECT_FALSE(SamePixel(running, paused, centreX, insideY)) << "the panel is drawn";
  EXPECT_TRUE(SamePixel(running, paused, 4, LevelSceneFixture::kHeight / 2)) << "the house is not cleared away";

  Tap(engine::KeyCode::Escape);
  EXPECT_FALSE(manager->get_IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(panel->get_IsVisible());

  Tap(engine::KeyCode::Escape);
  ASSERT_TRUE(manager->get_IsPaused());
  auto* resume = Named<dfButton>("Resume");
  ASSERT_NE(resume, nullptr);
  Click(resume);
  EXPECT_FALSE(manager->get_IsPaused()) << "the panel's Resume button resumes";
  EXPECT_FALSE(panel->get_IsVisible());
  EXPECT_TRUE(manager->get_IsCollecting());
}

// Houses grow in any direction from the porch: these seeds grow them far to each side
// (past 14 units behind it, 34 ahead, 24 to either side) and three stay near it.
TEST_F(LevelSceneHouseTest, TheGroundLiesUnderEveryRoomOfTheHouseOfEachSeed) {
  for (const std::int32_t seed : {1, 2, 3, 4, 7, 9, 14, 15, 26}) {
    SCOPED_TRACE(seed);
    Load(seed);
    player.Step();
    engine::GameObject* ground = engine::GameObject::Find(world_names::kGroundObjectName);
    ASSERT_NE(ground, nullptr);
    const engine::Bounds under = ground->GetComponent<engine::MeshRenderer>()->bounds();
    const std::vector<Tile*> rooms = engine::Object::FindObjectsOfType<Tile>();
    ASSERT_GT(rooms.size(), 4u);
    for (Tile* room : rooms) {
      for (engine::MeshRenderer* part : room->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Bounds drawn = part->bounds();
        EXPECT_TRUE(drawn.min().x >= under.min().x && drawn.max().x <= under.max().x &&
                    drawn.min().z >= under.min().z && drawn.max().z <= under.max().z)
            << room->gameObject()->name() << "'s " << part->gameObject()->name() << " reaches past the ground";
      }
    }
    // Once the intro's fade has cleared, nothing in the picture is the background's.
    RunSeconds(1.5f);
    engine::Image picture;
    Picture("level_ground_seed_" + std::to_string(seed), &picture);
    const engine::Color background = engine::Camera::main()->backgroundColor();
    const auto near = [](std::uint8_t drawn, float clear) { return std::abs(drawn - clear * 255.0f) <= 1.0f; };
    int bare = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const engine::Rgba8 p = picture.at(x, y);
        bare += near(p.r, background.r) && near(p.g, background.g) && near(p.b, background.b);
      }
    }
    EXPECT_EQ(bare, 0) << "pixels of bare background";
  }
}

// The end sequence's camera looks at where the character ends, wherever the seed's house
// grew: the drop-off when it got back, the spot outside the house when it did not. It
// sees only ground, where its move starts and where it ends: the ground was fitted to the
// level's camera alone, and the camera outside looked past its edge at its own clear
// colour, a band of blue below the character.
TEST_F(LevelSceneHouseTest, TheEndSequenceLooksAtWhereTheCharacterEnds) {
  struct Row {
    std::int32_t seed;
    bool inside;
  };
  // Seed 23 grows a corridor south of the porch, over where the surroundings first put
  // the spot outside.
  for (const Row row : {Row{1, true}, Row{2, true}, Row{3, false}, Row{7, true}, Row{14, true}, Row{23, false},
                        Row{26, false}}) {
    SCOPED_TRACE(testing::Message() << "seed " << row.seed << (row.inside ? " inside" : " outside"));
    // The generator draws from the engine's generator too, which a seeded run seeds.
    engine::Random::InitState(row.seed);
    Load(row.seed);
    GameManager* manager = ServiceLocator::Get<GameManager>();
    ASSERT_NE(manager, nullptr);
    int guard = 0;
    while (!manager->get_IsCollecting() && ++guard < 60 * 40) player.Step();
    ASSERT_TRUE(manager->get_IsCollecting());
    const std::vector<PlayerController*> characters = engine::Object::FindObjectsOfType<PlayerController>();
    ASSERT_EQ(characters.size(), 1u);
    PlayerController* character = characters.front();
    engine::GameObject* target =
        engine::GameObject::FindWithTag(row.inside ? world_names::kControllerTag : world_names::kLeftOutsideTag);
    ASSERT_NE(target, nullptr);
    if (row.inside) {
      character->transform()->set_position(target->transform()->position());
      for (int i = 0; i < 4; ++i) player.Step();
      ASSERT_TRUE(character->get_IsInDropZone());
    }
    engine::GameObject* ground = engine::GameObject::Find(world_names::kGroundObjectName);
    ASSERT_NE(ground, nullptr);
    const engine::Bounds under = ground->GetComponent<engine::MeshRenderer>()->bounds();
    manager->StartPhaseSequence();
    player.Step();
    engine::GameObject* holder = engine::GameObject::FindWithTag(
        std::string(row.inside ? framework_names::kEndSuccessTag : framework_names::kEndFailureTag));
    ASSERT_NE(holder, nullptr);
    auto* camera = holder->GetComponentInChildren<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(SeesOnlyGround(*camera, under)) << "where the end camera's move starts";
    RunSeconds(3.2f);
    EXPECT_TRUE(camera->isActiveAndEnabled()) << "the end camera took over";
    EXPECT_TRUE(SeesOnlyGround(*camera, under)) << "where the end camera's move ends";
    if (!row.inside) {
      const engine::Vector3 at = character->transform()->position();
      for (Tile* room : engine::Object::FindObjectsOfType<Tile>()) {
        for (engine::MeshRenderer* part : room->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
          const engine::Bounds drawn = part->bounds();
          EXPECT_FALSE(at.x > drawn.min().x && at.x < drawn.max().x && at.z > drawn.min().z && at.z < drawn.max().z)
              << "left outside, yet in " << room->gameObject()->name();
        }
      }
    }
    for (const engine::Vector3 spot : {target->transform()->position(), character->transform()->position()}) {
      const engine::Vector3 seen = camera->WorldToViewportPoint(spot);
      EXPECT_GT(seen.z, 0.0f) << "in front of the camera";
      EXPECT_TRUE(seen.x > 0.15f && seen.x < 0.85f && seen.y > 0.15f && seen.y < 0.85f)
          << "seen at " << seen.x << ", " << seen.y;
    }
  }
}

}  // namespace
