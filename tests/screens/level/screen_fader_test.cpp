/*
 * Checks the fade over a level, the popup anchored in it and the component that loads a scene at
 * start. Each test builds its own Player and objects, calls the component directly or steps
 * frames, and reads the state left behind. The fader passes one value from SetFade to its
 * material, its overlay and an input gate. Screen size and scene listeners are static state that
 * outlives a Player, so the tests that change them put them back.
 */
#include "screens/level/screen_fader.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/ui/image.h"
#include "framework/resolution_manager.h"
#include "framework/scene_loader.h"
#include "framework/scene_loading_manager.h"
#include "framework/screen_transition.h"
#include "screens/level/anchored_popup.h"

namespace {

// Stands in for whatever the fader holds back; only its enabled flag matters.
class Gate : public engine::Behaviour {};

// No frame is stepped: registering with the loader and clearing the running flag happen as the
// component is added, so the loader has to exist first.
TEST(ScreenFader, RegistersClearsTheFlagAndOpensTheGateOnlyWhenFullyShown) {
  engine::Player player;
  auto* loader = engine::GameObject::Create("managers")->AddComponent<SceneLoadingManager>();
  // Set beforehand, so that the false read below can only come from the fader.
  ScreenTransition::set_IsRunning(true);
  engine::GameObject* object = engine::GameObject::Create("fader");
  auto* gate = object->AddComponent<Gate>();
  auto* fader = object->AddComponent<ScreenFader>();
  EXPECT_EQ(loader->get_Fader(), fader);
  EXPECT_FALSE(ScreenTransition::get_IsRunning());
  EXPECT_TRUE(fader->get_IsClear());
  fader->set_InputGate(gate);
  // Just short of 1 keeps the gate shut: it opens at the full value, not near it.
  fader->SetFade(0.999f);
  EXPECT_FALSE(gate->enabled());
  EXPECT_FALSE(fader->get_IsClear());
  fader->SetFade(1.0f);
  EXPECT_TRUE(gate->enabled());
}

// Follows the material from its creation on first use, through an overlay drawn with another
// material and an overlay supplied by the scene, to a fader without a shader.
TEST(ScreenFader, DrivesTheFadeMaterialOfItsOverlay) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("fader");
  auto* fader = object->AddComponent<ScreenFader>();
  EXPECT_EQ(fader->get_Material(), nullptr) << "made on first use";
  EXPECT_FALSE(fader->get_OverlayEnabled());
  // The fade property's name is asked of the fader rather than written here, so the test reads the
  // same property the fader writes.
  const int fade = engine::Shader::PropertyToID(fader->get_FadeProperty());
  const int second = engine::Shader::PropertyToID(ScreenFader::kSecondProperty);

  fader->SetOverlayEnabled(true);
  fader->SetFade(0.25f);
  engine::Material* material = fader->get_Material();
  ASSERT_NE(material, nullptr);
  engine::ui::Image* overlay = fader->get_Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(fader->get_OverlayEnabled());
  EXPECT_EQ(overlay->material(), material);
  EXPECT_EQ(material->shader(), engine::Shader::Find(engine::Shader::kUIFadeName));
  EXPECT_FLOAT_EQ(material->GetFloat(second), 100.0f);
  EXPECT_FLOAT_EQ(material->GetFloat(fade), 0.25f);
  // The overlay's alpha is one minus the fade: 0.25 leaves 0.75, and 1 leaves 0, the scene fully
  // visible.
  EXPECT_FLOAT_EQ(overlay->drawnColor().a, 0.75f) << "the overlay hides three quarters of the scene";
  // One material for the fader's life: later fades only move its value.
  fader->SetFade(1.0f);
  EXPECT_EQ(fader->get_Material(), material);
  EXPECT_FLOAT_EQ(material->GetFloat(fade), 1.0f);
  EXPECT_FLOAT_EQ(overlay->drawnColor().a, 0.0f);
  fader->SetOverlayEnabled(false);
  EXPECT_FALSE(overlay->enabled());

  // A scene's own overlay whose rendering material is another gets the value too.
  engine::Material own(engine::Shader::Find(engine::Shader::kUIFadeName));
  overlay->set_material(&own);
  fader->SetFade(0.5f);
  EXPECT_FLOAT_EQ(own.GetFloat(fade), 0.5f);
  EXPECT_FLOAT_EQ(material->GetFloat(fade), 0.5f);
  // The other material is a local that is destroyed before the player, so the overlay must stop
  // pointing at it while it still exists.
  overlay->set_material(material);

  // A scene's overlay is used as it is; destroying the fader takes the material with it.
  auto* sceneOverlay = engine::GameObject::Create("overlay")->AddComponent<engine::ui::Image>();
  auto* other = engine::GameObject::Create("other")->AddComponent<ScreenFader>();
  other->set_Overlay(sceneOverlay);
  other->SetFade(0.5f);
  EXPECT_EQ(other->get_Overlay(), sceneOverlay);
  ASSERT_NE(other->get_Material(), nullptr);
  EXPECT_EQ(sceneOverlay->material(), other->get_Material());
  // Takes effect at once, without a step. The scene's overlay survives its fader, so its material
  // pointer must be cleared rather than left on the destroyed material.
  engine::Object::DestroyImmediate(other->gameObject());
  EXPECT_EQ(sceneOverlay->material(), nullptr);

