/*
 * Checks that a binding subscribes a named method of one component to an event of another and
 * later removes it. The fixture makes separate source, target and host objects; the helper fills
 * in both references while the host is inactive, and activation performs the bind when AutoBind is
 * set. Tests then raise the event on the source and compare the ordered call log kept by the
 * target. Failed binds are expected to show up as logged errors on a binding that stays unbound.
 */
#include "ui/controls/binding/df_event_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/handler_list.h"
#include "engine/player.h"
#include "engine/routine.h"
#include "engine/text/utf16.h"
#include "ui/core/df_control.h"

namespace {

// Offers three things to subscribe to, an instance event, a handler list held in a field and a
// static event, plus an ordinary int field that cannot take a handler.
class EventSource : public engine::Behaviour {
 public:
  engine::Event<dfControl*, int> ValueChanged;
  engine::HandlerList<int> Handlers;
  // Being static, it outlives the fixture, so a handler left behind would still be called in later
  // tests.
  static inline engine::Event<> Everyone;
  int plain = 0;
};

// The signatures are chosen against ValueChanged, which passes a control and an int. OnValue
// matches directly, OnAny needs an adapter that drops the arguments, OnThree has the wrong count,
// and OnText has the right count but a wrong type. OnInt fits the handler list instead.
class EventTarget : public engine::Behaviour {
 public:
  void OnValue(dfControl*, int v) { calls.push_back("value " + std::to_string(v)); }
  void OnAny() { calls.push_back("any"); }
  void OnInt(int v) { calls.push_back("int " + std::to_string(v)); }
  void OnThree(int, int, int) { calls.push_back("three"); }
  void OnText(dfControl*, std::u16string) { calls.push_back("text"); }
  void Hidden() { calls.push_back("hidden"); }
  // The first entry is logged during the event call itself, the second only after the player has
  // advanced a frame.
  engine::Routine Steps() {
    calls.push_back("step 1");
    co_await engine::NextFrame{};
    calls.push_back("step 2");
  }
  void OnContinueClicked() { calls.push_back("continue"); }
  std::vector<std::string> calls;
};

}  // namespace

ENGINE_REFLECT(EventSource, engine::Behaviour) {
  r.Event("ValueChanged", &EventSource::ValueChanged);
  r.HandlerField("Handlers", &EventSource::Handlers);
  r.StaticEvent("Everyone", &EventSource::Everyone);
  r.Field("plain", &EventSource::plain);
}

ENGINE_REFLECT(EventTarget, engine::Behaviour) {
  r.Method("OnValue", &EventTarget::OnValue);
  r.Method("OnAny", &EventTarget::OnAny);
  r.Method("OnInt", &EventTarget::OnInt);
  r.Method("OnThree", &EventTarget::OnThree);
  r.Method("OnText", &EventTarget::OnText);
  r.Method("Hidden", &EventTarget::Hidden, engine::MemberAccess::NonPublic);
  r.Method("Steps", &EventTarget::Steps);
  r.Method("OnContinueClicked", &EventTarget::OnContinueClicked);
}

namespace {

class EventBindingTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    // Captures this, so TearDown must remove the listener before errors is destroyed.
    logToken = engine::Debug::AddListener([this](engine::LogType type, const std::string& text) {
      if (type == engine::LogType::Error) errors.push_back(text);
    });
    // Source, target and host are separate objects, so switching the host off and on in the helper
    // does not touch either end of the binding.
    source = engine::GameObject::Create("source")->AddComponent<EventSource>();
    target = engine::GameObject::Create("target")->AddComponent<EventTarget>();
    host = engine::GameObject::Create("binding");
  }
  void TearDown() override {
    engine::Debug::RemoveListener(logToken);
    engine::Debug::SetEchoToStderr(true);
  }

  // A binding added with both references set, as a scene would hold it.
  dfEventBinding* Bound(engine::Component* from, std::u16string event, std::u16string method, bool autoBind = true) {
    // The host must be inactive while the fields are set, because activation is what binds
    // automatically and needs both references by then. The host is shared by repeated calls, so
    // tests that loop destroy the old binding before asking for the next.
    host->SetActive(false);
    dfEventBinding* binding = host->AddComponent<dfEventBinding>();
    binding->AutoBind = autoBind;
    binding->DataSource = dfComponentMemberInfo(from, std::move(event));
    binding->DataTarget = dfComponentMemberInfo(target, std::move(method));
    host->SetActive(true);
    return binding;
  }

  engine::Player player;
  engine::Debug::ListenerToken logToken = 0;
  std::vector<std::string> errors;
  EventSource* source = nullptr;
  EventTarget* target = nullptr;
  engine::GameObject* host = nullptr;
};

TEST_F(EventBindingTest, DirectAndAdaptedTargets) {
  const struct {
    std::u16string method;
    std::vector<std::string> expected;
  } rows[] = {
      {u"OnValue", {"value 4"}},
      {u"OnAny", {"any"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.method));
    target->calls.clear();
    dfEventBinding* binding = Bound(source, u"ValueChanged", row.method);
    EXPECT_TRUE(binding->get_IsBound());
    source->ValueChanged.Invoke(nullptr, 4);
    EXPECT_EQ(target->calls, row.expected);
    engine::Object::DestroyImmediate(binding);
    // A surviving subscription would append a second entry, such as "value 5" in the first row,
    // and the unchanged log rules that out.
    source->ValueChanged.Invoke(nullptr, 5);
    EXPECT_EQ(target->calls, row.expected) << "destroying the binding unsubscribes";
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(EventBindingTest, CoroutineTargetRunsOnTheTarget) {
  Bound(source, u"ValueChanged", u"Steps");
  source->ValueChanged.Invoke(nullptr, 1);
  EXPECT_EQ(target->calls, (std::vector<std::string>{"step 1"}));
  player.Step();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"step 1", "step 2"}));
}

