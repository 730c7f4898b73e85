// The collection HUD and the run summary drawn by the software renderer: their parts
// stand where their geometry puts them, whole and unclipped. The pictures are kept in
// the test's data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_atlas_table.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/profile_store.h"
#include "framework/settings_manager.h"
#include "framework/startup.h"
#include "screens/level/collection_hud.h"
#include "screens/level/run_summary_scene.h"
#include "screens/level/screen_fader.h"
#include "support/keep_screenshot.h"
#include "world/character/carrier.h"
#include "world/character/item_data.h"
#include "world/character/world_names.h"

namespace {

// Pixels of a box (screen pixels from the bottom-left corner) that `match` picks.
template <class Match>
int Count(const engine::Image& frame, int left, int bottom, int width, int height, Match match) {
  int count = 0;
  for (int x = left; x < left + width; ++x)
    for (int y = bottom; y < bottom + height; ++y)
      if (match(frame.at(x, frame.height() - 1 - y))) ++count;
  return count;
}

bool Amber(const engine::Rgba8& p) { return p.r > 200 && p.g > 150 && p.b < 140; }
bool Grey(const engine::Rgba8& p) { return p.r > 120 && p.r < 200 && p.g > 120 && p.b > 110 && p.r - p.b < 30; }
bool Light(const engine::Rgba8& p) { return p.r > 200 && p.g > 200 && p.b > 180; }

class LevelScreensScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(1024, 768);
    CreatePersistentManagers();
    engine::GameObject::Create("profile")->AddComponent<ProfileStore>();
    player.Step();
    SettingsManager::Instance()->Apply();
  }
  void TearDown() override { engine::Screen::SetResolution(1024, 768); }

  engine::Image Shoot(const char* name) {
    const std::filesystem::path path = engine::Application::persistentDataPath() / name;
    EXPECT_FALSE(engine::WriteScreenshot(path));
    test_support::KeepScreenshot(path);
    std::optional<engine::Image> image = engine::PngWriter::Read(path);
    EXPECT_TRUE(image);
    return image ? *image : engine::Image();
  }

  // The HUD slides in when the level's intro (a one-second fade) has ended.
  void SlideIn() {
    engine::GameObject::Create(std::string(framework_names::kScreenFaderName))->AddComponent<ScreenFader>();
    engine::GameObject::Create("game")->AddComponent<GameManager>()->BeginIntro();
    player.RunFrames(150);
  }

  engine::Player player;
};

TEST_F(LevelScreensScreenshot, RunSummaryColumnsHoldTheirLinesWhereTheyStand) {
  ProfileStore* profile = ProfileStore::Instance();
  auto definition = std::make_shared<GameDefinition>();
  definition->set_ModeType(2);
  profile->set_GameDefinition(definition);
  RunStatistics& stats = profile->get_RunStatistics();
  stats.set_Day(12);
  stats.set_Expeditions(3);
  stats.set_Returns(2);
  stats.set_AcceptedQuestions(4);
  stats.set_DeclinedQuestions(1);
  stats.set_ActionCount(31);
  BuildRunSummaryScene();
  player.RunFrames(120);
  const engine::Image frame = Shoot("run_summary.png");
  ASSERT_EQ(frame.width(), 1024);

  // The columns hang from 360 below the top (408 from the bottom): titles 300 wide,
  // values 120 wide; four lines fill their upper 110.
  const struct {
    const char* name;
    int left;
    int width;
    bool (*ink)(const engine::Rgba8&);
  } columns[] = {
      {"left titles", 52, 300, Grey}, {"left values", 357, 120, Amber},
      {"right titles", 532, 300, Grey}, {"right values", 837, 120, Amber},
  };
  for (const auto& column : columns) {
    SCOPED_TRACE(column.name);
    EXPECT_GT(Count(frame, column.left, 298, column.width, 110, column.ink), 150);
    // Nothing of the column's colour above its box or below its four lines.
    EXPECT_EQ(Count(frame, column.left, 409, column.width, 40, column.ink), 0);
    EXPECT_EQ(Count(frame, column.left, 240, column.width, 50, column.ink), 0);
  }
  // The ending text stands in its band (120 to 280 below the top), whole.
  EXPECT_GT(Count(frame, 62, 488, 900, 160, Light), 200);
  EXPECT_EQ(Count(frame, 0, 648, 1024, 120, Light), 0);
}