  // Without a shader no material is made; the fade value and the gate still follow.
  auto* gate = engine::GameObject::Create("gate")->AddComponent<Gate>();
  auto* bare = engine::GameObject::Create("bare")->AddComponent<ScreenFader>();
  // Must come before the first SetFade, because that call is what makes the material.
  bare->set_Shader(nullptr);
  bare->set_InputGate(gate);
  bare->SetFade(1.0f);
  EXPECT_EQ(bare->get_Material(), nullptr);
  // The clear state ends with the first SetFade whatever the value, here even at 1.
  EXPECT_FALSE(bare->get_IsClear());
  EXPECT_TRUE(gate->enabled());
}

// The popup becomes the current one when added, stays so while hidden, and gives up the place when
// shown, which is why it shows only once by that route.
TEST(AnchoredPopup, HidesOnItsThirdFrameAndShowsOnceThroughTheCurrentPopup) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("popup");
  object->transform()->set_position({1.0f, 2.0f, 3.0f});
  auto* popup = object->AddComponent<AnchoredPopup>();
  EXPECT_EQ(AnchoredPopup::get_Current(), popup);
  player.Step();
  player.Step();
  EXPECT_TRUE(object->activeSelf());
  player.Step();
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(AnchoredPopup::get_Current(), popup);
  popup->Show();
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(AnchoredPopup::get_Current(), nullptr);
  EXPECT_FLOAT_EQ(object->transform()->position().z, -0.15f);
  EXPECT_FLOAT_EQ(object->transform()->position().y, 2.0f);  // no 4:3 screen
}

// The popup is placed by the resolution manager's chosen aspect: on a 4:3 screen 0.3
// world units below where it started, elsewhere where it stands; always at z -0.15.
TEST(AnchoredPopup, SitsLowerOnA4x3Screen) {
  // The last row has a 4:3 screen but no manager and stays at 2.0: the screen's size alone does
  // not lower the popup.
  const struct {
    const char* name;
    int width, height;
    bool withManager;
    float y;
  } rows[] = {
      {"4:3", 1024, 768, true, 1.7f},
      {"16:9", 1280, 720, true, 2.0f},
      {"4:3 without a resolution manager", 1024, 768, false, 2.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new Player for each row, so the last one runs without the manager made for the rows before
    // it.
    engine::Player player;
    engine::Screen::SetResolution(row.width, row.height);
    if (row.withManager) {
      auto* resolution = engine::GameObject::Create("resolution")->AddComponent<ResolutionManager>();
      ResolutionEntry fourThree, wide;
      fourThree.enabled = wide.enabled = true;
      fourThree.aspect = 4.0f / 3.0f;
      wide.aspect = 16.0f / 9.0f;
      resolution->set_Entries({fourThree, wide});
      // Picks the entry for the screen set above: 1024/768 matches 4/3 and 1280/720 matches 16/9.
      // It has to run before the popup is placed.
      resolution->FitCamera();
    }
    engine::GameObject* object = engine::GameObject::Create("popup");
    object->transform()->set_position({1.0f, 2.0f, 3.0f});
    auto* popup = object->AddComponent<AnchoredPopup>();
    player.Step();  // started: placed once already
    // Put back so that Show starts from 2.0 and 2.0 - 0.3 gives 1.7; lowering the already lowered
    // position would give 1.4.
    object->transform()->set_position({1.0f, 2.0f, 3.0f});
    popup->Show();
    EXPECT_FLOAT_EQ(object->transform()->position().x, 1.0f);
    EXPECT_FLOAT_EQ(object->transform()->position().y, row.y);
    EXPECT_FLOAT_EQ(object->transform()->position().z, -0.15f);
  }
  engine::Screen::SetResolution(1024, 768);
}

TEST(SceneLoader, ReloadsOnRegainedFocusOnlyWhenAskedTo) {
  engine::Player player;
  // An empty scene under this name gives the loader something to load.
  engine::SceneManager::RegisterScene("Intro", [](engine::Scene) {});
  int loads = 0;
  const auto token = engine::SceneManager::sceneLoaded.AddListener(
      [&loads](engine::Scene scene, engine::LoadSceneMode) { loads += scene.name() == "Intro" ? 1 : 0; });
  engine::GameObject* object = engine::GameObject::Create("starter");
  // The object has to survive the scene load it starts, since the test goes on calling its
  // component afterwards.
  engine::Object::DontDestroyOnLoad(object);
  auto* starter = object->AddComponent<SceneLoader>();
  starter->set_SceneName("Intro");
  player.Step();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
  // Focus lost and regained is delivered by hand; the step after it gives a requested load its
  // frame to happen.
  starter->OnApplicationFocus(false);
  starter->OnApplicationFocus(true);
  player.Step();
  EXPECT_EQ(loads, 1);
  starter->set_ReloadOnFocus(true);
  starter->OnApplicationFocus(false);
  starter->OnApplicationFocus(true);
  player.Step();
  EXPECT_EQ(loads, 2);
  // The listener holds a reference to the local counter, so it must be gone before the counter is.
  engine::SceneManager::sceneLoaded.RemoveListener(token);
}

}  // namespace
