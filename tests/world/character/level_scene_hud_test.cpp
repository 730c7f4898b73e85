// The level scene's collection HUD: the timed errand lists its required items in the
// feed at the top of the screen, each with its icon, and a level without such a list
// has no feed; the house's camera frames the rooms below the strip at every window
// shape. Pictures of the errand's HUD at 4:3 and 16:9 are kept for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "engine/game_object.h"
#include "engine/math/bounds.h"
#include "engine/math/rect.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/profile_store.h"
#include "framework/scene_loading_manager.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "layout_generator/data/tile.h"
#include "screens/level/hud_panel.h"
#include "screens/level/notification_feed.h"
#include "simulation/session_names.h"
#include "tests/support/kept_picture.h"
#include "world/character/item_data.h"
#include "world/character/level_scene.h"
#include "world/tutorial/tutorial_panel.h"

namespace {

class LevelSceneHudTest : public ::testing::Test {
 protected:
  void Start(int mode, int width, int height) {
    engine::Screen::SetResolution(width, height);
    engine::GameObject* persistent = engine::GameObject::Create("persistent");
    engine::Object::DontDestroyOnLoad(persistent);
    profile = persistent->AddComponent<ProfileStore>();
    persistent->AddComponent<SettingsManager>();
    persistent->AddComponent<SceneLoadingManager>();
    auto definitions = GameDefinition::LoadAllForMode(mode);
    ASSERT_TRUE(definitions && !definitions->empty());
    profile->set_GameDefinition(definitions->front());
    profile->set_PlayerCharacter(1);
    InstallLevelScene();
    engine::SceneManager::RegisterScene(std::string(session_names::kShelterSceneName), [](engine::Scene) {});
    engine::Random::InitState(5);
    engine::SceneManager::LoadScene(std::string(kLevelSceneName));
    player.Step();
  }
  void TearDown() override { engine::Screen::SetResolution(1024, 768); }
  void RunSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) player.Step();
  }

  engine::Player player;
  ProfileStore* profile = nullptr;
};

// Where the rooms of the house that stands show on the screen, in pixels from the
// bottom-left: the smallest rectangle round every room renderer's box as the house's
// camera sees it.
engine::Rect HousePicture() {
  const engine::Camera* camera = engine::Camera::main();
  EXPECT_NE(camera, nullptr);
  if (camera == nullptr) return {};
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (Tile* tile : engine::Object::FindObjectsOfType<Tile>()) {
    for (engine::MeshRenderer* renderer : tile->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
      const engine::Bounds box = renderer->bounds();
      for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner{(i & 1) != 0 ? box.max().x : box.min().x, (i & 2) != 0 ? box.max().y : box.min().y,
                                     (i & 4) != 0 ? box.max().z : box.min().z};
        const engine::Vector3 at = camera->WorldToScreenPoint(corner);
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
      }
    }
  }
  return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

