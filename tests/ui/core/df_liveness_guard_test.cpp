/*
 * Tests what happens when an event handler destroys the object whose code is still running. The
 * first test covers the guard itself, which watches objects and can hold shared state. The others
 * provoke the situation in control events, messages, layout, mouse, touch and joystick input, and
 * the manager's screen change and render. A typical test subscribes a destroying handler, starts
 * the operation, checks through a weak reference that the object is really gone, checks that later
 * listeners heard nothing, and runs another frame to touch whatever still points to it.
 */
#include "ui/core/df_liveness_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "ui/support/ui_test_scene.h"

namespace {

using uitest::QuadControl;
using uitest::UiScene;

constexpr double kStep = 0.05;

TEST(dfLivenessGuard, FailsOnceAWatchedObjectIsDestroyedAndHoldsItsState) {
  engine::Player player;
  engine::GameObject* first = engine::GameObject::Create("first");
  engine::GameObject* second = engine::GameObject::Create("second");
  const dfLivenessGuard guard(first, static_cast<engine::GameObject*>(nullptr), second);
  EXPECT_TRUE(guard.alive());  // a null object is not watched
  // One of the two watched objects is enough to fail the guard; first is still alive here.
  engine::Object::DestroyImmediate(second);
  EXPECT_FALSE(guard.alive());
  EXPECT_FALSE(static_cast<bool>(guard));

  // Held state outlives its owner's reset until the guard ends.
  auto owner = std::make_shared<std::string>("state");
  // Observes the string without owning it, so it shows exactly when the last owner lets go.
  const std::weak_ptr<std::string> watch = owner;
  {
    dfLivenessGuard holding(first);
    // The guard becomes a second owner of the string and returns a plain pointer to it, which is
    // valid only while the guard exists.
    std::string* state = holding.Hold(owner);
    owner.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(*state, "state");
  }
  EXPECT_TRUE(watch.expired());
}

// A receiver of the click message that runs what the test gives it.
class ClickReceiver : public engine::Behaviour {
 public:
  std::function<void()> action;
  void OnClick(dfControl*, dfMouseEventArgs*) {
    if (action) action();
  }
};

// The click message finds its receivers by method name, so the method must be registered here
// under that name.
ENGINE_REFLECT(ClickReceiver, engine::Behaviour) { r.Method("OnClick", &ClickReceiver::OnClick); }

// A handler that destroys its own control, or the whole GUI object, at once: the
// dispatch stops there, and nothing reads the freed control afterwards.
TEST(dfControlDispatchLiveness, AHandlerThatDestroysItsControlStopsTheDispatch) {
  struct Row {
    const char* name;
    // Subscribes `destroy` where the operation will meet it.
    std::function<void(QuadControl*, std::function<void()>)> subscribe;
    // Calls the control's own entry point directly, without the input manager. The event arguments
    // live on the stack of this call, so they outlast the control.
    std::function<void(QuadControl*)> raise;
  };
  // Each row pairs a place where the handler runs with the call that leads there. In the press row
  // the two differ: pressing a focusable control gives it the focus first, so the handler destroys
  // it halfway through OnMouseDown, before the press itself has been passed on.
  const Row rows[] = {
      {"click event",
       [](QuadControl* c, std::function<void()> destroy) {
         c->Click.AddListener([destroy](dfControl*, dfMouseEventArgs*) { destroy(); });
       },
       [](QuadControl* c) {
         dfMouseEventArgs args(c);
         c->OnClick(&args);
       }},
      {"click message",
       [](QuadControl* c, std::function<void()> destroy) {
         c->gameObject()->AddComponent<ClickReceiver>()->action = destroy;
       },
       [](QuadControl* c) {
         dfMouseEventArgs args(c);
         c->OnClick(&args);
       }},
      {"drag start",
       [](QuadControl* c, std::function<void()> destroy) {
         c->DragStart.AddListener([destroy](dfControl*, dfDragEventArgs*) { destroy(); });
       },
       [](QuadControl* c) {
         dfDragEventArgs args(c);
         c->OnDragStart(&args);
       }},
      {"key down",
       [](QuadControl* c, std::function<void()> destroy) {
         c->KeyDown.AddListener([destroy](dfControl*, dfKeyEventArgs*) { destroy(); });
       },
       [](QuadControl* c) {
         dfKeyEventArgs args(c, 97, false, false, false);
         c->OnKeyDown(&args);
       }},
      {"key press",
       [](QuadControl* c, std::function<void()> destroy) {
         c->KeyPress.AddListener([destroy](dfControl*, dfKeyEventArgs*) { destroy(); });
       },
       [](QuadControl* c) {
         dfKeyEventArgs args(c, 97, false, false, false);
         c->OnKeyPress(&args);
       }},
      {"key up",
       [](QuadControl* c, std::function<void()> destroy) {
         c->KeyUp.AddListener([destroy](dfControl*, dfKeyEventArgs*) { destroy(); });
       },
       [](QuadControl* c) {
         dfKeyEventArgs args(c, 97, false, false, false);
         c->OnKeyUp(&args);
       }},
      {"mouse enter",
       [](QuadControl* c, std::function<void()> destroy) {
         c->MouseEnter.AddListener([destroy](dfControl*, dfMouseEventArgs*) { destroy(); });
       },
       [](QuadControl* c) {
         dfMouseEventArgs args(c);
         c->OnMouseEnter(&args);
       }},
      {"focus taken on press",
       [](QuadControl* c, std::function<void()> destroy) {
         c->GotFocus.AddListener([destroy](dfControl*, dfFocusEventArgs*) { destroy(); });
       },
       [](QuadControl* c) {
         dfMouseEventArgs args(c);
         c->OnMouseDown(&args);
       }},
      {"multi-touch end",
       [](QuadControl* c, std::function<void()> destroy) {
         c->MultiTouchEnd.AddListener([destroy](dfControl*) { destroy(); });
       },
       [](QuadControl* c) { c->OnMultiTouchEnd(); }},
  };
  for (const Row& row : rows) {
    for (const bool wholeGui : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (wholeGui ? ", GUI object destroyed" : ", control destroyed"));
      // Each pass needs its own scene, since half of them destroy the GUI object.
      UiScene local{kStep};
      QuadControl* p = local.Add(0, 0, 200, 200, nullptr, "parent");
      QuadControl* c = local.Add(10, 10, 50, 50, p->transform(), "child");
      // Needed by the press row, where the control must be able to take the focus.
      c->set_CanFocus(true);
      local.Frame();
      // Set if the parent hears any of these events. The child's events are passed up to its
      // parent, so without a liveness check the walk upward would start from a freed control.
      bool parentSaw = false;
      p->Click.AddListener([&](dfControl*, dfMouseEventArgs*) { parentSaw = true; });
      p->DragStart.AddListener([&](dfControl*, dfDragEventArgs*) { parentSaw = true; });
      p->KeyDown.AddListener([&](dfControl*, dfKeyEventArgs*) { parentSaw = true; });
      p->KeyPress.AddListener([&](dfControl*, dfKeyEventArgs*) { parentSaw = true; });
      p->KeyUp.AddListener([&](dfControl*, dfKeyEventArgs*) { parentSaw = true; });
      p->MouseEnter.AddListener([&](dfControl*, dfMouseEventArgs*) { parentSaw = true; });
      p->MouseDown.AddListener([&](dfControl*, dfMouseEventArgs*) { parentSaw = true; });
      p->MultiTouchEnd.AddListener([&](dfControl*) { parentSaw = true; });
      engine::GameObject* victim = wholeGui ? local.manager->gameObject() : c->gameObject();
      const engine::Ref<engine::GameObject> victimRef(victim);
      // The handler captures a weak reference and not the control, because the listener is itself
      // destroyed together with the control it belongs to.
      row.subscribe(c, [victimRef] { engine::Object::DestroyImmediate(victimRef.get()); });
      row.raise(c);
      // Proves that the handler ran; without it the check on the parent would also pass if nothing
      // had been raised.
      EXPECT_FALSE(victimRef);
      // The parent lives on when only the child went; the dispatch did not reach it.
      EXPECT_FALSE(parentSaw);
      // A further frame makes the manager and the input code go over their state again, which
      // would expose a leftover pointer to the destroyed control.
      local.Frame();
    }
  }
}

