/*
 * Runs a hold gesture on a quad control and checks when it starts, ends or gives up as a scripted
 * mouse presses, moves and releases. The fixture queues pointer input and then runs frames of 50
 * ms, in which the control's pointer messages reach the gesture. Two listeners log each event's
 * name together with the gesture's state at that moment, and the tests compare these with the
 * state left after the frame.
 */
#include "ui/core/df_hold_gesture.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using uitest::QuadControl;
using uitest::UiScene;

// Frames of 50 ms; the gesture is fed by the control's own pointer messages, driven by
// scripted mouse input.
class dfHoldGestureTest : public testing::Test {
 protected:
  void SetUp() override {
    control = scene.Add(20, 20, 100, 100);
    control->material = scene.NewMaterial();
    gesture = control->gameObject()->AddComponent<dfHoldGesture>();
    // The state is read inside the handler because it does not last: on a release the end handler
    // sees Ended, but after the frame get_State() gives None.
    gesture->HoldStart.AddListener([this](dfGesture* g) { events.push_back("start"), states.push_back(g->get_State()); });
    gesture->HoldEnd.AddListener([this](dfGesture* g) { events.push_back("end"), states.push_back(g->get_State()); });
    scene.input->SetMousePosition(scene.ScreenOf(50, 50));
    scene.Frame(2);
  }
  void Press() {
    scene.input->PressMouseButton(0);
    scene.Frame();
  }
  void MoveBy(float dx) {
    scene.input->SetMousePosition(scene.ScreenOf(50 + dx, 50));
    scene.Frame();
  }

  UiScene scene{0.05};
  QuadControl* control = nullptr;
  dfHoldGesture* gesture = nullptr;
  std::vector<std::string> events;
  std::vector<dfGestureState> states;
};

TEST_F(dfHoldGestureTest, StartsAfterTheDelayAndCountsFromThePress) {
  Press();
  scene.Frame(13);  // 0.65 s after the press
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(gesture->get_State(), dfGestureState::Possible);
  scene.Frame(3);  // 0.8 s
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  EXPECT_EQ(gesture->get_State(), dfGestureState::Began);
  EXPECT_GE(gesture->get_HeldTime(), 0.75f);
  scene.input->ReleaseMouseButton(0);
  scene.Frame();
  // Handlers of the end see Completed; afterwards the gesture is idle.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(states.back(), dfGestureState::Ended);
  EXPECT_EQ(gesture->get_State(), dfGestureState::None);
}

TEST_F(dfHoldGestureTest, MovingMoreThanTheToleranceFailsAPendingPress) {
  struct Row {
    const char* name;
    float move;
    bool holds;
  };
  // The tolerance is inclusive: a move of 25.0 still leads to a hold, 25.5 does not.
  const Row rows[] = {{"exactly 25 pixels", 25.0f, true}, {"25.5 pixels", 25.5f, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    events.clear();
    Press();
    MoveBy(row.move);
    scene.Frame(20);
    EXPECT_EQ(!events.empty(), row.holds);
    scene.input->ReleaseMouseButton(0);
    // Press() does not place the pointer, so it must go back first. Otherwise the second row would
    // press at 75 and move to 75.5, half a pixel instead of 25.5.
    scene.input->SetMousePosition(scene.ScreenOf(50, 50));
    scene.Frame(2);
  }
}

TEST_F(dfHoldGestureTest, AnActiveHoldMovedAwayEndsOnceAsCancelled) {
  Press();
  scene.Frame(17);
  ASSERT_EQ(events, std::vector<std::string>{"start"});
  MoveBy(40);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(states.back(), dfGestureState::Cancelled);
  scene.input->ReleaseMouseButton(0);
  scene.Frame();
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(dfHoldGestureTest, AReleaseBeforeTheDelayRaisesNothing) {
  Press();
  scene.Frame(5);
  scene.input->ReleaseMouseButton(0);
  scene.Frame(20);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(gesture->get_State(), dfGestureState::None);
}

}  // namespace
