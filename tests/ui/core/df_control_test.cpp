#include "ui/core/df_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/reflection.h"
#include "engine/transform.h"

namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vector2;

class TestControl : public dfControl {};

// Records the named messages it receives; which overloads it has depends on the type.
class Recorder : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  dfControl* lastSender = nullptr;
  dfMouseEventArgs* lastArgs = nullptr;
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
    args->Use();
  }
  void Ping(dfControl*, dfControlEventArgs*) { calls.push_back("Ping"); }
};

ENGINE_REFLECT(Recorder, engine::Behaviour) {
  r.Method("OnClick", &Recorder::OnClick);
  r.Method("OnClick", &Recorder::OnClickNoArgs);
  r.Method("OnMouseDown", &Recorder::OnMouseDown);
  r.Method("OnDragStart", &Recorder::OnDragStart);
  r.Method("Ping", &Recorder::Ping);
}

class dfControlTest : public ::testing::Test {
 protected:
  TestControl* MakeControl(const char* name, engine::Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<TestControl>();
  }
  engine::Player player;
};

TEST_F(dfControlTest, SizeIsClampedAndSmallChangesIgnored) {
  struct Row {
    const char* name;
    Vector2 start, min, max, request, expected;
    int events;
  };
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
    control->SizeChanged.AddListener([&](dfControl*, Vector2) { ++events; });
    control->set_Size(row.request);
    EXPECT_FLOAT_EQ(control->get_Size().x, row.expected.x);
    EXPECT_FLOAT_EQ(control->get_Size().y, row.expected.y);
    EXPECT_EQ(events, row.events);
  }
}

TEST_F(dfControlTest, ClampingSetters) {
  TestControl* control = MakeControl("c");
  control->set_MinimumSize({-3, 2.4f});
  EXPECT_EQ(control->get_MinimumSize().x, 0.0f);
  EXPECT_EQ(control->get_MinimumSize().y, 2.0f);
  control->set_HotZoneScale({-1, 2});
  EXPECT_EQ(control->get_HotZoneScale().x, 0.0f);
  EXPECT_EQ(control->get_HotZoneScale().y, 2.0f);

  int zEvents = 0, tabEvents = 0;
  control->ZOrderChanged.AddListener([&](dfControl*, int) { ++zEvents; });
  control->TabIndexChanged.AddListener([&](dfControl*, int) { ++tabEvents; });
  control->set_ZOrder(-5);
  EXPECT_EQ(control->get_ZOrder(), -1);
  EXPECT_EQ(zEvents, 1);
  control->set_TabIndex(-5);  // compares the requested value, so it still notifies
  EXPECT_EQ(control->get_TabIndex(), -1);
  EXPECT_EQ(tabEvents, 1);
}

TEST_F(dfControlTest, OpacityTruncatesIntoTheAlphaByte) {
  struct Row {
    float request;
    int alpha;
  };
  const Row rows[] = {{1.7f, 255}, {0.5f, 127}, {-1.0f, 0}, {0.2f, 51}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.request);
    TestControl* control = MakeControl("c");
    control->set_Opacity(0.9f);
    control->set_Opacity(row.request);
    EXPECT_EQ(control->get_Color().a, row.alpha);
    EXPECT_FLOAT_EQ(control->get_Opacity(), static_cast<float>(row.alpha) / 255.0f);
  }
}

TEST_F(dfControlTest, ColourKeepsOpacityAndNotifiesOnce) {
  TestControl* control = MakeControl("c");
  int events = 0;
  control->ColorChanged.AddListener([&](dfControl*, Color32) { ++events; });
  control->set_Color(Color32(10, 20, 30, 0));
  EXPECT_TRUE(control->get_Color() == Color32(10, 20, 30, 255));
  control->set_Color(Color32(10, 20, 30, 0));
  EXPECT_EQ(events, 1);
}

