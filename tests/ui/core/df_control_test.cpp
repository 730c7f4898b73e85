// This file brings the toolkit suite its allocation counter.
#include "ui/core/df_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/player.h"
#include "engine/reflection.h"
#include "engine/transform.h"
#include "support/allocation_counter.h"

namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vector2;

// Adds nothing, so the tests see the behaviour of the base class itself.
class TestControl : public dfControl {};

// A collider of another kind than a box.
class RoundCollider : public engine::Collider {
 public:
  // The collider stays inert, because only its type matters: the visibility test looks for that
  // type's name in the logged error.
  engine::Bounds bounds() const override { return {}; }
  bool Raycast(const engine::Ray&, engine::RaycastHit&, float) override { return false; }
};

// Records the named messages it receives; which overloads it has depends on the type.
class Recorder : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  // Set only by the two-argument OnClick, together with lastArgs, so both stay as they were when
  // any other message arrives.
  dfControl* lastSender = nullptr;
  dfMouseEventArgs* lastArgs = nullptr;
  // Runs after the click has been recorded and while its delivery is still going on, which lets a
  // test send another message from inside the first.
  std::function<void()> onClick;

  void OnClick(dfControl* control, dfMouseEventArgs* args) {
    calls.push_back("OnClick(control, args)");
    lastSender = control;
    lastArgs = args;
    if (onClick) onClick();
  }
  void OnClickNoArgs() { calls.push_back("OnClick()"); }
  void OnMouseDown() { calls.push_back("OnMouseDown()"); }
  void OnDragStart(dfControl*, dfDragEventArgs* args) {
    calls.push_back("OnDragStart");
    // Marking the argument as used here is what keeps the control from raising its DragStart event
    // afterwards.
    args->Use();
  }
  void Ping(dfControl*, dfControlEventArgs*) { calls.push_back("Ping"); }
};

// OnClick is registered twice under one name, with and without parameters, so a delivery has to
// choose between them. OnMouseDown has only the parameterless form, which covers the fallback.
ENGINE_REFLECT(Recorder, engine::Behaviour) {
  r.Method("OnClick", &Recorder::OnClick);
  r.Method("OnClick", &Recorder::OnClickNoArgs);
  r.Method("OnMouseDown", &Recorder::OnMouseDown);
  r.Method("OnDragStart", &Recorder::OnDragStart);
  r.Method("Ping", &Recorder::Ping);
}

// Counts the message without allocating, for deliveries that must allocate nothing.
class PingCounter : public engine::Behaviour {
 public:
  // Recorder would not do here, since it stores a string for each call and that can allocate by
  // itself.
  void Ping(dfControl*, dfControlEventArgs*) { ++pings; }
  int pings = 0;
};

ENGINE_REFLECT(PingCounter, engine::Behaviour) { r.Method("Ping", &PingCounter::Ping); }

class dfControlTest : public ::testing::Test {
 protected:
  // Every control gets a game object of its own. Without a parent it is a top-level one, and tests
  // may still attach it later with AddChild.
  TestControl* MakeControl(const char* name, engine::Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<TestControl>();
  }
  // Its lifetime spans each test and stands for a running game. The test at
  // dfControlOutsideARunningGame has no player, and there messages are not delivered.
  engine::Player player;
};

