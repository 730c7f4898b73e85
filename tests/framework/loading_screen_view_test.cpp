/*
 * Drives the loading screen from its first frame to its close, then checks level variant lookup at
 * its bounds. The fixture puts loader, fader and view on separate objects. The view picks a screen
 * and begins its fade in on the first step; the loader's Ready event later makes it raise Closing
 * and fade out. The fade controller is reset through a static call before and after each fixture
 * test, so no fade carries over.
 */
#include "framework/loading_screen_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "framework/s_level_data.h"
#include "framework/scene_fade_controller.h"
#include "framework/scene_loading_manager.h"
#include "framework/screen_transition.h"
#include "screens/level/screen_fader.h"

namespace {

class LoadingView : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneFadeController::Reset();
    loader_ = engine::GameObject::Create("managers")->AddComponent<SceneLoadingManager>();
    fader_ = engine::GameObject::Create("fader")->AddComponent<ScreenFader>();
    view_ = engine::GameObject::Create("view")->AddComponent<LoadingScreenView>();
    indicator_ = engine::GameObject::Create("indicator", view_->transform());
  }
  void TearDown() override { SceneFadeController::Reset(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) player_.Step();
  }
  float IndicatorAngle() const { return indicator_->transform()->localEulerAngles().z; }

  engine::Player player_;
  SceneLoadingManager* loader_ = nullptr;
  ScreenFader* fader_ = nullptr;
  LoadingScreenView* view_ = nullptr;
  engine::GameObject* indicator_ = nullptr;
};

TEST_F(LoadingView, ShowsOneRandomScreenTintsAndSpinsTheIndicatorAndFadesIn) {
  engine::GameObject* panels[3];
  std::vector<SLoadingScreen> screens(3);
  for (int i = 0; i < 3; ++i) {
    panels[i] = engine::GameObject::Create("panel");
    panels[i]->SetActive(false);
    screens[static_cast<std::size_t>(i)].set_GuiPanel(panels[i]);
    // Red becomes 0.1, 0.2 or 0.3 by panel, so the tint read back from the material tells which
    // screen was picked.
    screens[static_cast<std::size_t>(i)].set_Colour({0.1f * static_cast<float>(i + 1), 0.5f, 0.5f, 1.0f});
  }
  view_->set_Screens(screens);
  auto* renderer = indicator_->AddComponent<engine::MeshRenderer>();
  engine::Material material(engine::Shader::Find("Unlit/Transparent"));
  renderer->set_sharedMaterial(&material);
  view_->set_Indicator(indicator_->transform());
  engine::Random::InitState(5);
  // The pick is predicted by seeding with 5 and drawing once; the seed is then set again so that
  // the view's own draw starts from the same state. Another draw ahead of it in the first frame
  // would break the match.
  const int expected = [] {
    engine::Random::InitState(5);
    return engine::Random::Range(0, 3);
  }();
  engine::Random::InitState(5);
  Run(1);  // Start
  for (int i = 0; i < 3; ++i) EXPECT_EQ(panels[i]->activeSelf(), i == expected) << i;
  EXPECT_FLOAT_EQ(material.color.r, 0.1f * static_cast<float>(expected + 1));
  EXPECT_TRUE(ScreenTransition::get_IsRunning());
  // 0.5 degrees a step; a step waits at least a frame: 30 degrees a second at 60 frames.
  Run(60);
  // The first frame and the 60 after it make 61 steps of 0.5 degrees, or 30.5; the tolerance
  // allows one step more or less.
  EXPECT_NEAR(IndicatorAngle(), 30.5f, 0.6f);
  EXPECT_EQ(fader_->get_Fade(), 1.0f);  // faded in within 0.45 s
  EXPECT_FALSE(ScreenTransition::get_IsRunning());
}

TEST_F(LoadingView, LoadReadyClosesOnceAndFadesOut) {
  int closing = 0;
  view_->Closing.AddListener([&closing] { ++closing; });
  Run(40);
  ASSERT_EQ(fader_->get_Fade(), 1.0f);
  EXPECT_EQ(IndicatorAngle(), 0.0f);  // no screens: nothing spins
  loader_->Ready.Invoke("Level", 1.0f, true);
  loader_->Ready.Invoke("Level", 1.0f, true);  // the completion report no longer reaches it
  EXPECT_EQ(closing, 1);
  // At 60 frames a second, 19 frames are about 0.32 s, still inside the 0.35 s fade; five more
  // make 0.4 s, past its end.
  Run(19);
  EXPECT_GT(fader_->get_Fade(), 0.0f);
  Run(5);
  EXPECT_EQ(fader_->get_Fade(), 0.0f);  // faded out within 0.35 s
}

TEST(LevelData, VariantsAnswerNoneOutsideTheirRange) {
  SLevelData level;
  EXPECT_EQ(level.GetRandomVariant(), nullptr);
  EXPECT_EQ(level.GetVariant(0), nullptr);
  engine::Player player;
  std::vector<engine::Ref<engine::Object>> variants;
  for (int i = 0; i < 3; ++i) variants.emplace_back(engine::GameObject::Create("variant"));
  level.set_Variants(variants);
  EXPECT_EQ(level.GetVariant(2), variants[2].get());
  // Index 2 is the last of three, so 3 and -1 are the nearest misses on either side.
  EXPECT_EQ(level.GetVariant(3), nullptr);
  EXPECT_EQ(level.GetVariant(-1), nullptr);
  EXPECT_NE(level.GetRandomVariant(), nullptr);
}

}  // namespace