TEST_F(dfControlTest, EnabledFollowsAncestorsWithoutTouchingTheChild) {
  TestControl* parent = MakeControl("parent");
  TestControl* child = MakeControl("child");
  parent->AddChild(child);
  parent->set_IsEnabled(false);
  EXPECT_FALSE(child->get_IsEnabled());
  parent->set_IsEnabled(true);
  EXPECT_TRUE(child->get_IsEnabled());
  parent->set_IsVisible(false);
  EXPECT_FALSE(child->get_IsVisible());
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
  child->OnMouseDown(&args);
  EXPECT_EQ(childEvents, 1);
  EXPECT_EQ(parentEvents, 0);
  EXPECT_TRUE(args.Used);

  // Key up ignores Used; enter-focus never bubbles.
  int keyUps = 0, parentFocus = 0;
  parent->KeyUp.AddListener([&](dfControl*, dfKeyEventArgs*) { ++keyUps; });
  parent->EnterFocus.AddListener([&](dfControl*, dfFocusEventArgs*) { ++parentFocus; });
  dfKeyEventArgs key(child, 65, false, false, false);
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
  control->OnClick(&args);
  EXPECT_EQ(recorder->calls, std::vector<std::string>({"OnClick(control, args)"}));
  EXPECT_EQ(recorder->lastSender, control);
  EXPECT_EQ(recorder->lastArgs, &args);

  recorder->calls.clear();
  control->OnMouseDown(&args);  // only a parameterless receiver exists
  EXPECT_EQ(recorder->calls, std::vector<std::string>({"OnMouseDown()"}));

  recorder->calls.clear();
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
  control->OnDragStart(&args);
  EXPECT_EQ(events, 0);
}

TEST_F(dfControlTest, SwitchedOffControlSendsNoMessagesButRaisesEvents) {
  TestControl* control = MakeControl("c");
  Recorder* recorder = control->gameObject()->AddComponent<Recorder>();
  control->set_AllowSignalEvents(false);
  int events = 0;
  control->Click.AddListener([&](dfControl*, dfMouseEventArgs*) { ++events; });
  dfMouseEventArgs args(control);
  control->OnClick(&args);
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_EQ(events, 1);
  const engine::Value noArgs[1] = {};
  EXPECT_FALSE(control->SignalHierarchy("Ping", std::span<const engine::Value>(noArgs, 0)));
}

TEST_F(dfControlTest, SignalHierarchyStopsAtTheFirstReceiver) {
  GameObject* top = GameObject::Create("top");
  Recorder* topRecorder = top->AddComponent<Recorder>();
  GameObject* grandparent = GameObject::Create("grandparent", top->transform());
  Recorder* receiver = grandparent->AddComponent<Recorder>();
  GameObject* middle = GameObject::Create("middle", grandparent->transform());
  TestControl* control = MakeControl("control", middle->transform());
  dfMouseEventArgs args(control);
  const engine::Value values[] = {engine::Value::Lend(static_cast<dfControlEventArgs*>(&args))};
  EXPECT_TRUE(control->SignalHierarchy("Ping", values));
  EXPECT_EQ(receiver->calls, std::vector<std::string>({"Ping"}));
  EXPECT_TRUE(topRecorder->calls.empty());
}

TEST_F(dfControlTest, NestedMessageLeavesTheOuterDeliveryIntact) {
  TestControl* control = MakeControl("c");
  Recorder* first = control->gameObject()->AddComponent<Recorder>();
  Recorder* second = control->gameObject()->AddComponent<Recorder>();
  TestControl* other = MakeControl("other");
  Recorder* otherRecorder = other->gameObject()->AddComponent<Recorder>();
  dfMouseEventArgs outer(control);
  dfMouseEventArgs inner(other);
  // The first receiver sends a message of its own while the outer one is delivered.
  first->onClick = [&] { other->OnClick(&inner); };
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
  EXPECT_EQ(order, std::vector<char>({'a', 'b', 'b'}));
}

TEST(dfMouseButtonsExtensions, IsSetNeedsEveryBit) {
  EXPECT_TRUE(dfMouseButtonsExtensions::IsSet(dfMouseButtons::Left | dfMouseButtons::Right, dfMouseButtons::Left));
  EXPECT_FALSE(dfMouseButtonsExtensions::IsSet(dfMouseButtons::Left, dfMouseButtons::Left | dfMouseButtons::Right));
  EXPECT_TRUE(dfMouseButtonsExtensions::IsSet(dfMouseButtons::Middle, dfMouseButtons::None));
}

}  // namespace
