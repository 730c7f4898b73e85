/*
 * Checks the bindings that copy a member value from a source component to a target component. The
 * plain binding copies once when bound and then on player steps, optionally formatting into text
 * or copying target edits back. The event-driven variant copies at bind time and afterwards only
 * when its named events are raised. Tests set fields on the model or view, step the player or
 * invoke an event, and compare the other side. Logged errors are collected to separate reported
 * failures from thrown ones.
 */
#include "ui/controls/binding/df_property_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/text/utf16.h"
#include "ui/controls/binding/df_event_binding.h"
#include "ui/core/df_exceptions.h"

namespace {

// Health is a float and has to be converted to reach the view's text, while Level has the same
// type on both sides and can be copied in either direction.
class Model : public engine::Behaviour {
 public:
  float Health = 0.0f;
  int Level = 0;
  std::u16string Name;
  engine::Event<> Changed;
};

class View : public engine::Behaviour {
 public:
  std::u16string Text;
  float Amount = 0.0f;
  int Level = 0;
  engine::Event<> Edited;
};

}  // namespace

ENGINE_REFLECT(Model, engine::Behaviour) {
  r.Field("Health", &Model::Health);
  r.Field("Level", &Model::Level);
  r.Field("Name", &Model::Name);
  r.Event("Changed", &Model::Changed);
}

ENGINE_REFLECT(View, engine::Behaviour) {
  r.Field("Text", &View::Text);
  r.Field("Amount", &View::Amount);
  r.Field("Level", &View::Level);
  r.Event("Edited", &View::Edited);
}

namespace {

class PropertyBindingTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    // The lambda holds the fixture pointer, so it must be removed in TearDown before the fixture
    // is destroyed.
    logToken = engine::Debug::AddListener([this](engine::LogType type, const std::string& text) {
      if (type == engine::LogType::Error) errors.push_back(text);
    });
    model = engine::GameObject::Create("model")->AddComponent<Model>();
    view = engine::GameObject::Create("view")->AddComponent<View>();
  }
  void TearDown() override {
    engine::Debug::RemoveListener(logToken);
    engine::Debug::SetEchoToStderr(true);
  }

  engine::Player player;
  engine::Debug::ListenerToken logToken = 0;
  std::vector<std::string> errors;
  Model* model = nullptr;
  View* view = nullptr;
};

// The first value is checked right after activation and the second after one step. With no
// decimals, 1.5 rounds to 2 and 2.25 also gives 2, so the last row expects the same text twice.
TEST_F(PropertyBindingTest, FloatIntoTextWithAndWithoutFormat) {
  const struct {
    std::u16string format;
    std::u16string first, second;
  } rows[] = {
      {u"", u"1.5", u"2.25"},
      {u"{0:F2}", u"1.50", u"2.25"},
      {u"HP {0:F0}", u"HP 2", u"HP 2"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.format));
    // The previous row left 2.25 in the model, so the start value is restored before the next
    // binding makes its first copy.
    model->Health = 1.5f;
    engine::GameObject* host = engine::GameObject::Create("binding");
    host->SetActive(false);
    dfPropertyBinding* binding = host->AddComponent<dfPropertyBinding>();
    binding->DataSource = dfComponentMemberInfo(model, u"Health");
    binding->DataTarget = dfComponentMemberInfo(view, u"Text");
    binding->FormatString = row.format;
    host->SetActive(true);
    ASSERT_TRUE(binding->get_IsBound());
    EXPECT_EQ(view->Text, row.first);
    model->Health = 2.25f;
    player.Step();
    EXPECT_EQ(view->Text, row.second);
    // A surviving binding would keep writing the same Text with its old format during later rows.
    engine::Object::DestroyImmediate(host);
  }
}

TEST_F(PropertyBindingTest, TextSourceNeverUsesTheFormat) {
  model->Name = u"Ann";
  dfPropertyBinding* binding = dfPropertyBinding::Bind(model, u"Name", view, u"Text");
  // The static call has already bound and copied, so the binding is released and bound again to
  // give the new format a chance to apply. If it did, the text would be "[Ann]".
  binding->Unbind();
  binding->FormatString = u"[{0}]";
  binding->Bind();
  EXPECT_EQ(view->Text, u"Ann");
}

TEST_F(PropertyBindingTest, OneWayAndTwoWay) {
  dfPropertyBinding* binding = dfPropertyBinding::Bind(model, u"Level", view, u"Level");
  view->Level = 9;
  player.Step();
  EXPECT_EQ(model->Level, 0) << "one way: target edits stay";
  // Takes effect on the next step without binding again.
  binding->TwoWay = true;
  view->Level = 8;
  player.Step();
  EXPECT_EQ(model->Level, 8);
  // Both changed in one frame: the source wins.
  model->Level = 3;
  view->Level = 4;
  // The source change is handled first, so 3 overwrites the 4 in the view and the target edit is
  // lost.
  player.Step();
  EXPECT_EQ(view->Level, 3);
  EXPECT_EQ(model->Level, 3);
}

