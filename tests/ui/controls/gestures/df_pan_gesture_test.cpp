// The continuous gestures: pan (one pointer or several fingers), rotate (a two-finger
// twist) and resize (a two-finger pinch), on frames of exactly 1/64 s.
#include "ui/controls/gestures/df_pan_gesture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/time.h"
#include "ui/controls/gestures/df_resize_gesture.h"
#include "ui/controls/gestures/df_rotate_gesture.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;

// Holds one control with the mouse resting on it. Tests drive a gesture in one of two ways:
// through scripted input and whole frames, or by handing built touches straight to OnMultiTouch,
// where the positions are plain numbers that need not lie on the control.
class ContinuousGestureTest : public testing::Test {
 protected:
  void SetUp() override {
    control = scene.Add(20, 20, 200, 200);
    control->material = scene.NewMaterial();
    // Drags are measured from here, so a later Drag(124, 125) is 24 across and 25 down.
    scene.input->SetMousePosition(scene.ScreenOf(100, 100));
    scene.Frame(2);
  }
  void Drag(float x, float y) {
    scene.input->SetMousePosition(scene.ScreenOf(x, y));
    scene.Frame();
  }

  // Two fingers at a and b that moved by da and db over one frame.
  static dfTouchEventArgs Touches(Vector2 a, Vector2 da, Vector2 b, Vector2 db, int phase = 1) {
    // The phase argument applies to finger 0 alone; finger 1 is given 1.
    std::vector<dfTouchInfo> touches{dfTouchInfo(0, a, da, 1.0f / 64.0f, 1, phase),
                                      dfTouchInfo(1, b, db, 1.0f / 64.0f, 1, 1)};
    return dfTouchEventArgs(nullptr, std::move(touches), engine::Ray());
  }

  uitest::UiScene scene{1.0 / 64.0};
  uitest::QuadControl* control = nullptr;
};

TEST_F(ContinuousGestureTest, PanBeginsOnAVerticalDragOfTheMinimumDistance) {
  auto* pan = control->gameObject()->AddComponent<dfPanGesture>();
  std::vector<std::string> events;
  std::vector<Vector2> deltas;
  // Builds one listener for each event. The name is captured by value because the parameter is
  // gone by the time the event fires, while the two lists are shared by reference. The delta is
  // read inside the listener because the next event changes it.
  auto record = [&](const char* name) {
    return [&, name](dfPanGesture* g) {
      events.push_back(name);
      deltas.push_back(g->get_Delta());
    };
  };
  pan->PanStart.AddListener(record("start"));
  pan->PanMove.AddListener(record("move"));
  pan->PanEnd.AddListener(record("end"));
  scene.Frame();

  scene.input->PressMouseButton(0);
  scene.Frame();
  // The straight-line distance is already about 34, so a diagonal longer than 25 is not enough to
  // begin.
  Drag(124, 124);  // 24 down: not yet
  EXPECT_TRUE(events.empty());
  // The start reports the whole way since the press, (24, -25) on the screen, and not just this
  // frame's one pixel. The move after it reports its own step of 26 across.
  Drag(124, 125);  // exactly 25 down, 24 across: begins
  Drag(150, 125);  // once begun, every direction counts
  scene.input->ReleaseMouseButton(0);
  scene.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "move", "end"}));
  // Screen y grows upward: a drag down the GUI is a negative screen delta.
  EXPECT_EQ(deltas, (std::vector<Vector2>{{24, -25}, {26, 0}, {0, 0}}));
  // Ending puts both coordinates back to the marker for no start, while the state stays at Ended
  // until another attempt.
  EXPECT_EQ(pan->get_StartPosition(), Vector2(dfPanGesture::kNoStart, dfPanGesture::kNoStart));
  EXPECT_EQ(pan->get_State(), dfGestureState::Ended);

  // A mainly sideways drag never begins.
  events.clear();
  scene.input->PressMouseButton(0);
  scene.Frame();
  // 100 across and 60 down: the vertical part is well past 25, but the larger sideways part keeps
  // the pan from beginning.
  Drag(200, 160);
  scene.input->ReleaseMouseButton(0);
  scene.Frame();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(pan->get_State(), dfGestureState::Cancelled);
}

