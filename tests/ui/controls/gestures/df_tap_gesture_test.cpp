/*
 * Drives the tap, double tap and flick gestures with scripted mouse input and checks their events,
 * messages and final states at the exact limits of time and distance. Each test adds one kind of
 * gesture to the fixture's control, moves the pointer, presses, waits a counted number of frames
 * and releases. Results are seen in two ways: through the gesture's own event and through a
 * listener component on the same object. Press, Release and Drag each run one frame, so the waits
 * between them are shortened to match.
 */
#include "ui/controls/gestures/df_double_tap_gesture.h"
#include "ui/controls/gestures/df_flick_gesture.h"
#include "ui/controls/gestures/df_tap_gesture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflection.h"
#include "engine/time.h"
#include "ui/support/fake_game_hooks.h"
#include "ui/support/ui_test_scene.h"

namespace {

// Receives the gestures' messages.
class GestureListener : public engine::Behaviour {
 public:
  std::vector<std::string> messages;
  void OnTap(dfTapGesture*) { messages.push_back("tap"); }
  void OnDoubleTapGesture(dfDoubleTapGesture*) { messages.push_back("double tap"); }
  void OnFlick(dfFlickGesture*) { messages.push_back("flick"); }
};

}  // namespace

// No test calls these handlers directly; they are registered by name so that a gesture's message
// can reach them.
ENGINE_REFLECT(GestureListener, engine::Behaviour) {
  r.Method("OnTap", &GestureListener::OnTap);
  r.Method("OnDoubleTapGesture", &GestureListener::OnDoubleTapGesture);
  r.Method("OnFlick", &GestureListener::OnFlick);
}

namespace {

// Frames of exactly 1/64 s, so 0.25 s is 16 frames; the gestures sit on a 200 x 200
// control and are fed by the control's pointer messages from scripted mouse input.
class GestureTest : public testing::Test {
 protected:
  void SetUp() override {
    control = scene.Add(20, 20, 200, 200);
    control->material = scene.NewMaterial();
    listener = control->gameObject()->AddComponent<GestureListener>();
    // Leaves room on the control, which spans 20 to 220, for the longest sideways drag of 40
    // pixels.
    MoveTo(60, 100);
    scene.Frame(2);
  }
  void MoveTo(float x, float y) { scene.input->SetMousePosition(scene.ScreenOf(x, y)); }
  void Press() {
    scene.input->PressMouseButton(0);
    scene.Frame();
  }
  void Release() {
    scene.input->ReleaseMouseButton(0);
    scene.Frame();
  }
  void Drag(float x, float y) {
    MoveTo(x, y);
    scene.Frame();
  }

  // 1/64 is a power of two, so frame times add up without rounding and a limit can be met exactly.
  uitest::UiScene scene{1.0 / 64.0};
  uitest::QuadControl* control = nullptr;
  GestureListener* listener = nullptr;
};

TEST_F(GestureTest, TapWithinItsTimeAndDistance) {
  const struct {
    const char* name;
    int heldFrames;  // frames between press and release
    float moved;     // pixels moved while held
    bool taps;
    dfGestureState after;
  } rows[] = {
      {"quick", 2, 0, true, dfGestureState::Ended},
      {"released at exactly the timeout", 16, 0, true, dfGestureState::Ended},
      {"held a frame too long", 17, 0, false, dfGestureState::Failed},
      {"moved exactly the distance", 4, 25, true, dfGestureState::Ended},
      // Failed by the move; the release of a failed attempt leaves it idle.
      {"moved too far", 4, 26, false, dfGestureState::None},
  };
  // One gesture serves all the rows, so each row also shows that it recovers from the outcome
  // before it.
  auto* tap = control->gameObject()->AddComponent<dfTapGesture>();
  std::vector<dfGestureState> seen;
  tap->Tap.AddListener([&](dfTapGesture* g) { seen.push_back(g->get_State()); });
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    seen.clear();
    listener->messages.clear();
    MoveTo(60, 100);
    Press();
    if (row.moved > 0) Drag(60 + row.moved, 100);
    // The release takes one of the held frames and a drag takes another. For 16 held frames that
    // is 15 here and 1 in Release, 0.25 s after the press.
    scene.Frame(row.heldFrames - (row.moved > 0 ? 2 : 1));
    Release();
    EXPECT_EQ(!seen.empty(), row.taps);
    EXPECT_EQ(listener->messages, row.taps ? std::vector<std::string>{"tap"} : std::vector<std::string>{});
    EXPECT_EQ(tap->get_State(), row.after);
    if (row.taps) {
      // The state is already final when the event fires, unlike the double tap, whose listeners
      // see Began.
      EXPECT_EQ(seen.front(), dfGestureState::Ended);
    }
  }
}