TEST_F(LevelScreensScreenshot, HudShowsTheDialTheHandAndTheSlotsAtTheTopRight) {
  engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
  engine::GameObject* canvas = engine::GameObject::Create("LevelCanvas");
  canvas->AddComponent<engine::ui::Canvas>();
  ProfileStore::Instance()->SetClockOverride(15, 60);
  HudPanel* hud = BuildCollectionHud(canvas, nullptr);
  SlideIn();
  hud->StartSequence();
  player.RunFrames(30);
  const engine::Image frame = Shoot("collection_hud.png");
  ASSERT_EQ(frame.width(), 1024);
  auto dial = [](const engine::Rgba8& p) { return p.r < 50 && p.g < 50 && p.b < 60; };
  // The dial: 160 square, its top-right corner 30 from the screen's, at its shown place.
  EXPECT_GT(Count(frame, 836, 580, 156, 156, dial), 15000);
  EXPECT_EQ(Count(frame, 700, 580, 120, 156, dial), 0);
  // The hand lies across from the centre at the countdown's start (90 degrees), not up.
  const int across = Count(frame, 844, 654, 68, 8, Light) + Count(frame, 916, 654, 68, 8, Light);
  EXPECT_GT(across, 200);
  EXPECT_EQ(Count(frame, 910, 670, 8, 60, Light), 0);
  // Four slot icons of 48 centred below the dial, 8 apart and 8 below it.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(Count(frame, 806 + i * 56 + 2, 524, 44, 44, Light), 1500);
  }
  EXPECT_EQ(Count(frame, 806 + 48 + 2, 524, 4, 44, Light), 0);
  EXPECT_EQ(Count(frame, 806, 571, 216, 6, Light), 0);
  EXPECT_EQ(hud->get_Counter(), 75);
}

TEST_F(LevelScreensScreenshot, HudSlotsShowTheCarriedItemsIconAndTheEmptyFrames) {
  engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
  engine::GameObject* canvas = engine::GameObject::Create("LevelCanvas");
  canvas->AddComponent<engine::ui::Canvas>();
  std::unique_ptr<engine::ui::SpriteAtlas> atlas = engine::ui::SpriteAtlasLoader::Load("atlases/journal");
  ASSERT_NE(atlas, nullptr);
  BuildCollectionHud(canvas, atlas.get());
  auto* carrier = engine::GameObject::Create("character")->AddComponent<Carrier>();
  carrier->set_EmptySlotSprite(world_names::kEmptySlotSprite);
  carrier->RefreshHud();
  SlideIn();
  auto* radio = engine::GameObject::Create("radio")->AddComponent<ItemData>(u"radio", u"Radio", true);
  ASSERT_TRUE(carrier->TryAdd(radio));
  player.RunFrames(120);
  const engine::Image frame = Shoot("collection_hud_slots.png");
  ASSERT_EQ(frame.width(), 1024);
  // Slot i's 48 x 48 box, left to right, 8 below the dial.
  auto differing = [&frame](int a, int b) {
    int count = 0;
    for (int x = 0; x < 48; ++x)
      for (int y = 0; y < 48; ++y)
        if (!(frame.at(806 + a * 56 + x, frame.height() - 1 - (522 + y)) ==
              frame.at(806 + b * 56 + x, frame.height() - 1 - (522 + y))))
          ++count;
    return count;
  };
  EXPECT_GT(differing(0, 1), 400) << "the radio's icon, not the empty frame";
  EXPECT_EQ(differing(1, 2), 0) << "two empty frames look alike";
  EXPECT_EQ(differing(2, 3), 0);
  const int framed = Count(frame, 806 + 56, 522, 48, 48, [](const engine::Rgba8& p) { return p.a > 0 && p.r > 60; });
  EXPECT_GT(framed, 200) << "the empty slot shows its frame";
}

}  // namespace