TEST_F(dfControlTest, SizeIsClampedAndSmallChangesIgnored) {
  struct Row {
    const char* name;
    Vector2 start, min, max, request, expected;
    int events;
  };
  // In the third row the minimum lifts the request of 10 to 50 on both axes, then the maximum cuts
  // x to 40. The maximum of 0 on y sets no limit, so y stays at 50.
  const Row rows[] = {
      {"sub-pixel change ignored", {100, 0}, {}, {}, {100, 0.5f}, {100, 0}, 0},
      {"pixel and a half applies", {100, 0}, {}, {}, {101.5f, 0}, {101.5f, 0}, 1},
      {"maximum wins over minimum", {}, {50, 50}, {40, 0}, {10, 10}, {40, 50}, 1},
      {"minimum raises", {}, {20, 30}, {}, {5, 5}, {20, 30}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestControl* control = MakeControl("c");
    control->set_Size(row.start);
    control->set_MinimumSize(row.min);
    control->set_MaximumSize(row.max);
    int events = 0;
    // Attached after the start size and the limits are in place, so only the final request is
    // counted.
    control->SizeChanged.AddListener([&](dfControl*, Vector2) { ++events; });
    control->set_Size(row.request);
    EXPECT_FLOAT_EQ(control->get_Size().x, row.expected.x);
    EXPECT_FLOAT_EQ(control->get_Size().y, row.expected.y);
    EXPECT_EQ(events, row.events);
  }
}

TEST_F(dfControlTest, ClampingSetters) {
  TestControl* control = MakeControl("c");
  // A negative minimum becomes 0 and a fraction becomes whole pixels, 2.4 giving 2.
  control->set_MinimumSize({-3, 2.4f});
  EXPECT_EQ(control->get_MinimumSize().x, 0.0f);
  EXPECT_EQ(control->get_MinimumSize().y, 2.0f);
  control->set_HotZoneScale({-1, 2});
  EXPECT_EQ(control->get_HotZoneScale().x, 0.0f);
  EXPECT_EQ(control->get_HotZoneScale().y, 2.0f);

  int zEvents = 0, tabEvents = 0;
  control->ZOrderChanged.AddListener([&](dfControl*, int) { ++zEvents; });
  control->TabIndexChanged.AddListener([&](dfControl*, int) { ++tabEvents; });
  // Any z-order below -1 is stored as -1, the value that CompareTo treats as not placed.
  control->set_ZOrder(-5);
  EXPECT_EQ(control->get_ZOrder(), -1);
  EXPECT_EQ(zEvents, 1);
  control->set_TabIndex(-5);  // compares the requested value, so it still notifies
  EXPECT_EQ(control->get_TabIndex(), -1);
  EXPECT_EQ(tabEvents, 1);
}

TEST_F(dfControlTest, CompareToPutsANegativeZOrderAfterEverythingFromItsOwnSide) {
  struct Row {
    int self, other, expected;
  };
  // Not a strict weak order: (-1, 0) and (0, -1) both answer 1.
  const Row rows[] = {{0, 0, 0},  {1, 2, -1}, {2, 1, 1},   {7, 7, 0},  {0, -1, 1},
                      {-1, 0, 1}, {-1, 5, 1}, {-1, -1, 0}, {2147483647, 0, 1}, {0, 2147483647, -1}};
  // One pair serves all rows. The answer is exactly -1, 0 or 1 even for the largest int, and two
  // controls at -1 compare as equal although each alone would come last.
  TestControl* self = MakeControl("self");
  TestControl* other = MakeControl("other");
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.self) + " vs " + std::to_string(row.other));
    self->set_ZOrder(row.self);
    other->set_ZOrder(row.other);
    // Guards the row itself: had the setter changed the value, the comparison below would be about
    // another pair.
    ASSERT_EQ(self->get_ZOrder(), row.self);
    ASSERT_EQ(other->get_ZOrder(), row.other);
    EXPECT_EQ(self->CompareTo(other), row.expected);
  }
}

// A sort that relies on a strict weak order may run past the ends of its range when the comparison
// breaks that rule, as CompareTo does once a z-order is -1. The default sort of the list has to
// cope with such input.
TEST_F(dfControlTest, SortingSiblingsWithNegativeZOrdersStaysInBounds) {
  // Many top-level controls, a third of them at -1, sorted by the list's default order.
  std::vector<TestControl*> controls;
  dfList<dfControl*> list;
  for (int i = 0; i < 200; ++i) {
    TestControl* control = MakeControl("c");
    // Multiplying by 7919 and taking the remainder by 101 scatters the placed controls over 0 to
    // 100 in the same way on every run, with repeats among them. Every third control, 67 in all,
    // gets -1.
    control->set_ZOrder(i % 3 == 0 ? -1 : (i * 7919) % 101);
    controls.push_back(control);
    list.Add(control);
  }
  list.Sort();
  ASSERT_EQ(list.Count(), 200);
  std::vector<dfControl*> sorted(list.begin(), list.end());
  std::vector<dfControl*> original(controls.begin(), controls.end());
  // Both copies are ordered by pointer, so that they can be compared by content, whatever order
  // the list's sort produced.
  std::sort(sorted.begin(), sorted.end());
  std::sort(original.begin(), original.end());
  EXPECT_EQ(sorted, original);  // a permutation: nothing lost, nothing doubled
  // Without unplaced controls the z-orders come out ascending.
  dfList<dfControl*> placed;
  for (TestControl* control : controls) {
    // Among z-orders of 0 and above the comparison is an ordinary one, so here an ascending result
    // can be demanded.
    if (control->get_ZOrder() >= 0) placed.Add(control);
  }
  placed.Sort();
  EXPECT_TRUE(std::is_sorted(placed.begin(), placed.end(),
                             [](dfControl* a, dfControl* b) { return a->get_ZOrder() < b->get_ZOrder(); }));
}

