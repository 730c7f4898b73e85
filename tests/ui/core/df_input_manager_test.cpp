/*
 * Drives the input manager with scripted mouse, touch, keyboard and joystick input and checks
 * which events reach which control, and in what order. Each test queues input, runs one or more 50
 * ms frames so that the manager processes it, and compares the event log with the expected lines.
 * The fixture holds two recorded controls and the shared log, which Take() empties between steps.
 * Input queued before a frame is seen together in that frame, so the placing of the frame calls
 * decides what counts as a separate press, move or click. The pick helpers are also called
 * directly with hand-built ray-cast hits.
 */
#include "ui/core/df_input_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/debug.h"
#include "engine/physics/box_collider.h"
#include "engine/reflection.h"
#include "ui/core/df_mobile_touch_input_source.h"
#include "ui/core/df_simulated_touch_component.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using uitest::QuadControl;
using uitest::UiScene;

// Frames of 50 ms, so timings of 0.25 s and 0.15 s fall between frames.
constexpr double kStep = 0.05;

// Writes "<control> <event>" for every pointer, drag and key event of a control.
void Record(dfControl* control, std::vector<std::string>& log) {
  const std::string n = control->gameObject()->name();
  auto mouse = [&log, n](const char* what) {
    // The name is captured by value because the listeners outlive this call, while the log is
    // captured by reference so that they all append to the caller's vector.
    return [&log, n, what](dfControl* source, dfMouseEventArgs*) {
      // Bubbled events are logged by the control they started on only.
      if (source->gameObject()->name() == n) log.push_back(n + " " + what);
    };
  };
  control->MouseEnter.AddListener(mouse("enter"));
  control->MouseLeave.AddListener(mouse("leave"));
  control->MouseDown.AddListener(mouse("down"));
  control->MouseUp.AddListener(mouse("up"));
  control->Click.AddListener(mouse("click"));
  control->DoubleClick.AddListener(mouse("double"));
  control->MouseHover.AddListener(mouse("hover"));
  control->MouseMove.AddListener(mouse("move"));
  control->MouseWheel.AddListener([&log, n](dfControl*, dfMouseEventArgs* args) {
    // The delta is logged in tenths and cut to a whole number, so 1.0 reads as 10 and 2.5 as 25.
    log.push_back(n + " wheel " + std::to_string(static_cast<int>(args->WheelDelta * 10)));
  });
  control->DragStart.AddListener([&log, n](dfControl*, dfDragEventArgs*) { log.push_back(n + " dragstart"); });
  control->DragEnd.AddListener([&log, n](dfControl*, dfDragEventArgs* args) {
    log.push_back(n + " dragend " + std::to_string(static_cast<int>(args->State)));
  });
  control->DragDrop.AddListener([&log, n](dfControl*, dfDragEventArgs*) { log.push_back(n + " drop"); });
  control->KeyPress.AddListener([&log, n](dfControl*, dfKeyEventArgs* args) {
    // The cast keeps a single byte, so only plain ASCII characters are logged faithfully.
    log.push_back(n + " press " + std::string(1, static_cast<char>(args->Character)));
  });
  control->KeyDown.AddListener([&log, n](dfControl*, dfKeyEventArgs* args) {
    log.push_back(n + " keydown " + std::to_string(args->KeyCode));
  });
  control->MultiTouch.AddListener([&log, n](dfControl*, dfTouchEventArgs* args) {
    log.push_back(n + " multitouch " + std::to_string(args->Touches.size()));
  });
  control->MultiTouchEnd.AddListener([&log, n](dfControl*) { log.push_back(n + " multitouchend"); });
}

class dfInputManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    material = scene.NewMaterial();
    // A covers x 20 to 80 and B x 200 to 260, both y 20 to 60. The tests rely on this: (30, 30) is
    // on A, (220, 30) is on B and (150, 200) is on neither.
    a = Make(20, 20, 60, 40, "A");
    b = Make(200, 20, 60, 40, "B");
    scene.Frame();  // the first render fills the hit lists
  }
  QuadControl* Make(float x, float y, float w, float h, const char* name) {
    QuadControl* c = scene.Add(x, y, w, h, nullptr, name);
    c->material = material;
    Record(c, log);
    return c;
  }
  // Only sets the scripted position; the manager reacts in the next frame.
  void MouseAt(float x, float y) { scene.input->SetMousePosition(scene.ScreenOf(x, y)); }
  void Frames(int n) { scene.Frame(n); }
  // Swapping hands out the log and leaves it empty, so the next expectation sees only what
  // happened since this call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  UiScene scene{kStep};
  engine::Material* material = nullptr;
  QuadControl* a = nullptr;
  QuadControl* b = nullptr;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(dfInputManagerTest, ClickIsDownThenClickThenUp) {
  MouseAt(30, 30);
  Frames(1);
  // Coming from outside counts as a move onto the control.
  EXPECT_EQ(Take(), (Log{"A enter", "A move"}));
  scene.input->PressMouseButton(0);
  Frames(1);
  EXPECT_EQ(Take(), Log{"A down"});
  scene.input->ReleaseMouseButton(0);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"A click", "A up"}));
  // Press and release within one frame, long enough after the click not to double it.
  Frames(6);
  Take();
  // Both edges are queued before a single frame, and neither may be lost: the frame has to deliver
  // the whole down, click, up sequence.
  scene.input->PressMouseButton(0);
  scene.input->ReleaseMouseButton(0);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"A down", "A click", "A up"}));
}

TEST_F(dfInputManagerTest, ASecondClickWithinAQuarterSecondIsADoubleClick) {
  MouseAt(30, 30);
  Frames(1);
  Take();
  // One click takes two frames, so successive clicks are 0.1 s apart, within the quarter second.
  // The third is just as close to the second and yet counts as single, because a double click uses
  // up the click before it.
  auto click = [&] {
    scene.input->PressMouseButton(0);
    Frames(1);
    scene.input->ReleaseMouseButton(0);
    Frames(1);
  };
  click();
  click();  // 0.1 s later
  EXPECT_EQ(Take(), (Log{"A down", "A click", "A up", "A down", "A double", "A up"}));
  click();  // a third click is a single click again
  EXPECT_EQ(Take(), (Log{"A down", "A click", "A up"}));
  Frames(6);  // 0.3 s later
  click();
  EXPECT_EQ(Take(), (Log{"A down", "A click", "A up"}));
}

TEST_F(dfInputManagerTest, DragStartsAtTwoPixelsPerFrameAndDropsOnTheTarget) {
  a->DragStart.AddListener([](dfControl*, dfDragEventArgs* args) {
    // Setting the state to Dragging is what accepts the drag; a handler that leaves it alone
    // refuses it.
    args->State = dfDragState::Dragging;
    args->Data = std::string("payload");
  });
  // Record() added its listener first, so "B drop" is logged before this one runs. The state set
  // here travels back to the source: A's drag end reports Dropped.
  b->DragDrop.AddListener([](dfControl*, dfDragEventArgs* args) {
    EXPECT_EQ(std::any_cast<std::string>(args->Data), "payload");
    args->State = dfDragState::Dropped;
    args->Use();
  });
  MouseAt(30, 30);
  Frames(1);
  scene.input->PressMouseButton(0);
  Frames(1);
  Take();
  MouseAt(31.5f, 30);  // 1.5 pixels: a move, no drag
  Frames(1);
  EXPECT_EQ(Take(), Log{"A move"});
  // The distance is taken from the previous frame, not from the press: 33.5 - 31.5 = 2 is just
  // enough, and the 1.5 before it does not add up with it.
  MouseAt(33.5f, 30);  // 2 pixels
  Frames(1);
  EXPECT_EQ(Take(), Log{"A dragstart"});
  // While the drag is active, going from A to B produces no leave, enter or move lines, so the log
  // holds only the drop and the drag end.
  MouseAt(220, 30);
  Frames(1);
  scene.input->ReleaseMouseButton(0);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"B drop", "A dragend " + std::to_string(static_cast<int>(dfDragState::Dropped))}));
}

