#include "screens/level/screen_fader.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "framework/scene_loader.h"
#include "framework/scene_loading_manager.h"
#include "framework/screen_transition.h"
#include "screens/level/anchored_popup.h"

namespace {

class Gate : public engine::Behaviour {};

TEST(ScreenFader, RegistersClearsTheFlagAndOpensTheGateOnlyWhenFullyShown) {
  engine::Player player;
  auto* loader = engine::GameObject::Create("managers")->AddComponent<SceneLoadingManager>();
  ScreenTransition::set_IsRunning(true);
  engine::GameObject* object = engine::GameObject::Create("fader");
  auto* gate = object->AddComponent<Gate>();
  auto* fader = object->AddComponent<ScreenFader>();
  EXPECT_EQ(loader->get_Fader(), fader);
  EXPECT_FALSE(ScreenTransition::get_IsRunning());
  EXPECT_TRUE(fader->get_IsClear());
  fader->set_InputGate(gate);
  fader->SetFade(0.999f);
  EXPECT_FALSE(gate->enabled());
  EXPECT_FALSE(fader->get_IsClear());
  fader->SetFade(1.0f);
  EXPECT_TRUE(gate->enabled());
}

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

TEST(SceneLoader, ReloadsOnRegainedFocusOnlyWhenAskedTo) {
  engine::Player player;
  engine::SceneManager::RegisterScene("Intro", [](engine::Scene) {});
  int loads = 0;
  const auto token = engine::SceneManager::sceneLoaded.AddListener(
      [&loads](engine::Scene scene, engine::LoadSceneMode) { loads += scene.name() == "Intro" ? 1 : 0; });
  engine::GameObject* object = engine::GameObject::Create("starter");
  engine::Object::DontDestroyOnLoad(object);
  auto* starter = object->AddComponent<SceneLoader>();
  starter->set_SceneName("Intro");
  player.Step();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
  starter->OnApplicationFocus(false);
  starter->OnApplicationFocus(true);
  player.Step();
  EXPECT_EQ(loads, 1);
  starter->set_ReloadOnFocus(true);
  starter->OnApplicationFocus(false);
  starter->OnApplicationFocus(true);
  player.Step();
  EXPECT_EQ(loads, 2);
  engine::SceneManager::sceneLoaded.RemoveListener(token);
}

}  // namespace