// Receivers are called in the order they were added. The control stays alive here, so checking the
// control alone is not enough: each receiver must be checked just before its call.
TEST(dfControlDispatchLiveness, AReceiverThatDestroysALaterReceiverSkipsIt) {
  UiScene scene{kStep};
  QuadControl* control = scene.Add(10, 10, 50, 50);
  ClickReceiver* first = control->gameObject()->AddComponent<ClickReceiver>();
  ClickReceiver* second = control->gameObject()->AddComponent<ClickReceiver>();
  bool secondCalled = false;
  second->action = [&secondCalled] { secondCalled = true; };
  first->action = [second] { engine::Object::DestroyImmediate(second); };
  dfMouseEventArgs args(control);
  control->OnClick(&args);
  EXPECT_FALSE(secondCalled);
}

TEST(dfControlDispatchLiveness, AChildHandlerThatDestroysItsParentStopsTheParentsWalk) {
  UiScene scene{kStep};
  QuadControl* parent = scene.Add(0, 0, 200, 200, nullptr, "parent");
  QuadControl* child = scene.Add(10, 10, 50, 50, parent->transform(), "child");
  // Added after the child, so the walk over the parent's children would come to it second.
  QuadControl* sibling = scene.Add(100, 10, 50, 50, parent->transform(), "sibling");
  scene.Frame();
  bool siblingSaw = false;
  sibling->IsVisibleChanged.AddListener([&](dfControl*, bool) { siblingSaw = true; });
  const engine::Ref<engine::GameObject> parentObject(parent->gameObject());
  child->IsVisibleChanged.AddListener(
      [parentObject](dfControl*, bool) { engine::Object::DestroyImmediate(parentObject.get()); });
  // Hiding the parent tells its children one by one. The first child's handler removes the parent,
  // and the sibling with it, so the list being walked no longer exists when the handler returns.
  parent->Hide();
  EXPECT_FALSE(parentObject);
  EXPECT_FALSE(siblingSaw);
  scene.Frame();
}