// A control type with an event of its own, registered as controls to come register theirs.
class EventfulControl : public dfControl {
 public:
  engine::Event<dfControl*, int> ValueChanged;
};

// Registration under its name is what lets ClearEventHandlers find an event that the base class
// does not know.
ENGINE_REFLECT(EventfulControl, dfControl) { r.Event("ValueChanged", &EventfulControl::ValueChanged); }

TEST_F(dfControlTest, ClearEventHandlersDropsTheHandlersOfTheNamedEventOnly) {
  EventfulControl* control = GameObject::Create("c")->AddComponent<EventfulControl>();
  int clicks = 0, sizes = 0, values = 0;
  control->Click.AddListener([&](dfControl*, dfMouseEventArgs*) { ++clicks; });
  control->SizeChanged.AddListener([&](dfControl*, Vector2) { ++sizes; });
  control->ValueChanged.AddListener([&](dfControl*, int) { ++values; });
  control->ClearEventHandlers("Click");
  // An unknown name has to pass without effect: the SizeChanged handler is still there afterwards.
  control->ClearEventHandlers("NoSuchEvent");
  control->ClearEventHandlers("ValueChanged");
  dfMouseEventArgs args(control);
  // The events are invoked directly rather than through the control's methods, so the counters
  // depend on nothing but the handlers still attached.
  control->Click.Invoke(control, &args);
  control->SizeChanged.Invoke(control, Vector2());
  control->ValueChanged.Invoke(control, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(sizes, 1);
  EXPECT_EQ(values, 0);
  // The count stays at 1 after the next invoke because this call also removes the SizeChanged
  // handler that the named calls left alone.
  control->ClearAllEventHandlers();
  control->SizeChanged.Invoke(control, Vector2());
  EXPECT_EQ(sizes, 1);
}

TEST_F(dfControlTest, OpacityTruncatesIntoTheAlphaByte) {
  struct Row {
    float request;
    int alpha;
  };
  // Requests are clamped to 0..1 and then scaled: 0.5 * 255 = 127.5 is cut to 127, and 1.7 counts
  // as 1 and gives 255.
  const Row rows[] = {{1.7f, 255}, {0.5f, 127}, {-1.0f, 0}, {0.2f, 51}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.request);
    TestControl* control = MakeControl("c");
    // Starts at a value that no row asks for, so each row's request is a real change.
    control->set_Opacity(0.9f);
    control->set_Opacity(row.request);
    EXPECT_EQ(control->get_Color().a, row.alpha);
    // The opacity is read back from the stored byte, so a request of 0.5 returns 127 / 255, about
    // 0.498.
    EXPECT_FLOAT_EQ(control->get_Opacity(), static_cast<float>(row.alpha) / 255.0f);
  }
}

TEST_F(dfControlTest, ColourKeepsOpacityAndNotifiesOnce) {
  TestControl* control = MakeControl("c");
  int events = 0;
  control->ColorChanged.AddListener([&](dfControl*, Color32) { ++events; });
  // The alpha of the given colour is ignored. The control keeps its own opacity, hence 255 instead
  // of 0.
  control->set_Color(Color32(10, 20, 30, 0));
  EXPECT_TRUE(control->get_Color() == Color32(10, 20, 30, 255));
  // The same request again differs from the stored colour in alpha alone. It must count as no
  // change, so the comparison has to happen with the control's own opacity filled in.
  control->set_Color(Color32(10, 20, 30, 0));
  EXPECT_EQ(events, 1);
}

