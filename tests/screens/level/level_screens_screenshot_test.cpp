// The collection HUD and the run summary drawn by the software renderer: their parts
// stand where their geometry puts them, whole and unclipped. The pictures are kept in
// the test's data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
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
// The dial's face and the slot tray.
bool Dark(const engine::Rgba8& p) { return p.r < 50 && p.g < 55 && p.b < 60; }
// The dial's fill, lighter at the centre than at the edge.
bool Orange(const engine::Rgba8& p) { return p.r > 180 && p.r > p.g + 50 && p.b < 100; }

class LevelScreensScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(1024, 768);
    CreatePersistentManagers();
    engine::GameObject::Create("profile")->AddComponent<ProfileStore>();
    player.Step();
    SettingsManager::Instance()->Apply();
    items = engine::ui::SpriteAtlasLoader::Load("atlases/journal");
    hudArt = engine::ui::SpriteAtlasLoader::Load("atlases/hud");
    ASSERT_NE(items, nullptr);
    ASSERT_NE(hudArt, nullptr);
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
  std::unique_ptr<engine::ui::SpriteAtlas> items;
  std::unique_ptr<engine::ui::SpriteAtlas> hudArt;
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
  // Under the badges the screen tells the player how to leave it.
  EXPECT_GT(Count(frame, 62, 20, 900, 40, Grey), 100) << "the continue prompt";
  engine::GameObject* prompt = engine::GameObject::Find("ContinuePrompt");
  ASSERT_NE(prompt, nullptr);
  const std::u16string said = prompt->GetComponent<engine::ui::Text>()->text();
  EXPECT_FALSE(said.empty());
  EXPECT_EQ(said.find(u"summary_"), std::u16string::npos) << "a key instead of its text";
}

TEST_F(LevelScreensScreenshot, HudShowsTheRoundDialTheHandAndTheSlotsAtTheTopRight) {
  engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
  engine::GameObject* canvas = engine::GameObject::Create("LevelCanvas");
  canvas->AddComponent<engine::ui::Canvas>();
  ProfileStore::Instance()->SetClockOverride(15, 60);
  HudPanel* hud = BuildCollectionHud(canvas, items.get(), hudArt.get()).panel;
  SlideIn();
  hud->StartSequence();
  player.RunFrames(30);
  const engine::Image frame = Shoot("collection_hud.png");
  ASSERT_EQ(frame.width(), 1024);
  // The dial: 160 across, its top-right corner 30 from the screen's, at its shown place,
  // and round: its box's corners show no dial.
  EXPECT_GT(Count(frame, 836, 580, 156, 156, Dark), 13500);
  EXPECT_EQ(Count(frame, 700, 580, 120, 156, Dark), 0);
  for (const auto& [left, bottom] : {std::pair{834, 578}, {982, 578}, {834, 726}, {982, 726}}) {
    SCOPED_TRACE(left + bottom);
    EXPECT_EQ(Count(frame, left, bottom, 12, 12, Dark), 0) << "a corner of the dial's box";
  }
  // The hand lies across from the centre at the countdown's start (90 degrees), not up.
  const int across = Count(frame, 844, 654, 68, 8, Light) + Count(frame, 916, 654, 68, 8, Light);
  EXPECT_GT(across, 200);
  EXPECT_EQ(Count(frame, 908, 672, 12, 40, Light), 0);
  // Four slot icons of 48, 8 apart, on a tray 8 below the dial whose right edge is the
  // dial's: the row keeps the dial's 30 px from the screen's right edge.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(Count(frame, 772 + i * 56 + 2, 518, 44, 44, Light), 1500);
  }
  EXPECT_EQ(Count(frame, 772 + 48 + 2, 518, 4, 44, Light), 0);
  EXPECT_GT(Count(frame, 988, 520, 4, 40, Dark), 60) << "the tray's edge right of the last slot";
  EXPECT_EQ(Count(frame, 996, 0, 28, 768, Light), 0) << "nothing light crowds the right edge";
  EXPECT_EQ(Count(frame, 995, 500, 29, 80, Dark), 0) << "nor the tray";
  EXPECT_EQ(hud->get_Counter(), 75);
}