TEST_F(dfInputManagerTest, ARefusedDragStillClicksAndTheMiddleButtonNeverDrags) {
  MouseAt(30, 30);
  Frames(1);
  scene.input->PressMouseButton(2);
  Frames(1);
  MouseAt(40, 30);
  Frames(1);
  scene.input->ReleaseMouseButton(2);
  MouseAt(40, 30);
  Frames(1);
  const Log middle = Take();
  EXPECT_EQ(std::count(middle.begin(), middle.end(), "A dragstart"), 0);
  Frames(6);  // the middle click must not turn the next one into a double click
  Take();

  scene.input->PressMouseButton(0);
  Frames(1);
  // Nothing accepts this drag. The two moving frames yield one drag start and two moves, so the
  // offer is made once per press, and a refused drag still lets the move, and later the click,
  // through.
  MouseAt(45, 30);
  Frames(1);
  MouseAt(50, 30);
  Frames(1);
  scene.input->ReleaseMouseButton(0);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"A down", "A dragstart", "A move", "A move", "A click", "A up"}));
}

TEST_F(dfInputManagerTest, WheelStepsAreAtLeastOne) {
  MouseAt(30, 30);
  Frames(1);
  Take();
  struct Row {
    float wheel;
    const char* expected;
  };
  // Small steps are raised to a full step with their sign kept: 0.3 becomes 1 and logs 10, -0.2
  // becomes -1 and logs -10. Larger ones pass unchanged, so 2.5 logs 25.
  const Row rows[] = {{0.3f, "A wheel 10"}, {-0.2f, "A wheel -10"}, {2.5f, "A wheel 25"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wheel);
    scene.input->Scroll(Vector2(0.0f, row.wheel));
    Frames(1);
    EXPECT_EQ(Take(), Log{row.expected});
  }
}

TEST_F(dfInputManagerTest, HoverStartsAfterTheDelayAndRepeatsAtItsFrequency) {
  MouseAt(30, 30);
  Frames(1);
  Take();
  Frames(6);  // 0.3 s at rest: still within 0.25 + 0.1
  EXPECT_TRUE(Take().empty());
  Frames(2);  // 0.4 s
  EXPECT_EQ(Take(), Log{"A hover"});
  Frames(6);  // then at most one every 0.1 s: three in 0.3 s
  const Log hovers = Take();
  // The 0.1 s interval is exactly two frames, so rounding can push a hover into the following
  // frame; hence a range and not a fixed count.
  EXPECT_GE(hovers.size(), 2u);
  EXPECT_LE(hovers.size(), 3u);
}

TEST_F(dfInputManagerTest, LeavingOneControlForAnotherSendsLeaveThenEnter) {
  MouseAt(30, 30);
  Frames(1);
  MouseAt(220, 30);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"A enter", "A move", "A leave", "B enter", "B move"}));
}

TEST_F(dfInputManagerTest, TypedCharactersGoToTheFocusedControl) {
  a->set_CanFocus(true);
  a->Focus();
  // The backspace and the newline raise no key press; only the printable characters arrive, in the
  // order typed.
  scene.input->TypeText(u"hi\b\n!");
  Frames(1);
  EXPECT_EQ(Take(), (Log{"A press h", "A press i", "A press !"}));
}

TEST_F(dfInputManagerTest, APressOverEmptySpaceTakesTheFocusUnlessRetained) {
  a->set_CanFocus(true);
  a->Focus();
  MouseAt(150, 200);
  scene.manager->get_InputManager()->set_RetainFocus(true);
  scene.input->PressMouseButton(0);
  Frames(1);
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), a);
  // The button has to be seen up for a frame, or the press below would not be a new one and could
  // not take the focus.
  scene.input->ReleaseMouseButton(0);
  Frames(1);
  scene.manager->get_InputManager()->set_RetainFocus(false);
  scene.input->PressMouseButton(0);
  Frames(1);
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), nullptr);
}