TEST_F(dfControlTest, VisibilityNeedsABoxCollider) {
  // Before Awake, on an object whose only collider is not a box: an error, and nothing
  // else changes.
  GameObject* object = GameObject::Create("c");
  // Switched off before the control is added, since on an active object Awake would run as part of
  // AddComponent.
  object->SetActive(false);
  object->AddComponent<RoundCollider>();
  TestControl* control = object->AddComponent<TestControl>();
  int events = 0;
  control->IsVisibleChanged.AddListener([&](dfControl*, bool) { ++events; });
  // Shares the counter with IsVisibleChanged, so a single zero shows that neither event was
  // raised.
  control->ControlHidden.AddListener([&](dfControl*, bool) { ++events; });
  std::vector<std::string> errors;
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) errors.push_back(message);
  });
  control->set_IsVisible(false);
  // The listener holds a reference to the local vector of errors, so it has to be gone before that
  // vector is.
  engine::Debug::RemoveListener(token);
  EXPECT_TRUE(control->get_IsVisibleSelf());
  EXPECT_EQ(events, 0);
  ASSERT_EQ(errors.size(), 1u);
  // The message names the type of the collider that was found, which tells the user what stands in
  // the way.
  EXPECT_NE(errors[0].find("RoundCollider"), std::string::npos) << errors[0];

  // With a box collider the flag changes and the collider follows it.
  TestControl* boxed = MakeControl("boxed");
  boxed->set_IsVisible(false);
  EXPECT_FALSE(boxed->get_IsVisibleSelf());
  ASSERT_NE(boxed->get_Collider(), nullptr);
  EXPECT_FALSE(boxed->get_Collider()->enabled());
}

TEST_F(dfControlTest, AnchorDefaultsToTopLeftWhenFirstRead) {
  // A top-level control has not laid itself out yet; reading the anchor chooses one.
  TestControl* control = MakeControl("c");
  EXPECT_EQ(control->get_Anchor(), dfAnchorFlags::Top | dfAnchorFlags::Left);
}

TEST_F(dfControlTest, PivotChangeKeepsTheControlAndItsChildrenInPlace) {
  TestControl* parent = MakeControl("parent");
  TestControl* child = MakeControl("child");
  parent->AddChild(child);
  parent->set_Size({200, 100});
  child->set_Size({40, 20});
  parent->set_Position({30, -40, 0});
  child->set_Position({10, -10, 0});
  // Taken before the pivot changes, as the reference for what has to stay and what has to shift.
  const engine::Vector3 position = parent->get_Position();
  const engine::Vector3 childCorner = child->GetCorners()[0];
  const engine::Vector3 childPosition = child->get_Position();
  parent->set_Pivot(dfPivotPoint::MiddleCenter);
  EXPECT_NEAR(parent->get_Position().x, position.x, 1e-3f);
  EXPECT_NEAR(parent->get_Position().y, position.y, 1e-3f);
  // The corners show whether the child stayed where it was. Its position is relative to the parent
  // and therefore has to change.
  EXPECT_NEAR(child->GetCorners()[0].x, childCorner.x, 1e-4f);
  EXPECT_NEAR(child->GetCorners()[0].y, childCorner.y, 1e-4f);
  // In the parent's space the child moves by the offset between the two pivots.
  EXPECT_NEAR(child->get_Position().x, childPosition.x - 100.0f, 1e-2f);
  // The parent is 200 by 100, so its centre lies 100 to the right of and 50 below its top left
  // corner. With y pointing up, the child at (10, -10) reads (-90, 40) afterwards.
  EXPECT_NEAR(child->get_Position().y, childPosition.y + 50.0f, 1e-2f);
}

// A control whose position notification fails once armed.
class FailingMoveControl : public dfControl {
 public:
  // Off during set-up, because setting the position there goes through the same notification.
  bool armed = false;
  void OnPositionChanged() override {
    // The base class does its usual work first, so the failure comes after a notification that is
    // otherwise complete.
    dfControl::OnPositionChanged();
    if (armed) throw std::runtime_error("move failed");
  }
};

TEST_F(dfControlTest, AFailedPivotChangeLeavesTheLayoutResumed) {
  FailingMoveControl* control = GameObject::Create("c")->AddComponent<FailingMoveControl>();
  TestControl* child = MakeControl("child");
  control->AddChild(child);
  control->set_Size({200, 100});
  control->set_Position({30, -40, 0});
  control->armed = true;
  // The exception has to reach the caller, yet neither the control nor its child may be left
  // suspended by it. A suspension without its matching resume would hold back their layout from
  // then on.
  EXPECT_THROW(control->set_Pivot(dfPivotPoint::MiddleCenter), std::runtime_error);
  EXPECT_FALSE(control->get_IsLayoutSuspended());
  EXPECT_FALSE(child->get_IsLayoutSuspended());
}