TEST_F(LevelScreensScreenshot, HudFillIsASectorOfTheRoundDial) {
  engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
  engine::GameObject* canvas = engine::GameObject::Create("LevelCanvas");
  canvas->AddComponent<engine::ui::Canvas>();
  HudPanel* hud = BuildCollectionHud(canvas, items.get(), hudArt.get()).panel;
  SlideIn();
  auto* fill = hud->transform()->Find("Dial/Fill")->GetComponent<engine::ui::Image>();
  const struct {
    float amount;
    int right, left;  // fill pixels expected in the dial's right and left halves, at least
  } table[] = {{1.0f, 6000, 6000}, {0.5f, 6000, 0}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.amount);
    fill->set_fillAmount(row.amount);
    player.RunFrames(2);
    const engine::Image frame = Shoot("collection_hud_fill.png");
    // The dial's centre stands at (914, 658); the fill's disc is 144 across.
    const int right = Count(frame, 916, 586, 72, 144, Orange);
    const int left = Count(frame, 842, 586, 70, 144, Orange);
    EXPECT_GT(right, row.right);
    EXPECT_LT(right, 8300) << "no more than half a disc of radius 72";
    if (row.left > 0) {
      EXPECT_GT(left, row.left);
    } else {
      EXPECT_EQ(left, 0) << "half full: the sector from the top clockwise to the bottom";
    }
    for (const auto& [x, y] : {std::pair{842, 586}, {978, 586}, {842, 722}, {978, 722}}) {
      EXPECT_EQ(Count(frame, x, y, 8, 8, Orange), 0) << "a round fill leaves the corners " << x << "," << y;
    }
  }
}