TEST_F(ContinuousGestureTest, MultiTouchPanFollowsTheCentroid) {
  auto* pan = control->gameObject()->AddComponent<dfPanGesture>();
  int starts = 0;
  pan->PanStart.AddListener([&](dfPanGesture*) { ++starts; });
  // The finger steps are left at zero in this test, so the pan has to come from comparing the
  // centroids of the positions.
  dfTouchEventArgs first = Touches({0, 0}, {}, {100, 0}, {});
  pan->OnMultiTouch(control, &first);  // only arms the pan at the centroid (50, 0)
  EXPECT_EQ(pan->get_State(), dfGestureState::Possible);
  EXPECT_EQ(pan->get_StartPosition(), Vector2(50, 0));
  dfTouchEventArgs near = Touches({15, 20}, {}, {115, 0}, {});  // centroid (65, 10): 18 away
  pan->OnMultiTouch(control, &near);
  EXPECT_EQ(starts, 0);
  dfTouchEventArgs far = Touches({0, 50}, {}, {100, 0}, {});  // centroid (50, 25): 25 away
  pan->OnMultiTouch(control, &far);
  EXPECT_EQ(starts, 1);
  // Measured from the armed centroid (50, 0). Measured from the previous one, (65, 10), it would
  // be (-15, 15).
  EXPECT_EQ(pan->get_Delta(), Vector2(0, 25));
  pan->OnMultiTouchEnd(control);
  EXPECT_EQ(pan->get_State(), dfGestureState::Ended);
}

TEST_F(ContinuousGestureTest, RotationBeginsAtTenDegreesAndDropsWildSteps) {
  auto* rotate = control->gameObject()->AddComponent<dfRotateGesture>();
  std::vector<std::string> events;
  std::vector<float> angles;
  rotate->RotateStart.AddListener([&](dfRotateGesture* g) { events.push_back("start"), angles.push_back(g->get_AngleDelta()); });
  rotate->RotateMove.AddListener([&](dfRotateGesture* g) { events.push_back("move"), angles.push_back(g->get_AngleDelta()); });
  // Records no angle, which is why there are three events but two angles.
  rotate->RotateEnd.AddListener([&](dfRotateGesture*) { events.push_back("end"); });
  scene.Frame();

  // Finger 1 circles finger 0 (at the origin, resting still) by `degrees` in one frame.
  auto twist = [&](float fromDegrees, float degrees) {
    const float r = 100.0f;
    const float a0 = fromDegrees * 3.14159265f / 180.0f;
    const float a1 = (fromDegrees + degrees) * 3.14159265f / 180.0f;
    const Vector2 before(r * std::cos(a0), r * std::sin(a0));
    // The touch carries the new position and the step that led to it; subtracting the step gives
    // back the position before.
    const Vector2 after(r * std::cos(a1), r * std::sin(a1));
    // Finger 0 is the first touch, so the twist is measured from it to finger 1: reversed.
    dfTouchEventArgs args = Touches({0, 0}, {0, 0}, after, after - before);
    rotate->OnMultiTouch(control, &args);
  };
  twist(0, 0);  // arms the gesture
  EXPECT_EQ(rotate->get_State(), dfGestureState::Possible);
  twist(0, 6);
  EXPECT_TRUE(events.empty());  // 6 of 10 degrees
  // The first 6 degrees are kept although they raised no event, so the start reports 12 and not 6.
  twist(6, 6);                  // 12 in all: begins with the whole angle
  twist(12, 30);                // a wild step: dropped
  // Starts from 12 again, as though the finger had never made the dropped step. The move reports
  // 5, so the 30 degrees are neither sent late nor added in.
  twist(12, 5);
  rotate->OnMultiTouchEnd(control);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "move", "end"}));
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_NEAR(angles[0], 12.0f, 0.05f);
  EXPECT_NEAR(angles[1], 5.0f, 0.05f);
  // The angle goes back to zero at the end and does not keep the last 5 degrees.
  EXPECT_EQ(rotate->get_AngleDelta(), 0.0f);
}