TEST_F(dfControlTest, EnabledFollowsAncestorsWithoutTouchingTheChild) {
  TestControl* parent = MakeControl("parent");
  TestControl* child = MakeControl("child");
  parent->AddChild(child);
  parent->set_IsEnabled(false);
  // The getter combines the control's own flag with those of its ancestors. Nothing is written to
  // the child, so enabling the parent again is enough to bring it back.
  EXPECT_FALSE(child->get_IsEnabled());
  parent->set_IsEnabled(true);
  EXPECT_TRUE(child->get_IsEnabled());
  parent->set_IsVisible(false);
  EXPECT_FALSE(child->get_IsVisible());
  // IsVisibleSelf reads only the child's own flag, while IsVisible also takes the parent into
  // account.
  EXPECT_TRUE(child->get_IsVisibleSelf());
}

TEST_F(dfControlTest, UseStopsTheParentsEventButNotItsOperation) {
  TestControl* parent = MakeControl("parent");
  TestControl* child = MakeControl("child");
  parent->AddChild(child);
  int childEvents = 0, parentEvents = 0;
  child->MouseDown.AddListener([&](dfControl*, dfMouseEventArgs* args) {
    ++childEvents;
    args->Use();
  });
  parent->MouseDown.AddListener([&](dfControl*, dfMouseEventArgs*) { ++parentEvents; });
  dfMouseEventArgs args(child);
  // One call on the child drives the whole walk. The same argument object travels up to the
  // parent, which is how the use by the child's handler is seen there.
  child->OnMouseDown(&args);
  EXPECT_EQ(childEvents, 1);
  EXPECT_EQ(parentEvents, 0);
  EXPECT_TRUE(args.Used);

  // Key up ignores Used; enter-focus never bubbles.
  int keyUps = 0, parentFocus = 0;
  parent->KeyUp.AddListener([&](dfControl*, dfKeyEventArgs*) { ++keyUps; });
  parent->EnterFocus.AddListener([&](dfControl*, dfFocusEventArgs*) { ++parentFocus; });
  dfKeyEventArgs key(child, 65, false, false, false);
  // Marked as used before it is sent, and the parent's handler still has to run.
  key.Use();
  child->OnKeyUp(&key);
  EXPECT_EQ(keyUps, 1);
  dfFocusEventArgs focus(child);
  child->OnEnterFocus(&focus);
  EXPECT_EQ(parentFocus, 0);
}