// A screen-space rectangle of an element: left, bottom, right, top in pixels.
struct Box {
  float left, bottom, right, top;
  bool Meets(const Box& other) const {
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
  }
};
Box ScreenBox(const engine::Transform* element) {
  const auto corners = engine::ui::RectOf(element->gameObject())->GetWorldCorners();
  return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

TEST_F(LevelScreensScreenshot, HudKeepsItsMarginsAndTheFeedClearOfTheClockAtEveryWindowShape) {
  // The level's canvas: a 1024 x 768 reference scaled with the screen, width and height
  // weighed alike.
  const struct {
    int width, height;
    const char* shot;
  } table[] = {{1024, 768, "collection_hud_1024x768.png"}, {1920, 1080, "collection_hud_1920x1080.png"},
               {800, 600, nullptr},  {640, 360, nullptr},  {480, 640, nullptr},  {2560, 1080, nullptr}};
  engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
  engine::GameObject* canvas = engine::GameObject::Create("LevelCanvas");
  canvas->AddComponent<engine::ui::Canvas>();
  auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
  scaler->set_scaleMode(engine::ui::CanvasScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution({1024.0f, 768.0f});
  scaler->set_matchWidthOrHeight(0.5f);
  const CollectionHud hud = BuildCollectionHud(canvas, items.get(), hudArt.get());
  player.Step();
  // Before the slide the whole clock waits off screen, its tray too.
  EXPECT_GE(ScreenBox(hud.panel->transform()->Find("Slots")).left, 1024.0f);
  EXPECT_GE(ScreenBox(hud.panel->transform()->Find("Dial")).left, 1024.0f);
  EXPECT_FALSE(hud.requiredFeed->gameObject()->activeSelf()) << "hidden until the game manager shows it";
  SlideIn();
  hud.requiredFeed->SetVisible(true);
  std::vector<engine::GameObject*> required;
  for (const char16_t* id : {u"radio", u"soup", u"water", u"map"}) {
    required.push_back(engine::GameObject::Create(engine::ToUtf8(id)));
    hud.requiredFeed->Add(required.back()->AddComponent<ItemData>(id, id, true), true, false);
  }
  hud.requiredFeed->Relayout(false);
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    engine::Screen::SetResolution(row.width, row.height);
    player.RunFrames(40);
    const float scale = scaler->scaleFactor();
    const Box dial = ScreenBox(hud.panel->transform()->Find("Dial"));
    const Box tray = ScreenBox(hud.panel->transform()->Find("Slots"));
    const float margin = 30.0f * scale;
    EXPECT_NEAR(dial.right, static_cast<float>(row.width) - margin, 0.5f);
    // The cue lights stand on the dial's face (the fill's disc, 0.9 of the dial across),
    // never off the round dial in its box's corners.
    for (const char* cue : {"FirstCue", "SecondCue"}) {
      SCOPED_TRACE(cue);
      const Box light = ScreenBox(hud.panel->transform()->Find(cue));
      const float dx = (light.left + light.right - dial.left - dial.right) / 2.0f;
      const float dy = (light.bottom + light.top - dial.bottom - dial.top) / 2.0f;
      const float reach = std::hypot(dx, dy) + std::hypot(light.right - light.left, light.top - light.bottom) / 2.0f;
      EXPECT_LE(reach, 0.45f * (dial.right - dial.left) + 0.5f);
    }
    EXPECT_NEAR(dial.top, static_cast<float>(row.height) - margin, 0.5f);
    EXPECT_NEAR(tray.right, dial.right, 0.5f) << "the tray lines up with the dial";
    EXPECT_GT(tray.left, 0.0f);
    EXPECT_LT(tray.top, dial.bottom) << "below the dial";
    ASSERT_EQ(hud.requiredFeed->rows().size(), 4u);
    float left = static_cast<float>(row.width), right = 0.0f;
    for (const auto& shown : hud.requiredFeed->rows()) {
      const Box well = ScreenBox(shown->transform()->Find("Well"));
      EXPECT_FALSE(well.Meets(dial)) << shown->name();
      EXPECT_FALSE(well.Meets(tray)) << shown->name();
      EXPECT_GT(well.bottom, 0.0f);
      EXPECT_LE(well.top, static_cast<float>(row.height) - 20.0f * scale) << "below the top edge";
      left = std::min(left, well.left);
      right = std::max(right, well.right);
    }
    EXPECT_NEAR((left + right) / 2.0f, static_cast<float>(row.width) / 2.0f, 1.0f) << "the feed is centred";
    if (row.shot == nullptr) continue;
    const engine::Image frame = Shoot(row.shot);
    ASSERT_EQ(frame.width(), row.width);
    // Each row shows its item's icon over its well.
    for (const auto& shown : hud.requiredFeed->rows()) {
      SCOPED_TRACE(shown->name());
      const engine::ui::Image* icon = shown->transform()->Find("Icon")->GetComponent<engine::ui::Image>();
      ASSERT_NE(icon->sprite(), nullptr);
      EXPECT_EQ(icon->sprite()->name(), "item_" + shown->name());
      const Box box = ScreenBox(icon->transform());
      const int inked = Count(frame, static_cast<int>(box.left), static_cast<int>(box.bottom),
                              static_cast<int>(box.right - box.left), static_cast<int>(box.top - box.bottom),
                              [](const engine::Rgba8& p) { return p.r + p.g + p.b > 150; });
      EXPECT_GT(inked, static_cast<int>((box.right - box.left) * (box.top - box.bottom) / 8.0f));
    }
  }
}

TEST_F(LevelScreensScreenshot, HudSlotsShowTheCarriedItemsIconAndTheEmptyFrames) {
  engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
  engine::GameObject* canvas = engine::GameObject::Create("LevelCanvas");
  canvas->AddComponent<engine::ui::Canvas>();
  BuildCollectionHud(canvas, items.get(), hudArt.get());
  auto* carrier = engine::GameObject::Create("character")->AddComponent<Carrier>();
  carrier->set_EmptySlotSprite(world_names::kEmptySlotSprite);
  carrier->RefreshHud();
  SlideIn();
  auto* radio = engine::GameObject::Create("radio")->AddComponent<ItemData>(u"radio", u"Radio", true);
  ASSERT_TRUE(carrier->TryAdd(radio));
  player.RunFrames(120);
  const engine::Image frame = Shoot("collection_hud_slots.png");
  ASSERT_EQ(frame.width(), 1024);
  // Slot i's 48 x 48 box, left to right, on the tray 8 below the dial. The last slot
  // reaches into the tray's rounded edge, which shades it by a step or two.
  // Pixels of slots a and b that differ, over the whole slot or only its outer `band`.
  auto differingIn = [](const engine::Image& shot, int a, int b, int band) {
    int count = 0;
    for (int x = 0; x < 48; ++x)
      for (int y = 0; y < 48; ++y) {
        if (band > 0 && std::min({x, y, 47 - x, 47 - y}) >= band) continue;
        const engine::Rgba8 p = shot.at(772 + a * 56 + x, shot.height() - 1 - (516 + y));
        const engine::Rgba8 q = shot.at(772 + b * 56 + x, shot.height() - 1 - (516 + y));
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 6) ++count;
      }
    return count;
  };
  auto differing = [&](int a, int b) { return differingIn(frame, a, b, 0); };
  EXPECT_GT(differing(0, 1), 400) << "the radio's icon, not the empty frame";
  EXPECT_EQ(differing(1, 2), 0) << "two empty frames look alike";
  EXPECT_EQ(differing(2, 3), 0);
  // The frame's outline stands out from the dark tray.
  const int framed = Count(frame, 772 + 56, 516, 48, 48, [](const engine::Rgba8& p) { return p.a > 0 && p.r > 60; });
  EXPECT_GT(framed, 100) << "the empty slot shows its frame";

  // Delivered: the radio's icon shrinks away inside its slot's frame, which stands still,
  // and from the sprite's swap on the emptied slot looks like the unused one beside it
  // (not a shrunken frame growing back, which read as a light square).
  carrier->ClearSlots();
  const struct {
    int frames;  // since the previous row
    int band;    // the outer band compared, or 0 for the whole slot
  } dip[] = {{18, 8}, {36, 0}, {18, 0}, {24, 0}, {60, 0}};
  int at = 0;
  for (const auto& row : dip) {
    at += row.frames;
    SCOPED_TRACE(at);
    player.RunFrames(row.frames);
    const engine::Image shot = Shoot("collection_hud_slots_emptied.png");
    EXPECT_EQ(differingIn(shot, 0, 1, row.band), 0);
  }
}

}  // namespace