TEST_F(ContinuousGestureTest, TwoFingersMovingAlikeDoNotTwistAndARestingFingerHalvesTheAngle) {
  const Vector2 same(3, 4);
  std::vector<dfTouchInfo> together{dfTouchInfo(0, {0, 0}, same, 1.0f / 64.0f, 1, 1),
                                    dfTouchInfo(1, {100, 0}, same, 1.0f / 64.0f, 1, 1)};
  scene.Frame();
  // Equal steps shift the line between the fingers without turning it, so the angle is exactly
  // zero.
  EXPECT_EQ(dfRotateGesture::GetAngleDelta(together), 0.0f);
  // Finger 1 goes from (100, 0) round the origin by 0.1 radians, about 5.7 degrees.
  const Vector2 to(100 * std::cos(0.1f), 100 * std::sin(0.1f));
  std::vector<dfTouchInfo> moving{dfTouchInfo(0, {0, 0}, {0.001f, 0}, 1.0f / 64.0f, 1, 1),
                                  dfTouchInfo(1, to, to - Vector2(100, 0), 1.0f / 64.0f, 1, 1)};
  std::vector<dfTouchInfo> resting = moving;
  // Same position and step as in the other list; only the phase differs, 2 in place of 1. The
  // halving therefore comes from the phase and not from how far the finger moved.
  resting[0] = dfTouchInfo(0, {0, 0}, {0.001f, 0}, 1.0f / 64.0f, 1, 2);
  EXPECT_NEAR(dfRotateGesture::GetAngleDelta(resting), dfRotateGesture::GetAngleDelta(moving) * 0.5f, 1e-4f);
}

TEST_F(ContinuousGestureTest, ResizeFollowsAPinchOnTheControl) {
  auto* resize = control->gameObject()->AddComponent<dfResizeGesture>();
  // The gesture needs this camera; the next test leaves it out and gets the error.
  resize->set_RaycastCamera(scene.camera);
  std::vector<std::string> events;
  std::vector<float> deltas;
  resize->ResizeStart.AddListener([&](dfResizeGesture* g) { events.push_back("start"), deltas.push_back(g->get_SizeDelta()); });
  resize->ResizeMove.AddListener([&](dfResizeGesture* g) { events.push_back("move"), deltas.push_back(g->get_SizeDelta()); });
  resize->ResizeEnd.AddListener([&](dfResizeGesture* g) { events.push_back("end"), deltas.push_back(g->get_SizeDelta()); });
  scene.Frame();
  scene.input->BeginTouch(0, scene.ScreenOf(100, 120));
  scene.input->BeginTouch(1, scene.ScreenOf(140, 120));
  scene.Frame();  // the first frame with two touches only arms it
  EXPECT_EQ(resize->get_State(), dfGestureState::Possible);
  // The fingers go from 40 to 50 pixels apart. This begins the resize but reports 0, so the first
  // 10 pixels are not passed on; the next step, from 50 to 70, reports 20.
  scene.input->MoveTouch(1, scene.ScreenOf(150, 120));
  scene.Frame();
  scene.input->MoveTouch(1, scene.ScreenOf(170, 120));
  scene.Frame();
  scene.input->EndTouch(1);
  scene.Frame(2);  // the lifted finger still counts in the frame it ends
  EXPECT_EQ(events, (std::vector<std::string>{"start", "move", "end"}));
  EXPECT_EQ(deltas, (std::vector<float>{0, 20, 0}));
  EXPECT_EQ(resize->get_State(), dfGestureState::Ended);
}

TEST_F(ContinuousGestureTest, ResizeWithoutItsCameraLogsOnceAndStops) {
  std::vector<std::string> errors;
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) errors.push_back(message);
  });
  auto* resize = control->gameObject()->AddComponent<dfResizeGesture>();
  scene.Frame();
  scene.input->BeginTouch(0, scene.ScreenOf(100, 120));
  scene.input->BeginTouch(1, scene.ScreenOf(140, 120));
  // The fingers stay down for three frames, so an error on each frame would make the list longer
  // than one.
  scene.Frame(3);
  engine::Debug::RemoveListener(token);
  EXPECT_EQ(errors, std::vector<std::string>{dfResizeGesture::kMissingParts});
  // Disabling itself is what keeps the message from coming again.
  EXPECT_FALSE(resize->enabled());
}

}  // namespace