TEST_F(dfInputManagerTest, AModalControlConfinesTheHitTest) {
  // The pointer is over A first, but with B modal A is not found at all. The modal state is
  // reached through static calls and not through this scene, so the test pops what it pushed.
  dfGUIManager::PushModal(b);
  MouseAt(30, 30);
  Frames(1);
  EXPECT_EQ(dfInputManager::get_ControlUnderMouse(), nullptr);
  MouseAt(220, 30);
  Frames(1);
  EXPECT_EQ(dfInputManager::get_ControlUnderMouse(), b);
  dfGUIManager::PopModal();
}

TEST_F(dfInputManagerTest, AHeldAxisRepeatsItsKeyEveryPollingInterval) {
  dfInputManager* input = scene.manager->get_InputManager();
  input->set_UseJoystick(true);
  a->set_CanFocus(true);
  a->Focus();
  scene.input->SetAxis("Horizontal", 1.0f);
  Frames(1);
  EXPECT_EQ(Take(), Log{"A keydown 275"});
  // Counted from the first key, these frames are at 0.05 and 0.1 s, and the next two at 0.15 and
  // 0.2 s. Checking after both leaves room for rounding at exactly 0.15 s, while still allowing
  // only one repeat.
  Frames(2);  // 0.1 s: not yet
  EXPECT_TRUE(Take().empty());
  Frames(2);  // past 0.15 s since the first
  EXPECT_EQ(Take(), Log{"A keydown 275"});
  // Back at rest, a new push acts at once.
  scene.input->SetAxis("Horizontal", 0.0f);
  Frames(1);
  scene.input->SetAxis("Horizontal", -1.0f);
  Frames(1);
  EXPECT_EQ(Take(), Log{"A keydown 276"});
  // Keyboard arrow keys in use keep the joystick from being read.
  scene.input->SetAxis("Horizontal", 0.0f);
  Frames(1);
  scene.input->PressKey(engine::KeyCode::LeftArrow);
  scene.input->SetAxis("Vertical", 1.0f);
  Frames(1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(dfInputManagerTest, TheJoystickClickButtonClicksTheFocusedControl) {
  scene.manager->get_InputManager()->set_UseJoystick(true);
  a->set_CanFocus(true);
  a->Focus();
  // The button acts twice on the focused control: as a pointer press, logged as down, click and
  // up, and as an ordinary key, logged as keydown between them. The pointer is never placed over
  // A.
  scene.input->PressKey(static_cast<engine::KeyCode>(351));
  Frames(1);
  scene.input->ReleaseKey(static_cast<engine::KeyCode>(351));
  Frames(1);
  EXPECT_EQ(Take(), (Log{"A down", "A keydown 351", "A click", "A up"}));
}

// A receiver of the key-down message that fails.
class ThrowingKeyReceiver : public engine::Behaviour {
 public:
  void OnKeyDown(dfControl*, dfKeyEventArgs*) { throw std::runtime_error("handler failed"); }
};

// Registers the method under the message's name, which is how a key-down message sent to the
// object finds this component.
ENGINE_REFLECT(ThrowingKeyReceiver, engine::Behaviour) { r.Method("OnKeyDown", &ThrowingKeyReceiver::OnKeyDown); }

TEST_F(dfInputManagerTest, AnUndefinedAxisSwitchesTheJoystickOffWithALoggedError) {
  dfInputManager* input = scene.manager->get_InputManager();
  input->set_UseJoystick(true);
  input->set_HorizontalAxis("No Such Axis");
  a->set_CanFocus(true);
  a->Focus();
  std::vector<std::string> errors;
  // The listener writes to a local vector, so it is removed by its token before the test ends.
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) errors.push_back(message);
  });
  // The first frame hits the undefined axis and turns the joystick off; the second shows that the
  // error is not logged again.
  Frames(2);
  engine::Debug::RemoveListener(token);
  EXPECT_FALSE(input->get_UseJoystick());
  ASSERT_EQ(errors.size(), 1u);  // tried once, then no more
  EXPECT_NE(errors[0].find("No Such Axis"), std::string::npos);
  EXPECT_NE(errors[0].find(input->gameObject()->name()), std::string::npos);
}

