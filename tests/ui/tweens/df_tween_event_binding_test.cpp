/*
 * Checks the component that plays, stops and resets a tween when named events of another component
 * are raised. The names are looked up through reflection, and each one in use becomes a
 * dfEventBinding component on the binding's own object. Activating that object binds and
 * deactivating it unbinds, so the tests set the names first and activate the holder afterwards.
 * Bind can also be called directly, which is how rebinding and failures are tested.
 */
#include "ui/tweens/df_tween_event_binding.h"

#include <gtest/gtest.h>

#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "tween_test_support.h"
#include "ui/core/df_exceptions.h"
#include "ui/tweens/df_value_tweens.h"

namespace {

// Offers one member of each kind: events that can be bound, and a method and a property whose
// names exist but must be refused as events.
class Announcer : public engine::Behaviour {
 public:
  engine::Event<> Opened;
  engine::Event<> Closed;
  void Announce() {}
  int get_Count() const { return 0; }
};

}  // namespace

ENGINE_REFLECT(Announcer, engine::Behaviour) {
  r.Event("Opened", &Announcer::Opened);
  r.Event("Closed", &Announcer::Closed);
  r.Method("Announce", &Announcer::Announce);
  r.Property("Count", &Announcer::get_Count);
}

namespace {

using tweentest::Target;

class dfTweenEventBindingTest : public testing::Test {
 protected:
  dfTweenEventBindingTest() : player(tweentest::Options()) {
    object = engine::GameObject::Create("screen");
    source = object->AddComponent<Announcer>();
    Target* target = object->AddComponent<Target>();
    // Ten seconds are far longer than the few frames any test steps, so the tween does not finish
    // by itself and add notifications.
    tween = dfTweenFloat::Create<dfTweenFloat>(target, u"Amount", 0.0f, 1.0f, 10.0f);
    // Added inactive, so the enable callback sees the settings made below.
    holder = engine::GameObject::Create("binding");
    holder->SetActive(false);
    binding = holder->AddComponent<dfTweenEventBinding>();
    binding->Tween = tween;
    binding->EventSource = source;
  }

  // Counts the bindings present on the holder, which also reveals leftovers that the getters no
  // longer return.
  int HiddenBindings() const { return static_cast<int>(holder->GetComponents<dfEventBinding>().size()); }

  engine::Player player;
  engine::GameObject* object = nullptr;
  engine::GameObject* holder = nullptr;
  Announcer* source = nullptr;
  dfTweenFloat* tween = nullptr;
  dfTweenEventBinding* binding = nullptr;
};

TEST_F(dfTweenEventBindingTest, SettingsAreValidOnlyWithEventFieldsOfTheSource) {
  const struct {
    const char16_t *start, *stop;
    bool valid;
  } rows[] = {
      {u"", u"", false},         {u"Opened", u"", true},       {u"", u"Closed", true},
      {u"Announce", u"", false},  {u"Count", u"", false},       {u"Opened", u"Missing", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << engine::ToUtf8(row.start) << "/" << engine::ToUtf8(row.stop));
    binding->StartEvent = row.start;
    binding->StopEvent = row.stop;
    EXPECT_EQ(binding->IsValid(), row.valid);
  }
  binding->StartEvent = u"Opened";
  binding->Tween = source;  // no playable
  EXPECT_FALSE(binding->IsValid());
}

TEST_F(dfTweenEventBindingTest, SourceEventsPlayAndStopThePlayable) {
  binding->StartEvent = u"Opened";
  binding->StopEvent = u"Closed";
  holder->SetActive(true);
  ASSERT_TRUE(binding->get_IsBound());
  EXPECT_NE(binding->get_StartBinding(), nullptr);
  EXPECT_EQ(binding->get_ResetBinding(), nullptr);
  // No frame is stepped between the event and the check: the listener acts during Invoke.
  source->Opened.Invoke();
  EXPECT_TRUE(tween->get_IsPlaying());
  source->Closed.Invoke();
  EXPECT_FALSE(tween->get_IsPlaying());
}

TEST_F(dfTweenEventBindingTest, OnlyTheNamedBindingsAreMade) {
  binding->StopEvent = u"Closed";
  holder->SetActive(true);
  EXPECT_EQ(binding->get_StartBinding(), nullptr);
  EXPECT_NE(binding->get_StopBinding(), nullptr);
  EXPECT_EQ(binding->get_ResetBinding(), nullptr);
  EXPECT_EQ(HiddenBindings(), 1);
}

// Binding again replaces the earlier bindings, so one event plays the tween once.
TEST_F(dfTweenEventBindingTest, BindingAgainUnbindsFirstAndUnbindRemovesTheBindings) {
  binding->StartEvent = u"Opened";
  holder->SetActive(true);
  binding->Bind();
  binding->Bind();
  // A replaced binding may still be on the object until the frame is over, so the count is taken
  // after a step.
  player.Step();
  EXPECT_EQ(HiddenBindings(), 1);
  tweentest::Recorder recorder;
  recorder.Listen(tween->TweenStarted, "started");
  recorder.Listen(tween->TweenStopped, "stopped");
  source->Opened.Invoke();
  // Activation and two calls of Bind have bound three times. A listener left from an earlier round
  // would play the tween again, and the log would show more than one entry.
  EXPECT_EQ(recorder.log, std::vector<std::string>{"started"});

  // Disabled and enabled again: the old bindings are gone, one new one listens.
  holder->SetActive(false);
  EXPECT_FALSE(binding->get_IsBound());
  player.Step();
  EXPECT_EQ(HiddenBindings(), 0);
  holder->SetActive(true);
  player.Step();
  EXPECT_EQ(HiddenBindings(), 1);
  tween->Stop();
  // The recorder is local to this test while the tween lives on with the fixture. The listeners
  // hold the recorder's address and must be removed before it goes out of scope.
  tween->TweenStarted.Clear();
  tween->TweenStopped.Clear();
}

TEST_F(dfTweenEventBindingTest, BoundWithInvalidSettingsBindingDoesNothing) {
  binding->StartEvent = u"Opened";
  holder->SetActive(true);
  dfEventBinding* first = binding->get_StartBinding();
  binding->StartEvent = u"";
  binding->Bind();
  // While bound, Bind returns early on invalid settings, before it unbinds. The earlier binding is
  // therefore the same object as before, neither removed nor replaced.
  EXPECT_EQ(binding->get_StartBinding(), first);
}

TEST_F(dfTweenEventBindingTest, ADirectBindToANonPlayableRaisesMissingMember) {
  binding->StartEvent = u"Opened";
  binding->Tween = source;
  // The holder is still inactive, so nothing is bound yet and the early return for invalid
  // settings does not apply. Bind goes on to look for the playable's method, which Announcer
  // lacks.
  EXPECT_THROW(binding->Bind(), MissingMemberException);
}

}  // namespace
