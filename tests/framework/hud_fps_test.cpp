/*
 * Checks two on-screen frame-rate readouts and a component that keeps its object through a scene
 * load. The readouts are driven by stepping a player with a known frame time, then read back
 * through their getters or the GUI draw list. Tests that draw must install the GUI pass on the
 * player before stepping it. GUI state is static, so they also reset it at both ends.
 */
#include "framework/hud_fps.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_pass.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/text/utf16.h"
#include "engine/time.h"

namespace {

// One case: the player's rate, time scale and requested decimals go in, and the expected text and
// colour come out.
struct RateRow {
  double framesPerSecond;
  float timeScale;
  int decimals;
  const char* text;
  engine::Color colour;
};

TEST(HUDFPS, ReadingsAreColouredByTheRate) {
  const engine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
  const engine::Color yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
  // Both limits belong to the outer colours: 30 is already green and 10 is still red, so yellow
  // lies strictly between them.
  EXPECT_EQ(HUDFPS::ColourFor(30.0f), green);
  EXPECT_EQ(HUDFPS::ColourFor(10.0f), red);
  EXPECT_EQ(HUDFPS::ColourFor(10.5f), yellow);
  // Frame steps of 1/32, 1/8 and 1/64 s give their rates exactly.
  for (const RateRow& row : {RateRow{32.0, 1.0f, 1, "32.0", green}, RateRow{8.0, 1.0f, 0, "8", red},
                             RateRow{32.0, 1.0f, -2, "32", green}, RateRow{64.0, 0.0f, 1, "0.0", red},
                             RateRow{64.0, 1.0f, 12, "64.0000000000", green}}) {
    SCOPED_TRACE(row.text);
    engine::PlayerOptions options;
    options.frameStep = 1.0 / row.framesPerSecond;
    engine::Player player(options);
    // A scale of 0 makes the reading 0.0 and red although the player still steps at 64 per second,
    // so the rate follows scaled time.
    engine::Time::set_timeScale(row.timeScale);
    auto* hud = engine::GameObject::Create("hud")->AddComponent<HUDFPS>();
    // Out-of-range counts are limited: -2 prints like 0 decimals (32), and 12 prints ten.
    hud->set_Decimals(row.decimals);
    for (int i = 0; i < 3; ++i) player.Step();  // within the first half second
    // Takes the reading on demand, since too little time has passed to wait for a periodic one:
    // three steps of 1/8 s are only 0.375 s.
    hud->TakeReading();
    // The scale is static, so it is put back before the next row's player is made.
    engine::Time::set_timeScale(1.0f);
    EXPECT_EQ(engine::ToUtf8(hud->get_Text()), row.text);
    EXPECT_EQ(hud->get_Colour(), row.colour);
  }
}

TEST(HUDFPS, DrawsItsWindowInTheTopMiddleAndCanBeDragged) {
  engine::GUI::Reset();
  engine::Screen::SetResolution(640, 480);
  engine::Player player;
  engine::GuiPass::Install(player);
  auto* hud = engine::GameObject::Create("hud")->AddComponent<HUDFPS>();
  for (int i = 0; i < 3; ++i) player.Step();
  // For a width of 640 the left edge is 320 - 37 = 283.
  EXPECT_EQ(hud->get_WindowRect().x, 640 / 2 - 37);
  bool labelled = false;
  for (const engine::GuiDrawCommand& command : engine::GUI::drawList()) {
    labelled = labelled || command.text.find(u" FPS") != std::u16string::npos;
  }
  EXPECT_TRUE(labelled);
  engine::GUI::Reset();
}

TEST(FrameTimeLabel, SmoothsTheFrameTimeAndSizesItsTextByTheScreen) {
  engine::GUI::Reset();
  engine::Screen::SetResolution(800, 600);
  engine::Player player;
  engine::GuiPass::Install(player);
  auto* label = engine::GameObject::Create("label")->AddComponent<FrameTimeLabel>();
  // The smoothed values need many frames to settle near the true frame time; 200 frames at 60 per
  // second are about 3.3 s.
  for (int i = 0; i < 200; ++i) player.Step();
  EXPECT_NEAR(label->get_SmoothedA(), 1.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(label->get_SmoothedB(), 1.0f / 60.0f, 1e-4f);
  EXPECT_EQ(label->get_TextHeight(), 12);
  // 1/60 s is 16.67 ms, shown as 16.7. A search is used, so other text may surround this part.
  EXPECT_NE(label->get_Text().find(u"16.7 ms (60 fps)"), std::u16string::npos) << engine::ToUtf8(label->get_Text());
  engine::GUI::Reset();
}

TEST(KeepAlive, ItsObjectSurvivesASceneLoad) {
  engine::Player player;
  engine::SceneManager::RegisterScene("Next", [](engine::Scene) {});
  engine::GameObject* kept = engine::GameObject::Create("kept");
  kept->AddComponent<KeepAlive>();
  // The load destroys one of the objects, so both are watched through Ref, which tests false once
  // its object is gone.
  engine::Ref<engine::GameObject> keptRef(kept);
  engine::Ref<engine::GameObject> other(engine::GameObject::Create("other"));
  engine::SceneManager::LoadScene("Next");
  player.Step();
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(other);
}

}  // namespace