TEST_F(dfControlTest, MessagesPreferTheMethodThatTakesTheArguments) {
  TestControl* control = MakeControl("button");
  Recorder* recorder = control->gameObject()->AddComponent<Recorder>();
  dfMouseEventArgs args(control);
  // The receiver offers both forms of OnClick, and exactly one entry is expected: a delivery calls
  // the best match, not every method of that name.
  control->OnClick(&args);
  EXPECT_EQ(recorder->calls, std::vector<std::string>({"OnClick(control, args)"}));
  EXPECT_EQ(recorder->lastSender, control);
  // Receivers get the very argument object of the sender, not a copy, so a use in a receiver is
  // visible to the control.
  EXPECT_EQ(recorder->lastArgs, &args);

  recorder->calls.clear();
  control->OnMouseDown(&args);  // only a parameterless receiver exists
  EXPECT_EQ(recorder->calls, std::vector<std::string>({"OnMouseDown()"}));

  recorder->calls.clear();
  // A disabled behaviour is passed over. The record was cleared first, so an empty list means that
  // this click did not arrive.
  recorder->set_enabled(false);
  control->OnClick(&args);
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(dfControlTest, DragMessageThatUsesTheArgumentSuppressesTheEvent) {
  TestControl* control = MakeControl("c");
  control->gameObject()->AddComponent<Recorder>();
  int events = 0;
  control->DragStart.AddListener([&](dfControl*, dfDragEventArgs*) { ++events; });
  dfDragEventArgs args(control);
  // The message goes out before the event, so the receiver's use comes early enough to suppress
  // it.
  control->OnDragStart(&args);
  EXPECT_EQ(events, 0);
}

TEST_F(dfControlTest, SwitchedOffControlSendsNoMessagesButRaisesEvents) {
  TestControl* control = MakeControl("c");
  Recorder* recorder = control->gameObject()->AddComponent<Recorder>();
  // Turns off messages only; handlers added to the control's events still run, as the click shows.
  control->set_AllowSignalEvents(false);
  int events = 0;
  control->Click.AddListener([&](dfControl*, dfMouseEventArgs*) { ++events; });
  dfMouseEventArgs args(control);
  control->OnClick(&args);
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_EQ(events, 1);
  // C++ has no arrays of length zero, so an array of one element backs a span that is given the
  // length 0.
  const engine::Value noArgs[1] = {};
  EXPECT_FALSE(control->SignalHierarchy("Ping", std::span<const engine::Value>(noArgs, 0)));
}

TEST_F(dfControlTest, SignalHierarchyStopsAtTheFirstReceiver) {
  GameObject* top = GameObject::Create("top");
  Recorder* topRecorder = top->AddComponent<Recorder>();
  GameObject* grandparent = GameObject::Create("grandparent", top->transform());
  Recorder* receiver = grandparent->AddComponent<Recorder>();
  // Has no receiver, so the walk has to pass over this level before it finds one at the
  // grandparent.
  GameObject* middle = GameObject::Create("middle", grandparent->transform());
  TestControl* control = MakeControl("control", middle->transform());
  dfMouseEventArgs args(control);
  // Lent as the base pointer type, which is what Ping declares for its argument. The sending
  // control is not among the values, although Ping takes it as its first parameter.
  const engine::Value values[] = {engine::Value::Lend(static_cast<dfControlEventArgs*>(&args))};
  EXPECT_TRUE(control->SignalHierarchy("Ping", values));
  EXPECT_EQ(receiver->calls, std::vector<std::string>({"Ping"}));
  // The topmost object could receive Ping too, but the walk ends at the first object that took the
  // message.
  EXPECT_TRUE(topRecorder->calls.empty());
}

TEST_F(dfControlTest, SignalHierarchyReachesEveryReceiverOfAnObjectWithoutAllocating) {
  // More receivers on one object than a delivery keeps on its stack: each still gets
  // the message once, in component order.
  GameObject* top = GameObject::Create("top");
  std::vector<PingCounter*> counters;
  for (int i = 0; i < 11; ++i) counters.push_back(top->AddComponent<PingCounter>());
  GameObject* middle = GameObject::Create("middle", top->transform());
  TestControl* control = MakeControl("control", middle->transform());
  dfMouseEventArgs args(control);
  const engine::Value values[] = {engine::Value::Lend(static_cast<dfControlEventArgs*>(&args))};
  EXPECT_TRUE(control->SignalHierarchy("Ping", values));
  for (PingCounter* counter : counters) EXPECT_EQ(counter->pings, 1);

  // A scroll frame sends such a message every frame: once warm, none allocates.
  for (std::size_t i = 8; i < counters.size(); ++i) engine::Object::DestroyImmediate(counters[i]);
  // One delivery to the reduced set before counting starts, so that any set-up cost falls outside
  // the measured calls.
  control->SignalHierarchy("Ping", values);
  const long before = test_support::AllocationCount();
  for (int i = 0; i < 10; ++i) control->SignalHierarchy("Ping", values);
  EXPECT_EQ(test_support::AllocationCount() - before, 0);
  // One delivery with all eleven counters, one to warm up and ten measured ones.
  EXPECT_EQ(counters[0]->pings, 12);
}

TEST_F(dfControlTest, NestedMessageLeavesTheOuterDeliveryIntact) {
  TestControl* control = MakeControl("c");
  Recorder* first = control->gameObject()->AddComponent<Recorder>();
  // Added after the first recorder and so served after it, by which time the nested message has
  // already come and gone.
  Recorder* second = control->gameObject()->AddComponent<Recorder>();
  TestControl* other = MakeControl("other");
  Recorder* otherRecorder = other->gameObject()->AddComponent<Recorder>();
  dfMouseEventArgs outer(control);
  dfMouseEventArgs inner(other);
  // The first receiver sends a message of its own while the outer one is delivered.
  first->onClick = [&] { other->OnClick(&inner); };
  // If both deliveries shared their argument storage, the inner click would overwrite the outer
  // sender and argument before the second receiver was called. Separate argument objects make such
  // a mix-up visible.
  control->OnClick(&outer);
  EXPECT_EQ(otherRecorder->lastArgs, &inner);
  EXPECT_EQ(otherRecorder->lastSender, other);
  // The second receiver of the outer message still gets the outer arguments.
  EXPECT_EQ(second->lastSender, control);
  EXPECT_EQ(second->lastArgs, &outer);
}

TEST_F(dfControlTest, HandlersRunInOrderAndRemovalTakesOne) {
  TestControl* control = MakeControl("c");
  std::vector<char> order;
  auto a = control->Click.AddListener([&](dfControl*, dfMouseEventArgs*) { order.push_back('a'); });
  control->Click.AddListener([&](dfControl*, dfMouseEventArgs*) { order.push_back('b'); });
  dfMouseEventArgs args(control);
  control->OnClick(&args);
  control->Click.RemoveListener(a);
  control->OnClick(&args);
  // The first click runs both handlers in the order they were added, the second only the one that
  // is left: a, b, then b.
  EXPECT_EQ(order, std::vector<char>({'a', 'b', 'b'}));
}

// No frame loop: scene set-up code. Messages are not delivered, events still are, and the
// collider follows the visible flag even on a control that takes no input.
TEST(dfControlOutsideARunningGame, SendsNoMessagesAndKeepsTheCollider) {
  // Uses TEST rather than the fixture, because the fixture would bring a player with it.
  TestControl* control = GameObject::Create("c")->AddComponent<TestControl>();
  Recorder* recorder = control->gameObject()->AddComponent<Recorder>();
  int events = 0;
  control->Click.AddListener([&](dfControl*, dfMouseEventArgs*) { ++events; });
  dfMouseEventArgs args(control);
  control->OnClick(&args);
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_EQ(events, 1);

  control->set_IsInteractive(false);
  // Hidden first so that showing it again is a real change. The collider must end up enabled
  // although the control was made non-interactive before.
  control->set_IsVisible(false);
  control->set_IsVisible(true);
  ASSERT_NE(control->get_Collider(), nullptr);
  EXPECT_TRUE(control->get_Collider()->enabled());
}

// Logs the messages it receives as "<object> message"; uses the argument when asked.
class Tracer : public engine::Behaviour {
 public:
  // Owned by the test and shared by all tracers and event handlers of a row, which puts messages
  // and events into one sequence. It has to be set before the first message arrives.
  std::vector<std::string>* log = nullptr;
  bool useArgument = false;

  // Takes the base type, so that mouse, drag, key and focus arguments can all pass through it.
  // Messages without an argument hand in null, and then there is nothing to use.
  void Note(dfControlEventArgs* args) {
    log->push_back(gameObject()->name() + " message");
    if (useArgument && args != nullptr) args->Use();
  }
  void OnMouseDown(dfControl*, dfMouseEventArgs* args) { Note(args); }
  void OnDragStart(dfControl*, dfDragEventArgs* args) { Note(args); }
  void OnKeyPress(dfControl*, dfKeyEventArgs* args) { Note(args); }
  void OnKeyUp(dfControl*, dfKeyEventArgs* args) { Note(args); }
  void OnEnterFocus(dfControl*, dfFocusEventArgs* args) { Note(args); }
  void OnGotFocus(dfControl*, dfFocusEventArgs* args) { Note(args); }
  void OnMultiTouchEnd(dfControl*) { Note(nullptr); }
};

ENGINE_REFLECT(Tracer, engine::Behaviour) {
  r.Method("OnMouseDown", &Tracer::OnMouseDown);
  r.Method("OnDragStart", &Tracer::OnDragStart);
  r.Method("OnKeyPress", &Tracer::OnKeyPress);
  r.Method("OnKeyUp", &Tracer::OnKeyUp);
  r.Method("OnEnterFocus", &Tracer::OnEnterFocus);
  r.Method("OnGotFocus", &Tracer::OnGotFocus);
  r.Method("OnMultiTouchEnd", &Tracer::OnMultiTouchEnd);
}

// Each level: message, then event, then the parent; Used decides per operation what the
// rest of the walk skips.
TEST_F(dfControlTest, DispatchRunsMessageThenEventThenParent) {
  struct Row {
    const char* name;
    // Makes the child's tracer use the argument, that is, during the message and before the
    // child's event would be raised.
    bool childUsesInMessage;
    bool usedBefore;
    bool childInteractive;
    // Builds the argument and calls the operation, since each operation needs an argument type of
    // its own.
    std::function<void(dfControl*)> send;
    std::vector<std::string> expected;
  };
  // The full walk with nothing skipped; the other rows expect a part of this sequence.
  const std::vector<std::string> both = {"child message", "child event", "parent message", "parent event"};
  const std::vector<Row> rows = {
      {"mouse down", false, false, true,
       [](dfControl* c) {
         dfMouseEventArgs a(c);
         c->OnMouseDown(&a);
       },
       both},
      {"mouse down used by the child's receiver", true, false, true,
       [](dfControl* c) {
         // Use in the child's message stops the walk to the parent, but the child's own event is
         // still raised.
         dfMouseEventArgs a(c);
         c->OnMouseDown(&a);
       },
       {"child message", "child event"}},
      {"drag start used by the child's receiver", true, false, true,
       [](dfControl* c) {
         // Drag start is stricter than mouse down: after the use in the message even the child's
         // own event is skipped.
         dfDragEventArgs a(c);
         c->OnDragStart(&a);
       },
       {"child message"}},
      {"key press on a child that takes no input", false, false, false,
       [](dfControl* c) {
         // A child that takes no input adds neither a message nor an event, yet the key still has
         // to reach the parent.
         dfKeyEventArgs a(c, 65, false, false, false);
         c->OnKeyPress(&a);
       },
       {"parent message", "parent event"}},
      {"key up already used", false, true, true,
       [](dfControl* c) {
         dfKeyEventArgs a(c, 65, false, false, false);
         // Key up does not look at the flag, so all four entries are expected although the
         // argument was used before sending.
         a.Use();
         c->OnKeyUp(&a);
       },
       both},
      {"enter focus stays with the control", false, false, true,
       [](dfControl* c) {
         // The parent has both a receiver and a handler for this, so their absence from the log
         // shows that the walk ends at the control.
         dfFocusEventArgs a(c);
         c->OnEnterFocus(&a);
       },
       {"child message", "child event"}},
      {"got focus bubbles", false, false, true,
       [](dfControl* c) {
         dfFocusEventArgs a(c);
         c->OnGotFocus(&a);
       },
       both},
      {"multi-touch end", false, false, true, [](dfControl* c) { c->OnMultiTouchEnd(); }, both},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> log;
    TestControl* parent = MakeControl("parent");
    TestControl* child = MakeControl("child");
    parent->AddChild(child);
    child->set_IsInteractive(row.childInteractive);
    for (TestControl* control : {parent, child}) {
      Tracer* tracer = control->gameObject()->AddComponent<Tracer>();
      tracer->log = &log;
      // Only the child ever uses the argument, so whatever is missing from the log goes back to
      // that one use.
      tracer->useArgument = control == child && row.childUsesInMessage;
      const std::string event = control->gameObject()->name() + " event";
      // The auto parameter lets one lambda fit events with different argument types. The text is
      // captured by copy because it lives only for this pass of the loop.
      auto note = [&log, event](dfControl*, auto*) { log.push_back(event); };
      control->MouseDown.AddListener(note);
      control->DragStart.AddListener(note);
      control->KeyPress.AddListener(note);
      control->KeyUp.AddListener(note);
      control->EnterFocus.AddListener(note);
      control->GotFocus.AddListener(note);
      // This event passes no argument, so the two-parameter lambda does not fit and it needs one
      // of its own.
      control->MultiTouchEnd.AddListener([&log, event](dfControl*) { log.push_back(event); });
    }
    row.send(child);
    EXPECT_EQ(log, row.expected);
  }
}

TEST(dfMouseButtonsExtensions, IsSetNeedsEveryBit) {
  EXPECT_TRUE(dfMouseButtonsExtensions::IsSet(dfMouseButtons::Left | dfMouseButtons::Right, dfMouseButtons::Left));
  // One matching bit is not enough: Right is missing from the value, so the pair does not count as
  // set.
  EXPECT_FALSE(dfMouseButtonsExtensions::IsSet(dfMouseButtons::Left, dfMouseButtons::Left | dfMouseButtons::Right));
  // None asks for no bits, so none can be missing and the answer is true for a value like Middle.
  EXPECT_TRUE(dfMouseButtonsExtensions::IsSet(dfMouseButtons::Middle, dfMouseButtons::None));
}

}  // namespace