TEST_F(PropertyBindingTest, StaticCreationChecksItsArgumentsInOrder) {
  // Taken before the failing calls so the final comparison can show that none of them left a new
  // component on the host.
  const size_t before = model->gameObject()->GetComponents<engine::Component>().size();
  const struct {
    const char* parameter;
    engine::GameObject* host;
    engine::Component* source;
    std::u16string sourceMember;
    engine::Component* target;
    std::u16string targetMember;
  } rows[] = {
      {"hostObject", nullptr, model, u"Level", view, u"Level"},
      {"sourceComponent", model->gameObject(), nullptr, u"Level", view, u"Level"},
      {"targetComponent", model->gameObject(), model, u"Level", nullptr, u"Level"},
      {"sourceProperty", model->gameObject(), model, u"", view, u"Level"},
      {"targetProperty", model->gameObject(), model, u"Level", view, u""},
  };
  // Each row spoils exactly one argument, so the parameter name in the exception must point to
  // that one.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.parameter);
    try {
      dfPropertyBinding::Bind(row.host, row.source, row.sourceMember, row.target, row.targetMember);
      // Reached only when Bind returns normally; an exception of another type would escape the
      // handler and fail the test as well.
      ADD_FAILURE() << "no error";
    } catch (const ArgumentNullException& e) {
      EXPECT_EQ(e.paramName(), row.parameter);
    }
  }
  EXPECT_EQ(model->gameObject()->GetComponents<engine::Component>().size(), before);
}

// Two int members pass, an int with a text member does not, even though an ordinary bind could
// convert it. An unknown name makes the reference invalid and gives false without throwing.
TEST_F(PropertyBindingTest, CanSynchronizeNeedsTwoValidReferencesOfOneType) {
  engine::GameObject* host = engine::GameObject::Create("binding");
  dfPropertyBinding* binding = host->AddComponent<dfPropertyBinding>();
  binding->DataSource = dfComponentMemberInfo(model, u"Level");
  binding->DataTarget = dfComponentMemberInfo(view, u"Level");
  EXPECT_TRUE(binding->CanSynchronize());
  binding->DataTarget.MemberName = u"Text";
  EXPECT_FALSE(binding->CanSynchronize());
  binding->DataTarget.MemberName = u"Nothing";
  EXPECT_FALSE(binding->CanSynchronize());
  binding->Bind();
  EXPECT_EQ(errors.size(), 1u) << "invalid references are logged";
  EXPECT_EQ(binding->ToString(), u"[Model].Level -> [View].Nothing");
}

TEST_F(PropertyBindingTest, BadFormatIsLoggedAndSwitchesTheBindingOff) {
  engine::GameObject* host = engine::GameObject::Create("binding");
  host->SetActive(false);
  dfPropertyBinding* binding = host->AddComponent<dfPropertyBinding>();
  binding->DataSource = dfComponentMemberInfo(model, u"Health");
  binding->DataTarget = dfComponentMemberInfo(view, u"Text");
  // Placeholders count from zero and only one value is supplied, so index 1 has nothing to refer
  // to. The copy falls back to the plain text "4", and the component is then disabled.
  binding->FormatString = u"{1}";
  model->Health = 4.0f;
  host->SetActive(true);
  EXPECT_EQ(view->Text, u"4") << "copied unformatted";
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(binding->enabled());
}

TEST_F(PropertyBindingTest, EventDrivenCopiesOnItsEvents) {
  model->Health = 1.0f;
  auto* unbound = dfEventDrivenPropertyBinding::Bind(view->gameObject(), model, u"Health", u"Changed", view, u"Amount",
                                                     u"");
  ASSERT_TRUE(unbound->get_IsBound());
  // Binding makes an initial copy, before any event has been raised.
  EXPECT_FLOAT_EQ(view->Amount, 1.0f);
  model->Health = 2.0f;
  player.Step();
  EXPECT_FLOAT_EQ(view->Amount, 1.0f) << "no per-frame copy";
  model->Changed.Invoke();
  EXPECT_FLOAT_EQ(view->Amount, 2.0f);

  // A target event copies back.
  auto* twoWay = dfEventDrivenPropertyBinding::Bind(model, u"Level", u"Changed", view, u"Level", u"Edited");
  // The edit alone copies nothing; raising Edited is what carries 6 back to the model.
  view->Level = 6;
  view->Edited.Invoke();
  EXPECT_EQ(model->Level, 6);

  // The subscription to the target's event has to go too, or raising Edited would still push 7
  // into the model.
  twoWay->Unbind();
  view->Level = 7;
  view->Edited.Invoke();
  EXPECT_EQ(model->Level, 6) << "unbinding drops the hidden event bindings";
  EXPECT_TRUE(errors.empty());
}

// With no source event named, nothing could trigger a later copy, so the binding performs the
// formatted copy at activation and reports itself as unbound.
TEST_F(PropertyBindingTest, EventDrivenWithoutSourceEventCopiesOnceAndStaysUnbound) {
  engine::GameObject* host = engine::GameObject::Create("binding");
  host->SetActive(false);
  auto* binding = host->AddComponent<dfEventDrivenPropertyBinding>();
  binding->DataSource = dfComponentMemberInfo(model, u"Health");
  binding->DataTarget = dfComponentMemberInfo(view, u"Text");
  binding->FormatString = u"{0:F1}";
  model->Health = 0.5f;
  host->SetActive(true);
  EXPECT_FALSE(binding->get_IsBound());
  EXPECT_EQ(view->Text, u"0.5");
}

// Even with a text and a valid target set, Bind logs one error, stays unbound and leaves the
// target's text untouched.
TEST_F(PropertyBindingTest, SourceTextBindingOnlyReports) {
  auto* binding = engine::GameObject::Create("text")->AddComponent<dfSourceTextBinding>();
  binding->set_Text(u"Hello");
  binding->DataTarget = dfComponentMemberInfo(view, u"Text");
  binding->Bind();
  EXPECT_FALSE(binding->get_IsBound());
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(view->Text, u"");
}

}  // namespace
