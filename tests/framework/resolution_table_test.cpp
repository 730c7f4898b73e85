// The running game's aspect rows: the row its resolution manager picks for common
// windows, the sizes each row stands for, and what the screens that place themselves by
// the 4:3 test do with them.
#include "framework/resolution_table.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "framework/startup.h"
#include "screens/level/anchored_popup.h"

namespace {

// Started as the game starts: the persistent managers wake on a screen of the size.
const ResolutionManager* StartGameManagersAt(engine::Player& player, int width, int height) {
  engine::Screen::SetResolution(width, height);
  CreatePersistentManagers();
  player.Step();
  return engine::Object::FindObjectOfType<ResolutionManager>();
}

TEST(GameResolutionTable, EveryRowIsEnabledAndListsOnlySizesOfItsShape) {
  const auto rows = GameResolutionTable();
  ASSERT_FALSE(rows.empty());
  for (const ResolutionEntry& row : rows) {
    SCOPED_TRACE(row.aspect);
    EXPECT_TRUE(row.enabled);
    EXPECT_FALSE(row.sizes.empty());
    // The frame keeps its width on narrower screens: never a smaller view than 16:9's.
    EXPECT_GE(row.orthographicSize, 1.0f);
    for (const engine::Vector2& size : row.sizes) {
      SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
      EXPECT_TRUE(ResolutionManager::AspectEquals(size.x / size.y, row.aspect));
    }
  }
}

TEST(GameResolutionTable, TheGamesManagerPicksTheWindowsShape) {
  const struct {
    int width, height;
    bool fourByThree, sixteenByNine;
    bool listed;
  } rows[] = {
      {1024, 768, true, false, true}, {2048, 1536, true, false, true}, {1280, 720, false, true, true},
      {1920, 1080, false, true, true}, {1280, 800, false, false, true}, {2436, 1125, false, false, true},
      {1000, 700, false, false, false},  // 1.43: nearest 3:2, a size no row lists
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    engine::Player player;
    const ResolutionManager* manager = StartGameManagersAt(player, row.width, row.height);
    ASSERT_NE(manager, nullptr);
    const ResolutionEntry current = manager->get_CurrentResolution();
    EXPECT_TRUE(current.enabled);
    EXPECT_EQ(ResolutionManager::IsAspect4x3(current.get_Aspect()), row.fourByThree);
    EXPECT_EQ(ResolutionManager::IsAspect16x9(current.get_Aspect()), row.sixteenByNine);
    EXPECT_EQ(manager->get_SupportedResolutions().size(), row.listed ? 1u : 0u);
    EXPECT_NEAR(manager->get_AspectScale(), current.get_Aspect() / (1920.0f / 1080.0f), 1e-5f);
  }
  engine::Screen::SetResolution(1024, 768);
}

TEST(GameResolutionTable, TheAnchoredPopupSitsLowerOnlyOnA4x3Window) {
  const struct {
    int width, height;
    float y;
  } rows[] = {{1024, 768, 1.7f}, {1280, 720, 2.0f}, {1920, 1080, 2.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    engine::Player player;
    ASSERT_NE(StartGameManagersAt(player, row.width, row.height), nullptr);
    engine::GameObject* object = engine::GameObject::Create("popup");
    object->transform()->set_position({1.0f, 2.0f, 3.0f});
    auto* popup = object->AddComponent<AnchoredPopup>();
    player.Step();
    object->transform()->set_position({1.0f, 2.0f, 3.0f});
    popup->Show();
    EXPECT_FLOAT_EQ(object->transform()->position().y, row.y);
  }
  engine::Screen::SetResolution(1024, 768);
}

}  // namespace