TEST_F(dfInputManagerTest, AnyOtherErrorOfTheJoystickPathPassesOut) {
  dfInputManager* input = scene.manager->get_InputManager();
  input->set_UseJoystick(true);
  a->set_CanFocus(true);
  a->Focus();
  a->gameObject()->AddComponent<ThrowingKeyReceiver>();
  Frames(1);  // the axes at rest: the first push acts at once
  scene.input->SetAxis("Horizontal", 1.0f);
  engine::Input::Poll(0.0f);  // into the current frame, outside the frame loop
  // Update() is called directly so that the exception arrives here. Only an undefined axis
  // switches the joystick off; a failing handler leaves it on and its error is not swallowed.
  EXPECT_THROW(input->Update(), std::runtime_error);
  EXPECT_TRUE(input->get_UseJoystick());
}

TEST_F(dfInputManagerTest, ProcessKeyEventMapsModifiersAndCase) {
  a->set_CanFocus(true);
  a->Focus();
  dfInputManager* input = scene.manager->get_InputManager();
  char16_t seen = 0;
  bool control = false;
  a->KeyDown.AddListener([&](dfControl*, dfKeyEventArgs* args) {
    seen = args->Character;
    control = args->Control;
  });
  // The last argument carries the modifiers. With 1, code 97 arrives as 'A'; with 8 it stays 'a'
  // and Control is set. Both variables are overwritten by each event, so the final check speaks of
  // the second call alone.
  input->ProcessKeyEvent(4, 97, 1);
  EXPECT_EQ(seen, u'A');
  input->ProcessKeyEvent(4, 97, 8);
  EXPECT_EQ(seen, u'a');
  EXPECT_TRUE(control);
}