class LevelSceneHudAt : public LevelSceneHudTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LevelSceneHudAt, TheTimedErrandShowsItsRequiredItemsInTheFeed) {
  const auto [width, height] = GetParam();
  Start(5, width, height);
  auto* feed = engine::Object::FindObjectOfType<NotificationFeed>();
  ASSERT_NE(feed, nullptr) << "the errand's level has the feed, shown";
  RunSeconds(1.5f);
  const auto& wanted = profile->get_GameDefinition()->get_FilteredItemsB();
  ASSERT_FALSE(wanted.empty());
  ASSERT_EQ(feed->rows().size(), wanted.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    SCOPED_TRACE(i);
    const NotificationRow* row = feed->rows()[i].get();
    EXPECT_EQ(row->get_Item(), wanted[i].get()) << "in the list's order";
    const engine::ui::Sprite* icon = row->transform()->Find("Icon")->GetComponent<engine::ui::Image>()->sprite();
    ASSERT_NE(icon, nullptr) << "the item's icon from the level's atlas";
    EXPECT_EQ(icon->name(), engine::ToUtf8(wanted[i]->get_IconName()));
  }
  // After the intro the clock has slid in beside the feed.
  RunSeconds(2.0f);
  test_support::KeepPicture(player, "level_errand_hud_" + std::to_string(width) + "x" + std::to_string(height), width);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, LevelSceneHudAt,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

// The house's camera keeps every room on the screen, clear of the HUD once it has slid
// in (the clock and its slot tray in the top-right corner) and, in the errand (mode 5),
// below the required items' strip, in the guided level (mode 1) below its instruction and
// clear of its page box; and it still shows the house large: it fills the
// free part's width or height but for the margin it keeps round the rooms. Mode 2 has
// no strip. The houses of seeds 3 and 7 grew under the tray and the strip at 16:9.
class HouseFramingAt : public LevelSceneHudTest,
                       public ::testing::WithParamInterface<std::tuple<int, std::pair<int, int>, int>> {};

// A HUD element's rectangle on the screen, in pixels from the bottom-left.
engine::Rect ScreenRect(engine::Transform* element) {
  const auto corners = engine::ui::RectOf(element->gameObject())->GetWorldCorners();
  return engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string ModeAndShapeName(const ::testing::TestParamInfo<HouseFramingAt::ParamType>& info) {
  const auto [mode, shape, seed] = info.param;
  return "mode" + std::to_string(mode) + "_" + std::to_string(shape.first) + "x" + std::to_string(shape.second) +
         "_house" + std::to_string(seed);
}

// Every room on the screen, none under the shown clock, its slot tray or (in the errand)
// the strip; and the house large: more than 45 % of the free part's width or height.
void ExpectHouseClearOfTheHud(int mode, int width, int height) {
  const engine::Rect house = HousePicture();
  ASSERT_GT(house.width, 0.0f);
  EXPECT_GE(house.x, 0.0f);
  EXPECT_LE(house.x + house.width, static_cast<float>(width));
  EXPECT_GE(house.y, 0.0f);
  EXPECT_LE(house.y + house.height, static_cast<float>(height));
  auto* clock = engine::Object::FindObjectOfType<HudPanel>();
  ASSERT_NE(clock, nullptr);
  const engine::Rect dial = ScreenRect(clock->transform());
  ASSERT_LE(dial.x + dial.width, static_cast<float>(width)) << "the clock is on the screen";
  EXPECT_FALSE(Overlap(house, dial)) << "no room under the clock";
  EXPECT_FALSE(Overlap(house, ScreenRect(clock->transform()->Find("Slots")))) << "nor under the slot tray";
  float freeTop = static_cast<float>(height);
  if (mode == 5) {
    auto* feed = engine::Object::FindObjectOfType<NotificationFeed>();
    ASSERT_NE(feed, nullptr);
    freeTop = ScreenRect(feed->transform()).y;
    ASSERT_LT(freeTop, static_cast<float>(height)) << "the strip stands at the top of the screen";
    EXPECT_LE(house.y + house.height, freeTop) << "no room hides under the strip";
  }
  if (mode == 1) {
    // The guided level's instruction comes and goes with its steps; its line along the
    // top hid the shelter's room at the top of the house.
    auto* panel = engine::Object::FindObjectOfType<TutorialPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->get_InstructionBox(), nullptr);
    freeTop = ScreenRect(panel->get_InstructionBox()->transform()).y;
    ASSERT_LT(freeTop, static_cast<float>(height)) << "the instruction stands at the top of the screen";
    EXPECT_LE(house.y + house.height, freeTop) << "no room hides under the instruction";
    // Its page box in the bottom-left corner comes and goes too; shown, it covered a
    // room's corner at 4:3.
    ASSERT_NE(panel->get_PageBox(), nullptr);
    EXPECT_FALSE(Overlap(house, ScreenRect(panel->get_PageBox()->transform()))) << "no room under the page box";
  }
  if (mode != 1) {
    // Without the guided level's panel every free part begins at the bottom-left corner,
    // so the house, centred in one, stands no further right or up than about the
    // screen's middle (its rooms' picture is not quite the framed box's). The panel's page
    // box, though the manager removes the panel, had pushed it right or up by a third.
    EXPECT_LE(house.x + house.width * 0.5f, 0.57f * static_cast<float>(width));
    EXPECT_LE(house.y + house.height * 0.5f, 0.57f * static_cast<float>(height));
  }
  EXPECT_TRUE(house.width > 0.45f * static_cast<float>(width) || house.height > 0.45f * freeTop)
      << "the house is framed, not lost in the middle: " << house.width << " x " << house.height;
}

TEST_P(HouseFramingAt, TheHouseStandsWholeOnTheScreenClearOfTheHud) {
  const auto [mode, shape, seed] = GetParam();
  const auto [width, height] = shape;
  GameManager::set_HouseSeedSource([seed = seed] { return seed; });
  Start(mode, width, height);
  // The intro is over and the clock has slid in.
  RunSeconds(4.0f);
  ExpectHouseClearOfTheHud(mode, width, height);
  test_support::KeepPicture(player, "level_framing_" + ModeAndShapeName({GetParam(), 0}), width);
}

INSTANTIATE_TEST_SUITE_P(ModesAndShapes, HouseFramingAt,
                         ::testing::Combine(::testing::Values(5, 2),
                                            ::testing::Values(std::pair{1024, 768}, std::pair{1280, 720},
                                                              std::pair{1920, 1080}, std::pair{1600, 1200}),
                                            ::testing::Values(3, 7)),
                         ModeAndShapeName);
// The guided level stands in its own fixed house, whatever the seed.
INSTANTIATE_TEST_SUITE_P(GuidedLevel, HouseFramingAt,
                         ::testing::Combine(::testing::Values(1),
                                            ::testing::Values(std::pair{1024, 768}, std::pair{1280, 720},
                                                              std::pair{1920, 1080}, std::pair{1600, 1200},
                                                              std::pair{2560, 1080}),
                                            ::testing::Values(0)),
                         ModeAndShapeName);

TEST_F(LevelSceneHudTest, APickedRequiredItemLeavesTheFeedOnceCollectingRuns) {
  Start(5, 1024, 768);
  auto* manager = ServiceLocator::Get<GameManager>();
  auto* feed = engine::Object::FindObjectOfType<NotificationFeed>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(feed, nullptr);
  const auto& wanted = profile->get_GameDefinition()->get_FilteredItemsB();
  ASSERT_GE(wanted.size(), 2u);
  int guard = 0;
  while (!manager->get_IsCollecting() && ++guard < 60 * 30) player.Step();
  ASSERT_TRUE(manager->get_IsCollecting());
  // The character's pick of a required item, as the carrier reports it.
  manager->RemoveNamedObject(wanted[1].get());
  RunSeconds(2.0f);
  ASSERT_EQ(feed->rows().size(), wanted.size() - 1);
  for (const auto& row : feed->rows()) EXPECT_NE(row->get_Item(), wanted[1].get());
  EXPECT_EQ(engine::Object::FindObjectsOfType<NotificationRow>().size(), wanted.size() - 1)
      << "the picked item's row went with its outro";
  // The rest close up round the strip's centre.
  const float first = engine::ui::RectOf(feed->rows().front()->gameObject())->anchoredPosition().x;
  const float last = engine::ui::RectOf(feed->rows().back()->gameObject())->anchoredPosition().x;
  EXPECT_NEAR(first + last, 0.0f, 1.0f);
}

// A window resized during the level: the house is framed again for each new shape.
TEST_F(LevelSceneHudTest, AResizedWindowFramesTheHouseAgain) {
  GameManager::set_HouseSeedSource([] { return 3; });
  Start(5, 1920, 1080);
  RunSeconds(4.0f);
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{1600, 1200}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    engine::Screen::SetResolution(width, height);
    RunSeconds(0.1f);
    ExpectHouseClearOfTheHud(5, width, height);
  }
}

TEST_F(LevelSceneHudTest, ALevelWithoutRequiredItemsHasNoFeed) {
  Start(2, 640, 480);
  player.Step();
  EXPECT_EQ(engine::Object::FindObjectOfType<NotificationFeed>(true), nullptr);
}

}  // namespace