TEST(dfControlDispatchLiveness, ALayoutHandlerThatDestroysItsControlEndsTheLayout) {
  // Runs both ways of anchoring, as each has its own calculation and must stop after the size
  // event.
  for (const bool proportional : {false, true}) {
    SCOPED_TRACE(proportional ? "proportional" : "absolute");
    UiScene scene{kStep};
    QuadControl* parent = scene.Add(0, 0, 200, 200, nullptr, "parent");
    QuadControl* child = scene.Add(10, 10, 50, 50, parent->transform(), "child");
    dfAnchorFlags anchor = dfAnchorFlags::Left | dfAnchorFlags::Right | dfAnchorFlags::Top;
    if (proportional) anchor = anchor | dfAnchorFlags::Proportional;
    child->set_Anchor(anchor);
    // Lets the first layout settle before the handler is added, so that only the resize below can
    // trigger it.
    scene.Frame();
    const engine::Ref<engine::GameObject> childObject(child->gameObject());
    child->SizeChanged.AddListener(
        [childObject](dfControl*, engine::Vector2) { engine::Object::DestroyImmediate(childObject.get()); });
    parent->set_Size(engine::Vector2(300, 200));  // stretches the child
    EXPECT_FALSE(childObject);
    scene.Frame();
  }
}

// A centred control is centred again after its size, pivot or anchor changes; the move
// raises its position event, and a handler that destroys the control there ends the
// change before the change's own event (which would read the freed control).
TEST(dfControlDispatchLiveness, ACentringMoveThatDestroysTheControlEndsTheChange) {
  const dfAnchorFlags centred = dfAnchorFlags::Top | dfAnchorFlags::CenterHorizontal;
  struct Row {
    const char* name;
    std::function<void(QuadControl*)> prepare;
    std::function<void(QuadControl*)> change;
    // Left edge of the centred control: (200 - 80) / 2 = 60 for the row that widens it to 80, and
    // (200 - 50) / 2 = 75 for the others.
    float centredX;  // where the change centres the control, in a parent 200 wide
  };
  const std::vector<Row> rows = {
      {"a new size", [&](QuadControl* c) { c->set_Anchor(centred); },
       [](QuadControl* c) { c->set_Size(engine::Vector2(80, 50)); }, 60.0f},
      {"a new pivot",
       [&](QuadControl* c) {
         c->set_Anchor(centred);
         c->set_RelativePosition(engine::Vector3(10, 10, 0));  // off centre until the next layout
       },
       [](QuadControl* c) { c->set_Pivot(dfPivotPoint::MiddleCenter); }, 75.0f},
      {"a new anchor", [](QuadControl*) {}, [&](QuadControl* c) { c->set_Anchor(centred); }, 75.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UiScene scene{kStep};
    QuadControl* parent = scene.Add(0, 0, 200, 200, nullptr, "parent");
    QuadControl* child = scene.Add(10, 10, 50, 50, parent->transform(), "child");
    row.prepare(child);
    scene.Frame();
    // If the control were already centred there would be no move and no position event, and the
    // test would prove nothing. The rows start at 75, 10 and 10, so each is well away from its
    // target.
    ASSERT_GT(std::fabs(child->get_RelativePosition().x - row.centredX), 1.0f) << "the change must move it";
    const engine::Ref<engine::GameObject> childObject(child->gameObject());
    bool changeRaised = false;
    child->SizeChanged.AddListener([&](dfControl*, engine::Vector2) { changeRaised = true; });
    child->PivotChanged.AddListener([&](dfControl*, dfPivotPoint) { changeRaised = true; });
    child->AnchorChanged.AddListener([&](dfControl*, dfAnchorFlags) { changeRaised = true; });
    child->PositionChanged.AddListener([childObject, x = row.centredX](dfControl* c, engine::Vector2) {
      // Waits for the move that centres the control; a change may raise the position event earlier
      // for another reason, and that must not end the test too soon.
      if (std::fabs(c->get_RelativePosition().x - x) < 0.5f) engine::Object::DestroyImmediate(childObject.get());
    });
    row.change(child);
    EXPECT_FALSE(childObject);
    EXPECT_FALSE(changeRaised);
    scene.Frame();
  }
}

TEST(dfControlDispatchLiveness, ALayoutResumedIntoAHandlerThatDestroysTheParentEndsTheResume) {
  UiScene scene{kStep};
  QuadControl* parent = scene.Add(0, 0, 200, 200, nullptr, "parent");
  QuadControl* child = scene.Add(10, 10, 50, 50, parent->transform(), "child");
  // Gives the parent another child, so the resume still has a control left to lay out when the
  // handler destroys the parent.
  scene.Add(100, 10, 50, 50, parent->transform(), "sibling");
  child->set_Anchor(dfAnchorFlags::Left | dfAnchorFlags::Right | dfAnchorFlags::Top);
  scene.Frame();
  const engine::Ref<engine::GameObject> parentObject(parent->gameObject());
  child->SizeChanged.AddListener(
      [parentObject](dfControl*, engine::Vector2) { engine::Object::DestroyImmediate(parentObject.get()); });
  parent->SuspendLayout();
  parent->set_Size(engine::Vector2(300, 200));  // the child's layout waits for the resume
  // Shows that the suspended layout really did hold back the child's size event, so the handler
  // first runs inside ResumeLayout.
  ASSERT_TRUE(parentObject);
  parent->ResumeLayout();
  EXPECT_FALSE(parentObject);
  scene.Frame();
}

TEST(dfControlDispatchLiveness, APositionHandlerThatDestroysTheControlEndsItsPivotChange) {
  UiScene scene{kStep};
  QuadControl* parent = scene.Add(0, 0, 200, 200, nullptr, "parent");
  QuadControl* child = scene.Add(10, 10, 50, 50, parent->transform(), "child");
  // Gives the control a child of its own, which goes away together with it in the middle of the
  // pivot change.
  scene.Add(5, 5, 10, 10, child->transform(), "grandchild");
  scene.Frame();
  const engine::Ref<engine::GameObject> childObject(child->gameObject());
  child->PositionChanged.AddListener(
      [childObject](dfControl*, engine::Vector2) { engine::Object::DestroyImmediate(childObject.get()); });
  // Changing the pivot also changes the position of the control, so the position event comes from
  // inside this call.
  child->set_Pivot(dfPivotPoint::MiddleCenter);
  EXPECT_FALSE(childObject);
  scene.Frame();
}

// The input manager's frame, with handlers that destroy or re-enable what it works on.
class dfInputDispatchLiveness : public testing::Test {
 protected:
  void SetUp() override {
    material = scene.NewMaterial();
    a = scene.Add(20, 20, 60, 40, nullptr, "A");
    a->material = material;
    a->set_CanFocus(true);
    b = scene.Add(200, 20, 60, 40, nullptr, "B");
    b->material = material;
    scene.Frame();
    // Recording starts after the first frame and covers only A; a test that cares about B adds it
    // itself. These listeners are subscribed before those of the test, so an event is logged even
    // when the test's handler then destroys the control.
    Record(a);
  }
  void Record(QuadControl* control) {
    const std::string n = control->gameObject()->name();
    auto mouse = [this, n](const char* what) {
      return [this, n, what](dfControl* source, dfMouseEventArgs*) {
        // Events from other controls can arrive here on their way up, so only those that began at
        // this control are logged. The name is kept as a copy, which avoids going back to the
        // recorded control.
        if (source->gameObject()->name() == n) log.push_back(n + " " + what);
      };
    };
    control->MouseEnter.AddListener(mouse("enter"));
    control->MouseDown.AddListener(mouse("down"));
    control->MouseUp.AddListener(mouse("up"));
    control->Click.AddListener(mouse("click"));
    control->MouseLeave.AddListener(mouse("leave"));
  }
  // Takes a position in GUI coordinates and converts it to the screen position the simulated mouse
  // expects.
  void MouseAt(float x, float y) { scene.input->SetMousePosition(scene.ScreenOf(x, y)); }
  // A covers 20 to 80 across and 20 to 60 down, so (30, 30) is inside it. Move, press and release
  // each get a frame of their own, because the input manager works out what changed from one frame
  // to the next.
  void ClickA() {
    MouseAt(30, 30);
    scene.Frame();
    scene.input->PressMouseButton(0);
    scene.Frame();
    scene.input->ReleaseMouseButton(0);
    scene.Frame();
  }
  void TapA() {
    scene.input->BeginTouch(0, scene.ScreenOf(30, 30));
    scene.Frame();
    scene.input->EndTouch(0);
    scene.Frame();
  }
  // Empties the log as it returns it, so each check sees only what has happened since the last
  // one.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  // Switching the GUI object off and on inside a handler makes the input manager replace its
  // handlers while one of the old ones is still running.
  void HideAndShowTheRoot() {
    engine::GameObject* root = scene.manager->gameObject();
    root->SetActive(false);
    root->SetActive(true);
  }

  UiScene scene{kStep};
  engine::Material* material = nullptr;
  QuadControl* a = nullptr;
  QuadControl* b = nullptr;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(dfInputDispatchLiveness, AClickThatHidesAndShowsTheRootFinishesWithTheOldMouseHandler) {
  bool once = false;
  a->Click.AddListener([&](dfControl*, dfMouseEventArgs*) {
    // Only the first click switches the root, so the second one can show normal behaviour.
    if (once) return;
    once = true;
    HideAndShowTheRoot();
  });
  ClickA();
  // The old handler finishes the frame: the mouse-up after the click still arrives.
  EXPECT_EQ(Take(), (Log{"A enter", "A down", "A click", "A up"}));
  // The fresh handler starts from nothing: the next idle frame enters A again, and
  // clicks work as before.
  scene.Frame(6);
  EXPECT_EQ(Take(), Log{"A enter"});
  scene.input->PressMouseButton(0);
  scene.Frame();
  scene.input->ReleaseMouseButton(0);
  scene.Frame();
  // There is no second enter, as the fresh handler already knows that the mouse is over A.
  EXPECT_EQ(Take(), (Log{"A down", "A click", "A up"}));
}

TEST_F(dfInputDispatchLiveness, AClickThatDestroysItsControlSendsNothingMore) {
  const engine::Ref<engine::GameObject> object(a->gameObject());
  a->Click.AddListener([object](dfControl*, dfMouseEventArgs*) { engine::Object::DestroyImmediate(object.get()); });
  ClickA();
  EXPECT_FALSE(object);
  // The click is sent before the mouse-up, so destroying A in the click must suppress the \"A up\"
  // that a normal click would log.
  EXPECT_EQ(Take(), (Log{"A enter", "A down", "A click"}));
  scene.Frame(2);
}

TEST_F(dfInputDispatchLiveness, AClickThatDestroysTheGuiObjectEndsTheFrameCleanly) {
  const engine::Ref<engine::GameObject> root(scene.manager->gameObject());
  a->Click.AddListener([root](dfControl*, dfMouseEventArgs*) { engine::Object::DestroyImmediate(root.get()); });
  ClickA();  // A takes the focus on press, so the keyboard path would follow
  EXPECT_FALSE(root);
  EXPECT_EQ(Take(), (Log{"A enter", "A down", "A click"}));
  scene.Frame(2);
}

TEST_F(dfInputDispatchLiveness, AMouseLeaveThatDestroysTheNextControlEntersNothing) {
  // B is recorded too, so that an enter sent to it would appear in the log.
  Record(b);
  const engine::Ref<engine::GameObject> next(b->gameObject());
  a->MouseLeave.AddListener([next](dfControl*, dfMouseEventArgs*) { engine::Object::DestroyImmediate(next.get()); });
  MouseAt(30, 30);
  scene.Frame();
  // Moving from A to B raises the leave on A first. Its handler destroys B, which had already been
  // chosen as the next control, so B must be checked again before it is entered.
  MouseAt(220, 30);
  scene.Frame();
  EXPECT_FALSE(next);
  EXPECT_EQ(Take(), (Log{"A enter", "A leave"}));
  scene.Frame();
}

TEST_F(dfInputDispatchLiveness, ATapThatHidesAndShowsTheRootFinishesWithTheOldTouchHandler) {
  bool once = false;
  a->Click.AddListener([&](dfControl*, dfMouseEventArgs*) {
    if (once) return;
    once = true;
    HideAndShowTheRoot();
  });
  TapA();
  EXPECT_EQ(Take(), (Log{"A enter", "A down", "A click", "A up"}));
  // A second tap shows that the new touch handler works from a clean start; each tap brings its
  // own enter, unlike repeated clicks with a resting mouse.
  TapA();
  EXPECT_EQ(Take(), (Log{"A enter", "A down", "A click", "A up"}));
}

TEST_F(dfInputDispatchLiveness, ATapThatDestroysTheGuiObjectEndsTheFrameCleanly) {
  const engine::Ref<engine::GameObject> root(scene.manager->gameObject());
  a->Click.AddListener([root](dfControl*, dfMouseEventArgs*) { engine::Object::DestroyImmediate(root.get()); });
  TapA();
  EXPECT_FALSE(root);
  // As with the mouse, the click comes before the mouse-up, so nothing may follow it once the GUI
  // object is gone.
  EXPECT_EQ(Take(), (Log{"A enter", "A down", "A click"}));
  scene.Frame();
}

TEST_F(dfInputDispatchLiveness, AJoystickKeyThatDestroysTheGuiObjectEndsTheFrameCleanly) {
  dfInputManager* input = scene.manager->get_InputManager();
  input->set_UseJoystick(true);
  // Key events go to the focused control, so A needs the focus for the joystick to reach its
  // handler.
  a->Focus();
  const engine::Ref<engine::GameObject> root(scene.manager->gameObject());
  int keys = 0;
  a->KeyDown.AddListener([&keys, root](dfControl*, dfKeyEventArgs*) {
    ++keys;
    engine::Object::DestroyImmediate(root.get());
  });
  scene.input->SetAxis("Horizontal", 1.0f);
  scene.input->SetAxis("Vertical", 1.0f);  // a second key-down would follow in the same frame
  scene.Frame();
  EXPECT_FALSE(root);
  // Both axes are pushed, so without a check between them the second would send its key to a
  // destroyed control and the count would be 2 or worse.
  EXPECT_EQ(keys, 1);
  scene.Frame();
}

// A receiver of the resolution message that runs what the test gives it.
class ResolutionReceiver : public engine::Behaviour {
 public:
  std::function<void()> action;
  void OnResolutionChanged(dfControl*, engine::Vector2, engine::Vector2) {
    if (action) action();
  }
};

// Registers the method by name for the resolution message, as above for the click message.
ENGINE_REFLECT(ResolutionReceiver, engine::Behaviour) {
  r.Method("OnResolutionChanged", &ResolutionReceiver::OnResolutionChanged);
}

TEST(dfGUIManagerLiveness, AResolutionHandlerThatDestroysTheGuiObjectEndsTheScreenChange) {
  UiScene scene{kStep};
  QuadControl* first = scene.Add(20, 20, 60, 40, nullptr, "first");
  // A second control that would still have to be told of the new size after the first one's
  // handler has destroyed everything.
  scene.Add(100, 20, 60, 40, nullptr, "second");
  scene.Frame();
  const engine::Ref<engine::GameObject> root(scene.manager->gameObject());
  first->gameObject()->AddComponent<ResolutionReceiver>()->action = [root] {
    engine::Object::DestroyImmediate(root.get());
  };
  scene.manager->set_FixedHeight(360);  // every control hears of the new size
  EXPECT_FALSE(root);
  scene.Frame();
}

TEST(dfGUIManagerLiveness, ARenderStartingHandlerThatDestroysTheManagerEndsTheRender) {
  UiScene scene{kStep};
  QuadControl* control = scene.Add(20, 20, 60, 40);
  control->material = scene.NewMaterial();
  const engine::Ref<engine::GameObject> root(scene.manager->gameObject());
  int finished = 0;
  // These two events belong to the class and not to one manager, so they outlast the scene. Both
  // listeners have to be removed here, or later renders would still call them, one of them with a
  // reference to the local counter.
  const auto starting = dfGUIManager::RenderStarting.AddListener(
      [root](dfGUIManager*) { engine::Object::DestroyImmediate(root.get()); });
  const auto finishedToken = dfGUIManager::RenderFinished.AddListener([&finished](dfGUIManager*) { ++finished; });
  // The handler destroys the manager at the very start of its own render, so the render has to
  // stop before it touches any of its members again.
  scene.Frame();
  dfGUIManager::RenderStarting.RemoveListener(starting);
  dfGUIManager::RenderFinished.RemoveListener(finishedToken);
  EXPECT_FALSE(root);
  EXPECT_EQ(finished, 0);  // no manager left to report
}

}  // namespace