// Picks over ray-cast hits: each hit names a control's collider and a point on it.
TEST_F(dfInputManagerTest, PicksOverRayCastHitsTakeTheTopMostControlThatCounts) {
  QuadControl* faint = Make(100, 100, 60, 60, "faint");
  faint->set_Opacity(0.05f);
  QuadControl* faintChild = scene.Add(5, 5, 20, 20, faint->transform(), "faintChild");
  faintChild->set_Opacity(0.1f);  // own 0.1, effective 0.005
  // The clipper covers x 250 to 290 and y 150 to 190. Its child starts 20 pixels in and is 60 wide
  // and high, so it covers 270 to 330 and 170 to 230, and only its first 20 by 20 pixels are
  // inside the clipper.
  QuadControl* clipper = Make(250, 150, 40, 40, "clipper");
  clipper->set_ClipChildren(true);
  QuadControl* overhang = scene.Add(20, 20, 60, 60, clipper->transform(), "overhang");
  QuadControl* hidden = Make(20, 200, 30, 30, "hidden");
  hidden->Hide();
  QuadControl* off = Make(60, 200, 30, 30, "off");
  off->set_enabled(false);
  scene.Frame();
  // The first two rows below depend on B being above A; if the orders were equal, they would test
  // the tie rule instead.
  ASSERT_LT(a->get_RenderOrder(), b->get_RenderOrder());

  auto hitOn = [](dfControl* control) {
    engine::RaycastHit hit;
    hit.collider = control->get_Collider();
    hit.point = control->GetCenter();
    return hit;
  };
  engine::RaycastHit outsideClip = hitOn(overhang);
  // Both points are a tenth of the way from a corner to the centre, 3 pixels in on each axis, so
  // they are clearly on the control. Near corner 3 that is beyond the clipper, near corner 0 it is
  // within it. The centre itself, at (300, 200), is outside and could not serve for the inside
  // case.
  outsideClip.point = overhang->GetCorners()[3] - (overhang->GetCorners()[3] - overhang->GetCenter()) * 0.1f;
  engine::RaycastHit insideClip = hitOn(overhang);
  insideClip.point = overhang->GetCorners()[0] + (overhang->GetCenter() - overhang->GetCorners()[0]) * 0.1f;
  engine::RaycastHit bare;  // a collider that is no control's

  // Each row is picked twice: "effective" is the result when opacity is multiplied through the
  // parents, "own" when only the control's own opacity counts. A root limits the pick to that
  // transform and what is below it.
  struct Row {
    const char* name;
    std::vector<engine::RaycastHit> hits;
    engine::Transform* root;
    dfControl* modal;
    dfControl* effective;
    dfControl* own;
  };
  engine::Transform* all = scene.manager->transform();
  // The two results differ in one row only: the faint child's own 0.1 is enough to be picked, but
  // 0.05 * 0.1 = 0.005 is not.
  const Row rows[] = {
      {"greatest render order wins", {hitOn(b), hitOn(a)}, all, nullptr, b, b},
      {"in either order", {hitOn(a), hitOn(b)}, all, nullptr, b, b},
      {"a tie keeps the later hit", {hitOn(a), hitOn(a)}, all, nullptr, a, a},
      {"no hits", {}, all, nullptr, nullptr, nullptr},
      {"no control on the collider", {bare}, all, nullptr, nullptr, nullptr},
      {"hidden and disabled controls count not", {hitOn(hidden), hitOn(off)}, all, nullptr, nullptr, nullptr},
      {"faint through its parent", {hitOn(faintChild)}, all, nullptr, nullptr, faintChild},
      {"outside the parent's clipping", {outsideClip}, all, nullptr, nullptr, nullptr},
      {"inside the parent's clipping", {insideClip}, all, nullptr, overhang, overhang},
      {"outside the root", {hitOn(a), hitOn(b)}, a->transform(), nullptr, a, a},
      {"outside the modal control", {hitOn(a), hitOn(b)}, all, a, a, a},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The modal control is pushed for its own row and popped again below, so that it does not
    // confine the picks of later rows.
    if (row.modal != nullptr) dfGUIManager::PushModal(row.modal);
    EXPECT_EQ(dfInputManager::pickFromHits(row.root, row.hits), row.effective);
    EXPECT_EQ(dfInputManager::pickFromHitsOwnOpacity(row.root, row.hits), row.own);
    if (row.modal != nullptr) dfGUIManager::PopModal();
  }
  EXPECT_FLOAT_EQ(dfInputManager::effectiveOpacity(faintChild), faint->get_Opacity() * faintChild->get_Opacity());
  EXPECT_TRUE(dfInputManager::passesClipping(overhang, insideClip.point));
  EXPECT_FALSE(dfInputManager::passesClipping(overhang, outsideClip.point));

  engine::RaycastHit near, far;
  near.distance = 1.0f;
  far.distance = 2.5f;
  // An ordinary three-way comparison, with the nearer hit first: 1.0 against 2.5 gives -1, the
  // reverse 1, and equal distances 0.
  EXPECT_EQ(dfInputManager::compareHitDistance(near, far), -1);
  EXPECT_EQ(dfInputManager::compareHitDistance(far, near), 1);
  EXPECT_EQ(dfInputManager::compareHitDistance(near, near), 0);
}

// Touch: one tracker per control follows the fingers on it.
class dfInputManagerTouch : public dfInputManagerTest {
 protected:
  // Like the mouse helpers, these only queue a change for a finger id; the trackers see it in the
  // next frame.
  void Touch(int finger, float x, float y) { scene.input->BeginTouch(finger, scene.ScreenOf(x, y)); }
  void Move(int finger, float x, float y) { scene.input->MoveTouch(finger, scene.ScreenOf(x, y)); }
};

