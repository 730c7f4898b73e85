/*
 * Tests the example components: a radar that shows markers for blips around a target, click
 * triggers that load a scene or quit, and a binder that gives the GUI manager a scene camera. The
 * radar fixture builds a radar with two marker templates and a player as its centre, then runs one
 * frame. Blips join the radar when their object becomes active and leave it when the object is
 * deactivated. Logged errors are collected, so a test can check what was reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/scene_manager.h"
#include "ui/controls/examples/df_example_triggers.h"
#include "ui/controls/examples/radar_view.h"
#include "ui/support/ui_test_scene.h"

namespace {

class RadarTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    // Kept so that TearDown can remove the listener, which captures this and must not outlive the
    // fixture.
    token = engine::Debug::AddListener([this](engine::LogType type, const std::string& text) {
      if (type == engine::LogType::Error) errors.push_back(text);
    });
    dfControl* radarControl = scene.Add(100, 100, 200, 200, nullptr, "radar");
    dot = scene.Add(0, 0, 8, 8, nullptr, "dot");
    arrow = scene.Add(0, 0, 8, 8, nullptr, "arrow");
    // The object stays inactive while the component is added, so the templates and the target are
    // already in place when the radar first becomes active.
    radarControl->gameObject()->SetActive(false);
    radar = radarControl->gameObject()->AddComponent<RadarView>();
    radar->markerTemplates = {engine::Ref<dfControl>(dot), engine::Ref<dfControl>(arrow)};
    player = engine::GameObject::Create("player");
    radar->target = engine::Ref<engine::GameObject>(player);
    radarControl->gameObject()->SetActive(true);
    scene.Frame();
  }
  void TearDown() override {
    engine::Debug::RemoveListener(token);
    // The echo setting is shared by the whole process, so it is put back for the tests that
    // follow.
    engine::Debug::SetEchoToStderr(true);
  }

  RadarBlip* Blip(engine::Vector3 at, std::string type, std::string outOfRange = "") {
    engine::GameObject* object = engine::GameObject::Create("thing");
    object->transform()->set_position(at);
    // As with the radar, the marker types must be set before activation, because that is when the
    // blip registers with them. The tests read radar->markers right after this call, with no frame
    // between.
    object->SetActive(false);
    auto* blip = object->AddComponent<RadarBlip>();
    blip->markerType = std::move(type);
    blip->outOfRangeType = std::move(outOfRange);
    object->SetActive(true);
    return blip;
  }

  uitest::UiScene scene;
  engine::Debug::ListenerToken token = 0;
  std::vector<std::string> errors;
  RadarView* radar = nullptr;
  dfControl* dot = nullptr;
  dfControl* arrow = nullptr;
  engine::GameObject* player = nullptr;
};

TEST_F(RadarTest, TemplatesHideAndUnknownTemplateIsNotRegistered) {
  EXPECT_FALSE(dot->get_IsVisible());
  Blip(engine::Vector3(0, 0, 10), "nothing");
  // A type that matches no template leaves the list empty and logs one error containing the name
  // that was asked for.
  EXPECT_TRUE(radar->markers.empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nothing"), std::string::npos);
}

TEST_F(RadarTest, MarkerAheadIsDrawnAtTheTopAndOutOfRangeShowsTheArrow) {
  // The player stands at the origin, so this blip is exactly 100 units ahead, the farthest
  // distance still drawn as a dot.
  RadarBlip* ahead = Blip(engine::Vector3(0, 0, 100), "dot", "arrow");
  ASSERT_EQ(radar->markers.size(), 1u);
  // The first update also centres the marker's pivot, which moves it once.
  scene.Frame(2);
  const engine::Vector3 local = ahead->marker->transform()->localPosition();
  EXPECT_NEAR(local.x, 0.0f, 1e-4f);
  EXPECT_GT(local.y, 0.0f) << "exactly at the edge is still drawn, at the top";
  EXPECT_TRUE(ahead->marker->get_IsVisible());
  EXPECT_FALSE(ahead->outOfRangeMarker->get_IsVisible());

  // One unit farther puts it out of range, and the next frame swaps the dot for the arrow.
  ahead->transform()->set_position(engine::Vector3(0, 0, 101));
  scene.Frame();
  EXPECT_FALSE(ahead->marker->get_IsVisible());
  EXPECT_TRUE(ahead->outOfRangeMarker->get_IsVisible());

  ahead->gameObject()->SetActive(false);
  // The marker goes as soon as the object is deactivated, without waiting for a frame.
  EXPECT_TRUE(radar->markers.empty());
}

TEST(ExampleTriggers, SceneLoadWithoutANameDoesNothingAndQuitAsksToQuit) {
  // This test does not use the radar fixture, so it brings its own player to run the step after
  // the click.
  engine::Player player;
  auto* trigger = engine::GameObject::Create("load")->AddComponent<SceneLoadTrigger>();
  trigger->OnClick();
  player.Step();
  // Checked before the quit trigger is clicked, to show that the request further down comes from
  // that trigger alone.
  EXPECT_FALSE(engine::Application::isQuitRequested());
  engine::GameObject::Create("quit")->AddComponent<ApplicationQuitTrigger>()->OnClick();
  EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(RadarTest, CameraBinderHandsTheSceneCameraToTheManager) {
  engine::GameObject* cameraObject = engine::GameObject::Create("scene camera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->set_cullingMask(1);
  scene.manager->gameObject()->set_layer(5);
  auto* binder = scene.manager->gameObject()->AddComponent<GUICameraBinder>();
  // The binder is already on an active object when it gets its camera, so the hand-over is
  // expected in the frame that follows.
  binder->sceneCamera = engine::Ref<engine::Camera>(camera);
  scene.Frame();
  // The manager's layer is added to the camera's mask and the old bits are kept: 1 | 32 = 33.
  EXPECT_EQ(camera->cullingMask(), 1 | (1 << 5));
  EXPECT_EQ(scene.manager->get_RenderCamera(), camera);
}

}  // namespace
