#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/platform/device.h"
#include "engine/player.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/button.h"
#include "framework/orientation_watcher.h"
#include "screens/level/orientation_slide_panel.h"
#include "screens/level/session_control_gate.h"
#include "simulation/session_manager.h"

namespace {

using engine::DeviceOrientation;
using engine::Vector2;

TEST(OrientationSlidePanel, LandscapeLeftShiftsFromHomeAndLandscapeRightReturns) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("panel");
  auto* rect = object->AddComponent<engine::ui::RectTransform>();
  rect->set_anchoredPosition({10.0f, 20.0f});
  auto* panel = object->AddComponent<OrientationSlidePanel>();
  panel->set_enabled(false);
  panel->set_Rect(rect);
  panel->set_enabled(true);
  EXPECT_EQ(panel->get_HomePosition(), Vector2(10.0f, 20.0f));

  const struct {
    DeviceOrientation orientation;
    Vector2 position;
  } rows[] = {
      {DeviceOrientation::LandscapeLeft, {60.0f, 20.0f}},  {DeviceOrientation::Portrait, {60.0f, 20.0f}},
      {DeviceOrientation::FaceUp, {60.0f, 20.0f}},         {DeviceOrientation::LandscapeRight, {10.0f, 20.0f}},
      {DeviceOrientation::PortraitUpsideDown, {10.0f, 20.0f}}, {DeviceOrientation::LandscapeLeft, {60.0f, 20.0f}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.orientation));
    OrientationWatcher::OrientationChanged.Invoke(row.orientation);
    EXPECT_EQ(rect->anchoredPosition(), row.position);
  }
  // Unsubscribed while disabled.
  panel->set_enabled(false);
  OrientationWatcher::OrientationChanged.Invoke(DeviceOrientation::LandscapeRight);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(60.0f, 20.0f));
}

class Gated : public engine::Behaviour {};

TEST(SessionControlGate, BookOpeningDisablesAtOnceAndTitleGoneEnablesLater) {
  engine::Player player;
  auto* session = engine::GameObject::Create("session")->AddComponent<SessionManager>();
  engine::GameObject* object = engine::GameObject::Create("gate");
  auto* control = object->AddComponent<engine::ui::Button>();
  auto* gated = object->AddComponent<Gated>();
  auto* gate = object->AddComponent<SessionControlGate>();
  gate->set_Control(control);
  gate->set_Behaviour(gated);
  player.Step();
  ASSERT_EQ(gate->get_Session(), session);

  session->Raise(SessionEvent::BookOpened);
  player.Step();  // a wait of no time still ends in the next frame
  EXPECT_FALSE(control->interactable());
  EXPECT_FALSE(gated->enabled());
  session->Raise(SessionEvent::TitleHidden);
  player.RunFrames(80);  // 1.33 s
  EXPECT_FALSE(control->interactable());
  player.RunFrames(20);
  EXPECT_TRUE(control->interactable());
  EXPECT_TRUE(gated->enabled());

  // Released: the gate forgets the session and looks it up again.
  session->Raise(SessionEvent::Released);
  EXPECT_EQ(gate->get_Session(), session);
  gate->DisableBehaviour();
  EXPECT_FALSE(gated->enabled());
  gate->EnableBehaviour();
  EXPECT_TRUE(gated->enabled());
}

TEST(SessionControlGate, WithoutASessionAttachesNothing) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("gate");
  auto* control = object->AddComponent<engine::ui::Button>();
  auto* gate = object->AddComponent<SessionControlGate>();
  gate->set_Control(control);
  player.Step();
  EXPECT_EQ(gate->get_Session(), nullptr);
  EXPECT_TRUE(control->interactable());
}

}  // namespace