TEST_F(dfInputManagerTouch, ATapIsEnterDownThenClickAndUp) {
  Touch(0, 30, 30);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"A enter", "A down"}));
  // A finger at rest hovers in the very next frame, without the delay that the mouse tests wait
  // for.
  Frames(1);  // stationary
  EXPECT_EQ(Take(), Log{"A hover"});
  scene.input->EndTouch(0);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"A click", "A up"}));
  scene.input->BeginTouch(0, scene.ScreenOf(30, 30), 2);
  Frames(1);
  scene.input->EndTouch(0);
  Frames(1);
  // Every new first finger enters the control again.
  EXPECT_EQ(Take(), (Log{"A enter", "A down", "A double", "A up"}));
}

TEST_F(dfInputManagerTouch, ASecondFingerOnTheSameControlIsMultiTouch) {
  Touch(0, 30, 30);
  Frames(1);
  // The four multi-touches logged below add up as one when the second finger begins, two in the
  // frame it moves, one for each finger, and one from the first finger in the frame the second
  // lifts.
  Touch(1, 40, 40);
  Frames(1);
  Move(1, 45, 40);
  Frames(1);
  scene.input->EndTouch(1);
  Frames(1);
  // Each sample of either finger sends a multi-touch while two are down; the resting
  // first finger hovers in the frame the second one begins.
  EXPECT_EQ(Take(), (Log{"A enter", "A down", "A hover", "A multitouch 2", "A multitouch 2", "A multitouch 2",
                         "A multitouch 2", "A multitouchend"}));
}

TEST_F(dfInputManagerTouch, AFingerOverEmptySpaceIsNeverGivenToAnotherFingersControl) {
  // Both fingers begin in the same frame: the first over A, the second over nothing.
  Touch(0, 30, 30);
  Touch(1, 150, 200);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"A enter", "A down"}));
  // The second finger stays ignored while it moves onto B and until it ends.
  Move(1, 220, 30);
  Frames(1);
  EXPECT_EQ(Take(), Log{"A hover"});
  // Both fingers lift in the same frame, but only the one that began on A produces a click and an
  // up. B gets nothing, although the other finger is over it.
  scene.input->EndTouch(1);
  scene.input->EndTouch(0);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"A click", "A up"}));
  // Afterwards the same finger id is served again.
  Touch(1, 220, 30);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"B enter", "B down"}));
}

TEST_F(dfInputManagerTouch, ADragAcceptedOnTheFirstMoveDropsWhereTheFingerLifts) {
  a->DragStart.AddListener([](dfControl*, dfDragEventArgs* args) {
    args->State = dfDragState::Dragging;
    args->Use();
  });
  b->DragDrop.AddListener([](dfControl*, dfDragEventArgs* args) {
    args->State = dfDragState::Dropped;
    args->Use();
  });
  Touch(0, 30, 30);
  Frames(1);
  // The first move is already 10 pixels, so the drag is offered and accepted here. The next one
  // carries it to B without logging anything.
  Move(0, 40, 30);
  Frames(1);
  Move(0, 220, 30);
  Frames(1);  // touch drags send no enter, leave or over
  scene.input->EndTouch(0);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"A enter", "A down", "A dragstart", "B drop",
                         "A dragend " + std::to_string(static_cast<int>(dfDragState::Dropped))}));
}

TEST_F(dfInputManagerTouch, ATouchOverEmptySpaceTakesTheFocusAway) {
  a->set_CanFocus(true);
  a->Focus();
  // No mouse is involved: a finger that begins on no control clears the focus by itself, and A
  // receives no pointer event for it.
  Touch(3, 150, 200);
  Frames(1);
  EXPECT_EQ(dfGUIManager::get_FocusedControl(), nullptr);
  EXPECT_TRUE(Take().empty());
}