TEST_F(GestureTest, DoubleTapIsTwoPressesCloseInTimeAndPlace) {
  auto* gesture = control->gameObject()->AddComponent<dfDoubleTapGesture>();
  std::vector<dfGestureState> seen;
  gesture->DoubleTap.AddListener([&](dfDoubleTapGesture* g) { seen.push_back(g->get_State()); });
  scene.Frame();
  // Exactly the timeout (32 frames) and exactly the distance: a double tap.
  Press();
  Release();
  // 35 pixels from the first press.
  MoveTo(95, 100);
  // Time runs from press to press: 1 frame for the release, these 30 and 1 for the second press
  // make 32, or 0.5 s.
  scene.Frame(30);
  Press();
  // The second press completes the gesture without waiting for its release. The state is Began
  // inside the event and Ended once the frame is over.
  EXPECT_EQ(seen, std::vector<dfGestureState>{dfGestureState::Began});
  EXPECT_EQ(gesture->get_State(), dfGestureState::Ended);
  EXPECT_EQ(listener->messages, std::vector<std::string>{"double tap"});
  Release();

  // Too late: the second press is a new first tap, and a third quick press completes it.
  seen.clear();
  scene.Frame(5);
  Press();
  Release();
  // With the release and the next press this makes 42 frames, past the 32 allowed.
  scene.Frame(40);
  Press();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(gesture->get_State(), dfGestureState::Possible);
  Release();
  Press();
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(GestureTest, FlickIsAFastSidewaysDrag) {
  const struct {
    const char* name;
    float dx, dy;
    int frames;  // frames from press to release
    bool flicks;
  } rows[] = {
      {"exactly the minimum and the drift", 25, 25, 4, true},
      {"too short", 24, 0, 4, false},
      {"too much drift", 40, 26, 4, false},
      {"at exactly the timeout", 30, 0, 16, true},
      {"too slow", 30, 0, 17, false},
  };
  auto* flick = control->gameObject()->AddComponent<dfFlickGesture>();
  std::vector<float> durations;
  flick->Flick.AddListener([&](dfFlickGesture* g) { durations.push_back(g->get_Duration()); });
  scene.Frame();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    durations.clear();
    listener->messages.clear();
    MoveTo(60, 100);
    // Gives the jump back to the start a frame of its own, so that it is not part of the press.
    scene.Frame();
    Press();
    Drag(60 + row.dx, 100 + row.dy);
    // The drag and the release take the other two frames, so a row of 16 lasts 0.25 s.
    scene.Frame(row.frames - 2);
    Release();
    EXPECT_EQ(listener->messages, row.flicks ? std::vector<std::string>{"flick"} : std::vector<std::string>{});
    EXPECT_EQ(flick->get_State(), row.flicks ? dfGestureState::Ended : dfGestureState::Failed);
    if (row.flicks) {
      // Exact comparison works because a small whole number over 64 has an exact float value.
      EXPECT_EQ(durations, std::vector<float>{static_cast<float>(row.frames) / 64.0f});
    }
  }
  // A press released without moving is not judged.
  Press();
  Release();
  EXPECT_EQ(flick->get_State(), dfGestureState::Possible);
}

TEST_F(GestureTest, FlickToleratesTwiceTheDriftOnLargeScreens) {
  const struct {
    float inches;
    // The limit doubles only above 6 inches: 6.0 still gives 25, while 6.5 gives 50.
    float drift;
  } rows[] = {{6.0f, 25.0f}, {6.5f, 50.0f}, {4.0f, 25.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.inches);
    uitest::FakeGameHooks hooks;
    hooks.diagonalInches = row.inches;
    // Made after the hooks, so that it starts with this row's screen size.
    auto* flick = control->gameObject()->AddComponent<dfFlickGesture>();
    scene.Frame();
    EXPECT_EQ(flick->maxVerticalDrift(), row.drift);
    // The control is shared by the rows, so the gesture must be gone before the next one is added.
    engine::Object::DestroyImmediate(flick);
  }
}

TEST_F(GestureTest, GesturesRunOnRealTimeWhileThePlayerPauses) {
  auto* tap = control->gameObject()->AddComponent<dfTapGesture>();
  engine::Time::set_timeScale(0.0f);
  Press();
  // With the release this is 21 frames, about 0.33 s against a timeout of 0.25 s. On scaled time
  // nothing would have passed and the tap would have counted.
  scene.Frame(20);  // longer than the timeout in real time
  Release();
  // The scale is global and this fixture has no TearDown to put it back.
  engine::Time::set_timeScale(1.0f);
  EXPECT_EQ(tap->get_State(), dfGestureState::Failed);
}

}  // namespace