// The bound target is called before handlers that were appended earlier: with two old handlers,
// invoking with 7 logs "int 7" ahead of both. Unbind then leaves those two in their original
// order.
TEST_F(EventBindingTest, HandlerFieldPutsTheTargetFirstAndUnbindRemovesOnlyIt) {
  std::vector<std::string>& calls = target->calls;
  source->Handlers.Append([&](int) { calls.push_back("old 1"); });
  source->Handlers.Append([&](int) { calls.push_back("old 2"); });
  dfEventBinding* binding = Bound(source, u"Handlers", u"OnInt");
  ASSERT_TRUE(binding->get_IsBound());
  source->Handlers.Invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"int 7", "old 1", "old 2"}));
  binding->Unbind();
  calls.clear();
  source->Handlers.Invoke(8);
  EXPECT_EQ(calls, (std::vector<std::string>{"old 1", "old 2"}));
}

// With AutoUnbind off, disabling the component keeps the subscription, but destroying it still has
// to remove the handler. That matters most for a static event, which would otherwise keep calling
// after the binding is gone.
TEST_F(EventBindingTest, StaticEventAndDisableWithoutAutoUnbind) {
  dfEventBinding* binding = Bound(source, u"Everyone", u"OnAny");
  binding->AutoUnbind = false;
  binding->set_enabled(false);
  EventSource::Everyone.Invoke();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"any"})) << "still subscribed";
  engine::Object::DestroyImmediate(binding);
  EventSource::Everyone.Invoke();
  EXPECT_EQ(target->calls.size(), 1u);
  EXPECT_TRUE(EventSource::Everyone.empty());
}

TEST_F(EventBindingTest, BindFailuresAreLoggedAndLeaveTheBindingUnbound) {
  dfControl* control = engine::GameObject::Create("control")->AddComponent<dfControl>();
  const struct {
    const char* why;
    engine::Component* from;
    std::u16string event;
    std::u16string method;
    // Some failures also switch the component off, others leave it enabled; the expected outcome
    // is recorded per row.
    bool disabled;
  } rows[] = {
      {"non-public target fails the validity check", source, u"ValueChanged", u"Hidden", false},
      {"no event or field of the name", source, u"Nothing", u"OnAny", false},
      {"a field that holds no handlers", source, u"plain", u"OnAny", true},
      {"no adapter for a colour event", control, u"ColorChanged", u"OnAny", false},
      {"parameter count fits neither", source, u"ValueChanged", u"OnThree", false},
      {"direct parameters do not fit", source, u"ValueChanged", u"OnText", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    // The vector is shared by the rows, so it is cleared to make the count of one apply to the
    // current row.
    errors.clear();
    // Automatic binding is off here, so the explicit Bind below is the single attempt and exactly
    // one error is expected.
    dfEventBinding* binding = Bound(row.from, row.event, row.method, false);
    binding->Bind();
    EXPECT_FALSE(binding->get_IsBound());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(binding->enabled(), !row.disabled);
    engine::Object::DestroyImmediate(binding);
  }
  // One event after the loop shows that no failed attempt left a handler on the shared source.
  source->ValueChanged.Invoke(nullptr, 1);
  EXPECT_TRUE(target->calls.empty());
}

TEST_F(EventBindingTest, SecondBindKeepsTheFirstTarget) {
  dfEventBinding* binding = Bound(source, u"ValueChanged", u"OnAny");
  // The name is changed while the binding is already bound. Bind neither replaces the handler nor
  // adds a second one, so the event logs "any" once and no "value 2".
  binding->DataTarget.MemberName = u"OnValue";
  binding->Bind();
  source->ValueChanged.Invoke(nullptr, 2);
  EXPECT_EQ(target->calls, (std::vector<std::string>{"any"}));
}

TEST_F(EventBindingTest, ContinueControlClickRunsANamedMethodOnAnotherObject) {
  // The loading screen: a binding on the continue control, pointed at a method of the
  // loader, bound when the scene is ready.
  dfControl* continueControl = engine::GameObject::Create("continue")->AddComponent<dfControl>();
  // Added to an active object before its references are known, so the explicit Bind after they are
  // filled in makes the connection.
  dfEventBinding* binding = continueControl->gameObject()->AddComponent<dfEventBinding>();
  binding->DataSource = dfComponentMemberInfo(continueControl, u"Click");
  binding->DataTarget.Component = target;
  binding->DataTarget.MemberName = u"OnContinueClicked";
  binding->Bind();
  ASSERT_TRUE(binding->get_IsBound());
  dfMouseEventArgs args(continueControl);
  // The click carries an event argument while OnContinueClicked takes none, so this also runs
  // through the adapter that drops arguments.
  continueControl->OnClick(&args);
  EXPECT_EQ(target->calls, (std::vector<std::string>{"continue"}));
}

}  // namespace