TEST_F(dfInputManagerTouch, ADestroyedTrackedControlIsForgotten) {
  Touch(0, 30, 30);
  Frames(1);
  Take();
  // The object is gone at once, while the finger that was tracked on it is still down. The move
  // and the lift that follow must reach nobody, and the pointer a may not be used from here on.
  engine::Object::DestroyImmediate(a->gameObject());
  Move(0, 35, 30);
  Frames(1);
  scene.input->EndTouch(0);
  Frames(1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(dfInputManagerTouch, ADestroyedTouchSourceComponentGivesWayToTheDefaultSource) {
  dfInputManager* input = scene.manager->get_InputManager();
  auto* component = scene.manager->gameObject()->AddComponent<dfSimulatedTouchComponent>();
  component->EditorOnly = false;
  // Clearing the source makes the manager choose again in the next frame, which is when it finds
  // the new component.
  input->set_TouchInputSource(nullptr);
  Frames(1);  // chosen: the component's source
  ASSERT_NE(input->get_TouchInputSource(), nullptr);
  ASSERT_NE(input->get_TouchInputSource(), dfMobileTouchInputSource::get_Instance());
  Take();
  engine::Object::DestroyImmediate(component);
  // The getter reports null as soon as the component is destroyed, not a stale pointer. The
  // replacement is chosen only in the next frame, which already serves the touch queued before it.
  EXPECT_EQ(input->get_TouchInputSource(), nullptr);
  Touch(0, 30, 30);
  Frames(1);
  EXPECT_EQ(input->get_TouchInputSource(), dfMobileTouchInputSource::get_Instance());
  EXPECT_EQ(Take(), (Log{"A enter", "A down"}));
}

// An adapter component that puts the pointer where the test says.
class PointerAdapter : public engine::Behaviour, public dfInputAdapter {
 public:
  Vector2 position;
  // Keys, axes and buttons report nothing, so that the position is the only input that can cause
  // events.
  bool GetKeyDown(int) override { return false; }
  bool GetKeyUp(int) override { return false; }
  float GetAxis(std::string_view) override { return 0.0f; }
  Vector2 GetMousePosition() override { return position; }
  bool GetMouseButton(int) override { return false; }
  bool GetMouseButtonDown(int) override { return false; }
  bool GetMouseButtonUp(int) override { return false; }
};

TEST_F(dfInputManagerTest, ADestroyedAdapterComponentGivesWayToTheDefaultAdapter) {
  engine::GameObject* object = scene.manager->gameObject();
  engine::Object::DestroyImmediate(scene.manager->get_InputManager());
  // The adapter is added before the new input manager, which is then expected to report it
  // straight away, without a frame in between.
  auto* adapter = object->AddComponent<PointerAdapter>();
  adapter->position = scene.ScreenOf(220, 30);
  auto* input = object->AddComponent<dfInputManager>();
  input->set_RenderCamera(scene.camera);
  ASSERT_EQ(input->get_Adapter(), adapter);
  MouseAt(30, 30);  // the engine's pointer is over A, the adapter's over B
  Frames(1);
  EXPECT_EQ(Take(), (Log{"B enter", "B move"}));
  engine::Object::DestroyImmediate(adapter);
  EXPECT_EQ(input->get_Adapter(), nullptr);
  // The hovered control survives the change of adapter: the default one reports the pointer over
  // A, so B is left properly before A is entered.
  Frames(1);
  EXPECT_EQ(Take(), (Log{"B leave", "A enter", "A move"}));
}

TEST_F(dfInputManagerTest, ADestroyedHoveredControlReadsAsNone) {
  MouseAt(30, 30);
  Frames(1);
  Take();
  engine::Object::DestroyImmediate(a->gameObject());
  // Compared with leaving a living control, the "A leave" line is missing: the destroyed control
  // counts as none, so B is entered directly.
  MouseAt(220, 30);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"B enter", "B move"}));
}

}  // namespace
